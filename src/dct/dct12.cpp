// 8x8 DCTs with fused quantisation for 12-bit samples, in single precision.
//
// Both transforms are scaled factorisations (Arai, Agui and Nakajima) whose
// gains are folded into one table of 64 output (forward) or input (inverse)
// factors.  Every step is one binary32 addition, subtraction or
// multiplication with the grouping written below; the SSE2 code evaluates
// four independent instances per instruction, so the result of each element
// is the same as that of the plain scalar sequence.
#include "dct/dct12.h"

#include <emmintrin.h>
#include <xmmintrin.h>

#include "dct/dct12_tables.h"
#include "dct/float_kernels.h"

namespace {

// An 8x8 block as sixteen vectors: row r is lo[r] (columns 0-3), hi[r] (4-7).
struct Block {
  __m128 lo[8], hi[8];
};

inline __m128 add(__m128 a, __m128 b) { return _mm_add_ps(a, b); }
inline __m128 sub(__m128 a, __m128 b) { return _mm_sub_ps(a, b); }
inline __m128 mul(__m128 a, __m128 b) { return _mm_mul_ps(a, b); }
inline __m128 reversed(__m128 x) { return _mm_shuffle_ps(x, x, _MM_SHUFFLE(0, 1, 2, 3)); }

inline void transpose(__m128& a, __m128& b, __m128& c, __m128& d) { _MM_TRANSPOSE4_PS(a, b, c, d); }

// ---- forward ----

// The forward remainder: even inputs e0-e3, odd inputs o0-o3, outputs X0-X7
// in frequency order.
inline void fwdRemainder(const __m128 e[4], const __m128 o[4], __m128 X[8]) {
  const __m128 K1 = _mm_set1_ps(kFwdK1), K2 = _mm_set1_ps(kFwdK2);
  const __m128 K3 = _mm_set1_ps(kFwdK3), K4 = _mm_set1_ps(kFwdK4);
  const __m128 s03 = add(e[0], e[3]), s12 = add(e[1], e[2]);
  const __m128 d03 = sub(e[0], e[3]), d12 = sub(e[1], e[2]);
  X[0] = add(s03, s12);
  X[4] = sub(s03, s12);
  const __m128 z = mul(add(d12, d03), K1);
  X[2] = add(d03, z);
  X[6] = sub(d03, z);
  const __m128 A = mul(add(o[1], o[2]), K2);
  const __m128 B = mul(o[0], K3);
  const __m128 t01 = add(o[0], o[1]), t23 = add(o[2], o[3]);
  const __m128 G = add(mul(t23, K4), t01);
  const __m128 H = sub(t23, mul(t01, K4));
  const __m128 ApB = add(A, B), BmA = sub(B, A);
  X[1] = add(ApB, G);
  X[7] = sub(ApB, G);
  X[3] = sub(BmA, H);
  X[5] = add(BmA, H);
}

// The forward 1-D transform of a[0..7]: input butterflies, then the remainder.
inline void fwdTransform(const __m128 a[8], __m128 X[8]) {
  __m128 e[4], o[4];
  for (int k = 0; k < 4; ++k) {
    e[k] = add(a[k], a[7 - k]);
    o[k] = sub(a[k], a[7 - k]);
  }
  fwdRemainder(e, o, X);
}

// Forward 2-D DCT of the block b, results scaled by rvxDCTFwdScale32f.
inline void fwdCore(Block& b) {
  // Horizontal input butterflies: lane k of E[r] is b[r][k] + b[r][7-k].
  __m128 E[8], O[8];
  for (int r = 0; r < 8; ++r) {
    const __m128 h = reversed(b.hi[r]);
    E[r] = add(b.lo[r], h);
    O[r] = sub(b.lo[r], h);
  }
  // Vertical transform of the eight columns E_0..E_3, O_0..O_3 (one per lane).
  __m128 XE[8], XO[8];
  fwdTransform(E, XE);
  fwdTransform(O, XO);
  // Horizontal remainder per vertical frequency u: lanes become u.
  for (int half = 0; half < 2; ++half) {
    __m128* e = XE + 4 * half;
    __m128* o = XO + 4 * half;
    transpose(e[0], e[1], e[2], e[3]);
    transpose(o[0], o[1], o[2], o[3]);
    __m128 Y[8];  // Y[v], lane j: frequency (4 half + j, v)
    fwdRemainder(e, o, Y);
    transpose(Y[0], Y[1], Y[2], Y[3]);
    transpose(Y[4], Y[5], Y[6], Y[7]);
    for (int j = 0; j < 4; ++j) {
      const int u = 4 * half + j;
      b.lo[u] = mul(Y[j], _mm_load_ps(rvxDCTFwdScale32f + 8 * u));
      b.hi[u] = mul(Y[4 + j], _mm_load_ps(rvxDCTFwdScale32f + 8 * u + 4));
    }
  }
}

// ---- inverse ----

// The inverse 1-D stage: coefficients Y0-Y7 to even parts e0-e3 and odd parts
// o0-o3 (the output butterflies are left to the caller).
inline void invStage(const __m128 Y[8], __m128 e[4], __m128 o[4]) {
  const __m128 L1 = _mm_set1_ps(kInvL1), L2 = _mm_set1_ps(kInvL2);
  const __m128 K2 = _mm_set1_ps(kFwdK2), K4 = _mm_set1_ps(kFwdK4);
  const __m128 a04 = add(Y[0], Y[4]), d04 = sub(Y[0], Y[4]);
  const __m128 s26 = add(Y[2], Y[6]);
  const __m128 t26 = sub(mul(sub(Y[2], Y[6]), L1), s26);
  e[0] = add(a04, s26);
  e[3] = sub(a04, s26);
  e[1] = add(d04, t26);
  e[2] = sub(d04, t26);
  const __m128 s17 = add(Y[1], Y[7]), s35 = add(Y[3], Y[5]);
  const __m128 d17 = sub(Y[1], Y[7]), d53 = sub(Y[5], Y[3]);
  o[0] = mul(add(s35, s17), L2);
  o[1] = sub(sub(d17, mul(d53, K4)), o[0]);
  o[2] = sub(mul(sub(s17, s35), K2), o[1]);
  o[3] = sub(add(d53, mul(d17, K4)), o[2]);
}

// Inverse 2-D DCT of the block b whose elements are already multiplied by
// rvxDCTInvScale32f.
inline void invCore(Block& b) {
  // Horizontal stage: transpose so that lane k holds row k, then P per row.
  // h[half][j], lane i: part j (e0-e3, o0-o3) of row 4 half + i.
  __m128 h[2][8];
  for (int half = 0; half < 2; ++half) {
    __m128 C[8];
    for (int i = 0; i < 4; ++i) {
      C[i] = b.lo[4 * half + i];
      C[4 + i] = b.hi[4 * half + i];
    }
    transpose(C[0], C[1], C[2], C[3]);
    transpose(C[4], C[5], C[6], C[7]);
    invStage(C, h[half], h[half] + 4);
  }
  // Vertical stage: transpose back so that lane c holds column e_c (or o_c)
  // and the vector index is the row k, then P down the columns.
  __m128 Ve[8], Vo[8];
  for (int half = 0; half < 2; ++half) {
    __m128* p = h[half];
    transpose(p[0], p[1], p[2], p[3]);
    transpose(p[4], p[5], p[6], p[7]);
    for (int i = 0; i < 4; ++i) {
      Ve[4 * half + i] = p[i];
      Vo[4 * half + i] = p[4 + i];
    }
  }
  __m128 Ee[4], Oe[4], Eo[4], Oo[4];
  invStage(Ve, Ee, Oe);
  invStage(Vo, Eo, Oo);
  // Horizontal then vertical output butterflies.
  for (int r = 0; r < 4; ++r) {
    const __m128 peLo = add(Ee[r], Eo[r]), peHi = reversed(sub(Ee[r], Eo[r]));
    const __m128 poLo = add(Oe[r], Oo[r]), poHi = reversed(sub(Oe[r], Oo[r]));
    b.lo[r] = add(peLo, poLo);
    b.hi[r] = add(peHi, poHi);
    b.lo[7 - r] = sub(peLo, poLo);
    b.hi[7 - r] = sub(peHi, poHi);
  }
}

inline void loadBlock(const float* p, Block& b) {
  for (int r = 0; r < 8; ++r) {
    b.lo[r] = _mm_loadu_ps(p + 8 * r);
    b.hi[r] = _mm_loadu_ps(p + 8 * r + 4);
  }
}
inline void storeBlock(const Block& b, float* p) {
  for (int r = 0; r < 8; ++r) {
    _mm_storeu_ps(p + 8 * r, b.lo[r]);
    _mm_storeu_ps(p + 8 * r + 4, b.hi[r]);
  }
}

}  // namespace

