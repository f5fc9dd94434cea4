// Integer 8x8 inverse DCT with dequantisation (ISO/IEC 10918-1 A.3.3).
//
// Columns first, then rows.  Constants are Q15 (x 32768): 6393, 25746, 38531
// (cos 7pi/16 and the sum and difference with cos pi/16), 27246, 9041, 45451
// (cos 3pi/16 with cos 5pi/16), 17734, 25080, 60547 (sqrt 2 cos 3pi/8 and the
// pi/8 pair); 5793 is sqrt 2 in Q12 and scales the two odd outputs that are
// rounded to Q0 first.  A column result is 16 sqrt 2 times the 1-D inverse
// transform of its column (a DC-only column F gives 8F); the row pass takes
// that factor out again with its shift by 21 = 15 + 3 + 3.
#include <emmintrin.h>

#include "dct/dct_sse2.h"
#include "dct/dctint.h"

namespace {

using u32 = ownrj_u32;

// The 1-D transform T: inputs x[0], x[xs], ..., results P0..P7 not yet scaled.
inline void idct1d(const int16_t* x, int xs, u32 P[8]) {
  const u32 x0 = ownrj_W(x[0]), x1 = ownrj_W(x[xs]), x2 = ownrj_W(x[2 * xs]), x3 = ownrj_W(x[3 * xs]);
  const u32 x4 = ownrj_W(x[4 * xs]), x5 = ownrj_W(x[5 * xs]), x6 = ownrj_W(x[6 * xs]), x7 = ownrj_W(x[7 * xs]);
  // Odd part: two rotations, then only o0 and o3 rounded before the sqrt 2.
  const u32 z1 = (x1 + x7) * 6393u;
  const u32 a = x1 * 25746u + z1, b = z1 - x7 * 38531u;
  const u32 z2 = (x3 + x5) * 27246u;
  const u32 c = z2 - x5 * 9041u, d = z2 - x3 * 45451u;
  const u32 o0 = ownrj_W(ownrj_Sra(a + c + 2048u, 12)) * 5793u;
  const u32 o3 = ownrj_W(ownrj_Sra(b + d + 2048u, 12)) * 5793u;
  const u32 o1 = (a - c) + (b - d), o2 = (a - c) - (b - d);
  // Even part.
  const u32 z3 = (x2 + x6) * 17734u;
  const u32 e2 = x2 * 25080u + z3, e3 = z3 - x6 * 60547u;
  const u32 s = (x0 + x4) * 32768u, t = (x0 - x4) * 32768u;
  const u32 E0 = s + e2, E3 = s - e2, E1 = t + e3, E2 = t - e3;
  ownrj_InvButterfly(E0, E1, E2, E3, o0, o1, o2, o3, P);
}

// Column pass into M, row pass into dst; every input is read before dst is
// written, so src may be dst.
inline void idct8x8(const int16_t* src, int16_t* dst) {
  int16_t m[64];
  u32 P[8];
  for (int j = 0; j < 8; ++j) {
    idct1d(src + j, 8, P);
    for (int n = 0; n < 8; ++n) m[8 * n + j] = ownrj_T16(ownrj_Sra(P[n] + 2048u, 12));
  }
  for (int i = 0; i < 8; ++i) {
    idct1d(m + 8 * i, 1, P);
    for (int n = 0; n < 8; ++n) dst[8 * i + n] = ownrj_T16(ownrj_Sra(P[n] + (1u << 20), 21));
  }
}

// ---- SSE2 path.  Every value enters a madd or a 32-bit lane directly, so
// the results equal the scalar arithmetic modulo 2^32 for any input; the
// constants above 32767 are applied through the pair helpers.  The kernels
// take N sets of four lanes and go through them step by step, so that the
// independent chains of the sets sit side by side in the instruction
// stream. ----

using Half = OwnrjLanes8;

// Row-pass results of four rows as the stores take them: y[m] holds
// (P + 2^20) >> 21 of output columns m and m + 4, four rows each (16-bit).
struct Rows4 {
  __m128i y[4];
};

// The closing butterfly of a pass: the column pass keeps all eight P; the
// row pass scales and packs them as soon as the two of a register are
// formed (P0 with P4, P3 with P7 from the butterflies of E0 and E3), so
// that few 32-bit results are live at a time.
inline void finish(__m128i E0, __m128i E1, __m128i E2, __m128i E3, __m128i o0, __m128i o1, __m128i o2, __m128i o3,
                   Half& h) {
  ownrj_InvButterfly(E0, E1, E2, E3, o0, o1, o2, o3, h);
}
inline __m128i rowPack(__m128i p, __m128i q) {
  return _mm_packs_epi32(_mm_srai_epi32(p, 21), _mm_srai_epi32(q, 21));
}
inline void finish(__m128i E0, __m128i E1, __m128i E2, __m128i E3, __m128i o0, __m128i o1, __m128i o2, __m128i o3,
                   Rows4& r) {
  r.y[0] = rowPack(_mm_add_epi32(E0, o0), _mm_sub_epi32(E3, o3));
  r.y[3] = rowPack(_mm_add_epi32(E3, o3), _mm_sub_epi32(E0, o0));
  r.y[1] = rowPack(_mm_add_epi32(E1, o1), _mm_sub_epi32(E2, o2));
  r.y[2] = rowPack(_mm_add_epi32(E2, o2), _mm_sub_epi32(E1, o1));
}

// Lanes 1 and 3 of a, then of b; lanes 0 and 2 of a, then of b (a float
// shuffle on integer data: it selects whole lanes from two registers).
inline __m128i oddLanes(__m128i a, __m128i b) {
  return _mm_castps_si128(_mm_shuffle_ps(_mm_castsi128_ps(a), _mm_castsi128_ps(b), _MM_SHUFFLE(3, 1, 3, 1)));
}
inline __m128i evenLanes(__m128i a, __m128i b) {
  return _mm_castps_si128(_mm_shuffle_ps(_mm_castsi128_ps(a), _mm_castsi128_ps(b), _MM_SHUFFLE(2, 0, 2, 0)));
}

// 16 x r, for r = (S + 2048) >> 12: ((S + 2048) >> 8) & ~15.
inline __m128i rounded12Times16(__m128i S) {
  return _mm_and_si128(_mm_srai_epi32(_mm_add_epi32(S, _mm_set1_epi32(2048)), 8), _mm_set1_epi32(~15));
}
inline __m128i rounded12(__m128i S) { return _mm_srai_epi32(_mm_add_epi32(S, _mm_set1_epi32(2048)), 12); }

// The odd part of T from the four sums a + c, b + d, a - c, b - d (see
// idct1d); kColumn: results times 16.
template <bool kColumn>
inline void oddPart(__m128i apc, __m128i bpd, __m128i amc, __m128i bmd, __m128i& o0, __m128i& o1, __m128i& o2,
                    __m128i& o3) {
  if (kColumn) {
    o0 = ownrj_MulLo32(rounded12Times16(apc), 5793);
    o3 = ownrj_MulLo32(rounded12Times16(bpd), 5793);
    amc = _mm_slli_epi32(amc, 4);
    bmd = _mm_slli_epi32(bmd, 4);
  } else {
    o0 = ownrj_MulLo32(rounded12(apc), 5793);
    o3 = ownrj_MulLo32(rounded12(bpd), 5793);
  }
  o1 = _mm_add_epi32(amc, bmd);
  o2 = _mm_sub_epi32(amc, bmd);
}

// T on N sets of four lanes with every input present, from the pairs
// x17 = (x1, x7), x35, x26, x04 of each lane.  kColumn: the column pass,
// results P 16 (modulo 2^32, all that its kept bits 12..27 of P need: they
// are then the upper halves of the lanes, picked by shuffles), the rounding
// term 2048 x 16 included; else the row pass, results P + 2^20 (its rounding
// term).  s = (x0 + x4) 2^15 comes from one madd, t = s - x4 2^16; the
// factor 16 of the column pass enters where a shift is made anyway, or as
// rounded12Times16.
template <bool kColumn, int N, typename Out>
inline void idctFullLanes(const __m128i x17[N], const __m128i x35[N], const __m128i x26[N], const __m128i x04[N],
                          Out h[N]) {
  __m128i a[N], b[N], c[N], d[N], o0[N], o1[N], o2[N], o3[N], e2[N], e3[N], s[N], t[N];
  for (int k = 0; k < N; ++k) a[k] = _mm_madd_epi16(x17[k], ownrj_Pair(32139, 6393));    // 25746 + 6393, 6393
  for (int k = 0; k < N; ++k) c[k] = _mm_madd_epi16(x35[k], ownrj_Pair(27246, 18205));   // 27246, 27246 - 9041
  for (int k = 0; k < N; ++k) b[k] = _mm_madd_epi16(x17[k], ownrj_Pair(6393, -32138));   // 6393, 6393 - 38531
  for (int k = 0; k < N; ++k) d[k] = _mm_madd_epi16(x35[k], ownrj_Pair(-18205, 27246));  // 27246 - 45451, 27246
  for (int k = 0; k < N; ++k)
    oddPart<kColumn>(_mm_add_epi32(a[k], c[k]), _mm_add_epi32(b[k], d[k]), _mm_sub_epi32(a[k], c[k]),
                     _mm_sub_epi32(b[k], d[k]), o0[k], o1[k], o2[k], o3[k]);
  // e2 = 42814 x2 + 17734 x6 = 2 (21407 x2 + 8867 x6): one madd, whose sum
  // fits in 32 bits.
  for (int k = 0; k < N; ++k) {
    const __m128i m = _mm_madd_epi16(x26[k], ownrj_Pair(21407, 8867));
    e2[k] = kColumn ? _mm_slli_epi32(m, 5) : _mm_add_epi32(m, m);
  }
  for (int k = 0; k < N; ++k) e3[k] = kColumn ? _mm_slli_epi32(ownrj_Even6(x26[k]), 4) : ownrj_Even6(x26[k]);
  for (int k = 0; k < N; ++k) {
    if (kColumn) {
      s[k] = _mm_add_epi32(_mm_slli_epi32(_mm_madd_epi16(x04[k], ownrj_Pair(1, 1)), 19), _mm_set1_epi32(2048 << 4));
      t[k] = _mm_sub_epi32(s[k], _mm_slli_epi32(ownrj_HiTimes65536(x04[k]), 4));
    } else {
      s[k] = _mm_sub_epi32(_mm_set1_epi32(1 << 20), _mm_madd_epi16(x04[k], ownrj_Pair(-32768, -32768)));
      t[k] = _mm_sub_epi32(s[k], ownrj_HiTimes65536(x04[k]));
    }
  }
  for (int k = 0; k < N; ++k)
    finish(_mm_add_epi32(s[k], e2[k]), _mm_add_epi32(t[k], e3[k]), _mm_sub_epi32(t[k], e3[k]),
           _mm_sub_epi32(s[k], e2[k]), o0[k], o1[k], o2[k], o3[k], h[k]);
}

// T on N sets of four lanes whose inputs x4..x7 are 0: the same values,
// with the terms of the zero inputs left out (x13 pairs x1 with x3, x02 x0
// with x2); kColumn as for idctFullLanes.
//   a + c = 32139 x1 + 27246 x3    a - c = 32139 x1 - 27246 x3
//   b + d =  6393 x1 - 18205 x3    b - d =  6393 x1 + 18205 x3
//   e2 = 42814 x2, e3 = 17734 x2, s = t = 32768 x0.
template <bool kColumn, int N, typename Out>
inline void idctUpperZeroLanes(const __m128i x13[N], const __m128i x02[N], Out h[N]) {
  __m128i o0[N], o1[N], o2[N], o3[N], e2[N], e3[N], s[N];
  for (int k = 0; k < N; ++k)
    oddPart<kColumn>(_mm_madd_epi16(x13[k], ownrj_Pair(32139, 27246)), _mm_madd_epi16(x13[k], ownrj_Pair(6393, -18205)),
                     _mm_madd_epi16(x13[k], ownrj_Pair(32139, -27246)), _mm_madd_epi16(x13[k], ownrj_Pair(6393, 18205)),
                     o0[k], o1[k], o2[k], o3[k]);
  for (int k = 0; k < N; ++k) {
    const __m128i m = _mm_madd_epi16(x02[k], ownrj_Pair(0, 21407));
    e2[k] = kColumn ? _mm_slli_epi32(m, 5) : _mm_add_epi32(m, m);
  }
  for (int k = 0; k < N; ++k) {
    const __m128i m = _mm_madd_epi16(x02[k], ownrj_Pair(0, 17734));
    e3[k] = kColumn ? _mm_slli_epi32(m, 4) : m;
  }
  // Column pass: x0 2^19 is the pair shifted by 19, modulo 2^32.
  for (int k = 0; k < N; ++k)
    s[k] = kColumn ? _mm_add_epi32(_mm_slli_epi32(x02[k], 19), _mm_set1_epi32(2048 << 4))
                   : _mm_sub_epi32(_mm_set1_epi32(1 << 20), _mm_madd_epi16(x02[k], ownrj_Pair(-32768, 0)));
  for (int k = 0; k < N; ++k)
    finish(_mm_add_epi32(s[k], e2[k]), _mm_add_epi32(s[k], e3[k]), _mm_sub_epi32(s[k], e3[k]),
           _mm_sub_epi32(s[k], e2[k]), o0[k], o1[k], o2[k], o3[k], h[k]);
}

// The row-pass inputs of rows 0..3 (set 0) and 4..7 (set 1) from the column
// pass of a block with every input present: A holds columns 0..3 in its
// lanes, B columns 4, 7, 6, 5, both as P 16, so the kept 16 bits are the
// upper halves.  Interleaving the 16-bit halves of A and B of one row puts
// (M(n, 0), M(n, 4)), (M(n, 1), M(n, 7)), (M(n, 2), M(n, 6)),
// (M(n, 3), M(n, 5)) in the odd lanes; two rounds of lane selection gather
// each pair over four rows.
inline void rowInputsFull(const Half& A, const Half& B, __m128i x04[2], __m128i x17[2], __m128i x26[2],
                          __m128i x35[2]) {
  for (int k = 0; k < 2; ++k) {
    __m128i u[4], v[4];
    for (int n = 0; n < 4; ++n) {
      u[n] = _mm_unpacklo_epi16(A.p[4 * k + n], B.p[4 * k + n]);
      v[n] = _mm_unpackhi_epi16(A.p[4 * k + n], B.p[4 * k + n]);
    }
    const __m128i w01 = oddLanes(u[0], u[1]), w23 = oddLanes(u[2], u[3]);  // pairs 04 17 of rows 0, 1 / 2, 3
    const __m128i z01 = oddLanes(v[0], v[1]), z23 = oddLanes(v[2], v[3]);  // pairs 26 35
    x04[k] = evenLanes(w01, w23);
    x17[k] = oddLanes(w01, w23);
    x26[k] = evenLanes(z01, z23);
    x35[k] = oddLanes(z01, z23);
  }
}

// The row-pass inputs of rows 0..3 and 4..7 from the column pass of a block
// whose columns 4..7 are 0 (A: columns 0..3, P 16): the 16-bit halves of
// one row against its upper lanes put (M(n, 0), M(n, 2)) and
// (M(n, 1), M(n, 3)) in the odd lanes, gathered over four rows as above.
inline void rowInputsLeft(const Half& A, __m128i x02[2], __m128i x13[2]) {
  for (int k = 0; k < 2; ++k) {
    __m128i q[4];
    for (int n = 0; n < 4; ++n)
      q[n] = _mm_unpacklo_epi16(A.p[4 * k + n], _mm_shuffle_epi32(A.p[4 * k + n], _MM_SHUFFLE(3, 2, 3, 2)));
    const __m128i w01 = oddLanes(q[0], q[1]), w23 = oddLanes(q[2], q[3]);
    x02[k] = evenLanes(w01, w23);
    x13[k] = oddLanes(w01, w23);
  }
}

// The 16-bit output rows first .. first + 3 from the row pass results.
inline void storeRows16(const Rows4& r, int16_t* pDst) {
  const __m128i y0 = r.y[0], y1 = r.y[1], y2 = r.y[2], y3 = r.y[3];
  const __m128i a = _mm_unpacklo_epi16(y0, y1), b = _mm_unpackhi_epi16(y0, y1);  // P0 P1 / P4 P5 per row
  const __m128i c = _mm_unpacklo_epi16(y2, y3), d = _mm_unpackhi_epi16(y2, y3);  // P2 P3 / P6 P7 per row
  const __m128i e = _mm_unpacklo_epi32(a, c), f = _mm_unpackhi_epi32(a, c);      // P0..P3: rows 0 1 / 2 3
  const __m128i g = _mm_unpacklo_epi32(b, d), k = _mm_unpackhi_epi32(b, d);      // P4..P7: rows 0 1 / 2 3
  __m128i* out = reinterpret_cast<__m128i*>(pDst);
  _mm_storeu_si128(out + 0, _mm_unpacklo_epi64(e, g));
  _mm_storeu_si128(out + 1, _mm_unpackhi_epi64(e, g));
  _mm_storeu_si128(out + 2, _mm_unpacklo_epi64(f, k));
  _mm_storeu_si128(out + 3, _mm_unpackhi_epi64(f, k));
}

// The 8-bit output rows: clamp(v + 128, 0, 255) (ownrj_BytesPlus128), then
// the transposition done on bytes; the odd rows leave from the upper
// halves.  Rows are written in order, so with a step below 8 a later row
// overwrites the bytes it shares with the rows before it.
inline void storeRows8(const Rows4& r, uint8_t* pDst, int dstStep) {
  const __m128i y0 = r.y[0], y1 = r.y[1], y2 = r.y[2], y3 = r.y[3];
  const __m128i z0 = ownrj_BytesPlus128(y0, y1);  // P0, P4, P1, P5: four rows each
  const __m128i z1 = ownrj_BytesPlus128(y2, y3);  // P2, P6, P3, P7
  const __m128i u = _mm_unpacklo_epi8(z0, z1);  // P0 P2 per row, then P4 P6
  const __m128i w = _mm_unpackhi_epi8(z0, z1);  // P1 P3 per row, then P5 P7
  const __m128i lo = _mm_unpacklo_epi8(u, w);   // P0..P3 of rows 0..3
  const __m128i hi = _mm_unpackhi_epi8(u, w);   // P4..P7 of rows 0..3
  const __m128i r01 = _mm_unpacklo_epi32(lo, hi), r23 = _mm_unpackhi_epi32(lo, hi);
  _mm_storel_epi64(reinterpret_cast<__m128i*>(ownrj_Row(pDst, dstStep, 0)), r01);
  _mm_storeh_pi(reinterpret_cast<__m64*>(ownrj_Row(pDst, dstStep, 1)), _mm_castsi128_ps(r01));
  _mm_storel_epi64(reinterpret_cast<__m128i*>(ownrj_Row(pDst, dstStep, 2)), r23);
  _mm_storeh_pi(reinterpret_cast<__m64*>(ownrj_Row(pDst, dstStep, 3)), _mm_castsi128_ps(r23));
}

// Dequantisation of the first n coefficient rows c into v.
inline void dequantSSE2(const __m128i c[8], const uint16_t* pTable, int n, __m128i v[8]) {
  for (int k = 0; k < n; ++k)
    v[k] = ownrj_MulSat16(c[k], _mm_loadu_si128(reinterpret_cast<const __m128i*>(pTable + 8 * k)));
}

// Which coefficients are 0 decides the path: terms of zero inputs are left
// out, which changes no bit of any result.  A zero coefficient dequantises
// to 0, so the coefficients are tested before their dequantisation (a
// coefficient whose table entry is 0 merely keeps the block on a wider
// path).
enum Shape { kDcOnly, kRow0, kColumn0, kCorner4x4, kLeft4Columns, kFull };

inline Shape shapeOf(const __m128i v[8]) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i r47 = _mm_or_si128(_mm_or_si128(v[4], v[5]), _mm_or_si128(v[6], v[7]));
  const __m128i r13 = _mm_or_si128(_mm_or_si128(v[1], v[2]), v[3]);
  const __m128i r17 = _mm_or_si128(r13, r47);
  if (_mm_movemask_epi8(_mm_cmpeq_epi16(r17, zero)) == 0xFFFF)
    return _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_srli_si128(v[0], 2), zero)) == 0xFFFF ? kDcOnly : kRow0;
  // Columns 4..7 of every row: the upper 8 bytes; columns 1..7: bytes 2..15.
  const int zeroColumns = _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_or_si128(r17, v[0]), zero));
  if (zeroColumns < 0xFF00) return kFull;
  if ((zeroColumns & 0xFFFC) == 0xFFFC) return kColumn0;
  return _mm_movemask_epi8(_mm_cmpeq_epi16(r47, zero)) == 0xFFFF ? kCorner4x4 : kLeft4Columns;
}

