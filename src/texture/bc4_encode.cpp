// Interpolated single-channel blocks (BC4; the alpha half of DXT5; both
// halves of BC5).
//
// The endpoints are the block's range shrunk by 1/16 of its extent
// (a0 = max - inset >= a1 = min + inset, so decoders use the eight-value
// mode).  Seven thresholds, each about halfway between two neighbouring
// palette values and found once per block, sort the texels: a texel's index
// follows from how many thresholds it does not exceed, with no division and
// no search per texel.
#include <emmintrin.h>

#include "texture/texture.h"

void ownrj_EncodeChannelBlock_8u(const uint8_t* v, int stride, bool inset, uint8_t* blk) {
  int mn = 255, mx = 0;
  alignas(16) int32_t val[16];
  for (int i = 0; i < 16; ++i) {
    val[i] = v[i * stride];
    mn = val[i] < mn ? val[i] : mn;
    mx = val[i] > mx ? val[i] : mx;
  }
  const int in = inset ? (mx - mn) >> 4 : 0;
  const int a0 = mx - in, a1 = mn + in;
  const int bias = (a0 - a1) / 14;
  // t0 between a1 and the value 1/7 of the way to a0; tk between the values
  // k/7 and (k+1)/7 of the way, rounded down.
  __m128i t[7];
  t[0] = _mm_set1_epi32(a1 + bias);
  for (int k = 1; k <= 6; ++k) t[k] = _mm_set1_epi32(((7 - k) * a1 + k * a0) / 7 + bias);
  uint64_t bits = 0;
  for (int r = 0; r < 4; ++r) {
    const __m128i x = _mm_load_si128(reinterpret_cast<const __m128i*>(val + 4 * r));
    // c = number of thresholds t with x <= t, counted as 0 - sum(-1 masks).
    __m128i c = _mm_setzero_si128();
    for (int k = 0; k < 7; ++k) c = _mm_sub_epi32(c, _mm_xor_si128(_mm_cmpgt_epi32(x, t[k]), _mm_set1_epi32(-1)));
    alignas(16) int32_t cnt[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(cnt), c);
    for (int j = 0; j < 4; ++j) {
      uint32_t idx = (uint32_t)(cnt[j] + 1) & 7;
      if (idx < 2) idx ^= 1;
      bits |= (uint64_t)idx << (3 * (4 * r + j));
    }
  }
  blk[0] = (uint8_t)a0;
  blk[1] = (uint8_t)a1;
  for (int i = 0; i < 6; ++i) blk[2 + i] = (uint8_t)(bits >> (8 * i));
}

void ownrj_EncodeBlockBC4_8u_C1(const uint8_t* tile, uint8_t* blk) { ownrj_EncodeChannelBlock_8u(tile, 1, true, blk); }

void ownrj_EncodeBlockBC5_8u_C2(const uint8_t* tile, uint8_t* blk) {
  ownrj_EncodeChannelBlock_8u(tile, 2, true, blk);
  ownrj_EncodeChannelBlock_8u(tile + 1, 2, true, blk + 8);
}

void ownrj_EncodeBlockDXT5_8u_C4(const uint8_t* tile, uint8_t* blk) {
  ownrj_EncodeChannelBlock_8u(tile + 3, 4, true, blk);
  ownrj_EncodeBlockDXT1_8u_C4(tile, blk + 8);
}

RVXJ_EXPORT RvxStatus rvxiTextureEncodeBlockFromRGBA_DXT5_8u_C4C1R(const uint8_t* pSrc, int srcStep,
                                                                   RvxiRoiSize roiSize, uint8_t* pDst) {
  return ownrj_EncodeWalk<16, 4>(pSrc, srcStep, roiSize, pDst, ownrj_EncodeBlockDXT5_8u_C4);
}
RVXJ_EXPORT RvxStatus rvxiTextureEncodeBlock_BC4_8u_C1R(const uint8_t* pSrc, int srcStep, RvxiRoiSize roiSize,
                                                        uint8_t* pDst) {
  return ownrj_EncodeWalk<8, 1>(pSrc, srcStep, roiSize, pDst, ownrj_EncodeBlockBC4_8u_C1);
}
RVXJ_EXPORT RvxStatus rvxiTextureEncodeBlockFromRG_BC5_8u_C2C1R(const uint8_t* pSrc, int srcStep,
                                                                RvxiRoiSize roiSize, uint8_t* pDst) {
  return ownrj_EncodeWalk<16, 2>(pSrc, srcStep, roiSize, pDst, ownrj_EncodeBlockBC5_8u_C2);
}
