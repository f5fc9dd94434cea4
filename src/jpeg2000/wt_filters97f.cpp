// 1-D 9/7 filters on single-precision samples along rows or down columns
// (ISO/IEC 15444-1 F.3.8.2, F.4.8.2).  Every sum, product and difference is
// rounded to single precision before it is used (no FMA): a step
// u + c * (v + w) forms v + w, then the product, then the sum.  Near the
// ends of a line a value that lies beyond the line is merged into the sum
// that uses it instead of being formed first; the grouping differs between
// the row and the column forms (kCol), as written at each end below.
// Bands of one sample use the closed-form analysis and synthesis filters.
#include "jpeg2000/wt97_consts.h"
#include "jpeg2000/wt_filters.h"

namespace rvxj_wt {
namespace {

// Taps of the one-sample bands (the 9/7 analysis filters), by distance.
constexpr float kLp[5] = {0.602949f, 0.26686412f, -0.078223266f, -0.01686412f, 0.026748758f};
constexpr float kHp[4] = {1.115087f, -0.59127176f, -0.057543527f, 0.091271766f};

template <bool kCol>
struct D97FloatKernel {
  using T = float;

  template <int kLanes>
  static void Fwd(Lines<const T> xl, Slots<T, kLanes>& s, int n, int p, int lanes) {
    using namespace flt;
    const int L = kLanes == 1 ? 1 : lanes;
    const int n2 = 2 * n;
    if (n == 1) {
      const int q = p, r = 1 - p;
      T* lo = s(q);
      T* hi = s(r);
      for (int c = 0; c < L; ++c) {
        auto x = [&](int j) { return xl(j)[c]; };
        lo[c] = (((kLp[4] * (x(q - 4) + x(q + 4)) + kLp[3] * (x(q - 3) + x(q + 3))) + kLp[2] * (x(q - 2) + x(q + 2))) +
                 kLp[1] * (x(q - 1) + x(q + 1))) +
                kLp[0] * x(q);
        hi[c] = ((kHp[3] * (x(r - 3) + x(r + 3)) + kHp[2] * (x(r - 2) + x(r + 2))) + kHp[1] * (x(r - 1) + x(r + 1))) +
                kHp[0] * x(r);
      }
      return;
    }
    // a at the high positions p-3 .. 2n+1+p.
    for (int j = p - 3; j <= n2 + 1 + p; j += 2) {
      const T *u = xl(j), *v = xl(j - 1), *w = xl(j + 1);
      T* o = s(j);
      for (int c = 0; c < L; ++c) o[c] = u[c] + kAlpha * (v[c] + w[c]);
    }
    // b at the low positions p-2 .. 2n-2+p (b(2n) of phase 0 and b(2n+1) of
    // phase nonzero are merged into the right-end sums).
    for (int j = p - 2; j <= n2 - 2 + p; j += 2) {
      const T *u = xl(j), *v = s(j - 1), *w = s(j + 1);
      T* o = s(j);
      for (int c = 0; c < L; ++c) o[c] = u[c] + kBeta * (v[c] + w[c]);
    }
    // c at the high positions: phase 0 from -1 (column form; the row form
    // merges c(-1) into d(0)) up to 2n-3, then c(2n-1) with its end sum;
    // phase nonzero from 0 up to 2n-2 (c(2n) is merged into d(2n-1)).
    const int cFirst = (p == 0 && !kCol) ? 1 : p - 1;
    const int cLast = p == 0 ? n2 - 3 : n2 - 2;
    for (int j = cFirst; j <= cLast; j += 2) {
      const T *v = s(j - 1), *w = s(j + 1);
      T* o = s(j);
      for (int c = 0; c < L; ++c) o[c] = o[c] + kGamma * (v[c] + w[c]);
    }
    if (p == 0) {
      // c(2n-1) = a(2n-1) + gamma * (b(2n-2) + b(2n)), b(2n) merged.
      const T *b0 = s(n2 - 2), *x2n = xl(n2), *x2n1 = xl(n2 + 1), *x2n2 = xl(n2 + 2), *aR = s(n2 + 1);
      T* o = s(n2 - 1);
      for (int c = 0; c < L; ++c) {
        const T inner = kCol ? (x2n1[c] + o[c]) + kAlpha * (x2n[c] + x2n2[c]) : o[c] + aR[c];
        const T sum = (b0[c] + x2n[c]) + kBeta * inner;
        o[c] = o[c] + kGamma * sum;
      }
    }
    // d at the low positions p .. 2n-2+p.
    const int dFirst = (p == 0 && !kCol) ? 2 : p;
    const int dLast = p == 0 ? n2 - 2 : n2 - 3;
    if (p == 0 && !kCol) {
      // d(0) = b(0) + delta * (c(-1) + c(1)), c(-1) merged.
      const T *aL = s(-1), *bL = s(-2), *c1 = s(1);
      T* o = s(0);
      for (int c = 0; c < L; ++c) {
        const T sum = (aL[c] + c1[c]) + kGamma * (bL[c] + o[c]);
        o[c] = o[c] + kDelta * sum;
      }
    }
    for (int j = dFirst; j <= dLast; j += 2) {
      const T *v = s(j - 1), *w = s(j + 1);
      T* o = s(j);
      for (int c = 0; c < L; ++c) o[c] = o[c] + kDelta * (v[c] + w[c]);
    }
    if (p == 1) {
      // d(2n-1) = b(2n-1) + delta * (c(2n-2) + c(2n)), c(2n) and b(2n+1) merged.
      const T *c0 = s(n2 - 2), *a2n = s(n2), *a2n2 = s(n2 + 2), *x2n1 = xl(n2 + 1);
      T* o = s(n2 - 1);
      for (int c = 0; c < L; ++c) {
        const T ba = kBeta * (a2n[c] + a2n2[c]);
        const T inner = kCol ? (ba + o[c]) + x2n1[c] : (x2n1[c] + o[c]) + ba;
        const T sum = (c0[c] + a2n[c]) + kGamma * inner;
        o[c] = o[c] + kDelta * sum;
      }
    }
    // Scaling.
    for (int j = p; j < n2; j += 2) {
      T* o = s(j);
      for (int c = 0; c < L; ++c) o[c] = o[c] * kInvK;
    }
    for (int j = 1 - p; j < n2; j += 2) {
      T* o = s(j);
      for (int c = 0; c < L; ++c) o[c] = o[c] * kK;
    }
  }

