// Peer check with OpenJPEG: opj_compress codes a 64x64 grey crop of a
// photograph losslessly as one code block without wavelet levels, in each
// of its mode switches; the test reads the code block's passes, zero bit
// planes and segment lengths from the codestream's single packet, decodes
// the block with the library, which must give the level-shifted samples,
// and encodes those samples with the library, which must give OpenJPEG's
// codeword segments.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "common/testutil.h"
#include "jpeg2000/t1_testutil.h"
#include "rvxj.h"

namespace {

constexpr int kN = 64;

// Packet-header bits (ISO/IEC 15444-1 B.10.1): after an 0xFF byte only 7
// bits follow in the next byte.
struct HeaderBits {
  const std::vector<uint8_t>& d;
  size_t pos;
  int bit = -1;
  uint32_t cur = 0;
  bool prevFF = false;
  uint32_t get() {
    if (bit < 0) {
      prevFF = cur == 0xFF;
      cur = pos < d.size() ? d[pos] : 0;
      ++pos;
      bit = prevFF ? 6 : 7;
    }
    return (cur >> bit--) & 1;
  }
  uint32_t bits(int n) {
    uint32_t v = 0;
    while (n--) v = v << 1 | get();
    return v;
  }
  // Byte alignment; a final 0xFF is followed by one more byte.
  size_t end() const { return pos + (cur == 0xFF ? 1 : 0); }
};

int floorLog2(int v) {
  int r = 0;
  while (v >>= 1) ++r;
  return r;
}

struct Block {
  int guard = 0, exponent = 0, zeroPlanes = 0, passes = 0;
  std::vector<int> lens;
  std::vector<uint8_t> data;
};

// Passes per codeword segment: one per pass with terminate-all; with
// bypass the first ten passes, then raw pairs and single MQ passes.
std::vector<int> segmentPasses(int passes, int modes) {
  std::vector<int> segPasses;
  if (modes & 4) segPasses.assign(static_cast<size_t>(passes), 1);
  else if (modes & 1) {
    int left = passes, first = left < 10 ? left : 10;
    segPasses.push_back(first);
    left -= first;
    for (bool raw = true; left > 0; raw = !raw) {
      const int n = raw ? (left < 2 ? left : 2) : 1;
      segPasses.push_back(n);
      left -= n;
    }
  } else {
    segPasses.push_back(passes);
  }
  return segPasses;
}

// The packets of one tile, one layer, one precinct per resolution, in
// order; blocksPerPacket[i] code blocks in packet i (B.10), every one
// included.  exps receives each block's subband exponent from QCD.
bool parsePackets(const std::vector<uint8_t>& cs, int modes, const std::vector<int>& blocksPerPacket,
                  std::vector<Block>* out, std::vector<int>* exps) {
  size_t i = 2;  // after SOC
  int guard = 0;
  std::vector<int> qcdExp;
  while (i + 4 <= cs.size()) {
    const int marker = cs[i] << 8 | cs[i + 1];
    const int len = cs[i + 2] << 8 | cs[i + 3];
    if (marker == 0xFF93) break;  // SOD
    if (marker == 0xFF5C) {       // QCD: no quantisation, exponents << 3
      guard = cs[i + 4] >> 5;
      for (int k = 0; k + 3 < len; ++k) qcdExp.push_back(cs[i + 5 + static_cast<size_t>(k)] >> 3);
    }
    i += 2 + static_cast<size_t>(len);
  }
  if (i + 4 > cs.size()) return false;
  size_t pos = i + 2;
  size_t band = 0;
  for (int count : blocksPerPacket) {
    HeaderBits h{cs, pos};
    if (!h.get()) return false;  // empty packet
    std::vector<Block> blocks(static_cast<size_t>(count));
    for (Block& b : blocks) {
      if (!h.get()) return false;  // inclusion tag tree, layer 0: included
      while (!h.get()) ++b.zeroPlanes;
      // Number of passes (Table B.4).
      if (!h.get()) b.passes = 1;
      else if (!h.get()) b.passes = 2;
      else {
        const int v = static_cast<int>(h.bits(2));
        if (v < 3) b.passes = 3 + v;
        else {
          const int w = static_cast<int>(h.bits(5));
          b.passes = w < 31 ? 6 + w : 37 + static_cast<int>(h.bits(7));
        }
      }
      int lblock = 3;
      while (h.get()) ++lblock;
      for (int n : segmentPasses(b.passes, modes)) b.lens.push_back(static_cast<int>(h.bits(lblock + floorLog2(n))));
      b.guard = guard;
      b.exponent = band < qcdExp.size() ? qcdExp[band] : 0;
      exps->push_back(b.exponent);
      ++band;
    }
    pos = h.end();
    for (Block& b : blocks) {
      size_t total = 0;
      for (int l : b.lens) total += static_cast<size_t>(l);
      if (pos + total > cs.size()) return false;
      b.data.assign(cs.begin() + static_cast<ptrdiff_t>(pos), cs.begin() + static_cast<ptrdiff_t>(pos + total));
      pos += total;
      out->push_back(b);
    }
  }
  return true;
}

bool parse(const std::vector<uint8_t>& cs, int modes, Block* b) {
  std::vector<Block> blocks;
  std::vector<int> exps;
  if (!parsePackets(cs, modes, {1}, &blocks, &exps) || blocks.size() != 1) return false;
  *b = blocks[0];
  return true;
}

// Encodes integer coefficients with the library, aligned so that the
// subband's Mb magnitude planes end at plane 31 - Mb, and compares the
// segments with OpenJPEG's: the same bytes, except that an MQ segment in
// which no decision was coded is empty here while OpenJPEG flushes its
// coder (two bytes) there.
void expectSameCodeword(const std::vector<int32_t>& v, int w, int h, int subband, const Block& b, int m,
                        int flags) {
  const int Mb = b.guard + b.exponent - 1, L = 31 - Mb;
  std::vector<int32_t> coef(v.size());
  for (size_t i = 0; i < v.size(); ++i) {
    const int x = v[i];
    coef[i] = static_cast<int32_t>((x < 0 ? 0x80000000u : 0u) | (static_cast<uint32_t>(x < 0 ? -x : x) << L));
  }
  RvxiEncodeState_JPEG2K* st = nullptr;
  ASSERT_EQ(rvxiEncodeInitAlloc_JPEG2K(&st, {w, h}), 0);
  const t1test::Encoded e =
      t1test::encode(st, coef, w, h, subband, Mb, (m & 16) ? rvxMQTermPredictable : 0, flags & 63);
  rvxiEncodeFree_JPEG2K(st);
  ASSERT_EQ(e.passes, b.passes);
  ASSERT_EQ(e.segLen.size(), b.lens.size());
  size_t ours = 0, peer = 0;
  for (size_t k = 0; k < b.lens.size(); ++k) {
    const size_t a = static_cast<size_t>(e.segLen[k]), c = static_cast<size_t>(b.lens[k]);
    if (a == 0 && c <= 2) {
      peer += c;
      continue;
    }
    // A raw segment that ends on a completed 0xFF byte keeps it here (its
    // rate is lowered instead); OpenJPEG leaves it out, or with predictable
    // termination follows it with the padding byte 0x2A.  The common part
    // must agree and both read the same bits (0xFF past the end).
    const bool rawEndFF = a >= 1 && e.bytes[ours + a - 1] == 0xFF &&
                          (c + 1 == a || (c == a + 1 && b.data[peer + a] == 0x2A && (m & 16)));
    if (!rawEndFF) {
      ASSERT_EQ(a, c) << "segment " << k;
    }
    EXPECT_TRUE(std::equal(e.bytes.begin() + static_cast<ptrdiff_t>(ours),
                           e.bytes.begin() + static_cast<ptrdiff_t>(ours + std::min(a, c)),
                           b.data.begin() + static_cast<ptrdiff_t>(peer)))
        << "segment " << k;
    ours += a;
    peer += c;
  }
}

// A grey crop of a photograph (ITU-R BT.601 weights in 8 bits).
std::vector<uint8_t> greyCrop(const rvxtest::Image& img, int w, int h, int x0, int y0) {
  std::vector<uint8_t> g(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint8_t* p = &img.pixels[(static_cast<size_t>(y + y0) * img.width + x + x0) * 3];
      g[static_cast<size_t>(y) * w + x] = static_cast<uint8_t>((77 * p[0] + 150 * p[1] + 29 * p[2] + 128) >> 8);
    }
  return g;
}

// opj_compress of a grey image with the given options; the codestream.
std::vector<uint8_t> opjCompress(const std::vector<uint8_t>& grey, int w, int h, const std::string& options) {
  // Files of their own for each test process: the tests run in parallel.
  const std::string dir = testing::TempDir(), tag = std::to_string(getpid());
  const std::string pgm = dir + "/rvxj_t1_peer3_" + tag + ".pgm", j2k = dir + "/rvxj_t1_peer3_" + tag + ".j2k";
  {
    std::ofstream f(pgm, std::ios::binary);
    f << "P5\n" << w << " " << h << "\n255\n";
    f.write(reinterpret_cast<const char*>(grey.data()), static_cast<std::streamsize>(grey.size()));
  }
  const std::string cmd = "opj_compress -i '" + pgm + "' -o '" + j2k + "' " + options + " > /dev/null 2>&1";
  if (std::system(cmd.c_str()) != 0) return {};
  std::ifstream f(j2k, std::ios::binary);
  std::vector<uint8_t> cs((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  remove(pgm.c_str());
  remove(j2k.c_str());
  return cs;
}

// The library's flags for OpenJPEG's mode switches (-M).
int flagsOfModes(int m) {
  int flags = 0;
  if (m & 1) flags |= rvxJ2KStyleBypass;
  if (m & 2) flags |= rvxJ2KStyleResetCtx;
  if (m & 4) flags |= rvxJ2KStyleTermAll;
  if (m & 8) flags |= rvxJ2KStyleVertCausal;
  if (m & 16) flags |= rvxJ2KDecCheckTerm;  // predictable termination can be checked
  if (m & 32) flags |= rvxJ2KStyleSegSymbol;
  return flags;
}

// Code blocks of odd sizes at odd places on the grid, each the only block
// of its image (no wavelet level, the code-block size covering it), in
// every one of the 64 combinations of code-block styles: decoded to the
// level-shifted samples, and encoded to OpenJPEG's segments.
TEST(T1OpenJPEG, OddSizesAndOriginsInEveryStyle) {
  if (std::system("command -v opj_compress > /dev/null 2>&1") != 0) GTEST_SKIP() << "opj_compress not installed";
  const rvxtest::Image img = rvxtest::readPhoto("chelsea.ppm");
  struct Case {
    int w, h, ox, oy;
    const char* block;
  };
  const Case cases[] = {{1, 1, 0, 0, "4,4"},       {3, 5, 1, 3, "4,8"},    {13, 7, 3, 5, "16,16"},
                        {63, 62, 1, 1, "64,64"},    {4, 100, 0, 27, "4,128"}};
  for (const Case& c : cases) {
    const std::vector<uint8_t> grey = greyCrop(img, c.w, c.h, 140 + c.ox, 90 + c.oy);
    for (int m = 0; m < 64; ++m) {
      SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " at " << c.ox << "," << c.oy << " mode " << m);
      const std::vector<uint8_t> cs = opjCompress(grey, c.w, c.h,
                                                  std::string("-n 1 -b ") + c.block + " -d " + std::to_string(c.ox) +
                                                      "," + std::to_string(c.oy) + " -M " + std::to_string(m));
      ASSERT_FALSE(cs.empty());
      Block b;
      ASSERT_TRUE(parse(cs, m, &b));
      const int N = b.guard + b.exponent - 1 - b.zeroPlanes;
      ASSERT_EQ(b.passes, 3 * N - 2);
      const int flags = flagsOfModes(m);
      std::vector<int32_t> out, coef(grey.size());
      ASSERT_EQ(t1test::decode(b.data.data(), out, c.w, c.h, 0, N, b.passes, b.lens, flags), 0);
      for (size_t i = 0; i < grey.size(); ++i) {
        const int v = grey[i] - 128;
        coef[i] = v;
        const uint32_t expect = v < 0 ? (0x80000000u | static_cast<uint32_t>(-v)) : static_cast<uint32_t>(v);
        ASSERT_EQ(static_cast<uint32_t>(out[i]), expect) << "sample " << i;
      }
      expectSameCodeword(coef, c.w, c.h, 0, b, m, flags);
    }
  }
}

TEST(T1OpenJPEG, DecodesAndEncodesTheCodeBlocksOfOpj_compress) {
  if (std::system("command -v opj_compress > /dev/null 2>&1") != 0) GTEST_SKIP() << "opj_compress not installed";
  const rvxtest::Image img = rvxtest::readPhoto("chelsea.ppm");
  const std::vector<uint8_t> grey = greyCrop(img, kN, kN, 200, 100);
  const std::string dir = testing::TempDir();
  const std::string tag = std::to_string(getpid());  // other test runs share the directory
  const std::string pgm = dir + "/rvxj_t1_peer_" + tag + ".pgm", j2k = dir + "/rvxj_t1_peer_" + tag + ".j2k";
  {
    std::ofstream f(pgm, std::ios::binary);
    f << "P5\n" << kN << " " << kN << "\n255\n";
    f.write(reinterpret_cast<const char*>(grey.data()), static_cast<std::streamsize>(grey.size()));
  }
  // OpenJPEG's mode switches and the library's flags.
  const int modes[] = {0, 2, 8, 32, 16, 2 | 8 | 32, 1, 4, 1 | 4, 1 | 2 | 8 | 16 | 32, 63};
  for (int m : modes) {
    SCOPED_TRACE(testing::Message() << "mode " << m);
    const std::string cmd = "opj_compress -i '" + pgm + "' -o '" + j2k + "' -n 1 -b 64,64 -M " +
                            std::to_string(m) + " > /dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream f(j2k, std::ios::binary);
    const std::vector<uint8_t> cs((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    Block b;
    ASSERT_TRUE(parse(cs, m, &b));
    const int N = b.guard + b.exponent - 1 - b.zeroPlanes;
    ASSERT_EQ(b.passes, 3 * N - 2);
    const int flags = flagsOfModes(m);
    std::vector<int32_t> out;
    ASSERT_EQ(t1test::decode(b.data.data(), out, kN, kN, 0, N, b.passes, b.lens, flags), 0);
    for (int i = 0; i < kN * kN; ++i) {
      const int v = grey[static_cast<size_t>(i)] - 128;
      const uint32_t expect = v < 0 ? (0x80000000u | static_cast<uint32_t>(-v)) : static_cast<uint32_t>(v);
      ASSERT_EQ(static_cast<uint32_t>(out[static_cast<size_t>(i)]), expect) << "sample " << i;
    }
    // The library's encoder on the same coefficients.
    std::vector<int32_t> coef(kN * kN);
    for (int i = 0; i < kN * kN; ++i) coef[static_cast<size_t>(i)] = grey[static_cast<size_t>(i)] - 128;
    expectSameCodeword(coef, kN, kN, 0, b, m, flags);
  }
  remove(pgm.c_str());
  remove(j2k.c_str());
}

// One level of the reversible 5/3 transform (ISO/IEC 15444-1 F.4.8): the
// lifting steps along columns, then along rows, whole-sample symmetric
// extension; low-pass to the first half.
void forward53(std::vector<int32_t>& a, int n) {
  auto lift = [n](int32_t* x, ptrdiff_t s) {
    std::vector<int32_t> t(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) t[static_cast<size_t>(i)] = x[i * s];
    auto at = [&](int i) { return t[static_cast<size_t>(i < 0 ? -i : i >= n ? 2 * n - 2 - i : i)]; };
    for (int i = 1; i < n; i += 2) t[static_cast<size_t>(i)] -= (at(i - 1) + at(i + 1)) >> 1;
    for (int i = 0; i < n; i += 2) t[static_cast<size_t>(i)] += (at(i - 1) + at(i + 1) + 2) >> 2;
    for (int i = 0; i < n / 2; ++i) {
      x[i * s] = t[static_cast<size_t>(2 * i)];
      x[(i + n / 2) * s] = t[static_cast<size_t>(2 * i + 1)];
    }
  };
  for (int c = 0; c < n; ++c) lift(&a[static_cast<size_t>(c)], n);
  for (int r = 0; r < n; ++r) lift(&a[static_cast<size_t>(r * n)], 1);
}

TEST(T1OpenJPEG, DecodesAndEncodesEverySubbandOfOneWaveletLevel) {
  if (std::system("command -v opj_compress > /dev/null 2>&1") != 0) GTEST_SKIP() << "opj_compress not installed";
  const rvxtest::Image img = rvxtest::readPhoto("astronaut.ppm");
  const std::vector<uint8_t> grey = greyCrop(img, kN, kN, 220, 150);
  std::vector<int32_t> coef(kN * kN);
  for (int i = 0; i < kN * kN; ++i) coef[static_cast<size_t>(i)] = grey[static_cast<size_t>(i)] - 128;
  forward53(coef, kN);
  const std::string dir = testing::TempDir();
  const std::string tag = std::to_string(getpid());  // other test runs share the directory
  const std::string pgm = dir + "/rvxj_t1_peer2_" + tag + ".pgm", j2k = dir + "/rvxj_t1_peer2_" + tag + ".j2k";
  {
    std::ofstream f(pgm, std::ios::binary);
    f << "P5\n" << kN << " " << kN << "\n255\n";
    f.write(reinterpret_cast<const char*>(grey.data()), static_cast<std::streamsize>(grey.size()));
  }
  for (int m : {0, 8, 1 | 2 | 32}) {
    SCOPED_TRACE(testing::Message() << "mode " << m);
    const std::string cmd = "opj_compress -i '" + pgm + "' -o '" + j2k + "' -n 2 -b 64,64 -M " +
                            std::to_string(m) + " > /dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream f(j2k, std::ios::binary);
    const std::vector<uint8_t> cs((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // Resolution 0: LL; resolution 1: HL, LH, HH, one 32x32 block each.
    std::vector<Block> blocks;
    std::vector<int> exps;
    ASSERT_TRUE(parsePackets(cs, m, {1, 3}, &blocks, &exps));
    ASSERT_EQ(blocks.size(), 4u);
    const int subband[4] = {rvxJ2KSubbandLL, rvxJ2KSubbandHL, rvxJ2KSubbandLH, rvxJ2KSubbandHH};
    const int x0[4] = {0, 32, 0, 32}, y0[4] = {0, 0, 32, 32};
    int flags = 0;
    if (m & 1) flags |= rvxJ2KStyleBypass;
    if (m & 2) flags |= rvxJ2KStyleResetCtx;
    if (m & 8) flags |= rvxJ2KStyleVertCausal;
    if (m & 32) flags |= rvxJ2KStyleSegSymbol;
    for (int k = 0; k < 4; ++k) {
      const Block& b = blocks[static_cast<size_t>(k)];
      const int N = b.guard + exps[static_cast<size_t>(k)] - 1 - b.zeroPlanes;
      std::vector<int32_t> out;
      ASSERT_EQ(t1test::decode(b.data.data(), out, 32, 32, subband[k], N, b.passes, b.lens, flags), 0);
      for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
          const int v = coef[static_cast<size_t>((y0[k] + y) * kN + x0[k] + x)];
          const uint32_t expect = v < 0 ? (0x80000000u | static_cast<uint32_t>(-v)) : static_cast<uint32_t>(v);
          ASSERT_EQ(static_cast<uint32_t>(out[static_cast<size_t>(y * 32 + x)]), expect)
              << "subband " << k << " at " << x << "," << y;
        }
      std::vector<int32_t> sub(32 * 32);
      for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
          sub[static_cast<size_t>(y * 32 + x)] = coef[static_cast<size_t>((y0[k] + y) * kN + x0[k] + x)];
      SCOPED_TRACE(testing::Message() << "subband " << k);
      expectSameCodeword(sub, 32, 32, subband[k], b, m, flags);
    }
  }
  remove(pgm.c_str());
  remove(j2k.c_str());
}

// The wavelet bands of OpenJPEG's lossless codestream, read through the
// library's code-block decoder (checked against OpenJPEG above), against
// the library's 5/3 tile transform of the level-shifted image, 16s and 32s
// forms: every band of one level and of two levels (the second on the LL
// band of the first), sample for sample.
template <class T>
void bandsOfLevels(RvxStatus (*fwd)(const T*, int, const RvxiTileRect*, T* const[4], const int[4], uint8_t*),
                   RvxStatus (*size)(const RvxiTileRect*, int*), const std::vector<uint8_t>& grey, int levels,
                   const std::vector<std::vector<int32_t>>& peer) {
  // Ours, level by level: LL of the previous level transformed again.
  std::vector<T> ll(grey.size());
  for (size_t i = 0; i < grey.size(); ++i) ll[i] = static_cast<T>(grey[i] - 128);
  int n = kN;
  std::vector<std::vector<T>> bands;  // per level: LH, HL, HH; last: LL
  for (int lev = 0; lev < levels; ++lev) {
    const RvxiTileRect r{0, 0, n, n};
    int bytes = 0;
    ASSERT_EQ(rvxStatusOk, size(&r, &bytes));
    std::vector<uint8_t> buf(static_cast<size_t>(bytes));
    const int h = n / 2;
    std::vector<T> b[4];
    T* dst[4];
    int steps[4];
    for (int k = 0; k < 4; ++k) {
      b[k].resize(static_cast<size_t>(h) * h);
      dst[k] = b[k].data();
      steps[k] = h * static_cast<int>(sizeof(T));
    }
    ASSERT_EQ(rvxStatusOk, fwd(ll.data(), n * static_cast<int>(sizeof(T)), &r, dst, steps, buf.data()));
    bands.insert(bands.begin(), {b[2], b[1], b[3]});  // HL, LH, HH: packet order, coarsest first
    ll = b[0];
    n = h;
  }
  bands.insert(bands.begin(), ll);
  ASSERT_EQ(bands.size(), peer.size());
  for (size_t k = 0; k < bands.size(); ++k) {
    ASSERT_EQ(bands[k].size(), peer[k].size()) << "band " << k;
    for (size_t i = 0; i < bands[k].size(); ++i) ASSERT_EQ(bands[k][i], peer[k][i]) << "band " << k << " sample " << i;
  }
}

TEST(WTOpenJPEG, EveryBandOfOneAndTwoLevels) {
  if (std::system("command -v opj_compress > /dev/null 2>&1") != 0) GTEST_SKIP() << "opj_compress not installed";
  const rvxtest::Image img = rvxtest::readPhoto("coffee.ppm");
  const std::vector<uint8_t> grey = greyCrop(img, kN, kN, 300, 140);
  for (int levels : {1, 2}) {
    SCOPED_TRACE(testing::Message() << levels << " levels");
    const std::vector<uint8_t> cs = opjCompress(grey, kN, kN, "-n " + std::to_string(levels + 1) + " -b 64,64");
    ASSERT_FALSE(cs.empty());
    std::vector<Block> blocks;
    std::vector<int> exps;
    ASSERT_TRUE(parsePackets(cs, 0, levels == 1 ? std::vector<int>{1, 3} : std::vector<int>{1, 3, 3}, &blocks, &exps));
    // Band k of the packets: LL, then HL, LH, HH of each level, coarsest first.
    std::vector<std::vector<int32_t>> peer;
    for (size_t k = 0; k < blocks.size(); ++k) {
      const int side = kN >> (levels - (k == 0 ? 0 : static_cast<int>((k - 1) / 3)));
      const int w = k == 0 ? kN >> levels : side;
      const Block& b = blocks[k];
      const int N = b.guard + exps[k] - 1 - b.zeroPlanes;
      const int subband = k == 0 ? rvxJ2KSubbandLL : (k - 1) % 3 == 0 ? rvxJ2KSubbandHL
                                                     : (k - 1) % 3 == 1 ? rvxJ2KSubbandLH : rvxJ2KSubbandHH;
      std::vector<int32_t> out;
      ASSERT_EQ(t1test::decode(b.data.data(), out, w, w, subband, N, b.passes, b.lens, 0), 0) << "band " << k;
      for (int32_t& v : out) v = (v < 0) ? -static_cast<int32_t>(static_cast<uint32_t>(v) & 0x7FFFFFFF) : v;
      peer.push_back(out);
    }
    bandsOfLevels<int32_t>(rvxiWTFwd_B53_JPEG2K_32s_C1R, rvxiWTGetBufSize_B53_JPEG2K_32s_C1R, grey, levels, peer);
    bandsOfLevels<int16_t>(rvxiWTFwd_B53_JPEG2K_16s_C1R, rvxiWTGetBufSize_B53_JPEG2K_16s_C1R, grey, levels, peer);
  }
}

}  // namespace
