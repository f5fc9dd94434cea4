// Run/level coding of 4x4 blocks: the encoders against the model bit for
// bit, encode -> decode round trips over random blocks with adaptation,
// hand-made streams from the code list, overruns and the statuses.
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

// Expected FlexBits value of a coefficient.
uint32_t flexValue(int64_t v, uint32_t modelBits, uint32_t trimBits) {
  // The negation is done in 64 bits, so -2^31 yields its true magnitude 2^31.
  const uint64_t a = uint64_t(v < 0 ? -v : v);
  // A coefficient with a nonzero level leaves only its low modelBits bits here, less the trimmed
  // ones, and no sign, because the run/level code already carries that. For example -5 with
  // modelBits 1 has level magnitude 2 and remainder 1, so the result is 2.
  if ((a >> modelBits) != 0) return uint32_t(((a % (uint64_t(1) << modelBits)) >> trimBits) * 2);
  const uint64_t q = a >> trimBits;
  // With level 0 the sign has to travel in this value: -5 with modelBits 3 and trimBits 1 leaves q
  // = 2 and gives 2 * 4 + 2 + 1 = 11. A value trimmed away to nothing gives 0, without a sign.
  return q ? uint32_t(q * 4 + (v < 0 ? 2 : 0) + 1) : 0;
}

// One block as the model codes it: the list through the model's scan (from
// place 2 on, as the encoder adapts), the coefficient numbers of the list.
std::vector<vlcmodel::Coef> modelList(vlcmodel::Scan& scan, const int64_t (&block)[16],
                                      uint32_t modelBits, std::vector<int>* numbers) {
  std::vector<vlcmodel::Coef> list;
  // Place 0 holds the DC, which is not part of the run/level list.
  for (int i = 1; i < 16; ++i) {
    const int p = scan.pos[i];
    const int64_t v = block[p];
    const uint64_t a = uint64_t(v < 0 ? -v : v);
    if ((a >> modelBits) == 0) continue;
    // The magnitude is shifted, not the signed value, so levels round toward zero: -5 with
    // modelBits 1 becomes -2, where an arithmetic shift would give -3.
    list.push_back({i, v < 0 ? -int64_t(a >> modelBits) : int64_t(a >> modelBits)});
    // The coefficient number is noted before hit(), which may reorder the scan so that place i
    // holds another coefficient afterwards.
    numbers->push_back(p);
    scan.hit(i, false);
  }
  return list;
}

// A random block: mostly small values, some zeros, some large.
template <class T>
void randomBlock(std::mt19937& rng, int64_t (&v)[16]) {
  // Density 0 gives an all-zero block and density 4 one without zeros, so with modelBits 0 the
  // list length reaches both its ends, 0 and 15.
  const int density = int(rng() % 5);
  for (int p = 0; p < 16; ++p) {
    const uint32_t r = rng();
    int64_t x = 0;
    if (int(r % 4) < density) {
      const int kind = int((r >> 4) % 16);
      // For 32 bits the limit is the largest magnitude the level escape can carry, 2^30 + 1; with
      // modelBits 0 the encoder refuses anything larger.
      const int64_t lim = sizeof(T) == 2 ? 32767 : (int64_t(1) << 30) + 1;
      if (kind < 10) x = 1 + (r >> 8) % 4;
      else if (kind < 14) x = 1 + (r >> 8) % 300;
      else x = 1 + int64_t(rng()) % lim;
      if (r & 0x80) x = -x;
    }
    v[p] = x;
  }
}

