// Baseline (sequential) Huffman block decoders, ISO/IEC 10918-1 F.2.2.
#include <emmintrin.h>

#include "huffman/huffman.h"

namespace {

// Eight explicit 16-byte stores (a loop here becomes a string store, whose
// start-up costs more than the whole block).
inline void zeroBlock(int16_t* p) {
  const __m128i z = _mm_setzero_si128();
  __m128i* q = reinterpret_cast<__m128i*>(p);
  _mm_storeu_si128(q + 0, z);
  _mm_storeu_si128(q + 1, z);
  _mm_storeu_si128(q + 2, z);
  _mm_storeu_si128(q + 3, z);
  _mm_storeu_si128(q + 4, z);
  _mm_storeu_si128(q + 5, z);
  _mm_storeu_si128(q + 6, z);
  _mm_storeu_si128(q + 7, z);
}

// The Direct decoder's reader: no source length; it reads until it holds 25
// bits or meets a marker, which the caller guarantees to lie within the
// readable bytes.  The marker is pending while its value is above 0.
struct DirectReader {
  const uint8_t* p;  // the next byte
  int marker;
  uint32_t acc;
  long count;    // as a long it indexes tables without a widening
  uint64_t top;  // the held bits at the top, zeros below; set by sync()

  inline void sync() { top = (uint64_t{acc} << 32) << (32 - count); }
  inline void read() {
    readBytes();
    sync();
  }
  inline void readBytes() {
    if (marker > 0) return;
    // With 8 bits or fewer held, three data bytes in a row are read: the
    // second byte is read after the first whatever it is (a data byte
    // leaves the count below 25, a 0xFF needs the byte after it), the third
    // is read here only after two data bytes.
    if (count <= 8) {
      const uint32_t b0 = p[0], b1 = p[1];
      if (b0 != 0xFF && b1 != 0xFF) {
        const uint32_t b2 = p[2];
        if (b2 != 0xFF) {
          acc = (acc << 24) | (b0 << 16) | (b1 << 8) | b2;
          count += 24;
          p += 3;
        }
      }
    }
    while (count < 25) {
      const uint32_t b = *p++;
      if (b == 0xFF) {
        for (;;) {
          const int m = *p++;
          if (m == 0x00) break;
          if (m == 0xFF) continue;
          marker = m;
          return;
        }
      }
      acc = (acc << 8) | b;
      count += 8;
    }
  }
  // Takes n = 0..32 bits held.
  inline void skip(long n) {
    count -= n;
    top <<= n;
  }

  // One symbol: 0..255, rvxStatusMarkerReached when a marker leaves too few
  // bits for the code, rvxStatusHuffmanCodeError when no code of up to 16
  // bits matches.
  inline int symbol(const RvxiDecodeHuffmanSpec* t) {
    if (count < 8) [[unlikely]] {
      read();
      if (count < 8) return symbolFew(t);
    }
    const uint32_t e = t->lookAhead[top >> 56];
    if (e - 1 < (9u << 16) - 1) [[likely]] {  // a code of 1..8 bits
      skip(e >> 16);
      return static_cast<int>(e & 0xFF);
    }
    if (e != 0) return symbolHeld(e);
    const int v = symbolLong(t);
    sync();
    return v;
  }
  // A look-ahead entry of length l, taken when l bits are held (a length
  // above 8 only in a table record changed by its caller).
  inline int symbolHeld(uint32_t e) {
    const long l = e >> 16;
    if (l > count) return rvxStatusMarkerReached;
    skip(l);
    return static_cast<int>(e & 0xFF);  // a byte, whatever the record holds
  }
  // Fewer than 8 bits held (only before a marker): they are looked up
  // followed by zero bits; a code longer than them is not decoded.
  int symbolFew(const RvxiDecodeHuffmanSpec* t) {
    if (count == 0) return rvxStatusMarkerReached;
    const uint32_t e = t->lookAhead[(acc << (8 - count)) & 0xFF];
    if (e != 0) return symbolHeld(e);
    const int v = symbolLong(t);
    sync();
    return v;
  }