RvxStatus ownrj_DCT8x8Fwd_32f_I(float* pSrcDst) {
  if (!pSrcDst) return rvxStatusNullPointer;
  Block b;
  loadBlock(pSrcDst, b);
  fwdCore(b);
  storeBlock(b, pSrcDst);
  return rvxStatusOk;
}

RvxStatus ownrj_DCT8x8Inv_32f_I(float* pSrcDst) {
  if (!pSrcDst) return rvxStatusNullPointer;
  Block b;
  loadBlock(pSrcDst, b);
  for (int r = 0; r < 8; ++r) {
    b.lo[r] = mul(b.lo[r], _mm_load_ps(rvxDCTInvScale32f + 8 * r));
    b.hi[r] = mul(b.hi[r], _mm_load_ps(rvxDCTInvScale32f + 8 * r + 4));
  }
  invCore(b);
  storeBlock(b, pSrcDst);
  return rvxStatusOk;
}

// Forward: samples - 2048, DCT, x pQuantFwdTable, rounded half to even and
// saturated to 16 bits.  The steps run on registers, in the same order and
// with the same single-precision operations as the element-wise kernels
// (ownrj_Convert_16u32f, ownrj_SubC_32f_I, ownrj_DCT8x8Fwd_32f_I,
// ownrj_Mul_32f_I, ownrj_Convert_32f16s_Sfs), so the results are those of
// that sequence.
RVXJ_EXPORT RvxStatus rvxiDCTQuantFwd8x8LS_JPEG_16u16s_C1R(const uint16_t* pSrc, int srcStep,
                                                           int16_t* pDst,
                                                           const float* pQuantFwdTable) {
  if (!pSrc) return rvxStatusNullPointer;
  if (!pDst) return rvxStatusNullPointer;
  if (srcStep < 1) return rvxStatusBadStep;
  if (!pQuantFwdTable) return rvxStatusNullPointer;
  const __m128i zero = _mm_setzero_si128();
  const __m128 shift = _mm_set1_ps(2048.0f);  // every 16-bit sample - 2048 is exact
  Block b;
  for (int r = 0; r < 8; ++r) {
    // Exactly the 16 bytes of the row, at any address.
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(ownrj_Row(pSrc, srcStep, r)));
    b.lo[r] = sub(_mm_cvtepi32_ps(_mm_unpacklo_epi16(s, zero)), shift);
    b.hi[r] = sub(_mm_cvtepi32_ps(_mm_unpackhi_epi16(s, zero)), shift);
  }
  fwdCore(b);
  const __m128 lo = _mm_set1_ps(-32768.0f), hi = _mm_set1_ps(32767.0f);
  uint8_t* d = reinterpret_cast<uint8_t*>(pDst);
  for (int r = 0; r < 8; ++r) {
    const __m128 q0 = mul(_mm_loadu_ps(pQuantFwdTable + 8 * r), b.lo[r]);
    const __m128 q1 = mul(_mm_loadu_ps(pQuantFwdTable + 8 * r + 4), b.hi[r]);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 16 * r),
                     ownrj_Low16(ownrj_RoundLanes<ownrjRndNear>(q0, lo, hi),
                                 ownrj_RoundLanes<ownrjRndNear>(q1, lo, hi)));
  }
  return rvxStatusOk;
}

