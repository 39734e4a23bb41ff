#pragma once
// The words of the status page: lineage names by class, status names by the
// highest set status bit, and the eight ability chart points of a member.

#include <array>
#include <cstdint>

struct UnitRecord;

inline constexpr int LineageCount = 12;
extern const char* const LineageNames[LineageCount];
// The lineage name of a class byte; "？？" for an unknown class.
const char* LineageName(int unitClass);
// The name of the highest set status bit of the word, "正常" when none.
const char* StatusName(int statusWord);
inline constexpr const char* UnknownValueText = "？？";

struct ChartPoint {
  int x, y;
};
inline constexpr int ChartAxes = 8;
inline constexpr int ChartSteps = 12;
inline constexpr ChartPoint ChartCentre = {843, 291};
// The outer end of each axis, clockwise from the top.
inline constexpr ChartPoint ChartEnds[ChartAxes] = {{843, 220}, {891, 242}, {913, 291}, {891, 339},
                                                   {843, 361}, {794, 339}, {772, 291}, {794, 242}};

// Point `step` (0 centre to 11 end) of an axis: spaced evenly, in whole pixels.
constexpr ChartPoint ChartPointOf(int axis, int step) {
  auto along = [step](int from, int to) {
    const int d = (to - from) * step * 2;
    return from + (d >= 0 ? (d + 11) / 22 : -((-d + 11) / 22));
  };
  return {along(ChartCentre.x, ChartEnds[axis].x), along(ChartCentre.y, ChartEnds[axis].y)};
}

// The index on an axis of a value for a level: v / level, 11 above 10. A
// level of 0 counts as 1.
int ChartIndex(int value, int level);
// The eight chart points of a unit from its effective values: maximum HP,
// strength, insight, charm, maximum MP, intelligence, dexterity, agility.
std::array<ChartPoint, ChartAxes> AbilityChartPoints(const UnitRecord& unit);
