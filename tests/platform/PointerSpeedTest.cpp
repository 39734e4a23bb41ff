#include <gtest/gtest.h>

#include "platform/Input.h"

namespace {

plat::PointerSpeed Speed(int threshold1, int threshold2, int acceleration) {
  plat::PointerSpeed s;
  s.desktop = false;
  s.threshold1 = threshold1;
  s.threshold2 = threshold2;
  s.acceleration = acceleration;
  return s;
}

TEST(PointerSpeed, MotionIsDoubledPastEachThresholdPerAxis) {
  struct Case {
    plat::PointerSpeed speed;
    int dx, dy;
    int wantX, wantY;
  } cases[] = {
      {plat::PointerSpeed{}, 40, -40, 40, -40},  // the desktop's own: untouched
      {Speed(0, 0, 0), 40, -40, 40, -40},        // no acceleration at all
      {Speed(7, 0, 1), 7, -7, 7, -7},            // at the threshold: not yet
      {Speed(7, 0, 1), 8, -3, 16, -3},           // each axis on its own
      {Speed(7, 0, 1), -30, 30, -60, 60},        // level 1 never doubles twice
      {Speed(4, 12, 2), 5, 12, 10, 24},
      {Speed(4, 12, 2), 13, -13, 52, -52},
      {Speed(4, 6, 2), 0, 7, 0, 28},
  };
  for (const Case& c : cases) {
    int dx = c.dx, dy = c.dy;
    plat::AcceleratePointerMotion(c.speed, dx, dy);
    EXPECT_EQ(dx, c.wantX) << c.dx << "," << c.dy;
    EXPECT_EQ(dy, c.wantY) << c.dx << "," << c.dy;
  }
}

}  // namespace
