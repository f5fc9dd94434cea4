// Tier-1 code-block coding.
//
// Whole image (the figures of record): a 2048 x 2048 grey photograph (the
// luminance of coffee.ppm, mirror-tiled), 5 levels of the reversible 5/3
// wavelet, 64 x 64 code blocks, lossless, in each code-block style that
// changes tier-1 work.  Peer: OpenJPEG's whole in-memory encode and decode
// (one thread; its tier-2 and headers included).  Ours: the forward
// transform, sign-magnitude conversion and the coding of every block
// (model + store), and the decoding of every block, conversion and the
// inverse transform.  The two alternate in one process; the counters give
// the medians of the thread's CPU time in ms (the core is shared) and the
// ratio peer / ours (above 1: ours is faster).
//
// Single block: the HL subband of a one-level 5/3 transform and a pixel
// block, 64 x 64, encoded and decoded in one shot, plain and with bypass;
// beside them OpenJPEG coding a 64 x 64 image as one code block.
#include <benchmark/benchmark.h>

#include <math.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <vector>

#include "common/testutil.h"
#include "ratio.h"
#include "rvxj.h"

#ifdef RVXJ_HAVE_OPENJP2
#include <openjpeg.h>
#endif

namespace {

// Prepares two 64x64 blocks from the middle of the photograph, one of wavelet coefficients and one
// of level-shifted pixels, and times the block coder on them. Encoding loads a block into a
// reusable state and then stores its bits; decoding takes the bytes, pass count and segment
// lengths of one encoding made before the loop and must reproduce the block exactly. The peer runs
// its full codec on the same pixels through streams held in memory. Rates are in coefficients per
// second throughout, so the two sides can be set side by side.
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

// The coder takes the sign in the top bit and the magnitude below it: -5 becomes 0x80000005. Zero
// stays plain 0, which the exact comparison after decoding relies on. The most negative int32_t
// must not be passed, as it cannot be negated.
int32_t toSignMagnitude(int32_t v) { return v < 0 ? static_cast<int32_t>(0x80000000u | static_cast<uint32_t>(-v)) : v; }

// One level of the reversible 5/3 lifting (ISO/IEC 15444-1 F.3.8) on rows
// then columns; the HL subband (high-pass along rows) as sign-magnitude.
std::vector<int32_t> hlBlock() {
  std::vector<int32_t> a = luma128();
  const int n = 128;
  // Transforms n samples that lie s apart, which serves rows (s = 1) and columns (s = n) alike.
  // Working on the copy t lets the results be written back in a new order without overwriting
  // unread input.
  auto lift = [n](int32_t* x, ptrdiff_t s) {
    std::vector<int32_t> t(n);
    for (int i = 0; i < n; ++i) t[i] = x[i * s];
    // Predicts odd samples from their even neighbours; the last one has no right neighbour and
    // uses the left one twice. Evens 10 and 13 around 20 give 20 - (23 >> 1) = 9.
    for (int i = 1; i < n; i += 2) t[i] -= (t[i - 1] + t[i + 1 < n ? i + 1 : i - 1]) >> 1;
    // Must follow the prediction, because it smooths the even samples with the new odd values. An
    // even 10 between 9 and 4 becomes 10 + ((9 + 4 + 2) >> 2) = 13. At i = 0 the right neighbour
    // stands in for the left.
    for (int i = 0; i < n; i += 2) t[i] += (t[i > 0 ? i - 1 : i + 1] + t[i + 1 < n ? i + 1 : i - 1] + 2) >> 2;
    // Separates the bands: low-pass values go to the first half, high-pass values to the second.
    // After both directions the array holds four 64x64 quadrants.
    for (int i = 0; i < n / 2; ++i) {
      x[i * s] = t[2 * i];
      x[(i + n / 2) * s] = t[2 * i + 1];
    }
  };
  for (int r = 0; r < n; ++r) lift(&a[static_cast<size_t>(r * n)], 1);
  for (int c = 0; c < n; ++c) lift(&a[static_cast<size_t>(c)], n);
  std::vector<int32_t> hl(kSize * kSize);
  // The column offset of 64 picks the top right quadrant, high-pass along rows and low-pass along
  // columns.
  for (int r = 0; r < kSize; ++r)
    for (int c = 0; c < kSize; ++c) hl[static_cast<size_t>(r * kSize + c)] = toSignMagnitude(a[static_cast<size_t>(r * n + c + 64)]);
  return hl;
}

// Takes the top left quarter of the window, the same samples as opjSamples, so both codecs code
// the same picture.
std::vector<int32_t> pixelBlock() {
  const std::vector<int32_t> y = luma128();
  std::vector<int32_t> b(kSize * kSize);
  for (int r = 0; r < kSize; ++r)
    for (int c = 0; c < kSize; ++c) b[static_cast<size_t>(r * kSize + c)] = toSignMagnitude(y[static_cast<size_t>(r * 128 + c)]);
  return b;
}

// What a decoder needs besides the subband and style flags: sfBits, passes and lens have to come
// from the same encoding as bytes.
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
  // len goes in as the capacity and comes back as the number of bytes written, to which the buffer
  // is then cut.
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
    // Has to be set again in each iteration, because the previous store replaced the capacity with
    // the coded length.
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
  // Encoded once, before timing. The result owns its bytes and lengths, so the encoder state can
  // be freed straight away.
  const Coded c = encodeOnce(st, v, subband, flags);
  rvxiEncodeFree_JPEG2K(st);
  int size = 0;
  rvxiDecodeGetBufSize_JPEG2K({kSize, kSize}, &size);
  // Words of 64 bits give the work buffer 8-byte alignment, and the extra one covers the
  // remainder: 20 bytes need 20 / 8 + 1 = 3 words.
  std::vector<uint64_t> work(static_cast<size_t>(size) / 8 + 1);
  std::vector<int32_t> dst(kSize * kSize);
  for (auto _ : state) {
    // Subband and flags must equal those of the encoding, or the bits would be read under
    // different coding rules.
    rvxiDecodeCodeBlock_JPEG2K_1u32s_C1R(c.bytes.data(), dst.data(), 4 * kSize, {kSize, kSize}, subband, c.sfBits,
                                         c.passes, c.lens.data(), static_cast<int>(c.lens.size()), flags, nullptr,
                                         reinterpret_cast<uint8_t*>(work.data()));
    benchmark::DoNotOptimize(dst.data());
  }
  // Exact equality is the right test because no pass is dropped. It covers the last iteration and
  // stays out of the timing.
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
// With no wavelet levels the whole image is the LL band, so the block is coded as such, like the
// peer's.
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
  // OpenJPEG expects -1, converted to its unsigned size type, at the end of the data.
  if (m->pos >= m->data.size()) return static_cast<OPJ_SIZE_T>(-1);
  // Returns what is left when less than n remains: with 10 bytes left, a request for 65536 yields
  // 10.
  const size_t k = n < m->data.size() - m->pos ? n : m->data.size() - m->pos;
  memcpy(buf, m->data.data() + m->pos, k);
  m->pos += k;
  return k;
}
OPJ_SIZE_T memWrite(void* buf, OPJ_SIZE_T n, void* user) {
  Mem* m = static_cast<Mem*>(user);
  // Grows the data only when the write passes its end, so a write after seeking back replaces
  // bytes in place.
  if (m->data.size() < m->pos + n) m->data.resize(m->pos + n);
  memcpy(m->data.data() + m->pos, buf, n);
  m->pos += n;
  return n;
}
OPJ_OFF_T memSkip(OPJ_OFF_T n, void* user) {
  Mem* m = static_cast<Mem*>(user);
  // A negative n works too, since the unsigned addition wraps round to a smaller position.
  m->pos += static_cast<size_t>(n);
  return n;
}
OPJ_BOOL memSeek(OPJ_OFF_T n, void* user) {
  static_cast<Mem*>(user)->pos = static_cast<size_t>(n);
  return OPJ_TRUE;
}
opj_stream_t* memStream(Mem* m, bool input) {
  opj_stream_t* s = opj_stream_create(1 << 16, input ? OPJ_TRUE : OPJ_FALSE);
  // With no free function the stream does not own m, which must therefore live until the stream is
  // destroyed.
  opj_stream_set_user_data(s, m, nullptr);
  opj_stream_set_user_data_length(s, m->data.size());
  opj_stream_set_read_function(s, memRead);
  opj_stream_set_write_function(s, memWrite);
  opj_stream_set_skip_function(s, memSkip);
  opj_stream_set_seek_function(s, memSeek);
  return s;
}

