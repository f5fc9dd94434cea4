// Y, Cb, Cr, K planes (YCCK) to CMYK pixels or planes: C, M, Y are the
// complements of the clamped R, G, B; K passes unchanged.
#include "color/colorconv.h"

using namespace rvxj_cc;

constexpr auto ownrj_YCCKToCMYK_JPEG_8u_P4C4R_Region = &invRegion<TableSet, CmykPixDst, 4, true>;
constexpr auto ownrj_YCCKToCMYK_JPEG_8u_P4R_Region = &invRegion<TableSet, CmykPlaneDst, 4, true>;

RVXJ_EXPORT RvxStatus rvxiYCCKToCMYK_JPEG_8u_P4C4R(const uint8_t* const pSrc[4], int srcStep, uint8_t* pDst,
                                                   int dstStep, RvxiRoiSize roiSize) {
  return invTableRun<CmykPixDst, 4>(ownrj_YCCKToCMYK_JPEG_8u_P4C4R_Region, pSrc, srcStep, pDst, dstStep,
                                    roiSize);
}

RVXJ_EXPORT RvxStatus rvxiYCCKToCMYK_JPEG_8u_P4R(const uint8_t* const pSrc[4], int srcStep,
                                                 uint8_t* const pDst[4], int dstStep, RvxiRoiSize roiSize) {
  return invTableRun<CmykPlaneDst, 4>(ownrj_YCCKToCMYK_JPEG_8u_P4R_Region, pSrc, srcStep, pDst, dstStep,
                                      roiSize);
}
