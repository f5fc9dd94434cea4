// Internal interface of the JPEG Huffman coder (ISO/IEC 10918-1 Annexes C, F
// and G): constant tables, the canonical code assignment, the bit reader and
// symbol decoder over an RvxiDecodeHuffmanState, and the bit writer over an
// RvxiEncodeHuffmanState.  Every entropy coder of src/huffman/ (baseline,
// progressive and lossless) reads and writes through these.
#ifndef RVXJ_HUFFMAN_HUFFMAN_H
#define RVXJ_HUFFMAN_HUFFMAN_H

#include <stdint.h>

#include "core/own.h"

// Marker met by the Direct decoder's reader with no bit left (never leaves
// the library).
constexpr RvxStatus rvxStatusMarkerReached = -256;

// The longest EOB run a successful progressive call leaves pending (one
// more is written at once as EOB14), and the most pending correction bits
// (938 or more are written at once, G.1.2.3).
constexpr int kMaxEobRun = 32766;
constexpr int kMaxPendingCorrections = 937;

// ---- constant tables ----
// Zig-zag position -> natural index (ISO/IEC 10918-1 Figure A.6); entries
// 64..79 are 63 so that a run in corrupt data that overshoots stays inside
// the block (a position below 64 plus a run of up to 15 needs no clamp).
// Positions above 79 are mapped to 63 by ownrj_NaturalIndex.
inline constexpr int32_t rvxNaturalOrder[80] = {
    0, 1, 8, 16, 9, 2, 3, 10, 17, 24, 32, 25, 18, 11, 4, 5,
    12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6, 7, 14, 21, 28,
    35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
    58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63,
    63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63,
};

// Number of significant bits of v = 0..255.
extern const int32_t rvxHuffBitCount[256];
// floor(log2 v) for v = 1..511, 0 for v = 0.
extern const int32_t rvxHuffLog2[512];
// 1 - 2^s and 2^(s-1) for s = 1..15 (0 for s = 0): sign extension of s
// extra bits b is b + offset[s] exactly when b < limit[s].
extern const int32_t rvxHuffExtendOffset[16];
extern const int32_t rvxHuffExtendLimit[16];

inline int ownrj_NaturalIndex(int k) { return rvxNaturalOrder[k < 79 ? k : 79]; }

// Magnitude category of a value of magnitude a (0..65535): its number of
// significant bits, 0 for 0 (F.1.2.1), from the table; ownrj_HuffBits below
// gives the same for any magnitude by counting leading zeros.
inline int ownrj_HuffCategory(uint32_t a) {
  return a < 256 ? rvxHuffBitCount[a] : rvxHuffBitCount[(a >> 8) & 0xFF] + 8;
}

// Sign extension of s extra bits b (1 <= s <= 16; F.2.2.1): b when its top
// bit is set, else b - (2^s - 1).  Without a branch: the sign of b - 2^(s-1)
// selects the offset (half the values take each way).
inline int32_t ownrj_HuffExtend(uint32_t b, int s) {
  const uint32_t half = 1u << (s - 1);
  const int32_t below = static_cast<int32_t>(b - half) >> 31;  // -1 when b < 2^(s-1)
  return static_cast<int32_t>(b) - (below & static_cast<int32_t>(2 * half - 1));
}

// ---- canonical code assignment (Annex C, Figures C.1 and C.2) ----
// Fills sizes[0..256] (code length of each HUFFVAL entry, 0 after the last)
// and codes[0..256]; *pCount receives the number of codes.  -64 when BITS
// count more than 256 codes (both lists are then all 0).
RvxStatus ownrj_HuffCodeAssign_JPEG(const uint8_t* pListBits, int32_t* sizes, int32_t* codes,
                                    int* pCount);

// Returns a table or state record from an InitAlloc function to the
// core library (the one routine behind every Huffman Free function).
RvxStatus ownrj_HuffFree_JPEG(void* pRecord);

