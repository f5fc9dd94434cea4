// Integer 8x8 DCTs with fused quantisation over a 512 x 512 plane (4096
// blocks) of a photograph, against libjpeg-turbo's own stages, alternating
// in one process: the forward_DCT method of a compressor and the
// inverse_DCT method of a decompressor as jpeg_start_compress and
// jpeg_start_decompress set them up (its SIMD level shift, DCT and
// quantisation; dequantisation, inverse DCT and output range limit), with
// the same quantisation table.  Each row gives the median ns per block,
// ours and the peer's, and the ratio peer / ours (above 1: ours is faster).
// The peer's forward stage takes a whole row of 64 blocks per call, as its
// coefficient controller does when it transforms a block row; ours takes one
// block per call.  Run pinned to one core: taskset -c N bench_dct;
// JSIMD_FORCESSE2=1 holds the peer to SSE2.
#include <benchmark/benchmark.h>
#include <stdio.h>
#include <string.h>

#include <vector>

#include "dct/dct_ref.h"
#include "huffman/jpeg_test_io.h"
#include "peer_libjpeg.h"
#include "ratio.h"
#include "rvxj.h"

namespace {

constexpr int kSide = 512, kPerRow = kSide / 8, kBlocks = kPerRow * kPerRow;

const int kZigzag[64] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                         12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                         35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                         58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

// A plane of samples, its quantisation tables (ours and the steps in natural
// order for the peer) and its quantised coefficients (block after block).
struct Plane {
  std::vector<uint8_t> samples;
  std::vector<int16_t> coefs;
  uint16_t fwd[64], inv[64];
  unsigned steps[64];
  Plane(bool chroma, int quality) : samples(size_t(kSide) * kSide), coefs(size_t(kBlocks) * 64) {
    const std::vector<uint8_t> rgb = jtio::tiledPhoto("coffee.ppm", kSide, kSide);
    for (size_t i = 0; i < samples.size(); ++i) {
      const int r = rgb[3 * i], g = rgb[3 * i + 1], b = rgb[3 * i + 2];
      const int v = chroma ? ((-43 * r - 85 * g + 128 * b + 128) >> 8) + 128 : (77 * r + 150 * g + 29 * b + 128) >> 8;
      samples[i] = uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);
    }
    uint8_t raw[64];
    const uint8_t* base = chroma ? dctref::kTableK2 : dctref::kTableK1;
    for (int k = 0; k < 64; ++k) raw[k] = base[kZigzag[k]];
    rvxiQuantFwdRawTableInit_JPEG_8u(raw, quality);
    rvxiQuantFwdTableInit_JPEG_8u16u(raw, fwd);
    rvxiQuantInvTableInit_JPEG_8u16u(raw, inv);
    for (int k = 0; k < 64; ++k) steps[kZigzag[k]] = raw[k];
    for (int b = 0; b < kBlocks; ++b)
      rvxiDCTQuantFwd8x8LS_JPEG_8u16s_C1R(at(b), kSide, &coefs[size_t(b) * 64], fwd);
  }
  const uint8_t* at(int b) const { return &samples[size_t(b / kPerRow) * 8 * kSide + (b % kPerRow) * 8]; }
};

const Plane& luma() {
  static const Plane p(false, 75);
  return p;
}
const Plane& chroma() {
  static const Plane p(true, 90);
  return p;
}
// Luma at q95 with only its dense blocks (a coefficient in columns 4..7),
// repeated in order to fill the plane.
const Plane& dense() {
  static const Plane p = [] {
    Plane q(false, 95);
    std::vector<int16_t> picked;
    for (int b = 0; b < kBlocks; ++b) {
      int right = 0;
      for (int i = 0; i < 64; ++i) right |= (i & 7) >= 4 ? q.coefs[size_t(b) * 64 + i] : 0;
      if (right) picked.insert(picked.end(), &q.coefs[size_t(b) * 64], &q.coefs[size_t(b) * 64 + 64]);
    }
    for (size_t i = 0; i < q.coefs.size(); ++i) q.coefs[i] = picked[i % picked.size()];
    return q;
  }();
  return p;
}

