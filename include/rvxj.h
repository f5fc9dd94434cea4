/*
 * rvxj - image-coding primitives for the JPEG family.
 *
 * The one public header of librvxj.  It compiles as C99 and as C++.  Every
 * image function returns an RvxStatus: 0 is success, positive values are
 * warnings (the operation ran to its end), negative values are errors.  An
 * argument error leaves every output untouched.  Records that cross the
 * boundary are plain C structs.
 */
#ifndef RVXJ_H
#define RVXJ_H

#include <stddef.h>
#include <stdint.h>

#define RVXJ_VERSION_MAJOR 7
#define RVXJ_VERSION_MINOR 0
#define RVXJ_VERSION_BUILD 205
#define RVXJ_VERSION_REVISION 982
/* One number that grows with every release: 7000205 for 7.0.205. */
#define RVXJ_VERSION_NUMBER \
  (RVXJ_VERSION_MAJOR * 1000000 + RVXJ_VERSION_MINOR * 1000 + RVXJ_VERSION_BUILD)

#if defined(RVXJ_BUILDING) && defined(__GNUC__)
#define RVXJ_API __attribute__((visibility("default")))
#else
#define RVXJ_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ------------------------------------------------------------------------ */
/* Status codes                                                             */
/* ------------------------------------------------------------------------ */

typedef int32_t RvxStatus;

enum {
  rvxStatusOk = 0,
  rvxStatusDivByZero = 6,          /* warning: a divisor was 0; that element is 65535 */
  rvxStatusOddSize = 35,           /* warning: odd width/height, last column/row skipped */
  rvxStatusBadArgument = -5,
  rvxStatusBadSize = -6,
  rvxStatusOutOfRange = -7,
  rvxStatusNullPointer = -8,
  rvxStatusNoMemory = -9,
  rvxStatusBadStep = -14,
  rvxStatusBadState = -17,
  rvxStatusHuffmanBufferEnd = -62,
  rvxStatusHuffmanCodeError = -63,
  rvxStatusBadHuffmanTable = -64,
  rvxStatusCorruptCodeBlock = -112,
  rvxStatusBadPassIndex = -113,
  rvxStatusPackBitsBufferEnd = -124,
  rvxStatusNotAttached = -180,
  rvxStatusUnsupportedMode = -9999
};

/* ------------------------------------------------------------------------ */
/* Shared types                                                             */
/* ------------------------------------------------------------------------ */

/* A region size in samples; passed by value (one 64-bit value, width low). */
typedef struct RvxiRoiSize {
  int32_t width;
  int32_t height;
} RvxiRoiSize;

/* The library's version record; rvxjGetLibVersion returns its address. */
typedef struct RvxLibVersion {
  int32_t versionMajor;
  int32_t versionMinor;
  int32_t buildNumber;
  int32_t buildRevision;
  char cpuCode[4];
  const char* libraryName;
  const char* versionText;
  const char* buildDateText;
} RvxLibVersion;

RVXJ_API const RvxLibVersion* rvxjGetLibVersion(void);

/* ------------------------------------------------------------------------ */
/* Level shift (ISO/IEC 10918-1 A.3.1), row-parallel on large regions        */
/* ------------------------------------------------------------------------ */

RVXJ_API RvxStatus rvxiSub128_JPEG_8u16s_C1R(const uint8_t* pSrc, int srcStep, int16_t* pDst,
                                             int dstStep, RvxiRoiSize roiSize);
RVXJ_API RvxStatus rvxiAdd128_JPEG_16s8u_C1R(const int16_t* pSrc, int srcStep, uint8_t* pDst,
                                             int dstStep, RvxiRoiSize roiSize);

/* ------------------------------------------------------------------------ */
/* Quantisation tables and integer 8x8 DCTs                                 */
/* ------------------------------------------------------------------------ */

/* Quantisation tables.  A raw table is 64 8-bit steps in zig-zag order (as
 * a DQT segment carries them); forward and inverse tables are 64 16-bit
 * entries in natural order: Q15 reciprocals of the steps, and the steps. */
RVXJ_API RvxStatus rvxiQuantFwdRawTableInit_JPEG_8u(uint8_t* pQuantRawTable, int qualityLevel);
RVXJ_API RvxStatus rvxiQuantFwdTableInit_JPEG_8u16u(const uint8_t* pQuantRawTable,
                                                    uint16_t* pQuantFwdTable);
RVXJ_API RvxStatus rvxiQuantInvTableInit_JPEG_8u16u(const uint8_t* pQuantRawTable,
                                                    uint16_t* pQuantInvTable);
RVXJ_API RvxStatus rvxiQuantFwd8x8_JPEG_16s_C1I(int16_t* pSrcDst, const uint16_t* pQuantFwdTable);
RVXJ_API RvxStatus rvxiQuantInv8x8_JPEG_16s_C1I(int16_t* pSrcDst, const uint16_t* pQuantInvTable);

/* Forward 8x8 DCT with quantisation; blocks are 64 values in natural order. */
RVXJ_API RvxStatus rvxiDCTQuantFwd8x8LS_JPEG_8u16s_C1R(const uint8_t* pSrc, int srcStep,
                                                       int16_t* pDst,
                                                       const uint16_t* pQuantFwdTable);
RVXJ_API RvxStatus rvxiDCTQuantFwd8x8_JPEG_16s_C1(const int16_t* pSrc, int16_t* pDst,
                                                  const uint16_t* pQuantFwdTable);
RVXJ_API RvxStatus rvxiDCTQuantFwd8x8_JPEG_16s_C1I(int16_t* pSrcDst,
                                                   const uint16_t* pQuantFwdTable);

/* Inverse 8x8 DCT with dequantisation. */
RVXJ_API RvxStatus rvxiDCTQuantInv8x8LS_JPEG_16s8u_C1R(const int16_t* pSrc, uint8_t* pDst,
                                                       int dstStep,
                                                       const uint16_t* pQuantInvTable);
RVXJ_API RvxStatus rvxiDCTQuantInv8x8_JPEG_16s_C1(const int16_t* pSrc, int16_t* pDst,
                                                  const uint16_t* pQuantInvTable);
RVXJ_API RvxStatus rvxiDCTQuantInv8x8_JPEG_16s_C1I(int16_t* pSrcDst,
                                                   const uint16_t* pQuantInvTable);

/* Sparse-input inverse DCTs: only the top-left 1x1, 2x2 or 4x4 coefficients
 * are used; a full 8x8 area of samples is written. */
RVXJ_API RvxStatus rvxiDCTQuantInv8x8LS_1x1_JPEG_16s8u_C1R(const int16_t* pSrc, uint8_t* pDst,
                                                           int dstStep,
                                                           const uint16_t* pQuantInvTable);
RVXJ_API RvxStatus rvxiDCTQuantInv8x8LS_2x2_JPEG_16s8u_C1R(const int16_t* pSrc, uint8_t* pDst,
                                                           int dstStep,
                                                           const uint16_t* pQuantInvTable);
RVXJ_API RvxStatus rvxiDCTQuantInv8x8LS_4x4_JPEG_16s8u_C1R(const int16_t* pSrc, uint8_t* pDst,
                                                           int dstStep,
                                                           const uint16_t* pQuantInvTable);

/* Reduced-output inverse DCTs: a 2x2 or 4x4 area of samples, each the mean
 * of the area of the full 8x8 result that it stands for. */
RVXJ_API RvxStatus rvxiDCTQuantInv8x8To2x2LS_JPEG_16s8u_C1R(const int16_t* pSrc, uint8_t* pDst,
                                                            int dstStep,
                                                            const uint16_t* pQuantInvTable);
RVXJ_API RvxStatus rvxiDCTQuantInv8x8To4x4LS_JPEG_16s8u_C1R(const int16_t* pSrc, uint8_t* pDst,
                                                            int dstStep,
                                                            const uint16_t* pQuantInvTable);

/* ------------------------------------------------------------------------ */
/* Float kernels and 12-bit 8x8 DCTs                                        */
/* ------------------------------------------------------------------------ */

/* Level shift by 2048, forward DCT in single precision, multiplication by
 * the caller's 64 float factors (1/Q for quantiser step Q, natural order) and
 * rounding half to even with saturation: 64 coefficients in natural order.
 * pSrc: 8 rows of 8 unsigned 16-bit samples, srcStep bytes apart. */
RVXJ_API RvxStatus rvxiDCTQuantFwd8x8LS_JPEG_16u16s_C1R(const uint16_t* pSrc, int srcStep,
                                                        int16_t* pDst,
                                                        const float* pQuantFwdTable);
/* Multiplication of the 64 coefficients by the caller's float factors (the
 * quantiser steps Q, natural order), inverse DCT in single precision, level
 * shift by 2048 and rounding half to even, limited to 0..4095.
 * pDst: 8 rows of 8 unsigned 16-bit samples, dstStep bytes apart (any
 * address and any step of at least 1; exactly those 64 samples are written). */
RVXJ_API RvxStatus rvxiDCTQuantInv8x8LS_JPEG_16s16u_C1R(const int16_t* pSrc, uint16_t* pDst,
                                                        int dstStep,
                                                        const float* pQuantInvTable);

/* ------------------------------------------------------------------------ */
/* Baseline Huffman coding: table records, states, block coders             */
/* ------------------------------------------------------------------------ */


/* One Huffman table for decoding (ISO/IEC 10918-1 F.2.2.3), built from the
 * BITS and HUFFVAL lists of a table definition by
 * rvxiDecodeHuffmanSpecInit_JPEG_8u; 1644 bytes. */
typedef struct RvxiDecodeHuffmanSpec {
  uint16_t value[256];     /* HUFFVAL in code order, 0 past the last code */
  uint32_t lookAhead[256]; /* next 8 bits -> value | length << 16; 0: longer code */
  uint16_t minCode[18];    /* smallest code of each length 1..16 */
  uint16_t maxCode[18];    /* largest code of each length; 0xFFFF: no code */
  uint16_t valIndex[18];   /* value-table index of the first code of a length */
} RvxiDecodeHuffmanSpec;

/* The reader's state over one entropy-coded segment or progressive scan;
 * 24 bytes.  Reset it at the start of every segment or scan. */
typedef struct RvxiDecodeHuffmanState {
  uint64_t bitAccumulator; /* the low 32 bits hold the bits read ahead */
  int32_t bitCount;        /* bits held: the low bitCount bits, 0..32 */
  int32_t eobRun;          /* blocks left in a progressive end-of-band run */
  int32_t positionReached; /* zig-zag position the last baseline block reached */
} RvxiDecodeHuffmanState;

/* One Huffman table for encoding: per symbol, code | length << 16 (length 0:
 * the symbol has no code); 1024 bytes. */
typedef struct RvxiEncodeHuffmanSpec {
  uint32_t entry[256];
} RvxiEncodeHuffmanSpec;

/* The writer's state over one entropy-coded segment or progressive scan;
 * 1048 bytes.  The call that ends the segment resets it. */
typedef struct RvxiEncodeHuffmanState {
  uint64_t bitWindow;            /* pending bits from bit 23 downward */
  int32_t bitCount;              /* pending bits, 0..7 between calls */
  int32_t eobRun;                /* progressive end-of-band run not yet written */
  int32_t correctionCount;       /* pending correction bits of a refinement scan */
  uint8_t correctionBits[1024];  /* one bit (0 or 1) per byte */
} RvxiEncodeHuffmanState;

RVXJ_API RvxStatus rvxiDecodeHuffmanSpecGetBufSize_JPEG_8u(int* pSize);
RVXJ_API RvxStatus rvxiDecodeHuffmanSpecInit_JPEG_8u(const uint8_t* pListBits, const uint8_t* pListVals,
                                                     RvxiDecodeHuffmanSpec* pDecHuffSpec);
RVXJ_API RvxStatus rvxiDecodeHuffmanSpecInitAlloc_JPEG_8u(const uint8_t* pListBits,
                                                          const uint8_t* pListVals,
                                                          RvxiDecodeHuffmanSpec** ppDecHuffSpec);
RVXJ_API RvxStatus rvxiDecodeHuffmanSpecFree_JPEG_8u(RvxiDecodeHuffmanSpec* pDecHuffSpec);
RVXJ_API RvxStatus rvxiDecodeHuffmanStateGetBufSize_JPEG_8u(int* pSize);
RVXJ_API RvxStatus rvxiDecodeHuffmanStateInit_JPEG_8u(RvxiDecodeHuffmanState* pDecHuffState);
RVXJ_API RvxStatus rvxiDecodeHuffmanStateInitAlloc_JPEG_8u(RvxiDecodeHuffmanState** ppDecHuffState);
RVXJ_API RvxStatus rvxiDecodeHuffmanStateFree_JPEG_8u(RvxiDecodeHuffmanState* pDecHuffState);

RVXJ_API RvxStatus rvxiEncodeHuffmanSpecGetBufSize_JPEG_8u(int* pSize);
RVXJ_API RvxStatus rvxiEncodeHuffmanSpecInit_JPEG_8u(const uint8_t* pListBits, const uint8_t* pListVals,
                                                     RvxiEncodeHuffmanSpec* pEncHuffSpec);
RVXJ_API RvxStatus rvxiEncodeHuffmanSpecInitAlloc_JPEG_8u(const uint8_t* pListBits,
                                                          const uint8_t* pListVals,
                                                          RvxiEncodeHuffmanSpec** ppEncHuffSpec);
RVXJ_API RvxStatus rvxiEncodeHuffmanSpecFree_JPEG_8u(RvxiEncodeHuffmanSpec* pEncHuffSpec);
RVXJ_API RvxStatus rvxiEncodeHuffmanStateGetBufSize_JPEG_8u(int* pSize);
RVXJ_API RvxStatus rvxiEncodeHuffmanStateInit_JPEG_8u(RvxiEncodeHuffmanState* pEncHuffState);
RVXJ_API RvxStatus rvxiEncodeHuffmanStateInitAlloc_JPEG_8u(RvxiEncodeHuffmanState** ppEncHuffState);
RVXJ_API RvxStatus rvxiEncodeHuffmanStateFree_JPEG_8u(RvxiEncodeHuffmanState* pEncHuffState);

