// 12-bit DCTs: constants against a long-double recomputation, the stated
// order of single-precision operations, accuracy against a double-precision
// DCT, the fused exported paths against the sequence of kernels, statuses,
// and the destination bytes that the inverse writes for every step.
#include <gtest/gtest.h>
#include <math.h>
#include <stdio.h>
#include <string.h>

#include <limits>
#include <string>
#include <random>
#include <vector>

#include "common/testutil.h"
#include "dct/dct12.h"
#include "dct/dct12_tables.h"
#include "dct/float_kernels.h"
#include "rvxj.h"

namespace {

const long double kPi = 3.141592653589793238462643383279502884L;
long double cos16(int k) { return cosl(kPi * k / 16); }

// The nearest float to an exact value known to ~19 digits: checks that the
// long double value is not so close to a midpoint that it could round the
// other way, then rounds.
float nearest(long double x) {
  const float f = static_cast<float>(x);
  const long double ulp = fabsl(static_cast<long double>(nextafterf(f, 2 * f)) - f);
  const long double dist = fabsl(x - static_cast<long double>(f));
  EXPECT_LT(dist, ulp * 0.4999L) << "too close to a tie to decide: " << static_cast<double>(x);
  return f;
}

TEST(Dct12Constants, NearestFloatOfTheirFormulas) {
  EXPECT_EQ(kFwdK1, nearest(cos16(4)));
  EXPECT_EQ(kFwdK2, nearest(2 * cos16(6)));
  EXPECT_EQ(kFwdK3, nearest(2 * (cos16(2) - cos16(6))));
  EXPECT_EQ(kFwdK4, nearest(tanl(kPi / 8)));
  EXPECT_EQ(kInvL1, nearest(sqrtl(2.0L)));
  EXPECT_EQ(kInvL2, nearest(cos16(2) - cos16(6)));
  long double a[8], c[8], d[8];
  for (int k = 0; k < 8; ++k) {
    a[k] = k == 0 ? 1.0L : sqrtl(2.0L) * cos16(k);
    c[k] = k % 2 ? cos16(2) : 1.0L;
    d[k] = k % 2 ? 2 * cos16(2) : 1.0L;
  }
  for (int u = 0; u < 8; ++u)
    for (int v = 0; v < 8; ++v) {
      EXPECT_EQ(rvxDCTFwdScale32f[8 * u + v], nearest(c[u] * c[v] / (8 * a[u] * a[v]))) << u << v;
      EXPECT_EQ(rvxDCTInvScale32f[8 * u + v], nearest(d[u] * d[v] * a[u] * a[v] / 8)) << u << v;
    }
  // The decimal forms by which the constants are known.
  EXPECT_EQ(kFwdK1, 0.70710677f);
  EXPECT_EQ(kFwdK2, 0.76536685f);
  EXPECT_EQ(kFwdK3, 1.0823922f);
  EXPECT_EQ(kFwdK4, 0.41421357f);
  EXPECT_EQ(kInvL1, 1.4142135f);
  EXPECT_EQ(kInvL2, 0.5411961f);
  EXPECT_EQ(rvxDCTFwdScale32f[0], 0.125f);
  EXPECT_EQ(rvxDCTFwdScale32f[1], 0.0832599998f);
  EXPECT_EQ(rvxDCTFwdScale32f[9], 0.055457823f);
  EXPECT_EQ(rvxDCTFwdScale32f[63], 1.401649f);
  EXPECT_EQ(rvxDCTInvScale32f[0], 0.125f);
  EXPECT_EQ(rvxDCTInvScale32f[1], 0.320364445f);
  EXPECT_EQ(rvxDCTInvScale32f[9], 0.821066976f);
  EXPECT_EQ(rvxDCTInvScale32f[63], 0.0324864425f);
}

// The checked-in header is what the generator prints.
TEST(Dct12Constants, HeaderIsTheGeneratorOutput) {
  const std::string src = RVXJ_SOURCE_DIR;
  FILE* gen = popen(("python3 " + src + "/tools/gen_dct12_constants.py 2>/dev/null").c_str(), "r");
  if (!gen) GTEST_SKIP() << "cannot run python3";
  std::string printed;
  char buf[4096];
  for (size_t n; (n = fread(buf, 1, sizeof buf, gen)) > 0;) printed.append(buf, n);
  if (pclose(gen) != 0) GTEST_SKIP() << "python3 is not available";
  FILE* f = fopen((src + "/src/dct/dct12_tables.h").c_str(), "rb");
  ASSERT_NE(f, nullptr);
  std::string stored;
  for (size_t n; (n = fread(buf, 1, sizeof buf, f)) > 0;) stored.append(buf, n);
  fclose(f);
  EXPECT_EQ(printed, stored);
}

// ---- double-precision DCTs of ISO/IEC 10918-1 A.3.3 ----

double g(int k) { return k == 0 ? sqrt(0.5) : 1.0; }
double basis(int x, int u) { return cos((2 * x + 1) * u * M_PI / 16); }

void refForward(const double* x, double* F) {
  for (int u = 0; u < 8; ++u)
    for (int v = 0; v < 8; ++v) {
      double s = 0;
      for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) s += x[8 * r + c] * basis(r, u) * basis(c, v);
      F[8 * u + v] = 0.25 * g(u) * g(v) * s;
    }
}

