// PackBits row coding (TIFF 6.0, section 9).
//
// A packet is a header byte n read as a signed byte:
//   0..127    n + 1 literal bytes follow;
//   -127..-1  one byte follows, repeated 1 - n times (2..128);
//   -128      no operation; read and skipped, never written.
#include <emmintrin.h>
#include <string.h>

#include "core/own.h"

namespace {

enum PacketKind : uint8_t { kRun = 0, kLiteral = 1 };

// Largest header of a literal that a two-byte run and at least one more
// literal byte can still join: 124 + 1 + 2 + 1 = 128 bytes.
constexpr int kMaxMergeHeader = 124;

// Literal copies and run fills of one packet (1 to 128 bytes), inline: the
// packets of photograph rows are mostly short, and a call per packet costs
// more than the bytes.  Every store lies inside the packet's own bytes of the
// row (pairs of stores of one width overlap each other to cover lengths
// between two widths), so nothing past the decoded bytes is ever written.
// The result is that of copying byte by byte in ascending order, as the
// library's copy kernel defines it, also when the caller's row overlaps the
// packed bytes: a destination that starts inside the source range is copied
// byte by byte; otherwise all source bytes are loaded before the first store,
// which gives the same bytes.
inline void copyPacket(const uint8_t* s, uint8_t* d, int n) {
  const uintptr_t sa = reinterpret_cast<uintptr_t>(s), da = reinterpret_cast<uintptr_t>(d);
  if (da > sa && da - sa < static_cast<uintptr_t>(n)) {
    for (int i = 0; i < n; ++i) d[i] = s[i];
    return;
  }
  if (n <= 16) {
    if (n >= 8) {
      uint64_t a, b;
      memcpy(&a, s, 8);
      memcpy(&b, s + n - 8, 8);
      memcpy(d, &a, 8);
      memcpy(d + n - 8, &b, 8);
    } else if (n >= 4) {
      uint32_t a, b;
      memcpy(&a, s, 4);
      memcpy(&b, s + n - 4, 4);
      memcpy(d, &a, 4);
      memcpy(d + n - 4, &b, 4);
    } else {
      const uint8_t a = s[0], b = s[n >> 1], c = s[n - 1];
      d[0] = a;
      d[n >> 1] = b;
      d[n - 1] = c;
    }
  } else if (n <= 32) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + n - 16));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), a);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + n - 16), b);
  } else if (n <= 64) {
    // The first 32 and the last 32 bytes.
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 16));
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + n - 32));
    const __m128i e = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + n - 16));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), a);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 16), b);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + n - 32), c);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + n - 16), e);
  } else {
    // The first 64 and the last 64 bytes.
    __m128i v[8];
    for (int k = 0; k < 4; ++k) {
      v[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 16 * k));
      v[4 + k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + n - 64 + 16 * k));
    }
    for (int k = 0; k < 4; ++k) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 16 * k), v[k]);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + n - 64 + 16 * k), v[4 + k]);
    }
  }
}

// A run of 2 to 128 bytes of v.
inline void fillPacket(uint8_t v, uint8_t* d, int n) {
  if (n < 16) {
    const uint64_t w = 0x0101010101010101ull * v;
    if (n >= 8) {
      memcpy(d, &w, 8);
      memcpy(d + n - 8, &w, 8);
    } else if (n >= 4) {
      memcpy(d, &w, 4);
      memcpy(d + n - 4, &w, 4);
    } else {
      memcpy(d, &w, 2);
      memcpy(d + n - 2, &w, 2);
    }
    return;
  }
  const __m128i w = _mm_set1_epi8(static_cast<char>(v));
  for (int k = 0; k < n - 16; k += 16) _mm_storeu_si128(reinterpret_cast<__m128i*>(d + k), w);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(d + n - 16), w);
}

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
  // From here 0 <= P <= D, so the room D - P never wraps (P + k can, for a
  // position near INT_MAX): every bound below compares against the room.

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
      if (D - P < 2) break;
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
      if (take > D - P) break;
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
    if (take >= D - P) break;  // take + 1 bytes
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
  uint8_t* d = pDst;
  int left = dstLen;  // bytes of the row still to be produced, always above 0 in the loop
  RvxStatus status = rvxStatusPackBitsBufferEnd;
  while (p < srcLen) {
    const int n = static_cast<int8_t>(pSrc[p]);
    ++p;
    if (n >= 0) {
      const int count = n + 1;
      if (count > srcLen - p || count > left) break;
      copyPacket(pSrc + p, d, count);
      p += count;
      d += count;
      left -= count;
    } else if (n != -128) {
      const int count = 1 - n;
      if (p >= srcLen || count > left) break;
      fillPacket(pSrc[p], d, count);
      ++p;
      d += count;
      left -= count;
    }
    if (left == 0) {
      status = rvxStatusOk;
      break;
    }
  }
  *pSrcCurrPos = p;
  return status;
}