/* Baseline block decoders (ISO/IEC 10918-1 F.2.2): one 8x8 block, natural
 * order, from a segment of srcLenBytes bytes read at *pSrcCurrPos ... */
RVXJ_API RvxStatus rvxiDecodeHuffman8x8_JPEG_1u16s_C1(const uint8_t* pSrc, int srcLenBytes,
                                                      int* pSrcCurrPos, int16_t* pDst,
                                                      int16_t* pLastDC, int* pMarker,
                                                      const RvxiDecodeHuffmanSpec* pDcTable,
                                                      const RvxiDecodeHuffmanSpec* pAcTable,
                                                      RvxiDecodeHuffmanState* pDecHuffState);
/* ... or from a caller-held accumulator, the source position in bits. */
RVXJ_API RvxStatus rvxiDecodeHuffman8x8_Direct_JPEG_1u16s_C1(
    const uint8_t* pSrc, int* pSrcBitsLen, int16_t* pDst, int16_t* pLastDC, int* pMarker,
    uint32_t* pPrefetchedBits, int* pNumValidPrefetchedBits, const RvxiDecodeHuffmanSpec* pDcTable,
    const RvxiDecodeHuffmanSpec* pAcTable);

/* Baseline block encoders (ISO/IEC 10918-1 F.1.2): through a state into a
 * destination of dstLenBytes bytes (bFlushState != 0 pads and ends the
 * segment) ... */
RVXJ_API RvxStatus rvxiEncodeHuffman8x8_JPEG_16s1u_C1(const int16_t* pSrc, uint8_t* pDst,
                                                      int dstLenBytes, int* pDstCurrPos,
                                                      int16_t* pLastDC,
                                                      const RvxiEncodeHuffmanSpec* pDcTable,
                                                      const RvxiEncodeHuffmanSpec* pAcTable,
                                                      RvxiEncodeHuffmanState* pEncHuffState,
                                                      int bFlushState);
/* ... or straight at a bit position, with no length check and no padding. */
RVXJ_API RvxStatus rvxiEncodeHuffman8x8_Direct_JPEG_16s1u_C1(const int16_t* pSrc, uint8_t* pDst,
                                                             int* pDstBitsLen, int16_t* pLastDC,
                                                             const RvxiEncodeHuffmanSpec* pDcTable,
                                                             const RvxiEncodeHuffmanSpec* pAcTable);

/* ------------------------------------------------------------------------ */
/* Progressive Huffman coding, statistics and code lengths                  */
/* ------------------------------------------------------------------------ */


/* Progressive block decoders (ISO/IEC 10918-1 G.2): the share of one 8x8
 * block that one scan carries.  Blocks are never cleared; the EOB run lives
 * in the state, which the caller resets at every scan. */
RVXJ_API RvxStatus rvxiDecodeHuffman8x8_DCFirst_JPEG_1u16s_C1(const uint8_t* pSrc, int srcLenBytes,
                                                              int* pSrcCurrPos, int16_t* pDst,
                                                              int16_t* pLastDC, int* pMarker, int Al,
                                                              const RvxiDecodeHuffmanSpec* pDcTable,
                                                              RvxiDecodeHuffmanState* pDecHuffState);
RVXJ_API RvxStatus rvxiDecodeHuffman8x8_DCRefine_JPEG_1u16s_C1(const uint8_t* pSrc, int srcLenBytes,
                                                               int* pSrcCurrPos, int16_t* pDst,
                                                               int* pMarker, int Al,
                                                               RvxiDecodeHuffmanState* pDecHuffState);
RVXJ_API RvxStatus rvxiDecodeHuffman8x8_ACFirst_JPEG_1u16s_C1(const uint8_t* pSrc, int srcLenBytes,
                                                              int* pSrcCurrPos, int16_t* pDst,
                                                              int* pMarker, int Ss, int Se, int Al,
                                                              const RvxiDecodeHuffmanSpec* pAcTable,
                                                              RvxiDecodeHuffmanState* pDecHuffState);
RVXJ_API RvxStatus rvxiDecodeHuffman8x8_ACRefine_JPEG_1u16s_C1(const uint8_t* pSrc, int srcLenBytes,
                                                               int* pSrcCurrPos, int16_t* pDst,
                                                               int* pMarker, int Ss, int Se, int Al,
                                                               const RvxiDecodeHuffmanSpec* pAcTable,
                                                               RvxiDecodeHuffmanState* pDecHuffState);

/* Progressive block encoders (ISO/IEC 10918-1 G.1.2): bFlushState != 0
 * writes what is pending, pads and ends the scan or restart interval. */
RVXJ_API RvxStatus rvxiEncodeHuffman8x8_DCFirst_JPEG_16s1u_C1(const int16_t* pSrc, uint8_t* pDst,
                                                              int dstLenBytes, int* pDstCurrPos,
                                                              int16_t* pLastDC, int Al,
                                                              const RvxiEncodeHuffmanSpec* pDcTable,
                                                              RvxiEncodeHuffmanState* pEncHuffState,
                                                              int bFlushState);
RVXJ_API RvxStatus rvxiEncodeHuffman8x8_DCRefine_JPEG_16s1u_C1(const int16_t* pSrc, uint8_t* pDst,
                                                               int dstLenBytes, int* pDstCurrPos, int Al,
                                                               RvxiEncodeHuffmanState* pEncHuffState,
                                                               int bFlushState);
RVXJ_API RvxStatus rvxiEncodeHuffman8x8_ACFirst_JPEG_16s1u_C1(const int16_t* pSrc, uint8_t* pDst,
                                                              int dstLenBytes, int* pDstCurrPos, int Ss,
                                                              int Se, int Al,
                                                              const RvxiEncodeHuffmanSpec* pAcTable,
                                                              RvxiEncodeHuffmanState* pEncHuffState,
                                                              int bFlushState);
RVXJ_API RvxStatus rvxiEncodeHuffman8x8_ACRefine_JPEG_16s1u_C1(const int16_t* pSrc, uint8_t* pDst,
                                                               int dstLenBytes, int* pDstCurrPos, int Ss,
                                                               int Se, int Al,
                                                               const RvxiEncodeHuffmanSpec* pAcTable,
                                                               RvxiEncodeHuffmanState* pEncHuffState,
                                                               int bFlushState);

/* Symbol statistics: add 1 per symbol that the matching encoder would write
 * (the caller clears the 256 counts first). */
RVXJ_API RvxStatus rvxiGetHuffmanStatistics8x8_JPEG_16s_C1(const int16_t* pSrc, uint32_t* pDcStatistics,
                                                           uint32_t* pAcStatistics, int16_t* pLastDC);
RVXJ_API RvxStatus rvxiGetHuffmanStatistics8x8_DCFirst_JPEG_16s_C1(const int16_t* pSrc,
                                                                   uint32_t* pDcStatistics,
                                                                   int16_t* pLastDC, int Al);
RVXJ_API RvxStatus rvxiGetHuffmanStatistics8x8_ACFirst_JPEG_16s_C1(const int16_t* pSrc,
                                                                   uint32_t* pAcStatistics, int Ss,
                                                                   int Se, int Al,
                                                                   RvxiEncodeHuffmanState* pEncHuffState,
                                                                   int bFlushState);
RVXJ_API RvxStatus rvxiGetHuffmanStatistics8x8_ACRefine_JPEG_16s_C1(const int16_t* pSrc,
                                                                    uint32_t* pAcStatistics, int Ss,
                                                                    int Se, int Al,
                                                                    RvxiEncodeHuffmanState* pEncHuffState,
                                                                    int bFlushState);
RVXJ_API RvxStatus rvxiGetHuffmanStatisticsOne_JPEG_16s_C1(const int16_t* pSrc, uint32_t* pStatistics);

/* Optimal BITS and HUFFVAL lists (code lengths of at most 16 bits) from 256
 * symbol counts (ISO/IEC 10918-1 K.2). */
RVXJ_API RvxStatus rvxiEncodeHuffmanRawTableInit_JPEG_8u(const int32_t* pStatistics, uint8_t* pListBits,
                                                         uint8_t* pListVals);

/* ------------------------------------------------------------------------ */
/* Lossless JPEG: predictors and difference coding                          */
/* ------------------------------------------------------------------------ */

/* One row of one component, ISO/IEC 10918-1 H.1.2.1.  Rows are width signed
 * 16-bit values; results are the low 16 bits of the 32-bit arithmetic, so
 * differences wrap modulo 2^16.  The first row of a component (or of a
 * restart interval) predicts its first sample from 2^(P-Pt-1) and every other
 * sample from its left neighbour; a later row predicts its first sample from
 * the one above and the others with predictor 1..7 of Table H.1 from the
 * left (Ra), above (Rb) and above-left (Rc) neighbours.  P is the sample
 * precision (2..16) and Pt the point transform (0 or more); the samples are
 * used as given.  The reconstruction functions run from left to right on the
 * decoded differences and the reconstructed row above. */
RVXJ_API RvxStatus rvxiDiffPredFirstRow_JPEG_16s_C1(const int16_t* pSrc, int16_t* pDst, int width,
                                                    int P, int Pt);
RVXJ_API RvxStatus rvxiReconstructPredFirstRow_JPEG_16s_C1(const int16_t* pSrc, int16_t* pDst,
                                                           int width, int P, int Pt);
RVXJ_API RvxStatus rvxiDiffPredRow_JPEG_16s_C1(const int16_t* pSrc, const int16_t* pPrevRow,
                                               int16_t* pDst, int width, int predictor);
RVXJ_API RvxStatus rvxiReconstructPredRow_JPEG_16s_C1(const int16_t* pSrc,
                                                      const int16_t* pPrevRow, int16_t* pDst,
                                                      int width, int predictor);

/* Huffman coding of the prediction differences (ISO/IEC 10918-1 H.1.2.2):
 * category 0..15 and its extra bits, category 16 for the difference 32768
 * (stored as -32768).  Decoders read the segment at *pSrcCurrPos through the
 * decode state and stop at a marker, whose code byte they store at *pMarker
 * (they read no further byte while it is non-zero).  The Row forms take up to
 * four components, interleaved sample by sample: for each x, component 0, 1,
 * ... in turn (a component count above 4 counts as 4).  A negative byte
 * position gives rvxStatusBadArgument in decoders and encoders alike. */
RVXJ_API RvxStatus rvxiDecodeHuffmanOne_JPEG_1u16s_C1(const uint8_t* pSrc, int srcLenBytes,
                                                      int* pSrcCurrPos, int16_t* pDst, int* pMarker,
                                                      const RvxiDecodeHuffmanSpec* pDecHuffTable,
                                                      RvxiDecodeHuffmanState* pDecHuffState);
RVXJ_API RvxStatus rvxiDecodeHuffmanRow_JPEG_1u16s_C1P4(
    const uint8_t* pSrc, int srcLenBytes, int* pSrcCurrPos, int16_t* const pDst[4], int nDstLen,
    int nComps, int* pMarker, const RvxiDecodeHuffmanSpec* const pDecHuffTable[4],
    RvxiDecodeHuffmanState* pDecHuffState);
/* Encoders write through the encode state into pDst (dstLenBytes bytes) at
 * *pDstCurrPos; a non-zero bFlushState only ends the segment (pads the last
 * byte with 1-bits and resets the state). */
RVXJ_API RvxStatus rvxiEncodeHuffmanOne_JPEG_16s1u_C1(const int16_t* pSrc, uint8_t* pDst,
                                                      int dstLenBytes, int* pDstCurrPos,
                                                      const RvxiEncodeHuffmanSpec* pEncHuffTable,
                                                      RvxiEncodeHuffmanState* pEncHuffState,
                                                      int bFlushState);
RVXJ_API RvxStatus rvxiEncodeHuffmanRow_JPEG_16s1u_P4C1(
    const int16_t* const pSrc[4], int nSrcLen, int nComps, uint8_t* pDst, int dstLenBytes,
    int* pDstCurrPos, const RvxiEncodeHuffmanSpec* const pEncHuffTable[4],
    RvxiEncodeHuffmanState* pEncHuffState, int bFlushState);

/* ------------------------------------------------------------------------ */
/* Plane colour conversions                                                 */
/* ------------------------------------------------------------------------ */

/*
 * Whole-region conversions between RGB-family pixels or planes and YCbCr (or
 * YCCK) planes, with the JFIF equations (ITU-T T.871) in 16-bit fixed point.
 * Plane sets are arrays of plane pointers in the order of the name; steps are
 * in bytes.  The 422 forms halve the chroma horizontally, the 411 forms in
 * both directions (the 4:2:0 arrangement); for an odd width (422) or an odd
 * width or height (411) they convert the even part, leave the last column or
 * row alone and return rvxStatusOddSize.  The 422/411 plane forms take one
 * step per plane (Y, Cb, Cr).
 */

/* Table-driven RGB/BGR/CMYK to YCbCr/YCCK at full resolution. */
RVXJ_API RvxStatus rvxiRGBToYCbCr_JPEG_8u_C3P3R(const uint8_t* pSrc, int srcStep, uint8_t* const pDst[3],
                                                int dstStep, RvxiRoiSize roiSize);
RVXJ_API RvxStatus rvxiBGRToYCbCr_JPEG_8u_C3P3R(const uint8_t* pSrc, int srcStep, uint8_t* const pDst[3],
                                                int dstStep, RvxiRoiSize roiSize);
RVXJ_API RvxStatus rvxiRGBToYCbCr_JPEG_8u_P3R(const uint8_t* const pSrc[3], int srcStep,
                                              uint8_t* const pDst[3], int dstStep, RvxiRoiSize roiSize);
