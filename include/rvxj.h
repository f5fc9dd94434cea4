/**
 * @file rvxj.h
 * @brief rvxj - image-coding primitives for the JPEG family.
 *
 * The one public header of librvxj.  It compiles as C99 and as C++.  Every
 * image function returns an RvxStatus: 0 is success, positive values are
 * warnings (the operation ran to its end), negative values are errors.  An
 * argument error leaves every output, state record and position argument
 * untouched; arguments are checked in the order each function states, and
 * the first failing check gives the status.  An error met while data is
 * being coded leaves what was produced up to that point.  Records that cross
 * the boundary are plain C structs.
 *
 * Common conventions: a row step is the signed distance in bytes between the
 * starts of two rows, for every sample type (the JPEG XR core transform takes
 * it unsigned); a region is an RvxiRoiSize in samples; an 8x8 block is 64
 * int16_t in natural (row-major) order, 128 bytes.  Calls may run on any
 * number of threads at once on different data; a state record must not be
 * used by two calls at the same time.  The functions called row-parallel
 * split the rows of their region over t = min(n, rows, width x height /
 * 32768) threads of one OpenMP region, n being the worker-thread count of
 * librvxcore (rvxcoreSetNumThreads, OMP_NUM_THREADS, else the processors the
 * process may run on); with t below 2 (a region below 65536 samples, or
 * n = 1), or destination rows that overlap each other or a source, the rows
 * run in order on the calling thread.  The result does not depend on the
 * thread count.  Every other function runs on the calling thread.
 */
#ifndef RVXJ_H
#define RVXJ_H

#include <stddef.h>
#include <stdint.h>

/** Major version of this header and library: 7. */
#define RVXJ_VERSION_MAJOR 7
/** Minor version: 0. */
#define RVXJ_VERSION_MINOR 0
/** Build number: 205. */
#define RVXJ_VERSION_BUILD 205
/** Build revision: 982. */
#define RVXJ_VERSION_REVISION 982
/** One number that grows with every release: 7000205 for 7.0.205. */
#define RVXJ_VERSION_NUMBER \
  (RVXJ_VERSION_MAJOR * 1000000 + RVXJ_VERSION_MINOR * 1000 + RVXJ_VERSION_BUILD)

#if defined(RVXJ_BUILDING) && defined(__GNUC__)
#define RVXJ_API __attribute__((visibility("default")))
#else
/** Marks an exported function (default visibility when the library is built). */
#define RVXJ_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ------------------------------------------------------------------------ */
/* Status codes                                                             */
/* ------------------------------------------------------------------------ */

/** The result of every image function: 0 success, positive a warning (the
 *  call ran to its end), negative an error. */
typedef int32_t RvxStatus;

/** The status codes. */
enum {
  /** Success. */
  rvxStatusOk = 0,
  /** Warning: a divisor was 0; that element is 65535, the rest is complete. */
  rvxStatusDivByZero = 6,
  /** Warning of the 4:2:2 and 4:2:0 plane conversions: the width (or the
   *  height) is odd; the even part is converted and the last column (or
   *  row) is neither read nor written. */
  rvxStatusOddSize = 35,
  /** An argument other than a pointer, size or step lies outside its allowed
   *  set (a quality below 1, a progressive scan parameter, a lossless
   *  predictor, precision or point transform, a negative length or bit
   *  position of a Huffman coder). */
  rvxStatusBadArgument = -5,
  /** A width, height, length or buffer size below its minimum, or a size
   *  that must be a multiple of 4 and is not. */
  rvxStatusBadSize = -6,
  /** A bit count, bit width, index or value category above its fixed limit
   *  (JPEG XR coefficient coding, single-value Huffman statistics). */
  rvxStatusOutOfRange = -7,
  /** A required pointer, or a pointer inside a pointer array, is null; the
   *  Huffman InitAlloc functions also return it when allocation fails. */
  rvxStatusNullPointer = -8,
  /** Allocation failed in a JPEG 2000 code-block InitAlloc function. */
  rvxStatusNoMemory = -9,
  /** A row step fails its rule (TIFF 16-bit rows: a length below 1). */
  rvxStatusBadStep = -14,
  /** A JPEG 2000 code-block state record does not carry its kind's tag or
   *  its fields no longer hold values the library stored (a changed size,
   *  destination or owned block, a plane, context or coder register out of
   *  its range), or a JPEG XR VLC state's scan pointer is not one of its
   *  own orders. */
  rvxStatusBadState = -17,
  /** Huffman coding ran out of buffer: no source bits left when decoding,
   *  the destination full when encoding. */
  rvxStatusHuffmanBufferEnd = -62,
  /** No valid Huffman code within 16 bits, or a marker inside a code, when
   *  decoding; a value whose magnitude category is above the limit when
   *  encoding or gathering statistics. */
  rvxStatusHuffmanCodeError = -63,
  /** A Huffman table that cannot serve (more than 256 values, an over-full
   *  code space, a code length above 32, a symbol without a code). */
  rvxStatusBadHuffmanTable = -64,
  /** Corrupt data met by the JPEG 2000 code-block decoder; latched in its
   *  state. */
  rvxStatusCorruptCodeBlock = -112,
  /** A coding-pass or segment index outside the range the JPEG 2000 encoder
   *  state holds. */
  rvxStatusBadPassIndex = -113,
  /** PackBits row coding ran out of source or destination before the row was
   *  complete. */
  rvxStatusPackBitsBufferEnd = -124,
  /** A progressive code-block decoding step on a state with no code block
   *  attached. */
  rvxStatusNotAttached = -180,
  /** A mode argument that names no supported variant. */
  rvxStatusUnsupportedMode = -9999
};

/* ------------------------------------------------------------------------ */
/* Shared types                                                             */
/* ------------------------------------------------------------------------ */

/** A region size in samples; passed by value (one 64-bit value, width low).
 *  Widths and heights are compared as signed values. */
typedef struct RvxiRoiSize {
  int32_t width;  /**< samples per row */
  int32_t height; /**< rows */
} RvxiRoiSize;

/** The library's version record; rvxjGetLibVersion returns its address.  It
 *  is constant data: never write or release it. */
typedef struct RvxLibVersion {
  int32_t versionMajor;      /**< 7 */
  int32_t versionMinor;      /**< 0 */
  int32_t buildNumber;       /**< 205 */
  int32_t buildRevision;     /**< 982 */
  char cpuCode[4];           /**< "mx" and two zero bytes: every x86-64 processor (SSE2) */
  const char* libraryName;   /**< "rvxjmx-7.0.dll" */
  const char* versionText;   /**< "7.0 build 205.7" (kept as released, not formed from the numbers) */
  const char* buildDateText; /**< "Jul 11 2010" */
} RvxLibVersion;

/** The version record of the library.
 *
 *  May be called at any time from any thread, before any other call.
 *  @return the address of the one constant RvxLibVersion record (the same on
 *          every call); it cannot fail. */
RVXJ_API const RvxLibVersion* rvxjGetLibVersion(void);

/* ------------------------------------------------------------------------ */
/* Level shift (ISO/IEC 10918-1 A.3.1), row-parallel on large regions        */
/* ------------------------------------------------------------------------ */

/** @{ */
/** The JPEG level shift of 8-bit precision over a region (ISO/IEC 10918-1
 *  A.3.1): rvxiSub128_JPEG_8u16s_C1R stores each unsigned 8-bit sample minus
 *  128 as an int16_t; rvxiAdd128_JPEG_16s8u_C1R stores each int16_t value
 *  plus 128 limited to 0..255 as a byte.
 *
 *  Covers rvxiSub128_JPEG_8u16s_C1R and rvxiAdd128_JPEG_16s8u_C1R.
 *  Row r of each region starts r x step bytes after its first sample; only
 *  the width x height samples of the region are read and written (bytes
 *  between rows are left alone).  Source and destination do not overlap.
 *  Row-parallel (large regions run on the worker threads, with the same
 *  result); step x (height - 1) must fit in 32 signed bits.
 *  @param pSrc    first source sample
 *  @param srcStep source row step in bytes, at least 1
 *  @param pDst    first destination sample
 *  @param dstStep destination row step in bytes, at least 1
 *  @param roiSize region in samples, width and height at least 1
 *  @return rvxStatusOk; checks in order: pSrc null rvxStatusNullPointer,
 *          srcStep < 1 rvxStatusBadStep, pDst null rvxStatusNullPointer,
 *          dstStep < 1 rvxStatusBadStep, width or height < 1
 *          rvxStatusBadSize (nothing is written on an error). */
RVXJ_API RvxStatus rvxiSub128_JPEG_8u16s_C1R(const uint8_t* pSrc, int srcStep, int16_t* pDst,
                                             int dstStep, RvxiRoiSize roiSize);
RVXJ_API RvxStatus rvxiAdd128_JPEG_16s8u_C1R(const int16_t* pSrc, int srcStep, uint8_t* pDst,
                                             int dstStep, RvxiRoiSize roiSize);
/** @} */

/* ------------------------------------------------------------------------ */
/* Quantisation tables and integer 8x8 DCTs                                 */
/* ------------------------------------------------------------------------ */

/* Quantisation tables.  A raw table is 64 8-bit steps in zig-zag order (as
 * a DQT segment carries them); forward and inverse tables are 64 16-bit
 * entries in natural order: Q15 reciprocals of the steps, and the steps. */

/** Scales a raw quantisation table by a quality level, in place.
 *
 *  With s = 5000 / Q (integer division) for Q below 50 and 200 - 2 Q
 *  otherwise, each entry t becomes (t s + 50) / 100 (truncated toward zero)
 *  limited to 1..255: quality 50 keeps entries 1..255, quality 100 and above
 *  gives 1 everywhere.  The order of the 64 entries does not matter.
 *  @param pQuantRawTable 64 bytes, scaled in place
 *  @param qualityLevel   Q, 1 or more (no upper bound)
 *  @return rvxStatusOk; pQuantRawTable null rvxStatusNullPointer, then Q < 1
 *          rvxStatusBadArgument (the table is unchanged). */
RVXJ_API RvxStatus rvxiQuantFwdRawTableInit_JPEG_8u(uint8_t* pQuantRawTable, int qualityLevel);
/** Builds a forward (encoder) table from a raw table: 64 uint16_t in natural
 *  order, each the Q15 reciprocal 32768 / q of the step q, rounded to
 *  nearest (step 1 gives 32768, 2 gives 16384, 255 gives 129).
 *  @param pQuantRawTable 64 steps in zig-zag order, read only
 *  @param pQuantFwdTable 64 entries written
 *  @return rvxStatusOk; rvxStatusDivByZero (a warning) when a step is 0: that
 *          entry is 65535 and all others are computed; either pointer null
 *          rvxStatusNullPointer. */
RVXJ_API RvxStatus rvxiQuantFwdTableInit_JPEG_8u16u(const uint8_t* pQuantRawTable,
                                                    uint16_t* pQuantFwdTable);
/** Builds an inverse (decoder) table from a raw table: the 64 steps widened
 *  to uint16_t in natural order (a step of 0 is stored as 0).
 *  @param pQuantRawTable 64 steps in zig-zag order, read only
 *  @param pQuantInvTable 64 entries written
 *  @return rvxStatusOk; pQuantInvTable null, then pQuantRawTable null:
 *          rvxStatusNullPointer. */
RVXJ_API RvxStatus rvxiQuantInvTableInit_JPEG_8u16u(const uint8_t* pQuantRawTable,
                                                    uint16_t* pQuantInvTable);
/** Quantises one 8x8 block in place: each coefficient c becomes c x e /
 *  32768 for its forward-table entry e, rounded to nearest with ties to even
 *  and saturated to int16_t (an approximation of c / q: with q = 6 the
 *  coefficient 9 gives 1).
 *  @param pSrcDst        64 coefficients, natural order, replaced
 *  @param pQuantFwdTable 64 entries from rvxiQuantFwdTableInit_JPEG_8u16u
 *  @return rvxStatusOk; either pointer null rvxStatusNullPointer. */
RVXJ_API RvxStatus rvxiQuantFwd8x8_JPEG_16s_C1I(int16_t* pSrcDst, const uint16_t* pQuantFwdTable);
/** Dequantises one 8x8 block in place: each value becomes its product with
 *  the table entry, both read as signed 16-bit values (entries of 32768 or
 *  more act as negative factors), saturated to int16_t.
 *  @param pSrcDst        64 coefficients, natural order, replaced
 *  @param pQuantInvTable 64 entries from rvxiQuantInvTableInit_JPEG_8u16u
 *  @return rvxStatusOk; either pointer null rvxStatusNullPointer. */
RVXJ_API RvxStatus rvxiQuantInv8x8_JPEG_16s_C1I(int16_t* pSrcDst, const uint16_t* pQuantInvTable);

/** Forward 8x8 DCT (ISO/IEC 10918-1 A.3.3, bit-exact integer rows then
 *  columns) of 8-bit samples, level-shifted by -128 first, fused with
 *  quantisation as rvxiQuantFwd8x8_JPEG_16s_C1I does it.
 *
 *  The output is 64 int16_t in natural order: entry 8v + u is the
 *  coefficient of vertical frequency v and horizontal frequency u.  Source
 *  and destination do not overlap.  Runs on the calling thread.
 *  @param pSrc    top-left sample of the 8x8 area, row r at pSrc + r x srcStep
 *  @param srcStep source row step in bytes, at least 1
 *  @param pDst    64 output coefficients
 *  @param pQuantFwdTable 64 entries from rvxiQuantFwdTableInit_JPEG_8u16u
 *  @return rvxStatusOk; checks in order: pSrc or pDst null
 *          rvxStatusNullPointer, srcStep < 1 rvxStatusBadStep, table null
 *          rvxStatusNullPointer. */
RVXJ_API RvxStatus rvxiDCTQuantFwd8x8LS_JPEG_8u16s_C1R(const uint8_t* pSrc, int srcStep,
                                                       int16_t* pDst,
                                                       const uint16_t* pQuantFwdTable);
/** The forward DCT with quantisation of rvxiDCTQuantFwd8x8LS_JPEG_8u16s_C1R
 *  on a block of level-shifted values (-128..127) into another block; the
 *  two must not overlap and pSrc is not written.
 *  @param pSrc    64 input values, natural order, read only
 *  @param pDst    64 output coefficients
 *  @param pQuantFwdTable 64 entries from rvxiQuantFwdTableInit_JPEG_8u16u
 *  @return rvxStatusOk; any pointer null rvxStatusNullPointer. */
RVXJ_API RvxStatus rvxiDCTQuantFwd8x8_JPEG_16s_C1(const int16_t* pSrc, int16_t* pDst,
                                                  const uint16_t* pQuantFwdTable);
/** The forward DCT with quantisation of rvxiDCTQuantFwd8x8LS_JPEG_8u16s_C1R
 *  in place on a block of level-shifted values (-128..127).
 *  @param pSrcDst the block, replaced by its 64 coefficients
 *  @param pQuantFwdTable 64 entries from rvxiQuantFwdTableInit_JPEG_8u16u
 *  @return rvxStatusOk; either pointer null rvxStatusNullPointer. */
RVXJ_API RvxStatus rvxiDCTQuantFwd8x8_JPEG_16s_C1I(int16_t* pSrcDst,
                                                   const uint16_t* pQuantFwdTable);

/** Dequantisation (as rvxiQuantInv8x8_JPEG_16s_C1I) fused with the inverse
 *  8x8 DCT (ISO/IEC 10918-1 A.3.3, bit-exact integer columns then rows),
 *  + 128 and limiting to 0..255, into an 8x8 area of bytes.
 *
 *  Row i is written at pDst + i x dstStep: the caller provides 7 x dstStep +
 *  8 bytes (the step is not compared with 8).  A block with only a DC term
 *  F gives floor((F + 4) / 8) + 128 everywhere.  Coefficients of 8-bit images
 *  stay within the exact range; a block that drives an intermediate value
 *  outside int16_t still returns rvxStatusOk and writes only the 64 bytes.
 *  pSrc is not written.  Runs on the calling thread.
 *  @param pSrc    64 quantised coefficients, natural order, read only
 *  @param pDst    top-left byte of the 8x8 area
 *  @param dstStep destination row step in bytes, at least 1
 *  @param pQuantInvTable 64 entries from rvxiQuantInvTableInit_JPEG_8u16u
 *  @return rvxStatusOk; checks in order: pSrc or pDst null
 *          rvxStatusNullPointer, dstStep < 1 rvxStatusBadStep, table null
 *          rvxStatusNullPointer. */
RVXJ_API RvxStatus rvxiDCTQuantInv8x8LS_JPEG_16s8u_C1R(const int16_t* pSrc, uint8_t* pDst,
                                                       int dstStep,
                                                       const uint16_t* pQuantInvTable);
/** The dequantisation and inverse DCT of rvxiDCTQuantInv8x8LS_JPEG_16s8u_C1R
 *  without the level shift: 64 level-shifted int16_t samples into pDst
 *  (pDst may equal pSrc, which then gives the in-place result).
 *  @param pSrc    64 quantised coefficients, natural order
 *  @param pDst    64 output samples
 *  @param pQuantInvTable 64 entries from rvxiQuantInvTableInit_JPEG_8u16u
 *  @return rvxStatusOk; any pointer null rvxStatusNullPointer. */
RVXJ_API RvxStatus rvxiDCTQuantInv8x8_JPEG_16s_C1(const int16_t* pSrc, int16_t* pDst,
                                                  const uint16_t* pQuantInvTable);
/** The dequantisation and inverse DCT of rvxiDCTQuantInv8x8_JPEG_16s_C1 in
 *  place.
 *  @param pSrcDst the block, replaced by its 64 level-shifted samples
 *  @param pQuantInvTable 64 entries from rvxiQuantInvTableInit_JPEG_8u16u
 *  @return rvxStatusOk; either pointer null rvxStatusNullPointer. */
RVXJ_API RvxStatus rvxiDCTQuantInv8x8_JPEG_16s_C1I(int16_t* pSrcDst,
                                                   const uint16_t* pQuantInvTable);

/** @{ */
/** Sparse-input inverse DCTs: dequantisation, inverse DCT, + 128 and
 *  limiting to 0..255, using only the top-left 1x1, 2x2 or 4x4
 *  coefficients (the others are taken as zero whatever they hold); a full
 *  8x8 area of bytes is written, row i at pDst + i x dstStep (7 x dstStep +
 *  8 bytes).
 *
 *  Covers rvxiDCTQuantInv8x8LS_1x1_JPEG_16s8u_C1R (reads pSrc[0] and
 *  pQuantInvTable[0] only; the product, unsaturated, is shifted right by 3
 *  without rounding, so it can be one below the full form's value),
 *  rvxiDCTQuantInv8x8LS_2x2_JPEG_16s8u_C1R and
 *  rvxiDCTQuantInv8x8LS_4x4_JPEG_16s8u_C1R (their own constants: results
 *  can differ by one from rvxiDCTQuantInv8x8LS_JPEG_16s8u_C1R).  Nothing
 *  checks that the block is sparse.  Runs on the calling thread.
 *  @param pSrc    64 quantised coefficients, natural order, read only
 *  @param pDst    top-left byte of the 8x8 area
 *  @param dstStep destination row step in bytes, at least 1
 *  @param pQuantInvTable 64 entries from rvxiQuantInvTableInit_JPEG_8u16u
 *  @return rvxStatusOk; checks in order: pSrc null, pDst null
 *          rvxStatusNullPointer, dstStep < 1 rvxStatusBadStep, table null
 *          rvxStatusNullPointer. */
RVXJ_API RvxStatus rvxiDCTQuantInv8x8LS_1x1_JPEG_16s8u_C1R(const int16_t* pSrc, uint8_t* pDst,
                                                           int dstStep,
                                                           const uint16_t* pQuantInvTable);
RVXJ_API RvxStatus rvxiDCTQuantInv8x8LS_2x2_JPEG_16s8u_C1R(const int16_t* pSrc, uint8_t* pDst,
                                                           int dstStep,
                                                           const uint16_t* pQuantInvTable);
RVXJ_API RvxStatus rvxiDCTQuantInv8x8LS_4x4_JPEG_16s8u_C1R(const int16_t* pSrc, uint8_t* pDst,
                                                           int dstStep,
                                                           const uint16_t* pQuantInvTable);
/** @} */

/** @{ */
/** Reduced-output inverse DCTs for images decoded at a quarter or half
 *  size: dequantisation and an inverse DCT straight into a 2x2 or 4x4 area
 *  of bytes, each sample (within rounding) the mean of the 4x4 or 2x2
 *  samples of the full 8x8 result that it stands for, + 128 and limited to
 *  0..255.
 *
 *  Covers rvxiDCTQuantInv8x8To2x2LS_JPEG_16s8u_C1R (2 rows of 2 bytes,
 *  dstStep + 2 bytes) and rvxiDCTQuantInv8x8To4x4LS_JPEG_16s8u_C1R (4 rows
 *  of 4 bytes, 3 x dstStep + 4 bytes).  Only the coefficients that
 *  contribute to such means are used.  Runs on the calling thread.
 *  @param pSrc    64 quantised coefficients, natural order, read only
 *  @param pDst    top-left byte of the output area
 *  @param dstStep destination row step in bytes, at least 1
 *  @param pQuantInvTable 64 entries from rvxiQuantInvTableInit_JPEG_8u16u
 *  @return rvxStatusOk; checks in order: pSrc or pDst null
 *          rvxStatusNullPointer, dstStep < 1 rvxStatusBadStep, table null
 *          rvxStatusNullPointer. */
RVXJ_API RvxStatus rvxiDCTQuantInv8x8To2x2LS_JPEG_16s8u_C1R(const int16_t* pSrc, uint8_t* pDst,
                                                            int dstStep,
                                                            const uint16_t* pQuantInvTable);
RVXJ_API RvxStatus rvxiDCTQuantInv8x8To4x4LS_JPEG_16s8u_C1R(const int16_t* pSrc, uint8_t* pDst,
                                                            int dstStep,
                                                            const uint16_t* pQuantInvTable);
/** @} */

/* ------------------------------------------------------------------------ */
/* Float kernels and 12-bit 8x8 DCTs                                        */
/* ------------------------------------------------------------------------ */

/** Forward 8x8 DCT of 12-bit samples in single precision with quantisation:
 *  each sample minus 2048, the DCT (ISO/IEC 10918-1 A.3.3) in a fixed order
 *  of float operations, multiplication by the caller's factors, then
 *  rounding half to even with saturation to int16_t (NaN gives 0).
 *  Runs on the calling thread.
 *  @param pSrc    8 rows of 8 uint16_t samples, row r at pSrc + r x srcStep
 *  @param srcStep source row step in bytes, at least 1
 *  @param pDst    64 coefficients written, natural order
 *  @param pQuantFwdTable 64 float factors (1/Q for step Q), natural order
 *  @return rvxStatusOk; checks in order: pSrc null, pDst null
 *          rvxStatusNullPointer, srcStep < 1 rvxStatusBadStep, table null
 *          rvxStatusNullPointer. */
RVXJ_API RvxStatus rvxiDCTQuantFwd8x8LS_JPEG_16u16s_C1R(const uint16_t* pSrc, int srcStep,
                                                        int16_t* pDst,
                                                        const float* pQuantFwdTable);
/** Inverse 8x8 DCT of 12-bit samples in single precision with
 *  dequantisation: each coefficient times the caller's factor, the inverse
 *  DCT in a fixed order of float operations, + 2048, rounding half to even,
 *  limited to 0..4095 (NaN gives 0).  Runs on the calling thread.
 *  @param pSrc    64 quantised coefficients, natural order, read only
 *  @param pDst    8 rows of 8 uint16_t samples, row r at pDst + r x dstStep
 *                 (any address and any step of at least 1; exactly those 64
 *                 samples are written)
 *  @param dstStep destination row step in bytes, at least 1
 *  @param pQuantInvTable 64 float factors (the steps Q), natural order
 *  @return rvxStatusOk; checks in order: pSrc null, pDst null
 *          rvxStatusNullPointer, dstStep < 1 rvxStatusBadStep, table null
 *          rvxStatusNullPointer. */
RVXJ_API RvxStatus rvxiDCTQuantInv8x8LS_JPEG_16s16u_C1R(const int16_t* pSrc, uint16_t* pDst,
                                                        int dstStep,
                                                        const float* pQuantInvTable);

