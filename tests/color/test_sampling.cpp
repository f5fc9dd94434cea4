// Chroma down- and up-sampling against libjpeg-turbo's encoder planes and
// fancy-upsampled decoding, against the exact means, and the read sets of the
// plane forms with a guarded fixture.
#include <gtest/gtest.h>
#include <math.h>
#include <sanitizer/asan_interface.h>
#include <stdio.h>
#include <sys/mman.h>

// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>
#ifdef RVXJ_HAVE_TURBOJPEG
#include <turbojpeg.h>
#endif

#include <random>
#include <vector>

#include "common/testutil.h"
#include "rvxj.h"

namespace {

using Bytes = std::vector<uint8_t>;
using PlaneFn = RvxStatus (*)(const uint8_t*, int, RvxiRoiSize, uint8_t*, int, RvxiRoiSize);

// A w x h crop of a photograph as RGB pixels (a synthetic picture when the
// photograph is not there).
Bytes photo(int w, int h, int x0, int y0) {
  static const rvxtest::Image img = rvxtest::readPhoto("coffee.ppm");
  Bytes rgb(size_t(w) * h * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 3; ++c) {
        uint8_t v;
        if (img.channels == 3 && x0 + w <= img.width && y0 + h <= img.height)
          v = img.pixels[(size_t(y0 + y) * img.width + x0 + x) * 3 + c];
        else
          v = uint8_t((x * (3 + c) + y * (5 - c) + ((x * y) >> 3)) & 255);
        rgb[(size_t(y) * w + x) * 3 + c] = v;
      }
  return rgb;
}

// A plane of w x h samples with `border` samples of margin on every side,
// each row starting `step` bytes after the one before.
struct Plane {
  int w, h, border, step;
  Bytes buf;
  Plane(int w_, int h_, int border_ = 0, int extra = 0)
      : w(w_), h(h_), border(border_), step(w_ + 2 * border_ + extra),
        buf(size_t(step) * (h_ + 2 * border_)) {}
  uint8_t* at(int x, int y) { return &buf[size_t(y + border) * step + x + border]; }
  uint8_t* origin() { return at(0, 0); }
  // Copies the edge samples into the margin.
  void replicateBorder() {
    for (int y = -border; y < h + border; ++y)
      for (int x = -border; x < w + border; ++x) {
        const int cx = x < 0 ? 0 : x >= w ? w - 1 : x, cy = y < 0 ? 0 : y >= h ? h - 1 : y;
        *at(x, y) = *at(cx, cy);
      }
  }
};

void fillRandom(Bytes& b, std::mt19937& rng) {
  for (auto& v : b) v = uint8_t(rng());
}

// ---- libjpeg: compress RGB with given sampling, decode raw and to RGB ----

Bytes compressJpeg(const Bytes& rgb, int w, int h, int hSamp, int vSamp) {
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &out, &size);
  c.image_width = w;
  c.image_height = h;
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 88, TRUE);
  c.comp_info[0].h_samp_factor = hSamp;
  c.comp_info[0].v_samp_factor = vSamp;
  for (int i = 1; i < 3; ++i) c.comp_info[i].h_samp_factor = c.comp_info[i].v_samp_factor = 1;
  jpeg_start_compress(&c, TRUE);
  while (c.next_scanline < c.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(&rgb[size_t(c.next_scanline) * w * 3]);
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  Bytes file(out, out + size);
  free(out);
  return file;
}

struct RawPlanes {
  int width[3], height[3], stride[3];  // meaningful size, row stride
  Bytes plane[3];
  const uint8_t* row(int c, int y) const { return &plane[c][size_t(y) * stride[c]]; }
};

// Opens `file`, lets `body` set the decoder up and read the image, and ends.
template <class Body>
void decode(const Bytes& file, Body body) {
  jpeg_decompress_struct d;
  jpeg_error_mgr err;
  d.err = jpeg_std_error(&err);
  jpeg_create_decompress(&d);
  jpeg_mem_src(&d, file.data(), file.size());
  jpeg_read_header(&d, TRUE);
  body(d);
  jpeg_finish_decompress(&d);
  jpeg_destroy_decompress(&d);
}

// The component planes as the file holds them, before any up-sampling.
RawPlanes decodeRaw(const Bytes& file) {
  RawPlanes p;
  decode(file, [&](jpeg_decompress_struct& d) {
    d.raw_data_out = TRUE;
    jpeg_start_decompress(&d);
    const int maxV = d.max_v_samp_factor;
    for (int c = 0; c < 3; ++c) {
      jpeg_component_info& ci = d.comp_info[c];
      p.width[c] = ci.downsampled_width;
      p.height[c] = ci.downsampled_height;
      p.stride[c] = ci.width_in_blocks * DCTSIZE;
      p.plane[c].resize(size_t(p.stride[c]) * d.total_iMCU_rows * ci.v_samp_factor * DCTSIZE);
    }
    std::vector<JSAMPROW> rows[3];
    while (d.output_scanline < d.output_height) {
      const int iMcu = d.output_scanline / (maxV * DCTSIZE);
      JSAMPARRAY arrays[3];
      for (int c = 0; c < 3; ++c) {
        const int n = d.comp_info[c].v_samp_factor * DCTSIZE;
        rows[c].resize(n);
        for (int i = 0; i < n; ++i) rows[c][i] = &p.plane[c][size_t(iMcu * n + i) * p.stride[c]];
        arrays[c] = rows[c].data();
      }
      jpeg_read_raw_data(&d, arrays, maxV * DCTSIZE);
    }
  });
  return p;
}

