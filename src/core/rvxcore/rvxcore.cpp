// The core-library layer: memory and worker-thread count for librvxj.
#include "rvxcore.h"

#include <sched.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>

namespace {

std::atomic<int32_t> g_forced_threads{0};  // test control; 0: none
std::atomic<int32_t> g_set_threads{0};     // rvxcoreSetNumThreads; 0: none
std::atomic<int32_t> g_default_threads{0};  // 0: not worked out yet
std::atomic<int64_t> g_thread_calls{0};
std::atomic<int32_t> g_alloc_budget{-1};  // < 0: no failure injection
std::atomic<int64_t> g_live_blocks{0};
std::atomic<int64_t> g_alloc_calls{0};

// The affinity mask comes first because it counts just the processors this process may run on; the
// online count, then 1, stands in when that fails.
int32_t count_cpus() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof(set), &set) == 0) {
    int n = CPU_COUNT(&set);
    if (n > 0) return n;
  }
  long n = sysconf(_SC_NPROCESSORS_ONLN);
  return n > 0 ? static_cast<int32_t>(n) : 1;
}

// The first element of OMP_NUM_THREADS (a comma-separated list, as OpenMP
// reads it) when it is a positive decimal number that fits in 32 bits,
// surrounding blanks allowed; 0 for anything else (unset, empty, zero,
// negative, not a number), which leaves the count to the processors.
int32_t omp_num_threads_env() {
  const char* s = getenv("OMP_NUM_THREADS");
  if (!s) return 0;
  while (*s == ' ' || *s == '\t') ++s;
  int64_t v = 0;
  const char* digits = s;
  while (*s >= '0' && *s <= '9') {
    v = v * 10 + (*s++ - '0');
    if (v > INT32_MAX) return 0;
  }
  if (s == digits || v < 1) return 0;
  while (*s == ' ' || *s == '\t') ++s;
  return (*s == '\0' || *s == ',') ? static_cast<int32_t>(v) : 0;
}

}  // namespace

extern "C" {

void* rvxMalloc(int32_t len) {
  // Counted before the checks, so rejected and failed requests are included.
  g_alloc_calls.fetch_add(1, std::memory_order_relaxed);
  if (len < 1) return nullptr;
  int32_t budget = g_alloc_budget.load(std::memory_order_relaxed);
  // A failed exchange reloads budget, so zero is tested again before a retry and two threads
  // cannot both take the last unit: from 1, one proceeds and the other gets null.
  while (budget >= 0) {
    if (budget == 0) return nullptr;
    if (g_alloc_budget.compare_exchange_weak(budget, budget - 1)) break;
  }
  void* p = nullptr;
  // Rounds up to a multiple of 64 in size_t, where a len near the int32_t limit cannot overflow:
  // 100 gives 163 & ~63 = 128.
  size_t size = (static_cast<size_t>(len) + 63) & ~static_cast<size_t>(63);
  if (posix_memalign(&p, 64, size) != 0) return nullptr;
  g_live_blocks.fetch_add(1, std::memory_order_relaxed);
  return p;
}

void rvxFree(void* ptr) {
  if (!ptr) return;
  g_live_blocks.fetch_sub(1, std::memory_order_relaxed);
  free(ptr);
}

int32_t ownGetNumThreads(void) {
  g_thread_calls.fetch_add(1, std::memory_order_relaxed);
  int32_t forced = g_forced_threads.load(std::memory_order_relaxed);
  if (forced != 0) return forced;
  int32_t set = g_set_threads.load(std::memory_order_relaxed);
  if (set > 0) return set;
  int32_t n = g_default_threads.load(std::memory_order_relaxed);
  if (n == 0) {
    // Worked out once, on the first call, as an OpenMP runtime reads its
    // environment once; two threads racing here store the same value.
    n = omp_num_threads_env();
    if (n == 0) n = count_cpus();
    g_default_threads.store(n, std::memory_order_relaxed);
  }
  return n;
}

void rvxcoreSetNumThreads(int32_t n) { g_set_threads.store(n > 0 ? n : 0); }

void rvxcoreTestSetNumThreads(int32_t n) { g_forced_threads.store(n); }
int64_t rvxcoreTestNumThreadsCalls(void) { return g_thread_calls.load(); }
void rvxcoreTestResetNumThreadsCalls(void) { g_thread_calls.store(0); }
void rvxcoreTestFailAllocAfter(int32_t succeed) { g_alloc_budget.store(succeed < 0 ? -1 : succeed); }
int64_t rvxcoreTestLiveBlocks(void) { return g_live_blocks.load(); }
int64_t rvxcoreTestAllocCalls(void) { return g_alloc_calls.load(); }

}  // extern "C"
