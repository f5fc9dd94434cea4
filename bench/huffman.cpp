// Huffman block coding of a whole 8-megapixel file (libjpeg-turbo, quality
// 90, from a tiled photograph, 4:2:0 and 4:4:4) against libjpeg-turbo's own
// entropy coder on the same coefficients, alternating in one process: our
// decode of every block to coefficients against the peer's decode_mcu
// method over the same bytes (blocks zeroed per MCU as its coefficient
// controller does), our encode of those coefficients against its
// encode_mcu method into a fixed buffer.  Each row gives the median time of
// a whole scan (ms), ours and the peer's, and the ratio peer / ours.  The
// progressive row sets our decode of all scans against a whole
// jpeg_read_coefficients (the peer's figure there includes its set-up).
// Run pinned to one core: taskset -c N bench_huffman; JSIMD_FORCESSE2=1
// holds the peer to SSE2.
#include <benchmark/benchmark.h>

#include <string.h>

#include <algorithm>
#include <string>

#include "huffman/huffman_drivers.h"
#include "huffman/jpeg_test_io.h"
#include "peer_libjpeg.h"
#include "ratio.h"
#include "rvxj.h"

namespace {

// Measures entropy coding alone by preparing everything else before the timed loops. A fixture
// compresses the picture once, parses the file and keeps its coefficients as the reference; a
// block list then flattens a scan into pointers to coefficient blocks. Our decoders run over such
// a list and are checked against the reference after the loop, while our encoder reads the
// reference blocks and is checked by output size. The peer benchmarks work from the same file
// bytes and report rates over the same byte counts as ours.
constexpr int kWidth = 3456, kHeight = 2304;  // 7.96 megapixels

std::string photoPath() { return rvxtest::dataPath("images/coffee.ppm"); }

struct Fixture {
  jtio::Bytes bytes;
  jtio::JpegFile file;
  jtio::Coefs coefs;
  Fixture(bool progressive, jtio::Sampling sampling) {
    std::vector<uint8_t> rgb = jtio::tiledPhotoAt(photoPath(), kWidth, kHeight);
    jtio::EncodeOptions o;
    o.sampling = sampling;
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
  // The items point into k's storage, so k must outlive the list and its vectors must not be
  // resized. The second callback latches a restart in pending; the next block takes the flag and
  // clears it.
  BlockList(const jtio::JpegFile& f, const jtio::Scan& s, jtio::Coefs& k) {
    bool pending = false;
    jtio::walkScan(
        f, s,
        [&](const jtio::BlockRef& b) {
          // Two indexes are in play: b.comp finds the block among the components of the frame,
          // while inScan selects the predictor and tables of this scan. In a scan holding just the
          // third component they are 2 and 0.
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

template <jtio::Sampling S>
Fixture& baseline() {
  static Fixture f(false, S);
  return f;
}

Fixture& progressive() {
  static Fixture f(true, jtio::Sampling::k420);
  return f;
}

std::vector<int16_t*> blocksOf(const BlockList& l) {
  std::vector<int16_t*> v;
  for (const auto& it : l.items) v.push_back(it.block);
  return v;
}

void decodeProgressiveOurs(Fixture& f, jtio::Coefs& k, std::vector<BlockList>& lists,
                           const std::vector<jtio::DecSpecs>& specs) {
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
}

void BM_DecodeProgressive420(benchmark::State& state) {
  Fixture& f = progressive();
  jtio::Coefs k = jtio::zeroCoefs(f.file);
  std::vector<BlockList> lists;
  std::vector<jtio::DecSpecs> specs;
  for (const auto& s : f.file.scans) {
    lists.emplace_back(f.file, s, k);
    specs.emplace_back(s);
  }
  rvxbench::alternate(
      state, [&] { decodeProgressiveOurs(f, k, lists, specs); },
      [&] {
        rvxbench::PeerReader peer(f.bytes);
        benchmark::DoNotOptimize(peer.arrays());
      },
      1e6, "ms");
  if (!(k == f.coefs)) state.SkipWithError("wrong coefficients");
}

// The baseline decoders: the state-based one (Direct = false) or the one
// that reads up to a marker.
template <jtio::Sampling S, bool Direct>
void BM_DecodeBaseline(benchmark::State& state) {
  Fixture& f = baseline<S>();
  const jtio::Scan& s = f.file.scans[0];
  jtio::Coefs k = jtio::zeroCoefs(f.file), kp = jtio::zeroCoefs(f.file);
  BlockList list(f.file, s, k), peerList(f.file, s, kp);
  jtio::DecSpecs t(s);
  const int len = static_cast<int>(s.data.size());
  jtio::Bytes data(s.data);  // the Direct decoder reads up to a marker
  data.push_back(0xFF);
  data.push_back(0xD9);
  rvxbench::PeerEntropyDecoder peer(f.bytes, s.data, blocksOf(peerList));
  RvxiDecodeHuffmanState st;
  auto ours = [&] {
    int16_t lastDC[4] = {};
    int marker = 0;
    if constexpr (Direct) {
      int bitPos = 0, count = 0;
      uint32_t acc = 0;
      for (const auto& it : list.items)
        rvxiDecodeHuffman8x8_Direct_JPEG_1u16s_C1(data.data(), &bitPos, it.block, &lastDC[it.comp], &marker, &acc,
                                                  &count, &t.dc[s.td[it.comp]], &t.ac[s.ta[it.comp]]);
    } else {
      rvxiDecodeHuffmanStateInit_JPEG_8u(&st);
      int pos = 0;
      for (const auto& it : list.items)
        rvxiDecodeHuffman8x8_JPEG_1u16s_C1(s.data.data(), len, &pos, it.block, &lastDC[it.comp], &marker,
                                           &t.dc[s.td[it.comp]], &t.ac[s.ta[it.comp]], &st);
    }
  };
  rvxbench::alternate(state, ours, [&] { peer.run(); }, 1e6, "ms");
  if (!(k == f.coefs)) state.SkipWithError("wrong coefficients");
  if (!(kp == f.coefs)) state.SkipWithError("wrong peer coefficients");
}

template <jtio::Sampling S>
void BM_EncodeBaseline(benchmark::State& state) {
  Fixture& f = baseline<S>();
  const jtio::Scan& s = f.file.scans[0];
  BlockList list(f.file, s, f.coefs);
  jtio::EncSpecs t(s);
  const int cap = static_cast<int>(s.data.size()) + (1 << 20);
  std::vector<uint8_t> out(static_cast<size_t>(cap));
  rvxbench::PeerEntropyEncoder peer(f.bytes, blocksOf(list), static_cast<size_t>(cap));
  RvxiEncodeHuffmanState st;
  int pos = 0;
  size_t peerLen = 0;
  auto ours = [&] {
    rvxiEncodeHuffmanStateInit_JPEG_8u(&st);
    pos = 0;
    int16_t lastDC[4] = {};
    for (const auto& it : list.items)
      rvxiEncodeHuffman8x8_JPEG_16s1u_C1(it.block, out.data(), cap, &pos, &lastDC[it.comp], &t.dc[s.td[it.comp]],
                                         &t.ac[s.ta[it.comp]], &st, 0);
    rvxiEncodeHuffman8x8_JPEG_16s1u_C1(nullptr, out.data(), cap, &pos, nullptr, nullptr, nullptr, &st, 1);
  };
  rvxbench::alternate(state, ours, [&] { peerLen = peer.run(); }, 1e6, "ms");
  if (pos != static_cast<int>(s.data.size()) || memcmp(out.data(), s.data.data(), s.data.size()) != 0)
    state.SkipWithError("wrong bytes");
  if (peerLen != s.data.size() || memcmp(peer.output(), s.data.data(), peerLen) != 0)
    state.SkipWithError("wrong peer bytes");
}

constexpr int kRuns = 30;

}  // namespace

using jtio::Sampling;
BENCHMARK(BM_DecodeBaseline<Sampling::k420, false>)->Name("Decode420")->Iterations(kRuns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeBaseline<Sampling::k444, false>)->Name("Decode444")->Iterations(kRuns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeBaseline<Sampling::k420, true>)->Name("Decode420_Direct")->Iterations(kRuns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeBaseline<Sampling::k444, true>)->Name("Decode444_Direct")->Iterations(kRuns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeBaseline<Sampling::k420>)->Name("Encode420")->Iterations(kRuns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeBaseline<Sampling::k444>)->Name("Encode444")->Iterations(kRuns)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeProgressive420)->Name("DecodeProgressive420_vsWholeRead")->Iterations(10)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