// A one-component compressor of a kSide x kSide image with the plane's table.
struct PeerForward {
  jpeg_compress_struct c;
  jpeg_error_mgr e;
  rvxbench::FixedDest dest{1 << 16};
  std::vector<JSAMPROW> rows;
  explicit PeerForward(const Plane& p) {
    c.err = jpeg_std_error(&e);
    jpeg_create_compress(&c);
    c.dest = &dest.mgr;
    c.image_width = c.image_height = kSide;
    c.input_components = 1;
    c.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&c);
    jpeg_add_quant_table(&c, 0, p.steps, 100, TRUE);
    jpeg_start_compress(&c, TRUE);
    for (int y = 0; y < kSide; ++y) rows.push_back(const_cast<JSAMPROW>(&p.samples[size_t(y) * kSide]));
  }
  ~PeerForward() { jpeg_destroy_compress(&c); }
  void run(int16_t* out) {
    for (int by = 0; by < kPerRow; ++by)
      (*c.fdct->forward_DCT)(&c, &c.comp_info[0], rows.data(), reinterpret_cast<JBLOCKROW>(out + size_t(by) * kPerRow * 64),
                             JDIMENSION(by * 8), 0, kPerRow);
  }
};

// A decompressor of a small one-component file with the plane's table, at
// output scale 8 / scaleDenom.
struct PeerInverse {
  jpeg_decompress_struct d;
  jpeg_error_mgr e;
  std::vector<uint8_t> file;
  PeerInverse(const Plane& p, int scaleDenom) {
    {
      jpeg_compress_struct c;
      jpeg_error_mgr ce;
      rvxbench::FixedDest dest(1 << 16);
      c.err = jpeg_std_error(&ce);
      jpeg_create_compress(&c);
      c.dest = &dest.mgr;
      c.image_width = c.image_height = 16;
      c.input_components = 1;
      c.in_color_space = JCS_GRAYSCALE;
      jpeg_set_defaults(&c);
      jpeg_add_quant_table(&c, 0, p.steps, 100, TRUE);
      jpeg_start_compress(&c, TRUE);
      for (int y = 0; y < 16; ++y) {
        JSAMPROW r = const_cast<JSAMPROW>(&p.samples[size_t(y) * kSide]);
        jpeg_write_scanlines(&c, &r, 1);
      }
      jpeg_finish_compress(&c);
      file.assign(dest.buf.data(), dest.buf.data() + dest.used());
      jpeg_destroy_compress(&c);
    }
    d.err = jpeg_std_error(&e);
    jpeg_create_decompress(&d);
    jpeg_mem_src(&d, file.data(), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&d, TRUE);
    d.scale_num = 1;
    d.scale_denom = static_cast<unsigned>(scaleDenom);
    jpeg_start_decompress(&d);
  }
  ~PeerInverse() { jpeg_destroy_decompress(&d); }
  // Block b of coefs to its place in a plane of row step `step` with
  // blocks of side `side`.
  void run(const Plane& p, uint8_t* plane, int side) {
    const int step = kPerRow * side;
    JSAMPROW rows[8];
    for (int b = 0; b < kBlocks; ++b) {
      uint8_t* dst = plane + size_t(b / kPerRow) * side * step;
      for (int r = 0; r < side; ++r) rows[r] = dst + size_t(r) * step;
      (*d.idct->inverse_DCT[0])(&d, &d.comp_info[0], const_cast<JCOEFPTR>(&p.coefs[size_t(b) * 64]), rows,
                                JDIMENSION((b % kPerRow) * side));
    }
  }
};

int differences(const void* a, const void* b, size_t n, size_t elem) {
  int d = 0;
  for (size_t i = 0; i < n; ++i) d += memcmp(static_cast<const char*>(a) + i * elem, static_cast<const char*>(b) + i * elem, elem) != 0;
  return d;
}

// Forward DCT + quantisation: from the 8-bit plane (Form 0) or from level
// shifted 16-bit blocks (Form 1).
template <int Form>
void BM_Forward(benchmark::State& state) {
  const Plane& p = luma();
  PeerForward peer(p);
  std::vector<int16_t> ours(size_t(kBlocks) * 64), theirs(ours.size()), in(ours.size());
  for (int b = 0; b < kBlocks; ++b)
    for (int i = 0; i < 64; ++i) in[size_t(b) * 64 + i] = int16_t(p.at(b)[(i / 8) * kSide + i % 8] - 128);
  rvxbench::alternate(
      state,
      [&] {
        if constexpr (Form == 0) {
          for (int b = 0; b < kBlocks; ++b)
            rvxiDCTQuantFwd8x8LS_JPEG_8u16s_C1R(p.at(b), kSide, &ours[size_t(b) * 64], p.fwd);
        } else {
          for (int b = 0; b < kBlocks; ++b)
            rvxiDCTQuantFwd8x8_JPEG_16s_C1(&in[size_t(b) * 64], &ours[size_t(b) * 64], p.fwd);
        }
      },
      [&] { peer.run(theirs.data()); }, kBlocks, "ns");
  state.counters["differing_coefs"] = differences(ours.data(), theirs.data(), ours.size(), 2);
}

using InvFn = RvxStatus (*)(const int16_t*, uint8_t*, int, const uint16_t*);

