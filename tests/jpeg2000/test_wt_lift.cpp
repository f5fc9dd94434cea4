// Column lifting steps: worked values, checks, and whole columns driven as
// row pipelines with mirrored rows beyond the ends, against the exact 5/3
// lifting of ISO/IEC 15444-1 Annex F, the double-precision 9/7 lifting, the
// 2-D tile transform's column pass and the 1-D filters; the in-place row
// coincidences give the same rows.
#include <gtest/gtest.h>
#include <math.h>

#include <limits>
#include <random>
#include <vector>

#include "jpeg2000/wt_exact.h"
#include "jpeg2000/wt_ref.h"
#include "rvxj.h"

namespace {

template <class T>
using Row = std::vector<T>;
template <class T>
using Rows = std::vector<Row<T>>;

int Mirror(int i, int len) { return wtref::Pse(i, 0, len); }

template <class T>
using Fwd53Fn = RvxStatus (*)(const T*, const T*, const T*, T*, const T*, T*, int);
template <class T>
using Inv53Fn = RvxStatus (*)(const T*, const T*, const T*, const T*, T*, T*, int);
template <class T>
using Fwd97Fn = RvxStatus (*)(const T*, const T*, const T*, T*, T*, T*, T*, T*, int);
template <class T>
using Inv97Fn = RvxStatus (*)(const T*, const T*, const T*, const T*, T*, T*, T*, T*, int);

// Bands of a column of N rows (first row low-pass): low then high.
template <class T>
void Split(const Rows<T>& y, Rows<T>& low, Rows<T>& high) {
  low.clear();
  high.clear();
  for (size_t i = 0; i < y.size(); ++i) (i % 2 ? high : low).push_back(y[i]);
}

// ---- drivers (phase 0: row 0 of the column is a low-pass row) ----

// 5/3 forward from s = -1; inPlace 1: low over x(2k), 2: high over x(2k+1),
// 3: high over the previous high row.
template <class T>
void Run53Fwd(Fwd53Fn<T> fn, const Rows<T>& x, Rows<T>& low, Rows<T>& high, int inPlace = 0) {
  const int N = static_cast<int>(x.size()), W = static_cast<int>(x[0].size());
  low.assign((N + 1) / 2, Row<T>(W));
  high.assign(N / 2, Row<T>(W));
  Row<T> hp(W, T(77)), h(W), l(W);
  for (int k = -1; k < (N + 1) / 2; ++k) {
    Row<T> x0 = x[Mirror(2 * k, N)], x1 = x[Mirror(2 * k + 1, N)], x2 = x[Mirror(2 * k + 2, N)];
    T* dl = inPlace == 1 ? x0.data() : l.data();
    T* dh = inPlace == 2 ? x1.data() : (inPlace == 3 ? hp.data() : h.data());
    ASSERT_EQ(rvxStatusOk, fn(x0.data(), x1.data(), x2.data(), dl, hp.data(), dh, W));
    if (k >= 0) low[k].assign(dl, dl + W);
    if (k >= 0 && k < N / 2) high[k].assign(dh, dh + W);
    hp.assign(dh, dh + W);
  }
}

// 5/3 inverse from s = 0; inPlace 1: even over the low row, 2: odd over h(k-1).
template <class T>
Rows<T> Run53Inv(Inv53Fn<T> fn, const Rows<T>& y, int inPlace = 0) {
  const int N = static_cast<int>(y.size()), W = static_cast<int>(y[0].size());
  Rows<T> x(N, Row<T>(W));
  Row<T> ep(W, T(55)), o(W), e(W);
  for (int k = 0; k <= N / 2; ++k) {
    Row<T> l = y[Mirror(2 * k, N)], h1 = y[Mirror(2 * k - 1, N)], h2 = y[Mirror(2 * k + 1, N)];
    T* de = inPlace == 1 ? l.data() : e.data();
    T* dodd = inPlace == 2 ? h1.data() : o.data();
    EXPECT_EQ(rvxStatusOk, fn(l.data(), h1.data(), h2.data(), ep.data(), dodd, de, W));
    if (2 * k < N) x[2 * k].assign(de, de + W);
    if (k >= 1 && 2 * k - 1 < N) x[2 * k - 1].assign(dodd, dodd + W);
    ep.assign(de, de + W);
  }
  return x;
}

// 9/7 forward from call `start` (-2 for the exact result); inPlace: beta over
// x(2n) and alpha over x(2n+1).
template <class T>
void Run97Fwd(Fwd97Fn<T> fn, const Rows<T>& x, Rows<T>& low, Rows<T>& high, bool inPlace = false, int start = -2) {
  const int N = static_cast<int>(x.size()), W = static_cast<int>(x[0].size());
  low.assign((N + 1) / 2, Row<T>(W));
  high.assign(N / 2, Row<T>(W));
  Row<T> lo(W, T(3)), hi(W, T(-9)), odd(W, T(21));  // carried rows, arbitrary at the start
  const int last = std::max((N + 1) / 2, N / 2 + 1);
  for (int n = start; n <= last; ++n) {
    Row<T> x0 = x[Mirror(2 * n, N)], x1 = x[Mirror(2 * n + 1, N)], x2 = x[Mirror(2 * n + 2, N)];
    Row<T> beta(W), alpha(W);
    T* db = inPlace ? x0.data() : beta.data();
    T* da = inPlace ? x1.data() : alpha.data();
    ASSERT_EQ(rvxStatusOk, fn(x0.data(), x1.data(), x2.data(), lo.data(), db, hi.data(), odd.data(), da, W));
    if (n - 1 >= 0 && n - 1 < (N + 1) / 2) low[n - 1] = lo;
    if (n - 2 >= 0 && n - 2 < N / 2) high[n - 2] = hi;
    // Rotation: Low <- Beta, High <- Odd, Odd <- Alpha.
    lo.assign(db, db + W);
    hi = odd;
    odd.assign(da, da + W);
  }
}

// 9/7 inverse from s = -1; inPlace: even over l(n) and odd over h(n-1).
template <class T>
Rows<T> Run97Inv(Inv97Fn<T> fn, const Rows<T>& y, bool inPlace = false) {
  const int N = static_cast<int>(y.size()), W = static_cast<int>(y[0].size());
  Rows<T> x(N, Row<T>(W));
  Row<T> xp(W, T(5)), oddIo(W, T(-4)), evenIo(W, T(8));  // carried rows, arbitrary at the start
  for (int n = -1; n <= N / 2 + 2; ++n) {
    Row<T> l = y[Mirror(2 * n, N)], h1 = y[Mirror(2 * n - 1, N)], h2 = y[Mirror(2 * n + 1, N)];
    Row<T> odd(W), even(W);
    T* de = inPlace ? l.data() : even.data();
    T* dodd = inPlace ? h1.data() : odd.data();
    EXPECT_EQ(rvxStatusOk, fn(l.data(), h1.data(), h2.data(), xp.data(), oddIo.data(), evenIo.data(), dodd, de, W));
    if (2 * n - 2 >= 0 && 2 * n - 2 < N) x[2 * n - 2] = evenIo;
    if (2 * n - 3 >= 0 && 2 * n - 3 < N) x[2 * n - 3] = oddIo;
    // Rotation: EvenPrev <- Even in, Odd in <- Odd, Even in <- Even.
    xp = evenIo;
    oddIo.assign(dodd, dodd + W);
    evenIo.assign(de, de + W);
  }
  return x;
}

template <class T>
Rows<T> RandomRows(std::mt19937& rng, int n, int w, int64_t lo, int64_t hi) {
  std::uniform_int_distribution<int64_t> d(lo, hi);
  Rows<T> r(n, Row<T>(w));
  for (auto& row : r)
    for (auto& v : row) v = static_cast<T>(d(rng));
  return r;
}

// Column c of rows as an int64 vector.
template <class T>
std::vector<int64_t> Col(const Rows<T>& r, int c) {
  std::vector<int64_t> v;
  for (const auto& row : r) v.push_back(static_cast<int64_t>(row[c]));
  return v;
}

// ---- checks and worked values ----

TEST(WTColLift, Checks) {
  int16_t a[4] = {1, 2, 3, 4}, b[4] = {0}, c[4] = {0};
  EXPECT_EQ(rvxStatusNullPointer, rvxiWTFwdColLift_B53_JPEG2K_16s_C1(a, a, a, b, nullptr, c, 0));
  EXPECT_EQ(rvxStatusBadSize, rvxiWTFwdColLift_B53_JPEG2K_16s_C1(a, a, a, b, a, c, 0));
  EXPECT_EQ(rvxStatusBadSize, rvxiWTInvColLift_B53_JPEG2K_16s_C1(a, a, a, a, b, c, -3));
  EXPECT_EQ(rvxStatusNullPointer, rvxiWTInvColLift_B53_JPEG2K_16s_C1(a, a, a, a, nullptr, c, 4));
  float f[4] = {0}, g[4] = {0};
  for (int i = 0; i < 8; ++i) {
    float* rows[8] = {f, f, f, g, g, g, g, g};
    rows[i] = nullptr;
    EXPECT_EQ(rvxStatusNullPointer,
              rvxiWTFwdColLift_D97_JPEG2K_32f_C1(rows[0], rows[1], rows[2], rows[3], rows[4], rows[5], rows[6],
                                                 rows[7], 4));
    EXPECT_EQ(rvxStatusNullPointer,
              rvxiWTInvColLift_D97_JPEG2K_32f_C1(rows[0], rows[1], rows[2], rows[3], rows[4], rows[5], rows[6],
                                                 rows[7], 0));
  }
  int32_t s[4] = {0};
  EXPECT_EQ(rvxStatusBadSize, rvxiWTFwdColLift_D97_JPEG2K_32s_C1(s, s, s, s, s, s, s, s, 0));
  EXPECT_EQ(rvxStatusBadSize, rvxiWTInvColLift_D97_JPEG2K_16s_C1(a, a, a, a, b, b, b, b, -1));
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(b[i] == 0 && c[i] == 0 && g[i] == 0);
}

TEST(WTColLift, WorkedValues) {
  {
    int16_t x0 = 10, x1 = 13, x2 = 20, hp = 2, l, h;
    ASSERT_EQ(rvxStatusOk, rvxiWTFwdColLift_B53_JPEG2K_16s_C1(&x0, &x1, &x2, &l, &hp, &h, 1));
    EXPECT_EQ(-2, h);
    EXPECT_EQ(10, l);
    int16_t lo = 11, h1 = 2, h2 = -2, xp = 10, o, e;
    ASSERT_EQ(rvxStatusOk, rvxiWTInvColLift_B53_JPEG2K_16s_C1(&lo, &h1, &h2, &xp, &o, &e, 1));
    EXPECT_EQ(11, e);
    EXPECT_EQ(12, o);
  }
  {
    int16_t x0 = -32768, x1 = 32767, x2 = -32768, hp = -1, l, h;
    ASSERT_EQ(rvxStatusOk, rvxiWTFwdColLift_B53_JPEG2K_16s_C1(&x0, &x1, &x2, &l, &hp, &h, 1));
    EXPECT_EQ(-1, h);  // 65535 wrapped
    EXPECT_EQ(-32768, l);
    int32_t y0 = -32768, y1 = 32767, y2 = -32768, yp = -1, m, k;
    ASSERT_EQ(rvxStatusOk, rvxiWTFwdColLift_B53_JPEG2K_32s_C1(&y0, &y1, &y2, &m, &yp, &k, 1));
    EXPECT_EQ(65535, k);
    EXPECT_EQ(-16384, m);
  }
  {
    int16_t x0 = 0, x1 = 100, x2 = 0, low = 0, beta, high = 0, odd = 0, alpha;
    ASSERT_EQ(rvxStatusOk, rvxiWTFwdColLift_D97_JPEG2K_16s_C1(&x0, &x1, &x2, &low, &beta, &high, &odd, &alpha, 1));
    EXPECT_EQ(100, alpha);
    EXPECT_EQ(-5, beta);
    EXPECT_EQ(-4, odd);
    EXPECT_EQ(-1, low);
    EXPECT_EQ(0, high);
  }
  {
    int16_t x0 = -32768, x1 = 32767, x2 = -32768, low = 0, beta, high = 0, odd = 0, alpha;
    ASSERT_EQ(rvxStatusOk, rvxiWTFwdColLift_D97_JPEG2K_16s_C1(&x0, &x1, &x2, &low, &beta, &high, &odd, &alpha, 1));
    EXPECT_EQ(32767, alpha);
    EXPECT_EQ(-32768, beta);
    int32_t y0 = -32768, y1 = 32767, y2 = -32768, ylow = 0, ybeta, yhigh = 0, yodd = 0, yalpha;
    ASSERT_EQ(rvxStatusOk,
              rvxiWTFwdColLift_D97_JPEG2K_32s_C1(&y0, &y1, &y2, &ylow, &ybeta, &yhigh, &yodd, &yalpha, 1));
    // The same steps unsaturated: 32767 + R(-103949 x -65536) and -32768 + R(-3472 x a).
    const int64_t a = 32767 + ((-103949LL * -65536 + 32768) >> 16);
    EXPECT_EQ(a, yalpha);
    EXPECT_EQ(-32768 + ((-3472LL * a + 32768) >> 16), ybeta);
    EXPECT_GT(yalpha, 32767);
    EXPECT_LT(ybeta, -32768);
  }
  {
    int16_t l = 100, h1 = 0, h2 = 0, xp = 0, oddIo = 0, evenIo = 0, odd, even;
    ASSERT_EQ(rvxStatusOk, rvxiWTInvColLift_D97_JPEG2K_16s_C1(&l, &h1, &h2, &xp, &oddIo, &evenIo, &odd, &even, 1));
    EXPECT_EQ(123, even);
    EXPECT_EQ(-109, odd);
    EXPECT_EQ(-6, evenIo);
    EXPECT_EQ(-10, oddIo);
  }
}

// ---- whole columns ----

// 5/3: the pipeline equals the lifting of Annex F on the mirrored column
// (the column pass of the 2-D tile transform), and the inverse pipeline
// restores the column; both with and without the in-place coincidences.
template <class T>
void Columns53(Fwd53Fn<T> fwd, Inv53Fn<T> inv, uint32_t seed) {
  std::mt19937 rng(seed);
  for (int N = 2; N <= 13; ++N) {
    const int W = 5;
    const Rows<T> x = RandomRows<T>(rng, N, W, -8000, 8000);  // no wrap in 16 bits
    Rows<T> low, high;
    Run53Fwd(fwd, x, low, high);
    Rows<T> y;
    for (int i = 0; i < N; ++i) y.push_back(i % 2 ? high[i / 2] : low[i / 2]);
    for (int c = 0; c < W; ++c) {
      const auto expect = wtref::Fwd53(Col(x, c), 0);
      ASSERT_EQ(expect, Col(y, c)) << "N=" << N;
    }
    // The 2-D transform of a one-column tile is its column pass.
    for (int c = 0; c < W; ++c) {
      std::vector<T> tile;
      for (int i = 0; i < N; ++i) tile.push_back(x[i][c]);
      std::vector<uint8_t> buf(64 + 4 * N);
      const RvxiTileRect r{0, 0, 1, N};
      if constexpr (sizeof(T) == 2)
        ASSERT_EQ(rvxStatusOk, rvxiWTFwd_B53_JPEG2K_16s_C1IR(tile.data(), 2, &r, buf.data()));
      else
        ASSERT_EQ(rvxStatusOk, rvxiWTFwd_B53_JPEG2K_32s_C1IR(tile.data(), 4, &r, buf.data()));
      for (int i = 0; i < N; ++i) ASSERT_EQ(tile[i], i < (N + 1) / 2 ? low[i][c] : high[i - (N + 1) / 2][c]);
    }
    for (int mode = 1; mode <= 3; ++mode) {
      Rows<T> l2, h2;
      Run53Fwd(fwd, x, l2, h2, mode);
      EXPECT_EQ(low, l2) << mode;
      EXPECT_EQ(high, h2) << mode;
    }
    EXPECT_EQ(x, Run53Inv(inv, y));
    EXPECT_EQ(x, Run53Inv(inv, y, 1));
    EXPECT_EQ(x, Run53Inv(inv, y, 2));
  }
}

// Samples over the whole range: the inverse undoes the wrapped forward.
template <class T>
void Columns53FullRange(Fwd53Fn<T> fwd, Inv53Fn<T> inv, uint32_t seed) {
  std::mt19937 rng(seed);
  for (int N = 2; N <= 11; ++N) {
    const Rows<T> x = RandomRows<T>(rng, N, 7, std::numeric_limits<T>::min(), std::numeric_limits<T>::max());
    Rows<T> low, high, y;
    Run53Fwd(fwd, x, low, high);
    for (int i = 0; i < N; ++i) y.push_back(i % 2 ? high[i / 2] : low[i / 2]);
    EXPECT_EQ(x, Run53Inv(inv, y)) << N;
  }
}

TEST(WTColLift, B53Columns) {
  Columns53<int16_t>(rvxiWTFwdColLift_B53_JPEG2K_16s_C1, rvxiWTInvColLift_B53_JPEG2K_16s_C1, 1);
  Columns53<int32_t>(rvxiWTFwdColLift_B53_JPEG2K_32s_C1, rvxiWTInvColLift_B53_JPEG2K_32s_C1, 2);
  Columns53FullRange<int16_t>(rvxiWTFwdColLift_B53_JPEG2K_16s_C1, rvxiWTInvColLift_B53_JPEG2K_16s_C1, 7);
  Columns53FullRange<int32_t>(rvxiWTFwdColLift_B53_JPEG2K_32s_C1, rvxiWTInvColLift_B53_JPEG2K_32s_C1, 8);
}

// 9/7: the pipeline against the double-precision lifting of the mirrored
// column (within tol), and against the 1-D filters on the same column with
// symmetric borders: bit-identical away from the first and last band rows.
template <class T>
void Columns97(Fwd97Fn<T> fwd, Inv97Fn<T> inv, double tol, uint32_t seed) {
  std::mt19937 rng(seed);
  for (int N = 2; N <= 14; ++N) {
    const int W = 6;
    const Rows<T> x = RandomRows<T>(rng, N, W, -3000, 3000);
    Rows<T> low, high;
    Run97Fwd(fwd, x, low, high);
    Rows<T> y;
    for (int i = 0; i < N; ++i) y.push_back(i % 2 ? high[i / 2] : low[i / 2]);
    for (int c = 0; c < W; ++c) {
      std::vector<double> col;
      for (int i = 0; i < N; ++i) col.push_back(static_cast<double>(x[i][c]));
      const auto expect = wtref::Fwd97(col, 0);
      for (int i = 0; i < N; ++i) ASSERT_NEAR(expect[i], static_cast<double>(y[i][c]), tol) << N << " " << i;
    }
    Rows<T> l2, h2;
    Run97Fwd(fwd, x, l2, h2, true);
    EXPECT_EQ(low, l2);
    EXPECT_EQ(high, h2);
    if (N >= 3) {  // one call late: l(0) is not the transform's
      Rows<T> l3, h3;
      Run97Fwd(fwd, x, l3, h3, false, -1);
      EXPECT_NE(low[0], l3[0]) << N;
    }
    const Rows<T> back = Run97Inv(inv, y);
    EXPECT_EQ(back, Run97Inv(inv, y, true));
    for (int c = 0; c < W; ++c) {
      std::vector<double> yc;
      for (int i = 0; i < N; ++i) yc.push_back(static_cast<double>(y[i][c]));
      const auto expect = wtref::Inv97(yc, 0);
      for (int i = 0; i < N; ++i) ASSERT_NEAR(expect[i], static_cast<double>(back[i][c]), tol) << N << " " << i;
    }
  }
}

// Columns whose first row is high-pass (an odd origin): the rows are
// positions 1 .. N, the rows before the first mirror around it (row 1 - i is
// row 1 + i), and the pipelines start one call later (5/3 at s = 0, 9/7 at
// s = -1).  Each driver returns the rows by position (index = position - 1):
// forward the interleaved bands, inverse the restored column.
// A failed call ends the driver with what it has.
#define ASSERT_EQ_RET(call)                  \
  do {                                       \
    const RvxStatus st_ = (call);            \
    EXPECT_EQ(rvxStatusOk, st_);             \
    if (st_ != rvxStatusOk) return {};       \
  } while (0)

template <class T>
const Row<T>& AtPos(const Rows<T>& r, int i) {
  return r[static_cast<size_t>(wtref::Pse(i, 1, static_cast<int>(r.size()) + 1) - 1)];
}

// Stores a delivered row at its position when the position is in 1 .. N.
template <class T>
void PutAt(Rows<T>& out, int pos, const Row<T>& r) {
  if (pos >= 1 && pos <= static_cast<int>(out.size())) out[static_cast<size_t>(pos - 1)] = r;
}

template <class T>
Rows<T> Run53FwdOdd(Fwd53Fn<T> fn, const Rows<T>& x) {
  const int N = static_cast<int>(x.size()), W = static_cast<int>(x[0].size());
  Rows<T> y(N);
  Row<T> hp(W, T(77)), h(W), l(W);
  for (int k = 0; 2 * k <= N; ++k) {
    ASSERT_EQ_RET(fn(AtPos(x, 2 * k).data(), AtPos(x, 2 * k + 1).data(), AtPos(x, 2 * k + 2).data(), l.data(),
                     hp.data(), h.data(), W));
    PutAt(y, 2 * k, l);
    PutAt(y, 2 * k + 1, h);
    hp = h;
  }
  return y;
}

template <class T>
Rows<T> Run53InvOdd(Inv53Fn<T> fn, const Rows<T>& y) {
  const int N = static_cast<int>(y.size()), W = static_cast<int>(y[0].size());
  Rows<T> x(N);
  Row<T> ep(W, T(55)), o(W), e(W);
  for (int k = 0; 2 * k - 1 <= N; ++k) {
    ASSERT_EQ_RET(fn(AtPos(y, 2 * k).data(), AtPos(y, 2 * k - 1).data(), AtPos(y, 2 * k + 1).data(), ep.data(),
                     o.data(), e.data(), W));
    PutAt(x, 2 * k, e);
    PutAt(x, 2 * k - 1, o);
    ep = e;
  }
  return x;
}

template <class T>
Rows<T> Run97FwdOdd(Fwd97Fn<T> fn, const Rows<T>& x) {
  const int N = static_cast<int>(x.size()), W = static_cast<int>(x[0].size());
  Rows<T> y(N);
  Row<T> lo(W, T(3)), hi(W, T(-9)), odd(W, T(21));
  for (int n = -1; 2 * (n - 2) + 1 <= N; ++n) {
    Row<T> beta(W), alpha(W);
    ASSERT_EQ_RET(fn(AtPos(x, 2 * n).data(), AtPos(x, 2 * n + 1).data(), AtPos(x, 2 * n + 2).data(), lo.data(),
                     beta.data(), hi.data(), odd.data(), alpha.data(), W));
    PutAt(y, 2 * (n - 1), lo);  // l(n-1)
    PutAt(y, 2 * (n - 2) + 1, hi);  // h(n-2)
    lo = beta;
    hi = odd;
    odd = alpha;
  }
  return y;
}

template <class T>
Rows<T> Run97InvOdd(Inv97Fn<T> fn, const Rows<T>& y) {
  const int N = static_cast<int>(y.size()), W = static_cast<int>(y[0].size());
  Rows<T> x(N);
  Row<T> xp(W, T(5)), oddIo(W, T(-4)), evenIo(W, T(8));
  for (int n = -1; 2 * n - 3 <= N; ++n) {
    Row<T> odd(W), even(W);
    ASSERT_EQ_RET(fn(AtPos(y, 2 * n).data(), AtPos(y, 2 * n - 1).data(), AtPos(y, 2 * n + 1).data(), xp.data(),
                     oddIo.data(), evenIo.data(), odd.data(), even.data(), W));
    PutAt(x, 2 * n - 2, evenIo);
    PutAt(x, 2 * n - 3, oddIo);
    xp = evenIo;
    oddIo = odd;
    evenIo = even;
  }
  return x;
}

TEST(WTColLift, ColumnsWithAnOddOrigin) {
  std::mt19937 rng(81);
  for (int N = 2; N <= 13; ++N) {
    const int W = 5;
    // 5/3: exactly the lifting of the column at origin 1, and back.
    const Rows<int32_t> x = RandomRows<int32_t>(rng, N, W, -(1 << 29), 1 << 29);
    const Rows<int32_t> y = Run53FwdOdd(rvxiWTFwdColLift_B53_JPEG2K_32s_C1, x);
    for (int c = 0; c < W; ++c) ASSERT_EQ(wtref::Fwd53(Col(x, c), 1), Col(y, c)) << N;
    EXPECT_EQ(x, Run53InvOdd(rvxiWTInvColLift_B53_JPEG2K_32s_C1, y)) << N;
    const Rows<int16_t> xs = RandomRows<int16_t>(rng, N, W, -8000, 8000);
    const Rows<int16_t> ys = Run53FwdOdd(rvxiWTFwdColLift_B53_JPEG2K_16s_C1, xs);
    for (int c = 0; c < W; ++c) ASSERT_EQ(wtref::Fwd53(Col(xs, c), 1), Col(ys, c)) << N;
    EXPECT_EQ(xs, Run53InvOdd(rvxiWTInvColLift_B53_JPEG2K_16s_C1, ys)) << N;
    // 9/7: within the double-precision lifting of the column at origin 1.
    const Rows<int16_t> xi = RandomRows<int16_t>(rng, N, W, -3000, 3000);
    const Rows<int16_t> yi = Run97FwdOdd(rvxiWTFwdColLift_D97_JPEG2K_16s_C1, xi);
    const Rows<float> xf = RandomRows<float>(rng, N, W, -3000, 3000);
    const Rows<float> yf = Run97FwdOdd(rvxiWTFwdColLift_D97_JPEG2K_32f_C1, xf);
    for (int c = 0; c < W; ++c) {
      std::vector<double> ci, cf;
      for (int i = 0; i < N; ++i) ci.push_back(xi[i][c]), cf.push_back(xf[i][c]);
      const auto ei = wtref::Fwd97(ci, 1), ef = wtref::Fwd97(cf, 1);
      for (int i = 0; i < N; ++i) {
        ASSERT_NEAR(ei[i], yi[i][c], 3.0) << N << " " << i;
        ASSERT_NEAR(ef[i], yf[i][c], 0.03) << N << " " << i;
      }
    }
    const Rows<int16_t> bi = Run97InvOdd(rvxiWTInvColLift_D97_JPEG2K_16s_C1, yi);
    const Rows<float> bf = Run97InvOdd(rvxiWTInvColLift_D97_JPEG2K_32f_C1, yf);
    for (int i = 0; i < N; ++i)
      for (int c = 0; c < W; ++c) {
        ASSERT_NEAR(xi[i][c], bi[i][c], 4) << N << " " << i;
        ASSERT_NEAR(xf[i][c], bf[i][c], 0.03) << N << " " << i;
      }
  }
}

TEST(WTColLift, D97Columns) {
  Columns97<int16_t>(rvxiWTFwdColLift_D97_JPEG2K_16s_C1, rvxiWTInvColLift_D97_JPEG2K_16s_C1, 3.0, 3);
  Columns97<int32_t>(rvxiWTFwdColLift_D97_JPEG2K_32s_C1, rvxiWTInvColLift_D97_JPEG2K_32s_C1, 3.0, 4);
  Columns97<float>(rvxiWTFwdColLift_D97_JPEG2K_32f_C1, rvxiWTInvColLift_D97_JPEG2K_32f_C1, 3000 * 1e-5, 5);
}

// Against the 1-D filters: a column of 2n rows with its symmetric extension
// as border rows, through the float column filter and (transposed) the
// integer row filter.
// One call of each 9/7 step on full-range rows, compared bit for bit with
// the stated arithmetic (16s saturates every pass, 32s wraps its neighbour
// sums and results; the inverse subtracts the rounded product); 4096
// samples per row meet the rounding ties of every step.
template <class T>
void D97OneCallExact(Fwd97Fn<T> fwd, Inv97Fn<T> inv, bool sat, uint32_t seed) {
  std::mt19937 rng(seed);
  const int W = 4096;
  std::uniform_int_distribution<int64_t> d(std::numeric_limits<T>::min(), std::numeric_limits<T>::max());
  std::uniform_int_distribution<int64_t> small(-3000, 3000);
  const wtexact::Fix16 f{sat};
  for (int trial = 0; trial < 6; ++trial) {
    Rows<T> r(8, Row<T>(W));
    for (auto& row : r)
      for (auto& v : row) v = static_cast<T>(trial % 2 ? d(rng) : small(rng));
    // Rows 0-2 (forward) or 0-3 (inverse) are inputs; rows 3-7 or 4-7 are
    // written, those of them that are in/out taking the entry rows.
    Rows<T> fo = r, io = r;
    ASSERT_EQ(rvxStatusOk, fwd(r[0].data(), r[1].data(), r[2].data(), fo[3].data(), fo[4].data(), fo[5].data(),
                               fo[6].data(), fo[7].data(), W));
    ASSERT_EQ(rvxStatusOk, inv(r[0].data(), r[1].data(), r[2].data(), r[3].data(), io[4].data(), io[5].data(),
                               io[6].data(), io[7].data(), W));
    for (int j = 0; j < W; ++j) {
      const auto e = wtexact::ColLiftFwd97(f, r[0][j], r[1][j], r[2][j], r[3][j], r[5][j], r[6][j]);
      const auto g = wtexact::ColLiftInv97(f, r[0][j], r[1][j], r[2][j], r[3][j], r[4][j], r[5][j]);
      const int64_t want[9] = {e.low, e.beta, e.high, e.odd, e.alpha, g.oddIo, g.evenIo, g.odd, g.even};
      const int64_t got[9] = {fo[3][j], fo[4][j], fo[5][j], fo[6][j], fo[7][j], io[4][j], io[5][j], io[6][j], io[7][j]};
      for (int k = 0; k < 9; ++k) ASSERT_EQ(want[k], got[k]) << "output " << k << " sample " << j;
    }
  }
}

TEST(WTColLift, D97OneCallExactFullRange) {
  D97OneCallExact<int16_t>(rvxiWTFwdColLift_D97_JPEG2K_16s_C1, rvxiWTInvColLift_D97_JPEG2K_16s_C1, true, 41);
  D97OneCallExact<int32_t>(rvxiWTFwdColLift_D97_JPEG2K_32s_C1, rvxiWTInvColLift_D97_JPEG2K_32s_C1, false, 42);
}

TEST(WTColLift, D97MatchesFiltersAwayFromEnds) {
  std::mt19937 rng(6);
  for (int n = 3; n <= 9; ++n) {
    const int N = 2 * n, W = 4, B = 8;
    const Rows<float> xf = RandomRows<float>(rng, N, W, -1000, 1000);
    // Float column filter over rows -B .. N+B-1 (mirrored).
    std::vector<float> src((N + 2 * B) * W), lo(n * W), hi(n * W);
    for (int i = -B; i < N + B; ++i)
      for (int c = 0; c < W; ++c) src[(i + B) * W + c] = xf[Mirror(i, N)][c];
    ASSERT_EQ(rvxStatusOk, rvxiWTFwdCol_D97_JPEG2K_32f_C1R(src.data() + B * W, 4 * W, lo.data(), 4 * W, hi.data(),
                                                           4 * W, RvxiRoiSize{W, n}, 0));
    Rows<float> low, high;
    Run97Fwd(rvxiWTFwdColLift_D97_JPEG2K_32f_C1, xf, low, high);
    for (int k = 1; k + 1 < n; ++k)
      for (int c = 0; c < W; ++c) {
        EXPECT_EQ(lo[k * W + c], low[k][c]) << n << " " << k;
        EXPECT_EQ(hi[k * W + c], high[k][c]) << n << " " << k;
      }
    // 16s: the row filter on each column laid out as a row.
    const Rows<int16_t> xi = RandomRows<int16_t>(rng, N, W, -3000, 3000);
    Rows<int16_t> ilow, ihigh;
    Run97Fwd(rvxiWTFwdColLift_D97_JPEG2K_16s_C1, xi, ilow, ihigh);
    for (int c = 0; c < W; ++c) {
      std::vector<int16_t> row(N + 2 * B), rl(n), rh(n);
      for (int i = -B; i < N + B; ++i) row[i + B] = xi[Mirror(i, N)][c];
      ASSERT_EQ(rvxStatusOk, rvxiWTFwdRow_D97_JPEG2K_16s_C1R(row.data() + B, 2 * (N + 2 * B), rl.data(), 2 * n,
                                                             rh.data(), 2 * n, RvxiRoiSize{n, 1}, 0));
      for (int k = 0; k + 1 < n; ++k) {
        EXPECT_EQ(rl[k], ilow[k][c]) << n << " " << k;
        EXPECT_EQ(rh[k], ihigh[k][c]) << n << " " << k;
      }
    }
  }
}

// The inverse integer row filters against the inverse column steps on
// full-range bands (many columns, so that the rounding ties of every step
// occur), each column's bands laid out as one row with mirrored borders:
// bit-identical away from the ends of the line.
template <class T>
void InverseRowsMatchColumnSteps(Inv97Fn<T> col, RvxStatus (*row)(const T*, int, const T*, int, RvxiRoiSize, T*,
                                                                   int, RvxiWTPhase),
                                 uint32_t seed) {
  std::mt19937 rng(seed);
  for (int n = 3; n <= 8; ++n) {
    const int N = 2 * n, W = 512, B = 4;
    const Rows<T> y = RandomRows<T>(rng, N, W, std::numeric_limits<T>::min(), std::numeric_limits<T>::max());
    const Rows<T> back = Run97Inv(col, y);
    for (int c = 0; c < W; ++c) {
      std::vector<T> lo(n + 2 * B), hi(n + 2 * B), out(N);
      for (int k = -B; k < n + B; ++k) {
        lo[k + B] = y[Mirror(2 * k, N)][c];
        hi[k + B] = y[Mirror(2 * k + 1, N)][c];
      }
      const int bytes = static_cast<int>(sizeof(T)) * (n + 2 * B);
      ASSERT_EQ(rvxStatusOk, row(lo.data() + B, bytes, hi.data() + B, bytes, RvxiRoiSize{n, 1}, out.data(),
                                 static_cast<int>(sizeof(T)) * N, 0));
      for (int i = 2; i + 2 < N; ++i) ASSERT_EQ(out[i], back[i][c]) << n << " column " << c << " row " << i;
    }
  }
}

TEST(WTColLift, D97InverseRowFiltersMatchTheStepsOnFullRange) {
  InverseRowsMatchColumnSteps<int16_t>(rvxiWTInvColLift_D97_JPEG2K_16s_C1, rvxiWTInvRow_D97_JPEG2K_16s_C1R, 51);
  InverseRowsMatchColumnSteps<int32_t>(rvxiWTInvColLift_D97_JPEG2K_32s_C1, rvxiWTInvRow_D97_JPEG2K_32s_C1R, 52);
}

}  // namespace
