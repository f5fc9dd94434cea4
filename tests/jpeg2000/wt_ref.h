// Slow reference of the JPEG 2000 wavelet transforms for the tests: the
// lifting equations of ISO/IEC 15444-1 Annex F (1D_SD / 1D_SR with the
// periodic symmetric extension of F.3.7 / F.4.7), 5/3 in exact 64-bit
// integers and 9/7 in double precision, on signals over [i0, i1).
#ifndef RVXJ_TESTS_JPEG2000_WT_REF_H
#define RVXJ_TESTS_JPEG2000_WT_REF_H

#include <math.h>
#include <stdint.h>

#include <vector>

namespace wtref {

// The factors of the four 9/7 lifting steps, in forward order. Alpha and gamma update odd
// positions, beta and delta even ones.
constexpr double kAlpha = -1.586134342059924;
constexpr double kBeta = -0.052980118572961;
constexpr double kGamma = 0.882911075530934;
constexpr double kDelta = 0.443506852043971;
// The forward transform divides lows by kK and multiplies highs by it, and the inverse does the
// opposite.
constexpr double kK = 1.230174104914001;

// Division in C++ truncates toward zero, but the 5/3 needs rounding down: -1 / 2 is 0, while
// FloorDiv(-1, 2) is -1. An exact quotient such as -12 / 4 = -3 is left alone.
inline int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// Periodic symmetric extension (F.3.7): index of i in [i0, i1).
inline int Pse(int i, int i0, int i1) {
  const int n = i1 - i0;
  // One sample would give a period of 0 and a division by zero below.
  if (n == 1) return i0;
  const int period = 2 * (n - 1);
  // The end samples are not repeated. Over [0, 4) the period is 6, so -1 becomes 5 and maps to 6 -
  // 5 = 1, and 4 maps to 6 - 4 = 2. The remainder of a negative number is negative, hence the
  // correction.
  int k = (i - i0) % period;
  if (k < 0) k += period;
  return i0 + (k < n ? k : period - k);
}

// An extended signal over [i0 - M, i1 + M), addressed by absolute index.
template <class V>
struct Ext {
  int i0, i1;
  // The margin must cover the widest loop below, which is the scaling in Inv97 reaching 5 samples
  // past each end. Indexing has no bounds check.
  static constexpr int M = 8;
  std::vector<V> v;
  Ext(const std::vector<V>& x, int a, int b) : i0(a), i1(b), v(b - a + 2 * M) {
    for (int i = a - M; i < b + M; ++i) (*this)[i] = x[Pse(i, a, b) - a];
  }
  V& operator[](int i) { return v[i - i0 + M]; }
};

inline bool IsOdd(int i) { return (i & 1) != 0; }

// Forward 5/3 of x (natural order over [i0, i1)); returns the interleaved Y.
inline std::vector<int64_t> Fwd53(const std::vector<int64_t>& x, int i0) {
  const int i1 = i0 + static_cast<int>(x.size());
  if (x.size() == 1) return {IsOdd(i0) ? 2 * x[0] : x[0]};
  Ext<int64_t> y(x, i0, i1);
  // Highs are computed one position past each end because the lows at the borders read them. They
  // must come first, while the even neighbours are still original samples. For {10, 3} at origin
  // 0, y[1] = 3 - 10 = -7, then y[0] = 10 + floor(-12 / 4) = 7.
  for (int i = i0 - 1; i < i1 + 1; ++i)
    if (IsOdd(i)) y[i] = y[i] - FloorDiv(y[i - 1] + y[i + 1], 2);
  for (int i = i0; i < i1; ++i)
    if (!IsOdd(i)) y[i] = y[i] + FloorDiv(y[i - 1] + y[i + 1] + 2, 4);
  std::vector<int64_t> out;
  for (int i = i0; i < i1; ++i) out.push_back(y[i]);
  return out;
}

// Inverse 5/3 of the interleaved y over [i0, i1).
inline std::vector<int64_t> Inv53(const std::vector<int64_t>& yin, int i0) {
  const int i1 = i0 + static_cast<int>(yin.size());
  // Plain division truncates, which is exact for the doubled value Fwd53 produces and turns an odd
  // -21 into -10.
  if (yin.size() == 1) return {IsOdd(i0) ? yin[0] / 2 : yin[0]};
  Ext<int64_t> x(yin, i0, i1);
  // Evens are restored first, beyond both ends, since the odd step needs finished evens on each
  // side.
  for (int i = i0 - 1; i < i1 + 2; ++i)
    if (!IsOdd(i)) x[i] = x[i] - FloorDiv(x[i - 1] + x[i + 1] + 2, 4);
  for (int i = i0; i < i1; ++i)
    if (IsOdd(i)) x[i] = x[i] + FloorDiv(x[i - 1] + x[i + 1], 2);
  std::vector<int64_t> out;
  for (int i = i0; i < i1; ++i) out.push_back(x[i]);
  return out;
}

inline std::vector<double> Fwd97(const std::vector<double>& x, int i0) {
  const int i1 = i0 + static_cast<int>(x.size());
  if (x.size() == 1) return {IsOdd(i0) ? 2 * x[0] : x[0]};
  Ext<double> y(x, i0, i1);
  // The signal is extended once only, so the range shrinks by one sample per side at each of the
  // four steps: 3, 2, 1, 0. Each step then reads neighbours that the step before has already
  // updated.
  for (int i = i0 - 3; i < i1 + 3; ++i)
    if (IsOdd(i)) y[i] += kAlpha * (y[i - 1] + y[i + 1]);
  for (int i = i0 - 2; i < i1 + 2; ++i)
    if (!IsOdd(i)) y[i] += kBeta * (y[i - 1] + y[i + 1]);
  for (int i = i0 - 1; i < i1 + 1; ++i)
    if (IsOdd(i)) y[i] += kGamma * (y[i - 1] + y[i + 1]);
  for (int i = i0; i < i1; ++i)
    if (!IsOdd(i)) y[i] += kDelta * (y[i - 1] + y[i + 1]);
  std::vector<double> out;
  for (int i = i0; i < i1; ++i) out.push_back(IsOdd(i) ? kK * y[i] : y[i] / kK);
  return out;
}

inline std::vector<double> Inv97(const std::vector<double>& yin, int i0) {
  const int i1 = i0 + static_cast<int>(yin.size());
  if (yin.size() == 1) return {IsOdd(i0) ? yin[0] / 2 : yin[0]};
  Ext<double> x(yin, i0, i1);
  // The scaling is undone first, over a range wide enough for the four steps, which then run in
  // reverse order with opposite signs.
  for (int i = i0 - 5; i < i1 + 5; ++i) x[i] = IsOdd(i) ? x[i] / kK : x[i] * kK;
  for (int i = i0 - 3; i < i1 + 3; ++i)
    if (!IsOdd(i)) x[i] -= kDelta * (x[i - 1] + x[i + 1]);
  for (int i = i0 - 2; i < i1 + 2; ++i)
    if (IsOdd(i)) x[i] -= kGamma * (x[i - 1] + x[i + 1]);
  for (int i = i0 - 1; i < i1 + 1; ++i)
    if (!IsOdd(i)) x[i] -= kBeta * (x[i - 1] + x[i + 1]);
  for (int i = i0; i < i1; ++i)
    if (IsOdd(i)) x[i] -= kAlpha * (x[i - 1] + x[i + 1]);
  std::vector<double> out;
  for (int i = i0; i < i1; ++i) out.push_back(x[i]);
  return out;
}

// Interleaved line <-> low-pass part first (the deinterleaved layout).
template <class V>
std::vector<V> Deinterleave(const std::vector<V>& y, int i0) {
  // Parity follows the absolute position: five samples a b c d e from origin 1 become b d a c e.
  std::vector<V> out;
  for (size_t k = 0; k < y.size(); ++k)
    if (!IsOdd(i0 + static_cast<int>(k))) out.push_back(y[k]);
  for (size_t k = 0; k < y.size(); ++k)
    if (IsOdd(i0 + static_cast<int>(k))) out.push_back(y[k]);
  return out;
}
template <class V>
std::vector<V> Interleave(const std::vector<V>& d, int i0) {
  std::vector<V> y(d.size());
  // The counter carries on from the first loop into the second, so the highs are read from right
  // after the last low.
  size_t j = 0;
  for (size_t k = 0; k < y.size(); ++k)
    if (!IsOdd(i0 + static_cast<int>(k))) y[k] = d[j++];
  for (size_t k = 0; k < y.size(); ++k)
    if (IsOdd(i0 + static_cast<int>(k))) y[k] = d[j++];
  return y;
}

// A tile as rows of values; 2D_SD: columns then rows, each deinterleaved;
// 2D_SR: rows then columns.
template <class V>
using Tile = std::vector<std::vector<V>>;

// Needs at least one row, and fn must return as many values as it is given.
template <class V, class Fn>
Tile<V> Columns(const Tile<V>& t, Fn fn) {
  Tile<V> out = t;
  const size_t h = t.size(), w = t[0].size();
  for (size_t c = 0; c < w; ++c) {
    std::vector<V> col(h);
    for (size_t r = 0; r < h; ++r) col[r] = t[r][c];
    col = fn(col);
    for (size_t r = 0; r < h; ++r) out[r][c] = col[r];
  }
  return out;
}
template <class V, class Fn>
Tile<V> Rows(const Tile<V>& t, Fn fn) {
  Tile<V> out = t;
  for (auto& row : out) row = fn(row);
  return out;
}

inline Tile<int64_t> Fwd53Tile(const Tile<int64_t>& t, int x0, int y0) {
  auto col = Columns(t, [&](const std::vector<int64_t>& v) { return Deinterleave(Fwd53(v, y0), y0); });
  return Rows(col, [&](const std::vector<int64_t>& v) { return Deinterleave(Fwd53(v, x0), x0); });
}
// Undoes Fwd53Tile step by step: rows before columns, and each line interleaved before it is
// filtered. The 5/3 rounds in every pass, so only this order gives back the exact samples.
inline Tile<int64_t> Inv53Tile(const Tile<int64_t>& t, int x0, int y0) {
  auto row = Rows(t, [&](const std::vector<int64_t>& v) { return Inv53(Interleave(v, x0), x0); });
  return Columns(row, [&](const std::vector<int64_t>& v) { return Inv53(Interleave(v, y0), y0); });
}
inline Tile<double> Fwd97Tile(const Tile<double>& t, int x0, int y0) {
  auto col = Columns(t, [&](const std::vector<double>& v) { return Deinterleave(Fwd97(v, y0), y0); });
  return Rows(col, [&](const std::vector<double>& v) { return Deinterleave(Fwd97(v, x0), x0); });
}
inline Tile<double> Inv97Tile(const Tile<double>& t, int x0, int y0) {
  auto row = Rows(t, [&](const std::vector<double>& v) { return Inv97(Interleave(v, x0), x0); });
  return Columns(row, [&](const std::vector<double>& v) { return Inv97(Interleave(v, y0), y0); });
}

}  // namespace wtref

#endif
