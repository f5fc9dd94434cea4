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

using Fn = RvxStatus (*)(const int16_t*, uint8_t*, int, const uint16_t*);

// run() uses side both as the row step and to size its buffer, so side must match the area that fn
// writes.
struct Form {
  const char* name;
  Fn fn;
  int side;  // output area side: 8 for the sparse forms, 2 or 4 for the reduced
};
// The order matters: the tests pick rows by index, 0 for 1x1, 1 for 2x2 and 2 for 4x4.
const Form kSparse[] = {{"1x1", rvxiDCTQuantInv8x8LS_1x1_JPEG_16s8u_C1R, 8},
                        {"2x2", rvxiDCTQuantInv8x8LS_2x2_JPEG_16s8u_C1R, 8},
                        {"4x4", rvxiDCTQuantInv8x8LS_4x4_JPEG_16s8u_C1R, 8}};
const Form kReduced[] = {{"To2x2", rvxiDCTQuantInv8x8To2x2LS_JPEG_16s8u_C1R, 2},
                         {"To4x4", rvxiDCTQuantInv8x8To4x4LS_JPEG_16s8u_C1R, 4}};

// Unit quantisation table, the default in run(), so that a coefficient passed in is already its
// dequantised value.
uint16_t kOnes[64];
// Exists for its side effect: the lambda fills kOnes during static initialisation, before any test
// body runs.
const bool kOnesInit = [] {
  for (auto& e : kOnes) e = 1;
  return true;
}();

// Calls the form with a step equal to its side, so the result has no gaps and two results compare
// with ==. It uses EXPECT because ASSERT needs a function that returns void.
std::vector<uint8_t> run(const Form& f, const int16_t* coef, const uint16_t* table = kOnes) {
  std::vector<uint8_t> out(size_t(f.side) * f.side, 0);
  EXPECT_EQ(f.fn(coef, out.data(), f.side, table), 0);
  return out;
}

// Block with a single coefficient at pos = 8 * u + v, where u is the vertical and v the horizontal
// frequency: 1 varies along a row, 8 down a column.
std::vector<int16_t> only(int pos, int v) {
  std::vector<int16_t> b(64, 0);
  b[pos] = int16_t(v);
  return b;
}

int clamp255(int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

}  // namespace

// The pixel is floor(coef * entry / 8) + 128, clamped, with no rounding term: 4 gives 128, where
// rounding would give 129, and -9 gives floor(-1.125) = -2, so 126. The entry counts as unsigned,
// since 1 x 65535 must saturate to 255; read as -1 it would give 127.
TEST(SparseIDCT, OneByOneTruncates) {
  struct Case {
    int coef, entry, want;
  } cases[] = {{4, 1, 128},      {3, 1, 128},       {-4, 1, 127},      {-5, 1, 127},   {-9, 1, 126},
               {7, 1, 128},      {8, 1, 129},       {1, 65535, 255},   {-1, 65535, 0}, {1000, 100, 255},
               {-300, 200, 0},   {-32768, 65535, 0}, {32767, 65535, 255}, {1016, 1, 255}, {-1024, 1, 0}};
  for (const Case& c : cases) {
    std::vector<int16_t> coef(64);
    std::mt19937 rng(c.coef);
    for (auto& x : coef) x = int16_t(rng());  // nothing but entry 0 is read
    coef[0] = int16_t(c.coef);
    uint16_t table[64];
    for (auto& e : table) e = uint16_t(rng());
    table[0] = uint16_t(c.entry);
    const auto out = run(kSparse[0], coef.data(), table);
    for (uint8_t b : out) ASSERT_EQ(b, c.want) << c.coef << " x " << c.entry;
  }
}