  // Codes of 9 to 16 bits (F.2.2.3), with the checks of the state reader,
  // on the accumulator and count (the caller syncs).
  int symbolLong(const RvxiDecodeHuffmanSpec* t) {
    // With 17 bits held nothing is read while the code grows.
    if (count >= 17) {
      int c = static_cast<int>(count);
      const int v = ownrj_HuffLongCode(t, (acc >> (c - 16)) & 0xFFFF, c);
      count = c;
      return v;
    }
    int l = 9;
    if (count < l) readBytes();
    if (count < l) return rvxStatusMarkerReached;
    count -= l;
    uint32_t code = (acc >> count) & 0x1FF;
    for (;;) {
      const uint32_t maxc = t->maxCode[l];
      if (maxc != 0xFFFF && code <= maxc && code >= t->minCode[l]) {
        const uint32_t idx = t->valIndex[l] + code - t->minCode[l];
        if (idx < 256) return t->value[idx] & 0xFF;
      }
      if (count == 0) {
        readBytes();
        if (count == 0) return rvxStatusMarkerReached;
      }
      --count;
      code = (code << 1) | ((acc >> count) & 1);
      if (++l > 16) return rvxStatusHuffmanCodeError;
    }
  }

  // Makes s extra bits available; false when a marker leaves fewer.
  inline bool need(long s) {
    if (count < s) [[unlikely]] {
      read();
      return count >= s;
    }
    return true;
  }
  // The value of n = 1..15 extra bits held (F.2.2.1): a first bit 0 makes
  // it negative, the bits plus 1 - 2^n.
  inline int32_t value(unsigned long n) {
    const int32_t negative = ~static_cast<int32_t>(static_cast<int64_t>(top) >> 63);
    const int32_t b = static_cast<int32_t>(top >> (-n & 63));
    skip(static_cast<long>(n));
    return b + (negative & rvxHuffExtendOffset[n]);
  }
};


// The count of the stated reader after the refill it makes when it holds
// c = 0..24 bits and needs more: whole bytes up to 25..32 bits.
constexpr int refilledCount(int c) { return c + ((32 - c) & ~7); }

// The same at a symbol (it needs 8 bits): c = 0..32 before, the count with
// which the symbol is decoded after.
struct SymbolCounts {
  int8_t v[33];
  constexpr SymbolCounts() : v() {
    for (int c = 0; c <= 32; ++c) v[c] = static_cast<int8_t>(c < 8 ? refilledCount(c) : c);
  }
};
constexpr SymbolCounts kSymbolCount;

// The value of s = 1..15 extra bits b (F.2.2.1): b, or b + 1 - 2^s below
// 2^(s-1).
inline int32_t extendBits(int32_t b, int s) {
  return b + ((b - rvxHuffExtendLimit[s]) >> 31 & rvxHuffExtendOffset[s]);
}

// Offset of the first 0xFF among the 32 bytes at p, 32 when there is none.
inline int plainBytes32(const uint8_t* p) {
  const __m128i ff = _mm_set1_epi8(-1);
  const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
  const uint64_t m = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(a, ff))) |
                     static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(b, ff)))) << 16 |
                     uint64_t{1} << 32;
  return __builtin_ctzll(m);
}

