/*
 * Tests the making of quantisation tables and their use on coefficients. A raw 8-bit table in
 * zig-zag order is scaled by quality, then expanded into 16-bit tables in natural order: a forward
 * one of reciprocals scaled by 32768 and an inverse one of plain steps. Quantising is thus a
 * multiply and a rounded shift by 15, and dequantising a saturated multiply. Results are compared
 * with libjpeg, with floating-point arithmetic and with worked cases.
 */
#include <gtest/gtest.h>
#include <limits.h>
#include <math.h>
#include <stdio.h>

#include <jpeglib.h>

#include <random>
#include <vector>

#include "dct/dctint.h"
#include "dct_ref.h"
#include "rvxj.h"

namespace {

const uint8_t* const kLuma = dctref::kTableK1;
const uint8_t* const kChroma = dctref::kTableK2;

// nat[k] is the natural position of the k-th zig-zag entry, so this reorders a natural table into
// the layout that the raw table calls take.
void toZigzag(const uint8_t natural[64], uint8_t zz[64]) {
  int nat[64];
  dctref::zigzagNatural(nat);
  for (int k = 0; k < 64; ++k) zz[k] = natural[nat[k]];
}

// Scales a single entry by placing it first in an otherwise zero table; quality must be at least
// 1, or the EXPECT fails.
uint8_t scaled(int t, int q) {
  uint8_t raw[64] = {};
  raw[0] = uint8_t(t);
  EXPECT_EQ(rvxiQuantFwdRawTableInit_JPEG_8u(raw, q), 0);
  return raw[0];
}

}  // namespace

TEST(QuantTables, ZigzagIndexIsTheInverseOfTheZigzagWalk) {
  int nat[64];
  dctref::zigzagNatural(nat);
  for (int k = 0; k < 64; ++k) EXPECT_EQ(rvxZigzagIndex[nat[k]], k) << k;
}

// Quality scaling agrees with libjpeg-turbo's own (jpeg_set_quality with
// force_baseline) on both Annex K tables for every quality 1..100.
TEST(QuantTables, QualityScalingMatchesLibjpeg) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr jerr;
  // libjpeg needs the error handler in place before the create call, which may already report
  // through it.
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  for (int q = 1; q <= 100; ++q) {
    jpeg_set_quality(&cinfo, q, TRUE);
    const uint8_t* base[2] = {kLuma, kChroma};
    for (int t = 0; t < 2; ++t) {
      uint8_t raw[64];
      toZigzag(base[t], raw);
      ASSERT_EQ(rvxiQuantFwdRawTableInit_JPEG_8u(raw, q), 0);
      uint16_t inv[64];
      // libjpeg keeps quantval in natural order, so the scaled zig-zag table goes through the
      // inverse table, which restores that order without changing the values.
      ASSERT_EQ(rvxiQuantInvTableInit_JPEG_8u16u(raw, inv), 0);
      for (int i = 0; i < 64; ++i)
        ASSERT_EQ(inv[i], cinfo.quant_tbl_ptrs[t]->quantval[i]) << "quality " << q << " table " << t << " at " << i;
    }
  }
  jpeg_destroy_compress(&cinfo);
}