TEST(SparseIDCT, WorkedExamples) {
  for (const Form& f : {kSparse[1], kSparse[2]}) {
    for (int F : {0, 4, 3, -4, -5, 1100, -1100, 4095, -4096}) {
      // Unlike the 1x1 form these round, with halves going up: F = 4 gives floor(8 / 8) = 1 and so
      // 129, F = -4 gives 0 and 128, and F = -5 gives floor(-1 / 8) = -1 and 127.
      const int want = clamp255(int(floor((F + 4) / 8.0)) + 128);
      for (uint8_t b : run(f, only(0, F).data())) ASSERT_EQ(b, want) << f.name << " DC " << F;
    }
    // D[1] = 124: the full transform gives 150 in column 0, these forms 149.
    const int row124[8] = {21, 18, 12, 4, -4, -12, -18, -21}, row100[8] = {17, 15, 10, 3, -3, -10, -15, -17};
    // For 124 the exact value in column 0 is about 21.499, so the integer arithmetic of a form
    // decides between 149 and 150. The block with 100 lies well away from such a boundary there,
    // at about 17.34.
    const auto a = run(f, only(1, 124).data()), b = run(f, only(1, 100).data());
    for (int i = 0; i < 64; ++i) {
      EXPECT_EQ(a[i], row124[i % 8] + 128) << f.name;
      EXPECT_EQ(b[i], row100[i % 8] + 128) << f.name;
    }
    uint8_t full[64];
    ASSERT_EQ(rvxiDCTQuantInv8x8LS_JPEG_16s8u_C1R(only(1, 124).data(), full, 8, kOnes), 0);
    EXPECT_EQ(full[0], 150);
    EXPECT_EQ(a[0], 149);
  }
}

// 2x2 == 4x4 on 2x2-corner blocks; coefficients outside a form's corner have
// no effect; the 4x4 form stays within +-1 of the double-precision inverse.
TEST(SparseIDCT, CornersAgreeAndOutsideIsIgnored) {
  std::mt19937 rng(9);
  std::uniform_int_distribution<int> small(-128, 128);  // dequantised DC within +-1024
  for (int trial = 0; trial < 2000; ++trial) {
    std::vector<int16_t> coef(64, 0);
    uint16_t table[64];
    for (auto& e : table) e = uint16_t(1 + rng() % 8);
    // Amplitudes shrink as the frequency rises, and everything outside the 4x4 corner stays zero,
    // so the full double inverse further down sees the same input as the 4x4 form.
    for (int u = 0; u < 4; ++u)
      for (int v = 0; v < 4; ++v) coef[8 * u + v] = int16_t(small(rng) / (1 + u + v));
    std::vector<int16_t> corner2 = coef;
    for (int i = 0; i < 64; ++i)
      if (i / 8 >= 2 || i % 8 >= 2) corner2[i] = 0;
    ASSERT_EQ(run(kSparse[1], corner2.data(), table), run(kSparse[2], corner2.data(), table));
    // Outside the corner: random values change nothing.
    for (int K : {2, 4}) {
      const auto& base = K == 2 ? corner2 : coef;
      // Only positions outside the K x K corner get noise; the corner itself must stay equal to
      // base or the comparison means nothing.
      std::vector<int16_t> noisy(base.begin(), base.end());
      for (int i = 0; i < 64; ++i)
        if (i / 8 >= K || i % 8 >= K) noisy[i] = int16_t(rng());
      const Form& f = kSparse[K == 2 ? 1 : 2];
      ASSERT_EQ(run(f, noisy.data(), table), run(f, base.data(), table)) << f.name;
    }
    // The 4x4 form against the double inverse of the dequantised corner.
    double F[64], g[64];
    for (int i = 0; i < 64; ++i) F[i] = double(coef[i]) * table[i];
    dctref::inverse(F, g);
    const auto out = run(kSparse[2], coef.data(), table);
    // The reference is clamped like the pixels but not rounded. Rounding accounts for up to 0.5
    // and the permitted error of one step for the rest, hence 1.5.
    for (int i = 0; i < 64; ++i)
      ASSERT_LE(fabs(out[i] - fmin(255, fmax(0, g[i] + 128))), 1.5) << i << " " << int(out[i]) << " " << g[i] << " dc " << F[0];
  }
}

