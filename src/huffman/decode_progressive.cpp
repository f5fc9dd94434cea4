// Progressive Huffman block decoders, ISO/IEC 10918-1 G.1.2 and G.2: first
// and refinement scans of the DC coefficient and of an AC band.
#include "huffman/block_symbols.h"

namespace {

// The checks the four decoders share up to the position: -8, -6, -5 or 0.
inline RvxStatus checkSource(const uint8_t* pSrc, int srcLenBytes, const int* pSrcCurrPos) {
  // The first failed test decides the status when several arguments are bad. An empty source is
  // refused with rvxStatusBadSize, whereas the baseline decoder accepts a length of 0.
  if (!pSrc) return rvxStatusNullPointer;
  if (srcLenBytes < 1) return rvxStatusBadSize;
  if (!pSrcCurrPos) return rvxStatusNullPointer;
  if (*pSrcCurrPos < 0) return rvxStatusBadArgument;
  return rvxStatusOk;
}

// The checks of the two AC decoders, in their order.
inline RvxStatus checkAc(const uint8_t* pSrc, int srcLenBytes, const int* pSrcCurrPos, const int16_t* pDst,
                         const int* pMarker, int Ss, int Se, int Al, const RvxiDecodeHuffmanSpec* pAcTable,
                         const RvxiDecodeHuffmanState* pDecHuffState) {
  const RvxStatus st = checkSource(pSrc, srcLenBytes, pSrcCurrPos);
  if (st != rvxStatusOk) return st;
  if (!pDst || !pMarker) return rvxStatusNullPointer;
  // The band is tested before the table and state pointers, so a call with both a bad band and a
  // null table returns rvxStatusBadArgument. The decoders rely on all of these tests having passed
  // before they touch the state or the block.
  if (ownrj_BadBand(Ss, Se, Al)) return rvxStatusBadArgument;
  if (!pAcTable || !pDecHuffState) return rvxStatusNullPointer;
  return rvxStatusOk;
}

// Correction bit of a coefficient that is already non-zero (G.1.2.3): when
// the bit is 1 and the coefficient's bit Al is still 0, its magnitude grows
// by 2^Al.
inline RvxStatus refine(OwnHuffReader& r, int16_t* c, int p1, int m1) {
  // The bit is read even if the coefficient then stays as it is, because the stream carries one
  // for every non-zero coefficient passed. A failed read leaves the coefficient unchanged.
  const int32_t b = r.take(1);
  if (b < 0) return b;
  // The test of bit Al works for both signs, since negation keeps the lowest set bit in place.
  // With Al = 1, a bit of 1 turns 4 into 6 and -4 into -6, while -6 already has bit 1 set and
  // stays.
  if (b != 0 && (*c & p1) == 0) *c = static_cast<int16_t>(*c + (*c >= 0 ? p1 : m1));
  return rvxStatusOk;
}

}  // namespace

// Reads one difference and writes only pDst[0]; the rest of the block is neither cleared nor
// changed, unlike in the baseline decoder.
RVXJ_EXPORT RvxStatus rvxiDecodeHuffman8x8_DCFirst_JPEG_1u16s_C1(const uint8_t* pSrc, int srcLenBytes,
                                                                 int* pSrcCurrPos, int16_t* pDst,
                                                                 int16_t* pLastDC, int* pMarker, int Al,
                                                                 const RvxiDecodeHuffmanSpec* pDcTable,
                                                                 RvxiDecodeHuffmanState* pDecHuffState) {
  RvxStatus st = checkSource(pSrc, srcLenBytes, pSrcCurrPos);
  if (st != rvxStatusOk) return st;
  if (!pDst || !pLastDC || !pMarker) return rvxStatusNullPointer;
  if (ownrj_BadApprox(Al)) return rvxStatusBadArgument;
  if (!pDcTable || !pDecHuffState) return rvxStatusNullPointer;

  OwnHuffReader r = ownrj_ReaderLoad(pSrc, srcLenBytes, pSrcCurrPos, pMarker, pDecHuffState);
  const int sym = r.symbol(pDcTable);
  if (sym < 0) {
    st = sym;
  } else {
    // The mask keeps s within 0..15 whatever the table holds, which is inside the range take()
    // accepts. Category 0 takes no further bits, and the unchanged predictor still goes to
    // pDst[0].
    const int s = sym & 15;
    int32_t diff = 0;
    if (s != 0) {
      const int32_t b = r.take(s);
      if (b < 0) st = b;
      diff = b < 0 ? 0 : ownrj_HuffExtend(static_cast<uint32_t>(b), s);
    }
    // When the extra bits ran out, both the predictor and pDst[0] keep their old values, although
    // the symbol already read stays consumed.
    if (st == rvxStatusOk) {
      *pLastDC = static_cast<int16_t>(*pLastDC + diff);
      // The predictor stays unshifted for the next block; only the stored coefficient is scaled.
      // With Al = 1, a predictor of 10 and a difference of -3, the predictor becomes 7 and the
      // coefficient 14.
      pDst[0] = static_cast<int16_t>(static_cast<uint32_t>(*pLastDC) << Al);
    }
  }
  ownrj_ReaderSave(r, pSrcCurrPos, pMarker, pDecHuffState);
  return st;
}

