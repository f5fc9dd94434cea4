// Huffman table records and states: sizes, builds, resets, allocation, and
// the code words of ISO/IEC 10918-1 Annex K.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "common/testutil.h"
#include "huffman/huffman.h"
#include "huffman/jpeg_test_io.h"
#include "rvxj.h"

namespace {

// Feeds small, hand-worked code length counts through the decode and encode table builds and
// compares the resulting records with values derived on paper. Each table starts as sixteen
// counts, one per code length, plus a symbol list; the build turns them into canonical codes, and
// the tests read the record's fields directly. Records are often filled with a junk byte or reused
// from an earlier build, so that a field the library fails to write shows up. The last test takes
// full standard tables and passes each listed code word through the encode record and back through
// the symbol decoder.
struct Bits {
  uint8_t b[16] = {};
};

// Lengths are 1-based and land at index len - 1, so {{2, 2}, {3, 1}} sets b[1] = 2 and b[2] = 1;
// lengths not named stay 0. A length has to lie in 1..16, as nothing checks it here. The count is
// cut to a byte, so 256 would become 0.
Bits bitsOf(std::initializer_list<std::pair<int, int>> lenCount) {
  Bits r;
  for (auto [len, n] : lenCount) r.b[len - 1] = static_cast<uint8_t>(n);
  return r;
}

// Gives 256 distinct symbols, so an entry reveals which list position it came from. Values wrap at
// a byte: with first = 5, position 250 holds 255 and position 251 holds 0.
std::vector<uint8_t> iota256(int first = 0) {
  std::vector<uint8_t> v(256);
  for (int i = 0; i < 256; ++i) v[i] = static_cast<uint8_t>(first + i);
  return v;
}

// Compares raw bytes, with n in bytes and not elements. Called on a whole record it covers any
// padding too, so such a record must be cleared as a block and not field by field.
bool allZero(const void* p, size_t n) {
  const uint8_t* b = static_cast<const uint8_t*>(p);
  for (size_t i = 0; i < n; ++i)
    if (b[i]) return false;
  return true;
}

}  // namespace

// The record sizes that the header states are those of the C structs, so a
// caller may size caller memory by sizeof as well as by GetBufSize.
TEST(HuffmanRecords, StructSizesAreTheStatedOnes) {
  EXPECT_EQ(sizeof(RvxiDecodeHuffmanSpec), 1644u);
  EXPECT_EQ(sizeof(RvxiDecodeHuffmanState), 24u);
  EXPECT_EQ(sizeof(RvxiEncodeHuffmanSpec), 1024u);
  EXPECT_EQ(sizeof(RvxiEncodeHuffmanState), 1048u);
}

TEST(HuffmanRecords, SizesAndNullPointers) {
  int size = 0;
  // The sizes are literal numbers, not sizeof expressions, so a change to a record's layout fails
  // here even when library and test are compiled from the same header.
  EXPECT_EQ(rvxiDecodeHuffmanSpecGetBufSize_JPEG_8u(&size), 0);
  EXPECT_EQ(size, 1644);
  EXPECT_EQ(rvxiDecodeHuffmanStateGetBufSize_JPEG_8u(&size), 0);
  EXPECT_EQ(size, 24);
  EXPECT_EQ(rvxiEncodeHuffmanSpecGetBufSize_JPEG_8u(&size), 0);
  EXPECT_EQ(size, 1024);
  EXPECT_EQ(rvxiEncodeHuffmanStateGetBufSize_JPEG_8u(&size), 0);
  EXPECT_EQ(size, 1048);
  EXPECT_EQ(rvxiDecodeHuffmanSpecGetBufSize_JPEG_8u(nullptr), -8);
  EXPECT_EQ(rvxiDecodeHuffmanStateGetBufSize_JPEG_8u(nullptr), -8);
  EXPECT_EQ(rvxiEncodeHuffmanSpecGetBufSize_JPEG_8u(nullptr), -8);
  EXPECT_EQ(rvxiEncodeHuffmanStateGetBufSize_JPEG_8u(nullptr), -8);

  // One code of length 1 with one symbol is a table both builds accept, so in the calls with a
  // single null argument that null is the sole reason for the -8.
  Bits bits = bitsOf({{1, 1}});
  uint8_t vals[1] = {0};
  RvxiDecodeHuffmanSpec ds;
  RvxiEncodeHuffmanSpec es;
  EXPECT_EQ(rvxiDecodeHuffmanSpecInit_JPEG_8u(nullptr, vals, &ds), -8);
  EXPECT_EQ(rvxiDecodeHuffmanSpecInit_JPEG_8u(bits.b, nullptr, &ds), -8);
  EXPECT_EQ(rvxiDecodeHuffmanSpecInit_JPEG_8u(bits.b, vals, nullptr), -8);
  EXPECT_EQ(rvxiEncodeHuffmanSpecInit_JPEG_8u(nullptr, vals, &es), -8);
  EXPECT_EQ(rvxiEncodeHuffmanSpecInit_JPEG_8u(bits.b, nullptr, &es), -8);
  EXPECT_EQ(rvxiEncodeHuffmanSpecInit_JPEG_8u(bits.b, vals, nullptr), -8);
  EXPECT_EQ(rvxiDecodeHuffmanStateInit_JPEG_8u(nullptr), -8);
  EXPECT_EQ(rvxiEncodeHuffmanStateInit_JPEG_8u(nullptr), -8);
  EXPECT_EQ(rvxiDecodeHuffmanSpecFree_JPEG_8u(nullptr), -8);
  EXPECT_EQ(rvxiDecodeHuffmanStateFree_JPEG_8u(nullptr), -8);
  EXPECT_EQ(rvxiEncodeHuffmanSpecFree_JPEG_8u(nullptr), -8);
  EXPECT_EQ(rvxiEncodeHuffmanStateFree_JPEG_8u(nullptr), -8);
  EXPECT_EQ(rvxiDecodeHuffmanSpecInitAlloc_JPEG_8u(bits.b, vals, nullptr), -8);
  EXPECT_EQ(rvxiEncodeHuffmanSpecInitAlloc_JPEG_8u(nullptr, vals, nullptr), -8);
  EXPECT_EQ(rvxiDecodeHuffmanStateInitAlloc_JPEG_8u(nullptr), -8);
  EXPECT_EQ(rvxiEncodeHuffmanStateInitAlloc_JPEG_8u(nullptr), -8);
}