void refInverse(const double* F, double* x) {
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c) {
      double s = 0;
      for (int u = 0; u < 8; ++u)
        for (int v = 0; v < 8; ++v) s += g(u) * g(v) * F[8 * u + v] * basis(r, u) * basis(c, v);
      x[8 * r + c] = 0.25 * s;
    }
}

// ---- the stated order of single-precision operations, element by element ----

void statedRemainder(const float e[4], const float o[4], float X[8]) {
  const float s03 = e[0] + e[3], s12 = e[1] + e[2], d03 = e[0] - e[3], d12 = e[1] - e[2];
  X[0] = s03 + s12;
  X[4] = s03 - s12;
  const float z = (d12 + d03) * kFwdK1;
  X[2] = d03 + z;
  X[6] = d03 - z;
  const float A = (o[1] + o[2]) * kFwdK2, B = o[0] * kFwdK3;
  const float t01 = o[0] + o[1], t23 = o[2] + o[3];
  const float G = (t23 * kFwdK4) + t01, H = t23 - (t01 * kFwdK4);
  X[1] = (A + B) + G;
  X[7] = (A + B) - G;
  X[3] = (B - A) - H;
  X[5] = (B - A) + H;
}

void statedTransform(const float a[8], float X[8]) {
  float e[4], o[4];
  for (int k = 0; k < 4; ++k) e[k] = a[k] + a[7 - k], o[k] = a[k] - a[7 - k];
  statedRemainder(e, o, X);
}

void statedForward(float* b) {
  float col[8][8], freq[8][8];  // col[j][r]: E_0..E_3, O_0..O_3; freq[j][u]
  for (int r = 0; r < 8; ++r)
    for (int k = 0; k < 4; ++k) {
      col[k][r] = b[8 * r + k] + b[8 * r + 7 - k];
      col[4 + k][r] = b[8 * r + k] - b[8 * r + 7 - k];
    }
  for (int j = 0; j < 8; ++j) statedTransform(col[j], freq[j]);
  for (int u = 0; u < 8; ++u) {
    float e[4], o[4], Y[8];
    for (int k = 0; k < 4; ++k) e[k] = freq[k][u], o[k] = freq[4 + k][u];
    statedRemainder(e, o, Y);
    for (int v = 0; v < 8; ++v) b[8 * u + v] = Y[v] * rvxDCTFwdScale32f[8 * u + v];
  }
}

void statedStage(const float Y[8], float e[4], float o[4]) {
  const float a04 = Y[0] + Y[4], d04 = Y[0] - Y[4], s26 = Y[2] + Y[6];
  const float t26 = ((Y[2] - Y[6]) * kInvL1) - s26;
  e[0] = a04 + s26;
  e[3] = a04 - s26;
  e[1] = d04 + t26;
  e[2] = d04 - t26;
  const float s17 = Y[1] + Y[7], s35 = Y[3] + Y[5], d17 = Y[1] - Y[7], d53 = Y[5] - Y[3];
  o[0] = (s35 + s17) * kInvL2;
  o[1] = (d17 - (d53 * kFwdK4)) - o[0];
  o[2] = ((s17 - s35) * kFwdK2) - o[1];
  o[3] = (d53 + (d17 * kFwdK4)) - o[2];
}

