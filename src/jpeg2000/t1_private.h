// Tier-1 internals shared by the code-block encoder and decoder: the
// constant tables of the context model and the MQ coder, the flag-buffer
// geometry and significance update, and the pass walker that both sides run
// with their own coding policy (ISO/IEC 15444-1 Annex D).
#ifndef RVXJ_JPEG2000_T1_PRIVATE_H
#define RVXJ_JPEG2000_T1_PRIVATE_H

#include <stddef.h>
#include <stdint.h>

#include <initializer_list>

#include "core/own.h"
#include "jpeg2000/t1_tables.h"

#define RVXJ_T1_INLINE inline __attribute__((always_inline))

typedef uint32_t RvxiJ2KFlagWord;

constexpr uint32_t kJ2KDecTag = 0x434D4150u;  // "PAMC" in memory order
constexpr uint32_t kJ2KEncTag = 0x4C4D5344u;  // "DSML" in memory order

inline const uint32_t* ownrj_J2KZCTable(int subband) {
  return subband == 2 ? rvxJ2KZCTableV.data() : subband == 3 ? rvxJ2KZCTableD.data() : rvxJ2KZCTableH.data();
}

// Row stride of the flag buffer in bytes: one word per column plus a border
// word on each side, rounded up to 32 bytes.
inline int64_t ownrj_J2KFlagStride(int width) { return (4 * static_cast<int64_t>(width) + 8 + 31) & ~int64_t(31); }
inline int64_t ownrj_J2KFlagRows(int height) { return (static_cast<int64_t>(height) + 1) / 2 + 2; }

inline void ownrj_J2KCtxReset(uint32_t* state, uint32_t* mps) {
  for (int i = 0; i < 19; ++i) {
    state[i] = rvxJ2KCtxInitState[i];
    mps[i] = rvxJ2KCtxInitMPS[i];
  }
}

// A check word over the fields of a state record that describe memory the
// library cannot test (a caller's destination, the size a buffer was made
// for, owned blocks): a record whose fields no longer match it is refused.
inline uint32_t ownrj_J2KSeal(std::initializer_list<uint64_t> fields) {
  uint64_t h = 0x9E3779B97F4A7C15ull;
  for (uint64_t v : fields) {
    h ^= v + 0x632BE59BD9B4E019ull + (h << 6) + (h >> 2);
    h ^= h >> 31;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 29;
  }
  return static_cast<uint32_t>(h ^ (h >> 32));
}
inline uint64_t ownrj_J2KBits(const void* p) { return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p)); }

// Context states index the 47-entry MQ table; MPS values are 0 or 1.
inline bool ownrj_J2KCtxValid(const uint32_t* state, const uint32_t* mps) {
  uint32_t bad = 0;
  for (int i = 0; i < 19; ++i) bad |= (state[i] > 46) | (mps[i] > 1);
  return bad == 0;
}

// ---- significance update (flag word bits: see the pass walker) ----
// The upper sample of word w (row 2k) became significant.  skipUp leaves out
// the word row above (vertically causal mode, first row of a stripe).
RVXJ_T1_INLINE void ownrj_J2KSigUpper(uint32_t* w, ptrdiff_t sw, uint32_t neg, bool skipUp) {
  w[0] |= 0x2020C000u | (neg << 26);
  w[1] |= 0x20082080u | (neg << 12);
  w[-1] |= 0x20042040u | (neg << 11);
  if (!skipUp) {
    w[-sw] |= 0x20100000u | (neg << 25);
    w[-sw - 1] |= 0x20010000u;
    w[-sw + 1] |= 0x20020000u;
  }
}
// The lower sample of word w (row 2k+1) became significant.
RVXJ_T1_INLINE void ownrj_J2KSigLower(uint32_t* w, ptrdiff_t sw, uint32_t neg) {
  w[0] |= 0xC0002010u | (neg << 9);
  w[sw] |= 0x2020u | (neg << 10);
  w[sw - 1] |= 0x2004u;
  w[sw + 1] |= 0x2008u;
  w[1] |= 0x20802002u | (neg << 28);
  w[-1] |= 0x20402001u | (neg << 27);
}

// ---- the pass walker ----
// Flag word of pair k (rows 2k, 2k+1), column c: F[k * sw + c]; each 16-bit
// half describes one sample: bits 0-7 neighbour significance (diagonals,
// below, above, right, left), 8 refined, 9-12 signs of below/above/right/
// left, 13 any neighbour significant, 14 visited, 15 significant.
//
// A policy Op supplies, for the sample at row r of the stripe, column c:
//   uint32_t zc(uint32_t ctx, int r, int c)        zero-coding decision (bit p)
//   uint32_t sign(uint32_t scEntry, int r, int c)  the sign (1 = negative)
//   void sig(int r, int c, uint32_t neg)          the sample became significant
//   uint32_t mr(uint32_t ctx, int r, int c)        one refinement
//   int runLength(int c)                          run-length branch: row or -1
//   void stripe(int j)                            the walk enters stripe j
// and kSetsRefined (MQ refinement passes set bit 8, raw ones need not).
struct J2KWalk {
  uint32_t* F;  // word of pair 0, column 0
  ptrdiff_t sw; // words per flag row
  int w, h;
  const uint32_t* zc;
  bool causal;
};

