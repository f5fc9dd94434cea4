/*
 * jpeg_codec: a small baseline and progressive JPEG encoder and decoder built
 * only from the exported functions of librvxj.
 *
 * The library supplies the per-block and per-plane work (colour conversion,
 * sampling, forward and inverse DCT with quantisation, Huffman coding); this
 * example supplies everything around it: the markers of ISO/IEC 10918-1
 * Annex B, the order of blocks in MCUs and scans, restart intervals, the
 * progressive scan script and the memory.  Read jpeg_codec.c from the top:
 * it is written to be read.
 *
 * What it handles:
 *   - 8-bit greyscale (one component) and YCbCr colour (three components)
 *     with chroma sampling 4:4:4, 4:2:2 (H2V1) and 4:2:0 (H2V2); when
 *     decoding also RGB colour (told apart from YCbCr as libjpeg does: a JFIF
 *     marker means YCbCr, else an Adobe marker's transform 0 means RGB, else
 *     the component identifiers 'R', 'G', 'B' do);
 *   - when decoding, 8-bit and 16-bit quantisation tables, and streams that
 *     end early (the rows decoded so far, the rest grey, and a warning);
 *   - baseline sequential (SOF0, also SOF1 when decoding) and progressive
 *     (SOF2) Huffman coding, restart intervals;
 *   - the example quantisation and Huffman tables of ISO/IEC 10918-1
 *     Annex K, scaled by a quality level, or Huffman tables optimised for
 *     the image from its symbol statistics;
 *   - binary PGM (P5) and PPM (P6) files with a maximum value of 255.
 */
#ifndef JPEG_CODEC_H
#define JPEG_CODEC_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* An image held as interleaved 8-bit samples, rows top to bottom without
 * padding: width * channels bytes per row. */
typedef struct JcImage {
  int width;
  int height;
  int channels; /* 1: greyscale (PGM), 3: R, G, B (PPM) */
  uint8_t* pixels;
} JcImage;

/* Chroma sampling of a colour image (a greyscale image has none). */
enum { JC_SAMPLING_444 = 0, JC_SAMPLING_422 = 1, JC_SAMPLING_420 = 2 };

/* How the encoder turns pixels into level-shifted blocks. */
enum {
  /* One call per MCU converts RGB pixels straight into level-shifted 16-bit
   * blocks (colour transform, chroma averaging and level shift at once).
   * Faster; these conversions round down, which costs a little quality. */
  JC_FRONT_MCU = 0,
  /* Colour conversion into planes, row-wise chroma down-sampling, then the
   * 8-bit forward DCT with its own level shift, one MCU row at a time: the
   * rounding of the usual JPEG encoders (the default). */
  JC_FRONT_PLANE = 1
};

/* How the decoder turns decoded blocks back into pixels. */
enum {
  /* One call per MCU: level shift, colour transform and chroma replication
   * ("fast up-sampling").  Faster. */
  JC_BACK_MCU = 0,
  /* Inverse DCT into 8-bit planes of two MCU rows, then row by row
   * triangle-filter chroma up-sampling and colour conversion ("fancy
   * up-sampling", the default). */
  JC_BACK_PLANE = 1
};

/* Both parameter records may name a buffer for a message: when `message` is
 * not NULL, a refusal, an argument error or a warning writes a sentence
 * there that says what it is about (at most messageSize bytes with the
 * terminating zero); a call that succeeds without a warning leaves it empty. */
typedef struct JcEncodeParams {
  int quality;         /* 1..100, scales the Annex K quantisation tables */
  int sampling;        /* JC_SAMPLING_*, ignored for greyscale */
  int progressive;     /* 0: baseline sequential, 1: progressive */
  int optimize;        /* 1: Huffman tables fitted to the image (always so when progressive) */
  int restartInterval; /* MCUs per restart interval, 0: none (at most 65535) */
  int frontEnd;        /* JC_FRONT_* */
  char* message;       /* NULL, or messageSize bytes for a message */
  size_t messageSize;
} JcEncodeParams;

/* The default limit on the number of scans of a stream. */
#define JC_DEFAULT_MAX_SCANS 500

typedef struct JcDecodeParams {
  int backEnd;      /* JC_BACK_* */
  size_t maxPixels; /* larger images are refused (JC_ERR_UNSUPPORTED); 0: 16384 x 16384 */
  int maxScans;     /* streams of more scans are refused (JC_ERR_UNSUPPORTED); 0: JC_DEFAULT_MAX_SCANS */
  char* message;    /* NULL, or messageSize bytes for a message */
  size_t messageSize;
} JcDecodeParams;

/* Results: 0 is success, a positive value a warning (the work was done),
 * a negative value an error (jcErrorText names each). */
enum {
  /* The stream ends early: without its EOI marker, or inside a scan.  The
   * image holds what was decoded up to there; blocks that the data did not
   * reach are grey (a sequential scan) or keep what the earlier scans gave
   * them (a progressive one). */
  JC_WARN_TRUNCATED = 1,
  JC_OK = 0,
  JC_ERR_ARGUMENT = -1,    /* a bad argument or parameter */
  JC_ERR_NO_MEMORY = -2,   /* an allocation failed */
  JC_ERR_IO = -3,          /* a file could not be read or written */
  JC_ERR_CORRUPT = -4,     /* the data is not a well-formed JPEG or PNM file */
  JC_ERR_UNSUPPORTED = -5, /* well-formed, but outside what this example handles */
  JC_ERR_LIBRARY = -6      /* a library call failed (see the message) */
};

void jcDefaultEncodeParams(JcEncodeParams* params);
void jcDefaultDecodeParams(JcDecodeParams* params);

/* Encodes img into a new buffer (*pData, *pSize); release it with free(). */
int jcEncode(const JcImage* img, const JcEncodeParams* params, uint8_t** pData, size_t* pSize);

/* Decodes a JPEG stream into *img (pixels from malloc; release them with
 * jcFreeImage).  Greyscale streams give one channel, colour streams three.
 * After a warning the image is there; after an error *img is empty. */
int jcDecode(const uint8_t* data, size_t size, const JcDecodeParams* params, JcImage* img);

/* A whole file (a stream, a pipe) into *data (from malloc; free it), its
 * length in *size.  JC_ERR_IO leaves errno as the failed system call set it;
 * on an error nothing is returned. */
int jcReadFile(const char* path, uint8_t** data, size_t* size);

/* Binary PGM/PPM files.  JC_ERR_IO leaves errno as the failed system call
 * set it. */
int jcReadPnm(const char* path, JcImage* img);
int jcWritePnm(const char* path, const JcImage* img);
/* The same from and into memory. */
int jcParsePnm(const uint8_t* data, size_t size, JcImage* img);

void jcFreeImage(JcImage* img);

/* Peak signal-to-noise ratio in dB over all samples of two images of the same
 * size and channel count; 99 for identical images, -1 when they do not
 * match in size or channel count. */
double jcPsnr(const JcImage* a, const JcImage* b);

const char* jcErrorText(int error);

#ifdef __cplusplus
}
#endif

#endif /* JPEG_CODEC_H */