// Dequantisation + inverse DCT into an 8-bit plane of blocks of side kOut,
// against the peer's inverse_DCT at the matching output scale.
template <InvFn fn, int kOut, int kPlane>
void BM_Inverse(benchmark::State& state) {
  const Plane& p = kPlane == 1 ? chroma() : kPlane == 2 ? dense() : luma();
  PeerInverse peer(p, 8 / kOut);
  const int step = kPerRow * kOut;
  std::vector<uint8_t> ours(size_t(step) * step), theirs(ours.size());
  rvxbench::alternate(
      state,
      [&] {
        for (int b = 0; b < kBlocks; ++b)
          fn(&p.coefs[size_t(b) * 64], &ours[size_t(b / kPerRow) * kOut * step + (b % kPerRow) * kOut], step, p.inv);
      },
      [&] { peer.run(p, theirs.data(), kOut); }, kBlocks, "ns");
  state.counters["differing_samples"] = differences(ours.data(), theirs.data(), ours.size(), 1);
  int dcOnly = 0, row0 = 0, q4 = 0;
  for (int b = 0; b < kBlocks; ++b) {
    int ac = 0;
    for (int i = 1; i < 64; ++i) ac |= p.coefs[size_t(b) * 64 + i];
    dcOnly += ac == 0;
    int rows = 0, quad = 0;
    for (int i = 8; i < 64; ++i) rows |= p.coefs[size_t(b) * 64 + i];
    for (int i = 0; i < 64; ++i)
      if ((i & 7) >= 4 || i >= 32) quad |= p.coefs[size_t(b) * 64 + i];
    row0 += rows == 0;
    q4 += quad == 0;
  }
  state.counters["dc_only_blocks"] = dcOnly;
  state.counters["row0_blocks"] = row0;
  state.counters["q4_blocks"] = q4;
}

// The 16-bit output forms against the peer's 8-bit stage (it has no such
// form).
template <bool kInPlace>
void BM_Inverse16(benchmark::State& state) {
  const Plane& p = luma();
  PeerInverse peer(p, 1);
  std::vector<int16_t> work(p.coefs.size()), out(p.coefs.size());
  std::vector<uint8_t> theirs(size_t(kSide) * kSide);
  rvxbench::alternate(
      state,
      [&] {
        if constexpr (kInPlace) {
          memcpy(work.data(), p.coefs.data(), work.size() * 2);
          for (int b = 0; b < kBlocks; ++b) rvxiDCTQuantInv8x8_JPEG_16s_C1I(&work[size_t(b) * 64], p.inv);
        } else {
          for (int b = 0; b < kBlocks; ++b)
            rvxiDCTQuantInv8x8_JPEG_16s_C1(&p.coefs[size_t(b) * 64], &out[size_t(b) * 64], p.inv);
        }
      },
      [&] { peer.run(p, theirs.data(), 8); }, kBlocks, "ns");
}

constexpr int kRuns = 400;

}  // namespace

BENCHMARK(BM_Forward<0>)->Name("Fwd_LS_8u16s_luma_q75")->Iterations(kRuns);
BENCHMARK(BM_Forward<1>)->Name("Fwd_16s_luma_q75")->Iterations(kRuns);
BENCHMARK(BM_Inverse<rvxiDCTQuantInv8x8LS_JPEG_16s8u_C1R, 8, 0>)->Name("Inv_LS_16s8u_luma_q75")->Iterations(kRuns);
BENCHMARK(BM_Inverse<rvxiDCTQuantInv8x8LS_JPEG_16s8u_C1R, 8, 1>)->Name("Inv_LS_16s8u_chroma_q90")->Iterations(kRuns);
BENCHMARK(BM_Inverse<rvxiDCTQuantInv8x8LS_JPEG_16s8u_C1R, 8, 2>)->Name("Inv_LS_16s8u_dense_luma_q95")->Iterations(kRuns);
BENCHMARK(BM_Inverse16<false>)->Name("Inv_16s_luma_q75_vs8u")->Iterations(kRuns);
BENCHMARK(BM_Inverse16<true>)->Name("Inv_16s_I_luma_q75_vs8u")->Iterations(kRuns);
BENCHMARK(BM_Inverse<rvxiDCTQuantInv8x8To4x4LS_JPEG_16s8u_C1R, 4, 0>)->Name("InvTo4x4_luma_q75")->Iterations(kRuns);
BENCHMARK(BM_Inverse<rvxiDCTQuantInv8x8To2x2LS_JPEG_16s8u_C1R, 2, 0>)->Name("InvTo2x2_luma_q75")->Iterations(kRuns);
BENCHMARK_MAIN();
