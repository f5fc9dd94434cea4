// Row addresses are formed in pointer width: regions whose step times row
// index passes 2^31 bytes are converted at the right places.  The large
// planes are sparse anonymous mappings; only the touched pages exist.
#include <sys/mman.h>

#include "color/colortest.h"

using namespace cctest;

namespace {

constexpr int kStep = 0x7FFFF000;  // step x 2 > 2^31, step x 3 > 2^32

struct Sparse {
  uint8_t* p = nullptr;
  size_t len;
  explicit Sparse(size_t n) : len(n) {
    void* m = mmap(nullptr, n, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (m != MAP_FAILED) p = static_cast<uint8_t*>(m);
  }
  ~Sparse() {
    if (p) munmap(p, len);
  }
  uint8_t* row(int r) { return p + size_t(r) * kStep; }
};

}  // namespace

TEST(ColorOffsets, FullResolutionRowParallel) {
  rvxtest::CoreControls restore;
  rvxcoreTestSetNumThreads(3);
  const int w = 32768, h = 3;  // three shares of samples: a team of three
  Sparse big(size_t(h - 1) * kStep + 4 * w);
  if (!big.p) GTEST_SKIP() << "no sparse mapping";
  std::mt19937 rng(4);
  std::vector<uint8_t> rgb(size_t(3) * w * h);
  for (auto& b : rgb) b = uint8_t(rng());
  // Luminance into rows kStep apart.
  ASSERT_EQ(rvxiRGBToY_JPEG_8u_C3C1R(rgb.data(), 3 * w, big.p, kStep, {w, h}), 0);
  for (int r = 0; r < h; ++r)
    for (int x = 0; x < w; ++x) {
      const uint8_t* q = &rgb[(size_t(r) * w + x) * 3];
      ASSERT_EQ(big.row(r)[x], fwdClosed(q[0], q[1], q[2]).y) << r << "," << x;
    }
  // Three planes side by side in rows kStep apart, back to RGB pixels.
  for (int r = 0; r < h; ++r)
    for (int i = 0; i < 3 * w; ++i) big.row(r)[i] = uint8_t(rng());
  const uint8_t* const s[3] = {big.p, big.p + w, big.p + 2 * w};
  std::vector<uint8_t> out(size_t(3) * w * h);
  ASSERT_EQ(rvxiYCbCrToRGB_JPEG_8u_P3C3R(s, kStep, out.data(), 3 * w, {w, h}), 0);
  for (int r = 0; r < h; ++r)
    for (int x = 0; x < w; ++x) {
      const Rgb c = invTableClosed(big.row(r)[x], big.row(r)[w + x], big.row(r)[2 * w + x]);
      const uint8_t* q = &out[(size_t(r) * w + x) * 3];
      ASSERT_TRUE(q[0] == c.r && q[1] == c.g && q[2] == c.b) << r << "," << x;
    }
}

TEST(ColorOffsets, Inline411RowPairs) {
  const int w = 6, h = 4;
  Sparse big(size_t(h - 1) * kStep + 4 * w);
  if (!big.p) GTEST_SKIP() << "no sparse mapping";
  std::mt19937 rng(8);
  for (int r = 0; r < h; ++r)
    for (int i = 0; i < 3 * w; ++i) big.row(r)[i] = uint8_t(rng());
  // Forward: source rows 2i and 2i + 1 at kStep apart.
  uint8_t y[h][w], cb[h / 2][w / 2], cr[h / 2][w / 2];
  uint8_t* const d[3] = {&y[0][0], &cb[0][0], &cr[0][0]};
  const int steps[3] = {w, w / 2, w / 2};
  ASSERT_EQ(rvxiRGBToYCbCr411_JPEG_8u_C3P3R(big.p, kStep, d, steps, {w, h}), 0);
  for (int i = 0; i < h / 2; ++i)
    for (int j = 0; j < w / 2; ++j) {
      int sr = 0, sg = 0, sb = 0;
      for (int r = 2 * i; r < 2 * i + 2; ++r)
        for (int x = 2 * j; x < 2 * j + 2; ++x) {
          const uint8_t* q = big.row(r) + 3 * x;
          ASSERT_EQ(y[r][x], fwdClosed(q[0], q[1], q[2]).y);
          sr += q[0];
          sg += q[1];
          sb += q[2];
        }
      const Ycc c = groupChroma(sr, sg, sb, 4, 32768);
      ASSERT_TRUE(cb[i][j] == c.cb && cr[i][j] == c.cr) << i << "," << j;
    }
  // Inverse: destination rows kStep apart.
  const uint8_t* const s[3] = {&y[0][0], &cb[0][0], &cr[0][0]};
  ASSERT_EQ(rvxiYCbCr411ToRGB_JPEG_8u_P3C3R(s, steps, big.p, kStep, {w, h}), 0);
  for (int r = 0; r < h; ++r)
    for (int x = 0; x < w; ++x) {
      const Rgb c = invInlineClosed(y[r][x], cb[r / 2][x / 2], cr[r / 2][x / 2]);
      const uint8_t* q = big.row(r) + 3 * x;
      ASSERT_TRUE(q[0] == c.r && q[1] == c.g && q[2] == c.b) << r << "," << x;
    }
}
