// Shared helpers of the Huffman fuzz targets: exact-size heap copies and
// tables taken from the fuzz input.
#ifndef RVXJ_FUZZ_HUFFMAN_FUZZ_UTIL_H
#define RVXJ_FUZZ_HUFFMAN_FUZZ_UTIL_H

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <memory>

#include "rvxj.h"

namespace hfuzz {

// A heap copy of exactly n bytes, so that a read one byte past the end
// trips AddressSanitizer.
struct Exact {
  std::unique_ptr<uint8_t[]> p;
  size_t n = 0;
  // The len bytes of src, then `extra` more bytes for the caller to fill.
  Exact(const uint8_t* src, size_t len, size_t extra = 0)
      : p(new uint8_t[len + extra ? len + extra : 1]), n(len + extra) {
    if (len) memcpy(p.get(), src, len);
  }
  uint8_t* data() { return p.get(); }
};

// Reads a BITS/HUFFVAL pair from the input; false when it runs out.  The
// values land in an exact-size copy so that the builders' reads are checked.
struct TableInput {
  uint8_t bits[16];
  std::unique_ptr<Exact> vals;
  bool take(const uint8_t*& d, size_t& n) {
    if (n < 16) return false;
    memcpy(bits, d, 16);
    d += 16;
    n -= 16;
    size_t count = 0;
    for (int i = 0; i < 16; ++i) count += bits[i];
    // A table that counts more than 256 codes is refused before any value
    // is read; give it one byte so that the copy is not empty.
    size_t take = count > 256 ? 0 : count;
    if (n < take) return false;
    vals.reset(new Exact(d, take));
    d += take;
    n -= take;
    return true;
  }
};

// The tables of ISO/IEC 10918-1 K.3 and K.5.
inline void standardLuminance(RvxiDecodeHuffmanSpec* dc, RvxiDecodeHuffmanSpec* ac) {
  static const uint8_t dcBits[16] = {0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0};
  static const uint8_t dcVals[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  static const uint8_t acBits[16] = {0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7d};
  static const uint8_t acVals[162] = {
      0x01, 0x02, 0x03, 0x00, 0x04, 0x11, 0x05, 0x12, 0x21, 0x31, 0x41, 0x06, 0x13, 0x51, 0x61, 0x07, 0x22,
      0x71, 0x14, 0x32, 0x81, 0x91, 0xa1, 0x08, 0x23, 0x42, 0xb1, 0xc1, 0x15, 0x52, 0xd1, 0xf0, 0x24, 0x33,
      0x62, 0x72, 0x82, 0x09, 0x0a, 0x16, 0x17, 0x18, 0x19, 0x1a, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2a, 0x34,
      0x35, 0x36, 0x37, 0x38, 0x39, 0x3a, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4a, 0x53, 0x54, 0x55,
      0x56, 0x57, 0x58, 0x59, 0x5a, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6a, 0x73, 0x74, 0x75, 0x76,
      0x77, 0x78, 0x79, 0x7a, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8a, 0x92, 0x93, 0x94, 0x95, 0x96,
      0x97, 0x98, 0x99, 0x9a, 0xa2, 0xa3, 0xa4, 0xa5, 0xa6, 0xa7, 0xa8, 0xa9, 0xaa, 0xb2, 0xb3, 0xb4, 0xb5,
      0xb6, 0xb7, 0xb8, 0xb9, 0xba, 0xc2, 0xc3, 0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xca, 0xd2, 0xd3, 0xd4,
      0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xda, 0xe1, 0xe2, 0xe3, 0xe4, 0xe5, 0xe6, 0xe7, 0xe8, 0xe9, 0xea, 0xf1,
      0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa};
  rvxiDecodeHuffmanSpecInit_JPEG_8u(dcBits, dcVals, dc);
  rvxiDecodeHuffmanSpecInit_JPEG_8u(acBits, acVals, ac);
}

// Tables for a decoder: from the input when its first byte says so and the
// builds succeed, else the standard ones.
inline void decodeTables(const uint8_t*& d, size_t& n, RvxiDecodeHuffmanSpec* dc, RvxiDecodeHuffmanSpec* ac) {
  standardLuminance(dc, ac);
  if (n < 1) return;
  const bool fuzzed = d[0] & 1;
  ++d;
  --n;
  if (!fuzzed) return;
  TableInput a, b;
  if (!a.take(d, n) || !b.take(d, n)) return;
  RvxiDecodeHuffmanSpec t1, t2;
  if (rvxiDecodeHuffmanSpecInit_JPEG_8u(a.bits, a.vals->data(), &t1) == 0 &&
      rvxiDecodeHuffmanSpecInit_JPEG_8u(b.bits, b.vals->data(), &t2) == 0) {
    *dc = t1;
    *ac = t2;
  }
}

}  // namespace hfuzz

#endif