// The value of all 64 outputs of a block whose AC coefficients are 0, as
// the two passes give it: with only F = the dequantised DC (the saturated
// product of the DC coefficient and the table entry read as signed), the
// column pass leaves w = F x 8 truncated to 16 bits in column 0 of every
// row ((F 2^15 + 2048) >> 12) and the row pass (w 2^15 + 2^20) >> 21 =
// (w + 32) >> 6.
inline int16_t dcOnlyValue(int16_t dc, uint16_t q) {
  const int32_t p = int32_t(dc) * int16_t(q);
  const int32_t f = p < -32768 ? -32768 : p > 32767 ? 32767 : p;
  const int32_t w = ownrj_T16(static_cast<int32_t>(static_cast<uint32_t>(f) << 3));
  return static_cast<int16_t>((w + 32) >> 6);
}

// Both passes of a block with every input present, from its coefficient
// rows c0..c7 (dequantised here, a pair of rows at a time, so that few
// values are live); the row-pass results of rows 0..3, then 4..7, go to
// sink.  The two sets of the column pass run one after the other (fewer
// live values than side by side), those of the row pass side by side.
template <typename Sink>
inline void idctFull(const __m128i c[8], const uint16_t* pTable, Sink sink) {
  // Columns 0..3, and 4..7 in the order 4, 7, 6, 5 (see rowInputsFull).
  constexpr int k4765 = _MM_SHUFFLE(1, 2, 3, 0);
  const auto row = [&](int k) {
    return ownrj_MulSat16(c[k], _mm_loadu_si128(reinterpret_cast<const __m128i*>(pTable + 8 * k)));
  };
  __m128i x17[2], x35[2], x26[2], x04[2];
  const auto pairs = [&](int k, int l, __m128i p[2]) {
    const __m128i u = row(k), v = row(l);
    p[0] = _mm_unpacklo_epi16(u, v);
    p[1] = _mm_shuffle_epi32(_mm_unpackhi_epi16(u, v), k4765);
  };
  pairs(1, 7, x17);
  pairs(3, 5, x35);
  pairs(2, 6, x26);
  pairs(0, 4, x04);
  Half col[2];
  Rows4 rows[2];
  idctFullLanes<true, 1>(x17, x35, x26, x04, col);
  idctFullLanes<true, 1>(x17 + 1, x35 + 1, x26 + 1, x04 + 1, col + 1);
  __m128i y04[2], y17[2], y26[2], y35[2];
  rowInputsFull(col[0], col[1], y04, y17, y26, y35);
  idctFullLanes<false, 2>(y17, y35, y26, y04, rows);
  sink(rows[0], 0);
  sink(rows[1], 4);
}

