/*
 * jpeg_codec.c: a JPEG encoder and decoder built from librvxj.
 *
 * The library works on blocks, MCUs, rows and planes; it opens no file and
 * parses no header.  So this file does three things around it:
 *
 *   1. It writes and parses the markers of ISO/IEC 10918-1 Annex B (SOI, APP0,
 *      DQT, SOF0/SOF2, DHT, DRI, SOS, RSTn, EOI).
 *   2. It lays out the image: components, sampling factors, MCUs, the order
 *      of blocks within an MCU and within a scan (A.2), restart intervals,
 *      and the progressive scan script.
 *   3. It hands every block, MCU or plane to the library function that does
 *      the arithmetic, and checks the status that comes back.
 *
 * The encoder, per image:
 *     pixels --(colour conversion, chroma sampling, level shift)--> 16-bit blocks
 *            --(forward DCT + quantisation)--> coefficients
 *            --(Huffman coding, optionally after gathering statistics)--> bytes
 * The decoder runs the same road backwards.
 *
 * Every library function returns an RvxStatus: 0 is success, a positive value
 * a warning (the work was done), a negative value an error.
 *
 * The file compiles as C99 and as C++.
 */
#include "jpeg_codec.h"

#include <rvxj.h>

#include <errno.h>
#include <limits.h>
#include <math.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* ======================================================================== */
/* Tables of ISO/IEC 10918-1 Annex K                                        */
/* ======================================================================== */

/* Example quantisation tables K.1 (luminance) and K.2 (chrominance), in the
 * zig-zag order in which a DQT segment carries them; this is also the order
 * that the library's table builders take ("raw" tables). */
static const uint8_t kLumaQuantRaw[64] = {
    16, 11, 12, 14,  12,  10,  16,  14,  13,  14,  18,  17,  16,  19,  24, 40,
    26, 24, 22, 22,  24,  49,  35,  37,  29,  40,  58,  51,  61,  60,  57, 51,
    56, 55, 64, 72,  92,  78,  64,  68,  87,  69,  55,  56,  80,  109, 81, 87,
    95, 98, 103, 104, 103, 62, 77,  113, 121, 112, 100, 120, 92, 101, 103, 99};
static const uint8_t kChromaQuantRaw[64] = {
    17, 18, 18, 24, 21, 24, 47, 26, 26, 47, 99, 66, 56, 66, 99, 99,
    99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
    99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
    99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};

/* Example Huffman tables K.3 to K.6 as BITS (the number of codes of each
 * length 1..16) and HUFFVAL (the symbols in code order): the form of a DHT
 * segment, and the form from which the library builds its Huffman table
 * records (RvxiEncodeHuffmanSpec, RvxiDecodeHuffmanSpec). */
