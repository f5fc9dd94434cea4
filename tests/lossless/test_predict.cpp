// Lossless predictors: Table H.1 of ISO/IEC 10918-1 evaluated independently
// (in double precision, with floor for the halving), the first-row rules,
// argument checks, and rows and whole images given back by reconstruction.
#include <gtest/gtest.h>
#include <math.h>

#include <random>
#include <vector>

#include "common/testutil.h"
#include "rvxj.h"

using rvxtest::Guarded;

namespace {

// Px of Table H.1 from the neighbours, as the standard writes it.
double refPx(int predictor, double ra, double rb, double rc) {
  switch (predictor) {
    case 1: return ra;
    case 2: return rb;
    case 3: return rc;
    case 4: return ra + rb - rc;
    case 5: return ra + floor((rb - rc) / 2);
    case 6: return rb + floor((ra - rc) / 2);
    case 7: return floor((ra + rb) / 2);
  }
  return 0;
}

// The low 16 bits of an integer-valued double, as a signed 16-bit value.
int16_t wrap16(double v) {
  double m = fmod(v, 65536.0);
  if (m < 0) m += 65536.0;
  return static_cast<int16_t>(static_cast<uint16_t>(m));
}

std::vector<int16_t> refDiffRow(const std::vector<int16_t>& s, const std::vector<int16_t>& p,
                                int predictor) {
  std::vector<int16_t> d(s.size());
  d[0] = wrap16(double(s[0]) - p[0]);
  for (size_t x = 1; x < s.size(); ++x) d[x] = wrap16(s[x] - refPx(predictor, s[x - 1], p[x], p[x - 1]));
  return d;
}

std::vector<int16_t> refDiffFirstRow(const std::vector<int16_t>& s, int P, int Pt) {
  std::vector<int16_t> d(s.size());
  d[0] = wrap16(s[0] - ldexp(1.0, P - Pt - 1));
  for (size_t x = 1; x < s.size(); ++x) d[x] = wrap16(double(s[x]) - s[x - 1]);
  return d;
}

std::vector<int16_t> randomRow(std::mt19937& rng, int n, int lo, int hi) {
  std::uniform_int_distribution<int> dist(lo, hi);
  std::vector<int16_t> v(n);
  for (auto& e : v) e = static_cast<int16_t>(static_cast<uint16_t>(dist(rng)));
  return v;
}

}  // namespace

// One sample at x = 1 with chosen neighbours: Ra = src[0], Rb = prev[1],
// Rc = prev[0].  Px is worked out by hand from Table H.1; the difference is
// the low 16 bits of sample - Px.
TEST(LosslessPredict, TableOfPredictorCases) {
  struct Case {
    int predictor, ra, rb, rc, sample, px;
  };
  const Case cases[] = {
      {1, 5, 9, 2, 7, 5},
      {2, 5, 9, 2, 7, 9},
      {3, 5, 9, 2, 7, 2},
      {4, 5, 9, 2, 7, 12},
      {5, 10, 0, 1, 7, 9},      // 10 + (-1 >> 1): the shift rounds toward minus infinity
      {5, 10, 3, 0, 7, 11},
      {6, 1, 10, 0, 7, 10},     // 10 + (1 >> 1)
      {6, 0, 10, 1, 7, 9},      // 10 + (-1 >> 1)
      {7, 3, 4, 0, 7, 3},
      {7, -3, 0, 0, 7, -2},
      // 16-bit wrap: 32-bit predictions outside the 16-bit range.
      {4, 32767, 32767, -32768, 0, 98302},
      {4, -32768, -32768, 32767, 5, -98303},
      {5, 32767, 32767, -32768, -1, 32767 + 32767},
      {6, -32768, 32767, 32767, 0, 32767 - 32768},
      {7, 32767, 32767, 0, -32768, 32767},
      {7, -32768, -32768, 0, 32767, -32768},
      {7, -32768, -1, 0, 0, -16385},
      // P = 16 samples of 32768 and more are negative inside the predictors:
      // 0xFFFF and 0x0001 average to 0, not to 32768.
      {7, -1, 1, 0, 0, 0},
      {2, 0, -32768, 0, 32767, -32768},
  };
  for (const Case& c : cases) {
    const int16_t src[2] = {int16_t(c.ra), int16_t(c.sample)};
    const int16_t prev[2] = {int16_t(c.rc), int16_t(c.rb)};
    int16_t diff[2] = {0, 0}, back[2] = {0, 0};
    ASSERT_EQ(rvxiDiffPredRow_JPEG_16s_C1(src, prev, diff, 2, c.predictor), rvxStatusOk);
    EXPECT_EQ(diff[0], wrap16(double(c.ra) - c.rc)) << "predictor " << c.predictor;
    EXPECT_EQ(diff[1], wrap16(double(c.sample) - c.px))
        << "predictor " << c.predictor << " Ra " << c.ra << " Rb " << c.rb << " Rc " << c.rc;
    EXPECT_EQ(refPx(c.predictor, c.ra, c.rb, c.rc), c.px);  // the hand value is Table H.1's
    ASSERT_EQ(rvxiReconstructPredRow_JPEG_16s_C1(diff, prev, back, 2, c.predictor), rvxStatusOk);
    EXPECT_EQ(back[0], src[0]);
    EXPECT_EQ(back[1], src[1]) << "predictor " << c.predictor;
  }
}

