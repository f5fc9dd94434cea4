// The 4x4 photo core transform of JPEG XR (ITU-T T.832, 5.5): forward and
// inverse lifting over every 4x4 block of an area, in 32-bit, 16-bit and
// single-precision arithmetic.
//
// The kernels transform several blocks at once, one block per vector lane:
// the rows of the blocks of a group are loaded and transposed so that vector
// s[4y + x] holds sample (y, x) of every block of the group.  A group that
// is not full repeats its last block in the spare lanes; every lane is
// loaded before any is stored, so a repeated block is written twice with the
// same values.
#ifndef RVXJ_JPEGXR_PCT_H
#define RVXJ_JPEGXR_PCT_H

#include <emmintrin.h>
#include <stddef.h>
#include <stdint.h>

#include "core/own.h"

namespace rvxj_pct {

// ---- arithmetic of each data kind ----
// Each kind names the rounding expressions of the lifting steps:
//   halfDiff<R>(a, b) = (a - b + R) >> 1
//   halfUp(x)         = (x + 1) >> 1
//   half(x)           = x >> 1
//   mul3Add4Shr3(x)   = (3x + 4) >> 3
//   mul3Add3Shr3(x)   = (3x + 3) >> 3
//   mul3Add3Shr2(x)   = (3x + 3) >> 2

// 32-bit integers, four blocks per vector; every sum wraps modulo 2^32,
// also inside the rounding expressions.
struct Arith32s {
  using V = __m128i;
  using Sample = int32_t;
  static constexpr int kLanes = 4;
  static V add(V a, V b) { return _mm_add_epi32(a, b); }
  static V sub(V a, V b) { return _mm_sub_epi32(a, b); }
  static V neg(V a) { return _mm_sub_epi32(_mm_setzero_si128(), a); }
  template <int R>
  static V halfDiff(V a, V b) {
    V d = _mm_sub_epi32(a, b);
    if (R) d = _mm_add_epi32(d, _mm_set1_epi32(R));
    return _mm_srai_epi32(d, 1);
  }
  static V halfUp(V x) { return _mm_srai_epi32(_mm_add_epi32(x, _mm_set1_epi32(1)), 1); }
  static V half(V x) { return _mm_srai_epi32(x, 1); }
  static V times3(V x) { return _mm_add_epi32(x, _mm_slli_epi32(x, 1)); }
  static V mul3Add4Shr3(V x) {
    return _mm_srai_epi32(_mm_add_epi32(times3(x), _mm_set1_epi32(4)), 3);
  }
  static V mul3Add3Shr3(V x) {
    return _mm_srai_epi32(_mm_add_epi32(times3(x), _mm_set1_epi32(3)), 3);
  }
  static V mul3Add3Shr2(V x) {
    return _mm_srai_epi32(_mm_add_epi32(times3(x), _mm_set1_epi32(3)), 2);
  }
};

// 16-bit integers, eight blocks per vector.  Step results wrap modulo 2^16,
// but the expression inside a rounding shift is exact (it may need 18 bits):
// each is rewritten as shifts of 16-bit values whose sum is the exact
// quotient, which itself fits 16 bits.
struct Arith16s {
  using V = __m128i;
  using Sample = int16_t;
  static constexpr int kLanes = 8;
  static V add(V a, V b) { return _mm_add_epi16(a, b); }
  static V sub(V a, V b) { return _mm_sub_epi16(a, b); }
  static V neg(V a) { return _mm_sub_epi16(_mm_setzero_si128(), a); }
  static V one() { return _mm_set1_epi16(1); }
  // floor((a - b + R) / 2) = (a >> 1) - (b >> 1) + floor((a0 - b0 + R) / 2)
  // with a0, b0 the low bits: -1 for a0 = 0, b0 = 1 when R = 0; +1 for
  // a0 = 1, b0 = 0 when R = 1.
  template <int R>
  static V halfDiff(V a, V b) {
    const V q = _mm_sub_epi16(_mm_srai_epi16(a, 1), _mm_srai_epi16(b, 1));
    if (R) return _mm_add_epi16(q, _mm_and_si128(_mm_andnot_si128(b, a), one()));
    return _mm_sub_epi16(q, _mm_and_si128(_mm_andnot_si128(a, b), one()));
  }
  // floor((x + 1) / 2) = x - floor(x / 2)
  static V halfUp(V x) { return _mm_sub_epi16(x, _mm_srai_epi16(x, 1)); }
  static V half(V x) { return _mm_srai_epi16(x, 1); }
  // floor((x + w) / 2) without the 17-bit sum.
  static V avgFloor(V x, V w) {
    return _mm_add_epi16(_mm_add_epi16(_mm_srai_epi16(x, 1), _mm_srai_epi16(w, 1)),
                         _mm_and_si128(_mm_and_si128(x, w), one()));
  }
  // floor((3x + 4) / 2) = x + w with w = (x >> 1) + 2; then two halvings.
  static V mul3Add4Shr3(V x) {
    const V w = _mm_add_epi16(_mm_srai_epi16(x, 1), _mm_set1_epi16(2));
    return _mm_srai_epi16(avgFloor(x, w), 1);
  }
  // floor((3x + 3) / 2) = x + w with w = floor((x + 1) / 2) + 1.
  static V mul3Add3Shr2(V x) {
    const V w = _mm_add_epi16(halfUp(x), one());
    return avgFloor(x, w);
  }
  static V mul3Add3Shr3(V x) { return _mm_srai_epi16(mul3Add3Shr2(x), 1); }
};

// Single-precision floats, four blocks per vector: each operation rounds
// once; the shifts become products by exact constants.
struct Arith32f {
  using V = __m128;
  using Sample = float;
  static constexpr int kLanes = 4;
  static V add(V a, V b) { return _mm_add_ps(a, b); }
  static V sub(V a, V b) { return _mm_sub_ps(a, b); }
  static V neg(V a) { return _mm_sub_ps(_mm_setzero_ps(), a); }  // 0 - (+0) is +0
  template <int R>
  static V halfDiff(V a, V b) {
    return _mm_mul_ps(_mm_sub_ps(a, b), _mm_set1_ps(0.5f));
  }
  static V halfUp(V x) { return _mm_mul_ps(x, _mm_set1_ps(0.5f)); }
  static V half(V x) { return _mm_mul_ps(x, _mm_set1_ps(0.5f)); }
  static V mul3Add4Shr3(V x) { return _mm_mul_ps(x, _mm_set1_ps(0.375f)); }
  static V mul3Add3Shr3(V x) { return _mm_mul_ps(x, _mm_set1_ps(0.375f)); }
  static V mul3Add3Shr2(V x) { return _mm_mul_ps(x, _mm_set1_ps(0.75f)); }
};

// ---- the three lifting operators ----

// 2x2 Hadamard lift (T_h), its own inverse in integer arithmetic.  The
// float forms evaluate d + T - c as (d - c) + T, or as (d + T) - c where
// kSumFirst is set.
template <class A, int R, bool kSumFirst = false>
inline void hadamard(typename A::V& a, typename A::V& b, typename A::V& c, typename A::V& d) {
  a = A::add(a, d);
  b = A::sub(b, c);
  const typename A::V t = A::sub(A::template halfDiff<R>(a, b), d);
  b = A::add(b, t);
  const typename A::V e = kSumFirst ? A::sub(A::add(d, t), c) : A::add(A::sub(d, c), t);
  d = e;
  a = A::sub(a, e);
  c = t;
}

// Rotation lift (T_odd), forward.
template <class A>
inline void rotateFwd(typename A::V& a, typename A::V& b, typename A::V& c, typename A::V& d) {
  b = A::sub(b, c);
  a = A::add(a, d);
  c = A::add(c, A::halfUp(b));
  d = A::sub(A::halfUp(a), d);
  b = A::sub(b, A::mul3Add4Shr3(a));
  a = A::add(a, A::mul3Add4Shr3(b));
  d = A::sub(d, A::mul3Add4Shr3(c));
  c = A::add(c, A::mul3Add4Shr3(d));
  d = A::add(d, A::half(b));
  c = A::sub(c, A::halfUp(a));
  b = A::sub(b, d);
  a = A::add(a, c);
}

// Rotation lift, inverse.
template <class A>
inline void rotateInv(typename A::V& a, typename A::V& b, typename A::V& c, typename A::V& d) {
  b = A::add(b, d);
  a = A::sub(a, c);
  d = A::sub(d, A::half(b));
  c = A::add(c, A::halfUp(a));
  a = A::sub(a, A::mul3Add4Shr3(b));
  b = A::add(b, A::mul3Add4Shr3(a));
  c = A::sub(c, A::mul3Add4Shr3(d));
  d = A::add(d, A::mul3Add4Shr3(c));
  c = A::sub(c, A::halfUp(b));
  d = A::sub(A::halfUp(a), d);
  b = A::add(b, c);
  a = A::sub(a, d);
}

// Double-rotation lift (T_odd_odd), forward.
// Both directions share the butterflies around the central rotation: in
// "open", t1 and t2 are taken out of a and b; "close" puts them back.
template <class A>
inline void rotate2Open(typename A::V& a, typename A::V& b, typename A::V& c, typename A::V& d,
                        typename A::V& t1, typename A::V& t2) {
  d = A::add(d, a);
  c = A::sub(c, b);
  t1 = A::half(d);
  a = A::sub(a, t1);
  t2 = A::half(c);
  b = A::add(b, t2);
}

template <class A>
inline void rotate2Close(typename A::V& a, typename A::V& b, typename A::V& c, typename A::V& d,
                         typename A::V t1, typename A::V t2) {
  b = A::sub(b, t2);
  a = A::add(a, t1);
  c = A::add(c, b);
  d = A::sub(d, a);
}

template <class A>
inline void rotate2Fwd(typename A::V& a, typename A::V& b, typename A::V& c, typename A::V& d) {
  b = A::neg(b);
  c = A::neg(c);
  typename A::V t1, t2;
  rotate2Open<A>(a, b, c, d, t1, t2);
  a = A::add(a, A::mul3Add4Shr3(b));
  b = A::sub(b, A::mul3Add3Shr2(a));
  a = A::add(a, A::mul3Add3Shr3(b));
  rotate2Close<A>(a, b, c, d, t1, t2);
}

// Double-rotation lift, inverse.
template <class A>
inline void rotate2Inv(typename A::V& a, typename A::V& b, typename A::V& c, typename A::V& d) {
  typename A::V t1, t2;
  rotate2Open<A>(a, b, c, d, t1, t2);
  a = A::sub(a, A::mul3Add3Shr3(b));
  b = A::add(b, A::mul3Add3Shr2(a));
  a = A::sub(a, A::mul3Add4Shr3(b));
  rotate2Close<A>(a, b, c, d, t1, t2);
  b = A::neg(b);
  c = A::neg(c);
}

// ---- one block (per lane); s[4y + x] is sample (y, x) ----

// kPlaneOrder: the whole-plane float functions evaluate the first stage-1
// lift (forward) or the stage-2 Hadamard lift (inverse) as (d + T) - c.
template <class A, bool kPlaneOrder>
inline void blockFwd(typename A::V* s) {
  hadamard<A, 0, kPlaneOrder>(s[0], s[3], s[12], s[15]);
  hadamard<A, 0>(s[1], s[2], s[13], s[14]);
  hadamard<A, 0>(s[4], s[7], s[8], s[11]);
  hadamard<A, 0>(s[5], s[6], s[9], s[10]);

  hadamard<A, 1>(s[0], s[1], s[4], s[5]);
  rotateFwd<A>(s[2], s[3], s[6], s[7]);
  rotateFwd<A>(s[8], s[12], s[9], s[13]);
  rotate2Fwd<A>(s[10], s[11], s[14], s[15]);
}

template <class A, bool kPlaneOrder>
inline void blockInv(typename A::V* s) {
  rotateInv<A>(s[2], s[3], s[6], s[7]);
  rotateInv<A>(s[8], s[12], s[9], s[13]);
  rotate2Inv<A>(s[10], s[11], s[14], s[15]);
  hadamard<A, 1, kPlaneOrder>(s[0], s[1], s[4], s[5]);

  hadamard<A, 0>(s[0], s[3], s[12], s[15]);
  hadamard<A, 0>(s[1], s[2], s[13], s[14]);
  hadamard<A, 0>(s[4], s[7], s[8], s[11]);
  hadamard<A, 0>(s[5], s[6], s[9], s[10]);
}

// ---- gathering the blocks of a group into lanes and back ----

// 4 lanes of 32-bit samples: row y of block j is one 16-byte load; a 4x4
// transpose turns four such rows into the four columns x.
inline void transpose4x4(__m128i& r0, __m128i& r1, __m128i& r2, __m128i& r3) {
  const __m128i t0 = _mm_unpacklo_epi32(r0, r1), t1 = _mm_unpackhi_epi32(r0, r1);
  const __m128i t2 = _mm_unpacklo_epi32(r2, r3), t3 = _mm_unpackhi_epi32(r2, r3);
  r0 = _mm_unpacklo_epi64(t0, t2);
  r1 = _mm_unpackhi_epi64(t0, t2);
  r2 = _mm_unpacklo_epi64(t1, t3);
  r3 = _mm_unpackhi_epi64(t1, t3);
}

inline __m128i asInt(__m128i v) { return v; }
inline __m128i asInt(__m128 v) { return _mm_castps_si128(v); }
template <class V>
inline V fromInt(__m128i v);
template <>
inline __m128i fromInt<__m128i>(__m128i v) {
  return v;
}
template <>
inline __m128 fromInt<__m128>(__m128i v) {
  return _mm_castsi128_ps(v);
}

template <class A>
inline void load4(typename A::V* s, uint8_t* const* blk, size_t step) {
  for (int y = 0; y < 4; ++y) {
    __m128i r[4];
    for (int j = 0; j < 4; ++j)
      r[j] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(blk[j] + y * step));
    transpose4x4(r[0], r[1], r[2], r[3]);
    for (int x = 0; x < 4; ++x) s[4 * y + x] = fromInt<typename A::V>(r[x]);
  }
}

