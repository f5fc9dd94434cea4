// One-shot code-block decoder: the progressive decoder run over all
// segments of a code block, then the optional mid-point fix at a corrupt
// plane and the removal of reconstruction bits below the last plane.
#include <emmintrin.h>
#include <stddef.h>

#include "jpeg2000/t1_private.h"

RvxStatus ownrj_AndC_32u_C1R(const uint32_t* pSrc, int srcStep, uint32_t value, uint32_t* pDst,
                             int dstStep, RvxiRoiSize roiSize) {
  if (!pSrc || !pDst) return rvxStatusNullPointer;
  if (srcStep < 1 || dstStep < 1) return rvxStatusBadStep;
  if (roiSize.width < 1 || roiSize.height < 1) return rvxStatusBadSize;
  const int w = roiSize.width;
  const __m128i v = _mm_set1_epi32(static_cast<int>(value));
  for (int y = 0; y < roiSize.height; ++y) {
    const uint32_t* s = ownrj_Row(pSrc, srcStep, y);
    uint32_t* d = ownrj_Row(pDst, dstStep, y);
    int x = 0;
    if (s != d) {
      for (; x + 4 <= w; x += 4) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), _mm_and_si128(a, v));
      }
    }
    for (; x < w; ++x) d[x] = s[x] & value;
  }
  return rvxStatusOk;
}

RvxStatus ownrj_AndC_32u_C1IR(uint32_t value, uint32_t* pSrcDst, int srcDstStep, RvxiRoiSize roiSize) {
  return ownrj_AndC_32u_C1R(pSrcDst, srcDstStep, value, pSrcDst, srcDstStep, roiSize);
}

RVXJ_EXPORT RvxStatus rvxiDecodeCodeBlock_JPEG2K_1u32s_C1R(
    const uint8_t* pSrc, int32_t* pDst, int dstStep, RvxiRoiSize codeBlockSize,
    RvxiJ2KSubband subband, int sfBits, int nOfPasses, const int* pTermLenList, int nOfTermPasses,
    int codeStyleFlags, int* pErrorBitPlane, uint8_t* pBuffer) {
  if (!pSrc || !pBuffer) return rvxStatusNullPointer;
  if (codeBlockSize.height < 1 || codeBlockSize.width < 1) return rvxStatusBadSize;
  if (!pTermLenList || !pDst) return rvxStatusNullPointer;
  if (dstStep < 1) return rvxStatusBadStep;
  if (sfBits > 31) return rvxStatusOutOfRange;

  // The work buffer holds a state for this block's size at any alignment.
  auto* st = reinterpret_cast<RvxiDecodeCBProgrState_JPEG2K*>(pBuffer);
  ownrj_J2KDecInit(st, codeBlockSize.width, codeBlockSize.height);
  rvxiDecodeCBProgrAttach_JPEG2K_32s_C1R(pDst, dstStep, codeBlockSize, st, subband, sfBits, codeStyleFlags);
  rvxiDecodeCBProgrSetPassCounter_JPEG2K(nOfPasses, st);

  RvxStatus status = rvxStatusOk;
  ptrdiff_t offset = 0;
  for (int k = 0; k < nOfTermPasses; ++k) {
    // A negative length is an empty segment and does not move the source.
    const int len = pTermLenList[k] < 0 ? 0 : pTermLenList[k];
    status = rvxiDecodeCBProgrStep_JPEG2K(pSrc + offset, len, st);
    if (status != rvxStatusOk) break;
    offset += len;
  }
  uint32_t* dst = reinterpret_cast<uint32_t*>(pDst);
  if (status == rvxStatusCorruptCodeBlock) {
    int p = 0;
    rvxiDecodeCBProgrGetCurBitPlaneNum_JPEG2K(st, &p);
    if (pErrorBitPlane) *pErrorBitPlane = p;
    if ((codeStyleFlags & rvxJ2KDecMidPointAtError) && p >= 0) {
      // Put each sample in the middle of the interval its bits from p up
      // leave open; a sample with none of them set becomes +0.
      const uint32_t keep = ~0u << p, mid = 1u << p;
      for (int y = 0; y < codeBlockSize.height; ++y) {
        uint32_t* row = ownrj_Row(dst, dstStep, y);
        for (int x = 0; x < codeBlockSize.width; ++x) {
          const uint32_t v = row[x] & keep;
          row[x] = (v & 0x7FFFFFFFu) ? (v | mid) : 0u;
        }
      }
    }
  }
  if (!(codeStyleFlags & rvxJ2KDecKeepReconBits)) {
    int p = 0;
    rvxiDecodeCBProgrGetCurBitPlaneNum_JPEG2K(st, &p);
    if (p >= 1) ownrj_AndC_32u_C1IR(~0u << p, dst, dstStep, codeBlockSize);
  }
  return status;
}