// Encodes 800 blocks into one stream while the model codes the same lists, then decodes that
// stream with a second state. Coding adapts tables and scans, so the decoder stays in step only if
// it repeats each scan change, discriminant push and adaptation at the same point of the block
// sequence. Each Block records what that replay needs.
template <class T>
void roundTrip(uint32_t seed, bool flex) {
  std::mt19937 rng(seed);
  StateBuf enc, dec;
  vlcmodel::State model;
  // There is one model scan per order, kept for the whole run, because an order that is selected
  // again goes on from the totals it had reached.
  vlcmodel::Scan modelScans[3] = {vlcmodel::Scan(0), vlcmodel::Scan(1), vlcmodel::Scan(2)};
  int order = 0;
  Out out;
  vlcmodel::Writer w;
  struct Block {
    int64_t v[16];
    uint32_t modelBits, chroma, scale;
    // This is the scan order in use, 0 to 2, or -1 - order (-1 to -3) when an adaptation follows
    // the block. Applying the same formula again restores the order.
    int order;
    std::vector<int> numbers;
    std::vector<vlcmodel::Coef> list;
    // Only entries 13 to 20 are filled, and only when order is negative, so it must not be read
    // for other blocks.
    int32_t push[21];  // discriminant offsets before an adaptation after it
  };
  std::vector<Block> blocks;
  bool seen[21][5] = {};
  // Rows lie 0, 4 or 8 bytes further apart than four samples need, so code that assumes dense rows
  // fails here.
  const uint32_t step = 4 * sizeof(T) + 4 * (rng() % 3);
  std::vector<uint8_t> area(4 * step + 16);
  for (int b = 0; b < 800; ++b) {
    Block blk;
    randomBlock<T>(rng, blk.v);
    // A quarter of the blocks draw modelBits from 0 to 15, where small values drop out of the
    // list; the others stay within 0 to 2.
    blk.modelBits = rng() % 4 == 0 ? rng() % 16 : rng() % 3;
    blk.chroma = rng() % 3 == 0 ? 1 : 0;
    blk.scale = rng() % 2 ? 1 : 1 + rng() % 1000;
    blk.order = order;
    T* src = reinterpret_cast<T*>(area.data());
    for (int p = 0; p < 16; ++p) {
      // The step counts bytes, so the row is located on the byte buffer before the cast to T.
      T* row = reinterpret_cast<T*>(area.data() + step * vlcmodel::kPlace[p][1]);
      row[vlcmodel::kPlace[p][0]] = T(blk.v[p]);
    }
    int32_t num = -1;
    uint32_t fb[16];
    for (uint32_t& f : fb) f = 0xDEADBEEF;
    const uint32_t trim = rng() % 4 == 0 ? rng() % 16 : 0;
    RvxStatus st;
    if constexpr (sizeof(T) == 2) {
      st = flex ? rvxiVLCEncode4x4Flex_JPEGXR_16s1u_C1R(src, step, blk.chroma, blk.modelBits, trim, fb,
                                                        &out.p, &out.acc, &out.count, &num, enc.get())
                : rvxiVLCEncode4x4_JPEGXR_16s1u_C1R(src, step, blk.chroma, blk.modelBits, &out.p,
                                                    &out.acc, &out.count, &num, enc.get());
    } else {
      st = flex ? rvxiVLCEncode4x4Flex_JPEGXR_32s1u_C1R(src, step, blk.chroma, blk.modelBits, trim, fb,
                                                        &out.p, &out.acc, &out.count, &num, enc.get())
                : rvxiVLCEncode4x4_JPEGXR_32s1u_C1R(src, step, blk.chroma, blk.modelBits, &out.p,
                                                    &out.acc, &out.count, &num, enc.get());
    }
    ASSERT_EQ(st, rvxStatusOk);
    // Bits are left pending between blocks, but at most 16, far below the 33 that the encoder
    // refuses on entry.
    ASSERT_LE(out.count, 16u);
    blk.list = modelList(modelScans[order], blk.v, blk.modelBits, &blk.numbers);
    ASSERT_EQ(num, int32_t(blk.list.size())) << "block " << b << " modelBits " << blk.modelBits << " v1 " << blk.v[1] << " step " << step;
    // A block without levels adds no bits to the stream, so a decoder cannot recognise it from the
    // stream; the loop below skips such blocks by looking at the recorded list.
    if (!blk.list.empty()) vlcmodel::encodeList(w, model, blk.list, 1, 13, blk.chroma != 0);
    if (flex) {
      EXPECT_EQ(fb[0], 0xDEADBEEF);
      for (int p = 1; p < 16; ++p) ASSERT_EQ(fb[p], flexValue(blk.v[p], blk.modelBits, trim)) << p;
    }
    // Checking the statistics after every block ties a divergence to the block where it starts,
    // rather than to a later one coded with a wrong table.
    for (int k = 13; k < 21; ++k) {
      ASSERT_EQ(enc->disc1[k], model.t[k].d1) << "block " << b << " table " << k;
      ASSERT_EQ(enc->disc2[k], model.t[k].d2) << "block " << b << " table " << k;
    }
    blocks.push_back(blk);
    // Adaptation at random points, with discriminants pushed so that the
    // tables visit all their codes.
    if (rng() % 2 == 0) {
      for (int k = 13; k < 21; ++k) {
        // The same push of -100, 0 or 100 goes to both discriminants of encoder and model, and is
        // stored because the decoder must receive it before its own adaptation.
        const int32_t push = blocks.back().push[k] = (int32_t(rng() % 3) - 1) * 100;
        enc->disc1[k] += push;
        enc->disc2[k] += push;
        model.t[k].d1 += push;
        model.t[k].d2 += push;
      }
      rvxiVLCAdapt_JPEGXR(enc.get(), 1);
      model.adapt(1);
      for (int k = 13; k < 21; ++k) seen[k][enc->vlc[k].tableIndex] = true;
      blocks.back().order = -1 - order;  // marks the adaptation after it
    }
    // A new order applies from the next block on, which records it; the current block is already
    // stored with the order it was coded in.
    if (rng() % 50 == 0) {
      order = int(rng() % 3);
      rvxiVLCScanSet_JPEGXR(enc.get(), order);
    }
  }
  for (int k = 13; k < 21; ++k)
    for (int c = 0; c < int(codes().at(vlcmodel::kTypes[k]).size()); ++c)
      EXPECT_TRUE(seen[k][c]) << "table " << k << " never at code " << c;
  // The stream is exactly the model's.
  const std::vector<uint8_t> stream = out.finish();
  ASSERT_EQ(stream, vlcmodel::pack(w.bits));

  // Decode it with a second state that follows the same calls.
  In in(stream);
  // A fresh state starts on order 0, as the encoder's did, so the scan is set only once a block
  // with another order comes up.
  int curOrder = 0;
  std::mt19937 rng2(seed + 1);
  for (size_t b = 0; b < blocks.size(); ++b) {
    const Block& blk = blocks[b];
    const int o = blk.order < 0 ? -1 - blk.order : blk.order;
    if (o != curOrder) {
      rvxiVLCScanSet_JPEGXR(dec.get(), o);
      curOrder = o;
    }
    if (!blk.list.empty()) {
      // The buffer has four rows of six samples with the block in columns 1 to 4, so row y of the
      // block starts at dst[1 + 6 * y] and columns 0 and 5 act as guards.
      T dst[4 * 6];
      for (T& x : dst) x = T(0x5A5A);
      uint32_t num = 99;
      RvxStatus st;
      if constexpr (sizeof(T) == 2)
        st = rvxiVLCDecode4x4_JPEGXR_1u16s_C1R(&in.p, &in.acc, &in.count, blk.scale, dst + 1,
                                               6 * sizeof(T), blk.chroma, &num, dec.get());
      else
        st = rvxiVLCDecode4x4_JPEGXR_1u32s_C1R(&in.p, &in.acc, &in.count, blk.scale, dst + 1,
                                               6 * sizeof(T), blk.chroma, &num, dec.get());
      ASSERT_EQ(st, rvxStatusOk);
      ASSERT_EQ(num, blk.list.size());
      // The decoder returns with at least 16 bits already loaded for the next call.
      ASSERT_GE(in.count, 16u);
      int64_t want[16] = {};
      // Levels are matched to coefficients by the numbers noted while encoding, since the scans
      // have moved on since then.
      for (size_t i = 0; i < blk.list.size(); ++i) want[blk.numbers[i]] = blk.list[i].level;
      EXPECT_EQ(dst[1], T(0x5A5A)) << "DC untouched";
      for (int p = 1; p < 16; ++p) {
        const T got = dst[1 + 6 * vlcmodel::kPlace[p][1] + vlcmodel::kPlace[p][0]];
        // The product is taken modulo 2^32 and then cut to T. In 16 bits a level of 300 with scale
        // 1000 is therefore expected as 300000 - 5 * 65536 = -27680.
        ASSERT_EQ(got, T(uint32_t(want[p]) * blk.scale)) << "block " << b << " coefficient " << p;
      }
      EXPECT_EQ(dst[0], T(0x5A5A));
      EXPECT_EQ(dst[5], T(0x5A5A));
    }
    // The pushes come before the adaptation, as on the encoding side, because the adaptation
    // chooses the next tables from the discriminants.
    if (blk.order < 0) {
      for (int k = 13; k < 21; ++k) {
        dec->disc1[k] += blk.push[k];
        dec->disc2[k] += blk.push[k];
      }
      rvxiVLCAdapt_JPEGXR(dec.get(), 1);
    }
  }
  // This counts bits, so it also shows that the padding after the last code is not consumed.
  EXPECT_EQ(in.consumed(), w.bits.size());
  // Both sides end with the same statistics and scan orders.
  for (int k = 0; k < 21; ++k) {
    EXPECT_EQ(dec->disc1[k], enc->disc1[k]) << k;
    EXPECT_EQ(dec->disc2[k], enc->disc2[k]) << k;
    EXPECT_EQ(dec->vlc[k].tableIndex, enc->vlc[k].tableIndex) << k;
  }
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(dec->scanOrder0[i].pos, enc->scanOrder0[i].pos);
    EXPECT_EQ(dec->scanOrder1[i].total, enc->scanOrder1[i].total);
    EXPECT_EQ(dec->scanLowpass[i].pos, enc->scanLowpass[i].pos);
  }
}

