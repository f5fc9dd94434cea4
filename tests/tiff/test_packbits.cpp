// PackBits row encoder and decoder: fixed examples, libtiff as the peer in
// both directions, running positions, and buffer ends.
#include <gtest/gtest.h>
#include <limits.h>
#include <stdint.h>
#include <string.h>

#include <algorithm>
#include <random>
#include <vector>

#include "common/testutil.h"
#include "rvxj.h"
#include "tiff/tiff_peer.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes rep(uint8_t v, int n) { return Bytes(n, v); }
Bytes cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}
Bytes alternating(int n, uint8_t a, uint8_t b) {
  Bytes out(n);
  for (int i = 0; i < n; ++i) out[i] = (i & 1) ? b : a;
  return out;
}
Bytes ramp(int n, uint8_t start = 0) {
  Bytes out(n);
  for (int i = 0; i < n; ++i) out[i] = static_cast<uint8_t>(start + i);
  return out;
}

// Rows of runs and literals whose lengths are drawn around the packet
// limits (2, 127, 128, 129) and the merge limit of a literal (124..126).
Bytes randomRow(std::mt19937& rng, int len) {
  static const int kLens[] = {1,   1,   2,   2,   2,   3,   5,   120, 123,
                              124, 125, 126, 127, 128, 129, 130, 200};
  Bytes out;
  uint8_t prev = 0;
  while (static_cast<int>(out.size()) < len) {
    int n = kLens[rng() % (sizeof(kLens) / sizeof(kLens[0]))];
    if (rng() % 2) {
      uint8_t v = static_cast<uint8_t>(rng());
      for (int i = 0; i < n; ++i) out.push_back(v);
    } else {
      for (int i = 0; i < n; ++i) {
        uint8_t v = static_cast<uint8_t>(rng());
        if (v == prev) v ^= 1;
        out.push_back(v);
        prev = v;
      }
    }
  }
  out.resize(len);
  return out;
}

// Encodes a row with room to spare; the packets only.
Bytes encode(const Bytes& row) {
  Bytes dst(2 * row.size() + 16, 0);
  int pos = 0;
  RvxStatus st = rvxiPackBitsRow_TIFF_8u_C1(row.data(), static_cast<int>(row.size()), dst.data(),
                                            &pos, static_cast<int>(dst.size()));
  EXPECT_EQ(st, rvxStatusOk);
  dst.resize(pos);
  return dst;
}

// Rows of runs, literals and edge patterns shared by the peer tests.
std::vector<Bytes> edgeRows() {
  std::vector<Bytes> rows = {
      {0x41},
      {0x41, 0x41},
      {0x41, 0x42},
      rep(7, 127),
      rep(7, 128),
      rep(7, 129),
      rep(7, 130),
      rep(7, 256),
      rep(7, 257),
      ramp(127),
      ramp(128),
      ramp(129),
      ramp(256),
      alternating(140, 0x41, 0x42),
      cat({ramp(124), rep(9, 2), ramp(5, 200)}),
      cat({ramp(125), rep(9, 2), ramp(5, 200)}),
      cat({ramp(3), rep(9, 2), ramp(3, 100), rep(8, 2), ramp(3, 50)}),
      cat({ramp(3), rep(9, 2), rep(8, 2), ramp(3, 50)}),
      cat({rep(1, 2), ramp(3, 10), rep(2, 2)}),
      cat({ramp(2), rep(9, 3), ramp(2, 9)}),
  };
  std::mt19937 rng(12);
  for (int t = 0; t < 60; ++t) rows.push_back(randomRow(rng, 1 + static_cast<int>(rng() % 700)));
  return rows;
}

