// Forward conversions: RGB-family pixels and planes to YCbCr (YCCK) planes.
#include <functional>
#include <memory>
#include <string>

#include "color/colortest.h"

using namespace cctest;

namespace {

// Source layouts of the forward functions.
enum class Src { RGB3, BGR3, RGB4, BGR4, P3, RGB555, BGR555, RGB565, BGR565, CMYK4, CMYKP4 };

// Gives the bytes one pixel takes within a single plane, so a planar layout counts 1 however many
// planes it has. The default branch covers the four 16-bit packed layouts, so a new layout of
// another size needs its own case here.
int srcBytes(Src s) {
  switch (s) {
    case Src::RGB3: case Src::BGR3: return 3;
    case Src::RGB4: case Src::BGR4: case Src::CMYK4: return 4;
    case Src::P3: case Src::CMYKP4: return 1;
    default: return 2;
  }
}
// Packed layouts count as one plane. The tests use this both to size the pointer array and to pick
// out the packed members.
int srcPlanes(Src s) { return s == Src::P3 ? 3 : s == Src::CMYKP4 ? 4 : 1; }

// R, G, B (and K) of pixel x of row r, by the layout's published rule.
void pixel(Src s, std::vector<Img>& in, int r, int x, int* R, int* G, int* B, int* K) {
  *R = *G = *B = *K = 0;
  // For the planar layouts q points into the first plane only; their cases below index every plane
  // by x instead.
  const uint8_t* q = in[0].row(r) + srcBytes(s) * x;
  // The 16-bit word is assembled low byte first. q[1] is read only for two-byte layouts, because
  // for a one-byte plane it could lie past the last sample of the buffer.
  const int w = q[0] | (srcBytes(s) == 2 ? q[1] << 8 : 0);
  // Each 5-bit field moves to the top of a byte and its low three bits stay zero, so the largest
  // value is 31 * 8 = 248, not 255. The expected results depend on this: widening by repeating the
  // high bits would give other numbers.
  const int f0 = (w & 31) * 8, f5 = ((w >> 5) & 31) * 8, f10 = ((w >> 10) & 31) * 8;
  // Six-bit green reaches 63 * 4 = 252 while its 5-bit neighbours stop at 248, so an all-ones 565
  // word is not quite neutral.
  const int g6 = ((w >> 5) & 63) * 4, f11 = ((w >> 11) & 31) * 8;
  // For the 16-bit layouts the first letter of the name is the field in the lowest bits: RGB555
  // has red in bits 0 to 4, BGR555 has blue there.
  switch (s) {
    case Src::RGB3: case Src::RGB4: *R = q[0]; *G = q[1]; *B = q[2]; break;
    case Src::BGR3: case Src::BGR4: *B = q[0]; *G = q[1]; *R = q[2]; break;
    case Src::P3: *R = in[0].row(r)[x]; *G = in[1].row(r)[x]; *B = in[2].row(r)[x]; break;
    case Src::BGR555: *B = f0; *G = f5; *R = f10; break;
    case Src::RGB555: *R = f0; *G = f5; *B = f10; break;
    case Src::BGR565: *B = f0; *G = g6; *R = f11; break;
    case Src::RGB565: *R = f0; *G = g6; *B = f11; break;
    // The ink values are complemented to get R, G and B, while K is handed on as stored.
    case Src::CMYK4: *R = 255 - q[0]; *G = 255 - q[1]; *B = 255 - q[2]; *K = q[3]; break;
    case Src::CMYKP4:
      *R = 255 - in[0].row(r)[x]; *G = 255 - in[1].row(r)[x]; *B = 255 - in[2].row(r)[x];
      *K = in[3].row(r)[x];
      break;
  }
}

// A table-driven member: its source layout, the number of destination
// planes (1: Y alone; 3; 4 with K), whether its rows go over threads, and a
// call with the source and destination as arrays of pointers.
using FwdCall = std::function<RvxStatus(const uint8_t* const* src, int srcStep, uint8_t* const* dst,
                                        int dstStep, RvxiRoiSize roi)>;
struct FwdMember {
  const char* name;
  Src src;
  int out;
  FwdCall call;
};

// These wrappers give every function the one FwdCall signature. A packed source passes only s[0],
// a planar one the whole pointer array; the Y variants likewise pass d[0] in place of the
// destination array.
#define PIX(f) [](const uint8_t* const* s, int ss, uint8_t* const* d, int ds, RvxiRoiSize r) { return f(s[0], ss, d, ds, r); }
// Only the pointer type changes for 16-bit sources; the step is still passed in bytes.
#define PIX16(f)                                                                  \
  [](const uint8_t* const* s, int ss, uint8_t* const* d, int ds, RvxiRoiSize r) { \
    return f(reinterpret_cast<const uint16_t*>(s[0]), ss, d, ds, r);              \
  }
#define PLN(f) [](const uint8_t* const* s, int ss, uint8_t* const* d, int ds, RvxiRoiSize r) { return f(s, ss, d, ds, r); }
#define PIXY(f) [](const uint8_t* const* s, int ss, uint8_t* const* d, int ds, RvxiRoiSize r) { return f(s[0], ss, d[0], ds, r); }
#define PLNY(f) [](const uint8_t* const* s, int ss, uint8_t* const* d, int ds, RvxiRoiSize r) { return f(s, ss, d[0], ds, r); }

// Built once, on the first call, and shared by the tests. The order matters: KnownColours picks
// the 16-bit members by position (6 to 9), so a new row belongs at the end, or those indices must
// move with it.
const std::vector<FwdMember>& tableMembers() {
  static const std::vector<FwdMember> m = {
      {"RGBToYCbCr_C3P3R", Src::RGB3, 3, PIX(rvxiRGBToYCbCr_JPEG_8u_C3P3R)},
      {"BGRToYCbCr_C3P3R", Src::BGR3, 3, PIX(rvxiBGRToYCbCr_JPEG_8u_C3P3R)},
      {"RGBToYCbCr_P3R", Src::P3, 3, PLN(rvxiRGBToYCbCr_JPEG_8u_P3R)},
      {"RGBToY_C3C1R", Src::RGB3, 1, PIXY(rvxiRGBToY_JPEG_8u_C3C1R)},
      {"BGRToY_C3C1R", Src::BGR3, 1, PIXY(rvxiBGRToY_JPEG_8u_C3C1R)},
      {"RGBToY_P3C1R", Src::P3, 1, PLNY(rvxiRGBToY_JPEG_8u_P3C1R)},
      {"RGB555ToYCbCr", Src::RGB555, 3, PIX16(rvxiRGB555ToYCbCr_JPEG_16u8u_C3P3R)},
      {"BGR555ToYCbCr", Src::BGR555, 3, PIX16(rvxiBGR555ToYCbCr_JPEG_16u8u_C3P3R)},
      {"RGB565ToYCbCr", Src::RGB565, 3, PIX16(rvxiRGB565ToYCbCr_JPEG_16u8u_C3P3R)},
      {"BGR565ToYCbCr", Src::BGR565, 3, PIX16(rvxiBGR565ToYCbCr_JPEG_16u8u_C3P3R)},
      {"CMYKToYCCK_C4P4R", Src::CMYK4, 4, PIX(rvxiCMYKToYCCK_JPEG_8u_C4P4R)},
      {"CMYKToYCCK_P4R", Src::CMYKP4, 4, PLN(rvxiCMYKToYCCK_JPEG_8u_P4R)},
  };
  return m;
}

// Converts a random w x h region with odd steps and checks every byte of
// every destination plane (padding between rows included) and the guards.
void checkTableMember(const FwdMember& m, int w, int h, std::mt19937& rng) {
  const int sb = srcBytes(m.src), ns = srcPlanes(m.src);
  // The source padding is 1 byte for even widths and 3 for odd ones. For a 16-bit layout this
  // always gives an odd step, such as 2 * 16 + 1 = 33, so successive rows alternate between even
  // and odd addresses.
  const int srcStep = sb * w + 1 + 2 * (w & 1), dstStep = w + 3;
  std::vector<Img> in, out;
  // Four is the largest plane count. Reserving it keeps the vectors from reallocating, which would
  // move the Img objects after their data pointers have been stored in sp and dp.
  in.reserve(4);
  out.reserve(4);
  std::vector<const uint8_t*> sp;
  std::vector<uint8_t*> dp;
  for (int i = 0; i < ns; ++i) {
    in.emplace_back(sb * w, h, srcStep);
    in.back().random(rng);
    sp.push_back(in.back().p());
  }
  for (int i = 0; i < m.out; ++i) {
    // The plane number is the seed, so each plane starts from a different background pattern.
    out.emplace_back(w, h, dstStep, uint8_t(i));
    dp.push_back(out.back().p());
  }
  // A fatal assertion leaves only this helper, not the test that called it, so the remaining
  // regions and members still run.
  ASSERT_EQ(m.call(sp.data(), srcStep, dp.data(), dstStep, {w, h}), 0) << m.name;
  for (int r = 0; r < h; ++r)
    for (int x = 0; x < w; ++x) {
      int R, G, B, K;
      pixel(m.src, in, r, x, &R, &G, &B, &K);
      // Uses the default addends. With 32767 for chroma, pure blue gives 32768 * 255 + (128 << 16)
      // + 32767 = 16777215, which shifts down to 255; one more would give 256 and wrap to 0 in the
      // byte cast below.
      const Ycc e = fwdClosed(R, G, B);
      // at() writes to the expected copy, not to the buffer the function filled. Padding bytes are
      // not touched here, so they keep the starting pattern and any write to them shows up as a
      // difference.
      out[0].at(r, x) = uint8_t(e.y);
      if (m.out >= 3) {
        out[1].at(r, x) = uint8_t(e.cb);
        out[2].at(r, x) = uint8_t(e.cr);
      }
      if (m.out == 4) out[3].at(r, x) = uint8_t(K);
    }
  // The position printed is a byte offset into the whole buffer, so divide by dstStep to get the
  // row. It is -1 when the image bytes agree and only the guards were damaged.
  for (int i = 0; i < m.out; ++i)
    ASSERT_TRUE(out[i].matches()) << m.name << " " << w << "x" << h << " plane " << i << " at "
                                  << firstDiff(out[i]);
}

}  // namespace