TEST(ReducedIDCT, WorkedExamples) {
  for (const Form& f : kReduced) {
    for (auto [F, want] : {std::pair{4, 129}, {-5, 127}, {1100, 255}, {0, 128}})
      for (uint8_t b : run(f, only(0, F).data())) EXPECT_EQ(b, want) << f.name << " DC " << F;
    // Frequency 4 has the sign pattern + - - + + - - + with equal magnitudes, so it cancels over
    // each pair and each group of four samples. Both forms must therefore return plain 128 for it,
    // horizontally (4) and vertically (32).
    for (int pos : {4, 32})
      for (uint8_t b : run(f, only(pos, 100).data())) EXPECT_EQ(b, 128) << f.name << " at " << pos;
  }
  // The mean of columns 0 to 3 for a coefficient of 100 is about 11.33, which gives 128 + 11 = 139
  // on the left and 128 - 11 = 117 on the right.
  const std::vector<uint8_t> h2 = {139, 117, 139, 117}, v2 = {139, 139, 117, 117};
  EXPECT_EQ(run(kReduced[0], only(1, 100).data()), h2);
  EXPECT_EQ(run(kReduced[0], only(8, 100).data()), v2);
  // Here the means run over pairs: about 16.02 and 6.63 for the left half, so 144 and 135, with
  // 112 and 121 mirrored on the right.
  const int row4[4] = {144, 135, 121, 112};
  const auto h4 = run(kReduced[1], only(1, 100).data()), v4 = run(kReduced[1], only(8, 100).data());
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(h4[i], row4[i % 4]);
    EXPECT_EQ(v4[i], row4[i / 4]);
  }
  // Frequency 2 cancels over four samples but not over two, so it vanishes in the 2x2 form and
  // still shows in the 4x4 form below, where a pair averages about 11.55, rounded to 12.
  for (int pos : {2, 16}) {
    for (uint8_t b : run(kReduced[0], only(pos, 100).data())) EXPECT_EQ(b, 128);
  }
  const int d2[4] = {12, -12, -12, 12};
  const auto w = run(kReduced[1], only(2, 100).data());
  for (int i = 0; i < 16; ++i) EXPECT_EQ(w[i], 128 + d2[i % 4]);
}

// Each output within +-1 of the mean of the double-precision inverse over its
// area; the coefficients that the form skips change nothing.
TEST(ReducedIDCT, MeansOfTheFullInverse) {
  std::mt19937 rng(21);
  std::uniform_int_distribution<int> d(-200, 200);
  for (int trial = 0; trial < 3000; ++trial) {
    std::vector<int16_t> coef(64);
    uint16_t table[64];
    for (int i = 0; i < 64; ++i) {
      table[i] = uint16_t(1 + rng() % 4);
      coef[i] = int16_t(d(rng) / (1 + i / 8 + i % 8));
    }
    double F[64], g[64];
    for (int i = 0; i < 64; ++i) F[i] = double(coef[i]) * table[i];
    dctref::inverse(F, g);
    for (const Form& f : kReduced) {
      const auto out = run(f, coef.data(), table);
      // Side of the square of full-size pixels behind one output pixel: 4 for the 2x2 form and 2
      // for the 4x4 form.
      const int a = 8 / f.side;
      for (int r = 0; r < f.side; ++r)
        for (int c = 0; c < f.side; ++c) {
          double m = 0;
          for (int y = 0; y < a; ++y)
            for (int x = 0; x < a; ++x) m += g[8 * (a * r + y) + a * c + x];
          // Clamping comes after averaging, so pixels of the full inverse that lie outside 0..255
          // still enter the mean with their real values.
          m = fmin(255, fmax(0, m / (a * a) + 128));
          ASSERT_LE(fabs(out[f.side * r + c] - m), 1.0) << f.name << " " << r << "," << c;
        }
      // Skipped frequencies: 2, 4, 6 for the 2x2 form, 4 for the 4x4 form.
      std::vector<int16_t> noisy = coef;
      for (int i = 0; i < 64; ++i) {
        const int u = i / 8, v = i % 8;
        const bool skipped = f.side == 2 ? (u % 2 == 0 && u > 0) || (v % 2 == 0 && v > 0) : u == 4 || v == 4;
        if (skipped) noisy[i] = int16_t(rng());
      }
      ASSERT_EQ(run(f, noisy.data(), table), out) << f.name;
    }
  }
}

