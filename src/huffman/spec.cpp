// Huffman decode and encode table records and states: sizes, builds from
// the BITS and HUFFVAL lists of a table definition, resets, allocation.
#include <stddef.h>

#include "huffman/huffman.h"

// Fixes the record layout: lookAhead fills 1024 bytes, which is 256 entries of 32 bits, and
// minCode, maxCode and valIndex take 36 bytes each. With 16-bit entries that is 18 slots, so
// lengths 1 to 16 index directly and slot 17 is left for an end mark.
static_assert(sizeof(RvxiDecodeHuffmanSpec) == 1644, "decode table size");
static_assert(offsetof(RvxiDecodeHuffmanSpec, lookAhead) == 512 &&
                  offsetof(RvxiDecodeHuffmanSpec, minCode) == 1536 &&
                  offsetof(RvxiDecodeHuffmanSpec, maxCode) == 1572 &&
                  offsetof(RvxiDecodeHuffmanSpec, valIndex) == 1608,
              "decode table layout");
static_assert(sizeof(RvxiDecodeHuffmanState) == 24, "decode state size");
static_assert(offsetof(RvxiDecodeHuffmanState, bitCount) == 8 &&
                  offsetof(RvxiDecodeHuffmanState, eobRun) == 12 &&
                  offsetof(RvxiDecodeHuffmanState, positionReached) == 16,
              "decode state layout");
static_assert(sizeof(RvxiEncodeHuffmanSpec) == 1024, "encode table size");
static_assert(sizeof(RvxiEncodeHuffmanState) == 1048, "encode state size");
static_assert(offsetof(RvxiEncodeHuffmanState, bitCount) == 8 &&
                  offsetof(RvxiEncodeHuffmanState, eobRun) == 12 &&
                  offsetof(RvxiEncodeHuffmanState, correctionCount) == 16 &&
                  offsetof(RvxiEncodeHuffmanState, correctionBits) == 20,
              "encode state layout");

