// YCoCg-DXT5 encoding: luma Y in the interpolated (alpha) half of a DXT5
// block, chroma Co and Cg in the red and green fields of the colour half.
// Chroma close to neutral (128) is scaled up by 2 or 4 before quantisation
// for precision; the scale code (factor - 1: 0, 1 or 3) goes in the blue field.
// Endpoints come from the chroma bounding box shrunk by (range - 7) / 16 and
// flipped onto the anti-diagonal when most texels lie there.
#include "texture/texture.h"

namespace {
inline int iabs(int v) { return v < 0 ? -v : v; }
}  // namespace

void ownrj_EncodeBlockYCoCgDXT5_8u_C3(const uint8_t* tile, uint8_t* blk) {
  ownrj_EncodeChannelBlock_8u(tile, 3, false, blk);  // Y, without inset
  int co[16], cg[16];
  int m = 0;
  for (int i = 0; i < 16; ++i) {
    co[i] = tile[3 * i + 1];
    cg[i] = tile[3 * i + 2];
    const int a = iabs(co[i] - 128) > iabs(cg[i] - 128) ? iabs(co[i] - 128) : iabs(cg[i] - 128);
    m = a > m ? a : m;
  }
  const int code = (m <= 63 ? 1 : 0) + (m <= 31 ? 2 : 0);
  const int s = code + 1;
  int mn[2] = {255, 255}, mx[2] = {0, 0};
  for (int i = 0; i < 16; ++i) {
    co[i] = (co[i] - 128) * s + 128;
    cg[i] = (cg[i] - 128) * s + 128;
    mn[0] = co[i] < mn[0] ? co[i] : mn[0];
    mx[0] = co[i] > mx[0] ? co[i] : mx[0];
    mn[1] = cg[i] < mn[1] ? cg[i] : mn[1];
    mx[1] = cg[i] > mx[1] ? cg[i] : mx[1];
  }
  int hi[2], lo[2];
  for (int c = 0; c < 2; ++c) {
    const int r = mx[c] - mn[c];
    hi[c] = (16 * mx[c] - r + 7) >> 4;
    lo[c] = (16 * mn[c] + r - 7) >> 4;  // arithmetic shift: rounds toward minus infinity
    if (lo[c] < 0) lo[c] = 0;
  }
  // Widen as a decoder does: Co has 5 bits, Cg 6.
  int e0[2] = {(hi[0] & 0xF8) | (hi[0] >> 5), (hi[1] & 0xFC) | (hi[1] >> 6)};
  int e1[2] = {(lo[0] & 0xF8) | (lo[0] >> 5), (lo[1] & 0xFC) | (lo[1] >> 6)};
  const int midCo = (e0[0] + e1[0] + 1) >> 1, midCg = (e0[1] + e1[1] + 1) >> 1;
  int anti = 0;
  for (int i = 0; i < 16; ++i) anti += (co[i] >= midCo) != (cg[i] >= midCg);
  if (anti > 8) {
    const int t = e0[1];
    e0[1] = e1[1];
    e1[1] = t;
  }
  const uint32_t color0 = ((uint32_t)(e0[0] >> 3) << 11) | ((uint32_t)(e0[1] >> 2) << 5) | (uint32_t)code;
  const uint32_t color1 = ((uint32_t)(e1[0] >> 3) << 11) | ((uint32_t)(e1[1] >> 2) << 5) | (uint32_t)code;
  int pal[4][2];
  for (int c = 0; c < 2; ++c) {
    pal[0][c] = e0[c];
    pal[1][c] = e1[c];
    pal[2][c] = (2 * e0[c] + e1[c]) / 3;
    pal[3][c] = (e0[c] + 2 * e1[c]) / 3;
  }
  uint32_t indices = 0;
  for (int i = 0; i < 16; ++i) {
    int d[4];
    for (int k = 0; k < 4; ++k) d[k] = iabs(co[i] - pal[k][0]) + iabs(cg[i] - pal[k][1]);
    indices |= ownrj_IndexDXT1(d[0], d[1], d[2], d[3]) << (2 * i);
  }
  uint8_t* c = blk + 8;
  c[0] = (uint8_t)color0;
  c[1] = (uint8_t)(color0 >> 8);
  c[2] = (uint8_t)color1;
  c[3] = (uint8_t)(color1 >> 8);
  for (int k = 0; k < 4; ++k) c[4 + k] = (uint8_t)(indices >> (8 * k));
}

RVXJ_EXPORT RvxStatus rvxiTextureEncodeBlockFromYCoCg_DXT5_8u_C3C1R(const uint8_t* pSrc, int srcStep,
                                                                    RvxiRoiSize roiSize, uint8_t* pDst) {
  return ownrj_EncodeWalk<16, 3>(pSrc, srcStep, roiSize, pDst, ownrj_EncodeBlockYCoCgDXT5_8u_C3);
}
