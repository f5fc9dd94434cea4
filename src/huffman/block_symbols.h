// The symbol decisions of the 8x8 Huffman encoders (ISO/IEC 10918-1 F.1.2,
// G.1.2), written once for two kinds of sink: a writer, which puts codes
// and extra bits through a bit writer, and a counter, which adds 1 to the
// symbol's count (the statistics for K.2).  Both see exactly the same
// symbols in the same order.
#ifndef RVXJ_HUFFMAN_BLOCK_SYMBOLS_H
#define RVXJ_HUFFMAN_BLOCK_SYMBOLS_H

#include <emmintrin.h>
#include <stddef.h>

#include "huffman/huffman.h"

// Puts codes from the DC and AC tables and extra bits through W.
// The symbol functions below are always inlined, so that the writer they
// reach through this sink stays in registers.
template <class W>
struct OwnHuffWriteSink {
  W& w;
  const uint32_t* dc;
  const uint32_t* ac;
  uint8_t* corr;  // the state's correction bytes

  // extra: the difference, or the difference - 1 when negative (0 for s = 0).
  inline RvxStatus dcSym(int s, uint32_t extra) {
    if constexpr (requires { w.putCoef(dc, 0u, 0, 0); }) {
      return w.putCoef(dc, static_cast<uint32_t>(s), static_cast<int32_t>(extra), s);
    } else {
      return w.putSym(dc[s], extra, s);
    }
  }
  inline RvxStatus acSym(int sym, uint32_t extra, int n) { return w.putSym(ac[sym], extra, n); }
  // A non-zero coefficient v of category s: ext is v, or v - 1 when v < 0,
  // sign-extended.
  inline RvxStatus acCoef(uint32_t sym, int32_t ext, int s) {
    if constexpr (requires { w.putCoef(ac, 0u, 0, 0); }) {
      return w.putCoef(ac, sym, ext, s);
    } else {
      return w.putSym(ac[sym], static_cast<uint32_t>(ext), s);
    }
  }
  // The pending EOB run E as EOBr, r = floor(log2 E), with the low r bits
  // of E (G.1.2.2); E becomes 0 once both are written.
  inline RvxStatus eobRun(int32_t& eob) {
    if (eob == 0) return rvxStatusOk;
    const int r = ownrj_HuffBits(static_cast<uint32_t>(eob)) - 1;
    const RvxStatus st = w.putSym(ac[r * 16], static_cast<uint32_t>(eob), r);
    if (st == rvxStatusOk) eob = 0;
    return st;
  }
  // n pending correction bits from byte `from` on, one put each.
  inline RvxStatus corrBits(int from, int n) {
    for (int i = 0; i < n; ++i) {
      const RvxStatus st = w.put(corr[from + i], 1);
      if (st != rvxStatusOk) return st;
    }
    return rvxStatusOk;
  }
  inline void storeCorr(int i, int bit) { corr[i] = static_cast<uint8_t>(bit); }
};

// Counts the symbols instead.
struct OwnHuffCountSink {
  uint32_t* dc;
  uint32_t* ac;

  inline RvxStatus dcSym(int s, uint32_t) {
    dc[s] += 1;
    return rvxStatusOk;
  }
  inline RvxStatus acSym(int sym, uint32_t, int) {
    ac[sym] += 1;
    return rvxStatusOk;
  }
  inline RvxStatus acCoef(uint32_t sym, int32_t, int) {
    ac[sym] += 1;
    return rvxStatusOk;
  }
  inline RvxStatus eobRun(int32_t& eob) {
    if (eob != 0) ac[(ownrj_HuffBits(static_cast<uint32_t>(eob)) - 1) * 16] += 1;
    eob = 0;
    return rvxStatusOk;
  }
  inline RvxStatus corrBits(int, int) { return rvxStatusOk; }
  inline void storeCorr(int, int) {}
};