TEST(PackBitsEncode, KnownRows) {
  // Header bytes as in TIFF 6.0: n+1 literals for 0..127, 1-n repeats otherwise.
  struct Case {
    Bytes row, packets;
  };
  const Case cases[] = {
      {{0x41}, {0x00, 0x41}},
      {{0x41, 0x41}, {0xFF, 0x41}},
      {{0x41, 0x42}, {0x01, 0x41, 0x42}},
      {{0x41, 0x41, 0x41, 0x42}, {0xFE, 0x41, 0x00, 0x42}},
      {{0x41, 0x42, 0x43, 0x41, 0x41, 0x44}, {0x05, 0x41, 0x42, 0x43, 0x41, 0x41, 0x44}},
      {{0x41, 0x42, 0x43, 0x43}, {0x01, 0x41, 0x42, 0xFF, 0x43}},
      {{0x41, 0x42, 0x43, 0x43, 0x44, 0x44}, {0x01, 0x41, 0x42, 0xFF, 0x43, 0xFF, 0x44}},
      {{0x41, 0x42, 0x43, 0x44, 0x44, 0x45, 0x46, 0x47, 0x47, 0x48},
       {0x09, 0x41, 0x42, 0x43, 0x44, 0x44, 0x45, 0x46, 0x47, 0x47, 0x48}},
      {rep(0x41, 128), {0x81, 0x41}},
      {rep(0x41, 130), {0x81, 0x41, 0xFF, 0x41}},
      {cat({rep(0x41, 125), {0x42, 0x42, 0x43}}), {0x84, 0x41, 0xFF, 0x42, 0x00, 0x43}},
      // A literal of 126 bytes takes no two-byte run (it would reach 128
      // bytes with nothing of the next literal); libtiff merges here, so
      // this row is checked against its hand-made packets only.
      {cat({ramp(126), rep(9, 2), ramp(5, 200)}),
       cat({{0x7D}, ramp(126), {0xFF, 0x09, 0x04}, ramp(5, 200)})},
      // A literal of 125 bytes takes the run and one more byte: 128 in all.
      {cat({ramp(125), rep(9, 2), ramp(5, 200)}),
       cat({{0x7F}, ramp(125), {0x09, 0x09, 200, 0x03}, ramp(4, 201)})},
  };
  for (const Case& c : cases) EXPECT_EQ(encode(c.row), c.packets) << "row of " << c.row.size();

  // 140 alternating bytes: a full 128-byte literal, then the last 12.
  const Bytes alt = alternating(140, 0x41, 0x42);
  const Bytes expect = cat(
      {{0x7F}, Bytes(alt.begin(), alt.begin() + 128), {0x0B}, Bytes(alt.begin() + 128, alt.end())});
  EXPECT_EQ(encode(alt), expect);
}

TEST(PackBitsEncode, LibtiffDecodesOurRowsAndAgreesByteForByte) {
  const std::vector<Bytes> rows = edgeRows();
  for (const Bytes& row : rows) {
    const Bytes ours = encode(row);
    // Decoded by the peer to the row.
    const std::vector<Bytes> back = tiffpeer::decodeStrips({ours}, static_cast<int>(row.size()));
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0], row) << "row of " << row.size();
    // And the peer's own encoder writes the same packets.
    const std::vector<Bytes> theirs = tiffpeer::encodeRows({row});
    ASSERT_EQ(theirs.size(), 1u);
    EXPECT_EQ(ours, theirs[0]) << "row of " << row.size();
  }
}

TEST(PackBitsDecode, ReadsLibtiffStrips) {
  std::mt19937 rng(5);
  const std::vector<Bytes> edge = edgeRows();
  // Rows of one width per image, as libtiff writes them.
  for (int width : {1, 2, 127, 128, 129, 300, 1000}) {
    std::vector<Bytes> rows;
    for (int r = 0; r < 12; ++r) rows.push_back(randomRow(rng, width));
    for (const Bytes& e : edge)
      if (static_cast<int>(e.size()) == width) rows.push_back(e);
    const std::vector<Bytes> strips = tiffpeer::encodeRows(rows);
    ASSERT_EQ(strips.size(), rows.size());
    // All strips one after another in one buffer, decoded at a running position.
    Bytes all;
    for (const Bytes& s : strips) all.insert(all.end(), s.begin(), s.end());
    int pos = 0;
    for (size_t r = 0; r < rows.size(); ++r) {
      rvxtest::Guarded out(width);
      const int start = pos;
      ASSERT_EQ(rvxiUnpackBitsRow_TIFF_8u_C1(all.data(), &pos, static_cast<int>(all.size()),
                                             out.data(), width),
                rvxStatusOk);
      EXPECT_EQ(pos - start, static_cast<int>(strips[r].size()));
      EXPECT_EQ(Bytes(out.data(), out.data() + width), rows[r]);
      EXPECT_TRUE(out.intact());
    }
    EXPECT_EQ(pos, static_cast<int>(all.size()));
  }
}

