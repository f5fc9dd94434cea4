// Inline conversions: RGB/BGR pixels to YCbCr planes with 422, 411 or full
// chroma, and back, each member with its own rounding addends.
#include <functional>

#include "color/colortest.h"

using namespace cctest;

namespace {

// ---- forward members ----
using FwdCall = std::function<RvxStatus(const uint8_t*, int, uint8_t* const*, const int*, RvxiRoiSize)>;
struct FwdMember {
  const char* name;
  int bytes;
  bool bgr;
  int gw, gh;  // chroma group: 2x2 (411), 2x1 (422), 1x1 (full)
  int aY, aC;
  FwdCall call;
};
#define SUB(f) [](const uint8_t* s, int ss, uint8_t* const* d, const int* ds, RvxiRoiSize r) { return f(s, ss, d, ds, r); }
#define FULL(f) [](const uint8_t* s, int ss, uint8_t* const* d, const int* ds, RvxiRoiSize r) { return f(s, ss, d, ds[0], r); }

const std::vector<FwdMember>& fwdMembers() {
  static const std::vector<FwdMember> m = {
      {"RGBToYCbCr411_C3P3R", 3, false, 2, 2, 32768, 32768, SUB(rvxiRGBToYCbCr411_JPEG_8u_C3P3R)},
      {"BGRToYCbCr411_C3P3R", 3, true, 2, 2, 32768, 32768, SUB(rvxiBGRToYCbCr411_JPEG_8u_C3P3R)},
      {"RGBToYCbCr411_C4P3R", 4, false, 2, 2, 32768, 32768, SUB(rvxiRGBToYCbCr411_JPEG_8u_C4P3R)},
      {"BGRToYCbCr411_C4P3R", 4, true, 2, 2, 32768, 32768, SUB(rvxiBGRToYCbCr411_JPEG_8u_C4P3R)},
      {"RGBToYCbCr422_C3P3R", 3, false, 2, 1, 32768, 16384, SUB(rvxiRGBToYCbCr422_JPEG_8u_C3P3R)},
      {"BGRToYCbCr422_C3P3R", 3, true, 2, 1, 32768, 65536, SUB(rvxiBGRToYCbCr422_JPEG_8u_C3P3R)},
      {"RGBToYCbCr422_C4P3R", 4, false, 2, 1, 32768, 65536, SUB(rvxiRGBToYCbCr422_JPEG_8u_C4P3R)},
      {"BGRToYCbCr422_C4P3R", 4, true, 2, 1, 32768, 65536, SUB(rvxiBGRToYCbCr422_JPEG_8u_C4P3R)},
      {"RGBToYCbCr_C4P3R", 4, false, 1, 1, 32768, 16384, FULL(rvxiRGBToYCbCr_JPEG_8u_C4P3R)},
      {"BGRToYCbCr_C4P3R", 4, true, 1, 1, 16384, 16384, FULL(rvxiBGRToYCbCr_JPEG_8u_C4P3R)},
  };
  return m;
}

// Converts w x h pixels whose rows start at base + r * srcStep (srcStep may
// be 0 or negative) and checks every destination byte against the closed
// form; the odd last column or row must stay untouched.
void checkFwd(const FwdMember& m, const uint8_t* base, int srcStep, int w, int h, RvxStatus want) {
  const bool full = m.gw == 1;
  const int cw = full ? w : w / 2, ch = full ? h : h / m.gh;
  const int steps[3] = {w + 5, cw + 2, cw + 7};
  Img y(w, h, full ? steps[0] : steps[0], 1), cb(cw, std::max(ch, 1), full ? steps[0] : steps[1], 2),
      cr(cw, std::max(ch, 1), full ? steps[0] : steps[2], 3);
  uint8_t* const d[3] = {y.p(), cb.p(), cr.p()};
  const int* st = full ? &steps[0] : steps;
  ASSERT_EQ(m.call(base, srcStep, d, st, {w, h}), want) << m.name << " " << w << "x" << h;
  const int R = m.bgr ? 2 : 0, B = m.bgr ? 0 : 2;
  const int ew = w / m.gw * m.gw, eh = h / m.gh * m.gh;
  for (int gr = 0; gr < eh / m.gh; ++gr)
    for (int gc = 0; gc < ew / m.gw; ++gc) {
      int sr = 0, sg = 0, sb = 0;
      for (int i = 0; i < m.gh; ++i)
        for (int j = 0; j < m.gw; ++j) {
          const int r = gr * m.gh + i, x = gc * m.gw + j;
          const uint8_t* q = base + ptrdiff_t(r) * srcStep + m.bytes * x;
          y.at(r, x) = uint8_t(fwdClosed(q[R], q[1], q[B], m.aY).y);
          sr += q[R];
          sg += q[1];
          sb += q[B];
        }
      const Ycc c = groupChroma(sr, sg, sb, m.gw * m.gh, m.aC);
      cb.at(gr, gc) = uint8_t(c.cb);
      cr.at(gr, gc) = uint8_t(c.cr);
    }
  ASSERT_TRUE(y.matches()) << m.name << " Y " << w << "x" << h << " at " << firstDiff(y);
  ASSERT_TRUE(cb.matches()) << m.name << " Cb " << w << "x" << h << " at " << firstDiff(cb);
  ASSERT_TRUE(cr.matches()) << m.name << " Cr " << w << "x" << h << " at " << firstDiff(cr);
}

RvxStatus expectedStatus(const FwdMember& m, int w, int h) {
  if (m.gw == 1) return 0;
  return (w & 1) || (m.gh == 2 && (h & 1)) ? 35 : 0;
}

// ---- inverse members ----
using InvCall = std::function<RvxStatus(const uint8_t* const*, const int*, uint8_t*, int, RvxiRoiSize, uint8_t)>;
struct InvMember {
  const char* name;
  int bytes;
  bool bgr;
  int gw, gh;
  InvCall call;
};
#define ISUB3(f) [](const uint8_t* const* s, const int* ss, uint8_t* d, int ds, RvxiRoiSize r, uint8_t) { return f(s, ss, d, ds, r); }
#define ISUB4(f) [](const uint8_t* const* s, const int* ss, uint8_t* d, int ds, RvxiRoiSize r, uint8_t a) { return f(s, ss, d, ds, r, a); }
#define IFULL(f) [](const uint8_t* const* s, const int* ss, uint8_t* d, int ds, RvxiRoiSize r, uint8_t a) { return f(s, ss[0], d, ds, r, a); }

const std::vector<InvMember>& invMembers() {
  static const std::vector<InvMember> m = {
      {"YCbCr411ToRGB_P3C3R", 3, false, 2, 2, ISUB3(rvxiYCbCr411ToRGB_JPEG_8u_P3C3R)},
      {"YCbCr411ToBGR_P3C3R", 3, true, 2, 2, ISUB3(rvxiYCbCr411ToBGR_JPEG_8u_P3C3R)},
      {"YCbCr411ToRGB_P3C4R", 4, false, 2, 2, ISUB4(rvxiYCbCr411ToRGB_JPEG_8u_P3C4R)},
      {"YCbCr411ToBGR_P3C4R", 4, true, 2, 2, ISUB4(rvxiYCbCr411ToBGR_JPEG_8u_P3C4R)},
      {"YCbCr422ToRGB_P3C3R", 3, false, 2, 1, ISUB3(rvxiYCbCr422ToRGB_JPEG_8u_P3C3R)},
      {"YCbCr422ToBGR_P3C3R", 3, true, 2, 1, ISUB3(rvxiYCbCr422ToBGR_JPEG_8u_P3C3R)},
      {"YCbCr422ToRGB_P3C4R", 4, false, 2, 1, ISUB4(rvxiYCbCr422ToRGB_JPEG_8u_P3C4R)},
      {"YCbCr422ToBGR_P3C4R", 4, true, 2, 1, ISUB4(rvxiYCbCr422ToBGR_JPEG_8u_P3C4R)},
      {"YCbCrToRGB_P3C4R", 4, false, 1, 1, IFULL(rvxiYCbCrToRGB_JPEG_8u_P3C4R)},
      {"YCbCrToBGR_P3C4R", 4, true, 1, 1, IFULL(rvxiYCbCrToBGR_JPEG_8u_P3C4R)},
  };
  return m;
}

// Random planes, w x h destination, dstStep may be negative (the
// destination pointer then sits at the last row).
void checkInv(const InvMember& m, int w, int h, bool negativeDst, std::mt19937& rng) {
  const bool full = m.gw == 1;
  const int cw = full ? w : std::max(1, w / 2), chh = full ? h : std::max(1, h / m.gh);
  const int steps[3] = {w + 3, full ? w + 3 : cw + 1, full ? w + 3 : cw + 6};
  Img y(w, h, steps[0]), cb(cw, chh, steps[1]), cr(cw, chh, steps[2]);
  y.random(rng);
  cb.random(rng);
  cr.random(rng);
  const int rowBytes = m.bytes * w, step = rowBytes + 2;
  Img out(rowBytes, h, step, 9);
  uint8_t* dst = negativeDst ? out.row(h - 1) : out.p();
  const int dstStep = negativeDst ? -step : step;
  const uint8_t* const s[3] = {y.p(), cb.p(), cr.p()};
  const uint8_t aval = uint8_t(rng());
  const RvxStatus want = full ? 0 : (w & 1) || (m.gh == 2 && (h & 1)) ? 35 : 0;
  ASSERT_EQ(m.call(s, steps, dst, dstStep, {w, h}, aval), want) << m.name;
  const int ew = w / m.gw * m.gw, eh = h / m.gh * m.gh;
  for (int r = 0; r < eh; ++r)
    for (int x = 0; x < ew; ++x) {
      const Rgb c = invInlineClosed(y.row(r)[x], cb.row(r / m.gh)[x / m.gw], cr.row(r / m.gh)[x / m.gw]);
      const int orow = negativeDst ? h - 1 - r : r;
      uint8_t* q = &out.at(orow, m.bytes * x);
      q[m.bgr ? 2 : 0] = uint8_t(c.r);
      q[1] = uint8_t(c.g);
      q[m.bgr ? 0 : 2] = uint8_t(c.b);
      if (m.bytes == 4) q[3] = aval;
    }
  ASSERT_TRUE(out.matches()) << m.name << " " << w << "x" << h << " at " << firstDiff(out);
}

}  // namespace

