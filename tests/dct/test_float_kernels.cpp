// Float kernels: conversions against a double-precision statement of the
// rounding rule (exhaustively over every binary32 pattern), element-wise
// operations against the plain scalar operation, threshold, argument checks.
#include <gtest/gtest.h>
#include <math.h>
#include <omp.h>
#include <string.h>

#include <limits>
#include <vector>

#include "common/testutil.h"
#include "dct/float_kernels.h"

namespace {

float bitsToFloat(uint32_t u) {
  float f;
  memcpy(&f, &u, 4);
  return f;
}
uint32_t floatToBits(float f) {
  uint32_t u;
  memcpy(&u, &f, 4);
  return u;
}

// The rounding rule stated in double precision, with the bounds applied to the
// rounded integer (rounding is monotone and the bounds are integers, so that
// equals clamping first): mode 0 truncates, mode 1 rounds half to even, every
// other mode rounds half away from zero; NaN gives 0.
int64_t refRound(double v, int mode, int64_t lo, int64_t hi) {
  if (isnan(v)) return 0;
  if (v >= 131072.0) return hi;
  if (v <= -131072.0) return lo;
  const double a = fabs(v), f = floor(a), frac = a - f;  // both exact
  int64_t t = static_cast<int64_t>(f);
  if (mode != 0 && (frac > 0.5 || (frac == 0.5 && (mode != 1 || (t & 1))))) ++t;
  if (v < 0) t = -t;
  return t < lo ? lo : t > hi ? hi : t;
}

const int kModes[] = {0, 1, 2};

// Every 32-bit pattern, through the vector path (aligned destination), for
// both kernels and all three rounding modes.  A chunk shares the sign, the
// exponent and the top mantissa bits of its patterns; chunks of magnitudes
// below 0.5 (always 0) or of 65536 and above (saturated, or 0 for NaN) are
// checked against that simple statement, the others against refRound.
TEST(FloatConvert, EveryFloatPatternVectorPath) {
  constexpr uint32_t kChunk = 1u << 16;
  int64_t bad = 0;
  uint32_t firstBad = 0;
#pragma omp parallel
  {
    std::vector<float> src(kChunk);
    alignas(16) int16_t s16[kChunk];
    alignas(16) uint16_t u16[kChunk];
#pragma omp for schedule(dynamic, 64) reduction(+ : bad)
    for (int64_t hiBits = 0; hiBits < 65536; ++hiBits) {
      const uint32_t base = uint32_t(hiBits) << 16;
      for (uint32_t i = 0; i < kChunk; ++i) src[i] = bitsToFloat(base | i);
      const uint32_t exponent = (base >> 23) & 0xFF;
      const bool simple = exponent < 126 || exponent >= 127 + 16;
      for (int mode : kModes) {
        ownrj_Convert_32f16s_Sfs(src.data(), s16, kChunk, mode, 0);
        ownrj_Convert_32f16u_Sfs(src.data(), u16, kChunk, mode, 0);
        int64_t chunkBad = 0;
        if (simple) {
          const bool negative = base >> 31;
          for (uint32_t i = 0; i < kChunk; ++i) {
            const bool zero = exponent < 126 || ((base | i) & 0x7FFFFFFFu) > 0x7F800000u;
            const int16_t ws = zero ? 0 : negative ? -32768 : 32767;
            const uint16_t wu = zero || negative ? 0 : 65535;
            chunkBad += int(s16[i] != ws) + int(u16[i] != wu);
          }
        } else {
          for (uint32_t i = 0; i < kChunk; ++i) {
            const double v = src[i];
            chunkBad += int(s16[i] != refRound(v, mode, -32768, 32767)) +
                        int(u16[i] != refRound(v, mode, 0, 65535));
          }
        }
        if (chunkBad) {
#pragma omp critical
          if (firstBad == 0) firstBad = base | 1;
        }
        bad += chunkBad;
      }
    }
  }
  EXPECT_EQ(bad, 0) << "a failing chunk 0x" << std::hex << (firstBad & ~1u);
}

// The scalar path (a destination at an odd address) and the prologue and
// tail around the vector path, on a dense sample of patterns that includes
// every special value and the ties of the whole 16-bit range.
TEST(FloatConvert, ScalarPathsDenseSample) {
  std::vector<float> src;
  for (uint64_t u = 0; u < (1ull << 32); u += 4099) src.push_back(bitsToFloat(uint32_t(u)));
  const float specials[] = {0.0f, -0.0f, std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN(), bitsToFloat(0xFFC00001u),
                            bitsToFloat(0x7F800001u), std::numeric_limits<float>::denorm_min(),
                            -std::numeric_limits<float>::denorm_min(), bitsToFloat(0x007FFFFFu),
                            std::numeric_limits<float>::min(), std::numeric_limits<float>::max(),
                            -std::numeric_limits<float>::max()};
  src.insert(src.end(), std::begin(specials), std::end(specials));
  for (int t = -65540; t <= 65540; ++t) src.push_back(float(t) + 0.5f);  // every tie
  const int n = static_cast<int>(src.size());
  std::vector<uint8_t> buf(2 * n + 64);
  for (int mode : kModes)
    for (int off : {1, 2, 6, 14}) {  // odd: scalar only; even: prologue + vectors + tail
      for (int len : {n, 1, 3, 9}) {
        ASSERT_EQ(ownrj_Convert_32f16s_Sfs(src.data(), reinterpret_cast<int16_t*>(buf.data() + off),
                                           len, mode, 0), 0);
        for (int i = 0; i < len; ++i)
          ASSERT_EQ(rvxtest::load16(buf.data() + off + 2 * i), refRound(src[i], mode, -32768, 32767))
              << "mode " << mode << " x " << src[i] << " off " << off;
        ASSERT_EQ(ownrj_Convert_32f16u_Sfs(src.data(), reinterpret_cast<uint16_t*>(buf.data() + off),
                                           len, mode, 0), 0);
        for (int i = 0; i < len; ++i)
          ASSERT_EQ(uint16_t(rvxtest::load16(buf.data() + off + 2 * i)), refRound(src[i], mode, 0, 65535))
              << "mode " << mode << " x " << src[i] << " off " << off;
      }
    }
}

TEST(FloatConvert, StatedCases) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float x;
    int mode;
    int s16, u16;
  };
  const Case cases[] = {
      {0.5f, 1, 0, 0},          {1.5f, 1, 2, 2},         {2.5f, 1, 2, 2},
      {-2.5f, 1, -2, 0},        {2.4f, 1, 2, 2},         {2.6f, 1, 3, 3},
      {2.5f, 2, 3, 3},          {-2.5f, 2, -3, 0},       {2.5f, 7, 3, 3},
      {-2.5f, -1, -3, 0},       {2.9f, 0, 2, 2},         {-2.9f, 0, -2, 0},
      {32767.5f, 1, 32767, 32768}, {inf, 1, 32767, 65535}, {-inf, 1, -32768, 0},
      {-40000.0f, 0, -32768, 0},   {32766.5f, 1, 32766, 32766}, {32767.4f, 1, 32767, 32767},
      {nan, 0, 0, 0},           {nan, 1, 0, 0},          {nan, 2, 0, 0},
      {-3.7f, 1, -4, 0},        {-0.0f, 1, 0, 0},        {65534.5f, 1, 32767, 65534},
      {65534.5f, 2, 32767, 65535}, {65535.6f, 1, 32767, 65535}, {1e30f, 0, 32767, 65535},
  };
  for (const Case& c : cases) {
    int16_t s;
    uint16_t u;
    ASSERT_EQ(ownrj_Convert_32f16s_Sfs(&c.x, &s, 1, c.mode, 0), 0);
    ASSERT_EQ(ownrj_Convert_32f16u_Sfs(&c.x, &u, 1, c.mode, 0), 0);
    EXPECT_EQ(s, c.s16) << c.x << " mode " << c.mode;
    EXPECT_EQ(u, c.u16) << c.x << " mode " << c.mode;
  }
}