// Every RGB triple through the vector path (width 4096) and the scalar path
// (width 8): the fixed-point closed form exactly, double-precision JFIF
// within 1, and back through the table-driven inverse within 1.
TEST(ColorForwardTable, AllTriplesClosedFormJfifAndRoundTrip) {
  const int n = 1 << 24;
  std::vector<uint8_t> rgb(size_t(n) * 3), planes[3], back(size_t(n) * 3);
  // The pixel index is the colour itself, red in the top byte, so a failing index can be read
  // directly as its RGB triple.
  for (int i = 0; i < n; ++i) {
    rgb[3 * i] = uint8_t(i >> 16);
    rgb[3 * i + 1] = uint8_t(i >> 8);
    rgb[3 * i + 2] = uint8_t(i);
  }
  for (auto& p : planes) p.assign(n, 0);
  for (int w : {4096, 8}) {
    // Both widths divide 2^24 exactly: 4096 rows of 4096 pixels, or 2097152 rows of 8. No step has
    // padding, so pixel i sits at index i of each plane for either width.
    const int h = n / w;
    uint8_t* const d[3] = {planes[0].data(), planes[1].data(), planes[2].data()};
    ASSERT_EQ(rvxiRGBToYCbCr_JPEG_8u_C3P3R(rgb.data(), 3 * w, d, w, {w, h}), 0);
    // The inverse takes the planes just produced, so the trip error below includes the rounding of
    // both directions.
    const uint8_t* const s[3] = {d[0], d[1], d[2]};
    ASSERT_EQ(rvxiYCbCrToRGB_JPEG_8u_P3C3R(s, w, back.data(), 3 * w, {w, h}), 0);
    int far = 0, trip = 0;
    for (int i = 0; i < n; ++i) {
      const int R = i >> 16, G = (i >> 8) & 255, B = i & 255;
      const Ycc e = fwdClosed(R, G, B), j = fwdJfif(R, G, B);
      // Once this holds, e equals the actual output, so comparing e with the JFIF value measures
      // the function and not just the formula.
      ASSERT_TRUE(planes[0][i] == e.y && planes[1][i] == e.cb && planes[2][i] == e.cr) << w << " " << i;
      far = std::max({far, std::abs(e.y - j.y), std::abs(e.cb - j.cb), std::abs(e.cr - j.cr)});
      trip = std::max({trip, std::abs(back[3 * i] - R), std::abs(back[3 * i + 1] - G),
                       std::abs(back[3 * i + 2] - B)});
    }
    EXPECT_LE(far, 1) << w;
    EXPECT_LE(trip, 1) << w;
  }
}

