// Tier-1 entry points: argument checks in their order, state tags and
// lifecycle, the decoding step's segment and plane bookkeeping, corrupt-data
// detection, the one-shot decoder's final fixes, and the encoder's figures
// (distortion against a direct computation, rates, segment lengths).
#include <gtest/gtest.h>
#include <math.h>
#include <string.h>

#include <random>
#include <vector>

#include "common/testutil.h"
#include "jpeg2000/t1_private.h"
#include "jpeg2000/t1_testutil.h"
#include "rvxj.h"

namespace {

// Drives the tier-1 decoder and encoder through their public calls and checks statuses, counters
// and samples, in places by reading or changing the internal state directly. DecState builds a
// decoder state in its own memory, with spare words so that offset8 can move it by up to 7 x 8
// bytes; Enc owns a state that the library allocates. The decoder is used in a fixed order: init,
// attach to a destination, set the pass counter, then one step per segment. Most samples come from
// t1test::encode, and lossless results must equal the source block exactly.
struct DecState {
  std::vector<uint64_t> mem;
  RvxiDecodeCBProgrState_JPEG2K* s;
  DecState(int w, int h, size_t offset8 = 0) {
    int size = 0;
    rvxiDecodeCBProgrGetStateSize_JPEG2K({w, h}, &size);
    mem.assign(static_cast<size_t>(size) / 8 + 8, 0);
    s = reinterpret_cast<RvxiDecodeCBProgrState_JPEG2K*>(mem.data() + offset8);
    rvxiDecodeCBProgrInit_JPEG2K(s);
  }
};

// Frees the state when it goes out of scope. Pass it by reference, because a copy would free the
// same state twice.
struct Enc {
  RvxiEncodeState_JPEG2K* s = nullptr;
  explicit Enc(int w = 64, int h = 64) { EXPECT_EQ(rvxiEncodeInitAlloc_JPEG2K(&s, {w, h}), 0); }
  ~Enc() { rvxiEncodeFree_JPEG2K(s); }
};

// A block whose largest magnitude has exactly `bits` bits.
std::vector<int32_t> blockWithPlanes(std::mt19937& rng, int w, int h, int bits) {
  std::vector<int32_t> v = t1test::randomBlock(rng, w, h, bits, 0.3);
  // Random values may all miss the top bit, so one sample is forced to 2^bits - 1. That fixes the
  // number of passes at 3 x bits - 2, for example 13 for 5 bits.
  v[0] = static_cast<int32_t>((1u << bits) - 1);
  return v;
}

TEST(T1Api, DecoderStateSizes) {
  int size = 0;
  // The fixed part that the header states (the flag buffer follows it).
  EXPECT_EQ(sizeof(RvxiDecodeCBProgrState_JPEG2K), 424u);
  EXPECT_EQ(rvxiDecodeCBProgrGetStateSize_JPEG2K({1, 1}, &size), 0);
  EXPECT_EQ(size, 568);
  EXPECT_EQ(rvxiDecodeCBProgrGetStateSize_JPEG2K({4, 4}, &size), 0);
  EXPECT_EQ(size, 600);
  EXPECT_EQ(rvxiDecodeGetBufSize_JPEG2K({64, 64}, &size), 0);
  EXPECT_EQ(size, 10264);
  EXPECT_EQ(rvxiDecodeCBProgrGetStateSize_JPEG2K({0, 4}, nullptr), rvxStatusBadSize);
  EXPECT_EQ(rvxiDecodeGetBufSize_JPEG2K({4, 0}, &size), rvxStatusBadSize);
  EXPECT_EQ(rvxiDecodeCBProgrGetStateSize_JPEG2K({4, 4}, nullptr), rvxStatusNullPointer);
  // A size that no 32-bit allocation can hold is refused.
  EXPECT_EQ(rvxiDecodeCBProgrGetStateSize_JPEG2K({1 << 20, 1 << 20}, &size), rvxStatusBadSize);
}

TEST(T1Api, InitAlignsTheFlagBufferWithinTheReportedSize) {
  // Moves the state by 0, 8, 16 and 24 bytes, which changes how much padding is needed to reach a
  // 32-byte boundary.
  for (size_t off = 0; off < 4; ++off) {
    DecState d(7, 5, off);
    int size = 0;
    rvxiDecodeCBProgrGetStateSize_JPEG2K({7, 5}, &size);
    const uintptr_t base = reinterpret_cast<uintptr_t>(d.s);
    const uintptr_t flags = reinterpret_cast<uintptr_t>(d.s->pFlagsAligned);
    EXPECT_EQ(flags % 32, 0u);
    EXPECT_GE(flags, base + sizeof(RvxiDecodeCBProgrState_JPEG2K));
    // The aligned flags must still end within the reported size, whatever padding was used;
    // otherwise they would run past the caller's buffer.
    EXPECT_LE(flags + ownrj_J2KFlagStride(7) * ownrj_J2KFlagRows(5), base + static_cast<uintptr_t>(size));
  }
}

TEST(T1Api, DecoderChecksAndTags) {
  DecState d(4, 4);
  int32_t dst[16];
  int v = 0;
  const uint8_t seg[1] = {0};
  EXPECT_EQ(rvxiDecodeCBProgrInit_JPEG2K(nullptr), rvxStatusNullPointer);
  // An initialised state without a destination has its own status; the next call shows that a null
  // source is reported ahead of it.
  EXPECT_EQ(rvxiDecodeCBProgrStep_JPEG2K(seg, 1, d.s), rvxStatusNotAttached);
  EXPECT_EQ(rvxiDecodeCBProgrStep_JPEG2K(nullptr, 1, d.s), rvxStatusNullPointer);
  EXPECT_EQ(rvxiDecodeCBProgrAttach_JPEG2K_32s_C1R(dst, 16, {4, 4}, nullptr, 0, 3, 0), rvxStatusNullPointer);
  EXPECT_EQ(rvxiDecodeCBProgrAttach_JPEG2K_32s_C1R(nullptr, 16, {4, 4}, d.s, 0, 3, 0), rvxStatusNullPointer);
  EXPECT_EQ(rvxiDecodeCBProgrAttach_JPEG2K_32s_C1R(dst, 0, {4, 4}, d.s, 0, 3, 0), rvxStatusBadStep);
  EXPECT_EQ(rvxiDecodeCBProgrAttach_JPEG2K_32s_C1R(dst, 16, {4, 0}, d.s, 0, 3, 0), rvxStatusBadSize);
  EXPECT_EQ(rvxiDecodeCBProgrAttach_JPEG2K_32s_C1R(dst, 16, {0, 4}, d.s, 0, 3, 0), rvxStatusBadSize);
  // Samples are a sign bit and a magnitude of 31 bits, so 32 planes cannot be stored.
  EXPECT_EQ(rvxiDecodeCBProgrAttach_JPEG2K_32s_C1R(dst, 16, {4, 4}, d.s, 0, 32, 0), rvxStatusOutOfRange);
  EXPECT_EQ(rvxiDecodeCBProgrAttach_JPEG2K_32s_C1R(dst, 16, {4, 4}, d.s, 0, 3, 0), 0);
  EXPECT_EQ(rvxiDecodeCBProgrGetCurBitPlaneNum_JPEG2K(d.s, &v), 0);
  // Planes are numbered from 0, so attaching with three planes starts at plane 2. The pass counter
  // starts at 0 and has to be set separately.
  EXPECT_EQ(v, 2);
  EXPECT_EQ(rvxiDecodeCBProgrGetPassCounter_JPEG2K(d.s, &v), 0);
  EXPECT_EQ(v, 0);
  EXPECT_EQ(rvxiDecodeCBProgrGetCurBitPlaneNum_JPEG2K(d.s, nullptr), rvxStatusNullPointer);

  // One flipped bit is enough to make the state unrecognised, and the calls that follow must
  // refuse it.
  d.s->tag ^= 1;
  // Destination, step and size are bad too, yet the tag is reported, so it is checked before them.
  EXPECT_EQ(rvxiDecodeCBProgrAttach_JPEG2K_32s_C1R(nullptr, 0, {0, 0}, d.s, 0, 3, 0), rvxStatusBadState);
  EXPECT_EQ(rvxiDecodeCBProgrStep_JPEG2K(seg, 1, d.s), rvxStatusBadState);
  EXPECT_EQ(rvxiDecodeCBProgrSetPassCounter_JPEG2K(1, d.s), rvxStatusBadState);
  // This getter looks at the tag before the out pointer, in the opposite order to the next one.
  EXPECT_EQ(rvxiDecodeCBProgrGetCurBitPlaneNum_JPEG2K(d.s, nullptr), rvxStatusBadState);
  // The null out pointer is checked before the tag here.
  EXPECT_EQ(rvxiDecodeCBProgrGetPassCounter_JPEG2K(d.s, nullptr), rvxStatusNullPointer);
  EXPECT_EQ(rvxiDecodeCBProgrGetPassCounter_JPEG2K(d.s, &v), rvxStatusBadState);
  EXPECT_EQ(rvxiDecodeCBProgrFree_JPEG2K(d.s), rvxStatusBadState);
}

TEST(T1Api, InitAllocAndFree) {
  rvxtest::CoreControls controls;
  // A pointer that is not null, so that the failed allocation can be seen to reset it.
  RvxiDecodeCBProgrState_JPEG2K* s = reinterpret_cast<RvxiDecodeCBProgrState_JPEG2K*>(1);
  EXPECT_EQ(rvxiDecodeCBProgrInitAlloc_JPEG2K(nullptr, {4, 4}), rvxStatusNullPointer);
  EXPECT_EQ(rvxiDecodeCBProgrInitAlloc_JPEG2K(&s, {0, 4}), rvxStatusBadSize);
  const int64_t live = rvxcoreTestLiveBlocks();
  // The argument is the number of allocations that may still succeed: 0 fails the next one, and -1
  // turns failures off.
  rvxcoreTestFailAllocAfter(0);
  EXPECT_EQ(rvxiDecodeCBProgrInitAlloc_JPEG2K(&s, {4, 4}), rvxStatusNoMemory);
  EXPECT_EQ(s, nullptr);
  rvxcoreTestFailAllocAfter(-1);
  ASSERT_EQ(rvxiDecodeCBProgrInitAlloc_JPEG2K(&s, {64, 64}), 0);
  // With a spoiled tag the free is refused and the block stays live. Init restores the tag, after
  // which the same block can be released and the count returns to its start.
  s->tag = 0;
  EXPECT_EQ(rvxiDecodeCBProgrFree_JPEG2K(s), rvxStatusBadState);
  EXPECT_EQ(rvxcoreTestLiveBlocks(), live + 1);
  rvxiDecodeCBProgrInit_JPEG2K(s);
  EXPECT_EQ(rvxiDecodeCBProgrFree_JPEG2K(s), 0);
  EXPECT_EQ(rvxcoreTestLiveBlocks(), live);
  EXPECT_EQ(rvxiDecodeCBProgrFree_JPEG2K(nullptr), rvxStatusNullPointer);

  // The encoder: five allocations, each may fail; nothing is left behind.
  RvxiEncodeState_JPEG2K* e = nullptr;
  EXPECT_EQ(rvxiEncodeInitAlloc_JPEG2K(nullptr, {4, 4}), rvxStatusNullPointer);
  EXPECT_EQ(rvxiEncodeInitAlloc_JPEG2K(&e, {4, 0}), rvxStatusBadSize);
  for (int k = 0; k < 5; ++k) {
    rvxcoreTestFailAllocAfter(k);
    // Set anew in each round, so a null left by the previous round cannot hide a missing reset.
    e = reinterpret_cast<RvxiEncodeState_JPEG2K*>(1);
    EXPECT_EQ(rvxiEncodeInitAlloc_JPEG2K(&e, {32, 32}), rvxStatusNoMemory) << k;
    EXPECT_EQ(e, nullptr);
    // The k allocations that succeeded before the failing one must have been released again.
    EXPECT_EQ(rvxcoreTestLiveBlocks(), live) << k;
  }
  rvxcoreTestFailAllocAfter(-1);
  EXPECT_EQ(rvxiEncodeFree_JPEG2K(nullptr), rvxStatusNullPointer);
}

// A state from InitAlloc knows the block size it was made for: a wider or
// higher block is refused before anything is written.
TEST(T1Api, AttachRefusesABlockLargerThanTheAllocation) {
  RvxiDecodeCBProgrState_JPEG2K* s = nullptr;
  ASSERT_EQ(rvxiDecodeCBProgrInitAlloc_JPEG2K(&s, {4, 4}), 0);
  std::vector<int32_t> dst(64 * 64, 0x11223344);
  const RvxiRoiSize larger[] = {{64, 64}, {5, 4}, {4, 5}, {1, 9}};
  for (const RvxiRoiSize& b : larger) {
    EXPECT_EQ(rvxiDecodeCBProgrAttach_JPEG2K_32s_C1R(dst.data(), 256, b, s, 0, 3, 0), rvxStatusBadSize)
        << b.width << "x" << b.height;
    // The size is refused before the number of planes.
    EXPECT_EQ(rvxiDecodeCBProgrAttach_JPEG2K_32s_C1R(dst.data(), 256, b, s, 0, 40, 0), rvxStatusBadSize);
  }
  for (int32_t v : dst) ASSERT_EQ(v, 0x11223344);
  const uint8_t seg[1] = {0};
  EXPECT_EQ(rvxiDecodeCBProgrStep_JPEG2K(seg, 1, s), rvxStatusNotAttached);
  EXPECT_EQ(rvxiDecodeCBProgrAttach_JPEG2K_32s_C1R(dst.data(), 256, {4, 4}, s, 0, 3, 0), 0);
  EXPECT_EQ(rvxiDecodeCBProgrAttach_JPEG2K_32s_C1R(dst.data(), 256, {1, 3}, s, 0, 3, 0), 0);
  EXPECT_EQ(rvxiDecodeCBProgrFree_JPEG2K(s), 0);
}

// The progressive state in caller memory at every byte offset: each block
// ends exactly where the reported size does, and the decoded samples do not
// depend on the offset.
TEST(T1Api, ProgressiveStateAtAnyAlignment) {
  std::mt19937 rng(31);
  Enc enc;
  const int w = 13, h = 7, flags = rvxJ2KStyleBypass | rvxJ2KStyleTermAll;
  const auto v = t1test::randomBlock(rng, w, h, 11, 0.3);
  const auto e = t1test::encode(enc.s, v, w, h, 1, 31, 0, flags);
  int size = 0;
  ASSERT_EQ(rvxiDecodeCBProgrGetStateSize_JPEG2K({w, h}, &size), 0);
  for (size_t off = 0; off < 16; ++off) {
    std::vector<uint8_t> mem(static_cast<size_t>(size) + off);
    auto* s = reinterpret_cast<RvxiDecodeCBProgrState_JPEG2K*>(mem.data() + off);
    ASSERT_EQ(rvxiDecodeCBProgrInit_JPEG2K(s), 0);
    std::vector<int32_t> dst(static_cast<size_t>(w) * h, -1);
    ASSERT_EQ(rvxiDecodeCBProgrAttach_JPEG2K_32s_C1R(dst.data(), 4 * w, {w, h}, s, 1, e.sfBits, flags), 0);
    ASSERT_EQ(rvxiDecodeCBProgrSetPassCounter_JPEG2K(e.passes, s), 0);
    size_t at = 0;
    for (int len : e.segLen) {
      ASSERT_EQ(rvxiDecodeCBProgrStep_JPEG2K(e.bytes.data() + at, len, s), 0) << off;
      at += static_cast<size_t>(len);
    }
    int plane = 0, left = -1;
    EXPECT_EQ(rvxiDecodeCBProgrGetCurBitPlaneNum_JPEG2K(s, &plane), 0);
    EXPECT_EQ(plane, -1);
    EXPECT_EQ(rvxiDecodeCBProgrGetPassCounter_JPEG2K(s, &left), 0);
    EXPECT_EQ(left, 0);
    EXPECT_EQ(dst, v) << "offset " << off;
  }
}

TEST(T1Api, AttachClearsOrKeepsAndSetsTheRawThreshold) {
  DecState d(3, 2);
  std::vector<int32_t> dst(2 * 5, 77);  // row step of 5 samples
  // With the keep flag even the samples inside the region stay at 77.
  ASSERT_EQ(rvxiDecodeCBProgrAttach_JPEG2K_32s_C1R(dst.data(), 20, {3, 2}, d.s, 0, 3, rvxJ2KDecKeepDst), 0);
  for (int32_t x : dst) EXPECT_EQ(x, 77);
  ASSERT_EQ(rvxiDecodeCBProgrAttach_JPEG2K_32s_C1R(dst.data(), 20, {3, 2}, d.s, 0, 3, 0), 0);
  // Without it three samples of each row are cleared, and the two beyond the width keep 77.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(dst[static_cast<size_t>(i)], i % 5 < 3 ? 0 : 77) << i;
  // Flags, number of planes and expected threshold. With bypass, 10 planes give 10 - 4 = 6, and 3
  // planes give 0 because the value does not go below zero; without bypass it is 0.
  const int cases[][3] = {{rvxJ2KStyleBypass, 3, 0}, {rvxJ2KStyleBypass, 10, 6}, {0, 10, 0}};
  for (const auto& c : cases) {
    ASSERT_EQ(rvxiDecodeCBProgrAttach_JPEG2K_32s_C1R(dst.data(), 20, {3, 2}, d.s, 0, c[1], c[0]), 0);
    EXPECT_EQ(d.s->rawThreshold, c[2]);
  }
}

// Steps one segment at a time and records (status, plane, counter).
struct Trace {
  // One entry per step, taken after it, so both are one longer than the list of segments.
  std::vector<int> plane, counter;
};
Trace stepAll(const t1test::Encoded& e, int w, int h, int N, int passes, int flags, std::vector<int32_t>& out) {
  DecState d(w, h);
  out.assign(static_cast<size_t>(w) * h, 0);
  EXPECT_EQ(rvxiDecodeCBProgrAttach_JPEG2K_32s_C1R(out.data(), 4 * w, {w, h}, d.s, 0, N, flags), 0);
  // Must follow the attach, which leaves the counter at 0; with 0 the steps would have no passes
  // to decode.
  rvxiDecodeCBProgrSetPassCounter_JPEG2K(passes, d.s);
  Trace t;
  size_t off = 0;
  // Goes one past the last segment on purpose: the extra step has no bytes and shows that a
  // finished decoder accepts it and stays where it is.
  for (size_t k = 0; k <= e.segLen.size(); ++k) {
    const int len = k < e.segLen.size() ? e.segLen[k] : 0;
    EXPECT_EQ(rvxiDecodeCBProgrStep_JPEG2K(e.bytes.data() + off, len, d.s), 0);
    off += static_cast<size_t>(len);
    int p, n;
    rvxiDecodeCBProgrGetCurBitPlaneNum_JPEG2K(d.s, &p);
    rvxiDecodeCBProgrGetPassCounter_JPEG2K(d.s, &n);
    t.plane.push_back(p);
    t.counter.push_back(n);
  }
  return t;
}

TEST(T1Api, StepsConsumeOneSegmentEach) {
  std::mt19937 rng(1);
  Enc enc;
  std::vector<int32_t> out;
  {
    const auto v = blockWithPlanes(rng, 8, 8, 5);
    const auto e = t1test::encode(enc.s, v, 8, 8, 0, 31, 0, 0);
    ASSERT_EQ(e.passes, 13);
    const Trace t = stepAll(e, 8, 8, 5, 13, 0, out);
    // One segment holds all 13 passes, so the first step finishes the block and the extra one
    // changes nothing.
    EXPECT_EQ(t.plane, (std::vector<int>{0, 0}));
    EXPECT_EQ(t.counter, (std::vector<int>{0, 0}));
    EXPECT_EQ(out, v);
  }
  {
    const auto v = blockWithPlanes(rng, 8, 8, 6);
    const auto e = t1test::encode(enc.s, v, 8, 8, 0, 31, 0, rvxJ2KStyleBypass);
    ASSERT_EQ(e.passes, 16);
    ASSERT_EQ(e.segs, 5);
    const Trace t = stepAll(e, 8, 8, 6, 16, rvxJ2KStyleBypass, out);
    // The segments hold 10, 2, 1, 2 and 1 passes. The first ten cover planes 5 to 2 (1 + 3 x 3);
    // planes 1 and 0 then have a raw segment of two passes and a cleanup segment each, so 16 falls
    // to 6, 4, 3, 1 and 0.
    EXPECT_EQ(t.counter, (std::vector<int>{6, 4, 3, 1, 0, 0}));
    EXPECT_EQ(t.plane, (std::vector<int>{1, 1, 0, 0, 0, 0}));
    EXPECT_EQ(out, v);
  }
  {
    const auto v = blockWithPlanes(rng, 8, 8, 2);
    const auto e = t1test::encode(enc.s, v, 8, 8, 0, 31, 0, rvxJ2KStyleTermAll);
    ASSERT_EQ(e.segs, 4);
    const Trace t = stepAll(e, 8, 8, 2, 4, rvxJ2KStyleTermAll, out);
    // The cleanup of plane 1 moves on to plane 0, where two passes leave it. With every pass
    // terminated the last cleanup also counts down, to -1, while the two modes above end at 0.
    EXPECT_EQ(t.plane, (std::vector<int>{0, 0, 0, -1, -1}));
    EXPECT_EQ(t.counter, (std::vector<int>{3, 2, 1, 0, 0}));
    EXPECT_EQ(out, v);
  }
}

TEST(T1Api, EmptySegmentDecodesWithoutErrorUnlessChecked) {
  DecState d(4, 4);
  int32_t dst[16];
  const uint8_t none = 0;
  ASSERT_EQ(rvxiDecodeCBProgrAttach_JPEG2K_32s_C1R(dst, 16, {4, 4}, d.s, 0, 4, 0), 0);
  rvxiDecodeCBProgrSetPassCounter_JPEG2K(10, d.s);
  EXPECT_EQ(rvxiDecodeCBProgrStep_JPEG2K(&none, 0, d.s), 0);
  int n = -1;
  rvxiDecodeCBProgrGetPassCounter_JPEG2K(d.s, &n);
  EXPECT_EQ(n, 0);
  // Checked: the 1-bits of the virtual marker end no predictable
  // termination, so the cleanup at the last plane reports corrupt data
  // there, and the latch holds.
  ASSERT_EQ(rvxiDecodeCBProgrAttach_JPEG2K_32s_C1R(dst, 16, {4, 4}, d.s, 0, 4, rvxJ2KDecCheckTerm), 0);
  rvxiDecodeCBProgrSetPassCounter_JPEG2K(10, d.s);
  EXPECT_EQ(rvxiDecodeCBProgrStep_JPEG2K(&none, 0, d.s), rvxStatusCorruptCodeBlock);
  int plane = -9;
  rvxiDecodeCBProgrGetCurBitPlaneNum_JPEG2K(d.s, &plane);
  EXPECT_EQ(plane, 0);
  EXPECT_EQ(rvxiDecodeCBProgrStep_JPEG2K(&none, 0, d.s), rvxStatusCorruptCodeBlock);
}

// A negative segment length in the one-shot decoder is an empty segment:
// it is stepped like one and does not move the source, so the following
// segments are read where they lie.  The progressive decoder stepped by
// hand over the same segments gives the expected samples.
TEST(T1Api, NegativeSegmentLengthIsEmptyAndKeepsTheSource) {
  std::mt19937 rng(43);
  Enc enc;
  const int w = 11, h = 6, flags = rvxJ2KStyleTermAll;
  const auto v = blockWithPlanes(rng, w, h, 9);
  const auto e = t1test::encode(enc.s, v, w, h, 0, 31, 0, flags);
  ASSERT_GE(e.segLen.size(), 4u);
  // Segment 1 (the significance pass of the second plane, MQ-coded)
  // replaced by a negative length: its bytes are left out of the source.
  std::vector<int> lens = e.segLen;
  ASSERT_GT(lens[1], 0);
  std::vector<uint8_t> src(e.bytes.begin(), e.bytes.begin() + lens[0]);
  src.insert(src.end(), e.bytes.begin() + lens[0] + lens[1], e.bytes.end());
  lens[1] = -7;
  std::vector<int32_t> got;
  EXPECT_EQ(t1test::decode(src.data(), got, w, h, 0, e.sfBits, e.passes, lens, flags), 0);
  DecState d(w, h);
  std::vector<int32_t> want(static_cast<size_t>(w) * h);
  ASSERT_EQ(rvxiDecodeCBProgrAttach_JPEG2K_32s_C1R(want.data(), 4 * w, {w, h}, d.s, 0, e.sfBits, flags), 0);
  rvxiDecodeCBProgrSetPassCounter_JPEG2K(e.passes, d.s);
  size_t at = 0;
  for (size_t k = 0; k < lens.size(); ++k) {
    const int len = lens[k] < 0 ? 0 : lens[k];
    ASSERT_EQ(rvxiDecodeCBProgrStep_JPEG2K(src.data() + at, len, d.s), 0);
    at += static_cast<size_t>(len);
  }
  EXPECT_EQ(got, want);
  EXPECT_NE(got, v);  // the pass left out is lost
}

// Stores a block after changing recorded decision `index` (counted back
// from the end of pass `pass`) to `value`: a codeword with a wrong symbol.
t1test::Encoded encodeAltered(Enc& enc, const std::vector<int32_t>& v, int w, int h, int mode, int flags, int pass,
                              int back, uint8_t value) {
  // Loading records the decisions of all passes and storing turns them into bytes, so a change
  // made between the two calls reaches the codeword.
  int sf, np, ns;
  rvxiEncodeLoadCodeBlock_JPEG2K_32s_C1R(v.data(), 4 * w, {w, h}, enc.s, 0, 31, mode, 0, flags, &sf, &np, &ns);
  int end = 0;
  // Sums the decision counts of passes 0 to pass, so end is one past the last decision of that
  // pass, and back = 1 names the last one.
  for (int k = 0; k <= pass; ++k) end += enc.s->pCoder->decisions[k];
  enc.s->pCoder->pDecisionBuf[end - back] = value;
  // Only sfBits, passes, bytes and segLen are filled in; the other fields keep their defaults.
  t1test::Encoded r;
  r.sfBits = sf;
  r.passes = np;
  // The codeword is fetched with a single call, so the block must be small enough to fit in 65536
  // bytes.
  std::vector<uint8_t> buf(1 << 16);
  int len = static_cast<int>(buf.size()), notDone = 0;
  rvxiEncodeStoreBits_JPEG2K_1u(buf.data(), &len, enc.s, &notDone);
  r.bytes.assign(buf.begin(), buf.begin() + len);
  for (int k = 0; k < ns; ++k) {
    int l;
    rvxiEncodeGetTermPassLen_JPEG2K(enc.s, k, &l);
    r.segLen.push_back(l);
  }
  return r;
}

TEST(T1Api, WrongSegmentationSymbolIsCorruptAndLatches) {
  std::mt19937 rng(4);
  Enc enc;
  const auto v = blockWithPlanes(rng, 6, 6, 3);
  // Terminating every pass puts the first cleanup pass and its symbol alone into segment 0, so the
  // first step meets the error.
  const int flags = rvxJ2KStyleSegSymbol | rvxJ2KStyleTermAll;
  // Symbol 1, 0, 1, 1 after the first cleanup pass.
  const auto e = encodeAltered(enc, v, 6, 6, rvxMQTermPredictable, flags, 0, 1, 1);
  DecState d(6, 6);
  std::vector<int32_t> out(36);
  // The wrong symbol has to be found with and without the termination check.
  for (int check : {0, int(rvxJ2KDecCheckTerm)}) {
    ASSERT_EQ(rvxiDecodeCBProgrAttach_JPEG2K_32s_C1R(out.data(), 24, {6, 6}, d.s, 0, 3, flags | check), 0);
    rvxiDecodeCBProgrSetPassCounter_JPEG2K(e.passes, d.s);
    EXPECT_EQ(rvxiDecodeCBProgrStep_JPEG2K(e.bytes.data(), e.segLen[0], d.s), rvxStatusCorruptCodeBlock);
    int p;
    rvxiDecodeCBProgrGetCurBitPlaneNum_JPEG2K(d.s, &p);
    // The plane does not move on after the failed cleanup, so it tells where the error was.
    EXPECT_EQ(p, 2);
    // The bytes of the second segment are unaltered, yet the step fails: the error stays until the
    // next attach, which in the second round starts the same state afresh.
    EXPECT_EQ(rvxiDecodeCBProgrStep_JPEG2K(e.bytes.data() + e.segLen[0], e.segLen[1], d.s),
              rvxStatusCorruptCodeBlock);
  }
  // The same codeword with the right symbol decodes cleanly, checked.
  const auto good = t1test::encode(enc.s, v, 6, 6, 0, 31, rvxMQTermPredictable, flags);
  std::vector<int32_t> dec;
  EXPECT_EQ(t1test::decode(good.bytes.data(), dec, 6, 6, 0, 3, good.passes, good.segLen, flags | rvxJ2KDecCheckTerm),
            0);
  EXPECT_EQ(dec, v);
}

TEST(T1Api, MidPointFixAtTheCorruptPlane) {
  // One sample of magnitude 4 (N = 3); the destination keeps preset samples
  // that the codeword never touches.
  Enc enc;
  std::vector<int32_t> v(16, 0);
  v[0] = 4;
  const int flags = rvxJ2KStyleSegSymbol;
  // Pass 0 is the cleanup at plane 2, and back = 1 again hits the last decision of its symbol.
  // Only this one pass is decoded below.
  const auto e = encodeAltered(enc, v, 4, 4, 0, flags, 0, 1, 1);
  std::vector<int32_t> dst(16, 0);
  // Values with bits below plane 2, two of them negative, show what the fix does to magnitude and
  // sign.
  dst[1] = static_cast<int32_t>(0x80000000u | 19);
  dst[2] = 6;
  dst[3] = static_cast<int32_t>(0x80000000u | 1);
  int size = 0;
  rvxiDecodeGetBufSize_JPEG2K({4, 4}, &size);
  std::vector<uint64_t> work(static_cast<size_t>(size) / 8 + 1);
  // A value that no plane has, so the check below proves that it was written.
  int errPlane = -5;
  EXPECT_EQ(rvxiDecodeCodeBlock_JPEG2K_1u32s_C1R(e.bytes.data(), dst.data(), 16, {4, 4}, 0, 3, 1, e.segLen.data(), 1,
                                                 flags | rvxJ2KDecKeepDst | rvxJ2KDecMidPointAtError, &errPlane,
                                                 reinterpret_cast<uint8_t*>(work.data())),
            rvxStatusCorruptCodeBlock);
  EXPECT_EQ(errPlane, 2);
  EXPECT_EQ(static_cast<uint32_t>(dst[0]), 4u);  // 1.5 x 4 moved to the middle of [4, 8)
  // The bits below 8 give way to a single 4 and the sign is kept: 19 = 16 + 3 becomes 16 + 4, and
  // 6 becomes 4. The magnitude of 1 becomes 0 and loses its sign.
  EXPECT_EQ(static_cast<uint32_t>(dst[1]), 0x80000000u | 20);
  EXPECT_EQ(dst[2], 4);
  EXPECT_EQ(dst[3], 0);
  // A null error-plane pointer: nothing reported, the fix still runs.
  dst.assign(16, 0);
  dst[2] = 6;
  EXPECT_EQ(rvxiDecodeCodeBlock_JPEG2K_1u32s_C1R(e.bytes.data(), dst.data(), 16, {4, 4}, 0, 3, 1, e.segLen.data(), 1,
                                                 flags | rvxJ2KDecKeepDst | rvxJ2KDecMidPointAtError, nullptr,
                                                 reinterpret_cast<uint8_t*>(work.data())),
            rvxStatusCorruptCodeBlock);
  EXPECT_EQ(dst[2], 4);
}

TEST(T1Api, OneShotChecksAndFinalMask) {
  std::mt19937 rng(8);
  Enc enc;
  int size = 0;
  rvxiDecodeGetBufSize_JPEG2K({8, 8}, &size);
  std::vector<uint64_t> work(static_cast<size_t>(size) / 8 + 1);
  uint8_t* wb = reinterpret_cast<uint8_t*>(work.data());
  std::vector<int32_t> dst(64, 3);
  const uint8_t src[1] = {0};
  const int lens[1] = {0};
  EXPECT_EQ(rvxiDecodeCodeBlock_JPEG2K_1u32s_C1R(nullptr, dst.data(), 32, {8, 8}, 0, 5, 1, lens, 1, 0, nullptr, wb),
            rvxStatusNullPointer);
  EXPECT_EQ(rvxiDecodeCodeBlock_JPEG2K_1u32s_C1R(src, dst.data(), 32, {8, 8}, 0, 5, 1, lens, 1, 0, nullptr, nullptr),
            rvxStatusNullPointer);
  // The width and the length list are both bad and the size is reported; with a good size, the
  // next call reports the missing list.
  EXPECT_EQ(rvxiDecodeCodeBlock_JPEG2K_1u32s_C1R(src, dst.data(), 32, {0, 8}, 0, 5, 1, nullptr, 1, 0, nullptr, wb),
            rvxStatusBadSize);
  EXPECT_EQ(rvxiDecodeCodeBlock_JPEG2K_1u32s_C1R(src, dst.data(), 32, {8, 8}, 0, 5, 1, nullptr, 1, 0, nullptr, wb),
            rvxStatusNullPointer);
  EXPECT_EQ(rvxiDecodeCodeBlock_JPEG2K_1u32s_C1R(src, nullptr, 32, {8, 8}, 0, 5, 1, lens, 1, 0, nullptr, wb),
            rvxStatusNullPointer);
  EXPECT_EQ(rvxiDecodeCodeBlock_JPEG2K_1u32s_C1R(src, dst.data(), 0, {8, 8}, 0, 5, 1, lens, 1, 0, nullptr, wb),
            rvxStatusBadStep);
  // None of the refused calls may have cleared or changed the destination.
  for (int32_t x : dst) ASSERT_EQ(x, 3);
  // No segment: the destination is cleared, or with KeepDst masked to the
  // top plane.
  EXPECT_EQ(rvxiDecodeCodeBlock_JPEG2K_1u32s_C1R(src, dst.data(), 32, {8, 8}, 0, 5, 1, lens, 0, 0, nullptr, wb), 0);
  for (int32_t x : dst) ASSERT_EQ(x, 0);
  // All five planes are set in each sample; with nothing decoded only the bit of plane 4 survives,
  // so 0x1F becomes 0x10.
  dst.assign(64, 0x1F);
  EXPECT_EQ(rvxiDecodeCodeBlock_JPEG2K_1u32s_C1R(src, dst.data(), 32, {8, 8}, 0, 5, 1, lens, 0, rvxJ2KDecKeepDst,
                                                 nullptr, wb),
            0);
  for (int32_t x : dst) ASSERT_EQ(x, 0x10);

  // N = 5, four passes: the decoder stops after the cleanup at plane 3.
  std::vector<int32_t> v(64, 0);
  // 31 is found at plane 4 and refined at plane 3, while 8 is first found at plane 3, so both ways
  // of gaining a value are covered.
  v[0] = 31;
  v[9] = 8;
  const auto e = t1test::encode(enc.s, v, 8, 8, 0, 31, 0, 0);
  ASSERT_EQ(e.sfBits, 5);
  for (int keep : {0, int(rvxJ2KDecKeepReconBits)}) {
    ASSERT_EQ(t1test::decode(e.bytes.data(), dst, 8, 8, 0, 5, 4, e.segLen, keep), 0);
    // Found at plane 3, the sample is 8 plus a mid-point of 4. The final mask removes the bits
    // below plane 3 unless they are to be kept.
    EXPECT_EQ(dst[9], keep ? 12 : 8);
    EXPECT_EQ(dst[0], keep ? 28 : 24);  // 16 + 8 refined at plane 3, mid-point 4 kept or not
  }
}

TEST(T1Api, OneShotWorkBufferAtAnyAlignment) {
  std::mt19937 rng(12);
  Enc enc;
  const auto v = t1test::randomBlock(rng, 9, 7, 9, 0.3);
  const auto e = t1test::encode(enc.s, v, 9, 7, 2, 31, 0, rvxJ2KStyleBypass);
  int size = 0;
  // The reported size has to include room for aligning the state inside the buffer, since the
  // start may be odd.
  rvxiDecodeGetBufSize_JPEG2K({9, 7}, &size);
  for (size_t off = 0; off < 8; ++off) {
    // An exact-size buffer at every byte offset.
    uint8_t* buf = new uint8_t[static_cast<size_t>(size) + off];
    // 9 x 7 samples, with a row step of 36 bytes.
    std::vector<int32_t> dst(63);
    EXPECT_EQ(rvxiDecodeCodeBlock_JPEG2K_1u32s_C1R(e.bytes.data(), dst.data(), 36, {9, 7}, 2, e.sfBits, e.passes,
                                                   e.segLen.data(), static_cast<int>(e.segLen.size()),
                                                   rvxJ2KStyleBypass, nullptr, buf + off),
              0);
    EXPECT_EQ(dst, v);
    delete[] buf;
  }
  // Any number of planes at or below 0 decodes nothing.
  DecState d(4, 4);
  int32_t out[16];
  // The smallest integer also checks that the plane arithmetic copes with extreme values;
  // attaching is still allowed.
  ASSERT_EQ(rvxiDecodeCBProgrAttach_JPEG2K_32s_C1R(out, 16, {4, 4}, d.s, 0, INT32_MIN, 0), 0);
  rvxiDecodeCBProgrSetPassCounter_JPEG2K(5, d.s);
  const uint8_t seg[2] = {0x12, 0x34};
  EXPECT_EQ(rvxiDecodeCBProgrStep_JPEG2K(seg, 2, d.s), 0);
  int n = 0;
  rvxiDecodeCBProgrGetPassCounter_JPEG2K(d.s, &n);
  // No pass was run, so the counter keeps its 5.
  EXPECT_EQ(n, 5);
}

TEST(T1Api, MarkerInASegmentEndsItsBytes) {
  std::mt19937 rng(21);
  Enc enc;
  const auto v = t1test::randomBlock(rng, 16, 16, 7, 0.3);
  const auto e = t1test::encode(enc.s, v, 16, 16, 0, 31, 1, 0);
  // Cut the codeword short, then follow the cut with 0xFF 0x90 and noise:
  // the decoder must see the same 1-bits as past the end of the short one.
  for (size_t cut : {size_t(0), e.bytes.size() / 3, e.bytes.size() / 2}) {
    std::vector<uint8_t> a(e.bytes.begin(), e.bytes.begin() + static_cast<ptrdiff_t>(cut));
    std::vector<uint8_t> b = a;
    b.push_back(0xFF);
    // A second byte above 0x8F makes the pair a marker; at 0x8F or below it would be read as data
    // after a stuffed bit.
    b.push_back(0x90);
    for (int i = 0; i < 20; ++i) b.push_back(static_cast<uint8_t>(rng()));
    std::vector<int32_t> da, db;
    ASSERT_EQ(t1test::decode(a.data(), da, 16, 16, 0, e.sfBits, e.passes, {static_cast<int>(a.size())}, 0), 0);
    // The length covers the marker and the noise too, so the decoder has to stop by itself and not
    // by the count.
    ASSERT_EQ(t1test::decode(b.data(), db, 16, 16, 0, e.sfBits, e.passes, {static_cast<int>(b.size())}, 0), 0);
    EXPECT_EQ(da, db) << cut;
  }
}

// Flag word of pair k, column c of an attached state.
uint32_t flagWord(const RvxiDecodeCBProgrState_JPEG2K* s, int k, int c) {
  // A pair is two rows of samples. One row of words lies above the first pair and one word to the
  // left of each row, hence k + 1 and the 4 bytes; k = -1 and c = -1 reach that border. The stride
  // is in bytes.
  const uint8_t* f = reinterpret_cast<const uint8_t*>(s->pFlags);
  uint32_t w;
  memcpy(&w, f + static_cast<ptrdiff_t>(k + 1) * s->flagStride + 4 + 4 * c, 4);
  return w;
}

TEST(T1Api, FlagBufferAfterDecoding) {
  Enc enc;
  std::vector<int32_t> out(8 * 8);
  for (int causal : {0, int(rvxJ2KStyleVertCausal)}) {
    // Stripes are four rows high, so rows 3 and 4 are the two sides of the boundary between the
    // first two.
    for (int row : {3, 4}) {
      // A single significant sample at (row, 2).
      std::vector<int32_t> v(64, 0);
      v[static_cast<size_t>(row * 8 + 2)] = static_cast<int32_t>(0x80000000u | 5);
      const auto e = t1test::encode(enc.s, v, 8, 8, 0, 31, 0, causal);
      DecState d(8, 8);
      ASSERT_EQ(rvxiDecodeCBProgrAttach_JPEG2K_32s_C1R(out.data(), 32, {8, 8}, d.s, 0, e.sfBits, causal), 0);
      rvxiDecodeCBProgrSetPassCounter_JPEG2K(e.passes, d.s);
      // Neither flag setting terminates passes early, so a single segment holds the whole block.
      ASSERT_EQ(rvxiDecodeCBProgrStep_JPEG2K(e.bytes.data(), e.segLen[0], d.s), 0);
      EXPECT_EQ(out, v);
      // After a cleanup pass no word keeps a visited bit.
      for (int k = -1; k <= 4; ++k)
        for (int c = -1; c <= 8; ++c) EXPECT_EQ(flagWord(d.s, k, c) & 0x40004000u, 0u) << k << " " << c;
      if (row == 4) {
        // Row 4 opens stripe 1: in causal mode the pair above (rows 2, 3)
        // learns nothing of it.
        const uint32_t above = flagWord(d.s, 1, 1) | flagWord(d.s, 1, 2) | flagWord(d.s, 1, 3);
        // The three words cover the sample's own column and both neighbours. They are zero in
        // causal mode and must not be zero otherwise.
        EXPECT_EQ(above == 0, causal != 0);
        // The lower neighbour's half: above significant and negative.
        EXPECT_EQ(flagWord(d.s, 2, 2) >> 16 & 0x2420u, 0x2420u);
      } else {
        // Row 3 closes stripe 0 and always informs row 4 below it.
        EXPECT_EQ(flagWord(d.s, 2, 2) & 0x2420u, 0x2420u);
        // Columns 1 and 3 touch the sample only at a corner, so they are checked against other
        // bits than column 2.
        EXPECT_EQ(flagWord(d.s, 2, 1) & 0x2004u, 0x2004u);
        EXPECT_EQ(flagWord(d.s, 2, 3) & 0x2008u, 0x2008u);
      }
    }
  }
}

// After every step the flag bits of every sample follow from the decoded
// samples (significant: magnitude not 0; negative: bit 31): the
// significance of its eight neighbours (bits 0-7), the signs of the four
// direct ones (9-12), any neighbour (13), its own significance (15); in
// vertically causal mode the first row of a stripe tells the row above it
// nothing.  The refined and visited bits are left out.  Raw passes set the
// same bits as MQ-coded ones.
TEST(T1Api, FlagBitsFollowTheDecodedSamplesAfterEveryStep) {
  std::mt19937 rng(77);
  Enc enc;
  const int styles[] = {0, rvxJ2KStyleBypass, rvxJ2KStyleBypass | rvxJ2KStyleVertCausal, rvxJ2KStyleVertCausal,
                        rvxJ2KStyleBypass | rvxJ2KStyleTermAll | rvxJ2KStyleResetCtx};
  const int sizes[][2] = {{64, 64}, {13, 7}, {5, 10}, {1, 9}, {33, 3}, {8, 1}};
  for (int style : styles) {
    for (const auto& sz : sizes) {
      const int w = sz[0], h = sz[1];
      const auto v = blockWithPlanes(rng, w, h, 10);
      const auto e = t1test::encode(enc.s, v, w, h, 0, 31, 0, style);
      DecState d(w, h);
      std::vector<int32_t> out(static_cast<size_t>(w) * h);
      ASSERT_EQ(rvxiDecodeCBProgrAttach_JPEG2K_32s_C1R(out.data(), 4 * w, {w, h}, d.s, 0, e.sfBits, style), 0);
      rvxiDecodeCBProgrSetPassCounter_JPEG2K(e.passes, d.s);
      auto sig = [&](int y, int x) {
        return y >= 0 && y < h && x >= 0 && x < w && (out[static_cast<size_t>(y * w + x)] & 0x7FFFFFFF) != 0;
      };
      auto neg = [&](int y, int x) { return sig(y, x) && out[static_cast<size_t>(y * w + x)] < 0; };
      size_t off = 0;
      int bad = 0;
      for (int k = 0; k < e.segs && bad < 5; ++k) {
        ASSERT_EQ(rvxiDecodeCBProgrStep_JPEG2K(e.bytes.data() + off, e.segLen[static_cast<size_t>(k)], d.s), 0);
        off += static_cast<size_t>(e.segLen[static_cast<size_t>(k)]);
        for (int y = 0; y < h; ++y) {
          const bool below = !((style & rvxJ2KStyleVertCausal) && (y + 1) % 4 == 0);
          for (int x = 0; x < w; ++x) {
            uint32_t want = 0;
            if (below && sig(y + 1, x + 1)) want |= 0x1;
            if (below && sig(y + 1, x - 1)) want |= 0x2;
            if (sig(y - 1, x + 1)) want |= 0x4;
            if (sig(y - 1, x - 1)) want |= 0x8;
            if (below && sig(y + 1, x)) want |= neg(y + 1, x) ? 0x210 : 0x10;
            if (sig(y - 1, x)) want |= neg(y - 1, x) ? 0x420 : 0x20;
            if (sig(y, x + 1)) want |= neg(y, x + 1) ? 0x840 : 0x40;
            if (sig(y, x - 1)) want |= neg(y, x - 1) ? 0x1080 : 0x80;
            if (want & 0xFF) want |= 0x2000;
            if (sig(y, x)) want |= 0x8000;
            const uint32_t got = (flagWord(d.s, y / 2, x) >> (16 * (y & 1))) & 0xBEFFu;
            if (got != want && ++bad <= 5)
              ADD_FAILURE() << "style " << style << " " << w << "x" << h << " step " << k << " (" << y << ", " << x
                            << "): " << std::hex << got << " want " << want;
          }
        }
      }
    }
  }
}

TEST(T1Api, AndPrimitive) {
  // Destination rows are two elements longer than the region, and these are preset to 1 to show
  // writes past the width.
  std::vector<uint32_t> a(7 * 3), b(9 * 3, 1);
  for (size_t i = 0; i < a.size(); ++i) a[i] = static_cast<uint32_t>(i * 0x01010101u);
  EXPECT_EQ(ownrj_AndC_32u_C1R(a.data(), 28, 0xF0F0F0F0u, b.data(), 36, {7, 3}), 0);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 9; ++x)
      EXPECT_EQ(b[static_cast<size_t>(y * 9 + x)], x < 7 ? a[static_cast<size_t>(y * 7 + x)] & 0xF0F0F0F0u : 1u);
  EXPECT_EQ(ownrj_AndC_32u_C1IR(0xFFu, a.data(), 28, {7, 3}), 0);
  // Element i was i x 0x01010101 and the first call wrote elsewhere, so its lowest byte is still
  // i: element 20 goes from 0x14141414 to 0x14.
  for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i], i & 0xFF);
  EXPECT_EQ(ownrj_AndC_32u_C1R(nullptr, 4, 0, b.data(), 4, {1, 1}), rvxStatusNullPointer);
  EXPECT_EQ(ownrj_AndC_32u_C1R(a.data(), 0, 0, b.data(), 4, {1, 1}), rvxStatusBadStep);
  EXPECT_EQ(ownrj_AndC_32u_C1R(a.data(), 4, 0, b.data(), 4, {0, 1}), rvxStatusBadSize);
}

}  // namespace