template <class A>
inline void store4(const typename A::V* s, uint8_t* const* blk, size_t step) {
  for (int y = 0; y < 4; ++y) {
    __m128i r[4];
    for (int x = 0; x < 4; ++x) r[x] = asInt(s[4 * y + x]);
    transpose4x4(r[0], r[1], r[2], r[3]);
    for (int j = 0; j < 4; ++j)
      _mm_storeu_si128(reinterpret_cast<__m128i*>(blk[j] + y * step), r[j]);
  }
}

// 8 lanes of 16-bit samples: row y of block j is one 8-byte load.
inline void load8(__m128i* s, uint8_t* const* blk, size_t step) {
  for (int y = 0; y < 4; ++y) {
    __m128i r[8];
    for (int j = 0; j < 8; ++j)
      r[j] = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(blk[j] + y * step));
    // Pairs of blocks interleaved: (x, j) for j = 2k, 2k + 1.
    const __m128i p0 = _mm_unpacklo_epi16(r[0], r[1]), p1 = _mm_unpacklo_epi16(r[2], r[3]);
    const __m128i p2 = _mm_unpacklo_epi16(r[4], r[5]), p3 = _mm_unpacklo_epi16(r[6], r[7]);
    // Quads: columns 0, 1 and columns 2, 3 of blocks 0..3 and 4..7.
    const __m128i q0 = _mm_unpacklo_epi32(p0, p1), q1 = _mm_unpackhi_epi32(p0, p1);
    const __m128i q2 = _mm_unpacklo_epi32(p2, p3), q3 = _mm_unpackhi_epi32(p2, p3);
    s[4 * y + 0] = _mm_unpacklo_epi64(q0, q2);
    s[4 * y + 1] = _mm_unpackhi_epi64(q0, q2);
    s[4 * y + 2] = _mm_unpacklo_epi64(q1, q3);
    s[4 * y + 3] = _mm_unpackhi_epi64(q1, q3);
  }
}

