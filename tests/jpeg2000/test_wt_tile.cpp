// One-level 2-D wavelet tile transforms: sizes, checks, the 5/3 against the
// exact lifting of ISO/IEC 15444-1 Annex F, the 9/7 against its
// double-precision lifting, round trips at every origin parity, and guard
// bytes around tiles, subbands and work buffers.
#include <gtest/gtest.h>
#include <math.h>

#include <limits>
#include <random>
#include <vector>

#include "common/testutil.h"
#include "jpeg2000/wt_exact.h"
#include "jpeg2000/wt_ref.h"
#include "rvxj.h"

namespace {

using wtref::Tile;

// A table of the six entry points for one filter and one sample type, so the templated tests below
// run unchanged on the 5/3 and 9/7 filters in 16 and 32 bits.
template <class T>
struct Fns {
  RvxStatus (*fwdIR)(T*, int, const RvxiTileRect*, uint8_t*);
  RvxStatus (*invIR)(T*, int, const RvxiTileRect*, uint8_t*);
  // The forward region form takes the image first and the four bands after the rectangle, while
  // the inverse takes the bands first. Band steps, like image steps, are in bytes.
  RvxStatus (*fwdR)(const T*, int, const RvxiTileRect*, T* const[4], const int[4], uint8_t*);
  RvxStatus (*invR)(const T* const[4], const int[4], T*, int, const RvxiTileRect*, uint8_t*);
  // The two forms have separate size queries because the region form reports more for the same
  // tile: 78 against 14 bytes for a 3 x 2 tile of 16-bit 5/3 samples.
  RvxStatus (*sizeIR)(const RvxiTileRect*, int*);
  RvxStatus (*sizeR)(const RvxiTileRect*, int*);
};

const Fns<int16_t> kB53_16{rvxiWTFwd_B53_JPEG2K_16s_C1IR,       rvxiWTInv_B53_JPEG2K_16s_C1IR,
                           rvxiWTFwd_B53_JPEG2K_16s_C1R,        rvxiWTInv_B53_JPEG2K_16s_C1R,
                           rvxiWTGetBufSize_B53_JPEG2K_16s_C1IR, rvxiWTGetBufSize_B53_JPEG2K_16s_C1R};
const Fns<int32_t> kB53_32{rvxiWTFwd_B53_JPEG2K_32s_C1IR,       rvxiWTInv_B53_JPEG2K_32s_C1IR,
                           rvxiWTFwd_B53_JPEG2K_32s_C1R,        rvxiWTInv_B53_JPEG2K_32s_C1R,
                           rvxiWTGetBufSize_B53_JPEG2K_32s_C1IR, rvxiWTGetBufSize_B53_JPEG2K_32s_C1R};
const Fns<int16_t> kD97_16{rvxiWTFwd_D97_JPEG2K_16s_C1IR,       rvxiWTInv_D97_JPEG2K_16s_C1IR,
                           rvxiWTFwd_D97_JPEG2K_16s_C1R,        rvxiWTInv_D97_JPEG2K_16s_C1R,
                           rvxiWTGetBufSize_D97_JPEG2K_16s_C1IR, rvxiWTGetBufSize_D97_JPEG2K_16s_C1R};
const Fns<int32_t> kD97_32{rvxiWTFwd_D97_JPEG2K_32s_C1IR,       rvxiWTInv_D97_JPEG2K_32s_C1IR,
                           rvxiWTFwd_D97_JPEG2K_32s_C1R,        rvxiWTInv_D97_JPEG2K_32s_C1R,
                           rvxiWTGetBufSize_D97_JPEG2K_32s_C1IR, rvxiWTGetBufSize_D97_JPEG2K_32s_C1R};

// A tile image inside a guarded buffer, with a row step wider than the tile.
template <class T>
struct GTile {
  // Members are initialized in declaration order, and mem is sized from step, so step must stay
  // declared above mem.
  int w, h, step;
  rvxtest::Guarded mem;
  // The step counts bytes: a 16-bit tile 3 samples wide with the default pad of 3 has a step of
  // 12. The padding of the last row is allocated too, so it can be checked like that of the
  // others.
  GTile(int w_, int h_, int pad = 3) : w(w_), h(h_), step(static_cast<int>((w_ + pad) * sizeof(T))),
                                       mem(static_cast<size_t>(step) * h_) {}
  T* row(int r) { return reinterpret_cast<T*>(mem.data() + static_cast<size_t>(step) * r); }
  T& at(int r, int c) { return row(r)[c]; }
  template <class V>
  void put(const Tile<V>& t) {
    // Only the tile cells are written. The padding keeps the guard fill that untouched() looks
    // for, and values outside T are narrowed by the cast.
    for (int r = 0; r < h; ++r)
      for (int c = 0; c < w; ++c) at(r, c) = static_cast<T>(t[r][c]);
  }
  // The guard zones and the padding after each row still hold the fill.
  bool untouched() {
    for (int r = 0; r < h; ++r) {
      const uint8_t* b = mem.data() + static_cast<size_t>(step) * r;
      // The scan starts at the first byte after the tile's samples, so a write even one byte too
      // wide shows up, provided it stores something other than the fill byte 0xA5.
      for (size_t i = w * sizeof(T); i < static_cast<size_t>(step); ++i)
        if (b[i] != 0xA5) return false;
    }
    return mem.intact();
  }
  // Widening to int64_t lets the result be compared directly with the reference tiles and the
  // literal rows, whatever T is.
  Tile<int64_t> get() {
    Tile<int64_t> t(h, std::vector<int64_t>(w));
    for (int r = 0; r < h; ++r)
      for (int c = 0; c < w; ++c) t[r][c] = at(r, c);
    return t;
  }
};

// Runs one in-place transform with a work buffer of exactly the reported
// size (at least one byte, so that the pointer is not null), guarded.
template <class T>
void RunIR(RvxStatus (*fn)(T*, int, const RvxiTileRect*, uint8_t*), const Fns<T>& f, GTile<T>& t,
           const RvxiTileRect& r) {
  // The value -1 shows whether the query stored a size at all. An ASSERT in this helper returns
  // from the helper only, so a caller carries on with its own checks after a failure here.
  int size = -1;
  ASSERT_EQ(rvxStatusOk, f.sizeIR(&r, &size));
  rvxtest::Guarded buf(size > 0 ? size : 1);
  // The buffer goes in holding the guard fill, not zeros, so a transform that counted on a cleared
  // work buffer would give wrong samples.
  ASSERT_EQ(rvxStatusOk, fn(t.row(0), t.step, &r, buf.data()));
  EXPECT_TRUE(buf.intact());
  EXPECT_TRUE(t.untouched());
}

// Draws the samples row by row from the caller's generator. Each test seeds its own generator, so
// adding or reordering tiles in one test changes the later tiles of that test but not those of
// another.
Tile<int64_t> RandomTile(std::mt19937& rng, int w, int h, int64_t lo, int64_t hi) {
  std::uniform_int_distribution<int64_t> d(lo, hi);
  Tile<int64_t> t(h, std::vector<int64_t>(w));
  for (auto& row : t)
    for (auto& v : row) v = d(rng);
  return t;
}

TEST(WTTile, BufferSizes) {
  struct Case {
    RvxStatus (*fn)(const RvxiTileRect*, int*);
    int w, h, expected;
  };
  // The in-place figures fit (longer side + 4) samples for the 5/3 and (longer side + 8) for the
  // 9/7: 3 x 2 in 16 bits gives 7 * 2 = 14, and 17 x 3 gives 25 * 2 = 50. The size is 0 where the
  // longer side is at most 2 for the 5/3, or 1 for the 9/7. The region form adds one image with
  // rows rounded up to 32 bytes: 10 samples of 4 bytes take 64, hence 64 * 7 + 56.
  const Case cases[] = {
      {rvxiWTGetBufSize_B53_JPEG2K_16s_C1IR, 2, 2, 0},
      {rvxiWTGetBufSize_B53_JPEG2K_16s_C1IR, 3, 2, 14},
      {rvxiWTGetBufSize_B53_JPEG2K_16s_C1IR, 2, 9, 26},
      {rvxiWTGetBufSize_B53_JPEG2K_16s_C1R, 3, 2, 78},
      {rvxiWTGetBufSize_B53_JPEG2K_32s_C1IR, 1, 2, 0},
      {rvxiWTGetBufSize_B53_JPEG2K_32s_C1IR, 10, 7, 56},
      {rvxiWTGetBufSize_B53_JPEG2K_32s_C1R, 10, 7, 64 * 7 + 56},
      {rvxiWTGetBufSize_D97_JPEG2K_32s_C1IR, 1, 1, 0},
      {rvxiWTGetBufSize_D97_JPEG2K_32s_C1IR, 2, 1, 40},
      {rvxiWTGetBufSize_D97_JPEG2K_32s_C1R, 1, 1, 32},
      {rvxiWTGetBufSize_D97_JPEG2K_16s_C1IR, 1, 5, 26},
      {rvxiWTGetBufSize_D97_JPEG2K_16s_C1R, 17, 3, 64 * 3 + 50},
  };
  for (const Case& c : cases) {
    const RvxiTileRect r{1, 0, c.w, c.h};
    int size = -1;
    EXPECT_EQ(rvxStatusOk, c.fn(&r, &size));
    EXPECT_EQ(c.expected, size) << c.w << "x" << c.h;
    EXPECT_EQ(rvxStatusNullPointer, c.fn(nullptr, &size));
    EXPECT_EQ(rvxStatusNullPointer, c.fn(&r, nullptr));
  }
  // A size beyond 32 bits is refused instead of wrapping.
  const RvxiTileRect big{0, 0, 40000, 40000};
  // The 9/7 region form would need more than 40000 * 40000 * 4 = 6.4e9 bytes. The 7 is a marker
  // showing that the output is left alone when the call fails.
  int size = 7;
  EXPECT_EQ(rvxStatusBadSize, rvxiWTGetBufSize_D97_JPEG2K_32s_C1R(&big, &size));
  EXPECT_EQ(7, size);
}

TEST(WTTile, InPlaceChecks) {
  int16_t tile[4] = {1, 2, 3, 4};
  uint8_t buf[64];
  const RvxiTileRect r{0, 0, 2, 2};
  // Each call breaks one or two rules at once, and the status returned fixes the order of the
  // checks: tile pointer, step, rectangle, then work buffer.
  for (auto fn : {kB53_16.fwdIR, kB53_16.invIR, kD97_16.fwdIR, kD97_16.invIR}) {
    EXPECT_EQ(rvxStatusNullPointer, fn(nullptr, 0, &r, buf));  // before the step
    EXPECT_EQ(rvxStatusBadStep, fn(tile, 0, nullptr, buf));     // before the rectangle
    EXPECT_EQ(rvxStatusBadStep, fn(tile, -4, &r, buf));
    EXPECT_EQ(rvxStatusNullPointer, fn(tile, 4, nullptr, buf));
    EXPECT_EQ(rvxStatusNullPointer, fn(tile, 4, &r, nullptr));  // even with a size of 0
  }
  // None of the rejected calls above may have changed the tile, so its first and last samples must
  // still be the initial ones.
  EXPECT_EQ(1, tile[0]);
  EXPECT_EQ(4, tile[3]);
  // A reported size of 0: any non-null buffer serves and is not touched.
  uint8_t one = 0x5A;
  EXPECT_EQ(rvxStatusOk, rvxiWTFwd_B53_JPEG2K_16s_C1IR(tile, 4, &r, &one));
  EXPECT_EQ(0x5A, one);
}

// A width or height below 1 is refused after the pointer and step checks,
// in every in-place form, and nothing in front of the work buffer or in the
// tile is touched (the buffer is the one reported for a 5-sample column).
template <class T>
void EmptySidesRefused(const Fns<T>& f) {
  const RvxiTileRect bad[] = {{0, 0, 0, 5}, {0, 0, -3, 5}, {1, 1, 5, 0}, {0, 1, 5, -2}, {0, 0, 0, 0}};
  for (auto fn : {f.fwdIR, f.invIR}) {
    for (const RvxiTileRect& r : bad) {
      GTile<T> t(5, 5);
      const RvxiTileRect column{0, 0, 1, 5};
      int size = 0;
      ASSERT_EQ(rvxStatusOk, f.sizeIR(&column, &size));
      rvxtest::Guarded buf(size > 0 ? size : 1);
      EXPECT_EQ(rvxStatusBadSize, fn(t.row(0), t.step, &r, buf.data())) << r.width << "x" << r.height;
      EXPECT_TRUE(buf.intact());
      EXPECT_TRUE(t.untouched());
      // The earlier checks keep their order.
      EXPECT_EQ(rvxStatusNullPointer, fn(nullptr, t.step, &r, buf.data()));
      EXPECT_EQ(rvxStatusBadStep, fn(t.row(0), 0, &r, buf.data()));
      EXPECT_EQ(rvxStatusNullPointer, fn(t.row(0), t.step, &r, nullptr));
    }
  }
}

TEST(WTTile, InPlaceRefusesEmptySides) {
  EmptySidesRefused(kB53_16);
  EmptySidesRefused(kB53_32);
  EmptySidesRefused(kD97_16);
  EmptySidesRefused(kD97_32);
}

TEST(WTTile, RegionChecks) {
  int32_t src[9] = {0}, b0[9], b1[9], b2[9], b3[9];
  int32_t* dst[4] = {b0, b1, b2, b3};
  // Three 32-bit samples make 12 bytes, the smallest step that holds a row of this 3 x 3 tile.
  int steps[4] = {12, 12, 12, 12};
  uint8_t buf[512];
  const RvxiTileRect r{0, 0, 3, 3};
  auto fwd = rvxiWTFwd_B53_JPEG2K_32s_C1R;
  EXPECT_EQ(rvxStatusNullPointer, fwd(nullptr, 12, &r, dst, steps, buf));
  // The source step is bad here as well, so the null band array must be reported before any step
  // is looked at.
  EXPECT_EQ(rvxStatusNullPointer, fwd(src, -1, &r, nullptr, steps, buf));
  EXPECT_EQ(rvxStatusNullPointer, fwd(src, 12, &r, dst, nullptr, buf));
  EXPECT_EQ(rvxStatusNullPointer, fwd(src, 12, nullptr, dst, steps, buf));
  EXPECT_EQ(rvxStatusNullPointer, fwd(src, 12, &r, dst, steps, nullptr));
  EXPECT_EQ(rvxStatusBadStep, fwd(src, -12, &r, dst, steps, buf));
  int32_t* dstNull2[4] = {b0, b1, nullptr, b3};
  int badSteps[4] = {0, 12, 12, 12};
  EXPECT_EQ(rvxStatusNullPointer, fwd(src, 12, &r, dstNull2, badSteps, buf));  // pointers before steps
  EXPECT_EQ(rvxStatusBadStep, fwd(src, 12, &r, dst, badSteps, buf));
  const RvxiTileRect empty{0, 0, 0, 3}, flat{0, 0, 3, 0};
  // Pointers and steps are valid in these two calls, leaving the zero width or zero height as the
  // only thing to refuse.
  EXPECT_EQ(rvxStatusBadSize, fwd(src, 12, &empty, dst, steps, buf));
  EXPECT_EQ(rvxStatusBadSize, fwd(src, 12, &flat, dst, steps, buf));

  const int32_t* csrc[4] = {b0, b1, b2, b3};
  const int32_t* csrcNull[4] = {b0, nullptr, b2, b3};
  // The inverse checks in the order argument pointers, image step, band pointers, band steps,
  // size. The calls below that carry two errors each pin one of these boundaries, so a reordering
  // in the library changes a status here.
  auto inv = rvxiWTInv_B53_JPEG2K_32s_C1R;
  EXPECT_EQ(rvxStatusNullPointer, inv(nullptr, steps, src, 12, &r, buf));
  EXPECT_EQ(rvxStatusNullPointer, inv(csrc, steps, nullptr, 12, &r, buf));
  EXPECT_EQ(rvxStatusNullPointer, inv(csrc, nullptr, src, 12, &r, buf));
  EXPECT_EQ(rvxStatusNullPointer, inv(csrc, steps, src, 0, nullptr, buf));
  EXPECT_EQ(rvxStatusBadStep, inv(csrcNull, steps, src, 0, &r, buf));  // the step before the planes
  EXPECT_EQ(rvxStatusNullPointer, inv(csrcNull, badSteps, src, 12, &r, buf));
  // Both the first band step and the width are zero, and the step must win.
  EXPECT_EQ(rvxStatusBadStep, inv(csrc, badSteps, src, 12, &empty, buf));
  EXPECT_EQ(rvxStatusBadSize, inv(csrc, steps, src, 12, &empty, buf));
}

// ---- 5/3 ----

struct RowCase {
  // The position of the first sample. Only its parity matters to the filters: samples at even
  // positions become low-pass, those at odd positions high-pass.
  int x;
  // For a forward case, out holds all lows followed by all highs. For an inverse case that layout
  // is in the input instead.
  std::vector<int64_t> in, out;
};

template <class T>
void CheckRows(const Fns<T>& f, const std::vector<RowCase>& cases, bool inverse = false) {
  for (const RowCase& c : cases) {
    const int n = static_cast<int>(c.in.size());
    GTile<T> t(n, 1);
    t.put(Tile<int64_t>{c.in});
    // The tile has height 1 at y = 0, and a single sample at an even position passes through the
    // column pass unchanged, so the result shows the row pass alone.
    const RvxiTileRect r{c.x, 0, n, 1};
    RunIR(inverse ? f.invIR : f.fwdIR, f, t, r);
    EXPECT_EQ(c.out, t.get()[0]) << "x=" << c.x << " n=" << n;
  }
}

TEST(WTTile, B53Rows) {
  // First row traced: the highs are 1 - (0 + 2) / 2 = 0, 3 - 3 = 0 and, with 4 mirrored past the
  // end, 5 - (4 + 4) / 2 = 1. The lows are 0, 2 and 4 + floor((0 + 1 + 2) / 4) = 4. Starting at
  // position 1 makes the first sample a high instead: 0 - (1 + 1) / 2 = -1. A lone sample is kept
  // at an even position and doubled at an odd one.
  const std::vector<RowCase> both = {
      {0, {0, 1, 2, 3, 4, 5}, {0, 2, 4, 0, 0, 1}},
      {1, {0, 1, 2, 3, 4, 5}, {1, 3, 5, -1, 0, 0}},
      {0, {-1, 0, 0}, {0, 1, 1}},
      {1, {-1, 0, 0}, {0, -1, 0}},
      {0, {3, -2, 7, 1, -4}, {0, 5, -4, -7, 0}},
      {1, {3, -2, 7, 1, -4}, {1, 2, 5, 8, -5}},
      {0, {10, 3}, {7, -7}},
      {1, {10, 3}, {7, 7}},
      {1, {5}, {10}},
      {0, {5}, {5}},
  };
  CheckRows(kB53_16, both);
  CheckRows(kB53_32, both);
  // 16s wrap: the two-sample low value comes from the exact 32-bit difference.
  CheckRows(kB53_16, {{1, {32767, -32768}, {0, -1}},
                      {0, {32767, -32768, 32767, -32768}, {-32768, -32768, 1, 1}},
                      {1, {16384}, {-32768}}});
  // The 32-bit neighbour sum wraps before it is halved: mx + mx becomes -2, half of that is -1,
  // and mn + 1 equals -mx. The lows wrap in turn: -mx - mx + 2 becomes 4, a quarter of it is 1,
  // and mx + 1 becomes mn. The 16-bit row above expects 1 for its highs because its sum does not
  // wrap.
  const int64_t mx = INT32_MAX, mn = INT32_MIN;
  CheckRows(kB53_32, {{0, {mx, mn, mx, mn}, {mn, mn, -mx, -mx}}});
  // Inverse: halving truncates toward zero.
  CheckRows(kB53_16, {{1, {21}, {10}}, {1, {-21}, {-10}}, {1, {-3}, {-1}}, {0, {-3}, {-3}}}, true);
  // These are the first and sixth forward rows above with input and output exchanged.
  CheckRows(kB53_32, {{0, {0, 2, 4, 0, 0, 1}, {0, 1, 2, 3, 4, 5}},
                      {1, {1, 2, 5, 8, -5}, {3, -2, 7, 1, -4}}},
                true);
}

TEST(WTTile, B53ConstantTiles) {
  // A constant tile has highs of 9 - (9 + 9) / 2 = 0 and lows of 9 + floor(2 / 4) = 9, so only the
  // low-low quadrant keeps the value.
  for (int parity = 0; parity < 2; ++parity) {
    GTile<int32_t> t(3, 3);
    t.put(Tile<int64_t>(3, std::vector<int64_t>(3, 9)));
    RunIR(kB53_32.fwdIR, kB53_32, t, RvxiTileRect{parity, parity, 3, 3});
    // Three samples from an even origin have two even positions, from an odd origin only one.
    const int low = parity ? 1 : 2;
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) EXPECT_EQ((r < low && c < low) ? 9 : 0, t.at(r, c)) << r << "," << c;
  }
  GTile<int32_t> one(1, 1);
  // At an odd position in both directions a lone sample is doubled by the column pass and again by
  // the row pass: 5, 10, 20.
  one.at(0, 0) = 5;
  RunIR(kB53_32.fwdIR, kB53_32, one, RvxiTileRect{1, 1, 1, 1});
  EXPECT_EQ(20, one.at(0, 0));
  // Halved twice with truncation: 21, 10, 5, and for the negative case -21, -10, -5. Rounding down
  // would give -11 and then -6.
  one.at(0, 0) = 21;
  RunIR(kB53_32.invIR, kB53_32, one, RvxiTileRect{1, 1, 1, 1});
  EXPECT_EQ(5, one.at(0, 0));
  one.at(0, 0) = -21;
  RunIR(kB53_32.invIR, kB53_32, one, RvxiTileRect{1, 1, 1, 1});
  EXPECT_EQ(-5, one.at(0, 0));
}

