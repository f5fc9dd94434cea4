// Integer 8x8 DCTs over a working set of 4096 blocks of a photograph
// (luminance of coffee.ppm), in ns per block.  The peer figure is
// libjpeg-turbo's exported jpeg_fdct_islow after the level shift, followed
// by quantisation with precomputed reciprocals as a codec does it.
#include <benchmark/benchmark.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <chrono>
#include <vector>

#include "common/testutil.h"
#include "dct/dct_ref.h"
#include "rvxj.h"

// libjpeg's DCTELEM is int in the 8-bit build.
extern "C" void jpeg_fdct_islow(int* data);

namespace {

constexpr int kBlocks = 4096;

const int kZigzag[64] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                         12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                         35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                         58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

struct Data {
  std::vector<uint8_t> samples;    // kBlocks blocks of 8x8 samples, row step 8
  std::vector<int16_t> coefs;      // their quantised coefficients at quality 75
  uint16_t fwd[64], inv[64];       // our tables
  uint8_t steps[64];               // the steps in natural order, for the peer
  Data() : samples(size_t(kBlocks) * 64), coefs(size_t(kBlocks) * 64) {
    rvxtest::Image img = rvxtest::readPhoto("coffee.ppm");
    const int bw = img.width / 8, bh = img.height / 8;
    for (int b = 0; b < kBlocks; ++b) {
      const int bx = b % bw, by = (b / bw) % bh;
      for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) {
          const uint8_t* p = &img.pixels[3 * (size_t(by * 8 + r) * img.width + bx * 8 + c)];
          samples[size_t(b) * 64 + 8 * r + c] = uint8_t((77 * p[0] + 150 * p[1] + 29 * p[2] + 128) >> 8);
        }
    }
    uint8_t raw[64];
    for (int k = 0; k < 64; ++k) raw[k] = dctref::kTableK1[kZigzag[k]];
    rvxiQuantFwdRawTableInit_JPEG_8u(raw, 75);
    rvxiQuantFwdTableInit_JPEG_8u16u(raw, fwd);
    rvxiQuantInvTableInit_JPEG_8u16u(raw, inv);
    for (int k = 0; k < 64; ++k) steps[kZigzag[k]] = raw[k];
    for (int b = 0; b < kBlocks; ++b)
      rvxiDCTQuantFwd8x8LS_JPEG_8u16s_C1R(&samples[size_t(b) * 64], 8, &coefs[size_t(b) * 64], fwd);
  }
};
const Data& data() {
  static const Data d;
  return d;
}

void runOurs(const Data& d, int16_t* out);

