// Internal interface of the JPEG XR coefficient coders: the constant tables
// that encoders and decoders share, the bit reader and writer of the stream
// of 16-bit words, and the list coders that the exported functions wrap.
#ifndef RVXJ_JPEGXR_VLC_OWN_H
#define RVXJ_JPEGXR_VLC_OWN_H

#include <stddef.h>
#include <stdint.h>

#include "../core/own.h"
#include "vlc_tables.h"

constexpr int kVLCTables = 21;
constexpr int32_t kVLCStateSize = 2208;

// Alphabet size of each adaptive table.  Table 0 codes runs; 5-12 are the
// lowpass set and 13-20 the 4x4 set (first index luma, index luma x2, first
// index chroma, index chroma x2, level x2); 1-4 are typed but never used.
inline constexpr int32_t rvxVLCTableTypes_JPEGXR[kVLCTables] = {
    5, 4, 8, 7, 7, 12, 6, 6, 12, 6, 6, 7, 7, 12, 6, 6, 12, 6, 6, 7, 7};
// Per alphabet slot (4, 5, 6, 7, 8, 12 symbols): number of codes and the
// initial code; the initial code is also the flag that the upward test uses
// disc2 (alphabets 6 and 12).
inline constexpr int32_t rvxVLCTableCount_JPEGXR[kVLCAlphabetSlots] = {1, 2, 4, 2, 2, 5};
inline constexpr int32_t rvxVLCInitIndex_JPEGXR[kVLCAlphabetSlots] = {0, 0, 1, 0, 0, 1};

// Table numbers of the list sets.
constexpr int kRunTable = 0;
constexpr int kLowpassBase = 5;
constexpr int kBlockBase = 13;

// Column and row of coefficient number p in a 4x4 block: x = [p][0], y = [p][1].
inline constexpr uint8_t rvxCoefPlace_JPEGXR[16][2] = {
    {0, 0}, {1, 0}, {0, 1}, {1, 1}, {3, 0}, {2, 0}, {3, 1}, {2, 1},
    {0, 3}, {1, 3}, {0, 2}, {1, 2}, {3, 3}, {2, 3}, {3, 2}, {2, 2}};
// Initial scan orders as coefficient numbers: [0] lowpass (order 2),
// [1] order 1, [2] order 0.
inline constexpr uint8_t rvxScanOrderInit_JPEGXR[3][16] = {
    {0, 1, 4, 5, 2, 8, 6, 9, 3, 12, 10, 7, 13, 11, 14, 15},
    {0, 5, 10, 12, 1, 2, 8, 4, 6, 9, 3, 14, 13, 7, 11, 15},
    {0, 10, 2, 12, 5, 9, 4, 8, 1, 13, 6, 15, 14, 3, 11, 7}};
// Scan totals after a reset: place 0 is never passed, then 34 - 2i.
inline constexpr uint32_t rvxScanTotalsInit_JPEGXR[16] = {
    32767, 32, 30, 28, 26, 24, 22, 20, 18, 16, 14, 12, 10, 8, 6, 4};

// Level symbols 0-5: magnitude base and extra bits; symbol 6 escapes.
inline constexpr uint32_t rvxAbsLevelBase_JPEGXR[6] = {2, 3, 4, 6, 10, 14};
inline constexpr uint32_t rvxAbsLevelBits_JPEGXR[6] = {0, 0, 1, 2, 2, 2};
// Run symbols per bin (bin 0: maximum run 11-15, 1: 7-10, 2: 5-6).
inline constexpr uint32_t rvxRunBase_JPEGXR[3][5] = {
    {1, 2, 3, 5, 7}, {1, 2, 3, 5, 7}, {1, 2, 3, 4, 5}};
inline constexpr uint32_t rvxRunBits_JPEGXR[3][5] = {
    {0, 0, 1, 1, 3}, {0, 0, 1, 1, 2}, {0, 0, 0, 0, 1}};
