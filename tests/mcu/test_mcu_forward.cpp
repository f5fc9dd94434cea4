// MCU forward conversions against the double-precision JFIF transform
// (ITU-T T.871) with the level shift by -128, truncated.
#include <gtest/gtest.h>
#include <math.h>

#include <random>
#include <vector>

#include "common/testutil.h"
#include "rvxj.h"

namespace {

using Fn = RvxStatus (*)(const uint8_t*, int, int16_t**);

enum class Kind { RGB, BGR, BGR555, BGR565, CMYK, YCbCr };

struct Member {
  const char* name;
  Fn fn;
  Kind kind;
  int logX, logY;  // log2 of the pixels per chroma entry across and down
};

// The 16-bit members take a uint16_t pointer that may be odd; the test only
// ever hands the library byte addresses.
template <RvxStatus (*F)(const uint16_t*, int, int16_t**)>
RvxStatus as16(const uint8_t* p, int step, int16_t** d) {
  return F(reinterpret_cast<const uint16_t*>(p), step, d);
}

const Member kMembers[] = {
    {"RGB444", rvxiRGBToYCbCr444LS_MCU_8u16s_C3P3R, Kind::RGB, 0, 0},
    {"RGB422", rvxiRGBToYCbCr422LS_MCU_8u16s_C3P3R, Kind::RGB, 1, 0},
    {"RGB411", rvxiRGBToYCbCr411LS_MCU_8u16s_C3P3R, Kind::RGB, 1, 1},
    {"BGR444", rvxiBGRToYCbCr444LS_MCU_8u16s_C3P3R, Kind::BGR, 0, 0},
    {"BGR422", rvxiBGRToYCbCr422LS_MCU_8u16s_C3P3R, Kind::BGR, 1, 0},
    {"BGR411", rvxiBGRToYCbCr411LS_MCU_8u16s_C3P3R, Kind::BGR, 1, 1},
    {"BGR555_444", as16<rvxiBGR555ToYCbCr444LS_MCU_16u16s_C3P3R>, Kind::BGR555, 0, 0},
    {"BGR555_422", as16<rvxiBGR555ToYCbCr422LS_MCU_16u16s_C3P3R>, Kind::BGR555, 1, 0},
    {"BGR555_411", as16<rvxiBGR555ToYCbCr411LS_MCU_16u16s_C3P3R>, Kind::BGR555, 1, 1},
    {"BGR565_444", as16<rvxiBGR565ToYCbCr444LS_MCU_16u16s_C3P3R>, Kind::BGR565, 0, 0},
    {"BGR565_422", as16<rvxiBGR565ToYCbCr422LS_MCU_16u16s_C3P3R>, Kind::BGR565, 1, 0},
    {"BGR565_411", as16<rvxiBGR565ToYCbCr411LS_MCU_16u16s_C3P3R>, Kind::BGR565, 1, 1},
    {"CMYK444", rvxiCMYKToYCCK444LS_MCU_8u16s_C4P4R, Kind::CMYK, 0, 0},
    {"CMYK422", rvxiCMYKToYCCK422LS_MCU_8u16s_C4P4R, Kind::CMYK, 1, 0},
    {"CMYK411", rvxiCMYKToYCCK411LS_MCU_8u16s_C4P4R, Kind::CMYK, 1, 1},
    {"YCbCr444", rvxiSampleDown444LS_MCU_8u16s_C3P3R, Kind::YCbCr, 0, 0},
    {"YCbCr422", rvxiSampleDown422LS_MCU_8u16s_C3P3R, Kind::YCbCr, 1, 0},
    {"YCbCr411", rvxiSampleDown411LS_MCU_8u16s_C3P3R, Kind::YCbCr, 1, 1},
};

int bytesPerPixel(Kind k) {
  switch (k) {
    case Kind::BGR555:
    case Kind::BGR565: return 2;
    case Kind::CMYK: return 4;
    default: return 3;
  }
}
int planes(Kind k) { return k == Kind::CMYK ? 4 : 3; }

// The components a pixel stands for: R, G, B (or Y, Cb, Cr), and K.
struct Px {
  int a, b, c, k;
};
Px fetch(Kind kind, const uint8_t* p) {
  const unsigned v = p[0] | (p[1] << 8);
  switch (kind) {
    case Kind::RGB: return {p[0], p[1], p[2], 0};
    case Kind::BGR: return {p[2], p[1], p[0], 0};
    case Kind::BGR555: return {int(v & 0x7C00) >> 7, int(v & 0x03E0) >> 2, int(v & 0x001F) << 3, 0};
    case Kind::BGR565: return {int(v & 0xF800) >> 8, int(v & 0x07E0) >> 3, int(v & 0x001F) << 3, 0};
    case Kind::CMYK: return {255 - p[0], 255 - p[1], 255 - p[2], p[3]};
    case Kind::YCbCr: return {p[0], p[1], p[2], 0};
  }
  return {};
}

// The 16-bit fixed-point coefficients differ from T.871's by at most 1.1e-5
// (Cb), 5.6e-6 (Y) and 2.1e-6 (Cr), and the errors of each row partly cancel,
// so for mean components up to 255 the fixed-point value lies within 0.003 of
// the exact one; truncation then gives floor(exact) unless the exact value is
// that close to an integer.
constexpr double kSlack = 0.003;
struct Range {
  int lo, hi;
};
Range floorRange(double e) { return {int(floor(e - kSlack)), int(floor(e + kSlack))}; }

// The contract pins each value down to the 16-bit fixed-point form with
// floor shifts; where the double-precision bounds leave a choice, that form
// decides.  A fixed-point value outside the bounds gives an empty range, so
// the comparison fails.
int fixedLuma(int r, int g, int b) { return (19595 * r + 38470 * g + 7471 * b) >> 16; }
int fixedCb(int sr, int sg, int sb, int shift) { return (-11059 * sr - 21709 * sg + 32768 * sb) >> shift; }
int fixedCr(int sr, int sg, int sb, int shift) { return (32768 * sr - 27439 * sg - 5329 * sb) >> shift; }
Range pin(Range bounds, int fixed) {
  return fixed >= bounds.lo && fixed <= bounds.hi ? Range{fixed, fixed} : Range{1, 0};
}
double lumaJfif(double r, double g, double b) { return 0.299 * r + 0.587 * g + 0.114 * b; }
double cbJfif(double r, double g, double b) { return -0.168736 * r - 0.331264 * g + 0.5 * b; }
double crJfif(double r, double g, double b) { return 0.5 * r - 0.418688 * g - 0.081312 * b; }

// Expected blocks of one MCU: Y (and K) in the luminance geometry, Cb and Cr
// from the means of the entry's pixels.
struct Expected {
  std::vector<Range> y, cb, cr, k;
};
Expected reference(const Member& m, const uint8_t* src, int step) {
  const int w = 8 << m.logX, h = 8 << m.logY, bpp = bytesPerPixel(m.kind);
  const int blocks = (w / 8) * (h / 8);
  Expected e{std::vector<Range>(64 * blocks), std::vector<Range>(64), std::vector<Range>(64),
             std::vector<Range>(64 * blocks)};
  double sa[64] = {}, sb[64] = {}, sc[64] = {};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Px p = fetch(m.kind, src + y * step + x * bpp);
      const int at = ((y / 8) * (w / 8) + x / 8) * 64 + (y % 8) * 8 + x % 8;
      if (m.kind == Kind::YCbCr)
        e.y[at] = {p.a - 128, p.a - 128};
      else {
        Range r = pin(floorRange(lumaJfif(p.a, p.b, p.c)), fixedLuma(p.a, p.b, p.c));
        e.y[at] = {r.lo - 128, r.hi - 128};
      }
      e.k[at] = {p.k - 128, p.k - 128};
      const int c = (y >> m.logY) * 8 + (x >> m.logX);
      sa[c] += p.a;
      sb[c] += p.b;
      sc[c] += p.c;
    }
  const double n = 1 << (m.logX + m.logY);
  for (int c = 0; c < 64; ++c) {
    if (m.kind == Kind::YCbCr) {
      // The mean of the bytes rounded down, minus 128.
      const int cb = int(floor(sb[c] / n)) - 128, cr = int(floor(sc[c] / n)) - 128;
      e.cb[c] = {cb, cb};
      e.cr[c] = {cr, cr};
    } else {
      const int shift = 16 + m.logX + m.logY;
      const int ir = int(sa[c]), ig = int(sb[c]), ib = int(sc[c]);
      e.cb[c] = pin(floorRange(cbJfif(sa[c], sb[c], sc[c]) / n), fixedCb(ir, ig, ib, shift));
      e.cr[c] = pin(floorRange(crJfif(sa[c], sb[c], sc[c]) / n), fixedCr(ir, ig, ib, shift));
    }
  }
  return e;
}