/* ------------------------------------------------------------------------ */
/* Baseline Huffman coding: table records, states, block coders             */
/* ------------------------------------------------------------------------ */

/* Huffman tables come in as the BITS list (16 bytes: the number of codes of
 * each length 1..16) and the HUFFVAL list (the symbols in code order) of a
 * table definition (ISO/IEC 10918-1 B.2.4.2), without the class and
 * identifier byte.  Entropy-coded data carries byte stuffing (a 0x00 after
 * every 0xFF data byte); decoders stop at a marker, store its code byte in
 * *pMarker and read no further byte while it is non-zero (the caller clears
 * it); encoders end a segment when called with a non-zero bFlushState (the
 * pending bits, the last byte padded with 1-bits, the state reset).  The
 * bytes of an encoder's destination at and after the position it returns,
 * up to dstLenBytes, are not part of the output: a call may write them as
 * scratch (it never writes at or past dstLenBytes); the bytes before the
 * position are the output. */

/** One Huffman table for decoding (ISO/IEC 10918-1 F.2.2.3), built from the
 *  BITS and HUFFVAL lists by rvxiDecodeHuffmanSpecInit_JPEG_8u; 1644 bytes. */
typedef struct RvxiDecodeHuffmanSpec {
  uint16_t value[256];     /**< HUFFVAL in code order, 0 past the last code */
  uint32_t lookAhead[256]; /**< next 8 bits -> value | length << 16; 0: longer code */
  uint16_t minCode[18];    /**< smallest code of each length 1..16 */
  uint16_t maxCode[18];    /**< largest code of each length; 0xFFFF: no code */
  uint16_t valIndex[18];   /**< value-table index of the first code of a length */
} RvxiDecodeHuffmanSpec;

/** The reader's state over one entropy-coded segment or progressive scan;
 *  24 bytes.  Reset it (rvxiDecodeHuffmanStateInit_JPEG_8u) at the start of
 *  every segment or scan. */
typedef struct RvxiDecodeHuffmanState {
  uint64_t bitAccumulator; /**< the low 32 bits hold the bits read ahead */
  int32_t bitCount;        /**< bits held: the low bitCount bits, 0..32 */
  int32_t eobRun;          /**< blocks left in a progressive end-of-band run */
  int32_t positionReached; /**< zig-zag position the last baseline block reached */
} RvxiDecodeHuffmanState;

/** One Huffman table for encoding, built by
 *  rvxiEncodeHuffmanSpecInit_JPEG_8u; 1024 bytes. */
typedef struct RvxiEncodeHuffmanSpec {
  uint32_t entry[256]; /**< per symbol: code | length << 16 (length 0: no code) */
} RvxiEncodeHuffmanSpec;

/** The writer's state over one entropy-coded segment or progressive scan;
 *  1048 bytes.  The call that ends the segment resets it. */
typedef struct RvxiEncodeHuffmanState {
  uint64_t bitWindow;            /**< pending bits from bit 23 downward */
  int32_t bitCount;              /**< pending bits, 0..7 between calls */
  int32_t eobRun;                /**< progressive end-of-band run not yet written */
  int32_t correctionCount;       /**< pending correction bits of a refinement scan */
  uint8_t correctionBits[1024];  /**< one bit (0 or 1) per byte */
} RvxiEncodeHuffmanState;

/** @{ */
/** The size in bytes of a Huffman record in caller memory:
 *  rvxiDecodeHuffmanSpecGetBufSize_JPEG_8u 1644,
 *  rvxiDecodeHuffmanStateGetBufSize_JPEG_8u 24,
 *  rvxiEncodeHuffmanSpecGetBufSize_JPEG_8u 1024,
 *  rvxiEncodeHuffmanStateGetBufSize_JPEG_8u 1048.
 *  @param pSize receives the size
 *  @return rvxStatusOk; pSize null rvxStatusNullPointer. */
RVXJ_API RvxStatus rvxiDecodeHuffmanSpecGetBufSize_JPEG_8u(int* pSize);
RVXJ_API RvxStatus rvxiDecodeHuffmanStateGetBufSize_JPEG_8u(int* pSize);
RVXJ_API RvxStatus rvxiEncodeHuffmanSpecGetBufSize_JPEG_8u(int* pSize);
RVXJ_API RvxStatus rvxiEncodeHuffmanStateGetBufSize_JPEG_8u(int* pSize);
/** @} */

/** Builds a decode table in caller memory from BITS and HUFFVAL.
 *  @param pListBits    the 16 BITS bytes
 *  @param pListVals    the HUFFVAL bytes (as many as BITS count)
 *  @param pDecHuffSpec 1644 bytes of caller memory, filled
 *  @return rvxStatusOk; rvxStatusBadHuffmanTable when BITS count more than
 *          256 codes or a code does not fit its length (the record must not
 *          be used); pListBits, pListVals, then pDecHuffSpec null
 *          rvxStatusNullPointer. */
RVXJ_API RvxStatus rvxiDecodeHuffmanSpecInit_JPEG_8u(const uint8_t* pListBits, const uint8_t* pListVals,
                                                     RvxiDecodeHuffmanSpec* pDecHuffSpec);
/** Allocates a decode table (1644 bytes, from the core library) and builds
 *  it as rvxiDecodeHuffmanSpecInit_JPEG_8u does; release it with
 *  rvxiDecodeHuffmanSpecFree_JPEG_8u.
 *  @param pListBits     the 16 BITS bytes
 *  @param pListVals     the HUFFVAL bytes
 *  @param ppDecHuffSpec receives the record's address, also when the build
 *                       gives rvxStatusBadHuffmanTable (free it then too)
 *  @return rvxStatusOk or rvxStatusBadHuffmanTable; a null argument, or no
 *          memory, rvxStatusNullPointer (nothing stored). */
RVXJ_API RvxStatus rvxiDecodeHuffmanSpecInitAlloc_JPEG_8u(const uint8_t* pListBits,
                                                          const uint8_t* pListVals,
                                                          RvxiDecodeHuffmanSpec** ppDecHuffSpec);
/** Releases a decode table from rvxiDecodeHuffmanSpecInitAlloc_JPEG_8u.
 *  @param pDecHuffSpec the record
 *  @return rvxStatusOk; null rvxStatusNullPointer. */
RVXJ_API RvxStatus rvxiDecodeHuffmanSpecFree_JPEG_8u(RvxiDecodeHuffmanSpec* pDecHuffSpec);
/** Resets a decode state in caller memory (24 bytes): no bits held, no EOB
 *  run.
 *  @param pDecHuffState the state
 *  @return rvxStatusOk; null rvxStatusNullPointer. */
RVXJ_API RvxStatus rvxiDecodeHuffmanStateInit_JPEG_8u(RvxiDecodeHuffmanState* pDecHuffState);
/** Allocates a decode state (24 bytes, from the core library) and resets it;
 *  release it with rvxiDecodeHuffmanStateFree_JPEG_8u.
 *  @param ppDecHuffState receives the record's address
 *  @return rvxStatusOk; null, or no memory, rvxStatusNullPointer (nothing
 *          stored). */
RVXJ_API RvxStatus rvxiDecodeHuffmanStateInitAlloc_JPEG_8u(RvxiDecodeHuffmanState** ppDecHuffState);
/** Releases a decode state from rvxiDecodeHuffmanStateInitAlloc_JPEG_8u.
 *  @param pDecHuffState the record
 *  @return rvxStatusOk; null rvxStatusNullPointer. */
RVXJ_API RvxStatus rvxiDecodeHuffmanStateFree_JPEG_8u(RvxiDecodeHuffmanState* pDecHuffState);

/** Builds an encode table in caller memory from BITS and HUFFVAL.
 *  @param pListBits    the 16 BITS bytes
 *  @param pListVals    the HUFFVAL bytes (as many as BITS count)
 *  @param pEncHuffSpec 1024 bytes of caller memory, filled
 *  @return rvxStatusOk; rvxStatusBadHuffmanTable when BITS count more than
 *          256 codes or the code space is full or over-full (the record is
 *          then all zero: every symbol without a code); any pointer null
 *          rvxStatusNullPointer. */
RVXJ_API RvxStatus rvxiEncodeHuffmanSpecInit_JPEG_8u(const uint8_t* pListBits, const uint8_t* pListVals,
                                                     RvxiEncodeHuffmanSpec* pEncHuffSpec);
/** Allocates an encode table (1024 bytes, from the core library) and builds
 *  it as rvxiEncodeHuffmanSpecInit_JPEG_8u does; release it with
 *  rvxiEncodeHuffmanSpecFree_JPEG_8u.
 *  @param pListBits     the 16 BITS bytes
 *  @param pListVals     the HUFFVAL bytes
 *  @param ppEncHuffSpec receives the record's address, also when the build
 *                       gives rvxStatusBadHuffmanTable (free it then too)
 *  @return rvxStatusOk or rvxStatusBadHuffmanTable; a null argument, or no
 *          memory, rvxStatusNullPointer (nothing stored). */
RVXJ_API RvxStatus rvxiEncodeHuffmanSpecInitAlloc_JPEG_8u(const uint8_t* pListBits,
                                                          const uint8_t* pListVals,
                                                          RvxiEncodeHuffmanSpec** ppEncHuffSpec);
/** Releases an encode table from rvxiEncodeHuffmanSpecInitAlloc_JPEG_8u.
 *  @param pEncHuffSpec the record
 *  @return rvxStatusOk; null rvxStatusNullPointer. */
RVXJ_API RvxStatus rvxiEncodeHuffmanSpecFree_JPEG_8u(RvxiEncodeHuffmanSpec* pEncHuffSpec);
/** Resets an encode state in caller memory (1048 bytes): no pending bits,
 *  EOB run or correction bits.
 *  @param pEncHuffState the state
 *  @return rvxStatusOk; null rvxStatusNullPointer. */
RVXJ_API RvxStatus rvxiEncodeHuffmanStateInit_JPEG_8u(RvxiEncodeHuffmanState* pEncHuffState);
/** Allocates an encode state (1048 bytes, from the core library) and resets
 *  it; release it with rvxiEncodeHuffmanStateFree_JPEG_8u.
 *  @param ppEncHuffState receives the record's address
 *  @return rvxStatusOk; null, or no memory, rvxStatusNullPointer (nothing
 *          stored). */
RVXJ_API RvxStatus rvxiEncodeHuffmanStateInitAlloc_JPEG_8u(RvxiEncodeHuffmanState** ppEncHuffState);
/** Releases an encode state from rvxiEncodeHuffmanStateInitAlloc_JPEG_8u.
 *  @param pEncHuffState the record
 *  @return rvxStatusOk; null rvxStatusNullPointer. */
RVXJ_API RvxStatus rvxiEncodeHuffmanStateFree_JPEG_8u(RvxiEncodeHuffmanState* pEncHuffState);

/** Decodes one baseline 8x8 block (ISO/IEC 10918-1 F.2.2): the DC difference
 *  (added to *pLastDC) and the run/size-coded AC coefficients, from a
 *  segment read through the decode state.
 *
 *  The block is cleared first and receives the coefficients in natural
 *  order.  On rvxStatusHuffmanBufferEnd or rvxStatusHuffmanCodeError the
 *  coefficients decoded so far stay, and the position, marker and state hold
 *  what was read.
 *  @param pSrc          the entropy-coded segment
 *  @param srcLenBytes   its length in bytes, 0 or more (0: decode from the
 *                       bits the state holds)
 *  @param pSrcCurrPos   in/out byte position of the next byte to read, 0 or more
 *  @param pDst          64 coefficients written
 *  @param pLastDC       in/out DC predictor of the component
 *  @param pMarker       in/out code byte of a marker met (0: none)
 *  @param pDcTable      DC decode table
 *  @param pAcTable      AC decode table
 *  @param pDecHuffState the segment's decode state
 *  @return rvxStatusOk; rvxStatusHuffmanBufferEnd (source ran out);
 *          rvxStatusHuffmanCodeError (no code within 16 bits, or a marker
 *          inside a code); checks in order: pSrc null rvxStatusNullPointer,
 *          srcLenBytes < 0 rvxStatusBadArgument, pSrcCurrPos null
 *          rvxStatusNullPointer, *pSrcCurrPos < 0 rvxStatusBadArgument, any
 *          other pointer null rvxStatusNullPointer. */
RVXJ_API RvxStatus rvxiDecodeHuffman8x8_JPEG_1u16s_C1(const uint8_t* pSrc, int srcLenBytes,
                                                      int* pSrcCurrPos, int16_t* pDst,
                                                      int16_t* pLastDC, int* pMarker,
                                                      const RvxiDecodeHuffmanSpec* pDcTable,
                                                      const RvxiDecodeHuffmanSpec* pAcTable,
                                                      RvxiDecodeHuffmanState* pDecHuffState);
/** Decodes one baseline 8x8 block as rvxiDecodeHuffman8x8_JPEG_1u16s_C1
 *  does, from a caller-held accumulator, with the position in bits.
 *
 *  The source has no length: the call reads until it holds at least 25 bits
 *  or meets a marker, so the caller makes readable every byte up to the next
 *  marker, or at least four data bytes (with their stuffed bytes) beyond the
 *  block's last bit.  A marker met with no bit left ends the block quietly
 *  (status 0; the caller sees the marker).  On an error the position is not
 *  stored; the accumulator, bit count and marker have changed.
 *  @param pSrc                    the entropy-coded data
 *  @param pSrcBitsLen             in/out position in bits from pSrc, 0 or more
 *  @param pDst                    64 coefficients written (cleared first)
 *  @param pLastDC                 in/out DC predictor
 *  @param pMarker                 in/out code byte of a marker met (0: none)
 *  @param pPrefetchedBits         in/out accumulator (its low bits are valid)
 *  @param pNumValidPrefetchedBits in/out number of valid bits, 0..32
 *  @param pDcTable                DC decode table
 *  @param pAcTable                AC decode table
 *  @return rvxStatusOk; rvxStatusHuffmanBufferEnd (a value's bits are due
 *          and none is held); rvxStatusHuffmanCodeError (no code within 16
 *          bits); checks in order: pSrc or pSrcBitsLen null
 *          rvxStatusNullPointer, position < 0 rvxStatusBadArgument, pDst,
 *          pLastDC, pMarker, pPrefetchedBits, pNumValidPrefetchedBits null
 *          rvxStatusNullPointer, bit count outside 0..32
 *          rvxStatusBadArgument, a table null rvxStatusNullPointer. */
RVXJ_API RvxStatus rvxiDecodeHuffman8x8_Direct_JPEG_1u16s_C1(
    const uint8_t* pSrc, int* pSrcBitsLen, int16_t* pDst, int16_t* pLastDC, int* pMarker,
    uint32_t* pPrefetchedBits, int* pNumValidPrefetchedBits, const RvxiDecodeHuffmanSpec* pDcTable,
    const RvxiDecodeHuffmanSpec* pAcTable);

/** Encodes one baseline 8x8 block (ISO/IEC 10918-1 F.1.2): the DC
 *  difference from *pLastDC and the AC coefficients as run/size symbols,
 *  through the encode state into a destination of dstLenBytes bytes; with
 *  bFlushState non-zero it only ends the segment (pending bits, padding
 *  with 1-bits, state reset) and looks at no other argument.
 *
 *  On a data error what was written stays and is counted by the position,
 *  *pLastDC already holds pSrc[0], and the segment cannot be continued.
 *  @param pSrc          64 quantised coefficients, natural order
 *  @param pDst          destination bytes; the output ends at the returned
 *                       position (bytes after it, below dstLenBytes, may
 *                       hold scratch)
 *  @param dstLenBytes   their number, at least 1
 *  @param pDstCurrPos   in/out byte position of the next byte, 0 or more
 *  @param pLastDC       in/out DC predictor
 *  @param pDcTable      DC encode table
 *  @param pAcTable      AC encode table
 *  @param pEncHuffState the segment's encode state
 *  @param bFlushState   non-zero: end the segment instead of coding a block
 *  @return rvxStatusOk; rvxStatusHuffmanBufferEnd (destination full);
 *          rvxStatusHuffmanCodeError (a value of category 16: a DC
 *          difference of magnitude 32768 or more, or an AC coefficient of
 *          -32768); rvxStatusBadHuffmanTable (a symbol without a code); checks in
 *          order: pDst null rvxStatusNullPointer, dstLenBytes < 1
 *          rvxStatusBadSize, pDstCurrPos null rvxStatusNullPointer,
 *          *pDstCurrPos < 0 rvxStatusBadArgument, pEncHuffState null
 *          rvxStatusNullPointer, [flush], pSrc, pLastDC, pDcTable, pAcTable
 *          null rvxStatusNullPointer. */
RVXJ_API RvxStatus rvxiEncodeHuffman8x8_JPEG_16s1u_C1(const int16_t* pSrc, uint8_t* pDst,
                                                      int dstLenBytes, int* pDstCurrPos,
                                                      int16_t* pLastDC,
                                                      const RvxiEncodeHuffmanSpec* pDcTable,
                                                      const RvxiEncodeHuffmanSpec* pAcTable,
                                                      RvxiEncodeHuffmanState* pEncHuffState,
                                                      int bFlushState);
/** Encodes one baseline 8x8 block as rvxiEncodeHuffman8x8_JPEG_16s1u_C1
 *  does, straight at a bit position, with no state, no length check and no
 *  padding.
 *
 *  The bits from the position to the end of its byte are overwritten (the
 *  ones before it are kept); a completed 0xFF is followed by a stuffed 0x00
 *  that the position counts.  The caller provides room up to and including
 *  the byte that holds the final position.
 *  @param pSrc        64 quantised coefficients, natural order
 *  @param pDst        destination bytes
 *  @param pDstBitsLen in/out position in bits from pDst (stuffed bytes
 *                     included), 0 or more
 *  @param pLastDC     in/out DC predictor
 *  @param pDcTable    DC encode table
 *  @param pAcTable    AC encode table
 *  @return rvxStatusOk; rvxStatusHuffmanCodeError (a DC difference of
 *          magnitude 32768 or more, or an AC coefficient of -32768);
 *          rvxStatusBadHuffmanTable (a symbol without a code);
 *          checks in order: pSrc, pDst, pDstBitsLen null
 *          rvxStatusNullPointer, position < 0 rvxStatusBadArgument, pLastDC,
 *          pDcTable, pAcTable null rvxStatusNullPointer. */
RVXJ_API RvxStatus rvxiEncodeHuffman8x8_Direct_JPEG_16s1u_C1(const int16_t* pSrc, uint8_t* pDst,
                                                             int* pDstBitsLen, int16_t* pLastDC,
                                                             const RvxiEncodeHuffmanSpec* pDcTable,
                                                             const RvxiEncodeHuffmanSpec* pAcTable);

/* ------------------------------------------------------------------------ */
/* Progressive Huffman coding, statistics and code lengths                  */
/* ------------------------------------------------------------------------ */

/* Progressive block decoders (ISO/IEC 10918-1 G.2) write the share of one
 * 8x8 block that one scan carries into the caller's block (natural order);
 * blocks are never cleared, so the caller zeroes them before the first
 * scan.  The decode state holds the EOB run of the AC scans; the caller
 * resets it at every scan and restart interval. */

/** The DC first-scan decoder (ISO/IEC 10918-1 G.1.2.1): decodes the DC
 *  difference, adds it to *pLastDC and stores *pLastDC << Al in pDst[0].
 *  On a data error the state and position hold what was read.
 *  @param pSrc          the entropy-coded segment
 *  @param srcLenBytes   its length in bytes, at least 1
 *  @param pSrcCurrPos   in/out byte position of the next byte, 0 or more
 *  @param pDst          the block, 64 coefficients in natural order
 *  @param pLastDC       in/out DC predictor (point-transformed values)
 *  @param pMarker       in/out code byte of a marker met (0: none)
 *  @param Al            successive-approximation bit position, 0..13
 *  @param pDcTable      DC decode table
 *  @param pDecHuffState the scan's decode state
 *  @return rvxStatusOk; rvxStatusHuffmanBufferEnd, rvxStatusHuffmanCodeError
 *          as the baseline decoder; checks in order: pSrc null
 *          rvxStatusNullPointer, srcLenBytes < 1 rvxStatusBadSize,
 *          pSrcCurrPos null rvxStatusNullPointer, *pSrcCurrPos < 0
 *          rvxStatusBadArgument, pDst, pLastDC, pMarker null
 *          rvxStatusNullPointer, Al outside 0..13 rvxStatusBadArgument, the
 *          table and state null rvxStatusNullPointer. */
RVXJ_API RvxStatus rvxiDecodeHuffman8x8_DCFirst_JPEG_1u16s_C1(const uint8_t* pSrc, int srcLenBytes,
                                                              int* pSrcCurrPos, int16_t* pDst,
                                                              int16_t* pLastDC, int* pMarker, int Al,
                                                              const RvxiDecodeHuffmanSpec* pDcTable,
                                                              RvxiDecodeHuffmanState* pDecHuffState);
/** The DC refinement decoder: one correction bit into bit Al of pDst[0]
 *  (ISO/IEC 10918-1 G.1.2.1).
 *  @param pSrc          the entropy-coded segment
 *  @param srcLenBytes   its length in bytes, at least 1
 *  @param pSrcCurrPos   in/out byte position of the next byte, 0 or more
 *  @param pDst          the block, 64 coefficients in natural order
 *  @param pMarker       in/out code byte of a marker met (0: none)
 *  @param Al            successive-approximation bit position, 0..13
 *  @param pDecHuffState the scan's decode state
 *  @return rvxStatusOk; rvxStatusHuffmanBufferEnd,
 *          rvxStatusHuffmanCodeError (a marker where the bit is due); checks
 *          in order: pSrc null rvxStatusNullPointer, srcLenBytes < 1
 *          rvxStatusBadSize, pSrcCurrPos null rvxStatusNullPointer,
 *          *pSrcCurrPos < 0 rvxStatusBadArgument, pDst or pMarker null
 *          rvxStatusNullPointer, Al outside 0..13 rvxStatusBadArgument,
 *          pDecHuffState null rvxStatusNullPointer. */
RVXJ_API RvxStatus rvxiDecodeHuffman8x8_DCRefine_JPEG_1u16s_C1(const uint8_t* pSrc, int srcLenBytes,
                                                               int* pSrcCurrPos, int16_t* pDst,
                                                               int* pMarker, int Al,
                                                               RvxiDecodeHuffmanState* pDecHuffState);
/** @{ */
/** Progressive AC decoders (ISO/IEC 10918-1 G.1.2.2, G.1.2.3) of the band
 *  Ss..Se (zig-zag positions) of one block.
 *
 *  Covers rvxiDecodeHuffman8x8_ACFirst_JPEG_1u16s_C1 (first scan: each
 *  coefficient decoded, shifted left by Al and stored; a block inside an
 *  EOB run is left alone) and rvxiDecodeHuffman8x8_ACRefine_JPEG_1u16s_C1
 *  (refinement: a new coefficient of +-(1 << Al) or a correction bit that
 *  adds (1 << Al) away from zero to a nonzero one).  The EOB run is kept
 *  in the state across calls.  On a data error the coefficients written so
 *  far stay.
 *  @param pSrc          the entropy-coded segment
 *  @param srcLenBytes   its length in bytes, at least 1
 *  @param pSrcCurrPos   in/out byte position of the next byte, 0 or more
 *  @param pDst          the block, 64 coefficients in natural order
 *  @param pMarker       in/out code byte of a marker met (0: none)
 *  @param Ss            first zig-zag position of the band, 1..63
 *  @param Se            last position, Ss..63
 *  @param Al            successive-approximation bit position, 0..13
 *  @param pAcTable      AC decode table
 *  @param pDecHuffState the scan's decode state
 *  @return rvxStatusOk; rvxStatusHuffmanBufferEnd, rvxStatusHuffmanCodeError
 *          as the baseline decoder; checks in order: pSrc null
 *          rvxStatusNullPointer, srcLenBytes < 1 rvxStatusBadSize,
 *          pSrcCurrPos null rvxStatusNullPointer, *pSrcCurrPos < 0
 *          rvxStatusBadArgument, pDst or pMarker null rvxStatusNullPointer,
 *          Ss, Se or Al outside their ranges rvxStatusBadArgument, the table
 *          or state null rvxStatusNullPointer. */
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
/** @} */

