/*
 * jpeg_tool: the command line of the example codec (jpeg_codec.c).
 *
 *   jpeg_tool demo   [options] image.ppm         encode, decode, print sizes, PSNR, times
 *   jpeg_tool encode [options] image.ppm out.jpg  (or a .pgm for greyscale)
 *   jpeg_tool decode [--mcu] in.jpg out.ppm     (out.pgm for a greyscale stream)
 *   jpeg_tool psnr a.ppm b.ppm                    PSNR of two images in dB
 *
 * Options: -q N quality (default 90); -s 444|422|420 chroma sampling
 * (default 420); -p progressive; -o optimised Huffman tables; -r N restart
 * interval in MCUs; --mcu the per-MCU conversions (chroma replicated when
 * decoding) instead of the whole-plane paths (colour conversion and sampling
 * of planes, triangle-filter chroma up-sampling).
 */
#define _POSIX_C_SOURCE 200809L
#include "jpeg_codec.h"

#include <rvxj.h>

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

/* Returns 2, which main passes on as the exit status, so a bad command line can be told from a
   failed operation, which gives 1. */
static int usage(void) {
  fprintf(stderr,
          "usage: jpeg_tool demo   [options] image.ppm\n"
          "       jpeg_tool encode [options] image.ppm|image.pgm out.jpg\n"
          "       jpeg_tool decode [--mcu] in.jpg out.ppm|out.pgm\n"
          "       jpeg_tool psnr a.ppm b.ppm\n"
          "options: -q quality (90), -s 444|422|420 (420), -p progressive,\n"
          "         -o optimised Huffman tables, -r restart interval (MCUs),\n"
          "         --mcu per-MCU conversions instead of whole planes\n");
  return 2;
}

/* Returns 1 on success and 0 on failure, the reverse of the JC_ codes that main handles beside it. */
static int write_file(const char* path, const uint8_t* data, size_t size) {
  FILE* fp = fopen(path, "wb");
  int ok;
  if (!fp) return 0;
  ok = fwrite(data, 1, size, fp) == size;
  /* fclose flushes what is still buffered, so a full disk may show only here. The &= keeps an
     earlier short write as a failure while the file is closed in either case. */
  ok &= fclose(fp) == 0;
  return ok;
}

/* Returns a malloc block that the caller frees, or NULL on failure. Use *size only after a
   non-NULL result: when the file cannot be opened or measured it is not set. */
static uint8_t* read_file(const char* path, size_t* size) {
  FILE* fp = fopen(path, "rb");
  uint8_t* data = NULL;
  long n;
  if (!fp) return NULL;
  /* The length comes from seeking to the end, so the input must be seekable; a pipe ends up as
     NULL. */
  if (fseek(fp, 0, SEEK_END) == 0 && (n = ftell(fp)) >= 0 && fseek(fp, 0, SEEK_SET) == 0) {
    /* malloc(0) may return NULL, which callers would take for a failure, so an empty file gets one
       byte and a size of 0. */
    data = (uint8_t*)malloc(n ? (size_t)n : 1);
    if (data && fread(data, 1, (size_t)n, fp) != (size_t)n) {
      free(data);
      data = NULL;
    }
    *size = (size_t)n;
  }
  fclose(fp);
  return data;
}

/* Options and file names may be mixed freely after the command, because one loop parses them all
   before the command is looked at. Each command block checks its own file count and returns by
   itself, so an unknown command or a wrong count falls through to usage() at the end. */
