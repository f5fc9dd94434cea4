// Y, Cb, Cr planes to RGB or BGR pixels (three bytes or packed 16 bits) by
// the table-driven JFIF inverse equations.
#include "color/colorconv.h"

using namespace rvxj_cc;

// Converts full-resolution Y, Cb and Cr planes into interleaved pixels, either three bytes each or
// packed into 16 bits. Each entry point pairs a region function, which does the pixel work, with
// invTableRun, which receives the caller's arguments and supplies the returned status. The
// destination type fixes channel order and pixel format at compile time, so no format is tested at
// run time here.
constexpr auto ownrj_YCbCrToRGB_JPEG_8u_P3C3R_Region = &invRegion<TableSet, PixDst<RGB3>, 3, true>;
constexpr auto ownrj_YCbCrToBGR_JPEG_8u_P3C3R_Region = &invRegion<TableSet, PixDst<BGR3>, 3, true>;

RVXJ_EXPORT RvxStatus rvxiYCbCrToRGB_JPEG_8u_P3C3R(const uint8_t* const pSrc[3], int srcStep, uint8_t* pDst,
                                                   int dstStep, RvxiRoiSize roiSize) {
  // The destination type appears both here and in the region constant, and the two must be changed
  // together: RGB3 with an RGB3 region, BGR3 with a BGR3 region.
  return invTableRun<PixDst<RGB3>, 3>(ownrj_YCbCrToRGB_JPEG_8u_P3C3R_Region, pSrc, srcStep, pDst, dstStep,
                                      roiSize);
}

RVXJ_EXPORT RvxStatus rvxiYCbCrToBGR_JPEG_8u_P3C3R(const uint8_t* const pSrc[3], int srcStep, uint8_t* pDst,
                                                   int dstStep, RvxiRoiSize roiSize) {
  return invTableRun<PixDst<BGR3>, 3>(ownrj_YCbCrToBGR_JPEG_8u_P3C3R_Region, pSrc, srcStep, pDst, dstStep,
                                      roiSize);
}

// The 16-bit forms always run on the calling thread.
RVXJ_EXPORT RvxStatus rvxiYCbCrToRGB555_JPEG_8u16u_P3C3R(const uint8_t* const pSrc[3], int srcStep,
                                                         uint16_t* pDst, int dstStep, RvxiRoiSize roiSize) {
  // The false in the region's arguments is what turns row parallelism off; the three-byte forms
  // pass true. A pixel is stored as one uint16_t, so its byte order in memory is that of the
  // machine.
  return invTableRun<P16Dst<RGB555>, 3>(&invRegion<TableSet, P16Dst<RGB555>, 3, false>, pSrc, srcStep, pDst,
                                        dstStep, roiSize);
}

RVXJ_EXPORT RvxStatus rvxiYCbCrToBGR555_JPEG_8u16u_P3C3R(const uint8_t* const pSrc[3], int srcStep,
                                                         uint16_t* pDst, int dstStep, RvxiRoiSize roiSize) {
  return invTableRun<P16Dst<BGR555>, 3>(&invRegion<TableSet, P16Dst<BGR555>, 3, false>, pSrc, srcStep, pDst,
                                        dstStep, roiSize);
}

RVXJ_EXPORT RvxStatus rvxiYCbCrToRGB565_JPEG_8u16u_P3C3R(const uint8_t* const pSrc[3], int srcStep,
                                                         uint16_t* pDst, int dstStep, RvxiRoiSize roiSize) {
  // The 565 layout uses all 16 bits (5 + 6 + 5) and gives green 64 levels, where 555 uses 15 bits
  // and gives each channel 32.
  return invTableRun<P16Dst<RGB565>, 3>(&invRegion<TableSet, P16Dst<RGB565>, 3, false>, pSrc, srcStep, pDst,
                                        dstStep, roiSize);
}

RVXJ_EXPORT RvxStatus rvxiYCbCrToBGR565_JPEG_8u16u_P3C3R(const uint8_t* const pSrc[3], int srcStep,
                                                         uint16_t* pDst, int dstStep, RvxiRoiSize roiSize) {
  return invTableRun<P16Dst<BGR565>, 3>(&invRegion<TableSet, P16Dst<BGR565>, 3, false>, pSrc, srcStep, pDst,
                                        dstStep, roiSize);
}