constexpr int kTol97 = 5;
// Width and height pairs. Sides of 1 have their own rule in the transforms, sides of 2 mirror the
// same neighbour on both sides, and the rest mix odd and even lengths so that lows and highs
// differ in number.
const int kSizes[][2] = {{1, 1}, {1, 7}, {2, 2}, {2, 5}, {3, 3}, {4, 1}, {5, 9}, {7, 2}, {13, 11}, {16, 3}, {31, 17}};

// Forward against the exact lifting, inverse back, in place and through the
// subband images, at all four origin parities (values that never wrap).
template <class T>
void B53AgainstReference(const Fns<T>& f, uint32_t seed) {
  std::mt19937 rng(seed);
  for (const auto& sz : kSizes) {
    for (int org = 0; org < 4; ++org) {
      // Bit 0 of org selects the parity of x and bit 1 that of y. The negative origins matter: -7
      // % 2 is -1 in C++, so a parity test written as a remainder equal to 1 would take -7 for
      // even.
      const int w = sz[0], h = sz[1], x0 = (org & 1) ? -7 : 100, y0 = (org & 2) ? 3 : -20;
      const RvxiTileRect r{x0, y0, w, h};
      // One 5/3 pass at most doubles the largest magnitude, so two passes stay within 4 * 8000 =
      // 32000 and fit 16 bits. A wider range would make the 16-bit results wrap and differ from
      // the 64-bit reference.
      const Tile<int64_t> in = RandomTile(rng, w, h, -8000, 8000);
      const Tile<int64_t> expect = wtref::Fwd53Tile(in, x0, y0);
      GTile<T> t(w, h);
      t.put(in);
      RunIR(f.fwdIR, f, t, r);
      ASSERT_EQ(expect, t.get()) << w << "x" << h << " org " << org;
      // Checks the reference against itself, so a mistake in wt_ref.h is reported separately from
      // one in the library.
      EXPECT_EQ(in, wtref::Inv53Tile(expect, x0, y0));
      RunIR(f.invIR, f, t, r);
      ASSERT_EQ(in, t.get()) << w << "x" << h << " org " << org;
    }
  }
}