TEST(LosslessPredict, FirstRowRules) {
  struct Case {
    int P, Pt;
    std::vector<int16_t> row, diff;
  };
  const Case cases[] = {
      {8, 0, {100, 101, 99}, {-28, 1, -2}},
      {8, 0, {55}, {55 - 128}},
      {16, 0, {0x1234, 0x1234}, {int16_t(0x9234), 0}},  // the top bit inverted
      {16, 0, {int16_t(0xF000)}, {0x7000}},
      {12, 3, {300, 0}, {300 - 256, -300}},
      {2, 0, {3, 0, 3}, {1, -3, 3}},
      {2, 1, {1}, {0}},             // Pt = P - 1: predicted by 1
      {16, 15, {7}, {6}},
      {16, 4, {-32768, 32767}, {30720, -1}},  // -32768 - 2048 and 32767 + 32768 wrap
  };
  for (const Case& c : cases) {
    const int w = int(c.row.size());
    std::vector<int16_t> d(w, 77), back(w, 77);
    ASSERT_EQ(rvxiDiffPredFirstRow_JPEG_16s_C1(c.row.data(), d.data(), w, c.P, c.Pt), rvxStatusOk);
    EXPECT_EQ(d, c.diff) << "P " << c.P << " Pt " << c.Pt;
    ASSERT_EQ(rvxiReconstructPredFirstRow_JPEG_16s_C1(d.data(), back.data(), w, c.P, c.Pt),
              rvxStatusOk);
    EXPECT_EQ(back, c.row);
  }
}

// A point transform of P or more (outside ISO/IEC 10918-1, which requires
// Pt < P) shifts every bit of the mid-value out: the first sample is
// predicted by 0, and the two directions still undo each other.
TEST(LosslessPredict, PointTransformOfPrecisionOrMorePredictsZero) {
  for (int Pt : {8, 9, 31, 32, 1000, 0x7FFFFFFF}) {
    const int16_t row[2] = {-5, 9};
    int16_t d[2], back[2];
    ASSERT_EQ(rvxiDiffPredFirstRow_JPEG_16s_C1(row, d, 2, 8, Pt), rvxStatusOk);
    EXPECT_EQ(d[0], -5);
    EXPECT_EQ(d[1], 14);
    ASSERT_EQ(rvxiReconstructPredFirstRow_JPEG_16s_C1(d, back, 2, 8, Pt), rvxStatusOk);
    EXPECT_EQ(back[0], -5);
    EXPECT_EQ(back[1], 9);
  }
}

// The first sample of a later row comes from the sample above, whatever the
// predictor; with width 1 nothing else is predicted.
TEST(LosslessPredict, LaterRowFirstSampleFromAbove) {
  for (int pred = 1; pred <= 7; ++pred) {
    const int16_t src[1] = {-32768}, prev[1] = {1};
    int16_t d[2] = {0, 99};
    ASSERT_EQ(rvxiDiffPredRow_JPEG_16s_C1(src, prev, d, 1, pred), rvxStatusOk);
    EXPECT_EQ(d[0], 32767);
    EXPECT_EQ(d[1], 99);
    int16_t back[2] = {0, 99};
    ASSERT_EQ(rvxiReconstructPredRow_JPEG_16s_C1(d, prev, back, 1, pred), rvxStatusOk);
    EXPECT_EQ(back[0], -32768);
    EXPECT_EQ(back[1], 99);
  }
}

