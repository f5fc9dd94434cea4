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

/* ------------------------------------------------------------------------ */
/* Progressive Huffman coding, statistics and code lengths                  */
/* ------------------------------------------------------------------------ */

/* (section: progressive Huffman) */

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
