// Fuzz target: Huffman table records and states changed by their caller.
// Valid records are built with the library's own Init calls (standard tables,
// or tables from the input), then fields are overwritten with fuzzed values,
// and every function that takes the record is called with it: the baseline,
// Direct, progressive and lossless decoders on the decode table and state;
// the baseline, Direct, progressive and lossless encoders and the
// progressive statistics on the encode table and state.  Each record lives
// in a heap block of exactly its size, as do the source and destinations, so
// that any access outside them trips AddressSanitizer; a corrupted record
// may give wrong data or an error status, nothing else.  Its checked-in
// corpus holds one input for each fault it found before the records were
// checked (each also a test of HuffmanCorruptRecords).
//
// Input: byte 0 the number of overwrites (low 4 bits) and whether tables
// follow (bit 4); then, when they do, two BITS/HUFFVAL pairs; then the
// overwrites, 7 bytes each (record and width, byte offset, value); then two
// bytes of band and approximation parameters and a byte of destination
// size; the rest is the entropy-coded source, and also the coefficients
// that the encoders take.
#include <stdio.h>

#include <vector>

#include "huffman_fuzz_util.h"

namespace {

// A record in a heap block of exactly its size.
template <class T>
struct Held {
  std::unique_ptr<uint8_t[]> mem{new uint8_t[sizeof(T)]};
  T* get() { return reinterpret_cast<T*>(mem.get()); }
  void set(const T& v) { memcpy(mem.get(), &v, sizeof(T)); }
};

// Values that sit on the edges of the fields' ranges.
const int32_t kEdges[] = {0,      1,       7,          8,         9,          16,     17,    24,    25,
                          31,     32,      33,         63,        64,         255,    256,   257,   936,
                          937,    938,     1000,       1024,      32766,      32767,  32768, 65535, 65536,
                          -1,     -2,      -8,         -32768,    0x7FFFFFFF, INT32_MIN, 0x10000, 0x8790,
                          0x100FF, 0x8FFFF, 0x110000, 0x1FFFF,  -65536};

struct Records {
  Held<RvxiDecodeHuffmanSpec> dspec[2];
  Held<RvxiDecodeHuffmanState> dstate;
  Held<RvxiEncodeHuffmanSpec> espec[2];
  Held<RvxiEncodeHuffmanState> estate;