// Every forward member over random regions, odd and even sizes, vector
// blocks and scalar tails; odd sizes return 35 and leave the last column
// (and for 411 the last row) alone in every plane.
TEST(ColorInlineForward, EveryMemberRandomRegions) {
  std::mt19937 rng(5);
  for (const auto& m : fwdMembers())
    for (auto [w, h] : std::vector<std::pair<int, int>>{
             {2, 2}, {3, 3}, {3, 2}, {2, 3}, {5, 4}, {16, 2}, {31, 5}, {32, 4}, {33, 7}, {70, 6}, {97, 9}}) {
      const int step = m.bytes * w + 3;
      Img src(m.bytes * w, h, step);
      src.random(rng);
      checkFwd(m, src.p(), step, w, h, expectedStatus(m, w, h));
      // The same rows read bottom-up through a negative step, and a zero step
      // (every row converted from the first source row).
      checkFwd(m, src.row(h - 1), -step, w, h, expectedStatus(m, w, h));
      checkFwd(m, src.p(), 0, w, h, expectedStatus(m, w, h));
    }
}

// Published per-member values: the pair and 2x2 group below, pure blue,
// red and green pairs (addend 65536 against 16384), the clamp to 255.
TEST(ColorInlineForward, MemberAddends) {
  auto run = [](const FwdMember& m, const int (*px)[3], int w, int h, uint8_t* y, uint8_t* cb, uint8_t* cr) {
    uint8_t src[64] = {};
    for (int i = 0; i < w * h; ++i)
      for (int c = 0; c < 3; ++c) src[m.bytes * i + (m.bgr ? 2 - c : c)] = uint8_t(px[i][c]);
    uint8_t* const d[3] = {y, cb, cr};
    const int steps[3] = {w, 1, 1};
    return m.call(src, m.bytes * w, d, steps, {w, h});
  };
  const int pair[2][3] = {{10, 200, 30}, {40, 100, 250}};
  const int group[4][3] = {{10, 200, 30}, {40, 100, 250}, {0, 0, 0}, {255, 255, 255}};
  const int blue[4][3] = {{0, 0, 255}, {0, 0, 255}, {0, 0, 255}, {0, 0, 255}};
  const int red[4][3] = {{255, 0, 0}, {255, 0, 0}, {255, 0, 0}, {255, 0, 0}};
  const int green[4][3] = {{0, 255, 0}, {0, 255, 0}, {0, 255, 0}, {0, 255, 0}};
  for (const auto& m : fwdMembers()) {
    uint8_t y[4], cb[2], cr[2];
    if (m.gw == 2 && m.gh == 1) {
      ASSERT_EQ(run(m, pair, 2, 1, y, cb, cr), 0);
      EXPECT_TRUE(y[0] == 124 && y[1] == 99 && cb[0] == 144 && cr[0] == 66) << m.name;
      ASSERT_EQ(run(m, blue, 2, 1, y, cb, cr), 0);
      EXPECT_TRUE(y[0] == 29 && y[1] == 29 && cb[0] == 255 && cr[0] == 107) << m.name;
      ASSERT_EQ(run(m, red, 2, 1, y, cb, cr), 0);
      EXPECT_TRUE(y[0] == 76 && y[1] == 76 && cb[0] == 85 && cr[0] == 255) << m.name;
      ASSERT_EQ(run(m, green, 2, 1, y, cb, cr), 0);
      EXPECT_TRUE(cb[0] == (m.aC == 65536 ? 44 : 43) && cr[0] == 21) << m.name;
    } else if (m.gw == 2) {
      ASSERT_EQ(run(m, group, 2, 2, y, cb, cr), 0);
      EXPECT_TRUE(y[0] == 124 && y[1] == 99 && y[2] == 0 && y[3] == 255 && cb[0] == 136 && cr[0] == 97) << m.name;
      ASSERT_EQ(run(m, green, 2, 2, y, cb, cr), 0);
      EXPECT_TRUE(cb[0] == 43 && cr[0] == 21) << m.name;
    } else {
      ASSERT_EQ(run(m, green, 1, 1, y, cb, cr), 0);
      EXPECT_TRUE(y[0] == (m.bgr ? 149 : 150) && cb[0] == 43 && cr[0] == 21) << m.name;
      ASSERT_EQ(run(m, blue, 1, 1, y, cb, cr), 0);
      EXPECT_TRUE(y[0] == 29 && cb[0] == 255 && cr[0] == 107) << m.name;
      ASSERT_EQ(run(m, red, 1, 1, y, cb, cr), 0);
      EXPECT_TRUE(y[0] == 76 && cb[0] == 85 && cr[0] == 255) << m.name;
    }
  }
  // The pure-blue pair in the vector path: 16 blue pixels, 8 chroma samples.
  uint8_t src[16 * 3] = {}, y[16], cb[8], cr[8];
  for (int i = 0; i < 16; ++i) src[3 * i] = 255;  // BGR order: B first
  uint8_t* const d[3] = {y, cb, cr};
  const int steps[3] = {16, 8, 8};
  ASSERT_EQ(rvxiBGRToYCbCr422_JPEG_8u_C3P3R(src, 48, d, steps, {16, 1}), 0);
  for (int i = 0; i < 8; ++i) EXPECT_TRUE(cb[i] == 255 && cr[i] == 107) << i;
}

