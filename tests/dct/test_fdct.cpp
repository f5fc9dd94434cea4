/*
 * Checks the forward 8x8 integer DCT with quantisation in its three forms: 16-bit to a separate
 * block, 16-bit in place, and 8-bit with a row step. Samples travel as level-shifted values in a
 * row-major block, and the 8-bit form receives the same values plus 128, so one expected result
 * serves all three. The references are listed values, a double-precision DCT, the scalar kernels
 * run in sequence, and a slow 64-bit transcription that shares no code with the library. Table
 * entries are multipliers in units of 1/32768. The generators have fixed seeds, so a failing trial
 * number can be reproduced.
 */
#include <gtest/gtest.h>
#include <math.h>

#include <algorithm>
#include <random>
#include <vector>

#include "common/testutil.h"
#include "dct/dctint.h"
#include "dct_ref.h"
#include "rvxj.h"

using rvxtest::Guarded;

namespace {

// Row-major: row r, column c is v[8 * r + c]. It has no initialiser, so a plain local holds
// indeterminate values until filled, and its 64 values of two bytes are the 128 that the memcmp
// calls compare.
struct Block {
  int16_t v[64];
};

uint16_t kUnit[64];  // 32768 everywhere: quantisation leaves every value as it is
// Initialising this constant runs the loop before main starts the tests. With the table left at
// its static zeros, products would all quantise to 0.
const bool kUnitInit = [] {
  for (auto& e : kUnit) e = 32768;
  return true;
}();

// Uses EXPECT because gtest's ASSERT macros need a function that returns void.
Block fwd16(const Block& in, const uint16_t* table = kUnit) {
  Block out;
  EXPECT_EQ(rvxiDCTQuantFwd8x8_JPEG_16s_C1(in.v, out.v, table), 0);
  return out;
}

// The scalar composition: transform kernel, then the quantiser.
Block scalarFwd(const Block& in, const uint16_t* table) {
  // The second call quantises out.v onto itself. The 15 is the scale: each product is divided by
  // 2^15, so an entry of 16384 halves its coefficient.
  Block out;
  EXPECT_EQ(ownrj_DCT8x8Fwd_16s(in.v, out.v), 0);
  EXPECT_EQ(ownrj_Mul_16u16s_Sfs(table, out.v, out.v, 64, 15), 0);
  return out;
}

// The default bounds are those of 8-bit samples after subtracting 128. Callers that also build
// bytes by adding 128 depend on staying within them.
Block randomSamples(std::mt19937& rng, int lo = -128, int hi = 127) {
  std::uniform_int_distribution<int> d(lo, hi);
  Block b;
  for (auto& x : b.v) x = int16_t(d(rng));
  return b;
}

// Returns eight blocks: three flat ones, two checkerboards, two column stripes and one of
// quadrants. The second phase swaps 127 and -128, so both signs of each pattern occur.
std::vector<Block> extremeBlocks() {
  std::vector<Block> out;
  Block b;
  for (int fill : {-128, 127, 0}) {
    for (auto& x : b.v) x = int16_t(fill);
    out.push_back(b);
  }
  for (int phase = 0; phase < 2; ++phase) {
    for (int i = 0; i < 64; ++i) b.v[i] = ((i / 8 + i % 8 + phase) % 2) ? -128 : 127;
    out.push_back(b);  // checkerboards
    for (int i = 0; i < 64; ++i) b.v[i] = ((i % 8 + phase) % 2) ? -128 : 127;
    out.push_back(b);  // stripes
  }
  // The top-left and bottom-right 4x4 quadrants are 127 and the other two -128.
  for (int i = 0; i < 64; ++i) b.v[i] = (i % 8 < 4) == (i / 8 < 4) ? 127 : -128;
  out.push_back(b);
  return out;
}

}  // namespace

