// Back end of the code-block encoder: the MQ encoder over the recorded
// decisions of a pass (ISO/IEC 15444-1 C.2), the termination of an MQ
// segment in three modes, and the raw packer of bypass passes.  Output is
// pulled into caller buffers of any size; finished MQ bytes wait in a small
// queue until there is room, so the stream does not depend on the split.
#include <array>

#include "jpeg2000/t1_private.h"

namespace {

RVXJ_T1_INLINE void append(RvxiMQEncoder_JPEG2K* e, uint32_t b) { e->queue[e->queueCount++] = b & 0xFF; }

// The coder registers of a stretch of decisions whose bytes all fit the
// caller's buffer: they live in locals and bytes go straight to `out`.
struct DirectCoder {
  uint32_t A, C, CT, B, byteOutCount;
  uint8_t* out;
};
RVXJ_T1_INLINE void append(DirectCoder* e, uint32_t b) { *e->out++ = static_cast<uint8_t>(b); }

// BYTEOUT (C.2.7): B goes out, with bit stuffing after 0xFF and the carry
// of C bit 27 into B.
template <class E>
RVXJ_T1_INLINE void byteOut(E* e) {
  ++e->byteOutCount;
  if (e->B == 0xFF) {
    append(e, e->B);
    e->B = e->C >> 20;
    e->C &= 0xFFFFF;
    e->CT = 7;
    return;
  }
  if (e->C < 0x8000000u) {
    append(e, e->B);
    e->B = (e->C >> 19) & 0xFF;
    e->C &= 0x7FFFF;
    e->CT = 8;
    return;
  }
  e->B = (e->B + 1) & 0xFF;
  if (e->B == 0xFF) {
    e->C &= 0x7FFFFFF;
    append(e, e->B);
    e->B = e->C >> 20;
    e->C &= 0xFFFFF;
    e->CT = 7;
  } else {
    append(e, e->B);
    e->B = (e->C >> 19) & 0xFF;
    e->C &= 0x7FFFF;
    e->CT = 8;
  }
}

// RENORME: shift A and C until bit 15 of A is set, with a BYTEOUT whenever
// CT reaches 0; the shifts between byte outputs are done at once.
template <class E>
RVXJ_T1_INLINE void renormE(E* e) {
  uint32_t n = static_cast<uint32_t>(__builtin_clz(e->A)) - 16;
  do {
    const uint32_t s = n < e->CT ? n : e->CT;
    e->A <<= s;
    e->C <<= s;
    e->CT -= s;
    n -= s;
    if (e->CT == 0) byteOut(e);
  } while (n);
}

// CODEMPS / CODELPS (C.2.4, C.2.5) with conditional exchange; the contexts
// are passed apart from the registers.
RVXJ_T1_INLINE void encodeWith(RvxiMQEncoder_JPEG2K* e, uint32_t* st, uint32_t* mps, uint32_t d, uint32_t cx) {
  const RvxiMQStateEntry& s = rvxJ2KMQStates[st[cx]];
  const uint32_t q = s.qe;
  e->A -= q;
  if (d == mps[cx]) {
    if ((e->A & 0x8000u) == 0) {
      if (e->A < q) e->A = q;
      else e->C += q;
      st[cx] = s.nmps;
      renormE(e);
    } else {
      e->C += q;
    }
  } else {
    if (e->A < q) e->C += q;
    else e->A = q;
    mps[cx] ^= s.swtch;
    st[cx] = s.nlps;
    renormE(e);
  }
}

// A context as one word: Qe in bits 0-15 and its index (2 x state + MPS)
// above, so that a decision needs one load for the context and one for its
// next word (Qe does not wait for a load after the index: decisions in one
// context follow each other through this chain).  kNextWord[4x + k] is the
// word after index x: k = 0 after an LPS, 1 after an MPS that renormalises,
// 2 after one that does not.
constexpr uint32_t contextWord(uint32_t x) { return rvxJ2KMQIndex[x].qe | (x << 16); }
constexpr std::array<uint32_t, 4 * 94> makeNextWords() {
  std::array<uint32_t, 4 * 94> t{};
  for (uint32_t i = 0; i < 4 * 94; ++i) t[i] = contextWord(rvxJ2KMQNext[i]);
  return t;
}
constexpr std::array<uint32_t, 4 * 94> kNextWord = makeNextWords();

// CODEMPS / CODELPS on a context word, without branches on the decision:
// with A' = A - Qe, the upper subinterval (C += Qe, A = A') is coded for an
// MPS when A' >= Qe (always so when no renormalisation follows) and for an
// LPS when A' < Qe (the conditional exchange); otherwise A = Qe.  Only the
// renormalisation that reaches a byte output branches.
RVXJ_T1_INLINE void encodeIndexed(DirectCoder* e, uint32_t* cxWord, uint32_t d, uint32_t cx) {
  const uint32_t w = cxWord[cx];
  const uint32_t x = w >> 16;
  const uint32_t q = w & 0xFFFFu;
  const uint32_t a = e->A - q;
  const uint32_t isMps = d == (x & 1) ? 1u : 0u;
  const uint32_t upper = isMps ^ (a < q ? 1u : 0u);
  const uint32_t um = 0u - upper;
  e->C += q & um;
  const uint32_t A = (a & um) | (q & ~um);
  // An MPS with A' >= 0x8000 needs no renormalisation and keeps x.
  const uint32_t stay = isMps & (a >> 15);
  cxWord[cx] = kNextWord[4 * x + isMps + stay];
  const uint32_t n = static_cast<uint32_t>(__builtin_clz(A | 1u)) - 16;
  if (n < e->CT) {
    e->A = A << n;
    e->C <<= n;
    e->CT -= n;
  } else {
    e->A = A;
    renormE(e);
  }
}

// Codes decisions [i, end) of the pass into dst, which has room for all of
// their bytes (a decision finishes at most three); returns the bytes
// written.  The registers and contexts are taken from and put back to r.
uint32_t codeDirect(RvxiMQEncoder_JPEG2K* r, uint32_t* st, uint32_t* mps, const uint8_t* dec, const uint8_t* ctx,
                    uint32_t i, uint32_t end, uint8_t* dst) {
  DirectCoder c{r->A, r->C, r->CT, r->B, r->byteOutCount, dst};
  uint32_t cxWord[19];
  for (int k = 0; k < 19; ++k) cxWord[k] = contextWord(2 * st[k] + mps[k]);
  for (; i < end; ++i) {
    // A context byte names one of the 19 contexts; any other value (only
    // in a corrupted buffer) codes in the uniform context.
    const uint32_t cx = ctx[i] < 19 ? ctx[i] : 0;
    encodeIndexed(&c, cxWord, dec[i], cx);
  }
  for (int k = 0; k < 19; ++k) {
    st[k] = cxWord[k] >> 17;
    mps[k] = (cxWord[k] >> 16) & 1u;
  }
  r->A = c.A;
  r->C = c.C;
  r->CT = c.CT;
  r->B = c.B;
  r->byteOutCount = c.byteOutCount;
  return static_cast<uint32_t>(c.out - dst);
}

// Moves queued bytes to dst, dropping the segment's first (dummy) byte.
RVXJ_T1_INLINE int deliver(RvxiMQEncoder_JPEG2K* e, uint8_t* dst, int written, int n) {
  if (e->dummyPending && e->queueCount > e->queueRead) {
    ++e->queueRead;
    e->dummyPending = 0;
  }
  while (e->queueRead < e->queueCount && written < n) dst[written++] = static_cast<uint8_t>(e->queue[e->queueRead++]);
  return written;
}

// SETBITS and FLUSH (C.2.9): the last byte formed is discarded, and a
// final 0xFF is not written.
void termStandard(RvxiMQEncoder_JPEG2K* e) {
  uint32_t t = e->C | 0xFFFF;
  if (t >= e->A + e->C) t -= 0x8000;
  e->C = t << e->CT;
  byteOut(e);
  e->C = (e->C | 0x7FFF) << e->CT;
  byteOut(e);
  e->C |= 0x7FFF;
  if (e->B != 0xFF) {
    e->C <<= e->CT;
    byteOut(e);
  }
}

// Predictable termination: flush the 12 bits of C above its fraction.
void termPredictable(RvxiMQEncoder_JPEG2K* e) {
  int k = 12 - static_cast<int>(e->CT);
  while (k > 0) {
    e->C <<= e->CT;
    byteOut(e);
    k -= static_cast<int>(e->CT);
  }
  if (e->B != 0xFF) {
    e->C <<= e->CT;
    byteOut(e);
  }
}

// Near-optimal termination: commit the bytes of the interval's low end
// until the high end lies above the committed prefix (decoders continue
// with 1-bits past the end).
void termNearOptimal(RvxiMQEncoder_JPEG2K* e) {
  uint32_t lo = e->C << e->CT, hi = (e->C + e->A) << e->CT;
  bool committed = false;
  uint32_t x, y;
  auto commit = [&](uint32_t v) {
    if (committed) append(e, e->B);
    e->B = v & 0xFF;
    committed = true;
    ++e->byteOutCount;
  };
  bool ffPosition = false;
  if (e->B == 0xFF && (lo & 0x8000000u)) {
    committed = true;
    x = lo >> 20;
    y = hi >> 20;
    lo <<= 7;
    hi = (hi & 0xFFFFF) << 7;
    ffPosition = true;
  } else {
    x = e->B + ((lo >> 27) & 1);
    y = e->B + ((hi >> 27) & 1);
  }
  for (;;) {
    if (!ffPosition && y > 255) break;
    ffPosition = false;
    while (x == 255) {
      commit(0xFF);
      x = (lo >> 20) & 0x7F;
      y = (hi >> 20) & 0x7F;
      lo <<= 7;
      hi <<= 7;
    }
    commit(x);
    y = ((y - x) << 8) | ((hi >> 19) & 0xFF);
    x = (lo >> 19) & 0xFF;
    lo <<= 8;
    hi <<= 8;
  }
  if (committed) append(e, e->B);
}

}  // namespace