TEST(WTTile, B53MatchesLifting16s) { B53AgainstReference(kB53_16, 1); }
TEST(WTTile, B53MatchesLifting32s) { B53AgainstReference(kB53_32, 2); }

// Tiles of at least 3 x 3 come back exactly for any samples, wrap included.
// The exact transcription of a line in the sample type's arithmetic.
using ExactLine = std::vector<int32_t> (*)(const std::vector<int32_t>&, int);

// Full-range samples: the round trip, and (every sum wrapping in 32s, every
// result in 16s) each direction bit for bit against the transcription.
template <class T>
void B53FullRange(const Fns<T>& f, uint32_t seed, ExactLine fwd, ExactLine inv) {
  std::mt19937 rng(seed);
  const int64_t lo = std::numeric_limits<T>::min(), hi = std::numeric_limits<T>::max();
  for (int iter = 0; iter < 24; ++iter) {
    const int w = 3 + iter % 9, h = 3 + (iter * 5) % 11;
    const RvxiTileRect r{iter, iter / 2, w, h};
    Tile<int64_t> in = RandomTile(rng, w, h, lo, hi);
    in[0][0] = lo;
    in[0][1] = hi;
    GTile<T> t(w, h);
    t.put(in);
    RunIR(f.fwdIR, f, t, r);
    const Tile<int64_t> mid = t.get();
    ASSERT_EQ(mid, wtexact::Lines2D(in, r.x, r.y, true, fwd)) << w << "x" << h;
    RunIR(f.invIR, f, t, r);
    ASSERT_EQ(in, t.get()) << w << "x" << h;
  }
  // Lines of one and two samples too (their round trip may not hold).
  for (const auto& sz : kSizes) {
    for (int org = 0; org < 4; ++org) {
      const int w = sz[0], h = sz[1];
      const RvxiTileRect r{org & 1, (org >> 1) & 1, w, h};
      const Tile<int64_t> in = RandomTile(rng, w, h, lo, hi);
      GTile<T> t(w, h);
      t.put(in);
      RunIR(f.fwdIR, f, t, r);
      const Tile<int64_t> mid = t.get();
      ASSERT_EQ(mid, wtexact::Lines2D(in, r.x, r.y, true, fwd)) << w << "x" << h << " origin " << org;
      RunIR(f.invIR, f, t, r);
      ASSERT_EQ(t.get(), wtexact::Lines2D(mid, r.x, r.y, false, inv)) << w << "x" << h << " origin " << org;
    }
  }
}