// Position 0 is the sum of the samples divided by 8: 64 * 127 / 8 = 1016, and for the ramp, whose
// mean is -72, 64 * -72 / 8 = -576. The single 100 gives 12.5, listed as 13 because the integer
// transform rounds that half upwards.
TEST(ForwardDCT, WorkedExamples) {
  Block all127, allm128, single, ramp, checker;
  for (int i = 0; i < 64; ++i) {
    all127.v[i] = 127;
    allm128.v[i] = -128;
    single.v[i] = 0;
    ramp.v[i] = int16_t(-128 + 16 * (i % 8));
    checker.v[i] = (i / 8 + i % 8) % 2 == 0 ? 127 : -128;
  }
  single.v[0] = 100;
  struct Case {
    const char* name;
    Block in;
    std::vector<std::pair<int, int>> want;  // (position, value); others 0 unless listed
    // When true, positions missing from the list must be 0; when false, they are not compared at
    // all.
    bool onlyListed;
  } cases[] = {
      {"all 127", all127, {{0, 1016}}, true},
      {"all -128", allm128, {{0, -1024}}, true},
      {"single 100", single, {{0, 13}, {1, 17}, {2, 16}, {3, 15}, {4, 13}, {5, 10}, {6, 7}, {7, 3},
                              {56, 3}, {57, 5}, {58, 5}, {59, 4}, {60, 3}, {61, 3}, {62, 2}, {63, 1}}, false},
      {"ramp", ramp, {{0, -576}, {1, -291}, {2, 0}, {3, -30}, {4, 0}, {5, -9}, {6, 0}, {7, -2}}, true},
      {"checkerboard", checker, {{0, -4}, {56, 0}, {57, 167}, {58, 0}, {59, 197}, {60, 0}, {61, 294}, {62, 0}, {63, 837}}, false},
  };
  for (const Case& c : cases) {
    const Block out = fwd16(c.in);
    std::vector<int> want(64, 0);
    for (auto [pos, v] : c.want) want[pos] = v;
    for (int i = 0; i < 64; ++i) {
      const bool listed = std::any_of(c.want.begin(), c.want.end(), [&](auto& p) { return p.first == i; });
      if (listed || c.onlyListed) {
        EXPECT_EQ(out.v[i], want[i]) << c.name << " at " << i;
      }
    }
  }
  // With quantisation: 1016 / 16 = 63.5 goes to the even 64.
  uint16_t steps16[64];
  // 2048 / 32768 is 1/16. The product 1016 * 2048 is 63 * 32768 + 16384, an exact tie, and since
  // 63 is odd it moves up to 64.
  for (auto& e : steps16) e = 2048;
  EXPECT_EQ(fwd16(all127, steps16).v[0], 64);
}

// Every form within +-1 of the double-precision DCT of the level-shifted
// samples (unit table), on random and extreme blocks.
TEST(ForwardDCT, WithinOneOfDoublePrecision) {
  std::mt19937 rng(1);
  std::vector<Block> blocks = extremeBlocks();
  for (int n = 0; n < 3000; ++n) blocks.push_back(randomSamples(rng));
  // Low-contrast blocks: 56 adjacent levels whose lower end moves from -128 to 71. The upper end
  // reaches at most 126, so adding 128 still fits a byte.
  for (int n = 0; n < 500; ++n) blocks.push_back(randomSamples(rng, -128 + n % 200, -128 + n % 200 + 55));
  int worst = 0;
  for (const Block& b : blocks) {
    double f[64], F[64];
    uint8_t px[64];
    for (int i = 0; i < 64; ++i) f[i] = b.v[i], px[i] = uint8_t(b.v[i] + 128);
    dctref::forward(f, F);
    Block a = fwd16(b), c = b, d;
    ASSERT_EQ(rvxiDCTQuantFwd8x8_JPEG_16s_C1I(c.v, kUnit), 0);
    ASSERT_EQ(rvxiDCTQuantFwd8x8LS_JPEG_8u16s_C1R(px, 8, d.v, kUnit), 0);
    for (int i = 0; i < 64; ++i) {
      // Rounds the error up to a whole number: 0.2 counts as 1, exactly 1.0 stays 1, and 1.1
      // becomes 2.
      const int err = int(fabs(a.v[i] - F[i]) + 0.999999);
      worst = std::max(worst, err);
      ASSERT_LE(fabs(a.v[i] - F[i]), 1.0) << i << ": " << a.v[i] << " vs " << F[i];
      // The other two forms are held to exact equality with the first, which extends its error
      // bound to them.
      ASSERT_EQ(c.v[i], a.v[i]);
      ASSERT_EQ(d.v[i], a.v[i]);
    }
  }
  EXPECT_LE(worst, 1);
}

