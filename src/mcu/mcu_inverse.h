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
// pixel (r, 0) in the luminance blocks (pixel (r, 8) is 64 elements further
// on, in the block to its right); ChromaRow(r) is the first chroma element of
// the chroma row that covers pixel row r.  A 16-pixel row takes each chroma
// sample for a horizontal pair of pixels.
struct ownrj_Mcu444 {
  static constexpr int kW = 8, kH = 8;
  static constexpr int LumaRow(int r) { return 8 * r; }
  static constexpr int ChromaRow(int r) { return 8 * r; }
};
struct ownrj_Mcu422 {
  static constexpr int kW = 16, kH = 8;
  static constexpr int LumaRow(int r) { return 8 * r; }
  static constexpr int ChromaRow(int r) { return 8 * r; }
};
struct ownrj_Mcu411 {
  static constexpr int kW = 16, kH = 16;
  static constexpr int LumaRow(int r) { return 128 * (r >> 3) + 8 * (r & 7); }
  static constexpr int ChromaRow(int r) { return 8 * (r >> 1); }
};

// Eight signed 16-bit values from any address.
inline __m128i ownrj_Load8x16s(const int16_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// clamp(v + 128, 0, 255) of eight values, as eight 16-bit lanes.  The sum
// saturates at 32767, which the clamp sends to 255 all the same, so the
// result is that of the 32-bit sum.
inline __m128i ownrj_Shift128x16(__m128i v) { return _mm_adds_epi16(v, _mm_set1_epi16(128)); }

// The same, packed to bytes: lo gives bytes 0-7, hi bytes 8-15.
inline __m128i ownrj_Shift128x8u(__m128i lo, __m128i hi) {
  return _mm_packus_epi16(ownrj_Shift128x16(lo), ownrj_Shift128x16(hi));
}

#endif