// Only the area is written, row by row with the step; a corrupt block (full
// 16-bit range) computes without undefined behaviour and with the same
// bytes on every call; argument checks in order.
TEST(SparseAndReducedIDCT, AreaStepsChecksAndHostileBlocks) {
  std::mt19937 rng(33);
  for (const auto* set : {kSparse, kReduced}) {
    // The two arrays differ in length and decay to pointers in the loop above, so the count has to
    // be chosen by hand.
    const int n = set == kSparse ? 3 : 2;
    for (int k = 0; k < n; ++k) {
      const Form& f = set[k];
      for (int step : {f.side, f.side + 1, 19, 100}) {
        for (int trial = 0; trial < 20; ++trial) {
          std::vector<int16_t> coef(64);
          uint16_t table[64];
          for (int i = 0; i < 64; ++i) coef[i] = int16_t(rng()), table[i] = uint16_t(rng());
          const std::vector<int16_t> copy = coef;
          // The last row needs side bytes, not a whole step, so the buffer ends exactly at the
          // last pixel: side 8 and step 19 take 7 * 19 + 8 = 141 bytes. A write beyond that falls
          // outside it.
          const size_t bytes = size_t((f.side - 1) * step + f.side);
          Guarded a(bytes), b(bytes);
          memset(a.data(), 0x3C, bytes);
          memset(b.data(), 0x3C, bytes);
          ASSERT_EQ(f.fn(coef.data(), a.data(), step, table), 0);
          ASSERT_EQ(f.fn(coef.data(), b.data(), step, table), 0);
          ASSERT_EQ(memcmp(a.data(), b.data(), bytes), 0);
          ASSERT_TRUE(a.intact());
          ASSERT_EQ(coef, copy);  // the source is only read
          // Stops before the last row, which has no gap bytes inside the buffer.
          for (int r = 0; r + 1 < f.side; ++r)
            for (int c = f.side; c < step; ++c) ASSERT_EQ(a.data()[r * step + c], 0x3C) << f.name;
        }
      }
      int16_t c[64] = {};
      uint8_t px[64] = {};
      // Each call with several bad arguments pins the order: both block pointers come before the
      // step, and the step comes before the table.
      EXPECT_EQ(f.fn(nullptr, px, 8, kOnes), -8) << f.name;
      EXPECT_EQ(f.fn(c, nullptr, 0, kOnes), -8) << f.name;
      EXPECT_EQ(f.fn(c, px, 0, nullptr), -14) << f.name;
      EXPECT_EQ(f.fn(c, px, -3, kOnes), -14) << f.name;
      EXPECT_EQ(f.fn(c, px, 8, nullptr), -8) << f.name;
      for (uint8_t b : px) ASSERT_EQ(b, 0);
    }
  }
  for (auto kernel : {ownrj_DCT8x8Inv2x2_16s_I, ownrj_DCT8x8Inv4x4_16s_I, ownrj_DCT8x8To2x2Inv_16s_I,
                      ownrj_DCT8x8To4x4Inv_16s_I})
    EXPECT_EQ(kernel(nullptr), -8);
}

