// Reversible (RCT) and irreversible (ICT) component transforms of
// ISO/IEC 15444-1 Annex G: R, G, B (components 0, 1, 2) to Y and two colour
// differences (planes 0, 1, 2) and back.
//
// Integer forms evaluate each equation in 32-bit two's-complement
// arithmetic (16s inputs are sign-extended, the low 16 bits of each result
// are stored); nothing is clamped.  The float ICT is single precision with
// the order of evaluation written in each equation.
#include <emmintrin.h>

#include "core/own.h"

namespace {

// Sums and products are done unsigned so that overflow wraps modulo 2^32 instead of being
// undefined. A 16-bit argument is sign-extended on the way in.
inline uint32_t U(int32_t v) { return static_cast<uint32_t>(v); }
// Turns the wrapped result back into a signed value and shifts with rounding toward minus
// infinity, so -3 >> 2 gives -1.
inline int32_t Sra(uint32_t v, int k) { return static_cast<int32_t>(v) >> k; }

// ---- the per-pixel equations ----
struct RctFwd {
  // Y equals G + floor((P1 + P2) / 4), which is what lets the inverse recover G without loss. For
  // R, G, B = 100, 50, 20 it gives Y = 220 >> 2 = 55, P1 = -30 and P2 = 50. In the 16-bit form
  // this needs differences that fit 16 bits.
  template <class T>
  void operator()(T r, T g, T b, T& y, T& p1, T& p2) const {
    y = static_cast<T>(Sra(U(r) + 2u * U(g) + U(b), 2));
    p1 = static_cast<T>(U(b) - U(g));
    p2 = static_cast<T>(U(r) - U(g));
  }
};

struct RctInv {
  template <class T>
  void operator()(T y, T p1, T p2, T& r, T& g, T& b) const {
    // G comes first because R and B are differences from it. From 55, -30, 50 the quarter is 20 >>
    // 2 = 5, so G = 50, then R = 100 and B = 20.
    const uint32_t gg = U(y) - U(Sra(U(p1) + U(p2), 2));
    g = static_cast<T>(gg);
    r = static_cast<T>(U(p2) + gg);
    b = static_cast<T>(U(p1) + gg);
  }
};

// 14-bit fixed point: the float coefficients times 16384, rounded; each
// forward row sums to 16384 (Y) or 0 (Cb, Cr).
struct IctFwdFix {
  template <class T>
  void operator()(T r, T g, T b, T& y, T& cb, T& cr) const {
    const uint32_t R = U(r), G = U(g), B = U(b);
    // Adding 8192, half of 16384, makes the shift round to nearest. Grey 100 gives (1638400 +
    // 8192) >> 14 = 100. With 32-bit planes the sum must stay below 2^31, so grey levels must stay
    // below 131072.
    y = static_cast<T>(Sra(4899u * R + 9617u * G + 1868u * B + 8192u, 14));
    // A negative factor wraps to its two's-complement form, and the product modulo 2^32 is the
    // same as in signed arithmetic.
    cb = static_cast<T>(Sra(U(-2765) * R - 5427u * G + 8192u * B + 8192u, 14));
    cr = static_cast<T>(Sra(8192u * R - 6860u * G - 1332u * B + 8192u, 14));
  }
};

struct IctInvFix {
  template <class T>
  void operator()(T y, T cb, T cr, T& r, T& g, T& b) const {
    const uint32_t Y = U(y), Cb = U(cb), Cr = U(cr);
    // Only the colour term is scaled and rounded; Y is added as a whole number. Cr = 100 gives
    // (2297000 + 8192) >> 14 = 140.
    r = static_cast<T>(Y + U(Sra(22970u * Cr + 8192u, 14)));
    g = static_cast<T>(Y + U(Sra(U(-5638) * Cb - 11700u * Cr + 8192u, 14)));
    b = static_cast<T>(Y + U(Sra(29032u * Cb + 8192u, 14)));
  }
};

struct IctFwdFloat {
  void operator()(float r, float g, float b, float& y, float& cb, float& cr) const {
    // The brackets are part of the result: float addition is not associative, so another grouping
    // can change the last bits.
    y = (r * 0.299f + g * 0.587f) + b * 0.114f;
    cb = (r * -0.16875f - g * 0.33126f) + b * 0.5f;
    cr = (r * 0.5f - g * 0.41869f) - b * 0.08131f;
  }
};

struct IctInvFloat {
  void operator()(float y, float cb, float cr, float& r, float& g, float& b) const {
    r = y + cr * 1.402f;
    g = (y - cb * 0.34413f) - cr * 0.71414f;
    b = y + cb * 1.772f;
  }
};

// ---- the three layouts ----
inline RvxStatus CheckSize(RvxiRoiSize roi) {
  return (roi.width < 1 || roi.height < 1) ? rvxStatusBadSize : rvxStatusOk;
}

// Covers the half-open range from..to, so it serves whole rows as well as the scalar ends around a
// vector body; equal bounds do nothing.
template <class T, class Op>
void PlanesInPlaceRow(T* p0, T* p1, T* p2, int from, int to, Op op) {
  for (int x = from; x < to; ++x) {
    // All three samples are read before op stores, because the outputs go to the same places.
    const T a = p0[x], b = p1[x], c = p2[x];
    op(a, b, c, p0[x], p1[x], p2[x]);
  }
}

template <class T>
RvxStatus CheckP3IR(T* const pSrcDst[3], int step, RvxiRoiSize roi) {
  // The pointer array is tested before its elements. Errors are reported in the order null
  // pointer, step, size.
  if (!pSrcDst || !pSrcDst[0] || !pSrcDst[1] || !pSrcDst[2]) return rvxStatusNullPointer;
  if (step < 1) return rvxStatusBadStep;
  return CheckSize(roi);
}

template <class T, class Op>
RvxStatus PlanesInPlace(T* const pSrcDst[3], int step, RvxiRoiSize roi, Op op) {
  const RvxStatus st = CheckP3IR(pSrcDst, step, roi);
  if (st != rvxStatusOk) return st;
  for (int y = 0; y < roi.height; ++y)
    PlanesInPlaceRow(ownrj_Row(pSrcDst[0], step, y), ownrj_Row(pSrcDst[1], step, y),
                     ownrj_Row(pSrcDst[2], step, y), 0, roi.width, op);
  return rvxStatusOk;
}

// Splits interleaved pixels into three planes that share one step. The operation is a template
// argument, so one loop serves both the integer and the float equations.
template <class T, class Op>
RvxStatus PixelsToPlanes(const T* pSrc, int srcStep, T* const pDst[3], int dstStep, RvxiRoiSize roi, Op op) {
  if (!pSrc || !pDst || !pDst[0] || !pDst[1] || !pDst[2]) return rvxStatusNullPointer;
  if (srcStep < 1 || dstStep < 1) return rvxStatusBadStep;
  const RvxStatus st = CheckSize(roi);
  if (st != rvxStatusOk) return st;
  for (int y = 0; y < roi.height; ++y) {
    const T* s = ownrj_Row(pSrc, srcStep, y);
    T* d0 = ownrj_Row(pDst[0], dstStep, y);
    T* d1 = ownrj_Row(pDst[1], dstStep, y);
    T* d2 = ownrj_Row(pDst[2], dstStep, y);
    // Pixel x takes three neighbouring samples; x = 2 reads s[6], s[7] and s[8].
    for (int x = 0; x < roi.width; ++x) op(s[3 * x], s[3 * x + 1], s[3 * x + 2], d0[x], d1[x], d2[x]);
  }
  return rvxStatusOk;
}

// The reverse layout: one sample from each plane makes one interleaved pixel.
template <class T, class Op>
RvxStatus PlanesToPixels(const T* const pSrc[3], int srcStep, T* pDst, int dstStep, RvxiRoiSize roi, Op op) {
  if (!pSrc || !pDst || !pSrc[0] || !pSrc[1] || !pSrc[2]) return rvxStatusNullPointer;
  if (srcStep < 1 || dstStep < 1) return rvxStatusBadStep;
  const RvxStatus st = CheckSize(roi);
  if (st != rvxStatusOk) return st;
  for (int y = 0; y < roi.height; ++y) {
    const T* s0 = ownrj_Row(pSrc[0], srcStep, y);
    const T* s1 = ownrj_Row(pSrc[1], srcStep, y);
    const T* s2 = ownrj_Row(pSrc[2], srcStep, y);
    T* d = ownrj_Row(pDst, dstStep, y);
    for (int x = 0; x < roi.width; ++x) op(s0[x], s1[x], s2[x], d[3 * x], d[3 * x + 1], d[3 * x + 2]);
  }
  return rvxStatusOk;
}

// ---- in-place inverse RCT with a vector body ----
// G = Y - ((P1 + P2) >> 2) in 32 bits; R = P2 + G and B = P1 + G.
inline void RctInvVec(int16_t* y, int16_t* p1, int16_t* p2) {
  const __m128i vy = _mm_loadu_si128(reinterpret_cast<const __m128i*>(y));
  // p1 must be on a 16-byte boundary, for this load and for the aligned store below; y and p2 may
  // be anywhere.
  const __m128i v1 = _mm_load_si128(reinterpret_cast<const __m128i*>(p1));
  const __m128i v2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p2));
  // The 17-bit sum in two 32-bit halves; its quarter fits 16 bits exactly.
  const __m128i lo = _mm_add_epi32(_mm_srai_epi32(_mm_unpacklo_epi16(v1, v1), 16),
                                   _mm_srai_epi32(_mm_unpacklo_epi16(v2, v2), 16));
  const __m128i hi = _mm_add_epi32(_mm_srai_epi32(_mm_unpackhi_epi16(v1, v1), 16),
                                   _mm_srai_epi32(_mm_unpackhi_epi16(v2, v2), 16));
  // The quarter lies in -16384..16383, so the saturating pack never clamps.
  const __m128i q = _mm_packs_epi32(_mm_srai_epi32(lo, 2), _mm_srai_epi32(hi, 2));
  // The 16-bit subtraction and the additions below wrap, which matches the low 16 bits kept by
  // RctInv.
  const __m128i g = _mm_sub_epi16(vy, q);
  // The planes change meaning in place: y receives R, p1 receives G and p2 receives B.
  _mm_storeu_si128(reinterpret_cast<__m128i*>(y), _mm_add_epi16(v2, g));
  _mm_store_si128(reinterpret_cast<__m128i*>(p1), g);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p2), _mm_add_epi16(v1, g));
}
inline void RctInvVec(int32_t* y, int32_t* p1, int32_t* p2) {
  const __m128i vy = _mm_loadu_si128(reinterpret_cast<const __m128i*>(y));
  const __m128i v1 = _mm_load_si128(reinterpret_cast<const __m128i*>(p1));
  const __m128i v2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p2));
  // P1 + P2 wraps in 32 bits just as in RctInv, so vector and scalar pixels agree.
  const __m128i g = _mm_sub_epi32(vy, _mm_srai_epi32(_mm_add_epi32(v1, v2), 2));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(y), _mm_add_epi32(v2, g));
  _mm_store_si128(reinterpret_cast<__m128i*>(p1), g);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p2), _mm_add_epi32(v1, g));
}

