// BC6H block decoding, signed and unsigned forms.
//
// The 14 modes scatter their endpoint bits over the first 77 (two regions)
// or 65 (one region) bits of the block in the published order, held in
// rvxBC6Layout.  Endpoints are sign-extended and, in transformed modes, the
// deltas added to the base endpoint modulo 2^base bits; each endpoint is then
// unquantised to 16 bits, interpolated with the 3- or 4-bit weights and
// scaled by 31/32 (signed) or 31/64 (unsigned) to a half-float bit pattern no
// larger than 0x7BFF.
#include "texture/tables.h"
#include "texture/texture.h"

namespace {


// Keeps the low bits of v, then flips the sign bit and subtracts its weight. With bits = 5, 0x1F
// becomes 31 ^ 16 = 15, and 15 - 16 = -1. A width of 0 would make the shift count negative, so
// bits must be at least 1.
inline int32_t signExtend(int32_t v, int bits) {
  const uint32_t m = 1u << (bits - 1);
  const uint32_t u = (uint32_t)v & ((bits >= 32) ? 0xFFFFFFFFu : ((1u << bits) - 1u));
  return (int32_t)(u ^ m) - (int32_t)m;
}

// Works on the magnitude and restores the sign last, so results are symmetric about zero. With b =
// 10, 1 gives (32768 + 16384) >> 9 = 96, and 511 as well as -512 saturate to magnitude 32767.
inline int32_t unquantize16s(int32_t v, int b) {
  if (b >= 16) return v;
  const bool neg = v < 0;
  int32_t m = neg ? -v : v, u;
  if (m == 0)
    u = 0;
  else if (m >= (1 << (b - 1)) - 1)
    u = 32767;
  else
    u = ((m << 15) + 0x4000) >> (b - 1);
  return neg ? -u : u;
}

// Zero and the all-ones code are pinned so that both ends of the range are reached exactly. With b
// = 10, 1 gives 98304 >> 10 = 96 and 1023 gives 65535.
inline int32_t unquantize16u(int32_t v, int b) {
  if (b >= 15) return v;
  if (v == 0) return 0;
  if (v == (1 << b) - 1) return 65535;
  return ((v << 16) + 0x8000) >> b;
}

template <bool Signed>
void palette(int indexBits, int32_t e0, int32_t e1, int b, uint16_t* out) {
  const int32_t* w = indexBits == 3 ? rvxBC7Weights3_32 : rvxBC7Weights4_32;
  const int32_t u0 = Signed ? unquantize16s(e0, b) : unquantize16u(e0, b);
  const int32_t u1 = Signed ? unquantize16s(e1, b) : unquantize16u(e1, b);
  const int n = 1 << indexBits;
  for (int j = 0; j < n; ++j) {
    const int32_t x = ((64 - w[j]) * u0 + w[j] * u1 + 32) >> 6;
    if (Signed) {
      // The magnitude is scaled, not the signed value, so rounding goes towards zero on both
      // sides; 32767 * 31 >> 5 = 31743 = 0x7BFF.
      const int32_t f = x < 0 ? -(((-x) * 31) >> 5) : (x * 31) >> 5;
      // Half-floats are sign-magnitude, so a negative f becomes bit 15 plus its magnitude rather
      // than two's complement.
      out[j] = (uint16_t)(f < 0 ? (0x8000 | -f) : f);
    } else {
      out[j] = (uint16_t)((x * 31) >> 6);
    }
  }
}

template <bool Signed>
void decodeBlock(const uint8_t* blk, uint8_t* dst, ptrdiff_t step) {
  const int mode = rvxBC6ModeOfByte.v[blk[0]];
  // Reserved modes have no layout entry to index; they yield four rows of 24 zero bytes (four
  // 6-byte pixels).
  if (mode >= 14) {
    for (int y = 0; y < 4; ++y) memset(dst + y * step, 0, 24);
    return;
  }
  const RvxBC6Layout& L = rvxBC6Layout[mode];
  BlockBits bits(blk);
  bits.pos = L.modeBits;
  int32_t f[12] = {};
  // A run with n = 0 ends a list shorter than 28. Runs are ORed in, so one field may be assembled
  // from several pieces.
  for (int r = 0; r < 28 && L.runs[r].n; ++r) {
    const RvxBC6Run& run = L.runs[r];
    const uint32_t v = bits.get(run.n);
    if (!run.rev) {
      f[run.field] |= (int32_t)(v << run.lo);
    } else {
      // Reversed run: with lo = 10 and n = 6, bit 0 of v lands at bit 15 and bit 5 at bit 10.
      for (int k = 0; k < run.n; ++k) f[run.field] |= (int32_t)(((v >> k) & 1u) << (run.lo + run.n - 1 - k));
    }
  }
  const bool two = mode < 10;
  const int nEnd = two ? 4 : 2;
  const int base = rvxBC6BaseBits[mode];
  const int delta[3] = {rvxBC6DeltaBitsR[mode], rvxBC6DeltaBitsG[mode], rvxBC6DeltaBitsB[mode]};
  const bool transformed = rvxBC6Transformed[mode] != 0;
  const int32_t baseMask = (int32_t)((1u << base) - 1u);
  int32_t ep[4][3];
  for (int e = 0; e < nEnd; ++e)
    for (int c = 0; c < 3; ++c) {
      int32_t v = f[3 * e + c];
      // The signed form extends every endpoint, using delta[c] as the width of the later ones even
      // in untransformed modes. The unsigned form extends only true deltas.
      if (Signed) {
        v = signExtend(v, e == 0 ? base : delta[c]);
      } else if (transformed && e > 0) {
        v = signExtend(v, delta[c]);
      }
      ep[e][c] = v;
    }
  if (transformed)
    for (int e = 1; e < nEnd; ++e)
      for (int c = 0; c < 3; ++c) {
        // The sum wraps within base bits: for base = 10, unsigned 1020 + 10 gives 6, while signed
        // 510 + 5 gives 515, which reads back as -509.
        int32_t v = (ep[0][c] + ep[e][c]) & baseMask;
        ep[e][c] = Signed ? signExtend(v, base) : v;
      }

  int part = 0;
  if (two) part = (int)bits.get(5);
  const int ib = two ? 3 : 4;
  // Indices fill the block's tail exactly: 82 + 16 * 3 - 2 = 128 and 65 + 16 * 4 - 1 = 128.
  bits.pos = two ? 82 : 65;
  int anchor = -1;
  if (two) {
    const int a = rvxBC6Anchor2Case.v[part];
    anchor = a == 0 ? 2 : a == 1 ? 8 : 15;
  }
  uint8_t idx[16];
  // Anchor texels omit their top index bit, which is taken as 0. An anchor of -1 matches no texel,
  // leaving texel 0 as the sole anchor.
  for (int i = 0; i < 16; ++i) idx[i] = (uint8_t)bits.get(ib - (i == 0 || i == anchor));

  uint16_t pal[2][3][16];
  for (int r = 0; r < (two ? 2 : 1); ++r)
    for (int c = 0; c < 3; ++c) palette<Signed>(ib, ep[2 * r][c], ep[2 * r + 1][c], base, pal[r][c]);
  const int32_t* row = rvxBC7Partition2[part];
  for (int i = 0; i < 16; ++i) {
    const int r = two ? row[i] : 0;
    const uint16_t px[3] = {pal[r][0][idx[i]], pal[r][1][idx[i]], pal[r][2][idx[i]]};
    // step counts bytes, not 16-bit elements; memcpy also places no alignment demand on dst.
    memcpy(dst + (i >> 2) * step + 6 * (i & 3), px, 6);
  }
}

}  // namespace