// The fast reader of a block over a plain stretch of the source: it keeps
// up to 64 bits in a register, refilled to 56..63 bits when fewer than 24
// are left (so that a refill decision comes once in several symbols), and
// beside them the count `stated` of the stated reader, which it moves as
// that reader would (refills at the counts where that reader refills):
// the stated reader's position, count and accumulator follow from it at any
// symbol boundary (toStated).  Only symbols with a look-ahead code of up to
// 8 bits or a long code that the stated reader decodes without more than
// one refill, and their extra bits, are decoded here; anything else (a
// corrupted look-ahead length, no code, the end of the plain stretch) hands
// the block over to the stated reader at the boundary where it stands.
struct FastReader {
  const uint8_t* src;
  uint64_t x;   // the top `held` bits are the next bits of the source; below
                // them zeros or the bits that follow them
  long held;    // 0..63 (the counts as long index tables without a widening)
  int next;     // the next source byte for x
  long stated;  // the stated reader's count, 0..32
  int limit;    // a refill reads 8 bytes at next while next <= limit
  int plainEnd; // the bytes before it are data bytes; its own is 0xFF or unchecked
  int srcLen;

  // A refill reads 8 bytes at next and moves it by up to 7; the stated
  // reader's position is at most 2 bytes past next (it holds up to 32 bits,
  // this one 16 or more whenever it refills), and all its bytes are data
  // bytes: so next stays 9 bytes before the end of the stretch.
  static constexpr int kMargin = 9;

  // The stretch starting at pos: 32 bytes checked (and 8 more readable).
  static inline bool start(const uint8_t* src, int len, int pos, uint32_t acc, int count, FastReader* f) {
    if (len - pos < 40) return false;
    const int end = pos + plainBytes32(src + pos);
    // The state's bits at the top (none for a count of 0).
    const uint64_t x = (uint64_t{acc} << 32) << (32 - count);
    *f = FastReader{src, x, count, pos, count, end - kMargin, end, len};
    return true;
  }
  // Extends the stretch by up to 32 bytes (none when it ends at a 0xFF),
  // unless it lies near the end of the source.
  inline bool extend() {
    if (srcLen - plainEnd < 40) return false;
    plainEnd += plainBytes32(src + plainEnd);
    limit = plainEnd - kMargin;
    return next <= limit;
  }
  // Tops x up to 56..63 bits; false at the end of the stretch.
  inline bool refill() {
    if (next > limit && !extend()) [[unlikely]] return false;
    const int k = static_cast<int>((63 - held) >> 3);
    uint64_t w;
    __builtin_memcpy(&w, src + next, 8);
    w = __builtin_bswap64(w);
    x |= w >> held;  // the bytes past the k taken land where the next refill puts them again
    next += k;
    held += 8 * k;
    return true;
  }
  // The next n = 8 or 16 bits.
  inline uint32_t peek(int n) const { return static_cast<uint32_t>(x >> (64 - n)); }
  // Takes n = 0..16 bits (both counts).
  inline void skip(int n) {
    x <<= n;
    held -= n;
    stated -= n;
  }
  // The value of n = 1..15 extra bits (F.2.2.1): the stated reader refills
  // first when it holds fewer.  A first bit 0 makes it negative: the bits
  // plus 1 - 2^n.
  inline int32_t value(unsigned long n) {
    // Without a branch (it would follow the data): the refill's whole bytes
    // added under a mask.
    const long refills = -static_cast<long>(stated < static_cast<long>(n));
    stated += refills & ((32 - stated) & ~7L);
    const int32_t negative = ~static_cast<int32_t>(static_cast<int64_t>(x) >> 63);
    const int32_t b = static_cast<int32_t>(x >> (-n & 63));
    skip(static_cast<int>(n));
    return b + (negative & rvxHuffExtendOffset[n]);
  }
  // A symbol: 0..255, or -1 to hand over (nothing taken then, but the
  // stated count may have moved by the refill the stated reader makes
  // before the symbol, which is part of the stated state).
  // first: the block's first symbol, before which the window is refilled
  // whatever it holds (at most the 32 bits of the state then), so that no
  // decision on the count the state brings is taken.
  template <bool first = false>
  inline int symbol(const RvxiDecodeHuffmanSpec* t) {
    if ((first || held < 24) && !refill()) [[unlikely]] return -1;
    const uint32_t e = lookUp(t);
    if (shortCode(e)) [[likely]] {
      skip(static_cast<int>(e >> 16));
      return static_cast<int>(e & 0xFF);
    }
    if (e != 0) return -1;
    return longSymbol(t);
  }
  // The look-ahead entry of the next symbol, from the bits held (24 or
  // more), after the stated reader's refill before a symbol.
  inline uint32_t lookUp(const RvxiDecodeHuffmanSpec* t) {
    stated = kSymbolCount.v[stated];
    return t->lookAhead[peek(8)];
  }
  // An entry of a code of 1..8 bits; else 0 (a longer code) or a corrupted
  // length, which hands over.
  static inline bool shortCode(uint32_t e) { return e - 1 < (9u << 16) - 1; }
  // A code of 9..16 bits; the stated reader grows it from 9 bits, with a
  // refill at 9 when it holds fewer and one when it runs out of bits.
  inline int longSymbol(const RvxiDecodeHuffmanSpec* t) {
    if (held < 48 && !refill()) return -1;  // 16 bits and extra bits beyond the stated ones
    int n = 0;
    const int v = ownrj_HuffLongCode(t, peek(16), n);
    if (v < 0) return -1;
    const int l = -n;
    int c = static_cast<int>(stated);
    if (c < 9)
      c = refilledCount(c) - l;
    else if (c >= l)
      c -= l;
    else
      c = 32 - (l - c);
    x <<= l;
    held -= l;
    stated = c;
    return v;
  }
  // The stated reader's position, accumulator and count, from the
  // position, accumulator and count it had at the start (pos0, acc0).
  inline void toStated(int pos0, uint32_t acc0, OwnHuffReader& r) const {
    const int pos = static_cast<int>((8 * static_cast<long>(next) - held + stated) >> 3);  // no int overflow
    // Past four bytes from pos0 the accumulator is the four bytes before
    // pos; else acc0 followed by the bytes read since pos0.  Selected by
    // masks (a branch here would follow the data).
    const int d = pos - pos0;
    const uint32_t few = static_cast<uint32_t>((d - 4) >> 31);  // all ones when d < 4
    const int at = pos - 4 + static_cast<int>(static_cast<uint32_t>(pos0 + 4 - pos) & few);
    uint32_t w;
    __builtin_memcpy(&w, src + at, 4);
    const uint64_t both = uint64_t{acc0 & few} << 32 | __builtin_bswap32(w);
    r.acc = static_cast<uint32_t>(both >> ((32 - 8 * d) & few));
    r.pos = pos;
    r.count = static_cast<int>(stated);
  }
};


}  // namespace