// x is multiplied by 2^-scaleFactor in single precision; the factor is the
// exact power where binary32 holds it (denormal powers included), 0 from 150
// up and infinity from -128 down.
TEST(FloatConvert, ScaleFactor) {
  const float inf = std::numeric_limits<float>::infinity();
  const float xs[] = {0.0f, -0.0f, 1.0f, -1.0f, 3.3f, 5.0f, -7.25f, 1e-38f, 3e-39f, 1e-45f,
                      12345.678f, -65535.0f, 1e20f, 3.4e38f, inf, -inf};
  for (int sf : {-200, -128, -127, -126, -100, -20, -2, -1, 1, 2, 15, 20, 126, 127, 149, 150, 151, 300}) {
    const double factor = sf >= 150 ? 0.0 : sf <= -128 ? HUGE_VAL : ldexp(1.0, -sf);
    for (int mode : kModes) {
      int16_t s[16];
      uint16_t u[16];
      ASSERT_EQ(ownrj_Convert_32f16s_Sfs(xs, s, 16, mode, sf), 0);
      ASSERT_EQ(ownrj_Convert_32f16u_Sfs(xs, u, 16, mode, sf), 0);
      for (int i = 0; i < 16; ++i) {
        const float p = static_cast<float>(double(xs[i]) * factor);  // one binary32 rounding
        EXPECT_EQ(s[i], refRound(p, mode, -32768, 32767)) << xs[i] << " sf " << sf;
        EXPECT_EQ(u[i], refRound(p, mode, 0, 65535)) << xs[i] << " sf " << sf;
      }
    }
  }
}

