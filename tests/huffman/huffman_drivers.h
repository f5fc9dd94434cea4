// Test-side drivers that run the library's baseline block coders over every
// block of a scan, with the resets that restart intervals need.
#ifndef RVXJ_TESTS_HUFFMAN_DRIVERS_H
#define RVXJ_TESTS_HUFFMAN_DRIVERS_H

#include "huffman/jpeg_test_io.h"
#include "rvxj.h"

namespace jtio {

// Moves JPEG scans between entropy-coded bytes and coefficient blocks, and counts Huffman symbols
// for fitted tables. A driver builds its specs from the tables in the Scan, then gives walkScan
// one callback for a block and one for a restart. Both callbacks capture the same locals by
// reference: write or read position, coder state, DC predictors and status. The encoders take
// their coefficients from Coefs and use the data already in the Scan only to size a buffer. For
// fitted tables, gatherStats runs first, then tableFromCounts, and the result must be in the Scan
// before an encoder builds its specs.
struct DecSpecs {
  RvxiDecodeHuffmanSpec dc[4], ac[4];
  explicit DecSpecs(const Scan& s) {
    for (int i = 0; i < 4; ++i) {
      // A slot without codes is skipped and its spec is not set up, so a block must not select
      // that slot through td or ta.
      if (s.dc[i].count()) rvxiDecodeHuffmanSpecInit_JPEG_8u(s.dc[i].bits, s.dc[i].vals, &dc[i]);
      if (s.ac[i].count()) rvxiDecodeHuffmanSpecInit_JPEG_8u(s.ac[i].bits, s.ac[i].vals, &ac[i]);
    }
  }
};

// Built once per scan and indexed by table slot, not by component: td and ta map a component's
// place in the scan to its slot, so two components can share one spec. Unlike DecSpecs, it hands
// over empty slots too.
struct EncSpecs {
  RvxiEncodeHuffmanSpec dc[4], ac[4];
  explicit EncSpecs(const Scan& s) {
    for (int i = 0; i < 4; ++i) {
      rvxiEncodeHuffmanSpecInit_JPEG_8u(s.dc[i].bits, s.dc[i].vals, &dc[i]);
      rvxiEncodeHuffmanSpecInit_JPEG_8u(s.ac[i].bits, s.ac[i].vals, &ac[i]);
    }
  }
};

// Decodes a baseline scan with the stateful decoder into k; the first
// failing status, or 0.
inline RvxStatus decodeBaselineScan(const JpegFile& f, const Scan& s, Coefs& k) {
  DecSpecs t(s);
  RvxiDecodeHuffmanState st;
  rvxiDecodeHuffmanStateInit_JPEG_8u(&st);
  int pos = 0, marker = 0;
  // One DC predictor for each component of the scan, indexed by its place in the scan (inScan),
  // since DC values are coded as differences from the previous block of the same component.
  int16_t lastDC[4] = {};
  RvxStatus status = 0;
  const int len = static_cast<int>(s.data.size());
  // The result of walkScan is not needed here: both callbacks return false exactly when status is
  // nonzero, so status alone tells how the walk ended.
  walkScan(
      f, s,
      [&](const BlockRef& b) {
        status = rvxiDecodeHuffman8x8_JPEG_1u16s_C1(s.data.data(), len, &pos, k.block(f, b.comp, b.bx, b.by),
                                                    &lastDC[b.inScan], &marker, &t.dc[s.td[b.inScan]],
                                                    &t.ac[s.ta[b.inScan]], &st);
        return status == 0;
      },
      [&](int rst) {
        // The decoder may already have met the marker while reading ahead; only if it has not does
        // the search move pos on to the next one.
        if (marker == 0) marker = skipToMarker(s.data, &pos);
        // A wrong marker gives 1000 plus its code, which tells it from a plain library status: an
        // EOI (0xD9, 217) where RST0 was due returns 1217.
        if (marker != 0xD0 + rst) status = 1000 + marker;
        // Bits left from the finished interval are only padding, so the state starts afresh.
        // Clearing marker matters as well: a stale value would make the next restart skip its
        // search and compare the old code.
        rvxiDecodeHuffmanStateInit_JPEG_8u(&st);
        marker = 0;
        for (auto& d : lastDC) d = 0;
        return status == 0;
      });
  return status;
}

// The same with the Direct decoder, over a copy of the data that ends with
// an EOI marker (the Direct decoder reads up to a marker).
inline RvxStatus decodeBaselineScanDirect(const JpegFile& f, const Scan& s, Coefs& k) {
  DecSpecs t(s);
  Bytes data(s.data);
  data.push_back(0xFF);
  data.push_back(0xD9);
  int bitPos = 0, marker = 0, count = 0;
  uint32_t acc = 0;
  int16_t lastDC[4] = {};
  RvxStatus status = 0;
  walkScan(
      f, s,
      [&](const BlockRef& b) {
        status = rvxiDecodeHuffman8x8_Direct_JPEG_1u16s_C1(data.data(), &bitPos, k.block(f, b.comp, b.bx, b.by),
                                                           &lastDC[b.inScan], &marker, &acc, &count,
                                                           &t.dc[s.td[b.inScan]], &t.ac[s.ta[b.inScan]]);
        return status == 0;
      },
      [&](int rst) {
        if (marker == 0) {
          // The Direct decoder counts in bits and skipToMarker in bytes. With bitPos 83 the search
          // starts in byte 10; if it stops at byte 12, bitPos becomes 96.
          int pos = bitPos / 8;
          marker = skipToMarker(data, &pos);
          bitPos = pos * 8;
        }
        if (marker != 0xD0 + rst) status = 1000 + marker;
        // The accumulator and its bit count take the place of the stateful decoder's state, and
        // must be emptied together so that no old bits run into the new interval.
        acc = 0;
        count = 0;
        marker = 0;
        for (auto& d : lastDC) d = 0;
        return status == 0;
      });
  return status;
}

// Encodes a baseline scan from k with the stateful encoder into a
// destination of `capacity` bytes, writing the RST markers between the
// intervals; the bytes, or empty with *pStatus set on failure.
inline Bytes encodeBaselineScan(const JpegFile& f, const Scan& s, Coefs& k, int capacity, RvxStatus* pStatus) {
  EncSpecs t(s);
  RvxiEncodeHuffmanState st;
  rvxiEncodeHuffmanStateInit_JPEG_8u(&st);
  Bytes out(static_cast<size_t>(capacity));
  int pos = 0;
  int16_t lastDC[4] = {};
  RvxStatus status = 0;
  const bool ok = walkScan(
      f, s,
      [&](const BlockRef& b) {
        status = rvxiEncodeHuffman8x8_JPEG_16s1u_C1(k.block(f, b.comp, b.bx, b.by), out.data(), capacity, &pos,
                                                    &lastDC[b.inScan], &t.dc[s.td[b.inScan]],
                                                    &t.ac[s.ta[b.inScan]], &st, 0);
        return status == 0;
      },
      [&](int rst) {
        // A null block with a last argument of 1 flushes the bits still held in st. This has to
        // come before the marker, or the end of this interval would land behind it.
        status = rvxiEncodeHuffman8x8_JPEG_16s1u_C1(nullptr, out.data(), capacity, &pos, nullptr, nullptr,
                                                    nullptr, &st, 1);
        if (status != 0 || pos + 2 > capacity) return false;
        out[pos++] = 0xFF;
        out[pos++] = static_cast<uint8_t>(0xD0 + rst);
        for (auto& d : lastDC) d = 0;
        return true;
      });
  // The last interval has no marker after it, so its bits are flushed here. After a stopped walk
  // the flush is left out, as its status would overwrite the one that stopped it.
  if (ok) status = rvxiEncodeHuffman8x8_JPEG_16s1u_C1(nullptr, out.data(), capacity, &pos, nullptr, nullptr,
                                                      nullptr, &st, 1);
  *pStatus = status;
  if (status != 0) return {};
  out.resize(static_cast<size_t>(pos));
  return out;
}

// Pads a Direct-encoded segment with 1-bits to a whole byte (F.1.2.3).
inline void padDirect(Bytes& out, int* bitPos) {
  // Without this return, a whole-byte position would give a mask of 0xFF and add a full byte of
  // ones to the stream.
  if (*bitPos % 8 == 0) return;
  const int q = *bitPos / 8;
  // For bitPos 19, q is 2 and three bits of that byte are in use: the mask (1 << 5) - 1 = 0x1F
  // sets the other five, whatever they held, and bitPos becomes 24.
  out[q] = static_cast<uint8_t>(out[q] | ((1u << (8 - *bitPos % 8)) - 1));
  *bitPos = (q + 1) * 8;
  // Padding can complete a 0xFF byte, which a decoder would take for the start of a marker; the
  // zero byte stuffed after it prevents that and must be counted in bitPos.
  if (out[q] == 0xFF) {
    out[q + 1] = 0;
    *bitPos += 8;
  }
}

// The Direct counterpart of encodeBaselineScan. On a failing status it still returns the bytes
// written so far, so callers must look at *pStatus and not at whether the result is empty.
inline Bytes encodeBaselineScanDirect(const JpegFile& f, const Scan& s, Coefs& k, RvxStatus* pStatus) {
  EncSpecs t(s);
  // The Direct encoder is given no capacity, so the buffer has to be large enough beforehand: a
  // scan of 1000 bytes gets 6096.
  Bytes out(s.data.size() * 2 + 4096, 0xEE);
  int bitPos = 0;
  int16_t lastDC[4] = {};
  RvxStatus status = 0;
  walkScan(
      f, s,
      [&](const BlockRef& b) {
        status = rvxiEncodeHuffman8x8_Direct_JPEG_16s1u_C1(k.block(f, b.comp, b.bx, b.by), out.data(), &bitPos,
                                                           &lastDC[b.inScan], &t.dc[s.td[b.inScan]],
                                                           &t.ac[s.ta[b.inScan]]);
        return status == 0;
      },
      [&](int rst) {
        padDirect(out, &bitPos);
        // padDirect has just left bitPos on a whole byte, so the division is exact and the
        // marker's two bytes advance it by 16 bits.
        out[bitPos / 8] = 0xFF;
        out[bitPos / 8 + 1] = static_cast<uint8_t>(0xD0 + rst);
        bitPos += 16;
        for (auto& d : lastDC) d = 0;
        return true;
      });
  padDirect(out, &bitPos);
  *pStatus = status;
  out.resize(static_cast<size_t>(bitPos / 8));
  return out;
}

// ---- progressive scans ----

enum class ScanKind { kDcFirst, kDcRefine, kAcFirst, kAcRefine };

// Ss of 0 means a DC scan, and Ah of 0 a first pass: Ss 1 with Ah 2 and Al 1 is kAcRefine. A
// baseline scan also comes out as kDcFirst, so callers must know separately whether the scan is
// progressive.
inline ScanKind kindOf(const Scan& s) {
  if (s.Ss == 0) return s.Ah == 0 ? ScanKind::kDcFirst : ScanKind::kDcRefine;
  return s.Ah == 0 ? ScanKind::kAcFirst : ScanKind::kAcRefine;
}

// Decodes one progressive scan into k (which holds the earlier scans).
inline RvxStatus decodeProgressiveScan(const JpegFile& f, const Scan& s, Coefs& k) {
  DecSpecs t(s);
  RvxiDecodeHuffmanState st;
  rvxiDecodeHuffmanStateInit_JPEG_8u(&st);
  int pos = 0, marker = 0;
  int16_t lastDC[4] = {};
  RvxStatus status = 0;
  const int len = static_cast<int>(s.data.size());
  const ScanKind kind = kindOf(s);
  walkScan(
      f, s,
      [&](const BlockRef& b) {
        int16_t* blk = k.block(f, b.comp, b.bx, b.by);
        const uint8_t* src = s.data.data();
        switch (kind) {
          case ScanKind::kDcFirst:
            status = rvxiDecodeHuffman8x8_DCFirst_JPEG_1u16s_C1(src, len, &pos, blk, &lastDC[b.inScan], &marker, s.Al,
                                                               &t.dc[s.td[b.inScan]], &st);
            break;
          case ScanKind::kDcRefine:
            // DC refinement sends one plain bit per block, so it needs neither a Huffman table nor
            // a predictor.
            status = rvxiDecodeHuffman8x8_DCRefine_JPEG_1u16s_C1(src, len, &pos, blk, &marker, s.Al, &st);
            break;
          case ScanKind::kAcFirst:
            // A progressive AC scan holds a single component, which is why the table comes from
            // ta[0] and not from b.inScan.
            status = rvxiDecodeHuffman8x8_ACFirst_JPEG_1u16s_C1(src, len, &pos, blk, &marker, s.Ss, s.Se, s.Al,
                                                               &t.ac[s.ta[0]], &st);
            break;
          case ScanKind::kAcRefine:
            status = rvxiDecodeHuffman8x8_ACRefine_JPEG_1u16s_C1(src, len, &pos, blk, &marker, s.Ss, s.Se, s.Al,
                                                                &t.ac[s.ta[0]], &st);
            break;
        }
        return status == 0;
      },
      [&](int rst) {
        if (marker == 0) marker = skipToMarker(s.data, &pos);
        if (marker != 0xD0 + rst) status = 1000 + marker;
        rvxiDecodeHuffmanStateInit_JPEG_8u(&st);
        marker = 0;
        for (auto& d : lastDC) d = 0;
        return status == 0;
      });
  return status;
}

// Encodes one progressive scan from the full coefficients k.
inline Bytes encodeProgressiveScan(const JpegFile& f, const Scan& s, Coefs& k, RvxStatus* pStatus) {
  EncSpecs t(s);
  RvxiEncodeHuffmanState st;
  rvxiEncodeHuffmanStateInit_JPEG_8u(&st);
  const int cap = static_cast<int>(s.data.size()) + 4096;
  Bytes out(static_cast<size_t>(cap));
  int pos = 0;
  int16_t lastDC[4] = {};
  RvxStatus status = 0;
  const ScanKind kind = kindOf(s);
  // Ends an interval with the coder that matches the scan kind. The AC coders need their table
  // even here, because an end-of-band run that is still pending has to be written as a Huffman
  // symbol.
  auto flush = [&]() {
    switch (kind) {
      case ScanKind::kDcFirst:
        return rvxiEncodeHuffman8x8_DCFirst_JPEG_16s1u_C1(nullptr, out.data(), cap, &pos, nullptr, 0, nullptr, &st, 1);
      case ScanKind::kDcRefine:
        return rvxiEncodeHuffman8x8_DCRefine_JPEG_16s1u_C1(nullptr, out.data(), cap, &pos, 0, &st, 1);
      case ScanKind::kAcFirst:
        return rvxiEncodeHuffman8x8_ACFirst_JPEG_16s1u_C1(nullptr, out.data(), cap, &pos, 0, 0, 0, &t.ac[s.ta[0]],
                                                          &st, 1);
      case ScanKind::kAcRefine:
        return rvxiEncodeHuffman8x8_ACRefine_JPEG_16s1u_C1(nullptr, out.data(), cap, &pos, 0, 0, 0, &t.ac[s.ta[0]],
                                                           &st, 1);
    }
    // Not reached, as kindOf yields only the four kinds above; it gives the lambda a return value
    // on every path, with the same type as the others.
    return RvxStatus{-1};
  };
  const bool ok = walkScan(
      f, s,
      [&](const BlockRef& b) {
        const int16_t* blk = k.block(f, b.comp, b.bx, b.by);
        switch (kind) {
          case ScanKind::kDcFirst:
            status = rvxiEncodeHuffman8x8_DCFirst_JPEG_16s1u_C1(blk, out.data(), cap, &pos, &lastDC[b.inScan], s.Al,
                                                               &t.dc[s.td[b.inScan]], &st, 0);
            break;
          case ScanKind::kDcRefine:
            status = rvxiEncodeHuffman8x8_DCRefine_JPEG_16s1u_C1(blk, out.data(), cap, &pos, s.Al, &st, 0);
            break;
          case ScanKind::kAcFirst:
            status = rvxiEncodeHuffman8x8_ACFirst_JPEG_16s1u_C1(blk, out.data(), cap, &pos, s.Ss, s.Se, s.Al,
                                                               &t.ac[s.ta[0]], &st, 0);
            break;
          case ScanKind::kAcRefine:
            status = rvxiEncodeHuffman8x8_ACRefine_JPEG_16s1u_C1(blk, out.data(), cap, &pos, s.Ss, s.Se, s.Al,
                                                                &t.ac[s.ta[0]], &st, 0);
            break;
        }
        return status == 0;
      },
      [&](int rst) {
        status = flush();
        if (status != 0) return false;
        out[pos++] = 0xFF;
        out[pos++] = static_cast<uint8_t>(0xD0 + rst);
        for (auto& d : lastDC) d = 0;
        return true;
      });
  if (ok) status = flush();
  *pStatus = status;
  if (status != 0) return {};
  out.resize(static_cast<size_t>(pos));
  return out;
}

// Symbol counts per table slot of a scan, gathered from the full
// coefficients as its encoder would write them.
struct ScanStats {
  // Indexed by table slot, then by symbol. The counts start at zero and gatherStats does not clear
  // them, so scans that share a table can be added up in one object.
  uint32_t dc[4][256] = {};
  uint32_t ac[4][256] = {};
};

// Walks the scan as the encoder would, with the same restarts, but writes no bytes. The flag
// progressive must match the encoder that will use the tables, since the two modes produce
// different symbols.
inline RvxStatus gatherStats(const JpegFile& f, const Scan& s, Coefs& k, ScanStats& out, bool progressive) {
  RvxiEncodeHuffmanState st;
  rvxiEncodeHuffmanStateInit_JPEG_8u(&st);
  int16_t lastDC[4] = {};
  RvxStatus status = 0;
  // A baseline scan is given a DC kind so that flush does nothing for it.
  const ScanKind kind = progressive ? kindOf(s) : ScanKind::kDcFirst;
  auto flush = [&]() {
    // Only AC scans can hold back a symbol between blocks, the end-of-band run. Uncounted, it
    // could be left without a code in the fitted table.
    if (kind == ScanKind::kAcFirst)
      return rvxiGetHuffmanStatistics8x8_ACFirst_JPEG_16s_C1(nullptr, out.ac[s.ta[0]], 0, 0, 0, &st, 1);
    if (kind == ScanKind::kAcRefine)
      return rvxiGetHuffmanStatistics8x8_ACRefine_JPEG_16s_C1(nullptr, out.ac[s.ta[0]], 0, 0, 0, &st, 1);
    return RvxStatus{0};
  };
  const bool ok = walkScan(
      f, s,
      [&](const BlockRef& b) {
        const int16_t* blk = k.block(f, b.comp, b.bx, b.by);
        const int i = b.inScan;
        // kDcRefine matches no branch: its bits are not Huffman coded, so nothing is counted and
        // status stays 0.
        if (!progressive)
          status = rvxiGetHuffmanStatistics8x8_JPEG_16s_C1(blk, out.dc[s.td[i]], out.ac[s.ta[i]], &lastDC[i]);
        else if (kind == ScanKind::kDcFirst)
          status = rvxiGetHuffmanStatistics8x8_DCFirst_JPEG_16s_C1(blk, out.dc[s.td[i]], &lastDC[i], s.Al);
        else if (kind == ScanKind::kAcFirst)
          status = rvxiGetHuffmanStatistics8x8_ACFirst_JPEG_16s_C1(blk, out.ac[s.ta[0]], s.Ss, s.Se, s.Al, &st, 0);
        else if (kind == ScanKind::kAcRefine)
          status = rvxiGetHuffmanStatistics8x8_ACRefine_JPEG_16s_C1(blk, out.ac[s.ta[0]], s.Ss, s.Se, s.Al, &st, 0);
        return status == 0;
      },
      [&](int) {
        status = flush();
        // The encoder restarts its predictors here too. If the DC goes from 100 to 103 across a
        // restart, 103 is coded (size category 7), not the difference 3 (category 2).
        for (auto& d : lastDC) d = 0;
        return status == 0;
      });
  if (ok) status = flush();
  return status;
}

// BITS and HUFFVAL from counts, through the library.
inline RvxStatus tableFromCounts(const uint32_t* counts, HuffTable* t) {
  int32_t c[256];
  // The library takes signed counts, so each count must stay within 2147483647 to keep its value.
  for (int i = 0; i < 256; ++i) c[i] = static_cast<int32_t>(counts[i]);
  *t = HuffTable{};
  return rvxiEncodeHuffmanRawTableInit_JPEG_8u(c, t->bits, t->vals);
}

}  // namespace jtio

#endif
