// MCU inverse conversions against a plain model: the fixed-point colour
// equations evaluated in 64 bits with the 32-bit wrap made explicit, the
// double-precision ITU-T T.871 inverse, MCU geometry from an image cut into
// blocks in the JPEG interleave order, and the byte layouts of each output.
#include <gtest/gtest.h>
#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "common/testutil.h"
#include "rvxj.h"

using rvxtest::Guarded;

namespace {

// ---- the colour equations, 64-bit with the 32-bit wrap made explicit ----
int64_t wrap32(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v & 0xFFFFFFFF)); }
int clamp255(int64_t v) { return static_cast<int>(v < 0 ? 0 : v > 255 ? 255 : v); }
int refR(int y, int, int cr) { return clamp255(y + (wrap32(int64_t(91881) * cr) >> 16) + 128); }
int refG(int y, int cb, int cr) {
  return clamp255(y + (wrap32(int64_t(-22554) * cb + int64_t(-46802) * cr) >> 16) + 128);
}
int refB(int y, int cb, int) { return clamp255(y + (wrap32(int64_t(116130) * cb) >> 16) + 128); }
int shift128(int v) { return clamp255(int64_t(v) + 128); }

// ---- the functions under test, as one table ----
enum class Kind { RGB, BGR, BGR555, BGR565, CMYK, Up, Join };
using McuFn = RvxStatus (*)(const int16_t* const*, uint8_t*, int);

template <RvxStatus (*F)(const int16_t* const*, uint16_t*, int)>
RvxStatus as8u(const int16_t* const* s, uint8_t* d, int step) {
  return F(s, reinterpret_cast<uint16_t*>(d), step);
}

struct Fn {
  const char* name;
  McuFn fn;
  Kind kind;
  int hs, vs;  // chroma sub-sampling: 444 = 1,1; 422 = 2,1; 411 = 2,2
  int planes() const { return kind == Kind::CMYK ? 4 : 3; }
  int width() const { return 8 * hs; }
  int height() const { return 8 * vs; }
  int bpp() const {  // bytes per pixel
    switch (kind) {
      case Kind::BGR555: case Kind::BGR565: case Kind::Join: return 2;
      case Kind::CMYK: return 4;
      default: return 3;
    }
  }
  int rowBytes() const { return bpp() * width(); }
};

#define FN(name, kind, hs, vs) {#name, name, Kind::kind, hs, vs}
#define FN16(name, kind, hs, vs) {#name, as8u<name>, Kind::kind, hs, vs}
const Fn kFns[] = {
    FN(rvxiYCbCr444ToRGBLS_MCU_16s8u_P3C3R, RGB, 1, 1),
    FN(rvxiYCbCr444ToBGRLS_MCU_16s8u_P3C3R, BGR, 1, 1),
    FN(rvxiYCbCr422ToRGBLS_MCU_16s8u_P3C3R, RGB, 2, 1),
    FN(rvxiYCbCr422ToBGRLS_MCU_16s8u_P3C3R, BGR, 2, 1),
    FN(rvxiYCbCr411ToRGBLS_MCU_16s8u_P3C3R, RGB, 2, 2),
    FN(rvxiYCbCr411ToBGRLS_MCU_16s8u_P3C3R, BGR, 2, 2),
    FN16(rvxiYCbCr444ToBGR555LS_MCU_16s16u_P3C3R, BGR555, 1, 1),
    FN16(rvxiYCbCr444ToBGR565LS_MCU_16s16u_P3C3R, BGR565, 1, 1),
    FN16(rvxiYCbCr422ToBGR555LS_MCU_16s16u_P3C3R, BGR555, 2, 1),
    FN16(rvxiYCbCr422ToBGR565LS_MCU_16s16u_P3C3R, BGR565, 2, 1),
    FN16(rvxiYCbCr411ToBGR555LS_MCU_16s16u_P3C3R, BGR555, 2, 2),
    FN16(rvxiYCbCr411ToBGR565LS_MCU_16s16u_P3C3R, BGR565, 2, 2),
    FN(rvxiYCCK444ToCMYKLS_MCU_16s8u_P4C4R, CMYK, 1, 1),
    FN(rvxiYCCK422ToCMYKLS_MCU_16s8u_P4C4R, CMYK, 2, 1),
    FN(rvxiYCCK411ToCMYKLS_MCU_16s8u_P4C4R, CMYK, 2, 2),
    FN(rvxiSampleUp444LS_MCU_16s8u_P3C3R, Up, 1, 1),
    FN(rvxiSampleUp422LS_MCU_16s8u_P3C3R, Up, 2, 1),
    FN(rvxiSampleUp411LS_MCU_16s8u_P3C3R, Up, 2, 2),
    FN(rvxiJoin422LS_MCU_16s8u_P3C2R, Join, 2, 1),
};
#undef FN
#undef FN16

