// JPEG XR adaptive run/level coding of the quantised coefficients of a real
// photograph (an 8-megapixel 4:2:0 file of libjpeg-turbo, quality 90; each
// 8x8 block is coded as four 4x4 blocks), beside libjpeg-turbo's own
// entropy coding of the same coefficients in the same run
// (jpeg_write_coefficients, jpeg_read_coefficients).  The two coders differ
// (adaptive VLC against Huffman); the ratio says how the cost per
// coefficient compares.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <string.h>
#include <string>

#include <memory>
#include <string>

#include "huffman/jpeg_test_io.h"
#include "peer_libjpeg.h"
#include "rvxj.h"

namespace {

constexpr int kWidth = 3456, kHeight = 2304;

std::string photoPath() { return rvxtest::dataPath("images/coffee.ppm"); }

struct Fixture {
  jtio::Bytes bytes;
  size_t entropyBytes = 0;
  std::vector<int32_t> blocks;  // 4x4 blocks, 16 values each
  std::vector<int16_t> blocks16;
  explicit Fixture() {
    std::vector<uint8_t> rgb = jtio::tiledPhotoAt(photoPath(), kWidth, kHeight);
    jtio::EncodeOptions o;
    o.sampling = jtio::Sampling::k420;
    o.quality = 90;
    bytes = jtio::compressRgb(rgb.data(), kWidth, kHeight, o);
    jtio::JpegFile file = jtio::parseJpeg(bytes);
    // Counts the entropy-coded data of the first scan alone, without the headers.
    entropyBytes = file.scans[0].data.size();
    jtio::Coefs coefs = jtio::readCoefficients(bytes, file);
    for (const auto& comp : coefs.comp)
      for (size_t b = 0; b + 64 <= comp.size(); b += 64)
        for (int q = 0; q < 4; ++q)
          for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
              // Bit 1 of q picks the lower half of the 8x8 block and bit 0 the right half. For q =
              // 3, y = 1, x = 2 the offset is (4 + 1) * 8 + 4 + 2 = 46, which is row 5, column 6.
              const int16_t v = comp[b + (4 * (q >> 1) + y) * 8 + 4 * (q & 1) + x];
              blocks.push_back(v);
              blocks16.push_back(v);
            }
  }
};

// Built on the first call, which each benchmark makes ahead of its timed loop, and then shared by
// them all.
Fixture& fixture() {
  static Fixture f;
  return f;
}

// Encoder and decoder both start from this state; the adaptive coding only stays in step if they
// begin alike.
std::unique_ptr<RvxiVLCState_JPEGXR> freshState() {
  std::unique_ptr<RvxiVLCState_JPEGXR> s(new RvxiVLCState_JPEGXR);
  rvxiVLCInit_JPEGXR(s.get());
  rvxiVLCScanReset_JPEGXR(s.get(), 0);
  rvxiVLCScanSet_JPEGXR(s.get(), 0);
  return s;
}

// Adaptation once per 16 blocks and a scan reset per 256, as a codec would
// do per macroblock and per tile row.
inline void pace(RvxiVLCState_JPEGXR* s, size_t b) {
  // Runs after blocks 15, 31, 47 and so on; at block 255 the adaptation comes first, then the scan
  // reset. Both directions must call this with the same b, or their states drift apart.
  if ((b & 15) == 15) rvxiVLCAdapt_JPEGXR(s, 1);
  if ((b & 255) == 255) rvxiVLCScanReset_JPEGXR(s, 0);
}

struct Encoded {
  std::vector<uint8_t> stream;
  // One count per block, kept outside the stream; the decoder needs it to know which blocks to
  // skip.
  std::vector<int32_t> nums;
  size_t used = 0;
};

