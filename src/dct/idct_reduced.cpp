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

// ---- SSE2 paths, bit-identical to the kernels for every input: the
// products are madds of raw 16-bit values (weights above 32767 in magnitude
// through the pair helpers), sums modulo 2^32.  Which coefficients are 0
// decides the path: the terms of zero inputs are left out, which changes no
// bit of any result (a zero coefficient dequantises to 0; a coefficient
// whose table entry is 0 merely keeps the block on the wider path). ----

inline __m128i loadRow(const void* p, int k) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(static_cast<const int16_t*>(p) + 8 * k));
}

// Four coefficients of row k (half 0: columns 0..3, half 1: columns 4..7) as
// one 64-bit word (column 4h + i in bits 16i..16i+15).  The tests that
// choose the path run on these words in general registers, beside the
// vector work.
inline uint64_t rowWord(const int16_t* p, int k, int half) {
  uint64_t w;
  memcpy(&w, p + 8 * k + 4 * half, 8);
  return w;
}

// The column pass value of a block whose only non-zero coefficient read is
// the DC: F = the saturated product of the DC coefficient and the table
// entry read as signed, and both kernels leave T16(8 F) in column 0 of every
// intermediate row (F 32768 + 2048 >> 12, F 65536 + 4096 >> 13) and 0 in the
// other columns.
inline int32_t dcColumnValue(int16_t dc, uint16_t q) {
  const int32_t p = int32_t(dc) * int16_t(q);
  const int32_t f = p < -32768 ? -32768 : p > 32767 ? 32767 : p;
  return ownrj_T16(static_cast<int32_t>(static_cast<uint32_t>(f) << 3));
}

// One value v (16-bit range), + 128 and limited to 0..255, in every byte of
// a K x K area.
template <int K>
inline void fillArea(int32_t v, uint8_t* pDst, int dstStep) {
  const int o = v + 128;
  const uint32_t b = static_cast<uint32_t>(o < 0 ? 0 : o > 255 ? 255 : o) * 0x01010101u;
  for (int r = 0; r < K; ++r) memcpy(ownrj_Row(pDst, dstStep, r), &b, K);
}

// The last butterfly of R on four lanes: Q0..Q3 = (s + V) + O0, (s - V) + O1,
// (s - V) - O1, (s + V) - O0.
inline void butterfly4(__m128i s, __m128i V, __m128i O0, __m128i O1, __m128i Q[4]) {
  const __m128i sv = _mm_add_epi32(s, V), sm = _mm_sub_epi32(s, V);
  Q[0] = _mm_add_epi32(sv, O0);
  Q[1] = _mm_add_epi32(sm, O1);
  Q[2] = _mm_sub_epi32(sm, O1);
  Q[3] = _mm_sub_epi32(sv, O0);
}

// The pair values Q0..Q3 of R on four lanes from the pairs (x1, x3),
// (x5, x7), (x2, x6) and s = x0 * 32768 plus the rounding term.
inline void pairsQuarter(__m128i x13, __m128i x57, __m128i x26, __m128i s, __m128i Q[4]) {
  const __m128i O0 = _mm_add_epi32(
      _mm_add_epi32(_mm_madd_epi16(x13, ownrj_Pair(41991 - 65536, 14745)), ownrj_LoTimes65536(x13)),
      _mm_madd_epi16(x57, ownrj_Pair(-9852, -8352)));
  const __m128i O1 = _mm_add_epi32(
      _mm_sub_epi32(_mm_madd_epi16(x13, ownrj_Pair(17393, 65536 - 35598)), ownrj_HiTimes65536(x13)),
      _mm_madd_epi16(x57, ownrj_Pair(23786, -3460)));
  const __m128i V = _mm_madd_epi16(x26, ownrj_Pair(30274, -12540));
  butterfly4(s, V, O0, O1, Q);
}