RVXJ_API RvxStatus rvxiRGBToY_JPEG_8u_C3C1R(const uint8_t* pSrc, int srcStep, uint8_t* pDst, int dstStep,
                                            RvxiRoiSize roiSize);
RVXJ_API RvxStatus rvxiBGRToY_JPEG_8u_C3C1R(const uint8_t* pSrc, int srcStep, uint8_t* pDst, int dstStep,
                                            RvxiRoiSize roiSize);
RVXJ_API RvxStatus rvxiRGBToY_JPEG_8u_P3C1R(const uint8_t* const pSrc[3], int srcStep, uint8_t* pDst,
                                            int dstStep, RvxiRoiSize roiSize);
RVXJ_API RvxStatus rvxiRGB555ToYCbCr_JPEG_16u8u_C3P3R(const uint16_t* pSrc, int srcStep,
                                                      uint8_t* const pDst[3], int dstStep,
                                                      RvxiRoiSize roiSize);
RVXJ_API RvxStatus rvxiBGR555ToYCbCr_JPEG_16u8u_C3P3R(const uint16_t* pSrc, int srcStep,
                                                      uint8_t* const pDst[3], int dstStep,
                                                      RvxiRoiSize roiSize);
RVXJ_API RvxStatus rvxiRGB565ToYCbCr_JPEG_16u8u_C3P3R(const uint16_t* pSrc, int srcStep,
                                                      uint8_t* const pDst[3], int dstStep,
                                                      RvxiRoiSize roiSize);
RVXJ_API RvxStatus rvxiBGR565ToYCbCr_JPEG_16u8u_C3P3R(const uint16_t* pSrc, int srcStep,
                                                      uint8_t* const pDst[3], int dstStep,
                                                      RvxiRoiSize roiSize);
RVXJ_API RvxStatus rvxiCMYKToYCCK_JPEG_8u_C4P4R(const uint8_t* pSrc, int srcStep, uint8_t* const pDst[4],
                                                int dstStep, RvxiRoiSize roiSize);
RVXJ_API RvxStatus rvxiCMYKToYCCK_JPEG_8u_P4R(const uint8_t* const pSrc[4], int srcStep,
                                              uint8_t* const pDst[4], int dstStep, RvxiRoiSize roiSize);

/* Inline RGB/BGR to YCbCr with 422 or 411 chroma (dstStep: Y, Cb, Cr steps),
 * and four-byte pixels at full resolution (one step); no step is checked. */
RVXJ_API RvxStatus rvxiRGBToYCbCr411_JPEG_8u_C3P3R(const uint8_t* pSrc, int srcStep,
                                                   uint8_t* const pDst[3], const int dstStep[3],
                                                   RvxiRoiSize roiSize);
RVXJ_API RvxStatus rvxiBGRToYCbCr411_JPEG_8u_C3P3R(const uint8_t* pSrc, int srcStep,
                                                   uint8_t* const pDst[3], const int dstStep[3],
                                                   RvxiRoiSize roiSize);
RVXJ_API RvxStatus rvxiRGBToYCbCr411_JPEG_8u_C4P3R(const uint8_t* pSrc, int srcStep,
                                                   uint8_t* const pDst[3], const int dstStep[3],
                                                   RvxiRoiSize roiSize);
RVXJ_API RvxStatus rvxiBGRToYCbCr411_JPEG_8u_C4P3R(const uint8_t* pSrc, int srcStep,
                                                   uint8_t* const pDst[3], const int dstStep[3],
                                                   RvxiRoiSize roiSize);
RVXJ_API RvxStatus rvxiRGBToYCbCr422_JPEG_8u_C3P3R(const uint8_t* pSrc, int srcStep,
                                                   uint8_t* const pDst[3], const int dstStep[3],
                                                   RvxiRoiSize roiSize);
RVXJ_API RvxStatus rvxiBGRToYCbCr422_JPEG_8u_C3P3R(const uint8_t* pSrc, int srcStep,
                                                   uint8_t* const pDst[3], const int dstStep[3],
                                                   RvxiRoiSize roiSize);
RVXJ_API RvxStatus rvxiRGBToYCbCr422_JPEG_8u_C4P3R(const uint8_t* pSrc, int srcStep,
                                                   uint8_t* const pDst[3], const int dstStep[3],
                                                   RvxiRoiSize roiSize);
RVXJ_API RvxStatus rvxiBGRToYCbCr422_JPEG_8u_C4P3R(const uint8_t* pSrc, int srcStep,
                                                   uint8_t* const pDst[3], const int dstStep[3],
                                                   RvxiRoiSize roiSize);
RVXJ_API RvxStatus rvxiRGBToYCbCr_JPEG_8u_C4P3R(const uint8_t* pSrc, int srcStep, uint8_t* const pDst[3],
                                                int dstStep, RvxiRoiSize roiSize);
RVXJ_API RvxStatus rvxiBGRToYCbCr_JPEG_8u_C4P3R(const uint8_t* pSrc, int srcStep, uint8_t* const pDst[3],
                                                int dstStep, RvxiRoiSize roiSize);

/* Table-driven YCbCr/YCCK to RGB/BGR/CMYK at full resolution, and
 * interleaved 4:2:2 (Y0 Cb Y1 Cr) pixels to RGB. */
RVXJ_API RvxStatus rvxiYCbCrToRGB_JPEG_8u_P3C3R(const uint8_t* const pSrc[3], int srcStep, uint8_t* pDst,
                                                int dstStep, RvxiRoiSize roiSize);
RVXJ_API RvxStatus rvxiYCbCrToBGR_JPEG_8u_P3C3R(const uint8_t* const pSrc[3], int srcStep, uint8_t* pDst,
                                                int dstStep, RvxiRoiSize roiSize);
RVXJ_API RvxStatus rvxiYCbCrToRGB_JPEG_8u_P3R(const uint8_t* const pSrc[3], int srcStep,
                                              uint8_t* const pDst[3], int dstStep, RvxiRoiSize roiSize);
RVXJ_API RvxStatus rvxiYCbCrToRGB555_JPEG_8u16u_P3C3R(const uint8_t* const pSrc[3], int srcStep,
                                                      uint16_t* pDst, int dstStep, RvxiRoiSize roiSize);
RVXJ_API RvxStatus rvxiYCbCrToBGR555_JPEG_8u16u_P3C3R(const uint8_t* const pSrc[3], int srcStep,
                                                      uint16_t* pDst, int dstStep, RvxiRoiSize roiSize);
RVXJ_API RvxStatus rvxiYCbCrToRGB565_JPEG_8u16u_P3C3R(const uint8_t* const pSrc[3], int srcStep,
                                                      uint16_t* pDst, int dstStep, RvxiRoiSize roiSize);
RVXJ_API RvxStatus rvxiYCbCrToBGR565_JPEG_8u16u_P3C3R(const uint8_t* const pSrc[3], int srcStep,
                                                      uint16_t* pDst, int dstStep, RvxiRoiSize roiSize);
RVXJ_API RvxStatus rvxiYCCKToCMYK_JPEG_8u_P4C4R(const uint8_t* const pSrc[4], int srcStep, uint8_t* pDst,
                                                int dstStep, RvxiRoiSize roiSize);
RVXJ_API RvxStatus rvxiYCCKToCMYK_JPEG_8u_P4R(const uint8_t* const pSrc[4], int srcStep,
                                              uint8_t* const pDst[4], int dstStep, RvxiRoiSize roiSize);
RVXJ_API RvxStatus rvxiYCbCr422ToRGB_JPEG_8u_C2C3R(const uint8_t* pSrc, int srcStep, uint8_t* pDst,
                                                   int dstStep, RvxiRoiSize roiSize);

/* Inline YCbCr (422, 411 or full chroma) to RGB/BGR pixels; srcStep of the
 * 422/411 forms: Y, Cb, Cr steps; aval is the fourth byte of C4 pixels. */
RVXJ_API RvxStatus rvxiYCbCr411ToRGB_JPEG_8u_P3C3R(const uint8_t* const pSrc[3], const int srcStep[3],
                                                   uint8_t* pDst, int dstStep, RvxiRoiSize roiSize);
RVXJ_API RvxStatus rvxiYCbCr411ToBGR_JPEG_8u_P3C3R(const uint8_t* const pSrc[3], const int srcStep[3],
                                                   uint8_t* pDst, int dstStep, RvxiRoiSize roiSize);
RVXJ_API RvxStatus rvxiYCbCr411ToRGB_JPEG_8u_P3C4R(const uint8_t* const pSrc[3], const int srcStep[3],
                                                   uint8_t* pDst, int dstStep, RvxiRoiSize roiSize,
                                                   uint8_t aval);
RVXJ_API RvxStatus rvxiYCbCr411ToBGR_JPEG_8u_P3C4R(const uint8_t* const pSrc[3], const int srcStep[3],
                                                   uint8_t* pDst, int dstStep, RvxiRoiSize roiSize,
                                                   uint8_t aval);
RVXJ_API RvxStatus rvxiYCbCr422ToRGB_JPEG_8u_P3C3R(const uint8_t* const pSrc[3], const int srcStep[3],
                                                   uint8_t* pDst, int dstStep, RvxiRoiSize roiSize);
RVXJ_API RvxStatus rvxiYCbCr422ToBGR_JPEG_8u_P3C3R(const uint8_t* const pSrc[3], const int srcStep[3],
                                                   uint8_t* pDst, int dstStep, RvxiRoiSize roiSize);
RVXJ_API RvxStatus rvxiYCbCr422ToRGB_JPEG_8u_P3C4R(const uint8_t* const pSrc[3], const int srcStep[3],
                                                   uint8_t* pDst, int dstStep, RvxiRoiSize roiSize,
                                                   uint8_t aval);
RVXJ_API RvxStatus rvxiYCbCr422ToBGR_JPEG_8u_P3C4R(const uint8_t* const pSrc[3], const int srcStep[3],
                                                   uint8_t* pDst, int dstStep, RvxiRoiSize roiSize,
                                                   uint8_t aval);
RVXJ_API RvxStatus rvxiYCbCrToRGB_JPEG_8u_P3C4R(const uint8_t* const pSrc[3], int srcStep, uint8_t* pDst,
                                                int dstStep, RvxiRoiSize roiSize, uint8_t aval);
RVXJ_API RvxStatus rvxiYCbCrToBGR_JPEG_8u_P3C4R(const uint8_t* const pSrc[3], int srcStep, uint8_t* pDst,
                                                int dstStep, RvxiRoiSize roiSize, uint8_t aval);

/* ------------------------------------------------------------------------ */
/* Plane down- and up-sampling                                              */
/* ------------------------------------------------------------------------ */


/* Plane forms: the destination size alone sets the work; the source region
 * must hold the samples it is made of (2W x H for H2V1, 2W x 2H for H2V2 down;
 * ceil(W/2) x H and ceil(W/2) x ceil(H/2) up), else rvxStatusBadSize.
 * Down-sampling rounds the mean up; the row forms round it to nearest with an
 * alternating bias.  Up-sampling is the triangle filter (weights 3 and 1); the
 * plane forms also read the samples just outside the region (column -1 and,
 * for an even W, column W/2; for H2V2 likewise row -1 and, for an even H, row
 * H/2); the row forms repeat the row's end samples instead.  SampleDownH2V1,
 * SampleDownH2V2 and SampleUpH2V2 are row-parallel on large destinations. */
RVXJ_API RvxStatus rvxiSampleDownH2V1_JPEG_8u_C1R(const uint8_t* pSrc, int srcStep,
                                                  RvxiRoiSize srcRoiSize, uint8_t* pDst,
                                                  int dstStep, RvxiRoiSize dstRoiSize);
RVXJ_API RvxStatus rvxiSampleDownH2V2_JPEG_8u_C1R(const uint8_t* pSrc, int srcStep,
                                                  RvxiRoiSize srcRoiSize, uint8_t* pDst,
                                                  int dstStep, RvxiRoiSize dstRoiSize);
/* ceil(srcWidth/2) outputs; an odd width's last sample counts twice. */
RVXJ_API RvxStatus rvxiSampleDownRowH2V1_Box_JPEG_8u_C1(const uint8_t* pSrc, int srcWidth,
                                                        uint8_t* pDst);
RVXJ_API RvxStatus rvxiSampleDownRowH2V2_Box_JPEG_8u_C1(const uint8_t* pSrc1,
                                                        const uint8_t* pSrc2, int srcWidth,
                                                        uint8_t* pDst);
RVXJ_API RvxStatus rvxiSampleUpH2V1_JPEG_8u_C1R(const uint8_t* pSrc, int srcStep,
                                                RvxiRoiSize srcRoiSize, uint8_t* pDst,
                                                int dstStep, RvxiRoiSize dstRoiSize);
RVXJ_API RvxStatus rvxiSampleUpH2V2_JPEG_8u_C1R(const uint8_t* pSrc, int srcStep,
                                                RvxiRoiSize srcRoiSize, uint8_t* pDst,
                                                int dstStep, RvxiRoiSize dstRoiSize);
/* 2 x srcWidth outputs.  H2V2: pSrcNear is the source row nearest to the
 * output row, pSrcFar its neighbour on the output row's side. */
RVXJ_API RvxStatus rvxiSampleUpRowH2V1_Triangle_JPEG_8u_C1(const uint8_t* pSrc, int srcWidth,
                                                           uint8_t* pDst);
RVXJ_API RvxStatus rvxiSampleUpRowH2V2_Triangle_JPEG_8u_C1(const uint8_t* pSrcNear,
                                                           const uint8_t* pSrcFar, int srcWidth,
                                                           uint8_t* pDst);

/* ------------------------------------------------------------------------ */
/* MCU forward conversions                                                  */
/* ------------------------------------------------------------------------ */