// One MCU held as images: luminance and K at full size, chroma at the
// sub-sampled size.  blocks() cuts them into 8x8 blocks in the JPEG
// interleave order (ISO/IEC 10918-1 A.2.3: left to right, then top to bottom).
struct Mcu {
  const Fn& f;
  std::vector<int> y, cb, cr, k;  // row-major images
  std::vector<int16_t> plane[4];
  const int16_t* ptr[4] = {};

  explicit Mcu(const Fn& fn)
      : f(fn), y(fn.width() * fn.height()), cb(64), cr(64), k(fn.width() * fn.height()) {}

  void blocks() {
    const int w = f.width(), h = f.height();
    for (int p = 0; p < 4; ++p) plane[p].assign(p == 0 || p == 3 ? w * h : 64, 0);
    for (int r = 0; r < h; ++r)
      for (int c = 0; c < w; ++c) {
        const int e = 64 * ((r / 8) * (w / 8) + c / 8) + 8 * (r % 8) + c % 8;
        plane[0][e] = int16_t(y[r * w + c]);
        plane[3][e] = int16_t(k[r * w + c]);
      }
    for (int i = 0; i < 64; ++i) {
      plane[1][i] = int16_t(cb[i]);
      plane[2][i] = int16_t(cr[i]);
    }
    for (int p = 0; p < 4; ++p) ptr[p] = plane[p].data();
  }

  // The bytes of pixel (r, c) in the function's output format.
  std::vector<uint8_t> pixel(int r, int c) const {
    const int w = f.width();
    const int yv = y[r * w + c], kv = k[r * w + c];
    const int ci = 8 * (r / f.vs) + c / f.hs;
    const int b = cb[ci], rr = cr[ci];
    const int R = refR(yv, b, rr), G = refG(yv, b, rr), B = refB(yv, b, rr);
    unsigned word = 0;
    switch (f.kind) {
      case Kind::RGB: return {uint8_t(R), uint8_t(G), uint8_t(B)};
      case Kind::BGR: return {uint8_t(B), uint8_t(G), uint8_t(R)};
      case Kind::CMYK: return {uint8_t(255 - R), uint8_t(255 - G), uint8_t(255 - B), uint8_t(shift128(kv))};
      case Kind::Up: return {uint8_t(shift128(yv)), uint8_t(shift128(b)), uint8_t(shift128(rr))};
      case Kind::Join: return {uint8_t(shift128(yv)), uint8_t(shift128(c % 2 == 0 ? b : rr))};
      case Kind::BGR555: word = (B >> 3) | ((G >> 3) << 5) | ((R >> 3) << 10); break;
      case Kind::BGR565: word = (B >> 3) | ((G >> 2) << 5) | ((R >> 3) << 11); break;
    }
    return {uint8_t(word & 0xFF), uint8_t(word >> 8)};
  }

  // Expected destination: rows written in order onto `buf` at `step`.
  void expect(uint8_t* buf, int step) const {
    for (int r = 0; r < f.height(); ++r)
      for (int c = 0; c < f.width(); ++c) {
        const std::vector<uint8_t> px = pixel(r, c);
        std::copy(px.begin(), px.end(), buf + ptrdiff_t(r) * step + f.bpp() * c);
      }
  }
};

// Random values: mostly the decoder's range, with extremes mixed in.
int16_t randomValue(std::mt19937& rng) {
  const unsigned u = rng();
  if (u % 8 == 0) return int16_t(u >> 16);
  if (u % 8 == 1) return int16_t(int(u >> 20) % 800 - 400);
  return int16_t(int(u >> 20) % 300 - 150);
}

void randomise(Mcu& m, std::mt19937& rng) {
  for (auto* v : {&m.y, &m.cb, &m.cr, &m.k})
    for (int& x : *v) x = randomValue(rng);
  m.blocks();
}

