// Photo core transform: macroblock areas and a whole plane, forward and
// inverse, in the three arithmetics.  No peer exposes this transform through
// a public interface, so the slow per-block reference of the tests is run
// beside it on the same plane as a scale.
#include <benchmark/benchmark.h>
#include <stdint.h>

#include <random>
#include <vector>

#include "jpegxr/pct_ref.h"
#include "rvxj.h"

namespace {

constexpr int kW = 512, kH = 512;

template <class T>
std::vector<T> plane() {
  std::mt19937 rng(1);
  std::vector<T> v(static_cast<size_t>(kW) * kH);
  for (auto& x : v) x = static_cast<T>(static_cast<int>(rng() % 4096) - 2048);
  return v;
}

template <class T, RvxStatus (*F)(T*, uint32_t, RvxiRoiSize)>
void BM_Plane(benchmark::State& state) {
  std::vector<T> v = plane<T>();
  for (auto _ : state) {
    F(v.data(), kW * sizeof(T), RvxiRoiSize{kW, kH});
    benchmark::DoNotOptimize(v.data());
  }
  state.SetItemsProcessed(state.iterations() * kW * kH);
}

// The 16x16 form over the plane's macroblocks.
template <class T, RvxStatus (*F)(T*, uint32_t)>
void BM_Macroblocks(benchmark::State& state) {
  std::vector<T> v = plane<T>();
  for (auto _ : state) {
    for (int y = 0; y < kH; y += 16)
      for (int x = 0; x < kW; x += 16)
        F(v.data() + static_cast<size_t>(y) * kW + x, kW * sizeof(T));
    benchmark::DoNotOptimize(v.data());
  }
  state.SetItemsProcessed(state.iterations() * kW * kH);
}

// The scalar reference, one block at a time (32-bit forward).
void BM_Plane_Reference32s(benchmark::State& state) {
  std::vector<int32_t> v = plane<int32_t>();
  for (auto _ : state) {
    for (int y = 0; y < kH; y += 4)
      for (int x = 0; x < kW; x += 4) {
        int32_t b[16];
        for (int r = 0; r < 4; ++r)
          for (int c = 0; c < 4; ++c) b[4 * r + c] = v[static_cast<size_t>(y + r) * kW + x + c];
        pctref::forward32(b);
        for (int r = 0; r < 4; ++r)
          for (int c = 0; c < 4; ++c) v[static_cast<size_t>(y + r) * kW + x + c] = b[4 * r + c];
      }
    benchmark::DoNotOptimize(v.data());
  }
  state.SetItemsProcessed(state.iterations() * kW * kH);
}

}  // namespace

BENCHMARK(BM_Plane_Reference32s);
BENCHMARK(BM_Plane<int32_t, rvxiPCTFwd_JPEGXR_32s_C1IR>);
BENCHMARK(BM_Plane<int32_t, rvxiPCTInv_JPEGXR_32s_C1IR>);
BENCHMARK(BM_Plane<int16_t, rvxiPCTFwd_JPEGXR_16s_C1IR>);
BENCHMARK(BM_Plane<int16_t, rvxiPCTInv_JPEGXR_16s_C1IR>);
BENCHMARK(BM_Plane<float, rvxiPCTFwd_JPEGXR_32f_C1IR>);
BENCHMARK(BM_Plane<float, rvxiPCTInv_JPEGXR_32f_C1IR>);
BENCHMARK(BM_Macroblocks<int32_t, rvxiPCTFwd16x16_JPEGXR_32s_C1IR>);
BENCHMARK(BM_Macroblocks<int32_t, rvxiPCTInv16x16_JPEGXR_32s_C1IR>);
BENCHMARK(BM_Macroblocks<int16_t, rvxiPCTFwd16x16_JPEGXR_16s_C1IR>);
BENCHMARK(BM_Macroblocks<int16_t, rvxiPCTInv16x16_JPEGXR_16s_C1IR>);
BENCHMARK(BM_Macroblocks<float, rvxiPCTFwd16x16_JPEGXR_32f_C1IR>);
BENCHMARK(BM_Macroblocks<float, rvxiPCTInv16x16_JPEGXR_32f_C1IR>);
BENCHMARK_MAIN();