// The vector paths (8-bit form, and 16-bit input in -128..127) give the bits
// of the scalar kernels for every source and destination alignment and step.
TEST(ForwardDCT, VectorEqualsScalarAllAlignments) {
  std::mt19937 rng(2);
  for (int trial = 0; trial < 200; ++trial) {
    const Block in = trial < 8 ? extremeBlocks()[trial % 7] : randomSamples(rng);
    uint16_t table[64];
    // Two trials in three use truncated reciprocals of steps 1 to 255, giving entries from 32768
    // down to 128; the rest use arbitrary 16-bit entries.
    for (int i = 0; i < 64; ++i) table[i] = uint16_t(trial % 3 == 0 ? rng() : 32768 / (1 + rng() % 255));
    // The largest entry, a factor just under 2, visits a different position as the trials advance.
    if (trial % 5 == 0) table[trial % 64] = 65535;
    const Block want = scalarFwd(in, table);
    // The source offset changes with each trial and the destination offset after every 16, so
    // their combinations vary. Clearing the low bit below keeps the int16_t pointers on even
    // addresses; only the byte source uses odd offsets.
    const int off = trial % 16, doff = (trial / 16) % 16;
    const int step = 8 + (trial % 7) * 3;
    // The 16 spare bytes make room for the offsets. With a step of at least 8, the last source row
    // ends at off + 7 * step + 8, which fits even for off = 15.
    Guarded src(8 * step + 16), dst(128 + 16), src16(128 + 16);
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 8; ++c) src.data()[off + r * step + c] = uint8_t(in.v[8 * r + c] + 128);
    int16_t* d = reinterpret_cast<int16_t*>(dst.data() + (doff & ~1));
    ASSERT_EQ(rvxiDCTQuantFwd8x8LS_JPEG_8u16s_C1R(src.data() + off, step, d, table), 0);
    ASSERT_EQ(memcmp(d, want.v, 128), 0) << trial;
    ASSERT_TRUE(dst.intact());
    int16_t* s16 = reinterpret_cast<int16_t*>(src16.data() + (off & ~1));
    memcpy(s16, in.v, 128);
    ASSERT_EQ(rvxiDCTQuantFwd8x8_JPEG_16s_C1(s16, d, table), 0);
    ASSERT_EQ(memcmp(d, want.v, 128), 0) << trial;
    ASSERT_EQ(memcmp(s16, in.v, 128), 0);  // the source is only read
    // Must come last: it overwrites s16, which until here served as the source and was checked to
    // be unchanged.
    ASSERT_EQ(rvxiDCTQuantFwd8x8_JPEG_16s_C1I(s16, table), 0);
    ASSERT_EQ(memcmp(s16, want.v, 128), 0) << trial;
    ASSERT_TRUE(dst.intact() && src16.intact());
  }
}

// 16-bit input outside -128..127 takes the scalar path: no undefined
// behaviour (the sanitizer build checks), the same bits in both 16-bit forms,
// and only the destination written.
TEST(ForwardDCT, FullRangeInputIsDeterministic) {
  std::mt19937 rng(3);
  for (int trial = 0; trial < 300; ++trial) {
    Block in;
    for (auto& x : in.v) x = int16_t(rng());
    if (trial == 0) {
      for (auto& x : in.v) x = -32768;
    }
    if (trial == 1) {
      for (int i = 0; i < 64; ++i) in.v[i] = (i / 8 + i % 8) % 2 ? -32768 : 32767;
    }
    // Sample 17 alone is out of range, so a range test that looked at only part of the block could
    // miss it.
    if (trial == 2) { in = randomSamples(rng); in.v[17] = 128; }  // one value just out of range
    uint16_t table[64];
    for (auto& e : table) e = uint16_t(rng());
    // The reference is the library's own scalar kernels, so this test establishes identical bits,
    // not accuracy, for such large inputs.
    const Block want = scalarFwd(in, table);
    Guarded dst(128);
    ASSERT_EQ(rvxiDCTQuantFwd8x8_JPEG_16s_C1(in.v, reinterpret_cast<int16_t*>(dst.data()), table), 0);
    ASSERT_EQ(memcmp(dst.data(), want.v, 128), 0);
    ASSERT_TRUE(dst.intact());
    Block c = in;
    ASSERT_EQ(rvxiDCTQuantFwd8x8_JPEG_16s_C1I(c.v, table), 0);
    ASSERT_EQ(memcmp(c.v, want.v, 128), 0);
  }
}

