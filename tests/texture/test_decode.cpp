// Texture decoders: argument checks, the image walk (clipping, negative
// steps, nothing outside the region touched), hand-made blocks with texels
// derived from the published BC1-BC7 and BC6H formats, libsquish on random
// DXT blocks, and the BC7 decoder against the plain reference decoder.
#include <gtest/gtest.h>
#include <squish.h>

#include <algorithm>
#include <random>

#include "texhelp.h"
#include "texture/tables.h"

namespace {

using textest::BitWriter;

using Dec8 = RvxStatus (*)(const uint8_t*, uint8_t*, int, RvxiRoiSize);
RvxStatus bc6s(const uint8_t* s, uint8_t* d, int st, RvxiRoiSize r) {
  return rvxiTextureDecodeBlockToRGB_BC6_16s_C1C3R(s, reinterpret_cast<int16_t*>(d), st, r);
}
RvxStatus bc6u(const uint8_t* s, uint8_t* d, int st, RvxiRoiSize r) {
  return rvxiTextureDecodeBlockToRGB_BC6_16u_C1C3R(s, reinterpret_cast<uint16_t*>(d), st, r);
}

struct Decoder {
  const char* name;
  Dec8 fn;
  int blockBytes, pixelBytes;
};
const Decoder kDecoders[] = {
    {"DXT1", rvxiTextureDecodeBlockToRGBA_DXT1_8u_C1C4R, 8, 4},
    {"DXT3", rvxiTextureDecodeBlockToRGBA_DXT3_8u_C1C4R, 16, 4},
    {"DXT5", rvxiTextureDecodeBlockToRGBA_DXT5_8u_C1C4R, 16, 4},
    {"BC5", rvxiTextureDecodeBlockToRG_BC5_8u_C1C2R, 16, 2},
    {"BC4", rvxiTextureDecodeBlock_BC4_8u_C1R, 8, 1},
    {"BC7", rvxiTextureDecodeBlockToRGBA_BC7_8u_C1C4R, 16, 4},
    {"BC6s", bc6s, 16, 6},
    {"BC6u", bc6u, 16, 6},
};

// Decodes one block on its own (a 4x4 region).
std::vector<uint8_t> decodeOne(const Decoder& d, const uint8_t* blk) {
  std::vector<uint8_t> out(16 * d.pixelBytes);
  EXPECT_EQ(d.fn(blk, out.data(), 4 * d.pixelBytes, {4, 4}), rvxStatusOk);
  return out;
}

TEST(TextureDecode, ChecksInOrder) {
  uint8_t src[16] = {}, dst[96];
  for (const Decoder& d : kDecoders) {
    SCOPED_TRACE(d.name);
    memset(dst, 0x5A, sizeof dst);
    EXPECT_EQ(d.fn(nullptr, dst, 0, {0, 0}), rvxStatusNullPointer);
    EXPECT_EQ(d.fn(src, nullptr, 0, {0, 0}), rvxStatusNullPointer);
    EXPECT_EQ(d.fn(src, dst, 0, {0, 0}), rvxStatusBadStep);
    EXPECT_EQ(d.fn(src, dst, 16, {0, 1}), rvxStatusBadSize);
    EXPECT_EQ(d.fn(src, dst, 16, {1, 0}), rvxStatusBadSize);
    EXPECT_EQ(d.fn(src, dst, -16, {1, -5}), rvxStatusBadSize);
    for (uint8_t b : dst) ASSERT_EQ(b, 0x5A);
    // A step smaller than the row (even 1) is accepted.
    EXPECT_EQ(d.fn(src, dst, 1, {1, 1}), rvxStatusOk);
  }
}

// Every decoder, several region sizes, positive and negative steps with row
// padding: each pixel equals the texel its block defines, exactly bw x bh
// blocks are read (exact-size heap source) and nothing else is written.
TEST(TextureDecode, WalkClipsAndKeepsPadding) {
  std::mt19937 rng(7);
  const RvxiRoiSize sizes[] = {{1, 1}, {5, 5}, {17, 3}, {6, 6}, {8, 8}, {3, 9}};
  for (const Decoder& d : kDecoders) {
    for (RvxiRoiSize sz : sizes) {
      for (int neg = 0; neg < 2; ++neg) {
        SCOPED_TRACE(testing::Message() << d.name << " " << sz.width << "x" << sz.height << " neg " << neg);
        const int bw = (sz.width + 3) / 4, bh = (sz.height + 3) / 4;
        std::vector<uint8_t> src((size_t)bw * bh * d.blockBytes);
        for (auto& b : src) b = (uint8_t)rng();
        const int rowBytes = sz.width * d.pixelBytes, stride = rowBytes + 7;
        rvxtest::Guarded buf((size_t)stride * sz.height);
        memset(buf.data(), 0xA5, buf.size());
        uint8_t* origin = neg ? buf.data() + (size_t)stride * (sz.height - 1) : buf.data();
        const int step = neg ? -stride : stride;
        ASSERT_EQ(d.fn(src.data(), origin, step, sz), rvxStatusOk);
        ASSERT_TRUE(buf.intact());
        for (int by = 0; by < bh; ++by)
          for (int bx = 0; bx < bw; ++bx) {
            const auto ref = decodeOne(d, &src[((size_t)by * bw + bx) * d.blockBytes]);
            for (int y = 0; y < 4; ++y)
              for (int x = 0; x < 4; ++x) {
                const int X = 4 * bx + x, Y = 4 * by + y;
                if (X >= sz.width || Y >= sz.height) continue;
                const uint8_t* got = origin + (ptrdiff_t)Y * step + X * d.pixelBytes;
                ASSERT_EQ(memcmp(got, &ref[(y * 4 + x) * d.pixelBytes], d.pixelBytes), 0) << X << "," << Y;
              }
          }
        // Row padding untouched.
        for (int y = 0; y < sz.height; ++y)
          for (int k = rowBytes; k < stride; ++k) ASSERT_EQ(buf.data()[(size_t)y * stride + k], 0xA5);
      }
    }
  }
}

// ---- BC1-BC5 hand-made blocks ----

std::vector<uint8_t> colourBlock(uint16_t c0, uint16_t c1, uint32_t idx) {
  return {(uint8_t)c0, (uint8_t)(c0 >> 8), (uint8_t)c1, (uint8_t)(c1 >> 8),
          (uint8_t)idx, (uint8_t)(idx >> 8), (uint8_t)(idx >> 16), (uint8_t)(idx >> 24)};
}

// Texel i of a decoded RGBA block as one word R | G << 8 | B << 16 | A << 24.
uint32_t texel(const std::vector<uint8_t>& px, int i) {
  return (uint32_t)px[4 * i] | (uint32_t)px[4 * i + 1] << 8 | (uint32_t)px[4 * i + 2] << 16 |
         (uint32_t)px[4 * i + 3] << 24;
}
uint32_t rgba(int r, int g, int b, int a) { return (uint32_t)r | (uint32_t)g << 8 | (uint32_t)b << 16 | (uint32_t)a << 24; }

TEST(TextureDecode, DXT1Palettes) {
  struct Case {
    uint16_t c0, c1;
    uint32_t want[4];
  } cases[] = {
      // Four colours: thirds truncated.
      {0xFFFF, 0x0000, {rgba(255, 255, 255, 255), rgba(0, 0, 0, 255), rgba(170, 170, 170, 255), rgba(85, 85, 85, 255)}},
      // c0 == c1: three colours and transparent black.  0x1234: r 2, g 17, b 20.
      {0x1234, 0x1234, {rgba(16, 69, 165, 255), rgba(16, 69, 165, 255), rgba(16, 69, 165, 255), 0}},
      // Unsigned comparison: 0x8000 > 0x7FFF, four colours.
      {0x8000, 0x7FFF, {rgba(132, 0, 0, 255), rgba(123, 255, 255, 255), rgba(129, 85, 85, 255), rgba(126, 170, 170, 255)}},
      // c0 < c1: midpoint (e0 + e1) >> 1 = 127.
      {0x0000, 0xFFFF, {rgba(0, 0, 0, 255), rgba(255, 255, 255, 255), rgba(127, 127, 127, 255), 0}},
  };
  const Decoder& d = kDecoders[0];
  for (const Case& c : cases) {
    const auto px = decodeOne(d, colourBlock(c.c0, c.c1, 0xE4E4E4E4u).data());  // texel i: index i & 3
    for (int i = 0; i < 16; ++i) EXPECT_EQ(texel(px, i), c.want[i & 3]) << std::hex << c.c0 << " texel " << i;
  }
}

TEST(TextureDecode, DXT3AlphaAndFourColours) {
  // Alpha nibbles 0, 8, 15, 1 repeated; colour c0 < c1 still gives thirds.
  std::vector<uint8_t> blk = {0x80, 0x1F, 0x80, 0x1F, 0x80, 0x1F, 0x80, 0x1F};
  const auto col = colourBlock(0x0000, 0xFFFF, 0xE4E4E4E4u);
  blk.insert(blk.end(), col.begin(), col.end());
  const auto px = decodeOne(kDecoders[1], blk.data());
  const int alpha[4] = {0, 128, 240, 16};
  const int grey[4] = {0, 255, 85, 170};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(texel(px, i), rgba(grey[i & 3], grey[i & 3], grey[i & 3], alpha[i & 3])) << i;
}

// Interpolated channel block whose texel i has index i & 7.
std::vector<uint8_t> channelBlock(int a0, int a1) {
  BitWriter w;
  w.put(a0, 8);
  w.put(a1, 8);
  for (int i = 0; i < 16; ++i) w.put(i & 7, 3);
  return std::vector<uint8_t>(w.b, w.b + 8);
}

TEST(TextureDecode, ChannelBlocksOfDXT5BC4BC5) {
  struct Case {
    int a0, a1, want[8];
  } cases[] = {
      {255, 0, {255, 0, 219, 182, 146, 109, 73, 36}},
      {0, 255, {0, 255, 51, 102, 153, 204, 0, 255}},
      {77, 77, {77, 77, 77, 77, 77, 77, 0, 255}},
      {100, 30, {100, 30, 90, 80, 70, 60, 50, 40}},  // (6*100 + 30 + 3) / 7 = 90, ...
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.a0);
    const auto ch = channelBlock(c.a0, c.a1);
    const auto bc4 = decodeOne(kDecoders[4], ch.data());
    for (int i = 0; i < 16; ++i) EXPECT_EQ(bc4[i], c.want[i & 7]);
    // BC5: second channel from an all-index-1 block of (9, 200): 200.
    auto two = ch;
    const uint8_t second[8] = {9, 200, 0x49, 0x92, 0x24, 0x49, 0x92, 0x24};
    two.insert(two.end(), second, second + 8);
    const auto bc5 = decodeOne(kDecoders[3], two.data());
    for (int i = 0; i < 16; ++i) {
      EXPECT_EQ(bc5[2 * i], c.want[i & 7]);
      EXPECT_EQ(bc5[2 * i + 1], 200);
    }
    // DXT5: alpha from the channel block, colour in four-colour mode.
    auto dxt5 = ch;
    const auto col = colourBlock(0x0000, 0xFFFF, 0);
    dxt5.insert(dxt5.end(), col.begin(), col.end());
    const auto px = decodeOne(kDecoders[2], dxt5.data());
    for (int i = 0; i < 16; ++i) EXPECT_EQ(texel(px, i), rgba(0, 0, 0, c.want[i & 7]));
  }
}