TEST(FloatConvert, IntegersToFloatExact) {
  std::vector<uint8_t> src(2 * 65536 + 8);
  std::vector<float> dst(65536 + 8);
  for (int off : {0, 1, 2}) {
    for (int i = 0; i < 65536; ++i) rvxtest::store16(&src[off + 2 * i], int16_t(i));
    for (int len : {65536, 1, 2, 3, 5, 7}) {
      ASSERT_EQ(ownrj_Convert_16u32f(reinterpret_cast<const uint16_t*>(&src[off]), dst.data() + 1, len), 0);
      for (int i = 0; i < len; ++i) ASSERT_EQ(dst[1 + i], float(i));
      ASSERT_EQ(ownrj_Convert_16s32f(reinterpret_cast<const int16_t*>(&src[off]), dst.data() + 1, len), 0);
      for (int i = 0; i < len; ++i) ASSERT_EQ(dst[1 + i], float(int16_t(i)));
    }
  }
}

// Element-wise operations: every element equals the binary32 operation,
// through every combination of prologue, vector middle and tail, and through
// the scalar path of a vector that cannot be aligned.
TEST(FloatVectorOps, EqualThePlainOperation) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> dist(-5000.0f, 5000.0f);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  std::vector<float> a(80), b(80);
  for (int i = 0; i < 80; ++i) a[i] = dist(rng), b[i] = dist(rng);
  a[5] = nan, b[9] = std::numeric_limits<float>::infinity(), a[11] = 1e-40f;
  std::vector<uint8_t> buf(4 * 80 + 32);
  auto at = [&](int off) { return reinterpret_cast<float*>(buf.data() + off); };
  auto get = [&](int off, int i) {
    float f;
    memcpy(&f, buf.data() + off + 4 * i, 4);
    return f;
  };
  auto same = [](float x, float y) { return floatToBits(x) == floatToBits(y) || (isnan(x) && isnan(y)); };
  for (int off : {0, 4, 8, 12, 1, 2, 3})
    for (int len : {1, 3, 4, 7, 8, 9, 17, 64, 71}) {
      memcpy(at(off), b.data(), 4 * len);
      ASSERT_EQ(ownrj_Mul_32f_I(a.data() + 1, at(off), len), 0);
      for (int i = 0; i < len; ++i) ASSERT_TRUE(same(get(off, i), a[1 + i] * b[i])) << off << " " << i;
      memcpy(at(off), b.data(), 4 * len);
      ASSERT_EQ(ownrj_AddC_32f_I(2048.0f, at(off), len), 0);
      for (int i = 0; i < len; ++i) ASSERT_TRUE(same(get(off, i), b[i] + 2048.0f));
      memcpy(at(off), a.data(), 4 * len);
      ASSERT_EQ(ownrj_SubC_32f_I(0.3f, at(off), len), 0);
      for (int i = 0; i < len; ++i) ASSERT_TRUE(same(get(off, i), a[i] - 0.3f));
    }
}

