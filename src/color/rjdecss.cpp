// Chroma up-sampling of 8-bit samples by the triangle filter: every output
// lies a quarter of a source sample away from its nearest source sample, so it
// is 3/4 of that sample plus 1/4 of the next one on its side (in both
// directions for H2V2: 9/16, 3/16, 3/16, 1/16).
//
// Rounding: H2V1 adds 1 at even and 2 at odd outputs before >> 2, H2V2 adds 8
// and 7 before >> 4, so that halfway values alternate their direction.
//
// The plane forms take the samples just outside the region (column -1, column
// W/2 for an even W, and for H2V2 row -1 and row H/2 for an even H) as the
// neighbours of the edge samples; the caller supplies them.  The row forms
// treat the ends of the row as if its edge samples were repeated.
#include <emmintrin.h>

#include "color/sampling.h"
#include "core/parallel.h"

namespace {

// H2V1 of one row, source column -1 and (for an even width) column width/2
// read as neighbours.
inline void upH2V1PlaneRow(const uint8_t* s, uint8_t* d, int width) {
  const int pairs = width / 2;
  for (int i = 0; i < pairs; ++i) {
    const int t = 3 * s[i];
    d[2 * i] = static_cast<uint8_t>((t + s[i - 1] + 1) >> 2);
    d[2 * i + 1] = static_cast<uint8_t>((t + s[i + 1] + 2) >> 2);
  }
  if (width & 1) d[2 * pairs] = static_cast<uint8_t>((3 * s[pairs] + s[pairs - 1] + 1) >> 2);
}

// Column sum of the vertical triangle filter: 3 x near + far.
inline int colSum(const uint8_t* nearRow, const uint8_t* farRow, int i) {
  return 3 * nearRow[i] + farRow[i];
}

// Whether the n destination bytes at d lie apart from the w bytes of both
// source rows.
inline bool upRowApart(const uint8_t* d, size_t n, const uint8_t* s0, const uint8_t* s1, int w) {
  const uintptr_t d0 = reinterpret_cast<uintptr_t>(d), d1 = d0 + n;
  const uintptr_t a0 = reinterpret_cast<uintptr_t>(s0), b0 = reinterpret_cast<uintptr_t>(s1);
  const size_t m = static_cast<size_t>(w);
  return (d1 <= a0 || a0 + m <= d0) && (d1 <= b0 || b0 + m <= d0);
}

}  // namespace

// ---- plane forms ----

RVXJ_EXPORT RvxStatus rvxiSampleUpH2V1_JPEG_8u_C1R(const uint8_t* pSrc, int srcStep,
                                                   RvxiRoiSize srcRoiSize, uint8_t* pDst,
                                                   int dstStep, RvxiRoiSize dstRoiSize) {
  RvxStatus st = ownrj_CheckSamplingPlanes(pSrc, srcStep, srcRoiSize, pDst, dstStep, dstRoiSize);
  if (st != rvxStatusOk) return st;
  // The region (its border aside) must hold ceil(W / 2) columns and H rows.
  if (srcRoiSize.width < dstRoiSize.width / 2 + (dstRoiSize.width & 1) ||
      srcRoiSize.height < dstRoiSize.height)
    return rvxStatusBadSize;
  // A single pass on the calling thread.
  for (int y = 0; y < dstRoiSize.height; ++y)
    upH2V1PlaneRow(ownrj_Row(pSrc, srcStep, y), ownrj_Row(pDst, dstStep, y), dstRoiSize.width);
  return rvxStatusOk;
}

