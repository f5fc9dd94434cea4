// Lossless JPEG rows: the predictors and their reconstruction on 4096-sample
// rows beside a plain scalar loop of the same arithmetic (the reference: no
// library peer of these functions links here), and the Row difference coders
// on three components of a photograph's rows.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "common/testutil.h"
#include "rvxj.h"

namespace {

// Times prediction, reconstruction and Huffman coding of sample rows, and reports samples per
// second. The predictor benchmarks and their scalar references fill their input from the same
// fixed seed and take the predictor number as the benchmark argument, so rows with equal arguments
// compare directly. The Huffman benchmarks build their differences, tables and one finished stream
// before timing starts; encoding repeats that work into its own buffer, and decoding reads the
// finished stream.
constexpr int kWidth = 4096;

// The samples are 0..4095 and come from a generator with a constant seed, so every benchmark sees
// the same two rows. The reconstruction benchmarks read src as differences, although it holds
// plain random samples.
struct Rows {
  std::vector<int16_t> src, prev, dst;
  Rows() : src(kWidth), prev(kWidth), dst(kWidth) {
    std::mt19937 rng(1);
    std::uniform_int_distribution<int> d(0, 4095);
    for (int x = 0; x < kWidth; ++x) {
      src[x] = int16_t(d(rng));
      prev[x] = int16_t(d(rng));
    }
  }
};

// Here a is the left neighbour, b the one above and c the one above left. With a = 10, b = 12, c =
// 9, predictor 4 gives 13, 5 gives 10 + (3 >> 1) = 11, 6 gives 12 + (1 >> 1) = 12 and 7 gives 22
// >> 1 = 11. The 32-bit operands keep sums of 16-bit samples from overflowing.
inline int32_t px(int p, int32_t a, int32_t b, int32_t c) {
  switch (p) {
    case 1: return a;
    case 2: return b;
    case 3: return c;
    case 4: return a + b - c;
    case 5: return a + ((b - c) >> 1);
    case 6: return b + ((a - c) >> 1);
    default: return (a + b) >> 1;
  }
}

template <int P>
void refDiff(const int16_t* s, const int16_t* p, int16_t* d, int w) {
  // The first sample has no left neighbour, so it is predicted from the one above whatever P is.
  d[0] = int16_t(s[0] - p[0]);
  for (int x = 1; x < w; ++x) d[x] = int16_t(s[x] - px(P, s[x - 1], p[x], p[x - 1]));
}

template <int P>
void refReconstruct(const int16_t* s, const int16_t* p, int16_t* d, int w) {
  d[0] = int16_t(s[0] + p[0]);
  // The left neighbour is the output just written, not an input, so the loop must run from left to
  // right.
  for (int x = 1; x < w; ++x) d[x] = int16_t(s[x] + px(P, d[x - 1], p[x], p[x - 1]));
}

using RefFn = void (*)(const int16_t*, const int16_t*, int16_t*, int);
// Indexed directly by predictor number; entry 0 is null and must not be called, which is why the
// benchmarks register arguments from 1.
constexpr RefFn kRefDiff[8] = {nullptr, refDiff<1>, refDiff<2>, refDiff<3>, refDiff<4>,
                               refDiff<5>, refDiff<6>, refDiff<7>};
constexpr RefFn kRefRec[8] = {nullptr, refReconstruct<1>, refReconstruct<2>, refReconstruct<3>,
                              refReconstruct<4>, refReconstruct<5>, refReconstruct<6>,
                              refReconstruct<7>};

void BM_DiffPredRow(benchmark::State& state) {
  Rows r;
  const int p = int(state.range(0));
  for (auto _ : state) {
    rvxiDiffPredRow_JPEG_16s_C1(r.src.data(), r.prev.data(), r.dst.data(), kWidth, p);
    benchmark::DoNotOptimize(r.dst.data());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kWidth);
}

void BM_RefDiffPredRow(benchmark::State& state) {
  Rows r;
  const RefFn f = kRefDiff[state.range(0)];
  for (auto _ : state) {
    f(r.src.data(), r.prev.data(), r.dst.data(), kWidth);
    benchmark::DoNotOptimize(r.dst.data());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kWidth);
}

void BM_ReconstructPredRow(benchmark::State& state) {
  Rows r;
  const int p = int(state.range(0));
  for (auto _ : state) {
    rvxiReconstructPredRow_JPEG_16s_C1(r.src.data(), r.prev.data(), r.dst.data(), kWidth, p);
    benchmark::DoNotOptimize(r.dst.data());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kWidth);
}

void BM_RefReconstructPredRow(benchmark::State& state) {
  Rows r;
  const RefFn f = kRefRec[state.range(0)];
  for (auto _ : state) {
    f(r.src.data(), r.prev.data(), r.dst.data(), kWidth);
    benchmark::DoNotOptimize(r.dst.data());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kWidth);
}

void BM_ReconstructPredFirstRow(benchmark::State& state) {
  Rows r;
  for (auto _ : state) {
    // This form takes no row above, so r.prev stays unused.
    rvxiReconstructPredFirstRow_JPEG_16s_C1(r.src.data(), r.dst.data(), kWidth, 12, 0);
    benchmark::DoNotOptimize(r.dst.data());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kWidth);
}

// Differences of a photograph's rows (predictor 4), three components of
// 1024 samples, and a table for categories 0..16.
struct Coded {
  static constexpr int kLen = 1024, kRows = 64;
  std::vector<std::vector<int16_t>> diff;  // kRows rows per component, back to back
  RvxiEncodeHuffmanSpec enc;
  RvxiDecodeHuffmanSpec dec;
  std::vector<uint8_t> stream;
  Coded() : diff(3, std::vector<int16_t>(size_t(kLen) * kRows)) {
    // The counts in bits add up to 17, the number of entries in vals; change the two together.
    const uint8_t bits[16] = {0, 2, 3, 0, 3, 1, 0, 0, 0, 4, 0, 2, 0, 2, 0, 0};
    const uint8_t vals[17] = {1, 2, 0, 3, 4, 5, 6, 16, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    rvxiEncodeHuffmanSpecInit_JPEG_8u(bits, vals, &enc);
    rvxiDecodeHuffmanSpecInit_JPEG_8u(bits, vals, &dec);
    const auto img = rvxtest::readPhoto("coffee.ppm");
    for (int c = 0; c < 3; ++c)
      for (int y = 0; y < kRows; ++y) {
        std::vector<int16_t> cur(kLen), up(kLen);
        for (int x = 0; x < kLen; ++x) {
          // Coordinates wrap, so a smaller photograph repeats. An image of width 0 is caught
          // before the modulo and replaced by a pattern: x = 100, yy = 2, c = 1 gives 311 & 255 =
          // 55.
          auto at = [&](int yy) -> int16_t {
            if (img.width == 0) return int16_t((x * 3 + yy * 5 + c) & 255);
            return img.pixels[(size_t(yy % img.height) * img.width + x % img.width) * img.channels + c];
          };
          cur[x] = at(y + 1);
          up[x] = at(y);
        }
        rvxiDiffPredRow_JPEG_16s_C1(cur.data(), up.data(), &diff[c][size_t(y) * kLen], kLen, 4);
      }
    // Room for 8 bytes per sample, 1,572,864 in all; the buffer is cut to the bytes written after
    // encoding, so the decoder is given the exact length.
    stream.resize(size_t(kLen) * kRows * 3 * 8);
    RvxiEncodeHuffmanState st;
    rvxiEncodeHuffmanStateInit_JPEG_8u(&st);
    int pos = 0;
    encodeAll(stream.data(), int(stream.size()), &pos, &st);
    stream.resize(pos);
  }
  // Needs diff and enc filled first. Each call codes one row of all three components, and pos and
  // st carry the position and coder state from row to row.
  void encodeAll(uint8_t* dst, int cap, int* pos, RvxiEncodeHuffmanState* st) const {
    const RvxiEncodeHuffmanSpec* t[4] = {&enc, &enc, &enc, nullptr};
    for (int y = 0; y < kRows; ++y) {
      const int16_t* rows[4] = {&diff[0][size_t(y) * kLen], &diff[1][size_t(y) * kLen],
                                &diff[2][size_t(y) * kLen], nullptr};
      rvxiEncodeHuffmanRow_JPEG_16s1u_P4C1(rows, kLen, 3, dst, cap, pos, t, st, 0);
    }
    // The closing call passes no samples, only the flag 1, to flush what st still holds.
    rvxiEncodeHuffmanRow_JPEG_16s1u_P4C1(nullptr, 0, 0, dst, cap, pos, nullptr, st, 1);
  }
};

void BM_EncodeHuffmanRow(benchmark::State& state) {
  Coded c;
  std::vector<uint8_t> out(size_t(Coded::kLen) * Coded::kRows * 3 * 8);
  RvxiEncodeHuffmanState st;
  // Initialised once, so each later pass starts from the state that the flush of the previous pass
  // left.
  rvxiEncodeHuffmanStateInit_JPEG_8u(&st);
  for (auto _ : state) {
    int pos = 0;
    c.encodeAll(out.data(), int(out.size()), &pos, &st);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * Coded::kLen * Coded::kRows * 3);
}

void BM_DecodeHuffmanRow(benchmark::State& state) {
  Coded c;
  // One row per component is enough, as each decoded row overwrites the one before.
  std::vector<std::vector<int16_t>> out(3, std::vector<int16_t>(Coded::kLen));
  int16_t* rows[4] = {out[0].data(), out[1].data(), out[2].data(), nullptr};
  const RvxiDecodeHuffmanSpec* t[4] = {&c.dec, &c.dec, &c.dec, nullptr};
  for (auto _ : state) {
    // State and position start afresh in each iteration because decoding returns to the start of
    // the stream.
    RvxiDecodeHuffmanState st;
    rvxiDecodeHuffmanStateInit_JPEG_8u(&st);
    int pos = 0, marker = 0;
    for (int y = 0; y < Coded::kRows; ++y)
      rvxiDecodeHuffmanRow_JPEG_1u16s_C1P4(c.stream.data(), int(c.stream.size()), &pos, rows,
                                           Coded::kLen, 3, &marker, t, &st);
    benchmark::DoNotOptimize(out[0].data());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * Coded::kLen * Coded::kRows * 3);
}

}  // namespace

BENCHMARK(BM_DiffPredRow)->DenseRange(1, 7);
BENCHMARK(BM_RefDiffPredRow)->DenseRange(1, 7);
BENCHMARK(BM_ReconstructPredRow)->DenseRange(1, 7);
BENCHMARK(BM_RefReconstructPredRow)->DenseRange(1, 7);
BENCHMARK(BM_ReconstructPredFirstRow);
BENCHMARK(BM_EncodeHuffmanRow);
BENCHMARK(BM_DecodeHuffmanRow);
BENCHMARK_MAIN();
