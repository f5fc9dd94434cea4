// Integer 8x8 forward DCT with quantisation (ISO/IEC 10918-1 A.3.3).
//
// Two 8-point passes, rows first, then columns, on fixed-point constants
// (Q15: 17734, 25080, 60547, 46341; Q12: 799, 3218, 4816, 3406, 5681, 1130).
// The row pass scales its outputs by 8 and holds them as 16-bit values; the
// column pass divides by 64 again, so the result is F(u,v) of A.3.3:
//  - outputs 0 and 4: the row pass multiplies by 8, the column pass shifts by 6;
//  - outputs 2 and 6: Q15 products shifted by 12 (row) and by 15 + 6 (column);
//  - odd outputs: p, q, u, w carry a factor 8 (46341 / 4096 = 8 sqrt 2), and
//    their Q12 products are shifted by 12 (row) and by 12 + 3 + 6 (column).
#include <emmintrin.h>

#include "dct/dct_sse2.h"
#include "dct/dctint.h"

namespace {

using u32 = ownrj_u32;

// One 8-point pass from x[0], x[xs], ... into y[0], y[ys], ...
template <bool kColumn>
inline void fdctPass(const int16_t* x, int xs, int16_t* y, int ys) {
  const u32 x0 = ownrj_W(x[0]), x1 = ownrj_W(x[xs]), x2 = ownrj_W(x[2 * xs]), x3 = ownrj_W(x[3 * xs]);
  const u32 x4 = ownrj_W(x[4 * xs]), x5 = ownrj_W(x[5 * xs]), x6 = ownrj_W(x[6 * xs]), x7 = ownrj_W(x[7 * xs]);
  const u32 a07 = x0 + x7, a16 = x1 + x6, a25 = x2 + x5, a34 = x3 + x4;
  const u32 b07 = x0 - x7, b16 = x1 - x6, b25 = x2 - x5, b34 = x3 - x4;
  // Even part.
  const u32 t0 = a07 + a34, t1 = a16 + a25, e0 = a07 - a34, e1 = a16 - a25;
  const u32 z1 = (e0 + e1) * 17734u;
  // Odd part.
  const u32 p = ownrj_W(ownrj_Sra(b07 * 46341u + 2048u, 12));
  const u32 q = ownrj_W(ownrj_Sra(b34 * 46341u + 2048u, 12));
  const u32 u = 8u * (b16 + b25), w = 8u * (b16 - b25);
  const u32 o1 = p + u, o2 = p - u, o3 = q + w, o4 = q - w;
  const u32 z2 = (o1 + o3) * 799u, z3 = (o2 + o4) * 3406u;
  const u32 n2 = e0 * 25080u + z1, n6 = z1 - e1 * 60547u;
  const u32 n1 = z2 + o1 * 3218u, n7 = z2 - o3 * 4816u;
  const u32 n3 = z3 - o4 * 5681u, n5 = z3 - o2 * 1130u;
  if (!kColumn) {
    y[0] = ownrj_T16(static_cast<int32_t>(8u * (t0 + t1)));
    y[4 * ys] = ownrj_T16(static_cast<int32_t>(8u * (t0 - t1)));
    y[2 * ys] = ownrj_T16(ownrj_Sra(n2 + 2048u, 12));
    y[6 * ys] = ownrj_T16(ownrj_Sra(n6 + 2048u, 12));
    y[1 * ys] = ownrj_T16(ownrj_Sra(n1 + 2048u, 12));
    y[7 * ys] = ownrj_T16(ownrj_Sra(n7 + 2048u, 12));
    y[3 * ys] = ownrj_T16(ownrj_Sra(n3 + 2048u, 12));
    y[5 * ys] = ownrj_T16(ownrj_Sra(n5 + 2048u, 12));
  } else {
    const u32 r = 1u << 20;
    y[0] = ownrj_T16(ownrj_Sra(t0 + t1 + 32u, 6));
    y[4 * ys] = ownrj_T16(ownrj_Sra(t0 - t1 + 32u, 6));
    y[2 * ys] = ownrj_T16(ownrj_Sra(n2 + r, 21));
    y[6 * ys] = ownrj_T16(ownrj_Sra(n6 + r, 21));
    y[1 * ys] = ownrj_T16(ownrj_Sra(n1 + r, 21));
    y[7 * ys] = ownrj_T16(ownrj_Sra(n7 + r, 21));
    y[3 * ys] = ownrj_T16(ownrj_Sra(n3 + r, 21));
    y[5 * ys] = ownrj_T16(ownrj_Sra(n5 + r, 21));
  }
}

// Row pass into `rows`, then column pass into `out` (which may be `rows`).
inline void fdct8x8(const int16_t* in, int16_t* rows, int16_t* out) {
  for (int r = 0; r < 8; ++r) fdctPass<false>(in + 8 * r, 1, rows + 8 * r, 1);
  for (int c = 0; c < 8; ++c) fdctPass<true>(rows + c, 8, out + c, 8);
}

// ---- SSE2 path: every lane holds one row (row pass) or one column (column
// pass).  Exact for input in -128..127: row results lie in -8192..8128, and
// every 16-bit intermediate below stays inside 16 bits for such results. ----

inline __m128i round32(__m128i v, __m128i bias, int shift) {
  return _mm_srai_epi32(_mm_add_epi32(v, bias), shift);
}
inline __m128i pack(__m128i lo, __m128i hi) { return _mm_packs_epi32(lo, hi); }

// A constant the compiler may not look into: without it, multiplications
// by 11 and by 20560 are expanded into chains of shifts and additions,
// which take more instructions than the one multiplication.
inline __m128i opaque(__m128i k) {
  __asm__("" : "+x"(k));
  return k;
}

// p = (46341 b + 2048) >> 12 split as 11 b + p', with
// p' = (1285 b + 2048) >> 12 = (20560 b + 32768) >> 16: the high half of the
// product plus its rounding bit.
inline __m128i fracSqrt2(__m128i b) {
  const __m128i k = opaque(_mm_set1_epi16(20560));
  return _mm_add_epi16(_mm_mulhi_epi16(b, k), _mm_srli_epi16(_mm_mullo_epi16(b, k), 15));
}

[[gnu::always_inline]] inline void rowPassSSE2(__m128i x[8]) {
  const __m128i a07 = _mm_add_epi16(x[0], x[7]), a16 = _mm_add_epi16(x[1], x[6]);
  const __m128i a25 = _mm_add_epi16(x[2], x[5]), a34 = _mm_add_epi16(x[3], x[4]);
  const __m128i b07 = _mm_sub_epi16(x[0], x[7]), b16 = _mm_sub_epi16(x[1], x[6]);
  const __m128i b25 = _mm_sub_epi16(x[2], x[5]), b34 = _mm_sub_epi16(x[3], x[4]);
  const __m128i t0 = _mm_add_epi16(a07, a34), t1 = _mm_add_epi16(a16, a25);
  const __m128i e0 = _mm_sub_epi16(a07, a34), e1 = _mm_sub_epi16(a16, a25);
  const __m128i r = _mm_set1_epi32(2048);
  // The odd part first: it holds the longest chain of dependent operations,
  // and the instructions are issued close to this order (with it last the
  // 16-bit forms take about 1.5% longer).
  // Odd part: |b| <= 255, so p, q and the o values fit 16 bits.
  const __m128i eleven = opaque(_mm_set1_epi16(11));
  const __m128i p = _mm_add_epi16(_mm_mullo_epi16(b07, eleven), fracSqrt2(b07));
  const __m128i q = _mm_add_epi16(_mm_mullo_epi16(b34, eleven), fracSqrt2(b34));
  const __m128i u = _mm_slli_epi16(_mm_add_epi16(b16, b25), 3);
  const __m128i w = _mm_slli_epi16(_mm_sub_epi16(b16, b25), 3);
  const __m128i o1 = _mm_add_epi16(p, u), o2 = _mm_sub_epi16(p, u);
  const __m128i o3 = _mm_add_epi16(q, w), o4 = _mm_sub_epi16(q, w);
  // n1 = 799 (o1 + o3) + 3218 o1, n7 = 799 (o1 + o3) - 4816 o3,
  // n3 = 3406 (o2 + o4) - 5681 o4, n5 = 3406 (o2 + o4) - 1130 o2.
  const __m128i k1 = ownrj_Pair(4017, 799), k7 = ownrj_Pair(799, -4017);
  const __m128i k3 = ownrj_Pair(3406, -2275), k5 = ownrj_Pair(2276, 3406);
  const __m128i ol = _mm_unpacklo_epi16(o1, o3), oh = _mm_unpackhi_epi16(o1, o3);
  const __m128i vl = _mm_unpacklo_epi16(o2, o4), vh = _mm_unpackhi_epi16(o2, o4);
  x[1] = pack(round32(_mm_madd_epi16(ol, k1), r, 12), round32(_mm_madd_epi16(oh, k1), r, 12));
  x[7] = pack(round32(_mm_madd_epi16(ol, k7), r, 12), round32(_mm_madd_epi16(oh, k7), r, 12));
  x[3] = pack(round32(_mm_madd_epi16(vl, k3), r, 12), round32(_mm_madd_epi16(vh, k3), r, 12));
  x[5] = pack(round32(_mm_madd_epi16(vl, k5), r, 12), round32(_mm_madd_epi16(vh, k5), r, 12));
  x[0] = _mm_slli_epi16(_mm_add_epi16(t0, t1), 3);
  x[4] = _mm_slli_epi16(_mm_sub_epi16(t0, t1), 3);
  // Even part: |e| <= 510, so e0 + e1 and e0 - e1 fit 16 bits and both
  // rotations are one multiply-add of a pair whose factors fit 16 bits:
  //   n2 = 25080 e0 + 17734 (e0 + e1),  n6 = 17734 (e0 - e1) - 25079 e1.
  const __m128i es = _mm_add_epi16(e0, e1), ed = _mm_sub_epi16(e0, e1);
  const __m128i k2 = ownrj_Pair(25080, 17734), k6 = ownrj_Pair(17734, -25079);
  x[2] = pack(round32(_mm_madd_epi16(_mm_unpacklo_epi16(e0, es), k2), r, 12),
              round32(_mm_madd_epi16(_mm_unpackhi_epi16(e0, es), k2), r, 12));
  x[6] = pack(round32(_mm_madd_epi16(_mm_unpacklo_epi16(ed, e1), k6), r, 12),
              round32(_mm_madd_epi16(_mm_unpackhi_epi16(ed, e1), k6), r, 12));
}

// The odd column outputs from the pairs B = (2 b07, 2 b34),
// F = (b07 + p', b34 + q') and G = (b16 + b25, b16 - b25), with
// p = 11 b07 + p' = 5 (2 b07) + (b07 + p'), q likewise:
//   n1 = 20085 B07 +  3995 B34 + 4017 F07 +  799 F34 + 32136 g +  6392 h
//   n7 =  3995 B07 - 20085 B34 +  799 F07 - 4017 F34 +  6392 g - 32136 h
//   n3 = 17030 B07 - 11375 B34 + 3406 F07 - 2275 F34 - 27248 g + 18200 h
//   n5 = 11380 B07 + 17030 B34 + 2276 F07 + 3406 F34 - 18208 g - 27248 h
// Every factor fits a signed 16-bit lane, and so do the pairs for row
// results in -8192..8128 (|2 b| <= 32640, |b + p'| <= 21440).
struct OddCol {
  __m128i b, f, g;
};
inline __m128i oddSum(const OddCol& o, __m128i kb, __m128i kf, __m128i kg) {
  return _mm_add_epi32(_mm_madd_epi16(o.b, kb), _mm_add_epi32(_mm_madd_epi16(o.f, kf), _mm_madd_epi16(o.g, kg)));
}
inline __m128i oddN1(const OddCol& o) {
  return oddSum(o, ownrj_Pair(20085, 3995), ownrj_Pair(4017, 799), ownrj_Pair(32136, 6392));
}
inline __m128i oddN7(const OddCol& o) {
  return oddSum(o, ownrj_Pair(3995, -20085), ownrj_Pair(799, -4017), ownrj_Pair(6392, -32136));
}
inline __m128i oddN3(const OddCol& o) {
  return oddSum(o, ownrj_Pair(17030, -11375), ownrj_Pair(3406, -2275), ownrj_Pair(-27248, 18200));
}
inline __m128i oddN5(const OddCol& o) {
  return oddSum(o, ownrj_Pair(11380, 17030), ownrj_Pair(2276, 3406), ownrj_Pair(-18208, -27248));
}

// kLifted: lane 0 of every input (the first output of each row pass) is
// 8192 above its value, the samples' level shift not yet applied.
template <bool kLifted>
[[gnu::always_inline]] inline void colPassSSE2(__m128i x[8]) {
  // a, b and e fit 16 bits for row results in -8192..8128 (a in lane 0 when
  // lifted: 0..32640; b and e do not see the lift).
  const __m128i a07 = _mm_add_epi16(x[0], x[7]), a16 = _mm_add_epi16(x[1], x[6]);
  const __m128i a25 = _mm_add_epi16(x[2], x[5]), a34 = _mm_add_epi16(x[3], x[4]);
  const __m128i b07 = _mm_sub_epi16(x[0], x[7]), b16 = _mm_sub_epi16(x[1], x[6]);
  const __m128i b25 = _mm_sub_epi16(x[2], x[5]), b34 = _mm_sub_epi16(x[3], x[4]);
  const __m128i t0 = _mm_add_epi16(a07, a34), t1 = _mm_add_epi16(a16, a25);
  const __m128i e0 = _mm_sub_epi16(a07, a34), e1 = _mm_sub_epi16(a16, a25);
  const __m128i r21 = _mm_set1_epi32(1 << 20);
  // (t0 +- t1 + 32) >> 6, the sums needing 17 bits, by the unsigned rounded
  // mean (a + b + 1) >> 1 of 16-bit lanes.  t0 and t1 lie in -32768..32512
  // (held modulo 2^16, 32768 above that in lane 0 when lifted); with
  // U0 = t0 + 32768 + 31, U1 = t1 + 32768 (both 0..65535)
  //   mean(U0, U1) = ((t0 + t1 + 32) >> 1) + 32768,
  // and with U0' = t0 + 32768 + 32, V1 = 32767 - t1 (both 0..65535)
  //   mean(U0', V1) = ((t0 - t1 + 32) >> 1) + 32768;
  // a logical shift by 5 then gives the result plus 1024.
  const int16_t lift = kLifted ? -32768 : 0;
  const auto lanes = [&](int v) {
    return _mm_set_epi16(int16_t(v), int16_t(v), int16_t(v), int16_t(v), int16_t(v), int16_t(v), int16_t(v),
                         int16_t(v + lift));
  };
  const __m128i u0 = _mm_add_epi16(t0, lanes(32768 + 31)), u1 = _mm_add_epi16(t1, lanes(32768));
  const __m128i w0 = _mm_add_epi16(t0, lanes(32768 + 32)), v1 = _mm_sub_epi16(lanes(32767), t1);
  const __m128i k1024 = _mm_set1_epi16(1024);
  x[0] = _mm_sub_epi16(_mm_srli_epi16(_mm_avg_epu16(u0, u1), 5), k1024);
  x[4] = _mm_sub_epi16(_mm_srli_epi16(_mm_avg_epu16(w0, v1), 5), k1024);
  const __m128i el = _mm_unpacklo_epi16(e0, e1), eh = _mm_unpackhi_epi16(e0, e1);
  x[2] = pack(round32(ownrj_Even2(el), r21, 21), round32(ownrj_Even2(eh), r21, 21));
  x[6] = pack(round32(ownrj_Even6(el), r21, 21), round32(ownrj_Even6(eh), r21, 21));
  const __m128i f07 = _mm_add_epi16(b07, fracSqrt2(b07)), f34 = _mm_add_epi16(b34, fracSqrt2(b34));
  const __m128i d07 = _mm_add_epi16(b07, b07), d34 = _mm_add_epi16(b34, b34);
  const __m128i g = _mm_add_epi16(b16, b25), h = _mm_sub_epi16(b16, b25);
  const OddCol lo = {_mm_unpacklo_epi16(d07, d34), _mm_unpacklo_epi16(f07, f34), _mm_unpacklo_epi16(g, h)};
  const OddCol hi = {_mm_unpackhi_epi16(d07, d34), _mm_unpackhi_epi16(f07, f34), _mm_unpackhi_epi16(g, h)};
  x[1] = pack(round32(oddN1(lo), r21, 21), round32(oddN1(hi), r21, 21));
  x[7] = pack(round32(oddN7(lo), r21, 21), round32(oddN7(hi), r21, 21));
  x[3] = pack(round32(oddN3(lo), r21, 21), round32(oddN3(hi), r21, 21));
  x[5] = pack(round32(oddN5(lo), r21, 21), round32(oddN5(hi), r21, 21));
}

// c e / 2^15 rounded half to even, for column results |c| < 8192 (here |c|
// is about 1024 at most: 128 times 64 weights of magnitude 1/8 at most, plus
// rounding), so no saturation can occur.  With F = floor(c e / 2^14), the
// high half of the product of 4c and e, rounding half up is (F + 1) >> 1;
// it differs from rounding half to even only at a tie below an even
// quotient, where c e = 2^14 modulo 2^16 (the low half of c e is 0x4000),
// and there F + 1 - 1 gives the even quotient.  The signed high half treats
// e >= 32768 as e - 65536; kWide (e may reach 32768 or more) adds 4c back
// where the top bit of e is set.  (Checked for every e and every c in
// -8192..8191 against the rounding of the exact product.)
template <bool kWide>
inline __m128i quantBlock(__m128i c, __m128i e) {
  const __m128i c4 = _mm_slli_epi16(c, 2);
  __m128i f = _mm_mulhi_epi16(c4, e);
  if (kWide) f = _mm_add_epi16(f, _mm_and_si128(_mm_srai_epi16(e, 15), c4));
  const __m128i tie = _mm_cmpeq_epi16(_mm_mullo_epi16(c, e), _mm_set1_epi16(0x4000));
  return _mm_srai_epi16(_mm_add_epi16(_mm_add_epi16(f, _mm_set1_epi16(1)), tie), 1);
}

// Transform of eight rows and quantisation into pDst: rows of level-shifted
// values, or (kShift) of samples 0..255 whose level shift is applied in the
// column pass: every row output but the first is a combination whose
// weights add up to 0, and the first is 8 times the sum of the row, so
// shifting the eight samples by -128 shifts it by -8192 alone (the sums of
// samples, at most 8 x 8 x 255 = 16320, fit 16 bits as well).
// v holds the block transposed (v[k]: column k, lane i from row i).
template <bool kShift>
[[gnu::always_inline]] inline void fdctQuantSSE2(__m128i v[8], int16_t* pDst, const uint16_t* pTable) {
  rowPassSSE2(v);
  ownrj_Transpose8x8(v);
  colPassSSE2<kShift>(v);
  __m128i e[8];
  __m128i top = _mm_setzero_si128();
  for (int k = 0; k < 8; ++k) {
    e[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pTable + 8 * k));
    top = _mm_or_si128(top, e[k]);
  }
  // Entries below 32768 (every table of a step of 2 or more).
  // Outputs in the order the column pass completes them (the odd ones last):
  // about 1.3% faster than in natural order.
  static constexpr int kOrder[8] = {0, 4, 2, 6, 1, 7, 3, 5};
  if ((_mm_movemask_epi8(top) & 0xAAAA) == 0) {
    for (int k : kOrder)
      _mm_storeu_si128(reinterpret_cast<__m128i*>(pDst + 8 * k), quantBlock<false>(v[k], e[k]));
  } else {
    for (int k : kOrder)
      _mm_storeu_si128(reinterpret_cast<__m128i*>(pDst + 8 * k), quantBlock<true>(v[k], e[k]));
  }
}

}  // namespace