// True if two rows of the given length do not overlap. The vector step loads several pixels before
// it stores, so on overlapping rows it could differ from the pixel-by-pixel loop.
inline bool Apart(const void* a, const void* b, ptrdiff_t bytes) {
  const ptrdiff_t d = reinterpret_cast<const uint8_t*>(a) - reinterpret_cast<const uint8_t*>(b);
  return d >= bytes || -d >= bytes;
}

template <class T>
RvxStatus RctInvInPlace(T* const pSrcDst[3], int step, RvxiRoiSize roi) {
  const RvxStatus st = CheckP3IR(pSrcDst, step, roi);
  if (st != rvxStatusOk) return st;
  constexpr int kLanes = 16 / sizeof(T);
  const int w = roi.width;
  const ptrdiff_t rowBytes = static_cast<ptrdiff_t>(w) * static_cast<ptrdiff_t>(sizeof(T));
  for (int y = 0; y < roi.height; ++y) {
    T* r0 = ownrj_Row(pSrcDst[0], step, y);
    T* r1 = ownrj_Row(pSrcDst[1], step, y);
    T* r2 = ownrj_Row(pSrcDst[2], step, y);
    const uintptr_t a1 = reinterpret_cast<uintptr_t>(r1);
    // Stays 0 if the vector part is skipped, and the last loop then does the whole row.
    int x = 0;
    // An r1 that is not a multiple of the sample size can never reach a 16-byte boundary in whole
    // samples.
    if (a1 % sizeof(T) == 0 && Apart(r0, r1, rowBytes) && Apart(r0, r2, rowBytes) && Apart(r1, r2, rowBytes)) {
      // Samples before r1 reaches the boundary: a 16-bit row at an address ending in 6 has (16 -
      // 6) / 2 = 5, an aligned row has 0.
      const int head = static_cast<int>(((16 - (a1 & 15)) & 15) / sizeof(T));
      if (w >= head + kLanes) {
        PlanesInPlaceRow(r0, r1, r2, 0, head, RctInv());
        for (x = head; x + kLanes <= w; x += kLanes) RctInvVec(r0 + x, r1 + x, r2 + x);
      }
    }
    // Finishes the pixels that do not fill a vector. With w = 30, head = 5 and 8 lanes, the
    // vectors cover 5 to 28 and pixel 29 is left.
    PlanesInPlaceRow(r0, r1, r2, x, w, RctInv());
  }
  return rvxStatusOk;
}

}  // namespace