// Inverse: coefficients x pQuantInvTable, DCT, + 2048, rounded half to even
// and limited to 0..4095, one row of eight samples at a time at row i x
// dstStep.  The results are those of ownrj_Convert_16s32f, ownrj_Mul_32f_I,
// ownrj_DCT8x8Inv_32f_I, ownrj_AddC_32f_I, ownrj_Convert_32f16u_Sfs and a
// threshold at 4095.  The limit is applied while each row is converted
// (clamping at 4095.0 before a monotone rounding equals rounding and then
// limiting), so exactly the samples written are limited and no byte between
// rows is touched, whatever the step's parity; rows go out with unaligned
// stores and may start at any address.
RVXJ_EXPORT RvxStatus rvxiDCTQuantInv8x8LS_JPEG_16s16u_C1R(const int16_t* pSrc, uint16_t* pDst,
                                                           int dstStep,
                                                           const float* pQuantInvTable) {
  if (!pSrc) return rvxStatusNullPointer;
  if (!pDst) return rvxStatusNullPointer;
  if (dstStep < 1) return rvxStatusBadStep;
  if (!pQuantInvTable) return rvxStatusNullPointer;
  const uint8_t* s = reinterpret_cast<const uint8_t*>(pSrc);
  Block b;
  for (int r = 0; r < 8; ++r) {
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 16 * r));
    const __m128 f0 = _mm_cvtepi32_ps(_mm_srai_epi32(_mm_unpacklo_epi16(c, c), 16));
    const __m128 f1 = _mm_cvtepi32_ps(_mm_srai_epi32(_mm_unpackhi_epi16(c, c), 16));
    b.lo[r] = mul(mul(_mm_loadu_ps(pQuantInvTable + 8 * r), f0),
                  _mm_load_ps(rvxDCTInvScale32f + 8 * r));
    b.hi[r] = mul(mul(_mm_loadu_ps(pQuantInvTable + 8 * r + 4), f1),
                  _mm_load_ps(rvxDCTInvScale32f + 8 * r + 4));
  }
  invCore(b);
  const __m128 shift = _mm_set1_ps(2048.0f);
  const __m128 lo = _mm_setzero_ps(), hi = _mm_set1_ps(4095.0f);
  for (int r = 0; r < 8; ++r) {
    const __m128i row =
        ownrj_Low16(ownrj_RoundLanes<ownrjRndNear, true>(add(b.lo[r], shift), lo, hi),
                    ownrj_RoundLanes<ownrjRndNear, true>(add(b.hi[r], shift), lo, hi));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(ownrj_Row(pDst, dstStep, r)), row);
  }
  return rvxStatusOk;
}