// libsquish decodes random DXT1/DXT3/DXT5 blocks to the same texels.  Its
// DXT3 alpha widens the nibble to 8 bits by replication (15 -> 255), ours
// multiplies by 16, so the upper nibble is compared there.
TEST(TextureDecode, RandomBlocksMatchLibsquish) {
  std::mt19937 rng(11);
  const int flags[3] = {squish::kDxt1, squish::kDxt3, squish::kDxt5};
  for (int f = 0; f < 3; ++f) {
    const Decoder& d = kDecoders[f];
    int alphaOff = 0;
    for (int n = 0; n < 3000; ++n) {
      uint8_t blk[16];
      for (auto& b : blk) b = (uint8_t)rng();
      if (n % 3 == 0 && f > 0) blk[0] = blk[1];  // equal alpha endpoints
      uint8_t ref[64];
      squish::Decompress(ref, blk, flags[f]);
      const auto px = decodeOne(d, blk);
      for (int i = 0; i < 64; ++i) {
        if ((i & 3) != 3 || f == 0) {
          ASSERT_EQ(px[i], ref[i]) << d.name << " block " << n << " byte " << i;
        } else if (f == 1) {
          ASSERT_EQ(px[i], ref[i] & 0xF0) << "DXT3 alpha";
        } else {
          ASSERT_LE(abs((int)px[i] - ref[i]), 1) << "DXT5 alpha";
          alphaOff += px[i] != ref[i];
        }
      }
    }
    if (f == 2) RecordProperty("dxt5AlphaDiffers", alphaOff);
  }
}