/* RGB or BGR pixels (3 bytes) to level-shifted Y, Cb, Cr blocks by the JFIF
 * transform in 16-bit fixed point, truncating.  pDstMCU[0] addresses 1, 2 or 4
 * consecutive Y blocks (444: 8x8 pixels; 422: 16x8, left then right block;
 * 411: 16x16, top left, top right, bottom left, bottom right), pDstMCU[1] and
 * pDstMCU[2] one Cb and one Cr block; 422/411 chroma is computed from the
 * component sums of 2 or 4 pixels.  Checks: pSrc or pDstMCU null, srcStep < 1,
 * then each block pointer in order.  (H-1) x srcStep + W x bytes per pixel
 * bytes are read. */
RVXJ_API RvxStatus rvxiRGBToYCbCr444LS_MCU_8u16s_C3P3R(const uint8_t* pSrc, int srcStep,
                                                       int16_t* pDstMCU[3]);
RVXJ_API RvxStatus rvxiRGBToYCbCr422LS_MCU_8u16s_C3P3R(const uint8_t* pSrc, int srcStep,
                                                       int16_t* pDstMCU[3]);
RVXJ_API RvxStatus rvxiRGBToYCbCr411LS_MCU_8u16s_C3P3R(const uint8_t* pSrc, int srcStep,
                                                       int16_t* pDstMCU[3]);
RVXJ_API RvxStatus rvxiBGRToYCbCr444LS_MCU_8u16s_C3P3R(const uint8_t* pSrc, int srcStep,
                                                       int16_t* pDstMCU[3]);
RVXJ_API RvxStatus rvxiBGRToYCbCr422LS_MCU_8u16s_C3P3R(const uint8_t* pSrc, int srcStep,
                                                       int16_t* pDstMCU[3]);
RVXJ_API RvxStatus rvxiBGRToYCbCr411LS_MCU_8u16s_C3P3R(const uint8_t* pSrc, int srcStep,
                                                       int16_t* pDstMCU[3]);
/* Packed 16-bit BGR pixels (blue in the low bits), any byte alignment of rows
 * and pixels: each field is moved to the top of a byte. */
RVXJ_API RvxStatus rvxiBGR555ToYCbCr444LS_MCU_16u16s_C3P3R(const uint16_t* pSrc, int srcStep,
                                                           int16_t* pDstMCU[3]);
RVXJ_API RvxStatus rvxiBGR555ToYCbCr422LS_MCU_16u16s_C3P3R(const uint16_t* pSrc, int srcStep,
                                                           int16_t* pDstMCU[3]);
RVXJ_API RvxStatus rvxiBGR555ToYCbCr411LS_MCU_16u16s_C3P3R(const uint16_t* pSrc, int srcStep,
                                                           int16_t* pDstMCU[3]);
RVXJ_API RvxStatus rvxiBGR565ToYCbCr444LS_MCU_16u16s_C3P3R(const uint16_t* pSrc, int srcStep,
                                                           int16_t* pDstMCU[3]);
RVXJ_API RvxStatus rvxiBGR565ToYCbCr422LS_MCU_16u16s_C3P3R(const uint16_t* pSrc, int srcStep,
                                                           int16_t* pDstMCU[3]);
RVXJ_API RvxStatus rvxiBGR565ToYCbCr411LS_MCU_16u16s_C3P3R(const uint16_t* pSrc, int srcStep,
                                                           int16_t* pDstMCU[3]);
/* CMYK pixels (4 bytes): 255 - C, M, Y taken as R, G, B; pDstMCU[3]
 * receives K - 128 laid out like the Y blocks. */
RVXJ_API RvxStatus rvxiCMYKToYCCK444LS_MCU_8u16s_C4P4R(const uint8_t* pSrc, int srcStep,
                                                       int16_t* pDstMCU[4]);
RVXJ_API RvxStatus rvxiCMYKToYCCK422LS_MCU_8u16s_C4P4R(const uint8_t* pSrc, int srcStep,
                                                       int16_t* pDstMCU[4]);
RVXJ_API RvxStatus rvxiCMYKToYCCK411LS_MCU_8u16s_C4P4R(const uint8_t* pSrc, int srcStep,
                                                       int16_t* pDstMCU[4]);
/* Y, Cb, Cr pixels (3 bytes): level shift, chroma mean rounded down. */
RVXJ_API RvxStatus rvxiSampleDown444LS_MCU_8u16s_C3P3R(const uint8_t* pSrc, int srcStep,
                                                       int16_t* pDstMCU[3]);
RVXJ_API RvxStatus rvxiSampleDown422LS_MCU_8u16s_C3P3R(const uint8_t* pSrc, int srcStep,
                                                       int16_t* pDstMCU[3]);
RVXJ_API RvxStatus rvxiSampleDown411LS_MCU_8u16s_C3P3R(const uint8_t* pSrc, int srcStep,
                                                       int16_t* pDstMCU[3]);
/* Interleaved 4:2:2 data (Y0 Cb0 Y1 Cr0 ...), 16 x 8 pixels: two Y blocks, one Cb
 * and one Cr block, level-shifted without filtering. */
RVXJ_API RvxStatus rvxiSplit422LS_MCU_8u16s_C2P3R(const uint8_t* pSrc, int srcStep,
                                                  int16_t* pDstMCU[3]);

/* ------------------------------------------------------------------------ */
/* MCU inverse conversions                                                  */
/* ------------------------------------------------------------------------ */

/*
 * Decoder side, one MCU per call.  pSrcMCU points to the plane pointers in
 * the order Y, Cb, Cr (and K): the level-shifted 8x8 blocks of each component
 * lie one after another, the luminance (and K) blocks left to right, then top
 * to bottom, one block of each chroma component.  The MCU is 8x8 pixels for
 * 444, 16x8 for 422 and 16x16 for 411; chroma samples are replicated over
 * the pixels they cover.  Colour follows ITU-T T.871 in 16-bit fixed point;
 * every channel is clamped to 0..255.  dstStep is in bytes for every output,
 * and 16-bit pixels are stored low byte first at any address.  Rows are
 * written top to bottom, so where rows overlap (dstStep below the row's
 * length) the later row wins.  Checks: the array, pDst, each plane pointer
 * (-8), then dstStep below 1 (-14).  The pointer array is read before any
 * byte is written; the destination must not overlap the blocks.
 */
RVXJ_API RvxStatus rvxiYCbCr444ToRGBLS_MCU_16s8u_P3C3R(const int16_t* const pSrcMCU[3], uint8_t* pDst,
                                                       int dstStep);
RVXJ_API RvxStatus rvxiYCbCr444ToBGRLS_MCU_16s8u_P3C3R(const int16_t* const pSrcMCU[3], uint8_t* pDst,
                                                       int dstStep);
RVXJ_API RvxStatus rvxiYCbCr422ToRGBLS_MCU_16s8u_P3C3R(const int16_t* const pSrcMCU[3], uint8_t* pDst,
                                                       int dstStep);
RVXJ_API RvxStatus rvxiYCbCr422ToBGRLS_MCU_16s8u_P3C3R(const int16_t* const pSrcMCU[3], uint8_t* pDst,
                                                       int dstStep);
RVXJ_API RvxStatus rvxiYCbCr411ToRGBLS_MCU_16s8u_P3C3R(const int16_t* const pSrcMCU[3], uint8_t* pDst,
                                                       int dstStep);
RVXJ_API RvxStatus rvxiYCbCr411ToBGRLS_MCU_16s8u_P3C3R(const int16_t* const pSrcMCU[3], uint8_t* pDst,
                                                       int dstStep);

/* BGR555: blue bits 0-4, green 5-9, red 10-14; BGR565: blue 0-4, green 5-10,
   red 11-15.  Low bits of each channel are dropped. */
RVXJ_API RvxStatus rvxiYCbCr444ToBGR555LS_MCU_16s16u_P3C3R(const int16_t* const pSrcMCU[3],
                                                           uint16_t* pDst, int dstStep);
RVXJ_API RvxStatus rvxiYCbCr444ToBGR565LS_MCU_16s16u_P3C3R(const int16_t* const pSrcMCU[3],
                                                           uint16_t* pDst, int dstStep);
RVXJ_API RvxStatus rvxiYCbCr422ToBGR555LS_MCU_16s16u_P3C3R(const int16_t* const pSrcMCU[3],
                                                           uint16_t* pDst, int dstStep);
RVXJ_API RvxStatus rvxiYCbCr422ToBGR565LS_MCU_16s16u_P3C3R(const int16_t* const pSrcMCU[3],
                                                           uint16_t* pDst, int dstStep);
RVXJ_API RvxStatus rvxiYCbCr411ToBGR555LS_MCU_16s16u_P3C3R(const int16_t* const pSrcMCU[3],
                                                           uint16_t* pDst, int dstStep);
RVXJ_API RvxStatus rvxiYCbCr411ToBGR565LS_MCU_16s16u_P3C3R(const int16_t* const pSrcMCU[3],
                                                           uint16_t* pDst, int dstStep);

/* YCCK to CMYK: C, M, Y = 255 - R, G, B; K = clamp(k + 128).  Four planes,
   K laid out like Y. */
RVXJ_API RvxStatus rvxiYCCK444ToCMYKLS_MCU_16s8u_P4C4R(const int16_t* const pSrcMCU[4], uint8_t* pDst,
                                                       int dstStep);
RVXJ_API RvxStatus rvxiYCCK422ToCMYKLS_MCU_16s8u_P4C4R(const int16_t* const pSrcMCU[4], uint8_t* pDst,
                                                       int dstStep);
RVXJ_API RvxStatus rvxiYCCK411ToCMYKLS_MCU_16s8u_P4C4R(const int16_t* const pSrcMCU[4], uint8_t* pDst,
                                                       int dstStep);

/* No colour transform: byte k of a pixel is clamp(v + 128) of plane k. */
RVXJ_API RvxStatus rvxiSampleUp444LS_MCU_16s8u_P3C3R(const int16_t* const pSrcMCU[3], uint8_t* pDst,
                                                     int dstStep);
RVXJ_API RvxStatus rvxiSampleUp422LS_MCU_16s8u_P3C3R(const int16_t* const pSrcMCU[3], uint8_t* pDst,
                                                     int dstStep);
RVXJ_API RvxStatus rvxiSampleUp411LS_MCU_16s8u_P3C3R(const int16_t* const pSrcMCU[3], uint8_t* pDst,
                                                     int dstStep);

/* Two Y blocks and one Cb and Cr block into 8 rows of interleaved 4:2:2
   bytes, Y0 Cb0 Y1 Cr0 ... Y15 Cr7 (32 bytes a row). */
RVXJ_API RvxStatus rvxiJoin422LS_MCU_16s8u_P3C2R(const int16_t* const pSrcMCU[3], uint8_t* pDst,
                                                 int dstStep);

/* ------------------------------------------------------------------------ */
/* JPEG 2000 wavelet and component transforms                               */
/* ------------------------------------------------------------------------ */


/* A tile on the image grid: only the lowest bits of x and y are used, and
 * they set the phase of each axis (an even coordinate is a low-pass sample).
 * width and height are the tile size in samples. */
typedef struct RvxiTileRect {
  int32_t x;
  int32_t y;
  int32_t width;
  int32_t height;
} RvxiTileRect;

/* One level of the 2-D 5/3 (reversible) or 9/7 (irreversible) wavelet
 * transform of one tile (ISO/IEC 15444-1 Annex F).  The forward forms leave
 * the tile as four quadrants LL | HL over LH | HH, the low-pass part of each
 * axis first; the inverse forms take that layout back to natural order.
 * The 16s 9/7 forms work in 14-bit fixed point, the 32s 9/7 forms in single
 * precision.  pBuffer is a work buffer of the size that the matching
 * GetBufSize function reports (it must not be null, even for size 0).  The
 * in-place (C1IR) forms check no size: width and height must be at least 1.
 * The C1R forms take or give the subbands as four images, index 0 LL, 1 LH,
 * 2 HL, 3 HH. */
RVXJ_API RvxStatus rvxiWTGetBufSize_B53_JPEG2K_16s_C1IR(const RvxiTileRect* pTileRect, int* pSize);
RVXJ_API RvxStatus rvxiWTGetBufSize_B53_JPEG2K_32s_C1IR(const RvxiTileRect* pTileRect, int* pSize);
RVXJ_API RvxStatus rvxiWTGetBufSize_D97_JPEG2K_16s_C1IR(const RvxiTileRect* pTileRect, int* pSize);
RVXJ_API RvxStatus rvxiWTGetBufSize_D97_JPEG2K_32s_C1IR(const RvxiTileRect* pTileRect, int* pSize);
RVXJ_API RvxStatus rvxiWTGetBufSize_B53_JPEG2K_16s_C1R(const RvxiTileRect* pTileRect, int* pSize);
RVXJ_API RvxStatus rvxiWTGetBufSize_B53_JPEG2K_32s_C1R(const RvxiTileRect* pTileRect, int* pSize);
RVXJ_API RvxStatus rvxiWTGetBufSize_D97_JPEG2K_16s_C1R(const RvxiTileRect* pTileRect, int* pSize);
RVXJ_API RvxStatus rvxiWTGetBufSize_D97_JPEG2K_32s_C1R(const RvxiTileRect* pTileRect, int* pSize);

RVXJ_API RvxStatus rvxiWTFwd_B53_JPEG2K_16s_C1IR(int16_t* pSrcDstTile, int srcDstStep,
                                                 const RvxiTileRect* pTileRect, uint8_t* pBuffer);
RVXJ_API RvxStatus rvxiWTFwd_B53_JPEG2K_32s_C1IR(int32_t* pSrcDstTile, int srcDstStep,
                                                 const RvxiTileRect* pTileRect, uint8_t* pBuffer);
RVXJ_API RvxStatus rvxiWTFwd_D97_JPEG2K_16s_C1IR(int16_t* pSrcDstTile, int srcDstStep,
                                                 const RvxiTileRect* pTileRect, uint8_t* pBuffer);
