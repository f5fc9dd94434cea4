// Code lengths of an optimal Huffman table limited to 16 bits, from symbol
// counts: ISO/IEC 10918-1 K.2, Figures K.1 to K.4.
#include "huffman/huffman.h"

namespace {

// Counts and merged counts above this are never picked (Figure K.1).
constexpr int64_t kPickLimit = 1000000000;

// The symbol with the smallest non-zero frequency not above kPickLimit,
// the larger symbol on ties; -1 when there is none.
int smallest(const int64_t* freq, int skip) {
  int64_t best = kPickLimit;
  int v = -1;
  for (int i = 0; i <= 256; ++i)
    if (freq[i] != 0 && freq[i] <= best && i != skip) {
      best = freq[i];
      v = i;
    }
  return v;
}

}  // namespace

RVXJ_EXPORT RvxStatus rvxiEncodeHuffmanRawTableInit_JPEG_8u(const int32_t* pStatistics, uint8_t* pListBits,
                                                            uint8_t* pListVals) {
  if (!pStatistics || !pListBits || !pListVals) return rvxStatusNullPointer;

  // No symbol counted: an empty table.
  bool any = false;
  for (int i = 0; i < 256; ++i) any |= pStatistics[i] != 0;
  if (!any) {
    ownrj_ZeroBytes(pListBits, 16);
    return rvxStatusOk;
  }

  // Merged counts are summed in 64 bits, so that no sum wraps.  Symbol 256
  // is reserved with count 1: it takes the all-ones code, which is removed
  // at the end (K.2).
  int64_t freq[257];
  int codesize[257], others[257];
  for (int i = 0; i < 256; ++i) freq[i] = pStatistics[i];
  freq[256] = 1;
  ownrj_ZeroBytes(codesize, static_cast<int>(sizeof codesize));
  ownrj_FillBytes(0xFF, others, static_cast<int>(sizeof others));  // all -1

  // Figure K.1: merge the two least frequent groups until one is left.
  for (;;) {
    int v1 = smallest(freq, -1);
    if (v1 < 0) break;
    int v2 = smallest(freq, v1);
    if (v2 < 0) break;
    freq[v1] += freq[v2];
    freq[v2] = 0;
    ++codesize[v1];
    while (others[v1] != -1) {
      v1 = others[v1];
      ++codesize[v1];
    }
    others[v1] = v2;
    ++codesize[v2];
    while (others[v2] != -1) {
      v2 = others[v2];
      ++codesize[v2];
    }
  }

  // Figure K.2: codes per length.  A counted symbol left without a length
  // (its count, or its group's, passed the pick limit) cannot be coded.
  // Nor can the lengths serve when the groups were never joined into one
  // tree (two groups each pass the pick limit, so neither is picked): then
  // their Kraft sum passes 1.  Only a sum of exactly 1 over all 257 symbols,
  // the reserved one included, gives a code whose folding to 16 bits and
  // the removal of the reserved code leave a valid table.
  int bits[33] = {};
  uint64_t kraft = 0;  // in units of 2^-32
  for (int i = 0; i <= 256; ++i) {
    if (i < 256 && pStatistics[i] != 0 && codesize[i] == 0) return rvxStatusBadHuffmanTable;
    if (codesize[i] == 0) continue;
    if (codesize[i] > 32) return rvxStatusBadHuffmanTable;
    ++bits[codesize[i]];
    kraft += uint64_t{1} << (32 - codesize[i]);
  }
  if (codesize[256] == 0 || kraft != uint64_t{1} << 32) return rvxStatusBadHuffmanTable;

  // Figure K.3: fold lengths above 16 — two codes of length i go, one of
  // length i - 1 and two of length j + 1 come in for one of length j.
  for (int i = 32; i > 16; --i) {
    while (bits[i] > 0) {
      int j = i - 2;
      while (j > 0 && bits[j] == 0) --j;
      if (j == 0) return rvxStatusBadHuffmanTable;
      bits[i] -= 2;
      bits[i - 1] += 1;
      bits[j + 1] += 2;
      bits[j] -= 1;
    }
  }
  // The reserved symbol's code, the last of the longest length.
  int i = 16;
  while (i > 1 && bits[i] == 0) --i;
  --bits[i];
  for (int l = 1; l <= 16; ++l)
    if (bits[l] < 0 || bits[l] > 255) return rvxStatusBadHuffmanTable;

  for (int l = 1; l <= 16; ++l) pListBits[l - 1] = static_cast<uint8_t>(bits[l]);
  // Figure K.4: values by increasing code size (before folding), then value.
  int n = 0;
  for (int l = 1; l <= 32; ++l)
    for (int v = 0; v < 256; ++v)
      if (codesize[v] == l) pListVals[n++] = static_cast<uint8_t>(v);
  return rvxStatusOk;
}