void statedInverse(float* b) {
  float part[8][8];  // part[k][j]: e0..e3, o0..o3 of row k
  for (int i = 0; i < 64; ++i) b[i] = b[i] * rvxDCTInvScale32f[i];
  for (int k = 0; k < 8; ++k) statedStage(b + 8 * k, part[k], part[k] + 4);
  float E[8][4], O[8][4];  // E[j][r] = E_r(column j), O[j][r] = O_r(column j)
  for (int j = 0; j < 8; ++j) {
    float Y[8];
    for (int k = 0; k < 8; ++k) Y[k] = part[k][j];
    statedStage(Y, E[j], O[j]);
  }
  for (int r = 0; r < 4; ++r) {
    float PE[8], PO[8];
    for (int c = 0; c < 4; ++c) {
      PE[c] = E[c][r] + E[4 + c][r];
      PE[7 - c] = E[c][r] - E[4 + c][r];
      PO[c] = O[c][r] + O[4 + c][r];
      PO[7 - c] = O[c][r] - O[4 + c][r];
    }
    for (int c = 0; c < 8; ++c) {
      b[8 * r + c] = PE[c] + PO[c];
      b[8 * (7 - r) + c] = PE[c] - PO[c];
    }
  }
}

bool sameBits(const float* a, const float* b, int n) {
  for (int i = 0; i < n; ++i)
    if (memcmp(a + i, b + i, 4) != 0 && !(isnan(a[i]) && isnan(b[i]))) return false;
  return true;
}

// 8x8 blocks of 12-bit samples: the photograph scaled to 12 bits with a
// fine texture in the low bits, random blocks, and extremes.
std::vector<std::vector<uint16_t>> sampleBlocks() {
  std::vector<std::vector<uint16_t>> blocks;
  const rvxtest::Image img = rvxtest::readPhoto("coffee.ppm");
  EXPECT_GT(img.width, 0);
  for (int by = 0; by + 8 <= img.height; by += 24)
    for (int bx = 0; bx + 8 <= img.width; bx += 24) {
      std::vector<uint16_t> b(64);
      for (int i = 0; i < 64; ++i) {
        const size_t at = (size_t(by + i / 8) * img.width + bx + i % 8) * 3;
        b[i] = uint16_t(img.pixels[at + 1] * 16 + (img.pixels[at] & 15));
      }
      blocks.push_back(b);
    }
  std::mt19937 rng(12);
  for (int n = 0; n < 300; ++n) {
    std::vector<uint16_t> b(64);
    for (auto& s : b) s = uint16_t(rng() % 4096);
    blocks.push_back(b);
  }
  std::vector<uint16_t> checker(64), stripes(64);
  for (int i = 0; i < 64; ++i) {
    checker[i] = ((i / 8 + i % 8) & 1) ? 4095 : 0;
    stripes[i] = (i % 8) < 4 ? 4095 : 0;
  }
  blocks.push_back(checker);
  blocks.push_back(stripes);
  blocks.push_back(std::vector<uint16_t>(64, 4095));
  blocks.push_back(std::vector<uint16_t>(64, 0));
  return blocks;
}

TEST(Dct12Transform, ForwardFollowsTheStatedOrder) {
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> dist(-40000.0f, 40000.0f);
  for (int n = 0; n < 2000; ++n) {
    float a[64], b[64];
    for (float& x : a) x = n < 1000 ? float(int(rng() % 4096) - 2048) : dist(rng);
    memcpy(b, a, sizeof a);
    ASSERT_EQ(ownrj_DCT8x8Fwd_32f_I(a), 0);
    statedForward(b);
    ASSERT_TRUE(sameBits(a, b, 64)) << "block " << n;
  }
}

TEST(Dct12Transform, InverseFollowsTheStatedOrder) {
  std::mt19937 rng(4);
  std::uniform_real_distribution<float> dist(-3e5f, 3e5f);
  for (int n = 0; n < 2000; ++n) {
    float a[64], b[64];
    for (float& x : a) x = n < 1000 ? float(int(rng() % 2048) - 1024) * float(1 + rng() % 20) : dist(rng);
    memcpy(b, a, sizeof a);
    ASSERT_EQ(ownrj_DCT8x8Inv_32f_I(a), 0);
    statedInverse(b);
    ASSERT_TRUE(sameBits(a, b, 64)) << "block " << n;
  }
}

