// Chroma down- and up-sampling of a 4096 x 4096 full-resolution plane (and
// its 2048 x 2048 half), plane forms on one thread and on all threads, row
// forms row by row.  libjpeg-turbo does its sampling inside the colour
// conversion of tjEncodeYUVPlanes / tjDecodeYUVPlanes; the difference between
// its 4:2:0 and its 4:4:4 runs (two chroma planes) is the peer's sampling
// cost to set beside two of our calls.
#include <benchmark/benchmark.h>

#include <vector>

#include "rvxcore.h"
#include "rvxj.h"
#ifdef RVXJ_HAVE_TURBOJPEG
#include <turbojpeg.h>
#endif

namespace {

constexpr int kFull = 4096, kHalf = kFull / 2;

std::vector<uint8_t> plane(int w, int h) {
  std::vector<uint8_t> p(size_t(w) * h);
  for (size_t i = 0; i < p.size(); ++i) p[i] = uint8_t((i * 2654435761u) >> 24);
  return p;
}

void threads(const benchmark::State& state) { rvxcoreTestSetNumThreads(static_cast<int>(state.range(0))); }

void BM_DownH2V1_Plane(benchmark::State& state) {
  threads(state);
  auto src = plane(kFull, kFull), dst = plane(kHalf, kFull);
  for (auto _ : state) {
    rvxiSampleDownH2V1_JPEG_8u_C1R(src.data(), kFull, {kFull, kFull}, dst.data(), kHalf, {kHalf, kFull});
    benchmark::DoNotOptimize(dst.data());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kFull * kFull);
  rvxcoreTestSetNumThreads(0);
}

void BM_DownH2V2_Plane(benchmark::State& state) {
  threads(state);
  auto src = plane(kFull, kFull), dst = plane(kHalf, kHalf);
  for (auto _ : state) {
    rvxiSampleDownH2V2_JPEG_8u_C1R(src.data(), kFull, {kFull, kFull}, dst.data(), kHalf, {kHalf, kHalf});
    benchmark::DoNotOptimize(dst.data());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kFull * kFull);
  rvxcoreTestSetNumThreads(0);
}

void BM_DownRowH2V1(benchmark::State& state) {
  auto src = plane(kFull, kFull), dst = plane(kHalf, kFull);
  for (auto _ : state) {
    for (int y = 0; y < kFull; ++y)
      rvxiSampleDownRowH2V1_Box_JPEG_8u_C1(&src[size_t(y) * kFull], kFull, &dst[size_t(y) * kHalf]);
    benchmark::DoNotOptimize(dst.data());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kFull * kFull);
}

void BM_DownRowH2V2(benchmark::State& state) {
  auto src = plane(kFull, kFull), dst = plane(kHalf, kHalf);
  for (auto _ : state) {
    for (int y = 0; y < kHalf; ++y)
      rvxiSampleDownRowH2V2_Box_JPEG_8u_C1(&src[size_t(2 * y) * kFull], &src[size_t(2 * y + 1) * kFull],
                                           kFull, &dst[size_t(y) * kHalf]);
    benchmark::DoNotOptimize(dst.data());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kFull * kFull);
}

// Up-sampling: the half plane inside a one-sample border.
constexpr int kBordered = kHalf + 2;

void BM_UpH2V1_Plane(benchmark::State& state) {
  auto src = plane(kBordered, kBordered), dst = plane(kFull, kHalf);
  for (auto _ : state) {
    rvxiSampleUpH2V1_JPEG_8u_C1R(&src[kBordered + 1], kBordered, {kHalf, kHalf}, dst.data(), kFull, {kFull, kHalf});
    benchmark::DoNotOptimize(dst.data());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kFull * kHalf);
}

void BM_UpH2V2_Plane(benchmark::State& state) {
  threads(state);
  auto src = plane(kBordered, kBordered), dst = plane(kFull, kFull);
  for (auto _ : state) {
    rvxiSampleUpH2V2_JPEG_8u_C1R(&src[kBordered + 1], kBordered, {kHalf, kHalf}, dst.data(), kFull, {kFull, kFull});
    benchmark::DoNotOptimize(dst.data());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kFull * kFull);
  rvxcoreTestSetNumThreads(0);
}

void BM_UpRowH2V1(benchmark::State& state) {
  auto src = plane(kHalf, kHalf), dst = plane(kFull, kHalf);
  for (auto _ : state) {
    for (int y = 0; y < kHalf; ++y)
      rvxiSampleUpRowH2V1_Triangle_JPEG_8u_C1(&src[size_t(y) * kHalf], kHalf, &dst[size_t(y) * kFull]);
    benchmark::DoNotOptimize(dst.data());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kFull * kHalf);
}

void BM_UpRowH2V2(benchmark::State& state) {
  auto src = plane(kHalf, kHalf), dst = plane(kFull, kFull);
  for (auto _ : state) {
    for (int y = 0; y < kFull; ++y) {
      const int n = y / 2, f = (y & 1) ? (n + 1 < kHalf ? n + 1 : n) : (n > 0 ? n - 1 : n);
      rvxiSampleUpRowH2V2_Triangle_JPEG_8u_C1(&src[size_t(n) * kHalf], &src[size_t(f) * kHalf], kHalf,
                                              &dst[size_t(y) * kFull]);
    }
    benchmark::DoNotOptimize(dst.data());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kFull * kFull);
}

BENCHMARK(BM_DownH2V1_Plane)->Arg(1)->Arg(4)->Arg(0);
BENCHMARK(BM_DownH2V2_Plane)->Arg(1)->Arg(4)->Arg(0);
BENCHMARK(BM_DownRowH2V1);
BENCHMARK(BM_DownRowH2V2);
BENCHMARK(BM_UpH2V1_Plane);
BENCHMARK(BM_UpH2V2_Plane)->Arg(1)->Arg(4)->Arg(0);
BENCHMARK(BM_UpRowH2V1);
BENCHMARK(BM_UpRowH2V2);

#ifdef RVXJ_HAVE_TURBOJPEG
void BM_TurboEncodeYUV(benchmark::State& state) {
  const int samp = static_cast<int>(state.range(0));
  auto rgb = plane(kFull * 3, kFull);
  tjhandle tj = tjInitCompress();
  std::vector<uint8_t> planes[3];
  unsigned char* ptr[3];
  for (int c = 0; c < 3; ++c) {
    planes[c].resize(size_t(tjPlaneWidth(c, kFull, samp)) * tjPlaneHeight(c, kFull, samp));
    ptr[c] = planes[c].data();
  }
  for (auto _ : state) {
    tjEncodeYUVPlanes(tj, rgb.data(), kFull, 0, kFull, TJPF_RGB, ptr, nullptr, samp, 0);
    benchmark::DoNotOptimize(ptr[0]);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kFull * kFull);
  tjDestroy(tj);
}

void BM_TurboDecodeYUV(benchmark::State& state) {
  const int samp = static_cast<int>(state.range(0));
  tjhandle tj = tjInitDecompress();
  std::vector<uint8_t> planes[3], rgb(size_t(kFull) * kFull * 3);
  const unsigned char* ptr[3];
  for (int c = 0; c < 3; ++c) {
    planes[c] = plane(tjPlaneWidth(c, kFull, samp), tjPlaneHeight(c, kFull, samp));
    ptr[c] = planes[c].data();
  }
  for (auto _ : state) {
    tjDecodeYUVPlanes(tj, ptr, nullptr, samp, rgb.data(), kFull, 0, kFull, TJPF_RGB, 0);
    benchmark::DoNotOptimize(rgb.data());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kFull * kFull);
  tjDestroy(tj);
}
BENCHMARK(BM_TurboEncodeYUV)->Arg(TJSAMP_444)->Arg(TJSAMP_422)->Arg(TJSAMP_420);
BENCHMARK(BM_TurboDecodeYUV)->Arg(TJSAMP_444)->Arg(TJSAMP_422)->Arg(TJSAMP_420);
#endif

}  // namespace

BENCHMARK_MAIN();