constexpr int ownrj_RunBin(int maxRun) { return maxRun >= 11 ? 0 : maxRun >= 7 ? 1 : 2; }

// Index at location 14 (a fixed code): symbol -> (word, length).
inline constexpr uint8_t rvxIndexLast2Code_JPEGXR[4][2] = {{0, 1}, {6, 3}, {2, 2}, {7, 3}};

// Order of the FlexBits fields, as coefficient numbers (0, the DC, first and
// never coded).
inline constexpr uint8_t rvxFLCOrder_JPEGXR[16] = {0, 5, 1, 6, 10, 12, 8, 14, 2, 4, 3, 7,
                                                   9, 13, 11, 15};

// Largest magnitude that the escape code can carry: 2^29 + 2 + (2^29 - 1).
constexpr uint32_t kMaxEscapeMagnitude = (1u << 30) + 1;

// Address of row r of a 4x4 block whose step is an unsigned byte distance.
template <class T>
inline T* ownrj_BlockRow(T* base, uint32_t step, uint32_t r) {
  using Byte = typename std::conditional<std::is_const<T>::value, const uint8_t, uint8_t>::type;
  return reinterpret_cast<T*>(reinterpret_cast<Byte*>(base) + size_t(step) * r);
}

inline uint32_t ownrj_Magnitude(int32_t v) {
  return v < 0 ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v);
}

// ---- bit stream of 16-bit words, most significant bit first ----

// Decoder position: the next word to load, the valid bits at the top of the
// accumulator and their number (at least 16 between operations).
struct OwnBitReader {
  const uint8_t* p;
  uint32_t acc;
  uint32_t count;
};

inline void ownrj_BitLoad(OwnBitReader& r) {
  if (r.count < 16) {
    const uint32_t w = (uint32_t(r.p[0]) << 8) | r.p[1];
    r.acc |= w << (16 - r.count);
    r.p += 2;
    r.count += 16;
  }
}
// The next k bits, 1 <= k <= 16.
inline uint32_t ownrj_BitPeek(const OwnBitReader& r, uint32_t k) { return r.acc >> (32 - k); }
// Consumes n bits, 0 <= n <= 16, and refills.
inline void ownrj_BitSkip(OwnBitReader& r, uint32_t n) {
  r.acc <<= n;
  r.count -= n;
  ownrj_BitLoad(r);
}
inline uint32_t ownrj_BitGet(OwnBitReader& r, uint32_t n) {
  if (n == 0) return 0;
  const uint32_t v = ownrj_BitPeek(r, n);
  ownrj_BitSkip(r, n);
  return v;
}
inline uint32_t ownrj_BitGet1(OwnBitReader& r) {
  const uint32_t v = r.acc >> 31;
  ownrj_BitSkip(r, 1);
  return v;
}

// Resolves one code word through a decode table (vlc_tables.h).
inline int ownrj_VLCDecodeSymbol(OwnBitReader& r, const int16_t* table) {
  int e = table[ownrj_BitPeek(r, 5)];
  if (e >= 0) {
    ownrj_BitSkip(r, uint32_t(e) & 7);
    return e >> 3;
  }
  ownrj_BitSkip(r, 5);
  do {
    e = table[e + 32768 + int(ownrj_BitGet1(r))];
  } while (e < 0);
  return e;
}

// Encoder position: the next byte to write and the pending bits at the top
// of the accumulator (at most 16 between operations).
struct OwnBitWriter {
  uint8_t* p;
  uint32_t acc;
  uint32_t count;
};

inline void ownrj_BitFlush(OwnBitWriter& w) {
  if (w.count > 16) {
    w.p[0] = uint8_t(w.acc >> 24);
    w.p[1] = uint8_t(w.acc >> 16);
    w.p += 2;
    w.acc <<= 16;
    w.count -= 16;
  }
}
// Appends the n low bits of v, 0 <= n <= 16.
inline void ownrj_PutBits_JPEGXR(OwnBitWriter& w, uint32_t v, uint32_t n) {
  if (n == 0) return;
  w.acc |= (v & ((1u << n) - 1)) << (32 - w.count - n);
  w.count += n;
  ownrj_BitFlush(w);
}
// Appends up to 32 bits as two fields of at most 16.
inline void ownrj_PutLongBits_JPEGXR(OwnBitWriter& w, uint32_t v, uint32_t n) {
  if (n > 16) {
    ownrj_PutBits_JPEGXR(w, v >> (n - 16), 16);
    n -= 16;
  }
  ownrj_PutBits_JPEGXR(w, v, n);
}

