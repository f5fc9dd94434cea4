// Run/level encoding of JPEG XR coefficient lists (ITU-T T.832 adaptive
// VLC coding) and its 4x4 block forms, with and without FlexBits.
#include "vlc_own.h"

namespace {

inline void addDisc(int32_t& d, int32_t delta) {
  d = int32_t(uint32_t(d) + uint32_t(delta));
}

inline void putSymbol(OwnBitWriter& w, const OwnVLCCode& c, uint32_t sym) {
  ownrj_PutBits_JPEGXR(w, c.enc[1 + 2 * sym], c.enc[2 + 2 * sym]);
}

// A first-index or index symbol of table k with both discriminant updates.
inline void putIndex(OwnBitWriter& w, RvxiVLCState_JPEGXR* s, int k, const OwnVLCCode& c,
                     uint32_t sym) {
  putSymbol(w, c, sym);
  addDisc(s->disc1[k], c.d1[sym]);
  addDisc(s->disc2[k], c.d2[sym]);
}

// Run r >= 1 with maximum maxRun >= 2.
inline void putRun(OwnBitWriter& w, const OwnVLCCode& runCode, int32_t r, int32_t maxRun) {
  if (maxRun <= 4) {
    if (r < maxRun)
      ownrj_PutBits_JPEGXR(w, 1, uint32_t(r));  // r - 1 zeros and a one
    else
      ownrj_PutBits_JPEGXR(w, 0, uint32_t(maxRun - 1));
    return;
  }
  const int bin = ownrj_RunBin(maxRun);
  uint32_t t;
  if (bin == 2)
    t = r <= 1 ? 0 : r == 2 ? 1 : r == 3 ? 2 : r == 4 ? 3 : 4;
  else
    t = r <= 1 ? 0 : r == 2 ? 1 : r <= 4 ? 2 : r <= 6 ? 3 : 4;
  putSymbol(w, runCode, t);
  ownrj_PutBits_JPEGXR(w, uint32_t(r) - rvxRunBase_JPEGXR[bin][t], rvxRunBits_JPEGXR[bin][t]);
}

// Level symbol of n = magnitude - 2 below 16.
constexpr uint8_t kLevelSymbol[16] = {0, 1, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5};

}  // namespace

// Length field of an escaped level: u = the number of significant bits of
// n >> 5 (n >= 16), so that n has L = u + 4 bits below its leading one; u in
// 4 bits up to 14, else 15 and u - 15 in 2 bits up to 17, else 15, 3 and
// u - 18 in 3 bits.
uint32_t ownrj_VLCPutEscapeLevel_JPEGXR(OwnBitWriter& w, uint32_t high) {
  uint32_t u = 0;
  while (high >> u) ++u;
  if (u <= 14) {
    ownrj_PutBits_JPEGXR(w, u, 4);
  } else if (u <= 17) {
    ownrj_PutBits_JPEGXR(w, 15, 4);
    ownrj_PutBits_JPEGXR(w, u - 15, 2);
  } else {
    ownrj_PutBits_JPEGXR(w, 15, 4);
    ownrj_PutBits_JPEGXR(w, 3, 2);
    ownrj_PutBits_JPEGXR(w, u - 18, 3);
  }
  return u;
}

namespace {

// Magnitude a >= 2, at most 2^30 + 1 (the exported encoders refuse larger
// levels), with level table k.
inline void putLevel(OwnBitWriter& w, RvxiVLCState_JPEGXR* s, int k, const OwnVLCCode& c,
                     uint32_t a) {
  const uint32_t n = a - 2;
  if (n < 16) {
    const uint32_t m = kLevelSymbol[n];
    putSymbol(w, c, m);
    addDisc(s->disc1[k], c.d1[m]);
    if (m >= 2) ownrj_PutBits_JPEGXR(w, a - rvxAbsLevelBase_JPEGXR[m], rvxAbsLevelBits_JPEGXR[m]);
    return;
  }
  putSymbol(w, c, 6);
  addDisc(s->disc1[k], c.d1[6]);
  const uint32_t u = ownrj_VLCPutEscapeLevel_JPEGXR(w, n >> 5);
  ownrj_PutLongBits_JPEGXR(w, n, u + 4);  // the bits below the leading one
}

}  // namespace