// Zero coding of one half of word fw (the upper sample at row r, or the
// lower one at r): on 1 the sign follows and the sample becomes
// significant; on 0 the sample is marked visited when `visit` is set.
template <bool UPPER, class Op>
RVXJ_T1_INLINE void ownrj_J2KCodeHalf(Op& op, const J2KWalk& g, uint32_t* fw, uint32_t W, int r, int c, bool skipUp,
                                      bool visit) {
  const uint32_t half = UPPER ? W : W >> 16;
  if (op.zc(g.zc[half & 0xFF], r, c)) {
    const uint32_t neg = op.sign(rvxJ2KSCTable[(half >> 4) & 0x1FF], r, c);
    op.sig(r, c, neg);
    if (UPPER) ownrj_J2KSigUpper(fw, g.sw, neg, skipUp);
    else ownrj_J2KSigLower(fw, g.sw, neg);
  } else if (visit) {
    *fw |= UPPER ? 0x4000u : 0x40000000u;
  }
}

// The walk of every pass: stripes of four rows, columns left to right, the
// two flag words of a stripe column (rows 0-1 and 2-3); col(op, a, b, nr, c)
// codes one column of nr rows.  The policy and the geometry are copied to
// locals so that the coder registers stay in registers although the flag
// and sample stores could alias them.
template <class Op, class Col>
RVXJ_T1_INLINE void ownrj_J2KWalk(Op& opRef, const J2KWalk& g, Col col) {
  Op op = opRef;
  const int h = g.h, w = g.w;
  const ptrdiff_t sw = g.sw;
  for (int j = 0, y = 0; y < h; ++j, y += 4) {
    const int nr = h - y < 4 ? h - y : 4;
    uint32_t* f0 = g.F + 2 * j * sw;
    op.stripe(j);
    for (int c = 0; c < w; ++c) col(op, f0 + c, f0 + sw + c, nr, c);
  }
  opRef = op;
}

// Significance propagation: insignificant samples with a significant
// neighbour (bit 15 clear, bit 13 set); a word with neither is passed over.
template <class Op>
RVXJ_T1_INLINE void ownrj_J2KSpWord(Op& op, const J2KWalk& g, uint32_t* fw, int r0, int n, int c, bool skipUp) {
  uint32_t W = *fw;
  if (((~W & (W << 2)) & 0x80008000u) == 0) return;
  if ((W & 0xA000u) == 0x2000u) {
    ownrj_J2KCodeHalf<true>(op, g, fw, W, r0, c, skipUp, true);
    W = *fw;
  }
  if (n > 1 && ((W >> 16) & 0xA000u) == 0x2000u) ownrj_J2KCodeHalf<false>(op, g, fw, W, r0 + 1, c, false, true);
}

template <class Op>
void ownrj_J2KSigPropPass(Op& opRef, const J2KWalk& gRef) {
  const J2KWalk g = gRef;
  ownrj_J2KWalk(opRef, g, [&g](Op& op, uint32_t* a, uint32_t* b, int nr, int c) {
    ownrj_J2KSpWord(op, g, a, 0, nr < 2 ? nr : 2, c, g.causal);
    if (nr > 2) ownrj_J2KSpWord(op, g, b, 2, nr - 2, c, false);
  });
}

// Magnitude refinement: significant samples not visited in this plane.
template <class Op>
RVXJ_T1_INLINE void ownrj_J2KMrWord(Op& op, uint32_t* fw, int r0, int n, int c) {
  const uint32_t W = *fw;
  if ((((W >> 1) & ~W) & 0x40004000u) == 0) return;
  if ((W & 0xC000u) == 0x8000u) {
    op.mr(rvxJ2KMRTable[W & 0x1FF], r0, c);
    if (Op::kSetsRefined) *fw |= 0x100u;
  }
  if (n > 1 && ((W >> 16) & 0xC000u) == 0x8000u) {
    op.mr(rvxJ2KMRTable[(W >> 16) & 0x1FF], r0 + 1, c);
    if (Op::kSetsRefined) *fw |= 0x1000000u;
  }
}

template <class Op>
void ownrj_J2KMagRefPass(Op& opRef, const J2KWalk& gRef) {
  const J2KWalk g = gRef;
  ownrj_J2KWalk(opRef, g, [](Op& op, uint32_t* a, uint32_t* b, int nr, int c) {
    ownrj_J2KMrWord(op, a, 0, nr < 2 ? nr : 2, c);
    if (nr > 2) ownrj_J2KMrWord(op, b, 2, nr - 2, c);
  });
}