// The calls run while the array is being initialised, and the loop only compares their results.
// The expected order is source and destination pointers, then step, then table: step 0 with a null
// table gives -14, while step 8 with a null table gives -8.
TEST(ForwardDCT, CheckOrder) {
  uint8_t px[64] = {};
  Block b{}, before{};
  struct Case {
    const char* name;
    RvxStatus got, want;
  } cases[] = {
      {"8u null src", rvxiDCTQuantFwd8x8LS_JPEG_8u16s_C1R(nullptr, 0, b.v, nullptr), -8},
      {"8u null dst", rvxiDCTQuantFwd8x8LS_JPEG_8u16s_C1R(px, 0, nullptr, nullptr), -8},
      {"8u step 0 before table", rvxiDCTQuantFwd8x8LS_JPEG_8u16s_C1R(px, 0, b.v, nullptr), -14},
      {"8u null table", rvxiDCTQuantFwd8x8LS_JPEG_8u16s_C1R(px, 8, b.v, nullptr), -8},
      {"16s null src", rvxiDCTQuantFwd8x8_JPEG_16s_C1(nullptr, b.v, kUnit), -8},
      {"16s null dst", rvxiDCTQuantFwd8x8_JPEG_16s_C1(b.v, nullptr, kUnit), -8},
      {"16s null table", rvxiDCTQuantFwd8x8_JPEG_16s_C1(before.v, b.v, nullptr), -8},
      {"16s I null block", rvxiDCTQuantFwd8x8_JPEG_16s_C1I(nullptr, kUnit), -8},
      {"16s I null table", rvxiDCTQuantFwd8x8_JPEG_16s_C1I(b.v, nullptr), -8},
      {"kernel I null", ownrj_DCT8x8Fwd_16s_I(nullptr), -8},
      {"kernel null dst", ownrj_DCT8x8Fwd_16s(b.v, nullptr), -8},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.name;
  // b is the destination of several rejected calls. The zero bytes in px stand for samples of
  // -128, whose transform is not zero, so output from the 8-bit form would show here.
  for (int i = 0; i < 64; ++i) ASSERT_EQ(b.v[i], 0);
}

// Many blocks, values drawn mostly from the ends of the range, 8-bit
// sources read with every step from 1 (overlapping rows) to 24.
TEST(ForwardDCT, VectorEqualsScalarManyBlocksAndSteps) {
  std::mt19937 rng(4);
  uint16_t table[64];
  for (int trial = 0; trial < 20000; ++trial) {
    const int step = 1 + trial % 24;
    // Exactly the bytes the eight rows span, with no padding after the last: 15 bytes at step 1,
    // where neighbouring rows share seven.
    std::vector<uint8_t> src(size_t(7 * step + 8));
    const int mode = trial % 4;
    for (auto& b : src) {
      const uint32_t r = rng();
      // Modes 2 and 3 give 255 half the time, 0 a quarter of the time, and otherwise a byte taken
      // from higher bits of r, independent of the two bits that made the choice.
      b = mode == 0 ? uint8_t(r) : mode == 1 ? ((r & 1) ? 255 : 0) : uint8_t((r & 3) == 0 ? r >> 8 : (r & 2) ? 255 : 0);
    }
    // Trial 0 fills the table before its first use. Each random table lasts one trial, and the
    // unit table set in the next stays for the remaining 48 of the fifty.
    if (trial % 50 == 0)
      for (auto& e : table) e = uint16_t(rng());
    else if (trial % 50 == 1)
      for (auto& e : table) e = 32768;
    Block in;
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 8; ++c) in.v[8 * r + c] = int16_t(src[size_t(r) * step + c] - 128);
    const Block want = scalarFwd(in, table);
    Block got;
    ASSERT_EQ(rvxiDCTQuantFwd8x8LS_JPEG_8u16s_C1R(src.data(), step, got.v, table), 0);
    ASSERT_EQ(memcmp(got.v, want.v, 128), 0) << trial;
    ASSERT_EQ(rvxiDCTQuantFwd8x8_JPEG_16s_C1(in.v, got.v, table), 0);
    ASSERT_EQ(memcmp(got.v, want.v, 128), 0) << trial;
  }
}

