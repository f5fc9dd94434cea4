// The bit stream of 16-bit words: word order, refill and flush rules, the
// caller's padding word, and positions carried across calls.
#include <gtest/gtest.h>
#include <string.h>

#include <memory>
#include <random>

#include "jpegxr/vlc_own.h"
#include "rvxj.h"

namespace {

TEST(VLCBitStream, DecoderLoadsOneWordHighByteFirst) {
  const uint8_t s[8] = {0xA5, 0x3C, 0x12, 0x34, 0, 0, 0, 0};
  const uint16_t* p = reinterpret_cast<const uint16_t*>(s);
  uint32_t acc = 0, count = 0;
  OwnBitReader r = ownrj_ReaderOpen(&p, &acc, &count);
  EXPECT_EQ(r.acc, 0xA53C0000u);
  EXPECT_EQ(r.count, 16u);
  EXPECT_EQ(r.p, s + 2);
  // A count of 16 or more loads nothing on entry.
  for (uint32_t c : {16u, 20u, 32u}) {
    uint32_t a = 0xFFFF0000u;
    OwnBitReader q = ownrj_ReaderOpen(&p, &a, &c);
    EXPECT_EQ(q.p, s);
    EXPECT_EQ(q.acc, 0xFFFF0000u);
  }
  // With 5 bits left the next word goes right below them.
  uint32_t a = 0xF8000000u, c = 5;
  OwnBitReader q = ownrj_ReaderOpen(&p, &a, &c);
  EXPECT_EQ(q.acc, 0xF8000000u | (0xA53Cu << 11));
  EXPECT_EQ(q.count, 21u);
  // Consuming keeps at least 16 bits loaded.
  ownrj_BitSkip(q, 6);
  EXPECT_EQ(q.count, 15u + 16u);
  EXPECT_EQ(q.p, s + 4);
}

TEST(VLCBitStream, EncoderFlushesWholeWords) {
  uint8_t buf[8];
  memset(buf, 0xEE, sizeof buf);
  uint8_t* p = buf;
  // A count of 20 on entry writes the two top bytes first and continues
  // with 4.
  uint32_t acc = 0xABCDE000u, count = 20;
  OwnBitWriter w = ownrj_WriterOpen(&p, &acc, &count);
  EXPECT_EQ(buf[0], 0xAB);
  EXPECT_EQ(buf[1], 0xCD);
  EXPECT_EQ(w.count, 4u);
  EXPECT_EQ(w.acc, 0xE0000000u);
  // The value 5 in 3 bits at count 15: two bytes out, two bits pending
  // (0 then 1).
  w.acc = 0xFFFE0000u;
  w.count = 15;
  ownrj_PutBits_JPEGXR(w, 5, 3);
  EXPECT_EQ(buf[2], 0xFF);
  EXPECT_EQ(buf[3], 0xFF);
  EXPECT_EQ(w.count, 2u);
  EXPECT_EQ(w.acc, 0x40000000u);
  EXPECT_EQ(w.p, buf + 4);
  EXPECT_EQ(buf[4], 0xEE);
  // Bits above the length are not taken; 0 bits append nothing.
  ownrj_PutBits_JPEGXR(w, 0xFFFFFFF0u, 4);
  ownrj_PutBits_JPEGXR(w, 0xFFFFFFFFu, 0);
  EXPECT_EQ(w.count, 6u);
  EXPECT_EQ(w.acc, 0x40000000u);
}

// Random fields through the writer and back through the reader, as the
// coders use them: the stream is the concatenation of the fields.
TEST(VLCBitStream, FieldsRoundTripAcrossCalls) {
  std::mt19937 rng(3);
  std::vector<std::pair<uint32_t, uint32_t>> fields;
  std::vector<uint8_t> buf(1 << 14, 0);
  uint8_t* p = buf.data();
  uint32_t acc = 0, count = 0;
  std::string bits;
  for (int call = 0; call < 200; ++call) {
    OwnBitWriter w = ownrj_WriterOpen(&p, &acc, &count);
    for (int i = int(rng() % 8); i > 0; --i) {
      const uint32_t n = rng() % 33, v = rng() & (n == 32 ? ~0u : (1u << n) - 1);
      ownrj_PutLongBits_JPEGXR(w, v, n);
      fields.push_back({v, n});
      for (int b = int(n) - 1; b >= 0; --b) bits += char('0' + ((v >> b) & 1));
    }
    ownrj_WriterClose(w, &p, &acc, &count);
    ASSERT_LE(count, 16u);
  }
  // Only complete words were written; the caller adds the pending bits.
  EXPECT_EQ(size_t(p - buf.data()) * 8 + count, bits.size());
  EXPECT_EQ((p - buf.data()) % 2, 0);
  *p++ = uint8_t(acc >> 24);
  *p++ = uint8_t(acc >> 16);
  for (size_t i = 0; i < bits.size(); ++i)
    ASSERT_EQ((buf[i / 8] >> (7 - i % 8)) & 1, bits[i] - '0') << i;
  for (size_t i = bits.size(); i < size_t(p - buf.data()) * 8; ++i)
    ASSERT_EQ((buf[i / 8] >> (7 - i % 8)) & 1, 0) << "padding " << i;

  const uint16_t* q = reinterpret_cast<const uint16_t*>(buf.data());
  uint32_t racc = 0, rcount = 0;
  size_t f = 0;
  while (f < fields.size()) {
    OwnBitReader r = ownrj_ReaderOpen(&q, &racc, &rcount);
    for (int i = int(rng() % 8); i > 0 && f < fields.size(); --i, ++f) {
      const uint32_t n = fields[f].second;
      uint32_t v = 0;
      if (n > 16) {
        v = ownrj_BitGet(r, 16) << (n - 16);
        v |= ownrj_BitGet(r, n - 16);
      } else {
        v = ownrj_BitGet(r, n);
      }
      ASSERT_EQ(v, fields[f].first) << "field " << f;
    }
    ownrj_ReaderClose(r, &q, &racc, &rcount);
    ASSERT_GE(rcount, 16u);
    ASSERT_LE(rcount, 32u);
  }
}

// Through an exported encoder: a block without a significant coefficient
// writes no symbol but still flushes a count above 16.
TEST(VLCBitStream, EncoderEntryFlushWithoutSymbols) {
  std::unique_ptr<RvxiVLCState_JPEGXR> s(new RvxiVLCState_JPEGXR);
  rvxiVLCInit_JPEGXR(s.get());
  rvxiVLCScanReset_JPEGXR(s.get(), 2);
  int16_t blk[16] = {};
  for (int i = 1; i < 16; ++i) blk[i] = int16_t(i % 3 - 1);  // below 2^1
  uint8_t buf[4] = {0xEE, 0xEE, 0xEE, 0xEE};
  uint8_t* p = buf;
  uint32_t acc = 0x9ABCF000u, count = 20, fb[16];
  for (uint32_t& x : fb) x = 0xDEADBEEF;
  int32_t num = -1;
  ASSERT_EQ(rvxiVLCEncode4x4Flex_JPEGXR_16s1u_C1R(blk, 8, 0, 1, 0, fb, &p, &acc, &count, &num,
                                                  s.get()),
            rvxStatusOk);
  EXPECT_EQ(num, 0);
  EXPECT_EQ(p, buf + 2);
  EXPECT_EQ(buf[0], 0x9A);
  EXPECT_EQ(buf[1], 0xBC);
  EXPECT_EQ(buf[2], 0xEE);
  EXPECT_EQ(count, 4u);
  EXPECT_EQ(acc, 0xF0000000u);
  // Every FlexBits value is still written: -1 gives 7, 0 gives 0, 1 gives 5.
  EXPECT_EQ(fb[0], 0xDEADBEEFu);
  for (int pnum = 1; pnum < 16; ++pnum) {
    const int x = rvxCoefPlace_JPEGXR[pnum][0], y = rvxCoefPlace_JPEGXR[pnum][1];
    const int v = blk[4 * y + x];
    EXPECT_EQ(fb[pnum], v < 0 ? 7u : v > 0 ? 5u : 0u) << pnum;
  }
}

// Through the exported FlexBits coders (list mode, nBits 0: an entry with
// bit 0 set is one bit, its bit 1).  Exactly 16 pending bits stay pending,
// on entry and after a field; 17 send one word and leave 1.
TEST(VLCBitStream, WriterFlushesOnlyAbove16PendingBits) {
  uint32_t bits[16], none[16] = {}, one[16] = {};
  for (int p = 0; p < 16; ++p) bits[p] = 1 + 2 * uint32_t(p & 1);  // the bit p & 1
  one[5] = 3;  // coefficient 5 is the first of the order: the bit 1
  const int16_t blk[16] = {};
  uint8_t buf[8];
  memset(buf, 0xEE, sizeof buf);
  uint8_t* p = buf;
  // 1 pending bit, then the bits of coefficients 5 1 6 10 12 8 14 2 4 3 7 9
  // 13 11 15: 1 1 0 0 0 0 0 0 0 1 1 1 1 1 1.
  uint32_t acc = 0x80000000u, count = 1;
  ASSERT_EQ(rvxiFLCEncode4x4_JPEGXR_16s1u_C1R(blk, 8, bits, &p, &acc, &count, 0, 0, 1), rvxStatusOk);
  EXPECT_EQ(count, 16u);
  EXPECT_EQ(acc, 0xE03F0000u);
  EXPECT_EQ(p, buf);
  ASSERT_EQ(rvxiFLCEncode4x4_JPEGXR_16s1u_C1R(blk, 8, none, &p, &acc, &count, 0, 0, 1), rvxStatusOk);
  EXPECT_EQ(count, 16u);
  EXPECT_EQ(p, buf);
  ASSERT_EQ(rvxiFLCEncode4x4_JPEGXR_16s1u_C1R(blk, 8, one, &p, &acc, &count, 0, 0, 1), rvxStatusOk);
  EXPECT_EQ(p, buf + 2);
  // 17 pending on entry: the word goes out before anything is coded.
  uint32_t acc2 = 0xABCD8000u, count2 = 17;
  ASSERT_EQ(rvxiFLCEncode4x4_JPEGXR_16s1u_C1R(blk, 8, none, &p, &acc2, &count2, 0, 0, 1), rvxStatusOk);
  const uint8_t want[5] = {0xE0, 0x3F, 0xAB, 0xCD, 0xEE};
  EXPECT_EQ(memcmp(buf, want, sizeof want), 0);
  EXPECT_EQ(p, buf + 4);
  EXPECT_EQ(count, 1u);
  EXPECT_EQ(acc, 0x80000000u);
  EXPECT_EQ(count2, 1u);
  EXPECT_EQ(acc2, 0x80000000u);
}

// A count of 32 is a legal position on either side; 33 is refused with
// nothing read or written.
TEST(VLCBitStream, CountOf32IsLegalAnd33IsNot) {
  // Decoder: FlexBits set mode, nBits 1, scale 3, on 32 valid one bits:
  // every coefficient reads f = 1 and the sign 1 (two bits), so all 15 are
  // -3; after the 9th, 14 bits are left and one word of zeros is loaded.
  const uint8_t zeros[8] = {};
  const uint16_t* q = reinterpret_cast<const uint16_t*>(zeros);
  uint32_t acc = 0xFFFFFFFFu, count = 32;
  int32_t blk[16] = {};
  ASSERT_EQ(rvxiFLCDecode4x4_JPEGXR_1u32s_C1IR(&q, &acc, &count, blk, 16, 1, 3, 0), rvxStatusOk);
  EXPECT_EQ(blk[0], 0);
  for (int i = 1; i < 16; ++i) EXPECT_EQ(blk[i], -3) << i;
  EXPECT_EQ(count, 18u);
  EXPECT_EQ(acc, 0xC0000000u);
  EXPECT_EQ(q, reinterpret_cast<const uint16_t*>(zeros + 2));
  // Encoder: of 32 pending bits one word goes out on entry, 16 stay.
  const uint32_t none[16] = {};
  uint8_t buf[4] = {0xEE, 0xEE, 0xEE, 0xEE};
  uint8_t* p = buf;
  acc = 0x12345678u;
  count = 32;
  ASSERT_EQ(rvxiFLCEncode4x4_JPEGXR_32s1u_C1R(blk, 16, none, &p, &acc, &count, 0, 0, 1), rvxStatusOk);
  EXPECT_EQ(p, buf + 2);
  EXPECT_EQ(buf[0], 0x12);
  EXPECT_EQ(buf[1], 0x34);
  EXPECT_EQ(buf[2], 0xEE);
  EXPECT_EQ(count, 16u);
  EXPECT_EQ(acc, 0x56780000u);
  // 33 on either side.
  count = 33;
  acc = 0xFFFFFFFFu;
  q = reinterpret_cast<const uint16_t*>(zeros);
  p = buf;
  EXPECT_EQ(rvxiFLCDecode4x4_JPEGXR_1u32s_C1IR(&q, &acc, &count, blk, 16, 1, 3, 0), rvxStatusOutOfRange);
  EXPECT_EQ(rvxiFLCEncode4x4_JPEGXR_32s1u_C1R(blk, 16, none, &p, &acc, &count, 0, 0, 1), rvxStatusOutOfRange);
  EXPECT_EQ(q, reinterpret_cast<const uint16_t*>(zeros));
  EXPECT_EQ(p, buf);
  EXPECT_EQ(count, 33u);
  EXPECT_EQ(acc, 0xFFFFFFFFu);
  EXPECT_EQ(blk[1], -3);
}

}  // namespace
