// Lossless JPEG prediction (ISO/IEC 10918-1 H.1.2.1): one row of one
// component turned into prediction differences, and differences turned back
// into samples.
//
// Neighbours of the sample at x (Figure H.1): Ra = the sample to its left,
// Rb = the sample above, Rc = the sample above and to the left.  The
// prediction Px of Table H.1 is formed in 32 bits from the signed 16-bit
// neighbours, >> 1 being an arithmetic shift; differences and reconstructed
// samples are the low 16 bits of the 32-bit sum or difference, so both
// directions wrap modulo 2^16 and undo each other exactly.
//
// The scalar loops keep Ra and Rc in registers and read every input at x
// before they write the output at x.  The SSE2 paths run eight samples at a
// time where no buffer overlaps another; they compute the same low 16 bits.
#include <emmintrin.h>
#include <stdint.h>

#include "core/own.h"
#include "huffman/predict.h"

namespace {

// Px of Table H.1 for predictor kPred (1..7), in 32 bits.
template <int kPred>
inline int32_t predictPx(int32_t ra, int32_t rb, int32_t rc) {
  if constexpr (kPred == 1) return ra;
  if constexpr (kPred == 2) return rb;
  if constexpr (kPred == 3) return rc;
  if constexpr (kPred == 4) return ra + rb - rc;
  if constexpr (kPred == 5) return ra + ((rb - rc) >> 1);
  if constexpr (kPred == 6) return rb + ((ra - rc) >> 1);
  if constexpr (kPred == 7) return (ra + rb) >> 1;
  return 0;
}

inline int16_t lo16(int32_t v) { return static_cast<int16_t>(static_cast<uint16_t>(v)); }

inline __m128i load8(const int16_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
inline void store8(int16_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

// floor((a - b) / 2) in 16-bit lanes.  With a = 2a1 + a0 and b = 2b1 + b0 the
// exact value is a1 - b1 - (a0 < b0); it lies in -32768..32767, so the
// 16-bit lanes hold it without loss.
inline __m128i halfDiff(__m128i a, __m128i b) {
  const __m128i one = _mm_set1_epi16(1);
  __m128i borrow = _mm_and_si128(_mm_andnot_si128(a, b), one);
  return _mm_sub_epi16(_mm_sub_epi16(_mm_srai_epi16(a, 1), _mm_srai_epi16(b, 1)), borrow);
}

// floor((a + b) / 2) in 16-bit lanes: a1 + b1 + (a0 & b0), exact as above.
inline __m128i halfSum(__m128i a, __m128i b) {
  const __m128i one = _mm_set1_epi16(1);
  __m128i carry = _mm_and_si128(_mm_and_si128(a, b), one);
  return _mm_add_epi16(_mm_add_epi16(_mm_srai_epi16(a, 1), _mm_srai_epi16(b, 1)), carry);
}

// Px of eight lanes; equal to the low 16 bits of predictPx.
template <int kPred>
inline __m128i predictPx8(__m128i ra, __m128i rb, __m128i rc) {
  if constexpr (kPred == 1) return ra;
  if constexpr (kPred == 2) return rb;
  if constexpr (kPred == 3) return rc;
  if constexpr (kPred == 4) return _mm_sub_epi16(_mm_add_epi16(ra, rb), rc);
  if constexpr (kPred == 5) return _mm_add_epi16(ra, halfDiff(rb, rc));
  if constexpr (kPred == 6) return _mm_add_epi16(rb, halfDiff(ra, rc));
  if constexpr (kPred == 7) return halfSum(ra, rb);
  return _mm_setzero_si128();
}

// Inclusive prefix sum of eight 16-bit lanes (lane 0 first), wrapping.
inline __m128i prefixSum8(__m128i v) {
  v = _mm_add_epi16(v, _mm_slli_si128(v, 2));
  v = _mm_add_epi16(v, _mm_slli_si128(v, 4));
  return _mm_add_epi16(v, _mm_slli_si128(v, 8));
}

// Lane 7 copied into all lanes.
inline __m128i broadcastLast(__m128i v) {
  v = _mm_shufflehi_epi16(v, 0xFF);
  return _mm_unpackhi_epi64(v, v);
}

// True when the byte ranges of the n-sample rows a and b share a byte.
inline bool overlaps(const int16_t* a, const int16_t* b, int n) {
  const uintptr_t pa = reinterpret_cast<uintptr_t>(a), pb = reinterpret_cast<uintptr_t>(b);
  const uintptr_t len = static_cast<uintptr_t>(n) * sizeof(int16_t);
  return pa < pb + len && pb < pa + len;
}

// True while p is not on a 16-byte boundary.
inline bool unaligned(const int16_t* p) { return (reinterpret_cast<uintptr_t>(p) & 15) != 0; }

// Sample x of a difference row; ra and rc move on to x.
template <int kPred>
inline void diffStep(const int16_t* s, const int16_t* p, int16_t* d, int x, int32_t& ra,
                     int32_t& rc) {
  const int32_t sx = s[x];
  const int32_t rb = kPred == 1 ? 0 : p[x];
  d[x] = lo16(sx - predictPx<kPred>(ra, rb, rc));
  ra = sx;
  rc = rb;
}

// Sample x of a reconstructed row; ra and rc move on to x.
template <int kPred>
inline void reconstructStep(const int16_t* s, const int16_t* p, int16_t* d, int x, int32_t& ra,
                            int32_t& rc) {
  const int32_t rb = kPred == 1 ? 0 : p[x];
  const int16_t v = lo16(s[x] + predictPx<kPred>(ra, rb, rc));
  d[x] = v;
  ra = v;
  rc = rb;
}

// Differences of samples 1..width-1, d[x] = s[x] - Px; ra and rc hold
// s[0] and p[0].  Predictor 1 never reads the row above (p may be null).
// The vector path first goes sample by sample to a 16-byte boundary of the
// destination, so that its stores (and the loads at x of buffers aligned
// alike) do not split cache lines.
template <int kPred>
void diffTail(const int16_t* s, const int16_t* p, int16_t* d, int width, int32_t ra, int32_t rc,
              bool vector) {
  int x = 1;
  if (vector) {
    for (int k = 0; k < 7 && x < width && unaligned(d + x); ++k, ++x)
      diffStep<kPred>(s, p, d, x, ra, rc);
    for (; x + 8 <= width; x += 8) {
      const __m128i sx = load8(s + x);
      const __m128i a = load8(s + x - 1);
      __m128i b = a, c = a;
      if constexpr (kPred != 1) {
        b = load8(p + x);
        c = load8(p + x - 1);
      }
      store8(d + x, _mm_sub_epi16(sx, predictPx8<kPred>(a, b, c)));
    }
    ra = s[x - 1];
    if (kPred != 1) rc = p[x - 1];
  }
  for (; x < width; ++x) diffStep<kPred>(s, p, d, x, ra, rc);
}

// Reconstruction of samples 1..width-1, d[x] = s[x] + Px in increasing x;
// d[0] is already written and equals ra, rc holds p[0].
//
// For predictors 1, 4 and 5 Px is Ra plus a term of the row above only, so
// a run of samples is d[x-1] plus a prefix sum of s + that term: eight
// lanes at a time.  Predictors 2 and 3 do not read Ra at all.  Predictors 6
// and 7 halve a sum that holds Ra and run sample by sample.
template <int kPred>
void reconstructTail(const int16_t* s, const int16_t* p, int16_t* d, int width, int32_t ra,
                     int32_t rc, bool vector) {
  int x = 1;
  if (kPred != 6 && kPred != 7 && vector) {
    for (int k = 0; k < 7 && x < width && unaligned(d + x); ++k, ++x)
      reconstructStep<kPred>(s, p, d, x, ra, rc);
    __m128i carry = _mm_set1_epi16(lo16(ra));
    for (; x + 8 <= width; x += 8) {
      const __m128i sx = load8(s + x);
      if constexpr (kPred == 1) {
        const __m128i r = _mm_add_epi16(prefixSum8(sx), carry);
        store8(d + x, r);
        carry = broadcastLast(r);
      } else {
        const __m128i b = load8(p + x), c = load8(p + x - 1);
        if constexpr (kPred == 2) store8(d + x, _mm_add_epi16(sx, b));
        if constexpr (kPred == 3) store8(d + x, _mm_add_epi16(sx, c));
        if constexpr (kPred == 4 || kPred == 5) {
          const __m128i t =
              _mm_add_epi16(sx, kPred == 4 ? _mm_sub_epi16(b, c) : halfDiff(b, c));
          const __m128i r = _mm_add_epi16(prefixSum8(t), carry);
          store8(d + x, r);
          carry = broadcastLast(r);
        }
      }
    }
    ra = d[x - 1];
    if (kPred != 1) rc = p[x - 1];
  }
  for (; x < width; ++x) reconstructStep<kPred>(s, p, d, x, ra, rc);
}

// The mid-value prediction of the first sample of a first row: 2^(P-1)
// shifted down by the point transform, 2^(P-Pt-1).  A point transform of P
// or more (outside ISO/IEC 10918-1, which requires Pt < P) shifts every bit
// out and predicts 0.
inline int32_t firstRowMid(int precision, int pointTransform) {
  return pointTransform >= precision ? 0 : 1 << (precision - pointTransform - 1);
}

using RowFn = void (*)(const int16_t*, const int16_t*, int16_t*, int, int32_t, int32_t, bool);

constexpr RowFn kDiffTail[7] = {diffTail<1>, diffTail<2>, diffTail<3>, diffTail<4>,
                                diffTail<5>, diffTail<6>, diffTail<7>};
constexpr RowFn kReconstructTail[7] = {reconstructTail<1>, reconstructTail<2>, reconstructTail<3>,
                                       reconstructTail<4>, reconstructTail<5>, reconstructTail<6>,
                                       reconstructTail<7>};

}  // namespace

RvxStatus ownrj_DiffPredFirstRow_JPEG_16s_C1(const int16_t* pSrc, int16_t* pDst, int width,
                                             int precision, int pointTransform) {
  const int32_t s0 = pSrc[0];
  const bool vector = width > 8 && !overlaps(pSrc, pDst, width);
  pDst[0] = lo16(s0 - firstRowMid(precision, pointTransform));
  diffTail<1>(pSrc, nullptr, pDst, width, s0, 0, vector);
  return rvxStatusOk;
}

RvxStatus ownrj_ReconstructPredFirstRow_JPEG_16s_C1(const int16_t* pSrc, int16_t* pDst, int width,
                                                    int precision, int pointTransform) {
  const bool vector = width > 8 && !overlaps(pSrc, pDst, width);
  const int16_t d0 = lo16(pSrc[0] + firstRowMid(precision, pointTransform));
  pDst[0] = d0;
  reconstructTail<1>(pSrc, nullptr, pDst, width, d0, 0, vector);
  return rvxStatusOk;
}

RvxStatus ownrj_DiffPredRow_JPEG_16s_C1(const int16_t* pSrc, const int16_t* pPrevRow,
                                        int16_t* pDst, int width, int predictor) {
  const int32_t s0 = pSrc[0], p0 = pPrevRow[0];
  const bool vector =
      width > 8 && !overlaps(pSrc, pDst, width) && !overlaps(pPrevRow, pDst, width);
  // The first sample of a later row is always predicted from the one above.
  pDst[0] = lo16(s0 - p0);
  kDiffTail[predictor - 1](pSrc, pPrevRow, pDst, width, s0, p0, vector);
  return rvxStatusOk;
}

RvxStatus ownrj_ReconstructPredRow_JPEG_16s_C1(const int16_t* pSrc, const int16_t* pPrevRow,
                                               int16_t* pDst, int width, int predictor) {
  const int32_t p0 = pPrevRow[0];
  const bool vector =
      width > 8 && !overlaps(pSrc, pDst, width) && !overlaps(pPrevRow, pDst, width);
  const int16_t d0 = lo16(pSrc[0] + p0);
  pDst[0] = d0;
  kReconstructTail[predictor - 1](pSrc, pPrevRow, pDst, width, d0, p0, vector);
  return rvxStatusOk;
}

// ---- exported entry points: argument checks, then the kernels above ----

namespace {

RvxStatus checkFirstRow(const int16_t* pSrc, const int16_t* pDst, int width, int precision,
                        int pointTransform) {
  if (!pSrc || !pDst) return rvxStatusNullPointer;
  if (width < 1) return rvxStatusBadSize;
  if (precision < 2 || precision > 16) return rvxStatusBadArgument;
  if (pointTransform < 0) return rvxStatusBadArgument;
  return rvxStatusOk;
}

RvxStatus checkRow(const int16_t* pSrc, const int16_t* pPrevRow, const int16_t* pDst, int width,
                   int predictor) {
  if (!pSrc || !pPrevRow || !pDst) return rvxStatusNullPointer;
  if (width < 1) return rvxStatusBadSize;
  if (predictor < 1 || predictor > 7) return rvxStatusBadArgument;
  return rvxStatusOk;
}

}  // namespace

RVXJ_EXPORT RvxStatus rvxiDiffPredFirstRow_JPEG_16s_C1(const int16_t* pSrc, int16_t* pDst,
                                                       int width, int P, int Pt) {
  const RvxStatus st = checkFirstRow(pSrc, pDst, width, P, Pt);
  if (st != rvxStatusOk) return st;
  return ownrj_DiffPredFirstRow_JPEG_16s_C1(pSrc, pDst, width, P, Pt);
}

RVXJ_EXPORT RvxStatus rvxiReconstructPredFirstRow_JPEG_16s_C1(const int16_t* pSrc, int16_t* pDst,
                                                              int width, int P, int Pt) {
  const RvxStatus st = checkFirstRow(pSrc, pDst, width, P, Pt);
  if (st != rvxStatusOk) return st;
  return ownrj_ReconstructPredFirstRow_JPEG_16s_C1(pSrc, pDst, width, P, Pt);
}

RVXJ_EXPORT RvxStatus rvxiDiffPredRow_JPEG_16s_C1(const int16_t* pSrc, const int16_t* pPrevRow,
                                                  int16_t* pDst, int width, int predictor) {
  const RvxStatus st = checkRow(pSrc, pPrevRow, pDst, width, predictor);
  if (st != rvxStatusOk) return st;
  return ownrj_DiffPredRow_JPEG_16s_C1(pSrc, pPrevRow, pDst, width, predictor);
}

RVXJ_EXPORT RvxStatus rvxiReconstructPredRow_JPEG_16s_C1(const int16_t* pSrc,
                                                         const int16_t* pPrevRow, int16_t* pDst,
                                                         int width, int predictor) {
  const RvxStatus st = checkRow(pSrc, pPrevRow, pDst, width, predictor);
  if (st != rvxStatusOk) return st;
  return ownrj_ReconstructPredRow_JPEG_16s_C1(pSrc, pPrevRow, pDst, width, predictor);
}