// Every form gives the bytes of the sequence it stands for (dequantiser,
// kernel in place on a work block, exported level shift) for any block and
// table, the full 16-bit range included, and any step.
TEST(SparseAndReducedIDCT, EqualToTheirCallSequence) {
  struct Seq {
    Form form;
    RvxStatus (*kernel)(int16_t*);
  } seqs[] = {{kSparse[1], ownrj_DCT8x8Inv2x2_16s_I},
              {kSparse[2], ownrj_DCT8x8Inv4x4_16s_I},
              {kReduced[0], ownrj_DCT8x8To2x2Inv_16s_I},
              {kReduced[1], ownrj_DCT8x8To4x4Inv_16s_I}};
  std::mt19937 rng(44);
  for (int trial = 0; trial < 800; ++trial) {
    int16_t coef[64];
    uint16_t table[64];
    for (int i = 0; i < 64; ++i) {
      coef[i] = int16_t(rng());
      // Trials rotate through three mixes: full-range coefficients and entries, coefficients of
      // -31..31 with entries of 1..64, and full-range coefficients with entries of 1..64. The
      // small mix keeps products within 1984, so it tests the transform without saturation in the
      // dequantiser.
      table[i] = uint16_t(trial % 3 == 0 ? rng() : 1 + rng() % 64);
      if (trial % 3 == 1) coef[i] = int16_t(coef[i] % 32);
    }
    for (const Seq& s : seqs) {
      const int side = s.form.side, step = side + int(rng() % 13);
      const size_t bytes = size_t((side - 1) * step + side);
      Guarded got(bytes), want(bytes);
      memset(got.data(), 0x77, bytes);
      memset(want.data(), 0x77, bytes);
      ASSERT_EQ(s.form.fn(coef, got.data(), step, table), 0);
      int16_t work[64];
      // The dequantiser takes signed entries, so one above 32767 acts as a negative factor here,
      // in contrast to the 1x1 form, which is not in this list.
      ASSERT_EQ(ownrj_Mul_16s(coef, reinterpret_cast<const int16_t*>(table), work, 64), 0);
      ASSERT_EQ(s.kernel(work), 0);
      // The source step of 2 * side bytes means that a reduced kernel leaves its result packed at
      // the front of work: the 2x2 one in the first four values.
      ASSERT_EQ(rvxiAdd128_JPEG_16s8u_C1R(work, 2 * side, want.data(), step, {side, side}), 0);
      ASSERT_EQ(memcmp(got.data(), want.data(), bytes), 0) << s.form.name << " trial " << trial;
      ASSERT_TRUE(got.intact());
    }
  }
}

namespace {

// A slow transcription of the reduced forms from their definition: the
// weights from their cosine formulas, every output of a pass as the sum
// over all eight inputs of weight x input (weight 0 for the frequencies
// that are not read), sums modulo 2^32, the rounding term, an arithmetic
// shift, the low 16 bits; then + 128 and the limit to 0..255.
struct SlowReduced {
  int side;            // 2 or 4
  int64_t w[4][8];     // w[area][frequency]
  int colShift, rowShift;
  int colExtra = 0, rowExtra = 0;  // added to the rounding terms (0: as stated)

  explicit SlowReduced(int k) : side(k) {
    const double pi = acos(-1.0);
    for (int a = 0; a < side; ++a)
      for (int u = 0; u < 8; ++u) {
        double sum = 0;  // the 1-D basis of frequency u summed over the area's samples
        const int n0 = a * (8 / side);
        for (int n = n0; n < n0 + 8 / side; ++n) sum += cos((2 * n + 1) * u * pi / 16);
        // Halves: 65536 sqrt 2 / 4 sum; pairs: 32768 sqrt 2 sum / 2.
        const double scale = side == 2 ? 65536 * sqrt(2.0) / 4 : 32768 * sqrt(2.0) / 2;
        int64_t v = llround(scale * sum);
        if (u == 0) v = side == 2 ? 65536 : 32768;
        if (side == 2 && (u == 5)) v += a == 0 ? -1 : 1;  // the stated 13932, one below the nearest integer
        if (side == 2 && u % 2 == 0 && u > 0) v = 0;        // frequencies 2, 4, 6 are not read
        if (side == 4 && u == 4) v = 0;                      // frequency 4 is not read
        w[a][u] = v;
      }
    colShift = side == 2 ? 13 : 12;
    rowShift = side == 2 ? 22 : 21;
  }
  static int16_t pass(const int64_t* wa, const int16_t* x, int stride, int shift, int extra) {
    uint32_t s = 0;
    for (int k = 0; k < 8; ++k) s += uint32_t(wa[k] * x[k * stride]);
    s += (1u << (shift - 1)) + uint32_t(extra);
    return int16_t(int32_t(s) >> shift);
  }
  std::vector<uint8_t> operator()(const int16_t* coef, const uint16_t* table) const {
    int16_t d[64], mid[4][8], res[16];
    for (int i = 0; i < 64; ++i) {
      const int32_t p = int32_t(coef[i]) * int16_t(table[i]);  // the entry read as signed
      d[i] = int16_t(p < -32768 ? -32768 : p > 32767 ? 32767 : p);
    }
    for (int a = 0; a < side; ++a)
      for (int j = 0; j < 8; ++j) mid[a][j] = pass(w[a], d + j, 8, colShift, colExtra);
    for (int r = 0; r < side; ++r)
      for (int c = 0; c < side; ++c) res[side * r + c] = pass(w[c], mid[r], 1, rowShift, rowExtra);
    std::vector<uint8_t> out(size_t(side) * side);
    for (int i = 0; i < side * side; ++i) out[i] = uint8_t(clamp255(res[i] + 128));
    return out;
  }
};

// The transcription and two variants whose rounding term of one pass (the
// row pass with `row`, else the column pass) is one larger and one smaller.
struct RoundingVariants {
  SlowReduced exact, larger, smaller;
  RoundingVariants(int side, bool row) : exact(side), larger(side), smaller(side) {
    (row ? larger.rowExtra : larger.colExtra) = 1;
    (row ? smaller.rowExtra : smaller.colExtra) = -1;
  }
};

// The inverse of an odd weight modulo a power of two.
uint32_t oddInverse(int64_t weight, uint32_t mod) {
  uint32_t inverse = 1;
  while ((uint32_t(weight) * inverse) % mod != 1) inverse += 2;
  return inverse;
}

}  // namespace