inline void store8(const __m128i* s, uint8_t* const* blk, size_t step) {
  for (int y = 0; y < 4; ++y) {
    // Columns x of blocks 0..7 back to rows: (x, j) pairs, then quads.
    const __m128i a0 = _mm_unpacklo_epi16(s[4 * y + 0], s[4 * y + 1]);  // blocks 0..3, x 0,1
    const __m128i a1 = _mm_unpackhi_epi16(s[4 * y + 0], s[4 * y + 1]);  // blocks 4..7, x 0,1
    const __m128i b0 = _mm_unpacklo_epi16(s[4 * y + 2], s[4 * y + 3]);  // blocks 0..3, x 2,3
    const __m128i b1 = _mm_unpackhi_epi16(s[4 * y + 2], s[4 * y + 3]);
    const __m128i r01 = _mm_unpacklo_epi32(a0, b0);  // blocks 0, 1
    const __m128i r23 = _mm_unpackhi_epi32(a0, b0);  // blocks 2, 3
    const __m128i r45 = _mm_unpacklo_epi32(a1, b1);
    const __m128i r67 = _mm_unpackhi_epi32(a1, b1);
    const __m128i rows[4] = {r01, r23, r45, r67};
    for (int k = 0; k < 4; ++k) {
      _mm_storel_epi64(reinterpret_cast<__m128i*>(blk[2 * k] + y * step), rows[k]);
      _mm_storel_epi64(reinterpret_cast<__m128i*>(blk[2 * k + 1] + y * step),
                       _mm_unpackhi_epi64(rows[k], rows[k]));
    }
  }
}