// Cleanup coding of the halves of word fw from half `first` (0 upper, 1
// lower) on; n halves exist; then the word's visited bits are cleared.
template <class Op>
RVXJ_T1_INLINE void ownrj_J2KCuWord(Op& op, const J2KWalk& g, uint32_t* fw, int r0, int first, int n, int c,
                                    bool skipUp) {
  uint32_t W = *fw;
  if (((W | (W >> 1)) & 0x40004000u) != 0x40004000u) {
    if (first == 0 && (W & 0xC000u) == 0) {
      ownrj_J2KCodeHalf<true>(op, g, fw, W, r0, c, skipUp, false);
      W = *fw;
    }
    if (n > 1 && ((W >> 16) & 0xC000u) == 0) ownrj_J2KCodeHalf<false>(op, g, fw, W, r0 + 1, c, false, false);
  }
  *fw &= 0xBFFFBFFFu;
}

template <class Op>
void ownrj_J2KCleanupPass(Op& opRef, const J2KWalk& gRef) {
  const J2KWalk g = gRef;
  ownrj_J2KWalk(opRef, g, [&g](Op& op, uint32_t* a, uint32_t* b, int nr, int c) {
    int start = 0;
    if (nr == 4 && *a == 0 && *b == 0) {
      // Run-length mode (D.3.4): one aggregated decision for the column.
      const int r = op.runLength(c);
      if (r < 0) return;
      // All neighbours are insignificant: sign context 11, no XOR.
      const uint32_t neg = op.sign(rvxJ2KSCTable[0], r, c);
      op.sig(r, c, neg);
      if (r == 0) ownrj_J2KSigUpper(a, g.sw, neg, g.causal);
      else if (r == 1) ownrj_J2KSigLower(a, g.sw, neg);
      else if (r == 2) ownrj_J2KSigUpper(b, g.sw, neg, false);
      else ownrj_J2KSigLower(b, g.sw, neg);
      start = r + 1;
    }
    if (start <= 1) ownrj_J2KCuWord(op, g, a, 0, start, nr < 2 ? nr : 2, c, g.causal);
    else *a &= 0xBFFFBFFFu;
    if (nr > 2) {
      if (start <= 3) ownrj_J2KCuWord(op, g, b, 2, start > 2 ? 1 : 0, nr - 2, c, false);
      else *b &= 0xBFFFBFFFu;
    }
  });
}

// ---- internal operations ----
// Makes a decoder state ready in the block at pState (any alignment) for
// code blocks of at most maxWidth x maxHeight (0: not known, not checked).
void ownrj_J2KDecInit(RvxiDecodeCBProgrState_JPEG2K* pState, int maxWidth, int maxHeight);
RvxStatus ownrj_AndC_32u_C1R(const uint32_t* pSrc, int srcStep, uint32_t value, uint32_t* pDst,
                             int dstStep, RvxiRoiSize roiSize);
RvxStatus ownrj_AndC_32u_C1IR(uint32_t value, uint32_t* pSrcDst, int srcDstStep, RvxiRoiSize roiSize);

// Bytes of each of the encoder's two decision buffers for a maximum size.
inline int64_t ownrj_J2KDecisionBytes(int maxWidth, int maxHeight) {
  return static_cast<int64_t>(maxWidth) * 1090 * ((static_cast<int64_t>(maxHeight) + 3) / 4);
}
// The encoder state's owned blocks and maximum size still match the seals
// InitAlloc wrote (the coder record is only read once its address does).
bool ownrj_J2KEncSealed(const RvxiEncodeState_JPEG2K* s);
// The coder record's registers, queue, raw packer, contexts and pass
// cursors lie in the ranges that coding keeps them in.
bool ownrj_J2KEncCoderUsable(const RvxiEncodeState_JPEG2K* s);

int ownrj_MQEncodePass_JPEG2K(RvxiMQEncoder_JPEG2K* e, uint8_t* pDst, int* pLen);
int ownrj_MQFlush_JPEG2K(RvxiMQEncoder_JPEG2K* e, uint8_t* pDst, int* pLen);
void ownrj_MQEncoderReset_JPEG2K(RvxiMQEncoder_JPEG2K* e);
void ownrj_RawPackerReset_JPEG2K(RvxiMQEncoder_JPEG2K* e);
// Packs decisions of the current raw pass into at most *pLen bytes.
void ownrj_RawPack_JPEG2K(RvxiMQEncoder_JPEG2K* e, uint8_t* pDst, int* pLen);
// Pads and writes a partial raw byte; false when it needs a byte and *pLen is 0.
bool ownrj_RawTerminate_JPEG2K(RvxiMQEncoder_JPEG2K* e, uint8_t* pDst, int* pLen);
inline bool ownrj_RawHasPartial(const RvxiMQEncoder_JPEG2K* e) {
  return e->rawBitPos != (e->rawAfterFF ? 6u : 7u);
}

