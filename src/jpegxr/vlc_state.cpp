// The adaptive-VLC state of the JPEG XR coefficient coders: the 21 adaptive
// code tables, their adaptation between codes, and the three scan orders.
#include <limits.h>

#include "vlc_own.h"

static_assert(sizeof(RvxiAdaptiveVLC_JPEGXR) == 20, "five 32-bit fields");
static_assert(sizeof(RvxiScanEntry_JPEGXR) == 16, "four 32-bit fields");
static_assert(sizeof(RvxiRunLevelPair_JPEGXR) == 8, "two 32-bit fields");
static_assert(sizeof(RvxiVLCState_JPEGXR) == 2040, "record layout");
static_assert(sizeof(RvxiVLCState_JPEGXR) <= size_t(kVLCStateSize), "fits the reported size");
static_assert(offsetof(RvxiVLCState_JPEGXR, vlc) == 680, "record layout");
static_assert(offsetof(RvxiVLCState_JPEGXR, scanLowpass) == 1268, "record layout");

void ownrj_VLCAdaptTable_JPEGXR(RvxiVLCState_JPEGXR* pState, int k) {
  RvxiAdaptiveVLC_JPEGXR& v = pState->vlc[k];
  const int slot = rvxVLCTableSlot_JPEGXR[k];
  const int32_t count = rvxVLCTableCount_JPEGXR[slot];
  const int32_t initial = rvxVLCInitIndex_JPEGXR[slot];
  int32_t& d1 = pState->disc1[k];
  int32_t& d2 = pState->disc2[k];
  if (!v.initialised) {
    v.initialised = 1;
    d1 = d2 = 0;
    v.tableIndex = initial;
  }
  // Alphabets 6 and 12 move up on disc2 (the bits the next code would save),
  // the two-code alphabets on disc1.  The bounds keep the index in range
  // (INT_MIN at code 0, 2^30 at the last code), except that a discriminant
  // that has grown past 2^30 between two adaptations would pass the last
  // code: the index is also checked, so it never leaves the table, and an
  // index that a caller has set outside the codes counts as the nearest one.
  int32_t t = ownrj_VLCClampIndex(v.tableIndex, count);
  const int32_t tested = initial ? d2 : d1;
  if (d1 < v.lowerBound && t > 0) {
    t -= 1;
    d1 = d2 = 0;
  } else if (tested > v.upperBound && t < count - 1) {
    t += 1;
    d1 = d2 = 0;
  } else {
    d1 = d1 < -64 ? -64 : d1 > 64 ? 64 : d1;
    d2 = d2 < -64 ? -64 : d2 > 64 ? 64 : d2;
  }
  v.tableIndex = t;
  v.lowerBound = t == 0 ? INT_MIN : -8;
  v.upperBound = t == count - 1 ? (1 << 30) : 8;
  const OwnVLCCode& code = rvxVLCCodes_JPEGXR[slot][t];
  pState->pEncodeTable[k] = code.enc;
  pState->pDecodeTable[k] = code.dec;
  pState->pDelta1[k] = code.d1;
  if (initial) pState->pDelta2[k] = code.d2;
}

namespace {

void adaptGroup(RvxiVLCState_JPEGXR* pState, int group) {
  if (group == 0) {
    ownrj_VLCAdaptTable_JPEGXR(pState, kRunTable);
    for (int k = kLowpassBase; k < kBlockBase; ++k) ownrj_VLCAdaptTable_JPEGXR(pState, k);
  } else {
    for (int k = kBlockBase; k < kVLCTables; ++k) ownrj_VLCAdaptTable_JPEGXR(pState, k);
  }
}

RvxiScanEntry_JPEGXR* scanOf(RvxiVLCState_JPEGXR* pState, int order) {
  return order == 0 ? pState->scanOrder0 : order == 1 ? pState->scanOrder1 : pState->scanLowpass;
}

}  // namespace

RVXJ_EXPORT RvxStatus rvxiVLCGetStateSize_JPEGXR(int32_t* pSize) {
  if (!pSize) return rvxStatusNullPointer;
  *pSize = kVLCStateSize;
  return rvxStatusOk;
}

RVXJ_EXPORT RvxStatus rvxiVLCInit_JPEGXR(RvxiVLCState_JPEGXR* pState) {
  if (!pState) return rvxStatusNullPointer;
  for (int k = 0; k < kVLCTables; ++k) {
    ownrj_Zero_8u(reinterpret_cast<uint8_t*>(&pState->vlc[k]), sizeof(RvxiAdaptiveVLC_JPEGXR));
    pState->vlc[k].type = rvxVLCTableTypes_JPEGXR[k];
    pState->disc1[k] = 0;
    pState->disc2[k] = 0;
    pState->pEncodeTable[k] = nullptr;
    pState->pDecodeTable[k] = nullptr;
    pState->pDelta1[k] = nullptr;
    pState->pDelta2[k] = nullptr;
  }
  // With both bounds 0 each table keeps its initial code at its first use
  // and gets its bounds and table pointers.
  adaptGroup(pState, 0);
  adaptGroup(pState, 1);
  pState->pScan = pState->scanLowpass;
  for (int order = 0; order < 3; ++order) {
    RvxiScanEntry_JPEGXR* scan = scanOf(pState, order);
    const uint8_t* init = rvxScanOrderInit_JPEGXR[2 - order];
    for (int i = 0; i < 16; ++i) {
      scan[i].pos = init[i];
      scan[i].x = rvxCoefPlace_JPEGXR[init[i]][0];
      scan[i].y = rvxCoefPlace_JPEGXR[init[i]][1];
    }
  }
  return rvxStatusOk;
}

RVXJ_EXPORT RvxStatus rvxiVLCAdapt_JPEGXR(RvxiVLCState_JPEGXR* pState, int32_t group) {
  if (!pState) return rvxStatusNullPointer;
  if (group != 0 && group != 1) return rvxStatusOutOfRange;
  adaptGroup(pState, group);
  return rvxStatusOk;
}

RVXJ_EXPORT RvxStatus rvxiVLCScanSet_JPEGXR(RvxiVLCState_JPEGXR* pState, int32_t order) {
  if (!pState) return rvxStatusNullPointer;
  if (order < 0 || order > 2) return rvxStatusOutOfRange;
  pState->pScan = scanOf(pState, order);
  return rvxStatusOk;
}

RVXJ_EXPORT RvxStatus rvxiVLCScanReset_JPEGXR(RvxiVLCState_JPEGXR* pState, int32_t order) {
  if (!pState) return rvxStatusNullPointer;
  if (order < 0 || order > 2) return rvxStatusOutOfRange;
  RvxiScanEntry_JPEGXR* scan = scanOf(pState, order);
  for (int i = 0; i < 16; ++i) scan[i].total = rvxScanTotalsInit_JPEGXR[i];
  return rvxStatusOk;
}
