// Plane colour conversions between RGB-family pixels or planes and YCbCr (or
// YCCK) planes: the constant tables, the per-pixel arithmetic, the pixel and
// plane layouts, and the row kernels that every exported conversion is an
// instantiation of.
//
// The colour equations are those of JFIF (ITU-T T.871, clause 7) in fixed
// point with 16 fractional bits.  Two families exist on purpose:
//  - the table-driven set evaluates the equations through rvxRGBToYCbCrTable
//    and rvxYCbCrToRGBTable (chroma rounding addend 32767, inverse offsets
//    rounded before luminance is added);
//  - the inline set multiplies by constants in the code, with per-function
//    rounding addends (forward) and its own constants (inverse).
// Both have an SSE2 path that evaluates the same integer expressions exactly,
// rewritten so that every product fits pmaddwd's signed 16 x 16 -> 32 bits.
#ifndef RVXJ_COLOR_COLORCONV_H
#define RVXJ_COLOR_COLORCONV_H

#include <emmintrin.h>
#include <string.h>

#include <type_traits>



#include "core/own.h"
#include "core/parallel.h"
#include "core/pix3_sse2.h"

// ---------------------------------------------------------------------------
// Constant tables (built at compile time; nothing is computed at load time).

// Eight rows of products with 16 fractional bits for RGB -> YCbCr.
//   0: 19595 i           (R to Y)      1: 38470 i        (G to Y)
//   2: 7471 i + 32768    (B to Y, with Y's rounding half)
//   3: -11059 i          (R to Cb)     4: -21709 i       (G to Cb)
//   5: 32768 i + 8421375 (B to Cb and R to Cr: 128 << 16 plus 32767)
//   6: -27439 i          (G to Cr)     7: -5329 i        (B to Cr)
struct RvxjRGBToYCbCrTable {
  int32_t t[8][256];
};
constexpr RvxjRGBToYCbCrTable ownrj_MakeRGBToYCbCrTable() {
  RvxjRGBToYCbCrTable tab{};
  for (int i = 0; i < 256; ++i) {
    tab.t[0][i] = 19595 * i;
    tab.t[1][i] = 38470 * i;
    tab.t[2][i] = 7471 * i + 32768;
    tab.t[3][i] = -11059 * i;
    tab.t[4][i] = -21709 * i;
    tab.t[5][i] = 32768 * i + 8421375;
    tab.t[6][i] = -27439 * i;
    tab.t[7][i] = -5329 * i;
  }
  return tab;
}
inline constexpr RvxjRGBToYCbCrTable rvxRGBToYCbCrTable = ownrj_MakeRGBToYCbCrTable();
static_assert(sizeof(rvxRGBToYCbCrTable) == 8 * 256 * 4);
static_assert(rvxRGBToYCbCrTable.t[0][255] + rvxRGBToYCbCrTable.t[1][255] +
                  rvxRGBToYCbCrTable.t[2][255] == 255 * 65536 + 32768);
static_assert(rvxRGBToYCbCrTable.t[5][255] == 16777215);  // pure blue's Cb sum: exactly 255

// Four tables for YCbCr -> RGB, x = i - 128 (">> 16" floors):
//   T0 = (91881 x + 32768) >> 16   Cr to R, a whole offset
//   T1 = (116130 x + 32768) >> 16  Cb to B, a whole offset
//   T2 = -46802 x                  Cr to G, 16 fractional bits
//   T3 = -22554 x + 32768          Cb to G, with G's rounding half
struct RvxjYCbCrToRGBTable {
  int32_t t[4][256];
};
constexpr RvxjYCbCrToRGBTable ownrj_MakeYCbCrToRGBTable() {
  RvxjYCbCrToRGBTable tab{};
  for (int i = 0; i < 256; ++i) {
    const int x = i - 128;
    tab.t[0][i] = (91881 * x + 32768) >> 16;
    tab.t[1][i] = (116130 * x + 32768) >> 16;
    tab.t[2][i] = -46802 * x;
    tab.t[3][i] = -22554 * x + 32768;
  }
  return tab;
}
inline constexpr RvxjYCbCrToRGBTable rvxYCbCrToRGBTable = ownrj_MakeYCbCrToRGBTable();
static_assert(sizeof(rvxYCbCrToRGBTable) == 4 * 256 * 4);
static_assert(rvxYCbCrToRGBTable.t[0][0] == -179 && rvxYCbCrToRGBTable.t[0][255] == 178);
static_assert(rvxYCbCrToRGBTable.t[1][0] == -227 && rvxYCbCrToRGBTable.t[1][255] == 225);
static_assert(rvxYCbCrToRGBTable.t[2][0] == 5990656 && rvxYCbCrToRGBTable.t[3][255] == -2831590);

namespace rvxj_cc {

inline uint8_t clamp255(int v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); }

// ---------------------------------------------------------------------------
// Forward arithmetic.

// The table-driven forward conversion of one pixel.
inline void fwdTable(int r, int g, int b, uint8_t* y, uint8_t* cb, uint8_t* cr) {
  const auto& T = rvxRGBToYCbCrTable.t;
  *y = static_cast<uint8_t>((T[0][r] + T[1][g] + T[2][b]) >> 16);
  if (cb) {
    *cb = static_cast<uint8_t>((T[3][r] + T[4][g] + T[5][b]) >> 16);
    *cr = static_cast<uint8_t>((T[5][r] + T[6][g] + T[7][b]) >> 16);
  }
}

// The inline luminance with the member's addend aY.
inline uint8_t fwdY(int r, int g, int b, int aY) {
  return static_cast<uint8_t>((19595 * r + 38470 * g + 7471 * b + aY) >> 16);
}

// The inline chroma of a group of 2^(shift-16) pixels from its component sums:
// the group mean plus the addend, floored, limited to 255 (a pair of pure blue
// or pure red pixels with addend 65536 reaches exactly 256).
inline void fwdChroma(int sr, int sg, int sb, int shift, int aC, uint8_t* cb, uint8_t* cr) {
  const int base = (128 << shift) + aC;
  const int vb = (32768 * sb - 11059 * sr - 21709 * sg + base) >> shift;
  const int vr = (32768 * sr - 27439 * sg - 5329 * sb + base) >> shift;
  *cb = static_cast<uint8_t>(vb > 255 ? 255 : vb);
  *cr = static_cast<uint8_t>(vr > 255 ? 255 : vr);
}

// SSE2 form of the forward equations for 8 pixels held as 16-bit words.
// With the coefficient sums 19595 + 38470 + 7471 = 65536 and
// 11059 + 21709 = 27439 + 5329 = 32768 the equations read
//   Y  = 65536 G + 19595 (R - G) + 7471 (B - G) + aY
//   Cb = 11059 (B - R) + 21709 (B - G) + aC
//   Cr = 27439 (R - G) + 5329 (R - B) + aC
// so each is one pmaddwd of differences in -255..255 (per pixel, or of group
// sums up to four pixels) plus a constant: exactly the scalar integers.
struct Fwd8 {
  __m128i y, cb, cr;  // eight 16-bit results each (before the final pack)
};

inline __m128i ownrj_MaddPairs(__m128i a, __m128i b, __m128i k, __m128i add, int shift,
                               bool hi) {
  const __m128i p = hi ? _mm_unpackhi_epi16(a, b) : _mm_unpacklo_epi16(a, b);
  return _mm_srai_epi32(_mm_add_epi32(_mm_madd_epi16(p, k), add), shift);
}

// Eight luminance values with the addend aY (below 65536): the lane
// G << 16 | aY is one unpack of aY and G.
inline __m128i fwdY8(__m128i r, __m128i g, __m128i b, int aY) {
  const __m128i kY = _mm_set_epi16(7471, 19595, 7471, 19595, 7471, 19595, 7471, 19595);
  const __m128i ay = _mm_set1_epi16(static_cast<int16_t>(aY));
  const __m128i rg = _mm_sub_epi16(r, g), bg = _mm_sub_epi16(b, g);
  const __m128i lo = _mm_srai_epi32(
      _mm_add_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(rg, bg), kY), _mm_unpacklo_epi16(ay, g)), 16);
  const __m128i hi = _mm_srai_epi32(
      _mm_add_epi32(_mm_madd_epi16(_mm_unpackhi_epi16(rg, bg), kY), _mm_unpackhi_epi16(ay, g)), 16);
  return _mm_packs_epi32(lo, hi);
}

