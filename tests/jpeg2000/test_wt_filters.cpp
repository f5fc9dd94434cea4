// 1-D wavelet filters: against the lifting of ISO/IEC 15444-1 Annex F with
// the symmetric extension placed in the border samples (exact for the 5/3,
// within stated tolerances for the 9/7), round trips with border samples
// taken from a longer transformed signal, read ranges (results do not
// change with the memory outside them), guard bytes, phases and checks.
#include <gtest/gtest.h>
#include <math.h>

#include <limits>
#include <random>
#include <vector>

#include "jpeg2000/wt_exact.h"
#include "jpeg2000/wt_filters_harness.h"
#include "jpeg2000/wt_ref.h"

namespace {

using wtf::kBandOff;
using wtf::kOff;
using wtf::Lines;

int Mirror(int i, int len) { return wtref::Pse(i, 0, len); }

// Border ranges read by each filter, from the caller's point of view.
struct Reach {
  int fwdLo[2], fwdHi[2];  // interleaved positions, as offsets from 0 and from 2n
  int lowLo[2], lowHi[2];  // low band indices, as offsets from 0 and from n
  int highLo[2], highHi[2];
};
constexpr Reach k53{{-2, -1}, {0, 1}, {0, -1}, {0, -1}, {-1, -1}, {0, 0}};
constexpr Reach k97{{-4, -3}, {2, 3}, {-1, -2}, {1, 0}, {-2, -2}, {1, 1}};

template <class T, class V>
std::vector<T> Cast(const std::vector<V>& v) {
  std::vector<T> out;
  for (const V& a : v) out.push_back(static_cast<T>(a));
  return out;
}

// A line of 2n samples, extended symmetrically into its border samples.
template <class T>
std::vector<T> Extended(const std::vector<T>& x) {
  const int len = static_cast<int>(x.size());
  std::vector<T> v(len + 2 * kOff);
  for (int pos = -kOff; pos < len + kOff; ++pos) v[pos + kOff] = x[Mirror(pos, len)];
  return v;
}

// The bands of an interleaved line y (position 0 has phase p), with the
// border band samples of its symmetric extension.
template <class T>
void BandsOf(const std::vector<T>& y, int p, std::vector<T>& low, std::vector<T>& high) {
  const int len = static_cast<int>(y.size()), n = len / 2;
  low.assign(n + 2 * kBandOff, T(0));
  high.assign(n + 2 * kBandOff, T(0));
  for (int k = -kBandOff; k < n + kBandOff; ++k) {
    low[k + kBandOff] = y[Mirror(2 * k + p, len)];
    high[k + kBandOff] = y[Mirror(2 * k + 1 - p, len)];
  }
}

template <class T>
std::vector<T> Interior(const std::vector<T>& v, int off, int len) {
  return std::vector<T>(v.begin() + off, v.begin() + off + len);
}

// ---- argument checks ----

TEST(WTFilters, Checks) {
  int16_t a[64] = {0}, b[64] = {0}, c[64] = {0};
  const RvxiRoiSize ok{2, 2};
  using F16 = wtf::FwdFn<int16_t>;
  using I16 = wtf::InvFn<int16_t>;
  for (F16 f : {rvxiWTFwdRow_B53_JPEG2K_16s_C1R, rvxiWTFwdCol_B53_JPEG2K_16s_C1R, rvxiWTFwdRow_D97_JPEG2K_16s_C1R}) {
    EXPECT_EQ(rvxStatusNullPointer, f(nullptr, 0, b + 8, 16, c + 8, 16, RvxiRoiSize{0, 0}, 0));
    EXPECT_EQ(rvxStatusNullPointer, f(a + 8, 16, nullptr, 16, c + 8, 16, ok, 0));
    EXPECT_EQ(rvxStatusNullPointer, f(a + 8, 16, b + 8, 16, nullptr, 16, ok, 0));
    EXPECT_EQ(rvxStatusBadStep, f(a + 8, 16, b + 8, 0, c + 8, 16, RvxiRoiSize{0, 2}, 0));
    EXPECT_EQ(rvxStatusBadStep, f(a + 8, 16, b + 8, 16, c + 8, -2, ok, 0));
    EXPECT_EQ(rvxStatusBadSize, f(a + 8, 16, b + 8, 16, c + 8, 16, RvxiRoiSize{0, 2}, 0));
    EXPECT_EQ(rvxStatusBadSize, f(a + 8, 16, b + 8, 16, c + 8, 16, RvxiRoiSize{2, -1}, 1));
  }
  for (I16 f : {rvxiWTInvRow_B53_JPEG2K_16s_C1R, rvxiWTInvCol_B53_JPEG2K_16s_C1R, rvxiWTInvRow_D97_JPEG2K_16s_C1R}) {
    EXPECT_EQ(rvxStatusNullPointer, f(a + 8, 16, b + 8, 0, RvxiRoiSize{0, 0}, nullptr, 16, 0));
    EXPECT_EQ(rvxStatusBadStep, f(a + 8, 16, b + 8, 0, RvxiRoiSize{0, 0}, c + 8, 16, 0));
    EXPECT_EQ(rvxStatusBadSize, f(a + 8, 16, b + 8, 16, RvxiRoiSize{1, 0}, c + 8, 16, 0));
  }
  float fa[64] = {0}, fb[64] = {0}, fc[64] = {0};
  EXPECT_EQ(rvxStatusNullPointer, rvxiWTFwdCol_D97_JPEG2K_32f_C1R(fa, 0, nullptr, 16, fc, 16, ok, 0));
  EXPECT_EQ(rvxStatusBadStep, rvxiWTInvCol_D97_JPEG2K_32f_C1R(fa, 16, fb, 16, RvxiRoiSize{0, 1}, fc, 0, 0));
  EXPECT_EQ(rvxStatusBadSize, rvxiWTInvRow_D97_JPEG2K_32f_C1R(fa, 16, fb, 16, RvxiRoiSize{0, 1}, fc, 16, 0));
  for (int i = 0; i < 64; ++i) EXPECT_TRUE(b[i] == 0 && c[i] == 0 && fb[i] == 0 && fc[i] == 0);
}

// ---- 5/3 ----

template <class T>
void B53AgainstLifting(wtf::FwdFn<T> fwd, wtf::InvFn<T> inv, bool col, uint32_t seed) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> d(-12000, 12000);
  for (int n : {1, 2, 3, 4, 5, 8, 17, 70}) {
    for (int phase : {0, 1}) {
      const int p = phase, count = col ? 5 : 3;
      Lines<T> x(count), yl(count), yh(count);
      std::vector<std::vector<int64_t>> expect(count);
      for (int l = 0; l < count; ++l) {
        std::vector<int64_t> s(2 * n);
        for (auto& v : s) v = d(rng);
        // Position 0 has coordinate parity p.
        expect[l] = wtref::Fwd53(s, p);
        x[l] = Extended(Cast<T>(s));
      }
      const int lo = k53.fwdLo[p], hi = 2 * n + k53.fwdHi[p];
      auto b1 = wtf::Forward(fwd, col, x, n, phase, lo, hi, 0x11);
      auto b2 = wtf::Forward(fwd, col, x, n, phase, lo, hi, 0xEE);  // other memory outside the reach
      ASSERT_EQ(rvxStatusOk, b1.status);
      EXPECT_TRUE(b1.intact && b2.intact);
      EXPECT_EQ(b1.low, b2.low);
      EXPECT_EQ(b1.high, b2.high);
      for (int l = 0; l < count; ++l) {
        std::vector<int64_t> el, eh;
        BandsOf(expect[l], p, el, eh);
        ASSERT_EQ(Interior(Cast<T>(el), kBandOff, n), Interior(b1.low[l], kBandOff, n)) << n << " p" << p;
        ASSERT_EQ(Interior(Cast<T>(eh), kBandOff, n), Interior(b1.high[l], kBandOff, n)) << n << " p" << p;
        BandsOf(Cast<T>(expect[l]), p, yl[l], yh[l]);
      }
      // Inverse from the bands with their extended borders.
      const int lLo = k53.lowLo[p], lHi = n + k53.lowHi[p], hLo = k53.highLo[p], hHi = n + k53.highHi[p];
      RvxStatus st;
      bool intact;
      const Lines<T> back = wtf::Inverse(inv, col, yl, yh, n, phase, lLo, lHi, hLo, hHi, &st, &intact, 0x22);
      const Lines<T> back2 = wtf::Inverse(inv, col, yl, yh, n, phase, lLo, lHi, hLo, hHi, nullptr, nullptr, 0xDD);
      EXPECT_EQ(rvxStatusOk, st);
      EXPECT_TRUE(intact);
      EXPECT_EQ(back, back2);
      for (int l = 0; l < count; ++l) ASSERT_EQ(Interior(x[l], kOff, 2 * n), Interior(back[l], 0, 2 * n)) << n;
    }
  }
}