// Before rounding, the forward transform is within 2e-3 and the inverse
// within 1e-3 of the double-precision DCT on photographic and random blocks.
// Full-swing edges (stripes of 0 and 4095) drive the intermediate sums of
// the factorisation highest; there the stated order of binary32 operations
// gives up to about 2.5e-3 on the forward side.
TEST(Dct12Transform, CloseToTheDoublePrecisionDct) {
  const auto blocks = sampleBlocks();
  const size_t firstExtreme = blocks.size() - 4;
  double worstFwd[2] = {0, 0}, worstInv = 0;
  for (size_t n = 0; n < blocks.size(); ++n) {
    float f[64];
    double x[64], F[64], back[64];
    for (int i = 0; i < 64; ++i) x[i] = f[i] = float(blocks[n][i]) - 2048.0f;
    refForward(x, F);
    ASSERT_EQ(ownrj_DCT8x8Fwd_32f_I(f), 0);
    double& worst = worstFwd[n >= firstExtreme];
    for (int i = 0; i < 64; ++i) worst = fmax(worst, fabs(f[i] - F[i]));
    // Inverse of the coefficients rounded to integers, dequantised by 1 and 3.
    for (int q : {1, 3}) {
      float c[64];
      double C[64];
      for (int i = 0; i < 64; ++i) C[i] = c[i] = float(nearbyint(F[i] / q) * q);
      refInverse(C, back);
      ASSERT_EQ(ownrj_DCT8x8Inv_32f_I(c), 0);
      for (int i = 0; i < 64; ++i) worstInv = fmax(worstInv, fabs(c[i] - back[i]));
    }
  }
  EXPECT_LE(worstFwd[0], 2e-3);
  EXPECT_LE(worstFwd[1], 3e-3);
  EXPECT_LE(worstInv, 1e-3);
  printf("worst forward %.3g (full-swing edges %.3g), worst inverse %.3g\n", worstFwd[0],
         worstFwd[1], worstInv);
}

// ---- the exported functions ----

// The forward function as the sequence of kernels on a 64-float work block.
void kernelForward(const uint16_t* src, int srcStep, int16_t* dst, const float* table) {
  alignas(16) float w[64];
  for (int r = 0; r < 8; ++r) ownrj_Convert_16u32f(ownrj_Row(src, srcStep, r), w + 8 * r, 8);
  ownrj_SubC_32f_I(2048.0f, w, 64);
  ownrj_DCT8x8Fwd_32f_I(w);
  ownrj_Mul_32f_I(table, w, 64);
  ownrj_Convert_32f16s_Sfs(w, dst, 64, 1, 0);
}

// The inverse function as the sequence of kernels, for an even step.
void kernelInverse(const int16_t* src, uint16_t* dst, int dstStep, const float* table) {
  alignas(16) float w[64];
  ownrj_Convert_16s32f(src, w, 64);
  ownrj_Mul_32f_I(table, w, 64);
  ownrj_DCT8x8Inv_32f_I(w);
  ownrj_AddC_32f_I(2048.0f, w, 64);
  for (int r = 0; r < 8; ++r) ownrj_Convert_32f16u_Sfs(w + 8 * r, ownrj_Row(dst, dstStep, r), 8, 1, 0);
  ownrj_Threshold_GT_16u_C1IR(dst, dstStep, {8, 8}, 4095);
}

// Tables: JPEG-like steps (and their reciprocals), then ones with zeros,
// negative, huge, infinite and NaN entries.
std::vector<float> tableFor(int n, bool reciprocal, std::mt19937& rng) {
  std::vector<float> t(64);
  for (auto& q : t) {
    const float step = float(1 + rng() % (n % 3 == 0 ? 8 : 255));
    q = reciprocal ? 1.0f / step : step;
  }
  if (n % 7 == 5) {
    const float inf = std::numeric_limits<float>::infinity();
    const float odd[] = {0.0f, -0.0f, -1.5f, 1e30f, inf, -inf, std::numeric_limits<float>::quiet_NaN(), 1e-40f};
    for (int k = 0; k < 6; ++k) t[rng() % 64] = odd[rng() % 8];
  }
  return t;
}

