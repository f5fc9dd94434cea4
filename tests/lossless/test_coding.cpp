// Lossless difference coders: bit strings worked out from the canonical
// codes of ISO/IEC 10918-1 Annex C and the categories of Table H.2 by a
// test-side bit list, the component order, the argument checks, data errors
// and random round trips.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "common/testutil.h"
#include "lossless/ljpeg.h"
#include "rvxj.h"

using ljtest::Table;

namespace {

// Canonical codes (Annex C) of a table: code and length per symbol value.
struct Codes {
  // Right-aligned code bits, indexed by symbol value. A symbol the table lacks keeps length 0, so
  // Bits::put then appends nothing for it.
  uint32_t code[256] = {};
  int len[256] = {};
};
Codes codesOf(const Table& t) {
  Codes c;
  // Codes of one length count upward, and the running code doubles on the step to the next length.
  // With two codes of length 2 for symbols 0 and 1, code is still 0 after length 1, so symbol 0
  // gets 00 and symbol 1 gets 01.
  uint32_t code = 0;
  size_t k = 0;
  for (int l = 1; l <= 16; ++l) {
    for (int i = 0; i < t.bits[l - 1]; ++i, ++k) {
      c.code[t.vals[k]] = code++;
      c.len[t.vals[k]] = l;
    }
    code <<= 1;
  }
  return c;
}

// A bit list, turned into entropy-coded bytes: padded with 1-bits, a 0x00
// after every 0xFF (F.1.2.3).
struct Bits {
  std::string s;  // '0' and '1'
  void put(uint32_t v, int n) {
    // Highest bit first, as JPEG streams are read. Bits of v above the low n are ignored, which
    // diff relies on for negative values.
    for (int i = n - 1; i >= 0; --i) s += (v >> i & 1) ? '1' : '0';
  }
  // The coding of difference v by Table H.2.
  void diff(const Codes& c, int v) {
    // Taken as int, so negating -32768 gives 32768 without overflow; that value needs 16 bits and
    // so ends in category 16.
    const int a = v < 0 ? -v : v;
    int cat = 0;
    while (cat < 16 && (a >> cat) != 0) ++cat;
    put(c.code[cat], c.len[cat]);
    // The low cat bits of v, or of v - 1 when v is negative. For v = -4 the category is 3 and v -
    // 1 = -5 ends in 011; for v = 4 the bits are 100. Categories 0 and 16 carry no extra bits.
    if (cat >= 1 && cat <= 15) put(uint32_t(v > 0 ? v : v - 1), cat);
  }
  // Without padding, bits past the last whole byte are dropped. That matches what an encoder has
  // written before its flush, while the rest still waits in its state.
  std::vector<uint8_t> bytes(bool pad = true) const {
    std::string t = s;
    if (pad)
      while (t.size() % 8) t += '1';
    std::vector<uint8_t> out;
    for (size_t i = 0; i + 8 <= t.size(); i += 8) {
      out.push_back(uint8_t(std::stoi(t.substr(i, 8), nullptr, 2)));
      // Stuffing works on finished bytes, so it does not shift the bits that follow. A last byte
      // that padding turns into 0xFF is stuffed as well.
      if (out.back() == 0xFF) out.push_back(0);
    }
    return out;
  }
};

// Two encoder tables and the bit state of one stream. Tests pass pointers to spec, so the object
// has to outlive the calls that use them. The state carries unfinished bits from call to call, so
// two streams written side by side need an Enc each. ASSERT macros cannot be used in a
// constructor, so a failed init is recorded and the test runs on.
struct Enc {
  RvxiEncodeHuffmanSpec spec[2];
  RvxiEncodeHuffmanState state;
  Enc() {
    // Both tables are locals that are gone when the constructor returns, so the specs have to be
    // usable without them.
    const Table a = ljtest::wideTable(), b = ljtest::otherTable();
    EXPECT_EQ(rvxiEncodeHuffmanSpecInit_JPEG_8u(a.bits, a.vals.data(), &spec[0]), 0);
    EXPECT_EQ(rvxiEncodeHuffmanSpecInit_JPEG_8u(b.bits, b.vals.data(), &spec[1]), 0);
    EXPECT_EQ(rvxiEncodeHuffmanStateInit_JPEG_8u(&state), 0);
  }
};

// The decoding counterpart of Enc. The state holds bits already taken from the source but not yet
// decoded, so position and state belong together: starting again at position 0 needs a fresh
// state.
struct Dec {
  RvxiDecodeHuffmanSpec spec[2];
  RvxiDecodeHuffmanState state;
  Dec() {
    const Table a = ljtest::wideTable(), b = ljtest::otherTable();
    EXPECT_EQ(rvxiDecodeHuffmanSpecInit_JPEG_8u(a.bits, a.vals.data(), &spec[0]), 0);
    EXPECT_EQ(rvxiDecodeHuffmanSpecInit_JPEG_8u(b.bits, b.vals.data(), &spec[1]), 0);
    EXPECT_EQ(rvxiDecodeHuffmanStateInit_JPEG_8u(&state), 0);
  }
};

// Codes the values with the One encoder and ends the segment.
std::vector<uint8_t> encodeOne(const std::vector<int>& vals) {
  Enc e;
  // A code of at most 16 bits plus 15 extra bits fits in 4 bytes, and stuffing can at most double
  // that to 8. The 8 bytes on top leave room for the flush.
  std::vector<uint8_t> dst(vals.size() * 8 + 8);
  int pos = 0;
  for (int v : vals) {
    // The values have to lie in the int16_t range, or this conversion changes them.
    const int16_t d = int16_t(v);
    EXPECT_EQ(rvxiEncodeHuffmanOne_JPEG_16s1u_C1(&d, dst.data(), int(dst.size()), &pos, &e.spec[0],
                                                 &e.state, 0), 0);
  }
  // The last argument set to 1 asks for the flush, which pads and writes the pending bits. It
  // takes no difference, so value and table may be null.
  EXPECT_EQ(rvxiEncodeHuffmanOne_JPEG_16s1u_C1(nullptr, dst.data(), int(dst.size()), &pos, nullptr,
                                               &e.state, 1), 0);
  dst.resize(pos);
  return dst;
}

}  // namespace