// Destination blocks with guard entries behind each plane; every entry of the
// blocks starts at a value no conversion gives.
constexpr int16_t kUnwritten = 0x5A5A;
constexpr int kGuard = 16;
struct Dest {
  std::vector<int16_t> y, cb, cr, k;
  int16_t* ptr[4];
  explicit Dest(int blocks)
      : y(64 * blocks + kGuard, kUnwritten), cb(64 + kGuard, kUnwritten),
        cr(64 + kGuard, kUnwritten), k(64 * blocks + kGuard, kUnwritten),
        ptr{y.data(), cb.data(), cr.data(), k.data()} {}
};

::testing::AssertionResult inRange(const std::vector<int16_t>& got, const std::vector<Range>& want,
                                   const char* what) {
  for (size_t i = 0; i < want.size(); ++i)
    if (got[i] < want[i].lo || got[i] > want[i].hi)
      return ::testing::AssertionFailure() << what << "[" << i << "] = " << got[i] << ", want "
                                           << want[i].lo << ".." << want[i].hi;
  for (size_t i = want.size(); i < got.size(); ++i)
    if (got[i] != kUnwritten) return ::testing::AssertionFailure() << what << " written past its blocks";
  return ::testing::AssertionSuccess();
}

// Converts the MCU at `src` with `m` and compares every block with the reference.
::testing::AssertionResult convertAndCheck(const Member& m, const uint8_t* src, int step) {
  const int blocks = 1 << (m.logX + m.logY);
  Dest d(blocks);
  const RvxStatus st = m.fn(src, step, d.ptr);
  if (st != 0) return ::testing::AssertionFailure() << m.name << " returned " << st;
  Expected e = reference(m, src, step);
  ::testing::AssertionResult r = inRange(d.y, e.y, "Y");
  if (r) r = inRange(d.cb, e.cb, "Cb");
  if (r) r = inRange(d.cr, e.cr, "Cr");
  if (r && m.kind == Kind::CMYK) r = inRange(d.k, e.k, "K");
  if (r && m.kind != Kind::CMYK)
    for (int16_t v : d.k)
      if (v != kUnwritten) return ::testing::AssertionFailure() << m.name << " wrote a fourth plane";
  if (!r) r << " (" << m.name << ")";
  return r;
}

}  // namespace