// Runs the function on a buffer of `step`-spaced rows (plus a guard) and
// compares every byte, the untouched ones included, with the model.
void checkAgainstModel(const Mcu& m, int step, int offset = 0) {
  const Fn& f = m.f;
  const size_t size = size_t(f.height() - 1) * step + f.rowBytes() + offset + 16;
  Guarded dst(size);
  for (size_t i = 0; i < size; ++i) dst.data()[i] = uint8_t(i * 29 + 3);
  std::vector<uint8_t> want(dst.data(), dst.data() + size);
  m.expect(want.data() + offset, step);
  ASSERT_EQ(f.fn(m.ptr, dst.data() + offset, step), rvxStatusOk) << f.name;
  const auto diff = std::mismatch(want.begin(), want.end(), dst.data());
  ASSERT_TRUE(diff.first == want.end()) << f.name << " step " << step << ": byte "
                                        << (diff.first - want.begin()) - offset << " is " << int(*diff.second)
                                        << ", not " << int(*diff.first);
  ASSERT_TRUE(dst.intact()) << f.name;
}

// Collects (Y, Cb, Cr) pixels, converts them 64 at a time through the 444 RGB
// function and hands each pixel with its three bytes to `check`.
template <class Check>
class Batch444 {
 public:
  explicit Batch444(Check& check) : check_(check) {}
  ~Batch444() { flush(); }
  void push(int y, int cb, int cr) {
    blk_[0][n_] = int16_t(y);
    blk_[1][n_] = int16_t(cb);
    blk_[2][n_] = int16_t(cr);
    if (++n_ == 64) flush();
  }
  void flush() {
    if (n_ == 0) return;
    for (int i = n_; i < 64; ++i)
      for (int p = 0; p < 3; ++p) blk_[p][i] = 0;
    const int16_t* planes[3] = {blk_[0], blk_[1], blk_[2]};
    uint8_t out[192];
    ASSERT_EQ(rvxiYCbCr444ToRGBLS_MCU_16s8u_P3C3R(planes, out, 24), rvxStatusOk);
    for (int i = 0; i < n_; ++i) check(blk_[0][i], blk_[1][i], blk_[2][i], out + 3 * i);
    n_ = 0;
  }

 private:
  Check& check_;
  void check(int y, int cb, int cr, const uint8_t* o) { check_(y, cb, cr, o); }
  int16_t blk_[3][64];
  int n_ = 0;
};

}  // namespace

// Every function, random blocks, several layouts: the full byte image of the
// destination equals the model's (MCU geometry, replication, byte order,
// packing, bytes beyond each row untouched).
TEST(McuInverse, AllFunctionsMatchModel) {
  std::mt19937 rng(11);
  for (const Fn& f : kFns) {
    Mcu m(f);
    for (int trial = 0; trial < 40; ++trial) {
      randomise(m, rng);
      const int steps[] = {f.rowBytes(), f.rowBytes() + 1, f.rowBytes() + 13, 4 * f.rowBytes() + 7};
      checkAgainstModel(m, steps[trial % 4], trial % 3);
    }
  }
}

// Each channel over a dense grid of Y, Cb and Cr, exact against the fixed-point
// equations (wrap included).  Chroma: a stride over the whole 16-bit range, the
// neighbourhood of zero, and the edges where each product leaves 32 bits.
TEST(McuInverse, ColourEquationsDenseGrid) {
  std::vector<int> chroma;
  for (int v = -32768; v <= 32767; v += 331) chroma.push_back(v);
  for (int v = -260; v <= 260; ++v) chroma.push_back(v);
  const int rEdge = int((int64_t(1) << 31) / 91881), bEdge = int((int64_t(1) << 31) / 116130);
  for (int e : {rEdge, bEdge, 14188, 14189, 32767})
    for (int d : {-1, 0, 1}) {
      chroma.push_back(std::clamp(e + d, -32768, 32767));
      chroma.push_back(std::clamp(-e - d, -32768, 32767));
    }
  const int lumas[] = {-32768, -2000, -300, -129, -128, -70, -1, 0, 1, 64, 127, 128, 400, 32767};
  long bad = 0;
  auto check = [&](int y, int cb, int cr, const uint8_t* o) {
    if (o[0] != refR(y, cb, cr) || o[1] != refG(y, cb, cr) || o[2] != refB(y, cb, cr)) {
      if (bad++ < 5)
        ADD_FAILURE() << "(" << y << "," << cb << "," << cr << ") -> " << int(o[0]) << " " << int(o[1])
                      << " " << int(o[2]);
    }
  };
  {
    Batch444 batch(check);
    for (int cb : chroma)
      for (int cr : chroma)
        for (int y : lumas) batch.push(y, cb, cr);
    // Every Cr (R and G) and every Cb (B and G) with the other chroma zero.
    for (int v = -32768; v <= 32767; ++v)
      for (int y : {-128, 0, 127}) {
        batch.push(y, 0, v);
        batch.push(y, v, 0);
      }
  }
  EXPECT_EQ(bad, 0);
}

