// MCU inverse conversions: the level-shifted 16-bit blocks of one MCU to
// interleaved pixels (RGB, BGR, BGR555, BGR565, CMYK, or the three planes as
// they are), with chroma replication, for 4:4:4, 4:2:2 and 4:1:1 sampling.
//
// One kernel serves all of them: for each group of chroma it prepares what
// the pixels share (colour terms or shifted bytes), then forms 16 pixels at a
// time in SSE2 registers (one 16-pixel row, or two 8-pixel rows) and hands
// their channel bytes to an output writer.  Rows are written top to bottom,
// each with stores that cover exactly its own bytes, so with overlapping
// destination rows a later row wins.

#include "mcu/mcu_inverse.h"

namespace {

// Four byte vectors, one per output channel: byte i holds the channel of
// lane i (pixel i of a 16-pixel row; of two 8-pixel rows, bytes 8-15 are the
// second row).
struct Channels {
  __m128i c[4];
};

// ---------------------------------------------------------------------------
// Inverse colour equations of ITU-T T.871 in 16.16 fixed point:
//   tR = (91881 Cr) >> 16
//   tG = (-22554 Cb - 46802 Cr) >> 16      (one shift of the sum)
//   tB = (116130 Cb) >> 16
// in 32-bit two's-complement arithmetic: the products and the sum wrap modulo
// 2^32, the shift is arithmetic (rounds toward minus infinity) and no rounding
// term is added.  The constants are 1.402, 0.34414, 0.71414 and 1.772 scaled
// by 2^16.
//
// A 32-bit value shifted right arithmetically by 16 is its upper half read
// as a signed 16-bit number.  For P = A x 2^16 + B, the upper half of P modulo
// 2^32 is A + floor(B / 2^16) modulo 2^16.  So each term is computed exactly,
// wrap included, in 16-bit lanes with wrapping additions, once its constant
// is split into a multiple of 2^16 and a 16-bit signed part:
//   91881 = 65536 + 26345:     tR = Cr + hi16(26345 Cr)
//   116130 = 131072 - 14942:   tB = 2 Cb + hi16(-14942 Cb)
//   -46802 = -65536 + 18734:   tG = -Cr + floor((-22554 Cb + 18734 Cr) / 2^16)
// where hi16 is the upper half of the exact 32-bit product (pmulhw).  The
// inner sum of tG is exact in 32 bits (pmaddwd; its magnitude stays below
// 2^31), and shifted it fits in 16 bits.
struct ChromaTerms {
  __m128i r, g, b;  // eight signed 16-bit terms each
};

inline ChromaTerms ComputeTerms(__m128i cb, __m128i cr) {
  // (Cb, Cr) pairs times (-22554, 18734), summed per pair.
  const __m128i kG = _mm_set1_epi32(static_cast<int>((18734u << 16) | static_cast<uint16_t>(-22554)));
  const __m128i gLo = _mm_srai_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(cb, cr), kG), 16);
  const __m128i gHi = _mm_srai_epi32(_mm_madd_epi16(_mm_unpackhi_epi16(cb, cr), kG), 16);
  ChromaTerms t;
  t.r = _mm_add_epi16(cr, _mm_mulhi_epi16(cr, _mm_set1_epi16(26345)));
  t.g = _mm_sub_epi16(_mm_packs_epi32(gLo, gHi), cr);
  t.b = _mm_add_epi16(_mm_add_epi16(cb, cb), _mm_mulhi_epi16(cb, _mm_set1_epi16(-14942)));
  return t;
}

// clamp(Y + t + 128) for sixteen pixels.  Y + t is added first: where that
// saturates, the exact Y + t + 128 lies beyond 0..255 on the same side, so
// the saturating adds and the clamped shift give the clamp of the exact sum.
inline __m128i Channel16(__m128i yLo, __m128i yHi, __m128i tLo, __m128i tHi) {
  return ownrj_Shift128x8u(_mm_adds_epi16(yLo, tLo), _mm_adds_epi16(yHi, tHi));
}

// Luminance (or K) of the 16 lanes.
template <class Mcu>
inline void LoadLuma(const int16_t* p, __m128i* lo, __m128i* hi) {
  *lo = ownrj_Load8x16s(p);
  *hi = ownrj_Load8x16s(p + Mcu::kLumaHi);
}

// ---- converters ----
// Chroma<Mcu>() prepares what the pixels of chroma group g share;
// Pixels<Mcu>() adds the luminance at element `luma` and gives the channel
// bytes of 16 lanes.

