// SSE2 building blocks shared by the vector paths of the integer DCTs and
// the block quantisers.  Every helper gives exactly the scalar arithmetic.
#ifndef RVXJ_DCT_DCT_SSE2_H
#define RVXJ_DCT_DCT_SSE2_H

#include <emmintrin.h>
#include <stdint.h>

// Eight values of c (signed) times e (unsigned 16-bit), divided by 2^15 with
// rounding to nearest, ties to even, and saturated to 16 bits, without
// leaving 16-bit lanes.  With p = c e = 65536 H + L (L unsigned):
//   p / 2^15 = 2H + b + f / 2^15,  b = bit 15 of L,  f = L & 0x7fff,
// and the rounding adds 1 when f > 2^14, or f = 2^14 and the floor 2H + b
// is odd (b = 1): that is (f + b + 2^14 - 1) >> 15.  The result
// 2H + k (k = b + that) is formed as H + (H + k) with saturating additions:
// H + k can only leave the range upwards, where the result saturates anyway.
// kWide: e may reach 32768 or more.
template <bool kWide = true>
inline __m128i ownrj_QuantQ15(__m128i c, __m128i e) {
  // The signed high half treats e >= 32768 as e - 65536; adding c back where
  // the top bit of e is set gives the high half of the unsigned product.
  const __m128i lo = _mm_mullo_epi16(c, e);
  __m128i hi = _mm_mulhi_epi16(c, e);
  if (kWide) hi = _mm_add_epi16(hi, _mm_and_si128(_mm_srai_epi16(e, 15), c));
  // b + that = (L + b + 2^14 - 1) >> 15, formed without leaving 16 bits as
  // the rounded mean (L + (2^14 - 2 + b) + 1) >> 1, shifted by 14 more.
  const __m128i b = _mm_srli_epi16(lo, 15);
  const __m128i k = _mm_srli_epi16(_mm_avg_epu16(lo, _mm_add_epi16(b, _mm_set1_epi16(0x3ffe))), 14);
  return _mm_adds_epi16(hi, _mm_adds_epi16(hi, k));
}

// Eight signed products c * t, saturated to 16 bits.
inline __m128i ownrj_MulSat16(__m128i c, __m128i t) {
  const __m128i lo = _mm_mullo_epi16(c, t);
  const __m128i hi = _mm_mulhi_epi16(c, t);
  return _mm_packs_epi32(_mm_unpacklo_epi16(lo, hi), _mm_unpackhi_epi16(lo, hi));
}

// Transposes an 8x8 block of 16-bit values held as eight rows.
inline void ownrj_Transpose8x8(__m128i v[8]) {
  const __m128i a0 = _mm_unpacklo_epi16(v[0], v[1]), a1 = _mm_unpackhi_epi16(v[0], v[1]);
  const __m128i a2 = _mm_unpacklo_epi16(v[2], v[3]), a3 = _mm_unpackhi_epi16(v[2], v[3]);
  const __m128i a4 = _mm_unpacklo_epi16(v[4], v[5]), a5 = _mm_unpackhi_epi16(v[4], v[5]);
  const __m128i a6 = _mm_unpacklo_epi16(v[6], v[7]), a7 = _mm_unpackhi_epi16(v[6], v[7]);
  const __m128i b0 = _mm_unpacklo_epi32(a0, a2), b1 = _mm_unpackhi_epi32(a0, a2);
  const __m128i b2 = _mm_unpacklo_epi32(a1, a3), b3 = _mm_unpackhi_epi32(a1, a3);
  const __m128i b4 = _mm_unpacklo_epi32(a4, a6), b5 = _mm_unpackhi_epi32(a4, a6);
  const __m128i b6 = _mm_unpacklo_epi32(a5, a7), b7 = _mm_unpackhi_epi32(a5, a7);
  v[0] = _mm_unpacklo_epi64(b0, b4);
  v[1] = _mm_unpackhi_epi64(b0, b4);
  v[2] = _mm_unpacklo_epi64(b1, b5);
  v[3] = _mm_unpackhi_epi64(b1, b5);
  v[4] = _mm_unpacklo_epi64(b2, b6);
  v[5] = _mm_unpackhi_epi64(b2, b6);
  v[6] = _mm_unpacklo_epi64(b3, b7);
  v[7] = _mm_unpackhi_epi64(b3, b7);
}

