// Join of one 4:2:2 MCU (two Y blocks, one Cb and one Cr block, level-shifted
// 16-bit values) into 8 rows of interleaved bytes Y0 Cb0 Y1 Cr0 ... Y15 Cr7:
// the inverse of the 4:2:2 MCU split.  No colour transform, no up-sampling.
#include "mcu/mcu_inverse.h"

RVXJ_EXPORT RvxStatus rvxiJoin422LS_MCU_16s8u_P3C2R(const int16_t* const pSrcMCU[3], uint8_t* pDst,
                                                    int dstStep) {
  const RvxStatus st = ownrj_McuInvCheck(pSrcMCU, pDst, dstStep, 3);
  if (st != rvxStatusOk) return st;
  const int16_t* y = pSrcMCU[0];
  const int16_t* cb = pSrcMCU[1];
  const int16_t* cr = pSrcMCU[2];
  for (int r = 0; r < 8; ++r) {
    // Y of pixels 0-7 from the left block, 8-15 from the right one.
    const __m128i yb = ownrj_Shift128x8u(ownrj_Load8x16s(y + 8 * r), ownrj_Load8x16s(y + 64 + 8 * r));
    // Cb0 Cr0 Cb1 Cr1 ... Cb7 Cr7, then each Y byte before its chroma byte.
    const __m128i c = ownrj_Shift128x8u(ownrj_Load8x16s(cb + 8 * r), ownrj_Load8x16s(cr + 8 * r));
    const __m128i cbcr = _mm_unpacklo_epi8(c, _mm_srli_si128(c, 8));
    uint8_t* d = ownrj_Row(pDst, dstStep, r);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_unpacklo_epi8(yb, cbcr));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 16), _mm_unpackhi_epi8(yb, cbcr));
  }
  return rvxStatusOk;
}