// A side x side 8-bit grey image coded losslessly with 64 x 64 code blocks,
// `levels` 5/3 levels and OpenJPEG's mode switches `mode`, in the calling
// thread (no worker threads).
// With `lossy`: the irreversible 9/7 instead, one layer at compression ratio
// 8 (1 bit per pixel).
bool opjEncode(const std::vector<int32_t>& samples, int side, int levels, int mode, Mem* out, bool lossy = false) {
  opj_cparameters_t p;
  opj_set_default_encoder_parameters(&p);
  p.numresolution = levels + 1;
  p.cblockw_init = p.cblockh_init = 64;
  p.tcp_numlayers = 1;
  p.tcp_rates[0] = lossy ? 8 : 0;
  p.cp_disto_alloc = 1;
  p.irreversible = lossy ? 1 : 0;
  p.mode = mode;
  opj_image_cmptparm_t cp;
  memset(&cp, 0, sizeof(cp));
  cp.dx = cp.dy = 1;
  cp.w = cp.h = static_cast<OPJ_UINT32>(side);
  cp.prec = 8;
  // The encoder takes over the image's sample buffer: a new image each time.
  opj_image_t* img = opj_image_create(1, &cp, OPJ_CLRSPC_GRAY);
  img->x1 = img->y1 = static_cast<OPJ_UINT32>(side);
  memcpy(img->comps[0].data, samples.data(), samples.size() * 4);
  opj_codec_t* codec = opj_create_compress(OPJ_CODEC_J2K);
  opj_codec_set_threads(codec, 0);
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
    if (!opjEncode(s, kSize, 0, 0, &out)) state.SkipWithError("OpenJPEG encode failed");
    benchmark::DoNotOptimize(out.data.data());
  }
  state.counters["coef/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kSize * kSize,
                                                benchmark::Counter::kIsRate);
  state.counters["bytes"] = static_cast<double>(out.data.size());
}

