// Run/level decoding of JPEG XR coefficient lists (ITU-T T.832 adaptive
// VLC coding) and its 4x4 block form.
#include "vlc_own.h"

namespace {

// Discriminants accumulate in wrapping arithmetic: a stream may code any
// number of symbols between two adaptations.
inline void addDisc(int32_t& d, int32_t delta) {
  d = int32_t(uint32_t(d) + uint32_t(delta));
}

// A 6- or 12-symbol index code of table k with both discriminant updates.
inline uint32_t decodeIndex(OwnBitReader& r, RvxiVLCState_JPEGXR* s, int k, const OwnVLCCode& c) {
  const int sym = ownrj_VLCDecodeSymbol(r, c.dec);
  addDisc(s->disc1[k], c.d1[sym]);
  addDisc(s->disc2[k], c.d2[sym]);
  return uint32_t(sym);
}

// Leading zeros of a 3-bit field (3 for 000).
constexpr uint8_t kLeadingZeros3[8] = {3, 2, 1, 1, 0, 0, 0, 0};

// Run of zero positions from location start (1..14); the largest run that
// fits is M = 15 - start, but the binned codes of M >= 5 can exceed it.
inline uint32_t decodeRun(OwnBitReader& r, const OwnVLCCode& runCode, uint32_t start) {
  const uint32_t maxRun = 15 - start;
  if (maxRun == 1) return 1;
  if (maxRun <= 4) {
    // r - 1 zeros and a one, or M - 1 zeros for the run M.
    const uint32_t z = kLeadingZeros3[ownrj_BitPeek(r, 3)];
    if (z < maxRun - 1) {
      ownrj_BitSkip(r, z + 1);
      return z + 1;
    }
    ownrj_BitSkip(r, maxRun - 1);
    return maxRun;
  }
  const int bin = ownrj_RunBin(int(maxRun));
  const int t = ownrj_VLCDecodeSymbol(r, runCode.dec);
  return rvxRunBase_JPEGXR[bin][t] + ownrj_BitGet(r, rvxRunBits_JPEGXR[bin][t]);
}

// Index at location 14: 0 -> 0, 10 -> 2, 110 -> 1, 111 -> 3; {symbol, length}
// by the next 3 bits.
constexpr uint8_t kIndexLast2[8][2] = {{0, 1}, {0, 1}, {0, 1}, {0, 1},
                                       {2, 2}, {2, 2}, {1, 3}, {3, 3}};

// Magnitude of a level coded with table k (always above 1).
inline uint32_t decodeLevel(OwnBitReader& r, RvxiVLCState_JPEGXR* s, int k, const OwnVLCCode& c) {
  const int m = ownrj_VLCDecodeSymbol(r, c.dec);
  addDisc(s->disc1[k], c.d1[m]);
  if (m < 6) return rvxAbsLevelBase_JPEGXR[m] + ownrj_BitGet(r, rvxAbsLevelBits_JPEGXR[m]);
  // Escape: the length L (4 to 29) in 4, 4+2 or 4+2+3 bits, then the L bits
  // below the leading one of n = magnitude - 2.
  uint32_t len = ownrj_BitGet(r, 4);
  if (len < 15) {
    len += 4;
  } else {
    const uint32_t w = ownrj_BitGet(r, 2);
    len = w < 3 ? 19 + w : 22 + ownrj_BitGet(r, 3);
  }
  uint32_t v;
  if (len > 16) {
    v = ownrj_BitGet(r, 16) << (len - 16);
    v |= ownrj_BitGet(r, len - 16);
  } else {
    v = ownrj_BitGet(r, len);
  }
  return (1u << len) + 2 + v;
}

}  // namespace

