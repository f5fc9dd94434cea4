// Texture encoders of whole images (DXT1, DXT3, DXT5, BC4, BC5, YCoCg-DXT5):
// argument checks, the walk (edge padding, block order, exact destination
// size, negative steps, row padding never read), the block bytes that the
// published formats and the encoder's rules give for small hand-made
// blocks, and round trips through libsquish and our decoders on a photograph.
#include <gtest/gtest.h>
#include <squish.h>

#include <algorithm>
#include <random>

#include "texhelp.h"

namespace {

using Enc = RvxStatus (*)(const uint8_t*, int, RvxiRoiSize, uint8_t*);
struct Encoder {
  const char* name;
  Enc fn;
  int pixelBytes, blockBytes;
};
const Encoder kEncoders[] = {
    {"DXT1", rvxiTextureEncodeBlockFromRGBA_DXT1_8u_C4C1R, 4, 8},
    {"DXT3", rvxiTextureEncodeBlockFromRGBA_DXT3_8u_C4C1R, 4, 16},
    {"DXT5", rvxiTextureEncodeBlockFromRGBA_DXT5_8u_C4C1R, 4, 16},
    {"BC4", rvxiTextureEncodeBlock_BC4_8u_C1R, 1, 8},
    {"BC5", rvxiTextureEncodeBlockFromRG_BC5_8u_C2C1R, 2, 16},
    {"YCoCg", rvxiTextureEncodeBlockFromYCoCg_DXT5_8u_C3C1R, 3, 16},
};

std::vector<uint8_t> encode(const Encoder& e, const std::vector<uint8_t>& px, int w, int h) {
  const size_t blocks = (size_t)((w + 3) / 4) * ((h + 3) / 4);
  std::vector<uint8_t> out(blocks * e.blockBytes);
  EXPECT_EQ(e.fn(px.data(), w * e.pixelBytes, {w, h}, out.data()), rvxStatusOk);
  return out;
}

std::vector<uint8_t> bytes(std::initializer_list<int> v) {
  std::vector<uint8_t> r;
  for (int b : v) r.push_back((uint8_t)b);
  return r;
}

TEST(TextureEncode, ChecksInOrder) {
  uint8_t src[64] = {};
  for (const Encoder& e : kEncoders) {
    SCOPED_TRACE(e.name);
    rvxtest::Guarded dst(16);
    EXPECT_EQ(e.fn(nullptr, 0, {0, 0}, dst.data()), rvxStatusNullPointer);
    EXPECT_EQ(e.fn(src, 0, {0, 0}, nullptr), rvxStatusNullPointer);
    EXPECT_EQ(e.fn(src, 0, {0, 0}, dst.data()), rvxStatusBadStep);
    EXPECT_EQ(e.fn(src, 16, {0, 1}, dst.data()), rvxStatusBadSize);
    EXPECT_EQ(e.fn(src, 16, {1, -1}, dst.data()), rvxStatusBadSize);
    for (size_t i = 0; i < 16; ++i) ASSERT_EQ(dst.data()[i], 0xA5);
    ASSERT_TRUE(dst.intact());
  }
}

// Blocks of 16 texels (given per texel) with the bytes the encoder rules give.
TEST(TextureEncode, KnownBlocks) {
  auto tile = [](auto f, int pb) {
    std::vector<uint8_t> t(16 * pb);
    for (int i = 0; i < 16; ++i) f(i, &t[pb * i]);
    return t;
  };
  struct Case {
    const char* what;
    int enc;
    std::vector<uint8_t> px;
    std::vector<uint8_t> want;
  };
  const Case cases[] = {
      {"alternating black and white: inset 15", 0,
       tile([](int i, uint8_t* p) { p[0] = p[1] = p[2] = i & 1 ? 255 : 0; p[3] = 9; }, 4),
       bytes({0x9E, 0xF7, 0x61, 0x08, 0x11, 0x11, 0x11, 0x11})},
      {"red ramp", 0, tile([](int i, uint8_t* p) { p[0] = (uint8_t)(17 * i); p[1] = p[2] = 0; p[3] = 255; }, 4),
       bytes({0x00, 0xF0, 0x00, 0x08, 0xD5, 0xFF, 0xAA, 0x02})},
      {"pairwise rule, not nearest: last texel index 0", 0,
       tile([](int i, uint8_t* p) {
         p[0] = i < 7 ? 19 : i < 15 ? 0 : 10;
         p[1] = i < 7 ? 19 : 0;
         p[2] = 0;
         p[3] = 0;
       }, 4),
       bytes({0x80, 0x10, 0x00, 0x00, 0x00, 0x40, 0x55, 0x15})},
      {"DXT3 alpha ramp", 1, tile([](int i, uint8_t* p) { p[0] = p[1] = p[2] = 0; p[3] = (uint8_t)(17 * i); }, 4),
       bytes({0x10, 0x32, 0x54, 0x76, 0x98, 0xBA, 0xDC, 0xFE, 0, 0, 0, 0, 0, 0, 0, 0})},
      {"BC4 ramp", 3, tile([](int i, uint8_t* p) { p[0] = (uint8_t)(17 * i); }, 1),
       bytes({0xF0, 0x0F, 0xC9, 0x6F, 0xB7, 0xE4, 0x26, 0x01})},
      {"BC4 uniform", 3, tile([](int, uint8_t* p) { p[0] = 100; }, 1),
       bytes({0x64, 0x64, 0x49, 0x92, 0x24, 0x49, 0x92, 0x24})},
      {"BC5 uniform", 4, tile([](int, uint8_t* p) { p[0] = 100; p[1] = 200; }, 2),
       bytes({0x64, 0x64, 0x49, 0x92, 0x24, 0x49, 0x92, 0x24, 0xC8, 0xC8, 0x49, 0x92, 0x24, 0x49, 0x92, 0x24})},
      {"YCoCg uniform neutral", 5, tile([](int, uint8_t* p) { p[0] = 50; p[1] = p[2] = 128; }, 3),
       bytes({0x32, 0x32, 0x49, 0x92, 0x24, 0x49, 0x92, 0x24, 0x03, 0x84, 0xE3, 0x7B, 0xAA, 0xAA, 0xAA, 0xAA})},
      {"YCoCg Co 0: lower endpoint held at 0", 5, tile([](int, uint8_t* p) { p[0] = 50; p[1] = 0; p[2] = 128; }, 3),
       bytes({0x32, 0x32, 0x49, 0x92, 0x24, 0x49, 0x92, 0x24, 0x00, 0x04, 0xE0, 0x03, 0xAA, 0xAA, 0xAA, 0xAA})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(encode(kEncoders[c.enc], c.px, 4, 4), c.want);
  }
}

// Prefix bytes of blocks where only part of the block is pinned down.
TEST(TextureEncode, KnownPrefixes) {
  {
    // Y ramp without inset: a0 255, a1 0.
    std::vector<uint8_t> t(48);
    for (int i = 0; i < 16; ++i) {
      t[3 * i] = (uint8_t)(17 * i);
      t[3 * i + 1] = 96 + 4 * i;   // Co rising 96..156
      t[3 * i + 2] = 160 - 4 * i;  // Cg falling: most texels on the anti-diagonal, Cg endpoints swapped
    }
    auto b = encode(kEncoders[5], t, 4, 4);
    EXPECT_EQ(std::vector<uint8_t>(b.begin(), b.begin() + 12),
              bytes({0xFF, 0x00, 0xC9, 0x6F, 0xB7, 0xE4, 0x26, 0x01, 0x61, 0xB2, 0xC1, 0x45}));
    for (int i = 0; i < 16; ++i) t[3 * i + 2] = 96 + 4 * i;  // Cg rising alongside: no swap
    b = encode(kEncoders[5], t, 4, 4);
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + 8, b.begin() + 12), bytes({0x81, 0xB5, 0x21, 0x42}));
  }
  // The scale code in the blue field at the thresholds 31/32 and 63/64.
  const struct {
    int co, code;
  } scale[] = {{128 + 31, 3}, {128 - 32, 1}, {128 + 63, 1}, {128 - 64, 0}};
  for (auto s : scale) {
    std::vector<uint8_t> t(48, 128);
    t[4] = (uint8_t)s.co;
    const auto b = encode(kEncoders[5], t, 4, 4);
    EXPECT_EQ(b[8] & 31, s.code) << s.co;
    EXPECT_EQ(b[10] & 31, s.code) << s.co;
  }
  // 1x1 images: the pixel fills the block.
  const std::vector<uint8_t> red = {255, 0, 0, 77};
  EXPECT_EQ(encode(kEncoders[0], red, 1, 1), bytes({0x00, 0xF8, 0x00, 0xF8, 0, 0, 0, 0}));
  EXPECT_EQ(encode(kEncoders[1], red, 1, 1),
            bytes({0x44, 0x44, 0x44, 0x44, 0x44, 0x44, 0x44, 0x44, 0x00, 0xF8, 0x00, 0xF8, 0, 0, 0, 0}));
  EXPECT_EQ(encode(kEncoders[2], red, 1, 1),
            bytes({0x4D, 0x4D, 0x49, 0x92, 0x24, 0x49, 0x92, 0x24, 0x00, 0xF8, 0x00, 0xF8, 0, 0, 0, 0}));
  // BC4 thresholds: with 0, 255 and fourteen w, t0 = 31 separates index 1 from 7.
  for (int wv : {31, 32}) {
    std::vector<uint8_t> t(16, (uint8_t)wv);
    t[0] = 0;
    t[1] = 255;
    const auto b = encode(kEncoders[3], t, 4, 4);
    EXPECT_EQ((b[2] >> 6) | ((b[3] & 1) << 2), wv == 31 ? 1 : 7);  // texel 2's index
  }
}

