// A slow transcription of the BC7 block encoder's rules, written for the
// tests from the rules themselves: the mode search over rotations, index
// selections and partitions, the partition estimate (principal axis of the
// mean-centred colours by Golub-Reinsch singular value decomposition), the
// refinement of a candidate (quantisation, halving step search, alternation,
// window search), the index assignment with the anchor rule, the p-bit vote
// and the packing in the published layout.  Nothing is shared with the
// library: own mode parameters, partitions, anchors and weights, and plain
// loops without the library's shortcuts, so that its blocks and errors must
// come out identical.
#ifndef RVXJ_TESTS_TEXTURE_BC7_REF_ENCODER_H
#define RVXJ_TESTS_TEXTURE_BC7_REF_ENCODER_H

#include <float.h>
#include <math.h>
#include <stdint.h>
#include <string.h>

#include <utility>

#include "bc7_ref_tables.h"
#include "texhelp.h"

namespace textest {
namespace bc7enc {

// Parameters of one mode with one index selection.
struct Ctx {
  int mode, S, partBits, P, rotBits, selBits, ib, ib2;
  int colorBits[4], endpointBits[4];
  int CB, AB, nC, nA;
};

inline Ctx context(int mode, int sel) {
  const RefMode& r = kRefModes[mode];
  Ctx c{};
  c.mode = mode;
  c.S = r.ns;
  c.partBits = r.pb;
  c.P = r.epb ? 2 * r.ns : r.spb ? r.ns : 0;
  c.rotBits = r.rb;
  c.selBits = r.isb;
  c.ib = r.ib;
  c.ib2 = r.ib2;
  for (int k = 0; k < 4; ++k) {
    c.colorBits[k] = k < 3 ? r.cb : r.ab;
    c.endpointBits[k] = c.colorBits[k] ? c.colorBits[k] + (c.P ? 1 : 0) : 0;
  }
  c.CB = sel ? r.ib2 : r.ib;
  c.AB = r.ib2 == 0 ? 0 : sel ? r.ib : r.ib2;
  c.nC = 1 << c.CB;
  c.nA = c.AB ? 1 << c.AB : 0;
  return c;
}

inline int interp(int e0, int e1, int w) { return ((64 - w) * e0 + w * e1 + 32) >> 6; }

// Colour entries (all four channels, or R, G, B when there is a separate
// alpha index) and alpha entries.
struct Palette {
  int c[16][4];
  int a[8];
};

inline Palette paletteOf(const Ctx& c, const int* e0, const int* e1) {
  Palette p{};
  for (int j = 0; j < c.nC; ++j)
    for (int k = 0; k < (c.AB ? 3 : 4); ++k) p.c[j][k] = interp(e0[k], e1[k], refWeight(c.CB, j));
  for (int j = 0; j < c.nA; ++j) p.a[j] = interp(e0[3], e1[3], refWeight(c.AB, j));
  return p;
}

// A code of b bits (p-bit included) as 8 bits; no bits: 255.
inline int expand(int v, int b) {
  if (b == 0) return 255;
  const int x = (v << (8 - b)) & 255;
  return x | (x >> b);
}

// Palette of a quantised pair: endpoint 0's R, G, B, A codes, then endpoint 1's.
inline Palette paletteOfPair(const Ctx& c, const int* pair) {
  int e0[4], e1[4];
  for (int k = 0; k < 4; ++k) {
    e0[k] = expand(pair[k], c.endpointBits[k]);
    e1[k] = expand(pair[4 + k], c.endpointBits[k]);
  }
  return paletteOf(c, e0, e1);
}

// The palette walk: squares in single precision summed in double, from entry
// 0 on, stopping at the first entry farther than the nearest so far; the
// index of each strictly nearer entry is recorded.
inline double walk(const uint8_t* t, int first, int chans, const int (*entries)[4], const int* alpha, int n,
                   int* idx) {
  double best = DBL_MAX;
  for (int j = 0; j < n && best > 0; ++j) {
    double d = 0;
    for (int k = first; k < first + chans; ++k) {
      const float diff = (float)((int)t[k] - (alpha ? alpha[j] : entries[j][k]));
      const float sq = diff * diff;
      d += (double)sq;
    }
    if (d > best) break;
    if (d < best) {
      best = d;
      if (idx) *idx = j;
    }
  }
  return best;
}

inline double texelError(const Ctx& c, const uint8_t* t, const Palette& p, int* ci = nullptr, int* ai = nullptr) {
  if (c.AB == 0) return walk(t, 0, 4, p.c, nullptr, c.nC, ci);
  return walk(t, 0, 3, p.c, nullptr, c.nC, ci) + walk(t, 3, 1, nullptr, p.a, c.nA, ai);
}

// The subset error with a bar: DBL_MAX as soon as the running sum exceeds it.
inline double subsetError(const Ctx& c, const uint8_t* blk, const int* list, int n, const Palette& p, double bar) {
  double sum = 0;
  for (int i = 0; i < n; ++i) {
    sum += texelError(c, blk + 4 * list[i], p);
    if (sum > bar) return DBL_MAX;
  }
  return sum;
}

// ---- principal-axis solver (Golub-Reinsch, right singular vectors only) ----

inline double hyp(double a, double b) {
  const double p = fabs(a), q = fabs(b);
  if (p > q) return p * sqrt(1.0 + (q / p) * (q / p));
  if (q != 0.0) return q * sqrt(1.0 + (p / q) * (p / q));
  return 0.0;
}

// The Householder vector of the len values of v, in place: scale = sum |v|
// (none when 0), v scaled by 1 / scale, g = -sign(v0) |v|, h = v0 g - |v|^2,
// v0 -= g; gives scale g and 1 / h.
inline bool reflect(float* v, int len, double& diag, double& invH) {
  double scale = 0;
  for (int k = 0; k < len; ++k) scale += fabs((double)v[k]);
  if (scale == 0) return false;
  for (int k = 0; k < len; ++k) v[k] = (float)(v[k] * (1.0 / scale));
  double s = 0;
  for (int k = 0; k < len; ++k) s += (double)v[k] * (double)v[k];
  const double f = v[0];
  const double g = f >= 0 ? -sqrt(s) : sqrt(s);
  const double h = f * g - s;
  v[0] = (float)(f - g);
  diag = scale * g;
  invH = 1.0 / h;
  return true;
}

// n columns, m rows of A (overwritten); w the singular values, descending;
// row i of V the right singular vector of w[i].
inline void principalAxis(int n, int m, float A[16][4], float w[4], float V[4][4]) {
  float e[4] = {0, 0, 0, 0};
  for (int i = 0; i < 4; ++i) w[i] = 0;
  float ys[4][4] = {};
  double invHs[4] = {};
  bool hasY[4] = {};
  for (int i = 0; i < n && i < m; ++i) {
    // Left reflection of column i over rows i..m-1.
    float x[16];
    const int len = m - i;
    for (int k = 0; k < len; ++k) x[k] = A[i + k][i];
    double diag, invH;
    if (reflect(x, len, diag, invH)) {
      for (int j = i + 1; j < n; ++j) {
        double t = 0;
        for (int k = 0; k < len; ++k) t += (double)A[i + k][j] * (double)x[k];
        t = t * invH;
        for (int k = 0; k < len; ++k) A[i + k][j] = (float)(A[i + k][j] + t * x[k]);
      }
      w[i] = (float)diag;
    }
    // Right reflection of row i over columns i+1..n-1.
    if (i + 1 < n) {
      float* y = ys[i];
      const int ylen = n - i - 1;
      for (int k = 0; k < ylen; ++k) y[k] = A[i][i + 1 + k];
      double diag, invH;
      if (reflect(y, ylen, diag, invH)) {
        for (int j = i + 1; j < m; ++j) {
          double t = 0;
          for (int k = 0; k < ylen; ++k) t += (double)A[j][i + 1 + k] * (double)y[k];
          t = t * invH;
          for (int k = 0; k < ylen; ++k) A[j][i + 1 + k] = (float)(A[j][i + 1 + k] + t * y[k]);
        }
        e[i + 1] = (float)diag;
        invHs[i] = invH;
        hasY[i] = true;
      }
    }
  }
  // Accumulation: column j of W becomes singular vector j.
  float W[4][4] = {};
  for (int i = n - 1; i >= 0; --i) {
    if (hasY[i])
      for (int j = i + 1; j < n; ++j) {
        double s = 0;
        for (int k = i + 1; k < n; ++k) s += (double)ys[i][k - i - 1] * (double)W[k][j];
        s = s * invHs[i];
        for (int k = i + 1; k < n; ++k) W[k][j] = (float)(W[k][j] + s * ys[i][k - i - 1]);
      }
    for (int j = 0; j < n; ++j) W[i][j] = W[j][i] = 0;
    W[i][i] = 1;
  }
  for (int i = 0; i < n; ++i)
    for (int k = 0; k < n; ++k) V[i][k] = W[k][i];
  // Diagonalisation.
  double anorm = 0;
  for (int i = 0; i < n; ++i) anorm = fmax(anorm, fabs((double)w[i]) + fabs((double)e[i]));
  const double tol = anorm * ldexp(1.0, -23);
  for (int k = n - 1; k >= 0; --k) {
    int its = 0;
    for (;;) {
      int l = k;
      bool cancel = false;
      for (; l >= 0; --l) {
        if (fabs((double)e[l]) <= tol) break;
        if (fabs((double)w[l - 1]) <= tol) {
          cancel = true;
          break;
        }
      }
      if (cancel) {
        double c = 0, s = 1;
        for (int i = l; i <= k; ++i) {
          const double f = s * e[i];
          e[i] = (float)(c * e[i]);
          if (tol + fabs(f) == tol) break;
          const double g = w[i];
          const double h = hyp(f, g);
          w[i] = (float)h;
          c = g / h;
          s = -f / h;
        }
      }
      double z = w[k];
      if (l == k) {
        if (z < 0) {
          w[k] = (float)-z;
          for (int j = 0; j < n; ++j) V[k][j] = -V[k][j];
        }
        break;
      }
      if (its == 30) goto sorted;  // no convergence: the values stand
      ++its;
      double x = w[l], y = w[k - 1], g = e[k - 1], h = e[k];
      double f = ((((z + g) / h) * ((g - z) / y) + y / h) - h / y) * 0.5;
      g = hyp(f, 1.0);
      f = (x - z * (z / x)) + (h / x) * (y / (f + (f >= 0 ? g : -g)) - h);
      double c = 1, s = 1;
      for (int j = l; j < k; ++j) {
        const int i = j + 1;
        g = e[i];
        y = w[i];
        h = s * g;
        g = c * g;
        z = hyp(f, h);
        e[j] = (float)z;
        c = f / z;
        s = h / z;
        f = x * c + g * s;
        g = g * c - x * s;
        h = y * s;
        y = y * c;
        for (int t = 0; t < n; ++t) {
          const double vj = V[j][t], vi = V[i][t];
          V[j][t] = (float)(c * vj + s * vi);
          V[i][t] = (float)(c * vi - s * vj);
        }
        z = hyp(f, h);
        w[j] = (float)z;
        if (z != 0) {
          c = f / z;
          s = h / z;
        }
        f = c * g + s * y;
        x = c * y - s * g;
      }
      e[l] = 0;
      e[k] = (float)f;
      w[k] = (float)x;
    }
  }
sorted:
  for (int i = 0; i < n; ++i) {
    int b = i;
    for (int j = i + 1; j < n; ++j)
      if (w[j] > w[b]) b = j;
    const float t = w[i];
    w[i] = w[b];
    w[b] = t;
    for (int k = 0; k < n; ++k) {
      const float u = V[i][k];
      V[i][k] = V[b][k];
      V[b][k] = u;
    }
  }
}

// ---- the estimate of one partition ----

inline int listOf(const Ctx& c, int p, int t, int* list) {
  int n = 0;
  for (int i = 0; i < 16; ++i)
    if (refSubset(c.S, p, i) == t) list[n++] = i;
  return n;
}

// 255 at or above 255, 0 at or below 0 (or not a number), else truncated.
inline int toByte(float v) {
  if (v >= 255.0f) return 255;
  if (!(v > 0.0f)) return 0;
  return (int)v;
}

// Fills 8-bit endpoints (subset t: endpoint 0 R, G, B, A, endpoint 1 at
// set[t]) and returns the estimated error.
inline double estimate(const Ctx& c, const uint8_t* blk, int p, int set[3][8]) {
  double total = 0;
  for (int t = 0; t < c.S; ++t) {
    int list[16];
    const int n = listOf(c, p, t, list);
    int* ep = set[t];
    if (n == 2) {
      for (int k = 0; k < 4; ++k) {
        ep[k] = blk[4 * list[0] + k];
        ep[4 + k] = blk[4 * list[1] + k];
      }
    } else {
      float sum[4] = {0, 0, 0, 0};
      for (int i = 0; i < n; ++i)
        for (int k = 0; k < 4; ++k) sum[k] = sum[k] + (float)blk[4 * list[i] + k];
      const float inv = 1.0f / (float)n;
      float mean[4];
      for (int k = 0; k < 4; ++k) mean[k] = sum[k] * inv;
      const int cols = c.AB ? 3 : 4;
      float A[16][4], rows[16][4], w[4], V[4][4];
      for (int i = 0; i < n; ++i)
        for (int k = 0; k < cols; ++k) A[i][k] = rows[i][k] = (float)blk[4 * list[i] + k] - mean[k];
      principalAxis(cols, n, A, w, V);
      const float* axis = V[0];
      double tmin = DBL_MAX, tmax = -DBL_MAX;
      for (int i = 0; i < n; ++i) {
        float tp = rows[i][0] * axis[0] + rows[i][1] * axis[1];
        tp = tp + rows[i][2] * axis[2];
        if (cols == 4) tp = tp + rows[i][3] * axis[3];
        tmin = fmin(tmin, (double)tp);
        tmax = fmax(tmax, (double)tp);
      }
      for (int k = 0; k < cols; ++k) {
        ep[k] = toByte(mean[k] + (float)tmin * axis[k]);
        ep[4 + k] = toByte(mean[k] + (float)tmax * axis[k]);
      }
      if (cols == 3) {
        int lo = 255, hi = 0;
        for (int i = 0; i < n; ++i) {
          lo = blk[4 * list[i] + 3] < lo ? blk[4 * list[i] + 3] : lo;
          hi = blk[4 * list[i] + 3] > hi ? blk[4 * list[i] + 3] : hi;
        }
        ep[3] = lo;
        ep[7] = hi;
      }
    }
    const Palette pal = paletteOf(c, ep, ep + 4);
    for (int i = 0; i < n; ++i) total += texelError(c, blk + 4 * list[i], pal);
  }
  return total;
}

// ---- refinement of one candidate ----

struct Indices {
  int colour[16], alpha[16];
};

// Indices of all texels and per-subset errors, then the anchor rule.
inline void finalize(const Ctx& c, const uint8_t* blk, int p, int pairs[3][8], Indices& ix, double* err) {
  Palette pal[3];
  for (int t = 0; t < c.S; ++t) {
    pal[t] = paletteOfPair(c, pairs[t]);
    err[t] = 0;
  }
  for (int i = 0; i < 16; ++i) {
    const int t = refSubset(c.S, p, i);
    ix.colour[i] = ix.alpha[i] = 0;
    err[t] += texelError(c, blk + 4 * i, pal[t], &ix.colour[i], &ix.alpha[i]);
  }
  for (int t = 0; t < c.S; ++t)
    if (ix.colour[refAnchor(c.S, p, t)] >= c.nC / 2) {
      for (int k = 0; k < (c.AB ? 3 : 4); ++k) {
        const int u = pairs[t][k];
        pairs[t][k] = pairs[t][4 + k];
        pairs[t][4 + k] = u;
      }
      for (int i = 0; i < 16; ++i)
        if (refSubset(c.S, p, i) == t) ix.colour[i] = c.nC - 1 - ix.colour[i];
    }
  if (c.AB && ix.alpha[0] >= c.nA / 2) {
    const int u = pairs[0][3];
    pairs[0][3] = pairs[0][7];
    pairs[0][7] = u;
    for (int i = 0; i < 16; ++i) ix.alpha[i] = c.nA - 1 - ix.alpha[i];
  }
}

// Halving step search of position pos of a copy of the pair; returns the
// final bar, the found value left in copy[pos].
inline double componentSearch(const Ctx& c, const uint8_t* blk, const int* list, int n, int* copy, int pos,
                              double bar) {
  const int b = c.endpointBits[pos & 3];
  for (int step = 1 << (b - 1); step >= 1; step /= 2) {
    int found = 0;
    for (int d : {-step, step}) {
      const int v = copy[pos] + d;
      if (v < 0 || v >= (1 << b)) continue;
      int trial[8];
      memcpy(trial, copy, sizeof trial);
      trial[pos] = v;
      const double e = subsetError(c, blk, list, n, paletteOfPair(c, trial), bar);
      if (bar > e) {
        bar = e;
        found = d;
      }
    }
    copy[pos] += found;
  }
  return bar;
}

// Every code pair of channel ch within 5 of the current codes, in their order.
inline void windowSearch(const Ctx& c, const uint8_t* blk, const int* list, int n, int ch, double& best, int* pair) {
  if (best == 0) return;
  const int b = c.endpointBits[ch];
  if (b == 0) return;
  const int limit = (1 << b) - 1, a0 = pair[ch], a1 = pair[4 + ch];
  const int lo0 = a0 - 5 > 0 ? a0 - 5 : 0, hi0 = a0 + 5 < limit ? a0 + 5 : limit;
  const int lo1 = a1 - 5 > 0 ? a1 - 5 : 0, hi1 = a1 + 5 < limit ? a1 + 5 : limit;
  // The outer loop runs over the window of the endpoint with the smaller
  // code (endpoint 0 on a tie), the inner one over the other window from
  // the outer value on.
  const bool outerIs1 = a0 > a1;
  const int outerLo = outerIs1 ? lo1 : lo0, outerHi = outerIs1 ? hi1 : hi0;
  const int innerLo = outerIs1 ? lo0 : lo1, innerHi = outerIs1 ? hi0 : hi1;
  double bar = best;
  int found[2] = {-1, -1};
  for (int u = outerLo; u <= outerHi; ++u)
    for (int v = u > innerLo ? u : innerLo; v <= innerHi; ++v) {
      int trial[8];
      memcpy(trial, pair, sizeof trial);
      trial[ch] = outerIs1 ? v : u;
      trial[4 + ch] = outerIs1 ? u : v;
      const double e = subsetError(c, blk, list, n, paletteOfPair(c, trial), bar);
      if (e < bar) {
        bar = e;
        found[0] = trial[ch];
        found[1] = trial[4 + ch];
      }
    }
  if (found[0] >= 0) {
    pair[ch] = found[0];
    pair[4 + ch] = found[1];
    best = bar;
  }
}

// What one candidate gives: the block and its error (measured before the
// p-bit vote).
struct Candidate {
  uint8_t block[16];
  double err;
};

inline void put(uint8_t* out, int& pos, uint32_t v, int n) {
  for (int i = 0; i < n; ++i, ++pos)
    if ((v >> i) & 1) out[pos >> 3] |= (uint8_t)(1u << (pos & 7));
}

inline Candidate encodeCandidate(const Ctx& c, const uint8_t* blk, int p, int rot, int sel, const int set[3][8]) {
  // 1. Quantisation: min(e + 2^(7-b), 255) >> (8 - b).
  int q[3][8];
  for (int t = 0; t < c.S; ++t)
    for (int k = 0; k < 8; ++k) {
      const int b = c.endpointBits[k & 3], v = set[t][k];
      q[t][k] = b == 0 ? 255 : b == 8 ? v : (v + (1 << (7 - b)) < 255 ? v + (1 << (7 - b)) : 255) >> (8 - b);
    }
  Indices ix0, ix1;
  double e0[3], e1[3];
  finalize(c, blk, p, q, ix0, e0);
  // 3. Refinement of each subset's pair.
  int r[3][8];
  memcpy(r, q, sizeof r);
  for (int t = 0; t < c.S; ++t) {
    int list[16];
    const int n = listOf(c, p, t, list);
    double best = e0[t];
    int* pair = r[t];
    for (int ch = 0; ch < 4; ++ch) {
      if (c.endpointBits[ch] == 0) continue;
      // Both endpoints' component searched from the current pair; the better
      // (endpoint 1 on a tie) is taken when it improves, then the other
      // endpoint's, in turn, as long as each search improves.
      int trial0[8], trial1[8];
      memcpy(trial0, pair, sizeof trial0);
      memcpy(trial1, pair, sizeof trial1);
      const double err0 = componentSearch(c, blk, list, n, trial0, ch, best);
      const double err1 = componentSearch(c, blk, list, n, trial1, 4 + ch, best);
      int e = err1 > err0 ? 0 : 1;
      double err = e == 0 ? err0 : err1;
      int value = e == 0 ? trial0[ch] : trial1[4 + ch];
      while (err < best) {
        pair[4 * e + ch] = value;
        best = err;
        e ^= 1;
        int trial[8];
        memcpy(trial, pair, sizeof trial);
        err = componentSearch(c, blk, list, n, trial, 4 * e + ch, best);
        value = trial[4 * e + ch];
      }
    }
    for (int ch = 0; ch < 4; ++ch) windowSearch(c, blk, list, n, ch, best, pair);
  }
  finalize(c, blk, p, r, ix1, e1);
  // 5. The refined pairs only when their total is strictly smaller.
  double sums[2] = {0, 0};
  for (int t = 0; t < c.S; ++t) sums[0] += e0[t];
  for (int t = 0; t < c.S; ++t) sums[1] += e1[t];
  const int pick = sums[0] > sums[1] ? 1 : 0;
  int(*pairs)[8] = pick ? r : q;
  const Indices& ix = pick ? ix1 : ix0;
  Candidate out{};
  out.err = sums[pick];
  // 6. P-bits: endpoint e of subset t votes in slot (P (2t + e)) / (2S).
  int pbits[6] = {}, ones[6] = {}, votes[6] = {};
  for (int ch = 0; ch < 4; ++ch) {
    if (c.colorBits[ch] == c.endpointBits[ch]) continue;
    for (int t = 0; t < c.S; ++t)
      for (int e = 0; e < 2; ++e) {
        const int slot = (c.P * (2 * t + e)) / (2 * c.S);
        ones[slot] += pairs[t][4 * e + ch] & 1;
        votes[slot] += 1;
        pairs[t][4 * e + ch] >>= 1;
      }
  }
  for (int k = 0; k < c.P; ++k) pbits[k] = ones[k] > votes[k] / 2;
  // 7. The published layout.
  int pos = 0;
  put(out.block, pos, 1u << c.mode, c.mode + 1);
  put(out.block, pos, p, c.partBits);
  put(out.block, pos, rot, c.rotBits);
  put(out.block, pos, sel, c.selBits);
  for (int ch = 0; ch < 4; ++ch)
    for (int t = 0; t < c.S; ++t)
      for (int e = 0; e < 2; ++e) put(out.block, pos, pairs[t][4 * e + ch], c.colorBits[ch]);
  for (int k = 0; k < c.P; ++k) put(out.block, pos, pbits[k], 1);
  const int* primary = sel ? ix.alpha : ix.colour;
  const int* secondary = sel ? ix.colour : ix.alpha;
  for (int i = 0; i < 16; ++i) {
    bool anchor = false;
    for (int t = 0; t < c.S; ++t) anchor = anchor || refAnchor(c.S, p, t) == i;
    put(out.block, pos, primary[i], c.ib - (anchor ? 1 : 0));
  }
  if (c.ib2)
    for (int i = 0; i < 16; ++i) put(out.block, pos, secondary[i], c.ib2 - (i == 0 ? 1 : 0));
  return out;
}

// ---- the mode search ----

struct Result {
  uint8_t block[16];
  uint32_t err;
  int candidates;  // refined candidates
};

inline Result encode(const uint8_t* texels, int mode) {
  uint8_t blk[64];
  memcpy(blk, texels, 64);
  const Ctx c0 = context(mode, 0);
  const int NP = 1 << c0.partBits, NR = 1 << c0.rotBits, NS = 1 << c0.selBits;
  const int K = NP / 4 > 1 ? NP / 4 : 1;
  double best = DBL_MAX;
  Result res{};
  for (int rot = 0; rot < NR && best > 0; ++rot)
    for (int sel = 0; sel < NS && best > 0; ++sel) {
      const Ctx c = context(mode, sel);
      // Rotation r exchanges A with channel r - 1 (undone at the end).
      auto rotate = [&] {
        for (int i = 0; i < 16 && rot; ++i) std::swap(blk[4 * i + 3], blk[4 * i + rot - 1]);
      };
      rotate();
      double est[64];
      int order[64], sets[64][3][8];
      for (int p = 0; p < NP; ++p) {
        est[p] = estimate(c, blk, p, sets[p]);
        order[p] = p;
      }
      // The K smallest estimates by a partial selection sort that exchanges
      // only on a strict greater-than.
      for (int i = 0; i < K; ++i)
        for (int j = i + 1; j < NP; ++j)
          if (est[i] > est[j]) {
            std::swap(est[i], est[j]);
            std::swap(order[i], order[j]);
          }
      for (int i = 0; i < K && best > 0; ++i) {
        const Candidate cand = encodeCandidate(c, blk, order[i], rot, sel, sets[order[i]]);
        ++res.candidates;
        if (!(best > cand.err)) continue;
        best = cand.err;
        memcpy(res.block, cand.block, 16);
      }
      rotate();
    }
  res.err = (uint32_t)best;
  return res;
}

}  // namespace bc7enc
}  // namespace textest

#endif
