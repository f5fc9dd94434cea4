// The bit reader, the symbol decoder and the bit writer on hand-made bit
// strings: stuffing, fill bytes, markers, the ends of source and
// destination.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "huffman/huffman.h"
#include "huffman/jpeg_test_io.h"
#include "rvxj.h"

namespace {

struct FillCase {
  const char* name;
  std::vector<uint8_t> src;
  int heldBits;
  uint32_t acc;  // accumulator before the call
  int marker;    // pending marker before the call
  int bitsNeeded;
  // expected
  RvxStatus status;
  int pos, count, markerAfter;
  uint32_t accLow;  // the low `count` bits of the accumulator
};

}  // namespace

TEST(HuffmanBitReader, FillCases) {
  const FillCase cases[] = {
      {"plain bytes to 32 bits", {0x12, 0x34, 0x56, 0x78, 0x9A}, 0, 0, 0, 0, 0, 4, 32, 0, 0x12345678},
      {"FF 00 is a data byte", {0xFF, 0x00}, 0, 0, 0, 8, 0, 2, 8, 0, 0xFF},
      {"FF FF 00: fill byte, then data FF", {0xFF, 0xFF, 0x00}, 0, 0, 0, 8, 0, 3, 8, 0, 0xFF},
      {"stuffing among whole words", {0x01, 0xFF, 0x00, 0x02, 0x03}, 0, 0, 0, 0, 0, 5, 32, 0, 0x01FF0203},
      {"tops up to 25 bits", {0x12, 0x34, 0x56, 0x78}, 17, 0x1ABCD, 0, 0, 0, 1, 25, 0, 0x1ABCD12},
      {"marker with enough bits held", {0xFF, 0xD0, 0x11}, 8, 0x55, 0, 8, 0, 2, 8, 0xD0, 0x55},
      {"marker inside a code or extra bits", {0xAB, 0xFF, 0xD3}, 0, 0, 0, 9, -63, 3, 8, 0xD3, 0xAB},
      {"fill bytes before a marker", {0xFF, 0xFF, 0xFF, 0xD9}, 3, 0x5, 0, 2, 0, 4, 3, 0xD9, 0x5},
      {"pending marker, nothing needed", {0x12, 0x34}, 0, 0, 0xD1, 0, 0, 0, 0, 0xD1, 0},
      {"pending marker, bits needed", {0x12, 0x34}, 4, 0x5, 0xD1, 5, -63, 0, 4, 0xD1, 0x5},
      {"end of source, enough bits", {0x12}, 2, 0x1, 0, 10, 0, 1, 10, 0, 0x112},
      {"end of source, too few bits", {0x12}, 2, 0x1, 0, 11, -62, 1, 10, 0, 0x112},
      {"lone trailing FF, bits enough", {0x12, 0xFF}, 0, 0, 0, 0, -62, 2, 8, 0, 0x12},
      {"25 bits held: nothing read", {0x12}, 25, 0x1234567, 0, 25, 0, 0, 25, 0, 0x1234567},
      {"empty source", {}, 7, 0x55, 0, 7, 0, 0, 7, 0, 0x55},
  };
  for (const FillCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Exact-size heap copy: a read past the end trips the sanitizers.
    std::vector<uint8_t> src(c.src);
    RvxiDecodeHuffmanState st{};
    st.bitAccumulator = c.acc;
    st.bitCount = c.heldBits;
    int pos = 0, marker = c.marker;
    const RvxStatus s = ownrj_FillBitBuffer_JPEG(src.data(), static_cast<int>(src.size()), &pos, &marker,
                                                 c.bitsNeeded, &st);
    EXPECT_EQ(s, c.status);
    EXPECT_EQ(pos, c.pos);
    EXPECT_EQ(st.bitCount, c.count);
    EXPECT_EQ(marker, c.markerAfter);
    const uint32_t mask = c.count >= 32 ? 0xFFFFFFFFu : (1u << c.count) - 1;
    EXPECT_EQ(static_cast<uint32_t>(st.bitAccumulator) & mask, c.accLow & mask);
    EXPECT_EQ(st.bitAccumulator >> 32, 0u);
  }
}

