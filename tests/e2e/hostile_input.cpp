// The example decoder and PNM reader on malformed and hostile input: every
// call returns a status and touches nothing outside its buffers (the
// sanitizer build checks the latter).
#include <gtest/gtest.h>

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#ifndef __has_feature
#define __has_feature(x) 0
#endif
#define RVXJ_HAS_ASAN __has_feature(address_sanitizer)

#include <algorithm>
#include <string>
#include <vector>

#include "common/testutil.h"
#include "e2e/close_to_peer.h"
#include "e2e/peer.h"


namespace {

using e2e::Img;
using e2e::Settings;

// The status and message of a decode (plane back end); "" for another status.
std::string decodeMessage(const std::vector<uint8_t>& bytes, int expected) {
  std::vector<uint8_t> copy(bytes);
  JcDecodeParams p;
  jcDefaultDecodeParams(&p);
  char message[256] = "untouched";
  p.message = message;
  p.messageSize = sizeof message;
  JcImage out;
  int st = jcDecode(copy.data(), copy.size(), &p, &out);
  jcFreeImage(&out);
  return st == expected ? std::string(message) : std::string("status ") + std::to_string(st);
}

// Decodes an exact-size heap copy of the bytes with both back ends.
void decodeBoth(const std::vector<uint8_t>& bytes, int* statusMcu = nullptr) {
  for (int back = JC_BACK_MCU; back <= JC_BACK_PLANE; ++back) {
    std::vector<uint8_t> copy(bytes);
    JcDecodeParams p;
    jcDefaultDecodeParams(&p);
    p.backEnd = back;
    JcImage out;
    int st = jcDecode(copy.data(), copy.size(), &p, &out);
    if (st >= 0) {  // success or a warning: the image is there
      EXPECT_NE(out.pixels, nullptr);
      EXPECT_GT(out.width, 0);
    } else {
      EXPECT_EQ(out.pixels, nullptr);
    }
    if (back == JC_BACK_MCU && statusMcu) *statusMcu = st;
    jcFreeImage(&out);
  }
}

std::vector<std::vector<uint8_t>> sampleStreams() {
  std::vector<std::vector<uint8_t>> v;
  Img img = e2e::synthetic(45, 37, 3, 11), grey = e2e::synthetic(30, 17, 1, 5);
  Settings s;
  s.restart = 2;
  v.push_back(e2e::ourEncode(img, s, JC_FRONT_MCU));
  s.progressive = true;
  s.restart = 0;
  v.push_back(e2e::ourEncode(img, s, JC_FRONT_MCU));
  s.sampling = JC_SAMPLING_422;
  s.restart = 3;
  v.push_back(e2e::peerEncode(img, s));
  s.progressive = false;
  s.optimize = true;
  v.push_back(e2e::peerEncode(grey, s));
  return v;
}

// Every prefix of a valid stream, and streams with single bytes changed,
// decode to a status; a prefix that ends before the first scan is corrupt.
TEST(JpegExampleHostile, TruncatedAndCorruptedStreams) {
  uint32_t seed = 12345;
  for (const auto& stream : sampleStreams()) {
    ASSERT_GT(stream.size(), 100u);
    for (size_t len = 0; len < stream.size(); len += 1 + len / 24) {
      int st = 0;
      decodeBoth(std::vector<uint8_t>(stream.begin(), stream.begin() + len), &st);
      if (len < 200) {
        EXPECT_NE(st, JC_OK) << len;
      }
    }
    for (int trial = 0; trial < 300; ++trial) {
      std::vector<uint8_t> bad(stream);
      seed = seed * 1103515245u + 12345u;
      size_t at = (seed >> 8) % bad.size();
      seed = seed * 1103515245u + 12345u;
      bad[at] = (uint8_t)(trial % 3 == 0 ? 0xFF : seed >> 16);
      decodeBoth(bad);
    }
  }
}

// Malformed headers are refused with the status that fits; a refusal of
// something unsupported says what it is.
TEST(JpegExampleHostile, MalformedHeaders) {
  Img img = e2e::synthetic(16, 16, 3, 2);
  Settings s;
  std::vector<uint8_t> good = e2e::ourEncode(img, s, JC_FRONT_MCU);
  ASSERT_FALSE(good.empty());
  auto find = [&](const std::vector<uint8_t>& j, int marker) {
    for (size_t i = 2; i + 1 < j.size(); ++i)
      if (j[i] == 0xFF && j[i + 1] == marker) return i;
    return size_t(0);
  };
  size_t sof = find(good, 0xC0), dht = find(good, 0xC4), sos = find(good, 0xDA);
  ASSERT_TRUE(sof && dht && sos);
  struct Case {
    const char* name;
    size_t at;
    uint8_t value;
    int status;
    const char* message;  // what the message of a refusal names
  };
  const Case cases[] = {
      {"12-bit samples", sof + 4, 12, JC_ERR_UNSUPPORTED, "12-bit samples"},
      {"height 0 (DNL)", sof + 5, 0, JC_ERR_UNSUPPORTED, "DNL"},  // with sof+6 below: height 0
      {"arithmetic coding", sof + 1, 0xC9, JC_ERR_UNSUPPORTED, "sequential arithmetic coding (SOF9"},
      {"progressive arithmetic coding", sof + 1, 0xCA, JC_ERR_UNSUPPORTED, "progressive arithmetic coding"},
      {"lossless coding", sof + 1, 0xC3, JC_ERR_UNSUPPORTED, "lossless Huffman coding (SOF3"},
      {"hierarchical coding", sof + 1, 0xC5, JC_ERR_UNSUPPORTED, "hierarchical (differential) sequential Huffman"},
      {"Y sampling 1x2", sof + 11, 0x12, JC_ERR_UNSUPPORTED, "sampling factors 1x2, 1x1, 1x1"},
      {"sampling factor 0", sof + 11, 0x20, JC_ERR_CORRUPT, ""},
      {"quantisation slot 4", sof + 12, 4, JC_ERR_CORRUPT, ""},
      {"scan of an unknown component", sos + 5, 9, JC_ERR_CORRUPT, ""},
      {"scan with no DC table", sos + 6, 0x30, JC_ERR_CORRUPT, ""},
      {"spectral end 62 in baseline", sos + 12, 62, JC_ERR_CORRUPT, ""},
      {"Huffman class 2", dht + 4, 0x20, JC_ERR_CORRUPT, ""},
      {"Huffman table of more than 256 codes", dht + 5, 0xFF, JC_ERR_CORRUPT, ""},
      {"segment length past the end", dht + 2, 0xFF, JC_ERR_CORRUPT, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> bad(good);
    bad[c.at] = c.value;
    if (c.at == sof + 5) bad[sof + 6] = 0;
    int st = 0;
    decodeBoth(bad, &st);
    EXPECT_EQ(st, c.status);
    EXPECT_NE(decodeMessage(bad, c.status).find(c.message), std::string::npos) << decodeMessage(bad, c.status);
  }
  // A frame above the caller's pixel limit is refused before anything is
  // allocated for it, and the message names the limit.
  JcDecodeParams p;
  jcDefaultDecodeParams(&p);
  p.maxPixels = 255;
  char message[200];
  p.message = message;
  p.messageSize = sizeof message;
  JcImage out;
  EXPECT_EQ(jcDecode(good.data(), good.size(), &p, &out), JC_ERR_UNSUPPORTED);
  EXPECT_STREQ(message, "a 16 x 16 image is above the size limit of 255 pixels");
  p.maxPixels = 256;
  EXPECT_EQ(jcDecode(good.data(), good.size(), &p, &out), JC_OK);
  jcFreeImage(&out);
  // Not a JPEG stream at all.
  EXPECT_EQ(jcDecode(good.data() + 2, good.size() - 2, &p, &out), JC_ERR_CORRUPT);
}

// --- Streams that the example once refused or misread -----------------------

// The first marker `code` at or after `from` in a stream (its 0xFF), or 0.
size_t findMarker(const std::vector<uint8_t>& j, int code, size_t from = 2) {
  for (size_t i = from; i + 1 < j.size(); ++i)
    if (j[i] == 0xFF && j[i + 1] == code) return i;
  return 0;
}

Img photoCrop(int w, int h) {
  rvxtest::Image p = rvxtest::readPhoto("chelsea.ppm");
  Img src;
  src.width = p.width;
  src.height = p.height;
  src.channels = p.channels;
  src.px = p.pixels;
  return e2e::region(src, 40, 30, w, h);
}

// An SOS marker whose length field (2, no contents) is the last thing in the
// data: the scan header is refused without a read past the end (the
// sanitizer build checks the exact-size copy).
TEST(JpegExampleHostile, ScanHeaderAtTheEndOfTheData) {
  Img img = e2e::synthetic(16, 16, 3, 2);
  Settings s;
  std::vector<uint8_t> good = e2e::ourEncode(img, s, JC_FRONT_MCU);
  size_t sos = findMarker(good, 0xDA);
  ASSERT_NE(sos, 0u);
  std::vector<uint8_t> bad(good.begin(), good.begin() + sos + 2);
  bad.push_back(0x00);
  bad.push_back(0x02);
  int st = 0;
  decodeBoth(bad, &st);
  EXPECT_EQ(st, JC_ERR_CORRUPT);
  bad.push_back(0x01);  // one more byte: still too short a segment
  bad[sos + 3] = 0x03;
  decodeBoth(bad, &st);
  EXPECT_EQ(st, JC_ERR_CORRUPT);
}

// RGB streams (the peer's JCS_RGB: an Adobe marker with transform 0 and the
// component ids 'R', 'G', 'B') decode as RGB, told apart from YCbCr by the
// peer's rules: a JFIF marker means YCbCr, else the Adobe transform decides,
// else the ids do.  Each variant decodes close to the peer's own decoding,
// which follows the same rules.
TEST(JpegExampleHostile, RgbStreamsFollowThePeersConventions) {
  Img img = photoCrop(93, 61);
  for (int sampling : {JC_SAMPLING_444, JC_SAMPLING_420})
    for (bool progressive : {false, true}) {
      Settings s;
      s.rgb = true;
      s.sampling = sampling;
      s.progressive = progressive;
      std::vector<uint8_t> rgb = e2e::peerEncode(img, s);
      ASSERT_FALSE(rgb.empty());
      size_t app14 = findMarker(rgb, 0xEE), sof = findMarker(rgb, progressive ? 0xC2 : 0xC0);
      ASSERT_TRUE(app14 && sof);
      ASSERT_EQ(findMarker(rgb, 0xE0), 0u);  // no JFIF marker
      ASSERT_EQ(rgb[sof + 10], 'R');
      size_t app14Len = size_t(rgb[app14 + 2]) << 8 | rgb[app14 + 3];
      // Variants: ids only (no Adobe marker); Adobe transform 0 with ids 1, 2, 3;
      // Adobe transform 1 (YCbCr) with the ids 'R', 'G', 'B'; a JFIF marker
      // added (YCbCr whatever the rest says).
      std::vector<uint8_t> idsOnly(rgb);
      idsOnly.erase(idsOnly.begin() + app14, idsOnly.begin() + app14 + 2 + app14Len);
      auto renumber = [](std::vector<uint8_t> j) {
        for (size_t at = findMarker(j, 0xC0) ? findMarker(j, 0xC0) : findMarker(j, 0xC2), c = 0; c < 3; ++c)
          j[at + 10 + 3 * c] = uint8_t(1 + c);
        for (size_t at = findMarker(j, 0xDA); at; at = findMarker(j, 0xDA, at + 2))
          for (size_t c = 0; c < j[at + 4]; ++c) j[at + 5 + 2 * c] = uint8_t(j[at + 5 + 2 * c] == 'R' ? 1 : j[at + 5 + 2 * c] == 'G' ? 2 : 3);
        return j;
      };
      std::vector<uint8_t> adobeOnly = renumber(rgb), adobeYcc(rgb), jfif(rgb);
      adobeYcc[app14 + 4 + 11] = 1;
      static const uint8_t kJfif[] = {0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0};
      jfif.insert(jfif.begin() + 2, kJfif, kJfif + sizeof kJfif);
      const std::pair<const char*, const std::vector<uint8_t>*> variants[] = {
          {"Adobe transform 0 and ids R G B", &rgb}, {"ids R G B", &idsOnly},
          {"Adobe transform 0, ids 1 2 3", &adobeOnly}, {"Adobe transform 1", &adobeYcc}, {"JFIF", &jfif}};
      for (const auto& v : variants) {
        SCOPED_TRACE(std::string(v.first) + (sampling == JC_SAMPLING_444 ? ", 4:4:4" : ", 4:2:0") +
                     (progressive ? ", progressive" : ""));
        for (int back = JC_BACK_MCU; back <= JC_BACK_PLANE; ++back) e2e::expectCloseToPeer(*v.second, back);
      }
      // The RGB decoding is the image itself, as near as the quantisation
      // allows (decoded as YCbCr it would be far off).
      EXPECT_GE(e2e::psnr(img, e2e::ourDecode(rgb, JC_BACK_PLANE)), 30.0);
    }
}

// Quantisation tables of 16-bit steps (the peer writes them for steps above
// 255: quality 23 and below without the baseline limit) decode.
TEST(JpegExampleHostile, SixteenBitQuantisationTables) {
  Img img = photoCrop(77, 45);
  for (int quality : {23, 10, 1})
    for (bool progressive : {false, true}) {
      SCOPED_TRACE("quality " + std::to_string(quality) + (progressive ? ", progressive" : ""));
      Settings s;
      s.quality = quality;
      s.forceBaseline = false;
      s.progressive = progressive;
      std::vector<uint8_t> jpg = e2e::peerEncode(img, s);
      size_t dqt = findMarker(jpg, 0xDB);
      ASSERT_NE(dqt, 0u);
      ASSERT_EQ(jpg[dqt + 4] >> 4, 1);  // Pq = 1: 16-bit steps
      for (int back = JC_BACK_MCU; back <= JC_BACK_PLANE; ++back) e2e::expectCloseToPeer(jpg, back);
    }
}

// A stream that ends early decodes what is there, with a warning and a
// message: without its last byte (the EOI marker's second) it is the whole
// image; cut inside a scan, the MCUs it reaches are decoded (the last of
// them with zero bits for the missing ones, as the peer does) and the rest is
// grey in a sequential stream, or holds what the earlier scans gave it in a
// progressive one; in both close to the peer's decoding of the same bytes.
TEST(JpegExampleHostile, StreamsThatEndEarly) {
  Img img = photoCrop(160, 96);
  for (bool progressive : {false, true}) {
    SCOPED_TRACE(progressive ? "progressive" : "sequential");
    Settings s;
    s.progressive = progressive;
    std::vector<uint8_t> jpg = e2e::peerEncode(img, s);
    ASSERT_EQ(jpg[jpg.size() - 1], 0xD9);
    Img whole = e2e::ourDecode(jpg, JC_BACK_PLANE);
    std::vector<uint8_t> noEoi(jpg.begin(), jpg.end() - 1);
    int st = 0;
    EXPECT_EQ(e2e::ourDecode(noEoi, JC_BACK_PLANE, &st).px, whole.px);
    EXPECT_EQ(st, JC_WARN_TRUNCATED);
    EXPECT_EQ(decodeMessage(noEoi, JC_WARN_TRUNCATED), "the stream ends without its EOI marker");
    noEoi.pop_back();  // the 0xFF too
    EXPECT_EQ(e2e::ourDecode(noEoi, JC_BACK_PLANE, &st).px, whole.px);
    EXPECT_EQ(st, JC_WARN_TRUNCATED);

    size_t lastSos = 0;
    for (size_t at = findMarker(jpg, 0xDA); at; at = findMarker(jpg, 0xDA, at + 2)) lastSos = at;
    for (double share : {0.2, 0.5, 0.8}) {
      SCOPED_TRACE(share);
      size_t from = progressive ? lastSos + 14 : findMarker(jpg, 0xDA) + 14;
      std::vector<uint8_t> cut(jpg.begin(), jpg.begin() + from + size_t(share * double(jpg.size() - 2 - from)));
      for (int back = JC_BACK_MCU; back <= JC_BACK_PLANE; ++back) e2e::expectCloseToPeer(cut, back, JC_WARN_TRUNCATED);
      EXPECT_NE(decodeMessage(cut, JC_WARN_TRUNCATED).find("inside a scan"), std::string::npos);
      Img part = e2e::ourDecode(cut, JC_BACK_PLANE);
      size_t lastRow = (size_t)(img.height - 1) * img.width * 3;
      bool grey = std::all_of(part.px.begin() + lastRow, part.px.end(), [](uint8_t v) { return v == 128; });
      EXPECT_EQ(grey, !progressive);
    }
  }
  // With restart intervals: cut inside the second of five intervals, the
  // first interval is decoded as without the cut and everything from the
  // third on is grey (the data has no more RSTn markers to resume at).
  Settings s;
  s.restart = 10;  // 4:2:0 MCUs of 16 x 16: 10 x 6 MCUs, 6 intervals
  std::vector<uint8_t> jpg = e2e::peerEncode(img, s);
  size_t rst0 = findMarker(jpg, 0xD0), rst1 = findMarker(jpg, 0xD1);
  ASSERT_TRUE(rst0 && rst1);
  std::vector<uint8_t> cut(jpg.begin(), jpg.begin() + (rst0 + rst1) / 2);
  Img whole = e2e::ourDecode(jpg, JC_BACK_MCU), part;
  for (int back = JC_BACK_MCU; back <= JC_BACK_PLANE; ++back) {
    int st = 0;
    part = e2e::ourDecode(cut, back, &st);
    EXPECT_EQ(st, JC_WARN_TRUNCATED);
    ASSERT_EQ(part.px.size(), whole.px.size());
    // MCU row 2 onwards (interval 3 and later) is grey, but for the two
    // rows that the plane back end's vertical chroma filter draws from row 1.
    size_t from = size_t(back == JC_BACK_MCU ? 32 : 34) * img.width * 3;
    EXPECT_TRUE(std::all_of(part.px.begin() + from, part.px.end(), [](uint8_t v) { return v == 128; }));
  }
  // The first interval (MCU row 0 with the MCU back end, which has no
  // filter reaching across rows) is as in the whole stream.
  part = e2e::ourDecode(cut, JC_BACK_MCU);
  EXPECT_TRUE(std::equal(whole.px.begin(), whole.px.begin() + 16 * img.width * 3, part.px.begin()));
}

// The number of scans is limited (JC_DEFAULT_MAX_SCANS, or the caller's
// limit), and the refusal says so: the standard progressive script has 10
// scans; a stream with its DC refinement scan repeated to 600 scans is
// refused by default (each such scan costs a pass over the image).
TEST(JpegExampleHostile, ScanLimit) {
  Img img = e2e::synthetic(40, 24, 3, 3);
  Settings s;
  s.progressive = true;
  std::vector<uint8_t> jpg = e2e::ourEncode(img, s, JC_FRONT_MCU);
  JcDecodeParams p;
  jcDefaultDecodeParams(&p);
  EXPECT_EQ(p.maxScans, JC_DEFAULT_MAX_SCANS);
  char message[200];
  p.message = message;
  p.messageSize = sizeof message;
  JcImage out;
  p.maxScans = 10;
  EXPECT_EQ(jcDecode(jpg.data(), jpg.size(), &p, &out), JC_OK);
  jcFreeImage(&out);
  p.maxScans = 9;
  EXPECT_EQ(jcDecode(jpg.data(), jpg.size(), &p, &out), JC_ERR_UNSUPPORTED);
  EXPECT_STREQ(message, "more than 9 scans (the scan limit)");

  // The DC refinement scan: SOS with Ss = 0 and Ah = 1, up to the next marker.
  size_t at = 0, next = 0;
  for (size_t i = findMarker(jpg, 0xDA); i; i = findMarker(jpg, 0xDA, i + 2))
    if (jpg[i + 4 + 1 + 2 * jpg[i + 4]] == 0 && (jpg[i + 4 + 3 + 2 * jpg[i + 4]] >> 4) == 1) at = i;
  ASSERT_NE(at, 0u);
  for (next = at + 2; next + 1 < jpg.size() && !(jpg[next] == 0xFF && jpg[next + 1] != 0 && jpg[next + 1] < 0xD0);
       ++next) {
  }
  std::vector<uint8_t> many(jpg.begin(), jpg.begin() + next);
  for (int i = 0; i < 590; ++i) many.insert(many.end(), jpg.begin() + at, jpg.begin() + next);
  many.insert(many.end(), jpg.begin() + next, jpg.end());
  p.maxScans = 0;  // the default
  EXPECT_EQ(jcDecode(many.data(), many.size(), &p, &out), JC_ERR_UNSUPPORTED);
  EXPECT_STREQ(message, "more than 500 scans (the scan limit)");
  p.maxScans = 600;
  EXPECT_EQ(jcDecode(many.data(), many.size(), &p, &out), JC_OK);
  jcFreeImage(&out);
}

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && !RVXJ_HAS_ASAN
// A progressive stream holds every coefficient until its last scan; while
// the pixels are then written, the decoder's memory stays at about the
// coefficients' own size (2 bytes per coefficient): it holds no whole-image
// planes and releases each MCU row of coefficients once output.  Measured
// as the growth of the peak resident size of a child process that decodes
// a 8192 x 64 4:4:4 stream (coefficients 3 MiB, pixels 1.5 MiB), with
// allocations of 128 KiB and more mapped apart (as glibc does by default).
TEST(JpegExampleHostile, ProgressiveMemoryStaysAtTheCoefficientsSize) {
  Img img = e2e::region(photoCrop(600, 64), 0, 0, 8192, 64);
  Settings s;
  s.progressive = true;
  s.sampling = JC_SAMPLING_444;
  std::vector<uint8_t> jpg = e2e::peerEncode(img, s);
  ASSERT_FALSE(jpg.empty());
  const long coefficientKiB = 3L * 8192 * 64 * 2 / 1024;
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  pid_t pid = fork();
  if (pid == 0) {
    // One thread: a worker started in the child would add its stack and
    // thread-local pages to the peak, by an amount that depends on timing.
    rvxcoreTestSetNumThreads(1);
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    long before = 0;
    FILE* fp = fopen("/proc/self/statm", "r");
    long pages = 0, resident = 0;
    if (fp && fscanf(fp, "%ld %ld", &pages, &resident) == 2) before = resident * (sysconf(_SC_PAGESIZE) / 1024);
    if (fp) fclose(fp);
    JcDecodeParams p;
    jcDefaultDecodeParams(&p);
    JcImage out;
    int st = jcDecode(jpg.data(), jpg.size(), &p, &out);
    struct rusage u;
    getrusage(RUSAGE_SELF, &u);
    long growth = st == JC_OK ? u.ru_maxrss - before : -1;
    ssize_t n = write(fds[1], &growth, sizeof growth);
    (void)n;
    _exit(0);
  }
  ASSERT_GT(pid, 0);
  close(fds[1]);
  long growth = -1;
  ASSERT_EQ(read(fds[0], &growth, sizeof growth), (ssize_t)sizeof growth);
  close(fds[0]);
  waitpid(pid, nullptr, 0);
  EXPECT_GT(growth, coefficientKiB / 2);  // the measurement sees the coefficients
  // The peak seen varies by a few hundred KiB between runs (3.1-3.4 MiB over
  // 40 runs at once); holding the whole image's planes as well, as the
  // decoder once did, takes it to about twice the coefficients.
  EXPECT_LE(growth, coefficientKiB + coefficientKiB / 4) << "KiB; coefficients " << coefficientKiB << " KiB";
}
#endif

// The encoder's argument errors name the argument.
TEST(JpegExampleHostile, EncoderArgumentMessages) {
  Img img = e2e::synthetic(8, 8, 3, 1);
  JcImage v = img.view();
  struct Case {
    int quality, sampling, restart;
    const char* message;
  };
  const Case cases[] = {{0, JC_SAMPLING_420, 0, "quality 0 outside 1..100"},
                        {101, JC_SAMPLING_420, 0, "quality 101 outside 1..100"},
                        {90, 3, 0, "unknown chroma sampling 3"},
                        {90, JC_SAMPLING_420, 65536, "restart interval 65536 outside 0..65535"}};
  for (const Case& c : cases) {
    JcEncodeParams p;
    jcDefaultEncodeParams(&p);
    char message[200];
    p.message = message;
    p.messageSize = sizeof message;
    p.quality = c.quality;
    p.sampling = c.sampling;
    p.restartInterval = c.restart;
    uint8_t* data = nullptr;
    size_t size = 0;
    EXPECT_EQ(jcEncode(&v, &p, &data, &size), JC_ERR_ARGUMENT);
    EXPECT_STREQ(message, c.message);
  }
}

#ifdef RVXJ_JPEG_TOOL
// Runs the example's command line; returns its exit status and what it wrote
// to stderr.
int runTool(const std::string& args, std::string* err) {
  std::string errPath = std::string(RVXJ_BINARY_DIR) + "/e2e_tool_stderr.txt";
  int rc = std::system((std::string(RVXJ_JPEG_TOOL) + " " + args + " 2>" + errPath + " >/dev/null").c_str());
  FILE* fp = fopen(errPath.c_str(), "rb");
  err->clear();
  if (fp) {
    char buf[512];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, fp)) > 0) err->append(buf, n);
    fclose(fp);
  }
  remove(errPath.c_str());
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

