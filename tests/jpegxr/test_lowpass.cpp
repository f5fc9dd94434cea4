// Lowpass run/level coding: the lowpass scan, the 4:4:4, 4:2:2 and 4:2:0
// list coders against the model bit for bit, round trips through the
// decoders with adaptation, hand-made streams, overruns and statuses.
#include <gtest/gtest.h>
#include <string.h>

#include <memory>
#include <random>

#include "jpegxr/test_vlc_model.h"
#include "rvxj.h"

namespace {

using vlcmodel::codes;
using vlcmodel::In;
using vlcmodel::Out;
using vlcmodel::StateBuf;
using vlcmodel::word;

// Never returns 0, because a pair needs a nonzero level. Five draws in eight have a magnitude of 1
// to 4, two in eight go up to 500, and the remaining eighth spreads up to 2^29. For example, r = 8
// gives 8 % 8 = 0, then 1 + 1 % 4, so the result is 2.
int64_t randomValue(std::mt19937& rng) {
  const uint32_t r = rng();
  int64_t x = (r % 8 < 5) ? 1 + (r >> 3) % 4 : (r % 8 < 7) ? 1 + (r >> 3) % 500 : 1 + (r >> 3) % ((1u << 30) + 1);
  return (r & 0x40000000u) ? -x : x;
}

// The random test casts rng() % 4 to this type, so the values must stay 0 to 3. The two 4:4:4
// kinds share one coder and differ in its chroma flag.
enum Kind { k444Luma, k444Chroma, k422, k420 };

// For each seed, 600 lists are coded back to back into one stream, so pending bits and adaptive
// state carry over from list to list. The encoder is compared with the model after each list and
// the whole stream at the end. Only then does a second, fresh state decode it, replaying the same
// adaptations at the same points.
TEST(Lowpass, CodersMatchModelAndDecodeBack) {
  for (uint32_t seed : {1u, 2u, 3u}) {
    std::mt19937 rng(seed);
    StateBuf enc, dec;
    vlcmodel::State model;
    vlcmodel::Scan lowScan(2);
    vlcmodel::Writer w;
    Out out;
    // What the decoding pass needs to know about one coded list. The entries of want that stay 0
    // mark places without a value, which works because coded levels are never 0. The values in
    // push are added to the decoder's discriminants when adaptAfter is set.
    struct List {
      Kind kind;
      int n;
      int64_t want[16];  // expected decoder output (by number or position)
      bool adaptAfter;
      int32_t push[21];
    };
    std::vector<List> lists;
    // Indexed by table and by the code chosen in it; filled for tables 5 to 12 to prove later that
    // each of their codes was in use.
    bool seen[21][5] = {};
    for (int l = 0; l < 600; ++l) {
      List L{};
      L.kind = Kind(rng() % 4);
      if (L.kind == k444Luma || L.kind == k444Chroma) {
        int32_t src[16];
        const int density = 1 + int(rng() % 4);
        for (int p = 0; p < 16; ++p) src[p] = int(rng() % 4) < density ? int32_t(randomValue(rng)) : 0;
        // Three blocks in four use 0 to 2 model bits, so many levels survive the shift. The rest
        // draw from the full range 0 to 15, where small values leave no pair.
        const uint32_t modelBits = rng() % 4 == 0 ? rng() % 16 : rng() % 3;
        uint32_t fb[16];
        for (uint32_t& f : fb) f = 0xDEADBEEF;
        RvxiRunLevelPair_JPEGXR pairs[16];
        int32_t num = -1;
        ASSERT_EQ(rvxiVLCScan4x4DC_JPEGXR_32s(src, modelBits, fb, pairs, &num, enc.get()), rvxStatusOk);
        ASSERT_EQ(enc->pScan, enc->scanLowpass);
        // The model's list and the FlexBits values.
        std::vector<vlcmodel::Coef> list;
        // Starts at place 1 because place 0, the DC value, belongs to neither the pair list nor
        // the FlexBits output.
        for (int i = 1; i < 16; ++i) {
          const int p = lowScan.pos[i];
          const int64_t v = src[p];
          const uint64_t a = uint64_t(v < 0 ? -v : v);
          if (modelBits) {
            // A value that survives the shift keeps its low bits, doubled, as its sign travels
            // with the level. A value that does not survive stores magnitude, sign and a marker
            // bit together. With modelBits 3, -13 gives level -1 and (13 % 8) * 2 = 10, while -6
            // gives no pair and 6 * 4 + 2 + 1 = 27.
            const uint32_t f = (a >> modelBits) ? uint32_t(a % (1u << modelBits)) * 2
                                                : a ? uint32_t(a * 4 + (v < 0 ? 2 : 0) + 1) : 0;
            ASSERT_EQ(fb[p], f) << p;
          } else {
            ASSERT_EQ(fb[p], 0xDEADBEEF);
          }
          if ((a >> modelBits) == 0) continue;
          // The magnitude is shifted before the sign is put back, so levels round toward zero: -13
          // with 3 model bits gives -1, where an arithmetic shift of the signed value would give
          // -2.
          const int64_t level = v < 0 ? -int64_t(a >> modelBits) : int64_t(a >> modelBits);
          list.push_back({i, level});
          L.want[p] = level;
          // The hit is recorded after p has been read and just for values that yield a pair. The
          // library's scan has to count the same hits, or later blocks would be read in a
          // different order from the model's.
          lowScan.hit(i, false);
        }
        ASSERT_EQ(num, int32_t(list.size()));
        // Turns runs back into places. With loc starting at 0, runs 0 and 6 give places 1 and 1 +
        // 6 + 1 = 8.
        for (int j = 0, loc = 0; j < num; ++j) {
          loc += pairs[j].run + 1;
          ASSERT_EQ(loc, list[j].loc);
          ASSERT_EQ(pairs[j].level, list[j].level);
        }
        // An empty list puts no bits in the stream, so it is not recorded either; a decoder call
        // for it would eat into the next list.
        if (num == 0) continue;
        L.n = num;
        // Both 1 and 5 must count as chroma, which the model receives as a plain bool.
        const uint32_t chroma = L.kind == k444Chroma ? (rng() % 2 ? 1 : 5) : 0;
        ASSERT_EQ(rvxiVLCEncodeDC444_JPEGXR_32s1u(pairs, num, chroma, &out.p, &out.acc, &out.count,
                                                  enc.get()),
                  rvxStatusOk);
        vlcmodel::encodeList(w, model, list, 1, 5, chroma != 0);
      } else {
        const int positions = L.kind == k422 ? 14 : 6;
        std::vector<vlcmodel::Coef> list;
        RvxiRunLevelPair_JPEGXR pairs[14];
        const int density = 1 + int(rng() % 4);
        int run = 0;
        for (int pos = 0; pos < positions; ++pos) {
          // The last position is forced when nothing was placed before it, so these lists hold at
          // least one pair. Zeros after the final value are simply dropped: the index of the last
          // value already says that nothing follows.
          if (int(rng() % 4) >= density && !(pos == positions - 1 && list.empty())) {
            ++run;
            continue;
          }
          const int64_t v = randomValue(rng);
          pairs[list.size()] = {run, int32_t(v)};
          // The model counts locations so that the last one is 15 in each format. The 6 positions
          // of 4:2:0 become 10 to 15, and the 14 of 4:2:2 become 2 to 15.
          list.push_back({16 - positions + pos, v});
          L.want[pos] = v;
          run = 0;
        }
        L.n = int(list.size());
        const RvxStatus st =
            L.kind == k422
                ? rvxiVLCEncodeDC422_JPEGXR_32s1u(pairs, uint32_t(L.n), &out.p, &out.acc, &out.count, enc.get())
                : rvxiVLCEncodeDC420_JPEGXR_32s1u(pairs, uint32_t(L.n), &out.p, &out.acc, &out.count, enc.get());
        ASSERT_EQ(st, rvxStatusOk);
        vlcmodel::encodeList(w, model, list, 16 - positions, 5, true);
      }
      // The encoders may leave up to 16 bits pending in the accumulator between calls; the next
      // call continues from there.
      ASSERT_LE(out.count, 16u);
      // Comparing the discriminants after each list pins a divergence to the list that caused it,
      // rather than to some later list whose bits happen to change.
      for (int k : {0, 5, 6, 7, 8, 9, 10, 11, 12}) {
        ASSERT_EQ(enc->disc1[k], model.t[k].d1) << "list " << l << " table " << k;
        ASSERT_EQ(enc->disc2[k], model.t[k].d2) << "list " << l << " table " << k;
      }
      if (rng() % 2 == 0) {
        L.adaptAfter = true;
        for (int k : {0, 5, 6, 7, 8, 9, 10, 11, 12}) {
          // A push of -100, 0 or 100 moves the discriminants far enough to make tables switch
          // codes often. It goes to encoder and model alike before they adapt, and is stored so
          // that the decoder can apply it too.
          const int32_t push = L.push[k] = (int32_t(rng() % 3) - 1) * 100;
          enc->disc1[k] += push;
          enc->disc2[k] += push;
          model.t[k].d1 += push;
          model.t[k].d2 += push;
        }
        rvxiVLCAdapt_JPEGXR(enc.get(), 0);
        model.adapt(0);
        for (int k = 5; k < 13; ++k) seen[k][enc->vlc[k].tableIndex] = true;
      }
      lists.push_back(L);
    }
    // Guards the test itself: if some code of a table were never selected, the bit comparison
    // would say nothing about it.
    for (int k = 5; k < 13; ++k)
      for (int c = 0; c < int(codes().at(vlcmodel::kTypes[k]).size()); ++c)
        EXPECT_TRUE(seen[k][c]) << "table " << k << " never at code " << c;
    const std::vector<uint8_t> stream = out.finish();
    ASSERT_EQ(stream, vlcmodel::pack(w.bits));

    In in(stream);
    for (size_t l = 0; l < lists.size(); ++l) {
      const List& L = lists[l];
      int32_t dst[16];
      // The fill value shows what a decoder writes. 4:2:0 and 4:2:2 write all their positions,
      // zeros included, and nothing beyond them, whereas DC444 writes just the places that hold a
      // value and relies on the caller for the rest.
      for (int32_t& x : dst) x = 0x5A5A5A5A;
      int32_t num = -1;
      RvxStatus st;
      if (L.kind == k420)
        st = rvxiVLCDecodeDC420_JPEGXR_1u32s(&in.p, &in.acc, &in.count, dst, &num, dec.get());
      else if (L.kind == k422)
        st = rvxiVLCDecodeDC422_JPEGXR_1u32s(&in.p, &in.acc, &in.count, dst, &num, dec.get());
      else
        st = rvxiVLCDecodeDC444_JPEGXR_1u32s(&in.p, &in.acc, &in.count, dst, L.kind == k444Chroma,
                                             &num, dec.get());
      ASSERT_EQ(st, rvxStatusOk);
      ASSERT_EQ(num, L.n) << "list " << l;
      if (L.kind == k420 || L.kind == k422) {
        const int positions = L.kind == k422 ? 14 : 6;
        for (int i = 0; i < 16; ++i)
          ASSERT_EQ(dst[i], i < positions ? int32_t(L.want[i]) : 0x5A5A5A5A) << "list " << l << " " << i;
      } else {
        EXPECT_EQ(dst[0], 0x5A5A5A5A);
        for (int p = 1; p < 16; ++p)
          ASSERT_EQ(dst[p], L.want[p] ? int32_t(L.want[p]) : 0x5A5A5A5A) << "list " << l << " " << p;
      }
      // The decoder must be pushed and adapted exactly where the encoder was. One list too early
      // or too late, and it would read the next codes with other tables.
      if (L.adaptAfter) {
        for (int k : {0, 5, 6, 7, 8, 9, 10, 11, 12}) {
          dec->disc1[k] += L.push[k];
          dec->disc2[k] += L.push[k];
        }
        rvxiVLCAdapt_JPEGXR(dec.get(), 0);
      }
    }
    // The count excludes the padding that completes the stream, so it shows that the lists were
    // read to the very last bit.
    EXPECT_EQ(in.consumed(), w.bits.size());
    for (int i = 0; i < 16; ++i) EXPECT_EQ(dec->scanLowpass[i].pos, enc->scanLowpass[i].pos);
    for (int k = 0; k < 21; ++k) EXPECT_EQ(dec->disc1[k], enc->disc1[k]);
  }
}

TEST(Lowpass, HandMadeStreams) {
  // 4:2:0, -3 at position 2: first index 2 (run, above 1, last), sign 1,
  // level symbol 1, run 2 as run symbol 1 of bin 2.
  {
    // The last argument of word is the symbol. In a first index, bit 0 means no run before the
    // value and bit 1 a magnitude above 1; the part from 4 up tells what follows: 0 nothing, 4 an
    // adjacent value, 8 a value after a run. Index 2 is therefore run, above 1, last.
    const std::string bits = word(12, 1, 2) + "1" + word(7, 0, 1) + word(5, 0, 1);
    StateBuf e;
    Out o;
    const RvxiRunLevelPair_JPEGXR pair = {2, -3};
    ASSERT_EQ(rvxiVLCEncodeDC420_JPEGXR_32s1u(&pair, 1, &o.p, &o.acc, &o.count, e.get()), rvxStatusOk);
    EXPECT_EQ(o.bits(), bits);
    StateBuf d;
    In in(vlcmodel::pack(bits));
    int32_t dst[6] = {9, 9, 9, 9, 9, 9}, num = 0;
    ASSERT_EQ(rvxiVLCDecodeDC420_JPEGXR_1u32s(&in.p, &in.acc, &in.count, dst, &num, d.get()), rvxStatusOk);
    const int32_t want[6] = {0, 0, -3, 0, 0, 0};
    EXPECT_EQ(memcmp(dst, want, sizeof want), 0);
    EXPECT_EQ(num, 1);
    EXPECT_EQ(in.consumed(), bits.size());
  }
  // 4:2:0, the pair (5, 1): 10 bits, run 5 as run symbol 4 and the bit 0.
  {
    StateBuf e;
    Out o;
    const RvxiRunLevelPair_JPEGXR pair = {5, 1};
    ASSERT_EQ(rvxiVLCEncodeDC420_JPEGXR_32s1u(&pair, 1, &o.p, &o.acc, &o.count, e.get()), rvxStatusOk);
    EXPECT_EQ(o.bits(), word(12, 1, 0) + "0" + word(5, 0, 4) + "0");
    EXPECT_EQ(o.bits(), "0010000010");
  }
  // 4:2:2 with 14 pairs of run 0: the 13th index takes the fixed code of
  // location 14, the 14th one bit.
  {
    StateBuf e;
    Out o;
    RvxiRunLevelPair_JPEGXR pairs[14];
    // Pair i sits at location 2 + i, so the level -2 at i = 12 falls on location 14 and the final
    // 1 on location 15. Nothing can follow location 15, so its index needs to tell just whether
    // the magnitude is above 1.
    for (int i = 0; i < 14; ++i) pairs[i] = {0, i == 12 ? -2 : 1};
    ASSERT_EQ(rvxiVLCEncodeDC422_JPEGXR_32s1u(pairs, 14, &o.p, &o.acc, &o.count, e.get()), rvxStatusOk);
    const std::string b = o.bits();
    // The end of the stream: index 3 (above 1, next follows) as 111, sign 1,
    // level 2 (symbol 0 of table 12 while ctx is 1), index 0 as the bit 0,
    // sign 0.
    const std::string tail = "111" + std::string("1") + word(7, 0, 0) + "0" + "0";
    EXPECT_EQ(b.substr(b.size() - tail.size()), tail);
  }
  // DC444 on a fresh scan: one value at place 1 lands at index 1, whose
  // entry's total becomes 33; everything else stays.
  {
    StateBuf d;
    // First index 1 means no run, magnitude 1, last; the sign bit 1 makes the value -1.
    In in(vlcmodel::pack(word(12, 1, 1) + "1"));
    int32_t dst[16];
    for (int32_t& x : dst) x = 77;
    int32_t num = 0;
    ASSERT_EQ(rvxiVLCDecodeDC444_JPEGXR_1u32s(&in.p, &in.acc, &in.count, dst, 0, &num, d.get()), rvxStatusOk);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(dst[i], i == 1 ? -1 : 77);
    EXPECT_EQ(num, 1);
    EXPECT_EQ(d->scanLowpass[1].total, 33u);
    EXPECT_EQ(d->scanLowpass[1].pos, 1u);
  }
  // DC444 chroma codes with tables 8 and 11, as 4:2:2 does for the same list.
  {
    const RvxiRunLevelPair_JPEGXR pairs[2] = {{0, 7}, {3, -1}};
    StateBuf b, c;
    Out oa, ob;
    ASSERT_EQ(rvxiVLCEncodeDC444_JPEGXR_32s1u(pairs, 2, 1, &oa.p, &oa.acc, &oa.count, b.get()), rvxStatusOk);
    ASSERT_EQ(rvxiVLCEncodeDC422_JPEGXR_32s1u(pairs, 2, &ob.p, &ob.acc, &ob.count, c.get()), rvxStatusOk);
    EXPECT_EQ(oa.bits(), ob.bits());
    for (int k = 0; k < 21; ++k) {
      EXPECT_EQ(b->disc1[k], c->disc1[k]) << k;
      EXPECT_EQ(b->disc2[k], c->disc2[k]) << k;
    }
    // Equal bits alone would not show which tables were used. Nonzero discriminants in 8 and 11,
    // with table 5 still at 0, prove that the chroma tables did the work.
    EXPECT_NE(b->disc2[8], 0);
    EXPECT_NE(b->disc1[11], 0);
    EXPECT_EQ(b->disc1[5], 0);
  }
}

// An overrun still returns rvxStatusOk; what shows it is the count, which keeps the caller's
// value. Each case presets num to 42 to make that visible, and values decoded before the overrun
// stay in dst.
TEST(Lowpass, OverrunsLeaveTheCount) {
  // 4:2:0 whose first run decodes to 6 (run symbol 4 of bin 2, bit 1).
  {
    // Run 6 would put the value at position 6, one past the last position 5. The run's bits are
    // consumed all the same.
    const std::string bits = word(12, 1, 0) + "0" + word(5, 0, 4) + "1";
    StateBuf d;
    In in(vlcmodel::pack(bits));
    int32_t dst[6] = {9, 9, 9, 9, 9, 9}, num = 42;
    ASSERT_EQ(rvxiVLCDecodeDC420_JPEGXR_1u32s(&in.p, &in.acc, &in.count, dst, &num, d.get()), rvxStatusOk);
    for (int32_t x : dst) EXPECT_EQ(x, 0);
    EXPECT_EQ(num, 42);
    EXPECT_EQ(in.consumed(), bits.size());
  }
  // 4:2:2: first value at position 0 announcing a run, then run 14 from
  // location 3 (maximum 12): the first value stays.
  {
    // First index 9 is 1 + 8: no run, magnitude 1, and a value after a run follows. From location
    // 3 a run of 12 reaches location 15, so 14 would end at 17.
    const std::string bits = word(12, 1, 9) + "1" + word(5, 0, 4) + "111";
    StateBuf d;
    In in(vlcmodel::pack(bits));
    int32_t dst[14], num = 42;
    for (int32_t& x : dst) x = 9;
    ASSERT_EQ(rvxiVLCDecodeDC422_JPEGXR_1u32s(&in.p, &in.acc, &in.count, dst, &num, d.get()), rvxStatusOk);
    for (int i = 0; i < 14; ++i) EXPECT_EQ(dst[i], i == 0 ? -1 : 0);
    EXPECT_EQ(num, 42);
    EXPECT_EQ(in.consumed(), bits.size());
  }
  // DC444: a value at place 15 that announces another.
  {
    // Run 14 from place 1 lands on place 15, the last one. First index 4 nevertheless promises an
    // adjacent value, for which there is no place.
    const std::string bits = word(12, 1, 4) + "0" + word(5, 0, 4) + "111";
    StateBuf d;
    In in(vlcmodel::pack(bits));
    int32_t dst[16], num = 42;
    for (int32_t& x : dst) x = 9;
    ASSERT_EQ(rvxiVLCDecodeDC444_JPEGXR_1u32s(&in.p, &in.acc, &in.count, dst, 0, &num, d.get()), rvxStatusOk);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(dst[i], i == 15 ? 1 : 9) << i;
    EXPECT_EQ(num, 42);
  }
}

TEST(Lowpass, ScanSplitsAtModelBits) {
  StateBuf s;
  // Selects another order first, so that the later check of pScan proves the scan call switched
  // it.
  rvxiVLCScanSet_JPEGXR(s.get(), 0);
  int32_t src[16] = {};
  RvxiRunLevelPair_JPEGXR pairs[16];
  uint32_t fb[16];
  int32_t num = -1;
  // A block of zeros: no pair, the scan order is still selected.
  ASSERT_EQ(rvxiVLCScan4x4DC_JPEGXR_32s(src, 3, fb, pairs, &num, s.get()), rvxStatusOk);
  EXPECT_EQ(num, 0);
  EXPECT_EQ(s->pScan, s->scanLowpass);
  // modelBits 2: -5 -> level -1, FlexBits 2; -3 -> no pair, 15; 0 -> 0.
  src[1] = -5;   // place 1
  src[4] = -3;   // place 2
  src[99 % 16] = 1000;  // index 3, place 8
  for (uint32_t& f : fb) f = 0xDEADBEEF;
  ASSERT_EQ(rvxiVLCScan4x4DC_JPEGXR_32s(src, 2, fb, pairs, &num, s.get()), rvxStatusOk);
  ASSERT_EQ(num, 2);
  EXPECT_EQ(pairs[0].run, 0);
  // 1000 at place 8 gives 1000 >> 2 = 250 with remainder 0. Its run is 6, because place 2 yielded
  // no pair and counts as a zero along with places 3 to 7.
  EXPECT_EQ(pairs[0].level, -1);
  EXPECT_EQ(pairs[1].run, 6);
  EXPECT_EQ(pairs[1].level, 250);
  EXPECT_EQ(fb[1], 2u);
  EXPECT_EQ(fb[4], 15u);
  EXPECT_EQ(fb[5], 0u);
  EXPECT_EQ(fb[3], 0u);
  EXPECT_EQ(fb[0], 0xDEADBEEFu);
  // modelBits 0 leaves every FlexBits entry alone.
  for (uint32_t& f : fb) f = 0xDEADBEEF;
  ASSERT_EQ(rvxiVLCScan4x4DC_JPEGXR_32s(src, 0, fb, pairs, &num, s.get()), rvxStatusOk);
  // Without a shift, -3 becomes a pair as well.
  EXPECT_EQ(num, 3);
  for (uint32_t f : fb) EXPECT_EQ(f, 0xDEADBEEFu);
}

TEST(Lowpass, StatusesAndCheckOrder) {
  StateBuf s;
  rvxiVLCScanSet_JPEGXR(s.get(), 1);
  RvxiVLCState_JPEGXR saved;
  // A snapshot of the whole state, compared after the failing calls. Together with the marked
  // buffer and accumulator it shows that a refused call has no side effects.
  memcpy(&saved, s.get(), sizeof saved);
  uint8_t buf[16];
  memset(buf, 0xEE, sizeof buf);
  uint8_t* p = buf;
  uint8_t* nullp = nullptr;
  const uint16_t* q = reinterpret_cast<const uint16_t*>(buf);
  const uint16_t* nullq = nullptr;
  uint32_t acc = 0xABCD0000u, count = 0;
  const RvxiRunLevelPair_JPEGXR pairs[16] = {};
  RvxiRunLevelPair_JPEGXR outPairs[16];
  int32_t dst[16] = {}, num = 5, src[16] = {};
  uint32_t fb[16] = {};

  EXPECT_EQ(rvxiVLCEncodeDC420_JPEGXR_32s1u(pairs, 7, &p, &acc, &count, s.get()), rvxStatusOutOfRange);
  EXPECT_EQ(rvxiVLCEncodeDC422_JPEGXR_32s1u(pairs, 15, &p, &acc, &count, s.get()), rvxStatusOutOfRange);
  // The 4:2:2 and 4:2:0 counts are unsigned, so this is a huge count; DC444 takes a signed one and
  // has to refuse -1 explicitly.
  EXPECT_EQ(rvxiVLCEncodeDC422_JPEGXR_32s1u(pairs, 0xFFFFFFFFu, &p, &acc, &count, s.get()), rvxStatusOutOfRange);
  EXPECT_EQ(rvxiVLCEncodeDC444_JPEGXR_32s1u(pairs, 17, 0, &p, &acc, &count, s.get()), rvxStatusOutOfRange);
  EXPECT_EQ(rvxiVLCEncodeDC444_JPEGXR_32s1u(pairs, -1, 0, &p, &acc, &count, s.get()), rvxStatusOutOfRange);
  EXPECT_EQ(rvxiVLCEncodeDC444_JPEGXR_32s1u(pairs, 1, 0, &nullp, &acc, &count, s.get()), rvxStatusNullPointer);
  EXPECT_EQ(rvxiVLCEncodeDC444_JPEGXR_32s1u(nullptr, 1, 0, &p, &acc, &count, s.get()), rvxStatusNullPointer);
  EXPECT_EQ(rvxiVLCEncodeDC420_JPEGXR_32s1u(pairs, 1, &p, &acc, &count, nullptr), rvxStatusNullPointer);
  EXPECT_EQ(rvxiVLCEncodeDC420_JPEGXR_32s1u(pairs, 1, nullptr, &acc, &count, s.get()), rvxStatusNullPointer);
  EXPECT_EQ(rvxiVLCEncodeDC422_JPEGXR_32s1u(pairs, 1, &p, nullptr, &count, s.get()), rvxStatusNullPointer);
  EXPECT_EQ(rvxiVLCEncodeDC422_JPEGXR_32s1u(pairs, 1, &p, &acc, nullptr, s.get()), rvxStatusNullPointer);
  count = 33;  // the count is checked before numPairs
  // The null stream position wins over both the bad bit count and the seven pairs, so pointers are
  // checked before ranges.
  EXPECT_EQ(rvxiVLCEncodeDC420_JPEGXR_32s1u(pairs, 7, &nullp, &acc, &count, s.get()), rvxStatusNullPointer);
  EXPECT_EQ(rvxiVLCEncodeDC420_JPEGXR_32s1u(pairs, 1, &p, &acc, &count, s.get()), rvxStatusOutOfRange);
  EXPECT_EQ(rvxiVLCEncodeDC444_JPEGXR_32s1u(pairs, 1, 0, &p, &acc, &count, s.get()), rvxStatusOutOfRange);

  EXPECT_EQ(rvxiVLCDecodeDC420_JPEGXR_1u32s(&q, &acc, &count, dst, &num, s.get()), rvxStatusOutOfRange);
  EXPECT_EQ(rvxiVLCDecodeDC422_JPEGXR_1u32s(&q, &acc, &count, dst, &num, s.get()), rvxStatusOutOfRange);
  EXPECT_EQ(rvxiVLCDecodeDC444_JPEGXR_1u32s(&q, &acc, &count, dst, 0, &num, s.get()), rvxStatusOutOfRange);
  // The count is still 33 here, so the null results below also show that pointer checks precede
  // the range check in the decoders.
  EXPECT_EQ(rvxiVLCDecodeDC444_JPEGXR_1u32s(&nullq, &acc, &count, dst, 0, &num, s.get()), rvxStatusNullPointer);
  EXPECT_EQ(rvxiVLCDecodeDC420_JPEGXR_1u32s(&q, &acc, &count, nullptr, &num, s.get()), rvxStatusNullPointer);
  EXPECT_EQ(rvxiVLCDecodeDC422_JPEGXR_1u32s(&q, &acc, &count, dst, nullptr, s.get()), rvxStatusNullPointer);
  EXPECT_EQ(rvxiVLCDecodeDC444_JPEGXR_1u32s(&q, &acc, &count, dst, 0, &num, nullptr), rvxStatusNullPointer);
  EXPECT_EQ(rvxiVLCDecodeDC420_JPEGXR_1u32s(nullptr, &acc, &count, dst, &num, s.get()), rvxStatusNullPointer);
  EXPECT_EQ(rvxiVLCDecodeDC420_JPEGXR_1u32s(&q, nullptr, &count, dst, &num, s.get()), rvxStatusNullPointer);
  EXPECT_EQ(rvxiVLCDecodeDC420_JPEGXR_1u32s(&q, &acc, nullptr, dst, &num, s.get()), rvxStatusNullPointer);

  EXPECT_EQ(rvxiVLCScan4x4DC_JPEGXR_32s(src, 16, fb, outPairs, &num, s.get()), rvxStatusOutOfRange);
  EXPECT_EQ(rvxiVLCScan4x4DC_JPEGXR_32s(nullptr, 0, fb, outPairs, &num, s.get()), rvxStatusNullPointer);
  EXPECT_EQ(rvxiVLCScan4x4DC_JPEGXR_32s(src, 0, nullptr, outPairs, &num, s.get()), rvxStatusNullPointer);
  EXPECT_EQ(rvxiVLCScan4x4DC_JPEGXR_32s(src, 0, fb, nullptr, &num, s.get()), rvxStatusNullPointer);
  EXPECT_EQ(rvxiVLCScan4x4DC_JPEGXR_32s(src, 0, fb, outPairs, nullptr, s.get()), rvxStatusNullPointer);
  EXPECT_EQ(rvxiVLCScan4x4DC_JPEGXR_32s(src, 0, fb, outPairs, &num, nullptr), rvxStatusNullPointer);

  EXPECT_EQ(memcmp(&saved, s.get(), sizeof saved), 0);  // pScan still at order 1
  for (uint8_t b : buf) EXPECT_EQ(b, 0xEE);
  EXPECT_EQ(p, buf);
  EXPECT_EQ(acc, 0xABCD0000u);
  EXPECT_EQ(num, 5);
  for (int32_t x : dst) EXPECT_EQ(x, 0);
  for (uint32_t f : fb) EXPECT_EQ(f, 0u);

  // numPairs 0 writes no bits (a count above 16 is still flushed).
  count = 18;
  // Of the 18 pending bits the upper 16, 0x1234, go to the buffer, which advances the position by
  // two bytes and leaves 2 bits.
  acc = 0x12344000u;
  EXPECT_EQ(rvxiVLCEncodeDC444_JPEGXR_32s1u(pairs, 0, 0, &p, &acc, &count, s.get()), rvxStatusOk);
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(p, buf + 2);
  EXPECT_EQ(buf[0], 0x12);
  EXPECT_EQ(memcmp(&saved, s.get(), sizeof saved), 0);
}

// A pair list within the contract: runs of at least 0, nonzero levels that
// the escape carries (magnitude at most 2^30 + 1), all within N positions.
bool listFits(const RvxiRunLevelPair_JPEGXR* pairs, int n, int positions) {
  // Summed in 64 bits because several runs near INT32_MAX would overflow 32. A pair uses its run
  // plus one position, so (5, 1) uses 6 and just fits 4:2:0, while (6, 1) uses 7.
  int64_t used = 0;
  for (int j = 0; j < n; ++j) {
    const int64_t a = std::llabs(int64_t(pairs[j].level));
    if (pairs[j].run < 0 || a == 0 || a > (int64_t(1) << 30) + 1) return false;
    used += int64_t(pairs[j].run) + 1;
  }
  return used <= positions;
}

// One list through the encoder of its kind (0 DC444, 1 DC422, 2 DC420);
// a refused list leaves the position, the buffer and the state as they were.
RvxStatus encodeKind(int kind, const RvxiRunLevelPair_JPEGXR* pairs, int n) {
  StateBuf s;
  RvxiVLCState_JPEGXR saved;
  memcpy(&saved, s.get(), sizeof saved);
  rvxtest::Guarded buf(16 * 60 / 8 + 2);
  uint8_t* p = buf.data();
  // With 20 bits pending, a flush made before the list is checked would move the position and drop
  // the count to 4, so a refusal that comes too late is noticed.
  uint32_t acc = 0xABCDE000u, count = 20;
  const RvxStatus st =
      kind == 0   ? rvxiVLCEncodeDC444_JPEGXR_32s1u(pairs, n, 1, &p, &acc, &count, s.get())
      : kind == 1 ? rvxiVLCEncodeDC422_JPEGXR_32s1u(pairs, uint32_t(n), &p, &acc, &count, s.get())
                  : rvxiVLCEncodeDC420_JPEGXR_32s1u(pairs, uint32_t(n), &p, &acc, &count, s.get());
  EXPECT_TRUE(buf.intact());
  if (st == rvxStatusOk) {
    EXPECT_LE(count, 16u);
    EXPECT_LE(p, buf.data() + buf.size());
  } else {
    EXPECT_EQ(p, buf.data());
    EXPECT_EQ(buf.data()[0], 0xA5);
    EXPECT_EQ(acc, 0xABCDE000u);
    EXPECT_EQ(count, 20u);
    EXPECT_EQ(memcmp(&saved, s.get(), sizeof saved), 0);
  }
  return st;
}

// Lists outside the contract are refused with -7 before anything is
// written; the boundaries of each rule sit in the fixed cases.
TEST(Lowpass, PairListsOutsideTheContractAreRefused) {
  // Indexed by kind. DC444 has 15 positions rather than 16 because the DC value is not part of the
  // list.
  const int kPositions[3] = {15, 14, 6};
  const int32_t big = (1 << 30) + 1;
  struct Case {
    int kind;
    std::vector<RvxiRunLevelPair_JPEGXR> pairs;
    RvxStatus want;
  } cases[] = {
      {2, {{0, 0}, {1, 5}}, rvxStatusOutOfRange},         // a level 0 (it would decode as 1, 0, 5)
      {2, {{0, 1}, {-1, 5}}, rvxStatusOutOfRange},        // a negative run
      {2, {{5, 1}}, rvxStatusOk},                         // the last position
      {2, {{6, 1}}, rvxStatusOutOfRange},                 // past it
      {2, {{2, 1}, {2, -1}}, rvxStatusOk},
      {2, {{2, 1}, {3, -1}}, rvxStatusOutOfRange},
      {1, {{13, 1}}, rvxStatusOk},
      {1, {{14, 1}}, rvxStatusOutOfRange},
      {0, {{14, 1}}, rvxStatusOk},
      {0, {{15, 1}}, rvxStatusOutOfRange},
      {0, std::vector<RvxiRunLevelPair_JPEGXR>(15, {0, 1}), rvxStatusOk},
      {0, std::vector<RvxiRunLevelPair_JPEGXR>(16, {0, 1}), rvxStatusOutOfRange},  // 16 pairs
      {0, {{0, big}, {0, -big}}, rvxStatusOk},            // the largest escape
      {0, {{0, big + 1}}, rvxStatusOutOfRange},
      {1, {{3, -big - 1}}, rvxStatusOutOfRange},
      {2, {{0, INT32_MIN}}, rvxStatusOutOfRange},
      {2, {{0, INT32_MAX}}, rvxStatusOutOfRange},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("case " + std::to_string(&c - cases));
    // First holds listFits to the results written by hand, since the random trials below rely on
    // it alone for their expected status.
    ASSERT_EQ(listFits(c.pairs.data(), int(c.pairs.size()), kPositions[c.kind]), c.want == rvxStatusOk);
    EXPECT_EQ(encodeKind(c.kind, c.pairs.data(), int(c.pairs.size())), c.want);
  }
  // Random lists near and beyond the rules.
  std::mt19937 rng(9);
  // The draws below use rng() % 19, so that number must follow any change in the length of this
  // array.
  const int32_t extremes[] = {INT32_MIN, INT32_MIN + 1, -big - 1, -big, -100000, -15, -1, 0, 1, 2,
                              5, 13, 14, 15, 16, 1000, big, big + 1, INT32_MAX};
  int refused = 0;
  for (int trial = 0; trial < 3000; ++trial) {
    RvxiRunLevelPair_JPEGXR pairs[16];
    for (auto& pr : pairs) {
      pr.run = rng() % 4 ? int32_t(rng() % 4) : extremes[rng() % 19];
      pr.level = rng() % 4 ? int32_t(rng() % 7) - 3 : extremes[rng() % 19];
    }
    const int kind = trial % 3;
    // DC444 may draw 16 pairs, one more than its 15 positions, so a list that is too long is tried
    // as well.
    const int n = 1 + int(rng() % (kind == 0 ? 16 : kPositions[kind]));
    const bool fits = listFits(pairs, n, kPositions[kind]);
    ASSERT_EQ(encodeKind(kind, pairs, n), fits ? rvxStatusOk : rvxStatusOutOfRange) << trial;
    refused += !fits;
  }
  // Both outcomes must occur in quantity, or the random trials would test just one side of the
  // rules.
  EXPECT_GT(refused, 300);
  EXPECT_LT(refused, 2700);
}

// DC444 decoding takes any nonzero chroma flag as chroma, as its encoder
// does.
TEST(Lowpass, DC444DecoderTakesAnyNonzeroChromaAsChroma) {
  // The model makes the bits, the expected output and the final discriminants once, and each flag
  // value must reproduce them. The fill value 77 has to match the one put in dst below, since
  // DC444 leaves uncoded places alone.
  const vlcmodel::ChromaList c({{1, 5}, {2, -1}, {4, 1}, {9, 2}, {15, -3}}, 5, 2, 77);
  // The even values 2 and INT32_MIN would fail a test of the low bit, the negative ones a test for
  // greater than 0, and all but the first a comparison with 1.
  for (int32_t chroma : {1, 2, -1, 7, INT32_MIN, INT32_MAX}) {
    SCOPED_TRACE("chroma " + std::to_string(chroma));
    StateBuf d;
    vlcmodel::ChromaList::prepare(d.get(), 5);
    In in(vlcmodel::pack(c.bits));
    int32_t dst[16], num = 0;
    for (int32_t& x : dst) x = 77;
    ASSERT_EQ(rvxiVLCDecodeDC444_JPEGXR_1u32s(&in.p, &in.acc, &in.count, dst, chroma, &num, d.get()),
              rvxStatusOk);
    EXPECT_EQ(num, 5);
    EXPECT_EQ(in.consumed(), c.bits.size());
    for (int p = 0; p < 16; ++p) EXPECT_EQ(dst[p], c.want[p]) << p;
    for (int k = 0; k < 13; ++k) {
      EXPECT_EQ(d->disc1[k], c.after.t[k].d1) << "table " << k;
      EXPECT_EQ(d->disc2[k], c.after.t[k].d2) << "table " << k;
    }
  }
}

}  // namespace