// The 64 coefficients in zig-zag order, eight per vector: each group starts
// from one pair of rows interleaved by an unpack and shuffled so that three
// to six of its lanes hold their coefficients; a word insert from memory
// fills each other lane (no store to reload).
template <int G, int... L>
inline __m128i ownrj_ZigzagFill(__m128i v, const int16_t* src) {
  ((v = _mm_insert_epi16(v, src[rvxNaturalOrder[8 * G + L]], L)), ...);
  return v;
}

inline void ownrj_Zigzag64(const int16_t* src, __m128i g[8]) {
  const __m128i* row = reinterpret_cast<const __m128i*>(src);
  const __m128i r0 = _mm_loadu_si128(row), r1 = _mm_loadu_si128(row + 1), r2 = _mm_loadu_si128(row + 2),
                r3 = _mm_loadu_si128(row + 3), r4 = _mm_loadu_si128(row + 4), r5 = _mm_loadu_si128(row + 5),
                r6 = _mm_loadu_si128(row + 6), r7 = _mm_loadu_si128(row + 7);
  // 0 1 8 . . 2 3 10 from 0 8 1 9 2 10 3 11.
  __m128i v = _mm_unpacklo_epi16(r0, r1);
  v = _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, _MM_SHUFFLE(3, 1, 2, 0)), _MM_SHUFFLE(1, 2, 0, 0));
  g[0] = ownrj_ZigzagFill<0, 3, 4>(v, src);
  // 17 24 . 25 18 . . . from 16 24 17 25 18 26 19 27.
  v = _mm_shufflelo_epi16(_mm_unpacklo_epi16(r2, r3), _MM_SHUFFLE(3, 0, 1, 2));
  g[1] = ownrj_ZigzagFill<1, 2, 5, 6, 7>(v, src);
  // . . . . 40 48 41 . from 40 48 41 49 (the low dwords in the high half).
  v = _mm_shuffle_epi32(_mm_unpacklo_epi16(r5, r6), _MM_SHUFFLE(1, 0, 1, 0));
  g[2] = ownrj_ZigzagFill<2, 0, 1, 2, 3, 7>(v, src);
  // . . 13 6 7 14 . . from 4 12 5 13 6 14 7 15 moved down a word.
  v = _mm_shufflehi_epi16(_mm_srli_si128(_mm_unpackhi_epi16(r0, r1), 2), _MM_SHUFFLE(3, 2, 0, 1));
  g[3] = ownrj_ZigzagFill<3, 0, 1, 6, 7>(v, src);
  // . . 49 56 57 50 . . from 48 56 49 57 50 58 51 59 moved up a word.
  v = _mm_shufflelo_epi16(_mm_slli_si128(_mm_unpacklo_epi16(r6, r7), 2), _MM_SHUFFLE(2, 3, 1, 0));
  g[4] = ownrj_ZigzagFill<4, 0, 1, 6, 7>(v, src);
  // . 22 15 23 . . . . from 12 20 13 21 14 22 15 23 (the high dwords low).
  v = _mm_shuffle_epi32(_mm_unpackhi_epi16(r1, r2), _MM_SHUFFLE(3, 2, 3, 2));
  g[5] = ownrj_ZigzagFill<5, 0, 4, 5, 6, 7>(v, src);
  // . . . 45 38 . 39 46 from 36 44 37 45 38 46 39 47.
  v = _mm_shufflehi_epi16(_mm_unpackhi_epi16(r4, r5), _MM_SHUFFLE(1, 2, 0, 0));
  g[6] = ownrj_ZigzagFill<6, 0, 1, 2, 5>(v, src);
  // 53 60 61 . . 55 62 63 from 52 60 53 61 54 62 55 63.
  v = _mm_unpackhi_epi16(r6, r7);
  v = _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, _MM_SHUFFLE(3, 3, 1, 2)), _MM_SHUFFLE(3, 1, 2, 0));
  g[7] = ownrj_ZigzagFill<7, 3, 4>(v, src);
}

