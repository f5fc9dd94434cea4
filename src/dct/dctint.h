// Internal interface of the quantisers and the integer 8x8 DCTs.
//
// Fixed-point arithmetic of the transforms is carried out modulo 2^32
// (uint32_t), with arithmetic right shifts of the int32 reinterpretation and
// values truncated to 16 bits where they are stored as 16-bit values.  For
// every block of 8-bit image data nothing wraps, so this is the exact
// arithmetic; for data outside those ranges (hostile coefficient blocks,
// 16-bit input far outside -128..127) it is deterministic and free of
// undefined behaviour, and the SSE2 paths give the same bits.
#ifndef RVXJ_DCT_DCTINT_H
#define RVXJ_DCT_DCTINT_H

#include "core/own.h"

// ---- wrapping fixed-point helpers ----
using ownrj_u32 = uint32_t;
inline ownrj_u32 ownrj_W(int32_t v) { return static_cast<ownrj_u32>(v); }
// Arithmetic shift right (floor division by 2^n) of a wrapped value.
inline int32_t ownrj_Sra(ownrj_u32 v, int n) { return static_cast<int32_t>(v) >> n; }
// The low 16 bits as a signed value.
inline int16_t ownrj_T16(int32_t v) { return static_cast<int16_t>(v); }

// The closing butterfly of the inverse 1-D transforms.
inline void ownrj_InvButterfly(ownrj_u32 E0, ownrj_u32 E1, ownrj_u32 E2, ownrj_u32 E3, ownrj_u32 o0,
                               ownrj_u32 o1, ownrj_u32 o2, ownrj_u32 o3, ownrj_u32 P[8]) {
  P[0] = E0 + o0;
  P[1] = E1 + o1;
  P[2] = E2 + o2;
  P[3] = E3 + o3;
  P[4] = E3 - o3;
  P[5] = E2 - o2;
  P[6] = E1 - o1;
  P[7] = E0 - o0;
}

// entry i: the zig-zag position (ISO/IEC 10918-1 Figure A.6) of natural position i.
inline constexpr int32_t rvxZigzagIndex[64] = {
    0,  1,  5,  6,  14, 15, 27, 28,  //
    2,  4,  7,  13, 16, 26, 29, 42,  //
    3,  8,  12, 17, 25, 30, 41, 43,  //
    9,  11, 18, 24, 31, 40, 44, 53,  //
    10, 19, 23, 32, 39, 45, 52, 54,  //
    20, 22, 33, 38, 46, 51, 55, 60,  //
    21, 34, 37, 47, 50, 56, 59, 61,  //
    35, 36, 48, 49, 57, 58, 62, 63,
};

// ---- quantisation kernels (checked: -8 null, -6 count < 1, -14 step < 1) ----
RvxStatus ownrj_Convert_8u16u_C1R(const uint8_t* pSrc, int srcStep, uint16_t* pDst, int dstStep,
                                  RvxiRoiSize roiSize);
RvxStatus ownrj_ZigzagToNatural_16u(const uint16_t* pSrc, uint16_t* pDst);
// dst[i] = saturate16(round-half-even(table[i] * src[i] / 2^scaleFactor)).
RvxStatus ownrj_Mul_16u16s_Sfs(const uint16_t* pTable, const int16_t* pSrc, int16_t* pDst,
                               int count, int scaleFactor);
// dst[i] = saturate16(src[i] * table[i]), both signed.
RvxStatus ownrj_Mul_16s(const int16_t* pSrc, const int16_t* pTable, int16_t* pDst, int count);

// ---- forward transform (no quantisation) ----
RvxStatus ownrj_DCT8x8Fwd_16s_I(int16_t* pSrcDst);
RvxStatus ownrj_DCT8x8Fwd_16s(const int16_t* pSrc, int16_t* pDst);

// ---- inverse transforms (input: a dequantised block) ----
void ownrj_DCT8x8Inv_16s(const int16_t* pSrc, int16_t* pDst);
RvxStatus ownrj_DCT8x8Inv_16s_I(int16_t* pSrcDst);
RvxStatus ownrj_DCT8x8InvLS_16s8u_C1R(const int16_t* pSrc, uint8_t* pDst, int dstStep,
                                      int16_t level, uint8_t low, uint8_t high);
RvxStatus ownrj_DCT8x8Inv2x2_16s_I(int16_t* pSrcDst);
RvxStatus ownrj_DCT8x8Inv4x4_16s_I(int16_t* pSrcDst);
RvxStatus ownrj_DCT8x8To2x2Inv_16s_I(int16_t* pSrcDst);
RvxStatus ownrj_DCT8x8To4x4Inv_16s_I(int16_t* pSrcDst);

// ---- SSE2 paths, bit-identical to the kernels above ----
// Dequantisation and inverse transform of any block; 16-bit output, or
// 8-bit output with the level shift and clamp to 0..255.
void ownrj_DCTQuantInv8x8_SSE2(const int16_t* pSrc, int16_t* pDst, const uint16_t* pQuantInvTable);
void ownrj_DCTQuantInv8x8LS_SSE2(const int16_t* pSrc, uint8_t* pDst, int dstStep,
                                 const uint16_t* pQuantInvTable);

#endif