// Extra bits are spelled out by hand instead of coming from Bits::diff, so the expected strings do
// not depend on its arithmetic. The category codes still come from codesOf.
TEST(LosslessEncode, OneDifferenceBitStrings) {
  const Codes c = codesOf(ljtest::wideTable());
  struct Case {
    int v;
    std::string bits;  // category code, then extra bits (before padding)
  };
  auto code = [&](int cat) {
    Bits b;
    b.put(c.code[cat], c.len[cat]);
    return b.s;
  };
  const Case cases[] = {
      {0, code(0)},
      {-32768, code(16)},  // category 16: no extra bits
      {32767, code(15) + std::string(15, '1')},
      {-32767, code(15) + std::string(15, '0')},
      {-1, code(1) + "0"},
      {1, code(1) + "1"},
      {-2, code(2) + "01"},
      {2, code(2) + "10"},
      {-4, code(3) + "011"},
      {4, code(3) + "100"},
      {255, code(8) + "11111111"},
      {-256, code(9) + "011111111"},
  };
  for (const Case& k : cases) {
    Bits want;
    want.s = k.bits;
    // encodeOne starts with a new state for every value, so each expected string begins on a byte
    // boundary.
    EXPECT_EQ(encodeOne({k.v}), want.bytes()) << "v " << k.v;
  }
}

// Compares whole rows with a bit list built column by column, first for two components and then
// for a component count above four.
TEST(LosslessEncode, RowOrderAndComponentLimit) {
  const Codes c0 = codesOf(ljtest::wideTable()), c1 = codesOf(ljtest::otherTable());
  // Two components of three samples: (c0,x0) (c1,x0) (c0,x1) (c1,x1) ...
  const int16_t a[3] = {5, -7, 0}, b[3] = {300, -32768, 1};
  Bits want;
  for (int x = 0; x < 3; ++x) {
    want.diff(c0, a[x]);
    want.diff(c1, b[x]);
  }
  Enc e;
  std::vector<uint8_t> dst(64);
  int pos = 0;
  // Entries past the component count may stay null, since two components are named in the call.
  const int16_t* rows[4] = {a, b, nullptr, nullptr};
  const RvxiEncodeHuffmanSpec* tabs[4] = {&e.spec[0], &e.spec[1], nullptr, nullptr};
  // Without the flush flag the last unfinished byte stays in e.state, so the call after it is
  // needed before the bytes can be compared with the padded list.
  ASSERT_EQ(rvxiEncodeHuffmanRow_JPEG_16s1u_P4C1(rows, 3, 2, dst.data(), 64, &pos, tabs, &e.state, 0), 0);
  ASSERT_EQ(rvxiEncodeHuffmanRow_JPEG_16s1u_P4C1(nullptr, 0, 0, dst.data(), 64, &pos, nullptr, &e.state, 1), 0);
  EXPECT_EQ(std::vector<uint8_t>(dst.begin(), dst.begin() + pos), want.bytes());

  // Six components named: the first four are coded, entries 4 and 5 of the
  // arrays are never looked at (the arrays have four entries).
  const int16_t r2[1] = {9}, r3[1] = {-9}, r0[1] = {1}, r1[1] = {-3};
  const int16_t* four[4] = {r0, r1, r2, r3};
  const RvxiEncodeHuffmanSpec* tabs4[4] = {&e.spec[0], &e.spec[1], &e.spec[0], &e.spec[1]};
  Bits want4;
  want4.diff(c0, 1);
  want4.diff(c1, -3);
  want4.diff(c0, 9);
  want4.diff(c1, -9);
  // The buffer and e.state are used again. This works because the flush above left no pending
  // bits, so the second stream starts on a byte boundary.
  pos = 0;
  // Six is accepted rather than rejected, and the result must equal the coding of four components.
  ASSERT_EQ(rvxiEncodeHuffmanRow_JPEG_16s1u_P4C1(four, 1, 6, dst.data(), 64, &pos, tabs4, &e.state, 0), 0);
  ASSERT_EQ(rvxiEncodeHuffmanRow_JPEG_16s1u_P4C1(nullptr, 0, 0, dst.data(), 64, &pos, nullptr, &e.state, 1), 0);
  EXPECT_EQ(std::vector<uint8_t>(dst.begin(), dst.begin() + pos), want4.bytes());
}

