// Slow, exact transcriptions of the stated arithmetic of the 9/7 tile
// transforms, the 9/7 column-lifting steps, the one-sample 9/7 float bands
// and the irreversible component transform, for bit-for-bit comparison:
// 16-bit results wrapped at every step, 32-bit neighbour sums wrapped,
// single precision in the stated order (no fused multiply-add: the build
// has -ffp-contract=off), saturating truncation of float outputs.  The
// double-precision formulas of wt_ref.h stay beside them as sanity bounds.
#ifndef RVXJ_TESTS_JPEG2000_WT_EXACT_H
#define RVXJ_TESTS_JPEG2000_WT_EXACT_H

#include <stdint.h>

#include <vector>

#include "jpeg2000/wt_ref.h"

namespace wtexact {

// Single-precision constants: the float nearest to each decimal.
constexpr float kA = -1.5861343f, kB = -0.052980117f, kG = 0.8829111f, kD = 0.44350687f;
constexpr float kK = 1.2301741f, kInvK = 0.8128931f, kDK = 0.36052364f;
// 14-bit fractions of the 16s tile transform.
constexpr int32_t kA14 = -25987, kB14 = -868, kG14 = 14466, kD14 = 7266, kK14 = 20155, kInvK14 = 13318;

inline int32_t Low16(int64_t v) { return static_cast<int16_t>(static_cast<uint16_t>(v & 0xFFFF)); }
inline int32_t Wrap32(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v & 0xFFFFFFFF)); }
inline int64_t Floor14(int64_t v) { return v >> 14; }  // arithmetic shift: floor
inline int32_t SatTrunc(float v) {
  if (v >= 2147483648.0f) return INT32_MAX;
  if (v < -2147483648.0f) return INT32_MIN;
  return static_cast<int32_t>(v);
}

// A line over absolute positions [-M, n + M) with the whole-sample
// symmetric extension of the n values at 0 .. n-1.
template <class V>
struct Line {
  static constexpr int M = 12;
  int n;
  std::vector<V> v;
  explicit Line(const std::vector<V>& x) : n(static_cast<int>(x.size())), v(x.size() + 2 * M) {
    for (int i = -M; i < n + M; ++i) (*this)[i] = x[static_cast<size_t>(wtref::Pse(i, 0, n))];
  }
  V& operator[](int i) { return v[static_cast<size_t>(i + M)]; }
};

// The outputs of positions 0 .. n-1 deinterleaved: low-pass ones first.
template <class Out>
std::vector<int32_t> LowThenHigh(int n, int p, Out out) {
  std::vector<int32_t> lo, h;
  for (int i = 0; i < n; ++i) (((i + p) & 1) ? h : lo).push_back(out(i, ((i + p) & 1) != 0));
  lo.insert(lo.end(), h.begin(), h.end());
  return lo;
}
// The interleaved, extended line of a deinterleaved one (n >= 2).
inline Line<int32_t> Interleaved(const std::vector<int32_t>& d, int p) { return Line<int32_t>(wtref::Interleave(d, p)); }
// A line of one sample: the inverse halves a high-pass sample (truncating).
inline std::vector<int32_t> InvOne(const std::vector<int32_t>& d, int p) { return {p ? d[0] / 2 : d[0]}; }