namespace {

constexpr int kDecSpecSize = static_cast<int>(sizeof(RvxiDecodeHuffmanSpec));
constexpr int kDecStateSize = static_cast<int>(sizeof(RvxiDecodeHuffmanState));
constexpr int kEncSpecSize = static_cast<int>(sizeof(RvxiEncodeHuffmanSpec));
constexpr int kEncStateSize = static_cast<int>(sizeof(RvxiEncodeHuffmanState));

// Code lists of one build: 257 entries, the last ending the list.
struct CodeLists {
  int32_t sizes[257];
  // codes[i] belongs to sizes[i] and to the i-th symbol of the HUFFVAL list, right-aligned in the
  // integer.
  int32_t codes[257];
  int count;
};

// Needs one symbol in vals for each code counted in bits. On an error the record holds only what
// was written so far, so it must not be used for decoding.
RvxStatus buildDecodeSpec(const uint8_t* bits, const uint8_t* vals, RvxiDecodeHuffmanSpec* spec) {
  ownrj_ZeroBytes(spec, kDecSpecSize);
  CodeLists cl;
  RvxStatus st = ownrj_HuffCodeAssign_JPEG(bits, cl.sizes, cl.codes, &cl.count);
  if (st != rvxStatusOk) return st;

  // Per-length entries of the DECODE procedure (F.2.2.3, Figure F.16).
  int k = 0;
  for (int len = 1; len <= 16; ++len) {
    const int n = bits[len - 1];
    if (n == 0) {
      // The 16-bit form of -1, the mark for a length that has no codes.
      spec->maxCode[len] = 0xFFFF;
      continue;
    }
    // k is the position in HUFFVAL of the first code of this length, so a code c of this length
    // has its symbol at valIndex + c - minCode. With counts 0, 1, 5 for lengths 1 to 3, length 3
    // gets minCode 2, maxCode 6 and valIndex 1, and code 4 finds value[3].
    spec->valIndex[len] = static_cast<uint16_t>(k);
    spec->minCode[len] = static_cast<uint16_t>(cl.codes[k]);
    for (int i = 0; i < n; ++i) spec->value[k + i] = vals[k + i];
    spec->maxCode[len] = static_cast<uint16_t>(cl.codes[k + n - 1]);
    k += n;
  }
  spec->maxCode[17] = 0xFFFF;

  // Look-ahead entries of the codes of up to 8 bits, in code order.  A code
  // that does not fit its length refuses the table.
  for (int i = 0; i < cl.count && cl.sizes[i] <= 8; ++i) {
    const int len = cl.sizes[i];
    // Each byte that begins with the code gets the same entry. Code 2 of length 3 covers 32 bytes
    // starting at 2 << 5 = 64, that is 64 to 95.
    const int span = 1 << (8 - len);
    const int first = cl.codes[i] << (8 - len);
    // first is a multiple of span, so a start below 256 keeps the whole span inside the table.
    // Three codes of length 1 would be 0, 1 and 2, and 2 << 7 = 256 is refused.
    if (first >= 256) return rvxStatusBadHuffmanTable;
    // The symbol is in the low bits and the length from bit 16 up. As the length is at least 1, an
    // entry left at zero means that no code of up to 8 bits starts with that byte.
    const uint32_t e = static_cast<uint32_t>(vals[i]) | static_cast<uint32_t>(len) << 16;
    for (int j = 0; j < span; ++j) spec->lookAhead[first + j] = e;
  }
  return rvxStatusOk;
}

// Fills a table indexed by symbol, with the code length in the high half and the code in the low
// half. The checks come before the first entry is written, so a refused table leaves the record
// all zero.
RvxStatus buildEncodeSpec(const uint8_t* bits, const uint8_t* vals, RvxiEncodeHuffmanSpec* spec) {
  ownrj_ZeroBytes(spec, kEncSpecSize);
  // Count the codes (at most 256) and check the code space: from the shortest
  // to the longest length in use, the next free code after each length must
  // stay below 2^L, so that no code is all 1-bits (C.2, K.2).
  int total = 0, minLen = 0, maxLen = 0;
  for (int len = 1; len <= 16; ++len) {
    if (total + bits[len - 1] > 256) return rvxStatusBadHuffmanTable;
    total += bits[len - 1];
    if (bits[len - 1] != 0) {
      if (minLen == 0) minLen = len;
      maxLen = len;
    }
  }
  int64_t next = 0;
  for (int len = 1; len <= maxLen; ++len) {
    // Counts 1 and 1 give next = 1 at length 1, then 2 + 1 = 3 at length 2, which is below 4 and
    // passes. One more code of length 2 would make it 4, meaning that code 11 is in use, and the
    // table is refused.
    next += bits[len - 1];
    if (len >= minLen && next >= (int64_t{1} << len)) return rvxStatusBadHuffmanTable;
    next <<= 1;
  }
  CodeLists cl;
  // The status needs no test: the only failure is a total above 256, which was excluded above.
  ownrj_HuffCodeAssign_JPEG(bits, cl.sizes, cl.codes, &cl.count);
  for (int i = 0; i < cl.count; ++i)
    spec->entry[vals[i]] = static_cast<uint32_t>(cl.sizes[i]) << 16 | static_cast<uint32_t>(cl.codes[i]);
  return rvxStatusOk;
}

void resetDecodeState(RvxiDecodeHuffmanState* s) {
  s->bitAccumulator = 0;
  s->bitCount = 0;
  s->eobRun = 0;
  s->positionReached = 0;
}

}  // namespace

// Both arrays must have room for 257 entries. On failure they are all zero and the count is 0, so
// a caller sees an empty list.
RvxStatus ownrj_HuffCodeAssign_JPEG(const uint8_t* pListBits, int32_t* sizes, int32_t* codes,
                                    int* pCount) {
  ownrj_ZeroBytes(sizes, 257 * 4);
  ownrj_ZeroBytes(codes, 257 * 4);
  *pCount = 0;
  // Figure C.1: the list of code lengths.
  int n = 0;
  for (int len = 1; len <= 16; ++len) {
    const int c = pListBits[len - 1];
    // Tested before the lengths are stored, so n stays at 256 or less and the end mark below still
    // has its slot.
    if (n + c > 256) {
      // Shorter lengths may already be in the list; clearing it again keeps them from looking like
      // a valid short list.
      ownrj_ZeroBytes(sizes, 257 * 4);
      return rvxStatusBadHuffmanTable;
    }
    for (int i = 0; i < c; ++i) sizes[n++] = len;
  }
  sizes[n] = 0;
  *pCount = n;
  // Figure C.2: canonical codes, consecutive within a length, doubled from
  // one length to the next.
  int32_t code = 0;
  int k = 0;
  int si = sizes[0];
  // A length without codes still doubles code. For lengths 1 and 3, the first code is 0, then code
  // goes 1, 2, 4 and the second code is 100 in binary. An empty list has sizes[0] = 0 and skips
  // the loop.
  while (sizes[k] != 0) {
    while (sizes[k] == si) codes[k++] = code++;
    code <<= 1;
    ++si;
  }
  return rvxStatusOk;
}

