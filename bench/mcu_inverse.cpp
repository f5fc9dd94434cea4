// MCU inverse conversions over a 1920 x 1088 image, MCU by MCU from
// level-shifted 16-bit blocks to pixels, beside libjpeg-turbo converting the
// same image from 8-bit planes (tjDecodeYUVPlanes, replicated chroma:
// TJFLAG_FASTUPSAMPLE).  Both write interleaved RGB; the arg is the chroma
// sampling (444, 422, 420).
#include <benchmark/benchmark.h>
#include <turbojpeg.h>

#include <vector>

#include "rvxj.h"

namespace {
// Times the conversion of 16-bit blocks to pixels, MCU by MCU, over a 1920 x 1088 image. Blocks
// prepares the input in exactly the order in which runMcus walks it, and each benchmark supplies
// the conversion and its bytes per pixel. The peer benchmark fills 8-bit planes from the same
// value() function, so both sides convert the same picture. A last benchmark repeats a single MCU
// in a small buffer to leave out the cost of walking a large image.
constexpr int kW = 1920, kH = 1088;

// Horizontal and vertical luma blocks per MCU: 444 gives 1 x 1, 422 gives 2 x 1 and 420 gives 2 x
// 2.
int hs(int samp) { return samp == 444 ? 1 : 2; }
int vs(int samp) { return samp == 420 ? 2 : 1; }

// Smooth test content: a gradient with some texture.
int value(int plane, int r, int c) { return (r * (plane + 1) + c * (3 - plane) + (r * c) % 23) % 256; }

// The blocks of every MCU, one MCU after another: luminance blocks, then Cb,
// then Cr.
struct Blocks {
  int samp, lumaBlocks;
  std::vector<int16_t> data;
  explicit Blocks(int s) : samp(s), lumaBlocks(hs(s) * vs(s)) {
    // Both image sides are multiples of 16 (120 x 68 MCUs at 420), so no partial MCU arises at any
    // of the three samplings.
    const int mw = 8 * hs(s), mh = 8 * vs(s);
    for (int my = 0; my < kH / mh; ++my)
      for (int mx = 0; mx < kW / mw; ++mx) {
        // Luma blocks run left to right, then down. At 420, block 3 has b / 2 = 1 and b % 2 = 1,
        // so it starts 8 rows and 8 columns into the MCU. Subtracting 128 maps 0..255 to
        // -128..127.
        for (int b = 0; b < lumaBlocks; ++b)
          for (int e = 0; e < 64; ++e)
            data.push_back(int16_t(value(0, my * mh + (b / hs(s)) * 8 + e / 8, mx * mw + (b % hs(s)) * 8 + e % 8) - 128));
        // Chroma is generated directly at its reduced size, with the same coordinates as the
        // peer's chroma planes.
        for (int p = 1; p < 3; ++p)
          for (int e = 0; e < 64; ++e) data.push_back(int16_t(value(p, my * 8 + e / 8, mx * 8 + e % 8) - 128));
      }
  }
};

using McuFn = RvxStatus (*)(const int16_t* const*, uint8_t*, int);

// The 420 case uses the functions with 411 in their names.
McuFn rgbFn(int samp) {
  return samp == 444 ? rvxiYCbCr444ToRGBLS_MCU_16s8u_P3C3R
         : samp == 422 ? rvxiYCbCr422ToRGBLS_MCU_16s8u_P3C3R
                       : rvxiYCbCr411ToRGBLS_MCU_16s8u_P3C3R;
}

template <class Call>
void runMcus(benchmark::State& state, const Blocks& blk, int bpp, Call&& call) {
  // Values per MCU: 192 at 444, 256 at 422 and 384 at 420. This must agree with the order and
  // amount Blocks pushes, because src advances by it.
  const int mw = 8 * hs(blk.samp), mh = 8 * vs(blk.samp), per = 64 * (blk.lumaBlocks + 2);
  std::vector<uint8_t> out(size_t(kW) * kH * bpp);
  for (auto _ : state) {
    const int16_t* src = blk.data.data();
    for (int my = 0; my < kH / mh; ++my)
      for (int mx = 0; mx < kW / mw; ++mx, src += per) {
        const int16_t* planes[3] = {src, src + 64 * blk.lumaBlocks, src + 64 * (blk.lumaBlocks + 1)};
        // At 420 with 3 bytes per pixel, MCU my=1, mx=2 starts at (1 * 16 * 1920 + 2 * 16) * 3 =
        // 92256.
        call(planes, out.data() + (size_t(my) * mh * kW + size_t(mx) * mw) * bpp, kW * bpp);
      }
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kW * kH);
}

void BM_OursRGB(benchmark::State& state) {
  const Blocks blk(int(state.range(0)));
  const McuFn fn = rgbFn(blk.samp);
  runMcus(state, blk, 3, [&](const int16_t* const* p, uint8_t* d, int step) { fn(p, d, step); });
}

void BM_PeerRGB(benchmark::State& state) {
  const int samp = int(state.range(0));
  const int cw = kW / hs(samp), ch = kH / vs(samp);
  std::vector<uint8_t> planes[3];
  for (int p = 0; p < 3; ++p) {
    const int w = p ? cw : kW, h = p ? ch : kH;
    planes[p].resize(size_t(w) * h);
    for (int r = 0; r < h; ++r)
      for (int c = 0; c < w; ++c) planes[p][size_t(r) * w + c] = uint8_t(value(p, r, c));
  }
  const unsigned char* src[3] = {planes[0].data(), planes[1].data(), planes[2].data()};
  const int strides[3] = {kW, cw, cw};
  const int tjSamp = samp == 444 ? TJSAMP_444 : samp == 422 ? TJSAMP_422 : TJSAMP_420;
  std::vector<uint8_t> out(size_t(kW) * kH * 3);
  tjhandle tj = tjInitDecompress();
  for (auto _ : state) {
    // A failing call marks the run as an error, so no speed is reported for a conversion that did
    // not happen.
    if (tjDecodeYUVPlanes(tj, src, strides, tjSamp, out.data(), kW, kW * 3, kH, TJPF_RGB, TJFLAG_FASTUPSAMPLE) != 0)
      state.SkipWithError(tjGetErrorStr2(tj));
    benchmark::DoNotOptimize(out.data());
  }
  tjDestroy(tj);
  state.SetItemsProcessed(int64_t(state.iterations()) * kW * kH);
}

// The other output formats at 4:2:0 (4:2:2 for the join), for their cost
// relative to RGB.
void BM_OursBGR565_420(benchmark::State& state) {
  const Blocks blk(420);
  runMcus(state, blk, 2, [](const int16_t* const* p, uint8_t* d, int step) {
    // The pointer changes type, but step stays in bytes: 1920 * 2 = 3840.
    rvxiYCbCr411ToBGR565LS_MCU_16s16u_P3C3R(p, reinterpret_cast<uint16_t*>(d), step);
  });
}
void BM_OursSampleUp_420(benchmark::State& state) {
  const Blocks blk(420);
  runMcus(state, blk, 3, [](const int16_t* const* p, uint8_t* d, int step) {
    rvxiSampleUp411LS_MCU_16s8u_P3C3R(p, d, step);
  });
}
void BM_OursJoin_422(benchmark::State& state) {
  const Blocks blk(422);
  runMcus(state, blk, 2, [](const int16_t* const* p, uint8_t* d, int step) {
    rvxiJoin422LS_MCU_16s8u_P3C2R(p, d, step);
  });
}
// One MCU converted again and again into a cache-resident destination: the
// cost of the arithmetic and the stores alone.
void BM_OursHotRGB(benchmark::State& state) {
  const int samp = int(state.range(0));
  const McuFn fn = rgbFn(samp);
  // Six blocks cover the largest MCU, four luma and two chroma; smaller samplings use the first lb
  // + 2.
  static int16_t blocks[6][64];
  for (int b = 0; b < 6; ++b)
    for (int e = 0; e < 64; ++e) blocks[b][e] = int16_t(value(b % 3, e / 8, e % 8 + b) - 128);
  const int lb = hs(samp) * vs(samp);
  const int16_t* planes[3] = {blocks[0], blocks[lb], blocks[lb + 1]};
  // 16 rows of 48 bytes hold a 16 x 16 RGB MCU; at 444 the same step is kept and a corner of 8 x 8
  // pixels is used.
  alignas(16) static uint8_t out[16 * 48];
  for (auto _ : state) {
    fn(planes, out, 48);
    benchmark::DoNotOptimize(out);
  }
  // Pixels per call: 64, 128 or 256.
  state.SetItemsProcessed(int64_t(state.iterations()) * 64 * lb);
}
}  // namespace

BENCHMARK(BM_OursHotRGB)->Arg(444)->Arg(422)->Arg(420);
BENCHMARK(BM_OursRGB)->Arg(444)->Arg(422)->Arg(420)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PeerRGB)->Arg(444)->Arg(422)->Arg(420)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OursBGR565_420)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OursSampleUp_420)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OursJoin_422)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