TEST(QuantTables, QualityScalingCases) {
  // Below 50 the scale is 5000 / Q in whole numbers, from there 200 - 2Q, and the entry becomes
  // (entry * scale + 50) / 100 limited to 1..255. For 100 at quality 49 the scale is 102, so 10250
  // / 100 gives 102; for 3 at 75 it is 50, so 200 / 100 gives 2.
  struct Case {
    int entry, quality, want;
  } cases[] = {
      {16, 25, 32}, {16, 75, 8},  {1, 75, 1},    {3, 75, 2},   {100, 49, 102}, {1, 1, 50},
      {5, 1, 250},  {6, 1, 255},  {255, 50, 255}, {1, 50, 1},   {0, 50, 1},     {0, 1, 1},
      {200, 100, 1}, {255, 101, 1}, {255, 1000, 1}, {255, 1 << 30, 1},
      // 200 - 2Q leaves 32 bits from here on: the scaling is formed in 64 bits.
      {255, (1 << 30) + 1, 1}, {255, INT_MAX - 1, 1}, {255, INT_MAX, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(scaled(c.entry, c.quality), c.want) << c.entry << " @ " << c.quality;
  uint8_t raw[64];
  for (int i = 0; i < 64; ++i) raw[i] = uint8_t(i * 4 + 1);
  // Quality below 1 is refused, and the final loop shows that raw keeps its contents. The null
  // check comes before the quality check, as the next call has both wrong.
  for (int q : {0, -1, INT_MIN}) EXPECT_EQ(rvxiQuantFwdRawTableInit_JPEG_8u(raw, q), -5);
  EXPECT_EQ(rvxiQuantFwdRawTableInit_JPEG_8u(nullptr, 0), -8);
  for (int i = 0; i < 64; ++i) EXPECT_EQ(raw[i], i * 4 + 1);
}

TEST(QuantTables, ForwardAndInverseTables) {
  uint8_t raw[64];
  for (int k = 0; k < 64; ++k) raw[k] = uint8_t(k + 1);
  raw[0] = 1, raw[1] = 2, raw[2] = 255;
  uint16_t fwd[64], inv[64];
  ASSERT_EQ(rvxiQuantFwdTableInit_JPEG_8u16u(raw, fwd), 0);
  ASSERT_EQ(rvxiQuantInvTableInit_JPEG_8u16u(raw, inv), 0);
  // A step of 1 gives 32768, which fits only because the table is unsigned. The step 255 gives
  // 128.502, rounded to 129.
  EXPECT_EQ(fwd[0], 32768);
  EXPECT_EQ(fwd[1], 16384);  // zig-zag position 1 is natural position 1
  EXPECT_EQ(fwd[8], 129);    // zig-zag position 2 is natural position 8
  EXPECT_EQ(inv[8], 255);
  int nat[64];
  dctref::zigzagNatural(nat);
  for (int k = 0; k < 64; ++k) {
    EXPECT_EQ(inv[nat[k]], raw[k]);
    // 32768 / q rounded to nearest, ties to even (nearbyint's default mode).
    EXPECT_EQ(fwd[nat[k]], nearbyint(32768.0 / raw[k])) << int(raw[k]);
  }
  // Every step 1..255 against the division.
  for (int q = 1; q <= 255; ++q) {
    uint8_t r[64];
    memset(r, q, 64);
    ASSERT_EQ(rvxiQuantFwdTableInit_JPEG_8u16u(r, fwd), 0);
    // All entries are equal, so one position is enough. No tie can occur for these steps: 32768 /
    // q would end in .5 only if 65536 / q were odd.
    ASSERT_EQ(fwd[63], nearbyint(32768.0 / q)) << q;
  }
  // A zero step: 65535 and the warning; the other entries are still made.
  raw[5] = 0;
  EXPECT_EQ(rvxiQuantFwdTableInit_JPEG_8u16u(raw, fwd), 6);
  EXPECT_EQ(fwd[nat[5]], 65535);
  EXPECT_EQ(fwd[nat[6]], nearbyint(32768.0 / raw[6]));
  // The inverse table just copies the zero and reports plain success, unlike the forward one.
  EXPECT_EQ(rvxiQuantInvTableInit_JPEG_8u16u(raw, inv), 0);
  EXPECT_EQ(inv[nat[5]], 0);

  uint16_t untouched[64];
  for (int i = 0; i < 64; ++i) untouched[i] = uint16_t(7 * i);
  memcpy(fwd, untouched, sizeof fwd);
  EXPECT_EQ(rvxiQuantFwdTableInit_JPEG_8u16u(nullptr, fwd), -8);
  EXPECT_EQ(rvxiQuantFwdTableInit_JPEG_8u16u(raw, nullptr), -8);
  EXPECT_EQ(rvxiQuantInvTableInit_JPEG_8u16u(nullptr, fwd), -8);
  EXPECT_EQ(rvxiQuantInvTableInit_JPEG_8u16u(raw, nullptr), -8);
  // Both null-source calls were given fwd as their destination, so this shows that they fail
  // before writing.
  EXPECT_EQ(memcmp(fwd, untouched, sizeof fwd), 0);
}

TEST(QuantTables, InternalKernelChecks) {
  uint8_t b[64] = {};
  uint16_t u[64] = {};
  int16_t s[64] = {};
  // Null pointers are reported first, then a bad size or count, and for the conversion the steps
  // come last. That differs from the level shifts, which check the steps before the size.
  struct Case {
    const char* name;
    RvxStatus got, want;
  } cases[] = {
      {"convert null src", ownrj_Convert_8u16u_C1R(nullptr, 0, u, 0, {0, 0}), -8},
      {"convert null dst", ownrj_Convert_8u16u_C1R(b, 8, nullptr, 16, {8, 8}), -8},
      {"convert size", ownrj_Convert_8u16u_C1R(b, 0, u, 0, {0, 8}), -6},
      {"convert src step", ownrj_Convert_8u16u_C1R(b, 0, u, 16, {8, 8}), -14},
      {"convert dst step", ownrj_Convert_8u16u_C1R(b, 8, u, 0, {8, 8}), -14},
      {"zigzag null", ownrj_ZigzagToNatural_16u(u, nullptr), -8},
      {"quant null table", ownrj_Mul_16u16s_Sfs(nullptr, s, s, 0, 15), -8},
      {"quant null dst", ownrj_Mul_16u16s_Sfs(u, s, nullptr, 64, 15), -8},
      {"quant count", ownrj_Mul_16u16s_Sfs(u, s, s, 0, 15), -6},
      {"dequant null", ownrj_Mul_16s(s, nullptr, s, 64), -8},
      {"dequant count", ownrj_Mul_16s(s, s, s, -1), -6},
      {"quant8x8 null block", rvxiQuantFwd8x8_JPEG_16s_C1I(nullptr, u), -8},
      {"quant8x8 null table", rvxiQuantFwd8x8_JPEG_16s_C1I(s, nullptr), -8},
      {"dequant8x8 null block", rvxiQuantInv8x8_JPEG_16s_C1I(nullptr, u), -8},
      {"dequant8x8 null table", rvxiQuantInv8x8_JPEG_16s_C1I(s, nullptr), -8},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.name;
  for (int i = 0; i < 64; ++i) ASSERT_EQ(u[i] | s[i], 0);
  // Widening with steps wider than the rows, and as one long row.
  uint8_t src[3 * 11];
  // The values wrap after 255, so the first six are 250..255. They must widen to the same numbers,
  // which a sign-extending conversion would turn negative.
  for (int i = 0; i < 33; ++i) src[i] = uint8_t(250 + i);
  uint16_t dst[3 * 9];
  for (auto& d : dst) d = 0xBEEF;
  // A destination step of 18 bytes is nine values, so two per row stay at 0xBEEF.
  ASSERT_EQ(ownrj_Convert_8u16u_C1R(src, 11, dst, 18, {7, 3}), 0);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 9; ++c) EXPECT_EQ(dst[9 * r + c], c < 7 ? src[11 * r + c] : 0xBEEF);
  ASSERT_EQ(ownrj_Convert_8u16u_C1R(src, 11, dst, 22, {11, 2}), 0);
  for (int i = 0; i < 22; ++i) EXPECT_EQ(dst[i], src[i]);
}

// Quantiser: c * e / 2^15 rounded half to even and saturated, against
// nearbyint of the exact double quotient; every count and offset so that the
// eight-wide path and the tail both run.
TEST(QuantBlock, QuantiserAgainstDivision) {
  struct Case {
    // Ties go to the even neighbour: 5 * 16384 / 32768 = 2.5 gives 2, and 7 gives 3.5 and so 4.
    // 16384 * 65535 / 32768 = 32767.5 rounds to 32768 and saturates to 32767, while its negative
    // rounds to -32768, which fits.
    int c, e, want;
  } cases[] = {
      {-32768, 32768, -32768}, {32767, 32768, 32767}, {5, 16384, 2},     {7, 16384, 4},
      {-5, 16384, -2},         {3, 10923, 1},         {1000, 65535, 2000}, {16384, 65535, 32767},
      {-16384, 65535, -32768}, {9, 5461, 1},          {1016, 2048, 64},  {-1016, 2048, -64},
  };
  for (const Case& k : cases) {
    int16_t blk[64];
    uint16_t tab[64];
    for (int i = 0; i < 64; ++i) blk[i] = int16_t(k.c), tab[i] = uint16_t(k.e);
    ASSERT_EQ(rvxiQuantFwd8x8_JPEG_16s_C1I(blk, tab), 0);
    for (int i = 0; i < 64; ++i) ASSERT_EQ(blk[i], k.want) << k.c << " * " << k.e;
  }
  std::mt19937 rng(7);
  for (int n = 1; n <= 40; ++n)
    for (int off = 0; off < 3; ++off) {
      // The extra last element of dst keeps 0x55 and reveals a write past the count.
      std::vector<int16_t> src(n + off), dst(n + off + 1, 0x55);
      std::vector<uint16_t> tab(n + off);
      for (int i = 0; i < n + off; ++i) src[i] = int16_t(rng()), tab[i] = uint16_t(rng());
      // Puts the largest negative product at the start of each run: it scales to -65535 and must
      // saturate to -32768.
      tab[off] = 65535, src[off] = -32768;
      ASSERT_EQ(ownrj_Mul_16u16s_Sfs(tab.data() + off, src.data() + off, dst.data() + off, n, 15), 0);
      for (int i = 0; i < n; ++i) {
        // The product fits a double exactly and dividing by a power of two loses nothing, so
        // nearbyint does the only rounding.
        const double want = fmin(32767, fmax(-32768, nearbyint(double(tab[off + i]) * src[off + i] / 32768)));
        ASSERT_EQ(dst[off + i], want) << n << " " << i;
      }
      ASSERT_EQ(dst[n + off], 0x55);
    }
}

TEST(QuantBlock, OtherScaleFactors) {
  std::mt19937 rng(11);
  // A positive factor divides by 2^s with rounding, and a negative one multiplies by 2^-s. At 32
  // and above every product rounds to 0, as its magnitude stays below 2^31.
  for (int s : {-40, -31, -16, -1, 0, 1, 2, 8, 16, 30, 31, 32, 33, 100, INT_MIN, INT_MAX}) {
    int16_t src[64], dst[64];
    uint16_t tab[64];
    for (int i = 0; i < 64; ++i) src[i] = int16_t(rng()), tab[i] = uint16_t(rng() >> (i & 15));
    src[0] = 0, src[1] = 1, tab[1] = 1, src[2] = -1, tab[2] = 3, src[3] = 3, tab[3] = 1;
    ASSERT_EQ(ownrj_Mul_16u16s_Sfs(tab, src, dst, 64, s), 0);
    for (int i = 0; i < 64; ++i) {
      const long double p = (long double)tab[i] * src[i];
      // The exponent is limited to 200 either way because -s would overflow for INT_MIN. The limit
      // does not alter the result: at that distance a nonzero product has long since saturated or
      // become 0.
      long double q = s >= 0 ? nearbyintl(ldexpl(p, s > 200 ? -200 : -s)) : ldexpl(p, s < -200 ? 200 : -s);
      q = fminl(32767, fmaxl(-32768, q));
      ASSERT_EQ(dst[i], (int)q) << "scale " << s << " at " << i;
    }
  }
  // The ties of s = 1: (p + ((p >> 1) & 1)) >> 1.
  const int16_t src[4] = {1, 3, 5, -3};
  uint16_t one[4] = {1, 1, 1, 1};
  int16_t dst[4];
  ASSERT_EQ(ownrj_Mul_16u16s_Sfs(one, src, dst, 4, 1), 0);
  // The exact halves are 0.5, 1.5, 2.5 and -1.5. For p = 3 the formula gives (3 + 1) >> 1 = 2, and
  // for p = 5 it adds nothing, so 5 >> 1 = 2.
  EXPECT_EQ(dst[0], 0);
  EXPECT_EQ(dst[1], 2);
  EXPECT_EQ(dst[2], 2);
  EXPECT_EQ(dst[3], -2);
}

TEST(QuantBlock, Dequantiser) {
  int16_t blk[64];
  uint16_t tab[64];
  std::mt19937 rng(3);
  for (int i = 0; i < 64; ++i) blk[i] = int16_t(rng()), tab[i] = uint16_t(rng());
  // Fixed cases: 300 * 200 = 60000 saturates at the top, its negative at the bottom, and the entry
  // 40000 read as signed is -25536.
  blk[0] = 300, tab[0] = 200, blk[1] = -300, tab[1] = 200, blk[2] = 1, tab[2] = 40000;
  int16_t want[64];
  for (int i = 0; i < 64; ++i) {
    const long v = long(blk[i]) * int16_t(tab[i]);  // entries read as signed
    want[i] = int16_t(v > 32767 ? 32767 : v < -32768 ? -32768 : v);
  }
  int16_t viaKernel[64];
  // Has to run before the block call below, which dequantises blk in place and so destroys the
  // input.
  ASSERT_EQ(ownrj_Mul_16s(blk, reinterpret_cast<const int16_t*>(tab), viaKernel, 64), 0);
  ASSERT_EQ(rvxiQuantInv8x8_JPEG_16s_C1I(blk, tab), 0);
  EXPECT_EQ(blk[0], 32767);
  EXPECT_EQ(blk[1], -32768);
  EXPECT_EQ(blk[2], 40000 - 65536);
  for (int i = 0; i < 64; ++i) EXPECT_EQ(blk[i], want[i]) << i;
  for (int i = 0; i < 64; ++i) EXPECT_EQ(viaKernel[i], want[i]) << i;
}

// The block quantiser on every 16-bit coefficient for a set of entries
// (edges of the unsigned range, the reciprocals of small steps, random).
TEST(QuantBlock, EveryCoefficientForSelectedEntries) {
  std::vector<uint16_t> entries = {0, 1, 2, 3, 5461, 10923, 16383, 16384, 16385, 32767, 32768, 32769, 49152, 65534, 65535};
  std::mt19937 rng(17);
  for (int i = 0; i < 40; ++i) entries.push_back(uint16_t(rng()));
  std::vector<int16_t> blk(65536);
  for (uint16_t e : entries) {
    std::vector<uint16_t> tab(65536, e);
    // Refilled for each entry, because the call below uses blk as source and destination. Index c
    // holds the coefficient c - 32768.
    for (int c = 0; c < 65536; ++c) blk[c] = int16_t(c - 32768);
    ASSERT_EQ(ownrj_Mul_16u16s_Sfs(tab.data(), blk.data(), blk.data(), 65536, 15), 0);
    for (int c = 0; c < 65536; ++c) {
      const double want = fmin(32767, fmax(-32768, nearbyint(double(e) * (c - 32768) / 32768)));
      ASSERT_EQ(blk[c], want) << "entry " << e << " coefficient " << c - 32768;
    }
  }
}
