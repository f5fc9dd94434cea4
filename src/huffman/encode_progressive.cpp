// Progressive Huffman block encoders, ISO/IEC 10918-1 G.1.2: first and
// refinement scans of the DC coefficient and of an AC band, with EOB runs
// and buffered correction bits.
#include "huffman/huffman.h"

namespace {

inline bool badApprox(int Al) { return Al < 0 || Al > 13; }
inline bool badBand(int Ss, int Se, int Al) { return Ss < 1 || Ss > 63 || Se < Ss || Se > 63 || badApprox(Al); }

// The checks every encoder makes before the flush.
inline RvxStatus checkDestination(const uint8_t* pDst, int dstLenBytes, const int* pDstCurrPos) {
  if (!pDst) return rvxStatusNullPointer;
  if (dstLenBytes < 1) return rvxStatusBadSize;
  if (!pDstCurrPos) return rvxStatusNullPointer;
  if (*pDstCurrPos < 0) return rvxStatusBadArgument;
  return rvxStatusOk;
}

// A state whose EOB run or pending correction bits a successful call can
// never leave (only a call that failed while writing them): the run would
// need more than the 14 bits of EOB14, the bits might not fit the state.
inline bool stateOverrun(const RvxiEncodeHuffmanState* s) {
  return s->eobRun < 0 || s->eobRun > kMaxEobRun || s->correctionCount < 0 ||
         s->correctionCount > kMaxPendingCorrections;
}

// The pending EOB run E as EOBr, r = floor(log2 E), and the low r bits of E
// (G.1.2.2); E becomes 0 once both are written.
template <class W>
inline RvxStatus writeEobRun(W& w, const uint32_t* ac, int32_t& eob) {
  if (eob == 0) return rvxStatusOk;
  const int r = ownrj_HuffBits(static_cast<uint32_t>(eob)) - 1;
  const RvxStatus st = w.putSym(ac[r * 16], static_cast<uint32_t>(eob), r);
  if (st == rvxStatusOk) eob = 0;
  return st;
}

template <class W>
inline RvxStatus writeCorrections(W& w, const uint8_t* bits, int n) {
  for (int i = 0; i < n; ++i) {
    const RvxStatus st = w.put(bits[i], 1);
    if (st != rvxStatusOk) return st;
  }
  return rvxStatusOk;
}

template <class W>
RvxStatus acFirst(const int16_t* src, int Ss, int Se, int Al, const uint32_t* ac, int32_t& eob, W& w) {
  RvxStatus st;
  int r = 0;
  for (int k = Ss; k <= Se; ++k) {
    const int32_t v = src[rvxNaturalOrder[k]];
    const uint32_t t = ownrj_HuffMagnitude(v) >> Al;
    if (t == 0) {
      ++r;
      continue;
    }
    if ((st = writeEobRun(w, ac, eob)) != rvxStatusOk) return st;
    for (; r > 15; r -= 16)
      if ((st = w.putSym(ac[0xF0], 0, 0)) != rvxStatusOk) return st;
    const int s = ownrj_HuffBits(t);
    if (s > 11) return rvxStatusHuffmanCodeError;
    // Extra bits of -t are the ones' complement of t.
    if ((st = w.putSym(ac[r * 16 + s], v < 0 ? ~t : t, s)) != rvxStatusOk) return st;
    r = 0;
  }
  if (r > 0 && ++eob == kMaxEobRun + 1) return writeEobRun(w, ac, eob);
  return rvxStatusOk;
}

template <class W>
RvxStatus acRefine(const int16_t* src, int Ss, int Se, int Al, const uint32_t* ac,
                   RvxiEncodeHuffmanState* state, int32_t& eob, int& be, W& w) {
  int a[64];
  int eobPos = 0;
  for (int k = Ss; k <= Se; ++k) {
    a[k] = static_cast<int>(ownrj_HuffMagnitude(src[rvxNaturalOrder[k]]) >> Al);
    if (a[k] == 1) eobPos = k;
  }
  uint8_t* corr = state->correctionBits;
  RvxStatus st;
  int br = 0, r = 0;
  for (int k = Ss; k <= Se; ++k) {
    if (a[k] == 0) {
      ++r;
      continue;
    }
    while (r > 15 && k <= eobPos) {
      if ((st = writeEobRun(w, ac, eob)) != rvxStatusOk) return st;
      if ((st = writeCorrections(w, corr, be)) != rvxStatusOk) return st;
      if ((st = w.putSym(ac[0xF0], 0, 0)) != rvxStatusOk) return st;
      r -= 16;
      if ((st = writeCorrections(w, corr + be, br)) != rvxStatusOk) return st;
      // Later bits of this block start again at the first correction byte.
      be = 0;
      br = 0;
    }
    if (a[k] > 1) {
      corr[be + br++] = static_cast<uint8_t>(a[k] & 1);
      continue;
    }
    if ((st = writeEobRun(w, ac, eob)) != rvxStatusOk) return st;
    if ((st = writeCorrections(w, corr, be)) != rvxStatusOk) return st;
    if ((st = w.putSym(ac[r * 16 + 1], src[rvxNaturalOrder[k]] > 0 ? 1u : 0u, 1)) != rvxStatusOk) return st;
    if ((st = writeCorrections(w, corr + be, br)) != rvxStatusOk) return st;
    be = 0;
    br = 0;
    r = 0;
  }
  if (r > 0 || br > 0) {
    ++eob;
    be += br;
    if (eob == kMaxEobRun + 1 || be > kMaxPendingCorrections) {
      if ((st = writeEobRun(w, ac, eob)) != rvxStatusOk) return st;
      if ((st = writeCorrections(w, corr, be)) != rvxStatusOk) return st;
      be = 0;
    }
  }
  return rvxStatusOk;
}

// Ends an AC scan or restart interval: the pending EOB run and correction
// bits, then the padding and the reset; the padding's status if it failed,
// else the first failure before it.
RvxStatus acFlush(const RvxiEncodeHuffmanSpec* pAcTable, uint8_t* pDst, int dstLenBytes, int* pDstCurrPos,
                  RvxiEncodeHuffmanState* pState) {
  if (stateOverrun(pState)) {
    ownrj_ResetEncodeHuffmanState_JPEG(pState);
    return rvxStatusHuffmanBufferEnd;
  }
  int32_t eob = pState->eobRun;
  const RvxStatus first = ownrj_EncodeWith(pDst, dstLenBytes, pDstCurrPos, pState, [&](auto& w) {
    RvxStatus st = writeEobRun(w, pAcTable->entry, eob);
    if (st == rvxStatusOk) st = writeCorrections(w, pState->correctionBits, pState->correctionCount);
    return st;
  });
  const RvxStatus pad = ownrj_FlushEncodeHuffmanState_JPEG(pDst, dstLenBytes, pDstCurrPos, pState);
  return pad != rvxStatusOk ? pad : first;
}

}  // namespace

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
  if (badApprox(Al)) return rvxStatusBadArgument;
  if (!pDcTable) return rvxStatusNullPointer;

  // The point transform is an arithmetic shift (G.1.2.1).
  const int32_t v = pSrc[0] >> Al;
  const int32_t diff = v - *pLastDC;
  *pLastDC = static_cast<int16_t>(v);
  const int s = ownrj_HuffBits(ownrj_HuffMagnitude(diff));
  if (s > 11) return rvxStatusHuffmanCodeError;
  return ownrj_EncodeWith(pDst, dstLenBytes, pDstCurrPos, pEncHuffState, [&](auto& w) {
    return w.putSym(pDcTable->entry[s], ownrj_HuffExtraBits(diff), s);
  });
}