TEST(PackBitsEncode, RunningPositionNeverMergesAcrossCalls) {
  // The first row ends with literal + two-byte run; a literal starting the
  // second row must not be merged into the first row's literal.
  const Bytes a = {0x41, 0x42, 0x43, 0x43};
  const Bytes b = {0x44};
  Bytes dst(32, 0xEE);
  int pos = 0;
  ASSERT_EQ(rvxiPackBitsRow_TIFF_8u_C1(a.data(), 4, dst.data(), &pos, 32), rvxStatusOk);
  ASSERT_EQ(rvxiPackBitsRow_TIFF_8u_C1(b.data(), 1, dst.data(), &pos, 32), rvxStatusOk);
  EXPECT_EQ(pos, 7);
  EXPECT_EQ(Bytes(dst.begin(), dst.begin() + 7), Bytes({0x01, 0x41, 0x42, 0xFF, 0x43, 0x00, 0x44}));
  EXPECT_EQ(dst[7], 0xEE);

  // Many rows into one buffer decode back row by row.
  std::mt19937 rng(9);
  std::vector<Bytes> rows;
  for (int r = 0; r < 20; ++r) rows.push_back(randomRow(rng, 1 + static_cast<int>(rng() % 300)));
  Bytes buf(20 * 700);
  pos = 0;
  for (const Bytes& row : rows)
    ASSERT_EQ(rvxiPackBitsRow_TIFF_8u_C1(row.data(), static_cast<int>(row.size()), buf.data(), &pos,
                                         static_cast<int>(buf.size())),
              rvxStatusOk);
  const int end = pos;
  pos = 0;
  for (const Bytes& row : rows) {
    Bytes out(row.size());
    ASSERT_EQ(rvxiUnpackBitsRow_TIFF_8u_C1(buf.data(), &pos, end, out.data(),
                                           static_cast<int>(out.size())),
              rvxStatusOk);
    EXPECT_EQ(out, row);
  }
  EXPECT_EQ(pos, end);
}

TEST(PackBitsEncode, DestinationEnd) {
  // The whole row needs one byte more than a literal's bytes: a row of n
  // distinct bytes into n free bytes fails with the position unchanged.
  const Bytes lit = ramp(10);
  Bytes dst(20, 0xEE);
  int pos = 5;
  EXPECT_EQ(rvxiPackBitsRow_TIFF_8u_C1(lit.data(), 10, dst.data(), &pos, 15),
            rvxStatusPackBitsBufferEnd);
  EXPECT_EQ(pos, 5);
  EXPECT_EQ(dst, Bytes(20, 0xEE));
  EXPECT_EQ(rvxiPackBitsRow_TIFF_8u_C1(lit.data(), 10, dst.data(), &pos, 16), rvxStatusOk);
  EXPECT_EQ(pos, 16);
  // Start at or beyond the destination length.
  for (int start : {16, 17, 1000}) {
    pos = start;
    EXPECT_EQ(rvxiPackBitsRow_TIFF_8u_C1(lit.data(), 10, dst.data(), &pos, 16),
              rvxStatusPackBitsBufferEnd);
    EXPECT_EQ(pos, start);
  }

  // Every shorter destination: complete packets only, which decode to a
  // prefix of the row; nothing at or past the returned position is written.
  for (const Bytes& row : edgeRows()) {
    const Bytes full = encode(row);
    const int n = static_cast<int>(row.size());
    for (int d = 1; d < static_cast<int>(full.size()); ++d) {
      rvxtest::Guarded buf(d, 64, 0xEE);
      int p = 0;
      ASSERT_EQ(rvxiPackBitsRow_TIFF_8u_C1(row.data(), n, buf.data(), &p, d),
                rvxStatusPackBitsBufferEnd);
      ASSERT_TRUE(buf.intact());
      ASSERT_GE(p, 0);
      ASSERT_LE(p, d);
      for (int k = p; k < d; ++k) ASSERT_EQ(buf.data()[k], 0xEE) << "len " << n << " d " << d;
      // Decode what was written: a prefix of the row, using all of it.
      Bytes out(n);
      int q = 0, produced = 0;
      while (q < p) {
        const int8_t h = static_cast<int8_t>(buf.data()[q]);
        if (h >= 0) {
          ASSERT_LE(q + 2 + h, p);
          memcpy(out.data() + produced, buf.data() + q + 1, h + 1);
          produced += h + 1;
          q += h + 2;
        } else {
          ASSERT_NE(h, -128);
          ASSERT_LE(q + 2, p);
          memset(out.data() + produced, buf.data()[q + 1], 1 - h);
          produced += 1 - h;
          q += 2;
        }
      }
      ASSERT_LT(produced, n);
      EXPECT_TRUE(std::equal(out.begin(), out.begin() + produced, row.begin()));
    }
  }
}

