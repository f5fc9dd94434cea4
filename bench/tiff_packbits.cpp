// PackBits rows: this library against libtiff, ours and the peer alternating
// in every iteration (the counters give each one's median ns per row and the
// ratio, peer time over ours), on the rows of a photograph (the green
// channel, one row per strip) and on rows of long runs.  libtiff works
// through a file in /dev/shm (memory-mapped for reading), so its figures
// carry the per-strip overhead of its API, as a TIFF reader or writer sees
// it.
#include <stdint.h>
#include <string.h>
#include <tiffio.h>
#include <unistd.h>

#include <random>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "common/testutil.h"
#include "ratio.h"
#include "rvxj.h"

namespace {

// Times PackBits coding of one grey image with this library and with libtiff, plus a round trip
// that splits 16-bit samples into byte planes and joins them again. The image is loaded once and
// shared read-only, and the benchmarks fetch it before their timed loops. Each decode benchmark
// first makes its own packed input, in memory or as a temporary file, so none depends on another
// having run. Throughput is counted in uncompressed bytes, which keeps the PackBits figures
// comparable.
struct Rows {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;
};

// The green channel of the photograph, 1 byte per sample.
const Rows& photoRows() {
  static Rows rows = [] {
    Rows r;
    rvxtest::Image img = rvxtest::readPhoto("coffee.ppm");
    r.width = img.width;
    r.height = img.height;
    r.pixels.resize(static_cast<size_t>(img.width) * img.height);
    for (size_t i = 0; i < r.pixels.size(); ++i) r.pixels[i] = img.pixels[3 * i + 1];
    return r;
  }();
  return rows;
}

// Rows of the photograph's size made of runs of 16 to 128 equal bytes.
const Rows& runRows() {
  static Rows rows = [] {
    Rows r;
    r.width = photoRows().width;
    r.height = photoRows().height;
    r.pixels.resize(static_cast<size_t>(r.width) * r.height);
    std::mt19937 rng(7);
    size_t i = 0;
    uint8_t v = 0;
    while (i < r.pixels.size()) {
      const size_t n = 16 + rng() % 113;
      v = static_cast<uint8_t>(v + 1 + rng() % 255);
      for (size_t k = 0; k < n && i < r.pixels.size(); ++k) r.pixels[i++] = v;
    }
    return r;
  }();
  return rows;
}

const Rows& rowsOf(int kind) { return kind == 0 ? photoRows() : runRows(); }

void encodeOurs(const Rows& r, std::vector<uint8_t>& out, int& total) {
  int pos = 0;
  for (int y = 0; y < r.height; ++y)
    rvxiPackBitsRow_TIFF_8u_C1(r.pixels.data() + static_cast<size_t>(y) * r.width, r.width,
                               out.data(), &pos, static_cast<int>(out.size()));
  total = pos;
}

void decodeOurs(const std::vector<uint8_t>& packed, int total, const Rows& r,
                std::vector<uint8_t>& out) {
  int pos = 0;
  for (int y = 0; y < r.height; ++y)
    rvxiUnpackBitsRow_TIFF_8u_C1(packed.data(), &pos, total,
                                 out.data() + static_cast<size_t>(y) * r.width, r.width);
}

// libtiff: the whole image as a PackBits TIFF, one row per strip.
std::string tempPath(const char* what) {
  const char* dir = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
  return std::string(dir) + "/rvxj_bench_" + std::to_string(getpid()) + what + ".tif";
}

void writeTiff(const std::string& path, const Rows& r) {
  TIFF* tif = TIFFOpen(path.c_str(), "w");
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(r.width));
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(r.height));
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
  TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_PACKBITS);
  // One row per strip makes the strip number equal the row number, which the decode benchmark
  // relies on.
  TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 1);
  std::vector<uint8_t> row(r.width);
  for (int y = 0; y < r.height; ++y) {
    // TIFFWriteScanline takes a non-const buffer, so it gets a copy of the row; the copying is
    // part of the timed encode.
    memcpy(row.data(), r.pixels.data() + static_cast<size_t>(y) * r.width, r.width);
    TIFFWriteScanline(tif, row.data(), y, 0);
  }
  TIFFClose(tif);
}

void readTiff(const std::string& path, const Rows& r, std::vector<uint8_t>& out) {
  TIFF* tif = TIFFOpen(path.c_str(), "r");
  for (int y = 0; y < r.height; ++y)
    TIFFReadEncodedStrip(tif, y, out.data() + static_cast<size_t>(y) * r.width, r.width);
  TIFFClose(tif);
}

// Argument: 0 photograph rows, 1 rows of runs.
void BM_Encode_VersusLibtiff(benchmark::State& state) {
  const Rows& r = rowsOf(static_cast<int>(state.range(0)));
  std::vector<uint8_t> out(2 * r.pixels.size());
  const std::string path = tempPath("e");
  rvxbench::alternate(
      state,
      [&] {
        int total = 0;
        encodeOurs(r, out, total);
        benchmark::DoNotOptimize(out.data());
      },
      [&] { writeTiff(path, r); }, r.height, "ns_row");
  unlink(path.c_str());
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(r.pixels.size()));
}

void BM_Decode_VersusLibtiff(benchmark::State& state) {
  const Rows& r = rowsOf(static_cast<int>(state.range(0)));
  std::vector<uint8_t> packed(2 * r.pixels.size());
  int total = 0;
  encodeOurs(r, packed, total);
  const std::string path = tempPath("d");
  writeTiff(path, r);
  std::vector<uint8_t> a(r.pixels.size()), b(r.pixels.size());
  rvxbench::alternate(
      state,
      [&] {
        decodeOurs(packed, total, r, a);
        benchmark::DoNotOptimize(a.data());
      },
      [&] {
        readTiff(path, r, b);
        benchmark::DoNotOptimize(b.data());
      },
      r.height, "ns_row");
  unlink(path.c_str());
  if (a != r.pixels || b != r.pixels) state.SkipWithError("decoded rows differ from the image");
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(r.pixels.size()));
}

void BM_SplitJoin_rvxj(benchmark::State& state) {
  const int len = 4096;
  std::vector<uint16_t> src(len), back(len);
  // The unsigned product wraps modulo 2^32 and its upper half is kept: i = 1 gives 0x9E37, i = 2
  // gives 0x3C6E.
  for (int i = 0; i < len; ++i) src[i] = static_cast<uint16_t>(i * 2654435761u >> 16);
  std::vector<uint8_t> hi(len), lo(len);
  uint8_t* const planes[2] = {hi.data(), lo.data()};
  // Both pointer arrays name the same buffers, so the join reads what the split has just written.
  const uint8_t* const in[2] = {hi.data(), lo.data()};
  for (auto _ : state) {
    rvxiSplitRow_TIFF_16u8u_C1(src.data(), planes, len);
    rvxiJoinRow_TIFF_8u16u_C1(in, back.data(), len);
    benchmark::DoNotOptimize(back.data());
  }
  // Each sample counts 2 bytes for the split and 2 for the join, 16384 bytes per iteration.
  state.SetBytesProcessed(state.iterations() * 4 * len);
}

}  // namespace

BENCHMARK(BM_Encode_VersusLibtiff)->ArgName("runs")->Arg(0)->Arg(1);
BENCHMARK(BM_Decode_VersusLibtiff)->ArgName("runs")->Arg(0)->Arg(1);
BENCHMARK(BM_SplitJoin_rvxj);
BENCHMARK_MAIN();