// Checks: pointers, then sizes (411: width and height >= 2; 422: width >= 2;
// full: >= 1); no step is checked; a null step array is reported after those
// checks, before anything is written.
TEST(ColorInlineForward, CheckOrder) {
  uint8_t px[64] = {}, a[16] = {}, b[16] = {}, c[16] = {};
  uint8_t* d[3] = {a, b, c};
  uint8_t* dn[3] = {a, nullptr, c};
  const int st[3] = {4, 2, 2};
  struct Case {
    RvxStatus got, want;
  } cases[] = {
      {rvxiRGBToYCbCr411_JPEG_8u_C3P3R(nullptr, 6, d, st, {2, 2}), -8},
      {rvxiRGBToYCbCr411_JPEG_8u_C3P3R(px, 6, nullptr, st, {2, 2}), -8},
      {rvxiBGRToYCbCr411_JPEG_8u_C3P3R(px, 6, dn, st, {0, 0}), -8},
      {rvxiRGBToYCbCr411_JPEG_8u_C4P3R(px, 8, d, st, {1, 2}), -6},
      {rvxiBGRToYCbCr411_JPEG_8u_C4P3R(px, 8, d, st, {2, 1}), -6},
      {rvxiBGRToYCbCr411_JPEG_8u_C4P3R(px, 8, d, nullptr, {2, 1}), -6},
      {rvxiBGRToYCbCr411_JPEG_8u_C4P3R(px, 8, d, nullptr, {2, 2}), -8},
      {rvxiRGBToYCbCr422_JPEG_8u_C3P3R(px, 0, d, st, {1, 1}), -6},
      {rvxiBGRToYCbCr422_JPEG_8u_C3P3R(px, -6, d, st, {2, 0}), -6},
      {rvxiRGBToYCbCr422_JPEG_8u_C4P3R(px, 8, d, nullptr, {3, 1}), -8},
      {rvxiBGRToYCbCr422_JPEG_8u_C4P3R(px, 8, dn, nullptr, {0, 0}), -8},
      {rvxiRGBToYCbCr_JPEG_8u_C4P3R(px, 0, d, 0, {0, 1}), -6},
      {rvxiRGBToYCbCr_JPEG_8u_C4P3R(px, 0, d, -4, {1, 0}), -6},
      {rvxiBGRToYCbCr_JPEG_8u_C4P3R(px, 4, dn, 4, {1, 1}), -8},
  };
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) EXPECT_EQ(cases[i].got, cases[i].want) << i;
  for (int i = 0; i < 16; ++i) ASSERT_EQ(a[i] | b[i] | c[i], 0);
  // A zero destination step is used as given: every row lands on row 0.
  ASSERT_EQ(rvxiRGBToYCbCr_JPEG_8u_C4P3R(px, 4, d, 0, {1, 3}), 0);
}