// A destination position close to INT_MAX: the room left is compared by
// subtraction, so no packet is written past the end however large the
// position (the sums P + 2, P + k and P + k + 1 would wrap in 32 bits).
TEST(PackBitsEncode, RoomNearIntMax) {
  struct Case {
    Bytes row;
    int room;            // bytes from the start position to INT_MAX
    int endRoom;         // room left at the returned position
    Bytes written;       // the complete packets before the one that fails
  };
  const Case cases[] = {
      {{0x01, 0x02, 0x03}, 2, 2, {}},                       // literal at the row's end: 4 bytes
      {{0x05, 0x05}, 1, 1, {}},                             // run: 2 bytes
      {{0x01, 0x02, 0x03, 0x03}, 2, 2, {}},                 // literal before a run: 3 bytes
      // literal, two-byte run, then a literal merged into the first: 2 more bytes
      {{0x01, 0x02, 0x03, 0x03, 0x04, 0x05}, 6, 1, {0x01, 0x01, 0x02, 0xFF, 0x03}},
  };
  for (const Case& c : cases) {
    rvxtest::Guarded buf(c.room, 64, 0xEE);
    // The destination's last `room` bytes are the guarded buffer.
    uint8_t* base = buf.data() - (INT_MAX - c.room);
    int pos = INT_MAX - c.room;
    EXPECT_EQ(rvxiPackBitsRow_TIFF_8u_C1(c.row.data(), static_cast<int>(c.row.size()), base, &pos,
                                         INT_MAX),
              rvxStatusPackBitsBufferEnd);
    EXPECT_EQ(pos, INT_MAX - c.endRoom);
    EXPECT_TRUE(buf.intact());
    Bytes expect = c.written;
    expect.resize(c.room, 0xEE);
    EXPECT_EQ(Bytes(buf.data(), buf.data() + c.room), expect);
  }
}

TEST(PackBitsEncode, ArgumentErrors) {
  const Bytes row = {1, 2, 3};
  Bytes dst(8, 0xEE);
  int pos = 2;
  EXPECT_EQ(rvxiPackBitsRow_TIFF_8u_C1(nullptr, 3, dst.data(), &pos, 8), rvxStatusNullPointer);
  EXPECT_EQ(rvxiPackBitsRow_TIFF_8u_C1(row.data(), 3, nullptr, &pos, 8), rvxStatusNullPointer);
  EXPECT_EQ(rvxiPackBitsRow_TIFF_8u_C1(row.data(), 3, dst.data(), nullptr, 8),
            rvxStatusNullPointer);
  EXPECT_EQ(rvxiPackBitsRow_TIFF_8u_C1(nullptr, 0, dst.data(), &pos, 0), rvxStatusNullPointer);
  EXPECT_EQ(rvxiPackBitsRow_TIFF_8u_C1(row.data(), 0, dst.data(), &pos, 8), rvxStatusBadSize);
  EXPECT_EQ(rvxiPackBitsRow_TIFF_8u_C1(row.data(), -1, dst.data(), &pos, 8), rvxStatusBadSize);
  EXPECT_EQ(rvxiPackBitsRow_TIFF_8u_C1(row.data(), 3, dst.data(), &pos, 0), rvxStatusBadSize);
  EXPECT_EQ(pos, 2);
  EXPECT_EQ(dst, Bytes(8, 0xEE));
  // A negative start position has no room before the buffer.
  pos = -1;
  EXPECT_EQ(rvxiPackBitsRow_TIFF_8u_C1(row.data(), 3, dst.data(), &pos, 8),
            rvxStatusPackBitsBufferEnd);
  EXPECT_EQ(pos, -1);
  EXPECT_EQ(dst, Bytes(8, 0xEE));
}

struct DecodeCase {
  Bytes src;
  int dstLen;
  RvxStatus status;
  int endPos;
  Bytes produced;  // the destination's first bytes after the call
};

