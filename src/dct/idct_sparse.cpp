// Inverse DCTs for blocks whose non-zero coefficients lie in the top-left
// 1x1, 2x2 or 4x4 corner.  The 2x2 and 4x4 forms keep the two-pass layout of
// the full transform (column pass rounded by 2^12 into 16-bit values, row
// pass by 2^21) with only the non-zero inputs and their own constants
// (x 32768): 32138, 27246, 18205, 6393 (cos k pi/16, k = 1, 3, 5, 7),
// 42813 and 17734 (sqrt 2 cos pi/8, sqrt 2 cos 3pi/8) and 5793 (sqrt 2 in
// Q12).  Their results can differ by one from the full transform's.
#include <emmintrin.h>

#include "dct/dct_sse2.h"
#include "dct/dctint.h"

namespace {

using u32 = ownrj_u32;

// The 4-input transform T4 (inputs 4..7 taken as zero).  With x2 = x3 = 0 it
// reduces to the 2x2 form: o1 = 38531 x1, o2 = 25745 x1.
inline void idct4(u32 x0, u32 x1, u32 x2, u32 x3, u32 P[8]) {
  const u32 p = x1 * 32138u - x3 * 27246u, q = x1 * 6393u + x3 * 18205u;
  const u32 o0 = ownrj_W(ownrj_Sra(x1 * 32138u + x3 * 27246u + 2048u, 12)) * 5793u;
  const u32 o3 = ownrj_W(ownrj_Sra(x1 * 6393u - x3 * 18205u + 2048u, 12)) * 5793u;
  const u32 o1 = p + q, o2 = p - q;
  const u32 X = x0 * 32768u;
  const u32 E0 = X + x2 * 42813u, E3 = X - x2 * 42813u;
  const u32 E1 = X + x2 * 17734u, E2 = X - x2 * 17734u;
  ownrj_InvButterfly(E0, E1, E2, E3, o0, o1, o2, o3, P);
}

// K = 2 or 4: the corner's K columns, then all eight rows with K inputs.
// The inputs beyond K are constant zeros, which the compiler folds away.
template <int K>
inline void idctCorner(int16_t* blk) {
  u32 in[4][4] = {};
  for (int u = 0; u < K; ++u)
    for (int v = 0; v < K; ++v) in[u][v] = ownrj_W(blk[8 * u + v]);
  u32 m[8][4] = {};  // 16-bit values, kept sign-extended
  u32 P[8];
  for (int j = 0; j < K; ++j) {
    idct4(in[0][j], in[1][j], in[2][j], in[3][j], P);
    for (int n = 0; n < 8; ++n) m[n][j] = ownrj_W(ownrj_T16(ownrj_Sra(P[n] + 2048u, 12)));
  }
  for (int i = 0; i < 8; ++i) {
    idct4(m[i][0], m[i][1], m[i][2], m[i][3], P);
    for (int n = 0; n < 8; ++n) blk[8 * i + n] = ownrj_T16(ownrj_Sra(P[n] + (1u << 20), 21));
  }
}

// ---- SSE2 path, bit-identical to the kernels above for every input (each
// product is a madd of raw 16-bit values, sums and the product by 5793 are
// taken modulo 2^32).  The 2x2 form is the 4x4 path on the 2x2 corner: with
// x2 = x3 = 0 the 4x4 arithmetic is the 2x2 arithmetic term by term. ----

using Half = OwnrjLanes8;

// T4 on four 32-bit lanes from the pairs (x1, x3) and (x0, x2); `bias` is
// the rounding term of the pass.
inline void idct4Half(__m128i x13, __m128i x02, __m128i bias, Half& h) {
  const __m128i r12 = _mm_set1_epi32(2048);
  const __m128i p = _mm_madd_epi16(x13, ownrj_Pair(32138, -27246));
  const __m128i q = _mm_madd_epi16(x13, ownrj_Pair(6393, 18205));
  const __m128i o0 = ownrj_MulLo32(
      _mm_srai_epi32(_mm_add_epi32(_mm_madd_epi16(x13, ownrj_Pair(32138, 27246)), r12), 12), 5793);
  const __m128i o3 = ownrj_MulLo32(
      _mm_srai_epi32(_mm_add_epi32(_mm_madd_epi16(x13, ownrj_Pair(6393, -18205)), r12), 12), 5793);
  const __m128i o1 = _mm_add_epi32(p, q), o2 = _mm_sub_epi32(p, q);
  const __m128i X = _mm_add_epi32(_mm_slli_epi32(_mm_madd_epi16(x02, ownrj_Pair(1, 0)), 15), bias);
  const __m128i a = _mm_add_epi32(_mm_madd_epi16(x02, ownrj_Pair(0, 42813 - 65536)), ownrj_HiTimes65536(x02));
  const __m128i b = _mm_madd_epi16(x02, ownrj_Pair(0, 17734));
  const __m128i E0 = _mm_add_epi32(X, a), E3 = _mm_sub_epi32(X, a);
  const __m128i E1 = _mm_add_epi32(X, b), E2 = _mm_sub_epi32(X, b);
  ownrj_InvButterfly(E0, E1, E2, E3, o0, o1, o2, o3, h);
}

// Dequantisation of the K x K corner, both passes and the level shift.
template <int K>
void sparseSSE2(const int16_t* pSrc, uint8_t* pDst, int dstStep, const uint16_t* pTable) {
  // Rows 0..3, columns 0..3 (0..1 for K = 2); everything else is zero.
  const __m128i keep = K == 4 ? _mm_set_epi32(0, 0, -1, -1) : _mm_set_epi32(0, 0, 0, -1);
  __m128i x[4];
  for (int k = 0; k < 4; ++k) {
    if (k < K) {
      const __m128i c = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(pSrc + 8 * k));
      const __m128i t = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(pTable + 8 * k));
      x[k] = _mm_and_si128(ownrj_MulSat16(c, t), keep);
    } else {
      x[k] = _mm_setzero_si128();
    }
  }
  // Column pass on the four corner columns: M = (P + 2048) >> 12 in 16 bits.
  Half h;
  idct4Half(_mm_unpacklo_epi16(x[1], x[3]), _mm_unpacklo_epi16(x[0], x[2]), _mm_set1_epi32(2048), h);
  __m128i m[8];
  for (int n = 0; n < 8; ++n)
    m[n] = _mm_packs_epi32(_mm_srai_epi32(_mm_slli_epi32(h.p[n], 4), 16), _mm_setzero_si128());
  // Row pass on all eight rows (lanes), inputs the four corner columns.
  ownrj_Transpose8x8(m);
  const __m128i r21 = _mm_set1_epi32(1 << 20);
  Half lo, hi;
  idct4Half(_mm_unpacklo_epi16(m[1], m[3]), _mm_unpacklo_epi16(m[0], m[2]), r21, lo);
  idct4Half(_mm_unpackhi_epi16(m[1], m[3]), _mm_unpackhi_epi16(m[0], m[2]), r21, hi);
  __m128i v[8];
  for (int n = 0; n < 8; ++n) v[n] = _mm_packs_epi32(_mm_srai_epi32(lo.p[n], 21), _mm_srai_epi32(hi.p[n], 21));
  ownrj_Transpose8x8(v);
  // The level shift: clamp(v + 128, 0, 255); rows in ascending order.
  const __m128i bias = _mm_set1_epi16(128);
  for (int i = 0; i < 8; ++i)
    _mm_storel_epi64(reinterpret_cast<__m128i*>(ownrj_Row(pDst, dstStep, i)),
                     _mm_packus_epi16(_mm_adds_epi16(v[i], bias), bias));
}