TEST(RunLevel4x4, EncoderMatchesModelAndDecodesBack16) {
  for (uint32_t seed : {1u, 2u}) {
    // The Flex runs use seeds of their own, so they code other blocks than the plain runs.
    roundTrip<int16_t>(seed, false);
    roundTrip<int16_t>(seed + 10, true);
  }
}

TEST(RunLevel4x4, EncoderMatchesModelAndDecodesBack32) {
  for (uint32_t seed : {3u, 4u}) {
    roundTrip<int32_t>(seed, false);
    roundTrip<int32_t>(seed + 10, true);
  }
}

// One 32-bit block with the given values at scan places of order 0, encoded
// on a fresh state, luma.
std::string encodeAtPlaces(std::initializer_list<std::pair<int, int32_t>> places, int32_t* pNum,
                           uint32_t chroma = 0) {
  StateBuf s;
  int32_t block[16] = {};
  for (auto [place, v] : places) {
    // The position is looked up in the fresh state before encoding, so callers can name scan
    // places without knowing which coefficient sits there.
    const RvxiScanEntry_JPEGXR& e = s->scanOrder0[place];
    block[4 * e.y + e.x] = v;
  }
  Out o;
  EXPECT_EQ(rvxiVLCEncode4x4_JPEGXR_32s1u_C1R(block, 16, chroma, 0, &o.p, &o.acc, &o.count, pNum,
                                              s.get()),
            rvxStatusOk);
  return o.bits();
}

