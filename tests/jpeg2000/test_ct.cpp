// Component transforms: the RCT against its exact integer equations and
// round trip, the ICT against the double-precision equations of
// ISO/IEC 15444-1 Annex G, argument checks, and the vector path of the
// in-place inverse RCT at every alignment.
#include <gtest/gtest.h>
#include <math.h>

#include <limits>
#include <random>
#include <vector>

#include "common/testutil.h"
#include "jpeg2000/wt_exact.h"
#include "rvxj.h"

namespace {

// C++ division truncates toward zero, so negative values are biased first to round toward minus
// infinity: v = -1 gives -((1 + 3) / 4) = -1 where plain division gives 0, and v = -4 still gives
// -(7 / 4) = -1.
int64_t FloorDiv4(int64_t v) { return v >= 0 ? v / 4 : -((-v + 3) / 4); }

// Planes of width x height with a row step of `step` bytes in one guarded buffer.
template <class T>
struct Planes {
  // w and h count samples, while step counts bytes. step must stay declared ahead of mem, since
  // members are initialised in declaration order and mem's size is computed from step.
  int w, h, step;
  rvxtest::Guarded mem;
  T* p[3];
  // pad and offset are in samples. The three planes lie one after another, each step * h bytes
  // long; int16_t with w = 37 and pad = 5 gives a step of 84 bytes. A nonzero offset shifts all
  // three planes together, and the 64 spare bytes absorb it: the largest one used here is 7
  // samples, or 28 bytes for 32-bit types.
  Planes(int w_, int h_, int pad = 5, int offset = 0)
      : w(w_), h(h_), step(static_cast<int>((w_ + pad) * sizeof(T))),
        mem(3 * static_cast<size_t>(step) * h_ + 64) {
    for (int k = 0; k < 3; ++k)
      p[k] = reinterpret_cast<T*>(mem.data() + offset * sizeof(T) + static_cast<size_t>(k) * step * h_);
  }
  // Nothing but the samples of the region has changed.
  bool untouched() {
    for (int k = 0; k < 3; ++k)
      for (int y = 0; y < h; ++y) {
        const uint8_t* b = reinterpret_cast<const uint8_t*>(&at(k, y, 0));
        // Scans the gap from just past the last sample to the next row. The padding must hold 0xA5
        // from construction onwards, so tests may write only through at() with x below w. With pad
        // = 0 the gap is empty and only the buffer's own check remains.
        for (size_t i = w * sizeof(T); i < static_cast<size_t>(step); ++i)
          if (b[i] != 0xA5) return false;
      }
    return mem.intact();
  }
  // The row offset is added to a byte pointer because step is in bytes; x is then applied in
  // samples.
  T& at(int k, int y, int x) { return reinterpret_cast<T*>(reinterpret_cast<uint8_t*>(p[k]) + step * y)[x]; }
};

TEST(CT, Checks) {
  // Sized for the 4 x 3 region: 12 samples per plane with a step of 16 bytes, and 36 interleaved
  // samples with a step of 48 bytes.
  int32_t a[12] = {0}, b[12] = {0}, c[12] = {0}, px[36] = {0};
  int32_t* planes[3] = {a, b, c};
  int32_t* planesNull[3] = {a, nullptr, c};
  const int32_t* cplanes[3] = {a, b, c};
  const int32_t* cplanesNull[3] = {a, b, nullptr};
  const RvxiRoiSize ok{4, 3}, noW{0, 3}, noH{4, -1};
  EXPECT_EQ(rvxStatusNullPointer, rvxiRCTFwd_JPEG2K_32s_P3IR(nullptr, 16, ok));
  // Several arguments are bad at once here and in the calls below, which pins the precedence: a
  // null pointer, even one inside the plane array, is reported before a bad step, and a bad step
  // before a bad size.
  EXPECT_EQ(rvxStatusNullPointer, rvxiRCTFwd_JPEG2K_32s_P3IR(planesNull, 0, noW));
  EXPECT_EQ(rvxStatusBadStep, rvxiRCTFwd_JPEG2K_32s_P3IR(planes, 0, noW));
  EXPECT_EQ(rvxStatusBadStep, rvxiICTInv_JPEG2K_32s_P3IR(planes, -16, ok));
  EXPECT_EQ(rvxStatusBadSize, rvxiRCTInv_JPEG2K_32s_P3IR(planes, 16, noW));
  EXPECT_EQ(rvxStatusBadSize, rvxiICTFwd_JPEG2K_32s_P3IR(planes, 16, noH));
  EXPECT_EQ(rvxStatusNullPointer, rvxiRCTFwd_JPEG2K_32s_C3P3R(nullptr, 48, planes, 16, ok));
  EXPECT_EQ(rvxStatusNullPointer, rvxiRCTFwd_JPEG2K_32s_C3P3R(px, 0, planesNull, 16, ok));
  EXPECT_EQ(rvxStatusBadStep, rvxiRCTFwd_JPEG2K_32s_C3P3R(px, 0, planes, 0, noW));
  // The pixel step is valid here, so the error can come only from the plane step; both steps are
  // checked.
  EXPECT_EQ(rvxStatusBadStep, rvxiRCTFwd_JPEG2K_32s_C3P3R(px, 48, planes, 0, noW));
  EXPECT_EQ(rvxStatusBadSize, rvxiRCTFwd_JPEG2K_32s_C3P3R(px, 48, planes, 16, noH));
  EXPECT_EQ(rvxStatusNullPointer, rvxiRCTInv_JPEG2K_32s_P3C3R(nullptr, 16, px, 48, ok));
  EXPECT_EQ(rvxStatusNullPointer, rvxiRCTInv_JPEG2K_32s_P3C3R(cplanes, 16, nullptr, 48, ok));
  EXPECT_EQ(rvxStatusNullPointer, rvxiRCTInv_JPEG2K_32s_P3C3R(cplanesNull, 0, px, 48, ok));
  EXPECT_EQ(rvxStatusBadStep, rvxiRCTInv_JPEG2K_32s_P3C3R(cplanes, 16, px, 0, ok));
  EXPECT_EQ(rvxStatusBadSize, rvxiRCTInv_JPEG2K_32s_P3C3R(cplanes, 16, px, 48, noW));
  for (int i = 0; i < 12; ++i) EXPECT_TRUE(a[i] == 0 && b[i] == 0 && c[i] == 0 && px[3 * i] == 0);
}

struct Px {
  // Held in 64 bits so that one type can carry expected values for both 16-bit and 32-bit
  // transforms without wrapping.
  int64_t a, b, c;
  bool operator==(const Px&) const = default;
};

// One pixel through an in-place transform.
template <class T, class Fn>
Px One(Fn fn, Px in) {
  T a = static_cast<T>(in.a), b = static_cast<T>(in.b), c = static_cast<T>(in.c);
  // Each plane is a single local variable, so the transform must read and write exactly one sample
  // per plane. With one row the step of 4 bytes is never used to advance; it only has to pass the
  // argument check.
  T* planes[3] = {&a, &b, &c};
  EXPECT_EQ(rvxStatusOk, fn(planes, 4, RvxiRoiSize{1, 1}));
  return Px{a, b, c};
}

TEST(CT, KnownPixels) {
  // Shows the floor: Y = floor(-1 / 4) = -1, where truncation would give 0. The outputs are
  // ordered Y, B - G, R - G.
  EXPECT_EQ((Px{-1, 0, -1}), One<int32_t>(rvxiRCTFwd_JPEG2K_32s_P3IR, {-1, 0, 0}));
  EXPECT_EQ((Px{1, -1, 2}), One<int16_t>(rvxiRCTFwd_JPEG2K_16s_P3IR, {3, 1, 0}));
  // Undoes the line above: G = 1 - floor((-1 + 2) / 4) = 1, R = 2 + 1 = 3, B = -1 + 1 = 0.
  EXPECT_EQ((Px{3, 1, 0}), One<int16_t>(rvxiRCTInv_JPEG2K_16s_P3IR, {1, -1, 2}));
  // 16s differences wrap; the inverse then cannot restore the input.
  EXPECT_EQ((Px{-1, -1, -1}), One<int16_t>(rvxiRCTFwd_JPEG2K_16s_P3IR, {32767, -32768, 32767}));
  // Both differences were 65535 and were stored as -1, so G = -1 - floor(-2 / 4) = 0 instead of
  // -32768.
  EXPECT_EQ((Px{-1, 0, -1}), One<int16_t>(rvxiRCTInv_JPEG2K_16s_P3IR, {-1, -1, -1}));
  // Y = 76.245, Cb = -43.03 and Cr = 127.5 before rounding; the last one shows that a positive
  // half goes up.
  EXPECT_EQ((Px{76, -43, 128}), One<int32_t>(rvxiICTFwd_JPEG2K_32s_P3IR, {255, 0, 0}));
  EXPECT_EQ((Px{76, -43, 128}), One<int16_t>(rvxiICTFwd_JPEG2K_16s_P3IR, {255, 0, 0}));
  // R = 255.46, G = -0.61 and B = -0.20 before rounding. G stays at -1, so the result is not
  // clamped to the 0 to 255 pixel range.
  EXPECT_EQ((Px{255, -1, 0}), One<int32_t>(rvxiICTInv_JPEG2K_32s_P3IR, {76, -43, 128}));
  // Cb is about 32767.8, which rounds to 32768 and wraps to -32768 in 16 bits; saturation would
  // give 32767.
  EXPECT_EQ(-32768, One<int16_t>(rvxiICTFwd_JPEG2K_16s_P3IR, {-32768, -32768, 32767}).b);
  // R = 32767 + 1.402 x 32767 = 78706.3 keeps its low 16 bits, not clamped; B = Y.
  const Px inv = One<int16_t>(rvxiICTInv_JPEG2K_16s_P3IR, {32767, 0, 32767});
  EXPECT_EQ(78706 - 65536, inv.a);
  EXPECT_EQ(32767, inv.c);
  // Grey pixels must give zero differences and an unchanged Y in both transforms, because the luma
  // weights sum to one. Only the 32-bit forms are used, as -40000 and 123456 do not fit in 16
  // bits.
  for (int64_t v : {-40000, -3, 0, 7, 123456}) {
    EXPECT_EQ((Px{v, 0, 0}), One<int32_t>(rvxiRCTFwd_JPEG2K_32s_P3IR, {v, v, v}));
    EXPECT_EQ((Px{v, 0, 0}), One<int32_t>(rvxiICTFwd_JPEG2K_32s_P3IR, {v, v, v}));
  }
}

// RCT: the forward of every pixel is the exact integer equation; the
// inverse restores it, in every layout.
template <class T>
void RctRoundTrip(int64_t range, uint32_t seed,
                  RvxStatus (*fwdC)(const T*, int, T* const[3], int, RvxiRoiSize),
                  RvxStatus (*fwdP)(T* const[3], int, RvxiRoiSize),
                  RvxStatus (*invC)(const T* const[3], int, T*, int, RvxiRoiSize),
                  RvxStatus (*invP)(T* const[3], int, RvxiRoiSize)) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int64_t> d(-range, range);
  // An odd width leaves a remainder after any even-sized group of pixels, so code that works in
  // such groups must also handle a tail.
  const int w = 37, h = 5;
  const int pixStep = static_cast<int>((3 * w + 2) * sizeof(T));
  rvxtest::Guarded pix(static_cast<size_t>(pixStep) * h), back(static_cast<size_t>(pixStep) * h);
  // Addresses component k of an interleaved pixel; rows advance by pixStep bytes, which includes
  // two samples of padding.
  auto px = [&](rvxtest::Guarded& g, int y, int x, int k) -> T& {
    return reinterpret_cast<T*>(g.data() + pixStep * y)[3 * x + k];
  };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int k = 0; k < 3; ++k) px(pix, y, x, k) = static_cast<T>(d(rng));
  // pl receives the planar output of the interleaved forward, while pl2 is transformed in place.
  Planes<T> pl(w, h), pl2(w, h);
  ASSERT_EQ(rvxStatusOk, fwdC(reinterpret_cast<T*>(pix.data()), pixStep, pl.p, pl.step, RvxiRoiSize{w, h}));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Widened to 64 bits so that the reference equations cannot overflow for either sample type.
      const int64_t r = px(pix, y, x, 0), g = px(pix, y, x, 1), b = px(pix, y, x, 2);
      ASSERT_EQ(FloorDiv4(r + 2 * g + b), pl.at(0, y, x));
      ASSERT_EQ(b - g, pl.at(1, y, x));
      ASSERT_EQ(r - g, pl.at(2, y, x));
      // Loads the source pixels into pl2 before the in-place forward below. That forward is judged
      // by its round trip, not directly against the equations.
      for (int k = 0; k < 3; ++k) pl2.at(k, y, x) = px(pix, y, x, k);
    }
  ASSERT_EQ(rvxStatusOk, fwdP(pl2.p, pl2.step, RvxiRoiSize{w, h}));
  const T* cp[3] = {pl.p[0], pl.p[1], pl.p[2]};
  ASSERT_EQ(rvxStatusOk, invC(cp, pl.step, reinterpret_cast<T*>(back.data()), pixStep, RvxiRoiSize{w, h}));
  ASSERT_EQ(rvxStatusOk, invP(pl2.p, pl2.step, RvxiRoiSize{w, h}));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int k = 0; k < 3; ++k) {
        ASSERT_EQ(px(pix, y, x, k), px(back, y, x, k));
        ASSERT_EQ(px(pix, y, x, k), pl2.at(k, y, x));
      }
  EXPECT_TRUE(pix.intact() && back.intact() && pl.untouched() && pl2.untouched());
}

