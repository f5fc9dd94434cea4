#include <gtest/gtest.h>
#include <math.h>

#include <random>
#include <vector>

#include "common/testutil.h"
#include "dct/dctint.h"
#include "dct_ref.h"
#include "rvxj.h"

using rvxtest::Guarded;

namespace {

struct Block {
  int16_t v[64];
};

uint16_t kOnes[64];
// Runs during static initialisation, so the factors are set before any test body uses them.
const bool kOnesInit = [] {
  for (auto& e : kOnes) e = 1;
  return true;
}();

Block inv16(const Block& coef, const uint16_t* table = kOnes) {
  Block out;
  EXPECT_EQ(rvxiDCTQuantInv8x8_JPEG_16s_C1(coef.v, out.v, table), 0);
  return out;
}

// The scalar composition: dequantiser, then the transform kernel.
Block scalarInv(const Block& coef, const uint16_t* table) {
  Block d, out;
  // The dequantiser takes signed factors, so the table is passed bit for bit: an entry of 65535
  // arrives as -1.
  EXPECT_EQ(ownrj_Mul_16s(coef.v, reinterpret_cast<const int16_t*>(table), d.v, 64), 0);
  ownrj_DCT8x8Inv_16s(d.v, out.v);
  return out;
}

// The position is 8 * row + column and need not be 0: the wave checks below use 1 and 8.
Block dcOnly(int pos, int value) {
  Block b{};
  b.v[pos] = int16_t(value);
  return b;
}

}  // namespace

TEST(InverseDCT, WorkedExamples) {
  struct Case {
    // A lone DC value gives a flat block of DC / 8, with halves going up: 4 / 8 = 0.5 gives 1, -4
    // / 8 = -0.5 gives 0 and -1100 / 8 = -137.5 gives -137. The 8-bit result adds 128 and clamps:
    // 138 + 128 = 266 becomes 255, and -137 + 128 = -9 becomes 0.
    int dc, want, wantLS;
  } dcCases[] = {{0, 0, 128}, {4, 1, 129}, {3, 0, 128}, {-4, 0, 128}, {-5, -1, 127}, {1100, 138, 255}, {-1100, -137, 0}};
  for (const Case& c : dcCases) {
    const Block in = dcOnly(0, c.dc);
    const Block out = inv16(in);
    uint8_t px[64];
    ASSERT_EQ(rvxiDCTQuantInv8x8LS_JPEG_16s8u_C1R(in.v, px, 8, kOnes), 0);
    for (int i = 0; i < 64; ++i) {
      ASSERT_EQ(out.v[i], c.want) << "DC " << c.dc;
      ASSERT_EQ(px[i], c.wantLS) << "DC " << c.dc;
    }
  }
  // A value of 100 at position 1 varies along each row, and at position 8 down each column. The
  // first sample is 100 * sqrt(2) / 8 * cos(pi / 16) = 17.3, rounded to 17.
  const int wave[8] = {17, 15, 10, 3, -3, -10, -15, -17};
  const Block h = inv16(dcOnly(1, 100)), v = inv16(dcOnly(8, 100));
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c) {
      EXPECT_EQ(h.v[8 * r + c], wave[c]);
      EXPECT_EQ(v.v[8 * r + c], wave[r]);
    }
}

