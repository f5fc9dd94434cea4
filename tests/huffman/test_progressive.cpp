// Progressive block decoders and encoders, symbol statistics and code
// lengths against libjpeg-turbo: its progressive files decode to its
// coefficients and re-encode to its scan bytes; its optimised tables are
// what our statistics and code lengths give.  Then the limits and K.2 cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <string>

#include "huffman/huffman.h"
#include "huffman/huffman_drivers.h"
#include "huffman/jpeg_test_io.h"
#include "rvxj.h"

using jtio::Bytes;
using jtio::Coefs;
using jtio::EncodeOptions;
using jtio::JpegFile;
using jtio::Sampling;

namespace {

jpeg_scan_info scan(int n, std::initializer_list<int> comps, int Ss, int Se, int Ah, int Al) {
  jpeg_scan_info s{};
  s.comps_in_scan = n;
  int i = 0;
  for (int c : comps) s.component_index[i++] = c;
  s.Ss = Ss;
  s.Se = Se;
  s.Ah = Ah;
  s.Al = Al;
  return s;
}

// Successive approximation with Al of 1 and 2, DC and AC refinement and
// several spectral bands.
std::vector<jpeg_scan_info> colourScript() {
  return {scan(3, {0, 1, 2}, 0, 0, 0, 2), scan(1, {0}, 1, 5, 0, 2),  scan(1, {0}, 6, 63, 0, 1),
          scan(1, {1}, 1, 63, 0, 0),      scan(1, {2}, 1, 20, 0, 1), scan(1, {2}, 21, 63, 0, 0),
          scan(3, {0, 1, 2}, 0, 0, 2, 1), scan(3, {0, 1, 2}, 0, 0, 1, 0), scan(1, {0}, 1, 5, 2, 1),
          scan(1, {0}, 1, 5, 1, 0),       scan(1, {0}, 6, 63, 1, 0), scan(1, {2}, 1, 20, 1, 0)};
}

std::vector<jpeg_scan_info> greyScript() {
  return {scan(1, {0}, 0, 0, 0, 1), scan(1, {0}, 1, 63, 0, 2), scan(1, {0}, 1, 63, 2, 1),
          scan(1, {0}, 0, 0, 1, 0), scan(1, {0}, 1, 63, 1, 0)};
}

struct ProgCase {
  const char* name;
  Sampling sampling;
  int quality;
  int restartInterval;
  bool custom;
  int width, height;
};

const ProgCase kProg[] = {
    {"420 default script", Sampling::k420, 90, 0, false, 203, 157},
    {"444 default script, restart every 4 MCUs", Sampling::k444, 75, 4, false, 131, 97},
    {"grey default script", Sampling::kGrey, 95, 0, false, 160, 120},
    {"420 custom script, Al 1 and 2", Sampling::k420, 92, 0, true, 203, 157},
    {"grey custom script, restart every 7 MCUs", Sampling::kGrey, 85, 7, true, 141, 99},
    {"444 custom script, quality 100", Sampling::k444, 100, 0, true, 64, 48},
};

struct PeerFile {
  Bytes bytes;
  JpegFile file;
  Coefs coefs;
};

PeerFile makeProgressive(const ProgCase& c) {
  PeerFile p;
  std::vector<uint8_t> rgb = jtio::tiledPhoto("chelsea.ppm", c.width, c.height);
  EncodeOptions o;
  o.sampling = c.sampling;
  o.quality = c.quality;
  o.progressive = true;
  o.restartInterval = c.restartInterval;
  if (c.custom) o.script = c.sampling == Sampling::kGrey ? greyScript() : colourScript();
  p.bytes = jtio::compressRgb(rgb.data(), c.width, c.height, o);
  p.file = jtio::parseJpeg(p.bytes);
  p.coefs = jtio::readCoefficients(p.bytes, p.file);
  return p;
}

}  // namespace

TEST(HuffmanProgressivePeer, DecodeAllScansToLibjpegCoefficients) {
  for (const ProgCase& c : kProg) {
    SCOPED_TRACE(c.name);
    PeerFile p = makeProgressive(c);
    ASSERT_EQ(p.file.sofType, 0xC2);
    ASSERT_GT(p.file.scans.size(), 4u);
    if (c.custom) {
      EXPECT_EQ(p.file.scans.size(), (c.sampling == Sampling::kGrey ? greyScript() : colourScript()).size());
    }
    EXPECT_EQ(p.file.scans[0].restartInterval, c.restartInterval);
    int refinements = 0;
    for (auto& s : p.file.scans) refinements += s.Ah != 0;
    EXPECT_GT(refinements, 1);
    Coefs ours = jtio::zeroCoefs(p.file);
    for (size_t i = 0; i < p.file.scans.size(); ++i) {
      SCOPED_TRACE(i);
      ASSERT_EQ(jtio::decodeProgressiveScan(p.file, p.file.scans[i], ours), 0);
    }
    EXPECT_TRUE(ours == p.coefs);
  }
}