// RGB with libjpeg's fancy (triangle) up-sampling.
Bytes decodeRgb(const Bytes& file) {
  Bytes rgb;
  decode(file, [&](jpeg_decompress_struct& d) {
    d.out_color_space = JCS_RGB;
    d.do_fancy_upsampling = TRUE;
    jpeg_start_decompress(&d);
    rgb.resize(size_t(d.output_width) * d.output_height * 3);
    while (d.output_scanline < d.output_height) {
      JSAMPROW row = &rgb[size_t(d.output_scanline) * d.output_width * 3];
      jpeg_read_scanlines(&d, &row, 1);
    }
  });
  return rgb;
}

// JFIF 1.02 YCbCr to RGB (coefficients 1.402, 0.34414, 0.71414, 1.772) in
// 16-bit fixed point, rounded to nearest: the form a baseline decoder uses,
// checked against libjpeg's own decoding of a 4:4:4 file below.
void jfifToRgb(int y, int cb, int cr, uint8_t* rgb) {
  auto fix = [](double v) { return int(lround(v * 65536)); };
  auto clamp = [](int v) { return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v); };
  cb -= 128;
  cr -= 128;
  rgb[0] = clamp(y + ((fix(1.402) * cr + 32768) >> 16));
  rgb[1] = clamp(y + ((-fix(0.34414) * cb - fix(0.71414) * cr + 32768) >> 16));
  rgb[2] = clamp(y + ((fix(1.772) * cb + 32768) >> 16));
}

// ---- fixture for read sets: only the given rectangle is readable ----
//
// The rectangle's rows start at 8-byte boundaries and the bytes between them
// are poisoned for AddressSanitizer; the buffer ends with the rectangle's
// last byte, so a read before, after or between its rows is reported.  In
// builds without the sanitizer the gap bytes can still be changed to show
// they take no part.
class ReadFixture {
 public:
  ReadFixture(int cols, int rows) : cols_(cols), rows_(rows), step_((cols + 7) / 8 * 8 + 8) {
    size_ = size_t(step_) * (rows - 1) + cols;
    mem_ = new uint8_t[size_];
    poison(true);
  }
  ~ReadFixture() {
    poison(false);
    delete[] mem_;
  }
  uint8_t* at(int x, int y) { return mem_ + size_t(y) * step_ + x; }
  int step() const { return step_; }
  void fill(std::mt19937& rng, bool gapsToo) {
    for (int y = 0; y < rows_; ++y)
      for (int x = 0; x < (y + 1 < rows_ && gapsToo ? step_ : cols_); ++x) {
        if (x >= cols_) ASAN_UNPOISON_MEMORY_REGION(at(x, y), 1);
        *at(x, y) = uint8_t(rng());
      }
    poison(true);
  }
  void flipGaps() {
    poison(false);
    for (int y = 0; y + 1 < rows_; ++y)
      for (int x = cols_; x < step_; ++x) *at(x, y) = uint8_t(~*at(x, y));
    poison(true);
  }

 private:
  void poison(bool on) {
    for (int y = 0; y + 1 < rows_; ++y) {
      if (on)
        ASAN_POISON_MEMORY_REGION(at(cols_, y), step_ - cols_);
      else
        ASAN_UNPOISON_MEMORY_REGION(at(cols_, y), step_ - cols_);
    }
  }
  int cols_, rows_, step_;
  size_t size_;
  uint8_t* mem_;
};

int ceilHalf(int v) { return v / 2 + (v & 1); }

}  // namespace