void ownrj_VLCEncodeRunLevel_JPEGXR(OwnBitWriter& wOut, RvxiVLCState_JPEGXR* s,
                                    const RvxiRunLevelPair_JPEGXR* pairs, int n, uint32_t firstLoc,
                                    OwnListTables t) {
  // A local copy of the position stays in registers across the stores to
  // the statistics.
  OwnBitWriter w = wOut;
  const OwnListCodes codes(s, t);
  const int32_t positions = 16 - int32_t(firstLoc);
  const int32_t r0 = pairs[0].run;
  const uint32_t a0 = ownrj_Magnitude(pairs[0].level);
  const bool nextDirect = n > 1 && pairs[1].run == 0;
  const uint32_t sym = (r0 == 0 ? 1u : 0u) + (a0 > 1 ? 2u : 0u) + (n == 1 ? 0u : nextDirect ? 4u : 8u);
  int ctx = (r0 == 0 && nextDirect) ? 1 : 0;
  putIndex(w, s, t.first, *codes.first, sym);
  ownrj_PutBits_JPEGXR(w, pairs[0].level < 0 ? 1 : 0, 1);
  if (a0 > 1) putLevel(w, s, t.level + ctx, *codes.level[ctx], a0);
  if (r0 > 0) putRun(w, *codes.run, r0, positions - 1);
  // The largest run before the next coefficient; 64-bit, so that runs of a
  // list outside the contract cannot overflow it.
  int64_t maxRun = int64_t(positions) - 2 - r0;
  for (int j = 1; j < n; ++j) {
    const int32_t rj = pairs[j].run;
    const uint32_t aj = ownrj_Magnitude(pairs[j].level);
    // At maximum 1 the run 1 is implied.
    if (rj >= 1 && maxRun >= 2) putRun(w, *codes.run, rj, int32_t(maxRun < 14 ? maxRun : 14));
    const int64_t after = maxRun - rj - 1;
    const bool last = j == n - 1;
    const bool direct = !last && pairs[j + 1].run == 0;
    const uint32_t big = aj > 1 ? 1 : 0;
    const uint32_t idx = big + (last ? 0u : direct ? 2u : 4u);
    if (after > 0) {
      putIndex(w, s, t.index + ctx, *codes.index[ctx], idx);
    } else if (after == 0) {  // location 14
      const uint8_t* e = rvxIndexLast2Code_JPEGXR[idx & 3];
      ownrj_PutBits_JPEGXR(w, e[0], e[1]);
    } else {  // location 15
      ownrj_PutBits_JPEGXR(w, idx, 1);
    }
    if (!direct) ctx = 0;
    ownrj_PutBits_JPEGXR(w, pairs[j].level < 0 ? 1 : 0, 1);
    if (big) putLevel(w, s, t.level + ctx, *codes.level[ctx], aj);
    maxRun = after;
  }
  wOut = w;
}