// ---- kernels ----

RvxStatus ownrj_DCT8x8Fwd_16s_I(int16_t* pSrcDst) {
  if (!pSrcDst) return rvxStatusNullPointer;
  int16_t rows[64];
  fdct8x8(pSrcDst, rows, pSrcDst);
  return rvxStatusOk;
}

RvxStatus ownrj_DCT8x8Fwd_16s(const int16_t* pSrc, int16_t* pDst) {
  if (!pSrc || !pDst) return rvxStatusNullPointer;
  fdct8x8(pSrc, pDst, pDst);  // the destination holds the row results first
  return rvxStatusOk;
}

namespace {

// Level shift, transform and quantisation of an 8x8 area of samples.
[[gnu::always_inline]] inline void fdctQuantLS8u(const uint8_t* pSrc, int srcStep, int16_t* pDst,
                                                 const uint16_t* pQuantFwdTable) {
  // The eight rows of bytes transposed while they are bytes, then widened to
  // 16 bits; the level shift comes after the row pass.
  __m128i r[8];
  for (int i = 0; i < 8; ++i)
    r[i] = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(ownrj_Row(pSrc, srcStep, i)));
  const __m128i a0 = _mm_unpacklo_epi8(r[0], r[1]), a1 = _mm_unpacklo_epi8(r[2], r[3]);
  const __m128i a2 = _mm_unpacklo_epi8(r[4], r[5]), a3 = _mm_unpacklo_epi8(r[6], r[7]);
  // Rows 0..3 (b0, b1) and 4..7 (b2, b3) of columns 0..3 and 4..7.
  const __m128i b0 = _mm_unpacklo_epi16(a0, a1), b1 = _mm_unpackhi_epi16(a0, a1);
  const __m128i b2 = _mm_unpacklo_epi16(a2, a3), b3 = _mm_unpackhi_epi16(a2, a3);
  // Two whole columns each.
  const __m128i c01 = _mm_unpacklo_epi32(b0, b2), c23 = _mm_unpackhi_epi32(b0, b2);
  const __m128i c45 = _mm_unpacklo_epi32(b1, b3), c67 = _mm_unpackhi_epi32(b1, b3);
  const __m128i zero = _mm_setzero_si128();
  __m128i v[8] = {_mm_unpacklo_epi8(c01, zero), _mm_unpackhi_epi8(c01, zero), _mm_unpacklo_epi8(c23, zero),
                  _mm_unpackhi_epi8(c23, zero), _mm_unpacklo_epi8(c45, zero), _mm_unpackhi_epi8(c45, zero),
                  _mm_unpacklo_epi8(c67, zero), _mm_unpackhi_epi8(c67, zero)};
  fdctQuantSSE2<true>(v, pDst, pQuantFwdTable);
}