// ---- bit reader (B.1.1.5, F.1.2.3, F.2.2.5) ----
// Moves source bytes into the state's accumulator until it holds 25 bits or
// more, removing stuffed 0x00 bytes and 0xFF fill bytes and stopping at a
// marker, whose code byte it stores at *pMarker.  0, or -62 / -63 when
// bitsNeeded exceeds the bits held at the end of the source / at a marker;
// -62 also when the source ends right after a 0xFF.
RvxStatus ownrj_FillBitBuffer_JPEG(const uint8_t* pSrc, int srcLenBytes, int* pSrcCurrPos,
                                   int* pMarker, int bitsNeeded, RvxiDecodeHuffmanState* pState);
// Decodes one symbol (0..255) into *pValue; 0, -62 or -63.
RvxStatus ownrj_DecodeHuffSymbol_JPEG(const uint8_t* pSrc, int srcLenBytes, int* pSrcCurrPos,
                                      int* pMarker, int* pValue,
                                      const RvxiDecodeHuffmanSpec* pDecHuffTable,
                                      RvxiDecodeHuffmanState* pState);
// Takes n = 0..16 bits, first bit highest, into *pBits; 0, -62 or -63.
RvxStatus ownrj_GetBits_JPEG(const uint8_t* pSrc, int srcLenBytes, int* pSrcCurrPos,
                             int* pMarker, int n, uint32_t* pBits, RvxiDecodeHuffmanState* pState);

// A code of 9 to 16 bits among the next 16 bits `peek` (DECODE of F.2.2.3
// from length 9: the first length whose largest code is at least the code
// so far).  Takes its length from count and gives the value; when no code
// of up to 16 bits matches, 17 bits are taken and the result is -63.  Codes
// below the smallest code of their length and value indexes outside the
// table are no match.  A value is a byte (a table record changed by its
// caller gives a wrong symbol, never one above 255).
inline int ownrj_HuffLongCode(const RvxiDecodeHuffmanSpec* t, uint32_t peek, int& count) {
  for (int l = 9; l <= 16; ++l) {
    const uint32_t code = peek >> (16 - l);
    const uint32_t maxc = t->maxCode[l];
    if (maxc != 0xFFFF && code <= maxc && code >= t->minCode[l]) {
      const uint32_t idx = t->valIndex[l] + code - t->minCode[l];
      if (idx < 256) {
        count -= l;
        return t->value[idx] & 0xFF;
      }
    }
  }
  count -= 17;
  return rvxStatusHuffmanCodeError;
}

// The same reader on local copies of the source position, the marker and the
// accumulator, for the decoders' inner loops: ownrj_ReaderLoad from the
// caller's arguments (after checking that the position is not negative),
// decode with symbol() and take(), and ownrj_ReaderSave before every return
// (also after a failure: what was read stays read).
//
// A table record changed by its caller may hold a look-ahead length above
// the bits held, which leaves the count negative.  Nothing is shifted by
// such a count: every read first compares the count with what it needs and
// refills, and a refill takes a negative count to the slow path, which
// reads whole bytes until the count is 25 or more or fails; the count is
// stored as 0 then.  So those checks cost the table lookups nothing.
struct OwnHuffReader {
  const uint8_t* src;
  int len;
  int pos;
  int marker;
  uint32_t acc;
  int count;

  // The out-of-line parts work on a copy, so that a reader held in a
  // decoder's locals never has its address taken and stays in registers.
  RvxStatus fillSlow(int bitsNeeded);
  RvxStatus decodeLong(const RvxiDecodeHuffmanSpec* t, int startLen, int* pValue);

  inline RvxStatus fill(int bitsNeeded) {
    // The common case inline: no marker, and the (32 - count) / 8 bytes that
    // bring the count to 25..32 are plain data bytes.
    if (marker == 0 && static_cast<unsigned>(count) < 25u && pos >= 0 && len - pos >= 4) {
      uint32_t w;
      __builtin_memcpy(&w, src + pos, 4);
      w = __builtin_bswap32(w);
      const uint32_t x = ~w;
      if (((x - 0x01010101u) & ~x & 0x80808080u) == 0) {
        const int n = (32 - count) >> 3;
        acc = n == 4 ? w : (acc << (8 * n)) | (w >> (32 - 8 * n));
        count += 8 * n;
        pos += n;
        return rvxStatusOk;
      }
    }
    OwnHuffReader t = *this;
    const RvxStatus st = t.fillSlow(bitsNeeded);
    *this = t;
    return st;
  }
  inline int decodeSlow(const RvxiDecodeHuffmanSpec* t, int startLen) {
    OwnHuffReader c = *this;
    int v = 0;
    const RvxStatus st = c.decodeLong(t, startLen, &v);
    *this = c;
    return st < 0 ? st : v;
  }