// Symbols and extra bits near markers and the end of the source.
TEST(HuffmanBitReader, SymbolDecodeCases) {
  // Codes: 0 -> 'a' (len 1), 10 -> 'b' (2), 110 -> 'c' (3), then one code of
  // each length 4..16; sixteen 1-bits are no code.
  uint8_t bits[16] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  uint8_t vals[17];
  for (int i = 0; i < 17; ++i) vals[i] = static_cast<uint8_t>(0x61 + i);
  RvxiDecodeHuffmanSpec t;
  ASSERT_EQ(rvxiDecodeHuffmanSpecInit_JPEG_8u(bits, vals, &t), 0);
  // 2-bit code 01 for the 'three bits before a marker' case.
  uint8_t bits2[16] = {0, 2};
  uint8_t vals2[2] = {7, 9};
  RvxiDecodeHuffmanSpec t2;
  ASSERT_EQ(rvxiDecodeHuffmanSpecInit_JPEG_8u(bits2, vals2, &t2), 0);

  struct Case {
    const char* name;
    const RvxiDecodeHuffmanSpec* table;
    std::vector<uint8_t> src;
    int held;
    uint32_t acc;
    RvxStatus status;
    int value, pos, countAfter, marker;
  };
  const Case cases[] = {
      // 16-bit code 1111111111111110 followed by data.
      {"16-bit code", &t, {0xFF, 0x00, 0xFE, 0x00}, 0, 0, 0, 0x61 + 15, 4, 8, 0},
      // Sixteen 1-bits and one more: no code within 16 bits.
      {"no code within 16 bits", &t, {0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00}, 0, 0, -63, 0, 6, 7, 0},
      // 010 held before a marker: the 2-bit code decodes grown from length 1.
      {"short code before a marker", &t2, {0xFF, 0xD0}, 3, 0x2, 0, 9, 2, 1, 0xD0},
      // 110 held, marker: the 3-bit code decodes; 111 0 ... would need more.
      {"3-bit code before a marker", &t, {0xFF, 0xD5}, 3, 0x6, 0, 0x63, 2, 0, 0xD5},
      {"code cut by a marker", &t, {0xFF, 0xD5}, 3, 0x7, -63, -1, 2, 0, 0xD5},
      {"code cut by the end of data", &t, {0xFF, 0x00}, 3, 0x7, -62, -1, 2, 0, 0},
      {"lone trailing FF", &t, {0x00, 0xFF}, 0, 0, -62, -1, 2, 8, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> src(c.src);
    RvxiDecodeHuffmanState st{};
    st.bitAccumulator = c.acc;
    st.bitCount = c.held;
    int pos = 0, marker = 0, value = -1;
    const RvxStatus s =
        ownrj_DecodeHuffSymbol_JPEG(src.data(), static_cast<int>(src.size()), &pos, &marker, &value, c.table, &st);
    EXPECT_EQ(s, c.status);
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(pos, c.pos);
    EXPECT_EQ(st.bitCount, c.countAfter);
    EXPECT_EQ(marker, c.marker);
  }

  // Extra bits across a marker: 5 bits wanted, 3 held.
  std::vector<uint8_t> src = {0xFF, 0xD7};
  RvxiDecodeHuffmanState st{};
  st.bitAccumulator = 0x5;
  st.bitCount = 3;
  int pos = 0, marker = 0;
  uint32_t v = 0;
  EXPECT_EQ(ownrj_GetBits_JPEG(src.data(), 2, &pos, &marker, 5, &v, &st), -63);
  EXPECT_EQ(st.bitCount, 3);
  EXPECT_EQ(ownrj_GetBits_JPEG(src.data(), 2, &pos, &marker, 3, &v, &st), 0);
  EXPECT_EQ(v, 5u);
  EXPECT_EQ(st.bitCount, 0);
}

namespace {

struct Put {
  uint32_t value;
  int len;
};

}  // namespace

TEST(HuffmanBitWriter, Cases) {
  struct Case {
    const char* name;
    std::vector<Put> puts;
    bool pad;
    int dstLen;
    int startPos;
    RvxStatus status;  // of the last put or of the padding
    std::vector<uint8_t> bytes;  // written from startPos
    int countAfter;
  };
  const Case cases[] = {
      {"101 then padding", {{0x5, 3}}, true, 4, 0, 0, {0xBF}, 0},
      {"seven 1-bits then padding", {{0x7F, 7}}, true, 4, 0, 0, {0xFF, 0x00}, 0},
      {"no pending bits, padding", {}, true, 4, 0, 0, {}, 0},
      {"only low bits are written", {{0xFFFF, 3}, {0, 5}}, false, 4, 0, 0, {0xE0}, 0},
      {"16-bit value, stuffing", {{0xFFFE, 16}}, false, 4, 0, 0, {0xFF, 0x00, 0xFE}, 0},
      {"FF with one byte of room", {{0xFF, 8}}, false, 1, 0, -62, {0xFF}, 0},
      {"no room, no byte completed", {{0x3, 2}}, false, 2, 2, 0, {}, 2},
      {"no room for a byte", {{0x3, 2}, {0xAB, 8}}, false, 2, 2, -62, {}, 2},
      {"length 0: no code", {{0x1, 1}, {0, 0}}, false, 4, 0, -64, {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> dst(static_cast<size_t>(c.dstLen), 0xEE);
    RvxiEncodeHuffmanState st;
    rvxiEncodeHuffmanStateInit_JPEG_8u(&st);
    int pos = c.startPos;
    RvxStatus s = 0;
    for (const Put& p : c.puts) s = ownrj_PutBits_JPEG(p.value, p.len, dst.data(), c.dstLen, &pos, &st);
    if (c.pad) s = ownrj_FlushEncodeHuffmanState_JPEG(dst.data(), c.dstLen, &pos, &st);
    EXPECT_EQ(s, c.status);
    EXPECT_EQ(pos, c.startPos + static_cast<int>(c.bytes.size()));
    EXPECT_TRUE(std::equal(c.bytes.begin(), c.bytes.end(), dst.begin() + c.startPos));
    EXPECT_EQ(st.bitCount, c.countAfter);
  }
}

// A put that fails for room keeps the window and count it had before.
TEST(HuffmanBitWriter, FullDestinationKeepsWindow) {
  std::vector<uint8_t> dst(1);
  RvxiEncodeHuffmanState st;
  rvxiEncodeHuffmanStateInit_JPEG_8u(&st);
  int pos = 0;
  ASSERT_EQ(ownrj_PutBits_JPEG(0x5, 3, dst.data(), 1, &pos, &st), 0);
  const uint64_t window = st.bitWindow;
  EXPECT_EQ(ownrj_PutBits_JPEG(0xFFFF, 16, dst.data(), 1, &pos, &st), -62);
  EXPECT_EQ(pos, 1);
  EXPECT_EQ(dst[0], 0xBF);
  EXPECT_EQ(st.bitWindow, window);
  EXPECT_EQ(st.bitCount, 3);
}

// The block decoders' symbol path (look-ahead, then a long code found on 16
// bits at once when 17 are held) and the bit-by-bit decoder of the symbol
// routine agree on value, status, count and position, over random bits
// with the tables of K.5 and K.6 and a sparse table that leaves many
// 16-bit strings without a code.
TEST(HuffmanBitReader, SymbolPathsAgree) {
  const uint8_t sparseBits[16] = {0, 1, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 1};
  uint8_t vals[256];
  for (int i = 0; i < 256; ++i) vals[i] = static_cast<uint8_t>(255 - i);
  RvxiDecodeHuffmanSpec tables[3];
  ASSERT_EQ(rvxiDecodeHuffmanSpecInit_JPEG_8u(jtio::standardTable(2).bits, jtio::standardTable(2).vals, &tables[0]), 0);
  ASSERT_EQ(rvxiDecodeHuffmanSpecInit_JPEG_8u(jtio::standardTable(3).bits, jtio::standardTable(3).vals, &tables[1]), 0);
  ASSERT_EQ(rvxiDecodeHuffmanSpecInit_JPEG_8u(sparseBits, vals, &tables[2]), 0);
  std::mt19937 rng(3);
  for (int trial = 0; trial < 300; ++trial) {
    std::vector<uint8_t> src(64);
    for (auto& b : src) b = static_cast<uint8_t>(rng() % 255);  // no 0xFF: plain data
    if (trial % 7 == 0) src[rng() % 64] = 0xFF, src.push_back(0xD3);
    const RvxiDecodeHuffmanSpec& t = tables[trial % 3];
    OwnHuffReader a{src.data(), static_cast<int>(src.size()), 0, 0, 0, 0};
    for (int i = 0; i < 40; ++i) {
      OwnHuffReader b = a;
      const int v = a.symbol(&t);
      int w = -1;
      const RvxStatus st = b.decode(&t, &w);
      ASSERT_EQ(v < 0 ? v : 0, st) << trial << " " << i;
      if (st == 0) {
        ASSERT_EQ(v, w);
      }
      ASSERT_EQ(a.count, b.count);
      ASSERT_EQ(a.pos, b.pos);
      ASSERT_EQ(a.marker, b.marker);
      if (st != 0) break;
    }
  }
}