// Most calls have several bad arguments at once, so the status returned shows which check comes
// first. None of them may move the position or write to the destination.
TEST(LosslessEncode, ArgumentChecksInOrder) {
  Enc e;
  // A fill pattern, compared again below, that reveals a stray write.
  uint8_t dst[8] = {0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55};
  int pos = 0;
  const int16_t v = 3;
  const RvxiEncodeHuffmanSpec* t = &e.spec[0];
  // The null destination wins over its zero length (-8). With a destination given, the zero length
  // gives -6 although position and state are null too.
  EXPECT_EQ(rvxiEncodeHuffmanOne_JPEG_16s1u_C1(&v, nullptr, 0, nullptr, t, nullptr, 0), -8);
  EXPECT_EQ(rvxiEncodeHuffmanOne_JPEG_16s1u_C1(&v, dst, 0, nullptr, t, nullptr, 0), -6);
  EXPECT_EQ(rvxiEncodeHuffmanOne_JPEG_16s1u_C1(&v, dst, 8, nullptr, t, nullptr, 0), -8);
  EXPECT_EQ(rvxiEncodeHuffmanOne_JPEG_16s1u_C1(&v, dst, 8, &pos, t, nullptr, 0), -8);
  EXPECT_EQ(rvxiEncodeHuffmanOne_JPEG_16s1u_C1(nullptr, dst, 8, &pos, t, &e.state, 0), -8);
  EXPECT_EQ(rvxiEncodeHuffmanOne_JPEG_16s1u_C1(&v, dst, 8, &pos, nullptr, &e.state, 0), -8);

  const int16_t* rows[4] = {&v, nullptr, nullptr, nullptr};
  const RvxiEncodeHuffmanSpec* tabs[4] = {t, t, nullptr, nullptr};
  EXPECT_EQ(rvxiEncodeHuffmanRow_JPEG_16s1u_P4C1(rows, 1, 1, nullptr, 0, nullptr, tabs, nullptr, 0), -8);
  EXPECT_EQ(rvxiEncodeHuffmanRow_JPEG_16s1u_P4C1(rows, 1, 1, dst, 0, nullptr, tabs, nullptr, 0), -6);
  EXPECT_EQ(rvxiEncodeHuffmanRow_JPEG_16s1u_P4C1(rows, 1, 1, dst, 8, nullptr, tabs, nullptr, 0), -8);
  EXPECT_EQ(rvxiEncodeHuffmanRow_JPEG_16s1u_P4C1(rows, 1, 1, dst, 8, &pos, tabs, nullptr, 0), -8);
  // Null rows are reported before the zero sizes. After that, zero columns or zero components give
  // -6 even though the table array is null.
  EXPECT_EQ(rvxiEncodeHuffmanRow_JPEG_16s1u_P4C1(nullptr, 0, 0, dst, 8, &pos, nullptr, &e.state, 0), -8);
  EXPECT_EQ(rvxiEncodeHuffmanRow_JPEG_16s1u_P4C1(rows, 0, 0, dst, 8, &pos, nullptr, &e.state, 0), -6);
  EXPECT_EQ(rvxiEncodeHuffmanRow_JPEG_16s1u_P4C1(rows, 1, 0, dst, 8, &pos, nullptr, &e.state, 0), -6);
  EXPECT_EQ(rvxiEncodeHuffmanRow_JPEG_16s1u_P4C1(rows, 1, 1, dst, 8, &pos, nullptr, &e.state, 0), -8);
  // With two components named, the null second row pointer is an error. The same goes for a null
  // second table just below.
  EXPECT_EQ(rvxiEncodeHuffmanRow_JPEG_16s1u_P4C1(rows, 1, 2, dst, 8, &pos, tabs, &e.state, 0), -8);
  const int16_t* rows2[4] = {&v, &v, nullptr, nullptr};
  const RvxiEncodeHuffmanSpec* tabs1[4] = {t, nullptr, nullptr, nullptr};
  EXPECT_EQ(rvxiEncodeHuffmanRow_JPEG_16s1u_P4C1(rows2, 1, 2, dst, 8, &pos, tabs1, &e.state, 0), -8);
  EXPECT_EQ(pos, 0);
  // A negative position (before the destination) right after its null check.
  int neg = -1;
  // The state is null as well, so -5 shows that the value of the position is checked before the
  // state.
  EXPECT_EQ(rvxiEncodeHuffmanOne_JPEG_16s1u_C1(&v, dst, 8, &neg, t, nullptr, 0), -5);
  // The position is checked in the same way when flushing.
  EXPECT_EQ(rvxiEncodeHuffmanOne_JPEG_16s1u_C1(&v, dst, 8, &neg, t, &e.state, 1), -5);
  EXPECT_EQ(rvxiEncodeHuffmanRow_JPEG_16s1u_P4C1(rows, 1, 1, dst, 8, &neg, tabs, nullptr, 0), -5);
  EXPECT_EQ(rvxiEncodeHuffmanRow_JPEG_16s1u_P4C1(rows, 1, 1, dst, 8, &neg, tabs, &e.state, 1), -5);
  EXPECT_EQ(neg, -1);
  for (uint8_t b : dst) EXPECT_EQ(b, 0x55);

  // A flush looks at nothing but the destination, its position and the
  // state; with no pending bit it writes nothing.
  EXPECT_EQ(rvxiEncodeHuffmanOne_JPEG_16s1u_C1(nullptr, dst, 8, &pos, nullptr, &e.state, 1), 0);
  // The negative sizes and the null arrays are ignored here, and 7 shows that a flag other than 1
  // also asks for a flush.
  EXPECT_EQ(rvxiEncodeHuffmanRow_JPEG_16s1u_P4C1(nullptr, -1, -1, dst, 8, &pos, nullptr, &e.state, 7), 0);
  EXPECT_EQ(pos, 0);
}