// The AC coefficients of a block in zig-zag order, prepared eight at a
// time: per position 2 |v|, whose bit scan is the category of a non-zero v
// (1..15; 2 |v| is 0 for -32768, whose doubled magnitude does not fit a
// word, and for 0 only), and the extra bits (v, or v - 1 when negative);
// and the mask of the non-zero ones.
struct OwnZigzagBlock {
  alignas(16) uint16_t twice[64];  // 2 |v|, modulo 2^16
  alignas(16) int16_t extra[64];   // v, or v - 1 when v < 0
  uint64_t nonZero;
  bool category16;  // an AC coefficient is -32768 (magnitude 32768)
};
// The fast writer's loop finds extra[k] 128 bytes after twice[k].
static_assert(offsetof(OwnZigzagBlock, extra) == offsetof(OwnZigzagBlock, twice) + 128);

// Stores the prepared values of group G; ORs the magnitudes into top.
template <int G>
inline void ownrj_PrepareEight(__m128i v, OwnZigzagBlock& z, __m128i& top) {
  const __m128i sign = _mm_srai_epi16(v, 15);
  const __m128i extra = _mm_add_epi16(v, sign);
  // v - 1 = ~|v| for v < 0, so the magnitude is extra ^ sign (-32768 gives
  // 0x8000).
  __m128i mag = _mm_xor_si128(extra, sign);
  _mm_store_si128(reinterpret_cast<__m128i*>(z.twice + 8 * G), _mm_add_epi16(mag, mag));
  _mm_store_si128(reinterpret_cast<__m128i*>(z.extra + 8 * G), extra);
  if constexpr (G == 0) mag = _mm_and_si128(mag, _mm_set_epi16(-1, -1, -1, -1, -1, -1, -1, 0));  // not the DC
  top = _mm_or_si128(top, mag);
}

// The zero coefficients of two groups as 16 bits (a signed saturating pack
// keeps a non-zero word non-zero).
inline uint64_t ownrj_ZeroBits16(__m128i a, __m128i b) {
  return static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_packs_epi16(a, b), _mm_setzero_si128())));
}

// Prepares groups G and G + 1; their zero coefficients as 16 bits.
template <int G>
[[gnu::always_inline]] inline uint64_t ownrj_PreparePair(const __m128i g[8], OwnZigzagBlock& z, __m128i& top) {
  ownrj_PrepareEight<G>(g[G], z, top);
  ownrj_PrepareEight<G + 1>(g[G + 1], z, top);
  return ownrj_ZeroBits16(g[G], g[G + 1]);
}

[[gnu::always_inline]] inline void ownrj_PrepareBlock(const int16_t* src, OwnZigzagBlock& z) {
  __m128i g[8];
  ownrj_Zigzag64(src, g);
  __m128i top = _mm_setzero_si128();
  // Each pair of groups is prepared and counted before the next is used, so
  // that few vectors stay live.
  const uint64_t z01 = ownrj_PreparePair<0>(g, z, top);
  const uint64_t z23 = ownrj_PreparePair<2>(g, z, top);
  const uint64_t z45 = ownrj_PreparePair<4>(g, z, top);
  const uint64_t z67 = ownrj_PreparePair<6>(g, z, top);
  z.nonZero = ~(z01 | z23 << 16 | z45 << 32 | z67 << 48);
  // Only 32768 has the top bit of a magnitude set.
  z.category16 = (_mm_movemask_epi8(top) & 0xAAAA) != 0;
}

