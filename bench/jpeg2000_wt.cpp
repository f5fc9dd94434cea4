// One level of the 2-D wavelet tile transforms on a 1024 x 1024 tile taken
// from a photograph (the luminance of coffee.ppm, tiled), in place, forward
// and inverse, 5/3 and 9/7, 16s and 32s; beside it a copy of the tile and
// one 5/3 column pipeline pass over the same tile.  The counter "MP/s" gives
// megapixels per second; 1 / (MP/s) is the time per megapixel.
#include <benchmark/benchmark.h>
#include <string.h>

#include <vector>

#include "common/testutil.h"
#include "rvxj.h"

namespace {

constexpr int kSide = 1024;

template <class T>
std::vector<T> PhotoTile() {
  const rvxtest::Image img = rvxtest::readPhoto("coffee.ppm");
  std::vector<T> tile(size_t(kSide) * kSide);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      int v = (x * 7 + y * 3) & 255;  // fallback pattern without the image
      if (img.width > 0) {
        const uint8_t* p = &img.pixels[(size_t(y % img.height) * img.width + x % img.width) * img.channels];
        v = img.channels >= 3 ? (p[0] * 77 + p[1] * 150 + p[2] * 29) >> 8 : p[0];
      }
      tile[size_t(y) * kSide + x] = static_cast<T>(v - 128);
    }
  return tile;
}

template <class T>
void Run(benchmark::State& state, RvxStatus (*size)(const RvxiTileRect*, int*),
         RvxStatus (*fn)(T*, int, const RvxiTileRect*, uint8_t*)) {
  const std::vector<T> photo = PhotoTile<T>();
  std::vector<T> tile = photo;
  const RvxiTileRect r{0, 0, kSide, kSide};
  int bytes = 0;
  size(&r, &bytes);
  std::vector<uint8_t> buf(bytes > 0 ? bytes : 1);
  for (auto _ : state) {
    state.PauseTiming();
    tile = photo;
    state.ResumeTiming();
    fn(tile.data(), kSide * sizeof(T), &r, buf.data());
    benchmark::DoNotOptimize(tile.data());
  }
  state.counters["MP/s"] =
      benchmark::Counter(double(kSide) * kSide * 1e-6 * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_Fwd53_16s(benchmark::State& s) { Run<int16_t>(s, rvxiWTGetBufSize_B53_JPEG2K_16s_C1IR, rvxiWTFwd_B53_JPEG2K_16s_C1IR); }
void BM_Inv53_16s(benchmark::State& s) { Run<int16_t>(s, rvxiWTGetBufSize_B53_JPEG2K_16s_C1IR, rvxiWTInv_B53_JPEG2K_16s_C1IR); }
void BM_Fwd53_32s(benchmark::State& s) { Run<int32_t>(s, rvxiWTGetBufSize_B53_JPEG2K_32s_C1IR, rvxiWTFwd_B53_JPEG2K_32s_C1IR); }
void BM_Inv53_32s(benchmark::State& s) { Run<int32_t>(s, rvxiWTGetBufSize_B53_JPEG2K_32s_C1IR, rvxiWTInv_B53_JPEG2K_32s_C1IR); }
void BM_Fwd97_16s(benchmark::State& s) { Run<int16_t>(s, rvxiWTGetBufSize_D97_JPEG2K_16s_C1IR, rvxiWTFwd_D97_JPEG2K_16s_C1IR); }
void BM_Inv97_16s(benchmark::State& s) { Run<int16_t>(s, rvxiWTGetBufSize_D97_JPEG2K_16s_C1IR, rvxiWTInv_D97_JPEG2K_16s_C1IR); }
void BM_Fwd97_32s(benchmark::State& s) { Run<int32_t>(s, rvxiWTGetBufSize_D97_JPEG2K_32s_C1IR, rvxiWTFwd_D97_JPEG2K_32s_C1IR); }
void BM_Inv97_32s(benchmark::State& s) { Run<int32_t>(s, rvxiWTGetBufSize_D97_JPEG2K_32s_C1IR, rvxiWTInv_D97_JPEG2K_32s_C1IR); }

// The vertical 5/3 pass as a row pipeline over the same tile (32s), for
// comparison with the column pass inside the tile transform.
void BM_ColLift53_32s(benchmark::State& state) {
  const std::vector<int32_t> photo = PhotoTile<int32_t>();
  std::vector<int32_t> low(size_t(kSide / 2) * kSide), high(size_t(kSide / 2) * kSide), hp(kSide, 0);
  for (auto _ : state) {
    const int32_t* prev = hp.data();
    for (int k = 0; k < kSide / 2; ++k) {
      const int32_t* x0 = &photo[size_t(2 * k) * kSide];
      const int32_t* x2 = 2 * k + 2 < kSide ? x0 + 2 * kSide : x0;
      rvxiWTFwdColLift_B53_JPEG2K_32s_C1(x0, x0 + kSide, x2, &low[size_t(k) * kSide], prev, &high[size_t(k) * kSide],
                                         kSide);
      prev = &high[size_t(k) * kSide];
    }
    benchmark::DoNotOptimize(low.data());
  }
  state.counters["MP/s"] =
      benchmark::Counter(double(kSide) * kSide * 1e-6 * double(state.iterations()), benchmark::Counter::kIsRate);
}

// memcpy of the tile (32-bit samples): the physical floor.
void BM_Copy_32s(benchmark::State& state) {
  const std::vector<int32_t> photo = PhotoTile<int32_t>();
  std::vector<int32_t> tile(photo.size());
  for (auto _ : state) {
    memcpy(tile.data(), photo.data(), photo.size() * 4);
    benchmark::DoNotOptimize(tile.data());
  }
  state.counters["MP/s"] =
      benchmark::Counter(double(kSide) * kSide * 1e-6 * double(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_Fwd53_16s)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Inv53_16s)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Fwd53_32s)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Inv53_32s)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Fwd97_16s)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Inv97_16s)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Fwd97_32s)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Inv97_32s)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColLift53_32s)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Copy_32s)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
