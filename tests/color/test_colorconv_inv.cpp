// Table-driven inverse conversions: YCbCr (YCCK) planes and interleaved
// 4:2:2 pixels to RGB-family pixels and planes.
#include <functional>

#include "color/colortest.h"

using namespace cctest;

namespace {

// Checks inverse colour conversions byte for byte against reference formulas such as
// invTableClosed. A table pairs each planar conversion with a destination layout and wraps it in
// one common call shape; one routine runs a table entry on random planes and stores the expected
// pixels, and Img::matches makes the comparison. The layout alone decides bytes per pixel, plane
// count and packing, so these helpers must agree on it. The tests cover exhaustive triples, random
// regions, fixed colours, interleaved 4:2:2 input and the order of argument checks.
enum class Dst { RGB3, BGR3, P3, RGB555, BGR555, RGB565, BGR565, CMYK4, CMYKP4 };

// Bytes one pixel takes in one destination buffer, hence 1 for the planar layouts. The default
// stands for the four 16-bit layouts, so a new enumerator not listed here is silently treated as a
// 16-bit word.
int dstBytes(Dst d) {
  switch (d) {
    case Dst::RGB3: case Dst::BGR3: return 3;
    case Dst::CMYK4: return 4;
    case Dst::P3: case Dst::CMYKP4: return 1;
    default: return 2;
  }
}
int dstPlanes(Dst d) { return d == Dst::P3 ? 3 : d == Dst::CMYKP4 ? 4 : 1; }

// Stores the expected output of pixel x of row r by the layout's rule.
// Pixel destinations start `off` bytes into their buffer.
void expect(Dst d, std::vector<Img>& out, int off, int r, int x, Rgb c, int k) {
  // Formed for the planar layouts too, but those cases ignore it and address each plane directly.
  uint8_t* q = &out[0].at(r, off + dstBytes(d) * x);
  const bool five = d == Dst::RGB555 || d == Dst::BGR555;
  const bool bgr16 = d == Dst::BGR555 || d == Dst::BGR565;
  // The RGB layouts keep red in the low bits and the BGR layouts keep blue there. Red 254 with
  // green and blue 0 packs to 0x001F as RGB555 and to 0x7C00 as BGR555.
  const int hi = bgr16 ? c.r : c.b, lo = bgr16 ? c.b : c.r;
  // Components are truncated, not rounded. In the 565 form green keeps six bits and the high field
  // moves up to bit 11; the 555 form leaves bit 15 clear, so white is 0x7FFF there and 0xFFFF in
  // 565.
  const int w = five ? (lo >> 3) | (c.g >> 3) << 5 | (hi >> 3) << 10 : (lo >> 3) | (c.g >> 2) << 5 | (hi >> 3) << 11;
  switch (d) {
    case Dst::RGB3: q[0] = uint8_t(c.r); q[1] = uint8_t(c.g); q[2] = uint8_t(c.b); break;
    case Dst::BGR3: q[2] = uint8_t(c.r); q[1] = uint8_t(c.g); q[0] = uint8_t(c.b); break;
    case Dst::P3:
      out[0].at(r, x) = uint8_t(c.r); out[1].at(r, x) = uint8_t(c.g); out[2].at(r, x) = uint8_t(c.b);
      break;
    case Dst::CMYK4:
      // The ink values are complements of the converted RGB, while K is copied from the fourth
      // source plane without conversion.
      q[0] = uint8_t(255 - c.r); q[1] = uint8_t(255 - c.g); q[2] = uint8_t(255 - c.b); q[3] = uint8_t(k);
      break;
    case Dst::CMYKP4:
      out[0].at(r, x) = uint8_t(255 - c.r); out[1].at(r, x) = uint8_t(255 - c.g);
      out[2].at(r, x) = uint8_t(255 - c.b); out[3].at(r, x) = uint8_t(k);
      break;
    // Written as two bytes, low byte first, because q may lie at an odd address.
    default: q[0] = uint8_t(w); q[1] = uint8_t(w >> 8); break;
  }
}

using InvCall = std::function<RvxStatus(const uint8_t* const*, int, uint8_t* const*, int, RvxiRoiSize)>;
struct InvMember {
  const char* name;
  Dst dst;
  int in;  // source planes: 3 or 4 (YCCK)
  InvCall call;
};
// Adapts a conversion with a single destination pointer to the InvCall shape: only d[0] is passed
// on. The lambda captures nothing, so the table can hold it for the whole run.
#define TOPIX(f) [](const uint8_t* const* s, int ss, uint8_t* const* d, int ds, RvxiRoiSize r) { return f(s, ss, d[0], ds, r); }
#define TO16(f)                                                                    \
  [](const uint8_t* const* s, int ss, uint8_t* const* d, int ds, RvxiRoiSize r) { \
    return f(s, ss, reinterpret_cast<uint16_t*>(d[0]), ds, r);                    \
  }
#define TOPLN(f) [](const uint8_t* const* s, int ss, uint8_t* const* d, int ds, RvxiRoiSize r) { return f(s, ss, d, ds, r); }

// The table is built on the first call and returned by reference, so the tests that loop over it
// share one copy.
const std::vector<InvMember>& members() {
  static const std::vector<InvMember> m = {
      {"YCbCrToRGB_P3C3R", Dst::RGB3, 3, TOPIX(rvxiYCbCrToRGB_JPEG_8u_P3C3R)},
      {"YCbCrToBGR_P3C3R", Dst::BGR3, 3, TOPIX(rvxiYCbCrToBGR_JPEG_8u_P3C3R)},
      {"YCbCrToRGB_P3R", Dst::P3, 3, TOPLN(rvxiYCbCrToRGB_JPEG_8u_P3R)},
      {"YCbCrToRGB555", Dst::RGB555, 3, TO16(rvxiYCbCrToRGB555_JPEG_8u16u_P3C3R)},
      {"YCbCrToBGR555", Dst::BGR555, 3, TO16(rvxiYCbCrToBGR555_JPEG_8u16u_P3C3R)},
      {"YCbCrToRGB565", Dst::RGB565, 3, TO16(rvxiYCbCrToRGB565_JPEG_8u16u_P3C3R)},
      {"YCbCrToBGR565", Dst::BGR565, 3, TO16(rvxiYCbCrToBGR565_JPEG_8u16u_P3C3R)},
      {"YCCKToCMYK_P4C4R", Dst::CMYK4, 4, TOPIX(rvxiYCCKToCMYK_JPEG_8u_P4C4R)},
      {"YCCKToCMYK_P4R", Dst::CMYKP4, 4, TOPLN(rvxiYCCKToCMYK_JPEG_8u_P4R)},
  };
  return m;
}

// Random planes with an odd shared step; the destination at an odd address
// (16-bit words unaligned) with an odd step.
void checkMember(const InvMember& m, int w, int h, std::mt19937& rng) {
  // The source step is w + 1 for an even width and w + 3 for an odd one, for example 17 for 16 and
  // 20 for 17, so source rows always have padding between them.
  const int srcStep = w + 1 + 2 * (w & 1), rowBytes = dstBytes(m.dst) * w, dstStep = rowBytes + 3;
  std::vector<Img> in, out;
  // Four is the largest plane count. Reserving it up front keeps the vectors from reallocating
  // while sp and dp collect pointers from their elements.
  in.reserve(4);
  out.reserve(4);
  std::vector<const uint8_t*> sp;
  std::vector<uint8_t*> dp;
  for (int i = 0; i < m.in; ++i) {
    in.emplace_back(w, h, srcStep);
    in.back().random(rng);
    sp.push_back(in.back().p());
  }
  for (int i = 0; i < dstPlanes(m.dst); ++i) {
    out.emplace_back(rowBytes + 1, h, dstStep, uint8_t(i));
    // Single-buffer destinations start one byte in, which is why each buffer is one byte wider
    // than its row. The same condition gives `off` in the call to expect below; change both
    // together.
    dp.push_back(out.back().p() + (dstPlanes(m.dst) == 1 ? 1 : 0));
  }
  ASSERT_EQ(m.call(sp.data(), srcStep, dp.data(), dstStep, {w, h}), 0) << m.name;
  for (int r = 0; r < h; ++r)
    for (int x = 0; x < w; ++x) {
      // The expected pixels are stored only after the conversion has run. K is read only when
      // there is a fourth source plane; the 0 passed otherwise is ignored by the RGB layouts.
      const Rgb c = invTableClosed(in[0].row(r)[x], in[1].row(r)[x], in[2].row(r)[x]);
      expect(m.dst, out, dstPlanes(m.dst) == 1 ? 1 : 0, r, x, c, m.in == 4 ? in[3].row(r)[x] : 0);
    }
  for (auto& o : out) ASSERT_TRUE(o.matches()) << m.name << " " << w << "x" << h << " at " << firstDiff(o);
}

}  // namespace

