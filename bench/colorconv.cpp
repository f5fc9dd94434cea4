// RGB pixels to Y, Cb, Cr planes and back over a 4096 x 4096 photograph
// (mirrored out from the test images), beside libjpeg-turbo's planar YUV
// encoder and decoder at 4:4:4 in the same run.  libjpeg-turbo is held to
// SSE2, the instruction set this library uses.  Ours also runs on all
// threads against one thread.
#include <benchmark/benchmark.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

#include "common/testutil.h"
#include "rvxcore.h"
#include "rvxj.h"
#ifdef RVXJ_HAVE_TURBOJPEG
#include <turbojpeg.h>
#endif

namespace {
constexpr int kSide = 4096;
// Bytes from one row to the next: 12288 for interleaved RGB, 4096 for a single plane. Neither has
// padding.
constexpr int kPitch = 3 * kSide, kStride = kSide;

// Input shared by the benchmarks. rgb feeds the forward runs, planes feeds the inverse runs, and
// out is scratch that both inverse runs overwrite, so nothing may rely on its contents afterwards.
struct Data {
  std::vector<uint8_t> rgb, planes[3], out;
  Data() {
    rgb.resize(size_t(kPitch) * kSide);
    const rvxtest::Image img = rvxtest::readPhoto("coffee.ppm");
    // Reflects v into 0..n-1 with period 2n, repeating the edge pixel: for n = 4, v = 5 gives 8 -
    // 1 - 5 = 2 and v = 9 wraps to 1. v must not be negative, since % would keep the sign.
    auto fold = [](int v, int n) {
      v %= 2 * n;
      return v < n ? v : 2 * n - 1 - v;
    };
    for (int r = 0; r < kSide; ++r)
      for (int x = 0; x < kSide; ++x)
        for (int c = 0; c < 3; ++c)
          rgb[size_t(r) * kPitch + 3 * x + c] =
              img.pixels[(size_t(fold(r, img.height)) * img.width + fold(x, img.width)) * 3 + c];
    for (auto& p : planes) p.assign(size_t(kStride) * kSide, 0);
    out.assign(rgb.size(), 0);
    uint8_t* const d[3] = {planes[0].data(), planes[1].data(), planes[2].data()};
    // The planes come from our own forward conversion, so both inverse benchmarks read identical
    // samples.
    rvxiRGBToYCbCr_JPEG_8u_C3P3R(rgb.data(), kPitch, d, kStride, {kSide, kSide});
  }
};
// Built on the first call and kept for the whole process. Each benchmark calls this ahead of its
// timed loop, which keeps photo loading and the first conversion out of the figures.
Data& data() {
  static Data d;
  return d;
}

void BM_RGBToYCbCr_Planes(benchmark::State& state) {
  Data& D = data();
  rvxcoreTestSetNumThreads(static_cast<int>(state.range(0)));
  std::vector<uint8_t> p[3];
  // Writing the zeros here also touches the memory before timing starts.
  for (auto& x : p) x.assign(size_t(kStride) * kSide, 0);
  uint8_t* const d[3] = {p[0].data(), p[1].data(), p[2].data()};
  for (auto _ : state) {
    rvxiRGBToYCbCr_JPEG_8u_C3P3R(D.rgb.data(), kPitch, d, kStride, {kSide, kSide});
    benchmark::DoNotOptimize(p[0].data());
  }
  // Items are pixels, 16777216 per iteration. The product is formed in 64 bits because 128
  // iterations already reach 2^31.
  state.SetItemsProcessed(int64_t(state.iterations()) * kSide * kSide);
  // The thread setting outlives this function, so it is put back to 0, the value allThreads() sets
  // before reading the count.
  rvxcoreTestSetNumThreads(0);
}

void BM_YCbCrToRGB_Planes(benchmark::State& state) {
  Data& D = data();
  rvxcoreTestSetNumThreads(static_cast<int>(state.range(0)));
  const uint8_t* const s[3] = {D.planes[0].data(), D.planes[1].data(), D.planes[2].data()};
  for (auto _ : state) {
    rvxiYCbCrToRGB_JPEG_8u_P3C3R(s, kStride, D.out.data(), kPitch, {kSide, kSide});
    benchmark::DoNotOptimize(D.out.data());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kSide * kSide);
  rvxcoreTestSetNumThreads(0);
}

#ifdef RVXJ_HAVE_TURBOJPEG
void BM_TurboJpeg_EncodeYUVPlanes444(benchmark::State& state) {
  Data& D = data();
  tjhandle h = tjInitCompress();
  std::vector<uint8_t> p[3];
  for (auto& x : p) x.assign(size_t(kStride) * kSide, 0);
  unsigned char* d[3] = {p[0].data(), p[1].data(), p[2].data()};
  // At 4:4:4 the chroma planes are as large as luma, so one stride serves all three.
  int strides[3] = {kStride, kStride, kStride};
  for (auto _ : state) {
    if (tjEncodeYUVPlanes(h, D.rgb.data(), kSide, kPitch, kSide, TJPF_RGB, d, strides, TJSAMP_444, 0) != 0)
      state.SkipWithError(tjGetErrorStr2(h));
    benchmark::DoNotOptimize(p[0].data());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kSide * kSide);
  tjDestroy(h);
}

void BM_TurboJpeg_DecodeYUVPlanes444(benchmark::State& state) {
  Data& D = data();
  tjhandle h = tjInitDecompress();
  const unsigned char* s[3] = {D.planes[0].data(), D.planes[1].data(), D.planes[2].data()};
  int strides[3] = {kStride, kStride, kStride};
  for (auto _ : state) {
    if (tjDecodeYUVPlanes(h, s, strides, TJSAMP_444, D.out.data(), kSide, kPitch, kSide, TJPF_RGB, 0) != 0)
      state.SkipWithError(tjGetErrorStr2(h));
    benchmark::DoNotOptimize(D.out.data());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kSide * kSide);
  tjDestroy(h);
}
#endif

// Runs during static initialisation, when the registrations below evaluate their arguments, hence
// before main.
int allThreads() {
  rvxcoreTestSetNumThreads(0);
  return ownGetNumThreads();
}
}  // namespace

// One thread and the peer first, all threads last: idle OpenMP workers that
// still spin after a parallel run would slow the one-thread runs.
BENCHMARK(BM_RGBToYCbCr_Planes)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);
#ifdef RVXJ_HAVE_TURBOJPEG
BENCHMARK(BM_TurboJpeg_EncodeYUVPlanes444)->UseRealTime()->Unit(benchmark::kMillisecond);
#endif
BENCHMARK(BM_YCbCrToRGB_Planes)->Arg(1)->UseRealTime()->Unit(benchmark::kMillisecond);
#ifdef RVXJ_HAVE_TURBOJPEG
BENCHMARK(BM_TurboJpeg_DecodeYUVPlanes444)->UseRealTime()->Unit(benchmark::kMillisecond);
#endif
// Wall time is what counts here: the CPU time of the calling thread would miss work done by the
// other threads.
BENCHMARK(BM_RGBToYCbCr_Planes)->Arg(allThreads())->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_YCbCrToRGB_Planes)->Arg(allThreads())->UseRealTime()->Unit(benchmark::kMillisecond);

// Written out in place of BENCHMARK_MAIN so that the environment variable can be set first.
int main(int argc, char** argv) {
  // Before the first libjpeg-turbo call, which reads it once.
  setenv("JSIMD_FORCESSE2", "1", 1);
  // Removes the flags it recognises from argv, so whatever is left is reported below and ends the
  // program with 1 before any benchmark runs.
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
