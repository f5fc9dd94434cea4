// Fuzz target for the lossless difference decoders (the Row and One forms)
// and the reconstruction of what they decode.
//
// Input: byte 0 picks the component count (1..8, above 4 counts as 4), the
// predictor and whether a Huffman table follows; byte 1 the row length.  A
// table is 16 BITS bytes and as many HUFFVAL bytes as they count; a table
// that cannot serve falls back to a fixed one.  The rest is entropy-coded
// data, copied to a heap buffer of exactly its size.  Rows are decoded until
// the data ends or fails; a marker is taken as a restart (state reset).
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

#include "rvxj.h"

namespace {

// Categories 0..16 with codes of 2 to 14 bits.
const uint8_t kBits[16] = {0, 2, 3, 0, 3, 1, 0, 0, 0, 4, 0, 2, 0, 2, 0, 0};
const uint8_t kVals[17] = {1, 2, 0, 3, 4, 5, 6, 16, 7, 8, 9, 10, 11, 12, 13, 14, 15};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const int nComps = 1 + (data[0] & 7);
  const int predictor = 1 + ((data[0] >> 3) & 7) % 7;
  const bool ownTable = data[0] & 0x80;
  const int len = 1 + data[1] % 64;
  size_t at = 2;

  RvxiDecodeHuffmanSpec spec[2];
  bool built = false;
  if (ownTable && size >= at + 16) {
    int count = 0;
    for (int i = 0; i < 16; ++i) count += data[at + i];
    if (count <= 256 && size >= at + 16 + count) {
      // Exact-size copies, so that a read past the lists is seen.
      uint8_t* bits = static_cast<uint8_t*>(malloc(16));
      uint8_t* vals = static_cast<uint8_t*>(malloc(count > 0 ? count : 1));
      memcpy(bits, data + at, 16);
      memcpy(vals, data + at + 16, count);
      built = rvxiDecodeHuffmanSpecInit_JPEG_8u(bits, vals, &spec[0]) == rvxStatusOk;
      free(bits);
      free(vals);
      at += 16 + count;
    }
  }
  if (!built && rvxiDecodeHuffmanSpecInit_JPEG_8u(kBits, kVals, &spec[0]) != rvxStatusOk) abort();
  if (rvxiDecodeHuffmanSpecInit_JPEG_8u(kBits, kVals, &spec[1]) != rvxStatusOk) abort();

  const int srcLen = static_cast<int>(size - at);
  uint8_t* src = static_cast<uint8_t*>(malloc(srcLen > 0 ? srcLen : 1));
  memcpy(src, data + at, srcLen);

  std::vector<std::vector<int16_t>> diff(4, std::vector<int16_t>(len)), prev(4), cur(4);
  for (int c = 0; c < 4; ++c) {
    prev[c].assign(len, 0);
    cur[c].assign(len, 0);
  }
  int16_t* rows[4];
  const RvxiDecodeHuffmanSpec* tables[4];
  for (int c = 0; c < 4; ++c) {
    rows[c] = diff[c].data();
    tables[c] = &spec[c & 1];
  }
  RvxiDecodeHuffmanState state;
  rvxiDecodeHuffmanStateInit_JPEG_8u(&state);
  int pos = 0, marker = 0;
  const int n = nComps < 4 ? nComps : 4;
  for (int row = 0; row < 256; ++row) {
    RvxStatus st = rvxiDecodeHuffmanRow_JPEG_1u16s_C1P4(src, srcLen, &pos, rows, len, nComps,
                                                        &marker, tables, &state);
    if (pos < 0 || pos > srcLen) abort();
    for (int c = 0; c < n; ++c) {
      if (row == 0)
        rvxiReconstructPredFirstRow_JPEG_16s_C1(rows[c], cur[c].data(), len, 16, 0);
      else
        rvxiReconstructPredRow_JPEG_16s_C1(rows[c], prev[c].data(), cur[c].data(), len, predictor);
      prev[c].swap(cur[c]);
    }
    int16_t one = 0;
    if (st == rvxStatusOk)
      st = rvxiDecodeHuffmanOne_JPEG_1u16s_C1(src, srcLen, &pos, &one, &marker, &spec[0], &state);
    if (st == rvxStatusHuffmanBufferEnd || st == rvxStatusBadSize) break;
    if (st == rvxStatusHuffmanCodeError) {
      if (marker == 0) break;  // no code within 16 bits
      marker = 0;              // a marker: restart the segment
      rvxiDecodeHuffmanStateInit_JPEG_8u(&state);
    }
  }
  free(src);
  return 0;
}
