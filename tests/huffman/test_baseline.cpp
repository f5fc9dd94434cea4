// Baseline block decoders and encoders against libjpeg-turbo: its files
// decode to exactly its coefficients, its coefficients re-encode to exactly
// its entropy-coded bytes, and it reads what we write.  Then the edge cases
// of single blocks.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <random>
#include <set>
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

struct FileCase {
  const char* name;
  Sampling sampling;
  int quality;
  bool optimize;
  int restartInterval, restartRows;
  int width, height;
};

const FileCase kFiles[] = {
    {"444 standard tables", Sampling::k444, 90, false, 0, 0, 203, 157},
    {"420 standard tables, restart every MCU row", Sampling::k420, 90, false, 0, 1, 203, 157},
    {"420 optimised tables, restart every 3 MCUs", Sampling::k420, 75, true, 3, 0, 203, 157},
    {"grey optimised tables, restart every 5 MCUs", Sampling::kGrey, 90, true, 5, 0, 203, 157},
    {"grey standard tables", Sampling::kGrey, 50, false, 0, 0, 96, 64},
    {"444 quality 100, optimised, restart every MCU", Sampling::k444, 100, true, 1, 0, 64, 40},
    {"420 quality 98, one MCU row restart", Sampling::k420, 98, true, 0, 1, 331, 77},
};

struct PeerFile {
  Bytes bytes;
  JpegFile file;
  Coefs coefs;
};

PeerFile makeFile(const FileCase& c) {
  PeerFile p;
  std::vector<uint8_t> rgb = jtio::tiledPhoto("coffee.ppm", c.width, c.height);
  EncodeOptions o;
  o.sampling = c.sampling;
  o.quality = c.quality;
  o.optimize = c.optimize;
  o.restartInterval = c.restartInterval;
  o.restartRows = c.restartRows;
  p.bytes = jtio::compressRgb(rgb.data(), c.width, c.height, o);
  p.file = jtio::parseJpeg(p.bytes);
  p.coefs = jtio::readCoefficients(p.bytes, p.file);
  return p;
}

}  // namespace

TEST(HuffmanBaselinePeer, DecodeToLibjpegCoefficients) {
  for (const FileCase& c : kFiles) {
    SCOPED_TRACE(c.name);
    PeerFile p = makeFile(c);
    ASSERT_EQ(p.file.scans.size(), 1u);
    const jtio::Scan& s = p.file.scans[0];
    EXPECT_EQ(s.restartInterval > 0, c.restartInterval > 0 || c.restartRows > 0);
    Coefs ours = jtio::zeroCoefs(p.file);
    ASSERT_EQ(jtio::decodeBaselineScan(p.file, s, ours), 0);
    EXPECT_TRUE(ours == p.coefs);
    Coefs direct = jtio::zeroCoefs(p.file);
    ASSERT_EQ(jtio::decodeBaselineScanDirect(p.file, s, direct), 0);
    EXPECT_TRUE(direct == p.coefs);
  }
}

TEST(HuffmanBaselinePeer, ReencodeToTheFileBytes) {
  for (const FileCase& c : kFiles) {
    SCOPED_TRACE(c.name);
    PeerFile p = makeFile(c);
    const jtio::Scan& s = p.file.scans[0];
    RvxStatus st = 0;
    // Plenty of room, and exactly the room needed (the checked path near
    // the end of the destination).
    Bytes big = jtio::encodeBaselineScan(p.file, s, p.coefs, static_cast<int>(s.data.size()) + 8192, &st);
    ASSERT_EQ(st, 0);
    EXPECT_TRUE(big == s.data);
    Bytes exact = jtio::encodeBaselineScan(p.file, s, p.coefs, static_cast<int>(s.data.size()), &st);
    ASSERT_EQ(st, 0);
    EXPECT_TRUE(exact == s.data);
    // One byte short: the encoder runs out of room.
    jtio::encodeBaselineScan(p.file, s, p.coefs, static_cast<int>(s.data.size()) - 1, &st);
    EXPECT_EQ(st, -62);
    // The Direct encoder, padded by the caller, gives the same bytes.
    Bytes direct = jtio::encodeBaselineScanDirect(p.file, s, p.coefs, &st);
    ASSERT_EQ(st, 0);
    EXPECT_TRUE(direct == s.data);
  }
}

namespace {

// Natural index of zig-zag position k (Figure A.6: the anti-diagonals in
// alternating directions), 63 past the end.
int zigzagToNatural(int k) {
  int z = 0;
  for (int d = 0; d < 15; ++d)
    for (int i = 0; i < 8; ++i) {
      const int r = d % 2 == 0 ? d - i : i, c = d - r;
      if (r < 0 || r > 7 || c < 0 || c > 7) continue;
      if (z++ == k) return 8 * r + c;
    }
  return 63;
}

// The stated reader, one byte at a time, and the block decode over it
// (ISO/IEC 10918-1 F.2.2, F.2.2.5 and B.1.1.5): refills bring the count to
// 25 or more, one source byte per step, and happen only where a symbol
// finds fewer than 8 bits or extra bits find fewer than they need.  Codes
// come from the table's BITS and HUFFVAL lists (Annex C) directly.
struct RefReader {
  const uint8_t* src;
  int len, pos = 0, marker = 0, count = 0;
  uint32_t acc = 0;

  int fill(int need) {
    if (marker != 0) return need > count ? -63 : 0;
    while (count < 25) {
      if (pos >= len) return need > count ? -62 : 0;
      uint32_t b = src[pos++];
      if (b == 0xFF) {
        for (;;) {
          if (pos >= len) return -62;
          const int m = src[pos++];
          if (m == 0x00) break;
          if (m == 0xFF) continue;
          marker = m;
          return need > count ? -63 : 0;
        }
      }
      acc = (acc << 8) | b;
      count += 8;
    }
    return 0;
  }
  int bit() {
    if (count == 0 && fill(1) < 0) return -1;
    --count;
    return static_cast<int>((acc >> count) & 1);
  }
  // A symbol of table t, or -1.
  int symbol(const jtio::HuffTable& t) {
    int first[17] = {}, index[17] = {}, code = 0, n = 0;
    for (int l = 1; l <= 16; ++l) {
      first[l] = code;
      index[l] = n;
      code = (code + t.bits[l - 1]) << 1;
      n += t.bits[l - 1];
    }
    int start = 9;
    if (count < 8) {
      if (fill(0) < 0) return -1;
      if (count < 8) start = 1;
    }
    if (start == 9) {
      const int idx = static_cast<int>((acc >> (count - 8)) & 0xFF);
      for (int l = 1; l <= 8; ++l) {
        const int c = idx >> (8 - l);
        if (c - first[l] >= 0 && c - first[l] < t.bits[l - 1]) {
          count -= l;
          return t.vals[index[l] + c - first[l]];
        }
      }
    }
    if (count < start && fill(start) < 0) return -1;
    count -= start;
    code = static_cast<int>((acc >> count) & ((1u << start) - 1));
    for (int l = start; l <= 16; ++l) {
      if (code - first[l] >= 0 && code - first[l] < t.bits[l - 1]) return t.vals[index[l] + code - first[l]];
      const int b = bit();
      if (b < 0) return -1;
      code = 2 * code + b;
    }
    return -1;
  }
  int32_t extended(int s) {
    if (count < s && fill(s) < 0) return INT32_MIN;
    count -= s;
    const int32_t b = static_cast<int32_t>((acc >> count) & ((1u << s) - 1));
    return b < (1 << (s - 1)) ? b - (1 << s) + 1 : b;
  }
  // One block into blk (natural order), the predictor in dc; false on a
  // failure.
  bool block(const jtio::HuffTable& tdc, const jtio::HuffTable& tac, int16_t* blk, int16_t& dc) {
    for (int i = 0; i < 64; ++i) blk[i] = 0;
    const int sdc = symbol(tdc);
    if (sdc < 0) return false;
    if (sdc != 0) {
      const int32_t d = extended(sdc);
      if (d == INT32_MIN) return false;
      dc = static_cast<int16_t>(dc + d);
    }
    blk[0] = dc;
    for (int k = 1; k < 64;) {
      const int sym = symbol(tac);
      if (sym < 0) return false;
      const int run = sym >> 4, sz = sym & 15;
      if (sz == 0) {
        if (run != 15) break;
        k += 16;
        continue;
      }
      k += run;
      const int32_t v = extended(sz);
      if (v == INT32_MIN) return false;
      blk[zigzagToNatural(k)] = static_cast<int16_t>(v);
      ++k;
    }
    return true;
  }
};

}  // namespace