// The AC symbols of a prepared block, categories up to acMax.  With
// kCheck false the caller knows every category is 15 or less and acMax is
// 15, so none is tested.
template <bool kCheck, class Sink>
[[gnu::always_inline]] inline RvxStatus ownrj_BaselineAc(const OwnZigzagBlock& z, int acMax, Sink& sink) {
  RvxStatus st;
  // The fast writer has a loop of its own for the same symbols.
  if constexpr (!kCheck && requires { sink.w.acCoefs(0ull, z.twice, z.extra, sink.ac); }) {
    const uint64_t mask = z.nonZero & ~1ull;
    if (mask != 0 && (st = sink.w.acCoefs(mask, z.twice, z.extra, sink.ac)) != rvxStatusOk) return st;
    if (static_cast<int64_t>(z.nonZero) >= 0) return sink.acSym(0x00, 0, 0);
    return rvxStatusOk;
  }
  // Bit k of mask: zig-zag position k, cleared once coded; the run before
  // a coefficient is the count of positions since the last one.
  uint64_t mask = z.nonZero & ~1ull;
  uint32_t next = 1;  // the position after the last coefficient coded
  while (mask != 0) {
    const uint64_t k = static_cast<uint32_t>(__builtin_ctzll(mask));
    mask &= mask - 1;
    uint32_t r = static_cast<uint32_t>(k) - next;
    next = static_cast<uint32_t>(k) + 1;
    if (r > 15) [[unlikely]] {
      do {
        if ((st = sink.acSym(0xF0, 0, 0)) != rvxStatusOk) return st;
        r -= 16;
      } while (r > 15);
    }
    // -32768 (2 |v| is 0, only with kCheck) is category 0 here, refused below.
    const uint32_t s =
        kCheck && z.twice[k] == 0 ? 0 : static_cast<uint32_t>(__builtin_clz(z.twice[k]) ^ 31);
    if (kCheck && (s == 0 || s > static_cast<uint32_t>(acMax))) [[unlikely]] return rvxStatusHuffmanCodeError;
    if ((st = sink.acCoef(r * 16 + s, z.extra[k], static_cast<int>(s))) != rvxStatusOk) [[unlikely]]
      return st;
  }
  // Zeros after the last coefficient: EOB.
  if (static_cast<int64_t>(z.nonZero) >= 0) return sink.acSym(0x00, 0, 0);
  return rvxStatusOk;
}

// One baseline block: the DC difference (category at most 15: a difference
// of 32768 or more has no code a baseline decoder reads back), then
// run/size symbols of categories up to acMax, ZRL for 16 zeros and EOB for
// the trailing zeros.  *pLastDC takes pSrc[0] first.  Stops at the first
// failure.
template <class Sink>
[[gnu::always_inline]] inline RvxStatus ownrj_BaselineSymbols(const int16_t* src, int16_t* pLastDC, int acMax,
                                                              Sink& sink) {
  const int32_t diff = static_cast<int32_t>(src[0]) - *pLastDC;
  *pLastDC = src[0];
  // The category without a branch on a zero difference: the bit scan of
  // 2 |diff| + 1 (0 for 0).
  const int sdc = __builtin_clz(2 * ownrj_HuffMagnitude(diff) + 1) ^ 31;
  if (sdc > 15) return rvxStatusHuffmanCodeError;
  RvxStatus st;
  if ((st = sink.dcSym(sdc, ownrj_HuffExtraBits(diff))) != rvxStatusOk) return st;

  OwnZigzagBlock z;
  ownrj_PrepareBlock(src, z);
  if (acMax == 15 && !z.category16) [[likely]]
    return ownrj_BaselineAc<false>(z, 15, sink);
  return ownrj_BaselineAc<true>(z, acMax, sink);
}

// One block of a first AC scan of band Ss..Se at bit position Al (G.1.2.2):
// magnitudes |v| >> Al, categories up to maxCat, the EOB run eob carried
// from block to block and sent out when it reaches 32767.
template <class Sink>
[[gnu::always_inline]] inline RvxStatus ownrj_AcFirstSymbols(const int16_t* src, int Ss, int Se, int Al, int maxCat, int32_t& eob, Sink& sink) {
  RvxStatus st;
  int r = 0;
  for (int k = Ss; k <= Se; ++k) {
    const int32_t v = src[rvxNaturalOrder[k]];
    const uint32_t t = ownrj_HuffMagnitude(v) >> Al;
    if (t == 0) {
      ++r;
      continue;
    }
    if ((st = sink.eobRun(eob)) != rvxStatusOk) return st;
    for (; r > 15; r -= 16)
      if ((st = sink.acSym(0xF0, 0, 0)) != rvxStatusOk) return st;
    const int s = ownrj_HuffBits(t);
    if (s > maxCat) return rvxStatusHuffmanCodeError;
    // Extra bits of -t are the ones' complement of t.
    if ((st = sink.acSym(r * 16 + s, v < 0 ? ~t : t, s)) != rvxStatusOk) return st;
    r = 0;
  }
  if (r > 0 && ++eob == kMaxEobRun + 1) return sink.eobRun(eob);
  return rvxStatusOk;
}

