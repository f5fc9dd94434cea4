// Single-precision 8x8 DCTs of the 12-bit path, in place on 64 floats in
// row-major order.  Both follow a fixed order of binary32 operations (see
// dct12.cpp), so their results are reproducible bit for bit.
#ifndef RVXJ_DCT_DCT12_H
#define RVXJ_DCT_DCT12_H

#include "core/own.h"

// Forward DCT of ISO/IEC 10918-1 A.3.3, output scaled to the JPEG definition.
RvxStatus ownrj_DCT8x8Fwd_32f_I(float* pSrcDst);
// Inverse DCT of ISO/IEC 10918-1 A.3.3, input scaled from the JPEG definition.
RvxStatus ownrj_DCT8x8Inv_32f_I(float* pSrcDst);

#endif
