// Helpers of the texture tests: a bit writer for hand-made blocks, a plain
// BC7 reference decoder written from the published format description (one
// generic bit reader, its own mode parameters, partition and anchor tables),
// and photograph loading.
#ifndef RVXJ_TESTS_TEXTURE_TEXHELP_H
#define RVXJ_TESTS_TEXTURE_TEXHELP_H

#include <math.h>
#include <stdint.h>
#include <string.h>

#include <vector>

#include "common/testutil.h"
#include "rvxj.h"
#include "bc7_ref_tables.h"

namespace textest {

// Writes fields of a 128-bit (or 64-bit) little-endian block, low bit first.
struct BitWriter {
  uint8_t b[16] = {};
  int pos = 0;
  void put(uint32_t v, int n) {
    for (int i = 0; i < n; ++i, ++pos)
      if ((v >> i) & 1) b[pos >> 3] |= (uint8_t)(1u << (pos & 7));
  }
  void at(int bit, uint32_t v, int n) {
    pos = bit;
    put(v, n);
  }
};

// Published BC7 mode parameters: subsets, partition bits, rotation bits,
// index-selection bits, colour bits, alpha bits, endpoint p-bits, shared
// p-bits, index bits, second index bits.
struct RefMode {
  int ns, pb, rb, isb, cb, ab, epb, spb, ib, ib2;
};
constexpr RefMode kRefModes[8] = {
    {3, 4, 0, 0, 4, 0, 1, 0, 3, 0}, {2, 6, 0, 0, 6, 0, 0, 1, 3, 0}, {3, 6, 0, 0, 5, 0, 0, 0, 2, 0},
    {2, 6, 0, 0, 7, 0, 1, 0, 2, 0}, {1, 0, 2, 1, 5, 6, 0, 0, 2, 3}, {1, 0, 2, 0, 7, 8, 0, 0, 2, 2},
    {1, 0, 0, 0, 7, 7, 1, 0, 4, 0}, {2, 6, 0, 0, 5, 5, 1, 0, 2, 0}};

inline int refWeight(int bits, int idx) {
  static const int w2[4] = {0, 21, 43, 64};
  static const int w3[8] = {0, 9, 18, 27, 37, 46, 55, 64};
  static const int w4[16] = {0, 4, 9, 13, 17, 21, 26, 30, 34, 38, 43, 47, 51, 55, 60, 64};
  return bits == 2 ? w2[idx] : bits == 3 ? w3[idx] : w4[idx];
}

// Decodes one BC7 block into 64 RGBA bytes.
inline void refDecodeBC7(const uint8_t* blk, uint8_t out[64]) {
  int pos = 0;
  auto get = [&](int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i, ++pos) v |= (uint32_t)((blk[pos >> 3] >> (pos & 7)) & 1) << i;
    return (int)v;
  };
  int mode = 0;
  while (mode < 8 && get(1) == 0) ++mode;
  if (mode == 8) {
    memset(out, 0, 64);
    return;
  }
  const RefMode& M = kRefModes[mode];
  const int part = get(M.pb), rot = get(M.rb), isel = get(M.isb);
  int e[3][2][4];
  for (int c = 0; c < 4; ++c) {
    const int bits = c < 3 ? M.cb : M.ab;
    for (int s = 0; s < M.ns; ++s)
      for (int k = 0; k < 2; ++k) e[s][k][c] = bits ? get(bits) : 255;
  }
  int pb[3][2] = {};
  if (M.epb)
    for (int s = 0; s < M.ns; ++s)
      for (int k = 0; k < 2; ++k) pb[s][k] = get(1);
  if (M.spb)
    for (int s = 0; s < M.ns; ++s) pb[s][0] = pb[s][1] = get(1);
  const bool hasP = M.epb || M.spb;
  for (int s = 0; s < M.ns; ++s)
    for (int k = 0; k < 2; ++k)
      for (int c = 0; c < 4; ++c) {
        int bits = c < 3 ? M.cb : M.ab;
        if (!bits) continue;
        int v = e[s][k][c];
        if (hasP) {
          v = (v << 1) | pb[s][k];
          ++bits;
        }
        v <<= 8 - bits;
        e[s][k][c] = v | (v >> bits);
      }
  auto subsetOf = [&](int i) { return refSubset(M.ns, part, i); };
  auto isAnchor = [&](int i) {
    for (int s = 0; s < M.ns; ++s)
      if (refAnchor(M.ns, part, s) == i) return true;
    return false;
  };
  int i1[16], i2[16] = {};
  for (int i = 0; i < 16; ++i) i1[i] = get(M.ib - (isAnchor(i) ? 1 : 0));
  if (M.ib2)
    for (int i = 0; i < 16; ++i) i2[i] = get(M.ib2 - (i == 0 ? 1 : 0));
  for (int i = 0; i < 16; ++i) {
    const int s = subsetOf(i);
    int wc, wa;
    if (!M.ib2) {
      wc = wa = refWeight(M.ib, i1[i]);
    } else if (isel == 0) {
      wc = refWeight(M.ib, i1[i]);
      wa = refWeight(M.ib2, i2[i]);
    } else {
      wc = refWeight(M.ib2, i2[i]);
      wa = refWeight(M.ib, i1[i]);
    }
    int px[4];
    for (int c = 0; c < 4; ++c) {
      const int w = c < 3 ? wc : wa;
      px[c] = ((64 - w) * e[s][0][c] + w * e[s][1][c] + 32) >> 6;
    }
    if (rot) {
      const int t = px[3];
      px[3] = px[rot - 1];
      px[rot - 1] = t;
    }
    for (int c = 0; c < 4; ++c) out[4 * i + c] = (uint8_t)px[c];
  }
}

// A photograph as RGBA (alpha made from the pixel position so that it varies).
struct Rgba {
  int w = 0, h = 0;
  std::vector<uint8_t> px;
};
inline Rgba loadRgba(const char* name, int maxW = 0, int maxH = 0) {
  rvxtest::Image img = rvxtest::readPhoto(name);
  Rgba r;
  if (img.width == 0) return r;
  r.w = maxW && img.width > maxW ? maxW : img.width;
  r.h = maxH && img.height > maxH ? maxH : img.height;
  r.px.resize((size_t)r.w * r.h * 4);
  for (int y = 0; y < r.h; ++y)
    for (int x = 0; x < r.w; ++x) {
      const uint8_t* s = &img.pixels[((size_t)y * img.width + x) * img.channels];
      uint8_t* d = &r.px[((size_t)y * r.w + x) * 4];
      d[0] = s[0];
      d[1] = img.channels == 3 ? s[1] : s[0];
      d[2] = img.channels == 3 ? s[2] : s[0];
      d[3] = (uint8_t)((x * 255) / (r.w > 1 ? r.w - 1 : 1));
    }
  return r;
}

// PSNR in dB of channel `c` of n-channel pixels (all channels when c < 0).
inline double psnr(const uint8_t* a, const uint8_t* b, size_t pixels, int n, int c = -1) {
  double se = 0;
  size_t cnt = 0;
  for (size_t i = 0; i < pixels; ++i)
    for (int k = 0; k < n; ++k) {
      if (c >= 0 && k != c) continue;
      const double d = (double)a[i * n + k] - b[i * n + k];
      se += d * d;
      ++cnt;
    }
  if (se == 0) return 99.0;
  return 10.0 * log10(255.0 * 255.0 * cnt / se);
}

}  // namespace textest

#endif