RVXJ_API RvxStatus rvxiWTFwd_D97_JPEG2K_32s_C1IR(int32_t* pSrcDstTile, int srcDstStep,
                                                 const RvxiTileRect* pTileRect, uint8_t* pBuffer);
RVXJ_API RvxStatus rvxiWTInv_B53_JPEG2K_16s_C1IR(int16_t* pSrcDstTile, int srcDstStep,
                                                 const RvxiTileRect* pTileRect, uint8_t* pBuffer);
RVXJ_API RvxStatus rvxiWTInv_B53_JPEG2K_32s_C1IR(int32_t* pSrcDstTile, int srcDstStep,
                                                 const RvxiTileRect* pTileRect, uint8_t* pBuffer);
RVXJ_API RvxStatus rvxiWTInv_D97_JPEG2K_16s_C1IR(int16_t* pSrcDstTile, int srcDstStep,
                                                 const RvxiTileRect* pTileRect, uint8_t* pBuffer);
RVXJ_API RvxStatus rvxiWTInv_D97_JPEG2K_32s_C1IR(int32_t* pSrcDstTile, int srcDstStep,
                                                 const RvxiTileRect* pTileRect, uint8_t* pBuffer);

RVXJ_API RvxStatus rvxiWTFwd_B53_JPEG2K_16s_C1R(const int16_t* pSrc, int srcStep,
                                                const RvxiTileRect* pTileRect, int16_t* const pDst[4],
                                                const int dstStep[4], uint8_t* pBuffer);
RVXJ_API RvxStatus rvxiWTFwd_B53_JPEG2K_32s_C1R(const int32_t* pSrc, int srcStep,
                                                const RvxiTileRect* pTileRect, int32_t* const pDst[4],
                                                const int dstStep[4], uint8_t* pBuffer);
RVXJ_API RvxStatus rvxiWTFwd_D97_JPEG2K_16s_C1R(const int16_t* pSrc, int srcStep,
                                                const RvxiTileRect* pTileRect, int16_t* const pDst[4],
                                                const int dstStep[4], uint8_t* pBuffer);
RVXJ_API RvxStatus rvxiWTFwd_D97_JPEG2K_32s_C1R(const int32_t* pSrc, int srcStep,
                                                const RvxiTileRect* pTileRect, int32_t* const pDst[4],
                                                const int dstStep[4], uint8_t* pBuffer);
RVXJ_API RvxStatus rvxiWTInv_B53_JPEG2K_16s_C1R(const int16_t* const pSrc[4], const int srcStep[4],
                                                int16_t* pDst, int dstStep,
                                                const RvxiTileRect* pTileRect, uint8_t* pBuffer);
RVXJ_API RvxStatus rvxiWTInv_B53_JPEG2K_32s_C1R(const int32_t* const pSrc[4], const int srcStep[4],
                                                int32_t* pDst, int dstStep,
                                                const RvxiTileRect* pTileRect, uint8_t* pBuffer);
RVXJ_API RvxStatus rvxiWTInv_D97_JPEG2K_16s_C1R(const int16_t* const pSrc[4], const int srcStep[4],
                                                int16_t* pDst, int dstStep,
                                                const RvxiTileRect* pTileRect, uint8_t* pBuffer);
RVXJ_API RvxStatus rvxiWTInv_D97_JPEG2K_32s_C1R(const int32_t* const pSrc[4], const int srcStep[4],
                                                int32_t* pDst, int dstStep,
                                                const RvxiTileRect* pTileRect, uint8_t* pBuffer);

/* 1-D wavelet filters along rows (Row) or down columns (Col).  The size
 * gives each band: n = width (row forms) or height (column forms); the
 * interleaved source (forward) or destination (inverse) lines hold 2n
 * samples.  Phase 0 makes interleaved position 0 a low-pass sample, any
 * other phase a high-pass sample.  The filters extend nothing: the samples
 * beyond both ends of each line are read from the caller's memory (forward:
 * 5/3 source positions -2 .. 2n (phase 0) or -1 .. 2n+1; 9/7 -4 .. 2n+2 or
 * -3 .. 2n+3; inverse: the neighbouring band samples that the lifting needs,
 * one more on each side for the 9/7).  The integer 9/7 filters work in
 * 16-bit fixed point, 16s saturating and 32s wrapping. */
typedef int32_t RvxiWTPhase;
enum { rvxWTPhaseLowFirst = 0, rvxWTPhaseHighFirst = 1 };

RVXJ_API RvxStatus rvxiWTFwdRow_B53_JPEG2K_16s_C1R(const int16_t* pSrc, int srcStep, int16_t* pDstLow,
    int dstLowStep, int16_t* pDstHigh, int dstHighStep, RvxiRoiSize dstRoiSize, RvxiWTPhase phase);
RVXJ_API RvxStatus rvxiWTFwdRow_B53_JPEG2K_32s_C1R(const int32_t* pSrc, int srcStep, int32_t* pDstLow,
    int dstLowStep, int32_t* pDstHigh, int dstHighStep, RvxiRoiSize dstRoiSize, RvxiWTPhase phase);
RVXJ_API RvxStatus rvxiWTFwdCol_B53_JPEG2K_16s_C1R(const int16_t* pSrc, int srcStep, int16_t* pDstLow,
    int dstLowStep, int16_t* pDstHigh, int dstHighStep, RvxiRoiSize dstRoiSize, RvxiWTPhase phase);
RVXJ_API RvxStatus rvxiWTFwdCol_B53_JPEG2K_32s_C1R(const int32_t* pSrc, int srcStep, int32_t* pDstLow,
    int dstLowStep, int32_t* pDstHigh, int dstHighStep, RvxiRoiSize dstRoiSize, RvxiWTPhase phase);
RVXJ_API RvxStatus rvxiWTInvRow_B53_JPEG2K_16s_C1R(const int16_t* pSrcLow, int srcLowStep,
    const int16_t* pSrcHigh, int srcHighStep, RvxiRoiSize srcRoiSize, int16_t* pDst, int dstStep,
    RvxiWTPhase phase);
RVXJ_API RvxStatus rvxiWTInvRow_B53_JPEG2K_32s_C1R(const int32_t* pSrcLow, int srcLowStep,
    const int32_t* pSrcHigh, int srcHighStep, RvxiRoiSize srcRoiSize, int32_t* pDst, int dstStep,
    RvxiWTPhase phase);
RVXJ_API RvxStatus rvxiWTInvCol_B53_JPEG2K_16s_C1R(const int16_t* pSrcLow, int srcLowStep,
    const int16_t* pSrcHigh, int srcHighStep, RvxiRoiSize srcRoiSize, int16_t* pDst, int dstStep,
    RvxiWTPhase phase);
RVXJ_API RvxStatus rvxiWTInvCol_B53_JPEG2K_32s_C1R(const int32_t* pSrcLow, int srcLowStep,
    const int32_t* pSrcHigh, int srcHighStep, RvxiRoiSize srcRoiSize, int32_t* pDst, int dstStep,
    RvxiWTPhase phase);
RVXJ_API RvxStatus rvxiWTFwdRow_D97_JPEG2K_16s_C1R(const int16_t* pSrc, int srcStep, int16_t* pDstLow,
    int dstLowStep, int16_t* pDstHigh, int dstHighStep, RvxiRoiSize dstRoiSize, RvxiWTPhase phase);
RVXJ_API RvxStatus rvxiWTFwdRow_D97_JPEG2K_32s_C1R(const int32_t* pSrc, int srcStep, int32_t* pDstLow,
    int dstLowStep, int32_t* pDstHigh, int dstHighStep, RvxiRoiSize dstRoiSize, RvxiWTPhase phase);
RVXJ_API RvxStatus rvxiWTInvRow_D97_JPEG2K_16s_C1R(const int16_t* pSrcLow, int srcLowStep,
    const int16_t* pSrcHigh, int srcHighStep, RvxiRoiSize srcRoiSize, int16_t* pDst, int dstStep,
    RvxiWTPhase phase);
RVXJ_API RvxStatus rvxiWTInvRow_D97_JPEG2K_32s_C1R(const int32_t* pSrcLow, int srcLowStep,
    const int32_t* pSrcHigh, int srcHighStep, RvxiRoiSize srcRoiSize, int32_t* pDst, int dstStep,
    RvxiWTPhase phase);
RVXJ_API RvxStatus rvxiWTFwdRow_D97_JPEG2K_32f_C1R(const float* pSrc, int srcStep, float* pDstLow,
    int dstLowStep, float* pDstHigh, int dstHighStep, RvxiRoiSize dstRoiSize, RvxiWTPhase phase);
RVXJ_API RvxStatus rvxiWTFwdCol_D97_JPEG2K_32f_C1R(const float* pSrc, int srcStep, float* pDstLow,
    int dstLowStep, float* pDstHigh, int dstHighStep, RvxiRoiSize dstRoiSize, RvxiWTPhase phase);
RVXJ_API RvxStatus rvxiWTInvRow_D97_JPEG2K_32f_C1R(const float* pSrcLow, int srcLowStep,
    const float* pSrcHigh, int srcHighStep, RvxiRoiSize srcRoiSize, float* pDst, int dstStep,
    RvxiWTPhase phase);
RVXJ_API RvxStatus rvxiWTInvCol_D97_JPEG2K_32f_C1R(const float* pSrcLow, int srcLowStep,
    const float* pSrcHigh, int srcHighStep, RvxiRoiSize srcRoiSize, float* pDst, int dstStep,
    RvxiWTPhase phase);

/* Column lifting steps for row pipelines: each call performs, across one
 * row of width samples, the vertical lifting steps that the next two rows of
 * a column make computable; the caller keeps the intermediate rows and
 * rotates them from call to call (no call extends the column).  Call k of
 * the 5/3 forward reads x(2k), x(2k+1), x(2k+2) and h(k-1) and gives l(k),
 * h(k); call k of the 5/3 inverse reads l(k), h(k-1), h(k), x(2k-2) and gives
 * x(2k-1), x(2k).  Call n of the 9/7 forward reads x(2n) .. x(2n+2) and the
 * carried rows b(2n-2) (Low), c(2n-3) (High), a(2n-1) (Odd), and gives
 * l(n-1), h(n-2) in place of them and the new carried rows b(2n) (Beta),
 * c(2n-1) (Odd), a(2n+1) (Alpha).  Call n of the 9/7 inverse reads l(n),
 * h(n-1), h(n), x(2n-4) and the carried rows o(2n-3) (Odd in), e(2n-2) (Even
 * in), gives x(2n-3), x(2n-2) in place of them and the new rows o(2n-1),
 * e(2n).  The integer 9/7 forms use 16-bit fixed point (16s saturating, 32s
 * wrapping). */
RVXJ_API RvxStatus rvxiWTFwdColLift_B53_JPEG2K_16s_C1(const int16_t* pSrc0, const int16_t* pSrc1,
    const int16_t* pSrc2, int16_t* pDstLow, const int16_t* pSrcHighPrev, int16_t* pDstHigh, int width);
RVXJ_API RvxStatus rvxiWTFwdColLift_B53_JPEG2K_32s_C1(const int32_t* pSrc0, const int32_t* pSrc1,
    const int32_t* pSrc2, int32_t* pDstLow, const int32_t* pSrcHighPrev, int32_t* pDstHigh, int width);
RVXJ_API RvxStatus rvxiWTInvColLift_B53_JPEG2K_16s_C1(const int16_t* pSrcLow, const int16_t* pSrcHighPrev,
    const int16_t* pSrcHigh, const int16_t* pSrcEvenPrev, int16_t* pDstOdd, int16_t* pDstEven, int width);
RVXJ_API RvxStatus rvxiWTInvColLift_B53_JPEG2K_32s_C1(const int32_t* pSrcLow, const int32_t* pSrcHighPrev,
    const int32_t* pSrcHigh, const int32_t* pSrcEvenPrev, int32_t* pDstOdd, int32_t* pDstEven, int width);
RVXJ_API RvxStatus rvxiWTFwdColLift_D97_JPEG2K_16s_C1(const int16_t* pSrc0, const int16_t* pSrc1,
    const int16_t* pSrc2, int16_t* pSrcDstLow, int16_t* pDstBeta, int16_t* pSrcDstHigh, int16_t* pSrcDstOdd, int16_t* pDstAlpha,
    int width);
RVXJ_API RvxStatus rvxiWTFwdColLift_D97_JPEG2K_32s_C1(const int32_t* pSrc0, const int32_t* pSrc1,
    const int32_t* pSrc2, int32_t* pSrcDstLow, int32_t* pDstBeta, int32_t* pSrcDstHigh, int32_t* pSrcDstOdd, int32_t* pDstAlpha,
    int width);
RVXJ_API RvxStatus rvxiWTFwdColLift_D97_JPEG2K_32f_C1(const float* pSrc0, const float* pSrc1,
    const float* pSrc2, float* pSrcDstLow, float* pDstBeta, float* pSrcDstHigh, float* pSrcDstOdd, float* pDstAlpha,
    int width);
RVXJ_API RvxStatus rvxiWTInvColLift_D97_JPEG2K_16s_C1(const int16_t* pSrcLow, const int16_t* pSrcHighPrev,
    const int16_t* pSrcHigh, const int16_t* pSrcEvenPrev, int16_t* pSrcDstOdd, int16_t* pSrcDstEven, int16_t* pDstOdd,
    int16_t* pDstEven, int width);
RVXJ_API RvxStatus rvxiWTInvColLift_D97_JPEG2K_32s_C1(const int32_t* pSrcLow, const int32_t* pSrcHighPrev,
    const int32_t* pSrcHigh, const int32_t* pSrcEvenPrev, int32_t* pSrcDstOdd, int32_t* pSrcDstEven, int32_t* pDstOdd,
    int32_t* pDstEven, int width);
