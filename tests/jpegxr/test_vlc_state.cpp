// The constant code tables against the standard's code list, and the
// adaptive state (Init, table adaptation, scan orders) against the model.
#include <gtest/gtest.h>
#include <string.h>

#include <memory>
#include <random>

#include "jpegxr/test_vlc_model.h"
#include "jpegxr/vlc_own.h"
#include "rvxj.h"

namespace {

using vlcmodel::codes;

// Each test calls Init itself, so it can tell what Init writes from what it leaves as it was in
// the buffer.
struct StateBuf : vlcmodel::StateBuf {
  StateBuf() : vlcmodel::StateBuf(false) {}
};

// Maps an alphabet size to the first index of the rvxVLC tables, for example 7 to 3. Callers index
// with the result directly, so only the six sizes listed may be passed.
int slotOf(int alphabet) {
  const int slots[] = {4, 5, 6, 7, 8, 12};
  for (int i = 0; i < 6; ++i)
    if (slots[i] == alphabet) return i;
  return -1;
}

// Walks a decode table as its format describes: 32 entries by the next 5
// bits, symbol * 8 + length or j - 32768, then one bit per pair.
int walk(const int16_t* table, const std::string& bits, int* used) {
  // The bits are read most significant first. An entry that is not negative resolves the code at
  // once: 28 is symbol 3 with length 4, since 28 >> 3 is 3 and 28 & 7 is 4.
  const int e = table[std::stoi(bits.substr(0, 5), nullptr, 2)];
  if (e >= 0) {
    *used = e & 7;
    return e >> 3;
  }
  // A negative entry leads to a pair of entries at j. An entry of -32736 gives j = 32, the first
  // place after the 32 direct entries, and a next bit of 1 then reads table[33].
  int at = 5, j = e + 32768;
  for (;;) {
    const int f = table[j + (bits[at++] - '0')];
    // Entries in the pairs hold the bare symbol without a length, so the number of bits read
    // serves as the length. The string must be long enough for the whole code, hence the padding
    // to 32 bits in the caller.
    if (f >= 0) {
      *used = at;
      return f;
    }
    j = f + 32768;
  }
}

TEST(VLCTables, EncodeTablesHoldEveryCodeWordOfTheList) {
  int words = 0;
  for (int slot = 0; slot < 6; ++slot)
    for (int c = 0; c < 5; ++c) {
      const int alphabet = (int[]){4, 5, 6, 7, 8, 12}[slot];
      // An alphabet may have fewer than five codes. The places of the missing ones must hold null
      // pointers in both table sets.
      const bool listed = codes().at(alphabet).count(c) != 0;
      EXPECT_EQ(rvxVLCEncodeTables_JPEGXR[slot][c] != nullptr, listed) << alphabet << "/" << c;
      EXPECT_EQ(rvxVLCDecodeTables_JPEGXR[slot][c] != nullptr, listed) << alphabet << "/" << c;
    }
  for (const auto& [alphabet, list] : codes())
    for (const auto& [c, syms] : list) {
      // Entry 0 is the number of symbols, then symbol s has its code word at 1 + 2s and its length
      // at 2 + 2s. The word is right-aligned: "0011" is stored as 3 with length 4, so only the
      // length keeps the leading zeros.
      const uint32_t* e = rvxVLCEncodeTables_JPEGXR[slotOf(alphabet)][c];
      ASSERT_NE(e, nullptr);
      EXPECT_EQ(e[0], uint32_t(alphabet));
      ASSERT_EQ(syms.size(), size_t(alphabet));
      for (const auto& [s, bits] : syms) {
        EXPECT_EQ(e[1 + 2 * s], std::stoul(bits, nullptr, 2)) << alphabet << "/" << c << "/" << s;
        EXPECT_EQ(e[2 + 2 * s], bits.size()) << alphabet << "/" << c << "/" << s;
        ++words;
      }
    }
  // The loops follow the model's list, so a shortened list would pass unnoticed without this
  // total.
  EXPECT_EQ(words, 128);
}

TEST(VLCTables, EveryCodeIsCompleteAndPrefixFree) {
  for (const auto& [alphabet, list] : codes())
    for (const auto& [c, syms] : list) {
      const uint32_t* e = rvxVLCEncodeTables_JPEGXR[slotOf(alphabet)][c];
      uint64_t kraft = 0;  // in units of 2^-16
      for (int s = 0; s < alphabet; ++s) {
        // A code of length L fills 2^(16 - L) units. Lengths 1, 2, 3, 3 give 32768 + 16384 + 8192
        // + 8192 = 65536, a complete code in which every bit string leads to a symbol.
        kraft += uint64_t(1) << (16 - e[2 + 2 * s]);
        for (int t = 0; t < alphabet; ++t) {
          // A shorter t is skipped here and gets its turn when s and t change places. Equal
          // lengths stay in, with a shift of 0, so duplicate code words are found too.
          if (t == s || e[2 + 2 * t] < e[2 + 2 * s]) continue;
          // Cuts the word of t to the length of s: 011 against a two-bit word becomes 01, and
          // equality would make s a prefix of t.
          EXPECT_NE(e[1 + 2 * t] >> (e[2 + 2 * t] - e[2 + 2 * s]), e[1 + 2 * s])
              << alphabet << "/" << c << ": " << s << " is a prefix of " << t;
        }
      }
      EXPECT_EQ(kraft, uint64_t(1) << 16) << alphabet << "/" << c;
    }
}

TEST(VLCTables, DecodeTablesResolveEveryCodeWord) {
  std::mt19937 rng(7);
  for (const auto& [alphabet, list] : codes())
    for (const auto& [c, syms] : list) {
      const int16_t* table = rvxVLCDecodeTables_JPEGXR[slotOf(alphabet)][c];
      for (const auto& [s, bits] : syms)
        for (int trial = 0; trial < 8; ++trial) {
          // Random bits after the code show that the result depends on the code alone. The fixed
          // seed makes a failure repeatable.
          std::string padded = bits;
          while (padded.size() < 32) padded += char('0' + (rng() & 1));
          int used = 0;
          EXPECT_EQ(walk(table, padded, &used), s) << alphabet << "/" << c << " " << bits;
          EXPECT_EQ(used, int(bits.size()));
          // The same through the decoder's lookup on a packed stream.
          const std::vector<uint8_t> stream = vlcmodel::pack(padded);
          OwnBitReader r{stream.data(), 0, 0};
          ownrj_BitLoad(r);
          EXPECT_EQ(ownrj_VLCDecodeSymbol(r, table), s);
          // This amounts to count = bits loaded - bits used. With 4 bytes loaded and a 5-bit code,
          // count is 27 and both sides are 5.
          EXPECT_EQ(32 - int(r.count), 0 + int(bits.size()) - (int(r.p - stream.data()) * 8 - 32));
        }
    }
}

TEST(VLCTables, DeltaRowsAreLengthDifferencesOfNeighbouringCodes) {
  for (const auto& [alphabet, list] : codes()) {
    const int n = int(list.size());
    for (int r = 0; r < 5; ++r) {
      const int32_t* row = rvxVLCDeltaTables_JPEGXR[slotOf(alphabet)][r];
      // Row r compares code r - 1 with code r, so row 0 has no neighbour below and n codes give n
      // - 1 rows.
      ASSERT_EQ(row != nullptr, r >= 1 && r < n) << alphabet << " row " << r;
      if (!row) continue;
      for (int s = 0; s < alphabet; ++s)
        EXPECT_EQ(row[s], vlcmodel::wordLen(alphabet, r - 1, s) - vlcmodel::wordLen(alphabet, r, s));
    }
  }
}

// ---- state ----

// The library's table k matches the model's: index, bounds, discriminants,
// and pointers to the code of that index (checked by content).
void expectTable(RvxiVLCState_JPEGXR* s, const vlcmodel::Table& m, int k) {
  SCOPED_TRACE("table " + std::to_string(k));
  // Type and index must agree before the index picks the word list below. ASSERT leaves only this
  // helper, so a caller that wants to stop has to ask HasFatalFailure.
  ASSERT_EQ(s->vlc[k].type, m.alphabet);
  ASSERT_EQ(s->vlc[k].tableIndex, m.index);
  EXPECT_EQ(s->vlc[k].initialised, m.initialised);
  EXPECT_EQ(s->vlc[k].upperBound, m.upper);
  EXPECT_EQ(s->vlc[k].lowerBound, m.lower);
  EXPECT_EQ(s->disc1[k], m.d1);
  EXPECT_EQ(s->disc2[k], m.d2);
  const auto& words = codes().at(m.alphabet).at(m.index);
  ASSERT_NE(s->pEncodeTable[k], nullptr);
  for (int sym = 0; sym < m.alphabet; ++sym) {
    EXPECT_EQ(s->pEncodeTable[k][2 + 2 * sym], words.at(sym).size());
    // Statistics rows as the model counts them.
    vlcmodel::Table probe = m;
    // With both discriminants cleared, counting one symbol leaves just that symbol's contribution,
    // which is what a delta row entry holds.
    probe.d1 = probe.d2 = 0;
    probe.count(sym, true);
    EXPECT_EQ(s->pDelta1[k][sym], probe.d1) << "symbol " << sym;
    if (m.usesD2()) {
      EXPECT_EQ(s->pDelta2[k][sym], probe.d2) << "symbol " << sym;
    }
  }
  // The decode table is compared by address, so the state must point to the shared constant table
  // and not to a copy.
  EXPECT_EQ(s->pDecodeTable[k], rvxVLCDecodeTables_JPEGXR[slotOf(m.alphabet)][m.index]);
}

TEST(VLCState, SizeAndInit) {
  int32_t size = 0;
  EXPECT_EQ(rvxiVLCGetStateSize_JPEGXR(&size), rvxStatusOk);
  EXPECT_EQ(size, 2208);
  // The reported size may be larger than the struct but must never be smaller, as callers allocate
  // by it.
  EXPECT_LE(sizeof(RvxiVLCState_JPEGXR), size_t(size));
  EXPECT_EQ(rvxiVLCGetStateSize_JPEGXR(nullptr), rvxStatusNullPointer);
  EXPECT_EQ(rvxiVLCInit_JPEGXR(nullptr), rvxStatusNullPointer);

  StateBuf s;
  ASSERT_EQ(rvxiVLCInit_JPEGXR(s.get()), rvxStatusOk);
  const vlcmodel::State m;
  for (int k = 0; k < 21; ++k) {
    // Tables 1 to 4 are checked for their type only, and the adaptation tests pass over them.
    if (k >= 1 && k <= 4) {
      EXPECT_EQ(s->vlc[k].type, vlcmodel::kTypes[k]);
      continue;
    }
    expectTable(s.get(), m.t[k], k);
  }
  // First-index and index tables at code 1, bounds -8 and 8; runs and levels
  // at code 0, bounds INT_MIN and 8.
  for (int k : {5, 6, 7, 8, 9, 10, 13, 14, 15, 16, 17, 18}) {
    EXPECT_EQ(s->vlc[k].tableIndex, 1);
    EXPECT_EQ(s->vlc[k].lowerBound, -8);
    EXPECT_EQ(s->vlc[k].upperBound, 8);
  }
  for (int k : {0, 11, 12, 19, 20}) {
    EXPECT_EQ(s->vlc[k].tableIndex, 0);
    // No discriminant is below INT_MIN, so this bound keeps a table at code 0 from moving down.
    EXPECT_EQ(s->vlc[k].lowerBound, INT_MIN);
    EXPECT_EQ(s->vlc[k].upperBound, 8);
  }
  EXPECT_EQ(s->pScan, s->scanLowpass);
  const RvxiScanEntry_JPEGXR* orders[3] = {s->scanOrder0, s->scanOrder1, s->scanLowpass};
  for (int o = 0; o < 3; ++o)
    for (int i = 0; i < 16; ++i) {
      const int p = vlcmodel::kInitialOrder[o][i];
      EXPECT_EQ(orders[o][i].pos, uint32_t(p));
      EXPECT_EQ(orders[o][i].x, uint32_t(vlcmodel::kPlace[p][0]));
      EXPECT_EQ(orders[o][i].y, uint32_t(vlcmodel::kPlace[p][1]));
      EXPECT_EQ(orders[o][i].total, 0x5A5A5A5Au);  // left for ScanReset
    }
}

// Random discriminants before every adaptation, the same in the library and
// in the model; every table walks through all its codes.
TEST(VLCState, AdaptationFollowsTheRuleStepByStep) {
  StateBuf s;
  ASSERT_EQ(rvxiVLCInit_JPEGXR(s.get()), rvxStatusOk);
  vlcmodel::State m;
  std::mt19937 rng(11);
  int seen[21][5] = {};
  const int32_t extremes[] = {INT_MIN, -1000, -65, -64, -9, -8, -7, 0, 7, 8, 9, 64, 65, 1000,
                              (1 << 30), (1 << 30) + 1, INT_MAX};
  for (int step = 0; step < 3000; ++step) {
    const int group = int(rng() & 1);
    for (int k = 0; k < 21; ++k) {
      // Group 0 adapts tables 0 and 5 to 12, group 1 tables 13 to 20. Only the chosen group gets
      // new discriminants.
      if ((group == 0) != (k == 0 || (k >= 5 && k <= 12))) continue;
      if (k >= 1 && k <= 4) continue;
      int32_t d1, d2;
      // One draw in eight takes values at the edges of the bounds, the clamp and 2^30. The others
      // lie in -20..20, on both sides of -8 and 8, so that tables move often in both directions.
      if (rng() % 8 == 0) {
        d1 = extremes[rng() % 17];
        d2 = extremes[rng() % 17];
      } else {
        d1 = int32_t(rng() % 41) - 20;
        d2 = int32_t(rng() % 41) - 20;
      }
      s->disc1[k] = m.t[k].d1 = d1;
      s->disc2[k] = m.t[k].d2 = d2;
    }
    ASSERT_EQ(rvxiVLCAdapt_JPEGXR(s.get(), group), rvxStatusOk);
    m.adapt(group);
    for (int k = 0; k < 21; ++k) {
      if (k >= 1 && k <= 4) continue;
      // Tables of the other group are compared as well, so an adaptation that touched them would
      // show.
      expectTable(s.get(), m.t[k], k);
      if (HasFatalFailure()) return;
      seen[k][m.t[k].index] = 1;
    }
  }
  // Guards the random walk itself: a table that never reached some code would leave that code's
  // bounds and pointers untested.
  for (int k = 5; k < 21; ++k)
    for (int c = 0; c < int(codes().at(vlcmodel::kTypes[k]).size()); ++c)
      EXPECT_TRUE(seen[k][c]) << "table " << k << " never at code " << c;
}

// Cases of the rule with their expected outcome.
TEST(VLCState, AdaptationCases) {
  // Expected values are written out rather than taken from the model. The tests are strict: table
  // 14 with disc2 = 9 moves up and resets both values to 0, while with 8 it stays and disc1 = 100
  // is clamped to 64.
  struct Case {
    int k, index;
    int32_t d1, d2;
    int wantIndex;
    int32_t wantD1, wantD2;
  } cases[] = {
      {13, 4, 0, 1000, 4, 0, 64},     // last code: no move up, clamped
      {13, 4, -9, 0, 3, 0, 0},        // moves down
      {19, 0, INT_MIN, 0, 0, -64, 0}, // code 0 never moves down
      {14, 2, -9, 100, 1, 0, 0},      // the lower test comes first
      {14, 1, 0, 9, 2, 0, 0},         // 6 symbols move up on disc2
      {14, 1, 100, 8, 1, 64, 8},      // disc1 plays no part going up
      {19, 0, 9, 0, 1, 0, 0},         // 7 symbols move up on disc1
      {0, 0, 9, 0, 1, 0, 0},          // the run table too
      {0, 1, 1000, -1000, 1, 64, -64},// last of two codes
      {13, 4, 0, INT_MAX, 4, 0, 64},  // beyond 2^30 at the last code: stays in the table
      {19, 1, (1 << 30) + 1, 0, 1, 64, 0},
  };
  for (const Case& c : cases) {
    StateBuf s;
    rvxiVLCInit_JPEGXR(s.get());
    vlcmodel::State m;
    // Walk the table to the wanted code first.
    while (m.t[c.k].index != c.index) {
      // One adaptation moves a table by at most one code, so the loop steps towards the wanted
      // one.
      const bool up = m.t[c.k].index < c.index;
      const int group = c.k >= 13 ? 1 : 0;
      s->disc1[c.k] = m.t[c.k].d1 = up ? 0 : -100;
      s->disc2[c.k] = m.t[c.k].d2 = 0;
      // Going up sets both discriminants, because which of the two decides depends on the
      // alphabet. Going down needs only disc1 below -8.
      if (up) s->disc1[c.k] = m.t[c.k].d1 = 100, s->disc2[c.k] = m.t[c.k].d2 = 100;
      rvxiVLCAdapt_JPEGXR(s.get(), group);
      m.adapt(group);
    }
    ASSERT_EQ(s->vlc[c.k].tableIndex, c.index);
    s->disc1[c.k] = c.d1;
    s->disc2[c.k] = c.d2;
    rvxiVLCAdapt_JPEGXR(s.get(), c.k >= 13 ? 1 : 0);
    EXPECT_EQ(s->vlc[c.k].tableIndex, c.wantIndex) << "table " << c.k;
    EXPECT_EQ(s->disc1[c.k], c.wantD1) << "table " << c.k;
    EXPECT_EQ(s->disc2[c.k], c.wantD2) << "table " << c.k;
  }
}

TEST(VLCState, ScanSetResetAndStatuses) {
  StateBuf s;
  rvxiVLCInit_JPEGXR(s.get());
  RvxiVLCState_JPEGXR before;
  memcpy(&before, s.get(), sizeof before);
  for (int32_t bad : {2, -1, 3, INT_MIN, INT_MAX})
    EXPECT_EQ(rvxiVLCAdapt_JPEGXR(s.get(), bad), rvxStatusOutOfRange) << bad;
  for (int32_t bad : {3, -1, 100}) {
    EXPECT_EQ(rvxiVLCScanSet_JPEGXR(s.get(), bad), rvxStatusOutOfRange);
    EXPECT_EQ(rvxiVLCScanReset_JPEGXR(s.get(), bad), rvxStatusOutOfRange);
  }
  EXPECT_EQ(memcmp(&before, s.get(), sizeof before), 0);
  EXPECT_EQ(rvxiVLCAdapt_JPEGXR(nullptr, 5), rvxStatusNullPointer);
  EXPECT_EQ(rvxiVLCScanSet_JPEGXR(nullptr, 5), rvxStatusNullPointer);
  EXPECT_EQ(rvxiVLCScanReset_JPEGXR(nullptr, 5), rvxStatusNullPointer);

  RvxiScanEntry_JPEGXR* orders[3] = {s->scanOrder0, s->scanOrder1, s->scanLowpass};
  for (int o = 0; o < 3; ++o) {
    EXPECT_EQ(rvxiVLCScanSet_JPEGXR(s.get(), o), rvxStatusOk);
    EXPECT_EQ(s->pScan, orders[o]);
  }
  // Reset restores the totals of one order only and keeps its sequence.
  std::swap(s->scanOrder1[3], s->scanOrder1[4]);
  RvxiScanEntry_JPEGXR order1[16];
  memcpy(order1, s->scanOrder1, sizeof order1);
  ASSERT_EQ(rvxiVLCScanReset_JPEGXR(s.get(), 1), rvxStatusOk);
  const vlcmodel::Scan fresh(1);
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(s->scanOrder1[i].total, fresh.total[i]);
    EXPECT_EQ(s->scanOrder1[i].pos, order1[i].pos);
    EXPECT_EQ(s->scanOrder1[i].x, order1[i].x);
    EXPECT_EQ(s->scanOrder0[i].total, 0x5A5A5A5Au);
  }
  // Init again restores the sequences but not the totals.
  ASSERT_EQ(rvxiVLCInit_JPEGXR(s.get()), rvxStatusOk);
  EXPECT_EQ(s->scanOrder1[3].pos, uint32_t(vlcmodel::kInitialOrder[1][3]));
  EXPECT_EQ(s->scanOrder1[3].total, fresh.total[3]);
}

}  // namespace
