// BC7 encoding of one 4x4 block in a mode the caller names.
//
// Search: for every rotation and index selection of the mode, each partition
// is ranked by a cheap estimate (principal-axis endpoints at 8 bits, no
// quantisation), and the best quarter of them (at least one) is refined:
// endpoints quantised to the mode's precision, improved channel by channel
// with a halving step search and an 11 x 11 window search, indices assigned
// under the anchor rule, p-bits voted and the block packed.  Errors are sums
// of squared channel differences: whole numbers below 2^24, formed exactly
// in integers and compared and returned as doubles.  Palette walks stop at
// the first entry farther than the nearest so far.
#include <emmintrin.h>
#include <float.h>
#include <stdint.h>

#include "texture/tables.h"
#include "texture/texture.h"

namespace {

static_assert(sizeof(RvxiBC7ModeInfo) == 9 * 4, "RvxiBC7ModeInfo is nine 32-bit fields");

constexpr int32_t kOneSubset[16] = {};

struct ModeCtx {
  int mode, S, P, CB, AB, nC, nA;
  int colorBits[4], endpointBits[4];
  const uint16_t* wC;
  const uint16_t* wA;
};

ModeCtx makeCtx(int mode, int indexSel) {
  const RvxiBC7ModeInfo& mi = rvxBC7ModeTable[mode];
  ModeCtx c{};
  c.mode = mode;
  c.S = (int)mi.subsetsMinus1 + 1;
  c.P = (int)mi.pBits;
  c.CB = indexSel ? (int)mi.secondIndexBits : (int)mi.indexBits;
  c.AB = mi.secondIndexBits == 0 ? 0 : indexSel ? (int)mi.indexBits : (int)mi.secondIndexBits;
  c.nC = 1 << c.CB;
  c.nA = c.AB ? 1 << c.AB : 0;
  for (int k = 0; k < 4; ++k) {
    c.colorBits[k] = (int)((mi.colorBits >> (8 * k)) & 255);
    c.endpointBits[k] = (int)((mi.endpointBits >> (8 * k)) & 255);
  }
  c.wC = rvxBC7Weights[c.CB];
  c.wA = c.AB ? rvxBC7Weights[c.AB] : nullptr;
  return c;
}

inline const int32_t* partitionRow(int S, int p) {
  return S == 1 ? kOneSubset : S == 2 ? rvxBC7Partition2[p] : rvxBC7Partition3[p];
}

// Palette: up to 16 colour entries as R | G << 8 | B << 16 | A << 24 words
// and, in modes with a separate alpha index, up to 8 alpha values (the A
// byte of the colour words is then 0).
struct Palette {
  alignas(16) uint32_t c[16];
  uint8_t a[16];
};

inline int interp(int e0, int e1, int w) { return ((64 - w) * e0 + w * e1 + 32) >> 6; }

// Palette of two 8-bit endpoints (e0 and e1 as R, G, B, A).  Two entries per
// vector: ((64 - w) e0 + w e1 + 32) >> 6 stays below 2^14 in 16-bit lanes.
void paletteOf(const ModeCtx& c, const int* e0, const int* e1, Palette& pal) {
  const int a0 = c.AB ? 0 : e0[3], a1 = c.AB ? 0 : e1[3];
  const __m128i E0 = _mm_setr_epi16((short)e0[0], (short)e0[1], (short)e0[2], (short)a0, (short)e0[0],
                                    (short)e0[1], (short)e0[2], (short)a0);
  const __m128i E1 = _mm_setr_epi16((short)e1[0], (short)e1[1], (short)e1[2], (short)a1, (short)e1[0],
                                    (short)e1[1], (short)e1[2], (short)a1);
  const __m128i k64 = _mm_set1_epi16(64), k32 = _mm_set1_epi16(32);
  for (int j = 0; j < c.nC; j += 2) {
    const short w0 = (short)c.wC[j], w1 = (short)c.wC[j + 1];
    const __m128i W = _mm_setr_epi16(w0, w0, w0, w0, w1, w1, w1, w1);
    __m128i v = _mm_add_epi16(_mm_mullo_epi16(_mm_sub_epi16(k64, W), E0), _mm_mullo_epi16(W, E1));
    v = _mm_srli_epi16(_mm_add_epi16(v, k32), 6);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(pal.c + j), _mm_packus_epi16(v, v));
  }
  for (int j = 0; j < c.nA; ++j) pal.a[j] = (uint8_t)interp(e0[3], e1[3], c.wA[j]);
}

