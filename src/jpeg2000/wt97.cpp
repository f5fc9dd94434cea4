// One level of the irreversible 9/7 wavelet of ISO/IEC 15444-1 (F.3.8.2 and
// F.4.8.2: four lifting steps and a scaling) on a tile: 16s samples in
// 14-bit fixed point, 32s samples in single precision.
//
// Lifting ranges of one line of n samples with phase p (position i is
// low-pass when i + p is even).  Forward: A at the high positions in
// -3 .. n+2, B at the low positions in -2 .. n+1, G at the high positions in
// -1 .. n, D at the low positions in 0 .. n-1; they read the extended line
// from p-4 to at most n+3.  Inverse: S (scaled input) from -3-p to n+3-q,
// D at the low positions in -3 .. n+2, G high in -2 .. n+1, B low in -1 .. n,
// X high in 0 .. n-1.  Each step is a pass over the line buffer; every value
// has exactly one formula, so the order of the passes gives the same result
// as a single interleaved sweep.
#include <bit>

#include "jpeg2000/wt97_consts.h"
#include "jpeg2000/wt_frame.h"

namespace rvxj_wt {
namespace {

// Gathers one line of n >= 2 samples: the general extension for n >= 5, the
// full periodic mirror of four samples each side for n = 2 .. 4.
template <class T>
void Gather97(const T* s, ptrdiff_t stride, Line<T>* x, int n, int p, bool forward) {
  const int q = (p + n) & 1;
  int left = 4, right = 4;
  if (n >= 5) {
    left = forward ? 4 - p : 3 + p;
    right = forward ? 3 + q : 4 - q;
  }
  if (forward)
    GatherFwd(s, stride, x, n, left, right);
  else
    GatherInv(s, stride, x, n, p, left, right);
}

// ---- 16s: 14-bit fixed point, every stored value wraps to 16 bits ----
inline int16_t LiftAdd14(int32_t t, int32_t a, int32_t b, int32_t c) {
  return static_cast<int16_t>(t + (((a + b) * c + 8192) >> 14));
}
inline int16_t LiftSub14(int32_t t, int32_t a, int32_t b, int32_t c) {
  return static_cast<int16_t>(t - (((a + b) * c + 8192) >> 14));
}
inline int16_t Scale14(int32_t v, int32_t c) { return static_cast<int16_t>((v * c + 8192) >> 14); }

// ---- 32s: single precision; outputs converted by saturating truncation ----
inline float F(int32_t bits) { return std::bit_cast<float>(bits); }
inline int32_t B(float v) { return std::bit_cast<int32_t>(v); }
inline int32_t SatTrunc(float v) {
  if (v >= 2147483648.0f) return INT32_MAX;
  if (v < -2147483648.0f) return INT32_MIN;
  return static_cast<int32_t>(v);
}

// One lifting pass down all columns: rows first, first + 2, ... below n,
// each updated from its own value and its two (mirrored) neighbour rows.
template <class T, class Fn>
void RowPass(const ColumnSet<T>& t, int first, Fn fn) {
  for (int i = first; i < t.n; i += 2) {
    T *x = t.row(i), *a = t.row(i - 1), *b = t.row(i + 1);
    for (int c = 0; c < t.w; ++c) x[c] = fn(x[c], a[c], b[c]);
  }
}

template <class T>
struct D97;

template <>
struct D97<int16_t> {
  static constexpr int kExt = 4;
  static constexpr int kMaxShort = 1;
  using T = int16_t;