// Every member on random regions: vector blocks, scalar tails, odd steps.
TEST(ColorForwardTable, EveryMemberRandomRegions) {
  std::mt19937 rng(11);
  for (const auto& m : tableMembers())
    for (auto [w, h] : std::vector<std::pair<int, int>>{{1, 1}, {15, 3}, {16, 2}, {17, 5}, {67, 13}, {100, 7}})
      checkTableMember(m, w, h, rng);
}

// The pixel-source members read only the region's bytes: the source is an
// exact-size heap block that ends with the region's last byte (a read past it
// is reported by AddressSanitizer), and complementing the bytes between the
// rows changes no output.  The widths end a row with a vector step, put a
// tail after one, or make a row of one step only.
TEST(ColorForwardTable, PixelMembersReadOnlyTheRegion) {
  // The seed is fixed, so a failing run can be repeated with the same bytes.
  std::mt19937 rng(5);
  for (const auto& m : tableMembers()) {
    if (srcPlanes(m.src) != 1) continue;
    const int sb = srcBytes(m.src);
    for (int w : {1, 5, 15, 16, 17, 31, 32, 33, 48, 64, 67})
      for (int h : {1, 2, 3}) {
        const int step = sb * w + 5;
        // The last row has no padding after it. For 3-byte pixels with w = 5 and h = 2 the step is
        // 20 and the size is 20 + 15 = 35.
        const size_t size = size_t(step) * (h - 1) + size_t(sb) * w;
        std::vector<uint8_t> src[2];
        src[0].resize(size);
        for (auto& v : src[0]) v = uint8_t(rng());
        src[1] = src[0];
        // The loop stops before the last row, which has no gap to change. With h = 1 both sources
        // are therefore identical and only the bounds of the read are exercised.
        for (int y = 0; y + 1 < h; ++y)
          for (int i = sb * w; i < step; ++i) src[1][size_t(y) * step + i] ^= 0xFF;
        std::vector<uint8_t> out[2];
        for (int pass = 0; pass < 2; ++pass) {
          // A new block of exactly the region's size is made for each pass, so there are no spare
          // bytes behind the last pixel.
          std::unique_ptr<uint8_t[]> heap(new uint8_t[size]);
          memcpy(heap.get(), src[pass].data(), size);
          out[pass].assign(size_t(m.out) * w * h, 0);
          uint8_t* d[4] = {};
          // Output planes lie back to back without padding, and entries of d beyond m.out stay
          // null.
          for (int i = 0; i < m.out; ++i) d[i] = out[pass].data() + size_t(i) * w * h;
          const uint8_t* s[1] = {heap.get()};
          ASSERT_EQ(m.call(s, step, d, w, {w, h}), 0) << m.name << " " << w << "x" << h;
        }
        ASSERT_EQ(out[0], out[1]) << m.name << " " << w << "x" << h << " depends on the bytes between rows";
      }
  }
}