TEST(Dct12Forward, EqualsTheKernelSequence) {
  std::mt19937 rng(21);
  auto blocks = sampleBlocks();
  for (int n = 0; n < 100; ++n) {  // samples above 4095 pass through the same arithmetic
    std::vector<uint16_t> b(64);
    for (auto& s : b) s = uint16_t(rng());
    blocks.push_back(b);
  }
  int n = 0;
  for (const auto& blk : blocks) {
    const std::vector<float> table = tableFor(n++, true, rng);
    for (int off : {0, 1}) {
      const int step = off ? 17 + 2 * int(rng() % 8) : 16 + 2 * int(rng() % 8);
      std::vector<uint8_t> src(size_t(off) + 7 * step + 16, 0x5A);  // exactly the rows
      for (int i = 0; i < 64; ++i) rvxtest::store16(&src[off + (i / 8) * step + 2 * (i % 8)], int16_t(blk[i]));
      const uint16_t* s = reinterpret_cast<const uint16_t*>(src.data() + off);
      int16_t want[64];
      uint8_t got[129];  // the coefficients at an odd address when off is 1
      kernelForward(s, step, want, table.data());
      ASSERT_EQ(rvxiDCTQuantFwd8x8LS_JPEG_16u16s_C1R(s, step, reinterpret_cast<int16_t*>(got + off),
                                                     table.data()), 0);
      ASSERT_EQ(memcmp(want, got + off, sizeof want), 0) << "block " << n << " step " << step;
    }
  }
}

TEST(Dct12Inverse, EqualsTheKernelSequence) {
  std::mt19937 rng(22);
  std::vector<std::vector<int16_t>> coefs;
  for (const auto& blk : sampleBlocks()) {  // coefficients of real blocks
    double x[64], F[64];
    for (int i = 0; i < 64; ++i) x[i] = blk[i] - 2048.0;
    refForward(x, F);
    std::vector<int16_t> c(64);
    for (int i = 0; i < 64; ++i) c[i] = int16_t(nearbyint(F[i] / (1 + i % 5)));
    coefs.push_back(c);
  }
  for (int n = 0; n < 200; ++n) {  // anything a corrupt stream may hold
    std::vector<int16_t> c(64);
    for (auto& v : c) v = int16_t(n % 2 ? rng() : rng() % 64 - 32);
    coefs.push_back(c);
  }
  int n = 0;
  for (const auto& c : coefs) {
    const std::vector<float> table = tableFor(n++, false, rng);
    uint16_t want[64], got[64];
    kernelInverse(c.data(), want, 16, table.data());
    ASSERT_EQ(rvxiDCTQuantInv8x8LS_JPEG_16s16u_C1R(c.data(), got, 16, table.data()), 0);
    ASSERT_EQ(memcmp(want, got, sizeof want), 0) << "block " << n;
    for (uint16_t v : got) ASSERT_LE(v, 4095);
  }
}

// An odd step or address: row r holds exactly the eight samples of the even
// step's row r, each limited to 0..4095, and no other byte changes (neither
// between rows nor around the block).
TEST(Dct12Inverse, AnyStepWritesExactlyTheRows) {
  std::mt19937 rng(23);
  for (int n = 0; n < 40; ++n) {
    int16_t c[64];
    for (auto& v : c) v = int16_t(rng() % 4001 - 2000);
    c[0] = int16_t(n % 2 ? 16000 : -16000);  // many samples beyond 0..4095 to limit
    float table[64];
    for (auto& q : table) q = float(1 + rng() % 30);
    uint16_t want[64];
    ASSERT_EQ(rvxiDCTQuantInv8x8LS_JPEG_16s16u_C1R(c, want, 16, table), 0);
    for (int step : {16, 17, 18, 19, 31, 33, 101})
      for (int off : {0, 1, 2, 3}) {
        rvxtest::Guarded dst(size_t(off) + 7 * step + 16);
        std::vector<uint8_t> expect(dst.data(), dst.data() + dst.size());
        for (int r = 0; r < 8; ++r)
          for (int k = 0; k < 8; ++k) rvxtest::store16(&expect[off + r * step + 2 * k], int16_t(want[8 * r + k]));
        uint16_t* d = reinterpret_cast<uint16_t*>(dst.data() + off);
        ASSERT_EQ(rvxiDCTQuantInv8x8LS_JPEG_16s16u_C1R(c, d, step, table), 0);
        ASSERT_EQ(memcmp(expect.data(), dst.data(), dst.size()), 0) << "step " << step << " off " << off;
        ASSERT_TRUE(dst.intact());
      }
  }
}