// Every YCbCr triple through the vector (width 4096) and scalar (width 8)
// paths: the closed form exactly, double-precision JFIF within 1.
TEST(ColorInverseTable, AllTriplesClosedFormAndJfif) {
  // 2^24 is 256 cubed. Index i holds Y in bits 16 to 23, Cb in bits 8 to 15 and Cr in the low
  // byte: 0x4C55FF is the triple 76, 85, 255.
  const int n = 1 << 24;
  const AllTriples pl;
  std::vector<uint8_t> rgb(size_t(n) * 3);
  const uint8_t* const s[3] = {pl.plane[0].data(), pl.plane[1].data(), pl.plane[2].data()};
  // Both widths divide n and the steps leave no gaps, so the same planes are read as 4096 x 4096
  // or as 8 x 2097152 and sample i always lands at rgb[3 * i].
  for (int w : {4096, 8}) {
    ASSERT_EQ(rvxiYCbCrToRGB_JPEG_8u_P3C3R(s, w, rgb.data(), 3 * w, {w, n / w}), 0);
    int far = 0;
    for (int i = 0; i < n; ++i) {
      const Rgb e = invTableClosed(i >> 16, (i >> 8) & 255, i & 255), j = invJfif(i >> 16, (i >> 8) & 255, i & 255);
      ASSERT_TRUE(rgb[3 * i] == e.r && rgb[3 * i + 1] == e.g && rgb[3 * i + 2] == e.b) << w << " " << i;
      // Measures the closed form against the JFIF formula. As the output was just found equal to
      // the closed form, the bound on `far` holds for the library too.
      far = std::max({far, std::abs(e.r - j.r), std::abs(e.g - j.g), std::abs(e.b - j.b)});
    }
    EXPECT_LE(far, 1);
  }
  // The four 16-bit forms over every triple, vector path and scalar tail
  // (width 4093 of rows 4096 apart), at an odd address.
  std::vector<uint8_t> words(size_t(n) * 2 + 1);
  for (const auto& m : members()) {
    if (dstBytes(m.dst) != 2) continue;
    // Each row stops three samples short of its 4096-sample step, so i below skips those three and
    // stays in line with the source index.
    const int w = 4093, h = n / 4096;
    uint8_t* const d[1] = {words.data() + 1};
    // The destination step counts bytes, not words: 2 * 4096 for 4096 words.
    ASSERT_EQ(m.call(s, 4096, d, 2 * 4096, {w, h}), 0);
    for (int r = 0; r < h; ++r)
      for (int x = 0; x < w; ++x) {
        const int i = r * 4096 + x;
        const Rgb c = invTableClosed(i >> 16, (i >> 8) & 255, i & 255);
        const bool five = m.dst == Dst::RGB555 || m.dst == Dst::BGR555;
        const bool bgr = m.dst == Dst::BGR555 || m.dst == Dst::BGR565;
        const int hi = bgr ? c.r : c.b, lo = bgr ? c.b : c.r;
        // Repeats the packing rule of expect(), so a change to one must be made in the other.
        const int want = five ? (lo >> 3) | (c.g >> 3) << 5 | (hi >> 3) << 10 : (lo >> 3) | (c.g >> 2) << 5 | (hi >> 3) << 11;
        // The word is rebuilt from two bytes because it starts at an odd offset: sample 0 occupies
        // words[1] and words[2].
        ASSERT_EQ(words[1 + 2 * size_t(i)] | words[2 + 2 * size_t(i)] << 8, want) << m.name << " " << i;
      }
  }
}

