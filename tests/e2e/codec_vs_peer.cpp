// The example JPEG codec (examples/jpeg_codec.c) against libjpeg-turbo:
// streams it writes decode with the peer as well as the peer's own, and
// streams the peer writes decode with it close to the peer's own decoding.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/testutil.h"
#include "e2e/close_to_peer.h"
#include "e2e/peer.h"


namespace {

using e2e::Img;
using e2e::Settings;

// The plane paths use row-parallel functions; the results do not depend on
// the thread count, so the suite runs them on one thread (fast on a busy
// machine) and leaves thread counts to the functions' own tests.
class OneThread : public ::testing::Environment {
 public:
  void SetUp() override { rvxcoreTestSetNumThreads(1); }
  void TearDown() override { rvxcoreTestSetNumThreads(0); }
};
const auto* const kOneThread = ::testing::AddGlobalTestEnvironment(new OneThread);

Img photo(const char* name) {
  rvxtest::Image p = rvxtest::readPhoto(name);
  Img r;
  r.width = p.width;
  r.height = p.height;
  r.channels = p.channels;
  r.px = p.pixels;
  return r;
}

// Colour test images: photographs cropped or tiled to sizes that are not
// multiples of the MCU, and a synthetic image with hard edges and noise.
std::vector<std::pair<std::string, Img>> colourImages() {
  std::vector<std::pair<std::string, Img>> v;
  Img coffee = photo("coffee.ppm"), chelsea = photo("chelsea.ppm"), astronaut = photo("astronaut.ppm");
  EXPECT_FALSE(coffee.empty() || chelsea.empty() || astronaut.empty());
  v.emplace_back("coffee 301x199", e2e::region(coffee, 150, 100, 301, 199));
  v.emplace_back("chelsea 451x300", chelsea);
  v.emplace_back("astronaut tiled 613x97", e2e::region(astronaut, 300, 40, 613, 97));
  v.emplace_back("synthetic 77x45", e2e::synthetic(77, 45, 3, 7));
  return v;
}

std::vector<std::pair<std::string, Img>> greyImages() {
  std::vector<std::pair<std::string, Img>> v;
  for (auto& c : colourImages()) v.emplace_back(c.first + " grey", e2e::toGrey(c.second));
  v.emplace_back("synthetic grey 9x130", e2e::synthetic(9, 130, 1, 3));
  return v;
}

struct Mode {
  const char* name;
  bool progressive, optimize;
  int restart;
};
const Mode kModes[] = {
    {"baseline", false, false, 0},           {"baseline restart 5", false, false, 5},
    {"optimised", false, true, 0},           {"optimised restart 3", false, true, 3},
    {"progressive", true, false, 0},         {"progressive restart 7", true, false, 7},
};
const char* const kSamplingName[] = {"4:4:4", "4:2:2", "4:2:0"};

struct Case {
  std::string name;
  Img img;
  int sampling;
  bool synthetic;
};

// Every test image, the colour ones at each sampling.
std::vector<Case> allCases() {
  std::vector<Case> cases;
  for (auto& c : colourImages())
    for (int s = JC_SAMPLING_444; s <= JC_SAMPLING_420; ++s)
      cases.push_back({c.first + " " + kSamplingName[s], c.second, s, c.first.rfind("synthetic", 0) == 0});
  for (auto& g : greyImages()) cases.push_back({g.first, g.second, JC_SAMPLING_444, g.first.rfind("synthetic", 0) == 0});
  return cases;
}

// Every configuration of the example encoder gives a stream that the peer
// decodes without a warning, to a PSNR against the source close to that of
// the peer's own stream with the same quality, tables, sampling and restart
// interval, and no larger than the peer's by more than a few percent.
//
// How close: with the plane front end, whose colour conversion and chroma
// down-sampling round as the peer's do, within 0.1 dB on the photographs.
// The rest of the gap is the forward DCT: the library rounds each
// coefficient to an integer before it quantises (the peer keeps three more
// bits until its single rounding), a second rounding that shows at high
// quality on hard-edged or noisy content (up to 0.16 dB on the synthetic
// image at quality 90; with an exact DCT the gap vanishes), so the
// synthetic image is allowed 0.2 dB.  The MCU front end's conversions round
// down; the encoder puts the lost half level back on the DC coefficient,
// which removes the bias but not all of the loss: within 0.3 dB.
TEST(JpegExample, EncoderMatchesPeerQuality) {
  std::vector<Case> cases = allCases();
  for (const Case& c : cases)
    for (const Mode& m : kModes)
      for (int front = JC_FRONT_MCU; front <= JC_FRONT_PLANE; ++front) {
        if (c.img.channels == 1 && front == JC_FRONT_PLANE) continue;  // one path for grey
        for (int quality : {90, 50}) {
          if (quality != 90 && (m.restart || front == JC_FRONT_PLANE)) continue;
          SCOPED_TRACE(c.name + ", " + m.name + ", quality " + std::to_string(quality) +
                       (front == JC_FRONT_MCU ? ", MCU front end" : ", plane front end"));
          Settings s;
          s.quality = quality;
          s.sampling = c.sampling;
          s.progressive = m.progressive;
          s.optimize = m.optimize;
          s.restart = m.restart;
          int st = -100, warnings = -1;
          std::vector<uint8_t> ours = e2e::ourEncode(c.img, s, front, &st);
          ASSERT_EQ(st, JC_OK);
          Img oursDecoded = e2e::peerDecode(ours, true, &warnings);
          ASSERT_FALSE(oursDecoded.empty());
          EXPECT_EQ(warnings, 0);
          std::vector<uint8_t> theirs = e2e::peerEncode(c.img, s);
          Img theirsDecoded = e2e::peerDecode(theirs, true);
          double pOurs = e2e::psnr(c.img, oursDecoded), pTheirs = e2e::psnr(c.img, theirsDecoded);
          double tolerance = front == JC_FRONT_MCU ? 0.3 : c.synthetic ? 0.2 : 0.1;
          EXPECT_GE(pOurs, pTheirs - tolerance) << "bytes " << ours.size() << " vs " << theirs.size();
          EXPECT_LE(double(ours.size()), 1.05 * double(theirs.size())) << "PSNR " << pOurs << " vs " << pTheirs;
        }
      }
}

// Optimised tables make a smaller stream than the Annex K tables, and every
// restart interval is closed by the next RSTn marker in sequence.
TEST(JpegExample, OptimisedTablesAndRestartMarkers) {
  Img img = e2e::region(photo("coffee.ppm"), 0, 0, 203, 101);
  Settings s;
  std::vector<uint8_t> annexK = e2e::ourEncode(img, s, JC_FRONT_MCU);
  s.optimize = true;
  std::vector<uint8_t> fitted = e2e::ourEncode(img, s, JC_FRONT_MCU);
  EXPECT_LT(fitted.size(), annexK.size());

  // 4:2:0 MCUs of 16x16: 13 x 7 = 91 MCUs; an interval of 10 gives 9 RSTn.
  s.optimize = false;
  s.restart = 10;
  std::vector<uint8_t> r = e2e::ourEncode(img, s, JC_FRONT_MCU);
  std::vector<int> rst;
  for (size_t i = 0; i + 1 < r.size(); ++i)
    if (r[i] == 0xFF && r[i + 1] >= 0xD0 && r[i + 1] <= 0xD7) rst.push_back(r[i + 1] - 0xD0);
  ASSERT_EQ(rst.size(), 9u);
  for (size_t i = 0; i < rst.size(); ++i) EXPECT_EQ(rst[i], int(i % 8));
}

// The quantisation and Huffman tables that the example writes with the
// Annex K tables are byte for byte those the peer writes (same tables, same
// quality scaling).
TEST(JpegExample, TablesMatchPeer) {
  auto segments = [](const std::vector<uint8_t>& j, int marker) {
    std::vector<std::vector<uint8_t>> out;
    size_t p = 2;
    while (p + 4 <= j.size() && j[p] == 0xFF) {
      int m = j[p + 1];
      size_t len = size_t(j[p + 2]) << 8 | j[p + 3];
      if (m == marker) out.emplace_back(j.begin() + p + 4, j.begin() + p + 2 + len);
      if (m == 0xDA) break;
      p += 2 + len;
    }
    return out;
  };
  Img img = e2e::synthetic(40, 24, 3, 1);
  for (int q : {1, 25, 50, 75, 90, 100}) {
    SCOPED_TRACE(q);
    Settings s;
    s.quality = q;
    std::vector<uint8_t> ours = e2e::ourEncode(img, s, JC_FRONT_MCU), theirs = e2e::peerEncode(img, s);
    EXPECT_EQ(segments(ours, 0xDB), segments(theirs, 0xDB));
    EXPECT_EQ(segments(ours, 0xC4), segments(theirs, 0xC4));
  }
}

// Streams written by the peer (every mode and sampling, odd sizes) decode with
// the example close to the peer's own decoding with the same chroma
// up-sampling: the triangle filter for the plane back end, replication for
// the MCU back end.  Both give a PSNR of 45 dB or more against the peer's
// decoding (60 dB and 50 dB measured) and differ by 2 or less in nearly all
// samples (a few in a thousand at most); some differ by more:
//  - the two integer inverse DCTs round differently, by one here and there;
//    where Y and Cb are both one off the same way, blue (Y + 1.772 Cb) is
//    three off: at most 3 with the plane back end (greyscale: 2);
//  - the MCU conversions round the colour terms down where the peer rounds
//    them to nearest, which adds one more: at most 4 with the MCU back end.
TEST(JpegExample, DecoderMatchesPeerDecoding) {
  std::vector<Case> cases = allCases();
  for (const Case& c : cases)
    for (const Mode& m : kModes)
      for (int quality : {90, 75, 30}) {
        if (quality != 90 && m.restart) continue;
        Settings s;
        s.quality = quality;
        s.sampling = c.sampling;
        s.progressive = m.progressive;
        s.optimize = m.optimize;
        s.restart = m.restart;
        std::vector<uint8_t> jpg = e2e::peerEncode(c.img, s);
        ASSERT_FALSE(jpg.empty());
        for (int back = JC_BACK_MCU; back <= JC_BACK_PLANE; ++back) {
          SCOPED_TRACE(c.name + ", " + m.name + ", quality " + std::to_string(quality) +
                       (back == JC_BACK_MCU ? ", MCU back end" : ", plane back end"));
          e2e::expectCloseToPeer(jpg, back);
        }
      }
}

// The example decodes its own streams: the round trip through each back end
// gives the quality that the peer's decoder gives for the same stream with
// the same up-sampling (the MCU back end's colour terms round down: 0.15 dB).
TEST(JpegExample, RoundTrip) {
  Img img = e2e::region(photo("astronaut.ppm"), 11, 13, 250, 170);
  for (int s = JC_SAMPLING_444; s <= JC_SAMPLING_420; ++s)
    for (const Mode& m : kModes) {
      SCOPED_TRACE(std::string(kSamplingName[s]) + ", " + m.name);
      Settings set;
      set.sampling = s;
      set.progressive = m.progressive;
      set.optimize = m.optimize;
      set.restart = m.restart;
      std::vector<uint8_t> jpg = e2e::ourEncode(img, set, JC_FRONT_MCU);
      EXPECT_GE(e2e::psnr(img, e2e::ourDecode(jpg, JC_BACK_PLANE)), e2e::psnr(img, e2e::peerDecode(jpg, true)) - 0.05);
      EXPECT_GE(e2e::psnr(img, e2e::ourDecode(jpg, JC_BACK_MCU)), e2e::psnr(img, e2e::peerDecode(jpg, false)) - 0.15);
    }
}

// The plane paths hand strips to row-parallel functions: the streams and
// images are the same on one thread and on several.
TEST(JpegExample, SameResultOnAnyThreadCount) {
  Img img = e2e::region(photo("coffee.ppm"), 3, 5, 517, 333);
  for (int s = JC_SAMPLING_444; s <= JC_SAMPLING_420; ++s) {
    SCOPED_TRACE(kSamplingName[s]);
    Settings set;
    set.sampling = s;
    std::vector<uint8_t> one = e2e::ourEncode(img, set, JC_FRONT_PLANE);
    Img oneBack = e2e::ourDecode(one, JC_BACK_PLANE);
    rvxcoreTestSetNumThreads(4);
    std::vector<uint8_t> four = e2e::ourEncode(img, set, JC_FRONT_PLANE);
    Img fourBack = e2e::ourDecode(one, JC_BACK_PLANE);
    rvxcoreTestSetNumThreads(1);
    EXPECT_EQ(one, four);
    EXPECT_EQ(oneBack.px, fourBack.px);
  }
}

// Images smaller than one MCU or one block wide or high, in every sampling
// and mode: both codecs' streams decode with the other codec as with their
// own, and ours are as close to the source as the peer's (a few samples give
// no useful PSNR: the largest error is compared).  (The peer does not filter chroma rows of two samples or fewer; it
// replicates them, so those are compared with its replicating decoder.)
TEST(JpegExample, TinyImages) {
  const int sizes[][2] = {{1, 1}, {1, 17}, {17, 1}, {2, 2}, {5, 3}, {16, 16}, {33, 15}};
  for (const auto& wh : sizes)
    for (int channels : {1, 3})
      for (int s = JC_SAMPLING_444; s <= (channels == 3 ? JC_SAMPLING_420 : JC_SAMPLING_444); ++s)
        for (const Mode& m : kModes) {
          SCOPED_TRACE(std::to_string(wh[0]) + "x" + std::to_string(wh[1]) + "x" + std::to_string(channels) + " " +
                       kSamplingName[s] + ", " + m.name);
          Img img = e2e::synthetic(wh[0], wh[1], channels, 5);
          Settings set;
          set.sampling = s;
          set.progressive = m.progressive;
          set.optimize = m.optimize;
          set.restart = m.restart;
          bool peerFilters = channels == 1 || s == JC_SAMPLING_444 || (wh[0] + 1) / 2 > 2;
          std::vector<uint8_t> theirs = e2e::peerEncode(img, set);
          int peerError = e2e::maxDiff(img, e2e::peerDecode(theirs, true));
          for (int front = JC_FRONT_MCU; front <= JC_FRONT_PLANE; ++front) {
            std::vector<uint8_t> ours = e2e::ourEncode(img, set, front);
            int warnings = -1;
            Img peerOfOurs = e2e::peerDecode(ours, true, &warnings);
            EXPECT_EQ(warnings, 0);
            EXPECT_LE(e2e::maxDiff(img, peerOfOurs), peerError + 4);
            EXPECT_LE(e2e::maxDiff(e2e::ourDecode(ours, peerFilters ? JC_BACK_PLANE : JC_BACK_MCU), peerOfOurs),
                      channels == 1 ? 2 : peerFilters ? 3 : 4);
          }
          for (int back = JC_BACK_MCU; back <= JC_BACK_PLANE; ++back) {
            if (back == JC_BACK_PLANE && !peerFilters) continue;
            Img ours = e2e::ourDecode(theirs, back), peer = e2e::peerDecode(theirs, back == JC_BACK_PLANE);
            ASSERT_EQ(ours.px.size(), peer.px.size());
            EXPECT_LE(e2e::maxDiff(ours, peer), channels == 1 ? 2 : back == JC_BACK_PLANE ? 3 : 4);
          }
        }
}

}  // namespace