// Stated single blocks: flat blocks, DC-only blocks, saturation, zero and
// NaN table entries.
TEST(Dct12Forward, StatedBlocks) {
  struct Case {
    uint16_t sample;
    float factor;
    int dc;
  };
  const Case cases[] = {{2048, 0.0625f, 0}, {2048, 1e30f, 0}, {4095, 0.0625f, 1024},
                        {0, 0.0625f, -1024}, {65535, 1.0f, 32767}, {0, 1.0f, -16384},
                        {3000, 0.1f, 762}};  // 7616 x 0.1f = 761.6
  for (const Case& k : cases) {
    uint16_t src[64];
    float table[64];
    int16_t dst[64];
    for (int i = 0; i < 64; ++i) src[i] = k.sample, table[i] = k.factor;
    ASSERT_EQ(rvxiDCTQuantFwd8x8LS_JPEG_16u16s_C1R(src, 16, dst, table), 0);
    EXPECT_EQ(dst[0], k.dc) << k.sample;
    for (int i = 1; i < 64; ++i) EXPECT_EQ(dst[i], 0) << k.sample << " at " << i;
  }
  // A zero and a NaN factor give 0 at their position only.
  uint16_t src[64];
  float table[64];
  int16_t dst[64], ref[64];
  std::mt19937 rng(5);
  for (int i = 0; i < 64; ++i) src[i] = uint16_t(rng() % 4096), table[i] = 1.0f;
  ASSERT_EQ(rvxiDCTQuantFwd8x8LS_JPEG_16u16s_C1R(src, 16, ref, table), 0);
  table[9] = 0.0f;
  table[40] = std::numeric_limits<float>::quiet_NaN();
  ASSERT_EQ(rvxiDCTQuantFwd8x8LS_JPEG_16u16s_C1R(src, 16, dst, table), 0);
  for (int i = 0; i < 64; ++i) EXPECT_EQ(dst[i], i == 9 || i == 40 ? 0 : ref[i]) << i;
}

TEST(Dct12Inverse, StatedBlocks) {
  struct Case {
    int16_t dc;
    float q;
    int sample;
  };
  // ((q x c) x 0.125) + 2048, rounded half to even, limited to 0..4095.
  const Case cases[] = {{0, 7.0f, 2048},   {1, 4.0f, 2048},     {3, 4.0f, 2050},
                        {-1, 4.0f, 2048},  {32767, 1.0f, 4095}, {-32768, 1.0f, 0},
                        {5, 4.0f, 2050},   {16376, 1.0f, 4095}, {16375, 1.0f, 4095},
                        {16368, 1.0f, 4094}, {-16388, 1.0f, 0}, {-16380, 1.0f, 0}};
  for (const Case& k : cases) {
    int16_t src[64] = {k.dc};
    float table[64];
    uint16_t dst[64];
    for (int i = 0; i < 64; ++i) table[i] = i ? 1e30f : k.q;  // zero coefficients stay zero
    ASSERT_EQ(rvxiDCTQuantInv8x8LS_JPEG_16s16u_C1R(src, dst, 16, table), 0);
    for (int i = 0; i < 64; ++i) ASSERT_EQ(dst[i], k.sample) << k.dc << " x " << k.q;
  }
  // A NaN factor reaches every sample, each of which becomes 0.
  int16_t src[64] = {100, 3, -7};
  float table[64];
  uint16_t dst[64];
  for (auto& q : table) q = 2.0f;
  table[17] = std::numeric_limits<float>::quiet_NaN();
  ASSERT_EQ(rvxiDCTQuantInv8x8LS_JPEG_16s16u_C1R(src, dst, 16, table), 0);
  for (uint16_t v : dst) EXPECT_EQ(v, 0);
}