// IEEE 1180-1990: random blocks in [-L, H] (and with their signs changed),
// forward DCT in double rounded and clamped to -2048..2047, then our inverse
// (unit table) against the double inverse rounded and clamped to -256..255.
TEST(InverseDCT, Ieee1180Accuracy) {
  struct Range {
    // The lower bound is stored as a magnitude: {256, 255} means -256..255, and sign -1 turns that
    // into -255..256.
    int lo, hi;
  } ranges[] = {{256, 255}, {5, 5}, {300, 300}};
  std::mt19937 rng(1180);
  for (const Range& range : ranges) {
    for (int sign : {1, -1}) {
      std::uniform_int_distribution<int> d(-range.lo, range.hi);
      double sumErr[64] = {}, sumSq[64] = {};
      int peak = 0;
      const int kBlocks = 10000;
      for (int n = 0; n < kBlocks; ++n) {
        double f[64], F[64], g[64];
        for (auto& x : f) x = sign * d(rng);
        dctref::forward(f, F);
        Block coef;
        for (int i = 0; i < 64; ++i) {
          // The rounded coefficient is written back to F, so the double inverse and the tested one
          // start from the same integers and the rounding here does not count as an error.
          F[i] = fmin(2047, fmax(-2048, nearbyint(F[i])));
          coef.v[i] = int16_t(F[i]);
        }
        dctref::inverse(F, g);
        const Block out = inv16(coef);
        for (int i = 0; i < 64; ++i) {
          const int ref = int(fmin(255, fmax(-256, nearbyint(g[i]))));
          // Clamped like the reference, so that an overshoot past the range on both sides is no
          // difference.
          const int got = std::min(255, std::max(-256, int(out.v[i])));
          const int e = got - ref;
          peak = std::max(peak, abs(e));
          // The signed sum shows a bias, where errors of opposite sign cancel; the sum of squares
          // shows their size.
          sumErr[i] += e;
          sumSq[i] += e * e;
        }
      }
      double totErr = 0, totSq = 0, worstMse = 0, worstMean = 0;
      for (int i = 0; i < 64; ++i) {
        worstMse = std::max(worstMse, sumSq[i] / kBlocks);
        worstMean = std::max(worstMean, fabs(sumErr[i]) / kBlocks);
        totErr += sumErr[i];
        totSq += sumSq[i];
      }
      SCOPED_TRACE(testing::Message() << "L=" << range.lo << " H=" << range.hi << " sign " << sign);
      // Once no error exceeds 1, each square is 0 or 1 and the limits become counts: 0.06 allows
      // 600 wrong samples in 10000 at one position, 0.02 allows 12800 in all 640000, and the mean
      // limits allow a net excess of 150 at one position and 960 overall.
      EXPECT_LE(peak, 1);
      EXPECT_LE(worstMse, 0.06);
      EXPECT_LE(totSq / (64.0 * kBlocks), 0.02);
      EXPECT_LE(worstMean, 0.015);
      EXPECT_LE(fabs(totErr) / (64.0 * kBlocks), 0.0015);
    }
  }
  // A block of zeros gives zeros.
  const Block z = inv16(Block{});
  for (int i = 0; i < 64; ++i) EXPECT_EQ(z.v[i], 0);
}