RVXJ_EXPORT RvxStatus rvxiDecodeHuffman8x8_JPEG_1u16s_C1(const uint8_t* pSrc, int srcLenBytes,
                                                         int* pSrcCurrPos, int16_t* pDst,
                                                         int16_t* pLastDC, int* pMarker,
                                                         const RvxiDecodeHuffmanSpec* pDcTable,
                                                         const RvxiDecodeHuffmanSpec* pAcTable,
                                                         RvxiDecodeHuffmanState* pDecHuffState) {
  if (!pSrc) return rvxStatusNullPointer;
  if (srcLenBytes < 0) return rvxStatusBadArgument;
  if (!pSrcCurrPos) return rvxStatusNullPointer;
  if (*pSrcCurrPos < 0) return rvxStatusBadArgument;
  if (!pDst || !pLastDC || !pMarker || !pDcTable || !pAcTable || !pDecHuffState)
    return rvxStatusNullPointer;

  zeroBlock(pDst);
  OwnHuffReader r = ownrj_ReaderLoad(pSrc, srcLenBytes, pSrcCurrPos, pMarker, pDecHuffState);
  const int pos0 = r.pos;
  const uint32_t acc0 = r.acc;
  RvxStatus st = rvxStatusOk;
  int reached = 0;
  int k = 0;  // 0 while the DC difference is still to decode
  int sym;

  FastReader f;
  long fk;  // k in the fast loop: as a long it indexes the order table without a widening
  // Places the coefficient of AC symbol v (0..255, its code taken) with
  // its extra bits; false when the block ends (EOB, or position 64).
  const auto place = [&](int v) {
    const unsigned long run = static_cast<unsigned>(v) >> 4;
    const unsigned long s = static_cast<unsigned>(v) & 15;
    if (s != 0) [[likely]] {
      const long p = fk + static_cast<long>(run);
      fk = p + 1;
      pDst[rvxNaturalOrder[p]] = static_cast<int16_t>(f.value(s));
    } else if (run == 15) {
      fk += 16;
    } else {
      return false;
    }
    return fk < 64;
  };
  if (r.marker == 0 && FastReader::start(pSrc, srcLenBytes, r.pos, r.acc, r.count, &f)) {
    // DC difference and AC coefficients while the source is plain.
    if ((sym = f.symbol<true>(pDcTable)) < 0) goto handOver;
    if (sym != 0) {
      const unsigned long s = static_cast<unsigned>(sym) & 15;
      if (s != 0) *pLastDC = static_cast<int16_t>(*pLastDC + f.value(s));
    }
    pDst[0] = *pLastDC;
    fk = 1;
    // While the stretch goes on, the window is refilled before every second
    // coefficient whatever it holds (56..63 bits then, enough for two codes
    // of up to 8 bits with 15 extra bits each): a refill at a fixed point,
    // where one that follows the data mispredicts.  A longer code comes
    // back to the refill.  Near the end of the stretch the loop after it
    // goes on, with a refill where fewer than 24 bits are left.
    for (;;) {
      if (!f.refill()) [[unlikely]] break;
      for (int i = 0; i < 2; ++i) {
        const uint32_t e = f.lookUp(pAcTable);
        if (FastReader::shortCode(e)) [[likely]] {
          f.skip(static_cast<int>(e >> 16));
          if (!place(static_cast<int>(e & 0xFF))) goto fastEnd;
        } else {
          if (e != 0 || (sym = f.longSymbol(pAcTable)) < 0) [[unlikely]] goto acHandOver;
          if (!place(sym)) goto fastEnd;
          break;  // the code refilled on its own, and may have left fewer than 24 bits
        }
      }
    }
    for (;;) {
      if ((sym = f.symbol(pAcTable)) < 0) [[unlikely]] goto acHandOver;
      if (!place(sym)) break;
    }
  fastEnd:
    f.toStated(pos0, acc0, r);
    reached = static_cast<int>(fk);
    goto done;
  acHandOver:
    k = static_cast<int>(fk);
  handOver:
    f.toStated(pos0, acc0, r);
  }

  if (k == 0) {
    // DC difference (F.2.2.1).
    if ((sym = r.symbol(pDcTable)) < 0) {
      st = sym;
      goto done;
    }
    if (sym != 0) {
      const int s = sym & 15;
      int32_t diff = 0;
      if (s != 0) {
        const int32_t b = r.take(s);
        if (b < 0) {
          st = b;
          goto done;
        }
        diff = ownrj_HuffExtend(static_cast<uint32_t>(b), s);
      }
      *pLastDC = static_cast<int16_t>(*pLastDC + diff);
    }
    pDst[0] = *pLastDC;
    k = 1;
  }

  // AC coefficients as run/size symbols (F.2.2.2).
  for (;;) {
    if ((sym = r.symbol(pAcTable)) < 0) [[unlikely]] {
      st = sym;
      reached = k;
      goto done;
    }
    const unsigned u = static_cast<unsigned>(sym) & 0xFF;  // 0..255 here
    const int run = static_cast<int>(u >> 4);
    const int s = static_cast<int>(u & 15);
    if (s != 0) [[likely]] {
      const int p = k + run;
      k = p + 1;
      const int32_t b = r.take(s);
      if (b < 0) [[unlikely]] {
        st = b;
        reached = k;
        goto done;
      }
      // k <= 63 before the symbol, so p <= 78: inside the table.
      pDst[rvxNaturalOrder[p]] = static_cast<int16_t>(extendBits(b, s));
    } else if (run == 15) {
      k += 16;
    } else {
      reached = k;
      break;
    }
    if (k >= 64) {
      reached = k;
      break;
    }
  }
done:
  pDecHuffState->positionReached = reached;
  ownrj_ReaderSave(r, pSrcCurrPos, pMarker, pDecHuffState);
  return st;
}

