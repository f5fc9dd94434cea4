// Lossless JPEG against a peer (the ffmpeg command-line tool): files that
// the library's predictors and encoders code are decoded by the peer to the
// source samples, for every predictor, several precisions and point
// transforms, one, three and four interleaved components and restart
// intervals; files that the peer's encoder writes (three sampled YCbCr
// components, or RGB and RGBA pixels all sampled 1x1) decode with the
// library to the peer's source samples.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "common/testutil.h"
#include "lossless/ljpeg.h"
#include "rvxj.h"

namespace {

// A photograph, cropped; without it a deterministic pattern.
struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
  uint8_t at(int x, int y, int c) const { return rgb[(size_t(y) * width + x) * 3 + c]; }
};

Picture picture(int w, int h) {
  Picture p;
  p.width = w;
  p.height = h;
  p.rgb.resize(size_t(w) * h * 3);
  const auto img = rvxtest::readPhoto("coffee.ppm");  // a crop at (100, 100)
  if (img.width < w + 100 || img.height < h + 100) throw std::runtime_error("coffee.ppm is too small");
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 3; ++c) {
        p.rgb[(size_t(y) * w + x) * 3 + c] = img.pixels[(size_t(y + 100) * img.width + x + 100) * 3 + c];
      }
  return p;
}

// Samples of `bits` bits (P - Pt) for component c: the picture scaled to
// the range, with random low bits below the 8 of the picture, and two rows
// that jump between 0 and the top of the range (the largest differences,
// which wrap at 16 bits).  With half16, row 2 jumps between 0 and 32768
// instead: at 16 bits the differences of category 16.
std::vector<int16_t> componentSamples(const Picture& pic, int c, int bits, std::mt19937& rng,
                                      bool half16 = false) {
  const int w = pic.width, h = pic.height;
  const int maxv = (1 << bits) - 1;
  std::vector<int16_t> s(size_t(w) * h);
  std::uniform_int_distribution<int> low(0, bits > 8 ? (1 << (bits - 8)) - 1 : 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int v = c < 3 ? pic.at(x, y, c) : (pic.at(x, y, 0) + pic.at(x, y, 1) + 1) / 2;
      v = bits >= 8 ? (v << (bits - 8)) | low(rng) : v >> (8 - bits);
      if (y == 2) v = (x % 2) ? 0 : (half16 ? 1 << (bits - 1) : maxv);
      if (y == 3) v = ((x / 3) % 2) ? maxv : 0;
      s[size_t(y) * w + x] = int16_t(uint16_t(v));
    }
  return s;
}

struct Case {
  int comps, precision, pointTransform, predictor, restartRows;
};

std::string name(const Case& k) {
  return std::to_string(k.comps) + " components, P " + std::to_string(k.precision) + ", Pt " +
         std::to_string(k.pointTransform) + ", predictor " + std::to_string(k.predictor) +
         ", restart rows " + std::to_string(k.restartRows);
}

std::vector<Case> peerCases() {
  std::vector<Case> cases;
  for (int p = 1; p <= 7; ++p) {
    cases.push_back({1, 8, 0, p, 0});
    cases.push_back({1, 16, 0, p, 0});
    cases.push_back({3, 8, 0, p, p == 3 ? 4 : 0});
  }
  cases.push_back({1, 12, 2, 4, 5});
  cases.push_back({1, 2, 0, 7, 0});
  cases.push_back({1, 5, 1, 6, 1});
  cases.push_back({1, 10, 1, 5, 0});
  cases.push_back({1, 16, 4, 7, 9});
  cases.push_back({1, 16, 15, 1, 0});
  cases.push_back({3, 12, 3, 6, 1});
  cases.push_back({3, 16, 0, 4, 0});
  cases.push_back({3, 6, 2, 1, 0});
  cases.push_back({4, 8, 1, 5, 7});
  cases.push_back({4, 12, 0, 7, 0});
  cases.push_back({4, 16, 2, 2, 3});
  return cases;
}

ljtest::Frame makeFrame(const Case& k, const Picture& pic, std::mt19937& rng, bool half16 = false) {
  ljtest::Frame fr;
  fr.width = pic.width;
  fr.height = pic.height;
  fr.precision = k.precision;
  fr.pointTransform = k.pointTransform;
  fr.predictor = k.predictor;
  fr.restartRows = k.restartRows;
  fr.tables = {ljtest::wideTable(), ljtest::otherTable()};
  // The predictors take samples as signed 16-bit values, so at 16 bits a
  // sample of 32768 or more counts as negative inside predictors 5, 6 and 7,
  // where the peer (and ISO/IEC 10918-1) take it as unsigned: those frames
  // keep their samples below 32768 for the peer.
  int bits = k.precision - k.pointTransform;
  if (bits == 16 && k.predictor >= 5 && !half16) bits = 15;
  for (int c = 0; c < k.comps; ++c) {
    fr.planes.push_back(componentSamples(pic, c, bits, rng, half16));
    fr.tableOf.push_back(c == 0 ? 0 : 1);
  }
  return fr;
}

