// Encoder-side conversion of one MCU of pixels into level-shifted signed
// 16-bit 8x8 blocks, ready for the forward DCT (ISO/IEC 10918-1 A.3.1).
//
// One kernel serves the whole family; it is instantiated over the pixel fetch
// (3-byte RGB/BGR, packed 16-bit 555/565, 4-byte CMYK, 3-byte YCbCr) and the
// chroma sampling:
//
//   sampling  MCU      Y blocks behind pDstMCU[0]           chroma entry (r, c) from
//   444       8 x 8    1                                    pixel (r, c)
//   422       16 x 8   2: columns 0-7, 8-15                 pixels (r, 2c), (r, 2c+1)
//   411       16 x 16  4: top left, top right,              pixels (2r..2r+1, 2c..2c+1)
//                         bottom left, bottom right
//
// Luminance is never averaged.  Each chroma value is computed once from the
// sums of the components of its 1, 2 or 4 pixels.
//
// Colour transform: JFIF (ITU-T T.871) with its coefficients scaled by 2^16
// and rounded (0.299 -> 19595, 0.587 -> 38470, 0.114 -> 7471, 0.16874 ->
// 11059, 0.33126 -> 21709, 0.5 -> 32768, 0.41869 -> 27439, 0.08131 -> 5329).
// Every shift is an arithmetic right shift (floor) with no rounding term.  The
// +128 offset of Cb and Cr and the level shift by -128 cancel, so chroma needs
// no offset; luminance gets -128.  The sums stay far inside 32 bits: at most
// 255 x 65536 for luminance and 4 x 255 x 32768 for a 411 chroma sum.
#include <emmintrin.h>

#include "core/own.h"
#include "core/pix3_sse2.h"

namespace {

// ---- chroma sampling: log2 of the pixels per chroma entry in x and y ----
template <int kLogX, int kLogY>
struct Sampling {
  static constexpr int kLogX_ = kLogX;
  static constexpr int kLogY_ = kLogY;
  static constexpr int kWidth = 8 << kLogX;   // MCU width in pixels
  static constexpr int kBlocksX = 1 << kLogX;  // luminance blocks per block row
  static constexpr int kLogPixels = kLogX + kLogY;
};
using S444 = Sampling<0, 0>;
using S422 = Sampling<1, 0>;
using S411 = Sampling<1, 1>;

// ---- pixel fetches ----
//
// Each loads the 8 or 16 pixels of one MCU row (exactly their bytes) and
// gives three component vectors of 16-bit lanes, 8 pixels to a vector: R, G,
// B for the colour transform, or Y, Cb, Cr for pixels already in YCbCr; and
// K for CMYK.

inline __m128i loadu(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }

// 3-byte pixels: the 48 bytes of 16 pixels (a, b, c) go through four perfect
// shuffles (byte i of the first 24 and byte i of the last 24 become neighbours),
// which move byte 3j + k to byte 16k + j: the shuffle sends position p to
// 2p mod 47, and 2^4 x 3 = 48 = 1 and 2^4 = 16 (mod 47).  An 8-pixel row
// loads 24 bytes and leaves c zero; its components are the first 8 bytes of
// each vector.
template <int kN>
inline void deinterleave3(__m128i a, __m128i b, __m128i c, __m128i* c0, __m128i* c1, __m128i* c2) {
  const __m128i zero = _mm_setzero_si128();
  for (int round = 0; round < 4; ++round) {
    const __m128i t0 = _mm_unpacklo_epi8(a, _mm_srli_si128(b, 8));
    const __m128i t1 = _mm_unpackhi_epi8(a, _mm_slli_si128(c, 8));
    const __m128i t2 = _mm_unpacklo_epi8(b, _mm_srli_si128(c, 8));
    a = t0;
    b = t1;
    c = t2;
  }
  c0[0] = _mm_unpacklo_epi8(a, zero);
  c1[0] = _mm_unpacklo_epi8(b, zero);
  c2[0] = _mm_unpacklo_epi8(c, zero);
  if constexpr (kN == 16) {
    c0[1] = _mm_unpackhi_epi8(a, zero);
    c1[1] = _mm_unpackhi_epi8(b, zero);
    c2[1] = _mm_unpackhi_epi8(c, zero);
  }
}

template <int kN>
inline void load3(const uint8_t* p, __m128i* c0, __m128i* c1, __m128i* c2) {
  if constexpr (kN == 16) {
    deinterleave3<16>(loadu(p), loadu(p + 16), loadu(p + 32), c0, c1, c2);
  } else {
    deinterleave3<8>(loadu(p), _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + 16)), _mm_setzero_si128(),
                     c0, c1, c2);
  }
}