// The fixed point lies within 1 of the double-precision inverse of ITU-T T.871
// (7.3) wherever nothing wraps: over the whole 8-bit cube, and over a grid of
// the chroma range in which no 32-bit product wraps.
TEST(McuInverse, WithinOneOfT871) {
  auto t871 = [](int y, int cb, int cr, int ch) {
    const double Y = y + 128.0;
    const double v = ch == 0   ? Y + 1.402 * cr
                     : ch == 1 ? Y - 0.344136 * cb - 0.714136 * cr
                               : Y + 1.772 * cb;
    return std::clamp(std::lround(v), 0L, 255L);
  };
  long bad = 0;
  int worst = 0;
  auto check = [&](int y, int cb, int cr, const uint8_t* o) {
    for (int ch = 0; ch < 3; ++ch) {
      const int d = std::abs(int(o[ch]) - int(t871(y, cb, cr, ch)));
      worst = std::max(worst, d);
      if (d > 1 && bad++ < 5)
        ADD_FAILURE() << "(" << y << "," << cb << "," << cr << ") channel " << ch << " off by " << d;
    }
  };
  {
    Batch444 batch(check);
    for (int y = -128; y < 128; ++y)
      for (int cb = -128; cb < 128; ++cb)
        for (int cr = -128; cr < 128; ++cr) batch.push(y, cb, cr);
    // Large chroma: Y chosen so that each channel in turn lands inside 0..255.
    const int cbMax = int((int64_t(1) << 31) / 116130) - 1, crMax = int((int64_t(1) << 31) / 91881) - 1;
    for (int cb = -cbMax; cb <= cbMax; cb += 97)
      for (int cr = -crMax; cr <= crMax; cr += 89) {
        const double terms[3] = {1.402 * cr, -0.344136 * cb - 0.714136 * cr, 1.772 * cb};
        for (double t : terms)
          for (int off : {-130, -40, 0, 50, 127}) {
            const long y = std::lround(off - t);
            if (y >= -32768 && y <= 32767) batch.push(int(y), cb, cr);
          }
      }
  }
  EXPECT_EQ(bad, 0);
  EXPECT_EQ(worst, 1);  // the fixed point truncates where T.871 rounds
}

