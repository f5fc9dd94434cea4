// Slow reference of the 4x4 photo core transform of ITU-T T.832, one block
// at a time, written from the lifting steps of the standard: every value is
// held in 64 bits and reduced to its sample width explicitly, so that the
// wrap rules of each arithmetic are visible in one place.
#ifndef RVXJ_TESTS_JPEGXR_PCT_REF_H
#define RVXJ_TESTS_JPEGXR_PCT_REF_H

#include <stdint.h>

namespace pctref {

// Reduces v to a signed value of `bits` bits (two's complement wrap).
inline int64_t wrap(int64_t v, int bits) {
  const uint64_t m = (uint64_t{1} << bits) - 1;
  uint64_t u = static_cast<uint64_t>(v) & m;
  if (u >> (bits - 1)) u |= ~m;
  return static_cast<int64_t>(u);
}

// Floor division by 2^k of an exact 64-bit value.
inline int64_t shr(int64_t v, int k) { return v >> k; }

// Integer arithmetic of a given width.  `wrapInside`: the 32-bit form wraps
// the expression inside a rounding shift before shifting; the 16-bit form
// shifts the exact expression.  Every step result wraps to the width.
struct IntArith {
  int bits;
  bool wrapInside;
  int64_t w(int64_t v) const { return wrap(v, bits); }
  int64_t in(int64_t v) const { return wrapInside ? wrap(v, bits) : v; }
};

// Places are given by index 4*row + column.
struct IntBlock {
  int64_t s[16];
  IntArith ar;

  int64_t& at(int i) { return s[i]; }

  void H(int ia, int ib, int ic, int id, int R) {
    int64_t a = s[ia], b = s[ib], c = s[ic], d = s[id];
    a = ar.w(a + d);
    b = ar.w(b - c);
    const int64_t T = ar.w(shr(ar.in(a - b + R), 1) - d);
    b = ar.w(b + T);
    const int64_t D = ar.w(d + T - c);
    d = D;
    a = ar.w(a - D);
    c = T;
    s[ia] = a, s[ib] = b, s[ic] = c, s[id] = d;
  }
  int64_t r1(int64_t x) const { return shr(ar.in(x + 1), 1); }     // (x + 1) >> 1
  int64_t r0(int64_t x) const { return shr(x, 1); }                // x >> 1
  int64_t r34(int64_t x) const { return shr(ar.in(3 * x + 4), 3); }  // (3x + 4) >> 3
  int64_t r33(int64_t x) const { return shr(ar.in(3 * x + 3), 3); }  // (3x + 3) >> 3
  int64_t q33(int64_t x) const { return shr(ar.in(3 * x + 3), 2); }  // (3x + 3) >> 2

