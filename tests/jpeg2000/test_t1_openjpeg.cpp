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
void expectSameCodeword(const std::vector<int32_t>& v, int n, int subband, const Block& b, int m, int flags) {
  const int Mb = b.guard + b.exponent - 1, L = 31 - Mb;
  std::vector<int32_t> coef(v.size());
  for (size_t i = 0; i < v.size(); ++i) {
    const int x = v[i];
    coef[i] = static_cast<int32_t>((x < 0 ? 0x80000000u : 0u) | (static_cast<uint32_t>(x < 0 ? -x : x) << L));
  }
  RvxiEncodeState_JPEG2K* st = nullptr;
  ASSERT_EQ(rvxiEncodeInitAlloc_JPEG2K(&st, {n, n}), 0);
  const t1test::Encoded e =
      t1test::encode(st, coef, n, n, subband, Mb, (m & 16) ? rvxMQTermPredictable : 0, flags & 63);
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
    ASSERT_EQ(a, c) << "segment " << k;
    EXPECT_TRUE(std::equal(e.bytes.begin() + static_cast<ptrdiff_t>(ours),
                           e.bytes.begin() + static_cast<ptrdiff_t>(ours + a),
                           b.data.begin() + static_cast<ptrdiff_t>(peer)))
        << "segment " << k;
    ours += a;
    peer += c;
  }
}

TEST(T1OpenJPEG, DecodesAndEncodesTheCodeBlocksOfOpj_compress) {
  if (std::system("command -v opj_compress > /dev/null 2>&1") != 0) GTEST_SKIP() << "opj_compress not installed";
  const rvxtest::Image img = rvxtest::readPhoto("chelsea.ppm");
  std::vector<uint8_t> grey(kN * kN);
  for (int y = 0; y < kN; ++y)
    for (int x = 0; x < kN; ++x) {
      const uint8_t* p = &img.pixels[(static_cast<size_t>(y + 100) * img.width + x + 200) * 3];
      grey[static_cast<size_t>(y * kN + x)] = static_cast<uint8_t>((77 * p[0] + 150 * p[1] + 29 * p[2] + 128) >> 8);
    }
  const std::string dir = testing::TempDir();
  const std::string pgm = dir + "/rvxj_t1_peer.pgm", j2k = dir + "/rvxj_t1_peer.j2k";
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
    int flags = 0;
    if (m & 1) flags |= rvxJ2KStyleBypass;
    if (m & 2) flags |= rvxJ2KStyleResetCtx;
    if (m & 4) flags |= rvxJ2KStyleTermAll;
    if (m & 8) flags |= rvxJ2KStyleVertCausal;
    if (m & 16) flags |= rvxJ2KDecCheckTerm;  // predictable termination can be checked
    if (m & 32) flags |= rvxJ2KStyleSegSymbol;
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
    expectSameCodeword(coef, kN, 0, b, m, flags);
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
  std::vector<uint8_t> grey(kN * kN);
  for (int y = 0; y < kN; ++y)
    for (int x = 0; x < kN; ++x) {
      const uint8_t* p = &img.pixels[(static_cast<size_t>(y + 150) * img.width + x + 220) * 3];
      grey[static_cast<size_t>(y * kN + x)] = static_cast<uint8_t>((77 * p[0] + 150 * p[1] + 29 * p[2] + 128) >> 8);
    }
  std::vector<int32_t> coef(kN * kN);
  for (int i = 0; i < kN * kN; ++i) coef[static_cast<size_t>(i)] = grey[static_cast<size_t>(i)] - 128;
  forward53(coef, kN);
  const std::string dir = testing::TempDir();
  const std::string pgm = dir + "/rvxj_t1_peer2.pgm", j2k = dir + "/rvxj_t1_peer2.j2k";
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
      expectSameCodeword(sub, 32, subband[k], b, m, flags);
    }
  }
  remove(pgm.c_str());
  remove(j2k.c_str());
}

}  // namespace
