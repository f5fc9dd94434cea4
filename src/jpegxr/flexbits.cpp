// FlexBits of JPEG XR 4x4 blocks: the fixed-length low bits of the 15 AC
// coefficients below the run/level part, with a sign bit where the
// run/level part carries none.
#include "vlc_own.h"

namespace {

// Writes the low bits of coefficients 1 to 15 of a block, either from entries prepared in
// pFlexBits (fromList nonzero) or straight from the coefficients in pSrc. Both pointers must be
// non-null in either mode, though only one of them is read.
template <class T>
RvxStatus encodeFlex(const T* pSrc, uint32_t srcStep, const uint32_t* pFlexBits,
                     uint8_t** ppStream, uint32_t* pAcc, uint32_t* pCount, uint32_t nBits,
                     uint32_t trimBits, int32_t fromList) {
  if (!pSrc || !pFlexBits || !ppStream) return rvxStatusNullPointer;
  // The null test above has to come first, because *ppStream is read here.
  const RvxStatus st = ownrj_CheckPosition(ppStream, *ppStream, pAcc, pCount);
  if (st != rvxStatusOk) return st;
  if (nBits > 15 || trimBits > 15) return rvxStatusOutOfRange;

  OwnBitWriter w = ownrj_WriterOpen(ppStream, pAcc, pCount);
  if (fromList) {
    // Entry e: the value e >> 1 in nBits bits, plus one when bit 0 says that
    // a sign bit is included.
    for (int i = 1; i < 16; ++i) {
      // An entry of 11 (binary 1011) with nBits = 2 gives the value 5 in 3 bits, 101.
      const uint32_t e = pFlexBits[rvxFLCOrder_JPEGXR[i]];
      ownrj_PutBits_JPEGXR(w, e >> 1, nBits + (e & 1));
    }
  } else {
    // With nBits at most 15 the shift cannot overflow; nBits = 2 gives the mask 3.
    const uint32_t mask = (1u << nBits) - 1;
    for (int i = 1; i < 16; ++i) {
      const int p = rvxFLCOrder_JPEGXR[i];
      // The second number of a place picks the row and the first the column.
      const int32_t c = ownrj_BlockRow(pSrc, srcStep, rvxCoefPlace_JPEGXR[p][1])[rvxCoefPlace_JPEGXR[p][0]];
      // Example: c = -5 with trimBits = 1 gives t = 2; with nBits = 2 the stream gets (2 << 1) | 1
      // = 5 in 3 bits, 101.
      const uint32_t t = ownrj_Magnitude(c) >> trimBits;
      if (t != 0)
        ownrj_PutBits_JPEGXR(w, ((t & mask) << 1) | (c < 0 ? 1u : 0u), nBits + 1);
      else
        ownrj_PutBits_JPEGXR(w, 0, nBits);
    }
  }
  ownrj_WriterClose(w, ppStream, pAcc, pCount);
  return rvxStatusOk;
}

// Adds the fixed-length bits to a block that already holds its run/level values. Positions are
// visited in the same order as in encodeFlex, and coefficient 0 is left alone.
template <class T>
RvxStatus decodeFlex(const uint16_t** ppStream, uint32_t* pAcc, uint32_t* pCount, T* pSrcDst,
                     uint32_t srcDstStep, uint32_t nBits, uint32_t scale, int32_t refine) {
  if (!pSrcDst || !ppStream) return rvxStatusNullPointer;
  const RvxStatus st = ownrj_CheckPosition(ppStream, *ppStream, pAcc, pCount);
  if (st != rvxStatusOk) return st;
  if (nBits > 15) return rvxStatusOutOfRange;

  OwnBitReader r = ownrj_ReaderOpen(ppStream, pAcc, pCount);
  for (int i = 1; i < 16; ++i) {
    const int p = rvxFLCOrder_JPEGXR[i];
    T& c = ownrj_BlockRow(pSrcDst, srcDstStep, rvxCoefPlace_JPEGXR[p][1])[rvxCoefPlace_JPEGXR[p][0]];
    // nBits of refinement and the sign bit that may follow (at most 16).
    const uint32_t look = ownrj_BitPeek(r, nBits + 1);
    const uint32_t f = look >> 1;
    // Zero bits carry no sign, so only nBits are consumed: the extra bit just peeked belongs to
    // the next position. The coefficient keeps its value. With nBits = 0 this branch is taken for
    // all 15 positions and nothing is consumed.
    if (f == 0) {
      ownrj_BitSkip(r, nBits);
      continue;
    }
    const uint32_t step = f * scale;
    const uint32_t sign = look & 1;
    const int32_t cur = int32_t(c);
    uint32_t v;
    // With nBits = 2 and scale = 4, the bits 101 give f = 2 and step = 8. A current value of -16
    // becomes -24 and uses 2 bits; a zero becomes -8 and uses 3, sign included. When refine is 0
    // the old value is replaced, whatever it was.
    if (refine && cur != 0) {
      // The value has its sign: the refinement moves it away from zero.
      v = cur > 0 ? uint32_t(cur) + step : uint32_t(cur) - step;
      ownrj_BitSkip(r, nBits);
    } else {
      v = sign ? 0u - step : step;
      ownrj_BitSkip(r, nBits + 1);
    }
    // The sum is formed in unsigned arithmetic, where wrapping is defined; the 16-bit form keeps
    // the low 16 bits.
    c = T(v);
  }
  ownrj_ReaderClose(r, ppStream, pAcc, pCount);
  return rvxStatusOk;
}

}  // namespace

