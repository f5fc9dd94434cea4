// MCU inverse conversions: the level-shifted 16-bit blocks of one MCU to
// interleaved pixels (RGB, BGR, BGR555, BGR565, CMYK, or the three planes as
// they are), with chroma replication, for 4:4:4, 4:2:2 and 4:1:1 sampling.
//
// One kernel serves all of them: per pixel row it loads the luminance row
// (8 or 16 values) and the chroma row (8 values), forms the channel bytes in
// SSE2 registers and hands them to an output writer.  Rows are written top to
// bottom, each with stores that cover exactly its own bytes, so with
// overlapping destination rows a later row wins.
#include "mcu/mcu_inverse.h"

namespace {

// Four byte vectors, one per output channel in pixel order: bytes 0..W-1 hold
// the channel of pixels 0..W-1.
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
// SSE2 has no 32-bit multiply, so each constant is split into a 16-bit signed
// part, which pmaddwd multiplies exactly, and a multiple of 2^16, which is the
// 16-bit value placed in the upper half of a 32-bit lane (its product modulo
// 2^32):
//   91881 = 65536 + 26345,  -46802 = -65536 + 18734,  116130 = 131072 - 14942.
// The 32-bit additions wrap like the products they stand for.
struct ChromaTerms {
  __m128i r, g, b;  // eight signed 16-bit terms each
};

// The 32-bit lane constant for pmaddwd on (Cb, Cr) pairs.
constexpr int Pair(int cbCoef, int crCoef) {
  return static_cast<int>((static_cast<uint32_t>(crCoef) << 16) | static_cast<uint16_t>(cbCoef));
}

// The three 32-bit sums, shifted, for four chroma samples.  cbcr holds the
// (Cb, Cr) pairs; cb16 and cr16 hold Cb and Cr times 2^16 modulo 2^32.
inline void Terms4(__m128i cbcr, __m128i cb16, __m128i cr16, __m128i* r, __m128i* g, __m128i* b) {
  const __m128i pr = _mm_add_epi32(_mm_madd_epi16(cbcr, _mm_set1_epi32(Pair(0, 26345))), cr16);
  const __m128i pg = _mm_sub_epi32(_mm_madd_epi16(cbcr, _mm_set1_epi32(Pair(-22554, 18734))), cr16);
  const __m128i pb = _mm_add_epi32(_mm_madd_epi16(cbcr, _mm_set1_epi32(Pair(-14942, 0))),
                                   _mm_slli_epi32(cb16, 1));
  *r = _mm_srai_epi32(pr, 16);
  *g = _mm_srai_epi32(pg, 16);
  *b = _mm_srai_epi32(pb, 16);
}

inline ChromaTerms Chroma(__m128i cb, __m128i cr) {
  const __m128i zero = _mm_setzero_si128();
  __m128i rLo, gLo, bLo, rHi, gHi, bHi;
  Terms4(_mm_unpacklo_epi16(cb, cr), _mm_unpacklo_epi16(zero, cb), _mm_unpacklo_epi16(zero, cr), &rLo,
         &gLo, &bLo);
  Terms4(_mm_unpackhi_epi16(cb, cr), _mm_unpackhi_epi16(zero, cb), _mm_unpackhi_epi16(zero, cr), &rHi,
         &gHi, &bHi);
  // Every term is an arithmetic shift of a 32-bit value by 16, so it fits in
  // 16 bits and the signed pack is exact.
  ChromaTerms t;
  t.r = _mm_packs_epi32(rLo, rHi);
  t.g = _mm_packs_epi32(gLo, gHi);
  t.b = _mm_packs_epi32(bLo, bHi);
  return t;
}

// clamp(Y + t + 128) for eight pixels.  Y + t is added first: where that
// saturates, the exact Y + t + 128 lies beyond 0..255 on the same side, so
// the saturating adds and the unsigned pack give the clamp of the exact sum.
inline __m128i Channel16(__m128i y, __m128i t) { return ownrj_Shift128x16(_mm_adds_epi16(y, t)); }

// Luminance (or K) of pixels 0-7 and, for a 16-pixel row, 8-15.
template <int W>
inline void LoadLuma(const int16_t* p, __m128i* lo, __m128i* hi) {
  *lo = ownrj_Load8x16s(p);
  *hi = W == 16 ? ownrj_Load8x16s(p + 64) : *lo;
}

// One channel's bytes from the luminance lanes and the chroma terms of the
// row: at 16 pixels each term serves a horizontal pair.
template <int W>
inline __m128i ColourBytes(__m128i yLo, __m128i yHi, __m128i t) {
  if (W == 8) return _mm_packus_epi16(Channel16(yLo, t), _mm_setzero_si128());
  return _mm_packus_epi16(Channel16(yLo, _mm_unpacklo_epi16(t, t)),
                          Channel16(yHi, _mm_unpackhi_epi16(t, t)));
}

// ---- converters: planes and the row's element offsets to channel bytes ----

// YCbCr to R, G, B.
struct ToRGB {
  static constexpr int kPlanes = 3;
  template <int W>
  static Channels Row(const int16_t* const* planes, int luma, int chroma) {
    __m128i yLo, yHi;
    LoadLuma<W>(planes[0] + luma, &yLo, &yHi);
    const ChromaTerms t = Chroma(ownrj_Load8x16s(planes[1] + chroma), ownrj_Load8x16s(planes[2] + chroma));
    Channels ch;
    ch.c[0] = ColourBytes<W>(yLo, yHi, t.r);
    ch.c[1] = ColourBytes<W>(yLo, yHi, t.g);
    ch.c[2] = ColourBytes<W>(yLo, yHi, t.b);
    ch.c[3] = _mm_setzero_si128();
    return ch;
  }
};

// YCCK to C, M, Y = 255 - R, G, B of the clamped values, and K = clamp(k + 128).
struct ToCMYK {
  static constexpr int kPlanes = 4;
  template <int W>
  static Channels Row(const int16_t* const* planes, int luma, int chroma) {
    Channels ch = ToRGB::Row<W>(planes, luma, chroma);
    const __m128i ones = _mm_set1_epi8(-1);
    for (int i = 0; i < 3; ++i) ch.c[i] = _mm_xor_si128(ch.c[i], ones);
    __m128i kLo, kHi;
    LoadLuma<W>(planes[3] + luma, &kLo, &kHi);
    ch.c[3] = ownrj_Shift128x8u(kLo, kHi);
    return ch;
  }
};

// No colour transform: byte k of a pixel is clamp(v + 128) of plane k.  The
// shifted chroma bytes are replicated over the pixels they cover.
struct LevelOnly {
  static constexpr int kPlanes = 3;
  template <int W>
  static Channels Row(const int16_t* const* planes, int luma, int chroma) {
    __m128i yLo, yHi;
    LoadLuma<W>(planes[0] + luma, &yLo, &yHi);
    Channels ch;
    ch.c[0] = ownrj_Shift128x8u(yLo, yHi);
    for (int k = 1; k < 3; ++k) {
      const __m128i s = ownrj_Shift128x8u(ownrj_Load8x16s(planes[k] + chroma), _mm_setzero_si128());
      ch.c[k] = W == 16 ? _mm_unpacklo_epi8(s, s) : s;
    }
    ch.c[3] = _mm_setzero_si128();
    return ch;
  }
};

// ---- writers: channel bytes to the W pixels of one destination row ----

// Four pixels held as 32-bit lanes (byte 3 zero) to 12 packed bytes at bytes
// 0-11, bytes 12-15 zero.
inline __m128i Pack4To3(__m128i p) {
  const __m128i lo32 = _mm_set_epi32(0, -1, 0, -1);
  // In each 64-bit lane: pixel 0 at bits 0-23, pixel 1 moved to bits 24-47.
  const __m128i q = _mm_or_si128(_mm_and_si128(p, lo32), _mm_slli_epi64(_mm_srli_epi64(p, 32), 24));
  return _mm_or_si128(_mm_move_epi64(q), _mm_slli_si128(_mm_srli_si128(q, 8), 6));
}

// Three bytes a pixel; channel A0, A1, A2 goes to byte 0, 1, 2.
template <int A0, int A1, int A2>
struct Bytes3 {
  template <int W>
  static void Store(uint8_t* d, const Channels& ch) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i a = ch.c[A0], b = ch.c[A1], c = ch.c[A2];
    const __m128i abLo = _mm_unpacklo_epi8(a, b), cLo = _mm_unpacklo_epi8(c, zero);
    const __m128i q0 = Pack4To3(_mm_unpacklo_epi16(abLo, cLo));
    const __m128i q1 = Pack4To3(_mm_unpackhi_epi16(abLo, cLo));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_or_si128(q0, _mm_slli_si128(q1, 12)));
    if (W == 8) {
      _mm_storel_epi64(reinterpret_cast<__m128i*>(d + 16), _mm_srli_si128(q1, 4));
      return;
    }
    const __m128i abHi = _mm_unpackhi_epi8(a, b), cHi = _mm_unpackhi_epi8(c, zero);
    const __m128i q2 = Pack4To3(_mm_unpacklo_epi16(abHi, cHi));
    const __m128i q3 = Pack4To3(_mm_unpackhi_epi16(abHi, cHi));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 16),
                     _mm_or_si128(_mm_srli_si128(q1, 4), _mm_slli_si128(q2, 8)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 32),
                     _mm_or_si128(_mm_srli_si128(q2, 8), _mm_slli_si128(q3, 4)));
  }
};
using StoreRGB = Bytes3<0, 1, 2>;
using StoreBGR = Bytes3<2, 1, 0>;