// ---- 2-D 5/3 tile transform: 32-bit sums (16s exact, 32s wrapping), each
// result stored in the sample type (16s: its low 16 bits) ----
template <bool S16>
int64_t Store53(int64_t v) { return S16 ? Low16(v) : Wrap32(v); }
template <bool S16>
int64_t Sum53(int64_t a, int64_t b) { return S16 ? a + b : Wrap32(a + b); }
template <bool S16>
std::vector<int32_t> Fwd53(const std::vector<int32_t>& x, int p) {
  const int n = static_cast<int>(x.size());
  if (n == 1) return {static_cast<int32_t>(Store53<S16>(static_cast<int64_t>(x[0]) * (p + 1)))};
  if (n == 2) {  // L from the exact 32-bit difference H, before H is stored
    const int64_t e = x[static_cast<size_t>(p)], o = x[static_cast<size_t>(1 - p)];
    const int64_t h = Sum53<S16>(o, -e);
    return {static_cast<int32_t>(Store53<S16>(e + (Sum53<S16>(h, 1) >> 1))), static_cast<int32_t>(Store53<S16>(h))};
  }
  Line<int32_t> s(x);
  auto hi = [p](int i) { return ((i + p) & 1) != 0; };
  for (int i = -3; i < n + 3; ++i)
    if (hi(i)) s[i] = static_cast<int32_t>(Store53<S16>(s[i] - (Sum53<S16>(s[i - 1], s[i + 1]) >> 1)));
  for (int i = -2; i < n + 2; ++i)
    if (!hi(i)) s[i] = static_cast<int32_t>(Store53<S16>(s[i] + (Sum53<S16>(Sum53<S16>(s[i - 1], s[i + 1]), 2) >> 2)));
  return LowThenHigh(n, p, [&](int i, bool) { return s[i]; });
}
template <bool S16>
std::vector<int32_t> Inv53(const std::vector<int32_t>& d, int p) {
  const int n = static_cast<int>(d.size());
  if (n == 1) return InvOne(d, p);
  if (n == 2) {
    const int64_t l = d[0], h = d[1];
    const int64_t e = Store53<S16>(l - (Sum53<S16>(h, 1) >> 1));
    std::vector<int32_t> out(2);
    out[static_cast<size_t>(p)] = static_cast<int32_t>(e);
    out[static_cast<size_t>(1 - p)] = static_cast<int32_t>(Store53<S16>(h + e));
    return out;
  }
  Line<int32_t> s = Interleaved(d, p);
  auto hi = [p](int i) { return ((i + p) & 1) != 0; };
  for (int i = -3; i < n + 3; ++i)
    if (!hi(i)) s[i] = static_cast<int32_t>(Store53<S16>(s[i] - (Sum53<S16>(Sum53<S16>(s[i - 1], s[i + 1]), 2) >> 2)));
  for (int i = -2; i < n + 2; ++i)
    if (hi(i)) s[i] = static_cast<int32_t>(Store53<S16>(s[i] + (Sum53<S16>(s[i - 1], s[i + 1]) >> 1)));
  std::vector<int32_t> out;
  for (int i = 0; i < n; ++i) out.push_back(s[i]);
  return out;
}
inline std::vector<int32_t> Fwd53_16(const std::vector<int32_t>& x, int p) { return Fwd53<true>(x, p); }
inline std::vector<int32_t> Fwd53_32(const std::vector<int32_t>& x, int p) { return Fwd53<false>(x, p); }
inline std::vector<int32_t> Inv53_16(const std::vector<int32_t>& d, int p) { return Inv53<true>(d, p); }
inline std::vector<int32_t> Inv53_32(const std::vector<int32_t>& d, int p) { return Inv53<false>(d, p); }

// ---- 2-D 9/7 tile transform, 16s (14-bit fixed point, wrap everywhere) ----
// A step with constant c at position i: t +/- (((a + b) c + 8192) >> 14),
// its low 16 bits; every step is formed at every position it covers in the
// extension (the extension is symmetric, so this is what a sweep forms).
inline std::vector<int32_t> Fwd97_16(const std::vector<int32_t>& x, int p) {
  const int n = static_cast<int>(x.size());
  if (n == 1) return {Low16(static_cast<int64_t>(x[0]) * (p + 1))};
  Line<int32_t> s(x);
  auto hi = [p](int i) { return ((i + p) & 1) != 0; };
  auto step = [&](bool high, int c, int from, int to) {
    for (int i = from; i < to; ++i)
      if (hi(i) == high) s[i] = Low16(s[i] + Floor14(static_cast<int64_t>(s[i - 1] + s[i + 1]) * c + 8192));
  };
  step(true, kA14, -9, n + 9);
  step(false, kB14, -8, n + 8);
  step(true, kG14, -7, n + 7);
  step(false, kD14, -6, n + 6);
  return LowThenHigh(n, p, [&](int i, bool high) {
    return Low16(Floor14(static_cast<int64_t>(s[i]) * (high ? kK14 : kInvK14) + 8192));
  });
}

