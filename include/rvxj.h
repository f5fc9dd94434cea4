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

/* (section: integer DCT) */

/* ------------------------------------------------------------------------ */
/* Float kernels and 12-bit 8x8 DCTs                                        */
/* ------------------------------------------------------------------------ */

/* (section: 12-bit DCT) */

/* ------------------------------------------------------------------------ */
/* Baseline Huffman coding: specifications, states, block coders            */
/* ------------------------------------------------------------------------ */

/* (section: baseline Huffman) */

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

/* (section: progressive Huffman) */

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

/* (section: lossless) */

/* ------------------------------------------------------------------------ */
/* Plane colour conversions                                                 */
/* ------------------------------------------------------------------------ */

/* (section: colour) */

/* ------------------------------------------------------------------------ */
/* Plane down- and up-sampling                                              */
/* ------------------------------------------------------------------------ */

/* (section: sampling) */

/* ------------------------------------------------------------------------ */
/* MCU forward conversions                                                  */
/* ------------------------------------------------------------------------ */

/* (section: MCU forward) */

/* ------------------------------------------------------------------------ */
/* MCU inverse conversions                                                  */
/* ------------------------------------------------------------------------ */

/* (section: MCU inverse) */

/* ------------------------------------------------------------------------ */

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* RVXJ_H */