// Four bytes a pixel, channels 0-3 in order.
struct Bytes4 {
  template <int W>
  static void Store(uint8_t* d, const Channels& ch) {
    const __m128i ab = _mm_unpacklo_epi8(ch.c[0], ch.c[1]), cd = _mm_unpacklo_epi8(ch.c[2], ch.c[3]);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_unpacklo_epi16(ab, cd));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 16), _mm_unpackhi_epi16(ab, cd));
    if (W == 8) return;
    const __m128i ab2 = _mm_unpackhi_epi8(ch.c[0], ch.c[1]), cd2 = _mm_unpackhi_epi8(ch.c[2], ch.c[3]);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 32), _mm_unpacklo_epi16(ab2, cd2));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 48), _mm_unpackhi_epi16(ab2, cd2));
  }
};

// Packed 16-bit words from R, G, B (channels 0, 1, 2), stored low byte first
// (x86 byte order) at any address.  The low bits of each channel are dropped:
//   BGR555: B >> 3 | (G & 0xF8) << 2 | (R & 0xF8) << 7   (bit 15 zero)
//   BGR565: B >> 3 | (G & 0xFC) << 3 | (R & 0xF8) << 8
template <bool k565>
struct Packed16 {
  static __m128i Words(__m128i r, __m128i g, __m128i b) {
    const __m128i mask5 = _mm_set1_epi16(0xF8);
    const __m128i gMask = _mm_set1_epi16(k565 ? 0xFC : 0xF8);
    const __m128i w = _mm_or_si128(_mm_srli_epi16(b, 3),
                                   _mm_slli_epi16(_mm_and_si128(g, gMask), k565 ? 3 : 2));
    return _mm_or_si128(w, _mm_slli_epi16(_mm_and_si128(r, mask5), k565 ? 8 : 7));
  }
  template <int W>
  static void Store(uint8_t* d, const Channels& ch) {
    const __m128i zero = _mm_setzero_si128();
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d),
                     Words(_mm_unpacklo_epi8(ch.c[0], zero), _mm_unpacklo_epi8(ch.c[1], zero),
                           _mm_unpacklo_epi8(ch.c[2], zero)));
    if (W == 8) return;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 16),
                     Words(_mm_unpackhi_epi8(ch.c[0], zero), _mm_unpackhi_epi8(ch.c[1], zero),
                           _mm_unpackhi_epi8(ch.c[2], zero)));
  }
};