void BM_PeerOpenJPEGDecodePixels(benchmark::State& state) {
  const std::vector<int32_t> s = opjSamples();
  Mem coded;
  opjEncode(s, kSize, 0, 0, &coded);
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

// ---- whole image ----
constexpr int kSide = 2048, kLevels = 5, kCb = 64;

// The luminance of coffee.ppm, mirror-tiled to kSide x kSide, 0..255.
const std::vector<int32_t>& photo2048() {
  static const std::vector<int32_t> px = [] {
    const rvxtest::Image img = rvxtest::readPhoto("coffee.ppm");
    std::vector<int32_t> v(static_cast<size_t>(kSide) * kSide);
    auto mirror = [](int i, int n) {
      const int q = i / n, r = i % n;
      return q % 2 ? n - 1 - r : r;
    };
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) {
        const uint8_t* p =
            &img.pixels[(static_cast<size_t>(mirror(y, img.height)) * img.width + mirror(x, img.width)) * 3];
        v[static_cast<size_t>(y) * kSide + x] = (77 * p[0] + 150 * p[1] + 29 * p[2] + 128) >> 8;
      }
    return v;
  }();
  return px;
}

// Our code-block styles and OpenJPEG's mode switches for the same coding.
struct Style {
  int ours, peer;
};
constexpr Style kStyles[] = {
    {0, 0},
    {rvxJ2KStyleBypass, 1},
    {rvxJ2KStyleResetCtx, 2},
    {rvxJ2KStyleTermAll, 4},
    {rvxJ2KStyleVertCausal, 8},
    {rvxJ2KStyleSegSymbol, 32},
    {rvxJ2KStyleBypass | rvxJ2KStyleResetCtx | rvxJ2KStyleTermAll | rvxJ2KStyleVertCausal | rvxJ2KStyleSegSymbol,
     1 | 2 | 4 | 8 | 32},
};