static const uint8_t kDcLumaBits[16] = {0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0};
static const uint8_t kDcLumaVals[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
static const uint8_t kDcChromaBits[16] = {0, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0};
static const uint8_t kDcChromaVals[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
static const uint8_t kAcLumaBits[16] = {0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7d};
static const uint8_t kAcLumaVals[162] = {
    0x01, 0x02, 0x03, 0x00, 0x04, 0x11, 0x05, 0x12, 0x21, 0x31, 0x41, 0x06, 0x13, 0x51, 0x61,
    0x07, 0x22, 0x71, 0x14, 0x32, 0x81, 0x91, 0xa1, 0x08, 0x23, 0x42, 0xb1, 0xc1, 0x15, 0x52,
    0xd1, 0xf0, 0x24, 0x33, 0x62, 0x72, 0x82, 0x09, 0x0a, 0x16, 0x17, 0x18, 0x19, 0x1a, 0x25,
    0x26, 0x27, 0x28, 0x29, 0x2a, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3a, 0x43, 0x44, 0x45,
    0x46, 0x47, 0x48, 0x49, 0x4a, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5a, 0x63, 0x64,
    0x65, 0x66, 0x67, 0x68, 0x69, 0x6a, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7a, 0x83,
    0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8a, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99,
    0x9a, 0xa2, 0xa3, 0xa4, 0xa5, 0xa6, 0xa7, 0xa8, 0xa9, 0xaa, 0xb2, 0xb3, 0xb4, 0xb5, 0xb6,
    0xb7, 0xb8, 0xb9, 0xba, 0xc2, 0xc3, 0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xca, 0xd2, 0xd3,
    0xd4, 0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xda, 0xe1, 0xe2, 0xe3, 0xe4, 0xe5, 0xe6, 0xe7, 0xe8,
    0xe9, 0xea, 0xf1, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa};
static const uint8_t kAcChromaBits[16] = {0, 2, 1, 2, 4, 4, 3, 4, 7, 5, 4, 4, 0, 1, 2, 0x77};
static const uint8_t kAcChromaVals[162] = {
    0x00, 0x01, 0x02, 0x03, 0x11, 0x04, 0x05, 0x21, 0x31, 0x06, 0x12, 0x41, 0x51, 0x07, 0x61,
    0x71, 0x13, 0x22, 0x32, 0x81, 0x08, 0x14, 0x42, 0x91, 0xa1, 0xb1, 0xc1, 0x09, 0x23, 0x33,
    0x52, 0xf0, 0x15, 0x62, 0x72, 0xd1, 0x0a, 0x16, 0x24, 0x34, 0xe1, 0x25, 0xf1, 0x17, 0x18,
    0x19, 0x1a, 0x26, 0x27, 0x28, 0x29, 0x2a, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3a, 0x43, 0x44,
    0x45, 0x46, 0x47, 0x48, 0x49, 0x4a, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5a, 0x63,
    0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6a, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7a,
    0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8a, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97,
    0x98, 0x99, 0x9a, 0xa2, 0xa3, 0xa4, 0xa5, 0xa6, 0xa7, 0xa8, 0xa9, 0xaa, 0xb2, 0xb3, 0xb4,
    0xb5, 0xb6, 0xb7, 0xb8, 0xb9, 0xba, 0xc2, 0xc3, 0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xca,
    0xd2, 0xd3, 0xd4, 0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xda, 0xe2, 0xe3, 0xe4, 0xe5, 0xe6, 0xe7,
    0xe8, 0xe9, 0xea, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa};

/* Marker codes (the byte after 0xFF), Table B.1. */
enum {
  M_SOF0 = 0xC0, M_SOF1 = 0xC1, M_SOF2 = 0xC2, M_DHT = 0xC4, M_RST0 = 0xD0, M_SOI = 0xD8,
  M_EOI = 0xD9, M_SOS = 0xDA, M_DQT = 0xDB, M_DRI = 0xDD, M_APP0 = 0xE0, M_APP14 = 0xEE
};

/* Worst case of one 8x8 block in entropy-coded bytes: a 16-bit code and 11
 * extra bits for the DC, 63 times a 16-bit code and 10 extra bits for the
 * AC coefficients, every byte 0xFF and so followed by a stuffed 0x00. */
#define JC_BLOCK_BYTES_MAX 420
/* Room for what a progressive AC call may write besides its block: the
 * pending end-of-band run and up to 937 buffered correction bits. */
#define JC_FLUSH_BYTES_MAX 512
/* Default limit on the samples of a decoded image (a 16384 x 16384 image). */
#define JC_DEFAULT_MAX_PIXELS (16384 * 16384)
/* The most source bytes that the Huffman decoders can read for one block of
 * hostile data: 64 codes of 16 bits with 16 extra bits each, every byte a
 * stuffed 0xFF (two source bytes).  A scan closer than one MCU of these to
 * the end of the data is read from a copy with zero bytes behind it
 * (JC_TAIL_BYTES of them): a stream cut short then reads zero bits, as a
 * decoder that meets the end of its data does, and nothing past the data. */
#define JC_DECODE_BLOCK_BYTES_MAX 512
#define JC_TAIL_BYTES (10 * JC_DECODE_BLOCK_BYTES_MAX + 16)

/* The MCU front end reads and the MCU back end writes each MCU as mcuH
 * pieces of 24 or 48 bytes, one in each of as many image rows, and the
 * processor's own prefetching follows so many short streams poorly; so the
 * codec asks for the cache line JC_PREFETCH_AHEAD bytes to the right in each
 * row (a few MCUs ahead) itself.  A prefetch is only a hint: it never faults
 * and changes no result. */
#if defined(__GNUC__)
#define JC_PREFETCH_READ(p) __builtin_prefetch((p), 0)
#define JC_PREFETCH_WRITE(p) __builtin_prefetch((p), 1)
#else
#define JC_PREFETCH_READ(p) ((void)(p))
#define JC_PREFETCH_WRITE(p) ((void)(p))
#endif
#define JC_PREFETCH_AHEAD 192

/* Writes a message into the caller's buffer, if it gave one. */
static void set_message(char* buf, size_t size, const char* format, ...) {
  va_list args;
  if (!buf || size == 0) return;
  va_start(args, format);
  vsnprintf(buf, size, format, args);
  va_end(args);
}

/* ======================================================================== */
/* Image layout shared by encoder and decoder                               */
/* ======================================================================== */

typedef struct Component {
  int id;             /* identifier in SOF and SOS */
  int h, v;           /* sampling factors */
  int tq;             /* quantisation table slot */
  int td, ta;         /* Huffman table slots (DC, AC) of the current scan */
  int bw, bh;         /* blocks per row and column in the MCU grid */
  int bwReal, bhReal; /* blocks that cover image samples (non-interleaved scans) */
  /* Held coefficients: per MCU row (coefRows of them) one allocation of
   * v x bw blocks of 64, so that a decoder can release each row once it has
   * been output; NULL when none are held. */
  int16_t** coef;
  int coefRows;
  int16_t lastDC;     /* DC predictor of the current scan */
} Component;

typedef struct Frame {
  int width, height;
  int ncomp;          /* 1 or 3 */
  Component comp[3];
  int hmax, vmax;     /* largest sampling factors */
  int mcuW, mcuH;     /* MCU size in pixels of an interleaved scan */
  int mcusX, mcusY;   /* MCUs per row and column */
  int sampling;       /* JC_SAMPLING_* of a colour frame */
} Frame;

/* One scan of a frame (B.2.3): its components and, for progressive coding,
 * the spectral band Ss..Se and the successive-approximation bits Ah, Al. */
typedef struct Scan {
  int ncomp;
  int comp[3]; /* indexes into Frame.comp */
  int Ss, Se, Ah, Al;
} Scan;

static int ceil_div(int a, int b) { return (a + b - 1) / b; }

/* The held coefficients of block (bx, by) of component k (v is 1 or 2 in
 * the frames this codec makes and takes: no division for those). */
static int16_t* coef_block(const Component* k, int bx, int by) {
  int row = k->v == 1 ? by : k->v == 2 ? by >> 1 : by / k->v;
  return k->coef[row] + ((size_t)(by - row * k->v) * k->bw + bx) * 64;
}

/* Holds coefficients for every block of component k (zero with clear). */
static int coef_alloc(Component* k, int mcuRows, int clear) {
  size_t n = (size_t)k->v * k->bw * 64;
  int r;
  k->coef = (int16_t**)calloc((size_t)mcuRows, sizeof(int16_t*));
  if (!k->coef) return 0;
  k->coefRows = mcuRows;
  for (r = 0; r < mcuRows; ++r) {
    k->coef[r] = (int16_t*)(clear ? calloc(n, sizeof(int16_t)) : malloc(n * sizeof(int16_t)));
    if (!k->coef[r]) return 0;
  }
  return 1;
}

static void coef_free(Component* k) {
  int r;
  if (!k->coef) return;
  for (r = 0; r < k->coefRows; ++r) free(k->coef[r]);
  free(k->coef);
  k->coef = NULL;
}

/* Fills the derived fields of a frame from width, height, ncomp and the
 * sampling factors (A.1.1).  Component c covers ceil(width * h / hmax)
 * columns; the blocks of an interleaved scan come in MCUs of hmax x vmax
 * luminance blocks, so the block grid is padded to whole MCUs. */
static void frame_layout(Frame* f) {
  int c;
  f->hmax = 1;
  f->vmax = 1;
  for (c = 0; c < f->ncomp; ++c) {
    if (f->comp[c].h > f->hmax) f->hmax = f->comp[c].h;
    if (f->comp[c].v > f->vmax) f->vmax = f->comp[c].v;
  }
  f->mcuW = 8 * f->hmax;
  f->mcuH = 8 * f->vmax;
  f->mcusX = ceil_div(f->width, f->mcuW);
  f->mcusY = ceil_div(f->height, f->mcuH);
  for (c = 0; c < f->ncomp; ++c) {
    Component* k = &f->comp[c];
    k->bw = f->mcusX * k->h;
    k->bh = f->mcusY * k->v;
    k->bwReal = ceil_div(ceil_div(f->width * k->h, f->hmax), 8);
    k->bhReal = ceil_div(ceil_div(f->height * k->v, f->vmax), 8);
  }
  f->sampling = JC_SAMPLING_444;
  if (f->ncomp == 3 && f->comp[0].h == 2) f->sampling = f->comp[0].v == 2 ? JC_SAMPLING_420 : JC_SAMPLING_422;
}

/* The number of MCUs of a scan: an interleaved scan (several components)
 * has the frame's MCUs; a scan of one component has one block per MCU and
 * codes only the blocks that cover the component's samples (A.2.2). */
static int scan_mcu_count(const Frame* f, const Scan* s) {
  if (s->ncomp > 1) return f->mcusX * f->mcusY;
  return f->comp[s->comp[0]].bwReal * f->comp[s->comp[0]].bhReal;
}

/* MCUs per row of a scan's MCU grid. */
static int scan_mcu_cols(const Frame* f, const Scan* s) {
  return s->ncomp > 1 ? f->mcusX : f->comp[s->comp[0]].bwReal;
}

/* The blocks of the MCU in column mx, row my of a scan's MCU grid, in
 * coding order (A.2.3): for each component of the scan its v rows of h
 * blocks.  Stores the addresses into the held coefficients and the component
 * of each block; returns the count. */
static int scan_mcu_blocks(const Frame* f, const Scan* s, int mx, int my, int16_t** blocks, int* comps) {
  int n = 0, i;
  if (s->ncomp == 1) {
    blocks[0] = coef_block(&f->comp[s->comp[0]], mx, my);
    comps[0] = s->comp[0];
    return 1;
  }
  for (i = 0; i < s->ncomp; ++i) {
    const Component* k = &f->comp[s->comp[i]];
    int x, y;
    for (y = 0; y < k->v; ++y)
      for (x = 0; x < k->h; ++x) {
        blocks[n] = k->coef[my] + ((size_t)y * k->bw + mx * k->h + x) * 64;
        comps[n++] = s->comp[i];
      }
  }
  return n;
}

/* ======================================================================== */
/* Output buffer and marker writer                                          */
/* ======================================================================== */

typedef struct Buffer {
  uint8_t* data;
  size_t size, capacity;
  int failed; /* an allocation failed: everything after it is dropped */
} Buffer;

/* Makes room for n more bytes.  The entropy coders write through a byte
 * position that the caller holds, so growing the buffer between calls is
 * safe: the library keeps no pointer into it. */
static int buf_reserve(Buffer* b, size_t n) {
  size_t want;
  uint8_t* p;
  if (b->failed) return 0;
  if (b->size + n <= b->capacity) return 1;
  want = b->capacity ? b->capacity : 65536;
  while (want < b->size + n) want *= 2;
  if (want > (size_t)INT_MAX) want = (size_t)INT_MAX; /* byte positions are int */
  if (want < b->size + n) {
    b->failed = 1;
    return 0;
  }
  p = (uint8_t*)realloc(b->data, want);
  if (!p) {
    b->failed = 1;
    return 0;
  }
  b->data = p;
  b->capacity = want;
  return 1;
}

static void put8(Buffer* b, int v) {
  if (buf_reserve(b, 1)) b->data[b->size++] = (uint8_t)v;
}
static void put16(Buffer* b, int v) {
  put8(b, v >> 8);
  put8(b, v & 0xFF);
}
static void put_bytes(Buffer* b, const uint8_t* p, size_t n) {
  if (buf_reserve(b, n)) {
    memcpy(b->data + b->size, p, n);
    b->size += n;
  }
}
static void put_marker(Buffer* b, int code) {
  put8(b, 0xFF);
  put8(b, code);
}

/* APP0 with the JFIF identifier (version 1.01, no density, no thumbnail):
 * it tells a reader that the three components are Y, Cb, Cr. */
static void write_jfif(Buffer* b) {
  static const uint8_t jfif[14] = {'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0};
  put_marker(b, M_APP0);
  put16(b, 2 + 14);
  put_bytes(b, jfif, 14);
}

/* DQT (B.2.4.1): one 8-bit table, 64 steps in zig-zag order. */
static void write_dqt(Buffer* b, int slot, const uint8_t raw[64]) {
  put_marker(b, M_DQT);
  put16(b, 2 + 65);
  put8(b, slot); /* Pq = 0 (8-bit), Tq = slot */
  put_bytes(b, raw, 64);
}

/* DHT (B.2.4.2): one table of class 0 (DC) or 1 (AC). */
static void write_dht(Buffer* b, int cls, int slot, const uint8_t bits[16], const uint8_t* vals) {
  int i, n = 0;
  for (i = 0; i < 16; ++i) n += bits[i];
  put_marker(b, M_DHT);
  put16(b, 2 + 17 + n);
  put8(b, cls << 4 | slot);
  put_bytes(b, bits, 16);
  put_bytes(b, vals, (size_t)n);
}

/* SOF0 (baseline) or SOF2 (progressive) (B.2.2). */
static void write_sof(Buffer* b, const Frame* f, int progressive) {
  int c;
  put_marker(b, progressive ? M_SOF2 : M_SOF0);
  put16(b, 8 + 3 * f->ncomp);
  put8(b, 8); /* sample precision */
  put16(b, f->height);
  put16(b, f->width);
  put8(b, f->ncomp);
  for (c = 0; c < f->ncomp; ++c) {
    put8(b, f->comp[c].id);
    put8(b, f->comp[c].h << 4 | f->comp[c].v);
    put8(b, f->comp[c].tq);
  }
}

static void write_dri(Buffer* b, int interval) {
  put_marker(b, M_DRI);
  put16(b, 4);
  put16(b, interval);
}

/* SOS (B.2.3). */
static void write_sos(Buffer* b, const Frame* f, const Scan* s) {
  int i;
  put_marker(b, M_SOS);
  put16(b, 6 + 2 * s->ncomp);
  put8(b, s->ncomp);
  for (i = 0; i < s->ncomp; ++i) {
    const Component* k = &f->comp[s->comp[i]];
    put8(b, k->id);
    put8(b, k->td << 4 | k->ta);
  }
  put8(b, s->Ss);
  put8(b, s->Se);
  put8(b, s->Ah << 4 | s->Al);
}

/* ======================================================================== */
/* Encoder                                                                  */
/* ======================================================================== */

typedef struct Encoder {
  const JcImage* img;
  JcEncodeParams par;
  Frame f;
  uint8_t quantRaw[2][64];   /* scaled tables in zig-zag order, as written in DQT */
  uint16_t quantFwd[2][64];  /* Q15 reciprocals in natural order, for the forward DCT */
  uint16_t quantDc1[2][64];  /* the same with a DC step of 1 (JC_FRONT_MCU, see enc_quant_tables) */
  RvxiEncodeHuffmanSpec dc[2], ac[2]; /* slot 0: luminance, slot 1: chrominance */
  RvxiEncodeHuffmanState state;
  /* JC_FRONT_PLANE and greyscale: one MCU row as Y, Cb, Cr rows padded to
   * whole MCUs, at full size (full) and with the chroma sampled (plane), in
   * one allocation (work). */
  uint8_t* work;
  uint8_t* full[3];
  uint8_t* plane[3];
  int planeStep[3];
  int fullStep;              /* row step of the full-size rows */
  /* The same for each block of an MCU, in MCU order: its first sample in the
   * MCU at column 0, its row step, the columns per MCU, its table, and for
   * JC_FRONT_MCU its table with a DC step of 1 and its DC entry. */
  const uint8_t* blockSrc[10];
  int blockStep[10], blockAdvance[10];
  const uint16_t* blockQuant[10];
  const uint16_t* blockQuantDc1[10];
  unsigned blockDcEntry[10];
  int mcuBlocks;
  Buffer out;
  int status;                /* first error met */
} Encoder;

/* Records the first error; the encoder stops at the next check. */
static int enc_fail(Encoder* e, int error) {
  if (e->status == JC_OK) e->status = error;
  return e->status;
}

/* Checks a library status: warnings pass, errors stop the encoder. */
static int enc_check(Encoder* e, RvxStatus st) {
  if (st < 0) {
    enc_fail(e, JC_ERR_LIBRARY);
    return 0;
  }
  return e->status == JC_OK;
}

/* Quantisation tables: scale the Annex K tables by the quality level (the
 * usual formula: 5000 / q below 50, 200 - 2q from 50 on, each step limited
 * to 1..255), then derive the reciprocals that the forward DCT multiplies
 * by.  Both builders take and keep the zig-zag order of the raw table. */
static void enc_quant_tables(Encoder* e) {
  int t;
  memcpy(e->quantRaw[0], kLumaQuantRaw, 64);
  memcpy(e->quantRaw[1], kChromaQuantRaw, 64);
  for (t = 0; t < 2; ++t) {
    if (!enc_check(e, rvxiQuantFwdRawTableInit_JPEG_8u(e->quantRaw[t], e->par.quality))) return;
    if (!enc_check(e, rvxiQuantFwdTableInit_JPEG_8u16u(e->quantRaw[t], e->quantFwd[t]))) return;
    /* The DC entry 32767 instead of 32768 (a step of 1): c x 32767 / 32768
     * rounds to c for every |c| below 16384, and a table without entries of
     * 32768 takes the quantiser's shorter path. */
    memcpy(e->quantDc1[t], e->quantFwd[t], sizeof e->quantDc1[t]);
    e->quantDc1[t][0] = 32767;
  }
}

/* A DC coefficient quantised as the library's quantisers do it: c x e /
 * 32768 for the forward-table entry e, rounded to nearest with ties to even
 * (the floor of (c e + 16383 + b) / 32768, b the lowest bit of the floor of
 * c e / 32768).  Here |c| <= 1028 and e <= 32768, so the quotient needs no
 * limiting, and with 2^27 added the product is positive and below 2^31. */
static int16_t quant_dc(int c, unsigned e) {
  const long k = 1L << 27;
  const long p = (long)c * (long)e + k;
  return (int16_t)(((p + 16383 + ((p >> 15) & 1)) >> 15) - (k >> 15));
}

/* --- Front ends: pixels to quantised coefficient blocks -------------------- */

/* Copies a part-image MCU into a full-size one, repeating the last column
 * and row: the blocks at the right and bottom edges then hold no step that
 * would cost bits (the decoder throws these samples away). */
static void copy_edge_area(const uint8_t* src, int srcStep, int w, int h, int bpp, uint8_t* dst,
                           int dstW, int dstH) {
  int x, y, k;
  for (y = 0; y < dstH; ++y) {
    const uint8_t* s = src + (size_t)(y < h ? y : h - 1) * srcStep;
    uint8_t* d = dst + (size_t)y * dstW * bpp;
    memcpy(d, s, (size_t)w * bpp);
    for (x = w; x < dstW; ++x)
      for (k = 0; k < bpp; ++k) d[x * bpp + k] = s[(w - 1) * bpp + k];
  }
}

/* JC_FRONT_PLANE (and greyscale): the planes of one MCU row, made when its
 * first MCU is coded, so that they are still in the cache when its blocks
 * are transformed.
 *
 * rvxiRGBToYCbCr_JPEG_8u_C3P3R converts the pixels into full-size Y, Cb and
 * Cr rows (JFIF equations, rounded).  They are padded to whole MCUs by
 * repeating the last column and row; then the chroma is halved, row by row,
 * by the "Box" row down-samplers, whose bias alternates along the row (0, 1,
 * 0, 1 ... for two samples, 1, 2, 1, 2 ... for four) so that the rounding
 * does not drift one way.  (The library also has whole-plane down-samplers,
 * rvxiSampleDownH2V1/H2V2_JPEG_8u_C1R, that round up, and fused conversions
 * with 4:2:2 or 4:2:0 chroma with roundings of their own.)
 *
 * The rows lie JC_STRIP_SKEW bytes (one cache line) further apart than the
 * padded width: with widths of a power of two the 8 rows of a block would
 * otherwise fall into the same two sets of the data cache, with the same rows
 * of the other planes, and the 4:4:4 encode took about 3% longer. */
#define JC_STRIP_SKEW 64
static int enc_alloc_strips(Encoder* e) {
  const Frame* f = &e->f;
  size_t padW = (size_t)f->mcusX * f->mcuW, rows = (size_t)f->mcuH, step = padW + JC_STRIP_SKEW;
  size_t per = step * rows * 2;
  int c, n, x, y;
  /* One allocation: per component the full-size rows, then (chroma) the
   * sampled rows behind them. */
  e->fullStep = (int)step;
  e->work = (uint8_t*)malloc(per * (size_t)f->ncomp);
  if (!e->work) return enc_fail(e, JC_ERR_NO_MEMORY);
  for (c = 0, n = 0; c < f->ncomp; ++c) {
    const Component* k = &f->comp[c];
    e->full[c] = e->work + per * (size_t)c;
    e->plane[c] = e->full[c];
    e->planeStep[c] = (int)step;
    if (c > 0 && f->sampling != JC_SAMPLING_444) {
      e->plane[c] = e->full[c] + step * rows;
      e->planeStep[c] = (int)step / 2;
    }
    for (y = 0; y < k->v; ++y)
      for (x = 0; x < k->h; ++x, ++n) {
        e->blockSrc[n] = e->plane[c] + (size_t)(y * 8) * e->planeStep[c] + x * 8;
        e->blockStep[n] = e->planeStep[c];
        e->blockAdvance[n] = k->h * 8;
      }
  }
  return JC_OK;
}

/* The tables of each block of an MCU (both front ends). */
static void enc_block_tables(Encoder* e) {
  const Frame* f = &e->f;
  int c, i, n;
  for (c = 0, n = 0; c < f->ncomp; ++c)
    for (i = 0; i < f->comp[c].h * f->comp[c].v; ++i, ++n) {
      const int t = c ? 1 : 0;
      e->blockQuant[n] = e->quantFwd[t];
      e->blockQuantDc1[n] = e->quantDc1[t];
      e->blockDcEntry[n] = e->quantFwd[t][0];
    }
  e->mcuBlocks = n;
}

/* The planes of MCU row my. */
static void enc_prepare_strip(Encoder* e, int my) {
  const JcImage* img = e->img;
  const Frame* f = &e->f;
  int padW = f->mcusX * f->mcuW, fs = e->fullStep, y0 = my * f->mcuH, c, y;
  int stripRows = f->mcuH;
  int rows = img->height - y0 < stripRows ? img->height - y0 : stripRows;
  RvxiRoiSize roi;
  roi.width = img->width;
  roi.height = rows;

  if (f->ncomp == 1) {
    for (y = 0; y < rows; ++y)
      memcpy(e->full[0] + (size_t)y * fs, img->pixels + (size_t)(y0 + y) * img->width, (size_t)img->width);
  } else {
    /* One step for all three destination planes. */
    if (!enc_check(e, rvxiRGBToYCbCr_JPEG_8u_C3P3R(img->pixels + (size_t)y0 * img->width * 3, img->width * 3, e->full,
                                                   fs, roi)))
      return;
  }
  for (c = 0; c < f->ncomp; ++c)
    for (y = 0; y < stripRows; ++y) {
      uint8_t* row = e->full[c] + (size_t)y * fs;
      if (y >= rows) memcpy(row, e->full[c] + (size_t)(rows - 1) * fs, (size_t)padW);
      else memset(row + img->width, row[img->width - 1], (size_t)(padW - img->width));
    }
  if (f->ncomp == 1 || f->sampling == JC_SAMPLING_444) return;
  for (c = 1; c < 3; ++c)
    for (y = 0; y < (f->sampling == JC_SAMPLING_420 ? stripRows / 2 : stripRows); ++y) {
      uint8_t* d = e->plane[c] + (size_t)y * e->planeStep[c];
      RvxStatus st;
      if (f->sampling == JC_SAMPLING_420) /* two rows in, one row of half width out */
        st = rvxiSampleDownRowH2V2_Box_JPEG_8u_C1(e->full[c] + (size_t)(2 * y) * fs,
                                                 e->full[c] + (size_t)(2 * y + 1) * fs, padW, d);
      else
        st = rvxiSampleDownRowH2V1_Box_JPEG_8u_C1(e->full[c] + (size_t)y * fs, padW, d);
      if (!enc_check(e, st)) return;
    }
}

/* Produces the quantised blocks of MCU (mx, my): the blocks of component c
 * go one after another to out[c] (h x v blocks, rows of blocks top first),
 * which is the order of blocks within an MCU of an interleaved scan.
 * A greyscale image has an MCU of one block. */
static void enc_mcu_blocks(Encoder* e, int mx, int my, int16_t* out[3]) {
  const Frame* f = &e->f;
  const JcImage* img = e->img;
  int x;

  if (e->par.frontEnd == JC_FRONT_PLANE || f->ncomp == 1) {
    /* rvxiDCTQuantFwd8x8LS_JPEG_8u16s_C1R: subtracts 128 from an 8x8 area of
     * 8-bit samples (the level shift, A.3.1), transforms it and quantises
     * it, in one call per block. */
    if (mx == 0) enc_prepare_strip(e, my);
    if (e->status != JC_OK) return;
    for (x = 0; x < e->mcuBlocks; ++x) /* out[] holds the MCU's blocks one after another */
      if (rvxiDCTQuantFwd8x8LS_JPEG_8u16s_C1R(e->blockSrc[x] + (size_t)mx * e->blockAdvance[x], e->blockStep[x],
                                              out[0] + 64 * x, e->blockQuant[x]) < 0) {
        enc_fail(e, JC_ERR_LIBRARY);
        return;
      }
    return;
  }

  /* JC_FRONT_MCU: one call converts an MCU of RGB pixels straight into the
   * level-shifted Y, Cb and Cr blocks (1, 2 or 4 Y blocks in MCU order, one
   * block each of Cb and Cr, the chroma averaged over 1, 2 or 4 pixels).
   *
   * These conversions round every value down, so their samples are on
   * average half a level below the exact ones.  A DC coefficient is 8 times
   * the mean of its block (A.3.3), so adding 4 to it before quantisation
   * puts the mean back: each block is transformed and quantised in one call
   * with a table whose DC step is 1 (a step of 1 leaves a coefficient as it
   * is), and its DC, raised by 4, is then quantised with the real step. */
  {
    uint8_t edge[16 * 16 * 3];
    const uint8_t* src = img->pixels + ((size_t)my * f->mcuH * img->width + (size_t)mx * f->mcuW) * 3;
    int srcStep = img->width * 3;
    int w = img->width - mx * f->mcuW, h = img->height - my * f->mcuH, y;
    RvxStatus st;
    if ((size_t)w * 3 > JC_PREFETCH_AHEAD && h >= f->mcuH) /* the lines ahead lie inside the rows */
      for (y = 0; y < f->mcuH; ++y) JC_PREFETCH_READ(src + (size_t)y * srcStep + JC_PREFETCH_AHEAD);
    if (w < f->mcuW || h < f->mcuH) { /* the MCU runs past the image */
      copy_edge_area(src, srcStep, w < f->mcuW ? w : f->mcuW, h < f->mcuH ? h : f->mcuH, 3, edge, f->mcuW, f->mcuH);
      src = edge;
      srcStep = f->mcuW * 3;
    }
    if (f->sampling == JC_SAMPLING_420) st = rvxiRGBToYCbCr411LS_MCU_8u16s_C3P3R(src, srcStep, out);
    else if (f->sampling == JC_SAMPLING_422) st = rvxiRGBToYCbCr422LS_MCU_8u16s_C3P3R(src, srcStep, out);
    else st = rvxiRGBToYCbCr444LS_MCU_8u16s_C3P3R(src, srcStep, out);
    if (!enc_check(e, st)) return;
    for (x = 0; x < e->mcuBlocks; ++x) {
      int16_t* blk = out[0] + 64 * x; /* out[] holds the MCU's blocks one after another */
      if (rvxiDCTQuantFwd8x8_JPEG_16s_C1I(blk, e->blockQuantDc1[x]) < 0) {
        enc_fail(e, JC_ERR_LIBRARY);
        return;
      }
      blk[0] = quant_dc(blk[0] + 4, e->blockDcEntry[x]);
    }
  }
}

/* Computes every block of the image into the components' coefficient arrays
 * (needed for optimised tables, which are known only after all blocks, and
 * for progressive coding, which visits every block several times). */
static void enc_all_blocks(Encoder* e) {
  Frame* f = &e->f;
  int16_t mcu[6 * 64];
  int16_t* out[3];
  int c, mx, my, i;
  for (c = 0; c < f->ncomp; ++c) {
    Component* k = &f->comp[c];
    if (!coef_alloc(k, f->mcusY, 0)) {
      enc_fail(e, JC_ERR_NO_MEMORY);
      return;
    }
  }
  out[0] = mcu;
  out[1] = mcu + f->comp[0].h * f->comp[0].v * 64;
  out[2] = out[1] + 64;
  for (my = 0; my < f->mcusY; ++my)
    for (mx = 0; mx < f->mcusX; ++mx) {
      enc_mcu_blocks(e, mx, my, out);
      if (e->status != JC_OK) return;
      for (c = 0; c < f->ncomp; ++c) {
        Component* k = &f->comp[c];
        for (i = 0; i < k->v; ++i) /* one row of h blocks at a time */
          memcpy(k->coef[my] + ((size_t)i * k->bw + mx * k->h) * 64, out[c] + i * k->h * 64,
                 (size_t)k->h * 64 * sizeof(int16_t));
      }
    }
}

/* --- Huffman tables -------------------------------------------------------- */

/* Builds the encoder's table record (for each symbol its code and length)
 * from BITS and HUFFVAL, and writes the same lists as a DHT segment. */
static void enc_define_table(Encoder* e, int cls, int slot, const uint8_t bits[16], const uint8_t* vals) {
  RvxiEncodeHuffmanSpec* spec = cls ? &e->ac[slot] : &e->dc[slot];
  if (!enc_check(e, rvxiEncodeHuffmanSpecInit_JPEG_8u(bits, vals, spec))) return;
  write_dht(&e->out, cls, slot, bits, vals);
}

/* Turns 256 symbol counts into an optimal table with codes of at most 16
 * bits (ISO/IEC 10918-1 K.2) and defines it. */
static void enc_define_optimal_table(Encoder* e, int cls, int slot, uint32_t counts[256]) {
  uint8_t bits[16], vals[256];
  int i, any = 0;
  for (i = 0; i < 256; ++i) any |= counts[i] != 0;
  if (!any) counts[0] = 1; /* a scan that writes no symbol still needs a valid table */
  if (!enc_check(e, rvxiEncodeHuffmanRawTableInit_JPEG_8u((const int32_t*)counts, bits, vals))) return;
  enc_define_table(e, cls, slot, bits, vals);
}

/* --- Scans ----------------------------------------------------------------- */

enum { SCAN_SEQUENTIAL, SCAN_DC_FIRST, SCAN_DC_REFINE, SCAN_AC_FIRST, SCAN_AC_REFINE };

static int scan_kind(int progressive, const Scan* s) {
  if (!progressive) return SCAN_SEQUENTIAL;
  if (s->Ss == 0) return s->Ah ? SCAN_DC_REFINE : SCAN_DC_FIRST;
  return s->Ah ? SCAN_AC_REFINE : SCAN_AC_FIRST;
}

/* Gathers the symbol counts of one scan over the held blocks, in the order
 * and with the restart intervals in which the scan will be coded: the DC
 * predictions and the end-of-band runs restart with every interval, and the
 * counts must match what the coder will write. */
static void enc_scan_statistics(Encoder* e, const Scan* s, int kind, uint32_t dcCounts[2][256],
                                uint32_t acCounts[2][256]) {
  Frame* f = &e->f;
  int16_t* blocks[10];
  int comps[10];
  int mcus = scan_mcu_count(f, s), cols = scan_mcu_cols(f, s), m, i, n, ri = e->par.restartInterval;
  int mx = 0, my = 0, inInterval = 0;
  RvxStatus st = rvxStatusOk;
  int acSlot = f->comp[s->comp[0]].ta;

  for (i = 0; i < f->ncomp; ++i) f->comp[i].lastDC = 0;
  rvxiEncodeHuffmanStateInit_JPEG_8u(&e->state);
  for (m = 0; m < mcus && st >= 0; ++m) {
    if (ri && inInterval == ri) {
      inInterval = 0;
      for (i = 0; i < f->ncomp; ++i) f->comp[i].lastDC = 0;
      /* End of an interval: the pending end-of-band run is counted. */
      if (kind == SCAN_AC_FIRST)
        st = rvxiGetHuffmanStatistics8x8_ACFirst_JPEG_16s_C1(NULL, acCounts[acSlot], s->Ss, s->Se, s->Al, &e->state, 1);
      else if (kind == SCAN_AC_REFINE)
        st = rvxiGetHuffmanStatistics8x8_ACRefine_JPEG_16s_C1(NULL, acCounts[acSlot], s->Ss, s->Se, s->Al, &e->state, 1);
    }
    ++inInterval;
    n = scan_mcu_blocks(f, s, mx, my, blocks, comps);
    if (++mx == cols) {
      mx = 0;
      ++my;
    }
    for (i = 0; i < n && st >= 0; ++i) {
      Component* k = &f->comp[comps[i]];
      switch (kind) {
        case SCAN_SEQUENTIAL:
          st = rvxiGetHuffmanStatistics8x8_JPEG_16s_C1(blocks[i], dcCounts[k->td], acCounts[k->ta], &k->lastDC);
          break;
        case SCAN_DC_FIRST:
          st = rvxiGetHuffmanStatistics8x8_DCFirst_JPEG_16s_C1(blocks[i], dcCounts[k->td], &k->lastDC, s->Al);
          break;
        case SCAN_AC_FIRST:
          st = rvxiGetHuffmanStatistics8x8_ACFirst_JPEG_16s_C1(blocks[i], acCounts[k->ta], s->Ss, s->Se, s->Al, &e->state, 0);
          break;
        case SCAN_AC_REFINE:
          st = rvxiGetHuffmanStatistics8x8_ACRefine_JPEG_16s_C1(blocks[i], acCounts[k->ta], s->Ss, s->Se, s->Al, &e->state, 0);
          break;
        default: /* a DC refinement writes bare bits, no symbols */
          break;
      }
    }
  }
  if (st >= 0 && kind == SCAN_AC_FIRST)
    st = rvxiGetHuffmanStatistics8x8_ACFirst_JPEG_16s_C1(NULL, acCounts[acSlot], s->Ss, s->Se, s->Al, &e->state, 1);
  else if (st >= 0 && kind == SCAN_AC_REFINE)
    st = rvxiGetHuffmanStatistics8x8_ACRefine_JPEG_16s_C1(NULL, acCounts[acSlot], s->Ss, s->Se, s->Al, &e->state, 1);
  enc_check(e, st);
}

/* Codes one block of a scan, or (block NULL, flush 1) ends the entropy-coded
 * segment: the coder writes what it holds (for AC scans the pending
 * end-of-band run and correction bits), pads the last byte with 1-bits and
 * resets its state for the next segment. */
static RvxStatus enc_code_block(Encoder* e, int kind, const Scan* s, const int16_t* block, Component* k, int flush) {
  Buffer* b = &e->out;
  int pos = (int)b->size;
  RvxStatus st;
  int len = (int)b->capacity;
  switch (kind) {
    case SCAN_SEQUENTIAL:
      st = rvxiEncodeHuffman8x8_JPEG_16s1u_C1(block, b->data, len, &pos, k ? &k->lastDC : NULL, k ? &e->dc[k->td] : NULL,
                                              k ? &e->ac[k->ta] : NULL, &e->state, flush);
      break;
    case SCAN_DC_FIRST: /* the DC difference of the point-transformed values */
      st = rvxiEncodeHuffman8x8_DCFirst_JPEG_16s1u_C1(block, b->data, len, &pos, k ? &k->lastDC : NULL, s->Al,
                                                      k ? &e->dc[k->td] : NULL, &e->state, flush);
      break;
    case SCAN_DC_REFINE: /* one bit per block: bit Al of the DC */
      st = rvxiEncodeHuffman8x8_DCRefine_JPEG_16s1u_C1(block, b->data, len, &pos, s->Al, &e->state, flush);
      break;
    case SCAN_AC_FIRST:
      st = rvxiEncodeHuffman8x8_ACFirst_JPEG_16s1u_C1(block, b->data, len, &pos, s->Ss, s->Se, s->Al,
                                                      &e->ac[e->f.comp[s->comp[0]].ta], &e->state, flush);
      break;
    default:
      st = rvxiEncodeHuffman8x8_ACRefine_JPEG_16s1u_C1(block, b->data, len, &pos, s->Ss, s->Se, s->Al,
                                                       &e->ac[e->f.comp[s->comp[0]].ta], &e->state, flush);
      break;
  }
  b->size = (size_t)pos;
  return st;
}

/* Codes one scan: SOS, then the entropy-coded segments, one per restart
 * interval, separated by RSTn markers (B.2.1, F.1.2.3).  The blocks come
 * from the held coefficients, or, when the encoder holds none (a baseline
 * scan with the Annex K tables), are made MCU by MCU as the scan goes. */
static void enc_code_scan(Encoder* e, const Scan* s, int kind) {
  Frame* f = &e->f;
  Buffer* b = &e->out;
  int16_t mcu[6 * 64];
  int16_t* blocks[10];
  int16_t* out[3];
  int comps[10];
  /* Sequential scans: the DC predictor and the tables of each block. */
  int16_t* lastDC[10];
  const RvxiEncodeHuffmanSpec* dcTable[10];
  const RvxiEncodeHuffmanSpec* acTable[10];
  int mcus = scan_mcu_count(f, s), cols = scan_mcu_cols(f, s), m, i, n = 0, c, ri = e->par.restartInterval;
  int mx = 0, my = 0, inInterval = 0, rst = 0, streamed = !f->comp[0].coef;
  RvxStatus st = rvxStatusOk;

  write_sos(b, f, s);
  for (i = 0; i < f->ncomp; ++i) f->comp[i].lastDC = 0;
  rvxiEncodeHuffmanStateInit_JPEG_8u(&e->state);
  if (streamed) { /* the blocks of one MCU, in MCU order, made as the scan goes */
    out[0] = mcu;
    out[1] = mcu + f->comp[0].h * f->comp[0].v * 64;
    out[2] = out[1] + 64;
    for (c = 0; c < f->ncomp; ++c)
      for (i = 0; i < f->comp[c].h * f->comp[c].v; ++i, ++n) {
        blocks[n] = out[c] + i * 64;
        comps[n] = c;
        lastDC[n] = &f->comp[c].lastDC;
        dcTable[n] = &e->dc[f->comp[c].td];
        acTable[n] = &e->ac[f->comp[c].ta];
      }
  }
  for (m = 0; m < mcus && st >= 0 && e->status == JC_OK; ++m) {
    if (ri && inInterval == ri) {
      st = enc_code_block(e, kind, s, NULL, NULL, 1);
      put_marker(b, M_RST0 + (rst++ & 7));
      for (i = 0; i < f->ncomp; ++i) f->comp[i].lastDC = 0;
      inInterval = 0;
    }
    ++inInterval;
    if (streamed) enc_mcu_blocks(e, mx, my, out);
    else n = scan_mcu_blocks(f, s, mx, my, blocks, comps);
    if (++mx == cols) {
      mx = 0;
      ++my;
    }
    if (!buf_reserve(b, (size_t)n * JC_BLOCK_BYTES_MAX + JC_FLUSH_BYTES_MAX)) break;
    if (kind == SCAN_SEQUENTIAL) { /* the common case, without enc_code_block's dispatch */
      int pos = (int)b->size;
      if (!streamed)
        for (i = 0; i < n; ++i) {
          Component* k = &f->comp[comps[i]];
          lastDC[i] = &k->lastDC;
          dcTable[i] = &e->dc[k->td];
          acTable[i] = &e->ac[k->ta];
        }
      for (i = 0; i < n && st >= 0; ++i)
        st = rvxiEncodeHuffman8x8_JPEG_16s1u_C1(blocks[i], b->data, (int)b->capacity, &pos, lastDC[i], dcTable[i],
                                                acTable[i], &e->state, 0);
      b->size = (size_t)pos;
    } else {
      for (i = 0; i < n && st >= 0; ++i) st = enc_code_block(e, kind, s, blocks[i], &f->comp[comps[i]], 0);
    }
  }
  if (st >= 0 && e->status == JC_OK && buf_reserve(b, JC_FLUSH_BYTES_MAX))
    st = enc_code_block(e, kind, s, NULL, NULL, 1);
  enc_check(e, st);
  if (b->failed) enc_fail(e, JC_ERR_NO_MEMORY);
}

/* The progressive scan script: a first pass over the DC coefficients with
 * one bit held back, then the AC bands of each component at reduced
 * precision, then the refinements (the usual script of ISO/IEC 10918-1
 * G.1.1.1 practice; the peer libraries use the same one).  A colour scan
 * list names the components in the order Y, Cb, Cr; a greyscale list uses
 * only component 0. */
static int progressive_script(int ncomp, Scan* list) {
  static const struct {
    int comp; /* -1: all components (an interleaved DC scan) */
    int Ss, Se, Ah, Al;
  } script[10] = {{-1, 0, 0, 0, 1}, {0, 1, 5, 0, 2},  {2, 1, 63, 0, 1}, {1, 1, 63, 0, 1},
                  {0, 6, 63, 0, 2}, {0, 1, 63, 2, 1}, {-1, 0, 0, 1, 0}, {2, 1, 63, 1, 0},
                  {1, 1, 63, 1, 0}, {0, 1, 63, 1, 0}};
  int i, c, n = 0;
  for (i = 0; i < 10; ++i) {
    Scan* s = &list[n];
    if (script[i].comp >= ncomp) continue; /* chroma scans of a greyscale image */
    memset(s, 0, sizeof *s);
    if (script[i].comp < 0) {
      s->ncomp = ncomp;
      for (c = 0; c < ncomp; ++c) s->comp[c] = c;
    } else {
      s->ncomp = 1;
      s->comp[0] = script[i].comp;
    }
    s->Ss = script[i].Ss;
    s->Se = script[i].Se;
    s->Ah = script[i].Ah;
    s->Al = script[i].Al;
    ++n;
  }
  return n;
}

void jcDefaultEncodeParams(JcEncodeParams* p) {
  memset(p, 0, sizeof *p);
  p->quality = 90;
  p->sampling = JC_SAMPLING_420;
  p->frontEnd = JC_FRONT_PLANE;
}

int jcEncode(const JcImage* img, const JcEncodeParams* params, uint8_t** pData, size_t* pSize) {
  Encoder* e;
  Frame* f;
  Scan scans[10];
  int nscans, i, c, status;

  if (!params) return JC_ERR_ARGUMENT;
  set_message(params->message, params->messageSize, "%s", "");
  if (!img || !pData || !pSize || !img->pixels) {
    set_message(params->message, params->messageSize, "no image or no place for the stream");
    return JC_ERR_ARGUMENT;
  }
  if (img->width < 1 || img->height < 1 || img->width > 65535 || img->height > 65535) {
    set_message(params->message, params->messageSize, "image size %d x %d outside 1..65535", img->width, img->height);
    return JC_ERR_ARGUMENT;
  }
  if (img->channels != 1 && img->channels != 3) {
    set_message(params->message, params->messageSize, "%d channels (1 or 3 are supported)", img->channels);
    return JC_ERR_ARGUMENT;
  }
  if (params->quality < 1 || params->quality > 100) {
    set_message(params->message, params->messageSize, "quality %d outside 1..100", params->quality);
    return JC_ERR_ARGUMENT;
  }
  if (params->restartInterval < 0 || params->restartInterval > 65535) {
    set_message(params->message, params->messageSize, "restart interval %d outside 0..65535", params->restartInterval);
    return JC_ERR_ARGUMENT;
  }
  if (params->sampling < JC_SAMPLING_444 || params->sampling > JC_SAMPLING_420) {
    set_message(params->message, params->messageSize, "unknown chroma sampling %d", params->sampling);
    return JC_ERR_ARGUMENT;
  }

  e = (Encoder*)calloc(1, sizeof *e);
  if (!e) return JC_ERR_NO_MEMORY;
  e->img = img;
  e->par = *params;
  f = &e->f;
  /* A first guess at the stream's size (4 bits per sample) spares most
   * copies of a growing buffer; it grows further when needed. */
  buf_reserve(&e->out, (size_t)img->width * img->height * img->channels / 2 + 4096);

  /* Frame layout: Y with sampling factors 1x1, 2x1 or 2x2, Cb and Cr with
   * 1x1 (so chroma is full, half-width or half-size); Y uses quantisation and
   * Huffman table slot 0, the chroma components slot 1. */
  f->width = img->width;
  f->height = img->height;
  f->ncomp = img->channels;
  for (c = 0; c < f->ncomp; ++c) {
    Component* k = &f->comp[c];
    k->id = c + 1;
    k->h = k->v = 1;
    k->tq = k->td = k->ta = c ? 1 : 0;
  }
  if (f->ncomp == 3 && params->sampling != JC_SAMPLING_444) {
    f->comp[0].h = 2;
    f->comp[0].v = params->sampling == JC_SAMPLING_420 ? 2 : 1;
  }
  frame_layout(f);

  enc_quant_tables(e);
  enc_block_tables(e);
  if (e->status == JC_OK && (e->par.frontEnd == JC_FRONT_PLANE || f->ncomp == 1)) enc_alloc_strips(e);
  if (e->status != JC_OK) goto done;

  /* Markers before the first scan. */
  put_marker(&e->out, M_SOI);
  write_jfif(&e->out);
  for (i = 0; i < (f->ncomp == 3 ? 2 : 1); ++i) write_dqt(&e->out, i, e->quantRaw[i]);
  write_sof(&e->out, f, params->progressive);
  if (params->restartInterval) write_dri(&e->out, params->restartInterval);

  /* A sequential image is one scan of all components; a progressive one
   * the scans of the script. */
  if (params->progressive) {
    nscans = progressive_script(f->ncomp, scans);
  } else {
    memset(&scans[0], 0, sizeof scans[0]);
    scans[0].ncomp = f->ncomp;
    for (c = 0; c < f->ncomp; ++c) scans[0].comp[c] = c;
    scans[0].Se = 63;
    nscans = 1;
  }

  if (!params->progressive && !params->optimize) {
    /* Baseline with the Annex K Huffman tables: every MCU is transformed and
     * coded at once, with no need to hold the image's coefficients. */
    enc_define_table(e, 0, 0, kDcLumaBits, kDcLumaVals);
    enc_define_table(e, 1, 0, kAcLumaBits, kAcLumaVals);
    if (f->ncomp == 3) {
      enc_define_table(e, 0, 1, kDcChromaBits, kDcChromaVals);
      enc_define_table(e, 1, 1, kAcChromaBits, kAcChromaVals);
    }
    if (e->status == JC_OK) enc_code_scan(e, &scans[0], SCAN_SEQUENTIAL);
  } else {
    /* Optimised tables or progressive coding: hold all coefficients, and for
     * each scan count its symbols, build tables from the counts, write them
     * and code the scan.  (Progressive scans need fitted tables in any case:
     * the Annex K tables have no codes for end-of-band runs.) */
    enc_all_blocks(e);
    for (i = 0; i < nscans && e->status == JC_OK; ++i) {
      const Scan* s = &scans[i];
      int kind = scan_kind(params->progressive, s), t;
      uint32_t dcCounts[2][256], acCounts[2][256];
      int usesDc = kind == SCAN_SEQUENTIAL || kind == SCAN_DC_FIRST;
      int usesAc = kind == SCAN_SEQUENTIAL || kind == SCAN_AC_FIRST || kind == SCAN_AC_REFINE;
      int used[2] = {0, 0};
      memset(dcCounts, 0, sizeof dcCounts);
      memset(acCounts, 0, sizeof acCounts);
      for (c = 0; c < s->ncomp; ++c) used[f->comp[s->comp[c]].tq] = 1;
      if (usesDc || usesAc) enc_scan_statistics(e, s, kind, dcCounts, acCounts);
      for (t = 0; t < 2 && e->status == JC_OK; ++t) {
        if (!used[t]) continue;
        if (usesDc) enc_define_optimal_table(e, 0, t, dcCounts[t]);
        if (usesAc) enc_define_optimal_table(e, 1, t, acCounts[t]);
      }
      if (e->status == JC_OK) enc_code_scan(e, s, kind);
    }
  }
  put_marker(&e->out, M_EOI);
  if (e->out.failed) enc_fail(e, JC_ERR_NO_MEMORY);

done:
  status = e->status;
  if (status == JC_OK) {
    *pData = e->out.data;
    *pSize = e->out.size;
  } else {
    free(e->out.data);
  }
  for (c = 0; c < 3; ++c) coef_free(&e->f.comp[c]);
  free(e->work);
  free(e);
  return status;
}

/* ======================================================================== */
/* Decoder                                                                  */
/* ======================================================================== */

typedef struct Decoder {
  const uint8_t* data;
  size_t size, pos;
  JcDecodeParams par;
  uint16_t quantInv[4][64]; /* dequantisation steps, natural order */
  int quantValid[4];
  uint16_t compQuant[3][64]; /* the table of each component, latched at its first scan */
  int compQuantLatched[3];
  RvxiDecodeHuffmanSpec dc[4], ac[4];
  int dcValid[4], acValid[4];
  RvxiDecodeHuffmanState state;
  Frame f;
  int haveFrame, progressive, restartInterval, scans;
  int sawJfif, sawAdobe, adobeTransform; /* APP0 JFIF and APP14 Adobe markers */
  int rgb;      /* the three components are R, G, B (no colour transform) */
  int truncated; /* the data ended inside a scan: the rest is left as it is */
  int held;     /* coefficients are held for the whole image */
  int streamed; /* a sequential scan of all components has been decoded and output */
  JcImage* out;
  /* Greyscale and JC_BACK_PLANE: the 8-bit samples of two MCU rows of each
   * component (MCU row my in half my % 2), and one up-sampled row of each
   * chroma component; all in one allocation (work). */
  uint8_t* work;
  uint8_t* plane[3];
  int planeStep[3];
  uint8_t* upRow[2];
  /* Each block of an MCU, in MCU order: its component's dequantisation
   * table, and (greyscale, JC_BACK_PLANE) its first sample at MCU column 0
   * in each half of the plane buffer, its row step and the columns per MCU. */
  const uint16_t* blockQuant[10];
  uint8_t* blockDst[2][10];
  int blockStep[10], blockAdvance[10];
  int mcuBlocks;
  /* JC_BACK_MCU: the conversion of an MCU of samples to pixels. */
  RvxStatus (*mcuToPixels)(const int16_t* const pSrcMCU[3], uint8_t* pDst, int dstStep);
  int status;
} Decoder;

static int dec_fail(Decoder* d, int error) {
  if (d->status == JC_OK) d->status = error;
  return 0;
}

/* An error with a message that names its cause. */
static int dec_fail_because(Decoder* d, int error, const char* format, ...) {
  if (d->status == JC_OK) {
    va_list args;
    d->status = error;
    if (d->par.message && d->par.messageSize) {
      va_start(args, format);
      vsnprintf(d->par.message, d->par.messageSize, format, args);
      va_end(args);
    }
  }
  return 0;
}

static int rd16(const uint8_t* p) { return p[0] << 8 | p[1]; }

/* Finds the next marker at or after d->pos: a 0xFF, any number of 0xFF fill
 * bytes, then a byte that is neither 0x00 (a stuffed data byte) nor 0xFF
 * (B.1.1.2).  Returns its code and leaves d->pos behind it, or -1 at the end
 * of the data.  Bytes that are not markers (left-over entropy-coded data) are
 * passed over. */
static int next_marker(Decoder* d) {
  while (d->pos + 1 < d->size) {
    if (d->data[d->pos] != 0xFF) {
      ++d->pos;
      continue;
    }
    while (d->pos + 1 < d->size && d->data[d->pos + 1] == 0xFF) ++d->pos;
    if (d->pos + 1 >= d->size) break;
    if (d->data[d->pos + 1] != 0x00) {
      d->pos += 2;
      return d->data[d->pos - 1];
    }
    d->pos += 2;
  }
  d->pos = d->size;
  return -1;
}

/* The bounds of the segment after a marker: its length field counts itself.
 * Sets [*p, *end) to the contents and moves d->pos past the segment. */
static int dec_segment(Decoder* d, size_t* p, size_t* end) {
  size_t len;
  if (d->pos + 2 > d->size) return dec_fail(d, JC_ERR_CORRUPT);
  len = (size_t)rd16(d->data + d->pos);
  if (len < 2 || d->pos + len > d->size) return dec_fail(d, JC_ERR_CORRUPT);
  *p = d->pos + 2;
  *end = d->pos + len;
  d->pos += len;
  return 1;
}

/* DQT: tables of 64 steps in zig-zag order, 8-bit (Pq = 0) or 16-bit
 * (Pq = 1; encoders write these for steps above 255, at low qualities).  The
 * library builds the natural-order dequantisation table from an 8-bit raw
 * table; for a 16-bit one the same builder, given the zig-zag indexes 0..63
 * as a raw table, yields for each natural position the index of its step.
 *
 * The dequantiser multiplies in signed 16-bit arithmetic with saturation, so
 * steps above 32767 are held as 32767: a coefficient of 8-bit data (at most
 * 2^11 in magnitude) times such a step is out of range in either case. */
static void dec_dqt(Decoder* d) {
  size_t p, end;
  uint16_t order[64];
  uint8_t index[64];
  int i;
  for (i = 0; i < 64; ++i) index[i] = (uint8_t)i;
  if (rvxiQuantInvTableInit_JPEG_8u16u(index, order) < 0) {
    dec_fail(d, JC_ERR_LIBRARY);
    return;
  }
  if (!dec_segment(d, &p, &end)) return;
  while (p < end) {
    int pq = d->data[p] >> 4, tq = d->data[p] & 15;
    ++p;
    if (tq > 3 || pq > 1 || end - p < (size_t)(pq ? 128 : 64)) {
      dec_fail(d, JC_ERR_CORRUPT);
      return;
    }
    for (i = 0; i < 64; ++i) {
      int q = pq ? rd16(d->data + p + 2 * order[i]) : d->data[p + order[i]];
      d->quantInv[tq][i] = (uint16_t)(q > 32767 ? 32767 : q);
    }
    p += pq ? 128 : 64;
    d->quantValid[tq] = 1;
  }
}

/* DHT: each table becomes a decoder table record (a look-ahead table for
 * codes of up to 8 bits, per-length limits for longer ones).  The builder
 * refuses a table whose codes do not fit their lengths. */
static void dec_dht(Decoder* d) {
  size_t p, end;
  if (!dec_segment(d, &p, &end)) return;
  while (p < end) {
    int tc = d->data[p] >> 4, th = d->data[p] & 15, i, n = 0;
    const uint8_t* bits;
    ++p;
    if (tc > 1 || th > 3 || end - p < 16) {
      dec_fail(d, JC_ERR_CORRUPT);
      return;
    }
    bits = d->data + p;
    for (i = 0; i < 16; ++i) n += bits[i];
    if (n > 256 || end - p - 16 < (size_t)n) {
      dec_fail(d, JC_ERR_CORRUPT);
      return;
    }
    if (rvxiDecodeHuffmanSpecInit_JPEG_8u(bits, bits + 16, tc ? &d->ac[th] : &d->dc[th]) < 0) {
      dec_fail(d, JC_ERR_CORRUPT);
      return;
    }
    (tc ? d->acValid : d->dcValid)[th] = 1;
    p += 16 + (size_t)n;
  }
}

/* SOF3, SOF5..7, SOF9..11, SOF13..15 (Table B.1): processes this decoder
 * does not handle. */
static void dec_refuse_process(Decoder* d, int code) {
  static const char* const process[4] = {"", "sequential", "progressive", "lossless"};
  dec_fail_because(d, JC_ERR_UNSUPPORTED,
                   "%s%s %s coding (SOF%d; supported: baseline, extended sequential and progressive Huffman coding)",
                   code & 4 ? "hierarchical (differential) " : "", process[code & 3],
                   code >= 0xC8 ? "arithmetic" : "Huffman", code - 0xC0);
}

/* APP0 and APP14: a JFIF marker says the three components are Y, Cb, Cr; an
 * Adobe marker says so with colour transform 1, and that they are R, G, B
 * with transform 0. */
static void dec_app(Decoder* d, int code) {
  size_t p, end;
  if (!dec_segment(d, &p, &end)) return;
  if (code == M_APP0 && end - p >= 14 && !memcmp(d->data + p, "JFIF", 5)) d->sawJfif = 1;
  if (code == M_APP14 && end - p >= 12 && !memcmp(d->data + p, "Adobe", 5)) {
    d->sawAdobe = 1;
    d->adobeTransform = d->data[p + 11];
  }
}

static void dec_dri(Decoder* d) {
  size_t p, end;
  if (!dec_segment(d, &p, &end)) return;
  if (end - p != 2) {
    dec_fail(d, JC_ERR_CORRUPT);
    return;
  }
  d->restartInterval = rd16(d->data + p);
}

/* The coefficients of every component, all zero before the first scan. */
static int dec_hold_coefficients(Decoder* d) {
  int c;
  for (c = 0; c < d->f.ncomp; ++c) {
    Component* k = &d->f.comp[c];
    if (k->coef) continue;
    if (!coef_alloc(k, d->f.mcusY, 1)) return dec_fail(d, JC_ERR_NO_MEMORY);
  }
  d->held = 1;
  return 1;
}

/* SOF0/SOF1/SOF2: the frame.  This decoder takes 8-bit samples, one
 * component, or three with the samplings that the library's MCU conversions
 * know: Y 1x1, 2x1 or 2x2 and Cb, Cr 1x1. */
static void dec_sof(Decoder* d, int progressive) {
  Frame* f = &d->f;
  size_t p, end, pixels;
  int c, i, n;
  if (!dec_segment(d, &p, &end)) return;
  if (d->haveFrame) {
    dec_fail(d, JC_ERR_CORRUPT);
    return;
  }
  if (end - p < 6) {
    dec_fail(d, JC_ERR_CORRUPT);
    return;
  }
  f->height = rd16(d->data + p + 1);
  f->width = rd16(d->data + p + 3);
  f->ncomp = d->data[p + 5];
  if (end - p != 6 + 3 * (size_t)f->ncomp || f->width == 0 || f->ncomp == 0) {
    dec_fail(d, JC_ERR_CORRUPT);
    return;
  }
  if (d->data[p] != 8) {
    dec_fail_because(d, JC_ERR_UNSUPPORTED, "%d-bit samples (only 8-bit samples are supported)", d->data[p]);
    return;
  }
  if (f->height == 0) {
    dec_fail_because(d, JC_ERR_UNSUPPORTED, "a height given by a DNL marker after the first scan");
    return;
  }
  if (f->ncomp != 1 && f->ncomp != 3) {
    dec_fail_because(d, JC_ERR_UNSUPPORTED, "%d components (1 or 3 are supported)", f->ncomp);
    return;
  }
  for (c = 0; c < f->ncomp; ++c) {
    Component* k = &f->comp[c];
    const uint8_t* q = d->data + p + 6 + 3 * c;
    k->id = q[0];
    k->h = q[1] >> 4;
    k->v = q[1] & 15;
    k->tq = q[2];
    if (k->h < 1 || k->h > 4 || k->v < 1 || k->v > 4 || k->tq > 3) {
      dec_fail(d, JC_ERR_CORRUPT);
      return;
    }
    for (i = 0; i < c; ++i)
      if (f->comp[i].id == k->id) {
        dec_fail(d, JC_ERR_CORRUPT);
        return;
      }
  }
  if (f->ncomp == 1) {
    /* A single component forms non-interleaved scans only: one block per
     * MCU whatever its sampling factors say (A.2.2). */
    f->comp[0].h = f->comp[0].v = 1;
  } else {
    int h = f->comp[0].h, v = f->comp[0].v;
    int known = (h == 1 && v == 1) || (h == 2 && v == 1) || (h == 2 && v == 2);
    for (c = 1; c < 3; ++c) known &= f->comp[c].h == 1 && f->comp[c].v == 1;
    if (!known) {
      dec_fail_because(d, JC_ERR_UNSUPPORTED,
                       "sampling factors %dx%d, %dx%d, %dx%d (supported: 1x1, 2x1 or 2x2 for the first "
                       "component, 1x1 for the others)",
                       f->comp[0].h, f->comp[0].v, f->comp[1].h, f->comp[1].v, f->comp[2].h, f->comp[2].v);
      return;
    }
  }
  pixels = (size_t)f->width * f->height;
  if (pixels > (d->par.maxPixels ? d->par.maxPixels : (size_t)JC_DEFAULT_MAX_PIXELS)) {
    dec_fail_because(d, JC_ERR_UNSUPPORTED, "a %d x %d image is above the size limit of %zu pixels", f->width,
                     f->height, d->par.maxPixels ? d->par.maxPixels : (size_t)JC_DEFAULT_MAX_PIXELS);
    return;
  }
  frame_layout(f);
  d->haveFrame = 1;
  d->progressive = progressive;

  d->out->width = f->width;
  d->out->height = f->height;
  d->out->channels = f->ncomp;
  d->out->pixels = (uint8_t*)malloc(pixels * f->ncomp);
  if (!d->out->pixels) {
    dec_fail(d, JC_ERR_NO_MEMORY);
    return;
  }
  if (f->ncomp == 1 || d->par.backEnd == JC_BACK_PLANE) {
    /* Two MCU rows of each component's plane (padded to whole MCUs), then
     * two up-sampled chroma rows of 2 x ceil(width / 2) samples. */
    size_t bytes = 0, upBytes = (size_t)f->comp[0].bw * 8 + 16;
    uint8_t* q;
    for (c = 0; c < f->ncomp; ++c) bytes += (size_t)f->comp[c].bw * 8 * 16 * f->comp[c].v;
    d->work = (uint8_t*)malloc(bytes + 2 * upBytes);
    if (!d->work) {
      dec_fail(d, JC_ERR_NO_MEMORY);
      return;
    }
    for (c = 0, q = d->work; c < f->ncomp; ++c) {
      d->plane[c] = q;
      d->planeStep[c] = f->comp[c].bw * 8;
      q += (size_t)f->comp[c].bw * 8 * 16 * f->comp[c].v;
    }
    d->upRow[0] = q;
    d->upRow[1] = q + upBytes;
  }
  for (c = 0, n = 0; c < f->ncomp; ++c) {
    const Component* k = &f->comp[c];
    int x, y;
    for (y = 0; y < k->v; ++y)
      for (x = 0; x < k->h; ++x, ++n) {
        d->blockQuant[n] = d->compQuant[c];
        if (!d->work) continue;
        for (i = 0; i < 2; ++i) /* MCU row my goes into half my % 2 */
          d->blockDst[i][n] = d->plane[c] + (size_t)((i * k->v + y) * 8) * d->planeStep[c] + x * 8;
        d->blockStep[n] = d->planeStep[c];
        d->blockAdvance[n] = k->h * 8;
      }
  }
  d->mcuBlocks = n;
  if (progressive) dec_hold_coefficients(d);
}

/* --- Output stage: blocks to pixels --------------------------------------- */

/* Limits the 64 level-shifted samples of a block to -128..127, the range of
 * 8-bit samples (A.3.1).  The inverse DCT may overshoot it near sharp edges;
 * the MCU conversions clamp only the colours they compute, so the samples
 * are limited before the colour transform sees them, as a decoder does. */
static void clamp_samples(int16_t* s) {
  int i;
  for (i = 0; i < 64; ++i) s[i] = (int16_t)(s[i] < -128 ? -128 : s[i] > 127 ? 127 : s[i]);
}

/* Turns the blocks of MCU (mx, my) into samples.  blk holds the MCU's blocks
 * in MCU order: component 0's h x v blocks, then component 1, then 2. */
static void dec_emit_mcu(Decoder* d, int mx, int my, int16_t* const* blk) {
  const Frame* f = &d->f;
  int n, y;

  if (f->ncomp == 1 || d->par.backEnd == JC_BACK_PLANE) {
    /* Into the component planes, with the level shift and clamping to 8 bits
     * done by the inverse DCT itself. */
    uint8_t* const* dst = d->blockDst[my & 1];
    for (n = 0; n < d->mcuBlocks; ++n)
      if (rvxiDCTQuantInv8x8LS_JPEG_16s8u_C1R(blk[n], dst[n] + (size_t)mx * d->blockAdvance[n], d->blockStep[n],
                                              d->blockQuant[n]) < 0) {
        dec_fail(d, JC_ERR_LIBRARY);
        return;
      }
    return;
  }

  /* JC_BACK_MCU: the inverse DCT gives level-shifted 16-bit samples; one
   * call then adds the level shift back, converts YCbCr to RGB, repeats each
   * chroma sample over the 1, 2 or 4 pixels it covers and writes the MCU's
   * pixels into the image (d->mcuToPixels).  An MCU that runs past the right
   * or bottom edge is written into a scratch area first and its visible part
   * copied. */
  {
    int16_t samples[6 * 64]; /* the MCU's blocks one after another */
    const int16_t* planes[3];
    uint8_t edge[16 * 16 * 3];
    JcImage* img = d->out;
    int w = img->width - mx * f->mcuW, h = img->height - my * f->mcuH;
    uint8_t* dst = img->pixels + ((size_t)my * f->mcuH * img->width + (size_t)mx * f->mcuW) * 3;
    int step = img->width * 3;
    int partial = w < f->mcuW || h < f->mcuH;

    for (n = 0; n < d->mcuBlocks; ++n) {
      if (rvxiDCTQuantInv8x8_JPEG_16s_C1(blk[n], samples + 64 * n, d->blockQuant[n]) < 0) {
        dec_fail(d, JC_ERR_LIBRARY);
        return;
      }
      clamp_samples(samples + 64 * n);
    }
    planes[0] = samples;
    planes[1] = samples + 64 * (d->mcuBlocks - 2);
    planes[2] = samples + 64 * (d->mcuBlocks - 1);
    if (partial) {
      dst = edge;
      step = f->mcuW * 3;
    } else if ((size_t)w * 3 > JC_PREFETCH_AHEAD) { /* the lines ahead lie inside the rows */
      for (y = 0; y < f->mcuH; ++y) JC_PREFETCH_WRITE(dst + (size_t)y * step + JC_PREFETCH_AHEAD);
    }
    if (d->mcuToPixels(planes, dst, step) < 0) {
      dec_fail(d, JC_ERR_LIBRARY);
      return;
    }
    if (partial) {
      if (w > f->mcuW) w = f->mcuW;
      if (h > f->mcuH) h = f->mcuH;
      for (y = 0; y < h; ++y)
        memcpy(img->pixels + ((size_t)(my * f->mcuH + y) * img->width + (size_t)mx * f->mcuW) * 3, edge + y * step,
               (size_t)w * 3);
    }
  }
}

/* Row r of component c in the two-MCU-row buffer. */
static const uint8_t* dec_plane_row(const Decoder* d, int c, int r) {
  int rows = 8 * d->f.comp[c].v;
  return d->plane[c] + (size_t)(((r / rows) & 1) * rows + r % rows) * d->planeStep[c];
}

/* Greyscale and JC_BACK_PLANE: after MCU row `my` has been decoded into its
 * half of the plane buffer, the image rows whose samples are all known are
 * turned into pixels one by one while they are in the cache: chroma
 * up-sampling and colour conversion, or a copy of the grey row.
 *
 * The row up-samplers interpolate between neighbouring chroma samples with
 * the weights 3/4 and 1/4 (a triangle filter) and repeat the end samples of
 * a row; vertically (4:2:0) output row y takes chroma row y / 2 as the near
 * row and its neighbour on y's side as the far one, the edge row itself at
 * the top and bottom.  So the last two rows of an MCU row of 4:2:0 need the
 * first chroma row of the next MCU row: they are converted with the next
 * one, which is why the buffer holds two MCU rows. */
static void dec_plane_rows(Decoder* d, int my) {
  const Frame* f = &d->f;
  JcImage* img = d->out;
  int last = my == f->mcusY - 1, c, y, x;
  int vertical = f->ncomp == 3 && f->sampling == JC_SAMPLING_420;
  int r0 = my * f->mcuH, r1 = last ? f->height : (my + 1) * f->mcuH;
  int cw = ceil_div(f->width, 2), ch = ceil_div(f->height, 2);
  RvxiRoiSize roi;
  roi.width = f->width;
  roi.height = 1;
  if (vertical) {
    r0 = my ? r0 - 2 : 0;
    if (!last) r1 -= 2;
  }
  for (y = r0; y < r1; ++y) {
    const uint8_t* src[3];
    uint8_t* out = img->pixels + (size_t)y * f->width * f->ncomp;
    src[0] = dec_plane_row(d, 0, y);
    if (f->ncomp == 1) {
      memcpy(out, src[0], (size_t)f->width);
      continue;
    }
    for (c = 1; c < 3; ++c) {
      RvxStatus st = rvxStatusOk;
      if (f->sampling == JC_SAMPLING_444) {
        src[c] = dec_plane_row(d, c, y);
        continue;
      }
      if (vertical) {
        int near = y / 2, far = y & 1 ? near + 1 : near - 1;
        if (far < 0) far = 0;
        if (far > ch - 1) far = ch - 1;
        st = rvxiSampleUpRowH2V2_Triangle_JPEG_8u_C1(dec_plane_row(d, c, near), dec_plane_row(d, c, far), cw,
                                                     d->upRow[c - 1]);
      } else {
        st = rvxiSampleUpRowH2V1_Triangle_JPEG_8u_C1(dec_plane_row(d, c, y), cw, d->upRow[c - 1]);
      }
      if (st < 0) {
        dec_fail(d, JC_ERR_LIBRARY);
        return;
      }
      src[c] = d->upRow[c - 1];
    }
    if (d->rgb) { /* R, G, B rows: interleaved as they are */
      for (x = 0; x < f->width; ++x) {
        out[3 * x] = src[0][x];
        out[3 * x + 1] = src[1][x];
        out[3 * x + 2] = src[2][x];
      }
    } else if (rvxiYCbCrToRGB_JPEG_8u_P3C3R(src, d->planeStep[0], out, f->width * 3, roi) < 0) {
      dec_fail(d, JC_ERR_LIBRARY);
      return;
    }
  }
}

/* Output of held coefficients, after the last scan. */
static void dec_output_held(Decoder* d) {
  Frame* f = &d->f;
  int16_t* blk[6];
  int mx, my, c, i, n, x;
  for (my = 0; my < f->mcusY && d->status == JC_OK; ++my) {
    for (mx = 0; mx < f->mcusX && d->status == JC_OK; ++mx) {
      for (c = 0, n = 0; c < f->ncomp; ++c) {
        const Component* k = &f->comp[c];
        for (i = 0; i < k->v; ++i)
          for (x = 0; x < k->h; ++x) blk[n++] = k->coef[my] + ((size_t)i * k->bw + mx * k->h + x) * 64;
      }
      dec_emit_mcu(d, mx, my, blk);
    }
    /* This MCU row's coefficients are not needed any more: releasing them
     * keeps the memory at about the coefficients' size while the pixels
     * are written. */
    for (c = 0; c < f->ncomp; ++c) {
      free(f->comp[c].coef[my]);
      f->comp[c].coef[my] = NULL;
    }
    if (d->plane[0] && d->status == JC_OK) dec_plane_rows(d, my);
  }
}

/* --- Scans ----------------------------------------------------------------- */

/* Decodes one block of a scan with the coder that the scan's kind needs. */
static RvxStatus dec_block(Decoder* d, int kind, const Scan* s, const uint8_t* src, int len, int* srcPos,
                           int* marker, int16_t* blk, Component* k) {
  switch (kind) {
    case SCAN_SEQUENTIAL:
      return rvxiDecodeHuffman8x8_JPEG_1u16s_C1(src, len, srcPos, blk, &k->lastDC, marker, &d->dc[k->td],
                                                &d->ac[k->ta], &d->state);
    case SCAN_DC_FIRST:
      return rvxiDecodeHuffman8x8_DCFirst_JPEG_1u16s_C1(src, len, srcPos, blk, &k->lastDC, marker, s->Al,
                                                        &d->dc[k->td], &d->state);
    case SCAN_DC_REFINE:
      return rvxiDecodeHuffman8x8_DCRefine_JPEG_1u16s_C1(src, len, srcPos, blk, marker, s->Al, &d->state);
    case SCAN_AC_FIRST:
      return rvxiDecodeHuffman8x8_ACFirst_JPEG_1u16s_C1(src, len, srcPos, blk, marker, s->Ss, s->Se, s->Al,
                                                        &d->ac[k->ta], &d->state);
    default:
      return rvxiDecodeHuffman8x8_ACRefine_JPEG_1u16s_C1(src, len, srcPos, blk, marker, s->Ss, s->Se, s->Al,
                                                         &d->ac[k->ta], &d->state);
  }
}

/* The colour space of a three-component frame, decided before its first
 * scan as libjpeg decides it: a JFIF marker means YCbCr; else an Adobe
 * marker means RGB with colour transform 0 (and YCbCr with any other); else
 * the component identifiers 'R', 'G', 'B' mean RGB, anything else YCbCr. */
static void dec_colour_space(Decoder* d) {
  const Frame* f = &d->f;
  if (f->ncomp != 3) return;
  if (d->sawJfif) d->rgb = 0;
  else if (d->sawAdobe) d->rgb = d->adobeTransform == 0;
  else d->rgb = f->comp[0].id == 'R' && f->comp[1].id == 'G' && f->comp[2].id == 'B';
  /* R, G, B: level shift and sample replication only. */
  if (f->sampling == JC_SAMPLING_420)
    d->mcuToPixels = d->rgb ? rvxiSampleUp411LS_MCU_16s8u_P3C3R : rvxiYCbCr411ToRGBLS_MCU_16s8u_P3C3R;
  else if (f->sampling == JC_SAMPLING_422)
    d->mcuToPixels = d->rgb ? rvxiSampleUp422LS_MCU_16s8u_P3C3R : rvxiYCbCr422ToRGBLS_MCU_16s8u_P3C3R;
  else
    d->mcuToPixels = d->rgb ? rvxiSampleUp444LS_MCU_16s8u_P3C3R : rvxiYCbCr444ToRGBLS_MCU_16s8u_P3C3R;
}

/* The last part of the data, from byte `from` on, copied with JC_TAIL_BYTES
 * zero bytes behind it (see JC_TAIL_BYTES).  0xFF bytes at the very end are
 * left out: they can only be the start of a marker (or of a stuffed byte)
 * that the data does not hold.  *realLen receives the bytes copied. */
static uint8_t* dec_tail_copy(Decoder* d, size_t from, int* realLen) {
  size_t n = d->size - from;
  uint8_t* t;
  while (n > 0 && d->data[from + n - 1] == 0xFF) --n;
  t = (uint8_t*)calloc(n + JC_TAIL_BYTES, 1);
  if (!t) return NULL;
  memcpy(t, d->data + from, n);
  *realLen = (int)n;
  return t;
}

/* SOS: reads the scan header, then decodes the entropy-coded data that
 * follows.  The Huffman decoders stop in front of a marker and report its
 * code in `marker`; at the end of each restart interval that must be RSTn,
 * after which the decoder state and the DC predictions start afresh.
 *
 * Data that ends inside the scan: once fewer than JC_TAIL_BYTES bytes are
 * left, the decoders read a copy of them with zero bytes behind.  The MCU
 * that took bits from those zeros is the last one decoded (as a decoder that
 * fills missing bits with zeros would decode it); the blocks after it stay
 * as they are, which for a sequential scan is grey. */
static void dec_sos(Decoder* d) {
  Frame* f = &d->f;
  Scan s;
  size_t p, end, base;
  int i, j, kind, mcus, cols, m, n, marker = 0, srcPos = 0, ri = d->restartInterval, realLen = 0;
  int mx = 0, my = 0, inInterval = 0, nStreamed;
  int maxScans = d->par.maxScans > 0 ? d->par.maxScans : JC_DEFAULT_MAX_SCANS;
  const uint8_t* src;
  uint8_t* tail = NULL;
  int len;
  int16_t mcuCoef[6 * 64];
  int16_t* blocks[10];
  int comps[10];
  /* Streamed: the DC predictor and the tables of each block of the MCU. */
  int16_t* lastDC[10];
  const RvxiDecodeHuffmanSpec* dcTable[10];
  const RvxiDecodeHuffmanSpec* acTable[10];
  RvxStatus st = rvxStatusOk;

  if (!dec_segment(d, &p, &end)) return;
  if (!d->haveFrame || d->streamed || end == p) {
    dec_fail(d, JC_ERR_CORRUPT);
    return;
  }
  if (d->scans >= maxScans) {
    dec_fail_because(d, JC_ERR_UNSUPPORTED, "more than %d scans (the scan limit)", maxScans);
    return;
  }
  memset(&s, 0, sizeof s);
  s.ncomp = d->data[p];
  if (s.ncomp < 1 || s.ncomp > f->ncomp || end - p != 4 + 2 * (size_t)s.ncomp) {
    dec_fail(d, JC_ERR_CORRUPT);
    return;
  }
  for (i = 0; i < s.ncomp; ++i) {
    int id = d->data[p + 1 + 2 * i], tables = d->data[p + 2 + 2 * i];
    for (j = 0; j < f->ncomp && f->comp[j].id != id; ++j) {
    }
    if (j == f->ncomp || (i > 0 && j <= s.comp[i - 1]) || (tables >> 4) > 3 || (tables & 15) > 3) {
      dec_fail(d, JC_ERR_CORRUPT); /* unknown, repeated or out-of-order component */
      return;
    }
    s.comp[i] = j;
    f->comp[j].td = tables >> 4;
    f->comp[j].ta = tables & 15;
  }
  p += 1 + 2 * (size_t)s.ncomp;
  s.Ss = d->data[p];
  s.Se = d->data[p + 1];
  s.Ah = d->data[p + 2] >> 4;
  s.Al = d->data[p + 2] & 15;
  kind = scan_kind(d->progressive, &s);

  /* Scan parameters (G.1.1.1.1 for progressive scans). */
  if (!d->progressive ? (s.Ss != 0 || s.Se != 63 || s.Ah != 0 || s.Al != 0)
                      : (s.Ss == 0 ? s.Se != 0 : (s.ncomp != 1 || s.Se < s.Ss || s.Se > 63)) || s.Al > 13) {
    dec_fail(d, JC_ERR_CORRUPT);
    return;
  }
  for (i = 0; i < s.ncomp; ++i) {
    Component* k = &f->comp[s.comp[i]];
    int needDc = kind == SCAN_SEQUENTIAL || kind == SCAN_DC_FIRST;
    int needAc = kind == SCAN_SEQUENTIAL || kind == SCAN_AC_FIRST || kind == SCAN_AC_REFINE;
    if ((needDc && !d->dcValid[k->td]) || (needAc && !d->acValid[k->ta])) {
      dec_fail(d, JC_ERR_CORRUPT);
      return;
    }
    if (!d->compQuantLatched[s.comp[i]]) {
      if (!d->quantValid[k->tq]) {
        dec_fail(d, JC_ERR_CORRUPT);
        return;
      }
      memcpy(d->compQuant[s.comp[i]], d->quantInv[k->tq], sizeof d->compQuant[0]);
      d->compQuantLatched[s.comp[i]] = 1;
    }
  }
  if (d->scans == 0) dec_colour_space(d);
  /* A sequential scan of all components is decoded and output MCU by MCU;
   * anything else is gathered into the held coefficients. */
  if (!d->held && (d->progressive || s.ncomp < f->ncomp || d->scans > 0) && !dec_hold_coefficients(d)) return;
  ++d->scans;

  base = d->pos;
  src = d->data + base;
  len = d->size - base > (size_t)INT_MAX ? INT_MAX : (int)(d->size - base);
  mcus = d->held ? scan_mcu_count(f, &s) : f->mcusX * f->mcusY;
  cols = d->held ? scan_mcu_cols(f, &s) : f->mcusX;
  rvxiDecodeHuffmanStateInit_JPEG_8u(&d->state);
  for (i = 0; i < f->ncomp; ++i) f->comp[i].lastDC = 0;
  n = 0;
  if (!d->held) /* the blocks of one MCU, in MCU order */
    for (i = 0; i < f->ncomp; ++i)
      for (j = 0; j < f->comp[i].h * f->comp[i].v; ++j, ++n) {
        blocks[n] = mcuCoef + n * 64;
        lastDC[n] = &f->comp[i].lastDC;
        dcTable[n] = &d->dc[f->comp[i].td];
        acTable[n] = &d->ac[f->comp[i].ta];
      }
  nStreamed = n;

  for (m = 0; m < mcus && st >= 0 && d->status == JC_OK; ++m) {
    if (!tail && !d->truncated && len - srcPos < JC_TAIL_BYTES && d->size - base <= (size_t)INT_MAX) {
      /* Close to the end of the data: go on in the padded copy. */
      tail = dec_tail_copy(d, base + (size_t)srcPos, &realLen);
      if (!tail) {
        dec_fail(d, JC_ERR_NO_MEMORY);
        break;
      }
      base += (size_t)srcPos;
      src = tail;
      len = realLen + JC_TAIL_BYTES;
      srcPos = 0;
    }
    if (ri && inInterval == ri && !d->truncated) {
      /* The decoder reads ahead only as far as it needs, so it may have
       * stopped in front of the marker: pass over the rest of the padded
       * byte (and any fill bytes) to it. */
      while (!marker && srcPos + 1 < len && (!tail || srcPos < realLen)) {
        int b = src[srcPos], next = src[srcPos + 1];
        if (b == 0xFF && next != 0x00 && next != 0xFF) {
          marker = next;
          srcPos += 2;
        } else {
          ++srcPos;
        }
      }
      if (!marker && tail) {
        d->truncated = 1; /* the data ends where the next interval should start */
      } else if (marker < M_RST0 || marker > M_RST0 + 7) {
        dec_fail(d, JC_ERR_CORRUPT);
        break;
      }
      marker = 0;
      inInterval = 0;
      rvxiDecodeHuffmanStateInit_JPEG_8u(&d->state);
      for (i = 0; i < f->ncomp; ++i) f->comp[i].lastDC = 0;
    }
    ++inInterval;
    if (d->truncated && d->held) break;
    if (d->held) {
      n = scan_mcu_blocks(f, &s, mx, my, blocks, comps);
      for (i = 0; i < n && st >= 0; ++i)
        st = dec_block(d, kind, &s, src, len, &srcPos, &marker, blocks[i], &f->comp[comps[i]]);
    } else {
      /* A sequential scan of all components (the kind is known). */
      if (d->truncated) memset(mcuCoef, 0, (size_t)nStreamed * 64 * sizeof(int16_t));
      else
        for (i = 0; i < nStreamed && st >= 0; ++i)
          st = rvxiDecodeHuffman8x8_JPEG_1u16s_C1(src, len, &srcPos, blocks[i], lastDC[i], &marker, dcTable[i],
                                                  acTable[i], &d->state);
      if (st >= 0) dec_emit_mcu(d, mx, my, blocks);
      if (st >= 0 && d->plane[0] && mx == cols - 1 && d->status == JC_OK) dec_plane_rows(d, my);
    }
    if (++mx == cols) {
      mx = 0;
      ++my;
    }
    /* Bits taken from the zeros behind the data end the scan's data. */
    if (tail && srcPos > realLen && (srcPos - realLen) * 8 > d->state.bitCount) d->truncated = 1;
  }
  if (st < 0) dec_fail(d, JC_ERR_CORRUPT);
  if (!d->held) d->streamed = 1;
  /* Continue the marker search where the decoder stopped: in front of the
   * marker it met, or behind the bytes it read. */
  if (tail && srcPos > realLen) srcPos = realLen;
  d->pos = base + (size_t)srcPos;
  if (marker && d->pos >= 2) d->pos -= 2;
  if (d->truncated) d->pos = d->size;
  free(tail);
}

void jcDefaultDecodeParams(JcDecodeParams* p) {
  memset(p, 0, sizeof *p);
  p->backEnd = JC_BACK_PLANE;
  p->maxScans = JC_DEFAULT_MAX_SCANS;
}

int jcDecode(const uint8_t* data, size_t size, const JcDecodeParams* params, JcImage* img) {
  Decoder* d;
  int status, c, code, ended = 0;
  if (!img) return JC_ERR_ARGUMENT;
  memset(img, 0, sizeof *img);
  if (!params) return JC_ERR_ARGUMENT;
  set_message(params->message, params->messageSize, "%s", "");
  if (!data) {
    set_message(params->message, params->messageSize, "no data");
    return JC_ERR_ARGUMENT;
  }
  if (size < 2 || data[0] != 0xFF || data[1] != M_SOI) {
    set_message(params->message, params->messageSize, "not a JPEG stream (no SOI marker)");
    return JC_ERR_CORRUPT;
  }
  d = (Decoder*)calloc(1, sizeof *d);
  if (!d) return JC_ERR_NO_MEMORY;
  d->data = data;
  d->size = size;
  d->pos = 2;
  d->par = *params;
  d->out = img;

  while (d->status == JC_OK && !ended && (code = next_marker(d)) >= 0) {
    switch (code) {
      case M_SOF0:
      case M_SOF1: dec_sof(d, 0); break;
      case M_SOF2: dec_sof(d, 1); break;
      case 0xC3: case 0xC5: case 0xC6: case 0xC7: case 0xC9: case 0xCA: case 0xCB: case 0xCD: case 0xCE: case 0xCF:
        dec_refuse_process(d, code);
        break;
      case M_APP0:
      case M_APP14: dec_app(d, code); break;
      case M_DHT: dec_dht(d); break;
      case M_DQT: dec_dqt(d); break;
      case M_DRI: dec_dri(d); break;
      case M_SOS: dec_sos(d); break;
      case M_EOI: ended = 1; break;
      case M_SOI: dec_fail(d, JC_ERR_CORRUPT); break;
      case 0x01: case 0xD0: case 0xD1: case 0xD2: case 0xD3: case 0xD4: case 0xD5: case 0xD6: case 0xD7:
        break; /* markers without a segment */
      default: { /* APPn, COM and others: skipped */
        size_t p, end;
        dec_segment(d, &p, &end);
        break;
      }
    }
  }
  if (d->status == JC_OK && d->scans == 0) dec_fail(d, JC_ERR_CORRUPT);
  if (d->status == JC_OK && d->held) dec_output_held(d);

  status = d->status;
  /* A stream that ends early after a scan gives what it holds, with a
   * warning. */
  if (status == JC_OK && !ended) {
    status = JC_WARN_TRUNCATED;
    set_message(d->par.message, d->par.messageSize, "%s",
                d->truncated ? "the data ends inside a scan: the blocks it does not reach are left as they are"
                             : "the stream ends without its EOI marker");
  }
  for (c = 0; c < 3; ++c) coef_free(&d->f.comp[c]);
  free(d->work);
  free(d);
  if (status < 0) jcFreeImage(img);
  return status;
}

/* ======================================================================== */
/* PGM/PPM files, PSNR                                                      */
/* ======================================================================== */

/* Reads one number of a PNM header, passing over white space and comments. */
static int pnm_number(const uint8_t* data, size_t size, size_t* p, int* value) {
  long v = 0;
  int digits = 0;
  for (;;) {
    if (*p >= size) return 0;
    if (data[*p] == '#') {
      while (*p < size && data[*p] != '\n') ++*p;
    } else if (data[*p] == ' ' || data[*p] == '\t' || data[*p] == '\r' || data[*p] == '\n') {
      ++*p;
    } else {
      break;
    }
  }
  while (*p < size && data[*p] >= '0' && data[*p] <= '9') {
    v = v * 10 + (data[*p] - '0');
    if (v > 1000000) return 0;
    ++*p;
    ++digits;
  }
  *value = (int)v;
  return digits > 0;
}

int jcParsePnm(const uint8_t* data, size_t size, JcImage* img) {
  size_t p = 2, bytes;
  int w, h, maxval, channels;
  if (!img) return JC_ERR_ARGUMENT;
  memset(img, 0, sizeof *img);
  if (!data) return JC_ERR_ARGUMENT;
  if (size < 2 || data[0] != 'P' || (data[1] != '5' && data[1] != '6')) return JC_ERR_CORRUPT;
  channels = data[1] == '6' ? 3 : 1;
  if (!pnm_number(data, size, &p, &w) || !pnm_number(data, size, &p, &h) || !pnm_number(data, size, &p, &maxval))
    return JC_ERR_CORRUPT;
  if (w < 1 || h < 1 || maxval < 1 || maxval > 65535) return JC_ERR_CORRUPT;
  if (maxval != 255) return JC_ERR_UNSUPPORTED;
  ++p; /* the single white-space byte before the samples */
  bytes = (size_t)w * h * channels;
  if (p > size || size - p < bytes) return JC_ERR_CORRUPT;
  img->pixels = (uint8_t*)malloc(bytes);
  if (!img->pixels) return JC_ERR_NO_MEMORY;
  memcpy(img->pixels, data + p, bytes);
  img->width = w;
  img->height = h;
  img->channels = channels;
  return JC_OK;
}

int jcReadFile(const char* path, uint8_t** data, size_t* size) {
  FILE* fp;
  uint8_t *buf = NULL, *p;
  size_t n = 0, capacity = 0;
  int status = JC_OK, e = 0;
  if (!path || !data || !size) return JC_ERR_ARGUMENT;
  fp = fopen(path, "rb");
  if (!fp) return JC_ERR_IO;
  /* Read in growing pieces: also from pipes, and a directory fails here. */
  for (;;) {
    if (n == capacity) {
      capacity = capacity ? 2 * capacity : 65536;
      p = (uint8_t*)realloc(buf, capacity);
      if (!p) {
        status = JC_ERR_NO_MEMORY;
        e = ENOMEM;
        break;
      }
      buf = p;
    }
    errno = 0;
    n += fread(buf + n, 1, capacity - n, fp);
    if (ferror(fp)) {
      status = JC_ERR_IO;
      e = errno ? errno : EIO;
      break;
    }
    if (feof(fp)) break;
  }
  fclose(fp);
  if (status != JC_OK) {
    free(buf);
    errno = e;
    return status;
  }
  *data = buf;
  *size = n;
  return JC_OK;
}

int jcReadPnm(const char* path, JcImage* img) {
  uint8_t* data = NULL;
  size_t size = 0;
  int status;
  if (!path || !img) return JC_ERR_ARGUMENT;
  memset(img, 0, sizeof *img);
  status = jcReadFile(path, &data, &size);
  if (status != JC_OK) return status;
  status = jcParsePnm(data, size, img);
  free(data);
  return status;
}

int jcWritePnm(const char* path, const JcImage* img) {
  FILE* fp;
  size_t bytes;
  int ok;
  if (!path || !img || !img->pixels || (img->channels != 1 && img->channels != 3)) return JC_ERR_ARGUMENT;
  fp = fopen(path, "wb");
  if (!fp) return JC_ERR_IO;
  bytes = (size_t)img->width * img->height * img->channels;
  errno = 0;
  ok = fprintf(fp, "P%c\n%d %d\n255\n", img->channels == 3 ? '6' : '5', img->width, img->height) > 0 &&
       fwrite(img->pixels, 1, bytes, fp) == bytes;
  if (!ok) {
    int e = errno ? errno : EIO;
    fclose(fp);
    errno = e;
    return JC_ERR_IO;
  }
  return fclose(fp) == 0 ? JC_OK : JC_ERR_IO;
}

void jcFreeImage(JcImage* img) {
  if (!img) return;
  free(img->pixels);
  memset(img, 0, sizeof *img);
}

double jcPsnr(const JcImage* a, const JcImage* b) {
  size_t n, i;
  double sum = 0;
  if (!a || !b || !a->pixels || !b->pixels || a->width != b->width || a->height != b->height ||
      a->channels != b->channels)
    return -1;
  n = (size_t)a->width * a->height * a->channels;
  for (i = 0; i < n; ++i) {
    double e = (double)a->pixels[i] - b->pixels[i];
    sum += e * e;
  }
  if (sum == 0) return 99;
  return 10 * log10(255.0 * 255.0 * (double)n / sum);
}

const char* jcErrorText(int error) {
  switch (error) {
    case JC_WARN_TRUNCATED: return "the stream ends early";
    case JC_OK: return "success";
    case JC_ERR_ARGUMENT: return "bad argument";
    case JC_ERR_NO_MEMORY: return "out of memory";
    case JC_ERR_IO: return "file error";
    case JC_ERR_CORRUPT: return "corrupt data";
    case JC_ERR_UNSUPPORTED: return "unsupported";
    case JC_ERR_LIBRARY: return "library call failed";
    default: return "unknown error";
  }
}