namespace {

// The list decoder on a local copy of the position, so that the position
// stays in registers across the stores to the statistics and the output.
int decodeList(OwnBitReader& r, RvxiVLCState_JPEGXR* s, uint32_t firstLoc, OwnListTables t,
               OwnDecodedCoef* coef, bool* pOverrun) {
  *pOverrun = false;
  const OwnListCodes codes(s, t);
  // First index: bit 0 = no run before, bit 1 = magnitude above 1, s >> 2 =
  // what follows (0 nothing, 1 the next location, 2 a run).
  const uint32_t sym = decodeIndex(r, s, t.first, *codes.first);
  uint32_t ctx = (sym & 1) & uint32_t((sym >> 2) == 1);
  uint32_t neg = ownrj_BitGet1(r);
  uint32_t mag = (sym & 2) ? decodeLevel(r, s, t.level + int(ctx), *codes.level[ctx]) : 1;
  uint32_t loc = firstLoc;
  if (!(sym & 1)) {
    loc += decodeRun(r, *codes.run, loc);
    if (loc > 15) {
      *pOverrun = true;
      return 0;
    }
  }
  int n = 0;
  coef[n++] = {loc, neg, mag};
  uint32_t field = sym >> 2;
  while (field != 0) {
    // A further coefficient needs loc + 1 (field 1) or a run of at least 1
    // after it (field 2) within location 15.
    if (loc + field > 15) {
      *pOverrun = true;
      return n;
    }
    loc += 1;
    if (field == 2) {
      loc += decodeRun(r, *codes.run, loc);
      if (loc > 15) {
        *pOverrun = true;
        return n;
      }
    }
    uint32_t idx;
    if (loc < 14) {
      idx = decodeIndex(r, s, t.index + int(ctx), *codes.index[ctx]);
    } else if (loc == 14) {
      const uint8_t* e = kIndexLast2[ownrj_BitPeek(r, 3)];
      ownrj_BitSkip(r, e[1]);
      idx = e[0];
    } else {
      idx = ownrj_BitGet1(r);
    }
    neg = ownrj_BitGet1(r);
    ctx &= idx >> 1;
    mag = (idx & 1) ? decodeLevel(r, s, t.level + int(ctx), *codes.level[ctx]) : 1;
    coef[n++] = {loc, neg, mag};
    field = idx >> 1;
  }
  return n;
}

}  // namespace

int ownrj_VLCDecodeRunLevel_JPEGXR(OwnBitReader& rIn, RvxiVLCState_JPEGXR* s, uint32_t firstLoc,
                                   OwnListTables t, OwnDecodedCoef* coef, bool* pOverrun) {
  OwnBitReader r = rIn;
  const int n = decodeList(r, s, firstLoc, t, coef, pOverrun);
  rIn = r;
  return n;
}

namespace {

template <class T>
RvxStatus decode4x4(const uint16_t** ppStream, uint32_t* pAcc, uint32_t* pCount, uint32_t scale,
                    T* pDst, uint32_t dstStep, int32_t chroma, uint32_t* pNum,
                    RvxiVLCState_JPEGXR* pState) {
  if (!pState || !pDst || !pNum) return rvxStatusNullPointer;
  const RvxStatus st = ownrj_CheckPosition(ppStream, ppStream ? *ppStream : nullptr, pAcc, pCount);
  if (st != rvxStatusOk) return st;
  RvxiScanEntry_JPEGXR* scan = ownrj_VLCCurrentScan(pState);
  if (!scan) return rvxStatusBadState;
  OwnBitReader r = ownrj_ReaderOpen(ppStream, pAcc, pCount);

  T* rows[4];
  for (uint32_t y = 0; y < 4; ++y) rows[y] = ownrj_BlockRow(pDst, dstStep, y);
  rows[0][1] = rows[0][2] = rows[0][3] = 0;
  for (int y = 1; y < 4; ++y) rows[y][0] = rows[y][1] = rows[y][2] = rows[y][3] = 0;

  OwnDecodedCoef coef[16];
  bool overrun;
  const int n = ownrj_VLCDecodeRunLevel_JPEGXR(r, pState, 1, ownrj_ListTables(kBlockBase, chroma != 0),
                                               coef, &overrun);
  // The scan adapts after every placement; only places q - 1 and q move, so
  // placing after decoding meets every entry as it stood at that moment.
  const uint32_t scaled[2] = {scale, 0u - scale};
  for (int i = 0; i < n; ++i) {
    const int q = int(coef[i].loc);
    const uint32_t v = coef[i].magnitude * scaled[coef[i].negative];
    rows[ownrj_ScanY(scan[q])][ownrj_ScanX(scan[q])] = T(v);
    ownrj_ScanCount(scan, q);
  }
  *pNum = overrun ? 16u : uint32_t(n);
  ownrj_ReaderClose(r, ppStream, pAcc, pCount);
  return rvxStatusOk;
}

}  // namespace

RVXJ_EXPORT RvxStatus rvxiVLCDecode4x4_JPEGXR_1u16s_C1R(const uint16_t** ppStream, uint32_t* pAcc,
                                                        uint32_t* pCount, uint32_t scale,
                                                        int16_t* pDst, uint32_t dstStep,
                                                        int32_t chroma, uint32_t* pNum,
                                                        RvxiVLCState_JPEGXR* pState) {
  return decode4x4(ppStream, pAcc, pCount, scale, pDst, dstStep, chroma, pNum, pState);
}

RVXJ_EXPORT RvxStatus rvxiVLCDecode4x4_JPEGXR_1u32s_C1R(const uint16_t** ppStream, uint32_t* pAcc,
                                                        uint32_t* pCount, uint32_t scale,
                                                        int32_t* pDst, uint32_t dstStep,
                                                        int32_t chroma, uint32_t* pNum,
                                                        RvxiVLCState_JPEGXR* pState) {
  return decode4x4(ppStream, pAcc, pCount, scale, pDst, dstStep, chroma, pNum, pState);
}
