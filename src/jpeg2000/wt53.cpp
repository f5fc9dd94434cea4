// One level of the reversible 5/3 wavelet of ISO/IEC 15444-1 (F.3.8 and
// F.4.8) on a tile of 16s or 32s samples, in place or into four subbands.
//
// The lifting runs in 32-bit two's-complement arithmetic; every result is
// stored in the sample type (16s: its low 16 bits) and enters the later
// steps as stored, so each inverse step subtracts exactly what its forward
// step added, wrap-around included.
#include "jpeg2000/wt_frame.h"

namespace rvxj_wt {
namespace {

template <class T>
struct B53 {
  static constexpr int kExt = 2;       // line element 0 is work element 2
  static constexpr int kMaxShort = 2;  // lines of 1 or 2 samples stay in the tile

  static void Fwd(T* s, ptrdiff_t stride, int n, int p, Line<T>* work) {
    if (n == 1) {  // a high-pass sample alone is doubled
      if (p) At(s, stride, 0) = static_cast<T>(U(At(s, stride, 0)) * 2u);
      return;
    }
    if (n == 2) {  // H = o - e and L = e + (2H + 2) / 4 with the mirrored H
      const uint32_t e = U(At(s, stride, p)), o = U(At(s, stride, 1 - p));
      const uint32_t hi = o - e;
      At(s, stride, 0) = static_cast<T>(e + U(Sra(hi + 1u, 1)));
      At(s, stride, 1) = static_cast<T>(hi);
      return;
    }
    Line<T>* x = work + kExt;
    const int q = (p + n) & 1;
    GatherFwd(s, stride, x, n, 2 - p, 1 + q);
    // Prediction at the high positions p-1 .. n, then the update at the low
    // positions of the line.
    for (int i = p - 1; i <= n; i += 2) x[i] = static_cast<T>(U(x[i]) - U(Sra(U(x[i - 1]) + U(x[i + 1]), 1)));
    for (int i = p; i < n; i += 2) x[i] = static_cast<T>(U(x[i]) + U(Sra(U(x[i - 1]) + U(x[i + 1]) + 2u, 2)));
    StoreFwd<T>(x, s, stride, n, p);
  }

  static void Inv(T* s, ptrdiff_t stride, int n, int p, Line<T>* work) {
    if (n == 1) {  // halving truncates toward zero
      if (p) At(s, stride, 0) = static_cast<T>(static_cast<int32_t>(At(s, stride, 0)) / 2);
      return;
    }
    if (n == 2) {
      const uint32_t lo = U(At(s, stride, 0)), hi = U(At(s, stride, 1));
      const T e = static_cast<T>(lo - U(Sra(hi + 1u, 1)));
      At(s, stride, p) = e;
      At(s, stride, 1 - p) = static_cast<T>(hi + U(e));
      return;
    }
    Line<T>* x = work + kExt;
    const int q = (p + n) & 1;
    GatherInv(s, stride, x, n, p, 1 + p, 2 - q);
    for (int i = -p; i <= n; i += 2) x[i] = static_cast<T>(U(x[i]) - U(Sra(U(x[i - 1]) + U(x[i + 1]) + 2u, 2)));
    for (int i = 1 - p; i < n; i += 2) x[i] = static_cast<T>(U(x[i]) + U(Sra(U(x[i - 1]) + U(x[i + 1]), 1)));
    StoreInv<T>(x, s, stride, n);
  }

  // The same lifting down all columns, row by row.
  static void FwdCols(const ColumnSet<T>& t, int p, Line<T>* work) {
    const int n = t.n, w = t.w;
    if (n == 1) {
      if (p)
        for (T *r = t.row(0), *e = r + w; r < e; ++r) *r = static_cast<T>(U(*r) * 2u);
      return;
    }
    if (n == 2) {
      T *r0 = t.row(0), *r1 = t.row(1);
      for (int c = 0; c < w; ++c) {
        const uint32_t e = U(p ? r1[c] : r0[c]), o = U(p ? r0[c] : r1[c]);
        const uint32_t hi = o - e;
        r0[c] = static_cast<T>(e + U(Sra(hi + 1u, 1)));
        r1[c] = static_cast<T>(hi);
      }
      return;
    }
    for (int i = 1 - p; i < n; i += 2) {
      T *x = t.row(i), *a = t.row(i - 1), *b = t.row(i + 1);
      for (int c = 0; c < w; ++c) x[c] = static_cast<T>(U(x[c]) - U(Sra(U(a[c]) + U(b[c]), 1)));
    }
    for (int i = p; i < n; i += 2) {
      T *x = t.row(i), *a = t.row(i - 1), *b = t.row(i + 1);
      for (int c = 0; c < w; ++c) x[c] = static_cast<T>(U(x[c]) + U(Sra(U(a[c]) + U(b[c]) + 2u, 2)));
    }
    PermuteRows(t, p, true, work);
  }

  static void InvCols(const ColumnSet<T>& t, int p, Line<T>* work) {
    const int n = t.n, w = t.w;
    if (n == 1) {
      if (p)
        for (T *r = t.row(0), *e = r + w; r < e; ++r) *r = static_cast<T>(static_cast<int32_t>(*r) / 2);
      return;
    }
    if (n == 2) {
      T *r0 = t.row(0), *r1 = t.row(1);
      for (int c = 0; c < w; ++c) {
        const uint32_t lo = U(r0[c]), hi = U(r1[c]);
        const T e = static_cast<T>(lo - U(Sra(hi + 1u, 1)));
        const T o = static_cast<T>(hi + U(e));
        (p ? r1 : r0)[c] = e;
        (p ? r0 : r1)[c] = o;
      }
      return;
    }
    PermuteRows(t, p, false, work);
    for (int i = p; i < n; i += 2) {
      T *x = t.row(i), *a = t.row(i - 1), *b = t.row(i + 1);
      for (int c = 0; c < w; ++c) x[c] = static_cast<T>(U(x[c]) - U(Sra(U(a[c]) + U(b[c]) + 2u, 2)));
    }
    for (int i = 1 - p; i < n; i += 2) {
      T *x = t.row(i), *a = t.row(i - 1), *b = t.row(i + 1);
      for (int c = 0; c < w; ++c) x[c] = static_cast<T>(U(x[c]) + U(Sra(U(a[c]) + U(b[c]), 1)));
    }
  }
};

}  // namespace
}  // namespace rvxj_wt

RVXJ_WT_ENTRY_POINTS(B53, rvxj_wt::B53)
