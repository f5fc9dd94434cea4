// FlexBits: the fixed-length fields bit for bit, the refine and set modes,
// and the full split round trip (Flex block encoder + FlexBits list ->
// run/level decoder + refinement) with the reconstruction formula.
#include <gtest/gtest.h>
#include <string.h>

#include <memory>
#include <random>

#include "jpegxr/test_vlc_model.h"
#include "rvxj.h"

namespace {

using vlcmodel::In;
using vlcmodel::Out;

// Coefficient numbers in FlexBits order.
const int kOrder[15] = {5, 1, 6, 10, 12, 8, 14, 2, 4, 3, 7, 9, 13, 11, 15};

// Maps a coefficient number to its index in a dense 4x4 array of samples: kPlace holds the column
// first and the row second. It matches the rows of 16 bytes (int32_t) and 8 bytes (int16_t) that
// the calls below pass.
int at(int p) { return 4 * vlcmodel::kPlace[p][1] + vlcmodel::kPlace[p][0]; }

const uint32_t kNoList[16] = {};

// Writes the low n bits of v as text, highest bit first, so field(5, 3) gives 101. With n 0 the
// loop does not run and the result is empty, which the nBits 0 cases rely on.
std::string field(uint64_t v, int n) {
  std::string s;
  for (int i = n - 1; i >= 0; --i) s += char('0' + ((v >> i) & 1));
  return s;
}

// Builds the expected bit string independently in want, compares the encoder's output with it,
// then decodes the same string in set mode. Odd trials go through the 32-bit encoder, even ones
// through the 16-bit encoder.
TEST(FlexBits, BlockModeFieldsAndSetModeBack) {
  std::mt19937 rng(5);
  for (int trial = 0; trial < 300; ++trial) {
    const uint32_t nBits = rng() % 16, trim = rng() % 16;
    int32_t blk[16];
    std::string want;
    for (int p = 0; p < 16; ++p) {
      // Most fit nBits after the trim; some have bits above (dropped).
      const uint64_t lim = (uint64_t(1) << (nBits + trim + (rng() % 32 == 0 ? 3 : 0)));
      int64_t v = int64_t(rng() % lim);
      if (rng() % 4 == 0) v = 0;
      if (rng() & 1) v = -v;
      if (v > INT32_MAX) v = INT32_MAX;
      blk[at(p)] = int32_t(v);
    }
    // The expected fields are worked out from the values stored in blk, not from v, so the clamp
    // and the cast above cannot make the two sides disagree.
    for (int p : kOrder) {
      const int64_t c = blk[at(p)];
      const uint64_t t = uint64_t(c < 0 ? -c : c) >> trim;
      // A nonzero trimmed value gives its low nBits bits and then a sign bit; a zero one gives
      // nBits zeros and no sign. With nBits 3 and trim 1, -9 trims to 4 and gives 100 and 1. The
      // sign depends on t before the high bits are dropped, so a t of 16 still gets one after the
      // field 000.
      want += t ? field((t % (uint64_t(1) << nBits)) * 2 + (c < 0), int(nBits) + 1) : field(0, int(nBits));
    }
    // With the last argument 0 the fields come from the block. The list must still be a valid
    // pointer, so zeros are passed.
    const uint32_t fb[16] = {};
    Out o;
    o.count = rng() % 17;  // a position within the stream
    std::string lead;
    for (uint32_t i = 0; i < o.count; ++i) lead += '1';
    // Pending bits sit at the top of the accumulator: a count of 3 gives 0xE0000000. The test for
    // 0 is needed because shifting a 32-bit value by 32 is undefined.
    o.acc = o.count ? ~0u << (32 - o.count) : 0;
    if (trial & 1) {
      ASSERT_EQ(rvxiFLCEncode4x4_JPEGXR_32s1u_C1R(blk, 16, fb, &o.p, &o.acc, &o.count, nBits, trim, 0),
                rvxStatusOk);
    } else {
      int16_t b16[16];
      bool fits = true;
      for (int i = 0; i < 16; ++i) fits &= blk[i] >= -32768 && blk[i] <= 32767;
      // A block too large for int16_t ends the trial here, before anything has been encoded.
      if (!fits) continue;
      for (int i = 0; i < 16; ++i) b16[i] = int16_t(blk[i]);
      ASSERT_EQ(rvxiFLCEncode4x4_JPEGXR_16s1u_C1R(b16, 8, fb, &o.p, &o.acc, &o.count, nBits, trim, 0),
                rvxStatusOk);
    }
    // A call leaves at most 16 bits pending, whatever count it started from.
    ASSERT_LE(o.count, 16u);
    ASSERT_EQ(o.bits(), lead + want) << "nBits " << nBits << " trim " << trim;

    // Set mode with scale 2^trim gives back the trimmed values when they fit
    // nBits (a dropped high part would leave a sign bit that the decoder
    // does not expect after a zero field); zero fields leave the sentinel.
    bool fit = true;
    for (int p : kOrder) fit &= (uint64_t(std::llabs(blk[at(p)])) >> trim) < (uint64_t(1) << nBits);
    if (!fit) continue;
    // Decoding starts from the expected string without the leading ones, so the decoder is checked
    // against the model and not just against the encoder.
    In in(vlcmodel::pack(want));
    int32_t dst[16];
    for (int32_t& x : dst) x = 12345;
    ASSERT_EQ(rvxiFLCDecode4x4_JPEGXR_1u32s_C1IR(&in.p, &in.acc, &in.count, dst, 16, nBits, 1u << trim, 0),
              rvxStatusOk);
    EXPECT_EQ(in.consumed(), want.size());
    // Number 0 is not in kOrder, so its sample must keep the sentinel.
    EXPECT_EQ(dst[0], 12345);
    for (int p : kOrder) {
      const int64_t c = blk[at(p)];
      const uint64_t f = (uint64_t(c < 0 ? -c : c) >> trim) % (uint64_t(1) << nBits);
      // The trimmed bits are lost: with trim 1, -9 comes back as -(4 << 1) = -8. A zero field
      // stores nothing, hence the sentinel.
      const int64_t back = f ? (c < 0 ? -1 : 1) * int64_t(f << trim) : 12345;
      EXPECT_EQ(dst[at(p)], back) << p;
    }
  }
}

// The block encoders' FlexBits list through the list mode, then the
// run/level decoder with scale 2^modelBits and refinement with scale
// 2^trimBits: every coefficient comes back as sign * ((|v| >> trim) << trim).
template <class T>
void splitRoundTrip(uint32_t seed) {
  // Encodes 300 blocks into one stream with one state and decodes them with a second. The two
  // states must see the same setup, blocks and adaptations in the same order, or the decoder would
  // pick other codes from some block on.
  std::mt19937 rng(seed);
  std::unique_ptr<RvxiVLCState_JPEGXR> enc(new RvxiVLCState_JPEGXR), dec(new RvxiVLCState_JPEGXR);
  for (auto* s : {enc.get(), dec.get()}) {
    rvxiVLCInit_JPEGXR(s);
    rvxiVLCScanReset_JPEGXR(s, 1);
    rvxiVLCScanSet_JPEGXR(s, 1);
  }
  struct Block {
    // Values are kept by coefficient number, not by place. A negative n also carries the mark that
    // an adaptation follows the block.
    int64_t v[16];
    uint32_t modelBits, trim;
    int32_t n;
  };
  std::vector<Block> blocks;
  Out o;
  for (int b = 0; b < 300; ++b) {
    Block blk{};
    blk.modelBits = rng() % 16;
    // trim never exceeds modelBits, so the field width modelBits - trim cannot go below 0.
    blk.trim = rng() % (blk.modelBits + 1);
    T src[16];
    const int64_t lim = sizeof(T) == 2 ? 32767 : (int64_t(1) << 30);
    for (int p = 0; p < 16; ++p) {
      // The random bit width, 0 to 16, mixes values that vanish below modelBits with values that
      // leave a level above it. The remainder by lim keeps the 16-bit samples within +-32766.
      int64_t x = rng() % 3 == 0 ? 0 : int64_t(rng() % (uint64_t(1) << (rng() % 17))) % lim;
      if (rng() & 1) x = -x;
      src[at(p)] = T(blk.v[p] = x);
    }
    uint32_t fb[16];
    RvxStatus st;
    if constexpr (sizeof(T) == 2)
      st = rvxiVLCEncode4x4Flex_JPEGXR_16s1u_C1R(src, 8, b & 1, blk.modelBits, blk.trim, fb, &o.p,
                                                 &o.acc, &o.count, &blk.n, enc.get());
    else
      st = rvxiVLCEncode4x4Flex_JPEGXR_32s1u_C1R(src, 16, b & 1, blk.modelBits, blk.trim, fb, &o.p,
                                                 &o.acc, &o.count, &blk.n, enc.get());
    ASSERT_EQ(st, rvxStatusOk);
    const uint32_t nBits = blk.modelBits - blk.trim;
    // In list mode the entries were already trimmed by the block encoder. The trimBits passed
    // here, 15 in one form and 0 in the other, differ from blk.trim, so a list mode that trimmed
    // again would fail the round trip.
    if constexpr (sizeof(T) == 2)
      st = rvxiFLCEncode4x4_JPEGXR_16s1u_C1R(src, 8, fb, &o.p, &o.acc, &o.count, nBits, 15, 1);
    else
      st = rvxiFLCEncode4x4_JPEGXR_32s1u_C1R(src, 16, fb, &o.p, &o.acc, &o.count, nBits, 0, 1);
    ASSERT_EQ(st, rvxStatusOk);
    blocks.push_back(blk);
    if (b % 7 == 6) {
      rvxiVLCAdapt_JPEGXR(enc.get(), 1);
      // Storing -1 - n instead of -n lets a block without pairs be marked too: 0 becomes -1 and 3
      // becomes -4. The same formula gives n back when decoding.
      blocks.back().n = -1 - blocks.back().n;  // marks the adaptation
    }
  }
  In in(o.finish());
  for (size_t b = 0; b < blocks.size(); ++b) {
    const Block& blk = blocks[b];
    const int32_t n = blk.n < 0 ? -1 - blk.n : blk.n;
    T dst[16];
    // Refinement looks at the value already present: a zero takes a sign bit after a nonzero
    // field, a nonzero value does not. The block must therefore start at zero before the run/level
    // decoder fills in its levels.
    for (T& x : dst) x = 0;
    dst[0] = T(777);
    // A block without pairs goes straight to refinement, so the encoder must have written no
    // run/level bits for it.
    if (n > 0) {
      uint32_t num = 0;
      RvxStatus st;
      if constexpr (sizeof(T) == 2)
        st = rvxiVLCDecode4x4_JPEGXR_1u16s_C1R(&in.p, &in.acc, &in.count, 1u << blk.modelBits, dst, 8,
                                               b & 1, &num, dec.get());
      else
        st = rvxiVLCDecode4x4_JPEGXR_1u32s_C1R(&in.p, &in.acc, &in.count, 1u << blk.modelBits, dst, 16,
                                               b & 1, &num, dec.get());
      ASSERT_EQ(st, rvxStatusOk);
      ASSERT_EQ(num, uint32_t(n));
    }
    // Worked case with modelBits 3, trim 1 and -29: the level -3 decodes to -24, the field (29 >>
    // 1) & 3 = 2 adds 2 * 2 away from zero, and the result is -28. A trim of 15 occurs only with
    // modelBits 15, where nBits is 0 and the scale is not used.
    const uint32_t nBits = blk.modelBits - blk.trim;
    RvxStatus st;
    if constexpr (sizeof(T) == 2)
      st = rvxiFLCDecode4x4_JPEGXR_1u16s_C1IR(&in.p, &in.acc, &in.count, dst, 8, nBits,
                                              int16_t(1 << blk.trim), 1);
    else
      st = rvxiFLCDecode4x4_JPEGXR_1u32s_C1IR(&in.p, &in.acc, &in.count, dst, 16, nBits, 1u << blk.trim, 1);
    ASSERT_EQ(st, rvxStatusOk);
    EXPECT_EQ(dst[0], T(777));
    for (int p = 1; p < 16; ++p) {
      const int64_t v = blk.v[p];
      const int64_t a = ((v < 0 ? -v : v) >> blk.trim) << blk.trim;
      ASSERT_EQ(int64_t(dst[at(p)]), v < 0 ? -a : a) << "block " << b << " coefficient " << p;
    }
    // Adaptation comes after the same block as in the encoder and before the next run/level
    // decode.
    if (blk.n < 0) rvxiVLCAdapt_JPEGXR(dec.get(), 1);
  }
}

TEST(FlexBits, SplitRoundTripThroughRunLevelAndRefinement) {
  splitRoundTrip<int16_t>(1);
  splitRoundTrip<int32_t>(2);
}

TEST(FlexBits, EdgeCases) {
  // nBits 0: the decoder reads nothing and changes nothing.
  {
    // The stream is all ones, so a field read by mistake would change a sample as well as the
    // consumed count.
    In in(std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF});
    int32_t dst[16];
    for (int i = 0; i < 16; ++i) dst[i] = i - 8;
    ASSERT_EQ(rvxiFLCDecode4x4_JPEGXR_1u32s_C1IR(&in.p, &in.acc, &in.count, dst, 16, 0, 5, 1), rvxStatusOk);
    EXPECT_EQ(in.consumed(), 0u);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(dst[i], i - 8);
  }
  // nBits 0 encoders: one sign bit per nonzero trimmed value, or per list
  // entry with bit 0 set.
  {
    int16_t blk[16] = {};
    blk[at(5)] = -3;  // first in the order
    blk[at(15)] = 2;  // last
    blk[at(2)] = 1;   // trimmed to 0 by trimBits 1
    // Bit 0 of an entry says that a sign follows and bit 1 holds that sign. Entry 4 is 2, with bit
    // 0 clear, so it adds nothing when nBits is 0.
    const uint32_t fb[16] = {0, 1, 0, 3, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    Out o;
    ASSERT_EQ(rvxiFLCEncode4x4_JPEGXR_16s1u_C1R(blk, 8, fb, &o.p, &o.acc, &o.count, 0, 1, 0), rvxStatusOk);
    EXPECT_EQ(o.bits(), "10");
    Out l;
    ASSERT_EQ(rvxiFLCEncode4x4_JPEGXR_16s1u_C1R(blk, 8, fb, &l.p, &l.acc, &l.count, 0, 0, 1), rvxStatusOk);
    // Order 5, 1, 6, 10, 12, 8, 14, 2, 4, 3, ...: entries 1 (value 0), 3
    // (value 1), 15 (value 0) have bit 0 set.
    EXPECT_EQ(l.bits(), "0" + std::string("1") + "0");
  }
  // Refine, nBits 2, bits 10 then 1, scale 4: 0 -> -8 (3 bits), -12 -> -20
  // (2 bits); set mode leaves a zero field's value.
  {
    int16_t dst[16];
    for (int16_t& x : dst) x = 0;
    In in(vlcmodel::pack("101" + std::string(28, '0')));
    ASSERT_EQ(rvxiFLCDecode4x4_JPEGXR_1u16s_C1IR(&in.p, &in.acc, &in.count, dst, 8, 2, 4, 1), rvxStatusOk);
    EXPECT_EQ(dst[at(5)], -8);
    EXPECT_EQ(in.consumed(), 3u + 14 * 2);
    for (int16_t& x : dst) x = 0;
    // The value is already nonzero, so the two bits 10 carry no sign: 2 * 4 is added away from
    // zero, giving -20. The whole stream is one bit shorter than before.
    dst[at(5)] = -12;
    dst[at(1)] = 55;
    In in2(vlcmodel::pack("10" + std::string(28, '0')));
    ASSERT_EQ(rvxiFLCDecode4x4_JPEGXR_1u16s_C1IR(&in2.p, &in2.acc, &in2.count, dst, 8, 2, 4, 1), rvxStatusOk);
    EXPECT_EQ(dst[at(5)], -20);
    EXPECT_EQ(dst[at(1)], 55);
    EXPECT_EQ(in2.consumed(), 30u);
    In in3(vlcmodel::pack("10" + std::string(28, '0')));
    // Set mode ignores the old value -20, so the field 2 needs a sign bit even though the sample
    // was nonzero.
    ASSERT_EQ(rvxiFLCDecode4x4_JPEGXR_1u16s_C1IR(&in3.p, &in3.acc, &in3.count, dst, 8, 2, 4, 0), rvxStatusOk);
    EXPECT_EQ(dst[at(5)], 8);  // set: f * scale, the next bit (0) its sign
    EXPECT_EQ(dst[at(1)], 55);
    // The 16-bit form stores the low 16 bits: 32767 + 1 * 4 wraps.
    dst[at(5)] = 32767;
    In in4(vlcmodel::pack("01" + std::string(28, '0')));
    ASSERT_EQ(rvxiFLCDecode4x4_JPEGXR_1u16s_C1IR(&in4.p, &in4.acc, &in4.count, dst, 8, 2, 4, 1), rvxStatusOk);
    EXPECT_EQ(dst[at(5)], -32765);
  }
  // Block mode, nBits 3: -9 with trimBits 1 gives 1001; 16 with trimBits 0
  // gives 0000 (f 0, sign 0).  List mode: entry 7 with nBits 2 gives 011.
  {
    int32_t blk[16] = {};
    const uint32_t fb[16] = {0, 0, 0, 0, 0, 7};
    blk[at(5)] = -9;
    Out a, b, c;
    ASSERT_EQ(rvxiFLCEncode4x4_JPEGXR_32s1u_C1R(blk, 16, fb, &a.p, &a.acc, &a.count, 3, 1, 0), rvxStatusOk);
    EXPECT_EQ(a.bits(), "1001" + std::string(14 * 3, '0'));
    blk[at(5)] = 16;
    ASSERT_EQ(rvxiFLCEncode4x4_JPEGXR_32s1u_C1R(blk, 16, fb, &b.p, &b.acc, &b.count, 3, 0, 0), rvxStatusOk);
    EXPECT_EQ(b.bits(), "0000" + std::string(14 * 3, '0'));
    // Entry 7 is 1 * 4 + 2 + 1: magnitude 1, negative, sign to be written. That gives the field 01
    // and the sign 1, whatever the block holds.
    ASSERT_EQ(rvxiFLCEncode4x4_JPEGXR_32s1u_C1R(blk, 16, fb, &c.p, &c.acc, &c.count, 2, 0, 1), rvxStatusOk);
    EXPECT_EQ(c.bits(), "011" + std::string(14 * 2, '0'));
  }
}

// Each failing call must leave the stream, the pointers, the accumulator and the blocks as they
// were, which the checks at the end confirm for all calls together.
TEST(FlexBits, StatusesAndCheckOrder) {
  uint8_t buf[8];
  memset(buf, 0xEE, sizeof buf);
  uint8_t* p = buf;
  uint8_t* nullp = nullptr;
  const uint16_t* q = reinterpret_cast<const uint16_t*>(buf);
  const uint16_t* nullq = nullptr;
  uint32_t acc = 0x80000000u, count = 1, fb[16] = {};
  int16_t b16[16] = {};
  int32_t b32[16] = {};
  b16[1] = 3;
  b32[1] = 3;

  // Encoders: every pointer is needed in either mode.
  EXPECT_EQ(rvxiFLCEncode4x4_JPEGXR_16s1u_C1R(nullptr, 8, fb, &p, &acc, &count, 1, 0, 1), rvxStatusNullPointer);
  EXPECT_EQ(rvxiFLCEncode4x4_JPEGXR_16s1u_C1R(b16, 8, nullptr, &p, &acc, &count, 1, 0, 0), rvxStatusNullPointer);
  EXPECT_EQ(rvxiFLCEncode4x4_JPEGXR_32s1u_C1R(b32, 16, fb, nullptr, &acc, &count, 1, 0, 0), rvxStatusNullPointer);
  // nBits and trimBits are out of range here too, so the result shows that the null stream pointer
  // is reported first.
  EXPECT_EQ(rvxiFLCEncode4x4_JPEGXR_32s1u_C1R(b32, 16, fb, &nullp, &acc, &count, 16, 16, 0), rvxStatusNullPointer);
  EXPECT_EQ(rvxiFLCEncode4x4_JPEGXR_32s1u_C1R(b32, 16, fb, &p, nullptr, &count, 1, 0, 0), rvxStatusNullPointer);
  EXPECT_EQ(rvxiFLCEncode4x4_JPEGXR_32s1u_C1R(b32, 16, fb, &p, &acc, nullptr, 1, 0, 0), rvxStatusNullPointer);
  EXPECT_EQ(rvxiFLCEncode4x4_JPEGXR_32s1u_C1R(b32, 16, fb, &p, &acc, &count, 16, 0, 0), rvxStatusOutOfRange);
  // trimBits is checked in list mode as well, even with nBits 0.
  EXPECT_EQ(rvxiFLCEncode4x4_JPEGXR_32s1u_C1R(b32, 16, fb, &p, &acc, &count, 0, 16, 1), rvxStatusOutOfRange);
  EXPECT_EQ(rvxiFLCEncode4x4_JPEGXR_16s1u_C1R(b16, 8, fb, &p, &acc, &count, 0, 16, 1), rvxStatusOutOfRange);
  // Decoders.
  EXPECT_EQ(rvxiFLCDecode4x4_JPEGXR_1u16s_C1IR(&q, &acc, &count, nullptr, 8, 1, 1, 1), rvxStatusNullPointer);
  EXPECT_EQ(rvxiFLCDecode4x4_JPEGXR_1u16s_C1IR(nullptr, &acc, &count, b16, 8, 1, 1, 1), rvxStatusNullPointer);
  EXPECT_EQ(rvxiFLCDecode4x4_JPEGXR_1u32s_C1IR(&nullq, &acc, &count, b32, 16, 16, 1, 1), rvxStatusNullPointer);
  EXPECT_EQ(rvxiFLCDecode4x4_JPEGXR_1u32s_C1IR(&q, nullptr, &count, b32, 16, 1, 1, 1), rvxStatusNullPointer);
  EXPECT_EQ(rvxiFLCDecode4x4_JPEGXR_1u32s_C1IR(&q, &acc, nullptr, b32, 16, 1, 1, 1), rvxStatusNullPointer);
  EXPECT_EQ(rvxiFLCDecode4x4_JPEGXR_1u32s_C1IR(&q, &acc, &count, b32, 16, 16, 1, 1), rvxStatusOutOfRange);
  EXPECT_EQ(rvxiFLCDecode4x4_JPEGXR_1u16s_C1IR(&q, &acc, &count, b16, 8, 16, 1, 0), rvxStatusOutOfRange);
  // The accumulator has 32 bits, so a count of 33 is refused although the other arguments are
  // valid.
  count = 33;
  EXPECT_EQ(rvxiFLCEncode4x4_JPEGXR_16s1u_C1R(b16, 8, fb, &p, &acc, &count, 1, 0, 0), rvxStatusOutOfRange);
  EXPECT_EQ(rvxiFLCDecode4x4_JPEGXR_1u32s_C1IR(&q, &acc, &count, b32, 16, 1, 1, 1), rvxStatusOutOfRange);

  for (uint8_t b : buf) EXPECT_EQ(b, 0xEE);
  EXPECT_EQ(p, buf);
  EXPECT_EQ(q, reinterpret_cast<const uint16_t*>(buf));
  EXPECT_EQ(acc, 0x80000000u);
  EXPECT_EQ(count, 33u);
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(b16[i], i == 1 ? 3 : 0);
    EXPECT_EQ(b32[i], i == 1 ? 3 : 0);
  }
}

