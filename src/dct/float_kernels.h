// Element-wise single-precision kernels and their 16-bit conversions, the
// building blocks of the 12-bit DCTs.  Every operation is one IEEE-754
// binary32 addition, subtraction or multiplication in the processor's default
// rounding (to nearest, ties to even); the floating-point control state is
// never read or changed, so the integer rounding of the conversions is built
// from truncating conversions only.
//
// The guarded kernels check their arguments (-8 for a null pointer, -6 for a
// count or size below 1, -14 for a step below 1, in that order) and write
// nothing when a check fails.  They take any address: a vector whose address
// is not a multiple of its element size is handled one element at a time
// with unaligned accesses.
#ifndef RVXJ_DCT_FLOAT_KERNELS_H
#define RVXJ_DCT_FLOAT_KERNELS_H

#include <emmintrin.h>
#include <stdint.h>

#include "core/own.h"

// Rounding modes of the float to 16-bit conversions.
enum {
  ownrjRndZero = 0,  // toward zero
  ownrjRndNear = 1,  // to nearest, ties to even
  // any other value: to nearest, ties away from zero
};

// pDst[i] = pSrc[i], exact.
RvxStatus ownrj_Convert_16u32f(const uint16_t* pSrc, float* pDst, int len);
RvxStatus ownrj_Convert_16s32f(const int16_t* pSrc, float* pDst, int len);
// pSrcDst[i] -= val, += val; nothing at all when val compares equal to 0.
RvxStatus ownrj_SubC_32f_I(float val, float* pSrcDst, int len);
RvxStatus ownrj_AddC_32f_I(float val, float* pSrcDst, int len);
// pSrcDst[i] = pSrc[i] x pSrcDst[i].
RvxStatus ownrj_Mul_32f_I(const float* pSrc, float* pSrcDst, int len);
// pDst[i] = the integer nearest to pSrc[i] x 2^-scaleFactor by roundMode,
// saturated to the destination type; NaN gives 0.
RvxStatus ownrj_Convert_32f16s_Sfs(const float* pSrc, int16_t* pDst, int len, int roundMode,
                                   int scaleFactor);
RvxStatus ownrj_Convert_32f16u_Sfs(const float* pSrc, uint16_t* pDst, int len, int roundMode,
                                   int scaleFactor);
// dst = src > threshold ? value : src over a region of 16-bit samples.  Both
// steps are taken rounded down to an even number of bytes.
RvxStatus ownrj_Threshold_16u_C1R(const uint16_t* pSrc, int srcStep, uint16_t* pDst, int dstStep,
                                  RvxiRoiSize roiSize, uint16_t threshold, uint16_t value);
RvxStatus ownrj_Threshold_GT_16u_C1R(const uint16_t* pSrc, int srcStep, uint16_t* pDst,
                                     int dstStep, RvxiRoiSize roiSize, uint16_t threshold);
RvxStatus ownrj_Threshold_GT_16u_C1IR(uint16_t* pSrcDst, int srcDstStep, RvxiRoiSize roiSize,
                                      uint16_t threshold);

// ---- the conversion rule, shared by the kernels and the fused DCT paths ----
//
// For x in four lanes, with bounds lo <= hi:
//   v = x > hi ? hi : x;  v = v < lo ? lo : v       (a NaN passes both tests)
//   mode 0: t = trunc(v)
//   else:   a = |v|;  t = (trunc(2a) + 1) / 2        (2a is exact)
//           mode 1: t -= 1 when t is odd and a == t - 0.5 exactly
//           t takes the sign of v
//   NaN gives 0.
// The bounds keep every lane inside the range of a truncating conversion.
// kNonNegative (lo >= 0, the unsigned conversions) drops the sign handling
// and lets the clamp itself send a NaN to lo = 0.
template <int kMode, bool kNonNegative = false>
inline __m128i ownrj_RoundLanes(__m128 x, __m128 lo, __m128 hi) {
  __m128 v, a;
  __m128i sign, ordered;
  if constexpr (kNonNegative) {
    // maxps returns its second operand when the comparison fails: a NaN
    // becomes lo = 0, which the rule maps it to anyway.
    v = _mm_min_ps(_mm_max_ps(x, lo), hi);
    a = v;
  } else {
    // minps/maxps return their second operand when the comparison fails,
    // which is exactly "x > hi ? hi : x" with a NaN passed through.
    v = _mm_max_ps(lo, _mm_min_ps(hi, x));
    ordered = _mm_castps_si128(_mm_cmpord_ps(v, v));
    sign = _mm_srai_epi32(_mm_castps_si128(v), 31);
    a = _mm_and_ps(v, _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF)));
  }
  __m128i t;
  if constexpr (kMode == ownrjRndZero) {
    t = _mm_cvttps_epi32(v);
  } else {
    const __m128i one = _mm_set1_epi32(1);
    t = _mm_srli_epi32(_mm_add_epi32(_mm_cvttps_epi32(_mm_add_ps(a, a)), one), 1);
    if constexpr (kMode == ownrjRndNear) {
      // A tie rounded up to an odd t goes back down to the even neighbour.
      const __m128 below = _mm_sub_ps(_mm_cvtepi32_ps(t), _mm_set1_ps(0.5f));
      const __m128i tie = _mm_castps_si128(_mm_cmpeq_ps(below, a));
      t = _mm_sub_epi32(t, _mm_and_si128(tie, _mm_and_si128(t, one)));
    }
    if constexpr (!kNonNegative) t = _mm_sub_epi32(_mm_xor_si128(t, sign), sign);
  }
  if constexpr (kNonNegative) return t;
  else return _mm_and_si128(t, ordered);
}

// The same rule on one value.
template <int kMode>
inline int32_t ownrj_RoundScalar(float x, float lo, float hi) {
  float v = x > hi ? hi : x;
  v = v < lo ? lo : v;
  if (v != v) return 0;
  if constexpr (kMode == ownrjRndZero) {
    return static_cast<int32_t>(v);
  } else {
    const bool negative = v < 0.0f;
    const float a = negative ? -v : v;
    int32_t t = (static_cast<int32_t>(a + a) + 1) / 2;
    if constexpr (kMode == ownrjRndNear) {
      if ((t & 1) && a == static_cast<float>(t) - 0.5f) t -= 1;
    }
    return negative ? -t : t;
  }
}

// Eight 32-bit lanes to their low 16 bits, in order.
inline __m128i ownrj_Low16(__m128i lo4, __m128i hi4) {
  return _mm_packs_epi32(_mm_srai_epi32(_mm_slli_epi32(lo4, 16), 16),
                         _mm_srai_epi32(_mm_slli_epi32(hi4, 16), 16));
}

#endif
