// Symbol statistics: the symbols that the baseline, progressive and lossless
// encoders would write, counted instead of written (for ISO/IEC 10918-1 K.2).
#include "huffman/block_symbols.h"

namespace {

// The two progressive AC forms: checks, flush (count the pending run, reset
// the state), then the symbols of one block.
template <bool kRefine>
RvxStatus statsAc(const int16_t* pSrc, uint32_t* pAcStatistics, int Ss, int Se, int Al,
                  RvxiEncodeHuffmanState* pEncHuffState, int bFlushState) {
  // pSrc is not tested yet, since a flush call needs no block and may pass null.
  if (!pAcStatistics || !pEncHuffState) return rvxStatusNullPointer;
  // A state left by a failed encoder call: its run has no EOBr symbol.
  if (ownrj_StateOverrun(pEncHuffState)) {
    // The error is returned with or without a flush, and nothing is counted. Only a flush call
    // clears the state so that later calls can go on.
    if (bFlushState) ownrj_ResetEncodeHuffmanState_JPEG(pEncHuffState);
    return rvxStatusHuffmanBufferEnd;
  }
  OwnHuffCountSink sink{nullptr, pAcStatistics};
  int32_t eob = pEncHuffState->eobRun;
  if (bFlushState) {
    // The pending run must be counted before the reset erases it. This path returns before the
    // band checks, so Ss, Se and Al have no effect on a flush.
    sink.eobRun(eob);
    ownrj_ResetEncodeHuffmanState_JPEG(pEncHuffState);
    return rvxStatusOk;
  }
  if (!pSrc) return rvxStatusNullPointer;
  if (ownrj_BadBand(Ss, Se, Al)) return rvxStatusBadArgument;
  // Only the number of pending correction bits is tracked here; the bits themselves are not passed
  // on.
  int be = pEncHuffState->correctionCount;
  RvxStatus st;
  if constexpr (kRefine) {
    st = ownrj_AcRefineSymbols(pSrc, Ss, Se, Al, eob, be, sink);
  } else {
    st = ownrj_AcFirstSymbols(pSrc, Ss, Se, Al, 10, eob, sink);
  }
  // Stored whatever the status is, so the next block continues the run from here even after an
  // error.
  pEncHuffState->eobRun = eob;
  pEncHuffState->correctionCount = be;
  return st;
}

}  // namespace

RVXJ_EXPORT RvxStatus rvxiGetHuffmanStatistics8x8_JPEG_16s_C1(const int16_t* pSrc, uint32_t* pDcStatistics,
                                                              uint32_t* pAcStatistics, int16_t* pLastDC) {
  if (!pSrc || !pDcStatistics || !pAcStatistics || !pLastDC) return rvxStatusNullPointer;
  // AC categories up to 14 only, though the encoder writes 15.
  OwnHuffCountSink sink{pDcStatistics, pAcStatistics};
  return ownrj_BaselineSymbols(pSrc, pLastDC, 14, sink);
}

RVXJ_EXPORT RvxStatus rvxiGetHuffmanStatistics8x8_DCFirst_JPEG_16s_C1(const int16_t* pSrc,
                                                                      uint32_t* pDcStatistics,
                                                                      int16_t* pLastDC, int Al) {
  if (!pSrc || !pDcStatistics || !pLastDC) return rvxStatusNullPointer;
  if (ownrj_BadApprox(Al)) return rvxStatusBadArgument;
  // The shift rounds down, so -5 with Al = 1 becomes -3.
  const int32_t v = pSrc[0] >> Al;
  // The last DC is kept in shifted form, so Al must stay the same between resets of *pLastDC. With
  // Al = 1, a DC of 100 and a last value of 46, v is 50 and the difference 4 falls in category 3.
  const int32_t diff = v - *pLastDC;
  *pLastDC = static_cast<int16_t>(v);
  const int s = ownrj_HuffBits(ownrj_HuffMagnitude(diff));
  // A difference of 2047 still fits 11 bits, while 2048 is refused. The last DC has already been
  // replaced by then, but no counter has changed.
  if (s > 11) return rvxStatusHuffmanCodeError;
  pDcStatistics[s] += 1;
  return rvxStatusOk;
}

RVXJ_EXPORT RvxStatus rvxiGetHuffmanStatistics8x8_ACFirst_JPEG_16s_C1(const int16_t* pSrc,
                                                                      uint32_t* pAcStatistics, int Ss,
                                                                      int Se, int Al,
                                                                      RvxiEncodeHuffmanState* pEncHuffState,
                                                                      int bFlushState) {
  // After the last block, one more call with bFlushState set is needed to count a run that is
  // still pending.
  return statsAc<false>(pSrc, pAcStatistics, Ss, Se, Al, pEncHuffState, bFlushState);
}

RVXJ_EXPORT RvxStatus rvxiGetHuffmanStatistics8x8_ACRefine_JPEG_16s_C1(const int16_t* pSrc,
                                                                       uint32_t* pAcStatistics, int Ss,
                                                                       int Se, int Al,
                                                                       RvxiEncodeHuffmanState* pEncHuffState,
                                                                       int bFlushState) {
  return statsAc<true>(pSrc, pAcStatistics, Ss, Se, Al, pEncHuffState, bFlushState);
}

RVXJ_EXPORT RvxStatus rvxiGetHuffmanStatisticsOne_JPEG_16s_C1(const int16_t* pSrc, uint32_t* pStatistics) {
  // pStatistics needs 17 counters, and *pSrc is taken as a finished difference with no prediction
  // applied.
  if (!pSrc || !pStatistics) return rvxStatusNullPointer;
  // Categories 0..16; 16 stands for the lossless difference 32768 (H.1.2.2).
  pStatistics[ownrj_HuffBits(ownrj_HuffMagnitude(*pSrc))] += 1;
  return rvxStatusOk;
}