// Both reduced forms equal the slow transcription exactly: random blocks
// over the full 16-bit range and ordinary magnitudes, extreme values,
// every pattern of kept rows and columns (the zero patterns the fast paths
// are chosen by), single coefficients, tables over the full range (entries
// of 32768 and above read as negative), ordinary and 0 entries.
TEST(ReducedIDCT, EqualToASlowTranscription) {
  const SlowReduced slow2(2), slow4(4);
  ASSERT_EQ(slow2.w[0][1], 59384);
  ASSERT_EQ(slow2.w[0][5], 13932);
  ASSERT_EQ(slow4.w[1][3], -35598);
  ASSERT_EQ(slow4.w[2][1], -17393);
  std::mt19937 rng(57);
  for (int trial = 0; trial < 60000; ++trial) {
    int16_t coef[64];
    uint16_t table[64];
    const int tk = trial % 5, vk = (trial / 5) % 4;
    for (int i = 0; i < 64; ++i) {
      table[i] = uint16_t(tk == 0 ? rng() : tk == 1 ? 1 + rng() % 255 : tk == 2 ? 1 + rng() % 8 : tk == 3 ? 32768 + rng() % 32768 : rng() % 3);
      const int v = vk == 0 ? int16_t(rng()) : vk == 1 ? int(rng() % 512) - 256 : vk == 2 ? ((rng() & 1) ? 32767 : -32768) : int(rng() % 16) - 8;
      coef[i] = int16_t(v);
    }
    // Rows and columns kept (the others 0): all, a random subset, or a corner.
    const unsigned pick = unsigned(trial / 20) % 4;
    unsigned rows = 0xff, cols = 0xff;
    if (pick == 1) rows = unsigned(rng()), cols = unsigned(rng());
    if (pick == 2) rows = cols = (trial & 1) ? 0x0f : 0x0b;
    if (pick == 3) rows = 0x0f | (1u << (rng() % 8)), cols = 0x0b | (1u << (rng() % 8));
    for (int i = 0; i < 64; ++i)
      if (!(rows >> (i / 8) & 1) || !(cols >> (i % 8) & 1)) coef[i] = 0;
    if (trial % 17 == 0) {  // one coefficient
      const int pos = int(rng() % 64), v = coef[pos] ? coef[pos] : 1;
      memset(coef, 0, sizeof coef);
      coef[pos] = int16_t(v);
    }
    for (const Form& f : kReduced) {
      const std::vector<uint8_t> want = (f.side == 2 ? slow2 : slow4)(coef, table);
      ASSERT_EQ(run(f, coef, table), want) << f.name << " trial " << trial;
    }
  }
  // Every DC value alone, with extreme and ordinary entries.
  for (uint16_t q : {uint16_t(1), uint16_t(3), uint16_t(255), uint16_t(65535), uint16_t(40000)})
    for (int dc = -32768; dc <= 32767; dc += 1 + (q > 3) * 6) {
      int16_t coef[64] = {};
      uint16_t table[64];
      for (auto& e : table) e = q;
      coef[0] = int16_t(dc);
      for (const Form& f : kReduced)
        ASSERT_EQ(run(f, coef, table), (f.side == 2 ? slow2 : slow4)(coef, table)) << f.name << " DC " << dc << " x " << q;
    }
}

