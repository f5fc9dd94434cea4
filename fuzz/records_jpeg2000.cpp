// Fuzz target for the tier-1 state records as input: valid code-block
// decoder and encoder states are made by the library's own Init calls,
// driven part of the way, then fields (and bytes of the flag and decision
// buffers the records own) are overwritten with fuzzed values, and every
// function that takes the state is called.  A corrupted record may give an
// error status or a wrong result, never an access outside the library's
// tables, the records or the caller's buffers.  Without corruption the
// encoder's codeword of a fuzzed block, pulled in fuzzed pieces, must
// decode to the block again.
//
// Input: a header (block size, maximum size, subband, flags, planes,
// termination mode, sample bits), the corruption records of (target,
// offset, 4 value bytes), 8 bytes of run parameters (piece sizes, state
// offset, pass counts, when to corrupt), then the block's samples.  Every state lies in a heap block of exactly its reported size.
// The check words (seals) are not overwritten: they stand for the addresses
// and sizes the library cannot test, and a state whose sealed fields change
// is refused.
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

#include "rvxj.h"

namespace {

struct Reader {
  const uint8_t* p;
  size_t n;
  uint32_t byte() { return n ? (--n, *p++) : 0; }
  uint32_t word() { return byte() | byte() << 8 | byte() << 16 | byte() << 24; }
};

struct Hit {
  uint32_t target, offset, value;
};

// Overwrites 1 to 4 bytes (the low bits of the target choose how many) of
// an object of `size` bytes at the fuzzed offset, skipping [skipLo, skipHi).
void overwrite(void* base, size_t size, const Hit& h, size_t skipLo = 0, size_t skipHi = 0) {
  if (!size) return;
  const size_t len = 1 + ((h.target >> 4) & 3);
  const size_t at = h.offset % size;
  for (size_t i = 0; i < len && at + i < size; ++i) {
    if (at + i >= skipLo && at + i < skipHi) continue;
    static_cast<uint8_t*>(base)[at + i] = static_cast<uint8_t>(h.value >> (8 * i));
  }
}

struct Block {
  int w, h;
  std::vector<int32_t> v;
};

// Encoded codeword of a block: bytes, segment lengths, pass count.
struct Code {
  std::vector<uint8_t> bytes;
  std::vector<int> segs;
  int passes = 0, sfBits = 0;
};

void encoderRun(Reader& in, const Block& b, int maxW, int maxH, int subband, int magBits, int mode, int flags,
                const std::vector<Hit>& hits, Code* code) {
  RvxiEncodeState_JPEG2K* s = nullptr;
  if (rvxiEncodeInitAlloc_JPEG2K(&s, {maxW, maxH}) != rvxStatusOk) return;
  // What Free needs, to release the blocks after a corruption.
  const RvxiEncodeState_JPEG2K keep = *s;
  const RvxiMQEncoder_JPEG2K keepCoder = *s->pCoder;
  int sf = 0, np = 0, ns = 0;
  const RvxStatus loaded = rvxiEncodeLoadCodeBlock_JPEG2K_32s_C1R(b.v.data(), 4 * b.w, {b.w, b.h}, s, subband,
                                                                 magBits, mode, 0, flags, &sf, &np, &ns);
  if (b.w > maxW || b.h > maxH) {
    if (loaded != rvxStatusBadSize) abort();
  } else if (loaded == rvxStatusOk) {
    // Piece sizes 1..255 from the data, 4096 when it has run out.
    const uint32_t a = in.byte(), z = in.byte();
    const int first = a ? static_cast<int>(a) : 4096, rest = z ? static_cast<int>(z) : 4096;
    std::vector<uint8_t> piece(4096);
    int more = 1, calls = 0;
    std::vector<uint8_t> all;
    while (more && calls < 100000) {
      if (calls == 2 && !hits.empty()) {
        // Corrupt the state, the coder record and the owned buffers.
        for (const Hit& h : hits) {
          const size_t sealAt = offsetof(RvxiEncodeState_JPEG2K, seal);
          switch (h.target & 7) {
            case 0:
            case 1: overwrite(s, sizeof(*s), h, sealAt, sealAt + 8); break;
            case 2:
            case 3: overwrite(keep.pCoder, sizeof(RvxiMQEncoder_JPEG2K), h); break;
            case 4: overwrite(keepCoder.pDecisionBuf, 64, h); break;
            case 5: overwrite(keepCoder.pContextBuf, 64, h); break;
            default: overwrite(keep.pFlags, 4 * static_cast<size_t>(maxW) + 8, h); break;
          }
        }
      }
      int len = calls ? rest : first;
      const RvxStatus st = rvxiEncodeStoreBits_JPEG2K_1u(piece.data(), &len, s, &more);
      if (st != rvxStatusOk) break;
      if (len < 0 || len > (calls ? rest : first)) abort();
      all.insert(all.end(), piece.begin(), piece.begin() + len);
      ++calls;
    }
    int v = 0;
    double d = 0;
    for (int k = -1; k <= np + 1 && k < 120; ++k) {
      rvxiEncodeGetRate_JPEG2K(s, k, &v);
      rvxiEncodeGetDist_JPEG2K(s, k, &d);
    }
    std::vector<int> segs;
    for (int k = -1; k <= ns + 1 && k < 120; ++k)
      if (rvxiEncodeGetTermPassLen_JPEG2K(s, k, &v) == rvxStatusOk && k >= 0 && k < ns) segs.push_back(v);
    if (hits.empty() && code) {
      code->bytes = all;
      code->segs = segs;
      code->passes = np;
      code->sfBits = sf;
    }
    // A fresh load after any corruption starts over.
    rvxiEncodeLoadCodeBlock_JPEG2K_32s_C1R(b.v.data(), 4 * b.w, {b.w, b.h}, s, subband, magBits, mode, 0, flags,
                                           &sf, &np, &ns);
  }
  if (rvxiEncodeFree_JPEG2K(s) != rvxStatusOk) {
    // A record whose owned addresses were hit is not released: mend them.
    s->pCoder = keep.pCoder;
    s->pFlags = keep.pFlags;
    s->maxWidth = keep.maxWidth;
    s->maxHeight = keep.maxHeight;
    s->pCoder->pDecisionBuf = keepCoder.pDecisionBuf;
    s->pCoder->pContextBuf = keepCoder.pContextBuf;
    if (rvxiEncodeFree_JPEG2K(s) != rvxStatusOk) abort();
  }
}

void decoderRun(Reader& in, const Block& b, const Code& c, int subband, int flags, const std::vector<Hit>& hits) {
  const int w = b.w, h = b.h;
  const bool alloc = in.byte() & 1;
  const size_t offset = in.byte() % 16;
  int size = 0;
  if (rvxiDecodeCBProgrGetStateSize_JPEG2K({w, h}, &size) != rvxStatusOk) return;
  uint8_t* mem = nullptr;
  RvxiDecodeCBProgrState_JPEG2K* s = nullptr;
  if (alloc) {
    if (rvxiDecodeCBProgrInitAlloc_JPEG2K(&s, {w, h}) != rvxStatusOk) return;
  } else {
    mem = static_cast<uint8_t*>(malloc(static_cast<size_t>(size) + offset));
    s = reinterpret_cast<RvxiDecodeCBProgrState_JPEG2K*>(mem + offset);
    rvxiDecodeCBProgrInit_JPEG2K(s);
  }
  // The record starts at the block's first 8-byte boundary.
  uint8_t* rec = reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(s) + 7) & ~uintptr_t(7));
  const size_t sealAt = offsetof(RvxiDecodeCBProgrState_JPEG2K, seal);
  const int step = 4 * w + 4 * static_cast<int>(in.byte() & 1);
  const size_t dstBytes = static_cast<size_t>(step) * (h - 1) + 4 * static_cast<size_t>(w);
  int32_t* dst = static_cast<int32_t*>(malloc(dstBytes));
  const int passes = static_cast<int>(in.byte() % 100) - 2;
  const int hitAt = static_cast<int>(in.byte() % 8);
  const int flagsBytes = size - static_cast<int>(rec - reinterpret_cast<uint8_t*>(s)) -
                         static_cast<int>(sizeof(RvxiDecodeCBProgrState_JPEG2K));
  for (int round = 0; round < 2; ++round) {
    if (rvxiDecodeCBProgrAttach_JPEG2K_32s_C1R(dst, step, {w, h}, s, subband, c.sfBits, flags) != rvxStatusOk)
      break;
    rvxiDecodeCBProgrSetPassCounter_JPEG2K(round ? c.passes : passes, s);
    size_t at = 0;
    const int nSegs = static_cast<int>(c.segs.size());
    for (int k = 0; k <= nSegs; ++k) {
      if (round == 0 && k == hitAt) {
        for (const Hit& hh : hits) {
          if (hh.target & 8) overwrite(rec + sizeof(RvxiDecodeCBProgrState_JPEG2K), flagsBytes > 0 ? flagsBytes : 0, hh);
          else overwrite(rec, sizeof(RvxiDecodeCBProgrState_JPEG2K), hh, sealAt, sealAt + 4);
        }
      }
      if (k == nSegs) break;
      const int len = c.segs[static_cast<size_t>(k)];
      if (len < 0 || at + static_cast<size_t>(len) > c.bytes.size()) break;
      // Each segment in an exact-size heap copy.
      uint8_t* seg = static_cast<uint8_t*>(malloc(len ? static_cast<size_t>(len) : 1));
      if (len) memcpy(seg, c.bytes.data() + at, static_cast<size_t>(len));
      const RvxStatus st = rvxiDecodeCBProgrStep_JPEG2K(seg, len, s);
      free(seg);
      at += static_cast<size_t>(len);
      if (st != rvxStatusOk) break;
    }
    int v = 0;
    rvxiDecodeCBProgrGetPassCounter_JPEG2K(s, &v);
    rvxiDecodeCBProgrGetCurBitPlaneNum_JPEG2K(s, &v);
  }
  free(dst);
  if (alloc) {
    memcpy(rec, "PAMC", 4);  // the tag may have been hit
    if (rvxiDecodeCBProgrFree_JPEG2K(s) != rvxStatusOk) abort();
  } else {
    free(mem);
  }
}

