// Exported forms of the photo core transform: fixed 16x16, 8x16 and 8x8
// areas (one macroblock of luma, and of chroma at 4:2:2 and 4:2:0) and whole
// planes, forward and inverse.  The HDP_32s and JPEGXR_32s names compute the
// same results.
#include "jpegxr/pct.h"

using namespace rvxj_pct;

// The area forms of one direction and data kind.
#define RVXJ_PCT_AREA(DIR, SHAPE, KIND, ARITH, FWD, W, H)                           \
  RVXJ_EXPORT RvxStatus rvxiPCT##DIR##SHAPE##_##KIND##_C1IR(ARITH::Sample* pSrcDst, \
                                                            uint32_t srcDstStep) {  \
    return pctArea<ARITH, FWD, W, H>(pSrcDst, srcDstStep);                          \
  }

// The four shapes of one direction and data kind.
#define RVXJ_PCT_FORMS(DIR, KIND, ARITH, FWD)                                                     \
  RVXJ_PCT_AREA(DIR, 16x16, KIND, ARITH, FWD, 16, 16)                                             \
  RVXJ_PCT_AREA(DIR, 8x16, KIND, ARITH, FWD, 8, 16)                                               \
  RVXJ_PCT_AREA(DIR, 8x8, KIND, ARITH, FWD, 8, 8)                                                 \
  RVXJ_EXPORT RvxStatus rvxiPCT##DIR##_##KIND##_C1IR(ARITH::Sample* pSrcDst, uint32_t srcDstStep, \
                                                     RvxiRoiSize roiSize) {                       \
    return pctPlane<ARITH, FWD>(pSrcDst, srcDstStep, roiSize);                                    \
  }

RVXJ_PCT_FORMS(Fwd, HDP_32s, Arith32s, true)
RVXJ_PCT_FORMS(Fwd, JPEGXR_32s, Arith32s, true)
RVXJ_PCT_FORMS(Fwd, JPEGXR_16s, Arith16s, true)
RVXJ_PCT_FORMS(Fwd, JPEGXR_32f, Arith32f, true)
RVXJ_PCT_FORMS(Inv, HDP_32s, Arith32s, false)
RVXJ_PCT_FORMS(Inv, JPEGXR_32s, Arith32s, false)
RVXJ_PCT_FORMS(Inv, JPEGXR_16s, Arith16s, false)
RVXJ_PCT_FORMS(Inv, JPEGXR_32f, Arith32f, false)
