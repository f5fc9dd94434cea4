// The photo core transform against libjpegxr's 4x4 core transform
// (strDCT4x4Stage1 forward, strIDCT4x4Stage1 inverse), bit for bit on
// random full-range blocks, through the whole-plane form of one block and
// through the area forms.
#include <gtest/gtest.h>
#include <stdint.h>

#include <random>
#include <vector>

#include "jpegxr/pct_util.h"

// libjpegxr's transform of one block in place; its 16 values in its own
// order (below).  Declared here: the library installs no header for them.
extern "C" void strDCT4x4Stage1(int* p);
extern "C" void strIDCT4x4Stage1(int* p);

namespace {

using namespace pcttest;

// The peer's value i is the sample at column kPeerPlace[i][0], row
// kPeerPlace[i][1] of the block.
constexpr int kPeerPlace[16][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {3, 0}, {2, 0}, {3, 1}, {2, 1},
                                   {0, 3}, {1, 3}, {0, 2}, {1, 2}, {3, 3}, {2, 3}, {3, 2}, {2, 2}};

// The peer applied to every 4x4 block of a dense width x height image.
std::vector<int32_t> peerImage(std::vector<int32_t> img, int width, int height, bool fwd) {
  for (int by = 0; by < height; by += 4)
    for (int bx = 0; bx < width; bx += 4) {
      int p[16];
      for (int i = 0; i < 16; ++i)
        p[i] = img[size_t(by + kPeerPlace[i][1]) * width + bx + kPeerPlace[i][0]];
      fwd ? strDCT4x4Stage1(p) : strIDCT4x4Stage1(p);
      for (int i = 0; i < 16; ++i)
        img[size_t(by + kPeerPlace[i][1]) * width + bx + kPeerPlace[i][0]] = p[i];
    }
  return img;
}

// Random blocks of one kind and direction through the plane of one block
// and the three area shapes, against the peer; `range` 0 is the full
// 32-bit range.
template <class T>
void checkAgainstPeer(const Kind<T>& k, double range, uint32_t seed) {
  std::mt19937 rng(seed);
  for (int fwd = 0; fwd < 2; ++fwd) {
    SCOPED_TRACE(std::string(k.name) + (fwd ? " forward" : " inverse"));
    for (int trial = 0; trial < 500; ++trial) {
      const std::vector<T> blk = randomSamples<T>(rng, 16, range);
      std::vector<T> one = blk;
      ASSERT_EQ(k.plane[fwd ? 0 : 1](one.data(), 4 * sizeof(T), RvxiRoiSize{4, 4}), rvxStatusOk);
      const std::vector<int32_t> want = peerImage(std::vector<int32_t>(blk.begin(), blk.end()), 4, 4, fwd);
      ASSERT_EQ(std::vector<int32_t>(one.begin(), one.end()), want) << "trial " << trial;
    }
    for (int shape : {k16x16, k8x16, k8x8}) {
      const int w = kShapeWidth[shape], h = kShapeHeight[shape];
      for (int trial = 0; trial < 40; ++trial) {
        Area<T> a(w, h, uint32_t(w * sizeof(T) + 4 * (trial % 3)));
        const std::vector<T> in = randomSamples<T>(rng, size_t(w) * h, range);
        a.load(in);
        ASSERT_EQ(k.area[shape][fwd ? 0 : 1](a.data(), a.step()), rvxStatusOk);
        const std::vector<T> got = a.dense();
        ASSERT_EQ(std::vector<int32_t>(got.begin(), got.end()),
                  peerImage(std::vector<int32_t>(in.begin(), in.end()), w, h, fwd))
            << "shape " << w << "x" << h << " trial " << trial;
        ASSERT_TRUE(a.outsideIntact());
      }
    }
  }
}

TEST(PctPeer, ThirtyTwoBitFormsMatchLibjpegxrOnFullRangeBlocks) {
  uint32_t seed = 1;
  for (const auto& k : kinds32s()) checkAgainstPeer(k, 0, seed++);
  // Ranges of photographs too, where no step wraps.
  for (const auto& k : kinds32s()) checkAgainstPeer(k, 1 << 20, seed++);
}

// The 16-bit form computes the 32-bit results while no step leaves 16
// bits, which holds within +-2^12.
TEST(PctPeer, SixteenBitFormMatchesLibjpegxrWithin2Pow12) {
  checkAgainstPeer(kind16s(), 1 << 12, 7);
}

}  // namespace
