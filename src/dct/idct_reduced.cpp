// Inverse DCTs into a 2x2 or 4x4 area: each output is, within rounding, the
// mean of the 4x4 or 2x2 samples of the full inverse DCT that it stands for.
// The weights are the sums of the 1-D basis functions over each half or
// pair of samples; frequencies whose sums vanish (2, 4, 6 for halves, 4 for
// pairs) are not read.
//
// Halves (x 65536, weight of frequency k: 65536 (sqrt 2 / 4) sum_{n<4}
// cos((2n+1) k pi / 16)): 59384, -20853, 13932, -11812 for k = 1, 3, 5, 7.
// Pairs (x 32768, weight for samples 2m, 2m+1: 32768 sqrt 2 (cos((4m+1) k pi/16)
// + cos((4m+3) k pi/16)) / 2):
//   m = 0: 41991, 30274, 14745, -9852, -12540, -8352 for k = 1, 2, 3, 5, 6, 7
//   m = 1: 17393, -30274, -35598, 23786, 12540, -3460
// and the mirrored pairs 2, 3 with the odd frequencies negated.
#include "dct/dctint.h"
#include "dct/levelshift.h"

namespace {

using u32 = ownrj_u32;

// Sum S and odd part O of one line for the half means.
inline void halves(const int16_t* x, int xs, u32& S, u32& O) {
  O = ownrj_W(x[xs]) * 59384u - ownrj_W(x[3 * xs]) * 20853u + ownrj_W(x[5 * xs]) * 13932u -
      ownrj_W(x[7 * xs]) * 11812u;
  S = ownrj_W(x[0]) * 65536u;
}

// The four pair values Q0..Q3 of one line (x4 is not read).
inline void pairs(const int16_t* x, int xs, u32 Q[4]) {
  const u32 x1 = ownrj_W(x[xs]), x2 = ownrj_W(x[2 * xs]), x3 = ownrj_W(x[3 * xs]);
  const u32 x5 = ownrj_W(x[5 * xs]), x6 = ownrj_W(x[6 * xs]), x7 = ownrj_W(x[7 * xs]);
  const u32 O0 = x1 * 41991u + x3 * 14745u - x5 * 9852u - x7 * 8352u;
  const u32 O1 = x1 * 17393u - x3 * 35598u + x5 * 23786u - x7 * 3460u;
  const u32 V = x2 * 30274u - x6 * 12540u;
  const u32 S = ownrj_W(x[0]) * 32768u;
  Q[0] = S + V + O0;
  Q[1] = S - V + O1;
  Q[2] = S - V - O1;
  Q[3] = S + V - O0;
}

// Dequantisation into a work block, kernel in place, exported level shift of
// the packed K x K result.
template <int K>
RvxStatus reducedLS(const int16_t* pSrc, uint8_t* pDst, int dstStep, const uint16_t* pQuantInvTable) {
  if (!pSrc || !pDst) return rvxStatusNullPointer;
  if (dstStep < 1) return rvxStatusBadStep;
  if (!pQuantInvTable) return rvxStatusNullPointer;
  alignas(32) int16_t work[64];
  ownrj_Mul_16s(pSrc, reinterpret_cast<const int16_t*>(pQuantInvTable), work, 64);
  if (K == 2)
    ownrj_DCT8x8To2x2Inv_16s_I(work);
  else
    ownrj_DCT8x8To4x4Inv_16s_I(work);
  rvxiAdd128_JPEG_16s8u_C1R(work, 2 * K, pDst, dstStep, {K, K});
  return rvxStatusOk;
}

}  // namespace

RvxStatus ownrj_DCT8x8To2x2Inv_16s_I(int16_t* pSrcDst) {
  if (!pSrcDst) return rvxStatusNullPointer;
  // Column pass over columns 0, 1, 3, 5, 7: top and bottom half means.
  static constexpr int kCols[5] = {0, 1, 3, 5, 7};
  int16_t top[8] = {}, bottom[8] = {};
  for (int j : kCols) {
    u32 S, O;
    halves(pSrcDst + j, 8, S, O);
    top[j] = ownrj_T16(ownrj_Sra(S + O + 4096u, 13));
    bottom[j] = ownrj_T16(ownrj_Sra(S - O + 4096u, 13));
  }
  // Row pass over the two intermediate rows: left and right half means.
  const int16_t* rows[2] = {top, bottom};
  int16_t out[4];
  for (int r = 0; r < 2; ++r) {
    u32 S, O;
    halves(rows[r], 1, S, O);
    out[2 * r] = ownrj_T16(ownrj_Sra(S + O + (1u << 21), 22));
    out[2 * r + 1] = ownrj_T16(ownrj_Sra(S - O + (1u << 21), 22));
  }
  for (int i = 0; i < 4; ++i) pSrcDst[i] = out[i];
  return rvxStatusOk;
}

RvxStatus ownrj_DCT8x8To4x4Inv_16s_I(int16_t* pSrcDst) {
  if (!pSrcDst) return rvxStatusNullPointer;
  // Column pass over every column but 4: the four pair means of each column.
  static constexpr int kCols[7] = {0, 1, 2, 3, 5, 6, 7};
  int16_t mid[4][8] = {};
  for (int j : kCols) {
    u32 Q[4];
    pairs(pSrcDst + j, 8, Q);
    for (int m = 0; m < 4; ++m) mid[m][j] = ownrj_T16(ownrj_Sra(Q[m] + 2048u, 12));
  }
  // Row pass over the four intermediate rows; every coefficient has been read.
  for (int m = 0; m < 4; ++m) {
    u32 Q[4];
    pairs(mid[m], 1, Q);
    for (int c = 0; c < 4; ++c) pSrcDst[4 * m + c] = ownrj_T16(ownrj_Sra(Q[c] + (1u << 20), 21));
  }
  return rvxStatusOk;
}

RVXJ_EXPORT RvxStatus rvxiDCTQuantInv8x8To2x2LS_JPEG_16s8u_C1R(const int16_t* pSrc, uint8_t* pDst,
                                                               int dstStep,
                                                               const uint16_t* pQuantInvTable) {
  return reducedLS<2>(pSrc, pDst, dstStep, pQuantInvTable);
}

RVXJ_EXPORT RvxStatus rvxiDCTQuantInv8x8To4x4LS_JPEG_16s8u_C1R(const int16_t* pSrc, uint8_t* pDst,
                                                               int dstStep,
                                                               const uint16_t* pQuantInvTable) {
  return reducedLS<4>(pSrc, pDst, dstStep, pQuantInvTable);
}
