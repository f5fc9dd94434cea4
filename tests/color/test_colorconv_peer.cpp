// The table-driven RGB <-> YCbCr planes against libjpeg-turbo's planar YUV
// encoder and decoder at 4:4:4, on a photograph mirrored out to a large odd
// size, with odd steps everywhere.
#include "color/colortest.h"

#ifdef RVXJ_HAVE_TURBOJPEG
#include <turbojpeg.h>

namespace {

// The photograph mirrored (not wrapped) out to w x h, as rows of `pitch` bytes.
std::vector<uint8_t> mirrored(const rvxtest::Image& img, int w, int h, int pitch) {
  std::vector<uint8_t> out(size_t(pitch) * h, 0);
  auto fold = [](int v, int n) {
    v %= 2 * n;
    return v < n ? v : 2 * n - 1 - v;
  };
  for (int r = 0; r < h; ++r)
    for (int x = 0; x < w; ++x)
      memcpy(&out[size_t(r) * pitch + 3 * x],
             &img.pixels[(size_t(fold(r, img.height)) * img.width + fold(x, img.width)) * 3], 3);
  return out;
}

}  // namespace

TEST(ColorPeer, MatchesTurboJpegPlanarYuv444) {
  const rvxtest::Image img = rvxtest::readPhoto("coffee.ppm");
  ASSERT_EQ(img.channels, 3);
  const int w = 1801, h = 1203, pitch = 3 * w + 5, stride = w + 3;
  const std::vector<uint8_t> rgb = mirrored(img, w, h, pitch);
  tjhandle enc = tjInitCompress(), dec = tjInitDecompress();
  ASSERT_TRUE(enc && dec);
  for (int pf : {TJPF_RGB, TJPF_BGR}) {
    // Forward: planes from both libraries, byte for byte (padding included).
    std::vector<uint8_t> ours[3], theirs[3];
    for (int i = 0; i < 3; ++i) {
      ours[i].assign(size_t(stride) * h, 0xEE);
      theirs[i].assign(size_t(stride) * h, 0xEE);
    }
    uint8_t* const d[3] = {ours[0].data(), ours[1].data(), ours[2].data()};
    unsigned char* t[3] = {theirs[0].data(), theirs[1].data(), theirs[2].data()};
    int strides[3] = {stride, stride, stride};
    const RvxStatus st = pf == TJPF_RGB ? rvxiRGBToYCbCr_JPEG_8u_C3P3R(rgb.data(), pitch, d, stride, {w, h})
                                        : rvxiBGRToYCbCr_JPEG_8u_C3P3R(rgb.data(), pitch, d, stride, {w, h});
    ASSERT_EQ(st, 0);
    ASSERT_EQ(tjEncodeYUVPlanes(enc, rgb.data(), w, pitch, h, pf, t, strides, TJSAMP_444, 0), 0)
        << tjGetErrorStr2(enc);
    for (int i = 0; i < 3; ++i)
      for (int r = 0; r < h; ++r)
        ASSERT_EQ(memcmp(&ours[i][size_t(r) * stride], &theirs[i][size_t(r) * stride], w), 0)
            << "plane " << i << " row " << r;
    // Inverse from the same planes.
    std::vector<uint8_t> back(size_t(pitch) * h, 0x11), peer(size_t(pitch) * h, 0x11);
    const uint8_t* const s[3] = {d[0], d[1], d[2]};
    const RvxStatus st2 = pf == TJPF_RGB ? rvxiYCbCrToRGB_JPEG_8u_P3C3R(s, stride, back.data(), pitch, {w, h})
                                         : rvxiYCbCrToBGR_JPEG_8u_P3C3R(s, stride, back.data(), pitch, {w, h});
    ASSERT_EQ(st2, 0);
    const unsigned char* ts[3] = {d[0], d[1], d[2]};
    ASSERT_EQ(tjDecodeYUVPlanes(dec, ts, strides, TJSAMP_444, peer.data(), w, pitch, h, pf, 0), 0)
        << tjGetErrorStr2(dec);
    for (int r = 0; r < h; ++r)
      ASSERT_EQ(memcmp(&back[size_t(r) * pitch], &peer[size_t(r) * pitch], 3 * w), 0) << "row " << r;
  }
  tjDestroy(enc);
  tjDestroy(dec);
}
#endif