// Expansion of a code of b bits (the p-bit included) to 8 bits; b = 0 is 255.
inline int expand(int v, int b) {
  if (b == 0) return 255;
  const int x = (v << (8 - b)) & 255;
  return x | (x >> b);
}

// ownrj_BuildPaletteBC7: the palette of one quantised pair (8 codes).
void buildPalette(const ModeCtx& c, const int* pair, Palette& pal) {
  int e0[4], e1[4];
  for (int k = 0; k < 4; ++k) {
    e0[k] = expand(pair[k], c.endpointBits[k]);
    e1[k] = expand(pair[4 + k], c.endpointBits[k]);
  }
  paletteOf(c, e0, e1, pal);
}

// The palette walk: from entry 0 on, stopping at the first entry farther
// than the nearest so far; the index of the strictly nearest entry reached
// goes to *idx.  The squares and their sums are whole numbers far below
// 2^24, so integer arithmetic gives exactly the single-precision squares
// summed in double.  The distances of four colour entries are formed side by
// side (all of them, then the walk reads them in order).
inline int walkColour(uint32_t texel, const Palette& pal, int n, int* idx) {
  alignas(16) int32_t d[16];
  const __m128i zero = _mm_setzero_si128();
  const __m128i t16 = _mm_unpacklo_epi8(_mm_set1_epi32((int)texel), zero);
  for (int j = 0; j < n; j += 4) {
    const __m128i p = _mm_load_si128(reinterpret_cast<const __m128i*>(pal.c + j));
    const __m128i lo = _mm_sub_epi16(_mm_unpacklo_epi8(p, zero), t16);
    const __m128i hi = _mm_sub_epi16(_mm_unpackhi_epi8(p, zero), t16);
    const __m128 s0 = _mm_castsi128_ps(_mm_madd_epi16(lo, lo)), s1 = _mm_castsi128_ps(_mm_madd_epi16(hi, hi));
    const __m128i rg = _mm_castps_si128(_mm_shuffle_ps(s0, s1, _MM_SHUFFLE(2, 0, 2, 0)));
    const __m128i ba = _mm_castps_si128(_mm_shuffle_ps(s0, s1, _MM_SHUFFLE(3, 1, 3, 1)));
    _mm_store_si128(reinterpret_cast<__m128i*>(d + j), _mm_add_epi32(rg, ba));
  }
  int best = INT32_MAX;
  for (int j = 0; j < n && best > 0; ++j) {
    if (d[j] > best) break;
    if (d[j] < best) {
      best = d[j];
      if (idx) *idx = j;
    }
  }
  return best;
}

inline int walkAlpha(int a, const Palette& pal, int n, int* idx) {
  int best = INT32_MAX;
  for (int j = 0; j < n && best > 0; ++j) {
    const int d = (a - pal.a[j]) * (a - pal.a[j]);
    if (d > best) break;
    if (d < best) {
      best = d;
      if (idx) *idx = j;
    }
  }
  return best;
}

inline uint32_t texelWord(const uint8_t* t) {
  uint32_t v;
  memcpy(&v, t, 4);
  return v;
}

// A texel's error: one walk over all four channels, or with a separate alpha
// index a colour walk on R, G, B plus an alpha walk.
inline int texelError(const ModeCtx& c, const uint8_t* t, const Palette& pal, int* ci = nullptr,
                      int* ai = nullptr) {
  if (c.AB == 0) return walkColour(texelWord(t), pal, c.nC, ci);
  return walkColour(texelWord(t) & 0x00FFFFFFu, pal, c.nC, ci) + walkAlpha(t[3], pal, c.nA, ai);
}