// What the peer's raw output holds for sample s of component c, by its
// output pixel format as the peer reports it: grey formats hold the sample
// at the top of 8 or 16 bits; the colour formats hold it as decoded; both
// with the point transform undone (shifted up by Pt).
struct PeerLayout {
  int bytes = 0;                // per value
  std::vector<int> order;       // component of each value of a pixel
  bool grey = false;
};

bool peerLayout(const std::string& fmt, int comps, PeerLayout* l) {
  if (comps == 1 && fmt == "gray") *l = {1, {0}, true};
  else if (comps == 1 && fmt == "gray16le") *l = {2, {0}, true};
  else if (comps == 3 && fmt == "bgr24") *l = {1, {2, 1, 0}, false};
  else if (comps == 3 && fmt == "bgr48le") *l = {2, {2, 1, 0}, false};
  else if (comps == 4 && fmt == "abgr") *l = {1, {3, 2, 1, 0}, false};
  else if (comps == 4 && fmt == "rgba64le") *l = {2, {0, 1, 2, 3}, false};
  else return false;
  return true;
}

// Our own decoders, the Row and the One forms, give the frame's samples back.
void expectOwnDecodersGiveBack(const std::vector<uint8_t>& file, const ljtest::Frame& fr) {
  for (bool byRow : {true, false}) {
    ljtest::Frame back;
    std::string why;
    ASSERT_TRUE(ljtest::decodeFile(file, &back, byRow, &why)) << why;
    ASSERT_EQ(back.planes, fr.planes) << (byRow ? "row decoder" : "one decoder");
  }
}

}  // namespace

TEST(LosslessPeer, OurFilesDecodeWithPeer) {
  if (!ljtest::havePeer()) GTEST_SKIP() << "ffmpeg is not installed";
  const Picture pic = picture(61, 37);
  std::mt19937 rng(2024);
  ljtest::TempDir dir;
  ASSERT_FALSE(dir.path.empty());
  const std::vector<Case> cases = peerCases();
  std::vector<ljtest::Frame> frames;
  for (size_t n = 0; n < cases.size(); ++n) {
    const Case& k = cases[n];
    SCOPED_TRACE(name(k));
    frames.push_back(makeFrame(k, pic, rng));
    const ljtest::Frame& fr = frames.back();
    RvxStatus st;
    int category16 = 0;
    const std::vector<uint8_t> file = ljtest::encodeFile(fr, n % 2 == 0, &st, &category16);
    ASSERT_EQ(st, rvxStatusOk);
    // The peer misreads the difference 32768 (category 16, Table H.2, no
    // extra bits), so these frames hold none; OwnFilesWithCategory16 has them.
    ASSERT_EQ(category16, 0);
    ASSERT_NO_FATAL_FAILURE(expectOwnDecodersGiveBack(file, fr));
    ASSERT_TRUE(ljtest::writeBytes(dir.file("case" + std::to_string(n) + ".jpg"), file));
  }

  // The peer reports each file's output format and decodes it to raw
  // samples, eight files at a time.
  ASSERT_EQ(ljtest::run("cd '" + dir.path + "' && ls case*.jpg | xargs -P 8 -I{} sh -c "
                        "'ffprobe -loglevel error -select_streams v:0 -show_entries stream=pix_fmt "
                        "-of default=nw=1:nk=1 {} > {}.fmt && "
                        "ffmpeg -loglevel error -y -f mjpeg -i {} -f rawvideo {}.raw'"), 0);

  for (size_t n = 0; n < cases.size(); ++n) {
    const Case& k = cases[n];
    const ljtest::Frame& fr = frames[n];
    SCOPED_TRACE(name(k));
    const std::string base = dir.file("case" + std::to_string(n) + ".jpg");
    const std::vector<uint8_t> fb = ljtest::readBytes(base + ".fmt");
    std::string pixFmt(fb.begin(), fb.end());
    while (!pixFmt.empty() && (pixFmt.back() == '\n' || pixFmt.back() == '\r')) pixFmt.pop_back();
    PeerLayout lay;
    ASSERT_TRUE(peerLayout(pixFmt, k.comps, &lay)) << "peer output format " << pixFmt;
    const std::vector<uint8_t> raw = ljtest::readBytes(base + ".raw");
    const size_t pixels = size_t(fr.width) * fr.height, per = lay.order.size();
    ASSERT_EQ(raw.size(), pixels * per * lay.bytes);
    const int shift = k.pointTransform + (lay.grey ? lay.bytes * 8 - k.precision : 0);
    size_t bad = 0;
    for (size_t i = 0; i < pixels; ++i)
      for (size_t j = 0; j < per; ++j) {
        const size_t o = (i * per + j) * lay.bytes;
        const uint32_t got = lay.bytes == 1 ? raw[o] : raw[o] | uint32_t(raw[o + 1]) << 8;
        const uint32_t want = uint32_t(uint16_t(fr.planes[lay.order[j]][i])) << shift;
        if (got != want && bad++ < 5)
          ADD_FAILURE() << "pixel " << i << " component " << lay.order[j] << ": peer " << got
                        << ", source " << want;
      }
    ASSERT_EQ(bad, 0u);
  }
}

