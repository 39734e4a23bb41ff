/*
 * Drives AdvanceTime over small made-up calendars and checks what it leaves in g_GameHeader and in
 * the character records. SetCalendar has to come first in a test, because it resets the header
 * that holds the clock, the date and the month text. A day is 800 units in four parts of 200, and
 * crossing into a new one also settles wages and the slept flag.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "world/records/GameHeader.h"
#include "world/state/Calendar.h"
#include "world/tables/CharaTable.h"
#include "world/state/Party.h"

namespace {

// A calendar starting on day 1 of month 1 of year 500.
void SetCalendar(int months, int days, int doubleMonth) {
  ResetGameHeader();
  GameHeader& h = g_GameHeader;
  h.unitsPerDay = 800;
  for (int i = 0; i < 4; ++i) h.nextPartMarks[i] = 200 * i;
  h.monthsPerYear = static_cast<std::uint16_t>(months);
  h.daysPerMonth = static_cast<std::uint16_t>(days);
  h.startYear = h.year = 500;
  h.startMonth = h.month = 1;
  h.startDay = h.day = 1;
  h.firstDoubleMonth = h.doubleMonth = static_cast<std::uint16_t>(doubleMonth);
  // Entries past the last month get 255; the loop fills 14, so months must not exceed that.
  for (int m = 0; m < 14; ++m) h.monthNameIndex[m] = m < months ? static_cast<std::uint8_t>(m) : 255;
  h.secondNameIndex = 24;
}

class CalendarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AllocCharaTable();
  }
};

TEST_F(CalendarTest, DayMonthAndYearRollOver) {
  SetCalendar(13, 29, 5);
  AdvanceTime(799, 0);
  EXPECT_EQ(+g_GameHeader.day, 1);
  EXPECT_EQ(+g_GameHeader.partOfDay, 3);
  AdvanceTime(1, 0);
  EXPECT_EQ(+g_GameHeader.day, 2);
  EXPECT_EQ(+g_GameHeader.partOfDay, 0);

  // The clock stands at 800, and 21,600 more makes 22,400, which is 28 full days.
  AdvanceTime(800 * 28 - 800, 0);  // to day 29
  EXPECT_EQ(+g_GameHeader.day, 29);
  EXPECT_EQ(+g_GameHeader.month, 1);
  AdvanceTime(800, 0);
  EXPECT_EQ(+g_GameHeader.day, 1);
  EXPECT_EQ(+g_GameHeader.month, 2);
  EXPECT_STREQ(g_GameHeader.monthText, "青の月");

  // A year of 13 months of 29 days is 301,600 units.
  AdvanceTime(301600 - 1 - g_GameHeader.clock, 0);
  EXPECT_EQ(+g_GameHeader.year, 500);
  AdvanceTime(1, 0);
  EXPECT_EQ(+g_GameHeader.year, 501);
  EXPECT_EQ(+g_GameHeader.month, 1);
  EXPECT_EQ(+g_GameHeader.day, 1);
}

TEST_F(CalendarTest, DoubleMonthMovesOnByTwoAndWraps) {
  // In a year of 10 months, 9 + 2 = 11 wraps to 1 and 10 + 2 = 12 wraps to 2.
  for (auto [start, after] : {std::pair{9, 1}, std::pair{10, 2}, std::pair{3, 5}}) {
    SetCalendar(10, 20, start);
    AdvanceTime(10 * 20 * 800, 0);
    EXPECT_EQ(+g_GameHeader.doubleMonth, after) << "from " << start;
  }
  SetCalendar(10, 20, 3);
  // Five two-byte characters and a terminator fill this exactly.
  char text[11];
  MonthTextOf(3, text);
  EXPECT_STREQ(text, "白と鉛の月");
  MonthTextOf(4, text);
  EXPECT_STREQ(text, "黄の月");
  // The month text of any moment: month 5 of the second year is a double month.
  MonthTextAt(10 * 20 * 800 + 4 * 20 * 800, text);
  // The clock is still at the start, so the double month has to come from the moment asked about:
  // 3 in the first year, 5 in the second.
  EXPECT_STREQ(text, "緑と鉛の月");
}

TEST_F(CalendarTest, CrossingADayRunsTheDailyHooksOnce) {
  SetCalendar(10, 20, 1);
  CharaRecord* hero = GetCharaRecord(0);
  CharaRecord* mate = GetCharaRecord(7);
  hero->state = mate->state = CharaPresent;
  SetTplByte(mate->unit, tpl::Level, 3);
  PartyAdd(0, 0);
  PartyAdd(1, 7);
  g_GameHeader.sleptToday = 1;

  AdvanceTime(700, 0);
  EXPECT_EQ(+mate->unit.wages, 0);
  EXPECT_EQ(+g_GameHeader.sleptToday, 1);
  AdvanceTime(1600, 0);  // one check however far the clock moves
  // The clock went from 700 to 2300, over two day boundaries, yet the level 3 member is owed one
  // wage of 9 and not 18.
  EXPECT_EQ(+mate->unit.wages, 9);
  EXPECT_EQ(+g_GameHeader.sleptToday, 0);
  EXPECT_EQ(+g_GameHeader.day, 3);
  // Day 3 began at 1600, so the next part 0 begins at 2400.
  EXPECT_EQ(+g_GameHeader.nextPartMarks[0], 2400);
}

TEST_F(CalendarTest, AgesGrowButNeverWrapAndCharacterOneNeverAges) {
  SetCalendar(10, 20, 1);
  CharaRecord* old = GetCharaRecord(7);
  CharaRecord* adversary = GetCharaRecord(1);
  old->state = adversary->state = CharaPresent;
  old->unit.startAge = 250;
  adversary->unit.startAge = adversary->unit.age = 30;
  const std::uint32_t year = 10 * 20 * 800;
  AdvanceTime(year * 3 + 5, 0);
  EXPECT_EQ(+old->unit.age, 254);  // three years, plus one past the birthday 0
  AdvanceTime(year * 10, 0);
  // Ten more years would make 264, which a wrapped byte would show as 8.
  EXPECT_EQ(+old->unit.age, 255);
  EXPECT_EQ(+adversary->unit.age, 30);
}

}  // namespace