inline std::vector<int32_t> Inv97_16(const std::vector<int32_t>& d, int p) {
  const int n = static_cast<int>(d.size());
  if (n == 1) return InvOne(d, p);
  Line<int32_t> s = Interleaved(d, p);
  auto hi = [p](int i) { return ((i + p) & 1) != 0; };
  for (int i = -Line<int32_t>::M; i < n + Line<int32_t>::M; ++i)
    s[i] = Low16(Floor14(static_cast<int64_t>(s[i]) * (hi(i) ? kInvK14 : kK14) + 8192));
  auto step = [&](bool high, int c, int from, int to) {
    for (int i = from; i < to; ++i)
      if (hi(i) == high) s[i] = Low16(s[i] - Floor14(static_cast<int64_t>(s[i - 1] + s[i + 1]) * c + 8192));
  };
  step(false, kD14, -9, n + 9);
  step(true, kG14, -8, n + 8);
  step(false, kB14, -7, n + 7);
  step(true, kA14, -6, n + 6);
  std::vector<int32_t> out;
  for (int i = 0; i < n; ++i) out.push_back(s[i]);
  return out;
}

// ---- 2-D 9/7 tile transform, 32s (single precision) ----
// Forward: the alpha step adds the integer neighbours with 32-bit wrap and
// converts the sum once; every later operand is a float of an earlier step.
inline std::vector<int32_t> Fwd97_32(const std::vector<int32_t>& x, int p) {
  const int n = static_cast<int>(x.size());
  if (n == 1) return {Wrap32(static_cast<int64_t>(x[0]) * (p + 1))};
  Line<int32_t> s(x);
  Line<float> f(std::vector<float>(x.size(), 0.0f));
  auto hi = [p](int i) { return ((i + p) & 1) != 0; };
  const int M = Line<float>::M - 2;
  for (int i = -M; i < n + M; ++i)
    if (hi(i)) {
      const float sum = static_cast<float>(Wrap32(static_cast<int64_t>(s[i - 1]) + s[i + 1]));
      f[i] = static_cast<float>(s[i]) + kA * sum;
    }
  for (int i = -M + 1; i < n + M - 1; ++i)
    if (!hi(i)) f[i] = static_cast<float>(s[i]) + kB * (f[i - 1] + f[i + 1]);
  for (int i = -M + 2; i < n + M - 2; ++i)
    if (hi(i)) f[i] = f[i] + kG * (f[i - 1] + f[i + 1]);
  for (int i = -M + 3; i < n + M - 3; ++i)
    if (!hi(i)) f[i] = f[i] + kD * (f[i - 1] + f[i + 1]);
  return LowThenHigh(n, p, [&](int i, bool high) { return SatTrunc(f[i] * (high ? kK : kInvK)); });
}

// Inverse: each sample scaled on its own; the gamma step at the first high
// position left of the line, -p-1, forms its sum as
// (S(-p-2) + D(-p)) - delta (S(-p-3) + S(-p-1)) (D(-p-2) is not formed).
inline std::vector<int32_t> Inv97_32(const std::vector<int32_t>& d, int p) {
  const int n = static_cast<int>(d.size());
  if (n == 1) return InvOne(d, p);
  Line<int32_t> s = Interleaved(d, p);
  Line<float> S(std::vector<float>(d.size(), 0.0f));
  auto hi = [p](int i) { return ((i + p) & 1) != 0; };
  const int M = Line<float>::M;
  for (int i = -M; i < n + M; ++i) S[i] = static_cast<float>(s[i]) * (hi(i) ? kInvK : kK);
  Line<float> D = S, G = S, B = S, X = S;
  for (int i = -M + 1; i < n + M - 1; ++i)
    if (!hi(i)) D[i] = S[i] - kD * (S[i - 1] + S[i + 1]);
  for (int i = -M + 2; i < n + M - 2; ++i)
    if (hi(i)) {
      if (i == -p - 1) G[i] = S[i] - kG * ((S[i - 1] + D[i + 1]) - kD * (S[i - 2] + S[i]));
      else G[i] = S[i] - kG * (D[i - 1] + D[i + 1]);
    }
  for (int i = -M + 3; i < n + M - 3; ++i)
    if (!hi(i)) B[i] = D[i] - kB * (G[i - 1] + G[i + 1]);
  for (int i = -M + 4; i < n + M - 4; ++i)
    if (hi(i)) X[i] = G[i] - kA * (B[i - 1] + B[i + 1]);
  std::vector<int32_t> out;
  for (int i = 0; i < n; ++i) out.push_back(SatTrunc(hi(i) ? X[i] : B[i]));
  return out;
}