TEST(ColorInverseTable, EveryMemberRandomRegions) {
  // The fixed seed makes runs repeatable, but one generator serves the whole table, so reordering
  // members or sizes changes the data the later ones see.
  std::mt19937 rng(3);
  for (const auto& m : members())
    for (auto [w, h] : std::vector<std::pair<int, int>>{{1, 1}, {15, 3}, {16, 2}, {17, 5}, {67, 13}, {100, 7}})
      checkMember(m, w, h, rng);
}

// Published colours, the table set's G against the inline set's, and the
// 16-bit packing.
TEST(ColorInverseTable, KnownColours) {
  // An expected r or b of -1 means that channel is not compared; the last case checks only its
  // green, 166. For 76, 85, 255 red is 76 + 1.402 * 127 = 254.05, hence 254.
  struct Case {
    int y, cb, cr, r, g, b;
  } cases[] = {{0, 128, 128, 0, 0, 0},   {255, 128, 128, 255, 255, 255}, {128, 128, 128, 128, 128, 128},
               {76, 85, 255, 254, 0, 0}, {150, 44, 21, 0, 255, 1},        {29, 255, 107, 0, 0, 254},
               {0, 0, 255, 178, 0, 0},   {255, 255, 0, 76, 255, 255},     {100, 2, 97, -1, 166, -1}};
  for (const auto& c : cases) {
    uint8_t y[17], cb[17], cr[17], out[17 * 3];
    memset(y, c.y, 17);
    memset(cb, c.cb, 17);
    memset(cr, c.cr, 17);
    const uint8_t* const s[3] = {y, cb, cr};
    ASSERT_EQ(rvxiYCbCrToRGB_JPEG_8u_P3C3R(s, 17, out, 51, {17, 1}), 0);
    for (int i = 0; i < 17; ++i)
      EXPECT_TRUE((c.r < 0 || out[3 * i] == c.r) && out[3 * i + 1] == c.g && (c.b < 0 || out[3 * i + 2] == c.b))
          << c.y << "," << c.cb << "," << c.cr;
  }
  // The four expected words stand in the order of the calls that fill o[0] to o[3]. Grey 128 gives
  // 16 in each five-bit field, 0x4210, and 32 in the six-bit green of 565, 0x8410.
  struct Word {
    int y, cb, cr;
    uint16_t bgr555, rgb555, bgr565, rgb565;
  } words[] = {{255, 128, 128, 0x7FFF, 0x7FFF, 0xFFFF, 0xFFFF},
               {0, 128, 128, 0, 0, 0, 0},
               {128, 128, 128, 0x4210, 0x4210, 0x8410, 0x8410},
               {76, 85, 255, 0x7C00, 0x001F, 0xF800, 0x001F}};
  for (const auto& c : words) {
    const uint8_t y = uint8_t(c.y), cb = uint8_t(c.cb), cr = uint8_t(c.cr);
    const uint8_t* const s[3] = {&y, &cb, &cr};
    uint16_t o[4];
    ASSERT_EQ(rvxiYCbCrToBGR555_JPEG_8u16u_P3C3R(s, 1, &o[0], 2, {1, 1}), 0);
    ASSERT_EQ(rvxiYCbCrToRGB555_JPEG_8u16u_P3C3R(s, 1, &o[1], 2, {1, 1}), 0);
    ASSERT_EQ(rvxiYCbCrToBGR565_JPEG_8u16u_P3C3R(s, 1, &o[2], 2, {1, 1}), 0);
    ASSERT_EQ(rvxiYCbCrToRGB565_JPEG_8u16u_P3C3R(s, 1, &o[3], 2, {1, 1}), 0);
    EXPECT_TRUE(o[0] == c.bgr555 && o[1] == c.rgb555 && o[2] == c.bgr565 && o[3] == c.rgb565) << c.y;
  }
  // YCCK: white, black and red give their complements; K unchanged.
  const uint8_t yv[3] = {255, 0, 76}, cbv[3] = {128, 128, 85}, crv[3] = {128, 128, 255}, kv[3] = {5, 6, 7};
  const uint8_t* const s4[4] = {yv, cbv, crv, kv};
  uint8_t cmyk[12];
  ASSERT_EQ(rvxiYCCKToCMYK_JPEG_8u_P4C4R(s4, 3, cmyk, 12, {3, 1}), 0);
  const uint8_t want[12] = {0, 0, 0, 5, 255, 255, 255, 6, 1, 255, 255, 7};
  EXPECT_EQ(memcmp(cmyk, want, 12), 0);
}

