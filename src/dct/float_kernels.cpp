// Element-wise float kernels and the float <-> 16-bit conversions.
//
// Each vector kernel runs a scalar prologue until its destination is aligned
// to 16 bytes, an SSE2 loop over the aligned middle and a scalar tail; a
// destination whose address is not a multiple of the element size is done
// wholly in scalar steps.  Both paths perform the same single-precision
// operation per element, so the path never changes a result.
#include "dct/float_kernels.h"

#include <emmintrin.h>
#include <string.h>

#include <type_traits>

namespace {

// Elements before p reaches a 16-byte boundary, or -1 when it never can.
template <class T>
int headCount(const T* p, int len) {
  const uintptr_t a = reinterpret_cast<uintptr_t>(p);
  // Moving by whole elements never changes the remainder modulo sizeof(T), so a pointer with a
  // nonzero remainder cannot reach a 16-byte boundary.
  if (a % sizeof(T) != 0) return -1;
  // The outer mask turns the 16 of an already aligned pointer into 0. A float pointer whose
  // address ends in hex 4 has 12 bytes to go, which gives 3 elements.
  const int head = static_cast<int>(((16 - (a & 15)) & 15) / sizeof(T));
  // The clamp keeps the prologue inside a vector that ends before the boundary; the later loops
  // then find nothing left to do.
  return head < len ? head : len;
}

// Reads through memcpy because the source pointers are never tested for alignment, and
// dereferencing a misaligned T* is undefined behaviour.
template <class T>
T loadAny(const T* p) {
  T v;
  memcpy(&v, p, sizeof(T));
  return v;
}
template <class T>
void storeAny(T* p, T v) {
  memcpy(p, &v, sizeof(T));
}

// ---- element-wise float operations ----

template <class Op>
void floatLoop(const float* pSrc, float* pSrcDst, int len, Op op) {
  // Only the destination decides the head count, so the aligned loads and stores below apply to
  // pSrcDst alone while pSrc is read with unaligned loads.
  int i = headCount(pSrcDst, len);
  if (i < 0) {  // a float vector at an address that is not a multiple of 4
    for (int k = 0; k < len; ++k) storeAny(pSrcDst + k, op.one(loadAny(pSrc + k), loadAny(pSrcDst + k)));
    return;
  }
  for (int k = 0; k < i; ++k) pSrcDst[k] = op.one(loadAny(pSrc + k), pSrcDst[k]);
  // With len 23 and a head of 3, this loop takes i from 3 to 19, the four-wide loop takes it to 23
  // and the scalar tail has nothing to do.
  for (; i + 8 <= len; i += 8) {
    const __m128 s0 = _mm_loadu_ps(pSrc + i), s1 = _mm_loadu_ps(pSrc + i + 4);
    _mm_store_ps(pSrcDst + i, op.four(s0, _mm_load_ps(pSrcDst + i)));
    _mm_store_ps(pSrcDst + i + 4, op.four(s1, _mm_load_ps(pSrcDst + i + 4)));
  }
  for (; i + 4 <= len; i += 4)
    _mm_store_ps(pSrcDst + i, op.four(_mm_loadu_ps(pSrc + i), _mm_load_ps(pSrcDst + i)));
  for (; i < len; ++i) pSrcDst[i] = op.one(loadAny(pSrc + i), pSrcDst[i]);
}

// pSrcDst[i] = op(pSrcDst[i], val).
template <class Op>
void constLoop(float val, float* pSrcDst, int len, Op op) {
  const __m128 v4 = _mm_set1_ps(val);
  int i = headCount(pSrcDst, len);
  if (i < 0) {
    for (int k = 0; k < len; ++k) storeAny(pSrcDst + k, op.one(loadAny(pSrcDst + k), val));
    return;
  }
  for (int k = 0; k < i; ++k) pSrcDst[k] = op.one(pSrcDst[k], val);
  for (; i + 8 <= len; i += 8) {
    _mm_store_ps(pSrcDst + i, op.four(_mm_load_ps(pSrcDst + i), v4));
    _mm_store_ps(pSrcDst + i + 4, op.four(_mm_load_ps(pSrcDst + i + 4), v4));
  }
  for (; i + 4 <= len; i += 4) _mm_store_ps(pSrcDst + i, op.four(_mm_load_ps(pSrcDst + i), v4));
  for (; i < len; ++i) pSrcDst[i] = op.one(pSrcDst[i], val);
}

struct AddOp {
  static float one(float a, float b) { return a + b; }
  static __m128 four(__m128 a, __m128 b) { return _mm_add_ps(a, b); }
};
// Operand order matters here: constLoop passes the vector element first and gives element - val,
// whereas floatLoop passes the source first and would give source - destination.
struct SubOp {
  static float one(float a, float b) { return a - b; }
  static __m128 four(__m128 a, __m128 b) { return _mm_sub_ps(a, b); }
};
struct MulOp {
  static float one(float a, float b) { return a * b; }
  static __m128 four(__m128 a, __m128 b) { return _mm_mul_ps(a, b); }
};

// ---- 16-bit integers to float ----

template <bool kSigned>
void toFloat(const void* pSrc, float* pDst, int len) {
  const uint8_t* s = static_cast<const uint8_t*>(pSrc);
  int i = 0;
  // There is no alignment prologue: loads and stores are unaligned throughout. Every 16-bit
  // integer is exact in binary32, so the vector conversion and the scalar cast agree without any
  // rounding.
  for (; i + 4 <= len; i += 4) {
    // Loads just 8 bytes, the four values of this step, so nothing beyond the source is read.
    const __m128i w = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(s + 2 * i));
    // For signed input each word is doubled into both halves of a lane and shifted down, which
    // extends the sign: 0xfffe becomes 0xfffefffe and then -2. Unsigned input gets a zero upper
    // half instead.
    const __m128i d = kSigned ? _mm_srai_epi32(_mm_unpacklo_epi16(w, w), 16)
                              : _mm_unpacklo_epi16(w, _mm_setzero_si128());
    _mm_storeu_ps(pDst + i, _mm_cvtepi32_ps(d));
  }
  for (; i < len; ++i) {
    const float f = kSigned ? static_cast<float>(loadAny(reinterpret_cast<const int16_t*>(s) + i))
                            : static_cast<float>(loadAny(reinterpret_cast<const uint16_t*>(s) + i));
    storeAny(pDst + i, f);
  }
}