TEST(LosslessEncode, DataErrors) {
  const Codes c0 = codesOf(ljtest::wideTable());
  // The third component's table has no code for category 3: the first two
  // components of column 0 are written, then -64.
  Table partial;
  // Symbols 0 and 1 get the 2-bit codes 00 and 01. The difference 4 falls in category 3, which has
  // no code here.
  partial.bits[1] = 2;
  partial.vals = {0, 1};
  // Both with little room (every byte checked) and with much room.
  RvxiEncodeHuffmanSpec small;
  ASSERT_EQ(rvxiEncodeHuffmanSpecInit_JPEG_8u(partial.bits, partial.vals.data(), &small), 0);
  for (int room : {32, 4096}) {
    Enc e;
    std::vector<int16_t> a(40, 1000), b(40, -1000), c(40, 0);
    c[30] = 4;  // column 30 of the third component has no code
    const int16_t* rows[4] = {a.data(), b.data(), c.data(), nullptr};
    const RvxiEncodeHuffmanSpec* tabs[4] = {&e.spec[0], &e.spec[0], &small, nullptr};
    std::vector<uint8_t> dst(room, 0);
    int pos = 0;
    // The small buffer gets a single column that fails at once; the large one gets 40 columns and
    // fails at column 30.
    const int cols = room < 1024 ? 1 : 40;
    // Changing the element after rows was filled is fine: c is not resized, so the pointer still
    // sees the new value.
    if (room < 1024) c[0] = 4;
    EXPECT_EQ(rvxiEncodeHuffmanRow_JPEG_16s1u_P4C1(rows, cols, 3, dst.data(), room, &pos, tabs, &e.state, 0), -64);
    Bits want;
    const Codes cs = codesOf(partial);
    for (int x = 0; x < cols; ++x) {
      want.diff(c0, a[x]);
      want.diff(c0, b[x]);
      // The failing column still contributes its first two components, so the break comes after
      // both of them.
      if (c[x] != 0) break;
      want.diff(cs, 0);
    }
    // There was no flush, so the position counts whole bytes, and the remainder of up to 7 bits
    // must show up in bitCount.
    const std::vector<uint8_t> whole = want.bytes(false);
    EXPECT_EQ(pos, int(whole.size())) << "room " << room;
    EXPECT_EQ(std::vector<uint8_t>(dst.begin(), dst.begin() + pos), whole) << "room " << room;
    EXPECT_EQ(e.state.bitCount, int(want.s.size() % 8)) << "room " << room;
  }

  // A destination that fills: -62, the bytes written stay counted.
  Enc f;
  uint8_t two[2];
  int pos = 0;
  const int16_t big = 32767;  // the code of category 15 and 15 extra bits: more than 2 bytes
  RvxStatus st = 0;
  int calls = 0;
  // The call limit ends the loop even if the encoder never reports a full destination.
  while (st == 0 && calls < 10) {
    st = rvxiEncodeHuffmanOne_JPEG_16s1u_C1(&big, two, 2, &pos, &f.spec[0], &f.state, 0);
    ++calls;
  }
  EXPECT_EQ(st, -62);
  EXPECT_EQ(pos, 2);
  // Whether the first or the second call reports the full buffer is left open; both pass.
  EXPECT_LE(calls, 2);
}

