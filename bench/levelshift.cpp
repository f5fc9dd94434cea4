// Level shifts over a 4096 x 4096 region, on one thread and on all threads,
// beside memcpy of the destination's bytes as the physical reference.
#include <benchmark/benchmark.h>
#include <string.h>

#include <vector>

#include "rvxcore.h"
#include "rvxj.h"

namespace {
constexpr int kSide = 4096;

void threads(const benchmark::State& state) { rvxcoreTestSetNumThreads(static_cast<int>(state.range(0))); }

void BM_Sub128(benchmark::State& state) {
  threads(state);
  std::vector<uint8_t> src(size_t(kSide) * kSide, 77);
  std::vector<int16_t> dst(size_t(kSide) * kSide);
  for (auto _ : state) {
    rvxiSub128_JPEG_8u16s_C1R(src.data(), kSide, dst.data(), 2 * kSide, {kSide, kSide});
    benchmark::DoNotOptimize(dst.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kSide * kSide * 2);
  rvxcoreTestSetNumThreads(0);
}

void BM_Add128(benchmark::State& state) {
  threads(state);
  std::vector<int16_t> src(size_t(kSide) * kSide, -5);
  std::vector<uint8_t> dst(size_t(kSide) * kSide);
  for (auto _ : state) {
    rvxiAdd128_JPEG_16s8u_C1R(src.data(), 2 * kSide, dst.data(), kSide, {kSide, kSide});
    benchmark::DoNotOptimize(dst.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kSide * kSide);
  rvxcoreTestSetNumThreads(0);
}

// memcpy of as many bytes as the destination holds (2 bytes per sample for
// the forward shift, 1 for the inverse).
void BM_Memcpy(benchmark::State& state) {
  const size_t bytes = size_t(kSide) * kSide * state.range(0);
  std::vector<uint8_t> a(bytes, 1), b(bytes);
  for (auto _ : state) {
    memcpy(b.data(), a.data(), bytes);
    benchmark::DoNotOptimize(b.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * bytes);
}

int allThreads() {
  rvxcoreTestSetNumThreads(0);
  return ownGetNumThreads();
}
}  // namespace

BENCHMARK(BM_Sub128)->Arg(1)->Arg(allThreads())->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Add128)->Arg(1)->Arg(allThreads())->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memcpy)->Arg(2)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