TEST(WTTile, B53FullRangeRoundTrip16s) { B53FullRange(kB53_16, 3, wtexact::Fwd53_16, wtexact::Inv53_16); }
TEST(WTTile, B53FullRangeRoundTrip32s) { B53FullRange(kB53_32, 4, wtexact::Fwd53_32, wtexact::Inv53_32); }

// The subband-image forms give the quadrants of the in-place result, touch
// nothing outside the bands, and come back.
template <class T>
void RegionForms(const Fns<T>& f, uint32_t seed, int64_t range, double tolerance, ExactLine fwd = nullptr,
                 ExactLine inv = nullptr) {
  std::mt19937 rng(seed);
  for (const auto& sz : kSizes) {
    for (int org = 0; org < 4; ++org) {
      const int w = sz[0], h = sz[1];
      const RvxiTileRect r{org & 1, (org >> 1) & 1, w, h};
      const Tile<int64_t> in = RandomTile(rng, w, h, -range, range);
      GTile<T> ip(w, h);
      ip.put(in);
      RunIR(f.fwdIR, f, ip, r);
      const Tile<int64_t> quads = ip.get();
      if (fwd) {
        ASSERT_EQ(quads, wtexact::Lines2D(in, r.x, r.y, true, fwd)) << w << "x" << h << " origin " << org;
      }

      const int lw = (r.x & 1) ? w / 2 : (w + 1) / 2, lh = (r.y & 1) ? h / 2 : (h + 1) / 2;
      const int bx[4] = {0, 0, lw, lw}, by[4] = {0, lh, 0, lh};
      const int bw[4] = {lw, lw, w - lw, w - lw}, bh[4] = {lh, h - lh, lh, h - lh};
      std::vector<GTile<T>*> bands;
      T* dst[4];
      int steps[4];
      for (int b = 0; b < 4; ++b) {
        bands.push_back(new GTile<T>(bw[b] > 0 ? bw[b] : 1, bh[b] > 0 ? bh[b] : 1, 2 + b));
        dst[b] = bands[b]->row(0);
        steps[b] = bands[b]->step;
      }
      GTile<T> src(w, h);
      src.put(in);
      int size = 0;
      ASSERT_EQ(rvxStatusOk, f.sizeR(&r, &size));
      rvxtest::Guarded buf(size);
      ASSERT_EQ(rvxStatusOk, f.fwdR(src.row(0), src.step, &r, dst, steps, buf.data()));
      EXPECT_TRUE(buf.intact());
      for (int b = 0; b < 4; ++b) {
        EXPECT_TRUE(bands[b]->untouched());
        // Untouched when empty (the guard fill 0xA5A5 stays in place).
        if (bw[b] == 0 || bh[b] == 0) {
          EXPECT_EQ(static_cast<T>(std::is_same<T, int16_t>::value ? int16_t(0xA5A5) : int32_t(0xA5A5A5A5)),
                    bands[b]->at(0, 0));
          continue;
        }
        for (int yy = 0; yy < bh[b]; ++yy)
          for (int xx = 0; xx < bw[b]; ++xx)
            ASSERT_EQ(quads[by[b] + yy][bx[b] + xx], bands[b]->at(yy, xx)) << "band " << b;
      }
      const T* csrc[4] = {dst[0], dst[1], dst[2], dst[3]};
      GTile<T> out(w, h, 1);
      rvxtest::Guarded buf2(size);
      ASSERT_EQ(rvxStatusOk, f.invR(csrc, steps, out.row(0), out.step, &r, buf2.data()));
      EXPECT_TRUE(buf2.intact());
      EXPECT_TRUE(out.untouched());
      const Tile<int64_t> back = out.get();
      if (inv) {
        ASSERT_EQ(back, wtexact::Lines2D(quads, r.x, r.y, false, inv)) << w << "x" << h << " origin " << org;
      }
      for (int yy = 0; yy < h; ++yy)
        for (int xx = 0; xx < w; ++xx) ASSERT_NEAR(in[yy][xx], back[yy][xx], tolerance);
      for (auto* b : bands) delete b;
    }
  }
}

