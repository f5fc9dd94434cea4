// MCU forward conversion of a whole picture, one MCU per call, beside
// libjpeg-turbo's tjEncodeYUVPlanes on the same pixels (colour conversion and
// chroma down-sampling into planes: the same work without the block layout).
#include <benchmark/benchmark.h>

#include <vector>

#include "common/testutil.h"
#include "rvxj.h"
#ifdef RVXJ_HAVE_TURBOJPEG
#include <turbojpeg.h>
#endif

namespace {

constexpr int kW = 2048, kH = 2048;

// RGB pixels of the photograph, tiled, in a buffer of 4 bytes per pixel so that
// it serves 2-, 3- and 4-byte pixels alike (rows of W x bytes per pixel).
const std::vector<uint8_t>& picture() {
  static const std::vector<uint8_t> bytes = [] {
    rvxtest::Image img = rvxtest::readPhoto("coffee.ppm");
    std::vector<uint8_t> p(size_t(kW) * kH * 4);
    for (size_t i = 0; i < p.size(); ++i) {
      const size_t px = i / 3, y = px / kW % kH, x = px % kW;
      p[i] = img.channels == 3 ? img.pixels[((y % img.height) * img.width + x % img.width) * 3 + i % 3]
                               : uint8_t(x + y * (i % 3));
    }
    return p;
  }();
  return bytes;
}

using McuFn = RvxStatus (*)(const uint8_t*, int, int16_t**);

void runMcus(benchmark::State& state, McuFn fn, int mcuW, int mcuH, int bpp) {
  const std::vector<uint8_t>& rgb = picture();
  const int lumaBlocks = (mcuW / 8) * (mcuH / 8);
  // Y, Cb, Cr and (for CMYK) K blocks of every MCU.
  const int perMcu = 2 * lumaBlocks + 2;
  std::vector<int16_t> blocks(size_t(kW / mcuW) * (kH / mcuH) * perMcu * 64);
  for (auto _ : state) {
    int16_t* out = blocks.data();
    for (int y = 0; y < kH; y += mcuH)
      for (int x = 0; x < kW; x += mcuW) {
        int16_t* d[4] = {out, out + 64 * lumaBlocks, out + 64 * (lumaBlocks + 1),
                         out + 64 * (lumaBlocks + 2)};
        fn(&rgb[(size_t(y) * kW + x) * bpp], kW * bpp, d);
        out += 64 * perMcu;
      }
    benchmark::DoNotOptimize(blocks.data());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kW * kH);
}

void BM_RGB444_MCU(benchmark::State& s) { runMcus(s, rvxiRGBToYCbCr444LS_MCU_8u16s_C3P3R, 8, 8, 3); }
void BM_RGB422_MCU(benchmark::State& s) { runMcus(s, rvxiRGBToYCbCr422LS_MCU_8u16s_C3P3R, 16, 8, 3); }
void BM_RGB411_MCU(benchmark::State& s) { runMcus(s, rvxiRGBToYCbCr411LS_MCU_8u16s_C3P3R, 16, 16, 3); }
void BM_YCbCr411_MCU(benchmark::State& s) { runMcus(s, rvxiSampleDown411LS_MCU_8u16s_C3P3R, 16, 16, 3); }
void BM_CMYK411_MCU(benchmark::State& s) {
  runMcus(s, rvxiCMYKToYCCK411LS_MCU_8u16s_C4P4R, 16, 16, 4);
}
void BM_BGR565_411_MCU(benchmark::State& s) {
  runMcus(s, [](const uint8_t* p, int step, int16_t** d) {
    return rvxiBGR565ToYCbCr411LS_MCU_16u16s_C3P3R(reinterpret_cast<const uint16_t*>(p), step, d);
  }, 16, 16, 2);
}
BENCHMARK(BM_RGB444_MCU);
BENCHMARK(BM_RGB422_MCU);
BENCHMARK(BM_RGB411_MCU);
BENCHMARK(BM_YCbCr411_MCU);
BENCHMARK(BM_CMYK411_MCU);
BENCHMARK(BM_BGR565_411_MCU);

#ifdef RVXJ_HAVE_TURBOJPEG
void runTurbo(benchmark::State& state, int samp) {
  const std::vector<uint8_t>& rgb = picture();
  tjhandle tj = tjInitCompress();
  std::vector<uint8_t> planes[3];
  unsigned char* ptr[3];
  for (int c = 0; c < 3; ++c) {
    planes[c].resize(size_t(tjPlaneWidth(c, kW, samp)) * tjPlaneHeight(c, kH, samp));
    ptr[c] = planes[c].data();
  }
  for (auto _ : state) {
    tjEncodeYUVPlanes(tj, rgb.data(), kW, 0, kH, TJPF_RGB, ptr, nullptr, samp, 0);
    benchmark::DoNotOptimize(ptr[0]);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kW * kH);
  tjDestroy(tj);
}
void BM_Turbo444_EncodeYUV(benchmark::State& s) { runTurbo(s, TJSAMP_444); }
void BM_Turbo422_EncodeYUV(benchmark::State& s) { runTurbo(s, TJSAMP_422); }
void BM_Turbo420_EncodeYUV(benchmark::State& s) { runTurbo(s, TJSAMP_420); }
BENCHMARK(BM_Turbo444_EncodeYUV);
BENCHMARK(BM_Turbo422_EncodeYUV);
BENCHMARK(BM_Turbo420_EncodeYUV);
#endif

}  // namespace

BENCHMARK_MAIN();
