// Fuzz target: the four progressive block decoders over a sequence of
// blocks that share one state, with band and approximation parameters and
// the blocks' starting coefficients from the input (bad parameters must be
// refused); every marker is treated as a restart.
#include "huffman_fuzz_util.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const uint8_t* d = data;
  size_t n = size;
  if (n < 4 + 128) return 0;
  const int kind = d[0] & 3;
  const int Ss = d[1] % 66 - 1;  // -1..64: some outside 1..63
  const int Se = d[2] % 66 - 1;
  const int Al = d[3] % 16 - 1;  // -1..14
  int16_t blocks[4][64];
  for (int b = 0; b < 4; ++b) memcpy(blocks[b], d + 4, 128);
  d += 4 + 128;
  n -= 4 + 128;
  RvxiDecodeHuffmanSpec dc, ac;
  hfuzz::decodeTables(d, n, &dc, &ac);
  hfuzz::Exact src(d, n);
  const int len = static_cast<int>(n);
  RvxiDecodeHuffmanState st;
  rvxiDecodeHuffmanStateInit_JPEG_8u(&st);
  int pos = 0, marker = 0;
  int16_t lastDC = 0;
  const bool bandOk = Ss >= 1 && Ss <= 63 && Se >= Ss && Se <= 63;
  const bool alOk = Al >= 0 && Al <= 13;
  for (int i = 0; i < 20000; ++i) {
    int16_t* blk = blocks[i & 3];
    RvxStatus s = 0;
    switch (kind) {
      case 0:
        s = rvxiDecodeHuffman8x8_DCFirst_JPEG_1u16s_C1(src.data(), len, &pos, blk, &lastDC, &marker, Al, &dc, &st);
        break;
      case 1:
        s = rvxiDecodeHuffman8x8_DCRefine_JPEG_1u16s_C1(src.data(), len, &pos, blk, &marker, Al, &st);
        break;
      case 2:
        s = rvxiDecodeHuffman8x8_ACFirst_JPEG_1u16s_C1(src.data(), len, &pos, blk, &marker, Ss, Se, Al, &ac, &st);
        break;
      default:
        s = rvxiDecodeHuffman8x8_ACRefine_JPEG_1u16s_C1(src.data(), len, &pos, blk, &marker, Ss, Se, Al, &ac, &st);
        break;
    }
    if (len < 1) {
      if (s != -6) abort();
      break;
    }
    const bool paramsOk = kind < 2 ? alOk : bandOk && alOk;
    if (!paramsOk) {
      if (s != -5) abort();
      break;
    }
    if (s != 0 && s != -62 && s != -63) abort();
    if (pos < 0 || pos > len || st.bitCount < 0 || st.bitCount > 32 || st.eobRun < 0) abort();
    if (s == -62 || (s == -63 && marker == 0)) break;
    if (marker != 0) {
      if (pos >= len) break;
      marker = 0;
      rvxiDecodeHuffmanStateInit_JPEG_8u(&st);
      lastDC = 0;
    }
    if (pos >= len && st.bitCount == 0 && st.eobRun == 0) break;
  }
  return 0;
}