// Every form gives the bits of the scalar dequantiser and kernel, for any
// coefficient block and table (full 16-bit range: corrupt streams), every
// source and destination alignment and destination step; only the
// destination is written.
TEST(InverseDCT, VectorEqualsScalarFullRangeAllAlignments) {
  std::mt19937 rng(5);
  for (int trial = 0; trial < 600; ++trial) {
    Block coef;
    uint16_t table[64];
    for (int i = 0; i < 64; ++i) {
      coef.v[i] = int16_t(rng());
      // Every fourth trial takes arbitrary 16-bit factors, the others 1 to 255.
      table[i] = uint16_t(trial % 4 == 0 ? rng() : 1 + rng() % 255);
    }
    if (trial % 4 == 1)  // ordinary magnitudes
      for (auto& c : coef.v) c = int16_t(c % 64);
    if (trial == 2)
      for (int i = 0; i < 64; ++i) coef.v[i] = (i % 3) ? 32767 : -32768;
    const Block want = scalarInv(coef, table);
    // Even offsets 0 to 14; the destination moves on once every 8 trials, so 64 trials go through
    // every pair.
    const int soff = 2 * (trial % 8), doff = 2 * ((trial / 8) % 8);
    Guarded src(128 + 16), dst(128 + 16);
    int16_t* s = reinterpret_cast<int16_t*>(src.data() + soff);
    int16_t* d = reinterpret_cast<int16_t*>(dst.data() + doff);
    memcpy(s, coef.v, 128);
    ASSERT_EQ(rvxiDCTQuantInv8x8_JPEG_16s_C1(s, d, table), 0);
    ASSERT_EQ(memcmp(d, want.v, 128), 0) << trial;
    ASSERT_EQ(memcmp(s, coef.v, 128), 0);
    ASSERT_EQ(rvxiDCTQuantInv8x8_JPEG_16s_C1(s, s, table), 0);  // same block: the in-place result
    ASSERT_EQ(memcmp(s, want.v, 128), 0) << trial;
    // The call above replaced the coefficients with its result, so they are restored for the
    // in-place form.
    memcpy(s, coef.v, 128);
    ASSERT_EQ(rvxiDCTQuantInv8x8_JPEG_16s_C1I(s, table), 0);
    ASSERT_EQ(memcmp(s, want.v, 128), 0) << trial;
    ASSERT_TRUE(src.intact() && dst.intact());

    // The 8-bit form: the scalar level-shifting kernel, and the exported
    // level shift of the 16-bit result.
    const int steps[] = {8, 9, 13, 100, 7, 3, 1};
    // With steps 7, 3 and 1 the rows overlap and a shared byte keeps what was written last, so the
    // order of writing rows matters for the match.
    const int step = steps[trial % 7];
    const size_t bytes = size_t(7 * step + 8);
    Guarded px(bytes), ref(bytes, 64, 0xA5), viaShift(bytes, 64, 0xA5);
    // All three buffers start with the same fill, so comparing them whole also covers the bytes
    // between rows.
    memset(px.data(), 0x5A, bytes);
    memset(ref.data(), 0x5A, bytes);
    memset(viaShift.data(), 0x5A, bytes);
    memcpy(s, coef.v, 128);
    ASSERT_EQ(rvxiDCTQuantInv8x8LS_JPEG_16s8u_C1R(s, px.data(), step, table), 0);
    Block deq;
    ownrj_Mul_16s(coef.v, reinterpret_cast<const int16_t*>(table), deq.v, 64);
    ASSERT_EQ(ownrj_DCT8x8InvLS_16s8u_C1R(deq.v, ref.data(), step, 128, 0, 255), 0);
    ASSERT_EQ(memcmp(px.data(), ref.data(), bytes), 0) << trial << " step " << step;
    if (step >= 8) {
      // The source step is in bytes: eight 16-bit values make 16.
      ASSERT_EQ(rvxiAdd128_JPEG_16s8u_C1R(want.v, 16, viaShift.data(), step, {8, 8}), 0);
      ASSERT_EQ(memcmp(px.data(), viaShift.data(), bytes), 0) << trial;
      for (int r = 0; r < 7; ++r)  // bytes between the rows are untouched
        for (int c = 8; c < step; ++c) ASSERT_EQ(px.data()[r * step + c], 0x5A);
    }
    ASSERT_TRUE(px.intact());
    ASSERT_EQ(memcmp(s, coef.v, 128), 0);
  }
}

// Blocks whose dequantised AC coefficients are all zero, for every DC value
// and tables from 1 to 65535 (saturating products): the bits of the scalar
// dequantiser and kernel in all three forms; an AC coefficient whose table
// entry is 0 is such a block too, and one AC coefficient of 1 at the first
// or the last position is not.  Ordinary values stay within one of the
// double-precision value F / 8.
TEST(InverseDCT, DcOnlyBlocksForEveryDcValue) {
  const uint16_t dcSteps[] = {1, 3, 255, 65535};
  for (uint16_t q : dcSteps) {
    uint16_t table[64];
    for (int i = 0; i < 64; ++i) table[i] = uint16_t(i == 0 ? q : 1 + i);
    table[37] = 0;
    for (int dc = -32768; dc <= 32767; ++dc) {
      for (int variant = 0; variant < 4; ++variant) {
        if (variant >= 1 && (dc & 255) != 7) continue;  // a sample of the DC values
        Block coef = dcOnly(0, dc);
        if (variant == 1) coef.v[37] = int16_t(-dc);    // dequantised to 0
        if (variant == 2) coef.v[1] = 1;
        if (variant == 3) coef.v[63] = 1;
        const Block want = scalarInv(coef, table);
        Block out, inPlace = coef;
        ASSERT_EQ(rvxiDCTQuantInv8x8_JPEG_16s_C1(coef.v, out.v, table), 0);
        ASSERT_EQ(memcmp(out.v, want.v, 128), 0) << q << " " << dc << " " << variant;
        ASSERT_EQ(rvxiDCTQuantInv8x8_JPEG_16s_C1I(inPlace.v, table), 0);
        ASSERT_EQ(memcmp(inPlace.v, want.v, 128), 0) << q << " " << dc << " " << variant;
        uint8_t px[64], ref[64];
        ASSERT_EQ(rvxiDCTQuantInv8x8LS_JPEG_16s8u_C1R(coef.v, px, 8, table), 0);
        Block deq;
        ownrj_Mul_16s(coef.v, reinterpret_cast<const int16_t*>(table), deq.v, 64);
        ASSERT_EQ(ownrj_DCT8x8InvLS_16s8u_C1R(deq.v, ref, 8, 128, 0, 255), 0);
        ASSERT_EQ(memcmp(px, ref, 64), 0) << q << " " << dc << " " << variant;
        const long f = long(dc) * q;
        if (variant <= 1 && f >= -4000 && f <= 4000) {
          for (int i = 0; i < 64; ++i) ASSERT_LE(fabs(out.v[i] - f / 8.0), 1.0) << dc;
        }
      }
    }
  }
}