TEST(HuffmanProgressivePeer, ReencodeEveryScanToTheFileBytes) {
  for (const ProgCase& c : kProg) {
    SCOPED_TRACE(c.name);
    PeerFile p = makeProgressive(c);
    for (size_t i = 0; i < p.file.scans.size(); ++i) {
      SCOPED_TRACE(i);
      const jtio::Scan& s = p.file.scans[i];
      RvxStatus st = 0;
      Bytes got = jtio::encodeProgressiveScan(p.file, s, p.coefs, &st);
      ASSERT_EQ(st, 0);
      EXPECT_TRUE(got == s.data) << "scan " << i << " Ss " << s.Ss << " Se " << s.Se << " Ah " << s.Ah << " Al " << s.Al;
    }
  }
}

// libjpeg-turbo optimises the tables of every progressive scan: our counts
// and code lengths give the same tables.
TEST(HuffmanProgressivePeer, StatisticsGiveTheOptimisedTablesOfEveryScan) {
  for (const ProgCase& c : kProg) {
    SCOPED_TRACE(c.name);
    PeerFile p = makeProgressive(c);
    for (size_t i = 0; i < p.file.scans.size(); ++i) {
      SCOPED_TRACE(i);
      const jtio::Scan& s = p.file.scans[i];
      const jtio::ScanKind kind = jtio::kindOf(s);
      if (kind == jtio::ScanKind::kDcRefine) continue;  // no table
      jtio::ScanStats stats;
      ASSERT_EQ(jtio::gatherStats(p.file, s, p.coefs, stats, true), 0);
      for (int ci = 0; ci < s.ncomp; ++ci) {
        jtio::HuffTable t;
        const bool dc = kind == jtio::ScanKind::kDcFirst;
        ASSERT_EQ(jtio::tableFromCounts(dc ? stats.dc[s.td[ci]] : stats.ac[s.ta[ci]], &t), 0);
        EXPECT_TRUE(t == (dc ? s.dc[s.td[ci]] : s.ac[s.ta[ci]]));
      }
    }
  }
}

// Baseline files with optimised tables, as optimize_coding and as
// jpegtran -optimize (libjpeg-turbo rewriting the coefficients of a file
// with standard tables) make them: our counts and code lengths give the
// same tables, and with them our encoder the same scan, so that the whole
// file rebuilt from our tables and bytes equals libjpeg-turbo's.
TEST(HuffmanProgressivePeer, StatisticsGiveTheOptimisedBaselineFile) {
  struct Case {
    Sampling sampling;
    int quality, restart;
    bool transcode;
  };
  const Case cases[] = {{Sampling::k420, 90, 0, false}, {Sampling::k444, 60, 5, false},
                        {Sampling::kGrey, 97, 0, false}, {Sampling::k420, 85, 2, true}};
  for (const Case& c : cases) {
    std::vector<uint8_t> rgb = jtio::tiledPhoto("astronaut.ppm", 187, 143);
    EncodeOptions o;
    o.sampling = c.sampling;
    o.quality = c.quality;
    o.optimize = !c.transcode;
    o.restartInterval = c.restart;
    Bytes bytes = jtio::compressRgb(rgb.data(), 187, 143, o);
    if (c.transcode) bytes = jtio::optimiseWithLibjpeg(bytes);
    JpegFile f = jtio::parseJpeg(bytes);
    Coefs k = jtio::readCoefficients(bytes, f);
    ASSERT_EQ(f.scans.size(), 1u);
    jtio::Scan& s = f.scans[0];
    jtio::ScanStats stats;
    ASSERT_EQ(jtio::gatherStats(f, s, k, stats, false), 0);
    jtio::Scan ours = s;
    for (int ci = 0; ci < s.ncomp; ++ci) {
      ASSERT_EQ(jtio::tableFromCounts(stats.dc[s.td[ci]], &ours.dc[s.td[ci]]), 0);
      ASSERT_EQ(jtio::tableFromCounts(stats.ac[s.ta[ci]], &ours.ac[s.ta[ci]]), 0);
      EXPECT_TRUE(ours.dc[s.td[ci]] == s.dc[s.td[ci]]);
      EXPECT_TRUE(ours.ac[s.ta[ci]] == s.ac[s.ta[ci]]);
    }
    RvxStatus st = 0;
    ours.data = jtio::encodeBaselineScan(f, ours, k, static_cast<int>(s.data.size()) + 4096, &st);
    ASSERT_EQ(st, 0);
    EXPECT_TRUE(jtio::rebuildJpeg(bytes, {ours}) == bytes);
  }
}

// The same for progressive files: per scan our tables, and every scan
// encoded by us with them, rebuild libjpeg-turbo's file byte for byte.
TEST(HuffmanProgressivePeer, OptimisedProgressiveFileRebuilt) {
  for (const ProgCase& c : kProg) {
    SCOPED_TRACE(c.name);
    PeerFile p = makeProgressive(c);
    std::vector<jtio::Scan> ours = p.file.scans;
    for (auto& s : ours) {
      const jtio::ScanKind kind = jtio::kindOf(s);
      if (kind != jtio::ScanKind::kDcRefine) {
        jtio::ScanStats stats;
        ASSERT_EQ(jtio::gatherStats(p.file, s, p.coefs, stats, true), 0);
        for (int ci = 0; ci < s.ncomp; ++ci) {
          if (kind == jtio::ScanKind::kDcFirst)
            ASSERT_EQ(jtio::tableFromCounts(stats.dc[s.td[ci]], &s.dc[s.td[ci]]), 0);
          else
            ASSERT_EQ(jtio::tableFromCounts(stats.ac[s.ta[ci]], &s.ac[s.ta[ci]]), 0);
        }
      }
      RvxStatus st = 0;
      s.data = jtio::encodeProgressiveScan(p.file, s, p.coefs, &st);
      ASSERT_EQ(st, 0);
    }
    EXPECT_TRUE(jtio::rebuildJpeg(p.bytes, ours) == p.bytes);
  }
}

