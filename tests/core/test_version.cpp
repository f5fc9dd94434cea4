/*
 * Pins down what the library reports about itself: the version record, its agreement with the
 * header's macros, and the numbers behind the status names. A version bump therefore has to change
 * the header, the record and the literals here together.
 */
#include <gtest/gtest.h>
#include <string.h>

#include "rvxj.h"

TEST(Version, RecordIsConstantAndExact) {
  const RvxLibVersion* v = rvxjGetLibVersion();
  ASSERT_NE(v, nullptr);
  // A repeated call must return the same address, not a fresh copy.
  EXPECT_EQ(v, rvxjGetLibVersion());
  EXPECT_EQ(v->versionMajor, 7);
  EXPECT_EQ(v->versionMinor, 0);
  EXPECT_EQ(v->buildNumber, 205);
  EXPECT_EQ(v->buildRevision, 982);
  // Comparing four bytes also checks both trailing zeros, which a string comparison would not
  // reach.
  EXPECT_EQ(memcmp(v->cpuCode, "mx\0\0", 4), 0);
  EXPECT_STREQ(v->libraryName, "rvxjmx-7.0.dll");
  EXPECT_STREQ(v->versionText, "7.0 build 205.7");
  EXPECT_STREQ(v->buildDateText, "Jul 11 2010");
}

TEST(Version, HeaderMacrosMatchTheRecord) {
  const RvxLibVersion* v = rvxjGetLibVersion();
  EXPECT_EQ(RVXJ_VERSION_MAJOR, v->versionMajor);
  EXPECT_EQ(RVXJ_VERSION_MINOR, v->versionMinor);
  EXPECT_EQ(RVXJ_VERSION_BUILD, v->buildNumber);
  EXPECT_EQ(RVXJ_VERSION_REVISION, v->buildRevision);
}

TEST(Version, StatusCodes) {
  // The numeric values are part of the binary interface.
  const std::pair<int, int> codes[] = {
      {rvxStatusOk, 0},           {rvxStatusDivByZero, 6},       {rvxStatusOddSize, 35},
      {rvxStatusBadArgument, -5}, {rvxStatusBadSize, -6},        {rvxStatusOutOfRange, -7},
      {rvxStatusNullPointer, -8}, {rvxStatusNoMemory, -9},       {rvxStatusBadStep, -14},
      {rvxStatusBadState, -17},   {rvxStatusHuffmanBufferEnd, -62},
      {rvxStatusHuffmanCodeError, -63}, {rvxStatusBadHuffmanTable, -64},
      {rvxStatusCorruptCodeBlock, -112}, {rvxStatusBadPassIndex, -113},
      {rvxStatusPackBitsBufferEnd, -124}, {rvxStatusNotAttached, -180},
      {rvxStatusUnsupportedMode, -9999}};
  // Storing the enumerators as int makes this a comparison of plain numbers, so renumbering one
  // fails here.
  for (auto [have, want] : codes) EXPECT_EQ(have, want);
  static_assert(sizeof(RvxiRoiSize) == 8, "RvxiRoiSize is one 64-bit value");
}
