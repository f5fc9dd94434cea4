// The example JPEG codec (examples/jpeg_codec.c) beside libjpeg-turbo's
// TurboJPEG API on a photograph tiled to 2048 x 2048, quality 90, baseline,
// 4:2:0 and 4:4:4, one thread.  Like with like: our MCU back end replicates
// chroma, so it is set beside the peer's TJFLAG_FASTUPSAMPLE; our plane back
// end filters chroma with the triangle filter, beside the peer's default.
// Both decoders decode the peer's stream of the same settings.  Every
// encoder and decoder allocates its output in each call.
//
// The closing tables time ours and the peer alternately in one process, many
// repetitions each, and print the medians and their ratio (peer time / our
// time: above 1 we are faster).  The peer's SIMD dispatch reads
// JSIMD_FORCESSE2 once per process, so a child process measures against the
// peer's default (AVX2 where the machine has it) and the main process against
// the peer held to SSE2 (JSIMD_FORCESSE2=1).  Run it pinned to one core and
// note the load average that it prints:
//
//   taskset -c 13 ./bench_jpeg_e2e [--benchmark_filter=...]   (Google Benchmark's
//                          table of the same operations first, then the paired tables)
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <turbojpeg.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "common/testutil.h"
#include "e2e/peer.h"
#include "rvxcore.h"


namespace {

constexpr int kSize = 2048, kQuality = 90, kRepetitions = 31;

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

// --- Google Benchmark entries -------------------------------------------------

// Skips a benchmark whose input could not be made.
bool haveInput(benchmark::State& state) {
  if (!image().empty()) return true;
  state.SkipWithError("images/astronaut.ppm not found");
  return false;
}

void setRate(benchmark::State& state) {
  state.counters["MP/s"] = benchmark::Counter(double(kSize) * kSize / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

// range(0): JC_SAMPLING_*; range(1): our front or back end, or the peer's flags.
void BM_Encode_Ours(benchmark::State& state) {
  if (!haveInput(state)) return;
  for (auto _ : state)
    if (!ourEncode(int(state.range(1)), int(state.range(0)))) state.SkipWithError("encode failed");
  setRate(state);
}
void BM_Encode_Peer(benchmark::State& state) {
  if (!haveInput(state)) return;
  tjhandle h = tjInitCompress();
  for (auto _ : state)
    if (!peerEncode(h, int(state.range(0)))) state.SkipWithError("encode failed");
  tjDestroy(h);
  setRate(state);
}
void BM_Decode_Ours(benchmark::State& state) {
  if (!haveInput(state)) return;
  for (auto _ : state)
    if (!ourDecode(int(state.range(1)), int(state.range(0)))) state.SkipWithError("decode failed");
  setRate(state);
}
void BM_Decode_Peer(benchmark::State& state) {
  if (!haveInput(state)) return;
  tjhandle h = tjInitDecompress();
  for (auto _ : state)
    if (!peerDecode(h, int(state.range(0)), int(state.range(1)))) state.SkipWithError("decode failed");
  tjDestroy(h);
  setRate(state);
}

void samplings(benchmark::internal::Benchmark* b, std::initializer_list<int> second) {
  for (int s : {JC_SAMPLING_420, JC_SAMPLING_444})
    for (int v : second) b->Args({s, v});
  b->Unit(benchmark::kMillisecond)->MinTime(0.5);
}
BENCHMARK(BM_Encode_Ours)->Apply([](benchmark::internal::Benchmark* b) { samplings(b, {JC_FRONT_PLANE, JC_FRONT_MCU}); });
BENCHMARK(BM_Encode_Peer)->Apply([](benchmark::internal::Benchmark* b) { samplings(b, {0}); });
BENCHMARK(BM_Decode_Ours)->Apply([](benchmark::internal::Benchmark* b) { samplings(b, {JC_BACK_PLANE, JC_BACK_MCU}); });
BENCHMARK(BM_Decode_Peer)->Apply([](benchmark::internal::Benchmark* b) { samplings(b, {0, TJFLAG_FASTUPSAMPLE}); });

// --- the paired tables ----------------------------------------------------------

double seconds(const std::function<void()>& fn) {
  auto t0 = std::chrono::steady_clock::now();
  fn();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

std::string loadAverage() {
  FILE* fp = fopen("/proc/loadavg", "r");
  char buf[128] = "unknown";
  if (fp) {
    if (!fgets(buf, sizeof buf, fp)) snprintf(buf, sizeof buf, "unknown");
    fclose(fp);
  }
  std::string s(buf);
  while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
  return s;
}

// One row: ours and the peer alternately, kRepetitions times each after one
// warm-up call of each; the medians and their ratio.
void pairedRow(const char* what, const std::function<void()>& ours, const std::function<void()>& peer) {
  std::vector<double> o, p;
  ours();
  peer();
  for (int i = 0; i < kRepetitions; ++i) {
    o.push_back(seconds(ours));
    p.push_back(seconds(peer));
  }
  double mo = median(o), mp = median(p);
  printf("%-44s %10.2f %10.2f %7.2f\n", what, mp * 1e3, mo * 1e3, mp / mo);
  fflush(stdout);
}

void pairedTable(const char* peerName) {
  tjhandle c = tjInitCompress(), d = tjInitDecompress();
  printf("\n%dx%d RGB, quality %d, baseline, one thread; peer %s; medians of %d alternating runs\n", kSize, kSize,
         kQuality, peerName, kRepetitions);
  printf("load average before: %s\n", loadAverage().c_str());
  printf("%-44s %10s %10s %7s\n", "", "peer ms", "ours ms", "ratio");
  for (int s : {JC_SAMPLING_420, JC_SAMPLING_444}) {
    std::string name = s == JC_SAMPLING_420 ? "4:2:0" : "4:4:4";
    pairedRow(("encode " + name + ", plane front end / tjCompress2").c_str(), [s] { ourEncode(JC_FRONT_PLANE, s); },
              [&, s] { peerEncode(c, s); });
    pairedRow(("encode " + name + ", MCU front end / tjCompress2").c_str(), [s] { ourEncode(JC_FRONT_MCU, s); },
              [&, s] { peerEncode(c, s); });
    pairedRow(("decode " + name + ", plane back end / default").c_str(), [s] { ourDecode(JC_BACK_PLANE, s); },
              [&, s] { peerDecode(d, s, 0); });
    pairedRow(("decode " + name + ", MCU back end / fast up-sampling").c_str(), [s] { ourDecode(JC_BACK_MCU, s); },
              [&, s] { peerDecode(d, s, TJFLAG_FASTUPSAMPLE); });
  }
  printf("load average after: %s\n", loadAverage().c_str());
  tjDestroy(c);
  tjDestroy(d);
}

}  // namespace

int main(int argc, char** argv) {
  rvxcoreTestSetNumThreads(1);  // the plane paths call row-parallel functions: one thread here
  if (image().empty()) {
    fprintf(stderr, "images/astronaut.ppm not found\n");
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  // The peer's default SIMD first, in a child that the peer has not yet
  // seen: it reads JSIMD_FORCESSE2 at its first call in a process.
  fflush(stdout);
  pid_t pid = fork();
  if (pid == 0) {
    unsetenv("JSIMD_FORCESSE2");
    pairedTable("default (its own SIMD choice)");
    fflush(stdout);
    _exit(0);
  }
  if (pid > 0) waitpid(pid, nullptr, 0);
  setenv("JSIMD_FORCESSE2", "1", 1);
  benchmark::RunSpecifiedBenchmarks();  // with the peer held to SSE2
  pairedTable("held to SSE2 (JSIMD_FORCESSE2=1)");
  return 0;
}