// ---- limits and single blocks ----

namespace {

// An AC table in which every run/size symbol has a code: 0x00..0xFF as 255
// codes of length 8 (value 0xFF at length 9), so codes are easy to read.
struct FlatAc {
  RvxiEncodeHuffmanSpec enc;
  RvxiDecodeHuffmanSpec dec;
  FlatAc() {
    uint8_t bits[16] = {0, 0, 0, 0, 0, 0, 0, 255, 1};
    uint8_t vals[256];
    for (int i = 0; i < 256; ++i) vals[i] = static_cast<uint8_t>(i);
    rvxiEncodeHuffmanSpecInit_JPEG_8u(bits, vals, &enc);
    rvxiDecodeHuffmanSpecInit_JPEG_8u(bits, vals, &dec);
  }
};

}  // namespace

// The 32767th band of zeros in a row writes EOB14 and fourteen 1-bits at
// once; a decoder reads the whole run back.
TEST(HuffmanProgressiveLimits, EobRunOf32767) {
  FlatAc t;
  RvxiEncodeHuffmanState st;
  rvxiEncodeHuffmanStateInit_JPEG_8u(&st);
  int16_t zero[64] = {};
  Bytes out(64);
  int pos = 0;
  for (int i = 0; i < 32766; ++i)
    ASSERT_EQ(rvxiEncodeHuffman8x8_ACFirst_JPEG_16s1u_C1(zero, out.data(), 64, &pos, 1, 63, 0, &t.enc, &st, 0), 0);
  EXPECT_EQ(pos, 0);
  EXPECT_EQ(st.eobRun, 32766);
  ASSERT_EQ(rvxiEncodeHuffman8x8_ACFirst_JPEG_16s1u_C1(zero, out.data(), 64, &pos, 1, 63, 0, &t.enc, &st, 0), 0);
  EXPECT_EQ(st.eobRun, 0);
  // 0xE0 (8 bits) and 11111111111111 (14 bits), padded.
  ASSERT_EQ(rvxiEncodeHuffman8x8_ACFirst_JPEG_16s1u_C1(nullptr, out.data(), 64, &pos, 0, 0, 0, &t.enc, &st, 1), 0);
  ASSERT_EQ(pos, 5);
  EXPECT_EQ(out[0], 0xE0);
  EXPECT_EQ(out[1], 0xFF);
  EXPECT_EQ(out[2], 0x00);
  EXPECT_EQ(out[3], 0xFF);  // 111111 and two padding bits
  EXPECT_EQ(out[4], 0x00);
  // Decoding: the first block reads EOB14, the next 32766 read nothing.
  RvxiDecodeHuffmanState ds;
  rvxiDecodeHuffmanStateInit_JPEG_8u(&ds);
  int dpos = 0, marker = 0;
  int16_t blk[64] = {};
  ASSERT_EQ(rvxiDecodeHuffman8x8_ACFirst_JPEG_1u16s_C1(out.data(), 5, &dpos, blk, &marker, 1, 63, 0, &t.dec, &ds), 0);
  EXPECT_EQ(ds.eobRun, 32766);
}

// A refinement block whose coefficients all have bits above Al adds 63
// correction bits and one block to the run; at 938 pending bits the run and
// all bits are written at once, and decode back as the same corrections.
TEST(HuffmanProgressiveLimits, CorrectionBitsLimit) {
  FlatAc t;
  RvxiEncodeHuffmanState st;
  rvxiEncodeHuffmanStateInit_JPEG_8u(&st);
  int16_t blk[64];
  Bytes out(4096);
  int pos = 0;
  std::vector<int> bitsWritten;
  std::vector<std::vector<int16_t>> blocks;
  for (int i = 0; i < 15; ++i) {
    for (int j = 0; j < 64; ++j) blk[j] = static_cast<int16_t>(((i * 7 + j * 3) % 5 == 0) ? 3 : -2);
    blocks.emplace_back(blk, blk + 64);
    ASSERT_EQ(rvxiEncodeHuffman8x8_ACRefine_JPEG_16s1u_C1(blk, out.data(), 4096, &pos, 1, 63, 0, &t.enc, &st, 0), 0);
    if (i < 14) {
      EXPECT_EQ(pos, 0);
      EXPECT_EQ(st.correctionCount, 63 * (i + 1));
      EXPECT_EQ(st.eobRun, i + 1);
    }
  }
  // 15 blocks: 945 bits reach the limit; EOB3 with 111 (run 15), then the bits.
  EXPECT_EQ(st.correctionCount, 0);
  EXPECT_EQ(st.eobRun, 0);
  ASSERT_EQ(rvxiEncodeHuffman8x8_ACRefine_JPEG_16s1u_C1(nullptr, out.data(), 4096, &pos, 0, 0, 0, &t.enc, &st, 1), 0);
  EXPECT_EQ(out[0], 0x30);
  out.resize(static_cast<size_t>(pos));
  // The decoder applies the corrections to the blocks as the first scan left them.
  RvxiDecodeHuffmanState ds;
  rvxiDecodeHuffmanStateInit_JPEG_8u(&ds);
  int dpos = 0, marker = 0;
  for (int i = 0; i < 15; ++i) {
    int16_t d[64];
    for (int j = 0; j < 64; ++j) d[j] = static_cast<int16_t>(blocks[i][j] > 0 ? 2 : -2);  // |v| >> 1 << 1
    ASSERT_EQ(rvxiDecodeHuffman8x8_ACRefine_JPEG_1u16s_C1(out.data(), static_cast<int>(out.size()), &dpos, d, &marker,
                                                          1, 63, 0, &t.dec, &ds),
              0);
    for (int j = 1; j < 64; ++j) EXPECT_EQ(d[j], blocks[i][j]) << i << " " << j;
  }
}

