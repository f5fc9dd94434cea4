// Baseline (sequential) Huffman block encoders, ISO/IEC 10918-1 F.1.2.
#include "huffman/block_symbols.h"

namespace {

// The Direct encoder's writer: n bits at a bit position p of the
// destination, most significant first; the bits of the current byte from
// the position on are kept 0, and a completed 0xFF byte is followed by a
// stuffed 0x00 that the position counts.
struct DirectWriter {
  uint8_t* dst;
  int p;

  // Nothing here knows the destination's size, so the caller must leave room for the bits, the
  // stuffed bytes and the byte cleared after the last full one.
  inline RvxStatus put(uint32_t value, int n) {
    // Lengths 1..16 only (above 16: a table record changed by its caller).
    if (static_cast<unsigned>(n - 1) > 15u) return rvxStatusBadHuffmanTable;
    int q = p >> 3;
    // Free bits in the current byte, 1..8. With p = 13 and n = 5, q is 1 and f is 3: the top three
    // bits fill byte 1, and the other two land at the top of byte 2.
    int f = 8 - (p & 7);
    p += n;
    if (n >= f) {
      do {
        n -= f;
        // The mask keeps bits written earlier in a partly filled byte; from the second round on f
        // is 8 and the whole byte is replaced.
        const uint32_t low = (1u << f) - 1;
        dst[q] = static_cast<uint8_t>((dst[q] & ~low) | ((value >> n) & low));
        if (dst[q++] == 0xFF) {
          dst[q++] = 0;
          p += 8;
        }
        f = 8;
      } while (n >= 8);
      // The next byte is cleared even when no bits are left for it, since the buffer may hold old
      // data there.
      dst[q] = 0;
    } else {
      dst[q] = static_cast<uint8_t>(dst[q] & ~((1u << f) - 1));
    }
    // Here n is below f on both paths, so the shift is at least 1. The mask drops higher bits of
    // value.
    if (n > 0) dst[q] = static_cast<uint8_t>(dst[q] | ((value & ((1u << n) - 1)) << (f - n)));
    return rvxStatusOk;
  }
  // Size 0 must skip the second put, which would refuse a length of 0.
  inline RvxStatus putSym(uint32_t entry, uint32_t extra, int s) {
    RvxStatus st = put(entry & 0xFFFF, static_cast<int>(entry >> 16));
    if (st == rvxStatusOk && s != 0) st = put(extra, s);
    return st;
  }
  inline void finish() {}
};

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
  // Flushing comes before the remaining pointer checks, so such a call may pass null for the
  // source, DC predictor and tables.
  if (bFlushState) return ownrj_FlushEncodeHuffmanState_JPEG(pDst, dstLenBytes, pDstCurrPos, pEncHuffState);
  if (!pSrc || !pLastDC || !pDcTable || !pAcTable) return rvxStatusNullPointer;

  return ownrj_EncodeWith(pDst, dstLenBytes, pDstCurrPos, pEncHuffState, [&](auto& w) {
    OwnHuffWriteSink<std::remove_reference_t<decltype(w)>> sink{w, pDcTable->entry, pAcTable->entry, nullptr};
    return ownrj_BaselineSymbols(pSrc, pLastDC, 15, sink);
  });
}

// No state record is needed: a partial byte stays in the destination, and the bit position alone
// lets the next call continue it.
RVXJ_EXPORT RvxStatus rvxiEncodeHuffman8x8_Direct_JPEG_16s1u_C1(const int16_t* pSrc, uint8_t* pDst,
                                                                int* pDstBitsLen, int16_t* pLastDC,
                                                                const RvxiEncodeHuffmanSpec* pDcTable,
                                                                const RvxiEncodeHuffmanSpec* pAcTable) {
  if (!pSrc || !pDst || !pDstBitsLen) return rvxStatusNullPointer;
  if (*pDstBitsLen < 0) return rvxStatusBadArgument;
  if (!pLastDC || !pDcTable || !pAcTable) return rvxStatusNullPointer;
  DirectWriter w{pDst, *pDstBitsLen};
  OwnHuffWriteSink<DirectWriter> sink{w, pDcTable->entry, pAcTable->entry, nullptr};
  // The position is stored whatever the status, so after a failure it includes the bits already
  // put.
  const RvxStatus st = ownrj_BaselineSymbols(pSrc, pLastDC, 15, sink);
  *pDstBitsLen = w.p;
  return st;
}
