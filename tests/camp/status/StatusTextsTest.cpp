// The status page's words and the ability chart.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "camp/status/StatusTexts.h"
#include "world/records/CharaRecord.h"

namespace {

// With several status bits set only the highest one is named: 2 | 64 reads as 64, and 512 | 1 as
// 512. Bit 1024 has no name, so it reads like 0. Class 11 still has a name; 12 and 255 both give
// question marks.
TEST(StatusTexts, HighestStatusBitWinsAndUnknownClassesShowQuestionMarks) {
  EXPECT_STREQ(StatusName(2 | 64), "睡眠");
  EXPECT_STREQ(StatusName(0), "正常");
  EXPECT_STREQ(StatusName(1024), "正常");
  EXPECT_STREQ(StatusName(512 | 1), "死亡");
  EXPECT_STREQ(LineageName(11), "悪魔");
  EXPECT_STREQ(LineageName(12), "？？");
  EXPECT_STREQ(LineageName(255), "？？");
}

TEST(StatusTexts, ChartPointsRunFromTheCentreToTheEndsEvenly) {
  for (int a = 0; a < ChartAxes; ++a) {
    EXPECT_EQ(ChartPointOf(a, 0).x, ChartCentre.x);
    EXPECT_EQ(ChartPointOf(a, 0).y, ChartCentre.y);
    EXPECT_EQ(ChartPointOf(a, 11).x, ChartEnds[a].x);
    EXPECT_EQ(ChartPointOf(a, 11).y, ChartEnds[a].y);
    for (int s = 1; s < ChartSteps; ++s) {
      // Each step moves outward by at most 7 pixels a coordinate, never back.
      const ChartPoint p = ChartPointOf(a, s - 1), q = ChartPointOf(a, s);
      EXPECT_LE(std::abs(q.x - p.x), 7);
      EXPECT_LE(std::abs(q.y - p.y), 7);
      EXPECT_GE(std::abs(q.x - ChartCentre.x) + std::abs(q.y - ChartCentre.y),
                std::abs(p.x - ChartCentre.x) + std::abs(p.y - ChartCentre.y));
    }
  }
  // The top axis: 71 pixels in 11 steps.
  EXPECT_EQ(ChartPointOf(0, 1).y, 291 - 6);
  // The step is multiplied before the division: 5 * 71 / 11 gives 32, while five whole steps of 6
  // would give only 30.
  EXPECT_EQ(ChartPointOf(0, 5).y, 291 - 32);
}

TEST(StatusTexts, ChartIndexByValueOverLevel) {
  struct Case {
    // The index is the whole part of value / level, held at 11: 109 / 10 stays at 10, 110 / 10
    // reaches 11 and 999 / 1 stops there.
    int value, level, index;
  } cases[] = {{9, 10, 0}, {10, 10, 1}, {100, 10, 10}, {109, 10, 10}, {110, 10, 11}, {999, 1, 11}, {5, 0, 5}};
  for (const Case& c : cases) EXPECT_EQ(ChartIndex(c.value, c.level), c.index) << c.value << "/" << c.level;
  UnitRecord u;
  std::memset(&u, 0, sizeof u);
  SetUnitLevelByte(u, 0);  // a damaged level counts as 1
  u.effective[ValMaxHp] = 3;
  u.effective[ValStrength] = 50;
  const auto points = AbilityChartPoints(u);
  EXPECT_EQ(points[0].y, ChartPointOf(0, 3).y);
  EXPECT_EQ(points[1].x, ChartEnds[1].x);
  // This value is still 0 from the memset, so its point lies on the centre.
  EXPECT_EQ(points[2].x, ChartCentre.x);
}

}  // namespace