RVXJ_EXPORT RvxStatus rvxiEncodeHuffman8x8_DCRefine_JPEG_16s1u_C1(const int16_t* pSrc, uint8_t* pDst,
                                                                  int dstLenBytes, int* pDstCurrPos, int Al,
                                                                  RvxiEncodeHuffmanState* pEncHuffState,
                                                                  int bFlushState) {
  const RvxStatus chk = checkDestination(pDst, dstLenBytes, pDstCurrPos);
  if (chk != rvxStatusOk) return chk;
  if (!pEncHuffState) return rvxStatusNullPointer;
  if (bFlushState) return ownrj_FlushEncodeHuffmanState_JPEG(pDst, dstLenBytes, pDstCurrPos, pEncHuffState);
  if (!pSrc) return rvxStatusNullPointer;
  if (badApprox(Al)) return rvxStatusBadArgument;
  return ownrj_PutBits_JPEG(static_cast<uint32_t>(pSrc[0] >> Al) & 1, 1, pDst, dstLenBytes, pDstCurrPos,
                            pEncHuffState);
}

RVXJ_EXPORT RvxStatus rvxiEncodeHuffman8x8_ACFirst_JPEG_16s1u_C1(const int16_t* pSrc, uint8_t* pDst,
                                                                 int dstLenBytes, int* pDstCurrPos, int Ss,
                                                                 int Se, int Al,
                                                                 const RvxiEncodeHuffmanSpec* pAcTable,
                                                                 RvxiEncodeHuffmanState* pEncHuffState,
                                                                 int bFlushState) {
  const RvxStatus chk = checkDestination(pDst, dstLenBytes, pDstCurrPos);
  if (chk != rvxStatusOk) return chk;
  if (!pAcTable || !pEncHuffState) return rvxStatusNullPointer;
  if (bFlushState) return acFlush(pAcTable, pDst, dstLenBytes, pDstCurrPos, pEncHuffState);
  if (!pSrc) return rvxStatusNullPointer;
  if (badBand(Ss, Se, Al)) return rvxStatusBadArgument;
  if (stateOverrun(pEncHuffState)) return rvxStatusHuffmanBufferEnd;

  int32_t eob = pEncHuffState->eobRun;
  const RvxStatus st = ownrj_EncodeWith(pDst, dstLenBytes, pDstCurrPos, pEncHuffState, [&](auto& w) {
    return acFirst(pSrc, Ss, Se, Al, pAcTable->entry, eob, w);
  });
  pEncHuffState->eobRun = eob;
  return st;
}