// Interleaved 4:2:2 against the closed form: widths that end in a whole
// group, in half a group (its Y1 unused) and in the vector path; zero and
// negative steps accepted.
TEST(ColorInverseTable, Interleaved422) {
  std::mt19937 rng(9);
  for (int w : {1, 2, 5, 15, 16, 17, 33, 64, 81})
    for (int h : {1, 3})
      for (int mode = 0; mode < 3; ++mode) {
        // Two pixels share a four-byte group, rounded up for an odd width: width 5 needs 3 groups,
        // 12 bytes, and a step of 13.
        const int groups = (w + 1) / 2, step = 4 * groups + 1;
        Img src(4 * groups, h, step);
        src.random(rng);
        const int rowBytes = 3 * w, dstStep = rowBytes + 2;
        Img out(rowBytes, h, dstStep, 4);
        // Mode 0 reads the rows downwards, mode 1 starts at the last row with a negative step, and
        // mode 2 uses step 0, so each output row repeats the first source row.
        const uint8_t* base = mode == 1 ? src.row(h - 1) : src.p();
        const int sstep = mode == 0 ? step : mode == 1 ? -step : 0;
        ASSERT_EQ(rvxiYCbCr422ToRGB_JPEG_8u_C2C3R(base, sstep, out.p(), dstStep, {w, h}), 0);
        for (int r = 0; r < h; ++r)
          for (int x = 0; x < w; ++x) {
            // The row offset is computed signed because sstep can be negative. Within a group the
            // bytes are Y0, Cb, Y1, Cr: pixel 3 uses group 1 and takes its Y from g[2].
            const uint8_t* g = base + ptrdiff_t(r) * sstep + 4 * (x / 2);
            const Rgb c = invTableClosed(g[2 * (x & 1)], g[1], g[3]);
            out.at(r, 3 * x) = uint8_t(c.r);
            out.at(r, 3 * x + 1) = uint8_t(c.g);
            out.at(r, 3 * x + 2) = uint8_t(c.b);
          }
        ASSERT_TRUE(out.matches()) << w << "x" << h << " mode " << mode << " at " << firstDiff(out);
      }
}