  template <int kLanes>
  static void Inv(BandsByPos<const T> in, Slots<T, kLanes>& s, int n, int p, int lanes) {
    using namespace flt;
    const int L = kLanes == 1 ? 1 : lanes;
    const int n2 = 2 * n;
    if (n == 1) {
      const int q = p, r = 1 - p;
      T* dq = s(q);
      T* dr = s(r);
      for (int c = 0; c < L; ++c) {
        auto l = [&](int j) { return in.l(j)[c]; };
        auto h = [&](int j) { return in.h(j)[c]; };
        dq[c] = ((kHp[2] * (l(q - 2) + l(q + 2)) + kHp[0] * l(q)) + (-kLp[3]) * (h(q - 3) + h(q + 3))) +
                (-kLp[1]) * (h(q - 1) + h(q + 1));
        dr[c] = ((((-kHp[3]) * (l(r - 3) + l(r + 3)) + (-kHp[1]) * (l(r - 1) + l(r + 1))) +
                  kLp[4] * (h(r - 4) + h(r + 4))) +
                 kLp[2] * (h(r - 2) + h(r + 2))) +
                kLp[0] * h(r);
      }
      return;
    }
    // e = K l - (delta/K)(h + h) at the low positions -2-p .. 2n+2-p.
    for (int j = -2 - p; j <= n2 + 2 - p; j += 2) {
      const T *u = in.l(j), *v = in.h(j - 1), *w = in.h(j + 1);
      T* o = s(j);
      for (int c = 0; c < L; ++c) o[c] = kK * u[c] - kDeltaOverK * (v[c] + w[c]);
    }
    // o = (1/K) h - gamma (e + e) at the high positions -1-p .. 2n-1-p
    // (o(2n+1) of phase 0 and o(2n) of phase nonzero are merged below).
    for (int j = -1 - p; j <= n2 - 1 - p; j += 2) {
      const T *u = in.h(j), *v = s(j - 1), *w = s(j + 1);
      T* o = s(j);
      for (int c = 0; c < L; ++c) o[c] = kInvK * u[c] - kGamma * (v[c] + w[c]);
    }
    // e' = e - beta (o + o) at the low positions: phase 0 from 0 to 2n-2
    // (e'(2n) is merged into o'(2n-1)); phase nonzero from -1 (column form;
    // the row form merges e'(-1) into o'(0)) to 2n-3, then e'(2n-1) with
    // its end sum.
    const int eFirst = (p == 1 && !kCol) ? 1 : -p;
    for (int j = eFirst; j <= n2 - 2 - p; j += 2) {
      const T *v = s(j - 1), *w = s(j + 1);
      T* o = s(j);
      for (int c = 0; c < L; ++c) o[c] = o[c] - kBeta * (v[c] + w[c]);
    }
    if (p == 1) {
      // e'(2n-1) = e(2n-1) - beta * (o(2n-2) + o(2n)), o(2n) merged.
      const T *o0 = s(n2 - 2), *h2n = in.h(n2), *h2n2 = in.h(n2 + 2), *l2n1 = in.l(n2 + 1), *eR = s(n2 + 1);
      T* o = s(n2 - 1);
      for (int c = 0; c < L; ++c) {
        const T ee = kCol ? (kK * l2n1[c] + o[c]) - kDeltaOverK * (h2n[c] + h2n2[c]) : eR[c] + o[c];
        const T sum = (kInvK * h2n[c] + o0[c]) - kGamma * ee;
        o[c] = o[c] - kBeta * sum;
      }
    }
    // o' = o - alpha (e' + e') at the high positions of the line.
    const int oFirst = (p == 1 && !kCol) ? 2 : 1 - p;
    const int oLast = p == 0 ? n2 - 3 : n2 - 2;
    if (p == 1 && !kCol) {
      // o'(0) = o(0) - alpha * (e'(-1) + e'(1)), e'(-1) merged.
      const T *eL = s(-1), *oL = s(-2), *e1 = s(1);
      T* o = s(0);
      for (int c = 0; c < L; ++c) {
        const T sum = (e1[c] + eL[c]) - kBeta * (oL[c] + o[c]);
        o[c] = o[c] - kAlpha * sum;
      }
    }
    for (int j = oFirst; j <= oLast; j += 2) {
      const T *v = s(j - 1), *w = s(j + 1);
      T* o = s(j);
      for (int c = 0; c < L; ++c) o[c] = o[c] - kAlpha * (v[c] + w[c]);
    }
    if (p == 0) {
      // o'(2n-1) = o(2n-1) - alpha * (e'(2n-2) + e'(2n)), e'(2n) and o(2n+1) merged.
      const T *e0 = s(n2 - 2), *e2n = s(n2), *e2n2 = s(n2 + 2), *h2n1 = in.h(n2 + 1), *h2n3 = in.h(n2 + 3),
              *l2n2 = in.l(n2 + 2);
      T* o = s(n2 - 1);
      for (int c = 0; c < L; ++c) {
        const T ee = kCol ? (e2n[c] + kK * l2n2[c]) - kDeltaOverK * (h2n1[c] + h2n3[c]) : e2n2[c] + e2n[c];
        const T sum = (e0[c] + e2n[c]) - kBeta * ((kInvK * h2n1[c] + o[c]) - kGamma * ee);
        o[c] = o[c] - kAlpha * sum;
      }
    }
  }
};

}  // namespace
}  // namespace rvxj_wt

RVXJ_WT_FWD_1D(WTFwdRow_D97_JPEG2K_32f_C1R, float, rvxj_wt::D97FloatKernel<false>, false)
RVXJ_WT_FWD_1D(WTFwdCol_D97_JPEG2K_32f_C1R, float, rvxj_wt::D97FloatKernel<true>, true)
RVXJ_WT_INV_1D(WTInvRow_D97_JPEG2K_32f_C1R, float, rvxj_wt::D97FloatKernel<false>, false)
RVXJ_WT_INV_1D(WTInvCol_D97_JPEG2K_32f_C1R, float, rvxj_wt::D97FloatKernel<true>, true)