// One block of an AC refinement scan (G.1.2.3): newly significant
// coefficients as run/1 symbols with a sign bit, correction bits of the
// others buffered behind the EOB run and sent out with it before the next
// symbol, or at once when the run reaches 32767 or 938 bits are pending.
// be is the number of pending bits (from earlier blocks).
template <class Sink>
[[gnu::always_inline]] inline RvxStatus ownrj_AcRefineSymbols(const int16_t* src, int Ss, int Se, int Al, int32_t& eob, int& be, Sink& sink) {
  int a[64];
  int eobPos = 0;
  for (int k = Ss; k <= Se; ++k) {
    a[k] = static_cast<int>(ownrj_HuffMagnitude(src[rvxNaturalOrder[k]]) >> Al);
    if (a[k] == 1) eobPos = k;
  }
  RvxStatus st;
  int br = 0, r = 0;
  for (int k = Ss; k <= Se; ++k) {
    if (a[k] == 0) {
      ++r;
      continue;
    }
    while (r > 15 && k <= eobPos) {
      if ((st = sink.eobRun(eob)) != rvxStatusOk) return st;
      if ((st = sink.corrBits(0, be)) != rvxStatusOk) return st;
      if ((st = sink.acSym(0xF0, 0, 0)) != rvxStatusOk) return st;
      r -= 16;
      if ((st = sink.corrBits(be, br)) != rvxStatusOk) return st;
      // Later bits of this block start again at the first correction byte.
      be = 0;
      br = 0;
    }
    if (a[k] > 1) {
      sink.storeCorr(be + br++, a[k] & 1);
      continue;
    }
    if ((st = sink.eobRun(eob)) != rvxStatusOk) return st;
    if ((st = sink.corrBits(0, be)) != rvxStatusOk) return st;
    if ((st = sink.acSym(r * 16 + 1, src[rvxNaturalOrder[k]] > 0 ? 1u : 0u, 1)) != rvxStatusOk) return st;
    if ((st = sink.corrBits(be, br)) != rvxStatusOk) return st;
    be = 0;
    br = 0;
    r = 0;
  }
  if (r > 0 || br > 0) {
    ++eob;
    be += br;
    if (eob == kMaxEobRun + 1 || be > kMaxPendingCorrections) {
      if ((st = sink.eobRun(eob)) != rvxStatusOk) return st;
      if ((st = sink.corrBits(0, be)) != rvxStatusOk) return st;
      be = 0;
    }
  }
  return rvxStatusOk;
}

// Shared argument rules of the progressive coders.
inline bool ownrj_BadApprox(int Al) { return Al < 0 || Al > 13; }
inline bool ownrj_BadBand(int Ss, int Se, int Al) {
  return Ss < 1 || Ss > 63 || Se < Ss || Se > 63 || ownrj_BadApprox(Al);
}

// A progressive state with an EOB run or pending correction bits that no
// successful call leaves (only one that failed while writing them): the run
// would need more than the 14 bits of EOB14, the bits might not fit.
inline bool ownrj_StateOverrun(const RvxiEncodeHuffmanState* s) {
  return s->eobRun < 0 || s->eobRun > kMaxEobRun || s->correctionCount < 0 ||
         s->correctionCount > kMaxPendingCorrections;
}

#endif
