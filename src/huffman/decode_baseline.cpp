// Baseline (sequential) Huffman block decoders, ISO/IEC 10918-1 F.2.2.
#include <emmintrin.h>

#include "huffman/huffman.h"

namespace {

// Eight explicit 16-byte stores (a loop here becomes a string store, whose
// start-up costs more than the whole block).
inline void zeroBlock(int16_t* p) {
  const __m128i z = _mm_setzero_si128();
  __m128i* q = reinterpret_cast<__m128i*>(p);
  _mm_storeu_si128(q + 0, z);
  _mm_storeu_si128(q + 1, z);
  _mm_storeu_si128(q + 2, z);
  _mm_storeu_si128(q + 3, z);
  _mm_storeu_si128(q + 4, z);
  _mm_storeu_si128(q + 5, z);
  _mm_storeu_si128(q + 6, z);
  _mm_storeu_si128(q + 7, z);
}

// The Direct decoder's reader: no source length; it reads until it holds 25
// bits or meets a marker, which the caller guarantees to lie within the
// readable bytes.  The marker is pending while its value is above 0.
struct DirectReader {
  const uint8_t* src;
  int pos;  // byte position
  int marker;
  uint32_t acc;
  int count;

  inline void read() {
    while (marker <= 0 && count < 25) {
      const uint32_t b = src[pos++];
      if (b == 0xFF) {
        for (;;) {
          const int m = src[pos++];
          if (m == 0x00) break;
          if (m == 0xFF) continue;
          marker = m;
          return;
        }
      }
      acc = (acc << 8) | b;
      count += 8;
    }
  }

  // One symbol: 0..255, rvxStatusMarkerReached when a marker leaves too few
  // bits for the code, rvxStatusHuffmanCodeError when no code of up to 16
  // bits matches.
  inline int symbol(const RvxiDecodeHuffmanSpec* t) {
    if (count < 8) read();
    if (count == 0) return rvxStatusMarkerReached;
    // With fewer than 8 bits (only before a marker) the held bits are looked
    // up followed by zero bits; a code longer than them is not decoded.
    const uint32_t idx = count >= 8 ? (acc >> (count - 8)) & 0xFF : (acc << (8 - count)) & 0xFF;
    const uint32_t e = t->lookAhead[idx];
    if (e != 0) {
      const int l = static_cast<int>(e >> 16);
      if (l > count) return rvxStatusMarkerReached;
      count -= l;
      return static_cast<int>(e & 0xFF);  // a byte, whatever the record holds
    }
    return symbolLong(t);
  }

  // Codes of 9 to 16 bits (F.2.2.3), with the checks of the state reader.
  int symbolLong(const RvxiDecodeHuffmanSpec* t) {
    // With 17 bits held nothing is read while the code grows.
    if (count >= 17) return ownrj_HuffLongCode(t, (acc >> (count - 16)) & 0xFFFF, count);
    int l = 9;
    if (count < l) read();
    if (count < l) return rvxStatusMarkerReached;
    count -= l;
    uint32_t code = (acc >> count) & 0x1FF;
    for (;;) {
      const uint32_t maxc = t->maxCode[l];
      if (maxc != 0xFFFF && code <= maxc && code >= t->minCode[l]) {
        const uint32_t idx = t->valIndex[l] + code - t->minCode[l];
        if (idx < 256) return t->value[idx] & 0xFF;
      }
      if (count == 0) {
        read();
        if (count == 0) return rvxStatusMarkerReached;
      }
      --count;
      code = (code << 1) | ((acc >> count) & 1);
      if (++l > 16) return rvxStatusHuffmanCodeError;
    }
  }

  // Makes s extra bits available; false when a marker leaves fewer.
  inline bool need(int s) {
    if (count < s) read();
    return count >= s;
  }
  inline uint32_t take(int s) {
    count -= s;
    return (acc >> count) & OwnHuffReader::kLowBits[s];
  }
};

}  // namespace