// ---------------------------------------------------------------------------
// The kernel: checks, then one converter and writer call per pixel row.
template <class Mcu, class Conv, class Out>
RvxStatus McuInverse(const int16_t* const* pSrcMCU, void* pDst, int dstStep) {
  const RvxStatus st = ownrj_McuInvCheck(pSrcMCU, pDst, dstStep, Conv::kPlanes);
  if (st != rvxStatusOk) return st;
  const int16_t* planes[4];
  for (int i = 0; i < Conv::kPlanes; ++i) planes[i] = pSrcMCU[i];
  uint8_t* dst = static_cast<uint8_t*>(pDst);
  for (int r = 0; r < Mcu::kH; ++r) {
    const Channels ch = Conv::template Row<Mcu::kW>(planes, Mcu::LumaRow(r), Mcu::ChromaRow(r));
    Out::template Store<Mcu::kW>(ownrj_Row(dst, dstStep, r), ch);
  }
  return rvxStatusOk;
}

}  // namespace

// ---- exported entry points ----
#define RVXJ_MCU_INVERSE(name, mcu, conv, out, planes, dstType)                              \
  RVXJ_EXPORT RvxStatus name(const int16_t* const pSrcMCU[planes], dstType* pDst, int dstStep) { \
    return McuInverse<mcu, conv, out>(pSrcMCU, pDst, dstStep);                               \
  }