// Two 8-pixel rows of 3-byte pixels (exactly their 24 bytes each) through
// one shuffle, as the 16 pixels of a 16-pixel row: element 0 of each
// component holds the first row, element 1 the second.
inline void load3Pair(const uint8_t* p0, const uint8_t* p1, __m128i* c0, __m128i* c1, __m128i* c2) {
  const __m128i b = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p0 + 16)),
                                       _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p1)));
  deinterleave3<16>(loadu(p0), b, loadu(p1 + 8), c0, c1, c2);
}

// Two 8-pixel rows of any other fetch, one load each.
template <class Px>
inline void loadPairOf(const uint8_t* p0, const uint8_t* p1, __m128i* a, __m128i* b, __m128i* c, __m128i* k) {
  Px::template load<8>(p0, a, b, c, k);
  Px::template load<8>(p1, a + 1, b + 1, c + 1, k + 1);
}

// kPix3R: the byte of R in a 3-byte pixel (the RGB and BGR fetches take the
// four-pixels-per-vector path of mcuForward3; -1 for the others).
struct FetchRGB {
  static constexpr bool kBlack = false;
  static constexpr int kPix3R = 0;
};

struct FetchBGR {
  static constexpr bool kBlack = false;
  static constexpr int kPix3R = 2;
};

// Pixels already in YCbCr: no colour transform.  Y, Cb, Cr take the places
// of R, G, B.
struct FetchYCbCr {
  static constexpr bool kBlack = false;
  static constexpr bool kIsYCbCr = true;
  static constexpr int kPix3R = -1;
  template <int kN>
  static void load(const uint8_t* p, __m128i* y, __m128i* cb, __m128i* cr, __m128i*) {
    load3<kN>(p, y, cb, cr);
  }
  static void loadPair(const uint8_t* p0, const uint8_t* p1, __m128i* y, __m128i* cb, __m128i* cr, __m128i*) {
    load3Pair(p0, p1, y, cb, cr);
  }
};

// Packed 16-bit pixels, low byte first, at any byte address (unaligned
// loads).  Each field moves to the top of a byte with zero bits below it.
template <unsigned kRedMask, int kRedShift, unsigned kGreenMask, int kGreenShift>
struct Fetch16 {
  static constexpr bool kBlack = false;
  static constexpr bool kIsYCbCr = false;
  static constexpr int kPix3R = -1;
  template <int kN>
  static void load(const uint8_t* p, __m128i* r, __m128i* g, __m128i* b, __m128i*) {
    const __m128i redMask = _mm_set1_epi16(static_cast<short>(kRedMask));
    const __m128i greenMask = _mm_set1_epi16(static_cast<short>(kGreenMask));
    const __m128i blueMask = _mm_set1_epi16(0x001F);
    for (int h = 0; h < kN / 8; ++h) {
      const __m128i v = loadu(p + 16 * h);
      r[h] = _mm_srli_epi16(_mm_and_si128(v, redMask), kRedShift);
      g[h] = _mm_srli_epi16(_mm_and_si128(v, greenMask), kGreenShift);
      b[h] = _mm_slli_epi16(_mm_and_si128(v, blueMask), 3);
    }
  }
  static void loadPair(const uint8_t* p0, const uint8_t* p1, __m128i* r, __m128i* g, __m128i* b, __m128i* k) {
    loadPairOf<Fetch16>(p0, p1, r, g, b, k);
  }
};
// 555: blue bits 0-4, green 5-9, red 10-14, bit 15 unused.
using FetchBGR555 = Fetch16<0x7C00, 7, 0x03E0, 2>;
// 565: blue bits 0-4, green 5-10, red 11-15.
using FetchBGR565 = Fetch16<0xF800, 8, 0x07E0, 3>;

