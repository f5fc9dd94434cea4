// Progressive code-block decoder: state lifecycle, attach, the pass
// decoders over the MQ decoder and the raw reader, and the decoding step
// that consumes one codeword segment per call (ISO/IEC 15444-1 C.3, D).
#include <stddef.h>
#include <string.h>

#include "jpeg2000/t1_private.h"

static_assert(sizeof(RvxiDecodeCBProgrState_JPEG2K) == 424, "fixed part of the decoder state");
// The record may be shifted by up to 7 bytes to its 8-byte boundary and the
// flag buffer by up to 31 to its 32-byte boundary: within the 472 bytes
// that the reported size adds to the flag buffer.
static_assert(7 + sizeof(RvxiDecodeCBProgrState_JPEG2K) + 31 <= 472, "room for both alignments");
static_assert(sizeof(RvxiDecodeCBProgrState_JPEG2K) <= 440, "fixed part within its bound");
static_assert(offsetof(RvxiDecodeCBProgrState_JPEG2K, ctxState) == 204 &&
                  offsetof(RvxiDecodeCBProgrState_JPEG2K, nextPassKind) == 384,
              "decoder state layout");

namespace {

// Kinds of the next segment's first pass.
enum : uint32_t {
  // The order of the values matters: stepTermAll starts the MQ decoder for values up to
  // kKindCleanupAfterRaw and the raw reader for the two above it. kKindStart means a cleanup pass
  // in the MQ-coded planes, not just the first one, since kKindMagRef leads back to it.
  kKindStart = 0,
  kKindMagRef = 1,
  kKindSigProp = 2,
  kKindCleanupAfterRaw = 3,
  kKindRawMagRef = 4,
  kKindRawSigProp = 5
};

// Bytes for the fixed part, its alignment padding and the flag array. Init rounds the end of the
// fixed part up to a multiple of 32, so the flags begin at most 408 + 31 = 439 bytes in, which the
// 472 covers. The sum is 64-bit so that callers can test it against INT32_MAX.
RVXJ_T1_INLINE int64_t stateSize(RvxiRoiSize s) {
  return ownrj_J2KFlagStride(s.width) * ownrj_J2KFlagRows(s.height) + 472;
}

bool tagOk(const RvxiDecodeCBProgrState_JPEG2K* s) { return s->tag == kJ2KDecTag; }

// The caller's block may lie at any alignment; the record itself starts at
// the block's first 8-byte boundary, so that every member is aligned.
RVXJ_T1_INLINE RvxiDecodeCBProgrState_JPEG2K* recordOf(RvxiDecodeCBProgrState_JPEG2K* p) {
  return reinterpret_cast<RvxiDecodeCBProgrState_JPEG2K*>((reinterpret_cast<uintptr_t>(p) + 7) & ~uintptr_t(7));
}

// The flag buffer starts at the first 32-byte boundary after the record:
// taken from the record's own address, never from a stored pointer.
RVXJ_T1_INLINE uint32_t* flagsOf(const RvxiDecodeCBProgrState_JPEG2K* s) {
  const uintptr_t end = reinterpret_cast<uintptr_t>(s) + sizeof(*s);
  return reinterpret_cast<uint32_t*>((end + 31) & ~uintptr_t(31));
}

// The fields that locate and size the destination and the flag buffer
// cannot be tested against memory the library owns; Init and Attach seal
// them, and a record whose seal does not match is refused.
uint32_t sealOf(const RvxiDecodeCBProgrState_JPEG2K* s) {
  return ownrj_J2KSeal({kJ2KDecTag, ownrj_J2KBits(s->pDst), static_cast<uint32_t>(s->dstStep),
                        static_cast<uint32_t>(s->width), static_cast<uint32_t>(s->height),
                        static_cast<uint32_t>(s->maxWidth), static_cast<uint32_t>(s->maxHeight)});
}

// A record the decoding step may work on: the sealed geometry within the
// maximum size, a plane that the sample words can hold, a raw threshold
// in the same range, contexts inside the MQ table and one of the three
// zero-coding tables.  The decoders' registers are started afresh for every
// segment and are not read before that.
bool stepUsable(const RvxiDecodeCBProgrState_JPEG2K* s) {
  if (s->seal != sealOf(s) || s->width < 1 || s->height < 1) return false;
  if (s->maxWidth > 0 && (s->width > s->maxWidth || s->height > s->maxHeight)) return false;
  if (s->bitPlane > 30 || s->rawThreshold < 0 || s->rawThreshold > 30) return false;
  if (s->pZCTable != rvxJ2KZCTableH.data() && s->pZCTable != rvxJ2KZCTableV.data() &&
      s->pZCTable != rvxJ2KZCTableD.data())
    return false;
  return ownrj_J2KCtxValid(s->ctxState, s->ctxMPS);
}

// The raw reader of a bypass segment: 0xFF past the end, and after an 0xFF
// byte the next byte's most significant bit is a stuffed 0 and is skipped.
// Whole bytes are taken into a 64-bit window at a time (the passes refill it
// once per stripe column); between passes the reader is kept as the byte
// position, the current byte and the index of its next bit.
struct RawReader {
  const uint8_t* seg;
  int len;
  int pos;        // next byte to take into the window
  int n;          // unread bits in the window
  uint64_t buf;   // the unread bits, the next one at bit 63
  uint32_t last;  // the last byte taken (0 before the first)
  RVXJ_T1_INLINE uint32_t at(int i) const { return i < 0 ? 0u : i < len ? seg[i] : 0xFFu; }
  // Bits a byte holds: 7 after an 0xFF byte, else 8.
  RVXJ_T1_INLINE int bitsOf(int i) const { return at(i - 1) == 0xFFu ? 7 : 8; }
  void load(const uint8_t* s, int length, int p, int bitIndex, uint32_t cur) {
    seg = s;
    len = length < 0 ? 0 : length;
    pos = p;
    last = cur;
    n = bitIndex < 0 ? 0 : bitIndex + 1;
    buf = n ? static_cast<uint64_t>(cur & ((2u << bitIndex) - 1)) << (64 - n) : 0;
  }
  RVXJ_T1_INLINE void refill() {
    do {
      const uint32_t b = pos < len ? seg[pos] : 0xFFu;
      const int k = last == 0xFFu ? 7 : 8;
      buf |= static_cast<uint64_t>(b & ((1u << k) - 1)) << (64 - n - k);
      n += k;
      last = b;
      ++pos;
    } while (n <= 56);
  }
  // Gives back the bytes of the window not yet started: the byte state.
  void save(int* pPos, int* pBitIndex, uint8_t* pCur) const {
    int p = pos, m = n;
    while (m > 0 && m >= bitsOf(p - 1)) m -= bitsOf(--p);
    *pPos = p;
    *pBitIndex = m - 1;
    *pCur = static_cast<uint8_t>(at(p - 1));
  }
  // The unread bits of the current byte must be 0101... (the encoder's padding).
  static bool checkTerm(int bitIndex, uint32_t cur) {
    if (bitIndex < 0) return true;
    const uint32_t m = (2u << bitIndex) - 1;
    return (cur & m) == ((0x55u >> (7 - bitIndex)) & m);
  }
};

// The MQ decoder of a pass with its contexts as indices (2 x state + MPS)
// in locals, loaded from and stored back to the record around the pass.
struct MQSource {
  J2KMQDec mq;
  uint8_t cx[20];
  static constexpr bool kSetsRefined = true;
  RVXJ_T1_INLINE uint32_t bit(uint32_t c) { return mq.decodeAt(cx[c]); }
  RVXJ_T1_INLINE uint32_t sign(uint32_t e) { return mq.decodeAt(cx[e & 0xF]) ^ (e >> 31); }
  void load(const uint32_t* st, const uint32_t* mps) {
    for (int k = 0; k < 19; ++k) cx[k] = static_cast<uint8_t>(2 * st[k] + mps[k]);
    cx[19] = 0;
  }
  void store(uint32_t* st, uint32_t* mps) const {
    for (int k = 0; k < 19; ++k) {
      st[k] = cx[k] >> 1u;
      mps[k] = cx[k] & 1u;
    }
  }
};

// Decoding policy of the pass walker: decisions from Src, samples
// reconstructed in the destination at plane p.
template <class Src>
struct DecOp {
  Src src;
  uint8_t* dst;
  ptrdiff_t step;
  uint8_t* stripeBase;
  uint32_t p, halfway, half, mask;
  static constexpr bool kSetsRefined = Src::kSetsRefined;
  RVXJ_T1_INLINE void stripe(int j) { stripeBase = dst + static_cast<ptrdiff_t>(4 * j) * step; }
  // r counts rows inside the current stripe, so stripe() must have been called for that stripe
  // first; step is in bytes, c in samples.
  RVXJ_T1_INLINE uint32_t* at(int r, int c) {
    return reinterpret_cast<uint32_t*>(stripeBase + r * step) + c;
  }
  RVXJ_T1_INLINE uint32_t zc(uint32_t cx, int, int) { return src.bit(cx); }
  RVXJ_T1_INLINE uint32_t sign(uint32_t e, int, int) { return src.sign(e); }
  // A new significant sample: sign and 1.5 x 2^p.
  RVXJ_T1_INLINE void sig(int r, int c, uint32_t neg) { *at(r, c) = (neg << 31) | halfway; }
  // Refinement: bit p takes d, the bits below become the mid-point 2^(p-1).
  RVXJ_T1_INLINE uint32_t mr(uint32_t cx, int r, int c) {
    // Example: a sample that became significant at plane 3 holds 12. At plane 2 the mask keeps bit
    // 3 and those above, the sign included, and half is 2, so d = 1 gives 8 + 4 + 2 = 14 and d = 0
    // gives 8 + 2 = 10.
    const uint32_t d = src.bit(cx);
    uint32_t* s = at(r, c);
    *s = (*s & mask) | (d << p) | half;
    return d;
  }
  // Returns -1 when none of the four samples of the column becomes significant, else the row of
  // the first that does, sent as two bits with the high one first: bits 1, 0 give row 2. The run
  // decision uses context 1, the position bits context 0.
  RVXJ_T1_INLINE int runLength(int) {
    if (!src.bit(1)) return -1;
    int r = static_cast<int>(src.bit(0)) << 1;
    return r | static_cast<int>(src.bit(0));
  }
};

// The per-pass values of the current plane, kept in the record.
uint32_t planeValues(RvxiDecodeCBProgrState_JPEG2K* s) {
  const uint32_t p = static_cast<uint32_t>(s->bitPlane);
  s->planeOne = 1u << p;
  s->planeHalfway = (3u << p) >> 1;
  s->planeHalf = (1u << p) >> 1;
  s->planeMask = p >= 31 ? 0u : ~0u << (p + 1);
  return p;
}

template <class Src>
void initOp(DecOp<Src>& op, RvxiDecodeCBProgrState_JPEG2K* s) {
  const uint32_t p = planeValues(s);
  op.dst = reinterpret_cast<uint8_t*>(s->pDst);
  op.step = s->dstStep;
  op.stripeBase = op.dst;
  op.p = p;
  op.halfway = s->planeHalfway;
  op.half = s->planeHalf;
  op.mask = s->planeMask;
}

J2KWalk walkOf(const RvxiDecodeCBProgrState_JPEG2K* s) {
  J2KWalk g;
  g.sw = static_cast<ptrdiff_t>(ownrj_J2KFlagStride(s->width) / 4);
  g.F = flagsOf(s) + g.sw + 1;
  g.w = s->width;
  g.h = s->height;
  g.zc = s->pZCTable;
  g.causal = (s->styleFlags & rvxJ2KStyleVertCausal) != 0;
  return g;
}

enum class Pass { SigProp, MagRef, Cleanup };

// One MQ-coded pass at the current plane, on the MQ decoder held in the
// state.  Returns true when a requested check found corrupt data.
template <Pass P>
bool mqPass(RvxiDecodeCBProgrState_JPEG2K* s, bool checkTerm) {
  DecOp<MQSource> op;
  initOp(op, s);
  op.src.mq.seg = s->mqSeg;
  op.src.mq.len = s->mqLen;
  op.src.mq.pos = s->mqPos;
  op.src.mq.A = s->mqA;
  op.src.mq.C = s->mqC;
  op.src.mq.CT = s->mqCT;
  op.src.mq.marker = s->mqMarker;
  // The step checked the contexts: every index is below 94.
  op.src.load(s->ctxState, s->ctxMPS);
  const J2KWalk g = walkOf(s);
  bool bad = false;
  if (P == Pass::SigProp) ownrj_J2KSigPropPass(op, g);
  if (P == Pass::MagRef) ownrj_J2KMagRefPass(op, g);
  if (P == Pass::Cleanup) {
    ownrj_J2KCleanupPass(op, g);
    if (s->styleFlags & rvxJ2KStyleSegSymbol) {
      uint32_t sym = op.src.bit(0) << 3;
      sym |= op.src.bit(0) << 2;
      sym |= op.src.bit(0) << 1;
      sym |= op.src.bit(0);
      bad = sym != 0xA;
    }
  }
  if (checkTerm && !op.src.mq.checkTerm()) bad = true;
  s->mqPos = op.src.mq.pos;
  s->mqA = op.src.mq.A;
  s->mqC = op.src.mq.C;
  s->mqCT = op.src.mq.CT;
  s->mqMarker = op.src.mq.marker;
  op.src.store(s->ctxState, s->ctxMPS);
  if (s->styleFlags & rvxJ2KStyleResetCtx) ownrj_J2KCtxReset(s->ctxState, s->ctxMPS);
  return bad;
}

// ---- raw (bypass) passes ----
// Raw bits are as likely 1 as 0, so the raw passes take no branch on a
// bit or on a sample's eligibility: within a stripe column that has work,
// every sample takes 0 or 1 bits by its eligibility, a decision becomes an
// all-ones or all-zero mask, and the sample and flag updates are applied
// through it.  The column's own two words stay in registers, the side
// words' updates are gathered and stored once per column.  The window is
// refilled once per column (a column takes at most 8 bits).

// Takes one bit when e is 1, none when e is 0.
RVXJ_T1_INLINE uint32_t rawTake(RawReader& rd, uint32_t e) {
  const uint32_t d = static_cast<uint32_t>(rd.buf >> 63) & e;
  rd.buf <<= e;
  rd.n -= static_cast<int>(e);
  return d;
}

// The eligible halves of a word for significance propagation: bit 15
// (upper) and bit 31 (lower) of the result.
RVXJ_T1_INLINE uint32_t spEligible(uint32_t W) { return ~W & (W << 2) & 0x80008000u; }

// Geometry of one stripe: its sample rows (rows past the block repeat its
// last row; their halves are never eligible, so they are written back
// unchanged) and the halves that exist.
struct RawStripe {
  uint32_t* row[4];
  uint32_t existA, existB;  // bits 15 and 31 of the halves that exist
  void set(uint8_t* dst, ptrdiff_t step, int y, int nr) {
    for (int r = 0; r < 4; ++r) row[r] = reinterpret_cast<uint32_t*>(dst + (y + (r < nr ? r : nr - 1)) * step);
    existA = nr > 1 ? 0x80008000u : 0x8000u;
    existB = nr > 3 ? 0x80008000u : nr > 2 ? 0x8000u : 0u;
  }
};

// Bits that a sample becoming significant sets in the flag words about it
// (those of ownrj_J2KSigUpper / ownrj_J2KSigLower), by its half (0 upper,
// 1 lower), the word and k = 0 (it stays insignificant), 1 (positive) or 2
// (negative): one load and OR per word instead of a shift and a mask.
// Words: its own; the vertical neighbour (above an upper sample, below a
// lower one); left and right in its own word row; left and right of the
// vertical neighbour.
enum { kOwnWord, kVertWord, kLeftWord, kRightWord, kVertLeftWord, kVertRightWord };
struct SigBits {
  uint32_t v[2][6][4];
};
constexpr SigBits makeSigBits() {
  SigBits t{};
  for (uint32_t neg = 0; neg < 2; ++neg) {
    const uint32_t k = 1 + neg;
    t.v[0][kOwnWord][k] = 0x2020C000u | (neg << 26);
    t.v[0][kVertWord][k] = 0x20100000u | (neg << 25);
    t.v[0][kLeftWord][k] = 0x20042040u | (neg << 11);
    t.v[0][kRightWord][k] = 0x20082080u | (neg << 12);
    t.v[0][kVertLeftWord][k] = 0x20010000u;
    t.v[0][kVertRightWord][k] = 0x20020000u;
    t.v[1][kOwnWord][k] = 0xC0002010u | (neg << 9);
    t.v[1][kVertWord][k] = 0x2020u | (neg << 10);
    t.v[1][kLeftWord][k] = 0x20402001u | (neg << 27);
    t.v[1][kRightWord][k] = 0x20802002u | (neg << 28);
    t.v[1][kVertLeftWord][k] = 0x2004u;
    t.v[1][kVertRightWord][k] = 0x2008u;
  }
  return t;
}
constexpr SigBits kSigBits = makeSigBits();

// Significance propagation of the sample at *smp with eligibility e (0 or
// 1): the bit, then the sign bit when it is 1; the visited bit `visit` of
// its word W when eligible.  Returns k of kSigBits.
RVXJ_T1_INLINE uint32_t rawSpSample(RawReader& rd, uint32_t e, uint32_t* smp, uint32_t halfway, uint32_t& W,
                                    uint32_t visit) {
  const uint64_t buf = rd.buf;
  const uint32_t d = e & static_cast<uint32_t>(buf >> 63);
  const uint32_t neg = d & static_cast<uint32_t>(buf >> 62);
  const uint32_t used = e + d;
  rd.buf = buf << used;
  rd.n -= static_cast<int>(used);
  const uint32_t old = *smp;
  *smp = old ^ ((old ^ ((neg << 31) | halfway)) & (0u - d));
  W |= visit & (0u - e);
  return d + neg;
}

// One stripe column of the raw significance-propagation pass: words a
// (rows 0-1) and a + sw (rows 2-3).
RVXJ_T1_INLINE void rawSpColumn(RawReader& rd, uint32_t* a, ptrdiff_t sw, const RawStripe& st, int c,
                                uint32_t halfway, bool skipUp) {
  uint32_t* b = a + sw;
  uint32_t A = *a, B = *b;
  if (((spEligible(A) & st.existA) | (spEligible(B) & st.existB)) == 0) return;
  if (rd.n < 8) rd.refill();
  const auto& U = kSigBits.v[0];
  const auto& L = kSigBits.v[1];
  uint32_t aL = 0, aR = 0, bL = 0, bR = 0, k;
  // Row 0: upper half of a.
  k = rawSpSample(rd, (spEligible(A) & st.existA & 0x8000u) >> 15, st.row[0] + c, halfway, A, 0x4000u);
  A |= U[kOwnWord][k];
  aL |= U[kLeftWord][k];
  aR |= U[kRightWord][k];
  if (!skipUp) {
    a[-sw] |= U[kVertWord][k];
    a[-sw - 1] |= U[kVertLeftWord][k];
    a[-sw + 1] |= U[kVertRightWord][k];
  }
  // Row 1: lower half of a.
  k = rawSpSample(rd, (spEligible(A) & st.existA) >> 31, st.row[1] + c, halfway, A, 0x40000000u);
  A |= L[kOwnWord][k];
  aL |= L[kLeftWord][k];
  aR |= L[kRightWord][k];
  B |= L[kVertWord][k];
  bL |= L[kVertLeftWord][k];
  bR |= L[kVertRightWord][k];
  // Row 2: upper half of b.
  k = rawSpSample(rd, (spEligible(B) & st.existB & 0x8000u) >> 15, st.row[2] + c, halfway, B, 0x4000u);
  B |= U[kOwnWord][k];
  bL |= U[kLeftWord][k];
  bR |= U[kRightWord][k];
  A |= U[kVertWord][k];
  aL |= U[kVertLeftWord][k];
  aR |= U[kVertRightWord][k];
  // Row 3: lower half of b.
  k = rawSpSample(rd, (spEligible(B) & st.existB) >> 31, st.row[3] + c, halfway, B, 0x40000000u);
  B |= L[kOwnWord][k];
  bL |= L[kLeftWord][k];
  bR |= L[kRightWord][k];
  if (st.existB >> 31) {  // the word row below exists only under a whole stripe
    b[sw] |= L[kVertWord][k];
    b[sw - 1] |= L[kVertLeftWord][k];
    b[sw + 1] |= L[kVertRightWord][k];
  }
  *a = A;
  *b = B;
  a[-1] |= aL;
  a[1] |= aR;
  b[-1] |= bL;
  b[1] |= bR;
}

// Refinement of the sample at *smp when e is 1; unchanged when 0: with em
// = e ? ~0 : 0, the bits below p + 1 are cleared only under em, and bit p
// (one) and the mid-point below it (half) are set only under the bit and em.
RVXJ_T1_INLINE void rawRefine(RawReader& rd, uint32_t e, uint32_t* smp, uint32_t one, uint32_t half, uint32_t mask) {
  const uint32_t d = rawTake(rd, e);
  const uint32_t em = 0u - e;
  *smp = (*smp & (mask | ~em)) | (half & em) | (one & (0u - d));
}

// One stripe column of the raw refinement pass (significant, not visited).
RVXJ_T1_INLINE void rawMrColumn(RawReader& rd, const uint32_t* a, ptrdiff_t sw, const RawStripe& st, int c,
                                uint32_t one, uint32_t half, uint32_t mask) {
  const uint32_t A = a[0], B = a[sw];
  const uint32_t eA = (A >> 1) & ~A & (st.existA >> 1), eB = (B >> 1) & ~B & (st.existB >> 1);
  if ((eA | eB) == 0) return;
  if (rd.n < 4) rd.refill();
  rawRefine(rd, (eA >> 14) & 1, st.row[0] + c, one, half, mask);
  rawRefine(rd, eA >> 30, st.row[1] + c, one, half, mask);
  rawRefine(rd, (eB >> 14) & 1, st.row[2] + c, one, half, mask);
  rawRefine(rd, eB >> 30, st.row[3] + c, one, half, mask);
}

template <Pass P>
bool rawPass(RvxiDecodeCBProgrState_JPEG2K* s, bool checkTerm) {
  planeValues(s);
  const uint32_t one = s->planeOne, halfway = s->planeHalfway, half = s->planeHalf, mask = s->planeMask;
  RawReader rd;
  rd.load(s->rawSeg, s->rawLen, s->rawPos, s->rawBitIndex, s->rawByte);
  const J2KWalk g = walkOf(s);
  uint8_t* dst = reinterpret_cast<uint8_t*>(s->pDst);
  const ptrdiff_t step = s->dstStep;
  RawStripe st;
  for (int j = 0, y = 0; y < g.h; ++j, y += 4) {
    st.set(dst, step, y, g.h - y < 4 ? g.h - y : 4);
    uint32_t* f0 = g.F + 2 * j * g.sw;
    if (P == Pass::SigProp) {
      for (int c = 0; c < g.w; ++c) rawSpColumn(rd, f0 + c, g.sw, st, c, halfway, g.causal);
    } else {
      for (int c = 0; c < g.w; ++c) rawMrColumn(rd, f0 + c, g.sw, st, c, one, half, mask);
    }
  }
  rd.save(&s->rawPos, &s->rawBitIndex, &s->rawByte);
  return checkTerm && !RawReader::checkTerm(s->rawBitIndex, s->rawByte);
}

// Starts the MQ decoder on a new segment and stores its registers for mqPass. The contexts are
// left as they are, since a new segment does not by itself restart the adaptation.
void mqStart(RvxiDecodeCBProgrState_JPEG2K* s, const uint8_t* seg, int len) {
  J2KMQDec mq;
  mq.start(seg, len);
  s->mqSeg = seg;
  s->mqLen = mq.len;
  s->mqPos = mq.pos;
  s->mqA = mq.A;
  s->mqC = mq.C;
  s->mqCT = mq.CT;
  s->mqMarker = mq.marker;
}

// Puts the state in the same condition as RawReader::start. A negative length counts as zero, and
// the reader then delivers 1-bits.
void rawStart(RvxiDecodeCBProgrState_JPEG2K* s, const uint8_t* seg, int len) {
  s->rawSeg = seg;
  s->rawLen = len < 0 ? 0 : len;
  s->rawPos = 0;
  s->rawBitIndex = -1;
  s->rawByte = 0;
}

// One segment without terminate-all: the first MQ segment (down to the
// cleanup at plane T), then alternating raw and MQ segments.
bool stepSegments(RvxiDecodeCBProgrState_JPEG2K* s, const uint8_t* seg, int len) {
  const bool check = (s->styleFlags & rvxJ2KDecCheckTerm) != 0;
  // With bypass and 10 planes, T is 6: the first segment holds the cleanup at plane 9 and three
  // passes for each of planes 8, 7 and 6, ten in all, and raw coding begins at plane 5. Without
  // bypass T is 0, so a single segment runs down to plane 0.
  const int T = s->rawThreshold;
  int n = s->passCounter;
  bool bad = false;
  switch (s->nextPassKind) {
    case kKindRawSigProp:
      rawStart(s, seg, len);
      rawPass<Pass::SigProp>(s, false);
      --n;
      // The padding is checked after the refinement pass, which ends the raw segment, and whatever
      // the check flag says. If the passes run out after significance propagation, no check is
      // made. On failure the refinement pass stays in the count.
      if (n > 0) {
        if (rawPass<Pass::MagRef>(s, true)) {
          bad = true;
          break;
        }
        --n;
        s->nextPassKind = kKindCleanupAfterRaw;
      }
      break;
    case kKindCleanupAfterRaw:
      mqStart(s, seg, len);
      if (mqPass<Pass::Cleanup>(s, check)) {
        bad = true;
        break;
      }
      --n;
      // The plane goes down only if passes are left, so after the last pass the state still
      // reports the plane that was decoded.
      if (n > 0) {
        --s->bitPlane;
        s->nextPassKind = kKindRawSigProp;
      }
      break;
    default:
      mqStart(s, seg, len);
      do {
        // The check is asked for only at plane T, where the segment ends. In a higher plane the
        // decoder is still in the middle of the segment and its registers say nothing about
        // termination.
        if (mqPass<Pass::Cleanup>(s, check && s->bitPlane == T)) {
          bad = true;
          break;
        }
        --n;
        if (s->bitPlane <= T) {
          if (n >= 1) {
            --s->bitPlane;
            s->nextPassKind = kKindRawSigProp;
          }
          break;
        }
        if (n < 1) break;
        --s->bitPlane;
        // The results of these two passes can be dropped: without a termination check, only a
        // cleanup pass with a segmentation symbol can report corrupt data.
        mqPass<Pass::SigProp>(s, false);
        if (--n < 1) break;
        mqPass<Pass::MagRef>(s, false);
        --n;
      } while (n > 0);
      break;
  }
  s->passCounter = n;
  return bad;
}

// One pass per segment (terminate-all).
bool stepTermAll(RvxiDecodeCBProgrState_JPEG2K* s, const uint8_t* seg, int len) {
  const bool check = (s->styleFlags & rvxJ2KDecCheckTerm) != 0;
  bool bad = false;
  // An unknown kind is a first cleanup pass, on a fresh MQ decoder.
  const uint32_t kind = s->nextPassKind <= kKindRawSigProp ? s->nextPassKind : kKindStart;
  if (kind <= kKindCleanupAfterRaw) mqStart(s, seg, len);
  else rawStart(s, seg, len);
  switch (kind) {
    case kKindSigProp:
      bad = mqPass<Pass::SigProp>(s, check);
      s->nextPassKind = kKindMagRef;
      break;
    case kKindMagRef:
      bad = mqPass<Pass::MagRef>(s, check);
      s->nextPassKind = kKindStart;
      break;
    case kKindRawSigProp:
      bad = rawPass<Pass::SigProp>(s, true);
      s->nextPassKind = kKindRawMagRef;
      break;
    case kKindRawMagRef:
      bad = rawPass<Pass::MagRef>(s, true);
      s->nextPassKind = kKindCleanupAfterRaw;
      break;
    default:  // a cleanup pass, first or after raw passes
      bad = mqPass<Pass::Cleanup>(s, check);
      if (!bad) {
        s->nextPassKind =
            (kind == kKindStart && s->bitPlane - 1 >= s->rawThreshold) ? kKindSigProp : kKindRawSigProp;
        --s->bitPlane;
      }
      break;
  }
  --s->passCounter;
  return bad;
}

}  // namespace