// ---- float to 16-bit integers ----

// 2^-scaleFactor, formed by repeated halving or doubling of 1.0f so that it
// is the exact power wherever binary32 holds it, and 0 or infinity beyond.
float scaleOf(int scaleFactor) {
  float f = 1.0f;
  // A positive factor runs only this loop and a negative one only the next; 3 gives 0.125 and -3
  // gives 8. The test against zero ends the loop early for huge factors, since further halving
  // changes nothing.
  for (int k = 0; k < scaleFactor && f != 0.0f; ++k) f *= 0.5f;
  for (int k = 0; k < -scaleFactor && f != __builtin_inff(); ++k) f *= 2.0f;
  return f;
}

// The rounding mode is a template argument, so it is chosen once per call and not per element. The
// scalar lambda and the vector loop both scale first and round afterwards, and must stay in that
// order to agree.
template <int kMode, class T>
void fromFloat(const float* pSrc, T* pDst, int len, float scale, bool scaled, float lo, float hi) {
  auto one = [&](float x) {
    return static_cast<T>(ownrj_RoundScalar<kMode>(scaled ? x * scale : x, lo, hi));
  };
  // The count is in 16-bit destination elements, so the prologue can take up to 7 steps.
  int i = headCount(pDst, len);
  if (i < 0) {
    for (int k = 0; k < len; ++k) storeAny(pDst + k, one(loadAny(pSrc + k)));
    return;
  }
  for (int k = 0; k < i; ++k) pDst[k] = one(loadAny(pSrc + k));
  const __m128 lo4 = _mm_set1_ps(lo), hi4 = _mm_set1_ps(hi), sc4 = _mm_set1_ps(scale);
  // Eight floats fill one 16-byte destination register. There is no four-wide step, so the tail
  // can hold up to 7 elements.
  for (; i + 8 <= len; i += 8) {
    __m128 x0 = _mm_loadu_ps(pSrc + i), x1 = _mm_loadu_ps(pSrc + i + 4);
    if (scaled) {
      x0 = _mm_mul_ps(x0, sc4);
      x1 = _mm_mul_ps(x1, sc4);
    }
    constexpr bool kUnsigned = std::is_same_v<T, uint16_t>;
    const __m128i r = ownrj_Low16(ownrj_RoundLanes<kMode, kUnsigned>(x0, lo4, hi4),
                                  ownrj_RoundLanes<kMode, kUnsigned>(x1, lo4, hi4));
    _mm_store_si128(reinterpret_cast<__m128i*>(pDst + i), r);
  }
  for (; i < len; ++i) pDst[i] = one(loadAny(pSrc + i));
}