// Shared by the four exported Free functions. It is meant for records from the InitAlloc
// functions; a record set up by an Init function lives in memory that the caller provides.
RvxStatus ownrj_HuffFree_JPEG(void* pRecord) {
  if (!pRecord) return rvxStatusNullPointer;
  ownrj_Free(pRecord);
  return rvxStatusOk;
}

// ---- decode table ----

RVXJ_EXPORT RvxStatus rvxiDecodeHuffmanSpecGetBufSize_JPEG_8u(int* pSize) {
  if (!pSize) return rvxStatusNullPointer;
  *pSize = kDecSpecSize;
  return rvxStatusOk;
}

// Builds in the caller's memory, which must hold the number of bytes reported by the GetBufSize
// function.
RVXJ_EXPORT RvxStatus rvxiDecodeHuffmanSpecInit_JPEG_8u(const uint8_t* pListBits,
                                                        const uint8_t* pListVals,
                                                        RvxiDecodeHuffmanSpec* pDecHuffSpec) {
  if (!pListBits || !pListVals || !pDecHuffSpec) return rvxStatusNullPointer;
  return buildDecodeSpec(pListBits, pListVals, pDecHuffSpec);
}

RVXJ_EXPORT RvxStatus rvxiDecodeHuffmanSpecInitAlloc_JPEG_8u(const uint8_t* pListBits,
                                                             const uint8_t* pListVals,
                                                             RvxiDecodeHuffmanSpec** ppDecHuffSpec) {
  if (!pListBits || !pListVals || !ppDecHuffSpec) return rvxStatusNullPointer;
  auto* spec = static_cast<RvxiDecodeHuffmanSpec*>(ownrj_Malloc(kDecSpecSize));
  // A failed allocation gives the same status as a null argument and leaves the caller's pointer
  // unchanged.
  if (!spec) return rvxStatusNullPointer;
  const RvxStatus st = buildDecodeSpec(pListBits, pListVals, spec);
  // Stored also on -64: the caller releases the record.
  *ppDecHuffSpec = spec;
  return st;
}

RVXJ_EXPORT RvxStatus rvxiDecodeHuffmanSpecFree_JPEG_8u(RvxiDecodeHuffmanSpec* pDecHuffSpec) {
  return ownrj_HuffFree_JPEG(pDecHuffSpec);
}

// ---- decode state ----

RVXJ_EXPORT RvxStatus rvxiDecodeHuffmanStateGetBufSize_JPEG_8u(int* pSize) {
  if (!pSize) return rvxStatusNullPointer;
  *pSize = kDecStateSize;
  return rvxStatusOk;
}

RVXJ_EXPORT RvxStatus rvxiDecodeHuffmanStateInit_JPEG_8u(RvxiDecodeHuffmanState* pDecHuffState) {
  if (!pDecHuffState) return rvxStatusNullPointer;
  resetDecodeState(pDecHuffState);
  return rvxStatusOk;
}

RVXJ_EXPORT RvxStatus rvxiDecodeHuffmanStateInitAlloc_JPEG_8u(RvxiDecodeHuffmanState** ppDecHuffState) {
  if (!ppDecHuffState) return rvxStatusNullPointer;
  auto* state = static_cast<RvxiDecodeHuffmanState*>(ownrj_Malloc(kDecStateSize));
  if (!state) return rvxStatusNullPointer;
  resetDecodeState(state);
  *ppDecHuffState = state;
  return rvxStatusOk;
}