RVXJ_EXPORT RvxStatus rvxiDecodeCBProgrGetStateSize_JPEG2K(RvxiRoiSize codeBlockMaxSize, int* pStateSize) {
  if (codeBlockMaxSize.height < 1 || codeBlockMaxSize.width < 1) return rvxStatusBadSize;
  if (!pStateSize) return rvxStatusNullPointer;
  const int64_t size = stateSize(codeBlockMaxSize);
  // A size that does not fit the 32-bit result could not be allocated.
  if (size > INT32_MAX) return rvxStatusBadSize;
  *pStateSize = static_cast<int>(size);
  return rvxStatusOk;
}

RVXJ_EXPORT RvxStatus rvxiDecodeGetBufSize_JPEG2K(RvxiRoiSize codeBlockMaxSize, int* pSize) {
  return rvxiDecodeCBProgrGetStateSize_JPEG2K(codeBlockMaxSize, pSize);
}

void ownrj_J2KDecInit(RvxiDecodeCBProgrState_JPEG2K* pState, int maxWidth, int maxHeight) {
  RvxiDecodeCBProgrState_JPEG2K* s = recordOf(pState);
  s->tag = kJ2KDecTag;
  s->attached = 0;
  s->maxWidth = maxWidth;
  s->maxHeight = maxHeight;
  s->pDst = nullptr;
  s->dstStep = s->width = s->height = 0;
  s->seal = sealOf(s);
  s->pFlagsAligned = flagsOf(s);
}