  static void Fwd(T* s, ptrdiff_t stride, int n, int p, Line<T>* work) {
    if (n == 1) {
      if (p) At(s, stride, 0) = static_cast<T>(At(s, stride, 0) * 2);
      return;
    }
    Line<T>* x = work + kExt;
    Gather97(s, stride, x, n, p, true);
    using namespace fix14;
    for (int i = p - 3; i <= n + 2; i += 2) x[i] = LiftAdd14(x[i], x[i - 1], x[i + 1], kAlpha);
    for (int i = p - 2; i <= n + 1; i += 2) x[i] = LiftAdd14(x[i], x[i - 1], x[i + 1], kBeta);
    for (int i = p - 1; i <= n; i += 2) x[i] = LiftAdd14(x[i], x[i - 1], x[i + 1], kGamma);
    for (int i = p; i < n; i += 2) x[i] = LiftAdd14(x[i], x[i - 1], x[i + 1], kDelta);
    for (int i = p; i < n; i += 2) x[i] = Scale14(x[i], kInvK);
    for (int i = 1 - p; i < n; i += 2) x[i] = Scale14(x[i], kK);
    StoreFwd<T>(x, s, stride, n, p);
  }

  static void Inv(T* s, ptrdiff_t stride, int n, int p, Line<T>* work) {
    if (n == 1) {
      if (p) At(s, stride, 0) = static_cast<T>(At(s, stride, 0) / 2);
      return;
    }
    Line<T>* x = work + kExt;
    Gather97(s, stride, x, n, p, false);
    using namespace fix14;
    const int q = (p + n) & 1;
    for (int i = -3 - p; i <= n + 3 - q; ++i) x[i] = Scale14(x[i], ((i + p) & 1) ? kInvK : kK);
    for (int i = -2 - p; i <= n + 2; i += 2) x[i] = LiftSub14(x[i], x[i - 1], x[i + 1], kDelta);
    for (int i = -1 - p; i <= n + 1; i += 2) x[i] = LiftSub14(x[i], x[i - 1], x[i + 1], kGamma);
    for (int i = -p; i <= n; i += 2) x[i] = LiftSub14(x[i], x[i - 1], x[i + 1], kBeta);
    for (int i = 1 - p; i < n; i += 2) x[i] = LiftSub14(x[i], x[i - 1], x[i + 1], kAlpha);
    StoreInv<T>(x, s, stride, n);
  }

  static void FwdCols(const ColumnSet<T>& t, int p, Line<T>* work) {
    if (t.n == 1) {
      if (p)
        for (T *r = t.row(0), *e = r + t.w; r < e; ++r) *r = static_cast<T>(*r * 2);
      return;
    }
    using namespace fix14;
    RowPass(t, 1 - p, [](T x, T a, T b) { return LiftAdd14(x, a, b, kAlpha); });
    RowPass(t, p, [](T x, T a, T b) { return LiftAdd14(x, a, b, kBeta); });
    RowPass(t, 1 - p, [](T x, T a, T b) { return LiftAdd14(x, a, b, kGamma); });
    RowPass(t, p, [](T x, T a, T b) { return LiftAdd14(x, a, b, kDelta); });
    RowPass(t, p, [](T x, T, T) { return Scale14(x, kInvK); });
    RowPass(t, 1 - p, [](T x, T, T) { return Scale14(x, kK); });
    PermuteRows(t, p, true, work);
  }

  static void InvCols(const ColumnSet<T>& t, int p, Line<T>* work) {
    if (t.n == 1) {
      if (p)
        for (T *r = t.row(0), *e = r + t.w; r < e; ++r) *r = static_cast<T>(*r / 2);
      return;
    }
    using namespace fix14;
    PermuteRows(t, p, false, work);
    RowPass(t, p, [](T x, T, T) { return Scale14(x, kK); });
    RowPass(t, 1 - p, [](T x, T, T) { return Scale14(x, kInvK); });
    RowPass(t, p, [](T x, T a, T b) { return LiftSub14(x, a, b, kDelta); });
    RowPass(t, 1 - p, [](T x, T a, T b) { return LiftSub14(x, a, b, kGamma); });
    RowPass(t, p, [](T x, T a, T b) { return LiftSub14(x, a, b, kBeta); });
    RowPass(t, 1 - p, [](T x, T a, T b) { return LiftSub14(x, a, b, kAlpha); });
  }
};

template <>
struct D97<int32_t> {
  static constexpr int kExt = 4;
  static constexpr int kMaxShort = 1;
  using T = int32_t;

