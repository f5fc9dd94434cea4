// The worker-thread count of the core library inside one process: the count
// set at run time, the test control above it, and the rows that a set count
// gives each thread.  (OMP_NUM_THREADS and the threads started are checked in
// processes of their own: ThreadCount.* of tests/core/extra.cmake.)
#include <gtest/gtest.h>
#include <omp.h>

#include <vector>

#include "common/testutil.h"
#include "core/parallel.h"

TEST(ThreadCount, SetCountAndTestControlPrecedence) {
  rvxtest::CoreControls restore;
  const int32_t dflt = ownGetNumThreads();
  ASSERT_GE(dflt, 1);
  rvxcoreSetNumThreads(3);
  EXPECT_EQ(ownGetNumThreads(), 3);
  rvxcoreTestSetNumThreads(5);  // the test control wins while it is set
  EXPECT_EQ(ownGetNumThreads(), 5);
  rvxcoreTestSetNumThreads(0);
  EXPECT_EQ(ownGetNumThreads(), 3);
  for (int32_t reset : {0, -1, INT32_MIN}) {
    rvxcoreSetNumThreads(7);
    rvxcoreSetNumThreads(reset);
    EXPECT_EQ(ownGetNumThreads(), dflt) << reset;
  }
}

// A set count is what the next row-parallel call runs with: a team of that
// size, or the calling thread alone for 1.
TEST(ThreadCount, SetCountIsTheTeamOfTheNextCall) {
  rvxtest::CoreControls restore;
  for (int32_t n : {1, 2, 6}) {
    rvxcoreSetNumThreads(n);
    std::vector<int> team(64, 0);
    ownrj_ParallelRows(100000, 64, false, [&](int r) { team[r] = omp_in_parallel() ? omp_get_num_threads() : 1; });
    for (int v : team) ASSERT_EQ(v, n);
  }
}