// Checks, then the corner path: the same bytes as dequantising the block into
// a work block, the corner kernel in place, and the exported level shift of
// the 8x8 work block with step 16 (whose checks always pass here).
template <int K>
RvxStatus sparseLS(const int16_t* pSrc, uint8_t* pDst, int dstStep, const uint16_t* pQuantInvTable) {
  if (!pSrc || !pDst) return rvxStatusNullPointer;
  if (dstStep < 1) return rvxStatusBadStep;
  if (!pQuantInvTable) return rvxStatusNullPointer;
  sparseSSE2<K>(pSrc, pDst, dstStep, pQuantInvTable);
  return rvxStatusOk;
}

}  // namespace

RvxStatus ownrj_DCT8x8Inv2x2_16s_I(int16_t* pSrcDst) {
  if (!pSrcDst) return rvxStatusNullPointer;
  idctCorner<2>(pSrcDst);
  return rvxStatusOk;
}

RvxStatus ownrj_DCT8x8Inv4x4_16s_I(int16_t* pSrcDst) {
  if (!pSrcDst) return rvxStatusNullPointer;
  idctCorner<4>(pSrcDst);
  return rvxStatusOk;
}

// The DC value alone: g = coefficient x entry (the entry unsigned, the
// product in 32 bits, not saturated), then floor(g / 8) + 128 clamped to
// 0..255.  The shift truncates where the full transform rounds.
RVXJ_EXPORT RvxStatus rvxiDCTQuantInv8x8LS_1x1_JPEG_16s8u_C1R(const int16_t* pSrc, uint8_t* pDst,
                                                              int dstStep,
                                                              const uint16_t* pQuantInvTable) {
  if (!pSrc || !pDst) return rvxStatusNullPointer;
  if (dstStep < 1) return rvxStatusBadStep;
  if (!pQuantInvTable) return rvxStatusNullPointer;
  const int32_t g = static_cast<int32_t>(pSrc[0]) * static_cast<int32_t>(pQuantInvTable[0]);
  const int32_t v = (g >> 3) + 128;
  const uint8_t byte = static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
  const __m128i fill = _mm_set1_epi8(static_cast<char>(byte));
  for (int i = 0; i < 8; ++i) _mm_storel_epi64(reinterpret_cast<__m128i*>(ownrj_Row(pDst, dstStep, i)), fill);
  return rvxStatusOk;
}

RVXJ_EXPORT RvxStatus rvxiDCTQuantInv8x8LS_2x2_JPEG_16s8u_C1R(const int16_t* pSrc, uint8_t* pDst,
                                                              int dstStep,
                                                              const uint16_t* pQuantInvTable) {
  return sparseLS<2>(pSrc, pDst, dstStep, pQuantInvTable);
}

RVXJ_EXPORT RvxStatus rvxiDCTQuantInv8x8LS_4x4_JPEG_16s8u_C1R(const int16_t* pSrc, uint8_t* pDst,
                                                              int dstStep,
                                                              const uint16_t* pQuantInvTable) {
  return sparseLS<4>(pSrc, pDst, dstStep, pQuantInvTable);
}
