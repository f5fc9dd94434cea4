// Arithmetic of the 9/7 filters in 16-bit fixed point: the rounding
// R(v) = (v + 32768) >> 16 and the two range rules, saturation for 16s and
// 32-bit wrap-around for 32s.
#ifndef RVXJ_JPEG2000_WT97_FIXED_H
#define RVXJ_JPEG2000_WT97_FIXED_H

#include <stdint.h>

namespace rvxj_wt {

inline int64_t R16(int64_t v) { return (v + 32768) >> 16; }

// 16s: sums and products exact, results saturated.
struct Sat16 {
  using T = int16_t;
  static int64_t Sum(T a, T b) { return static_cast<int64_t>(a) + b; }
  static T Fit(int64_t v) { return static_cast<T>(v < -32768 ? -32768 : (v > 32767 ? 32767 : v)); }
  // Closed-form filters: the whole weighted sum, one rounding.
  struct Acc {
    int64_t v = 0;
    void Add(int64_t tap, int64_t sum) { v += tap * sum; }
    T Get() const { return Fit(R16(v)); }
  };
};

// 32s: the neighbour sum wraps at 32 bits, products are 64-bit, results wrap.
struct Wrap32 {
  using T = int32_t;
  static int64_t Sum(T a, T b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
  }
  static T Fit(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v)); }
  // Closed-form filters: each tap's term rounded, the terms added with wrap.
  struct Acc {
    uint32_t v = 0;
    void Add(int64_t tap, int64_t sum) { v += static_cast<uint32_t>(R16(tap * Fit(sum))); }
    T Get() const { return static_cast<int32_t>(v); }
  };
};

}  // namespace rvxj_wt

#endif
