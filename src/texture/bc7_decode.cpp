// BC7 block decoding.
//
// A block is one 128-bit little-endian bit string: the mode (m zero bits and
// a one), then the mode's fields in the published order: partition,
// rotation, index selection, the R fields of all endpoints, then G, B, A,
// the p-bits and the index sets.  Each block decoder below is specialised for
// one mode, so every field width and most positions are constants; only the
// index fields move with the partition's anchor texels.
#include "texture/tables.h"
#include "texture/texture.h"

namespace {


inline int interp(int e0, int e1, int w) { return ((64 - w) * e0 + w * e1 + 32) >> 6; }

template <int M>
void decodeMode(const uint8_t* blk, uint8_t* dst, ptrdiff_t step) {
  constexpr RvxiBC7ModeInfo info = rvxBC7ModeTable[M];
  constexpr int NS = (int)info.subsetsMinus1 + 1;
  constexpr int P = (int)info.pBits;
  constexpr int IB = (int)info.indexBits, IB2 = (int)info.secondIndexBits;
  BlockBits bits(blk, M + 1);
  const int part = (int)bits.get((int)info.partitionBits);
  const int rotation = (int)bits.get((int)info.rotationBits);
  const int indexSel = (int)bits.get((int)info.indexSelectionBits);

  int ep[NS][2][4];
  for (int c = 0; c < 4; ++c) {
    const int cb = (int)((info.colorBits >> (8 * c)) & 255);
    for (int s = 0; s < NS; ++s)
      for (int e = 0; e < 2; ++e) ep[s][e][c] = (int)bits.get(cb);
  }
  int pbit[6] = {};
  for (int k = 0; k < P; ++k) pbit[k] = (int)bits.get(1);
  // Expansion: append the endpoint's p-bit, then replicate the top bits.
  for (int s = 0; s < NS; ++s)
    for (int e = 0; e < 2; ++e) {
      const int slot = P ? (P * (2 * s + e)) / (2 * NS) : 0;
      for (int c = 0; c < 4; ++c) {
        const int cb = (int)((info.colorBits >> (8 * c)) & 255);
        if (cb == 0) {
          ep[s][e][c] = 255;
          continue;
        }
        int v = ep[s][e][c], n = cb;
        if (P) {
          v = (v << 1) | pbit[slot];
          ++n;
        }
        ep[s][e][c] = ((v << (8 - n)) | (v >> (2 * n - 8))) & 255;
      }
    }

  const int32_t* row = nullptr;
  int anchor1 = -1, anchor2 = -1;
  if constexpr (NS == 2) {
    row = rvxBC7Partition2[part];
    anchor1 = rvxBC7Anchor[1][part][1];
  } else if constexpr (NS == 3) {
    row = rvxBC7Partition3[part];
    anchor1 = rvxBC7Anchor[2][part][1];
    anchor2 = rvxBC7Anchor[2][part][2];
  }
  uint8_t idx[16], idx2[16] = {};
  for (int i = 0; i < 16; ++i) idx[i] = (uint8_t)bits.get(IB - (i == 0 || i == anchor1 || i == anchor2));
  if constexpr (IB2 > 0)
    for (int i = 0; i < 16; ++i) idx2[i] = (uint8_t)bits.get(IB2 - (i == 0));

  for (int i = 0; i < 16; ++i) {
    uint8_t px[4];
    if constexpr (IB2 == 0) {
      const int s = row ? row[i] : 0;
      const int w = rvxBC7Weights[IB][idx[i]];
      for (int c = 0; c < 4; ++c) px[c] = (uint8_t)interp(ep[s][0][c], ep[s][1][c], w);
    } else {
      // Modes 4 and 5: colour and alpha from separate index sets.
      const bool swap = indexSel != 0;
      const int wc = swap ? rvxBC7Weights[IB2][idx2[i]] : rvxBC7Weights[IB][idx[i]];
      const int wa = swap ? rvxBC7Weights[IB][idx[i]] : rvxBC7Weights[IB2][idx2[i]];
      for (int c = 0; c < 3; ++c) px[c] = (uint8_t)interp(ep[0][0][c], ep[0][1][c], wc);
      px[3] = (uint8_t)interp(ep[0][0][3], ep[0][1][3], wa);
      if (rotation) {
        const uint8_t t = px[3];
        px[3] = px[rotation - 1];
        px[rotation - 1] = t;
      }
    }
    memcpy(dst + (i >> 2) * step + 4 * (i & 3), px, 4);
  }
}

void zeroBlock(uint8_t* dst, ptrdiff_t step) {
  for (int y = 0; y < 4; ++y) memset(dst + y * step, 0, 16);
}

}  // namespace

const uint8_t* ownrj_DecodeBlockBC7_8u_C4(const uint8_t* blk, uint8_t* dst, ptrdiff_t step) {
  switch (rvxBC7ModeOfByte.v[blk[0]]) {
    case 0: decodeMode<0>(blk, dst, step); break;
    case 1: decodeMode<1>(blk, dst, step); break;
    case 2: decodeMode<2>(blk, dst, step); break;
    case 3: decodeMode<3>(blk, dst, step); break;
    case 4: decodeMode<4>(blk, dst, step); break;
    case 5: decodeMode<5>(blk, dst, step); break;
    case 6: decodeMode<6>(blk, dst, step); break;
    case 7: decodeMode<7>(blk, dst, step); break;
    default: zeroBlock(dst, step); break;  // reserved: transparent black
  }
  return blk + 16;
}

RVXJ_EXPORT RvxStatus rvxiTextureDecodeBlockToRGBA_BC7_8u_C1C4R(const uint8_t* pSrc, uint8_t* pDst, int dstStep,
                                                                RvxiRoiSize roiSize) {
  return ownrj_DecodeWalk<16, 4>(pSrc, pDst, dstStep, roiSize,
                                 [](const uint8_t* b, uint8_t* d, ptrdiff_t s) { ownrj_DecodeBlockBC7_8u_C4(b, d, s); });
}