  // One symbol (0..255; a look-ahead value is taken as a byte), or a
  // negative status.
  inline int symbol(const RvxiDecodeHuffmanSpec* t) {
    if (count < 8) [[unlikely]] {
      const RvxStatus st = fill(0);
      if (st < 0) return st;
      if (count < 8) return decodeSlow(t, 1);
    }
    const uint32_t e = t->lookAhead[(acc >> (count - 8)) & 0xFF];
    if (e != 0) [[likely]] {
      count -= static_cast<int>(e >> 16);
      return static_cast<int>(e & 0xFF);
    }
    // A longer code with 17 bits held: no refill can come while it grows,
    // so its length is found on the next 16 bits directly.
    if (count >= 17) return ownrj_HuffLongCode(t, (acc >> (count - 16)) & 0xFFFF, count);
    return decodeSlow(t, 9);
  }

  // 2^n - 1 for n = 0..16.
  static constexpr uint32_t kLowBits[17] = {0,     1,     3,     7,     15,    31,     63,     127,   255,
                                            511,   1023,  2047,  4095,  8191,  16383,  32767,  65535};
  // n = 1..16 bits as a non-negative number, or a negative status.
  inline int32_t take(int n) {
    if (count < n) [[unlikely]] {
      const RvxStatus st = fill(n);
      if (st < 0) return st;
    }
    count -= n;
    return static_cast<int32_t>((acc >> count) & kLowBits[n]);
  }

  // As symbol(), the value stored at pValue (0 when no code matched).
  inline RvxStatus decode(const RvxiDecodeHuffmanSpec* t, int* pValue) {
    int start = 9;
    if (count < 8) {
      const RvxStatus st = fill(0);
      if (st < 0) return st;
      if (count < 8) start = 1;
    }
    if (start == 9) {
      const uint32_t e = t->lookAhead[(acc >> (count - 8)) & 0xFF];
      if (e != 0) {
        count -= static_cast<int>(e >> 16);
        *pValue = static_cast<int>(e & 0xFF);
        return rvxStatusOk;
      }
    }
    OwnHuffReader c = *this;
    const RvxStatus st = c.decodeLong(t, start, pValue);
    *this = c;
    return st;
  }
  inline RvxStatus bits(int n, uint32_t* pBits) {
    const int32_t v = take(n);
    if (v < 0) return v;
    *pBits = static_cast<uint32_t>(v);
    return rvxStatusOk;
  }
};

// The state's bit count is taken within 0..32 (a state changed by its
// caller reads wrong bits, but every shift stays within the accumulator).
inline OwnHuffReader ownrj_ReaderLoad(const uint8_t* pSrc, int srcLenBytes, const int* pSrcCurrPos,
                                      const int* pMarker, const RvxiDecodeHuffmanState* pState) {
  const int count = pState->bitCount;
  return OwnHuffReader{pSrc,
                       srcLenBytes,
                       *pSrcCurrPos,
                       *pMarker,
                       static_cast<uint32_t>(pState->bitAccumulator),
                       count < 0 ? 0 : count > 32 ? 32 : count};
}

inline void ownrj_ReaderSave(const OwnHuffReader& r, int* pSrcCurrPos, int* pMarker,
                             RvxiDecodeHuffmanState* pState) {
  *pSrcCurrPos = r.pos;
  *pMarker = r.marker;
  pState->bitAccumulator = r.acc;
  pState->bitCount = r.count < 0 ? 0 : r.count;  // negative only after a corrupted table
}

// ---- bit writer (F.1.2.3: a 0x00 after every 0xFF) ----
// Appends the low len bits of value (len 1..16); 0, -64 for len 0 (a symbol
// without a code; nothing changes), -62 when the destination is full (the
// bytes written stay counted, the window and count keep their old values).
// A length above 16, found only in a table record changed by its caller,
// is refused like a missing code.
RvxStatus ownrj_PutBits_JPEG(uint32_t value, int len, uint8_t* pDst, int dstLenBytes,
                             int* pDstCurrPos, RvxiEncodeHuffmanState* pState);