namespace {

// A slow transcription of the stated transform, on 64-bit integers: one
// 8-point pass (row or column form), the row results held as 16-bit values.
void slowPass(const int64_t x[8], int64_t y[8], bool column) {
  // Sums of mirrored samples feed outputs 0, 2, 4 and 6; differences feed 1, 3, 5 and 7.
  const int64_t a07 = x[0] + x[7], a16 = x[1] + x[6], a25 = x[2] + x[5], a34 = x[3] + x[4];
  const int64_t b07 = x[0] - x[7], b16 = x[1] - x[6], b25 = x[2] - x[5], b34 = x[3] - x[4];
  const int64_t t0 = a07 + a34, t1 = a16 + a25, e0 = a07 - a34, e1 = a16 - a25;
  const int64_t z1 = (e0 + e1) * 17734;
  // Adding 2048, half of 2^12, before the shift rounds to nearest, with halves going upwards. This
  // relies on right shifts of negative values rounding down. The order matters for exact bits: p
  // and q are rounded here, before they enter the later products.
  const int64_t p = (b07 * 46341 + 2048) >> 12, q = (b34 * 46341 + 2048) >> 12;
  const int64_t u = 8 * (b16 + b25), w = 8 * (b16 - b25);
  const int64_t o1 = p + u, o2 = p - u, o3 = q + w, o4 = q - w;
  const int64_t z2 = (o1 + o3) * 799, z3 = (o2 + o4) * 3406;
  const int64_t n[8] = {0, z2 + o1 * 3218, e0 * 25080 + z1, z3 - o4 * 5681, 0, z3 - o2 * 1130, z1 - e1 * 60547, z2 - o3 * 4816};
  // The column form shifts nine bits further than the row form. Outputs 0 and 4 keep the same
  // ratio, 8 against 1/64, so all outputs share one scale. Entries 0 and 4 of n are placeholders,
  // replaced by the two assignments that follow.
  for (int k = 0; k < 8; ++k) y[k] = column ? (n[k] + (int64_t{1} << 20)) >> 21 : (n[k] + 2048) >> 12;
  y[0] = column ? (t0 + t1 + 32) >> 6 : 8 * (t0 + t1);
  y[4] = column ? (t0 - t1 + 32) >> 6 : 8 * (t0 - t1);
}

// Rows, then columns, then c * e / 2^15 rounded half to even and saturated.
Block slowForward(const Block& in, const uint16_t* table) {
  int64_t rows[64], out[64];
  for (int r = 0; r < 8; ++r) {
    int64_t x[8], y[8];
    for (int c = 0; c < 8; ++c) x[c] = in.v[8 * r + c];
    slowPass(x, y, false);
    // Samples of magnitude up to 128 give a first row output of at most 8 * 8 * 128 = 8192, well
    // inside 16 bits.
    for (int c = 0; c < 8; ++c) rows[8 * r + c] = int16_t(y[c]);
  }
  for (int c = 0; c < 8; ++c) {
    int64_t x[8], y[8];
    for (int r = 0; r < 8; ++r) x[r] = rows[8 * r + c];
    slowPass(x, y, true);
    for (int r = 0; r < 8; ++r) out[8 * r + c] = int16_t(y[r]);
  }
  Block b;
  for (int i = 0; i < 64; ++i) {
    const int64_t prod = out[i] * table[i];
    // The shift rounds down, so rem lies in 0..32767 for negative products too. For -1 * 16384, r
    // is -1 and rem 16384; r is odd, so the tie goes to 0. For 3 * 16384, r goes from 1 to 2.
    int64_t r = prod >> 15;
    const int64_t rem = prod - r * 32768;
    if (rem > 16384 || (rem == 16384 && (r & 1))) ++r;
    // Entries above 32768 enlarge the value, so it can leave the 16-bit range: 20000 with entry
    // 65535 is about 39999 and becomes 32767.
    b.v[i] = int16_t(std::clamp<int64_t>(r, -32768, 32767));
  }
  return b;
}

}  // namespace