RVXJ_EXPORT RvxStatus rvxiDecodeHuffman8x8_JPEG_1u16s_C1(const uint8_t* pSrc, int srcLenBytes,
                                                         int* pSrcCurrPos, int16_t* pDst,
                                                         int16_t* pLastDC, int* pMarker,
                                                         const RvxiDecodeHuffmanSpec* pDcTable,
                                                         const RvxiDecodeHuffmanSpec* pAcTable,
                                                         RvxiDecodeHuffmanState* pDecHuffState) {
  if (!pSrc) return rvxStatusNullPointer;
  if (srcLenBytes < 0) return rvxStatusBadArgument;
  if (!pSrcCurrPos) return rvxStatusNullPointer;
  if (*pSrcCurrPos < 0) return rvxStatusBadArgument;
  if (!pDst || !pLastDC || !pMarker || !pDcTable || !pAcTable || !pDecHuffState)
    return rvxStatusNullPointer;

  zeroBlock(pDst);
  OwnHuffReader r = ownrj_ReaderLoad(pSrc, srcLenBytes, pSrcCurrPos, pMarker, pDecHuffState);
  RvxStatus st = rvxStatusOk;
  int reached = 0;
  int sym;

  // DC difference (F.2.2.1).
  if ((sym = r.symbol(pDcTable)) < 0) {
    st = sym;
    goto done;
  }
  if (sym != 0) {
    const int s = sym & 15;
    int32_t diff = 0;
    if (s != 0) {
      const int32_t b = r.take(s);
      if (b < 0) {
        st = b;
        goto done;
      }
      diff = ownrj_HuffExtend(static_cast<uint32_t>(b), s);
    }
    *pLastDC = static_cast<int16_t>(*pLastDC + diff);
  }
  pDst[0] = *pLastDC;

  // AC coefficients as run/size symbols (F.2.2.2).
  for (int k = 1;;) {
    if ((sym = r.symbol(pAcTable)) < 0) [[unlikely]] {
      st = sym;
      reached = k;
      goto done;
    }
    const unsigned u = static_cast<unsigned>(sym) & 0xFF;  // 0..255 here
    const int run = static_cast<int>(u >> 4);
    const int s = static_cast<int>(u & 15);
    if (s != 0) [[likely]] {
      const int p = k + run;
      k = p + 1;
      const int32_t b = r.take(s);
      if (b < 0) [[unlikely]] {
        st = b;
        reached = k;
        goto done;
      }
      // k <= 63 before the symbol, so p <= 78: inside the table.  Extension
      // of s bits (F.2.2.1) from the tables: b + 1 - 2^s below 2^(s-1).
      const int32_t ext = b + ((b - rvxHuffExtendLimit[s]) >> 31 & rvxHuffExtendOffset[s]);
      pDst[rvxNaturalOrder[p]] = static_cast<int16_t>(ext);
    } else if (run == 15) {
      k += 16;
    } else {
      reached = k;
      break;
    }
    if (k >= 64) {
      reached = k;
      break;
    }
  }
done:
  pDecHuffState->positionReached = reached;
  ownrj_ReaderSave(r, pSrcCurrPos, pMarker, pDecHuffState);
  return st;
}

RVXJ_EXPORT RvxStatus rvxiDecodeHuffman8x8_Direct_JPEG_1u16s_C1(
    const uint8_t* pSrc, int* pSrcBitsLen, int16_t* pDst, int16_t* pLastDC, int* pMarker,
    uint32_t* pPrefetchedBits, int* pNumValidPrefetchedBits, const RvxiDecodeHuffmanSpec* pDcTable,
    const RvxiDecodeHuffmanSpec* pAcTable) {
  if (!pSrc || !pSrcBitsLen) return rvxStatusNullPointer;
  if (*pSrcBitsLen < 0) return rvxStatusBadArgument;
  if (!pDst || !pLastDC || !pMarker || !pPrefetchedBits || !pNumValidPrefetchedBits)
    return rvxStatusNullPointer;
  if (*pNumValidPrefetchedBits < 0 || *pNumValidPrefetchedBits > 32) return rvxStatusBadArgument;
  if (!pDcTable || !pAcTable) return rvxStatusNullPointer;

  ownrj_ZeroBytes(pDst, 128);
  DirectReader r{pSrc, *pSrcBitsLen >> 3, *pMarker, *pPrefetchedBits, *pNumValidPrefetchedBits};
  RvxStatus st = rvxStatusOk;
  bool storePos = true;

  // DC difference.  A marker with too few bits for the code leaves the block
  // all zero, the predictor and the position as they were.
  int sym = r.symbol(pDcTable);
  if (sym < 0) {
    storePos = false;
    if (sym == rvxStatusHuffmanCodeError) st = sym;
    goto done;
  }
  if (sym != 0) {
    const int s = sym & 15;
    int32_t diff = 0;
    if (s != 0) {
      if (!r.need(s)) {
        st = rvxStatusHuffmanBufferEnd;
        storePos = false;
        goto done;
      }
      diff = ownrj_HuffExtend(r.take(s), s);
    }
    *pLastDC = static_cast<int16_t>(*pLastDC + diff);
  }
  pDst[0] = *pLastDC;

  for (int k = 1;;) {
    sym = r.symbol(pAcTable);
    if (sym < 0) {
      if (sym == rvxStatusHuffmanCodeError) {
        st = sym;
        storePos = false;
      } else {
        r.count = 0;  // quiet end at a marker
      }
      goto done;
    }
    const int run = sym >> 4;
    const int s = sym & 15;
    if (s == 0) {
      if (run != 15) break;  // EOB
      k += 16;
    } else {
      if (!r.need(s)) {
        st = rvxStatusHuffmanBufferEnd;
        storePos = false;
        goto done;
      }
      // k <= 63 before the symbol: k + run lies inside the table.
      const int32_t b = static_cast<int32_t>(r.take(s));
      pDst[rvxNaturalOrder[k + run]] =
          static_cast<int16_t>(b + ((b - rvxHuffExtendLimit[s]) >> 31 & rvxHuffExtendOffset[s]));
      k += run + 1;
    }
    if (k >= 64) break;
  }
done:
  *pMarker = r.marker;
  *pPrefetchedBits = r.acc;
  *pNumValidPrefetchedBits = r.count;
  if (storePos) *pSrcBitsLen = r.pos * 8;
  return st;
}