// Encodes every block into e (whose buffers are sized once).
void encodeAll(const Fixture& f, bool flex, Encoded& e) {
  // Eight bytes per coefficient plus 64 spare. Reusing e lets later iterations encode without
  // allocating.
  if (e.stream.size() < f.blocks.size() * 8 + 64) e.stream.assign(f.blocks.size() * 8 + 64, 0);
  auto s = freshState();
  uint8_t* p = e.stream.data();
  uint32_t acc = 0, count = 0, fb[16];
  const size_t n = f.blocks.size() / 16;
  e.nums.resize(n);
  for (size_t b = 0; b < n; ++b) {
    const int16_t* blk = f.blocks16.data() + 16 * b;
    if (flex) {
      // The first call fills fb and the second consumes it, so their order is fixed. Both append
      // through the same p, acc and count, which carry unfinished bits on to the next block.
      rvxiVLCEncode4x4Flex_JPEGXR_16s1u_C1R(blk, 8, b & 1, 1, 0, fb, &p, &acc, &count, &e.nums[b], s.get());
      rvxiFLCEncode4x4_JPEGXR_16s1u_C1R(blk, 8, fb, &p, &acc, &count, 1, 0, 1);
    } else {
      rvxiVLCEncode4x4_JPEGXR_16s1u_C1R(blk, 8, b & 1, 0, &p, &acc, &count, &e.nums[b], s.get());
    }
    pace(s.get(), b);
  }
  *p++ = uint8_t(acc >> 24);
  *p++ = uint8_t(acc >> 16);
  // Includes the two bytes just flushed from the top of acc.
  e.used = size_t(p - e.stream.data());
}

void BM_Encode4x4_Ours(benchmark::State& state) {
  Fixture& f = fixture();
  const bool flex = state.range(0) != 0;
  Encoded e;
  for (auto _ : state) {
    encodeAll(f, flex, e);
    benchmark::DoNotOptimize(e.stream.data());
  }
  state.counters["stream_bytes"] = double(e.used);
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(f.blocks.size()));
}

void BM_Decode4x4_Ours(benchmark::State& state) {
  Fixture& f = fixture();
  const bool flex = state.range(0) != 0;
  Encoded e;
  encodeAll(f, flex, e);
  const size_t n = f.blocks.size() / 16;
  std::vector<int16_t> out(f.blocks.size());
  for (auto _ : state) {
    // The stream was coded from a fresh state, so every pass over it has to restart from one.
    auto s = freshState();
    const uint16_t* p = reinterpret_cast<const uint16_t*>(e.stream.data());
    uint32_t acc = 0, count = 0;
    for (size_t b = 0; b < n; ++b) {
      int16_t* blk = out.data() + 16 * b;
      uint32_t num = 0;
      if (e.nums[b] > 0)
        rvxiVLCDecode4x4_JPEGXR_1u16s_C1R(&p, &acc, &count, flex ? 2 : 1, blk, 8, b & 1, &num, s.get());
      else
        memset(blk, 0, 32);  // a block without coefficients is the caller's
      // Refines blk in place, so the decoded or zeroed values must already be there.
      if (flex) rvxiFLCDecode4x4_JPEGXR_1u16s_C1IR(&p, &acc, &count, blk, 8, 1, 1, 1);
      pace(s.get(), b);
    }
    benchmark::DoNotOptimize(out.data());
  }
  // Checks the last pass, outside the timing. Index 0 of each 4x4 block is left out, so 15 of 16
  // values are compared.
  for (size_t i = 0; i < out.size(); ++i)
    if ((i & 15) != 0 && out[i] != f.blocks16[i]) {
      state.SkipWithError("wrong coefficients");
      break;
    }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(f.blocks.size()));
}

void BM_Decode_LibjpegTurbo(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) {
    // The reader is constructed inside the loop, so its setup is part of the measured time.
    rvxbench::PeerReader peer(f.bytes);
    benchmark::DoNotOptimize(peer.arrays());
  }
  state.counters["stream_bytes"] = double(f.entropyBytes);
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(f.blocks.size()));
}

void BM_Encode_LibjpegTurbo(benchmark::State& state) {
  Fixture& f = fixture();
  // Here the reader is built once beforehand, and only the writing is timed.
  rvxbench::PeerReader peer(f.bytes);
  for (auto _ : state) peer.writeCoefficients();
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(f.blocks.size()));
}

}  // namespace

// Arg 0 runs the plain coder, Arg 1 the flex pair of calls.
BENCHMARK(BM_Encode4x4_Ours)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Encode_LibjpegTurbo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Decode4x4_Ours)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Decode_LibjpegTurbo)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