// Random rows of every width up to 40 and a long one, in full 16-bit range
// and in a narrow range: the differences equal Table H.1 evaluated in double
// precision, reconstruction gives the row back, no sample outside the row is
// written, and the sample-by-sample path (in place) gives the same values as
// the eight-lane path.
TEST(LosslessPredict, RandomRowsMatchTableAndRoundTrip) {
  std::mt19937 rng(12345);
  std::vector<int> widths;
  for (int w = 1; w <= 40; ++w) widths.push_back(w);
  widths.push_back(1001);
  for (int range = 0; range < 2; ++range) {
    const int lo = range ? -32768 : 0, hi = range ? 32767 : 255;
    for (int w : widths) {
      const auto s = randomRow(rng, w, lo, hi), p = randomRow(rng, w, lo, hi);
      const size_t bytes = size_t(w) * 2;
      for (int pred = 1; pred <= 7; ++pred) {
        const auto want = refDiffRow(s, p, pred);
        // Destinations at every sample offset from a 16-byte boundary.
        Guarded dg(bytes, 64 + 2 * ((w + pred) % 8)), bg(bytes, 64 + 2 * ((w + 3 * pred) % 8));
        int16_t* d = reinterpret_cast<int16_t*>(dg.data());
        int16_t* b = reinterpret_cast<int16_t*>(bg.data());
        ASSERT_EQ(rvxiDiffPredRow_JPEG_16s_C1(s.data(), p.data(), d, w, pred), rvxStatusOk);
        ASSERT_TRUE(std::equal(want.begin(), want.end(), d)) << "w " << w << " pred " << pred;
        ASSERT_EQ(rvxiReconstructPredRow_JPEG_16s_C1(d, p.data(), b, w, pred), rvxStatusOk);
        ASSERT_TRUE(std::equal(s.begin(), s.end(), b)) << "w " << w << " pred " << pred;
        ASSERT_TRUE(dg.intact() && bg.intact());

        std::vector<int16_t> inPlace = s;
        ASSERT_EQ(rvxiDiffPredRow_JPEG_16s_C1(inPlace.data(), p.data(), inPlace.data(), w, pred), 0);
        ASSERT_EQ(inPlace, want) << "in place, w " << w << " pred " << pred;
        ASSERT_EQ(rvxiReconstructPredRow_JPEG_16s_C1(inPlace.data(), p.data(), inPlace.data(), w, pred), 0);
        ASSERT_EQ(inPlace, s) << "in place, w " << w << " pred " << pred;
      }
      for (int P : {8, 12, 16}) {
        for (int Pt : {0, 1, P - 1}) {
          const auto want = refDiffFirstRow(s, P, Pt);
          Guarded dg(bytes, 64 + 2 * ((w + P + Pt) % 8)), bg(bytes, 64 + 2 * ((w + Pt) % 8));
          int16_t* d = reinterpret_cast<int16_t*>(dg.data());
          int16_t* b = reinterpret_cast<int16_t*>(bg.data());
          ASSERT_EQ(rvxiDiffPredFirstRow_JPEG_16s_C1(s.data(), d, w, P, Pt), rvxStatusOk);
          ASSERT_TRUE(std::equal(want.begin(), want.end(), d)) << "w " << w << " P " << P;
          ASSERT_EQ(rvxiReconstructPredFirstRow_JPEG_16s_C1(d, b, w, P, Pt), rvxStatusOk);
          ASSERT_TRUE(std::equal(s.begin(), s.end(), b)) << "w " << w << " P " << P;
          ASSERT_TRUE(dg.intact() && bg.intact());
          std::vector<int16_t> inPlace = s;
          ASSERT_EQ(rvxiDiffPredFirstRow_JPEG_16s_C1(inPlace.data(), inPlace.data(), w, P, Pt), 0);
          ASSERT_EQ(inPlace, want);
          ASSERT_EQ(rvxiReconstructPredFirstRow_JPEG_16s_C1(inPlace.data(), inPlace.data(), w, P, Pt), 0);
          ASSERT_EQ(inPlace, s);
        }
      }
    }
  }
}