// R with x4 = 0 from the pairs (x0, x2) and (x1, x3) and, with kLower, the
// pairs (x5, x7) and (x6, 0) (else x5..x7 = 0); `bias` is the rounding term
// of the pass.
template <bool kLower>
inline void pairsQuarterLeft(__m128i x02, __m128i x13, __m128i x57, __m128i x60, __m128i bias, __m128i Q[4]) {
  const __m128i s = _mm_add_epi32(_mm_srai_epi32(ownrj_LoTimes65536(x02), 1), bias);  // x0 * 32768 + bias
  __m128i V = _mm_madd_epi16(x02, ownrj_Pair(0, 30274));
  __m128i O0 = _mm_add_epi32(_mm_madd_epi16(x13, ownrj_Pair(41991 - 65536, 14745)), ownrj_LoTimes65536(x13));
  __m128i O1 = _mm_sub_epi32(_mm_madd_epi16(x13, ownrj_Pair(17393, 65536 - 35598)), ownrj_HiTimes65536(x13));
  if (kLower) {
    V = _mm_add_epi32(V, _mm_madd_epi16(x60, ownrj_Pair(-12540, 0)));
    O0 = _mm_add_epi32(O0, _mm_madd_epi16(x57, ownrj_Pair(-9852, -8352)));
    O1 = _mm_add_epi32(O1, _mm_madd_epi16(x57, ownrj_Pair(23786, -3460)));
  }
  butterfly4(s, V, O0, O1, Q);
}

// The low 16 bits of v >> n (n < 16) of each 32-bit lane, sign-extended.
template <int n>
inline __m128i bits16(__m128i v) {
  return _mm_srai_epi32(_mm_slli_epi32(v, 16 - n), 16);
}

// The 4x4 results from the row pass sums: Q[c] lane r = result (r, c)
// before the shift by 21 (the shifted values lie in the 16-bit range), + 128
// and limited to 0..255 (ownrj_BytesPlus128), written as four rows of four
// bytes.
inline void store4x4(const __m128i Q[4], uint8_t* pDst, int dstStep) {
  __m128i v[4];
  for (int k = 0; k < 4; ++k) v[k] = _mm_srai_epi32(Q[k], 21);
  const __m128i p02 = _mm_packs_epi32(v[0], v[2]), p13 = _mm_packs_epi32(v[1], v[3]);
  const __m128i lo = _mm_unpacklo_epi16(p02, p13), hi = _mm_unpackhi_epi16(p02, p13);
  const __m128i b = ownrj_BytesPlus128(_mm_unpacklo_epi32(lo, hi), _mm_unpackhi_epi32(lo, hi));
  // Rows 0 and 1, 2 and 3 through two 64-bit registers.
  const uint64_t r01 = static_cast<uint64_t>(_mm_cvtsi128_si64(b));
  const uint64_t r23 = static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(b, b)));
  const uint32_t rows[4] = {static_cast<uint32_t>(r01), static_cast<uint32_t>(r01 >> 32), static_cast<uint32_t>(r23),
                            static_cast<uint32_t>(r23 >> 32)};
  for (int r = 0; r < 4; ++r) memcpy(ownrj_Row(pDst, dstStep, r), &rows[r], 4);
}