RVXJ_EXPORT RvxStatus rvxiFLCEncode4x4_JPEGXR_16s1u_C1R(const int16_t* pSrc, uint32_t srcStep,
                                                        const uint32_t* pFlexBits,
                                                        uint8_t** ppStream, uint32_t* pAcc,
                                                        uint32_t* pCount, uint32_t nBits,
                                                        uint32_t trimBits, int32_t fromList) {
  return encodeFlex(pSrc, srcStep, pFlexBits, ppStream, pAcc, pCount, nBits, trimBits, fromList);
}

RVXJ_EXPORT RvxStatus rvxiFLCEncode4x4_JPEGXR_32s1u_C1R(const int32_t* pSrc, uint32_t srcStep,
                                                        const uint32_t* pFlexBits,
                                                        uint8_t** ppStream, uint32_t* pAcc,
                                                        uint32_t* pCount, uint32_t nBits,
                                                        uint32_t trimBits, int32_t fromList) {
  return encodeFlex(pSrc, srcStep, pFlexBits, ppStream, pAcc, pCount, nBits, trimBits, fromList);
}

RVXJ_EXPORT RvxStatus rvxiFLCDecode4x4_JPEGXR_1u16s_C1IR(const uint16_t** ppStream, uint32_t* pAcc,
                                                         uint32_t* pCount, int16_t* pSrcDst,
                                                         uint32_t srcDstStep, uint32_t nBits,
                                                         int16_t scale, int32_t refine) {
  // The scale is sign-extended before it turns unsigned, so a scale of -2 still multiplies as -2
  // modulo 2^32.
  return decodeFlex(ppStream, pAcc, pCount, pSrcDst, srcDstStep, nBits,
                    uint32_t(int32_t(scale)), refine);
}

RVXJ_EXPORT RvxStatus rvxiFLCDecode4x4_JPEGXR_1u32s_C1IR(const uint16_t** ppStream, uint32_t* pAcc,
                                                         uint32_t* pCount, int32_t* pSrcDst,
                                                         uint32_t srcDstStep, uint32_t nBits,
                                                         uint32_t scale, int32_t refine) {
  return decodeFlex(ppStream, pAcc, pCount, pSrcDst, srcDstStep, nBits, scale, refine);
}