// CMYK: the complements of C, M, Y are R, G, B; K is only level-shifted.
struct FetchCMYK {
  static constexpr bool kBlack = true;
  static constexpr bool kIsYCbCr = false;
  static constexpr int kPix3R = -1;
  template <int kN>
  static void load(const uint8_t* p, __m128i* r, __m128i* g, __m128i* b, __m128i* k) {
    const __m128i low = _mm_set1_epi32(0xFF);
    const __m128i full = _mm_set1_epi16(255);
    // Byte n of every 4-byte pixel of v0, v1 as 8 16-bit lanes.
    auto channel = [&](__m128i v0, __m128i v1, int n) {
      return _mm_packs_epi32(_mm_and_si128(_mm_srli_epi32(v0, 8 * n), low),
                             _mm_and_si128(_mm_srli_epi32(v1, 8 * n), low));
    };
    for (int h = 0; h < kN / 8; ++h) {
      const __m128i v0 = loadu(p + 32 * h), v1 = loadu(p + 32 * h + 16);
      r[h] = _mm_sub_epi16(full, channel(v0, v1, 0));
      g[h] = _mm_sub_epi16(full, channel(v0, v1, 1));
      b[h] = _mm_sub_epi16(full, channel(v0, v1, 2));
      k[h] = channel(v0, v1, 3);
    }
  }
  static void loadPair(const uint8_t* p0, const uint8_t* p1, __m128i* r, __m128i* g, __m128i* b, __m128i* k) {
    loadPairOf<FetchCMYK>(p0, p1, r, g, b, k);
  }
};

// ---- the checks of every member, in their fixed order ----
template <int kPlanes>
inline RvxStatus checkMcu(const void* pSrc, int srcStep, int16_t* const* pDstMCU) {
  if (!pSrc || !pDstMCU) return rvxStatusNullPointer;
  if (srcStep < 1) return rvxStatusBadStep;
  for (int k = 0; k < kPlanes; ++k)
    if (!pDstMCU[k]) return rvxStatusNullPointer;
  return rvxStatusOk;
}

// ---- the kernel ----
//
// Row by row: the pixels of an MCU row are loaded as 16-bit component
// vectors, then 8 values at a time go through the transform with SSE2.  The
// products need more than 16 bits, so each equation is split over two
// _mm_madd_epi16 pair products (which add neighbouring 16-bit lanes into
// 32 bits) with coefficients that fit 16 signed bits:
//   19595 R + 38470 G + 7471 B      = (19595 R + 19235 G) + (7471 B + 19235 G)
//   -11059 R - 21709 G + 32768 B    = (-11059 R + 16384 B) + (-21709 G + 16384 B)
//   32768 R - 27439 G - 5329 B      = (16384 R - 27439 G) + (16384 R - 5329 B)
// The 32-bit sums are exact, and the arithmetic right shift is the floor.

inline __m128i madd2(__m128i a, __m128i b, __m128i ca, __m128i c, __m128i d, __m128i cc,
                     bool high) {
  const __m128i ab = high ? _mm_unpackhi_epi16(a, b) : _mm_unpacklo_epi16(a, b);
  const __m128i cd = high ? _mm_unpackhi_epi16(c, d) : _mm_unpacklo_epi16(c, d);
  return _mm_add_epi32(_mm_madd_epi16(ab, ca), _mm_madd_epi16(cd, cc));
}

// Two 16-bit lane coefficients (lo lane, hi lane) as a madd operand.
inline __m128i pair(int lo, int hi) {
  return _mm_set1_epi32(
      static_cast<int32_t>((static_cast<uint32_t>(hi) << 16) | static_cast<uint16_t>(lo)));
}

// The sum of the (a, b) and (c, d) pair products, shifted and narrowed, for
// 8 lanes.
template <int kShift>
inline __m128i transform8(__m128i a, __m128i b, __m128i ca, __m128i c, __m128i d, __m128i cc) {
  const __m128i lo = _mm_srai_epi32(madd2(a, b, ca, c, d, cc, false), kShift);
  const __m128i hi = _mm_srai_epi32(madd2(a, b, ca, c, d, cc, true), kShift);
  return _mm_packs_epi32(lo, hi);
}

// The 4:4:4 forms of the luminance and chroma of eight pixels (R, G, B as
// words 0..255), level-shifted and floored: see the identities at their use.
inline __m128i shift16Pack(__m128i lo, __m128i hi) {
  return _mm_packs_epi32(_mm_srai_epi32(lo, 16), _mm_srai_epi32(hi, 16));
}