// YCbCr to R, G, B.  The chroma terms of the 16 lanes are formed once per
// group: replicated over horizontal pairs, or eight per row of a two-row 444
// group.
struct ToRGB {
  static constexpr int kPlanes = 3;
  struct Shared {
    __m128i t[3][2];  // R, G, B terms of lanes 0-7 and 8-15
  };
  template <class Mcu>
  static Shared Chroma(const int16_t* const* planes, int g) {
    const int e = Mcu::ChromaGroup(g);
    const ChromaTerms lo = ComputeTerms(ownrj_Load8x16s(planes[1] + e), ownrj_Load8x16s(planes[2] + e));
    const __m128i tLo[3] = {lo.r, lo.g, lo.b};
    Shared s;
    if (Mcu::kReplicate) {
      for (int i = 0; i < 3; ++i) {
        s.t[i][0] = _mm_unpacklo_epi16(tLo[i], tLo[i]);
        s.t[i][1] = _mm_unpackhi_epi16(tLo[i], tLo[i]);
      }
    } else {
      const ChromaTerms hi = ComputeTerms(ownrj_Load8x16s(planes[1] + e + 8), ownrj_Load8x16s(planes[2] + e + 8));
      const __m128i tHi[3] = {hi.r, hi.g, hi.b};
      for (int i = 0; i < 3; ++i) {
        s.t[i][0] = tLo[i];
        s.t[i][1] = tHi[i];
      }
    }
    return s;
  }
  template <class Mcu>
  static Channels Pixels(const Shared& s, const int16_t* const* planes, int luma) {
    __m128i yLo, yHi;
    LoadLuma<Mcu>(planes[0] + luma, &yLo, &yHi);
    Channels ch;
    for (int i = 0; i < 3; ++i)
      ch.c[i] = Channel16(yLo, yHi, s.t[i][0], s.t[i][1]);
    ch.c[3] = _mm_setzero_si128();
    return ch;
  }
};

// YCCK to C, M, Y = 255 - R, G, B of the clamped values, and K = clamp(k + 128).
struct ToCMYK {
  static constexpr int kPlanes = 4;
  using Shared = ToRGB::Shared;
  template <class Mcu>
  static Shared Chroma(const int16_t* const* planes, int g) {
    return ToRGB::Chroma<Mcu>(planes, g);
  }
  template <class Mcu>
  static Channels Pixels(const Shared& s, const int16_t* const* planes, int luma) {
    Channels ch = ToRGB::Pixels<Mcu>(s, planes, luma);
    const __m128i ones = _mm_set1_epi8(-1);
    for (int i = 0; i < 3; ++i) ch.c[i] = _mm_xor_si128(ch.c[i], ones);
    __m128i kLo, kHi;
    LoadLuma<Mcu>(planes[3] + luma, &kLo, &kHi);
    ch.c[3] = ownrj_Shift128x8u(kLo, kHi);
    return ch;
  }
};

// No colour transform: byte k of a pixel is clamp(v + 128) of plane k.  The
// shifted chroma bytes are replicated over the pixels they cover.
struct LevelOnly {
  static constexpr int kPlanes = 3;
  struct Shared {
    __m128i cb, cr;  // bytes of the 16 lanes
  };
  template <class Mcu>
  static Shared Chroma(const int16_t* const* planes, int g) {
    const int e = Mcu::ChromaGroup(g);
    Shared s;
    if (Mcu::kReplicate) {
      const __m128i both = ownrj_Shift128x8u(ownrj_Load8x16s(planes[1] + e), ownrj_Load8x16s(planes[2] + e));
      const __m128i cr = _mm_srli_si128(both, 8);
      s.cb = _mm_unpacklo_epi8(both, both);
      s.cr = _mm_unpacklo_epi8(cr, cr);
    } else {
      s.cb = ownrj_Shift128x8u(ownrj_Load8x16s(planes[1] + e), ownrj_Load8x16s(planes[1] + e + 8));
      s.cr = ownrj_Shift128x8u(ownrj_Load8x16s(planes[2] + e), ownrj_Load8x16s(planes[2] + e + 8));
    }
    return s;
  }
  template <class Mcu>
  static Channels Pixels(const Shared& s, const int16_t* const* planes, int luma) {
    __m128i yLo, yHi;
    LoadLuma<Mcu>(planes[0] + luma, &yLo, &yHi);
    Channels ch;
    ch.c[0] = ownrj_Shift128x8u(yLo, yHi);
    ch.c[1] = s.cb;
    ch.c[2] = s.cr;
    ch.c[3] = _mm_setzero_si128();
    return ch;
  }
};

