// Fuzz target for the code-block decoders: the one-shot decoder and the
// progressive decoder stepped segment by segment.
//
// Input: bytes 0-1 the code-block width and height (1..64 each, extended to
// 1..256 by bits 4-5 and 6-7 of byte 2, so that blocks of more than 4096
// samples and sides over 64 are tried), byte 2 the subband (any value),
// byte 3 the number of bit planes (-2..33), bytes 4-7 the code-style flags
// (every bit fuzzed), byte 8 the number of passes (-2..120), byte 9 the
// number of segments (0..31; bit 7 set passes the first segment with a
// negative length), then one byte per segment with its length (the last
// segment takes what is left, lengths beyond the data are cut).  The
// segment bytes follow.  The one-shot decoder gets one exact-size heap copy
// of all segments; the progressive decoder gets one exact-size heap copy per
// segment.  The destination lies in a buffer of exactly its size with a row
// step of the width or wider.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

#include "rvxj.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 10) return 0;
  const int w = 1 + data[0] % 64 + 64 * ((data[2] >> 4) & 3);
  const int h = 1 + data[1] % 64 + 64 * ((data[2] >> 6) & 3);
  const bool negativeFirst = (data[9] & 0x80) != 0;
  const int subband = static_cast<int8_t>(data[2]);
  const int N = static_cast<int>(data[3] % 36) - 2;
  uint32_t flags;
  memcpy(&flags, data + 4, 4);
  const int passes = static_cast<int>(data[8] % 123) - 2;
  const int nSegs = data[9] % 32;
  size_t at = 10;
  std::vector<int> lens;
  const size_t headerEnd = at + nSegs;
  if (headerEnd > size) return 0;
  size_t avail = size - headerEnd;
  for (int k = 0; k < nSegs; ++k) {
    size_t len = k + 1 == nSegs ? avail : data[at + k];
    if (len > avail) len = avail;
    lens.push_back(static_cast<int>(len));
    avail -= len;
  }
  at = headerEnd;
  const size_t total = size - at - avail;
  const int step = 4 * w + 4 * (data[0] >> 7);

  // One-shot decoder.
  {
    uint8_t* src = static_cast<uint8_t*>(malloc(total ? total : 1));
    if (total) memcpy(src, data + at, total);
    int bufSize = 0;
    rvxiDecodeGetBufSize_JPEG2K({w, h}, &bufSize);
    uint8_t* work = static_cast<uint8_t*>(malloc(static_cast<size_t>(bufSize)));
    uint8_t* dst = static_cast<uint8_t*>(malloc(static_cast<size_t>(step) * (h - 1) + 4 * w));
    int errPlane = 0;
    std::vector<int> passed = lens;
    if (negativeFirst && !passed.empty()) passed[0] = -1 - passed[0];
    const int* lp = passed.empty() ? &errPlane : passed.data();
    rvxiDecodeCodeBlock_JPEG2K_1u32s_C1R(src, reinterpret_cast<int32_t*>(dst), step, {w, h}, subband, N, passes,
                                         lp, nSegs, static_cast<int>(flags), &errPlane, work);
    free(dst);
    free(work);
    free(src);
  }
  // Progressive decoder, one exact-size copy per segment.
  {
    RvxiDecodeCBProgrState_JPEG2K* st = nullptr;
    if (rvxiDecodeCBProgrInitAlloc_JPEG2K(&st, {w, h}) != rvxStatusOk) return 0;
    uint8_t* dst = static_cast<uint8_t*>(malloc(static_cast<size_t>(step) * (h - 1) + 4 * w));
    if (rvxiDecodeCBProgrAttach_JPEG2K_32s_C1R(reinterpret_cast<int32_t*>(dst), step, {w, h}, st, subband, N,
                                               static_cast<int>(flags)) == rvxStatusOk) {
      rvxiDecodeCBProgrSetPassCounter_JPEG2K(passes, st);
      size_t off = at;
      for (int k = 0; k < nSegs; ++k) {
        const size_t len = static_cast<size_t>(lens[static_cast<size_t>(k)]);
        uint8_t* seg = static_cast<uint8_t*>(malloc(len ? len : 1));
        if (len) memcpy(seg, data + off, len);
        off += len;
        const int passedLen = negativeFirst && k == 0 ? -1 - static_cast<int>(len) : static_cast<int>(len);
        const RvxStatus s = rvxiDecodeCBProgrStep_JPEG2K(seg, passedLen, st);
        free(seg);
        if (s != rvxStatusOk) break;
      }
      int v = 0;
      rvxiDecodeCBProgrGetCurBitPlaneNum_JPEG2K(st, &v);
      rvxiDecodeCBProgrGetPassCounter_JPEG2K(st, &v);
    }
    free(dst);
    rvxiDecodeCBProgrFree_JPEG2K(st);
  }
  return 0;
}