// A code block of the tile: its place, subband and codeword.
struct TileBlock {
  int x, y, w, h, subband;
  int sfBits = 0, passes = 0;
  size_t offset = 0;
  std::vector<int> lens;
};

// The code blocks of every subband after kLevels levels, in the quadrant
// layout of the in-place transform.
std::vector<TileBlock> tileBlocks() {
  std::vector<TileBlock> v;
  auto add = [&v](int x0, int y0, int w, int h, int sb) {
    for (int y = 0; y < h; y += kCb)
      for (int x = 0; x < w; x += kCb) {
        TileBlock b;
        b.x = x0 + x;
        b.y = y0 + y;
        b.w = w - x < kCb ? w - x : kCb;
        b.h = h - y < kCb ? h - y : kCb;
        b.subband = sb;
        v.push_back(b);
      }
  };
  int w = kSide, h = kSide;
  for (int l = 0; l < kLevels; ++l) {
    const int lw = (w + 1) / 2, lh = (h + 1) / 2;
    add(lw, 0, w - lw, lh, rvxJ2KSubbandHL);
    add(0, lh, lw, h - lh, rvxJ2KSubbandLH);
    add(lw, lh, w - lw, h - lh, rvxJ2KSubbandHH);
    w = lw;
    h = lh;
  }
  add(0, 0, w, h, rvxJ2KSubbandLL);
  return v;
}

// Ours: the 5/3 tile codec over one tile buffer (level-shifted samples).
struct OurCodec {
  std::vector<int32_t> tile;
  std::vector<uint8_t> wtBuf, decBuf, bytes;
  std::vector<TileBlock> blocks = tileBlocks();
  RvxiEncodeState_JPEG2K* enc = nullptr;
  static constexpr int kStep = kSide * 4;
  OurCodec() : tile(static_cast<size_t>(kSide) * kSide), bytes(static_cast<size_t>(kSide) * kSide * 2) {
    const RvxiTileRect r{0, 0, kSide, kSide};
    int n = 0;
    rvxiWTGetBufSize_B53_JPEG2K_32s_C1IR(&r, &n);
    wtBuf.resize(static_cast<size_t>(n) + 1);
    rvxiDecodeGetBufSize_JPEG2K({kCb, kCb}, &n);
    decBuf.resize(static_cast<size_t>(n));
    rvxiEncodeInitAlloc_JPEG2K(&enc, {kCb, kCb});
  }
  ~OurCodec() { rvxiEncodeFree_JPEG2K(enc); }
  void transform(bool forward) {
    int w = kSide, h = kSide;
    int sizes[kLevels + 1][2];
    for (int l = 0; l <= kLevels; ++l) {
      sizes[l][0] = w;
      sizes[l][1] = h;
      w = (w + 1) / 2;
      h = (h + 1) / 2;
    }
    for (int k = 0; k < kLevels; ++k) {
      const int l = forward ? k : kLevels - 1 - k;
      const RvxiTileRect r{0, 0, sizes[l][0], sizes[l][1]};
      if (forward) rvxiWTFwd_B53_JPEG2K_32s_C1IR(tile.data(), kStep, &r, wtBuf.data());
      else rvxiWTInv_B53_JPEG2K_32s_C1IR(tile.data(), kStep, &r, wtBuf.data());
    }
  }
  void encode(const std::vector<int32_t>& px, int style) {
    for (size_t i = 0; i < tile.size(); ++i) tile[i] = px[i] - 128;
    transform(true);
    for (int32_t& v : tile) v = v < 0 ? static_cast<int32_t>(0x80000000u | static_cast<uint32_t>(-v)) : v;
    size_t at = 0;
    for (TileBlock& b : blocks) {
      int segs = 0;
      rvxiEncodeLoadCodeBlock_JPEG2K_32s_C1R(&tile[static_cast<size_t>(b.y) * kSide + b.x], kStep, {b.w, b.h}, enc,
                                             b.subband, 31, rvxMQTermStandard, 0, style, &b.sfBits, &b.passes, &segs);
      int len = static_cast<int>(bytes.size() - at), notDone = 0;
      rvxiEncodeStoreBits_JPEG2K_1u(&bytes[at], &len, enc, &notDone);
      b.offset = at;
      at += static_cast<size_t>(len);
      b.lens.resize(static_cast<size_t>(segs));
      for (int k = 0; k < segs; ++k) rvxiEncodeGetTermPassLen_JPEG2K(enc, k, &b.lens[static_cast<size_t>(k)]);
    }
  }
  // Back to samples 0..255 in tile.
  void decode(int style) {
    for (const TileBlock& b : blocks)
      rvxiDecodeCodeBlock_JPEG2K_1u32s_C1R(&bytes[b.offset], &tile[static_cast<size_t>(b.y) * kSide + b.x], kStep,
                                           {b.w, b.h}, b.subband, b.sfBits, b.passes, b.lens.data(),
                                           static_cast<int>(b.lens.size()), style, nullptr, decBuf.data());
    for (int32_t& v : tile) v = v < 0 ? -static_cast<int32_t>(static_cast<uint32_t>(v) & 0x7FFFFFFFu) : v;
    transform(false);
    for (int32_t& v : tile) v += 128;
  }
};

