// Internal interface of the texture block codecs: the two image walks that
// every decoder and encoder follows, and the block routines behind them.
#ifndef RVXJ_TEXTURE_TEXTURE_H
#define RVXJ_TEXTURE_TEXTURE_H

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "core/own.h"
#include "rvxj.h"

// ---- block routines (no checks) ----
// Decoders write the 4x4 texels of one block, four rows `step` bytes apart.
void ownrj_DecodeBlockDXT1_8u_C4(const uint8_t* blk, uint8_t* dst, ptrdiff_t step);
void ownrj_DecodeBlockDXT3_8u_C4(const uint8_t* blk, uint8_t* dst, ptrdiff_t step);
void ownrj_DecodeBlockDXT5_8u_C4(const uint8_t* blk, uint8_t* dst, ptrdiff_t step);
void ownrj_DecodeBlockBC4_8u_C1(const uint8_t* blk, uint8_t* dst, ptrdiff_t step);
void ownrj_DecodeBlockBC5_8u_C2(const uint8_t* blk, uint8_t* dst, ptrdiff_t step);
const uint8_t* ownrj_DecodeBlockBC7_8u_C4(const uint8_t* blk, uint8_t* dst, ptrdiff_t step);
const uint8_t* ownrj_DecodeBlockBC6_16s_C3(const uint8_t* blk, uint8_t* dst, ptrdiff_t step);
const uint8_t* ownrj_DecodeBlockBC6_16u_C3(const uint8_t* blk, uint8_t* dst, ptrdiff_t step);

// Encoders take one texel tile (16 texels, row-major) and write one block.
void ownrj_EncodeBlockDXT1_8u_C4(const uint8_t* tile, uint8_t* blk);
void ownrj_EncodeBlockDXT3_8u_C4(const uint8_t* tile, uint8_t* blk);
void ownrj_EncodeBlockDXT5_8u_C4(const uint8_t* tile, uint8_t* blk);
void ownrj_EncodeBlockBC4_8u_C1(const uint8_t* tile, uint8_t* blk);
void ownrj_EncodeBlockBC5_8u_C2(const uint8_t* tile, uint8_t* blk);
void ownrj_EncodeBlockYCoCgDXT5_8u_C3(const uint8_t* tile, uint8_t* blk);
// The interpolated single-channel block of 16 values taken `stride` bytes
// apart; `inset` selects the range inset of the BC4 encoder (off for YCoCg).
void ownrj_EncodeChannelBlock_8u(const uint8_t* v, int stride, bool inset, uint8_t* blk);
// The DXT1 colour block index rule on the four distances of one texel.
inline uint32_t ownrj_IndexDXT1(int d0, int d1, int d2, int d3) {
  const uint32_t b0 = d0 > d3, b1 = d1 > d2, b2 = d0 > d2, b3 = d1 > d3, b4 = d2 > d3;
  return (b0 & b4) | (((b1 & b2) | (b0 & b3)) << 1);
}

// Principal-axis solver (singular value decomposition of an m x n matrix).
void ownrj_PrincipalAxis_32f(int n, int m, float* a, int lda, float* w, float* v, int ldv);

// BC7 encoder stages: the estimate of one partition (fills 8 bytes of 8-bit
// endpoints per subset in `set`) and the refinement of one candidate into a
// packed 16-byte block; both return squared errors.
double ownrj_EstimatePartitionBC7(int mode, const uint8_t* blk, int p, int indexSel, uint8_t* set);
double ownrj_EncodeCandidateBC7(int mode, const uint8_t* blk, int p, int rotation, int indexSel, const uint8_t* set,
                                uint8_t* out);