// The rounding term of the column pass on every path that the forms choose
// from the zero coefficients (the top left corner, the corner with the lower
// rows, all columns): random blocks of each shape, with the column pass
// value of area 0 in column 0 put onto a rounding boundary through the
// coefficient of an odd weight (row 1 of the 4x4 form, row 3 of the 2x2
// form, table entry 1), until enough are found on which a rounding term one
// larger or smaller changes the bytes of the transcription; the forms give
// the stated bytes on every block tried.
TEST(ReducedIDCT, ColumnRoundingOnEveryPath) {
  struct Shape {
    int side;
    unsigned rows, cols;  // kept rows and columns; the others 0
  } shapes[] = {{2, 0x0b, 0x0b}, {2, 0xab, 0x0b}, {2, 0x0b, 0xab}, {2, 0xab, 0xab},
                {4, 0x0f, 0x0f}, {4, 0xef, 0x0f}, {4, 0x0f, 0xef}, {4, 0xef, 0xef}};
  std::mt19937 rng(71);
  for (const Shape& sh : shapes) {
    const RoundingVariants v(sh.side, false);
    const SlowReduced &exact = v.exact, &larger = v.larger, &smaller = v.smaller;
    const Form& f = kReduced[sh.side == 2 ? 0 : 1];
    const int k = sh.side == 2 ? 3 : 1;  // the row whose weight in area 0 is odd
    const uint32_t mod = 1u << exact.colShift, bias = mod / 2;
    const uint32_t inverse = oddInverse(exact.w[0][k], mod);
    int found[2] = {}, tried = 0;
    while (tried < 20000 && (found[0] < 4 || found[1] < 4)) {
      ++tried;
      int16_t coef[64] = {};
      uint16_t table[64];
      for (int i = 0; i < 64; ++i) {
        table[i] = uint16_t(1 + rng() % 8);
        if ((sh.rows >> (i / 8) & 1) && (sh.cols >> (i % 8) & 1)) coef[i] = int16_t(int(rng() % 257) - 128);
      }
      // Column 0, area 0: the sum without row k, then row k's value that
      // puts sum + rounding term on 0 or -1 modulo 2^colShift.
      table[8 * k] = 1;
      uint32_t sum = bias;
      for (int r = 0; r < 8; ++r)
        if (r != k) sum += uint32_t(exact.w[0][r] * coef[8 * r] * table[8 * r]);
      const uint32_t target = tried % 2 ? 0 : mod - 1;
      const uint32_t x = ((target - sum) * inverse) % mod;
      coef[8 * k] = int16_t(x >= mod / 2 ? int(x) - int(mod) : int(x));
      const std::vector<uint8_t> want = exact(coef, table);
      found[0] += found[0] < 4 && larger(coef, table) != want;
      found[1] += found[1] < 4 && smaller(coef, table) != want;
      ASSERT_EQ(run(f, coef, table), want) << f.name << " rows " << sh.rows << " cols " << sh.cols;
    }
    EXPECT_EQ(found[0], 4) << f.name << " rows " << sh.rows << " cols " << sh.cols;
    EXPECT_EQ(found[1], 4) << f.name << " rows " << sh.rows << " cols " << sh.cols;
  }
}

