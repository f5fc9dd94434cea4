// Forward level shift: unsigned 8-bit samples to signed 16-bit values.
#include <emmintrin.h>
#include <string.h>

#include "core/parallel.h"
#include "dct/levelshift.h"

void ownrj_Sub128Row(const uint8_t* pSrc, int16_t* pDst, int width) {
  // The destination may sit at an odd address: it is written through byte
  // pointers, 16 samples (two unaligned 16-byte stores) at a time.
  uint8_t* d = reinterpret_cast<uint8_t*>(pDst);
  const __m128i zero = _mm_setzero_si128();
  const __m128i bias = _mm_set1_epi16(128);
  int c = 0;
  for (; c + 16 <= width; c += 16) {
    __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pSrc + c));
    __m128i lo = _mm_sub_epi16(_mm_unpacklo_epi8(s, zero), bias);
    __m128i hi = _mm_sub_epi16(_mm_unpackhi_epi8(s, zero), bias);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 2 * c), lo);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 2 * c + 16), hi);
  }
  for (; c < width; ++c) {
    int16_t v = static_cast<int16_t>(pSrc[c] - 128);
    memcpy(d + 2 * c, &v, 2);
  }
}

RvxStatus ownrj_Sub128_JPEG_8u16s_C1R(const uint8_t* pSrc, int srcStep, int16_t* pDst,
                                      int dstStep, RvxiRoiSize roiSize) {
  const int width = roiSize.width;
  // Destination rows that overlap, or a destination over the source, are
  // written in row order.
  auto ordered = [&] {
    return static_cast<int64_t>(dstStep) < 2 * static_cast<int64_t>(width) ||
           ownrj_SpansOverlap(ownrj_RowsSpan(pSrc, srcStep, roiSize.height, width),
                              ownrj_RowsSpan(pDst, dstStep, roiSize.height, 2 * static_cast<int64_t>(width)));
  };
  ownrj_ParallelRows(width, roiSize.height, ordered, [&](int r) {
    ownrj_Sub128Row(ownrj_Row(pSrc, srcStep, r), ownrj_Row(pDst, dstStep, r), width);
  });
  return rvxStatusOk;
}

RVXJ_EXPORT RvxStatus rvxiSub128_JPEG_8u16s_C1R(const uint8_t* pSrc, int srcStep, int16_t* pDst,
                                                int dstStep, RvxiRoiSize roiSize) {
  RvxStatus st = ownrj_CheckLevelShift(pSrc, srcStep, pDst, dstStep, roiSize);
  if (st != rvxStatusOk) return st;
  return ownrj_Sub128_JPEG_8u16s_C1R(pSrc, srcStep, pDst, dstStep, roiSize);
}
