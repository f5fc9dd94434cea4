// Internal frame of the MCU inverse conversions: the argument checks, the MCU
// geometry and the clamped inverse level shift that the colour kernel
// (mcu_inverse.cpp) and the 4:2:2 join (mcu_inverse_join.cpp) share.
#ifndef RVXJ_MCU_MCU_INVERSE_H
#define RVXJ_MCU_MCU_INVERSE_H

#include <emmintrin.h>

#include "core/own.h"

// Checks in their fixed order: the plane-pointer array, the destination, each
// plane pointer in array order (all -8), then a row step below 1 (-14).  Only
// the pointer array is read.
inline RvxStatus ownrj_McuInvCheck(const int16_t* const* pSrcMCU, const void* pDst, int dstStep,
                                   int planes) {
  if (!pSrcMCU) return rvxStatusNullPointer;
  if (!pDst) return rvxStatusNullPointer;
  for (int i = 0; i < planes; ++i)
    if (!pSrcMCU[i]) return rvxStatusNullPointer;
  if (dstStep < 1) return rvxStatusBadStep;
  return rvxStatusOk;
}

// MCU geometry.  Luminance (and K) blocks lie left to right, then top to
// bottom; each chroma component has one block.  LumaRow(r) is the element of
// pixel (r, 0) in the luminance blocks.
//
// The kernels work on 16 lanes at a time.  A 16-pixel row (422, 411) fills
// them with one row, pixel 8 lying 64 elements after pixel 0, in the block to
// its right (kLumaHi), and each chroma sample serves a horizontal pair of
// pixels (kReplicate).  An 8-pixel row (444) fills them with two rows, the
// second 8 elements after the first.  Chroma group g holds the chroma that
// kRowsPerGroup pixel rows from row kRowsPerGroup x g on use; its first
// element is ChromaGroup(g).
struct ownrj_Mcu444 {
  static constexpr int kW = 8, kH = 8, kGroups = 4, kRowsPerGroup = 2, kLumaHi = 8;
  static constexpr bool kReplicate = false;
  static constexpr int LumaRow(int r) { return 8 * r; }
  static constexpr int ChromaGroup(int g) { return 16 * g; }
};
struct ownrj_Mcu422 {
  static constexpr int kW = 16, kH = 8, kGroups = 8, kRowsPerGroup = 1, kLumaHi = 64;
  static constexpr bool kReplicate = true;
  static constexpr int LumaRow(int r) { return 8 * r; }
  static constexpr int ChromaGroup(int g) { return 8 * g; }
};
struct ownrj_Mcu411 {
  static constexpr int kW = 16, kH = 16, kGroups = 8, kRowsPerGroup = 2, kLumaHi = 64;
  static constexpr bool kReplicate = true;
  static constexpr int LumaRow(int r) { return 128 * (r >> 3) + 8 * (r & 7); }
  static constexpr int ChromaGroup(int g) { return 8 * g; }
};

// Eight signed 16-bit values from any address.
inline __m128i ownrj_Load8x16s(const int16_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// clamp(v + 128, 0, 255) of sixteen 16-bit values as bytes: lo gives bytes
// 0-7, hi bytes 8-15.  The signed pack clamps v to -128..127 and flipping the
// top bit adds 128.
inline __m128i ownrj_Shift128x8u(__m128i lo, __m128i hi) {
  return _mm_xor_si128(_mm_packs_epi16(lo, hi), _mm_set1_epi8(-128));
}

#endif
