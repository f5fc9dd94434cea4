// The peer codec (libjpeg-turbo through its libjpeg API) with the settings
// that the example codec offers, and small image helpers for the end-to-end
// tests and the benchmark.
#ifndef RVXJ_TESTS_E2E_PEER_H
#define RVXJ_TESTS_E2E_PEER_H

#include <setjmp.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "../../examples/jpeg_codec.h"

namespace e2e {

// An owned image in the example codec's layout.
struct Img {
  int width = 0, height = 0, channels = 0;
  std::vector<uint8_t> px;
  JcImage view() const {
    JcImage v;
    v.width = width;
    v.height = height;
    v.channels = channels;
    v.pixels = const_cast<uint8_t*>(px.data());
    return v;
  }
  bool empty() const { return px.empty(); }
};

inline Img fromJc(JcImage* jc) {
  Img r;
  if (jc->pixels) {
    r.width = jc->width;
    r.height = jc->height;
    r.channels = jc->channels;
    r.px.assign(jc->pixels, jc->pixels + (size_t)jc->width * jc->height * jc->channels);
  }
  jcFreeImage(jc);
  return r;
}

// PSNR in dB over all samples (99 for identical images).
inline double psnr(const Img& a, const Img& b) {
  if (a.px.size() != b.px.size() || a.px.empty()) return -1;
  double sum = 0;
  for (size_t i = 0; i < a.px.size(); ++i) {
    double d = double(a.px[i]) - double(b.px[i]);
    sum += d * d;
  }
  return sum == 0 ? 99 : 10 * std::log10(255.0 * 255.0 * double(a.px.size()) / sum);
}

inline int maxDiff(const Img& a, const Img& b) {
  int m = 0;
  for (size_t i = 0; i < a.px.size() && i < b.px.size(); ++i) m = std::max(m, std::abs(a.px[i] - b.px[i]));
  return m;
}

// The number of samples that differ by more than `limit`.
inline size_t countAbove(const Img& a, const Img& b, int limit) {
  size_t n = 0;
  for (size_t i = 0; i < a.px.size() && i < b.px.size(); ++i) n += std::abs(a.px[i] - b.px[i]) > limit;
  return n;
}

// A region of an image; coordinates wrap around, mirroring the image at its
// edges, so regions larger than the image tile it without seams.
inline Img region(const Img& src, int x0, int y0, int w, int h) {
  Img r;
  if (src.empty()) return r;
  r.width = w;
  r.height = h;
  r.channels = src.channels;
  r.px.resize((size_t)w * h * src.channels);
  auto fold = [](int v, int n) {
    int p = v % (2 * n);
    if (p < 0) p += 2 * n;
    return p < n ? p : 2 * n - 1 - p;
  };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int sx = fold(x0 + x, src.width), sy = fold(y0 + y, src.height);
      memcpy(&r.px[((size_t)y * w + x) * src.channels], &src.px[((size_t)sy * src.width + sx) * src.channels],
             (size_t)src.channels);
    }
  return r;
}

// The luminance of an RGB image as a greyscale image (BT.601 weights).
inline Img toGrey(const Img& src) {
  Img r;
  r.width = src.width;
  r.height = src.height;
  r.channels = 1;
  r.px.resize((size_t)src.width * src.height);
  for (size_t i = 0; i < r.px.size(); ++i) {
    const uint8_t* p = &src.px[i * 3];
    r.px[i] = (uint8_t)((77 * p[0] + 150 * p[1] + 29 * p[2] + 128) >> 8);
  }
  return r;
}

// A synthetic image: smooth ramps, hard-edged bars and squares in saturated
// colours, and a patch of noise.
inline Img synthetic(int w, int h, int channels, uint32_t seed) {
  Img r;
  r.width = w;
  r.height = h;
  r.channels = channels;
  r.px.resize((size_t)w * h * channels);
  uint32_t s = seed;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < channels; ++c) {
        int v;
        if (y < h / 3) v = (x * 255) / (w > 1 ? w - 1 : 1) * (c + 1) % 256;  // ramps
        else if (y < 2 * h / 3) v = ((x / 7 + y / 5 + c) % 3) * 127;          // bars
        else {
          s = s * 1664525u + 1013904223u;
          v = (s >> 24);  // noise
        }
        r.px[((size_t)y * w + x) * channels + c] = (uint8_t)v;
      }
  return r;
}

struct Settings {
  int quality = 90;
  int sampling = JC_SAMPLING_420;  // colour images only
  bool progressive = false;
  bool optimize = false;
  int restart = 0;  // MCUs
  bool rgb = false;           // colour images: R, G, B components (an Adobe marker, ids 'R', 'G', 'B')
  bool forceBaseline = true;  // false: steps above 255 in 16-bit tables (quality 23 and below)
};

struct ErrorMgr {
  jpeg_error_mgr pub;
  jmp_buf jump;
};
inline void onError(j_common_ptr cinfo) { longjmp(reinterpret_cast<ErrorMgr*>(cinfo->err)->jump, 1); }
inline void quiet(j_common_ptr, int) {}