/** The DC first-scan encoder (ISO/IEC 10918-1 G.1.2.1): pSrc[0] >> Al
 *  (arithmetic shift) coded as a difference from *pLastDC, which receives
 *  it; with bFlushState non-zero it only ends the scan or restart interval
 *  (pending bits, padding with 1-bits, state reset).
 *
 *  On a data error what was written stays, counted by the position; the
 *  scan cannot be continued.
 *  @param pSrc          the block, natural order
 *  @param pDst          destination bytes; the output ends at the returned
 *                       position (bytes after it, below dstLenBytes, may
 *                       hold scratch)
 *  @param dstLenBytes   their number, at least 1
 *  @param pDstCurrPos   in/out byte position of the next byte, 0 or more
 *  @param pLastDC       in/out previous point-transformed DC
 *  @param Al            point transform, 0..13
 *  @param pDcTable      DC encode table
 *  @param pEncHuffState the scan's encode state
 *  @param bFlushState   non-zero: end the scan instead of coding a block
 *  @return rvxStatusOk; rvxStatusHuffmanBufferEnd (destination full);
 *          rvxStatusHuffmanCodeError (a difference of category above 11);
 *          rvxStatusBadHuffmanTable (a symbol without a code); checks in
 *          order: pDst null rvxStatusNullPointer, dstLenBytes < 1
 *          rvxStatusBadSize, pDstCurrPos null rvxStatusNullPointer,
 *          *pDstCurrPos < 0 rvxStatusBadArgument, pEncHuffState null
 *          rvxStatusNullPointer, [flush], pSrc or pLastDC null
 *          rvxStatusNullPointer, Al outside 0..13 rvxStatusBadArgument,
 *          pDcTable null rvxStatusNullPointer. */
RVXJ_API RvxStatus rvxiEncodeHuffman8x8_DCFirst_JPEG_16s1u_C1(const int16_t* pSrc, uint8_t* pDst,
                                                              int dstLenBytes, int* pDstCurrPos,
                                                              int16_t* pLastDC, int Al,
                                                              const RvxiEncodeHuffmanSpec* pDcTable,
                                                              RvxiEncodeHuffmanState* pEncHuffState,
                                                              int bFlushState);
/** The DC refinement encoder (ISO/IEC 10918-1 G.1.2.1): bit Al of pSrc[0]
 *  as one raw bit; with bFlushState non-zero it only ends the scan.
 *  @param pSrc          the block, natural order
 *  @param pDst          destination bytes; the output ends at the returned
 *                       position (bytes after it, below dstLenBytes, may
 *                       hold scratch)
 *  @param dstLenBytes   their number, at least 1
 *  @param pDstCurrPos   in/out byte position of the next byte, 0 or more
 *  @param Al            bit position, 0..13
 *  @param pEncHuffState the scan's encode state
 *  @param bFlushState   non-zero: end the scan instead of coding a block
 *  @return rvxStatusOk; rvxStatusHuffmanBufferEnd (destination full);
 *          checks in order: pDst null rvxStatusNullPointer, dstLenBytes < 1
 *          rvxStatusBadSize, pDstCurrPos null rvxStatusNullPointer,
 *          *pDstCurrPos < 0 rvxStatusBadArgument, pEncHuffState null
 *          rvxStatusNullPointer, [flush], pSrc null rvxStatusNullPointer,
 *          Al outside 0..13 rvxStatusBadArgument. */
RVXJ_API RvxStatus rvxiEncodeHuffman8x8_DCRefine_JPEG_16s1u_C1(const int16_t* pSrc, uint8_t* pDst,
                                                               int dstLenBytes, int* pDstCurrPos, int Al,
                                                               RvxiEncodeHuffmanState* pEncHuffState,
                                                               int bFlushState);
/** @{ */
/** Progressive AC encoders (ISO/IEC 10918-1 G.1.2.2, G.1.2.3) of the band
 *  Ss..Se of one block, point-transformed by Al.
 *
 *  Covers rvxiEncodeHuffman8x8_ACFirst_JPEG_16s1u_C1 (first scan; EOB runs
 *  are gathered in the state, up to 32767 blocks) and
 *  rvxiEncodeHuffman8x8_ACRefine_JPEG_16s1u_C1 (refinement; correction bits
 *  are held in the state until the next symbol).  With bFlushState non-zero
 *  the call writes the pending EOB run and correction bits, pads and resets
 *  the state (the end of a scan or restart interval).  On a data error what
 *  was written stays, counted by the position; the scan cannot be
 *  continued, and a state left that way gives rvxStatusHuffmanBufferEnd to
 *  the next call (a flush then resets it).
 *  @param pSrc          the block, natural order
 *  @param pDst          destination bytes; the output ends at the returned
 *                       position (bytes after it, below dstLenBytes, may
 *                       hold scratch)
 *  @param dstLenBytes   their number, at least 1
 *  @param pDstCurrPos   in/out byte position of the next byte, 0 or more
 *  @param Ss            first zig-zag position of the band, 1..63
 *  @param Se            last position, Ss..63
 *  @param Al            point transform, 0..13
 *  @param pAcTable      AC encode table
 *  @param pEncHuffState the scan's encode state
 *  @param bFlushState   non-zero: end the scan instead of coding a block
 *  @return rvxStatusOk; rvxStatusHuffmanBufferEnd (destination full, or a
 *          state left by a failed call); rvxStatusHuffmanCodeError (first
 *          scan: a value of category above 11); rvxStatusBadHuffmanTable (a
 *          symbol without a code); checks in order: pDst null
 *          rvxStatusNullPointer, dstLenBytes < 1 rvxStatusBadSize,
 *          pDstCurrPos null rvxStatusNullPointer, *pDstCurrPos < 0
 *          rvxStatusBadArgument, pAcTable or pEncHuffState null
 *          rvxStatusNullPointer, [flush], pSrc null rvxStatusNullPointer,
 *          Ss, Se or Al outside their ranges rvxStatusBadArgument. */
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
/** @} */

/* Symbol statistics: each adds 1 to the count of every symbol that the
 * matching encoder would write (the caller clears the 256 counts first). */

/** Counts the DC symbol and the AC symbols of one baseline block; *pLastDC
 *  receives pSrc[0].
 *  @param pSrc          the block, natural order
 *  @param pDcStatistics 256 DC symbol counts, incremented
 *  @param pAcStatistics 256 AC symbol counts, incremented
 *  @param pLastDC       in/out DC predictor
 *  @return rvxStatusOk; rvxStatusHuffmanCodeError for a DC difference of
 *          category above 15 or an AC value above 14 (the counts made before
 *          it stay); any pointer null rvxStatusNullPointer. */
RVXJ_API RvxStatus rvxiGetHuffmanStatistics8x8_JPEG_16s_C1(const int16_t* pSrc, uint32_t* pDcStatistics,
                                                           uint32_t* pAcStatistics, int16_t* pLastDC);
/** Counts the DC symbol of a DC first scan (pSrc[0] >> Al against
 *  *pLastDC, which receives it).
 *  @param pSrc          the block, natural order
 *  @param pDcStatistics 256 DC symbol counts, incremented
 *  @param pLastDC       in/out previous point-transformed DC
 *  @param Al            point transform, 0..13
 *  @return rvxStatusOk; rvxStatusHuffmanCodeError for a category above 11;
 *          pSrc, pDcStatistics, pLastDC null rvxStatusNullPointer, then Al
 *          outside 0..13 rvxStatusBadArgument. */
RVXJ_API RvxStatus rvxiGetHuffmanStatistics8x8_DCFirst_JPEG_16s_C1(const int16_t* pSrc,
                                                                   uint32_t* pDcStatistics,
                                                                   int16_t* pLastDC, int Al);
/** @{ */
/** Counts the AC symbols of a progressive AC first scan
 *  (rvxiGetHuffmanStatistics8x8_ACFirst_JPEG_16s_C1) or refinement scan
 *  (rvxiGetHuffmanStatistics8x8_ACRefine_JPEG_16s_C1), keeping the EOB run
 *  and correction count in an encode state as the encoder would; with
 *  bFlushState non-zero it counts the pending EOB run and resets the state.
 *  @param pSrc          the block, natural order
 *  @param pAcStatistics 256 AC symbol counts, incremented
 *  @param Ss            first zig-zag position of the band, 1..63
 *  @param Se            last position, Ss..63
 *  @param Al            point transform, 0..13
 *  @param pEncHuffState the scan's encode state (used for counting only)
 *  @param bFlushState   non-zero: count the pending run and reset
 *  @return rvxStatusOk; rvxStatusHuffmanCodeError (first scan: a category
 *          above 10); rvxStatusHuffmanBufferEnd for a state left by a failed
 *          encoder call; checks in order: pAcStatistics or pEncHuffState null
 *          rvxStatusNullPointer, [flush], pSrc null rvxStatusNullPointer, Ss,
 *          Se or Al outside their ranges rvxStatusBadArgument. */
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
/** @} */
/** Counts the symbol (category 0..16) of one lossless difference.
 *  @param pSrc        one difference
 *  @param pStatistics 256 symbol counts, incremented
 *  @return rvxStatusOk (every difference has a category); either pointer
 *          null rvxStatusNullPointer. */
RVXJ_API RvxStatus rvxiGetHuffmanStatisticsOne_JPEG_16s_C1(const int16_t* pSrc, uint32_t* pStatistics);

/** Optimal BITS and HUFFVAL lists from 256 symbol counts (ISO/IEC 10918-1
 *  K.2): code lengths limited to 16 bits, the all-ones code left unused.
 *  No counted symbol gives all-zero BITS.
 *  @param pStatistics 256 counts (int32), read only
 *  @param pListBits   16 bytes written
 *  @param pListVals   256 bytes; the symbols in code order
 *  @return rvxStatusOk; rvxStatusBadHuffmanTable when a counted symbol would
 *          need a code longer than 32 bits or get none, or the lengths would
 *          not form a complete code (nothing written);
 *          pStatistics, pListBits, pListVals null rvxStatusNullPointer. */
RVXJ_API RvxStatus rvxiEncodeHuffmanRawTableInit_JPEG_8u(const int32_t* pStatistics, uint8_t* pListBits,
                                                         uint8_t* pListVals);

/* ------------------------------------------------------------------------ */
/* Lossless JPEG: predictors and difference coding                          */
/* ------------------------------------------------------------------------ */

/** @{ */
/** Lossless prediction of the first row of a component or restart interval
 *  (ISO/IEC 10918-1 H.1.2.1): sample 0 is predicted by 2^(P-Pt-1), every
 *  other sample by its left neighbour.
 *
 *  Covers rvxiDiffPredFirstRow_JPEG_16s_C1 (samples to differences) and
 *  rvxiReconstructPredFirstRow_JPEG_16s_C1 (differences to samples, left to
 *  right).  Results are the low 16 bits of 32-bit arithmetic (differences
 *  wrap modulo 2^16); samples are used as given.
 *  @param pSrc  width samples (Diff) or differences (Reconstruct)
 *  @param pDst  width differences or samples written
 *  @param width samples in the row, at least 1
 *  @param P     sample precision, 2..16
 *  @param Pt    point transform, 0 or more
 *  @return rvxStatusOk; pSrc or pDst null rvxStatusNullPointer, width < 1
 *          rvxStatusBadSize, P outside 2..16 or Pt < 0
 *          rvxStatusBadArgument. */
RVXJ_API RvxStatus rvxiDiffPredFirstRow_JPEG_16s_C1(const int16_t* pSrc, int16_t* pDst, int width,
                                                    int P, int Pt);
RVXJ_API RvxStatus rvxiReconstructPredFirstRow_JPEG_16s_C1(const int16_t* pSrc, int16_t* pDst,
                                                           int width, int P, int Pt);
/** @} */
/** @{ */
/** Lossless prediction of a later row (ISO/IEC 10918-1 H.1.2.1): sample 0
 *  from the one above, the others with predictor 1..7 of Table H.1 from the
 *  left (Ra), above (Rb) and above-left (Rc) neighbours.
 *
 *  Covers rvxiDiffPredRow_JPEG_16s_C1 and rvxiReconstructPredRow_JPEG_16s_C1
 *  (left to right on the differences and the reconstructed row above).
 *  Results are the low 16 bits of 32-bit arithmetic.  At 16-bit precision
 *  predictors 5-7 read samples of 32768 and above as negative values.
 *  @param pSrc      width samples (Diff) or differences (Reconstruct)
 *  @param pPrevRow  the (reconstructed) row above, width samples
 *  @param pDst      width differences or samples written
 *  @param width     samples in the row, at least 1
 *  @param predictor 1..7
 *  @return rvxStatusOk; pSrc, pPrevRow, pDst null rvxStatusNullPointer,
 *          width < 1 rvxStatusBadSize, predictor outside 1..7
 *          rvxStatusBadArgument. */
RVXJ_API RvxStatus rvxiDiffPredRow_JPEG_16s_C1(const int16_t* pSrc, const int16_t* pPrevRow,
                                               int16_t* pDst, int width, int predictor);
RVXJ_API RvxStatus rvxiReconstructPredRow_JPEG_16s_C1(const int16_t* pSrc,
                                                      const int16_t* pPrevRow, int16_t* pDst,
                                                      int width, int predictor);
/** @} */

/* Huffman coding of the prediction differences (ISO/IEC 10918-1 H.1.2.2):
 * category 0..15 and its extra bits, category 16 for the difference 32768
 * (stored as -32768). */

/** Decodes one lossless difference through the decode state.
 *  @param pSrc          the entropy-coded segment
 *  @param srcLenBytes   its length in bytes, at least 1
 *  @param pSrcCurrPos   in/out byte position of the next byte, 0 or more
 *  @param pDst          one difference written (unchanged on an error)
 *  @param pMarker       in/out code byte of a marker met (0: none)
 *  @param pDecHuffTable the decode table
 *  @param pDecHuffState the segment's decode state
 *  @return rvxStatusOk; rvxStatusHuffmanBufferEnd, rvxStatusHuffmanCodeError
 *          as the block decoders; checks in order: pSrc null
 *          rvxStatusNullPointer, srcLenBytes < 1 rvxStatusBadSize,
 *          pSrcCurrPos null rvxStatusNullPointer, *pSrcCurrPos < 0
 *          rvxStatusBadArgument, any other pointer null
 *          rvxStatusNullPointer. */
RVXJ_API RvxStatus rvxiDecodeHuffmanOne_JPEG_1u16s_C1(const uint8_t* pSrc, int srcLenBytes,
                                                      int* pSrcCurrPos, int16_t* pDst, int* pMarker,
                                                      const RvxiDecodeHuffmanSpec* pDecHuffTable,
                                                      RvxiDecodeHuffmanState* pDecHuffState);
/** Decodes one row of differences of up to four components interleaved
 *  sample by sample (for each x, component 0, 1, ... in turn).
 *
 *  On a data error the differences before the failing one stay.
 *  @param pSrc          the entropy-coded segment
 *  @param srcLenBytes   its length in bytes, at least 1
 *  @param pSrcCurrPos   in/out byte position of the next byte, 0 or more
 *  @param pDst          one row pointer per component (nDstLen values each)
 *  @param nDstLen       differences per component, at least 1
 *  @param nComps        components, at least 1 (above 4 counts as 4)
 *  @param pMarker       in/out code byte of a marker met (0: none)
 *  @param pDecHuffTable one decode table per component
 *  @param pDecHuffState the segment's decode state
 *  @return rvxStatusOk; rvxStatusHuffmanBufferEnd, rvxStatusHuffmanCodeError;
 *          checks in order: pSrc null rvxStatusNullPointer, srcLenBytes < 1
 *          rvxStatusBadSize, pSrcCurrPos null rvxStatusNullPointer,
 *          *pSrcCurrPos < 0 rvxStatusBadArgument, pDst null
 *          rvxStatusNullPointer, nDstLen or nComps < 1 rvxStatusBadSize,
 *          pMarker, pDecHuffTable, pDecHuffState null rvxStatusNullPointer,
 *          then per component pDst[c] or pDecHuffTable[c] null
 *          rvxStatusNullPointer. */
RVXJ_API RvxStatus rvxiDecodeHuffmanRow_JPEG_1u16s_C1P4(
    const uint8_t* pSrc, int srcLenBytes, int* pSrcCurrPos, int16_t* const pDst[4], int nDstLen,
    int nComps, int* pMarker, const RvxiDecodeHuffmanSpec* const pDecHuffTable[4],
    RvxiDecodeHuffmanState* pDecHuffState);
/** Encodes one lossless difference through the encode state; with
 *  bFlushState non-zero it only ends the segment (padding with 1-bits, state
 *  reset).
 *  @param pSrc          one difference
 *  @param pDst          destination bytes; the output ends at the returned
 *                       position (bytes after it, below dstLenBytes, may
 *                       hold scratch)
 *  @param dstLenBytes   their number, at least 1
 *  @param pDstCurrPos   in/out byte position of the next byte, 0 or more
 *  @param pEncHuffTable the encode table
 *  @param pEncHuffState the segment's encode state
 *  @param bFlushState   non-zero: end the segment
 *  @return rvxStatusOk; rvxStatusHuffmanBufferEnd (destination full);
 *          rvxStatusBadHuffmanTable (no code for the symbol); checks in
 *          order: pDst null rvxStatusNullPointer, dstLenBytes < 1
 *          rvxStatusBadSize, pDstCurrPos null rvxStatusNullPointer,
 *          *pDstCurrPos < 0 rvxStatusBadArgument, pEncHuffState null
 *          rvxStatusNullPointer, [flush], pSrc or pEncHuffTable null
 *          rvxStatusNullPointer. */
RVXJ_API RvxStatus rvxiEncodeHuffmanOne_JPEG_16s1u_C1(const int16_t* pSrc, uint8_t* pDst,
                                                      int dstLenBytes, int* pDstCurrPos,
                                                      const RvxiEncodeHuffmanSpec* pEncHuffTable,
                                                      RvxiEncodeHuffmanState* pEncHuffState,
                                                      int bFlushState);
/** Encodes one row of differences of up to four components interleaved
 *  sample by sample; with bFlushState non-zero it only ends the segment.
 *  @param pSrc          one row pointer per component (nSrcLen values each)
 *  @param nSrcLen       differences per component, at least 1
 *  @param nComps        components, at least 1 (above 4 counts as 4)
 *  @param pDst          destination bytes; the output ends at the returned
 *                       position (bytes after it, below dstLenBytes, may
 *                       hold scratch)
 *  @param dstLenBytes   their number, at least 1
 *  @param pDstCurrPos   in/out byte position of the next byte, 0 or more
 *  @param pEncHuffTable one encode table per component
 *  @param pEncHuffState the segment's encode state
 *  @param bFlushState   non-zero: end the segment
 *  @return rvxStatusOk; rvxStatusHuffmanBufferEnd; rvxStatusBadHuffmanTable;
 *          checks in order: pDst null rvxStatusNullPointer, dstLenBytes < 1
 *          rvxStatusBadSize, pDstCurrPos null rvxStatusNullPointer,
 *          *pDstCurrPos < 0 rvxStatusBadArgument, pEncHuffState null
 *          rvxStatusNullPointer, [flush], pSrc null rvxStatusNullPointer,
 *          nSrcLen or nComps < 1 rvxStatusBadSize, pEncHuffTable null
 *          rvxStatusNullPointer, then per component pSrc[c] or
 *          pEncHuffTable[c] null rvxStatusNullPointer. */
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

/** @{ */
/** Table-driven conversions to YCbCr (or YCCK) planes or to a Y plane at
 *  full resolution: Y = (19595 R + 38470 G + 7471 B + 32768) >> 16,
 *  Cb = (-11059 R - 21709 G + 32768 B + 8421375) >> 16,
 *  Cr = (32768 R - 27439 G - 5329 B + 8421375) >> 16 (ITU-T T.871 scaled by
 *  65536; every result lies in 0..255).
 *
 *  Covers rvxiRGBToYCbCr_JPEG_8u_C3P3R and rvxiBGRToYCbCr_JPEG_8u_C3P3R
 *  (three-byte pixels R, G, B or B, G, R), rvxiRGBToYCbCr_JPEG_8u_P3R (R,
 *  G, B planes), rvxiRGBToY_JPEG_8u_C3C1R, rvxiBGRToY_JPEG_8u_C3C1R and
 *  rvxiRGBToY_JPEG_8u_P3C1R (Y only; pDst is the Y plane itself),
 *  rvxiRGB555ToYCbCr_JPEG_16u8u_C3P3R, rvxiBGR555ToYCbCr_JPEG_16u8u_C3P3R,
 *  rvxiRGB565ToYCbCr_JPEG_16u8u_C3P3R and
 *  rvxiBGR565ToYCbCr_JPEG_16u8u_C3P3R (16-bit little-endian pixels; BGR555:
 *  B bits 0-4, G 5-9, R 10-14, bit 15 ignored; RGB555 the same with R and B
 *  swapped; BGR565: B 0-4, G 5-10, R 11-15; RGB565 with R and B swapped;
 *  each field widened by a left shift alone), rvxiCMYKToYCCK_JPEG_8u_C4P4R
 *  and rvxiCMYKToYCCK_JPEG_8u_P4R (C, M, Y pixels or planes taken as 255 -
 *  R, G, B; K copied to the fourth plane).  Row y of an image or plane
 *  starts at its pointer + y x step; one step serves all planes of a side;
 *  the source and destination regions are roiSize.  Row-parallel (all but
 *  the 555/565 forms): step x (height - 1) must fit in 32 signed bits.
 *  @param pSrc    pixel forms: the first source pixel; plane forms: the
 *                 array of 3 (R, G, B) or 4 (C, M, Y, K) plane pointers
 *  @param srcStep source row step in bytes, at least 1
 *  @param pDst    the array of 3 (Y, Cb, Cr) or 4 (Y, Cb, Cr, K) plane
 *                 pointers; the Y plane itself for the ...ToY forms
 *  @param dstStep destination row step in bytes, at least 1
 *  @param roiSize region in pixels, width and height at least 1
 *  @return rvxStatusOk; checks in order: pSrc, pDst or any plane pointer null
 *          rvxStatusNullPointer, srcStep then dstStep < 1 rvxStatusBadStep,
 *          width then height < 1 rvxStatusBadSize (nothing written). */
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
/** @} */

/** @{ */
/** Inline conversions of RGB or BGR pixels to Y, Cb, Cr planes with 4:2:0
 *  (411) or 4:2:2 (422) chroma: Y of every pixel, Cb and Cr from the
 *  component sums of each 2x2 square or horizontal pair, in 16-bit fixed
 *  point on the calling thread.
 *
 *  Covers rvxiRGBToYCbCr411_JPEG_8u_C3P3R, rvxiBGRToYCbCr411_JPEG_8u_C3P3R,
 *  rvxiRGBToYCbCr411_JPEG_8u_C4P3R, rvxiBGRToYCbCr411_JPEG_8u_C4P3R,
 *  rvxiRGBToYCbCr422_JPEG_8u_C3P3R, rvxiBGRToYCbCr422_JPEG_8u_C3P3R,
 *  rvxiRGBToYCbCr422_JPEG_8u_C4P3R and rvxiBGRToYCbCr422_JPEG_8u_C4P3R
 *  (C4: the fourth byte of a pixel is not read).  The Y plane is width x
 *  height, the chroma planes width/2 x height/2 (411) or width/2 x height
 *  (422).  An odd width (and for 411 an odd height) converts the even part
 *  and leaves the last column (row) unwritten.  Documented deviation kept
 *  for stored callers: the chroma rounding addend is 32768 in the 411 forms,
 *  16384 in rvxiRGBToYCbCr422_JPEG_8u_C3P3R and 65536 in the other 422
 *  forms.  No step is checked (any value, zero and negative included, is
 *  used); row offsets must fit in 32 signed bits.
 *  @param pSrc    the first source pixel
 *  @param srcStep source row step in bytes
 *  @param pDst    the array of the Y, Cb and Cr plane pointers
 *  @param dstStep the array of the Y, Cb and Cr row steps in bytes
 *  @param roiSize source (and Y) region in pixels: width at least 2, height
 *                 at least 2 (411) or 1 (422)
 *  @return rvxStatusOk, or rvxStatusOddSize (a warning) for an odd width
 *          (or, 411, height); checks in order: pSrc, pDst or a plane pointer
 *          null rvxStatusNullPointer, width then height below the minimum
 *          rvxStatusBadSize, dstStep null rvxStatusNullPointer. */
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
/** @} */

