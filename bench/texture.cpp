// Texture block codecs on a photograph: pixels per second of every encoder
// and decoder, with libsquish beside the DXT ones (its range fit, the
// bounding-box method closest to ours, and its default cluster fit).
#include <benchmark/benchmark.h>
#include <squish.h>

#include <random>
#include <vector>

#include "common/testutil.h"
#include "rvxj.h"

namespace {

// Measures block-texture encoding and decoding over one shared RGBA buffer that is built on first
// use. Most benchmarks are one-line wrappers that hand a codec function and its sizes to a common
// driver, while the two BC7 photograph benchmarks carry their own loops because their encoder
// takes one block per call. Inputs and output buffers are prepared before the timed loop, so only
// codec calls and the loop's own overhead are measured. Each run reports pixels as its items,
// which makes the rates comparable across formats.
constexpr int kW = 600, kH = 400;  // the photograph's size, a multiple of 4

// RGBA pixels of the photograph (alpha from the luma so that it varies).
const std::vector<uint8_t>& rgba() {
  // A function-local static: the pixels are built at the first call and shared read-only
  // afterwards. Callers fetch them before their timed loop, so the file read never counts in a
  // measurement.
  static const std::vector<uint8_t> px = [] {
    rvxtest::Image img = rvxtest::readPhoto("coffee.ppm");
    std::vector<uint8_t> p((size_t)kW * kH * 4);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        uint8_t* d = &p[((size_t)y * kW + x) * 4];
        // A photograph of another size is wrapped by the modulo to fill 600 x 400. An image of
        // width 0 leaves s null, and a gradient stands in for it.
        const uint8_t* s = img.width ? &img.pixels[((size_t)(y % img.height) * img.width + x % img.width) * 3]
                                     : nullptr;
        // Gradient example: x = 100, y = 10 gives 110, 210 and 310, the last stored as 54 by the
        // cast to 8 bits.
        for (int c = 0; c < 3; ++c) d[c] = s ? s[c] : (uint8_t)(x * (c + 1) + y);
        // Green weighs double, so the weights sum to 4. The gradient pixel above gets (110 + 420 +
        // 54) / 4 = 146.
        d[3] = (uint8_t)((d[0] + 2 * d[1] + d[2]) / 4);
      }
    return p;
  }();
  return px;
}

// The photograph with `n` bytes per pixel (the first n channels).
std::vector<uint8_t> channels(int n) {
  const auto& p = rgba();
  std::vector<uint8_t> out((size_t)kW * kH * n);
  // n must not exceed 4, the channels held per pixel. With n = 1 the result is the red channel,
  // not a grey value; with n = 3 it is plain RGB, which the YCoCg benchmark passes on without a
  // colour conversion.
  for (size_t i = 0; i < (size_t)kW * kH; ++i)
    for (int c = 0; c < n; ++c) out[i * n + c] = p[i * 4 + c];
  return out;
}

using Enc = RvxStatus (*)(const uint8_t*, int, RvxiRoiSize, uint8_t*);
void encode(benchmark::State& state, Enc fn, int n, int blockBytes) {
  const auto src = channels(n);
  // One output block per 4 x 4 pixels: 150 x 100 blocks, so 120000 bytes at 8 bytes a block and
  // 240000 at 16.
  std::vector<uint8_t> dst((size_t)(kW / 4) * (kH / 4) * blockBytes);
  for (auto _ : state) {
    fn(src.data(), kW * n, {kW, kH}, dst.data());
    benchmark::DoNotOptimize(dst.data());
  }
  // The cast comes first so that the product is taken in 64 bits: at 240000 pixels an iteration,
  // an int would overflow after 8947 iterations.
  state.SetItemsProcessed(int64_t(state.iterations()) * kW * kH);
}

using Dec = RvxStatus (*)(const uint8_t*, uint8_t*, int, RvxiRoiSize);
// Decodes blocks made by `make` (our encoder) or random blocks (every BC6H
// and BC7 mode alike; there is no BC6H encoder).
void decode(benchmark::State& state, Dec fn, Enc make, int n, int blockBytes, int pixelBytes) {
  std::vector<uint8_t> blocks((size_t)(kW / 4) * (kH / 4) * blockBytes);
  // With a null make, n is not used, which is why the BC6H and random BC7 callers pass 0.
  if (make) {
    const auto src = channels(n);
    make(src.data(), kW * n, {kW, kH}, blocks.data());
  } else {
    // The fixed seed gives the same blocks in every run, so timings of different builds decode the
    // same data.
    std::mt19937 rng(1);
    for (auto& b : blocks) b = (uint8_t)rng();
  }
  std::vector<uint8_t> dst((size_t)kW * kH * pixelBytes);
  for (auto _ : state) {
    fn(blocks.data(), dst.data(), kW * pixelBytes, {kW, kH});
    benchmark::DoNotOptimize(dst.data());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kW * kH);
}

