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
  inline RvxStatus putSym(uint32_t entry, uint32_t extra, int s) {
    RvxStatus st = put(entry & 0xFFFF, static_cast<int>(entry >> 16));
    if (st == rvxStatusOk && s != 0) st = put(extra, s);
    return st;
  }
  inline void finish() {}
};

// Eight coefficients in zig-zag order from position 8 * G, gathered with
// word inserts (no store to reload).
template <int G>
inline __m128i gather8(const int16_t* src) {
  __m128i v = _mm_cvtsi32_si128(static_cast<uint16_t>(src[rvxNaturalOrder[8 * G]]));
  v = _mm_insert_epi16(v, src[rvxNaturalOrder[8 * G + 1]], 1);
  v = _mm_insert_epi16(v, src[rvxNaturalOrder[8 * G + 2]], 2);
  v = _mm_insert_epi16(v, src[rvxNaturalOrder[8 * G + 3]], 3);
  v = _mm_insert_epi16(v, src[rvxNaturalOrder[8 * G + 4]], 4);
  v = _mm_insert_epi16(v, src[rvxNaturalOrder[8 * G + 5]], 5);
  v = _mm_insert_epi16(v, src[rvxNaturalOrder[8 * G + 6]], 6);
  v = _mm_insert_epi16(v, src[rvxNaturalOrder[8 * G + 7]], 7);
  return v;
}

template <int G>
inline uint64_t zeroMask16(const int16_t* src) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i z = _mm_packs_epi16(_mm_cmpeq_epi16(gather8<2 * G>(src), zero),
                                    _mm_cmpeq_epi16(gather8<2 * G + 1>(src), zero));
  return static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(z))) << (16 * G);
}

// A 64-bit mask of the non-zero coefficients of a block in zig-zag order
// (bit k for position k).
inline uint64_t zigzagNonZero(const int16_t* src) {
  return ~(zeroMask16<0>(src) | zeroMask16<1>(src) | zeroMask16<2>(src) | zeroMask16<3>(src));
}

// One block: DC difference, then run/size symbols, ZRL for 16 zeros and EOB
// for the trailing zeros.  Stops at the first put that fails.
template <class W>
RvxStatus encodeBlock(const int16_t* src, int16_t* pLastDC, const RvxiEncodeHuffmanSpec* dcTable,
                      const RvxiEncodeHuffmanSpec* acTable, W& w) {
  const int32_t diff = static_cast<int32_t>(src[0]) - *pLastDC;
  *pLastDC = src[0];
  int s = ownrj_HuffBits(ownrj_HuffMagnitude(diff));
  // A difference of 32768 or more in magnitude (category 16) has no code
  // that a baseline decoder reads back: its symbols carry at most 15 bits.
  if (s > 15) return rvxStatusHuffmanCodeError;
  RvxStatus st;
  if ((st = w.putSym(dcTable->entry[s], ownrj_HuffExtraBits(diff), s)) != rvxStatusOk) return st;

  uint64_t mask = zigzagNonZero(src) & ~uint64_t{1};
  int last = 0;
  const uint32_t* ac = acTable->entry;
  while (mask != 0) {
    const int k = __builtin_ctzll(mask);
    mask &= mask - 1;
    int r = k - last - 1;
    last = k;
    while (r > 15) {
      if ((st = w.putSym(ac[0xF0], 0, 0)) != rvxStatusOk) return st;
      r -= 16;
    }
    const int32_t v = src[rvxNaturalOrder[k]];
    s = ownrj_HuffBits(ownrj_HuffMagnitude(v));
    if (s > 15) return rvxStatusHuffmanCodeError;  // -32768 has no run/size symbol
    if ((st = w.putSym(ac[r * 16 + s], ownrj_HuffExtraBits(v), s)) != rvxStatusOk) return st;
  }
  if (last < 63) return w.putSym(ac[0x00], 0, 0);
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

  return ownrj_EncodeWith(pDst, dstLenBytes, pDstCurrPos, pEncHuffState,
                          [&](auto& w) { return encodeBlock(pSrc, pLastDC, pDcTable, pAcTable, w); });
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
