// Fuzz target: the JPEG XR adaptive-VLC record changed by its caller.  A
// valid record is built with the library's own calls (Init, ScanReset of
// every order, ScanSet), then the input drives a sequence of operations:
// overwrites of record fields with fuzzed values and calls of every
// function that takes the record (Adapt, ScanSet, ScanReset, the 4x4
// decoders and encoders, the lowpass decoders, scan and encoders).  The
// record lives in a heap block of exactly its size, as do the stream, the
// blocks, the lists and the outputs, so that any access outside them trips
// AddressSanitizer; a corrupted record may give wrong data or an error
// status, nothing else.
//
// Input: bytes 0-1 the length n of the operation list, then n bytes of
// operations (one selector byte and its arguments each), then the stream
// that the decoders read (an exact-size heap copy).
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <memory>

#include "rvxj.h"

namespace {

// The most one decoder call reads: 15 coefficients of at most 60 bits,
// plus the two words loaded ahead; the most one encoder call writes: 15
// pairs of at most 60 bits and the entry flush.
constexpr size_t kMaxReadBytes = (15 * 60 + 7) / 8 + 2 + 4;
constexpr size_t kMaxWriteBytes = (15 * 60 + 15) / 16 * 2 + 2;

// Values on the edges of the fields' ranges.
const int32_t kEdges[] = {0,  1,  2,  3,  4,   5,   6,     7,     8,      9,          11,        12,
                          13, 14, 15, 16, 17,  20,  21,    31,    32,     33,         64,        65,
                          -1, -2, -8, -9, -64, -65, 32767, 32768, 1 << 30, (1 << 30) + 1, 1792, INT32_MAX,
                          INT32_MIN};

// A broken promise of the library: says which, then aborts.
#define check(ok) checkAt((ok), __LINE__)
inline void checkAt(bool ok, int line) {
  if (!ok) {
    fprintf(stderr, "records_jpegxr: check at line %d failed\n", line);
    abort();
  }
}

// The operation list, read with defaults once it runs out.
struct Ops {
  const uint8_t* p;
  size_t left;
  uint8_t byte() {
    if (!left) return 0;
    --left;
    return *p++;
  }
  int32_t word() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(byte()) << (8 * i);
    return int32_t(v);
  }
  // A fuzzed value or, by its first byte, an edge value.
  int32_t value() {
    const uint8_t how = byte();
    const int32_t v = word();
    return how & 1 ? kEdges[uint32_t(v) % (sizeof kEdges / sizeof kEdges[0])] : v;
  }
};

template <class T>
std::unique_ptr<T[]> exact(size_t n) {
  return std::unique_ptr<T[]>(new T[n]);
}

// A 4x4 block of coefficients from the operation list: small values, or
// raw ones of the full width.
template <class T>
std::unique_ptr<T[]> block(Ops& ops) {
  std::unique_ptr<T[]> b = exact<T>(16);
  const uint8_t kind = ops.byte();
  for (int i = 0; i < 16; ++i) {
    if (kind & 1) {
      b[i] = T(ops.value());
    } else {
      const uint8_t v = ops.byte();
      b[i] = T(int32_t(v & 0x7F) * ((v & 0x80) ? -1 : 1) * ((kind >> 1) + 1));
    }
  }
  return b;
}

struct Run {
  RvxiVLCState_JPEGXR* s;
  const uint8_t* stream;
  size_t streamLen;
  const uint16_t* in;
  uint32_t inAcc = 0, inCount = 0;

  // Decoders read only while the buffer holds the most one call reads.
  bool canRead() const {
    return size_t(stream + streamLen - reinterpret_cast<const uint8_t*>(in)) >= kMaxReadBytes;
  }
  void afterRead(RvxStatus st, const uint16_t* before) {
    check(st == rvxStatusOk);
    check(inCount >= 16 && inCount <= 32);
    check(size_t(reinterpret_cast<const uint8_t*>(in) - reinterpret_cast<const uint8_t*>(before)) <=
          kMaxReadBytes);
  }

  void decode4x4(Ops& ops, bool wide) {
    if (!canRead()) return;
    const uint32_t scale = uint32_t(ops.value());
    const int32_t chroma = ops.value();
    const uint32_t step = (ops.byte() % 4) * 4 * (wide ? 4 : 2) + 4 * (wide ? 4 : 2);
    uint32_t num = 99;
    const uint16_t* before = in;
    const size_t n = (step / (wide ? 4 : 2)) * 3 + 4;
    RvxStatus st;
    if (wide) {
      std::unique_ptr<int32_t[]> dst = exact<int32_t>(n);
      st = rvxiVLCDecode4x4_JPEGXR_1u32s_C1R(&in, &inAcc, &inCount, scale, dst.get(), step, chroma,
                                             &num, s);
    } else {
      std::unique_ptr<int16_t[]> dst = exact<int16_t>(n);
      st = rvxiVLCDecode4x4_JPEGXR_1u16s_C1R(&in, &inAcc, &inCount, scale, dst.get(), step, chroma,
                                             &num, s);
    }
    if (st == rvxStatusBadState) {
      check(in == before && num == 99);
      return;
    }
    afterRead(st, before);
    check(num >= 1 && num <= 16);
  }