// The MQ decision of the decoder, on registers held by the caller.
struct J2KMQDec {
  const uint8_t* seg;
  int len;
  int pos;
  uint32_t A, C, CT, marker;
  RVXJ_T1_INLINE uint32_t at(int i) const { return (i >= 0 && i < len) ? seg[i] : 0xFFu; }
  RVXJ_T1_INLINE void byteIn() {
    if (marker) {
      CT = 8;
      return;
    }
    const uint32_t B = at(pos), B1 = at(pos + 1);
    if (B < 0xFF) {
      if (B1 < 0xFF) {
        // B1 is no 0xFF: the byte after it is whole too, and both are taken
        // (16 bits below C's upper half), halving the reads.
        C += 0xFFFFu - ((B1 << 8) | at(pos + 2));
        CT = 16;
        pos += 2;
        return;
      }
      C += 0xFF00u - (B1 << 8);
      CT = 8;
      ++pos;
    } else if (B1 < 0x90) {
      C += 0xFE00u - (B1 << 9);
      CT = 7;
      ++pos;
    } else {
      marker = 1;
      CT = 8;
    }
  }
  void start(const uint8_t* s, int n) {
    seg = s;
    len = n < 0 ? 0 : n;
    pos = 0;
    marker = 0;
    C = (at(0) ^ 0xFFu) << 16;
    byteIn();
    C <<= 7;
    CT -= 7;
    A = 0x8000;
  }
  // RENORMD: shift A (and C) until bit 15 of A is set, reading a byte
  // whenever CT runs out; the shifts between reads are done at once.
  RVXJ_T1_INLINE void renorm() {
    uint32_t n = static_cast<uint32_t>(__builtin_clz(A)) - 16;
    do {
      if (CT == 0) byteIn();
      const uint32_t s = n < CT ? n : CT;
      A <<= s;
      C <<= s;
      CT -= s;
      n -= s;
    } while (n);
  }
  // One decision in the context of index x (2 x state + MPS, updated),
  // without branches on the decision: with A' = A - Qe, the lower
  // subinterval (C below A' x 2^16 fails) takes C -= A' x 2^16 and A = Qe;
  // the decision is an LPS when exactly one of "lower" and A' < Qe holds
  // (the conditional exchange); the index stays only for an MPS that needs
  // no renormalisation.  Only the renormalisation that reads a byte
  // branches.
  RVXJ_T1_INLINE uint32_t decodeAt(uint8_t& xRef) {
    const uint32_t x = xRef;
    const RvxiMQIndexEntry e = rvxJ2KMQIndex[x];
    const uint32_t q = e.qe;
    const uint32_t a = A - q;
    // The comparisons as sign bits of differences of 16-bit values.
    const uint32_t lm = ~static_cast<uint32_t>(static_cast<int32_t>((C >> 16) - a) >> 31);
    C -= (a << 16) & lm;
    const uint32_t na = a ^ ((a ^ q) & lm);
    const uint32_t lps = ((a - q) >> 31) ^ (lm & 1u);
    // An LPS always renormalises (na below 2^15): 0 after an LPS, 1 or 2
    // after an MPS.
    xRef = rvxJ2KMQNext[4 * x + (lps ^ 1u) + (na >> 15)];
    const uint32_t n = static_cast<uint32_t>(__builtin_clz(na | 1u)) - 16;
    if (n < CT) {
      A = na << n;
      C <<= n;
      CT -= n;
    } else {
      A = na;
      if (n) renorm();
    }
    return (x & 1) ^ lps;
  }
  RVXJ_T1_INLINE uint32_t decode(uint32_t* st, uint32_t* mps, uint32_t cx) {
    uint8_t x = static_cast<uint8_t>(2 * st[cx] + mps[cx]);
    const uint32_t d = decodeAt(x);
    st[cx] = x >> 1u;
    mps[cx] = x & 1u;
    return d;
  }
  // Predictable-termination check at the end of a segment: true if it passes.
  bool checkTerm() {
    if (CT > 8) {
      // Give back the second byte of a double read: the state of reading
      // one byte at a time.
      C -= (0xFFu - at(pos)) << (16 - CT);
      CT -= 8;
      --pos;
    }
    const uint32_t B = at(pos), B1 = at(pos + 1);
    if (B != 0xFF && !marker) return false;
    if (CT > 0) {
      if (!marker) return false;
      if (CT == 1) return true;
    } else {
      if (!marker && B1 < 0x90) return false;
      CT = 8;
    }
    const uint32_t q = 0x8000u >> (CT - 1);
    return A - q <= (C >> 16);
  }
};

#endif
