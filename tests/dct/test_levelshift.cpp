/*
 * Checks the level shift that turns 8-bit samples into signed 16-bit ones by subtracting 128, and
 * its inverse, which adds 128 and saturates to 0..255. Expected values come from plain scalar
 * arithmetic. The region helpers predict the whole destination buffer, padding included, so a
 * stray write fails as surely as a wrong sample. The remaining tests cover argument checks,
 * independence from the thread count, and destination rows that overlap.
 */
#include <gtest/gtest.h>
#include <omp.h>

#include <vector>

#include "common/testutil.h"
#include "rvxj.h"

using rvxtest::Guarded;
using rvxtest::load16;
using rvxtest::store16;

namespace {

int clamp255(int t) { return t < 0 ? 0 : t > 255 ? 255 : t; }

// Region of w x h at byte offset `off` with the given steps; every byte
// outside the written samples keeps its fill.
void checkSub(int w, int h, int srcStep, int dstStep, int srcOff, int dstOff) {
  // Steps are in bytes. The 64 spare bytes absorb the start offset, so the last row still fits as
  // long as a step is no shorter than its row's samples.
  Guarded src(static_cast<size_t>(srcStep) * h + 64), dst(static_cast<size_t>(dstStep) * h + 64);
  for (size_t i = 0; i < src.size(); ++i) src.data()[i] = static_cast<uint8_t>(i * 131 + 7);
  std::vector<uint8_t> before(dst.data(), dst.data() + dst.size());
  const uint8_t* s = src.data() + srcOff;
  int16_t* d = reinterpret_cast<int16_t*>(dst.data() + dstOff);
  // A fatal assertion returns from this helper only; the calling loop goes on to the next shape.
  ASSERT_EQ(rvxiSub128_JPEG_8u16s_C1R(s, srcStep, d, dstStep, {w, h}), 0);
  // Starts from the old contents and changes only the sample bytes. The samples go in through
  // store16 because dstOff or dstStep may put them at odd addresses.
  std::vector<uint8_t> want = before;
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < w; ++c) store16(&want[dstOff + r * dstStep + 2 * c], int16_t(s[r * srcStep + c] - 128));
  ASSERT_TRUE(std::equal(want.begin(), want.end(), dst.data())) << w << "x" << h;
  ASSERT_TRUE(dst.intact());
}

void checkAdd(int w, int h, int srcStep, int dstStep, int srcOff, int dstOff) {
  Guarded src(static_cast<size_t>(srcStep) * h + 64), dst(static_cast<size_t>(dstStep) * h + 64);
  for (size_t i = 0; i < src.size(); ++i) src.data()[i] = static_cast<uint8_t>(i * 37 + (i >> 3) * 11);
  std::vector<uint8_t> before(dst.data(), dst.data() + dst.size());
  const int16_t* s = reinterpret_cast<const int16_t*>(src.data() + srcOff);
  uint8_t* d = dst.data() + dstOff;
  ASSERT_EQ(rvxiAdd128_JPEG_16s8u_C1R(s, srcStep, d, dstStep, {w, h}), 0);
  std::vector<uint8_t> want = before;
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < w; ++c)
      want[dstOff + r * dstStep + c] = uint8_t(clamp255(load16(src.data() + srcOff + r * srcStep + 2 * c) + 128));
  ASSERT_TRUE(std::equal(want.begin(), want.end(), dst.data())) << w << "x" << h;
  ASSERT_TRUE(dst.intact());
}

}  // namespace

TEST(LevelShift, ForwardAllSamples) {
  uint8_t src[256];
  int16_t dst[256];
  for (int i = 0; i < 256; ++i) src[i] = uint8_t(i);
  ASSERT_EQ(rvxiSub128_JPEG_8u16s_C1R(src, 256, dst, 512, {256, 1}), 0);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(dst[i], i - 128);
}

TEST(LevelShift, InverseAllValues) {
  std::vector<int16_t> src(65536);
  std::vector<uint8_t> dst(65536);
  // Value v sits at index v + 32768, which the spot checks below rely on.
  for (int i = 0; i < 65536; ++i) src[i] = int16_t(i - 32768);
  ASSERT_EQ(rvxiAdd128_JPEG_16s8u_C1R(src.data(), 2 * 256, dst.data(), 256, {256, 256}), 0);
  for (int i = 0; i < 65536; ++i) ASSERT_EQ(dst[i], clamp255(i - 32768 + 128)) << i - 32768;
  // Literal results that do not depend on clamp255: -129 + 128 = -1 gives 0, 127 + 128 = 255 fits
  // exactly, and 128 + 128 = 256 saturates to 255.
  const std::pair<int, int> spot[] = {{-32768, 0}, {-129, 0}, {-128, 0}, {-1, 127}, {0, 128},
                                      {126, 254}, {127, 255}, {128, 255}, {32767, 255}};
  for (auto [v, want] : spot) EXPECT_EQ(dst[v + 32768], want);
}

TEST(LevelShift, OddAddressesStepsAndShapes) {
  for (int w : {1, 2, 7, 8, 15, 16, 17, 31, 33, 64, 100})
    for (int h : {1, 2, 5})
      for (int off : {0, 1, 3}) {
        // The destination step is odd, so successive rows alternate between odd and even
        // addresses. For w = 7 and off = 1 it is 17 bytes, 14 of them samples.
        checkSub(w, h, w + off, 2 * w + 2 * off + 1, off, 1 - (off & 1));
        checkSub(w, h, w, 2 * w, off, off);
        checkAdd(w, h, 2 * w + off, w + 3, off, off);
        checkAdd(w, h, 2 * w + 1, w, 1, 0);
      }
}

