// Helpers of the tier-1 tests: random code blocks, and the encoder run
// through all of its output calls.
#ifndef RVXJ_TESTS_JPEG2000_T1_TESTUTIL_H
#define RVXJ_TESTS_JPEG2000_T1_TESTUTIL_H

#include <gtest/gtest.h>
#include <math.h>
#include <stdint.h>

#include <random>
#include <vector>

#include "rvxj.h"

namespace t1test {

// Sign-magnitude samples with a heavy-tailed magnitude (many zeros and a few
// large values, like wavelet coefficients) below 2^bits.
inline std::vector<int32_t> randomBlock(std::mt19937& rng, int w, int h, int bits, double zeroShare = 0.5) {
  std::vector<int32_t> v(static_cast<size_t>(w) * h);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  const double top = ldexp(1.0, bits) - 1;
  for (auto& x : v) {
    if (u(rng) < zeroShare) {
      x = 0;
      continue;
    }
    // An exponent uniform in [0, 1) spreads the magnitudes evenly over the powers of two: for 10
    // bits, top is 1023 and about half of the nonzero samples are below 32.
    uint32_t mag = static_cast<uint32_t>(floor(pow(top, u(rng))));
    if (mag > top) mag = static_cast<uint32_t>(top);
    // A zero magnitude gets no sign, so 0x80000000 never occurs and blocks can be compared as
    // plain integers.
    const uint32_t sign = (rng() & 1) && mag ? 0x80000000u : 0u;
    x = static_cast<int32_t>(sign | mag);
  }
  return v;
}

// What one encoding produced: segLen has one entry per terminated segment, rate and dist have one
// per coding pass.
struct Encoded {
  int sfBits = 0, passes = 0, segs = 0;
  std::vector<uint8_t> bytes;
  std::vector<int> segLen;
  std::vector<int> rate;
  std::vector<double> dist;
};

// Loads the block and stores it with output buffers of `chunk` bytes.
inline Encoded encode(RvxiEncodeState_JPEG2K* st, const std::vector<int32_t>& v, int w, int h, int subband,
                      int magBits, int mode, int flags, int chunk = 1 << 20) {
  Encoded r;
  EXPECT_EQ(rvxiEncodeLoadCodeBlock_JPEG2K_32s_C1R(v.data(), 4 * w, {w, h}, st, subband, magBits, mode, 0, flags,
                                                   &r.sfBits, &r.passes, &r.segs),
            0);
  std::vector<uint8_t> buf(static_cast<size_t>(chunk));
  int notDone = 1;
  // len is both capacity and result, so it is set again for each call; a small chunk forces many
  // calls. The guard ends the loop if notDone never drops to 0.
  for (int guard = 0; notDone && guard < 10000000; ++guard) {
    int len = chunk;
    EXPECT_EQ(rvxiEncodeStoreBits_JPEG2K_1u(buf.data(), &len, st, &notDone), 0);
    r.bytes.insert(r.bytes.end(), buf.begin(), buf.begin() + len);
  }
  for (int k = 0; k < r.segs; ++k) {
    int len = -1;
    EXPECT_EQ(rvxiEncodeGetTermPassLen_JPEG2K(st, k, &len), 0);
    r.segLen.push_back(len);
  }
  for (int k = 0; k < r.passes; ++k) {
    int rate = -1;
    double d = 0;
    EXPECT_EQ(rvxiEncodeGetRate_JPEG2K(st, k, &rate), 0);
    EXPECT_EQ(rvxiEncodeGetDist_JPEG2K(st, k, &d), 0);
    r.rate.push_back(rate);
    r.dist.push_back(d);
  }
  return r;
}

inline RvxStatus decode(const uint8_t* src, std::vector<int32_t>& out, int w, int h, int subband, int N, int passes,
                        const std::vector<int>& segLen, int flags, int* errPlane = nullptr) {
  int size = 0;
  rvxiDecodeGetBufSize_JPEG2K({w, h}, &size);
  // 64-bit elements give an 8-byte aligned work buffer, and the extra one covers the remainder of
  // size / 8.
  std::vector<uint64_t> work(static_cast<size_t>(size) / 8 + 1);
  // A fill pattern rather than zeros, so a sample that the decoder fails to write shows up in the
  // comparison.
  out.assign(static_cast<size_t>(w) * h, 0x5A5A5A5A);
  // An empty vector may give a null data pointer, which the decoder refuses, so these stand in for
  // missing bytes and lengths.
  static const uint8_t empty = 0;
  static const int noLengths = 0;
  return rvxiDecodeCodeBlock_JPEG2K_1u32s_C1R(src ? src : &empty, out.data(), 4 * w, {w, h}, subband, N, passes,
                                              segLen.empty() ? &noLengths : segLen.data(), static_cast<int>(segLen.size()), flags, errPlane,
                                              reinterpret_cast<uint8_t*>(work.data()));
}

}  // namespace t1test

#endif