// Shared front end of both float to 16-bit conversions; lo and hi are the limits of T. A
// scaleFactor of 3 turns 20.0 into 2.5 before rounding.
template <class T>
RvxStatus convertFromFloat(const float* pSrc, T* pDst, int len, int roundMode, int scaleFactor,
                           float lo, float hi) {
  if (!pSrc || !pDst) return rvxStatusNullPointer;
  if (len < 1) return rvxStatusBadSize;
  const float scale = scaleOf(scaleFactor);
  // A zero factor means a scale of exactly 1, so the multiplication is left out.
  const bool scaled = scaleFactor != 0;
  // Any roundMode other than the two named ones falls through to mode 2; no value is rejected with
  // an error status.
  if (roundMode == ownrjRndZero)
    fromFloat<ownrjRndZero>(pSrc, pDst, len, scale, scaled, lo, hi);
  else if (roundMode == ownrjRndNear)
    fromFloat<ownrjRndNear>(pSrc, pDst, len, scale, scaled, lo, hi);
  else
    fromFloat<2>(pSrc, pDst, len, scale, scaled, lo, hi);
  return rvxStatusOk;
}

}  // namespace

RvxStatus ownrj_Convert_16u32f(const uint16_t* pSrc, float* pDst, int len) {
  if (!pSrc || !pDst) return rvxStatusNullPointer;
  if (len < 1) return rvxStatusBadSize;
  toFloat<false>(pSrc, pDst, len);
  return rvxStatusOk;
}

RvxStatus ownrj_Convert_16s32f(const int16_t* pSrc, float* pDst, int len) {
  if (!pSrc || !pDst) return rvxStatusNullPointer;
  if (len < 1) return rvxStatusBadSize;
  toFloat<true>(pSrc, pDst, len);
  return rvxStatusOk;
}

RvxStatus ownrj_SubC_32f_I(float val, float* pSrcDst, int len) {
  if (!pSrcDst) return rvxStatusNullPointer;
  if (len < 1) return rvxStatusBadSize;
  if (val == 0.0f) return rvxStatusOk;  // +0 and -0: the vector stays as it is
  constLoop(val, pSrcDst, len, SubOp());
  return rvxStatusOk;
}

RvxStatus ownrj_AddC_32f_I(float val, float* pSrcDst, int len) {
  if (!pSrcDst) return rvxStatusNullPointer;
  if (len < 1) return rvxStatusBadSize;
  // Returning early also keeps the sign of zeros: adding +0 to an element of -0 would turn it into
  // +0.
  if (val == 0.0f) return rvxStatusOk;
  constLoop(val, pSrcDst, len, AddOp());
  return rvxStatusOk;
}

