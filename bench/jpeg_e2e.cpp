// The example JPEG codec (examples/jpeg_codec.c) beside libjpeg-turbo's
// TurboJPEG API on a photograph tiled to 2048 x 2048, quality 90, baseline,
// 4:2:0 and 4:4:4, one thread.  Like with like: our MCU back end replicates
// chroma, so it is set beside the peer's TJFLAG_FASTUPSAMPLE; our plane back
// end filters chroma with the triangle filter, beside the peer's default.
// Both decoders decode the peer's stream of the same settings.  Every
// encoder and decoder allocates its output in each call.
//
// Every row runs ours and the peer alternately in one process
// (rvxbench::alternate) and reports the median time of each and the ratio
// peer / ours (above 1: ours is faster).  Run it pinned to one core, once
// with the peer held to SSE2 and once with its default SIMD (AVX2 where the
// machine has it); Google Benchmark's header states the load average:
//
//   JSIMD_FORCESSE2=1 taskset -c 13 ./bench_jpeg_e2e
//   taskset -c 13 ./bench_jpeg_e2e
#include <benchmark/benchmark.h>
#include <turbojpeg.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "common/testutil.h"
#include "e2e/peer.h"
#include "ratio.h"
#include "rvxcore.h"


namespace {

constexpr int kSize = 2048, kQuality = 90, kRuns = 41;

const e2e::Img& image() {
  static const e2e::Img img = [] {
    rvxtest::Image p = rvxtest::readPhoto("astronaut.ppm");
    e2e::Img src;
    src.width = p.width;
    src.height = p.height;
    src.channels = p.channels;
    src.px = p.pixels;
    return e2e::region(src, 0, 0, kSize, kSize);  // mirrored tiles, no seams
  }();
  return img;
}

int tjSampling(int sampling) { return sampling == JC_SAMPLING_444 ? TJSAMP_444 : TJSAMP_420; }

// The stream that both decoders decode: the peer's, for each sampling.
const std::vector<uint8_t>& peerStream(int sampling) {
  static std::vector<uint8_t> s[3];
  if (s[sampling].empty()) {
    tjhandle h = tjInitCompress();
    unsigned char* buf = nullptr;
    unsigned long size = 0;
    const e2e::Img& img = image();
    tjCompress2(h, img.px.data(), img.width, 0, img.height, TJPF_RGB, &buf, &size, tjSampling(sampling), kQuality, 0);
    s[sampling].assign(buf, buf + size);
    tjFree(buf);
    tjDestroy(h);
  }
  return s[sampling];
}

// --- the measured operations ------------------------------------------------

bool ourEncode(int frontEnd, int sampling) {
  JcEncodeParams p;
  jcDefaultEncodeParams(&p);
  p.quality = kQuality;
  p.sampling = sampling;
  p.frontEnd = frontEnd;
  JcImage v = image().view();
  uint8_t* data = nullptr;
  size_t size = 0;
  int st = jcEncode(&v, &p, &data, &size);
  free(data);
  return st == JC_OK;
}

bool ourDecode(int backEnd, int sampling) {
  const std::vector<uint8_t>& s = peerStream(sampling);
  JcDecodeParams p;
  jcDefaultDecodeParams(&p);
  p.backEnd = backEnd;
  JcImage out;
  int st = jcDecode(s.data(), s.size(), &p, &out);
  jcFreeImage(&out);
  return st == JC_OK;
}

bool peerEncode(tjhandle h, int sampling) {
  const e2e::Img& img = image();
  unsigned char* buf = nullptr;
  unsigned long size = 0;
  int st = tjCompress2(h, img.px.data(), img.width, 0, img.height, TJPF_RGB, &buf, &size, tjSampling(sampling),
                       kQuality, 0);
  tjFree(buf);
  return st == 0;
}

bool peerDecode(tjhandle h, int sampling, int flags) {
  const std::vector<uint8_t>& s = peerStream(sampling);
  unsigned char* dst = static_cast<unsigned char*>(malloc((size_t)kSize * kSize * 3));
  int st = tjDecompress2(h, s.data(), s.size(), dst, kSize, 0, kSize, TJPF_RGB, flags);
  free(dst);
  return st == 0;
}

// --- the rows -------------------------------------------------------------------

// Skips a benchmark whose input could not be made.
bool haveInput(benchmark::State& state) {
  if (!image().empty()) return true;
  state.SkipWithError("images/astronaut.ppm not found");
  return false;
}

// range(0): JC_SAMPLING_*; range(1): our front end, JC_FRONT_*.
void BM_Encode(benchmark::State& state) {
  if (!haveInput(state)) return;
  const int sampling = int(state.range(0)), front = int(state.range(1));
  tjhandle h = tjInitCompress();
  bool ok = true;
  rvxbench::alternate(state, [&] { ok &= ourEncode(front, sampling); }, [&] { ok &= peerEncode(h, sampling); }, 1e6,
                      "ms");
  tjDestroy(h);
  if (!ok) state.SkipWithError("encode failed");
}

// range(1): our back end, JC_BACK_*; beside the plane back end (triangle
// filter) the peer's default, beside the MCU back end (replication) its
// TJFLAG_FASTUPSAMPLE.
void BM_Decode(benchmark::State& state) {
  if (!haveInput(state)) return;
  const int sampling = int(state.range(0)), back = int(state.range(1));
  const int flags = back == JC_BACK_MCU ? TJFLAG_FASTUPSAMPLE : 0;
  peerStream(sampling);
  tjhandle h = tjInitDecompress();
  bool ok = true;
  rvxbench::alternate(state, [&] { ok &= ourDecode(back, sampling); }, [&] { ok &= peerDecode(h, sampling, flags); },
                      1e6, "ms");
  tjDestroy(h);
  if (!ok) state.SkipWithError("decode failed");
}

BENCHMARK(BM_Encode)->Name("Encode420_PlaneFront")->Args({JC_SAMPLING_420, JC_FRONT_PLANE})->Iterations(kRuns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Encode)->Name("Encode420_MCUFront")->Args({JC_SAMPLING_420, JC_FRONT_MCU})->Iterations(kRuns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Encode)->Name("Encode444_PlaneFront")->Args({JC_SAMPLING_444, JC_FRONT_PLANE})->Iterations(kRuns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Encode)->Name("Encode444_MCUFront")->Args({JC_SAMPLING_444, JC_FRONT_MCU})->Iterations(kRuns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Decode)->Name("Decode420_PlaneBack_vsDefault")->Args({JC_SAMPLING_420, JC_BACK_PLANE})->Iterations(kRuns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Decode)->Name("Decode420_MCUBack_vsFastUpsample")->Args({JC_SAMPLING_420, JC_BACK_MCU})->Iterations(kRuns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Decode)->Name("Decode444_PlaneBack_vsDefault")->Args({JC_SAMPLING_444, JC_BACK_PLANE})->Iterations(kRuns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Decode)->Name("Decode444_MCUBack_vsFastUpsample")->Args({JC_SAMPLING_444, JC_BACK_MCU})->Iterations(kRuns)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  rvxcoreTestSetNumThreads(1);  // the plane paths call row-parallel functions: one thread here
  const char* sse2 = getenv("JSIMD_FORCESSE2");
  benchmark::AddCustomContext("peer SIMD", sse2 && sse2[0] == '1' ? "held to SSE2 (JSIMD_FORCESSE2=1)"
                                                                   : "its default (JSIMD_FORCESSE2 not set)");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