// Encodes with the peer: integer DCT, the Annex K tables scaled by the
// quality (baseline limits), the given sampling, optimised tables, restart
// interval and progressive script.  Empty on failure.
inline std::vector<uint8_t> peerEncode(const Img& img, const Settings& s) {
  jpeg_compress_struct c;
  ErrorMgr err;
  unsigned char* buf = nullptr;
  unsigned long size = 0;
  std::vector<uint8_t> out;
  c.err = jpeg_std_error(&err.pub);
  err.pub.error_exit = onError;
  err.pub.emit_message = quiet;  // e.g. the note on 16-bit tables
  if (setjmp(err.jump)) {
    jpeg_destroy_compress(&c);
    free(buf);
    return out;
  }
  jpeg_create_compress(&c);
  jpeg_mem_dest(&c, &buf, &size);
  c.image_width = (JDIMENSION)img.width;
  c.image_height = (JDIMENSION)img.height;
  c.input_components = img.channels;
  c.in_color_space = img.channels == 1 ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&c);
  if (img.channels == 3 && s.rgb) jpeg_set_colorspace(&c, JCS_RGB);
  jpeg_set_quality(&c, s.quality, s.forceBaseline ? TRUE : FALSE);
  c.dct_method = JDCT_ISLOW;
  if (img.channels == 3) {
    c.comp_info[0].h_samp_factor = s.sampling == JC_SAMPLING_444 ? 1 : 2;
    c.comp_info[0].v_samp_factor = s.sampling == JC_SAMPLING_420 ? 2 : 1;
    for (int k = 1; k < 3; ++k) c.comp_info[k].h_samp_factor = c.comp_info[k].v_samp_factor = 1;
  }
  c.optimize_coding = s.optimize ? TRUE : FALSE;
  c.restart_interval = (unsigned)s.restart;
  if (s.progressive) jpeg_simple_progression(&c);
  jpeg_start_compress(&c, TRUE);
  while (c.next_scanline < c.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(&img.px[(size_t)c.next_scanline * img.width * img.channels]);
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  out.assign(buf, buf + size);
  free(buf);
  return out;
}

// Decodes with the peer (integer inverse DCT; fancy: triangle-filter chroma
// up-sampling, otherwise chroma replication).  *warnings counts the corrupt-
// data warnings it raised.  Empty on failure.
inline Img peerDecode(const std::vector<uint8_t>& jpg, bool fancy, int* warnings = nullptr) {
  jpeg_decompress_struct d;
  ErrorMgr err;
  Img img;
  d.err = jpeg_std_error(&err.pub);
  err.pub.error_exit = onError;
  err.pub.emit_message = quiet;
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&d);
    return Img();
  }
  jpeg_create_decompress(&d);
  jpeg_mem_src(&d, jpg.data(), (unsigned long)jpg.size());
  jpeg_read_header(&d, TRUE);
  d.out_color_space = d.num_components == 1 ? JCS_GRAYSCALE : JCS_RGB;
  d.dct_method = JDCT_ISLOW;
  d.do_fancy_upsampling = fancy ? TRUE : FALSE;
  jpeg_start_decompress(&d);
  img.width = (int)d.output_width;
  img.height = (int)d.output_height;
  img.channels = d.output_components;
  img.px.resize((size_t)img.width * img.height * img.channels);
  while (d.output_scanline < d.output_height) {
    JSAMPROW row = &img.px[(size_t)d.output_scanline * img.width * img.channels];
    jpeg_read_scanlines(&d, &row, 1);
  }
  jpeg_finish_decompress(&d);
  if (warnings) *warnings = (int)err.pub.num_warnings;
  jpeg_destroy_decompress(&d);
  return img;
}

inline std::vector<uint8_t> ourEncode(const Img& img, const Settings& s, int frontEnd, int* status = nullptr) {
  JcEncodeParams p;
  jcDefaultEncodeParams(&p);
  p.quality = s.quality;
  p.sampling = s.sampling;
  p.progressive = s.progressive;
  p.optimize = s.optimize;
  p.restartInterval = s.restart;
  p.frontEnd = frontEnd;
  JcImage v = img.view();
  uint8_t* data = nullptr;
  size_t size = 0;
  int st = jcEncode(&v, &p, &data, &size);
  if (status) *status = st;
  std::vector<uint8_t> out;
  if (st == JC_OK) out.assign(data, data + size);
  free(data);
  return out;
}

inline Img ourDecode(const std::vector<uint8_t>& jpg, int backEnd, int* status = nullptr) {
  JcDecodeParams p;
  jcDefaultDecodeParams(&p);
  p.backEnd = backEnd;
  JcImage out;
  int st = jcDecode(jpg.data(), jpg.size(), &p, &out);
  if (status) *status = st;
  return fromJc(&out);
}

}  // namespace e2e

#endif