// With unit tables (factor 1 both ways) the coefficients of a block are its
// DCT rounded to integers.  Flat blocks come back exactly; for any other
// block the rounding of the AC coefficients moves samples, and by at most
// one on photographic and random blocks.
TEST(Dct12RoundTrip, UnitTables) {
  float ones[64];
  for (auto& q : ones) q = 1.0f;
  for (int s = 0; s < 4096; ++s) {
    uint16_t src[64], back[64];
    int16_t coef[64];
    for (auto& v : src) v = uint16_t(s);
    ASSERT_EQ(rvxiDCTQuantFwd8x8LS_JPEG_16u16s_C1R(src, 16, coef, ones), 0);
    ASSERT_EQ(rvxiDCTQuantInv8x8LS_JPEG_16s16u_C1R(coef, back, 16, ones), 0);
    ASSERT_EQ(memcmp(src, back, sizeof src), 0) << s;
  }
  int exact = 0, total = 0, worst = 0;
  for (const auto& blk : sampleBlocks()) {
    int16_t coef[64];
    uint16_t back[64];
    ASSERT_EQ(rvxiDCTQuantFwd8x8LS_JPEG_16u16s_C1R(blk.data(), 16, coef, ones), 0);
    ASSERT_EQ(rvxiDCTQuantInv8x8LS_JPEG_16s16u_C1R(coef, back, 16, ones), 0);
    for (int i = 0; i < 64; ++i) {
      const int e = abs(int(back[i]) - int(blk[i]));
      worst = std::max(worst, e);
      exact += e == 0;
      ++total;
    }
  }
  EXPECT_LE(worst, 1);
  printf("unit-table round trip: %d of %d samples exact\n", exact, total);
}

TEST(Dct12, ChecksInOrderAndNothingWritten) {
  uint16_t u[64] = {};
  int16_t s[64] = {};
  float t[64] = {};
  int16_t cOut[64];
  uint16_t sOut[64];
  memset(cOut, 0x77, sizeof cOut);
  memset(sOut, 0x77, sizeof sOut);
  EXPECT_EQ(rvxiDCTQuantFwd8x8LS_JPEG_16u16s_C1R(nullptr, 0, nullptr, nullptr), -8);
  EXPECT_EQ(rvxiDCTQuantFwd8x8LS_JPEG_16u16s_C1R(u, 0, nullptr, t), -8);
  EXPECT_EQ(rvxiDCTQuantFwd8x8LS_JPEG_16u16s_C1R(u, 0, cOut, nullptr), -14);
  EXPECT_EQ(rvxiDCTQuantFwd8x8LS_JPEG_16u16s_C1R(u, -16, cOut, t), -14);
  EXPECT_EQ(rvxiDCTQuantFwd8x8LS_JPEG_16u16s_C1R(u, 16, cOut, nullptr), -8);
  EXPECT_EQ(rvxiDCTQuantInv8x8LS_JPEG_16s16u_C1R(nullptr, nullptr, 0, nullptr), -8);
  EXPECT_EQ(rvxiDCTQuantInv8x8LS_JPEG_16s16u_C1R(s, nullptr, 0, t), -8);
  EXPECT_EQ(rvxiDCTQuantInv8x8LS_JPEG_16s16u_C1R(s, sOut, 0, nullptr), -14);
  EXPECT_EQ(rvxiDCTQuantInv8x8LS_JPEG_16s16u_C1R(s, sOut, -2147483647 - 1, t), -14);
  EXPECT_EQ(rvxiDCTQuantInv8x8LS_JPEG_16s16u_C1R(s, sOut, 16, nullptr), -8);
  for (int i = 0; i < 64; ++i) EXPECT_TRUE(cOut[i] == 0x7777 && sOut[i] == 0x7777);
  // A step of 1 is accepted: rows overlap and later rows overwrite earlier ones.
  rvxtest::Guarded dst(7 + 16);
  for (auto& q : t) q = 1.0f;
  ASSERT_EQ(rvxiDCTQuantInv8x8LS_JPEG_16s16u_C1R(s, reinterpret_cast<uint16_t*>(dst.data()), 1, t), 0);
  EXPECT_TRUE(dst.intact());
}

TEST(Dct12Transform, NullBlock) {
  EXPECT_EQ(ownrj_DCT8x8Fwd_32f_I(nullptr), -8);
  EXPECT_EQ(ownrj_DCT8x8Inv_32f_I(nullptr), -8);
}

}  // namespace