RvxStatus ownrj_Mul_32f_I(const float* pSrc, float* pSrcDst, int len) {
  if (!pSrc || !pSrcDst) return rvxStatusNullPointer;
  if (len < 1) return rvxStatusBadSize;
  floatLoop(pSrc, pSrcDst, len, MulOp());
  return rvxStatusOk;
}

RvxStatus ownrj_Convert_32f16s_Sfs(const float* pSrc, int16_t* pDst, int len, int roundMode,
                                   int scaleFactor) {
  return convertFromFloat(pSrc, pDst, len, roundMode, scaleFactor, -32768.0f, 32767.0f);
}

RvxStatus ownrj_Convert_32f16u_Sfs(const float* pSrc, uint16_t* pDst, int len, int roundMode,
                                   int scaleFactor) {
  return convertFromFloat(pSrc, pDst, len, roundMode, scaleFactor, 0.0f, 65535.0f);
}

// ---- threshold ----

RvxStatus ownrj_Threshold_16u_C1R(const uint16_t* pSrc, int srcStep, uint16_t* pDst, int dstStep,
                                  RvxiRoiSize roiSize, uint16_t threshold, uint16_t value) {
  if (!pSrc || !pDst) return rvxStatusNullPointer;
  if (roiSize.width < 1 || roiSize.height < 1) return rvxStatusBadSize;
  if (srcStep < 1 || dstStep < 1) return rvxStatusBadStep;
  // Rows of 16-bit samples: the steps are taken as whole samples.
  const int sStep = srcStep & ~1, dStep = dstStep & ~1;
  const int width = roiSize.width;
  // Unsigned comparison through the sign-flipped signed one.
  const __m128i flip = _mm_set1_epi16(static_cast<int16_t>(0x8000));
  // Flipping the top bit maps 0..65535 onto -32768..32767 in the same order: 0x7000 becomes -4096
  // and 0x9000 becomes 4096, so the signed comparison ranks them correctly.
  const __m128i thr = _mm_xor_si128(_mm_set1_epi16(static_cast<int16_t>(threshold)), flip);
  const __m128i val = _mm_set1_epi16(static_cast<int16_t>(value));
  for (int y = 0; y < roiSize.height; ++y) {
    const uint8_t* s = reinterpret_cast<const uint8_t*>(ownrj_Row(pSrc, sStep, y));
    uint8_t* d = reinterpret_cast<uint8_t*>(ownrj_Row(pDst, dStep, y));
    int x = 0;
    for (; x + 8 <= width; x += 8) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 2 * x));
      // The mask is all ones only where the sample is strictly greater; a sample equal to the
      // threshold is kept.
      const __m128i gt = _mm_cmpgt_epi16(_mm_xor_si128(v, flip), thr);
      // Takes value under the mask and the original sample elsewhere. The eight samples were
      // loaded before this store, so source and destination may be the same image with the same
      // step.
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 2 * x),
                       _mm_or_si128(_mm_and_si128(gt, val), _mm_andnot_si128(gt, v)));
    }
    for (; x < width; ++x) {
      uint16_t v;
      memcpy(&v, s + 2 * x, 2);
      if (v > threshold) v = value;
      memcpy(d + 2 * x, &v, 2);
    }
  }
  return rvxStatusOk;
}

RvxStatus ownrj_Threshold_GT_16u_C1R(const uint16_t* pSrc, int srcStep, uint16_t* pDst,
                                     int dstStep, RvxiRoiSize roiSize, uint16_t threshold) {
  // Passing the threshold as the replacement value makes this a minimum: with a threshold of 255,
  // 300 becomes 255 and 200 stays.
  return ownrj_Threshold_16u_C1R(pSrc, srcStep, pDst, dstStep, roiSize, threshold, threshold);
}

RvxStatus ownrj_Threshold_GT_16u_C1IR(uint16_t* pSrcDst, int srcDstStep, RvxiRoiSize roiSize,
                                      uint16_t threshold) {
  return ownrj_Threshold_16u_C1R(pSrcDst, srcDstStep, pSrcDst, srcDstStep, roiSize, threshold,
                                 threshold);
}