void ownrj_MQEncoderReset_JPEG2K(RvxiMQEncoder_JPEG2K* e) {
  e->A = 0x8000;
  e->C = 0;
  e->CT = 12;
  e->B = 0;
  e->queueCount = 0;
  e->queueRead = 0;
  e->dummyPending = 1;
  e->byteOutCount = 0;
}

void ownrj_RawPackerReset_JPEG2K(RvxiMQEncoder_JPEG2K* e) {
  e->rawPartial = 0;
  e->rawBitPos = 7;
  e->rawAfterFF = 0;
}

int ownrj_MQEncodePass_JPEG2K(RvxiMQEncoder_JPEG2K* e, uint8_t* pDst, int* pLen) {
  const int n = *pLen;
  int written = deliver(e, pDst, 0, n);
  if (written < n && e->nextDecision < e->passDecisions) {
    // The registers live in a local copy while decisions are coded (the
    // decision bytes could otherwise alias them); each decision's finished
    // bytes are delivered before the next one is coded.
    RvxiMQEncoder_JPEG2K r;
    r.A = e->A;
    r.C = e->C;
    r.CT = e->CT;
    r.B = e->B;
    r.byteOutCount = e->byteOutCount;
    r.dummyPending = e->dummyPending;
    r.queueCount = 0;
    r.queueRead = 0;
    // The pass's decisions, from its start (checked by the driver).
    const uint8_t* dec = e->pDecisionBuf + e->passStart;
    const uint8_t* ctx = e->pContextBuf + e->passStart;
    uint32_t* st = e->ctxState;
    uint32_t* mps = e->ctxMPS;
    uint32_t i = e->nextDecision;
    const uint32_t count = e->passDecisions;
    while (i < count && written < n) {
      // Once the segment's first (dummy) byte is gone and the queue is
      // empty, as many decisions as the room surely holds are coded
      // directly into dst.
      const uint32_t fits = static_cast<uint32_t>(n - written) / 3;
      if (!r.dummyPending && fits >= 16) {
        const uint32_t end = count - i < fits ? count : i + fits;
        written += static_cast<int>(codeDirect(&r, st, mps, dec, ctx, i, end, pDst + written));
        i = end;
        continue;
      }
      r.queueCount = 0;
      r.queueRead = 0;
      // A context byte names one of the 19 contexts; any other value (only
      // in a corrupted buffer) codes in the uniform context.
      const uint32_t cx = ctx[i] < 19 ? ctx[i] : 0;
      encodeWith(&r, st, mps, dec[i], cx);
      ++i;
      if (r.queueCount) written = deliver(&r, pDst, written, n);
    }
    e->A = r.A;
    e->C = r.C;
    e->CT = r.CT;
    e->B = r.B;
    e->byteOutCount = r.byteOutCount;
    e->dummyPending = r.dummyPending;
    for (uint32_t q = r.queueRead; q < r.queueCount; ++q) e->queue[q] = r.queue[q];
    e->queueCount = r.queueCount;
    e->queueRead = r.queueRead;
    e->nextDecision = i;
    e->codedSinceReset = 1;
  }
  *pLen = written;
  e->passBytes += static_cast<uint32_t>(written);
  return static_cast<int>(e->passDecisions - e->nextDecision);
}

