// Chroma down- and up-sampling of 8-bit planes and rows: the argument checks
// that the plane forms share and the row kernels behind them.
#ifndef RVXJ_COLOR_SAMPLING_H
#define RVXJ_COLOR_SAMPLING_H

#include <stdint.h>

#include "core/own.h"

// The checks common to the four plane samplers, in their fixed order: source
// pointer, step and size, then destination pointer, step and size.
inline RvxStatus ownrj_CheckSamplingPlanes(const uint8_t* pSrc, int srcStep, RvxiRoiSize srcSize,
                                           const uint8_t* pDst, int dstStep,
                                           RvxiRoiSize dstSize) {
  if (!pSrc) return rvxStatusNullPointer;
  if (srcStep < 1) return rvxStatusBadStep;
  if (srcSize.width < 1 || srcSize.height < 1) return rvxStatusBadSize;
  if (!pDst) return rvxStatusNullPointer;
  if (dstStep < 1) return rvxStatusBadStep;
  if (dstSize.width < 1 || dstSize.height < 1) return rvxStatusBadSize;
  return rvxStatusOk;
}

// True when the byte ranges [a, a + na) and [b, b + nb) share a byte.
inline bool ownrj_SamplingRowsOverlap(const void* a, int64_t na, const void* b, int64_t nb) {
  const uintptr_t pa = reinterpret_cast<uintptr_t>(a), pb = reinterpret_cast<uintptr_t>(b);
  return pa < pb + static_cast<uintptr_t>(nb) && pb < pa + static_cast<uintptr_t>(na);
}

// Row bodies of the plane forms: destination row y of a plane of the given
// width, rows addressed in pointer width.  No checks.
void ownrj_SampleDownH2V1_JPEG_8u_C1R_Region(const uint8_t* pSrc, int srcStep, uint8_t* pDst,
                                             int dstStep, int width, int y);
void ownrj_SampleDownH2V2_JPEG_8u_C1R_Region(const uint8_t* pSrc, int srcStep, uint8_t* pDst,
                                             int dstStep, int width, int y);
void ownrj_SampleUpH2V2_JPEG_8u_C1R_Region(const uint8_t* pSrc, int srcStep, uint8_t* pDst,
                                           int dstStep, int width, int y);

#endif