// 444 over every RGB triple, 64 triples per MCU: each value is the truncated
// JFIF value within the slack of the fixed-point coefficients, and exactly
// the fixed-point value.
TEST(MCUForward, Rgb444EveryTriple) {
  std::vector<uint8_t> src(64 * 3);
  int16_t y[64], cb[64], cr[64];
  int16_t* d[3] = {y, cb, cr};
  int exact = 0;
  for (int base = 0; base < (1 << 24); base += 64) {
    for (int i = 0; i < 64; ++i) {
      const int v = base + i;
      src[3 * i] = uint8_t(v >> 16);
      src[3 * i + 1] = uint8_t(v >> 8);
      src[3 * i + 2] = uint8_t(v);
    }
    ASSERT_EQ(rvxiRGBToYCbCr444LS_MCU_8u16s_C3P3R(src.data(), 24, d), 0);
    for (int i = 0; i < 64; ++i) {
      const double r = src[3 * i], g = src[3 * i + 1], b = src[3 * i + 2];
      const Range ry = floorRange(lumaJfif(r, g, b)), rb = floorRange(cbJfif(r, g, b)),
                  rr = floorRange(crJfif(r, g, b));
      const int ir = int(r), ig = int(g), ib = int(b);
      const Range fy = pin(ry, fixedLuma(ir, ig, ib)), fb = pin(rb, fixedCb(ir, ig, ib, 16)),
                  fr = pin(rr, fixedCr(ir, ig, ib, 16));
      if (y[i] + 128 != fy.lo || cb[i] != fb.lo || cr[i] != fr.lo || fy.lo > fy.hi || fb.lo > fb.hi || fr.lo > fr.hi)
        FAIL() << "RGB " << r << "," << g << "," << b << ": " << y[i] << " " << cb[i] << " " << cr[i]
               << " is not the fixed-point value within the JFIF bounds";
      if (y[i] + 128 < ry.lo || y[i] + 128 > ry.hi || cb[i] < rb.lo || cb[i] > rb.hi ||
          cr[i] < rr.lo || cr[i] > rr.hi)
        FAIL() << "RGB " << r << "," << g << "," << b << ": " << y[i] << " " << cb[i] << " " << cr[i];
      exact += ry.lo == ry.hi && rb.lo == rb.hi && rr.lo == rr.hi;
    }
  }
  // The slack leaves the answer open for only a small share of the triples.
  EXPECT_GT(exact, (1 << 24) - (1 << 24) / 50);
}

