// Test-side drivers that run the library's baseline block coders over every
// block of a scan, with the resets that restart intervals need.
#ifndef RVXJ_TESTS_HUFFMAN_DRIVERS_H
#define RVXJ_TESTS_HUFFMAN_DRIVERS_H

#include "huffman/jpeg_test_io.h"
#include "rvxj.h"

namespace jtio {

struct DecSpecs {
  RvxiDecodeHuffmanSpec dc[4], ac[4];
  explicit DecSpecs(const Scan& s) {
    for (int i = 0; i < 4; ++i) {
      if (s.dc[i].count()) rvxiDecodeHuffmanSpecInit_JPEG_8u(s.dc[i].bits, s.dc[i].vals, &dc[i]);
      if (s.ac[i].count()) rvxiDecodeHuffmanSpecInit_JPEG_8u(s.ac[i].bits, s.ac[i].vals, &ac[i]);
    }
  }
};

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
  int16_t lastDC[4] = {};
  RvxStatus status = 0;
  const int len = static_cast<int>(s.data.size());
  walkScan(
      f, s,
      [&](const BlockRef& b) {
        status = rvxiDecodeHuffman8x8_JPEG_1u16s_C1(s.data.data(), len, &pos, k.block(f, b.comp, b.bx, b.by),
                                                    &lastDC[b.inScan], &marker, &t.dc[s.td[b.inScan]],
                                                    &t.ac[s.ta[b.inScan]], &st);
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
          int pos = bitPos / 8;
          marker = skipToMarker(data, &pos);
          bitPos = pos * 8;
        }
        if (marker != 0xD0 + rst) status = 1000 + marker;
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
        status = rvxiEncodeHuffman8x8_JPEG_16s1u_C1(nullptr, out.data(), capacity, &pos, nullptr, nullptr,
                                                    nullptr, &st, 1);
        if (status != 0 || pos + 2 > capacity) return false;
        out[pos++] = 0xFF;
        out[pos++] = static_cast<uint8_t>(0xD0 + rst);
        for (auto& d : lastDC) d = 0;
        return true;
      });
  if (ok) status = rvxiEncodeHuffman8x8_JPEG_16s1u_C1(nullptr, out.data(), capacity, &pos, nullptr, nullptr,
                                                      nullptr, &st, 1);
  *pStatus = status;
  if (status != 0) return {};
  out.resize(static_cast<size_t>(pos));
  return out;
}

// Pads a Direct-encoded segment with 1-bits to a whole byte (F.1.2.3).
inline void padDirect(Bytes& out, int* bitPos) {
  if (*bitPos % 8 == 0) return;
  const int q = *bitPos / 8;
  out[q] = static_cast<uint8_t>(out[q] | ((1u << (8 - *bitPos % 8)) - 1));
  *bitPos = (q + 1) * 8;
  if (out[q] == 0xFF) {
    out[q + 1] = 0;
    *bitPos += 8;
  }
}

inline Bytes encodeBaselineScanDirect(const JpegFile& f, const Scan& s, Coefs& k, RvxStatus* pStatus) {
  EncSpecs t(s);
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

}  // namespace jtio

#endif
