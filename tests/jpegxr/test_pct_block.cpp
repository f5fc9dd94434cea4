// Photo core transform of single blocks: known values of the transform,
// closeness to the orthonormal 4x4 DCT at the documented coefficient places,
// and bit-exact agreement with the slow reference in every arithmetic.
#include <gtest/gtest.h>
#include <math.h>
#include <stdint.h>

#include <random>
#include <vector>

#include "jpegxr/pct_util.h"

namespace {

using namespace pcttest;

// One block through the whole-plane function of size 4x4 and through the
// 8x8 area function (the block repeated in its four blocks).
template <class T>
std::vector<std::vector<T>> viaFunctions(const Kind<T>& k, const std::vector<T>& blk, bool fwd) {
  std::vector<std::vector<T>> out;
  std::vector<T> one = blk;
  EXPECT_EQ(k.plane[fwd ? 0 : 1](one.data(), 4 * sizeof(T), RvxiRoiSize{4, 4}), rvxStatusOk);
  out.push_back(one);
  std::vector<T> area(64);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) area[8 * y + x] = blk[4 * (y & 3) + (x & 3)];
  EXPECT_EQ(k.area[k8x8][fwd ? 0 : 1](area.data(), 8 * sizeof(T)), rvxStatusOk);
  for (int b = 0; b < 4; ++b) {
    std::vector<T> v(16);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) v[4 * y + x] = area[8 * (4 * (b / 2) + y) + 4 * (b % 2) + x];
    out.push_back(v);
  }
  return out;
}

template <class T>
void expectKnown(const Kind<T>& k, const std::vector<T>& in, bool fwd, const std::vector<T>& want) {
  for (const std::vector<T>& got : viaFunctions(k, in, fwd))
    EXPECT_EQ(got, want) << k.name << (fwd ? " forward" : " inverse") << " of s00 "
                         << double(in[0]);
}

template <class T>
std::vector<T> constant(T x) {
  return std::vector<T>(16, x);
}
template <class T>
std::vector<T> only(std::initializer_list<std::pair<int, T>> places) {
  std::vector<T> v(16, T(0));
  for (auto& p : places) v[p.first] = p.second;
  return v;
}

// The transform of a constant block x is 4x at s00, and back, within the
// ranges where 4x fits the arithmetic.
template <class T>
void checkConstants(const Kind<T>& k, std::initializer_list<double> values) {
  expectKnown(k, constant<T>(0), true, constant<T>(0));
  expectKnown(k, constant<T>(0), false, constant<T>(0));
  for (double x : values) {
    const T v = static_cast<T>(x), v4 = static_cast<T>(4 * x);
    expectKnown(k, constant<T>(v), true, only<T>({{0, v4}}));
    expectKnown(k, only<T>({{0, v4}}), false, constant<T>(v));
  }
  // The inverse of lone DC values, including the odd ones that do not come
  // from a constant block.
  expectKnown(k, only<T>({{0, T(1)}}), false, only<T>({{1, T(1)}, {4, T(1)}, {5, T(1)}}));
  expectKnown(k, only<T>({{0, T(-1)}}), false, only<T>({{3, T(-1)}, {12, T(-1)}, {15, T(-1)}}));
  expectKnown(k, only<T>({{0, T(4)}}), false, constant<T>(1));
  expectKnown(k, only<T>({{0, T(64)}}), false, constant<T>(16));
}

TEST(PctBlock, ConstantsAndLoneDc) {
  for (const auto& k : kinds32s()) checkConstants(k, {1, -1, 7, -300, 536870911, -536870912});
  checkConstants(kind16s(), {1, -1, 7, -300, 8191, -8192});
  if (::testing::Test::HasFailure()) return;
  // The integer forms hold no DC of 1 from a constant block, while the float
  // forms scale exactly; 4x stays finite up to about 8.5e37.
  const Kind<float> f = kind32f();
  for (double x : {0.25, -1.5, 1000.125, 1e30, -8e37}) {
    const float v = static_cast<float>(x);
    expectKnown(f, constant<float>(v), true, only<float>({{0, 4 * v}}));
    expectKnown(f, only<float>({{0, 4 * v}}), false, constant<float>(v));
  }
  expectKnown(f, only<float>({{0, 4.0f}}), false, constant<float>(1.0f));
}

TEST(PctBlock, SixteenBitWrap) {
  // 4 x 8192 does not fit 16 bits: the DC wraps to 0 and three of its
  // neighbours to -32768; the inverse still restores the block.
  const Kind<int16_t> k = kind16s();
  const std::vector<int16_t> coef = only<int16_t>({{1, -32768}, {4, -32768}, {5, -32768}});
  expectKnown(k, constant<int16_t>(8192), true, coef);
  expectKnown(k, coef, false, constant<int16_t>(8192));
}

// The orthonormal 4-point DCT-II basis, c_u(x) with c_0 = 1/2.
double dct4(int u, int x) {
  const double pi = 3.14159265358979323846;
  return (u == 0 ? 0.5 : sqrt(0.5)) * cos((2 * x + 1) * u * pi / 8);
}