// The BGR members read the same triples in the other byte order.
TEST(MCUForward, BgrIsRgbWithRedAndBlueExchanged) {
  std::mt19937 rng(7);
  for (int sampling = 0; sampling < 3; ++sampling) {
    const Member& rgb = kMembers[sampling];
    const Member& bgr = kMembers[3 + sampling];
    const int w = 8 << rgb.logX, h = 8 << rgb.logY;
    for (int trial = 0; trial < 50; ++trial) {
      std::vector<uint8_t> a(w * h * 3), b(w * h * 3);
      for (auto& v : a) v = uint8_t(rng());
      for (int i = 0; i < w * h; ++i) {
        b[3 * i] = a[3 * i + 2];
        b[3 * i + 1] = a[3 * i + 1];
        b[3 * i + 2] = a[3 * i];
      }
      Dest da(4), db(4);
      ASSERT_EQ(rgb.fn(a.data(), 3 * w, da.ptr), 0);
      ASSERT_EQ(bgr.fn(b.data(), 3 * w, db.ptr), 0);
      ASSERT_EQ(da.y, db.y);
      ASSERT_EQ(da.cb, db.cb);
      ASSERT_EQ(da.cr, db.cr);
    }
  }
}

// Every member on random, extreme and flat MCUs, rows at odd addresses and
// with gaps between them.
TEST(MCUForward, AllMembersAgainstJfif) {
  std::mt19937 rng(11);
  for (const Member& m : kMembers) {
    const int w = 8 << m.logX, h = 8 << m.logY, row = w * bytesPerPixel(m.kind);
    for (int trial = 0; trial < 120; ++trial) {
      const int step = row + (trial % 3) * 5;  // 0, 5 or 10 bytes between rows
      const int off = trial % 2;
      std::vector<uint8_t> buf(off + size_t(step) * h);
      const int mode = trial % 4;
      for (auto& v : buf) {
        uint32_t t = rng();
        v = mode == 0 ? uint8_t(t) : mode == 1 ? ((t & 1) ? 255 : 0) : mode == 2 ? uint8_t(t | 0xF0) : uint8_t(t & 0x0F);
      }
      ASSERT_TRUE(convertAndCheck(m, buf.data() + off, step)) << "trial " << trial;
    }
  }
}