// One level over a tile (rows of values): forward columns then rows,
// inverse rows then columns, each line with the phase of its origin.
template <class Fn>
wtref::Tile<int64_t> Lines2D(const wtref::Tile<int64_t>& t, int x0, int y0, bool forward, Fn fn) {
  auto rows = [&](const wtref::Tile<int64_t>& in) {
    wtref::Tile<int64_t> out = in;
    for (auto& row : out) {
      std::vector<int32_t> v(row.begin(), row.end());
      v = fn(v, x0 & 1);
      row.assign(v.begin(), v.end());
    }
    return out;
  };
  auto cols = [&](const wtref::Tile<int64_t>& in) {
    wtref::Tile<int64_t> out = in;
    for (size_t c = 0; c < in[0].size(); ++c) {
      std::vector<int32_t> v;
      for (const auto& row : in) v.push_back(static_cast<int32_t>(row[c]));
      v = fn(v, y0 & 1);
      for (size_t r = 0; r < in.size(); ++r) out[r][c] = v[r];
    }
    return out;
  };
  return forward ? rows(cols(t)) : cols(rows(t));
}

// ---- 9/7 column-lifting steps, integer forms (16-bit fractions) ----
// R(v) = floor((v + 32768) / 65536); 16s results saturate, 32s neighbour
// sums wrap before the product and results wrap.
inline int64_t R16(int64_t v) { return (v + 32768) >> 16; }
struct Fix16 {
  bool sat;  // 16s: saturate; 32s: wrap
  int64_t Sum(int64_t a, int64_t b) const { return sat ? a + b : Wrap32(a + b); }
  int64_t Fit(int64_t v) const { return sat ? (v < -32768 ? -32768 : v > 32767 ? 32767 : v) : Wrap32(v); }
};
// Forward: (x0, x1, x2, B, G, A) -> (low, beta, high, odd, alpha).
struct ColFwdOut {
  int64_t low, beta, high, odd, alpha;
};
inline ColFwdOut ColLiftFwd97(const Fix16& f, int64_t x0, int64_t x1, int64_t x2, int64_t B, int64_t G,
                              int64_t A) {
  ColFwdOut o;
  o.alpha = f.Fit(x1 + R16(-103949 * f.Sum(x0, x2)));
  o.beta = f.Fit(x0 + R16(-3472 * f.Sum(A, o.alpha)));
  o.odd = f.Fit(A + R16(57862 * f.Sum(B, o.beta)));
  o.low = f.Fit(R16(53274 * B + 23627 * f.Sum(G, o.odd)));
  o.high = f.Fit(R16(80621 * G));
  return o;
}
// Inverse: (l, h1, h2, X, C, D) -> (x(2n-3) in C, x(2n-2) in D, o, e).
struct ColInvOut {
  int64_t oddIo, evenIo, odd, even;
};
inline ColInvOut ColLiftInv97(const Fix16& f, int64_t l, int64_t h1, int64_t h2, int64_t X, int64_t C, int64_t D) {
  ColInvOut o;
  o.even = f.Fit(R16(80621 * l - 23627 * f.Sum(h1, h2)));
  o.odd = f.Fit(R16(53274 * h1 - 57862 * f.Sum(D, o.even)));
  o.evenIo = f.Fit(D - R16(-3472 * f.Sum(C, o.odd)));
  o.oddIo = f.Fit(C - R16(-103949 * f.Sum(X, o.evenIo)));
  return o;
}