// Eight chroma pairs from eight (sums of) R, G, B; `add` is 128 << shift plus
// the rounding addend.
inline void fwdChroma8(__m128i r, __m128i g, __m128i b, int add, int shift, __m128i* cb,
                       __m128i* cr) {
  const __m128i kCb = _mm_set_epi16(21709, 11059, 21709, 11059, 21709, 11059, 21709, 11059);
  const __m128i kCr = _mm_set_epi16(5329, 27439, 5329, 27439, 5329, 27439, 5329, 27439);
  const __m128i a = _mm_set1_epi32(add);
  const __m128i br = _mm_sub_epi16(b, r), bg = _mm_sub_epi16(b, g);
  const __m128i rg = _mm_sub_epi16(r, g), rb = _mm_sub_epi16(r, b);
  *cb = _mm_packs_epi32(ownrj_MaddPairs(br, bg, kCb, a, shift, false),
                        ownrj_MaddPairs(br, bg, kCb, a, shift, true));
  *cr = _mm_packs_epi32(ownrj_MaddPairs(rg, rb, kCr, a, shift, false),
                        ownrj_MaddPairs(rg, rb, kCr, a, shift, true));
}

// ---------------------------------------------------------------------------
// Inverse arithmetic.

// The table-driven inverse conversion of one pixel.
struct TableSet {
  static void rgb(int y, int cb, int cr, uint8_t* r, uint8_t* g, uint8_t* b) {
    const auto& T = rvxYCbCrToRGBTable.t;
    *r = clamp255(y + T[0][cr]);
    *g = clamp255(y + ((T[3][cb] + T[2][cr]) >> 16));
    *b = clamp255(y + T[1][cb]);
  }
  // The same equations around cb = Cb - 128, cr = Cr - 128, split so that
  // every factor fits 16 bits (91881 = 65536 + 26345, -46802 = -65536 + 18734,
  // 116130 = 131072 - 14942):
  //   R = Y + cr  + ((26345 cr + 32768) >> 16)
  //   G = Y - cr  + ((-22554 cb + 18734 cr + 32768) >> 16)
  //   B = Y + 2cb + ((-14942 cb + 32768) >> 16)
  static constexpr int kRc = 26345, kRa = 32768, kGb = -22554, kGr = 18734, kGa = 32768,
                       kBb = -14942, kBa = 32768;
};

// The inline inverse conversion: 65536 Y is added before the shift,
// R = (65536 Y + 91880 Cr - 11727880) >> 16,
// G = (65536 Y - 22553 Cb - 46801 Cr + 8910128) >> 16,
// B = (65536 Y + 116128 Cb - 14831618) >> 16, each clamped to 0..255.
struct InlineSet {
  static void rgb(int y, int cb, int cr, uint8_t* r, uint8_t* g, uint8_t* b) {
    const int ys = 65536 * y;
    *r = clamp255((ys + 91880 * cr - 11727880) >> 16);
    *g = clamp255((ys - 22553 * cb - 46801 * cr + 8910128) >> 16);
    *b = clamp255((ys + 116128 * cb - 14831618) >> 16);
  }
  // Around the chroma centre: rounding addends 32760, 32816 and 32766, and
  // 91880 = 65536 + 26344, -46801 = -65536 + 18735, 116128 = 131072 - 14944.
  static constexpr int kRc = 26344, kRa = 32760, kGb = -22553, kGr = 18735, kGa = 32816,
                       kBb = -14944, kBa = 32766;
};

// floor((k x + a) / 65536) for eight 16-bit x, 0 <= a < 65536: the high half
// of the product plus the carry out of its low half plus a.
// x2 is 2x.  With a = 32768 and |x| < 16384 (centred chroma) it is
// (floor(2 k x / 65536) + 1) >> 1, as floor((floor(z) + 1) / 2) =
// floor((z + 1) / 2) for z = k x / 32768: one multiply, an add and a shift.
template <int kK, int kA>
inline __m128i mulRound16(__m128i x, __m128i x2) {
  const __m128i k = _mm_set1_epi16(static_cast<int16_t>(kK));
  if constexpr (kA == 32768)
    return _mm_srai_epi16(_mm_add_epi16(_mm_mulhi_epi16(x2, k), _mm_set1_epi16(1)), 1);
  const __m128i lo = _mm_xor_si128(_mm_mullo_epi16(x, k), _mm_set1_epi16(-32768));
  // lo + a carries when lo >= 65536 - a, compared with the sign bit flipped
  const __m128i carry = _mm_cmpgt_epi16(lo, _mm_set1_epi16(static_cast<int16_t>((65535 - kA) ^ 0x8000)));
  return _mm_sub_epi16(_mm_mulhi_epi16(x, k), carry);
}

// Eight pixels of R, G, B (16-bit, not yet clamped) from Y and the centred
// cb = Cb - 128, cr = Cr - 128, by the set's split equations.
template <class Set>
inline void inv8(__m128i y, __m128i cb, __m128i cr, __m128i* r, __m128i* g, __m128i* b) {
  const __m128i kG = _mm_set_epi16(Set::kGr, Set::kGb, Set::kGr, Set::kGb, Set::kGr, Set::kGb,
                                   Set::kGr, Set::kGb);
  const __m128i aG = _mm_set1_epi32(Set::kGa);
  // G takes two products: one pmaddwd of (cb, cr) pairs in 32 bits.
  const __m128i go = _mm_packs_epi32(ownrj_MaddPairs(cb, cr, kG, aG, 16, false),
                                     ownrj_MaddPairs(cb, cr, kG, aG, 16, true));
  const __m128i cr2 = _mm_add_epi16(cr, cr), cb2 = _mm_add_epi16(cb, cb);
  *r = _mm_add_epi16(_mm_add_epi16(y, cr), mulRound16<Set::kRc, Set::kRa>(cr, cr2));
  *g = _mm_add_epi16(_mm_sub_epi16(y, cr), go);
  *b = _mm_add_epi16(_mm_add_epi16(y, cb2), mulRound16<Set::kBb, Set::kBa>(cb, cb2));
}

// Sixteen pixels of R, G, B bytes from sixteen Y, Cb, Cr bytes; packus
// clamps to 0..255.
template <class Set>
inline void inv16(__m128i yv, __m128i cbv, __m128i crv, __m128i* rv, __m128i* gv, __m128i* bv) {
  const __m128i zero = _mm_setzero_si128(), c128 = _mm_set1_epi16(128);
  __m128i r[2], g[2], b[2];
  for (int h = 0; h < 2; ++h) {
    const __m128i y = h ? _mm_unpackhi_epi8(yv, zero) : _mm_unpacklo_epi8(yv, zero);
    const __m128i cb = _mm_sub_epi16(h ? _mm_unpackhi_epi8(cbv, zero) : _mm_unpacklo_epi8(cbv, zero), c128);
    const __m128i cr = _mm_sub_epi16(h ? _mm_unpackhi_epi8(crv, zero) : _mm_unpacklo_epi8(crv, zero), c128);
    inv8<Set>(y, cb, cr, &r[h], &g[h], &b[h]);
  }
  *rv = _mm_packus_epi16(r[0], r[1]);
  *gv = _mm_packus_epi16(g[0], g[1]);
  *bv = _mm_packus_epi16(b[0], b[1]);
}

// ---------------------------------------------------------------------------
// Byte shuffles for pixel-order data.

