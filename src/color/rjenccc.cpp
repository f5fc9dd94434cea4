// Luminance alone from RGB or BGR pixels or R, G, B planes (table-driven),
// and the inline conversions of three- and four-byte pixels to Y, Cb, Cr
// planes with 422 or 411 chroma, or at full resolution.  The inline members
// keep their own rounding addends: chroma 16384 in the RGB three-byte 422
// form and 65536 in the other 422 forms, 32768 in the 411 forms; Y 16384 in
// the BGR four-byte full-resolution form and 32768 everywhere else.
#include "color/colorconv.h"

using namespace rvxj_cc;

// Produces luminance alone, or Y, Cb and Cr planes, from RGB or BGR input. The luminance forms
// pass a region function to fwdTableRun; the others call fwdSubRun for subsampled chroma or
// fwdFullRun for full resolution, with the rounding addends given as template arguments. Those
// addends are part of each form's numeric result, so making them uniform would change output
// values. Every wrapper returns its helper's status as it stands.
constexpr auto ownrj_RGBToY_JPEG_8u_C3C1R_Region = &fwdTableRegion<PixSrc<RGB3>, 1, true>;
constexpr auto ownrj_BGRToY_JPEG_8u_C3C1R_Region = &fwdTableRegion<PixSrc<BGR3>, 1, true>;
// The 1 limits the output to the Y plane; the same template with 3 yields Y, Cb and Cr.
constexpr auto ownrj_RGBToY_JPEG_8u_P3C1R_Region = &fwdTableRegion<PlaneSrc, 1, true>;

RVXJ_EXPORT RvxStatus rvxiRGBToY_JPEG_8u_C3C1R(const uint8_t* pSrc, int srcStep, uint8_t* pDst, int dstStep,
                                               RvxiRoiSize roiSize) {
  // With a single output plane, pDst is a plain pointer rather than the array of plane pointers
  // that the colour forms take.
  return fwdTableRun<PixSrc<RGB3>, 1>(ownrj_RGBToY_JPEG_8u_C3C1R_Region, pSrc, srcStep, pDst, dstStep,
                                      roiSize);
}

RVXJ_EXPORT RvxStatus rvxiBGRToY_JPEG_8u_C3C1R(const uint8_t* pSrc, int srcStep, uint8_t* pDst, int dstStep,
                                               RvxiRoiSize roiSize) {
  return fwdTableRun<PixSrc<BGR3>, 1>(ownrj_BGRToY_JPEG_8u_C3C1R_Region, pSrc, srcStep, pDst, dstStep,
                                      roiSize);
}

RVXJ_EXPORT RvxStatus rvxiRGBToY_JPEG_8u_P3C1R(const uint8_t* const pSrc[3], int srcStep, uint8_t* pDst,
                                               int dstStep, RvxiRoiSize roiSize) {
  // One srcStep serves the R, G and B source planes, so they must share a row pitch.
  return fwdTableRun<PlaneSrc, 1>(ownrj_RGBToY_JPEG_8u_P3C1R_Region, pSrc, srcStep, pDst, dstStep, roiSize);
}

RVXJ_EXPORT RvxStatus rvxiRGBToYCbCr411_JPEG_8u_C3P3R(const uint8_t* pSrc, int srcStep,
                                                      uint8_t* const pDst[3], const int dstStep[3],
                                                      RvxiRoiSize roiSize) {
  // The 2 selects 411 chroma and 32768 is the chroma rounding addend. The four 411 forms agree on
  // both values and differ in the pixel type alone. dstStep holds one pitch for each plane, since
  // the chroma planes are narrower than Y.
  return fwdSubRun<RGB3, 2, 32768>(pSrc, srcStep, pDst, dstStep, roiSize);
}

RVXJ_EXPORT RvxStatus rvxiBGRToYCbCr411_JPEG_8u_C3P3R(const uint8_t* pSrc, int srcStep,
                                                      uint8_t* const pDst[3], const int dstStep[3],
                                                      RvxiRoiSize roiSize) {
  return fwdSubRun<BGR3, 2, 32768>(pSrc, srcStep, pDst, dstStep, roiSize);
}

