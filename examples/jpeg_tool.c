/*
 * jpeg_tool: the command line of the example codec (jpeg_codec.c).
 *
 *   jpeg_tool demo   [options] image.ppm         encode, decode, print sizes, PSNR, times
 *   jpeg_tool encode [options] image.ppm out.jpg  (or a .pgm for greyscale)
 *   jpeg_tool decode [--mcu] [--max-scans N] in.jpg out.ppm   (out.pgm for a greyscale stream)
 *   jpeg_tool psnr a.ppm b.ppm                    PSNR of two images in dB
 *
 * Options: -q N quality (default 90); -s 444|422|420 chroma sampling
 * (default 420); -p progressive; -o optimised Huffman tables; -r N restart
 * interval in MCUs; --mcu the per-MCU conversions (chroma replicated when
 * decoding) instead of the plane paths (colour conversion and sampling of
 * plane rows, triangle-filter chroma up-sampling); --max-scans N refuses
 * streams of more than N scans (default 500).
 *
 * Exit status: 0 success (a stream that ends early decodes with a warning),
 * 1 failure, 2 a wrong command line.
 */
#define _POSIX_C_SOURCE 200809L
#include "jpeg_codec.h"

#include <rvxj.h>

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

/* Seconds on the monotonic clock, which setting the wall clock does not move. Its starting point
   is arbitrary, so only the difference of two calls means anything. */
static double now_seconds(void) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return (double)ts.tv_sec + 1e-9 * (double)ts.tv_nsec;
}

static int usage(void) {
  fprintf(stderr,
          "usage: jpeg_tool demo   [options] image.ppm\n"
          "       jpeg_tool encode [options] image.ppm|image.pgm out.jpg\n"
          "       jpeg_tool decode [--mcu] [--max-scans N] in.jpg out.ppm|out.pgm\n"
          "       jpeg_tool psnr a.ppm b.ppm\n"
          "options: -q quality 1..100 (90), -s 444|422|420 (420), -p progressive,\n"
          "         -o optimised Huffman tables, -r restart interval 0..65535 (MCUs),\n"
          "         --mcu per-MCU conversions instead of plane rows,\n"
          "         --max-scans N refuse streams of more than N scans (500)\n");
  return 2;
}

/* A wrong command line: says what is wrong, then how it is used. */
static int bad_usage(const char* what, const char* arg) {
  fprintf(stderr, "jpeg_tool: %s%s%s%s\n", what, arg ? " '" : "", arg ? arg : "", arg ? "'" : "");
  return usage();
}

/* A whole decimal number in [lo, hi]. */
static int parse_int(const char* s, long lo, long hi, int* value) {
  char* end;
  long v;
  errno = 0;
  v = strtol(s, &end, 10);
  if (errno || end == s || *end || v < lo || v > hi) return 0;
  *value = (int)v;
  return 1;
}

/* Why a codec call failed: its message if it wrote one, the system's reason
 * for a file error, else the error's name. */
static const char* reason(int status, const char* message, int savedErrno) {
  if (message && message[0]) return message;
  if (status == JC_ERR_IO && savedErrno) return strerror(savedErrno);
  return jcErrorText(status);
}

/* Reads a PGM/PPM file, or says why it cannot. */
static int read_image(const char* path, JcImage* img) {
  int st = jcReadPnm(path, img), e = errno;
  if (st == JC_OK) return 1;
  if (st == JC_ERR_UNSUPPORTED)
    fprintf(stderr, "%s: unsupported: only binary PGM (P5) and PPM (P6) with a maximum value of 255\n", path);
  else fprintf(stderr, "%s: %s\n", path, reason(st, NULL, e));
  return 0;
}

/* Returns 0 with errno set on failure. */
static int write_file(const char* path, const uint8_t* data, size_t size) {
  FILE* fp = fopen(path, "wb");
  int ok, e;
  if (!fp) return 0;
  errno = 0;
  ok = fwrite(data, 1, size, fp) == size;
  e = errno ? errno : EIO;
  ok &= fclose(fp) == 0;
  if (!ok && errno == 0) errno = e;
  return ok;
}