inline __m128i load16B(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void store16B(uint8_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

// Splits 16 three-byte pixels (48 bytes) into their three channels.  One
// round interleaves the first 24 bytes with the last 24 (a perfect shuffle:
// byte i moves to 2i mod 47); four rounds move byte 3x + c to
// 16 (3x + c) mod 47 = 16c + x, which is channel c, pixel x.
inline void split3(const uint8_t* p, __m128i* c0, __m128i* c1, __m128i* c2) {
  __m128i a = load16B(p), b = load16B(p + 16), c = load16B(p + 32);
  for (int round = 0; round < 4; ++round) {
    const __m128i na = _mm_unpacklo_epi8(a, _mm_srli_si128(b, 8));
    const __m128i nb = _mm_unpackhi_epi8(a, _mm_slli_si128(c, 8));
    const __m128i nc = _mm_unpackhi_epi8(_mm_slli_si128(b, 8), c);
    a = na;
    b = nb;
    c = nc;
  }
  *c0 = a;
  *c1 = b;
  *c2 = c;
}

// Splits 16 four-byte pixels (64 bytes) into their four channels.
inline void split4(const uint8_t* p, __m128i* c0, __m128i* c1, __m128i* c2, __m128i* c3) {
  const __m128i m = _mm_set1_epi32(0xFF);
  __m128i v[4];
  for (int i = 0; i < 4; ++i) v[i] = load16B(p + 16 * i);
  __m128i* out[4] = {c0, c1, c2, c3};
  for (int ch = 0; ch < 4; ++ch) {
    __m128i w[4];
    for (int i = 0; i < 4; ++i) {
      const __m128i s = ch == 0 ? v[i] : ch == 1 ? _mm_srli_epi32(v[i], 8)
                                     : ch == 2 ? _mm_srli_epi32(v[i], 16)
                                               : _mm_srli_epi32(v[i], 24);
      w[i] = ch == 3 ? s : _mm_and_si128(s, m);
    }
    if (out[ch]) *out[ch] = _mm_packus_epi16(_mm_packs_epi32(w[0], w[1]), _mm_packs_epi32(w[2], w[3]));
  }
}

// Joins four channels of 16 pixels into 64 bytes of four-byte pixels.
inline void join4(uint8_t* p, __m128i c0, __m128i c1, __m128i c2, __m128i c3) {
  const __m128i lo01 = _mm_unpacklo_epi8(c0, c1), hi01 = _mm_unpackhi_epi8(c0, c1);
  const __m128i lo23 = _mm_unpacklo_epi8(c2, c3), hi23 = _mm_unpackhi_epi8(c2, c3);
  store16B(p, _mm_unpacklo_epi16(lo01, lo23));
  store16B(p + 16, _mm_unpackhi_epi16(lo01, lo23));
  store16B(p + 32, _mm_unpacklo_epi16(hi01, hi23));
  store16B(p + 48, _mm_unpackhi_epi16(hi01, hi23));
}

// Four pixels held as dwords c0 | c1 << 8 | c2 << 16 (top byte zero) packed
// into the low 12 bytes.
inline __m128i pack4x3(__m128i v) {
  const __m128i keep0 = _mm_set_epi32(0, -1, 0, -1);                        // pixel 0 of each qword
  const int hi24 = static_cast<int>(0xFF000000u);
  const __m128i keep1 = _mm_set_epi32(0x0000FFFF, hi24, 0x0000FFFF, hi24);  // pixel 1 at bytes 3..5
  const __m128i t = _mm_or_si128(_mm_and_si128(v, keep0), _mm_and_si128(_mm_srli_epi64(v, 8), keep1));
  // bytes 0..5 and 8..13 hold pixels 0,1 and 2,3: move the second six down by two
  const __m128i lo6 = _mm_set_epi32(0, 0, 0x0000FFFF, -1);
  return _mm_or_si128(_mm_and_si128(t, lo6), _mm_andnot_si128(lo6, _mm_srli_si128(t, 2)));
}

// Joins three channels of 16 pixels into 48 bytes of three-byte pixels.
inline void join3(uint8_t* p, __m128i c0, __m128i c1, __m128i c2) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i lo01 = _mm_unpacklo_epi8(c0, c1), hi01 = _mm_unpackhi_epi8(c0, c1);
  const __m128i lo2 = _mm_unpacklo_epi8(c2, zero), hi2 = _mm_unpackhi_epi8(c2, zero);
  const __m128i q0 = pack4x3(_mm_unpacklo_epi16(lo01, lo2));
  const __m128i q1 = pack4x3(_mm_unpackhi_epi16(lo01, lo2));
  const __m128i q2 = pack4x3(_mm_unpacklo_epi16(hi01, hi2));
  const __m128i q3 = pack4x3(_mm_unpackhi_epi16(hi01, hi2));
  store16B(p, _mm_or_si128(q0, _mm_slli_si128(q1, 12)));
  store16B(p + 16, _mm_or_si128(_mm_srli_si128(q1, 4), _mm_slli_si128(q2, 8)));
  store16B(p + 32, _mm_or_si128(_mm_srli_si128(q2, 8), _mm_slli_si128(q3, 4)));
}

// Stores 16 three-byte pixels given as 16-bit words of their even pixels
// (index 0) and odd pixels (index 1) per channel, clamped by packus.  Pixels
// 2m and 2m + 1 make six bytes, three words: (c0, c1) of pixel 2m, (c2 of 2m,
// c0 of 2m + 1) and (c1, c2) of pixel 2m + 1.  Two packs and the byte
// interleave of their halves give the first two words of all eight pairs, a
// third pack the last; word unpacks then put each pair into a 64-bit lane of
// six bytes and two zero bytes.  Each lane is stored with 8 bytes at its
// place, the two spare bytes falling where the next lane's store writes; the
// last two lanes are stored as 12 exact bytes, so nothing outside the 48
// bytes is written.
inline void join3EvenOdd(uint8_t* p, const __m128i* c0, const __m128i* c1, const __m128i* c2) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i a = _mm_packus_epi16(c0[0], c2[0]);  // c0 even | c2 even
  const __m128i b = _mm_packus_epi16(c1[0], c0[1]);  // c1 even | c0 odd
  const __m128i c = _mm_packus_epi16(c1[1], c2[1]);  // c1 odd | c2 odd
  const __m128i w1 = _mm_unpacklo_epi8(a, b);        // c0 | c1 of 2m
  const __m128i w2 = _mm_unpackhi_epi8(a, b);        // c2 of 2m | c0 of 2m + 1
  const __m128i w3 = _mm_unpacklo_epi8(c, _mm_srli_si128(c, 8));  // c1 | c2 of 2m + 1
  const __m128i w12Lo = _mm_unpacklo_epi16(w1, w2), w12Hi = _mm_unpackhi_epi16(w1, w2);
  const __m128i w3Lo = _mm_unpacklo_epi16(w3, zero), w3Hi = _mm_unpackhi_epi16(w3, zero);
  const __m128i x[4] = {_mm_unpacklo_epi32(w12Lo, w3Lo), _mm_unpackhi_epi32(w12Lo, w3Lo),
                        _mm_unpacklo_epi32(w12Hi, w3Hi), _mm_unpackhi_epi32(w12Hi, w3Hi)};
  for (int i = 0; i < 3; ++i) {
    _mm_storel_epi64(reinterpret_cast<__m128i*>(p + 12 * i), x[i]);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(p + 12 * i + 6), _mm_srli_si128(x[i], 8));
  }
  // Pairs 6 and 7: bytes 36-43 are pair 6 and two zero bytes; bytes 40-47
  // are the last word of pair 6 and the six bytes of pair 7.
  _mm_storel_epi64(reinterpret_cast<__m128i*>(p + 36), x[3]);
  const __m128i tail = _mm_or_si128(_mm_srli_epi64(x[3], 32), _mm_slli_epi64(_mm_srli_si128(x[3], 8), 16));
  _mm_storel_epi64(reinterpret_cast<__m128i*>(p + 40), tail);
}

// ---------------------------------------------------------------------------
// Pixel layouts.  kR, kG, kB are the byte positions of the three colour
// channels inside a pixel of kBytes bytes.

template <int kBytes_, int kR_, int kG_, int kB_>
struct PixelOrder {
  static constexpr int kBytes = kBytes_, kR = kR_, kG = kG_, kB = kB_;
};
using RGB3 = PixelOrder<3, 0, 1, 2>;
using BGR3 = PixelOrder<3, 2, 1, 0>;
using RGB4 = PixelOrder<4, 0, 1, 2>;
using BGR4 = PixelOrder<4, 2, 1, 0>;

// Loads the three colour channels of 16 pixels.
template <class O>
inline void loadRGB16(const uint8_t* p, __m128i* r, __m128i* g, __m128i* b) {
  __m128i c[3];
  if constexpr (O::kBytes == 3)
    split3(p, &c[0], &c[1], &c[2]);
  else
    split4(p, &c[0], &c[1], &c[2], nullptr);
  *r = c[O::kR];
  *g = c[O::kG];
  *b = c[O::kB];
}

// Stores 16 pixels; four-byte pixels get `a` as their fourth byte.
template <class O>
inline void storeRGB16(uint8_t* p, __m128i r, __m128i g, __m128i b, __m128i a) {
  __m128i c[3];
  c[O::kR] = r;
  c[O::kG] = g;
  c[O::kB] = b;
  if constexpr (O::kBytes == 3)
    join3(p, c[0], c[1], c[2]);
  else
    join4(p, c[0], c[1], c[2], a);
}