TEST(WTTile, B53RegionForms) {
  RegionForms(kB53_16, 5, 8000, 0);  // lines of 1 or 2 samples must not wrap
  // Two passes can enlarge a sample about four times, so this range takes the 32-bit form close to
  // its limits.
  RegionForms(kB53_32, 6, 1 << 29, 0);
}

// ---- 9/7 ----

TEST(WTTile, D97Rows) {
  // A constant row keeps its value in the lows and has zero highs, which fixes the scaling of the
  // two bands. The row with a single 500 at position 3 shows the filter taps: the peak of 558 is
  // in the second high, with -28 on either side.
  CheckRows(kD97_16, {
                         {0, {100, 100, 100, 100, 100, 100}, {100, 100, 100, 0, 0, 0}},
                         {0, {0, 0, 0, 500, 0, 0, 0, 0}, {-16, 134, 134, -8, -28, 558, -28, 0}},
                         {0, {10, 3}, {7, -7}},
                         {0, {10, 3, -4}, {9, -2, 0}},
                         {0, {10, 3, -4, 8}, {7, -1, -2, 15}},
                         {0, {10, 3, -4, 8, 1}, {8, 0, 7, -1, 11}},
                         {0, {0, 10, 20, 30, 40, 50}, {3, 20, 41, 2, -1, 10}},
                         {1, {0, 10, 20, 30, 40, 50}, {10, 30, 46, -9, 2, -2}},
                         {1, {5}, {10}},
                     });
  // The single 500 is low number 2, which belongs at position 4, where the output peaks. The taps
  // fall off evenly around it, but the last value is -92, twice -46, because the mirrored copy at
  // position 10 is also three samples away from position 7. The third row undoes a forward row
  // above.
  CheckRows(kD97_16, {{0, {100, 100, 100, 0, 0, 0}, {100, 100, 100, 100, 100, 100}},
                      {0, {0, 0, 500, 0, 0, 0, 0, 0}, {0, -46, -29, 294, 557, 294, -29, -92}},
                      {1, {10, 30, 46, -9, 2, -2}, {0, 10, 20, 30, 40, 50}}},
            true);
  const int64_t mx = INT32_MAX, mn = INT32_MIN;
  // For {10, 3} the exact lifting gives about 6.5 and -7. The 16-bit row above rounds to 7 and -7,
  // whereas this path truncates and expects 6 and -6. The same difference separates the two
  // results for the ramp.
  CheckRows(kD97_32, {{0, {10, 3}, {6, -6}},
                      {0, {0, 10, 20, 30, 40, 50}, {3, 20, 40, 2, -1, 8}},
                      {0, {-7, 0, 0, 0, 0, 0}, {-4, 0, 0, 4, 0, 0}},
                      {0, {mx, mn, mx, mn, mx, mn}, {mx, mx, mx, mx, mx, mx}},
                      {0, {1 << 30, -(1 << 30), 1 << 30, -(1 << 30), 1 << 30, -(1 << 30)}, {mx, mx, mx, mx, mx, mx}}});
  // Alternating 16-bit extremes wrap (equal lows, equal highs), never saturate.
  GTile<int16_t> t(6, 1);
  t.put(Tile<int64_t>{{32767, -32768, 32767, -32768, 32767, -32768}});
  RunIR(kD97_16.fwdIR, kD97_16, t, RvxiTileRect{0, 0, 6, 1});
  const auto v = t.get()[0];
  // Mirroring an alternating row continues the alternation, so each low sees the same neighbours
  // as the other lows, and likewise for the highs. Wrapping keeps them equal without pinning the
  // exact value.
  EXPECT_TRUE(v[0] == v[1] && v[1] == v[2] && v[3] == v[4] && v[4] == v[5]);
  for (int64_t s : v) EXPECT_TRUE(s != 32767 && s != -32768) << s;
}

