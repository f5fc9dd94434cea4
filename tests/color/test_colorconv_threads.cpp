// The row-parallel rule of the plane conversions: the same bytes for every
// worker count, for regions on the calling thread and for teams of two to
// eight threads, one request for the worker count per row-parallel call and
// none elsewhere.
#include <omp.h>

#include <functional>

#include "color/colortest.h"

namespace {

// Large enough for every region below (at most 4w + 3 bytes per row).
constexpr int kMaxBytes = 420000;

// Shared buffers: one pixel source, four source planes, four destination
// planes and one pixel destination, all kMaxBytes long.
struct Buffers {
  std::vector<uint8_t> pix, pl[4], dpl[4], dpix;
  Buffers() {
    std::mt19937 rng(17);
    pix.resize(kMaxBytes);
    for (auto& b : pix) b = uint8_t(rng());
    for (auto& p : pl) {
      p.resize(kMaxBytes);
      for (auto& b : p) b = uint8_t(rng());
    }
    clear();
  }
  void clear() {
    for (auto& p : dpl) p.assign(kMaxBytes, 0x5A);
    dpix.assign(kMaxBytes, 0x3C);
  }
  std::vector<uint8_t> snapshot() const {
    std::vector<uint8_t> all(dpix);
    for (const auto& p : dpl) all.insert(all.end(), p.begin(), p.end());
    return all;
  }
};
Buffers& bufs() {
  static Buffers b;
  return b;
}

using Call = std::function<RvxStatus(int w, int h)>;
struct Fn {
  const char* name;
  bool parallel;
  Call call;
};

// Steps: pixel rows 4w + 1 bytes apart, plane rows w + 1 (two-step arrays
// for the 422/411 forms).
#define B bufs()
#define SRCPL const uint8_t* const s[4] = {B.pl[0].data(), B.pl[1].data(), B.pl[2].data(), B.pl[3].data()}
#define DSTPL uint8_t* const d[4] = {B.dpl[0].data(), B.dpl[1].data(), B.dpl[2].data(), B.dpl[3].data()}
#define STEPS const int st[3] = {w + 1, w + 1, w + 1}
const std::vector<Fn>& fns() {
  static const std::vector<Fn> f = {
      {"RGBToYCbCr_C3P3R", true, [](int w, int h) { DSTPL; return rvxiRGBToYCbCr_JPEG_8u_C3P3R(B.pix.data(), 4 * w + 1, d, w + 1, {w, h}); }},
      {"BGRToYCbCr_C3P3R", true, [](int w, int h) { DSTPL; return rvxiBGRToYCbCr_JPEG_8u_C3P3R(B.pix.data(), 4 * w + 1, d, w + 1, {w, h}); }},
      {"RGBToYCbCr_P3R", true, [](int w, int h) { SRCPL; DSTPL; return rvxiRGBToYCbCr_JPEG_8u_P3R(s, w + 1, d, w + 1, {w, h}); }},
      {"RGBToY_C3C1R", true, [](int w, int h) { return rvxiRGBToY_JPEG_8u_C3C1R(B.pix.data(), 4 * w + 1, B.dpl[0].data(), w + 1, {w, h}); }},
      {"BGRToY_C3C1R", true, [](int w, int h) { return rvxiBGRToY_JPEG_8u_C3C1R(B.pix.data(), 4 * w + 1, B.dpl[0].data(), w + 1, {w, h}); }},
      {"RGBToY_P3C1R", true, [](int w, int h) { SRCPL; return rvxiRGBToY_JPEG_8u_P3C1R(s, w + 1, B.dpl[0].data(), w + 1, {w, h}); }},
      {"CMYKToYCCK_C4P4R", true, [](int w, int h) { DSTPL; return rvxiCMYKToYCCK_JPEG_8u_C4P4R(B.pix.data(), 4 * w + 1, d, w + 1, {w, h}); }},
      {"CMYKToYCCK_P4R", true, [](int w, int h) { SRCPL; DSTPL; return rvxiCMYKToYCCK_JPEG_8u_P4R(s, w + 1, d, w + 1, {w, h}); }},
      {"YCbCrToRGB_P3C3R", true, [](int w, int h) { SRCPL; return rvxiYCbCrToRGB_JPEG_8u_P3C3R(s, w + 1, B.dpix.data(), 4 * w + 1, {w, h}); }},
      {"YCbCrToBGR_P3C3R", true, [](int w, int h) { SRCPL; return rvxiYCbCrToBGR_JPEG_8u_P3C3R(s, w + 1, B.dpix.data(), 4 * w + 1, {w, h}); }},
      {"YCbCrToRGB_P3R", true, [](int w, int h) { SRCPL; DSTPL; return rvxiYCbCrToRGB_JPEG_8u_P3R(s, w + 1, d, w + 1, {w, h}); }},
      {"YCCKToCMYK_P4C4R", true, [](int w, int h) { SRCPL; return rvxiYCCKToCMYK_JPEG_8u_P4C4R(s, w + 1, B.dpix.data(), 4 * w + 1, {w, h}); }},
      {"YCCKToCMYK_P4R", true, [](int w, int h) { SRCPL; DSTPL; return rvxiYCCKToCMYK_JPEG_8u_P4R(s, w + 1, d, w + 1, {w, h}); }},
      {"YCbCr422ToRGB_C2C3R", true, [](int w, int h) { return rvxiYCbCr422ToRGB_JPEG_8u_C2C3R(B.pix.data(), 2 * w + 3, B.dpix.data(), 4 * w + 1, {w, h}); }},
      // Functions that always run on the calling thread.
      {"RGB555ToYCbCr", false, [](int w, int h) { DSTPL; return rvxiRGB555ToYCbCr_JPEG_16u8u_C3P3R(reinterpret_cast<const uint16_t*>(B.pix.data()), 2 * w + 1, d, w + 1, {w, h}); }},
      {"BGR565ToYCbCr", false, [](int w, int h) { DSTPL; return rvxiBGR565ToYCbCr_JPEG_16u8u_C3P3R(reinterpret_cast<const uint16_t*>(B.pix.data()), 2 * w + 1, d, w + 1, {w, h}); }},
      {"RGBToYCbCr411_C3P3R", false, [](int w, int h) { DSTPL; STEPS; return rvxiRGBToYCbCr411_JPEG_8u_C3P3R(B.pix.data(), 4 * w + 1, d, st, {w, h}); }},
      {"BGRToYCbCr422_C4P3R", false, [](int w, int h) { DSTPL; STEPS; return rvxiBGRToYCbCr422_JPEG_8u_C4P3R(B.pix.data(), 4 * w + 1, d, st, {w, h}); }},
      {"RGBToYCbCr_C4P3R", false, [](int w, int h) { DSTPL; return rvxiRGBToYCbCr_JPEG_8u_C4P3R(B.pix.data(), 4 * w + 1, d, w + 1, {w, h}); }},
      {"YCbCrToBGR565", false, [](int w, int h) { SRCPL; return rvxiYCbCrToBGR565_JPEG_8u16u_P3C3R(s, w + 1, reinterpret_cast<uint16_t*>(B.dpix.data()), 2 * w + 1, {w, h}); }},
      {"YCbCr411ToRGB_P3C4R", false, [](int w, int h) { SRCPL; STEPS; return rvxiYCbCr411ToRGB_JPEG_8u_P3C4R(s, st, B.dpix.data(), 4 * w + 1, {w, h}, 9); }},
      {"YCbCr422ToBGR_P3C3R", false, [](int w, int h) { SRCPL; STEPS; return rvxiYCbCr422ToBGR_JPEG_8u_P3C3R(s, st, B.dpix.data(), 4 * w + 1, {w, h}); }},
      {"YCbCrToBGR_P3C4R", false, [](int w, int h) { SRCPL; return rvxiYCbCrToBGR_JPEG_8u_P3C4R(s, w + 1, B.dpix.data(), 4 * w + 1, {w, h}, 7); }},
  };
  return f;
}
#undef B

}  // namespace

