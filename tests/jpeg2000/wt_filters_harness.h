// Drives the 1-D wavelet filters from lines held as vectors with their
// border samples: a line of 2n interleaved samples is stored with kOff
// samples of border on each side (vector index = position + kOff), a band
// of n samples with kBandOff on each side.  Row forms take one row per
// line; column forms the same lines transposed into columns.  Everything
// outside the lines that a call may read is filled with a poison value, and
// every output image is checked to change only in its band or line cells.
#ifndef RVXJ_TESTS_JPEG2000_WT_FILTERS_HARNESS_H
#define RVXJ_TESTS_JPEG2000_WT_FILTERS_HARNESS_H

#include <string.h>

#include <vector>

#include "common/testutil.h"
#include "rvxj.h"

namespace wtf {

constexpr int kOff = 8;
constexpr int kBandOff = 4;

template <class T>
using FwdFn = RvxStatus (*)(const T*, int, T*, int, T*, int, RvxiRoiSize, RvxiWTPhase);
template <class T>
using InvFn = RvxStatus (*)(const T*, int, const T*, int, RvxiRoiSize, T*, int, RvxiWTPhase);

template <class T>
using Lines = std::vector<std::vector<T>>;

// An image of `count` lines of `len` samples (plus `off` border samples on
// each side) in row form (one line per row) or column form (one line per
// column), with a poisoned margin.  Element (line, index) is at
// origin() + index * along + line * across, index counted from -off.
template <class T>
struct Img {
  int count, len, off;
  bool col;
  int step;  // bytes between rows
  rvxtest::Guarded mem;
  Img(int count_, int len_, int off_, bool col_, uint8_t poison)
      : count(count_), len(len_), off(off_), col(col_),
        step(static_cast<int>(sizeof(T)) * ((col_ ? count_ : len_ + 2 * off_) + 3)),
        mem(static_cast<size_t>(step) * ((col_ ? len_ + 2 * off_ : count_) + 2), 64, poison) {  // all poison
  }
  T* origin() {  // position 0 of line 0
    const size_t r = col ? static_cast<size_t>(off) + 1 : 1;
    return reinterpret_cast<T*>(mem.data() + r * step) + (col ? 1 : off);
  }
  T& at(int line, int pos) {
    uint8_t* b = reinterpret_cast<uint8_t*>(origin());
    if (col) return reinterpret_cast<T*>(b + static_cast<ptrdiff_t>(pos) * step)[line];
    return reinterpret_cast<T*>(b + static_cast<ptrdiff_t>(line) * step)[pos];
  }
  void put(const Lines<T>& v, int from, int to) {  // positions from .. to-1 of every line
    for (int l = 0; l < count; ++l)
      for (int p = from; p < to; ++p) at(l, p) = v[l][p + off];
  }
  // True when nothing but the cells of positions from .. to-1 differs from
  // the fill byte (checked by refilling those cells).
  bool onlyCells(int from, int to, uint8_t fill) {
    T f;
    memset(&f, fill, sizeof(T));
    for (int l = 0; l < count; ++l)
      for (int p = from; p < to; ++p) at(l, p) = f;
    for (size_t i = 0; i < mem.size(); ++i)
      if (mem.data()[i] != fill) return false;
    return mem.intact();
  }
  Lines<T> get(int from, int to) {
    Lines<T> v(count, std::vector<T>(len + 2 * off));
    for (int l = 0; l < count; ++l)
      for (int p = from; p < to; ++p) v[l][p + off] = at(l, p);
    return v;
  }
};

// Forward: lines of 2n samples with borders (index = position + kOff); the
// call may read positions lo .. hi.  Returns the bands, index = k + kBandOff.
template <class T>
struct Bands {
  Lines<T> low, high;
  RvxStatus status;
  bool intact;
};

template <class T>
Bands<T> Forward(FwdFn<T> fn, bool col, const Lines<T>& x, int n, int phase, int lo, int hi,
                 uint8_t poison = 0x7F) {
  const int count = static_cast<int>(x.size());
  Img<T> src(count, 2 * n, kOff, col, poison);
  src.put(x, lo, hi + 1);
  Img<T> low(count, n, 0, col, 0x5A), high(count, n, 0, col, 0x5A);
  const RvxiRoiSize roi = col ? RvxiRoiSize{count, n} : RvxiRoiSize{n, count};
  Bands<T> b;
  b.status = fn(src.origin(), src.step, low.origin(), low.step, high.origin(), high.step, roi, phase);
  b.low = low.get(0, n);
  b.high = high.get(0, n);
  b.intact = src.mem.intact() && low.onlyCells(0, n, 0x5A) && high.onlyCells(0, n, 0x5A);
  for (auto* v : {&b.low, &b.high})
    for (auto& line : *v) line.insert(line.begin(), kBandOff, T(0)), line.resize(n + 2 * kBandOff, T(0));
  return b;
}

// Inverse: bands with borders (index = k + kBandOff), read over band index
// ranges [lLo, lHi] and [hLo, hHi].  Returns lines of 2n (index = position).
template <class T>
Lines<T> Inverse(InvFn<T> fn, bool col, const Lines<T>& low, const Lines<T>& high, int n, int phase, int lLo,
                 int lHi, int hLo, int hHi, RvxStatus* status = nullptr, bool* intact = nullptr,
                 uint8_t poison = 0x7F) {
  const int count = static_cast<int>(low.size());
  Img<T> l(count, n, kBandOff, col, poison), h(count, n, kBandOff, col, poison);
  l.put(low, lLo, lHi + 1);
  h.put(high, hLo, hHi + 1);
  Img<T> dst(count, 2 * n, 0, col, 0x5A);
  const RvxiRoiSize roi = col ? RvxiRoiSize{count, n} : RvxiRoiSize{n, count};
  const RvxStatus st = fn(l.origin(), l.step, h.origin(), h.step, roi, dst.origin(), dst.step, phase);
  if (status) *status = st;
  Lines<T> out = dst.get(0, 2 * n);
  if (intact) *intact = l.mem.intact() && h.mem.intact() && dst.onlyCells(0, 2 * n, 0x5A);
  return out;
}

}  // namespace wtf

#endif
