// Tier-1 code-block coding of a 64x64 block, in coefficients per second:
// the HL subband of a one-level 5/3 wavelet transform of a photograph's
// luminance (lossless, all passes), encoded (model + store) and decoded in
// one shot, plain and with bypass.  Peer: OpenJPEG encoding and decoding a
// 64x64 grey image as one code block without wavelet levels (its whole
// codec call, tier-2 and headers included), beside the library on the same
// level-shifted samples.
#include <benchmark/benchmark.h>

#include <string.h>

#include <vector>

#include "common/testutil.h"
#include "rvxj.h"

#ifdef RVXJ_HAVE_OPENJP2
#include <openjpeg.h>
#endif

namespace {

constexpr int kSize = 64;

std::vector<int32_t> luma128() {
  const rvxtest::Image img = rvxtest::readPhoto("coffee.ppm");
  std::vector<int32_t> y(128 * 128);
  const int x0 = img.width / 2 - 64, y0 = img.height / 2 - 64;
  for (int r = 0; r < 128; ++r)
    for (int c = 0; c < 128; ++c) {
      const uint8_t* p = &img.pixels[(static_cast<size_t>(y0 + r) * img.width + x0 + c) * 3];
      y[static_cast<size_t>(r * 128 + c)] = (77 * p[0] + 150 * p[1] + 29 * p[2] + 128) / 256 - 128;
    }
  return y;
}

int32_t toSignMagnitude(int32_t v) { return v < 0 ? static_cast<int32_t>(0x80000000u | static_cast<uint32_t>(-v)) : v; }

// One level of the reversible 5/3 lifting (ISO/IEC 15444-1 F.3.8) on rows
// then columns; the HL subband (high-pass along rows) as sign-magnitude.
std::vector<int32_t> hlBlock() {
  std::vector<int32_t> a = luma128();
  const int n = 128;
  auto lift = [n](int32_t* x, ptrdiff_t s) {
    std::vector<int32_t> t(n);
    for (int i = 0; i < n; ++i) t[i] = x[i * s];
    for (int i = 1; i < n; i += 2) t[i] -= (t[i - 1] + t[i + 1 < n ? i + 1 : i - 1]) >> 1;
    for (int i = 0; i < n; i += 2) t[i] += (t[i > 0 ? i - 1 : i + 1] + t[i + 1 < n ? i + 1 : i - 1] + 2) >> 2;
    for (int i = 0; i < n / 2; ++i) {
      x[i * s] = t[2 * i];
      x[(i + n / 2) * s] = t[2 * i + 1];
    }
  };
  for (int r = 0; r < n; ++r) lift(&a[static_cast<size_t>(r * n)], 1);
  for (int c = 0; c < n; ++c) lift(&a[static_cast<size_t>(c)], n);
  std::vector<int32_t> hl(kSize * kSize);
  for (int r = 0; r < kSize; ++r)
    for (int c = 0; c < kSize; ++c) hl[static_cast<size_t>(r * kSize + c)] = toSignMagnitude(a[static_cast<size_t>(r * n + c + 64)]);
  return hl;
}

std::vector<int32_t> pixelBlock() {
  const std::vector<int32_t> y = luma128();
  std::vector<int32_t> b(kSize * kSize);
  for (int r = 0; r < kSize; ++r)
    for (int c = 0; c < kSize; ++c) b[static_cast<size_t>(r * kSize + c)] = toSignMagnitude(y[static_cast<size_t>(r * 128 + c)]);
  return b;
}

struct Coded {
  std::vector<uint8_t> bytes;
  std::vector<int> lens;
  int sfBits = 0, passes = 0;
};

Coded encodeOnce(RvxiEncodeState_JPEG2K* st, const std::vector<int32_t>& v, int subband, int flags) {
  Coded c;
  int segs = 0;
  rvxiEncodeLoadCodeBlock_JPEG2K_32s_C1R(v.data(), 4 * kSize, {kSize, kSize}, st, subband, 31, 0, 0, flags, &c.sfBits,
                                         &c.passes, &segs);
  c.bytes.resize(1 << 16);
  int len = static_cast<int>(c.bytes.size()), notDone = 0;
  rvxiEncodeStoreBits_JPEG2K_1u(c.bytes.data(), &len, st, &notDone);
  c.bytes.resize(static_cast<size_t>(len));
  for (int k = 0; k < segs; ++k) {
    int l = 0;
    rvxiEncodeGetTermPassLen_JPEG2K(st, k, &l);
    c.lens.push_back(l);
  }
  return c;
}

void encodeBench(benchmark::State& state, const std::vector<int32_t>& v, int subband, int flags) {
  RvxiEncodeState_JPEG2K* st = nullptr;
  rvxiEncodeInitAlloc_JPEG2K(&st, {kSize, kSize});
  std::vector<uint8_t> out(1 << 16);
  size_t bytes = 0;
  for (auto _ : state) {
    int sf, np, ns;
    rvxiEncodeLoadCodeBlock_JPEG2K_32s_C1R(v.data(), 4 * kSize, {kSize, kSize}, st, subband, 31, 0, 0, flags, &sf,
                                           &np, &ns);
    int len = static_cast<int>(out.size()), notDone = 0;
    rvxiEncodeStoreBits_JPEG2K_1u(out.data(), &len, st, &notDone);
    bytes = static_cast<size_t>(len);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["coef/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kSize * kSize,
                                                benchmark::Counter::kIsRate);
  state.counters["bytes"] = static_cast<double>(bytes);
  rvxiEncodeFree_JPEG2K(st);
}

void decodeBench(benchmark::State& state, const std::vector<int32_t>& v, int subband, int flags) {
  RvxiEncodeState_JPEG2K* st = nullptr;
  rvxiEncodeInitAlloc_JPEG2K(&st, {kSize, kSize});
  const Coded c = encodeOnce(st, v, subband, flags);
  rvxiEncodeFree_JPEG2K(st);
  int size = 0;
  rvxiDecodeGetBufSize_JPEG2K({kSize, kSize}, &size);
  std::vector<uint64_t> work(static_cast<size_t>(size) / 8 + 1);
  std::vector<int32_t> dst(kSize * kSize);
  for (auto _ : state) {
    rvxiDecodeCodeBlock_JPEG2K_1u32s_C1R(c.bytes.data(), dst.data(), 4 * kSize, {kSize, kSize}, subband, c.sfBits,
                                         c.passes, c.lens.data(), static_cast<int>(c.lens.size()), flags, nullptr,
                                         reinterpret_cast<uint8_t*>(work.data()));
    benchmark::DoNotOptimize(dst.data());
  }
  if (dst != v) state.SkipWithError("decoded block differs");
  state.counters["coef/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kSize * kSize,
                                                benchmark::Counter::kIsRate);
}

const std::vector<int32_t>& hl() {
  static const std::vector<int32_t> b = hlBlock();
  return b;
}
const std::vector<int32_t>& pixels() {
  static const std::vector<int32_t> b = pixelBlock();
  return b;
}

void BM_EncodeHL(benchmark::State& s) { encodeBench(s, hl(), rvxJ2KSubbandHL, 0); }
void BM_EncodeHLBypass(benchmark::State& s) { encodeBench(s, hl(), rvxJ2KSubbandHL, rvxJ2KStyleBypass); }
void BM_DecodeHL(benchmark::State& s) { decodeBench(s, hl(), rvxJ2KSubbandHL, 0); }
void BM_DecodeHLBypass(benchmark::State& s) { decodeBench(s, hl(), rvxJ2KSubbandHL, rvxJ2KStyleBypass); }
void BM_EncodePixels(benchmark::State& s) { encodeBench(s, pixels(), rvxJ2KSubbandLL, 0); }
void BM_DecodePixels(benchmark::State& s) { decodeBench(s, pixels(), rvxJ2KSubbandLL, 0); }
BENCHMARK(BM_EncodeHL);
BENCHMARK(BM_EncodeHLBypass);
BENCHMARK(BM_DecodeHL);
BENCHMARK(BM_DecodeHLBypass);
BENCHMARK(BM_EncodePixels);
BENCHMARK(BM_DecodePixels);

#ifdef RVXJ_HAVE_OPENJP2
// In-memory streams for OpenJPEG.
struct Mem {
  std::vector<uint8_t> data;
  size_t pos = 0;
};
OPJ_SIZE_T memRead(void* buf, OPJ_SIZE_T n, void* user) {
  Mem* m = static_cast<Mem*>(user);
  if (m->pos >= m->data.size()) return static_cast<OPJ_SIZE_T>(-1);
  const size_t k = n < m->data.size() - m->pos ? n : m->data.size() - m->pos;
  memcpy(buf, m->data.data() + m->pos, k);
  m->pos += k;
  return k;
}
OPJ_SIZE_T memWrite(void* buf, OPJ_SIZE_T n, void* user) {
  Mem* m = static_cast<Mem*>(user);
  if (m->data.size() < m->pos + n) m->data.resize(m->pos + n);
  memcpy(m->data.data() + m->pos, buf, n);
  m->pos += n;
  return n;
}
OPJ_OFF_T memSkip(OPJ_OFF_T n, void* user) {
  Mem* m = static_cast<Mem*>(user);
  m->pos += static_cast<size_t>(n);
  return n;
}
OPJ_BOOL memSeek(OPJ_OFF_T n, void* user) {
  static_cast<Mem*>(user)->pos = static_cast<size_t>(n);
  return OPJ_TRUE;
}
opj_stream_t* memStream(Mem* m, bool input) {
  opj_stream_t* s = opj_stream_create(1 << 16, input ? OPJ_TRUE : OPJ_FALSE);
  opj_stream_set_user_data(s, m, nullptr);
  opj_stream_set_user_data_length(s, m->data.size());
  opj_stream_set_read_function(s, memRead);
  opj_stream_set_write_function(s, memWrite);
  opj_stream_set_skip_function(s, memSkip);
  opj_stream_set_seek_function(s, memSeek);
  return s;
}

// A 64x64 8-bit grey image coded losslessly as one code block, no levels.
bool opjEncode(const std::vector<int32_t>& samples, Mem* out) {
  opj_cparameters_t p;
  opj_set_default_encoder_parameters(&p);
  p.numresolution = 1;
  p.cblockw_init = p.cblockh_init = 64;
  p.tcp_numlayers = 1;
  p.tcp_rates[0] = 0;
  p.cp_disto_alloc = 1;
  opj_image_cmptparm_t cp;
  memset(&cp, 0, sizeof(cp));
  cp.dx = cp.dy = 1;
  cp.w = cp.h = kSize;
  cp.prec = 8;
  opj_image_t* img = opj_image_create(1, &cp, OPJ_CLRSPC_GRAY);
  img->x1 = img->y1 = kSize;
  for (size_t i = 0; i < samples.size(); ++i) img->comps[0].data[i] = samples[i];
  opj_codec_t* codec = opj_create_compress(OPJ_CODEC_J2K);
  opj_setup_encoder(codec, &p, img);
  out->data.clear();
  out->pos = 0;
  opj_stream_t* s = memStream(out, false);
  const bool ok = opj_start_compress(codec, img, s) && opj_encode(codec, s) && opj_end_compress(codec, s);
  opj_stream_destroy(s);
  opj_destroy_codec(codec);
  opj_image_destroy(img);
  return ok;
}

std::vector<int32_t> opjSamples() {
  const std::vector<int32_t> y = luma128();
  std::vector<int32_t> b(kSize * kSize);
  for (int r = 0; r < kSize; ++r)
    for (int c = 0; c < kSize; ++c) b[static_cast<size_t>(r * kSize + c)] = y[static_cast<size_t>(r * 128 + c)] + 128;
  return b;
}

void BM_PeerOpenJPEGEncodePixels(benchmark::State& state) {
  const std::vector<int32_t> s = opjSamples();
  Mem out;
  for (auto _ : state) {
    if (!opjEncode(s, &out)) state.SkipWithError("OpenJPEG encode failed");
    benchmark::DoNotOptimize(out.data.data());
  }
  state.counters["coef/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kSize * kSize,
                                                benchmark::Counter::kIsRate);
  state.counters["bytes"] = static_cast<double>(out.data.size());
}

void BM_PeerOpenJPEGDecodePixels(benchmark::State& state) {
  const std::vector<int32_t> s = opjSamples();
  Mem coded;
  opjEncode(s, &coded);
  for (auto _ : state) {
    coded.pos = 0;
    opj_dparameters_t p;
    opj_set_default_decoder_parameters(&p);
    opj_codec_t* codec = opj_create_decompress(OPJ_CODEC_J2K);
    opj_setup_decoder(codec, &p);
    opj_stream_t* st = memStream(&coded, true);
    opj_image_t* img = nullptr;
    const bool ok = opj_read_header(st, codec, &img) && opj_decode(codec, st, img) && opj_end_decompress(codec, st);
    if (!ok || img->comps[0].data[5] != s[5]) state.SkipWithError("OpenJPEG decode failed");
    opj_stream_destroy(st);
    opj_destroy_codec(codec);
    opj_image_destroy(img);
  }
  state.counters["coef/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kSize * kSize,
                                                benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PeerOpenJPEGEncodePixels);
BENCHMARK(BM_PeerOpenJPEGDecodePixels);
#endif

}  // namespace

BENCHMARK_MAIN();