// The rounding term of the row pass, on the same paths: blocks built so that
// the row pass sum of the top left result lies on a rounding boundary
// (0 or -1 modulo 2^rowShift with the term).  The intermediate values of
// the top row are chosen first: those of columns other than 0 and the
// column k of an odd weight at random, the one of column k from the low
// bits (weight 2^p of column 0 is a power of two), the one of column 0 from
// the high bits; then each column gets row 0 = value / 8 (its weight in
// the column pass is 8 2^colShift) and rows 1 and 3 small values that give
// the remainder.  The forms give the stated bytes on every block built.
TEST(ReducedIDCT, RowRoundingOnEveryPath) {
  struct Shape {
    int side;
    bool lower, right;  // values in rows 5 and 7 of columns 0..3; in column 5
  } shapes[] = {{2, false, false}, {2, true, false}, {2, false, true}, {4, false, false}, {4, true, false}, {4, false, true}};
  std::mt19937 rng(83);
  for (const Shape& sh : shapes) {
    const RoundingVariants v(sh.side, true);
    const SlowReduced &exact = v.exact, &larger = v.larger, &smaller = v.smaller;
    const Form& f = kReduced[sh.side == 2 ? 0 : 1];
    const int64_t* wr = exact.w[0];
    const int k = sh.side == 2 ? 3 : 1, p = sh.side == 2 ? 16 : 15;  // column k: an odd weight; column 0: 2^p
    const uint32_t lowMod = 1u << p, rowMod = 1u << exact.rowShift;
    const uint32_t inverse = oddInverse(wr[k], lowMod);
    uint16_t table[64];
    for (auto& e : table) e = 1;
    int found[2] = {}, built = 0;
    for (int tried = 0; tried < 20000 && (found[0] < 4 || found[1] < 4); ++tried) {
      // Intermediate values t[j] of the top row.
      int t[8] = {};
      for (int j = 1; j < 8; ++j)
        if (j != k && wr[j] != 0 && (j < 4 || (sh.right && j == 5))) t[j] = int(rng() % 201) - 100;
      const uint32_t target = tried % 2 ? 0 : rowMod - 1;
      uint32_t sum = rowMod / 2;
      for (int j = 1; j < 8; ++j) sum += uint32_t(wr[j] * t[j]);
      const uint32_t tk = ((target - sum) * inverse) % lowMod;
      t[k] = tk >= lowMod / 2 ? int(tk) - int(lowMod) : int(tk);
      sum += uint32_t(wr[k] * t[k]);
      t[0] = int(((target - sum) >> p) % (rowMod >> p));
      // Coefficients that give these values in area 0 of the column pass.
      int16_t coef[64] = {};
      bool ok = true;
      for (int j = 0; j < 8 && ok; ++j) {
        if (t[j] == 0) continue;
        const int a = t[j] >= 0 ? t[j] / 8 : -((-t[j] + 7) / 8), r = t[j] - 8 * a;
        int64_t extra = 0;
        if (sh.lower && j < 4) {
          coef[40 + j] = int16_t(int(rng() % 9) - 4);
          coef[56 + j] = int16_t(int(rng() % 9) - 4);
          extra = exact.w[0][5] * coef[40 + j] + exact.w[0][7] * coef[56 + j];
        }
        bool hit = false;
        for (int x1 = -24; x1 <= 24 && !hit; ++x1)
          for (int x3 = -24; x3 <= 24 && !hit; ++x3) {
            const int64_t e = exact.w[0][1] * x1 + exact.w[0][3] * x3 + extra + (1 << (exact.colShift - 1));
            if ((e >> exact.colShift) == r) {
              coef[j] = int16_t(a), coef[8 + j] = int16_t(x1), coef[24 + j] = int16_t(x3);
              hit = true;
            }
          }
        ok = hit;
      }
      if (!ok) continue;
      ++built;
      const std::vector<uint8_t> want = exact(coef, table);
      found[0] += found[0] < 4 && larger(coef, table) != want;
      found[1] += found[1] < 4 && smaller(coef, table) != want;
      ASSERT_EQ(run(f, coef, table), want) << f.name << " lower " << sh.lower << " right " << sh.right;
    }
    EXPECT_EQ(found[0], 4) << f.name << " lower " << sh.lower << " right " << sh.right << " built " << built;
    EXPECT_EQ(found[1], 4) << f.name << " lower " << sh.lower << " right " << sh.right << " built " << built;
  }
}