// OpenJPEG: the whole codec on one tile, in the calling thread.
struct PeerCodec {
  const std::vector<int32_t>& px;
  Mem coded;
  explicit PeerCodec(const std::vector<int32_t>& samples) : px(samples) {}
  bool encode(int mode, bool lossy = false) { return opjEncode(px, kSide, kLevels, mode, &coded, lossy); }
  // Decodes `coded`; the image is handed to `check` and destroyed.
  template <class F>
  bool decode(F&& check) {
    coded.pos = 0;
    opj_dparameters_t p;
    opj_set_default_decoder_parameters(&p);
    opj_codec_t* codec = opj_create_decompress(OPJ_CODEC_J2K);
    opj_codec_set_threads(codec, 0);  // no worker thread: all work on this one
    opj_setup_decoder(codec, &p);
    opj_stream_t* st = memStream(&coded, true);
    opj_image_t* out = nullptr;
    const bool ok = opj_read_header(st, codec, &out) && opj_decode(codec, st, out) && opj_end_decompress(codec, st);
    const bool good = ok && check(out);
    opj_stream_destroy(st);
    opj_destroy_codec(codec);
    opj_image_destroy(out);
    return good;
  }
};

bool samePixels(const std::vector<int32_t>& a, const int32_t* b) { return memcmp(a.data(), b, a.size() * 4) == 0; }

void BM_Tile53Encode(benchmark::State& state) {
  const Style st = kStyles[state.range(0)];
  const std::vector<int32_t>& px = photo2048();
  OurCodec ours;
  PeerCodec peer(px);
  bool ok = true;
  rvxbench::alternate(
      state, [&] { ours.encode(px, st.ours); }, [&] { ok &= peer.encode(st.peer); }, 1e6, "ms", true);
  size_t total = 0;
  for (const TileBlock& b : ours.blocks)
    for (int l : b.lens) total += static_cast<size_t>(l);
  ours.decode(st.ours);
  if (!ok || !samePixels(px, ours.tile.data())) state.SkipWithError("encode failed or not lossless");
  state.counters["ours_bytes"] = static_cast<double>(total);
  state.counters["peer_bytes"] = static_cast<double>(peer.coded.data.size());
}

void BM_Tile53Decode(benchmark::State& state) {
  const Style st = kStyles[state.range(0)];
  const std::vector<int32_t>& px = photo2048();
  OurCodec ours;
  PeerCodec peer(px);
  ours.encode(px, st.ours);
  bool ok = peer.encode(st.peer);
  rvxbench::alternate(
      state, [&] { ours.decode(st.ours); },
      [&] { ok &= peer.decode([&](opj_image_t* out) { return samePixels(px, out->comps[0].data); }); }, 1e6, "ms", true);
  if (!ok || !samePixels(px, ours.tile.data())) state.SkipWithError("decode failed or not lossless");
}

