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

/* (section: lossless) */

/* ------------------------------------------------------------------------ */
/* Plane colour conversions                                                 */
/* ------------------------------------------------------------------------ */

/* (section: colour) */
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
