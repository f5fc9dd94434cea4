/* A program outside the project, built against an installed rvxj (through
 * its CMake package or its pkg-config file) or against the source tree (as a
 * subproject).  It checks the version record and one level shift, and sets
 * the worker-thread count when it links the core library too. */
#include <stdio.h>

#include "rvxj.h"
#ifdef CONSUMER_SETS_THREADS
#include "rvxcore.h"
#endif

int main(void) {
  enum { W = 300, H = 300 };
  static uint8_t src[W * H];
  static int16_t dst[W * H];
  const RvxLibVersion* v = rvxjGetLibVersion();
  RvxiRoiSize roi = {W, H};
  int i;
  if (!v || v->versionMajor != 7) return 1;
  for (i = 0; i < W * H; ++i) src[i] = (uint8_t)(i * 31);
#ifdef CONSUMER_SETS_THREADS
  rvxcoreSetNumThreads(3);
  if (ownGetNumThreads() != 3) return 2;
#endif
  if (rvxiSub128_JPEG_8u16s_C1R(src, W, dst, 2 * W, roi) != rvxStatusOk) return 3;
  for (i = 0; i < W * H; ++i)
    if (dst[i] != src[i] - 128) return 4;
  printf("rvxj %s: ok\n", v->versionText);
  return 0;
}