TEST(ColorThreads, SameBytesForEveryWorkerCount) {
  rvxtest::CoreControls restore;
  for (const auto& f : fns())
    for (auto [w, h] : std::vector<std::pair<int, int>>{{128, 64}, {8193, 1}, {4097, 2}, {301, 97}, {32768, 2}, {1024, 96}, {257, 400}}) {
      // Regions for teams of two to eight threads: the row-parallel forms.
      if (!f.parallel && int64_t(w) * h > 65535) continue;
      std::vector<uint8_t> ref;
      for (int n : {1, 3, h + 1, 16}) {
        rvxcoreTestSetNumThreads(n);
        bufs().clear();
        rvxcoreTestResetNumThreadsCalls();
        const RvxStatus st = f.call(w, h);
        if (st == rvxStatusBadSize && h < 2) break;  // the 411 forms need two rows
        ASSERT_GE(st, 0) << f.name;
        // One request per row-parallel call, none from the others.
        ASSERT_EQ(rvxcoreTestNumThreadsCalls(), f.parallel ? 1 : 0) << f.name;
        if (ref.empty())
          ref = bufs().snapshot();
        else
          ASSERT_TRUE(bufs().snapshot() == ref) << f.name << " " << w << "x" << h << " threads " << n;
      }
    }
}