RVXJ_EXPORT RvxStatus rvxiRCTFwd_JPEG2K_16s_C3P3R(const int16_t* pSrc, int srcStep, int16_t* const pDst[3],
                                                  int dstStep, RvxiRoiSize roiSize) {
  return PixelsToPlanes(pSrc, srcStep, pDst, dstStep, roiSize, RctFwd());
}
RVXJ_EXPORT RvxStatus rvxiRCTFwd_JPEG2K_32s_C3P3R(const int32_t* pSrc, int srcStep, int32_t* const pDst[3],
                                                  int dstStep, RvxiRoiSize roiSize) {
  return PixelsToPlanes(pSrc, srcStep, pDst, dstStep, roiSize, RctFwd());
}
RVXJ_EXPORT RvxStatus rvxiRCTFwd_JPEG2K_16s_P3IR(int16_t* const pSrcDst[3], int srcDstStep, RvxiRoiSize roiSize) {
  return PlanesInPlace(pSrcDst, srcDstStep, roiSize, RctFwd());
}
RVXJ_EXPORT RvxStatus rvxiRCTFwd_JPEG2K_32s_P3IR(int32_t* const pSrcDst[3], int srcDstStep, RvxiRoiSize roiSize) {
  return PlanesInPlace(pSrcDst, srcDstStep, roiSize, RctFwd());
}
RVXJ_EXPORT RvxStatus rvxiRCTInv_JPEG2K_16s_P3C3R(const int16_t* const pSrc[3], int srcStep, int16_t* pDst,
                                                  int dstStep, RvxiRoiSize roiSize) {
  return PlanesToPixels(pSrc, srcStep, pDst, dstStep, roiSize, RctInv());
}
RVXJ_EXPORT RvxStatus rvxiRCTInv_JPEG2K_32s_P3C3R(const int32_t* const pSrc[3], int srcStep, int32_t* pDst,
                                                  int dstStep, RvxiRoiSize roiSize) {
  return PlanesToPixels(pSrc, srcStep, pDst, dstStep, roiSize, RctInv());
}
RVXJ_EXPORT RvxStatus rvxiRCTInv_JPEG2K_16s_P3IR(int16_t* const pSrcDst[3], int srcDstStep, RvxiRoiSize roiSize) {
  // Takes the path with the vector body; the forward transform above uses the plain scalar loop.
  return RctInvInPlace(pSrcDst, srcDstStep, roiSize);
}
RVXJ_EXPORT RvxStatus rvxiRCTInv_JPEG2K_32s_P3IR(int32_t* const pSrcDst[3], int srcDstStep, RvxiRoiSize roiSize) {
  return RctInvInPlace(pSrcDst, srcDstStep, roiSize);
}
RVXJ_EXPORT RvxStatus rvxiICTFwd_JPEG2K_16s_P3IR(int16_t* const pSrcDst[3], int srcDstStep, RvxiRoiSize roiSize) {
  // Cb and Cr are stored as signed values around zero, with no offset added.
  return PlanesInPlace(pSrcDst, srcDstStep, roiSize, IctFwdFix());
}
RVXJ_EXPORT RvxStatus rvxiICTFwd_JPEG2K_32s_P3IR(int32_t* const pSrcDst[3], int srcDstStep, RvxiRoiSize roiSize) {
  return PlanesInPlace(pSrcDst, srcDstStep, roiSize, IctFwdFix());
}
RVXJ_EXPORT RvxStatus rvxiICTFwd_JPEG2K_32f_C3P3R(const float* pSrc, int srcStep, float* const pDst[3],
                                                  int dstStep, RvxiRoiSize roiSize) {
  return PixelsToPlanes(pSrc, srcStep, pDst, dstStep, roiSize, IctFwdFloat());
}
RVXJ_EXPORT RvxStatus rvxiICTFwd_JPEG2K_32f_P3IR(float* const pSrcDst[3], int srcDstStep, RvxiRoiSize roiSize) {
  return PlanesInPlace(pSrcDst, srcDstStep, roiSize, IctFwdFloat());
}
RVXJ_EXPORT RvxStatus rvxiICTInv_JPEG2K_16s_P3IR(int16_t* const pSrcDst[3], int srcDstStep, RvxiRoiSize roiSize) {
  // Results may lie outside the sample range of the image, so a caller that needs a limited range
  // has to clamp them.
  return PlanesInPlace(pSrcDst, srcDstStep, roiSize, IctInvFix());
}
RVXJ_EXPORT RvxStatus rvxiICTInv_JPEG2K_32s_P3IR(int32_t* const pSrcDst[3], int srcDstStep, RvxiRoiSize roiSize) {
  return PlanesInPlace(pSrcDst, srcDstStep, roiSize, IctInvFix());
}
RVXJ_EXPORT RvxStatus rvxiICTInv_JPEG2K_32f_P3C3R(const float* const pSrc[3], int srcStep, float* pDst,
                                                  int dstStep, RvxiRoiSize roiSize) {
  return PlanesToPixels(pSrc, srcStep, pDst, dstStep, roiSize, IctInvFloat());
}
RVXJ_EXPORT RvxStatus rvxiICTInv_JPEG2K_32f_P3IR(float* const pSrcDst[3], int srcDstStep, RvxiRoiSize roiSize) {
  // The float results are neither rounded nor limited.
  return PlanesInPlace(pSrcDst, srcDstStep, roiSize, IctInvFloat());
}