// 16-bit input: when all 64 values lie in -128..127 (the range the vector
// path is exact for), transforms and quantises into pDst (which may be pSrc)
// and returns true; otherwise returns false and writes nothing.  The rows are
// loaded once: the range test runs on the registers the transform then
// starts from.
[[gnu::always_inline]] inline bool fdctQuant16s(const int16_t* pSrc, int16_t* pDst, const uint16_t* pQuantFwdTable) {
  // v + 128 lies in 0..255 for every value in range: no bit above 7 is set.
  const __m128i bias = _mm_set1_epi16(128);
  __m128i v[8];
  __m128i any = _mm_setzero_si128();
  for (int r = 0; r < 8; ++r) {
    v[r] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pSrc + 8 * r));
    any = _mm_or_si128(any, _mm_add_epi16(v[r], bias));
  }
  // Some lane is 256 or more exactly where adding 0x7f00 with unsigned
  // saturation sets its top bit.
  if (_mm_movemask_epi8(_mm_adds_epu16(any, _mm_set1_epi16(0x7f00))) & 0xaaaa) return false;
  ownrj_Transpose8x8(v);
  fdctQuantSSE2<false>(v, pDst, pQuantFwdTable);
  return true;
}

// 16-bit input outside -128..127: the scalar kernels (kept out of line, so
// the vector path's entry carries none of their register saves).
[[gnu::noinline, gnu::cold]] void fdctQuantScalar(const int16_t* pSrc, int16_t* pDst,
                                                  const uint16_t* pQuantFwdTable) {
  if (pSrc == pDst) {
    ownrj_DCT8x8Fwd_16s_I(pDst);
  } else {
    ownrj_DCT8x8Fwd_16s(pSrc, pDst);
  }
  ownrj_Mul_16u16s_Sfs(pQuantFwdTable, pDst, pDst, 64, 15);
}

}  // namespace