// Checks and loads of the caller's position: -8 for a null pointer, -7 for
// a count above 32.
inline RvxStatus ownrj_CheckPosition(const void* ppStream, const void* pStream, const void* pAcc,
                                     const uint32_t* pCount) {
  if (!ppStream || !pStream || !pAcc || !pCount) return rvxStatusNullPointer;
  if (*pCount > 32) return rvxStatusOutOfRange;
  return rvxStatusOk;
}
inline OwnBitReader ownrj_ReaderOpen(const uint16_t* const* ppStream, const uint32_t* pAcc,
                                     const uint32_t* pCount) {
  OwnBitReader r{reinterpret_cast<const uint8_t*>(*ppStream), *pAcc, *pCount};
  ownrj_BitLoad(r);
  return r;
}
inline void ownrj_ReaderClose(const OwnBitReader& r, const uint16_t** ppStream, uint32_t* pAcc,
                              uint32_t* pCount) {
  *ppStream = reinterpret_cast<const uint16_t*>(r.p);
  *pAcc = r.acc;
  *pCount = r.count;
}
inline OwnBitWriter ownrj_WriterOpen(uint8_t* const* ppStream, const uint32_t* pAcc,
                                     const uint32_t* pCount) {
  OwnBitWriter w{*ppStream, *pAcc, *pCount};
  ownrj_BitFlush(w);
  return w;
}
inline void ownrj_WriterClose(const OwnBitWriter& w, uint8_t** ppStream, uint32_t* pAcc,
                              uint32_t* pCount) {
  *ppStream = w.p;
  *pAcc = w.acc;
  *pCount = w.count;
}

// ---- adaptive state ----

// The record is caller memory, so every field that selects a table or a
// place is bounded where it is used: a corrupted record codes wrongly or is
// refused, but reads and writes stay within the constant tables, the record
// and the caller's buffers.  For records that Init and Adapt maintain the
// bounds change nothing.

// Alphabet slot of each table, from its fixed alphabet (the record's
// `type` is not read).
inline constexpr uint8_t rvxVLCTableSlot_JPEGXR[kVLCTables] = {1, 0, 4, 3, 3, 5, 2, 2, 5, 2, 2,
                                                               3, 3, 5, 2, 2, 5, 2, 2, 3, 3};
static_assert([] {
  for (int k = 0; k < kVLCTables; ++k)
    if (rvxVLCTableSlot_JPEGXR[k] != ownrj_VLCAlphabetSlot(rvxVLCTableTypes_JPEGXR[k])) return false;
  return true;
}());

// A table index kept within the codes of the alphabet.
inline int32_t ownrj_VLCClampIndex(int32_t t, int32_t count) {
  return t < 0 ? 0 : t >= count ? count - 1 : t;
}

// The current code of table k as the coders use it: derived from the
// table's index (clamped), not from the table pointers of the record, which
// Adapt sets to the same tables.
inline const OwnVLCCode& ownrj_VLCCode(const RvxiVLCState_JPEGXR* pState, int k) {
  const int slot = rvxVLCTableSlot_JPEGXR[k];
  return rvxVLCCodes_JPEGXR[slot][ownrj_VLCClampIndex(pState->vlc[k].tableIndex,
                                                      rvxVLCTableCount_JPEGXR[slot])];
}

