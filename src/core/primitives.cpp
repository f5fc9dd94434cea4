// Vector primitives and allocation wrappers of the library frame.
#include <emmintrin.h>
#include <string.h>

#include "core/own.h"

// ---- plain kernels ----

void ownrj_ZeroBytes(void* pDst, int len) {
  if (len > 0) memset(pDst, 0, static_cast<size_t>(len));
}

void ownrj_FillBytes(uint8_t val, void* pDst, int len) {
  if (len > 0) memset(pDst, val, static_cast<size_t>(len));
}

void ownrj_Fill32(uint32_t val, void* pDst, int count) {
  uint8_t* d = static_cast<uint8_t*>(pDst);
  for (int i = 0; i < count; ++i) memcpy(d + 4 * static_cast<size_t>(i), &val, 4);
}

void ownrj_CopyBytes(const void* pSrc, void* pDst, int len) {
  if (len < 1) return;
  const uint8_t* s = static_cast<const uint8_t*>(pSrc);
  uint8_t* d = static_cast<uint8_t*>(pDst);
  // Ascending byte order is the contract; only a destination that starts
  // inside the source range can tell it apart from a block copy.
  if (d > s && d < s + len) {
    for (int i = 0; i < len; ++i) d[i] = s[i];
    return;
  }
  memcpy(d, s, static_cast<size_t>(len));
}

// ---- guarded primitives ----

RvxStatus ownrj_Zero_8u(uint8_t* pDst, int len) {
  if (!pDst) return rvxStatusNullPointer;
  if (len < 1) return rvxStatusBadSize;
  ownrj_ZeroBytes(pDst, len);
  return rvxStatusOk;
}

RvxStatus ownrj_Zero_16s(int16_t* pDst, int count) {
  if (!pDst) return rvxStatusNullPointer;
  if (count < 1) return rvxStatusBadSize;
  ownrj_ZeroBytes(pDst, 2 * count);
  return rvxStatusOk;
}

RvxStatus ownrj_Zero_32f(float* pDst, int count) {
  if (!pDst) return rvxStatusNullPointer;
  if (count < 1) return rvxStatusBadSize;
  ownrj_ZeroBytes(pDst, 4 * count);
  return rvxStatusOk;
}

RvxStatus ownrj_Set_8u(uint8_t val, uint8_t* pDst, int len) {
  if (!pDst) return rvxStatusNullPointer;
  if (len < 1) return rvxStatusBadSize;
  ownrj_FillBytes(val, pDst, len);
  return rvxStatusOk;
}

RvxStatus ownrj_Copy_8u(const uint8_t* pSrc, uint8_t* pDst, int len) {
  if (!pSrc || !pDst) return rvxStatusNullPointer;
  if (len < 1) return rvxStatusBadSize;
  ownrj_CopyBytes(pSrc, pDst, len);
  return rvxStatusOk;
}

static inline int16_t sat16(int32_t v) {
  return static_cast<int16_t>(v > 32767 ? 32767 : (v < -32768 ? -32768 : v));
}

RvxStatus ownrj_Mul_16s_I(const int16_t* pSrc, int16_t* pSrcDst, int count) {
  if (!pSrc || !pSrcDst) return rvxStatusNullPointer;
  if (count < 1) return rvxStatusBadSize;
  int i = 0;
  // Eight products at a time: the low and high halves of the 16x16 products
  // are joined into 32-bit lanes and packed back with signed saturation.
  for (; i + 8 <= count; i += 8) {
    __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pSrc + i));
    __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pSrcDst + i));
    __m128i lo = _mm_mullo_epi16(a, b);
    __m128i hi = _mm_mulhi_epi16(a, b);
    __m128i p0 = _mm_unpacklo_epi16(lo, hi);
    __m128i p1 = _mm_unpackhi_epi16(lo, hi);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pSrcDst + i), _mm_packs_epi32(p0, p1));
  }
  for (; i < count; ++i) pSrcDst[i] = sat16(static_cast<int32_t>(pSrc[i]) * pSrcDst[i]);
  return rvxStatusOk;
}

RvxStatus ownrj_DivCRev_16u(const uint16_t* pSrc, uint16_t val, uint16_t* pDst, int count) {
  if (!pSrc || !pDst) return rvxStatusNullPointer;
  if (count < 1) return rvxStatusBadSize;
  RvxStatus status = rvxStatusOk;
  if (val == 0) {
    for (int i = 0; i < count; ++i) {
      if (pSrc[i] == 0) {
        status = rvxStatusDivByZero;
        break;
      }
    }
    ownrj_Zero_16s(reinterpret_cast<int16_t*>(pDst), count);
    return status;
  }
  for (int i = 0; i < count; ++i) {
    uint32_t d = pSrc[i];
    if (d == 0) {
      pDst[i] = 65535;
      status = rvxStatusDivByZero;
      continue;
    }
    // q carries 16 fraction bits; adding 32767 plus twice the quotient's
    // lowest integer bit rounds to nearest with ties to even.
    uint32_t q = (static_cast<uint32_t>(val) << 16) / d;
    uint32_t b = (q >> 16) & 1u;
    pDst[i] = static_cast<uint16_t>((q + 2u * b + 32767u) >> 16);
  }
  return status;
}

RvxStatus ownrj_DivCRev_16u_I(uint16_t val, uint16_t* pSrcDst, int count) {
  if (!pSrcDst) return rvxStatusNullPointer;
  if (count < 1) return rvxStatusBadSize;
  return ownrj_DivCRev_16u(pSrcDst, val, pSrcDst, count);
}

// ---- allocation ----

void* ownrj_Malloc(int len) {
  if (len < 1) return nullptr;
  return rvxMalloc(len);
}

void ownrj_Free(void* ptr) { rvxFree(ptr); }
