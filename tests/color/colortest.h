// Reference equations and buffers for the colour-conversion tests.  The
// expected values come from the equations as published (JFIF, ITU-T T.871)
// in their 16-bit fixed-point closed forms, and from double precision.
#ifndef RVXJ_TESTS_COLOR_COLORTEST_H
#define RVXJ_TESTS_COLOR_COLORTEST_H

#include <gtest/gtest.h>
#include <math.h>
#include <stdint.h>

#include <algorithm>
#include <random>
#include <vector>

#include "common/testutil.h"
#include "rvxj.h"

namespace cctest {

inline int clamp255(int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

struct Ycc {
  int y, cb, cr;
};
struct Rgb {
  int r, g, b;
};

// Forward, per pixel: luminance addend aY, chroma addend aC (table-driven
// functions: 32768 and 32767).
inline Ycc fwdClosed(int r, int g, int b, int aY = 32768, int aC = 32767) {
  return {(19595 * r + 38470 * g + 7471 * b + aY) >> 16,
          (32768 * b - 11059 * r - 21709 * g + (128 << 16) + aC) >> 16,
          (32768 * r - 27439 * g - 5329 * b + (128 << 16) + aC) >> 16};
}
// Forward chroma of a group from its sums (n = 2 or 4 pixels), limited to 255.
inline Ycc groupChroma(int sr, int sg, int sb, int n, int aC) {
  const int s = n == 2 ? 17 : n == 4 ? 18 : 16;
  return {0, std::min(255, (32768 * sb - 11059 * sr - 21709 * sg + (128 << s) + aC) >> s),
          std::min(255, (32768 * sr - 27439 * sg - 5329 * sb + (128 << s) + aC) >> s)};
}
// Inverse, table-driven closed form (offsets rounded before Y is added).
inline Rgb invTableClosed(int y, int cb, int cr) {
  cb -= 128;
  cr -= 128;
  return {clamp255(y + ((91881 * cr + 32768) >> 16)), clamp255(y + ((32768 - 22554 * cb - 46802 * cr) >> 16)),
          clamp255(y + ((116130 * cb + 32768) >> 16))};
}
// Inverse, inline closed form (65536 Y inside the shift).
inline Rgb invInlineClosed(int y, int cb, int cr) {
  return {clamp255((65536 * y + 91880 * cr - 11727880) >> 16),
          clamp255((65536 * y - 22553 * cb - 46801 * cr + 8910128) >> 16),
          clamp255((65536 * y + 116128 * cb - 14831618) >> 16)};
}
// Double-precision JFIF (ITU-T T.871 clause 7), rounded and clamped.
inline Ycc fwdJfif(int r, int g, int b) {
  return {clamp255(int(lround(0.299 * r + 0.587 * g + 0.114 * b))),
          clamp255(int(lround(128 - 0.299 * r / 1.772 - 0.587 * g / 1.772 + 0.886 * b / 1.772))),
          clamp255(int(lround(128 + 0.701 * r / 1.402 - 0.587 * g / 1.402 - 0.114 * b / 1.402)))};
}
inline Rgb invJfif(int y, int cb, int cr) {
  return {clamp255(int(lround(y + 1.402 * (cr - 128)))),
          clamp255(int(lround(y - 0.114 * 1.772 / 0.587 * (cb - 128) - 0.299 * 1.402 / 0.587 * (cr - 128)))),
          clamp255(int(lround(y + 1.772 * (cb - 128))))};
}

// Three planes that hold every triple once: sample i is (i >> 16,
// (i >> 8) & 255, i & 255).
struct AllTriples {
  std::vector<uint8_t> plane[3];
  AllTriples() {
    for (auto& p : plane) p.resize(1 << 24);
    for (int i = 0; i < 1 << 24; ++i) {
      plane[0][i] = uint8_t(i >> 16);
      plane[1][i] = uint8_t(i >> 8);
      plane[2][i] = uint8_t(i);
    }
  }
};

// A guarded byte image: `rows` rows `step` bytes apart, filled with a
// pattern; expect() is the same pattern, to be overwritten where a test
// expects output, then compared whole (padding between rows included).
struct Img {
  rvxtest::Guarded buf;
  std::vector<uint8_t> want;
  int step;
  Img(int rowBytes, int rows, int step_, uint8_t seed = 0)
      : buf(size_t(std::max(1, rows - 1)) * step_ + rowBytes), step(step_) {
    for (size_t i = 0; i < buf.size(); ++i) buf.data()[i] = uint8_t(i * 151 + seed * 29 + 3);
    want.assign(buf.data(), buf.data() + buf.size());
  }
  uint8_t* p() { return buf.data(); }
  uint8_t* row(int r) { return buf.data() + size_t(r) * step; }
  uint8_t& at(int r, int x) { return want[size_t(r) * step + x]; }
  void random(std::mt19937& rng) {
    for (size_t i = 0; i < buf.size(); ++i) buf.data()[i] = uint8_t(rng());
    want.assign(buf.data(), buf.data() + buf.size());
  }
  bool matches() const { return buf.intact() && std::equal(want.begin(), want.end(), buf.data()); }
};

// The first index where two images differ, for failure messages.
inline long firstDiff(const Img& a) {
  for (size_t i = 0; i < a.want.size(); ++i)
    if (a.want[i] != a.buf.data()[i]) return long(i);
  return -1;
}

}  // namespace cctest

#endif
