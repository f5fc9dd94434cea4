// Level-shift bodies (ISO/IEC 10918-1 A.3.1): no argument checks; they follow
// the row-parallel rule and always succeed.
#ifndef RVXJ_DCT_LEVELSHIFT_H
#define RVXJ_DCT_LEVELSHIFT_H

#include "core/own.h"

// d = s - 128 for unsigned 8-bit s.
RvxStatus ownrj_Sub128_JPEG_8u16s_C1R(const uint8_t* pSrc, int srcStep, int16_t* pDst,
                                      int dstStep, RvxiRoiSize roiSize);
// d = clamp(s + 128, 0, 255) for signed 16-bit s.
RvxStatus ownrj_Add128_JPEG_16s8u_C1R(const int16_t* pSrc, int srcStep, uint8_t* pDst,
                                      int dstStep, RvxiRoiSize roiSize);

// The checks both exported level shifts make, in their order.
inline RvxStatus ownrj_CheckLevelShift(const void* pSrc, int srcStep, const void* pDst,
                                       int dstStep, RvxiRoiSize roiSize) {
  if (!pSrc) return rvxStatusNullPointer;
  if (srcStep < 1) return rvxStatusBadStep;
  if (!pDst) return rvxStatusNullPointer;
  if (dstStep < 1) return rvxStatusBadStep;
  if (roiSize.width < 1 || roiSize.height < 1) return rvxStatusBadSize;
  return rvxStatusOk;
}

// One row of each, for callers that have their own loop (any alignment).
void ownrj_Sub128Row(const uint8_t* pSrc, int16_t* pDst, int width);
void ownrj_Add128Row(const int16_t* pSrc, uint8_t* pDst, int width);

#endif