// ---- one-sample 9/7 float bands: the closed-form filters ----
constexpr float kLp[5] = {0.602949f, 0.26686412f, -0.078223266f, -0.01686412f, 0.026748758f};
constexpr float kHp[4] = {1.115087f, -0.59127176f, -0.057543527f, 0.091271766f};
// x(j) for j in -4 .. 5 at index j + 4; returns {low, high}.
inline void OneSampleFwd(const float* x, int p, float* lo, float* hi) {
  auto X = [x](int j) { return x[j + 4]; };
  const int q = p, r = 1 - p;
  *lo = (((kLp[4] * (X(q - 4) + X(q + 4)) + kLp[3] * (X(q - 3) + X(q + 3))) + kLp[2] * (X(q - 2) + X(q + 2))) +
         kLp[1] * (X(q - 1) + X(q + 1))) +
        kLp[0] * X(q);
  *hi = ((kHp[3] * (X(r - 3) + X(r + 3)) + kHp[2] * (X(r - 2) + X(r + 2))) + kHp[1] * (X(r - 1) + X(r + 1))) +
        kHp[0] * X(r);
}
// l(j), h(j) by position j in -4 .. 5 at index j + 4; returns positions q, r.
inline void OneSampleInv(const float* l, const float* h, int p, float* dq, float* dr) {
  auto L = [l](int j) { return l[j + 4]; };
  auto H = [h](int j) { return h[j + 4]; };
  const int q = p, r = 1 - p;
  *dq = ((kHp[2] * (L(q - 2) + L(q + 2)) + kHp[0] * L(q)) + (-kLp[3]) * (H(q - 3) + H(q + 3))) +
        (-kLp[1]) * (H(q - 1) + H(q + 1));
  *dr = ((((-kHp[3]) * (L(r - 3) + L(r + 3)) + (-kHp[1]) * (L(r - 1) + L(r + 1))) + kLp[4] * (H(r - 4) + H(r + 4))) +
         kLp[2] * (H(r - 2) + H(r + 2))) +
        kLp[0] * H(r);
}

// ---- 1-D 9/7 filters, n >= 2 ----
// Values by interleaved position over [-12, 2n + 12).
template <class V>
struct Pos {
  int n;
  std::vector<V> v;
  explicit Pos(int n_) : n(n_), v(static_cast<size_t>(2 * n_ + 24)) {}
  V& operator[](int j) { return v[static_cast<size_t>(j + 12)]; }
};
inline bool IsLow(int j, int p) { return ((j + p) & 1) == 0; }

// Integer filters (16-bit fractions): x(j) for the forward, l(j) and h(j)
// (the band sample at position j) for the inverse.
template <class Get>
void Fwd97Int(const Fix16& f, Get x, int n, int p, std::vector<int64_t>* lo, std::vector<int64_t>* hi) {
  Pos<int64_t> a(n), b(n), c(n);
  for (int j = -3 + p; j <= 2 * n + 1 + p; j += 2) a[j] = f.Fit(x(j) + R16(-103949 * f.Sum(x(j - 1), x(j + 1))));
  for (int j = -2 + p; j <= 2 * n + p; j += 2) b[j] = f.Fit(x(j) + R16(-3472 * f.Sum(a[j - 1], a[j + 1])));
  for (int j = -1 + p; j <= 2 * n - 1 + p; j += 2) c[j] = f.Fit(a[j] + R16(57862 * f.Sum(b[j - 1], b[j + 1])));
  lo->clear();
  hi->clear();
  for (int k = 0; k < n; ++k) {
    const int j = 2 * k + p;
    if (k <= n - 2 - p) {
      lo->push_back(f.Fit(R16(53274 * b[j] + 23627 * f.Sum(c[j - 1], c[j + 1]))));
    } else {
      const int64_t t = f.Fit(b[j] + R16(29066 * f.Sum(c[j - 1], c[j + 1])));
      lo->push_back(f.Fit(R16(53274 * t)));
    }
    hi->push_back(f.Fit(R16(80621 * c[2 * k + 1 - p])));
  }
}
template <class GetL, class GetH>
std::vector<int64_t> Inv97Int(const Fix16& f, GetL l, GetH h, int n, int p) {
  Pos<int64_t> e(n), o(n), e2(n), o2(n);
  for (int j = -2 - p; j <= 2 * n + 2 - p; j += 2) e[j] = f.Fit(R16(80621 * l(j) - 23627 * f.Sum(h(j - 1), h(j + 1))));
  for (int j = -1 - p; j <= 2 * n + 1 - p; j += 2) o[j] = f.Fit(R16(53274 * h(j) - 57862 * f.Sum(e[j - 1], e[j + 1])));
  for (int j = -p; j <= 2 * n - p; j += 2) e2[j] = f.Fit(e[j] - R16(-3472 * f.Sum(o[j - 1], o[j + 1])));
  std::vector<int64_t> out;
  for (int j = 0; j < 2 * n; ++j)
    out.push_back(IsLow(j, p) ? e2[j] : f.Fit(o[j] - R16(-103949 * f.Sum(e2[j - 1], e2[j + 1]))));
  return out;
}