TEST(MCUForward, KnownColours) {
  // 444 of a single colour: {R, G, B} -> {Y, Cb, Cr}.
  struct Case {
    uint8_t rgb[3];
    int y, cb, cr;
  } cases[] = {
      {{0, 0, 255}, -99, 127, -21},  {{255, 0, 0}, -52, -44, 127},  {{0, 255, 0}, 21, -85, -107},
      {{255, 255, 0}, 97, -128, 20}, {{255, 255, 255}, 127, 0, 0}, {{0, 0, 0}, -128, 0, 0},
      {{77, 77, 77}, -51, 0, 0},
  };
  for (const Case& c : cases) {
    uint8_t src[64 * 3];
    for (int i = 0; i < 64; ++i) memcpy(src + 3 * i, c.rgb, 3);
    Dest d(1);
    ASSERT_EQ(rvxiRGBToYCbCr444LS_MCU_8u16s_C3P3R(src, 24, d.ptr), 0);
    for (int i = 0; i < 64; ++i) {
      ASSERT_EQ(d.y[i], c.y);
      ASSERT_EQ(d.cb[i], c.cb);
      ASSERT_EQ(d.cr[i], c.cr);
    }
  }
  // Chroma from the sums of the pixels, not from per-pixel chroma: one red
  // pixel beside black ones.
  uint8_t src[16 * 16 * 3] = {};
  src[0] = 255;
  Dest d422(2), d411(4);
  ASSERT_EQ(rvxiRGBToYCbCr422LS_MCU_8u16s_C3P3R(src, 48, d422.ptr), 0);
  EXPECT_EQ(d422.cb[0], -22);
  EXPECT_EQ(d422.cr[0], 63);
  ASSERT_EQ(rvxiRGBToYCbCr411LS_MCU_8u16s_C3P3R(src, 48, d411.ptr), 0);
  EXPECT_EQ(d411.cb[0], -11);
  EXPECT_EQ(d411.cr[0], 31);

  // 16-bit pixels: {pixel, Y, Cb, Cr} for 555 and 565.
  struct Case16 {
    bool is565;
    uint16_t p;
    int y, cb, cr;
  } cases16[] = {
      {false, 0x7FFF, 120, 0, 0},  {false, 0xFFFF, 120, 0, 0}, {false, 0x001F, -100, 124, -21},
      {true, 0xFFFF, 122, -2, -2}, {true, 0xF800, -54, -42, 124},
  };
  for (const Case16& c : cases16) {
    uint16_t px[64];
    for (auto& v : px) v = c.p;
    Dest d(1);
    auto fn = c.is565 ? rvxiBGR565ToYCbCr444LS_MCU_16u16s_C3P3R : rvxiBGR555ToYCbCr444LS_MCU_16u16s_C3P3R;
    ASSERT_EQ(fn(px, 16, d.ptr), 0);
    EXPECT_EQ(d.y[5], c.y) << std::hex << c.p;
    EXPECT_EQ(d.cb[5], c.cb) << std::hex << c.p;
    EXPECT_EQ(d.cr[5], c.cr) << std::hex << c.p;
  }

  // CMYK: {C, M, Y, K} -> {Y, Cb, Cr, K}.
  struct CaseK {
    uint8_t cmyk[4];
    int y, cb, cr, k;
  } casesK[] = {
      {{0, 0, 0, 0}, 127, 0, 0, -128},       {{0, 0, 0, 255}, 127, 0, 0, 127},
      {{255, 255, 255, 9}, -128, 0, 0, -119}, {{255, 0, 0, 50}, 50, 43, -128, -78},
      {{0, 0, 255, 128}, 97, -128, 20, 0},
  };
  for (const CaseK& c : casesK)
    for (int s = 0; s < 3; ++s) {
      const Member& m = kMembers[12 + s];
      uint8_t px[16 * 16 * 4];
      for (int i = 0; i < 256; ++i) memcpy(px + 4 * i, c.cmyk, 4);
      Dest d(4);
      ASSERT_EQ(m.fn(px, 4 * (8 << m.logX), d.ptr), 0);
      for (int i = 0; i < 64 << (m.logX + m.logY); ++i) {
        ASSERT_EQ(d.y[i], c.y) << m.name;
        ASSERT_EQ(d.k[i], c.k) << m.name;
      }
      for (int i = 0; i < 64; ++i) {
        ASSERT_EQ(d.cb[i], c.cb) << m.name;
        ASSERT_EQ(d.cr[i], c.cr) << m.name;
      }
    }
}

