// The row-parallel rule shared by the level shifts, the plane colour
// conversions and the plane samplers.
#ifndef RVXJ_CORE_PARALLEL_H
#define RVXJ_CORE_PARALLEL_H

#include <stdint.h>

#include "core/own.h"

// Regions of this many samples or fewer always run on the calling thread.
constexpr int64_t kRvxjParallelThreshold = 8192;

// Runs body(r) for every row r in 0..height-1.
//
// The worker count is asked of the core library on every call.  A region of
// at most 8192 samples (width x height, formed in 64 bits), or one whose rows
// must run in order (`ordered`: destination rows that overlap, so that a later
// row must win), runs on the calling thread in ascending row order.  Otherwise
// one OpenMP parallel region with that many threads shares the rows out by the
// static schedule: each thread gets at most one contiguous block of rows and
// runs it in ascending order.  When the runtime does not fork (an outer
// parallel region, or no OpenMP) the calling thread runs all rows.  The rows
// are independent, so the result is the same on every path.
template <class Body>
inline void ownrj_ParallelRows(int width, int height, bool ordered, Body&& body) {
  int32_t n = ownGetNumThreads();
  if (n < 1) n = 1;
  const int64_t samples = static_cast<int64_t>(width) * static_cast<int64_t>(height);
  if (samples <= kRvxjParallelThreshold || ordered || n == 1) {
    for (int r = 0; r < height; ++r) body(r);
    return;
  }
#ifdef _OPENMP
#pragma omp parallel num_threads(n)
  {
#pragma omp for schedule(static)
    for (int r = 0; r < height; ++r) body(r);
  }
#else
  for (int r = 0; r < height; ++r) body(r);
#endif
}

#endif
