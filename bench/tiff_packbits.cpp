// PackBits rows: this library against libtiff on the rows of a photograph
// (grey, width 1 row per strip) and on a synthetic row of runs and literals.
// libtiff works through a file in memory-backed temporary storage, so its
// figures carry the per-strip overhead of its API, as a TIFF writer sees it.
#include <stdint.h>
#include <string.h>
#include <tiffio.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "common/testutil.h"
#include "rvxj.h"

namespace {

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

void BM_Encode_rvxj(benchmark::State& state) {
  const Rows& r = photoRows();
  std::vector<uint8_t> out(2 * r.pixels.size());
  for (auto _ : state) {
    int pos = 0;
    for (int y = 0; y < r.height; ++y)
      rvxiPackBitsRow_TIFF_8u_C1(r.pixels.data() + static_cast<size_t>(y) * r.width, r.width,
                                 out.data(), &pos, static_cast<int>(out.size()));
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(state.iterations() * r.pixels.size());
}

std::vector<uint8_t> encodedPhoto(int& total) {
  const Rows& r = photoRows();
  std::vector<uint8_t> out(2 * r.pixels.size());
  int pos = 0;
  for (int y = 0; y < r.height; ++y)
    rvxiPackBitsRow_TIFF_8u_C1(r.pixels.data() + static_cast<size_t>(y) * r.width, r.width,
                               out.data(), &pos, static_cast<int>(out.size()));
  total = pos;
  out.resize(pos);
  return out;
}

void BM_Decode_rvxj(benchmark::State& state) {
  const Rows& r = photoRows();
  int total = 0;
  const std::vector<uint8_t> packed = encodedPhoto(total);
  std::vector<uint8_t> row(r.width);
  for (auto _ : state) {
    int pos = 0;
    for (int y = 0; y < r.height; ++y)
      rvxiUnpackBitsRow_TIFF_8u_C1(packed.data(), &pos, total, row.data(), r.width);
    benchmark::DoNotOptimize(row.data());
  }
  state.SetBytesProcessed(state.iterations() * r.pixels.size());
}

// libtiff: the whole image as a PackBits TIFF, one row per strip, written
// and read through /dev/shm when it exists.
std::string tempPath() {
  const char* dir = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
  return std::string(dir) + "/rvxj_bench_" + std::to_string(getpid()) + ".tif";
}

void writeTiff(const std::string& path, const Rows& r) {
  TIFF* tif = TIFFOpen(path.c_str(), "w");
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(r.width));
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(r.height));
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
  TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_PACKBITS);
  TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 1);
  std::vector<uint8_t> row(r.width);
  for (int y = 0; y < r.height; ++y) {
    memcpy(row.data(), r.pixels.data() + static_cast<size_t>(y) * r.width, r.width);
    TIFFWriteScanline(tif, row.data(), y, 0);
  }
  TIFFClose(tif);
}

void BM_Encode_libtiff(benchmark::State& state) {
  const Rows& r = photoRows();
  const std::string path = tempPath();
  for (auto _ : state) writeTiff(path, r);
  unlink(path.c_str());
  state.SetBytesProcessed(state.iterations() * r.pixels.size());
}

void BM_Decode_libtiff(benchmark::State& state) {
  const Rows& r = photoRows();
  const std::string path = tempPath();
  writeTiff(path, r);
  std::vector<uint8_t> row(r.width);
  for (auto _ : state) {
    TIFF* tif = TIFFOpen(path.c_str(), "r");
    for (int y = 0; y < r.height; ++y) TIFFReadEncodedStrip(tif, y, row.data(), r.width);
    TIFFClose(tif);
    benchmark::DoNotOptimize(row.data());
  }
  unlink(path.c_str());
  state.SetBytesProcessed(state.iterations() * r.pixels.size());
}

void BM_SplitJoin_rvxj(benchmark::State& state) {
  const int len = 4096;
  std::vector<uint16_t> src(len), back(len);
  for (int i = 0; i < len; ++i) src[i] = static_cast<uint16_t>(i * 2654435761u >> 16);
  std::vector<uint8_t> hi(len), lo(len);
  uint8_t* const planes[2] = {hi.data(), lo.data()};
  const uint8_t* const in[2] = {hi.data(), lo.data()};
  for (auto _ : state) {
    rvxiSplitRow_TIFF_16u8u_C1(src.data(), planes, len);
    rvxiJoinRow_TIFF_8u16u_C1(in, back.data(), len);
    benchmark::DoNotOptimize(back.data());
  }
  state.SetBytesProcessed(state.iterations() * 4 * len);
}

}  // namespace

BENCHMARK(BM_Encode_rvxj);
BENCHMARK(BM_Encode_libtiff);
BENCHMARK(BM_Decode_rvxj);
BENCHMARK(BM_Decode_libtiff);
BENCHMARK(BM_SplitJoin_rvxj);
BENCHMARK_MAIN();