// The Cg endpoints change places only when more than 8 texels lie on the
// anti-diagonal.  Co and Cg take the four combinations of 56 and 200, four
// texels each (texel i: Co 200 when bit 1 of i is set, Cg 200 when bit 0 is):
// exactly 8 texels on the anti-diagonal, no swap.  By hand: m = 72, so the
// scale is 1 (code 0); both channels have mn 56, mx 200, r 144, hi =
// (3200 - 137) >> 4 = 191, lo = (896 + 137) >> 4 = 64; widened, Co 189 and
// 66, Cg 190 and 65; both midpoints 128.  Endpoint 0 (189, 190) gives
// color0 = 23 << 11 | 47 << 5 = 0xBDE0, endpoint 1 (66, 65) color1 = 8 << 11 |
// 16 << 5 = 0x4200.  Palette (189, 190), (66, 65), (148, 148), (107, 106):
// distances of (56, 56) are 267, 19, 184, 101 (index 1), of (56, 200) 143,
// 145, 144, 145 (index 0), of (200, 56) 145, 143, 144, 143 (index 1, the
// pairwise rule), of (200, 200) 21, 269, 104, 187 (index 0): indices 1, 0, 1,
// 0 repeating, bytes 0x11.  With one texel (56, 56) made (56, 200), 9 texels
// lie on the anti-diagonal and the Cg endpoints change places: color0 =
// 23 << 11 | 16 << 5 = 0xBA00, color1 = 8 << 11 | 47 << 5 = 0x45E0.
TEST(TextureEncode, YCoCgSwapsOnlyAboveEightAntiDiagonalTexels) {
  std::vector<uint8_t> t(48);
  for (int i = 0; i < 16; ++i) {
    t[3 * i] = 100;
    t[3 * i + 1] = i & 2 ? 200 : 56;
    t[3 * i + 2] = i & 1 ? 200 : 56;
  }
  EXPECT_EQ(encode(kEncoders[5], t, 4, 4),
            bytes({0x64, 0x64, 0x49, 0x92, 0x24, 0x49, 0x92, 0x24, 0xE0, 0xBD, 0x00, 0x42, 0x11, 0x11, 0x11, 0x11}));
  t[3 * 4 + 2] = 200;  // texel 4: (56, 56) becomes (56, 200)
  const auto b = encode(kEncoders[5], t, 4, 4);
  EXPECT_EQ(std::vector<uint8_t>(b.begin() + 8, b.begin() + 12), bytes({0x00, 0xBA, 0xE0, 0x45}));
}