  void decodeLowpass(Ops& ops) {
    if (!canRead()) return;
    const uint8_t kind = ops.byte() % 3;
    const int32_t chroma = ops.value();
    const int positions = kind == 0 ? 6 : kind == 1 ? 14 : 16;
    std::unique_ptr<int32_t[]> dst = exact<int32_t>(size_t(positions));
    int32_t num = -1;
    const uint16_t* before = in;
    const RvxStatus st =
        kind == 0   ? rvxiVLCDecodeDC420_JPEGXR_1u32s(&in, &inAcc, &inCount, dst.get(), &num, s)
        : kind == 1 ? rvxiVLCDecodeDC422_JPEGXR_1u32s(&in, &inAcc, &inCount, dst.get(), &num, s)
                    : rvxiVLCDecodeDC444_JPEGXR_1u32s(&in, &inAcc, &inCount, dst.get(), chroma, &num, s);
    afterRead(st, before);
    check(num == -1 || (num >= 1 && num <= (kind == 0 ? 6 : kind == 1 ? 14 : 15)));
  }

  // Encoders: each call into a fresh exact-size buffer, from a position
  // with some bits pending.
  template <class F>
  void encodeInto(Ops& ops, F call) {
    std::unique_ptr<uint8_t[]> out = exact<uint8_t>(kMaxWriteBytes);
    uint8_t* p = out.get();
    uint32_t count = ops.byte() % 33;
    uint32_t acc = count ? uint32_t(ops.word()) & ~0u << (32 - count) : 0;
    const RvxStatus st = call(&p, &acc, &count);
    if (st != rvxStatusOk) {
      check(st == rvxStatusOutOfRange || st == rvxStatusBadState);
      check(p == out.get());
      return;
    }
    check(count <= 16);
    check(size_t(p - out.get()) <= kMaxWriteBytes);
  }

  void encode4x4(Ops& ops) {
    const uint8_t form = ops.byte() % 4;
    const uint32_t chroma = uint32_t(ops.value());
    const uint32_t modelBits = ops.byte() % 16, trimBits = ops.byte() % 16;
    std::unique_ptr<uint32_t[]> flex = exact<uint32_t>(16);
    int32_t num = -1;
    if (form < 2) {
      std::unique_ptr<int16_t[]> b = block<int16_t>(ops);
      encodeInto(ops, [&](uint8_t** pp, uint32_t* acc, uint32_t* count) {
        return form == 0 ? rvxiVLCEncode4x4Flex_JPEGXR_16s1u_C1R(b.get(), 8, chroma, modelBits, trimBits,
                                                                 flex.get(), pp, acc, count, &num, s)
                         : rvxiVLCEncode4x4_JPEGXR_16s1u_C1R(b.get(), 8, chroma, modelBits, pp, acc,
                                                             count, &num, s);
      });
    } else {
      std::unique_ptr<int32_t[]> b = block<int32_t>(ops);
      encodeInto(ops, [&](uint8_t** pp, uint32_t* acc, uint32_t* count) {
        return form == 2 ? rvxiVLCEncode4x4Flex_JPEGXR_32s1u_C1R(b.get(), 16, chroma, modelBits, trimBits,
                                                                 flex.get(), pp, acc, count, &num, s)
                         : rvxiVLCEncode4x4_JPEGXR_32s1u_C1R(b.get(), 16, chroma, modelBits, pp, acc,
                                                             count, &num, s);
      });
    }
    check(num >= -1 && num <= 15);
  }