// ---- 9/7 lossy at 1 bit per pixel ----
// Peer: OpenJPEG's whole in-memory codec, irreversible 9/7, 5 levels, 64 x 64
// blocks, one layer at compression ratio 8.  Ours: the samples level-shifted
// and scaled by 2^kFrac (the 32s 9/7 tile transform rounds every level's
// outputs to integers: the scale keeps kFrac fraction bits), 5 levels of the
// 9/7, dead-zone quantisation q = sign(c) floor(|c| / step) with one step per
// subband, step = 2^kFrac / norm, norm the L2 norm of a synthesis basis
// function of the subband (measured once with our inverse transform), so that
// one index unit weighs as one grey level in the image's squared error in
// every subband, as the JPEG 2000 default quantisation weighs them; every
// block coded in full, then truncated: one slope threshold for all blocks
// (each keeps the pass count that maximises distortion reduction - threshold
// x rate, from the encoder's per-pass rates and distortions), found by
// bisection so that the kept bytes reach the peer's codestream less its main
// and tile-part headers.  Decoding: every block with its kept passes (the
// reconstruction bits of the last plane kept: each sample in the middle of
// the interval its decoded bits leave open), dequantisation, the inverse
// 9/7, back to 8 bits.  Both encodes and both decodes are timed whole.
constexpr int kFrac = 6;

// Bytes of a codestream before the first tile-part's data (through SOD).
size_t headerBytes(const std::vector<uint8_t>& cs) {
  size_t pos = 2;  // SOC
  while (pos + 4 <= cs.size()) {
    const int marker = cs[pos] << 8 | cs[pos + 1];
    if (marker == 0xFF93) return pos + 2;
    pos += 2 + static_cast<size_t>(cs[pos + 2] << 8 | cs[pos + 3]);
  }
  return cs.size();
}

double psnr(const std::vector<int32_t>& a, const int32_t* b) {
  double se = 0;
  for (size_t i = 0; i < a.size(); ++i) se += static_cast<double>(a[i] - b[i]) * (a[i] - b[i]);
  return 10 * log10(255.0 * 255.0 * static_cast<double>(a.size()) / se);
}

// kLevels levels of the 9/7 on the top-left side x side part of a tile with
// row step kSide samples.
void transform97(int32_t* tile, int side, uint8_t* buf, bool forward) {
  int sizes[kLevels + 1];
  for (int l = 0, s = side; l <= kLevels; ++l, s = (s + 1) / 2) sizes[l] = s;
  for (int k = 0; k < kLevels; ++k) {
    const int l = forward ? k : kLevels - 1 - k;
    const RvxiTileRect r{0, 0, sizes[l], sizes[l]};
    if (forward) rvxiWTFwd_D97_JPEG2K_32s_C1IR(tile, kSide * 4, &r, buf);
    else rvxiWTInv_D97_JPEG2K_32s_C1IR(tile, kSide * 4, &r, buf);
  }
}

// The buffers, blocks and encoder of the 5/3 codec, with the 9/7's work
// buffer and room for the complete codewords.
struct LossyCodec : OurCodec {
  std::vector<float> step;                // per block
  std::vector<std::vector<double>> dist;  // per block: distortion reduction after passes 1..n
  std::vector<std::vector<int>> rate;     // per block: bytes after passes 1..n
  std::vector<int> keep;                  // per block: passes kept
  size_t budget = 0, kept = 0;
  LossyCodec() : step(blocks.size()), dist(blocks.size()), rate(blocks.size()), keep(blocks.size()) {
    const RvxiTileRect r{0, 0, kSide, kSide};
    int n = 0;
    rvxiWTGetBufSize_D97_JPEG2K_32s_C1IR(&r, &n);
    wtBuf.resize(static_cast<size_t>(n) + 1);
    bytes.resize(static_cast<size_t>(kSide) * kSide * 4);
    // The norm of each subband: an impulse of 2^20 at the middle of the
    // subband of a 512 x 512 tile (wide enough for the basis functions of
    // the 5th level), inverse transformed.
    constexpr int kProbe = 512;
    int w = kSide, pw = kProbe;
    for (int l = 0; l < kLevels; ++l) {
      const int lw = (w + 1) / 2, plw = (pw + 1) / 2;
      const int orient[3][2] = {{1, 0}, {0, 1}, {1, 1}};  // HL, LH, HH: quadrant x, y
      for (int o = 0; o < 4; ++o) {
        if (o == 3 && l != kLevels - 1) continue;  // LL only at the last level
        const int qx = o < 3 ? orient[o][0] : 0, qy = o < 3 ? orient[o][1] : 0;
        std::fill(tile.begin(), tile.end(), 0);
        tile[static_cast<size_t>(qy * plw + plw / 2) * kSide + qx * plw + plw / 2] = 1 << 20;
        transform97(tile.data(), kProbe, wtBuf.data(), false);
        double e = 0;
        for (int y = 0; y < kProbe; ++y)
          for (int x = 0; x < kProbe; ++x) e += static_cast<double>(tile[static_cast<size_t>(y) * kSide + x]) *
                                                tile[static_cast<size_t>(y) * kSide + x];
        const float s = static_cast<float>((1 << kFrac) / (sqrt(e) / (1 << 20)));
        for (size_t i = 0; i < blocks.size(); ++i) {
          const TileBlock& b = blocks[i];
          if (b.x >= qx * lw && b.x < (qx + 1) * lw && b.y >= qy * lw && b.y < (qy + 1) * lw &&
              (o == 3 || b.x >= lw || b.y >= lw))
            step[i] = s;
        }
      }
      w = lw;
      pw = plw;
    }
  }

