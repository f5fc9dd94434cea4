// The MQ coder against an independent reference written from the
// flowcharts of ISO/IEC 15444-1 Annex C, and against the test sequence of
// ITU-T T.88 Annex H.2 (the same MQ coder): the library's encoder must give
// the reference's bytes, and its decoder the reference's decisions.
#include <gtest/gtest.h>
#include <string.h>

#include <random>
#include <vector>

#include "jpeg2000/t1_private.h"
#include "jpeg2000/t1_reference.h"

namespace {

// The library's MQ engines over a recorded pass, pulled into a buffer of
// chunk bytes per call as the storing driver does.
std::vector<uint8_t> libEncode(const std::vector<uint8_t>& d, const std::vector<uint8_t>& cx, uint32_t mode,
                               int chunk) {
  RvxiMQEncoder_JPEG2K e;
  memset(&e, 0, sizeof(e));
  ownrj_MQEncoderReset_JPEG2K(&e);
  ownrj_J2KCtxReset(e.ctxState, e.ctxMPS);
  e.pDecisionBuf = const_cast<uint8_t*>(d.data());
  e.pContextBuf = const_cast<uint8_t*>(cx.data());
  e.passStart = 0;
  e.passDecisions = static_cast<uint32_t>(d.size());
  e.termMode = mode;
  std::vector<uint8_t> out;
  std::vector<uint8_t> buf(static_cast<size_t>(chunk));
  for (int guard = 0; guard < 1000000; ++guard) {
    int len = chunk;
    const int left = ownrj_MQEncodePass_JPEG2K(&e, buf.data(), &len);
    out.insert(out.end(), buf.begin(), buf.begin() + len);
    if (left) continue;
    int room = chunk - len;
    if (ownrj_MQFlush_JPEG2K(&e, buf.data() + len, &room) == 0) break;
  }
  return out;
}

std::vector<uint8_t> refEncode(const std::vector<uint8_t>& d, const std::vector<uint8_t>& cx) {
  t1ref::Encoder enc;
  t1ref::Contexts c;
  c.reset();
  for (size_t i = 0; i < d.size(); ++i) enc.encode(c, cx[i], d[i]);
  return enc.flush();
}

// Decisions with a skew per context, so that states move over the table.
void randomDecisions(std::mt19937& rng, size_t n, std::vector<uint8_t>& d, std::vector<uint8_t>& cx) {
  d.resize(n);
  cx.resize(n);
  std::uniform_int_distribution<int> ctx(0, 18), pct(0, 99);
  const int skew = pct(rng);
  for (size_t i = 0; i < n; ++i) {
    cx[i] = static_cast<uint8_t>(ctx(rng));
    d[i] = pct(rng) < (cx[i] % 2 ? skew : 100 - skew / 3) ? 1 : 0;
  }
}

TEST(T1MQ, ReferenceCoderReproducesTheT88TestSequence) {
  // 256 decisions in one context (state 0, MPS 0), MSB first, and the
  // codeword printed in T.88 H.2 (before its closing 0xFF 0xAC marker).
  const uint8_t data[32] = {0x00, 0x02, 0x00, 0x51, 0x00, 0x00, 0x00, 0xC0, 0x03, 0x52, 0x87,
                            0x2A, 0xAA, 0xAA, 0xAA, 0xAA, 0x82, 0xC0, 0x20, 0x00, 0xFC, 0xD7,
                            0x9E, 0xF6, 0xBF, 0x7F, 0xED, 0x90, 0x4F, 0x46, 0xA3, 0xBF};
  const uint8_t coded[28] = {0x84, 0xC7, 0x3B, 0xFC, 0xE1, 0xA1, 0x43, 0x04, 0x02, 0x20,
                             0x00, 0x00, 0x41, 0x0D, 0xBB, 0x86, 0xF4, 0x31, 0x7F, 0xFF,
                             0x88, 0xFF, 0x37, 0x47, 0x1A, 0xDB, 0x6A, 0xDF};
  // Context 3 starts at state 0 with MPS 0.
  std::vector<uint8_t> d, cx(256, 3);
  for (int i = 0; i < 256; ++i) d.push_back((data[i / 8] >> (7 - i % 8)) & 1);
  const std::vector<uint8_t> expect(coded, coded + 28);
  EXPECT_EQ(refEncode(d, cx), expect);
  EXPECT_EQ(libEncode(d, cx, rvxMQTermStandard, 4096), expect);
  J2KMQDec mq;
  mq.start(coded, 28);
  uint32_t st[19], mps[19];
  ownrj_J2KCtxReset(st, mps);
  for (int i = 0; i < 256; ++i) ASSERT_EQ(mq.decode(st, mps, 3), d[i]) << i;
}

TEST(T1MQ, StandardTerminationMatchesTheReferenceForAnySplit) {
  std::mt19937 rng(7);
  std::vector<uint8_t> d, cx;
  for (int trial = 0; trial < 60; ++trial) {
    randomDecisions(rng, 1 + rng() % 3000, d, cx);
    const std::vector<uint8_t> ref = refEncode(d, cx);
    ASSERT_EQ(libEncode(d, cx, rvxMQTermStandard, 1 << 16), ref) << trial;
    ASSERT_EQ(libEncode(d, cx, rvxMQTermStandard, 1), ref) << trial;
    ASSERT_EQ(libEncode(d, cx, rvxMQTermStandard, 3), ref) << trial;
    ASSERT_EQ(libEncode(d, cx, rvxMQTermStandard, 53), ref) << trial;
    ASSERT_EQ(libEncode(d, cx, rvxMQTermStandard, 200), ref) << trial;
  }
}

TEST(T1MQ, EveryTerminationDecodesWithTheReferenceAndNeverEndsOn0xFF) {
  std::mt19937 rng(11);
  std::vector<uint8_t> d, cx;
  for (uint32_t mode : {0u, 1u, 2u}) {
    size_t total = 0;
    for (int trial = 0; trial < 200; ++trial) {
      randomDecisions(rng, 1 + rng() % (trial < 100 ? 40 : 2000), d, cx);
      const std::vector<uint8_t> bytes = libEncode(d, cx, mode, 1 + static_cast<int>(rng() % 7));
      ASSERT_EQ(bytes, libEncode(d, cx, mode, 1 << 16));
      if (!bytes.empty()) {
        ASSERT_NE(bytes.back(), 0xFF) << "mode " << mode;
      }
      total += bytes.size();
      t1ref::Decoder dec(bytes.data(), bytes.size());
      t1ref::Contexts c;
      c.reset();
      for (size_t i = 0; i < d.size(); ++i) ASSERT_EQ(dec.decode(c, cx[i]), d[i]) << mode << " " << trial << " " << i;
      // The library's decoder reads 0xFF past the end as the reference does.
      J2KMQDec mq;
      mq.start(bytes.data(), static_cast<int>(bytes.size()));
      uint32_t st[19], mps[19];
      ownrj_J2KCtxReset(st, mps);
      for (size_t i = 0; i < d.size(); ++i) ASSERT_EQ(mq.decode(st, mps, cx[i]), d[i]);
    }
    RecordProperty("bytes_mode_" + std::to_string(mode), static_cast<int>(total));
  }
}

TEST(T1MQ, NearOptimalTerminationIsNoLongerThanTheStandardOne) {
  std::mt19937 rng(5);
  std::vector<uint8_t> d, cx;
  for (int trial = 0; trial < 200; ++trial) {
    randomDecisions(rng, 1 + rng() % 500, d, cx);
    EXPECT_LE(libEncode(d, cx, rvxMQTermNearOptimal, 64).size(), libEncode(d, cx, rvxMQTermStandard, 64).size());
  }
}

TEST(T1MQ, DecoderAgreesWithTheReferenceOnArbitraryBytes) {
  // Any bytes but 0xFF followed by 0x80..0x8F (where the two decoders may
  // differ by design); markers and 0xFF runs included.
  std::mt19937 rng(3);
  for (int trial = 0; trial < 300; ++trial) {
    std::vector<uint8_t> bytes(rng() % 64);
    for (size_t i = 0; i < bytes.size(); ++i) {
      const uint32_t r = rng() % 10;
      bytes[i] = r == 0 ? 0xFF : static_cast<uint8_t>(rng());
      if (i > 0 && bytes[i - 1] == 0xFF && bytes[i] >= 0x80 && bytes[i] <= 0x8F) bytes[i] = 0x90;
    }
    t1ref::Decoder ref(bytes.data(), bytes.size());
    t1ref::Contexts c;
    c.reset();
    J2KMQDec mq;
    mq.start(bytes.data(), static_cast<int>(bytes.size()));
    uint32_t st[19], mps[19];
    ownrj_J2KCtxReset(st, mps);
    for (int i = 0; i < 1500; ++i) {
      const int cxn = static_cast<int>(rng() % 19);
      ASSERT_EQ(mq.decode(st, mps, cxn), ref.decode(c, cxn)) << trial << " " << i;
    }
    ASSERT_LE(mq.pos, static_cast<int>(bytes.size()));
  }
}

}  // namespace