// Integer bands of one sample: the fixed taps by distance.  16s forms the
// whole weighted sum exactly, rounds once and saturates; 32s adds the two
// samples that share a tap with 32-bit wrap, rounds each tap's term and
// adds the terms with 32-bit wrap.
constexpr int64_t kAnaLow[5] = {39515, 17489, -5126, -1105, 1753};
constexpr int64_t kAnaHigh[4] = {73078, -38749, -3771, 5982};
constexpr int64_t kSynLow[4] = {73078, 38750, -3771, -5981};
constexpr int64_t kSynHigh[5] = {39515, -17489, -5126, 1105, 1753};
struct TapSum {
  const Fix16& f;
  int64_t exact = 0, wrapped = 0;
  void add(int64_t tap, int64_t sum) {  // sum: one sample, or a wrapped pair
    exact += tap * sum;
    wrapped = Wrap32(wrapped + R16(tap * sum));
  }
  int64_t get() const { return f.sat ? f.Fit(R16(exact)) : wrapped; }
};
template <class Get>
void OneSampleFwdInt(const Fix16& f, Get x, int p, int64_t* lo, int64_t* hi) {
  TapSum l{f}, h{f};
  l.add(kAnaLow[0], x(p));
  for (int d = 1; d <= 4; ++d) l.add(kAnaLow[d], f.Sum(x(p - d), x(p + d)));
  h.add(kAnaHigh[0], x(1 - p));
  for (int d = 1; d <= 3; ++d) h.add(kAnaHigh[d], f.Sum(x(1 - p - d), x(1 - p + d)));
  *lo = l.get();
  *hi = h.get();
}
// l(m), h(m): the band samples at position m (low positions m + p even).
template <class GetL, class GetH>
std::vector<int64_t> OneSampleInvInt(const Fix16& f, GetL l, GetH h, int p) {
  std::vector<int64_t> out;
  for (int j = 0; j < 2; ++j) {
    TapSum t{f};
    const bool lowHere = IsLow(j, p);
    t.add(lowHere ? kSynLow[0] : kSynHigh[0], lowHere ? l(j) : h(j));
    for (int d = 1; d <= 4; ++d) {
      const bool low = IsLow(j + d, p);
      if (low && d > 3) continue;
      t.add(low ? kSynLow[d] : kSynHigh[d], low ? f.Sum(l(j - d), l(j + d)) : f.Sum(h(j - d), h(j + d)));
    }
    out.push_back(t.get());
  }
  return out;
}