// The command line fails with exit status 1 and says why: images of
// different sizes for psnr, a file that cannot be opened (the system's
// reason), a refused stream (what is unsupported), a wrong option value.
TEST(JpegExampleTool, FailuresSayWhy) {
  std::string dir = std::string(RVXJ_BINARY_DIR) + "/";
  Img a = e2e::synthetic(5, 3, 3, 9), b = e2e::synthetic(6, 3, 3, 9);
  JcImage va = a.view(), vb = b.view();
  ASSERT_EQ(jcWritePnm((dir + "e2e_tool_a.ppm").c_str(), &va), JC_OK);
  ASSERT_EQ(jcWritePnm((dir + "e2e_tool_b.ppm").c_str(), &vb), JC_OK);
  std::vector<uint8_t> jpg = e2e::ourEncode(e2e::synthetic(16, 16, 3, 2), Settings(), JC_FRONT_MCU);
  jpg[findMarker(jpg, 0xC0) + 1] = 0xC9;  // arithmetic coding
  FILE* fp = fopen((dir + "e2e_tool_arith.jpg").c_str(), "wb");
  ASSERT_TRUE(fp);
  fwrite(jpg.data(), 1, jpg.size(), fp);
  fclose(fp);

  std::string err;
  EXPECT_EQ(runTool("psnr " + dir + "e2e_tool_a.ppm " + dir + "e2e_tool_a.ppm", &err), 0);
  EXPECT_EQ(runTool("psnr " + dir + "e2e_tool_a.ppm " + dir + "e2e_tool_b.ppm", &err), 1);
  EXPECT_NE(err.find("differ in size: 5 x 3 x 3 and 6 x 3 x 3"), std::string::npos) << err;
  EXPECT_EQ(runTool("decode " + dir + "e2e_no_such_file.jpg " + dir + "e2e_out.ppm", &err), 1);
  EXPECT_NE(err.find(strerror(ENOENT)), std::string::npos) << err;
  EXPECT_EQ(runTool("encode " + dir + " " + dir + "e2e_out.jpg", &err), 1);  // a directory
  EXPECT_NE(err.find(strerror(EISDIR)), std::string::npos) << err;
  EXPECT_EQ(runTool("decode " + dir + "e2e_tool_arith.jpg " + dir + "e2e_out.ppm", &err), 1);
  EXPECT_NE(err.find("unsupported: sequential arithmetic coding"), std::string::npos) << err;
  EXPECT_EQ(runTool("encode -q 0 " + dir + "e2e_tool_a.ppm " + dir + "e2e_out.jpg", &err), 2);
  EXPECT_NE(err.find("quality must be 1..100, not '0'"), std::string::npos) << err;
  EXPECT_EQ(runTool("decode --max-scans x " + dir + "e2e_tool_arith.jpg " + dir + "e2e_out.ppm", &err), 2);
  EXPECT_NE(err.find("--max-scans"), std::string::npos) << err;
  for (const char* f : {"e2e_tool_a.ppm", "e2e_tool_b.ppm", "e2e_tool_arith.jpg", "e2e_out.ppm", "e2e_out.jpg"})
    remove((dir + f).c_str());
}
#endif