// The 4x4 form.  Paths: columns 5..7 of the block 0 (row and column 4 are
// not read): the column pass forms columns 0..3 only and the row pass has
// x5..x7 = 0; of these, rows 5..7 also 0: the column pass has x5..x7 = 0;
// DC only: every result is one value.  Else both passes in full.
[[gnu::always_inline]] inline void reduced4x4SSE2(const int16_t* pSrc, uint8_t* pDst, int dstStep, const uint16_t* pTable) {
  __m128i c[8];
  for (int k = 0; k < 8; ++k) c[k] = k == 4 ? _mm_setzero_si128() : loadRow(pSrc, k);
  // Columns 5..7 of the rows read; columns 0..3 of rows 5..7.
  const uint64_t right = (rowWord(pSrc, 0, 1) | rowWord(pSrc, 1, 1) | rowWord(pSrc, 2, 1) | rowWord(pSrc, 3, 1) |
                          rowWord(pSrc, 5, 1) | rowWord(pSrc, 6, 1) | rowWord(pSrc, 7, 1)) &
                         0xffffffffffff0000ull;
  const uint64_t lower = rowWord(pSrc, 5, 0) | rowWord(pSrc, 6, 0) | rowWord(pSrc, 7, 0);
  __m128i Q[4];
  if (right == 0) {
    if ((lower | (rowWord(pSrc, 0, 0) & ~0xffffull) | rowWord(pSrc, 1, 0) | rowWord(pSrc, 2, 0) |
         rowWord(pSrc, 3, 0)) == 0) {
      // DC only: the row pass gives (w 32768 + 2^20) >> 21 = (w + 32) >> 6.
      fillArea<4>((dcColumnValue(pSrc[0], pTable[0]) + 32) >> 6, pDst, dstStep);
      return;
    }
    // Columns 0..3 only, the rows of each pair interleaved before the
    // products: the pairs come out of the dequantisation.
    auto pairOf = [&](__m128i a, __m128i b, __m128i ta, __m128i tb) {
      return ownrj_MulSat16(_mm_unpacklo_epi16(a, b), _mm_unpacklo_epi16(ta, tb));
    };
    const __m128i z = _mm_setzero_si128();
    const __m128i x02 = pairOf(c[0], c[2], loadRow(pTable, 0), loadRow(pTable, 2));
    const __m128i x13 = pairOf(c[1], c[3], loadRow(pTable, 1), loadRow(pTable, 3));
    if (lower == 0) {
      pairsQuarterLeft<false>(x02, x13, z, z, _mm_set1_epi32(2048), Q);
    } else {
      pairsQuarterLeft<true>(x02, x13, pairOf(c[5], c[7], loadRow(pTable, 5), loadRow(pTable, 7)),
                             pairOf(c[6], z, loadRow(pTable, 6), z), _mm_set1_epi32(2048), Q);
    }
    // Intermediate rows 0 and 1, 2 and 3 (columns 0..3; columns 5..7 are 0),
    // transposed to columns 0 and 1, 2 and 3, then paired (c0, c2) and
    // (c1, c3) per row.
    const __m128i m01 = _mm_packs_epi32(bits16<12>(Q[0]), bits16<12>(Q[1]));
    const __m128i m23 = _mm_packs_epi32(bits16<12>(Q[2]), bits16<12>(Q[3]));
    const __m128i a = _mm_unpacklo_epi16(m01, m23), b = _mm_unpackhi_epi16(m01, m23);
    const __m128i e = _mm_unpacklo_epi16(a, b), f = _mm_unpackhi_epi16(a, b);
    pairsQuarterLeft<false>(_mm_unpacklo_epi16(e, f), _mm_unpackhi_epi16(e, f), z, z, _mm_set1_epi32(1 << 20), Q);
    store4x4(Q, pDst, dstStep);
  } else {
    __m128i x[8];
    for (int k = 0; k < 8; ++k) x[k] = k == 4 ? c[4] : ownrj_MulSat16(c[k], loadRow(pTable, k));
    // Column pass, lanes = columns (column 4 is formed in its lane but never used).
    const __m128i r12 = _mm_set1_epi16(4096);  // low halves: (x0 * 65536 + 4096) / 2 = x0 * 32768 + 2048
    __m128i Qlo[4], Qhi[4];
    pairsQuarter(_mm_unpacklo_epi16(x[1], x[3]), _mm_unpacklo_epi16(x[5], x[7]), _mm_unpacklo_epi16(x[2], x[6]),
                 _mm_srai_epi32(_mm_unpacklo_epi16(r12, x[0]), 1), Qlo);
    pairsQuarter(_mm_unpackhi_epi16(x[1], x[3]), _mm_unpackhi_epi16(x[5], x[7]), _mm_unpackhi_epi16(x[2], x[6]),
                 _mm_srai_epi32(_mm_unpackhi_epi16(r12, x[0]), 1), Qhi);
    // Intermediate row m as four pairs (column j, column j + 4), then
    // transposed: u[j] lane m = (value (m, j), value (m, j + 4)).
    const __m128i hiMask = _mm_set1_epi32(static_cast<int32_t>(0xffff0000u));
    __m128i R[4];
    for (int m = 0; m < 4; ++m)
      R[m] = _mm_or_si128(_mm_srli_epi32(_mm_slli_epi32(Qlo[m], 4), 16), _mm_and_si128(_mm_slli_epi32(Qhi[m], 4), hiMask));
    const __m128i a0 = _mm_unpacklo_epi32(R[0], R[1]), a1 = _mm_unpackhi_epi32(R[0], R[1]);
    const __m128i a2 = _mm_unpacklo_epi32(R[2], R[3]), a3 = _mm_unpackhi_epi32(R[2], R[3]);
    const __m128i u0 = _mm_unpacklo_epi64(a0, a2), u1 = _mm_unpackhi_epi64(a0, a2);
    const __m128i u2 = _mm_unpacklo_epi64(a1, a3), u3 = _mm_unpackhi_epi64(a1, a3);
    // Row pass on the pairs (x0, x4), (x1, x5), (x2, x6), (x3, x7); x4 is not used.
    const __m128i O0 = _mm_add_epi32(
        _mm_add_epi32(_mm_madd_epi16(u1, ownrj_Pair(41991 - 65536, -9852)), ownrj_LoTimes65536(u1)),
        _mm_madd_epi16(u3, ownrj_Pair(14745, -8352)));
    const __m128i O1 = _mm_sub_epi32(
        _mm_add_epi32(_mm_madd_epi16(u1, ownrj_Pair(17393, 23786)), _mm_madd_epi16(u3, ownrj_Pair(65536 - 35598, -3460))),
        ownrj_LoTimes65536(u3));
    const __m128i V = _mm_madd_epi16(u2, ownrj_Pair(30274, -12540));
    const __m128i s = _mm_add_epi32(_mm_srai_epi32(ownrj_LoTimes65536(u0), 1), _mm_set1_epi32(1 << 20));
    butterfly4(s, V, O0, O1, Q);
    store4x4(Q, pDst, dstStep);
  }
}