// ---- BC7 ----

TEST(TextureDecode, BC7SpecialBlocks) {
  const Decoder& d = kDecoders[5];
  uint8_t blk[16];
  memset(blk, 0, 16);
  for (uint8_t b : decodeOne(d, blk)) EXPECT_EQ(b, 0);  // reserved: transparent black
  memset(blk, 0xFF, 16);
  for (uint8_t b : decodeOne(d, blk)) EXPECT_EQ(b, 255);  // mode 0, every endpoint 31 with p-bit 1
}

TEST(TextureDecode, BC7Mode6Ramp) {
  BitWriter w;
  w.put(1u << 6, 7);
  for (int c = 0; c < 4; ++c) {
    w.put(127, 7);
    w.put(0, 7);
  }
  w.put(1, 1);  // p-bit of endpoint 0: 127 -> 255
  w.put(0, 1);
  for (int i = 0; i < 16; ++i) w.put(i, i == 0 ? 3 : 4);
  ASSERT_EQ(w.pos, 128);
  const auto px = decodeOne(kDecoders[5], w.b);
  const int want[16] = {255, 239, 219, 203, 187, 171, 151, 135, 120, 104, 84, 68, 52, 36, 16, 0};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(texel(px, i), rgba(want[i], want[i], want[i], want[i])) << i;
}