RVXJ_EXPORT RvxStatus rvxiDecodeHuffmanStateFree_JPEG_8u(RvxiDecodeHuffmanState* pDecHuffState) {
  return ownrj_HuffFree_JPEG(pDecHuffState);
}

// ---- encode table ----

RVXJ_EXPORT RvxStatus rvxiEncodeHuffmanSpecGetBufSize_JPEG_8u(int* pSize) {
  if (!pSize) return rvxStatusNullPointer;
  *pSize = kEncSpecSize;
  return rvxStatusOk;
}

RVXJ_EXPORT RvxStatus rvxiEncodeHuffmanSpecInit_JPEG_8u(const uint8_t* pListBits,
                                                        const uint8_t* pListVals,
                                                        RvxiEncodeHuffmanSpec* pEncHuffSpec) {
  if (!pListBits || !pListVals || !pEncHuffSpec) return rvxStatusNullPointer;
  return buildEncodeSpec(pListBits, pListVals, pEncHuffSpec);
}

RVXJ_EXPORT RvxStatus rvxiEncodeHuffmanSpecInitAlloc_JPEG_8u(const uint8_t* pListBits,
                                                             const uint8_t* pListVals,
                                                             RvxiEncodeHuffmanSpec** ppEncHuffSpec) {
  if (!pListBits || !pListVals || !ppEncHuffSpec) return rvxStatusNullPointer;
  auto* spec = static_cast<RvxiEncodeHuffmanSpec*>(ownrj_Malloc(kEncSpecSize));
  if (!spec) return rvxStatusNullPointer;
  // A refused table does not release the record. It is handed over with the error status, and the
  // caller must still free it.
  const RvxStatus st = buildEncodeSpec(pListBits, pListVals, spec);
  *ppEncHuffSpec = spec;
  return st;
}

RVXJ_EXPORT RvxStatus rvxiEncodeHuffmanSpecFree_JPEG_8u(RvxiEncodeHuffmanSpec* pEncHuffSpec) {
  return ownrj_HuffFree_JPEG(pEncHuffSpec);
}

// ---- encode state ----

void ownrj_ResetEncodeHuffmanState_JPEG(RvxiEncodeHuffmanState* pState) {
  pState->bitWindow = 0;
  pState->bitCount = 0;
  pState->eobRun = 0;
  pState->correctionCount = 0;
  // Clears bytes 20 to 1043 of the record; the last 4 of its 1048 bytes are not written.
  ownrj_Zero_8u(pState->correctionBits, 1024);
}

RVXJ_EXPORT RvxStatus rvxiEncodeHuffmanStateGetBufSize_JPEG_8u(int* pSize) {
  if (!pSize) return rvxStatusNullPointer;
  *pSize = kEncStateSize;
  return rvxStatusOk;
}

RVXJ_EXPORT RvxStatus rvxiEncodeHuffmanStateInit_JPEG_8u(RvxiEncodeHuffmanState* pEncHuffState) {
  if (!pEncHuffState) return rvxStatusNullPointer;
  ownrj_ResetEncodeHuffmanState_JPEG(pEncHuffState);
  return rvxStatusOk;
}

RVXJ_EXPORT RvxStatus rvxiEncodeHuffmanStateInitAlloc_JPEG_8u(RvxiEncodeHuffmanState** ppEncHuffState) {
  if (!ppEncHuffState) return rvxStatusNullPointer;
  auto* state = static_cast<RvxiEncodeHuffmanState*>(ownrj_Malloc(kEncStateSize));
  if (!state) return rvxStatusNullPointer;
  // New memory must be reset before use, because the statistics functions read eobRun and
  // correctionCount from the state on their first call.
  ownrj_ResetEncodeHuffmanState_JPEG(state);
  *ppEncHuffState = state;
  return rvxStatusOk;
}

RVXJ_EXPORT RvxStatus rvxiEncodeHuffmanStateFree_JPEG_8u(RvxiEncodeHuffmanState* pEncHuffState) {
  return ownrj_HuffFree_JPEG(pEncHuffState);
}