// ---- estimate ----

// ownrj_EstimatePartitionBC7: principal-axis endpoints of each subset (8-bit,
// unquantised) written to `set` (8 bytes per subset); returns the block error
// against their palettes.
double estimatePartition(const ModeCtx& c, const uint8_t* blk, int p, uint8_t* set) {
  const int32_t* row = partitionRow(c.S, p);
  double total = 0.0;
  for (int t = 0; t < c.S; ++t) {
    int list[16], n = 0;
    for (int i = 0; i < 16; ++i)
      if (row[i] == t) list[n++] = i;
    uint8_t* ep = set + 8 * t;
    if (n == 2) {
      memcpy(ep, blk + 4 * list[0], 4);
      memcpy(ep + 4, blk + 4 * list[1], 4);
    } else if (n >= 3) {
      const int cols = c.AB == 0 ? 4 : 3;
      float sum[4] = {};
      for (int i = 0; i < n; ++i)
        for (int k = 0; k < 4; ++k) sum[k] += (float)blk[4 * list[i] + k];
      const float invN = 1.0f / (float)n;
      float mean[4];
      for (int k = 0; k < 4; ++k) mean[k] = sum[k] * invN;
      float a[16 * 4], w[4], v[16];
      for (int i = 0; i < n; ++i)
        for (int k = 0; k < cols; ++k) a[i * cols + k] = (float)blk[4 * list[i] + k] - mean[k];
      float rows[16 * 4];
      memcpy(rows, a, sizeof(float) * n * cols);
      ownrj_PrincipalAxis_32f(cols, n, a, cols, w, v, cols);
      const float* axis = v;  // row 0: the principal axis
      double tmin = DBL_MAX, tmax = -DBL_MAX;
      for (int i = 0; i < n; ++i) {
        const float* x = rows + i * cols;
        float tp = x[0] * axis[0] + x[1] * axis[1];
        tp = tp + x[2] * axis[2];
        if (cols == 4) tp = tp + x[3] * axis[3];
        tmin = (double)tp < tmin ? (double)tp : tmin;
        tmax = (double)tp > tmax ? (double)tp : tmax;
      }
      // 255 at or above 255, 0 at or below 0 (and for a NaN of a degenerate
      // fit, which must not reach the conversion), else truncated.
      auto toByte = [](float x) -> uint8_t {
        if (x >= 255.0f) return 255;
        if (!(x > 0.0f)) return 0;
        return (uint8_t)x;
      };
      const float fmin = (float)tmin, fmax = (float)tmax;
      for (int k = 0; k < cols; ++k) {
        ep[k] = toByte(mean[k] + fmin * axis[k]);
        ep[4 + k] = toByte(mean[k] + fmax * axis[k]);
      }
      if (cols == 3) {
        int amin = 255, amax = 0;
        for (int i = 0; i < n; ++i) {
          const int al = blk[4 * list[i] + 3];
          amin = al < amin ? al : amin;
          amax = al > amax ? al : amax;
        }
        ep[3] = (uint8_t)amin;
        ep[7] = (uint8_t)amax;
      }
    }
    const int e0[4] = {ep[0], ep[1], ep[2], ep[3]}, e1[4] = {ep[4], ep[5], ep[6], ep[7]};
    Palette pal;
    paletteOf(c, e0, e1, pal);
    for (int i = 0; i < n; ++i) total += texelError(c, blk + 4 * list[i], pal);
  }
  return total;
}

// ---- refinement ----

struct Indices {
  uint8_t colour[16], alpha[16];
};