TEST(CT, RctRoundTrip) {
  // With samples within 16383 the differences reach at most 32766 and fit in 16 bits, which the
  // round trip depends on. The sum R + 2G + B can reach 65532, so it needs wider arithmetic.
  RctRoundTrip<int16_t>(16383, 1, rvxiRCTFwd_JPEG2K_16s_C3P3R, rvxiRCTFwd_JPEG2K_16s_P3IR,
                        rvxiRCTInv_JPEG2K_16s_P3C3R, rvxiRCTInv_JPEG2K_16s_P3IR);
  // The limit of 2^29 keeps the differences within 2^30.
  RctRoundTrip<int32_t>(1 << 29, 2, rvxiRCTFwd_JPEG2K_32s_C3P3R, rvxiRCTFwd_JPEG2K_32s_P3IR,
                        rvxiRCTInv_JPEG2K_32s_P3C3R, rvxiRCTInv_JPEG2K_32s_P3IR);
}

// The in-place inverse RCT over full-range data at every start alignment and
// width: each sample equals the inverse equations taken in 32 bits and
// reduced to the sample type.
template <class T>
void RctInverseAlignments(RvxStatus (*inv)(T* const[3], int, RvxiRoiSize), uint32_t seed) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int64_t> d(std::numeric_limits<T>::min(), std::numeric_limits<T>::max());
  // The offset counts samples, so the start moves by 0 to 14 bytes for 16-bit data and by 0 to 28
  // bytes for 32-bit data.
  for (int offset = 0; offset < 8; ++offset)
    for (int w : {1, 3, 4, 8, 9, 15, 16, 17, 40}) {
      // The padding cycles through 0, 1 and 2 samples, so the row step varies too and later rows
      // can start at a different alignment from the first.
      Planes<T> pl(w, 3, offset % 3, offset);
      // Keeps the inputs, because the in-place call overwrites pl.
      Planes<T> ref(w, 3, offset % 3, offset);
      for (int k = 0; k < 3; ++k)
        for (int y = 0; y < 3; ++y)
          for (int x = 0; x < w; ++x) ref.at(k, y, x) = pl.at(k, y, x) = static_cast<T>(d(rng));
      ASSERT_EQ(rvxStatusOk, inv(pl.p, pl.step, RvxiRoiSize{w, 3}));
      for (int y = 0; y < 3; ++y)
        for (int x = 0; x < w; ++x) {
          // p1 holds B - G and p2 holds R - G, so R is rebuilt from p2 and B from p1.
          const int64_t yy = ref.at(0, y, x), p1 = ref.at(1, y, x), p2 = ref.at(2, y, x);
          // The sum wraps at 32 bits before the shift.
          const int64_t sum = static_cast<int32_t>(static_cast<uint32_t>(p1 + p2));
          // Going through uint32_t reduces the value modulo 2^32 before it is narrowed to T. For
          // 32-bit input with p1 = p2 = 2^30, the sum 2^31 becomes -2^31, so G is yy + 2^29 rather
          // than yy - 2^29.
          const T g = static_cast<T>(static_cast<uint32_t>(yy - FloorDiv4(sum)));
          ASSERT_EQ(static_cast<T>(static_cast<uint32_t>(p2 + g)), pl.at(0, y, x)) << w << " " << offset;
          ASSERT_EQ(g, pl.at(1, y, x));
          ASSERT_EQ(static_cast<T>(static_cast<uint32_t>(p1 + g)), pl.at(2, y, x));
        }
      EXPECT_TRUE(pl.untouched());
    }
}

