// MCU inverse conversions against libjpeg-turbo as a peer: a photograph is
// coded with 4:2:2 and 4:2:0 chroma (as YCbCr, and as YCCK from CMYK), then
// decoded twice by libjpeg-turbo without fancy up-sampling: once as raw
// component planes, once to interleaved RGB or CMYK.  The raw planes, level
// shifted into 8x8 blocks MCU by MCU, go through our MCU inverse; its pixels
// must lie within 1 of libjpeg-turbo's (it rounds the colour terms, we
// truncate them), and on the side that the truncation gives.
#include <gtest/gtest.h>
#include <stdio.h>

#include <jpeglib.h>

#include <algorithm>
#include <vector>

#include "common/testutil.h"
#include "rvxj.h"

namespace {

struct Coded {
  std::vector<uint8_t> bytes;
};

// Codes `px` (3 channels RGB or 4 channels CMYK) with the luminance (and K)
// component sampled hs x vs relative to chroma.
Coded encode(const std::vector<uint8_t>& px, int w, int h, bool cmyk, int hs, int vs) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr jerr;
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &out, &size);
  cinfo.image_width = w;
  cinfo.image_height = h;
  cinfo.input_components = cmyk ? 4 : 3;
  cinfo.in_color_space = cmyk ? JCS_CMYK : JCS_RGB;
  jpeg_set_defaults(&cinfo);
  if (cmyk) jpeg_set_colorspace(&cinfo, JCS_YCCK);
  jpeg_set_quality(&cinfo, 85, TRUE);
  for (int c = 0; c < cinfo.num_components; ++c) {
    const bool full = c == 0 || c == 3;
    cinfo.comp_info[c].h_samp_factor = full ? hs : 1;
    cinfo.comp_info[c].v_samp_factor = full ? vs : 1;
  }
  jpeg_start_compress(&cinfo, TRUE);
  const int stride = w * cinfo.input_components;
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(px.data() + size_t(cinfo.next_scanline) * stride);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  Coded c{std::vector<uint8_t>(out, out + size)};
  free(out);
  return c;
}

void startDecode(jpeg_decompress_struct& dinfo, jpeg_error_mgr& jerr, const Coded& c) {
  dinfo.err = jpeg_std_error(&jerr);
  jpeg_create_decompress(&dinfo);
  jpeg_mem_src(&dinfo, c.bytes.data(), c.bytes.size());
  jpeg_read_header(&dinfo, TRUE);
  dinfo.dct_method = JDCT_ISLOW;
  dinfo.do_fancy_upsampling = FALSE;
}

// libjpeg-turbo's own pixels: RGB, or CMYK from YCCK.
std::vector<uint8_t> decodePixels(const Coded& c, bool cmyk) {
  jpeg_decompress_struct dinfo;
  jpeg_error_mgr jerr;
  startDecode(dinfo, jerr, c);
  dinfo.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
  jpeg_start_decompress(&dinfo);
  const size_t stride = size_t(dinfo.output_width) * dinfo.output_components;
  std::vector<uint8_t> px(stride * dinfo.output_height);
  while (dinfo.output_scanline < dinfo.output_height) {
    JSAMPROW row = px.data() + dinfo.output_scanline * stride;
    jpeg_read_scanlines(&dinfo, &row, 1);
  }
  jpeg_finish_decompress(&dinfo);
  jpeg_destroy_decompress(&dinfo);
  return px;
}

// The decoded component planes before up-sampling and colour conversion.
struct Planes {
  int width[4], height[4], n;
  std::vector<uint8_t> p[4];
};

Planes decodeRaw(const Coded& c) {
  jpeg_decompress_struct dinfo;
  jpeg_error_mgr jerr;
  startDecode(dinfo, jerr, c);
  dinfo.raw_data_out = TRUE;
  jpeg_start_decompress(&dinfo);
  Planes pl;
  pl.n = dinfo.num_components;
  const int mcuRows = dinfo.max_v_samp_factor * DCTSIZE;
  std::vector<std::vector<JSAMPROW>> rows(pl.n);
  JSAMPARRAY arrays[4];
  for (int k = 0; k < pl.n; ++k) {
    const jpeg_component_info& ci = dinfo.comp_info[k];
    pl.width[k] = ci.width_in_blocks * DCTSIZE;
    pl.height[k] = ci.height_in_blocks * DCTSIZE;
    pl.p[k].resize(size_t(pl.width[k]) * pl.height[k]);
    rows[k].resize(ci.v_samp_factor * DCTSIZE);
    arrays[k] = rows[k].data();
  }
  for (unsigned y = 0; y < dinfo.output_height; y += mcuRows) {
    for (int k = 0; k < pl.n; ++k) {
      const int v = dinfo.comp_info[k].v_samp_factor * DCTSIZE;
      const size_t top = size_t(y) / mcuRows * v;
      for (int r = 0; r < v; ++r) rows[k][r] = pl.p[k].data() + (top + r) * pl.width[k];
    }
    jpeg_read_raw_data(&dinfo, arrays, mcuRows);
  }
  jpeg_finish_decompress(&dinfo);
  jpeg_destroy_decompress(&dinfo);
  return pl;
}

