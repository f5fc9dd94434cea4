/* Runs in a process of its own, so that the worker-thread count is worked
 * out afresh (OMP_NUM_THREADS is read once) and the threads that the OpenMP
 * runtime starts can be counted.  Its arguments are steps run in order:
 *   set N      rvxcoreSetNumThreads(N)
 *   expect N   ownGetNumThreads() must return N
 *   threads K  one large row-parallel call; afterwards the process must have
 *              no thread more than when it started for K = 1, and K - 1
 *              more for K > 1 (K with clang's OpenMP runtime, which may
 *              start one more of its own)
 * It exits 0 when every step held, 1 (with a message) otherwise. */
#include <dirent.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "rvxcore.h"
#include "rvxj.h"

static int count_threads(void) {
  int n = 0;
  struct dirent* e;
  DIR* d = opendir("/proc/self/task");
  if (!d) return -1;
  while ((e = readdir(d)) != NULL)
    if (e->d_name[0] != '.') ++n;
  closedir(d);
  return n;
}

int main(int argc, char** argv) {
  enum { W = 512, H = 256 };
  static int16_t src[W * H];
  static uint8_t dst[W * H];
  const int initial = count_threads();
  int i;
  RvxiRoiSize roi = {W, H};
  for (i = 1; i + 1 < argc; i += 2) {
    const int v = atoi(argv[i + 1]);
    if (!strcmp(argv[i], "set")) {
      rvxcoreSetNumThreads(v);
    } else if (!strcmp(argv[i], "expect")) {
      if (ownGetNumThreads() != v) {
        fprintf(stderr, "ownGetNumThreads() = %d, expected %d\n", (int)ownGetNumThreads(), v);
        return 1;
      }
    } else if (!strcmp(argv[i], "threads")) {
      int now;
      if (rvxiAdd128_JPEG_16s8u_C1R(src, 2 * W, dst, W, roi) != rvxStatusOk) return 1;
      now = count_threads();
      if (initial < 1 || now - initial < v - 1 || now - initial > (v == 1 ? 0 : v)) {
        fprintf(stderr, "%d threads after the call, %d before; expected %d more\n", now, initial, v - 1);
        return 1;
      }
    } else {
      fprintf(stderr, "unknown step %s\n", argv[i]);
      return 2;
    }
  }
  printf("ok\n");
  return 0;
}