// Packed 16-bit pixel forms: kHighIsR tells whether R sits in the high
// field (BGR forms) or in bits 0-4 (RGB forms); kGreenBits is 5 or 6.
template <bool kHighIsR_, int kGreenBits_>
struct Packed16 {
  static constexpr bool kHighIsR = kHighIsR_;
  static constexpr int kGreenBits = kGreenBits_;
  // Fields widened by a left shift alone (5 bits -> 8f, 6 bits -> 4g).
  static void unpack(const uint8_t* p, int* r, int* g, int* b) {
    uint16_t w;
    memcpy(&w, p, 2);
    const int low = (w & 0x1F) << 3;
    const int mid = kGreenBits == 6 ? ((w >> 5) & 0x3F) << 2 : ((w >> 5) & 0x1F) << 3;
    const int high = kGreenBits == 6 ? ((w >> 11) & 0x1F) << 3 : ((w >> 10) & 0x1F) << 3;
    *g = mid;
    *r = kHighIsR ? high : low;
    *b = kHighIsR ? low : high;
  }
  // Sixteen words at any address to R, G, B bytes, by the same field rule.
  static void unpack16(const uint8_t* p, __m128i* r, __m128i* g, __m128i* b) {
    const __m128i m5 = _mm_set1_epi16(0x1F), m6 = _mm_set1_epi16(0x3F);
    __m128i f[3][2];
    for (int h = 0; h < 2; ++h) {
      const __m128i w = load16B(p + 16 * h);
      f[0][h] = _mm_slli_epi16(_mm_and_si128(w, m5), 3);
      if constexpr (kGreenBits == 6) {
        f[1][h] = _mm_slli_epi16(_mm_and_si128(_mm_srli_epi16(w, 5), m6), 2);
        f[2][h] = _mm_slli_epi16(_mm_srli_epi16(w, 11), 3);
      } else {
        f[1][h] = _mm_slli_epi16(_mm_and_si128(_mm_srli_epi16(w, 5), m5), 3);
        f[2][h] = _mm_slli_epi16(_mm_and_si128(_mm_srli_epi16(w, 10), m5), 3);
      }
    }
    const __m128i low = _mm_packus_epi16(f[0][0], f[0][1]), high = _mm_packus_epi16(f[2][0], f[2][1]);
    *g = _mm_packus_epi16(f[1][0], f[1][1]);
    *r = kHighIsR ? high : low;
    *b = kHighIsR ? low : high;
  }
  // The high bits of each clamped component; bit 15 is 0 in the 555 forms.
  static void pack(uint8_t* p, int r, int g, int b) {
    const int high = kHighIsR ? r : b, low = kHighIsR ? b : r;
    const int w = kGreenBits == 6 ? (low >> 3) | ((g >> 2) << 5) | ((high >> 3) << 11)
                                  : (low >> 3) | ((g >> 3) << 5) | ((high >> 3) << 10);
    const uint16_t v = static_cast<uint16_t>(w);
    memcpy(p, &v, 2);
  }
  // Sixteen pixels from R, G, B bytes into 32 bytes at any address.
  static void pack16(uint8_t* p, __m128i r, __m128i g, __m128i b) {
    const __m128i zero = _mm_setzero_si128(), top5 = _mm_set1_epi16(0xF8);
    const __m128i gmask = _mm_set1_epi16(kGreenBits == 6 ? 0xFC : 0xF8);
    const __m128i hv = kHighIsR ? r : b, lv = kHighIsR ? b : r;
    for (int h = 0; h < 2; ++h) {
      const __m128i lo = h ? _mm_unpackhi_epi8(lv, zero) : _mm_unpacklo_epi8(lv, zero);
      const __m128i gg = h ? _mm_unpackhi_epi8(g, zero) : _mm_unpacklo_epi8(g, zero);
      const __m128i hi = h ? _mm_unpackhi_epi8(hv, zero) : _mm_unpacklo_epi8(hv, zero);
      // (g >> 3) << 5 is (g & 0xF8) << 2; (g >> 2) << 5 is (g & 0xFC) << 3.
      const __m128i mid = kGreenBits == 6 ? _mm_slli_epi16(_mm_and_si128(gg, gmask), 3)
                                          : _mm_slli_epi16(_mm_and_si128(gg, gmask), 2);
      const __m128i top = kGreenBits == 6 ? _mm_slli_epi16(_mm_and_si128(hi, top5), 8)
                                          : _mm_slli_epi16(_mm_and_si128(hi, top5), 7);
      store16B(p + 16 * h, _mm_or_si128(_mm_or_si128(_mm_srli_epi16(lo, 3), mid), top));
    }
  }
};
using BGR555 = Packed16<true, 5>;
using RGB555 = Packed16<false, 5>;
using BGR565 = Packed16<true, 6>;
using RGB565 = Packed16<false, 6>;

// Whether the rows of a destination (rowBytes wide, `step` apart) overlap;
// such rows are written in ascending order so the result never depends on
// the thread count.
inline bool rowsOverlap(int step, int64_t rowBytes) {
  const int64_t s = step;
  return (s < 0 ? -s : s) < rowBytes;
}

template <int N, class P>
inline bool planesPresent(P* const* planes) {
  if (!planes) return false;
  for (int i = 0; i < N; ++i)
    if (!planes[i]) return false;
  return true;
}

// ---------------------------------------------------------------------------
// Table-driven forward conversions at full resolution.
//
// Src describes the source: pixels (PixSrc<Order>), planes (PlaneSrc),
// 16-bit pixels (P16Src<Form>) or CMYK pixels or planes (CmykPixSrc,
// CmykPlaneSrc).  kOut is the number of destination planes: 1 (Y only),
// 3 (Y, Cb, Cr) or 4 (Y, Cb, Cr and K).

template <class O>
struct PixSrc {
  using Arg = const uint8_t*;
  using Order = O;
  static constexpr bool kCmyk = false;
  static bool present(Arg p) { return p != nullptr; }
  // The bytes that rows 0..rows-1 of the region can read or write.
  static int spans(Arg p, int step, int rows, int width, OwnByteSpan* out) {
    out[0] = ownrj_RowsSpan(p, step, rows, O::kBytes * static_cast<int64_t>(width));
    return 1;
  }
  const uint8_t* row;
  PixSrc(Arg p, int step, int r) : row(ownrj_Row(p, step, r)) {}
  void get(int x, int* r, int* g, int* b, int*) const {
    const uint8_t* q = row + O::kBytes * x;
    *r = q[O::kR];
    *g = q[O::kG];
    *b = q[O::kB];
  }
  void load(int x, __m128i* r, __m128i* g, __m128i* b, __m128i*) const {
    loadRGB16<O>(row + O::kBytes * x, r, g, b);
  }
};

struct PlaneSrc {
  using Arg = const uint8_t* const*;
  static constexpr bool kCmyk = false;
  static bool present(Arg p) { return planesPresent<3>(p); }
  // The bytes that rows 0..rows-1 of the region can read or write.
  static int spans(Arg p, int step, int rows, int width, OwnByteSpan* out) {
    for (int i = 0; i < 3; ++i) out[i] = ownrj_RowsSpan(p[i], step, rows, width);
    return 3;
  }
  const uint8_t* pl[3];
  PlaneSrc(Arg p, int step, int r) {
    for (int i = 0; i < 3; ++i) pl[i] = ownrj_Row(p[i], step, r);
  }
  void get(int x, int* r, int* g, int* b, int*) const {
    *r = pl[0][x];
    *g = pl[1][x];
    *b = pl[2][x];
  }
  void load(int x, __m128i* r, __m128i* g, __m128i* b, __m128i*) const {
    *r = load16B(pl[0] + x);
    *g = load16B(pl[1] + x);
    *b = load16B(pl[2] + x);
  }
};

template <class F>
struct P16Src {
  using Arg = const uint16_t*;
  static constexpr bool kCmyk = false;
  static bool present(Arg p) { return p != nullptr; }
  // The bytes that rows 0..rows-1 of the region can read or write.
  static int spans(Arg p, int step, int rows, int width, OwnByteSpan* out) {
    out[0] = ownrj_RowsSpan(p, step, rows, 2 * static_cast<int64_t>(width));
    return 1;
  }
  const uint8_t* row;
  P16Src(Arg p, int step, int r) : row(reinterpret_cast<const uint8_t*>(ownrj_Row(p, step, r))) {}
  void get(int x, int* r, int* g, int* b, int*) const { F::unpack(row + 2 * x, r, g, b); }
  void load(int x, __m128i* r, __m128i* g, __m128i* b, __m128i*) const { F::unpack16(row + 2 * x, r, g, b); }
};