RVXJ_API RvxStatus rvxiWTInvColLift_D97_JPEG2K_32f_C1(const float* pSrcLow, const float* pSrcHighPrev,
    const float* pSrcHigh, const float* pSrcEvenPrev, float* pSrcDstOdd, float* pSrcDstEven, float* pDstOdd,
    float* pDstEven, int width);

/* Component transforms (ISO/IEC 15444-1 Annex G): R, G, B are components
 * 0, 1, 2; plane 0 is Y, plane 1 B - G (RCT) or Cb (ICT), plane 2 R - G or
 * Cr.  Integer results wrap (16s: the low 16 bits are stored); nothing is
 * clamped.  The integer ICT works in 14-bit fixed point. */
RVXJ_API RvxStatus rvxiRCTFwd_JPEG2K_16s_C3P3R(const int16_t* pSrc, int srcStep, int16_t* const pDst[3],
                                               int dstStep, RvxiRoiSize roiSize);
RVXJ_API RvxStatus rvxiRCTFwd_JPEG2K_32s_C3P3R(const int32_t* pSrc, int srcStep, int32_t* const pDst[3],
                                               int dstStep, RvxiRoiSize roiSize);
RVXJ_API RvxStatus rvxiRCTFwd_JPEG2K_16s_P3IR(int16_t* const pSrcDst[3], int srcDstStep,
                                              RvxiRoiSize roiSize);
RVXJ_API RvxStatus rvxiRCTFwd_JPEG2K_32s_P3IR(int32_t* const pSrcDst[3], int srcDstStep,
                                              RvxiRoiSize roiSize);
RVXJ_API RvxStatus rvxiRCTInv_JPEG2K_16s_P3C3R(const int16_t* const pSrc[3], int srcStep, int16_t* pDst,
                                               int dstStep, RvxiRoiSize roiSize);
RVXJ_API RvxStatus rvxiRCTInv_JPEG2K_32s_P3C3R(const int32_t* const pSrc[3], int srcStep, int32_t* pDst,
                                               int dstStep, RvxiRoiSize roiSize);
RVXJ_API RvxStatus rvxiRCTInv_JPEG2K_16s_P3IR(int16_t* const pSrcDst[3], int srcDstStep,
                                              RvxiRoiSize roiSize);
RVXJ_API RvxStatus rvxiRCTInv_JPEG2K_32s_P3IR(int32_t* const pSrcDst[3], int srcDstStep,
                                              RvxiRoiSize roiSize);
RVXJ_API RvxStatus rvxiICTFwd_JPEG2K_16s_P3IR(int16_t* const pSrcDst[3], int srcDstStep,
                                              RvxiRoiSize roiSize);
RVXJ_API RvxStatus rvxiICTFwd_JPEG2K_32s_P3IR(int32_t* const pSrcDst[3], int srcDstStep,
                                              RvxiRoiSize roiSize);
RVXJ_API RvxStatus rvxiICTFwd_JPEG2K_32f_C3P3R(const float* pSrc, int srcStep, float* const pDst[3],
                                               int dstStep, RvxiRoiSize roiSize);
RVXJ_API RvxStatus rvxiICTFwd_JPEG2K_32f_P3IR(float* const pSrcDst[3], int srcDstStep,
                                              RvxiRoiSize roiSize);
RVXJ_API RvxStatus rvxiICTInv_JPEG2K_16s_P3IR(int16_t* const pSrcDst[3], int srcDstStep,
                                              RvxiRoiSize roiSize);
RVXJ_API RvxStatus rvxiICTInv_JPEG2K_32s_P3IR(int32_t* const pSrcDst[3], int srcDstStep,
                                              RvxiRoiSize roiSize);
RVXJ_API RvxStatus rvxiICTInv_JPEG2K_32f_P3C3R(const float* const pSrc[3], int srcStep, float* pDst,
                                               int dstStep, RvxiRoiSize roiSize);
RVXJ_API RvxStatus rvxiICTInv_JPEG2K_32f_P3IR(float* const pSrcDst[3], int srcDstStep,
                                              RvxiRoiSize roiSize);

/* ------------------------------------------------------------------------ */
/* JPEG 2000 code-block coding (tier-1)                                     */
/* ------------------------------------------------------------------------ */


/* Tier-1 coding of one code block (ISO/IEC 15444-1 Annexes C and D).
 * Samples are 32-bit sign-magnitude values: bit 31 the sign (1 = negative),
 * bits 0..30 the magnitude.  Bit planes count from 0 (least significant). */

/* Code-style flags, combined by OR; the library's own values (map the
 * code-block style parameter of a codestream onto them).  Other bits are
 * ignored. */
typedef int32_t RvxiJ2KCodeStyleFlags;
enum {
  rvxJ2KStyleVertCausal = 1,        /* vertically causal contexts */
  rvxJ2KStyleBypass = 2,            /* raw significance/refinement passes below the 4th plane */
  rvxJ2KStyleTermAll = 4,           /* every pass ends a terminated segment */
  rvxJ2KStyleResetCtx = 8,          /* contexts reset after every pass */
  rvxJ2KStyleSegSymbol = 16,        /* segmentation symbol after every cleanup pass */
  rvxJ2KStyleLastPlaneLossless = 32,/* encoder: the last coded plane is lossless */
  rvxJ2KDecMidPointAtError = 0x10000, /* one-shot decoder: mid-point fix at the corrupt plane */
  rvxJ2KDecKeepDst = 0x20000,       /* attach does not clear the destination */
  rvxJ2KDecKeepReconBits = 0x40000, /* one-shot decoder keeps bits below the last plane */
  rvxJ2KDecKeepFlags = 0x80000,     /* attach does not clear the flag buffer */
  rvxJ2KDecCheckTerm = 0x100000     /* check the MQ termination of every MQ segment */
};

/* The subband of a code block; selects the zero-coding contexts (any value
 * other than HL and HH codes as LL/LH). */
typedef int32_t RvxiJ2KSubband;
enum { rvxJ2KSubbandLL = 0, rvxJ2KSubbandLH = 1, rvxJ2KSubbandHL = 2, rvxJ2KSubbandHH = 3 };

/* Termination of MQ codeword segments (any other value: standard). */
typedef int32_t RvxiMQTermMode;
enum { rvxMQTermStandard = 0, rvxMQTermNearOptimal = 1, rvxMQTermPredictable = 2 };

/* The progressive decoder state: this fixed part (408 bytes), then the flag
 * buffer on the next 32-byte boundary, in one block of the size that
 * rvxiDecodeCBProgrGetStateSize_JPEG2K reports.  It holds its own address
 * and the caller's destination: use it where it was made ready, never move
 * or copy it.  The block must be aligned for a pointer (8 bytes). */
typedef struct RvxiDecodeCBProgrState_JPEG2K {
  uint32_t tag; /* "PAMC" */
  int32_t* pDst;
  int32_t width;
  int32_t height;
  int32_t dstStep;
  int32_t bitPlane; /* current bit plane */
  uint32_t planeOne, planeHalfway, planeHalf, planeMask; /* 1<<p, (3<<p)>>1, (1<<p)>>1, ~0<<(p+1) */
  int32_t rowsDone;
  int32_t* pSample;
  int32_t* pColumn;
  int32_t* pStripe;
  int32_t* pRowEnd;
  int32_t stripeStep; /* 4 x row step */
  const uint32_t* pZCTable;
  uint32_t* pFlagWord0;
  uint32_t* pFlagWord1;
  int32_t flagStride2;
  int32_t flagOffs[6]; /* -S, +S, -S-4, -S+4, +S-4, +S+4 in bytes */
  uint32_t* pFlags;
  int32_t flagStride; /* S in bytes */
  uint32_t* pFlagsAligned;
  /* MQ decoder */
  const uint8_t* mqSeg;
  int32_t mqLen;
  int32_t mqPos;
  uint32_t mqA, mqC, mqCT;
  uint32_t ctxState[19];
  uint32_t ctxMPS[19];
  uint32_t mqMarker;
  /* raw reader */
  const uint8_t* rawSeg;
  int32_t rawLen;
  int32_t rawPos;
  int32_t rawBitIndex; /* -1: no bit left in the current byte */
  uint8_t rawByte;
  uint32_t nextPassKind;
  int32_t passCounter; /* passes still to decode */
  int32_t rawThreshold; /* T */
  uint32_t styleFlags;
  uint32_t errorLatch;
  uint32_t attached;
} RvxiDecodeCBProgrState_JPEG2K;

/* The coder record of the encoder (made with the encoder state). */
typedef struct RvxiMQEncoder_JPEG2K {
  uint32_t queue[16]; /* finished bytes waiting for delivery */
  uint32_t queueCount;
  uint32_t queueRead;
  uint32_t B;
  uint32_t dummyPending;
  uint32_t A, C, CT;
  uint32_t ctxState[19];
  uint32_t ctxMPS[19];
  uint32_t byteOutCount;
  uint32_t rawAfterFF;
  uint32_t rawPartial;
  uint32_t rawBitPos;
  const uint8_t* pDecision; /* decisions of the pass being stored */
  const uint8_t* pContext;
  uint32_t passDecisions;
  uint32_t nextDecision;
  uint32_t passBytes;
  uint32_t codedSinceReset;
  uint32_t termMode;
  uint32_t curPassRaw;
  uint8_t* pContextBuf;
  uint8_t* pDecisionBuf;
  int32_t passCount;
  int32_t decisions[110];
  int32_t bytes[110];
  int32_t raw[110];
  int32_t rate[110];
  int32_t bytesBeforePass;
  int32_t writePos;
  int32_t passStart;
  int32_t outputPass;
  uint32_t resetCtx;
  uint32_t termAll;
} RvxiMQEncoder_JPEG2K;

/* The encoder state, made only by rvxiEncodeInitAlloc_JPEG2K. */
typedef struct RvxiEncodeState_JPEG2K {
  uint32_t tag; /* "DSML" */
  RvxiMQEncoder_JPEG2K* pCoder;
  int32_t dist[109]; /* distortion reduction per pass, 13 fraction bits */
  int32_t exp[109];  /* its power-of-two exponent */
  int32_t planeExp;
  const int32_t* pDistTable;
  uint32_t indexMask;
  int32_t passCounter;
  uint32_t lastPlaneLossless;
  uint32_t rightShift;
  uint32_t leftShift;
  int32_t lowestPlane;
  uint32_t* pFlags;
  int32_t maxWidth; /* the size given to InitAlloc; larger blocks are refused */
  int32_t maxHeight;
} RvxiEncodeState_JPEG2K;

/* Progressive decoder: state size, lifecycle, attach, accessors. */
RVXJ_API RvxStatus rvxiDecodeCBProgrGetStateSize_JPEG2K(RvxiRoiSize codeBlockMaxSize, int* pStateSize);
RVXJ_API RvxStatus rvxiDecodeGetBufSize_JPEG2K(RvxiRoiSize codeBlockMaxSize, int* pSize);
RVXJ_API RvxStatus rvxiDecodeCBProgrInit_JPEG2K(RvxiDecodeCBProgrState_JPEG2K* pState);
RVXJ_API RvxStatus rvxiDecodeCBProgrInitAlloc_JPEG2K(RvxiDecodeCBProgrState_JPEG2K** ppState,
                                                     RvxiRoiSize codeBlockMaxSize);
RVXJ_API RvxStatus rvxiDecodeCBProgrFree_JPEG2K(RvxiDecodeCBProgrState_JPEG2K* pState);
/* N (sfBits) is the number of coded bit planes, at most 31. */
RVXJ_API RvxStatus rvxiDecodeCBProgrAttach_JPEG2K_32s_C1R(int32_t* pDst, int dstStep,
                                                          RvxiRoiSize codeBlockSize,
                                                          RvxiDecodeCBProgrState_JPEG2K* pState,
                                                          RvxiJ2KSubband subband, int sfBits,
                                                          int codeStyleFlags);
RVXJ_API RvxStatus rvxiDecodeCBProgrSetPassCounter_JPEG2K(int nPasses,
                                                          RvxiDecodeCBProgrState_JPEG2K* pState);
RVXJ_API RvxStatus rvxiDecodeCBProgrGetPassCounter_JPEG2K(RvxiDecodeCBProgrState_JPEG2K* pState,
                                                          int* pNOfResidualPasses);
RVXJ_API RvxStatus rvxiDecodeCBProgrGetCurBitPlaneNum_JPEG2K(RvxiDecodeCBProgrState_JPEG2K* pState,
                                                             int* pBitPlaneNum);
/* Decodes one codeword segment; bytes past srcLen read as 0xFF. */
RVXJ_API RvxStatus rvxiDecodeCBProgrStep_JPEG2K(const uint8_t* pSrc, int srcLen,
                                                RvxiDecodeCBProgrState_JPEG2K* pState);

/* One-shot decoder: all segments one after another in pSrc, their lengths in
 * pTermLenList; pBuffer of rvxiDecodeGetBufSize_JPEG2K bytes (any alignment).
 * *pErrorBitPlane (may be null) receives the corrupt plane on -112. */
RVXJ_API RvxStatus rvxiDecodeCodeBlock_JPEG2K_1u32s_C1R(
    const uint8_t* pSrc, int32_t* pDst, int dstStep, RvxiRoiSize codeBlockSize,
    RvxiJ2KSubband subband, int sfBits, int nOfPasses, const int* pTermLenList,
    int nOfTermPasses, int codeStyleFlags, int* pErrorBitPlane, uint8_t* pBuffer);

/* Encoder: model a code block (Load), pull its codeword (StoreBits, any
 * buffer sizes), then rates, distortions and segment lengths per pass. */
RVXJ_API RvxStatus rvxiEncodeInitAlloc_JPEG2K(RvxiEncodeState_JPEG2K** ppState,
                                              RvxiRoiSize codeBlockMaxSize);
