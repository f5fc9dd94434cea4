// Frame of the one-level 2-D wavelet tile transforms (ISO/IEC 15444-1
// Annex F): the phase of each axis, the line buffer with its whole-sample
// symmetric extension, the deinterleaved store, the work-buffer sizes, the
// argument checks and the subband-image (C1R) forms, which run the in-place
// form on a tile copy in the work buffer.
//
// A filter is a struct with
//   static constexpr int kExt;  // E: elements of extension room each side
//   static void Fwd(T* line0, ptrdiff_t stride, int n, int p, Line<T>* work);
//   static void Inv(T* line0, ptrdiff_t stride, int n, int p, Line<T>* work);
// that transforms one line of n samples of the tile (sample i at
// line0 + i * stride bytes) with phase p, using work[0 .. n + 2E - 1]; and
//   static void FwdCols(ColumnSet<T>& t, int p, Line<T>* work);
//   static void InvCols(ColumnSet<T>& t, int p, Line<T>* work);
// that run the same lifting down all columns at once, a whole row at a
// time, so that memory is walked row by row.  Under the whole-sample
// symmetric extension every value that a step forms beyond a line's end
// equals the value at its mirror position (each step is a symmetric filter
// whose sums commute exactly), so the column pass reads mirrored rows in
// place of an extension and gives the results of the line-by-line pass
// bit for bit; the few values that do not follow the mirror are formed in
// the work buffer.
#ifndef RVXJ_JPEG2000_WT_FRAME_H
#define RVXJ_JPEG2000_WT_FRAME_H

#include <stddef.h>
#include <stdint.h>

#include "core/own.h"

