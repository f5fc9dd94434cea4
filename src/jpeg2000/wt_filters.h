// Frame of the 1-D wavelet filters (row and column forms): argument checks,
// band addressing by interleaved position, and the slots that hold the
// lifting values while a call runs.
//
// A line is one row (row form) or the samples of a group of columns (column
// form) of the interleaved signal.  Position j of a line is a set of `lanes`
// contiguous samples: in a row form one sample (lanes = 1, positions one
// sample apart), in a column form up to kColLanes neighbouring columns of
// row j.  With p = 0 for phase 0 and 1 otherwise, position j is a low-pass
// position when j - p is even: low band sample k sits at position 2k + p,
// high band sample k at 2k + 1 - p.
//
// Lifting values at positions 0 .. 2n-1 live in the caller's output (the
// bands of a forward filter, the destination of an inverse filter); the few
// values just beyond the ends, which only the neighbouring steps need, live
// in a small local array.
#ifndef RVXJ_JPEG2000_WT_FILTERS_H
#define RVXJ_JPEG2000_WT_FILTERS_H

#include <stddef.h>
#include <stdint.h>

#include "core/own.h"

namespace rvxj_wt {

constexpr int kColLanes = 64;  // columns per group in the column forms

// Position-addressed view of an image: line j starts stride * j bytes after base.
template <class V>
struct Lines {
  const uint8_t* base = nullptr;
  ptrdiff_t stride = 0;
  V* operator()(int j) const { return reinterpret_cast<V*>(const_cast<uint8_t*>(base) + stride * j); }
};

template <class V>
inline Lines<V> MakeLines(const V* p, ptrdiff_t stride, int lane0) {
  return Lines<V>{reinterpret_cast<const uint8_t*>(p + lane0), stride};
}

// Slots of the lifting values: positions 0 .. 2n-1 in the output, positions
// -4 .. -1 and 2n .. 2n+3 in the local array.
template <class V, int kLanes>
struct Slots {
  V ext[8][kLanes];
  int n2 = 0;         // 2n
  Lines<V> inside;    // inverse: destination by position
  Lines<V> lo, hi;    // forward: the two bands by band index
  bool bands = false; // forward (bands) or inverse (destination)
  int p = 0;
  V* operator()(int j) {
    if (j < 0) return ext[j + 4];
    if (j >= n2) return ext[4 + j - n2];
    if (!bands) return inside(j);
    return ((j - p) & 1) ? hi((j - 1 + p) >> 1) : lo((j - p) >> 1);
  }
};

// Band sample of an inverse filter by interleaved position (any position the
// filter reads, border samples included).
template <class V>
struct BandsByPos {
  Lines<V> lo, hi;
  int p;
  V* l(int j) const { return lo((j - p) >> 1); }
  V* h(int j) const { return hi((j - 1 + p) >> 1); }
};

// Argument checks shared by every 1-D filter.
inline RvxStatus Check1D(const void* a, const void* b, const void* c, int s1, int s2, int s3, RvxiRoiSize roi) {
  if (!a || !b || !c) return rvxStatusNullPointer;
  if (s1 < 1 || s2 < 1 || s3 < 1) return rvxStatusBadStep;
  if (roi.height < 1 || roi.width < 1) return rvxStatusBadSize;
  return rvxStatusOk;
}

// A filter kernel K provides
//   template <int kLanes> static void Fwd(Lines<const T> x, Slots<T, kLanes>& s, int n, int p, int lanes);
//   template <int kLanes> static void Inv(BandsByPos<const T> b, Slots<T, kLanes>& s, int n, int p, int lanes);
// Row forms run it on each row with one lane; column forms on groups of up
// to kColLanes columns.
template <class T, class K, bool kCol>
RvxStatus Forward1D(const T* pSrc, int srcStep, T* pLow, int lowStep, T* pHigh, int highStep, RvxiRoiSize roi,
                    int phase) {
  const RvxStatus st = Check1D(pSrc, pLow, pHigh, srcStep, lowStep, highStep, roi);
  if (st != rvxStatusOk) return st;
  const int p = phase != 0;
  if (kCol) {
    const int n = roi.height;
    for (int c0 = 0; c0 < roi.width; c0 += kColLanes) {
      const int lanes = roi.width - c0 < kColLanes ? roi.width - c0 : kColLanes;
      Slots<T, kColLanes> s;
      s.n2 = 2 * n;
      s.bands = true;
      s.p = p;
      s.lo = MakeLines<T>(pLow, lowStep, c0);
      s.hi = MakeLines<T>(pHigh, highStep, c0);
      K::template Fwd<kColLanes>(MakeLines<const T>(pSrc, srcStep, c0), s, n, p, lanes);
    }
  } else {
    const int n = roi.width;
    for (int r = 0; r < roi.height; ++r) {
      Slots<T, 1> s;
      s.n2 = 2 * n;
      s.bands = true;
      s.p = p;
      s.lo = MakeLines<T>(ownrj_Row(pLow, lowStep, r), sizeof(T), 0);
      s.hi = MakeLines<T>(ownrj_Row(pHigh, highStep, r), sizeof(T), 0);
      K::template Fwd<1>(MakeLines<const T>(ownrj_Row(pSrc, srcStep, r), sizeof(T), 0), s, n, p, 1);
    }
  }
  return rvxStatusOk;
}

template <class T, class K, bool kCol>
RvxStatus Inverse1D(const T* pLow, int lowStep, const T* pHigh, int highStep, RvxiRoiSize roi, T* pDst, int dstStep,
                    int phase) {
  const RvxStatus st = Check1D(pLow, pHigh, pDst, lowStep, highStep, dstStep, roi);
  if (st != rvxStatusOk) return st;
  const int p = phase != 0;
  if (kCol) {
    const int n = roi.height;
    for (int c0 = 0; c0 < roi.width; c0 += kColLanes) {
      const int lanes = roi.width - c0 < kColLanes ? roi.width - c0 : kColLanes;
      Slots<T, kColLanes> s;
      s.n2 = 2 * n;
      s.bands = false;
      s.p = p;
      s.inside = MakeLines<T>(pDst, dstStep, c0);
      const BandsByPos<const T> b{MakeLines<const T>(pLow, lowStep, c0), MakeLines<const T>(pHigh, highStep, c0), p};
      K::template Inv<kColLanes>(b, s, n, p, lanes);
    }
  } else {
    const int n = roi.width;
    for (int r = 0; r < roi.height; ++r) {
      Slots<T, 1> s;
      s.n2 = 2 * n;
      s.bands = false;
      s.p = p;
      s.inside = MakeLines<T>(ownrj_Row(pDst, dstStep, r), sizeof(T), 0);
      const BandsByPos<const T> b{MakeLines<const T>(ownrj_Row(pLow, lowStep, r), sizeof(T), 0),
                                  MakeLines<const T>(ownrj_Row(pHigh, highStep, r), sizeof(T), 0), p};
      K::template Inv<1>(b, s, n, p, 1);
    }
  }
  return rvxStatusOk;
}

}  // namespace rvxj_wt