// ownrj_FinalizeIndicesBC7: indices of every texel (lowest index among the
// equally near), per-subset errors, then the anchor rule: a subset whose
// anchor index has its top bit set gets its endpoints exchanged and its
// indices mirrored, so that the bit the block omits is 0.
void finalizeIndices(const ModeCtx& c, const uint8_t* blk, int p, int pairs[3][8], Indices& ix, double* err) {
  const int32_t* row = partitionRow(c.S, p);
  Palette pal[3];
  for (int t = 0; t < c.S; ++t) {
    buildPalette(c, pairs[t], pal[t]);
    err[t] = 0.0;
  }
  for (int i = 0; i < 16; ++i) {
    const int t = row[i];
    const uint8_t* tx = blk + 4 * i;
    int ci = 0, ai = 0;
    const int e = texelError(c, tx, pal[t], &ci, &ai);
    ix.colour[i] = (uint8_t)ci;
    ix.alpha[i] = (uint8_t)ai;
    err[t] += e;
  }
  for (int t = 0; t < c.S; ++t) {
    const int anchor = rvxBC7Anchor[c.S - 1][p][t];
    if (ix.colour[anchor] >= c.nC / 2) {
      const int chans = c.AB == 0 ? 4 : 3;
      for (int k = 0; k < chans; ++k) {
        const int u = pairs[t][k];
        pairs[t][k] = pairs[t][4 + k];
        pairs[t][4 + k] = u;
      }
      for (int i = 0; i < 16; ++i)
        if (row[i] == t) ix.colour[i] = (uint8_t)(c.nC - 1 - ix.colour[i]);
    }
  }
  if (c.AB > 0 && ix.alpha[0] >= c.nA / 2) {
    const int u = pairs[0][3];
    pairs[0][3] = pairs[0][7];
    pairs[0][7] = u;
    for (int i = 0; i < 16; ++i) ix.alpha[i] = (uint8_t)(c.nA - 1 - ix.alpha[i]);
  }
}

// The searches below change the two codes of one channel at a time.  The
// distances over the other channels, and a separate walk that the channel
// plays no part in, stay fixed meanwhile: they are formed once, and each
// trial only interpolates the one channel and walks.  The sums are the same
// whole numbers the full palette walk gives.
struct ChannelTrial {
  const ModeCtx* c;
  const uint8_t* blk;
  const int* list;
  int n, ch, bits;
  int kind;             // 0: one walk over R, G, B, A; 1: colour walk (R, G, B); 2: alpha walk
  int other[16][16];    // per listed texel and colour entry: the other channels' distance
  int fixedErr[16];     // per listed texel: the error of the walk that does not change

  ChannelTrial(const ModeCtx& mc, const uint8_t* b, const int* l, int count, const int* pair, int channel)
      : c(&mc), blk(b), list(l), n(count), ch(channel), bits(mc.endpointBits[channel]) {
    kind = mc.AB == 0 ? 0 : channel < 3 ? 1 : 2;
    Palette pal;
    buildPalette(mc, pair, pal);
    for (int i = 0; i < n; ++i) {
      const uint8_t* t = blk + 4 * list[i];
      if (kind == 2) {
        fixedErr[i] = walkColour(texelWord(t) & 0x00FFFFFFu, pal, mc.nC, nullptr);
        continue;
      }
      fixedErr[i] = kind == 1 ? walkAlpha(t[3], pal, mc.nA, nullptr) : 0;
      const int chans = kind == 0 ? 4 : 3;
      for (int j = 0; j < mc.nC; ++j) {
        int d = 0;
        for (int k = 0; k < chans; ++k) {
          if (k == ch) continue;
          const int diff = (int)t[k] - (int)((pal.c[j] >> (8 * k)) & 255);
          d += diff * diff;
        }
        other[i][j] = d;
      }
    }
  }

  // The subset's error with codes x0 and x1 in the channel, or DBL_MAX as
  // soon as the running sum exceeds the bar.
  double error(int x0, int x1, double bar) const {
    const int e0 = expand(x0, bits), e1 = expand(x1, bits);
    int pv[16];
    const int entries = kind == 2 ? c->nA : c->nC;
    const uint16_t* w = kind == 2 ? c->wA : c->wC;
    for (int j = 0; j < entries; ++j) pv[j] = interp(e0, e1, w[j]);
    int sum = 0;
    for (int i = 0; i < n; ++i) {
      const int tv = blk[4 * list[i] + ch];
      int best = INT32_MAX;
      for (int j = 0; j < entries && best > 0; ++j) {
        const int d = (kind == 2 ? 0 : other[i][j]) + (tv - pv[j]) * (tv - pv[j]);
        if (d > best) break;
        if (d < best) best = d;
      }
      sum += best + fixedErr[i];
      if ((double)sum > bar) return DBL_MAX;
    }
    return (double)sum;
  }
};