int main(int argc, char** argv) {
  JcEncodeParams enc;
  JcDecodeParams dec;
  const char* files[2] = {NULL, NULL};
  const char* cmd;
  int nfiles = 0, i, st;

  if (argc < 2) return usage();
  cmd = argv[1];
  jcDefaultEncodeParams(&enc);
  jcDefaultDecodeParams(&dec);
  for (i = 2; i < argc; ++i) {
    const char* a = argv[i];
    /* ++i consumes the value, so that it is not taken for a file name. When -q is the last
       argument the test fails and the chain runs on to the '-' check, which prints the usage. */
    if (!strcmp(a, "-q") && i + 1 < argc) enc.quality = atoi(argv[++i]);
    else if (!strcmp(a, "-r") && i + 1 < argc) enc.restartInterval = atoi(argv[++i]);
    else if (!strcmp(a, "-s") && i + 1 < argc) {
      const char* s = argv[++i];
      if (!strcmp(s, "444")) enc.sampling = JC_SAMPLING_444;
      else if (!strcmp(s, "422")) enc.sampling = JC_SAMPLING_422;
      else if (!strcmp(s, "420")) enc.sampling = JC_SAMPLING_420;
      else return usage();
    } else if (!strcmp(a, "-p")) enc.progressive = 1;
    else if (!strcmp(a, "-o")) enc.optimize = 1;
    else if (!strcmp(a, "--mcu")) {
      /* One switch sets both directions: encode uses the first, decode the second and demo both. */
      enc.frontEnd = JC_FRONT_MCU;
      dec.backEnd = JC_BACK_MCU;
    } else if (a[0] == '-' || nfiles == 2) return usage();
    else files[nfiles++] = a;
  }

  if (!strcmp(cmd, "encode") && nfiles == 2) {
    JcImage img;
    uint8_t* jpg;
    size_t size;
    if ((st = jcReadPnm(files[0], &img)) != JC_OK) {
      fprintf(stderr, "%s: %s\n", files[0], jcErrorText(st));
      return 1;
    }
    /* The image is released before the status is looked at, so the success and error paths share
       one call. */
    st = jcEncode(&img, &enc, &jpg, &size);
    jcFreeImage(&img);
    if (st != JC_OK) {
      fprintf(stderr, "encoding: %s\n", jcErrorText(st));
      return 1;
    }
    /* st changes meaning here: it holds write_file's 1 or 0, hence the inverted test below. */
    st = write_file(files[1], jpg, size);
    free(jpg);
    if (!st) {
      fprintf(stderr, "%s: cannot write\n", files[1]);
      return 1;
    }
    return 0;
  }

  if (!strcmp(cmd, "decode") && nfiles == 2) {
    JcImage img;
    size_t size;
    uint8_t* jpg = read_file(files[0], &size);
    if (!jpg) {
      fprintf(stderr, "%s: cannot read\n", files[0]);
      return 1;
    }
    st = jcDecode(jpg, size, &dec, &img);
    free(jpg);
    if (st != JC_OK) {
      fprintf(stderr, "%s: %s\n", files[0], jcErrorText(st));
      return 1;
    }
    st = jcWritePnm(files[1], &img);
    jcFreeImage(&img);
    if (st != JC_OK) {
      fprintf(stderr, "%s: %s\n", files[1], jcErrorText(st));
      return 1;
    }
    return 0;
  }

  if (!strcmp(cmd, "demo") && nfiles == 1) {
    /* Encode and decode a few times; report the fastest run of each. */
    static const char* sampling[3] = {"4:4:4", "4:2:2", "4:2:0"};
    JcImage img, out;
    uint8_t* jpg = NULL;
    size_t size = 0;
    /* Larger than any real time, so the first run always replaces both. */
    double tEnc = 1e30, tDec = 1e30, t, mp;
    int run;
    /* The loop frees out before each decode, the first included, so its pointer must not be
       indeterminate. */
    memset(&out, 0, sizeof out);
    if ((st = jcReadPnm(files[0], &img)) != JC_OK) {
      fprintf(stderr, "%s: %s\n", files[0], jcErrorText(st));
      return 1;
    }
    for (run = 0; run < 5; ++run) {
      /* Drops the previous run's stream (NULL on the first pass) outside the timed span. The last
         run's jpg and out stay alive for the size and PSNR below. */
      free(jpg);
      t = now_seconds();
      st = jcEncode(&img, &enc, &jpg, &size);
      t = now_seconds() - t;
      if (st != JC_OK) {
        fprintf(stderr, "encoding: %s\n", jcErrorText(st));
        return 1;
      }
      if (t < tEnc) tEnc = t;
      jcFreeImage(&out);
      t = now_seconds();
      st = jcDecode(jpg, size, &dec, &out);
      t = now_seconds() - t;
      if (st != JC_OK) {
        fprintf(stderr, "decoding: %s\n", jcErrorText(st));
        return 1;
      }
      if (t < tDec) tDec = t;
    }
    /* Megapixels: 1920 x 1080 gives 2.0736, which at 20 ms is 103.7 MP/s. */
    mp = (double)img.width * img.height / 1e6;
    printf("%s (rvxj %s)\n", files[0], rvxjGetLibVersion()->versionText);
    printf("  image      %d x %d, %d channel%s, %zu bytes\n", img.width, img.height, img.channels,
           img.channels > 1 ? "s" : "", (size_t)img.width * img.height * img.channels);
    /* The JC_SAMPLING_ values index the name array, so the two must keep the same order.
       Progressive reports optimised tables even without -o, as the encoder then always fits them. */
    printf("  settings   quality %d, %s, %s, %s tables, restart %d, %s paths\n", enc.quality,
           img.channels == 1 ? "greyscale" : sampling[enc.sampling], enc.progressive ? "progressive" : "baseline",
           enc.optimize || enc.progressive ? "optimised" : "Annex K", enc.restartInterval,
           enc.frontEnd == JC_FRONT_PLANE ? "plane" : "MCU");
    /* mp * 1e6 is the pixel count again: 259200 bytes for 1920 x 1080 pixels make 1.00 bit per
       pixel. */
    printf("  jpeg       %zu bytes (%.2f bits per pixel)\n", size, 8.0 * (double)size / (mp * 1e6));
    printf("  PSNR       %.2f dB\n", jcPsnr(&img, &out));
    printf("  encode     %.2f ms (%.1f MP/s)\n", tEnc * 1e3, mp / tEnc);
    printf("  decode     %.2f ms (%.1f MP/s)\n", tDec * 1e3, mp / tDec);
    free(jpg);
    jcFreeImage(&img);
    jcFreeImage(&out);
    return 0;
  }
  /* Images of different size print -1.000 and identical ones 99.000, both with exit status 0. */
  if (!strcmp(cmd, "psnr") && nfiles == 2) {
    JcImage a, b;
    if (jcReadPnm(files[0], &a) != JC_OK || jcReadPnm(files[1], &b) != JC_OK) {
      fprintf(stderr, "cannot read the images\n");
      return 1;
    }
    printf("%.3f\n", jcPsnr(&a, &b));
    jcFreeImage(&a);
    jcFreeImage(&b);
    return 0;
  }
  return usage();
}