  // Record r (0..5) as bytes.
  uint8_t* bytes(int r, size_t* size) {
    switch (r) {
      case 0:
      case 1:
        *size = sizeof(RvxiDecodeHuffmanSpec);
        return dspec[r].mem.get();
      case 2:
        *size = sizeof(RvxiDecodeHuffmanState);
        return dstate.mem.get();
      case 3:
      case 4:
        *size = sizeof(RvxiEncodeHuffmanSpec);
        return espec[r - 3].mem.get();
      default:
        *size = sizeof(RvxiEncodeHuffmanState);
        return estate.mem.get();
    }
  }
};

// One overwrite: 1, 2 or 4 bytes at an offset of a record, of a value from
// the input or one of the edge values.
void overwrite(Records& rec, const uint8_t* e) {
  size_t size;
  uint8_t* p = rec.bytes(e[0] % 6, &size);
  const int width = (e[0] >> 3) & 3;  // 1, 2, 4 or 4 bytes
  const size_t w = width == 0 ? 1 : width == 1 ? 2 : 4;
  size_t off = (static_cast<size_t>(e[1]) | static_cast<size_t>(e[2]) << 8) % (size - w + 1);
  if (e[0] & 0x20) off &= ~(w - 1);  // aligned: lands on a field
  int32_t v;
  memcpy(&v, e + 3, 4);
  if (e[0] & 0x40) v = kEdges[static_cast<uint32_t>(v) % (sizeof kEdges / sizeof kEdges[0])];
  memcpy(p + off, &v, w);  // little-endian: the low bytes of v
}

// A broken promise of the library: says which, then aborts.
#define check(ok) checkAt((ok), __LINE__)
inline void checkAt(bool ok, int line) {
  if (!ok) {
    fprintf(stderr, "records_huffman: check at line %d failed\n", line);
    abort();
  }
}

inline bool decodeStatus(RvxStatus s) { return s == 0 || s == -62 || s == -63; }

// The decoders, each over up to 64 blocks of the source.
void runDecoders(Records& rec, const RvxiDecodeHuffmanState& state0, const uint8_t* src, int len, int Ss, int Se,
                 int Al) {
  const RvxiDecodeHuffmanSpec* dc = rec.dspec[0].get();
  const RvxiDecodeHuffmanSpec* ac = rec.dspec[1].get();
  RvxiDecodeHuffmanState* st = rec.dstate.get();
  const bool bandOk = Ss >= 1 && Ss <= 63 && Se >= Ss && Se <= 63 && Al >= 0 && Al <= 13;
  const bool alOk = Al >= 0 && Al <= 13;
  for (int kind = 0; kind < 7; ++kind) {
    rec.dstate.set(state0);
    int pos = 0, marker = 0;
    int16_t lastDC = 0;
    int16_t blk[4][64] = {};
    for (int i = 0; i < 64; ++i) {
      int16_t* b = blk[i & 3];
      const int countBefore = st->bitCount;
      RvxStatus s = 0;
      switch (kind) {
        case 0:
          s = rvxiDecodeHuffman8x8_JPEG_1u16s_C1(src, len, &pos, b, &lastDC, &marker, dc, ac, st);
          check(st->positionReached >= 0 && st->positionReached <= 80);
          break;
        case 1:
          s = rvxiDecodeHuffman8x8_DCFirst_JPEG_1u16s_C1(src, len, &pos, b, &lastDC, &marker, Al, dc, st);
          if (!alOk) return check(s == -5 || len < 1);
          break;
        case 2:
          s = rvxiDecodeHuffman8x8_DCRefine_JPEG_1u16s_C1(src, len, &pos, b, &marker, Al, st);
          if (!alOk) return check(s == -5 || len < 1);
          break;
        case 3:
          s = rvxiDecodeHuffman8x8_ACFirst_JPEG_1u16s_C1(src, len, &pos, b, &marker, Ss, Se, Al, ac, st);
          break;
        case 4:
          s = rvxiDecodeHuffman8x8_ACRefine_JPEG_1u16s_C1(src, len, &pos, b, &marker, Ss, Se, Al, ac, st);
          break;
        case 5:
          s = rvxiDecodeHuffmanOne_JPEG_1u16s_C1(src, len, &pos, b, &marker, dc, st);
          break;
        default: {
          int16_t* rows[4] = {blk[0], blk[1], blk[2], blk[3]};
          const RvxiDecodeHuffmanSpec* tables[4] = {dc, ac, dc, ac};
          s = rvxiDecodeHuffmanRow_JPEG_1u16s_C1P4(src, len, &pos, rows, 16, 1 + (i & 3), &marker, tables, st);
          break;
        }
      }
      if (len < 1 && kind != 0) {
        check(s == -6);
        break;
      }
      if ((kind == 3 || kind == 4) && !bandOk) {
        check(s == -5);
        break;
      }
      check(decodeStatus(s));
      // A call that reads leaves 0..32 bits held; one that reads nothing (a
      // block inside an EOB run) leaves the count as it found it.
      check(pos >= 0 && pos <= len);
      check((st->bitCount >= 0 && st->bitCount <= 32) || st->bitCount == countBefore);
      if (s != 0 || marker != 0) break;
    }
  }
}

// The Direct decoder over a source that ends with a marker (it reads up to
// one), with the accumulator and count from the decode state.
void runDirectDecoder(Records& rec, const RvxiDecodeHuffmanState& state0, const uint8_t* data, size_t n) {
  hfuzz::Exact src(data, n, 2);
  src.data()[n] = 0xFF;
  src.data()[n + 1] = 0xD9;
  int bitPos = 0, marker = 0;
  uint32_t acc = static_cast<uint32_t>(state0.bitAccumulator);
  int count = state0.bitCount;
  int16_t lastDC = 0, blk[64];
  for (int i = 0; i < 64; ++i) {
    const RvxStatus s = rvxiDecodeHuffman8x8_Direct_JPEG_1u16s_C1(src.data(), &bitPos, blk, &lastDC, &marker, &acc,
                                                                  &count, rec.dspec[0].get(), rec.dspec[1].get());
    if (s == -5) return check(state0.bitCount < 0 || state0.bitCount > 32);
    check(decodeStatus(s));
    check(count >= 0 && count <= 32 && bitPos >= 0 && static_cast<size_t>(bitPos / 8) <= n + 2);
    if (s != 0 || marker != 0) break;
  }
}

// The encoders and the progressive statistics, on blocks taken from the
// input, into a destination of exactly dstLen bytes.
void runEncoders(Records& rec, const RvxiEncodeHuffmanState& state0, const int16_t* blocks, int nBlocks, int dstLen,
                 int Ss, int Se, int Al) {
  const RvxiEncodeHuffmanSpec* dc = rec.espec[0].get();
  const RvxiEncodeHuffmanSpec* ac = rec.espec[1].get();
  RvxiEncodeHuffmanState* st = rec.estate.get();
  std::unique_ptr<uint8_t[]> dst(new uint8_t[dstLen]);
  const bool bandOk = Ss >= 1 && Ss <= 63 && Se >= Ss && Se <= 63 && Al >= 0 && Al <= 13;
  const bool alOk = Al >= 0 && Al <= 13;
  for (int kind = 0; kind < 8; ++kind) {
    rec.estate.set(state0);
    int pos = 0;
    int16_t lastDC = 0;
    uint32_t dcCounts[256] = {}, acCounts[256] = {};
    RvxStatus s = 0;
    for (int i = 0; i <= nBlocks; ++i) {
      const int flush = i == nBlocks;
      const int16_t* b = blocks + 64 * (i % (nBlocks > 0 ? nBlocks : 1));
      switch (kind) {
        case 0:
          s = rvxiEncodeHuffman8x8_JPEG_16s1u_C1(b, dst.get(), dstLen, &pos, &lastDC, dc, ac, st, flush);
          break;
        case 1:
          s = rvxiEncodeHuffman8x8_DCFirst_JPEG_16s1u_C1(b, dst.get(), dstLen, &pos, &lastDC, Al, dc, st, flush);
          if (!flush && !alOk) check(s == -5);
          break;
        case 2:
          s = rvxiEncodeHuffman8x8_DCRefine_JPEG_16s1u_C1(b, dst.get(), dstLen, &pos, Al, st, flush);
          if (!flush && !alOk) check(s == -5);
          break;
        case 3:
          s = rvxiEncodeHuffman8x8_ACFirst_JPEG_16s1u_C1(b, dst.get(), dstLen, &pos, Ss, Se, Al, ac, st, flush);
          if (!flush && !bandOk) check(s == -5 || s == -62);
          break;
        case 4:
          s = rvxiEncodeHuffman8x8_ACRefine_JPEG_16s1u_C1(b, dst.get(), dstLen, &pos, Ss, Se, Al, ac, st, flush);
          if (!flush && !bandOk) check(s == -5 || s == -62);
          break;
        case 5: {
          const int16_t* rows[4] = {b, b + 16, b + 32, b + 48};
          const RvxiEncodeHuffmanSpec* tables[4] = {dc, ac, dc, ac};
          s = rvxiEncodeHuffmanRow_JPEG_16s1u_P4C1(rows, 16, 1 + (i & 3), dst.get(), dstLen, &pos, tables, st, flush);
          if (s == 0 && !flush) s = rvxiEncodeHuffmanOne_JPEG_16s1u_C1(b, dst.get(), dstLen, &pos, ac, st, 0);
          break;
        }
        case 6:
          s = rvxiGetHuffmanStatistics8x8_ACFirst_JPEG_16s_C1(b, acCounts, Ss, Se, Al, st, flush);
          if (s == 0 && !flush) s = rvxiGetHuffmanStatistics8x8_JPEG_16s_C1(b, dcCounts, acCounts, &lastDC);
          break;
        default:
          s = rvxiGetHuffmanStatistics8x8_ACRefine_JPEG_16s_C1(b, acCounts, Ss, Se, Al, st, flush);
          break;
      }
      check(s == 0 || s == -5 || s == -62 || s == -63 || s == -64);
      check(pos >= 0 && pos <= dstLen);
      if (s != 0) break;
      // A writing call leaves 0..7 pending bits (the statistics write none).
      if (kind < 6) check(st->bitCount >= 0 && st->bitCount <= 7);
    }
  }
  // The Direct encoder: one block at a time from bit 0 of a destination
  // that holds any block whose codes are at most 16 bits long.
  constexpr int kDirectRoom = 640;
  std::unique_ptr<uint8_t[]> direct(new uint8_t[kDirectRoom]);
  for (int i = 0; i < nBlocks; ++i) {
    int bitPos = 0;
    int16_t lastDC = 0;
    const RvxStatus s = rvxiEncodeHuffman8x8_Direct_JPEG_16s1u_C1(blocks + 64 * i, direct.get(), &bitPos, &lastDC, dc, ac);
    check(s == 0 || s == -63 || s == -64);
    check(bitPos >= 0 && bitPos < 8 * kDirectRoom);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const uint8_t* d = data;
  size_t n = size;
  if (n < 1) return 0;
  const int nOverwrites = d[0] & 15;
  const bool ownTables = d[0] & 16;
  ++d;
  --n;

  Records rec;
  {
    RvxiDecodeHuffmanSpec dc, ac;
    hfuzz::standardLuminance(&dc, &ac);
    RvxiEncodeHuffmanSpec edc, eac;
    // The encode tables from the same lists (the standard ones unless the
    // input brings two that both builds accept).
    static const uint8_t dcBits[16] = {0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0};
    static const uint8_t dcVals[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    uint8_t flatBits[16] = {0, 0, 0, 0, 0, 0, 0, 255, 1};
    uint8_t flatVals[256];
    for (int i = 0; i < 256; ++i) flatVals[i] = static_cast<uint8_t>(i);
    rvxiEncodeHuffmanSpecInit_JPEG_8u(dcBits, dcVals, &edc);
    rvxiEncodeHuffmanSpecInit_JPEG_8u(flatBits, flatVals, &eac);
    if (ownTables) {
      hfuzz::TableInput a, b;
      if (!a.take(d, n) || !b.take(d, n)) return 0;
      RvxiDecodeHuffmanSpec t1, t2;
      RvxiEncodeHuffmanSpec e1, e2;
      if (rvxiDecodeHuffmanSpecInit_JPEG_8u(a.bits, a.vals->data(), &t1) == 0 &&
          rvxiDecodeHuffmanSpecInit_JPEG_8u(b.bits, b.vals->data(), &t2) == 0) {
        dc = t1;
        ac = t2;
      }
      if (rvxiEncodeHuffmanSpecInit_JPEG_8u(a.bits, a.vals->data(), &e1) == 0 &&
          rvxiEncodeHuffmanSpecInit_JPEG_8u(b.bits, b.vals->data(), &e2) == 0) {
        edc = e1;
        eac = e2;
      }
    }
    rec.dspec[0].set(dc);
    rec.dspec[1].set(ac);
    rec.espec[0].set(edc);
    rec.espec[1].set(eac);
    rvxiDecodeHuffmanStateInit_JPEG_8u(rec.dstate.get());
    rvxiEncodeHuffmanStateInit_JPEG_8u(rec.estate.get());
  }
  for (int i = 0; i < nOverwrites; ++i) {
    if (n < 7) return 0;
    overwrite(rec, d);
    d += 7;
    n -= 7;
  }
  if (n < 3) return 0;
  const int Ss = d[0] % 66 - 1;  // -1..64: some outside 1..63
  const int Se = d[1] % 66 - 1;
  const int Al = d[0] / 66 + (d[1] / 66 == 3 ? 11 : 0);  // 0..3, or 11..14 (14 outside 0..13)
  const int dstLen = 1 + d[2] * 16;  // up to 4081: both writers
  d += 3;
  n -= 3;

  // The states as corrupted; every run starts from them.
  RvxiDecodeHuffmanState dstate0;
  memcpy(&dstate0, rec.dstate.mem.get(), sizeof dstate0);
  RvxiEncodeHuffmanState estate0;
  memcpy(&estate0, rec.estate.mem.get(), sizeof estate0);

  hfuzz::Exact src(d, n);
  runDecoders(rec, dstate0, src.data(), static_cast<int>(n), Ss, Se, Al);
  runDirectDecoder(rec, dstate0, d, n);

  const int nBlocks = static_cast<int>(n / 128 < 8 ? n / 128 : 8);
  std::vector<int16_t> blocks(64 * (nBlocks > 0 ? nBlocks : 1));
  if (nBlocks > 0) memcpy(blocks.data(), d, 128 * static_cast<size_t>(nBlocks));
  runEncoders(rec, estate0, blocks.data(), nBlocks, dstLen, Ss, Se, Al);
  return 0;
}
