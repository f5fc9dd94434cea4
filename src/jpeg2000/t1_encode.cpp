// Code-block encoder: the state records, and the modelling of a code block
// into recorded decisions with the distortion reduction of every pass
// (ISO/IEC 15444-1 Annex D).  Arithmetic coding happens when the codeword
// is stored.
#include <math.h>
#include <stddef.h>

#include "jpeg2000/t1_private.h"

static_assert(offsetof(RvxiEncodeState_JPEG2K, dist) == 16 && offsetof(RvxiEncodeState_JPEG2K, exp) == 888,
              "encoder state layout");
static_assert(sizeof(RvxiEncodeState_JPEG2K) == 1384, "encoder state size");
static_assert(offsetof(RvxiMQEncoder_JPEG2K, ctxState) == 92 && offsetof(RvxiMQEncoder_JPEG2K, pDecision) == 264,
              "coder record layout");
static_assert(sizeof(RvxiMQEncoder_JPEG2K) == 2112, "coder record size");

namespace {

// Recording policy of the pass walker.  RAW passes store bare bits.
template <bool RAW>
struct EncOp {
  const uint8_t* src;
  ptrdiff_t step;
  const uint8_t* stripeBase;
  uint8_t* dec;
  uint8_t* ctx;
  int wp;
  uint32_t p;
  // A pass of a large block sums more than 2^31 (a 512 x 512 block of full
  // magnitudes reaches 8e9); 64 bits hold any block the buffers can take.
  int64_t dist;
  const int32_t* sigTable;
  const int32_t* mrTable;
  uint32_t rshift, lshift;
  static constexpr bool kSetsRefined = !RAW;
  RVXJ_T1_INLINE void stripe(int j) { stripeBase = src + static_cast<ptrdiff_t>(4 * j) * step; }
  RVXJ_T1_INLINE uint32_t at(int r, int c) const {
    return reinterpret_cast<const uint32_t*>(stripeBase + r * step)[c];
  }
  RVXJ_T1_INLINE void put(uint32_t d, uint32_t cx) {
    dec[wp] = static_cast<uint8_t>(d);
    if (!RAW) ctx[wp] = static_cast<uint8_t>(cx);
    ++wp;
  }
  // The bits just below plane p (six for significance, seven with bit p for
  // refinement), zeros below plane 0.
  RVXJ_T1_INLINE uint32_t index(uint32_t x) const { return (x >> rshift) << lshift; }
  RVXJ_T1_INLINE uint32_t zc(uint32_t cx, int r, int c) {
    const uint32_t d = (at(r, c) >> p) & 1;
    put(d, cx);
    return d;
  }
  RVXJ_T1_INLINE uint32_t sign(uint32_t e, int r, int c) {
    const uint32_t neg = at(r, c) >> 31;
    if (RAW) put(neg, 0);
    else put(neg ^ (e >> 31), e & 0xF);
    return neg;
  }
  RVXJ_T1_INLINE void sig(int r, int c, uint32_t) { dist += sigTable[index(at(r, c)) & 63]; }
  RVXJ_T1_INLINE uint32_t mr(uint32_t cx, int r, int c) {
    const uint32_t x = at(r, c);
    const uint32_t d = (x >> p) & 1;
    put(d, cx);
    dist += mrTable[index(x) & 127];
    return d;
  }
  // A record written in any case and kept when keep is 1 (the next record
  // overwrites it otherwise; the buffers' bound of 1090 per stripe column
  // lies far above what a column records, so the spare byte is inside).
  RVXJ_T1_INLINE void putIf(uint32_t d, uint32_t cx, uint32_t keep) {
    dec[wp] = static_cast<uint8_t>(d);
    if (!RAW) ctx[wp] = static_cast<uint8_t>(cx);
    wp += static_cast<int>(keep);
  }
  // Magnitude refinement of the samples of word fw at rows r0, r0 + 1 (n
  // of them exist) that are significant and not visited: both halves are
  // coded with masks, not branches on the sample flags (a word with none
  // records nothing).
  RVXJ_T1_INLINE void mrWord(uint32_t* fw, int r0, int n, int c) {
    const uint32_t W = *fw;
    const uint32_t t = ((W >> 1) & ~W) & (n > 1 ? 0x40004000u : 0x4000u);
    const uint32_t m0 = (t >> 14) & 1, m1 = t >> 30;
    const uint8_t* row0 = stripeBase + r0 * step;
    const uint32_t x0 = reinterpret_cast<const uint32_t*>(row0)[c];
    const uint32_t x1 = reinterpret_cast<const uint32_t*>(n > 1 ? row0 + step : row0)[c];
    putIf((x0 >> p) & 1, rvxJ2KMRTable[W & 0x1FF], m0);
    putIf((x1 >> p) & 1, rvxJ2KMRTable[(W >> 16) & 0x1FF], m1);
    dist += (mrTable[index(x0) & 127] & (0 - static_cast<int32_t>(m0))) +
            (mrTable[index(x1) & 127] & (0 - static_cast<int32_t>(m1)));
    if (!RAW) *fw = W | (m0 << 8) | (m1 << 24);
  }
  // Significance propagation of one half of word fw (the upper sample at
  // row r, or the lower one) when `cand` is 1: the decision, then the sign
  // and the significance of the neighbours, all under masks of cand and of
  // the decision, which follow the sample flags and bits and would
  // mispredict as branches.  skipUp leaves out the word row above
  // (vertically causal, first stripe row).
  template <bool UPPER>
  RVXJ_T1_INLINE void spHalf(const J2KWalk& g, uint32_t* fw, uint32_t W, int r, int c, bool skipUp, uint32_t cand) {
    const uint32_t half = UPPER ? W : W >> 16;
    const uint32_t x = at(r, c);
    const uint32_t d = (x >> p) & 1;
    putIf(d, g.zc[half & 0xFF], cand);
    const uint32_t e = rvxJ2KSCTable[(half >> 4) & 0x1FF];
    const uint32_t neg = x >> 31;
    const uint32_t sig = d & cand;
    if (RAW) putIf(neg, 0, sig);
    else putIf(neg ^ (e >> 31), e & 0xF, sig);
    dist += sigTable[index(x) & 63] & (0 - static_cast<int32_t>(sig));
    const uint32_t ms = 0u - sig;
    const ptrdiff_t sw = g.sw;
    if (UPPER) {
      fw[0] |= ((0x2020C000u | (neg << 26)) & ms) | (cand << 14);
      fw[1] |= (0x20082080u | (neg << 12)) & ms;
      fw[-1] |= (0x20042040u | (neg << 11)) & ms;
      if (!skipUp) {
        fw[-sw] |= (0x20100000u | (neg << 25)) & ms;
        fw[-sw - 1] |= 0x20010000u & ms;
        fw[-sw + 1] |= 0x20020000u & ms;
      }
    } else {
      fw[0] |= ((0xC0002010u | (neg << 9)) & ms) | (cand << 30);
      fw[sw] |= (0x2020u | (neg << 10)) & ms;
      fw[sw - 1] |= 0x2004u & ms;
      fw[sw + 1] |= 0x2008u & ms;
      fw[1] |= (0x20802002u | (neg << 28)) & ms;
      fw[-1] |= (0x20402001u | (neg << 27)) & ms;
    }
  }
  // Insignificant samples of word fw with a significant neighbour (bit 15
  // clear, bit 13 set); n halves exist.  Both halves are coded, each under
  // its candidate flag (the lower one's after the upper one is coded): a
  // word without candidates records nothing.
  RVXJ_T1_INLINE void spWord(const J2KWalk& g, uint32_t* fw, int r0, int n, int c, bool skipUp) {
    uint32_t W = *fw;
    spHalf<true>(g, fw, W, r0, c, skipUp, (W >> 13) & ~(W >> 15) & 1u);
    W = *fw;
    const uint32_t lower = n > 1 ? (W >> 29) & ~(W >> 31) & 1u : 0u;
    spHalf<false>(g, fw, W, n > 1 ? r0 + 1 : r0, c, false, lower);
  }
  RVXJ_T1_INLINE int runLength(int c) {
    int r = 0;
    while (r < 4 && !((at(r, c) >> p) & 1)) ++r;
    if (r == 4) {
      put(0, 1);
      return -1;
    }
    put(1, 1);
    put(static_cast<uint32_t>(r) >> 1, 0);
    put(static_cast<uint32_t>(r) & 1, 0);
    return r;
  }
};

enum class Pass { SigProp, MagRef, Cleanup };

struct Model {
  RvxiEncodeState_JPEG2K* s;
  RvxiMQEncoder_JPEG2K* e;
  J2KWalk g;
  const uint8_t* src;
  ptrdiff_t step;
  bool segSymbol;
};

template <bool RAW, Pass P>
void modelPass(Model& m, int p) {
  RvxiEncodeState_JPEG2K* s = m.s;
  RvxiMQEncoder_JPEG2K* e = m.e;
  EncOp<RAW> op;
  op.src = m.src;
  op.step = m.step;
  op.stripeBase = m.src;
  op.dec = e->pDecisionBuf;
  op.ctx = e->pContextBuf;
  op.wp = e->writePos;
  op.p = static_cast<uint32_t>(p);
  op.dist = 0;
  const bool final = s->lastPlaneLossless && p == s->lowestPlane;
  op.sigTable = final ? rvxJ2KDistSigFinal.data() : rvxJ2KDistSig.data();
  op.mrTable = final ? rvxJ2KDistMRFinal.data() : rvxJ2KDistMR.data();
  s->rightShift = p > 6 ? static_cast<uint32_t>(p - 6) : 0;
  s->leftShift = p < 6 ? static_cast<uint32_t>(6 - p) : 0;
  op.rshift = s->rightShift;
  op.lshift = s->leftShift;
  if (P == Pass::SigProp) {
    s->pDistTable = op.sigTable;
    s->indexMask = 63;
    const J2KWalk& g = m.g;
    ownrj_J2KWalk(op, g, [&g](EncOp<RAW>& o, uint32_t* a, uint32_t* b, int nr, int c) {
      // One test for the stripe column: has either flag word a candidate?
      const uint32_t A = *a, B = nr > 2 ? *b : 0;
      if ((((~A & (A << 2)) | (~B & (B << 2))) & 0x80008000u) == 0) return;
      o.spWord(g, a, 0, nr < 2 ? nr : 2, c, g.causal);
      if (nr > 2) o.spWord(g, b, 2, nr - 2, c, false);
    });
  } else if (P == Pass::MagRef) {
    s->pDistTable = op.mrTable;
    s->indexMask = 127;
    ownrj_J2KWalk(op, m.g, [](EncOp<RAW>& o, uint32_t* a, uint32_t* b, int nr, int c) {
      // One test for the column: are any of its samples to refine?
      if (nr == 4 && ((((*a >> 1) & ~*a) | ((*b >> 1) & ~*b)) & 0x40004000u) == 0) return;
      o.mrWord(a, 0, nr < 2 ? nr : 2, c);
      if (nr > 2) o.mrWord(b, 2, nr - 2, c);
    });
  } else {
    s->pDistTable = op.sigTable;
    s->indexMask = 63;
    ownrj_J2KCleanupPass(op, m.g);
    if (m.segSymbol) {
      op.put(1, 0);
      op.put(0, 0);
      op.put(1, 0);
      op.put(0, 0);
    }
  }
  // End of the pass: its decisions, kind, distortion and exponent.
  const int k = e->passCount;
  e->decisions[k] = op.wp - e->passStart;
  e->raw[k] = RAW ? 1 : 0;
  e->passStart = op.wp;
  e->writePos = op.wp;
  e->passCount = k + 1;
  s->dist[s->passCounter] += op.dist;
  s->exp[s->passCounter] = s->planeExp;
  ++s->passCounter;
  s->dist[s->passCounter] = 0;
}

uint32_t stateSeal(const RvxiEncodeState_JPEG2K* s) {
  return ownrj_J2KSeal({kJ2KEncTag, ownrj_J2KBits(s->pCoder), ownrj_J2KBits(s->pFlags),
                        static_cast<uint32_t>(s->maxWidth), static_cast<uint32_t>(s->maxHeight)});
}
uint32_t coderSeal(const RvxiEncodeState_JPEG2K* s) {
  return ownrj_J2KSeal({kJ2KEncTag, ownrj_J2KBits(s->pCoder), ownrj_J2KBits(s->pCoder->pDecisionBuf),
                        ownrj_J2KBits(s->pCoder->pContextBuf)});
}

}  // namespace

