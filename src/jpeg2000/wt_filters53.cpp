// 1-D 5/3 filters (ISO/IEC 15444-1 F.3.8.1, F.4.8.1) along rows or down
// columns, with the samples beyond each line's ends read from the caller's
// memory.  Forward: d(j) = x(j) - floor((x(j-1) + x(j+1)) / 2) at the high
// positions, s(j) = x(j) + floor((d(j-1) + d(j+1) + 2) / 4) at the low ones;
// the inverse undoes the two steps in the opposite order.  Arithmetic is
// 32-bit two's complement; every result is stored in the sample type (16s:
// its low 16 bits) and used as stored.
#include "jpeg2000/wt_filters.h"

namespace rvxj_wt {
namespace {

inline uint32_t U(int32_t v) { return static_cast<uint32_t>(v); }
inline uint32_t Sra(uint32_t v, int k) { return static_cast<uint32_t>(static_cast<int32_t>(v) >> k); }

template <class T>
struct B53Kernel {
  template <int kLanes>
  static void Fwd(Lines<const T> x, Slots<T, kLanes>& s, int n, int p, int lanes) {
    const int L = kLanes == 1 ? 1 : lanes;
    // Prediction at the high positions p-1 .. 2n-1+p.
    for (int j = p - 1; j <= 2 * n - 1 + p; j += 2) {
      const T *a = x(j - 1), *m = x(j), *b = x(j + 1);
      T* d = s(j);
      for (int c = 0; c < L; ++c) d[c] = static_cast<T>(U(m[c]) - Sra(U(a[c]) + U(b[c]), 1));
    }
    // Update at the low positions p .. 2n-2+p.
    for (int j = p; j <= 2 * n - 2 + p; j += 2) {
      const T *m = x(j), *a = s(j - 1), *b = s(j + 1);
      T* o = s(j);
      for (int c = 0; c < L; ++c) o[c] = static_cast<T>(U(m[c]) + Sra(U(a[c]) + U(b[c]) + 2u, 2));
    }
  }

  template <int kLanes>
  static void Inv(BandsByPos<const T> in, Slots<T, kLanes>& s, int n, int p, int lanes) {
    const int L = kLanes == 1 ? 1 : lanes;
    // Undo the update at the low positions -p .. 2n-p.
    for (int j = -p; j <= 2 * n - p; j += 2) {
      const T *m = in.l(j), *a = in.h(j - 1), *b = in.h(j + 1);
      T* e = s(j);
      for (int c = 0; c < L; ++c) e[c] = static_cast<T>(U(m[c]) - Sra(U(a[c]) + U(b[c]) + 2u, 2));
    }
    // Undo the prediction at the high positions of the line.
    for (int j = 1 - p; j <= 2 * n - 1; j += 2) {
      const T *m = in.h(j), *a = s(j - 1), *b = s(j + 1);
      T* o = s(j);
      for (int c = 0; c < L; ++c) o[c] = static_cast<T>(U(m[c]) + Sra(U(a[c]) + U(b[c]), 1));
    }
  }
};

}  // namespace
}  // namespace rvxj_wt

RVXJ_WT_FWD_1D(WTFwdRow_B53_JPEG2K_16s_C1R, int16_t, rvxj_wt::B53Kernel<int16_t>, false)
RVXJ_WT_FWD_1D(WTFwdRow_B53_JPEG2K_32s_C1R, int32_t, rvxj_wt::B53Kernel<int32_t>, false)
RVXJ_WT_FWD_1D(WTFwdCol_B53_JPEG2K_16s_C1R, int16_t, rvxj_wt::B53Kernel<int16_t>, true)
RVXJ_WT_FWD_1D(WTFwdCol_B53_JPEG2K_32s_C1R, int32_t, rvxj_wt::B53Kernel<int32_t>, true)
RVXJ_WT_INV_1D(WTInvRow_B53_JPEG2K_16s_C1R, int16_t, rvxj_wt::B53Kernel<int16_t>, false)
RVXJ_WT_INV_1D(WTInvRow_B53_JPEG2K_32s_C1R, int32_t, rvxj_wt::B53Kernel<int32_t>, false)
RVXJ_WT_INV_1D(WTInvCol_B53_JPEG2K_16s_C1R, int16_t, rvxj_wt::B53Kernel<int16_t>, true)
RVXJ_WT_INV_1D(WTInvCol_B53_JPEG2K_32s_C1R, int32_t, rvxj_wt::B53Kernel<int32_t>, true)