// All 65536 words of each 16-bit form, at an odd address with an odd step.
TEST(ColorForwardTable, SixteenBitAllWords) {
  for (const auto& m : tableMembers()) {
    if (srcBytes(m.src) != 2) continue;
    const int w = 256, h = 256, step = 2 * w + 3;
    // Rows are one byte longer than their words need, because the words start at offset 1. Row r
    // begins at offset 1 + 515 * r, so both alignments occur.
    Img src(2 * w + 1, h, step);
    for (int r = 0; r < h; ++r)
      for (int x = 0; x < w; ++x) {
        // The column is the low byte and the row the high byte, so the 256 x 256 region holds each
        // word once.
        src.row(r)[1 + 2 * x] = uint8_t(x);
        src.row(r)[2 + 2 * x] = uint8_t(r);
      }
    std::vector<Img> out;
    for (int i = 0; i < 3; ++i) out.emplace_back(w, h, w + 1, uint8_t(i));
    // The pointers are taken only after all three images exist, since out has no reserved capacity
    // and may reallocate while it grows.
    uint8_t* const d[3] = {out[0].p(), out[1].p(), out[2].p()};
    const uint8_t* s[1] = {src.p() + 1};
    ASSERT_EQ(m.call(s, step, d, w + 1, {w, h}), 0);
    for (int r = 0; r < h; ++r)
      for (int x = 0; x < w; ++x) {
        const int word = r << 8 | x;
        // The fields are worked out again here without pixel(), which gives a second statement of
        // the layouts to check against.
        const int lo = (word & 31) << 3, g = m.src == Src::RGB555 || m.src == Src::BGR555
                                                 ? ((word >> 5) & 31) << 3
                                                 : ((word >> 5) & 63) << 2;
        // The 555 forms ignore bit 15, so words that differ only there must convert alike.
        const int hi = m.src == Src::RGB555 || m.src == Src::BGR555 ? ((word >> 10) & 31) << 3
                                                                     : ((word >> 11) & 31) << 3;
        const bool bgr = m.src == Src::BGR555 || m.src == Src::BGR565;
        const Ycc e = bgr ? fwdClosed(hi, g, lo) : fwdClosed(lo, g, hi);
        out[0].at(r, x) = uint8_t(e.y);
        out[1].at(r, x) = uint8_t(e.cb);
        out[2].at(r, x) = uint8_t(e.cr);
      }
    for (auto& o : out) ASSERT_TRUE(o.matches()) << m.name;
  }
}