// Blocks whose non-zero coefficients fill only part of the block (the top
// left 4x4 corner, the left four columns, the top four rows, one row or
// column, single positions on either side of the corner's edges), with
// values over the whole 16-bit range, extreme values and full-range or
// ordinary tables: all three forms give the bits of the scalar dequantiser
// and kernel.
TEST(InverseDCT, PartlyZeroBlocksEqualScalar) {
  const uint64_t corner = 0x0f0f0f0full, left = 0x0f0f0f0f0f0f0f0full;
  const uint64_t masks[] = {corner,        left,          0xffffffffull, 0xffull, 0x0101010101010101ull,
                            corner | 1ull << 4, corner | 1ull << 32, left | 1ull << 63, 1ull << 3 | 1,
                            1ull << 24 | 1, 1ull << 27, 1ull << 59, 1ull << 4, 1ull << 32, 0x0303ull};
  std::mt19937 rng(44);
  for (uint64_t mask : masks) {
    for (int trial = 0; trial < 300; ++trial) {
      Block coef{};
      uint16_t table[64];
      for (int i = 0; i < 64; ++i) {
        int v = int16_t(rng());
        if (trial % 3 == 1) v %= 256;
        if (trial % 3 == 2) v = (rng() & 1) ? 32767 : -32768;
        if (mask >> i & 1) coef.v[i] = int16_t(v);
        table[i] = uint16_t(trial % 2 ? rng() : 1 + rng() % 255);
      }
      const Block want = scalarInv(coef, table);
      Block out, inPlace = coef;
      ASSERT_EQ(rvxiDCTQuantInv8x8_JPEG_16s_C1(coef.v, out.v, table), 0);
      ASSERT_EQ(memcmp(out.v, want.v, 128), 0) << std::hex << mask << std::dec << " " << trial;
      ASSERT_EQ(rvxiDCTQuantInv8x8_JPEG_16s_C1I(inPlace.v, table), 0);
      ASSERT_EQ(memcmp(inPlace.v, want.v, 128), 0) << std::hex << mask << std::dec << " " << trial;
      uint8_t px[8 * 11 + 8], ref[8 * 11 + 8];
      memset(px, 0x5A, sizeof px);
      memset(ref, 0x5A, sizeof ref);
      ASSERT_EQ(rvxiDCTQuantInv8x8LS_JPEG_16s8u_C1R(coef.v, px, 11, table), 0);
      Block deq;
      ownrj_Mul_16s(coef.v, reinterpret_cast<const int16_t*>(table), deq.v, 64);
      ASSERT_EQ(ownrj_DCT8x8InvLS_16s8u_C1R(deq.v, ref, 11, 128, 0, 255), 0);
      ASSERT_EQ(memcmp(px, ref, sizeof px), 0) << std::hex << mask << std::dec << " " << trial;
    }
  }
}