RVXJ_EXPORT RvxStatus rvxiRGBToYCbCr411_JPEG_8u_C4P3R(const uint8_t* pSrc, int srcStep,
                                                      uint8_t* const pDst[3], const int dstStep[3],
                                                      RvxiRoiSize roiSize) {
  return fwdSubRun<RGB4, 2, 32768>(pSrc, srcStep, pDst, dstStep, roiSize);
}

RVXJ_EXPORT RvxStatus rvxiBGRToYCbCr411_JPEG_8u_C4P3R(const uint8_t* pSrc, int srcStep,
                                                      uint8_t* const pDst[3], const int dstStep[3],
                                                      RvxiRoiSize roiSize) {
  return fwdSubRun<BGR4, 2, 32768>(pSrc, srcStep, pDst, dstStep, roiSize);
}

RVXJ_EXPORT RvxStatus rvxiRGBToYCbCr422_JPEG_8u_C3P3R(const uint8_t* pSrc, int srcStep,
                                                      uint8_t* const pDst[3], const int dstStep[3],
                                                      RvxiRoiSize roiSize) {
  // This addend is a quarter of the 65536 used by the other three 422 forms. The same colours can
  // therefore give chroma one step lower here than in the BGR form, and callers that compare
  // outputs must allow for it.
  return fwdSubRun<RGB3, 1, 16384>(pSrc, srcStep, pDst, dstStep, roiSize);
}

RVXJ_EXPORT RvxStatus rvxiBGRToYCbCr422_JPEG_8u_C3P3R(const uint8_t* pSrc, int srcStep,
                                                      uint8_t* const pDst[3], const int dstStep[3],
                                                      RvxiRoiSize roiSize) {
  // Apart from the channel order, the addend also differs from the RGB three-byte form, so
  // swapping R and B in the source does not guarantee identical chroma.
  return fwdSubRun<BGR3, 1, 65536>(pSrc, srcStep, pDst, dstStep, roiSize);
}

RVXJ_EXPORT RvxStatus rvxiRGBToYCbCr422_JPEG_8u_C4P3R(const uint8_t* pSrc, int srcStep,
                                                      uint8_t* const pDst[3], const int dstStep[3],
                                                      RvxiRoiSize roiSize) {
  return fwdSubRun<RGB4, 1, 65536>(pSrc, srcStep, pDst, dstStep, roiSize);
}

RVXJ_EXPORT RvxStatus rvxiBGRToYCbCr422_JPEG_8u_C4P3R(const uint8_t* pSrc, int srcStep,
                                                      uint8_t* const pDst[3], const int dstStep[3],
                                                      RvxiRoiSize roiSize) {
  return fwdSubRun<BGR4, 1, 65536>(pSrc, srcStep, pDst, dstStep, roiSize);
}

RVXJ_EXPORT RvxStatus rvxiRGBToYCbCr_JPEG_8u_C4P3R(const uint8_t* pSrc, int srcStep, uint8_t* const pDst[3],
                                                   int dstStep, RvxiRoiSize roiSize) {
  // The first addend is for Y and the second for chroma. Both are spelled out here, while
  // fwdSubRun takes the chroma addend alone.
  return fwdFullRun<RGB4, 32768, 16384>(pSrc, srcStep, pDst, dstStep, roiSize);
}

RVXJ_EXPORT RvxStatus rvxiBGRToYCbCr_JPEG_8u_C4P3R(const uint8_t* pSrc, int srcStep, uint8_t* const pDst[3],
                                                   int dstStep, RvxiRoiSize roiSize) {
  // Y gets 16384 here against 32768 in the RGB form, so one colour can come out a luminance step
  // lower when it is supplied as BGR. The chroma addend is the same in both.
  return fwdFullRun<BGR4, 16384, 16384>(pSrc, srcStep, pDst, dstStep, roiSize);
}