// Halving step search of one code (endpoint e's code of the trial's channel)
// of a copy of the pair; returns the final bar and leaves the code in copy.
double componentSearch(const ChannelTrial& tr, int* copy, int e, double bar) {
  const int pos = 4 * e + tr.ch;
  for (int step = 1 << (tr.bits - 1); step >= 1; step >>= 1) {
    int found = 0;
    for (int d = -step; d <= step; d += 2 * step) {
      const int v = copy[pos] + d;
      if (v < 0 || v >= (1 << tr.bits)) continue;
      const double err = e == 0 ? tr.error(v, copy[4 + tr.ch], bar) : tr.error(copy[tr.ch], v, bar);
      if (bar > err) {
        bar = err;
        found = d;
      }
    }
    copy[pos] += found;
  }
  return bar;
}

// ownrj_SearchChannelPairBC7: every code pair within 5 of the current codes
// of channel ch, in the order of the current codes.
void searchChannelPair(const ModeCtx& c, const uint8_t* blk, const int* list, int n, int ch, double& best,
                       int* pair) {
  if (best == 0.0) return;
  const int b = c.endpointBits[ch];
  if (b == 0) return;
  const ChannelTrial tr(c, blk, list, n, pair, ch);
  const int limit = (1 << b) - 1;
  const int a0 = pair[ch], a1 = pair[4 + ch];
  const int lo0 = a0 - 5 > 0 ? a0 - 5 : 0, hi0 = a0 + 5 < limit ? a0 + 5 : limit;
  const int lo1 = a1 - 5 > 0 ? a1 - 5 : 0, hi1 = a1 + 5 < limit ? a1 + 5 : limit;
  double bestSoFar = best;
  int b0 = -1, b1 = -1;
  auto tryPair = [&](int x0, int x1) {
    const double e = tr.error(x0, x1, bestSoFar);
    if (e < bestSoFar) {
      bestSoFar = e;
      b0 = x0;
      b1 = x1;
    }
  };
  if (a0 > a1) {
    for (int x1 = lo1; x1 <= hi1; ++x1)
      for (int x0 = x1 > lo0 ? x1 : lo0; x0 <= hi0; ++x0) tryPair(x0, x1);
  } else {
    for (int x0 = lo0; x0 <= hi0; ++x0)
      for (int x1 = x0 > lo1 ? x0 : lo1; x1 <= hi1; ++x1) tryPair(x0, x1);
  }
  if (b0 >= 0) {
    pair[ch] = b0;
    pair[4 + ch] = b1;
    best = bestSoFar;
  }
}

// Writes the 128-bit block.
struct BitPacker {
  uint8_t* b;
  int pos = 0;
  void put(uint32_t v, int n) {
    for (int i = 0; i < n; ++i, ++pos)
      if ((v >> i) & 1) b[pos >> 3] |= (uint8_t)(1u << (pos & 7));
  }
};