// Every pixel its own value, so each block entry shows where it came from.
TEST(MCUForward, BlockOrderAndGeometry) {
  for (const Member& m : kMembers) {
    if (m.kind == Kind::BGR555 || m.kind == Kind::BGR565) continue;  // no 256 distinct greys
    const int w = 8 << m.logX, h = 8 << m.logY, bpp = bytesPerPixel(m.kind);
    std::vector<uint8_t> src(size_t(w) * h * bpp);
    auto tag = [&](int y, int x) { return (y * w + x) * 251 % 256; };  // distinct per pixel
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        uint8_t* p = &src[(y * w + x) * bpp];
        const uint8_t t = uint8_t(tag(y, x));
        // A grey of value t (Y = t - 128, chroma 0); YCbCr pixels carry t as
        // Y and as both chroma samples; CMYK carries t as K too.
        if (m.kind == Kind::CMYK) {
          p[0] = p[1] = p[2] = uint8_t(255 - t);
          p[3] = t;
        } else {
          p[0] = p[1] = p[2] = t;
        }
      }
    Dest d(4);
    ASSERT_EQ(m.fn(src.data(), w * bpp, d.ptr), 0);
    const int blocksX = w / 8;
    for (int b = 0; b < blocksX * (h / 8); ++b)
      for (int e = 0; e < 64; ++e) {
        const int y = (b / blocksX) * 8 + e / 8, x = (b % blocksX) * 8 + e % 8;
        ASSERT_EQ(d.y[64 * b + e], tag(y, x) - 128) << m.name << " block " << b << " entry " << e;
        if (m.kind == Kind::CMYK) {
          ASSERT_EQ(d.k[64 * b + e], tag(y, x) - 128) << m.name;
        }
      }
    for (int e = 0; e < 64; ++e) {
      const int r = e / 8, c = e % 8;
      int want = 0;
      if (m.kind == Kind::YCbCr) {
        int sum = 0, n = 0;
        for (int dy = 0; dy < (1 << m.logY); ++dy)
          for (int dx = 0; dx < (1 << m.logX); ++dx, ++n) sum += tag((r << m.logY) + dy, (c << m.logX) + dx);
        want = int(floor(double(sum) / n)) - 128;
      }
      ASSERT_EQ(d.cb[e], want) << m.name << " entry " << e;
      ASSERT_EQ(d.cr[e], want) << m.name << " entry " << e;
    }
  }
}

// All 65536 pixel values of both 16-bit layouts, and any byte alignment.
TEST(MCUForward, SixteenBitEveryPixelAndOddSteps) {
  for (int s = 0; s < 6; ++s) {
    const Member& m = kMembers[6 + s];
    const int w = 8 << m.logX, h = 8 << m.logY, per = w * h;
    for (int base = 0; base < 65536; base += per) {
      std::vector<uint8_t> px(2 * per);
      for (int i = 0; i < per; ++i) {
        const int v = (base + i * 40503) & 0xFFFF;  // every value once over the loop (40503 is odd)
        px[2 * i] = uint8_t(v);
        px[2 * i + 1] = uint8_t(v >> 8);
      }
      ASSERT_TRUE(convertAndCheck(m, px.data(), 2 * w));
      // The same pixels with odd steps and at odd addresses.
      for (int off : {1, 3})
        for (int step : {2 * w + 1, 2 * w + 7}) {
          std::vector<uint8_t> odd(off + size_t(step) * h, 0xEE);
          for (int y = 0; y < h; ++y) memcpy(&odd[off + y * step], &px[2 * w * y], 2 * w);
          Dest a(4), b(4);
          ASSERT_EQ(m.fn(px.data(), 2 * w, a.ptr), 0);
          ASSERT_EQ(m.fn(odd.data() + off, step, b.ptr), 0);
          ASSERT_EQ(a.y, b.y) << m.name << " step " << step;
          ASSERT_EQ(a.cb, b.cb);
          ASSERT_EQ(a.cr, b.cr);
        }
    }
  }
}

