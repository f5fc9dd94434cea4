// A destination that lies inside a source: every row-parallel function that
// is not in place then runs its rows on the calling thread in row order, so
// the bytes left in the buffer are the same for one worker and for many.
// The destination is placed over the source rows that later rows read, so
// that the order matters.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

#include "common/testutil.h"
#include "rvxj.h"

namespace {

constexpr int W = 512, H = 512;      // 262144 samples: samples for a team of eight
constexpr int S = 4 * W + 64;        // one step for every plane
constexpr int kRows = 2 * H + 8;     // the down-sampler reads 2H source rows
constexpr int kMargin = 2 * S + 16;  // room for row -1 and column -1

// Calls one function with its planes at `b` (8-bit planes W bytes apart in a
// row, pixels at the row start) and its destination one row (S bytes) down.
using Call = std::function<RvxStatus(uint8_t* b)>;
struct Case {
  const char* name;
  Call call;
};

#define SRC3 const uint8_t* const s[4] = {b, b + W, b + 2 * W, b + 3 * W}
#define DST3 uint8_t* const d[4] = {b + S, b + S + W, b + S + 2 * W, b + S + 3 * W}
const std::vector<Case>& cases() {
  static const std::vector<Case> c = {
      {"Sub128", [](uint8_t* b) { return rvxiSub128_JPEG_8u16s_C1R(b, S, reinterpret_cast<int16_t*>(b + S), S, {W, H}); }},
      {"Add128", [](uint8_t* b) { return rvxiAdd128_JPEG_16s8u_C1R(reinterpret_cast<const int16_t*>(b), S, b + S, S, {W, H}); }},
      {"RGBToYCbCr_C3P3R", [](uint8_t* b) { DST3; return rvxiRGBToYCbCr_JPEG_8u_C3P3R(b, S, d, S, {W, H}); }},
      {"BGRToYCbCr_C3P3R", [](uint8_t* b) { DST3; return rvxiBGRToYCbCr_JPEG_8u_C3P3R(b, S, d, S, {W, H}); }},
      {"RGBToYCbCr_P3R", [](uint8_t* b) { SRC3; DST3; return rvxiRGBToYCbCr_JPEG_8u_P3R(s, S, d, S, {W, H}); }},
      {"RGBToY_C3C1R", [](uint8_t* b) { return rvxiRGBToY_JPEG_8u_C3C1R(b, S, b + S, S, {W, H}); }},
      {"BGRToY_C3C1R", [](uint8_t* b) { return rvxiBGRToY_JPEG_8u_C3C1R(b, S, b + S, S, {W, H}); }},
      {"RGBToY_P3C1R", [](uint8_t* b) { SRC3; return rvxiRGBToY_JPEG_8u_P3C1R(s, S, b + S + W, S, {W, H}); }},
      {"CMYKToYCCK_C4P4R", [](uint8_t* b) { DST3; return rvxiCMYKToYCCK_JPEG_8u_C4P4R(b, S, d, S, {W, H}); }},
      {"CMYKToYCCK_P4R", [](uint8_t* b) { SRC3; DST3; return rvxiCMYKToYCCK_JPEG_8u_P4R(s, S, d, S, {W, H}); }},
      {"YCbCrToRGB_P3C3R", [](uint8_t* b) { SRC3; return rvxiYCbCrToRGB_JPEG_8u_P3C3R(s, S, b + S, S, {W, H}); }},
      {"YCbCrToBGR_P3C3R", [](uint8_t* b) { SRC3; return rvxiYCbCrToBGR_JPEG_8u_P3C3R(s, S, b + S, S, {W, H}); }},
      {"YCbCrToRGB_P3R", [](uint8_t* b) { SRC3; DST3; return rvxiYCbCrToRGB_JPEG_8u_P3R(s, S, d, S, {W, H}); }},
      {"YCCKToCMYK_P4C4R", [](uint8_t* b) { SRC3; return rvxiYCCKToCMYK_JPEG_8u_P4C4R(s, S, b + S, S, {W, H}); }},
      {"YCCKToCMYK_P4R", [](uint8_t* b) { SRC3; DST3; return rvxiYCCKToCMYK_JPEG_8u_P4R(s, S, d, S, {W, H}); }},
      {"YCbCr422ToRGB_C2C3R", [](uint8_t* b) { return rvxiYCbCr422ToRGB_JPEG_8u_C2C3R(b, S, b + S, S, {W, H}); }},
      {"SampleDownH2V1", [](uint8_t* b) { return rvxiSampleDownH2V1_JPEG_8u_C1R(b, S, {2 * W, H}, b + S, S, {W, H}); }},
      // Destination row y over source row 2y + 2, which row y + 1 reads.
      {"SampleDownH2V2", [](uint8_t* b) { return rvxiSampleDownH2V2_JPEG_8u_C1R(b, S, {2 * W, 2 * H}, b + 2 * S, 2 * S, {W, H}); }},
      // Destination row y over source row y, which rows up to 2y + 2 read.
      {"SampleUpH2V2", [](uint8_t* b) { return rvxiSampleUpH2V2_JPEG_8u_C1R(b, S, {W / 2, H / 2}, b + 2, S, {W, H}); }},
  };
  return c;
}
#undef SRC3
#undef DST3

std::vector<uint8_t> runWith(const Case& c, int workers) {
  rvxcoreTestSetNumThreads(workers);
  static const std::vector<uint8_t> pattern = [] {
    std::vector<uint8_t> p(size_t(kMargin) + size_t(S) * kRows + kMargin);
    std::mt19937 rng(99);
    for (auto& v : p) v = uint8_t(rng());
    return p;
  }();
  std::vector<uint8_t> buf(pattern);
  EXPECT_EQ(c.call(buf.data() + kMargin), rvxStatusOk) << c.name;
  return buf;
}

}  // namespace

TEST(RowParallelAliasing, DestinationInsideTheSourceSameBytesForOneAndManyWorkers) {
  rvxtest::CoreControls restore;
  for (const Case& c : cases()) {
    const std::vector<uint8_t> one = runWith(c, 1);
    for (int n : {2, 8}) {
      // Several runs: a race would show in some of them, not in all.
      for (int rep = 0; rep < 3; ++rep) ASSERT_TRUE(runWith(c, n) == one) << c.name << ", " << n << " workers";
    }
  }
}

// The up-sampler also reads row -1 and column -1 of its source: a destination
// that ends on the source's first byte before its region (column -1 of row
// 0) overlaps it too.  (Rows -1 and 0 are read first, so the bytes agree
// either way; a race here would show under ThreadSanitizer.)
TEST(RowParallelAliasing, UpSamplerBorderIsPartOfTheSource) {
  rvxtest::CoreControls restore;
  const size_t front = size_t(H - 1) * S + W + kMargin;
  std::vector<uint8_t> ref;
  for (int n : {1, 8}) {
    rvxcoreTestSetNumThreads(n);
    std::vector<uint8_t> buf(front + size_t(S) * (H / 2 + 4), 0);
    for (size_t i = 0; i < buf.size(); ++i) buf[i] = uint8_t(i * 2654435761u >> 24);
    uint8_t* src = buf.data() + front;
    uint8_t* dst = src - size_t(H - 1) * S - W;  // its last byte is src[-1]
    ASSERT_EQ(rvxiSampleUpH2V2_JPEG_8u_C1R(src, S, {W / 2, H / 2}, dst, S, {W, H}), 0);
    if (ref.empty())
      ref = buf;
    else
      ASSERT_TRUE(buf == ref);
  }
}