RVXJ_EXPORT RvxStatus rvxiDecodeHuffman8x8_Direct_JPEG_1u16s_C1(
    const uint8_t* pSrc, int* pSrcBitsLen, int16_t* pDst, int16_t* pLastDC, int* pMarker,
    uint32_t* pPrefetchedBits, int* pNumValidPrefetchedBits, const RvxiDecodeHuffmanSpec* pDcTable,
    const RvxiDecodeHuffmanSpec* pAcTable) {
  if (!pSrc || !pSrcBitsLen) return rvxStatusNullPointer;
  if (*pSrcBitsLen < 0) return rvxStatusBadArgument;
  if (!pDst || !pLastDC || !pMarker || !pPrefetchedBits || !pNumValidPrefetchedBits)
    return rvxStatusNullPointer;
  if (*pNumValidPrefetchedBits < 0 || *pNumValidPrefetchedBits > 32) return rvxStatusBadArgument;
  if (!pDcTable || !pAcTable) return rvxStatusNullPointer;

  zeroBlock(pDst);
  DirectReader r{pSrc + (*pSrcBitsLen >> 3), *pMarker, *pPrefetchedBits, *pNumValidPrefetchedBits, 0};
  r.sync();
  RvxStatus st = rvxStatusOk;
  bool storePos = true;

  // DC difference.  A marker with too few bits for the code leaves the block
  // all zero, the predictor and the position as they were.
  int sym = r.symbol(pDcTable);
  if (sym < 0) {
    storePos = false;
    if (sym == rvxStatusHuffmanCodeError) st = sym;
    goto done;
  }
  if (sym != 0) {
    const unsigned long s = static_cast<unsigned>(sym) & 15;
    if (s != 0) {
      if (!r.need(static_cast<long>(s))) {
        st = rvxStatusHuffmanBufferEnd;
        storePos = false;
        goto done;
      }
      *pLastDC = static_cast<int16_t>(*pLastDC + r.value(s));
    }
  }
  pDst[0] = *pLastDC;

  for (long k = 1;;) {
    sym = r.symbol(pAcTable);
    if (sym < 0) {
      if (sym == rvxStatusHuffmanCodeError) {
        st = sym;
        storePos = false;
      } else {
        r.count = 0;  // quiet end at a marker
      }
      goto done;
    }
    const unsigned long run = static_cast<unsigned>(sym) >> 4;
    const unsigned long s = static_cast<unsigned>(sym) & 15;
    if (s == 0) {
      if (run != 15) break;  // EOB
      k += 16;
    } else {
      if (!r.need(static_cast<long>(s))) {
        st = rvxStatusHuffmanBufferEnd;
        storePos = false;
        goto done;
      }
      // k <= 63 before the symbol: k + run lies inside the table.
      pDst[rvxNaturalOrder[k + static_cast<long>(run)]] = static_cast<int16_t>(r.value(s));
      k += static_cast<long>(run) + 1;
    }
    if (k >= 64) break;
  }
done:
  *pMarker = r.marker;
  *pPrefetchedBits = r.acc;
  *pNumValidPrefetchedBits = static_cast<int>(r.count);
  if (storePos) *pSrcBitsLen = static_cast<int>(r.p - pSrc) * 8;
  return st;
}
