// Interleaved 4:2:2 pixels (groups Y0, Cb, Y1, Cr) to three-byte RGB pixels
// by the table-driven JFIF inverse equations.  Each group's chroma serves
// its two pixels; an odd width uses only Y0 of a row's last group.
#include "color/colorconv.h"

using namespace rvxj_cc;

namespace {

void yuyvRow(const uint8_t* s, uint8_t* d, int width) {
  int x = 0;
  const __m128i lowByte = _mm_set1_epi16(0xFF), lowDword = _mm_set1_epi32(0xFF);
  for (; x + 16 <= width; x += 16) {
    // Eight groups: Y from the even bytes, Cb from bytes 4k + 1, Cr from 4k + 3.
    const __m128i a = load16B(s + 2 * x), b = load16B(s + 2 * x + 16);
    const __m128i y = _mm_packus_epi16(_mm_and_si128(a, lowByte), _mm_and_si128(b, lowByte));
    const __m128i cb = _mm_packs_epi32(_mm_and_si128(_mm_srli_epi32(a, 8), lowDword),
                                       _mm_and_si128(_mm_srli_epi32(b, 8), lowDword));
    const __m128i cr = _mm_packs_epi32(_mm_srli_epi32(a, 24), _mm_srli_epi32(b, 24));
    const __m128i cb8 = _mm_packus_epi16(cb, cb), cr8 = _mm_packus_epi16(cr, cr);
    __m128i r, g, bl;
    inv16<TableSet>(y, _mm_unpacklo_epi8(cb8, cb8), _mm_unpacklo_epi8(cr8, cr8), &r, &g, &bl);
    storeRGB16<RGB3>(d + 3 * x, r, g, bl, _mm_setzero_si128());
  }
  const auto& T = rvxYCbCrToRGBTable.t;
  for (; x < width; x += 2) {
    const uint8_t* q = s + 2 * x;
    const int cb = q[1], cr = q[3];
    const int dr = T[0][cr], dg = (T[3][cb] + T[2][cr]) >> 16, db = T[1][cb];
    for (int i = 0; i < 2 && x + i < width; ++i) {
      const int yv = q[2 * i];
      uint8_t* p = d + 3 * (x + i);
      p[0] = clamp255(yv + dr);
      p[1] = clamp255(yv + dg);
      p[2] = clamp255(yv + db);
    }
  }
}

void ownrj_YCbCr422ToRGB_JPEG_8u_C2C3R_Region(const uint8_t* pSrc, int srcStep, uint8_t* pDst, int dstStep,
                                              RvxiRoiSize roi) {
  const int width = roi.width;
  ownrj_ParallelRows(width, roi.height, rowsOverlap(dstStep, 3 * static_cast<int64_t>(width)), [&](int r) {
    yuyvRow(ownrj_Row(pSrc, srcStep, r), ownrj_Row(pDst, dstStep, r), width);
  });
}

}  // namespace

// No step is checked: any step, zero and negative ones included, is used.
RVXJ_EXPORT RvxStatus rvxiYCbCr422ToRGB_JPEG_8u_C2C3R(const uint8_t* pSrc, int srcStep, uint8_t* pDst,
                                                      int dstStep, RvxiRoiSize roiSize) {
  if (!pSrc || !pDst) return rvxStatusNullPointer;
  if (roiSize.width < 1 || roiSize.height < 1) return rvxStatusBadSize;
  ownrj_YCbCr422ToRGB_JPEG_8u_C2C3R_Region(pSrc, srcStep, pDst, dstStep, roiSize);
  return rvxStatusOk;
}