TEST(RunLevel4x4, HandMadeStreamsFromTheCodeList) {
  // The first index combines three facts: 1 if no run precedes the coefficient, 2 if its magnitude
  // is above 1, and 4 or 8 if another one follows directly or after a run. So -2 alone at place 1
  // gives 1 + 2 = 3, the pair at places 1 and 2 gives 1 + 4 = 5, and a lone 1 at place 15 gives 0.
  struct Case {
    std::initializer_list<std::pair<int, int32_t>> places;
    // An escape codes n = magnitude - 2 as its bit length L, then the L bits below the leading
    // one. The length goes out as u = L - 4: four bits up to 14, then 1111 and two more bits, then
    // 11 and three more. For 50, n = 48 = 32 + 16, so L = 5 and the bits are 0001 and 10000. For
    // 2^24 + 3, u = 20 = 15 + 3 + 2, hence 1111, 11, 010.
    std::string bits;
    const char* literal;  // the same bits written out, where short
  } cases[] = {
      // -2 at place 1: first index 3, sign, level symbol 0.
      {{{1, -2}}, word(12, 1, 3) + "1" + word(7, 0, 0), "000001101"},
      // 1 and -1 at places 1, 2: first index 5, index 0 on the ctx table.
      {{{1, 1}, {2, -1}}, word(12, 1, 5) + "0" + word(6, 1, 0) + "1", "0100011"},
      // 1 at place 15: first index 0, sign, run 14 = run symbol 4 + 111.
      {{{15, 1}}, word(12, 1, 0) + "0" + word(5, 0, 4) + "111", "001000001111"},
      // Escapes: 18 (n = 16), 50 (n = 48), 2^24 + 3 (L = 24, u = 20).
      {{{1, 18}}, word(12, 1, 3) + "0" + word(7, 0, 6) + "0000" + "0000", nullptr},
      {{{1, 50}}, word(12, 1, 3) + "0" + word(7, 0, 6) + "0001" + "10000", nullptr},
      {{{1, (1 << 24) + 3}},
       word(12, 1, 3) + "0" + word(7, 0, 6) + "1111" + "11" + "010" + std::string(23, '0') + "1",
       nullptr},
      // The largest escape, 2^30 + 1 (L = 29, v = 2^29 - 1), of either sign.
      {{{1, (1 << 30) + 1}},
       word(12, 1, 3) + "0" + word(7, 0, 6) + "1111" + "11" + "111" + std::string(29, '1'), nullptr},
      {{{1, -(1 << 30) - 1}},
       word(12, 1, 3) + "1" + word(7, 0, 6) + "1111" + "11" + "111" + std::string(29, '1'), nullptr},
  };
  for (const Case& c : cases) {
    int32_t num = -1;
    EXPECT_EQ(encodeAtPlaces(c.places, &num), c.bits);
    // The written-out bits check the code tables themselves, which a comparison built only from
    // word() would take for granted.
    if (c.literal) {
      EXPECT_EQ(c.bits, c.literal);
    }
    EXPECT_EQ(num, int32_t(c.places.size()));
    // And back, through a fresh decoder state.
    StateBuf d;
    In in(vlcmodel::pack(c.bits));
    int32_t dst[16] = {};
    uint32_t n = 0;
    ASSERT_EQ(rvxiVLCDecode4x4_JPEGXR_1u32s_C1R(&in.p, &in.acc, &in.count, 1, dst, 16, 0, &n, d.get()),
              rvxStatusOk);
    EXPECT_EQ(n, c.places.size());
    EXPECT_EQ(in.consumed(), c.bits.size());
    // Decoding adapts the scan of d, so the places are resolved in an untouched state, matching
    // the one the encoder started from.
    StateBuf fresh;
    for (auto [place, v] : c.places) {
      const RvxiScanEntry_JPEGXR& e = fresh->scanOrder0[place];
      EXPECT_EQ(dst[4 * e.y + e.x], v);
    }
  }
  // Any nonzero chroma value takes the chroma tables.
  int32_t n1, n2;
  EXPECT_EQ(encodeAtPlaces({{1, 1}, {3, 4}}, &n1, 1), encodeAtPlaces({{1, 1}, {3, 4}}, &n2, 7));
}

