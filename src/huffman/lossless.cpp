// Huffman coding of lossless JPEG prediction differences (ISO/IEC 10918-1
// H.1.2.2 and H.2): one difference at a time, or one row of up to four
// interleaved components, one sample per component in each column.
//
// A difference is coded as its magnitude category s (the whole Huffman
// symbol) followed by s extra bits.  Category 0 is the difference 0; 1..15
// carry the low s bits of v (v > 0) or of v - 1 (v < 0); category 16 has no
// extra bits and stands for 32768, which as a signed 16-bit value is -32768
// (Table H.2).  The decoder reads every symbol of 16 or more as 32768.
#include <stdint.h>

#include "core/own.h"
#include "huffman/huffman.h"

namespace {

constexpr int kMaxComps = 4;

// One difference from the reader: symbol, extra bits, sign extension.
inline RvxStatus decodeDiff(OwnHuffReader& r, const RvxiDecodeHuffmanSpec* table, int16_t* pDiff) {
  const int s = r.symbol(table);
  if (s < 0) return s;  // a status
  if (s == 0) {
    *pDiff = 0;
  } else if (s >= 16) {
    *pDiff = static_cast<int16_t>(-32768);  // 32768 as the 16-bit pattern 0x8000
  } else {
    int32_t v = r.take(s);
    if (v < 0) return v;  // a status
    if (v < rvxHuffExtendLimit[s]) v += rvxHuffExtendOffset[s];
    *pDiff = static_cast<int16_t>(v);
  }
  return rvxStatusOk;
}

// One difference into the writer: the code of its category, then the extra
// bits.  A category without a code gives -64 before anything is written.
template <class Writer>
inline RvxStatus encodeDiff(Writer& w, const RvxiEncodeHuffmanSpec* table, int16_t v) {
  const int32_t x = v;
  const uint32_t mag = static_cast<uint32_t>(x < 0 ? -x : x);
  const int s = ownrj_HuffCategory(mag);  // 16 only for -32768
  const uint32_t e = table->entry[s];
  RvxStatus st = w.put(e & 0xFFFF, static_cast<int>(e >> 16));
  if (st != rvxStatusOk || s == 0 || s == 16) return st;
  return w.put(static_cast<uint32_t>(x < 0 ? x - 1 : x), s);
}

inline OwnHuffWriter writerLoad(uint8_t* pDst, int dstLenBytes, const int* pDstCurrPos,
                                const RvxiEncodeHuffmanState* pState) {
  return OwnHuffWriter{pDst, dstLenBytes, *pDstCurrPos, static_cast<uint32_t>(pState->bitWindow),
                       pState->bitCount & 7};  // 0..7 in every state a call left
}

inline void writerSave(const OwnHuffWriter& w, int* pDstCurrPos, RvxiEncodeHuffmanState* pState) {
  *pDstCurrPos = w.pos;
  pState->bitWindow = w.window;
  pState->bitCount = w.count;
}

// The checks that both encoders make first, then the end of a segment when
// bFlushState is non-zero (padding and reset).  True when that ends the
// call, with its status in *pStatus.
inline bool checksOrFlush(uint8_t* pDst, int dstLenBytes, int* pDstCurrPos,
                          RvxiEncodeHuffmanState* pState, int bFlushState, RvxStatus* pStatus) {
  if (!pDst) *pStatus = rvxStatusNullPointer;
  else if (dstLenBytes < 1) *pStatus = rvxStatusBadSize;
  else if (!pDstCurrPos) *pStatus = rvxStatusNullPointer;
  else if (*pDstCurrPos < 0) *pStatus = rvxStatusBadArgument;  // before the destination
  else if (!pState) *pStatus = rvxStatusNullPointer;
  else if (bFlushState)
    *pStatus = ownrj_FlushEncodeHuffmanState_JPEG(pDst, dstLenBytes, pDstCurrPos, pState);
  else return false;
  return true;
}

}  // namespace

// ---- decoders ----

RVXJ_EXPORT RvxStatus rvxiDecodeHuffmanOne_JPEG_1u16s_C1(const uint8_t* pSrc, int srcLenBytes,
                                                         int* pSrcCurrPos, int16_t* pDst,
                                                         int* pMarker,
                                                         const RvxiDecodeHuffmanSpec* pDecHuffTable,
                                                         RvxiDecodeHuffmanState* pDecHuffState) {
  if (!pSrc) return rvxStatusNullPointer;
  if (srcLenBytes < 1) return rvxStatusBadSize;
  if (!pSrcCurrPos) return rvxStatusNullPointer;
  if (*pSrcCurrPos < 0) return rvxStatusBadArgument;  // would read before the source
  if (!pDst || !pMarker || !pDecHuffTable || !pDecHuffState) return rvxStatusNullPointer;

  OwnHuffReader r = ownrj_ReaderLoad(pSrc, srcLenBytes, pSrcCurrPos, pMarker, pDecHuffState);
  int16_t v = 0;
  const RvxStatus st = decodeDiff(r, pDecHuffTable, &v);
  ownrj_ReaderSave(r, pSrcCurrPos, pMarker, pDecHuffState);
  if (st == rvxStatusOk) *pDst = v;  // a failed decode leaves the destination alone
  return st;
}