// Edge tiles repeat the last column and row: a W x H image encodes like the
// padded image of whole blocks built here by that rule.  Exactly bw x bh
// blocks are written; padding bytes after each row are never read; a
// negative step reads a bottom-up image.
TEST(TextureEncode, WalkPaddingOrderAndSteps) {
  std::mt19937 rng(1);
  const RvxiRoiSize sizes[] = {{5, 5}, {6, 6}, {4, 1}, {1, 4}, {2, 2}, {13, 7}};
  for (const Encoder& e : kEncoders)
    for (RvxiRoiSize sz : sizes) {
      SCOPED_TRACE(testing::Message() << e.name << " " << sz.width << "x" << sz.height);
      const int W = sz.width, H = sz.height, pb = e.pixelBytes;
      const int bw = (W + 3) / 4, bh = (H + 3) / 4;
      std::vector<uint8_t> img((size_t)W * H * pb);
      for (auto& b : img) b = (uint8_t)rng();
      std::vector<uint8_t> padded((size_t)bw * 4 * bh * 4 * pb);
      for (int y = 0; y < bh * 4; ++y)
        for (int x = 0; x < bw * 4; ++x)
          memcpy(&padded[((size_t)y * bw * 4 + x) * pb],
                 &img[((size_t)std::min(y, H - 1) * W + std::min(x, W - 1)) * pb], pb);
      const auto want = encode(e, padded, bw * 4, bh * 4);
      EXPECT_EQ(want.size(), (size_t)bw * bh * e.blockBytes);
      // Rows with 5 bytes of garbage after each, top-down and bottom-up.
      const int stride = W * pb + 5;
      std::vector<uint8_t> strided((size_t)stride * H, 0xEE);
      for (int y = 0; y < H; ++y) memcpy(&strided[(size_t)y * stride], &img[(size_t)y * W * pb], W * pb);
      std::vector<uint8_t> flipped((size_t)stride * H, 0x11);
      for (int y = 0; y < H; ++y)
        memcpy(&flipped[(size_t)(H - 1 - y) * stride], &img[(size_t)y * W * pb], W * pb);
      for (int neg = 0; neg < 2; ++neg) {
        rvxtest::Guarded out(want.size());
        const uint8_t* src = neg ? &flipped[(size_t)(H - 1) * stride] : strided.data();
        ASSERT_EQ(e.fn(src, neg ? -stride : stride, sz, out.data()), rvxStatusOk);
        EXPECT_TRUE(out.intact());
        EXPECT_EQ(memcmp(out.data(), want.data(), want.size()), 0) << "negative step " << neg;
      }
    }
}