namespace rvxj_wt {

// The work buffer is caller memory with byte alignment only: line samples
// are read and written through these unaligned, aliasing types.
typedef int16_t Ua16s __attribute__((aligned(1), may_alias));
typedef int32_t Ua32s __attribute__((aligned(1), may_alias));
template <class T>
struct UaOf;
template <>
struct UaOf<int16_t> {
  using type = Ua16s;
};
template <>
struct UaOf<int32_t> {
  using type = Ua32s;
};
template <class T>
using Line = typename UaOf<T>::type;

// Two's-complement wrap-around arithmetic: 16s values are sign-extended to
// 32 bits (where no sum of this subsystem overflows), 32s values wrap.
inline uint32_t U(int32_t v) { return static_cast<uint32_t>(v); }
inline int32_t Sra(uint32_t v, int k) { return static_cast<int32_t>(v) >> k; }

template <class T>
inline T& At(T* base, ptrdiff_t stride, int i) {
  return *reinterpret_cast<T*>(reinterpret_cast<uint8_t*>(base) + stride * i);
}

// Number of low-pass samples of a line of n samples with phase p.
inline int LowCount(int n, int p) { return p ? (n >> 1) : ((n + 1) >> 1); }

// Index of position i in the whole-sample symmetric (period 2(n-1))
// extension of a line of n >= 2 samples.
inline int Mirror(int i, int n) {
  const int period = 2 * (n - 1);
  i %= period;
  if (i < 0) i += period;
  return i > n - 1 ? period - i : i;
}

// Extends x[0 .. n-1] to x[-left .. n-1+right] by whole-sample symmetry.
template <class T>
inline void Extend(Line<T>* x, int n, int left, int right) {
  for (int k = 1; k <= left; ++k) x[-k] = x[Mirror(-k, n)];
  for (int k = 0; k < right; ++k) x[n + k] = x[Mirror(n + k, n)];
}

// Forward gather: copies the line and extends it.
template <class T>
inline void GatherFwd(const T* s, ptrdiff_t stride, Line<T>* x, int n, int left, int right) {
  if (stride == static_cast<ptrdiff_t>(sizeof(T)))
    ownrj_CopyBytes(s, x, static_cast<int>(n * sizeof(T)));
  else
    for (int i = 0; i < n; ++i) x[i] = At(const_cast<T*>(s), stride, i);
  Extend<T>(x, n, left, right);
}

// Inverse gather: interleaves the deinterleaved line (low-pass samples to the
// even-coordinate positions p, p+2, ...; high-pass to the others), extends it.
template <class T>
inline void GatherInv(const T* s, ptrdiff_t stride, Line<T>* x, int n, int p, int left, int right) {
  const int nl = LowCount(n, p);
  T* b = const_cast<T*>(s);
  for (int k = 0; k < nl; ++k) x[2 * k + p] = At(b, stride, k);
  for (int k = 0; k < n - nl; ++k) x[2 * k + 1 - p] = At(b, stride, nl + k);
  Extend<T>(x, n, left, right);
}

// Forward store: low-pass positions first, then the high-pass positions.
template <class T>
inline void StoreFwd(const Line<T>* x, T* d, ptrdiff_t stride, int n, int p) {
  int k = 0;
  for (int i = p; i < n; i += 2) At(d, stride, k++) = x[i];
  for (int i = 1 - p; i < n; i += 2) At(d, stride, k++) = x[i];
}

template <class T>
inline void StoreInv(const Line<T>* x, T* d, ptrdiff_t stride, int n) {
  if (stride == static_cast<ptrdiff_t>(sizeof(T)))
    ownrj_CopyBytes(x, d, static_cast<int>(n * sizeof(T)));
  else
    for (int i = 0; i < n; ++i) At(d, stride, i) = x[i];
}

// All columns of a tile of n rows of w samples: row(i) is row i of the
// column's symmetric extension (n >= 2).
template <class T>
struct ColumnSet {
  T* tile;
  int step, w, n;
  T* row(int i) const { return ownrj_Row(tile, step, n >= 2 ? Mirror(i, n) : 0); }
};

// Row index of band row k in the interleaved order (k < L: low-pass).
inline int InterleavedIndex(int k, int n, int p) {
  const int nl = LowCount(n, p);
  return k < nl ? 2 * k + p : 2 * (k - nl) + 1 - p;
}
inline int DeinterleavedIndex(int i, int n, int p) {
  return ((i - p) & 1) ? LowCount(n, p) + ((i - 1 + p) >> 1) : ((i - p) >> 1);
}

// Moves the rows into the deinterleaved order (forward) or back, following
// each cycle of the permutation once with one row of the work buffer.
template <class T>
void PermuteRows(const ColumnSet<T>& t, int p, bool forward, Line<T>* tmp) {
  const int n = t.n, bytes = static_cast<int>(t.w * sizeof(T));
  auto to = [&](int i) { return forward ? DeinterleavedIndex(i, n, p) : InterleavedIndex(i, n, p); };
  auto from = [&](int i) { return forward ? InterleavedIndex(i, n, p) : DeinterleavedIndex(i, n, p); };
  for (int s = 0; s < n; ++s) {
    int j = to(s);
    if (j == s) continue;
    while (j > s) j = to(j);
    if (j < s) continue;  // not the smallest index of its cycle
    ownrj_CopyBytes(ownrj_Row(t.tile, t.step, s), tmp, bytes);
    int i = s;
    for (int g = from(i); g != s; i = g, g = from(i))
      ownrj_CopyBytes(ownrj_Row(t.tile, t.step, g), ownrj_Row(t.tile, t.step, i), bytes);
    ownrj_CopyBytes(tmp, ownrj_Row(t.tile, t.step, i), bytes);
  }
}

// One level over the tile: forward runs the columns then the rows, inverse
// the rows then the columns.
template <class T, class F>
void TileInPlace(T* tile, int step, const RvxiTileRect& r, uint8_t* buf, bool forward) {
  Line<T>* work = reinterpret_cast<Line<T>*>(buf);
  const int w = r.width, h = r.height, px = r.x & 1, py = r.y & 1;
  auto columns = [&] {
    ColumnSet<T> t{tile, step, w, h};
    if (forward)
      F::FwdCols(t, py, work);
    else
      F::InvCols(t, py, work);
  };
  auto rows = [&] {
    for (int y = 0; y < h; ++y) {
      T* row = ownrj_Row(tile, step, y);
      if (forward)
        F::Fwd(row, sizeof(T), w, px, work);
      else
        F::Inv(row, sizeof(T), w, px, work);
    }
  };
  if (forward) {
    columns();
    rows();
  } else {
    rows();
    columns();
  }
}

template <class T, class F>
RvxStatus InPlace(T* tile, int step, const RvxiTileRect* pRect, uint8_t* pBuffer, bool forward) {
  if (!tile) return rvxStatusNullPointer;
  if (step < 1) return rvxStatusBadStep;
  if (!pRect || !pBuffer) return rvxStatusNullPointer;
  // An empty or negative side has no line to transform (and no extension
  // to mirror): refused like the subband-image forms do.
  if (pRect->width < 1 || pRect->height < 1) return rvxStatusBadSize;
  TileInPlace<T, F>(tile, step, *pRect, pBuffer, forward);
  return rvxStatusOk;
}

// Work-buffer sizes.  The in-place size is one line of max(w, h) samples
// plus 2E elements; it is 0 when every line is short enough to be handled
// in the tile (1 sample, or 2 samples with the 5/3 filter).  A size that
// does not fit in 32 bits is reported as rvxStatusBadSize.
inline int64_t InPlaceBytes(const RvxiTileRect& r, int e, int ext, int maxShort) {
  if (r.width <= maxShort && r.height <= maxShort) return 0;
  const int64_t m = r.width > r.height ? r.width : r.height;
  return e * m + 2 * ext * e;
}
inline int64_t TileCopyStep(int width, int e) { return (static_cast<int64_t>(e) * width + 31) & ~int64_t{31}; }

inline RvxStatus PutSize(int64_t bytes, int* pSize) {
  if (bytes > INT32_MAX) return rvxStatusBadSize;
  *pSize = static_cast<int>(bytes);
  return rvxStatusOk;
}

template <class T, class F>
RvxStatus SizeInPlace(const RvxiTileRect* pRect, int* pSize) {
  if (!pRect || !pSize) return rvxStatusNullPointer;
  return PutSize(InPlaceBytes(*pRect, sizeof(T), F::kExt, F::kMaxShort), pSize);
}

template <class T, class F>
RvxStatus SizeRegion(const RvxiTileRect* pRect, int* pSize) {
  if (!pRect || !pSize) return rvxStatusNullPointer;
  // An empty rectangle (a side below 1) has no tile copy.
  const int64_t h = pRect->height > 0 && pRect->width > 0 ? pRect->height : 0;
  return PutSize(TileCopyStep(pRect->width > 0 ? pRect->width : 0, sizeof(T)) * h +
                     InPlaceBytes(*pRect, sizeof(T), F::kExt, F::kMaxShort),
                 pSize);
}

// Row-by-row region copy between images of T.
template <class T>
void CopyRegion(const T* s, ptrdiff_t sStep, T* d, ptrdiff_t dStep, int w, int h) {
  if (w < 1 || h < 1) return;
  for (int y = 0; y < h; ++y)
    ownrj_CopyBytes(reinterpret_cast<const uint8_t*>(s) + sStep * y, reinterpret_cast<uint8_t*>(d) + dStep * y,
                    static_cast<int>(w * sizeof(T)));
}

// The four quadrants of a transformed tile: origin (column, row) and size,
// in the order LL, LH, HL, HH.
struct Quadrants {
  int x[4], y[4], w[4], h[4];
};
inline Quadrants QuadrantsOf(const RvxiTileRect& r) {
  const int lw = LowCount(r.width, r.x & 1), lh = LowCount(r.height, r.y & 1);
  const int hw = r.width - lw, hh = r.height - lh;
  return Quadrants{{0, 0, lw, lw}, {0, lh, 0, lh}, {lw, lw, hw, hw}, {lh, hh, lh, hh}};
}

template <class T, class F>
RvxStatus FwdRegion(const T* pSrc, int srcStep, const RvxiTileRect* pRect, T* const pDst[4],
                    const int dstStep[4], uint8_t* pBuffer) {
  if (!pSrc || !pDst || !dstStep || !pRect || !pBuffer) return rvxStatusNullPointer;
  if (srcStep < 1) return rvxStatusBadStep;
  for (int b = 0; b < 4; ++b)
    if (!pDst[b]) return rvxStatusNullPointer;
  for (int b = 0; b < 4; ++b)
    if (dstStep[b] < 1) return rvxStatusBadStep;
  const RvxiTileRect r = *pRect;
  if (r.width < 1 || r.height < 1) return rvxStatusBadSize;
  const ptrdiff_t t = static_cast<ptrdiff_t>(TileCopyStep(r.width, sizeof(T)));
  T* copy = reinterpret_cast<T*>(pBuffer);
  CopyRegion(pSrc, srcStep, copy, t, r.width, r.height);
  TileInPlace<T, F>(copy, static_cast<int>(t), r, pBuffer + t * r.height, true);
  const Quadrants q = QuadrantsOf(r);
  for (int b = 0; b < 4; ++b) {
    const T* from = reinterpret_cast<const T*>(pBuffer + t * q.y[b]) + q.x[b];
    CopyRegion(from, t, pDst[b], dstStep[b], q.w[b], q.h[b]);
  }
  return rvxStatusOk;
}

template <class T, class F>
RvxStatus InvRegion(const T* const pSrc[4], const int srcStep[4], T* pDst, int dstStep,
                    const RvxiTileRect* pRect, uint8_t* pBuffer) {
  if (!pSrc || !pDst || !srcStep || !pRect || !pBuffer) return rvxStatusNullPointer;
  if (dstStep < 1) return rvxStatusBadStep;
  for (int b = 0; b < 4; ++b)
    if (!pSrc[b]) return rvxStatusNullPointer;
  for (int b = 0; b < 4; ++b)
    if (srcStep[b] < 1) return rvxStatusBadStep;
  const RvxiTileRect r = *pRect;
  if (r.width < 1 || r.height < 1) return rvxStatusBadSize;
  const ptrdiff_t t = static_cast<ptrdiff_t>(TileCopyStep(r.width, sizeof(T)));
  const Quadrants q = QuadrantsOf(r);
  for (int b = 0; b < 4; ++b) {
    T* to = reinterpret_cast<T*>(pBuffer + t * q.y[b]) + q.x[b];
    CopyRegion(pSrc[b], srcStep[b], to, t, q.w[b], q.h[b]);
  }
  T* copy = reinterpret_cast<T*>(pBuffer);
  TileInPlace<T, F>(copy, static_cast<int>(t), r, pBuffer + t * r.height, false);
  CopyRegion<T>(copy, t, pDst, dstStep, r.width, r.height);
  return rvxStatusOk;
}

}  // namespace rvxj_wt

