// Y, Cb, Cr planes to R, G, B planes (table-driven), and the inline
// conversions of Y, Cb, Cr planes with 422, 411 or full chroma to three- or
// four-byte RGB or BGR pixels, each chroma sample replicated onto the pixels
// it covers.
#include "color/colorconv.h"

using namespace rvxj_cc;

// Turns separate Y, Cb and Cr planes into R, G, B planes or into interleaved three- or four-byte
// pixels. Every entry point is a thin wrapper: it picks template arguments, hands its parameters
// to a shared helper and returns that helper's status unchanged. Plane output goes through
// invTableRun with the region function named here, subsampled input through invSubRun, and
// full-chroma four-byte output through invFullRun. The wrappers keep no state between calls.
constexpr auto ownrj_YCbCrToRGB_JPEG_8u_P3R_Region = &invRegion<TableSet, PlaneDst, 3, true>;

RVXJ_EXPORT RvxStatus rvxiYCbCrToRGB_JPEG_8u_P3R(const uint8_t* const pSrc[3], int srcStep,
                                                 uint8_t* const pDst[3], int dstStep, RvxiRoiSize roiSize) {
  // PlaneDst and the count 3 must agree with the arguments of the region constant, because the
  // helper and the region handle the same planes. A single dstStep goes with three destination
  // pointers, so the R, G and B planes need the same row pitch.
  return invTableRun<PlaneDst, 3>(ownrj_YCbCrToRGB_JPEG_8u_P3R_Region, pSrc, srcStep, pDst, dstStep, roiSize);
}

RVXJ_EXPORT RvxStatus rvxiYCbCr411ToRGB_JPEG_8u_P3C3R(const uint8_t* const pSrc[3], const int srcStep[3],
                                                      uint8_t* pDst, int dstStep, RvxiRoiSize roiSize) {
  // srcStep is an array because subsampled chroma rows are shorter than Y rows and may have their
  // own pitch. The 2 is what tells this 411 form from the 422 one, which passes 1. The final 0
  // fills the aval parameter, for which a three-byte pixel has no room.
  return invSubRun<RGB3, 2>(pSrc, srcStep, pDst, dstStep, roiSize, 0);
}

RVXJ_EXPORT RvxStatus rvxiYCbCr411ToBGR_JPEG_8u_P3C3R(const uint8_t* const pSrc[3], const int srcStep[3],
                                                      uint8_t* pDst, int dstStep, RvxiRoiSize roiSize) {
  return invSubRun<BGR3, 2>(pSrc, srcStep, pDst, dstStep, roiSize, 0);
}

RVXJ_EXPORT RvxStatus rvxiYCbCr411ToRGB_JPEG_8u_P3C4R(const uint8_t* const pSrc[3], const int srcStep[3],
                                                      uint8_t* pDst, int dstStep, RvxiRoiSize roiSize,
                                                      uint8_t aval) {
  // One aval is passed for the whole region, so the fourth byte cannot vary from pixel to pixel.
  return invSubRun<RGB4, 2>(pSrc, srcStep, pDst, dstStep, roiSize, aval);
}

RVXJ_EXPORT RvxStatus rvxiYCbCr411ToBGR_JPEG_8u_P3C4R(const uint8_t* const pSrc[3], const int srcStep[3],
                                                      uint8_t* pDst, int dstStep, RvxiRoiSize roiSize,
                                                      uint8_t aval) {
  return invSubRun<BGR4, 2>(pSrc, srcStep, pDst, dstStep, roiSize, aval);
}

RVXJ_EXPORT RvxStatus rvxiYCbCr422ToRGB_JPEG_8u_P3C3R(const uint8_t* const pSrc[3], const int srcStep[3],
                                                      uint8_t* pDst, int dstStep, RvxiRoiSize roiSize) {
  // With 4:2:2 sampling a row of 640 Y samples goes with 320 Cb and 320 Cr samples, so the chroma
  // entries of srcStep may be half the Y entry.
  return invSubRun<RGB3, 1>(pSrc, srcStep, pDst, dstStep, roiSize, 0);
}

RVXJ_EXPORT RvxStatus rvxiYCbCr422ToBGR_JPEG_8u_P3C3R(const uint8_t* const pSrc[3], const int srcStep[3],
                                                      uint8_t* pDst, int dstStep, RvxiRoiSize roiSize) {
  return invSubRun<BGR3, 1>(pSrc, srcStep, pDst, dstStep, roiSize, 0);
}

RVXJ_EXPORT RvxStatus rvxiYCbCr422ToRGB_JPEG_8u_P3C4R(const uint8_t* const pSrc[3], const int srcStep[3],
                                                      uint8_t* pDst, int dstStep, RvxiRoiSize roiSize,
                                                      uint8_t aval) {
  return invSubRun<RGB4, 1>(pSrc, srcStep, pDst, dstStep, roiSize, aval);
}

RVXJ_EXPORT RvxStatus rvxiYCbCr422ToBGR_JPEG_8u_P3C4R(const uint8_t* const pSrc[3], const int srcStep[3],
                                                      uint8_t* pDst, int dstStep, RvxiRoiSize roiSize,
                                                      uint8_t aval) {
  return invSubRun<BGR4, 1>(pSrc, srcStep, pDst, dstStep, roiSize, aval);
}

RVXJ_EXPORT RvxStatus rvxiYCbCrToRGB_JPEG_8u_P3C4R(const uint8_t* const pSrc[3], int srcStep, uint8_t* pDst,
                                                   int dstStep, RvxiRoiSize roiSize, uint8_t aval) {
  // Full-resolution chroma needs just one srcStep for the three planes, unlike the subsampled
  // forms above.
  return invFullRun<RGB4>(pSrc, srcStep, pDst, dstStep, roiSize, aval);
}

RVXJ_EXPORT RvxStatus rvxiYCbCrToBGR_JPEG_8u_P3C4R(const uint8_t* const pSrc[3], int srcStep, uint8_t* pDst,
                                                   int dstStep, RvxiRoiSize roiSize, uint8_t aval) {
  return invFullRun<BGR4>(pSrc, srcStep, pDst, dstStep, roiSize, aval);
}
