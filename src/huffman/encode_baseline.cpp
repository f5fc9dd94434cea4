// Baseline (sequential) Huffman block encoders, ISO/IEC 10918-1 F.1.2.
#include <emmintrin.h>

#include "huffman/huffman.h"

namespace {

// The Direct encoder's writer: n bits at a bit position p of the
// destination, most significant first; the bits of the current byte from
// the position on are kept 0, and a completed 0xFF byte is followed by a
// stuffed 0x00 that the position counts.
struct DirectWriter {
  uint8_t* dst;
  int p;

  inline RvxStatus put(uint32_t value, int n) {
    if (n == 0) return rvxStatusBadHuffmanTable;
    int q = p >> 3;
    int f = 8 - (p & 7);
    p += n;
    if (n >= f) {
      do {
        n -= f;
        const uint32_t low = (1u << f) - 1;
        dst[q] = static_cast<uint8_t>((dst[q] & ~low) | ((value >> n) & low));
        if (dst[q++] == 0xFF) {
          dst[q++] = 0;
          p += 8;
        }
        f = 8;
      } while (n >= 8);
      dst[q] = 0;
    } else {
      dst[q] = static_cast<uint8_t>(dst[q] & ~((1u << f) - 1));
    }
    if (n > 0) dst[q] = static_cast<uint8_t>(dst[q] | ((value & ((1u << n) - 1)) << (f - n)));
    return rvxStatusOk;
  }
  inline void finish() {}
};

// A 64-bit mask of the non-zero coefficients of a block in zig-zag order
// (bit k for position k), with zz receiving the block in that order.
inline uint64_t zigzagNonZero(const int16_t* src, int16_t* zz) {
  for (int k = 0; k < 64; ++k) zz[k] = src[rvxNaturalOrder[k]];
  const __m128i zero = _mm_setzero_si128();
  uint64_t zeroMask = 0;
  for (int i = 0; i < 4; ++i) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(zz + 16 * i));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(zz + 16 * i + 8));
    const __m128i z = _mm_packs_epi16(_mm_cmpeq_epi16(a, zero), _mm_cmpeq_epi16(b, zero));
    zeroMask |= static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(z)) & 0xFFFF) << (16 * i);
  }
  return ~zeroMask;
}

// Extra bits of a value: its low bits when positive, those of value - 1
// when negative (F.1.2.1).
inline uint32_t extraBits(int32_t v) { return static_cast<uint32_t>(v < 0 ? v - 1 : v); }

inline uint32_t magnitude(int32_t v) { return static_cast<uint32_t>(v < 0 ? -v : v); }

template <class W>
inline RvxStatus putCode(W& w, uint32_t entry) {
  return w.put(entry & 0xFFFF, static_cast<int>(entry >> 16));
}

// One block: DC difference, then run/size symbols, ZRL for 16 zeros and EOB
// for the trailing zeros.  Stops at the first put that fails.
template <class W>
RvxStatus encodeBlock(const int16_t* src, int16_t* pLastDC, const RvxiEncodeHuffmanSpec* dcTable,
                      const RvxiEncodeHuffmanSpec* acTable, W& w) {
  const int32_t diff = static_cast<int32_t>(src[0]) - *pLastDC;
  *pLastDC = src[0];
  int s = ownrj_HuffCategory(magnitude(diff));
  // A difference of 32768 or more in magnitude (category 16) has no code
  // that a baseline decoder reads back: its symbols carry at most 15 bits.
  if (s > 15) return rvxStatusHuffmanCodeError;
  RvxStatus st;
  if ((st = putCode(w, dcTable->entry[s])) != rvxStatusOk) return st;
  if (s != 0 && (st = w.put(extraBits(diff), s)) != rvxStatusOk) return st;

  alignas(16) int16_t zz[64];
  uint64_t mask = zigzagNonZero(src, zz) & ~uint64_t{1};
  int last = 0;
  while (mask != 0) {
    const int k = __builtin_ctzll(mask);
    mask &= mask - 1;
    int r = k - last - 1;
    last = k;
    while (r > 15) {
      if ((st = putCode(w, acTable->entry[0xF0])) != rvxStatusOk) return st;
      r -= 16;
    }
    const int32_t v = zz[k];
    s = ownrj_HuffCategory(magnitude(v));
    if (s > 15) return rvxStatusHuffmanCodeError;  // -32768 has no run/size symbol
    if ((st = putCode(w, acTable->entry[r * 16 + s])) != rvxStatusOk) return st;
    if ((st = w.put(extraBits(v), s)) != rvxStatusOk) return st;
  }
  if (last < 63) return putCode(w, acTable->entry[0x00]);
  return rvxStatusOk;
}

}  // namespace

RVXJ_EXPORT RvxStatus rvxiEncodeHuffman8x8_JPEG_16s1u_C1(const int16_t* pSrc, uint8_t* pDst,
                                                         int dstLenBytes, int* pDstCurrPos,
                                                         int16_t* pLastDC,
                                                         const RvxiEncodeHuffmanSpec* pDcTable,
                                                         const RvxiEncodeHuffmanSpec* pAcTable,
                                                         RvxiEncodeHuffmanState* pEncHuffState,
                                                         int bFlushState) {
  if (!pDst) return rvxStatusNullPointer;
  if (dstLenBytes < 1) return rvxStatusBadSize;
  if (!pDstCurrPos) return rvxStatusNullPointer;
  if (*pDstCurrPos < 0) return rvxStatusBadArgument;
  if (!pEncHuffState) return rvxStatusNullPointer;
  if (bFlushState) return ownrj_FlushEncodeHuffmanState_JPEG(pDst, dstLenBytes, pDstCurrPos, pEncHuffState);
  if (!pSrc || !pLastDC || !pDcTable || !pAcTable) return rvxStatusNullPointer;

  const int pos = *pDstCurrPos;
  const uint32_t window = static_cast<uint32_t>(pEncHuffState->bitWindow);
  const int count = pEncHuffState->bitCount;
  RvxStatus st;
  if (dstLenBytes - pos >= OwnHuffWriterFast::kFastRoom) {
    OwnHuffWriterFast w{pDst, dstLenBytes, pos, window, count, 0, 0};
    w.start();
    st = encodeBlock(pSrc, pLastDC, pDcTable, pAcTable, w);
    w.finish();
    *pDstCurrPos = w.pos;
    pEncHuffState->bitWindow = w.window;
    pEncHuffState->bitCount = w.count;
  } else {
    OwnHuffWriter w{pDst, dstLenBytes, pos, window, count};
    st = encodeBlock(pSrc, pLastDC, pDcTable, pAcTable, w);
    *pDstCurrPos = w.pos;
    pEncHuffState->bitWindow = w.window;
    pEncHuffState->bitCount = w.count;
  }
  return st;
}

RVXJ_EXPORT RvxStatus rvxiEncodeHuffman8x8_Direct_JPEG_16s1u_C1(const int16_t* pSrc, uint8_t* pDst,
                                                                int* pDstBitsLen, int16_t* pLastDC,
                                                                const RvxiEncodeHuffmanSpec* pDcTable,
                                                                const RvxiEncodeHuffmanSpec* pAcTable) {
  if (!pSrc || !pDst || !pDstBitsLen) return rvxStatusNullPointer;
  if (*pDstBitsLen < 0) return rvxStatusBadArgument;
  if (!pLastDC || !pDcTable || !pAcTable) return rvxStatusNullPointer;
  DirectWriter w{pDst, *pDstBitsLen};
  const RvxStatus st = encodeBlock(pSrc, pLastDC, pDcTable, pAcTable, w);
  *pDstBitsLen = w.p;
  return st;
}