// A block whose columns 4..7 are 0: so are columns 4..7 of the intermediate
// block, and the row pass has x4..x7 = 0.  kUpperZero: rows 4..7 are 0 too
// (x4..x7 of the column pass), and not read.  The coefficient rows c are
// dequantised here, a pair at a time.
template <bool kUpperZero, typename Sink>
inline void idctLeft4(const __m128i c[8], const uint16_t* pTable, Sink sink) {
  const auto pair = [&](int k, int l) {
    const __m128i* t = reinterpret_cast<const __m128i*>(pTable);
    return _mm_unpacklo_epi16(ownrj_MulSat16(c[k], _mm_loadu_si128(t + k)),
                              ownrj_MulSat16(c[l], _mm_loadu_si128(t + l)));
  };
  Half col[1];
  Rows4 row[2];
  if (kUpperZero) {
    const __m128i x13[1] = {pair(1, 3)}, x02[1] = {pair(0, 2)};
    idctUpperZeroLanes<true, 1>(x13, x02, col);
  } else {
    const __m128i x17[1] = {pair(1, 7)}, x35[1] = {pair(3, 5)}, x26[1] = {pair(2, 6)}, x04[1] = {pair(0, 4)};
    idctFullLanes<true, 1>(x17, x35, x26, x04, col);
  }
  __m128i y02[2], y13[2];
  rowInputsLeft(col[0], y02, y13);
  idctUpperZeroLanes<false, 2>(y13, y02, row);
  sink(row[0], 0);
  sink(row[1], 4);
}