TEST(RunLevel4x4, DecoderPlacesScalesAndAdaptsTheScan) {
  // +1 at place 1: first index 1, sign 0; the entry at place 1 gets scale.
  {
    StateBuf d;
    In in(vlcmodel::pack(word(12, 1, 1) + "0"));
    int16_t dst[16];
    // The filler separates what is written from what is kept: the DC must stay 77, while the
    // unused AC positions must be cleared to 0.
    for (int16_t& x : dst) x = 77;
    uint32_t n = 0;
    ASSERT_EQ(rvxiVLCDecode4x4_JPEGXR_1u16s_C1R(&in.p, &in.acc, &in.count, 9, dst, 8, 0, &n, d.get()),
              rvxStatusOk);
    EXPECT_EQ(n, 1u);
    const RvxiScanEntry_JPEGXR& e = d->scanOrder0[1];
    for (int i = 0; i < 16; ++i) EXPECT_EQ(dst[i], i == 0 ? 77 : i == int(4 * e.y + e.x) ? 9 : 0);
    // The entry starts at 32 and one hit adds 1; that is not enough to move it ahead of place 0,
    // so e still refers to the decoded position.
    EXPECT_EQ(e.total, 33u);
    EXPECT_EQ(in.consumed(), word(12, 1, 1).size() + 1);
  }
  // Places 3 and 4 after place 3 caught up with place 2: entry 3 moves
  // before the coefficient of place 4 is placed, place 4 keeps its entry.
  {
    StateBuf d;
    // With equal totals, a single hit puts place 3 ahead of place 2, so the exchange happens
    // within this block.
    d->scanOrder0[3].total = d->scanOrder0[2].total;
    // The numbers are read before decoding, because afterwards entries 2 and 3 have changed
    // places.
    const uint32_t p2 = d->scanOrder0[2].pos, p3 = d->scanOrder0[3].pos, p4 = d->scanOrder0[4].pos;
    vlcmodel::State m;
    vlcmodel::Writer w;
    // The list names scan places rather than coefficients, so the stream can be built without the
    // altered scan.
    vlcmodel::encodeList(w, m, {{3, 5}, {4, -6}}, 1, 13, false);
    In in(vlcmodel::pack(w.bits));
    int32_t dst[16] = {};
    uint32_t n = 0;
    ASSERT_EQ(rvxiVLCDecode4x4_JPEGXR_1u32s_C1R(&in.p, &in.acc, &in.count, 1, dst, 16, 0, &n, d.get()),
              rvxStatusOk);
    EXPECT_EQ(n, 2u);
    auto at = [&](uint32_t p) { return dst[4 * vlcmodel::kPlace[p][1] + vlcmodel::kPlace[p][0]]; };
    EXPECT_EQ(at(p3), 5);
    // Place 4 must still mean its old coefficient after the exchange, since only the entry just
    // hit and the one before it trade places.
    EXPECT_EQ(at(p4), -6);
    EXPECT_EQ(d->scanOrder0[2].pos, p3);
    EXPECT_EQ(d->scanOrder0[3].pos, p2);
    EXPECT_EQ(d->scanOrder0[4].pos, p4);
    for (int k = 13; k < 21; ++k) EXPECT_EQ(d->disc1[k], m.t[k].d1);
  }
  // 2^13 with scale 4: the 16-bit form keeps the low 16 bits.
  {
    int32_t num;
    // The level itself fits 16 bits; only the scaled value 2^13 * 4 = 32768 does not, and it reads
    // as -32768 in the narrow form.
    const std::string bits = encodeAtPlaces({{1, 1 << 13}}, &num);
    for (int wide = 0; wide < 2; ++wide) {
      StateBuf d;
      In in(vlcmodel::pack(bits));
      uint32_t n = 0;
      const RvxiScanEntry_JPEGXR& e = d->scanOrder0[1];
      if (wide) {
        int32_t dst[16] = {};
        rvxiVLCDecode4x4_JPEGXR_1u32s_C1R(&in.p, &in.acc, &in.count, 4, dst, 16, 0, &n, d.get());
        EXPECT_EQ(dst[4 * e.y + e.x], 1 << 15);
      } else {
        int16_t dst[16] = {};
        rvxiVLCDecode4x4_JPEGXR_1u16s_C1R(&in.p, &in.acc, &in.count, 4, dst, 8, 0, &n, d.get());
        EXPECT_EQ(dst[4 * e.y + e.x], -32768);
      }
    }
  }
}

TEST(RunLevel4x4, OverrunsStopTheBlockAndReport16) {
  // Each stream runs past place 15, the last one. A run of 14 before the first coefficient lands
  // exactly on place 15, so whatever is announced after it has no place left; after a coefficient
  // at place 1 the same run would lead to place 16.
  struct Case {
    std::string bits;
    int placed;  // scan place of the one coefficient that stays, 0 for none
  } cases[] = {
      // First at place 15 (run 14) announcing a run before another.
      {word(12, 1, 8) + "0" + word(5, 0, 4) + "111", 15},
      // First at place 15 announcing the next place directly.
      {word(12, 1, 4) + "1" + word(5, 0, 4) + "111", 15},
      // At place 1, then a run of 14 from place 2 (maximum 13).
      {word(12, 1, 9) + "0" + word(5, 0, 4) + "111", 1},
  };
  for (const Case& c : cases) {
    StateBuf d;
    // The coefficient number is taken before decoding, since the hit may move the entry.
    const uint32_t place = d->scanOrder0[c.placed].pos;
    // The extra ones give the decoder something to read past the overrun, so the check on consumed
    // bits shows that it stops right there.
    In in(vlcmodel::pack(c.bits + "1111111111111111"));
    int32_t dst[16];
    for (int32_t& x : dst) x = 99;
    uint32_t n = 0;
    ASSERT_EQ(rvxiVLCDecode4x4_JPEGXR_1u32s_C1R(&in.p, &in.acc, &in.count, 3, dst, 16, 0, &n, d.get()),
              rvxStatusOk);
    // A block has only 15 AC places, so 16 cannot be a real count; the status stays Ok and the
    // caller has to test for this value.
    EXPECT_EQ(n, 16u);
    EXPECT_EQ(in.consumed(), c.bits.size());
    for (int p = 1; p < 16; ++p) {
      const int32_t got = dst[4 * vlcmodel::kPlace[p][1] + vlcmodel::kPlace[p][0]];
      // The scale is 3, so the surviving coefficient of magnitude 1 becomes 3, or -3 in the second
      // case, the only one whose sign bit is 1.
      EXPECT_EQ(got, uint32_t(p) == place ? (c.placed == 15 && c.bits[word(12, 1, 4).size()] == '1'
                                                 ? -3
                                                 : 3)
                                          : 0)
          << p;
    }
    EXPECT_EQ(dst[0], 99);
  }
}