TEST(CT, RctInverseAllAlignments) {
  RctInverseAlignments<int16_t>(rvxiRCTInv_JPEG2K_16s_P3IR, 3);
  RctInverseAlignments<int32_t>(rvxiRCTInv_JPEG2K_32s_P3IR, 4);
}

// ICT against the real-valued matrix of Annex G (G.2): the integer forms
// round once per output (|error| <= 1 with the 14-bit coefficients), the
// float forms agree to single-precision rounding.
TEST(CT, IctAgainstDoubleFormula) {
  std::mt19937 rng(5);
  // Samples of 12 bits keep every forward result inside 16 bits, so the 16s and 32s outputs can be
  // required to be equal further down.
  std::uniform_int_distribution<int> d(-2048, 2047);
  const int w = 29, h = 4;
  Planes<int32_t> i32(w, h);
  Planes<int16_t> i16(w, h);
  Planes<float> f32(w, h), f32b(w, h);
  std::vector<float> pix(3 * w * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int k = 0; k < 3; ++k) {
        const int v = d(rng);
        i32.at(k, y, x) = v;
        i16.at(k, y, x) = static_cast<int16_t>(v);
        // The fraction makes the float forms carry non-integer samples, so code that rounded them
        // to integers would miss the 2e-3 tolerance.
        f32.at(k, y, x) = static_cast<float>(v) + 0.25f;
        pix[3 * (y * w + x) + k] = f32.at(k, y, x);
      }
  std::vector<double> r, g, b;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The originals are saved before the in-place forwards overwrite them; both the forward and
      // the inverse comparisons need them.
      r.push_back(i32.at(0, y, x));
      g.push_back(i32.at(1, y, x));
      b.push_back(i32.at(2, y, x));
    }
  const RvxiRoiSize roi{w, h};
  ASSERT_EQ(rvxStatusOk, rvxiICTFwd_JPEG2K_32s_P3IR(i32.p, i32.step, roi));
  ASSERT_EQ(rvxStatusOk, rvxiICTFwd_JPEG2K_16s_P3IR(i16.p, i16.step, roi));
  ASSERT_EQ(rvxStatusOk, rvxiICTFwd_JPEG2K_32f_P3IR(f32.p, f32.step, roi));
  ASSERT_EQ(rvxStatusOk, rvxiICTFwd_JPEG2K_32f_C3P3R(pix.data(), 3 * w * 4, f32b.p, f32b.step, roi));
  for (int y = 0, i = 0; y < h; ++y)
    for (int x = 0; x < w; ++x, ++i) {
      const double Y = 0.299 * r[i] + 0.587 * g[i] + 0.114 * b[i];
      // The Cb weights sum to -0.00001 and the Cr weights to 0, so a common offset of 0.25 moves
      // Cb by only 2.5e-6, far below the tolerance.
      const double Cb = -0.16875 * r[i] - 0.33126 * g[i] + 0.5 * b[i];
      const double Cr = 0.5 * r[i] - 0.41869 * g[i] - 0.08131 * b[i];
      const double e[3] = {Y, Cb, Cr};
      const double ef[3] = {Y + 0.25, Cb, Cr};  // the offset of 0.25 passes through Y only
      for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(e[k], i32.at(k, y, x), 1.0);
        EXPECT_EQ(i32.at(k, y, x), i16.at(k, y, x));
        EXPECT_NEAR(ef[k], f32.at(k, y, x), 2e-3);
        // The planar and interleaved float forms must agree exactly, not just within a tolerance.
        EXPECT_EQ(f32.at(k, y, x), f32b.at(k, y, x));
      }
    }
  // Back: the inverse matrix applied to the transformed values.
  Planes<float> g32(w, h);
  // The in-place inverse gets its own copy, because f32 is both the source of the interleaved
  // inverse and the input to the expected values below.
  for (int k = 0; k < 3; ++k)
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) g32.at(k, y, x) = f32.at(k, y, x);
  std::vector<float> out(3 * w * h);
  const float* cp[3] = {f32.p[0], f32.p[1], f32.p[2]};
  ASSERT_EQ(rvxStatusOk, rvxiICTInv_JPEG2K_32f_P3C3R(cp, f32.step, out.data(), 3 * w * 4, roi));
  ASSERT_EQ(rvxStatusOk, rvxiICTInv_JPEG2K_32f_P3IR(g32.p, g32.step, roi));
  ASSERT_EQ(rvxStatusOk, rvxiICTInv_JPEG2K_32s_P3IR(i32.p, i32.step, roi));
  for (int y = 0, i = 0; y < h; ++y)
    for (int x = 0; x < w; ++x, ++i) {
      const double Y = f32.at(0, y, x), Cb = f32.at(1, y, x), Cr = f32.at(2, y, x);
      const double e[3] = {Y + 1.402 * Cr, Y - 0.34413 * Cb - 0.71414 * Cr, Y + 1.772 * Cb};
      const double orig[3] = {r[i], g[i], b[i]};
      for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(e[k], g32.at(k, y, x), 2e-3);
        EXPECT_EQ(g32.at(k, y, x), out[3 * i + k]);
        EXPECT_NEAR(orig[k] + 0.25, g32.at(k, y, x), 0.25);  // the matrices are inverses to ~4e-5
        // The tolerance is wider because rounding happens twice: half a unit in Y, half a unit in
        // chroma scaled by up to 1.772, and half a unit in the inverse make about 1.9.
        EXPECT_NEAR(orig[k], i32.at(k, y, x), 3.0);
      }
    }
}