TEST(WTFilters, B53RowsMatchLifting) {
  B53AgainstLifting<int16_t>(rvxiWTFwdRow_B53_JPEG2K_16s_C1R, rvxiWTInvRow_B53_JPEG2K_16s_C1R, false, 1);
  B53AgainstLifting<int32_t>(rvxiWTFwdRow_B53_JPEG2K_32s_C1R, rvxiWTInvRow_B53_JPEG2K_32s_C1R, false, 2);
}
TEST(WTFilters, B53ColumnsMatchLifting) {
  B53AgainstLifting<int16_t>(rvxiWTFwdCol_B53_JPEG2K_16s_C1R, rvxiWTInvCol_B53_JPEG2K_16s_C1R, true, 3);
  B53AgainstLifting<int32_t>(rvxiWTFwdCol_B53_JPEG2K_32s_C1R, rvxiWTInvCol_B53_JPEG2K_32s_C1R, true, 4);
}

// Forward over a line of 2(n + margin) samples, then the inverse of the
// n-sample window of its bands that starts `margin` band samples in, with
// the neighbouring band samples as its borders.  The result holds the 2n
// samples of x from kOff + 2*margin on, as far as the filter restores them.
template <class T>
Lines<T> InverseOfWindow(wtf::FwdFn<T> fwd, wtf::InvFn<T> inv, bool col, const Lines<T>& x, int n, int margin,
                         int phase) {
  const int N = n + 2 * margin, count = static_cast<int>(x.size());
  auto big = wtf::Forward(fwd, col, x, N, phase, -kOff, 2 * N + kOff - 1);
  Lines<T> wl(count, std::vector<T>(n + 2 * kBandOff)), wh = wl;
  for (int l = 0; l < count; ++l)
    for (int k = -kBandOff; k < n + kBandOff; ++k) {
      wl[l][k + kBandOff] = big.low[l][k + margin + kBandOff];
      wh[l][k + kBandOff] = big.high[l][k + margin + kBandOff];
    }
  return wtf::Inverse(inv, col, wl, wh, n, phase, -kBandOff, n + kBandOff - 1, -kBandOff, n + kBandOff - 1);
}

