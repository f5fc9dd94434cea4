// The MCU inverse conversions after their forward counterparts: colour
// round trips at 4:4:4 stay within 3 of the source for every 24-bit colour,
// and the conversions without colour transform are exact inverses.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "common/testutil.h"
#include "rvxj.h"

namespace {

// Pixel i of an MCU of 64 pixels carries colour `first + i`, its channels the
// bytes of that 24-bit number (red or C the high byte).
void fillColours(uint8_t* px, int bpp, uint32_t first) {
  for (int i = 0; i < 64; ++i) {
    const uint32_t c = first + uint32_t(i);
    px[bpp * i] = uint8_t(c >> 16);
    px[bpp * i + 1] = uint8_t(c >> 8);
    px[bpp * i + 2] = uint8_t(c);
    if (bpp == 4) px[bpp * i + 3] = uint8_t(c * 7 + (c >> 9));
  }
}

}  // namespace

TEST(McuInverseRoundTrip, Colour444WithinThreeOfEveryColour) {
  int16_t blk[4][64];
  int16_t* dst[4] = {blk[0], blk[1], blk[2], blk[3]};
  const int16_t* src[4] = {blk[0], blk[1], blk[2], blk[3]};
  uint8_t in[256], out[256];
  int worst[3] = {0, 0, 0};
  for (uint32_t first = 0; first < (1u << 24); first += 64) {
    fillColours(in, 3, first);
    ASSERT_EQ(rvxiRGBToYCbCr444LS_MCU_8u16s_C3P3R(in, 24, dst), 0);
    ASSERT_EQ(rvxiYCbCr444ToRGBLS_MCU_16s8u_P3C3R(src, out, 24), 0);
    for (int i = 0; i < 192; ++i) worst[0] = std::max(worst[0], std::abs(int(in[i]) - int(out[i])));
    // Every 16th run also through the BGR and CMYK pairs.
    if ((first >> 6) % 16 == 0) {
      ASSERT_EQ(rvxiBGRToYCbCr444LS_MCU_8u16s_C3P3R(in, 24, dst), 0);
      ASSERT_EQ(rvxiYCbCr444ToBGRLS_MCU_16s8u_P3C3R(src, out, 24), 0);
      for (int i = 0; i < 192; ++i) worst[1] = std::max(worst[1], std::abs(int(in[i]) - int(out[i])));
      fillColours(in, 4, first);
      ASSERT_EQ(rvxiCMYKToYCCK444LS_MCU_8u16s_C4P4R(in, 32, dst), 0);
      ASSERT_EQ(rvxiYCCK444ToCMYKLS_MCU_16s8u_P4C4R(src, out, 32), 0);
      for (int i = 0; i < 256; ++i) {
        if (i % 4 == 3) {
          ASSERT_EQ(out[i], in[i]) << "K of pixel " << i / 4;  // K is only level-shifted
        }
        worst[2] = std::max(worst[2], std::abs(int(in[i]) - int(out[i])));
      }
    }
  }
  EXPECT_LE(worst[0], 3);
  EXPECT_LE(worst[1], 3);
  EXPECT_LE(worst[2], 3);
}

// The 4:2:2 split and the join, and the 4:4:4 level shifts down and up, lose
// nothing: any bytes come back unchanged, at any row step.
TEST(McuInverseRoundTrip, SplitJoinAndSampleDownUpAreIdentity) {
  std::mt19937 rng(21);
  int16_t blk[3][128];
  int16_t* dst[3] = {blk[0], blk[1], blk[2]};
  const int16_t* src[3] = {blk[0], blk[1], blk[2]};
  for (int trial = 0; trial < 200; ++trial) {
    const int step422 = 32 + trial % 7, step444 = 24 + trial % 5;
    std::vector<uint8_t> in(8 * 40), out(in.size(), 0);
    for (uint8_t& b : in) b = uint8_t(rng());
    if (trial < 2)  // runs of every byte value, at two phases
      for (size_t i = 0; i < in.size(); ++i) in[i] = uint8_t(i + 128 * trial);
    ASSERT_EQ(rvxiSplit422LS_MCU_8u16s_C2P3R(in.data(), step422, dst), 0);
    ASSERT_EQ(rvxiJoin422LS_MCU_16s8u_P3C2R(src, out.data(), step422), 0);
    for (int r = 0; r < 8; ++r)
      ASSERT_TRUE(std::equal(in.begin() + r * step422, in.begin() + r * step422 + 32, out.begin() + r * step422))
          << "join, row " << r;
    ASSERT_EQ(rvxiSampleDown444LS_MCU_8u16s_C3P3R(in.data(), step444, dst), 0);
    ASSERT_EQ(rvxiSampleUp444LS_MCU_16s8u_P3C3R(src, out.data(), step444), 0);
    for (int r = 0; r < 8; ++r)
      ASSERT_TRUE(std::equal(in.begin() + r * step444, in.begin() + r * step444 + 24, out.begin() + r * step444))
          << "sample up, row " << r;
  }
}
