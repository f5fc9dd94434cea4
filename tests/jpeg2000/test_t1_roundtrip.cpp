// Encoder -> decoder round trips over random code blocks: every code-style
// flag combination, termination mode and subband, decoded in full and cut
// at every pass boundary (by pass count and at the reported rates).
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "jpeg2000/t1_testutil.h"
#include "rvxj.h"

namespace {

using t1test::Encoded;

constexpr uint32_t kSign = 0x80000000u;

// Kind and plane (in the decoder's numbering) of pass k of N planes.
void passOf(int k, int N, int* kind, int* plane) {
  if (k == 0) {
    *kind = 2;
    *plane = N - 1;
  } else {
    *kind = (k - 1) % 3;  // 0 significance propagation, 1 refinement, 2 cleanup
    *plane = N - 2 - (k - 1) / 3;
  }
}

// What a decoder that stopped after a pass of `kind` at `plane` must hold
// for an original sample x (bits below plane L dropped): -1 when it may hold
// either of two values (a sample that becomes significant in this plane's
// cleanup pass, unless its significance-propagation pass reached it).
// Under terminate-all the decoder stands one plane lower after a cleanup
// pass, so the one-shot decoder keeps the mid-point bit p - 1 there.
bool plausible(uint32_t x, int L, int kind, int p, uint32_t got, bool termAll) {
  const uint32_t mag = (x & 0x7FFFFFFFu) >> L;
  const uint32_t sign = x & kSign;
  const uint32_t above = mag >> (p + 1);
  const uint32_t truncated = mag & (~0u << p);
  const uint32_t full = truncated ? (sign | truncated) : 0u;
  if (kind == 2) return got == ((termAll && p >= 1 && full) ? (full | (1u << (p - 1))) : full);
  if (above) {
    if (kind == 1) return got == full;
    return got == (sign | (above << (p + 1)) | (1u << p));
  }
  if (!((mag >> p) & 1)) return got == 0;
  return got == 0 || got == full;
}

struct Case {
  int w, h, subband, magBits, mode, flags, bits;
};

void runCase(RvxiEncodeState_JPEG2K* st, const Case& c, std::mt19937& rng) {
  const std::vector<int32_t> v = t1test::randomBlock(rng, c.w, c.h, c.bits, (rng() % 4) * 0.3);
  const Encoded e = t1test::encode(st, v, c.w, c.h, c.subband, c.magBits, c.mode, c.flags);
  const int L = 31 - c.magBits;
  const int N = e.sfBits - L;
  ASSERT_EQ(e.passes, N > 0 ? 3 * N - 2 : 0);
  int total = 0;
  for (int len : e.segLen) total += len;
  ASSERT_EQ(total, static_cast<int>(e.bytes.size()));
  const int decFlags = c.flags & 31;

  // Complete decode: the magnitudes from plane L up, exactly.
  std::vector<int32_t> out;
  ASSERT_EQ(t1test::decode(e.bytes.data(), out, c.w, c.h, c.subband, N, e.passes, e.segLen, decFlags), 0);
  for (size_t i = 0; i < v.size(); ++i) {
    const uint32_t mag = (static_cast<uint32_t>(v[i]) & 0x7FFFFFFFu) >> L;
    const uint32_t expect = mag ? ((static_cast<uint32_t>(v[i]) & kSign) | mag) : 0u;
    ASSERT_EQ(static_cast<uint32_t>(out[i]), expect) << "sample " << i;
  }
  // Predictable termination passes the decoder's termination check.
  if (c.mode == rvxMQTermPredictable) {
    ASSERT_EQ(t1test::decode(e.bytes.data(), out, c.w, c.h, c.subband, N, e.passes, e.segLen,
                             decFlags | rvxJ2KDecCheckTerm),
              0);
  }

  // Cut after every pass: by the pass count over all segments, and at the
  // rate the encoder reported for that pass.
  for (int k = 0; k < e.passes; ++k) {
    int kind, p;
    passOf(k, N, &kind, &p);
    ASSERT_EQ(t1test::decode(e.bytes.data(), out, c.w, c.h, c.subband, N, k + 1, e.segLen, decFlags), 0);
    for (size_t i = 0; i < v.size(); ++i)
      ASSERT_TRUE(plausible(static_cast<uint32_t>(v[i]), L, kind, p, static_cast<uint32_t>(out[i]),
                            (c.flags & rvxJ2KStyleTermAll) != 0))
          << "pass " << k << " sample " << i << " got " << std::hex << out[i] << " of " << v[i];
    const std::vector<int32_t> byCount = out;

    // Segments up to the one holding pass k, the last one cut at rate[k].
    std::vector<int> lens;
    int start = 0, seg = 0, passesBefore = 0;
    const bool termAll = (c.flags & rvxJ2KStyleTermAll) != 0;
    // Passes per segment follow from the kinds: with bypass, the first
    // segment holds passes 0..(first raw - 1), then two raw, one MQ, ...
    std::vector<int> segPasses;
    if (termAll) {
      segPasses.assign(static_cast<size_t>(e.passes), 1);
    } else {
      const bool bypass = (c.flags & rvxJ2KStyleBypass) != 0;
      const int first = bypass && N > 4 ? 10 : e.passes;
      segPasses.push_back(first < e.passes ? first : e.passes);
      for (int q = segPasses[0]; q < e.passes; q += 2) {
        segPasses.push_back(2);
        if (q + 2 < e.passes) segPasses.push_back(1);
        ++q;
      }
    }
    ASSERT_EQ(static_cast<int>(segPasses.size()), e.segs);
    while (passesBefore + segPasses[static_cast<size_t>(seg)] <= k) {
      lens.push_back(e.segLen[static_cast<size_t>(seg)]);
      start += e.segLen[static_cast<size_t>(seg)];
      passesBefore += segPasses[static_cast<size_t>(seg)];
      ++seg;
    }
    ASSERT_GE(e.rate[static_cast<size_t>(k)], start);
    ASSERT_LE(e.rate[static_cast<size_t>(k)], start + e.segLen[static_cast<size_t>(seg)] + 5);
    int cut = e.rate[static_cast<size_t>(k)] - start;
    if (cut > e.segLen[static_cast<size_t>(seg)]) cut = e.segLen[static_cast<size_t>(seg)];
    lens.push_back(cut);
    // An exact-size copy of the prefix: nothing past it may be read.
    std::vector<uint8_t> prefix(e.bytes.begin(), e.bytes.begin() + start + cut);
    ASSERT_EQ(t1test::decode(prefix.data(), out, c.w, c.h, c.subband, N, k + 1, lens, decFlags), 0);
    ASSERT_EQ(out, byCount) << "cut at the rate of pass " << k;
  }
}

TEST(T1RoundTrip, EveryFlagCombinationModeAndSubband) {
  RvxiEncodeState_JPEG2K* st = nullptr;
  ASSERT_EQ(rvxiEncodeInitAlloc_JPEG2K(&st, {64, 64}), 0);
  std::mt19937 rng(2024);
  const int sizes[][2] = {{1, 1}, {1, 9}, {9, 1}, {4, 4}, {5, 3}, {7, 9}, {13, 6}, {16, 16}, {32, 8}};
  for (int rep = 0; rep < 3; ++rep) {
  for (int flags = 0; flags < 32; ++flags) {
    for (int mode = 0; mode < 3; ++mode) {
      for (int subband = 0; subband < 4; ++subband) {
        const auto& sz = sizes[rng() % (sizeof(sizes) / sizeof(sizes[0]))];
        Case c{sz[0], sz[1], subband, 31, mode, flags, 1 + static_cast<int>(rng() % 12)};
        if (rng() % 3 == 0) c.magBits = 31 - static_cast<int>(rng() % 4);
        SCOPED_TRACE(testing::Message() << "flags " << flags << " mode " << mode << " subband " << subband
                                        << " size " << c.w << "x" << c.h << " bits " << c.bits << " magBits "
                                        << c.magBits);
        runCase(st, c, rng);
        if (HasFatalFailure()) {
          rvxiEncodeFree_JPEG2K(st);
          return;
        }
      }
    }
  }
  }
  rvxiEncodeFree_JPEG2K(st);
}

TEST(T1RoundTrip, LargeBlocksWithManyPlanes) {
  RvxiEncodeState_JPEG2K* st = nullptr;
  ASSERT_EQ(rvxiEncodeInitAlloc_JPEG2K(&st, {64, 64}), 0);
  std::mt19937 rng(99);
  const int flagSets[] = {0, rvxJ2KStyleBypass, rvxJ2KStyleBypass | rvxJ2KStyleTermAll | rvxJ2KStyleResetCtx,
                          rvxJ2KStyleVertCausal | rvxJ2KStyleSegSymbol | rvxJ2KStyleBypass, 31};
  for (int flags : flagSets) {
    Case c{64, 64, static_cast<int>(rng() % 4), 31, static_cast<int>(rng() % 3), flags, 16};
    SCOPED_TRACE(testing::Message() << "flags " << flags);
    runCase(st, c, rng);
    if (HasFatalFailure()) break;
  }
  // Full 31-bit magnitudes: 91 passes.
  std::vector<int32_t> v = t1test::randomBlock(rng, 8, 8, 31, 0.2);
  v[0] = 0x7FFFFFFF;
  const t1test::Encoded e = t1test::encode(st, v, 8, 8, 0, 31, 0, rvxJ2KStyleBypass);
  EXPECT_EQ(e.sfBits, 31);
  EXPECT_EQ(e.passes, 91);
  std::vector<int32_t> out;
  EXPECT_EQ(t1test::decode(e.bytes.data(), out, 8, 8, 0, 31, 91, e.segLen, rvxJ2KStyleBypass), 0);
  EXPECT_EQ(out, v);
  rvxiEncodeFree_JPEG2K(st);
}

}  // namespace
