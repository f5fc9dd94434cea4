// CMYK pixels or planes to Y, Cb, Cr and K planes (the YCCK form of CMYK
// JPEG images): R, G, B are the complements of C, M, Y; K passes unchanged.
#include "color/colorconv.h"

using namespace rvxj_cc;

constexpr auto ownrj_CMYKToYCCK_JPEG_8u_C4P4R_Region = &fwdTableRegion<CmykPixSrc, 4, true>;
constexpr auto ownrj_CMYKToYCCK_JPEG_8u_P4R_Region = &fwdTableRegion<CmykPlaneSrc, 4, true>;

RVXJ_EXPORT RvxStatus rvxiCMYKToYCCK_JPEG_8u_C4P4R(const uint8_t* pSrc, int srcStep, uint8_t* const pDst[4],
                                                   int dstStep, RvxiRoiSize roiSize) {
  return fwdTableRun<CmykPixSrc, 4>(ownrj_CMYKToYCCK_JPEG_8u_C4P4R_Region, pSrc, srcStep, pDst, dstStep,
                                    roiSize);
}

RVXJ_EXPORT RvxStatus rvxiCMYKToYCCK_JPEG_8u_P4R(const uint8_t* const pSrc[4], int srcStep,
                                                 uint8_t* const pDst[4], int dstStep, RvxiRoiSize roiSize) {
  return fwdTableRun<CmykPlaneSrc, 4>(ownrj_CMYKToYCCK_JPEG_8u_P4R_Region, pSrc, srcStep, pDst, dstStep,
                                      roiSize);
}