// Against the double-precision lifting of Annex F.  The 16s path rounds each
// of its four steps and its scaling to an integer with 14-bit constants; the
// 32s path truncates the column results to integers before the row pass.
// An error of e in the intermediate tile reaches the output multiplied by at
// most the L1 norm of the 9/7 filters (about 2.7), plus the rounding of the
// output itself: kTol97 = 5 units bounds both paths, forward, inverse and
// forward-then-inverse, for samples of a few thousand.
template <class T>
void D97AgainstReference(const Fns<T>& f, uint32_t seed, ExactLine fwd, ExactLine inv) {
  std::mt19937 rng(seed);
  int worstFwd = 0, worstBack = 0;
  for (const auto& sz : kSizes) {
    for (int org = 0; org < 4; ++org) {
      const int w = sz[0], h = sz[1], x0 = (org & 1) ? 5 : -2, y0 = (org & 2) ? -9 : 0;
      const RvxiTileRect r{x0, y0, w, h};
      const Tile<int64_t> in = RandomTile(rng, w, h, -4000, 4000);
      Tile<double> ind(h, std::vector<double>(w));
      for (int yy = 0; yy < h; ++yy)
        for (int xx = 0; xx < w; ++xx) ind[yy][xx] = static_cast<double>(in[yy][xx]);
      const Tile<double> expect = wtref::Fwd97Tile(ind, x0, y0);
      GTile<T> t(w, h);
      t.put(in);
      RunIR(f.fwdIR, f, t, r);
      const Tile<int64_t> got = t.get();
      // Bit for bit the stated arithmetic; the double lifting bounds it.
      ASSERT_EQ(got, wtexact::Lines2D(in, x0, y0, true, fwd)) << w << "x" << h << " origin " << org;
      for (int yy = 0; yy < h; ++yy)
        for (int xx = 0; xx < w; ++xx)
          worstFwd = std::max(worstFwd, static_cast<int>(ceil(fabs(got[yy][xx] - expect[yy][xx]))));
      RunIR(f.invIR, f, t, r);
      const Tile<int64_t> back = t.get();
      ASSERT_EQ(back, wtexact::Lines2D(got, x0, y0, false, inv)) << w << "x" << h << " origin " << org;
      for (int yy = 0; yy < h; ++yy)
        for (int xx = 0; xx < w; ++xx)
          worstBack = std::max(worstBack, static_cast<int>(llabs(back[yy][xx] - in[yy][xx])));
    }
  }
  EXPECT_LE(worstFwd, kTol97);
  EXPECT_LE(worstBack, kTol97);
}

