// 12-bit float DCTs with quantisation: nanoseconds per 8x8 block over every
// block of a photograph (green channel scaled to 12 bits), beside the float
// DCTs of libjpeg-turbo (its exported C functions, 8-bit samples) on the
// same blocks.
#include <benchmark/benchmark.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
// clang-format off
#include <jpeglib.h>
#include <turbojpeg.h>
// clang-format on

#include <vector>

#include "common/testutil.h"
#include "dct/dct12.h"
#include "rvxj.h"

extern "C" {
// libjpeg-turbo's float DCTs (exported, not declared in its public header).
void jpeg_fdct_float(float* data);
void jpeg_idct_float(j_decompress_ptr cinfo, jpeg_component_info* compptr, JCOEFPTR coef_block,
                     JSAMPARRAY output_buf, JDIMENSION output_col);
}

namespace {

// ISO/IEC 10918-1 Table K.1 (luminance quantisation), natural order.
const int kLumaQ[64] = {16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
                        14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
                        18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
                        49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};

struct Data {
  int width = 0, height = 0, blocks = 0;
  std::vector<uint16_t> plane12;  // width x height 12-bit samples
  std::vector<uint8_t> plane8;    // the same samples at 8 bits
  std::vector<int16_t> coefs;     // 64 per block, from our forward
  float fwd[64], inv[64];
  Data() {
    const rvxtest::Image img = rvxtest::readPhoto("coffee.ppm");
    width = img.width & ~7;
    height = img.height & ~7;
    plane12.resize(size_t(width) * height);
    plane8.resize(plane12.size());
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const uint8_t* p = &img.pixels[(size_t(y) * img.width + x) * 3];
        plane12[size_t(y) * width + x] = uint16_t(p[1] * 16 + (p[0] & 15));
        plane8[size_t(y) * width + x] = p[1];
      }
    blocks = (width / 8) * (height / 8);
    for (int i = 0; i < 64; ++i) {
      fwd[i] = 1.0f / float(kLumaQ[i]);
      inv[i] = float(kLumaQ[i]);
    }
    coefs.resize(size_t(blocks) * 64);
    int b = 0;
    for (int by = 0; by < height; by += 8)
      for (int bx = 0; bx < width; bx += 8, ++b)
        rvxiDCTQuantFwd8x8LS_JPEG_16u16s_C1R(&plane12[size_t(by) * width + bx], 2 * width,
                                             &coefs[size_t(b) * 64], fwd);
  }
};
const Data& data() {
  static const Data d;
  return d;
}