TEST(TextureEncode, AlphaPlaysNoPartInDXT1) {
  std::mt19937 rng(2);
  std::vector<uint8_t> a(16 * 16 * 4);
  for (auto& b : a) b = (uint8_t)rng();
  auto b = a;
  for (size_t i = 3; i < b.size(); i += 4) b[i] = (uint8_t)rng();
  EXPECT_EQ(encode(kEncoders[0], a, 16, 16), encode(kEncoders[0], b, 16, 16));
  // DXT5's colour half is the DXT1 block of the same texels.
  const auto d1 = encode(kEncoders[0], a, 16, 16), d5 = encode(kEncoders[2], a, 16, 16);
  for (int k = 0; k < 16; ++k) EXPECT_EQ(memcmp(&d5[16 * k + 8], &d1[8 * k], 8), 0);
}

// Our DXT blocks of a photograph decode the same in libsquish and in our
// decoders, with a PSNR not far below libsquish's own encoder; libsquish's
// blocks decode with ours to what libsquish decodes.
TEST(TextureEncode, PhotographRoundTripsWithLibsquish) {
  const textest::Rgba img = textest::loadRgba("coffee.ppm", 256, 192);
  ASSERT_GT(img.w, 0);
  const int W = img.w & ~3, H = img.h & ~3;
  std::vector<uint8_t> px((size_t)W * H * 4);
  for (int y = 0; y < H; ++y) memcpy(&px[(size_t)y * W * 4], &img.px[(size_t)y * img.w * 4], (size_t)W * 4);
  const int flags[3] = {squish::kDxt1, squish::kDxt3, squish::kDxt5};
  const Encoder* encs[3] = {&kEncoders[0], &kEncoders[1], &kEncoders[2]};
  RvxStatus (*decs[3])(const uint8_t*, uint8_t*, int, RvxiRoiSize) = {
      rvxiTextureDecodeBlockToRGBA_DXT1_8u_C1C4R, rvxiTextureDecodeBlockToRGBA_DXT3_8u_C1C4R,
      rvxiTextureDecodeBlockToRGBA_DXT5_8u_C1C4R};
  for (int f = 0; f < 3; ++f) {
    SCOPED_TRACE(encs[f]->name);
    const auto blocks = encode(*encs[f], px, W, H);
    std::vector<uint8_t> ours(px.size()), theirs(px.size());
    ASSERT_EQ(decs[f](blocks.data(), ours.data(), W * 4, {W, H}), rvxStatusOk);
    squish::DecompressImage(theirs.data(), W, H, blocks.data(), flags[f]);
    for (size_t i = 0; i < ours.size(); ++i) {
      if ((i & 3) != 3 || f == 0)
        ASSERT_EQ(ours[i], theirs[i]) << i;
      else if (f == 1)
        ASSERT_EQ(ours[i], theirs[i] & 0xF0);
      else
        ASSERT_LE(abs(ours[i] - theirs[i]), 1);
    }
    // Colour quality against libsquish's range fit and cluster fit.
    double rgb = 0, rgbRange = 0;
    {
      std::vector<uint8_t> sq((size_t)squish::GetStorageRequirements(W, H, flags[f]));
      squish::CompressImage(px.data(), W, H, sq.data(), flags[f] | squish::kColourRangeFit);
      std::vector<uint8_t> sd(px.size());
      squish::DecompressImage(sd.data(), W, H, sq.data(), flags[f]);
      for (int c = 0; c < 3; ++c) {
        rgb += textest::psnr(px.data(), ours.data(), (size_t)W * H, 4, c) / 3;
        rgbRange += textest::psnr(px.data(), sd.data(), (size_t)W * H, 4, c) / 3;
      }
      // libsquish's blocks through our decoder.
      std::vector<uint8_t> od(px.size());
      ASSERT_EQ(decs[f](sq.data(), od.data(), W * 4, {W, H}), rvxStatusOk);
      for (size_t i = 0; i < od.size(); ++i)
        if ((i & 3) != 3 || f == 0) {
          ASSERT_EQ(od[i], sd[i]);
        }
    }
    RecordProperty("psnr", std::to_string(rgb));
    EXPECT_GT(rgb, 30.0);
    EXPECT_GT(rgb, rgbRange - 1.5) << "ours " << rgb << " libsquish range fit " << rgbRange;
    if (f > 0) {
      const double a = textest::psnr(px.data(), ours.data(), (size_t)W * H, 4, 3);
      EXPECT_GT(a, f == 1 ? 28.0 : 38.0) << "alpha";
    }
  }
}

