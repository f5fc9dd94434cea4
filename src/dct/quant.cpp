// Quantisation tables and the block quantiser and dequantiser.
#include <emmintrin.h>
#include <string.h>

#include "dct/dct_sse2.h"
#include "dct/dctint.h"

namespace {
// The range test comes before seen[v], so a bad entry fails the static_assert instead of indexing
// outside the array. A repeated entry fails as well.
constexpr bool isPermutation() {
  bool seen[64] = {};
  for (int v : rvxZigzagIndex) {
    if (v < 0 || v > 63 || seen[v]) return false;
    seen[v] = true;
  }
  return true;
}
static_assert(isPermutation(), "zig-zag index must be a permutation of 0..63");

// Takes 64 bits so that a wide product is clamped before it is narrowed; 40000 becomes 32767
// instead of wrapping.
inline int16_t sat16(int64_t v) {
  return static_cast<int16_t>(v > 32767 ? 32767 : (v < -32768 ? -32768 : v));
}
}  // namespace

// ---- kernels ----

RvxStatus ownrj_Convert_8u16u_C1R(const uint8_t* pSrc, int srcStep, uint16_t* pDst, int dstStep,
                                  RvxiRoiSize roiSize) {
  if (!pSrc || !pDst) return rvxStatusNullPointer;
  if (roiSize.width < 1 || roiSize.height < 1) return rvxStatusBadSize;
  if (srcStep < 1 || dstStep < 1) return rvxStatusBadStep;
  int width = roiSize.width, height = roiSize.height;
  // Contiguous rows on both sides: one row of width x height samples.
  if (srcStep == width && static_cast<int64_t>(dstStep) == 2 * static_cast<int64_t>(srcStep)) {
    // With width 8, height 8 and steps 8 and 16, as the table initialisers pass, this gives one
    // row of 64. The product is formed in 64 bits, and the row loop stays as it is when the
    // product does not fit the int width.
    const int64_t n = static_cast<int64_t>(width) * height;
    if (n <= 0x7fffffff) {
      width = static_cast<int>(n);
      height = 1;
    }
  }
  for (int r = 0; r < height; ++r) {
    const uint8_t* s = ownrj_Row(pSrc, srcStep, r);
    uint16_t* d = ownrj_Row(pDst, dstStep, r);
    for (int c = 0; c < width; ++c) d[c] = s[c];
  }
  return rvxStatusOk;
}

RvxStatus ownrj_ZigzagToNatural_16u(const uint16_t* pSrc, uint16_t* pDst) {
  if (!pSrc || !pDst) return rvxStatusNullPointer;
  // Destination entry i is fetched from its zig-zag position, so the two arrays must not overlap:
  // an in-place run would read entries already replaced.
  for (int i = 0; i < 64; ++i) pDst[i] = pSrc[rvxZigzagIndex[i]];
  return rvxStatusOk;
}

RvxStatus ownrj_Mul_16u16s_Sfs(const uint16_t* pTable, const int16_t* pSrc, int16_t* pDst,
                               int count, int scaleFactor) {
  if (!pTable || !pSrc || !pDst) return rvxStatusNullPointer;
  if (count < 1) return rvxStatusBadSize;
  int i = 0;
  // Only the Q15 scale has a vector path. Any other scale leaves i at 0, and the scalar loop below
  // does all the work; for Q15 it handles the last count % 8 elements.
  if (scaleFactor == 15) {
    for (; i + 8 <= count; i += 8) {
      __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pSrc + i));
      __m128i e = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pTable + i));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(pDst + i), ownrj_QuantQ15(c, e));
    }
  }
  for (; i < count; ++i) {
    // |table x src| < 2^31; formed in 64 bits so that every scale factor,
    // negative ones included, is computed without overflow.
    const int64_t p = static_cast<int64_t>(pTable[i]) * pSrc[i];
    int64_t r;
    if (scaleFactor >= 32) {
      r = 0;  // |p| / 2^32 < 1/2
    } else if (scaleFactor >= 1) {
      // b is the low bit of the floored quotient. With scaleFactor 1, p = 3 (1.5) has b = 1 and
      // gives (3 + 1 - 1 + 1) >> 1 = 2, while p = 5 (2.5) has b = 0 and gives 5 >> 1 = 2.
      const int64_t b = (p >> scaleFactor) & 1;  // ties go to the even neighbour
      r = (p + (int64_t{1} << (scaleFactor - 1)) - 1 + b) >> scaleFactor;
    } else if (scaleFactor == 0) {
      r = p;
    } else {
      // Widened before negation, because the most negative int has no positive counterpart in 32
      // bits.
      const int64_t up = -static_cast<int64_t>(scaleFactor);
      // From 32 up, any non-zero p is beyond the 16-bit range, so the limit is chosen by sign.
      // Below that, |p| * 2^31 is under 2^62 and fits.
      r = up >= 32 ? (p > 0 ? 32767 : (p < 0 ? -32768 : 0)) : p * (int64_t{1} << up);
    }
    pDst[i] = sat16(r);
  }
  return rvxStatusOk;
}