bool ownrj_J2KEncSealed(const RvxiEncodeState_JPEG2K* s) {
  return s->seal == stateSeal(s) && s->maxWidth > 0 && s->maxHeight > 0 && s->coderSeal == coderSeal(s);
}

bool ownrj_J2KEncCoderUsable(const RvxiEncodeState_JPEG2K* s) {
  const RvxiMQEncoder_JPEG2K* e = s->pCoder;
  // Pass tables of 109 entries; the queue of 16; A normalised, C within its
  // 28 bits and C + A not leaving 32 bits when shifted by CT (so that the
  // terminations see an interval); B one byte; the raw bit position inside
  // its byte (bit 7 is stuffed after 0xFF).
  if (e->passCount < 0 || e->passCount > 109 || e->outputPass < 0 || e->outputPass > e->passCount) return false;
  if (e->queueCount > 16 || e->queueRead > e->queueCount) return false;
  if (e->A < 0x8000u || e->A > 0xFFFFu || e->C >= 0x10000000u || e->CT > 12 || e->B > 0xFFu) return false;
  if (((static_cast<uint64_t>(e->C) + e->A) << e->CT) >> 32) return false;
  if (e->rawAfterFF > 1 || e->rawBitPos > (e->rawAfterFF ? 6u : 7u) || e->rawPartial > 0xFFu) return false;
  if (!ownrj_J2KCtxValid(e->ctxState, e->ctxMPS)) return false;
  // The decisions of the pass being stored lie inside the buffers.
  const int64_t cap = ownrj_J2KDecisionBytes(s->maxWidth, s->maxHeight);
  return e->passStart >= 0 && e->nextDecision <= e->passDecisions &&
         static_cast<int64_t>(e->passStart) + e->passDecisions <= cap;
}