// The row down-samplers on full-resolution chroma give libjpeg-turbo's 4:2:2
// and 4:2:0 chroma planes exactly, odd sizes included: an odd width takes the
// last sample twice, an odd height repeats the last row.
TEST(Sampling, RowDownMatchesTurboJpegPlanes) {
#ifndef RVXJ_HAVE_TURBOJPEG
  GTEST_SKIP() << "libturbojpeg not found";
#else
  tjhandle tj = tjInitCompress();
  ASSERT_NE(tj, nullptr);
  auto encode = [&](const Bytes& rgb, int w, int h, int samp, Bytes planes[3]) {
    unsigned char* ptr[3];
    for (int c = 0; c < 3; ++c) {
      planes[c].assign(size_t(tjPlaneWidth(c, w, samp)) * tjPlaneHeight(c, h, samp), 0);
      ptr[c] = planes[c].data();
    }
    return tjEncodeYUVPlanes(tj, rgb.data(), w, 0, h, TJPF_RGB, ptr, nullptr, samp, 0);
  };
  const std::pair<int, int> sizes[] = {{64, 48}, {203, 135}, {1, 1}, {2, 3}, {3, 2}, {17, 9}, {96, 1}};
  for (auto [w, h] : sizes) {
    const Bytes rgb = photo(w, h, 130, 90);
    Bytes full[3], p422[3], p420[3];
    ASSERT_EQ(encode(rgb, w, h, TJSAMP_444, full), 0);
    ASSERT_EQ(encode(rgb, w, h, TJSAMP_422, p422), 0);
    ASSERT_EQ(encode(rgb, w, h, TJSAMP_420, p420), 0);
    const int cw = ceilHalf(w);
    for (int c = 1; c < 3; ++c) {
      for (int y = 0; y < h; ++y) {
        Bytes src(full[c].begin() + size_t(y) * w, full[c].begin() + size_t(y + 1) * w), out(cw);
        ASSERT_EQ(rvxiSampleDownRowH2V1_Box_JPEG_8u_C1(src.data(), w, out.data()), 0);
        ASSERT_TRUE(std::equal(out.begin(), out.end(), p422[c].begin() + size_t(y) * cw))
            << "4:2:2 " << w << "x" << h << " component " << c << " row " << y;
      }
      for (int y = 0; y < ceilHalf(h); ++y) {
        const int y2 = std::min(2 * y + 1, h - 1);
        Bytes s1(full[c].begin() + size_t(2 * y) * w, full[c].begin() + size_t(2 * y + 1) * w);
        Bytes s2(full[c].begin() + size_t(y2) * w, full[c].begin() + size_t(y2 + 1) * w), out(cw);
        ASSERT_EQ(rvxiSampleDownRowH2V2_Box_JPEG_8u_C1(s1.data(), s2.data(), w, out.data()), 0);
        ASSERT_TRUE(std::equal(out.begin(), out.end(), p420[c].begin() + size_t(y) * cw))
            << "4:2:0 " << w << "x" << h << " component " << c << " row " << y;
      }
    }
  }
  tjDestroy(tj);
#endif
}

// The row up-samplers followed by the colour conversion reproduce libjpeg's
// decoding with fancy up-sampling of 4:2:2 and 4:2:0 files, from the file's
// raw planes: with a test-side JFIF formula (checked on a 4:4:4 file first)
// and with the library's rvxiYCbCrToRGB_JPEG_8u_P3C3R.  At the top and bottom
// edges the near row serves as its own far row.
TEST(Sampling, RowUpReproducesFancyUpsampledDecoding) {
  const std::pair<int, int> sizes[] = {{160, 96}, {203, 135}, {1, 1}, {2, 2}, {33, 17}};
  for (auto [w, h] : sizes) {
    const Bytes rgb = photo(w, h, 40, 200);
    // The colour conversion alone, on a 4:4:4 file.
    {
      const Bytes file = compressJpeg(rgb, w, h, 1, 1);
      const RawPlanes p = decodeRaw(file);
      const Bytes want = decodeRgb(file);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          uint8_t got[3];
          jfifToRgb(p.row(0, y)[x], p.row(1, y)[x], p.row(2, y)[x], got);
          ASSERT_TRUE(memcmp(got, &want[(size_t(y) * w + x) * 3], 3) == 0) << "4:4:4 at " << x << "," << y;
        }
    }
    for (int vSamp : {1, 2}) {
      const Bytes file = compressJpeg(rgb, w, h, 2, vSamp);
      const RawPlanes p = decodeRaw(file);
      const Bytes want = decodeRgb(file);
      const int cw = p.width[1], ch = p.height[1];
      ASSERT_EQ(cw, ceilHalf(w));
      Bytes up[3] = {Bytes(2 * cw), Bytes(2 * cw), Bytes(2 * cw)};
      for (int y = 0; y < h; ++y) {
        for (int c = 1; c < 3; ++c) {
          // Exact-size copies of the rows: nothing past them is read.
          if (vSamp == 1) {
            Bytes s(p.row(c, y), p.row(c, y) + cw);
            ASSERT_EQ(rvxiSampleUpRowH2V1_Triangle_JPEG_8u_C1(s.data(), cw, up[c].data()), 0);
          } else {
            const int nearRow = y / 2;
            int farRow = (y & 1) ? nearRow + 1 : nearRow - 1;
            if (farRow < 0 || farRow >= ch) farRow = nearRow;
            Bytes n(p.row(c, nearRow), p.row(c, nearRow) + cw), f(p.row(c, farRow), p.row(c, farRow) + cw);
            ASSERT_EQ(rvxiSampleUpRowH2V2_Triangle_JPEG_8u_C1(n.data(), f.data(), cw, up[c].data()), 0);
          }
        }
        for (int x = 0; x < w; ++x) {
          uint8_t got[3];
          jfifToRgb(p.row(0, y)[x], up[1][x], up[2][x], got);
          ASSERT_TRUE(memcmp(got, &want[(size_t(y) * w + x) * 3], 3) == 0)
              << (vSamp == 1 ? "4:2:2 " : "4:2:0 ") << w << "x" << h << " at " << x << "," << y;
        }
        // The library's own colour conversion on the same row (one row: the
        // step is not used).
        const uint8_t* planes[3] = {p.row(0, y), up[1].data(), up[2].data()};
        Bytes lib(size_t(w) * 3);
        ASSERT_EQ(rvxiYCbCrToRGB_JPEG_8u_P3C3R(planes, p.stride[0], lib.data(), w * 3, {w, 1}), 0);
        ASSERT_TRUE(std::equal(lib.begin(), lib.end(), want.begin() + size_t(y) * w * 3))
            << "library conversion, " << (vSamp == 1 ? "4:2:2 " : "4:2:0 ") << w << "x" << h << " row " << y;
      }
    }
  }
}