// Published colours of the table-driven set.
TEST(ColorForwardTable, KnownColours) {
  struct Case {
    int r, g, b, y, cb, cr;
  } cases[] = {{255, 255, 255, 255, 128, 128}, {0, 0, 0, 0, 128, 128},   {128, 128, 128, 128, 128, 128},
               {0, 0, 255, 29, 255, 107},      {255, 0, 0, 76, 85, 255}, {0, 255, 0, 150, 44, 21}};
  for (const auto& c : cases) {
    // 17 equal pixels: one vector block and one scalar pixel.
    uint8_t src[17 * 3], y[17], cb[17], cr[17];
    for (int i = 0; i < 17; ++i) {
      src[3 * i] = uint8_t(c.r);
      src[3 * i + 1] = uint8_t(c.g);
      src[3 * i + 2] = uint8_t(c.b);
    }
    uint8_t* const d[3] = {y, cb, cr};
    ASSERT_EQ(rvxiRGBToYCbCr_JPEG_8u_C3P3R(src, 51, d, 17, {17, 1}), 0);
    for (int i = 0; i < 17; ++i) ASSERT_TRUE(y[i] == c.y && cb[i] == c.cb && cr[i] == c.cr) << c.r << c.g << c.b;
  }
  // Takes 0xFFFF in the 565 forms as an example: R and B are 248 and G is 252, so Cb is (8388608 +
  // 32767 - 4 * 21709) >> 16 = 127 and Cr comes to 126. The 555 forms have 248 in all three and
  // stay at 128.
  struct Word {
    int member;  // index in tableMembers()
    uint16_t w;
    int y, cb, cr;
  } words[] = {{6, 0x7FFF, 248, 128, 128}, {7, 0x7FFF, 248, 128, 128}, {6, 0xFFFF, 248, 128, 128},
               {7, 0xFFFF, 248, 128, 128}, {8, 0xFFFF, 250, 127, 126}, {9, 0xFFFF, 250, 127, 126},
               {7, 0x001F, 28, 252, 108},  {9, 0xF800, 74, 86, 252}};
  for (const auto& c : words) {
    uint8_t y, cb, cr;
    uint8_t* const d[3] = {&y, &cb, &cr};
    // The word is viewed as bytes only to fit the common signature; the wrapper casts it back to a
    // 16-bit pointer.
    const uint8_t* s[1] = {reinterpret_cast<const uint8_t*>(&c.w)};
    ASSERT_EQ(tableMembers()[c.member].call(s, 2, d, 1, {1, 1}), 0);
    EXPECT_TRUE(y == c.y && cb == c.cb && cr == c.cr) << tableMembers()[c.member].name << " " << c.w;
  }
  // CMYK (0,0,0,k) is white, (255,255,255,k) black; K passes unchanged.
  const uint8_t cmyk[8] = {0, 0, 0, 77, 255, 255, 255, 9};
  uint8_t o[4][2];
  uint8_t* const d[4] = {o[0], o[1], o[2], o[3]};
  ASSERT_EQ(rvxiCMYKToYCCK_JPEG_8u_C4P4R(cmyk, 8, d, 2, {2, 1}), 0);
  // Rows are the Y, Cb, Cr and K planes, columns the two pixels.
  const uint8_t want[4][2] = {{255, 0}, {128, 128}, {128, 128}, {77, 9}};
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(o[i][0] == want[i][0] && o[i][1] == want[i][1]) << i;
}