const uint8_t* ownrj_DecodeBlockBC6_16s_C3(const uint8_t* blk, uint8_t* dst, ptrdiff_t step) {
  decodeBlock<true>(blk, dst, step);
  return blk + 16;
}
const uint8_t* ownrj_DecodeBlockBC6_16u_C3(const uint8_t* blk, uint8_t* dst, ptrdiff_t step) {
  decodeBlock<false>(blk, dst, step);
  return blk + 16;
}

RVXJ_EXPORT RvxStatus rvxiTextureDecodeBlockToRGB_BC6_16s_C1C3R(const uint8_t* pSrc, int16_t* pDst, int dstStep,
                                                                RvxiRoiSize roiSize) {
  return ownrj_DecodeWalk<16, 6>(pSrc, reinterpret_cast<uint8_t*>(pDst), dstStep, roiSize,
                                 [](const uint8_t* b, uint8_t* d, ptrdiff_t s) { decodeBlock<true>(b, d, s); });
}
RVXJ_EXPORT RvxStatus rvxiTextureDecodeBlockToRGB_BC6_16u_C1C3R(const uint8_t* pSrc, uint16_t* pDst, int dstStep,
                                                                RvxiRoiSize roiSize) {
  return ownrj_DecodeWalk<16, 6>(pSrc, reinterpret_cast<uint8_t*>(pDst), dstStep, roiSize,
                                 [](const uint8_t* b, uint8_t* d, ptrdiff_t s) { decodeBlock<false>(b, d, s); });
}
