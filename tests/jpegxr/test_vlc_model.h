// A slow model of the JPEG XR adaptive run/level coding, written for the
// tests from the coding rules alone: code words as strings of '0' and '1'
// read from the standard's code list, the adaptation rule, the scan orders
// and the symbol grammar.  It shares no code or table with the library.
#ifndef RVXJ_TESTS_JPEGXR_VLC_MODEL_H
#define RVXJ_TESTS_JPEGXR_VLC_MODEL_H

#include <stdint.h>
#include <string.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/testutil.h"
#include "rvxj.h"

namespace vlcmodel {

// codes[alphabet][code][symbol] = code word, most significant bit first.
using CodeList = std::map<int, std::map<int, std::map<int, std::string>>>;

inline const CodeList& codes() {
  static const CodeList list = [] {
    CodeList c;
    const std::string path = rvxtest::dataPath("jpegxr/jpegxr-vlc-codes.tsv");
    std::ifstream f(path);
    if (!f) throw std::runtime_error("cannot read the test input " + path);
    std::string line;
    std::getline(f, line);  // header
    while (std::getline(f, line)) {
      std::istringstream is(line);
      int a, code, sym, len;
      std::string bits;
      if (is >> a >> code >> sym >> len >> bits) c[a][code][sym] = bits;
    }
    return c;
  }();
  return list;
}

inline int wordLen(int alphabet, int code, int sym) {
  return int(codes().at(alphabet).at(code).at(sym).size());
}

// Alphabet sizes of the 21 tables.
inline const int kTypes[21] = {5, 4, 8, 7, 7, 12, 6, 6, 12, 6, 6, 7, 7, 12, 6, 6, 12, 6, 6, 7, 7};

struct Table {
  int alphabet = 0, index = 0, initialised = 0;
  int32_t upper = 0, lower = 0, d1 = 0, d2 = 0;
  int codes() const { return int(vlcmodel::codes().at(alphabet).size()); }
  bool usesD2() const { return alphabet == 6 || alphabet == 12; }
  int initialIndex() const { return usesD2() ? 1 : 0; }
  // Statistics of one coded symbol: disc1 gains the bits that the next lower
  // code would have taken minus those of the current one, disc2 the bits of
  // the current code minus those of the next higher (for 6 and 12 symbols;
  // at the ends the nearest pair stands in).
  void count(int sym, bool both) {
    const int n = codes();
    int lo = index > 1 ? index : 1;  // pair (lo - 1, lo)
    if (n == 2) lo = 1;
    d1 += wordLen(alphabet, lo - 1, sym) - wordLen(alphabet, lo, sym);
    if (both && usesD2()) {
      const int hi = index + 1 < n - 1 ? index + 1 : n - 1;  // pair (hi - 1, hi)
      d2 += wordLen(alphabet, hi - 1, sym) - wordLen(alphabet, hi, sym);
    }
  }
  void adapt() {
    if (!initialised) {
      initialised = 1;
      d1 = d2 = 0;
      index = initialIndex();
    }
    // Never past either end (a discriminant above 2^30 at the last code).
    if (d1 < lower && index > 0) {
      --index;
      d1 = d2 = 0;
    } else if ((usesD2() ? d2 : d1) > upper && index < codes() - 1) {
      ++index;
      d1 = d2 = 0;
    } else {
      d1 = std::max(-64, std::min(64, d1));
      d2 = std::max(-64, std::min(64, d2));
    }
    lower = index == 0 ? INT_MIN : -8;
    upper = index == codes() - 1 ? (1 << 30) : 8;
  }
};

// Coefficient number -> (column, row) in a 4x4 block.
inline const int kPlace[16][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {3, 0}, {2, 0}, {3, 1}, {2, 1},
                                  {0, 3}, {1, 3}, {0, 2}, {1, 2}, {3, 3}, {2, 3}, {3, 2}, {2, 2}};
inline const int kInitialOrder[3][16] = {
    {0, 10, 2, 12, 5, 9, 4, 8, 1, 13, 6, 15, 14, 3, 11, 7},   // order 0
    {0, 5, 10, 12, 1, 2, 8, 4, 6, 9, 3, 14, 13, 7, 11, 15},   // order 1
    {0, 1, 4, 5, 2, 8, 6, 9, 3, 12, 10, 7, 13, 11, 14, 15}};  // order 2 (lowpass)

struct Scan {
  uint32_t total[16];
  int pos[16];
  explicit Scan(int order) {
    for (int i = 0; i < 16; ++i) {
      pos[i] = kInitialOrder[order][i];
      total[i] = i == 0 ? 32767 : uint32_t(34 - 2 * i);
    }
  }
  // A nonzero coefficient went through place i.
  void hit(int i, bool compareFirst) {
    ++total[i];
    if ((i >= 2 || compareFirst) && total[i] > total[i - 1]) {
      std::swap(total[i], total[i - 1]);
      std::swap(pos[i], pos[i - 1]);
    }
  }
};

// The adaptive state: 21 tables made ready as Init does.
struct State {
  Table t[21];
  State() {
    for (int k = 0; k < 21; ++k) t[k].alphabet = kTypes[k];
    adapt(0);
    adapt(1);
  }
  void adapt(int group) {
    if (group == 0) {
      t[0].adapt();
      for (int k = 5; k <= 12; ++k) t[k].adapt();
    } else {
      for (int k = 13; k <= 20; ++k) t[k].adapt();
    }
  }
};

// A coefficient of a list: its location (16 - N for the first position of a
// list of N, 15 for the last) and its signed level.
struct Coef {
  int loc;
  int64_t level;
};

class Writer {
 public:
  std::string bits;
  void put(const std::string& b) { bits += b; }
  void put(uint64_t v, int n) {
    for (int i = n - 1; i >= 0; --i) bits += ((v >> i) & 1) ? '1' : '0';
  }
  // Stats: 0 none (runs), 1 disc1 only (levels), 2 both (index symbols).
  void code(State& s, int k, int sym, int stats) {
    Table& t = s.t[k];
    put(vlcmodel::codes().at(t.alphabet).at(t.index).at(sym));
    if (stats) t.count(sym, stats == 2);
  }
};

// Run r (zero positions passed over) starting at location `start`.
inline void putRun(Writer& w, State& s, int r, int start) {
  const int m = 15 - start;
  if (m == 1) return;
  if (m <= 4) {
    if (r < m)
      w.put(std::string(r - 1, '0') + "1");
    else
      w.put(std::string(m - 1, '0'));
    return;
  }
  // Bins: for a maximum of 11-15, 7-10 and 5-6, the base run of each symbol
  // and its number of extra bits.
  static const int base[3][5] = {{1, 2, 3, 5, 7}, {1, 2, 3, 5, 7}, {1, 2, 3, 4, 5}};
  static const int extra[3][5] = {{0, 0, 1, 1, 3}, {0, 0, 1, 1, 2}, {0, 0, 0, 0, 1}};
  const int bin = m >= 11 ? 0 : m >= 7 ? 1 : 2;
  int sym = 4;
  while (sym > 0 && base[bin][sym] > r) --sym;
  w.code(s, 0, sym, 0);
  w.put(uint64_t(r - base[bin][sym]), extra[bin][sym]);
}

// Magnitude a >= 2 with level table k.
inline void putLevel(Writer& w, State& s, int k, uint64_t a) {
  const uint64_t n = a - 2;
  static const int base[6] = {2, 3, 4, 6, 10, 14};
  static const int extra[6] = {0, 0, 1, 2, 2, 2};
  if (n < 16) {
    int m = 5;
    while (uint64_t(base[m]) > a) --m;
    w.code(s, k, m, 1);
    w.put(a - base[m], extra[m]);
    return;
  }
  w.code(s, k, 6, 1);
  int len = 0;
  while ((n >> (len + 1)) != 0) ++len;  // floor(log2 n)
  const int u = len - 4;
  if (u <= 14) {
    w.put(u, 4);
  } else if (u <= 17) {
    w.put(15, 4);
    w.put(u - 15, 2);
  } else {
    w.put(15, 4);
    w.put(3, 2);
    w.put(u - 18, 3);
  }
  w.put(n - (uint64_t(1) << len), len);
}

// Codes a list (locations strictly increasing, all within firstLoc..15) with
// the first-index table base (+3 for chroma), index tables base+1+ctx
// (chroma base+4+ctx) and level tables base+6+ctx.
inline void encodeList(Writer& w, State& s, const std::vector<Coef>& c, int firstLoc, int base,
                       bool chroma) {
  const int first = base + (chroma ? 3 : 0), index = first + 1, level = base + 6;
  auto follow = [&](size_t j) {  // 0 last, 1 next location directly, 2 a run first
    if (j + 1 == c.size()) return 0;
    return c[j + 1].loc == c[j].loc + 1 ? 1 : 2;
  };
  const bool atFirst = c[0].loc == firstLoc;
  const bool big0 = std::llabs(c[0].level) > 1;
  const int s0 = (atFirst ? 1 : 0) + (big0 ? 2 : 0) + 4 * follow(0);
  w.code(s, first, s0, 2);
  int ctx = atFirst && follow(0) == 1;
  w.put(c[0].level < 0 ? "1" : "0");
  if (big0) putLevel(w, s, level + ctx, uint64_t(std::llabs(c[0].level)));
  if (!atFirst) putRun(w, s, c[0].loc - firstLoc, firstLoc);
  for (size_t j = 1; j < c.size(); ++j) {
    const int start = c[j - 1].loc + 1;
    if (c[j].loc > start) putRun(w, s, c[j].loc - start, start);
    const bool big = std::llabs(c[j].level) > 1;
    const int idx = (big ? 1 : 0) + 2 * follow(j);
    if (c[j].loc < 14) {
      w.code(s, index + ctx, idx, 2);
    } else if (c[j].loc == 14) {
      static const char* kLast2[4] = {"0", "110", "10", "111"};
      w.put(kLast2[idx]);
    } else {
      w.put(idx ? "1" : "0");
    }
    w.put(c[j].level < 0 ? "1" : "0");
    ctx = ctx && follow(j) == 1;
    if (big) putLevel(w, s, level + ctx, uint64_t(std::llabs(c[j].level)));
  }
}

// Packs a bit string into 16-bit words, high byte first, padded with zeros.
inline std::vector<uint8_t> pack(const std::string& bits) {
  std::vector<uint8_t> out((bits.size() + 15) / 16 * 2, 0);
  for (size_t i = 0; i < bits.size(); ++i)
    if (bits[i] == '1') out[i / 8] |= uint8_t(0x80 >> (i % 8));
  return out;
}

// ---- helpers of the coder tests ----

// A state record on the heap, filled with a pattern, then (by default) made
// ready with every scan order reset and the given order selected.
struct StateBuf {
  std::unique_ptr<RvxiVLCState_JPEGXR> p{new RvxiVLCState_JPEGXR};
  explicit StateBuf(bool ready = true, int order = 0) {
    memset(p.get(), 0x5A, sizeof(*p));
    if (!ready) return;
    rvxiVLCInit_JPEGXR(p.get());
    for (int o = 0; o < 3; ++o) rvxiVLCScanReset_JPEGXR(p.get(), o);
    rvxiVLCScanSet_JPEGXR(p.get(), order);
  }
  RvxiVLCState_JPEGXR* operator->() { return p.get(); }
  RvxiVLCState_JPEGXR* get() { return p.get(); }
};

// Encoder position over a buffer.
struct Out {
  std::vector<uint8_t> buf = std::vector<uint8_t>(1 << 16, 0xEE);
  uint8_t* p = buf.data();
  uint32_t acc = 0, count = 0;
  // The caller's last word: the pending bits, zero-padded.
  std::vector<uint8_t> finish() {
    if (count) {
      *p++ = uint8_t(acc >> 24);
      *p++ = uint8_t(acc >> 16);
      acc = count = 0;
    }
    return std::vector<uint8_t>(buf.data(), p);
  }
  // The bits written so far: the written bytes, then the pending ones.
  std::string bits() const {
    std::string b;
    for (const uint8_t* q = buf.data(); q < p; ++q)
      for (int i = 7; i >= 0; --i) b += char('0' + ((*q >> i) & 1));
    for (uint32_t i = 0; i < count; ++i) b += char('0' + ((acc >> (31 - i)) & 1));
    return b;
  }
};

// Decoder position over a copy of a stream with a zero read-ahead margin.
struct In {
  std::vector<uint8_t> buf;
  const uint16_t* p;
  uint32_t acc = 0, count = 0;
  explicit In(const std::vector<uint8_t>& s) : buf(s) {
    buf.resize(s.size() + 8, 0);
    p = reinterpret_cast<const uint16_t*>(buf.data());
  }
  // Bits consumed so far.
  size_t consumed() const {
    return (reinterpret_cast<const uint8_t*>(p) - buf.data()) * 8 - count;
  }
};

inline std::string word(int alphabet, int code, int sym) {
  return codes().at(alphabet).at(code).at(sym);
}

// A list coded with the chroma tables once the chroma first-index table
// (base + 3) has moved to code 2, so that its code words differ from those
// of the luma table: the bits, the state after them, and the values by
// coefficient number as a decoder places them through the scan of `order`
// (place 1 compared with place 0); `fill` where nothing is placed.
struct ChromaList {
  std::string bits;
  State after;
  int64_t want[16];
  ChromaList(const std::vector<Coef>& list, int base, int order, int64_t fill) {
    after.t[base + 3].d2 = 100;
    after.adapt(base == 5 ? 0 : 1);
    State luma = after;
    Writer w, wl;
    encodeList(w, after, list, 1, base, true);
    encodeList(wl, luma, list, 1, base, false);
    bits = w.bits;
    if (after.t[base + 3].index != 2 || wl.bits == bits) throw std::logic_error("tables not apart");
    Scan scan(order);
    for (int64_t& x : want) x = fill;
    for (const Coef& c : list) {
      want[scan.pos[c.loc]] = c.level;
      scan.hit(c.loc, true);
    }
  }
  // The same move on a library state.
  static void prepare(RvxiVLCState_JPEGXR* s, int base) {
    s->disc2[base + 3] = 100;
    rvxiVLCAdapt_JPEGXR(s, base == 5 ? 0 : 1);
  }
};

}  // namespace vlcmodel

#endif
