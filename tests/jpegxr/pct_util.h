// Helpers of the photo core transform tests: the exported functions by kind
// and shape, and an area in a byte buffer with any step and alignment whose
// bytes outside the area are checked to stay untouched.
#ifndef RVXJ_TESTS_JPEGXR_PCT_UTIL_H
#define RVXJ_TESTS_JPEGXR_PCT_UTIL_H

#include <stdint.h>
#include <string.h>

#include <random>
#include <vector>

#include "jpegxr/pct_ref.h"
#include "rvxj.h"

namespace pcttest {

enum Shape { k16x16 = 0, k8x16 = 1, k8x8 = 2, kPlane = 3 };
constexpr int kShapeWidth[3] = {16, 8, 8};
constexpr int kShapeHeight[3] = {16, 16, 8};

template <class T>
struct Kind {
  const char* name;
  RvxStatus (*area[3][2])(T*, uint32_t);  // [shape][0 forward, 1 inverse]
  RvxStatus (*plane[2])(T*, uint32_t, RvxiRoiSize);
};

#define PCT_KIND(T, K)                                                \
  Kind<T> {                                                           \
#K, {{rvxiPCTFwd16x16_##K##_C1IR, rvxiPCTInv16x16_##K##_C1IR },   \
          {rvxiPCTFwd8x16_##K##_C1IR, rvxiPCTInv8x16_##K##_C1IR },    \
           {rvxiPCTFwd8x8_##K##_C1IR, rvxiPCTInv8x8_##K##_C1IR } }, { \
      rvxiPCTFwd_##K##_C1IR, rvxiPCTInv_##K##_C1IR                    \
    }                                                                 \
  }

inline std::vector<Kind<int32_t>> kinds32s() {
  return {PCT_KIND(int32_t, HDP_32s), PCT_KIND(int32_t, JPEGXR_32s)};
}
inline Kind<int16_t> kind16s() { return PCT_KIND(int16_t, JPEGXR_16s); }
inline Kind<float> kind32f() { return PCT_KIND(float, JPEGXR_32f); }

// The reference transform of one block of each sample type.
inline void refBlock(int32_t* b, bool fwd, bool) {
  fwd ? pctref::forward32(b) : pctref::inverse32(b);
}
inline void refBlock(int16_t* b, bool fwd, bool) {
  fwd ? pctref::forward16(b) : pctref::inverse16(b);
}
inline void refBlock(float* b, bool fwd, bool planeOrder) {
  fwd ? pctref::forwardF(b, planeOrder) : pctref::inverseF(b, planeOrder);
}

// width x height samples at `offset` bytes into a buffer, rows `step` bytes
// apart, with `guard` bytes of a fill pattern before and after.
template <class T>
class Area {
 public:
  Area(int width, int height, uint32_t step, int offset = 0, int guard = 32)
      : w_(width), h_(height), step_(step), off_(offset + guard), guard_(guard) {
    const size_t span = static_cast<size_t>(step) * (height - 1) + width * sizeof(T);
    buf_.assign(off_ + span + guard, 0);
    for (size_t i = 0; i < buf_.size(); ++i) buf_[i] = static_cast<uint8_t>(0xA5 ^ (i * 7));
    pristine_ = buf_;
  }
  T* data() { return reinterpret_cast<T*>(buf_.data() + off_); }
  uint32_t step() const { return step_; }
  int width() const { return w_; }
  int height() const { return h_; }
  T get(int y, int x) const {
    T v;
    memcpy(&v, buf_.data() + at(y, x), sizeof(T));
    return v;
  }
  void set(int y, int x, T v) {
    memcpy(buf_.data() + at(y, x), &v, sizeof(T));
    memcpy(pristine_.data() + at(y, x), &v, sizeof(T));
  }
  // True when no byte outside the area's samples has changed.
  bool outsideIntact() const {
    std::vector<bool> inside(buf_.size(), false);
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x)
        for (size_t k = 0; k < sizeof(T); ++k) inside[at(y, x) + k] = true;
    for (size_t i = 0; i < buf_.size(); ++i)
      if (!inside[i] && buf_[i] != pristine_[i]) return false;
    return true;
  }
  // The samples as a dense row-major vector.
  std::vector<T> dense() const {
    std::vector<T> out(static_cast<size_t>(w_) * h_);
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) out[static_cast<size_t>(y) * w_ + x] = get(y, x);
    return out;
  }
  void load(const std::vector<T>& v) {
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) set(y, x, v[static_cast<size_t>(y) * w_ + x]);
  }
  bool sameBytes(const Area& o) const { return buf_ == o.buf_; }

 private:
  size_t at(int y, int x) const {
    return off_ + static_cast<size_t>(step_) * y + static_cast<size_t>(x) * sizeof(T);
  }
  int w_, h_;
  uint32_t step_;
  int off_, guard_;
  std::vector<uint8_t> buf_, pristine_;
};

// The reference applied to every 4x4 block of a dense width x height image.
template <class T>
std::vector<T> refImage(std::vector<T> img, int width, int height, bool fwd, bool planeOrder) {
  for (int by = 0; by < height; by += 4)
    for (int bx = 0; bx < width; bx += 4) {
      T blk[16];
      for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
          blk[4 * y + x] = img[static_cast<size_t>(by + y) * width + bx + x];
      refBlock(blk, fwd, planeOrder);
      for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
          img[static_cast<size_t>(by + y) * width + bx + x] = blk[4 * y + x];
    }
  return img;
}

// Random samples: integers over the whole type (wraps included) or within
// +-range; floats uniform within +-range.
template <class T>
std::vector<T> randomSamples(std::mt19937& rng, size_t n, double range) {
  std::vector<T> v(n);
  for (auto& x : v) {
    if constexpr (std::is_floating_point<T>::value) {
      x = static_cast<T>(std::uniform_real_distribution<double>(-range, range)(rng));
    } else if (range <= 0) {
      x = static_cast<T>(static_cast<uint32_t>(rng()));
    } else {
      const int64_t r = static_cast<int64_t>(range);
      x = static_cast<T>(std::uniform_int_distribution<int64_t>(-r, r)(rng));
    }
  }
  return v;
}

// Bitwise equality (floats compared by their bits, so -0 differs from +0).
template <class T>
bool sameBits(const std::vector<T>& a, const std::vector<T>& b) {
  return a.size() == b.size() && memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0;
}

}  // namespace pcttest

#endif