TEST(RunLevel4x4, StatusesAndCheckOrder) {
  StateBuf s;
  RvxiVLCState_JPEGXR saved;
  memcpy(&saved, s.get(), sizeof saved);
  int16_t blk16[16];
  int32_t blk32[16];
  for (int i = 0; i < 16; ++i) blk16[i] = int16_t(blk32[i] = 7 * i + 1);
  uint8_t buf[64];
  memset(buf, 0xEE, sizeof buf);
  uint8_t* p = buf;
  const uint16_t* q = reinterpret_cast<const uint16_t*>(buf);
  // The count of 40 is itself out of range, so a null-pointer status below proves that the
  // pointers are checked first.
  uint32_t acc = 0x12340000, count = 40, fb[16] = {}, un = 5;
  int32_t num = 5;
  uint8_t* nullp = nullptr;
  const uint16_t* nullq = nullptr;

  // Decoders: nulls first, the stream pointer among them, then the count.
  EXPECT_EQ(rvxiVLCDecode4x4_JPEGXR_1u16s_C1R(&nullq, &acc, &count, 1, blk16, 8, 0, &un, s.get()),
            rvxStatusNullPointer);
  EXPECT_EQ(rvxiVLCDecode4x4_JPEGXR_1u32s_C1R(nullptr, &acc, &count, 1, blk32, 16, 0, &un, s.get()),
            rvxStatusNullPointer);
  EXPECT_EQ(rvxiVLCDecode4x4_JPEGXR_1u32s_C1R(&q, nullptr, &count, 1, blk32, 16, 0, &un, s.get()),
            rvxStatusNullPointer);
  EXPECT_EQ(rvxiVLCDecode4x4_JPEGXR_1u32s_C1R(&q, &acc, nullptr, 1, blk32, 16, 0, &un, s.get()),
            rvxStatusNullPointer);
  EXPECT_EQ(rvxiVLCDecode4x4_JPEGXR_1u32s_C1R(&q, &acc, &count, 1, nullptr, 16, 0, &un, s.get()),
            rvxStatusNullPointer);
  EXPECT_EQ(rvxiVLCDecode4x4_JPEGXR_1u32s_C1R(&q, &acc, &count, 1, blk32, 16, 0, nullptr, s.get()),
            rvxStatusNullPointer);
  EXPECT_EQ(rvxiVLCDecode4x4_JPEGXR_1u16s_C1R(&q, &acc, &count, 1, blk16, 8, 0, &un, nullptr),
            rvxStatusNullPointer);
  // 33 is just above the width of the 32-bit accumulator, and the largest value shows that the
  // count is compared as unsigned.
  for (uint32_t c : {33u, 40u, 0xFFFFFFFFu}) {
    count = c;
    EXPECT_EQ(rvxiVLCDecode4x4_JPEGXR_1u16s_C1R(&q, &acc, &count, 1, blk16, 8, 0, &un, s.get()),
              rvxStatusOutOfRange);
    EXPECT_EQ(rvxiVLCDecode4x4_JPEGXR_1u32s_C1R(&q, &acc, &count, 1, blk32, 16, 0, &un, s.get()),
              rvxStatusOutOfRange);
  }

  // Encoders: nulls, then the count, then trimBits, then modelBits.
  count = 40;
  EXPECT_EQ(rvxiVLCEncode4x4_JPEGXR_16s1u_C1R(blk16, 8, 0, 0, &nullp, &acc, &count, &num, s.get()),
            rvxStatusNullPointer);
  EXPECT_EQ(rvxiVLCEncode4x4_JPEGXR_32s1u_C1R(nullptr, 16, 0, 0, &p, &acc, &count, &num, s.get()),
            rvxStatusNullPointer);
  EXPECT_EQ(rvxiVLCEncode4x4_JPEGXR_32s1u_C1R(blk32, 16, 0, 0, &p, &acc, &count, nullptr, s.get()),
            rvxStatusNullPointer);
  EXPECT_EQ(rvxiVLCEncode4x4_JPEGXR_32s1u_C1R(blk32, 16, 0, 0, &p, &acc, &count, &num, nullptr),
            rvxStatusNullPointer);
  EXPECT_EQ(rvxiVLCEncode4x4_JPEGXR_32s1u_C1R(blk32, 16, 0, 0, nullptr, &acc, &count, &num, s.get()),
            rvxStatusNullPointer);
  EXPECT_EQ(rvxiVLCEncode4x4_JPEGXR_32s1u_C1R(blk32, 16, 0, 0, &p, nullptr, &count, &num, s.get()),
            rvxStatusNullPointer);
  EXPECT_EQ(rvxiVLCEncode4x4_JPEGXR_32s1u_C1R(blk32, 16, 0, 0, &p, &acc, nullptr, &num, s.get()),
            rvxStatusNullPointer);
  // Here modelBits, trimBits and the count are all out of range together with the null list, and
  // the null still decides the status.
  EXPECT_EQ(rvxiVLCEncode4x4Flex_JPEGXR_16s1u_C1R(blk16, 8, 0, 16, 16, nullptr, &p, &acc, &count,
                                                  &num, s.get()),
            rvxStatusNullPointer);
  EXPECT_EQ(rvxiVLCEncode4x4Flex_JPEGXR_32s1u_C1R(blk32, 16, 0, 16, 16, fb, &nullp, &acc, &count,
                                                  &num, s.get()),
            rvxStatusNullPointer);
  EXPECT_EQ(rvxiVLCEncode4x4_JPEGXR_32s1u_C1R(blk32, 16, 0, 0, &p, &acc, &count, &num, s.get()),
            rvxStatusOutOfRange);
  count = 33;
  EXPECT_EQ(rvxiVLCEncode4x4Flex_JPEGXR_32s1u_C1R(blk32, 16, 0, 0, 0, fb, &p, &acc, &count, &num,
                                                  s.get()),
            rvxStatusOutOfRange);
  // With a valid count again, each of the next calls is refused for its one shift of 16 alone.
  count = 0;
  EXPECT_EQ(rvxiVLCEncode4x4Flex_JPEGXR_16s1u_C1R(blk16, 8, 0, 0, 16, fb, &p, &acc, &count, &num,
                                                  s.get()),
            rvxStatusOutOfRange);
  EXPECT_EQ(rvxiVLCEncode4x4Flex_JPEGXR_32s1u_C1R(blk32, 16, 0, 16, 0, fb, &p, &acc, &count, &num,
                                                  s.get()),
            rvxStatusOutOfRange);
  EXPECT_EQ(rvxiVLCEncode4x4_JPEGXR_16s1u_C1R(blk16, 8, 0, 16, &p, &acc, &count, &num, s.get()),
            rvxStatusOutOfRange);
  // The plain forms take no trimBits and no list.
  EXPECT_EQ(rvxiVLCEncode4x4_JPEGXR_16s1u_C1R(blk16, 8, 0, 15, &p, &acc, &count, &num, s.get()),
            rvxStatusOk);
  EXPECT_EQ(num, 0);
  num = 5;
  count = 0;

  // Nothing was written by the failing calls.
  EXPECT_EQ(memcmp(&saved, s.get(), sizeof saved), 0);
  for (uint8_t b : buf) EXPECT_EQ(b, 0xEE);
  EXPECT_EQ(p, buf);
  EXPECT_EQ(q, reinterpret_cast<const uint16_t*>(buf));
  EXPECT_EQ(acc, 0x12340000u);
  EXPECT_EQ(un, 5u);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(blk16[i], 7 * i + 1);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(blk32[i], 7 * i + 1);
  for (uint32_t f : fb) EXPECT_EQ(f, 0u);
}