// Forward over a long line, then the inverse of a window of its bands with
// the neighbouring band samples as borders: the window's source comes back
// exactly, wrap-around included, for samples over the whole range.
template <class T>
void B53WindowRoundTrip(wtf::FwdFn<T> fwd, wtf::InvFn<T> inv, bool col, uint32_t seed) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int64_t> d(std::numeric_limits<T>::min(), std::numeric_limits<T>::max());
  for (int n : {1, 2, 7, 33}) {
    for (int phase : {0, 1, 7, -1}) {
      const int N = n + 6, count = col ? 4 : 2;  // 3 band samples of margin on each side
      Lines<T> x(count, std::vector<T>(2 * N + 2 * kOff));
      for (auto& line : x)
        for (auto& v : line) v = static_cast<T>(d(rng));
      const Lines<T> back = InverseOfWindow(fwd, inv, col, x, n, 3, phase);
      for (int l = 0; l < count; ++l)
        ASSERT_EQ(Interior(x[l], kOff + 6, 2 * n), Interior(back[l], 0, 2 * n)) << n << " phase " << phase;
    }
  }
}

TEST(WTFilters, B53WindowRoundTrip) {
  B53WindowRoundTrip<int16_t>(rvxiWTFwdRow_B53_JPEG2K_16s_C1R, rvxiWTInvRow_B53_JPEG2K_16s_C1R, false, 5);
  B53WindowRoundTrip<int32_t>(rvxiWTFwdRow_B53_JPEG2K_32s_C1R, rvxiWTInvRow_B53_JPEG2K_32s_C1R, false, 6);
  B53WindowRoundTrip<int16_t>(rvxiWTFwdCol_B53_JPEG2K_16s_C1R, rvxiWTInvCol_B53_JPEG2K_16s_C1R, true, 7);
  B53WindowRoundTrip<int32_t>(rvxiWTFwdCol_B53_JPEG2K_32s_C1R, rvxiWTInvCol_B53_JPEG2K_32s_C1R, true, 8);
}

TEST(WTFilters, B53Wrap) {
  // 16s, phase 0, n = 1: d(1) = 65535 is stored as -1, d(-1) = 16384.
  Lines<int16_t> x16{std::vector<int16_t>(2 + 2 * kOff, 0)};
  x16[0][kOff + 0] = -32768;
  x16[0][kOff + 1] = 32767;
  x16[0][kOff + 2] = -32768;
  for (bool col : {false, true}) {
    auto b = wtf::Forward(col ? rvxiWTFwdCol_B53_JPEG2K_16s_C1R : rvxiWTFwdRow_B53_JPEG2K_16s_C1R, col, x16, 1, 0,
                          -2, 2);
    EXPECT_EQ(-1, b.high[0][kBandOff]);
    EXPECT_EQ(-32768 + 4096, b.low[0][kBandOff]);
  }
  // 32s: x(0) + x(2) wraps to -2, so the high sample is 5 - (-1) = 6.
  Lines<int32_t> x32{std::vector<int32_t>(2 + 2 * kOff, 0)};
  x32[0][kOff + 0] = INT32_MAX;
  x32[0][kOff + 1] = 5;
  x32[0][kOff + 2] = INT32_MAX;
  auto b = wtf::Forward(rvxiWTFwdRow_B53_JPEG2K_32s_C1R, false, x32, 1, 0, -2, 2);
  EXPECT_EQ(6, b.high[0][kBandOff]);
}

// ---- 9/7 ----