RVXJ_EXPORT RvxStatus rvxiDecodeCBProgrInit_JPEG2K(RvxiDecodeCBProgrState_JPEG2K* pState) {
  if (!pState) return rvxStatusNullPointer;
  // The size of caller memory is not known here: the caller vouches for it.
  ownrj_J2KDecInit(pState, 0, 0);
  return rvxStatusOk;
}

RVXJ_EXPORT RvxStatus rvxiDecodeCBProgrInitAlloc_JPEG2K(RvxiDecodeCBProgrState_JPEG2K** ppState,
                                                        RvxiRoiSize codeBlockMaxSize) {
  if (!ppState) return rvxStatusNullPointer;
  if (codeBlockMaxSize.height < 1 || codeBlockMaxSize.width < 1) return rvxStatusBadSize;
  const int64_t size = stateSize(codeBlockMaxSize);
  void* p = size > INT32_MAX ? nullptr : ownrj_Malloc(static_cast<int>(size));
  if (!p) {
    *ppState = nullptr;
    return rvxStatusNoMemory;
  }
  auto* s = static_cast<RvxiDecodeCBProgrState_JPEG2K*>(p);
  ownrj_J2KDecInit(s, codeBlockMaxSize.width, codeBlockMaxSize.height);
  *ppState = s;
  return rvxStatusOk;
}

