// Internal interface of the library frame: the vector primitives, the
// allocation wrappers and the row-parallel helper that every subsystem uses.
// Nothing here is exported from librvxj.so.
#ifndef RVXJ_CORE_OWN_H
#define RVXJ_CORE_OWN_H

#include <stddef.h>
#include <stdint.h>

#include <type_traits>

#include "rvxcore.h"
#include "rvxj.h"

// Exported entry points are defined with this so that they match their
// declaration in rvxj.h and carry default visibility.
#define RVXJ_EXPORT extern "C" RVXJ_API

// ---- guarded primitives: -8 for a null pointer, -6 for a count below 1 ----
RvxStatus ownrj_Zero_8u(uint8_t* pDst, int len);
RvxStatus ownrj_Zero_16s(int16_t* pDst, int count);
RvxStatus ownrj_Zero_32f(float* pDst, int count);
RvxStatus ownrj_Set_8u(uint8_t val, uint8_t* pDst, int len);
RvxStatus ownrj_Copy_8u(const uint8_t* pSrc, uint8_t* pDst, int len);
// d[i] = saturate16(s[i] * d[i])
RvxStatus ownrj_Mul_16s_I(const int16_t* pSrc, int16_t* pSrcDst, int count);
// dst[i] = round-half-even(val / src[i]); 65535 and status 6 for a zero divisor.
RvxStatus ownrj_DivCRev_16u(const uint16_t* pSrc, uint16_t val, uint16_t* pDst, int count);
RvxStatus ownrj_DivCRev_16u_I(uint16_t val, uint16_t* pSrcDst, int count);

// ---- allocation wrappers over the core library ----
void* ownrj_Malloc(int len);  // null for len < 1 (the core library is not asked)
void ownrj_Free(void* ptr);   // null does nothing

// ---- plain kernels: no checks, nothing for a length below 1 ----
void ownrj_ZeroBytes(void* pDst, int len);
void ownrj_FillBytes(uint8_t val, void* pDst, int len);
void ownrj_Fill32(uint32_t val, void* pDst, int count);
void ownrj_CopyBytes(const void* pSrc, void* pDst, int len);

// ---- address arithmetic ----
// The address of row r of a plane: step x r in pointer width, so that large
// planes never overflow a 32-bit product.
template <class T>
inline T* ownrj_Row(T* base, int step, int r) {
  using Byte = typename std::conditional<std::is_const<T>::value, const uint8_t, uint8_t>::type;
  return reinterpret_cast<T*>(reinterpret_cast<Byte*>(base) +
                              static_cast<ptrdiff_t>(step) * static_cast<ptrdiff_t>(r));
}

#endif
