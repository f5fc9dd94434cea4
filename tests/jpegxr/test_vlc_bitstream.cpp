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

}  // namespace