// Mode 4: colour endpoints 0 and 31 (-> 0, 255), alpha 0 and 63 (-> 0, 255);
// the 2-bit set holds i & 3, the 3-bit set i & 7 (texel 0 shortened in both).
std::vector<uint8_t> mode4Block(int rotation, int isel) {
  BitWriter w;
  w.put(1u << 4, 5);
  w.put(rotation, 2);
  w.put(isel, 1);
  for (int c = 0; c < 3; ++c) {
    w.put(0, 5);
    w.put(31, 5);
  }
  w.put(0, 6);
  w.put(63, 6);
  for (int i = 0; i < 16; ++i) w.put(i & 3, i == 0 ? 1 : 2);
  for (int i = 0; i < 16; ++i) w.put(i & 7, i == 0 ? 2 : 3);
  EXPECT_EQ(w.pos, 128);
  return std::vector<uint8_t>(w.b, w.b + 16);
}

TEST(TextureDecode, BC7Mode4IndexSelectionAndRotation) {
  const int w2[4] = {0, 21, 43, 64}, w3[8] = {0, 9, 18, 27, 37, 46, 55, 64};
  auto lerp = [](int w) { return (w * 255 + 32) >> 6; };
  for (int isel = 0; isel < 2; ++isel)
    for (int rot = 0; rot < 4; ++rot) {
      const auto px = decodeOne(kDecoders[5], mode4Block(rot, isel).data());
      for (int i = 0; i < 16; ++i) {
        const int c = lerp(isel ? w3[i & 7] : w2[i & 3]), a = lerp(isel ? w2[i & 3] : w3[i & 7]);
        int v[4] = {c, c, c, a};
        if (rot) std::swap(v[3], v[rot - 1]);
        EXPECT_EQ(texel(px, i), rgba(v[0], v[1], v[2], v[3])) << "isel " << isel << " rot " << rot << " texel " << i;
      }
    }
}

