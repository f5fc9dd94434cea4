// Bit writer of the state-based Huffman encoders.
#include "huffman/huffman.h"

RvxStatus ownrj_PutBits_JPEG(uint32_t value, int len, uint8_t* pDst, int dstLenBytes,
                             int* pDstCurrPos, RvxiEncodeHuffmanState* pState) {
  OwnHuffWriter w{pDst, dstLenBytes, *pDstCurrPos, static_cast<uint32_t>(pState->bitWindow),
                  pState->bitCount & 7};
  const RvxStatus st = w.put(value, len);
  // The position counts what was written also when the destination filled;
  // the window and the count change only with a complete put.
  *pDstCurrPos = w.pos;
  if (st == rvxStatusOk) {
    pState->bitWindow = w.window;
    pState->bitCount = w.count;
  }
  return st;
}

RvxStatus ownrj_FlushEncodeHuffmanState_JPEG(uint8_t* pDst, int dstLenBytes, int* pDstCurrPos,
                                             RvxiEncodeHuffmanState* pState) {
  // Seven 1-bits complete a pending byte (F.1.2.3); the rest is dropped.
  const RvxStatus st = ownrj_PutBits_JPEG(0x7F, 7, pDst, dstLenBytes, pDstCurrPos, pState);
  ownrj_ResetEncodeHuffmanState_JPEG(pState);
  return st;
}