void ownrj_SampleUpH2V2_JPEG_8u_C1R_Region(const uint8_t* pSrc, int srcStep, uint8_t* pDst,
                                           int dstStep, int width, int y) {
  // Output row y lies a quarter row from source row y/2, towards row y/2 - 1
  // (even y) or y/2 + 1 (odd y).
  const int nearIndex = y >> 1;
  const uint8_t* nearRow = ownrj_Row(pSrc, srcStep, nearIndex);
  const uint8_t* farRow = ownrj_Row(pSrc, srcStep, (y & 1) ? nearIndex + 1 : nearIndex - 1);
  uint8_t* d = ownrj_Row(pDst, dstStep, y);
  // Each column sum is formed afresh where it is used (no value carried from
  // one pair to the next), which lets the compiler vectorise the loop.
  const int pairs = width / 2;
  for (int i = 0; i < pairs; ++i) {
    const int mid = colSum(nearRow, farRow, i);
    d[2 * i] = static_cast<uint8_t>((3 * mid + colSum(nearRow, farRow, i - 1) + 8) >> 4);
    d[2 * i + 1] = static_cast<uint8_t>((3 * mid + colSum(nearRow, farRow, i + 1) + 7) >> 4);
  }
  if (width & 1) {
    const int mid = colSum(nearRow, farRow, pairs);
    d[2 * pairs] = static_cast<uint8_t>((3 * mid + colSum(nearRow, farRow, pairs - 1) + 8) >> 4);
  }
}

RVXJ_EXPORT RvxStatus rvxiSampleUpH2V2_JPEG_8u_C1R(const uint8_t* pSrc, int srcStep,
                                                   RvxiRoiSize srcRoiSize, uint8_t* pDst,
                                                   int dstStep, RvxiRoiSize dstRoiSize) {
  RvxStatus st = ownrj_CheckSamplingPlanes(pSrc, srcStep, srcRoiSize, pDst, dstStep, dstRoiSize);
  if (st != rvxStatusOk) return st;
  // The region (its border aside) must hold ceil(W / 2) x ceil(H / 2) samples.
  if (srcRoiSize.width < dstRoiSize.width / 2 + (dstRoiSize.width & 1) ||
      srcRoiSize.height < dstRoiSize.height / 2 + (dstRoiSize.height & 1))
    return rvxStatusBadSize;
  const int width = dstRoiSize.width;
  // Overlapping destination rows, or a destination over the source samples
  // that are read (rows -1 to H/2 and columns -1 to W/2, taken here with one
  // more row and column on each side), are written in row order.
  auto ordered = [&] {
    OwnByteSpan src = ownrj_RowsSpan(pSrc, srcStep, dstRoiSize.height / 2 + 1, width / 2 + 1);
    const uintptr_t margin = static_cast<uintptr_t>(srcStep < 0 ? -static_cast<int64_t>(srcStep) : srcStep) + 1;
    src.lo -= margin;
    src.hi += margin;
    return dstStep < width || ownrj_SpansOverlap(src, ownrj_RowsSpan(pDst, dstStep, dstRoiSize.height, width));
  };
  ownrj_ParallelRows(width, dstRoiSize.height, ordered, [&](int y) {
    ownrj_SampleUpH2V2_JPEG_8u_C1R_Region(pSrc, srcStep, pDst, dstStep, width, y);
  });
  return rvxStatusOk;
}

// ---- row forms: 2 x srcWidth outputs, only the given samples read ----

RVXJ_EXPORT RvxStatus rvxiSampleUpRowH2V1_Triangle_JPEG_8u_C1(const uint8_t* pSrc, int srcWidth,
                                                              uint8_t* pDst) {
  if (!pSrc || !pDst) return rvxStatusNullPointer;
  if (srcWidth < 1) return rvxStatusBadSize;
  const int last = srcWidth - 1;
  // The row's end samples stand for their missing outer neighbours, which
  // makes the outermost outputs equal to them.
  pDst[0] = pSrc[0];
  for (int i = 0; i < last; ++i) {
    const int a = pSrc[i], b = pSrc[i + 1];
    pDst[2 * i + 1] = static_cast<uint8_t>((3 * a + b + 2) >> 2);
    pDst[2 * i + 2] = static_cast<uint8_t>((3 * b + a + 1) >> 2);
  }
  pDst[2 * last + 1] = pSrc[last];
  return rvxStatusOk;
}