// Only the W pixels of each of the H rows are read: the bytes after them and
// between rows do not matter, and the source may end with the last pixel
// (an exact-size heap buffer, so a read past it is caught by the sanitizers).
TEST(MCUForward, ReadsOnlyTheMcuPixels) {
  std::mt19937 rng(3);
  auto split = [](const uint8_t* p, int step, int16_t** d) { return rvxiSplit422LS_MCU_8u16s_C2P3R(p, step, d); };
  std::vector<Member> all(std::begin(kMembers), std::end(kMembers));
  all.push_back({"Split422", split, Kind::YCbCr, 1, 0});
  for (const Member& m : all) {
    const bool isSplit = strcmp(m.name, "Split422") == 0;
    const int w = 8 << m.logX, h = 8 << m.logY;
    const int row = isSplit ? 32 : w * bytesPerPixel(m.kind);
    const int step = row + 13;
    const size_t size = size_t(step) * (h - 1) + row;
    std::vector<uint8_t> a(size), b;
    for (auto& v : a) v = uint8_t(rng());
    b = a;
    for (int y = 0; y + 1 < h; ++y)
      for (int i = row; i < step; ++i) b[y * step + i] = uint8_t(~b[y * step + i]);
    auto* heapA = new uint8_t[size];
    auto* heapB = new uint8_t[size];
    memcpy(heapA, a.data(), size);
    memcpy(heapB, b.data(), size);
    Dest da(4), db(4);
    ASSERT_EQ(m.fn(heapA, step, da.ptr), 0) << m.name;
    ASSERT_EQ(m.fn(heapB, step, db.ptr), 0) << m.name;
    delete[] heapA;
    delete[] heapB;
    EXPECT_EQ(da.y, db.y) << m.name;
    EXPECT_EQ(da.cb, db.cb) << m.name;
    EXPECT_EQ(da.cr, db.cr) << m.name;
    EXPECT_EQ(da.k, db.k) << m.name;
  }
}

// The 4:2:2 split: Y of pixel x is byte 2x, the pair 2j, 2j+1 shares the Cb at
// byte 4j+1 and the Cr at byte 4j+3; no filtering.
TEST(MCUForward, Split422) {
  std::mt19937 rng(5);
  for (int trial = 0; trial < 20; ++trial) {
    const int step = 32 + trial;
    std::vector<uint8_t> src(size_t(step) * 8);
    for (auto& v : src) v = uint8_t(rng());
    Dest d(2);
    ASSERT_EQ(rvxiSplit422LS_MCU_8u16s_C2P3R(src.data(), step, d.ptr), 0);
    for (int y = 0; y < 8; ++y) {
      const uint8_t* row = &src[y * step];
      for (int x = 0; x < 16; ++x) ASSERT_EQ(d.y[(x / 8) * 64 + 8 * y + x % 8], row[2 * x] - 128);
      for (int j = 0; j < 8; ++j) {
        ASSERT_EQ(d.cb[8 * y + j], row[4 * j + 1] - 128);
        ASSERT_EQ(d.cr[8 * y + j], row[4 * j + 3] - 128);
      }
    }
    for (int i = 128; i < 128 + kGuard; ++i) ASSERT_EQ(d.y[i], kUnwritten);
    for (int i = 64; i < 64 + kGuard; ++i) ASSERT_EQ(d.cb[i], kUnwritten);
  }
  // Byte 1 of a row goes to Cb entry 8y, byte 3 to Cr entry 8y, byte 16 (the
  // Y of pixel 8) to entry 8y of the second Y block; 0 and 255 give -128, 127.
  uint8_t src[8 * 32] = {};
  src[3 * 32 + 1] = 10;
  src[3 * 32 + 3] = 255;
  src[3 * 32 + 16] = 200;
  Dest d(2);
  ASSERT_EQ(rvxiSplit422LS_MCU_8u16s_C2P3R(src, 32, d.ptr), 0);
  EXPECT_EQ(d.cb[24], 10 - 128);
  EXPECT_EQ(d.cr[24], 127);
  EXPECT_EQ(d.y[64 + 24], 200 - 128);
  EXPECT_EQ(d.y[0], -128);
}

