// Fuzz target for the JPEG XR coefficient decoders on hostile streams.
//
// Input: byte 0 picks the sample width, the chroma flag, how often the code
// tables adapt, the scan order and whether the lowpass and FlexBits decoders
// take turns; the rest is the stream, copied to a heap
// buffer of exactly its size.  The decoders have no length (the caller
// keeps a read-ahead margin), so each call is made only while the buffer
// holds more than the most that one call can read: 15 coefficients of at
// most 60 bits each, plus the two words loaded ahead.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "rvxj.h"

namespace {

constexpr size_t kMaxCallBytes = (15 * 60 + 7) / 8 + 2 + 4;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t mode = data[0];
  const size_t len = size - 1;
  uint8_t* stream = static_cast<uint8_t*>(malloc(len ? len : 1));
  memcpy(stream, data + 1, len);

  RvxiVLCState_JPEGXR* state = static_cast<RvxiVLCState_JPEGXR*>(malloc(sizeof(RvxiVLCState_JPEGXR)));
  if (rvxiVLCInit_JPEGXR(state) != rvxStatusOk) abort();
  for (int o = 0; o < 3; ++o) rvxiVLCScanReset_JPEGXR(state, o);
  rvxiVLCScanSet_JPEGXR(state, (mode >> 4) % 3);

  const uint16_t* p = reinterpret_cast<const uint16_t*>(stream);
  uint32_t acc = 0, count = 0;
  const int adaptEvery = 1 + ((mode >> 2) & 3);
  int16_t* blk16 = static_cast<int16_t*>(calloc(4 * 12, sizeof(int16_t)));
  int32_t* blk32 = static_cast<int32_t*>(calloc(4 * 12, sizeof(int32_t)));
  int32_t* lowpass = static_cast<int32_t*>(malloc(16 * sizeof(int32_t)));
  for (int call = 0;; ++call) {
    const uint8_t* at = reinterpret_cast<const uint8_t*>(p);
    if (size_t(stream + len - at) < kMaxCallBytes) break;
    const int32_t chroma = (mode >> 1) & 1 ? call & 1 : 0;
    // Top two bits of the mode: 4x4 blocks only, or every decoder in turn.
    const int kind = (mode >> 6) == 0 ? 0 : (call + (mode >> 6)) % 5;
    RvxStatus st = rvxStatusOk;
    if (kind == 0) {
      uint32_t num = 0;
      if (mode & 1)
        st = rvxiVLCDecode4x4_JPEGXR_1u32s_C1R(&p, &acc, &count, 3u * call, blk32 + 2, 12 * 4,
                                               chroma, &num, state);
      else
        st = rvxiVLCDecode4x4_JPEGXR_1u16s_C1R(&p, &acc, &count, 3u * call, blk16 + 2, 12 * 2,
                                               chroma, &num, state);
      if (num < 1 || num > 16) abort();
    } else if (kind == 4) {
      // FlexBits refine or set the last block.
      const uint32_t nBits = uint32_t(call) % 16;
      if (mode & 1)
        st = rvxiFLCDecode4x4_JPEGXR_1u32s_C1IR(&p, &acc, &count, blk32 + 2, 12 * 4, nBits,
                                                1u << (call % 8), call & 1);
      else
        st = rvxiFLCDecode4x4_JPEGXR_1u16s_C1IR(&p, &acc, &count, blk16 + 2, 12 * 2, nBits,
                                                int16_t(call % 5 - 2), call & 1);
    } else {
      int32_t num = -1;
      const int32_t most = kind == 1 ? 6 : kind == 2 ? 14 : 15;
      if (kind == 1)
        st = rvxiVLCDecodeDC420_JPEGXR_1u32s(&p, &acc, &count, lowpass, &num, state);
      else if (kind == 2)
        st = rvxiVLCDecodeDC422_JPEGXR_1u32s(&p, &acc, &count, lowpass, &num, state);
      else
        st = rvxiVLCDecodeDC444_JPEGXR_1u32s(&p, &acc, &count, lowpass, chroma, &num, state);
      if (num != -1 && (num < 1 || num > most)) abort();
    }
    if (st != rvxStatusOk || count < 16 || count > 32) abort();
    if (reinterpret_cast<const uint8_t*>(p) - at > ptrdiff_t(kMaxCallBytes)) abort();
    if (call % adaptEvery == 0) rvxiVLCAdapt_JPEGXR(state, call & 1);
    if (call % 64 == 63)
      for (int o = 0; o < 3; ++o) rvxiVLCScanReset_JPEGXR(state, o);
  }
  free(blk16);
  free(blk32);
  free(lowpass);
  free(state);
  free(stream);
  return 0;
}