RVXJ_EXPORT RvxStatus rvxiSampleUpRowH2V2_Triangle_JPEG_8u_C1(const uint8_t* pSrcNear,
                                                              const uint8_t* pSrcFar, int srcWidth,
                                                              uint8_t* pDst) {
  if (!pSrcNear || !pSrcFar || !pDst) return rvxStatusNullPointer;
  if (srcWidth < 1) return rvxStatusBadSize;
  const int last = srcWidth - 1;
  pDst[0] = static_cast<uint8_t>((4 * colSum(pSrcNear, pSrcFar, 0) + 8) >> 4);
  int i = 0;
  // A destination apart from both source rows takes the vector loop: sixteen
  // column sums a at i..i+15 and b at i+1..i+16 give outputs 2i+1 .. 2i+32,
  // the odd ones (3a + b + 7) >> 4 and the even ones (3b + a + 8) >> 4, at
  // most (4 x 1020 + 8) >> 4 = 255 (no clamp needed).  A destination over a
  // source row keeps the order of the scalar loop.
  if (upRowApart(pDst, 2 * static_cast<size_t>(srcWidth), pSrcNear, pSrcFar, srcWidth)) {
    const __m128i zero = _mm_setzero_si128(), k7 = _mm_set1_epi16(7), k8 = _mm_set1_epi16(8);
    // Column sums 3 near + far of the sixteen columns from j, eight per half.
    auto sums16 = [&](int j, __m128i* lo, __m128i* hi) {
      const __m128i n = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pSrcNear + j));
      const __m128i f = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pSrcFar + j));
      const __m128i nLo = _mm_unpacklo_epi8(n, zero), nHi = _mm_unpackhi_epi8(n, zero);
      *lo = _mm_add_epi16(_mm_add_epi16(nLo, _mm_add_epi16(nLo, nLo)), _mm_unpacklo_epi8(f, zero));
      *hi = _mm_add_epi16(_mm_add_epi16(nHi, _mm_add_epi16(nHi, nHi)), _mm_unpackhi_epi8(f, zero));
    };
    // Outputs 2j+1 .. 2j+32 from the sums a of columns j..j+15 and b of
    // columns j+1..j+16.
    auto put32 = [&](int j, const __m128i* a, const __m128i* b) {
      __m128i odd[2], even[2];
      for (int h = 0; h < 2; ++h) {
        const __m128i s = _mm_add_epi16(a[h], b[h]);
        odd[h] = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(s, _mm_add_epi16(a[h], a[h])), k7), 4);
        even[h] = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(s, _mm_add_epi16(b[h], b[h])), k8), 4);
      }
      const __m128i o = _mm_packus_epi16(odd[0], odd[1]), e = _mm_packus_epi16(even[0], even[1]);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(pDst + 2 * j + 1), _mm_unpacklo_epi8(o, e));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(pDst + 2 * j + 17), _mm_unpackhi_epi8(o, e));
    };
    auto step16 = [&](int j) {
      __m128i a[2], b[2];
      sums16(j, &a[0], &a[1]);
      sums16(j + 1, &b[0], &b[1]);
      put32(j, a, b);
    };
    // While the next sixteen columns exist, their sums, formed for the next
    // step anyway, give b as the sums a moved down by one column.
    if (srcWidth >= 32) {
      __m128i a[2], next[2];
      sums16(0, &a[0], &a[1]);
      for (; i + 32 <= srcWidth; i += 16) {
        sums16(i + 16, &next[0], &next[1]);
        const __m128i b[2] = {_mm_or_si128(_mm_srli_si128(a[0], 2), _mm_slli_si128(a[1], 14)),
                              _mm_or_si128(_mm_srli_si128(a[1], 2), _mm_slli_si128(next[0], 14))};
        put32(i, a, b);
        a[0] = next[0];
        a[1] = next[1];
      }
    }
    for (; i + 16 <= last; i += 16) step16(i);
    // The rest of a row of 17 or more samples: the last sixteen pairs again,
    // which writes the same values over the outputs already there.
    if (i < last && last >= 16) {
      step16(last - 16);
      i = last;
    }
  }
  for (; i < last; ++i) {
    const int a = colSum(pSrcNear, pSrcFar, i), b = colSum(pSrcNear, pSrcFar, i + 1);
    pDst[2 * i + 1] = static_cast<uint8_t>((3 * a + b + 7) >> 4);
    pDst[2 * i + 2] = static_cast<uint8_t>((3 * b + a + 8) >> 4);
  }
  pDst[2 * last + 1] = static_cast<uint8_t>((4 * colSum(pSrcNear, pSrcFar, last) + 7) >> 4);
  return rvxStatusOk;
}