// The plane down-samplers give the mean rounded up; every alignment and
// length of row takes the vector and the scalar path.
TEST(Sampling, PlaneDownIsTheCeilingOfTheMean) {
  std::mt19937 rng(1);
  for (int w : {1, 2, 6, 7, 15, 16, 17, 31, 32, 33, 47, 64, 100})
    for (int h : {1, 2, 3})
      for (int off = 0; off < 16; ++off) {
        Plane src(2 * w + 3, 2 * h + 1, 0, off), dst(w, h, 0, 16);
        fillRandom(src.buf, rng);
        if (off % 3 == 0)  // extremes, where a wrong carry would show
          for (auto& v : src.buf) v = (v & 1) ? 255 : 254;
        for (int down2 = 0; down2 < 2; ++down2) {
          Bytes before = dst.buf;
          uint8_t* d = dst.buf.data() + off;  // every destination alignment
          const int sh = down2 ? 2 * h : h;
          const RvxStatus st = (down2 ? rvxiSampleDownH2V2_JPEG_8u_C1R : rvxiSampleDownH2V1_JPEG_8u_C1R)(
              src.origin() + off % 2, src.step, {2 * w, sh}, d, dst.step, {w, h});
          ASSERT_EQ(st, 0);
          for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
              const uint8_t* s = src.origin() + off % 2;
              double sum = 0;
              int n = 0;
              for (int dy = 0; dy <= down2; ++dy, n += 2)
                sum += s[size_t((1 + down2) * y + dy) * src.step + 2 * x] + s[size_t((1 + down2) * y + dy) * src.step + 2 * x + 1];
              ASSERT_EQ(d[size_t(y) * dst.step + x], int(ceil(sum / n))) << w << "x" << h << " off " << off;
            }
          // Nothing else in the destination changes.
          for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) before[off + size_t(y) * dst.step + x] = d[size_t(y) * dst.step + x];
          ASSERT_EQ(before, dst.buf);
        }
      }
}

// Values from the arithmetic of each form: rounding directions and ties.
TEST(Sampling, KnownValues) {
  auto down1 = [](std::vector<uint8_t> s) {
    uint8_t d = 0;
    EXPECT_EQ(rvxiSampleDownH2V1_JPEG_8u_C1R(s.data(), 2, {2, 1}, &d, 1, {1, 1}), 0);
    return int(d);
  };
  auto down2 = [](std::vector<uint8_t> s) {
    uint8_t d = 0;
    EXPECT_EQ(rvxiSampleDownH2V2_JPEG_8u_C1R(s.data(), 2, {2, 2}, &d, 1, {1, 1}), 0);
    return int(d);
  };
  EXPECT_EQ(down1({0, 1}), 1);
  EXPECT_EQ(down1({254, 255}), 255);
  EXPECT_EQ(down1({255, 255}), 255);
  EXPECT_EQ(down2({0, 0, 0, 1}), 1);
  EXPECT_EQ(down2({1, 1, 1, 2}), 2);
  EXPECT_EQ(down2({255, 255, 255, 255}), 255);
  EXPECT_EQ(down2({0, 0, 0, 0}), 0);

  uint8_t out[8];
  const uint8_t r1[] = {1, 2, 1, 2};
  ASSERT_EQ(rvxiSampleDownRowH2V1_Box_JPEG_8u_C1(r1, 4, out), 0);
  EXPECT_EQ(out[0], 1);  // halfway goes down at even outputs
  EXPECT_EQ(out[1], 2);  // and up at odd ones
  const uint8_t a[] = {1, 2, 1, 2}, b[] = {1, 2, 1, 2};
  ASSERT_EQ(rvxiSampleDownRowH2V2_Box_JPEG_8u_C1(a, b, 4, out), 0);
  EXPECT_EQ(out[0], 1);
  EXPECT_EQ(out[1], 2);

  const uint8_t ramp[] = {0, 255};
  ASSERT_EQ(rvxiSampleUpRowH2V1_Triangle_JPEG_8u_C1(ramp, 2, out), 0);
  EXPECT_EQ(std::vector<int>(out, out + 4), (std::vector<int>{0, 64, 191, 255}));
  ASSERT_EQ(rvxiSampleUpRowH2V2_Triangle_JPEG_8u_C1(ramp, ramp, 2, out), 0);
  EXPECT_EQ(std::vector<int>(out, out + 4), (std::vector<int>{0, 64, 191, 255}));
  // The plane form with border samples 0 on the left and 255 on the right.
  const uint8_t bordered[] = {0, 0, 255, 255};
  ASSERT_EQ(rvxiSampleUpH2V1_JPEG_8u_C1R(bordered + 1, 4, {2, 1}, out, 4, {4, 1}), 0);
  EXPECT_EQ(std::vector<int>(out, out + 4), (std::vector<int>{0, 64, 191, 255}));
  // Ties: 3 s[i] + s[i-1] = 6 gives 1 at an even output; 3 s[i] + s[i+1] = 6
  // gives 2 at an odd one.
  const uint8_t tie[] = {3, 1, 3};
  ASSERT_EQ(rvxiSampleUpH2V1_JPEG_8u_C1R(tie + 1, 3, {1, 1}, out, 2, {2, 1}), 0);
  EXPECT_EQ(out[0], 1);
  EXPECT_EQ(out[1], 2);
  // H2V2 ties: 3 c(i) + c(i-1) = 40 gives 3 at an even output, 2 at an odd one.
  const uint8_t twoRows[] = {4, 2, 4};  // near = far: c = 16, 8, 16
  ASSERT_EQ(rvxiSampleUpRowH2V2_Triangle_JPEG_8u_C1(twoRows, twoRows, 3, out), 0);
  EXPECT_EQ(out[2], 3);  // (40 + 8) >> 4
  EXPECT_EQ(out[3], 2);  // (40 + 7) >> 4
  // Width 1.
  const uint8_t seven = 7, ten = 10, twenty = 20;
  ASSERT_EQ(rvxiSampleUpRowH2V1_Triangle_JPEG_8u_C1(&seven, 1, out), 0);
  EXPECT_EQ(out[0], 7);
  EXPECT_EQ(out[1], 7);
  ASSERT_EQ(rvxiSampleUpRowH2V2_Triangle_JPEG_8u_C1(&ten, &twenty, 1, out), 0);
  EXPECT_EQ(out[0], 13);
  EXPECT_EQ(out[1], 12);
  // A constant plane with a constant border stays constant.
  Plane flat(5, 4, 1);
  std::fill(flat.buf.begin(), flat.buf.end(), 77);
  uint8_t big[10 * 8];
  ASSERT_EQ(rvxiSampleUpH2V2_JPEG_8u_C1R(flat.origin(), flat.step, {5, 4}, big, 10, {10, 8}), 0);
  for (uint8_t v : big) ASSERT_EQ(v, 77);
}