TEST(FloatVectorOps, ZeroAndNaNConstants) {
  std::vector<float> v = {1.0f, -2.0f, 0.0f, -0.0f, 3.5f, 1e-40f, 7.0f, 8.0f, 9.0f};
  v.push_back(bitsToFloat(0x7FC01234u));  // a NaN with a payload
  v.push_back(bitsToFloat(0xFF800001u));  // a signalling NaN
  std::vector<float> w = v;
  for (float zero : {0.0f, -0.0f}) {
    ASSERT_EQ(ownrj_AddC_32f_I(zero, w.data(), int(w.size())), 0);
    ASSERT_EQ(ownrj_SubC_32f_I(zero, w.data(), int(w.size())), 0);
    ASSERT_EQ(memcmp(v.data(), w.data(), 4 * v.size()), 0);  // every bit kept
  }
  const float nan = std::numeric_limits<float>::quiet_NaN();
  ASSERT_EQ(ownrj_AddC_32f_I(nan, w.data(), int(w.size())), 0);
  for (float f : w) EXPECT_TRUE(isnan(f));
  w = v;
  ASSERT_EQ(ownrj_SubC_32f_I(nan, w.data(), int(w.size())), 0);
  for (float f : w) EXPECT_TRUE(isnan(f));
}

TEST(FloatKernels, ArgumentChecks) {
  float f[4] = {1, 2, 3, 4};
  const float keep[4] = {1, 2, 3, 4};
  int16_t s[4] = {9, 9, 9, 9};
  uint16_t u[4] = {9, 9, 9, 9};
  for (int len : {0, -1, -2147483647 - 1}) {
    EXPECT_EQ(ownrj_Convert_16u32f(u, f, len), -6);
    EXPECT_EQ(ownrj_Convert_16s32f(s, f, len), -6);
    EXPECT_EQ(ownrj_SubC_32f_I(1.0f, f, len), -6);
    EXPECT_EQ(ownrj_AddC_32f_I(0.0f, f, len), -6);
    EXPECT_EQ(ownrj_Mul_32f_I(keep, f, len), -6);
    EXPECT_EQ(ownrj_Convert_32f16s_Sfs(f, s, len, 1, 0), -6);
    EXPECT_EQ(ownrj_Convert_32f16u_Sfs(f, u, len, 1, 0), -6);
  }
  EXPECT_EQ(ownrj_Convert_16u32f(nullptr, f, 0), -8);
  EXPECT_EQ(ownrj_Convert_16u32f(u, nullptr, 0), -8);
  EXPECT_EQ(ownrj_Convert_16s32f(nullptr, f, 1), -8);
  EXPECT_EQ(ownrj_Convert_16s32f(s, nullptr, -1), -8);
  EXPECT_EQ(ownrj_SubC_32f_I(1.0f, nullptr, 0), -8);
  EXPECT_EQ(ownrj_AddC_32f_I(0.0f, nullptr, 0), -8);
  EXPECT_EQ(ownrj_Mul_32f_I(nullptr, f, 0), -8);
  EXPECT_EQ(ownrj_Mul_32f_I(keep, nullptr, 0), -8);
  EXPECT_EQ(ownrj_Convert_32f16s_Sfs(nullptr, s, 0, 1, 0), -8);
  EXPECT_EQ(ownrj_Convert_32f16s_Sfs(f, nullptr, 0, 1, 0), -8);
  EXPECT_EQ(ownrj_Convert_32f16u_Sfs(nullptr, u, 0, 1, 0), -8);
  EXPECT_EQ(ownrj_Convert_32f16u_Sfs(f, nullptr, 0, 1, 0), -8);
  EXPECT_EQ(memcmp(f, keep, sizeof f), 0);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(s[i] == 9 && u[i] == 9);
}