TEST(HuffmanRecords, StateInitResetsEveryField) {
  RvxiDecodeHuffmanState ds;
  // The nonzero fill makes a field that the init skips visible; on fresh memory it could be zero
  // by chance.
  memset(&ds, 0x5A, sizeof ds);
  ASSERT_EQ(rvxiDecodeHuffmanStateInit_JPEG_8u(&ds), 0);
  EXPECT_EQ(ds.bitAccumulator, 0u);
  EXPECT_EQ(ds.bitCount, 0);
  EXPECT_EQ(ds.eobRun, 0);
  EXPECT_EQ(ds.positionReached, 0);
  RvxiEncodeHuffmanState es;
  memset(&es, 0x5A, sizeof es);
  ASSERT_EQ(rvxiEncodeHuffmanStateInit_JPEG_8u(&es), 0);
  EXPECT_EQ(es.bitWindow, 0u);
  EXPECT_EQ(es.bitCount, 0);
  EXPECT_EQ(es.eobRun, 0);
  EXPECT_EQ(es.correctionCount, 0);
  EXPECT_TRUE(allZero(es.correctionBits, 1024));
}

// Every InitAlloc function: success takes one block that Free returns; a
// failing allocation gives -8 and leaves the caller's pointer alone; a
// table build that fails with -64 still hands the record over.
TEST(HuffmanRecords, InitAllocAndFree) {
  rvxtest::CoreControls restore;
  // Three codes of length 2 are 00, 01 and 10. Leaving 11 unused matters, because the encode build
  // refuses a full code space and this list has to pass both builds.
  Bits good = bitsOf({{2, 3}});
  Bits bad = bitsOf({{1, 3}});  // three codes of length 1
  std::vector<uint8_t> vals = iota256();
  // Later counts are compared with this starting value, so blocks that were already live do not
  // disturb the test.
  const int64_t live = rvxcoreTestLiveBlocks();

  // Hides the record types behind void pointers so one loop can run all four kinds. The state
  // functions take no table and ignore the counts; isSpec limits the refused-table step to the
  // kinds that build one.
  struct Case {
    const char* name;
    std::function<RvxStatus(void**, const uint8_t*)> alloc;
    std::function<RvxStatus(void*)> release;
    bool isSpec;
  };
  // The two table entries capture vals by reference, so it has to outlive this array.
  const Case cases[] = {
      {"decode table",
       [&](void** pp, const uint8_t* b) {
         return rvxiDecodeHuffmanSpecInitAlloc_JPEG_8u(b, vals.data(), reinterpret_cast<RvxiDecodeHuffmanSpec**>(pp));
       },
       [](void* p) { return rvxiDecodeHuffmanSpecFree_JPEG_8u(static_cast<RvxiDecodeHuffmanSpec*>(p)); }, true},
      {"encode table",
       [&](void** pp, const uint8_t* b) {
         return rvxiEncodeHuffmanSpecInitAlloc_JPEG_8u(b, vals.data(), reinterpret_cast<RvxiEncodeHuffmanSpec**>(pp));
       },
       [](void* p) { return rvxiEncodeHuffmanSpecFree_JPEG_8u(static_cast<RvxiEncodeHuffmanSpec*>(p)); }, true},
      {"decode state",
       [](void** pp, const uint8_t*) {
         return rvxiDecodeHuffmanStateInitAlloc_JPEG_8u(reinterpret_cast<RvxiDecodeHuffmanState**>(pp));
       },
       [](void* p) { return rvxiDecodeHuffmanStateFree_JPEG_8u(static_cast<RvxiDecodeHuffmanState*>(p)); }, false},
      {"encode state",
       [](void** pp, const uint8_t*) {
         return rvxiEncodeHuffmanStateInitAlloc_JPEG_8u(reinterpret_cast<RvxiEncodeHuffmanState**>(pp));
       },
       [](void* p) { return rvxiEncodeHuffmanStateFree_JPEG_8u(static_cast<RvxiEncodeHuffmanState*>(p)); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    void* p = nullptr;
    ASSERT_EQ(c.alloc(&p, good.b), 0);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(rvxcoreTestLiveBlocks(), live + 1);
    EXPECT_EQ(c.release(p), 0);
    EXPECT_EQ(rvxcoreTestLiveBlocks(), live);

    // From here the next allocation fails. The setting has to be undone with -1 before the
    // refused-table step and the next case, which both need a working allocation.
    rvxcoreTestFailAllocAfter(0);
    // A non-null marker that is compared but not dereferenced. Starting from null would hide a
    // function that writes null to the caller's pointer on failure.
    void* sentinel = reinterpret_cast<void*>(uintptr_t{0x1234});
    p = sentinel;
    EXPECT_EQ(c.alloc(&p, good.b), -8);
    EXPECT_EQ(p, sentinel);
    EXPECT_EQ(rvxcoreTestLiveBlocks(), live);
    rvxcoreTestFailAllocAfter(-1);

    if (c.isSpec) {
      // p still holds the marker, so without this reset the non-null check below would pass even
      // if nothing had been handed over. The -64 does not relieve the caller of freeing the
      // record.
      p = nullptr;
      EXPECT_EQ(c.alloc(&p, bad.b), -64);
      ASSERT_NE(p, nullptr);
      EXPECT_EQ(c.release(p), 0);
      EXPECT_EQ(rvxcoreTestLiveBlocks(), live);
    }
  }
}

// Decode builds: the look-ahead and per-length entries for small tables with
// known codes, and the tables that are refused.
TEST(HuffmanDecodeSpec, Builds) {
  // Starting at 5 keeps symbols apart from their positions: the first code means 5, the second 6,
  // so storing a position in place of a symbol is caught.
  std::vector<uint8_t> vals = iota256(5);
  // One record serves the successive builds without being cleared between them, so the zero
  // entries expected below also show that a build removes what the previous one left.
  RvxiDecodeHuffmanSpec s;

  // No codes: maximum codes 0xFFFF, look-ahead empty.
  Bits none;
  ASSERT_EQ(rvxiDecodeHuffmanSpecInit_JPEG_8u(none.b, vals.data(), &s), 0);
  // 0xFFFF marks a length that has no codes. Index 17 lies one past the longest code length and
  // must hold the mark as well.
  for (int l = 1; l <= 17; ++l) EXPECT_EQ(s.maxCode[l], 0xFFFF) << l;
  EXPECT_TRUE(allZero(s.lookAhead, sizeof s.lookAhead));

  // One code of length 1 (value 5): code 0.
  Bits one = bitsOf({{1, 1}});
  ASSERT_EQ(rvxiDecodeHuffmanSpecInit_JPEG_8u(one.b, vals.data(), &s), 0);
  // The index is the next 8 bits of input; the entry holds the symbol in the low bits and the code
  // length from bit 16 up. A code of length n fills 2^(8-n) entries, so code 0 of length 1 covers
  // 0..127, while indexes starting with a 1-bit match no code and stay 0.
  for (int i = 0; i < 256; ++i) EXPECT_EQ(s.lookAhead[i], i < 128 ? (5u | 1u << 16) : 0u) << i;
  EXPECT_EQ(s.minCode[1], 0);
  EXPECT_EQ(s.maxCode[1], 0);
  EXPECT_EQ(s.valIndex[1], 0);
  EXPECT_EQ(s.maxCode[2], 0xFFFF);

  // Two codes of length 2 and one of length 3: 00, 01, 100.
  Bits small = bitsOf({{2, 2}, {3, 1}});
  ASSERT_EQ(rvxiDecodeHuffmanSpecInit_JPEG_8u(small.b, vals.data(), &s), 0);
  // 00 covers 0x00..0x3F, 01 covers 0x40..0x7F and 100 covers 0x80..0x9F. The checks sit on the
  // edges of these ranges; 0xA0 starts with 101, which is no code.
  EXPECT_EQ(s.lookAhead[0x00], 5u | 2u << 16);
  EXPECT_EQ(s.lookAhead[0x3F], 5u | 2u << 16);
  EXPECT_EQ(s.lookAhead[0x40], 6u | 2u << 16);
  EXPECT_EQ(s.lookAhead[0x80], 7u | 3u << 16);
  EXPECT_EQ(s.lookAhead[0x9F], 7u | 3u << 16);
  EXPECT_EQ(s.lookAhead[0xA0], 0u);
  // The first code of length 3 is the one after 01, shifted by one bit: (1 + 1) << 1 = 4. valIndex
  // is the list position of that length's first symbol, here 2 because two shorter codes precede
  // it.
  EXPECT_EQ(s.minCode[3], 4);
  EXPECT_EQ(s.maxCode[3], 4);
  EXPECT_EQ(s.valIndex[3], 2);

  // Two codes of length 1 are accepted by the decode build.
  Bits two = bitsOf({{1, 2}});
  ASSERT_EQ(rvxiDecodeHuffmanSpecInit_JPEG_8u(two.b, vals.data(), &s), 0);
  // Index 200 is 11001000 in binary; its leading 1 is the second code, whose symbol is 6. The
  // encode build refuses these same counts.
  EXPECT_EQ(s.lookAhead[200], 6u | 1u << 16);

  // 255 codes of length 8 (one count byte cannot say 256): every look-ahead
  // entry but the all-ones index holds a code.
  Bits k255 = bitsOf({{8, 255}});
  ASSERT_EQ(rvxiDecodeHuffmanSpecInit_JPEG_8u(k255.b, vals.data(), &s), 0);
  // Each 8-bit code fills exactly one entry. From i = 251 the symbols wrap to 0, and the length in
  // the upper bits is what tells symbol 0 from an empty entry.
  for (int i = 0; i < 255; ++i) EXPECT_EQ(s.lookAhead[i], static_cast<uint32_t>(vals[i]) | 8u << 16);
  EXPECT_EQ(s.lookAhead[255], 0u);
  EXPECT_EQ(s.maxCode[8], 254);

  // Codes all longer than 8 bits: the look-ahead table stays empty.
  Bits longOnly = bitsOf({{9, 3}, {12, 4}});
  ASSERT_EQ(rvxiDecodeHuffmanSpecInit_JPEG_8u(longOnly.b, vals.data(), &s), 0);
  EXPECT_TRUE(allZero(s.lookAhead, sizeof s.lookAhead));
  // Length 9 uses codes 0, 1 and 2. The next code, 3, is shifted once for each of the lengths 10,
  // 11 and 12, giving 24, and its symbol follows the three already used.
  EXPECT_EQ(s.minCode[12], 3 << 3);
  EXPECT_EQ(s.valIndex[12], 3);

  // Refused: a code of up to 8 bits that does not fit its length.
  Bits three1 = bitsOf({{1, 3}});
  // The codes would be 0, 1 and 2, and 2 needs a second bit. In the next case 0 and 1 use up
  // length 1, so the code at length 8 would be 2 << 7 = 256, past the limit of 255.
  EXPECT_EQ(rvxiDecodeHuffmanSpecInit_JPEG_8u(three1.b, vals.data(), &s), -64);
  Bits twoAnd8 = bitsOf({{1, 2}, {8, 1}});
  EXPECT_EQ(rvxiDecodeHuffmanSpecInit_JPEG_8u(twoAnd8.b, vals.data(), &s), -64);
  // Refused: more than 256 codes, at the length where the total passes 256;
  // the record is then all zero.
  Bits over = bitsOf({{9, 200}, {10, 57}});
  // 200 + 57 is 257 symbols. The codes themselves would fit, since length 10 would run from 400 to
  // 456 out of 1024, so the total alone causes the refusal; one code fewer passes below.
  memset(&s, 0x77, sizeof s);
  EXPECT_EQ(rvxiDecodeHuffmanSpecInit_JPEG_8u(over.b, vals.data(), &s), -64);
  EXPECT_TRUE(allZero(&s, sizeof s));
  Bits exact = bitsOf({{9, 200}, {10, 56}});
  EXPECT_EQ(rvxiDecodeHuffmanSpecInit_JPEG_8u(exact.b, vals.data(), &s), 0);
}

// Encode records are indexed by symbol and hold the length from bit 16 up with the code below it.
// This build is stricter than the decode build: the code made of all 1-bits must stay unused at
// the longest length.
TEST(HuffmanEncodeSpec, Builds) {
  std::vector<uint8_t> vals = iota256();
  RvxiEncodeHuffmanSpec s;
  Bits none;
  memset(&s, 0x77, sizeof s);
  ASSERT_EQ(rvxiEncodeHuffmanSpecInit_JPEG_8u(none.b, vals.data(), &s), 0);
  EXPECT_TRUE(allZero(&s, sizeof s));

  Bits one = bitsOf({{1, 1}});
  // Symbol 9 at list position 0 shows that the index is the symbol and not the position, which is
  // why entry 0 must stay empty.
  uint8_t v9[1] = {9};
  ASSERT_EQ(rvxiEncodeHuffmanSpecInit_JPEG_8u(one.b, v9, &s), 0);
  EXPECT_EQ(s.entry[9], 1u << 16);
  EXPECT_EQ(s.entry[0], 0u);

  // 255 codes of length 8 and one of length 9: the code space is not full.
  Bits ok = bitsOf({{8, 255}, {9, 1}});
  ASSERT_EQ(rvxiEncodeHuffmanSpecInit_JPEG_8u(ok.b, vals.data(), &s), 0);
  EXPECT_EQ(s.entry[254], 8u << 16 | 254u);
  // After code 254 of length 8 comes (254 + 1) << 1 = 510, or 111111110. The one 9-bit code left
  // is 511, all 1-bits.
  EXPECT_EQ(s.entry[255], 9u << 16 | 510u);

  // Full or over-full code spaces and too many codes: -64, all zero.
  Bits ladder;  // one code of each length 1..15 and two of 16: full
  for (int l = 0; l < 15; ++l) ladder.b[l] = 1;
  ladder.b[15] = 2;
  // {8: 255, 9: 2} would hand out 510 and 511, and {2: 3, 3: 2} would hand out 110 and 111, both
  // ending on all 1-bits. In the last list 0, 10 and 11 already fill the space before length 9.
  // The list with 257 symbols fails on its total.
  const Bits refused[] = {bitsOf({{1, 2}}), bitsOf({{8, 255}, {9, 2}}), bitsOf({{2, 3}, {3, 2}}),
                          ladder, bitsOf({{9, 200}, {10, 57}}), bitsOf({{1, 1}, {2, 2}, {9, 1}})};
  for (const Bits& b : refused) {
    memset(&s, 0x77, sizeof s);
    EXPECT_EQ(rvxiEncodeHuffmanSpecInit_JPEG_8u(b.b, vals.data(), &s), -64);
    EXPECT_TRUE(allZero(&s, sizeof s));
  }
  // A code space one code short of full is accepted.
  Bits nearly = bitsOf({{2, 3}, {3, 1}});
  // The codes are 00, 01, 10 and 110, which leaves just 111 free.
  EXPECT_EQ(rvxiEncodeHuffmanSpecInit_JPEG_8u(nearly.b, vals.data(), &s), 0);
  // The array above holds its own copy, so the list can be changed here. With a single code of
  // length 16 the last one is fifteen 1-bits and a 0, 0xFFFE, and 0xFFFF stays free.
  ladder.b[15] = 1;
  EXPECT_EQ(rvxiEncodeHuffmanSpecInit_JPEG_8u(ladder.b, vals.data(), &s), 0);
  EXPECT_EQ(s.entry[15], 16u << 16 | 0xFFFEu);

  // A symbol named twice keeps the code of its later place.
  Bits three = bitsOf({{2, 3}});
  // The codes 00, 01 and 10 go to symbols 7, 8 and 7 in that order, so the entry for 7 is written
  // twice and ends with code 2.
  uint8_t dup[3] = {7, 8, 7};
  ASSERT_EQ(rvxiEncodeHuffmanSpecInit_JPEG_8u(three.b, dup, &s), 0);
  EXPECT_EQ(s.entry[7], 2u << 16 | 2u);
  EXPECT_EQ(s.entry[8], 2u << 16 | 1u);
}

TEST(HuffmanTables, ConstantTables) {
  // Figure A.6 walked as diagonals, alternating direction.
  int k = 0;
  for (int d = 0; d < 15; ++d) {
    for (int i = 0; i < 8; ++i) {
      const int r = (d % 2 == 0) ? d - i : i;
      const int c = d - r;
      if (r < 0 || r > 7 || c < 0 || c > 7) continue;
      EXPECT_EQ(rvxNaturalOrder[k], r * 8 + c) << k;
      ++k;
    }
  }
  ASSERT_EQ(k, 64);
  for (int i = 64; i < 80; ++i) EXPECT_EQ(rvxNaturalOrder[i], 63);
  for (int v = 0; v < 256; ++v) {
    int n = 0;
    while ((v >> n) != 0) ++n;
    EXPECT_EQ(rvxHuffBitCount[v], n);
  }
  for (int v = 1; v < 512; ++v) EXPECT_EQ(rvxHuffLog2[v], static_cast<int>(std::floor(std::log2(double(v))))) << v;
  EXPECT_EQ(rvxHuffLog2[0], 0);
  for (int s = 1; s < 16; ++s) {
    EXPECT_EQ(rvxHuffExtendOffset[s], 1 - (1 << s));
    EXPECT_EQ(rvxHuffExtendLimit[s], 1 << (s - 1));
  }
  // Sign extension (F.2.2.1): 011 -> -4, 100 -> 4, 0 -> -1, 1 -> 1, fifteen 0s -> -32767.
  EXPECT_EQ(ownrj_HuffExtend(3, 3), -4);
  EXPECT_EQ(ownrj_HuffExtend(4, 3), 4);
  EXPECT_EQ(ownrj_HuffExtend(0, 1), -1);
  EXPECT_EQ(ownrj_HuffExtend(1, 1), 1);
  EXPECT_EQ(ownrj_HuffExtend(0, 15), -32767);
}

// ---- ISO/IEC 10918-1 Annex K ----

namespace {

// Table K.3 and K.4 lists as printed.
const uint8_t kLumDcBits[16] = {0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0};
// Both lists add up to 12, one code for each category 0..11. The 3 in second place means three
// codes of length 2.
const uint8_t kChrDcBits[16] = {0, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0};

// The word is kept as text because its length counts: "00" and "0" have the same value but are
// different codes.
struct CodeWord {
  int symbol;
  const char* bits;
};

// Code words printed in Tables K.3 (categories 0..11), K.4, and a spread of
// K.5 and K.6 (run/size, including EOB, ZRL and the longest codes).
const CodeWord kK3[] = {{0, "00"},        {1, "010"},       {2, "011"},        {3, "100"},
                        {4, "101"},       {5, "110"},       {6, "1110"},       {7, "11110"},
                        {8, "111110"},    {9, "1111110"},   {10, "11111110"},  {11, "111111110"}};
const CodeWord kK4[] = {{0, "00"},         {1, "01"},          {2, "10"},           {3, "110"},
                        {4, "1110"},       {5, "11110"},       {6, "111110"},       {7, "1111110"},
                        {8, "11111110"},   {9, "111111110"},   {10, "1111111110"},  {11, "11111111110"}};
// The symbol byte has the zero run in its upper four bits and the size in its lower four, so 0x31
// is run 3, size 1.
const CodeWord kK5[] = {
    {0x00, "1010"},         {0x01, "00"},           {0x02, "01"},           {0x03, "100"},
    {0x04, "1011"},         {0x05, "11010"},        {0x06, "1111000"},      {0x07, "11111000"},
    {0x08, "1111110110"},   {0x09, "1111111110000010"}, {0x0A, "1111111110000011"},
    {0x11, "1100"},         {0x12, "11011"},        {0x13, "1111001"},      {0x14, "111110110"},
    {0x15, "11111110110"},  {0x16, "1111111110000100"}, {0x21, "11100"},    {0x22, "11111001"},
    {0x23, "1111110111"},   {0x24, "111111110100"}, {0x31, "111010"},       {0x32, "111110111"},
    {0x33, "111111110101"}, {0x41, "111011"},       {0x42, "1111111000"},   {0x51, "1111010"},
    {0x52, "11111110111"},  {0x61, "1111011"},      {0x62, "111111110110"}, {0x71, "11111010"},
    {0x72, "111111110111"}, {0x81, "111111000"},    {0x82, "111111111000000"}, {0x91, "111111001"},
    {0xA1, "111111010"},    {0xB1, "1111111001"},   {0xC1, "1111111010"},   {0xD1, "11111111000"},
    {0xE1, "1111111111101011"}, {0xF0, "11111111001"}, {0xF1, "1111111111110101"},
    {0xFA, "1111111111111110"}};
const CodeWord kK6[] = {
    {0x00, "00"},           {0x01, "01"},           {0x02, "100"},          {0x03, "1010"},
    {0x04, "11000"},        {0x05, "11001"},        {0x06, "111000"},       {0x07, "1111000"},
    {0x08, "111110100"},    {0x09, "1111110110"},   {0x0A, "111111110100"}, {0x11, "1011"},
    {0x12, "111001"},       {0x13, "11110110"},     {0x14, "111110101"},    {0x15, "11111110110"},
    {0x16, "111111110101"}, {0x21, "11010"},        {0x31, "11011"},        {0x41, "111010"},
    {0x51, "111011"},       {0x61, "1111001"},      {0x71, "1111010"},      {0xF0, "1111111010"},
    {0xFA, "1111111111111110"}};

// "1010" gives 10. Leading zeros vanish from the result, so callers that need the length take it
// from the string. An empty string gives 0, and more than 32 digits would lose the top ones.
uint32_t parseBits(const char* s) {
  uint32_t v = 0;
  for (; *s; ++s) v = v * 2 + (*s == '1');
  return v;
}

// Packs bit strings (most significant first) into bytes with stuffing, the
// last byte padded with 1-bits.
std::vector<uint8_t> packBits(const std::string& bits) {
  // The word 1111111110000010 followed by sixteen 0-bits becomes FF 00 82 00 00. The 00 after FF
  // is needed because a JPEG decoder would otherwise read FF and the next byte as a marker.
  std::vector<uint8_t> out;
  std::string b = bits;
  while (b.size() % 8) b += '1';
  for (size_t i = 0; i < b.size(); i += 8) {
    out.push_back(static_cast<uint8_t>(parseBits(b.substr(i, 8).c_str())));
    if (out.back() == 0xFF) out.push_back(0);
  }
  return out;
}

}  // namespace

// Compares the records with the printed words in both directions, so an error shared by the encode
// and decode builds cannot cancel out as it could in a plain round trip.
TEST(HuffmanAnnexK, CodeWordsOfTablesK3ToK6) {
  struct TableCase {
    int index;
    const CodeWord* words;
    size_t n;
  };
  const TableCase tables[] = {{0, kK3, std::size(kK3)}, {1, kK4, std::size(kK4)},
                              {2, kK5, std::size(kK5)}, {3, kK6, std::size(kK6)}};
  const jtio::HuffTable lumDc = jtio::standardTable(0), chrDc = jtio::standardTable(1);
  // The helper's own tables are checked against the printed counts first, since the later checks
  // build from them.
  EXPECT_EQ(memcmp(lumDc.bits, kLumDcBits, 16), 0);
  EXPECT_EQ(memcmp(chrDc.bits, kChrDcBits, 16), 0);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(lumDc.vals[i], i);
  for (const TableCase& tc : tables) {
    SCOPED_TRACE(tc.index);
    const jtio::HuffTable t = jtio::standardTable(tc.index);
    RvxiEncodeHuffmanSpec es;
    RvxiDecodeHuffmanSpec ds;
    ASSERT_EQ(rvxiEncodeHuffmanSpecInit_JPEG_8u(t.bits, t.vals, &es), 0);
    ASSERT_EQ(rvxiDecodeHuffmanSpecInit_JPEG_8u(t.bits, t.vals, &ds), 0);
    for (size_t i = 0; i < tc.n; ++i) {
      const CodeWord& w = tc.words[i];
      SCOPED_TRACE(w.symbol);
      const int len = static_cast<int>(strlen(w.bits));
      // Length and code are compared separately: a wrong length with the right value, such as 0
      // for 00, would still break the bit stream.
      EXPECT_EQ(es.entry[w.symbol] >> 16, static_cast<uint32_t>(len));
      EXPECT_EQ(es.entry[w.symbol] & 0xFFFF, parseBits(w.bits));
      // The decoder reads the printed word back, also followed by other codes.
      std::vector<uint8_t> src = packBits(std::string(w.bits) + "0000000000000000");
      // A fresh state and position for each word keep bits buffered from the previous word out of
      // this one.
      RvxiDecodeHuffmanState st;
      rvxiDecodeHuffmanStateInit_JPEG_8u(&st);
      // No symbol is -1, so a decoder that reports success without storing a value still fails the
      // comparison below.
      int pos = 0, marker = 0, value = -1;
      ASSERT_EQ(ownrj_DecodeHuffSymbol_JPEG(src.data(), static_cast<int>(src.size()), &pos, &marker, &value,
                                            &ds, &st),
                0);
      EXPECT_EQ(value, w.symbol);
    }
  }
}

// ---- records changed by their caller ----
// A corrupted table or state may give a wrong result or an error status,
// never a read or write outside the tables and buffers, nor a shift past
// the width of its operand (the sanitizer build reports those).

namespace {

// 255 codes of 8 bits (symbols 0..254, each its own code) and one of 9
// bits (symbol 255, code 111111110).
struct FlatTable {
  RvxiDecodeHuffmanSpec dec;
  RvxiEncodeHuffmanSpec enc;
  FlatTable() {
    Bits b = bitsOf({{8, 255}, {9, 1}});
    std::vector<uint8_t> vals = iota256();
    EXPECT_EQ(rvxiDecodeHuffmanSpecInit_JPEG_8u(b.b, vals.data(), &dec), 0);
    EXPECT_EQ(rvxiEncodeHuffmanSpecInit_JPEG_8u(b.b, vals.data(), &enc), 0);
  }
};

// The state-based decoders, each as one call on a source with one state.
struct DecodeCall {
  const char* name;
  std::function<RvxStatus(const std::vector<uint8_t>&, int*, RvxiDecodeHuffmanState*, const RvxiDecodeHuffmanSpec*,
                          int16_t*)>
      call;
};

std::vector<DecodeCall> stateDecoders() {
  using Src = std::vector<uint8_t>;
  using State = RvxiDecodeHuffmanState;
  using Spec = RvxiDecodeHuffmanSpec;
  return {
      {"baseline",
       [](const Src& s, int* pos, State* st, const Spec* t, int16_t* blk) {
         int marker = 0;
         int16_t dc = 0;
         return rvxiDecodeHuffman8x8_JPEG_1u16s_C1(s.data(), static_cast<int>(s.size()), pos, blk, &dc, &marker, t, t,
                                                   st);
       }},
      {"DC first",
       [](const Src& s, int* pos, State* st, const Spec* t, int16_t* blk) {
         int marker = 0;
         int16_t dc = 0;
         return rvxiDecodeHuffman8x8_DCFirst_JPEG_1u16s_C1(s.data(), static_cast<int>(s.size()), pos, blk, &dc, &marker,
                                                           0, t, st);
       }},
      {"DC refinement",
       [](const Src& s, int* pos, State* st, const Spec*, int16_t* blk) {
         int marker = 0;
         return rvxiDecodeHuffman8x8_DCRefine_JPEG_1u16s_C1(s.data(), static_cast<int>(s.size()), pos, blk, &marker, 0,
                                                            st);
       }},
      {"AC first",
       [](const Src& s, int* pos, State* st, const Spec* t, int16_t* blk) {
         int marker = 0;
         return rvxiDecodeHuffman8x8_ACFirst_JPEG_1u16s_C1(s.data(), static_cast<int>(s.size()), pos, blk, &marker, 1,
                                                           63, 0, t, st);
       }},
      {"AC refinement",
       [](const Src& s, int* pos, State* st, const Spec* t, int16_t* blk) {
         int marker = 0;
         return rvxiDecodeHuffman8x8_ACRefine_JPEG_1u16s_C1(s.data(), static_cast<int>(s.size()), pos, blk, &marker, 1,
                                                            63, 0, t, st);
       }},
      {"lossless one",
       [](const Src& s, int* pos, State* st, const Spec* t, int16_t* blk) {
         int marker = 0;
         return rvxiDecodeHuffmanOne_JPEG_1u16s_C1(s.data(), static_cast<int>(s.size()), pos, blk, &marker, t, st);
       }},
      {"lossless row",
       [](const Src& s, int* pos, State* st, const Spec* t, int16_t* blk) {
         int marker = 0;
         int16_t* rows[4] = {blk, blk + 16, blk + 32, blk + 48};
         const RvxiDecodeHuffmanSpec* tables[4] = {t, t, t, t};
         return rvxiDecodeHuffmanRow_JPEG_1u16s_C1P4(s.data(), static_cast<int>(s.size()), pos, rows, 4, 4, &marker,
                                                     tables, st);
       }},
  };
}

}  // namespace

// A value above 255 in a decode table reached the EOB-run length 1 << run
// of the progressive AC decoders with run = value >> 4 (a shift of 2169 for
// 0x8790).  A symbol is a byte: 0x8790 decodes as 0x90, EOB9, whether it
// comes from the look-ahead table or from the value table of a long code.
TEST(HuffmanCorruptRecords, ProgressiveAcTableValueAboveAByte) {
  struct Case {
    const char* name;
    bool longCode;
    std::string bits;
    int run;  // the EOB run left after the block
  };
  const Case cases[] = {
      // 0x90 as the 8-bit code, then the 9 bits 101010101 of EOB9.
      {"look-ahead value 0x8790", false, "10010000" "101010101", (1 << 9) + 0x155 - 1},
      // Symbol 255's 9-bit code, its value made 0x87A0: EOB10 and 10 bits.
      {"long-code value 0x87A0", true, "111111110" "1010101010", (1 << 10) + 0x2AA - 1},
  };
  for (const Case& c : cases)
    for (bool refine : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (refine ? ", refinement" : ", first scan"));
      FlatTable t;
      if (c.longCode) t.dec.value[255] = 0x87A0;
      else t.dec.lookAhead[0x90] = 0x8790u | 8u << 16;
      std::vector<uint8_t> src = packBits(c.bits);
      RvxiDecodeHuffmanState st;
      rvxiDecodeHuffmanStateInit_JPEG_8u(&st);
      int16_t blk[64] = {};
      int pos = 0, marker = 0;
      const int len = static_cast<int>(src.size());
      const RvxStatus s =
          refine ? rvxiDecodeHuffman8x8_ACRefine_JPEG_1u16s_C1(src.data(), len, &pos, blk, &marker, 1, 63, 0, &t.dec, &st)
                 : rvxiDecodeHuffman8x8_ACFirst_JPEG_1u16s_C1(src.data(), len, &pos, blk, &marker, 1, 63, 0, &t.dec, &st);
      EXPECT_EQ(s, 0);
      EXPECT_EQ(st.eobRun, c.run);
      EXPECT_TRUE(allZero(blk, sizeof blk));
      EXPECT_EQ(pos, len);
      EXPECT_EQ(st.bitCount, 24 - static_cast<int>(c.bits.size()));  // three data bytes read
    }
}

// Look-ahead entries whose length field passes 8 take more bits than the
// reader may hold: the decoders go on with wrong bits (the next read finds
// the count below what it needs and refills whole bytes) or fail, and leave
// 0..32 bits held.  The Direct decoder takes such a length only when it
// holds that many bits, else it ends quietly as at a marker.
TEST(HuffmanCorruptRecords, LookAheadLengthsAboveEight) {
  for (uint32_t len : {9u, 31u, 33u, 200u, 0xFFFFu}) {
    SCOPED_TRACE(len);
    FlatTable t;
    for (uint32_t& e : t.dec.lookAhead) e = (e & 0xFFFF) | len << 16;
    std::vector<uint8_t> src(40, 0x05);
    for (const DecodeCall& d : stateDecoders()) {
      SCOPED_TRACE(d.name);
      RvxiDecodeHuffmanState st;
      rvxiDecodeHuffmanStateInit_JPEG_8u(&st);
      int pos = 0;
      // Block after block until the source ends or a call fails.
      for (int i = 0; i < 40; ++i) {
        int16_t blk[64] = {};
        const RvxStatus s = d.call(src, &pos, &st, &t.dec, blk);
        ASSERT_TRUE(s == 0 || s == -62 || s == -63) << s;
        ASSERT_GE(st.bitCount, 0);
        ASSERT_LE(st.bitCount, 32);
        ASSERT_LE(pos, static_cast<int>(src.size()));
        if (s != 0) break;
      }
    }
    std::vector<uint8_t> direct = src;
    direct.push_back(0xFF);
    direct.push_back(0xD9);
    int bitPos = 0, marker = 0, count = 0;
    uint32_t acc = 0;
    int16_t lastDC = 3, blk[64];
    memset(blk, 0x5A, sizeof blk);
    EXPECT_EQ(rvxiDecodeHuffman8x8_Direct_JPEG_1u16s_C1(direct.data(), &bitPos, blk, &lastDC, &marker, &acc, &count,
                                                        &t.dec, &t.dec),
              0);
    EXPECT_GE(count, 0);
    EXPECT_LE(count, 32);
    if (len > 32) {  // more than any reader holds: the DC code is cut
      EXPECT_TRUE(allZero(blk, sizeof blk));
      EXPECT_EQ(lastDC, 3);
      EXPECT_EQ(bitPos, 0);
    }
  }
}

// A decode state's bit count outside 0..32 is read as the nearest end of
// that range: the call gives what it gives on a state holding 0 or 32 bits.
TEST(HuffmanCorruptRecords, DecodeStateBitCountOutsideItsRange) {
  FlatTable t;
  const std::vector<uint8_t> src = {0x01, 0x80, 0x13, 0x27, 0x44, 0x00, 0x90, 0x12, 0x34, 0x56, 0x78, 0x9A};
  for (const DecodeCall& d : stateDecoders())
    for (int bad : {-1, -100, INT_MIN, 33, 1000, INT_MAX}) {
      SCOPED_TRACE(std::string(d.name) + " " + std::to_string(bad));
      auto run = [&](int count, int16_t* blk, RvxiDecodeHuffmanState* st, int* pos) {
        rvxiDecodeHuffmanStateInit_JPEG_8u(st);
        st->bitAccumulator = 0xFFFFFFFF12345678ull;
        st->bitCount = count;
        memset(blk, 0, 128);
        *pos = 0;
        return d.call(src, pos, st, &t.dec, blk);
      };
      int16_t got[64], want[64];
      RvxiDecodeHuffmanState sGot, sWant;
      int pGot, pWant;
      const RvxStatus a = run(bad, got, &sGot, &pGot);
      const RvxStatus b = run(bad < 0 ? 0 : 32, want, &sWant, &pWant);
      EXPECT_EQ(a, b);
      EXPECT_EQ(memcmp(got, want, sizeof got), 0);
      EXPECT_EQ(pGot, pWant);
      EXPECT_EQ(sGot.bitCount, sWant.bitCount);
      EXPECT_EQ(sGot.eobRun, sWant.eobRun);
    }
}

// An encode table entry whose length passes 16 is refused like a missing
// code (-64, nothing of the symbol written) by the checked writer, the
// Direct writer and the lossless encoders; the block encoders' fast writer
// (room for a whole block) writes it as that many bits while it fits its
// accumulator and refuses it otherwise.  16 bits is still a code.
TEST(HuffmanCorruptRecords, EncodeTableLengthsAboveSixteen) {
  struct EncodeCall {
    const char* name;
    std::function<RvxStatus(uint8_t*, int, int*, const RvxiEncodeHuffmanSpec*, RvxiEncodeHuffmanState*)> call;
  };
  static const int16_t blk[64] = {5, 1};
  const EncodeCall calls[] = {
      {"baseline", [](uint8_t* d, int n, int* pos, const RvxiEncodeHuffmanSpec* t, RvxiEncodeHuffmanState* st) {
         int16_t dc = 0;
         return rvxiEncodeHuffman8x8_JPEG_16s1u_C1(blk, d, n, pos, &dc, t, t, st, 0);
       }},
      {"baseline Direct", [](uint8_t* d, int, int* pos, const RvxiEncodeHuffmanSpec* t, RvxiEncodeHuffmanState*) {
         int16_t dc = 0;
         return rvxiEncodeHuffman8x8_Direct_JPEG_16s1u_C1(blk, d, pos, &dc, t, t);
       }},
      {"DC first", [](uint8_t* d, int n, int* pos, const RvxiEncodeHuffmanSpec* t, RvxiEncodeHuffmanState* st) {
         int16_t dc = 0;
         return rvxiEncodeHuffman8x8_DCFirst_JPEG_16s1u_C1(blk, d, n, pos, &dc, 0, t, st, 0);
       }},
      {"AC first", [](uint8_t* d, int n, int* pos, const RvxiEncodeHuffmanSpec* t, RvxiEncodeHuffmanState* st) {
         return rvxiEncodeHuffman8x8_ACFirst_JPEG_16s1u_C1(blk, d, n, pos, 1, 63, 0, t, st, 0);
       }},
      {"AC refinement", [](uint8_t* d, int n, int* pos, const RvxiEncodeHuffmanSpec* t, RvxiEncodeHuffmanState* st) {
         return rvxiEncodeHuffman8x8_ACRefine_JPEG_16s1u_C1(blk, d, n, pos, 1, 63, 0, t, st, 0);
       }},
      {"AC flush of a run", [](uint8_t* d, int n, int* pos, const RvxiEncodeHuffmanSpec* t, RvxiEncodeHuffmanState* st) {
         st->eobRun = 300;
         return rvxiEncodeHuffman8x8_ACFirst_JPEG_16s1u_C1(nullptr, d, n, pos, 0, 0, 0, t, st, 1);
       }},
      {"lossless one", [](uint8_t* d, int n, int* pos, const RvxiEncodeHuffmanSpec* t, RvxiEncodeHuffmanState* st) {
         return rvxiEncodeHuffmanOne_JPEG_16s1u_C1(blk, d, n, pos, t, st, 0);
       }},
      {"lossless row", [](uint8_t* d, int n, int* pos, const RvxiEncodeHuffmanSpec* t, RvxiEncodeHuffmanState* st) {
         const int16_t* rows[4] = {blk, blk, blk, blk};
         const RvxiEncodeHuffmanSpec* tables[4] = {t, t, t, t};
         return rvxiEncodeHuffmanRow_JPEG_16s1u_P4C1(rows, 2, 4, d, n, pos, tables, st, 0);
       }},
  };
  for (const EncodeCall& c : calls)
    for (int room : {64, 4096}) {  // the checked and the fast writer
      for (uint32_t len : {16u, 17u, 31u, 48u, 64u, 0xFFFFu}) {
        SCOPED_TRACE(std::string(c.name) + " room " + std::to_string(room) + " length " + std::to_string(len));
        RvxiEncodeHuffmanSpec spec;
        for (uint32_t& e : spec.entry) e = len << 16 | 0xAAAA;
        RvxiEncodeHuffmanState st;
        rvxiEncodeHuffmanStateInit_JPEG_8u(&st);
        std::vector<uint8_t> out(static_cast<size_t>(room), 0xEE);
        int pos = 0;
        const RvxStatus s = c.call(out.data(), room, &pos, &spec, &st);
        if (len == 16) {
          // A 16-bit code is written: 0xAAAA's bits come out first.
          EXPECT_EQ(s, 0);
          EXPECT_EQ(out[0], 0xAA);
          continue;
        }
        const std::string name = c.name;
        const bool strict = room < 2048 || len >= 64 || name == "baseline Direct" || name.rfind("lossless", 0) == 0;
        if (!strict) {  // some symbols may be written before one is refused
          EXPECT_TRUE(s == 0 || s == -64) << s;
          EXPECT_LE(pos, room);
          continue;
        }
        EXPECT_EQ(s, -64);
        EXPECT_EQ(pos, 0);
        EXPECT_EQ(st.bitCount, 0);
        EXPECT_EQ(out[1], 0xEE);
      }
    }
}

// An encode state's bit count outside 0..7 is taken modulo 8, so no shift
// leaves the window; a run or a count of pending correction bits outside
// what a call leaves is refused with -62, nothing written.
TEST(HuffmanCorruptRecords, EncodeStateFieldsOutsideTheirRange) {
  FlatTable t;
  int16_t blk[64] = {};
  blk[0] = 7;
  blk[1] = 3;
  blk[8] = -2;
  for (int bad : {8, 40, -1, -9, INT_MIN, INT_MAX}) {
    for (int room : {64, 4096}) {
      SCOPED_TRACE(std::to_string(bad) + " room " + std::to_string(room));
      std::vector<uint8_t> got(static_cast<size_t>(room)), want(static_cast<size_t>(room));
      auto run = [&](int count, std::vector<uint8_t>& out, int* pos) {
        RvxiEncodeHuffmanState st;
        rvxiEncodeHuffmanStateInit_JPEG_8u(&st);
        st.bitWindow = 0xFFFFFFFFFFFFFFFFull;
        st.bitCount = count;
        *pos = 0;
        int16_t dc = 0;
        RvxStatus s = rvxiEncodeHuffman8x8_JPEG_16s1u_C1(blk, out.data(), room, pos, &dc, &t.enc, &t.enc, &st, 0);
        if (s == 0) s = rvxiEncodeHuffmanOne_JPEG_16s1u_C1(blk, out.data(), room, pos, &t.enc, &st, 0);
        if (s == 0) s = rvxiEncodeHuffman8x8_DCRefine_JPEG_16s1u_C1(blk, out.data(), room, pos, 0, &st, 0);
        EXPECT_GE(st.bitCount, 0);
        EXPECT_LE(st.bitCount, 7);
        if (s == 0) s = rvxiEncodeHuffman8x8_JPEG_16s1u_C1(nullptr, out.data(), room, pos, nullptr, nullptr, nullptr, &st, 1);
        return s;
      };
      int pGot, pWant;
      EXPECT_EQ(run(bad, got, &pGot), 0);
      EXPECT_EQ(run(bad & 7, want, &pWant), 0);
      EXPECT_EQ(pGot, pWant);
      EXPECT_TRUE(got == want);
    }
  }
  // Negative runs and counts, and those past the limits.
  struct Field {
    int eob, corr;
  };
  for (Field f : {Field{-1, 0}, Field{INT_MIN, 0}, Field{0, -1}, Field{0, INT_MIN}, Field{INT_MAX, 0}, Field{0, 938}}) {
    SCOPED_TRACE(std::to_string(f.eob) + " " + std::to_string(f.corr));
    for (bool refine : {false, true})
      for (int flush : {0, 1}) {
        RvxiEncodeHuffmanState st;
        rvxiEncodeHuffmanStateInit_JPEG_8u(&st);
        st.eobRun = f.eob;
        st.correctionCount = f.corr;
        uint8_t out[64];
        memset(out, 0xEE, sizeof out);
        int pos = 0;
        const RvxStatus s =
            refine ? rvxiEncodeHuffman8x8_ACRefine_JPEG_16s1u_C1(blk, out, 64, &pos, 1, 63, 0, &t.enc, &st, flush)
                   : rvxiEncodeHuffman8x8_ACFirst_JPEG_16s1u_C1(blk, out, 64, &pos, 1, 63, 0, &t.enc, &st, flush);
        EXPECT_EQ(s, -62);
        EXPECT_EQ(pos, 0);
        EXPECT_EQ(out[0], 0xEE);
        uint32_t counts[256] = {};
        st.eobRun = f.eob;
        st.correctionCount = f.corr;
        EXPECT_EQ(rvxiGetHuffmanStatistics8x8_ACRefine_JPEG_16s_C1(blk, counts, 1, 63, 0, &st, flush), -62);
        EXPECT_TRUE(allZero(counts, sizeof counts));
      }
  }
}
