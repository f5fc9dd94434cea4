// RGB and BGR pixels, R, G, B planes and packed 16-bit pixels to Y, Cb, Cr
// planes at full resolution, by the table-driven JFIF equations.
#include "color/colorconv.h"

using namespace rvxj_cc;

// Row-parallel region bodies (no checks).
constexpr auto ownrj_RGBToYCbCr_JPEG_8u_C3P3R_Region = &fwdTableRegion<PixSrc<RGB3>, 3, true>;
// The source type carries the channel order, so this differs from the RGB constant in nothing but
// BGR3. Being constexpr at namespace scope, these names have internal linkage and are not visible
// to other source files.
constexpr auto ownrj_BGRToYCbCr_JPEG_8u_C3P3R_Region = &fwdTableRegion<PixSrc<BGR3>, 3, true>;
// PlaneSrc reads R, G and B from three separate planes, while the plane count 3 still describes
// the output.
constexpr auto ownrj_RGBToYCbCr_JPEG_8u_P3R_Region = &fwdTableRegion<PlaneSrc, 3, true>;

RVXJ_EXPORT RvxStatus rvxiRGBToYCbCr_JPEG_8u_C3P3R(const uint8_t* pSrc, int srcStep, uint8_t* const pDst[3],
                                                   int dstStep, RvxiRoiSize roiSize) {
  // The source type and the count 3 are repeated from the region constant and must stay equal to
  // it, as the helper prepares the arguments that the region consumes.
  return fwdTableRun<PixSrc<RGB3>, 3>(ownrj_RGBToYCbCr_JPEG_8u_C3P3R_Region, pSrc, srcStep, pDst, dstStep,
                                      roiSize);
}

RVXJ_EXPORT RvxStatus rvxiBGRToYCbCr_JPEG_8u_C3P3R(const uint8_t* pSrc, int srcStep, uint8_t* const pDst[3],
                                                   int dstStep, RvxiRoiSize roiSize) {
  return fwdTableRun<PixSrc<BGR3>, 3>(ownrj_BGRToYCbCr_JPEG_8u_C3P3R_Region, pSrc, srcStep, pDst, dstStep,
                                      roiSize);
}

RVXJ_EXPORT RvxStatus rvxiRGBToYCbCr_JPEG_8u_P3R(const uint8_t* const pSrc[3], int srcStep,
                                                 uint8_t* const pDst[3], int dstStep, RvxiRoiSize roiSize) {
  // Two single steps cover six planes: the three sources share srcStep and the three destinations
  // share dstStep.
  return fwdTableRun<PlaneSrc, 3>(ownrj_RGBToYCbCr_JPEG_8u_P3R_Region, pSrc, srcStep, pDst, dstStep, roiSize);
}

// The 16-bit sources always run on the calling thread.
RVXJ_EXPORT RvxStatus rvxiRGB555ToYCbCr_JPEG_16u8u_C3P3R(const uint16_t* pSrc, int srcStep,
                                                         uint8_t* const pDst[3], int dstStep,
                                                         RvxiRoiSize roiSize) {
  // The region is named in place, with false as its last argument to switch off the row
  // parallelism that the 8-bit constants enable with true. Changing that flag alone would alter
  // the threading and not the pixel format.
  return fwdTableRun<P16Src<RGB555>, 3>(&fwdTableRegion<P16Src<RGB555>, 3, false>, pSrc, srcStep, pDst,
                                        dstStep, roiSize);
}

RVXJ_EXPORT RvxStatus rvxiBGR555ToYCbCr_JPEG_16u8u_C3P3R(const uint16_t* pSrc, int srcStep,
                                                         uint8_t* const pDst[3], int dstStep,
                                                         RvxiRoiSize roiSize) {
  return fwdTableRun<P16Src<BGR555>, 3>(&fwdTableRegion<P16Src<BGR555>, 3, false>, pSrc, srcStep, pDst,
                                        dstStep, roiSize);
}

RVXJ_EXPORT RvxStatus rvxiRGB565ToYCbCr_JPEG_16u8u_C3P3R(const uint16_t* pSrc, int srcStep,
                                                         uint8_t* const pDst[3], int dstStep,
                                                         RvxiRoiSize roiSize) {
  // Green has 6 bits in this layout and red and blue have 5, so the source type must match the
  // data: reading 565 pixels as 555 would take the fields from the wrong bit positions.
  return fwdTableRun<P16Src<RGB565>, 3>(&fwdTableRegion<P16Src<RGB565>, 3, false>, pSrc, srcStep, pDst,
                                        dstStep, roiSize);
}

RVXJ_EXPORT RvxStatus rvxiBGR565ToYCbCr_JPEG_16u8u_C3P3R(const uint16_t* pSrc, int srcStep,
                                                         uint8_t* const pDst[3], int dstStep,
                                                         RvxiRoiSize roiSize) {
  // The format is named twice, for the helper and for its region, and both must say BGR565.
  return fwdTableRun<P16Src<BGR565>, 3>(&fwdTableRegion<P16Src<BGR565>, 3, false>, pSrc, srcStep, pDst,
                                        dstStep, roiSize);
}