// The eight entry points of one filter: in place, subband images and sizes,
// forward and inverse, 16s and 32s.
#define RVXJ_WT_ENTRY_POINTS(NAME, FILTER)                                                              \
  RVXJ_EXPORT RvxStatus rvxiWTFwd_##NAME##_JPEG2K_16s_C1IR(int16_t* p, int s, const RvxiTileRect* r,  \
                                                           uint8_t* b) {                              \
    return rvxj_wt::InPlace<int16_t, FILTER<int16_t>>(p, s, r, b, true);                               \
  }                                                                                                    \
  RVXJ_EXPORT RvxStatus rvxiWTFwd_##NAME##_JPEG2K_32s_C1IR(int32_t* p, int s, const RvxiTileRect* r,  \
                                                           uint8_t* b) {                              \
    return rvxj_wt::InPlace<int32_t, FILTER<int32_t>>(p, s, r, b, true);                               \
  }                                                                                                    \
  RVXJ_EXPORT RvxStatus rvxiWTInv_##NAME##_JPEG2K_16s_C1IR(int16_t* p, int s, const RvxiTileRect* r,  \
                                                           uint8_t* b) {                              \
    return rvxj_wt::InPlace<int16_t, FILTER<int16_t>>(p, s, r, b, false);                              \
  }                                                                                                    \
  RVXJ_EXPORT RvxStatus rvxiWTInv_##NAME##_JPEG2K_32s_C1IR(int32_t* p, int s, const RvxiTileRect* r,  \
                                                           uint8_t* b) {                              \
    return rvxj_wt::InPlace<int32_t, FILTER<int32_t>>(p, s, r, b, false);                              \
  }                                                                                                    \
  RVXJ_EXPORT RvxStatus rvxiWTFwd_##NAME##_JPEG2K_16s_C1R(const int16_t* p, int s, const RvxiTileRect* r, \
                                                          int16_t* const d[4], const int ds[4], uint8_t* b) { \
    return rvxj_wt::FwdRegion<int16_t, FILTER<int16_t>>(p, s, r, d, ds, b);                            \
  }                                                                                                    \
  RVXJ_EXPORT RvxStatus rvxiWTFwd_##NAME##_JPEG2K_32s_C1R(const int32_t* p, int s, const RvxiTileRect* r, \
                                                          int32_t* const d[4], const int ds[4], uint8_t* b) { \
    return rvxj_wt::FwdRegion<int32_t, FILTER<int32_t>>(p, s, r, d, ds, b);                            \
  }                                                                                                    \
  RVXJ_EXPORT RvxStatus rvxiWTInv_##NAME##_JPEG2K_16s_C1R(const int16_t* const p[4], const int s[4],  \
                                                          int16_t* d, int ds, const RvxiTileRect* r,  \
                                                          uint8_t* b) {                               \
    return rvxj_wt::InvRegion<int16_t, FILTER<int16_t>>(p, s, d, ds, r, b);                            \
  }                                                                                                    \
  RVXJ_EXPORT RvxStatus rvxiWTInv_##NAME##_JPEG2K_32s_C1R(const int32_t* const p[4], const int s[4],  \
                                                          int32_t* d, int ds, const RvxiTileRect* r,  \
                                                          uint8_t* b) {                               \
    return rvxj_wt::InvRegion<int32_t, FILTER<int32_t>>(p, s, d, ds, r, b);                            \
  }                                                                                                    \
  RVXJ_EXPORT RvxStatus rvxiWTGetBufSize_##NAME##_JPEG2K_16s_C1IR(const RvxiTileRect* r, int* n) {    \
    return rvxj_wt::SizeInPlace<int16_t, FILTER<int16_t>>(r, n);                                       \
  }                                                                                                    \
  RVXJ_EXPORT RvxStatus rvxiWTGetBufSize_##NAME##_JPEG2K_32s_C1IR(const RvxiTileRect* r, int* n) {    \
    return rvxj_wt::SizeInPlace<int32_t, FILTER<int32_t>>(r, n);                                       \
  }                                                                                                    \
  RVXJ_EXPORT RvxStatus rvxiWTGetBufSize_##NAME##_JPEG2K_16s_C1R(const RvxiTileRect* r, int* n) {     \
    return rvxj_wt::SizeRegion<int16_t, FILTER<int16_t>>(r, n);                                        \
  }                                                                                                    \
  RVXJ_EXPORT RvxStatus rvxiWTGetBufSize_##NAME##_JPEG2K_32s_C1R(const RvxiTileRect* r, int* n) {     \
    return rvxj_wt::SizeRegion<int32_t, FILTER<int32_t>>(r, n);                                        \
  }

#endif
