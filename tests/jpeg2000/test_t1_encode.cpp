// The code-block encoder: argument checks, pass and segment counts, the
// distortion figures against a direct double-precision computation, output
// independent of the buffer sizes, rates, and the raw packer's padding.
#include <gtest/gtest.h>
#include <math.h>
#include <string.h>

#include <random>
#include <vector>

#include "jpeg2000/t1_private.h"
#include "jpeg2000/t1_testutil.h"
#include "rvxj.h"

namespace {

// Owns one encoder state for the length of a test. A failed allocation is recorded by EXPECT but
// does not stop the test. The w and h given here are the limit for later loads: a block larger in
// either direction is refused.
struct Enc {
  RvxiEncodeState_JPEG2K* s = nullptr;
  explicit Enc(int w = 64, int h = 64) { EXPECT_EQ(rvxiEncodeInitAlloc_JPEG2K(&s, {w, h}), 0); }
  ~Enc() { rvxiEncodeFree_JPEG2K(s); }
};

TEST(T1Encode, LoadChecksInOrder) {
  Enc enc(8, 8);
  int32_t src[64] = {5};
  int a, b, c;
  // Passes every checked argument through, including the first output pointer, so that several can
  // be wrong at once. On success b receives the pass count and c the segment count, which later
  // serve as the first indices out of range.
  auto load = [&](const int32_t* p, int step, RvxiRoiSize sz, RvxiEncodeState_JPEG2K* s, int mag, int* pa) {
    return rvxiEncodeLoadCodeBlock_JPEG2K_32s_C1R(p, step, sz, s, 0, mag, 0, 0, 0, pa, &b, &c);
  };
  EXPECT_EQ(load(src, 32, {8, 8}, nullptr, 31, &a), rvxStatusNullPointer);
  // Flipping one bit of the tag makes the state unrecognisable, and the same XOR restores it. The
  // load between them also has a null source, zero step, zero size and null output, so its result
  // shows that the tag is tested before all of these.
  enc.s->tag ^= 1;
  EXPECT_EQ(load(nullptr, 0, {0, 0}, enc.s, 31, nullptr), rvxStatusBadState);
  enc.s->tag ^= 1;
  EXPECT_EQ(load(nullptr, 0, {0, 0}, enc.s, 31, nullptr), rvxStatusNullPointer);
  // Each call from here repairs the fault reported before it and keeps the later ones: size is
  // judged before the source pointer, and the source pointer before the step.
  EXPECT_EQ(load(nullptr, 0, {8, 0}, enc.s, 31, &a), rvxStatusBadSize);
  EXPECT_EQ(load(nullptr, 0, {0, 8}, enc.s, 31, &a), rvxStatusBadSize);
  EXPECT_EQ(load(nullptr, 0, {8, 8}, enc.s, 31, &a), rvxStatusNullPointer);
  EXPECT_EQ(load(src, 0, {8, 8}, enc.s, 31, &a), rvxStatusBadStep);
  // Beyond the allocated size, or more than 31 planes: refused.
  EXPECT_EQ(load(src, 32, {9, 8}, enc.s, 31, &a), rvxStatusBadSize);
  EXPECT_EQ(load(src, 32, {8, 9}, enc.s, 31, &a), rvxStatusBadSize);
  EXPECT_EQ(load(src, 32, {8, 8}, enc.s, 32, &a), rvxStatusOutOfRange);
  // This successful load is needed by the checks below, which use its counts. The only nonzero
  // sample is 5, three planes, so b becomes 1 + 3 * 2 = 7 and valid pass indices are 0 to 6.
  EXPECT_EQ(load(src, 32, {8, 8}, enc.s, 31, &a), 0);

  uint8_t buf[16];
  int len = 16, nf;
  double d;
  EXPECT_EQ(rvxiEncodeStoreBits_JPEG2K_1u(buf, &len, nullptr, &nf), rvxStatusNullPointer);
  enc.s->tag ^= 1;
  EXPECT_EQ(rvxiEncodeStoreBits_JPEG2K_1u(nullptr, nullptr, enc.s, nullptr), rvxStatusBadState);
  EXPECT_EQ(rvxiEncodeGetDist_JPEG2K(enc.s, 0, nullptr), rvxStatusBadState);
  EXPECT_EQ(rvxiEncodeGetRate_JPEG2K(enc.s, 0, nullptr), rvxStatusBadState);
  EXPECT_EQ(rvxiEncodeGetTermPassLen_JPEG2K(enc.s, 0, nullptr), rvxStatusBadState);
  enc.s->tag ^= 1;
  EXPECT_EQ(rvxiEncodeStoreBits_JPEG2K_1u(nullptr, &len, enc.s, &nf), rvxStatusNullPointer);
  EXPECT_EQ(rvxiEncodeStoreBits_JPEG2K_1u(buf, &len, enc.s, nullptr), rvxStatusNullPointer);
  len = 0;
  EXPECT_EQ(rvxiEncodeStoreBits_JPEG2K_1u(buf, &len, enc.s, &nf), rvxStatusBadSize);
  EXPECT_EQ(rvxiEncodeGetDist_JPEG2K(enc.s, 0, nullptr), rvxStatusNullPointer);
  EXPECT_EQ(rvxiEncodeGetDist_JPEG2K(enc.s, b, &d), rvxStatusBadPassIndex);
  EXPECT_EQ(rvxiEncodeGetDist_JPEG2K(enc.s, -1, &d), rvxStatusBadPassIndex);
  EXPECT_EQ(rvxiEncodeGetRate_JPEG2K(enc.s, b, &len), rvxStatusBadPassIndex);
  EXPECT_EQ(rvxiEncodeGetTermPassLen_JPEG2K(enc.s, c, &len), rvxStatusBadPassIndex);
  EXPECT_EQ(rvxiEncodeGetTermPassLen_JPEG2K(enc.s, -1, &len), rvxStatusBadPassIndex);

  // A state never loaded has no pass.
  Enc fresh(4, 4);
  EXPECT_EQ(rvxiEncodeGetDist_JPEG2K(fresh.s, 0, &d), rvxStatusBadPassIndex);
  EXPECT_EQ(rvxiEncodeGetRate_JPEG2K(fresh.s, 0, &len), rvxStatusBadPassIndex);
}

TEST(T1Encode, PassAndSegmentCounts) {
  Enc enc(8, 8);
  std::vector<int32_t> v(64, 0);
  int sf, np, ns;
  auto load = [&](int mag, int flags) {
    EXPECT_EQ(rvxiEncodeLoadCodeBlock_JPEG2K_32s_C1R(v.data(), 32, {8, 8}, enc.s, 0, mag, 0, 0, flags, &sf, &np, &ns),
              0);
  };
  // An all-zero block has no planes and no passes, yet still counts one segment, of length 0.
  // Storing it must succeed with nothing written; nf starts at 1 so that the 0 has to come from
  // the call.
  load(31, 0);
  EXPECT_EQ(sf, 0);
  EXPECT_EQ(np, 0);
  EXPECT_EQ(ns, 1);
  uint8_t buf[4];
  int len = 4, nf = 1;
  EXPECT_EQ(rvxiEncodeStoreBits_JPEG2K_1u(buf, &len, enc.s, &nf), 0);
  EXPECT_EQ(len, 0);
  EXPECT_EQ(nf, 0);
  EXPECT_EQ(rvxiEncodeGetTermPassLen_JPEG2K(enc.s, 0, &len), 0);
  EXPECT_EQ(len, 0);
  // With every pass terminated there is one segment per pass, so no passes means no segments.
  load(31, rvxJ2KStyleTermAll);
  EXPECT_EQ(ns, 0);

  // Samples are sign and magnitude: bit 31 is the sign and the low 31 bits the magnitude, so this
  // is -1 and not a large negative number. One plane gives a single cleanup pass.
  v[5] = static_cast<int32_t>(0x80000001u);
  load(31, 0);
  EXPECT_EQ(sf, 1);
  EXPECT_EQ(np, 1);
  double d = 0;
  EXPECT_EQ(rvxiEncodeGetDist_JPEG2K(enc.s, 0, &d), 0);
  EXPECT_EQ(d, 0.75);  // (1 + 0)^2 - (0 - 1/2)^2 at plane 0
  EXPECT_EQ(enc.s->exp[0], -13);
  // With the last plane taken as lossless no error remains after it, so the whole energy 1^2 is
  // gained instead of 0.75.
  load(31, rvxJ2KStyleLastPlaneLossless);
  EXPECT_EQ(rvxiEncodeGetDist_JPEG2K(enc.s, 0, &d), 0);
  EXPECT_EQ(d, 1.0);
  load(0, 0);
  EXPECT_EQ(np, 0);

  // Bypass: one raw and one MQ segment per plane below sfBits - 4.
  v[9] = 1023;
  for (int mag : {31, 29, 26}) {
    // L is the lowest plane coded. For mag 29, L is 2: planes 9 to 2 give 1 + 3 * 7 = 22 passes
    // and 1 + 2 * 4 = 9 segments.
    const int L = 31 - mag;
    load(mag, rvxJ2KStyleBypass);
    EXPECT_EQ(sf, 10);
    EXPECT_EQ(np, 1 + 3 * (9 - L));
    EXPECT_EQ(ns, 1 + 2 * (10 - 4 - L > 0 ? 10 - 4 - L : 0));
    for (int k = 0; k < np; ++k) {
      // Pass 0 is the cleanup of top plane 9, and each later plane takes three passes, the last of
      // them a cleanup, which stays MQ coded. Pass 10 is thus the first of plane 5 and raw; pass
      // 12, its cleanup, is not.
      const int p = k == 0 ? 9 : 8 - (k - 1) / 3;
      const bool raw = k > 0 && (k - 1) % 3 < 2 && p < 6;
      EXPECT_EQ(enc.s->pCoder->raw[k], raw ? 1 : 0) << k;
    }
  }
}

// The reduction of squared error that a decoder obtains on the way from
// plane sfBits - 1 down to plane q, computed directly: a sample of
// magnitude m, first significant at plane s, adds (1+f)^2 - (f-1/2)^2 at s
// and ((r-1)^2 - (r - 1/2 - [r >= 1])^2) at every plane below, in units of
// 4^(plane - L), with f and r read from the six or seven bits below.
double directDist(const std::vector<int32_t>& v, int L, int q, bool lossless) {
  double sum = 0;
  for (int32_t x : v) {
    const uint32_t m = static_cast<uint32_t>(x) & 0x7FFFFFFFu;
    // A sample not yet significant at plane q is still decoded as zero and gains nothing. Skipping
    // it also guarantees a set bit, so the search for s below ends.
    if (m >> q == 0) continue;
    int s = 30;
    while (!((m >> s) & 1)) --s;
    for (int p = s; p >= q; --p) {
      const double unit = ldexp(1.0, 2 * (p - L));
      // Aligns the sample so that plane p lands on bit 6; lower planes beyond six are cut off,
      // missing ones filled with zeros. For m = 5 at p = 2, idx is 80 and f is 0.25, so the gain
      // is 16 * (1.5625 - 0.0625) = 24, which is 5^2 less the error of decoding 6.
      const uint32_t idx = (p >= 6 ? m >> (p - 6) : m << (6 - p));
      const bool fin = lossless && p == L;
      if (p == s) {
        const double f = (idx & 63) / 64.0;
        sum += unit * (fin ? (1 + f) * (1 + f) : (1 + f) * (1 + f) - (f - 0.5) * (f - 0.5));
      } else {
        // The mask keeps the bit of plane p, so r lies in [0, 2) and r - 1 is the error before
        // this plane. For m = 5 at p = 1, r is 0.5 and the gain is 4 * 0.25 = 1. At p = 0, r is 1
        // and the gain is -0.25: a refinement can make the error larger.
        const double r = (idx & 127) / 64.0;
        const double after = r - 0.5 - (r >= 1 ? 1 : 0);
        sum += unit * (fin ? (r - 1) * (r - 1) : (r - 1) * (r - 1) - after * after);
      }
    }
  }
  return sum;
}

TEST(T1Encode, DistortionMatchesDirectComputation) {
  std::mt19937 rng(17);
  Enc enc;
  for (int trial = 0; trial < 24; ++trial) {
    const int w = 1 + static_cast<int>(rng() % 64), h = 1 + static_cast<int>(rng() % 64);
    // Up to 30 planes, so that the terms span more than the 53 bits of a
    // double and the order of the sum shows in the result.
    const int bits = 1 + static_cast<int>(rng() % 30);
    const int mag = 31 - static_cast<int>(rng() % 5);
    const bool lossless = trial % 2;
    const auto v = t1test::randomBlock(rng, w, h, bits, 0.4);
    const int flags = (lossless ? rvxJ2KStyleLastPlaneLossless : 0) | static_cast<int>(rng() % 32);
    const auto e = t1test::encode(enc.s, v, w, h, static_cast<int>(rng() % 4), mag, 0, flags);
    const int L = 31 - mag;
    // The stated order, bit for bit: the terms of the first 4 x floor((k+1)/4)
    // passes summed apart by parity, each in index order, the two sums
    // added, then the remaining terms one by one.
    for (int k = 0; k < e.passes; ++k) {
      auto term = [&](int j) { return ldexp(static_cast<double>(enc.s->dist[j]), enc.s->exp[j]); };
      const int grouped = 4 * ((k + 1) / 4);
      double even = 0, odd = 0;
      for (int j = 0; j < grouped; j += 2) even += term(j);
      for (int j = 1; j < grouped; j += 2) odd += term(j);
      double sum = even + odd;
      for (int j = grouped; j <= k; ++j) sum += term(j);
      ASSERT_EQ(e.dist[static_cast<size_t>(k)], sum) << trial << " pass " << k;
      // The exponent of pass k is that of its plane.
      ASSERT_EQ(enc.s->exp[k], 2 * (e.sfBits - 1 - (k + 2) / 3 - L) - 13) << k;
    }
    for (int k = 0; k < e.passes; ++k) {
      if (k % 3) continue;  // after each cleanup pass the planes are complete
      const int q = e.sfBits - 1 - k / 3;
      const double expect = directDist(v, L, q, lossless);
      EXPECT_NEAR(e.dist[static_cast<size_t>(k)], expect, fabs(expect) * 1e-12) << trial << " pass " << k;
    }
  }
}

// The distortion of one pass over a large block exceeds 32 bits: a block of
// 512 x 144 full magnitudes (bits 0-30 set) makes every sample significant
// in the first cleanup pass at plane 30, each adding 0.75 + 3 x 63/64 in
// units of 2^-13 (384 x (16 + 63) = 30336), at the exponent 2 x 30 - 13;
// each refinement of plane p adds r = 127/64: (r - 1)^2 - (r - 1.5)^2, that
// is 128 x 47 = 6016.  Every term is exact in double precision.
TEST(T1Encode, DistortionOfALargeBlockDoesNotOverflow) {
  const int w = 512, h = 144;
  RvxiEncodeState_JPEG2K* s = nullptr;
  ASSERT_EQ(rvxiEncodeInitAlloc_JPEG2K(&s, {w, h}), 0);
  std::vector<int32_t> v(static_cast<size_t>(w) * h, 0x7FFFFFFF);
  int sf = 0, np = 0, ns = 0;
  ASSERT_EQ(rvxiEncodeLoadCodeBlock_JPEG2K_32s_C1R(v.data(), 4 * w, {w, h}, s, 0, 31, 0, 0, 0, &sf, &np, &ns), 0);
  ASSERT_EQ(sf, 31);
  ASSERT_EQ(np, 91);
  const double n = static_cast<double>(w) * h;
  const double sig = n * 384 * (16 + 63) * ldexp(1.0, 2 * 30 - 13);
  double d = 0;
  ASSERT_EQ(rvxiEncodeGetDist_JPEG2K(s, 0, &d), 0);
  EXPECT_EQ(d, sig);
  EXPECT_GT(d, 1e23);
  // Pass 1 (significance propagation at plane 29) finds nothing to code;
  // pass 2 refines every sample at plane 29.
  ASSERT_EQ(rvxiEncodeGetDist_JPEG2K(s, 2, &d), 0);
  EXPECT_EQ(d, sig + n * 128 * 47 * ldexp(1.0, 2 * 29 - 13));
  rvxiEncodeFree_JPEG2K(s);
}

TEST(T1Encode, OutputDoesNotDependOnTheBufferSizes) {
  std::mt19937 rng(23);
  Enc enc;
  for (int trial = 0; trial < 40; ++trial) {
    const int w = 1 + static_cast<int>(rng() % 40), h = 1 + static_cast<int>(rng() % 40);
    const auto v = t1test::randomBlock(rng, w, h, 1 + static_cast<int>(rng() % 14), 0.3);
    const int flags = static_cast<int>(rng() % 32), mode = static_cast<int>(rng() % 3);
    const auto big = t1test::encode(enc.s, v, w, h, 0, 31, mode, flags);
    // Small calls take the byte queue; from 48 bytes on, stretches that fit
    // are coded straight into the buffer, and the two alternate.
    for (int chunk : {1, 2, 5, 50, 61, 200}) {
      const auto small = t1test::encode(enc.s, v, w, h, 0, 31, mode, flags, chunk);
      ASSERT_EQ(small.bytes, big.bytes) << trial << " chunk " << chunk;
      ASSERT_EQ(small.segLen, big.segLen);
      if (flags & rvxJ2KStyleTermAll) {
        ASSERT_EQ(small.rate, big.rate);
      }
    }
    // Terminate-all: every rate is exact, monotone, and never ends on 0xFF.
    if (flags & rvxJ2KStyleTermAll) {
      int sum = 0;
      for (int k = 0; k < big.passes; ++k) {
        sum += big.segLen[static_cast<size_t>(k)];
        const int r = big.rate[static_cast<size_t>(k)];
        ASSERT_TRUE(r == sum || (r == sum - 1 && big.bytes[static_cast<size_t>(sum - 1)] == 0xFF)) << k;
        if (k) {
          ASSERT_GE(r, big.rate[static_cast<size_t>(k - 1)]);
        }
      }
    }
    for (size_t k = 0; k < big.rate.size(); ++k) {
      const int r = big.rate[k];
      ASSERT_LE(r, static_cast<int>(big.bytes.size()));
      if (r > 0 && r < static_cast<int>(big.bytes.size())) {
        ASSERT_NE(big.bytes[static_cast<size_t>(r - 1)], 0xFF) << k;
      }
    }
  }
}

TEST(T1Encode, TerminationBytesFillingTheBufferLeaveThePassOpen) {
  std::mt19937 rng(29);
  Enc enc;
  const auto v = t1test::randomBlock(rng, 8, 8, 6, 0.2);
  const auto ref = t1test::encode(enc.s, v, 8, 8, 0, 31, 0, rvxJ2KStyleTermAll);
  // A buffer of exactly the first segment's length.
  int sf, np, ns;
  // The reference run has already drained the state; loading again starts the output from the
  // first pass.
  rvxiEncodeLoadCodeBlock_JPEG2K_32s_C1R(v.data(), 32, {8, 8}, enc.s, 0, 31, 0, 0, rvxJ2KStyleTermAll, &sf, &np, &ns);
  std::vector<uint8_t> buf(static_cast<size_t>(ref.segLen[0]));
  int len = ref.segLen[0], nf = 0;
  // The bytes fit exactly, yet the pass is still reported as unfinished, and the next call must
  // close it without repeating or losing a byte.
  ASSERT_EQ(rvxiEncodeStoreBits_JPEG2K_1u(buf.data(), &len, enc.s, &nf), 0);
  EXPECT_EQ(len, ref.segLen[0]);
  EXPECT_EQ(nf, 1);
  EXPECT_EQ(enc.s->pCoder->outputPass, 0);
  std::vector<uint8_t> rest(4096);
  len = 4096;
  ASSERT_EQ(rvxiEncodeStoreBits_JPEG2K_1u(rest.data(), &len, enc.s, &nf), 0);
  EXPECT_EQ(nf, 0);
  buf.insert(buf.end(), rest.begin(), rest.begin() + len);
  EXPECT_EQ(buf, ref.bytes);
  // Everything stored: a further call writes nothing.
  len = 16;
  ASSERT_EQ(rvxiEncodeStoreBits_JPEG2K_1u(rest.data(), &len, enc.s, &nf), 0);
  EXPECT_EQ(len, 0);
  EXPECT_EQ(nf, 0);
}

// True when the last byte of the raw segment bytes[start, end), which holds
// `bits` raw bits (7 per byte after an 0xFF), has padding bits.
bool rawSegmentPadded(const std::vector<uint8_t>& bytes, size_t start, size_t end, int bits) {
  int left = bits, used = 0;
  for (size_t i = start; i < end; ++i) {
    const int cap = (i > start && bytes[i - 1] == 0xFF) ? 7 : 8;
    used = left < cap ? left : cap;
    left -= used;
  }
  return used < ((end - start > 1 && bytes[end - 2] == 0xFF) ? 7 : 8);
}

// Decodes the 8 x 8 block of 8 planes with the lowest padding bit of the
// segment ending at `end` flipped: corrupt data; returns the plane reported.
int planeOfFlippedPadding(const t1test::Encoded& e, size_t end, int flags) {
  std::vector<uint8_t> bad = e.bytes;
  bad[end - 1] ^= 1;
  std::vector<int32_t> dec;
  int errPlane = -9;
  EXPECT_EQ(t1test::decode(bad.data(), dec, 8, 8, 0, 8, e.passes, e.segLen, flags, &errPlane),
            rvxStatusCorruptCodeBlock);
  return errPlane;
}

TEST(T1Encode, RawPaddingAndTheDecodersCheck) {
  // The packer pads 101 to 1010 1010, and after 0xFF the bit 1 to 0x55.
  RvxiMQEncoder_JPEG2K e;
  memset(&e, 0, sizeof(e));
  ownrj_RawPackerReset_JPEG2K(&e);
  uint8_t bits[12] = {1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  e.pDecisionBuf = bits;
  e.passStart = 0;
  e.passDecisions = 3;
  uint8_t out[4] = {0};
  int len = 4;
  ownrj_RawPack_JPEG2K(&e, out, &len);
  EXPECT_EQ(len, 0);
  len = 4;
  ASSERT_TRUE(ownrj_RawTerminate_JPEG2K(&e, out, &len));
  EXPECT_EQ(len, 1);
  EXPECT_EQ(out[0], 0xAA);
  e.passStart = 3;
  e.passDecisions = 9;
  e.nextDecision = 0;
  len = 4;
  ownrj_RawPack_JPEG2K(&e, out, &len);
  EXPECT_EQ(len, 1);
  EXPECT_EQ(out[0], 0xFF);
  len = 0;
  EXPECT_FALSE(ownrj_RawTerminate_JPEG2K(&e, out, &len));
  len = 4;
  ASSERT_TRUE(ownrj_RawTerminate_JPEG2K(&e, out + 1, &len));
  EXPECT_EQ(out[1], 0x55);

  // Any change of a raw segment's padding bits is corrupt data, reported at
  // the plane of its pass.
  std::mt19937 rng(31);
  Enc enc;
  int checked = 0;
  for (int trial = 0; trial < 40 && checked < 12; ++trial) {
    auto v = t1test::randomBlock(rng, 8, 8, 8, 0.2);
    v[0] = 255;
    const int flags = rvxJ2KStyleBypass | rvxJ2KStyleTermAll;
    const auto e2 = t1test::encode(enc.s, v, 8, 8, 0, 31, 0, flags);
    size_t start = 0;
    for (int k = 0; k < e2.passes; ++k) {
      const size_t segEnd = start + static_cast<size_t>(e2.segLen[static_cast<size_t>(k)]);
      if (enc.s->pCoder->raw[k] && segEnd > start) {
        if (rawSegmentPadded(e2.bytes, start, segEnd, enc.s->pCoder->decisions[k])) {
          EXPECT_EQ(planeOfFlippedPadding(e2, segEnd, flags), 6 - (k - 1) / 3) << k;  // plane of raw pass k, N = 8
          ++checked;
        }
      }
      start = segEnd;
    }
  }
  EXPECT_GE(checked, 12);
}

// Without terminate-all a raw segment holds the raw significance and
// refinement passes of one plane; its padding is checked at the end of the
// refinement pass all the same, and a changed padding bit is corrupt data
// at that plane.
TEST(T1Encode, RawPaddingCheckedInSegmentsOfTwoPasses) {
  std::mt19937 rng(37);
  Enc enc;
  int checked = 0;
  for (int trial = 0; trial < 60 && checked < 10; ++trial) {
    auto v = t1test::randomBlock(rng, 8, 8, 8, 0.2);
    v[0] = 255;  // N = 8: planes 3 .. 0 have raw segments
    const int flags = rvxJ2KStyleBypass | (trial % 2 ? rvxJ2KStyleResetCtx : 0);
    const auto e = t1test::encode(enc.s, v, 8, 8, 0, 31, 0, flags);
    const RvxiMQEncoder_JPEG2K* c = enc.s->pCoder;
    size_t start = 0;
    int k = 0;
    for (size_t seg = 0; seg < e.segLen.size(); ++seg) {
      const int first = k;
      while (k + 1 < e.passes && c->raw[k + 1] == c->raw[first]) ++k;
      const int last = k++;
      const size_t end = start + static_cast<size_t>(e.segLen[seg]);
      if (c->raw[first] && end > start) {
        ASSERT_EQ(last, first + 1);
        if (rawSegmentPadded(e.bytes, start, end, c->decisions[first] + c->decisions[last])) {
          EXPECT_EQ(planeOfFlippedPadding(e, end, flags), 7 - (last + 2) / 3) << last;
          ++checked;
        }
      }
      start = end;
    }
  }
  EXPECT_GE(checked, 10);
}

}  // namespace