RVXJ_EXPORT RvxStatus rvxiDecodeCBProgrFree_JPEG2K(RvxiDecodeCBProgrState_JPEG2K* pState) {
  if (!pState) return rvxStatusNullPointer;
  if (!tagOk(recordOf(pState))) return rvxStatusBadState;
  ownrj_Free(pState);
  return rvxStatusOk;
}

RVXJ_EXPORT RvxStatus rvxiDecodeCBProgrAttach_JPEG2K_32s_C1R(int32_t* pDst, int dstStep,
                                                             RvxiRoiSize codeBlockSize,
                                                             RvxiDecodeCBProgrState_JPEG2K* pState,
                                                             RvxiJ2KSubband subband, int sfBits,
                                                             int codeStyleFlags) {
  if (!pState) return rvxStatusNullPointer;
  RvxiDecodeCBProgrState_JPEG2K* s = recordOf(pState);
  // The maximum size is only trusted under the seal of Init or an attach.
  if (!tagOk(s) || s->seal != sealOf(s)) return rvxStatusBadState;
  if (!pDst) return rvxStatusNullPointer;
  if (dstStep < 1) return rvxStatusBadStep;
  if (codeBlockSize.height < 1 || codeBlockSize.width < 1) return rvxStatusBadSize;
  // The flag buffer of a state made for a known size holds no larger block.
  if (s->maxWidth > 0 && (codeBlockSize.width > s->maxWidth || codeBlockSize.height > s->maxHeight))
    return rvxStatusBadSize;
  // The magnitude has 31 bits: more planes cannot be reconstructed.
  if (sfBits > 31) return rvxStatusOutOfRange;
  const int w = codeBlockSize.width, h = codeBlockSize.height;
  s->styleFlags = static_cast<uint32_t>(codeStyleFlags);
  s->pDst = pDst;
  s->dstStep = dstStep;
  s->width = w;
  s->height = h;
  if (!(codeStyleFlags & rvxJ2KDecKeepDst)) {
    for (int y = 0; y < h; ++y) ownrj_Zero_8u(reinterpret_cast<uint8_t*>(ownrj_Row(pDst, dstStep, y)), 4 * w);
  }
  const int S = static_cast<int>(ownrj_J2KFlagStride(w));
  const int rows = static_cast<int>(ownrj_J2KFlagRows(h));
  s->seal = sealOf(s);
  s->pFlags = s->pFlagsAligned = flagsOf(s);
  s->flagStride = S;
  if (!(codeStyleFlags & rvxJ2KDecKeepFlags)) {
    uint8_t* f = reinterpret_cast<uint8_t*>(s->pFlags);
    for (int r = 0; r < rows; ++r) ownrj_Zero_8u(f + static_cast<ptrdiff_t>(r) * S, S);
  }
  ownrj_J2KCtxReset(s->ctxState, s->ctxMPS);
  s->stripeStep = static_cast<int32_t>(4u * static_cast<uint32_t>(dstStep));
  s->pSample = s->pColumn = s->pStripe = s->pRowEnd = pDst;
  s->pFlagWord0 = s->pFlagWord1 = s->pFlags;
  s->flagStride2 = 2 * S;
  s->flagOffs[0] = -S;
  s->flagOffs[1] = S;
  s->flagOffs[2] = -S - 4;
  s->flagOffs[3] = -S + 4;
  s->flagOffs[4] = S - 4;
  s->flagOffs[5] = S + 4;
  s->rowsDone = 0;
  s->pZCTable = ownrj_J2KZCTable(subband);
  s->rawThreshold = (codeStyleFlags & rvxJ2KStyleBypass) && sfBits > 4 ? sfBits - 4 : 0;
  s->bitPlane = sfBits > INT32_MIN ? sfBits - 1 : INT32_MIN;
  s->passCounter = 0;
  s->nextPassKind = kKindStart;
  s->errorLatch = 0;
  s->attached = 1;
  return rvxStatusOk;
}

