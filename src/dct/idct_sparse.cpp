// Inverse DCTs for blocks whose non-zero coefficients lie in the top-left
// 1x1, 2x2 or 4x4 corner.  The 2x2 and 4x4 forms keep the two-pass layout of
// the full transform (column pass rounded by 2^12 into 16-bit values, row
// pass by 2^21) with only the non-zero inputs and their own constants
// (x 32768): 32138, 27246, 18205, 6393 (cos k pi/16, k = 1, 3, 5, 7),
// 42813 and 17734 (sqrt 2 cos pi/8, sqrt 2 cos 3pi/8) and 5793 (sqrt 2 in
// Q12).  Their results can differ by one from the full transform's.
#include "dct/dctint.h"
#include "dct/levelshift.h"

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
  P[0] = E0 + o0;
  P[1] = E1 + o1;
  P[2] = E2 + o2;
  P[3] = E3 + o3;
  P[4] = E3 - o3;
  P[5] = E2 - o2;
  P[6] = E1 - o1;
  P[7] = E0 - o0;
}

// K = 2 or 4: the corner's K columns, then all eight rows with K inputs.
// The inputs beyond K are constant zeros, which the compiler folds away.
template <int K>
inline void idctCorner(int16_t* blk) {
  u32 in[4][4] = {};
  for (int u = 0; u < K; ++u)
    for (int v = 0; v < K; ++v) in[u][v] = ownrj_W(blk[8 * u + v]);
  int16_t m[8][4] = {};
  u32 P[8];
  for (int j = 0; j < K; ++j) {
    idct4(in[0][j], in[1][j], in[2][j], in[3][j], P);
    for (int n = 0; n < 8; ++n) m[n][j] = ownrj_T16(ownrj_Sra(P[n] + 2048u, 12));
  }
  for (int i = 0; i < 8; ++i) {
    idct4(ownrj_W(m[i][0]), ownrj_W(m[i][1]), ownrj_W(m[i][2]), ownrj_W(m[i][3]), P);
    for (int n = 0; n < 8; ++n) blk[8 * i + n] = ownrj_T16(ownrj_Sra(P[n] + (1u << 20), 21));
  }
}

// Dequantisation into a work block, corner transform, exported level shift.
template <int K>
RvxStatus sparseLS(const int16_t* pSrc, uint8_t* pDst, int dstStep, const uint16_t* pQuantInvTable) {
  if (!pSrc || !pDst) return rvxStatusNullPointer;
  if (dstStep < 1) return rvxStatusBadStep;
  if (!pQuantInvTable) return rvxStatusNullPointer;
  alignas(32) int16_t work[64];
  ownrj_Mul_16s(pSrc, reinterpret_cast<const int16_t*>(pQuantInvTable), work, 64);
  if (K == 2)
    ownrj_DCT8x8Inv2x2_16s_I(work);
  else
    ownrj_DCT8x8Inv4x4_16s_I(work);
  rvxiAdd128_JPEG_16s8u_C1R(work, 16, pDst, dstStep, {8, 8});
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
  for (int i = 0; i < 8; ++i) ownrj_FillBytes(byte, ownrj_Row(pDst, dstStep, i), 8);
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