// Every ICT form bit for bit against its stated arithmetic: the integer
// forms in 32-bit wrap-around (16s: low 16 bits stored) on full-range
// samples, the inverse G from one shift of its two products' sum; the float
// forms in single precision in the stated order on fractional samples.
// (IctAgainstDoubleFormula keeps the double-precision bound.)
template <class T>
void IctIntExact(RvxStatus (*fwd)(T* const[3], int, RvxiRoiSize), RvxStatus (*inv)(T* const[3], int, RvxiRoiSize),
                 uint32_t seed) {
  std::mt19937 rng(seed);
  const int w = 37, h = 5;
  // Tells the reference functions which sample width to model, since the 16-bit forms keep only
  // the low 16 bits.
  const bool s16 = sizeof(T) == 2;
  // The first round uses moderate samples from -4096 to 4095; the second uses the full range of T,
  // where wrap-around matters.
  for (int range : {0, 1}) {
    std::uniform_int_distribution<int64_t> d(range ? std::numeric_limits<T>::min() : -4096,
                                             range ? std::numeric_limits<T>::max() : 4095);
    Planes<T> a(w, h);
    for (int k = 0; k < 3; ++k)
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) a.at(k, y, x) = static_cast<T>(d(rng));
    Planes<T> b(w, h);
    for (int k = 0; k < 3; ++k)
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.at(k, y, x) = a.at(k, y, x);
    ASSERT_EQ(rvxStatusOk, fwd(b.p, b.step, {w, h}));
    // The inverse runs on the raw samples, not on the forward's output, so it meets arbitrary
    // triples and its result does not depend on the forward being right.
    Planes<T> c(w, h);
    for (int k = 0; k < 3; ++k)
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) c.at(k, y, x) = a.at(k, y, x);
    ASSERT_EQ(rvxStatusOk, inv(c.p, c.step, {w, h}));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        int64_t ef[3], ei[3];
        wtexact::IctFwdInt(a.at(0, y, x), a.at(1, y, x), a.at(2, y, x), s16, ef);
        wtexact::IctInvInt(a.at(0, y, x), a.at(1, y, x), a.at(2, y, x), s16, ei);
        for (int k = 0; k < 3; ++k) {
          ASSERT_EQ(ef[k], b.at(k, y, x)) << "forward " << k << " at " << x << "," << y;
          ASSERT_EQ(ei[k], c.at(k, y, x)) << "inverse " << k << " at " << x << "," << y;
        }
      }
    EXPECT_TRUE(b.untouched());
    EXPECT_TRUE(c.untouched());
  }
}

