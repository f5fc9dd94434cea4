// Symbol statistics: the symbols that the baseline, progressive and lossless
// encoders would write, counted instead of written (for ISO/IEC 10918-1 K.2).
#include "huffman/huffman.h"

namespace {

inline bool badApprox(int Al) { return Al < 0 || Al > 13; }
inline bool badBand(int Ss, int Se, int Al) { return Ss < 1 || Ss > 63 || Se < Ss || Se > 63 || badApprox(Al); }

// Counts the pending EOB run as its EOBr symbol and clears it.
inline void countEobRun(uint32_t* ac, int32_t& eob) {
  if (eob == 0) return;
  ac[(ownrj_HuffBits(static_cast<uint32_t>(eob)) - 1) * 16] += 1;
  eob = 0;
}

// A state with an EOB run that no successful call leaves (a state that an
// encoder left after a failure): the run has no EOBr symbol.
inline bool stateOverrun(const RvxiEncodeHuffmanState* s) { return s->eobRun < 0 || s->eobRun > kMaxEobRun; }

// Zeros before a value: whole runs of 16 as ZRL, the rest stays in r.
inline void countZrl(uint32_t* ac, int& r) {
  if (r > 15) {
    ac[0xF0] += static_cast<uint32_t>(r >> 4);
    r &= 15;
  }
}

}  // namespace

RVXJ_EXPORT RvxStatus rvxiGetHuffmanStatistics8x8_JPEG_16s_C1(const int16_t* pSrc, uint32_t* pDcStatistics,
                                                              uint32_t* pAcStatistics, int16_t* pLastDC) {
  if (!pSrc || !pDcStatistics || !pAcStatistics || !pLastDC) return rvxStatusNullPointer;
  const int32_t diff = static_cast<int32_t>(pSrc[0]) - *pLastDC;
  *pLastDC = pSrc[0];
  const int sdc = ownrj_HuffBits(ownrj_HuffMagnitude(diff));
  if (sdc > 15) return rvxStatusHuffmanCodeError;
  pDcStatistics[sdc] += 1;
  int r = 0;
  for (int k = 1; k < 64; ++k) {
    const int32_t v = pSrc[rvxNaturalOrder[k]];
    if (v == 0) {
      ++r;
      continue;
    }
    countZrl(pAcStatistics, r);
    const int s = ownrj_HuffBits(ownrj_HuffMagnitude(v));
    if (s > 14) return rvxStatusHuffmanCodeError;
    pAcStatistics[r * 16 + s] += 1;
    r = 0;
  }
  if (r > 0) pAcStatistics[0x00] += 1;
  return rvxStatusOk;
}

RVXJ_EXPORT RvxStatus rvxiGetHuffmanStatistics8x8_DCFirst_JPEG_16s_C1(const int16_t* pSrc,
                                                                      uint32_t* pDcStatistics,
                                                                      int16_t* pLastDC, int Al) {
  if (!pSrc || !pDcStatistics || !pLastDC) return rvxStatusNullPointer;
  if (badApprox(Al)) return rvxStatusBadArgument;
  const int32_t v = pSrc[0] >> Al;
  const int32_t diff = v - *pLastDC;
  *pLastDC = static_cast<int16_t>(v);
  const int s = ownrj_HuffBits(ownrj_HuffMagnitude(diff));
  if (s > 11) return rvxStatusHuffmanCodeError;
  pDcStatistics[s] += 1;
  return rvxStatusOk;
}