// The boundary of the pending correction bits: 937 stay pending, 938 are
// written at once.  Blocks of band 1..63 whose every coefficient has a bit
// above Al = 0 give one correction bit each (the low bit of the magnitude);
// 14 blocks of 63 bits and one of 55 or 56 (the rest of its band zero) make
// 937 or 938.  With 937 an empty block adds one to the run, and the flush
// writes one EOB run of 16 (EOB4, 0000) and the 937 bits; with 938 the run
// of 15 (EOB3, 111) and the 938 bits are written after block 15.
TEST(HuffmanProgressiveLimits, CorrectionBitsPendingUpTo937) {
  FlatAc t;
  // Bytes of a bit string, padded with 1-bits, 0x00 after each 0xFF.
  auto pack = [](std::string bits) {
    while (bits.size() % 8) bits += '1';
    Bytes out;
    for (size_t i = 0; i < bits.size(); i += 8) {
      out.push_back(static_cast<uint8_t>(std::stoi(bits.substr(i, 8), nullptr, 2)));
      if (out.back() == 0xFF) out.push_back(0);
    }
    return out;
  };
  for (int last : {55, 56}) {
    SCOPED_TRACE(last);
    const int pending = 14 * 63 + last;
    RvxiEncodeHuffmanState st;
    rvxiEncodeHuffmanStateInit_JPEG_8u(&st);
    Bytes out(4096, 0xEE);
    int pos = 0;
    std::string corr;  // the correction bits in order
    for (int i = 0; i < 15; ++i) {
      int16_t blk[64] = {};
      const int n = i < 14 ? 63 : last;
      for (int k = 1; k <= n; ++k) {
        const int bit = (i + k) % 2;
        blk[rvxNaturalOrder[k]] = static_cast<int16_t>((i % 3 == 0 ? -1 : 1) * (2 + bit));
        corr += static_cast<char>('0' + bit);
      }
      ASSERT_EQ(rvxiEncodeHuffman8x8_ACRefine_JPEG_16s1u_C1(blk, out.data(), 4096, &pos, 1, 63, 0, &t.enc, &st, 0), 0);
    }
    ASSERT_EQ(static_cast<int>(corr.size()), pending);
    std::string want;
    if (pending == 937) {
      // Still pending: run 15, the 937 bits in the state from byte 0.
      EXPECT_EQ(pos, 0);
      EXPECT_EQ(st.eobRun, 15);
      EXPECT_EQ(st.correctionCount, 937);
      for (int i = 0; i < 937; ++i) ASSERT_EQ(st.correctionBits[i], corr[i] - '0') << i;
      int16_t empty[64] = {};
      ASSERT_EQ(rvxiEncodeHuffman8x8_ACRefine_JPEG_16s1u_C1(empty, out.data(), 4096, &pos, 1, 63, 0, &t.enc, &st, 0),
                0);
      EXPECT_EQ(pos, 0);
      EXPECT_EQ(st.eobRun, 16);
      EXPECT_EQ(st.correctionCount, 937);
      want = "01000000" "0000" + corr;  // EOB4 (symbol 0x40 of the flat table), 16 - 16
    } else {
      // Written at once: 8 + 3 + 938 bits, 118 whole bytes and 5 pending.
      EXPECT_EQ(st.eobRun, 0);
      EXPECT_EQ(st.correctionCount, 0);
      EXPECT_EQ(pos, 118);
      EXPECT_EQ(st.bitCount, 5);
      want = "00110000" "111" + corr;  // EOB3 (symbol 0x30), 15 - 8
    }
    ASSERT_EQ(rvxiEncodeHuffman8x8_ACRefine_JPEG_16s1u_C1(nullptr, out.data(), 4096, &pos, 0, 0, 0, &t.enc, &st, 1), 0);
    out.resize(static_cast<size_t>(pos));
    const Bytes expect = pack(want);
    EXPECT_EQ(expect.size(), 119u);
    EXPECT_TRUE(out == expect);
  }
}