TEST(InverseDCT, CheckOrder) {
  Block b{};
  uint8_t px[64] = {};
  struct Case {
    const char* name;
    // Each call runs during initialisation of the array. The rows with two bad arguments show that
    // a null destination is reported before a bad step, and a bad step before a null table.
    RvxStatus got, want;
  } cases[] = {
      {"LS null src", rvxiDCTQuantInv8x8LS_JPEG_16s8u_C1R(nullptr, px, 8, kOnes), -8},
      {"LS null dst, step 0", rvxiDCTQuantInv8x8LS_JPEG_16s8u_C1R(b.v, nullptr, 0, kOnes), -8},
      {"LS step 0, null table", rvxiDCTQuantInv8x8LS_JPEG_16s8u_C1R(b.v, px, 0, nullptr), -14},
      {"LS step -1", rvxiDCTQuantInv8x8LS_JPEG_16s8u_C1R(b.v, px, -1, kOnes), -14},
      {"LS null table", rvxiDCTQuantInv8x8LS_JPEG_16s8u_C1R(b.v, px, 8, nullptr), -8},
      {"C1 null src", rvxiDCTQuantInv8x8_JPEG_16s_C1(nullptr, b.v, kOnes), -8},
      {"C1 null dst", rvxiDCTQuantInv8x8_JPEG_16s_C1(b.v, nullptr, kOnes), -8},
      {"C1 null table", rvxiDCTQuantInv8x8_JPEG_16s_C1(b.v, b.v, nullptr), -8},
      {"C1I null block", rvxiDCTQuantInv8x8_JPEG_16s_C1I(nullptr, kOnes), -8},
      {"C1I null table", rvxiDCTQuantInv8x8_JPEG_16s_C1I(b.v, nullptr), -8},
      {"kernel I null", ownrj_DCT8x8Inv_16s_I(nullptr), -8},
      {"kernel LS null dst", ownrj_DCT8x8InvLS_16s8u_C1R(b.v, nullptr, 8, 128, 0, 255), -8},
      {"kernel LS step", ownrj_DCT8x8InvLS_16s8u_C1R(b.v, px, 0, 128, 0, 255), -14},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.name;
  // A transform of the zero block would have written 128 to the pixels, so zeros show that the
  // rejected calls wrote nothing.
  for (int i = 0; i < 64; ++i) ASSERT_EQ(px[i], 0);
}

namespace {

// A slow transcription of the stated transform (ISO/IEC 10918-1 A.3.3 in
// the fixed-point steps of this library): 32-bit wrapping arithmetic, the
// intermediate block held as 16-bit values, with the four rounding terms as
// parameters so that a term one larger or one smaller can be tried.
struct Terms {
  uint32_t colKeep = 2048, colOdd = 2048, rowKeep = 1u << 20, rowOdd = 2048;
};

// T of inputs x (16-bit values), the odd outputs rounded with oddTerm; also
// the two rounded odd sums a + c + term and b + d + term.
void slowT(const int32_t x[8], uint32_t oddTerm, uint32_t P[8], uint32_t odd[2]) {
  const auto u = [](int32_t v) { return static_cast<uint32_t>(v); };
  const auto sra = [](uint32_t v, int n) { return static_cast<int32_t>(v) >> n; };
  const uint32_t z1 = (u(x[1]) + u(x[7])) * 6393u, a = u(x[1]) * 25746u + z1, b = z1 - u(x[7]) * 38531u;
  const uint32_t z2 = (u(x[3]) + u(x[5])) * 27246u, c = z2 - u(x[5]) * 9041u, d = z2 - u(x[3]) * 45451u;
  odd[0] = a + c + oddTerm;
  odd[1] = b + d + oddTerm;
  const uint32_t o0 = u(sra(odd[0], 12)) * 5793u, o3 = u(sra(odd[1], 12)) * 5793u;
  const uint32_t o1 = (a - c) + (b - d), o2 = (a - c) - (b - d);
  const uint32_t z3 = (u(x[2]) + u(x[6])) * 17734u, e2 = u(x[2]) * 25080u + z3, e3 = z3 - u(x[6]) * 60547u;
  const uint32_t s = (u(x[0]) + u(x[4])) * 32768u, t = (u(x[0]) - u(x[4])) * 32768u;
  const uint32_t E0 = s + e2, E3 = s - e2, E1 = t + e3, E2 = t - e3;
  const uint32_t q[8] = {E0 + o0, E1 + o1, E2 + o2, E3 + o3, E3 - o3, E2 - o2, E1 - o1, E0 - o0};
  for (int n = 0; n < 8; ++n) P[n] = q[n];
}

// The sums that the rounding terms go into, for column 0 and row 0:
// colKeep: P0 of column 0 plus its term; colOdd: the two odd sums of column
// 0; rowKeep[n]: Pn of row 0 plus its term; rowOdd: the odd sums of row 0.
struct Sums {
  uint32_t colKeep, colOdd[2], rowKeep[8], rowOdd[2];
};

std::vector<int16_t> slowInverse(const int16_t coef[64], const uint16_t table[64], const Terms& r,
                                 Sums* sums = nullptr) {
  int32_t D[64];
  for (int i = 0; i < 64; ++i) {
    const int32_t p = int32_t(coef[i]) * int16_t(table[i]);
    D[i] = p < -32768 ? -32768 : p > 32767 ? 32767 : p;
  }
  int32_t M[64];
  uint32_t P[8], odd[2];
  for (int j = 0; j < 8; ++j) {
    int32_t x[8];
    for (int k = 0; k < 8; ++k) x[k] = D[8 * k + j];
    slowT(x, r.colOdd, P, odd);
    for (int n = 0; n < 8; ++n) M[8 * n + j] = int16_t(static_cast<int32_t>(P[n] + r.colKeep) >> 12);
    if (sums && j == 0) sums->colKeep = P[0] + r.colKeep, sums->colOdd[0] = odd[0], sums->colOdd[1] = odd[1];
  }
  std::vector<int16_t> out(64);
  for (int i = 0; i < 8; ++i) {
    slowT(M + 8 * i, r.rowOdd, P, odd);
    for (int n = 0; n < 8; ++n) out[8 * i + n] = int16_t(static_cast<int32_t>(P[n] + r.rowKeep) >> 21);
    if (sums && i == 0) {
      for (int n = 0; n < 8; ++n) sums->rowKeep[n] = P[n] + r.rowKeep;
      sums->rowOdd[0] = odd[0], sums->rowOdd[1] = odd[1];
    }
  }
  return out;
}

// v with w v = t modulo 2^k, v in -2^(k-1) .. 2^(k-1) - 1 (w odd).
int32_t solveOdd(uint32_t w, uint32_t t, int k) {
  uint32_t inv = 1;
  for (int i = 0; i < 5; ++i) inv *= 2 - w * inv;  // Newton: w inv = 1 modulo 2^32
  const uint32_t m = (k == 32 ? 0u : 1u << k) - 1, v = (t * inv) & m;
  return v >= (m >> 1) + 1 ? int32_t(v) - int32_t(m) - 1 : int32_t(v);
}

}  // namespace

// Each rounding term of the stated transform on every path the forms choose
// from the zero coefficients (one column, one row, the top left 4x4 corner,
// the left four columns with lower rows, the whole block): random blocks of
// the shape, then coefficients of known weight set so that the sum the term
// goes into lies on a rounding boundary (0 or -1 modulo 2^12 for the column
// pass and the odd sums, modulo 2^21 for the row pass: coefficient (0, 2)
// moves that sum by 8 x 42814 and (0, 0) by 2^18), until enough blocks are
// found on which the term one larger or one smaller changes the
// transcription's samples.  All three forms give the stated samples on
// every block tried.
TEST(InverseDCT, RoundingOnEveryPath) {
  enum Term { kColKeep, kColOdd0, kColOdd3, kRowKeep, kRowOdd0, kRowOdd3 };
  struct Shape {
    const char* name;
    uint64_t mask;    // positions that may be non-zero
    bool terms[6];    // which terms can change a sample on this path
  } shapes[] = {
      {"column 0", 0x0101010101010101ull, {true, true, true, true, false, false}},
      {"row 0", 0xffull, {false, false, false, true, true, true}},
      {"corner", 0x0f0f0f0full, {true, true, true, true, true, true}},
      {"left four columns", 0x0f0f0f0f0f0f0f0full, {true, true, true, true, true, true}},
      {"whole block", ~0ull, {true, true, true, true, true, true}},
  };
  std::mt19937 rng(1821);
  uint16_t ones[64];
  for (auto& e : ones) e = 1;
  for (const Shape& sh : shapes)
    for (int term = 0; term < 6; ++term) {
      if (!sh.terms[term]) continue;
      int found[2] = {}, onBoundary = 0;
      for (int tried = 0; tried < 40000 && (found[0] < 3 || found[1] < 3); ++tried) {
        int16_t coef[64] = {};
        for (int i = 0; i < 64; ++i)
          if (sh.mask >> i & 1) coef[i] = int16_t(int(rng() % 33) - 16);
        if (sh.mask == 0x0f0f0f0f0f0f0f0full) coef[40 + rng() % 4] = int16_t(1 + rng() % 8);  // a lower row
        const uint32_t target = tried % 2 ? 0 : ~0u;  // 0 or -1 modulo the boundary
        // Sets coefficient pos so that the sum picked by get is target
        // modulo 2^k (its weight found from two trials); false if the
        // weight's power of two does not divide the distance.
        const auto steer = [&](int pos, int k, auto get) {
          Sums s0, s1;
          coef[pos] = 0;
          slowInverse(coef, ones, Terms{}, &s0);
          coef[pos] = 1;
          slowInverse(coef, ones, Terms{}, &s1);
          uint32_t w = get(s1) - get(s0), dist = target - get(s0);
          int z = 0;
          while (z < k && !(w >> z & 1)) ++z;
          if (z == k || (dist & ((1u << z) - 1))) return false;
          const int32_t v = solveOdd(w >> z, dist >> z, k - z);
          if (v < -32768 || v > 32767) return false;
          coef[pos] = int16_t(v);
          return true;
        };
        bool ok = true;
        switch (term) {
          case kColKeep:  // x2 of column 0 (weight 42814, even: half the blocks)
            ok = steer(16, 12, [](const Sums& s) { return s.colKeep; });
            break;
          case kColOdd0:  // x1 of column 0: 32139
            ok = steer(8, 12, [](const Sums& s) { return s.colOdd[0]; });
            break;
          case kColOdd3:  // x1 of column 0: 6393
            ok = steer(8, 12, [](const Sums& s) { return s.colOdd[1]; });
            break;
          case kRowKeep:
            if (sh.mask == 0x0101010101010101ull) {  // row 0 is 32768 M(0, 0) + term: (0, 0) moves it by 2^18
              ok = steer(0, 21, [](const Sums& s) { return s.rowKeep[0]; });
            } else {
              ok = steer(2, 18, [](const Sums& s) { return s.rowKeep[0]; }) &&
                   steer(0, 21, [](const Sums& s) { return s.rowKeep[0]; });
            }
            break;
          case kRowOdd0:  // (0, 1): 8 x 32139
            ok = steer(1, 12, [](const Sums& s) { return s.rowOdd[0]; });
            break;
          case kRowOdd3:  // (0, 1): 8 x 6393
            ok = steer(1, 12, [](const Sums& s) { return s.rowOdd[1]; });
            break;
        }
        if (!ok) continue;
        ++onBoundary;
        Terms larger, smaller;
        uint32_t* fields[6][2] = {{&larger.colKeep, &smaller.colKeep}, {&larger.colOdd, &smaller.colOdd},
                                  {&larger.colOdd, &smaller.colOdd},   {&larger.rowKeep, &smaller.rowKeep},
                                  {&larger.rowOdd, &smaller.rowOdd},   {&larger.rowOdd, &smaller.rowOdd}};
        *fields[term][0] += 1;
        *fields[term][1] -= 1;
        const std::vector<int16_t> want = slowInverse(coef, ones, Terms{});
        found[0] += slowInverse(coef, ones, larger) != want;
        found[1] += slowInverse(coef, ones, smaller) != want;
        Block out, inPlace;
        memcpy(inPlace.v, coef, 128);
        ASSERT_EQ(rvxiDCTQuantInv8x8_JPEG_16s_C1(coef, out.v, ones), 0);
        ASSERT_EQ(rvxiDCTQuantInv8x8_JPEG_16s_C1I(inPlace.v, ones), 0);
        uint8_t px[64];
        ASSERT_EQ(rvxiDCTQuantInv8x8LS_JPEG_16s8u_C1R(coef, px, 8, ones), 0);
        for (int i = 0; i < 64; ++i) {
          ASSERT_EQ(out.v[i], want[i]) << sh.name << " term " << term << " sample " << i;
          ASSERT_EQ(inPlace.v[i], want[i]) << sh.name << " term " << term << " sample " << i;
          ASSERT_EQ(px[i], std::min(255, std::max(0, want[i] + 128))) << sh.name << " term " << term << " sample " << i;
        }
      }
      // Column 0 keeps the row sums on multiples of 2^15, row 0 the odd
      // sums of the row pass on multiples of 8 (its intermediate values are
      // 8 times row 0): there only a smaller term can cross a boundary.
      const bool largerSeen = !(term == kRowKeep && sh.mask == 0x0101010101010101ull) &&
                              !((term == kRowOdd0 || term == kRowOdd3) && sh.mask == 0xffull);
      EXPECT_GE(found[0], largerSeen ? 3 : 0) << sh.name << " term " << term << " on a boundary " << onBoundary;
      EXPECT_GE(found[1], 3) << sh.name << " term " << term << " on a boundary " << onBoundary;
    }
}