RVXJ_EXPORT RvxStatus rvxiEncodeInitAlloc_JPEG2K(RvxiEncodeState_JPEG2K** ppState, RvxiRoiSize codeBlockMaxSize) {
  if (!ppState) return rvxStatusNullPointer;
  if (codeBlockMaxSize.height < 1 || codeBlockMaxSize.width < 1) return rvxStatusBadSize;
  const int W = codeBlockMaxSize.width, H = codeBlockMaxSize.height;
  // Up to 1090 decisions per column of a stripe over all planes; sizes that
  // do not fit 32 bits cannot be allocated.
  const int64_t decBytes = ownrj_J2KDecisionBytes(W, H);
  const int64_t flagBytes = ownrj_J2KFlagStride(W) * ownrj_J2KFlagRows(H);
  auto* s = static_cast<RvxiEncodeState_JPEG2K*>(ownrj_Malloc(sizeof(RvxiEncodeState_JPEG2K)));
  ownrj_Zero_8u(reinterpret_cast<uint8_t*>(s), sizeof(RvxiEncodeState_JPEG2K));
  RvxiMQEncoder_JPEG2K* e = nullptr;
  if (s) {
    e = static_cast<RvxiMQEncoder_JPEG2K*>(ownrj_Malloc(sizeof(RvxiMQEncoder_JPEG2K)));
    ownrj_Zero_8u(reinterpret_cast<uint8_t*>(e), sizeof(RvxiMQEncoder_JPEG2K));
    s->pCoder = e;
  }
  if (e && decBytes <= INT32_MAX && flagBytes <= INT32_MAX) {
    e->pDecisionBuf = static_cast<uint8_t*>(ownrj_Malloc(static_cast<int>(decBytes)));
    if (e->pDecisionBuf) e->pContextBuf = static_cast<uint8_t*>(ownrj_Malloc(static_cast<int>(decBytes)));
    if (e->pContextBuf) s->pFlags = static_cast<uint32_t*>(ownrj_Malloc(static_cast<int>(flagBytes)));
  }
  if (!s || !e || !e->pDecisionBuf || !e->pContextBuf || !s->pFlags) {
    if (e) {
      ownrj_Free(e->pDecisionBuf);
      ownrj_Free(e->pContextBuf);
    }
    ownrj_Free(e);
    ownrj_Free(s);
    *ppState = nullptr;
    return rvxStatusNoMemory;
  }
  s->maxWidth = W;
  s->maxHeight = H;
  s->seal = stateSeal(s);
  s->coderSeal = coderSeal(s);
  s->tag = kJ2KEncTag;
  *ppState = s;
  return rvxStatusOk;
}