// The peer's encoder writes three components with the sampling factors of
// the pixel format (every MCU holding Hi x Vi samples of component i), with
// predictors 1..3; our One decoder and reconstruction give its planes back.
TEST(LosslessPeer, PeerFilesDecodeWithOurs) {
  if (!ljtest::havePeer()) GTEST_SKIP() << "ffmpeg is not installed";
  const int w = 64, h = 48;
  const Picture pic = picture(w, h);
  ljtest::TempDir dir;
  ASSERT_FALSE(dir.path.empty());
  struct Format {
    const char* name;
    int cw, ch;  // chroma plane size divisors
  };
  for (const Format f : {Format{"yuvj444p", 1, 1}, Format{"yuvj422p", 2, 1}, Format{"yuvj420p", 2, 2}}) {
    // Planes as the peer reads them: Y from green, Cb from blue, Cr from red.
    std::vector<std::vector<uint8_t>> planes(3);
    const int pw[3] = {w, w / f.cw, w / f.cw}, ph[3] = {h, h / f.ch, h / f.ch};
    const int chan[3] = {1, 2, 0};
    std::vector<uint8_t> yuv;
    for (int c = 0; c < 3; ++c) {
      for (int y = 0; y < ph[c]; ++y)
        for (int x = 0; x < pw[c]; ++x) planes[c].push_back(pic.at(x * (c ? f.cw : 1), y * (c ? f.ch : 1), chan[c]));
      yuv.insert(yuv.end(), planes[c].begin(), planes[c].end());
    }
    const std::string in = dir.file("src.yuv");
    ASSERT_TRUE(ljtest::writeBytes(in, yuv));
    // The three predictors at once.
    ASSERT_EQ(ljtest::run("printf '1\\n2\\n3\\n' | xargs -P 3 -I{} ffmpeg -loglevel error -y -f rawvideo "
                          "-pix_fmt " + std::string(f.name) + " -s " + std::to_string(w) + "x" +
                          std::to_string(h) + " -i '" + in + "' -c:v ljpeg -pred {} -f mjpeg '" +
                          dir.path + "/peer{}.jpg'"),
              0);
    for (int pred = 1; pred <= 3; ++pred) {
      SCOPED_TRACE(std::string(f.name) + " predictor " + std::to_string(pred));
      const std::vector<uint8_t> file = ljtest::readBytes(dir.file("peer" + std::to_string(pred) + ".jpg"));
      ljtest::Frame fr;
      std::string why;
      ASSERT_TRUE(ljtest::decodeFile(file, &fr, true, &why)) << why;
      ASSERT_EQ(fr.planes.size(), 3u);
      EXPECT_EQ(fr.predictor, pred);
      EXPECT_EQ(fr.precision, 8);
      for (int c = 0; c < 3; ++c) {
        // Our planes cover whole MCUs; compare the component's own size.
        const int hi = fr.hv[c] >> 4, vi = fr.hv[c] & 15;
        int hmax = 1, vmax = 1;
        for (int k = 0; k < 3; ++k) {
          hmax = std::max(hmax, fr.hv[k] >> 4);
          vmax = std::max(vmax, fr.hv[k] & 15);
        }
        const int stride = (w + hmax - 1) / hmax * hi;
        ASSERT_EQ((w * hi + hmax - 1) / hmax, pw[c]);
        ASSERT_EQ((h * vi + vmax - 1) / vmax, ph[c]);
        size_t bad = 0;
        for (int y = 0; y < ph[c]; ++y)
          for (int x = 0; x < pw[c]; ++x) {
            const int got = fr.planes[c][size_t(y) * stride + x], want = planes[c][size_t(y) * pw[c] + x];
            if (got != want && bad++ < 5)
              ADD_FAILURE() << "component " << c << " at " << x << "," << y << ": ours " << got
                            << ", source " << want;
          }
        ASSERT_EQ(bad, 0u) << "component " << c;
      }
    }
  }
}