// With copies of the edge samples as their border, the plane up-samplers
// give what the row forms give, row by row; the far row at the top and the
// bottom is the near row itself.
TEST(Sampling, PlaneUpWithReplicatedBorderEqualsRowForms) {
  std::mt19937 rng(2);
  for (int W : {1, 2, 3, 4, 9, 16, 33})
    for (int H : {1, 2, 3, 6, 7}) {
      const int cw = ceilHalf(W);
      for (int twoD = 0; twoD < 2; ++twoD) {
        const int ch = twoD ? ceilHalf(H) : H;
        Plane src(cw, ch, 1, 3);
        fillRandom(src.buf, rng);
        src.replicateBorder();
        Plane dst(W, H, 0, 5);
        ASSERT_EQ((twoD ? rvxiSampleUpH2V2_JPEG_8u_C1R : rvxiSampleUpH2V1_JPEG_8u_C1R)(
                      src.origin(), src.step, {cw, ch}, dst.origin(), dst.step, {W, H}),
                  0);
        Bytes row(2 * cw);
        for (int y = 0; y < H; ++y) {
          if (twoD) {
            const int n = y / 2;
            int f = (y & 1) ? n + 1 : n - 1;
            if (f < 0 || f >= ch) f = n;
            ASSERT_EQ(rvxiSampleUpRowH2V2_Triangle_JPEG_8u_C1(src.at(0, n), src.at(0, f), cw, row.data()), 0);
          } else {
            ASSERT_EQ(rvxiSampleUpRowH2V1_Triangle_JPEG_8u_C1(src.at(0, y), cw, row.data()), 0);
          }
          ASSERT_TRUE(std::equal(row.begin(), row.begin() + W, dst.at(0, y)))
              << (twoD ? "H2V2 " : "H2V1 ") << W << "x" << H << " row " << y;
        }
      }
    }
}

// The row up-samplers against a transcription of their stated rule, at every
// width up to 100 and some longer ones (each vector step, the steps that
// reuse the next columns' sums, and every tail), on random, two-level and
// ramp rows; the sources are exact-size copies and the destination has
// guard bytes on both sides.
TEST(Sampling, RowUpFormsEqualTheirRuleAtEveryWidth) {
  std::mt19937 rng(9);
  std::vector<int> widths;
  for (int w = 1; w <= 100; ++w) widths.push_back(w);
  for (int w : {127, 128, 129, 255, 256, 257, 1023, 1024, 1025, 2049}) widths.push_back(w);
  for (int w : widths)
    for (int kind = 0; kind < 3; ++kind) {
      Bytes n(w), f(w);
      for (int i = 0; i < w; ++i) {
        n[i] = kind == 0 ? uint8_t(rng()) : kind == 1 ? uint8_t(rng() & 1 ? 255 : 0) : uint8_t(7 * i + 3);
        f[i] = kind == 0 ? uint8_t(rng()) : kind == 1 ? uint8_t(rng() & 1 ? 255 : 0) : uint8_t(250 - 5 * i);
      }
      // c(i) = 3 near + far, the ends of the row repeated.
      auto c = [&](int i) { i = i < 0 ? 0 : i >= w ? w - 1 : i; return 3 * n[i] + f[i]; };
      auto s = [&](int i) { i = i < 0 ? 0 : i >= w ? w - 1 : i; return int(n[i]); };
      Bytes want2(2 * w), want1(2 * w);
      for (int i = 0; i < w; ++i) {
        want2[2 * i] = uint8_t((3 * c(i) + c(i - 1) + 8) >> 4);
        want2[2 * i + 1] = uint8_t((3 * c(i) + c(i + 1) + 7) >> 4);
        want1[2 * i] = uint8_t((3 * s(i) + s(i - 1) + 1) >> 2);
        want1[2 * i + 1] = uint8_t((3 * s(i) + s(i + 1) + 2) >> 2);
      }
      Bytes out(2 * w + 32, 0xC3);
      ASSERT_EQ(rvxiSampleUpRowH2V2_Triangle_JPEG_8u_C1(n.data(), f.data(), w, out.data() + 16), 0);
      ASSERT_TRUE(std::equal(want2.begin(), want2.end(), out.begin() + 16)) << "H2V2 width " << w << " kind " << kind;
      for (int i = 0; i < 16; ++i) ASSERT_TRUE(out[i] == 0xC3 && out[16 + 2 * w + i] == 0xC3) << "H2V2 width " << w;
      std::fill(out.begin(), out.end(), uint8_t(0x3C));
      ASSERT_EQ(rvxiSampleUpRowH2V1_Triangle_JPEG_8u_C1(n.data(), w, out.data() + 16), 0);
      ASSERT_TRUE(std::equal(want1.begin(), want1.end(), out.begin() + 16)) << "H2V1 width " << w << " kind " << kind;
      for (int i = 0; i < 16; ++i) ASSERT_TRUE(out[i] == 0x3C && out[16 + 2 * w + i] == 0x3C) << "H2V1 width " << w;
    }
}