// A state left by a failed call with a run or pending bits beyond what any
// successful call leaves: the next call gives -62 and writes nothing; a flush
// resets it.
TEST(HuffmanProgressiveLimits, OverrunStateIsRefused) {
  FlatAc t;
  int16_t zero[64] = {};
  Bytes out(64, 0xEE);
  for (int field = 0; field < 2; ++field) {
    RvxiEncodeHuffmanState st;
    rvxiEncodeHuffmanStateInit_JPEG_8u(&st);
    if (field == 0) st.eobRun = 32767;
    else st.correctionCount = 1000;
    int pos = 0;
    EXPECT_EQ(rvxiEncodeHuffman8x8_ACFirst_JPEG_16s1u_C1(zero, out.data(), 64, &pos, 1, 63, 0, &t.enc, &st, 0), -62);
    EXPECT_EQ(rvxiEncodeHuffman8x8_ACRefine_JPEG_16s1u_C1(zero, out.data(), 64, &pos, 1, 63, 0, &t.enc, &st, 0), -62);
    EXPECT_EQ(pos, 0);
    EXPECT_EQ(rvxiEncodeHuffman8x8_ACRefine_JPEG_16s1u_C1(nullptr, out.data(), 64, &pos, 0, 0, 0, &t.enc, &st, 1), -62);
    EXPECT_EQ(pos, 0);
    EXPECT_EQ(st.eobRun, 0);
    EXPECT_EQ(st.correctionCount, 0);
    EXPECT_EQ(out[0], 0xEE);
  }
  // A destination that fills while the 32767-block run is written leaves
  // the run at 32767: the next call is refused.
  RvxiEncodeHuffmanState st;
  rvxiEncodeHuffmanStateInit_JPEG_8u(&st);
  st.eobRun = 32766;
  int pos = 0;
  EXPECT_EQ(rvxiEncodeHuffman8x8_ACFirst_JPEG_16s1u_C1(zero, out.data(), 1, &pos, 1, 63, 0, &t.enc, &st, 0), -62);
  EXPECT_EQ(st.eobRun, 32767);
  EXPECT_EQ(rvxiEncodeHuffman8x8_ACFirst_JPEG_16s1u_C1(zero, out.data(), 64, &pos, 1, 63, 0, &t.enc, &st, 0), -62);
  // Statistics refuse a state whose run has no symbol.
  uint32_t counts[256] = {};
  EXPECT_EQ(rvxiGetHuffmanStatistics8x8_ACFirst_JPEG_16s_C1(zero, counts, 1, 63, 0, &st, 0), -62);
}

TEST(HuffmanProgressiveBlock, DecoderEdges) {
  FlatAc t;
  RvxiDecodeHuffmanState ds;
  int pos, marker;
  int16_t blk[64];
  const uint8_t one[1] = {0};
  // An EOB run in the state: the block is not touched, nothing is read.
  rvxiDecodeHuffmanStateInit_JPEG_8u(&ds);
  ds.eobRun = 5;
  pos = 0, marker = 0;
  for (int i = 0; i < 64; ++i) blk[i] = 9;
  EXPECT_EQ(rvxiDecodeHuffman8x8_ACFirst_JPEG_1u16s_C1(one, 1, &pos, blk, &marker, 1, 63, 0, &t.dec, &ds), 0);
  EXPECT_EQ(ds.eobRun, 4);
  EXPECT_EQ(pos, 0);
  EXPECT_EQ(blk[1], 9);
  // EOB1 (0x10) followed by bit 1: run 2 after this block.
  const uint8_t eob1[3] = {0x10, 0xBF, 0xFF};
  rvxiDecodeHuffmanStateInit_JPEG_8u(&ds);
  pos = 0;
  EXPECT_EQ(rvxiDecodeHuffman8x8_ACFirst_JPEG_1u16s_C1(eob1, 2, &pos, blk, &marker, 1, 63, 0, &t.dec, &ds), 0);
  EXPECT_EQ(ds.eobRun, 2);
  // Al = 13: value 5 (0x03, bits 101) is stored as the low 16 bits of 5 << 13.
  const uint8_t v5[2] = {0x03, 0xBF};
  rvxiDecodeHuffmanStateInit_JPEG_8u(&ds);
  pos = 0;
  EXPECT_EQ(rvxiDecodeHuffman8x8_ACFirst_JPEG_1u16s_C1(v5, 2, &pos, blk, &marker, 1, 1, 13, &t.dec, &ds), 0);
  EXPECT_EQ(blk[1], static_cast<int16_t>(5 << 13));
  // Refinement: -2 with Al 0 and bit 1 becomes -3; 3 with Al 1 and bit 1
  // stays 3; DC refinement with bit 1 sets bit Al.
  int16_t r[64] = {};
  r[1] = -2;
  r[8] = 3;
  const uint8_t eob0bits[3] = {0x00, 0xFF, 0x00};  // EOB0, then correction bits 1, 1 (stuffed)
  rvxiDecodeHuffmanStateInit_JPEG_8u(&ds);
  pos = 0;
  EXPECT_EQ(rvxiDecodeHuffman8x8_ACRefine_JPEG_1u16s_C1(eob0bits, 3, &pos, r, &marker, 1, 2, 0, &t.dec, &ds), 0);
  EXPECT_EQ(r[1], -3);
  EXPECT_EQ(r[8], 3);  // its bit 0 is set already
  int16_t r2[64] = {};
  r2[1] = 3;
  rvxiDecodeHuffmanStateInit_JPEG_8u(&ds);
  pos = 0;
  EXPECT_EQ(rvxiDecodeHuffman8x8_ACRefine_JPEG_1u16s_C1(eob0bits, 3, &pos, r2, &marker, 1, 1, 1, &t.dec, &ds), 0);
  EXPECT_EQ(r2[1], 3);
  int16_t dc[64] = {};
  const uint8_t bit1[1] = {0x80};
  rvxiDecodeHuffmanStateInit_JPEG_8u(&ds);
  pos = 0;
  EXPECT_EQ(rvxiDecodeHuffman8x8_DCRefine_JPEG_1u16s_C1(bit1, 1, &pos, dc, &marker, 0, &ds), 0);
  EXPECT_EQ(dc[0], 1);
  // Argument checks.
  EXPECT_EQ(rvxiDecodeHuffman8x8_ACFirst_JPEG_1u16s_C1(one, 0, &pos, blk, &marker, 1, 63, 0, &t.dec, &ds), -6);
  EXPECT_EQ(rvxiDecodeHuffman8x8_ACFirst_JPEG_1u16s_C1(one, 1, &pos, blk, &marker, 0, 63, 0, &t.dec, &ds), -5);
  EXPECT_EQ(rvxiDecodeHuffman8x8_ACFirst_JPEG_1u16s_C1(one, 1, &pos, blk, &marker, 1, 64, 0, &t.dec, &ds), -5);
  EXPECT_EQ(rvxiDecodeHuffman8x8_ACRefine_JPEG_1u16s_C1(one, 1, &pos, blk, &marker, 5, 4, 0, &t.dec, &ds), -5);
  EXPECT_EQ(rvxiDecodeHuffman8x8_DCFirst_JPEG_1u16s_C1(one, 1, &pos, blk, blk, &marker, 14, &t.dec, &ds), -5);
  pos = -1;
  EXPECT_EQ(rvxiDecodeHuffman8x8_DCRefine_JPEG_1u16s_C1(one, 1, &pos, nullptr, &marker, 0, &ds), -5);
}

