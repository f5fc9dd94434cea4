// Fuzz target: the stateful baseline block decoder over a whole segment,
// with tables from the input or the standard ones; every marker is treated
// as a restart.
#include "huffman_fuzz_util.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const uint8_t* d = data;
  size_t n = size;
  RvxiDecodeHuffmanSpec dc, ac;
  hfuzz::decodeTables(d, n, &dc, &ac);
  hfuzz::Exact src(d, n);
  const int len = static_cast<int>(n);
  RvxiDecodeHuffmanState st;
  rvxiDecodeHuffmanStateInit_JPEG_8u(&st);
  int pos = 0, marker = 0;
  int16_t lastDC = 0;
  int16_t blk[64];
  for (int i = 0; i < 20000; ++i) {
    const RvxStatus s = rvxiDecodeHuffman8x8_JPEG_1u16s_C1(src.data(), len, &pos, blk, &lastDC, &marker, &dc, &ac, &st);
    if (s != 0 && s != -62 && s != -63) abort();
    if (pos < 0 || pos > len || st.bitCount < 0 || st.bitCount > 32) abort();
    if (st.positionReached < 0 || st.positionReached > 80) abort();
    if (s == -62 || (s == -63 && marker == 0)) break;
    if (marker != 0) {
      if (pos >= len) break;
      marker = 0;
      rvxiDecodeHuffmanStateInit_JPEG_8u(&st);
      lastDC = 0;
    }
  }
  return 0;
}
