// Fuzz target: the decode and encode table builders on BITS and HUFFVAL from
// the input; every accepted decode table then decodes symbols from the rest
// of the input, and every accepted encode table encodes blocks made from it.
#include "huffman_fuzz_util.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const uint8_t* d = data;
  size_t n = size;
  hfuzz::TableInput t;
  if (!t.take(d, n)) return 0;
  RvxiDecodeHuffmanSpec ds;
  RvxiEncodeHuffmanSpec es;
  const RvxStatus sd = rvxiDecodeHuffmanSpecInit_JPEG_8u(t.bits, t.vals->data(), &ds);
  const RvxStatus se = rvxiEncodeHuffmanSpecInit_JPEG_8u(t.bits, t.vals->data(), &es);
  if ((sd != 0 && sd != -64) || (se != 0 && se != -64)) abort();
  hfuzz::Exact rest(d, n);
  const int len = static_cast<int>(n);
  if (sd == 0) {
    // Symbols with this table as DC and AC table.
    RvxiDecodeHuffmanState st;
    rvxiDecodeHuffmanStateInit_JPEG_8u(&st);
    int pos = 0, marker = 0;
    int16_t lastDC = 0, blk[64];
    for (int i = 0; i < 4096; ++i) {
      const RvxStatus s = rvxiDecodeHuffman8x8_JPEG_1u16s_C1(rest.data(), len, &pos, blk, &lastDC, &marker, &ds, &ds, &st);
      if (s != 0 && s != -62 && s != -63) abort();
      if (s != 0) break;
    }
  }
  if (se == 0 || se == -64) {
    RvxiEncodeHuffmanState st;
    rvxiEncodeHuffmanStateInit_JPEG_8u(&st);
    const int dstLen = 512;
    std::unique_ptr<uint8_t[]> out(new uint8_t[dstLen]);
    int pos = 0;
    int16_t lastDC = 0;
    for (size_t off = 0; off + 128 <= n; off += 128) {
      int16_t blk[64];
      memcpy(blk, rest.data() + off, 128);
      const RvxStatus s = rvxiEncodeHuffman8x8_JPEG_16s1u_C1(blk, out.get(), dstLen, &pos, &lastDC, &es, &es, &st, 0);
      if (s != 0 && s != -62 && s != -63 && s != -64) abort();
      if (pos < 0 || pos > dstLen) abort();
      if (s != 0) break;
    }
  }
  return 0;
}