// CMYK: R, G, B are the complements of C, M, Y; K passes through.
struct CmykPixSrc {
  using Arg = const uint8_t*;
  static constexpr bool kCmyk = true;
  static bool present(Arg p) { return p != nullptr; }
  // The bytes that rows 0..rows-1 of the region can read or write.
  static int spans(Arg p, int step, int rows, int width, OwnByteSpan* out) {
    out[0] = ownrj_RowsSpan(p, step, rows, 4 * static_cast<int64_t>(width));
    return 1;
  }
  const uint8_t* row;
  CmykPixSrc(Arg p, int step, int r) : row(ownrj_Row(p, step, r)) {}
  void get(int x, int* r, int* g, int* b, int* k) const {
    const uint8_t* q = row + 4 * x;
    *r = 255 - q[0];
    *g = 255 - q[1];
    *b = 255 - q[2];
    *k = q[3];
  }
  void load(int x, __m128i* r, __m128i* g, __m128i* b, __m128i* k) const {
    const __m128i ones = _mm_set1_epi8(-1);
    split4(row + 4 * x, r, g, b, k);
    *r = _mm_xor_si128(*r, ones);
    *g = _mm_xor_si128(*g, ones);
    *b = _mm_xor_si128(*b, ones);
  }
};

struct CmykPlaneSrc {
  using Arg = const uint8_t* const*;
  static constexpr bool kCmyk = true;
  static bool present(Arg p) { return planesPresent<4>(p); }
  // The bytes that rows 0..rows-1 of the region can read or write.
  static int spans(Arg p, int step, int rows, int width, OwnByteSpan* out) {
    for (int i = 0; i < 4; ++i) out[i] = ownrj_RowsSpan(p[i], step, rows, width);
    return 4;
  }
  const uint8_t* pl[4];
  CmykPlaneSrc(Arg p, int step, int r) {
    for (int i = 0; i < 4; ++i) pl[i] = ownrj_Row(p[i], step, r);
  }
  void get(int x, int* r, int* g, int* b, int* k) const {
    *r = 255 - pl[0][x];
    *g = 255 - pl[1][x];
    *b = 255 - pl[2][x];
    *k = pl[3][x];
  }
  void load(int x, __m128i* r, __m128i* g, __m128i* b, __m128i* k) const {
    const __m128i ones = _mm_set1_epi8(-1);
    *r = _mm_xor_si128(load16B(pl[0] + x), ones);
    *g = _mm_xor_si128(load16B(pl[1] + x), ones);
    *b = _mm_xor_si128(load16B(pl[2] + x), ones);
    *k = load16B(pl[3] + x);
  }
};

// Destination of the forward conversions: kOut planes, or the Y plane alone.
template <int kOut>
struct FwdDst {
  using Arg = std::conditional_t<kOut == 1, uint8_t*, uint8_t* const*>;
  static bool present(Arg p) {
    if constexpr (kOut == 1)
      return p != nullptr;
    else
      return planesPresent<kOut>(p);
  }
  static uint8_t* plane(Arg p, int i) {
    if constexpr (kOut == 1)
      return i == 0 ? p : nullptr;
    else
      return p[i];
  }
  static int spans(Arg p, int step, int rows, int width, OwnByteSpan* out) {
    for (int i = 0; i < kOut; ++i) out[i] = ownrj_RowsSpan(plane(p, i), step, rows, width);
    return kOut;
  }
};

// Three-byte pixels by the table-driven equations, four pixels per dword
// vector (see core/pix3_sse2.h): in G - R and G - B,
//   Y  = 65536 G - 19595 (G - R) - 7471 (G - B) + 32768
//   Cb = 8421375 + 11059 (G - R) - 32768 (G - B)
//   Cr = 8421375 - 32768 (G - R) + 5329 (G - B)
// are the table's sums exactly, one pmaddwd each.  Every sum lies in
// 0 .. 2^24 - 1 with the result in bits 16..23, so the words of the even and
// the odd pixels of 8 are the results, and packus makes the bytes.
template <class O>
struct Fwd3 {
  // The sums of four pixels.
  template <int kOut>
  static void sums(__m128i v, __m128i* y, __m128i* cb, __m128i* cr) {
    __m128i d, g16;
    rvxj_pix3::diffs(v, &d, &g16);
    *y = _mm_add_epi32(_mm_madd_epi16(d, rvxj_pix3::yFactors<O::kR>()), _mm_add_epi32(g16, _mm_set1_epi32(32768)));
    if constexpr (kOut >= 3) {
      const __m128i a = _mm_set1_epi32(8421375);
      *cb = _mm_add_epi32(_mm_madd_epi16(d, rvxj_pix3::cbFactors<O::kR>()), a);
      *cr = _mm_add_epi32(_mm_madd_epi16(d, rvxj_pix3::crFactors<O::kR>()), a);
    }
  }

  // The result words of pixels k .. k + 7.
  template <int kOut, bool kLast>
  static void eight(const uint8_t* p, int k, __m128i* y, __m128i* cb, __m128i* cr) {
    __m128i ye, cbe, cre, yo, cbo, cro;
    sums<kOut>(rvxj_pix3::gather4<false>(p, k), &ye, &cbe, &cre);
    sums<kOut>(rvxj_pix3::gather4<kLast>(p, k + 1), &yo, &cbo, &cro);
    *y = rvxj_pix3::highWords(ye, yo);
    if constexpr (kOut >= 3) {
      *cb = rvxj_pix3::highWords(cbe, cbo);
      *cr = rvxj_pix3::highWords(cre, cro);
    }
  }

  // 16 pixels at p (exactly their 48 bytes are read).
  template <int kOut>
  static void run16(const uint8_t* p, uint8_t* const* d, int x) {
    __m128i y[2], cb[2], cr[2];
    eight<kOut, false>(p, 0, &y[0], &cb[0], &cr[0]);
    eight<kOut, true>(p, 8, &y[1], &cb[1], &cr[1]);
    store16B(d[0] + x, _mm_packus_epi16(y[0], y[1]));
    if constexpr (kOut >= 3) {
      store16B(d[1] + x, _mm_packus_epi16(cb[0], cb[1]));
      store16B(d[2] + x, _mm_packus_epi16(cr[0], cr[1]));
    }
  }
};

template <class Src>
struct IsPix3 : std::false_type {};
template <class O>
struct IsPix3<PixSrc<O>> : std::bool_constant<O::kBytes == 3> {};

// One row of a table-driven forward conversion: 16 pixels at a time by the
// SSE2 form, the rest through the table.
template <class Src, int kOut>
inline void fwdTableRow(const Src& s, uint8_t* const* d, int width) {
  int x = 0;
  const __m128i zero = _mm_setzero_si128();
  if constexpr (IsPix3<Src>::value && kOut <= 3) {
    // The pixels 2 KiB ahead are asked for: with the processor's own
    // prefetching alone, converting rows that come from memory took 10-20%
    // longer.  (A prefetch is a hint: it never faults.)
    for (; x + 16 <= width; x += 16) {
      _mm_prefetch(reinterpret_cast<const char*>(reinterpret_cast<uintptr_t>(s.row) + 3 * x + 2048), _MM_HINT_T0);
      Fwd3<typename Src::Order>::template run16<kOut>(s.row + 3 * x, d, x);
    }
  }
  for (; x + 16 <= width; x += 16) {
    __m128i r, g, b, k;
    s.load(x, &r, &g, &b, &k);
    const __m128i r0 = _mm_unpacklo_epi8(r, zero), r1 = _mm_unpackhi_epi8(r, zero);
    const __m128i g0 = _mm_unpacklo_epi8(g, zero), g1 = _mm_unpackhi_epi8(g, zero);
    const __m128i b0 = _mm_unpacklo_epi8(b, zero), b1 = _mm_unpackhi_epi8(b, zero);
    store16B(d[0] + x, _mm_packus_epi16(fwdY8(r0, g0, b0, 32768), fwdY8(r1, g1, b1, 32768)));
    if constexpr (kOut >= 3) {
      __m128i cb0, cr0, cb1, cr1;
      fwdChroma8(r0, g0, b0, 8421375, 16, &cb0, &cr0);
      fwdChroma8(r1, g1, b1, 8421375, 16, &cb1, &cr1);
      store16B(d[1] + x, _mm_packus_epi16(cb0, cb1));
      store16B(d[2] + x, _mm_packus_epi16(cr0, cr1));
    }
    if constexpr (kOut == 4) store16B(d[3] + x, k);
  }
  for (; x < width; ++x) {
    int r, g, b, k = 0;
    s.get(x, &r, &g, &b, &k);
    if constexpr (kOut >= 3)
      fwdTable(r, g, b, d[0] + x, d[1] + x, d[2] + x);
    else
      fwdTable(r, g, b, d[0] + x, nullptr, nullptr);
    if constexpr (kOut == 4) d[3][x] = static_cast<uint8_t>(k);
  }
}