// A region inside a larger plane takes its real neighbours as its border: it
// up-samples to the same samples as the matching window of the whole plane.
TEST(Sampling, PlaneUpOfAnInnerRegionEqualsTheWindow) {
  std::mt19937 rng(4);
  const int sw = 20, sh = 14;
  Plane src(sw, sh, 1);
  fillRandom(src.buf, rng);
  src.replicateBorder();
  for (int twoD = 0; twoD < 2; ++twoD) {
    auto fn = twoD ? rvxiSampleUpH2V2_JPEG_8u_C1R : rvxiSampleUpH2V1_JPEG_8u_C1R;
    const int fullH = twoD ? 2 * sh : sh;
    Plane whole(2 * sw, fullH);
    ASSERT_EQ(fn(src.origin(), src.step, {sw, sh}, whole.origin(), whole.step, {2 * sw, fullH}), 0);
    for (int ox : {1, 4, 7})
      for (int oy : {1, 3, 6})
        for (int W : {1, 2, 5, 10})
          for (int H : {1, 2, 3, 8}) {
            const int cw = ceilHalf(W), ch = twoD ? ceilHalf(H) : H;
            Plane part(W, H);
            ASSERT_EQ(fn(src.at(ox, oy), src.step, {cw, ch}, part.origin(), part.step, {W, H}), 0);
            const int wy = twoD ? 2 * oy : oy;
            for (int y = 0; y < H; ++y)
              ASSERT_TRUE(std::equal(part.at(0, y), part.at(0, y) + W, whole.at(2 * ox, wy + y)))
                  << ox << "," << oy << " " << W << "x" << H << (twoD ? " H2V2" : " H2V1");
          }
  }
}

// Each plane form reads exactly the samples its destination needs: the
// region, and for the up-samplers column -1, column W/2 for an even W, and
// for H2V2 row -1 and row H/2 for an even H.
TEST(Sampling, PlaneFormsReadOnlyTheirSourceSamples) {
  std::mt19937 rng(9);
  struct Form {
    const char* name;
    PlaneFn fn;
    bool up;
    int rowsPerRow;  // down: source rows per destination row
  } forms[] = {{"DownH2V1", rvxiSampleDownH2V1_JPEG_8u_C1R, false, 1},
               {"DownH2V2", rvxiSampleDownH2V2_JPEG_8u_C1R, false, 2},
               {"UpH2V1", rvxiSampleUpH2V1_JPEG_8u_C1R, true, 1},
               {"UpH2V2", rvxiSampleUpH2V2_JPEG_8u_C1R, true, 2}};
  for (const Form& f : forms)
    for (int W : {1, 2, 3, 8, 17, 40})
      for (int H : {1, 2, 3, 4}) {
        int cols, rows, x0 = 0, y0 = 0, rw, rh;  // readable rectangle, region origin in it
        if (!f.up) {
          rw = cols = 2 * W;
          rh = rows = f.rowsPerRow * H;
        } else {
          rw = ceilHalf(W);
          rh = f.rowsPerRow == 2 ? ceilHalf(H) : H;
          x0 = 1;
          cols = 1 + rw + (W % 2 == 0);
          if (f.rowsPerRow == 2) {
            y0 = 1;
            rows = 1 + rh + (H % 2 == 0);
          } else {
            rows = rh;
          }
        }
        ReadFixture src(cols, rows);
        src.fill(rng, true);
        Plane a(W, H), b(W, H);
        ASSERT_EQ(f.fn(src.at(x0, y0), src.step(), {rw, rh}, a.origin(), a.step, {W, H}), 0) << f.name;
        src.flipGaps();
        ASSERT_EQ(f.fn(src.at(x0, y0), src.step(), {rw, rh}, b.origin(), b.step, {W, H}), 0) << f.name;
        ASSERT_EQ(a.buf, b.buf) << f.name << " " << W << "x" << H;
      }
}