// Adapts the 16-bit output pointer to the Dec signature. The step goes through unchanged in bytes
// (600 x 6 = 3600 here), and the destination must be aligned for 16-bit values, as the vector's
// heap storage in decode is.
RvxStatus bc6s(const uint8_t* s, uint8_t* d, int st, RvxiRoiSize r) {
  return rvxiTextureDecodeBlockToRGB_BC6_16s_C1C3R(s, reinterpret_cast<int16_t*>(d), st, r);
}
RvxStatus bc6u(const uint8_t* s, uint8_t* d, int st, RvxiRoiSize r) {
  return rvxiTextureDecodeBlockToRGB_BC6_16u_C1C3R(s, reinterpret_cast<uint16_t*>(d), st, r);
}

void BM_EncodeDXT1(benchmark::State& s) { encode(s, rvxiTextureEncodeBlockFromRGBA_DXT1_8u_C4C1R, 4, 8); }
void BM_EncodeDXT3(benchmark::State& s) { encode(s, rvxiTextureEncodeBlockFromRGBA_DXT3_8u_C4C1R, 4, 16); }
void BM_EncodeDXT5(benchmark::State& s) { encode(s, rvxiTextureEncodeBlockFromRGBA_DXT5_8u_C4C1R, 4, 16); }
void BM_EncodeBC4(benchmark::State& s) { encode(s, rvxiTextureEncodeBlock_BC4_8u_C1R, 1, 8); }
void BM_EncodeBC5(benchmark::State& s) { encode(s, rvxiTextureEncodeBlockFromRG_BC5_8u_C2C1R, 2, 16); }
void BM_EncodeYCoCgDXT5(benchmark::State& s) { encode(s, rvxiTextureEncodeBlockFromYCoCg_DXT5_8u_C3C1R, 3, 16); }

void squishEncode(benchmark::State& state, int flags) {
  const auto& src = rgba();
  std::vector<uint8_t> dst((size_t)squish::GetStorageRequirements(kW, kH, flags));
  for (auto _ : state) {
    squish::CompressImage(src.data(), kW, kH, dst.data(), flags);
    benchmark::DoNotOptimize(dst.data());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kW * kH);
}
void BM_SquishEncodeDXT1Range(benchmark::State& s) { squishEncode(s, squish::kDxt1 | squish::kColourRangeFit); }
void BM_SquishEncodeDXT3Range(benchmark::State& s) { squishEncode(s, squish::kDxt3 | squish::kColourRangeFit); }
void BM_SquishEncodeDXT5Range(benchmark::State& s) { squishEncode(s, squish::kDxt5 | squish::kColourRangeFit); }
void BM_SquishEncodeDXT1Cluster(benchmark::State& s) { squishEncode(s, squish::kDxt1); }

void BM_DecodeDXT1(benchmark::State& s) {
  decode(s, rvxiTextureDecodeBlockToRGBA_DXT1_8u_C1C4R, rvxiTextureEncodeBlockFromRGBA_DXT1_8u_C4C1R, 4, 8, 4);
}
void BM_DecodeDXT3(benchmark::State& s) {
  decode(s, rvxiTextureDecodeBlockToRGBA_DXT3_8u_C1C4R, rvxiTextureEncodeBlockFromRGBA_DXT3_8u_C4C1R, 4, 16, 4);
}
void BM_DecodeDXT5(benchmark::State& s) {
  decode(s, rvxiTextureDecodeBlockToRGBA_DXT5_8u_C1C4R, rvxiTextureEncodeBlockFromRGBA_DXT5_8u_C4C1R, 4, 16, 4);
}
void BM_DecodeBC4(benchmark::State& s) {
  decode(s, rvxiTextureDecodeBlock_BC4_8u_C1R, rvxiTextureEncodeBlock_BC4_8u_C1R, 1, 8, 1);
}
void BM_DecodeBC5(benchmark::State& s) {
  decode(s, rvxiTextureDecodeBlockToRG_BC5_8u_C1C2R, rvxiTextureEncodeBlockFromRG_BC5_8u_C2C1R, 2, 16, 2);
}
void BM_DecodeBC7Random(benchmark::State& s) {
  decode(s, rvxiTextureDecodeBlockToRGBA_BC7_8u_C1C4R, nullptr, 0, 16, 4);
}

