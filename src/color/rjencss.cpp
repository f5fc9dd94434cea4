// Chroma down-sampling of 8-bit samples: 2:1 horizontally (H2V1, 4:2:2) and
// 2x2 (H2V2, 4:2:0), for whole planes and for single rows.
//
// The plane forms round the mean up: (a + b + 1) >> 1 and
// (a + b + c + d + 3) >> 2.  The row forms round it to nearest with an ordered
// bias that alternates along the row (0, 1, 0, 1, ... for two samples and
// 1, 2, 1, 2, ... for four), so that halfway means go down at even outputs
// and up at odd ones and no drift builds up over a plane.
#include <emmintrin.h>

#include "color/sampling.h"
#include "core/parallel.h"

namespace {

// Sums of horizontal pairs of 16 source bytes, as eight 16-bit lanes.
inline __m128i pairSums(__m128i v) {
  const __m128i lowBytes = _mm_set1_epi16(0x00FF);
  return _mm_add_epi16(_mm_and_si128(v, lowBytes), _mm_srli_epi16(v, 8));
}

inline __m128i load(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }

// d[i] = (s[2i] + s[2i+1] + bias(i)) >> 1 with the row form's bias 0, 1, 0, 1,
// ... for 16 outputs at a time, over the first `pairs` outputs (both samples
// inside the row).  Returns the number of outputs done.
inline int downPairsOrdered(const uint8_t* s, uint8_t* d, int pairs) {
  // 16-bit lanes 0, 1, 0, 1, ...: the lane parity is the output's parity.
  const __m128i bias = _mm_set1_epi32(0x00010000);
  int x = 0;
  for (; x + 16 <= pairs; x += 16) {
    __m128i lo = _mm_srli_epi16(_mm_add_epi16(pairSums(load(s + 2 * x)), bias), 1);
    __m128i hi = _mm_srli_epi16(_mm_add_epi16(pairSums(load(s + 2 * x + 16)), bias), 1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), _mm_packus_epi16(lo, hi));
  }
  return x;
}

// d[i] = (s1[2i] + s1[2i+1] + s2[2i] + s2[2i+1] + bias(i)) >> 2 for 16 outputs
// at a time over the first `outputs` outputs; bias 3 for the plane form, 1, 2
// alternating (lanes 1, 2, 1, 2, ...) for the row form.  Returns the number of
// outputs done.
template <bool kOrdered>
inline int downSquaresVector(const uint8_t* s1, const uint8_t* s2, uint8_t* d, int outputs) {
  const __m128i bias = kOrdered ? _mm_set1_epi32(0x00020001) : _mm_set1_epi16(3);
  int x = 0;
  for (; x + 16 <= outputs; x += 16) {
    __m128i lo = _mm_add_epi16(pairSums(load(s1 + 2 * x)), pairSums(load(s2 + 2 * x)));
    __m128i hi = _mm_add_epi16(pairSums(load(s1 + 2 * x + 16)), pairSums(load(s2 + 2 * x + 16)));
    lo = _mm_srli_epi16(_mm_add_epi16(lo, bias), 2);
    hi = _mm_srli_epi16(_mm_add_epi16(hi, bias), 2);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), _mm_packus_epi16(lo, hi));
  }
  return x;
}

}  // namespace

// ---- plane forms ----

void ownrj_SampleDownH2V1_JPEG_8u_C1R_Region(const uint8_t* pSrc, int srcStep, uint8_t* pDst,
                                             int dstStep, int width, int y) {
  const uint8_t* s = ownrj_Row(pSrc, srcStep, y);
  uint8_t* d = ownrj_Row(pDst, dstStep, y);
  int x = 0;
  if (width >= 7 && !ownrj_SamplingRowsOverlap(s, 2 * static_cast<int64_t>(width), d, width)) {
    // Single outputs up to a 16-byte boundary of the destination, then 16 at
    // a time: the per-byte rounded average of the even and the odd samples,
    // which is (a + b + 1) >> 1 exactly.
    for (; x < width && (reinterpret_cast<uintptr_t>(d + x) & 15) != 0; ++x)
      d[x] = static_cast<uint8_t>((s[2 * x] + s[2 * x + 1] + 1) >> 1);
    const __m128i lowBytes = _mm_set1_epi16(0x00FF);
    for (; x + 16 <= width; x += 16) {
      const __m128i a = load(s + 2 * x), b = load(s + 2 * x + 16);
      const __m128i even = _mm_packus_epi16(_mm_and_si128(a, lowBytes), _mm_and_si128(b, lowBytes));
      const __m128i odd = _mm_packus_epi16(_mm_srli_epi16(a, 8), _mm_srli_epi16(b, 8));
      _mm_store_si128(reinterpret_cast<__m128i*>(d + x), _mm_avg_epu8(even, odd));
    }
  }
  for (; x < width; ++x) d[x] = static_cast<uint8_t>((s[2 * x] + s[2 * x + 1] + 1) >> 1);
}

void ownrj_SampleDownH2V2_JPEG_8u_C1R_Region(const uint8_t* pSrc, int srcStep, uint8_t* pDst,
                                             int dstStep, int width, int y) {
  const uint8_t* s1 = ownrj_Row(pSrc, srcStep, 2 * y);
  const uint8_t* s2 = ownrj_Row(s1, srcStep, 1);
  uint8_t* d = ownrj_Row(pDst, dstStep, y);
  const int64_t rowBytes = 2 * static_cast<int64_t>(width);
  int x = 0;
  if (!ownrj_SamplingRowsOverlap(s1, rowBytes, d, width) && !ownrj_SamplingRowsOverlap(s2, rowBytes, d, width))
    x = downSquaresVector<false>(s1, s2, d, width);
  for (; x < width; ++x)
    d[x] = static_cast<uint8_t>((s1[2 * x] + s1[2 * x + 1] + s2[2 * x] + s2[2 * x + 1] + 3) >> 2);
}