// Every inverse member over random planes with odd steps; odd sizes return
// 35 and leave the last column (411: and row) untouched, fourth byte included.
TEST(ColorInlineInverse, EveryMemberRandomRegions) {
  std::mt19937 rng(7);
  for (const auto& m : invMembers())
    for (auto [w, h] : std::vector<std::pair<int, int>>{
             {2, 2}, {5, 3}, {4, 4}, {2, 1}, {3, 2}, {16, 2}, {31, 3}, {32, 4}, {33, 5}, {70, 6}, {99, 7}}) {
      if (m.gh == 2 && h < 2) continue;
      checkInv(m, w, h, false, rng);
      checkInv(m, w, h, true, rng);
    }
}

// Published values of the inline set, and its difference from the table set.
TEST(ColorInlineInverse, KnownColours) {
  struct Case {
    int y, cb, cr, r, g, b;
  } cases[] = {{0, 128, 128, 0, 0, 0},    {255, 128, 128, 255, 255, 255}, {128, 128, 128, 128, 128, 128},
               {76, 85, 255, 254, 0, 0},  {150, 44, 21, 0, 255, 1},        {29, 255, 107, 0, 0, 254},
               {100, 2, 97, -1, 165, -1}};
  for (const auto& c : cases) {
    uint8_t y[18], cb[18], cr[18], out[18 * 4];
    memset(y, c.y, 18);
    memset(cb, c.cb, 18);
    memset(cr, c.cr, 18);
    const uint8_t* const s[3] = {y, cb, cr};
    ASSERT_EQ(rvxiYCbCrToRGB_JPEG_8u_P3C4R(s, 18, out, 72, {18, 1}, 200), 0);
    for (int i = 0; i < 18; ++i) {
      const uint8_t* q = out + 4 * i;
      EXPECT_TRUE((c.r < 0 || q[0] == c.r) && q[1] == c.g && (c.b < 0 || q[2] == c.b) && q[3] == 200)
          << c.y << "," << c.cb << "," << c.cr << " px " << i;
    }
  }
}