TEST(PackBitsDecode, PacketsAndEnds) {
  const DecodeCase cases[] = {
      // no-op header, then one literal
      {{0x80, 0x00, 0x41}, 1, rvxStatusOk, 3, {0x41}},
      {{0x80, 0x80, 0x80}, 1, rvxStatusPackBitsBufferEnd, 3, {}},
      {{0xFF, 0x41}, 2, rvxStatusOk, 2, {0x41, 0x41}},
      // a run that does not fit is not written; the position is after its header
      {{0xFF, 0x41}, 1, rvxStatusPackBitsBufferEnd, 1, {}},
      {{0xFE, 0x41}, 3, rvxStatusOk, 2, {0x41, 0x41, 0x41}},
      // the longest run and the longest literal
      {{0x81, 0x07}, 128, rvxStatusOk, 2, rep(7, 128)},
      {cat({{0x7F}, ramp(128)}), 128, rvxStatusOk, 129, ramp(128)},
      {cat({{0x7F}, ramp(128)}), 127, rvxStatusPackBitsBufferEnd, 1, {}},
      // a run header as the last byte
      {{0x00, 0x41, 0xFD}, 4, rvxStatusPackBitsBufferEnd, 3, {0x41}},
      // a literal cut short by the end of the source
      {{0x00, 0x41, 0x03, 0x01, 0x02}, 5, rvxStatusPackBitsBufferEnd, 3, {0x41}},
      // the row is full: the packets after it are not read
      {{0x01, 0x41, 0x42, 0xFF, 0x43, 0x00, 0x44}, 4, rvxStatusOk, 5, {0x41, 0x42, 0x43, 0x43}},
      {{0x01, 0x41, 0x42, 0xFF, 0x43, 0x00, 0x44}, 2, rvxStatusOk, 3, {0x41, 0x42}},
  };
  for (const DecodeCase& c : cases) {
    // Exact-size source copy and a guarded destination.
    std::vector<uint8_t> src(c.src);
    rvxtest::Guarded dst(c.dstLen, 64, 0xEE);
    memset(dst.data(), 0xEE, c.dstLen);
    int pos = 0;
    EXPECT_EQ(rvxiUnpackBitsRow_TIFF_8u_C1(src.data(), &pos, static_cast<int>(src.size()),
                                           dst.data(), c.dstLen),
              c.status);
    EXPECT_EQ(pos, c.endPos);
    EXPECT_TRUE(dst.intact());
    Bytes expect = c.produced;
    expect.resize(c.dstLen, 0xEE);
    EXPECT_EQ(Bytes(dst.data(), dst.data() + c.dstLen), expect);
  }
}

TEST(PackBitsDecode, TruncatedSourcesAndShortRows) {
  // Every prefix of a valid stream, and every too-short destination: no
  // access outside either buffer, and only bytes of the row are produced.
  for (const Bytes& row : edgeRows()) {
    const Bytes packets = encode(row);
    const int n = static_cast<int>(row.size());
    for (size_t cut = 1; cut < packets.size(); ++cut) {
      std::vector<uint8_t> src(packets.begin(), packets.begin() + cut);
      rvxtest::Guarded dst(n, 64, 0xEE);
      int pos = 0;
      ASSERT_EQ(
          rvxiUnpackBitsRow_TIFF_8u_C1(src.data(), &pos, static_cast<int>(cut), dst.data(), n),
          rvxStatusPackBitsBufferEnd);
      ASSERT_LE(pos, static_cast<int>(cut));
      ASSERT_TRUE(dst.intact());
    }
    for (int d = 1; d < n; d += (n > 200 ? 7 : 1)) {
      std::vector<uint8_t> src(packets);
      rvxtest::Guarded dst(d, 64, 0xEE);
      int pos = 0;
      const RvxStatus st = rvxiUnpackBitsRow_TIFF_8u_C1(
          src.data(), &pos, static_cast<int>(src.size()), dst.data(), d);
      ASSERT_TRUE(st == rvxStatusOk || st == rvxStatusPackBitsBufferEnd);
      ASSERT_TRUE(dst.intact());
      if (st == rvxStatusOk) {
        EXPECT_TRUE(std::equal(dst.data(), dst.data() + d, row.begin()));
      }
    }
  }
}