// A call from inside an application's own parallel region gives the same
// bytes as a call from one thread.
TEST(ColorThreads, InsideAnOuterParallelRegion) {
  rvxtest::CoreControls restore;
  rvxcoreTestSetNumThreads(4);
  const int w = 301, h = 97, n = w * h;
  std::mt19937 rng(2);
  std::vector<uint8_t> src(size_t(n) * 3);
  for (auto& b : src) b = uint8_t(rng());
  std::vector<uint8_t> ref[3];
  for (auto& r : ref) r.assign(n, 0);
  uint8_t* const d[3] = {ref[0].data(), ref[1].data(), ref[2].data()};
  ASSERT_EQ(rvxiRGBToYCbCr_JPEG_8u_C3P3R(src.data(), 3 * w, d, w, {w, h}), 0);
  std::vector<int> same(4, 0);
#pragma omp parallel num_threads(4)
  {
    std::vector<uint8_t> p[3];
    for (auto& x : p) x.assign(n, 1);
    uint8_t* const dd[3] = {p[0].data(), p[1].data(), p[2].data()};
    rvxiRGBToYCbCr_JPEG_8u_C3P3R(src.data(), 3 * w, dd, w, {w, h});
    same[omp_get_thread_num()] = p[0] == ref[0] && p[1] == ref[1] && p[2] == ref[2];
  }
  for (int v : same) EXPECT_EQ(v, 1);
}

// Destination rows that overlap (a step below the row's bytes) are written
// in ascending order whatever the worker count: the later row wins.
TEST(ColorThreads, OverlappingDestinationRowsLaterRowWins) {
  rvxtest::CoreControls restore;
  const int w = 40000, h = 3, step = 20000;
  std::vector<uint8_t> planes[3];
  for (auto& p : planes) p.resize(size_t(w) * h);
  for (int r = 0; r < h; ++r)
    for (int x = 0; x < w; ++x) {
      planes[0][r * w + x] = uint8_t(50 + 60 * r);
      planes[1][r * w + x] = planes[2][r * w + x] = 128;
    }
  const uint8_t* const s[3] = {planes[0].data(), planes[1].data(), planes[2].data()};
  std::vector<uint8_t> ref;
  for (int n : {1, 8}) {
    rvxcoreTestSetNumThreads(n);
    std::vector<uint8_t> out(size_t(step) * (h - 1) * 3 + 3 * w, 0);
    ASSERT_EQ(rvxiYCbCrToRGB_JPEG_8u_P3C3R(s, w, out.data(), 3 * step, {w, h}), 0);
    // Bytes from the last row's start on hold the last row whole.
    for (int x = 0; x < 3 * w; ++x) ASSERT_EQ(out[size_t(3) * step * (h - 1) + x], 50 + 60 * (h - 1)) << x;
    if (ref.empty())
      ref = out;
    else
      ASSERT_TRUE(out == ref);
  }
}