// The state-based decoder leaves after every block exactly the position,
// accumulator, bit count and marker of the byte-at-a-time reader, on
// libjpeg-turbo's files (with and without restart intervals), and both give
// libjpeg-turbo's coefficients.
TEST(HuffmanBaselinePeer, StateAfterEveryBlockIsTheByteReaders) {
  const FileCase cases[] = {kFiles[0], kFiles[1], kFiles[3],
                            {"420 optimised tables", Sampling::k420, 75, true, 0, 0, 203, 157}};
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.name);
    PeerFile p = makeFile(c);
    const jtio::Scan& s = p.file.scans[0];
    jtio::DecSpecs t(s);
    Coefs ours = jtio::zeroCoefs(p.file), ref = jtio::zeroCoefs(p.file);
    RvxiDecodeHuffmanState st;
    rvxiDecodeHuffmanStateInit_JPEG_8u(&st);
    RefReader rr{s.data.data(), static_cast<int>(s.data.size())};
    int pos = 0, marker = 0, blocks = 0;
    int16_t lastDC[4] = {}, refDC[4] = {};
    const bool all = jtio::walkScan(
        p.file, s,
        [&](const jtio::BlockRef& b) {
          EXPECT_EQ(rvxiDecodeHuffman8x8_JPEG_1u16s_C1(s.data.data(), static_cast<int>(s.data.size()), &pos,
                                                       ours.block(p.file, b.comp, b.bx, b.by), &lastDC[b.inScan],
                                                       &marker, &t.dc[s.td[b.inScan]], &t.ac[s.ta[b.inScan]], &st),
                    0);
          EXPECT_TRUE(rr.block(s.dc[s.td[b.inScan]], s.ac[s.ta[b.inScan]], ref.block(p.file, b.comp, b.bx, b.by),
                               refDC[b.inScan]));
          ++blocks;
          EXPECT_EQ(pos, rr.pos) << "block " << blocks;
          EXPECT_EQ(st.bitCount, rr.count) << "block " << blocks;
          EXPECT_EQ(st.bitAccumulator, uint64_t{rr.acc}) << "block " << blocks;
          EXPECT_EQ(marker, rr.marker) << "block " << blocks;
          return pos == rr.pos && st.bitCount == rr.count && marker == rr.marker;
        },
        [&](int rst) {
          if (marker == 0) marker = jtio::skipToMarker(s.data, &pos);
          EXPECT_EQ(marker, 0xD0 + rst);
          rvxiDecodeHuffmanStateInit_JPEG_8u(&st);
          marker = 0;
          rr = RefReader{s.data.data(), static_cast<int>(s.data.size()), pos};
          for (int i = 0; i < 4; ++i) lastDC[i] = refDC[i] = 0;
          return true;
        });
    EXPECT_TRUE(all);
    EXPECT_TRUE(ours == p.coefs);
    EXPECT_TRUE(ref == p.coefs);
  }
}

// The Direct decoder reads the bytes that the stated reader reads, at the
// same points, up to the marker that ends the data: after every block but
// the last its accumulator, bit count and byte position are the byte-at-a-
// time reader's, on libjpeg-turbo's files without restart intervals.
TEST(HuffmanBaselinePeer, DirectStateAfterEveryBlockIsTheByteReaders) {
  const FileCase cases[] = {kFiles[0], kFiles[4], {"420 optimised tables", Sampling::k420, 75, true, 0, 0, 203, 157}};
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.name);
    PeerFile p = makeFile(c);
    const jtio::Scan& s = p.file.scans[0];
    ASSERT_EQ(s.restartInterval, 0);
    jtio::DecSpecs t(s);
    Bytes data = s.data;
    data.push_back(0xFF);
    data.push_back(0xD9);
    RefReader rr{data.data(), static_cast<int>(data.size())};
    Coefs direct = jtio::zeroCoefs(p.file);
    int bitPos = 0, marker = 0, count = 0, blocks = 0;
    uint32_t acc = 0;
    int16_t lastDC[4] = {}, refDC[4] = {};
    int16_t ref[64];
    std::vector<std::array<int, 3>> ours, theirs;
    jtio::walkScan(
        p.file, s,
        [&](const jtio::BlockRef& b) {
          EXPECT_EQ(rvxiDecodeHuffman8x8_Direct_JPEG_1u16s_C1(data.data(), &bitPos,
                                                              direct.block(p.file, b.comp, b.bx, b.by),
                                                              &lastDC[b.inScan], &marker, &acc, &count,
                                                              &t.dc[s.td[b.inScan]], &t.ac[s.ta[b.inScan]]),
                    0);
          EXPECT_TRUE(rr.block(s.dc[s.td[b.inScan]], s.ac[s.ta[b.inScan]], ref, refDC[b.inScan]));
          ours.push_back({bitPos, count, static_cast<int>(acc)});
          theirs.push_back({rr.pos * 8, rr.count, static_cast<int>(rr.acc)});
          ++blocks;
          return true;
        },
        [](int) { return true; });
    ASSERT_GT(blocks, 1);
    for (int i = 0; i + 1 < blocks; ++i) ASSERT_EQ(ours[static_cast<size_t>(i)], theirs[static_cast<size_t>(i)]) << "block " << i;
    EXPECT_TRUE(direct == p.coefs);
  }
}