// The odd part O of the half means on four lanes from (x1, x3) and (x5, x7).
inline __m128i halvesOdd(__m128i x13, __m128i x57) {
  return _mm_add_epi32(
      _mm_add_epi32(_mm_madd_epi16(x13, ownrj_Pair(59384 - 65536, -20853)), ownrj_LoTimes65536(x13)),
      _mm_madd_epi16(x57, ownrj_Pair(13932, -11812)));
}

// The 2x2 results in lanes 0..3 of v (top left, top right, bottom left,
// bottom right; 16-bit range), + 128 and limited to 0..255, as two rows of
// two bytes.
inline void store2x2(__m128i v, uint8_t* pDst, int dstStep) {
  const __m128i p = _mm_packs_epi32(v, v);
  const uint32_t word = static_cast<uint32_t>(
      _mm_cvtsi128_si32(ownrj_BytesPlus128(p, p)));
  const uint16_t row0 = static_cast<uint16_t>(word), row1 = static_cast<uint16_t>(word >> 16);
  memcpy(pDst, &row0, 2);
  memcpy(ownrj_Row(pDst, dstStep, 1), &row1, 2);
}

// Row pass of the 2x2 form from the intermediate values t (top) and b
// (bottom), columns 0..3 as tb = t0..t3, b0..b3 (t5, t7, b5, b7 = 0) or, with
// kFull, columns 0..7 as the pairs p03 = (t0, t1), (b0, b1), (t2, t3),
// (b2, b3) and p47 the same for columns 4..7.  The madds give O of each row
// as the difference of two lanes, the second weighted with the opposite
// sign (t0, t2, t4, t6 weigh 0; t1 * 65536 added to the first lane): one
// subtraction of the swapped lanes leaves O and -O side by side, which S =
// t0 * 65536 + 2^21 in both lanes turns into the left and the right result.
template <bool kFull>
inline void row2x2(__m128i tb, __m128i p47, uint8_t* pDst, int dstStep) {
  const int16_t w1 = static_cast<int16_t>(59384 - 65536);
  const __m128i lane02Hi = _mm_set_epi32(0, static_cast<int32_t>(0xffff0000u), 0, static_cast<int32_t>(0xffff0000u));
  __m128i v;
  if (!kFull) {
    // Lanes: (t0, t1), (t2, t3), (b0, b1), (b2, b3).
    const __m128i z = _mm_add_epi32(_mm_madd_epi16(tb, _mm_set_epi16(20853, 0, w1, 0, 20853, 0, w1, 0)),
                                    _mm_and_si128(tb, lane02Hi));
    const __m128i O = _mm_sub_epi32(z, _mm_shuffle_epi32(z, _MM_SHUFFLE(2, 3, 0, 1)));  // O, -O per row
    const __m128i S = _mm_add_epi32(_mm_slli_epi32(_mm_shuffle_epi32(tb, _MM_SHUFFLE(2, 2, 0, 0)), 16),
                                    _mm_set1_epi32(1 << 21));
    v = _mm_add_epi32(S, O);
  } else {
    // Lanes: (t0, t1), (b0, b1), (t2, t3), (b2, b3) and columns 4..7.
    const __m128i p03 = tb;
    const __m128i z = _mm_add_epi32(
        _mm_add_epi32(_mm_madd_epi16(p03, _mm_set_epi16(20853, 0, 20853, 0, w1, 0, w1, 0)),
                      _mm_madd_epi16(p47, _mm_set_epi16(11812, 0, 11812, 0, 13932, 0, 13932, 0))),
        _mm_and_si128(p03, _mm_set_epi32(0, 0, static_cast<int32_t>(0xffff0000u), static_cast<int32_t>(0xffff0000u))));
    const __m128i O = _mm_sub_epi32(z, _mm_shuffle_epi32(z, _MM_SHUFFLE(1, 0, 3, 2)));  // O top, O bottom, -O, -O
    const __m128i S = _mm_add_epi32(_mm_slli_epi32(_mm_shuffle_epi32(p03, _MM_SHUFFLE(1, 0, 1, 0)), 16),
                                    _mm_set1_epi32(1 << 21));
    v = _mm_shuffle_epi32(_mm_add_epi32(S, O), _MM_SHUFFLE(3, 1, 2, 0));
  }
  store2x2(_mm_srai_epi32(v, 22), pDst, dstStep);
}