/** @{ */
/** Inline conversions of four-byte RGB or BGR pixels (the fourth byte not
 *  read) to Y, Cb, Cr planes at full resolution, on the calling thread.
 *
 *  Covers rvxiRGBToYCbCr_JPEG_8u_C4P3R and rvxiBGRToYCbCr_JPEG_8u_C4P3R.
 *  Documented deviation kept for stored callers: the Y rounding addend is
 *  32768 in the RGB form and 16384 in the BGR form (chroma 16384 in both).
 *  No step is checked.
 *  @param pSrc    the first source pixel
 *  @param srcStep source row step in bytes
 *  @param pDst    the array of the Y, Cb and Cr plane pointers
 *  @param dstStep destination row step in bytes, shared by the planes
 *  @param roiSize region in pixels, width and height at least 1
 *  @return rvxStatusOk; pSrc, pDst or a plane pointer null
 *          rvxStatusNullPointer, then width or height < 1 rvxStatusBadSize. */
RVXJ_API RvxStatus rvxiRGBToYCbCr_JPEG_8u_C4P3R(const uint8_t* pSrc, int srcStep, uint8_t* const pDst[3],
                                                int dstStep, RvxiRoiSize roiSize);
RVXJ_API RvxStatus rvxiBGRToYCbCr_JPEG_8u_C4P3R(const uint8_t* pSrc, int srcStep, uint8_t* const pDst[3],
                                                int dstStep, RvxiRoiSize roiSize);
/** @} */

/** @{ */
/** Table-driven conversions from full-resolution planes back to pixels or
 *  planes (ITU-T T.871 in 16-bit fixed point, each channel limited to
 *  0..255).
 *
 *  Covers rvxiYCbCrToRGB_JPEG_8u_P3C3R and rvxiYCbCrToBGR_JPEG_8u_P3C3R
 *  (three-byte pixels), rvxiYCbCrToRGB_JPEG_8u_P3R (R, G, B planes),
 *  rvxiYCbCrToRGB555_JPEG_8u16u_P3C3R, rvxiYCbCrToBGR555_JPEG_8u16u_P3C3R,
 *  rvxiYCbCrToRGB565_JPEG_8u16u_P3C3R and
 *  rvxiYCbCrToBGR565_JPEG_8u16u_P3C3R (16-bit pixels in the layouts of the
 *  forward 555/565 forms, the low bits of each channel dropped, bit 15 of
 *  555 pixels 0), rvxiYCCKToCMYK_JPEG_8u_P4C4R and rvxiYCCKToCMYK_JPEG_8u_P4R
 *  (C, M, Y = 255 - R, G, B; K copied), and rvxiYCbCr422ToRGB_JPEG_8u_C2C3R
 *  (interleaved 4:2:2 groups Y0 Cb Y1 Cr, two pixels per group, to R, G, B
 *  pixels; it checks no step).  Row-parallel (all but the 555/565 forms):
 *  step x (height - 1) must fit in 32 signed bits.
 *  @param pSrc    the array of the Y, Cb, Cr (and K) plane pointers; the
 *                 first interleaved byte for the C2C3R form
 *  @param srcStep source row step in bytes, at least 1, shared by the planes
 *  @param pDst    the first destination pixel; the array of the R, G, B (or
 *                 C, M, Y, K) plane pointers for the P3R and P4R forms
 *  @param dstStep destination row step in bytes, at least 1
 *  @param roiSize region in pixels, width and height at least 1
 *  @return rvxStatusOk; checks in order: pSrc, pDst, each source plane, each
 *          destination plane null rvxStatusNullPointer, srcStep then
 *          dstStep < 1 rvxStatusBadStep (not checked by the C2C3R form),
 *          width then height < 1 rvxStatusBadSize (nothing written). */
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
/** @} */

/** @{ */
/** Inline conversions from Y, Cb, Cr planes with 4:2:0 (411) or 4:2:2 (422)
 *  chroma to three-byte RGB or BGR pixels, each chroma sample serving its
 *  2x2 square or horizontal pair, on the calling thread.
 *
 *  Covers rvxiYCbCr411ToRGB_JPEG_8u_P3C3R, rvxiYCbCr411ToBGR_JPEG_8u_P3C3R,
 *  rvxiYCbCr422ToRGB_JPEG_8u_P3C3R and rvxiYCbCr422ToBGR_JPEG_8u_P3C3R.  An
 *  odd width (and for 411 an odd height) converts the even part and leaves
 *  the last column (row) of the destination as it was.  No step is checked.
 *  @param pSrc    the array of the Y, Cb and Cr plane pointers
 *  @param srcStep the array of the Y, Cb and Cr row steps in bytes
 *  @param pDst    the first destination pixel
 *  @param dstStep destination row step in bytes
 *  @param roiSize region in pixels: width at least 2, height at least 2
 *                 (411) or 1 (422)
 *  @return rvxStatusOk, or rvxStatusOddSize (a warning) for an odd width
 *          (or, 411, height); checks in order: pDst, pSrc, the Y, Cb, Cr
 *          plane pointers null rvxStatusNullPointer, width then height
 *          below the minimum rvxStatusBadSize, srcStep null
 *          rvxStatusNullPointer. */
RVXJ_API RvxStatus rvxiYCbCr411ToRGB_JPEG_8u_P3C3R(const uint8_t* const pSrc[3], const int srcStep[3],
                                                   uint8_t* pDst, int dstStep, RvxiRoiSize roiSize);
RVXJ_API RvxStatus rvxiYCbCr411ToBGR_JPEG_8u_P3C3R(const uint8_t* const pSrc[3], const int srcStep[3],
                                                   uint8_t* pDst, int dstStep, RvxiRoiSize roiSize);
RVXJ_API RvxStatus rvxiYCbCr422ToRGB_JPEG_8u_P3C3R(const uint8_t* const pSrc[3], const int srcStep[3],
                                                   uint8_t* pDst, int dstStep, RvxiRoiSize roiSize);
RVXJ_API RvxStatus rvxiYCbCr422ToBGR_JPEG_8u_P3C3R(const uint8_t* const pSrc[3], const int srcStep[3],
                                                   uint8_t* pDst, int dstStep, RvxiRoiSize roiSize);
/** @} */

/** @{ */
/** The inline 411 and 422 conversions to four-byte pixels R, G, B, aval or
 *  B, G, R, aval.
 *
 *  Covers rvxiYCbCr411ToRGB_JPEG_8u_P3C4R, rvxiYCbCr411ToBGR_JPEG_8u_P3C4R,
 *  rvxiYCbCr422ToRGB_JPEG_8u_P3C4R and rvxiYCbCr422ToBGR_JPEG_8u_P3C4R; as
 *  the three-byte forms otherwise (a column or row left alone keeps its
 *  fourth byte too).
 *  @param pSrc    the array of the Y, Cb and Cr plane pointers
 *  @param srcStep the array of the Y, Cb and Cr row steps in bytes
 *  @param pDst    the first destination pixel
 *  @param dstStep destination row step in bytes
 *  @param roiSize region in pixels: width at least 2, height at least 2
 *                 (411) or 1 (422)
 *  @param aval    the fourth byte of every pixel written
 *  @return as the three-byte forms: rvxStatusOk, rvxStatusOddSize,
 *          rvxStatusNullPointer, rvxStatusBadSize. */
RVXJ_API RvxStatus rvxiYCbCr411ToRGB_JPEG_8u_P3C4R(const uint8_t* const pSrc[3], const int srcStep[3],
                                                   uint8_t* pDst, int dstStep, RvxiRoiSize roiSize,
                                                   uint8_t aval);
RVXJ_API RvxStatus rvxiYCbCr411ToBGR_JPEG_8u_P3C4R(const uint8_t* const pSrc[3], const int srcStep[3],
                                                   uint8_t* pDst, int dstStep, RvxiRoiSize roiSize,
                                                   uint8_t aval);
RVXJ_API RvxStatus rvxiYCbCr422ToRGB_JPEG_8u_P3C4R(const uint8_t* const pSrc[3], const int srcStep[3],
                                                   uint8_t* pDst, int dstStep, RvxiRoiSize roiSize,
                                                   uint8_t aval);
RVXJ_API RvxStatus rvxiYCbCr422ToBGR_JPEG_8u_P3C4R(const uint8_t* const pSrc[3], const int srcStep[3],
                                                   uint8_t* pDst, int dstStep, RvxiRoiSize roiSize,
                                                   uint8_t aval);
/** @} */

/** @{ */
/** Inline conversions from full-resolution Y, Cb, Cr planes to four-byte
 *  pixels R, G, B, aval (rvxiYCbCrToRGB_JPEG_8u_P3C4R) or B, G, R, aval
 *  (rvxiYCbCrToBGR_JPEG_8u_P3C4R), on the calling thread.  No step is
 *  checked.
 *  @param pSrc    the array of the Y, Cb and Cr plane pointers
 *  @param srcStep source row step in bytes, shared by the planes
 *  @param pDst    the first destination pixel
 *  @param dstStep destination row step in bytes
 *  @param roiSize region in pixels, width and height at least 1
 *  @param aval    the fourth byte of every pixel written
 *  @return rvxStatusOk; pDst, pSrc, a plane pointer null
 *          rvxStatusNullPointer, then width or height < 1 rvxStatusBadSize. */
RVXJ_API RvxStatus rvxiYCbCrToRGB_JPEG_8u_P3C4R(const uint8_t* const pSrc[3], int srcStep, uint8_t* pDst,
                                                int dstStep, RvxiRoiSize roiSize, uint8_t aval);
RVXJ_API RvxStatus rvxiYCbCrToBGR_JPEG_8u_P3C4R(const uint8_t* const pSrc[3], int srcStep, uint8_t* pDst,
                                                int dstStep, RvxiRoiSize roiSize, uint8_t aval);
/** @} */

/* ------------------------------------------------------------------------ */
/* Plane down- and up-sampling                                              */
/* ------------------------------------------------------------------------ */

/** @{ */
/** Chroma down-sampling of a plane: rvxiSampleDownH2V1_JPEG_8u_C1R gives
 *  d(y, x) = (s(y, 2x) + s(y, 2x + 1) + 1) >> 1 and
 *  rvxiSampleDownH2V2_JPEG_8u_C1R the mean of each 2x2 square, (sum + 3)
 *  >> 2 (the mean rounded up).
 *
 *  The destination size alone sets the work: the source region must hold 2W
 *  x H (H2V1) or 2W x 2H (H2V2) samples for a W x H destination.
 *  Row-parallel, by the size of the destination.
 *  @param pSrc       the first source sample
 *  @param srcStep    source row step in bytes, at least 1
 *  @param srcRoiSize source region, width and height at least 1
 *  @param pDst       the first destination sample
 *  @param dstStep    destination row step in bytes, at least 1
 *  @param dstRoiSize destination region, width and height at least 1
 *  @return rvxStatusOk; checks in order: pSrc null rvxStatusNullPointer,
 *          srcStep < 1 rvxStatusBadStep, source width or height < 1
 *          rvxStatusBadSize, pDst null rvxStatusNullPointer, dstStep < 1
 *          rvxStatusBadStep, destination width or height < 1
 *          rvxStatusBadSize, a source region too small for the destination
 *          rvxStatusBadSize. */
RVXJ_API RvxStatus rvxiSampleDownH2V1_JPEG_8u_C1R(const uint8_t* pSrc, int srcStep,
                                                  RvxiRoiSize srcRoiSize, uint8_t* pDst,
                                                  int dstStep, RvxiRoiSize dstRoiSize);
RVXJ_API RvxStatus rvxiSampleDownH2V2_JPEG_8u_C1R(const uint8_t* pSrc, int srcStep,
                                                  RvxiRoiSize srcRoiSize, uint8_t* pDst,
                                                  int dstStep, RvxiRoiSize dstRoiSize);
/** @} */
/** Down-sampling of one row by 2:1: d[i] = (s[2i] + s[2i + 1] + b) >> 1
 *  with b = 0 at even and 1 at odd outputs (to nearest, halfway values
 *  alternating); ceil(srcWidth/2) outputs, an odd width's last sample
 *  counting twice.
 *  @param pSrc     srcWidth samples
 *  @param srcWidth at least 1
 *  @param pDst     ceil(srcWidth/2) samples written
 *  @return rvxStatusOk; pSrc or pDst null rvxStatusNullPointer, srcWidth < 1
 *          rvxStatusBadSize. */
RVXJ_API RvxStatus rvxiSampleDownRowH2V1_Box_JPEG_8u_C1(const uint8_t* pSrc, int srcWidth,
                                                        uint8_t* pDst);
/** Down-sampling of two rows by 2x2: d[i] = (sum of the four samples + b)
 *  >> 2 with b = 1 at even and 2 at odd outputs; ceil(srcWidth/2) outputs,
 *  an odd width's last column counting twice.
 *  @param pSrc1    the upper row, srcWidth samples
 *  @param pSrc2    the lower row, srcWidth samples
 *  @param srcWidth at least 1
 *  @param pDst     ceil(srcWidth/2) samples written
 *  @return rvxStatusOk; pSrc1, pSrc2 or pDst null rvxStatusNullPointer,
 *          srcWidth < 1 rvxStatusBadSize. */
RVXJ_API RvxStatus rvxiSampleDownRowH2V2_Box_JPEG_8u_C1(const uint8_t* pSrc1,
                                                        const uint8_t* pSrc2, int srcWidth,
                                                        uint8_t* pDst);
/** @{ */
/** Chroma up-sampling of a plane by the triangle filter (weights 3 and 1):
 *  rvxiSampleUpH2V1_JPEG_8u_C1R doubles the width (d[2i] = (3 s[i] +
 *  s[i - 1] + 1) >> 2, d[2i + 1] = (3 s[i] + s[i + 1] + 2) >> 2),
 *  rvxiSampleUpH2V2_JPEG_8u_C1R doubles both (column sums c = 3 near + far,
 *  then (3 c(i) + c(i -+ 1) + 8 or 7) >> 4).
 *
 *  The destination size sets the work; the source region must hold
 *  ceil(W/2) x H (H2V1) or ceil(W/2) x ceil(H/2) (H2V2) samples.  The
 *  samples just outside the region are read as the edge neighbours: column
 *  -1 and, for an even W, column W/2; for H2V2 also row -1 and, for an even
 *  H, row H/2.  rvxiSampleUpH2V2_JPEG_8u_C1R is row-parallel, by the size of
 *  the destination; rvxiSampleUpH2V1_JPEG_8u_C1R runs on the
 *  calling thread.
 *  @param pSrc       the first source sample of the region
 *  @param srcStep    source row step in bytes, at least 1
 *  @param srcRoiSize source region, width and height at least 1
 *  @param pDst       the first destination sample
 *  @param dstStep    destination row step in bytes, at least 1
 *  @param dstRoiSize destination region, width and height at least 1
 *  @return rvxStatusOk; checks in order as the down-samplers: pSrc null
 *          rvxStatusNullPointer, srcStep < 1 rvxStatusBadStep, source size
 *          < 1 rvxStatusBadSize, pDst null rvxStatusNullPointer, dstStep < 1
 *          rvxStatusBadStep, destination size < 1 rvxStatusBadSize, a source
 *          region too small for the destination rvxStatusBadSize. */
RVXJ_API RvxStatus rvxiSampleUpH2V1_JPEG_8u_C1R(const uint8_t* pSrc, int srcStep,
                                                RvxiRoiSize srcRoiSize, uint8_t* pDst,
                                                int dstStep, RvxiRoiSize dstRoiSize);
RVXJ_API RvxStatus rvxiSampleUpH2V2_JPEG_8u_C1R(const uint8_t* pSrc, int srcStep,
                                                RvxiRoiSize srcRoiSize, uint8_t* pDst,
                                                int dstStep, RvxiRoiSize dstRoiSize);
/** @} */
/** Up-sampling of one row by 2:1 with the triangle filter of
 *  rvxiSampleUpH2V1_JPEG_8u_C1R; the row's end samples are repeated
 *  instead of reading outside it (d[0] = s[0], d[2w - 1] = s[w - 1]).
 *  @param pSrc     srcWidth samples
 *  @param srcWidth w, at least 1
 *  @param pDst     2 x srcWidth samples written
 *  @return rvxStatusOk; pSrc or pDst null rvxStatusNullPointer, srcWidth < 1
 *          rvxStatusBadSize. */
RVXJ_API RvxStatus rvxiSampleUpRowH2V1_Triangle_JPEG_8u_C1(const uint8_t* pSrc, int srcWidth,
                                                           uint8_t* pDst);
/** Up-sampling of one output row by 2x2 with the triangle filter of
 *  rvxiSampleUpH2V2_JPEG_8u_C1R; the row's ends are repeated (d[0] = (4 c(0)
 *  + 8) >> 4, d[2w - 1] = (4 c(w - 1) + 7) >> 4).
 *  @param pSrcNear the source row nearest to the output row
 *  @param pSrcFar  its neighbour on the output row's side
 *  @param srcWidth w, at least 1
 *  @param pDst     2 x srcWidth samples written
 *  @return rvxStatusOk; pSrcNear, pSrcFar or pDst null rvxStatusNullPointer,
 *          srcWidth < 1 rvxStatusBadSize. */
RVXJ_API RvxStatus rvxiSampleUpRowH2V2_Triangle_JPEG_8u_C1(const uint8_t* pSrcNear,
                                                           const uint8_t* pSrcFar, int srcWidth,
                                                           uint8_t* pDst);

/* ------------------------------------------------------------------------ */
/* MCU forward conversions                                                  */
/* ------------------------------------------------------------------------ */

/* Encoder side, one MCU per call: pixels straight into level-shifted 8x8
 * blocks (64 int16_t, natural order).  pDstMCU[0] addresses 1, 2 or 4
 * consecutive Y blocks (444: 8x8 pixels; 422: 16x8, left then right block;
 * 411: 16x16, top left, top right, bottom left, bottom right), pDstMCU[1]
 * and pDstMCU[2] one Cb and one Cr block.  The step is never compared with
 * the row length: (H - 1) x srcStep + W x (bytes per pixel) bytes are read
 * for a W x H MCU.  Every call runs on the calling thread. */

/** @{ */
/** RGB or BGR pixels (3 bytes) to level-shifted Y, Cb, Cr blocks by the
 *  JFIF transform (ITU-T T.871) in 16-bit fixed point, truncating; the 422
 *  and 411 chroma is computed from the component sums of 2 or 4 pixels.
 *
 *  Covers rvxiRGBToYCbCr444LS_MCU_8u16s_C3P3R,
 *  rvxiRGBToYCbCr422LS_MCU_8u16s_C3P3R, rvxiRGBToYCbCr411LS_MCU_8u16s_C3P3R,
 *  rvxiBGRToYCbCr444LS_MCU_8u16s_C3P3R, rvxiBGRToYCbCr422LS_MCU_8u16s_C3P3R
 *  and rvxiBGRToYCbCr411LS_MCU_8u16s_C3P3R; also
 *  rvxiBGR555ToYCbCr444LS_MCU_16u16s_C3P3R,
 *  rvxiBGR555ToYCbCr422LS_MCU_16u16s_C3P3R,
 *  rvxiBGR555ToYCbCr411LS_MCU_16u16s_C3P3R,
 *  rvxiBGR565ToYCbCr444LS_MCU_16u16s_C3P3R,
 *  rvxiBGR565ToYCbCr422LS_MCU_16u16s_C3P3R and
 *  rvxiBGR565ToYCbCr411LS_MCU_16u16s_C3P3R: packed 16-bit BGR pixels (blue
 *  in bits 0-4, then green, then red), at any byte alignment of rows and
 *  pixels, each field moved to the top of a byte before the same transform.
 *  @param pSrc    the first byte of the MCU's top-left pixel
 *  @param srcStep source row step in bytes, at least 1
 *  @param pDstMCU the Y, Cb, Cr block pointers (Y: 1, 2 or 4 blocks)
 *  @return rvxStatusOk; checks in order: pSrc or pDstMCU null
 *          rvxStatusNullPointer, srcStep < 1 rvxStatusBadStep, pDstMCU[0],
 *          [1], [2] null rvxStatusNullPointer (nothing written). */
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
/** @} */
/** @{ */
/** CMYK pixels (4 bytes) to level-shifted Y, Cb, Cr and K blocks: 255 - C,
 *  M, Y taken as R, G, B through the transform of the RGB forms; pDstMCU[3]
 *  receives K - 128 laid out like the Y blocks.
 *
 *  Covers rvxiCMYKToYCCK444LS_MCU_8u16s_C4P4R,
 *  rvxiCMYKToYCCK422LS_MCU_8u16s_C4P4R and
 *  rvxiCMYKToYCCK411LS_MCU_8u16s_C4P4R.
 *  @param pSrc    the first byte of the MCU's top-left pixel
 *  @param srcStep source row step in bytes, at least 1
 *  @param pDstMCU the Y, Cb, Cr, K block pointers (Y and K: 1, 2 or 4 blocks)
 *  @return rvxStatusOk; checks in order: pSrc or pDstMCU null
 *          rvxStatusNullPointer, srcStep < 1 rvxStatusBadStep, pDstMCU[0]
 *          .. [3] null rvxStatusNullPointer (nothing written). */
RVXJ_API RvxStatus rvxiCMYKToYCCK444LS_MCU_8u16s_C4P4R(const uint8_t* pSrc, int srcStep,
                                                       int16_t* pDstMCU[4]);
RVXJ_API RvxStatus rvxiCMYKToYCCK422LS_MCU_8u16s_C4P4R(const uint8_t* pSrc, int srcStep,
                                                       int16_t* pDstMCU[4]);
RVXJ_API RvxStatus rvxiCMYKToYCCK411LS_MCU_8u16s_C4P4R(const uint8_t* pSrc, int srcStep,
                                                       int16_t* pDstMCU[4]);
/** @} */
/** @{ */
/** Y, Cb, Cr pixels (3 bytes) to level-shifted blocks without a colour
 *  transform: each value minus 128; the 422 and 411 chroma is the mean of 2
 *  or 4 samples rounded down, floor((sum - 128 n) / n).
 *
 *  Covers rvxiSampleDown444LS_MCU_8u16s_C3P3R,
 *  rvxiSampleDown422LS_MCU_8u16s_C3P3R, rvxiSampleDown411LS_MCU_8u16s_C3P3R,
 *  and rvxiSplit422LS_MCU_8u16s_C2P3R (interleaved 4:2:2 data Y0 Cb0 Y1 Cr0
 *  ..., 16 x 8 pixels, 7 x srcStep + 32 bytes read: two Y blocks, one Cb and
 *  one Cr block, level-shifted without filtering).
 *  @param pSrc    the first byte of the MCU's top-left pixel
 *  @param srcStep source row step in bytes, at least 1
 *  @param pDstMCU the Y, Cb, Cr block pointers (Y: 1, 2 or 4 blocks)
 *  @return rvxStatusOk; checks in order: pSrc or pDstMCU null
 *          rvxStatusNullPointer, srcStep < 1 rvxStatusBadStep, pDstMCU[0],
 *          [1], [2] null rvxStatusNullPointer (nothing written). */
RVXJ_API RvxStatus rvxiSampleDown444LS_MCU_8u16s_C3P3R(const uint8_t* pSrc, int srcStep,
                                                       int16_t* pDstMCU[3]);
RVXJ_API RvxStatus rvxiSampleDown422LS_MCU_8u16s_C3P3R(const uint8_t* pSrc, int srcStep,
                                                       int16_t* pDstMCU[3]);
RVXJ_API RvxStatus rvxiSampleDown411LS_MCU_8u16s_C3P3R(const uint8_t* pSrc, int srcStep,
                                                       int16_t* pDstMCU[3]);
RVXJ_API RvxStatus rvxiSplit422LS_MCU_8u16s_C2P3R(const uint8_t* pSrc, int srcStep,
                                                  int16_t* pDstMCU[3]);
/** @} */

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
 * byte is written; the destination must not overlap the blocks.  Every call
 * runs on the calling thread.
 */