// ownrj_PackBlockBC7: the published layout; anchor indices one bit shorter.
void packBlock(const ModeCtx& c, int p, int rotation, int indexSel, int pairs[3][8], const int* pbits,
               const uint8_t* primary, const uint8_t* secondary, uint8_t* out) {
  const RvxiBC7ModeInfo& mi = rvxBC7ModeTable[c.mode];
  memset(out, 0, 16);
  BitPacker w{out};
  w.put(1u << c.mode, c.mode + 1);
  w.put((uint32_t)p, (int)mi.partitionBits);
  w.put((uint32_t)rotation, (int)mi.rotationBits);
  w.put((uint32_t)indexSel, (int)mi.indexSelectionBits);
  for (int k = 0; k < 4; ++k)
    for (int t = 0; t < c.S; ++t)
      for (int e = 0; e < 2; ++e) w.put((uint32_t)pairs[t][4 * e + k], c.colorBits[k]);
  for (int k = 0; k < c.P; ++k) w.put((uint32_t)pbits[k], 1);
  const int ib = (int)mi.indexBits, ib2 = (int)mi.secondIndexBits;
  for (int i = 0; i < 16; ++i) {
    bool anchor = i == 0;
    for (int t = 1; t < c.S; ++t) anchor = anchor || rvxBC7Anchor[c.S - 1][p][t] == i;
    w.put(primary[i], ib - anchor);
  }
  if (ib2)
    for (int i = 0; i < 16; ++i) w.put(secondary[i], ib2 - (i == 0));
}

}  // namespace

// ownrj_EncodeCandidateBC7: refines one candidate, writes its block, returns its error.
double ownrj_EncodeCandidateBC7(int mode, const uint8_t* blk, int p, int rotation, int indexSel, const uint8_t* set,
                                uint8_t* out) {
  const ModeCtx c = makeCtx(mode, indexSel);
  const int32_t* row = partitionRow(c.S, p);
  // 1. Quantise the 8-bit endpoints to the mode's precision.
  int q[3][8];
  for (int t = 0; t < c.S; ++t)
    for (int e = 0; e < 2; ++e)
      for (int k = 0; k < 4; ++k) {
        const int b = c.endpointBits[k], v = set[8 * t + 4 * e + k];
        int code;
        if (b == 0)
          code = 255;
        else if (b == 8)
          code = v;
        else {
          const int r = v + (1 << (7 - b));
          code = (r < 255 ? r : 255) >> (8 - b);
        }
        q[t][4 * e + k] = code;
      }
  // 2. Initial indices and errors.
  Indices ix0;
  double e0[3];
  finalizeIndices(c, blk, p, q, ix0, e0);
  // 3. Refine each subset's pair.
  int r[3][8];
  memcpy(r, q, sizeof r);
  for (int t = 0; t < c.S; ++t) {
    int list[16], n = 0;
    for (int i = 0; i < 16; ++i)
      if (row[i] == t) list[n++] = i;
    double best = e0[t];
    int* pair = r[t];
    for (int k = 0; k < 4; ++k) {
      if (c.endpointBits[k] == 0) continue;
      const ChannelTrial tr(c, blk, list, n, pair, k);
      int ca[8], cb[8];
      memcpy(ca, pair, sizeof ca);
      memcpy(cb, pair, sizeof cb);
      const double errA = componentSearch(tr, ca, 0, best);
      const double errB = componentSearch(tr, cb, 1, best);
      int next;
      if (errB > errA) {
        if (!(errA < best)) continue;
        pair[k] = ca[k];
        best = errA;
        next = 1;
      } else {
        if (!(errB < best)) continue;
        pair[4 + k] = cb[4 + k];
        best = errB;
        next = 0;
      }
      for (;;) {
        int cc[8];
        memcpy(cc, pair, sizeof cc);
        const int pos = 4 * next + k;
        const double err = componentSearch(tr, cc, next, best);
        if (!(err < best)) break;
        pair[pos] = cc[pos];
        best = err;
        next ^= 1;
      }
    }
    for (int k = 0; k < 4; ++k) searchChannelPair(c, blk, list, n, k, best, pair);
  }
  // 4-5. Final indices of the refined pairs; keep the better of the two.
  Indices ix1;
  double e1[3];
  finalizeIndices(c, blk, p, r, ix1, e1);
  double sum0 = 0.0, sum1 = 0.0;
  for (int t = 0; t < c.S; ++t) {
    sum0 += e0[t];
    sum1 += e1[t];
  }
  const bool refined = sum0 > sum1;
  int(*pairs)[8] = refined ? r : q;
  const Indices& ix = refined ? ix1 : ix0;
  const double result = refined ? sum1 : sum0;
  // 6. P-bits by majority vote of the endpoints' low bits.
  int pbits[6] = {};
  if (c.P > 0) {
    int ones[6] = {}, votes[6] = {};
    for (int k = 0; k < 4; ++k) {
      if (c.colorBits[k] == c.endpointBits[k]) continue;
      for (int t = 0; t < c.S; ++t)
        for (int e = 0; e < 2; ++e) {
          const int slot = (c.P * (2 * t + e)) / (2 * c.S);
          int& v = pairs[t][4 * e + k];
          ones[slot] += v & 1;
          votes[slot] += 1;
          v >>= 1;
        }
    }
    for (int k = 0; k < c.P; ++k) pbits[k] = ones[k] > (votes[k] >> 1) ? 1 : 0;
  }
  // 7. Pack.
  packBlock(c, p, rotation, indexSel, pairs, pbits, indexSel ? ix.alpha : ix.colour, indexSel ? ix.colour : ix.alpha,
            out);
  return result;
}

