// Progressive Huffman block encoders, ISO/IEC 10918-1 G.1.2: first and
// refinement scans of the DC coefficient and of an AC band, with EOB runs
// and buffered correction bits.
#include <type_traits>

#include "huffman/block_symbols.h"

namespace {

// The checks every encoder makes before the flush.
inline RvxStatus checkDestination(const uint8_t* pDst, int dstLenBytes, const int* pDstCurrPos) {
  if (!pDst) return rvxStatusNullPointer;
  // A zero or negative length is refused before the position is looked at, and these tests hold
  // for flush calls as well.
  if (dstLenBytes < 1) return rvxStatusBadSize;
  if (!pDstCurrPos) return rvxStatusNullPointer;
  if (*pDstCurrPos < 0) return rvxStatusBadArgument;
  return rvxStatusOk;
}

// Ends an AC scan or restart interval: the pending EOB run and correction
// bits, then the padding and the reset; the padding's status if it failed,
// else the first failure before it.
RvxStatus acFlush(const RvxiEncodeHuffmanSpec* pAcTable, uint8_t* pDst, int dstLenBytes, int* pDstCurrPos,
                  RvxiEncodeHuffmanState* pState) {
  // A state that fails this test is reset without writing anything, so its run and correction bits
  // are dropped.
  if (ownrj_StateOverrun(pState)) {
    ownrj_ResetEncodeHuffmanState_JPEG(pState);
    return rvxStatusHuffmanBufferEnd;
  }
  // A local copy is enough: the flush below resets the whole state, so no remaining run has to be
  // stored back.
  int32_t eob = pState->eobRun;
  const RvxStatus first = ownrj_EncodeWith(pDst, dstLenBytes, pDstCurrPos, pState, [&](auto& w) {
    OwnHuffWriteSink<std::remove_reference_t<decltype(w)>> sink{w, nullptr, pAcTable->entry, pState->correctionBits};
    // The EOB run's code must come before its correction bits, the order in which the refinement
    // decoder reads them. If the code cannot be written, the bits are not attempted.
    RvxStatus st = sink.eobRun(eob);
    if (st == rvxStatusOk) st = sink.corrBits(0, pState->correctionCount);
    return st;
  });
  // Has to follow ownrj_EncodeWith, which stores the position and the pending bits that the
  // padding completes. It also runs after a failure, so the state is reset either way.
  const RvxStatus pad = ownrj_FlushEncodeHuffmanState_JPEG(pDst, dstLenBytes, pDstCurrPos, pState);
  return pad != rvxStatusOk ? pad : first;
}

}  // namespace

// The predictor holds shifted values, matching the decoder, which adds differences before it
// shifts back by Al.
RVXJ_EXPORT RvxStatus rvxiEncodeHuffman8x8_DCFirst_JPEG_16s1u_C1(const int16_t* pSrc, uint8_t* pDst,
                                                                 int dstLenBytes, int* pDstCurrPos,
                                                                 int16_t* pLastDC, int Al,
                                                                 const RvxiEncodeHuffmanSpec* pDcTable,
                                                                 RvxiEncodeHuffmanState* pEncHuffState,
                                                                 int bFlushState) {
  const RvxStatus chk = checkDestination(pDst, dstLenBytes, pDstCurrPos);
  if (chk != rvxStatusOk) return chk;
  if (!pEncHuffState) return rvxStatusNullPointer;
  if (bFlushState) return ownrj_FlushEncodeHuffmanState_JPEG(pDst, dstLenBytes, pDstCurrPos, pEncHuffState);
  if (!pSrc || !pLastDC) return rvxStatusNullPointer;
  if (ownrj_BadApprox(Al)) return rvxStatusBadArgument;
  if (!pDcTable) return rvxStatusNullPointer;

  // The point transform is an arithmetic shift (G.1.2.1).
  const int32_t v = pSrc[0] >> Al;
  // With pSrc[0] = -5, Al = 1 and a predictor of 1, v is -3 and the difference -4. That is
  // category 3 with extra bits 011, which the decoder extends to 3 - 7 = -4.
  const int32_t diff = v - *pLastDC;
  *pLastDC = static_cast<int16_t>(v);
  const int s = ownrj_HuffBits(ownrj_HuffMagnitude(diff));
  // A difference of 2047 is the largest magnitude accepted; 2048 needs 12 bits. The return comes
  // before any bit is written, but the predictor already holds v.
  if (s > 11) return rvxStatusHuffmanCodeError;
  return ownrj_EncodeWith(pDst, dstLenBytes, pDstCurrPos, pEncHuffState, [&](auto& w) {
    return w.putSym(pDcTable->entry[s], ownrj_HuffExtraBits(diff), s);
  });
}