// ---- decoder image walk ----
// Blocks wholly inside the region are decoded straight into the destination;
// a block cut by the right or bottom edge goes through a 4x4 temporary and
// only its texels inside the region are copied.
template <int BlockBytes, int PixelBytes, class Decode>
inline RvxStatus ownrj_DecodeWalk(const uint8_t* pSrc, uint8_t* pDst, int dstStep, RvxiRoiSize roi,
                                  Decode decode) {
  if (!pSrc || !pDst) return rvxStatusNullPointer;
  if (dstStep == 0) return rvxStatusBadStep;
  if (roi.width < 1 || roi.height < 1) return rvxStatusBadSize;
  const int bw = (roi.width - 1) / 4 + 1, bh = (roi.height - 1) / 4 + 1;
  const int fullW = roi.width / 4;  // blocks of a row that lie wholly inside
  const ptrdiff_t step = dstStep;
  for (int by = 0; by < bh; ++by) {
    uint8_t* row = ownrj_Row(pDst, dstStep, 4 * by);
    const int rows = roi.height - 4 * by < 4 ? roi.height - 4 * by : 4;
    const int direct = rows == 4 ? fullW : 0;
    int bx = 0;
    for (; bx < direct; ++bx, pSrc += BlockBytes) decode(pSrc, row + (ptrdiff_t)bx * 4 * PixelBytes, step);
    for (; bx < bw; ++bx, pSrc += BlockBytes) {
      alignas(16) uint8_t tmp[16 * PixelBytes];
      decode(pSrc, tmp, (ptrdiff_t)4 * PixelBytes);
      const int cols = roi.width - 4 * bx < 4 ? roi.width - 4 * bx : 4;
      for (int y = 0; y < rows; ++y)
        memcpy(row + y * step + (ptrdiff_t)bx * 4 * PixelBytes, tmp + y * 4 * PixelBytes, (size_t)cols * PixelBytes);
    }
  }
  return rvxStatusOk;
}

// ---- encoder image walk ----
// Tile texel (c, r) of block (bx, by) is the pixel at column min(4bx + c, W - 1)
// and row min(4by + r, H - 1).  A negative step walks a bottom-up image.
template <int BlockBytes, int PixelBytes, class Encode>
inline RvxStatus ownrj_EncodeWalk(const uint8_t* pSrc, int srcStep, RvxiRoiSize roi, uint8_t* pDst,
                                  Encode encode) {
  if (!pSrc || !pDst) return rvxStatusNullPointer;
  if (srcStep == 0) return rvxStatusBadStep;
  if (roi.width < 1 || roi.height < 1) return rvxStatusBadSize;
  const int bw = (roi.width - 1) / 4 + 1, bh = (roi.height - 1) / 4 + 1;
  for (int by = 0; by < bh; ++by) {
    const uint8_t* rows[4];
    for (int r = 0; r < 4; ++r) {
      const int y = 4 * by + r < roi.height ? 4 * by + r : roi.height - 1;
      rows[r] = ownrj_Row(pSrc, srcStep, y);
    }
    for (int bx = 0; bx < bw; ++bx, pDst += BlockBytes) {
      alignas(16) uint8_t tile[16 * PixelBytes];
      if (bx < roi.width / 4) {  // the whole tile lies inside the row
        for (int r = 0; r < 4; ++r)
          memcpy(tile + r * 4 * PixelBytes, rows[r] + (ptrdiff_t)bx * 4 * PixelBytes, 4 * PixelBytes);
      } else {
        for (int r = 0; r < 4; ++r)
          for (int c = 0; c < 4; ++c) {
            const int x = 4 * bx + c < roi.width ? 4 * bx + c : roi.width - 1;
            memcpy(tile + (r * 4 + c) * PixelBytes, rows[r] + (ptrdiff_t)x * PixelBytes, PixelBytes);
          }
      }
      encode(tile, pDst);
    }
  }
  return rvxStatusOk;
}

// Reads fields of n bits (0..32) from a 128-bit BC6H/BC7 block, low bit first.
struct BlockBits {
  uint64_t lo, hi;
  int pos;
  explicit BlockBits(const uint8_t* blk, int start = 0) : pos(start) {
    memcpy(&lo, blk, 8);
    memcpy(&hi, blk + 8, 8);
  }
  inline uint32_t get(int n) {
    if (n == 0) return 0;
    const uint64_t mask = (1ull << n) - 1;
    uint64_t v;
    if (pos >= 64)
      v = hi >> (pos - 64);
    else if (pos + n <= 64)
      v = lo >> pos;
    else
      v = (lo >> pos) | (hi << (64 - pos));
    pos += n;
    return (uint32_t)(v & mask);
  }
};

#endif