/** @{ */
/** Level-shifted Y, Cb, Cr blocks of one MCU to RGB or BGR pixels (3 bytes):
 *  + 128, the JFIF inverse transform, chroma replicated, each channel
 *  limited to 0..255.
 *
 *  Covers rvxiYCbCr444ToRGBLS_MCU_16s8u_P3C3R,
 *  rvxiYCbCr444ToBGRLS_MCU_16s8u_P3C3R, rvxiYCbCr422ToRGBLS_MCU_16s8u_P3C3R,
 *  rvxiYCbCr422ToBGRLS_MCU_16s8u_P3C3R, rvxiYCbCr411ToRGBLS_MCU_16s8u_P3C3R
 *  and rvxiYCbCr411ToBGRLS_MCU_16s8u_P3C3R; also the 16-bit forms
 *  rvxiYCbCr444ToBGR555LS_MCU_16s16u_P3C3R,
 *  rvxiYCbCr444ToBGR565LS_MCU_16s16u_P3C3R,
 *  rvxiYCbCr422ToBGR555LS_MCU_16s16u_P3C3R,
 *  rvxiYCbCr422ToBGR565LS_MCU_16s16u_P3C3R,
 *  rvxiYCbCr411ToBGR555LS_MCU_16s16u_P3C3R and
 *  rvxiYCbCr411ToBGR565LS_MCU_16s16u_P3C3R (BGR555: blue bits 0-4, green
 *  5-9, red 10-14; BGR565: blue 0-4, green 5-10, red 11-15; the low bits of
 *  each channel dropped).  The destination holds H rows of W pixels, row r
 *  at pDst + r x dstStep.
 *  @param pSrcMCU the Y, Cb, Cr block pointers (Y: 1, 2 or 4 blocks)
 *  @param pDst    the MCU's top-left pixel
 *  @param dstStep destination row step in bytes, at least 1
 *  @return rvxStatusOk; checks in order: pSrcMCU null, pDst null, a plane
 *          pointer null rvxStatusNullPointer, dstStep < 1 rvxStatusBadStep
 *          (nothing written). */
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
/** @} */
/** @{ */
/** Level-shifted Y, Cb, Cr, K blocks of one MCU to CMYK pixels (4 bytes):
 *  C, M, Y = 255 - R, G, B of the inverse transform; K = clamp(k + 128).
 *  K is laid out like Y.
 *
 *  Covers rvxiYCCK444ToCMYKLS_MCU_16s8u_P4C4R,
 *  rvxiYCCK422ToCMYKLS_MCU_16s8u_P4C4R and
 *  rvxiYCCK411ToCMYKLS_MCU_16s8u_P4C4R.
 *  @param pSrcMCU the Y, Cb, Cr, K block pointers
 *  @param pDst    the MCU's top-left pixel
 *  @param dstStep destination row step in bytes, at least 1
 *  @return rvxStatusOk; checks in order: pSrcMCU null, pDst null, a plane
 *          pointer null rvxStatusNullPointer, dstStep < 1 rvxStatusBadStep. */
RVXJ_API RvxStatus rvxiYCCK444ToCMYKLS_MCU_16s8u_P4C4R(const int16_t* const pSrcMCU[4], uint8_t* pDst,
                                                       int dstStep);
RVXJ_API RvxStatus rvxiYCCK422ToCMYKLS_MCU_16s8u_P4C4R(const int16_t* const pSrcMCU[4], uint8_t* pDst,
                                                       int dstStep);
RVXJ_API RvxStatus rvxiYCCK411ToCMYKLS_MCU_16s8u_P4C4R(const int16_t* const pSrcMCU[4], uint8_t* pDst,
                                                       int dstStep);
/** @} */
/** @{ */
/** Level-shifted blocks of one MCU to three-byte pixels without a colour
 *  transform: byte k of a pixel is clamp(v + 128) of plane k, chroma
 *  replicated.
 *
 *  Covers rvxiSampleUp444LS_MCU_16s8u_P3C3R,
 *  rvxiSampleUp422LS_MCU_16s8u_P3C3R, rvxiSampleUp411LS_MCU_16s8u_P3C3R and
 *  rvxiJoin422LS_MCU_16s8u_P3C2R (two Y blocks and one Cb and Cr block into
 *  8 rows of interleaved 4:2:2 bytes Y0 Cb0 Y1 Cr0 ... Y15 Cr7, 32 bytes a
 *  row).
 *  @param pSrcMCU the Y, Cb, Cr block pointers
 *  @param pDst    the MCU's top-left pixel
 *  @param dstStep destination row step in bytes, at least 1
 *  @return rvxStatusOk; checks in order: pSrcMCU null, pDst null, a plane
 *          pointer null rvxStatusNullPointer, dstStep < 1 rvxStatusBadStep. */
RVXJ_API RvxStatus rvxiSampleUp444LS_MCU_16s8u_P3C3R(const int16_t* const pSrcMCU[3], uint8_t* pDst,
                                                     int dstStep);
RVXJ_API RvxStatus rvxiSampleUp422LS_MCU_16s8u_P3C3R(const int16_t* const pSrcMCU[3], uint8_t* pDst,
                                                     int dstStep);
RVXJ_API RvxStatus rvxiSampleUp411LS_MCU_16s8u_P3C3R(const int16_t* const pSrcMCU[3], uint8_t* pDst,
                                                     int dstStep);
RVXJ_API RvxStatus rvxiJoin422LS_MCU_16s8u_P3C2R(const int16_t* const pSrcMCU[3], uint8_t* pDst,
                                                 int dstStep);
/** @} */

/* ------------------------------------------------------------------------ */
/* JPEG 2000 wavelet and component transforms                               */
/* ------------------------------------------------------------------------ */

/** A tile on the image grid: only the lowest bits of x and y are used, and
 *  they set the phase of each axis (an even coordinate is a low-pass
 *  sample). */
typedef struct RvxiTileRect {
  int32_t x;      /**< column of the tile's first sample on the grid (its parity is used) */
  int32_t y;      /**< row of the tile's first sample on the grid (its parity is used) */
  int32_t width;  /**< tile width in samples */
  int32_t height; /**< tile height in samples */
} RvxiTileRect;

/** @{ */
/** The work-buffer size in bytes of the matching 2-D wavelet transform
 *  (same filter, type and form) for a tile rectangle.
 *
 *  Covers rvxiWTGetBufSize_B53_JPEG2K_16s_C1IR,
 *  rvxiWTGetBufSize_B53_JPEG2K_32s_C1IR, rvxiWTGetBufSize_D97_JPEG2K_16s_C1IR,
 *  rvxiWTGetBufSize_D97_JPEG2K_32s_C1IR (in place: one line of max(width,
 *  height) samples plus the filter's extension, 0 when every line is too
 *  short to need one) and rvxiWTGetBufSize_B53_JPEG2K_16s_C1R,
 *  rvxiWTGetBufSize_B53_JPEG2K_32s_C1R, rvxiWTGetBufSize_D97_JPEG2K_16s_C1R,
 *  rvxiWTGetBufSize_D97_JPEG2K_32s_C1R (subband forms: a copy of the tile
 *  with rows rounded up to 32 bytes, plus the in-place size).  The
 *  rectangle's sizes are not checked.
 *  @param pTileRect the tile
 *  @param pSize     receives the size in bytes
 *  @return rvxStatusOk; either pointer null rvxStatusNullPointer; a size
 *          that does not fit in 32 signed bits rvxStatusBadSize. */
RVXJ_API RvxStatus rvxiWTGetBufSize_B53_JPEG2K_16s_C1IR(const RvxiTileRect* pTileRect, int* pSize);
RVXJ_API RvxStatus rvxiWTGetBufSize_B53_JPEG2K_32s_C1IR(const RvxiTileRect* pTileRect, int* pSize);
RVXJ_API RvxStatus rvxiWTGetBufSize_D97_JPEG2K_16s_C1IR(const RvxiTileRect* pTileRect, int* pSize);
RVXJ_API RvxStatus rvxiWTGetBufSize_D97_JPEG2K_32s_C1IR(const RvxiTileRect* pTileRect, int* pSize);
RVXJ_API RvxStatus rvxiWTGetBufSize_B53_JPEG2K_16s_C1R(const RvxiTileRect* pTileRect, int* pSize);
RVXJ_API RvxStatus rvxiWTGetBufSize_B53_JPEG2K_32s_C1R(const RvxiTileRect* pTileRect, int* pSize);
RVXJ_API RvxStatus rvxiWTGetBufSize_D97_JPEG2K_16s_C1R(const RvxiTileRect* pTileRect, int* pSize);
RVXJ_API RvxStatus rvxiWTGetBufSize_D97_JPEG2K_32s_C1R(const RvxiTileRect* pTileRect, int* pSize);
/** @} */

/** @{ */
/** One level of the 2-D 5/3 (reversible, B53) or 9/7 (irreversible, D97)
 *  wavelet transform of a tile in place (ISO/IEC 15444-1 Annex F: rows,
 *  then columns, with symmetric extension at the tile edges).
 *
 *  Covers rvxiWTFwd_B53_JPEG2K_16s_C1IR, rvxiWTFwd_B53_JPEG2K_32s_C1IR,
 *  rvxiWTFwd_D97_JPEG2K_16s_C1IR, rvxiWTFwd_D97_JPEG2K_32s_C1IR,
 *  rvxiWTInv_B53_JPEG2K_16s_C1IR, rvxiWTInv_B53_JPEG2K_32s_C1IR,
 *  rvxiWTInv_D97_JPEG2K_16s_C1IR and rvxiWTInv_D97_JPEG2K_32s_C1IR.  The
 *  forward forms leave the tile as four quadrants LL | HL over LH | HH, the
 *  low-pass part of each axis first (its size set by the parity of x or y);
 *  the inverse forms take that layout back to natural order.  The 16s 9/7
 *  forms work in 14-bit fixed point, the 32s 9/7 forms in single precision
 *  (outputs saturated to 32 bits); integer overflow otherwise wraps.  The
 *  tile must hold height rows of width samples.  Runs on the calling
 *  thread.
 *  @param pSrcDstTile the tile's first sample, transformed in place
 *  @param srcDstStep  tile row step in bytes, at least 1
 *  @param pTileRect   the tile, width and height at least 1
 *  @param pBuffer     work buffer of the size the matching GetBufSize
 *                     function reports (not null, even for size 0)
 *  @return rvxStatusOk; checks in order: pSrcDstTile null
 *          rvxStatusNullPointer, srcDstStep < 1 rvxStatusBadStep, pTileRect
 *          or pBuffer null rvxStatusNullPointer, width or height < 1
 *          rvxStatusBadSize. */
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
/** @} */

/** @{ */
/** One level of the 2-D wavelet transform of a tile into four subband
 *  images: the in-place transform run on a copy of the tile in pBuffer.
 *
 *  Covers rvxiWTFwd_B53_JPEG2K_16s_C1R, rvxiWTFwd_B53_JPEG2K_32s_C1R,
 *  rvxiWTFwd_D97_JPEG2K_16s_C1R and rvxiWTFwd_D97_JPEG2K_32s_C1R.  Subband
 *  b (0 LL, 1 LH, 2 HL, 3 HH) is a region of its quadrant's size at pDst[b]
 *  with step dstStep[b]; the source is only read.
 *  @param pSrc      the tile's first sample
 *  @param srcStep   tile row step in bytes, at least 1
 *  @param pTileRect the tile, width and height at least 1
 *  @param pDst      the four subband pointers
 *  @param dstStep   the four subband row steps in bytes, each at least 1
 *  @param pBuffer   work buffer of the size the matching GetBufSize
 *                   function reports
 *  @return rvxStatusOk; checks in order: pSrc, pDst, dstStep, pTileRect or
 *          pBuffer null rvxStatusNullPointer, srcStep < 1 rvxStatusBadStep,
 *          pDst[0..3] null rvxStatusNullPointer, dstStep[0..3] < 1
 *          rvxStatusBadStep, width or height < 1 rvxStatusBadSize. */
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
/** @} */
/** @{ */
/** One level of the inverse 2-D wavelet transform from four subband images
 *  into a tile: the subbands are copied into pBuffer, transformed there in
 *  place and copied to the tile.
 *
 *  Covers rvxiWTInv_B53_JPEG2K_16s_C1R, rvxiWTInv_B53_JPEG2K_32s_C1R,
 *  rvxiWTInv_D97_JPEG2K_16s_C1R and rvxiWTInv_D97_JPEG2K_32s_C1R.
 *  @param pSrc      the four subband pointers (0 LL, 1 LH, 2 HL, 3 HH)
 *  @param srcStep   the four subband row steps in bytes, each at least 1
 *  @param pDst      the tile's first sample
 *  @param dstStep   tile row step in bytes, at least 1
 *  @param pTileRect the tile, width and height at least 1
 *  @param pBuffer   work buffer of the size the matching GetBufSize
 *                   function reports
 *  @return rvxStatusOk; checks in order: pSrc, pDst, srcStep, pTileRect or
 *          pBuffer null rvxStatusNullPointer, dstStep < 1 rvxStatusBadStep,
 *          pSrc[0..3] null rvxStatusNullPointer, srcStep[0..3] < 1
 *          rvxStatusBadStep, width or height < 1 rvxStatusBadSize. */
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
/** @} */

/** The phase of a 1-D filter: which band interleaved position 0 belongs to. */
typedef int32_t RvxiWTPhase;
/** The values of RvxiWTPhase. */
enum {
  rvxWTPhaseLowFirst = 0, /**< position 0 is a low-pass sample */
  rvxWTPhaseHighFirst = 1 /**< position 0 is a high-pass sample (any nonzero value) */
};

/** @{ */
/** Forward 1-D wavelet filters along rows (Row) or down columns (Col): an
 *  interleaved line of 2n samples into n low-pass and n high-pass samples.
 *
 *  Covers rvxiWTFwdRow_B53_JPEG2K_16s_C1R, rvxiWTFwdRow_B53_JPEG2K_32s_C1R,
 *  rvxiWTFwdCol_B53_JPEG2K_16s_C1R, rvxiWTFwdCol_B53_JPEG2K_32s_C1R,
 *  rvxiWTFwdRow_D97_JPEG2K_16s_C1R, rvxiWTFwdRow_D97_JPEG2K_32s_C1R,
 *  rvxiWTFwdRow_D97_JPEG2K_32f_C1R and rvxiWTFwdCol_D97_JPEG2K_32f_C1R.
 *  The size gives each band: n = width (row forms) or height (column
 *  forms).  The filters extend nothing: the samples beyond both ends of each
 *  line are read from the caller's memory (5/3 source positions -2 .. 2n
 *  for phase 0, -1 .. 2n+1 otherwise; 9/7 -4 .. 2n+2 or -3 .. 2n+3).  The
 *  integer 9/7 filters work in 16-bit fixed point, 16s saturating and 32s
 *  wrapping; the 32f filters in single precision.
 *  @param pSrc        the first interleaved source sample
 *  @param srcStep     source row step in bytes, at least 1
 *  @param pDstLow     the first low-pass sample
 *  @param dstLowStep  low band row step in bytes, at least 1
 *  @param pDstHigh    the first high-pass sample
 *  @param dstHighStep high band row step in bytes, at least 1
 *  @param dstRoiSize  the size of each band, width and height at least 1
 *  @param phase       rvxWTPhaseLowFirst or another value (high first)
 *  @return rvxStatusOk; checks in order: a pointer null
 *          rvxStatusNullPointer, a step < 1 rvxStatusBadStep, height or
 *          width < 1 rvxStatusBadSize. */
RVXJ_API RvxStatus rvxiWTFwdRow_B53_JPEG2K_16s_C1R(const int16_t* pSrc, int srcStep, int16_t* pDstLow,
    int dstLowStep, int16_t* pDstHigh, int dstHighStep, RvxiRoiSize dstRoiSize, RvxiWTPhase phase);
RVXJ_API RvxStatus rvxiWTFwdRow_B53_JPEG2K_32s_C1R(const int32_t* pSrc, int srcStep, int32_t* pDstLow,
    int dstLowStep, int32_t* pDstHigh, int dstHighStep, RvxiRoiSize dstRoiSize, RvxiWTPhase phase);
RVXJ_API RvxStatus rvxiWTFwdCol_B53_JPEG2K_16s_C1R(const int16_t* pSrc, int srcStep, int16_t* pDstLow,
    int dstLowStep, int16_t* pDstHigh, int dstHighStep, RvxiRoiSize dstRoiSize, RvxiWTPhase phase);
RVXJ_API RvxStatus rvxiWTFwdCol_B53_JPEG2K_32s_C1R(const int32_t* pSrc, int srcStep, int32_t* pDstLow,
    int dstLowStep, int32_t* pDstHigh, int dstHighStep, RvxiRoiSize dstRoiSize, RvxiWTPhase phase);
RVXJ_API RvxStatus rvxiWTFwdRow_D97_JPEG2K_16s_C1R(const int16_t* pSrc, int srcStep, int16_t* pDstLow,
    int dstLowStep, int16_t* pDstHigh, int dstHighStep, RvxiRoiSize dstRoiSize, RvxiWTPhase phase);
RVXJ_API RvxStatus rvxiWTFwdRow_D97_JPEG2K_32s_C1R(const int32_t* pSrc, int srcStep, int32_t* pDstLow,
    int dstLowStep, int32_t* pDstHigh, int dstHighStep, RvxiRoiSize dstRoiSize, RvxiWTPhase phase);
RVXJ_API RvxStatus rvxiWTFwdRow_D97_JPEG2K_32f_C1R(const float* pSrc, int srcStep, float* pDstLow,
    int dstLowStep, float* pDstHigh, int dstHighStep, RvxiRoiSize dstRoiSize, RvxiWTPhase phase);
RVXJ_API RvxStatus rvxiWTFwdCol_D97_JPEG2K_32f_C1R(const float* pSrc, int srcStep, float* pDstLow,
    int dstLowStep, float* pDstHigh, int dstHighStep, RvxiRoiSize dstRoiSize, RvxiWTPhase phase);
/** @} */
/** @{ */
/** Inverse 1-D wavelet filters along rows (Row) or down columns (Col): n
 *  low-pass and n high-pass samples into an interleaved line of 2n samples.
 *
 *  Covers rvxiWTInvRow_B53_JPEG2K_16s_C1R, rvxiWTInvRow_B53_JPEG2K_32s_C1R,
 *  rvxiWTInvCol_B53_JPEG2K_16s_C1R, rvxiWTInvCol_B53_JPEG2K_32s_C1R,
 *  rvxiWTInvRow_D97_JPEG2K_16s_C1R, rvxiWTInvRow_D97_JPEG2K_32s_C1R,
 *  rvxiWTInvRow_D97_JPEG2K_32f_C1R and rvxiWTInvCol_D97_JPEG2K_32f_C1R.
 *  Nothing is extended: the neighbouring band samples that the lifting
 *  needs beyond each end are read from the caller's memory (one more on
 *  each side for the 9/7).  Arithmetic as the forward filters.
 *  @param pSrcLow     the first low-pass sample
 *  @param srcLowStep  low band row step in bytes, at least 1
 *  @param pSrcHigh    the first high-pass sample
 *  @param srcHighStep high band row step in bytes, at least 1
 *  @param srcRoiSize  the size of each band, width and height at least 1
 *  @param pDst        the first interleaved destination sample
 *  @param dstStep     destination row step in bytes, at least 1
 *  @param phase       rvxWTPhaseLowFirst or another value (high first)
 *  @return rvxStatusOk; checks in order: a pointer null
 *          rvxStatusNullPointer, a step < 1 rvxStatusBadStep, height or
 *          width < 1 rvxStatusBadSize. */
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
RVXJ_API RvxStatus rvxiWTInvRow_D97_JPEG2K_16s_C1R(const int16_t* pSrcLow, int srcLowStep,
    const int16_t* pSrcHigh, int srcHighStep, RvxiRoiSize srcRoiSize, int16_t* pDst, int dstStep,
    RvxiWTPhase phase);
RVXJ_API RvxStatus rvxiWTInvRow_D97_JPEG2K_32s_C1R(const int32_t* pSrcLow, int srcLowStep,
    const int32_t* pSrcHigh, int srcHighStep, RvxiRoiSize srcRoiSize, int32_t* pDst, int dstStep,
    RvxiWTPhase phase);
RVXJ_API RvxStatus rvxiWTInvRow_D97_JPEG2K_32f_C1R(const float* pSrcLow, int srcLowStep,
    const float* pSrcHigh, int srcHighStep, RvxiRoiSize srcRoiSize, float* pDst, int dstStep,
    RvxiWTPhase phase);
RVXJ_API RvxStatus rvxiWTInvCol_D97_JPEG2K_32f_C1R(const float* pSrcLow, int srcLowStep,
    const float* pSrcHigh, int srcHighStep, RvxiRoiSize srcRoiSize, float* pDst, int dstStep,
    RvxiWTPhase phase);
/** @} */

/* Column lifting steps for row pipelines: each call performs, across one
 * row of width samples, the vertical lifting steps that the next two rows of
 * a column make computable; the caller keeps the intermediate rows and
 * rotates them from call to call (no call extends the column).  Every row
 * argument is one row of width samples; all rows must be distinct except
 * where an argument is in/out.  Each returns rvxStatusOk, or checks in
 * order: a row pointer null (in argument order) rvxStatusNullPointer, width
 * below 1 rvxStatusBadSize. */

/** @{ */
/** Forward 5/3 column lifting, call k: reads x(2k), x(2k+1), x(2k+2) and
 *  h(k-1), gives l(k) and h(k) (rvxiWTFwdColLift_B53_JPEG2K_16s_C1 and
 *  rvxiWTFwdColLift_B53_JPEG2K_32s_C1; 32-bit arithmetic, results stored
 *  in the sample type).
 *  @param pSrc0        row x(2k)
 *  @param pSrc1        row x(2k+1)
 *  @param pSrc2        row x(2k+2)
 *  @param pDstLow      row l(k), written
 *  @param pSrcHighPrev row h(k-1)
 *  @param pDstHigh     row h(k), written
 *  @param width        samples per row, at least 1
 *  @return rvxStatusOk, rvxStatusNullPointer or rvxStatusBadSize. */
RVXJ_API RvxStatus rvxiWTFwdColLift_B53_JPEG2K_16s_C1(const int16_t* pSrc0, const int16_t* pSrc1,
    const int16_t* pSrc2, int16_t* pDstLow, const int16_t* pSrcHighPrev, int16_t* pDstHigh, int width);
RVXJ_API RvxStatus rvxiWTFwdColLift_B53_JPEG2K_32s_C1(const int32_t* pSrc0, const int32_t* pSrc1,
    const int32_t* pSrc2, int32_t* pDstLow, const int32_t* pSrcHighPrev, int32_t* pDstHigh, int width);
/** @} */
/** @{ */
/** Inverse 5/3 column lifting, call k: reads l(k), h(k-1), h(k) and
 *  x(2k-2), gives x(2k-1) and x(2k) (rvxiWTInvColLift_B53_JPEG2K_16s_C1 and
 *  rvxiWTInvColLift_B53_JPEG2K_32s_C1).
 *  @param pSrcLow      row l(k)
 *  @param pSrcHighPrev row h(k-1)
 *  @param pSrcHigh     row h(k)
 *  @param pSrcEvenPrev row x(2k-2)
 *  @param pDstOdd      row x(2k-1), written
 *  @param pDstEven     row x(2k), written
 *  @param width        samples per row, at least 1
 *  @return rvxStatusOk, rvxStatusNullPointer or rvxStatusBadSize. */
RVXJ_API RvxStatus rvxiWTInvColLift_B53_JPEG2K_16s_C1(const int16_t* pSrcLow, const int16_t* pSrcHighPrev,
    const int16_t* pSrcHigh, const int16_t* pSrcEvenPrev, int16_t* pDstOdd, int16_t* pDstEven, int width);
RVXJ_API RvxStatus rvxiWTInvColLift_B53_JPEG2K_32s_C1(const int32_t* pSrcLow, const int32_t* pSrcHighPrev,
    const int32_t* pSrcHigh, const int32_t* pSrcEvenPrev, int32_t* pDstOdd, int32_t* pDstEven, int width);
/** @} */
/** @{ */
/** Forward 9/7 column lifting, call n: reads x(2n) .. x(2n+2) and the
 *  carried rows b(2n-2), c(2n-3), a(2n-1); gives l(n-1) and h(n-2) in place
 *  of the first two and the new carried rows b(2n), c(2n-1), a(2n+1).
 *
 *  Covers rvxiWTFwdColLift_D97_JPEG2K_16s_C1 and
 *  rvxiWTFwdColLift_D97_JPEG2K_32s_C1 (16-bit fixed point, 16s saturating,
 *  32s wrapping) and rvxiWTFwdColLift_D97_JPEG2K_32f_C1 (single precision).
 *  @param pSrc0      row x(2n)
 *  @param pSrc1      row x(2n+1)
 *  @param pSrc2      row x(2n+2)
 *  @param pSrcDstLow in: b(2n-2); out: l(n-1)
 *  @param pDstBeta   out: b(2n)
 *  @param pSrcDstHigh in: c(2n-3); out: h(n-2)
 *  @param pSrcDstOdd in: a(2n-1); out: c(2n-1)
 *  @param pDstAlpha  out: a(2n+1)
 *  @param width      samples per row, at least 1
 *  @return rvxStatusOk, rvxStatusNullPointer or rvxStatusBadSize. */