// Down-sampling of pixels already in YCbCr: the floor of the mean, minus 128,
// for every chroma pair; no bias.
TEST(MCUForward, YCbCrChromaMeansRoundDown) {
  struct Case {
    int a, b, want;
  } pairs[] = {{0, 1, -128}, {255, 255, 127}, {127, 128, -1}, {128, 129, 0}, {0, 0, -128}};
  for (const Case& c : pairs) {
    uint8_t src[16 * 8 * 3] = {};
    src[1] = uint8_t(c.a);
    src[4] = uint8_t(c.b);
    Dest d(2);
    ASSERT_EQ(rvxiSampleDown422LS_MCU_8u16s_C3P3R(src, 48, d.ptr), 0);
    EXPECT_EQ(d.cb[0], c.want) << c.a << "," << c.b;
  }
  struct Square {
    int s[4], want;
  } squares[] = {{{0, 0, 0, 1}, -128}, {{127, 128, 128, 128}, -1}, {{255, 255, 255, 255}, 127}};
  for (const Square& c : squares) {
    uint8_t src[16 * 16 * 3] = {};
    src[2] = uint8_t(c.s[0]);
    src[5] = uint8_t(c.s[1]);
    src[48 + 2] = uint8_t(c.s[2]);
    src[48 + 5] = uint8_t(c.s[3]);
    Dest d(4);
    ASSERT_EQ(rvxiSampleDown411LS_MCU_8u16s_C3P3R(src, 48, d.ptr), 0);
    EXPECT_EQ(d.cr[0], c.want);
  }
  // Every pair of chroma bytes in 422: pair p of MCU (a, blk) is (a, 64 blk + p)
  // in Cb and the other way round in Cr.
  const Member& m = kMembers[16];
  for (int a = 0; a < 256; ++a)
    for (int blk = 0; blk < 4; ++blk) {
      uint8_t src[16 * 8 * 3];
      for (int i = 0; i < 128; ++i) {
        const int p = i / 2, other = 64 * blk + p;
        src[3 * i] = uint8_t(i);
        src[3 * i + 1] = uint8_t(i & 1 ? other : a);
        src[3 * i + 2] = uint8_t(i & 1 ? a : other);
      }
      ASSERT_TRUE(convertAndCheck(m, src, 48));
    }
}

// Checks run in a fixed order: source and array pointers, then the step, then
// each block pointer; nothing is written on failure.
TEST(MCUForward, CheckOrder) {
  auto split = [](const uint8_t* p, int step, int16_t** d) { return rvxiSplit422LS_MCU_8u16s_C2P3R(p, step, d); };
  std::vector<Member> all(std::begin(kMembers), std::end(kMembers));
  all.push_back({"Split422", split, Kind::YCbCr, 1, 0});
  std::vector<uint8_t> src(16 * 16 * 4 + 64, 100);
  for (const Member& m : all) {
    const int n = planes(m.kind);
    Dest d(4);
    int16_t* null4[4] = {nullptr, nullptr, nullptr, nullptr};
    const uint8_t* s = src.data();
    struct Case {
      const uint8_t* src;
      int step;
      int16_t** dst;
      int nullAt;  // block pointer made null, or -1
      RvxStatus want;
    } cases[] = {
        {nullptr, 0, d.ptr, -1, -8},  // a null source before the zero step
        {nullptr, 64, d.ptr, -1, -8},
        {s, 64, nullptr, -1, -8},
        {s, 0, null4, -1, -14},  // the step before the block pointers
        {s, -64, d.ptr, -1, -14},
        {s, 0, d.ptr, -1, -14},
        {s, 64, d.ptr, 0, -8},
        {s, 64, d.ptr, 1, -8},
        {s, 64, d.ptr, 2, -8},
        {s, 64, d.ptr, n == 4 ? 3 : -1, n == 4 ? -8 : 0},
        {s, 1, d.ptr, -1, 0},  // overlapping rows are accepted
    };
    for (const Case& c : cases) {
      int16_t* ptrs[4] = {d.ptr[0], d.ptr[1], d.ptr[2], d.ptr[3]};
      if (c.nullAt >= 0) ptrs[c.nullAt] = nullptr;
      int16_t** arr = c.dst == d.ptr ? ptrs : c.dst;
      const bool fails = c.want != 0;
      ASSERT_EQ(m.fn(c.src, c.step, arr), c.want) << m.name << " step " << c.step << " null " << c.nullAt;
      if (fails) {
        for (int16_t v : d.y) ASSERT_EQ(v, kUnwritten) << m.name;
        for (int16_t v : d.cb) ASSERT_EQ(v, kUnwritten) << m.name;
        for (int16_t v : d.cr) ASSERT_EQ(v, kUnwritten) << m.name;
        for (int16_t v : d.k) ASSERT_EQ(v, kUnwritten) << m.name;
      }
    }
  }
}