// Checks the value decoded for a symbol with its extra bits, and that exactly those bits were used
// up.
TEST(LosslessDecode, SymbolsAndExtraBits) {
  // A table with symbols 0..20: every symbol of 16 or more stands for 32768.
  Table t;
  // With a single code length, the code of a symbol is its own value in 5 bits: symbol 2 is 00010
  // and symbol 20 is 10100.
  t.bits[4] = 21;  // 21 codes of 5 bits
  for (int v = 0; v <= 20; ++v) t.vals.push_back(uint8_t(v));
  const Codes c = codesOf(t);
  RvxiDecodeHuffmanSpec spec;
  ASSERT_EQ(rvxiDecodeHuffmanSpecInit_JPEG_8u(t.bits, t.vals.data(), &spec), 0);
  struct Case {
    int symbol;
    std::string extra;
    int want;
  };
  const Case cases[] = {
      {0, "", 0},           {16, "", -32768},    {17, "", -32768},   {20, "", -32768},
      {2, "01", -2},        {2, "10", 2},        {1, "0", -1},       {1, "1", 1},
      {3, "011", -4},       {3, "100", 4},       {15, std::string(15, '0'), -32767},
      {15, std::string(15, '1'), 32767},
  };
  for (const Case& k : cases) {
    Bits b;
    b.put(c.code[k.symbol], 5);
    b.s += k.extra;
    // Measured before the trailing symbol is added, so it counts the bits of the tested difference
    // alone.
    const size_t used = b.s.size();
    b.s += "00000";  // symbol 0 follows
    std::vector<uint8_t> src = b.bytes();
    RvxiDecodeHuffmanState st;
    rvxiDecodeHuffmanStateInit_JPEG_8u(&st);
    int pos = 0, marker = 0;
    // A start value that no case expects, so a destination left unwritten is noticed.
    int16_t v = 1234;
    ASSERT_EQ(rvxiDecodeHuffmanOne_JPEG_1u16s_C1(src.data(), int(src.size()), &pos, &v, &marker, &spec, &st), 0);
    EXPECT_EQ(v, k.want) << "symbol " << k.symbol;
    // The bits taken are the symbol and its extra bits only (stuffed zero
    // bytes carry no bits).
    int dataBytes = pos;
    for (int i = 1; i < pos; ++i)
      if (src[i - 1] == 0xFF && src[i] == 0) --dataBytes;
    EXPECT_EQ(dataBytes * 8 - st.bitCount, int(used)) << "symbol " << k.symbol;
  }
}