// BC7 blocks of the photograph: the top two block rows encoded with the
// modes in turn (block k in mode k mod 8), repeated over the image.
void BM_DecodeBC7Photo(benchmark::State& state) {
  const auto& src = rgba();
  constexpr int bw = kW / 4, bh = kH / 4, made = 2 * bw;
  std::vector<uint8_t> blocks((size_t)bw * bh * 16);
  for (int k = 0; k < made; ++k) {
    uint32_t err;
    // Example: k = 151 is block row 1, column 1, so its first pixel is 1 x 4 x 600 + 4 = 2404, at
    // byte 9616, and its mode is 7.
    rvxiTextureEncodeBlock4x4FromRGBA_BC7_8u_C4C1R(&src[((size_t)(k / bw) * 4 * kW + (k % bw) * 4) * 4], kW * 4,
                                                   &blocks[16 * (size_t)k], &err, (uint32_t)(k % 8));
  }
  // Copying whole pairs of block rows restarts the mode sequence: block 300 repeats block 0 in
  // mode 0, although 300 mod 8 is 4. Each 300 blocks hold 38 of modes 0 to 3 and 37 of modes 4 to
  // 7.
  for (size_t k = made; k < (size_t)bw * bh; ++k) memcpy(&blocks[16 * k], &blocks[16 * (k % made)], 16);
  std::vector<uint8_t> dst((size_t)kW * kH * 4);
  for (auto _ : state) {
    rvxiTextureDecodeBlockToRGBA_BC7_8u_C1C4R(blocks.data(), dst.data(), kW * 4, {kW, kH});
    benchmark::DoNotOptimize(dst.data());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kW * kH);
}
// Six bytes per pixel: three channels of 16 bits.
void BM_DecodeBC6Signed(benchmark::State& s) { decode(s, bc6s, nullptr, 0, 16, 6); }
void BM_DecodeBC6Unsigned(benchmark::State& s) { decode(s, bc6u, nullptr, 0, 16, 6); }

void squishDecode(benchmark::State& state, Enc make, int flags, int blockBytes) {
  const auto& src = rgba();
  std::vector<uint8_t> blocks((size_t)(kW / 4) * (kH / 4) * blockBytes);
  // The blocks come from the same encoder and pixels as in the matching decode benchmark, so both
  // decoders work on the same kind of input. Here make must be an encoder of 4-channel pixels, and
  // blockBytes must fit the format in flags.
  make(src.data(), kW * 4, {kW, kH}, blocks.data());
  std::vector<uint8_t> dst((size_t)kW * kH * 4);
  for (auto _ : state) {
    squish::DecompressImage(dst.data(), kW, kH, blocks.data(), flags);
    benchmark::DoNotOptimize(dst.data());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kW * kH);
}
void BM_SquishDecodeDXT1(benchmark::State& s) {
  squishDecode(s, rvxiTextureEncodeBlockFromRGBA_DXT1_8u_C4C1R, squish::kDxt1, 8);
}
void BM_SquishDecodeDXT3(benchmark::State& s) {
  squishDecode(s, rvxiTextureEncodeBlockFromRGBA_DXT3_8u_C4C1R, squish::kDxt3, 16);
}
void BM_SquishDecodeDXT5(benchmark::State& s) {
  squishDecode(s, rvxiTextureEncodeBlockFromRGBA_DXT5_8u_C4C1R, squish::kDxt5, 16);
}

// BC7 encoding, one call per block, on a 128 x 128 part of the photograph.
void BM_EncodeBC7(benchmark::State& state) {
  const int mode = (int)state.range(0);
  const auto& src = rgba();
  constexpr int W = 128, H = 128;
  uint8_t out[16];
  uint32_t err = 0;
  for (auto _ : state) {
    for (int y = 0; y < H; y += 4)
      for (int x = 0; x < W; x += 4) {
        // The part starts at column 200, row 100 and ends before column 328, row 228, inside the
        // photograph. Each iteration encodes 32 x 32 = 1024 blocks, all into the same 16 bytes.
        rvxiTextureEncodeBlock4x4FromRGBA_BC7_8u_C4C1R(&src[((size_t)(y + 100) * kW + x + 200) * 4], kW * 4, out,
                                                       &err, (uint32_t)mode);
        benchmark::DoNotOptimize(out);
      }
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * W * H);
}

}  // namespace

// Benchmarks are reported in the order of registration, so each libsquish entry is placed right
// behind its counterpart.
BENCHMARK(BM_EncodeDXT1);
BENCHMARK(BM_SquishEncodeDXT1Range);
BENCHMARK(BM_SquishEncodeDXT1Cluster);
BENCHMARK(BM_EncodeDXT3);
BENCHMARK(BM_SquishEncodeDXT3Range);
BENCHMARK(BM_EncodeDXT5);
BENCHMARK(BM_SquishEncodeDXT5Range);
BENCHMARK(BM_EncodeBC4);
BENCHMARK(BM_EncodeBC5);
BENCHMARK(BM_EncodeYCoCgDXT5);
BENCHMARK(BM_DecodeDXT1);
BENCHMARK(BM_SquishDecodeDXT1);
BENCHMARK(BM_DecodeDXT3);
BENCHMARK(BM_SquishDecodeDXT3);
BENCHMARK(BM_DecodeDXT5);
BENCHMARK(BM_SquishDecodeDXT5);
BENCHMARK(BM_DecodeBC4);
BENCHMARK(BM_DecodeBC5);
BENCHMARK(BM_DecodeBC7Random);
BENCHMARK(BM_DecodeBC7Photo);
BENCHMARK(BM_DecodeBC6Signed);
BENCHMARK(BM_DecodeBC6Unsigned);
// DenseRange includes both ends: eight runs, one for each mode from 0 to 7, which BM_EncodeBC7
// reads through state.range(0).
BENCHMARK(BM_EncodeBC7)->DenseRange(0, 7)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
