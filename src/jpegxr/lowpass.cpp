// Lowpass coefficients of JPEG XR macroblocks: the lowpass scan of a 4x4
// lowpass block into run/level pairs, and run/level coding of the lists of
// a 4:4:4 lowpass block (15 positions), 4:2:2 chroma (14) and 4:2:0 chroma
// (6) with the lowpass tables.
#include "vlc_own.h"

namespace {

// First location of a list of n positions: its last position is 15.
constexpr uint32_t firstLocation(int positions) { return uint32_t(16 - positions); }

// The negation runs in unsigned arithmetic, where it wraps instead of overflowing: magnitude 5
// gives 0xFFFFFFFB, which converts to -5, and magnitude 0x80000000 gives the lowest int32_t.
inline int32_t signedLevel(const OwnDecodedCoef& c) {
  return int32_t(c.negative ? 0u - c.magnitude : c.magnitude);
}

// Argument check shared by the decoders. They call it before opening the reader, so a refused call
// leaves pDst and *pNum untouched. pAcc and pCount are not compared with null here but handed on
// to ownrj_CheckPosition.
inline RvxStatus checkDecoder(const uint16_t* const* ppStream, uint32_t* pAcc, uint32_t* pCount,
                              const int32_t* pDst, const int32_t* pNum,
                              const RvxiVLCState_JPEGXR* pState) {
  // ppStream has to be tested before the next statement dereferences it.
  if (!pState || !pDst || !pNum || !ppStream) return rvxStatusNullPointer;
  return ownrj_CheckPosition(ppStream, *ppStream, pAcc, pCount);
}

// 4:2:0 and 4:2:2 chroma: the values by position in coded order.
RvxStatus decodeChroma(int positions, const uint16_t** ppStream, uint32_t* pAcc, uint32_t* pCount,
                       int32_t* pDst, int32_t* pNum, RvxiVLCState_JPEGXR* pState) {
  const RvxStatus st = checkDecoder(ppStream, pAcc, pCount, pDst, pNum, pState);
  if (st != rvxStatusOk) return st;
  OwnBitReader r = ownrj_ReaderOpen(ppStream, pAcc, pCount);
  // Left uninitialized; the loop below reads just the first n entries.
  OwnDecodedCoef coef[16];
  bool overrun;
  const uint32_t first = firstLocation(positions);
  const int n = ownrj_VLCDecodeRunLevel_JPEGXR(r, pState, first, ownrj_ListTables(kLowpassBase, true),
                                               coef, &overrun);
  // Coded entries are sparse, so the list is cleared first and positions without a coefficient
  // read as 0. Exactly the given number of values is written, which is the room pDst must have.
  for (int i = 0; i < positions; ++i) pDst[i] = 0;
  // Locations are rebased to list indexes: with 6 positions first is 10, so location 12 lands in
  // pDst[2] and location 15 in pDst[5]. The index is valid as long as loc lies in first..15.
  for (int i = 0; i < n; ++i) pDst[coef[i].loc - first] = signedLevel(coef[i]);
  // The status does not report an overrun either, and the n entries are already stored by now. A
  // caller that wants to notice one can preset *pNum to a value no list can have.
  if (!overrun) *pNum = n;  // a corrupt list leaves the count as it was
  ownrj_ReaderClose(r, ppStream, pAcc, pCount);
  return rvxStatusOk;
}

// Counterpart of checkDecoder for the encoders. pPairs must not be null even when the list is
// empty.
inline RvxStatus checkEncoder(const RvxiRunLevelPair_JPEGXR* pPairs, uint8_t* const* ppStream,
                              const uint32_t* pAcc, const uint32_t* pCount,
                              const RvxiVLCState_JPEGXR* pState) {
  if (!pState || !pPairs || !ppStream) return rvxStatusNullPointer;
  return ownrj_CheckPosition(ppStream, *ppStream, pAcc, pCount);
}

// Expects arguments that have passed checkEncoder and the list checks, and reports no status
// itself.
void encodeList(const RvxiRunLevelPair_JPEGXR* pPairs, int numPairs, int positions, bool chroma,
                uint8_t** ppStream, uint32_t* pAcc, uint32_t* pCount, RvxiVLCState_JPEGXR* pState) {
  OwnBitWriter w = ownrj_WriterOpen(ppStream, pAcc, pCount);
  // An empty list skips the run/level coder, so no pairs are coded, but the writer is still opened
  // and closed.
  if (numPairs > 0)
    ownrj_VLCEncodeRunLevel_JPEGXR(w, pState, pPairs, numPairs, firstLocation(positions),
                                   ownrj_ListTables(kLowpassBase, chroma));
  ownrj_WriterClose(w, ppStream, pAcc, pCount);
}

// 4:2:0 and 4:2:2 chroma lists: at most one pair per position.
RvxStatus encodeChroma(int positions, const RvxiRunLevelPair_JPEGXR* pPairs, uint32_t numPairs,
                       uint8_t** ppStream, uint32_t* pAcc, uint32_t* pCount,
                       RvxiVLCState_JPEGXR* pState) {
  const RvxStatus st = checkEncoder(pPairs, ppStream, pAcc, pCount, pState);
  if (st != rvxStatusOk) return st;
  // Bounding the count first keeps the later cast to int lossless and limits how many pairs the
  // next check is asked to look at.
  if (numPairs > uint32_t(positions)) return rvxStatusOutOfRange;
  // The count alone is not enough, since the runs can carry even a short list past its last
  // position. The writer is not opened until this has passed.
  if (!ownrj_PairListFits(pPairs, numPairs, positions)) return rvxStatusOutOfRange;
  encodeList(pPairs, int(numPairs), positions, true, ppStream, pAcc, pCount, pState);
  return rvxStatusOk;
}

}  // namespace