// Float filters, row (col = false) or column form: the steps with the
// merged sums at the ends of the line in their stated grouping.
template <class Get>
void Fwd97Float(Get x, int n, int p, bool col, std::vector<float>* lo, std::vector<float>* hi) {
  Pos<float> a(n), b(n), c(n), d(n);
  const int m = 2 * n;
  for (int j = -3 + p; j <= m + 1 + p; j += 2) a[j] = x(j) + kA * (x(j - 1) + x(j + 1));
  for (int j = -2 + p; j <= m + p; j += 2) b[j] = x(j) + kB * (a[j - 1] + a[j + 1]);
  for (int j = -1 + p; j <= m - 1 + p; j += 2) {
    float sum = b[j - 1] + b[j + 1];
    if (p == 0 && j == m - 1)
      sum = col ? (b[m - 2] + x(m)) + kB * ((x(m + 1) + a[m - 1]) + kA * (x(m) + x(m + 2)))
                : (b[m - 2] + x(m)) + kB * (a[m - 1] + a[m + 1]);
    c[j] = a[j] + kG * sum;
  }
  for (int j = p; j <= m - 2 + p; j += 2) {
    float sum = c[j - 1] + c[j + 1];
    if (p == 0 && j == 0 && !col) sum = (a[-1] + c[1]) + kG * (b[-2] + b[0]);
    if (p == 1 && j == m - 1)
      sum = col ? (c[m - 2] + a[m]) + kG * ((kB * (a[m] + a[m + 2]) + b[m - 1]) + x(m + 1))
                : (c[m - 2] + a[m]) + kG * ((x(m + 1) + b[m - 1]) + kB * (a[m] + a[m + 2]));
    d[j] = b[j] + kD * sum;
  }
  lo->clear();
  hi->clear();
  for (int k = 0; k < n; ++k) {
    lo->push_back(d[2 * k + p] * kInvK);
    hi->push_back(c[2 * k + 1 - p] * kK);
  }
}
template <class GetL, class GetH>
std::vector<float> Inv97Float(GetL l, GetH h, int n, int p, bool col) {
  Pos<float> e(n), o(n), e2(n);
  const int m = 2 * n;
  for (int j = -2 - p; j <= m + 2 - p; j += 2) e[j] = kK * l(j) - kDK * (h(j - 1) + h(j + 1));
  for (int j = -1 - p; j <= m + 1 - p; j += 2) o[j] = kInvK * h(j) - kG * (e[j - 1] + e[j + 1]);
  for (int j = -p; j <= m - p; j += 2) {
    float sum = o[j - 1] + o[j + 1];
    if (p == 1 && j == m - 1)
      sum = col ? (kInvK * h(m) + o[m - 2]) - kG * ((kK * l(m + 1) + e[m - 1]) - kDK * (h(m) + h(m + 2)))
                : (kInvK * h(m) + o[m - 2]) - kG * (e[m + 1] + e[m - 1]);
    e2[j] = e[j] - kB * sum;
  }
  std::vector<float> out;
  for (int j = 0; j < m; ++j) {
    if (IsLow(j, p)) {
      out.push_back(e2[j]);
      continue;
    }
    float sum = e2[j - 1] + e2[j + 1];
    if (p == 0 && j == m - 1) {
      const float inner = col ? (e[m] + kK * l(m + 2)) - kDK * (h(m + 1) + h(m + 3)) : e[m + 2] + e[m];
      sum = (e2[m - 2] + e[m]) - kB * ((kInvK * h(m + 1) + o[m - 1]) - kG * inner);
    }
    if (p == 1 && j == 0 && !col) sum = (e2[1] + e[-1]) - kB * (o[-2] + o[0]);
    out.push_back(o[j] - kA * sum);
  }
  return out;
}

// ---- irreversible component transform ----
// Integer (14-bit), 32-bit wrap; 16s stores the low 16 bits.
inline void IctFwdInt(int64_t R, int64_t G, int64_t B, bool s16, int64_t out[3]) {
  auto sh = [](int64_t v) { return static_cast<int64_t>(Wrap32(v) >> 14); };
  out[0] = sh(4899 * R + 9617 * G + 1868 * B + 8192);
  out[1] = sh(-2765 * R - 5427 * G + 8192 * B + 8192);
  out[2] = sh(8192 * R - 6860 * G - 1332 * B + 8192);
  for (int k = 0; k < 3; ++k) out[k] = s16 ? Low16(out[k]) : out[k];
}
inline void IctInvInt(int64_t Y, int64_t Cb, int64_t Cr, bool s16, int64_t out[3]) {
  auto sh = [](int64_t v) { return static_cast<int64_t>(Wrap32(v) >> 14); };
  out[0] = Wrap32(Y + sh(22970 * Cr + 8192));
  out[1] = Wrap32(Y + sh(-5638 * Cb - 11700 * Cr + 8192));  // one shift of the sum
  out[2] = Wrap32(Y + sh(29032 * Cb + 8192));
  for (int k = 0; k < 3; ++k) out[k] = s16 ? Low16(out[k]) : out[k];
}
inline void IctFwdFloat(float r, float g, float b, float out[3]) {
  out[0] = (r * 0.299f + g * 0.587f) + b * 0.114f;
  out[1] = (r * -0.16875f - g * 0.33126f) + b * 0.5f;
  out[2] = (r * 0.5f - g * 0.41869f) - b * 0.08131f;
}
inline void IctInvFloat(float y, float cb, float cr, float out[3]) {
  out[0] = y + cr * 1.402f;
  out[1] = (y - cb * 0.34413f) - cr * 0.71414f;
  out[2] = y + cb * 1.772f;
}

}  // namespace wtexact

#endif