inline __m128i lumaDiff8(__m128i r, __m128i g, __m128i b) {
  const __m128i k = pair(19595, 7471), zero = _mm_setzero_si128();
  const __m128i rg = _mm_sub_epi16(r, g), bg = _mm_sub_epi16(b, g);
  const __m128i g0 = _mm_sub_epi16(g, _mm_set1_epi16(128));
  const __m128i lo = _mm_add_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(rg, bg), k), _mm_unpacklo_epi16(zero, g0));
  const __m128i hi = _mm_add_epi32(_mm_madd_epi16(_mm_unpackhi_epi16(rg, bg), k), _mm_unpackhi_epi16(zero, g0));
  return shift16Pack(lo, hi);
}

inline void chromaDiff8(__m128i r, __m128i g, __m128i b, __m128i* cb, __m128i* cr) {
  const __m128i kCb = pair(11059, 21709), kCr = pair(27439, 5329);
  const __m128i br = _mm_sub_epi16(b, r), bg = _mm_sub_epi16(b, g);
  const __m128i rg = _mm_sub_epi16(r, g), rb = _mm_sub_epi16(r, b);
  *cb = shift16Pack(_mm_madd_epi16(_mm_unpacklo_epi16(br, bg), kCb), _mm_madd_epi16(_mm_unpackhi_epi16(br, bg), kCb));
  *cr = shift16Pack(_mm_madd_epi16(_mm_unpacklo_epi16(rg, rb), kCr), _mm_madd_epi16(_mm_unpackhi_epi16(rg, rb), kCr));
}