// 16-bit frames whose differences include 32768 (category 16, coded with no
// extra bits) and wrap modulo 2^16: our decoders give the samples back.
// (The peer misreads category 16, so these are not given to it.)
TEST(LosslessPeer, OwnFilesWithCategory16) {
  const Picture pic = picture(29, 11);
  std::mt19937 rng(7);
  int n = 0;
  for (const Case& k : {Case{1, 16, 0, 1, 0}, Case{2, 16, 0, 4, 3}, Case{4, 16, 0, 7, 1},
                        Case{2, 12, 1, 6, 0}, Case{3, 9, 0, 2, 2}}) {
    SCOPED_TRACE(name(k));
    const ljtest::Frame fr = makeFrame(k, pic, rng, true);
    RvxStatus st;
    int category16 = 0;
    const std::vector<uint8_t> file = ljtest::encodeFile(fr, (n++ % 2) == 0, &st, &category16);
    ASSERT_EQ(st, rvxStatusOk);
    if (k.precision - k.pointTransform == 16) {
      EXPECT_GT(category16, 0);
    }
    ASSERT_NO_FATAL_FAILURE(expectOwnDecodersGiveBack(file, fr));
  }
}

// The peer's encoder writes RGB pixels as three components of 9 bits, all
// sampled 1x1, after a reversible colour transform (as observed: Y =
// (R + 2G + B) >> 2, Cb = B - G + 256, Cr = R - G + 256), and an alpha
// channel as a fourth component unchanged.  Our Row and One decoders with
// reconstruction, and the inverse transform (G = Y - ((Cb + Cr - 512) >> 2),
// exact since 4G is a multiple of 4), give its source pixels back.
TEST(LosslessPeer, PeerRgbFilesDecodeWithOurs) {
  if (!ljtest::havePeer()) GTEST_SKIP() << "ffmpeg is not installed";
  const int w = 64, h = 48;
  const Picture pic = picture(w, h);
  ljtest::TempDir dir;
  ASSERT_FALSE(dir.path.empty());
  for (int channels : {3, 4}) {
    const std::string fmt = channels == 3 ? "bgr24" : "bgra";
    std::vector<uint8_t> pixels;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        pixels.push_back(pic.at(x, y, 2));
        pixels.push_back(pic.at(x, y, 1));
        pixels.push_back(pic.at(x, y, 0));
        if (channels == 4) pixels.push_back(uint8_t(x * 4 + y * 37));
      }
    const std::string in = dir.file("src.rgb");
    ASSERT_TRUE(ljtest::writeBytes(in, pixels));
    ASSERT_EQ(ljtest::run("printf '1\\n2\\n3\\n' | xargs -P 3 -I{} ffmpeg -loglevel error -y -f rawvideo "
                          "-pix_fmt " + fmt + " -s " + std::to_string(w) + "x" + std::to_string(h) +
                          " -i '" + in + "' -c:v ljpeg -pred {} -f mjpeg '" + dir.path + "/rgb{}.jpg'"),
              0);
    for (int pred = 1; pred <= 3; ++pred) {
      const std::vector<uint8_t> file = ljtest::readBytes(dir.file("rgb" + std::to_string(pred) + ".jpg"));
      for (bool byRow : {true, false}) {
        SCOPED_TRACE(fmt + " predictor " + std::to_string(pred) + (byRow ? " row decoder" : " one decoder"));
        ljtest::Frame fr;
        std::string why;
        ASSERT_TRUE(ljtest::decodeFile(file, &fr, byRow, &why)) << why;
        ASSERT_EQ(int(fr.planes.size()), channels);
        EXPECT_EQ(fr.predictor, pred);
        size_t bad = 0;
        for (size_t i = 0; i < size_t(w) * h; ++i) {
          const int Y = fr.planes[0][i], cb = fr.planes[1][i], cr = fr.planes[2][i];
          const int g = Y - ((cb + cr - 512) >> 2);
          int got[4] = {cb - 256 + g, g, cr - 256 + g, channels == 4 ? fr.planes[3][i] : 0};
          for (int k = 0; k < channels; ++k)
            if (got[k] != pixels[i * channels + k] && bad++ < 5)
              ADD_FAILURE() << "pixel " << i << " channel " << k << ": ours " << got[k] << ", source "
                            << int(pixels[i * channels + k]);
        }
        ASSERT_EQ(bad, 0u);
      }
    }
  }
}