// Mode 1 (shared p-bits) by hand: partition 13 puts texels 0-7 in subset 0
// and 8-15 in subset 1.  Subset 0: R 0..63 with p-bit 1 -> 1..255; subset 1:
// G 32..32 with p-bit 0 -> 130.  Indices: texel i holds i & 7.
TEST(TextureDecode, BC7Mode1SharedPBits) {
  BitWriter w;
  w.put(2, 2);
  w.put(13, 6);
  const int r[4] = {0, 63, 10, 10}, g[4] = {0, 0, 32, 32}, b[4] = {0, 0, 0, 0};
  for (int k = 0; k < 4; ++k) w.put(r[k], 6);
  for (int k = 0; k < 4; ++k) w.put(g[k], 6);
  for (int k = 0; k < 4; ++k) w.put(b[k], 6);
  w.put(1, 1);
  w.put(0, 1);
  for (int i = 0; i < 16; ++i) w.put(i & 7, (i == 0 || i == 15) ? 2 : 3);  // anchor of subset 1 is texel 15
  ASSERT_EQ(w.pos, 128);
  const auto px = decodeOne(kDecoders[5], w.b);
  const int w3[8] = {0, 9, 18, 27, 37, 46, 55, 64};
  for (int i = 0; i < 16; ++i) {
    const int wt = w3[i & 7];
    if (i < 8) {
      // Endpoint 0: (0 << 1 | 1) = 1 -> 7 bits 0000001 -> 2 | 0 = 2; endpoint 1: 127 -> 255.
      const int R = ((64 - wt) * 2 + wt * 255 + 32) >> 6;
      const int B0 = 2;  // 0 with p-bit 1 widened
      EXPECT_EQ(texel(px, i), rgba(R, B0, B0, 255)) << i;
    } else {
      // 10 with p-bit 0 = 20 -> 7 bits: (20 << 1) | (20 >> 6) = 40; G 32 -> 64 -> 129.
      EXPECT_EQ(texel(px, i), rgba(40, 129, 0, 255)) << i;
    }
  }
}

TEST(TextureDecode, BC7RandomBlocksMatchReference) {
  std::mt19937 rng(3);
  for (int n = 0; n < 8000; ++n) {
    uint8_t blk[16];
    for (auto& b : blk) b = (uint8_t)rng();
    const int mode = n % 9;  // 8: reserved
    blk[0] = mode == 8 ? 0 : (uint8_t)((blk[0] << (mode + 1)) | (1u << mode));
    uint8_t ref[64];
    textest::refDecodeBC7(blk, ref);
    const auto px = decodeOne(kDecoders[5], blk);
    ASSERT_EQ(memcmp(px.data(), ref, 64), 0) << "mode " << mode << " block " << n;
  }
}