// The same comparison on streams that the decoder's plain-data path must
// hand over from: a grey file's data cut at every length near its end and
// at random lengths, and copies with 0xFF bytes put in at random places
// (stuffed 0xFF 0x00, fill bytes, restart and other markers, a bare 0xFF
// before data), dense enough that most blocks meet one within the next 40
// bytes; random bytes.  After every block, also a failed one: the status (0 or not), the
// coefficients, the predictor, the position, accumulator, bit count and
// marker; a marker is cleared and the state reset as after a restart.
TEST(HuffmanBaselinePeer, StateAfterEveryBlockOnCutAndMarkedStreams) {
  const FileCase c = {"grey optimised tables, restart every 5 MCUs", Sampling::kGrey, 90, true, 5, 0, 203, 157};
  PeerFile p = makeFile(c);
  const jtio::Scan& s = p.file.scans[0];
  jtio::DecSpecs t(s);
  const jtio::HuffTable& tdc = s.dc[s.td[0]];
  const jtio::HuffTable& tac = s.ac[s.ta[0]];
  int blocksChecked = 0;
  auto run = [&](const Bytes& data, const std::string& what) {
    SCOPED_TRACE(what);
    const int len = static_cast<int>(data.size());
    RvxiDecodeHuffmanState st;
    rvxiDecodeHuffmanStateInit_JPEG_8u(&st);
    RefReader rr{data.data(), len};
    int pos = 0, marker = 0;
    int16_t lastDC = 0, refDC = 0;
    int16_t blk[64], ref[64];
    for (int i = 0; i < 20000; ++i) {
      const RvxStatus status = rvxiDecodeHuffman8x8_JPEG_1u16s_C1(data.data(), len, &pos, blk, &lastDC, &marker,
                                                                  &t.dc[s.td[0]], &t.ac[s.ta[0]], &st);
      const bool ok = rr.block(tdc, tac, ref, refDC);
      ++blocksChecked;
      ASSERT_EQ(status == 0, ok) << "block " << i << " status " << status;
      ASSERT_TRUE(status == 0 || status == -62 || status == -63) << status;
      ASSERT_EQ(memcmp(blk, ref, sizeof blk), 0) << "block " << i;
      ASSERT_EQ(lastDC, refDC) << "block " << i;
      ASSERT_EQ(pos, rr.pos) << "block " << i;
      ASSERT_EQ(st.bitCount, rr.count) << "block " << i;
      ASSERT_EQ(st.bitAccumulator, uint64_t{rr.acc}) << "block " << i;
      ASSERT_EQ(marker, rr.marker) << "block " << i;
      if (status == -62) return;  // a -63 without a marker leaves its 17 bits taken: go on
      if (marker != 0) {
        if (pos >= len) return;
        marker = 0;
        rvxiDecodeHuffmanStateInit_JPEG_8u(&st);
        rr = RefReader{data.data(), len, pos};
        lastDC = refDC = 0;
      }
    }
  };
  const int size = static_cast<int>(s.data.size());
  std::mt19937 rng(18);
  for (int cut = size; cut >= 0 && cut >= size - 120; --cut)
    run(Bytes(s.data.begin(), s.data.begin() + cut), "cut at " + std::to_string(cut));
  for (int i = 0; i < 200; ++i) {
    const int cut = static_cast<int>(rng() % static_cast<unsigned>(size));
    run(Bytes(s.data.begin(), s.data.begin() + cut), "cut at " + std::to_string(cut));
  }
  const uint8_t afterFF[][2] = {{0x00, 0}, {0xFF, 0x00}, {0xD3, 0}, {0xFF, 0xD5}, {0xC4, 0}, {0x01, 0}};
  for (int v = 0; v < 300; ++v) {
    Bytes d;
    const unsigned gap = 8 + rng() % 120;  // mean distance between the inserted 0xFF
    for (int i = 0; i < size; ++i) {
      if (rng() % gap == 0) {
        const auto& a = afterFF[rng() % 6];
        d.push_back(0xFF);
        d.push_back(a[0]);
        if (a[0] == 0xFF) d.push_back(a[1]);
      }
      d.push_back(s.data[static_cast<size_t>(i)]);
    }
    d.resize(static_cast<size_t>(rng() % 2 ? d.size() : d.size() - rng() % 64));
    run(d, "marked copy " + std::to_string(v));
  }
  // Random bytes: long codes and bit strings that match no code, at every
  // count the reader may hold.
  for (int v = 0; v < 400; ++v) {
    Bytes d(600);
    const unsigned ones = rng() % 4;  // bytes of all ones (and 0x00 after them) more or less often
    for (size_t i = 0; i < d.size(); ++i) {
      d[i] = static_cast<uint8_t>(rng() % (4 + ones) == 0 ? 0xFE | (rng() & 1) : rng());
      if (d[i] == 0xFF && i + 1 < d.size()) d[++i] = rng() % 8 ? 0x00 : static_cast<uint8_t>(0xD0 + rng() % 8);
    }
    run(d, "random bytes " + std::to_string(v));
  }
  // Codes of 16 bits for every symbol but EOB and DC 0 (one bit each), on
  // blocks of large values written by the encoder: long codes met with every
  // number of bits held, followed by up to 15 extra bits.
  jtio::HuffTable longDc, longAc;
  longDc.bits[0] = 1, longDc.bits[15] = 15;
  for (int v = 0; v < 16; ++v) longDc.vals[v] = static_cast<uint8_t>(v);
  longAc.bits[0] = 1, longAc.bits[15] = 161;
  int n = 1;
  for (int r = 0; r < 16; ++r)
    for (int z = 1; z <= 10; ++z) longAc.vals[n++] = static_cast<uint8_t>(r << 4 | z);
  longAc.vals[n] = 0xF0;
  RvxiEncodeHuffmanSpec edc, eac;
  ASSERT_EQ(rvxiEncodeHuffmanSpecInit_JPEG_8u(longDc.bits, longDc.vals, &edc), 0);
  ASSERT_EQ(rvxiEncodeHuffmanSpecInit_JPEG_8u(longAc.bits, longAc.vals, &eac), 0);
  RvxiDecodeHuffmanSpec ddc, dac;
  ASSERT_EQ(rvxiDecodeHuffmanSpecInit_JPEG_8u(longDc.bits, longDc.vals, &ddc), 0);
  ASSERT_EQ(rvxiDecodeHuffmanSpecInit_JPEG_8u(longAc.bits, longAc.vals, &dac), 0);
  Bytes enc(1 << 20);
  RvxiEncodeHuffmanState es;
  rvxiEncodeHuffmanStateInit_JPEG_8u(&es);
  int epos = 0;
  int16_t edcPred = 0;
  std::vector<std::array<int16_t, 64>> want;
  for (int b = 0; b < 3000; ++b) {
    std::array<int16_t, 64> blk{};
    blk[0] = static_cast<int16_t>(static_cast<int>(rng() % 2047) - 1023);
    for (int k = 1; k < 64; ++k)
      if (rng() % 3 == 0) blk[zigzagToNatural(k)] = static_cast<int16_t>(static_cast<int>(rng() % 2047) - 1023);
    want.push_back(blk);
    ASSERT_EQ(rvxiEncodeHuffman8x8_JPEG_16s1u_C1(blk.data(), enc.data(), static_cast<int>(enc.size()), &epos, &edcPred,
                                                 &edc, &eac, &es, 0),
              0);
  }
  ASSERT_EQ(rvxiEncodeHuffman8x8_JPEG_16s1u_C1(nullptr, enc.data(), static_cast<int>(enc.size()), &epos, nullptr, nullptr,
                                               nullptr, &es, 1),
            0);
  enc.resize(static_cast<size_t>(epos));
  {
    const int len = epos;
    RvxiDecodeHuffmanState st;
    rvxiDecodeHuffmanStateInit_JPEG_8u(&st);
    RefReader rr{enc.data(), len};
    int pos = 0, marker = 0;
    int16_t lastDC = 0, refDC = 0, blk[64], ref[64];
    for (size_t b = 0; b < want.size(); ++b) {
      ASSERT_EQ(rvxiDecodeHuffman8x8_JPEG_1u16s_C1(enc.data(), len, &pos, blk, &lastDC, &marker, &ddc, &dac, &st), 0);
      ASSERT_TRUE(rr.block(longDc, longAc, ref, refDC));
      ASSERT_EQ(memcmp(blk, want[b].data(), sizeof blk), 0) << "block " << b;
      ASSERT_EQ(memcmp(ref, want[b].data(), sizeof ref), 0) << "block " << b;
      ASSERT_EQ(pos, rr.pos) << "block " << b;
      ASSERT_EQ(st.bitCount, rr.count) << "block " << b;
      ASSERT_EQ(st.bitAccumulator, uint64_t{rr.acc}) << "block " << b;
    }
  }
  EXPECT_GT(blocksChecked, 100000);
}

// A destination that ends at every byte from the first to beyond the room
// of the unchecked writer: every block that fits gives the position and
// state of an unbounded run, whose bytes are libjpeg-turbo's; the first
// block that does not fit returns -62 with every byte of the destination
// written (the file's own bytes); nothing is written past the end (eight
// guard bytes behind it).
TEST(HuffmanBaselinePeer, BufferEndAtEveryDistance) {
  const FileCase c = {"grey standard tables", Sampling::kGrey, 50, false, 0, 0, 96, 64};
  PeerFile p = makeFile(c);
  const jtio::Scan& s = p.file.scans[0];
  ASSERT_EQ(s.restartInterval, 0);
  jtio::EncSpecs t(s);
  std::vector<int16_t*> blocks;
  jtio::walkScan(
      p.file, s,
      [&](const jtio::BlockRef& b) {
        blocks.push_back(p.coefs.block(p.file, b.comp, b.bx, b.by));
        return true;
      },
      [](int) { return true; });
  const int size = static_cast<int>(s.data.size());
  // The unbounded run: position and state after every block, then the end.
  struct After {
    int pos, count;
    uint64_t window;
  };
  std::vector<After> ref;
  {
    Bytes out(static_cast<size_t>(size) + 4096);
    RvxiEncodeHuffmanState st;
    rvxiEncodeHuffmanStateInit_JPEG_8u(&st);
    int pos = 0;
    int16_t lastDC = 0;
    for (int16_t* b : blocks) {
      ASSERT_EQ(rvxiEncodeHuffman8x8_JPEG_16s1u_C1(b, out.data(), static_cast<int>(out.size()), &pos, &lastDC,
                                                   &t.dc[0], &t.ac[0], &st, 0),
                0);
      ref.push_back({pos, st.bitCount, st.bitWindow});
    }
    ASSERT_EQ(rvxiEncodeHuffman8x8_JPEG_16s1u_C1(nullptr, out.data(), static_cast<int>(out.size()), &pos, nullptr,
                                                 nullptr, nullptr, &st, 1),
              0);
    ref.push_back({pos, st.bitCount, st.bitWindow});
    ASSERT_EQ(pos, size);
    ASSERT_TRUE(std::equal(s.data.begin(), s.data.end(), out.begin()));
  }
  for (int cap = 1; cap <= size + 2100; ++cap) {  // past the 2048 bytes the unchecked writer needs
    SCOPED_TRACE(cap);
    std::vector<uint8_t> buf(static_cast<size_t>(cap) + 8, 0xA5);
    uint8_t* dst = buf.data();
    RvxiEncodeHuffmanState st;
    rvxiEncodeHuffmanStateInit_JPEG_8u(&st);
    int pos = 0;
    int16_t lastDC = 0;
    size_t i = 0;
    RvxStatus status = 0;
    for (; i <= blocks.size(); ++i) {
      status = i < blocks.size() ? rvxiEncodeHuffman8x8_JPEG_16s1u_C1(blocks[i], dst, cap, &pos, &lastDC, &t.dc[0],
                                                                      &t.ac[0], &st, 0)
                                 : rvxiEncodeHuffman8x8_JPEG_16s1u_C1(nullptr, dst, cap, &pos, nullptr, nullptr,
                                                                      nullptr, &st, 1);
      if (ref[i].pos > cap) break;
      ASSERT_EQ(status, 0) << "block " << i;
      ASSERT_EQ(pos, ref[i].pos) << "block " << i;
      ASSERT_EQ(st.bitCount, ref[i].count) << "block " << i;
      // The pending bits lie at bits 23 and down; the bits above are not
      // part of the state's value.
      ASSERT_EQ(st.bitWindow & 0xFFFFFF, ref[i].window & 0xFFFFFF) << "block " << i;
    }
    if (i <= blocks.size()) {
      EXPECT_EQ(status, -62) << "block " << i;
      EXPECT_EQ(pos, cap);
      EXPECT_GE(st.bitCount, 0);
      EXPECT_LE(st.bitCount, 7);
    } else {
      EXPECT_EQ(pos, size);
    }
    EXPECT_TRUE(std::equal(dst, dst + std::min(pos, size), s.data.begin()));
    for (int g = 0; g < 8; ++g) EXPECT_EQ(dst[cap + g], 0xA5) << "written past the end";
  }
}