RVXJ_API RvxStatus rvxiWTFwdColLift_D97_JPEG2K_16s_C1(const int16_t* pSrc0, const int16_t* pSrc1,
    const int16_t* pSrc2, int16_t* pSrcDstLow, int16_t* pDstBeta, int16_t* pSrcDstHigh, int16_t* pSrcDstOdd, int16_t* pDstAlpha,
    int width);
RVXJ_API RvxStatus rvxiWTFwdColLift_D97_JPEG2K_32s_C1(const int32_t* pSrc0, const int32_t* pSrc1,
    const int32_t* pSrc2, int32_t* pSrcDstLow, int32_t* pDstBeta, int32_t* pSrcDstHigh, int32_t* pSrcDstOdd, int32_t* pDstAlpha,
    int width);
RVXJ_API RvxStatus rvxiWTFwdColLift_D97_JPEG2K_32f_C1(const float* pSrc0, const float* pSrc1,
    const float* pSrc2, float* pSrcDstLow, float* pDstBeta, float* pSrcDstHigh, float* pSrcDstOdd, float* pDstAlpha,
    int width);
/** @} */
/** @{ */
/** Inverse 9/7 column lifting, call n: reads l(n), h(n-1), h(n), x(2n-4)
 *  and the carried rows o(2n-3), e(2n-2); gives x(2n-3) and x(2n-2) in
 *  place of the carried rows and the new rows o(2n-1), e(2n).
 *
 *  Covers rvxiWTInvColLift_D97_JPEG2K_16s_C1,
 *  rvxiWTInvColLift_D97_JPEG2K_32s_C1 and
 *  rvxiWTInvColLift_D97_JPEG2K_32f_C1 (arithmetic as the forward forms).
 *  @param pSrcLow      row l(n)
 *  @param pSrcHighPrev row h(n-1)
 *  @param pSrcHigh     row h(n)
 *  @param pSrcEvenPrev row x(2n-4)
 *  @param pSrcDstOdd   in: o(2n-3); out: x(2n-3)
 *  @param pSrcDstEven  in: e(2n-2); out: x(2n-2)
 *  @param pDstOdd      out: o(2n-1)
 *  @param pDstEven     out: e(2n)
 *  @param width        samples per row, at least 1
 *  @return rvxStatusOk, rvxStatusNullPointer or rvxStatusBadSize. */
RVXJ_API RvxStatus rvxiWTInvColLift_D97_JPEG2K_16s_C1(const int16_t* pSrcLow, const int16_t* pSrcHighPrev,
    const int16_t* pSrcHigh, const int16_t* pSrcEvenPrev, int16_t* pSrcDstOdd, int16_t* pSrcDstEven, int16_t* pDstOdd,
    int16_t* pDstEven, int width);
RVXJ_API RvxStatus rvxiWTInvColLift_D97_JPEG2K_32s_C1(const int32_t* pSrcLow, const int32_t* pSrcHighPrev,
    const int32_t* pSrcHigh, const int32_t* pSrcEvenPrev, int32_t* pSrcDstOdd, int32_t* pSrcDstEven, int32_t* pDstOdd,
    int32_t* pDstEven, int width);
RVXJ_API RvxStatus rvxiWTInvColLift_D97_JPEG2K_32f_C1(const float* pSrcLow, const float* pSrcHighPrev,
    const float* pSrcHigh, const float* pSrcEvenPrev, float* pSrcDstOdd, float* pSrcDstEven, float* pDstOdd,
    float* pDstEven, int width);
/** @} */

/* Component transforms (ISO/IEC 15444-1 Annex G): R, G, B are components
 * 0, 1, 2; plane 0 is Y, plane 1 B - G (RCT) or Cb (ICT), plane 2 R - G or
 * Cr.  RCT: Y = (R + 2G + B) >> 2, and back G = Y - ((U + V) >> 2).  Integer
 * results wrap (16s: the low 16 bits of the 32-bit result are stored);
 * nothing is clamped.  The integer ICT works in 14-bit fixed point, the
 * float ICT in single precision.  Every call runs on the calling thread. */

/** @{ */
/** Forward component transform of pixels (R, G, B interleaved) into three
 *  planes: rvxiRCTFwd_JPEG2K_16s_C3P3R, rvxiRCTFwd_JPEG2K_32s_C3P3R and
 *  rvxiICTFwd_JPEG2K_32f_C3P3R.
 *  @param pSrc    the first source pixel
 *  @param srcStep source row step in bytes, at least 1
 *  @param pDst    the three plane pointers
 *  @param dstStep destination row step in bytes, at least 1, shared
 *  @param roiSize region in pixels, width and height at least 1
 *  @return rvxStatusOk; pSrc, pDst or a plane null rvxStatusNullPointer, a
 *          step < 1 rvxStatusBadStep, width or height < 1 rvxStatusBadSize. */
RVXJ_API RvxStatus rvxiRCTFwd_JPEG2K_16s_C3P3R(const int16_t* pSrc, int srcStep, int16_t* const pDst[3],
                                               int dstStep, RvxiRoiSize roiSize);
RVXJ_API RvxStatus rvxiRCTFwd_JPEG2K_32s_C3P3R(const int32_t* pSrc, int srcStep, int32_t* const pDst[3],
                                               int dstStep, RvxiRoiSize roiSize);
RVXJ_API RvxStatus rvxiICTFwd_JPEG2K_32f_C3P3R(const float* pSrc, int srcStep, float* const pDst[3],
                                               int dstStep, RvxiRoiSize roiSize);
/** @} */
/** @{ */
/** Inverse component transform of three planes into pixels (R, G, B
 *  interleaved): rvxiRCTInv_JPEG2K_16s_P3C3R, rvxiRCTInv_JPEG2K_32s_P3C3R
 *  and rvxiICTInv_JPEG2K_32f_P3C3R.
 *  @param pSrc    the three plane pointers
 *  @param srcStep source row step in bytes, at least 1, shared
 *  @param pDst    the first destination pixel
 *  @param dstStep destination row step in bytes, at least 1
 *  @param roiSize region in pixels, width and height at least 1
 *  @return rvxStatusOk; pSrc, pDst or a plane null rvxStatusNullPointer, a
 *          step < 1 rvxStatusBadStep, width or height < 1 rvxStatusBadSize. */
RVXJ_API RvxStatus rvxiRCTInv_JPEG2K_16s_P3C3R(const int16_t* const pSrc[3], int srcStep, int16_t* pDst,
                                               int dstStep, RvxiRoiSize roiSize);
RVXJ_API RvxStatus rvxiRCTInv_JPEG2K_32s_P3C3R(const int32_t* const pSrc[3], int srcStep, int32_t* pDst,
                                               int dstStep, RvxiRoiSize roiSize);
RVXJ_API RvxStatus rvxiICTInv_JPEG2K_32f_P3C3R(const float* const pSrc[3], int srcStep, float* pDst,
                                               int dstStep, RvxiRoiSize roiSize);
/** @} */
/** @{ */
/** Component transforms of three planes in place, forward (R, G, B to Y
 *  and two differences) or inverse.
 *
 *  Covers rvxiRCTFwd_JPEG2K_16s_P3IR, rvxiRCTFwd_JPEG2K_32s_P3IR,
 *  rvxiRCTInv_JPEG2K_16s_P3IR, rvxiRCTInv_JPEG2K_32s_P3IR,
 *  rvxiICTFwd_JPEG2K_16s_P3IR, rvxiICTFwd_JPEG2K_32s_P3IR,
 *  rvxiICTFwd_JPEG2K_32f_P3IR, rvxiICTInv_JPEG2K_16s_P3IR,
 *  rvxiICTInv_JPEG2K_32s_P3IR and rvxiICTInv_JPEG2K_32f_P3IR.
 *  @param pSrcDst    the three plane pointers, transformed in place
 *  @param srcDstStep row step in bytes, at least 1, shared by the planes
 *  @param roiSize    region in samples, width and height at least 1
 *  @return rvxStatusOk; the array or a plane null rvxStatusNullPointer,
 *          srcDstStep < 1 rvxStatusBadStep, width or height < 1
 *          rvxStatusBadSize. */
RVXJ_API RvxStatus rvxiRCTFwd_JPEG2K_16s_P3IR(int16_t* const pSrcDst[3], int srcDstStep,
                                              RvxiRoiSize roiSize);
RVXJ_API RvxStatus rvxiRCTFwd_JPEG2K_32s_P3IR(int32_t* const pSrcDst[3], int srcDstStep,
                                              RvxiRoiSize roiSize);
RVXJ_API RvxStatus rvxiRCTInv_JPEG2K_16s_P3IR(int16_t* const pSrcDst[3], int srcDstStep,
                                              RvxiRoiSize roiSize);
RVXJ_API RvxStatus rvxiRCTInv_JPEG2K_32s_P3IR(int32_t* const pSrcDst[3], int srcDstStep,
                                              RvxiRoiSize roiSize);
RVXJ_API RvxStatus rvxiICTFwd_JPEG2K_16s_P3IR(int16_t* const pSrcDst[3], int srcDstStep,
                                              RvxiRoiSize roiSize);
RVXJ_API RvxStatus rvxiICTFwd_JPEG2K_32s_P3IR(int32_t* const pSrcDst[3], int srcDstStep,
                                              RvxiRoiSize roiSize);
RVXJ_API RvxStatus rvxiICTFwd_JPEG2K_32f_P3IR(float* const pSrcDst[3], int srcDstStep,
                                              RvxiRoiSize roiSize);
RVXJ_API RvxStatus rvxiICTInv_JPEG2K_16s_P3IR(int16_t* const pSrcDst[3], int srcDstStep,
                                              RvxiRoiSize roiSize);
RVXJ_API RvxStatus rvxiICTInv_JPEG2K_32s_P3IR(int32_t* const pSrcDst[3], int srcDstStep,
                                              RvxiRoiSize roiSize);
RVXJ_API RvxStatus rvxiICTInv_JPEG2K_32f_P3IR(float* const pSrcDst[3], int srcDstStep,
                                              RvxiRoiSize roiSize);
/** @} */

/* ------------------------------------------------------------------------ */
/* JPEG 2000 code-block coding (tier-1)                                     */
/* ------------------------------------------------------------------------ */

/* Tier-1 coding of one code block (ISO/IEC 15444-1 Annexes C and D).
 * Samples are 32-bit sign-magnitude values: bit 31 the sign (1 = negative),
 * bits 0..30 the magnitude.  Bit planes count from 0 (least significant).
 * Every call runs on the calling thread. */

/** Code-style flags, combined by OR; the library's own values (map the
 *  code-block style parameter of a codestream onto them).  Other bits are
 *  ignored. */
typedef int32_t RvxiJ2KCodeStyleFlags;
/** The values of RvxiJ2KCodeStyleFlags. */
enum {
  rvxJ2KStyleVertCausal = 1,        /**< vertically causal contexts */
  rvxJ2KStyleBypass = 2,            /**< raw significance/refinement passes below the 4th plane */
  rvxJ2KStyleTermAll = 4,           /**< every pass ends a terminated segment */
  rvxJ2KStyleResetCtx = 8,          /**< contexts reset after every pass */
  rvxJ2KStyleSegSymbol = 16,        /**< segmentation symbol after every cleanup pass */
  rvxJ2KStyleLastPlaneLossless = 32,/**< encoder: the last coded plane is lossless */
  rvxJ2KDecMidPointAtError = 0x10000, /**< one-shot decoder: mid-point fix at the corrupt plane */
  rvxJ2KDecKeepDst = 0x20000,       /**< attach does not clear the destination */
  rvxJ2KDecKeepReconBits = 0x40000, /**< one-shot decoder keeps bits below the last plane */
  rvxJ2KDecKeepFlags = 0x80000,     /**< attach does not clear the flag buffer */
  rvxJ2KDecCheckTerm = 0x100000     /**< check the MQ termination of every MQ segment */
};

/** The subband of a code block; selects the zero-coding contexts (any value
 *  other than HL and HH codes as LL/LH). */
typedef int32_t RvxiJ2KSubband;
/** The values of RvxiJ2KSubband. */
enum {
  rvxJ2KSubbandLL = 0, /**< low-pass both ways */
  rvxJ2KSubbandLH = 1, /**< vertical high-pass (LL contexts) */
  rvxJ2KSubbandHL = 2, /**< horizontal high-pass */
  rvxJ2KSubbandHH = 3  /**< high-pass both ways */
};

/** Termination of MQ codeword segments (any other value: standard). */
typedef int32_t RvxiMQTermMode;
/** The values of RvxiMQTermMode. */
enum {
  rvxMQTermStandard = 0,    /**< the termination of ISO/IEC 15444-1 C.2.9 */
  rvxMQTermNearOptimal = 1, /**< the shortest termination the decoder still reads exactly */
  rvxMQTermPredictable = 2  /**< the predictable termination for error resilience */
};

/** The progressive decoder state: this fixed part (424 bytes), then the
 *  flag buffer on the next 32-byte boundary, in one block of the size that
 *  rvxiDecodeCBProgrGetStateSize_JPEG2K reports.  It holds its own address
 *  and the caller's destination: use it where it was made ready, never move
 *  or copy it.  The block may lie at any alignment: the record then starts
 *  at the block's first 8-byte boundary (within the reported size).  The
 *  fields are the decoder's; a caller only makes the record ready and
 *  passes it. */
typedef struct RvxiDecodeCBProgrState_JPEG2K {
  uint32_t tag;          /**< "PAMC" in memory order once made ready */
  int32_t* pDst;         /**< the attached destination plane */
  int32_t width;         /**< width of the attached code block */
  int32_t height;        /**< height of the attached code block */
  int32_t dstStep;       /**< destination row step in bytes */
  int32_t bitPlane;      /**< current bit plane */
  uint32_t planeOne;     /**< 1 << p of the current plane p */
  uint32_t planeHalfway; /**< (3 << p) >> 1 */
  uint32_t planeHalf;    /**< (1 << p) >> 1 */
  uint32_t planeMask;    /**< ~0 << (p + 1) */
  int32_t rowsDone;      /**< rows of the current stripe done by a pass */
  int32_t* pSample;      /**< pass cursor: current sample */
  int32_t* pColumn;      /**< pass cursor: current column of the stripe */
  int32_t* pStripe;      /**< pass cursor: current stripe */
  int32_t* pRowEnd;      /**< pass cursor: end of the current row */
  int32_t stripeStep;    /**< 4 x row step */
  const uint32_t* pZCTable; /**< zero-coding table of the subband */
  uint32_t* pFlagWord0;  /**< flag cursor of the current stripe */
  uint32_t* pFlagWord1;  /**< flag cursor of the current stripe's second word */
  int32_t flagStride2;   /**< 2 x flag-row stride S */
  int32_t flagOffs[6];   /**< -S, +S, -S-4, -S+4, +S-4, +S+4 in bytes */
  uint32_t* pFlags;      /**< start of the flag buffer */
  int32_t flagStride;    /**< S in bytes */
  uint32_t* pFlagsAligned; /**< the 32-byte-aligned flag-buffer start fixed by Init */
  const uint8_t* mqSeg;  /**< MQ decoder: the current segment */
  int32_t mqLen;         /**< MQ decoder: segment length in bytes */
  int32_t mqPos;         /**< MQ decoder: next byte */
  uint32_t mqA;          /**< MQ decoder: interval register A */
  uint32_t mqC;          /**< MQ decoder: code register C */
  uint32_t mqCT;         /**< MQ decoder: bit counter CT */
  uint32_t ctxState[19]; /**< state index of each of the 19 contexts */
  uint32_t ctxMPS[19];   /**< most probable symbol of each context */
  uint32_t mqMarker;     /**< MQ decoder: 1 once a marker has been met */
  const uint8_t* rawSeg; /**< raw reader: the current segment */
  int32_t rawLen;        /**< raw reader: segment length in bytes */
  int32_t rawPos;        /**< raw reader: next byte */
  int32_t rawBitIndex;   /**< raw reader: next bit; -1: no bit left in the current byte */
  uint8_t rawByte;       /**< raw reader: the current byte */
  uint32_t nextPassKind; /**< kind of the next pass to decode (0: start) */
  int32_t passCounter;   /**< passes still to decode */
  int32_t rawThreshold;  /**< T: planes below it are raw with bypass */
  uint32_t styleFlags;   /**< the RvxiJ2KCodeStyleFlags given to attach */
  uint32_t errorLatch;   /**< 1 after corrupt data */
  uint32_t attached;     /**< 1 once a code block is attached */
  int32_t maxWidth;      /**< the width given to InitAlloc; wider blocks are refused (0 after Init: not known) */
  int32_t maxHeight;     /**< the height given to InitAlloc; higher blocks are refused (0 after Init) */
  uint32_t seal;         /**< check word over the destination, its size and the maximum size */
} RvxiDecodeCBProgrState_JPEG2K;

/** The coder record of the encoder (made with the encoder state; its fields
 *  are the encoder's). */
typedef struct RvxiMQEncoder_JPEG2K {
  uint32_t queue[16];        /**< finished bytes waiting for delivery */
  uint32_t queueCount;       /**< bytes in the queue */
  uint32_t queueRead;        /**< index of the next byte to deliver */
  uint32_t B;                /**< byte register (may still take a carry) */
  uint32_t dummyPending;     /**< 1 while the segment's initial byte is not yet skipped */
  uint32_t A;                /**< interval register */
  uint32_t C;                /**< code register; bit 27 carries into B */
  uint32_t CT;               /**< bits left before the next byte out */
  uint32_t ctxState[19];     /**< state index of each context */
  uint32_t ctxMPS[19];       /**< most probable symbol of each context */
  uint32_t byteOutCount;     /**< bytes out in the current MQ segment */
  uint32_t rawAfterFF;       /**< 1 if the last raw byte was 0xFF */
  uint32_t rawPartial;       /**< bits of the raw byte being assembled */
  uint32_t rawBitPos;        /**< next raw bit to fill (7, or 6 after an 0xFF) */
  const uint8_t* pDecision;  /**< decisions of the pass being stored */
  const uint8_t* pContext;   /**< contexts of the pass being stored */
  uint32_t passDecisions;    /**< decisions of the pass being stored */
  uint32_t nextDecision;     /**< next decision of that pass to code */
  uint32_t passBytes;        /**< bytes delivered for that pass */
  uint32_t codedSinceReset;  /**< 1 once a decision was coded since the last reset */
  uint32_t termMode;         /**< the RvxiMQTermMode of the last load */
  uint32_t curPassRaw;       /**< 1 if the pass being stored is raw */
  uint8_t* pContextBuf;      /**< owned: one context byte per recorded decision */
  uint8_t* pDecisionBuf;     /**< owned: one decision byte per recorded decision */
  int32_t passCount;         /**< passes of the loaded code block */
  int32_t decisions[110];    /**< decisions (or raw bits) of each pass */
  int32_t bytes[110];        /**< bytes delivered while each pass was stored */
  int32_t raw[110];          /**< 1 if the pass is raw, 0 if MQ */
  int32_t rate[110];         /**< rate of each pass */
  int32_t bytesBeforePass;   /**< bytes stored before the pass being stored */
  int32_t writePos;          /**< next free index of the two buffers while modelling */
  int32_t passStart;         /**< first index of the current pass */
  int32_t outputPass;        /**< index of the pass being stored */
  uint32_t resetCtx;         /**< rvxJ2KStyleResetCtx of the load's flags */
  uint32_t termAll;          /**< rvxJ2KStyleTermAll of the load's flags */
} RvxiMQEncoder_JPEG2K;

/** The encoder state, made only by rvxiEncodeInitAlloc_JPEG2K and released
 *  by rvxiEncodeFree_JPEG2K (its fields are the encoder's). */
typedef struct RvxiEncodeState_JPEG2K {
  uint32_t tag;               /**< "DSML" in memory order once complete */
  RvxiMQEncoder_JPEG2K* pCoder; /**< owned coder record */
  int64_t dist[109];          /**< distortion reduction per pass, 13 fraction bits (64 bits: no block overflows it) */
  int32_t exp[109];           /**< its power-of-two exponent */
  int32_t planeExp;           /**< exponent of the plane being modelled */
  const int32_t* pDistTable;  /**< distortion table of the pass being modelled */
  uint32_t indexMask;         /**< 63 (significance) or 127 (refinement) table index mask */
  int32_t passCounter;        /**< passes modelled so far */
  uint32_t lastPlaneLossless; /**< rvxJ2KStyleLastPlaneLossless of the load's flags */
  uint32_t rightShift;        /**< max(p - 6, 0) for plane p */
  uint32_t leftShift;         /**< max(6 - p, 0) for plane p */
  int32_t lowestPlane;        /**< 31 - magnBits */
  uint32_t* pFlags;           /**< owned flag buffer */
  int32_t maxWidth;           /**< the size given to InitAlloc; larger blocks are refused */
  int32_t maxHeight;          /**< the height given to InitAlloc */
  uint32_t seal;              /**< check word over the owned blocks and the maximum size */
  uint32_t coderSeal;         /**< check word over the coder record's buffers */
} RvxiEncodeState_JPEG2K;

/** The size in bytes of a progressive decoder state
 *  (rvxiDecodeCBProgrGetStateSize_JPEG2K) or of the work buffer of
 *  rvxiDecodeCodeBlock_JPEG2K_1u32s_C1R (rvxiDecodeGetBufSize_JPEG2K) for
 *  code blocks up to a size: S x ((h + 1) / 2 + 2) + 472 with S = 4w + 8
 *  rounded up to a multiple of 32.  A state serves any code block no larger
 *  than the size it was made for (attach cannot check this).
 *  @param codeBlockMaxSize the largest code block, width and height at least 1
 *  @param pStateSize       receives the size
 *  @return rvxStatusOk; width or height < 1 rvxStatusBadSize, then the
 *          pointer null rvxStatusNullPointer; a size above INT32_MAX
 *          rvxStatusBadSize. */
RVXJ_API RvxStatus rvxiDecodeCBProgrGetStateSize_JPEG2K(RvxiRoiSize codeBlockMaxSize, int* pStateSize);
/** The work-buffer size of rvxiDecodeCodeBlock_JPEG2K_1u32s_C1R for code
 *  blocks up to a size; the same value and checks as
 *  rvxiDecodeCBProgrGetStateSize_JPEG2K.
 *  @param codeBlockMaxSize the largest code block, width and height at least 1
 *  @param pSize            receives the size
 *  @return rvxStatusOk, rvxStatusBadSize or rvxStatusNullPointer as
 *          rvxiDecodeCBProgrGetStateSize_JPEG2K. */
RVXJ_API RvxStatus rvxiDecodeGetBufSize_JPEG2K(RvxiRoiSize codeBlockMaxSize, int* pSize);
/** Makes a progressive decoder state ready in caller memory of at least the
 *  size rvxiDecodeCBProgrGetStateSize_JPEG2K reports: writes the tag, marks
 *  it not attached and fixes the flag buffer's aligned start.
 *  @param pState the state
 *  @return rvxStatusOk; null rvxStatusNullPointer. */
RVXJ_API RvxStatus rvxiDecodeCBProgrInit_JPEG2K(RvxiDecodeCBProgrState_JPEG2K* pState);
/** Allocates a progressive decoder state (from the core library) for code
 *  blocks up to a size and makes it ready; release it with
 *  rvxiDecodeCBProgrFree_JPEG2K.
 *  @param ppState          receives the state (null when allocation fails)
 *  @param codeBlockMaxSize the largest code block, width and height at least 1
 *  @return rvxStatusOk; ppState null rvxStatusNullPointer, a size < 1
 *          rvxStatusBadSize, no memory rvxStatusNoMemory. */
RVXJ_API RvxStatus rvxiDecodeCBProgrInitAlloc_JPEG2K(RvxiDecodeCBProgrState_JPEG2K** ppState,
                                                     RvxiRoiSize codeBlockMaxSize);