// Values that the equations give by hand: rounding toward minus infinity, the
// single shift of the G sum, saturation and the 32-bit wrap, in every colour
// output format (RGB bytes, BGR555 and BGR565 words, CMYK complements).
TEST(McuInverse, KnownPixels) {
  const int rEdge = int((int64_t(1) << 31) / 91881), bEdge = int((int64_t(1) << 31) / 116130);
  struct Case {
    int y, cb, cr;
    int R, G, B;          // -1: not stated
    int w555, w565;       // -1: not stated
  };
  const Case cases[] = {
      {0, 0, 0, 128, 128, 128, 0x4210, 0x8410},
      {127, 0, 0, 255, 255, 255, 0x7FFF, 0xFFFF},
      {126, 0, 0, 254, 254, 254, 0x7FFF, 0xFFFF},
      {128, 0, 0, 255, 255, 255, 0x7FFF, 0xFFFF},
      {32767, 0, 0, 255, 255, 255, 0x7FFF, 0xFFFF},
      {-128, 0, 0, 0, 0, 0, 0x0000, 0x0000},
      {-129, 0, 0, 0, 0, 0, 0x0000, 0x0000},
      {-32768, 0, 0, 0, 0, 0, 0x0000, 0x0000},
      {0, 0, -1, 126, 128, 128, 0x3E10, 0x7C10},
      {0, 0, 1, 129, 127, 128, -1, -1},
      {0, -1, 0, 128, -1, 126, -1, -1},
      {0, 1, 0, 128, 127, 129, 0x41F0, 0x83F0},
      {0, -1, -1, 126, 129, 126, -1, -1},  // one shift of the G sum
      {50, -30, 40, 234, 159, 124, 0x766F, 0xECEF},
      {-20, 100, -60, 23, 116, 255, 0x09DF, 0x13BF},
      {0, 0, 100, 255, 56, 128, -1, -1},
      {0, 0, rEdge, 255, 0, 128, 0x7C10, 0xF810},
      {0, 0, rEdge + 1, 0, 0, 128, 0x0010, 0x0010},
      {0, bEdge, 0, -1, -1, 255, -1, -1},
      {0, bEdge + 1, 0, -1, -1, 0, -1, -1},
      {0, -32768, -32768, -1, 0, -1, -1, -1},
  };
  for (const Case& c : cases) {
    const int16_t y[64] = {int16_t(c.y)}, cb[64] = {int16_t(c.cb)}, cr[64] = {int16_t(c.cr)}, k[64] = {};
    const int16_t* p[4] = {y, cb, cr, k};
    uint8_t rgb[192], bgr[192], cmyk[256], w5[128], w6[128];
    ASSERT_EQ(rvxiYCbCr444ToRGBLS_MCU_16s8u_P3C3R(p, rgb, 24), 0);
    ASSERT_EQ(rvxiYCbCr444ToBGRLS_MCU_16s8u_P3C3R(p, bgr, 24), 0);
    ASSERT_EQ(rvxiYCCK444ToCMYKLS_MCU_16s8u_P4C4R(p, cmyk, 32), 0);
    ASSERT_EQ(rvxiYCbCr444ToBGR555LS_MCU_16s16u_P3C3R(p, reinterpret_cast<uint16_t*>(w5), 16), 0);
    ASSERT_EQ(rvxiYCbCr444ToBGR565LS_MCU_16s16u_P3C3R(p, reinterpret_cast<uint16_t*>(w6), 16), 0);
    const int want[3] = {c.R, c.G, c.B};
    for (int ch = 0; ch < 3; ++ch) {
      if (want[ch] < 0) continue;
      SCOPED_TRACE(testing::Message() << "(" << c.y << "," << c.cb << "," << c.cr << ") channel " << ch);
      EXPECT_EQ(rgb[ch], want[ch]);
      EXPECT_EQ(bgr[2 - ch], want[ch]);
      EXPECT_EQ(cmyk[ch], 255 - want[ch]);
    }
    EXPECT_EQ(cmyk[3], 128);
    if (c.w555 >= 0) {
      EXPECT_EQ(w5[0] | w5[1] << 8, c.w555) << c.y << "," << c.cb << "," << c.cr;
      EXPECT_EQ(w6[0] | w6[1] << 8, c.w565) << c.y << "," << c.cb << "," << c.cr;
    }
  }
}

// The level shift of the K channel, of the up-sampler and of the join: every
// 16-bit value, -128..127 one to one onto 0..255, the rest saturated.
TEST(McuInverse, LevelShiftEveryValue) {
  for (const Fn& f : kFns) {
    if (f.kind != Kind::CMYK && f.kind != Kind::Up && f.kind != Kind::Join) continue;
    Mcu m(f);
    const int n = f.width() * f.height();
    for (int base = -32768; base < 32768; base += n) {
      for (int i = 0; i < n; ++i) m.y[i] = m.k[i] = std::min(base + i, 32767);
      for (int i = 0; i < 64; ++i) {
        m.cb[i] = std::min(base + i, 32767);
        m.cr[i] = -1 - m.cb[i];
      }
      m.blocks();
      checkAgainstModel(m, f.rowBytes());
      if (testing::Test::HasFatalFailure()) return;
    }
  }
  // Spot values, through the 444 up-sampler.
  const int16_t in[] = {-32768, -129, -128, -1, 0, 1, 127, 128, 32767};
  const uint8_t out[] = {0, 0, 0, 127, 128, 129, 255, 255, 255};
  int16_t y[64] = {}, cb[64] = {}, cr[64] = {};
  for (int i = 0; i < 9; ++i) y[i] = cb[i] = cr[i] = in[i];
  const int16_t* p[3] = {y, cb, cr};
  uint8_t d[192];
  ASSERT_EQ(rvxiSampleUp444LS_MCU_16s8u_P3C3R(p, d, 24), 0);
  for (int i = 0; i < 9; ++i)
    for (int k = 0; k < 3; ++k) EXPECT_EQ(d[3 * i + k], out[i]) << in[i];
}