// All three forms equal the slow transcription exactly, on photograph blocks,
// random and extreme blocks, with tables of every kind: steps of quality
// tables, random entries, entries at and above 32768 (steps below 1), 65535;
// and tables whose entries all lie below 32768 (steps of 2 or more, random
// entries, powers of two, whose products meet the ties of the rounding).
TEST(ForwardDCT, EqualToASlowTranscription) {
  std::vector<Block> blocks = extremeBlocks();
  const rvxtest::Image img = rvxtest::readPhoto("coffee.ppm");
  ASSERT_GT(img.width, 0);
  for (int by = 0; by + 8 <= img.height; by += 16)
    for (int bx = 0; bx + 8 <= img.width; bx += 16) {
      Block b;
      // Takes the second of the three bytes of each pixel and shifts it to -128..127.
      for (int i = 0; i < 64; ++i) b.v[i] = int16_t(img.pixels[(size_t(by + i / 8) * img.width + bx + i % 8) * 3 + 1] - 128);
      blocks.push_back(b);
    }
  std::mt19937 rng(5);
  for (int n = 0; n < 4000; ++n) {
    Block b = randomSamples(rng);
    // Odd-numbered blocks keep about a quarter of their random values and push the others to one
    // end of the range.
    if (n % 2)
      for (auto& x : b.v) x = (rng() & 3) == 0 ? x : (rng() & 1) ? 127 : -128;
    blocks.push_back(b);
  }
  std::vector<std::vector<uint16_t>> tables;
  for (int kind = 0; kind < 9; ++kind) {
    std::vector<uint16_t> t(64);
    for (int i = 0; i < 64; ++i) {
      const uint32_t r = rng();
      const int step = 1 + (i * 7 + kind * 13) % 120, wide = 2 + (i * 37 + r % 7) % 254;
      // Kinds 0 and 6 are rounded reciprocals: step 16 gives 2048. In kind 6 the step is at least
      // 2, so entries stop at 16384. Kinds 3 and 5 sit around 32768, the first entry too large for
      // a signed 16-bit value.
      t[i] = kind == 0 ? uint16_t((32768 + step / 2) / step) : kind == 1 ? uint16_t(r) : kind == 2 ? uint16_t(32768 + r % 32768)
           : kind == 3 ? uint16_t(32768 + r % 2) : kind == 4 ? uint16_t(65535) : kind == 5 ? uint16_t(i % 2 ? 32767 : 32768)
           : kind == 6 ? uint16_t((32768 + wide / 2) / wide) : kind == 7 ? uint16_t(1 + r % 32767) : uint16_t(1u << (r % 15));
    }
    tables.push_back(t);
  }
  long checked = 0;
  for (size_t n = 0; n < blocks.size(); ++n) {
    const Block& in = blocks[n];
    // Each block meets one table, chosen in rotation among the nine.
    const uint16_t* table = tables[n % tables.size()].data();
    const Block want = slowForward(in, table);
    Block got, inPlace = in;
    uint8_t px[64];
    for (int i = 0; i < 64; ++i) px[i] = uint8_t(in.v[i] + 128);
    ASSERT_EQ(rvxiDCTQuantFwd8x8_JPEG_16s_C1(in.v, got.v, table), 0);
    ASSERT_EQ(memcmp(got.v, want.v, 128), 0) << "16s, block " << n;
    ASSERT_EQ(rvxiDCTQuantFwd8x8_JPEG_16s_C1I(inPlace.v, table), 0);
    ASSERT_EQ(memcmp(inPlace.v, want.v, 128), 0) << "16s in place, block " << n;
    ASSERT_EQ(rvxiDCTQuantFwd8x8LS_JPEG_8u16s_C1R(px, 8, got.v, table), 0);
    ASSERT_EQ(memcmp(got.v, want.v, 128), 0) << "8u, block " << n;
    ++checked;
  }
  // The extreme and random blocks number 4008, so passing this also requires more than 492 blocks
  // from the photograph.
  EXPECT_GT(checked, 4500);
}

// 16-bit blocks of -128 and 128 only, just outside the vector path's range:
// both 16-bit forms equal the slow transcription (no test of the range may
// let 128 through where it is not exact).
TEST(ForwardDCT, BlocksAtTheRangeEdgeEqualTheSlowTranscription) {
  std::mt19937 rng(11);
  for (int n = 0; n < 400; ++n) {
    Block in;
    const uint32_t density = 1 + n % 8;
    // The share of 128 rises from one eighth to the whole block as n advances. The 8-bit form is
    // left out because 128 + 128 does not fit a byte.
    for (auto& x : in.v) x = (rng() % 8) < density ? 128 : -128;
    uint16_t table[64];
    for (auto& e : table) e = n % 2 ? uint16_t(rng()) : uint16_t(1 + rng() % 32767);
    const Block want = slowForward(in, table);
    Block got, inPlace = in;
    ASSERT_EQ(rvxiDCTQuantFwd8x8_JPEG_16s_C1(in.v, got.v, table), 0);
    ASSERT_EQ(memcmp(got.v, want.v, 128), 0) << "16s, block " << n;
    ASSERT_EQ(rvxiDCTQuantFwd8x8_JPEG_16s_C1I(inPlace.v, table), 0);
    ASSERT_EQ(memcmp(inPlace.v, want.v, 128), 0) << "16s in place, block " << n;
  }
}
