// Double-precision references for the DCT tests (ISO/IEC 10918-1 A.3.3).
#ifndef RVXJ_TESTS_DCT_DCT_REF_H
#define RVXJ_TESTS_DCT_DCT_REF_H

#include <math.h>
#include <stdint.h>

#include <random>

namespace dctref {

inline double basis(int x, int u) {
  const double c = u == 0 ? sqrt(0.5) : 1.0;
  return c * cos((2 * x + 1) * u * M_PI / 16.0);
}

// cos table with the C(u) factor: kBasis.c[u][x] = C(u) cos((2x+1) u pi / 16).
struct BasisTable {
  double c[8][8];
  BasisTable() {
    for (int u = 0; u < 8; ++u)
      for (int x = 0; x < 8; ++x) c[u][x] = basis(x, u);
  }
};
inline const BasisTable& table() {
  static const BasisTable t;
  return t;
}

// F(v,u) = 1/4 C(u) C(v) sum f(y,x) cos((2x+1)u pi/16) cos((2y+1)v pi/16);
// f and F in natural order (row y / v, column x / u).  Computed separably.
inline void forward(const double f[64], double F[64]) {
  const auto& b = table().c;
  double t[64];
  for (int y = 0; y < 8; ++y)
    for (int u = 0; u < 8; ++u) {
      double s = 0;
      for (int x = 0; x < 8; ++x) s += f[8 * y + x] * b[u][x];
      t[8 * y + u] = s / 2;
    }
  for (int v = 0; v < 8; ++v)
    for (int u = 0; u < 8; ++u) {
      double s = 0;
      for (int y = 0; y < 8; ++y) s += t[8 * y + u] * b[v][y];
      F[8 * v + u] = s / 2;
    }
}

// f(y,x) = 1/4 sum C(u) C(v) F(v,u) cos(...) cos(...).
inline void inverse(const double F[64], double f[64]) {
  const auto& b = table().c;
  double t[64];
  for (int v = 0; v < 8; ++v)
    for (int x = 0; x < 8; ++x) {
      double s = 0;
      for (int u = 0; u < 8; ++u) s += F[8 * v + u] * b[u][x];
      t[8 * v + x] = s / 2;
    }
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      double s = 0;
      for (int v = 0; v < 8; ++v) s += t[8 * v + x] * b[v][y];
      f[8 * y + x] = s / 2;
    }
}

// The zig-zag sequence of Figure A.6, walked along the anti-diagonals:
// natural[k] is the natural position of the k-th coefficient.
inline void zigzagNatural(int natural[64]) {
  int k = 0;
  for (int d = 0; d < 15; ++d) {
    for (int i = 0; i <= d; ++i) {
      const int r = (d % 2 == 0) ? d - i : i;  // even diagonals run upwards
      const int c = d - r;
      if (r < 8 && c < 8) natural[k++] = 8 * r + c;
    }
  }
}

// ISO/IEC 10918-1 Annex K, Tables K.1 (luminance) and K.2 (chrominance),
// natural order.
inline constexpr uint8_t kTableK1[64] = {
    16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,  14, 13, 16, 24, 40, 57,
    69, 56, 14, 17, 22,  29,  51,  87,  80, 62, 18, 22, 37,  56,  68,  109, 103, 77, 24, 35, 55, 64,
    81, 104, 113, 92, 49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};
inline constexpr uint8_t kTableK2[64] = {
    17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99, 24, 26, 56, 99, 99, 99,
    99, 99, 47, 66, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
    99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};

}  // namespace dctref

#endif