// Neither a predictor nor a table is needed: each block contributes one raw bit, and blocks do not
// depend on each other.
RVXJ_EXPORT RvxStatus rvxiEncodeHuffman8x8_DCRefine_JPEG_16s1u_C1(const int16_t* pSrc, uint8_t* pDst,
                                                                  int dstLenBytes, int* pDstCurrPos, int Al,
                                                                  RvxiEncodeHuffmanState* pEncHuffState,
                                                                  int bFlushState) {
  const RvxStatus chk = checkDestination(pDst, dstLenBytes, pDstCurrPos);
  if (chk != rvxStatusOk) return chk;
  if (!pEncHuffState) return rvxStatusNullPointer;
  if (bFlushState) return ownrj_FlushEncodeHuffmanState_JPEG(pDst, dstLenBytes, pDstCurrPos, pEncHuffState);
  if (!pSrc) return rvxStatusNullPointer;
  if (ownrj_BadApprox(Al)) return rvxStatusBadArgument;
  // Bit Al is taken from the two's complement value, not from the magnitude, so that the decoder
  // can OR it in. With Al = 0, -13 gives 1, which turns the decoder's -14 into -13.
  return ownrj_PutBits_JPEG(static_cast<uint32_t>(pSrc[0] >> Al) & 1, 1, pDst, dstLenBytes, pDstCurrPos,
                            pEncHuffState);
}

namespace {

// The two AC encoders: checks, flush, then one block of the scan.
template <bool kRefine>
RvxStatus encodeAc(const int16_t* pSrc, uint8_t* pDst, int dstLenBytes, int* pDstCurrPos, int Ss, int Se, int Al,
                   const RvxiEncodeHuffmanSpec* pAcTable, RvxiEncodeHuffmanState* pEncHuffState, int bFlushState) {
  const RvxStatus chk = checkDestination(pDst, dstLenBytes, pDstCurrPos);
  if (chk != rvxStatusOk) return chk;
  // The table is required even for a flush, since a pending EOB run still has to be written as a
  // symbol; the source is not.
  if (!pAcTable || !pEncHuffState) return rvxStatusNullPointer;
  if (bFlushState) return acFlush(pAcTable, pDst, dstLenBytes, pDstCurrPos, pEncHuffState);
  if (!pSrc) return rvxStatusNullPointer;
  if (ownrj_BadBand(Ss, Se, Al)) return rvxStatusBadArgument;
  // Here the state is left as it stands, while acFlush resets it in the same case.
  if (ownrj_StateOverrun(pEncHuffState)) return rvxStatusHuffmanBufferEnd;

  // The run and the number of pending correction bits carry over from block to block. The symbol
  // routines work on these copies, while the correction bits themselves stay in the state's own
  // array.
  int32_t eob = pEncHuffState->eobRun;
  int be = pEncHuffState->correctionCount;
  const RvxStatus st = ownrj_EncodeWith(pDst, dstLenBytes, pDstCurrPos, pEncHuffState, [&](auto& w) {
    OwnHuffWriteSink<std::remove_reference_t<decltype(w)>> sink{w, nullptr, pAcTable->entry,
                                                                pEncHuffState->correctionBits};
    // Only the refinement scan uses be; after a first scan the count goes back unchanged.
    if constexpr (kRefine) return ownrj_AcRefineSymbols(pSrc, Ss, Se, Al, eob, be, sink);
    // The first scan writes categories up to 11 (its statistics count up to 10).
    return ownrj_AcFirstSymbols(pSrc, Ss, Se, Al, 11, eob, sink);
  });
  // Stored whatever the status, just as ownrj_EncodeWith stores the position and pending bits
  // after a failure.
  pEncHuffState->eobRun = eob;
  pEncHuffState->correctionCount = be;
  return st;
}

}  // namespace

// Blocks that end in zeros may leave only a pending run in the state, so a scan or restart
// interval is complete only after a call with bFlushState set.
RVXJ_EXPORT RvxStatus rvxiEncodeHuffman8x8_ACFirst_JPEG_16s1u_C1(const int16_t* pSrc, uint8_t* pDst,
                                                                 int dstLenBytes, int* pDstCurrPos, int Ss,
                                                                 int Se, int Al,
                                                                 const RvxiEncodeHuffmanSpec* pAcTable,
                                                                 RvxiEncodeHuffmanState* pEncHuffState,
                                                                 int bFlushState) {
  return encodeAc<false>(pSrc, pDst, dstLenBytes, pDstCurrPos, Ss, Se, Al, pAcTable, pEncHuffState, bFlushState);
}

// The state can hold correction bits as well as a run between calls, so the same state must be
// passed for successive blocks and flushed with the same table before it serves another scan.
RVXJ_EXPORT RvxStatus rvxiEncodeHuffman8x8_ACRefine_JPEG_16s1u_C1(const int16_t* pSrc, uint8_t* pDst,
                                                                  int dstLenBytes, int* pDstCurrPos, int Ss,
                                                                  int Se, int Al,
                                                                  const RvxiEncodeHuffmanSpec* pAcTable,
                                                                  RvxiEncodeHuffmanState* pEncHuffState,
                                                                  int bFlushState) {
  return encodeAc<true>(pSrc, pDst, dstLenBytes, pDstCurrPos, Ss, Se, Al, pAcTable, pEncHuffState, bFlushState);
}