// Our pixels: every MCU's blocks cut from the planes, less 128, through `fn`.
std::vector<uint8_t> ourPixels(const Planes& pl, int w, int h, int hs, int vs,
                               RvxStatus (*fn)(const int16_t* const*, uint8_t*, int), int bpp) {
  std::vector<uint8_t> out(size_t(w) * h * bpp);
  std::vector<int16_t> blocks[4];
  for (int k = 0; k < pl.n; ++k) blocks[k].resize(64 * ((k == 0 || k == 3) ? hs * vs : 1));
  const int16_t* ptr[4] = {blocks[0].data(), blocks[1].data(), blocks[2].data(),
                           pl.n == 4 ? blocks[3].data() : nullptr};
  for (int my = 0; my < h / (8 * vs); ++my)
    for (int mx = 0; mx < w / (8 * hs); ++mx) {
      for (int k = 0; k < pl.n; ++k) {
        const int bw = (k == 0 || k == 3) ? hs : 1, bh = (k == 0 || k == 3) ? vs : 1;
        for (int b = 0; b < bw * bh; ++b)
          for (int e = 0; e < 64; ++e) {
            const int r = (my * bh + b / bw) * 8 + e / 8, c = (mx * bw + b % bw) * 8 + e % 8;
            blocks[k][64 * b + e] = int16_t(pl.p[k][size_t(r) * pl.width[k] + c] - 128);
          }
      }
      uint8_t* d = out.data() + (size_t(my) * 8 * vs * w + size_t(mx) * 8 * hs) * bpp;
      EXPECT_EQ(fn(ptr, d, w * bpp), rvxStatusOk);
    }
  return out;
}

struct PeerCase {
  const char* what;
  bool cmyk;
  int hs, vs;
  RvxStatus (*fn)(const int16_t* const*, uint8_t*, int);
};

}  // namespace

TEST(McuInverseLibjpeg, DecodedPlanesGivePeerPixels) {
  const rvxtest::Image img = rvxtest::readPhoto("coffee.ppm");
  ASSERT_EQ(img.channels, 3);
  const int w = img.width / 16 * 16, h = img.height / 16 * 16;
  std::vector<uint8_t> rgb(size_t(w) * h * 3), cmyk(size_t(w) * h * 4);
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < w; ++c) {
      const uint8_t* s = &img.pixels[(size_t(r) * img.width + c) * 3];
      uint8_t* d3 = &rgb[(size_t(r) * w + c) * 3];
      uint8_t* d4 = &cmyk[(size_t(r) * w + c) * 4];
      std::copy(s, s + 3, d3);
      for (int k = 0; k < 3; ++k) d4[k] = uint8_t(255 - s[k]);
      d4[3] = uint8_t((s[0] + 2 * s[1] + s[2]) / 8 + (r ^ c) % 32);  // some K detail of its own
    }
  const PeerCase cases[] = {
      {"YCbCr 4:2:2 to RGB", false, 2, 1, rvxiYCbCr422ToRGBLS_MCU_16s8u_P3C3R},
      {"YCbCr 4:2:0 to RGB", false, 2, 2, rvxiYCbCr411ToRGBLS_MCU_16s8u_P3C3R},
      {"YCCK 4:2:2 to CMYK", true, 2, 1, rvxiYCCK422ToCMYKLS_MCU_16s8u_P4C4R},
      {"YCCK 4:2:0 to CMYK", true, 2, 2, rvxiYCCK411ToCMYKLS_MCU_16s8u_P4C4R},
  };
  for (const PeerCase& pc : cases) {
    SCOPED_TRACE(pc.what);
    const Coded coded = encode(pc.cmyk ? cmyk : rgb, w, h, pc.cmyk, pc.hs, pc.vs);
    const std::vector<uint8_t> peer = decodePixels(coded, pc.cmyk);
    const Planes planes = decodeRaw(coded);
    ASSERT_EQ(planes.n, pc.cmyk ? 4 : 3);
    ASSERT_EQ(planes.width[1] * pc.hs, w);
    const std::vector<uint8_t> ours = ourPixels(planes, w, h, pc.hs, pc.vs, pc.fn, pc.cmyk ? 4 : 3);
    ASSERT_EQ(ours.size(), peer.size());
    // libjpeg-turbo adds half before the shift of each colour term and we
    // do not, with the same four constants: its colour bytes are ours or
    // one more (one less for the complemented C, M and Y); K is exact.
    const int bpp = pc.cmyk ? 4 : 3;
    size_t off = 0;
    for (size_t i = 0; i < ours.size(); ++i) {
      const int ch = int(i % bpp);
      int d = int(peer[i]) - int(ours[i]);
      if (pc.cmyk) d = ch == 3 ? 2 * d : -d;
      if ((d < 0 || d > 1) && off++ < 5)
        ADD_FAILURE() << "pixel " << i / bpp << " channel " << ch << ": ours " << int(ours[i]) << ", peer "
                      << int(peer[i]);
    }
    EXPECT_EQ(off, 0u);
  }
}