// The scan order of the 4x4 block coders, or null when pScan is not one of
// the record's own three orders (a moved, copied or corrupted record).
inline RvxiScanEntry_JPEGXR* ownrj_VLCCurrentScan(RvxiVLCState_JPEGXR* pState) {
  RvxiScanEntry_JPEGXR* scan = pState->pScan;
  return scan == pState->scanLowpass || scan == pState->scanOrder1 || scan == pState->scanOrder0
             ? scan
             : nullptr;
}

// Column, row and coefficient number of a scan entry, kept within a 4x4
// block and a 16-value array.
inline uint32_t ownrj_ScanX(const RvxiScanEntry_JPEGXR& e) { return e.x & 3; }
inline uint32_t ownrj_ScanY(const RvxiScanEntry_JPEGXR& e) { return e.y & 3; }
inline uint32_t ownrj_ScanPos(const RvxiScanEntry_JPEGXR& e) { return e.pos & 15; }

// One adaptation step of table k (first use, then at most one move).
void ownrj_VLCAdaptTable_JPEGXR(RvxiVLCState_JPEGXR* pState, int k);

// Scan adaptation after a coefficient went through place q (q >= 1): its
// total rises, and it moves before place q - 1 when it is now greater.
inline void ownrj_ScanCount(RvxiScanEntry_JPEGXR* scan, int q) {
  scan[q].total += 1;
  if (scan[q].total > scan[q - 1].total) {
    const RvxiScanEntry_JPEGXR t = scan[q];
    scan[q] = scan[q - 1];
    scan[q - 1] = t;
  }
}

// ---- list coders ----

// Tables of one list: first-index table F, index tables I and I + 1, level
// tables V and V + 1.
struct OwnListTables {
  int first, index, level;
};
inline OwnListTables ownrj_ListTables(int base, bool chroma) {
  const int c = chroma ? 3 : 0;
  return {base + c, base + 1 + c, base + 6};
}

// The codes of the tables of one list, taken once per call.
struct OwnListCodes {
  const OwnVLCCode *run, *first, *index[2], *level[2];
  OwnListCodes(const RvxiVLCState_JPEGXR* s, OwnListTables t)
      : run(&ownrj_VLCCode(s, kRunTable)),
        first(&ownrj_VLCCode(s, t.first)),
        index{&ownrj_VLCCode(s, t.index), &ownrj_VLCCode(s, t.index + 1)},
        level{&ownrj_VLCCode(s, t.level), &ownrj_VLCCode(s, t.level + 1)} {}
};

// A decoded coefficient: its location (16 - N for the first position of a
// list of N, 15 for the last), sign and magnitude.
struct OwnDecodedCoef {
  uint32_t loc;
  uint32_t negative;
  uint32_t magnitude;
};

// Decodes one run/level list whose first location is firstLoc into coef[]
// (at most 15 entries) and returns the number decoded.  *pOverrun is set
// when the list ran past location 15 (the coefficients returned all lie
// within the list).
int ownrj_VLCDecodeRunLevel_JPEGXR(OwnBitReader& r, RvxiVLCState_JPEGXR* pState,
                                   uint32_t firstLoc, OwnListTables t, OwnDecodedCoef* coef,
                                   bool* pOverrun);

// Appends the length field of an escaped level from n >> 5 and returns u,
// the number of bits of n >> 5; n then has u + 4 bits below its leading one.
uint32_t ownrj_VLCPutEscapeLevel_JPEGXR(OwnBitWriter& w, uint32_t high);

// Codes n >= 1 pairs as one run/level list whose first location is firstLoc.
void ownrj_VLCEncodeRunLevel_JPEGXR(OwnBitWriter& w, RvxiVLCState_JPEGXR* pState,
                                    const RvxiRunLevelPair_JPEGXR* pPairs, int n,
                                    uint32_t firstLoc, OwnListTables t);

