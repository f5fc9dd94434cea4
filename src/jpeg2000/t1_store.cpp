// Encoder output: the drivers that pull the codeword of a modelled code
// block into caller buffers of any size, the per-pass rates (truncation
// points) and bytes, and the lengths of the terminated segments.
#include "jpeg2000/t1_private.h"

namespace {

// Completion of output pass k: its bytes, its rate (the codeword prefix a
// decoder needs for passes 0..k, with an estimate of the termination bytes
// a segment ended here would take) and the start of pass k + 1.
// Byte counts and rates wrap instead of overflowing on a corrupted record;
// no record the encoder builds comes near 2^31.
RVXJ_T1_INLINE int32_t wrapAdd(int32_t a, int64_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

void completePass(RvxiEncodeState_JPEG2K* s, int k) {
  RvxiMQEncoder_JPEG2K* e = s->pCoder;
  e->bytesBeforePass = wrapAdd(e->bytesBeforePass, e->passBytes);
  int est = 0;
  if (e->curPassRaw) {
    est = ownrj_RawHasPartial(e) ? 1 : 0;
  } else if (e->codedSinceReset) {
    est = (27 - static_cast<int>(e->CT)) > (e->B < 254 ? 23 : 22) ? 5 : 4;
    if (e->byteOutCount == 0) --est;
  }
  e->rate[k] = wrapAdd(e->bytesBeforePass, est);
  if (est == 0) {
    // An exact rate lowers earlier estimates that exceed it.
    for (int j = k; j >= 1 && e->rate[j] < e->rate[j - 1]; --j) e->rate[j - 1] = e->rate[j];
  }
  e->bytes[k] = static_cast<int32_t>(e->passBytes);
  e->passStart = wrapAdd(e->passStart, e->decisions[k]);
  // The cursors follow the start when it lies in the buffers; the coders
  // address the buffers from the start itself, checked before each pass.
  if (e->passStart >= 0 && e->passStart <= ownrj_J2KDecisionBytes(s->maxWidth, s->maxHeight)) {
    e->pDecision = e->pDecisionBuf + e->passStart;
    e->pContext = e->pContextBuf + e->passStart;
  }
  e->outputPass = k + 1;
  const bool more = k + 1 < e->passCount;
  e->passDecisions = more ? static_cast<uint32_t>(e->decisions[k + 1]) : 0;
  e->nextDecision = 0;
  e->passBytes = 0;
  e->curPassRaw = more ? static_cast<uint32_t>(e->raw[k + 1]) : 0;
  if (e->resetCtx) ownrj_J2KCtxReset(e->ctxState, e->ctxMPS);
}

// The decisions of the output pass lie inside the decision buffers.
bool windowOk(const RvxiEncodeState_JPEG2K* s) {
  const RvxiMQEncoder_JPEG2K* e = s->pCoder;
  return e->passStart >= 0 && e->nextDecision <= e->passDecisions &&
         static_cast<int64_t>(e->passStart) + e->passDecisions <= ownrj_J2KDecisionBytes(s->maxWidth, s->maxHeight);
}

// Runs passes into dst (n bytes free); returns the bytes written, or -1
// after them when a pass's decisions would lie outside the buffers.
int drive(RvxiEncodeState_JPEG2K* s, uint8_t* dst, int n, bool* bad) {
  RvxiMQEncoder_JPEG2K* e = s->pCoder;
  int total = 0;
  while (n > 0 && e->outputPass < e->passCount) {
    if (!windowOk(s)) {
      *bad = true;
      break;
    }
    const int k = e->outputPass;
    const bool terminating = e->termAll || k + 1 == e->passCount || e->raw[k] != e->raw[k + 1];
    bool complete = false;
    int wrote = n;
    if (e->curPassRaw) {
      ownrj_RawPack_JPEG2K(e, dst, &wrote);
      if (e->nextDecision == e->passDecisions) {
        if (terminating) {
          int room = n - wrote;
          complete = ownrj_RawTerminate_JPEG2K(e, dst + wrote, &room);
          if (complete) wrote += room;
        } else {
          complete = true;
        }
      }
    } else {
      const int left = ownrj_MQEncodePass_JPEG2K(e, dst, &wrote);
      if (left == 0) {
        if (!terminating) {
          complete = true;
        } else {
          int room = n - wrote;
          complete = ownrj_MQFlush_JPEG2K(e, dst + wrote, &room) == 0;
          wrote += room;
        }
      }
    }
    dst += wrote;
    n -= wrote;
    total += wrote;
    if (complete) completePass(s, k);
  }
  return total;
}

// The tag, and the seals over the owned blocks, before the coder record
// is read.
bool encTagOk(const RvxiEncodeState_JPEG2K* s) { return s->tag == kJ2KEncTag && ownrj_J2KEncSealed(s); }

}  // namespace

RVXJ_EXPORT RvxStatus rvxiEncodeStoreBits_JPEG2K_1u(uint8_t* pDst, int* pDstLen, RvxiEncodeState_JPEG2K* pState,
                                                    int* pIsNotFinish) {
  if (!pState) return rvxStatusNullPointer;
  if (!encTagOk(pState)) return rvxStatusBadState;
  if (!pDst || !pDstLen || !pIsNotFinish) return rvxStatusNullPointer;
  if (*pDstLen < 1) return rvxStatusBadSize;
  RvxiMQEncoder_JPEG2K* e = pState->pCoder;
  if (e->passCount == 0) {
    *pDstLen = 0;
    *pIsNotFinish = 0;
    return rvxStatusOk;
  }
  if (!ownrj_J2KEncCoderUsable(pState)) return rvxStatusBadState;
  bool bad = false;
  const int w = drive(pState, pDst, *pDstLen, &bad);
  *pDstLen = w;
  // A truncation point never ends on an 0xFF byte written by this call.
  const int64_t P = static_cast<int64_t>(e->bytesBeforePass) + e->passBytes;
  const int64_t first = P - w;
  for (int j = 0; j < e->outputPass; ++j) {
    const int r = e->rate[j];
    if (r > first && r <= P && pDst[r - 1 - first] == 0xFF) e->rate[j] = r - 1;
  }
  *pIsNotFinish = e->outputPass < e->passCount ? 1 : 0;
  return bad ? rvxStatusBadState : rvxStatusOk;
}

RVXJ_EXPORT RvxStatus rvxiEncodeGetRate_JPEG2K(const RvxiEncodeState_JPEG2K* pState, int passNumber, int* pRate) {
  if (!pState) return rvxStatusNullPointer;
  if (!encTagOk(pState)) return rvxStatusBadState;
  if (!pRate) return rvxStatusNullPointer;
  const RvxiMQEncoder_JPEG2K* e = pState->pCoder;
  if (e->passCount > 109) return rvxStatusBadState;  // beyond the per-pass tables
  if (passNumber < 0 || passNumber >= e->passCount) return rvxStatusBadPassIndex;
  *pRate = e->rate[passNumber];
  return rvxStatusOk;
}

RVXJ_EXPORT RvxStatus rvxiEncodeGetTermPassLen_JPEG2K(const RvxiEncodeState_JPEG2K* pState, int passNumber,
                                                      int* pPassLen) {
  if (!pState) return rvxStatusNullPointer;
  if (!encTagOk(pState)) return rvxStatusBadState;
  if (!pPassLen) return rvxStatusNullPointer;
  const RvxiMQEncoder_JPEG2K* e = pState->pCoder;
  const int n = e->passCount;
  if (n > 109) return rvxStatusBadState;  // beyond the per-pass tables
  if (e->termAll) {
    if (passNumber < 0 || passNumber >= n) return rvxStatusBadPassIndex;
    *pPassLen = e->bytes[passNumber];
    return rvxStatusOk;
  }
  int segs = 1;
  for (int k = 0; k + 1 < n; ++k) segs += e->raw[k] != e->raw[k + 1];
  if (passNumber < 0 || passNumber >= segs) return rvxStatusBadPassIndex;
  int seg = 0;
  int32_t len = 0;
  for (int k = 0; k < n; ++k) {
    if (seg == passNumber) len = wrapAdd(len, e->bytes[k]);
    if (k + 1 < n && e->raw[k] != e->raw[k + 1]) ++seg;
  }
  *pPassLen = len;
  return rvxStatusOk;
}