// The writer on local copies of the position, window and count, with the
// checks of ownrj_PutBits_JPEG on every byte.
struct OwnHuffWriter {
  uint8_t* dst;
  int len;
  int pos;
  uint32_t window;
  int count;

  inline RvxStatus put(uint32_t value, int n) {
    if (static_cast<unsigned>(n - 1) > 15u) return rvxStatusBadHuffmanTable;
    const int total = count + n;
    uint32_t w = ((value & ((1u << n) - 1)) << (24 - total)) | window;
    for (int i = total >> 3; i > 0; --i) {
      const uint8_t b = static_cast<uint8_t>(w >> 16);
      if (pos >= len) return rvxStatusHuffmanBufferEnd;
      dst[pos++] = b;
      if (b == 0xFF) {
        if (pos >= len) return rvxStatusHuffmanBufferEnd;
        dst[pos++] = 0;
      }
      w <<= 8;
    }
    window = w;
    count = total & 7;
    return rvxStatusOk;
  }
  // A code from a table entry (length 0: no code, -64), then s
  // extra bits (s = 0..16).
  inline RvxStatus putSym(uint32_t entry, uint32_t extra, int s) {
    RvxStatus st = put(entry & 0xFFFF, static_cast<int>(entry >> 16));
    if (st == rvxStatusOk && s != 0) st = put(extra, s);
    return st;
  }
  // Completes writing; nothing to do for this form.
  inline void finish() {}
};

// The writer for a block that is known to fit: at least kFastRoom bytes are
// left at the position.  Bits gather in a 64-bit accumulator that leaves as
// eight whole bytes once full; the bytes before the position, the position
// and the pending bits equal those of OwnHuffWriter.  It stores whole 8-byte
// words, so bytes at and after the position it returns (never at or past
// the destination's length) may hold scratch.
//
// A code length is tested only for 0 (no code) where a symbol is put; one
// above 16, in a table record changed by its caller, makes a put of more
// bits than a code and its extra bits, which is written while it fits the
// accumulator and refused with -64 otherwise.  So no put passes 63 bits.
struct OwnHuffWriterFast {
  // Any 8x8 block, with every byte stuffed, and the pending bits, also with
  // puts of up to 63 bits: at most 68 puts and 1000 correction bits, 5300
  // bits, 1330 bytes stuffed.
  static constexpr int kFastRoom = 2048;

  uint8_t* dst;
  int len;
  int pos;
  uint32_t window;
  int count;
  uint64_t acc;  // the low 63 - room bits are pending, 0..63
  int room;      // 63 - the pending bits: what a put may add without a store