// A block whose rows 1..7 are 0: with x1..x7 = 0 the column pass gives
// P = 32768 x0 + 2048 in every row, kept as 8 x0 truncated to 16 bits, so
// every row of the intermediate block is w = row 0 of D times 8 and every
// output row is the row pass of w.  That is one set of the row pass with w
// in all four lanes, handed to sink for rows 0..3 and again for rows 4..7.
template <typename Sink>
inline void idctRow0(__m128i d0, Sink sink) {
  const __m128i w = _mm_slli_epi16(d0, 3);
  // w0 w4 w1 w7 w2 w6 w3 w5: the four input pairs, one per 32-bit lane.
  const __m128i partners = _mm_srli_si128(_mm_shufflehi_epi16(w, _MM_SHUFFLE(1, 2, 3, 0)), 8);
  const __m128i pairs = _mm_unpacklo_epi16(w, partners);
  const __m128i x17[1] = {_mm_shuffle_epi32(pairs, 0x55)}, x35[1] = {_mm_shuffle_epi32(pairs, 0xFF)};
  const __m128i x26[1] = {_mm_shuffle_epi32(pairs, 0xAA)}, x04[1] = {_mm_shuffle_epi32(pairs, 0x00)};
  Rows4 h[1];
  idctFullLanes<false, 1>(x17, x35, x26, x04, h);
  sink(h[0], 0);
  sink(h[0], 4);
}

