// Interleaved 4:2:2 pixels (groups Y0, Cb, Y1, Cr) to three-byte RGB pixels
// by the table-driven JFIF inverse equations.  Each group's chroma serves
// its two pixels; an odd width uses only Y0 of a row's last group.
#include "color/colorconv.h"

using namespace rvxj_cc;

namespace {

void yuyvRow(const uint8_t* s, uint8_t* d, int width) {
  int x = 0;
  const __m128i lowDword = _mm_set1_epi32(0xFF);
  for (; x + 16 <= width; x += 16) {
    // Eight groups: Y0 (the even pixels) from bytes 4k, Cb from 4k + 1, Y1
    // (the odd pixels) from 4k + 2, Cr from 4k + 3, each as 16-bit words.
    const __m128i a = load16B(s + 2 * x), b = load16B(s + 2 * x + 16), c128 = _mm_set1_epi16(128);
    auto field = [&](int shift) {
      const __m128i fa = shift ? _mm_srli_epi32(a, shift) : a, fb = shift ? _mm_srli_epi32(b, shift) : b;
      return _mm_packs_epi32(_mm_and_si128(fa, lowDword), _mm_and_si128(fb, lowDword));
    };
    const __m128i y0 = field(0), cb = _mm_sub_epi16(field(8), c128), y1 = field(16),
                  cr = _mm_sub_epi16(field(24), c128);
    __m128i r[2], g[2], bl[2];
    inv8<TableSet>(y0, cb, cr, &r[0], &g[0], &bl[0]);
    inv8<TableSet>(y1, cb, cr, &r[1], &g[1], &bl[1]);
    join3EvenOdd(d + 3 * x, r, g, bl);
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
  // Overlapping destination rows, or a destination over the source (whole
  // groups of two pixels are read), are written in row order.
  auto ordered = [&] {
    const int64_t srcBytes = 2 * (static_cast<int64_t>(width) + (width & 1));
    return rowsOverlap(dstStep, 3 * static_cast<int64_t>(width)) ||
           ownrj_SpansOverlap(ownrj_RowsSpan(pSrc, srcStep, roi.height, srcBytes),
                              ownrj_RowsSpan(pDst, dstStep, roi.height, 3 * static_cast<int64_t>(width)));
  };
  ownrj_ParallelRows(width, roi.height, ordered, [&](int r) {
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
