/*
 * Turns a unit's raw numbers into what the status page shows: class and status lookups give fixed
 * strings, while ability values are divided by level and mapped to chart pixels.
 */
#include "camp/status/StatusTexts.h"

#include "world/records/CharaRecord.h"

const char* const LineageNames[LineageCount] = {
    "人型", "妖精、妖魔", "ジャム", "昆虫", "下等生物、化物系", "野獣", "魔獣", "無機質", "アンデッド", "幽体", "植物", "悪魔",
};

const char* LineageName(int unitClass) {
  return unitClass >= 0 && unitClass < LineageCount ? LineageNames[unitClass] : UnknownValueText;
}

const char* StatusName(int statusWord) {
  static const struct {
    int bit;
    const char* name;
  } kNames[] = {{512, "死亡"}, {256, "瀕死"}, {128, "石化"}, {64, "睡眠"}, {32, "麻痺"},
                {16, "恐慌"},  {8, "泥酔"},   {4, "魅了"},   {2, "病毒"},  {1, "呪封"}};
  // The table runs from the highest bit down and the first match wins, so 66 (64 + 2) reads as 睡眠,
  // not 病毒.
  for (const auto& n : kNames)
    if (statusWord & n.bit) return n.name;
  return "正常";
}

int ChartIndex(int value, int level) {
  const int r = value / (level > 0 ? level : 1);
  // At level 5 a value of 54 gives 10, while 55 and above give 11, the axis end.
  return r <= 10 ? (r < 0 ? 0 : r) : 11;
}

std::array<ChartPoint, ChartAxes> AbilityChartPoints(const UnitRecord& unit) {
  // Must keep the axis order of ChartEnds, clockwise from the top.
  static constexpr int kAxisValues[ChartAxes] = {ValMaxHp, ValStrength, ValInsight, ValCharm,
                                                 ValMaxMp, ValIntelligence, ValDexterity, ValAgility};
  std::array<ChartPoint, ChartAxes> points{};
  const int level = UnitLevel(unit);
  for (int a = 0; a < ChartAxes; ++a) points[a] = ChartPointOf(a, ChartIndex(unit.effective[kAxisValues[a]], level));
  return points;
}