// The inline set against double-precision JFIF, and the inline
// full-resolution pair as a round trip, over every RGB triple.
TEST(ColorInline, RoundTripAndJfifDistance) {
  const int n = 1 << 24, w = 4096, h = n / w;
  std::vector<uint8_t> rgbx(size_t(n) * 4), pl[3], back(size_t(n) * 4);
  for (int i = 0; i < n; ++i) {
    rgbx[4 * i] = uint8_t(i >> 16);
    rgbx[4 * i + 1] = uint8_t(i >> 8);
    rgbx[4 * i + 2] = uint8_t(i);
    rgbx[4 * i + 3] = uint8_t(i * 7);
  }
  for (auto& p : pl) p.assign(n, 0);
  uint8_t* const d[3] = {pl[0].data(), pl[1].data(), pl[2].data()};
  ASSERT_EQ(rvxiRGBToYCbCr_JPEG_8u_C4P3R(rgbx.data(), 4 * w, d, w, {w, h}), 0);
  const uint8_t* const s[3] = {d[0], d[1], d[2]};
  ASSERT_EQ(rvxiYCbCrToRGB_JPEG_8u_P3C4R(s, w, back.data(), 4 * w, {w, h}, 0), 0);
  int trip = 0, far = 0;
  long beyond1 = 0;
  for (int i = 0; i < n; ++i) {
    int e = 0;
    for (int c = 0; c < 3; ++c) e = std::max(e, std::abs(back[4 * i + c] - rgbx[4 * i + c]));
    trip = std::max(trip, e);
    beyond1 += e > 1;
    // The planes read as an arbitrary YCbCr triple: distance of the inverse.
    const Rgb j = invJfif(pl[0][i], pl[1][i], pl[2][i]);
    far = std::max({far, std::abs(back[4 * i] - j.r), std::abs(back[4 * i + 1] - j.g), std::abs(back[4 * i + 2] - j.b)});
  }
  // The inline chroma addend of 16384 floors x + 1/4 instead of rounding x
  // (a bias of up to 3/4 in Cb and Cr, times 1.402 or 1.772 on the way
  // back), so some triples return 2 away; the table-driven pair stays
  // within 1 (ColorForwardTable.AllTriplesClosedFormJfifAndRoundTrip).
  EXPECT_LE(trip, 2);
  EXPECT_GT(beyond1, 0);
  EXPECT_LE(far, 1);
}