// Block mode decodes back with set mode exactly while |c| >> trimBits <
// 2^nBits: at t = 2^nBits - 1 every value returns as sign * (t << trimBits);
// at t = 2^nBits the field is 0, its sign bit still goes out, and set mode
// (which reads no sign after a zero field) no longer follows the stream.
TEST(FlexBits, BlockModeDecodesBackExactlyBelow2PowNBits) {
  for (uint32_t nBits = 0; nBits < 16; ++nBits)
    for (uint32_t trim : {0u, 1u, 7u, 15u})
      for (int outside = 0; outside < 2; ++outside) {
        SCOPED_TRACE("nBits " + std::to_string(nBits) + " trim " + std::to_string(trim) +
                     (outside ? " at 2^nBits" : " at 2^nBits - 1"));
        const int64_t t = (int64_t(1) << nBits) - (outside ? 0 : 1);
        int32_t blk[16];
        bool fits16 = true;
        std::string bits;
        for (int i = 0; i < 16; ++i) {
          // The dropped low bits all set; signs alternate along the order.
          const int64_t mag = (t << trim) + ((int64_t(1) << trim) - 1);
          blk[i] = int32_t(i & 1 ? -mag : mag);
          fits16 &= mag <= 32767;
        }
        for (int p : kOrder) {
          const int32_t c = blk[at(p)];
          bits += t ? field(uint64_t(t % (int64_t(1) << nBits)) * 2 + (c < 0), int(nBits) + 1)
                    : field(0, int(nBits));
        }
        for (int wide = 0; wide < 2; ++wide) {
          if (!wide && !fits16) continue;
          Out o;
          if (wide) {
            ASSERT_EQ(rvxiFLCEncode4x4_JPEGXR_32s1u_C1R(blk, 16, kNoList,
                                                        &o.p, &o.acc, &o.count, nBits, trim, 0),
                      rvxStatusOk);
          } else {
            int16_t b16[16];
            for (int i = 0; i < 16; ++i) b16[i] = int16_t(blk[i]);
            ASSERT_EQ(rvxiFLCEncode4x4_JPEGXR_16s1u_C1R(b16, 8, kNoList, &o.p, &o.acc, &o.count,
                                                        nBits, trim, 0),
                      rvxStatusOk);
          }
          ASSERT_EQ(o.bits(), bits);
          In in(vlcmodel::pack(bits));
          int32_t dst[16];
          for (int32_t& x : dst) x = 12345;
          ASSERT_EQ(rvxiFLCDecode4x4_JPEGXR_1u32s_C1IR(&in.p, &in.acc, &in.count, dst, 16, nBits,
                                                       1u << trim, 0),
                    rvxStatusOk);
          bool same = in.consumed() == bits.size();
          for (int p : kOrder) {
            const int32_t c = blk[at(p)];
            const int64_t back = t ? (c < 0 ? -1 : 1) * (t << trim) : 12345;
            same &= dst[at(p)] == back;
          }
          EXPECT_EQ(same, !outside);
        }
      }
}

}  // namespace
