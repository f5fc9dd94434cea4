// Huffman block coding of a whole 8-megapixel 4:2:0 file (libjpeg-turbo,
// quality 90, from a tiled photograph), beside libjpeg-turbo's own entropy
// coding of the same file in the same run: our decode of every block to
// coefficients against jpeg_read_coefficients, our encode of those
// coefficients against jpeg_write_coefficients; and the decode of all scans
// of a progressive file of the same picture (libjpeg-turbo's default script).
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <string>

#include <algorithm>
#include <string>

#include "huffman/huffman_drivers.h"
#include "huffman/jpeg_test_io.h"
#include "peer_libjpeg.h"
#include "rvxj.h"

namespace {

constexpr int kWidth = 3456, kHeight = 2304;  // 7.96 megapixels

std::string photoPath() { return rvxtest::dataPath("images/coffee.ppm"); }

struct Fixture {
  jtio::Bytes bytes;
  jtio::JpegFile file;
  jtio::Coefs coefs;
  explicit Fixture(bool progressive) {
    std::vector<uint8_t> rgb = jtio::tiledPhotoAt(photoPath(), kWidth, kHeight);
    jtio::EncodeOptions o;
    o.sampling = jtio::Sampling::k420;
    o.quality = 90;
    o.progressive = progressive;
    bytes = jtio::compressRgb(rgb.data(), kWidth, kHeight, o);
    file = jtio::parseJpeg(bytes);
    coefs = jtio::readCoefficients(bytes, file);
  }
};

// Every block of the scan in coding order, with its predictor and table
// indexes and whether a restart interval ends before it, so that the timed
// loops hold only the library's calls.
struct BlockList {
  struct Item {
    int16_t* block;
    int comp;  // index within the scan
    bool restartBefore;
  };
  std::vector<Item> items;
  BlockList(const jtio::JpegFile& f, const jtio::Scan& s, jtio::Coefs& k) {
    bool pending = false;
    jtio::walkScan(
        f, s,
        [&](const jtio::BlockRef& b) {
          items.push_back({k.block(f, b.comp, b.bx, b.by), b.inScan, pending});
          pending = false;
          return true;
        },
        [&](int) {
          pending = true;
          return true;
        });
  }
};

Fixture& baseline() {
  static Fixture f(false);
  return f;
}

Fixture& progressive() {
  static Fixture f(true);
  return f;
}

void BM_DecodeProgressive_Ours(benchmark::State& state) {
  Fixture& f = progressive();
  jtio::Coefs k = jtio::zeroCoefs(f.file);
  std::vector<BlockList> lists;
  std::vector<jtio::DecSpecs> specs;
  for (const auto& s : f.file.scans) {
    lists.emplace_back(f.file, s, k);
    specs.emplace_back(s);
  }
  for (auto _ : state) {
    for (auto& c : k.comp) std::fill(c.begin(), c.end(), 0);
    for (size_t i = 0; i < f.file.scans.size(); ++i) {
      const jtio::Scan& s = f.file.scans[i];
      const jtio::DecSpecs& t = specs[i];
      const uint8_t* src = s.data.data();
      const int len = static_cast<int>(s.data.size());
      RvxiDecodeHuffmanState st;
      rvxiDecodeHuffmanStateInit_JPEG_8u(&st);
      int pos = 0, marker = 0;
      int16_t lastDC[4] = {};
      const jtio::ScanKind kind = jtio::kindOf(s);
      for (const auto& it : lists[i].items) {
        switch (kind) {
          case jtio::ScanKind::kDcFirst:
            rvxiDecodeHuffman8x8_DCFirst_JPEG_1u16s_C1(src, len, &pos, it.block, &lastDC[it.comp], &marker, s.Al,
                                                       &t.dc[s.td[it.comp]], &st);
            break;
          case jtio::ScanKind::kDcRefine:
            rvxiDecodeHuffman8x8_DCRefine_JPEG_1u16s_C1(src, len, &pos, it.block, &marker, s.Al, &st);
            break;
          case jtio::ScanKind::kAcFirst:
            rvxiDecodeHuffman8x8_ACFirst_JPEG_1u16s_C1(src, len, &pos, it.block, &marker, s.Ss, s.Se, s.Al,
                                                       &t.ac[s.ta[0]], &st);
            break;
          case jtio::ScanKind::kAcRefine:
            rvxiDecodeHuffman8x8_ACRefine_JPEG_1u16s_C1(src, len, &pos, it.block, &marker, s.Ss, s.Se, s.Al,
                                                        &t.ac[s.ta[0]], &st);
            break;
        }
      }
    }
    benchmark::DoNotOptimize(k.comp[0].data());
  }
  if (!(k == f.coefs)) state.SkipWithError("wrong coefficients");
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.bytes.size()));
}