RVXJ_EXPORT RvxStatus rvxiGetHuffmanStatistics8x8_ACFirst_JPEG_16s_C1(const int16_t* pSrc,
                                                                      uint32_t* pAcStatistics, int Ss,
                                                                      int Se, int Al,
                                                                      RvxiEncodeHuffmanState* pEncHuffState,
                                                                      int bFlushState) {
  if (!pAcStatistics || !pEncHuffState) return rvxStatusNullPointer;
  if (stateOverrun(pEncHuffState)) {
    if (bFlushState) ownrj_ResetEncodeHuffmanState_JPEG(pEncHuffState);
    return rvxStatusHuffmanBufferEnd;
  }
  int32_t eob = pEncHuffState->eobRun;
  if (bFlushState) {
    countEobRun(pAcStatistics, eob);
    ownrj_ResetEncodeHuffmanState_JPEG(pEncHuffState);
    return rvxStatusOk;
  }
  if (!pSrc) return rvxStatusNullPointer;
  if (badBand(Ss, Se, Al)) return rvxStatusBadArgument;

  RvxStatus st = rvxStatusOk;
  int r = 0;
  for (int k = Ss; k <= Se; ++k) {
    const uint32_t t = ownrj_HuffMagnitude(pSrc[rvxNaturalOrder[k]]) >> Al;
    if (t == 0) {
      ++r;
      continue;
    }
    countEobRun(pAcStatistics, eob);
    countZrl(pAcStatistics, r);
    const int s = ownrj_HuffBits(t);
    if (s > 10) {
      st = rvxStatusHuffmanCodeError;
      break;
    }
    pAcStatistics[r * 16 + s] += 1;
    r = 0;
  }
  if (st == rvxStatusOk && r > 0 && ++eob == kMaxEobRun + 1) countEobRun(pAcStatistics, eob);
  pEncHuffState->eobRun = eob;
  return st;
}

RVXJ_EXPORT RvxStatus rvxiGetHuffmanStatistics8x8_ACRefine_JPEG_16s_C1(const int16_t* pSrc,
                                                                       uint32_t* pAcStatistics, int Ss,
                                                                       int Se, int Al,
                                                                       RvxiEncodeHuffmanState* pEncHuffState,
                                                                       int bFlushState) {
  if (!pAcStatistics || !pEncHuffState) return rvxStatusNullPointer;
  if (stateOverrun(pEncHuffState)) {
    if (bFlushState) ownrj_ResetEncodeHuffmanState_JPEG(pEncHuffState);
    return rvxStatusHuffmanBufferEnd;
  }
  int32_t eob = pEncHuffState->eobRun;
  if (bFlushState) {
    countEobRun(pAcStatistics, eob);
    ownrj_ResetEncodeHuffmanState_JPEG(pEncHuffState);
    return rvxStatusOk;
  }
  if (!pSrc) return rvxStatusNullPointer;
  if (badBand(Ss, Se, Al)) return rvxStatusBadArgument;

  int a[64];
  int eobPos = 0;
  for (int k = Ss; k <= Se; ++k) {
    a[k] = static_cast<int>(ownrj_HuffMagnitude(pSrc[rvxNaturalOrder[k]]) >> Al);
    if (a[k] == 1) eobPos = k;
  }
  int be = pEncHuffState->correctionCount, br = 0, r = 0;
  for (int k = Ss; k <= Se; ++k) {
    if (a[k] == 0) {
      ++r;
      continue;
    }
    if (r > 15 && k <= eobPos) {
      countEobRun(pAcStatistics, eob);
      countZrl(pAcStatistics, r);
      be = 0;
      br = 0;
    }
    if (a[k] > 1) {
      ++br;
      continue;
    }
    countEobRun(pAcStatistics, eob);
    pAcStatistics[r * 16 + 1] += 1;
    be = 0;
    br = 0;
    r = 0;
  }
  if (r > 0 || br > 0) {
    ++eob;
    be += br;
    if (eob == kMaxEobRun + 1 || be > kMaxPendingCorrections) {
      countEobRun(pAcStatistics, eob);
      be = 0;
    }
  }
  pEncHuffState->eobRun = eob;
  pEncHuffState->correctionCount = be;
  return rvxStatusOk;
}

RVXJ_EXPORT RvxStatus rvxiGetHuffmanStatisticsOne_JPEG_16s_C1(const int16_t* pSrc, uint32_t* pStatistics) {
  if (!pSrc || !pStatistics) return rvxStatusNullPointer;
  // Categories 0..16; 16 stands for the lossless difference 32768 (H.1.2.2).
  pStatistics[ownrj_HuffBits(ownrj_HuffMagnitude(*pSrc))] += 1;
  return rvxStatusOk;
}