// The decoding mirror of the encoder's row test: samples of one column are taken component by
// component, and a count above four is cut to four.
TEST(LosslessDecode, RowOrderAndComponentLimit) {
  const Codes c0 = codesOf(ljtest::wideTable()), c1 = codesOf(ljtest::otherTable());
  const int a[3] = {5, -7, 0}, b[3] = {300, -32768, 1};
  Bits bits;
  for (int x = 0; x < 3; ++x) {
    bits.diff(c0, a[x]);
    bits.diff(c1, b[x]);
  }
  const std::vector<uint8_t> src = bits.bytes();
  Dec d;
  int16_t ra[3] = {}, rb[3] = {};
  int16_t* rows[4] = {ra, rb, nullptr, nullptr};
  const RvxiDecodeHuffmanSpec* tabs[4] = {&d.spec[0], &d.spec[1], nullptr, nullptr};
  int pos = 0, marker = 0;
  ASSERT_EQ(rvxiDecodeHuffmanRow_JPEG_1u16s_C1P4(src.data(), int(src.size()), &pos, rows, 3, 2, &marker, tabs, &d.state), 0);
  for (int x = 0; x < 3; ++x) {
    EXPECT_EQ(ra[x], a[x]);
    EXPECT_EQ(rb[x], b[x]);
  }

  // Five components named: four are decoded.
  Bits four;
  const int v4[4] = {1, -3, 9, -9};
  // Even components use the first table and odd ones the second, matching tabs4 below.
  for (int c = 0; c < 4; ++c) four.diff(c % 2 ? c1 : c0, v4[c]);
  four.diff(c0, 100);  // would be the fifth component
  const std::vector<uint8_t> s4 = four.bytes();
  Dec d4;
  int16_t o[4] = {};
  int16_t* rows4[4] = {&o[0], &o[1], &o[2], &o[3]};
  const RvxiDecodeHuffmanSpec* tabs4[4] = {&d4.spec[0], &d4.spec[1], &d4.spec[0], &d4.spec[1]};
  pos = 0;
  ASSERT_EQ(rvxiDecodeHuffmanRow_JPEG_1u16s_C1P4(s4.data(), int(s4.size()), &pos, rows4, 1, 5, &marker, tabs4, &d4.state), 0);
  for (int c = 0; c < 4; ++c) EXPECT_EQ(o[c], v4[c]);
  // Continues with the same position and state. Getting 100 shows that the row call took exactly
  // four differences and left the fifth in place.
  int16_t next = 0;
  ASSERT_EQ(rvxiDecodeHuffmanOne_JPEG_1u16s_C1(s4.data(), int(s4.size()), &pos, &next, &marker, &d4.spec[0], &d4.state), 0);
  EXPECT_EQ(next, 100);
}

// As in the encoder test, calls combine bad arguments to fix the order of the checks. The asserts
// at the end confirm that position, state and destinations are untouched.
TEST(LosslessDecode, ArgumentChecksInOrder) {
  Dec d;
  const uint8_t src[4] = {0, 0, 0, 0};
  int pos = 0, marker = 0;
  int16_t v = 77;
  const RvxiDecodeHuffmanSpec* t = &d.spec[0];
  RvxiDecodeHuffmanState* s = &d.state;
  // Everything is null here, and the source counts first. With a source given, its zero length is
  // reported before the null position.
  EXPECT_EQ(rvxiDecodeHuffmanOne_JPEG_1u16s_C1(nullptr, 0, nullptr, nullptr, nullptr, nullptr, nullptr), -8);
  EXPECT_EQ(rvxiDecodeHuffmanOne_JPEG_1u16s_C1(src, 0, nullptr, nullptr, nullptr, nullptr, nullptr), -6);
  EXPECT_EQ(rvxiDecodeHuffmanOne_JPEG_1u16s_C1(src, 4, nullptr, &v, &marker, t, s), -8);
  EXPECT_EQ(rvxiDecodeHuffmanOne_JPEG_1u16s_C1(src, 4, &pos, nullptr, &marker, t, s), -8);
  EXPECT_EQ(rvxiDecodeHuffmanOne_JPEG_1u16s_C1(src, 4, &pos, &v, nullptr, t, s), -8);
  EXPECT_EQ(rvxiDecodeHuffmanOne_JPEG_1u16s_C1(src, 4, &pos, &v, &marker, nullptr, s), -8);
  EXPECT_EQ(rvxiDecodeHuffmanOne_JPEG_1u16s_C1(src, 4, &pos, &v, &marker, t, nullptr), -8);

  int16_t row[2] = {77, 77};
  int16_t* rows[4] = {row, nullptr, nullptr, nullptr};
  const RvxiDecodeHuffmanSpec* tabs[4] = {t, t, nullptr, nullptr};
  EXPECT_EQ(rvxiDecodeHuffmanRow_JPEG_1u16s_C1P4(nullptr, 4, &pos, rows, 2, 1, &marker, tabs, s), -8);
  EXPECT_EQ(rvxiDecodeHuffmanRow_JPEG_1u16s_C1P4(src, 0, &pos, rows, 2, 1, &marker, tabs, s), -6);
  // Null position and null rows give -8 ahead of the zero sizes, and the sizes give -6 ahead of
  // the null marker, tables and state.
  EXPECT_EQ(rvxiDecodeHuffmanRow_JPEG_1u16s_C1P4(src, 4, nullptr, rows, 0, 0, nullptr, nullptr, nullptr), -8);
  EXPECT_EQ(rvxiDecodeHuffmanRow_JPEG_1u16s_C1P4(src, 4, &pos, nullptr, 0, 0, nullptr, nullptr, nullptr), -8);
  EXPECT_EQ(rvxiDecodeHuffmanRow_JPEG_1u16s_C1P4(src, 4, &pos, rows, 0, 0, nullptr, nullptr, nullptr), -6);
  EXPECT_EQ(rvxiDecodeHuffmanRow_JPEG_1u16s_C1P4(src, 4, &pos, rows, 2, 0, nullptr, nullptr, nullptr), -6);
  EXPECT_EQ(rvxiDecodeHuffmanRow_JPEG_1u16s_C1P4(src, 4, &pos, rows, 2, 1, nullptr, tabs, s), -8);
  EXPECT_EQ(rvxiDecodeHuffmanRow_JPEG_1u16s_C1P4(src, 4, &pos, rows, 2, 1, &marker, nullptr, s), -8);
  EXPECT_EQ(rvxiDecodeHuffmanRow_JPEG_1u16s_C1P4(src, 4, &pos, rows, 2, 1, &marker, tabs, nullptr), -8);
  // rows[1] is null and two components are named. The next call repeats this for the second table.
  EXPECT_EQ(rvxiDecodeHuffmanRow_JPEG_1u16s_C1P4(src, 4, &pos, rows, 2, 2, &marker, tabs, s), -8);
  int16_t* rows2[4] = {row, row, nullptr, nullptr};
  const RvxiDecodeHuffmanSpec* tabs1[4] = {t, nullptr, nullptr, nullptr};
  EXPECT_EQ(rvxiDecodeHuffmanRow_JPEG_1u16s_C1P4(src, 4, &pos, rows2, 2, 2, &marker, tabs1, s), -8);
  // A negative position (before the source) right after its null check.
  int neg = -2;
  // A negative position is reported before the null destination.
  EXPECT_EQ(rvxiDecodeHuffmanOne_JPEG_1u16s_C1(src, 4, &neg, nullptr, nullptr, nullptr, nullptr), -5);
  EXPECT_EQ(rvxiDecodeHuffmanRow_JPEG_1u16s_C1P4(src, 4, &neg, nullptr, 0, 0, nullptr, nullptr, nullptr), -5);
  EXPECT_EQ(neg, -2);
  EXPECT_EQ(pos, 0);
  EXPECT_EQ(d.state.bitCount, 0);
  EXPECT_EQ(v, 77);
  EXPECT_EQ(row[0], 77);
}