// Every entry of the library's partition, anchor, weight and mode tables
// against the tests' own tables of the published format description.
TEST(TextureTables, MatchThePublishedTables) {
  using namespace textest;
  // The tests' tables agree with themselves: every anchor lies in its subset.
  for (int p = 0; p < 64; ++p) {
    EXPECT_EQ(refSubset(2, p, 0), 0) << p;
    EXPECT_EQ(refSubset(2, p, refAnchor(2, p, 1)), 1) << p;
    EXPECT_EQ(refSubset(3, p, 0), 0) << p;
    EXPECT_EQ(refSubset(3, p, refAnchor(3, p, 1)), 1) << p;
    EXPECT_EQ(refSubset(3, p, refAnchor(3, p, 2)), 2) << p;
  }
  const int kCase2[4] = {2, 6, 8, 15};
  const int kCase3[14][2] = {{3, 5},  {3, 8},  {3, 15}, {5, 10},  {5, 15},  {6, 8},   {6, 10},
                             {6, 15}, {8, 9},  {8, 10}, {8, 15}, {10, 15}, {12, 15}, {13, 15}};
  for (int p = 0; p < 64; ++p) {
    for (int i = 0; i < 16; ++i) {
      EXPECT_EQ(rvxBC7Partition2[p][i], refSubset(2, p, i)) << "partition2 " << p << " texel " << i;
      EXPECT_EQ(rvxBC7Partition3[p][i], refSubset(3, p, i)) << "partition3 " << p << " texel " << i;
    }
    for (int subsets = 1; subsets <= 3; ++subsets)
      for (int s = 0; s < subsets; ++s)
        EXPECT_EQ(rvxBC7Anchor[subsets - 1][p][s], refAnchor(subsets, p, s))
            << "anchor " << subsets << " " << p << " " << s;
    ASSERT_GE(rvxBC7Anchor2Case.v[p], 0);
    ASSERT_LT(rvxBC7Anchor2Case.v[p], 4);
    EXPECT_EQ(kCase2[rvxBC7Anchor2Case.v[p]], refAnchor(2, p, 1)) << p;
    ASSERT_GE(rvxBC7Anchor3Case.v[p], 0);
    ASSERT_LT(rvxBC7Anchor3Case.v[p], 14);
    const int a = refAnchor(3, p, 1), b = refAnchor(3, p, 2);
    EXPECT_EQ(kCase3[rvxBC7Anchor3Case.v[p]][0], std::min(a, b)) << p;
    EXPECT_EQ(kCase3[rvxBC7Anchor3Case.v[p]][1], std::max(a, b)) << p;
  }
  // BC6H: the first 32 two-subset partitions and their anchors.
  const int kCase6[3] = {2, 8, 15};
  for (int p = 0; p < 32; ++p) {
    ASSERT_GE(rvxBC6Anchor2Case.v[p], 0);
    ASSERT_LT(rvxBC6Anchor2Case.v[p], 3);
    EXPECT_EQ(kCase6[rvxBC6Anchor2Case.v[p]], refAnchor(2, p, 1)) << p;
  }
  // Weights, in both widths, and through the array indexed by bit count.
  for (int bits = 2; bits <= 4; ++bits)
    for (int i = 0; i < (1 << bits); ++i) {
      EXPECT_EQ(rvxBC7Weights[bits][i], refWeight(bits, i)) << bits << " " << i;
      if (bits == 3) {
        EXPECT_EQ(rvxBC7Weights3_32[i], refWeight(3, i)) << i;
      }
      if (bits == 4) {
        EXPECT_EQ(rvxBC7Weights4_32[i], refWeight(4, i)) << i;
      }
    }
  // Mode of the first byte: BC7 the lowest set bit; BC6H the two or five
  // low bits of the published mode codes (reserved codes 14 and above).
  const int kBC6Code[14] = {0, 1, 2, 6, 10, 14, 18, 22, 26, 30, 3, 7, 11, 15};
  for (int b = 0; b < 256; ++b) {
    int m7 = 0;
    while (m7 < 8 && !((b >> m7) & 1)) ++m7;
    EXPECT_EQ(rvxBC7ModeOfByte.v[b], m7) << b;
    int m6 = -1;
    for (int m = 0; m < 14; ++m)
      if ((m < 2 ? (b & 3) : (b & 31)) == kBC6Code[m]) m6 = m;
    if (m6 < 0) {
      EXPECT_GE(rvxBC6ModeOfByte.v[b], 14) << b;
      EXPECT_LE(rvxBC6ModeOfByte.v[b], 17) << b;
    } else {
      EXPECT_EQ(rvxBC6ModeOfByte.v[b], m6) << b;
    }
  }
  // BC7 mode parameters against the reference decoder's.
  for (int m = 0; m < 8; ++m) {
    const RefMode& r = kRefModes[m];
    const RvxiBC7ModeInfo& mi = rvxBC7ModeTable[m];
    const int pb = r.epb ? 2 * r.ns : r.spb ? r.ns : 0;
    EXPECT_EQ((int)mi.subsetsMinus1, r.ns - 1) << m;
    EXPECT_EQ((int)mi.partitionBits, r.pb) << m;
    EXPECT_EQ((int)mi.pBits, pb) << m;
    EXPECT_EQ((int)mi.rotationBits, r.rb) << m;
    EXPECT_EQ((int)mi.indexSelectionBits, r.isb) << m;
    EXPECT_EQ((int)mi.indexBits, r.ib) << m;
    EXPECT_EQ((int)mi.secondIndexBits, r.ib2) << m;
    for (int c = 0; c < 4; ++c) {
      const int bits = c < 3 ? r.cb : r.ab;
      EXPECT_EQ((int)((mi.colorBits >> (8 * c)) & 255), bits) << m << " " << c;
      EXPECT_EQ((int)((mi.endpointBits >> (8 * c)) & 255), bits ? bits + (pb ? 1 : 0) : 0) << m << " " << c;
    }
  }
  // BC6H bit counts of the published mode table (modes in published order).
  const int kBase[14] = {10, 7, 11, 11, 11, 9, 8, 8, 8, 6, 10, 11, 12, 16};
  const int kDelta[14][3] = {{5, 5, 5}, {6, 6, 6}, {5, 4, 4}, {4, 5, 4},    {4, 4, 5},
                             {5, 5, 5}, {6, 5, 5}, {5, 6, 5}, {5, 5, 6},    {6, 6, 6},
                             {10, 10, 10}, {9, 9, 9}, {8, 8, 8}, {4, 4, 4}};
  for (int m = 0; m < 14; ++m) {
    EXPECT_EQ(rvxBC6BaseBits[m], kBase[m]) << m;
    EXPECT_EQ(rvxBC6DeltaBitsR[m], kDelta[m][0]) << m;
    EXPECT_EQ(rvxBC6DeltaBitsG[m], kDelta[m][1]) << m;
    EXPECT_EQ(rvxBC6DeltaBitsB[m], kDelta[m][2]) << m;
    EXPECT_EQ(rvxBC6Transformed[m], m == 9 || m == 10 ? 0 : 1) << m;
  }
}