// Argument checks in order: pointers (array before elements), source step,
// destination step, width, height; nothing written on failure.
TEST(ColorForwardTable, CheckOrder) {
  uint8_t buf[64] = {}, a[16] = {}, b[16] = {}, c[16] = {}, k[16] = {};
  const uint8_t* s3[3] = {buf, buf, buf};
  const uint8_t* s3null[3] = {buf, nullptr, buf};
  uint8_t* d3[3] = {a, b, c};
  uint8_t* d3null[3] = {a, b, nullptr};
  uint8_t* d4[4] = {a, b, c, k};
  uint8_t* d4null[4] = {a, b, c, nullptr};
  const uint8_t* s4[4] = {buf, buf, buf, buf};
  const uint16_t* w16 = reinterpret_cast<const uint16_t*>(buf);
  // Many cases break several arguments at once, so the status shows which check came first. The
  // fourth has zero steps and a zero size and must report the step (-14), not the size (-6). The
  // calls run while the array is being initialised, in the order listed.
  struct Case {
    RvxStatus got, want;
  } cases[] = {
      {rvxiRGBToYCbCr_JPEG_8u_C3P3R(nullptr, 0, d3, 0, {0, 0}), -8},
      {rvxiRGBToYCbCr_JPEG_8u_C3P3R(buf, 0, nullptr, 0, {0, 0}), -8},
      {rvxiRGBToYCbCr_JPEG_8u_C3P3R(buf, 0, d3null, 0, {0, 0}), -8},
      {rvxiRGBToYCbCr_JPEG_8u_C3P3R(buf, 0, d3, 0, {0, 0}), -14},
      {rvxiRGBToYCbCr_JPEG_8u_C3P3R(buf, 3, d3, 0, {0, 0}), -14},
      {rvxiRGBToYCbCr_JPEG_8u_C3P3R(buf, 3, d3, 1, {0, 0}), -6},
      {rvxiRGBToYCbCr_JPEG_8u_C3P3R(buf, 3, d3, 1, {1, 0}), -6},
      {rvxiBGRToYCbCr_JPEG_8u_C3P3R(buf, -3, d3, 1, {1, 1}), -14},
      {rvxiRGBToYCbCr_JPEG_8u_P3R(s3null, 0, d3, 0, {0, 0}), -8},
      {rvxiRGBToYCbCr_JPEG_8u_P3R(nullptr, 3, d3, 1, {1, 1}), -8},
      {rvxiRGBToYCbCr_JPEG_8u_P3R(s3, 3, d3, -1, {1, 1}), -14},
      {rvxiRGBToY_JPEG_8u_C3C1R(buf, 3, nullptr, 1, {1, 1}), -8},
      {rvxiBGRToY_JPEG_8u_C3C1R(buf, 0, a, 0, {0, 0}), -14},
      {rvxiRGBToY_JPEG_8u_P3C1R(s3, 1, a, 1, {-1, 1}), -6},
      {rvxiRGBToY_JPEG_8u_P3C1R(s3null, 1, a, 1, {1, 1}), -8},
      {rvxiRGB555ToYCbCr_JPEG_16u8u_C3P3R(nullptr, 2, d3, 1, {1, 1}), -8},
      {rvxiBGR555ToYCbCr_JPEG_16u8u_C3P3R(w16, 2, d3null, 1, {1, 1}), -8},
      {rvxiRGB565ToYCbCr_JPEG_16u8u_C3P3R(w16, 2, d3, 0, {1, 1}), -14},
      {rvxiBGR565ToYCbCr_JPEG_16u8u_C3P3R(w16, 2, d3, 1, {1, -5}), -6},
      {rvxiCMYKToYCCK_JPEG_8u_C4P4R(buf, 4, d4null, 1, {1, 1}), -8},
      {rvxiCMYKToYCCK_JPEG_8u_C4P4R(buf, 0, d4, 1, {0, 1}), -14},
      {rvxiCMYKToYCCK_JPEG_8u_P4R(s4, 4, d4, 1, {1, 0}), -6},
      {rvxiCMYKToYCCK_JPEG_8u_P4R(s4, 4, d4null, 0, {0, 0}), -8},
  };
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) EXPECT_EQ(cases[i].got, cases[i].want) << i;
  // All destinations start at zero. Converting the zero source to three planes would leave 128 in
  // the chroma buffers, so a member that wrote before failing would be noticed there.
  for (int i = 0; i < 16; ++i) ASSERT_EQ(a[i] | b[i] | c[i] | k[i], 0);
}