// A block whose columns 1..7 are 0: so are columns 1..7 of the
// intermediate block, and the row pass of row i, with x0 = M(i, 0) and
// x1..x7 = 0, gives P = 32768 x0 + 2^20 for all eight outputs; M(i, 0) is
// the upper half of lane 0 of the column pass result of row i (P 16).
template <typename Sink>
inline void idctColumn0(const __m128i x[8], Sink sink) {
  const __m128i x17[1] = {_mm_unpacklo_epi16(x[1], x[7])}, x35[1] = {_mm_unpacklo_epi16(x[3], x[5])};
  const __m128i x26[1] = {_mm_unpacklo_epi16(x[2], x[6])}, x04[1] = {_mm_unpacklo_epi16(x[0], x[4])};
  Half col[1];
  idctFullLanes<true, 1>(x17, x35, x26, x04, col);
  const __m128i bias = _mm_set1_epi32(1 << 20), upper = _mm_set1_epi32(static_cast<int32_t>(0xffff0000u));
  for (int k = 0; k < 2; ++k) {
    const __m128i* p = col[0].p + 4 * k;
    const __m128i lane0 = _mm_unpacklo_epi64(_mm_unpacklo_epi32(p[0], p[1]), _mm_unpacklo_epi32(p[2], p[3]));
    const __m128i v = _mm_add_epi32(_mm_srai_epi32(_mm_and_si128(lane0, upper), 1), bias);
    Rows4 h;
    for (auto& y : h.y) y = rowPack(v, v);
    sink(h, 4 * k);
  }
}

