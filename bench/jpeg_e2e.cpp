// The example JPEG codec (examples/jpeg_codec.c) beside libjpeg-turbo's
// TurboJPEG API on a photograph tiled to 4096 x 4096, quality 90, 4:2:0,
// one thread.  The peer is held to SSE2 (JSIMD_FORCESSE2=1) for the ratios;
// a child process measures it unrestricted, for information, before the
// main run.  Like with like: our MCU back end replicates chroma, so it is
// set beside the peer's TJFLAG_FASTUPSAMPLE; our plane back end filters
// chroma with the triangle filter, beside the peer's default.  Every
// encoder and decoder allocates its output in each iteration.
//
//   ./bench_jpeg_e2e      (Google Benchmark's table, then MP/s and ratios measured
//                          with ours and the peer alternating)
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <turbojpeg.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include "common/testutil.h"
#include "e2e/peer.h"
#include "rvxcore.h"


namespace {

constexpr int kSize = 4096, kQuality = 90;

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

JcEncodeParams ourParams(int frontEnd) {
  JcEncodeParams p;
  jcDefaultEncodeParams(&p);
  p.quality = kQuality;
  p.sampling = JC_SAMPLING_420;
  p.frontEnd = frontEnd;
  return p;
}

// Both decoders decode the same stream, the one the peer writes.
const std::vector<uint8_t>& peerStream() {
  static const std::vector<uint8_t> s = [] {
    tjhandle h = tjInitCompress();
    unsigned char* buf = nullptr;
    unsigned long size = 0;
    const e2e::Img& img = image();
    tjCompress2(h, img.px.data(), img.width, 0, img.height, TJPF_RGB, &buf, &size, TJSAMP_420, kQuality, 0);
    std::vector<uint8_t> v(buf, buf + size);
    tjFree(buf);
    tjDestroy(h);
    return v;
  }();
  return s;
}

// --- the measured operations ------------------------------------------------

bool ourEncode(int frontEnd) {
  JcEncodeParams p = ourParams(frontEnd);
  JcImage v = image().view();
  uint8_t* data = nullptr;
  size_t size = 0;
  int st = jcEncode(&v, &p, &data, &size);
  free(data);
  return st == JC_OK;
}

bool ourDecode(int backEnd) {
  const std::vector<uint8_t>& s = peerStream();
  JcDecodeParams p;
  jcDefaultDecodeParams(&p);
  p.backEnd = backEnd;
  JcImage out;
  int st = jcDecode(s.data(), s.size(), &p, &out);
  jcFreeImage(&out);
  return st == JC_OK;
}

bool peerEncode(tjhandle h) {
  const e2e::Img& img = image();
  unsigned char* buf = nullptr;
  unsigned long size = 0;
  int st = tjCompress2(h, img.px.data(), img.width, 0, img.height, TJPF_RGB, &buf, &size, TJSAMP_420, kQuality, 0);
  tjFree(buf);
  return st == 0;
}

bool peerDecode(tjhandle h, int flags) {
  const std::vector<uint8_t>& s = peerStream();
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

void BM_Encode_Ours_MCU(benchmark::State& state) {
  if (!haveInput(state)) return;
  for (auto _ : state)
    if (!ourEncode(JC_FRONT_MCU)) state.SkipWithError("encode failed");
  setRate(state);
}
void BM_Encode_Ours_Plane(benchmark::State& state) {
  if (!haveInput(state)) return;
  for (auto _ : state)
    if (!ourEncode(JC_FRONT_PLANE)) state.SkipWithError("encode failed");
  setRate(state);
}
void BM_Encode_Peer(benchmark::State& state) {
  if (!haveInput(state)) return;
  tjhandle h = tjInitCompress();
  for (auto _ : state)
    if (!peerEncode(h)) state.SkipWithError("encode failed");
  tjDestroy(h);
  setRate(state);
}
void BM_DecodeReplicated_Ours_MCU(benchmark::State& state) {
  if (!haveInput(state)) return;
  for (auto _ : state)
    if (!ourDecode(JC_BACK_MCU)) state.SkipWithError("decode failed");
  setRate(state);
}
void BM_DecodeReplicated_Peer_FastUpsample(benchmark::State& state) {
  if (!haveInput(state)) return;
  tjhandle h = tjInitDecompress();
  for (auto _ : state)
    if (!peerDecode(h, TJFLAG_FASTUPSAMPLE)) state.SkipWithError("decode failed");
  tjDestroy(h);
  setRate(state);
}
void BM_DecodeTriangle_Ours_Plane(benchmark::State& state) {
  if (!haveInput(state)) return;
  for (auto _ : state)
    if (!ourDecode(JC_BACK_PLANE)) state.SkipWithError("decode failed");
  setRate(state);
}
void BM_DecodeTriangle_Peer_Default(benchmark::State& state) {
  if (!haveInput(state)) return;
  tjhandle h = tjInitDecompress();
  for (auto _ : state)
    if (!peerDecode(h, 0)) state.SkipWithError("decode failed");
  tjDestroy(h);
  setRate(state);
}

BENCHMARK(BM_Encode_Ours_MCU)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Encode_Ours_Plane)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Encode_Peer)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_DecodeReplicated_Ours_MCU)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_DecodeReplicated_Peer_FastUpsample)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_DecodeTriangle_Ours_Plane)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_DecodeTriangle_Peer_Default)->Unit(benchmark::kMillisecond)->MinTime(2.0);