// Entry points: NAME is e.g. WTFwdRow_B53_JPEG2K_16s_C1R.
#define RVXJ_WT_FWD_1D(NAME, T, KERNEL, COL)                                                                    \
  RVXJ_EXPORT RvxStatus rvxi##NAME(const T* pSrc, int srcStep, T* pDstLow, int dstLowStep, T* pDstHigh,         \
                                   int dstHighStep, RvxiRoiSize dstRoiSize, RvxiWTPhase phase) {                \
    return rvxj_wt::Forward1D<T, KERNEL, COL>(pSrc, srcStep, pDstLow, dstLowStep, pDstHigh, dstHighStep,        \
                                              dstRoiSize, phase);                                               \
  }
#define RVXJ_WT_INV_1D(NAME, T, KERNEL, COL)                                                                    \
  RVXJ_EXPORT RvxStatus rvxi##NAME(const T* pSrcLow, int srcLowStep, const T* pSrcHigh, int srcHighStep,        \
                                   RvxiRoiSize srcRoiSize, T* pDst, int dstStep, RvxiWTPhase phase) {           \
    return rvxj_wt::Inverse1D<T, KERNEL, COL>(pSrcLow, srcLowStep, pSrcHigh, srcHighStep, srcRoiSize, pDst,     \
                                              dstStep, phase);                                                  \
  }

#endif
