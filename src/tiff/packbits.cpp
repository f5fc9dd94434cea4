// PackBits row coding (TIFF 6.0, section 9).
//
// A packet is a header byte n read as a signed byte:
//   0..127    n + 1 literal bytes follow;
//   -127..-1  one byte follows, repeated 1 - n times (2..128);
//   -128      no operation; read and skipped, never written.
#include "core/own.h"

namespace {

enum PacketKind : uint8_t { kRun = 0, kLiteral = 1 };

// Largest header of a literal that a two-byte run and at least one more
// literal byte can still join: 124 + 1 + 2 + 1 = 128 bytes.
constexpr int kMaxMergeHeader = 124;

}  // namespace

RVXJ_EXPORT RvxStatus rvxiPackBitsRow_TIFF_8u_C1(const uint8_t* pSrc, int srcLen, uint8_t* pDst,
                                                 int* pDstCurrPos, int dstLen) {
  if (!pSrc || !pDstCurrPos || !pDst) return rvxStatusNullPointer;
  if (srcLen < 1) return rvxStatusBadSize;
  if (dstLen < 1) return rvxStatusBadSize;

  const uint8_t* s = pSrc;
  const int n = srcLen;
  const int D = dstLen;
  int P = *pDstCurrPos;
  // A start outside the destination leaves no room for any packet.
  if (P > D || P < 0) return rvxStatusPackBitsBufferEnd;

  // Kinds of the last two packets of this call; both start as runs so that
  // nothing is merged into a packet written by an earlier call.
  PacketKind last = kRun, beforeLast = kRun;
  int L = 0;  // header of the last literal that ended before a run or at 128 bytes
  int i = 0;
  auto record = [&](PacketKind k) {
    beforeLast = last;
    last = k;
  };

  while (i < n) {
    if (i + 1 < n && s[i + 1] == s[i]) {
      // Run of 2..128 equal bytes.
      int k = 2;
      while (k < 128 && i + k < n && s[i + k] == s[i]) ++k;
      if (P + 2 > D) break;
      pDst[P] = static_cast<uint8_t>(257 - k);
      pDst[P + 1] = s[i];
      P += 2;
      i += k;
      record(kRun);
      continue;
    }

    // A literal starts at i (s[i + 1], if any, differs from s[i]).
    if (last == kRun && beforeLast == kLiteral && pDst[P - 2] == 0xFF &&
        pDst[L] <= kMaxMergeHeader) {
      const int h = pDst[L];
      // literal, two-byte run, literal: the run's two bytes and the new
      // literal bytes join the first literal (at most 128 bytes in all).
      int k = 1;
      bool atEnd = false;
      for (;;) {
        if (h + k >= 126) break;
        if (i + k == n) {
          atEnd = true;
          break;
        }
        if (s[i + k] == s[i + k - 1]) break;
        ++k;
      }
      const int take = atEnd ? k : k - 1;  // otherwise s[i+k-1] starts a run or the next packet
      if (P + take > D) break;
      pDst[P - 2] = pDst[P - 1];
      ownrj_Copy_8u(s + i, pDst + P, take);
      pDst[L] = static_cast<uint8_t>(h + take + 2);
      P += take;
      i += take;
      record(kLiteral);
      continue;
    }

    // Plain literal of up to 128 bytes.
    int k = 1;
    bool atEnd = false;
    for (;;) {
      if (k > 128) break;
      if (i + k == n) {
        atEnd = true;
        break;
      }
      if (s[i + k] == s[i + k - 1]) break;
      ++k;
    }
    const int take = atEnd ? k : k - 1;
    if (P + take + 1 > D) break;
    if (!atEnd) L = P;
    pDst[P] = static_cast<uint8_t>(take - 1);
    ownrj_Copy_8u(s + i, pDst + P + 1, take);
    P += take + 1;
    i += take;
    record(kLiteral);
  }

  *pDstCurrPos = P;
  return i == n ? rvxStatusOk : rvxStatusPackBitsBufferEnd;
}

RVXJ_EXPORT RvxStatus rvxiUnpackBitsRow_TIFF_8u_C1(const uint8_t* pSrc, int* pSrcCurrPos,
                                                   int srcLen, uint8_t* pDst, int dstLen) {
  if (!pSrc || !pSrcCurrPos || !pDst) return rvxStatusNullPointer;
  if (srcLen < 1) return rvxStatusBadSize;
  if (dstLen < 1) return rvxStatusBadSize;

  int p = *pSrcCurrPos;
  // A start before the source has no byte to read.
  if (p < 0) return rvxStatusPackBitsBufferEnd;
  int produced = 0;
  for (;;) {
    if (p >= srcLen) break;
    const int n = static_cast<int8_t>(pSrc[p]);
    ++p;
    if (n < 0 && n != -128) {
      const int count = 1 - n;
      if (p >= srcLen || count > dstLen - produced) break;
      ownrj_Set_8u(pSrc[p], pDst + produced, count);
      ++p;
      produced += count;
    } else if (n >= 0) {
      const int count = n + 1;
      if (count > srcLen - p || count > dstLen - produced) break;
      ownrj_Copy_8u(pSrc + p, pDst + produced, count);
      p += count;
      produced += count;
    }
    if (produced >= dstLen) {
      *pSrcCurrPos = p;
      return rvxStatusOk;
    }
  }
  *pSrcCurrPos = p;
  return rvxStatusPackBitsBufferEnd;
}