// The row-parallel plane forms give the same output for every worker count;
// they ask for the count once per call, the other forms never.
TEST(Sampling, ThreadCountAndThreadQueries) {
  rvxtest::CoreControls restore;
  std::mt19937 rng(6);
  const int W = 1000, H = 131;  // 131000 destination samples: a team of up to four
  Plane src(2 * W, 2 * H, 1);
  fillRandom(src.buf, rng);
  struct Form {
    PlaneFn fn;
    bool parallel;
  } forms[] = {{rvxiSampleDownH2V1_JPEG_8u_C1R, true},
               {rvxiSampleDownH2V2_JPEG_8u_C1R, true},
               {rvxiSampleUpH2V1_JPEG_8u_C1R, false},
               {rvxiSampleUpH2V2_JPEG_8u_C1R, true}};
  for (const Form& f : forms) {
    Bytes first;
    for (int n : {1, 2, 3, 8, 0}) {
      rvxcoreTestSetNumThreads(n);
      Plane dst(W, H);
      rvxcoreTestResetNumThreadsCalls();
      ASSERT_EQ(f.fn(src.origin(), src.step, {2 * W, 2 * H}, dst.origin(), dst.step, {W, H}), 0);
      EXPECT_EQ(rvxcoreTestNumThreadsCalls(), f.parallel ? 1 : 0);
      if (first.empty())
        first = dst.buf;
      else
        ASSERT_EQ(first, dst.buf) << n << " threads";
    }
  }
  rvxcoreTestResetNumThreadsCalls();
  uint8_t s[8] = {1, 2, 3, 4, 5, 6, 7, 8}, d[16];
  rvxiSampleDownRowH2V1_Box_JPEG_8u_C1(s, 8, d);
  rvxiSampleDownRowH2V2_Box_JPEG_8u_C1(s, s, 8, d);
  rvxiSampleUpRowH2V1_Triangle_JPEG_8u_C1(s, 8, d);
  rvxiSampleUpRowH2V2_Triangle_JPEG_8u_C1(s, s, 8, d);
  EXPECT_EQ(rvxcoreTestNumThreadsCalls(), 0);
}