RVXJ_EXPORT RvxStatus rvxiEncodeHuffman8x8_ACRefine_JPEG_16s1u_C1(const int16_t* pSrc, uint8_t* pDst,
                                                                  int dstLenBytes, int* pDstCurrPos, int Ss,
                                                                  int Se, int Al,
                                                                  const RvxiEncodeHuffmanSpec* pAcTable,
                                                                  RvxiEncodeHuffmanState* pEncHuffState,
                                                                  int bFlushState) {
  const RvxStatus chk = checkDestination(pDst, dstLenBytes, pDstCurrPos);
  if (chk != rvxStatusOk) return chk;
  if (!pAcTable || !pEncHuffState) return rvxStatusNullPointer;
  if (bFlushState) return acFlush(pAcTable, pDst, dstLenBytes, pDstCurrPos, pEncHuffState);
  if (!pSrc) return rvxStatusNullPointer;
  if (badBand(Ss, Se, Al)) return rvxStatusBadArgument;
  if (stateOverrun(pEncHuffState)) return rvxStatusHuffmanBufferEnd;

  int32_t eob = pEncHuffState->eobRun;
  int be = pEncHuffState->correctionCount;
  const RvxStatus st = ownrj_EncodeWith(pDst, dstLenBytes, pDstCurrPos, pEncHuffState, [&](auto& w) {
    return acRefine(pSrc, Ss, Se, Al, pAcTable->entry, pEncHuffState, eob, be, w);
  });
  pEncHuffState->eobRun = eob;
  pEncHuffState->correctionCount = be;
  return st;
}