// MCU geometry with blocks of distinct values: every luminance and K element
// lands on exactly its pixel, every chroma element on exactly the pixels it
// covers.  Changing one element changes those pixels and no other.
TEST(McuInverse, GeometryAndReplication) {
  for (const Fn& f : kFns) {
    Mcu m(f);
    const int w = f.width(), h = f.height(), n = w * h;
    // Distinct levels: the up-sampler's bytes identify their element.
    for (int i = 0; i < n; ++i) m.y[i] = m.k[i] = (i * 97) % 256 - 128;
    for (int i = 0; i < 64; ++i) {
      m.cb[i] = (i * 5) % 64 - 100;
      m.cr[i] = (i * 11) % 64 + 30;
    }
    m.blocks();
    checkAgainstModel(m, f.rowBytes());

    // Dependence of each pixel on each element, from a neutral MCU.
    std::fill(m.y.begin(), m.y.end(), 0);
    std::fill(m.k.begin(), m.k.end(), 0);
    std::fill(m.cb.begin(), m.cb.end(), 0);
    std::fill(m.cr.begin(), m.cr.end(), 0);
    m.blocks();
    std::vector<uint8_t> base(size_t(f.rowBytes()) * h), out(base.size());
    ASSERT_EQ(f.fn(m.ptr, base.data(), f.rowBytes()), 0);
    for (int p = 0; p < f.planes(); ++p) {
      const bool full = p == 0 || p == 3;
      for (size_t e = 0; e < m.plane[p].size(); ++e) {
        std::vector<int16_t> saved = m.plane[p];
        m.plane[p][e] = 100;
        ASSERT_EQ(f.fn(m.ptr, out.data(), f.rowBytes()), 0);
        m.plane[p] = saved;
        // The pixels that the element feeds, from the block order.
        int bi = int(e) / 64, er = int(e) % 64 / 8, ec = int(e) % 8;
        int r0 = full ? 8 * (bi / (w / 8)) + er : er * f.vs, c0 = full ? 8 * (bi % (w / 8)) + ec : ec * f.hs;
        int nr = full ? 1 : f.vs, nc = full ? 1 : f.hs;
        if (f.kind == Kind::Join && !full) {  // Cb goes with the even pixel, Cr with the odd one
          nc = 1;
          c0 += p - 1;
        }
        for (int r = 0; r < h; ++r)
          for (int c = 0; c < w; ++c) {
            const bool fed = r >= r0 && r < r0 + nr && c >= c0 && c < c0 + nc;
            const size_t at = size_t(r) * f.rowBytes() + f.bpp() * c;
            const bool changed = !std::equal(base.begin() + at, base.begin() + at + f.bpp(), out.begin() + at);
            ASSERT_EQ(changed, fed) << f.name << " plane " << p << " element " << e << " pixel " << r << "," << c;
          }
      }
    }
  }
}

// A row step below the row's length: rows overlap, each row is written whole
// before the next, so every shared byte holds the later row's value.
TEST(McuInverse, OverlappingRowsLaterRowWins) {
  std::mt19937 rng(5);
  for (const Fn& f : kFns) {
    Mcu m(f);
    randomise(m, rng);
    for (int step : {1, 2, 3, f.bpp(), f.rowBytes() / 2 + 1, f.rowBytes() - 1}) checkAgainstModel(m, step, 1);
  }
}