// The whole region, by the row-parallel rule when kParallel (the 16-bit
// sources always run on the calling thread).
template <class Src, int kOut, bool kParallel>
inline void fwdTableRegion(typename Src::Arg pSrc, int srcStep, typename FwdDst<kOut>::Arg pDst,
                           int dstStep, RvxiRoiSize roi) {
  const int width = roi.width;
  auto body = [&](int r) {
    const Src s(pSrc, srcStep, r);
    uint8_t* d[4] = {};
    for (int i = 0; i < kOut; ++i) d[i] = ownrj_Row(FwdDst<kOut>::plane(pDst, i), dstStep, r);
    fwdTableRow<Src, kOut>(s, d, width);
  };
  if constexpr (kParallel) {
    // Overlapping destination rows, or a destination over a source: row order.
    auto ordered = [&] {
      OwnByteSpan src[4], dst[4];
      const int ns = Src::spans(pSrc, srcStep, roi.height, width, src);
      const int nd = FwdDst<kOut>::spans(pDst, dstStep, roi.height, width, dst);
      return rowsOverlap(dstStep, width) || ownrj_AnySpansOverlap(src, ns, dst, nd);
    };
    ownrj_ParallelRows(width, roi.height, ordered, body);
  } else {
    for (int r = 0; r < roi.height; ++r) body(r);
  }
}

// Checks: pointers (array before elements), then steps, then sizes.
template <class Src, int kOut>
inline RvxStatus fwdTableCheck(typename Src::Arg pSrc, int srcStep, typename FwdDst<kOut>::Arg pDst,
                               int dstStep, RvxiRoiSize roi) {
  if (!Src::present(pSrc) || !FwdDst<kOut>::present(pDst)) return rvxStatusNullPointer;
  if (srcStep < 1 || dstStep < 1) return rvxStatusBadStep;
  if (roi.width < 1 || roi.height < 1) return rvxStatusBadSize;
  return rvxStatusOk;
}

// ---------------------------------------------------------------------------
// Inline forward conversions of three- or four-byte pixels with chroma
// averaged over groups of kGW x kGH pixels (1x1, 2x1 for 422, 2x2 for 411).

template <class O, int kGW, int kGH, int kYAdd, int kCAdd>
struct InlineFwd {
  static constexpr int kShift = 16 + (kGW == 2) + (kGH == 2);

  // Y of a row, and the chroma of one chroma row from source rows s0 (and s1).
  static void rowPair(const uint8_t* s0, const uint8_t* s1, uint8_t* y0, uint8_t* y1, uint8_t* cb,
                      uint8_t* cr, int groups) {
    constexpr int B = O::kBytes;
    int j = 0;
    // 16 pixels per step: the luminance of each, the chroma of their groups.
    const __m128i zero = _mm_setzero_si128(), ones = _mm_set1_epi16(1);
    constexpr int kStep = 16 / kGW;  // groups per 16 pixels
    for (; j + kStep <= groups; j += kStep) {
      const int x = j * kGW;
      __m128i w[2][3][2];  // [row][channel][half] words
      for (int rr = 0; rr < kGH; ++rr) {
        __m128i r, g, b;
        loadRGB16<O>((rr ? s1 : s0) + B * x, &r, &g, &b);
        const __m128i c[3] = {r, g, b};
        for (int ch = 0; ch < 3; ++ch) {
          w[rr][ch][0] = _mm_unpacklo_epi8(c[ch], zero);
          w[rr][ch][1] = _mm_unpackhi_epi8(c[ch], zero);
        }
        uint8_t* yd = rr ? y1 : y0;
        store16B(yd + x, _mm_packus_epi16(fwdY8(w[rr][0][0], w[rr][1][0], w[rr][2][0], kYAdd),
                                          fwdY8(w[rr][0][1], w[rr][1][1], w[rr][2][1], kYAdd)));
      }
      // Group sums: vertical add, then horizontal pairs (pmaddwd by 1 adds
      // neighbours into dwords; packs brings the sums back to words).
      __m128i sum[3][2];
      for (int ch = 0; ch < 3; ++ch)
        for (int h = 0; h < 2; ++h)
          sum[ch][h] = kGH == 2 ? _mm_add_epi16(w[0][ch][h], w[1][ch][h]) : w[0][ch][h];
      __m128i cbv, crv;
      if constexpr (kGW == 2) {
        __m128i s[3];
        for (int ch = 0; ch < 3; ++ch)
          s[ch] = _mm_packs_epi32(_mm_madd_epi16(sum[ch][0], ones), _mm_madd_epi16(sum[ch][1], ones));
        fwdChroma8(s[0], s[1], s[2], (128 << kShift) + kCAdd, kShift, &cbv, &crv);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(cb + j), _mm_packus_epi16(cbv, cbv));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(cr + j), _mm_packus_epi16(crv, crv));
      } else {
        __m128i cb0, cr0, cb1, cr1;
        fwdChroma8(sum[0][0], sum[1][0], sum[2][0], (128 << kShift) + kCAdd, kShift, &cb0, &cr0);
        fwdChroma8(sum[0][1], sum[1][1], sum[2][1], (128 << kShift) + kCAdd, kShift, &cb1, &cr1);
        store16B(cb + j, _mm_packus_epi16(cb0, cb1));
        store16B(cr + j, _mm_packus_epi16(cr0, cr1));
      }
    }
    for (; j < groups; ++j) {
      int sr = 0, sg = 0, sb = 0;
      for (int rr = 0; rr < kGH; ++rr)
        for (int i = 0; i < kGW; ++i) {
          const int x = j * kGW + i;
          const uint8_t* q = (rr ? s1 : s0) + B * x;
          const int r = q[O::kR], g = q[O::kG], b = q[O::kB];
          (rr ? y1 : y0)[x] = fwdY(r, g, b, kYAdd);
          sr += r;
          sg += g;
          sb += b;
        }
      fwdChroma(sr, sg, sb, kShift, kCAdd, cb + j, cr + j);
    }
  }

  // Steps: one for all planes (full resolution) or three (Y, Cb, Cr).
  static void region(const uint8_t* pSrc, int srcStep, uint8_t* const* pDst, const int* steps,
                     RvxiRoiSize roi) {
    const int groups = roi.width / kGW, rows = roi.height / kGH;
    for (int i = 0; i < rows; ++i) {
      const uint8_t* s0 = ownrj_Row(pSrc, srcStep, kGH * i);
      const uint8_t* s1 = kGH == 2 ? ownrj_Row(pSrc, srcStep, kGH * i + 1) : s0;
      uint8_t* y0 = ownrj_Row(pDst[0], steps[0], kGH * i);
      uint8_t* y1 = kGH == 2 ? ownrj_Row(pDst[0], steps[0], kGH * i + 1) : y0;
      rowPair(s0, s1, y0, y1, ownrj_Row(pDst[1], steps[1], i), ownrj_Row(pDst[2], steps[2], i),
              groups);
    }
  }
};

// ---------------------------------------------------------------------------
// Inverse conversions from Y, Cb, Cr (and K) planes.

// Destinations: pixels in an order (with `a` as the fourth byte of four-byte
// pixels), R, G, B planes, 16-bit pixels, CMYK pixels or C, M, Y, K planes.
template <class O>
struct PixDst {
  using Arg = uint8_t*;
  static constexpr bool kCmyk = false;
  static constexpr int kRowBytes = O::kBytes;
  static bool present(Arg p) { return p != nullptr; }
  static int spans(Arg p, int step, int rows, int width, OwnByteSpan* out) {
    out[0] = ownrj_RowsSpan(p, step, rows, kRowBytes * static_cast<int64_t>(width));
    return 1;
  }
  uint8_t* row;
  uint8_t a;
  PixDst(Arg p, int step, int r, uint8_t aval) : row(ownrj_Row(p, step, r)), a(aval) {}
  void put(int x, int r, int g, int b, int) const {
    uint8_t* q = row + O::kBytes * x;
    q[O::kR] = static_cast<uint8_t>(r);
    q[O::kG] = static_cast<uint8_t>(g);
    q[O::kB] = static_cast<uint8_t>(b);
    if constexpr (O::kBytes == 4) q[3] = a;
  }
  void store(int x, __m128i r, __m128i g, __m128i b, __m128i) const {
    storeRGB16<O>(row + O::kBytes * x, r, g, b, _mm_set1_epi8(static_cast<char>(a)));
  }
  // Three-byte pixels from even/odd words (see join3EvenOdd).
  static constexpr bool kEvenOdd = O::kBytes == 3;
  void storeEvenOdd(int x, const __m128i* r, const __m128i* g, const __m128i* b) const {
    const __m128i* c[3];
    c[O::kR] = r;
    c[O::kG] = g;
    c[O::kB] = b;
    join3EvenOdd(row + 3 * x, c[0], c[1], c[2]);
  }
};