RVXJ_EXPORT RvxStatus rvxiDecodeHuffmanRow_JPEG_1u16s_C1P4(
    const uint8_t* pSrc, int srcLenBytes, int* pSrcCurrPos, int16_t* const pDst[4], int nDstLen,
    int nComps, int* pMarker, const RvxiDecodeHuffmanSpec* const pDecHuffTable[4],
    RvxiDecodeHuffmanState* pDecHuffState) {
  if (!pSrc) return rvxStatusNullPointer;
  if (srcLenBytes < 1) return rvxStatusBadSize;
  if (!pSrcCurrPos) return rvxStatusNullPointer;
  if (*pSrcCurrPos < 0) return rvxStatusBadArgument;
  if (!pDst) return rvxStatusNullPointer;
  if (nDstLen < 1 || nComps < 1) return rvxStatusBadSize;
  if (!pMarker || !pDecHuffTable || !pDecHuffState) return rvxStatusNullPointer;
  const int n = nComps < kMaxComps ? nComps : kMaxComps;  // more than four: the first four
  for (int c = 0; c < n; ++c)
    if (!pDst[c] || !pDecHuffTable[c]) return rvxStatusNullPointer;

  int16_t* rows[kMaxComps];
  const RvxiDecodeHuffmanSpec* tables[kMaxComps];
  for (int c = 0; c < n; ++c) {
    rows[c] = pDst[c];
    tables[c] = pDecHuffTable[c];
  }
  OwnHuffReader r = ownrj_ReaderLoad(pSrc, srcLenBytes, pSrcCurrPos, pMarker, pDecHuffState);
  RvxStatus st = rvxStatusOk;
  for (int x = 0; x < nDstLen && st == rvxStatusOk; ++x)
    for (int c = 0; c < n; ++c) {
      st = decodeDiff(r, tables[c], rows[c] + x);
      if (st != rvxStatusOk) break;
    }
  ownrj_ReaderSave(r, pSrcCurrPos, pMarker, pDecHuffState);
  return st;
}

// ---- encoders ----

RVXJ_EXPORT RvxStatus rvxiEncodeHuffmanOne_JPEG_16s1u_C1(const int16_t* pSrc, uint8_t* pDst,
                                                         int dstLenBytes, int* pDstCurrPos,
                                                         const RvxiEncodeHuffmanSpec* pEncHuffTable,
                                                         RvxiEncodeHuffmanState* pEncHuffState,
                                                         int bFlushState) {
  RvxStatus st = rvxStatusOk;
  if (checksOrFlush(pDst, dstLenBytes, pDstCurrPos, pEncHuffState, bFlushState, &st)) return st;
  if (!pSrc || !pEncHuffTable) return rvxStatusNullPointer;

  OwnHuffWriter w = writerLoad(pDst, dstLenBytes, pDstCurrPos, pEncHuffState);
  st = encodeDiff(w, pEncHuffTable, *pSrc);
  writerSave(w, pDstCurrPos, pEncHuffState);
  return st;
}

RVXJ_EXPORT RvxStatus rvxiEncodeHuffmanRow_JPEG_16s1u_P4C1(
    const int16_t* const pSrc[4], int nSrcLen, int nComps, uint8_t* pDst, int dstLenBytes,
    int* pDstCurrPos, const RvxiEncodeHuffmanSpec* const pEncHuffTable[4],
    RvxiEncodeHuffmanState* pEncHuffState, int bFlushState) {
  RvxStatus st = rvxStatusOk;
  if (checksOrFlush(pDst, dstLenBytes, pDstCurrPos, pEncHuffState, bFlushState, &st)) return st;
  if (!pSrc) return rvxStatusNullPointer;
  if (nSrcLen < 1 || nComps < 1) return rvxStatusBadSize;
  if (!pEncHuffTable) return rvxStatusNullPointer;
  const int n = nComps < kMaxComps ? nComps : kMaxComps;
  for (int c = 0; c < n; ++c)
    if (!pSrc[c] || !pEncHuffTable[c]) return rvxStatusNullPointer;

  const int16_t* rows[kMaxComps];
  const RvxiEncodeHuffmanSpec* tables[kMaxComps];
  for (int c = 0; c < n; ++c) {
    rows[c] = pSrc[c];
    tables[c] = pEncHuffTable[c];
  }
  OwnHuffWriter w = writerLoad(pDst, dstLenBytes, pDstCurrPos, pEncHuffState);
  // A difference takes at most 16 + 15 bits, so a column of n takes at most
  // 4n bytes, 8n with every byte stuffed.  While that many columns are sure
  // to fit in the room left, they go through the unchecked writer, which
  // leaves the same bytes, position and pending bits.
  const int fastColumns = (OwnHuffWriterFast::kFastRoom - 8) / (8 * n);
  int x = 0;
  while (x < nSrcLen && st == rvxStatusOk) {
    if (w.len - w.pos >= OwnHuffWriterFast::kFastRoom) {
      const int end = nSrcLen - x < fastColumns ? nSrcLen : x + fastColumns;
      OwnHuffWriterFast f{w.dst, w.len, w.pos, w.window, w.count, 0, 0};
      f.start();
      for (; x < end && st == rvxStatusOk; ++x)
        for (int c = 0; c < n; ++c) {
          st = encodeDiff(f, tables[c], rows[c][x]);
          if (st != rvxStatusOk) break;
        }
      f.finish(st == rvxStatusOk);
      w.pos = f.pos;
      w.window = f.window;
      w.count = f.count;
    } else {
      for (int c = 0; c < n; ++c) {
        st = encodeDiff(w, tables[c], rows[c][x]);
        if (st != rvxStatusOk) break;
      }
      ++x;
    }
  }
  writerSave(w, pDstCurrPos, pEncHuffState);
  return st;
}