// Place 1 is only counted by the encoders but compared with place 0 by the
// decoders: with place 1 at 32767 the two sides part (the caller resets the
// totals long before).
TEST(RunLevel4x4, PlaceOneAgainstPlaceZero) {
  StateBuf e, d;
  e->scanOrder0[1].total = 32767;
  d->scanOrder0[1].total = 32767;
  const uint32_t p0 = e->scanOrder0[0].pos, p1 = e->scanOrder0[1].pos;
  int32_t blk[16] = {};
  // The coefficient sits at scan place 1, so its hit raises the total from 32767 to 32768.
  blk[4 * vlcmodel::kPlace[p1][1] + vlcmodel::kPlace[p1][0]] = 3;
  Out o;
  int32_t num = 0;
  ASSERT_EQ(rvxiVLCEncode4x4_JPEGXR_32s1u_C1R(blk, 16, 0, 0, &o.p, &o.acc, &o.count, &num, e.get()),
            rvxStatusOk);
  EXPECT_EQ(e->scanOrder0[1].total, 32768u);
  // The encoder leaves the entries in place although the total has grown, so its next block would
  // still use the old order.
  EXPECT_EQ(e->scanOrder0[0].pos, p0);
  In in(o.finish());
  int32_t dst[16] = {};
  uint32_t n = 0;
  ASSERT_EQ(rvxiVLCDecode4x4_JPEGXR_1u32s_C1R(&in.p, &in.acc, &in.count, 1, dst, 16, 0, &n, d.get()),
            rvxStatusOk);
  // The level still lands on the old entry of place 1, because it is placed before the entries are
  // exchanged.
  EXPECT_EQ(dst[4 * vlcmodel::kPlace[p1][1] + vlcmodel::kPlace[p1][0]], 3);
  // From here on the decoder's place 1 stands for what was place 0, so a further block would be
  // read into other positions than the encoder meant.
  EXPECT_EQ(d->scanOrder0[0].pos, p1);
  EXPECT_EQ(d->scanOrder0[0].total, 32768u);
  EXPECT_EQ(d->scanOrder0[1].pos, p0);
}

// The decoders take any nonzero chroma flag as chroma, as the encoders do.
TEST(RunLevel4x4, DecodersTakeAnyNonzeroChromaAsChroma) {
  const vlcmodel::ChromaList c({{1, 3}, {2, -1}, {5, 7}, {6, 1}, {14, -2}}, 13, 0, 0);
  // The values rule out narrower tests of the flag: 2 has a clear low bit, the negative ones fail
  // a comparison with > 0, and INT32_MIN has only its top bit set.
  for (int32_t chroma : {1, 2, -1, 7, INT32_MIN, INT32_MAX})
    for (int wide = 0; wide < 2; ++wide) {
      SCOPED_TRACE("chroma " + std::to_string(chroma) + (wide ? " 32-bit" : " 16-bit"));
      StateBuf d;
      vlcmodel::ChromaList::prepare(d.get(), 13);
      In in(vlcmodel::pack(c.bits));
      uint32_t n = 0;
      int32_t d32[16] = {};
      int16_t d16[16] = {};
      const RvxStatus st =
          wide ? rvxiVLCDecode4x4_JPEGXR_1u32s_C1R(&in.p, &in.acc, &in.count, 1, d32, 16, chroma, &n, d.get())
               : rvxiVLCDecode4x4_JPEGXR_1u16s_C1R(&in.p, &in.acc, &in.count, 1, d16, 8, chroma, &n, d.get());
      ASSERT_EQ(st, rvxStatusOk);
      EXPECT_EQ(n, 5u);
      EXPECT_EQ(in.consumed(), c.bits.size());
      for (int p = 1; p < 16; ++p) {
        const int i = 4 * vlcmodel::kPlace[p][1] + vlcmodel::kPlace[p][0];
        EXPECT_EQ(wide ? d32[i] : d16[i], c.want[p]) << p;
      }
      // The statistics show which tables were used, since decoding through the luma tables would
      // update other discriminants.
      for (int k = 13; k < 21; ++k) {
        EXPECT_EQ(d->disc1[k], c.after.t[k].d1) << "table " << k;
        EXPECT_EQ(d->disc2[k], c.after.t[k].d2) << "table " << k;
      }
    }
}