// Two ways for a stream to stop inside a difference: the source runs out (-62) or a marker turns
// up (-63). Values finished before that stay, and the unfinished one leaves its destination alone.
TEST(LosslessDecode, DataErrorsKeepWhatWasDecoded) {
  const Codes c0 = codesOf(ljtest::wideTable());
  // Column 0 complete, column 1's first component complete, then the
  // source ends inside the second component's extra bits.
  Bits b;
  b.diff(c0, 3);
  b.diff(c0, -3);
  b.diff(c0, 1000);
  b.put(c0.code[12], c0.len[12]);
  b.put(0, 2);  // 2 of its 12 extra bits; at most 7 more fill the last byte
  while (b.s.size() % 8) b.s += '0';
  const std::vector<uint8_t> src = b.bytes(false);
  Dec d;
  // The 7s mark samples that were not written.
  int16_t ra[3] = {7, 7, 7}, rb[3] = {7, 7, 7};
  int16_t* rows[4] = {ra, rb, nullptr, nullptr};
  const RvxiDecodeHuffmanSpec* tabs[4] = {&d.spec[0], &d.spec[0], nullptr, nullptr};
  int pos = 0, marker = 0;
  EXPECT_EQ(rvxiDecodeHuffmanRow_JPEG_1u16s_C1P4(src.data(), int(src.size()), &pos, rows, 3, 2, &marker, tabs, &d.state), -62);
  EXPECT_EQ(ra[0], 3);
  EXPECT_EQ(rb[0], -3);
  EXPECT_EQ(ra[1], 1000);
  EXPECT_EQ(rb[1], 7);
  EXPECT_EQ(ra[2], 7);
  // All source bytes count as consumed, although the last difference could not be completed.
  EXPECT_EQ(pos, int(src.size()));

  // A marker inside a difference: -63, the One destination unchanged, the
  // marker stored.
  Bits m;
  // The category code is not followed by its 10 extra bits, and bytes(false) also drops an
  // unfinished byte, so the decoder runs into the marker before it has a whole difference.
  m.put(c0.code[10], c0.len[10]);
  std::vector<uint8_t> ms = m.bytes(false);
  // A 0xFF followed by a nonzero byte is a marker, not a stuffed data byte. The second byte, 0xD3,
  // is what gets stored, and the position ends up past both.
  ms.push_back(0xFF);
  ms.push_back(0xD3);
  Dec d2;
  int16_t v = 55;
  pos = 0;
  marker = 0;
  EXPECT_EQ(rvxiDecodeHuffmanOne_JPEG_1u16s_C1(ms.data(), int(ms.size()), &pos, &v, &marker, &d2.spec[0], &d2.state), -63);
  EXPECT_EQ(v, 55);
  EXPECT_EQ(marker, 0xD3);
  EXPECT_EQ(pos, int(ms.size()));
}