// ---- writers: channel bytes of 16 lanes to the destination ----
// Store16(d, ch) writes one 16-pixel row at d; Store8x2(d0, d1, ch) writes
// lanes 0-7 as the row at d0, then lanes 8-15 as the row at d1.  Each writes
// only the bytes of its rows, in ascending order.

// Writers whose Pack() gives the 16 pixels' bytes as kVectors vectors in
// memory order; half of them make an 8-pixel row.
inline void StoreVectors(uint8_t* d, const __m128i* v, int n) {
  for (int i = 0; i < n; ++i) _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 16 * i), v[i]);
}

template <class Packer>
struct PackedWriter {
  static constexpr int kVectors = Packer::kVectors;
  static_assert(kVectors % 2 == 0, "an 8-pixel row is whole vectors");
  static void Store16(uint8_t* d, const Channels& ch) {
    __m128i v[kVectors];
    Packer::Pack(ch, v);
    StoreVectors(d, v, kVectors);
  }
  static void Store8x2(uint8_t* d0, uint8_t* d1, const Channels& ch) {
    __m128i v[kVectors];
    Packer::Pack(ch, v);
    StoreVectors(d0, v, kVectors / 2);
    StoreVectors(d1, v + kVectors / 2, kVectors / 2);
  }
};

// Three bytes a pixel; channel A0, A1, A2 goes to byte 0, 1, 2.  A pixel pair
// is three 16-bit words: (a0, b0), (c0, a1), (b1, c1).  Two pairs go into one
// vector, each in a 64-bit lane with two zero bytes after its six, and every
// lane is stored with 8 bytes at its place; the two spare bytes fall where
// the next pair's store overwrites them.  The last two pairs of a row are
// closed up into 12 bytes and stored exactly, so nothing beyond the row is
// touched.
template <int A0, int A1, int A2>
struct Bytes3 {
  // Pairs 0-1, 2-3, 4-5 and 6-7 (pixels 0-3, ..., 12-15).
  static void Pairs(const Channels& ch, __m128i x[4]) {
    const __m128i lo = _mm_set1_epi16(0x00FF), hi = _mm_set1_epi16(-256);
    const __m128i a = ch.c[A0], b = ch.c[A1], c = ch.c[A2];
    const __m128i w1 = _mm_or_si128(_mm_and_si128(a, lo), _mm_slli_epi16(b, 8));
    const __m128i w2 = _mm_or_si128(_mm_and_si128(c, lo), _mm_and_si128(a, hi));
    const __m128i w3 = _mm_or_si128(_mm_srli_epi16(b, 8), _mm_and_si128(c, hi));
    const __m128i zero = _mm_setzero_si128();
    const __m128i w12Lo = _mm_unpacklo_epi16(w1, w2), w3Lo = _mm_unpacklo_epi16(w3, zero);
    const __m128i w12Hi = _mm_unpackhi_epi16(w1, w2), w3Hi = _mm_unpackhi_epi16(w3, zero);
    x[0] = _mm_unpacklo_epi32(w12Lo, w3Lo);
    x[1] = _mm_unpackhi_epi32(w12Lo, w3Lo);
    x[2] = _mm_unpacklo_epi32(w12Hi, w3Hi);
    x[3] = _mm_unpackhi_epi32(w12Hi, w3Hi);
  }
  // The two pairs of x at d: 8 bytes each, the second one's spare bytes at
  // d + 12, which the next store covers.
  static void Loose(uint8_t* d, __m128i x) {
    _mm_storel_epi64(reinterpret_cast<__m128i*>(d), x);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(d + 6), _mm_srli_si128(x, 8));
  }
  // The two pairs of x as exactly 12 bytes at d: bytes 0-7 are the first
  // pair and its two zero bytes, then bytes 4-11 are the first pair's last
  // word and the second pair.
  static void Exact(uint8_t* d, __m128i x) {
    _mm_storel_epi64(reinterpret_cast<__m128i*>(d), x);
    const __m128i tail = _mm_or_si128(_mm_srli_epi64(x, 32), _mm_slli_epi64(_mm_srli_si128(x, 8), 16));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(d + 4), tail);
  }
  static void Store16(uint8_t* d, const Channels& ch) {
    __m128i x[4];
    Pairs(ch, x);
    Loose(d, x[0]);
    Loose(d + 12, x[1]);
    Loose(d + 24, x[2]);
    Exact(d + 36, x[3]);
  }
  static void Store8x2(uint8_t* d0, uint8_t* d1, const Channels& ch) {
    __m128i x[4];
    Pairs(ch, x);
    Loose(d0, x[0]);
    Exact(d0 + 12, x[1]);
    Loose(d1, x[2]);
    Exact(d1 + 12, x[3]);
  }
};
using OutInOrder = Bytes3<0, 1, 2>;  // R, G, B, or planes 0, 1, 2
using OutBGR = Bytes3<2, 1, 0>;