TEST(HuffmanProgressiveBlock, EncoderEdges) {
  FlatAc t;
  RvxiEncodeHuffmanState st;
  Bytes out(64, 0xEE);
  int pos;
  // A flush with E = 1: the code of 0x00, then the padding.
  rvxiEncodeHuffmanStateInit_JPEG_8u(&st);
  st.eobRun = 1;
  pos = 0;
  EXPECT_EQ(rvxiEncodeHuffman8x8_ACFirst_JPEG_16s1u_C1(nullptr, out.data(), 64, &pos, 0, 0, 0, &t.enc, &st, 1), 0);
  EXPECT_EQ(pos, 1);
  EXPECT_EQ(out[0], 0x00);
  // A magnitude below 2^Al counts as zero; 20 zero positions before the only
  // new coefficient of a refinement: ZRL, then 0x41 and the sign bit.
  int16_t blk[64] = {};
  blk[rvxNaturalOrder[1]] = 1;  // below 2^1
  blk[rvxNaturalOrder[21]] = -2;
  rvxiEncodeHuffmanStateInit_JPEG_8u(&st);
  pos = 0;
  EXPECT_EQ(rvxiEncodeHuffman8x8_ACRefine_JPEG_16s1u_C1(blk, out.data(), 64, &pos, 1, 63, 1, &t.enc, &st, 0), 0);
  EXPECT_EQ(pos, 2);
  EXPECT_EQ(out[0], 0xF0);
  EXPECT_EQ(out[1], 0x41);
  EXPECT_EQ(st.bitCount, 1);  // the sign bit 0
  EXPECT_EQ(st.eobRun, 1);
  // DC first with Al = 13: -1 >> 13 is -1; DC refinement of -3 with Al 1
  // writes bit 0.
  uint8_t dcBits[16] = {0, 0, 0, 12};
  uint8_t dcVals[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  RvxiEncodeHuffmanSpec dcs;
  rvxiEncodeHuffmanSpecInit_JPEG_8u(dcBits, dcVals, &dcs);
  int16_t m1[64] = {-1};
  int16_t last = 0;
  rvxiEncodeHuffmanStateInit_JPEG_8u(&st);
  pos = 0;
  EXPECT_EQ(rvxiEncodeHuffman8x8_DCFirst_JPEG_16s1u_C1(m1, out.data(), 64, &pos, &last, 13, &dcs, &st, 0), 0);
  EXPECT_EQ(last, -1);
  EXPECT_EQ(st.bitCount, 5);  // code 0001 and extra bit 0
  int16_t m3[64] = {-3};
  rvxiEncodeHuffmanStateInit_JPEG_8u(&st);
  EXPECT_EQ(rvxiEncodeHuffman8x8_DCRefine_JPEG_16s1u_C1(m3, out.data(), 64, &pos, 1, &st, 0), 0);
  EXPECT_EQ(st.bitWindow >> 23 & 1, 0u);
  EXPECT_EQ(st.bitCount, 1);
  // Category limits: DC first 11, AC first 11.
  int16_t big[64] = {};
  big[0] = 4096;
  last = 0;
  EXPECT_EQ(rvxiEncodeHuffman8x8_DCFirst_JPEG_16s1u_C1(big, out.data(), 64, &pos, &last, 0, &dcs, &st, 0), -63);
  EXPECT_EQ(last, 4096);
  int16_t ac[64] = {};
  ac[1] = 2048;
  rvxiEncodeHuffmanStateInit_JPEG_8u(&st);
  EXPECT_EQ(rvxiEncodeHuffman8x8_ACFirst_JPEG_16s1u_C1(ac, out.data(), 64, &pos, 1, 63, 0, &t.enc, &st, 0), -63);
  ac[1] = 1024;
  EXPECT_EQ(rvxiEncodeHuffman8x8_ACFirst_JPEG_16s1u_C1(ac, out.data(), 64, &pos, 1, 63, 0, &t.enc, &st, 0), 0);
  // Checks: the AC table before the flush, bands after it.
  EXPECT_EQ(rvxiEncodeHuffman8x8_ACFirst_JPEG_16s1u_C1(ac, out.data(), 64, &pos, 1, 63, 0, nullptr, &st, 1), -8);
  EXPECT_EQ(rvxiEncodeHuffman8x8_ACFirst_JPEG_16s1u_C1(ac, out.data(), 64, &pos, 0, 63, 0, &t.enc, &st, 0), -5);
  EXPECT_EQ(rvxiEncodeHuffman8x8_ACRefine_JPEG_16s1u_C1(ac, out.data(), 64, &pos, 1, 63, 14, &t.enc, &st, 0), -5);
  EXPECT_EQ(rvxiEncodeHuffman8x8_DCRefine_JPEG_16s1u_C1(ac, out.data(), 0, &pos, 1, &st, 0), -6);
}

TEST(HuffmanStatistics, Cases) {
  uint32_t dc[256] = {}, ac[256] = {};
  int16_t last = 0;
  int16_t blk[64] = {};
  // Zeros: DC 0 and EOB.
  ASSERT_EQ(rvxiGetHuffmanStatistics8x8_JPEG_16s_C1(blk, dc, ac, &last), 0);
  EXPECT_EQ(dc[0], 1u);
  EXPECT_EQ(ac[0], 1u);
  // 40 zeros before the only AC value 1: two ZRL, 0x81, EOB.
  blk[rvxNaturalOrder[41]] = 1;
  ASSERT_EQ(rvxiGetHuffmanStatistics8x8_JPEG_16s_C1(blk, dc, ac, &last), 0);
  EXPECT_EQ(ac[0xF0], 2u);
  EXPECT_EQ(ac[0x81], 1u);
  EXPECT_EQ(ac[0x00], 2u);
  // An AC magnitude of 16384 (category 15): -63; a DC difference of category 16: -63.
  blk[rvxNaturalOrder[41]] = 16384;
  EXPECT_EQ(rvxiGetHuffmanStatistics8x8_JPEG_16s_C1(blk, dc, ac, &last), -63);
  int16_t d16[64] = {32767};
  last = -32768;
  EXPECT_EQ(rvxiGetHuffmanStatistics8x8_JPEG_16s_C1(d16, dc, ac, &last), -63);
  EXPECT_EQ(last, 32767);
  // AC first: t = 1024 (category 11) is refused here though the encoder writes it.
  RvxiEncodeHuffmanState st;
  rvxiEncodeHuffmanStateInit_JPEG_8u(&st);
  int16_t a[64] = {};
  a[1] = 1024;
  EXPECT_EQ(rvxiGetHuffmanStatistics8x8_ACFirst_JPEG_16s_C1(a, ac, 1, 63, 0, &st, 0), -63);
  // Zero bands add to the run; the 32767th is counted at once as 0xE0.
  uint32_t c2[256] = {};
  int16_t z[64] = {};
  rvxiEncodeHuffmanStateInit_JPEG_8u(&st);
  for (int i = 0; i < 32767; ++i) ASSERT_EQ(rvxiGetHuffmanStatistics8x8_ACFirst_JPEG_16s_C1(z, c2, 1, 63, 0, &st, 0), 0);
  EXPECT_EQ(c2[0xE0], 1u);
  EXPECT_EQ(st.eobRun, 0);
  // A flush with E = 300 counts 0x80 and resets the state.
  st.eobRun = 300;
  st.bitCount = 3;
  EXPECT_EQ(rvxiGetHuffmanStatistics8x8_ACRefine_JPEG_16s_C1(nullptr, c2, 0, 0, 0, &st, 1), 0);
  EXPECT_EQ(c2[0x80], 1u);
  EXPECT_EQ(st.eobRun, 0);
  EXPECT_EQ(st.bitCount, 0);
  // Lossless difference -32768: category 16.
  uint32_t one[256] = {};
  const int16_t diffs[] = {-32768, 0, 1, -1, 255, -256};
  for (int16_t v : diffs) ASSERT_EQ(rvxiGetHuffmanStatisticsOne_JPEG_16s_C1(&v, one), 0);
  EXPECT_EQ(one[16], 1u);
  EXPECT_EQ(one[0], 1u);
  EXPECT_EQ(one[1], 2u);
  EXPECT_EQ(one[8], 1u);
  EXPECT_EQ(one[9], 1u);
  EXPECT_EQ(rvxiGetHuffmanStatisticsOne_JPEG_16s_C1(nullptr, one), -8);
}

// Code lengths (K.2) on count lists whose tables are known.
TEST(HuffmanCodeLengths, Cases) {
  struct Case {
    const char* name;
    std::vector<int32_t> counts;  // symbols 0, 1, ...
    RvxStatus status;
    std::vector<int> bits;  // BITS from length 1
    std::vector<int> vals;
  };
  std::vector<int32_t> fib17(17), fib33(33);
  fib17[0] = fib33[0] = 1;
  fib17[1] = fib33[1] = 2;
  for (int i = 2; i < 33; ++i) {
    fib33[i] = fib33[i - 1] + fib33[i - 2];
    if (i < 17) fib17[i] = fib17[i - 1] + fib17[i - 2];
  }
  std::vector<int> fibVals(17);
  std::iota(fibVals.rbegin(), fibVals.rend(), 0);  // largest count first
  const Case cases[] = {
      {"one symbol", {0, 0, 7}, 0, {1}, {2}},
      {"two equal", {5, 5}, 0, {1, 1}, {0, 1}},
      {"four equal", {3, 3, 3, 3}, 0, {0, 3, 1}, {0, 1, 2, 3}},
      {"17 Fibonacci counts", fib17, 0, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 3}, fibVals},
      {"33 Fibonacci counts", fib33, -64, {}, {}},
      {"a count past the pick limit", {2000000000, 1}, -64, {}, {}},
      {"no counts", {}, 0, {}, {}},
      // A total past 2^30 whose groups all stay at or below the pick limit
      // until the last merge: {1 reserved, 1e8} -> {that, 5e8 of symbol 1}
      // -> {symbol 0, that}: lengths 1, 2, 3 (and 3 for the reserved one).
      {"total 1.1e9, one tree", {500000000, 500000000, 100000000}, 0, {1, 1, 1}, {0, 1, 2}},
      // Two groups each past the pick limit are never merged: no single tree
      // (all four lengths 1 before, a Kraft sum of 2).
      {"total 1.8e9, two trees", {600000000, 600000000, 600000000}, -64, {}, {}},
      {"total 2.7e9, past 2^31", {900000000, 900000000, 900000000}, -64, {}, {}},
      {"total 4e9, every count at the pick limit", {1000000000, 1000000000, 1000000000, 1000000000}, -64, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int32_t counts[256] = {};
    std::copy(c.counts.begin(), c.counts.end(), counts);
    uint8_t bits[16], vals[256];
    memset(bits, 0xAA, sizeof bits);
    memset(vals, 0xAA, sizeof vals);
    EXPECT_EQ(rvxiEncodeHuffmanRawTableInit_JPEG_8u(counts, bits, vals), c.status);
    if (c.status != 0) {
      for (uint8_t b : bits) EXPECT_EQ(b, 0xAA);
      continue;
    }
    for (int l = 0; l < 16; ++l) EXPECT_EQ(bits[l], l < static_cast<int>(c.bits.size()) ? c.bits[l] : 0) << l;
    for (size_t i = 0; i < c.vals.size(); ++i) EXPECT_EQ(vals[i], c.vals[i]) << i;
    EXPECT_EQ(vals[c.vals.size()], 0xAA);  // nothing past the symbols counted
  }
  EXPECT_EQ(rvxiEncodeHuffmanRawTableInit_JPEG_8u(nullptr, nullptr, nullptr), -8);
}

// Any count list, however large its total, gives a table that the encode
// build accepts (lengths 1..16, no all-ones code, every counted symbol once)
// or -64 with nothing written.
TEST(HuffmanCodeLengths, LargeCountsGiveAValidTableOrAnError) {
  std::mt19937 rng(29);
  int valid = 0, refused = 0;
  for (int iter = 0; iter < 3000; ++iter) {
    int32_t counts[256] = {};
    const int n = 1 + static_cast<int>(rng() % 256);
    const int64_t top = iter % 3 == 0 ? 2147483647 : iter % 3 == 1 ? 1000000000 : 1 << (rng() % 31);
    for (int i = 0; i < n; ++i) {
      const int sym = static_cast<int>(rng() % 256);
      counts[sym] = static_cast<int32_t>(static_cast<int64_t>(rng()) % top + (rng() % 4 == 0 ? 0 : 1));
    }
    uint8_t bits[16], vals[256];
    memset(bits, 0xAA, sizeof bits);
    memset(vals, 0xAA, sizeof vals);
    const RvxStatus st = rvxiEncodeHuffmanRawTableInit_JPEG_8u(counts, bits, vals);
    SCOPED_TRACE(iter);
    if (st != 0) {
      ASSERT_EQ(st, -64);
      for (uint8_t b : bits) ASSERT_EQ(b, 0xAA);
      ++refused;
      continue;
    }
    ++valid;
    int total = 0;
    int64_t kraft = 0;  // in units of 2^-16
    for (int l = 1; l <= 16; ++l) {
      total += bits[l - 1];
      kraft += int64_t{bits[l - 1]} << (16 - l);
    }
    EXPECT_LT(kraft, 65536);
    std::vector<int> counted, listed(vals, vals + total);
    for (int i = 0; i < 256; ++i)
      if (counts[i] != 0) counted.push_back(i);
    std::sort(listed.begin(), listed.end());
    ASSERT_EQ(listed, counted);
    RvxiEncodeHuffmanSpec spec;
    EXPECT_EQ(rvxiEncodeHuffmanSpecInit_JPEG_8u(bits, vals, &spec), 0);
  }
  // Both outcomes were met.
  EXPECT_GT(valid, 100);
  EXPECT_GT(refused, 100);
}
