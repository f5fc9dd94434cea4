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
#include <emmintrin.h>
#include <string.h>

#include "dct/dct_sse2.h"
#include "dct/dctint.h"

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

// ---- SSE2 path of the 4x4 form, bit-identical to its kernel for every input:
// the products are madds of raw 16-bit values (weights above 32767 in
// magnitude through the pair helpers), sums modulo 2^32. ----

// The pair values Q0..Q3 of R on four lanes from the pairs (x1, x3),
// (x5, x7), (x2, x6) and x0 (sign-extended to 32 bits), plus `bias`.
inline void pairsQuarter(__m128i x13, __m128i x57, __m128i x26, __m128i s, __m128i Q[4]) {
  const __m128i O0 = _mm_add_epi32(
      _mm_add_epi32(_mm_madd_epi16(x13, ownrj_Pair(41991 - 65536, 14745)), ownrj_LoTimes65536(x13)),
      _mm_madd_epi16(x57, ownrj_Pair(-9852, -8352)));
  const __m128i O1 = _mm_add_epi32(
      _mm_sub_epi32(_mm_madd_epi16(x13, ownrj_Pair(17393, 65536 - 35598)), ownrj_HiTimes65536(x13)),
      _mm_madd_epi16(x57, ownrj_Pair(23786, -3460)));
  const __m128i V = _mm_madd_epi16(x26, ownrj_Pair(30274, -12540));
  const __m128i sv = _mm_add_epi32(s, V), sm = _mm_sub_epi32(s, V);
  Q[0] = _mm_add_epi32(sv, O0);
  Q[1] = _mm_add_epi32(sm, O1);
  Q[2] = _mm_sub_epi32(sm, O1);
  Q[3] = _mm_sub_epi32(sv, O0);
}

// x0 * 32768 + bias from the 16-bit lanes of x0 (the low or high four).
inline __m128i dcTerm(__m128i x0, bool high, __m128i bias) {
  const __m128i z = _mm_setzero_si128();
  const __m128i w = high ? _mm_unpackhi_epi16(z, x0) : _mm_unpacklo_epi16(z, x0);  // x0 * 65536
  return _mm_add_epi32(_mm_srai_epi32(w, 1), bias);
}

void reduced4x4SSE2(const int16_t* pSrc, uint8_t* pDst, int dstStep, const uint16_t* pTable) {
  __m128i x[8];
  for (int k = 0; k < 8; ++k) {
    if (k == 4) {  // row 4 is not read
      x[k] = _mm_setzero_si128();
      continue;
    }
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pSrc + 8 * k));
    const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pTable + 8 * k));
    x[k] = ownrj_MulSat16(c, t);
  }
  // Column pass, lanes = columns (column 4 is formed in its lane but never used).
  const __m128i r12 = _mm_set1_epi32(2048);
  __m128i Qlo[4], Qhi[4];
  pairsQuarter(_mm_unpacklo_epi16(x[1], x[3]), _mm_unpacklo_epi16(x[5], x[7]), _mm_unpacklo_epi16(x[2], x[6]),
               dcTerm(x[0], false, r12), Qlo);
  pairsQuarter(_mm_unpackhi_epi16(x[1], x[3]), _mm_unpackhi_epi16(x[5], x[7]), _mm_unpackhi_epi16(x[2], x[6]),
               dcTerm(x[0], true, r12), Qhi);
  __m128i m[8];
  for (int r = 0; r < 4; ++r) {
    m[r] = _mm_packs_epi32(_mm_srai_epi32(_mm_slli_epi32(Qlo[r], 4), 16), _mm_srai_epi32(_mm_slli_epi32(Qhi[r], 4), 16));
    m[r + 4] = _mm_setzero_si128();
  }
  // Row pass, lanes = the four intermediate rows.
  ownrj_Transpose8x8(m);
  __m128i Q[4];
  pairsQuarter(_mm_unpacklo_epi16(m[1], m[3]), _mm_unpacklo_epi16(m[5], m[7]), _mm_unpacklo_epi16(m[2], m[6]),
               dcTerm(m[0], false, _mm_set1_epi32(1 << 20)), Q);
  // Q[c] lane r = result (r, c): pack to 16 bits as rows c, transpose to rows r.
  __m128i v[8];
  for (int c = 0; c < 4; ++c) {
    v[c] = _mm_packs_epi32(_mm_srai_epi32(Q[c], 21), _mm_setzero_si128());
    v[c + 4] = _mm_setzero_si128();
  }
  ownrj_Transpose8x8(v);
  const __m128i bias = _mm_set1_epi16(128);
  for (int r = 0; r < 4; ++r) {
    const uint32_t word = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(_mm_adds_epi16(v[r], bias), bias)));
    memcpy(ownrj_Row(pDst, dstStep, r), &word, 4);
  }
}