template <class A>
inline void loadGroup(typename A::V* s, uint8_t* const* blk, size_t step) {
  if constexpr (A::kLanes == 8) {
    load8(s, blk, step);
  } else {
    load4<A>(s, blk, step);
  }
}

template <class A>
inline void storeGroup(const typename A::V* s, uint8_t* const* blk, size_t step) {
  if constexpr (A::kLanes == 8) {
    store8(s, blk, step);
  } else {
    store4<A>(s, blk, step);
  }
}

// ---- areas ----

// Transforms the blockRows x blockCols blocks of the area at base, block
// rows top to bottom and blocks left to right, kLanes blocks per group.
template <class A, bool kForward, bool kPlaneOrder>
void transformArea(uint8_t* base, uint32_t step, int blockRows, int blockCols) {
  constexpr int kLanes = A::kLanes;
  const size_t rowStep = step;  // row offsets in pointer width
  uint8_t* blk[kLanes];
  int filled = 0;
  typename A::V s[16];
  auto run = [&]() {
    for (int j = filled; j < kLanes; ++j) blk[j] = blk[filled - 1];
    loadGroup<A>(s, blk, rowStep);
    if constexpr (kForward) {
      blockFwd<A, kPlaneOrder>(s);
    } else {
      blockInv<A, kPlaneOrder>(s);
    }
    storeGroup<A>(s, blk, rowStep);
    filled = 0;
  };
  for (int i = 0; i < blockRows; ++i) {
    uint8_t* row = base + static_cast<size_t>(4 * i) * rowStep;
    for (int j = 0; j < blockCols; ++j) {
      blk[filled++] = row + static_cast<size_t>(j) * 4 * sizeof(typename A::Sample);
      if (filled == kLanes) run();
    }
  }
  if (filled > 0) run();
}