  // Bits of acc above the pending ones are never written (every store and
  // the end take the pending bits only), so the window's bits above them
  // need no clearing.
  inline void start() {
    room = 63 - count;
    acc = window >> (24 - count);
  }
  inline void emitByte(uint32_t b) {
    dst[pos++] = static_cast<uint8_t>(b);
    if (b == 0xFF) dst[pos++] = 0;
  }
  // Eight whole bytes; a 0xFF among them takes the byte path for stuffing.
  inline void emit64(uint64_t w) {
    const uint64_t x = ~w;
    if (((x - 0x0101010101010101ull) & ~x & 0x8080808080808080ull) == 0) {
      const uint64_t be = __builtin_bswap64(w);
      __builtin_memcpy(dst + pos, &be, 8);
      pos += 8;
    } else {
      for (int sh = 56; sh >= 0; sh -= 8) emitByte(static_cast<uint32_t>(w >> sh) & 0xFF);
    }
  }
  // n = 1..31 bits of v (higher bits of v zero); true.  More than 31 come
  // only from a length in a corrupted table: taken while they fit the
  // accumulator, else refused (false) with nothing written.
  inline bool putRaw(uint64_t v, int n) {
    if (n <= room) [[likely]] {
      room -= n;
      acc = (acc << n) | v;
      return true;
    }
    if (n > 31) [[unlikely]] return false;
    const int nbits = 63 - room;
    const int rem = nbits + n - 64;  // bits of v left over, 0..30
    emit64((acc << (64 - nbits)) | (v >> rem));
    acc = v;
    room = 63 - rem;
    return true;
  }
  inline RvxStatus put(uint32_t value, int n) {
    if (static_cast<unsigned>(n - 1) > 15u) return rvxStatusBadHuffmanTable;
    putRaw(value & ((1u << n) - 1), n);
    return rvxStatusOk;
  }
  // Code and s = 0..15 extra bits in one step (at most 31 bits).
  inline RvxStatus putSym(uint32_t entry, uint32_t extra, int s) {
    const int len = static_cast<int>(entry >> 16);
    if (len == 0) [[unlikely]] return rvxStatusBadHuffmanTable;
    return putRaw((static_cast<uint64_t>(entry & 0xFFFF) << s) | (extra & ((1u << s) - 1)), len + s)
               ? rvxStatusOk
               : rvxStatusBadHuffmanTable;
  }
  // The code of symbol sym (size s in its low four bits) and the s = 0..15
  // extra bits of a coefficient v, given as ext = v, or v - 1 when v < 0,
  // sign-extended (0 for s = 0, v = 0): code << s | the low s bits of ext.
  inline RvxStatus putCoef(const uint32_t* table, uint32_t sym, int32_t ext, int s) {
    // The code and its length as the two halves of the entry, each loaded
    // on its own (no shift to split them); the mask of the extra bits by the
    // symbol's index too.
    using Half = uint16_t __attribute__((may_alias));
    const Half* h = reinterpret_cast<const Half*>(table + sym);
    const uint32_t code = h[0];
    const int len = h[1];
    if (len == 0) [[unlikely]] return rvxStatusBadHuffmanTable;
    return putRaw((code << s) | (static_cast<uint32_t>(ext) & kSizeMask[sym]), len + s) ? rvxStatusOk
                                                                                         : rvxStatusBadHuffmanTable;
  }
#if defined(__x86_64__)
  // (x86-64 only: elsewhere the blocks take the C++ loop of
  // ownrj_BaselineAc, which puts the same bits.)
  // The AC coefficients of a block as putCoef puts them, with ZRL before a
  // run of 16 or more: mask holds their zig-zag positions (1..63, at least
  // one), twice and extra (twice + 64) the prepared values (2 |v| and the
  // extra bits) by position, categories 1..15.  Stops at the first failure.
  //
  // The symbol is 16 k + s - bias, bias being 16 times the position after
  // the last coefficient coded (256 or more: a run that needs ZRL first).
  // Its table entry is read at table + 16 k - bias, found from the mask
  // alone, indexed by s, so that only the category's scan lies between
  // the position and the load of the code.
  // The loop is written out in assembly: 28 instructions per coefficient
  // that fits the accumulator (24 once each compare is fused with its
  // branch), where the compiler's form took 32 with register copies around
  // the shifts by cl.  A full accumulator is emptied inside it as putRaw
  // does; it leaves, with the position, accumulator and room as they were
  // before that coefficient, at a coefficient that needs ZRL, has no code,
  // has a length above 31 or fills the accumulator with an 0xFF among the
  // eight bytes, which the code after it puts through putSym and putCoef.
  [[gnu::always_inline]] inline RvxStatus acCoefs(uint64_t mask, const uint16_t* twice, const int16_t* extra,
                                                  const uint32_t* table) {
    uint64_t bias = 16, r = static_cast<uint64_t>(room), a = acc;
    uint8_t* out = dst + pos;
    for (;;) {
      uint64_t k16, sym, e, v, n, cx;
      __asm__(
          "1:\n\t"
          "lea -1(%[mask]), %[v]\n\t"
          "tzcnt %[mask], %[k16]\n\t"
          "and %[v], %[mask]\n\t"
          "movzwl (%[twice],%[k16],2), %%ecx\n\t"
          "bsr %%ecx, %%ecx\n\t"
          "movswl 128(%[twice],%[k16],2), %k[e]\n\t"
          "shl $4, %[k16]\n\t"
          "sub %[bias], %[k16]\n\t"
          "lea (%[tab],%[k16],4), %[sym]\n\t"
          "cmp $255, %[k16]\n\t"
          "ja 2f\n\t"
          "movzwl 2(%[sym],%%rcx,4), %k[n]\n\t"
          "test %k[n], %k[n]\n\t"
          "jz 2f\n\t"
          "movzwl (%[sym],%%rcx,4), %k[v]\n\t"
          "and (%[km],%%rcx,4), %k[e]\n\t"
          "shl %%cl, %k[v]\n\t"
          "or %k[e], %k[v]\n\t"
          "add %%ecx, %k[n]\n\t"
          "cmp %[r], %[n]\n\t"
          "jg 3f\n\t"
          "mov %k[n], %%ecx\n\t"
          "sub %[n], %[r]\n\t"
          "shl %%cl, %[a]\n\t"
          "or %[v], %[a]\n"
          "4:\n\t"
          "lea 16(%[k16],%[bias]), %[bias]\n\t"
          "test %[mask], %[mask]\n\t"
          "jnz 1b\n\t"
          "mov $-1, %[sym]\n\t"
          "jmp 2f\n"
          // The accumulator is full (r < n): its 63 - r pending bits and the
          // top ones of v leave as eight bytes, v's other rem = n - r - 1
          // bits stay; a length above 31 (a corrupted table) or an 0xFF
          // among the eight bytes leaves this to the code after the loop.
          "3:\n\t"
          "cmp $31, %[n]\n\t"
          "ja 5f\n\t"
          "mov %k[n], %%ecx\n\t"
          "sub %k[r], %%ecx\n\t"
          "dec %%ecx\n\t"
          "mov %[v], %[e]\n\t"
          "shr %%cl, %[e]\n\t"
          "neg %[n]\n\t"
          "lea 64(%[r],%[n]), %[n]\n\t"
          "lea 1(%[r]), %%ecx\n\t"
          "mov %[a], %[sym]\n\t"
          "shl %%cl, %[sym]\n\t"
          "or %[e], %[sym]\n\t"
          "mov %[sym], %[e]\n\t"
          "not %[e]\n\t"
          "movabs $0x0101010101010101, %%rcx\n\t"
          "sub %%rcx, %[e]\n\t"
          "and %[sym], %[e]\n\t"
          "movabs $0x8080808080808080, %%rcx\n\t"
          "test %%rcx, %[e]\n\t"
          "jnz 5f\n\t"
          "bswap %[sym]\n\t"
          "mov %[sym], (%[out])\n\t"
          "add $8, %[out]\n\t"
          "mov %[v], %[a]\n\t"
          "mov %[n], %[r]\n\t"
          "jmp 4b\n"
          "5:\n\t"
          "xor %k[sym], %k[sym]\n"
          "2:"
          : [mask] "+r"(mask), [bias] "+r"(bias), [r] "+r"(r), [a] "+r"(a), [out] "+r"(out), [k16] "=&r"(k16),
            [sym] "=&r"(sym), [e] "=&r"(e), [v] "=&r"(v), [n] "=&r"(n), "=&c"(cx)
          : [twice] "r"(twice), [tab] "r"(table), [km] "r"(kSizeMask.m)
          : "cc", "memory");
      room = static_cast<int>(r);
      acc = a;
      pos = static_cast<int>(out - dst);
      if (sym == ~0ull) [[likely]] return rvxStatusOk;
      // The coefficient at position k16 / 16 again, the slow way (the loop
      // left 16 times its run in k16, bias not yet moved past it).
      k16 += bias;
      const uint32_t k = static_cast<uint32_t>(k16 >> 4);
      const uint32_t s = static_cast<uint32_t>(__builtin_clz(twice[k]) ^ 31);
      for (sym = k16 + s - bias; sym > 255; sym -= 256)
        if (putSym(table[0xF0], 0, 0) != rvxStatusOk) return rvxStatusBadHuffmanTable;
      bias = k16 + 16;
      const RvxStatus st = putCoef(table, static_cast<uint32_t>(sym), extra[k], static_cast<int>(s));
      if (st != rvxStatusOk) return st;
      if (mask == 0) return rvxStatusOk;
      r = static_cast<uint64_t>(room);
      a = acc;
      out = dst + pos;
    }
  }
#endif
  // 2^s - 1 for the size s in the low four bits of a symbol.
  static constexpr auto kSizeMask = [] {
    struct {
      alignas(64) uint32_t m[256];
      constexpr uint32_t operator[](uint32_t i) const { return m[i]; }
    } t{};
    for (int i = 0; i < 256; ++i) t.m[i] = (1u << (i & 15)) - 1;
    return t;
  }();
  // wide: a call that succeeded, whose bytes at and after the position are
  // scratch; after a failure only the pending whole bytes are written.
  inline void finish(bool wide = true) {
    int nbits = 63 - room;
    const int nb = nbits >> 3;  // whole bytes pending, 0..7
    // The pending bits at the top of a word, zeros below them (none for
    // nbits = 0: the two shifts then move every bit out).  The byte after
    // the whole ones holds fewer than 8 bits and zeros, so it is no 0xFF.
    const uint64_t w = (acc << room) << 1;
    const uint64_t x = ~w;
    if (wide && ((x - 0x0101010101010101ull) & ~x & 0x8080808080808080ull) == 0) [[likely]] {
      // No 0xFF among them: one 8-byte store, of which the position takes
      // nb; the bytes after them are scratch at and after the returned
      // position (the room of kFastRoom bytes holds them).
      const uint64_t be = __builtin_bswap64(w);
      __builtin_memcpy(dst + pos, &be, 8);
      pos += nb;
      count = nbits & 7;
      // The bits of the partial byte at bit 23 and down.
      window = static_cast<uint32_t>((w << (nbits & ~7)) >> 40);
      return;
    }
    while (nbits >= 8) {
      nbits -= 8;
      emitByte(static_cast<uint32_t>(acc >> nbits) & 0xFF);
    }
    count = nbits;
    window = static_cast<uint32_t>(acc & ((1u << count) - 1)) << (24 - count);
  }
};

