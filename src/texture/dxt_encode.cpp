// DXT1 (BC1) and DXT3 (BC2) encoding.
//
// Each block is encoded in one pass with a fixed amount of work: the
// bounding box of the block's colours, shrunk by 1/16 of its extent in each
// channel, gives the two endpoints (truncated to 5:6:5, color0 from the high
// corner so that color0 >= color1 and decoders use four colours), and each
// texel takes its index from five pairwise comparisons of its city-block
// distances to the four palette colours that a decoder will form.
#include <emmintrin.h>

#include "texture/texture.h"

namespace {

inline void store16le(uint8_t* p, uint32_t v) {
  p[0] = (uint8_t)v;
  p[1] = (uint8_t)(v >> 8);
}

// |a - b| in 32-bit lanes (values 0..255*3).
inline __m128i absDiff(__m128i a, __m128i b) {
  const __m128i d = _mm_sub_epi32(a, b);
  const __m128i s = _mm_srai_epi32(d, 31);
  return _mm_sub_epi32(_mm_xor_si128(d, s), s);
}

}  // namespace

void ownrj_EncodeBlockDXT1_8u_C4(const uint8_t* tile, uint8_t* blk) {
  int mn[3] = {255, 255, 255}, mx[3] = {0, 0, 0};
  for (int i = 0; i < 16; ++i)
    for (int c = 0; c < 3; ++c) {
      const int v = tile[4 * i + c];
      mn[c] = v < mn[c] ? v : mn[c];
      mx[c] = v > mx[c] ? v : mx[c];
    }
  int hi[3], lo[3];
  for (int c = 0; c < 3; ++c) {
    const int inset = (mx[c] - mn[c]) >> 4;
    hi[c] = mx[c] - inset;
    lo[c] = mn[c] + inset;
  }
  const uint32_t color0 = ((hi[0] & 0xF8) << 8) | ((hi[1] & 0xFC) << 3) | (hi[2] >> 3);
  const uint32_t color1 = ((lo[0] & 0xF8) << 8) | ((lo[1] & 0xFC) << 3) | (lo[2] >> 3);
  // The colours a decoder forms: fields widened by bit replication, thirds truncated.
  int e[4][3];
  for (int k = 0; k < 2; ++k) {
    const int* v = k ? lo : hi;
    e[k][0] = (v[0] & 0xF8) | (v[0] >> 5);
    e[k][1] = (v[1] & 0xFC) | (v[1] >> 6);
    e[k][2] = (v[2] & 0xF8) | (v[2] >> 5);
  }
  for (int c = 0; c < 3; ++c) {
    e[2][c] = (2 * e[0][c] + e[1][c]) / 3;
    e[3][c] = (e[0][c] + 2 * e[1][c]) / 3;
  }
  __m128i pal[4][3];
  for (int k = 0; k < 4; ++k)
    for (int c = 0; c < 3; ++c) pal[k][c] = _mm_set1_epi32(e[k][c]);
  const __m128i one = _mm_set1_epi32(1);
  uint32_t indices = 0;
  for (int r = 0; r < 4; ++r) {
    // The four texels of tile row r side by side.
    const __m128i px = _mm_loadu_si128(reinterpret_cast<const __m128i*>(tile + 16 * r));
    const __m128i mask = _mm_set1_epi32(0xFF);
    const __m128i ch[3] = {_mm_and_si128(px, mask), _mm_and_si128(_mm_srli_epi32(px, 8), mask),
                           _mm_and_si128(_mm_srli_epi32(px, 16), mask)};
    __m128i d[4];
    for (int k = 0; k < 4; ++k)
      d[k] = _mm_add_epi32(_mm_add_epi32(absDiff(ch[0], pal[k][0]), absDiff(ch[1], pal[k][1])),
                           absDiff(ch[2], pal[k][2]));
    const __m128i b0 = _mm_cmpgt_epi32(d[0], d[3]), b1 = _mm_cmpgt_epi32(d[1], d[2]);
    const __m128i b2 = _mm_cmpgt_epi32(d[0], d[2]), b3 = _mm_cmpgt_epi32(d[1], d[3]);
    const __m128i b4 = _mm_cmpgt_epi32(d[2], d[3]);
    const __m128i low = _mm_and_si128(_mm_and_si128(b0, b4), one);
    const __m128i high = _mm_and_si128(_mm_or_si128(_mm_and_si128(b1, b2), _mm_and_si128(b0, b3)), one);
    alignas(16) uint32_t idx[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(idx), _mm_or_si128(low, _mm_slli_epi32(high, 1)));
    for (int c = 0; c < 4; ++c) indices |= idx[c] << (2 * (4 * r + c));
  }
  store16le(blk, color0);
  store16le(blk + 2, color1);
  store16le(blk + 4, indices & 0xFFFF);
  store16le(blk + 6, indices >> 16);
}

void ownrj_EncodeBlockDXT3_8u_C4(const uint8_t* tile, uint8_t* blk) {
  // Explicit alpha: the upper nibble of each alpha byte, texel i at bits 4i..4i+3.
  for (int i = 0; i < 16; i += 2) blk[i >> 1] = (uint8_t)((tile[4 * i + 3] >> 4) | (tile[4 * i + 7] & 0xF0));
  ownrj_EncodeBlockDXT1_8u_C4(tile, blk + 8);
}

RVXJ_EXPORT RvxStatus rvxiTextureEncodeBlockFromRGBA_DXT1_8u_C4C1R(const uint8_t* pSrc, int srcStep,
                                                                   RvxiRoiSize roiSize, uint8_t* pDst) {
  return ownrj_EncodeWalk<8, 4>(pSrc, srcStep, roiSize, pDst, ownrj_EncodeBlockDXT1_8u_C4);
}
RVXJ_EXPORT RvxStatus rvxiTextureEncodeBlockFromRGBA_DXT3_8u_C4C1R(const uint8_t* pSrc, int srcStep,
                                                                   RvxiRoiSize roiSize, uint8_t* pDst) {
  return ownrj_EncodeWalk<16, 4>(pSrc, srcStep, roiSize, pDst, ownrj_EncodeBlockDXT3_8u_C4);
}