// The row inside the packed bytes (or the packed bytes inside the row): each
// packet is read when it is reached, a literal is copied byte by byte in
// ascending order and a run filled with the value read before it, whatever
// the distance between the two; nothing outside them changes.
TEST(PackBitsDecode, DestinationOverlapsSource) {
  // The decoding rule on one buffer, one packet at a time.
  auto reference = [](uint8_t* s, int& pos, int srcLen, uint8_t* d, int dstLen) {
    int produced = 0;
    while (pos < srcLen) {
      const int n = static_cast<int8_t>(s[pos++]);
      if (n >= 0) {
        if (n + 1 > srcLen - pos || n + 1 > dstLen - produced) return rvxStatusPackBitsBufferEnd;
        for (int k = 0; k <= n; ++k) d[produced + k] = s[pos + k];
        pos += n + 1;
        produced += n + 1;
      } else if (n != -128) {
        if (pos >= srcLen || 1 - n > dstLen - produced) return rvxStatusPackBitsBufferEnd;
        memset(d + produced, s[pos], 1 - n);
        ++pos;
        produced += 1 - n;
      }
      if (produced >= dstLen) return rvxStatusOk;
    }
    return rvxStatusPackBitsBufferEnd;
  };
  std::mt19937 rng(31);
  std::vector<Bytes> rows = edgeRows();
  for (int n = 1; n <= 128; ++n) rows.push_back(cat({ramp(n), rep(3, 2 + n % 40), ramp(n, 77)}));
  for (const Bytes& row : rows) {
    const Bytes packets = encode(row);
    const int srcLen = static_cast<int>(packets.size()), dstLen = static_cast<int>(row.size());
    for (int offset : {1, 2, 3, 5, 8, 9, 15, 16, 17, 31, 32, 33, 63, 65, 100, 129, -1, -2, -7, -16,
                       -17, -33, -64, -100}) {
      const int margin = offset < 0 ? -offset : 0;
      const int size = margin + std::max(srcLen, offset + dstLen);
      Bytes init(size);
      for (uint8_t& b : init) b = static_cast<uint8_t>(rng());
      std::copy(packets.begin(), packets.end(), init.begin() + margin);
      rvxtest::Guarded ours(size, 64, 0xEE);
      std::copy(init.begin(), init.end(), ours.data());
      Bytes theirs = init;
      int pos = 0, refPos = 0;
      const RvxStatus st = rvxiUnpackBitsRow_TIFF_8u_C1(ours.data() + margin, &pos, srcLen,
                                                        ours.data() + margin + offset, dstLen);
      const RvxStatus refSt =
          reference(theirs.data() + margin, refPos, srcLen, theirs.data() + margin + offset, dstLen);
      ASSERT_EQ(st, refSt) << "row of " << dstLen << " offset " << offset;
      ASSERT_EQ(pos, refPos) << "row of " << dstLen << " offset " << offset;
      ASSERT_EQ(Bytes(ours.data(), ours.data() + size), theirs)
          << "row of " << dstLen << " offset " << offset;
      ASSERT_TRUE(ours.intact());
    }
  }
}

TEST(PackBitsDecode, ArgumentErrors) {
  const Bytes src = {0x00, 0x41};
  Bytes dst(4, 0xEE);
  int pos = 0;
  EXPECT_EQ(rvxiUnpackBitsRow_TIFF_8u_C1(nullptr, &pos, 2, dst.data(), 4), rvxStatusNullPointer);
  EXPECT_EQ(rvxiUnpackBitsRow_TIFF_8u_C1(src.data(), nullptr, 2, dst.data(), 4),
            rvxStatusNullPointer);
  EXPECT_EQ(rvxiUnpackBitsRow_TIFF_8u_C1(src.data(), &pos, 2, nullptr, 4), rvxStatusNullPointer);
  EXPECT_EQ(rvxiUnpackBitsRow_TIFF_8u_C1(src.data(), &pos, 0, dst.data(), 4), rvxStatusBadSize);
  EXPECT_EQ(rvxiUnpackBitsRow_TIFF_8u_C1(src.data(), &pos, 2, dst.data(), 0), rvxStatusBadSize);
  EXPECT_EQ(rvxiUnpackBitsRow_TIFF_8u_C1(src.data(), &pos, 2, dst.data(), -3), rvxStatusBadSize);
  EXPECT_EQ(pos, 0);
  EXPECT_EQ(dst, Bytes(4, 0xEE));
  // A start before or past the source reads nothing.
  for (int start : {-1, -100, 2, 50}) {
    pos = start;
    EXPECT_EQ(rvxiUnpackBitsRow_TIFF_8u_C1(src.data(), &pos, 2, dst.data(), 4),
              rvxStatusPackBitsBufferEnd);
    EXPECT_EQ(pos, start);
  }
  EXPECT_EQ(dst, Bytes(4, 0xEE));
}

}  // namespace