RVXJ_MCU_INVERSE(rvxiYCbCr444ToRGBLS_MCU_16s8u_P3C3R, ownrj_Mcu444, ToRGB, StoreRGB, 3, uint8_t)
RVXJ_MCU_INVERSE(rvxiYCbCr444ToBGRLS_MCU_16s8u_P3C3R, ownrj_Mcu444, ToRGB, StoreBGR, 3, uint8_t)
RVXJ_MCU_INVERSE(rvxiYCbCr422ToRGBLS_MCU_16s8u_P3C3R, ownrj_Mcu422, ToRGB, StoreRGB, 3, uint8_t)
RVXJ_MCU_INVERSE(rvxiYCbCr422ToBGRLS_MCU_16s8u_P3C3R, ownrj_Mcu422, ToRGB, StoreBGR, 3, uint8_t)
RVXJ_MCU_INVERSE(rvxiYCbCr411ToRGBLS_MCU_16s8u_P3C3R, ownrj_Mcu411, ToRGB, StoreRGB, 3, uint8_t)
RVXJ_MCU_INVERSE(rvxiYCbCr411ToBGRLS_MCU_16s8u_P3C3R, ownrj_Mcu411, ToRGB, StoreBGR, 3, uint8_t)

RVXJ_MCU_INVERSE(rvxiYCbCr444ToBGR555LS_MCU_16s16u_P3C3R, ownrj_Mcu444, ToRGB, Packed16<false>, 3, uint16_t)
RVXJ_MCU_INVERSE(rvxiYCbCr444ToBGR565LS_MCU_16s16u_P3C3R, ownrj_Mcu444, ToRGB, Packed16<true>, 3, uint16_t)
RVXJ_MCU_INVERSE(rvxiYCbCr422ToBGR555LS_MCU_16s16u_P3C3R, ownrj_Mcu422, ToRGB, Packed16<false>, 3, uint16_t)
RVXJ_MCU_INVERSE(rvxiYCbCr422ToBGR565LS_MCU_16s16u_P3C3R, ownrj_Mcu422, ToRGB, Packed16<true>, 3, uint16_t)
RVXJ_MCU_INVERSE(rvxiYCbCr411ToBGR555LS_MCU_16s16u_P3C3R, ownrj_Mcu411, ToRGB, Packed16<false>, 3, uint16_t)
RVXJ_MCU_INVERSE(rvxiYCbCr411ToBGR565LS_MCU_16s16u_P3C3R, ownrj_Mcu411, ToRGB, Packed16<true>, 3, uint16_t)

RVXJ_MCU_INVERSE(rvxiYCCK444ToCMYKLS_MCU_16s8u_P4C4R, ownrj_Mcu444, ToCMYK, Bytes4, 4, uint8_t)
RVXJ_MCU_INVERSE(rvxiYCCK422ToCMYKLS_MCU_16s8u_P4C4R, ownrj_Mcu422, ToCMYK, Bytes4, 4, uint8_t)
RVXJ_MCU_INVERSE(rvxiYCCK411ToCMYKLS_MCU_16s8u_P4C4R, ownrj_Mcu411, ToCMYK, Bytes4, 4, uint8_t)

RVXJ_MCU_INVERSE(rvxiSampleUp444LS_MCU_16s8u_P3C3R, ownrj_Mcu444, LevelOnly, StoreRGB, 3, uint8_t)
RVXJ_MCU_INVERSE(rvxiSampleUp422LS_MCU_16s8u_P3C3R, ownrj_Mcu422, LevelOnly, StoreRGB, 3, uint8_t)
RVXJ_MCU_INVERSE(rvxiSampleUp411LS_MCU_16s8u_P3C3R, ownrj_Mcu411, LevelOnly, StoreRGB, 3, uint8_t)