RVXJ_EXPORT RvxStatus rvxiEncodeFree_JPEG2K(RvxiEncodeState_JPEG2K* pState) {
  if (!pState) return rvxStatusNullPointer;
  // The tag is not checked, but blocks are only released through the
  // addresses InitAlloc sealed: a corrupted record is left alone.
  if (!ownrj_J2KEncSealed(pState)) return rvxStatusBadState;
  ownrj_Free(pState->pFlags);
  if (RvxiMQEncoder_JPEG2K* e = pState->pCoder) {
    ownrj_Free(e->pDecisionBuf);
    ownrj_Free(e->pContextBuf);
    ownrj_Free(e);
  }
  ownrj_Free(pState);
  return rvxStatusOk;
}

RVXJ_EXPORT RvxStatus rvxiEncodeLoadCodeBlock_JPEG2K_32s_C1R(
    const int32_t* pSrc, int srcStep, RvxiRoiSize codeBlockSize, RvxiEncodeState_JPEG2K* pState,
    RvxiJ2KSubband subband, int magnBits, RvxiMQTermMode mqTermType, int mqRateAppr, int codeStyleFlags,
    int* pSfBits, int* pNOfPasses, int* pNOfTermPasses) {
  (void)mqRateAppr;
  if (!pState) return rvxStatusNullPointer;
  if (pState->tag != kJ2KEncTag || !ownrj_J2KEncSealed(pState)) return rvxStatusBadState;
  if (!pSfBits || !pNOfPasses || !pNOfTermPasses) return rvxStatusNullPointer;
  if (codeBlockSize.height < 1 || codeBlockSize.width < 1) return rvxStatusBadSize;
  if (!pSrc) return rvxStatusNullPointer;
  if (srcStep < 1) return rvxStatusBadStep;
  // The buffers hold blocks up to the size given at allocation, and the
  // magnitude has 31 bit planes.
  if (codeBlockSize.width > pState->maxWidth || codeBlockSize.height > pState->maxHeight)
    return rvxStatusBadSize;
  if (magnBits > 31) return rvxStatusOutOfRange;

  RvxiEncodeState_JPEG2K* s = pState;
  RvxiMQEncoder_JPEG2K* e = s->pCoder;
  const int w = codeBlockSize.width, h = codeBlockSize.height;
  const int S = static_cast<int>(ownrj_J2KFlagStride(w));
  const int rows = static_cast<int>(ownrj_J2KFlagRows(h));
  // The rows lie back to back: one call clears them (the stride of a
  // narrower block and its rows stay inside the buffer made for the
  // maximum size).
  ownrj_Zero_8u(reinterpret_cast<uint8_t*>(s->pFlags), S * rows);

  Model m;
  m.s = s;
  m.e = e;
  m.g.sw = S / 4;
  m.g.F = s->pFlags + m.g.sw + 1;
  m.g.w = w;
  m.g.h = h;
  m.g.zc = ownrj_J2KZCTable(subband);
  m.g.causal = (codeStyleFlags & rvxJ2KStyleVertCausal) != 0;
  m.src = reinterpret_cast<const uint8_t*>(pSrc);
  m.step = srcStep;
  m.segSymbol = (codeStyleFlags & rvxJ2KStyleSegSymbol) != 0;

  e->passCount = 0;
  e->writePos = 0;
  e->passStart = 0;
  e->outputPass = 0;
  ownrj_MQEncoderReset_JPEG2K(e);
  ownrj_J2KCtxReset(e->ctxState, e->ctxMPS);
  ownrj_RawPackerReset_JPEG2K(e);
  e->codedSinceReset = 0;
  e->termMode = static_cast<uint32_t>(mqTermType);
  e->resetCtx = static_cast<uint32_t>(codeStyleFlags & rvxJ2KStyleResetCtx);
  e->termAll = static_cast<uint32_t>(codeStyleFlags & rvxJ2KStyleTermAll);

  uint32_t maxMag = 0;
  for (int y = 0; y < h; ++y) {
    const uint32_t* row = reinterpret_cast<const uint32_t*>(ownrj_Row(pSrc, srcStep, y));
    for (int x = 0; x < w; ++x) maxMag |= row[x] & 0x7FFFFFFFu;
  }
  int sfBits = 0;
  while (sfBits < 31 && (maxMag >> sfBits)) ++sfBits;
  *pSfBits = sfBits;

  const int L = magnBits < 0 ? 32 : 31 - magnBits;
  s->lastPlaneLossless = static_cast<uint32_t>(codeStyleFlags & rvxJ2KStyleLastPlaneLossless);
  s->passCounter = 0;
  s->dist[0] = 0;
  s->lowestPlane = L;
  s->planeExp = 2 * (sfBits - 1 - L) - 13;
  const bool bypass = (codeStyleFlags & rvxJ2KStyleBypass) != 0;
  if (sfBits - 1 >= L) {
    modelPass<false, Pass::Cleanup>(m, sfBits - 1);
    s->planeExp -= 2;
    for (int p = sfBits - 2; p >= L; --p) {
      if (bypass && p < sfBits - 4) {
        modelPass<true, Pass::SigProp>(m, p);
        modelPass<true, Pass::MagRef>(m, p);
      } else {
        modelPass<false, Pass::SigProp>(m, p);
        modelPass<false, Pass::MagRef>(m, p);
      }
      modelPass<false, Pass::Cleanup>(m, p);
      s->planeExp -= 2;
    }
  }
  const int n = e->passCount;
  int segs = 1;
  if (e->termAll) segs = n;
  else
    for (int k = 0; k + 1 < n; ++k) segs += e->raw[k] != e->raw[k + 1];
  *pNOfPasses = n;
  *pNOfTermPasses = segs;

  e->bytesBeforePass = 0;
  e->passStart = 0;
  e->outputPass = 0;
  if (n > 0) {
    e->pDecision = e->pDecisionBuf;
    e->pContext = e->pContextBuf;
    e->passDecisions = static_cast<uint32_t>(e->decisions[0]);
    e->nextDecision = 0;
    e->passBytes = 0;
    e->curPassRaw = static_cast<uint32_t>(e->raw[0]);
  }
  if (e->resetCtx) ownrj_J2KCtxReset(e->ctxState, e->ctxMPS);
  return rvxStatusOk;
}

RVXJ_EXPORT RvxStatus rvxiEncodeGetDist_JPEG2K(const RvxiEncodeState_JPEG2K* pState, int passNumber,
                                               double* pDist) {
  if (!pState) return rvxStatusNullPointer;
  if (pState->tag != kJ2KEncTag || !ownrj_J2KEncSealed(pState)) return rvxStatusBadState;
  if (!pDist) return rvxStatusNullPointer;
  const int count = pState->pCoder->passCount;
  if (count > 109) return rvxStatusBadState;  // beyond the per-pass tables
  if (passNumber < 0 || passNumber >= count) return rvxStatusBadPassIndex;
  // Terms in groups of four: even and odd indices summed apart, then the
  // rest one by one; every term dist x 2^exp is exact.
  auto term = [pState](int j) { return ldexp(static_cast<double>(pState->dist[j]), pState->exp[j]); };
  const int grouped = 4 * ((passNumber + 1) / 4);
  double even = 0.0, odd = 0.0;
  for (int j = 0; j < grouped; j += 2) {
    even += term(j);
    odd += term(j + 1);
  }
  double sum = even + odd;
  for (int j = grouped; j <= passNumber; ++j) sum += term(j);
  *pDist = sum;
  return rvxStatusOk;
}