TEST(FloatThreshold, LimitsAboveTheThreshold) {
  const uint16_t in[] = {4096, 65535, 4095, 0, 1, 32768, 40000, 4094, 5000, 4095, 4096};
  const int n = 11;
  // Out of place at odd and even addresses, steps given in bytes.
  for (int off : {0, 1, 2, 3}) {
    rvxtest::Guarded src(2 * n * 3 + 8), dst(2 * n * 3 + 8);
    memset(dst.data(), 0xEE, dst.size());
    for (int r = 0; r < 3; ++r)
      for (int i = 0; i < n; ++i) rvxtest::store16(src.data() + off + r * 2 * n + 2 * i, int16_t(in[i]));
    auto* s = reinterpret_cast<const uint16_t*>(src.data() + off);
    auto* d = reinterpret_cast<uint16_t*>(dst.data() + off);
    ASSERT_EQ(ownrj_Threshold_GT_16u_C1R(s, 2 * n, d, 2 * n, {n, 3}, 4095), 0);
    for (int r = 0; r < 3; ++r)
      for (int i = 0; i < n; ++i)
        EXPECT_EQ(uint16_t(rvxtest::load16(dst.data() + off + r * 2 * n + 2 * i)), in[i] > 4095 ? 4095 : in[i]);
    for (int k = 0; k < off; ++k) EXPECT_EQ(dst.data()[k], 0xEE);
    EXPECT_TRUE(dst.intact());
    ASSERT_EQ(ownrj_Threshold_16u_C1R(s, 2 * n, d, 2 * n, {n, 3}, 4095, 7), 0);
    for (int i = 0; i < n; ++i)
      EXPECT_EQ(uint16_t(rvxtest::load16(dst.data() + off + 2 * i)), in[i] > 4095 ? 7 : in[i]);
  }
  // In place; the steps are whole samples (an odd step counts one byte less).
  uint16_t block[3][12];
  for (int r = 0; r < 3; ++r)
    for (int i = 0; i < 12; ++i) block[r][i] = i < n ? in[i] : 60000;
  ASSERT_EQ(ownrj_Threshold_GT_16u_C1IR(&block[0][0], 25, {n, 3}, 4095), 0);
  for (int r = 0; r < 3; ++r) {
    for (int i = 0; i < n; ++i) EXPECT_EQ(block[r][i], in[i] > 4095 ? 4095 : in[i]);
    EXPECT_EQ(block[r][11], 60000);
  }
}

TEST(FloatThreshold, ArgumentChecks) {
  uint16_t a[4] = {5000, 5000, 5000, 5000};
  EXPECT_EQ(ownrj_Threshold_16u_C1R(nullptr, 0, a, 0, {0, 0}, 1, 1), -8);
  EXPECT_EQ(ownrj_Threshold_16u_C1R(a, 0, nullptr, 0, {0, 0}, 1, 1), -8);
  EXPECT_EQ(ownrj_Threshold_16u_C1R(a, 0, a, 0, {0, 1}, 1, 1), -6);
  EXPECT_EQ(ownrj_Threshold_16u_C1R(a, 8, a, 8, {0, 1}, 1, 1), -6);
  EXPECT_EQ(ownrj_Threshold_GT_16u_C1R(a, 0, a, 0, {1, 0}, 1), -6);
  EXPECT_EQ(ownrj_Threshold_GT_16u_C1R(a, 0, a, 8, {4, 1}, 1), -14);
  EXPECT_EQ(ownrj_Threshold_GT_16u_C1R(a, 8, a, 0, {4, 1}, 1), -14);
  EXPECT_EQ(ownrj_Threshold_GT_16u_C1IR(a, -8, {4, 1}, 1), -14);
  EXPECT_EQ(ownrj_Threshold_GT_16u_C1IR(nullptr, 8, {4, 1}, 1), -8);
  for (uint16_t v : a) EXPECT_EQ(v, 5000);
}

}  // namespace