struct PlaneDst {
  using Arg = uint8_t* const*;
  static constexpr bool kEvenOdd = false;
  static constexpr bool kCmyk = false;
  static constexpr int kRowBytes = 1;
  static bool present(Arg p) { return planesPresent<3>(p); }
  static int spans(Arg p, int step, int rows, int width, OwnByteSpan* out) {
    for (int i = 0; i < 3; ++i) out[i] = ownrj_RowsSpan(p[i], step, rows, width);
    return 3;
  }
  uint8_t* pl[3];
  PlaneDst(Arg p, int step, int r, uint8_t) {
    for (int i = 0; i < 3; ++i) pl[i] = ownrj_Row(p[i], step, r);
  }
  void put(int x, int r, int g, int b, int) const {
    pl[0][x] = static_cast<uint8_t>(r);
    pl[1][x] = static_cast<uint8_t>(g);
    pl[2][x] = static_cast<uint8_t>(b);
  }
  void store(int x, __m128i r, __m128i g, __m128i b, __m128i) const {
    store16B(pl[0] + x, r);
    store16B(pl[1] + x, g);
    store16B(pl[2] + x, b);
  }
  void storeEvenOdd(int, const __m128i*, const __m128i*, const __m128i*) const {}
};

template <class F>
struct P16Dst {
  using Arg = uint16_t*;
  static constexpr bool kEvenOdd = false;
  static constexpr bool kCmyk = false;
  static constexpr int kRowBytes = 2;
  static bool present(Arg p) { return p != nullptr; }
  static int spans(Arg p, int step, int rows, int width, OwnByteSpan* out) {
    out[0] = ownrj_RowsSpan(p, step, rows, kRowBytes * static_cast<int64_t>(width));
    return 1;
  }
  uint8_t* row;
  P16Dst(Arg p, int step, int r, uint8_t) : row(reinterpret_cast<uint8_t*>(ownrj_Row(p, step, r))) {}
  void put(int x, int r, int g, int b, int) const { F::pack(row + 2 * x, r, g, b); }
  void store(int x, __m128i r, __m128i g, __m128i b, __m128i) const { F::pack16(row + 2 * x, r, g, b); }
  void storeEvenOdd(int, const __m128i*, const __m128i*, const __m128i*) const {}
};

// C = 255 - R, M = 255 - G, Y = 255 - B; K copied.
struct CmykPixDst {
  using Arg = uint8_t*;
  static constexpr bool kEvenOdd = false;
  static constexpr bool kCmyk = true;
  static constexpr int kRowBytes = 4;
  static bool present(Arg p) { return p != nullptr; }
  static int spans(Arg p, int step, int rows, int width, OwnByteSpan* out) {
    out[0] = ownrj_RowsSpan(p, step, rows, kRowBytes * static_cast<int64_t>(width));
    return 1;
  }
  uint8_t* row;
  CmykPixDst(Arg p, int step, int r, uint8_t) : row(ownrj_Row(p, step, r)) {}
  void put(int x, int r, int g, int b, int k) const {
    uint8_t* q = row + 4 * x;
    q[0] = static_cast<uint8_t>(255 - r);
    q[1] = static_cast<uint8_t>(255 - g);
    q[2] = static_cast<uint8_t>(255 - b);
    q[3] = static_cast<uint8_t>(k);
  }
  void store(int x, __m128i r, __m128i g, __m128i b, __m128i k) const {
    const __m128i ones = _mm_set1_epi8(-1);
    join4(row + 4 * x, _mm_xor_si128(r, ones), _mm_xor_si128(g, ones), _mm_xor_si128(b, ones), k);
  }
  void storeEvenOdd(int, const __m128i*, const __m128i*, const __m128i*) const {}
};

struct CmykPlaneDst {
  using Arg = uint8_t* const*;
  static constexpr bool kEvenOdd = false;
  static constexpr bool kCmyk = true;
  static constexpr int kRowBytes = 1;
  static bool present(Arg p) { return planesPresent<4>(p); }
  static int spans(Arg p, int step, int rows, int width, OwnByteSpan* out) {
    for (int i = 0; i < 4; ++i) out[i] = ownrj_RowsSpan(p[i], step, rows, width);
    return 4;
  }
  uint8_t* pl[4];
  CmykPlaneDst(Arg p, int step, int r, uint8_t) {
    for (int i = 0; i < 4; ++i) pl[i] = ownrj_Row(p[i], step, r);
  }
  void put(int x, int r, int g, int b, int k) const {
    pl[0][x] = static_cast<uint8_t>(255 - r);
    pl[1][x] = static_cast<uint8_t>(255 - g);
    pl[2][x] = static_cast<uint8_t>(255 - b);
    pl[3][x] = static_cast<uint8_t>(k);
  }
  void store(int x, __m128i r, __m128i g, __m128i b, __m128i k) const {
    const __m128i ones = _mm_set1_epi8(-1);
    store16B(pl[0] + x, _mm_xor_si128(r, ones));
    store16B(pl[1] + x, _mm_xor_si128(g, ones));
    store16B(pl[2] + x, _mm_xor_si128(b, ones));
    store16B(pl[3] + x, k);
  }
  void storeEvenOdd(int, const __m128i*, const __m128i*, const __m128i*) const {}
};

// One row from full-resolution planes y, cb, cr (and k).
template <class Set, class Dst>
inline void invRow(const uint8_t* y, const uint8_t* cb, const uint8_t* cr, const uint8_t* k,
                   const Dst& d, int width) {
  int x = 0;
  for (; x + 16 <= width; x += 16) {
    if constexpr (Dst::kEvenOdd) {
      // Even and odd pixels as 16-bit words, for join3EvenOdd.
      const __m128i m = _mm_set1_epi16(0x00FF), c128 = _mm_set1_epi16(128);
      const __m128i yv = load16B(y + x), cbv = load16B(cb + x), crv = load16B(cr + x);
      __m128i r[2], g[2], b[2];
      for (int h = 0; h < 2; ++h) {
        const __m128i yw = h ? _mm_srli_epi16(yv, 8) : _mm_and_si128(yv, m);
        const __m128i cbw = _mm_sub_epi16(h ? _mm_srli_epi16(cbv, 8) : _mm_and_si128(cbv, m), c128);
        const __m128i crw = _mm_sub_epi16(h ? _mm_srli_epi16(crv, 8) : _mm_and_si128(crv, m), c128);
        inv8<Set>(yw, cbw, crw, &r[h], &g[h], &b[h]);
      }
      d.storeEvenOdd(x, r, g, b);
    } else {
      __m128i r, g, b;
      inv16<Set>(load16B(y + x), load16B(cb + x), load16B(cr + x), &r, &g, &b);
      d.store(x, r, g, b, Dst::kCmyk ? load16B(k + x) : _mm_setzero_si128());
    }
  }
  for (; x < width; ++x) {
    uint8_t r, g, b;
    Set::rgb(y[x], cb[x], cr[x], &r, &g, &b);
    d.put(x, r, g, b, Dst::kCmyk ? k[x] : 0);
  }
}

// The full-resolution inverse conversions: kIn source planes (3 or 4), the
// whole region by the row-parallel rule when kParallel.
template <class Set, class Dst, int kIn, bool kParallel>
inline void invRegion(const uint8_t* const* pSrc, int srcStep, typename Dst::Arg pDst, int dstStep,
                      RvxiRoiSize roi, uint8_t aval) {
  const int width = roi.width;
  auto body = [&](int r) {
    const uint8_t* pl[4] = {};
    for (int i = 0; i < kIn; ++i) pl[i] = ownrj_Row(pSrc[i], srcStep, r);
    invRow<Set>(pl[0], pl[1], pl[2], pl[3], Dst(pDst, dstStep, r, aval), width);
  };
  if constexpr (kParallel) {
    // Overlapping destination rows, or a destination over a source: row order.
    auto ordered = [&] {
      OwnByteSpan src[4], dst[4];
      for (int i = 0; i < kIn; ++i) src[i] = ownrj_RowsSpan(pSrc[i], srcStep, roi.height, width);
      const int nd = Dst::spans(pDst, dstStep, roi.height, width, dst);
      return rowsOverlap(dstStep, static_cast<int64_t>(Dst::kRowBytes) * width) ||
             ownrj_AnySpansOverlap(src, kIn, dst, nd);
    };
    ownrj_ParallelRows(width, roi.height, ordered, body);
  } else {
    for (int r = 0; r < roi.height; ++r) body(r);
  }
}

