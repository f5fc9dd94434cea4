// Chroma down- and up-sampling of a 4096 x 4096 full-resolution plane (and
// its 2048 x 2048 half), plane forms on 1, 4 and all threads (argument 0),
// row forms row by row.  libjpeg-turbo does its fancy up-sampling only inside
// tjDecodeYUVPlanes, together with the colour conversion of the whole
// picture; that run is given for scale.
#include <benchmark/benchmark.h>

#include <vector>

#include "rvxcore.h"
#include "rvxj.h"
#ifdef RVXJ_HAVE_TURBOJPEG
#include <turbojpeg.h>
#endif

namespace {

// Times chroma down- and up-sampling in two forms: one call per plane, or one call per output row.
// Each benchmark gives run() its plane sizes and a callable, and run() allocates the planes, times
// the call and counts full-resolution samples. The threaded plane benchmarks set the thread count
// first, and run() puts it back to 0 at the end so that it does not carry over to the next
// benchmark. The optional peer run decodes whole pictures from planes.
constexpr int kFull = 4096, kHalf = kFull / 2;

std::vector<uint8_t> plane(int w, int h) {
  std::vector<uint8_t> p(size_t(w) * h);
  // A multiplicative hash gives repeatable, noise-like bytes, of which bits 24..31 are kept: index
  // 1 gives 158 and index 2 gives 60.
  for (size_t i = 0; i < p.size(); ++i) p[i] = uint8_t((i * 2654435761u) >> 24);
  return p;
}

// Needs a benchmark registered with an argument, since it reads range(0).
void threads(const benchmark::State& state) { rvxcoreTestSetNumThreads(static_cast<int>(state.range(0))); }

// Times `call(src, dst)` on a source plane of sw x sh and a destination of
// dw x dh samples; `items` full-resolution samples per call.
template <class Call>
void run(benchmark::State& state, int sw, int sh, int dw, int dh, int64_t items, Call call) {
  // Filling the destination as well touches its memory before the timing starts.
  auto src = plane(sw, sh), dst = plane(dw, dh);
  for (auto _ : state) {
    call(src.data(), dst.data());
    benchmark::DoNotOptimize(dst.data());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * items);
  rvxcoreTestSetNumThreads(0);
}

// Horizontal-only up-sampling of the 2048-row half plane yields 4096 x 2048 samples, hence the
// separate count of 8,388,608.
constexpr int64_t kAll = int64_t(kFull) * kFull, kHalfRows = int64_t(kFull) * kHalf;
// Up-sampling reads the half plane inside a one-sample border.
constexpr int kBordered = kHalf + 2;

void BM_DownH2V1_Plane(benchmark::State& state) {
  threads(state);
  run(state, kFull, kFull, kHalf, kFull, kAll, [](const uint8_t* s, uint8_t* d) {
    rvxiSampleDownH2V1_JPEG_8u_C1R(s, kFull, {kFull, kFull}, d, kHalf, {kHalf, kFull});
  });
}

void BM_DownH2V2_Plane(benchmark::State& state) {
  threads(state);
  run(state, kFull, kFull, kHalf, kHalf, kAll, [](const uint8_t* s, uint8_t* d) {
    rvxiSampleDownH2V2_JPEG_8u_C1R(s, kFull, {kFull, kFull}, d, kHalf, {kHalf, kHalf});
  });
}

void BM_DownRowH2V1(benchmark::State& state) {
  run(state, kFull, kFull, kHalf, kFull, kAll, [](const uint8_t* s, uint8_t* d) {
    for (int y = 0; y < kFull; ++y)
      rvxiSampleDownRowH2V1_Box_JPEG_8u_C1(s + size_t(y) * kFull, kFull, d + size_t(y) * kHalf);
  });
}

void BM_DownRowH2V2(benchmark::State& state) {
  run(state, kFull, kFull, kHalf, kHalf, kAll, [](const uint8_t* s, uint8_t* d) {
    // Output row y averages source rows 2y and 2y + 1; the last, y = 2047, takes rows 4094 and
    // 4095.
    for (int y = 0; y < kHalf; ++y)
      rvxiSampleDownRowH2V2_Box_JPEG_8u_C1(s + size_t(2 * y) * kFull, s + size_t(2 * y + 1) * kFull, kFull,
                                           d + size_t(y) * kHalf);
  });
}

void BM_UpH2V1_Plane(benchmark::State& state) {
  run(state, kBordered, kBordered, kFull, kHalf, kHalfRows, [](const uint8_t* s, uint8_t* d) {
    // The pointer skips one border row and one border column, so neighbours just outside the 2048
    // x 2048 area still lie within the 2050 x 2050 buffer.
    rvxiSampleUpH2V1_JPEG_8u_C1R(s + kBordered + 1, kBordered, {kHalf, kHalf}, d, kFull, {kFull, kHalf});
  });
}

void BM_UpH2V2_Plane(benchmark::State& state) {
  threads(state);
  run(state, kBordered, kBordered, kFull, kFull, kAll, [](const uint8_t* s, uint8_t* d) {
    rvxiSampleUpH2V2_JPEG_8u_C1R(s + kBordered + 1, kBordered, {kHalf, kHalf}, d, kFull, {kFull, kFull});
  });
}

void BM_UpRowH2V1(benchmark::State& state) {
  run(state, kHalf, kHalf, kFull, kHalf, kHalfRows, [](const uint8_t* s, uint8_t* d) {
    for (int y = 0; y < kHalf; ++y)
      rvxiSampleUpRowH2V1_Triangle_JPEG_8u_C1(s + size_t(y) * kHalf, kHalf, d + size_t(y) * kFull);
  });
}

void BM_UpRowH2V2(benchmark::State& state) {
  run(state, kHalf, kHalf, kFull, kFull, kAll, [](const uint8_t* s, uint8_t* d) {
    for (int y = 0; y < kFull; ++y) {
      // n is the nearer source row and f the farther one: the row below for odd y, above for even
      // y, clamped to the plane. So y=1 gives n=0, f=1; y=2 gives n=1, f=0; y=0 and y=4095 use one
      // row twice.
      const int n = y / 2, f = (y & 1) ? (n + 1 < kHalf ? n + 1 : n) : (n > 0 ? n - 1 : n);
      rvxiSampleUpRowH2V2_Triangle_JPEG_8u_C1(s + size_t(n) * kHalf, s + size_t(f) * kHalf, kHalf,
                                              d + size_t(y) * kFull);
    }
  });
}

// Wall-clock time is used because the main thread's CPU time would leave out work done on other
// threads.
BENCHMARK(BM_DownH2V1_Plane)->Arg(1)->Arg(4)->Arg(0)->UseRealTime();
BENCHMARK(BM_DownH2V2_Plane)->Arg(1)->Arg(4)->Arg(0)->UseRealTime();
BENCHMARK(BM_DownRowH2V1);
BENCHMARK(BM_DownRowH2V2);
BENCHMARK(BM_UpH2V1_Plane);
BENCHMARK(BM_UpH2V2_Plane)->Arg(1)->Arg(4)->Arg(0)->UseRealTime();
BENCHMARK(BM_UpRowH2V1);
BENCHMARK(BM_UpRowH2V2);

#ifdef RVXJ_HAVE_TURBOJPEG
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
// 444 needs no up-sampling, so it shows the cost of the colour conversion alone.
BENCHMARK(BM_TurboDecodeYUV)->Arg(TJSAMP_444)->Arg(TJSAMP_422)->Arg(TJSAMP_420);
#endif

}  // namespace

BENCHMARK_MAIN();
