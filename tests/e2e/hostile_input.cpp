// The example decoder and PNM reader on malformed and hostile input: every
// call returns a status and touches nothing outside its buffers (the
// sanitizer build checks the latter).
#include <gtest/gtest.h>

#include <stdio.h>
#include <string>
#include <vector>

#include "common/testutil.h"
#include "e2e/peer.h"


namespace {

using e2e::Img;
using e2e::Settings;

// Decodes an exact-size heap copy of the bytes with both back ends.
void decodeBoth(const std::vector<uint8_t>& bytes, int* statusMcu = nullptr) {
  for (int back = JC_BACK_MCU; back <= JC_BACK_PLANE; ++back) {
    std::vector<uint8_t> copy(bytes);
    JcDecodeParams p;
    jcDefaultDecodeParams(&p);
    p.backEnd = back;
    JcImage out;
    int st = jcDecode(copy.data(), copy.size(), &p, &out);
    if (st == JC_OK) {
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

// Malformed headers are refused with the status that fits.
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
  };
  const Case cases[] = {
      {"12-bit samples", sof + 4, 12, JC_ERR_UNSUPPORTED},
      {"height 0 (DNL)", sof + 5, 0, JC_ERR_UNSUPPORTED},  // with sof+6 below: height 0
      {"arithmetic coding", sof + 1, 0xC9, JC_ERR_UNSUPPORTED},
      {"Y sampling 1x2", sof + 11, 0x12, JC_ERR_UNSUPPORTED},
      {"sampling factor 0", sof + 11, 0x20, JC_ERR_CORRUPT},
      {"quantisation slot 4", sof + 12, 4, JC_ERR_CORRUPT},
      {"scan of an unknown component", sos + 5, 9, JC_ERR_CORRUPT},
      {"scan with no DC table", sos + 6, 0x30, JC_ERR_CORRUPT},
      {"spectral end 62 in baseline", sos + 12, 62, JC_ERR_CORRUPT},
      {"Huffman class 2", dht + 4, 0x20, JC_ERR_CORRUPT},
      {"Huffman table of more than 256 codes", dht + 5, 0xFF, JC_ERR_CORRUPT},
      {"segment length past the end", dht + 2, 0xFF, JC_ERR_CORRUPT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> bad(good);
    bad[c.at] = c.value;
    if (c.at == sof + 5) bad[sof + 6] = 0;
    int st = 0;
    decodeBoth(bad, &st);
    EXPECT_EQ(st, c.status);
  }
  // A frame above the caller's pixel limit is refused before anything is
  // allocated for it.
  JcDecodeParams p;
  jcDefaultDecodeParams(&p);
  p.maxPixels = 255;
  JcImage out;
  EXPECT_EQ(jcDecode(good.data(), good.size(), &p, &out), JC_ERR_UNSUPPORTED);
  p.maxPixels = 256;
  EXPECT_EQ(jcDecode(good.data(), good.size(), &p, &out), JC_OK);
  jcFreeImage(&out);
  // Not a JPEG stream at all.
  EXPECT_EQ(jcDecode(good.data() + 2, good.size() - 2, &p, &out), JC_ERR_CORRUPT);
}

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