  void O(int ia, int ib, int ic, int id) {
    int64_t a = s[ia], b = s[ib], c = s[ic], d = s[id];
    b = ar.w(b - c);
    a = ar.w(a + d);
    c = ar.w(c + r1(b));
    d = ar.w(r1(a) - d);
    b = ar.w(b - r34(a));
    a = ar.w(a + r34(b));
    d = ar.w(d - r34(c));
    c = ar.w(c + r34(d));
    d = ar.w(d + r0(b));
    c = ar.w(c - r1(a));
    b = ar.w(b - d);
    a = ar.w(a + c);
    s[ia] = a, s[ib] = b, s[ic] = c, s[id] = d;
  }
  void Oinv(int ia, int ib, int ic, int id) {
    int64_t a = s[ia], b = s[ib], c = s[ic], d = s[id];
    b = ar.w(b + d);
    a = ar.w(a - c);
    d = ar.w(d - r0(b));
    c = ar.w(c + r1(a));
    a = ar.w(a - r34(b));
    b = ar.w(b + r34(a));
    c = ar.w(c - r34(d));
    d = ar.w(d + r34(c));
    c = ar.w(c - r1(b));
    d = ar.w(r1(a) - d);
    b = ar.w(b + c);
    a = ar.w(a - d);
    s[ia] = a, s[ib] = b, s[ic] = c, s[id] = d;
  }
  void Q(int ia, int ib, int ic, int id) {
    int64_t a = s[ia], b = s[ib], c = s[ic], d = s[id];
    b = ar.w(-b);
    c = ar.w(-c);
    d = ar.w(d + a);
    c = ar.w(c - b);
    const int64_t t1 = r0(d);
    a = ar.w(a - t1);
    const int64_t t2 = r0(c);
    b = ar.w(b + t2);
    a = ar.w(a + r34(b));
    b = ar.w(b - q33(a));
    a = ar.w(a + r33(b));
    b = ar.w(b - t2);
    a = ar.w(a + t1);
    c = ar.w(c + b);
    d = ar.w(d - a);
    s[ia] = a, s[ib] = b, s[ic] = c, s[id] = d;
  }
  void Qinv(int ia, int ib, int ic, int id) {
    int64_t a = s[ia], b = s[ib], c = s[ic], d = s[id];
    d = ar.w(d + a);
    c = ar.w(c - b);
    const int64_t t1 = r0(d);
    a = ar.w(a - t1);
    const int64_t t2 = r0(c);
    b = ar.w(b + t2);
    a = ar.w(a - r33(b));
    b = ar.w(b + q33(a));
    a = ar.w(a - r34(b));
    b = ar.w(b - t2);
    a = ar.w(a + t1);
    c = ar.w(c + b);
    d = ar.w(d - a);
    b = ar.w(-b);
    c = ar.w(-c);
    s[ia] = a, s[ib] = b, s[ic] = c, s[id] = d;
  }

  void forward() {
    H(0, 3, 12, 15, 0), H(1, 2, 13, 14, 0), H(4, 7, 8, 11, 0), H(5, 6, 9, 10, 0);
    H(0, 1, 4, 5, 1), O(2, 3, 6, 7), O(8, 12, 9, 13), Q(10, 11, 14, 15);
  }
  void inverse() {
    Oinv(2, 3, 6, 7), Oinv(8, 12, 9, 13), Qinv(10, 11, 14, 15), H(0, 1, 4, 5, 1);
    H(0, 3, 12, 15, 0), H(1, 2, 13, 14, 0), H(4, 7, 8, 11, 0), H(5, 6, 9, 10, 0);
  }
};

template <class T>
inline void intForward(T* blk, int bits, bool wrapInside) {
  IntBlock b{{}, {bits, wrapInside}};
  for (int i = 0; i < 16; ++i) b.s[i] = blk[i];
  b.forward();
  for (int i = 0; i < 16; ++i) blk[i] = static_cast<T>(b.s[i]);
}
template <class T>
inline void intInverse(T* blk, int bits, bool wrapInside) {
  IntBlock b{{}, {bits, wrapInside}};
  for (int i = 0; i < 16; ++i) b.s[i] = blk[i];
  b.inverse();
  for (int i = 0; i < 16; ++i) blk[i] = static_cast<T>(b.s[i]);
}
inline void forward32(int32_t* blk) { intForward(blk, 32, true); }
inline void inverse32(int32_t* blk) { intInverse(blk, 32, true); }
inline void forward16(int16_t* blk) { intForward(blk, 16, false); }
inline void inverse16(int16_t* blk) { intInverse(blk, 16, false); }

// Single precision: each line one rounding, in the order written.
// sumFirst selects (d + T) - c for the lift where the caller asks for it.
struct FloatBlock {
  float s[16];

  void H(int ia, int ib, int ic, int id, bool sumFirst) {
    float a = s[ia], b = s[ib], c = s[ic], d = s[id];
    a = a + d;
    b = b - c;
    float diff = a - b;
    float half = diff * 0.5f;
    const float T = half - d;
    b = b + T;
    float D;
    if (sumFirst) {
      float dt = d + T;
      D = dt - c;
    } else {
      float dc = d - c;
      D = dc + T;
    }
    d = D;
    a = a - D;
    c = T;
    s[ia] = a, s[ib] = b, s[ic] = c, s[id] = d;
  }
  static float h(float x) { return x * 0.5f; }
  static float e(float x) { return x * 0.375f; }
  static float q(float x) { return x * 0.75f; }
  static float neg(float x) { return 0.0f - x; }