int ownrj_MQFlush_JPEG2K(RvxiMQEncoder_JPEG2K* e, uint8_t* pDst, int* pLen) {
  (void)pDst;
  if (*pLen == 0) return 1;
  if (e->codedSinceReset) {
    // The queue has been delivered: the termination starts it afresh.
    e->queueCount = 0;
    e->queueRead = 0;
    if (e->termMode == 1) termNearOptimal(e);
    else if (e->termMode == 2) termPredictable(e);
    else termStandard(e);
    e->codedSinceReset = 0;
  }
  if (e->dummyPending && e->queueCount > e->queueRead) {
    ++e->queueRead;
    e->dummyPending = 0;
  }
  *pLen = 0;
  if (e->queueRead == e->queueCount) {
    ownrj_MQEncoderReset_JPEG2K(e);
    return 0;
  }
  return static_cast<int>(e->queueCount - e->queueRead);
}

void ownrj_RawPack_JPEG2K(RvxiMQEncoder_JPEG2K* e, uint8_t* pDst, int* pLen) {
  const int n = *pLen;
  int written = 0;
  uint32_t pos = e->rawBitPos, partial = e->rawPartial, i = e->nextDecision;
  const uint32_t count = e->passDecisions;
  const uint8_t* d = e->pDecisionBuf + e->passStart;
  while (i < count && written < n) {
    partial |= (d[i++] & 1u) << pos;
    if (pos == 0) {
      pDst[written++] = static_cast<uint8_t>(partial);
      // After 0xFF the next byte carries a stuffed 0 in its top bit.
      e->rawAfterFF = partial == 0xFF;
      pos = partial == 0xFF ? 6 : 7;
      partial = 0;
    } else {
      --pos;
    }
  }
  e->rawBitPos = pos;
  e->rawPartial = partial;
  e->nextDecision = i;
  e->passBytes += static_cast<uint32_t>(written);
  *pLen = written;
}

bool ownrj_RawTerminate_JPEG2K(RvxiMQEncoder_JPEG2K* e, uint8_t* pDst, int* pLen) {
  if (ownrj_RawHasPartial(e)) {
    if (*pLen < 1) return false;
    // Free low bits take 0, 1, 0, ... from the highest.
    pDst[0] = static_cast<uint8_t>(e->rawPartial | (0x2Au >> (6 - e->rawBitPos)));
    *pLen = 1;
    ++e->passBytes;
  } else {
    *pLen = 0;
  }
  ownrj_RawPackerReset_JPEG2K(e);
  return true;
}