// PNM files: comments in the header, both kinds, and the faults a reader
// must refuse; a written file reads back unchanged.
TEST(JpegExamplePnm, ReadWrite) {
  struct Case {
    std::string bytes;
    int status, width, height, channels;
  };
  const Case cases[] = {
      {"P5\n# comment\n2 1\n255\n\x01\x02", JC_OK, 2, 1, 1},
      {"P6 1 1 255 \x01\x02\x03", JC_OK, 1, 1, 3},
      {"P6\n1 1\n65535\n\x01\x02\x03\x04\x05\x06", JC_ERR_UNSUPPORTED, 0, 0, 0},
      {"P6\n2 2\n255\n\x01\x02\x03", JC_ERR_CORRUPT, 0, 0, 0},
      {"P3\n1 1\n255\n1 2 3", JC_ERR_CORRUPT, 0, 0, 0},
      {"P5\n0 1\n255\n", JC_ERR_CORRUPT, 0, 0, 0},
      {"P5\n99999999 1\n255\n", JC_ERR_CORRUPT, 0, 0, 0},
      {"P5\n1", JC_ERR_CORRUPT, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    std::vector<uint8_t> data(c.bytes.begin(), c.bytes.end());
    JcImage img;
    EXPECT_EQ(jcParsePnm(data.data(), data.size(), &img), c.status);
    EXPECT_EQ(img.width, c.width);
    EXPECT_EQ(img.height, c.height);
    EXPECT_EQ(img.channels, c.channels);
    jcFreeImage(&img);
  }

  Img src = e2e::synthetic(5, 3, 3, 9);
  std::string path = std::string(RVXJ_BINARY_DIR) + "/e2e_pnm_roundtrip.ppm";
  JcImage v = src.view(), back;
  ASSERT_EQ(jcWritePnm(path.c_str(), &v), JC_OK);
  ASSERT_EQ(jcReadPnm(path.c_str(), &back), JC_OK);
  EXPECT_EQ(e2e::fromJc(&back).px, src.px);
  rvxtest::Image peer = rvxtest::readPnm(path);  // an independent reader agrees
  EXPECT_EQ(peer.pixels, src.px);
  remove(path.c_str());
}

}  // namespace
