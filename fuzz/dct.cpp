// Coefficient blocks and tables of corrupt streams through every integer
// inverse DCT (and arbitrary 16-bit blocks through the forward DCT), on
// exact-size heap copies, each result checked against the scalar kernels
// that define it.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

#include "dct/dctint.h"
#include "rvxj.h"

namespace {

using LsFn = RvxStatus (*)(const int16_t*, uint8_t*, int, const uint16_t*);

// Unlike assert, this still stops the fuzzer when NDEBUG is defined.
void check(bool ok) {
  if (!ok) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const int form = data[0] % 8;
  // 1 to 24 bytes between rows. Below the block side the rows overlap, so the result also depends
  // on the order in which they are written.
  const int step = 1 + data[1] % 24;
  data += 2;
  size -= 2;
  // 64 coefficients and 64 table entries, the input repeated as needed.
  uint8_t bytes[256];
  // An input of only the two control bytes gives all zeros and avoids a modulo by zero.
  for (int i = 0; i < 256; ++i) bytes[i] = size ? data[i % size] : 0;
  int16_t* coef = static_cast<int16_t*>(malloc(128));
  uint16_t* table = static_cast<uint16_t*>(malloc(128));
  memcpy(coef, bytes, 128);
  memcpy(table, bytes + 128, 128);
  int16_t orig[64];
  memcpy(orig, coef, 128);

  int16_t deq[64];
  // The reference kernels take dequantised coefficients, while the functions under test get the
  // table and multiply themselves.
  ownrj_Mul_16s(coef, reinterpret_cast<const int16_t*>(table), deq, 64);
  if (form < 6) {
    static const LsFn fns[6] = {rvxiDCTQuantInv8x8LS_JPEG_16s8u_C1R,     rvxiDCTQuantInv8x8LS_1x1_JPEG_16s8u_C1R,
                                rvxiDCTQuantInv8x8LS_2x2_JPEG_16s8u_C1R, rvxiDCTQuantInv8x8LS_4x4_JPEG_16s8u_C1R,
                                rvxiDCTQuantInv8x8To2x2LS_JPEG_16s8u_C1R, rvxiDCTQuantInv8x8To4x4LS_JPEG_16s8u_C1R};
    const int side = form == 4 ? 2 : form == 5 ? 4 : 8;
    // The last row needs only its samples, not a full step: side 8 and step 10 give 7 * 10 + 8 =
    // 78 bytes.
    const size_t n = size_t((side - 1) * step + side);
    uint8_t* got = static_cast<uint8_t*>(malloc(n));
    std::vector<uint8_t> want(n, 0);
    // Both buffers start as zeros, so a stray write into the gap between rows shows up in the
    // comparison.
    memset(got, 0, n);
    check(fns[form](coef, got, step, table) == 0);
    int16_t work[64];
    memcpy(work, deq, 128);
    switch (form) {
      case 0:
        check(ownrj_DCT8x8InvLS_16s8u_C1R(deq, want.data(), step, 128, 0, 255) == 0);
        break;
      case 1: {
        // The product needs 32 bits and fits: the extreme -32768 * 65535 is -2147450880.
        const int32_t g = int32_t(orig[0]) * int32_t(table[0]);
        // With only the DC term each sample is g / 8 rounded down, plus the level shift: g = -20
        // gives -3 + 128 = 125.
        const int v = (g >> 3) + 128;
        for (int r = 0; r < 8; ++r) memset(&want[size_t(r) * step], v < 0 ? 0 : v > 255 ? 255 : v, 8);
        break;
      }
      default:
        if (form == 2) ownrj_DCT8x8Inv2x2_16s_I(work);
        if (form == 3) ownrj_DCT8x8Inv4x4_16s_I(work);
        if (form == 4) ownrj_DCT8x8To2x2Inv_16s_I(work);
        if (form == 5) ownrj_DCT8x8To4x4Inv_16s_I(work);
        // The reduced kernels leave side x side samples packed in work, so its rows are 2 * side
        // bytes apart.
        check(rvxiAdd128_JPEG_16s8u_C1R(work, 2 * side, want.data(), step, {side, side}) == 0);
    }
    check(memcmp(got, want.data(), n) == 0);
    free(got);
  } else if (form == 6) {
    int16_t* out = static_cast<int16_t*>(malloc(128));
    check(rvxiDCTQuantInv8x8_JPEG_16s_C1(coef, out, table) == 0);
    int16_t want[64];
    ownrj_DCT8x8Inv_16s(deq, want);
    check(memcmp(out, want, 128) == 0);
    // The in-place variant runs last because it overwrites coef, which the call above still needed
    // as its source.
    check(rvxiDCTQuantInv8x8_JPEG_16s_C1I(coef, table) == 0);
    check(memcmp(coef, want, 128) == 0);
    free(out);
  } else {
    // Forward: any 16-bit input, or samples in -128..127 (the vector path).
    if (step & 1)
      for (int i = 0; i < 64; ++i) coef[i] = orig[i] = int16_t(int8_t(bytes[i]));
    int16_t* out = static_cast<int16_t*>(malloc(128));
    check(rvxiDCTQuantFwd8x8_JPEG_16s_C1(coef, out, table) == 0);
    int16_t want[64];
    ownrj_DCT8x8Fwd_16s(orig, want);
    ownrj_Mul_16u16s_Sfs(table, want, want, 64, 15);
    check(memcmp(out, want, 128) == 0);
    free(out);
  }
  // Form 6 is left out because its in-place call replaced coef. The forward form may have refilled
  // coef, but it changed orig along with it.
  if (form != 6) check(memcmp(coef, orig, 128) == 0);  // the source is only read
  free(coef);
  free(table);
  return 0;
}