// ---- BC6H ----

// A decoded BC6H block as 48 16-bit values.
std::vector<uint16_t> bc6(bool sgn, const uint8_t* blk) {
  std::vector<uint16_t> out(48);
  EXPECT_EQ(sgn ? rvxiTextureDecodeBlockToRGB_BC6_16s_C1C3R(blk, reinterpret_cast<int16_t*>(out.data()), 24, {4, 4})
                : rvxiTextureDecodeBlockToRGB_BC6_16u_C1C3R(blk, out.data(), 24, {4, 4}),
            rvxStatusOk);
  return out;
}

TEST(TextureDecode, BC6ReservedModesGiveZero) {
  for (int code : {19, 23, 27, 31}) {
    uint8_t blk[16];
    memset(blk, 0xFF, 16);
    blk[0] = (uint8_t)(0xE0 | code);
    for (int s = 0; s < 2; ++s)
      for (uint16_t v : bc6(s, blk)) EXPECT_EQ(v, 0) << code;
  }
}

// Mode 10 (published mode 11): 10-bit endpoints, untransformed, one region.
TEST(TextureDecode, BC6Mode10Unquantisation) {
  BitWriter w;
  w.put(3, 5);
  w.put(1023, 10);
  w.put(1023, 10);
  w.put(1023, 10);  // base all ones; x = 0; all indices 0
  for (uint16_t v : bc6(false, w.b)) EXPECT_EQ(v, 0x7BFF);
  BitWriter s;
  s.put(3, 5);
  s.put(0x200, 10);  // R -512 -> -32767
  s.put(0x1FF, 10);  // G 511 -> 32767
  s.put(0, 10);
  const auto px = bc6(true, s.b);
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(px[3 * i], 0xFBFF);
    EXPECT_EQ(px[3 * i + 1], 0x7BFF);
    EXPECT_EQ(px[3 * i + 2], 0);
  }
}