// The filters bit for bit against test-side transcriptions of their stated
// arithmetic (fixed point with its saturation or wrap and its one- and
// two-rounding low samples; single precision with the merged end sums of
// the row and column forms), and against the double-precision lifting with
// symmetric borders as the sanity bound.
// The 16.16 fixed-point paths round every step to an integer (errors of 1/2
// per step, carried through the later steps with gains up to about 1.6):
// within 3 units of the exact value for samples of +-4000.  The float paths: within 1e-5 of
// the line's largest magnitude.
template <class T>
void D97AgainstLifting(wtf::FwdFn<T> fwd, wtf::InvFn<T> inv, bool col, double tol, uint32_t seed) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> d(-4000, 4000);
  const double scale = std::is_floating_point<T>::value ? 4000.0 : 1.0;
  for (int n : {1, 2, 3, 4, 5, 9, 40}) {
    for (int phase : {0, 1}) {
      const int p = phase, count = col ? 6 : 2;
      Lines<T> x(count), yl(count), yh(count);
      std::vector<std::vector<double>> src(count), expect(count);
      for (int l = 0; l < count; ++l) {
        for (int i = 0; i < 2 * n; ++i) src[l].push_back(d(rng));
        expect[l] = wtref::Fwd97(src[l], p);
        x[l] = Extended(Cast<T>(src[l]));
      }
      auto b = wtf::Forward(fwd, col, x, n, phase, k97.fwdLo[p], 2 * n + k97.fwdHi[p], 0x11);
      auto b2 = wtf::Forward(fwd, col, x, n, phase, k97.fwdLo[p], 2 * n + k97.fwdHi[p], 0x44);
      ASSERT_EQ(rvxStatusOk, b.status);
      EXPECT_TRUE(b.intact);
      EXPECT_EQ(b.low, b2.low);
      EXPECT_EQ(b.high, b2.high);
      for (int l = 0; l < count; ++l) {
        if (n >= 2 || !std::is_floating_point<T>::value) {
          // Bit for bit the stated arithmetic; the double lifting below is
          // the sanity bound.
          auto X = [&](int j) { return x[l][static_cast<size_t>(j + kOff)]; };
          if constexpr (std::is_floating_point<T>::value) {
            std::vector<float> lo, hi;
            wtexact::Fwd97Float(X, n, p, col, &lo, &hi);
            for (int k = 0; k < n; ++k) {
              ASSERT_EQ(lo[k], b.low[l][k + kBandOff]) << n << " p" << p << " k" << k << " col " << col;
              ASSERT_EQ(hi[k], b.high[l][k + kBandOff]) << n << " p" << p << " k" << k << " col " << col;
            }
          } else {
            std::vector<int64_t> lo, hi;
            wtexact::Fwd97Int(wtexact::Fix16{sizeof(T) == 2}, [&](int j) { return static_cast<int64_t>(X(j)); },
                              n, p, &lo, &hi);
            if (n == 1) {
              lo.resize(1);
              hi.resize(1);
              wtexact::OneSampleFwdInt(wtexact::Fix16{sizeof(T) == 2},
                                       [&](int j) { return static_cast<int64_t>(X(j)); }, p, &lo[0], &hi[0]);
            }
            for (int k = 0; k < n; ++k) {
              ASSERT_EQ(lo[k], b.low[l][k + kBandOff]) << n << " p" << p << " k" << k;
              ASSERT_EQ(hi[k], b.high[l][k + kBandOff]) << n << " p" << p << " k" << k;
            }
          }
        }
        std::vector<double> el, eh;
        BandsOf(expect[l], p, el, eh);
        for (int k = 0; k < n; ++k) {
          ASSERT_NEAR(el[k + kBandOff], b.low[l][k + kBandOff], tol * scale) << n << " p" << p << " k" << k;
          ASSERT_NEAR(eh[k + kBandOff], b.high[l][k + kBandOff], tol * scale) << n << " p" << p << " k" << k;
        }
        // Inverse of the exact bands (rounded for the integer types).
        std::vector<double> ry(expect[l]);
        if (!std::is_floating_point<T>::value)
          for (auto& v : ry) v = nearbyint(v);
        BandsOf(Cast<T>(ry), p, yl[l], yh[l]);
        src[l] = wtref::Inv97(ry, p);
      }
      const int lLo = k97.lowLo[p], lHi = n + k97.lowHi[p], hLo = k97.highLo[p], hHi = n + k97.highHi[p];
      RvxStatus st;
      bool intact;
      const Lines<T> back = wtf::Inverse(inv, col, yl, yh, n, phase, lLo, lHi, hLo, hHi, &st, &intact, 0x33);
      const Lines<T> back2 = wtf::Inverse(inv, col, yl, yh, n, phase, lLo, lHi, hLo, hHi, nullptr, nullptr, 0x66);
      EXPECT_EQ(rvxStatusOk, st);
      EXPECT_TRUE(intact);
      EXPECT_EQ(back, back2);
      for (int l = 0; (n >= 2 || !std::is_floating_point<T>::value) && l < count; ++l) {
        // Band samples by position: low k at 2k + p, high k at 2k + 1 - p.
        auto L = [&](int j) { return yl[l][static_cast<size_t>((j - p) / 2 + kBandOff)]; };
        auto H = [&](int j) { return yh[l][static_cast<size_t>((j - 1 + p) / 2 + kBandOff)]; };
        if constexpr (std::is_floating_point<T>::value) {
          const std::vector<float> want = wtexact::Inv97Float(L, H, n, p, col);
          for (int i = 0; i < 2 * n; ++i) ASSERT_EQ(want[i], back[l][i]) << n << " p" << p << " i" << i << " col " << col;
        } else {
          const wtexact::Fix16 f{sizeof(T) == 2};
          auto l64 = [&](int j) { return static_cast<int64_t>(L(j)); };
          auto h64 = [&](int j) { return static_cast<int64_t>(H(j)); };
          const std::vector<int64_t> want =
              n == 1 ? wtexact::OneSampleInvInt(f, l64, h64, p) : wtexact::Inv97Int(f, l64, h64, n, p);
          for (int i = 0; i < 2 * n; ++i) ASSERT_EQ(want[i], back[l][i]) << n << " p" << p << " i" << i;
        }
      }
      for (int l = 0; l < count; ++l)
        for (int i = 0; i < 2 * n; ++i) ASSERT_NEAR(src[l][i], back[l][i], tol * scale) << n << " p" << p << " i" << i;
    }
  }
}