RVXJ_API RvxStatus rvxiEncodeFree_JPEG2K(RvxiEncodeState_JPEG2K* pState);
/* magnBits: magnitude bit planes of the subband (lowest coded plane
 * 31 - magnBits, at most 31); mqRateAppr is not read. */
RVXJ_API RvxStatus rvxiEncodeLoadCodeBlock_JPEG2K_32s_C1R(
    const int32_t* pSrc, int srcStep, RvxiRoiSize codeBlockSize, RvxiEncodeState_JPEG2K* pState,
    RvxiJ2KSubband subband, int magnBits, RvxiMQTermMode mqTermType, int mqRateAppr,
    int codeStyleFlags, int* pSfBits, int* pNOfPasses, int* pNOfTermPasses);
RVXJ_API RvxStatus rvxiEncodeStoreBits_JPEG2K_1u(uint8_t* pDst, int* pDstLen,
                                                 RvxiEncodeState_JPEG2K* pState,
                                                 int* pIsNotFinish);
RVXJ_API RvxStatus rvxiEncodeGetDist_JPEG2K(const RvxiEncodeState_JPEG2K* pState, int passNumber,
                                            double* pDist);
RVXJ_API RvxStatus rvxiEncodeGetRate_JPEG2K(const RvxiEncodeState_JPEG2K* pState, int passNumber,
                                            int* pRate);
RVXJ_API RvxStatus rvxiEncodeGetTermPassLen_JPEG2K(const RvxiEncodeState_JPEG2K* pState,
                                                   int passNumber, int* pPassLen);

/* ------------------------------------------------------------------------ */
/* JPEG XR photo core transform                                             */
/* ------------------------------------------------------------------------ */


/* The 4x4 photo core transform (ITU-T T.832) in place on every 4x4 block of
 * a 16x16, 8x16 (8 wide, 16 high) or 8x8 area, or of a whole plane whose
 * width and height are multiples of 4.  The step is an unsigned byte count of
 * at least the byte width of the area's rows.  Integer forms wrap on
 * overflow and invert exactly; the float forms follow single precision. */
RVXJ_API RvxStatus rvxiPCTFwd16x16_HDP_32s_C1IR(int32_t* pSrcDst, uint32_t srcDstStep);
RVXJ_API RvxStatus rvxiPCTFwd16x16_JPEGXR_16s_C1IR(int16_t* pSrcDst, uint32_t srcDstStep);
RVXJ_API RvxStatus rvxiPCTFwd16x16_JPEGXR_32f_C1IR(float* pSrcDst, uint32_t srcDstStep);
RVXJ_API RvxStatus rvxiPCTFwd16x16_JPEGXR_32s_C1IR(int32_t* pSrcDst, uint32_t srcDstStep);
RVXJ_API RvxStatus rvxiPCTFwd8x16_HDP_32s_C1IR(int32_t* pSrcDst, uint32_t srcDstStep);
RVXJ_API RvxStatus rvxiPCTFwd8x16_JPEGXR_16s_C1IR(int16_t* pSrcDst, uint32_t srcDstStep);
RVXJ_API RvxStatus rvxiPCTFwd8x16_JPEGXR_32f_C1IR(float* pSrcDst, uint32_t srcDstStep);
RVXJ_API RvxStatus rvxiPCTFwd8x16_JPEGXR_32s_C1IR(int32_t* pSrcDst, uint32_t srcDstStep);
RVXJ_API RvxStatus rvxiPCTFwd8x8_HDP_32s_C1IR(int32_t* pSrcDst, uint32_t srcDstStep);
RVXJ_API RvxStatus rvxiPCTFwd8x8_JPEGXR_16s_C1IR(int16_t* pSrcDst, uint32_t srcDstStep);
RVXJ_API RvxStatus rvxiPCTFwd8x8_JPEGXR_32f_C1IR(float* pSrcDst, uint32_t srcDstStep);
RVXJ_API RvxStatus rvxiPCTFwd8x8_JPEGXR_32s_C1IR(int32_t* pSrcDst, uint32_t srcDstStep);
RVXJ_API RvxStatus rvxiPCTFwd_HDP_32s_C1IR(int32_t* pSrcDst, uint32_t srcDstStep,
                                           RvxiRoiSize roiSize);
RVXJ_API RvxStatus rvxiPCTFwd_JPEGXR_16s_C1IR(int16_t* pSrcDst, uint32_t srcDstStep,
                                              RvxiRoiSize roiSize);
RVXJ_API RvxStatus rvxiPCTFwd_JPEGXR_32f_C1IR(float* pSrcDst, uint32_t srcDstStep,
                                              RvxiRoiSize roiSize);
RVXJ_API RvxStatus rvxiPCTFwd_JPEGXR_32s_C1IR(int32_t* pSrcDst, uint32_t srcDstStep,
                                              RvxiRoiSize roiSize);
RVXJ_API RvxStatus rvxiPCTInv16x16_HDP_32s_C1IR(int32_t* pSrcDst, uint32_t srcDstStep);
RVXJ_API RvxStatus rvxiPCTInv16x16_JPEGXR_16s_C1IR(int16_t* pSrcDst, uint32_t srcDstStep);
RVXJ_API RvxStatus rvxiPCTInv16x16_JPEGXR_32f_C1IR(float* pSrcDst, uint32_t srcDstStep);
RVXJ_API RvxStatus rvxiPCTInv16x16_JPEGXR_32s_C1IR(int32_t* pSrcDst, uint32_t srcDstStep);
RVXJ_API RvxStatus rvxiPCTInv8x16_HDP_32s_C1IR(int32_t* pSrcDst, uint32_t srcDstStep);
RVXJ_API RvxStatus rvxiPCTInv8x16_JPEGXR_16s_C1IR(int16_t* pSrcDst, uint32_t srcDstStep);
RVXJ_API RvxStatus rvxiPCTInv8x16_JPEGXR_32f_C1IR(float* pSrcDst, uint32_t srcDstStep);
RVXJ_API RvxStatus rvxiPCTInv8x16_JPEGXR_32s_C1IR(int32_t* pSrcDst, uint32_t srcDstStep);
RVXJ_API RvxStatus rvxiPCTInv8x8_HDP_32s_C1IR(int32_t* pSrcDst, uint32_t srcDstStep);
RVXJ_API RvxStatus rvxiPCTInv8x8_JPEGXR_16s_C1IR(int16_t* pSrcDst, uint32_t srcDstStep);
RVXJ_API RvxStatus rvxiPCTInv8x8_JPEGXR_32f_C1IR(float* pSrcDst, uint32_t srcDstStep);
RVXJ_API RvxStatus rvxiPCTInv8x8_JPEGXR_32s_C1IR(int32_t* pSrcDst, uint32_t srcDstStep);
RVXJ_API RvxStatus rvxiPCTInv_HDP_32s_C1IR(int32_t* pSrcDst, uint32_t srcDstStep,
                                           RvxiRoiSize roiSize);
RVXJ_API RvxStatus rvxiPCTInv_JPEGXR_16s_C1IR(int16_t* pSrcDst, uint32_t srcDstStep,
                                              RvxiRoiSize roiSize);
RVXJ_API RvxStatus rvxiPCTInv_JPEGXR_32f_C1IR(float* pSrcDst, uint32_t srcDstStep,
                                              RvxiRoiSize roiSize);
RVXJ_API RvxStatus rvxiPCTInv_JPEGXR_32s_C1IR(int32_t* pSrcDst, uint32_t srcDstStep,
                                              RvxiRoiSize roiSize);

/* ------------------------------------------------------------------------ */
/* JPEG XR coefficient coding                                               */
/* ------------------------------------------------------------------------ */


/* Adaptive run/level coding of JPEG XR coefficients (ITU-T T.832) with 21
 * adaptive code tables, three adaptive scan orders and FlexBits, on a bit
 * stream of 16-bit words, each stored high byte first.
 *
 * Bit position: three values that the caller keeps and passes back unchanged
 * between calls, given as (ppStream, pAcc, pCount).  Decoders: pointer to the
 * next 16-bit word not yet loaded, the accumulator (its valid bits are the
 * most significant ones) and their number (16 to 32 after a call).  Encoders:
 * pointer to the next byte to write, the pending bits (most significant
 * first) and their number (at most 16 after a call).  A stream starts with
 * accumulator 0 and count 0; an encoder's caller writes the pending bits as
 * one last word (the top two bytes of the accumulator) at the end of the
 * data.  No coder knows the buffer's length: a decoder reads up to two words
 * beyond the word of the last bit it consumes, an encoder writes the complete
 * words of what it codes.
 *
 * Coefficient numbers 0-15 of a 4x4 block sit at (column, row) 0 (0,0),
 * 1 (1,0), 2 (0,1), 3 (1,1), 4 (3,0), 5 (2,0), 6 (3,1), 7 (2,1), 8 (0,3),
 * 9 (1,3), 10 (0,2), 11 (1,2), 12 (3,3), 13 (2,3), 14 (3,2), 15 (2,2);
 * lowpass arrays of 16 values are indexed by that number.
 *
 * A chroma argument selects the luma tables when 0 and the chroma tables
 * otherwise.  Levels whose magnitude exceeds 2^30 + 1 (beyond the escape
 * code) are coded as 2^30 + 1. */

/* One adaptive code table: alphabet size (4, 5, 6, 7, 8 or 12), current
 * code, whether it has been adapted once, and the bounds of the
 * discriminant tests. */
typedef struct RvxiAdaptiveVLC_JPEGXR {
  int32_t type;
  int32_t tableIndex;
  int32_t initialised;
  int32_t upperBound;
  int32_t lowerBound;
} RvxiAdaptiveVLC_JPEGXR;

/* One place of a scan order: how often a nonzero coefficient was met there
 * since the last reset, its coefficient number, and its column and row. */
typedef struct RvxiScanEntry_JPEGXR {
  uint32_t total;
  uint32_t pos;
  uint32_t x;
  uint32_t y;
} RvxiScanEntry_JPEGXR;

/* The adaptive state of one coding sequence, in caller memory of at least
 * the size rvxiVLCGetStateSize_JPEGXR reports, made ready by
 * rvxiVLCInit_JPEGXR.  It holds the address of one of its own scan arrays
 * and addresses of the library's constant tables: use it where it was made
 * ready, never a moved or copied record. */
typedef struct RvxiVLCState_JPEGXR {
  RvxiScanEntry_JPEGXR* pScan; /* scan order of the 4x4 block coders */
  const uint32_t* pEncodeTable[21];
  const int32_t* pDelta1[21];
  const int32_t* pDelta2[21];
  const int16_t* pDecodeTable[21];
  RvxiAdaptiveVLC_JPEGXR vlc[21];
  int32_t disc1[21];
  int32_t disc2[21];
  RvxiScanEntry_JPEGXR scanLowpass[16]; /* order 2 */
  RvxiScanEntry_JPEGXR scanOrder1[16];  /* order 1 */
  RvxiScanEntry_JPEGXR scanOrder0[16];  /* order 0 */
} RvxiVLCState_JPEGXR;

/* A run of non-significant positions and the level that ends it. */
typedef struct RvxiRunLevelPair_JPEGXR {
  int32_t run;
  int32_t level;
} RvxiRunLevelPair_JPEGXR;

/* State: size (2208 bytes), Init (tables at their initial codes, pScan at
 * the lowpass order; scan totals are set by ScanReset), Adapt (group 0:
 * table 0 and the lowpass tables 5-12; group 1: the 4x4 tables 13-20),
 * ScanSet / ScanReset (order 0, 1 or 2 = lowpass). */
RVXJ_API RvxStatus rvxiVLCGetStateSize_JPEGXR(int32_t* pSize);
RVXJ_API RvxStatus rvxiVLCInit_JPEGXR(RvxiVLCState_JPEGXR* pState);
RVXJ_API RvxStatus rvxiVLCAdapt_JPEGXR(RvxiVLCState_JPEGXR* pState, int32_t group);
RVXJ_API RvxStatus rvxiVLCScanSet_JPEGXR(RvxiVLCState_JPEGXR* pState, int32_t order);
RVXJ_API RvxStatus rvxiVLCScanReset_JPEGXR(RvxiVLCState_JPEGXR* pState, int32_t order);

/* Run/level decoding of the 15 AC places of a 4x4 block through the current
 * scan order; every level is multiplied by scale (modulo 2^32).  The DC is
 * neither read nor written.  *pNum receives the number of coefficients, or
 * 16 when the stream announces more than the block can hold (corrupt). */
RVXJ_API RvxStatus rvxiVLCDecode4x4_JPEGXR_1u16s_C1R(const uint16_t** ppStream, uint32_t* pAcc,
                                                     uint32_t* pCount, uint32_t scale,
                                                     int16_t* pDst, uint32_t dstStep,
                                                     int32_t chroma, uint32_t* pNum,
                                                     RvxiVLCState_JPEGXR* pState);
RVXJ_API RvxStatus rvxiVLCDecode4x4_JPEGXR_1u32s_C1R(const uint16_t** ppStream, uint32_t* pAcc,
                                                     uint32_t* pCount, uint32_t scale,
                                                     int32_t* pDst, uint32_t dstStep,
                                                     int32_t chroma, uint32_t* pNum,
                                                     RvxiVLCState_JPEGXR* pState);

/* Run/level encoding of the 15 AC places of a 4x4 block through the current
 * scan order, above modelBits (0-15).  The Flex forms also write the
 * FlexBits list (entries 1-15 by coefficient number, trimBits 0-15 low bits
 * dropped) for rvxiFLCEncode4x4 in list mode.  *pNum receives the number of
 * coded coefficients (0 writes no symbol). */
RVXJ_API RvxStatus rvxiVLCEncode4x4Flex_JPEGXR_16s1u_C1R(
    const int16_t* pSrc, uint32_t srcStep, uint32_t chroma, uint32_t modelBits, uint32_t trimBits,
    uint32_t* pFlexBits, uint8_t** ppStream, uint32_t* pAcc, uint32_t* pCount, int32_t* pNum,
    RvxiVLCState_JPEGXR* pState);