// Mode 0 (published mode 1): base at bits 5-34, deltas rx 35-39, gx 45-49,
// bx 55-59; texel 1 (region 0 of partition 0) with index 7 (weight 64) sits
// at bits 84-86.
TEST(TextureDecode, BC6Mode0DeltaWraps) {
  for (int sgn = 0; sgn < 2; ++sgn) {
    BitWriter w;
    w.at(0, 0, 2);
    const uint32_t base = sgn ? 511 : 0, delta = sgn ? 1 : 31;  // unsigned: -1 wraps to 1023; signed: 512 -> -512
    w.at(5, base, 10);
    w.at(15, base, 10);
    w.at(25, base, 10);
    w.at(35, delta, 5);
    w.at(45, delta, 5);
    w.at(55, delta, 5);
    w.at(84, 7, 3);
    const auto px = bc6(sgn, w.b);
    for (int c = 0; c < 3; ++c) EXPECT_EQ(px[3 + c], sgn ? 0xFBFF : 0x7BFF) << "signed " << sgn;
  }
}

// The reversed high bits of the 12- and 16-bit base endpoints.
TEST(TextureDecode, BC6ReversedHighBits) {
  BitWriter m13;
  m13.put(15, 5);
  m13.at(39, 1, 1);  // R base bit 15
  // 0x8000 unquantised unchanged: (32768 * 31) >> 6 = 0x3E00 (unsigned);
  // signed: -32768 -> magnitude (32768 * 31) >> 5 = 0x7C00.
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(bc6(false, m13.b)[3 * i], 0x3E00);
    EXPECT_EQ(bc6(true, m13.b)[3 * i], 0xFC00);
    EXPECT_EQ(bc6(false, m13.b)[3 * i + 1], 0);
  }
  BitWriter m12;
  m12.put(11, 5);
  m12.at(43, 1, 1);  // R base bit 11: 2048 of 12 bits -> ((2048 << 16) + 0x8000) >> 12 = 32776
  for (int i = 0; i < 16; ++i) EXPECT_EQ(bc6(false, m12.b)[3 * i], (32776 * 31) >> 6);
}

// Partitions 17, 18 and 23 put the shortened index of region 1 at texels 2, 8
// and 15: with every index bit set those texels (and texel 0) read index 3.
TEST(TextureDecode, BC6AnchorTexels) {
  const int parts[3] = {17, 18, 23}, anchors[3] = {2, 8, 15};
  for (int k = 0; k < 3; ++k) {
    BitWriter w;
    w.at(0, 0, 2);
    w.at(35, 15, 5);  // rx = +15: region 0 R from 0 to 15
    w.at(71, 15, 5);  // rz = +15: region 1 R from 0 to 15
    w.at(77, parts[k], 5);
    for (int b = 82; b < 128; ++b) w.at(b, 1, 1);
    const auto px = bc6(false, w.b);
    // 15 of 10 bits -> ((15 << 16) + 0x8000) >> 10 = 992; weight 64 -> 992 * 31 >> 6 = 480;
    // weight 27 -> (27 * 992 + 32) >> 6 = 419 -> 419 * 31 >> 6 = 202.
    for (int i = 0; i < 16; ++i) {
      const bool shortIdx = i == 0 || i == anchors[k];
      EXPECT_EQ(px[3 * i], shortIdx ? 202 : 480) << "partition " << parts[k] << " texel " << i;
    }
  }
}

TEST(TextureDecode, BC6RandomBlocksStayFinite) {
  std::mt19937 rng(5);
  for (int n = 0; n < 20000; ++n) {
    uint8_t blk[16];
    for (auto& b : blk) b = (uint8_t)rng();
    const bool mode13 = (blk[0] & 31) == 15;
    for (int s = 0; s < 2; ++s)
      for (uint16_t v : bc6(s, blk)) {
        if (s)
          ASSERT_LE(v & 0x7FFF, mode13 ? 0x7C00 : 0x7BFF) << n;
        else
          ASSERT_LE(v, 0x7BFF) << n;
      }
  }
}

}  // namespace