// BC4 and BC5 through our decoders and libsquish's: every texel within the
// error the eight-value palette allows: the inset (range / 16) plus half a
// palette step (range / 14) plus rounding.
TEST(TextureEncode, ChannelBlocksRoundTrip) {
  const textest::Rgba img = textest::loadRgba("astronaut.ppm", 128, 128);
  ASSERT_GT(img.w, 0);
  const int W = img.w, H = img.h;
  std::vector<uint8_t> one((size_t)W * H), two((size_t)W * H * 2);
  for (size_t i = 0; i < (size_t)W * H; ++i) {
    one[i] = img.px[4 * i + 1];
    two[2 * i] = img.px[4 * i];
    two[2 * i + 1] = img.px[4 * i + 2];
  }
  const auto b4 = encode(kEncoders[3], one, W, H);
  const auto b5 = encode(kEncoders[4], two, W, H);
  std::vector<uint8_t> d4(one.size()), d5(two.size());
  ASSERT_EQ(rvxiTextureDecodeBlock_BC4_8u_C1R(b4.data(), d4.data(), W, {W, H}), rvxStatusOk);
  ASSERT_EQ(rvxiTextureDecodeBlockToRG_BC5_8u_C1C2R(b5.data(), d5.data(), 2 * W, {W, H}), rvxStatusOk);
  for (int by = 0; by < H / 4; ++by)
    for (int bx = 0; bx < W / 4; ++bx) {
      int mn = 255, mx = 0;
      for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
          const int v = one[(size_t)(4 * by + y) * W + 4 * bx + x];
          mn = std::min(mn, v);
          mx = std::max(mx, v);
        }
      const int bound = (mx - mn) / 16 + (mx - mn) / 14 + 2;
      for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
          const size_t i = (size_t)(4 * by + y) * W + 4 * bx + x;
          ASSERT_LE(abs(one[i] - d4[i]), bound) << bx << "," << by;
        }
    }
  EXPECT_GT(textest::psnr(one.data(), d4.data(), one.size(), 1), 38.0);
  EXPECT_GT(textest::psnr(two.data(), d5.data(), one.size(), 2), 38.0);
}