void perBlock(benchmark::State& state, int blocks) {
  state.SetItemsProcessed(int64_t(state.iterations()) * blocks);
  // The inverted rate of blocks: time per block.
  state.counters["per_block"] = benchmark::Counter(
      blocks, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_Fwd12(benchmark::State& state) {
  const Data& d = data();
  std::vector<int16_t> out(size_t(d.blocks) * 64);
  for (auto _ : state) {
    int16_t* o = out.data();
    for (int by = 0; by < d.height; by += 8)
      for (int bx = 0; bx < d.width; bx += 8, o += 64)
        rvxiDCTQuantFwd8x8LS_JPEG_16u16s_C1R(&d.plane12[size_t(by) * d.width + bx], 2 * d.width, o,
                                             d.fwd);
    benchmark::DoNotOptimize(out.data());
  }
  perBlock(state, d.blocks);
}

void BM_Inv12(benchmark::State& state) {
  const Data& d = data();
  std::vector<uint16_t> out(size_t(d.width) * d.height);
  for (auto _ : state) {
    const int16_t* c = d.coefs.data();
    for (int by = 0; by < d.height; by += 8)
      for (int bx = 0; bx < d.width; bx += 8, c += 64)
        rvxiDCTQuantInv8x8LS_JPEG_16s16u_C1R(c, &out[size_t(by) * d.width + bx], 2 * d.width, d.inv);
    benchmark::DoNotOptimize(out.data());
  }
  perBlock(state, d.blocks);
}

// The bare transforms on a copy of each float block (the peer's takes the
// 8-bit samples, centred on 128).
template <class Transform>
void bareForward(benchmark::State& state, bool peer, Transform transform) {
  const Data& d = data();
  std::vector<float> ws(size_t(d.blocks) * 64);
  for (size_t i = 0; i < ws.size(); ++i)
    ws[i] = peer ? float(d.plane8[i]) - 128.0f : float(d.plane12[i]) - 2048.0f;
  alignas(16) float w[64];
  for (auto _ : state) {
    for (int b = 0; b < d.blocks; ++b) {
      memcpy(w, &ws[size_t(b) * 64], sizeof w);
      transform(w);
      benchmark::DoNotOptimize(w);
    }
  }
  perBlock(state, d.blocks);
}
void BM_FwdCore(benchmark::State& state) { bareForward(state, false, ownrj_DCT8x8Fwd_32f_I); }
void BM_PeerFdctFloat(benchmark::State& state) { bareForward(state, true, jpeg_fdct_float); }

// The peer's float forward DCT with the same surrounding steps: samples to
// floats with the level shift, DCT, multiplication by reciprocals (its output
// carries a gain of 8) and rounding.
void BM_PeerFwdPipeline(benchmark::State& state) {
  const Data& d = data();
  std::vector<int16_t> out(size_t(d.blocks) * 64);
  float div[64];
  for (int i = 0; i < 64; ++i) div[i] = d.fwd[i] * 0.125f;
  for (auto _ : state) {
    int16_t* o = out.data();
    for (int by = 0; by < d.height; by += 8)
      for (int bx = 0; bx < d.width; bx += 8, o += 64) {
        float ws[64];
        for (int r = 0; r < 8; ++r)
          for (int c = 0; c < 8; ++c) ws[8 * r + c] = float(d.plane8[size_t(by + r) * d.width + bx + c]) - 128.0f;
        jpeg_fdct_float(ws);
        for (int i = 0; i < 64; ++i) o[i] = int16_t(lrintf(ws[i] * div[i]));
      }
    benchmark::DoNotOptimize(out.data());
  }
  perBlock(state, d.blocks);
}

// The peer's float inverse DCT (dequantisation, transform, range limit to
// 8-bit samples), set up by a real decompressor on a tiny image so that its
// multiplier table and range-limit table are its own.
void BM_PeerIdctFloat(benchmark::State& state) {
  const Data& d = data();
  tjhandle tj = tjInitCompress();
  unsigned char gray[64];
  memset(gray, 100, sizeof gray);
  unsigned char* jpg = nullptr;
  unsigned long jpgSize = 0;
  if (tjCompress2(tj, gray, 8, 8, 8, TJPF_GRAY, &jpg, &jpgSize, TJSAMP_GRAY, 100, 0) != 0) {
    state.SkipWithError("tjCompress2 failed");
    return;
  }
  jpeg_decompress_struct cinfo;
  jpeg_error_mgr jerr;
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, jpg, jpgSize);
  jpeg_read_header(&cinfo, TRUE);
  cinfo.dct_method = JDCT_FLOAT;
  jpeg_start_decompress(&cinfo);
  std::vector<uint8_t> out(size_t(d.width) * d.height);
  std::vector<JSAMPROW> rows(d.height);
  for (int y = 0; y < d.height; ++y) rows[y] = &out[size_t(y) * d.width];
  for (auto _ : state) {
    const int16_t* c = d.coefs.data();
    for (int by = 0; by < d.height; by += 8)
      for (int bx = 0; bx < d.width; bx += 8, c += 64)
        jpeg_idct_float(&cinfo, &cinfo.comp_info[0], const_cast<JCOEFPTR>(c), &rows[by], JDIMENSION(bx));
    benchmark::DoNotOptimize(out.data());
  }
  perBlock(state, d.blocks);
  jpeg_abort_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  tjFree(jpg);
  tjDestroy(tj);
}

}  // namespace

BENCHMARK(BM_Fwd12);
BENCHMARK(BM_PeerFwdPipeline);
BENCHMARK(BM_FwdCore);
BENCHMARK(BM_PeerFdctFloat);
BENCHMARK(BM_Inv12);
BENCHMARK(BM_PeerIdctFloat);
BENCHMARK_MAIN();