// Four bytes a pixel, channels 0-3 in order.
struct Pack4 {
  static constexpr int kVectors = 4;
  static void Pack(const Channels& ch, __m128i* v) {
    const __m128i abLo = _mm_unpacklo_epi8(ch.c[0], ch.c[1]), cdLo = _mm_unpacklo_epi8(ch.c[2], ch.c[3]);
    const __m128i abHi = _mm_unpackhi_epi8(ch.c[0], ch.c[1]), cdHi = _mm_unpackhi_epi8(ch.c[2], ch.c[3]);
    v[0] = _mm_unpacklo_epi16(abLo, cdLo);
    v[1] = _mm_unpackhi_epi16(abLo, cdLo);
    v[2] = _mm_unpacklo_epi16(abHi, cdHi);
    v[3] = _mm_unpackhi_epi16(abHi, cdHi);
  }
};
using OutCMYK = PackedWriter<Pack4>;

// Packed 16-bit words from R, G, B (channels 0, 1, 2), low byte first (x86
// byte order).  The low bits of each channel are dropped:
//   BGR555: B >> 3 | (G & 0xF8) << 2 | (R & 0xF8) << 7   (bit 15 zero)
//   BGR565: B >> 3 | (G & 0xFC) << 3 | (R & 0xF8) << 8
template <bool k565>
struct PackWords {
  static constexpr int kVectors = 2;
  static __m128i Words(__m128i r, __m128i g, __m128i b) {
    const __m128i mask5 = _mm_set1_epi16(0xF8);
    const __m128i gMask = _mm_set1_epi16(k565 ? 0xFC : 0xF8);
    const __m128i w = _mm_or_si128(_mm_srli_epi16(b, 3),
                                   _mm_slli_epi16(_mm_and_si128(g, gMask), k565 ? 3 : 2));
    return _mm_or_si128(w, _mm_slli_epi16(_mm_and_si128(r, mask5), k565 ? 8 : 7));
  }
  static void Pack(const Channels& ch, __m128i* v) {
    const __m128i zero = _mm_setzero_si128();
    v[0] = Words(_mm_unpacklo_epi8(ch.c[0], zero), _mm_unpacklo_epi8(ch.c[1], zero),
                 _mm_unpacklo_epi8(ch.c[2], zero));
    v[1] = Words(_mm_unpackhi_epi8(ch.c[0], zero), _mm_unpackhi_epi8(ch.c[1], zero),
                 _mm_unpackhi_epi8(ch.c[2], zero));
  }
};
using Out555 = PackedWriter<PackWords<false>>;
using Out565 = PackedWriter<PackWords<true>>;

// ---------------------------------------------------------------------------
// The kernel: checks, then per chroma group the shared chroma work and the
// pixels of its rows, 16 lanes at a time, each row stored whole before the
// next.
template <class Mcu, class Conv, class Out>
RvxStatus McuInverse(const int16_t* const* pSrcMCU, void* pDst, int dstStep) {
  const RvxStatus st = ownrj_McuInvCheck(pSrcMCU, pDst, dstStep, Conv::kPlanes);
  if (st != rvxStatusOk) return st;
  const int16_t* planes[4];
  for (int i = 0; i < Conv::kPlanes; ++i) planes[i] = pSrcMCU[i];
  uint8_t* dst = static_cast<uint8_t*>(pDst);
  for (int g = 0; g < Mcu::kGroups; ++g) {
    const typename Conv::Shared shared = Conv::template Chroma<Mcu>(planes, g);
    const int r0 = g * Mcu::kRowsPerGroup;
    if (Mcu::kW == 8) {
      // Lanes 0-7 are row r0, lanes 8-15 row r0 + 1.
      Out::Store8x2(ownrj_Row(dst, dstStep, r0), ownrj_Row(dst, dstStep, r0 + 1),
                    Conv::template Pixels<Mcu>(shared, planes, Mcu::LumaRow(r0)));
    } else {
      for (int r = r0; r < r0 + Mcu::kRowsPerGroup; ++r)
        Out::Store16(ownrj_Row(dst, dstStep, r), Conv::template Pixels<Mcu>(shared, planes, Mcu::LumaRow(r)));
    }
  }
  return rvxStatusOk;
}

}  // namespace