// Picks the path, dequantises and hands the row-pass results to sink (or,
// for a block without AC coefficients, the one output value to flat).
// Every input is read before sink or flat is called.
template <typename Sink, typename Flat>
inline void inverseBlock(const int16_t* pSrc, const uint16_t* pTable, Sink sink, Flat flat) {
  __m128i c[8], v[8];
  for (int k = 0; k < 8; ++k) c[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pSrc + 8 * k));
  switch (shapeOf(c)) {
    case kDcOnly:
      flat(dcOnlyValue(pSrc[0], pTable[0]));
      return;
    case kRow0:
      dequantSSE2(c, pTable, 1, v);
      idctRow0(v[0], sink);
      return;
    case kColumn0:
      dequantSSE2(c, pTable, 8, v);
      idctColumn0(v, sink);
      return;
    case kCorner4x4:  // rows 4..7 are 0 and not read
      idctLeft4<true>(c, pTable, sink);
      return;
    case kLeft4Columns:
      idctLeft4<false>(c, pTable, sink);
      return;
    default:
      idctFull(c, pTable, sink);
      return;
  }
}

}  // namespace

// ---- kernels ----

void ownrj_DCT8x8Inv_16s(const int16_t* pSrc, int16_t* pDst) { idct8x8(pSrc, pDst); }