  static void Fwd(T* s, ptrdiff_t stride, int n, int p, Line<T>* work) {
    if (n == 1) {
      if (p) At(s, stride, 0) = static_cast<T>(U(At(s, stride, 0)) * 2u);
      return;
    }
    Line<T>* x = work + kExt;
    Gather97(s, stride, x, n, p, true);
    using namespace flt;
    // The line holds integers until a step stores its float result (as bits)
    // over them: the alpha step adds the two integer neighbours with 32-bit
    // wrap and converts the sum once; the beta step converts its own sample.
    for (int i = p - 3; i <= n + 2; i += 2) {
      const float sum = static_cast<float>(static_cast<int32_t>(U(x[i - 1]) + U(x[i + 1])));
      x[i] = B(static_cast<float>(x[i]) + kAlpha * sum);
    }
    for (int i = p - 2; i <= n + 1; i += 2) x[i] = B(static_cast<float>(x[i]) + kBeta * (F(x[i - 1]) + F(x[i + 1])));
    for (int i = p - 1; i <= n; i += 2) x[i] = B(F(x[i]) + kGamma * (F(x[i - 1]) + F(x[i + 1])));
    for (int i = p; i < n; i += 2) x[i] = B(F(x[i]) + kDelta * (F(x[i - 1]) + F(x[i + 1])));
    for (int i = p; i < n; i += 2) x[i] = SatTrunc(F(x[i]) * kInvK);
    for (int i = 1 - p; i < n; i += 2) x[i] = SatTrunc(F(x[i]) * kK);
    StoreFwd<T>(x, s, stride, n, p);
  }

  static void Inv(T* s, ptrdiff_t stride, int n, int p, Line<T>* work) {
    if (n == 1) {
      if (p) At(s, stride, 0) = At(s, stride, 0) / 2;
      return;
    }
    Line<T>* x = work + kExt;
    Gather97(s, stride, x, n, p, false);
    using namespace flt;
    const int q = (p + n) & 1;
    for (int i = -3 - p; i <= n + 3 - q; ++i) x[i] = B(static_cast<float>(x[i]) * (((i + p) & 1) ? kInvK : kK));
    // D at -2-p only serves G(-1-p), which folds it into its sum (below).
    for (int i = -p; i <= n + 2; i += 2) x[i] = B(F(x[i]) - kDelta * (F(x[i - 1]) + F(x[i + 1])));
    {
      const int i = -1 - p;
      const float sum = (F(x[i - 1]) + F(x[i + 1])) - kDelta * (F(x[i - 2]) + F(x[i]));
      x[i] = B(F(x[i]) - kGamma * sum);
    }
    for (int i = 1 - p; i <= n + 1; i += 2) x[i] = B(F(x[i]) - kGamma * (F(x[i - 1]) + F(x[i + 1])));
    for (int i = -p; i <= n; i += 2) x[i] = B(F(x[i]) - kBeta * (F(x[i - 1]) + F(x[i + 1])));
    for (int i = 1 - p; i < n; i += 2) x[i] = B(F(x[i]) - kAlpha * (F(x[i - 1]) + F(x[i + 1])));
    for (int i = 0; i < n; ++i) x[i] = SatTrunc(F(x[i]));
    StoreInv<T>(x, s, stride, n);
  }

  // Down all columns: the rows hold the float values (as bits) between the
  // steps, as the line buffer does.
  static void FwdCols(const ColumnSet<T>& t, int p, Line<T>* work) {
    if (t.n == 1) {
      if (p)
        for (T *r = t.row(0), *e = r + t.w; r < e; ++r) *r = static_cast<T>(U(*r) * 2u);
      return;
    }
    using namespace flt;
    RowPass(t, 1 - p, [](T x, T a, T b) {
      return B(static_cast<float>(x) + kAlpha * static_cast<float>(static_cast<int32_t>(U(a) + U(b))));
    });
    RowPass(t, p, [](T x, T a, T b) { return B(static_cast<float>(x) + kBeta * (F(a) + F(b))); });
    RowPass(t, 1 - p, [](T x, T a, T b) { return B(F(x) + kGamma * (F(a) + F(b))); });
    RowPass(t, p, [](T x, T a, T b) { return B(F(x) + kDelta * (F(a) + F(b))); });
    RowPass(t, p, [](T x, T, T) { return SatTrunc(F(x) * kInvK); });
    RowPass(t, 1 - p, [](T x, T, T) { return SatTrunc(F(x) * kK); });
    PermuteRows(t, p, true, work);
  }