// Random coefficients within the categories of the standard tables, written
// by our encoder into a file that libjpeg-turbo reads back.
TEST(HuffmanBaselinePeer, LibjpegReadsOurFiles) {
  JpegFile f;
  f.width = 77;
  f.height = 45;
  f.comps = {{1, 2, 2, 0}, {2, 1, 1, 1}, {3, 1, 1, 1}};
  jtio::layoutComponents(f);
  for (int i = 0; i < 64; ++i) f.qt[0][i] = f.qt[1][i] = 1;
  jtio::Scan s;
  s.ncomp = 3;
  s.comp[0] = 0, s.comp[1] = 1, s.comp[2] = 2;
  s.td[1] = s.td[2] = s.ta[1] = s.ta[2] = 1;
  s.restartInterval = 2;
  for (int i = 0; i < 2; ++i) {
    s.dc[i] = jtio::standardTable(i);
    s.ac[i] = jtio::standardTable(2 + i);
  }
  Coefs k = jtio::zeroCoefs(f);
  std::mt19937 rng(5);
  for (auto& comp : k.comp)
    for (size_t b = 0; b < comp.size(); b += 64) {
      comp[b] = static_cast<int16_t>(static_cast<int>(rng() % 2047) - 1023);
      const int density = static_cast<int>(rng() % 64);
      for (int i = 1; i < 64; ++i)
        if (static_cast<int>(rng() % 64) < density) {
          const int mag = 1 << (rng() % 10);
          comp[b + i] = static_cast<int16_t>((rng() & 1 ? 1 : -1) * static_cast<int>(mag + rng() % mag));
        }
    }
  RvxStatus st = 0;
  s.data = jtio::encodeBaselineScan(f, s, k, 1 << 20, &st);
  ASSERT_EQ(st, 0);
  f.scans.push_back(s);
  const Bytes file = jtio::writeJpeg(f);
  EXPECT_TRUE(jtio::readCoefficients(file, f) == k);
  // And our decoders read it back too.
  Coefs back = jtio::zeroCoefs(f);
  ASSERT_EQ(jtio::decodeBaselineScan(f, jtio::parseJpeg(file).scans[0], back), 0);
  EXPECT_TRUE(back == k);
}

// ---- single blocks ----

namespace {

struct Tables {
  RvxiEncodeHuffmanSpec edc, eac;
  RvxiDecodeHuffmanSpec ddc, dac;
  Tables() {
    jtio::HuffTable dc = jtio::standardTable(0), ac = jtio::standardTable(2);
    rvxiEncodeHuffmanSpecInit_JPEG_8u(dc.bits, dc.vals, &edc);
    rvxiEncodeHuffmanSpecInit_JPEG_8u(ac.bits, ac.vals, &eac);
    rvxiDecodeHuffmanSpecInit_JPEG_8u(dc.bits, dc.vals, &ddc);
    rvxiDecodeHuffmanSpecInit_JPEG_8u(ac.bits, ac.vals, &dac);
  }
};

// Bytes of a bit string of printed code words, padded with 1-bits, stuffed.
Bytes packed(const std::string& bits) {
  Bytes out;
  std::string b = bits;
  while (b.size() % 8) b += '1';
  for (size_t i = 0; i < b.size(); i += 8) {
    out.push_back(static_cast<uint8_t>(std::stoi(b.substr(i, 8), nullptr, 2)));
    if (out.back() == 0xFF) out.push_back(0);
  }
  return out;
}

Bytes encodeOne(const Tables& t, const int16_t* blk, int16_t* lastDC, RvxStatus* st) {
  RvxiEncodeHuffmanState es;
  rvxiEncodeHuffmanStateInit_JPEG_8u(&es);
  Bytes out(64, 0xEE);
  int pos = 0;
  *st = rvxiEncodeHuffman8x8_JPEG_16s1u_C1(blk, out.data(), 64, &pos, lastDC, &t.edc, &t.eac, &es, 0);
  if (*st == 0) *st = rvxiEncodeHuffman8x8_JPEG_16s1u_C1(nullptr, out.data(), 64, &pos, nullptr, nullptr, nullptr, &es, 1);
  out.resize(static_cast<size_t>(pos));
  return out;
}

}  // namespace

// Blocks whose code words are read off Tables K.3 and K.5.
TEST(HuffmanBaselineBlock, EncodesPrintedCodeWords) {
  Tables t;
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> zz;  // (zig-zag position, value)
    int16_t lastDC;
    std::string bits;
  };
  const std::string zrl = "11111111001";
  const Case cases[] = {
      {"zeros: DC 0 and EOB", {}, 0, "00" "1010"},
      {"DC difference -1", {{0, 4}}, 5, "010" "0" "1010"},
      {"DC difference 255 (category 8)", {{0, 255}}, 0, "111110" "11111111" "1010"},
      {"DC difference 256 (category 9)", {{0, 200}}, -56, "1111110" "100000000" "1010"},
      {"only position 63: three ZRL, E/1, no EOB", {{63, 1}}, 0, "00" + zrl + zrl + zrl + "1111111111101011" "1"},
      {"last coefficient non-zero: no EOB", {{1, -2}, {63, -1}}, 0,
       "00" "01" "01" + zrl + zrl + zrl + "11111111000" "0"},
      {"run of 16 then a value: ZRL, 0/1", {{17, 3}}, 0, "00" + zrl + "01" "11" "1010"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int16_t blk[64] = {};
    for (auto [k, v] : c.zz) blk[rvxNaturalOrder[k]] = static_cast<int16_t>(v);
    int16_t lastDC = c.lastDC;
    RvxStatus st;
    Bytes got = encodeOne(t, blk, &lastDC, &st);
    ASSERT_EQ(st, 0);
    EXPECT_TRUE(got == packed(c.bits));
    EXPECT_EQ(lastDC, blk[0]);
    // And the decoder reads the block back.
    Bytes src = got;
    RvxiDecodeHuffmanState ds;
    rvxiDecodeHuffmanStateInit_JPEG_8u(&ds);
    int pos = 0, marker = 0;
    int16_t back[64];
    int16_t pred = c.lastDC;
    ASSERT_EQ(rvxiDecodeHuffman8x8_JPEG_1u16s_C1(src.data(), static_cast<int>(src.size()), &pos, back, &pred,
                                                 &marker, &t.ddc, &t.dac, &ds),
              0);
    EXPECT_EQ(memcmp(back, blk, 128), 0);
  }
}

TEST(HuffmanBaselineBlock, EncoderErrors) {
  Tables t;
  RvxStatus st;
  // A DC difference of magnitude 32768 or more (category 16): -63, nothing
  // written, the predictor already updated.
  int16_t blk[64] = {};
  blk[0] = 32767;
  int16_t lastDC = -32768;
  Bytes got = encodeOne(t, blk, &lastDC, &st);
  EXPECT_EQ(st, -63);
  EXPECT_TRUE(got.empty());
  EXPECT_EQ(lastDC, 32767);
  blk[0] = -32768;
  lastDC = 0;
  encodeOne(t, blk, &lastDC, &st);
  EXPECT_EQ(st, -63);
  // An AC value of -32768: -63 after the DC code.
  int16_t ac[64] = {};
  ac[rvxNaturalOrder[5]] = -32768;
  lastDC = 0;
  RvxiEncodeHuffmanState es;
  rvxiEncodeHuffmanStateInit_JPEG_8u(&es);
  Bytes out(64);
  int pos = 0;
  EXPECT_EQ(rvxiEncodeHuffman8x8_JPEG_16s1u_C1(ac, out.data(), 64, &pos, &lastDC, &t.edc, &t.eac, &es, 0), -63);
  EXPECT_EQ(es.bitCount, 2);  // DC code 00 pending
  // A symbol without a code: -64 with what came before it written.
  RvxiEncodeHuffmanSpec emptyAc{};
  rvxiEncodeHuffmanStateInit_JPEG_8u(&es);
  pos = 0;
  int16_t one[64] = {};
  one[1] = 1;
  lastDC = 0;
  EXPECT_EQ(rvxiEncodeHuffman8x8_JPEG_16s1u_C1(one, out.data(), 64, &pos, &lastDC, &t.edc, &emptyAc, &es, 0), -64);
  EXPECT_EQ(es.bitCount, 2);
  // The Direct encoder stops at the symbol without a code in the same way:
  // its position counts the DC code only, nothing else is written.
  Bytes d(8, 0xEE);
  int bitPos = 3;
  lastDC = 0;
  EXPECT_EQ(rvxiEncodeHuffman8x8_Direct_JPEG_16s1u_C1(one, d.data(), &bitPos, &lastDC, &t.edc, &emptyAc), -64);
  EXPECT_EQ(bitPos, 5);
  EXPECT_EQ(d[0], 0xE0);  // top three bits kept, DC code 00, the rest cleared
  EXPECT_EQ(d[1], 0xEE);
  // Too small a destination: -62, the predictor holds the new DC.
  int16_t big[64];
  for (int i = 0; i < 64; ++i) big[i] = static_cast<int16_t>(i % 2 ? 300 : -300);
  rvxiEncodeHuffmanStateInit_JPEG_8u(&es);
  pos = 0;
  lastDC = 0;
  EXPECT_EQ(rvxiEncodeHuffman8x8_JPEG_16s1u_C1(big, out.data(), 20, &pos, &lastDC, &t.edc, &t.eac, &es, 0), -62);
  EXPECT_EQ(lastDC, -300);
  EXPECT_LE(pos, 20);
}