// Inverse checks: destination, source array, Y, Cb, Cr; sizes; then the
// step array of the 422 and 411 forms.
TEST(ColorInlineInverse, CheckOrder) {
  uint8_t p[16] = {}, out[64] = {};
  const uint8_t* s[3] = {p, p, p};
  const uint8_t* sn[3] = {p, p, nullptr};
  const int st[3] = {2, 1, 1};
  struct Case {
    RvxStatus got, want;
  } cases[] = {
      {rvxiYCbCr411ToRGB_JPEG_8u_P3C3R(s, st, nullptr, 6, {2, 2}), -8},
      {rvxiYCbCr411ToBGR_JPEG_8u_P3C3R(nullptr, st, out, 6, {0, 0}), -8},
      {rvxiYCbCr411ToRGB_JPEG_8u_P3C4R(sn, st, out, 8, {0, 0}, 1), -8},
      {rvxiYCbCr411ToBGR_JPEG_8u_P3C4R(s, st, out, 8, {1, 2}, 1), -6},
      {rvxiYCbCr411ToBGR_JPEG_8u_P3C4R(s, nullptr, out, 8, {2, 1}, 1), -6},
      {rvxiYCbCr411ToRGB_JPEG_8u_P3C3R(s, nullptr, out, 6, {2, 2}), -8},
      {rvxiYCbCr422ToRGB_JPEG_8u_P3C3R(s, st, out, 6, {1, 1}), -6},
      {rvxiYCbCr422ToBGR_JPEG_8u_P3C3R(s, st, out, 6, {2, 0}), -6},
      {rvxiYCbCr422ToRGB_JPEG_8u_P3C4R(s, nullptr, out, 8, {3, 1}, 0), -8},
      {rvxiYCbCr422ToBGR_JPEG_8u_P3C4R(sn, nullptr, out, 8, {0, 0}, 0), -8},
      {rvxiYCbCrToRGB_JPEG_8u_P3C4R(s, 0, out, 0, {0, 1}, 0), -6},
      {rvxiYCbCrToBGR_JPEG_8u_P3C4R(s, -1, out, -4, {1, 0}, 0), -6},
      {rvxiYCbCrToBGR_JPEG_8u_P3C4R(sn, 1, out, 4, {1, 1}, 0), -8},
  };
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) EXPECT_EQ(cases[i].got, cases[i].want) << i;
  for (int i = 0; i < 64; ++i) ASSERT_EQ(out[i], 0);
}

// Every YCbCr triple through the inline inverse (vector path at width 4096,
// scalar at width 8): the inline closed form exactly.
TEST(ColorInlineInverse, AllTriplesClosedForm) {
  const int n = 1 << 24;
  const AllTriples pl;
  std::vector<uint8_t> out(size_t(n) * 4);
  const uint8_t* const s[3] = {pl.plane[0].data(), pl.plane[1].data(), pl.plane[2].data()};
  for (int w : {4096, 8}) {
    ASSERT_EQ(rvxiYCbCrToBGR_JPEG_8u_P3C4R(s, w, out.data(), 4 * w, {w, n / w}, 33), 0);
    for (int i = 0; i < n; ++i) {
      const Rgb e = invInlineClosed(i >> 16, (i >> 8) & 255, i & 255);
      const uint8_t* q = &out[4 * size_t(i)];
      ASSERT_TRUE(q[2] == e.r && q[1] == e.g && q[0] == e.b && q[3] == 33) << w << " " << i;
    }
  }
}
