// Column lifting steps for row pipelines: one call performs, across one row
// of samples, every vertical lifting step of the 5/3 or 9/7 wavelet
// (ISO/IEC 15444-1 F.3.8, F.4.8) that the next two rows of the column make
// computable.  The caller keeps the intermediate rows and rotates them from
// call to call; no call knows where the column begins or ends.
//
// Rows may coincide where a step reads a sample before it writes the same
// sample of its output and no later step reads that input: each 9/7 pass
// reads its inputs at sample j before it writes sample j, and the 5/3 forms
// read all inputs of sample j before writing it.
#include "core/own.h"
#include "jpeg2000/wt97_consts.h"
#include "jpeg2000/wt97_fixed.h"

namespace {

using rvxj_wt::R16;

inline uint32_t U(int32_t v) { return static_cast<uint32_t>(v); }
inline uint32_t Sra(uint32_t v, int k) { return static_cast<uint32_t>(static_cast<int32_t>(v) >> k); }

template <class... P>
RvxStatus CheckRows(int width, const P*... rows) {
  const void* const ptrs[] = {rows...};  // in argument order
  for (const void* r : ptrs)
    if (!r) return rvxStatusNullPointer;
  return width < 1 ? rvxStatusBadSize : rvxStatusOk;
}

// ---- 5/3: 32-bit arithmetic, results stored in the sample type ----
template <class T>
RvxStatus B53Fwd(const T* x0, const T* x1, const T* x2, T* low, const T* highPrev, T* high, int width) {
  const RvxStatus st = CheckRows(width, x0, x1, x2, low, highPrev, high);
  if (st != rvxStatusOk) return st;
  for (int j = 0; j < width; ++j) {
    const uint32_t a = U(x0[j]), hp = U(highPrev[j]);
    const T h = static_cast<T>(U(x1[j]) - Sra(a + U(x2[j]), 1));
    high[j] = h;
    low[j] = static_cast<T>(a + Sra(hp + U(h) + 2u, 2));
  }
  return rvxStatusOk;
}

template <class T>
RvxStatus B53Inv(const T* low, const T* highPrev, const T* high, const T* evenPrev, T* odd, T* even, int width) {
  const RvxStatus st = CheckRows(width, low, highPrev, high, evenPrev, odd, even);
  if (st != rvxStatusOk) return st;
  for (int j = 0; j < width; ++j) {
    const uint32_t l = U(low[j]), h1 = U(highPrev[j]), h2 = U(high[j]), xp = U(evenPrev[j]);
    const T e = static_cast<T>(l - Sra(h1 + h2 + 2u, 2));
    const T o = static_cast<T>(h1 + Sra(U(e) + xp, 1));
    even[j] = e;
    odd[j] = o;
  }
  return rvxStatusOk;
}

// ---- 9/7 in 16-bit fixed point (A: Sat16 or Wrap32), one pass per step ----
template <class A, class T = typename A::T>
RvxStatus D97FwdFix(const T* x0, const T* x1, const T* x2, T* low, T* beta, T* high, T* odd, T* alpha, int width) {
  const RvxStatus st = CheckRows(width, x0, x1, x2, low, beta, high, odd, alpha);
  if (st != rvxStatusOk) return st;
  using namespace rvxj_wt::fix16;
  for (int j = 0; j < width; ++j) alpha[j] = A::Fit(x1[j] + R16(kAlpha * A::Sum(x0[j], x2[j])));
  for (int j = 0; j < width; ++j) beta[j] = A::Fit(x0[j] + R16(kBeta * A::Sum(odd[j], alpha[j])));
  for (int j = 0; j < width; ++j) odd[j] = A::Fit(odd[j] + R16(kGamma * A::Sum(low[j], beta[j])));
  // The second update and the 1/K scale in one rounding.
  for (int j = 0; j < width; ++j) low[j] = A::Fit(R16(kInvK * low[j] + kDeltaOverK * A::Sum(high[j], odd[j])));
  for (int j = 0; j < width; ++j) high[j] = A::Fit(R16(kK * high[j]));
  return rvxStatusOk;
}

template <class A, class T = typename A::T>
RvxStatus D97InvFix(const T* low, const T* highPrev, const T* high, const T* evenPrev, T* oddIo, T* evenIo,
                    T* odd, T* even, int width) {
  const RvxStatus st = CheckRows(width, low, highPrev, high, evenPrev, oddIo, evenIo, odd, even);
  if (st != rvxStatusOk) return st;
  using namespace rvxj_wt::fix16;
  for (int j = 0; j < width; ++j) even[j] = A::Fit(R16(kK * low[j] - kDeltaOverK * A::Sum(highPrev[j], high[j])));
  for (int j = 0; j < width; ++j) odd[j] = A::Fit(R16(kInvK * highPrev[j] - kGamma * A::Sum(evenIo[j], even[j])));
  // The inverse subtracts the rounded product.
  for (int j = 0; j < width; ++j) evenIo[j] = A::Fit(evenIo[j] - R16(kBeta * A::Sum(oddIo[j], odd[j])));
  for (int j = 0; j < width; ++j) oddIo[j] = A::Fit(oddIo[j] - R16(kAlpha * A::Sum(evenPrev[j], evenIo[j])));
  return rvxStatusOk;
}

// ---- 9/7 in single precision: u + k * (v + w) rounds v + w, the product,
// then the sum; no FMA ----
RvxStatus D97FwdFloat(const float* x0, const float* x1, const float* x2, float* low, float* beta, float* high,
                      float* odd, float* alpha, int width) {
  const RvxStatus st = CheckRows(width, x0, x1, x2, low, beta, high, odd, alpha);
  if (st != rvxStatusOk) return st;
  using namespace rvxj_wt::flt;
  for (int j = 0; j < width; ++j) alpha[j] = x1[j] + kAlpha * (x0[j] + x2[j]);
  for (int j = 0; j < width; ++j) beta[j] = x0[j] + kBeta * (odd[j] + alpha[j]);
  for (int j = 0; j < width; ++j) odd[j] = odd[j] + kGamma * (low[j] + beta[j]);
  for (int j = 0; j < width; ++j) low[j] = low[j] + kDelta * (high[j] + odd[j]);
  for (int j = 0; j < width; ++j) low[j] = low[j] * kInvK;
  for (int j = 0; j < width; ++j) high[j] = high[j] * kK;
  return rvxStatusOk;
}

RvxStatus D97InvFloat(const float* low, const float* highPrev, const float* high, const float* evenPrev,
                      float* oddIo, float* evenIo, float* odd, float* even, int width) {
  const RvxStatus st = CheckRows(width, low, highPrev, high, evenPrev, oddIo, evenIo, odd, even);
  if (st != rvxStatusOk) return st;
  using namespace rvxj_wt::flt;
  for (int j = 0; j < width; ++j) even[j] = low[j] * kK - kDeltaOverK * (highPrev[j] + high[j]);
  for (int j = 0; j < width; ++j) odd[j] = highPrev[j] * kInvK - kGamma * (evenIo[j] + even[j]);
  for (int j = 0; j < width; ++j) evenIo[j] = evenIo[j] - kBeta * (oddIo[j] + odd[j]);
  for (int j = 0; j < width; ++j) oddIo[j] = oddIo[j] - kAlpha * (evenPrev[j] + evenIo[j]);
  return rvxStatusOk;
}

}  // namespace