TEST(WTFilters, D97IntegerRowsMatchLifting) {
  D97AgainstLifting<int16_t>(rvxiWTFwdRow_D97_JPEG2K_16s_C1R, rvxiWTInvRow_D97_JPEG2K_16s_C1R, false, 3.0, 11);
  D97AgainstLifting<int32_t>(rvxiWTFwdRow_D97_JPEG2K_32s_C1R, rvxiWTInvRow_D97_JPEG2K_32s_C1R, false, 3.0, 12);
}
TEST(WTFilters, D97FloatMatchesLifting) {
  D97AgainstLifting<float>(rvxiWTFwdRow_D97_JPEG2K_32f_C1R, rvxiWTInvRow_D97_JPEG2K_32f_C1R, false, 1e-5, 13);
  D97AgainstLifting<float>(rvxiWTFwdCol_D97_JPEG2K_32f_C1R, rvxiWTInvCol_D97_JPEG2K_32f_C1R, true, 1e-5, 14);
}

// Full-range samples (16s saturating, 32s wrapping), bands of one sample
// included, bit for bit against the transcriptions; the taps and every
// rounding show at this scale.
template <class T>
void D97IntegerFullRange(wtf::FwdFn<T> fwd, wtf::InvFn<T> inv, uint32_t seed) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int64_t> d(std::numeric_limits<T>::min(), std::numeric_limits<T>::max());
  const wtexact::Fix16 f{sizeof(T) == 2};
  for (int n : {1, 2, 3, 5, 8}) {
    for (int p : {0, 1}) {
      for (int trial = 0; trial < 8; ++trial) {
        Lines<T> x(4, std::vector<T>(2 * n + 2 * kOff)), yl(4, std::vector<T>(n + 2 * kBandOff)), yh = yl;
        for (auto* v : {&x, &yl, &yh})
          for (auto& line : *v)
            for (auto& e : line) e = static_cast<T>(d(rng));
        auto b = wtf::Forward(fwd, false, x, n, p, k97.fwdLo[p], 2 * n + k97.fwdHi[p]);
        const Lines<T> back = wtf::Inverse(inv, false, yl, yh, n, p, k97.lowLo[p], n + k97.lowHi[p], k97.highLo[p],
                                           n + k97.highHi[p]);
        for (size_t l = 0; l < x.size(); ++l) {
          auto X = [&](int j) { return static_cast<int64_t>(x[l][static_cast<size_t>(j + kOff)]); };
          auto L = [&](int j) { return static_cast<int64_t>(yl[l][static_cast<size_t>((j - p) / 2 + kBandOff)]); };
          auto H = [&](int j) { return static_cast<int64_t>(yh[l][static_cast<size_t>((j - 1 + p) / 2 + kBandOff)]); };
          std::vector<int64_t> lo(1), hi(1), want;
          if (n == 1) {
            wtexact::OneSampleFwdInt(f, X, p, &lo[0], &hi[0]);
            want = wtexact::OneSampleInvInt(f, L, H, p);
          } else {
            wtexact::Fwd97Int(f, X, n, p, &lo, &hi);
            want = wtexact::Inv97Int(f, L, H, n, p);
          }
          for (int k = 0; k < n; ++k) {
            ASSERT_EQ(lo[k], b.low[l][k + kBandOff]) << n << " p" << p << " k" << k;
            ASSERT_EQ(hi[k], b.high[l][k + kBandOff]) << n << " p" << p << " k" << k;
          }
          for (int i = 0; i < 2 * n; ++i) ASSERT_EQ(want[i], back[l][i]) << n << " p" << p << " i" << i;
        }
      }
    }
  }
}

TEST(WTFilters, D97IntegerExactOnFullRange) {
  D97IntegerFullRange<int16_t>(rvxiWTFwdRow_D97_JPEG2K_16s_C1R, rvxiWTInvRow_D97_JPEG2K_16s_C1R, 91);
  D97IntegerFullRange<int32_t>(rvxiWTFwdRow_D97_JPEG2K_32s_C1R, rvxiWTInvRow_D97_JPEG2K_32s_C1R, 92);
}

