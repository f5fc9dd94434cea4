/*
 * Checks how ownrj_ParallelRows hands out rows: when it uses a team, how it splits the rows, and
 * that each row runs once. Most tests go through run(), whose callback logs thread, team size and
 * run count per row for the assertions to read afterwards. The thread count is process-wide state,
 * so a CoreControls object in each test resets it on exit, even after a failed ASSERT.
 */
#include <gtest/gtest.h>
#include <omp.h>

#include <vector>

#include "common/testutil.h"
#include "core/parallel.h"

namespace {

struct RowLog {
  std::vector<int> thread;  // which thread ran each row
  std::vector<int> team;    // size of the team it ran in
  std::vector<int> count;   // how often each row ran
};

RowLog run(int width, int height, bool ordered = false) {
  // Sized up front so that concurrent rows write separate elements and need no lock; a skipped row
  // keeps count 0.
  RowLog log{std::vector<int>(height, -1), std::vector<int>(height, 0), std::vector<int>(height, 0)};
  ownrj_ParallelRows(width, height, ordered, [&](int r) {
    log.thread[r] = omp_in_parallel() ? omp_get_thread_num() : 0;
    log.team[r] = omp_in_parallel() ? omp_get_num_threads() : 1;
    log.count[r]++;
  });
  return log;
}

}  // namespace

TEST(RowParallel, ThresholdIs8192Samples) {
  rvxtest::CoreControls restore;
  rvxcoreTestSetNumThreads(4);
  // Each shape has exactly 8192 samples, which must still run serially despite four threads being
  // set.
  for (auto [w, h] : {std::pair{128, 64}, {8192, 1}, {1, 8192}}) {
    RowLog log = run(w, h);
    for (int r = 0; r < h; ++r) {
      ASSERT_EQ(log.team[r], 1) << w << "x" << h;
      ASSERT_EQ(log.count[r], 1);
    }
  }
  // 8193 = 2731 x 3: three rows over a team of four threads.
  RowLog log = run(2731, 3);
  for (int r = 0; r < 3; ++r) {
    EXPECT_EQ(log.team[r], 4);
    EXPECT_EQ(log.count[r], 1);
  }
}

TEST(RowParallel, StaticContiguousBlocks) {
  rvxtest::CoreControls restore;
  for (int n : {2, 3, 8, 15}) {
    rvxcoreTestSetNumThreads(n);
    for (int h : {5, 16, 100, 1001}) {
      RowLog log = run(9000, h);
      std::vector<int> rows(n, 0);
      for (int r = 0; r < h; ++r) {
        ASSERT_EQ(log.count[r], 1);
        ASSERT_EQ(log.team[r], n);
        if (r > 0) {
          ASSERT_GE(log.thread[r], log.thread[r - 1]) << "rows of a thread are one block";
        }
        rows[log.thread[r]]++;
      }
      int lo = h, hi = 0;
      // Threads without rows are skipped: with n=15 and h=5, ten stay idle and would pull lo to 0.
      for (int t = 0; t < n; ++t)
        if (rows[t]) lo = std::min(lo, rows[t]), hi = std::max(hi, rows[t]);
      EXPECT_LE(hi - lo, 1) << "nearly equal blocks, n=" << n << " h=" << h;
    }
  }
}

TEST(RowParallel, AsksForTheThreadCountOnEveryCall) {
  rvxtest::CoreControls restore;
  // CoreControls does not clear this counter, so calls from earlier tests must be dropped here.
  rvxcoreTestResetNumThreadsCalls();
  run(1, 1);
  run(100, 100);
  run(10, 10, true);
  EXPECT_EQ(rvxcoreTestNumThreadsCalls(), 3);
}

TEST(RowParallel, CountBelowOneRunsSerially) {
  rvxtest::CoreControls restore;
  rvxcoreTestSetNumThreads(-3);
  RowLog log = run(9000, 10);
  for (int r = 0; r < 10; ++r) {
    EXPECT_EQ(log.team[r], 1);
    EXPECT_EQ(log.count[r], 1);
  }
}

TEST(RowParallel, OrderedRowsStayOnTheCallingThreadInOrder) {
  rvxtest::CoreControls restore;
  rvxcoreTestSetNumThreads(8);
  std::vector<int> order;
  // The unlocked push_back relies on ordered mode; 500000 samples would otherwise be enough for a
  // team.
  ownrj_ParallelRows(10000, 50, true, [&](int r) { order.push_back(r); });
  ASSERT_EQ(order.size(), 50u);
  for (int r = 0; r < 50; ++r) EXPECT_EQ(order[r], r);
}

TEST(RowParallel, InsideAnOuterParallelRegion) {
  rvxtest::CoreControls restore;
  rvxcoreTestSetNumThreads(4);
  std::vector<int> ok(4, 0);
#pragma omp parallel num_threads(4)
  {
    std::vector<int> seen(200, 0);
    ownrj_ParallelRows(10000, 200, false, [&](int r) { seen[r]++; });
    bool all = true;
    for (int v : seen) all = all && v == 1;
    // One slot per outer thread, starting at 0, so a thread that never ran also fails the check.
    ok[omp_get_thread_num()] = all;
  }
  for (int v : ok) EXPECT_EQ(v, 1);
}