inline void store8(int16_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

// Sums of horizontal pairs of 16-bit lanes: 16 lanes in two vectors to 8.
inline __m128i pairSums(__m128i a, __m128i b) {
  const __m128i ones = _mm_set1_epi16(1);
  return _mm_packs_epi32(_mm_madd_epi16(a, ones), _mm_madd_epi16(b, ones));
}

// 3-byte RGB or BGR pixels, four to a dword vector (core/pix3_sse2.h): each
// run of 8 pixels of a row is the vector of its even pixels and that of its
// odd pixels, and in G - R and G - B the equations above read
//   Y, before the shift:        65536 G - 19595 (G - R) - 7471 (G - B)
//   Cb, before the shift:       11059 S(G - R) - 32768 S(G - B)
//   Cr, before the shift:       -32768 S(G - R) + 5329 S(G - B)
// with S the sum over the pixels of a chroma entry, one pmaddwd each (the
// pair sums stay within +-1020).  The even and the odd pixels of a run added
// are the horizontal pairs of the 422 and 411 entries, in order.  Luminance
// and 444 chroma are bits 16..31 of the sums, paired up into words in pixel
// order (128 is then taken off the luminance words: subtracting 128 x 65536
// from a sum changes only its bits 16..31); the other chroma are shifted by
// 16 + log2 of the pixels and packed.
template <int kR, class S>
void mcuForward3(const uint8_t* pSrc, int srcStep, int16_t* yBlocks, int16_t* cbBlock, int16_t* crBlock) {
  using rvxj_pix3::diffs;
  using rvxj_pix3::gather4;
  using rvxj_pix3::highWords;
  const __m128i kY = rvxj_pix3::yFactors<kR>(), kCb = rvxj_pix3::cbFactors<kR>(),
                kCr = rvxj_pix3::crFactors<kR>();
  const __m128i bias = _mm_set1_epi16(128);
  constexpr int kRuns = S::kWidth / 8, kRows = 8 << S::kLogY_, kChromaShift = 16 + S::kLogPixels;
  __m128i sum[kRuns] = {};  // S(G - R), S(G - B) of chroma entries 4h .. 4h + 3
  for (int y = 0; y < kRows; ++y) {
    const uint8_t* row = ownrj_Row(pSrc, srcStep, y);
    for (int h = 0; h < kRuns; ++h) {
      __m128i de, ge, dd, gd;  // even and odd pixels
      diffs(gather4<false>(row, 8 * h), &de, &ge);
      if (h == kRuns - 1)
        diffs(gather4<true>(row, 8 * h + 1), &dd, &gd);  // the row's last pixel ends the loads
      else
        diffs(gather4<false>(row, 8 * h + 1), &dd, &gd);
      const __m128i luma = _mm_sub_epi16(highWords(_mm_add_epi32(_mm_madd_epi16(de, kY), ge),
                                                   _mm_add_epi32(_mm_madd_epi16(dd, kY), gd)),
                                         bias);
      store8(yBlocks + ((((y >> 3) * S::kBlocksX + h) << 6) + ((y & 7) << 3)), luma);
      if constexpr (S::kLogPixels == 0) {
        store8(cbBlock + 8 * y, highWords(_mm_madd_epi16(de, kCb), _mm_madd_epi16(dd, kCb)));
        store8(crBlock + 8 * y, highWords(_mm_madd_epi16(de, kCr), _mm_madd_epi16(dd, kCr)));
      } else {
        sum[h] = _mm_add_epi16(sum[h], _mm_add_epi16(de, dd));
      }
    }
    if constexpr (S::kLogPixels != 0) {
      if ((y & ((1 << S::kLogY_) - 1)) != (1 << S::kLogY_) - 1) continue;  // first row of a 411 pair
      const int r = y >> S::kLogY_;
      store8(cbBlock + 8 * r, _mm_packs_epi32(_mm_srai_epi32(_mm_madd_epi16(sum[0], kCb), kChromaShift),
                                              _mm_srai_epi32(_mm_madd_epi16(sum[1], kCb), kChromaShift)));
      store8(crBlock + 8 * r, _mm_packs_epi32(_mm_srai_epi32(_mm_madd_epi16(sum[0], kCr), kChromaShift),
                                              _mm_srai_epi32(_mm_madd_epi16(sum[1], kCr), kChromaShift)));
      sum[0] = sum[1] = _mm_setzero_si128();
    }
  }
}

template <class Px, class S>
RvxStatus mcuForward(const void* pSrcAny, int srcStep, int16_t* const* pDstMCU) {
  constexpr int kPlanes = Px::kBlack ? 4 : 3;
  RvxStatus st = checkMcu<kPlanes>(pSrcAny, srcStep, pDstMCU);
  if (st != rvxStatusOk) return st;
  const uint8_t* pSrc = static_cast<const uint8_t*>(pSrcAny);
  int16_t* yBlocks = pDstMCU[0];
  int16_t* cbBlock = pDstMCU[1];
  int16_t* crBlock = pDstMCU[2];
  int16_t* kBlocks = Px::kBlack ? pDstMCU[3] : nullptr;
  constexpr int kW = S::kWidth;
  constexpr int kRows = 8 << S::kLogY_;
  constexpr int kChromaShift = 16 + S::kLogPixels;
  const __m128i bias = _mm_set1_epi16(128);

  if constexpr (Px::kPix3R >= 0) {
    mcuForward3<Px::kPix3R, S>(pSrc, srcStep, yBlocks, cbBlock, crBlock);
    return rvxStatusOk;
  } else if constexpr (S::kLogPixels == 0) {
    // 444: two rows at a time (one shuffle for both with 3-byte pixels);
    // element h of each component is row y + h, and every pixel gives its
    // own luminance and chroma.
    for (int y = 0; y < 8; y += 2) {
      __m128i va[2], vb[2], vc[2], vk[2];
      Px::loadPair(ownrj_Row(pSrc, srcStep, y), ownrj_Row(pSrc, srcStep, y + 1), va, vb, vc, vk);
      for (int h = 0; h < 2; ++h) {
        __m128i luma, cb, cr;
        if constexpr (Px::kIsYCbCr) {
          luma = _mm_sub_epi16(va[h], bias);
          cb = _mm_sub_epi16(vb[h], bias);
          cr = _mm_sub_epi16(vc[h], bias);
        } else {
          // One pixel per component needs no sums: with 19595 + 38470 + 7471 = 65536 and
          // 11059 + 21709 = 27439 + 5329 = 32768 the same integers are
          //   65536 (G - 128) + 19595 (R - G) + 7471 (B - G)    (Y - 128, before the shift)
          //   11059 (B - R) + 21709 (B - G),  27439 (R - G) + 5329 (R - B)
          // so each is one pmaddwd of differences in -255..255 (plus G - 128 in the high
          // half for Y).
          luma = lumaDiff8(va[h], vb[h], vc[h]);
          chromaDiff8(va[h], vb[h], vc[h], &cb, &cr);
        }
        store8(yBlocks + 8 * (y + h), luma);
        if constexpr (Px::kBlack) store8(kBlocks + 8 * (y + h), _mm_sub_epi16(vk[h], bias));
        store8(cbBlock + 8 * (y + h), cb);
        store8(crBlock + 8 * (y + h), cr);
      }
    }
    return rvxStatusOk;
  } else {
    // Component sums of the current chroma row (2 rows for 411).
    __m128i sa = _mm_setzero_si128(), sb = sa, sc = sa;
    for (int y = 0; y < kRows; ++y) {
      __m128i va[kW / 8], vb[kW / 8], vc[kW / 8], vk[kW / 8];
      Px::template load<kW>(ownrj_Row(pSrc, srcStep, y), va, vb, vc, vk);
      // Luminance (and K): block (y div 8, x div 8), entries 8 (y mod 8) + 0..7.
      for (int half = 0; half < kW / 8; ++half) {
        __m128i luma;
        if constexpr (Px::kIsYCbCr) {
          luma = _mm_sub_epi16(va[half], bias);
        } else {
          const __m128i cRG = pair(19595, 19235), cBG = pair(7471, 19235);
          luma = _mm_sub_epi16(transform8<16>(va[half], vb[half], cRG, vc[half], vb[half], cBG), bias);
        }
        const int at = (((y >> 3) * S::kBlocksX + half) << 6) + ((y & 7) << 3);
        store8(yBlocks + at, luma);
        if constexpr (Px::kBlack) store8(kBlocks + at, _mm_sub_epi16(vk[half], bias));
      }
      // Chroma sums of this row: the pixel values, or the sums of pairs.
      if constexpr (S::kLogX_ == 0) {
        sa = va[0];
        sb = vb[0];
        sc = vc[0];
      } else {
        sa = _mm_add_epi16(sa, pairSums(va[0], va[kW / 8 - 1]));
        sb = _mm_add_epi16(sb, pairSums(vb[0], vb[kW / 8 - 1]));
        sc = _mm_add_epi16(sc, pairSums(vc[0], vc[kW / 8 - 1]));
      }
      if ((y & ((1 << S::kLogY_) - 1)) != (1 << S::kLogY_) - 1) continue;  // first row of a 411 pair
      __m128i cb, cr;
      if constexpr (Px::kIsYCbCr) {
        // Mean of the bytes rounded down, minus 128.
        const __m128i offset = _mm_set1_epi16(128 << S::kLogPixels);
        cb = _mm_srai_epi16(_mm_sub_epi16(sb, offset), S::kLogPixels);
        cr = _mm_srai_epi16(_mm_sub_epi16(sc, offset), S::kLogPixels);
      } else {
        cb = transform8<kChromaShift>(sa, sc, pair(-11059, 16384), sb, sc, pair(-21709, 16384));
        cr = transform8<kChromaShift>(sa, sb, pair(16384, -27439), sa, sc, pair(16384, -5329));
      }
      const int r = y >> S::kLogY_;
      store8(cbBlock + 8 * r, cb);
      store8(crBlock + 8 * r, cr);
      sa = sb = sc = _mm_setzero_si128();
    }
  }
  return rvxStatusOk;
}

}  // namespace

