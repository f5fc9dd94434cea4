// Bit reader and symbol decoder of the state-based Huffman decoders.
#include "huffman/huffman.h"


RvxStatus OwnHuffReader::fillSlow(int bitsNeeded) {
  // A pending marker stops all reading until the caller clears it.
  if (marker != 0) return bitsNeeded > count ? rvxStatusHuffmanCodeError : rvxStatusOk;
  if (count >= 25) return rvxStatusOk;
  while (count < 25) {
    if (pos >= len) return bitsNeeded > count ? rvxStatusHuffmanBufferEnd : rvxStatusOk;
    const uint32_t b = src[pos++];
    if (b == 0xFF) {
      // 0xFF 0x00 is a data byte 0xFF; further 0xFF are fill bytes; any other
      // byte is the code of a marker, which ends the data (B.1.1.5).
      for (;;) {
        if (pos >= len) return rvxStatusHuffmanBufferEnd;
        const int m = src[pos++];
        if (m == 0x00) break;
        if (m == 0xFF) continue;
        marker = m;
        return bitsNeeded > count ? rvxStatusHuffmanCodeError : rvxStatusOk;
      }
    }
    acc = (acc << 8) | b;
    count += 8;
  }
  return rvxStatusOk;
}

RvxStatus OwnHuffReader::decodeLong(const RvxiDecodeHuffmanSpec* t, int startLen, int* pValue) {
  // DECODE of F.2.2.3 (Figure F.16): grow the code one bit at a time until it
  // is at most the largest code of its length.  A code below the smallest code
  // of its length, or one whose value index leaves the table (possible only in
  // a table whose long codes overflow their lengths), is no match.
  int l = startLen;
  if (count < l) {
    const RvxStatus st = fill(l);
    if (st < 0) return st;
  }
  count -= l;
  uint32_t code = (acc >> count) & ((1u << l) - 1);
  for (;;) {
    const uint32_t maxc = t->maxCode[l];
    if (maxc != 0xFFFF && code <= maxc && code >= t->minCode[l]) {
      const uint32_t idx = t->valIndex[l] + code - t->minCode[l];
      if (idx < 256) {
        *pValue = t->value[idx] & 0xFF;
        return rvxStatusOk;
      }
    }
    if (count == 0) {
      const RvxStatus st = fill(1);
      if (st < 0) return st;
    }
    --count;
    code = (code << 1) | ((acc >> count) & 1);
    if (++l > 16) {
      *pValue = 0;
      return rvxStatusHuffmanCodeError;
    }
  }
}

RvxStatus ownrj_FillBitBuffer_JPEG(const uint8_t* pSrc, int srcLenBytes, int* pSrcCurrPos,
                                   int* pMarker, int bitsNeeded, RvxiDecodeHuffmanState* pState) {
  OwnHuffReader r = ownrj_ReaderLoad(pSrc, srcLenBytes, pSrcCurrPos, pMarker, pState);
  const RvxStatus st = r.fill(bitsNeeded);
  ownrj_ReaderSave(r, pSrcCurrPos, pMarker, pState);
  return st;
}

RvxStatus ownrj_DecodeHuffSymbol_JPEG(const uint8_t* pSrc, int srcLenBytes, int* pSrcCurrPos,
                                      int* pMarker, int* pValue,
                                      const RvxiDecodeHuffmanSpec* pDecHuffTable,
                                      RvxiDecodeHuffmanState* pState) {
  OwnHuffReader r = ownrj_ReaderLoad(pSrc, srcLenBytes, pSrcCurrPos, pMarker, pState);
  const RvxStatus st = r.decode(pDecHuffTable, pValue);
  ownrj_ReaderSave(r, pSrcCurrPos, pMarker, pState);
  return st;
}

RvxStatus ownrj_GetBits_JPEG(const uint8_t* pSrc, int srcLenBytes, int* pSrcCurrPos,
                             int* pMarker, int n, uint32_t* pBits, RvxiDecodeHuffmanState* pState) {
  if (n <= 0) {
    *pBits = 0;
    return rvxStatusOk;
  }
  OwnHuffReader r = ownrj_ReaderLoad(pSrc, srcLenBytes, pSrcCurrPos, pMarker, pState);
  const RvxStatus st = r.bits(n, pBits);
  ownrj_ReaderSave(r, pSrcCurrPos, pMarker, pState);
  return st;
}