// ---- exported functions ----

RVXJ_EXPORT RvxStatus rvxiDCTQuantFwd8x8LS_JPEG_8u16s_C1R(const uint8_t* pSrc, int srcStep,
                                                          int16_t* pDst,
                                                          const uint16_t* pQuantFwdTable) {
  if (!pSrc || !pDst) return rvxStatusNullPointer;
  if (srcStep < 1) return rvxStatusBadStep;
  if (!pQuantFwdTable) return rvxStatusNullPointer;
  // Level shift, transform and quantisation in one pass over registers; the
  // same bits as the level shift into pDst, the transform in place and the
  // quantiser run one after the other.
  fdctQuantLS8u(pSrc, srcStep, pDst, pQuantFwdTable);
  return rvxStatusOk;
}

RVXJ_EXPORT RvxStatus rvxiDCTQuantFwd8x8_JPEG_16s_C1(const int16_t* pSrc, int16_t* pDst,
                                                     const uint16_t* pQuantFwdTable) {
  if (!pSrc || !pDst || !pQuantFwdTable) return rvxStatusNullPointer;
  if (!fdctQuant16s(pSrc, pDst, pQuantFwdTable)) fdctQuantScalar(pSrc, pDst, pQuantFwdTable);
  return rvxStatusOk;
}

RVXJ_EXPORT RvxStatus rvxiDCTQuantFwd8x8_JPEG_16s_C1I(int16_t* pSrcDst,
                                                      const uint16_t* pQuantFwdTable) {
  if (!pSrcDst || !pQuantFwdTable) return rvxStatusNullPointer;
  if (!fdctQuant16s(pSrcDst, pSrcDst, pQuantFwdTable)) fdctQuantScalar(pSrcDst, pSrcDst, pQuantFwdTable);
  return rvxStatusOk;
}
