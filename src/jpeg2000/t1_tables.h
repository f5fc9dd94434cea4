// Constant tables of tier-1 coding.  The context tables are evaluated at
// compile time from the rules of ISO/IEC 15444-1 Tables D.1 to D.4; the MQ
// probability states are Table C.2.  Nothing is computed at load time.
#ifndef RVXJ_JPEG2000_T1_TABLES_H
#define RVXJ_JPEG2000_T1_TABLES_H

#include <stddef.h>
#include <stdint.h>

#include <array>

// One probability state of the MQ coder (ISO/IEC 15444-1 Table C.2).
struct RvxiMQStateEntry {
  uint32_t qe;
  uint32_t nmps;
  uint32_t nlps;
  uint32_t swtch;
};

// Table C.2: Qe, next state after an MPS, after an LPS, MPS exchange.
inline constexpr RvxiMQStateEntry rvxJ2KMQStates[47] = {
    {0x5601, 1, 1, 1},   {0x3401, 2, 6, 0},   {0x1801, 3, 9, 0},   {0x0AC1, 4, 12, 0},
    {0x0521, 5, 29, 0},  {0x0221, 38, 33, 0}, {0x5601, 7, 6, 1},   {0x5401, 8, 14, 0},
    {0x4801, 9, 14, 0},  {0x3801, 10, 14, 0}, {0x3001, 11, 17, 0}, {0x2401, 12, 18, 0},
    {0x1C01, 13, 20, 0}, {0x1601, 29, 21, 0}, {0x5601, 15, 14, 1}, {0x5401, 16, 14, 0},
    {0x5101, 17, 15, 0}, {0x4801, 18, 16, 0}, {0x3801, 19, 17, 0}, {0x3401, 20, 18, 0},
    {0x3001, 21, 19, 0}, {0x2801, 22, 19, 0}, {0x2401, 23, 20, 0}, {0x2201, 24, 21, 0},
    {0x1C01, 25, 22, 0}, {0x1801, 26, 23, 0}, {0x1601, 27, 24, 0}, {0x1401, 28, 25, 0},
    {0x1201, 29, 26, 0}, {0x1101, 30, 27, 0}, {0x0AC1, 31, 28, 0}, {0x09C1, 32, 29, 0},
    {0x08A1, 33, 30, 0}, {0x0521, 34, 31, 0}, {0x0441, 35, 32, 0}, {0x02A1, 36, 33, 0},
    {0x0221, 37, 34, 0}, {0x0141, 38, 35, 0}, {0x0111, 39, 36, 0}, {0x0085, 40, 37, 0},
    {0x0049, 41, 38, 0}, {0x0025, 42, 39, 0}, {0x0015, 43, 40, 0}, {0x0009, 44, 41, 0},
    {0x0005, 45, 42, 0}, {0x0001, 45, 43, 0}, {0x5601, 46, 46, 0}};

// A context as one index, 2 x state + MPS: Table C.2 with the MPS folded
// in, giving the next index after an MPS and after an LPS (the exchange
// applied), so that coding and decoding touch one byte per context.
struct RvxiMQIndexEntry {
  uint16_t qe;
  uint8_t nmps, nlps;
};
constexpr std::array<RvxiMQIndexEntry, 94> rvxJ2KMakeMQIndex() {
  std::array<RvxiMQIndexEntry, 94> t{};
  for (uint32_t i = 0; i < 94; ++i) {
    const RvxiMQStateEntry& s = rvxJ2KMQStates[i >> 1];
    const uint32_t m = i & 1;
    t[i].qe = static_cast<uint16_t>(s.qe);
    t[i].nmps = static_cast<uint8_t>(2 * s.nmps + m);
    t[i].nlps = static_cast<uint8_t>(2 * s.nlps + (m ^ s.swtch));
  }
  return t;
}
inline constexpr std::array<RvxiMQIndexEntry, 94> rvxJ2KMQIndex = rvxJ2KMakeMQIndex();
// The next index of index x, at 4x + k: k = 0 after an LPS, 1 after an MPS
// that renormalises, 2 after an MPS that does not (x itself); one load
// instead of a choice that would follow the decision.
constexpr std::array<uint8_t, 4 * 94> rvxJ2KMakeMQNext() {
  std::array<uint8_t, 4 * 94> t{};
  const std::array<RvxiMQIndexEntry, 94> e = rvxJ2KMakeMQIndex();
  for (uint32_t x = 0; x < 94; ++x) {
    t[4 * x] = e[x].nlps;
    t[4 * x + 1] = e[x].nmps;
    t[4 * x + 2] = t[4 * x + 3] = static_cast<uint8_t>(x);
  }
  return t;
}
inline constexpr std::array<uint8_t, 4 * 94> rvxJ2KMQNext = rvxJ2KMakeMQNext();

