/*
 * Checks adding and subtracting with a limit: the value is changed in place, and the result is 1
 * if it changed and 0 if not, even when the amount was not zero.
 */
#include "ui/common/Clamps.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

TEST(Clamps, AddStopsAtCeilingWithoutWrapping) {
  struct Case {
    int value, amount, ceiling, result, changed;
  };
  // 8 + 4 stops at 10 and counts as a change, while 10 + 4 does not. INT_MAX - 1 + 5 would
  // overflow an int, so the limit has to be tested before the sum is formed.
  const Case cases[] = {
      {3, 4, 10, 7, 1},       {8, 4, 10, 10, 1},           {10, 4, 10, 10, 0},
      {3, 0, 10, 3, 0},       {INT_MAX - 1, 5, INT_MAX, INT_MAX, 1},
      {5, INT_MAX, 100, 100, 1}, {-5, -10, 100, -15, 1},
  };
  for (const Case& c : cases) {
    int v = c.value;
    EXPECT_EQ(ClampedAdd(v, c.amount, c.ceiling), c.changed) << c.value << "+" << c.amount;
    EXPECT_EQ(v, c.result) << c.value << "+" << c.amount;
  }
}

TEST(Clamps, UnsignedAddsDoNotWrapPastTheirWidth) {
  std::uint8_t b = 250;
  EXPECT_EQ(ClampedAddByte(b, 10, 255), 1);
  EXPECT_EQ(b, 255);
  EXPECT_EQ(ClampedAddByte(b, 200, 255), 0);
  EXPECT_EQ(b, 255);
  std::uint16_t s = 65000;
  EXPECT_EQ(ClampedAddShort(s, 1000, 65535), 1);
  EXPECT_EQ(s, 65535);
  std::uint32_t u = 0xFFFFFFF0u;
  EXPECT_EQ(ClampedAddUnsigned(u, 0x20, 0xFFFFFFFFu), 1);
  EXPECT_EQ(u, 0xFFFFFFFFu);
  u = 5;
  // The plain sum would wrap to 4, which is below 99 and would pass a check made after adding.
  EXPECT_EQ(ClampedAddUnsigned(u, 0xFFFFFFFFu, 99), 1);
  EXPECT_EQ(u, 99u);
}

TEST(Clamps, SubStopsAtFloorWithoutWrappingBelowZero) {
  int v = 3;
  EXPECT_EQ(ClampedSub(v, 5, 0), 1);
  EXPECT_EQ(v, 0);
  v = 3;
  EXPECT_EQ(ClampedSub(v, 0, 0), 0);
  EXPECT_EQ(v, 3);
  v = INT_MIN + 2;
  EXPECT_EQ(ClampedSub(v, 10, INT_MIN), 1);
  EXPECT_EQ(v, INT_MIN);

  std::uint8_t b = 3;
  EXPECT_EQ(ClampedSubByte(b, 5, 0), 1);
  EXPECT_EQ(b, 0);
  std::uint16_t s = 10;
  EXPECT_EQ(ClampedSubShort(s, 9, 2), 1);
  EXPECT_EQ(s, 2);
  std::uint32_t u = 1;
  // The plain difference would wrap round to 2, above the floor, and hide the underflow.
  EXPECT_EQ(ClampedSubUnsigned(u, 0xFFFFFFFFu, 0), 1);
  EXPECT_EQ(u, 0u);
  u = 100;
  EXPECT_EQ(ClampedSubUnsigned(u, 30, 10), 1);
  EXPECT_EQ(u, 70u);
}
