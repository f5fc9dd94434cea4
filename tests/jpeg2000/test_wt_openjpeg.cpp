// Peer check with OpenJPEG: opj_compress codes a colour crop of a photograph
// losslessly (level shift, RCT, one level of the 5/3 wavelet) with the image
// placed at an offset on the reference grid, and opj_decompress decodes it
// at half resolution, which gives the inverse RCT of the three LL bands plus
// the level shift, clipped to 8 bits.  The same from our forward RCT and our
// 5/3 tile transform (subband-image form) must match sample for sample, at
// all four origin parities.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "common/testutil.h"
#include "rvxj.h"

namespace {

// Binary P6 with optional comment lines (OpenJPEG writes one).
bool ReadP6(const std::string& path, int* w, int* h, std::vector<uint8_t>* px) {
  std::ifstream f(path, std::ios::binary);
  std::string tok[4];
  int got = 0;
  while (got < 4 && f >> tok[got]) {
    if (tok[got][0] == '#') {
      std::string rest;
      std::getline(f, rest);
      continue;
    }
    ++got;
  }
  if (got < 4 || tok[0] != "P6" || tok[3] != "255") return false;
  *w = atoi(tok[1].c_str());
  *h = atoi(tok[2].c_str());
  f.get();
  px->resize(static_cast<size_t>(*w) * *h * 3);
  f.read(reinterpret_cast<char*>(px->data()), static_cast<std::streamsize>(px->size()));
  return static_cast<size_t>(f.gcount()) == px->size();
}

int64_t FloorDiv4(int64_t v) { return v >= 0 ? v / 4 : -((-v + 3) / 4); }

TEST(WTOpenJPEG, HalfResolutionDecodeIsOurLLBands) {
  if (std::system("command -v opj_compress > /dev/null 2>&1 && command -v opj_decompress > /dev/null 2>&1") != 0)
    GTEST_SKIP() << "OpenJPEG tools not installed";
  const rvxtest::Image img = rvxtest::readPhoto("coffee.ppm");
  ASSERT_GT(img.width, 0);
  const int W = 61, H = 45;
  const std::string dir = testing::TempDir();
  const std::string tag = std::to_string(getpid());  // other test runs share the directory
  const std::string ppm = dir + "/rvxj_wt_peer_" + tag + ".ppm", j2k = dir + "/rvxj_wt_peer_" + tag + ".j2k",
                    half = dir + "/rvxj_wt_peer_half_" + tag + ".ppm";
  std::vector<uint8_t> rgb(static_cast<size_t>(W) * H * 3);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      for (int k = 0; k < 3; ++k)
        rgb[(static_cast<size_t>(y) * W + x) * 3 + k] =
            img.pixels[(static_cast<size_t>(y + 120) * img.width + x + 250) * 3 + k];
  {
    std::ofstream f(ppm, std::ios::binary);
    f << "P6\n" << W << " " << H << "\n255\n";
    f.write(reinterpret_cast<const char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
  }
  const int origins[][2] = {{0, 0}, {3, 0}, {0, 5}, {7, 9}};
  for (const auto& o : origins) {
    SCOPED_TRACE(testing::Message() << "origin " << o[0] << "," << o[1]);
    const std::string enc = "opj_compress -i '" + ppm + "' -o '" + j2k + "' -n 2 -d " + std::to_string(o[0]) + "," +
                            std::to_string(o[1]) + " > /dev/null 2>&1";
    ASSERT_EQ(0, std::system(enc.c_str()));
    const std::string dec = "opj_decompress -i '" + j2k + "' -o '" + half + "' -r 1 > /dev/null 2>&1";
    ASSERT_EQ(0, std::system(dec.c_str()));
    int hw = 0, hh = 0;
    std::vector<uint8_t> peer;
    ASSERT_TRUE(ReadP6(half, &hw, &hh, &peer));

    // Ours: level shift, forward RCT in place, one 5/3 level per component.
    std::vector<int32_t> planes[3];
    for (int k = 0; k < 3; ++k) {
      planes[k].resize(static_cast<size_t>(W) * H);
      for (size_t i = 0; i < planes[k].size(); ++i) planes[k][i] = rgb[i * 3 + k] - 128;
    }
    int32_t* p3[3] = {planes[0].data(), planes[1].data(), planes[2].data()};
    ASSERT_EQ(rvxStatusOk, rvxiRCTFwd_JPEG2K_32s_P3IR(p3, W * 4, RvxiRoiSize{W, H}));
    const RvxiTileRect rect{o[0], o[1], W, H};
    const int lw = (o[0] & 1) ? W / 2 : (W + 1) / 2, lh = (o[1] & 1) ? H / 2 : (H + 1) / 2;
    ASSERT_EQ(lw, hw);
    ASSERT_EQ(lh, hh);
    int size = 0;
    ASSERT_EQ(rvxStatusOk, rvxiWTGetBufSize_B53_JPEG2K_32s_C1R(&rect, &size));
    std::vector<uint8_t> buf(size);
    std::vector<int32_t> ll[3];
    for (int k = 0; k < 3; ++k) {
      std::vector<int32_t> lh_((W - lw + 1) * (H + 1)), hl((W + 1) * (H + 1)), hh_((W + 1) * (H + 1));
      ll[k].resize(static_cast<size_t>(lw) * lh);
      int32_t* dst[4] = {ll[k].data(), lh_.data(), hl.data(), hh_.data()};
      const int steps[4] = {lw * 4, (W + 1) * 4, (W + 1) * 4, (W + 1) * 4};
      ASSERT_EQ(rvxStatusOk, rvxiWTFwd_B53_JPEG2K_32s_C1R(planes[k].data(), W * 4, &rect, dst, steps, buf.data()));
    }
    // The decoder's side: inverse RCT of the LL bands (Annex G.2), level
    // shift, clip to 8 bits.
    int mismatches = 0;
    for (int i = 0; i < lw * lh; ++i) {
      const int64_t y = ll[0][i], u = ll[1][i], v = ll[2][i];
      const int64_t g = y - FloorDiv4(u + v), r = v + g, b = u + g;
      const int64_t want[3] = {r, g, b};
      for (int k = 0; k < 3; ++k) {
        const int64_t e = std::min<int64_t>(255, std::max<int64_t>(0, want[k] + 128));
        if (e != peer[static_cast<size_t>(i) * 3 + k]) ++mismatches;
      }
    }
    EXPECT_EQ(0, mismatches);
  }
  remove(ppm.c_str());
  remove(j2k.c_str());
  remove(half.c_str());
}

}  // namespace