#define RVXJ_LIFT53(T, TS)                                                                                     \
  RVXJ_EXPORT RvxStatus rvxiWTFwdColLift_B53_JPEG2K_##TS##_C1(const T* pSrc0, const T* pSrc1, const T* pSrc2,   \
                                                              T* pDstLow, const T* pSrcHighPrev, T* pDstHigh,   \
                                                              int width) {                                      \
    return B53Fwd(pSrc0, pSrc1, pSrc2, pDstLow, pSrcHighPrev, pDstHigh, width);                                 \
  }                                                                                                             \
  RVXJ_EXPORT RvxStatus rvxiWTInvColLift_B53_JPEG2K_##TS##_C1(const T* pSrcLow, const T* pSrcHighPrev,          \
                                                              const T* pSrcHigh, const T* pSrcEvenPrev,         \
                                                              T* pDstOdd, T* pDstEven, int width) {             \
    return B53Inv(pSrcLow, pSrcHighPrev, pSrcHigh, pSrcEvenPrev, pDstOdd, pDstEven, width);                     \
  }
RVXJ_LIFT53(int16_t, 16s)
RVXJ_LIFT53(int32_t, 32s)

#define RVXJ_LIFT97(T, TS, FWD, INV)                                                                              \
  RVXJ_EXPORT RvxStatus rvxiWTFwdColLift_D97_JPEG2K_##TS##_C1(const T* pSrc0, const T* pSrc1, const T* pSrc2,      \
                                                              T* pSrcDstLow, T* pDstBeta, T* pSrcDstHigh,          \
                                                              T* pSrcDstOdd, T* pDstAlpha, int width) {            \
    return FWD(pSrc0, pSrc1, pSrc2, pSrcDstLow, pDstBeta, pSrcDstHigh, pSrcDstOdd, pDstAlpha, width);              \
  }                                                                                                                \
  RVXJ_EXPORT RvxStatus rvxiWTInvColLift_D97_JPEG2K_##TS##_C1(const T* pSrcLow, const T* pSrcHighPrev,             \
                                                              const T* pSrcHigh, const T* pSrcEvenPrev,            \
                                                              T* pSrcDstOdd, T* pSrcDstEven, T* pDstOdd,           \
                                                              T* pDstEven, int width) {                            \
    return INV(pSrcLow, pSrcHighPrev, pSrcHigh, pSrcEvenPrev, pSrcDstOdd, pSrcDstEven, pDstOdd, pDstEven, width);  \
  }
RVXJ_LIFT97(int16_t, 16s, D97FwdFix<rvxj_wt::Sat16>, D97InvFix<rvxj_wt::Sat16>)
RVXJ_LIFT97(int32_t, 32s, D97FwdFix<rvxj_wt::Wrap32>, D97InvFix<rvxj_wt::Wrap32>)
RVXJ_LIFT97(float, 32f, D97FwdFloat, D97InvFloat)