void perBlock(benchmark::State& state) {
  state.counters["ns/block"] =
      benchmark::Counter(double(state.iterations()) * kBlocks, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_FwdLS_8u16s(benchmark::State& state) {
  const Data& d = data();
  std::vector<int16_t> out(size_t(kBlocks) * 64);
  for (auto _ : state) {
    runOurs(d, out.data());
    benchmark::ClobberMemory();
  }
  perBlock(state);
}

void BM_Fwd_16s_C1(benchmark::State& state) {
  const Data& d = data();
  std::vector<int16_t> in(size_t(kBlocks) * 64), out(in.size());
  for (size_t i = 0; i < in.size(); ++i) in[i] = int16_t(d.samples[i] - 128);
  for (auto _ : state) {
    for (int b = 0; b < kBlocks; ++b)
      rvxiDCTQuantFwd8x8_JPEG_16s_C1(&in[size_t(b) * 64], &out[size_t(b) * 64], d.fwd);
    benchmark::ClobberMemory();
  }
  perBlock(state);
}

// The peer: level shift into the int work block, jpeg_fdct_islow (output
// scaled by 8), then each coefficient times a 32-bit reciprocal of 8 q with
// rounding, on the magnitude, as encoders quantise without dividing.
struct Peer {
  uint32_t recip[64], half[64];
  explicit Peer(const Data& d) {
    for (int i = 0; i < 64; ++i) {
      const uint32_t div = 8u * d.steps[i];
      recip[i] = uint32_t((uint64_t{1} << 32) / div + 1);
      half[i] = div / 2;
    }
  }
  void run(const Data& d, int16_t* out) const {
    for (int b = 0; b < kBlocks; ++b) {
      int ws[64];
      const uint8_t* s = &d.samples[size_t(b) * 64];
      for (int i = 0; i < 64; ++i) ws[i] = s[i] - 128;
      jpeg_fdct_islow(ws);
      int16_t* o = out + size_t(b) * 64;
      for (int i = 0; i < 64; ++i) {
        const int x = ws[i];
        const uint32_t sign = uint32_t(x >> 31);  // branch-free magnitude and sign
        const uint32_t m = ((uint32_t(x) ^ sign) - sign) + half[i];
        const uint32_t q = uint32_t((uint64_t(m) * recip[i]) >> 32);
        o[i] = int16_t((q ^ sign) - sign);
      }
    }
  }
};

void runOurs(const Data& d, int16_t* out) {
  for (int b = 0; b < kBlocks; ++b)
    rvxiDCTQuantFwd8x8LS_JPEG_8u16s_C1R(&d.samples[size_t(b) * 64], 8, out + size_t(b) * 64, d.fwd);
}

void BM_Peer_fdct_islow_Quant(benchmark::State& state) {
  const Data& d = data();
  const Peer peer(d);
  std::vector<int16_t> out(size_t(kBlocks) * 64);
  for (auto _ : state) {
    peer.run(d, out.data());
    benchmark::ClobberMemory();
  }
  perBlock(state);
}

// Ours and the peer alternately in every iteration, so that both see the
// same machine; the counters give each one's ns per block and the ratio.
void BM_FwdLS_VersusPeer(benchmark::State& state) {
  const Data& d = data();
  const Peer peer(d);
  std::vector<int16_t> a(size_t(kBlocks) * 64), b(a.size());
  double ours = 0, theirs = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    runOurs(d, a.data());
    benchmark::ClobberMemory();
    auto t1 = std::chrono::steady_clock::now();
    peer.run(d, b.data());
    benchmark::ClobberMemory();
    auto t2 = std::chrono::steady_clock::now();
    ours += std::chrono::duration<double, std::nano>(t1 - t0).count();
    theirs += std::chrono::duration<double, std::nano>(t2 - t1).count();
  }
  const double n = double(state.iterations()) * kBlocks;
  state.counters["ours_ns"] = ours / n;
  state.counters["peer_ns"] = theirs / n;
  state.counters["ratio"] = theirs / ours;
}

void BM_Peer_fdct_islow_Only(benchmark::State& state) {
  const Data& d = data();
  std::vector<int> ws(size_t(kBlocks) * 64);
  for (auto _ : state) {
    for (int b = 0; b < kBlocks; ++b) {
      int* w = &ws[size_t(b) * 64];
      const uint8_t* s = &d.samples[size_t(b) * 64];
      for (int i = 0; i < 64; ++i) w[i] = s[i] - 128;
      jpeg_fdct_islow(w);
    }
    benchmark::ClobberMemory();
  }
  perBlock(state);
}

using InvFn = RvxStatus (*)(const int16_t*, uint8_t*, int, const uint16_t*);

// An 8-bit output form into a plane of 64 blocks per row of blocks.
template <InvFn fn, int kSide>
void BM_InvLS(benchmark::State& state) {
  const Data& d = data();
  constexpr int kPerRow = 64, kStep = kPerRow * kSide;
  std::vector<uint8_t> plane(size_t(kStep) * kSide * (kBlocks / kPerRow));
  for (auto _ : state) {
    for (int b = 0; b < kBlocks; ++b) {
      uint8_t* dst = &plane[size_t(b / kPerRow) * kStep * kSide + (b % kPerRow) * kSide];
      fn(&d.coefs[size_t(b) * 64], dst, kStep, d.inv);
    }
    benchmark::ClobberMemory();
  }
  perBlock(state);
}

void BM_Inv_16s_C1I(benchmark::State& state) {
  const Data& d = data();
  std::vector<int16_t> work(d.coefs.size());
  for (auto _ : state) {
    state.PauseTiming();
    memcpy(work.data(), d.coefs.data(), work.size() * 2);
    state.ResumeTiming();
    for (int b = 0; b < kBlocks; ++b) rvxiDCTQuantInv8x8_JPEG_16s_C1I(&work[size_t(b) * 64], d.inv);
    benchmark::ClobberMemory();
  }
  perBlock(state);
}

void BM_Inv_16s_C1(benchmark::State& state) {
  const Data& d = data();
  std::vector<int16_t> out(d.coefs.size());
  for (auto _ : state) {
    for (int b = 0; b < kBlocks; ++b)
      rvxiDCTQuantInv8x8_JPEG_16s_C1(&d.coefs[size_t(b) * 64], &out[size_t(b) * 64], d.inv);
    benchmark::ClobberMemory();
  }
  perBlock(state);
}

}  // namespace

BENCHMARK(BM_FwdLS_8u16s);
BENCHMARK(BM_Fwd_16s_C1);
BENCHMARK(BM_Peer_fdct_islow_Quant);
BENCHMARK(BM_Peer_fdct_islow_Only);
BENCHMARK(BM_FwdLS_VersusPeer);
BENCHMARK(BM_InvLS<rvxiDCTQuantInv8x8LS_JPEG_16s8u_C1R, 8>)->Name("BM_InvLS_16s8u");
BENCHMARK(BM_Inv_16s_C1);
BENCHMARK(BM_Inv_16s_C1I);
BENCHMARK(BM_InvLS<rvxiDCTQuantInv8x8LS_1x1_JPEG_16s8u_C1R, 8>)->Name("BM_InvLS_1x1");
BENCHMARK(BM_InvLS<rvxiDCTQuantInv8x8LS_2x2_JPEG_16s8u_C1R, 8>)->Name("BM_InvLS_2x2");
BENCHMARK(BM_InvLS<rvxiDCTQuantInv8x8LS_4x4_JPEG_16s8u_C1R, 8>)->Name("BM_InvLS_4x4");
BENCHMARK(BM_InvLS<rvxiDCTQuantInv8x8To2x2LS_JPEG_16s8u_C1R, 2>)->Name("BM_InvTo2x2LS");
BENCHMARK(BM_InvLS<rvxiDCTQuantInv8x8To4x4LS_JPEG_16s8u_C1R, 4>)->Name("BM_InvTo4x4LS");
BENCHMARK_MAIN();