TEST(WTTile, D97MatchesLifting16s) { D97AgainstReference(kD97_16, 7, wtexact::Fwd97_16, wtexact::Inv97_16); }
TEST(WTTile, D97MatchesLifting32s) { D97AgainstReference(kD97_32, 8, wtexact::Fwd97_32, wtexact::Inv97_32); }

// The inverse against the double-precision synthesis of random subbands.
template <class T>
void D97InverseAgainstReference(const Fns<T>& f, uint32_t seed, ExactLine inv) {
  std::mt19937 rng(seed);
  int worst = 0;
  for (const auto& sz : kSizes) {
    for (int org = 0; org < 4; ++org) {
      const int w = sz[0], h = sz[1], x0 = org & 1, y0 = (org >> 1) & 1;
      const Tile<int64_t> in = RandomTile(rng, w, h, -3000, 3000);
      Tile<double> ind(h, std::vector<double>(w));
      for (int yy = 0; yy < h; ++yy)
        for (int xx = 0; xx < w; ++xx) ind[yy][xx] = static_cast<double>(in[yy][xx]);
      const Tile<double> expect = wtref::Inv97Tile(ind, x0, y0);
      GTile<T> t(w, h);
      t.put(in);
      RunIR(f.invIR, f, t, RvxiTileRect{x0, y0, w, h});
      const Tile<int64_t> got = t.get();
      ASSERT_EQ(got, wtexact::Lines2D(in, x0, y0, false, inv)) << w << "x" << h << " origin " << org;
      for (int yy = 0; yy < h; ++yy)
        for (int xx = 0; xx < w; ++xx)
          worst = std::max(worst, static_cast<int>(ceil(fabs(got[yy][xx] - expect[yy][xx]))));
    }
  }
  EXPECT_LE(worst, kTol97);
}

TEST(WTTile, D97InverseMatchesLifting16s) { D97InverseAgainstReference(kD97_16, 9, wtexact::Inv97_16); }
TEST(WTTile, D97InverseMatchesLifting32s) { D97InverseAgainstReference(kD97_32, 10, wtexact::Inv97_32); }

