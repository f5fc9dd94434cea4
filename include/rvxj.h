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
