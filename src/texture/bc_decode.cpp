// BC1 (DXT1), BC2 (DXT3), BC3 (DXT5), BC4 and BC5 block decoding.
//
// Colour blocks: two 5:6:5 endpoints widened by bit replication and a 2-bit
// index per texel.  The one-third points are (2a + b) / 3 truncated, with no
// rounding term; BC1 switches to three colours plus transparent black when
// c0 <= c1, BC2 and BC3 always use four colours.  Interpolated channel
// blocks: two 8-bit endpoints and a 3-bit index; a0 > a1 gives six sevenths
// rounded ((7-k) a0 + k a1 + 3) / 7, otherwise four fifths rounded
// ((5-k) a0 + k a1 + 2) / 5 and the constants 0 and 255.
#include "texture/texture.h"

namespace {

inline uint32_t load16le(const uint8_t* p) { return (uint32_t)p[0] | ((uint32_t)p[1] << 8); }
inline uint32_t load32le(const uint8_t* p) {
  return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
}
inline uint64_t load48le(const uint8_t* p) {
  uint64_t v = 0;
  for (int i = 5; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

// Palette of a colour block as RGBA bytes (little-endian words R | G<<8 | B<<16 | A<<24).
inline void colourPalette(const uint8_t* blk, bool allowThree, uint32_t pal[4]) {
  const uint32_t c0 = load16le(blk), c1 = load16le(blk + 2);
  int e0[3], e1[3];
  {
    const int r0 = c0 >> 11, g0 = (c0 >> 5) & 63, b0 = c0 & 31;
    const int r1 = c1 >> 11, g1 = (c1 >> 5) & 63, b1 = c1 & 31;
    e0[0] = (r0 << 3) | (r0 >> 2);
    e0[1] = (g0 << 2) | (g0 >> 4);
    e0[2] = (b0 << 3) | (b0 >> 2);
    e1[0] = (r1 << 3) | (r1 >> 2);
    e1[1] = (g1 << 2) | (g1 >> 4);
    e1[2] = (b1 << 3) | (b1 >> 2);
  }
  int p2[3], p3[3];
  const bool four = !allowThree || c0 > c1;
  for (int c = 0; c < 3; ++c) {
    if (four) {
      p2[c] = (2 * e0[c] + e1[c]) / 3;
      p3[c] = (e0[c] + 2 * e1[c]) / 3;
    } else {
      p2[c] = (e0[c] + e1[c]) >> 1;
      p3[c] = 0;
    }
  }
  auto pack = [](const int* v, uint32_t a) {
    return (uint32_t)v[0] | ((uint32_t)v[1] << 8) | ((uint32_t)v[2] << 16) | (a << 24);
  };
  pal[0] = pack(e0, 255);
  pal[1] = pack(e1, 255);
  pal[2] = pack(p2, 255);
  pal[3] = pack(p3, four ? 255u : 0u);
}

// Texel i's RGBA word of a colour block; alpha replaced when `alpha` is given.
inline void writeColour(const uint8_t* blk, const uint32_t pal[4], const uint8_t* alpha, uint8_t* dst,
                        ptrdiff_t step) {
  const uint32_t idx = load32le(blk + 4);
  for (int y = 0; y < 4; ++y) {
    uint8_t* row = dst + y * step;
    for (int x = 0; x < 4; ++x) {
      const int i = 4 * y + x;
      uint32_t v = pal[(idx >> (2 * i)) & 3];
      if (alpha) v = (v & 0x00FFFFFFu) | ((uint32_t)alpha[i] << 24);
      memcpy(row + 4 * x, &v, 4);
    }
  }
}

// The 16 texel values of an interpolated channel block.
inline void channelValues(const uint8_t* blk, uint8_t out[16]) {
  const int a0 = blk[0], a1 = blk[1];
  uint8_t pal[8];
  pal[0] = (uint8_t)a0;
  pal[1] = (uint8_t)a1;
  if (a0 > a1) {
    for (int k = 1; k <= 6; ++k) pal[k + 1] = (uint8_t)(((7 - k) * a0 + k * a1 + 3) / 7);
  } else {
    for (int k = 1; k <= 4; ++k) pal[k + 1] = (uint8_t)(((5 - k) * a0 + k * a1 + 2) / 5);
    pal[6] = 0;
    pal[7] = 255;
  }
  const uint64_t bits = load48le(blk + 2);
  for (int i = 0; i < 16; ++i) out[i] = pal[(bits >> (3 * i)) & 7];
}

}  // namespace

void ownrj_DecodeBlockDXT1_8u_C4(const uint8_t* blk, uint8_t* dst, ptrdiff_t step) {
  uint32_t pal[4];
  colourPalette(blk, true, pal);
  writeColour(blk, pal, nullptr, dst, step);
}

void ownrj_DecodeBlockDXT3_8u_C4(const uint8_t* blk, uint8_t* dst, ptrdiff_t step) {
  uint8_t alpha[16];
  for (int i = 0; i < 16; ++i) alpha[i] = (uint8_t)(((blk[i >> 1] >> (4 * (i & 1))) & 15) << 4);
  uint32_t pal[4];
  colourPalette(blk + 8, false, pal);
  writeColour(blk + 8, pal, alpha, dst, step);
}

void ownrj_DecodeBlockDXT5_8u_C4(const uint8_t* blk, uint8_t* dst, ptrdiff_t step) {
  uint8_t alpha[16];
  channelValues(blk, alpha);
  uint32_t pal[4];
  colourPalette(blk + 8, false, pal);
  writeColour(blk + 8, pal, alpha, dst, step);
}

void ownrj_DecodeBlockBC4_8u_C1(const uint8_t* blk, uint8_t* dst, ptrdiff_t step) {
  uint8_t v[16];
  channelValues(blk, v);
  for (int y = 0; y < 4; ++y) memcpy(dst + y * step, v + 4 * y, 4);
}

void ownrj_DecodeBlockBC5_8u_C2(const uint8_t* blk, uint8_t* dst, ptrdiff_t step) {
  uint8_t v0[16], v1[16];
  channelValues(blk, v0);
  channelValues(blk + 8, v1);
  for (int y = 0; y < 4; ++y) {
    uint8_t* row = dst + y * step;
    for (int x = 0; x < 4; ++x) {
      row[2 * x] = v0[4 * y + x];
      row[2 * x + 1] = v1[4 * y + x];
    }
  }
}

RVXJ_EXPORT RvxStatus rvxiTextureDecodeBlockToRGBA_DXT1_8u_C1C4R(const uint8_t* pSrc, uint8_t* pDst, int dstStep,
                                                                 RvxiRoiSize roiSize) {
  return ownrj_DecodeWalk<8, 4>(pSrc, pDst, dstStep, roiSize, ownrj_DecodeBlockDXT1_8u_C4);
}
RVXJ_EXPORT RvxStatus rvxiTextureDecodeBlockToRGBA_DXT3_8u_C1C4R(const uint8_t* pSrc, uint8_t* pDst, int dstStep,
                                                                 RvxiRoiSize roiSize) {
  return ownrj_DecodeWalk<16, 4>(pSrc, pDst, dstStep, roiSize, ownrj_DecodeBlockDXT3_8u_C4);
}
RVXJ_EXPORT RvxStatus rvxiTextureDecodeBlockToRGBA_DXT5_8u_C1C4R(const uint8_t* pSrc, uint8_t* pDst, int dstStep,
                                                                 RvxiRoiSize roiSize) {
  return ownrj_DecodeWalk<16, 4>(pSrc, pDst, dstStep, roiSize, ownrj_DecodeBlockDXT5_8u_C4);
}
RVXJ_EXPORT RvxStatus rvxiTextureDecodeBlockToRG_BC5_8u_C1C2R(const uint8_t* pSrc, uint8_t* pDst, int dstStep,
                                                              RvxiRoiSize roiSize) {
  return ownrj_DecodeWalk<16, 2>(pSrc, pDst, dstStep, roiSize, ownrj_DecodeBlockBC5_8u_C2);
}
RVXJ_EXPORT RvxStatus rvxiTextureDecodeBlock_BC4_8u_C1R(const uint8_t* pSrc, uint8_t* pDst, int dstStep,
                                                        RvxiRoiSize roiSize) {
  return ownrj_DecodeWalk<8, 1>(pSrc, pDst, dstStep, roiSize, ownrj_DecodeBlockBC4_8u_C1);
}
