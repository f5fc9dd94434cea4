// The row-parallel rule shared by the level shifts, the plane colour
// conversions and the plane samplers.
#ifndef RVXJ_CORE_PARALLEL_H
#define RVXJ_CORE_PARALLEL_H

#include <stdint.h>

#include <type_traits>

#include "core/own.h"

// Each thread of a parallel region gets at least this many samples: a region
// of fewer than twice as many runs on the calling thread.
//
// Starting the threads of a region and waiting for the last of them costs
// microseconds on an idle machine, but on a busy one it costs until the
// slowest of them is given a processor again: with the other processors all
// taken (and OpenMP workers that spin while they wait for the next region) a
// region of 15 threads was seen to take 16-40 ms for work of 20 us.  A
// worker is therefore only worth starting for a share that takes tens of
// microseconds on its own (32768 samples of a conversion), so that small
// regions, such as the strips of a pipelined codec, never depend on other
// threads being scheduled.
constexpr int64_t kRvxjSamplesPerThread = 32768;

// The bytes [lo, hi) that `rows` rows of `rowBytes` bytes each, `step` bytes
// apart from `base` (any sign), lie in.  Formed as integers, so that no
// pointer is made outside its buffer.
struct OwnByteSpan {
  uintptr_t lo, hi;
};
inline OwnByteSpan ownrj_RowsSpan(const void* base, int step, int rows, int64_t rowBytes) {
  const uintptr_t b = reinterpret_cast<uintptr_t>(base);
  const int64_t last = static_cast<int64_t>(step) * (rows - 1);
  const int64_t lo = last < 0 ? last : 0, hi = (last > 0 ? last : 0) + rowBytes;
  return {b + static_cast<uintptr_t>(lo), b + static_cast<uintptr_t>(hi)};
}
inline bool ownrj_SpansOverlap(OwnByteSpan a, OwnByteSpan b) { return a.lo < b.hi && b.lo < a.hi; }
// Whether any of the ns source spans shares a byte with any of the nd
// destination spans.
inline bool ownrj_AnySpansOverlap(const OwnByteSpan* src, int ns, const OwnByteSpan* dst, int nd) {
  for (int i = 0; i < ns; ++i)
    for (int j = 0; j < nd; ++j)
      if (ownrj_SpansOverlap(src[i], dst[j])) return true;
  return false;
}

// Runs body(r) for every row r in 0..height-1.
//
// The worker count n is asked of the core library on every call.  The team
// is t = min(n, height, width x height / 32768) threads (the product formed in
// 64 bits).  When t is below 2, or when the rows must run in order, the
// calling thread runs every row in ascending order.  Rows must run in order
// when `ordered` holds (a bool, or a callable that tells, asked only when a
// team would be formed): destination rows that overlap, so that a later row
// must win, or a destination that overlaps a source, so that each row reads
// what the rows before it left, as on one thread.  Otherwise one OpenMP
// parallel region of t threads shares the rows out by the static schedule:
// each thread gets at most one contiguous block of rows and runs it in
// ascending order.  When the runtime does not fork (an outer parallel
// region, or no OpenMP) the calling thread runs all rows.  The rows are
// independent, so the result is the same on every path.
template <class Ordered, class Body>
inline void ownrj_ParallelRows(int width, int height, Ordered&& ordered, Body&& body) {
  int64_t t = ownGetNumThreads();
  const int64_t samples = static_cast<int64_t>(width) * static_cast<int64_t>(height);
  if (t > height) t = height;
  if (t > samples / kRvxjSamplesPerThread) t = samples / kRvxjSamplesPerThread;
  bool serial = t < 2;
  if (!serial) {
    if constexpr (std::is_invocable_v<Ordered&>)
      serial = ordered();
    else
      serial = ordered;
  }
  if (serial) {
    for (int r = 0; r < height; ++r) body(r);
    return;
  }
#ifdef _OPENMP
#pragma omp parallel num_threads(static_cast<int>(t))
  {
#pragma omp for schedule(static)
    for (int r = 0; r < height; ++r) body(r);
  }
#else
  for (int r = 0; r < height; ++r) body(r);
#endif
}

#endif