  // The lowpass scan, then one of the list encoders with its pairs, or with
  // a list from the operation list.
  void encodeLowpass(Ops& ops) {
    const uint8_t how = ops.byte();
    std::unique_ptr<RvxiRunLevelPair_JPEGXR[]> pairs;
    int32_t num = 0;
    if (how & 1) {
      std::unique_ptr<int32_t[]> b = block<int32_t>(ops);
      std::unique_ptr<uint32_t[]> flex = exact<uint32_t>(16);
      pairs = exact<RvxiRunLevelPair_JPEGXR>(15);
      const RvxStatus st = rvxiVLCScan4x4DC_JPEGXR_32s(b.get(), ops.byte() % 16, flex.get(), pairs.get(),
                                                       &num, s);
      check(st == rvxStatusOk && num >= 0 && num <= 15);
    } else {
      num = ops.byte() % 17;
      pairs = exact<RvxiRunLevelPair_JPEGXR>(size_t(num ? num : 1));
      for (int j = 0; j < num; ++j) {
        const uint8_t r = ops.byte();
        pairs[j].run = r & 0x80 ? ops.value() : int32_t(r % 16);
        pairs[j].level = ops.value();
      }
    }
    const uint8_t kind = (how >> 1) % 3;
    const uint32_t chroma = uint32_t(ops.value());
    encodeInto(ops, [&](uint8_t** pp, uint32_t* acc, uint32_t* count) {
      if (kind == 0) return rvxiVLCEncodeDC444_JPEGXR_32s1u(pairs.get(), num, chroma, pp, acc, count, s);
      // The chroma lists take at most 14 or 6 pairs: more are refused.
      const uint32_t n = uint32_t(num);
      return kind == 1 ? rvxiVLCEncodeDC422_JPEGXR_32s1u(pairs.get(), n, pp, acc, count, s)
                       : rvxiVLCEncodeDC420_JPEGXR_32s1u(pairs.get(), n, pp, acc, count, s);
    });
  }

  // An overwrite of 1, 2 or 4 bytes anywhere in the record.
  void overwrite(Ops& ops) {
    const uint8_t how = ops.byte();
    const size_t w = (how & 3) == 0 ? 1 : (how & 3) == 1 ? 2 : 4;
    size_t off = (size_t(ops.byte()) | size_t(ops.byte()) << 8) % (sizeof(RvxiVLCState_JPEGXR) - w + 1);
    if (how & 4) off &= ~(w - 1);  // aligned: lands on a field
    const int32_t v = ops.value();
    memcpy(reinterpret_cast<uint8_t*>(s) + off, &v, w);  // little-endian: the low bytes
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  size_t nOps = size_t(data[0]) | size_t(data[1]) << 8;
  if (nOps > size - 2) nOps = size - 2;
  std::unique_ptr<uint8_t[]> opBytes = exact<uint8_t>(nOps ? nOps : 1);
  memcpy(opBytes.get(), data + 2, nOps);
  const size_t streamLen = size - 2 - nOps;
  std::unique_ptr<uint8_t[]> stream = exact<uint8_t>(streamLen ? streamLen : 1);
  memcpy(stream.get(), data + 2 + nOps, streamLen);

  std::unique_ptr<uint8_t[]> mem = exact<uint8_t>(sizeof(RvxiVLCState_JPEGXR));
  RvxiVLCState_JPEGXR* s = reinterpret_cast<RvxiVLCState_JPEGXR*>(mem.get());
  check(rvxiVLCInit_JPEGXR(s) == rvxStatusOk);
  for (int o = 0; o < 3; ++o) check(rvxiVLCScanReset_JPEGXR(s, o) == rvxStatusOk);
  check(rvxiVLCScanSet_JPEGXR(s, 0) == rvxStatusOk);

  Run run{s, stream.get(), streamLen, reinterpret_cast<const uint16_t*>(stream.get())};
  Ops ops{opBytes.get(), nOps};
  for (int step = 0; step < 256 && ops.left; ++step) {
    switch (ops.byte() % 10) {
      case 0:
      case 1:
        run.overwrite(ops);
        break;
      case 2: {
        const int32_t group = ops.value();
        const RvxStatus st = rvxiVLCAdapt_JPEGXR(s, group);
        check(st == (group == 0 || group == 1 ? rvxStatusOk : rvxStatusOutOfRange));
        break;
      }
      case 3: {
        const int32_t order = ops.value();
        const RvxStatus st = ops.byte() & 1 ? rvxiVLCScanSet_JPEGXR(s, order) : rvxiVLCScanReset_JPEGXR(s, order);
        check(st == (order >= 0 && order <= 2 ? rvxStatusOk : rvxStatusOutOfRange));
        break;
      }
      case 4:
        run.decode4x4(ops, false);
        break;
      case 5:
        run.decode4x4(ops, true);
        break;
      case 6:
        run.decodeLowpass(ops);
        break;
      case 7:
        run.encode4x4(ops);
        break;
      case 8:
        run.encodeLowpass(ops);
        break;
      default: {
        // Discriminants pushed far, then an adaptation: tables walk their codes.
        const int k = ops.byte() % 21;
        s->disc1[k] = ops.value();
        s->disc2[k] = ops.value();
        check(rvxiVLCAdapt_JPEGXR(s, k >= 13 ? 1 : 0) == rvxStatusOk);
        break;
      }
    }
  }
  return 0;
}
