// 1-D 9/7 row filters on 16s and 32s samples in fixed point with 16 fraction
// bits (ISO/IEC 15444-1 F.3.8.2, F.4.8.2).  R(v) = (v + 32768) >> 16.  Every
// value a step forms is brought into range at once (16s: saturated; 32s:
// wrapped to 32 bits) and used so by the later steps.  Bands of one sample
// use the closed-form analysis and synthesis filters instead of the lifting.
#include "jpeg2000/wt97_consts.h"
#include "jpeg2000/wt97_fixed.h"
#include "jpeg2000/wt_filters.h"

namespace rvxj_wt {
namespace {

// Taps of the one-sample bands by distance from the centre.
constexpr int64_t kAnaLow[5] = {39515, 17489, -5126, -1105, 1753};
constexpr int64_t kAnaHigh[4] = {73078, -38749, -3771, 5982};
constexpr int64_t kSynLow[4] = {73078, 38750, -3771, -5981};         // weights of low band samples
constexpr int64_t kSynHigh[5] = {39515, -17489, -5126, 1105, 1753};  // weights of high band samples

template <class A>
struct D97IntKernel {
  using T = typename A::T;

  template <class Get>
  static T Taps(Get x, int centre, const int64_t* taps, int count) {
    typename A::Acc acc;
    acc.Add(taps[0], x(centre));
    for (int d = 1; d < count; ++d) acc.Add(taps[d], A::Sum(x(centre - d), x(centre + d)));
    return acc.Get();
  }

  template <int kLanes>
  static void Fwd(Lines<const T> x, Slots<T, kLanes>& s, int n, int p, int) {
    using namespace fix16;
    auto X = [&](int j) { return *x(j); };
    auto S = [&](int j) -> T& { return *s(j); };
    if (n == 1) {
      *s(p) = Taps(X, p, kAnaLow, 5);
      *s(1 - p) = Taps(X, 1 - p, kAnaHigh, 4);
      return;
    }
    for (int j = p - 3; j <= 2 * n + 1 + p; j += 2) S(j) = A::Fit(X(j) + R16(kAlpha * A::Sum(X(j - 1), X(j + 1))));
    for (int j = p - 2; j <= 2 * n + p; j += 2) S(j) = A::Fit(X(j) + R16(kBeta * A::Sum(S(j - 1), S(j + 1))));
    for (int j = p - 1; j <= 2 * n - 1 + p; j += 2) S(j) = A::Fit(S(j) + R16(kGamma * A::Sum(S(j - 1), S(j + 1))));
    // Low outputs: the second update and the 1/K scale in one rounding,
    // except the last one (phase 0) or two (phase nonzero), in two.
    for (int k = 0; k < n; ++k) {
      const int j = 2 * k + p;
      const int64_t c = A::Sum(S(j - 1), S(j + 1));
      if (k < n - 1 - p) {
        S(j) = A::Fit(R16(kInvK * S(j) + kDeltaOverK * c));
      } else {
        const T t = A::Fit(S(j) + R16(kDelta * c));
        S(j) = A::Fit(R16(kInvK * t));
      }
    }
    for (int j = 1 - p; j < 2 * n; j += 2) S(j) = A::Fit(R16(kK * S(j)));
  }

  template <int kLanes>
  static void Inv(BandsByPos<const T> in, Slots<T, kLanes>& s, int n, int p, int) {
    using namespace fix16;
    auto Lo = [&](int j) { return *in.l(j); };
    auto Hi = [&](int j) { return *in.h(j); };
    auto S = [&](int j) -> T& { return *s(j); };
    if (n == 1) {
      // Each destination position weighs the band samples around it.
      for (int j = 0; j < 2; ++j) {
        typename A::Acc acc;
        for (int d = 0; d <= 4; ++d) {
          const bool low = ((j + d - p) & 1) == 0;
          if (low && d > 3) continue;
          const int64_t tap = low ? kSynLow[d] : kSynHigh[d];
          const T a = low ? Lo(j - d) : Hi(j - d);
          acc.Add(tap, d == 0 ? static_cast<int64_t>(a) : A::Sum(a, low ? Lo(j + d) : Hi(j + d)));
        }
        S(j) = acc.Get();
      }
      return;
    }
    for (int j = -2 - p; j <= 2 * n + 2 - p; j += 2)
      S(j) = A::Fit(R16(kK * Lo(j) - kDeltaOverK * A::Sum(Hi(j - 1), Hi(j + 1))));
    for (int j = -1 - p; j <= 2 * n + 1 - p; j += 2)
      S(j) = A::Fit(R16(kInvK * Hi(j) - kGamma * A::Sum(S(j - 1), S(j + 1))));
    for (int j = -p; j <= 2 * n - p; j += 2) S(j) = A::Fit(S(j) - R16(kBeta * A::Sum(S(j - 1), S(j + 1))));
    for (int j = 1 - p; j < 2 * n; j += 2) S(j) = A::Fit(S(j) - R16(kAlpha * A::Sum(S(j - 1), S(j + 1))));
  }
};

}  // namespace
}  // namespace rvxj_wt

RVXJ_WT_FWD_1D(WTFwdRow_D97_JPEG2K_16s_C1R, int16_t, rvxj_wt::D97IntKernel<rvxj_wt::Sat16>, false)
RVXJ_WT_FWD_1D(WTFwdRow_D97_JPEG2K_32s_C1R, int32_t, rvxj_wt::D97IntKernel<rvxj_wt::Wrap32>, false)
RVXJ_WT_INV_1D(WTInvRow_D97_JPEG2K_16s_C1R, int16_t, rvxj_wt::D97IntKernel<rvxj_wt::Sat16>, false)
RVXJ_WT_INV_1D(WTInvRow_D97_JPEG2K_32s_C1R, int32_t, rvxj_wt::D97IntKernel<rvxj_wt::Wrap32>, false)
