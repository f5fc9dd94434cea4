// A plain MQ coder written straight from the flowcharts of ISO/IEC 15444-1
// Annex C (INITENC, CODEMPS, CODELPS, RENORME, BYTEOUT, FLUSH; INITDEC,
// BYTEIN, DECODE, RENORMD), with its own copy of Table C.2, as an
// independent reference for the library's coder.
#ifndef RVXJ_TESTS_JPEG2000_T1_REFERENCE_H
#define RVXJ_TESTS_JPEG2000_T1_REFERENCE_H

#include <stdint.h>

#include <vector>

namespace t1ref {

// Codes binary decisions into bytes and back with an adaptive arithmetic coder. For a decision,
// Encoder and Decoder take the kTable row named by the caller's Contexts, split the interval A by
// its qe and, when A is renormalised, move the context to nmps or nlps. Contexts has no initial
// values, so reset() must run before first use. The decoder needs equal starting contexts and the
// encoder's order of context numbers, and a single flush() ends the encoding.
struct Qe {
  uint32_t qe, nmps, nlps, sw;
};
// ISO/IEC 15444-1 Table C.2.
inline const Qe kTable[47] = {
    {0x5601, 1, 1, 1},   {0x3401, 2, 6, 0},   {0x1801, 3, 9, 0},   {0x0AC1, 4, 12, 0},  {0x0521, 5, 29, 0},
    {0x0221, 38, 33, 0}, {0x5601, 7, 6, 1},   {0x5401, 8, 14, 0},  {0x4801, 9, 14, 0},  {0x3801, 10, 14, 0},
    {0x3001, 11, 17, 0}, {0x2401, 12, 18, 0}, {0x1C01, 13, 20, 0}, {0x1601, 29, 21, 0}, {0x5601, 15, 14, 1},
    {0x5401, 16, 14, 0}, {0x5101, 17, 15, 0}, {0x4801, 18, 16, 0}, {0x3801, 19, 17, 0}, {0x3401, 20, 18, 0},
    {0x3001, 21, 19, 0}, {0x2801, 22, 19, 0}, {0x2401, 23, 20, 0}, {0x2201, 24, 21, 0}, {0x1C01, 25, 22, 0},
    {0x1801, 26, 23, 0}, {0x1601, 27, 24, 0}, {0x1401, 28, 25, 0}, {0x1201, 29, 26, 0}, {0x1101, 30, 27, 0},
    {0x0AC1, 31, 28, 0}, {0x09C1, 32, 29, 0}, {0x08A1, 33, 30, 0}, {0x0521, 34, 31, 0}, {0x0441, 35, 32, 0},
    {0x02A1, 36, 33, 0}, {0x0221, 37, 34, 0}, {0x0141, 38, 35, 0}, {0x0111, 39, 36, 0}, {0x0085, 40, 37, 0},
    {0x0049, 41, 38, 0}, {0x0025, 42, 39, 0}, {0x0015, 43, 40, 0}, {0x0009, 44, 41, 0}, {0x0005, 45, 42, 0},
    {0x0001, 45, 43, 0}, {0x5601, 46, 46, 0}};

struct Contexts {
  uint32_t I[19];
  uint32_t mps[19];
  // The initial states of the tier-1 contexts (ISO/IEC 15444-1 Table D.7).
  void reset() {
    for (int i = 0; i < 19; ++i) {
      I[i] = 0;
      mps[i] = 0;
    }
    I[0] = 46;
    I[1] = 3;
    I[2] = 4;
  }
};

// Between calls A lies in 0x8000 to 0xFFFF, and CT counts the shifts left until byteOut must take
// a byte from C.
struct Encoder {
  uint32_t A = 0x8000, C = 0, CT = 12;
  std::vector<uint8_t> buf{0};  // buf[0] is the byte before the start
  size_t BP = 0;
  void put(uint32_t v) {
    ++BP;
    if (buf.size() <= BP) buf.push_back(0);
    buf[BP] = static_cast<uint8_t>(v);
  }
  void byteOut() {
    // After 0xFF a byte takes only 7 new bits. Bit 27 of C, a possible carry, lands in its top
    // bit, so it never has to ripple into the 0xFF.
    if (buf[BP] == 0xFF) {
      put(C >> 20);
      C &= 0xFFFFF;
      CT = 7;
    } else if (C < 0x8000000) {
      put(C >> 19);
      C &= 0x7FFFF;
      CT = 8;
    } else {
      buf[BP] = static_cast<uint8_t>(buf[BP] + 1);
      if (buf[BP] == 0xFF) {
        // The carry is already in the previous byte; left set, it would be counted again in C >>
        // 20.
        C &= 0x7FFFFFF;
        put(C >> 20);
        C &= 0xFFFFF;
        CT = 7;
      } else {
        put(C >> 19);
        C &= 0x7FFFF;
        CT = 8;
      }
    }
  }
  void renorm() {
    do {
      A <<= 1;
      C <<= 1;
      --CT;
      if (CT == 0) byteOut();
    } while ((A & 0x8000) == 0);
  }
  void encode(Contexts& cx, int c, uint32_t d) {
    const Qe& q = kTable[cx.I[c]];
    if (d == cx.mps[c]) {
      A -= q.qe;
      if ((A & 0x8000) == 0) {
        // From a fresh coder in state 0, A = 0x8000 - 0x5601 = 0x29FF is below qe, so the likelier
        // symbol takes the larger part: A becomes 0x5601, C stays, and one shift gives 0xAC02.
        if (A < q.qe) A = q.qe;
        else C += q.qe;
        cx.I[c] = q.nmps;
        renorm();
      } else {
        C += q.qe;
      }
    } else {
      A -= q.qe;
      if (A < q.qe) C += q.qe;
      else A = q.qe;
      if (q.sw) cx.mps[c] = 1 - cx.mps[c];
      cx.I[c] = q.nlps;
      renorm();
    }
  }
  // FLUSH with SETBITS; a final 0xFF is discarded.
  std::vector<uint8_t> flush() {
    const uint32_t tempc = C + A;
    // Sets low bits of C to 1 while staying below C + A. With nothing coded, 0xFFFF is not below
    // 0x8000, so C becomes 0x7FFF and the output is 0xFF, 0x7F.
    C |= 0xFFFF;
    if (C >= tempc) C -= 0x8000;
    C <<= CT;
    byteOut();
    C <<= CT;
    byteOut();
    std::vector<uint8_t> out(buf.begin() + 1, buf.begin() + static_cast<ptrdiff_t>(BP) + 1);
    if (!out.empty() && out.back() == 0xFF) out.pop_back();
    return out;
  }
};

struct Decoder {
  const uint8_t* d;
  size_t n;
  size_t BP = 0;
  uint32_t A, C, CT;
  Decoder(const uint8_t* data, size_t len) : d(data), n(len) {
    C = static_cast<uint32_t>(at(0)) << 16;
    byteIn();
    C <<= 7;
    CT -= 7;
    A = 0x8000;
  }
  // Reads past the end give 0xFF, which byteIn takes for a marker, so BP stops at n and 1 bits
  // follow without end.
  uint32_t at(size_t i) const { return i < n ? d[i] : 0xFF; }
  void byteIn() {
    if (at(BP) == 0xFF) {
      if (at(BP + 1) > 0x8F) {
        C += 0xFF00;
        CT = 8;
      } else {
        ++BP;
        C += at(BP) << 9;
        CT = 7;
      }
    } else {
      ++BP;
      C += at(BP) << 8;
      CT = 8;
    }
  }
  void renorm() {
    do {
      // Tested before the shift because the constructor can leave CT at 0, when the first byte is
      // 0xFF and the second is at most 0x8F.
      if (CT == 0) byteIn();
      A <<= 1;
      C <<= 1;
      --CT;
    } while ((A & 0x8000) == 0);
  }
  uint32_t decode(Contexts& cx, int c) {
    const Qe& q = kTable[cx.I[c]];
    uint32_t D;
    A -= q.qe;
    if ((C >> 16) < q.qe) {
      if (A < q.qe) {
        D = cx.mps[c];
        cx.I[c] = q.nmps;
      } else {
        D = 1 - cx.mps[c];
        if (q.sw) cx.mps[c] = 1 - cx.mps[c];
        cx.I[c] = q.nlps;
      }
      A = q.qe;
      renorm();
    } else {
      C -= q.qe << 16;
      if ((A & 0x8000) == 0) {
        if (A < q.qe) {
          D = 1 - cx.mps[c];
          if (q.sw) cx.mps[c] = 1 - cx.mps[c];
          cx.I[c] = q.nlps;
        } else {
          D = cx.mps[c];
          cx.I[c] = q.nmps;
        }
        renorm();
      } else {
        D = cx.mps[c];
      }
    }
    return D;
  }
};

}  // namespace t1ref

#endif