#define RVXJ_MCU_FORWARD(name, srcType, fetch, sampling, blocks)                              \
  RVXJ_EXPORT RvxStatus name(const srcType* pSrc, int srcStep, int16_t* pDstMCU[blocks]) { \
    return mcuForward<fetch, sampling>(pSrc, srcStep, pDstMCU);                            \
  }

RVXJ_MCU_FORWARD(rvxiRGBToYCbCr444LS_MCU_8u16s_C3P3R, uint8_t, FetchRGB, S444, 3)
RVXJ_MCU_FORWARD(rvxiRGBToYCbCr422LS_MCU_8u16s_C3P3R, uint8_t, FetchRGB, S422, 3)
RVXJ_MCU_FORWARD(rvxiRGBToYCbCr411LS_MCU_8u16s_C3P3R, uint8_t, FetchRGB, S411, 3)
RVXJ_MCU_FORWARD(rvxiBGRToYCbCr444LS_MCU_8u16s_C3P3R, uint8_t, FetchBGR, S444, 3)
RVXJ_MCU_FORWARD(rvxiBGRToYCbCr422LS_MCU_8u16s_C3P3R, uint8_t, FetchBGR, S422, 3)
RVXJ_MCU_FORWARD(rvxiBGRToYCbCr411LS_MCU_8u16s_C3P3R, uint8_t, FetchBGR, S411, 3)
RVXJ_MCU_FORWARD(rvxiBGR555ToYCbCr444LS_MCU_16u16s_C3P3R, uint16_t, FetchBGR555, S444, 3)
RVXJ_MCU_FORWARD(rvxiBGR555ToYCbCr422LS_MCU_16u16s_C3P3R, uint16_t, FetchBGR555, S422, 3)
RVXJ_MCU_FORWARD(rvxiBGR555ToYCbCr411LS_MCU_16u16s_C3P3R, uint16_t, FetchBGR555, S411, 3)
RVXJ_MCU_FORWARD(rvxiBGR565ToYCbCr444LS_MCU_16u16s_C3P3R, uint16_t, FetchBGR565, S444, 3)
RVXJ_MCU_FORWARD(rvxiBGR565ToYCbCr422LS_MCU_16u16s_C3P3R, uint16_t, FetchBGR565, S422, 3)
RVXJ_MCU_FORWARD(rvxiBGR565ToYCbCr411LS_MCU_16u16s_C3P3R, uint16_t, FetchBGR565, S411, 3)
RVXJ_MCU_FORWARD(rvxiCMYKToYCCK444LS_MCU_8u16s_C4P4R, uint8_t, FetchCMYK, S444, 4)
RVXJ_MCU_FORWARD(rvxiCMYKToYCCK422LS_MCU_8u16s_C4P4R, uint8_t, FetchCMYK, S422, 4)
RVXJ_MCU_FORWARD(rvxiCMYKToYCCK411LS_MCU_8u16s_C4P4R, uint8_t, FetchCMYK, S411, 4)
RVXJ_MCU_FORWARD(rvxiSampleDown444LS_MCU_8u16s_C3P3R, uint8_t, FetchYCbCr, S444, 3)
RVXJ_MCU_FORWARD(rvxiSampleDown422LS_MCU_8u16s_C3P3R, uint8_t, FetchYCbCr, S422, 3)
RVXJ_MCU_FORWARD(rvxiSampleDown411LS_MCU_8u16s_C3P3R, uint8_t, FetchYCbCr, S411, 3)