RVXJ_EXPORT RvxStatus rvxiDecodeCBProgrSetPassCounter_JPEG2K(int nPasses,
                                                             RvxiDecodeCBProgrState_JPEG2K* pState) {
  if (!pState) return rvxStatusNullPointer;
  RvxiDecodeCBProgrState_JPEG2K* s = recordOf(pState);
  if (!tagOk(s)) return rvxStatusBadState;
  s->passCounter = nPasses;
  return rvxStatusOk;
}

RVXJ_EXPORT RvxStatus rvxiDecodeCBProgrGetPassCounter_JPEG2K(RvxiDecodeCBProgrState_JPEG2K* pState,
                                                             int* pNOfResidualPasses) {
  if (!pState || !pNOfResidualPasses) return rvxStatusNullPointer;
  const RvxiDecodeCBProgrState_JPEG2K* s = recordOf(pState);
  if (!tagOk(s)) return rvxStatusBadState;
  *pNOfResidualPasses = s->passCounter;
  return rvxStatusOk;
}

RVXJ_EXPORT RvxStatus rvxiDecodeCBProgrGetCurBitPlaneNum_JPEG2K(RvxiDecodeCBProgrState_JPEG2K* pState,
                                                                int* pBitPlaneNum) {
  if (!pState) return rvxStatusNullPointer;
  const RvxiDecodeCBProgrState_JPEG2K* s = recordOf(pState);
  if (!tagOk(s)) return rvxStatusBadState;
  if (!pBitPlaneNum) return rvxStatusNullPointer;
  *pBitPlaneNum = s->bitPlane;
  return rvxStatusOk;
}

RVXJ_EXPORT RvxStatus rvxiDecodeCBProgrStep_JPEG2K(const uint8_t* pSrc, int srcLen,
                                                   RvxiDecodeCBProgrState_JPEG2K* pState) {
  if (!pSrc || !pState) return rvxStatusNullPointer;
  RvxiDecodeCBProgrState_JPEG2K* s = recordOf(pState);
  if (!tagOk(s)) return rvxStatusBadState;
  if (!s->attached) return rvxStatusNotAttached;
  if (s->errorLatch) return rvxStatusCorruptCodeBlock;
  if (s->passCounter < 1 || s->bitPlane < 0) return rvxStatusOk;
  if (!stepUsable(s)) return rvxStatusBadState;
  const bool bad =
      (s->styleFlags & rvxJ2KStyleTermAll) ? stepTermAll(s, pSrc, srcLen) : stepSegments(s, pSrc, srcLen);
  if (bad) {
    s->errorLatch = 1;
    return rvxStatusCorruptCodeBlock;
  }
  return rvxStatusOk;
}