TEST(CT, IctExactTranscription) {
  IctIntExact<int16_t>(rvxiICTFwd_JPEG2K_16s_P3IR, rvxiICTInv_JPEG2K_16s_P3IR, 61);
  IctIntExact<int32_t>(rvxiICTFwd_JPEG2K_32s_P3IR, rvxiICTInv_JPEG2K_32s_P3IR, 62);
  // Float, planes in place and pixel order, both directions.
  std::mt19937 rng(63);
  std::uniform_real_distribution<float> d(-3000.0f, 3000.0f);
  const int w = 23, h = 3;
  // fp takes the in-place forward and ip the in-place inverse, both starting from the same
  // samples; fo takes the forward from interleaved pixels.
  Planes<float> fp(w, h), ip(w, h), fo(w, h);
  std::vector<float> pix(3 * w * h), back(3 * w * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int k = 0; k < 3; ++k) {
        const float v = d(rng);
        fp.at(k, y, x) = ip.at(k, y, x) = v;
        pix[3 * (y * w + x) + k] = v;
      }
  // Must be filled before the transforms below, which overwrite fp and ip.
  std::vector<float> orig(3 * w * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int k = 0; k < 3; ++k) orig[3 * (y * w + x) + k] = fp.at(k, y, x);
  ASSERT_EQ(rvxStatusOk, rvxiICTFwd_JPEG2K_32f_P3IR(fp.p, fp.step, {w, h}));
  // The pixel step is three 4-byte floats per pixel, so 12 * 23 = 276 bytes.
  ASSERT_EQ(rvxStatusOk, rvxiICTFwd_JPEG2K_32f_C3P3R(pix.data(), 12 * w, fo.p, fo.step, {w, h}));
  ASSERT_EQ(rvxStatusOk, rvxiICTInv_JPEG2K_32f_P3IR(ip.p, ip.step, {w, h}));
  const float* cp[3] = {fp.p[0], fp.p[1], fp.p[2]};
  // Reads the coefficients that the forward left in fp, so this call must follow it; the expected
  // values are therefore computed from ef and not from the original samples.
  ASSERT_EQ(rvxStatusOk, rvxiICTInv_JPEG2K_32f_P3C3R(cp, fp.step, back.data(), 12 * w, {w, h}));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float* o = &orig[3 * (y * w + x)];
      float ef[3], ei[3], eb[3];
      wtexact::IctFwdFloat(o[0], o[1], o[2], ef);
      wtexact::IctInvFloat(o[0], o[1], o[2], ei);
      wtexact::IctInvFloat(ef[0], ef[1], ef[2], eb);
      for (int k = 0; k < 3; ++k) {
        // Floats are compared with no tolerance, so the reference and the tested code must round
        // identically at each step; reordering or fusing operations in either can break this.
        // Checking fp here also establishes that ef is the true input behind the last comparison.
        ASSERT_EQ(ef[k], fp.at(k, y, x)) << k;
        ASSERT_EQ(ef[k], fo.at(k, y, x)) << k;
        ASSERT_EQ(ei[k], ip.at(k, y, x)) << k;
        ASSERT_EQ(eb[k], back[3 * (y * w + x) + k]) << k;
      }
    }
}

}  // namespace