// Constant lines: the low band keeps the value, the high band is 0 (the
// integer one-sample high-pass taps sum to 2 units of 2^-16, see below).
template <class T>
void ConstantLines(wtf::FwdFn<T> fwd, wtf::InvFn<T> inv, bool col, T v) {
  for (int n : {1, 2, 4, 7}) {
    for (int phase : {0, 1}) {
      const int count = col ? 3 : 1;
      Lines<T> x(count, std::vector<T>(2 * n + 2 * kOff, v));
      auto b = wtf::Forward(fwd, col, x, n, phase, -kOff, 2 * n + kOff - 1);
      for (int l = 0; l < count; ++l)
        for (int k = 0; k < n; ++k) {
          ASSERT_EQ(v, b.low[l][k + kBandOff]) << n << " " << phase;
          ASSERT_EQ(T(0), b.high[l][k + kBandOff]) << n << " " << phase;
        }
      Lines<T> lo(count, std::vector<T>(n + 2 * kBandOff, v)), hi(count, std::vector<T>(n + 2 * kBandOff, T(0)));
      const Lines<T> back = wtf::Inverse(inv, col, lo, hi, n, phase, -kBandOff, n + kBandOff - 1, -kBandOff,
                                         n + kBandOff - 1);
      for (int l = 0; l < count; ++l)
        for (int i = 0; i < 2 * n; ++i) ASSERT_EQ(v, back[l][i]) << n << " " << phase;
    }
  }
}

TEST(WTFilters, D97ConstantLines) {
  ConstantLines<int16_t>(rvxiWTFwdRow_D97_JPEG2K_16s_C1R, rvxiWTInvRow_D97_JPEG2K_16s_C1R, false, 1000);
  ConstantLines<int32_t>(rvxiWTFwdRow_D97_JPEG2K_32s_C1R, rvxiWTInvRow_D97_JPEG2K_32s_C1R, false, 1000);
  ConstantLines<float>(rvxiWTFwdRow_D97_JPEG2K_32f_C1R, rvxiWTInvRow_D97_JPEG2K_32f_C1R, false, 1.0f);
  ConstantLines<float>(rvxiWTFwdCol_D97_JPEG2K_32f_C1R, rvxiWTInvCol_D97_JPEG2K_32f_C1R, true, 1.0f);
}

TEST(WTFilters, D97IntegerOneSampleBands) {
  // v = 16384: the high sample is R(2 x 16384) = 1.
  Lines<int16_t> x{std::vector<int16_t>(2 + 2 * kOff, 16384)};
  auto b = wtf::Forward(rvxiWTFwdRow_D97_JPEG2K_16s_C1R, false, x, 1, 0, -4, 4);
  EXPECT_EQ(16384, b.low[0][kBandOff]);
  EXPECT_EQ(1, b.high[0][kBandOff]);
  // 32s constant 10^8, n = 4: lows slightly below the value, highs small
  // but nonzero: the 16-bit fractions of the constants are off by up to
  // 2^-17 each, a relative error of a few 1e-5.
  Lines<int32_t> big{std::vector<int32_t>(8 + 2 * kOff, 100000000)};
  auto c = wtf::Forward(rvxiWTFwdRow_D97_JPEG2K_32s_C1R, false, big, 4, 0, -4, 10);
  for (int k = 0; k < 4; ++k) {
    EXPECT_LE(c.low[0][k + kBandOff], 100000000);
    EXPECT_GT(c.low[0][k + kBandOff], 100000000 - 10000);
    EXPECT_LT(abs(c.high[0][k + kBandOff]), 10000);
    EXPECT_NE(0, c.high[0][k + kBandOff]);
  }
}

// 16s saturation: a constant near the top of the range saturates the
// intermediate values; the one-rounding low samples reach 32767, the last
// one (phase 0) or two (phase nonzero), formed in two roundings from the
// saturated values, come out smaller.
TEST(WTFilters, D97Integer16sSaturation) {
  for (int phase : {0, 1}) {
    Lines<int16_t> x{std::vector<int16_t>(8 + 2 * kOff, 30000)};
    auto b = wtf::Forward(rvxiWTFwdRow_D97_JPEG2K_16s_C1R, false, x, 4, phase, -4, 11);
    const int twoRounding = phase ? 2 : 1;
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(b.high[0][kBandOff], b.high[0][k + kBandOff]);
      if (k < 4 - twoRounding)
        EXPECT_EQ(32767, b.low[0][k + kBandOff]) << phase << " " << k;
      else
        EXPECT_LT(b.low[0][k + kBandOff], 32767) << phase << " " << k;
    }
  }
}