// A whole photograph, one channel as 8-bit samples: the first row and every
// later row predicted with each predictor, then reconstructed row by row
// from the reconstructed row above, gives back every row.
TEST(LosslessPredict, ImageReconstructsEveryRow) {
  const auto img = rvxtest::readPhoto("coffee.ppm");
  const int w = img.width, h = img.height;
  std::vector<int16_t> samples(size_t(w) * h);
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = img.pixels[i * img.channels + 1];
  for (int pred = 1; pred <= 7; ++pred) {
    std::vector<int16_t> diff(samples.size()), back(samples.size());
    ASSERT_EQ(rvxiDiffPredFirstRow_JPEG_16s_C1(samples.data(), diff.data(), w, 8, 0), 0);
    for (int y = 1; y < h; ++y)
      ASSERT_EQ(rvxiDiffPredRow_JPEG_16s_C1(&samples[size_t(y) * w], &samples[size_t(y - 1) * w],
                                            &diff[size_t(y) * w], w, pred), 0);
    ASSERT_EQ(rvxiReconstructPredFirstRow_JPEG_16s_C1(diff.data(), back.data(), w, 8, 0), 0);
    for (int y = 1; y < h; ++y)
      ASSERT_EQ(rvxiReconstructPredRow_JPEG_16s_C1(&diff[size_t(y) * w], &back[size_t(y - 1) * w],
                                                   &back[size_t(y) * w], w, pred), 0);
    for (int y = 0; y < h; ++y)
      ASSERT_TRUE(std::equal(&back[size_t(y) * w], &back[size_t(y) * w] + w, &samples[size_t(y) * w]))
          << "predictor " << pred << " row " << y;
  }
}

TEST(LosslessPredict, ArgumentChecksInOrder) {
  int16_t s[4] = {1, 2, 3, 4}, p[4] = {0, 0, 0, 0}, d[4] = {9, 9, 9, 9};
  using FirstFn = RvxStatus (*)(const int16_t*, int16_t*, int, int, int);
  for (FirstFn f : {&rvxiDiffPredFirstRow_JPEG_16s_C1, &rvxiReconstructPredFirstRow_JPEG_16s_C1}) {
    EXPECT_EQ(f(nullptr, d, 0, 1, -1), rvxStatusNullPointer);
    EXPECT_EQ(f(s, nullptr, 0, 1, -1), rvxStatusNullPointer);
    EXPECT_EQ(f(s, d, 0, 1, -1), rvxStatusBadSize);
    EXPECT_EQ(f(s, d, -3, 8, 0), rvxStatusBadSize);
    EXPECT_EQ(f(s, d, 4, 1, -1), rvxStatusBadArgument);
    EXPECT_EQ(f(s, d, 4, 17, 0), rvxStatusBadArgument);
    EXPECT_EQ(f(s, d, 4, 8, -1), rvxStatusBadArgument);
    for (int16_t v : d) EXPECT_EQ(v, 9);
  }
  using RowFn = RvxStatus (*)(const int16_t*, const int16_t*, int16_t*, int, int);
  for (RowFn f : {&rvxiDiffPredRow_JPEG_16s_C1, &rvxiReconstructPredRow_JPEG_16s_C1}) {
    EXPECT_EQ(f(nullptr, p, d, 0, 0), rvxStatusNullPointer);
    EXPECT_EQ(f(s, nullptr, d, 0, 0), rvxStatusNullPointer);
    EXPECT_EQ(f(s, p, nullptr, 0, 0), rvxStatusNullPointer);
    EXPECT_EQ(f(s, p, d, 0, 0), rvxStatusBadSize);
    EXPECT_EQ(f(s, p, d, 4, 0), rvxStatusBadArgument);
    EXPECT_EQ(f(s, p, d, 4, 8), rvxStatusBadArgument);
    EXPECT_EQ(f(s, p, d, 4, -1), rvxStatusBadArgument);
    for (int16_t v : d) EXPECT_EQ(v, 9);
  }
}
