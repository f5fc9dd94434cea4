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
#include <string.h>

#include "core/own.h"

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

// ---- pixel fetches: the three components a colour model works on ----

// The components of an RGB pixel, converted to YCbCr by the JFIF transform.
struct Rgb {
  int r, g, b;
};

struct FetchRGB {
  static constexpr int kBytes = 3;
  static constexpr bool kBlack = false;
  static constexpr bool kIsYCbCr = false;
  static Rgb get(const uint8_t* p) { return {p[0], p[1], p[2]}; }
};

struct FetchBGR {
  static constexpr int kBytes = 3;
  static constexpr bool kBlack = false;
  static constexpr bool kIsYCbCr = false;
  static Rgb get(const uint8_t* p) { return {p[2], p[1], p[0]}; }
};

// Packed 16-bit pixels, low byte first, at any byte address.  Each field
// moves to the top of a byte with zero bits below it.
inline unsigned load16(const uint8_t* p) {
  uint16_t v;
  memcpy(&v, p, 2);
  return v;
}

struct FetchBGR555 {
  static constexpr int kBytes = 2;
  static constexpr bool kBlack = false;
  static constexpr bool kIsYCbCr = false;
  static Rgb get(const uint8_t* p) {
    const unsigned v = load16(p);  // bit 15 is not used
    return {static_cast<int>((v & 0x7C00) >> 7), static_cast<int>((v & 0x03E0) >> 2),
            static_cast<int>((v & 0x001F) << 3)};
  }
};

struct FetchBGR565 {
  static constexpr int kBytes = 2;
  static constexpr bool kBlack = false;
  static constexpr bool kIsYCbCr = false;
  static Rgb get(const uint8_t* p) {
    const unsigned v = load16(p);
    return {static_cast<int>((v & 0xF800) >> 8), static_cast<int>((v & 0x07E0) >> 3),
            static_cast<int>((v & 0x001F) << 3)};
  }
};

// CMYK: the complements of C, M, Y are R, G, B; K is only level-shifted.
struct FetchCMYK {
  static constexpr int kBytes = 4;
  static constexpr bool kBlack = true;
  static constexpr bool kIsYCbCr = false;
  static Rgb get(const uint8_t* p) { return {255 - p[0], 255 - p[1], 255 - p[2]}; }
  static int black(const uint8_t* p) { return p[3]; }
};

// Pixels already in YCbCr: no colour transform.  The fields hold Y, Cb, Cr.
struct FetchYCbCr {
  static constexpr int kBytes = 3;
  static constexpr bool kBlack = false;
  static constexpr bool kIsYCbCr = true;
  static Rgb get(const uint8_t* p) { return {p[0], p[1], p[2]}; }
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
  constexpr int kChromaShift = 16 + S::kLogPixels;

  for (int r = 0; r < 8; ++r) {
    for (int c = 0; c < 8; ++c) {
      // The 1, 2 or 4 pixels of chroma entry (r, c).
      int sa = 0, sb = 0, sc = 0;
      for (int dy = 0; dy < (1 << S::kLogY_); ++dy) {
        const int y = (r << S::kLogY_) + dy;
        const uint8_t* row = ownrj_Row(pSrc, srcStep, y);
        for (int dx = 0; dx < (1 << S::kLogX_); ++dx) {
          const int x = (c << S::kLogX_) + dx;
          const uint8_t* p = row + Px::kBytes * x;
          const Rgb v = Px::get(p);
          // Block (y div 8, x div 8) in raster order, entry (y mod 8, x mod 8).
          const int at = (((y >> 3) * S::kBlocksX + (x >> 3)) << 6) + ((y & 7) << 3) + (x & 7);
          if constexpr (Px::kIsYCbCr)
            yBlocks[at] = static_cast<int16_t>(v.r - 128);
          else
            yBlocks[at] = static_cast<int16_t>(((19595 * v.r + 38470 * v.g + 7471 * v.b) >> 16) - 128);
          if constexpr (Px::kBlack) kBlocks[at] = static_cast<int16_t>(Px::black(p) - 128);
          sa += v.r;
          sb += v.g;
          sc += v.b;
        }
      }
      int cb, cr;
      if constexpr (Px::kIsYCbCr) {
        // Mean of the bytes rounded down, minus 128.
        constexpr int kOffset = 128 << S::kLogPixels;
        cb = (sb - kOffset) >> S::kLogPixels;
        cr = (sc - kOffset) >> S::kLogPixels;
      } else {
        cb = (-11059 * sa - 21709 * sb + 32768 * sc) >> kChromaShift;
        cr = (32768 * sa - 27439 * sb - 5329 * sc) >> kChromaShift;
      }
      cbBlock[8 * r + c] = static_cast<int16_t>(cb);
      crBlock[8 * r + c] = static_cast<int16_t>(cr);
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
  for (int y = 0; y < 8; ++y) {
    const uint8_t* row = ownrj_Row(pSrc, srcStep, y);
    for (int j = 0; j < 8; ++j) {
      const uint8_t* q = row + 4 * j;  // pixels 2j and 2j + 1
      const int x = 2 * j;
      const int at = ((x >> 3) << 6) + 8 * y + (x & 7);
      yBlocks[at] = static_cast<int16_t>(q[0] - 128);
      yBlocks[at + 1] = static_cast<int16_t>(q[2] - 128);
      cbBlock[8 * y + j] = static_cast<int16_t>(q[1] - 128);
      crBlock[8 * y + j] = static_cast<int16_t>(q[3] - 128);
    }
  }
  return rvxStatusOk;
}