// The 2x2 form.  Paths: columns 5 and 7 of the block 0 (rows and columns 2,
// 4 and 6 are not read): the column pass forms columns 0..3 only (column 2
// in its lane, never used) and the row pass has t5 = t7 = 0; of these, rows
// 5 and 7 also 0: the column pass has x5 = x7 = 0; DC only: every result is
// one value.  Else both passes in full.
[[gnu::always_inline]] inline void reduced2x2SSE2(const int16_t* pSrc, uint8_t* pDst, int dstStep, const uint16_t* pTable) {
  const __m128i c0 = loadRow(pSrc, 0), c1 = loadRow(pSrc, 1), c3 = loadRow(pSrc, 3);
  const __m128i c5 = loadRow(pSrc, 5), c7 = loadRow(pSrc, 7);
  // Columns 5 and 7 of the rows read; columns 0, 1, 3 of rows 5 and 7.
  const uint64_t cols013 = 0xffff0000ffffffffull, cols57 = 0xffff0000ffff0000ull;
  const uint64_t right = (rowWord(pSrc, 0, 1) | rowWord(pSrc, 1, 1) | rowWord(pSrc, 3, 1) | rowWord(pSrc, 5, 1) |
                          rowWord(pSrc, 7, 1)) &
                         cols57;
  const uint64_t lower = (rowWord(pSrc, 5, 0) | rowWord(pSrc, 7, 0)) & cols013;
  const __m128i r13 = _mm_set1_epi16(4096);  // low halves: x0 * 65536 + 4096
  const __m128i z = _mm_setzero_si128();
  if (right == 0) {
    if (lower == 0 &&
        ((rowWord(pSrc, 0, 0) & cols57) | ((rowWord(pSrc, 1, 0) | rowWord(pSrc, 3, 0)) & cols013)) == 0) {
      // DC only: the row pass gives (w 65536 + 2^21) >> 22, modulo 2^32.
      const uint32_t w = static_cast<uint32_t>(dcColumnValue(pSrc[0], pTable[0]));
      fillArea<2>(ownrj_Sra((w << 16) + (1u << 21), 22), pDst, dstStep);
      return;
    }
    // Columns 0..3 only, the rows of each pair interleaved before the
    // products: the pairs (x1, x3) and (x5, x7) come out of the
    // dequantisation.
    auto pairOf = [&](int a, int b) {
      return ownrj_MulSat16(_mm_unpacklo_epi16(loadRow(pSrc, a), loadRow(pSrc, b)),
                            _mm_unpacklo_epi16(loadRow(pTable, a), loadRow(pTable, b)));
    };
    const __m128i x13 = pairOf(1, 3);
    const __m128i S = _mm_unpacklo_epi16(r13, ownrj_MulSat16(c0, loadRow(pTable, 0)));
    __m128i O = _mm_add_epi32(_mm_madd_epi16(x13, ownrj_Pair(59384 - 65536, -20853)), ownrj_LoTimes65536(x13));
    if (lower != 0) O = _mm_add_epi32(O, _mm_madd_epi16(pairOf(5, 7), ownrj_Pair(13932, -11812)));
    // (S +- O + 4096) >> 13 truncated to 16 bits: bits 13..28, sign-extended.
    const __m128i tb = _mm_packs_epi32(bits16<13>(_mm_add_epi32(S, O)), bits16<13>(_mm_sub_epi32(S, O)));
    row2x2<false>(tb, z, pDst, dstStep);
  } else {
    const __m128i x0 = ownrj_MulSat16(c0, loadRow(pTable, 0)), x1 = ownrj_MulSat16(c1, loadRow(pTable, 1));
    const __m128i x3 = ownrj_MulSat16(c3, loadRow(pTable, 3)), x5 = ownrj_MulSat16(c5, loadRow(pTable, 5));
    const __m128i x7 = ownrj_MulSat16(c7, loadRow(pTable, 7));
    __m128i t[2], b[2];
    for (int half = 0; half < 2; ++half) {
      const __m128i x13 = half ? _mm_unpackhi_epi16(x1, x3) : _mm_unpacklo_epi16(x1, x3);
      const __m128i x57 = half ? _mm_unpackhi_epi16(x5, x7) : _mm_unpacklo_epi16(x5, x7);
      const __m128i S = half ? _mm_unpackhi_epi16(r13, x0) : _mm_unpacklo_epi16(r13, x0);
      const __m128i O = halvesOdd(x13, x57);
      t[half] = bits16<13>(_mm_add_epi32(S, O));
      b[half] = bits16<13>(_mm_sub_epi32(S, O));
    }
    const __m128i top = _mm_packs_epi32(t[0], t[1]), bottom = _mm_packs_epi32(b[0], b[1]);
    row2x2<true>(_mm_unpacklo_epi32(top, bottom), _mm_unpackhi_epi32(top, bottom), pDst, dstStep);
  }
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