namespace {

template <class T, bool kFlex>
RvxStatus encode4x4(const T* pSrc, uint32_t srcStep, uint32_t chroma, uint32_t modelBits,
                    uint32_t trimBits, uint32_t* pFlexBits, uint8_t** ppStream, uint32_t* pAcc,
                    uint32_t* pCount, int32_t* pNum, RvxiVLCState_JPEGXR* pState) {
  if (!pState || !pSrc || !pNum) return rvxStatusNullPointer;
  if (kFlex && !pFlexBits) return rvxStatusNullPointer;
  const RvxStatus st = ownrj_CheckPosition(ppStream, ppStream ? *ppStream : nullptr, pAcc, pCount);
  if (st != rvxStatusOk) return st;
  if (kFlex && trimBits > 15) return rvxStatusOutOfRange;
  if (modelBits > 15) return rvxStatusOutOfRange;
  RvxiScanEntry_JPEGXR* scan = ownrj_VLCCurrentScan(pState);
  if (!scan) return rvxStatusBadState;

  const T* rows[4];
  for (uint32_t y = 0; y < 4; ++y) rows[y] = ownrj_BlockRow(pSrc, srcStep, y);
  const OwnScanSplit g = ownrj_VLCScanGather_JPEGXR(
      [&rows](const RvxiScanEntry_JPEGXR& e) {
        return int32_t(rows[ownrj_ScanY(e)][ownrj_ScanX(e)]);
      },
      scan, modelBits);
  // A 16-bit coefficient always has a level that the escape carries.
  if (sizeof(T) == 4 && !ownrj_VLCScanLevelsFit(g, modelBits)) return rvxStatusOutOfRange;
  OwnBitWriter w = ownrj_WriterOpen(ppStream, pAcc, pCount);
  RvxiRunLevelPair_JPEGXR pairs[15];
  const int n = ownrj_VLCScanSplit_JPEGXR(g, scan, modelBits, trimBits, kFlex ? pFlexBits : nullptr, pairs);
  if (n > 0) ownrj_VLCEncodeRunLevel_JPEGXR(w, pState, pairs, n, 1, ownrj_ListTables(kBlockBase, chroma != 0));
  *pNum = n;
  ownrj_WriterClose(w, ppStream, pAcc, pCount);
  return rvxStatusOk;
}

}  // namespace

RVXJ_EXPORT RvxStatus rvxiVLCEncode4x4Flex_JPEGXR_16s1u_C1R(
    const int16_t* pSrc, uint32_t srcStep, uint32_t chroma, uint32_t modelBits, uint32_t trimBits,
    uint32_t* pFlexBits, uint8_t** ppStream, uint32_t* pAcc, uint32_t* pCount, int32_t* pNum,
    RvxiVLCState_JPEGXR* pState) {
  return encode4x4<int16_t, true>(pSrc, srcStep, chroma, modelBits, trimBits, pFlexBits, ppStream,
                                  pAcc, pCount, pNum, pState);
}

RVXJ_EXPORT RvxStatus rvxiVLCEncode4x4Flex_JPEGXR_32s1u_C1R(
    const int32_t* pSrc, uint32_t srcStep, uint32_t chroma, uint32_t modelBits, uint32_t trimBits,
    uint32_t* pFlexBits, uint8_t** ppStream, uint32_t* pAcc, uint32_t* pCount, int32_t* pNum,
    RvxiVLCState_JPEGXR* pState) {
  return encode4x4<int32_t, true>(pSrc, srcStep, chroma, modelBits, trimBits, pFlexBits, ppStream,
                                  pAcc, pCount, pNum, pState);
}

RVXJ_EXPORT RvxStatus rvxiVLCEncode4x4_JPEGXR_16s1u_C1R(const int16_t* pSrc, uint32_t srcStep,
                                                        uint32_t chroma, uint32_t modelBits,
                                                        uint8_t** ppStream, uint32_t* pAcc,
                                                        uint32_t* pCount, int32_t* pNum,
                                                        RvxiVLCState_JPEGXR* pState) {
  return encode4x4<int16_t, false>(pSrc, srcStep, chroma, modelBits, 0, nullptr, ppStream, pAcc,
                                   pCount, pNum, pState);
}

RVXJ_EXPORT RvxStatus rvxiVLCEncode4x4_JPEGXR_32s1u_C1R(const int32_t* pSrc, uint32_t srcStep,
                                                        uint32_t chroma, uint32_t modelBits,
                                                        uint8_t** ppStream, uint32_t* pAcc,
                                                        uint32_t* pCount, int32_t* pNum,
                                                        RvxiVLCState_JPEGXR* pState) {
  return encode4x4<int32_t, false>(pSrc, srcStep, chroma, modelBits, 0, nullptr, ppStream, pAcc,
                                   pCount, pNum, pState);
}
