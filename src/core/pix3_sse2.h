// Three-byte pixels (R, G, B in either order) as 32-bit lanes for SSE2
// colour arithmetic, without splitting the channels into bytes first.
//
// A 16-byte load at a pixel's first byte holds that pixel in its lowest dword
// as c0 | c1 << 8 | c2 << 16 (the top byte is the next pixel's first byte)
// and the pixel four further on in its highest dword.  Two such loads, at
// pixels k and k + 2, and two shuffles give the pixels k, k + 2, k + 4, k + 6
// in one vector: the even and the odd pixels of a run of 8 are two vectors.
// With c1 = G, the words (G - c0, G - c2) of a pixel are the pair that one
// pmaddwd turns into any of the colour equations once these are written in
// G - R and G - B (their coefficients sum to 65536 or to 0).  Results that sit
// in bits 16..31 of the dwords of the even and the odd pixels pair up into
// words in pixel order by a shift, a mask and an or.
#ifndef RVXJ_CORE_PIX3_SSE2_H
#define RVXJ_CORE_PIX3_SSE2_H

#include <emmintrin.h>
#include <stdint.h>

namespace rvxj_pix3 {

inline __m128i load16(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }

// Pixels k, k + 2, k + 4, k + 6 of the pixels at p.  The loads read the bytes
// of pixels k .. k + 6 and the first byte of pixel k + 7; with kLast, pixel
// k + 6 ends the readable bytes, and the second load ends with it instead
// (one byte earlier, its dwords then moved down by a byte).
template <bool kLast>
inline __m128i gather4(const uint8_t* p, int k) {
  const uint8_t* q = p + 3 * k;
  __m128i hi = kLast ? _mm_srli_epi32(load16(q + 5), 8) : load16(q + 6);
  const __m128i t = _mm_castps_si128(
      _mm_shuffle_ps(_mm_castsi128_ps(load16(q)), _mm_castsi128_ps(hi), _MM_SHUFFLE(3, 0, 3, 0)));  // k, k+4, k+2, k+6
  return _mm_shuffle_epi32(t, _MM_SHUFFLE(3, 1, 2, 0));
}

// The words (G - c0, G - c2) of four pixels held as dwords c0 | c1 << 8 |
// c2 << 16 | any << 24, and G << 16.
inline void diffs(__m128i v, __m128i* d, __m128i* g16) {
  const __m128i e = _mm_and_si128(v, _mm_set1_epi32(0x00FF00FF));                // (c0, c2)
  const __m128i g = _mm_and_si128(_mm_srli_epi32(v, 8), _mm_set1_epi32(0xFF));  // G
  *g16 = _mm_slli_epi32(g, 16);
  *d = _mm_sub_epi16(_mm_or_si128(g, *g16), e);
}

// The pmaddwd operand of the factors f0 for G - c0 and f2 for G - c2.
inline __m128i factors(int f0, int f2) {
  return _mm_set1_epi32(static_cast<int>(static_cast<uint32_t>(f2) << 16 | (static_cast<uint32_t>(f0) & 0xFFFF)));
}

// The factors of G - R and G - B for pixels whose R is byte kR (0 or 2, B
// the other end), and those of the JPEG equations of Y, Cb and Cr in G - R
// and G - B (65536 G and the offsets are the caller's).
template <int kR>
inline __m128i factorsRB(int fr, int fb) {
  return kR == 0 ? factors(fr, fb) : factors(fb, fr);
}
template <int kR>
inline __m128i yFactors() {
  return factorsRB<kR>(-19595, -7471);
}
template <int kR>
inline __m128i cbFactors() {
  return factorsRB<kR>(11059, -32768);
}
template <int kR>
inline __m128i crFactors() {
  return factorsRB<kR>(-32768, 5329);
}

// Bits 16..31 of the dwords of the even pixels (k, k + 2, ...) and of the odd
// pixels (k + 1, k + 3, ...) as eight words in pixel order.
inline __m128i highWords(__m128i even, __m128i odd) {
  return _mm_or_si128(_mm_srli_epi32(even, 16), _mm_and_si128(odd, _mm_set1_epi32(static_cast<int>(0xFFFF0000u))));
}

}  // namespace rvxj_pix3

#endif