namespace {

// One argument check: a change to the valid arguments of a call and the
// status it must give.
template <class Args>
struct ArgCase {
  const char* name;
  void (*change)(Args&);
  RvxStatus status;
};

template <class Args>
void checkArguments(const Args& valid, std::initializer_list<ArgCase<Args>> cases) {
  for (const ArgCase<Args>& c : cases) {
    SCOPED_TRACE(c.name);
    Args a = valid;
    c.change(a);
    EXPECT_EQ(a.call(), c.status);
  }
}

// The arguments of each function as values; a pointer argument is null
// where its flag says so.
struct EncodeArgs {
  const int16_t* src;
  uint8_t* dst;
  int len = 64, pos = 0;
  bool noPos = false;
  int16_t* lastDC;
  const RvxiEncodeHuffmanSpec *dc, *ac;
  RvxiEncodeHuffmanState* st;
  int flush = 0;
  RvxStatus call() {
    return rvxiEncodeHuffman8x8_JPEG_16s1u_C1(src, dst, len, noPos ? nullptr : &pos, lastDC, dc, ac, st, flush);
  }
};

struct DirectEncodeArgs {
  const int16_t* src;
  uint8_t* dst;
  int bitPos = 0;
  bool noPos = false;
  int16_t* lastDC;
  const RvxiEncodeHuffmanSpec *dc, *ac;
  RvxStatus call() { return rvxiEncodeHuffman8x8_Direct_JPEG_16s1u_C1(src, dst, noPos ? nullptr : &bitPos, lastDC, dc, ac); }
};

struct DecodeArgs {
  const uint8_t* src;
  int len = 4, pos = 0;
  bool noPos = false;
  int16_t *dst, *lastDC;
  int* marker;
  const RvxiDecodeHuffmanSpec *dc, *ac;
  RvxiDecodeHuffmanState* st;
  RvxStatus call() {
    return rvxiDecodeHuffman8x8_JPEG_1u16s_C1(src, len, noPos ? nullptr : &pos, dst, lastDC, marker, dc, ac, st);
  }
};

struct DirectDecodeArgs {
  const uint8_t* src;
  int bitPos = 0;
  bool noPos = false;
  int16_t *dst, *lastDC;
  int* marker;
  uint32_t* acc;
  int count = 0;
  bool noCount = false;
  const RvxiDecodeHuffmanSpec *dc, *ac;
  RvxStatus call() {
    return rvxiDecodeHuffman8x8_Direct_JPEG_1u16s_C1(src, noPos ? nullptr : &bitPos, dst, lastDC, marker, acc,
                                                     noCount ? nullptr : &count, dc, ac);
  }
};

}  // namespace

// Each check in its order: a case that breaks two rules gives the status of
// the earlier one.
TEST(HuffmanBaselineBlock, ArgumentChecks) {
  Tables t;
  int16_t blk[64] = {};
  int16_t lastDC = 0;
  uint8_t buf[64] = {};
  RvxiEncodeHuffmanState es;
  rvxiEncodeHuffmanStateInit_JPEG_8u(&es);
  RvxiDecodeHuffmanState ds;
  rvxiDecodeHuffmanStateInit_JPEG_8u(&ds);
  int marker = 0;
  uint32_t acc = 0;

  // Stateful encoder: the flush comes before the data checks.
  using E = EncodeArgs;
  checkArguments<E>(E{blk, buf, 64, 0, false, &lastDC, &t.edc, &t.eac, &es, 0},
                    {{"pDst null", [](E& a) { a.dst = nullptr; }, -8},
                     {"dstLenBytes 0", [](E& a) { a.len = 0; }, -6},
                     {"pDstCurrPos null", [](E& a) { a.noPos = true; }, -8},
                     {"position -1, state null", [](E& a) { a.pos = -1, a.st = nullptr; }, -5},
                     {"pEncHuffState null", [](E& a) { a.st = nullptr; }, -8},
                     {"flush, data pointers null",
                      [](E& a) { a.flush = 1, a.src = nullptr, a.lastDC = nullptr, a.dc = a.ac = nullptr; }, 0},
                     {"pSrc null", [](E& a) { a.src = nullptr; }, -8},
                     {"pLastDC null", [](E& a) { a.lastDC = nullptr; }, -8},
                     {"pDcTable null", [](E& a) { a.dc = nullptr; }, -8},
                     {"pAcTable null", [](E& a) { a.ac = nullptr; }, -8}});
  using DE = DirectEncodeArgs;
  checkArguments<DE>(DE{blk, buf, 0, false, &lastDC, &t.edc, &t.eac},
                     {{"pSrc null", [](DE& a) { a.src = nullptr; }, -8},
                      {"bit position -8, pLastDC null", [](DE& a) { a.bitPos = -8, a.lastDC = nullptr; }, -5},
                      {"pLastDC null", [](DE& a) { a.lastDC = nullptr; }, -8},
                      {"pDstBitsLen null", [](DE& a) { a.noPos = true; }, -8},
                      {"pAcTable null", [](DE& a) { a.ac = nullptr; }, -8}});
  using D = DecodeArgs;
  checkArguments<D>(D{buf, 4, 0, false, blk, &lastDC, &marker, &t.ddc, &t.dac, &ds},
                    {{"pSrc null", [](D& a) { a.src = nullptr; }, -8},
                     {"srcLenBytes -1", [](D& a) { a.len = -1; }, -5},
                     {"pSrcCurrPos null", [](D& a) { a.noPos = true; }, -8},
                     {"position -1, pDst null", [](D& a) { a.pos = -1, a.dst = nullptr; }, -5},
                     {"pDst null", [](D& a) { a.dst = nullptr; }, -8},
                     {"pMarker null", [](D& a) { a.marker = nullptr; }, -8},
                     {"pAcTable null", [](D& a) { a.ac = nullptr; }, -8},
                     {"pDecHuffState null", [](D& a) { a.st = nullptr; }, -8}});
  // Direct decoder: a negative position, a bit count outside 0..32.
  using DD = DirectDecodeArgs;
  checkArguments<DD>(DD{buf, 0, false, blk, &lastDC, &marker, &acc, 0, false, &t.ddc, &t.dac},
                     {{"pSrcBitsLen null", [](DD& a) { a.noPos = true; }, -8},
                      {"bit position -1, pDst null", [](DD& a) { a.bitPos = -1, a.dst = nullptr; }, -5},
                      {"pNumValidPrefetchedBits null", [](DD& a) { a.noCount = true; }, -8},
                      {"bit count -1, pDcTable null", [](DD& a) { a.count = -1, a.dc = nullptr; }, -5},
                      {"bit count 33, pDcTable null", [](DD& a) { a.count = 33, a.dc = nullptr; }, -5},
                      {"pDcTable null", [](DD& a) { a.dc = nullptr; }, -8},
                      {"pAcTable null", [](DD& a) { a.ac = nullptr; }, -8}});
}

// The stateful decoder on short data and its position reached.
TEST(HuffmanBaselineBlock, StatefulDecoderEdges) {
  Tables t;
  int16_t blk[64];
  RvxiDecodeHuffmanState ds;
  int pos, marker;
  int16_t lastDC;
  // DC 0 and EOB, held in the state with no source at all: position reached 1.
  rvxiDecodeHuffmanStateInit_JPEG_8u(&ds);
  ds.bitAccumulator = 0x0A;  // 001010
  ds.bitCount = 6;
  pos = 0, marker = 0, lastDC = 7;
  const uint8_t none[1] = {0};
  EXPECT_EQ(rvxiDecodeHuffman8x8_JPEG_1u16s_C1(none, 0, &pos, blk, &lastDC, &marker, &t.ddc, &t.dac, &ds), 0);
  EXPECT_EQ(blk[0], 7);
  EXPECT_EQ(ds.positionReached, 1);
  EXPECT_EQ(ds.bitCount, 0);
  // Too few bits held and no source: -62.
  ds.bitAccumulator = 0x2;  // 010: DC category 1, its extra bit missing
  ds.bitCount = 3;
  EXPECT_EQ(rvxiDecodeHuffman8x8_JPEG_1u16s_C1(none, 0, &pos, blk, &lastDC, &marker, &t.ddc, &t.dac, &ds), -62);
  EXPECT_EQ(ds.positionReached, 0);
  // A marker inside the AC part: -63, position reached = the next position.
  Bytes src = packed("00" "00" "1");  // DC 0, AC 0/1 with value 1, then 111
  src.resize(1);
  src.push_back(0xFF);
  src.push_back(0xD4);
  rvxiDecodeHuffmanStateInit_JPEG_8u(&ds);
  pos = 0, marker = 0;
  EXPECT_EQ(rvxiDecodeHuffman8x8_JPEG_1u16s_C1(src.data(), 3, &pos, blk, &lastDC, &marker, &t.ddc, &t.dac, &ds), -63);
  EXPECT_EQ(marker, 0xD4);
  EXPECT_EQ(ds.positionReached, 2);
  EXPECT_EQ(blk[1], 1);
  // Corrupt data: a run that carries the zig-zag position past 63 puts the
  // value at natural index 63 and ends the block.
  const std::string zrl = "11111111001";
  src = packed("00" + zrl + zrl + zrl + "1111111111110110" "10");  // 3 ZRL, F/2 at k = 49 -> 64
  rvxiDecodeHuffmanStateInit_JPEG_8u(&ds);
  pos = 0, marker = 0, lastDC = 0;
  EXPECT_EQ(rvxiDecodeHuffman8x8_JPEG_1u16s_C1(src.data(), static_cast<int>(src.size()), &pos, blk, &lastDC, &marker,
                                               &t.ddc, &t.dac, &ds),
            0);
  EXPECT_EQ(blk[63], 2);
  EXPECT_EQ(ds.positionReached, 65);
}