// Interleaved 4:2:2 (Y0 Cb0 Y1 Cr0 Y2 Cb1 Y3 Cr1 ...), 16 x 8 pixels: the
// chroma is already at half horizontal resolution and is only split off and
// level-shifted, with no filtering.
RVXJ_EXPORT RvxStatus rvxiSplit422LS_MCU_8u16s_C2P3R(const uint8_t* pSrc, int srcStep,
                                                     int16_t* pDstMCU[3]) {
  RvxStatus st = checkMcu<3>(pSrc, srcStep, pDstMCU);
  if (st != rvxStatusOk) return st;
  int16_t* yBlocks = pDstMCU[0];
  int16_t* cbBlock = pDstMCU[1];
  int16_t* crBlock = pDstMCU[2];
  const __m128i lowByte16 = _mm_set1_epi16(0x00FF), lowByte32 = _mm_set1_epi32(0xFF);
  const __m128i bias = _mm_set1_epi16(128);
  for (int y = 0; y < 8; ++y) {
    const uint8_t* row = ownrj_Row(pSrc, srcStep, y);
    // Pixels 0-7 and 8-15: their Y bytes are the even bytes; in each 4-byte
    // group Y Cb Y Cr, Cb is byte 1 and Cr byte 3.
    const __m128i v0 = loadu(row), v1 = loadu(row + 16);
    store8(yBlocks + 8 * y, _mm_sub_epi16(_mm_and_si128(v0, lowByte16), bias));
    store8(yBlocks + 64 + 8 * y, _mm_sub_epi16(_mm_and_si128(v1, lowByte16), bias));
    const __m128i cb = _mm_packs_epi32(_mm_and_si128(_mm_srli_epi32(v0, 8), lowByte32),
                                       _mm_and_si128(_mm_srli_epi32(v1, 8), lowByte32));
    const __m128i cr = _mm_packs_epi32(_mm_srli_epi32(v0, 24), _mm_srli_epi32(v1, 24));
    store8(cbBlock + 8 * y, _mm_sub_epi16(cb, bias));
    store8(crBlock + 8 * y, _mm_sub_epi16(cr, bias));
  }
  return rvxStatusOk;
}
