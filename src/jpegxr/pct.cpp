// Exported forms of the photo core transform: fixed 16x16, 8x16 and 8x8
// areas (one macroblock of luma, and of chroma at 4:2:2 and 4:2:0) and whole
// planes, forward and inverse.  The HDP_32s and JPEGXR_32s names compute the
// same results.
#include "jpegxr/pct.h"

using namespace rvxj_pct;

RVXJ_EXPORT RvxStatus rvxiPCTFwd16x16_HDP_32s_C1IR(int32_t* pSrcDst, uint32_t srcDstStep) {
  return pctArea<Arith32s, true, 16, 16>(pSrcDst, srcDstStep);
}
RVXJ_EXPORT RvxStatus rvxiPCTFwd16x16_JPEGXR_16s_C1IR(int16_t* pSrcDst, uint32_t srcDstStep) {
  return pctArea<Arith16s, true, 16, 16>(pSrcDst, srcDstStep);
}
RVXJ_EXPORT RvxStatus rvxiPCTFwd16x16_JPEGXR_32f_C1IR(float* pSrcDst, uint32_t srcDstStep) {
  return pctArea<Arith32f, true, 16, 16>(pSrcDst, srcDstStep);
}
RVXJ_EXPORT RvxStatus rvxiPCTFwd16x16_JPEGXR_32s_C1IR(int32_t* pSrcDst, uint32_t srcDstStep) {
  return pctArea<Arith32s, true, 16, 16>(pSrcDst, srcDstStep);
}
RVXJ_EXPORT RvxStatus rvxiPCTFwd8x16_HDP_32s_C1IR(int32_t* pSrcDst, uint32_t srcDstStep) {
  return pctArea<Arith32s, true, 8, 16>(pSrcDst, srcDstStep);
}
RVXJ_EXPORT RvxStatus rvxiPCTFwd8x16_JPEGXR_16s_C1IR(int16_t* pSrcDst, uint32_t srcDstStep) {
  return pctArea<Arith16s, true, 8, 16>(pSrcDst, srcDstStep);
}
RVXJ_EXPORT RvxStatus rvxiPCTFwd8x16_JPEGXR_32f_C1IR(float* pSrcDst, uint32_t srcDstStep) {
  return pctArea<Arith32f, true, 8, 16>(pSrcDst, srcDstStep);
}
RVXJ_EXPORT RvxStatus rvxiPCTFwd8x16_JPEGXR_32s_C1IR(int32_t* pSrcDst, uint32_t srcDstStep) {
  return pctArea<Arith32s, true, 8, 16>(pSrcDst, srcDstStep);
}
RVXJ_EXPORT RvxStatus rvxiPCTFwd8x8_HDP_32s_C1IR(int32_t* pSrcDst, uint32_t srcDstStep) {
  return pctArea<Arith32s, true, 8, 8>(pSrcDst, srcDstStep);
}
RVXJ_EXPORT RvxStatus rvxiPCTFwd8x8_JPEGXR_16s_C1IR(int16_t* pSrcDst, uint32_t srcDstStep) {
  return pctArea<Arith16s, true, 8, 8>(pSrcDst, srcDstStep);
}
RVXJ_EXPORT RvxStatus rvxiPCTFwd8x8_JPEGXR_32f_C1IR(float* pSrcDst, uint32_t srcDstStep) {
  return pctArea<Arith32f, true, 8, 8>(pSrcDst, srcDstStep);
}
RVXJ_EXPORT RvxStatus rvxiPCTFwd8x8_JPEGXR_32s_C1IR(int32_t* pSrcDst, uint32_t srcDstStep) {
  return pctArea<Arith32s, true, 8, 8>(pSrcDst, srcDstStep);
}
RVXJ_EXPORT RvxStatus rvxiPCTFwd_HDP_32s_C1IR(int32_t* pSrcDst, uint32_t srcDstStep,
                                              RvxiRoiSize roiSize) {
  return pctPlane<Arith32s, true>(pSrcDst, srcDstStep, roiSize);
}
RVXJ_EXPORT RvxStatus rvxiPCTFwd_JPEGXR_16s_C1IR(int16_t* pSrcDst, uint32_t srcDstStep,
                                                 RvxiRoiSize roiSize) {
  return pctPlane<Arith16s, true>(pSrcDst, srcDstStep, roiSize);
}
RVXJ_EXPORT RvxStatus rvxiPCTFwd_JPEGXR_32f_C1IR(float* pSrcDst, uint32_t srcDstStep,
                                                 RvxiRoiSize roiSize) {
  return pctPlane<Arith32f, true>(pSrcDst, srcDstStep, roiSize);
}
RVXJ_EXPORT RvxStatus rvxiPCTFwd_JPEGXR_32s_C1IR(int32_t* pSrcDst, uint32_t srcDstStep,
                                                 RvxiRoiSize roiSize) {
  return pctPlane<Arith32s, true>(pSrcDst, srcDstStep, roiSize);
}
RVXJ_EXPORT RvxStatus rvxiPCTInv16x16_HDP_32s_C1IR(int32_t* pSrcDst, uint32_t srcDstStep) {
  return pctArea<Arith32s, false, 16, 16>(pSrcDst, srcDstStep);
}
RVXJ_EXPORT RvxStatus rvxiPCTInv16x16_JPEGXR_16s_C1IR(int16_t* pSrcDst, uint32_t srcDstStep) {
  return pctArea<Arith16s, false, 16, 16>(pSrcDst, srcDstStep);
}
RVXJ_EXPORT RvxStatus rvxiPCTInv16x16_JPEGXR_32f_C1IR(float* pSrcDst, uint32_t srcDstStep) {
  return pctArea<Arith32f, false, 16, 16>(pSrcDst, srcDstStep);
}
RVXJ_EXPORT RvxStatus rvxiPCTInv16x16_JPEGXR_32s_C1IR(int32_t* pSrcDst, uint32_t srcDstStep) {
  return pctArea<Arith32s, false, 16, 16>(pSrcDst, srcDstStep);
}
RVXJ_EXPORT RvxStatus rvxiPCTInv8x16_HDP_32s_C1IR(int32_t* pSrcDst, uint32_t srcDstStep) {
  return pctArea<Arith32s, false, 8, 16>(pSrcDst, srcDstStep);
}
RVXJ_EXPORT RvxStatus rvxiPCTInv8x16_JPEGXR_16s_C1IR(int16_t* pSrcDst, uint32_t srcDstStep) {
  return pctArea<Arith16s, false, 8, 16>(pSrcDst, srcDstStep);
}
RVXJ_EXPORT RvxStatus rvxiPCTInv8x16_JPEGXR_32f_C1IR(float* pSrcDst, uint32_t srcDstStep) {
  return pctArea<Arith32f, false, 8, 16>(pSrcDst, srcDstStep);
}
RVXJ_EXPORT RvxStatus rvxiPCTInv8x16_JPEGXR_32s_C1IR(int32_t* pSrcDst, uint32_t srcDstStep) {
  return pctArea<Arith32s, false, 8, 16>(pSrcDst, srcDstStep);
}
RVXJ_EXPORT RvxStatus rvxiPCTInv8x8_HDP_32s_C1IR(int32_t* pSrcDst, uint32_t srcDstStep) {
  return pctArea<Arith32s, false, 8, 8>(pSrcDst, srcDstStep);
}
RVXJ_EXPORT RvxStatus rvxiPCTInv8x8_JPEGXR_16s_C1IR(int16_t* pSrcDst, uint32_t srcDstStep) {
  return pctArea<Arith16s, false, 8, 8>(pSrcDst, srcDstStep);
}
RVXJ_EXPORT RvxStatus rvxiPCTInv8x8_JPEGXR_32f_C1IR(float* pSrcDst, uint32_t srcDstStep) {
  return pctArea<Arith32f, false, 8, 8>(pSrcDst, srcDstStep);
}
RVXJ_EXPORT RvxStatus rvxiPCTInv8x8_JPEGXR_32s_C1IR(int32_t* pSrcDst, uint32_t srcDstStep) {
  return pctArea<Arith32s, false, 8, 8>(pSrcDst, srcDstStep);
}
RVXJ_EXPORT RvxStatus rvxiPCTInv_HDP_32s_C1IR(int32_t* pSrcDst, uint32_t srcDstStep,
                                              RvxiRoiSize roiSize) {
  return pctPlane<Arith32s, false>(pSrcDst, srcDstStep, roiSize);
}
RVXJ_EXPORT RvxStatus rvxiPCTInv_JPEGXR_16s_C1IR(int16_t* pSrcDst, uint32_t srcDstStep,
                                                 RvxiRoiSize roiSize) {
  return pctPlane<Arith16s, false>(pSrcDst, srcDstStep, roiSize);
}
RVXJ_EXPORT RvxStatus rvxiPCTInv_JPEGXR_32f_C1IR(float* pSrcDst, uint32_t srcDstStep,
                                                 RvxiRoiSize roiSize) {
  return pctPlane<Arith32f, false>(pSrcDst, srcDstStep, roiSize);
}
RVXJ_EXPORT RvxStatus rvxiPCTInv_JPEGXR_32s_C1IR(int32_t* pSrcDst, uint32_t srcDstStep,
                                                 RvxiRoiSize roiSize) {
  return pctPlane<Arith32s, false>(pSrcDst, srcDstStep, roiSize);
}