TEST(LevelShift, CheckOrder) {
  uint8_t b[64] = {0};
  int16_t s[64] = {0};
  // Several arguments are bad at once, so the status shows which check comes first: source
  // pointer, source step, destination pointer, destination step, then size. The calls run while
  // this array is initialised.
  struct Case {
    RvxStatus got, want;
  } cases[] = {
      {rvxiSub128_JPEG_8u16s_C1R(nullptr, 0, nullptr, 0, {0, 0}), -8},
      {rvxiSub128_JPEG_8u16s_C1R(b, 0, nullptr, 0, {0, 0}), -14},
      {rvxiSub128_JPEG_8u16s_C1R(b, 8, nullptr, 0, {0, 0}), -8},
      {rvxiSub128_JPEG_8u16s_C1R(b, 8, s, 0, {0, 0}), -14},
      {rvxiSub128_JPEG_8u16s_C1R(b, 8, s, 16, {0, 8}), -6},
      {rvxiSub128_JPEG_8u16s_C1R(b, 8, s, 16, {8, -1}), -6},
      {rvxiAdd128_JPEG_16s8u_C1R(nullptr, -1, nullptr, 0, {0, 0}), -8},
      {rvxiAdd128_JPEG_16s8u_C1R(s, -1, nullptr, 0, {0, 0}), -14},
      {rvxiAdd128_JPEG_16s8u_C1R(s, 16, nullptr, 0, {0, 0}), -8},
      {rvxiAdd128_JPEG_16s8u_C1R(s, 16, b, -8, {0, 0}), -14},
      {rvxiAdd128_JPEG_16s8u_C1R(s, 16, b, 8, {8, 0}), -6},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
  for (int i = 0; i < 64; ++i) ASSERT_EQ(b[i] | s[i], 0);  // nothing written
}

TEST(LevelShift, SameOutputForEveryThreadCount) {
  rvxtest::CoreControls restore;
  const int w = 1031, h = 517;
  std::vector<uint8_t> src(size_t(w + 5) * h);
  for (size_t i = 0; i < src.size(); ++i) src[i] = uint8_t((i * 2654435761u) >> 13);
  std::vector<int16_t> ref((w + 3) * h);
  std::vector<uint8_t> back(size_t(w + 9) * h), refBack;
  // The count 1 must come first: it fills ref and refBack, which the later counts and the parallel
  // region compare against.
  for (int n : {1, 2, 3, 8, 15}) {
    rvxcoreTestSetNumThreads(n);
    // The fill is the same for each thread count, so whole vectors can be compared, padding
    // columns included.
    std::vector<int16_t> mid((w + 3) * h, 7);
    ASSERT_EQ(rvxiSub128_JPEG_8u16s_C1R(src.data(), w + 5, mid.data(), 2 * (w + 3), {w, h}), 0);
    std::vector<uint8_t> out(size_t(w + 9) * h, 3);
    ASSERT_EQ(rvxiAdd128_JPEG_16s8u_C1R(mid.data(), 2 * (w + 3), out.data(), w + 9, {w, h}), 0);
    if (n == 1) {
      ref = mid;
      refBack = out;
      for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) ASSERT_EQ(out[r * (w + 9) + c], src[r * (w + 5) + c]);  // round trip
    } else {
      ASSERT_EQ(mid, ref) << n;
      ASSERT_EQ(out, refBack) << n;
    }
  }
  // From inside an application's parallel region.
  std::vector<int> same(4, 0);
#pragma omp parallel num_threads(4)
  {
    std::vector<uint8_t> out(size_t(w + 9) * h, 3);
    rvxiAdd128_JPEG_16s8u_C1R(ref.data(), 2 * (w + 3), out.data(), w + 9, {w, h});
    // Each thread writes its own int element. With fewer than four threads the unused entries stay
    // 0 and the check below fails.
    same[omp_get_thread_num()] = out == refBack;
  }
  for (int v : same) EXPECT_EQ(v, 1);
}

TEST(LevelShift, OverlappingDestinationRowsLaterRowWins) {
  rvxtest::CoreControls restore;
  rvxcoreTestSetNumThreads(8);
  // 40000 x 4 (samples for a team of four) with a destination step of 20000
  // bytes: row r+1 overwrites the second half of row r.  Written in row order
  // the last row stands whole.
  const int w = 40000, h = 4, step = 20000;
  // After adding 128, row r holds r * 10 + 0..7, so the tens digit of an output byte tells which
  // row wrote it.
  std::vector<int16_t> src(size_t(w) * h);
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < w; ++c) src[r * w + c] = int16_t(r * 10 + (c & 7) - 128);
  std::vector<uint8_t> dst(step * (h - 1) + w, 0);
  ASSERT_EQ(rvxiAdd128_JPEG_16s8u_C1R(src.data(), 2 * w, dst.data(), step, {w, h}), 0);
  // Bytes 0 to 79999: the first half of each row must survive, having replaced the previous row's
  // second half. The last row's second half, up to byte 99999, is checked after this.
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < step; ++c) ASSERT_EQ(dst[r * step + c], r * 10 + (c & 7)) << r << "," << c;
  for (int c = step; c < w; ++c) ASSERT_EQ(dst[step * (h - 1) + c], (h - 1) * 10 + (c & 7));
}