// Checks: source, destination, source planes, destination planes; source
// step, destination step; width, height.  The interleaved form checks no step.
TEST(ColorInverseTable, CheckOrder) {
  // Sources point at p and destinations at the other four buffers, so a write by a refused call
  // shows up in the last loop.
  uint8_t p[16] = {}, a[16] = {}, b[16] = {}, c[16] = {}, k[16] = {};
  const uint8_t* s3[3] = {p, p, p};
  const uint8_t* s3n[3] = {p, nullptr, p};
  const uint8_t* s4[4] = {p, p, p, p};
  const uint8_t* s4n[4] = {p, p, p, nullptr};
  uint8_t* d3[3] = {a, b, c};
  uint8_t* d3n[3] = {nullptr, b, c};
  uint8_t* d4[4] = {a, b, c, k};
  uint8_t* d4n[4] = {a, b, nullptr, k};
  uint16_t* w16 = reinterpret_cast<uint16_t*>(a);
  // The calls run while the array is initialised. Several break more than one rule at once, and
  // the status shows which check came first: -8 for a null pointer, then -14 for a step, then -6
  // for a size.
  struct Case {
    RvxStatus got, want;
  } cases[] = {
      {rvxiYCbCrToRGB_JPEG_8u_P3C3R(nullptr, 0, a, 0, {0, 0}), -8},
      {rvxiYCbCrToRGB_JPEG_8u_P3C3R(s3, 0, nullptr, 0, {0, 0}), -8},
      {rvxiYCbCrToBGR_JPEG_8u_P3C3R(s3n, 0, a, 0, {0, 0}), -8},
      {rvxiYCbCrToBGR_JPEG_8u_P3C3R(s3, 0, a, 0, {0, 0}), -14},
      {rvxiYCbCrToBGR_JPEG_8u_P3C3R(s3, 1, a, 0, {0, 0}), -14},
      {rvxiYCbCrToRGB_JPEG_8u_P3C3R(s3, 1, a, 3, {0, 1}), -6},
      {rvxiYCbCrToRGB_JPEG_8u_P3C3R(s3, 1, a, 3, {1, 0}), -6},
      {rvxiYCbCrToRGB_JPEG_8u_P3R(s3, 0, d3n, 0, {0, 0}), -8},
      {rvxiYCbCrToRGB_JPEG_8u_P3R(s3, -1, d3, 1, {1, 1}), -14},
      {rvxiYCbCrToRGB555_JPEG_8u16u_P3C3R(s3n, 1, w16, 2, {1, 1}), -8},
      {rvxiYCbCrToBGR555_JPEG_8u16u_P3C3R(s3, 1, nullptr, 2, {1, 1}), -8},
      {rvxiYCbCrToRGB565_JPEG_8u16u_P3C3R(s3, 1, w16, 0, {1, 1}), -14},
      {rvxiYCbCrToBGR565_JPEG_8u16u_P3C3R(s3, 1, w16, 2, {1, -1}), -6},
      {rvxiYCCKToCMYK_JPEG_8u_P4C4R(s4n, 1, a, 4, {1, 1}), -8},
      {rvxiYCCKToCMYK_JPEG_8u_P4C4R(s4, 1, a, 0, {0, 0}), -14},
      {rvxiYCCKToCMYK_JPEG_8u_P4R(s4, 1, d4n, 0, {0, 0}), -8},
      {rvxiYCCKToCMYK_JPEG_8u_P4R(s4, 1, d4, 1, {0, 1}), -6},
      {rvxiYCbCr422ToRGB_JPEG_8u_C2C3R(nullptr, 4, a, 3, {1, 1}), -8},
      {rvxiYCbCr422ToRGB_JPEG_8u_C2C3R(p, 4, nullptr, 3, {1, 1}), -8},
      {rvxiYCbCr422ToRGB_JPEG_8u_C2C3R(p, 0, a, 0, {0, 1}), -6},
      {rvxiYCbCr422ToRGB_JPEG_8u_C2C3R(p, -4, a, -3, {1, 0}), -6},
  };
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) EXPECT_EQ(cases[i].got, cases[i].want) << i;
  // The buffers began as zeros, so a nonzero OR means that a refused call wrote to a destination.
  for (int i = 0; i < 16; ++i) ASSERT_EQ(a[i] | b[i] | c[i] | k[i], 0);
}