TEST(PctBlock, CloseToTheDctAtTheDocumentedPlaces) {
  // The coefficient left at each place and its (u, v) frequency, u
  // horizontal; the transform is a lifting approximation of the scaled DCT.
  const int kU[16] = {0, 0, 0, 2, 2, 2, 2, 0, 1, 3, 3, 1, 1, 3, 3, 1};
  const int kV[16] = {0, 2, 1, 1, 0, 2, 3, 3, 0, 2, 3, 3, 2, 0, 1, 1};
  // Impulse responses: dyadic inputs give exact float results, so the float
  // form is the linear map itself.  Scaled by 256 so that the integer forms'
  // rounding is small beside it.
  const Kind<float> f = kind32f();
  double worstF = 0, worst32 = 0;
  for (int in = 0; in < 16; ++in) {
    std::vector<float> blk(16, 0.0f);
    blk[in] = 256.0f;
    ASSERT_EQ(f.plane[0](blk.data(), 16, RvxiRoiSize{4, 4}), rvxStatusOk);
    std::vector<int32_t> ib(16, 0);
    ib[in] = 256;
    ASSERT_EQ(rvxiPCTFwd_JPEGXR_32s_C1IR(ib.data(), 16, RvxiRoiSize{4, 4}), rvxStatusOk);
    const int y = in / 4, x = in % 4;
    for (int p = 0; p < 16; ++p) {
      const double want = 256 * dct4(kU[p], x) * dct4(kV[p], y);
      worstF = fmax(worstF, fabs(blk[p] - want));
      worst32 = fmax(worst32, fabs(ib[p] - want));
    }
  }
  // The responses lie within 2.1% of the full scale of the DCT's (5.4 of
  // 256).  A basis product is at least 256 * 0.27^2 = 18.7 in magnitude, so
  // a wrong sign or a coefficient at another place is off by far more.
  EXPECT_LT(worstF, 256 * 0.035) << "float";
  EXPECT_LT(worst32, 256 * 0.035 + 2) << "32-bit";
}

// Random blocks against the slow reference, bit for bit, in the 8x8 and the
// whole-plane forms, both directions, at several value ranges.
template <class T>
void checkAgainstReference(const Kind<T>& k, std::initializer_list<double> ranges, bool isFloat) {
  std::mt19937 rng(77);
  for (double range : ranges) {
    for (int t = 0; t < 200; ++t) {
      const std::vector<T> blk = randomSamples<T>(rng, 16, range);
      for (bool fwd : {true, false}) {
        const std::vector<std::vector<T>> got = viaFunctions(k, blk, fwd);
        for (size_t g = 0; g < got.size(); ++g) {
          std::vector<T> want = blk;
          refBlock(want.data(), fwd, isFloat && g == 0);  // g = 0: the plane function
          ASSERT_TRUE(sameBits(got[g], want))
              << k.name << (fwd ? " forward" : " inverse") << " range " << range << " form " << g;
        }
      }
    }
  }
}

TEST(PctBlock, MatchesReferenceBitForBit) {
  for (const auto& k : kinds32s()) checkAgainstReference(k, {0, 4096, 1 << 20, 1 << 28}, false);
  checkAgainstReference(kind16s(), {0, 4096, 255, 16000}, false);
  checkAgainstReference(kind32f(), {1, 1000, 1e6}, true);
}

TEST(PctBlock, FloatSignedZeros) {
  // Negative zeros in, compared by their bits: the negations give +0 for a
  // zero, while sums of -0 stay -0, as in the reference.
  const Kind<float> f = kind32f();
  std::mt19937 rng(2);
  for (int t = 0; t < 64; ++t) {
    std::vector<float> blk(16);
    for (int i = 0; i < 16; ++i) blk[i] = (rng() & 1) ? -0.0f : 0.0f;
    if (t == 0) blk.assign(16, -0.0f);
    for (bool fwd : {true, false}) {
      const std::vector<std::vector<float>> got = viaFunctions(f, blk, fwd);
      for (size_t g = 0; g < got.size(); ++g) {
        std::vector<float> want = blk;
        refBlock(want.data(), fwd, g == 0);
        EXPECT_TRUE(sameBits(got[g], want)) << t << (fwd ? " forward" : " inverse");
      }
    }
  }
}

TEST(PctBlock, FloatPlaneFormsEvaluateOneLiftInTheOtherOrder) {
  // On random non-integer blocks the whole-plane float functions differ in
  // the last bits from the area functions, only in the places that the
  // reordered lift reaches, and stay close.
  const Kind<float> f = kind32f();
  const bool reachFwd[16] = {1, 1, 0, 0, 1, 1, 0, 0, 0, 0, 1, 1, 0, 0, 1, 1};
  const bool reachInv[16] = {1, 0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1, 0, 0, 1};
  std::mt19937 rng(3);
  int differing[2] = {0, 0};
  for (int t = 0; t < 300; ++t) {
    const std::vector<float> blk = randomSamples<float>(rng, 16, 100);
    for (int dir = 0; dir < 2; ++dir) {
      const std::vector<std::vector<float>> got = viaFunctions(f, blk, dir == 0);
      const bool* reach = dir == 0 ? reachFwd : reachInv;
      if (!sameBits(got[0], got[1])) ++differing[dir];
      for (int p = 0; p < 16; ++p) {
        if (!reach[p]) {
          EXPECT_EQ(got[0][p], got[1][p]) << "place " << p;
        }
        EXPECT_NEAR(got[0][p], got[1][p], 1e-3);
      }
    }
  }
  EXPECT_GT(differing[0], 0);
  EXPECT_GT(differing[1], 0);
}

}  // namespace
