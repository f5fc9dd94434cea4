// 16-bit rows to and from two byte rows (high bytes, low bytes), as a TIFF
// writer stores 16-bit samples byte-plane by byte-plane before PackBits.
#include <emmintrin.h>
#include <string.h>

#include "core/own.h"

// Splits len samples, counted in 16-bit units, into a high-byte row pDst[0] and a low-byte row
// pDst[1]; 0x1234 puts 0x12 in the first and 0x34 in the second. rvxiJoinRow_TIFF_8u16u_C1
// reverses it with the same row order.
RVXJ_EXPORT RvxStatus rvxiSplitRow_TIFF_16u8u_C1(const uint16_t* pSrc, uint8_t* const pDst[2],
                                                 int len) {
  if (!pSrc || !pDst || !pDst[0] || !pDst[1]) return rvxStatusNullPointer;
  if (len < 1) return rvxStatusBadStep;
  uint8_t* hi = pDst[0];
  uint8_t* lo = pDst[1];
  const uint8_t* src = reinterpret_cast<const uint8_t*>(pSrc);
  const __m128i mask = _mm_set1_epi16(0xFF);
  int i = 0;
  // Whole groups of 16 samples go through SSE2 and the rest one by one: len 35 takes two passes
  // here, then 3 scalar steps.
  for (; i + 16 <= len; i += 16) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 2 * i));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 2 * i + 16));
    // The pack saturates signed words to 0..255, so each word must first be shifted or masked into
    // that range; an unreduced 0x1234 would become 255.
    const __m128i h = _mm_packus_epi16(_mm_srli_epi16(a, 8), _mm_srli_epi16(b, 8));
    const __m128i l = _mm_packus_epi16(_mm_and_si128(a, mask), _mm_and_si128(b, mask));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(hi + i), h);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(lo + i), l);
  }
  for (; i < len; ++i) {
    uint16_t v;
    // Copying through memcpy lets pSrc have any alignment, as the unaligned loads above do.
    memcpy(&v, src + 2 * i, 2);
    hi[i] = static_cast<uint8_t>(v >> 8);
    lo[i] = static_cast<uint8_t>(v & 0xFF);
  }
  return rvxStatusOk;
}

RVXJ_EXPORT RvxStatus rvxiJoinRow_TIFF_8u16u_C1(const uint8_t* const pSrc[2], uint16_t* pDst,
                                                int len) {
  if (!pSrc || !pSrc[0] || !pSrc[1] || !pDst) return rvxStatusNullPointer;
  if (len < 1) return rvxStatusBadStep;
  const uint8_t* hi = pSrc[0];
  const uint8_t* lo = pSrc[1];
  uint8_t* dst = reinterpret_cast<uint8_t*>(pDst);
  int i = 0;
  for (; i + 16 <= len; i += 16) {
    const __m128i h = _mm_loadu_si128(reinterpret_cast<const __m128i*>(hi + i));
    const __m128i l = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lo + i));
    // Little-endian 16-bit values: the low byte first.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 2 * i), _mm_unpacklo_epi8(l, h));
    // The low unpack made samples i to i + 7; this one makes i + 8 to i + 15.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 2 * i + 16), _mm_unpackhi_epi8(l, h));
  }
  for (; i < len; ++i) {
    const uint16_t v = static_cast<uint16_t>(hi[i] << 8 | lo[i]);
    memcpy(dst + 2 * i, &v, 2);
  }
  return rvxStatusOk;
}