namespace {

// Source rows needed per destination row: 1 (H2V1) or 2 (H2V2).
template <int kRows, class Body>
RvxStatus downPlane(const uint8_t* pSrc, int srcStep, RvxiRoiSize srcSize, uint8_t* pDst,
                    int dstStep, RvxiRoiSize dstSize, Body body) {
  RvxStatus st = ownrj_CheckSamplingPlanes(pSrc, srcStep, srcSize, pDst, dstStep, dstSize);
  if (st != rvxStatusOk) return st;
  // The source region must hold every sample that the destination is made of.
  if (srcSize.width < 2 * static_cast<int64_t>(dstSize.width) ||
      srcSize.height < kRows * static_cast<int64_t>(dstSize.height))
    return rvxStatusBadSize;
  const int width = dstSize.width;
  // Destination rows that overlap one another, or a destination over the
  // source rows it is made of, are written in row order.
  auto ordered = [&] {
    return dstStep < width ||
           ownrj_SpansOverlap(ownrj_RowsSpan(pSrc, srcStep, kRows * dstSize.height, 2 * static_cast<int64_t>(width)),
                              ownrj_RowsSpan(pDst, dstStep, dstSize.height, width));
  };
  ownrj_ParallelRows(width, dstSize.height, ordered,
                     [&](int y) { body(pSrc, srcStep, pDst, dstStep, width, y); });
  return rvxStatusOk;
}

}  // namespace

RVXJ_EXPORT RvxStatus rvxiSampleDownH2V1_JPEG_8u_C1R(const uint8_t* pSrc, int srcStep,
                                                     RvxiRoiSize srcRoiSize, uint8_t* pDst,
                                                     int dstStep, RvxiRoiSize dstRoiSize) {
  return downPlane<1>(pSrc, srcStep, srcRoiSize, pDst, dstStep, dstRoiSize,
                      ownrj_SampleDownH2V1_JPEG_8u_C1R_Region);
}

RVXJ_EXPORT RvxStatus rvxiSampleDownH2V2_JPEG_8u_C1R(const uint8_t* pSrc, int srcStep,
                                                     RvxiRoiSize srcRoiSize, uint8_t* pDst,
                                                     int dstStep, RvxiRoiSize dstRoiSize) {
  return downPlane<2>(pSrc, srcStep, srcRoiSize, pDst, dstStep, dstRoiSize,
                      ownrj_SampleDownH2V2_JPEG_8u_C1R_Region);
}

// ---- row forms ----
//
// ceil(srcWidth / 2) outputs.  With an odd width the last output has one
// sample per row; that sample is taken twice (the row's edge replicated, as an
// encoder pads a row to a whole number of pairs), so no byte past the row is
// read.

RVXJ_EXPORT RvxStatus rvxiSampleDownRowH2V1_Box_JPEG_8u_C1(const uint8_t* pSrc, int srcWidth,
                                                           uint8_t* pDst) {
  if (!pSrc || !pDst) return rvxStatusNullPointer;
  if (srcWidth < 1) return rvxStatusBadSize;
  const int pairs = srcWidth / 2;
  int i = 0;
  if (!ownrj_SamplingRowsOverlap(pSrc, srcWidth, pDst, (srcWidth + 1) / 2))
    i = downPairsOrdered(pSrc, pDst, pairs);
  for (; i < pairs; ++i) pDst[i] = static_cast<uint8_t>((pSrc[2 * i] + pSrc[2 * i + 1] + (i & 1)) >> 1);
  if (srcWidth & 1) pDst[pairs] = static_cast<uint8_t>((2 * pSrc[2 * pairs] + (pairs & 1)) >> 1);
  return rvxStatusOk;
}

RVXJ_EXPORT RvxStatus rvxiSampleDownRowH2V2_Box_JPEG_8u_C1(const uint8_t* pSrc1,
                                                           const uint8_t* pSrc2, int srcWidth,
                                                           uint8_t* pDst) {
  if (!pSrc1 || !pSrc2 || !pDst) return rvxStatusNullPointer;
  if (srcWidth < 1) return rvxStatusBadSize;
  const int pairs = srcWidth / 2;
  const int outputs = (srcWidth + 1) / 2;
  int i = 0;
  if (!ownrj_SamplingRowsOverlap(pSrc1, srcWidth, pDst, outputs) && !ownrj_SamplingRowsOverlap(pSrc2, srcWidth, pDst, outputs))
    i = downSquaresVector<true>(pSrc1, pSrc2, pDst, pairs);
  for (; i < pairs; ++i)
    pDst[i] = static_cast<uint8_t>(
        (pSrc1[2 * i] + pSrc1[2 * i + 1] + pSrc2[2 * i] + pSrc2[2 * i + 1] + 1 + (i & 1)) >> 2);
  if (srcWidth & 1)
    pDst[pairs] =
        static_cast<uint8_t>((2 * pSrc1[2 * pairs] + 2 * pSrc2[2 * pairs] + 1 + (pairs & 1)) >> 2);
  return rvxStatusOk;
}