  void O(int ia, int ib, int ic, int id) {
    float a = s[ia], b = s[ib], c = s[ic], d = s[id];
    b = b - c;
    a = a + d;
    c = c + h(b);
    d = h(a) - d;
    b = b - e(a);
    a = a + e(b);
    d = d - e(c);
    c = c + e(d);
    d = d + h(b);
    c = c - h(a);
    b = b - d;
    a = a + c;
    s[ia] = a, s[ib] = b, s[ic] = c, s[id] = d;
  }
  void Oinv(int ia, int ib, int ic, int id) {
    float a = s[ia], b = s[ib], c = s[ic], d = s[id];
    b = b + d;
    a = a - c;
    d = d - h(b);
    c = c + h(a);
    a = a - e(b);
    b = b + e(a);
    c = c - e(d);
    d = d + e(c);
    c = c - h(b);
    d = h(a) - d;
    b = b + c;
    a = a - d;
    s[ia] = a, s[ib] = b, s[ic] = c, s[id] = d;
  }
  void Q(int ia, int ib, int ic, int id) {
    float a = s[ia], b = s[ib], c = s[ic], d = s[id];
    b = neg(b);
    c = neg(c);
    d = d + a;
    c = c - b;
    const float t1 = h(d);
    a = a - t1;
    const float t2 = h(c);
    b = b + t2;
    a = a + e(b);
    b = b - q(a);
    a = a + e(b);
    b = b - t2;
    a = a + t1;
    c = c + b;
    d = d - a;
    s[ia] = a, s[ib] = b, s[ic] = c, s[id] = d;
  }
  void Qinv(int ia, int ib, int ic, int id) {
    float a = s[ia], b = s[ib], c = s[ic], d = s[id];
    d = d + a;
    c = c - b;
    const float t1 = h(d);
    a = a - t1;
    const float t2 = h(c);
    b = b + t2;
    a = a - e(b);
    b = b + q(a);
    a = a - e(b);
    b = b - t2;
    a = a + t1;
    c = c + b;
    d = d - a;
    b = neg(b);
    c = neg(c);
    s[ia] = a, s[ib] = b, s[ic] = c, s[id] = d;
  }

  // planeOrder: (d + T) - c in the first stage-1 lift (forward) or in the
  // stage-2 Hadamard lift (inverse), as the whole-plane functions do.
  void forward(bool planeOrder) {
    H(0, 3, 12, 15, planeOrder), H(1, 2, 13, 14, false), H(4, 7, 8, 11, false),
        H(5, 6, 9, 10, false);
    H(0, 1, 4, 5, false), O(2, 3, 6, 7), O(8, 12, 9, 13), Q(10, 11, 14, 15);
  }
  void inverse(bool planeOrder) {
    Oinv(2, 3, 6, 7), Oinv(8, 12, 9, 13), Qinv(10, 11, 14, 15), H(0, 1, 4, 5, planeOrder);
    H(0, 3, 12, 15, false), H(1, 2, 13, 14, false), H(4, 7, 8, 11, false), H(5, 6, 9, 10, false);
  }
};

inline void forwardF(float* blk, bool planeOrder) {
  FloatBlock b;
  for (int i = 0; i < 16; ++i) b.s[i] = blk[i];
  b.forward(planeOrder);
  for (int i = 0; i < 16; ++i) blk[i] = b.s[i];
}
inline void inverseF(float* blk, bool planeOrder) {
  FloatBlock b;
  for (int i = 0; i < 16; ++i) b.s[i] = blk[i];
  b.inverse(planeOrder);
  for (int i = 0; i < 16; ++i) blk[i] = b.s[i];
}

}  // namespace pctref

#endif