// The list covers locations 10..15, and pDst receives 6 values.
RVXJ_EXPORT RvxStatus rvxiVLCDecodeDC420_JPEGXR_1u32s(const uint16_t** ppStream, uint32_t* pAcc,
                                                      uint32_t* pCount, int32_t* pDst,
                                                      int32_t* pNum, RvxiVLCState_JPEGXR* pState) {
  return decodeChroma(6, ppStream, pAcc, pCount, pDst, pNum, pState);
}

// The list covers locations 2..15, and pDst receives 14 values.
RVXJ_EXPORT RvxStatus rvxiVLCDecodeDC422_JPEGXR_1u32s(const uint16_t** ppStream, uint32_t* pAcc,
                                                      uint32_t* pCount, int32_t* pDst,
                                                      int32_t* pNum, RvxiVLCState_JPEGXR* pState) {
  return decodeChroma(14, ppStream, pAcc, pCount, pDst, pNum, pState);
}

// One lowpass block: values go to their coefficient numbers through the
// lowpass scan, which adapts after every placement; places not coded keep
// what the caller left there.
RVXJ_EXPORT RvxStatus rvxiVLCDecodeDC444_JPEGXR_1u32s(const uint16_t** ppStream, uint32_t* pAcc,
                                                      uint32_t* pCount, int32_t* pDst,
                                                      int32_t chroma, int32_t* pNum,
                                                      RvxiVLCState_JPEGXR* pState) {
  const RvxStatus st = checkDecoder(ppStream, pAcc, pCount, pDst, pNum, pState);
  if (st != rvxStatusOk) return st;
  OwnBitReader r = ownrj_ReaderOpen(ppStream, pAcc, pCount);
  OwnDecodedCoef coef[16];
  bool overrun;
  // With 15 positions the first location is 1, so loc indexes the scan table directly, without the
  // rebasing of decodeChroma. Any nonzero chroma selects the chroma tables.
  const int n = ownrj_VLCDecodeRunLevel_JPEGXR(r, pState, firstLocation(15),
                                               ownrj_ListTables(kLowpassBase, chroma != 0), coef,
                                               &overrun);
  // Luma and chroma calls on one state adapt this same scan.
  RvxiScanEntry_JPEGXR* scan = pState->scanLowpass;
  for (int i = 0; i < n; ++i) {
    const int q = int(coef[i].loc);
    // The position is looked up before ownrj_ScanCount updates the scan, because the update may
    // change which coefficient an entry names. For the same reason the entries must be placed in
    // decoded order.
    pDst[ownrj_ScanPos(scan[q])] = signedLevel(coef[i]);
    ownrj_ScanCount(scan, q);
  }
  if (!overrun) *pNum = n;
  ownrj_ReaderClose(r, ppStream, pAcc, pCount);
  return rvxStatusOk;
}