// Row addresses are formed in pointer width: rows 2 GiB and more from the
// start of a plane (a sparse mapping; only the rows used are touched).
TEST(Sampling, RowOffsetsBeyond2GiB) {
  const int step = 1 << 30;
  const size_t span = size_t(step) * 4 + 4096;
  void* map = mmap(nullptr, 2 * span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (map == MAP_FAILED) GTEST_SKIP() << "no sparse mapping of 8 GiB";
  uint8_t* src = static_cast<uint8_t*>(map) + 64;
  uint8_t* dst = src + span;
  for (int r = 0; r < 4; ++r)
    for (int x = -1; x < 9; ++x) src[size_t(r) * step + x] = uint8_t(40 * r + 3 * x + 1);
  auto srcAt = [&](int r, int x) { return int(src[size_t(r) * step + x]); };
  auto dstAt = [&](int r, int x) { return int(dst[size_t(r) * step + x]); };
  ASSERT_EQ(rvxiSampleDownH2V1_JPEG_8u_C1R(src, step, {8, 3}, dst, step, {4, 3}), 0);
  EXPECT_EQ(dstAt(2, 1), (srcAt(2, 2) + srcAt(2, 3) + 1) >> 1);
  ASSERT_EQ(rvxiSampleDownH2V2_JPEG_8u_C1R(src, step, {8, 4}, dst, step, {4, 2}), 0);
  EXPECT_EQ(dstAt(1, 0), (srcAt(2, 0) + srcAt(2, 1) + srcAt(3, 0) + srcAt(3, 1) + 3) >> 2);
  ASSERT_EQ(rvxiSampleUpH2V1_JPEG_8u_C1R(src, step, {4, 3}, dst, step, {8, 3}), 0);
  EXPECT_EQ(dstAt(2, 0), (3 * srcAt(2, 0) + srcAt(2, -1) + 1) >> 2);
  ASSERT_EQ(rvxiSampleUpH2V2_JPEG_8u_C1R(src + step, step, {4, 2}, dst, step, {8, 3}), 0);
  // Output row 2: near row 1 of the region (row 2 of the mapping), far row 0.
  const int c0 = 3 * srcAt(2, 0) + srcAt(1, 0), cm = 3 * srcAt(2, -1) + srcAt(1, -1);
  EXPECT_EQ(dstAt(2, 0), (3 * c0 + cm + 8) >> 4);
  munmap(map, 2 * span);
}

// Checks in their order; the source region too small for the destination is
// refused after them.
TEST(Sampling, CheckOrderAndSourceSize) {
  uint8_t s[64 * 64] = {}, d[64 * 64] = {};
  uint8_t* sp = s + 65;  // room for a border
  struct Case {
    const char* name;
    PlaneFn fn;
    const uint8_t* src;
    int srcStep;
    RvxiRoiSize srcSize;
    uint8_t* dst;
    int dstStep;
    RvxiRoiSize dstSize;
    RvxStatus want;
  };
  const PlaneFn fns[] = {rvxiSampleDownH2V1_JPEG_8u_C1R, rvxiSampleDownH2V2_JPEG_8u_C1R,
                         rvxiSampleUpH2V1_JPEG_8u_C1R, rvxiSampleUpH2V2_JPEG_8u_C1R};
  for (PlaneFn fn : fns) {
    const Case generic[] = {
        {"null src before step", fn, nullptr, 0, {0, 0}, nullptr, 0, {0, 0}, -8},
        {"src step", fn, sp, 0, {0, 0}, nullptr, 0, {0, 0}, -14},
        {"src width", fn, sp, 64, {0, 4}, nullptr, 0, {0, 0}, -6},
        {"src height", fn, sp, 64, {4, -1}, nullptr, 0, {0, 0}, -6},
        {"null dst", fn, sp, 64, {4, 4}, nullptr, 0, {0, 0}, -8},
        {"dst step", fn, sp, 64, {4, 4}, d, -3, {0, 0}, -14},
        {"dst width", fn, sp, 64, {4, 4}, d, 64, {0, 1}, -6},
        {"dst height", fn, sp, 64, {4, 4}, d, 64, {1, 0}, -6},
        {"null dst before size", fn, sp, 64, {1, 1}, nullptr, 64, {40, 40}, -8},
    };
    for (const Case& c : generic)
      EXPECT_EQ(c.fn(c.src, c.srcStep, c.srcSize, c.dst, c.dstStep, c.dstSize), c.want) << c.name;
  }
  const Case size[] = {
      {"down1 exact", rvxiSampleDownH2V1_JPEG_8u_C1R, sp, 64, {10, 3}, d, 64, {5, 3}, 0},
      {"down1 narrow", rvxiSampleDownH2V1_JPEG_8u_C1R, sp, 64, {9, 3}, d, 64, {5, 3}, -6},
      {"down1 short", rvxiSampleDownH2V1_JPEG_8u_C1R, sp, 64, {10, 2}, d, 64, {5, 3}, -6},
      {"down1 huge width", rvxiSampleDownH2V1_JPEG_8u_C1R, sp, 64, {0x7FFFFFFF, 1}, d, 64, {0x40000000, 1}, -6},
      {"down2 exact", rvxiSampleDownH2V2_JPEG_8u_C1R, sp, 64, {10, 6}, d, 64, {5, 3}, 0},
      {"down2 narrow", rvxiSampleDownH2V2_JPEG_8u_C1R, sp, 64, {9, 6}, d, 64, {5, 3}, -6},
      {"down2 short", rvxiSampleDownH2V2_JPEG_8u_C1R, sp, 64, {10, 5}, d, 64, {5, 3}, -6},
      {"down2 huge height", rvxiSampleDownH2V2_JPEG_8u_C1R, sp, 64, {2, 0x7FFFFFFF}, d, 64, {1, 0x40000000}, -6},
      {"up1 exact", rvxiSampleUpH2V1_JPEG_8u_C1R, sp, 64, {3, 4}, d, 64, {5, 4}, 0},
      {"up1 narrow", rvxiSampleUpH2V1_JPEG_8u_C1R, sp, 64, {2, 4}, d, 64, {5, 4}, -6},
      {"up1 short", rvxiSampleUpH2V1_JPEG_8u_C1R, sp, 64, {3, 3}, d, 64, {5, 4}, -6},
      {"up2 exact", rvxiSampleUpH2V2_JPEG_8u_C1R, sp, 64, {3, 3}, d, 64, {6, 5}, 0},
      {"up2 narrow", rvxiSampleUpH2V2_JPEG_8u_C1R, sp, 64, {2, 3}, d, 64, {5, 5}, -6},
      {"up2 short", rvxiSampleUpH2V2_JPEG_8u_C1R, sp, 64, {3, 2}, d, 64, {6, 5}, -6},
  };
  for (const Case& c : size) {
    uint8_t before[sizeof d];
    memcpy(before, d, sizeof d);
    EXPECT_EQ(c.fn(c.src, c.srcStep, c.srcSize, c.dst, c.dstStep, c.dstSize), c.want) << c.name;
    if (c.want != 0) {
      EXPECT_EQ(memcmp(before, d, sizeof d), 0) << c.name;
    }
  }
  // Row forms: each pointer in order, then the width.
  uint8_t r[4] = {};
  EXPECT_EQ(rvxiSampleDownRowH2V1_Box_JPEG_8u_C1(nullptr, 0, r), -8);
  EXPECT_EQ(rvxiSampleDownRowH2V1_Box_JPEG_8u_C1(r, 2, nullptr), -8);
  EXPECT_EQ(rvxiSampleDownRowH2V1_Box_JPEG_8u_C1(r, 0, r), -6);
  EXPECT_EQ(rvxiSampleDownRowH2V2_Box_JPEG_8u_C1(r, nullptr, 0, r), -8);
  EXPECT_EQ(rvxiSampleDownRowH2V2_Box_JPEG_8u_C1(r, r, -1, r), -6);
  EXPECT_EQ(rvxiSampleUpRowH2V1_Triangle_JPEG_8u_C1(r, 1, nullptr), -8);
  EXPECT_EQ(rvxiSampleUpRowH2V1_Triangle_JPEG_8u_C1(r, 0, r), -6);
  EXPECT_EQ(rvxiSampleUpRowH2V2_Triangle_JPEG_8u_C1(nullptr, r, 0, r), -8);
  EXPECT_EQ(rvxiSampleUpRowH2V2_Triangle_JPEG_8u_C1(r, r, 0, r), -6);
}