double ownrj_EstimatePartitionBC7(int mode, const uint8_t* blk, int p, int indexSel, uint8_t* set) {
  return estimatePartition(makeCtx(mode, indexSel), blk, p, set);
}

RVXJ_EXPORT RvxStatus rvxiTextureEncodeBlock4x4FromRGBA_BC7_8u_C4C1R(const uint8_t* pSrc, uint32_t srcStep,
                                                                      uint8_t* pDst, uint32_t* pErr, uint32_t mode) {
  if (!pSrc || !pDst || !pErr) return rvxStatusNullPointer;
  if (srcStep == 0) return rvxStatusBadStep;
  if (mode > 7) return rvxStatusUnsupportedMode;
  // The step is a signed distance: 2^31 and above walk upwards.
  const int step = (int)(int32_t)srcStep;
  uint8_t blk[64];
  for (int r = 0; r < 4; ++r) memcpy(blk + 16 * r, ownrj_Row(pSrc, step, r), 16);
  const RvxiBC7ModeInfo& mi = rvxBC7ModeTable[mode];
  const int NP = 1 << mi.partitionBits, NR = 1 << mi.rotationBits, NS = 1 << mi.indexSelectionBits;
  const int K = NP / 4 > 1 ? NP / 4 : 1;
  double best = DBL_MAX;
  double est[64];
  int order[64];
  uint8_t sets[64][24];
  for (int rot = 0; rot < NR && best > 0.0; ++rot) {
    for (int s = 0; s < NS && best > 0.0; ++s) {
      // Rotation: exchange A with R (1), G (2) or B (3), as the decoder undoes it.
      if (rot)
        for (int i = 0; i < 16; ++i) {
          const uint8_t t = blk[4 * i + 3];
          blk[4 * i + 3] = blk[4 * i + rot - 1];
          blk[4 * i + rot - 1] = t;
        }
      for (int p = 0; p < NP; ++p) {
        est[p] = ownrj_EstimatePartitionBC7((int)mode, blk, p, s, sets[p]);
        order[p] = p;
      }
      for (int i = 0; i < K; ++i)
        for (int j = i + 1; j < NP; ++j)
          if (est[i] > est[j]) {
            const double te = est[i];
            est[i] = est[j];
            est[j] = te;
            const int to = order[i];
            order[i] = order[j];
            order[j] = to;
          }
      for (int i = 0; i < K; ++i) {
        uint8_t tmp[16];
        const double e = ownrj_EncodeCandidateBC7((int)mode, blk, order[i], rot, s, sets[order[i]], tmp);
        if (best > e) {
          best = e;
          memcpy(pDst, tmp, 16);
          if (e <= 0.0) break;
        }
      }
      if (rot)
        for (int i = 0; i < 16; ++i) {
          const uint8_t t = blk[4 * i + 3];
          blk[4 * i + 3] = blk[4 * i + rot - 1];
          blk[4 * i + rot - 1] = t;
        }
    }
  }
  // The error of the kept candidate as the refinement measured it, before
  // its p-bit vote (the packed endpoints are those after the vote).
  *pErr = (uint32_t)best;
  return rvxStatusOk;
}