// Float one-sample bands: an impulse gives the analysis and synthesis taps.
// One-sample bands of the float filters on random lines, bit for bit with
// the closed-form filters in their stated grouping, row and column forms,
// both phases (the impulses below pin the taps; this pins the order).
TEST(WTFilters, D97FloatOneSampleBandsExact) {
  std::mt19937 rng(71);
  std::uniform_real_distribution<float> d(-1000.0f, 1000.0f);
  for (bool col : {false, true}) {
    auto fwd = col ? rvxiWTFwdCol_D97_JPEG2K_32f_C1R : rvxiWTFwdRow_D97_JPEG2K_32f_C1R;
    auto inv = col ? rvxiWTInvCol_D97_JPEG2K_32f_C1R : rvxiWTInvRow_D97_JPEG2K_32f_C1R;
    for (int phase : {0, 1}) {
      for (int trial = 0; trial < 20; ++trial) {
        Lines<float> x{std::vector<float>(2 + 2 * kOff, 0.0f), std::vector<float>(2 + 2 * kOff, 0.0f)};
        for (auto& line : x)
          for (auto& v : line) v = d(rng);
        auto b = wtf::Forward(fwd, col, x, 1, phase, phase ? -3 : -4, phase ? 5 : 4);
        ASSERT_EQ(b.status, rvxStatusOk);
        for (size_t l = 0; l < x.size(); ++l) {
          float lo, hi;
          wtexact::OneSampleFwd(&x[l][kOff - 4], phase, &lo, &hi);
          ASSERT_EQ(lo, b.low[l][kBandOff]) << col << phase << trial;
          ASSERT_EQ(hi, b.high[l][kBandOff]) << col << phase << trial;
        }
        Lines<float> lb(2, std::vector<float>(1 + 2 * kBandOff)), hb = lb;
        for (auto* v : {&lb, &hb})
          for (auto& line : *v)
            for (auto& e : line) e = d(rng);
        auto out = wtf::Inverse(inv, col, lb, hb, 1, phase, -2, 2, -2, 2);
        for (size_t l = 0; l < lb.size(); ++l) {
          // Band samples by position: low k at 2k + p, high k at 2k + 1 - p.
          float lp[10], hp[10];
          for (int j = -4; j <= 5; ++j) {
            const int kl = (j - phase) >= 0 ? (j - phase) / 2 : -((phase - j + 1) / 2);
            const int kh = (j - 1 + phase) >= 0 ? (j - 1 + phase) / 2 : -((1 - phase - j + 1) / 2);
            lp[j + 4] = ((j + phase) & 1) == 0 && kl >= -2 && kl <= 2 ? lb[l][kl + kBandOff] : 0.0f;
            hp[j + 4] = ((j + phase) & 1) != 0 && kh >= -2 && kh <= 2 ? hb[l][kh + kBandOff] : 0.0f;
          }
          float dq, dr;
          wtexact::OneSampleInv(lp, hp, phase, &dq, &dr);
          ASSERT_EQ(dq, out[l][phase]) << col << phase << trial;
          ASSERT_EQ(dr, out[l][1 - phase]) << col << phase << trial;
        }
      }
    }
  }
}

TEST(WTFilters, D97FloatImpulses) {
  for (bool col : {false, true}) {
    auto fwd = col ? rvxiWTFwdCol_D97_JPEG2K_32f_C1R : rvxiWTFwdRow_D97_JPEG2K_32f_C1R;
    auto inv = col ? rvxiWTInvCol_D97_JPEG2K_32f_C1R : rvxiWTInvRow_D97_JPEG2K_32f_C1R;
    Lines<float> x{std::vector<float>(2 + 2 * kOff, 0.0f)};
    x[0][kOff] = 1.0f;
    auto b0 = wtf::Forward(fwd, col, x, 1, 0, -4, 4);
    EXPECT_EQ(0.602949f, b0.low[0][kBandOff]);
    EXPECT_EQ(-0.59127176f, b0.high[0][kBandOff]);
    auto b1 = wtf::Forward(fwd, col, x, 1, 1, -3, 5);
    EXPECT_EQ(0.26686412f, b1.low[0][kBandOff]);
    EXPECT_EQ(1.115087f, b1.high[0][kBandOff]);

    Lines<float> one{std::vector<float>(1 + 2 * kBandOff, 0.0f)}, zero = one;
    one[0][kBandOff] = 1.0f;
    auto d0 = wtf::Inverse(inv, col, one, zero, 1, 0, -1, 2, -2, 2);
    EXPECT_EQ(1.115087f, d0[0][0]);
    EXPECT_EQ(0.59127176f, d0[0][1]);
    auto d1 = wtf::Inverse(inv, col, zero, one, 1, 0, -1, 2, -2, 2);
    EXPECT_EQ(-0.26686412f, d1[0][0]);
    EXPECT_EQ(0.602949f, d1[0][1]);
    auto d2 = wtf::Inverse(inv, col, one, zero, 1, 1, -2, 1, -2, 2);
    EXPECT_EQ(0.59127176f, d2[0][0]);
    EXPECT_EQ(1.115087f, d2[0][1]);
  }
}