// The Direct decoder at markers: quiet ends, never a negative bit count;
// the block holds what was decoded before the marker and zeros elsewhere.
TEST(HuffmanBaselineBlock, DirectDecoderAtMarkers) {
  Tables t;
  int16_t blk[64];
  struct Case {
    const char* name;
    uint32_t acc;
    int count;
    Bytes src;
    RvxStatus status;
    int bitPosAfter;  // -1: not stored (stays at the input 8)
    int countAfter;
    int16_t dcAfter;
    std::vector<std::pair<int, int16_t>> coefs;  // (natural index, value); the others 0
  };
  const Case cases[] = {
      // Marker pending at once, nothing held: all zero, nothing changes.
      {"nothing held", 0, 0, {0xFF, 0xD0}, 0, -1, 0, 5, {}},
      // 111 held: the prefix of the 4-bit DC code 1110; the marker leaves
      // too few bits for it.
      {"DC code cut", 0x7, 3, {0xFF, 0xD0}, 0, -1, 3, 5, {}},
      // 110 then 2 of the 5 extra bits of category 5: -62, position not stored.
      {"DC extra bits cut", 0x1B, 5, {0xFF, 0xD1}, -62, -1, 2, 5, {}},
      // DC 0 (00), then 101 of the 4-bit EOB 1010: quiet end, count 0.
      {"AC code cut", 0x5, 5, {0xFF, 0xD2}, 0, 24, 0, 5, {{0, 5}}},
      // DC 0, 0/1 (00) and its bit 1: value 1 at zig-zag 1; EOB cut after 10:
      // quiet end.
      {"AC code cut after a value", 0x06, 7, {0xFF, 0xD3}, 0, 24, 0, 5, {{0, 5}, {1, 1}}},
      // DC 0 then 0/2 (01) and 1 of its 2 bits: -62.
      {"AC extra bits cut", 0x3, 5, {0xFF, 0xD4}, -62, -1, 1, 5, {{0, 5}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes src(8, 0x00);
    std::copy(c.src.begin(), c.src.end(), src.begin() + 1);
    src.resize(1 + c.src.size());  // exact size: the marker is the last byte
    int bitPos = 8, marker = 0, count = c.count;
    uint32_t acc = c.acc;
    int16_t lastDC = 5;
    for (int16_t& v : blk) v = 0x5A5A;
    EXPECT_EQ(rvxiDecodeHuffman8x8_Direct_JPEG_1u16s_C1(src.data(), &bitPos, blk, &lastDC, &marker, &acc, &count,
                                                        &t.ddc, &t.dac),
              c.status);
    EXPECT_EQ(bitPos, c.bitPosAfter < 0 ? 8 : c.bitPosAfter);
    EXPECT_EQ(count, c.countAfter);
    EXPECT_GE(count, 0);
    EXPECT_EQ(lastDC, c.dcAfter);
    EXPECT_NE(marker, 0);
    int16_t want[64] = {};
    for (auto [i, v] : c.coefs) want[i] = v;
    for (int i = 0; i < 64; ++i) EXPECT_EQ(blk[i], want[i]) << i;
  }
}

// A marker is pending only while *pMarker is above 0: at 0 or below the
// Direct decoder reads the stream, at 1 or above it reads nothing and the
// block stays all zero.
TEST(HuffmanBaselineBlock, DirectDecoderMarkerPendingAboveZero) {
  Tables t;
  // DC category 3 (100) with the bits 101 (5), then EOB (1010), padded.
  const Bytes src = {0x96, 0xBF, 0x00, 0x00, 0x00, 0x00};
  for (int m : {INT_MIN, -1, 0, 1, 0xD0, INT_MAX}) {
    SCOPED_TRACE(m);
    int bitPos = 0, marker = m, count = 0;
    uint32_t acc = 0;
    int16_t lastDC = 0, blk[64];
    for (int16_t& v : blk) v = 0x5A5A;
    EXPECT_EQ(rvxiDecodeHuffman8x8_Direct_JPEG_1u16s_C1(src.data(), &bitPos, blk, &lastDC, &marker, &acc, &count,
                                                        &t.ddc, &t.dac),
              0);
    EXPECT_EQ(marker, m);
    const bool pending = m > 0;
    EXPECT_EQ(lastDC, pending ? 0 : 5);
    EXPECT_EQ(blk[0], pending ? 0 : 5);
    for (int i = 1; i < 64; ++i) EXPECT_EQ(blk[i], 0) << i;
    // Four bytes read (25 bits or more), 10 of their 32 bits decoded.
    EXPECT_EQ(bitPos, pending ? 0 : 32);
    EXPECT_EQ(count, pending ? 0 : 22);
  }
}

// Blocks over the whole coefficient range (every category 1..15, DC
// differences up to 32767 in magnitude) with a table holding every
// symbol: the decoder gives the blocks back, from both encoders.
TEST(HuffmanBaselineBlock, RoundTripOverTheWholeRange) {
  uint8_t dcBits[16] = {0, 0, 0, 0, 16};
  uint8_t acBits[16] = {0, 0, 0, 0, 0, 0, 0, 255, 1};
  uint8_t vals[256];
  for (int i = 0; i < 256; ++i) vals[i] = static_cast<uint8_t>(i);
  RvxiEncodeHuffmanSpec edc, eac;
  RvxiDecodeHuffmanSpec ddc, dac;
  ASSERT_EQ(rvxiEncodeHuffmanSpecInit_JPEG_8u(dcBits, vals, &edc), 0);
  ASSERT_EQ(rvxiEncodeHuffmanSpecInit_JPEG_8u(acBits, vals, &eac), 0);
  ASSERT_EQ(rvxiDecodeHuffmanSpecInit_JPEG_8u(dcBits, vals, &ddc), 0);
  ASSERT_EQ(rvxiDecodeHuffmanSpecInit_JPEG_8u(acBits, vals, &dac), 0);
  std::mt19937 rng(11);
  const int kBlocks = 400;
  std::vector<int16_t> blocks(kBlocks * 64);
  for (int b = 0; b < kBlocks; ++b) {
    int16_t* blk = &blocks[b * 64];
    blk[0] = static_cast<int16_t>(static_cast<int>(rng() % 32768) - 16384);
    const int density = static_cast<int>(rng() % 65);
    for (int i = 1; i < 64; ++i)
      if (static_cast<int>(rng() % 64) < density) {
        const int cat = 1 + static_cast<int>(rng() % 15);
        const int mag = (1 << (cat - 1)) + static_cast<int>(rng() % (1u << (cat - 1)));
        blk[i] = static_cast<int16_t>(rng() & 1 ? mag : -mag);
      }
  }
  Bytes out(kBlocks * 300);
  RvxiEncodeHuffmanState es;
  rvxiEncodeHuffmanStateInit_JPEG_8u(&es);
  int pos = 0;
  int16_t last = 0;
  for (int b = 0; b < kBlocks; ++b)
    ASSERT_EQ(rvxiEncodeHuffman8x8_JPEG_16s1u_C1(&blocks[b * 64], out.data(), static_cast<int>(out.size()), &pos,
                                                 &last, &edc, &eac, &es, 0),
              0);
  ASSERT_EQ(rvxiEncodeHuffman8x8_JPEG_16s1u_C1(nullptr, out.data(), static_cast<int>(out.size()), &pos, nullptr,
                                               nullptr, nullptr, &es, 1),
            0);
  out.resize(static_cast<size_t>(pos));
  // The Direct encoder, padded, gives the same bytes.
  Bytes direct(out.size() + 16, 0);
  int bitPos = 0;
  last = 0;
  for (int b = 0; b < kBlocks; ++b)
    ASSERT_EQ(rvxiEncodeHuffman8x8_Direct_JPEG_16s1u_C1(&blocks[b * 64], direct.data(), &bitPos, &last, &edc, &eac), 0);
  jtio::padDirect(direct, &bitPos);
  direct.resize(static_cast<size_t>(bitPos / 8));
  EXPECT_TRUE(direct == out);
  RvxiDecodeHuffmanState ds;
  rvxiDecodeHuffmanStateInit_JPEG_8u(&ds);
  int dpos = 0, marker = 0;
  int16_t pred = 0;
  for (int b = 0; b < kBlocks; ++b) {
    int16_t got[64];
    ASSERT_EQ(rvxiDecodeHuffman8x8_JPEG_1u16s_C1(out.data(), static_cast<int>(out.size()), &dpos, got, &pred, &marker,
                                                 &ddc, &dac, &ds),
              0);
    ASSERT_EQ(memcmp(got, &blocks[b * 64], 128), 0) << b;
  }
  // The Direct decoder too, on the segment followed by an EOI marker.
  Bytes seg = out;
  seg.push_back(0xFF);
  seg.push_back(0xD9);
  int count = 0;
  bitPos = 0;
  uint32_t acc = 0;
  marker = 0;
  pred = 0;
  for (int b = 0; b < kBlocks; ++b) {
    int16_t got[64];
    ASSERT_EQ(rvxiDecodeHuffman8x8_Direct_JPEG_1u16s_C1(seg.data(), &bitPos, got, &pred, &marker, &acc, &count, &ddc,
                                                        &dac),
              0);
    ASSERT_EQ(memcmp(got, &blocks[b * 64], 128), 0) << b;
  }
  // The blocks carry every DC category 12..15 and AC category 11..15.
  std::set<int> dcCats, acCats;
  auto category = [](int v) {
    int n = 0;
    for (v = v < 0 ? -v : v; v != 0; v >>= 1) ++n;
    return n;
  };
  for (int b = 0; b < kBlocks; ++b) {
    dcCats.insert(category(blocks[b * 64] - (b > 0 ? blocks[(b - 1) * 64] : 0)));
    for (int i = 1; i < 64; ++i) acCats.insert(category(blocks[b * 64 + i]));
  }
  for (int c = 12; c <= 15; ++c) EXPECT_TRUE(dcCats.count(c)) << c;
  for (int c = 11; c <= 15; ++c) EXPECT_TRUE(acCats.count(c)) << c;
}

namespace {

// Canonical codes of a table from its BITS and HUFFVAL lists (Annex C):
// code and length per symbol, length 0 for a symbol without a code.
struct RefCodes {
  uint32_t code[256] = {};
  int len[256] = {};
  explicit RefCodes(const jtio::HuffTable& t) {
    uint32_t c = 0;
    int k = 0;
    for (int l = 1; l <= 16; ++l, c <<= 1)
      for (int i = 0; i < t.bits[l - 1]; ++i, ++c, ++k) {
        code[t.vals[k]] = c;
        len[t.vals[k]] = l;
      }
  }
};

// The stated writer, one bit at a time (F.1.2.3): a completed byte goes out
// followed by a 0x00 when it is 0xFF; fewer than 8 bits stay pending.
struct RefWriter {
  Bytes out;
  uint32_t pending = 0;
  int count = 0;
  void put(uint32_t v, int n) {
    for (int i = n - 1; i >= 0; --i) {
      pending = (pending << 1) | ((v >> i) & 1);
      if (++count == 8) {
        out.push_back(static_cast<uint8_t>(pending));
        if (pending == 0xFF) out.push_back(0);
        pending = 0;
        count = 0;
      }
    }
  }
  // A symbol's code then s extra bits: false for a symbol without a code.
  bool putSym(const RefCodes& t, int sym, int32_t v, int s) {
    if (t.len[sym] == 0) return false;
    put(t.code[sym], t.len[sym]);
    put(static_cast<uint32_t>(v < 0 ? v - 1 : v), s);
    return true;
  }
};

int refCategory(int32_t v) {
  int n = 0;
  for (uint32_t a = static_cast<uint32_t>(v < 0 ? -v : v); a != 0; a >>= 1) ++n;
  return n;
}

// Each AC coefficient of blk non-zero with probability density / 64, of a
// category 1..maxCat.
void randomAc(std::mt19937& rng, int16_t* blk, int density, int maxCat) {
  for (int i = 1; i < 64; ++i)
    if (static_cast<int>(rng() % 64) < density) {
      const int cat = 1 + static_cast<int>(rng() % static_cast<unsigned>(maxCat));
      const int mag = (1 << (cat - 1)) + static_cast<int>(rng() % (1u << (cat - 1)));
      blk[i] = static_cast<int16_t>(rng() & 1 ? mag : -mag);
    }
}

// The symbols of one block (F.1.2.1, F.1.2.2) through put(ac, symbol, v,
// s), false for a symbol without a code: the status the encoder gives.
template <class Put>
RvxStatus refSymbols(const int16_t* blk, int16_t& lastDC, Put&& put) {
  const int32_t diff = blk[0] - lastDC;
  lastDC = blk[0];
  const int sdc = refCategory(diff);
  if (sdc > 15) return -63;
  if (!put(false, sdc, diff, sdc)) return -64;
  int run = 0;
  for (int k = 1; k < 64; ++k) {
    const int32_t v = blk[zigzagToNatural(k)];
    if (v == 0) {
      ++run;
      continue;
    }
    for (; run > 15; run -= 16)
      if (!put(true, 0xF0, 0, 0)) return -64;
    const int s = refCategory(v);
    if (s > 15) return -63;
    if (!put(true, run * 16 + s, v, s)) return -64;
    run = 0;
  }
  if (run > 0 && !put(true, 0x00, 0, 0)) return -64;
  return 0;
}

// One block through the stated writer; the writer holds what is written up
// to a failure.
RvxStatus refBlock(const int16_t* blk, int16_t& lastDC, const RefCodes& dc, const RefCodes& ac, RefWriter& w) {
  return refSymbols(blk, lastDC,
                    [&](bool isAc, int sym, int32_t v, int s) { return w.putSym(isAc ? ac : dc, sym, v, s); });
}

}  // namespace

// The state-based encoder leaves after every block, from any state a call
// leaves, exactly the bytes, position, pending bits and status of the
// bit-at-a-time writer: with plenty of room (the unchecked writer) and with
// less than 2048 bytes left (the checked one), on the standard tables, a
// table with a code for every symbol and one with some codes missing, and
// blocks over the whole range (every category, long runs, -32768, DC
// differences of category 16).
TEST(HuffmanBaselineBlock, StateAfterEveryBlockIsTheBitWriters) {
  jtio::HuffTable full[2];
  for (int i = 0; i < 256; ++i) full[0].vals[i] = full[1].vals[i] = static_cast<uint8_t>(i);
  full[0].bits[4] = 16;
  full[1].bits[7] = 255;
  full[1].bits[8] = 1;
  jtio::HuffTable holes = jtio::standardTable(2);
  {
    // Drop eight symbols of lengths 9..16 (the lists shrink with them).
    std::mt19937 pick(3);
    for (int d = 0; d < 8; ++d) {
      const int at = 20 + static_cast<int>(pick() % static_cast<unsigned>(holes.count() - 20));
      int l = 0;
      for (int k = 0; k <= at; k += holes.bits[l++]) {
      }
      holes.bits[l - 1] -= 1;
      for (int k = at; k < holes.count(); ++k) holes.vals[k] = holes.vals[k + 1];
    }
  }
  const std::pair<jtio::HuffTable, jtio::HuffTable> sets[] = {
      {jtio::standardTable(0), jtio::standardTable(2)}, {full[0], full[1]}, {jtio::standardTable(1), holes}};
  std::mt19937 rng(29);
  int failures[2] = {};
  for (const auto& [tdc, tac] : sets) {
    RvxiEncodeHuffmanSpec edc, eac;
    ASSERT_EQ(rvxiEncodeHuffmanSpecInit_JPEG_8u(tdc.bits, tdc.vals, &edc), 0);
    ASSERT_EQ(rvxiEncodeHuffmanSpecInit_JPEG_8u(tac.bits, tac.vals, &eac), 0);
    const RefCodes rdc(tdc), rac(tac);
    for (const bool checked : {false, true}) {
      SCOPED_TRACE(checked ? "less than 2048 bytes left" : "plenty of room");
      Bytes buf(1 << 17);
      for (int segment = 0; segment < 40; ++segment) {
        // A state as a call leaves it: up to 7 pending bits at bit 23 down.
        RvxiEncodeHuffmanState st;
        rvxiEncodeHuffmanStateInit_JPEG_8u(&st);
        RefWriter ref;
        ref.count = static_cast<int>(rng() % 8);
        ref.pending = static_cast<uint32_t>(rng()) & ((1u << ref.count) - 1);
        st.bitCount = ref.count;
        st.bitWindow = static_cast<uint64_t>(ref.pending) << (24 - ref.count);
        for (auto& b : buf) b = static_cast<uint8_t>(rng());
        const Bytes before = buf;
        const int start = static_cast<int>(rng() % 100);
        int pos = start;
        int16_t lastDC = static_cast<int16_t>(rng()), refDC = lastDC;
        for (int n = 0; n < 100; ++n) {
          int16_t blk[64] = {};
          blk[0] = static_cast<int16_t>(rng() % 50 == 0 ? rng() : lastDC + rng() % 4001 - 2000);
          const int density = static_cast<int>(rng() % 65), maxCat = 1 + static_cast<int>(rng() % 15);
          randomAc(rng, blk, density, maxCat);
          if (rng() % 100 == 0) blk[1 + rng() % 63] = -32768;
          const int cap = checked ? pos + 2047 : static_cast<int>(buf.size());
          const RvxStatus got =
              rvxiEncodeHuffman8x8_JPEG_16s1u_C1(blk, buf.data(), cap, &pos, &lastDC, &edc, &eac, &st, 0);
          const RvxStatus want = refBlock(blk, refDC, rdc, rac, ref);
          ASSERT_EQ(got, want) << "segment " << segment << " block " << n;
          ASSERT_EQ(pos, start + static_cast<int>(ref.out.size())) << "segment " << segment << " block " << n;
          ASSERT_EQ(st.bitCount, ref.count) << "segment " << segment << " block " << n;
          // The pending bits at bit 23 and down, zeros below them (the bits
          // above are not part of the state's value).
          ASSERT_EQ(st.bitWindow & 0xFFFFFF, static_cast<uint64_t>(ref.pending) << (24 - ref.count));
          ASSERT_EQ(lastDC, refDC);
          ASSERT_TRUE(std::equal(ref.out.begin(), ref.out.end(), buf.begin() + start));
          ASSERT_TRUE(std::equal(buf.begin(), buf.begin() + start, before.begin()));
          if (got != 0) {
            ++failures[got == -63 ? 0 : 1];
            break;
          }
        }
      }
    }
  }
  // Both failures were met (the table with missing codes gives -64).
  EXPECT_GT(failures[0], 0);
  EXPECT_GT(failures[1], 0);
}

namespace {

// How the encoder with room for any block (2048 bytes or more left) codes
// table records its caller altered, lengths above 16 and code bits above
// the length: the bits of a call gather in a 64-bit accumulator, which
// starts with the state's pending bits and holds 63 - room of them; a put
// of n bits (a code and its extra bits at once) that fits the room is
// shifted in and ORed, bits above n included; one that does not fit leaves
// as eight bytes, the pending bits then the top bits of the put (a 0x00
// after each 0xFF), when n is 31 or less, and fails the call with -64
// otherwise.  The call ends with the whole pending bytes.
struct RefAccumulator {
  Bytes out;
  uint64_t acc = 0;
  int room = 63;
  int polluted = 0, longPuts = 0, refused = 0, full31 = 0;  // what the test met
  void emit(uint32_t b) {
    out.push_back(static_cast<uint8_t>(b));
    if (b == 0xFF) out.push_back(0);
  }
  bool put(uint64_t v, int n) {
    if (n < 64 && (v >> n) != 0) ++polluted;
    if (n > 31) ++longPuts;
    if (n <= room) {
      room -= n;
      acc = (acc << n) | v;
      return true;
    }
    if (n > 31) {
      ++refused;
      return false;
    }
    full31 += n == 31;
    const int nbits = 63 - room, rem = nbits + n - 64;
    const uint64_t word = (acc << (64 - nbits)) | (v >> rem);
    for (int sh = 56; sh >= 0; sh -= 8) emit(static_cast<uint32_t>(word >> sh) & 0xFF);
    acc = v;
    room = 63 - rem;
    return true;
  }
  // A code from a table entry (length 0: no code) and s extra bits of v.
  bool putSym(uint32_t entry, int32_t v, int s) {
    const int len = static_cast<int>(entry >> 16);
    if (len == 0) return false;
    const uint32_t extra = static_cast<uint32_t>(v < 0 ? v - 1 : v) & ((1u << s) - 1);
    return put((static_cast<uint64_t>(entry & 0xFFFF) << s) | extra, len + s);
  }
  // The whole pending bytes; count and pending get the rest.
  void finish(int& count, uint32_t& pending) {
    int nbits = 63 - room;
    for (; nbits >= 8; nbits -= 8) emit(static_cast<uint32_t>(acc >> (nbits - 8)) & 0xFF);
    count = nbits;
    pending = static_cast<uint32_t>(acc) & ((1u << nbits) - 1);
  }
};

RvxStatus accBlock(const int16_t* blk, int16_t& lastDC, const uint32_t* dc, const uint32_t* ac, RefAccumulator& w) {
  return refSymbols(blk, lastDC,
                    [&](bool isAc, int sym, int32_t v, int s) { return w.putSym((isAc ? ac : dc)[sym], v, s); });
}

}  // namespace

// Table records altered by their caller (lengths 17..48, code bits above
// the length, a few codes removed) give, with room for any block, exactly
// the bytes, position, state and status of the 64-bit accumulator above
// after every block: puts longer than 31 bits taken while they fit and
// refused at a full accumulator, extra code bits ORed into the pending ones.
TEST(HuffmanBaselineBlock, AlteredRecordsFollowTheAccumulator) {
  std::mt19937 rng(41);
  RefAccumulator totals;
  for (int segment = 0; segment < 300; ++segment) {
    RvxiEncodeHuffmanSpec edc, eac;
    const jtio::HuffTable tdc = jtio::standardTable(segment % 2 ? 1 : 0), tac = jtio::standardTable(segment % 2 ? 3 : 2);
    ASSERT_EQ(rvxiEncodeHuffmanSpecInit_JPEG_8u(tdc.bits, tdc.vals, &edc), 0);
    ASSERT_EQ(rvxiEncodeHuffmanSpecInit_JPEG_8u(tac.bits, tac.vals, &eac), 0);
    for (uint32_t* e : {edc.entry, eac.entry}) {
      const int n = e == edc.entry ? 16 : 256;
      for (int i = 0; i < n; ++i) {
        uint32_t len = e[i] >> 16, code = e[i] & 0xFFFF;
        if (len == 0 || rng() % 4 != 0) continue;
        switch (rng() % 8) {
          case 0: case 1: case 2: len = 17 + rng() % 15; break;   // a put of up to 46 bits
          case 3: len = 32 + rng() % 17; break;
          case 4: case 5: case 6: code |= static_cast<uint32_t>(rng()) & 0xFFFF & ~((1u << len) - 1); break;
          default: if (rng() % 8 == 0) len = code = 0;  // no code
        }
        e[i] = len << 16 | code;
      }
    }
    RvxiEncodeHuffmanState st;
    rvxiEncodeHuffmanStateInit_JPEG_8u(&st);
    RefAccumulator ref;
    int count = static_cast<int>(rng() % 8);
    uint32_t pending = static_cast<uint32_t>(rng()) & ((1u << count) - 1);
    st.bitCount = count;
    st.bitWindow = static_cast<uint64_t>(pending) << (24 - count);
    Bytes buf(1 << 16);
    for (auto& b : buf) b = static_cast<uint8_t>(rng());
    const int start = static_cast<int>(rng() % 100);
    int pos = start;
    Bytes want(buf.begin(), buf.begin() + start);
    int16_t lastDC = static_cast<int16_t>(rng() % 2001) - 1000, refDC = lastDC;
    for (int n = 0; n < 50; ++n) {
      int16_t blk[64] = {};
      blk[0] = static_cast<int16_t>(lastDC + static_cast<int>(rng() % 4001) - 2000);
      randomAc(rng, blk, static_cast<int>(rng() % 40), 1 + static_cast<int>(rng() % 10));
      ref.out.clear();
      ref.acc = pending;
      ref.room = 63 - count;
      const RvxStatus expect = accBlock(blk, refDC, edc.entry, eac.entry, ref);
      ref.finish(count, pending);
      want.insert(want.end(), ref.out.begin(), ref.out.end());
      const RvxStatus got = rvxiEncodeHuffman8x8_JPEG_16s1u_C1(blk, buf.data(), static_cast<int>(buf.size()), &pos,
                                                               &lastDC, &edc, &eac, &st, 0);
      ASSERT_EQ(got, expect) << "segment " << segment << " block " << n;
      ASSERT_EQ(pos, static_cast<int>(want.size())) << "segment " << segment << " block " << n;
      ASSERT_TRUE(std::equal(want.begin(), want.end(), buf.begin())) << "segment " << segment << " block " << n;
      ASSERT_EQ(st.bitCount, count);
      ASSERT_EQ(st.bitWindow & 0xFFFFFF, static_cast<uint64_t>(pending) << (24 - count));
      ASSERT_EQ(lastDC, refDC);
      totals.polluted += ref.polluted;
      totals.longPuts += ref.longPuts;
      totals.refused += ref.refused;
      totals.full31 += ref.full31;
      ref.polluted = ref.longPuts = ref.refused = ref.full31 = 0;
      if (got != 0) break;
    }
  }
  EXPECT_GT(totals.polluted, 100);
  EXPECT_GT(totals.longPuts - totals.refused, 10);  // taken while they fit
  EXPECT_GT(totals.refused, 10);
  EXPECT_GT(totals.full31, 10);  // the longest put that may fill the accumulator
}