// Runs body(writer) with the writer that suits the room left at *pDstCurrPos
// (the fast one when a whole block surely fits), then stores the position,
// window and count.
template <class F>
inline RvxStatus ownrj_EncodeWith(uint8_t* pDst, int dstLenBytes, int* pDstCurrPos,
                                  RvxiEncodeHuffmanState* pState, F&& body) {
  const int pos = *pDstCurrPos;
  const uint32_t window = static_cast<uint32_t>(pState->bitWindow);
  const int count = pState->bitCount & 7;  // 0..7 in every state a call left
  RvxStatus st;
  if (dstLenBytes - pos >= OwnHuffWriterFast::kFastRoom) {
    OwnHuffWriterFast w{pDst, dstLenBytes, pos, window, count, 0, 0};
    w.start();
    st = body(w);
    w.finish(st == rvxStatusOk);
    *pDstCurrPos = w.pos;
    pState->bitWindow = w.window;
    pState->bitCount = w.count;
  } else {
    OwnHuffWriter w{pDst, dstLenBytes, pos, window, count};
    st = body(w);
    *pDstCurrPos = w.pos;
    pState->bitWindow = w.window;
    pState->bitCount = w.count;
  }
  return st;
}

// Magnitude, category (number of significant bits, 0 for 0) and extra bits
// (the low bits of v, of v - 1 when v < 0) of a value (F.1.2.1).
inline uint32_t ownrj_HuffMagnitude(int32_t v) { return static_cast<uint32_t>(v < 0 ? -v : v); }
inline int ownrj_HuffBits(uint32_t a) { return a == 0 ? 0 : 32 - __builtin_clz(a); }
inline uint32_t ownrj_HuffExtraBits(int32_t v) { return static_cast<uint32_t>(v + (v >> 31)); }

// Zeroes every field of the state, the correction bytes included.
void ownrj_ResetEncodeHuffmanState_JPEG(RvxiEncodeHuffmanState* pState);
// Ends a segment: pads the last byte with 1-bits and resets the state
// whatever the padding returned; the padding's status.
RvxStatus ownrj_FlushEncodeHuffmanState_JPEG(uint8_t* pDst, int dstLenBytes, int* pDstCurrPos,
                                             RvxiEncodeHuffmanState* pState);

#endif