// A pair list within the coders' contract: every run at least 0, every
// level nonzero and within the escape's reach (2^30 + 1), and the pairs fit
// `positions` positions.
inline bool ownrj_PairListFits(const RvxiRunLevelPair_JPEGXR* pPairs, uint32_t numPairs,
                               int positions) {
  int64_t used = 0;
  for (uint32_t j = 0; j < numPairs; ++j) {
    const uint32_t a = ownrj_Magnitude(pPairs[j].level);
    if (pPairs[j].run < 0 || a == 0 || a > kMaxEscapeMagnitude) return false;
    used += int64_t(pPairs[j].run) + 1;
    if (used > positions) return false;
  }
  return true;
}

// Scan and split of the encoders, in two steps so that a block can be
// refused before anything is written.  Gathering reads the coefficients of
// places 1-15 of a scan order (a visit of place i later swaps only places
// i - 1 and i, so every place still holds its entry of the call's start when
// it is visited) and marks those whose magnitude reaches 2^modelBits.
struct OwnScanSplit {
  int32_t v[16];
  uint32_t significant;  // bit i: place i
};
template <class Read>
inline OwnScanSplit ownrj_VLCScanGather_JPEGXR(Read read, const RvxiScanEntry_JPEGXR* scan,
                                               uint32_t modelBits) {
  OwnScanSplit g;
  g.v[0] = 0;
  g.significant = 0;
  for (int i = 1; i < 16; ++i) {
    g.v[i] = read(scan[i]);
    g.significant |= uint32_t((ownrj_Magnitude(g.v[i]) >> modelBits) != 0) << i;
  }
  return g;
}
// True when every level (magnitude >> modelBits) is within the escape's
// reach; only a 32-bit coefficient above 2^30 + 1 with modelBits 0 is not.
inline bool ownrj_VLCScanLevelsFit(const OwnScanSplit& g, uint32_t modelBits) {
  if (modelBits > 0) return true;
  uint32_t most = 0;
  for (int i = 1; i < 16; ++i) {
    const uint32_t a = ownrj_Magnitude(g.v[i]);
    most = a > most ? a : most;
  }
  return most <= kMaxEscapeMagnitude;
}
// Makes a (run, level) pair of every significant coefficient (level =
// magnitude >> modelBits with the coefficient's sign), counts it at its
// place (compared with the place before from place 2 on) and, when flex is
// given, writes the FlexBits value of every coefficient at its number:
// significant ((a mod 2^modelBits) >> trimBits) * 2; otherwise q = a >>
// trimBits, 0 when q is 0, else q * 4 + 2 * negative + 1.  Returns the
// number of pairs.
inline int ownrj_VLCScanSplit_JPEGXR(const OwnScanSplit& g, RvxiScanEntry_JPEGXR* scan,
                                     uint32_t modelBits, uint32_t trimBits, uint32_t* flex,
                                     RvxiRunLevelPair_JPEGXR* pairs) {
  // The values and FlexBits are gathered first, without branches, and the
  // pairs and the adaptation then walk the significant places only.
  uint32_t significant = g.significant;
  if (flex) {
    const uint32_t low = (1u << modelBits) - 1;
    for (int i = 1; i < 16; ++i) {
      const uint32_t a = ownrj_Magnitude(g.v[i]);
      const uint32_t q = a >> trimBits;
      const uint32_t below = q ? q * 4 + (g.v[i] < 0 ? 2u : 0u) + 1 : 0;
      flex[ownrj_ScanPos(scan[i])] = (significant >> i) & 1 ? ((a & low) >> trimBits) << 1 : below;
    }
  }
  int n = 0, prev = 0;
  while (significant) {
    const int i = __builtin_ctz(significant);
    significant &= significant - 1;
    const uint32_t level = ownrj_Magnitude(g.v[i]) >> modelBits;
    pairs[n].run = i - prev - 1;
    pairs[n].level = g.v[i] < 0 ? int32_t(0u - level) : int32_t(level);
    ++n;
    prev = i;
    scan[i].total += 1;
    if (i >= 2 && scan[i].total > scan[i - 1].total) {
      const RvxiScanEntry_JPEGXR t = scan[i];
      scan[i] = scan[i - 1];
      scan[i - 1] = t;
    }
  }
  return n;
}

#endif