// YCoCg-DXT5 of a photograph converted with the exact YCoCg formulas: the
// decoded block (Y in alpha; Co, Cg in red and green, scaled by the code in
// blue) reproduces the chroma closely.
TEST(TextureEncode, YCoCgRoundTrip) {
  const textest::Rgba img = textest::loadRgba("chelsea.ppm", 160, 128);
  ASSERT_GT(img.w, 0);
  const int W = img.w & ~3, H = img.h & ~3;
  std::vector<uint8_t> ycc((size_t)W * H * 3);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const uint8_t* p = &img.px[((size_t)y * img.w + x) * 4];
      const double r = p[0], g = p[1], b = p[2];
      uint8_t* d = &ycc[((size_t)y * W + x) * 3];
      d[0] = (uint8_t)lround(r / 4 + g / 2 + b / 4);
      d[1] = (uint8_t)std::clamp(lround((r - b) / 2 + 128), 0L, 255L);
      d[2] = (uint8_t)std::clamp(lround((-r + 2 * g - b) / 4 + 128), 0L, 255L);
    }
  const auto blocks = encode(kEncoders[5], ycc, W, H);
  std::vector<uint8_t> dec((size_t)W * H * 4);
  ASSERT_EQ(rvxiTextureDecodeBlockToRGBA_DXT5_8u_C1C4R(blocks.data(), dec.data(), W * 4, {W, H}), rvxStatusOk);
  std::vector<uint8_t> back(ycc.size());
  for (size_t i = 0; i < (size_t)W * H; ++i) {
    const int code = dec[4 * i + 2] >> 3, s = code + 1;
    ASSERT_TRUE(code == 0 || code == 1 || code == 3);
    back[3 * i] = dec[4 * i + 3];
    back[3 * i + 1] = (uint8_t)std::clamp((int)lround((dec[4 * i] - 128.0) / s + 128), 0, 255);
    back[3 * i + 2] = (uint8_t)std::clamp((int)lround((dec[4 * i + 1] - 128.0) / s + 128), 0, 255);
  }
  const size_t n = (size_t)W * H;
  EXPECT_GT(textest::psnr(ycc.data(), back.data(), n, 3, 0), 36.0);
  EXPECT_GT(textest::psnr(ycc.data(), back.data(), n, 3, 1), 36.0);
  EXPECT_GT(textest::psnr(ycc.data(), back.data(), n, 3, 2), 36.0);
}

}  // namespace