// One raw bit per block, so neither a Huffman table nor a predictor takes part.
RVXJ_EXPORT RvxStatus rvxiDecodeHuffman8x8_DCRefine_JPEG_1u16s_C1(const uint8_t* pSrc, int srcLenBytes,
                                                                  int* pSrcCurrPos, int16_t* pDst,
                                                                  int* pMarker, int Al,
                                                                  RvxiDecodeHuffmanState* pDecHuffState) {
  RvxStatus st = checkSource(pSrc, srcLenBytes, pSrcCurrPos);
  if (st != rvxStatusOk) return st;
  if (!pDst || !pMarker) return rvxStatusNullPointer;
  if (ownrj_BadApprox(Al)) return rvxStatusBadArgument;
  if (!pDecHuffState) return rvxStatusNullPointer;

  OwnHuffReader r = ownrj_ReaderLoad(pSrc, srcLenBytes, pSrcCurrPos, pMarker, pDecHuffState);
  const int32_t b = r.take(1);
  if (b < 0) {
    st = b;
  } else if (b != 0) {
    // OR also suits a negative value, because the first scan's arithmetic shift rounded it down:
    // with Al = 0, -14 becomes -13.
    pDst[0] = static_cast<int16_t>(pDst[0] | (1 << Al));
  }
  ownrj_ReaderSave(r, pSrcCurrPos, pMarker, pDecHuffState);
  return st;
}

// Only non-zero coefficients are written. Those skipped by a run or an end of band keep what pDst
// held, so the band has to be zero on entry for them to decode as zero.
RVXJ_EXPORT RvxStatus rvxiDecodeHuffman8x8_ACFirst_JPEG_1u16s_C1(const uint8_t* pSrc, int srcLenBytes,
                                                                 int* pSrcCurrPos, int16_t* pDst,
                                                                 int* pMarker, int Ss, int Se, int Al,
                                                                 const RvxiDecodeHuffmanSpec* pAcTable,
                                                                 RvxiDecodeHuffmanState* pDecHuffState) {
  RvxStatus st = checkAc(pSrc, srcLenBytes, pSrcCurrPos, pDst, pMarker, Ss, Se, Al, pAcTable, pDecHuffState);
  if (st != rvxStatusOk) return st;

  // A block inside an EOB run has nothing of this band.
  if (pDecHuffState->eobRun > 0) {
    // The reader is not loaded yet, so the source position, the marker and the held bits stay as
    // they are.
    --pDecHuffState->eobRun;
    return rvxStatusOk;
  }
  OwnHuffReader r = ownrj_ReaderLoad(pSrc, srcLenBytes, pSrcCurrPos, pMarker, pDecHuffState);
  for (int k = Ss;;) {
    const int sym = r.symbol(pAcTable);
    if (sym < 0) {
      st = sym;
      break;
    }
    const int run = sym >> 4;
    const int s = sym & 15;
    if (s != 0) {
      k += run;
      const int32_t b = r.take(s);
      if (b < 0) {
        st = b;
        break;
      }
      // With Al = 1 and k = 1, a run of 2 and the three bits 101 move k to 3 and store 5 << 1 = 10
      // at natural index 16.
      pDst[ownrj_NaturalIndex(k)] =
          static_cast<int16_t>(static_cast<uint32_t>(ownrj_HuffExtend(static_cast<uint32_t>(b), s)) << Al);
    } else if (run == 15) {
      // The ++k at the end of the loop supplies the sixteenth zero.
      k += 15;  // ZRL
    } else {
      // EOBr: this block and 2^r - 1 + (r more bits) further blocks end here.
      pDecHuffState->eobRun = 1 << run;
      if (run != 0) {
        const int32_t b = r.take(run);
        if (b < 0) {
          st = b;
          break;
        }
        pDecHuffState->eobRun += b;
      }
      // The run counted this block too, so it is taken off here. With run = 3 and extra bits 101,
      // 8 + 5 = 13 blocks end, of which 12 are left for later calls.
      --pDecHuffState->eobRun;
      break;
    }
    if (++k > Se) break;
  }
  ownrj_ReaderSave(r, pSrcCurrPos, pMarker, pDecHuffState);
  return st;
}