// ---- exported entry points ----
#define RVXJ_MCU_INVERSE(name, mcu, conv, out, planes, dstType)                              \
  RVXJ_EXPORT RvxStatus name(const int16_t* const pSrcMCU[planes], dstType* pDst, int dstStep) { \
    return McuInverse<mcu, conv, out>(pSrcMCU, pDst, dstStep);                               \
  }

RVXJ_MCU_INVERSE(rvxiYCbCr444ToRGBLS_MCU_16s8u_P3C3R, ownrj_Mcu444, ToRGB, OutInOrder, 3, uint8_t)
RVXJ_MCU_INVERSE(rvxiYCbCr444ToBGRLS_MCU_16s8u_P3C3R, ownrj_Mcu444, ToRGB, OutBGR, 3, uint8_t)
RVXJ_MCU_INVERSE(rvxiYCbCr422ToRGBLS_MCU_16s8u_P3C3R, ownrj_Mcu422, ToRGB, OutInOrder, 3, uint8_t)
RVXJ_MCU_INVERSE(rvxiYCbCr422ToBGRLS_MCU_16s8u_P3C3R, ownrj_Mcu422, ToRGB, OutBGR, 3, uint8_t)
RVXJ_MCU_INVERSE(rvxiYCbCr411ToRGBLS_MCU_16s8u_P3C3R, ownrj_Mcu411, ToRGB, OutInOrder, 3, uint8_t)
RVXJ_MCU_INVERSE(rvxiYCbCr411ToBGRLS_MCU_16s8u_P3C3R, ownrj_Mcu411, ToRGB, OutBGR, 3, uint8_t)

RVXJ_MCU_INVERSE(rvxiYCbCr444ToBGR555LS_MCU_16s16u_P3C3R, ownrj_Mcu444, ToRGB, Out555, 3, uint16_t)
RVXJ_MCU_INVERSE(rvxiYCbCr444ToBGR565LS_MCU_16s16u_P3C3R, ownrj_Mcu444, ToRGB, Out565, 3, uint16_t)
RVXJ_MCU_INVERSE(rvxiYCbCr422ToBGR555LS_MCU_16s16u_P3C3R, ownrj_Mcu422, ToRGB, Out555, 3, uint16_t)
RVXJ_MCU_INVERSE(rvxiYCbCr422ToBGR565LS_MCU_16s16u_P3C3R, ownrj_Mcu422, ToRGB, Out565, 3, uint16_t)
RVXJ_MCU_INVERSE(rvxiYCbCr411ToBGR555LS_MCU_16s16u_P3C3R, ownrj_Mcu411, ToRGB, Out555, 3, uint16_t)
RVXJ_MCU_INVERSE(rvxiYCbCr411ToBGR565LS_MCU_16s16u_P3C3R, ownrj_Mcu411, ToRGB, Out565, 3, uint16_t)

RVXJ_MCU_INVERSE(rvxiYCCK444ToCMYKLS_MCU_16s8u_P4C4R, ownrj_Mcu444, ToCMYK, OutCMYK, 4, uint8_t)
RVXJ_MCU_INVERSE(rvxiYCCK422ToCMYKLS_MCU_16s8u_P4C4R, ownrj_Mcu422, ToCMYK, OutCMYK, 4, uint8_t)
RVXJ_MCU_INVERSE(rvxiYCCK411ToCMYKLS_MCU_16s8u_P4C4R, ownrj_Mcu411, ToCMYK, OutCMYK, 4, uint8_t)

RVXJ_MCU_INVERSE(rvxiSampleUp444LS_MCU_16s8u_P3C3R, ownrj_Mcu444, LevelOnly, OutInOrder, 3, uint8_t)
RVXJ_MCU_INVERSE(rvxiSampleUp422LS_MCU_16s8u_P3C3R, ownrj_Mcu422, LevelOnly, OutInOrder, 3, uint8_t)
RVXJ_MCU_INVERSE(rvxiSampleUp411LS_MCU_16s8u_P3C3R, ownrj_Mcu411, LevelOnly, OutInOrder, 3, uint8_t)