  static void InvCols(const ColumnSet<T>& t, int p, Line<T>* work) {
    if (t.n == 1) {
      if (p)
        for (T *r = t.row(0), *e = r + t.w; r < e; ++r) *r = *r / 2;
      return;
    }
    using namespace flt;
    PermuteRows(t, p, false, work);
    RowPass(t, p, [](T x, T, T) { return B(static_cast<float>(x) * kK); });
    RowPass(t, 1 - p, [](T x, T, T) { return B(static_cast<float>(x) * kInvK); });
    // G(-1-p), the first high value left of the column, folds D(-2-p) into
    // its sum; it serves only B(-p), so it is formed in the work buffer
    // before the steps overwrite the scaled rows.
    {
      const T *sm1 = t.row(-1 - p), *sm2 = t.row(-2 - p), *sm3 = t.row(-3 - p);
      const T *s0 = t.row(-p), *sl = t.row(-p - 1), *sr = t.row(1 - p);
      for (int c = 0; c < t.w; ++c) {
        const float d0 = F(s0[c]) - kDelta * (F(sl[c]) + F(sr[c]));
        const float sum = (F(sm2[c]) + d0) - kDelta * (F(sm3[c]) + F(sm1[c]));
        work[c] = B(F(sm1[c]) - kGamma * sum);
      }
    }
    RowPass(t, p, [](T x, T a, T b) { return B(F(x) - kDelta * (F(a) + F(b))); });
    RowPass(t, 1 - p, [](T x, T a, T b) { return B(F(x) - kGamma * (F(a) + F(b))); });
    auto beta = [](T x, T a, T b) { return B(F(x) - kBeta * (F(a) + F(b))); };
    auto alpha = [](T x, T a, T b) { return B(F(x) - kAlpha * (F(a) + F(b))); };
    if (p == 0 && t.n == 2) {
      // B(0) from the folded G(-1); X(1) also reads B(2), which mirrors
      // position 0 but is formed by its rule from G(1) on both sides.
      T *r0 = t.row(0), *r1 = t.row(1);
      for (int c = 0; c < t.w; ++c) {
        const float d = F(r0[c]), g = F(r1[c]);
        const float b0 = d - kBeta * (F(work[c]) + g), b2 = d - kBeta * (g + g);
        r0[c] = B(b0);
        r1[c] = B(g - kAlpha * (b0 + b2));
      }
    } else if (p == 0) {
      // B(0) from the folded G(-1).
      T *x = t.row(0);
      const T* b = t.row(1);
      for (int c = 0; c < t.w; ++c) x[c] = B(F(x[c]) - kBeta * (F(work[c]) + F(b[c])));
      RowPass(t, 2, beta);
      RowPass(t, 1, alpha);
    } else {
      // B(-1) from the folded G(-2), into the work buffer; D(-1) is row 1.
      const T *d = t.row(-1), *g0 = t.row(0);
      for (int c = 0; c < t.w; ++c) work[c] = B(F(d[c]) - kBeta * (F(work[c]) + F(g0[c])));
      RowPass(t, 1, beta);
      // X(0) from B(-1), then the other high rows.
      T *x = t.row(0);
      const T* b = t.row(1);
      for (int c = 0; c < t.w; ++c) x[c] = B(F(x[c]) - kAlpha * (F(work[c]) + F(b[c])));
      RowPass(t, 2, alpha);
    }
    for (int i = 0; i < t.n; ++i) {
      T* x = t.row(i);
      for (int c = 0; c < t.w; ++c) x[c] = SatTrunc(F(x[c]));
    }
  }
};

}  // namespace
}  // namespace rvxj_wt

RVXJ_WT_ENTRY_POINTS(D97, rvxj_wt::D97)
