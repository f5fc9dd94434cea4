// Corrupted tier-1 state records: every field that locates memory, sizes a
// loop or indexes a table is checked where it is used, so a corrupted field
// gives a refused call (-17) or a wrong result, never an access outside the
// library's tables, the record or the caller's buffers (the suite runs under
// AddressSanitizer as well).  Fields that only steer the decoding are free.
#include <gtest/gtest.h>
#include <string.h>

#include <functional>
#include <random>
#include <vector>

#include "jpeg2000/t1_testutil.h"
#include "rvxj.h"

namespace {

// A 13 x 9 block coded with bypass and terminate-all (raw and MQ segments).
struct Coded {
  static constexpr int w = 13, h = 9, flags = rvxJ2KStyleBypass | rvxJ2KStyleTermAll;
  std::vector<int32_t> v;
  t1test::Encoded e;
  Coded() {
    std::mt19937 rng(5);
    v = t1test::randomBlock(rng, w, h, 10, 0.3);
    RvxiEncodeState_JPEG2K* s = nullptr;
    EXPECT_EQ(rvxiEncodeInitAlloc_JPEG2K(&s, {w, h}), 0);
    e = t1test::encode(s, v, w, h, 1, 31, 0, flags);
    rvxiEncodeFree_JPEG2K(s);
  }
};

// Decodes the first `steps` segments into a destination inside a wider
// buffer (guard columns right of the block and rows below it), corrupts the
// record, then runs the remaining steps.
struct DecRun {
  static constexpr int stride = Coded::w + 3, rows = Coded::h + 2;
  std::vector<int32_t> dst = std::vector<int32_t>(stride * rows, 0x5EED);
  RvxStatus last = 0;
  bool guardsIntact() const {
    for (int y = 0; y < rows; ++y)
      for (int x = 0; x < stride; ++x)
        if ((y >= Coded::h || x >= Coded::w) && dst[static_cast<size_t>(y * stride + x)] != 0x5EED) return false;
    return true;
  }
  std::vector<int32_t> block() const {
    std::vector<int32_t> b;
    for (int y = 0; y < Coded::h; ++y)
      for (int x = 0; x < Coded::w; ++x) b.push_back(dst[static_cast<size_t>(y * stride + x)]);
    return b;
  }
};

DecRun decodeCorrupted(const Coded& c, int steps, const std::function<void(RvxiDecodeCBProgrState_JPEG2K*)>& hit) {
  DecRun r;
  RvxiDecodeCBProgrState_JPEG2K* s = nullptr;
  EXPECT_EQ(rvxiDecodeCBProgrInitAlloc_JPEG2K(&s, {Coded::w, Coded::h}), 0);
  EXPECT_EQ(rvxiDecodeCBProgrAttach_JPEG2K_32s_C1R(r.dst.data(), 4 * DecRun::stride, {Coded::w, Coded::h}, s, 1,
                                                   c.e.sfBits, Coded::flags),
            0);
  rvxiDecodeCBProgrSetPassCounter_JPEG2K(c.e.passes, s);
  size_t at = 0;
  for (int k = 0; k < static_cast<int>(c.e.segLen.size()); ++k) {
    if (k == steps) hit(s);
    r.last = rvxiDecodeCBProgrStep_JPEG2K(c.e.bytes.data() + at, c.e.segLen[static_cast<size_t>(k)], s);
    if (r.last != 0) break;
    at += static_cast<size_t>(c.e.segLen[static_cast<size_t>(k)]);
  }
  s->tag = 0x434D4150u;  // whatever was hit, the block is released
  rvxiDecodeCBProgrFree_JPEG2K(s);
  return r;
}

TEST(T1Records, DecoderFieldsThatLocateOrIndexAreRefused) {
  const Coded c;
  using S = RvxiDecodeCBProgrState_JPEG2K;
  const std::function<void(S*)> refused[] = {
      [](S* s) { s->width += 1; },  // past the destination and the flag buffer
      [](S* s) { s->height = 1000; },
      [](S* s) { s->width = 0; },
      [](S* s) { s->dstStep *= 3; },
      [](S* s) { s->pDst += 1; },
      [](S* s) { s->maxWidth = s->maxHeight = 0; },  // the capacity lost: not trusted
      [](S* s) { s->bitPlane = 31; },                // 1 << 32 and more
      [](S* s) { s->bitPlane = 1000; },
      [](S* s) { s->rawThreshold = -2; },  // would lead the plane below 0
      [](S* s) { s->ctxState[7] = 47; },   // past the 47 MQ states
      [](S* s) { s->ctxState[18] = 0xFFFFFFFFu; },
      [](S* s) { s->ctxMPS[3] = 2; },
      [](S* s) { s->pZCTable += 300; },  // not one of the three tables
  };
  for (size_t i = 0; i < sizeof(refused) / sizeof(refused[0]); ++i) {
    const DecRun r = decodeCorrupted(c, 3, refused[i]);
    EXPECT_EQ(r.last, rvxStatusBadState) << "case " << i;
    EXPECT_TRUE(r.guardsIntact()) << "case " << i;
  }
  // Attach does not trust a capacity whose seal no longer matches.
  RvxiDecodeCBProgrState_JPEG2K* s = nullptr;
  ASSERT_EQ(rvxiDecodeCBProgrInitAlloc_JPEG2K(&s, {4, 4}), 0);
  std::vector<int32_t> big(64 * 64);
  s->maxWidth = s->maxHeight = 64;
  EXPECT_EQ(rvxiDecodeCBProgrAttach_JPEG2K_32s_C1R(big.data(), 256, {64, 64}, s, 0, 3, 0), rvxStatusBadState);
  s->maxWidth = s->maxHeight = 4;
  EXPECT_EQ(rvxiDecodeCBProgrAttach_JPEG2K_32s_C1R(big.data(), 256, {4, 4}, s, 0, 3, 0), 0);
  EXPECT_EQ(rvxiDecodeCBProgrFree_JPEG2K(s), 0);
}

TEST(T1Records, DecoderWorkingFieldsAreNotTrusted) {
  const Coded c;
  const DecRun clean = decodeCorrupted(c, 3, [](RvxiDecodeCBProgrState_JPEG2K*) {});
  ASSERT_EQ(clean.last, 0);
  ASSERT_EQ(clean.block(), c.v);
  using S = RvxiDecodeCBProgrState_JPEG2K;
  // The stored flag-buffer pointers, strides, cursors and the decoders'
  // registers are recomputed or restarted: the result does not change.
  const std::function<void(S*)> ignored[] = {
      [](S* s) {
        s->pFlags = nullptr;
        s->pFlagsAligned = reinterpret_cast<uint32_t*>(16);
        s->flagStride = 1 << 30;
        s->flagStride2 = -7;
      },
      [](S* s) {
        s->mqSeg = reinterpret_cast<const uint8_t*>(8);
        s->mqLen = 1 << 30;
        s->mqPos = -99;
        s->mqCT = 1000;
        s->rawSeg = nullptr;
        s->rawLen = 1 << 30;
        s->rawPos = 1 << 29;
        s->rawBitIndex = 40;
      },
      [](S* s) {
        s->pSample = s->pColumn = s->pStripe = s->pRowEnd = nullptr;
        s->stripeStep = 1 << 30;
        s->rowsDone = -5;
        for (int& o : s->flagOffs) o = 1 << 28;
      },
  };
  for (size_t i = 0; i < sizeof(ignored) / sizeof(ignored[0]); ++i) {
    const DecRun r = decodeCorrupted(c, 3, ignored[i]);
    EXPECT_EQ(r.last, 0) << "case " << i;
    EXPECT_EQ(r.block(), c.v) << "case " << i;
    EXPECT_TRUE(r.guardsIntact()) << "case " << i;
  }
  // Fields that steer the decoding give some result inside the block.
  const std::function<void(S*)> steering[] = {
      [](S* s) { s->nextPassKind = 77; },  // an unknown kind starts a cleanup pass
      [](S* s) { s->nextPassKind = 3; },
      [](S* s) { s->styleFlags ^= rvxJ2KStyleTermAll; },
      [](S* s) { s->passCounter = 1 << 30; },
      [](S* s) { s->rawThreshold = 30; },
      [](S* s) { s->bitPlane = 30; },
  };
  for (size_t i = 0; i < sizeof(steering) / sizeof(steering[0]); ++i) {
    const DecRun r = decodeCorrupted(c, 3, steering[i]);
    EXPECT_TRUE(r.last == 0 || r.last == rvxStatusCorruptCodeBlock) << "case " << i;
    EXPECT_TRUE(r.guardsIntact()) << "case " << i;
  }
}

// The encoder state: stored once in 5-byte pieces, corrupted after the
// first call, then every function that takes it.
struct EncRun {
  RvxStatus load = 0, store = 0, rate = 0, dist = 0, len = 0, free = 0;
};

EncRun encodeCorrupted(const Coded& c, const std::function<void(RvxiEncodeState_JPEG2K*)>& hit,
                       const std::function<void(RvxiEncodeState_JPEG2K*)>& mend) {
  EncRun r;
  RvxiEncodeState_JPEG2K* s = nullptr;
  EXPECT_EQ(rvxiEncodeInitAlloc_JPEG2K(&s, {Coded::w, Coded::h}), 0);
  int sf, np, ns;
  EXPECT_EQ(rvxiEncodeLoadCodeBlock_JPEG2K_32s_C1R(c.v.data(), 4 * Coded::w, {Coded::w, Coded::h}, s, 1, 31, 0, 0,
                                                   Coded::flags, &sf, &np, &ns),
            0);
  std::vector<uint8_t> out(5);
  int n = 5, more = 1;
  EXPECT_EQ(rvxiEncodeStoreBits_JPEG2K_1u(out.data(), &n, s, &more), 0);
  hit(s);
  for (int guard = 0; guard < 10000 && more; ++guard) {
    n = 5;
    r.store = rvxiEncodeStoreBits_JPEG2K_1u(out.data(), &n, s, &more);
    EXPECT_LE(n, 5);
    if (r.store) break;
  }
  int v = 0;
  double d = 0;
  r.rate = rvxiEncodeGetRate_JPEG2K(s, 2, &v);
  r.dist = rvxiEncodeGetDist_JPEG2K(s, 2, &d);
  r.len = rvxiEncodeGetTermPassLen_JPEG2K(s, 2, &v);
  r.load = rvxiEncodeLoadCodeBlock_JPEG2K_32s_C1R(c.v.data(), 4 * Coded::w, {Coded::w, Coded::h}, s, 1, 31, 0, 0,
                                                  Coded::flags, &sf, &np, &ns);
  r.free = rvxiEncodeFree_JPEG2K(s);
  if (r.free) {
    mend(s);
    EXPECT_EQ(rvxiEncodeFree_JPEG2K(s), 0);
  }
  return r;
}

TEST(T1Records, EncoderOwnedBlocksAndSizesAreSealed) {
  const Coded c;
  using S = RvxiEncodeState_JPEG2K;
  struct Case {
    std::function<void(S*)> hit, mend;
  };
  const Case cases[] = {
      {[](S* s) { s->maxWidth *= 2; }, [](S* s) { s->maxWidth /= 2; }},
      {[](S* s) { s->maxHeight = 0; }, [](S* s) { s->maxHeight = Coded::h; }},
      {[](S* s) { s->pFlags += 4; }, [](S* s) { s->pFlags -= 4; }},
      {[](S* s) { s->pCoder += 1; }, [](S* s) { s->pCoder -= 1; }},
      {[](S* s) { s->pCoder->pDecisionBuf += 64; }, [](S* s) { s->pCoder->pDecisionBuf -= 64; }},
      {[](S* s) { s->pCoder->pContextBuf -= 64; }, [](S* s) { s->pCoder->pContextBuf += 64; }},
  };
  for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
    const EncRun r = encodeCorrupted(c, cases[i].hit, cases[i].mend);
    EXPECT_EQ(r.store, rvxStatusBadState) << i;
    EXPECT_EQ(r.rate, rvxStatusBadState) << i;
    EXPECT_EQ(r.dist, rvxStatusBadState) << i;
    EXPECT_EQ(r.len, rvxStatusBadState) << i;
    EXPECT_EQ(r.load, rvxStatusBadState) << i;
    EXPECT_EQ(r.free, rvxStatusBadState) << i;  // nothing released through a wrong address
  }
}