int main(int argc, char** argv) {
  JcEncodeParams enc;
  JcDecodeParams dec;
  char message[256];
  const char* files[2] = {NULL, NULL};
  const char* cmd;
  int nfiles = 0, i, st;

  if (argc < 2) return usage();
  cmd = argv[1];
  if (strcmp(cmd, "demo") && strcmp(cmd, "encode") && strcmp(cmd, "decode") && strcmp(cmd, "psnr"))
    return bad_usage("unknown command", cmd);
  jcDefaultEncodeParams(&enc);
  jcDefaultDecodeParams(&dec);
  message[0] = 0;
  enc.message = dec.message = message;
  enc.messageSize = dec.messageSize = sizeof message;
  for (i = 2; i < argc; ++i) {
    const char* a = argv[i];
    int takesValue = !strcmp(a, "-q") || !strcmp(a, "-r") || !strcmp(a, "-s") || !strcmp(a, "--max-scans");
    if (takesValue && i + 1 == argc) return bad_usage("missing value after", a);
    if (!strcmp(a, "-q")) {
      if (!parse_int(argv[++i], 1, 100, &enc.quality)) return bad_usage("-q: quality must be 1..100, not", argv[i]);
    } else if (!strcmp(a, "-r")) {
      if (!parse_int(argv[++i], 0, 65535, &enc.restartInterval))
        return bad_usage("-r: restart interval must be 0..65535 MCUs, not", argv[i]);
    } else if (!strcmp(a, "--max-scans")) {
      if (!parse_int(argv[++i], 1, 1000000, &dec.maxScans))
        return bad_usage("--max-scans: the scan limit must be 1..1000000, not", argv[i]);
    } else if (!strcmp(a, "-s")) {
      const char* v = argv[++i];
      if (!strcmp(v, "444")) enc.sampling = JC_SAMPLING_444;
      else if (!strcmp(v, "422")) enc.sampling = JC_SAMPLING_422;
      else if (!strcmp(v, "420")) enc.sampling = JC_SAMPLING_420;
      else return bad_usage("-s: sampling must be 444, 422 or 420, not", v);
    } else if (!strcmp(a, "-p")) enc.progressive = 1;
    else if (!strcmp(a, "-o")) enc.optimize = 1;
    else if (!strcmp(a, "--mcu")) {
      enc.frontEnd = JC_FRONT_MCU;
      dec.backEnd = JC_BACK_MCU;
    } else if (a[0] == '-' && a[1]) return bad_usage("unknown option", a);
    else if (nfiles == 2) return bad_usage("one file too many:", a);
    else files[nfiles++] = a;
  }
  if (nfiles != (strcmp(cmd, "demo") ? 2 : 1)) return bad_usage(nfiles ? "a file is missing" : "no file given", NULL);

  if (!strcmp(cmd, "encode")) {
    JcImage img;
    uint8_t* jpg;
    size_t size;
    if (!read_image(files[0], &img)) return 1;
    st = jcEncode(&img, &enc, &jpg, &size);
    jcFreeImage(&img);
    if (st != JC_OK) {
      fprintf(stderr, "encoding: %s\n", reason(st, message, 0));
      return 1;
    }
    st = write_file(files[1], jpg, size);
    free(jpg);
    if (!st) {
      fprintf(stderr, "%s: %s\n", files[1], strerror(errno));
      return 1;
    }
    return 0;
  }

  if (!strcmp(cmd, "decode")) {
    JcImage img;
    size_t size;
    uint8_t* jpg = NULL;
    st = jcReadFile(files[0], &jpg, &size);
    if (st != JC_OK) {
      fprintf(stderr, "%s: %s\n", files[0], reason(st, NULL, errno));
      return 1;
    }
    st = jcDecode(jpg, size, &dec, &img);
    free(jpg);
    if (st < 0) {
      fprintf(stderr, "%s: %s%s\n", files[0], st == JC_ERR_UNSUPPORTED ? "unsupported: " : "", reason(st, message, 0));
      return 1;
    }
    if (st > 0) fprintf(stderr, "%s: warning: %s\n", files[0], reason(st, message, 0));
    st = jcWritePnm(files[1], &img);
    i = errno;
    jcFreeImage(&img);
    if (st != JC_OK) {
      fprintf(stderr, "%s: %s\n", files[1], reason(st, NULL, i));
      return 1;
    }
    return 0;
  }

  if (!strcmp(cmd, "demo")) {
    /* Encode and decode a few times; report the fastest run of each. */
    static const char* sampling[3] = {"4:4:4", "4:2:2", "4:2:0"};
    JcImage img, out;
    uint8_t* jpg = NULL;
    size_t size = 0;
    double tEnc = 1e30, tDec = 1e30, t, mp;
    int run;
    memset(&out, 0, sizeof out);
    if (!read_image(files[0], &img)) return 1;
    for (run = 0; run < 5; ++run) {
      free(jpg);
      t = now_seconds();
      st = jcEncode(&img, &enc, &jpg, &size);
      t = now_seconds() - t;
      if (st != JC_OK) {
        fprintf(stderr, "encoding: %s\n", reason(st, message, 0));
        return 1;
      }
      if (t < tEnc) tEnc = t;
      jcFreeImage(&out);
      t = now_seconds();
      st = jcDecode(jpg, size, &dec, &out);
      t = now_seconds() - t;
      if (st != JC_OK) {
        fprintf(stderr, "decoding: %s\n", reason(st, message, 0));
        return 1;
      }
      if (t < tDec) tDec = t;
    }
    mp = (double)img.width * img.height / 1e6;
    printf("%s (rvxj %s)\n", files[0], rvxjGetLibVersion()->versionText);
    printf("  image      %d x %d, %d channel%s, %zu bytes\n", img.width, img.height, img.channels,
           img.channels > 1 ? "s" : "", (size_t)img.width * img.height * img.channels);
    printf("  settings   quality %d, %s, %s, %s tables, restart %d, %s paths\n", enc.quality,
           img.channels == 1 ? "greyscale" : sampling[enc.sampling], enc.progressive ? "progressive" : "baseline",
           enc.optimize || enc.progressive ? "optimised" : "Annex K", enc.restartInterval,
           enc.frontEnd == JC_FRONT_PLANE ? "plane" : "MCU");
    printf("  jpeg       %zu bytes (%.2f bits per pixel)\n", size, 8.0 * (double)size / (mp * 1e6));
    printf("  PSNR       %.2f dB\n", jcPsnr(&img, &out));
    printf("  encode     %.2f ms (%.1f MP/s)\n", tEnc * 1e3, mp / tEnc);
    printf("  decode     %.2f ms (%.1f MP/s)\n", tDec * 1e3, mp / tDec);
    free(jpg);
    jcFreeImage(&img);
    jcFreeImage(&out);
    return 0;
  }

  /* psnr */
  {
    JcImage a, b;
    double v;
    if (!read_image(files[0], &a)) return 1;
    if (!read_image(files[1], &b)) {
      jcFreeImage(&a);
      return 1;
    }
    v = jcPsnr(&a, &b);
    if (v < 0)
      fprintf(stderr, "psnr: the images differ in size: %d x %d x %d and %d x %d x %d\n", a.width, a.height,
              a.channels, b.width, b.height, b.channels);
    else printf("%.3f\n", v);
    jcFreeImage(&a);
    jcFreeImage(&b);
    return v < 0 ? 1 : 0;
  }
}