RvxStatus ownrj_DCT8x8Inv_16s_I(int16_t* pSrcDst) {
  if (!pSrcDst) return rvxStatusNullPointer;
  idct8x8(pSrcDst, pSrcDst);
  return rvxStatusOk;
}

RvxStatus ownrj_DCT8x8InvLS_16s8u_C1R(const int16_t* pSrc, uint8_t* pDst, int dstStep,
                                      int16_t level, uint8_t low, uint8_t high) {
  if (!pSrc || !pDst) return rvxStatusNullPointer;
  if (dstStep < 1) return rvxStatusBadStep;
  alignas(16) int16_t work[64];
  ownrj_DCT8x8Inv_16s(pSrc, work);
  for (int i = 0; i < 8; ++i) {
    uint8_t* d = ownrj_Row(pDst, dstStep, i);
    for (int n = 0; n < 8; ++n) {
      const int32_t w = work[8 * i + n] + level;
      d[n] = w < low ? low : (w >= high ? high : static_cast<uint8_t>(w));
    }
  }
  return rvxStatusOk;
}

void ownrj_DCTQuantInv8x8_SSE2(const int16_t* pSrc, int16_t* pDst, const uint16_t* pQuantInvTable) {
  // The source is read in full before the first store: pSrc may be pDst.
  inverseBlock(
      pSrc, pQuantInvTable, [pDst](const Rows4& h, int row) { storeRows16(h, pDst + 8 * row); },
      [pDst](int16_t value) {
        const __m128i o = _mm_set1_epi16(value);
        for (int k = 0; k < 8; ++k) _mm_storeu_si128(reinterpret_cast<__m128i*>(pDst + 8 * k), o);
      });
}