// Unlike the first scan, a block inside an EOB run cannot return early, since its non-zero
// coefficients still have correction bits in the stream. Both ways in share k and meet at the run
// tail.
RVXJ_EXPORT RvxStatus rvxiDecodeHuffman8x8_ACRefine_JPEG_1u16s_C1(const uint8_t* pSrc, int srcLenBytes,
                                                                  int* pSrcCurrPos, int16_t* pDst,
                                                                  int* pMarker, int Ss, int Se, int Al,
                                                                  const RvxiDecodeHuffmanSpec* pAcTable,
                                                                  RvxiDecodeHuffmanState* pDecHuffState) {
  RvxStatus st = checkAc(pSrc, srcLenBytes, pSrcCurrPos, pDst, pMarker, Ss, Se, Al, pAcTable, pDecHuffState);
  if (st != rvxStatusOk) return st;

  const int p1 = 1 << Al;
  const int m1 = -(1 << Al);
  OwnHuffReader r = ownrj_ReaderLoad(pSrc, srcLenBytes, pSrcCurrPos, pMarker, pDecHuffState);
  int k = Ss;
  // With a run pending no symbol is decoded, and the tail starts at Ss.
  if (pDecHuffState->eobRun == 0) {
    for (;;) {
      const int sym = r.symbol(pAcTable);
      if (sym < 0) {
        st = sym;
        goto done;
      }
      int run = sym >> 4;
      const int s = sym & 15;
      int value = 0;
      if (s != 0) {
        // A newly significant coefficient of magnitude 2^Al; its sign bit.
        const int32_t b = r.take(1);
        if (b < 0) {
          st = b;
          goto done;
        }
        // The sign bit precedes the correction bits of the coefficients passed on the way, so the
        // value is held until the loop below has found its place.
        value = b ? p1 : m1;
      } else if (run != 15) {
        // The current block remains in the count until the run tail has finished with it, where
        // the first scan takes it off at once.
        pDecHuffState->eobRun = 1 << run;
        if (run != 0) {
          const int32_t b = r.take(run);
          if (b < 0) {
            st = b;
            goto done;
          }
          pDecHuffState->eobRun += b;
        }
        break;  // to the run tail with the current k
      }
      // Skip `run` zero coefficients, refining the non-zero ones passed.
      for (; k <= Se; ++k) {
        int16_t* c = &pDst[rvxNaturalOrder[k]];
        if (*c != 0) {
          if ((st = refine(r, c, p1, m1)) < 0) goto done;
        } else {
          // Only zero coefficients use up the run, and the next zero after it is the target. With
          // run = 1 and coefficients 0, 5, 0, the first zero is skipped, 5 is refined and the
          // second zero receives the value. For ZRL (run 15, value 0) this stops on the sixteenth
          // zero, which stays 0.
          if (run == 0) break;
          --run;
        }
      }
      // If the band runs out of zeros, k is Se + 1 here. That can be 64, which the table maps to
      // 63.
      if (value != 0) pDst[ownrj_NaturalIndex(k)] = static_cast<int16_t>(value);
      // A band filled to its end has no EOB symbol, so the tail is skipped and eobRun stays 0.
      if (++k > Se) goto done;
    }
  }
  // Run tail: the rest of the band gets only correction bits.
  if (pDecHuffState->eobRun > 0) {
    for (; k <= Se; ++k) {
      int16_t* c = &pDst[rvxNaturalOrder[k]];
      if (*c != 0 && (st = refine(r, c, p1, m1)) < 0) goto done;
    }
    // Reached only when the whole tail was read; a failed correction bit jumps past it and leaves
    // the run as it was.
    --pDecHuffState->eobRun;
  }
done:
  ownrj_ReaderSave(r, pSrcCurrPos, pMarker, pDecHuffState);
  return st;
}