RvxStatus ownrj_Mul_16s(const int16_t* pSrc, const int16_t* pTable, int16_t* pDst, int count) {
  if (!pSrc || !pTable || !pDst) return rvxStatusNullPointer;
  if (count < 1) return rvxStatusBadSize;
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pSrc + i));
    __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pTable + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pDst + i), ownrj_MulSat16(c, t));
  }
  // The product of two 16-bit values is at most 2^30 in magnitude, so 32 bits hold it.
  for (; i < count; ++i) pDst[i] = sat16(static_cast<int32_t>(pSrc[i]) * pTable[i]);
  return rvxStatusOk;
}

// ---- exported functions ----

// Quality scaling of a raw table: scale s = 5000 / Q below 50, else 200 - 2Q;
// t becomes (t * s + 50) / 100 limited to 1..255.  Computed in 64 bits, so
// every quality up to INT32_MAX gives 1 for s <= 0 instead of overflowing.
RVXJ_EXPORT RvxStatus rvxiQuantFwdRawTableInit_JPEG_8u(uint8_t* pQuantRawTable, int qualityLevel) {
  if (!pQuantRawTable) return rvxStatusNullPointer;
  // Also keeps zero away from the division 5000 / q.
  if (qualityLevel < 1) return rvxStatusBadArgument;
  const int64_t q = qualityLevel;
  const int64_t s = q < 50 ? 5000 / q : 200 - 2 * q;
  for (int i = 0; i < 64; ++i) {
    // For quality 75, s is 50 and an entry of 16 becomes 850 / 100 = 8. For quality 25, s is 200
    // and it becomes 3250 / 100 = 32.
    const int64_t v = (pQuantRawTable[i] * s + 50) / 100;
    pQuantRawTable[i] = static_cast<uint8_t>(v > 255 ? 255 : (v < 1 ? 1 : v));
  }
  return rvxStatusOk;
}

RVXJ_EXPORT RvxStatus rvxiQuantFwdTableInit_JPEG_8u16u(const uint8_t* pQuantRawTable,
                                                       uint16_t* pQuantFwdTable) {
  if (!pQuantRawTable || !pQuantFwdTable) return rvxStatusNullPointer;
  // A separate buffer, since the reordering cannot run in place.
  uint16_t work[64];
  ownrj_Convert_8u16u_C1R(pQuantRawTable, 8, work, 16, {8, 8});
  ownrj_ZigzagToNatural_16u(work, pQuantFwdTable);
  // Q15 reciprocals: 32768 / q rounded half to even, 65535 (status 6) for q = 0.
  return ownrj_DivCRev_16u_I(32768, pQuantFwdTable, 64);
}

RVXJ_EXPORT RvxStatus rvxiQuantInvTableInit_JPEG_8u16u(const uint8_t* pQuantRawTable,
                                                       uint16_t* pQuantInvTable) {
  if (!pQuantInvTable || !pQuantRawTable) return rvxStatusNullPointer;
  uint16_t work[64];
  ownrj_Convert_8u16u_C1R(pQuantRawTable, 8, work, 16, {8, 8});
  ownrj_ZigzagToNatural_16u(work, pQuantInvTable);
  return rvxStatusOk;
}

RVXJ_EXPORT RvxStatus rvxiQuantFwd8x8_JPEG_16s_C1I(int16_t* pSrcDst, const uint16_t* pQuantFwdTable) {
  // A step of 16 is stored as 2048, so coefficient 100 gives 204800 / 32768 = 6.25, which rounds
  // to 6.
  return ownrj_Mul_16u16s_Sfs(pQuantFwdTable, pSrcDst, pSrcDst, 64, 15);
}

RVXJ_EXPORT RvxStatus rvxiQuantInv8x8_JPEG_16s_C1I(int16_t* pSrcDst, const uint16_t* pQuantInvTable) {
  // Entries built by rvxiQuantInvTableInit_JPEG_8u16u are at most 255, so reading them as signed
  // leaves their values unchanged.
  return ownrj_Mul_16s_I(reinterpret_cast<const int16_t*>(pQuantInvTable), pSrcDst, 64);
}