  void encode(const std::vector<int32_t>& px) {
    for (size_t i = 0; i < tile.size(); ++i) tile[i] = (px[i] - 128) * (1 << kFrac);
    transform97(tile.data(), kSide, wtBuf.data(), true);
    size_t at = 0;
    for (size_t i = 0; i < blocks.size(); ++i) {
      TileBlock& b = blocks[i];
      int32_t* p = &tile[static_cast<size_t>(b.y) * kSide + b.x];
      const float inv = 1.0f / step[i];
      for (int y = 0; y < b.h; ++y)
        for (int x = 0; x < b.w; ++x) {
          int32_t& v = p[static_cast<size_t>(y) * kSide + x];
          const int32_t q = static_cast<int32_t>(static_cast<float>(v < 0 ? -v : v) * inv);
          v = v < 0 && q ? static_cast<int32_t>(0x80000000u | static_cast<uint32_t>(q)) : q;
        }
      int segs = 0;
      rvxiEncodeLoadCodeBlock_JPEG2K_32s_C1R(p, kStep, {b.w, b.h}, enc, b.subband, 31, rvxMQTermStandard, 0, 0,
                                             &b.sfBits, &b.passes, &segs);
      int len = static_cast<int>(bytes.size() - at), notDone = 0;
      rvxiEncodeStoreBits_JPEG2K_1u(&bytes[at], &len, enc, &notDone);
      b.offset = at;
      at += static_cast<size_t>(len);
      dist[i].resize(static_cast<size_t>(b.passes));
      rate[i].resize(static_cast<size_t>(b.passes));
      for (int k = 0; k < b.passes; ++k) {
        rvxiEncodeGetDist_JPEG2K(enc, k, &dist[i][static_cast<size_t>(k)]);
        rvxiEncodeGetRate_JPEG2K(enc, k, &rate[i][static_cast<size_t>(k)]);
      }
    }
    // The smallest slope threshold (bisection on its logarithm) whose pass
    // choice fits the budget.
    auto choose = [this](double lambda) {
      size_t total = 0;
      for (size_t i = 0; i < blocks.size(); ++i) {
        double best = 0;
        int n = 0;
        for (size_t k = 0; k < dist[i].size(); ++k) {
          const double j = dist[i][k] - lambda * rate[i][k];
          if (j > best) {
            best = j;
            n = static_cast<int>(k) + 1;
          }
        }
        keep[i] = n;
        total += n ? static_cast<size_t>(rate[i][static_cast<size_t>(n - 1)]) : 0;
      }
      return total;
    };
    double lo = -40, hi = 80;  // log2 of the threshold
    for (int it = 0; it < 50; ++it) {
      const double mid = 0.5 * (lo + hi);
      if (choose(exp2(mid)) > budget) lo = mid;
      else hi = mid;
    }
    kept = choose(exp2(hi));
  }

