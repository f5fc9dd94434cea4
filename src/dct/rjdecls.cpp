// Inverse level shift: signed 16-bit values to clamped unsigned 8-bit samples.
#include <emmintrin.h>
#include <string.h>

#include "core/parallel.h"
#include "dct/levelshift.h"

void ownrj_Add128Row(const int16_t* pSrc, uint8_t* pDst, int width) {
  // The source may sit at an odd address: it is read through byte pointers.
  // s + 128 saturates at 32767 (the pack clamps that to 255 anyway), and the
  // unsigned pack clamps to 0..255, which is the scalar rule exactly.
  const uint8_t* s = reinterpret_cast<const uint8_t*>(pSrc);
  const __m128i bias = _mm_set1_epi16(128);
  int c = 0;
  for (; c + 16 <= width; c += 16) {
    __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 2 * c));
    __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 2 * c + 16));
    lo = _mm_adds_epi16(lo, bias);
    hi = _mm_adds_epi16(hi, bias);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pDst + c), _mm_packus_epi16(lo, hi));
  }
  for (; c < width; ++c) {
    int16_t v;
    memcpy(&v, s + 2 * c, 2);
    int t = v + 128;
    pDst[c] = static_cast<uint8_t>(t < 0 ? 0 : (t > 255 ? 255 : t));
  }
}

RvxStatus ownrj_Add128_JPEG_16s8u_C1R(const int16_t* pSrc, int srcStep, uint8_t* pDst,
                                      int dstStep, RvxiRoiSize roiSize) {
  const int width = roiSize.width;
  // Destination rows that overlap, or a destination over the source, are
  // written in row order.
  auto ordered = [&] {
    return dstStep < width ||
           ownrj_SpansOverlap(ownrj_RowsSpan(pSrc, srcStep, roiSize.height, 2 * static_cast<int64_t>(width)),
                              ownrj_RowsSpan(pDst, dstStep, roiSize.height, width));
  };
  ownrj_ParallelRows(width, roiSize.height, ordered, [&](int r) {
    ownrj_Add128Row(ownrj_Row(pSrc, srcStep, r), ownrj_Row(pDst, dstStep, r), width);
  });
  return rvxStatusOk;
}

RVXJ_EXPORT RvxStatus rvxiAdd128_JPEG_16s8u_C1R(const int16_t* pSrc, int srcStep, uint8_t* pDst,
                                                int dstStep, RvxiRoiSize roiSize) {
  RvxStatus st = ownrj_CheckLevelShift(pSrc, srcStep, pDst, dstStep, roiSize);
  if (st != rvxStatusOk) return st;
  return ownrj_Add128_JPEG_16s8u_C1R(pSrc, srcStep, pDst, dstStep, roiSize);
}
