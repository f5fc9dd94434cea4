// Photo core transform over areas and planes: which blocks are transformed
// and where, steps and alignment, argument checks and their order, exact
// round trips of the integer forms and the float round-trip error.
#include <gtest/gtest.h>
#include <math.h>
#include <stdint.h>
#include <string.h>
#include <sys/mman.h>

#include <random>
#include <vector>

#include "jpegxr/pct_util.h"

namespace {

using namespace pcttest;

// Runs one area or plane call on a fresh Area and checks it against the
// reference block by block, and that no byte outside the area changed.
template <class T>
void checkGeometry(const Kind<T>& k, Shape shape, int width, int height, uint32_t step, int offset,
                   bool fwd, std::mt19937& rng, bool isFloat) {
  Area<T> a(width, height, step, offset);
  // Distinct values in each block, so that a block transformed twice, not at
  // all, or at the wrong columns shows.
  std::vector<T> img = randomSamples<T>(rng, static_cast<size_t>(width) * height, 2000);
  for (size_t i = 0; i < img.size(); ++i) img[i] = static_cast<T>(img[i] + T((i * 37) % 101));
  a.load(img);
  const RvxStatus st = shape == kPlane
                           ? k.plane[fwd ? 0 : 1](a.data(), step, RvxiRoiSize{width, height})
                           : k.area[shape][fwd ? 0 : 1](a.data(), step);
  ASSERT_EQ(st, rvxStatusOk);
  const std::vector<T> want = refImage(img, width, height, fwd, isFloat && shape == kPlane);
  EXPECT_TRUE(sameBits(a.dense(), want))
      << k.name << " shape " << shape << " " << width << "x" << height << " step " << step
      << " offset " << offset << (fwd ? " forward" : " inverse");
  EXPECT_TRUE(a.outsideIntact()) << k.name << " shape " << shape << " step " << step;
}

template <class T>
void checkAllGeometry(const Kind<T>& k, bool isFloat) {
  std::mt19937 rng(21);
  const uint32_t sz = sizeof(T);
  for (bool fwd : {true, false}) {
    for (int s = 0; s < 3; ++s) {
      const int w = kShapeWidth[s], h = kShapeHeight[s];
      // Exact row width, a step one and three bytes longer (not a multiple
      // of the sample size), a wide step, at aligned and odd addresses.
      for (uint32_t step : {w * sz, w * sz + 1, w * sz + 3, w * sz + 64})
        for (int offset : {0, 1, 2})
          checkGeometry(k, static_cast<Shape>(s), w, h, step, offset, fwd, rng, isFloat);
    }
    const int sizes[][2] = {{4, 4}, {8, 4}, {4, 12}, {12, 8}, {16, 16}, {20, 8}, {36, 12}, {64, 4}};
    for (const auto& wh : sizes)
      for (uint32_t extra : {0u, 1u, 6u})
        checkGeometry(k, kPlane, wh[0], wh[1], wh[0] * sz + extra, static_cast<int>(extra & 1), fwd,
                      rng, isFloat);
  }
}

TEST(PctArea, EveryBlockAtItsPlaceAndNothingElse) {
  for (const auto& k : kinds32s()) checkAllGeometry(k, false);
  checkAllGeometry(kind16s(), false);
  checkAllGeometry(kind32f(), true);
}

TEST(PctArea, BothThirtyTwoBitNamesAndAllShapesAgree) {
  // HDP and JPEGXR forms are the same transform, and a 16x16 call equals a
  // whole-plane call on a 16x16 plane with the same step.
  std::mt19937 rng(8);
  const auto k = kinds32s();
  for (bool fwd : {true, false}) {
    const std::vector<int32_t> img = randomSamples<int32_t>(rng, 256, 0);
    const uint32_t step = 16 * 4 + 12;
    std::vector<Area<int32_t>> areas;
    for (int f = 0; f < 4; ++f) {
      areas.emplace_back(16, 16, step);
      areas.back().load(img);
    }
    const int d = fwd ? 0 : 1;
    ASSERT_EQ(k[0].area[k16x16][d](areas[0].data(), step), rvxStatusOk);
    ASSERT_EQ(k[1].area[k16x16][d](areas[1].data(), step), rvxStatusOk);
    ASSERT_EQ(k[0].plane[d](areas[2].data(), step, RvxiRoiSize{16, 16}), rvxStatusOk);
    ASSERT_EQ(k[1].plane[d](areas[3].data(), step, RvxiRoiSize{16, 16}), rvxStatusOk);
    for (int f = 1; f < 4; ++f) EXPECT_TRUE(areas[f].sameBytes(areas[0])) << f;
  }
}

// Forward then inverse, and inverse then forward, restore integer areas
// exactly whatever the values, wrap-around included.
template <class T>
void checkRoundTrips(const Kind<T>& k) {
  std::mt19937 rng(99);
  for (double range : {0.0, 255.0, 4096.0}) {
    for (int first = 0; first < 2; ++first) {
      for (int s = 0; s < 4; ++s) {
        const int w = s == kPlane ? 40 : kShapeWidth[s], h = s == kPlane ? 24 : kShapeHeight[s];
        const uint32_t step = w * sizeof(T) + 2;
        const std::vector<T> img = randomSamples<T>(rng, static_cast<size_t>(w) * h, range);
        Area<T> a(w, h, step, 1);
        a.load(img);
        for (int d : {first, 1 - first}) {
          const RvxStatus st = s == kPlane ? k.plane[d](a.data(), step, RvxiRoiSize{w, h})
                                           : k.area[s][d](a.data(), step);
          ASSERT_EQ(st, rvxStatusOk);
        }
        EXPECT_EQ(a.dense(), img) << k.name << " shape " << s << " range " << range
                                  << (first ? " inverse first" : " forward first");
      }
    }
  }
}

TEST(PctArea, IntegerRoundTripsAreExact) {
  for (const auto& k : kinds32s()) checkRoundTrips(k);
  checkRoundTrips(kind16s());
}

TEST(PctArea, ThirtyTwoBitWrapNearTheLimits) {
  // Values near +-2^31 make 3x + 4 wrap before its shift: the result is not
  // that of exact arithmetic, yet it still inverts exactly.
  const std::vector<int32_t> big = {INT32_MAX, INT32_MIN,  INT32_MAX - 3, INT32_MIN + 5,
                                    1 << 30,   -(1 << 30), INT32_MAX,     0,
                                    -1,        INT32_MIN,  12345,         INT32_MAX,
                                    7,         INT32_MIN,  -(1 << 29),    INT32_MAX - 1};
  for (const auto& k : kinds32s()) {
    std::vector<int32_t> blk = big;
    ASSERT_EQ(k.plane[0](blk.data(), 16, RvxiRoiSize{4, 4}), rvxStatusOk);
    std::vector<int32_t> want = big;
    pctref::forward32(want.data());
    EXPECT_EQ(blk, want);
    // Exact arithmetic differs somewhere (the wrap is taken, not avoided).
    pctref::IntBlock exact{{}, {63, false}};
    for (int i = 0; i < 16; ++i) exact.s[i] = big[i];
    exact.forward();
    bool differs = false;
    for (int i = 0; i < 16; ++i) differs |= exact.s[i] != blk[i];
    EXPECT_TRUE(differs);
    ASSERT_EQ(k.plane[1](blk.data(), 16, RvxiRoiSize{4, 4}), rvxStatusOk);
    EXPECT_EQ(blk, big);
  }
}

TEST(PctArea, FloatRoundTripWithinRounding) {
  // Each value passes some 30 single-precision operations each way; the
  // error stays below 2^-18 of the block's largest magnitude (a dozen ulps).
  std::mt19937 rng(4);
  const Kind<float> f = kind32f();
  for (double range : {1.0, 255.0, 1e5}) {
    for (int s = 0; s < 4; ++s) {
      const int w = s == kPlane ? 24 : kShapeWidth[s], h = s == kPlane ? 12 : kShapeHeight[s];
      const std::vector<float> img = randomSamples<float>(rng, static_cast<size_t>(w) * h, range);
      std::vector<float> v = img;
      const uint32_t step = w * 4;
      if (s == kPlane) {
        ASSERT_EQ(f.plane[0](v.data(), step, RvxiRoiSize{w, h}), rvxStatusOk);
        ASSERT_EQ(f.plane[1](v.data(), step, RvxiRoiSize{w, h}), rvxStatusOk);
      } else {
        ASSERT_EQ(f.area[s][0](v.data(), step), rvxStatusOk);
        ASSERT_EQ(f.area[s][1](v.data(), step), rvxStatusOk);
      }
      double worst = 0;
      for (size_t i = 0; i < v.size(); ++i) worst = fmax(worst, fabs(v[i] - img[i]));
      EXPECT_LE(worst, range * ldexp(1.0, -18)) << "shape " << s << " range " << range;
    }
  }
}

// Argument checks in their order; nothing is touched on an error.
template <class T>
void checkArguments(const Kind<T>& k) {
  const uint32_t sz = sizeof(T);
  for (int s = 0; s < 3; ++s) {
    const uint32_t rowBytes = kShapeWidth[s] * sz;
    for (int d = 0; d < 2; ++d) {
      EXPECT_EQ(k.area[s][d](nullptr, rowBytes), rvxStatusNullPointer);
      EXPECT_EQ(k.area[s][d](nullptr, 0), rvxStatusNullPointer);
      Area<T> a(kShapeWidth[s], kShapeHeight[s], rowBytes + 8);
      Area<T> before = a;
      EXPECT_EQ(k.area[s][d](a.data(), rowBytes - 1), rvxStatusBadStep);
      EXPECT_EQ(k.area[s][d](a.data(), 0), rvxStatusBadStep);
      EXPECT_TRUE(a.sameBytes(before));
      // The step is unsigned: a value negative as a signed number is a
      // large step, not a short one, so it passes the check (not called).
    }
  }
  for (int d = 0; d < 2; ++d) {
    Area<T> a(8, 8, 8 * sz + 4);
    Area<T> before = a;
    auto call = [&](int w, int h, uint32_t step) {
      return k.plane[d](a.data(), step, RvxiRoiSize{w, h});
    };
    EXPECT_EQ(k.plane[d](nullptr, 0, RvxiRoiSize{0, 0}), rvxStatusNullPointer);
    EXPECT_EQ(k.plane[d](nullptr, 16 * sz, RvxiRoiSize{4, 4}), rvxStatusNullPointer);
    EXPECT_EQ(call(0, 4, 16 * sz), rvxStatusBadSize);
    EXPECT_EQ(call(4, 0, 16 * sz), rvxStatusBadSize);
    EXPECT_EQ(call(-4, 4, 16 * sz), rvxStatusBadSize);
    EXPECT_EQ(call(2, 2, 16 * sz), rvxStatusBadSize);
    // A size error before the step; the step before the multiple-of-4 rule.
    EXPECT_EQ(call(0, 4, 0), rvxStatusBadSize);
    EXPECT_EQ(call(5, 4, 4 * sz), rvxStatusBadStep);
    EXPECT_EQ(call(5, 4, 5 * sz), rvxStatusBadSize);
    EXPECT_EQ(call(8, 8, 8 * sz - 1), rvxStatusBadStep);
    EXPECT_EQ(call(4, 6, 8 * sz), rvxStatusBadSize);
    // The product width x sample size is formed without overflow: with
    // 32-bit wrap, 0x40000001 x 4 would be 4 and pass a step of 8.
    EXPECT_EQ(call(0x40000001, 4, 8), rvxStatusBadStep);
    EXPECT_TRUE(a.sameBytes(before));
  }
}

TEST(PctArea, ArgumentChecksInOrder) {
  for (const auto& k : kinds32s()) checkArguments(k);
  checkArguments(kind16s());
  checkArguments(kind32f());
}

// Steps of 2^31 bytes and more are large steps, not negative ones: an 8x8
// area whose rows lie 2 GiB apart, in address space reserved without
// backing store (only the touched pages are made).
template <class T>
void checkHugeStep(RvxStatus (*fwd)(T*, uint32_t), RvxStatus (*inv)(T*, uint32_t), uint32_t step) {
  const size_t span = static_cast<size_t>(step) * 7 + 8 * sizeof(T);
  void* mem = mmap(nullptr, span, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (mem == MAP_FAILED) GTEST_SKIP() << "no address space for a 2 GiB step";
  uint8_t* base = static_cast<uint8_t*>(mem);
  std::mt19937 rng(6);
  const std::vector<T> img = randomSamples<T>(rng, 64, 1000);
  auto put = [&](const std::vector<T>& v) {
    for (int y = 0; y < 8; ++y)
      memcpy(base + static_cast<size_t>(step) * y, &v[8 * y], 8 * sizeof(T));
  };
  auto get = [&]() {
    std::vector<T> v(64);
    for (int y = 0; y < 8; ++y)
      memcpy(&v[8 * y], base + static_cast<size_t>(step) * y, 8 * sizeof(T));
    return v;
  };
  put(img);
  EXPECT_EQ(fwd(reinterpret_cast<T*>(base), step), rvxStatusOk);
  EXPECT_TRUE(sameBits(get(), refImage(img, 8, 8, true, false)));
  EXPECT_EQ(inv(reinterpret_cast<T*>(base), step), rvxStatusOk);
  if (!std::is_floating_point<T>::value) {
    EXPECT_EQ(get(), img);
  }
  munmap(mem, span);
}

TEST(PctArea, StepsOfTwoGibibytesAndMore) {
  checkHugeStep<int16_t>(rvxiPCTFwd8x8_JPEGXR_16s_C1IR, rvxiPCTInv8x8_JPEGXR_16s_C1IR, 0x80000000u);
  checkHugeStep<int32_t>(rvxiPCTFwd8x8_HDP_32s_C1IR, rvxiPCTInv8x8_HDP_32s_C1IR, 0x90000003u);
}

}  // namespace