/** Releases a state from rvxiDecodeCBProgrInitAlloc_JPEG2K.
 *  @param pState the state
 *  @return rvxStatusOk; null rvxStatusNullPointer, wrong tag
 *          rvxStatusBadState. */
RVXJ_API RvxStatus rvxiDecodeCBProgrFree_JPEG2K(RvxiDecodeCBProgrState_JPEG2K* pState);
/** Attaches a code block to a progressive decoder state: stores the
 *  destination, clears it (h rows of 4w bytes; not with rvxJ2KDecKeepDst)
 *  and the flag buffer (not with rvxJ2KDecKeepFlags), loads the initial
 *  contexts, selects the subband's zero-coding contexts and sets the current
 *  plane to N - 1 and the pass counter to 0.  The destination is written by
 *  every later step of this code block.
 *  @param pDst           destination plane of 32-bit sign-magnitude samples
 *  @param dstStep        destination row step in bytes, at least 1
 *  @param codeBlockSize  the code block, width and height at least 1 and at
 *                        most the size the state was made for (an InitAlloc
 *                        state refuses a larger one)
 *  @param pState         the state
 *  @param subband        selects the zero-coding contexts
 *  @param sfBits         N, the number of coded bit planes, at most 31 (0 or
 *                        less decodes nothing)
 *  @param codeStyleFlags RvxiJ2KCodeStyleFlags of the code block
 *  @return rvxStatusOk; checks in order: pState null rvxStatusNullPointer,
 *          wrong tag or changed fields rvxStatusBadState, pDst null
 *          rvxStatusNullPointer,
 *          dstStep < 1 rvxStatusBadStep, height or width < 1
 *          rvxStatusBadSize, a block wider or higher than an InitAlloc
 *          state was made for rvxStatusBadSize, sfBits above 31
 *          rvxStatusOutOfRange. */
RVXJ_API RvxStatus rvxiDecodeCBProgrAttach_JPEG2K_32s_C1R(int32_t* pDst, int dstStep,
                                                          RvxiRoiSize codeBlockSize,
                                                          RvxiDecodeCBProgrState_JPEG2K* pState,
                                                          RvxiJ2KSubband subband, int sfBits,
                                                          int codeStyleFlags);
/** Sets the number of coding passes still to decode (set it after every
 *  attach; below 1 decodes nothing).
 *  @param nPasses passes to decode
 *  @param pState  the state
 *  @return rvxStatusOk; pState null rvxStatusNullPointer, wrong tag
 *          rvxStatusBadState. */
RVXJ_API RvxStatus rvxiDecodeCBProgrSetPassCounter_JPEG2K(int nPasses,
                                                          RvxiDecodeCBProgrState_JPEG2K* pState);
/** Reads the number of coding passes not yet decoded.
 *  @param pState             the state
 *  @param pNOfResidualPasses receives the count
 *  @return rvxStatusOk; either pointer null rvxStatusNullPointer, wrong tag
 *          rvxStatusBadState. */
RVXJ_API RvxStatus rvxiDecodeCBProgrGetPassCounter_JPEG2K(RvxiDecodeCBProgrState_JPEG2K* pState,
                                                          int* pNOfResidualPasses);
/** Reads the current bit plane (after corrupt data: the plane of the pass
 *  that found it).
 *  @param pState       the state
 *  @param pBitPlaneNum receives the plane
 *  @return rvxStatusOk; pState null rvxStatusNullPointer, wrong tag
 *          rvxStatusBadState, pBitPlaneNum null rvxStatusNullPointer. */
RVXJ_API RvxStatus rvxiDecodeCBProgrGetCurBitPlaneNum_JPEG2K(RvxiDecodeCBProgrState_JPEG2K* pState,
                                                             int* pBitPlaneNum);
/** Decodes the passes of one codeword segment into the attached
 *  destination (MQ or raw by the pass kinds and flags), up to the pass
 *  counter.  Bytes at or past srcLen read as 0xFF; a length below 1 is an
 *  empty segment.  Corrupt data (a wrong segmentation symbol or termination)
 *  is latched: this and every later step return rvxStatusCorruptCodeBlock
 *  until the next attach; what was decoded stays.
 *  @param pSrc   the segment bytes
 *  @param srcLen the segment length in bytes
 *  @param pState the state
 *  @return rvxStatusOk (also when no pass is left); rvxStatusCorruptCodeBlock;
 *          checks in order: pSrc or pState null rvxStatusNullPointer, wrong
 *          tag rvxStatusBadState, not attached rvxStatusNotAttached, error
 *          latched rvxStatusCorruptCodeBlock; then, when a pass is due, fields
 *          changed since attach rvxStatusBadState. */
RVXJ_API RvxStatus rvxiDecodeCBProgrStep_JPEG2K(const uint8_t* pSrc, int srcLen,
                                                RvxiDecodeCBProgrState_JPEG2K* pState);

/** Decodes a whole code block in one call: Init, Attach, SetPassCounter and
 *  one Step per segment of a progressive state placed in pBuffer, then, on
 *  corrupt data, the mid-point fix of rvxJ2KDecMidPointAtError, and unless
 *  rvxJ2KDecKeepReconBits the bits below the last decoded plane cleared.
 *  @param pSrc           all segments one after another
 *  @param pDst           destination plane of 32-bit sign-magnitude samples
 *  @param dstStep        destination row step in bytes, at least 1
 *  @param codeBlockSize  the code block, width and height at least 1
 *  @param subband        selects the zero-coding contexts
 *  @param sfBits         N, the number of coded bit planes, at most 31
 *  @param nOfPasses      coding passes to decode
 *  @param pTermLenList   the length of each segment (each 0 or more, their
 *                        sum within pSrc)
 *  @param nOfTermPasses  the number of segments
 *  @param codeStyleFlags RvxiJ2KCodeStyleFlags of the code block
 *  @param pErrorBitPlane receives the corrupt plane on
 *                        rvxStatusCorruptCodeBlock (may be null)
 *  @param pBuffer        work buffer of rvxiDecodeGetBufSize_JPEG2K bytes
 *                        (any alignment)
 *  @return rvxStatusOk; rvxStatusCorruptCodeBlock; checks in order: pSrc or
 *          pBuffer null rvxStatusNullPointer, height or width < 1
 *          rvxStatusBadSize, pTermLenList or pDst null rvxStatusNullPointer,
 *          dstStep < 1 rvxStatusBadStep, sfBits above 31
 *          rvxStatusOutOfRange. */
RVXJ_API RvxStatus rvxiDecodeCodeBlock_JPEG2K_1u32s_C1R(
    const uint8_t* pSrc, int32_t* pDst, int dstStep, RvxiRoiSize codeBlockSize,
    RvxiJ2KSubband subband, int sfBits, int nOfPasses, const int* pTermLenList,
    int nOfTermPasses, int codeStyleFlags, int* pErrorBitPlane, uint8_t* pBuffer);

/* Encoder: model a code block (Load), pull its codeword (StoreBits, any
 * buffer sizes), then rates, distortions and segment lengths per pass. */

/** Allocates an encoder state (from the core library) for code blocks up to
 *  a size: the state, its coder record and its decision, context and flag
 *  buffers.
 *  @param ppState          receives the state (null on failure)
 *  @param codeBlockMaxSize the largest code block, width and height at least 1
 *  @return rvxStatusOk; ppState null rvxStatusNullPointer, a size < 1
 *          rvxStatusBadSize, no memory rvxStatusNoMemory (nothing left
 *          allocated). */
RVXJ_API RvxStatus rvxiEncodeInitAlloc_JPEG2K(RvxiEncodeState_JPEG2K** ppState,
                                              RvxiRoiSize codeBlockMaxSize);
/** Releases an encoder state and its buffers (the tag is not checked; a
 *  record whose owned addresses were changed is left alone).
 *  @param pState the state
 *  @return rvxStatusOk; null rvxStatusNullPointer; changed owned addresses
 *          rvxStatusBadState (nothing released). */
RVXJ_API RvxStatus rvxiEncodeFree_JPEG2K(RvxiEncodeState_JPEG2K* pState);
/** Models one code block: runs the three coding passes over every plane
 *  from the highest nonzero one down to 31 - magnBits, records the decisions
 *  and the distortion reduction of each pass, and resets the coder for
 *  rvxiEncodeStoreBits_JPEG2K_1u.
 *  @param pSrc           coefficients in 32-bit sign-magnitude
 *  @param srcStep        source row step in bytes, at least 1
 *  @param codeBlockSize  the code block, width and height at least 1 and at
 *                        most the size given to InitAlloc
 *  @param pState         the encoder state
 *  @param subband        selects the zero-coding contexts
 *  @param magnBits       magnitude bit planes of the subband, at most 31
 *                        (lowest coded plane 31 - magnBits)
 *  @param mqTermType     RvxiMQTermMode of the segments
 *  @param mqRateAppr     not read
 *  @param codeStyleFlags RvxiJ2KCodeStyleFlags (the encoder flags 1-32;
 *                        other bits ignored)
 *  @param pSfBits        receives the bit length of the largest magnitude
 *  @param pNOfPasses     receives the pass count
 *  @param pNOfTermPasses receives the number of terminated segments
 *  @return rvxStatusOk; checks in order: pState null rvxStatusNullPointer,
 *          wrong tag or changed fields rvxStatusBadState, an output pointer
 *          null
 *          rvxStatusNullPointer, height or width < 1 rvxStatusBadSize, pSrc
 *          null rvxStatusNullPointer, srcStep < 1 rvxStatusBadStep, a block
 *          larger than the InitAlloc size rvxStatusBadSize, magnBits above
 *          31 rvxStatusOutOfRange. */
RVXJ_API RvxStatus rvxiEncodeLoadCodeBlock_JPEG2K_32s_C1R(
    const int32_t* pSrc, int srcStep, RvxiRoiSize codeBlockSize, RvxiEncodeState_JPEG2K* pState,
    RvxiJ2KSubband subband, int magnBits, RvxiMQTermMode mqTermType, int mqRateAppr,
    int codeStyleFlags, int* pSfBits, int* pNOfPasses, int* pNOfTermPasses);
/** Writes the next bytes of the loaded block's codeword, as many as fit;
 *  call again with more room until *pIsNotFinish is 0 (a full destination is
 *  not an error and loses nothing).
 *  @param pDst          destination bytes
 *  @param pDstLen       in: the room, at least 1; out: the bytes written
 *  @param pState        the encoder state
 *  @param pIsNotFinish  receives 1 while some pass is not complete, else 0
 *  @return rvxStatusOk; checks in order: pState null rvxStatusNullPointer,
 *          wrong tag rvxStatusBadState, pDst, pDstLen or pIsNotFinish null
 *          rvxStatusNullPointer, *pDstLen < 1 rvxStatusBadSize; a coder
 *          record whose fields were changed rvxStatusBadState. */
RVXJ_API RvxStatus rvxiEncodeStoreBits_JPEG2K_1u(uint8_t* pDst, int* pDstLen,
                                                 RvxiEncodeState_JPEG2K* pState,
                                                 int* pIsNotFinish);
/** The distortion reduction of passes 0..passNumber of the loaded block,
 *  summed in double precision (available once the block is loaded).
 *  @param pState     the encoder state
 *  @param passNumber 0 .. pass count - 1
 *  @param pDist      receives the sum
 *  @return rvxStatusOk; pState null rvxStatusNullPointer, wrong tag
 *          (or changed fields, a pass count above 109) rvxStatusBadState,
 *          pDist null rvxStatusNullPointer, a pass outside
 *          the range rvxStatusBadPassIndex. */
RVXJ_API RvxStatus rvxiEncodeGetDist_JPEG2K(const RvxiEncodeState_JPEG2K* pState, int passNumber,
                                            double* pDist);
/** The rate (bytes of the codeword up to the end of the pass) of one pass;
 *  final once rvxiEncodeStoreBits_JPEG2K_1u has finished.
 *  @param pState     the encoder state
 *  @param passNumber 0 .. pass count - 1
 *  @param pRate      receives the rate
 *  @return rvxStatusOk; pState null rvxStatusNullPointer, wrong tag
 *          (or changed fields, a pass count above 109) rvxStatusBadState,
 *          pRate null rvxStatusNullPointer, a pass outside
 *          the range rvxStatusBadPassIndex. */
RVXJ_API RvxStatus rvxiEncodeGetRate_JPEG2K(const RvxiEncodeState_JPEG2K* pState, int passNumber,
                                            int* pRate);
/** The length in bytes of one terminated segment (with rvxJ2KStyleTermAll
 *  one per pass); final once rvxiEncodeStoreBits_JPEG2K_1u has finished.
 *  @param pState     the encoder state
 *  @param passNumber the segment, 0 .. segment count - 1
 *  @param pPassLen   receives the length
 *  @return rvxStatusOk; pState null rvxStatusNullPointer, wrong tag
 *          (or changed fields, a pass count above 109) rvxStatusBadState,
 *          pPassLen null rvxStatusNullPointer, a segment
 *          outside the range rvxStatusBadPassIndex. */
RVXJ_API RvxStatus rvxiEncodeGetTermPassLen_JPEG2K(const RvxiEncodeState_JPEG2K* pState,
                                                   int passNumber, int* pPassLen);

/* ------------------------------------------------------------------------ */
/* JPEG XR photo core transform                                             */
/* ------------------------------------------------------------------------ */

/* The 4x4 photo core transform (ITU-T T.832) in place on every 4x4 block of
 * a 16x16, 8x16 (8 wide, 16 high) or 8x8 area, or of a whole plane whose
 * width and height are multiples of 4, blocks in row order.  The step is an
 * unsigned byte count of at least the byte width of the area's rows.
 * Integer forms wrap on overflow and invert exactly (the HDP_32s and
 * JPEGXR_32s names compute the same results); the float forms follow
 * single precision.  Every call runs on the calling thread. */

/** @{ */
/** Forward (PCTFwd) or inverse (PCTInv) photo core transform of a 16x16,
 *  8x16 (8 wide, 16 high) or 8x8 area in place.
 *
 *  Covers rvxiPCTFwd16x16_HDP_32s_C1IR, rvxiPCTFwd16x16_JPEGXR_16s_C1IR,
 *  rvxiPCTFwd16x16_JPEGXR_32f_C1IR, rvxiPCTFwd16x16_JPEGXR_32s_C1IR,
 *  rvxiPCTFwd8x16_HDP_32s_C1IR, rvxiPCTFwd8x16_JPEGXR_16s_C1IR,
 *  rvxiPCTFwd8x16_JPEGXR_32f_C1IR, rvxiPCTFwd8x16_JPEGXR_32s_C1IR,
 *  rvxiPCTFwd8x8_HDP_32s_C1IR, rvxiPCTFwd8x8_JPEGXR_16s_C1IR,
 *  rvxiPCTFwd8x8_JPEGXR_32f_C1IR, rvxiPCTFwd8x8_JPEGXR_32s_C1IR and the
 *  twelve rvxiPCTInv forms of the same shapes and types.
 *  @param pSrcDst    the area's first sample, transformed in place
 *  @param srcDstStep row step in bytes, at least the area's row width in
 *                    bytes (16 or 8 samples), compared unsigned
 *  @return rvxStatusOk; pSrcDst null rvxStatusNullPointer, then a step below
 *          the row width rvxStatusBadStep (nothing written). */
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
/** @} */
/** @{ */
/** Forward (PCTFwd) or inverse (PCTInv) photo core transform of every 4x4
 *  block of a whole plane in place.
 *
 *  Covers rvxiPCTFwd_HDP_32s_C1IR, rvxiPCTFwd_JPEGXR_16s_C1IR,
 *  rvxiPCTFwd_JPEGXR_32f_C1IR, rvxiPCTFwd_JPEGXR_32s_C1IR,
 *  rvxiPCTInv_HDP_32s_C1IR, rvxiPCTInv_JPEGXR_16s_C1IR,
 *  rvxiPCTInv_JPEGXR_32f_C1IR and rvxiPCTInv_JPEGXR_32s_C1IR.
 *  @param pSrcDst    the plane's first sample, transformed in place
 *  @param srcDstStep row step in bytes, at least width x sample size
 *  @param roiSize    the plane, width and height positive multiples of 4
 *  @return rvxStatusOk; checks in order: pSrcDst null rvxStatusNullPointer,
 *          width or height < 1 rvxStatusBadSize, a step below the row width
 *          rvxStatusBadStep, width or height not a multiple of 4
 *          rvxStatusBadSize (nothing written). */
RVXJ_API RvxStatus rvxiPCTFwd_HDP_32s_C1IR(int32_t* pSrcDst, uint32_t srcDstStep,
                                           RvxiRoiSize roiSize);
RVXJ_API RvxStatus rvxiPCTFwd_JPEGXR_16s_C1IR(int16_t* pSrcDst, uint32_t srcDstStep,
                                              RvxiRoiSize roiSize);
RVXJ_API RvxStatus rvxiPCTFwd_JPEGXR_32f_C1IR(float* pSrcDst, uint32_t srcDstStep,
                                              RvxiRoiSize roiSize);
RVXJ_API RvxStatus rvxiPCTFwd_JPEGXR_32s_C1IR(int32_t* pSrcDst, uint32_t srcDstStep,
                                              RvxiRoiSize roiSize);
RVXJ_API RvxStatus rvxiPCTInv_HDP_32s_C1IR(int32_t* pSrcDst, uint32_t srcDstStep,
                                           RvxiRoiSize roiSize);
RVXJ_API RvxStatus rvxiPCTInv_JPEGXR_16s_C1IR(int16_t* pSrcDst, uint32_t srcDstStep,
                                              RvxiRoiSize roiSize);
RVXJ_API RvxStatus rvxiPCTInv_JPEGXR_32f_C1IR(float* pSrcDst, uint32_t srcDstStep,
                                              RvxiRoiSize roiSize);
RVXJ_API RvxStatus rvxiPCTInv_JPEGXR_32s_C1IR(int32_t* pSrcDst, uint32_t srcDstStep,
                                              RvxiRoiSize roiSize);
/** @} */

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
 * words of what it codes.  Every coder checks its position first among its
 * stream arguments: ppStream, *ppStream, pAcc or pCount null
 * (rvxStatusNullPointer), then *pCount above 32 (rvxStatusOutOfRange).
 *
 * Coefficient numbers 0-15 of a 4x4 block sit at (column, row) 0 (0,0),
 * 1 (1,0), 2 (0,1), 3 (1,1), 4 (3,0), 5 (2,0), 6 (3,1), 7 (2,1), 8 (0,3),
 * 9 (1,3), 10 (0,2), 11 (1,2), 12 (3,3), 13 (2,3), 14 (3,2), 15 (2,2);
 * lowpass arrays of 16 values are indexed by that number.
 *
 * A chroma argument selects the luma tables when 0 and the chroma tables
 * otherwise.  A level whose magnitude exceeds 2^30 + 1 (beyond the escape
 * code: in the 32-bit block encoders a coefficient above 2^30 + 1 in
 * magnitude with modelBits 0, -2^31 included) is refused with
 * rvxStatusOutOfRange, and nothing is written.  Every call runs on the
 * calling thread. */

/** One adaptive code table: alphabet size, current code, whether it has
 *  been adapted once, and the bounds of the discriminant tests. */
typedef struct RvxiAdaptiveVLC_JPEGXR {
  int32_t type;        /**< alphabet size: 4, 5, 6, 7, 8 or 12 */
  int32_t tableIndex;  /**< the code table in use */
  int32_t initialised; /**< 1 once the table has been adapted */
  int32_t upperBound;  /**< discriminant bound that moves to the next code */
  int32_t lowerBound;  /**< discriminant bound that moves to the previous code */
} RvxiAdaptiveVLC_JPEGXR;

/** One place of a scan order. */
typedef struct RvxiScanEntry_JPEGXR {
  uint32_t total; /**< nonzero coefficients met at this place since the last reset */
  uint32_t pos;   /**< the coefficient number at this place */
  uint32_t x;     /**< its column */
  uint32_t y;     /**< its row */
} RvxiScanEntry_JPEGXR;

/** The adaptive state of one coding sequence, in caller memory of at least
 *  the size rvxiVLCGetStateSize_JPEGXR reports, made ready by
 *  rvxiVLCInit_JPEGXR.  It holds the address of one of its own scan arrays
 *  and addresses of the library's constant tables: use it where it was made
 *  ready, never a moved or copied record.  The coders bound every field
 *  they use (codes by tableIndex within the alphabet, scan places within
 *  the block); a pScan that is not one of the record's own three orders
 *  makes the 4x4 coders return rvxStatusBadState with nothing written. */
typedef struct RvxiVLCState_JPEGXR {
  RvxiScanEntry_JPEGXR* pScan;        /**< scan order of the 4x4 block coders */
  const uint32_t* pEncodeTable[21];   /**< current encode table of each code table */
  const int32_t* pDelta1[21];         /**< first discriminant increments of each */
  const int32_t* pDelta2[21];         /**< second discriminant increments of each */
  const int16_t* pDecodeTable[21];    /**< current decode table of each */
  RvxiAdaptiveVLC_JPEGXR vlc[21];     /**< the 21 adaptive code tables */
  int32_t disc1[21];                  /**< first discriminant of each */
  int32_t disc2[21];                  /**< second discriminant of each */
  RvxiScanEntry_JPEGXR scanLowpass[16]; /**< scan order 2 (lowpass) */
  RvxiScanEntry_JPEGXR scanOrder1[16];  /**< scan order 1 */
  RvxiScanEntry_JPEGXR scanOrder0[16];  /**< scan order 0 */
} RvxiVLCState_JPEGXR;

/** A run of non-significant positions and the level that ends it. */
typedef struct RvxiRunLevelPair_JPEGXR {
  int32_t run;   /**< positions skipped before the level */
  int32_t level; /**< the signed level */
} RvxiRunLevelPair_JPEGXR;

/** The size in bytes of a VLC state in caller memory: 2208.
 *  @param pSize receives the size
 *  @return rvxStatusOk; null rvxStatusNullPointer. */
RVXJ_API RvxStatus rvxiVLCGetStateSize_JPEGXR(int32_t* pSize);
/** Makes a VLC state ready: every code table at its initial code (through
 *  rvxiVLCAdapt_JPEGXR), pScan at the lowpass order (rvxiVLCScanSet_JPEGXR
 *  with order 2); scan totals are set by rvxiVLCScanReset_JPEGXR.
 *  @param pState the state
 *  @return rvxStatusOk; null rvxStatusNullPointer. */
RVXJ_API RvxStatus rvxiVLCInit_JPEGXR(RvxiVLCState_JPEGXR* pState);
/** Adapts a group of code tables by their discriminants: group 0 is
 *  table 0 and the lowpass tables 5-12, group 1 the 4x4 tables 13-20.
 *  @param pState the state
 *  @param group  0 or 1
 *  @return rvxStatusOk; pState null rvxStatusNullPointer, another group
 *          rvxStatusOutOfRange. */
RVXJ_API RvxStatus rvxiVLCAdapt_JPEGXR(RvxiVLCState_JPEGXR* pState, int32_t group);
/** @{ */
/** Scan orders: rvxiVLCScanSet_JPEGXR selects the order that the 4x4 block
 *  coders use, rvxiVLCScanReset_JPEGXR sets an order's totals back to their
 *  initial values (order 0, 1, or 2 for the lowpass order).
 *  @param pState the state
 *  @param order  0, 1 or 2
 *  @return rvxStatusOk; pState null rvxStatusNullPointer, another order
 *          rvxStatusOutOfRange. */
RVXJ_API RvxStatus rvxiVLCScanSet_JPEGXR(RvxiVLCState_JPEGXR* pState, int32_t order);
RVXJ_API RvxStatus rvxiVLCScanReset_JPEGXR(RvxiVLCState_JPEGXR* pState, int32_t order);
/** @} */

/** @{ */
/** Run/level decoding of the 15 AC places of a 4x4 block through the
 *  current scan order; every level is multiplied by scale
 *  (modulo 2^32) and stored at its coefficient's place.  The DC is neither
 *  read nor written.
 *
 *  Covers rvxiVLCDecode4x4_JPEGXR_1u16s_C1R and
 *  rvxiVLCDecode4x4_JPEGXR_1u32s_C1R.
 *  @param ppStream in/out bit position: the next word to load
 *  @param pAcc     in/out bit position: the accumulator
 *  @param pCount   in/out bit position: its valid bits, at most 32
 *  @param scale    multiplier of every level
 *  @param pDst     the block's coefficient 0, rows dstStep bytes apart
 *  @param dstStep  row step in bytes
 *  @param chroma   0: luma tables, otherwise chroma tables
 *  @param pNum     receives the number of coefficients, or 16 when the
 *                  stream announces more than the block can hold (corrupt)
 *  @param pState   the VLC state
 *  @return rvxStatusOk; checks in order: pState, pDst or pNum null
 *          rvxStatusNullPointer, the position checks, a pScan that is not
 *          one of the state's orders rvxStatusBadState. */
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
/** @} */