// The one-shot decoder on the codeword of an uncorrupted run: every pass of
// a block coded down to plane 0 gives the block back (-0 reads as +0); the
// predictable termination passes the decoder's check.
void checkRoundTrip(const Block& b, const Code& c, int subband, int magBits, int mode, int flags) {
  int size = 0;
  rvxiDecodeGetBufSize_JPEG2K({b.w, b.h}, &size);
  uint8_t* work = static_cast<uint8_t*>(malloc(static_cast<size_t>(size)));
  uint8_t* src = static_cast<uint8_t*>(malloc(c.bytes.size() + 1));
  if (!c.bytes.empty()) memcpy(src, c.bytes.data(), c.bytes.size());
  std::vector<int32_t> out(b.v.size());
  const int none = 0;
  const RvxStatus st = rvxiDecodeCodeBlock_JPEG2K_1u32s_C1R(
      src, out.data(), 4 * b.w, {b.w, b.h}, subband, c.sfBits, c.passes, c.segs.empty() ? &none : c.segs.data(),
      static_cast<int>(c.segs.size()), mode == 2 ? flags | rvxJ2KDecCheckTerm : flags, nullptr, work);
  free(src);
  free(work);
  if (magBits != 31) return;
  if (st != rvxStatusOk) abort();
  for (size_t i = 0; i < out.size(); ++i) {
    const int32_t want = (b.v[i] & 0x7FFFFFFF) ? b.v[i] : 0;
    if (out[i] != want) abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Reader in{data, size};
  Block b;
  const uint32_t shape = in.byte();
  // Mostly small blocks; now and then sides above 64 and more than 4096 samples.
  const int side = (shape & 0x80) ? 128 : 64;
  b.w = 1 + static_cast<int>(in.byte() % side);
  b.h = 1 + static_cast<int>(in.byte() % side);
  const int maxW = (shape & 1) ? b.w + static_cast<int>(in.byte() % 3) - 1 : b.w;
  const int maxH = (shape & 2) ? b.h + static_cast<int>(in.byte() % 3) - 1 : b.h;
  const int subband = static_cast<int>(in.byte() % 5);
  const int flags = static_cast<int>(in.byte() & 0x3F);
  const int magBits = (shape & 4) ? 31 - static_cast<int>(in.byte() % 8) : 31;
  const int mode = static_cast<int>(in.byte() % 4);
  const int bits = 1 + static_cast<int>(in.byte() % 31);
  std::vector<Hit> hits(in.byte() % 17);
  for (Hit& h : hits) {
    h.target = in.byte();
    h.offset = in.word();
    h.value = in.word();
  }
  // Parameters of the runs (8 bytes), then the samples: fuzzed magnitudes
  // below 2^bits with their signs; when the data runs out the samples go on
  // from a generator seeded by it, with zeros mixed in.
  Reader params{in.p, in.n < 8 ? in.n : 8};
  in.p += params.n;
  in.n -= params.n;
  b.v.resize(static_cast<size_t>(b.w) * b.h);
  const uint32_t mask = bits >= 31 ? 0x7FFFFFFFu : (1u << bits) - 1;
  uint32_t seed = 0x2545F491u ^ static_cast<uint32_t>(size);
  for (auto& x : b.v) {
    uint32_t r;
    if (in.n >= 4) {
      r = in.word();
      seed = seed * 747796405u + r;
    } else {
      seed = seed * 1664525u + 1013904223u;
      r = (seed >> 29) < 3 ? 0 : seed ^ (seed >> 13);
      r &= 0x80000000u | (mask >> (seed >> 27));
    }
    x = static_cast<int32_t>((r & 0x80000000u) | (r & mask));
  }
  in = params;
  Code code;
  encoderRun(in, b, maxW < 1 ? 1 : maxW, maxH < 1 ? 1 : maxH, subband, magBits, mode, flags, {}, &code);
  if (b.w <= maxW && b.h <= maxH && maxW >= 1 && maxH >= 1) checkRoundTrip(b, code, subband, magBits, mode, flags);
  if (!hits.empty()) encoderRun(in, b, maxW < 1 ? 1 : maxW, maxH < 1 ? 1 : maxH, subband, magBits, mode, flags,
                                hits, nullptr);
  // The decoder also gets its own flags (mid-point, keep, check bits).
  decoderRun(in, b, code, subband, flags | static_cast<int>((shape >> 3) & 0x1F) << 16, hits);
  return 0;
}