// 16-bit pixels at an odd address and an odd step are stored low byte first.
TEST(McuInverse, PackedWordsAtOddAddresses) {
  std::mt19937 rng(9);
  for (const Fn& f : kFns) {
    if (f.kind != Kind::BGR555 && f.kind != Kind::BGR565) continue;
    Mcu m(f);
    randomise(m, rng);
    checkAgainstModel(m, f.rowBytes() + 1, 1);
    checkAgainstModel(m, 33, 3);
  }
  // Bit 15 of a BGR555 word is clear for any input.
  Mcu m(kFns[8]);
  ASSERT_EQ(m.f.kind, Kind::BGR555);
  for (int trial = 0; trial < 200; ++trial) {
    randomise(m, rng);
    uint8_t d[256];
    ASSERT_EQ(m.f.fn(m.ptr, d, 32), 0);
    for (int i = 1; i < 256; i += 2) ASSERT_EQ(d[i] & 0x80, 0);
  }
}

// The argument checks of all nineteen functions, three and four planes, as one
// table: the array, pDst, each plane pointer in order (-8), then the step
// (-14).  A failing call writes nothing.
TEST(McuInverse, ArgumentCheckOrder) {
  struct Case {
    const char* what;
    bool nullArray, nullDst;
    int nullPlane;  // -1: none; 3 applies to four planes only
    int step;
    RvxStatus want3, want4;
  };
  const Case cases[] = {
      {"all valid", false, false, -1, 64, rvxStatusOk, rvxStatusOk},
      {"step 1", false, false, -1, 1, rvxStatusOk, rvxStatusOk},
      {"step 0", false, false, -1, 0, rvxStatusBadStep, rvxStatusBadStep},
      {"step -1", false, false, -1, -1, rvxStatusBadStep, rvxStatusBadStep},
      {"step INT_MIN", false, false, -1, INT_MIN, rvxStatusBadStep, rvxStatusBadStep},
      {"null array, step 0", true, false, -1, 0, rvxStatusNullPointer, rvxStatusNullPointer},
      {"null dst, step 0", false, true, -1, 0, rvxStatusNullPointer, rvxStatusNullPointer},
      {"null array and dst", true, true, -1, 64, rvxStatusNullPointer, rvxStatusNullPointer},
      {"null plane 0", false, false, 0, 64, rvxStatusNullPointer, rvxStatusNullPointer},
      {"null plane 1, step 0", false, false, 1, 0, rvxStatusNullPointer, rvxStatusNullPointer},
      {"null plane 2, step 0", false, false, 2, 0, rvxStatusNullPointer, rvxStatusNullPointer},
      {"null plane 3, step 0", false, false, 3, 0, rvxStatusBadStep, rvxStatusNullPointer},
      {"null plane 3", false, false, 3, 64, rvxStatusOk, rvxStatusNullPointer},
  };
  int16_t blocks[4][256] = {};
  for (const Fn& f : kFns)
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << f.name << ": " << c.what);
      // A fourth pointer that is never dereferenced by three-plane functions.
      const int16_t* planes[4] = {blocks[0], blocks[1], blocks[2], blocks[3]};
      if (c.nullPlane >= 0) planes[c.nullPlane] = nullptr;
      Guarded dst(15 * 64 + 64);
      const RvxStatus st = f.fn(c.nullArray ? nullptr : planes, c.nullDst ? nullptr : dst.data(), c.step);
      EXPECT_EQ(st, f.planes() == 4 ? c.want4 : c.want3);
      if (st != rvxStatusOk) {
        EXPECT_TRUE(std::all_of(dst.data(), dst.data() + dst.size(), [](uint8_t b) { return b == 0xA5; }));
      }
    }
}

// Row addresses are formed in pointer width: a step whose product with the
// row index exceeds 32 bits reaches the right rows.
TEST(McuInverse, LargeStepRows) {
  const int step = 0x10000003;
  const size_t span = size_t(15) * step + 64;
  void* mem = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (mem == MAP_FAILED) GTEST_SKIP() << "no address space for the test";
  uint8_t* base = static_cast<uint8_t*>(mem);
  std::mt19937 rng(3);
  for (const Fn& f : kFns) {
    Mcu m(f);
    randomise(m, rng);
    ASSERT_EQ(f.fn(m.ptr, base, step), 0);
    for (int r = 0; r < f.height(); ++r)
      for (int c = 0; c < f.width(); ++c) {
        const std::vector<uint8_t> px = m.pixel(r, c);
        ASSERT_TRUE(std::equal(px.begin(), px.end(), base + size_t(r) * step + f.bpp() * c)) << f.name << " row " << r;
      }
  }
  munmap(mem, span);
}