// The odd part O of the half means on four lanes from (x1, x3) and (x5, x7).
inline __m128i halvesOdd(__m128i x13, __m128i x57) {
  return _mm_add_epi32(
      _mm_add_epi32(_mm_madd_epi16(x13, ownrj_Pair(59384 - 65536, -20853)), ownrj_LoTimes65536(x13)),
      _mm_madd_epi16(x57, ownrj_Pair(13932, -11812)));
}

void reduced2x2SSE2(const int16_t* pSrc, uint8_t* pDst, int dstStep, const uint16_t* pTable) {
  __m128i x[8];
  for (int k = 0; k < 8; ++k) {
    if (k != 0 && k % 2 == 0) {  // rows 2, 4 and 6 are not read
      x[k] = _mm_setzero_si128();
      continue;
    }
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pSrc + 8 * k));
    const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pTable + 8 * k));
    x[k] = ownrj_MulSat16(c, t);
  }
  // Column pass, lanes = columns (2, 4, 6 are formed in their lanes, never used).
  const __m128i z = _mm_setzero_si128(), r13 = _mm_set1_epi32(4096);
  __m128i m[8];
  for (int half = 0; half < 2; ++half) {
    const __m128i x13 = half ? _mm_unpackhi_epi16(x[1], x[3]) : _mm_unpacklo_epi16(x[1], x[3]);
    const __m128i x57 = half ? _mm_unpackhi_epi16(x[5], x[7]) : _mm_unpacklo_epi16(x[5], x[7]);
    const __m128i S = _mm_add_epi32(half ? _mm_unpackhi_epi16(z, x[0]) : _mm_unpacklo_epi16(z, x[0]), r13);
    const __m128i O = halvesOdd(x13, x57);
    // (S +- O + 4096) >> 13 truncated to 16 bits: bits 13..28, sign-extended.
    m[2 * half] = _mm_srai_epi32(_mm_slli_epi32(_mm_add_epi32(S, O), 3), 16);
    m[2 * half + 1] = _mm_srai_epi32(_mm_slli_epi32(_mm_sub_epi32(S, O), 3), 16);
  }
  __m128i t[8] = {_mm_packs_epi32(m[0], m[2]), _mm_packs_epi32(m[1], m[3]), z, z, z, z, z, z};  // top, bottom
  // Row pass, lanes 0 and 1 = top and bottom.
  ownrj_Transpose8x8(t);
  const __m128i S = _mm_add_epi32(_mm_unpacklo_epi16(z, t[0]), _mm_set1_epi32(1 << 21));
  const __m128i O = halvesOdd(_mm_unpacklo_epi16(t[1], t[3]), _mm_unpacklo_epi16(t[5], t[7]));
  const __m128i left = _mm_srai_epi32(_mm_add_epi32(S, O), 22), right = _mm_srai_epi32(_mm_sub_epi32(S, O), 22);
  // Entries 0..3: left and right of the top, then of the bottom.
  const __m128i v = _mm_packs_epi32(_mm_unpacklo_epi32(left, right), z);
  const uint32_t word = static_cast<uint32_t>(
      _mm_cvtsi128_si32(_mm_packus_epi16(_mm_adds_epi16(v, _mm_set1_epi16(128)), z)));
  const uint16_t row0 = static_cast<uint16_t>(word), row1 = static_cast<uint16_t>(word >> 16);
  memcpy(pDst, &row0, 2);
  memcpy(ownrj_Row(pDst, dstStep, 1), &row1, 2);
}

// Checks, then the same bytes as dequantising into a work block, the kernel
// in place and the exported level shift of the packed K x K result (source
// step 2K bytes; its checks always pass here).
template <int K>
RvxStatus reducedLS(const int16_t* pSrc, uint8_t* pDst, int dstStep, const uint16_t* pQuantInvTable) {
  if (!pSrc || !pDst) return rvxStatusNullPointer;
  if (dstStep < 1) return rvxStatusBadStep;
  if (!pQuantInvTable) return rvxStatusNullPointer;
  if (K == 4)
    reduced4x4SSE2(pSrc, pDst, dstStep, pQuantInvTable);
  else
    reduced2x2SSE2(pSrc, pDst, dstStep, pQuantInvTable);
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