// Random differences over the whole 16-bit range and small ones, coded by
// the One and the Row encoders (the same bytes) and decoded by the One and
// the Row decoders (the same values), for one to four components.
TEST(LosslessCoding, RandomRoundTrip) {
  // The fixed seed keeps the differences the same from run to run.
  std::mt19937 rng(99);
  for (int nc = 1; nc <= 4; ++nc) {
    for (int wide = 0; wide < 2; ++wide) {
      const int len = 257;
      std::uniform_int_distribution<int> dist(wide ? -32768 : -40, wide ? 32767 : 40);
      std::vector<std::vector<int16_t>> src(nc, std::vector<int16_t>(len));
      for (auto& r : src)
        for (auto& v : r) v = int16_t(dist(rng));
      // Puts a category 16 difference into the narrow range too, where the random values stop at
      // 40 and so at category 6.
      src[0][3] = -32768;
      src[nc - 1][len - 1] = -1;  // 0xFF bytes appear in the stream below

      Enc er, eo;
      // Up to 8 bytes per difference, stuffing included, plus room for the flush.
      std::vector<uint8_t> byRow(size_t(len) * nc * 8 + 8), byOne(byRow.size());
      const int cap = int(byRow.size());
      int pr = 0, po = 0;
      const int16_t* rows[4] = {};
      const RvxiEncodeHuffmanSpec* tabs[4] = {};
      for (int c = 0; c < nc; ++c) {
        rows[c] = src[c].data();
        tabs[c] = &er.spec[c & 1];
      }
      ASSERT_EQ(rvxiEncodeHuffmanRow_JPEG_16s1u_P4C1(rows, len, nc, byRow.data(), cap, &pr, tabs, &er.state, 0), 0);
      // The rows are passed again together with the flush flag. They must not be coded a second
      // time, or the comparison with byOne would fail.
      ASSERT_EQ(rvxiEncodeHuffmanRow_JPEG_16s1u_P4C1(rows, len, nc, byRow.data(), cap, &pr, tabs, &er.state, 1), 0);
      // Columns outside and components inside: the One calls have to follow the order in which the
      // Row encoder interleaves.
      for (int x = 0; x < len; ++x)
        for (int c = 0; c < nc; ++c)
          ASSERT_EQ(rvxiEncodeHuffmanOne_JPEG_16s1u_C1(&src[c][x], byOne.data(), cap, &po, &eo.spec[c & 1], &eo.state, 0), 0);
      ASSERT_EQ(rvxiEncodeHuffmanOne_JPEG_16s1u_C1(nullptr, byOne.data(), cap, &po, nullptr, &eo.state, 1), 0);
      byRow.resize(pr);
      byOne.resize(po);
      ASSERT_EQ(byRow, byOne);
      // Independent bit list.
      Bits want;
      const Codes cc[2] = {codesOf(ljtest::wideTable()), codesOf(ljtest::otherTable())};
      for (int x = 0; x < len; ++x)
        for (int c = 0; c < nc; ++c) want.diff(cc[c & 1], src[c][x]);
      // Catches a mistake that both encoders share, which comparing them with each other would
      // miss.
      ASSERT_EQ(byRow, want.bytes());

      // Both decoders read the same bytes from the start, so each needs its own state.
      Dec dr, dn;
      std::vector<std::vector<int16_t>> outRow(nc, std::vector<int16_t>(len)), outOne = outRow;
      int16_t* drows[4] = {};
      const RvxiDecodeHuffmanSpec* dtabs[4] = {};
      for (int c = 0; c < nc; ++c) {
        drows[c] = outRow[c].data();
        dtabs[c] = &dr.spec[c & 1];
      }
      int pos = 0, marker = 0;
      ASSERT_EQ(rvxiDecodeHuffmanRow_JPEG_1u16s_C1P4(byRow.data(), int(byRow.size()), &pos, drows, len, nc, &marker, dtabs, &dr.state), 0);
      EXPECT_EQ(outRow, src);
      // Back to the start of the stream, together with the unused state in dn.
      pos = 0;
      for (int x = 0; x < len; ++x)
        for (int c = 0; c < nc; ++c)
          ASSERT_EQ(rvxiDecodeHuffmanOne_JPEG_1u16s_C1(byRow.data(), int(byRow.size()), &pos, &outOne[c][x], &marker, &dn.spec[c & 1], &dn.state), 0);
      EXPECT_EQ(outOne, src);
    }
  }
}
