/*
 * rvxcore: the core-library services that librvxj takes its memory and its
 * worker-thread count from, plus controls that tests use to steer them.
 */
#ifndef RVXCORE_H
#define RVXCORE_H

#include <stdint.h>

#if defined(__GNUC__)
#define RVXCORE_API __attribute__((visibility("default")))
#else
#define RVXCORE_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* A block of at least len bytes, aligned to 64; null for len < 1 or when no
 * memory is available. */
RVXCORE_API void* rvxMalloc(int32_t len);
/* Releases a block from rvxMalloc; null does nothing. */
RVXCORE_API void rvxFree(void* ptr);
/* The number of worker threads that each row-parallel call of librvxj asks
 * for (it asks on every call), at least 1.  In order of precedence:
 *   - a count forced by the test controls below;
 *   - the count given to rvxcoreSetNumThreads;
 *   - OMP_NUM_THREADS, read once at the first call, as an OpenMP program
 *     reads it: its first element when that is a positive number ("4",
 *     "4,2"); any other value ("0", "-1", "four", empty) is ignored;
 *   - the number of processors that this process may run on (its affinity
 *     mask, as `taskset` sets it).
 * A count of 1 runs every call on the calling thread: no worker thread is
 * started. */
RVXCORE_API int32_t ownGetNumThreads(void);
/* Sets the worker-thread count at run time, for a program that embeds the
 * library: n >= 1 is used from the next row-parallel call on, by every
 * thread; n <= 0 returns to the default (OMP_NUM_THREADS, else the
 * processors).  The results of every call are the same for any count. */
RVXCORE_API void rvxcoreSetNumThreads(int32_t n);

/* ---- test controls ---- */

/* Force the count that ownGetNumThreads returns; 0 restores the default.  The
 * forced value is returned as given, even when below 1, so that callers'
 * handling of such counts can be tested. */
RVXCORE_API void rvxcoreTestSetNumThreads(int32_t n);
/* How often ownGetNumThreads has been called since the last reset. */
RVXCORE_API int64_t rvxcoreTestNumThreadsCalls(void);
RVXCORE_API void rvxcoreTestResetNumThreadsCalls(void);
/* Let the next `succeed` allocations pass and fail every one after them;
 * a negative value turns failure injection off. */
RVXCORE_API void rvxcoreTestFailAllocAfter(int32_t succeed);
/* Blocks handed out by rvxMalloc and not yet released. */
RVXCORE_API int64_t rvxcoreTestLiveBlocks(void);
/* How often rvxMalloc has been called since the process started. */
RVXCORE_API int64_t rvxcoreTestAllocCalls(void);

#ifdef __cplusplus
}
#endif

#endif
