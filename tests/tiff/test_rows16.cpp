// Split of 16-bit rows into high and low byte rows, and the join back.
#include <stdint.h>
#include <string.h>

#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "common/testutil.h"
#include "rvxj.h"

namespace {

// Split and join are each checked against the same literal table. The join reads the table's
// planes, not the split's output, so an error shared by both directions can't cancel out. For
// example, 0x1234 must give 0x12 in plane 0 and 0x34 in plane 1.
TEST(Rows16, HandMadeTable) {
  const uint16_t src[5] = {0x0000, 0x1234, 0xFF00, 0x00FF, 0xABCD};
  const uint8_t hi[5] = {0x00, 0x12, 0xFF, 0x00, 0xAB};
  const uint8_t lo[5] = {0x00, 0x34, 0x00, 0xFF, 0xCD};
  uint8_t h[5], l[5];
  uint8_t* const planes[2] = {h, l};
  ASSERT_EQ(rvxiSplitRow_TIFF_16u8u_C1(src, planes, 5), rvxStatusOk);
  EXPECT_EQ(0, memcmp(h, hi, 5));
  EXPECT_EQ(0, memcmp(l, lo, 5));
  uint16_t back[5];
  const uint8_t* const in[2] = {hi, lo};
  ASSERT_EQ(rvxiJoinRow_TIFF_8u16u_C1(in, back, 5), rvxStatusOk);
  EXPECT_EQ(0, memcmp(back, src, sizeof(src)));
}

TEST(Rows16, RoundTripAtEveryLengthAndOffset) {
  // Lengths around the 16-sample vector width, at odd addresses, with guards.
  std::mt19937 rng(3);
  // Length 70 is four groups of 16 samples plus 6, so full groups and every remainder from 0 to 15
  // occur.
  for (int len = 1; len <= 70; ++len) {
    // Of two neighbouring offsets one is odd, so the 16-bit rows start at an odd address in one of
    // the two passes, wherever the buffer begins.
    for (int off = 0; off < 2; ++off) {
      // The extra byte makes room for the shift: at offset 1 a 16-bit row fills bytes 1 to 2 *
      // len.
      rvxtest::Guarded src(2 * len + 1), hi(len + 1), lo(len + 1), out(2 * len + 1);
      for (int i = 0; i < 2 * len; ++i) src.data()[off + i] = static_cast<uint8_t>(rng());
      const uint16_t* s = reinterpret_cast<const uint16_t*>(src.data() + off);
      uint8_t* const planes[2] = {hi.data() + off, lo.data() + off};
      ASSERT_EQ(rvxiSplitRow_TIFF_16u8u_C1(s, planes, len), rvxStatusOk);
      for (int i = 0; i < len; ++i) {
        // The expected sample is built low byte first, so the check assumes a little-endian host:
        // bytes 0x34, 0x12 form 0x1234.
        const uint16_t v = static_cast<uint16_t>(src.data()[off + 2 * i] |
                                                 src.data()[off + 2 * i + 1] << 8);
        ASSERT_EQ(planes[0][i], v >> 8);
        ASSERT_EQ(planes[1][i], v & 0xFF);
      }
      // The join takes the planes just split, so the byte comparison below covers the whole round
      // trip.
      const uint8_t* const in[2] = {planes[0], planes[1]};
      uint16_t* d = reinterpret_cast<uint16_t*>(out.data() + off);
      ASSERT_EQ(rvxiJoinRow_TIFF_8u16u_C1(in, d, len), rvxStatusOk);
      ASSERT_EQ(0, memcmp(out.data() + off, src.data() + off, 2 * len));
      ASSERT_TRUE(src.intact() && hi.intact() && lo.intact() && out.intact());
    }
  }
}

TEST(Rows16, ArgumentErrors) {
  uint16_t src[2] = {1, 2};
  uint8_t h[2] = {9, 9}, l[2] = {9, 9};
  uint8_t* const planes[2] = {h, l};
  uint8_t* const noHigh[2] = {nullptr, l};
  uint8_t* const noLow[2] = {h, nullptr};
  EXPECT_EQ(rvxiSplitRow_TIFF_16u8u_C1(nullptr, planes, 2), rvxStatusNullPointer);
  EXPECT_EQ(rvxiSplitRow_TIFF_16u8u_C1(src, nullptr, 2), rvxStatusNullPointer);
  EXPECT_EQ(rvxiSplitRow_TIFF_16u8u_C1(src, noHigh, 2), rvxStatusNullPointer);
  EXPECT_EQ(rvxiSplitRow_TIFF_16u8u_C1(src, noLow, 2), rvxStatusNullPointer);
  // With both a null pointer and a bad length, the null pointer must be the error reported.
  EXPECT_EQ(rvxiSplitRow_TIFF_16u8u_C1(nullptr, planes, 0), rvxStatusNullPointer);
  // A length below 1 is a step error here, not a size error.
  EXPECT_EQ(rvxiSplitRow_TIFF_16u8u_C1(src, planes, 0), rvxStatusBadStep);
  EXPECT_EQ(rvxiSplitRow_TIFF_16u8u_C1(src, planes, -1), rvxStatusBadStep);
  // The planes still hold their fill value, so a failing call, even one with only one null plane,
  // wrote nothing to the first sample of the other.
  EXPECT_EQ(h[0], 9);
  EXPECT_EQ(l[0], 9);

  const uint8_t* const in[2] = {h, l};
  const uint8_t* const inNoHigh[2] = {nullptr, l};
  const uint8_t* const inNoLow[2] = {h, nullptr};
  EXPECT_EQ(rvxiJoinRow_TIFF_8u16u_C1(nullptr, src, 2), rvxStatusNullPointer);
  EXPECT_EQ(rvxiJoinRow_TIFF_8u16u_C1(inNoHigh, src, 2), rvxStatusNullPointer);
  EXPECT_EQ(rvxiJoinRow_TIFF_8u16u_C1(inNoLow, src, 2), rvxStatusNullPointer);
  EXPECT_EQ(rvxiJoinRow_TIFF_8u16u_C1(in, nullptr, 2), rvxStatusNullPointer);
  EXPECT_EQ(rvxiJoinRow_TIFF_8u16u_C1(in, nullptr, 0), rvxStatusNullPointer);
  EXPECT_EQ(rvxiJoinRow_TIFF_8u16u_C1(in, src, 0), rvxStatusBadStep);
  EXPECT_EQ(rvxiJoinRow_TIFF_8u16u_C1(in, src, -5), rvxStatusBadStep);
  // A join that ran would have stored 0x0909 from the planes of nines, so 1 and 2 show the
  // destination was left alone.
  EXPECT_EQ(src[0], 1);
  EXPECT_EQ(src[1], 2);
}

}  // namespace