/** @{ */
/** Run/level encoding of the 15 AC places of a 4x4 block through the
 *  current scan order, above modelBits, also writing the FlexBits list for
 *  rvxiFLCEncode4x4_JPEGXR_16s1u_C1R in list mode (entries 1-15 by
 *  coefficient number, trimBits low bits dropped).
 *
 *  Covers rvxiVLCEncode4x4Flex_JPEGXR_16s1u_C1R and
 *  rvxiVLCEncode4x4Flex_JPEGXR_32s1u_C1R.
 *  @param pSrc      the block's coefficient 0, rows srcStep bytes apart
 *  @param srcStep   row step in bytes
 *  @param chroma    0: luma tables, otherwise chroma tables
 *  @param modelBits bits below the coded levels, 0-15
 *  @param trimBits  low bits dropped from the FlexBits, 0-15
 *  @param pFlexBits receives the FlexBits list, 16 entries
 *  @param ppStream  in/out bit position: the next byte to write
 *  @param pAcc      in/out bit position: the pending bits
 *  @param pCount    in/out bit position: their number
 *  @param pNum      receives the number of coded coefficients (0 writes no
 *                   symbol)
 *  @param pState    the VLC state
 *  @return rvxStatusOk; checks in order: pState, pSrc, pNum, pFlexBits null
 *          rvxStatusNullPointer, the position checks, trimBits then
 *          modelBits above 15 rvxStatusOutOfRange, a pScan that is not one
 *          of the state's orders rvxStatusBadState, then (32-bit forms) a
 *          level beyond the escape code rvxStatusOutOfRange; nothing is
 *          written on any of these. */
RVXJ_API RvxStatus rvxiVLCEncode4x4Flex_JPEGXR_16s1u_C1R(
    const int16_t* pSrc, uint32_t srcStep, uint32_t chroma, uint32_t modelBits, uint32_t trimBits,
    uint32_t* pFlexBits, uint8_t** ppStream, uint32_t* pAcc, uint32_t* pCount, int32_t* pNum,
    RvxiVLCState_JPEGXR* pState);
RVXJ_API RvxStatus rvxiVLCEncode4x4Flex_JPEGXR_32s1u_C1R(
    const int32_t* pSrc, uint32_t srcStep, uint32_t chroma, uint32_t modelBits, uint32_t trimBits,
    uint32_t* pFlexBits, uint8_t** ppStream, uint32_t* pAcc, uint32_t* pCount, int32_t* pNum,
    RvxiVLCState_JPEGXR* pState);
/** @} */
/** @{ */
/** Run/level encoding of the 15 AC places of a 4x4 block through the
 *  current scan order, above modelBits, without a FlexBits list.
 *
 *  Covers rvxiVLCEncode4x4_JPEGXR_16s1u_C1R and
 *  rvxiVLCEncode4x4_JPEGXR_32s1u_C1R.
 *  @param pSrc      the block's coefficient 0, rows srcStep bytes apart
 *  @param srcStep   row step in bytes
 *  @param chroma    0: luma tables, otherwise chroma tables
 *  @param modelBits bits below the coded levels, 0-15
 *  @param ppStream  in/out bit position: the next byte to write
 *  @param pAcc      in/out bit position: the pending bits
 *  @param pCount    in/out bit position: their number
 *  @param pNum      receives the number of coded coefficients (0 writes no
 *                   symbol)
 *  @param pState    the VLC state
 *  @return rvxStatusOk; checks in order: pState, pSrc, pNum null
 *          rvxStatusNullPointer, the position checks, modelBits above 15
 *          rvxStatusOutOfRange, a pScan that is not one of the state's
 *          orders rvxStatusBadState, then (32-bit forms) a level beyond the
 *          escape code rvxStatusOutOfRange; nothing is written on any of
 *          these. */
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
/** @} */

/** @{ */
/** Decoding of a chroma lowpass list with the lowpass tables:
 *  rvxiVLCDecodeDC420_JPEGXR_1u32s (4:2:0, 6 values in coded order) and
 *  rvxiVLCDecodeDC422_JPEGXR_1u32s (4:2:2, 14 values).  A list that runs
 *  past its last position is placed as far as it lies within and leaves
 *  *pNum unchanged.
 *  @param ppStream in/out bit position: the next word to load
 *  @param pAcc     in/out bit position: the accumulator
 *  @param pCount   in/out bit position: its valid bits, at most 32
 *  @param pDst     the 6 or 14 values (places not coded keep their value)
 *  @param pNum     receives the number of values
 *  @param pState   the VLC state
 *  @return rvxStatusOk; pState, pDst, pNum or ppStream null
 *          rvxStatusNullPointer, then the position checks. */
RVXJ_API RvxStatus rvxiVLCDecodeDC420_JPEGXR_1u32s(const uint16_t** ppStream, uint32_t* pAcc,
                                                   uint32_t* pCount, int32_t* pDst, int32_t* pNum,
                                                   RvxiVLCState_JPEGXR* pState);
RVXJ_API RvxStatus rvxiVLCDecodeDC422_JPEGXR_1u32s(const uint16_t** ppStream, uint32_t* pAcc,
                                                   uint32_t* pCount, int32_t* pDst, int32_t* pNum,
                                                   RvxiVLCState_JPEGXR* pState);
/** @} */
/** Decoding of one lowpass block: 16 values by coefficient number through
 *  the adaptive lowpass scan; index 0 and places not coded are left as they
 *  are.  A list that runs past its last position is placed as far as it
 *  lies within and leaves *pNum unchanged.
 *  @param ppStream in/out bit position: the next word to load
 *  @param pAcc     in/out bit position: the accumulator
 *  @param pCount   in/out bit position: its valid bits, at most 32
 *  @param pDst     the 16 values
 *  @param chroma   0: luma tables, otherwise chroma tables
 *  @param pNum     receives the number of values
 *  @param pState   the VLC state
 *  @return rvxStatusOk; pState, pDst, pNum or ppStream null
 *          rvxStatusNullPointer, then the position checks. */
RVXJ_API RvxStatus rvxiVLCDecodeDC444_JPEGXR_1u32s(const uint16_t** ppStream, uint32_t* pAcc,
                                                   uint32_t* pCount, int32_t* pDst, int32_t chroma,
                                                   int32_t* pNum, RvxiVLCState_JPEGXR* pState);

/** The scan of one lowpass block (16 values by coefficient number) into at
 *  most 15 run/level pairs above modelBits, with FlexBits values when
 *  modelBits > 0; it selects the lowpass scan order.
 *  @param pSrc      the 16 values
 *  @param modelBits bits below the coded levels, 0-15
 *  @param pFlexBits receives 16 FlexBits values
 *  @param pPairs    receives up to 15 pairs
 *  @param pNum      receives the number of pairs
 *  @param pState    the VLC state
 *  @return rvxStatusOk; pState, pSrc, pFlexBits, pPairs or pNum null
 *          rvxStatusNullPointer, modelBits above 15 rvxStatusOutOfRange. */
RVXJ_API RvxStatus rvxiVLCScan4x4DC_JPEGXR_32s(const int32_t* pSrc, uint32_t modelBits,
                                               uint32_t* pFlexBits, RvxiRunLevelPair_JPEGXR* pPairs,
                                               int32_t* pNum, RvxiVLCState_JPEGXR* pState);
/** @{ */
/** Encoding of a chroma lowpass list: rvxiVLCEncodeDC420_JPEGXR_32s1u (at
 *  most 6 pairs) and rvxiVLCEncodeDC422_JPEGXR_32s1u (at most 14); 0 pairs
 *  write nothing.
 *  @param pPairs   the run/level pairs
 *  @param numPairs their number
 *  @param ppStream in/out bit position: the next byte to write
 *  @param pAcc     in/out bit position: the pending bits
 *  @param pCount   in/out bit position: their number
 *  @param pState   the VLC state
 *  @return rvxStatusOk; pState, pPairs or ppStream null
 *          rvxStatusNullPointer, the position checks, more pairs than
 *          positions, or a list outside the positions (a negative run, a
 *          level 0 or beyond 2^30 + 1 in magnitude, runs and pairs needing
 *          more than the 6 or 14 positions) rvxStatusOutOfRange, before
 *          anything is written. */
RVXJ_API RvxStatus rvxiVLCEncodeDC420_JPEGXR_32s1u(const RvxiRunLevelPair_JPEGXR* pPairs,
                                                   uint32_t numPairs, uint8_t** ppStream,
                                                   uint32_t* pAcc, uint32_t* pCount,
                                                   RvxiVLCState_JPEGXR* pState);
RVXJ_API RvxStatus rvxiVLCEncodeDC422_JPEGXR_32s1u(const RvxiRunLevelPair_JPEGXR* pPairs,
                                                   uint32_t numPairs, uint8_t** ppStream,
                                                   uint32_t* pAcc, uint32_t* pCount,
                                                   RvxiVLCState_JPEGXR* pState);
/** @} */
/** Encoding of one lowpass block's list (from rvxiVLCScan4x4DC_JPEGXR_32s);
 *  0 pairs write nothing.
 *  @param pPairs   the run/level pairs
 *  @param numPairs their number, 0..16
 *  @param chroma   0: luma tables, otherwise chroma tables
 *  @param ppStream in/out bit position: the next byte to write
 *  @param pAcc     in/out bit position: the pending bits
 *  @param pCount   in/out bit position: their number
 *  @param pState   the VLC state
 *  @return rvxStatusOk; pState, pPairs or ppStream null
 *          rvxStatusNullPointer, the position checks, numPairs outside 0..16
 *          or a list outside the 15 positions (a negative run, a level 0 or
 *          beyond 2^30 + 1 in magnitude, too many positions)
 *          rvxStatusOutOfRange, before anything is written. */
RVXJ_API RvxStatus rvxiVLCEncodeDC444_JPEGXR_32s1u(const RvxiRunLevelPair_JPEGXR* pPairs,
                                                   int32_t numPairs, uint32_t chroma,
                                                   uint8_t** ppStream, uint32_t* pAcc,
                                                   uint32_t* pCount, RvxiVLCState_JPEGXR* pState);

/** @{ */
/** FlexBits of the 15 AC coefficients of a 4x4 block, nBits per
 *  coefficient: from the list of the Flex block encoders (fromList nonzero),
 *  or from the block itself: per coefficient c, t = |c| >> trimBits, the low
 *  nBits bits of t, then a sign bit whenever t is not 0, also when those
 *  nBits bits are 0; bits of t above nBits are dropped.  So a block decodes
 *  back with set mode (scale 2^trimBits gives sign * (t << trimBits))
 *  exactly when every |c| >> trimBits < 2^nBits.
 *
 *  Covers rvxiFLCEncode4x4_JPEGXR_16s1u_C1R and
 *  rvxiFLCEncode4x4_JPEGXR_32s1u_C1R.
 *  @param pSrc      the block's coefficient 0, rows srcStep bytes apart
 *  @param srcStep   row step in bytes
 *  @param pFlexBits the FlexBits list of a Flex block encoder (list mode;
 *                   checked for null in both modes)
 *  @param ppStream  in/out bit position: the next byte to write
 *  @param pAcc      in/out bit position: the pending bits
 *  @param pCount    in/out bit position: their number
 *  @param nBits     bits per coefficient, 0-15
 *  @param trimBits  low bits dropped (block mode), 0-15
 *  @param fromList  nonzero: list mode
 *  @return rvxStatusOk; pSrc, pFlexBits or ppStream null
 *          rvxStatusNullPointer, the position checks, nBits or trimBits
 *          above 15 rvxStatusOutOfRange. */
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
/** @} */
/** @{ */
/** FlexBits decoding of the 15 AC coefficients of a 4x4 block in place, a
 *  field of nBits per coefficient: refine (nonzero) adds f * scale away
 *  from zero to a nonzero value and sets a zero one with its sign bit; set
 *  (0) writes +-f * scale; a zero field leaves the value as it is.
 *
 *  Covers rvxiFLCDecode4x4_JPEGXR_1u16s_C1IR and
 *  rvxiFLCDecode4x4_JPEGXR_1u32s_C1IR.
 *  @param ppStream   in/out bit position: the next word to load
 *  @param pAcc       in/out bit position: the accumulator
 *  @param pCount     in/out bit position: its valid bits, at most 32
 *  @param pSrcDst    the block's coefficient 0, rows srcDstStep bytes apart
 *  @param srcDstStep row step in bytes
 *  @param nBits      bits per coefficient, 0-15
 *  @param scale      multiplier of every field
 *  @param refine     nonzero: refine mode; 0: set mode
 *  @return rvxStatusOk; pSrcDst or ppStream null rvxStatusNullPointer, the
 *          position checks, nBits above 15 rvxStatusOutOfRange. */
RVXJ_API RvxStatus rvxiFLCDecode4x4_JPEGXR_1u16s_C1IR(const uint16_t** ppStream, uint32_t* pAcc,
                                                      uint32_t* pCount, int16_t* pSrcDst,
                                                      uint32_t srcDstStep, uint32_t nBits,
                                                      int16_t scale, int32_t refine);
RVXJ_API RvxStatus rvxiFLCDecode4x4_JPEGXR_1u32s_C1IR(const uint16_t** ppStream, uint32_t* pAcc,
                                                      uint32_t* pCount, int32_t* pSrcDst,
                                                      uint32_t srcDstStep, uint32_t nBits,
                                                      uint32_t scale, int32_t refine);
/** @} */

/* ------------------------------------------------------------------------ */
/* Texture block compression (BC1-BC7)                                      */
/* ------------------------------------------------------------------------ */

/* Blocks: DXT1 (BC1) and BC4 take 8 bytes per 4x4 texels, DXT3 (BC2), DXT5
 * (BC3), BC5, BC6H and BC7 16 bytes, in the published layouts.  An image of
 * W x H pixels is ceil(W/4) x ceil(H/4) blocks one after another (row-major
 * block order, no gaps).  Steps are signed byte counts; a negative step
 * walks a bottom-up image.  Every call runs on the calling thread. */

/** @{ */
/** Texture decoders: the blocks of a W x H image into pixels; pixel (x, y)
 *  lies at pDst + y x dstStep + x x (bytes per pixel), and only the pixels
 *  of the region are written (blocks cut by the right or bottom edge are
 *  decoded aside and clipped).  Every block pattern decodes.
 *
 *  Covers rvxiTextureDecodeBlockToRGBA_DXT1_8u_C1C4R,
 *  rvxiTextureDecodeBlockToRGBA_DXT3_8u_C1C4R,
 *  rvxiTextureDecodeBlockToRGBA_DXT5_8u_C1C4R (R, G, B, A bytes),
 *  rvxiTextureDecodeBlockToRG_BC5_8u_C1C2R (R, G bytes),
 *  rvxiTextureDecodeBlock_BC4_8u_C1R (one byte),
 *  rvxiTextureDecodeBlockToRGBA_BC7_8u_C1C4R (R, G, B, A; a block whose
 *  first byte is 0, a reserved mode, decodes to transparent black),
 *  rvxiTextureDecodeBlockToRGB_BC6_16s_C1C3R and
 *  rvxiTextureDecodeBlockToRGB_BC6_16u_C1C3R (BC6H signed or unsigned form
 *  to three half-float bit patterns a pixel, R, G, B; reserved mode codes
 *  decode to zero).
 *  @param pSrc    ceil(W/4) x ceil(H/4) blocks
 *  @param pDst    pixel (0, 0) of the destination
 *  @param dstStep destination row step in bytes, not 0 (may be negative)
 *  @param roiSize the image, W x H, width and height at least 1
 *  @return rvxStatusOk; checks in order: pSrc or pDst null
 *          rvxStatusNullPointer, dstStep 0 rvxStatusBadStep, width or
 *          height < 1 rvxStatusBadSize. */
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
RVXJ_API RvxStatus rvxiTextureDecodeBlockToRGBA_BC7_8u_C1C4R(const uint8_t* pSrc, uint8_t* pDst, int dstStep,
                                                             RvxiRoiSize roiSize);
RVXJ_API RvxStatus rvxiTextureDecodeBlockToRGB_BC6_16s_C1C3R(const uint8_t* pSrc, int16_t* pDst, int dstStep,
                                                             RvxiRoiSize roiSize);
RVXJ_API RvxStatus rvxiTextureDecodeBlockToRGB_BC6_16u_C1C3R(const uint8_t* pSrc, uint16_t* pDst, int dstStep,
                                                             RvxiRoiSize roiSize);
/** @} */

/** @{ */
/** Texture encoders of whole images: row y of the source lies at pSrc + y
 *  x srcStep; blocks are written one after another in row-major block order
 *  (pDst receives ceil(W/4) x ceil(H/4) blocks); edge tiles repeat the last
 *  column and row.
 *
 *  Covers rvxiTextureEncodeBlockFromRGBA_DXT1_8u_C4C1R,
 *  rvxiTextureEncodeBlockFromRGBA_DXT3_8u_C4C1R,
 *  rvxiTextureEncodeBlockFromRGBA_DXT5_8u_C4C1R (R, G, B, A pixels),
 *  rvxiTextureEncodeBlock_BC4_8u_C1R (one byte a pixel),
 *  rvxiTextureEncodeBlockFromRG_BC5_8u_C2C1R (R, G pixels) and
 *  rvxiTextureEncodeBlockFromYCoCg_DXT5_8u_C3C1R (Y, Co, Cg pixels, chroma
 *  neutral at 128, into DXT5 blocks: Y in the alpha half, Co and Cg in the
 *  red and green fields of the colour half, the chroma scale code 0, 1 or 3
 *  in the blue field).
 *  @param pSrc    pixel (0, 0) of the source
 *  @param srcStep source row step in bytes, not 0 (may be negative)
 *  @param roiSize the image, W x H, width and height at least 1
 *  @param pDst    the blocks written
 *  @return rvxStatusOk; checks in order: pSrc or pDst null
 *          rvxStatusNullPointer, srcStep 0 rvxStatusBadStep, width or
 *          height < 1 rvxStatusBadSize. */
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
RVXJ_API RvxStatus rvxiTextureEncodeBlockFromYCoCg_DXT5_8u_C3C1R(const uint8_t* pSrc, int srcStep,
                                                                 RvxiRoiSize roiSize, uint8_t* pDst);
/** @} */

/** Parameters of one BC7 mode (the published values). */
typedef struct RvxiBC7ModeInfo {
  uint32_t subsetsMinus1;      /**< subsets - 1: 0, 1 or 2 */
  uint32_t partitionBits;      /**< bits of the partition number */
  uint32_t pBits;              /**< P-bits in the block */
  uint32_t rotationBits;       /**< bits of the channel rotation */
  uint32_t indexSelectionBits; /**< bits of the index selector */
  uint32_t indexBits;          /**< bits per primary index */
  uint32_t secondIndexBits;    /**< bits per secondary index (0: none) */
  uint32_t colorBits;          /**< stored endpoint bits per channel, R in the low byte, then G, B, A */
  uint32_t endpointBits;       /**< endpoint precision with the P-bit, packed as colorBits */
} RvxiBC7ModeInfo;

/** Encodes one 4x4 block of RGBA texels into one 16-byte BC7 block in the
 *  given mode (principal-axis endpoints, refined).  Row r of the texels is
 *  at pSrc + r x (int32_t)srcStep, so a step of 2^31 or more walks upwards.
 *
 *  *pErr is the sum over the 16 texels and four channels of the squared
 *  differences between each texel and the palette entries chosen for it,
 *  with the endpoints as they were before the p-bit vote: in modes 2, 4 and
 *  5 (no p-bits) that is the error of the block as decoded; in modes 0, 1,
 *  3, 6 and 7 the vote, made after the error is measured, may move
 *  endpoints by one code, and the decoded block's error then differs from
 *  it (it is usually higher).  In modes 0 to 3 each texel's alpha counts
 *  against 255.
 *  @param pSrc    the block's first texel (R, G, B, A bytes)
 *  @param srcStep row step in bytes, not 0
 *  @param pDst    16 bytes written
 *  @param pErr    receives the error described above
 *  @param mode    BC7 mode 0..7
 *  @return rvxStatusOk; checks in order: pSrc, pDst or pErr null
 *          rvxStatusNullPointer, srcStep 0 rvxStatusBadStep, mode above 7
 *          rvxStatusUnsupportedMode. */
RVXJ_API RvxStatus rvxiTextureEncodeBlock4x4FromRGBA_BC7_8u_C4C1R(const uint8_t* pSrc, uint32_t srcStep,
                                                                   uint8_t* pDst, uint32_t* pErr, uint32_t mode);

/* ------------------------------------------------------------------------ */
/* TIFF row codecs                                                          */
/* ------------------------------------------------------------------------ */

/** PackBits (TIFF 6.0) encoding of one row of bytes at a byte position of
 *  the destination, so that several rows can share one buffer.  Every
 *  literal packet adds a header byte, so a row can take more room than its
 *  length; a destination that runs out is reported, never overrun.
 *  @param pSrc        the row, srcLen bytes
 *  @param srcLen      its length, at least 1
 *  @param pDst        the destination buffer
 *  @param pDstCurrPos in/out byte offset of the next packet
 *  @param dstLen      the buffer's length, at least 1
 *  @return rvxStatusOk; rvxStatusPackBitsBufferEnd when the buffer runs out
 *          before the row is complete (the position is left after the last
 *          complete packet) or the start position lies outside the buffer
 *          (negative or beyond dstLen; the position unchanged); pSrc,
 *          pDstCurrPos or pDst null rvxStatusNullPointer, srcLen or dstLen
 *          < 1 rvxStatusBadSize. */
RVXJ_API RvxStatus rvxiPackBitsRow_TIFF_8u_C1(const uint8_t* pSrc, int srcLen, uint8_t* pDst,
                                              int* pDstCurrPos, int dstLen);
/** PackBits decoding of one row of dstLen bytes from a byte position of the
 *  source.
 *  @param pSrc        the coded data, srcLen bytes
 *  @param pSrcCurrPos in/out byte offset of the next packet
 *  @param srcLen      the data's length, at least 1
 *  @param pDst        the row
 *  @param dstLen      the row's length, at least 1
 *  @return rvxStatusOk; rvxStatusPackBitsBufferEnd when the source runs out
 *          before the row is complete (the position is left after the last
 *          packet header read) or the start position lies outside the
 *          source (the position unchanged); pSrc, pSrcCurrPos or pDst null
 *          rvxStatusNullPointer, srcLen or dstLen < 1 rvxStatusBadSize. */
RVXJ_API RvxStatus rvxiUnpackBitsRow_TIFF_8u_C1(const uint8_t* pSrc, int* pSrcCurrPos, int srcLen,
                                                uint8_t* pDst, int dstLen);

/** Splits a row of 16-bit values into two byte rows: pDst[0] receives the
 *  high bytes, pDst[1] the low bytes.
 *  @param pSrc the row, len values
 *  @param pDst the two byte rows, len bytes each
 *  @param len  values in the row, at least 1
 *  @return rvxStatusOk; pSrc, pDst or a row null rvxStatusNullPointer, len
 *          < 1 rvxStatusBadStep. */
RVXJ_API RvxStatus rvxiSplitRow_TIFF_16u8u_C1(const uint16_t* pSrc, uint8_t* const pDst[2], int len);
/** Joins two byte rows into a row of 16-bit values: pSrc[0] holds the high
 *  bytes, pSrc[1] the low bytes.
 *  @param pSrc the two byte rows, len bytes each
 *  @param pDst the row, len values written
 *  @param len  values in the row, at least 1
 *  @return rvxStatusOk; pSrc, a row or pDst null rvxStatusNullPointer, len
 *          < 1 rvxStatusBadStep. */
RVXJ_API RvxStatus rvxiJoinRow_TIFF_8u16u_C1(const uint8_t* const pSrc[2], uint16_t* pDst, int len);

/* ------------------------------------------------------------------------ */

#ifdef __cplusplus
} /* extern "C" */
#endif

#endif /* RVXJ_H */