// The fixed areas: width x height samples, step at least the row's bytes.
template <class A, bool kForward, int kWidth, int kHeight>
RvxStatus pctArea(typename A::Sample* pSrcDst, uint32_t srcDstStep) {
  if (!pSrcDst) return rvxStatusNullPointer;
  if (srcDstStep < kWidth * sizeof(typename A::Sample)) return rvxStatusBadStep;
  transformArea<A, kForward, false>(reinterpret_cast<uint8_t*>(pSrcDst), srcDstStep, kHeight / 4,
                                    kWidth / 4);
  return rvxStatusOk;
}

// A whole plane of width x height samples, both multiples of 4.
template <class A, bool kForward>
RvxStatus pctPlane(typename A::Sample* pSrcDst, uint32_t srcDstStep, RvxiRoiSize roiSize) {
  if (!pSrcDst) return rvxStatusNullPointer;
  if (roiSize.width < 1 || roiSize.height < 1) return rvxStatusBadSize;
  if (static_cast<uint64_t>(srcDstStep) <
      static_cast<uint64_t>(roiSize.width) * sizeof(typename A::Sample))
    return rvxStatusBadStep;
  if ((roiSize.width & 3) || (roiSize.height & 3)) return rvxStatusBadSize;
  constexpr bool kPlaneOrder = std::is_same<typename A::Sample, float>::value;
  transformArea<A, kForward, kPlaneOrder>(reinterpret_cast<uint8_t*>(pSrcDst), srcDstStep,
                                          roiSize.height / 4, roiSize.width / 4);
  return rvxStatusOk;
}

}  // namespace rvxj_pct

#endif