RVXJ_API RvxStatus rvxiVLCEncode4x4Flex_JPEGXR_32s1u_C1R(
    const int32_t* pSrc, uint32_t srcStep, uint32_t chroma, uint32_t modelBits, uint32_t trimBits,
    uint32_t* pFlexBits, uint8_t** ppStream, uint32_t* pAcc, uint32_t* pCount, int32_t* pNum,
    RvxiVLCState_JPEGXR* pState);
RVXJ_API RvxStatus rvxiVLCEncode4x4_JPEGXR_16s1u_C1R(const int16_t* pSrc, uint32_t srcStep,
                                                     uint32_t chroma, uint32_t modelBits,
                                                     uint8_t** ppStream, uint32_t* pAcc,
                                                     uint32_t* pCount, int32_t* pNum,
                                                     RvxiVLCState_JPEGXR* pState);
RVXJ_API RvxStatus rvxiVLCEncode4x4_JPEGXR_32s1u_C1R(const int32_t* pSrc, uint32_t srcStep,
                                                     uint32_t chroma, uint32_t modelBits,
                                                     uint8_t** ppStream, uint32_t* pAcc,
                                                     uint32_t* pCount, int32_t* pNum,
                                                     RvxiVLCState_JPEGXR* pState);

/* Lowpass lists with the lowpass tables.  Decoders: 4:2:0 chroma (6 values
 * in coded order), 4:2:2 chroma (14), one lowpass block (16 values by
 * coefficient number through the adaptive lowpass scan; index 0 and places
 * not coded are left as they are).  *pNum receives the number of values; a
 * list that runs past its last position is placed as far as it lies within
 * and leaves *pNum unchanged. */
RVXJ_API RvxStatus rvxiVLCDecodeDC420_JPEGXR_1u32s(const uint16_t** ppStream, uint32_t* pAcc,
                                                   uint32_t* pCount, int32_t* pDst, int32_t* pNum,
                                                   RvxiVLCState_JPEGXR* pState);
RVXJ_API RvxStatus rvxiVLCDecodeDC422_JPEGXR_1u32s(const uint16_t** ppStream, uint32_t* pAcc,
                                                   uint32_t* pCount, int32_t* pDst, int32_t* pNum,
                                                   RvxiVLCState_JPEGXR* pState);
RVXJ_API RvxStatus rvxiVLCDecodeDC444_JPEGXR_1u32s(const uint16_t** ppStream, uint32_t* pAcc,
                                                   uint32_t* pCount, int32_t* pDst, int32_t chroma,
                                                   int32_t* pNum, RvxiVLCState_JPEGXR* pState);

/* Encoder side: the scan of one lowpass block (16 values by coefficient
 * number) into at most 15 pairs above modelBits, with FlexBits values when
 * modelBits > 0; it selects the lowpass scan order.  Then the list coders
 * (numPairs 0 writes nothing). */
RVXJ_API RvxStatus rvxiVLCScan4x4DC_JPEGXR_32s(const int32_t* pSrc, uint32_t modelBits,
                                               uint32_t* pFlexBits, RvxiRunLevelPair_JPEGXR* pPairs,
                                               int32_t* pNum, RvxiVLCState_JPEGXR* pState);
RVXJ_API RvxStatus rvxiVLCEncodeDC420_JPEGXR_32s1u(const RvxiRunLevelPair_JPEGXR* pPairs,
                                                   uint32_t numPairs, uint8_t** ppStream,
                                                   uint32_t* pAcc, uint32_t* pCount,
                                                   RvxiVLCState_JPEGXR* pState);
RVXJ_API RvxStatus rvxiVLCEncodeDC422_JPEGXR_32s1u(const RvxiRunLevelPair_JPEGXR* pPairs,
                                                   uint32_t numPairs, uint8_t** ppStream,
                                                   uint32_t* pAcc, uint32_t* pCount,
                                                   RvxiVLCState_JPEGXR* pState);
RVXJ_API RvxStatus rvxiVLCEncodeDC444_JPEGXR_32s1u(const RvxiRunLevelPair_JPEGXR* pPairs,
                                                   int32_t numPairs, uint32_t chroma,
                                                   uint8_t** ppStream, uint32_t* pAcc,
                                                   uint32_t* pCount, RvxiVLCState_JPEGXR* pState);

/* FlexBits of the 15 AC coefficients of a 4x4 block, nBits (0-15) per
 * coefficient.  Encoders: from the list of the Flex block encoders
 * (fromList nonzero), or from the block itself: per coefficient c,
 * t = |c| >> trimBits (trimBits 0-15), the low nBits bits of t, then a sign
 * bit whenever t is not 0, also when those nBits bits are 0; bits of t above
 * nBits are dropped.  So a block decodes back with set mode (scale
 * 2^trimBits gives sign * (t << trimBits)) exactly when every
 * |c| >> trimBits < 2^nBits.  Decoders, in place:
 * refine (nonzero) adds f * scale away from zero to a nonzero value and sets
 * a zero one with its sign bit; set (0) writes +-f * scale; a zero field
 * leaves the value as it is. */
RVXJ_API RvxStatus rvxiFLCEncode4x4_JPEGXR_16s1u_C1R(const int16_t* pSrc, uint32_t srcStep,
                                                     const uint32_t* pFlexBits, uint8_t** ppStream,
                                                     uint32_t* pAcc, uint32_t* pCount,
                                                     uint32_t nBits, uint32_t trimBits,
                                                     int32_t fromList);
RVXJ_API RvxStatus rvxiFLCEncode4x4_JPEGXR_32s1u_C1R(const int32_t* pSrc, uint32_t srcStep,
                                                     const uint32_t* pFlexBits, uint8_t** ppStream,
                                                     uint32_t* pAcc, uint32_t* pCount,
                                                     uint32_t nBits, uint32_t trimBits,
                                                     int32_t fromList);
RVXJ_API RvxStatus rvxiFLCDecode4x4_JPEGXR_1u16s_C1IR(const uint16_t** ppStream, uint32_t* pAcc,
                                                      uint32_t* pCount, int16_t* pSrcDst,
                                                      uint32_t srcDstStep, uint32_t nBits,
                                                      int16_t scale, int32_t refine);
RVXJ_API RvxStatus rvxiFLCDecode4x4_JPEGXR_1u32s_C1IR(const uint16_t** ppStream, uint32_t* pAcc,
                                                      uint32_t* pCount, int32_t* pSrcDst,
                                                      uint32_t srcDstStep, uint32_t nBits,
                                                      uint32_t scale, int32_t refine);

/* ------------------------------------------------------------------------ */
/* Texture block compression (BC1-BC7)                                      */
/* ------------------------------------------------------------------------ */


/* Decoders.  The source holds ceil(width/4) x ceil(height/4) blocks one after
   another (row-major block order, no gaps); pixel (x, y) of the region lies at
   pDst + y * dstStep (bytes, signed, may be negative) + x * pixel bytes.  Only
   the pixels of the region are written.  Checks, in order: pSrc null, pDst
   null (-8); dstStep 0 (-14); width < 1, height < 1 (-6).  Every block
   pattern decodes. */
RVXJ_API RvxStatus rvxiTextureDecodeBlockToRGBA_DXT1_8u_C1C4R(const uint8_t* pSrc, uint8_t* pDst, int dstStep,
                                                              RvxiRoiSize roiSize);
RVXJ_API RvxStatus rvxiTextureDecodeBlockToRGBA_DXT3_8u_C1C4R(const uint8_t* pSrc, uint8_t* pDst, int dstStep,
                                                              RvxiRoiSize roiSize);
RVXJ_API RvxStatus rvxiTextureDecodeBlockToRGBA_DXT5_8u_C1C4R(const uint8_t* pSrc, uint8_t* pDst, int dstStep,
                                                              RvxiRoiSize roiSize);
RVXJ_API RvxStatus rvxiTextureDecodeBlockToRG_BC5_8u_C1C2R(const uint8_t* pSrc, uint8_t* pDst, int dstStep,
                                                           RvxiRoiSize roiSize);
RVXJ_API RvxStatus rvxiTextureDecodeBlock_BC4_8u_C1R(const uint8_t* pSrc, uint8_t* pDst, int dstStep,
                                                     RvxiRoiSize roiSize);
/* BC7 to RGBA; a block whose first byte is 0 decodes to transparent black. */
RVXJ_API RvxStatus rvxiTextureDecodeBlockToRGBA_BC7_8u_C1C4R(const uint8_t* pSrc, uint8_t* pDst, int dstStep,
                                                             RvxiRoiSize roiSize);
/* BC6H (signed or unsigned form) to three half-float bit patterns a pixel,
   R, G, B; dstStep in bytes.  Reserved mode codes decode to zero. */
RVXJ_API RvxStatus rvxiTextureDecodeBlockToRGB_BC6_16s_C1C3R(const uint8_t* pSrc, int16_t* pDst, int dstStep,
                                                             RvxiRoiSize roiSize);
RVXJ_API RvxStatus rvxiTextureDecodeBlockToRGB_BC6_16u_C1C3R(const uint8_t* pSrc, uint16_t* pDst, int dstStep,
                                                             RvxiRoiSize roiSize);

/* Encoders of whole images.  Row y of the source lies at pSrc + y * srcStep;
   blocks are written one after another in row-major block order; edge tiles
   repeat the last column and row.  Checks, in order: pSrc null, pDst null
   (-8); srcStep 0 (-14); width < 1, height < 1 (-6). */
RVXJ_API RvxStatus rvxiTextureEncodeBlockFromRGBA_DXT1_8u_C4C1R(const uint8_t* pSrc, int srcStep,
                                                                RvxiRoiSize roiSize, uint8_t* pDst);
RVXJ_API RvxStatus rvxiTextureEncodeBlockFromRGBA_DXT3_8u_C4C1R(const uint8_t* pSrc, int srcStep,
                                                                RvxiRoiSize roiSize, uint8_t* pDst);
RVXJ_API RvxStatus rvxiTextureEncodeBlockFromRGBA_DXT5_8u_C4C1R(const uint8_t* pSrc, int srcStep,
                                                                RvxiRoiSize roiSize, uint8_t* pDst);
RVXJ_API RvxStatus rvxiTextureEncodeBlock_BC4_8u_C1R(const uint8_t* pSrc, int srcStep, RvxiRoiSize roiSize,
                                                     uint8_t* pDst);
RVXJ_API RvxStatus rvxiTextureEncodeBlockFromRG_BC5_8u_C2C1R(const uint8_t* pSrc, int srcStep,
                                                             RvxiRoiSize roiSize, uint8_t* pDst);
/* Pixels of Y, Co, Cg (chroma neutral at 128) into DXT5 blocks: Y in the
   alpha half, Co and Cg in the red and green fields of the colour half, the
   chroma scale code (0, 1 or 3) in the blue field. */
RVXJ_API RvxStatus rvxiTextureEncodeBlockFromYCoCg_DXT5_8u_C3C1R(const uint8_t* pSrc, int srcStep,
                                                                 RvxiRoiSize roiSize, uint8_t* pDst);

/* Parameters of one BC7 mode.  colorBits and endpointBits pack four 8-bit
   counts, R in the low byte, then G, B, A. */
typedef struct RvxiBC7ModeInfo {
  uint32_t subsetsMinus1;
  uint32_t partitionBits;
  uint32_t pBits;
  uint32_t rotationBits;
  uint32_t indexSelectionBits;
  uint32_t indexBits;
  uint32_t secondIndexBits;
  uint32_t colorBits;
  uint32_t endpointBits;
} RvxiBC7ModeInfo;

/* One 4x4 block of RGBA texels (row r at pSrc + r * (int32_t)srcStep, so a
   step of 2^31 or more walks upwards) into one 16-byte BC7 block in the given
   mode; *pErr receives the sum of squared errors of the chosen encoding.
   Checks, in order: pSrc, pDst or pErr null (-8); srcStep 0 (-14); mode
   above 7 (-9999). */
RVXJ_API RvxStatus rvxiTextureEncodeBlock4x4FromRGBA_BC7_8u_C4C1R(const uint8_t* pSrc, uint32_t srcStep,
                                                                   uint8_t* pDst, uint32_t* pErr, uint32_t mode);

/* ------------------------------------------------------------------------ */
/* TIFF row codecs                                                          */
/* ------------------------------------------------------------------------ */


/* PackBits (TIFF 6.0) coding of one row of bytes.  The destination position
 * (encoder) and source position (decoder) are in/out byte offsets, so that
 * several rows can share one buffer.  rvxStatusPackBitsBufferEnd when the
 * buffer runs out before the row is complete; the position is then left
 * after the last complete packet (encoder) or packet header read (decoder).
 * A start position outside the buffer (negative, or beyond its length) gives
 * rvxStatusPackBitsBufferEnd with the position unchanged. */
RVXJ_API RvxStatus rvxiPackBitsRow_TIFF_8u_C1(const uint8_t* pSrc, int srcLen, uint8_t* pDst,
                                              int* pDstCurrPos, int dstLen);
RVXJ_API RvxStatus rvxiUnpackBitsRow_TIFF_8u_C1(const uint8_t* pSrc, int* pSrcCurrPos, int srcLen,
                                                uint8_t* pDst, int dstLen);

/* 16-bit rows to and from two byte rows: pDst[0] / pSrc[0] holds the high
 * bytes, element 1 the low bytes.  A length below 1 gives rvxStatusBadStep. */
RVXJ_API RvxStatus rvxiSplitRow_TIFF_16u8u_C1(const uint16_t* pSrc, uint8_t* const pDst[2], int len);
RVXJ_API RvxStatus rvxiJoinRow_TIFF_8u16u_C1(const uint8_t* const pSrc[2], uint16_t* pDst, int len);

/* ------------------------------------------------------------------------ */

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* RVXJ_H */