void ownrj_DCTQuantInv8x8LS_SSE2(const int16_t* pSrc, uint8_t* pDst, int dstStep,
                                 const uint16_t* pQuantInvTable) {
  inverseBlock(
      pSrc, pQuantInvTable,
      [pDst, dstStep](const Rows4& h, int row) { storeRows8(h, ownrj_Row(pDst, dstStep, row), dstStep); },
      [pDst, dstStep](int16_t value) {
        // One value, + 128 and limited to 0..255, in all 64 bytes.
        const int o = value + 128;
        const __m128i b = _mm_set1_epi8(static_cast<char>(o < 0 ? 0 : o > 255 ? 255 : o));
        for (int k = 0; k < 8; ++k) _mm_storel_epi64(reinterpret_cast<__m128i*>(ownrj_Row(pDst, dstStep, k)), b);
      });
}

// ---- exported functions: dequantisation (saturating products with the
// table entries read as signed 16-bit values) and the transform, in one pass
// over registers. ----

RVXJ_EXPORT RvxStatus rvxiDCTQuantInv8x8LS_JPEG_16s8u_C1R(const int16_t* pSrc, uint8_t* pDst,
                                                          int dstStep,
                                                          const uint16_t* pQuantInvTable) {
  if (!pSrc || !pDst) return rvxStatusNullPointer;
  if (dstStep < 1) return rvxStatusBadStep;
  if (!pQuantInvTable) return rvxStatusNullPointer;
  ownrj_DCTQuantInv8x8LS_SSE2(pSrc, pDst, dstStep, pQuantInvTable);
  return rvxStatusOk;
}

RVXJ_EXPORT RvxStatus rvxiDCTQuantInv8x8_JPEG_16s_C1(const int16_t* pSrc, int16_t* pDst,
                                                     const uint16_t* pQuantInvTable) {
  if (!pSrc || !pDst || !pQuantInvTable) return rvxStatusNullPointer;
  ownrj_DCTQuantInv8x8_SSE2(pSrc, pDst, pQuantInvTable);
  return rvxStatusOk;
}

RVXJ_EXPORT RvxStatus rvxiDCTQuantInv8x8_JPEG_16s_C1I(int16_t* pSrcDst,
                                                      const uint16_t* pQuantInvTable) {
  if (!pSrcDst || !pQuantInvTable) return rvxStatusNullPointer;
  ownrj_DCTQuantInv8x8_SSE2(pSrcDst, pSrcDst, pQuantInvTable);
  return rvxStatusOk;
}
