/*
 * Exercises the low-level fill, copy, multiply, divide and allocation helpers, mostly by comparing
 * their output with a plain scalar model worked out in the test. The fill tests write into Guarded
 * buffers and compare the whole buffer with an expected image, so a stray byte next to the target
 * shows up as well as a wrong one inside it. The arithmetic tests sweep dense input sets and
 * recompute each answer in 64-bit integers. The allocation test instead drives the core library's
 * call counter and failure setting.
 */
#include <gtest/gtest.h>

#include <vector>

#include "common/testutil.h"
#include "core/own.h"

using rvxtest::Guarded;

TEST(Primitives, GuardedChecks) {
  uint8_t b[4];
  int16_t s[4];
  uint16_t u[4] = {1, 2, 3, 4};
  float f[4];
  // The calls run while this array is being initialised, so got already holds each status before
  // the loop starts. Rows with both a null pointer and a length of 0 expect -8, which fixes the
  // order of the checks: pointers first, then length.
  struct Case {
    const char* name;
    RvxStatus got;
    RvxStatus want;
  } cases[] = {
      {"Zero_8u null", ownrj_Zero_8u(nullptr, 0), -8},
      {"Zero_8u 0", ownrj_Zero_8u(b, 0), -6},
      {"Zero_16s -1", ownrj_Zero_16s(s, -1), -6},
      {"Zero_16s null", ownrj_Zero_16s(nullptr, 4), -8},
      {"Zero_32f null", ownrj_Zero_32f(nullptr, 0), -8},
      {"Zero_32f 0", ownrj_Zero_32f(f, 0), -6},
      {"Set_8u null", ownrj_Set_8u(1, nullptr, 1), -8},
      {"Set_8u 0", ownrj_Set_8u(1, b, 0), -6},
      {"Copy_8u src null", ownrj_Copy_8u(nullptr, b, 1), -8},
      {"Copy_8u dst null", ownrj_Copy_8u(b, nullptr, 0), -8},
      {"Copy_8u 0", ownrj_Copy_8u(b, b + 2, 0), -6},
      {"Mul null", ownrj_Mul_16s_I(nullptr, s, 1), -8},
      {"Mul 0", ownrj_Mul_16s_I(s, s, 0), -6},
      {"Div null src", ownrj_DivCRev_16u(nullptr, 1, u, 1), -8},
      {"Div null dst", ownrj_DivCRev_16u(u, 1, nullptr, 1), -8},
      {"Div 0", ownrj_DivCRev_16u(u, 1, u, 0), -6},
      {"DivI null", ownrj_DivCRev_16u_I(1, nullptr, 1), -8},
      {"DivI -5", ownrj_DivCRev_16u_I(1, u, -5), -6},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.name;
  EXPECT_EQ(u[0], 1);  // nothing written by the rejected calls
  EXPECT_EQ(u[3], 4);
}

// Every offset 0..31 and length 0..300: exactly the asked bytes change.
TEST(Primitives, ZeroFillCopyWriteExactlyTheirBytes) {
  std::vector<uint8_t> src(400);
  // Because 7 is odd, the pattern repeats only after 256 bytes and neighbours always differ, so a
  // copy from a shifted source address cannot match by accident.
  for (size_t i = 0; i < src.size(); ++i) src[i] = static_cast<uint8_t>(i * 7 + 3);
  for (int off = 0; off < 32; ++off) {
    for (int len = 0; len <= 300; ++len) {
      for (int op = 0; op < 6; ++op) {
        // The furthest write ends at 31 + 300 = 331, inside the 340 bytes, so an overrun of a few
        // bytes is caught by the image comparison and a longer one is left to the guard check.
        Guarded g(340, 64, 0x5A);
        uint8_t* d = g.data() + off;
        std::vector<uint8_t> want(g.data(), g.data() + g.size());
        // A length of 0 must give -6 from the three functions that return a status. The void
        // helpers leave st at its initial value, so their cases reset wantSt to 0.
        RvxStatus st = rvxStatusOk, wantSt = len < 1 ? -6 : 0;
        switch (op) {
          case 0: st = ownrj_Zero_8u(d, len); break;
          case 1: st = ownrj_Set_8u(0x3C, d, len); break;
          case 2: st = ownrj_Copy_8u(src.data() + 1, d, len); break;
          case 3: ownrj_ZeroBytes(d, len); wantSt = 0; break;
          case 4: ownrj_FillBytes(0xC3, d, len); wantSt = 0; break;
          case 5: ownrj_CopyBytes(src.data() + 3, d, len); wantSt = 0; break;
        }
        ASSERT_EQ(st, wantSt);
        // After a rejected call want stays the snapshot taken beforehand, so the comparison below
        // also proves that nothing was written.
        if (st == 0)
          for (int i = 0; i < len; ++i) {
            uint8_t v = op == 0 || op == 3 ? 0
                        : op == 1          ? 0x3C
                        : op == 4          ? 0xC3
                        : op == 2          ? src[1 + i]
                                           : src[3 + i];
            want[off + i] = v;
          }
        ASSERT_TRUE(std::equal(want.begin(), want.end(), g.data())) << "op " << op << " off " << off << " len " << len;
        ASSERT_TRUE(g.intact());
      }
    }
  }
}

TEST(Primitives, Zero16And32AndFill32AtOddAddresses) {
  for (int off = 0; off < 8; ++off) {
    // Up to 70 elements at offset 7 reach byte 7 + 4 * 70 = 287, which leaves untouched bytes at
    // the end of the 300 to check.
    for (int n = 1; n <= 70; ++n) {
      Guarded g(300, 32, 0xEE);
      ASSERT_EQ(ownrj_Zero_16s(reinterpret_cast<int16_t*>(g.data() + off), n), 0);
      for (int i = 0; i < 300; ++i) ASSERT_EQ(g.data()[i], i >= off && i < off + 2 * n ? 0 : 0xEE);
      ASSERT_TRUE(g.intact());
      Guarded h(300, 32, 0xEE);
      ASSERT_EQ(ownrj_Zero_32f(reinterpret_cast<float*>(h.data() + off), n), 0);
      for (int i = 0; i < 300; ++i) ASSERT_EQ(h.data()[i], i >= off && i < off + 4 * n ? 0 : 0xEE);
      Guarded k(300, 32, 0xEE);
      ownrj_Fill32(0x01020304u, k.data() + off, n);
      for (int i = 0; i < 300; ++i) {
        uint8_t want = 0xEE;
        // The value is stored as 04 03 02 01, so i - off = 0 expects 4 and i - off = 5 expects 4 -
        // 1 = 3.
        if (i >= off && i < off + 4 * n) want = static_cast<uint8_t>(4 - (i - off) % 4);  // little endian
        ASSERT_EQ(k.data()[i], want);
      }
      ASSERT_TRUE(k.intact());
    }
  }
}

TEST(Primitives, CopyIntoOverlappingTailIsAscending) {
  // A destination inside the source range sees bytes it has just written,
  // as a byte-by-byte ascending copy does (a run repeats its first byte).
  uint8_t buf[200];
  for (int i = 0; i < 200; ++i) buf[i] = static_cast<uint8_t>(i);
  ownrj_CopyBytes(buf, buf + 1, 150);
  // The 150 bytes written are buf[1] to buf[150], each taking the 0 just stored before it. A
  // memmove would leave i - 1 there instead, and buf[151] lies past the end.
  for (int i = 0; i <= 150; ++i) EXPECT_EQ(buf[i], 0);
  EXPECT_EQ(buf[151], 151);
}

// The saturating product against exact 64-bit arithmetic, for every pair of
// a dense grid of factors that includes all the extremes, at every count and
// alignment of the vector path.
TEST(Primitives, MulSaturatesExactly) {
  std::vector<int16_t> grid;
  // 255 steps of 257 lead from -32768 to exactly 32767. The list below adds values around the
  // limit: 181 * 181 = 32761 still fits, while 182 * 182 = 33124 must saturate.
  for (int v = -32768; v <= 32767; v += 257) grid.push_back(static_cast<int16_t>(v));
  for (int v : {-32768, -32767, -256, -182, -181, -3, -2, -1, 0, 1, 2, 3, 7, 181, 182, 200, 300, 32767})
    grid.push_back(static_cast<int16_t>(v));
  const size_t n = grid.size();
  std::vector<int16_t> a, b;
  for (size_t i = 0; i < n; ++i)
    for (size_t j = 0; j < n; ++j) {
      a.push_back(grid[i]);
      b.push_back(grid[j]);
    }
  // The product overwrites the second operand, so the call works on a copy and b keeps the factors
  // for the expected value.
  std::vector<int16_t> d = b;
  ASSERT_EQ(ownrj_Mul_16s_I(a.data(), d.data(), static_cast<int>(a.size())), 0);
  for (size_t k = 0; k < a.size(); ++k) {
    int64_t p = int64_t(a[k]) * b[k];
    int64_t want = p > 32767 ? 32767 : p < -32768 ? -32768 : p;
    ASSERT_EQ(d[k], want) << a[k] << " * " << b[k];
  }
  const int16_t s4[] = {-32768, 300, -300, -3}, d4[] = {-32768, 200, 200, 7};
  int16_t r4[4];
  memcpy(r4, d4, sizeof r4);
  ownrj_Mul_16s_I(s4, r4, 4);
  EXPECT_EQ(r4[0], 32767);
  EXPECT_EQ(r4[1], 32767);
  EXPECT_EQ(r4[2], -32768);
  EXPECT_EQ(r4[3], -21);
  // Counts and offsets around the 8-wide path.
  for (int off = 0; off < 8; ++off)
    for (int cnt = 1; cnt < 40; ++cnt) {
      std::vector<int16_t> x(64), y(64), z;
      for (int i = 0; i < 64; ++i) {
        x[i] = static_cast<int16_t>(i * 997 - 30000);
        y[i] = static_cast<int16_t>(i * 131 - 4000);
      }
      z = y;
      ownrj_Mul_16s_I(x.data() + off, z.data() + off, cnt);
      for (int i = 0; i < 64; ++i) {
        int64_t p = int64_t(x[i]) * y[i];
        // Elements outside off to off + cnt must keep their old y value, which catches a vector
        // step that runs past the count.
        int64_t want = (i < off || i >= off + cnt) ? y[i] : p > 32767 ? 32767 : p < -32768 ? -32768 : p;
        ASSERT_EQ(z[i], want);
      }
    }
}

// Reciprocal division over every dividend and every divisor, against exact
// rational arithmetic: round half to even for divisors up to 32768; above
// that the 16-fraction-bit formula is the definition.
TEST(Primitives, DivCRevExhaustive) {
  std::vector<uint16_t> divisors(65536), out(65536);
  for (int d = 0; d < 65536; ++d) divisors[d] = static_cast<uint16_t>(d);
  for (int v = 0; v < 65536; v += (v < 1024 ? 1 : 61)) {
    RvxStatus st = ownrj_DivCRev_16u(divisors.data(), static_cast<uint16_t>(v), out.data(), 65536);
    // Divisor 0 sits at index 0 on each pass, so the status is always the divide-by-zero one, yet
    // the other 65535 quotients must still be computed.
    ASSERT_EQ(st, rvxStatusDivByZero);
    ASSERT_EQ(out[0], v == 0 ? 0 : 65535);
    for (int d = 1; d < 65536; ++d) {
      uint64_t want;
      if (v == 0) {
        want = 0;
      } else if (d <= 32768) {
        uint64_t q = uint64_t(v) / d, r = uint64_t(v) % d;
        // On a tie q & 1 moves an odd quotient up to the even one: 3/2 has q = 1, r = 1 and gives
        // 2, while 5/2 has q = 2 and stays 2.
        want = 2 * r > uint64_t(d) ? q + 1 : 2 * r < uint64_t(d) ? q : q + (q & 1);
      } else {
        uint64_t qq = (uint64_t(v) << 16) / d;
        // For 60000/40000, qq is 98304 with integer part 1, so 98304 + 2 + 32767 = 131073 shifts
        // down to 2. For 20000/40000 the integer part is 0, and 32768 + 32767 = 65535 gives 0.
        want = (qq + 2 * ((qq >> 16) & 1) + 32767) >> 16;
      }
      ASSERT_EQ(out[d], want) << v << "/" << d;
    }
  }
}

TEST(Primitives, DivCRevExamples) {
  uint16_t d3[] = {5, 0, 7}, r3[3] = {9, 9, 9};
  EXPECT_EQ(ownrj_DivCRev_16u(d3, 0, r3, 3), rvxStatusDivByZero);
  // Zero divided by zero yields 0, not the 65535 that a nonzero dividend gets, though the status
  // still reports it.
  EXPECT_EQ(r3[0] + r3[1] + r3[2], 0);
  uint16_t d2[] = {5, 7}, r2[2] = {9, 9};
  EXPECT_EQ(ownrj_DivCRev_16u(d2, 0, r2, 2), rvxStatusOk);
  EXPECT_EQ(r2[0] + r2[1], 0);
  uint16_t e[] = {1, 0, 255, 2}, re[4];
  EXPECT_EQ(ownrj_DivCRev_16u(e, 32768, re, 4), rvxStatusDivByZero);
  EXPECT_EQ(re[0], 32768);
  EXPECT_EQ(re[1], 65535);
  // 32768/255 is about 128.502, so it rounds up.
  EXPECT_EQ(re[2], 129);
  EXPECT_EQ(re[3], 16384);
  uint16_t ties[] = {2, 2, 2}, rt[3];
  uint16_t one = 2;
  ownrj_DivCRev_16u(&one, 1, rt, 1);
  EXPECT_EQ(rt[0], 0);  // 1/2 -> 0
  ownrj_DivCRev_16u(ties, 3, rt, 1);
  EXPECT_EQ(rt[0], 2);  // 3/2 -> 2
  ownrj_DivCRev_16u(ties, 5, rt, 1);
  EXPECT_EQ(rt[0], 2);  // 5/2 -> 2
  uint16_t inplace[] = {1, 0, 255}, sep[3];
  const uint16_t copy[] = {1, 0, 255};
  EXPECT_EQ(ownrj_DivCRev_16u(copy, 32768, sep, 3), ownrj_DivCRev_16u_I(32768, inplace, 3));
  EXPECT_EQ(memcmp(inplace, sep, sizeof sep), 0);
}

TEST(Primitives, MallocWrapsTheCoreLibrary) {
  rvxtest::CoreControls restore;
  int64_t calls = rvxcoreTestAllocCalls();
  EXPECT_EQ(ownrj_Malloc(0), nullptr);
  EXPECT_EQ(ownrj_Malloc(-4), nullptr);
  EXPECT_EQ(rvxcoreTestAllocCalls(), calls);  // never asked for a length below 1
  void* p = ownrj_Malloc(1644);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u);
  memset(p, 0xAB, 1644);
  ownrj_Free(p);
  ownrj_Free(nullptr);
  rvxcoreTestFailAllocAfter(1);
  // The setting lets one more allocation through: this one succeeds and the next must return null.
  void* q = ownrj_Malloc(24);
  EXPECT_NE(q, nullptr);
  EXPECT_EQ(ownrj_Malloc(24), nullptr);
  ownrj_Free(q);
}