void BM_DecodeProgressive_LibjpegTurbo(benchmark::State& state) {
  Fixture& f = progressive();
  for (auto _ : state) {
    rvxbench::PeerReader peer(f.bytes);
    benchmark::DoNotOptimize(peer.arrays());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.bytes.size()));
}



void BM_DecodeBaseline_Ours(benchmark::State& state) {
  Fixture& f = baseline();
  const jtio::Scan& s = f.file.scans[0];
  jtio::Coefs k = jtio::zeroCoefs(f.file);
  BlockList list(f.file, s, k);
  jtio::DecSpecs t(s);
  const int len = static_cast<int>(s.data.size());
  RvxiDecodeHuffmanState st;
  for (auto _ : state) {
    rvxiDecodeHuffmanStateInit_JPEG_8u(&st);
    int pos = 0, marker = 0;
    int16_t lastDC[4] = {};
    for (const auto& it : list.items)
      rvxiDecodeHuffman8x8_JPEG_1u16s_C1(s.data.data(), len, &pos, it.block, &lastDC[it.comp], &marker,
                                         &t.dc[s.td[it.comp]], &t.ac[s.ta[it.comp]], &st);
    benchmark::DoNotOptimize(k.comp[0].data());
  }
  if (!(k == f.coefs)) state.SkipWithError("wrong coefficients");
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(s.data.size()));
}


void BM_DecodeBaseline_OursDirect(benchmark::State& state) {
  Fixture& f = baseline();
  const jtio::Scan& s = f.file.scans[0];
  jtio::Coefs k = jtio::zeroCoefs(f.file);
  BlockList list(f.file, s, k);
  jtio::DecSpecs t(s);
  jtio::Bytes data(s.data);  // the Direct decoder reads up to a marker
  data.push_back(0xFF);
  data.push_back(0xD9);
  for (auto _ : state) {
    int bitPos = 0, marker = 0, count = 0;
    uint32_t acc = 0;
    int16_t lastDC[4] = {};
    for (const auto& it : list.items)
      rvxiDecodeHuffman8x8_Direct_JPEG_1u16s_C1(data.data(), &bitPos, it.block, &lastDC[it.comp], &marker, &acc,
                                                &count, &t.dc[s.td[it.comp]], &t.ac[s.ta[it.comp]]);
    benchmark::DoNotOptimize(k.comp[0].data());
  }
  if (!(k == f.coefs)) state.SkipWithError("wrong coefficients");
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(s.data.size()));
}

void BM_DecodeBaseline_LibjpegTurbo(benchmark::State& state) {
  Fixture& f = baseline();
  for (auto _ : state) {
    rvxbench::PeerReader peer(f.bytes);
    benchmark::DoNotOptimize(peer.arrays());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.file.scans[0].data.size()));
}


void BM_EncodeBaseline_Ours(benchmark::State& state) {
  Fixture& f = baseline();
  const jtio::Scan& s = f.file.scans[0];
  BlockList list(f.file, s, f.coefs);
  jtio::EncSpecs t(s);
  const int cap = static_cast<int>(s.data.size()) + (1 << 20);
  std::vector<uint8_t> out(static_cast<size_t>(cap));
  RvxiEncodeHuffmanState st;
  for (auto _ : state) {
    rvxiEncodeHuffmanStateInit_JPEG_8u(&st);
    int pos = 0;
    int16_t lastDC[4] = {};
    for (const auto& it : list.items)
      rvxiEncodeHuffman8x8_JPEG_16s1u_C1(it.block, out.data(), cap, &pos, &lastDC[it.comp], &t.dc[s.td[it.comp]],
                                         &t.ac[s.ta[it.comp]], &st, 0);
    rvxiEncodeHuffman8x8_JPEG_16s1u_C1(nullptr, out.data(), cap, &pos, nullptr, nullptr, nullptr, &st, 1);
    if (pos != static_cast<int>(s.data.size())) state.SkipWithError("wrong size");
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(s.data.size()));
}

void BM_EncodeBaseline_LibjpegTurbo(benchmark::State& state) {
  Fixture& f = baseline();
  rvxbench::PeerReader peer(f.bytes);
  for (auto _ : state) peer.writeCoefficients();
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(f.file.scans[0].data.size()));
}

}  // namespace

BENCHMARK(BM_DecodeBaseline_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeBaseline_OursDirect)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeBaseline_LibjpegTurbo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeBaseline_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeBaseline_LibjpegTurbo)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_DecodeProgressive_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeProgressive_LibjpegTurbo)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
