// Fuzz target: the Direct baseline block decoder over a segment that ends
// with an EOI marker (it reads up to a marker); after every marker the
// driver skips to the byte after it, as a caller at a restart would.
#include "huffman_fuzz_util.h"

namespace {

// The byte after the next marker at or after p, as the decoder's reader
// sees markers (0xFF 0x00 is data, further 0xFF are fill bytes); `end` when
// none lies before the end.
size_t afterMarker(const uint8_t* s, size_t p, size_t end) {
  for (;;) {
    if (p + 1 >= end) return end;
    if (s[p] != 0xFF) {
      ++p;
      continue;
    }
    if (s[p + 1] == 0x00) {
      p += 2;
    } else if (s[p + 1] == 0xFF) {
      p += 1;
    } else {
      return p + 2;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const uint8_t* d = data;
  size_t n = size;
  RvxiDecodeHuffmanSpec dc, ac;
  hfuzz::decodeTables(d, n, &dc, &ac);
  hfuzz::Exact src(d, n, 2);
  src.data()[n] = 0xFF;
  src.data()[n + 1] = 0xD9;
  const size_t end = n + 2;
  int bitPos = 0, marker = 0, count = 0;
  uint32_t acc = 0;
  int16_t lastDC = 0;
  int16_t blk[64];
  for (int i = 0; i < 20000; ++i) {
    const RvxStatus s =
        rvxiDecodeHuffman8x8_Direct_JPEG_1u16s_C1(src.data(), &bitPos, blk, &lastDC, &marker, &acc, &count, &dc, &ac);
    if (s != 0 && s != -62 && s != -63) abort();
    if (count < 0 || count > 32 || bitPos < 0 || static_cast<size_t>(bitPos / 8) > end) abort();
    if (s != 0) break;
    if (marker != 0) {
      const size_t next = afterMarker(src.data(), static_cast<size_t>(bitPos / 8), end);
      if (next >= end) break;
      bitPos = static_cast<int>(next * 8);
      marker = 0;
      acc = 0;
      count = 0;
      lastDC = 0;
    }
  }
  return 0;
}