double seconds(const std::function<void()>& fn) {
  auto t0 = std::chrono::steady_clock::now();
  fn();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

double rate(double s) { return double(kSize) * kSize / 1e6 / s; }

// Megapixels per second of the fastest of a few runs of fn (for the child
// that measures the unrestricted peer).
double bestRate(const std::function<void()>& fn) {
  double best = 1e30;
  for (int i = 0; i < 12; ++i) best = std::min(best, seconds(fn));
  return rate(best);
}

// The closing table: ours and the peer run alternately, so that a busy
// machine slows both alike; the fastest run of each counts.
void pairedRates(const std::function<void()>& ours, const std::function<void()>& peer, double* o, double* p) {
  double bo = 1e30, bp = 1e30;
  for (int i = 0; i < 12; ++i) {
    bo = std::min(bo, seconds(ours));
    bp = std::min(bp, seconds(peer));
  }
  *o = rate(bo);
  *p = rate(bp);
}

}  // namespace

int main(int argc, char** argv) {
  // The unrestricted peer, measured in a child before this process lets the
  // peer's SIMD dispatch see JSIMD_FORCESSE2 (it reads it once per process).
  double free_[3] = {0, 0, 0};
  int fds[2];
  if (pipe(fds) == 0) {
    pid_t pid = fork();
    if (pid == 0) {
      unsetenv("JSIMD_FORCESSE2");
      tjhandle c = tjInitCompress(), d = tjInitDecompress();
      double r[3] = {bestRate([&] { peerEncode(c); }), bestRate([&] { peerDecode(d, TJFLAG_FASTUPSAMPLE); }),
                     bestRate([&] { peerDecode(d, 0); })};
      ssize_t n = write(fds[1], r, sizeof r);
      (void)n;
      _exit(0);
    }
    close(fds[1]);
    if (pid > 0) {
      if (read(fds[0], free_, sizeof free_) != (ssize_t)sizeof free_) free_[0] = free_[1] = free_[2] = 0;
      waitpid(pid, nullptr, 0);
    }
    close(fds[0]);
  }
  setenv("JSIMD_FORCESSE2", "1", 1);
  rvxcoreTestSetNumThreads(1);  // the plane paths are row-parallel: one thread here

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();

  if (image().empty()) return 1;
  tjhandle c = tjInitCompress(), d = tjInitDecompress();
  struct Row {
    const char* what;
    std::function<void()> ours, peer;
    double peerFree;
  };
  const Row rows[] = {
      {"encode, MCU front end", [] { ourEncode(JC_FRONT_MCU); }, [&] { peerEncode(c); }, free_[0]},
      {"encode, plane front end", [] { ourEncode(JC_FRONT_PLANE); }, [&] { peerEncode(c); }, free_[0]},
      {"decode, chroma replicated", [] { ourDecode(JC_BACK_MCU); }, [&] { peerDecode(d, TJFLAG_FASTUPSAMPLE); },
       free_[1]},
      {"decode, triangle filter", [] { ourDecode(JC_BACK_PLANE); }, [&] { peerDecode(d, 0); }, free_[2]},
  };
  printf("\n%dx%d RGB, quality %d, 4:2:0, one thread; MP/s, ours and the peer alternately (ratio = ours / peer)\n",
         kSize, kSize, kQuality);
  printf("%-28s %9s %11s %7s %16s\n", "", "ours", "peer SSE2", "ratio", "peer unlimited");
  for (const Row& r : rows) {
    double o, p;
    pairedRates(r.ours, r.peer, &o, &p);
    printf("%-28s %9.1f %11.1f %7.2f %16.1f\n", r.what, o, p, o / p, r.peerFree);
  }
  tjDestroy(c);
  tjDestroy(d);
  return 0;
}