// Context 0 uniform, 1 run-length, 2..10 zero coding, 11..15 sign, 16..18
// refinement.
inline constexpr uint32_t rvxJ2KCtxInitState[19] = {46, 3, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
inline constexpr uint32_t rvxJ2KCtxInitMPS[19] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

namespace t1gen {

// Table D.1 for an index of neighbour bits: 0-3 diagonals, 4-5 vertical,
// 6-7 horizontal.  Returns 2 + the context label.
enum class ZcKind { H, V, D };
constexpr uint32_t zcLabel(int i, ZcKind kind) {
  int h = ((i >> 6) & 1) + ((i >> 7) & 1);
  int v = ((i >> 4) & 1) + ((i >> 5) & 1);
  const int d = (i & 1) + ((i >> 1) & 1) + ((i >> 2) & 1) + ((i >> 3) & 1);
  if (kind == ZcKind::V) {
    const int t = h;
    h = v;
    v = t;
  }
  int label;
  if (kind != ZcKind::D) {
    if (h == 2) label = 8;
    else if (h == 1) label = v >= 1 ? 7 : d >= 1 ? 6 : 5;
    else if (v == 2) label = 4;
    else if (v == 1) label = 3;
    else label = d >= 2 ? 2 : d == 1 ? 1 : 0;
  } else {
    const int hv = h + v;
    if (d >= 3) label = 8;
    else if (d == 2) label = hv >= 1 ? 7 : 6;
    else if (d == 1) label = hv >= 2 ? 5 : hv == 1 ? 4 : 3;
    else label = hv >= 2 ? 2 : hv == 1 ? 1 : 0;
  }
  return 2 + static_cast<uint32_t>(label);
}

template <ZcKind K>
constexpr std::array<uint32_t, 256> makeZc() {
  std::array<uint32_t, 256> t{};
  for (int i = 0; i < 256; ++i) t[i] = zcLabel(i, K);
  return t;
}

// Tables D.2 and D.3.  Index bits 0-3: significance of below, above, right,
// left; bit 4 refined (unused); bits 5-8: their signs.
constexpr std::array<uint32_t, 512> makeSc() {
  std::array<uint32_t, 512> t{};
  for (int i = 0; i < 512; ++i) {
    auto contrib = [i](int bit) { return ((i >> bit) & 1) ? (((i >> (bit + 5)) & 1) ? -1 : 1) : 0; };
    int v = contrib(0) + contrib(1);
    int h = contrib(2) + contrib(3);
    v = v > 1 ? 1 : v < -1 ? -1 : v;
    h = h > 1 ? 1 : h < -1 ? -1 : h;
    uint32_t label, x = 0;
    if (h < 0) {
      x = 1;
      h = -h;
      v = -v;
    }
    if (h == 1) label = v == 1 ? 13 : v == 0 ? 12 : 11;
    else if (v == 0) label = 9;
    else {
      label = 10;
      x = v < 0 ? 1 : 0;
    }
    t[i] = (label + 2) | (x << 31);
  }
  return t;
}

// Table D.4: 16 first refinement without significant neighbours, 17 with,
// 18 for later refinements.
constexpr std::array<uint32_t, 512> makeMr() {
  std::array<uint32_t, 512> t{};
  for (int i = 0; i < 512; ++i) t[i] = (i & 0x100) ? 18 : (i & 0xFF) ? 17 : 16;
  return t;
}


template <size_t N, class F>
constexpr std::array<int32_t, N> makeDist(F f) {
  std::array<int32_t, N> t{};
  for (size_t i = 0; i < N; ++i) t[i] = f(static_cast<int32_t>(i));
  return t;
}
// Reductions of squared error in units of 2^(2p), 13 fraction bits, for the
// six magnitude bits below plane p (f = i/64) or plane p and those six
// (r = i/64): significance (1+f)^2 - (f-1/2)^2, refinement (r-1)^2 minus
// the error after it; the lossless forms leave no error.
constexpr auto kDistSig = makeDist<64>([](int32_t i) { return 384 * (16 + i); });
constexpr auto kDistSigFinal = makeDist<64>([](int32_t i) { return 2 * (64 + i) * (64 + i); });
constexpr auto kDistMR = makeDist<128>([](int32_t i) { return i < 64 ? 128 * (48 - i) : 128 * (i - 80); });
constexpr auto kDistMRFinal = makeDist<128>([](int32_t i) { return 2 * (i - 64) * (i - 64); });

}  // namespace t1gen


inline constexpr std::array<uint32_t, 256> rvxJ2KZCTableH = t1gen::makeZc<t1gen::ZcKind::H>();
inline constexpr std::array<uint32_t, 256> rvxJ2KZCTableV = t1gen::makeZc<t1gen::ZcKind::V>();
inline constexpr std::array<uint32_t, 256> rvxJ2KZCTableD = t1gen::makeZc<t1gen::ZcKind::D>();
inline constexpr std::array<uint32_t, 512> rvxJ2KSCTable = t1gen::makeSc();
inline constexpr std::array<uint32_t, 512> rvxJ2KMRTable = t1gen::makeMr();
inline constexpr std::array<int32_t, 64> rvxJ2KDistSig = t1gen::kDistSig;
inline constexpr std::array<int32_t, 64> rvxJ2KDistSigFinal = t1gen::kDistSigFinal;
inline constexpr std::array<int32_t, 128> rvxJ2KDistMR = t1gen::kDistMR;
inline constexpr std::array<int32_t, 128> rvxJ2KDistMRFinal = t1gen::kDistMRFinal;

static_assert(rvxJ2KZCTableH[0] == 2 && rvxJ2KZCTableV[0] == 2 && rvxJ2KZCTableD[0] == 2,
              "zero coding, empty neighbourhood");
static_assert(rvxJ2KZCTableH[255] == 10 && rvxJ2KZCTableV[255] == 10 && rvxJ2KZCTableD[255] == 10,
              "zero coding, full neighbourhood");
static_assert(rvxJ2KSCTable[0] == 11, "sign coding, empty neighbourhood");

#endif