// A level beyond the escape's reach (magnitude above 2^30 + 1, which in the
// 32-bit block encoders only modelBits 0 allows) is refused with -7 before
// anything is written, even the entry flush; 2^30 + 1 itself is coded, and
// -2^31 with modelBits 1 is the level -2^30 that decodes back with scale 2.
TEST(RunLevel4x4, LevelsBeyondTheEscapeAreRefused) {
  // With modelBits 1 even the extremes fit: the magnitude of INT32_MIN becomes 2^31 / 2 = 2^30 and
  // that of INT32_MAX 2^30 - 1, both within the limit of 2^30 + 1.
  struct Case {
    int32_t v;
    uint32_t modelBits;
    RvxStatus want;
  } cases[] = {
      {(1 << 30) + 2, 0, rvxStatusOutOfRange}, {-(1 << 30) - 2, 0, rvxStatusOutOfRange},
      {INT32_MAX, 0, rvxStatusOutOfRange},     {INT32_MIN, 0, rvxStatusOutOfRange},
      {(1 << 30) + 1, 0, rvxStatusOk},         {-(1 << 30) - 1, 0, rvxStatusOk},
      {INT32_MIN, 1, rvxStatusOk},             {INT32_MAX, 1, rvxStatusOk},
  };
  for (const Case& c : cases)
    for (int flex = 0; flex < 2; ++flex) {
      SCOPED_TRACE("v " + std::to_string(c.v) + " modelBits " + std::to_string(c.modelBits) +
                   (flex ? " Flex" : ""));
      StateBuf s;
      RvxiVLCState_JPEGXR saved;
      memcpy(&saved, s.get(), sizeof saved);
      int32_t blk[16] = {};
      // The reference is used again after encoding; a single hit on a fresh state does not move
      // place 3, so it still names the same position.
      const RvxiScanEntry_JPEGXR& e = s->scanOrder0[3];
      blk[4 * e.y + e.x] = c.v;
      // A second, codable value makes the accepted blocks hold two levels; it stays in the list
      // with modelBits 1, where -5 becomes -2.
      blk[4 * s->scanOrder0[9].y + s->scanOrder0[9].x] = -5;
      Out o;
      const bool refused = c.want != rvxStatusOk;
      o.acc = refused ? 0xABCDE000u : 0;  // 20 pending bits: a word would go out on entry
      o.count = refused ? 20 : 0;
      uint32_t fb[16];
      for (uint32_t& f : fb) f = 0xDEADBEEF;
      int32_t num = 99;
      const RvxStatus st =
          flex ? rvxiVLCEncode4x4Flex_JPEGXR_32s1u_C1R(blk, 16, 0, c.modelBits, 0, fb, &o.p, &o.acc,
                                                       &o.count, &num, s.get())
               : rvxiVLCEncode4x4_JPEGXR_32s1u_C1R(blk, 16, 0, c.modelBits, &o.p, &o.acc, &o.count,
                                                   &num, s.get());
      ASSERT_EQ(st, c.want);
      // A refused call must leave all outputs and the state as they were, so that the caller can
      // code the block again with a larger modelBits.
      if (refused) {
        EXPECT_EQ(o.p, o.buf.data());
        EXPECT_EQ(o.buf[0], 0xEE);
        EXPECT_EQ(o.acc, 0xABCDE000u);
        EXPECT_EQ(o.count, 20u);
        EXPECT_EQ(num, 99);
        for (uint32_t f : fb) EXPECT_EQ(f, 0xDEADBEEFu);
        EXPECT_EQ(memcmp(&saved, s.get(), sizeof saved), 0);
        continue;
      }
      EXPECT_EQ(num, 2);
      // Back with scale 2^modelBits: the level times the scale, modulo 2^32.
      In in(o.finish());
      StateBuf d;
      int32_t dst[16] = {};
      uint32_t n = 0;
      ASSERT_EQ(rvxiVLCDecode4x4_JPEGXR_1u32s_C1R(&in.p, &in.acc, &in.count, 1u << c.modelBits, dst,
                                                  16, 0, &n, d.get()),
                rvxStatusOk);
      EXPECT_EQ(n, 2u);
      // The magnitude is taken in 64 bits because INT32_MIN has none in 32. INT32_MAX with
      // modelBits 1 returns as (2^30 - 1) * 2 = 2^31 - 2, without its low bit, while INT32_MIN
      // comes back exactly.
      const int64_t level = (c.v < 0 ? -1 : 1) * (std::llabs(int64_t(c.v)) >> c.modelBits);
      EXPECT_EQ(dst[4 * e.y + e.x], int32_t(uint32_t(level) << c.modelBits));
    }
}

}  // namespace