// Table-driven inverse checks: source array, destination, source planes,
// destination planes; then steps; then sizes.
template <class Dst, int kIn>
inline RvxStatus invTableCheck(const uint8_t* const* pSrc, int srcStep, typename Dst::Arg pDst,
                               int dstStep, RvxiRoiSize roi) {
  if (!pSrc || !pDst || !planesPresent<kIn>(pSrc) || !Dst::present(pDst)) return rvxStatusNullPointer;
  if (srcStep < 1 || dstStep < 1) return rvxStatusBadStep;
  if (roi.width < 1 || roi.height < 1) return rvxStatusBadSize;
  return rvxStatusOk;
}

// Inline inverse conversions with chroma replicated over groups of
// 2 x kGH pixels (422: 2x1, 411: 2x2): each chroma row serves kGH rows.
template <class O, int kGH>
inline void invSubRegion(const uint8_t* const* pSrc, const int* steps, uint8_t* pDst, int dstStep,
                         RvxiRoiSize roi, uint8_t aval) {
  const int width = roi.width / 2 * 2, rows = roi.height / kGH * kGH;
  for (int r = 0; r < rows; ++r) {
    const uint8_t* y = ownrj_Row(pSrc[0], steps[0], r);
    const uint8_t* cb = ownrj_Row(pSrc[1], steps[1], r / kGH);
    const uint8_t* cr = ownrj_Row(pSrc[2], steps[2], r / kGH);
    const PixDst<O> d(pDst, dstStep, r, aval);
    int x = 0;
    for (; x + 16 <= width; x += 16) {
      const __m128i c8b = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(cb + x / 2));
      const __m128i c8r = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(cr + x / 2));
      if constexpr (O::kBytes == 3) {
        // Each chroma sample serves one even and one odd pixel.
        const __m128i zero = _mm_setzero_si128(), c128 = _mm_set1_epi16(128);
        const __m128i cbw = _mm_sub_epi16(_mm_unpacklo_epi8(c8b, zero), c128);
        const __m128i crw = _mm_sub_epi16(_mm_unpacklo_epi8(c8r, zero), c128);
        const __m128i yv = load16B(y + x);
        __m128i r[2], g[2], b[2];
        inv8<InlineSet>(_mm_and_si128(yv, _mm_set1_epi16(0x00FF)), cbw, crw, &r[0], &g[0], &b[0]);
        inv8<InlineSet>(_mm_srli_epi16(yv, 8), cbw, crw, &r[1], &g[1], &b[1]);
        d.storeEvenOdd(x, r, g, b);
      } else {
        // Eight chroma samples doubled onto sixteen pixels.
        __m128i rv, gv, bv;
        inv16<InlineSet>(load16B(y + x), _mm_unpacklo_epi8(c8b, c8b), _mm_unpacklo_epi8(c8r, c8r), &rv,
                         &gv, &bv);
        d.store(x, rv, gv, bv, _mm_setzero_si128());
      }
    }
    for (; x < width; x += 2) {
      for (int i = 0; i < 2; ++i) {
        uint8_t rr, gg, bb;
        InlineSet::rgb(y[x + i], cb[x / 2], cr[x / 2], &rr, &gg, &bb);
        d.put(x + i, rr, gg, bb, 0);
      }
    }
  }
}

// Inline inverse checks: destination, source array, the three planes; sizes
// (minimum width and height per form); then the step array.
inline RvxStatus invInlineCheck(const uint8_t* const* pSrc, const void* steps, const uint8_t* pDst,
                                RvxiRoiSize roi, int minW, int minH) {
  if (!pDst || !pSrc || !pSrc[0] || !pSrc[1] || !pSrc[2]) return rvxStatusNullPointer;
  if (roi.width < minW || roi.height < minH) return rvxStatusBadSize;
  if (!steps) return rvxStatusNullPointer;
  return rvxStatusOk;
}

// ---------------------------------------------------------------------------
// Entry helpers: the checks of each family, then its region body.

template <class Src, int kOut, class Region>
inline RvxStatus fwdTableRun(Region region, typename Src::Arg pSrc, int srcStep,
                             typename FwdDst<kOut>::Arg pDst, int dstStep, RvxiRoiSize roi) {
  const RvxStatus st = fwdTableCheck<Src, kOut>(pSrc, srcStep, pDst, dstStep, roi);
  if (st == rvxStatusOk) region(pSrc, srcStep, pDst, dstStep, roi);
  return st;
}

template <class Dst, int kIn, class Region>
inline RvxStatus invTableRun(Region region, const uint8_t* const* pSrc, int srcStep,
                             typename Dst::Arg pDst, int dstStep, RvxiRoiSize roi) {
  const RvxStatus st = invTableCheck<Dst, kIn>(pSrc, srcStep, pDst, dstStep, roi);
  if (st == rvxStatusOk) region(pSrc, srcStep, pDst, dstStep, roi, 0);
  return st;
}

// The 422 (kGH = 1) and 411 (kGH = 2) inline forward conversions: pointers,
// sizes (width >= 2, height >= kGH), then the step array (a null array is
// reported rather than read); 35 for the odd part that is left alone.
template <class O, int kGH, int kCAdd>
inline RvxStatus fwdSubRun(const uint8_t* pSrc, int srcStep, uint8_t* const* pDst, const int* dstStep,
                           RvxiRoiSize roi) {
  if (!pSrc || !planesPresent<3>(pDst)) return rvxStatusNullPointer;
  if (roi.width < 2 || roi.height < kGH) return rvxStatusBadSize;
  if (!dstStep) return rvxStatusNullPointer;
  InlineFwd<O, 2, kGH, 32768, kCAdd>::region(pSrc, srcStep, pDst, dstStep, roi);
  const bool odd = (roi.width & 1) || (kGH == 2 && (roi.height & 1));
  return odd ? rvxStatusOddSize : rvxStatusOk;
}

// The inline full-resolution forward conversions of four-byte pixels.
template <class O, int kYAdd, int kCAdd>
inline RvxStatus fwdFullRun(const uint8_t* pSrc, int srcStep, uint8_t* const* pDst, int dstStep,
                            RvxiRoiSize roi) {
  if (!pSrc || !planesPresent<3>(pDst)) return rvxStatusNullPointer;
  if (roi.width < 1 || roi.height < 1) return rvxStatusBadSize;
  const int steps[3] = {dstStep, dstStep, dstStep};
  InlineFwd<O, 1, 1, kYAdd, kCAdd>::region(pSrc, srcStep, pDst, steps, roi);
  return rvxStatusOk;
}

// The 422 and 411 inline inverse conversions.
template <class O, int kGH>
inline RvxStatus invSubRun(const uint8_t* const* pSrc, const int* srcStep, uint8_t* pDst, int dstStep,
                           RvxiRoiSize roi, uint8_t aval) {
  const RvxStatus st = invInlineCheck(pSrc, srcStep, pDst, roi, 2, kGH);
  if (st != rvxStatusOk) return st;
  invSubRegion<O, kGH>(pSrc, srcStep, pDst, dstStep, roi, aval);
  const bool odd = (roi.width & 1) || (kGH == 2 && (roi.height & 1));
  return odd ? rvxStatusOddSize : rvxStatusOk;
}

// The inline full-resolution inverse conversions to four-byte pixels.
template <class O>
inline RvxStatus invFullRun(const uint8_t* const* pSrc, int srcStep, uint8_t* pDst, int dstStep,
                            RvxiRoiSize roi, uint8_t aval) {
  const RvxStatus st = invInlineCheck(pSrc, &srcStep, pDst, roi, 1, 1);
  if (st == rvxStatusOk) invRegion<InlineSet, PixDst<O>, 3, false>(pSrc, srcStep, pDst, dstStep, roi, aval);
  return st;
}

}  // namespace rvxj_cc

#endif
