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
/* The number of worker threads to use: at least 1; the processors this process
 * may run on, unless a test forced a count. */
RVXCORE_API int32_t ownGetNumThreads(void);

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