RVXJ_EXPORT RvxStatus rvxiVLCScan4x4DC_JPEGXR_32s(const int32_t* pSrc, uint32_t modelBits,
                                                  uint32_t* pFlexBits,
                                                  RvxiRunLevelPair_JPEGXR* pPairs, int32_t* pNum,
                                                  RvxiVLCState_JPEGXR* pState) {
  // pFlexBits is required even when modelBits is 0, although it is then not passed on.
  if (!pState || !pSrc || !pFlexBits || !pPairs || !pNum) return rvxStatusNullPointer;
  if (modelBits > 15) return rvxStatusOutOfRange;
  // Set after the checks, so a refused call leaves pScan alone; after a successful call it keeps
  // pointing at the lowpass scan.
  pState->pScan = pState->scanLowpass;
  // Gathering reads pSrc through the same entry-to-coefficient mapping that the 4:4:4 decoder uses
  // to fill pDst. The split then works on the gathered result, so both steps must get the same
  // scan and modelBits.
  const OwnScanSplit g = ownrj_VLCScanGather_JPEGXR(
      [pSrc](const RvxiScanEntry_JPEGXR& e) { return pSrc[ownrj_ScanPos(e)]; }, pState->scanLowpass,
      modelBits);
  *pNum = ownrj_VLCScanSplit_JPEGXR(g, pState->scanLowpass, modelBits, 0,
                                    modelBits > 0 ? pFlexBits : nullptr, pPairs);
  return rvxStatusOk;
}

RVXJ_EXPORT RvxStatus rvxiVLCEncodeDC420_JPEGXR_32s1u(const RvxiRunLevelPair_JPEGXR* pPairs,
                                                      uint32_t numPairs, uint8_t** ppStream,
                                                      uint32_t* pAcc, uint32_t* pCount,
                                                      RvxiVLCState_JPEGXR* pState) {
  return encodeChroma(6, pPairs, numPairs, ppStream, pAcc, pCount, pState);
}

RVXJ_EXPORT RvxStatus rvxiVLCEncodeDC422_JPEGXR_32s1u(const RvxiRunLevelPair_JPEGXR* pPairs,
                                                      uint32_t numPairs, uint8_t** ppStream,
                                                      uint32_t* pAcc, uint32_t* pCount,
                                                      RvxiVLCState_JPEGXR* pState) {
  return encodeChroma(14, pPairs, numPairs, ppStream, pAcc, pCount, pState);
}

// Unlike the 4:2:0 and 4:2:2 forms, this one takes a signed pair count and serves luma as well as
// chroma.
RVXJ_EXPORT RvxStatus rvxiVLCEncodeDC444_JPEGXR_32s1u(const RvxiRunLevelPair_JPEGXR* pPairs,
                                                      int32_t numPairs, uint32_t chroma,
                                                      uint8_t** ppStream, uint32_t* pAcc,
                                                      uint32_t* pCount,
                                                      RvxiVLCState_JPEGXR* pState) {
  const RvxStatus st = checkEncoder(pPairs, ppStream, pAcc, pCount, pState);
  if (st != rvxStatusOk) return st;
  // Negative counts must be refused before the cast below, which would turn -1 into 4294967295.
  if (numPairs > 16 || numPairs < 0) return rvxStatusOutOfRange;
  if (!ownrj_PairListFits(pPairs, uint32_t(numPairs), 15)) return rvxStatusOutOfRange;
  encodeList(pPairs, numPairs, 15, chroma != 0, ppStream, pAcc, pCount, pState);
  return rvxStatusOk;
}