// Full-range samples: the 16s steps wrap at every stored value, the 32s
// forward wraps its integer neighbour sums and saturates its outputs; the
// results are compared bit for bit with the stated arithmetic, in place
// and through the subband images, at every origin parity.
template <class T>
void D97FullRange(const Fns<T>& f, uint32_t seed, ExactLine fwd, ExactLine inv) {
  std::mt19937 rng(seed);
  const int64_t lo = std::numeric_limits<T>::min(), hi = std::numeric_limits<T>::max();
  for (const auto& sz : kSizes) {
    for (int org = 0; org < 4; ++org) {
      const int w = sz[0], h = sz[1], x0 = org & 1, y0 = (org >> 1) & 1;
      Tile<int64_t> in = RandomTile(rng, w, h, lo, hi);
      // Extremes side by side as well.
      for (int yy = 0; yy < h; ++yy)
        for (int xx = 0; xx < w; ++xx)
          if ((xx + yy) % 3 == 0) in[yy][xx] = ((xx + 2 * yy) & 2) ? hi : lo;
      GTile<T> t(w, h);
      t.put(in);
      RunIR(f.fwdIR, f, t, RvxiTileRect{x0, y0, w, h});
      const Tile<int64_t> got = t.get();
      ASSERT_EQ(got, wtexact::Lines2D(in, x0, y0, true, fwd)) << w << "x" << h << " origin " << org;
      RunIR(f.invIR, f, t, RvxiTileRect{x0, y0, w, h});
      ASSERT_EQ(t.get(), wtexact::Lines2D(got, x0, y0, false, inv)) << w << "x" << h << " origin " << org;
    }
  }
  RegionForms(f, seed + 1, hi, 1e12, fwd, inv);  // no bound: values wrap and saturate
}

TEST(WTTile, D97FullRange16s) { D97FullRange(kD97_16, 21, wtexact::Fwd97_16, wtexact::Inv97_16); }
TEST(WTTile, D97FullRange32s) { D97FullRange(kD97_32, 22, wtexact::Fwd97_32, wtexact::Inv97_32); }

TEST(WTTile, D97RegionForms) {
  RegionForms(kD97_16, 11, 3000, kTol97, wtexact::Fwd97_16, wtexact::Inv97_16);
  RegionForms(kD97_32, 12, 100000, kTol97, wtexact::Fwd97_32, wtexact::Inv97_32);
}

// The 2-D transform is the 1-D transform of every column, then of every row
// (2D_SD of F.3.2; 2D_SR runs rows then columns): composed here from
// one-row tiles, each column transformed as a row, bit for bit.
template <class T>
void ComposedOfLines(const Fns<T>& f, uint32_t seed) {
  std::mt19937 rng(seed);
  // Takes the tile by value, so the caller's copy stays unchanged, and runs either the column or
  // the row pass of one direction.
  auto lines = [&](Tile<int64_t> t, int x0, int y0, bool forward, bool columns) {
    const int h = static_cast<int>(t.size()), w = static_cast<int>(t[0].size());
    if (columns) {  // transpose, transform the rows, transpose back
      Tile<int64_t> tr(w, std::vector<int64_t>(h));
      for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) tr[c][r] = t[r][c];
      for (auto& row : tr) {
        GTile<T> g(h, 1);
        g.put(Tile<int64_t>{row});
        // The column lies along the row here, so its origin y0 goes into the x field. Using x0
        // would split the column by the wrong parity.
        RunIR(forward ? f.fwdIR : f.invIR, f, g, RvxiTileRect{y0, 0, h, 1});
        row = g.get()[0];
      }
      for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) t[r][c] = tr[c][r];
    } else {
      for (auto& row : t) {
        GTile<T> g(w, 1);
        g.put(Tile<int64_t>{row});
        RunIR(forward ? f.fwdIR : f.invIR, f, g, RvxiTileRect{x0, 0, w, 1});
        row = g.get()[0];
      }
    }
    return t;
  };
  for (const auto& sz : kSizes) {
    for (int org = 0; org < 4; ++org) {
      const int w = sz[0], h = sz[1], x0 = org & 1, y0 = (org >> 1) & 1;
      const Tile<int64_t> in = RandomTile(rng, w, h, -5000, 5000);
      GTile<T> t(w, h);
      t.put(in);
      RunIR(f.fwdIR, f, t, RvxiTileRect{x0, y0, w, h});
      // Saved before the inverse overwrites the tile, since it is also the input of the composed
      // inverse.
      const Tile<int64_t> fwd = t.get();
      // The inner call runs first: columns, then rows. Each pass rounds to integers, so the
      // opposite order could differ in the last unit and fail this exact comparison.
      ASSERT_EQ(lines(lines(in, x0, y0, true, true), x0, y0, true, false), fwd) << w << "x" << h << " " << org;
      RunIR(f.invIR, f, t, RvxiTileRect{x0, y0, w, h});
      // The inverse reverses the order, rows first and then columns.
      ASSERT_EQ(lines(lines(fwd, x0, y0, false, false), x0, y0, false, true), t.get()) << w << "x" << h;
    }
  }
}

TEST(WTTile, ComposedOfLines) {
  ComposedOfLines(kB53_16, 13);
  ComposedOfLines(kB53_32, 14);
  ComposedOfLines(kD97_16, 15);
  ComposedOfLines(kD97_32, 16);
}

// A 3 x 3 tile at origin (1, 1): every sample lands in its quadrant once.
TEST(WTTile, D97OddOriginQuadrants) {
  Tile<int64_t> in = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
  Tile<double> ind = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
  // At origin (1, 1) only the centre sample has two even coordinates, so the low-low quadrant is a
  // single cell and the other eight results are spread over the three high bands.
  const Tile<double> expect = wtref::Fwd97Tile(ind, 1, 1);
  GTile<int32_t> t(3, 3);
  t.put(in);
  RunIR(kD97_32.fwdIR, kD97_32, t, RvxiTileRect{1, 1, 3, 3});
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(expect[r][c], t.at(r, c), 1.5) << r << "," << c;
}

}  // namespace
