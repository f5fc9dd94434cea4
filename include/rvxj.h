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

/* ------------------------------------------------------------------------ */
/* Plane down- and up-sampling                                              */
/* ------------------------------------------------------------------------ */

/* (section: sampling) */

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

/* (section: MCU forward) */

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

/* (section: MCU inverse) */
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

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* RVXJ_H */
