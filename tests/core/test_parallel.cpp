#include <gtest/gtest.h>
#include <omp.h>

#include <algorithm>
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

// A team of t = min(n, rows, samples / 32768) threads; the calling thread
// alone below t = 2.
TEST(RowParallel, TeamFollowsTheSamplesAndTheRows) {
  rvxtest::CoreControls restore;
  rvxcoreTestSetNumThreads(4);
  struct Case {
    int w, h, team;
  } cases[] = {
      {128, 64, 1},     // 8192 samples
      {65535, 1, 1},    // one row
      {1, 65535, 1},    // 65535 samples: fewer than two shares
      {32767, 2, 1},    // 65534
      {256, 256, 2},    // 65536: two shares of 32768
      {32768, 2, 2},    // two rows
      {32768, 3, 3},    // three rows, three shares
      {1000, 98, 2},    // 98000 samples: two shares over 98 rows
      {3, 98304, 4},    // nine shares: the count
      {1000, 1000, 4},  // thirty shares: the count
  };
  for (const Case& c : cases) {
    RowLog log = run(c.w, c.h);
    for (int r = 0; r < c.h; ++r) {
      ASSERT_EQ(log.team[r], c.team) << c.w << "x" << c.h;
      ASSERT_EQ(log.count[r], 1);
    }
  }
}

TEST(RowParallel, StaticContiguousBlocks) {
  rvxtest::CoreControls restore;
  for (int n : {2, 3, 8, 15}) {
    rvxcoreTestSetNumThreads(n);
    for (int h : {5, 16, 100, 1001}) {
      // Samples for more than 15 shares: a team of min(n, h).
      RowLog log = run(15 * 32768, h);
      const int team = std::min(n, h);
      std::vector<int> rows(n, 0);
      for (int r = 0; r < h; ++r) {
        ASSERT_EQ(log.count[r], 1);
        ASSERT_EQ(log.team[r], team);
        if (r > 0) {
          ASSERT_GE(log.thread[r], log.thread[r - 1]) << "rows of a thread are one block";
        }
        rows[log.thread[r]]++;
      }
      int lo = h, hi = 0;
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
  RowLog log = run(100000, 10);
  for (int r = 0; r < 10; ++r) {
    EXPECT_EQ(log.team[r], 1);
    EXPECT_EQ(log.count[r], 1);
  }
}

TEST(RowParallel, OrderedRowsStayOnTheCallingThreadInOrder) {
  rvxtest::CoreControls restore;
  rvxcoreTestSetNumThreads(8);
  std::vector<int> order;
  ownrj_ParallelRows(100000, 50, true, [&](int r) { order.push_back(r); });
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
    ownrj_ParallelRows(100000, 200, false, [&](int r) { seen[r]++; });
    bool all = true;
    for (int v : seen) all = all && v == 1;
    ok[omp_get_thread_num()] = all;
  }
  for (int v : ok) EXPECT_EQ(v, 1);
}

// The byte spans of a plane and their overlap, for either sign of step.
TEST(RowParallel, RowSpansAndOverlap) {
  alignas(64) static uint8_t buf[1024];
  uint8_t* b = buf + 512;
  auto at = [&](const OwnByteSpan& s) { return std::pair<long, long>(long(s.lo - uintptr_t(b)), long(s.hi - uintptr_t(b))); };
  EXPECT_EQ(at(ownrj_RowsSpan(b, 10, 3, 4)), std::make_pair(0L, 24L));   // rows at 0, 10, 20
  EXPECT_EQ(at(ownrj_RowsSpan(b, -10, 3, 4)), std::make_pair(-20L, 4L));
  EXPECT_EQ(at(ownrj_RowsSpan(b, 0, 5, 7)), std::make_pair(0L, 7L));
  EXPECT_EQ(at(ownrj_RowsSpan(b, 100, 1, 7)), std::make_pair(0L, 7L));
  const OwnByteSpan a = ownrj_RowsSpan(b, 10, 3, 4);  // [0, 24)
  EXPECT_FALSE(ownrj_SpansOverlap(a, ownrj_RowsSpan(b + 24, 10, 2, 4)));  // adjacent after
  EXPECT_TRUE(ownrj_SpansOverlap(a, ownrj_RowsSpan(b + 23, 10, 2, 4)));
  EXPECT_FALSE(ownrj_SpansOverlap(a, ownrj_RowsSpan(b - 4, 10, 1, 4)));  // adjacent before
  EXPECT_TRUE(ownrj_SpansOverlap(a, ownrj_RowsSpan(b - 4, 10, 1, 5)));
  EXPECT_TRUE(ownrj_SpansOverlap(a, ownrj_RowsSpan(b + 24, -10, 2, 1)));  // reaches back to 14
  const OwnByteSpan none[2] = {ownrj_RowsSpan(b + 100, 1, 1, 1), ownrj_RowsSpan(b + 200, 1, 1, 1)};
  const OwnByteSpan one[2] = {ownrj_RowsSpan(b + 300, 1, 1, 1), ownrj_RowsSpan(b + 200, 1, 1, 1)};
  EXPECT_FALSE(ownrj_AnySpansOverlap(&a, 1, none, 2));
  EXPECT_TRUE(ownrj_AnySpansOverlap(none, 2, one, 2));
}