// Pairs of 16-bit coefficients for _mm_madd_epi16: (lo, hi) in every 32-bit lane.
inline __m128i ownrj_Pair(int16_t lo, int16_t hi) {
  return _mm_set1_epi32(static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint16_t>(lo)) |
                                             (static_cast<uint32_t>(static_cast<uint16_t>(hi)) << 16)));
}

// For an interleaved pair lane (x, y) = x + 65536 y (mod 2^32): x * 65536 and y * 65536.
// With them a madd constant above 32767 is applied as c - 65536 plus the shifted term.
inline __m128i ownrj_LoTimes65536(__m128i pair) { return _mm_slli_epi32(pair, 16); }
inline __m128i ownrj_HiTimes65536(__m128i pair) {
  return _mm_and_si128(pair, _mm_set1_epi32(static_cast<int32_t>(0xffff0000u)));
}

// The two rotations of the even part on a pair (x, y), shared by the forward
// (x, y = e0, e1) and the inverse (x, y = in2, in6) transforms:
//   42814 x + 17734 y = 25080 x + 17734 (x + y)
//   17734 x - 42813 y = 17734 (x + y) - 60547 y
inline __m128i ownrj_Even2(__m128i e) {
  return _mm_add_epi32(_mm_madd_epi16(e, ownrj_Pair(42814 - 65536, 17734)), ownrj_LoTimes65536(e));
}
inline __m128i ownrj_Even6(__m128i e) {
  return _mm_sub_epi32(_mm_madd_epi16(e, ownrj_Pair(17734, 65536 - 42813)), ownrj_HiTimes65536(e));
}

// The closing butterfly of the inverse 1-D transforms on four lanes:
// P0..P7 = E0 + o0, E1 + o1, E2 + o2, E3 + o3, E3 - o3, E2 - o2, E1 - o1, E0 - o0.
struct OwnrjLanes8 {
  __m128i p[8];
};
inline void ownrj_InvButterfly(__m128i E0, __m128i E1, __m128i E2, __m128i E3, __m128i o0, __m128i o1,
                               __m128i o2, __m128i o3, OwnrjLanes8& h) {
  h.p[0] = _mm_add_epi32(E0, o0);
  h.p[1] = _mm_add_epi32(E1, o1);
  h.p[2] = _mm_add_epi32(E2, o2);
  h.p[3] = _mm_add_epi32(E3, o3);
  h.p[4] = _mm_sub_epi32(E3, o3);
  h.p[5] = _mm_sub_epi32(E2, o2);
  h.p[6] = _mm_sub_epi32(E1, o1);
  h.p[7] = _mm_sub_epi32(E0, o0);
}

// clamp(v + 128, 0, 255) of sixteen 16-bit values as bytes (lo gives bytes
// 0-7, hi bytes 8-15): the signed pack clamps v to -128..127 and flipping
// the top bit of each byte adds 128 modulo 256.
inline __m128i ownrj_BytesPlus128(__m128i lo, __m128i hi) {
  return _mm_xor_si128(_mm_packs_epi16(lo, hi), _mm_set1_epi8(static_cast<char>(0x80)));
}

// Four 32-bit lanes v = 65536 h + l (l unsigned) times a 16-bit constant k,
// modulo 2^32, in 16-bit lanes: v k = l k + 65536 h k, of which the low
// half is the low half of l k and the high half the high half of l k plus
// the low half of h k.  The carry's upper halves are 0, so moving it up by
// two bytes (a shuffle, not a shift) shifts every lane by 16.
inline __m128i ownrj_MulLo32(__m128i v, uint16_t k) {
  const __m128i lows = _mm_mullo_epi16(v, _mm_set1_epi16(static_cast<int16_t>(k)));
  const __m128i carry = _mm_mulhi_epu16(v, _mm_set1_epi32(k));  // high half of l k, in the low half
  return _mm_add_epi32(lows, _mm_slli_si128(carry, 2));
}

#endif
