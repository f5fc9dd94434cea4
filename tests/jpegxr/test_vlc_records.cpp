// The adaptive-VLC record is caller memory: corrupted fields give a wrong
// result or a refusal, but every read and write stays within the library's
// tables, the record and the caller's buffers.
#include <gtest/gtest.h>
#include <string.h>

#include <memory>
#include <random>

#include "common/testutil.h"
#include "jpegxr/test_vlc_model.h"
#include "rvxj.h"

namespace {

using vlcmodel::In;
using vlcmodel::Out;
using vlcmodel::StateBuf;

// Table k's pointers are those of a library-built record whose table k is at
// code `index`, walked there by Adapt from Init.
void expectPointersOfCode(RvxiVLCState_JPEGXR* s, int k, int index) {
  StateBuf ref;
  const int group = k >= 13 ? 1 : 0;
  for (int step = 0; step < 5 && ref->vlc[k].tableIndex != index; ++step) {
    const bool up = ref->vlc[k].tableIndex < index;
    ref->disc1[k] = up ? 100 : -100;
    ref->disc2[k] = up ? 100 : 0;
    rvxiVLCAdapt_JPEGXR(ref.get(), group);
  }
  ASSERT_EQ(ref->vlc[k].tableIndex, index);
  EXPECT_EQ(s->pEncodeTable[k], ref->pEncodeTable[k]);
  EXPECT_EQ(s->pDecodeTable[k], ref->pDecodeTable[k]);
  EXPECT_EQ(s->pDelta1[k], ref->pDelta1[k]);
  EXPECT_EQ(s->pDelta2[k], ref->pDelta2[k]);
  EXPECT_EQ(s->vlc[k].lowerBound, ref->vlc[k].lowerBound);
  EXPECT_EQ(s->vlc[k].upperBound, ref->vlc[k].upperBound);
}

// An index outside the codes of the alphabet counts as the nearest code:
// with discriminants 0 Adapt leaves it there, with its own bounds and
// tables.  (tableIndex 1792 on table 0 once read past the encode tables.)
TEST(VLCRecords, TableIndexOutsideTheCodes) {
  const int last[21] = {1, 0, 0, 0, 0, 4, 3, 3, 4, 3, 3, 1, 1, 4, 3, 3, 4, 3, 3, 1, 1};
  for (int k : {0, 5, 6, 11, 13, 14, 19, 20})
    for (int32_t bad : {1792, 5, 4, -1, INT32_MIN, INT32_MAX}) {
      SCOPED_TRACE("table " + std::to_string(k) + " index " + std::to_string(bad));
      StateBuf s;
      s->vlc[k].tableIndex = bad;
      ASSERT_EQ(rvxiVLCAdapt_JPEGXR(s.get(), k >= 13 ? 1 : 0), rvxStatusOk);
      const int want = bad < 0 ? 0 : bad > last[k] ? last[k] : bad;
      EXPECT_EQ(s->vlc[k].tableIndex, want);
      expectPointersOfCode(s.get(), k, want);
    }
}

// The coders take their code tables from the tables' indices alone: a
// record whose table pointers and types are overwritten codes exactly as an
// intact one; an index outside the codes is coded as the nearest code.
TEST(VLCRecords, CodersDoNotFollowTheRecordsTablePointers) {
  const std::vector<vlcmodel::Coef> list = {{1, 3}, {2, -1}, {5, 7}, {6, 1}, {14, -2}};
  const vlcmodel::ChromaList c(list, 13, 0, 0);
  for (int corrupt = 0; corrupt < 3; ++corrupt) {
    SCOPED_TRACE("corruption " + std::to_string(corrupt));
    StateBuf d;
    vlcmodel::ChromaList::prepare(d.get(), 13);
    if (corrupt == 0) {
      memset(d->pEncodeTable, 0x5A, sizeof d->pEncodeTable);
      memset(d->pDecodeTable, 0x00, sizeof d->pDecodeTable);
      memset(d->pDelta1, 0xA5, sizeof d->pDelta1);
      memset(d->pDelta2, 0xFF, sizeof d->pDelta2);
    } else if (corrupt == 1) {
      for (auto& v : d->vlc) v.type = 4;
    } else {
      d->vlc[16].tableIndex = 2 + 5 * 1000;  // beyond the last code (4)
    }
    In in(vlcmodel::pack(c.bits));
    int32_t dst[16] = {};
    uint32_t n = 0;
    ASSERT_EQ(rvxiVLCDecode4x4_JPEGXR_1u32s_C1R(&in.p, &in.acc, &in.count, 1, dst, 16, 1, &n, d.get()),
              rvxStatusOk);
    // The encoder on the block of the list (read through order 0 as it
    // stands at the call's start).
    StateBuf e;
    vlcmodel::ChromaList::prepare(e.get(), 13);
    memcpy(e->pEncodeTable, d->pEncodeTable, sizeof d->pEncodeTable);
    memcpy(e->pDelta1, d->pDelta1, sizeof d->pDelta1);
    memcpy(e->pDelta2, d->pDelta2, sizeof d->pDelta2);
    for (int k = 0; k < 21; ++k) e->vlc[k] = d->vlc[k];
    int32_t blk[16] = {};
    const vlcmodel::Scan fresh(0);
    for (const vlcmodel::Coef& x : list)
      blk[4 * vlcmodel::kPlace[fresh.pos[x.loc]][1] + vlcmodel::kPlace[fresh.pos[x.loc]][0]] = int32_t(x.level);
    Out o;
    int32_t num = 0;
    ASSERT_EQ(rvxiVLCEncode4x4_JPEGXR_32s1u_C1R(blk, 16, 1, 0, &o.p, &o.acc, &o.count, &num, e.get()),
              rvxStatusOk);
    EXPECT_EQ(num, 5);
    if (corrupt == 2) continue;  // a wrong result, within bounds
    EXPECT_EQ(o.bits(), c.bits);
    EXPECT_EQ(n, 5u);
    EXPECT_EQ(in.consumed(), c.bits.size());
    for (int p = 1; p < 16; ++p)
      EXPECT_EQ(dst[4 * vlcmodel::kPlace[p][1] + vlcmodel::kPlace[p][0]], c.want[p]) << p;
  }
}

// pScan must be one of the record's own three orders: anything else (a
// copied or corrupted record) is refused by the 4x4 coders with
// rvxStatusBadState, nothing read from the stream or written.
TEST(VLCRecords, ScanPointerOutsideTheRecordIsRefused) {
  StateBuf other;
  StateBuf s;
  RvxiScanEntry_JPEGXR* const bad[] = {nullptr, s->scanOrder0 + 1, other->scanOrder0,
                                       reinterpret_cast<RvxiScanEntry_JPEGXR*>(&s->disc1[0])};
  for (RvxiScanEntry_JPEGXR* scan : bad) {
    s->pScan = scan;
    RvxiVLCState_JPEGXR saved;
    memcpy(&saved, s.get(), sizeof saved);
    int16_t b16[16];
    int32_t b32[16];
    for (int i = 0; i < 16; ++i) b16[i] = int16_t(b32[i] = 3 * i - 20);
    const uint8_t stream[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    const uint16_t* q = reinterpret_cast<const uint16_t*>(stream);
    uint32_t acc = 0, count = 0, un = 7, fb[16] = {};
    int32_t num = 7;
    EXPECT_EQ(rvxiVLCDecode4x4_JPEGXR_1u16s_C1R(&q, &acc, &count, 1, b16, 8, 0, &un, s.get()),
              rvxStatusBadState);
    EXPECT_EQ(rvxiVLCDecode4x4_JPEGXR_1u32s_C1R(&q, &acc, &count, 1, b32, 16, 0, &un, s.get()),
              rvxStatusBadState);
    Out o;
    o.acc = 0xABCDE000u;
    o.count = 20;
    EXPECT_EQ(rvxiVLCEncode4x4_JPEGXR_16s1u_C1R(b16, 8, 0, 0, &o.p, &o.acc, &o.count, &num, s.get()),
              rvxStatusBadState);
    EXPECT_EQ(rvxiVLCEncode4x4Flex_JPEGXR_32s1u_C1R(b32, 16, 0, 1, 0, fb, &o.p, &o.acc, &o.count,
                                                    &num, s.get()),
              rvxStatusBadState);
    EXPECT_EQ(q, reinterpret_cast<const uint16_t*>(stream));
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(un, 7u);
    EXPECT_EQ(num, 7);
    EXPECT_EQ(o.p, o.buf.data());
    EXPECT_EQ(o.count, 20u);
    for (uint32_t f : fb) EXPECT_EQ(f, 0u);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(b32[i], 3 * i - 20);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(b16[i], 3 * i - 20);
    EXPECT_EQ(memcmp(&saved, s.get(), sizeof saved), 0);
  }
}

// Scan entries whose column, row or coefficient number lie outside a block
// (y = 9 once made the 16-bit decoder write outside it) place and read
// within the block and the 16-value arrays.
TEST(VLCRecords, ScanEntriesOutsideTheBlock) {
  // Decoders: a coefficient at place 1 of order 0 (luma, first index 1), at
  // place 1 of the lowpass order (DC444), with the entries' places corrupted.
  const std::string bits = vlcmodel::word(12, 1, 1) + "0";
  for (uint32_t y : {9u, 4u, 0xFFFFFFFFu}) {
    StateBuf s;
    s->scanOrder0[1].y = y;
    s->scanOrder0[1].x = y + 3;
    rvxtest::Guarded blk(4 * 8);
    In in(vlcmodel::pack(bits));
    uint32_t n = 0;
    ASSERT_EQ(rvxiVLCDecode4x4_JPEGXR_1u16s_C1R(&in.p, &in.acc, &in.count, 1,
                                                reinterpret_cast<int16_t*>(blk.data()), 8, 0, &n,
                                                s.get()),
              rvxStatusOk);
    EXPECT_EQ(n, 1u);
    EXPECT_TRUE(blk.intact()) << "y " << y;
    s->scanLowpass[1].pos = y;
    rvxtest::Guarded low(16 * 4);
    In in2(vlcmodel::pack(bits));
    int32_t num = 0;
    ASSERT_EQ(rvxiVLCDecodeDC444_JPEGXR_1u32s(&in2.p, &in2.acc, &in2.count,
                                              reinterpret_cast<int32_t*>(low.data()), 0, &num, s.get()),
              rvxStatusOk);
    EXPECT_EQ(num, 1);
    EXPECT_TRUE(low.intact()) << "pos " << y;
  }
  // Encoders and the lowpass scan read exact-size heap blocks (outside reads
  // show under the address sanitizer) and write the 16-entry FlexBits list.
  std::mt19937 rng(5);
  for (int trial = 0; trial < 200; ++trial) {
    StateBuf s(true, int(rng() % 3));
    for (RvxiScanEntry_JPEGXR* order : {s->scanOrder0, s->scanOrder1, s->scanLowpass})
      for (int i = 0; i < 16; ++i)
        if (rng() % 4 == 0) {
          order[i].x = rng();
          order[i].y = rng() % 2 ? rng() : rng() % 16;
          order[i].pos = rng() % 2 ? rng() : rng() % 32;
        }
    std::unique_ptr<int16_t[]> b16(new int16_t[16]);
    std::unique_ptr<int32_t[]> b32(new int32_t[16]);
    for (int i = 0; i < 16; ++i) b16[i] = int16_t(b32[i] = int32_t(rng() % 64) - 32);
    rvxtest::Guarded fb(16 * 4);
    uint32_t* flex = reinterpret_cast<uint32_t*>(fb.data());
    RvxiRunLevelPair_JPEGXR pairs[16];
    Out o;
    int32_t num = 0;
    ASSERT_EQ(rvxiVLCEncode4x4Flex_JPEGXR_16s1u_C1R(b16.get(), 8, 0, 1, 0, flex, &o.p, &o.acc,
                                                    &o.count, &num, s.get()),
              rvxStatusOk);
    ASSERT_EQ(rvxiVLCEncode4x4_JPEGXR_32s1u_C1R(b32.get(), 16, 1, 0, &o.p, &o.acc, &o.count, &num,
                                                s.get()),
              rvxStatusOk);
    ASSERT_EQ(rvxiVLCScan4x4DC_JPEGXR_32s(b32.get(), 2, flex, pairs, &num, s.get()), rvxStatusOk);
    ASSERT_TRUE(fb.intact());
  }
}

}  // namespace