TEST(T1Records, EncoderWorkingFieldsOutOfRangeAreRefused) {
  const Coded c;
  using S = RvxiEncodeState_JPEG2K;
  const auto none = [](S*) {};
  const std::function<void(S*)> refused[] = {
      [](S* s) { s->pCoder->A = 0; },  // no normalised interval
      [](S* s) { s->pCoder->A = 0x10000; },
      [](S* s) { s->pCoder->C = 0xF0000000u; },
      [](S* s) { s->pCoder->CT = 40; },  // a shift past 32 bits
      [](S* s) { s->pCoder->B = 0x1FF; },
      [](S* s) { s->pCoder->queueCount = 17; },  // past the queue
      [](S* s) { s->pCoder->queueRead = s->pCoder->queueCount + 1; },
      [](S* s) { s->pCoder->rawBitPos = 9; },
      [](S* s) {
        s->pCoder->rawAfterFF = 1;
        s->pCoder->rawBitPos = 7;  // bit 7 after 0xFF is stuffed
      },
      [](S* s) { s->pCoder->ctxState[4] = 47; },
      [](S* s) { s->pCoder->ctxMPS[0] = 3; },
      [](S* s) { s->pCoder->outputPass = s->pCoder->passCount + 1; },
      [](S* s) { s->pCoder->passStart = -1; },
      [](S* s) { s->pCoder->passDecisions = 1u << 31; },
      [](S* s) { s->pCoder->nextDecision = s->pCoder->passDecisions + 1; },
      [](S* s) { s->pCoder->decisions[s->pCoder->outputPass] = 1 << 30; },  // the next pass's start
      [](S* s) { s->pCoder->decisions[s->pCoder->outputPass + 1] = -5; },
  };
  for (size_t i = 0; i < sizeof(refused) / sizeof(refused[0]); ++i) {
    const EncRun r = encodeCorrupted(c, refused[i], none);
    EXPECT_EQ(r.store, rvxStatusBadState) << i;
    EXPECT_EQ(r.load, 0) << i;  // loading starts the record afresh
    EXPECT_EQ(r.free, 0) << i;
  }
  // Pass counts past the per-pass tables.
  const EncRun r = encodeCorrupted(c, [](S* s) { s->pCoder->passCount = 110; }, none);
  EXPECT_EQ(r.store, rvxStatusBadState);
  EXPECT_EQ(r.rate, rvxStatusBadState);
  EXPECT_EQ(r.dist, rvxStatusBadState);
  EXPECT_EQ(r.len, rvxStatusBadState);
  // Values only summed or compared give some result.
  const std::function<void(S*)> free[] = {
      [](S* s) { s->pCoder->bytesBeforePass = 0x7FFFFFF0; },
      [](S* s) { s->pCoder->bytes[0] = 0x7FFFFFFF; },
      [](S* s) { s->exp[1] = 1 << 30; },
      [](S* s) { s->dist[0] = INT64_MIN; },
      [](S* s) { s->pCoder->rate[0] = -1; },
      [](S* s) { s->pCoder->termMode = 99; },
      [](S* s) { memset(s->pCoder->pContextBuf, 0xEE, 64); },  // context bytes past the 19 contexts
  };
  for (size_t i = 0; i < sizeof(free) / sizeof(free[0]); ++i) {
    const EncRun f = encodeCorrupted(c, free[i], none);
    EXPECT_EQ(f.store, 0) << i;
    EXPECT_EQ(f.free, 0) << i;
  }
}

}  // namespace
