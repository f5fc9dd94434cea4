// Ours against a peer in one process: every iteration runs both, in an
// order that swaps from one iteration to the next, so that both see the same
// machine; the counters give each one's median time per run (in the unit the
// caller names) and the ratio peer / ours (above 1: ours is faster).
#ifndef RVXJ_BENCH_RATIO_H
#define RVXJ_BENCH_RATIO_H

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <string>
#include <vector>

namespace rvxbench {

inline double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// Runs ours() and peer() alternately; the time of one run in ns is divided
// by `per` (1e6 for ms, the number of blocks for ns per block) and reported
// as ours_<unit> and peer_<unit>.
// With cpuTime the thread's CPU time is measured instead of the wall clock:
// for runs of many milliseconds on a core shared with other processes, the
// time the thread waits for the core would otherwise dominate.
inline double threadCpuNs() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return 1e9 * static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec);
}

template <class Ours, class Peer>
void alternate(benchmark::State& state, Ours&& ours, Peer&& peer, double per, const std::string& unit,
               bool cpuTime = false) {
  using Clock = std::chrono::steady_clock;
  std::vector<double> a, b;
  bool oursFirst = true;
  auto timeOf = [cpuTime](auto& fn) {
    const auto t0 = Clock::now();
    const double c0 = cpuTime ? threadCpuNs() : 0;
    fn();
    benchmark::ClobberMemory();
    if (cpuTime) return threadCpuNs() - c0;
    return std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
  };
  for (auto _ : state) {
    if (oursFirst) {
      a.push_back(timeOf(ours));
      b.push_back(timeOf(peer));
    } else {
      b.push_back(timeOf(peer));
      a.push_back(timeOf(ours));
    }
    oursFirst = !oursFirst;
  }
  const double mo = median(a) / per, mp = median(b) / per;
  state.counters["ours_" + unit] = mo;
  state.counters["peer_" + unit] = mp;
  state.counters["ratio"] = mo > 0 ? mp / mo : 0;
}

}  // namespace rvxbench

#endif