  // Back to 8-bit samples in tile.
  void decode() {
    for (size_t i = 0; i < blocks.size(); ++i) {
      const TileBlock& b = blocks[i];
      int32_t* p = &tile[static_cast<size_t>(b.y) * kSide + b.x];
      if (keep[i] == 0) {
        for (int y = 0; y < b.h; ++y) memset(p + static_cast<size_t>(y) * kSide, 0, static_cast<size_t>(b.w) * 4);
        continue;
      }
      const int len = rate[i][static_cast<size_t>(keep[i] - 1)];
      rvxiDecodeCodeBlock_JPEG2K_1u32s_C1R(&bytes[b.offset], p, kStep, {b.w, b.h}, b.subband, b.sfBits, keep[i],
                                           &len, 1, rvxJ2KDecKeepReconBits, nullptr, decBuf.data());
      const float s = step[i];
      for (int y = 0; y < b.h; ++y)
        for (int x = 0; x < b.w; ++x) {
          int32_t& v = p[static_cast<size_t>(y) * kSide + x];
          const int32_t m = static_cast<int32_t>(static_cast<float>(v & 0x7FFFFFFF) * s + 0.5f);
          v = v < 0 ? -m : m;
        }
    }
    transform97(tile.data(), kSide, wtBuf.data(), false);
    for (int32_t& v : tile) {
      const int32_t s = ((v + (1 << (kFrac - 1))) >> kFrac) + 128;
      v = s < 0 ? 0 : s > 255 ? 255 : s;
    }
  }
};

// The counters of both 9/7 rows: bytes (the peer's whole codestream, ours
// the kept code-block bytes and the budget) and the PSNR of both decodings.
void lossyCounters(benchmark::State& state, LossyCodec& ours, PeerCodec& peer, const std::vector<int32_t>& px) {
  ours.decode();
  double peerPsnr = 0;
  const bool ok = peer.decode([&](opj_image_t* out) {
    peerPsnr = psnr(px, out->comps[0].data);
    return true;
  });
  if (!ok) state.SkipWithError("OpenJPEG decode failed");
  state.counters["peer_bytes"] = static_cast<double>(peer.coded.data.size());
  state.counters["budget"] = static_cast<double>(ours.budget);
  state.counters["ours_bytes"] = static_cast<double>(ours.kept);
  state.counters["peer_psnr"] = peerPsnr;
  state.counters["ours_psnr"] = psnr(px, ours.tile.data());
}

void BM_Tile97Encode(benchmark::State& state) {
  const std::vector<int32_t>& px = photo2048();
  LossyCodec ours;
  PeerCodec peer(px);
  bool ok = peer.encode(0, true);
  ours.budget = peer.coded.data.size() - headerBytes(peer.coded.data) - 2;  // less the EOC marker
  rvxbench::alternate(
      state, [&] { ours.encode(px); }, [&] { ok &= peer.encode(0, true); }, 1e6, "ms", true);
  if (!ok) state.SkipWithError("OpenJPEG encode failed");
  lossyCounters(state, ours, peer, px);
}

void BM_Tile97Decode(benchmark::State& state) {
  const std::vector<int32_t>& px = photo2048();
  LossyCodec ours;
  PeerCodec peer(px);
  bool ok = peer.encode(0, true);
  ours.budget = peer.coded.data.size() - headerBytes(peer.coded.data) - 2;
  ours.encode(px);
  rvxbench::alternate(
      state, [&] { ours.decode(); },
      [&] { ok &= peer.decode([](opj_image_t*) { return true; }); }, 1e6, "ms", true);
  if (!ok) state.SkipWithError("OpenJPEG decode failed");
  lossyCounters(state, ours, peer, px);
}

int repetitions() {
  const char* e = getenv("RVXJ_BENCH_REPS");
  return e && atoi(e) > 0 ? atoi(e) : 9;
}

// Arguments: the index in kStyles (none, bypass, reset, term-all, causal,
// segmentation symbols, all of them).
BENCHMARK(BM_Tile53Encode)->DenseRange(0, 6)->Iterations(repetitions())->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Tile53Decode)->DenseRange(0, 6)->Iterations(repetitions())->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Tile97Encode)->Iterations(repetitions())->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Tile97Decode)->Iterations(repetitions())->Unit(benchmark::kMillisecond);
#endif

}  // namespace

BENCHMARK_MAIN();