// Row and column forms evaluate the same expression away from the line ends.
TEST(WTFilters, D97FloatRowsEqualColumnsInside) {
  std::mt19937 rng(15);
  std::uniform_real_distribution<float> d(-100.0f, 100.0f);
  for (int n : {2, 3, 6, 20}) {
    for (int phase : {0, 1}) {
      Lines<float> x(1, std::vector<float>(2 * n + 2 * kOff));
      for (auto& v : x[0]) v = d(rng);
      auto r = wtf::Forward(rvxiWTFwdRow_D97_JPEG2K_32f_C1R, false, x, n, phase, -kOff, 2 * n + kOff - 1);
      auto c = wtf::Forward(rvxiWTFwdCol_D97_JPEG2K_32f_C1R, true, x, n, phase, -kOff, 2 * n + kOff - 1);
      for (int k = 1; k + 1 < n; ++k) {
        EXPECT_EQ(r.low[0][k + kBandOff], c.low[0][k + kBandOff]) << n << " " << k;
        EXPECT_EQ(r.high[0][k + kBandOff], c.high[0][k + kBandOff]) << n << " " << k;
      }
      Lines<float> lo(1, std::vector<float>(n + 2 * kBandOff)), hi = lo;
      for (auto& v : lo[0]) v = d(rng);
      for (auto& v : hi[0]) v = d(rng);
      auto ri = wtf::Inverse(rvxiWTInvRow_D97_JPEG2K_32f_C1R, false, lo, hi, n, phase, -kBandOff, n + kBandOff - 1,
                             -kBandOff, n + kBandOff - 1);
      auto ci = wtf::Inverse(rvxiWTInvCol_D97_JPEG2K_32f_C1R, true, lo, hi, n, phase, -kBandOff, n + kBandOff - 1,
                             -kBandOff, n + kBandOff - 1);
      for (int i = 1; i + 2 < 2 * n; ++i) EXPECT_EQ(ri[0][i], ci[0][i]) << n << " " << i;
    }
  }
}

// Window round trip of the 9/7 filters: band borders from a longer line.
// The integer paths add the rounding of both directions: within 5 units.
template <class T>
void D97WindowRoundTrip(wtf::FwdFn<T> fwd, wtf::InvFn<T> inv, bool col, double tol, uint32_t seed) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> d(-3000, 3000);
  for (int n : {1, 2, 5, 24}) {
    for (int phase : {0, 1, 5, -3}) {
      const int N = n + 8, count = col ? 3 : 1;
      Lines<T> x(count, std::vector<T>(2 * N + 2 * kOff));
      for (auto& line : x)
        for (auto& v : line) v = static_cast<T>(d(rng));
      const Lines<T> back = InverseOfWindow(fwd, inv, col, x, n, 4, phase);
      for (int l = 0; l < count; ++l)
        for (int i = 0; i < 2 * n; ++i)
          ASSERT_NEAR(x[l][kOff + 8 + i], back[l][i], tol) << n << " phase " << phase << " i " << i;
    }
  }
}

TEST(WTFilters, D97WindowRoundTrip) {
  D97WindowRoundTrip<int16_t>(rvxiWTFwdRow_D97_JPEG2K_16s_C1R, rvxiWTInvRow_D97_JPEG2K_16s_C1R, false, 5, 16);
  D97WindowRoundTrip<int32_t>(rvxiWTFwdRow_D97_JPEG2K_32s_C1R, rvxiWTInvRow_D97_JPEG2K_32s_C1R, false, 5, 17);
  D97WindowRoundTrip<float>(rvxiWTFwdRow_D97_JPEG2K_32f_C1R, rvxiWTInvRow_D97_JPEG2K_32f_C1R, false, 3000 * 1e-6, 18);
  D97WindowRoundTrip<float>(rvxiWTFwdCol_D97_JPEG2K_32f_C1R, rvxiWTInvCol_D97_JPEG2K_32f_C1R, true, 3000 * 1e-6, 19);
}

// Every nonzero phase is the high-pass-first phase.
TEST(WTFilters, NonzeroPhasesAgree) {
  std::mt19937 rng(20);
  std::uniform_int_distribution<int> d(-500, 500);
  Lines<int16_t> x(1, std::vector<int16_t>(10 + 2 * kOff));
  for (auto& v : x[0]) v = static_cast<int16_t>(d(rng));
  for (auto fn : {rvxiWTFwdRow_B53_JPEG2K_16s_C1R, rvxiWTFwdCol_B53_JPEG2K_16s_C1R, rvxiWTFwdRow_D97_JPEG2K_16s_C1R}) {
    const bool col = fn == rvxiWTFwdCol_B53_JPEG2K_16s_C1R;
    auto p1 = wtf::Forward(fn, col, x, 5, 1, -kOff, 10 + kOff - 1);
    auto p0 = wtf::Forward(fn, col, x, 5, 0, -kOff, 10 + kOff - 1);
    for (int phase : {7, -1, 5, -3}) {
      auto q = wtf::Forward(fn, col, x, 5, phase, -kOff, 10 + kOff - 1);
      EXPECT_EQ(p1.low, q.low);
      EXPECT_EQ(p1.high, q.high);
    }
    EXPECT_NE(p0.low, p1.low);
  }
}

}  // namespace
