// Fuzz target for the PackBits row decoder.
//
// Input: bytes 0 and 1 give the row length (1..4096), the rest is PackBits
// data, copied to a heap buffer of exactly its size.  Rows are decoded at a
// running position until the data runs out; each decoded row is encoded
// again into an exact-size buffer and must decode back to itself.  Then the
// data is decoded once more with the row inside the packed bytes (at an
// offset taken from the last byte), which must stay inside the one buffer.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "rvxj.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  const int rowLen = 1 + ((data[0] | data[1] << 8) & 4095);
  const int srcLen = static_cast<int>(size - 2);
  uint8_t* src = static_cast<uint8_t*>(malloc(srcLen));
  memcpy(src, data + 2, srcLen);
  uint8_t* row = static_cast<uint8_t*>(malloc(rowLen));
  // No packet takes more than two bytes per row byte (a one-byte literal).
  const int packedLen = 2 * rowLen;
  uint8_t* packed = static_cast<uint8_t*>(malloc(packedLen));
  uint8_t* again = static_cast<uint8_t*>(malloc(rowLen));

  int pos = 0;
  for (int rows = 0; rows < 64; ++rows) {
    const int start = pos;
    const RvxStatus st = rvxiUnpackBitsRow_TIFF_8u_C1(src, &pos, srcLen, row, rowLen);
    if (pos < start || pos > srcLen) abort();
    if (st != rvxStatusOk) {
      if (st != rvxStatusPackBitsBufferEnd) abort();
      break;
    }
    int outPos = 0;
    if (rvxiPackBitsRow_TIFF_8u_C1(row, rowLen, packed, &outPos, packedLen) != rvxStatusOk) abort();
    int inPos = 0;
    if (rvxiUnpackBitsRow_TIFF_8u_C1(packed, &inPos, outPos, again, rowLen) != rvxStatusOk) abort();
    if (inPos != outPos || memcmp(row, again, rowLen) != 0) abort();
  }
  // The row overlapping the packed bytes: one buffer holds both.
  const int offset = data[size - 1] % (srcLen + 1);
  const int bufLen = srcLen > offset + rowLen ? srcLen : offset + rowLen;
  uint8_t* buf = static_cast<uint8_t*>(malloc(bufLen));
  memcpy(buf, data + 2, srcLen);
  memset(buf + srcLen, 0, bufLen - srcLen);
  pos = 0;
  const RvxStatus st = rvxiUnpackBitsRow_TIFF_8u_C1(buf, &pos, srcLen, buf + offset, rowLen);
  if ((st != rvxStatusOk && st != rvxStatusPackBitsBufferEnd) || pos < 0 || pos > srcLen) abort();
  free(buf);
  free(again);
  free(packed);
  free(row);
  free(src);
  return 0;
}
