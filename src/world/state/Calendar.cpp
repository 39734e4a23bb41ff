/*
 * Derives the date from one counter, the header's clock. Calendar draws the length of months and
 * years, the start date and the month names; ClockDate then turns clock units into a date by
 * division. AdvanceTime moves the clock, has UpdateDate refresh the stored date, and only then
 * runs the hooks, some of them just when a day boundary is crossed. Month texts are built from
 * name indexes, where 255 stands for no name.
 */
#include "world/state/Calendar.h"

#include <cstring>

#include "edition/Edition.h"
#include "world/letters/Letters.h"
#include "world/gen/ScenarioServices.h"
#include "world/records/GameHeader.h"
#include "world/tables/CharaTable.h"
#include "world/state/MemberReactions.h"
#include "world/state/Party.h"
#include "world/state/PartyExp.h"
#include "world/state/Unit.h"
#include "world/common/GameRandom.h"

namespace {

const char* const kMonthNames[MonthNameCount] = {"赤", "青", "白", "黄", "緑", "紫", "灰", "銀", "金",
                                                 "朱", "紅", "黒", "茜", "銅", "水", "炎", "蒼", "碧",
                                                 "翠", "緋", "氷", "萌", "丹", "香", "鉛"};

// Builds "<name>の月" or "<name>と<second>の月" into out (11 bytes).
void BuildMonthText(int nameIndex, bool isDouble, char* out) {
  // The strcat calls need the zeroed buffer. The longest text has five characters, which fit the
  // 11 bytes with their terminator only while each character takes two bytes.
  std::memset(out, 0, 11);
  if (nameIndex < 0 || nameIndex >= MonthNameCount) return;
  std::strcat(out, kMonthNames[nameIndex]);
  const int second = g_GameHeader.secondNameIndex;
  if (isDouble && second < MonthNameCount) {
    std::strcat(out, "と");
    std::strcat(out, kMonthNames[second]);
  }
  std::strcat(out, "の月");
}

int NameIndexOfMonth(int month) {
  // 255 fails the range check in BuildMonthText and gives an empty text. Months past the end of a
  // shorter year hold 255 too, so they come out the same way.
  if (month < 1 || month > 13) return 255;
  return g_GameHeader.monthNameIndex[month - 1];
}

// The double month after `years` more years: +2 a year, wrapped by the
// number of months each time it passes it.
int AdvanceDoubleMonth(int doubleMonth, std::uint32_t years, int months) {
  for (std::uint32_t y = 0; y < years; ++y) {
    // With 11 months, double month 10 becomes 12 and wraps to 1, then moves to 3. One subtraction
    // is enough because a drawn year has at least 10 months.
    doubleMonth += 2;
    if (doubleMonth > months) doubleMonth -= months;
  }
  return doubleMonth;
}

}  // namespace


void Calendar() {
  GameHeader& h = g_GameHeader;
  h.unitsPerDay = UnitsPerDay;
  for (int i = 0; i < 4; ++i) h.nextPartMarks[i] = 200 * i;
  // The lengths of year and month are drawn first because the start date and the double month are
  // drawn within them.
  h.monthsPerYear = static_cast<std::uint16_t>(10 + Random() % 4);
  h.daysPerMonth = static_cast<std::uint16_t>(20 + Random() % 10);
  h.startYear = static_cast<std::uint16_t>(300 + Random() % 500);
  h.startMonth = static_cast<std::uint16_t>(1 + Random() % h.monthsPerYear);
  h.startDay = static_cast<std::uint16_t>(1 + Random() % h.daysPerMonth);
  const int d = 1 + Random() % h.monthsPerYear;
  h.firstDoubleMonth = static_cast<std::uint16_t>(d);
  h.doubleMonth = static_cast<std::uint16_t>(d);
  h.clock = 0;
  h.partOfDay = 0;
  h.year = h.startYear;
  h.month = h.startMonth;
  h.day = h.startDay;

  std::memset(h.eraName, 0, sizeof h.eraName);
  std::strncpy(h.eraName, MainWorldName(), 6);
  std::memset(h.monthText, 0, sizeof h.monthText);
  std::memset(h.monthNameIndex, 255, sizeof h.monthNameIndex);
  h.secondNameIndex = 255;

  bool taken[MonthNameCount] = {};
  // Draws one name more than there are months; the extra one is the second name of the double
  // month. m moves on only when an unused name turns up, and the loop ends because at most 14 of
  // the 25 names are needed.
  for (int m = 1; m <= h.monthsPerYear + 1;) {
    const int index = Random() % MonthNameCount;
    if (taken[index]) continue;
    taken[index] = true;
    if (m <= h.monthsPerYear) h.monthNameIndex[m - 1] = static_cast<std::uint8_t>(index);
    else h.secondNameIndex = static_cast<std::uint8_t>(index);
    ++m;
  }
  MonthTextOf(h.month, h.monthText);
}

int ClockDate(std::uint32_t clock, int* year, int* month, int* day) {
  const GameHeader& h = g_GameHeader;
  const std::uint32_t months = h.monthsPerYear;
  const std::uint32_t days = h.daysPerMonth;
  if (months == 0 || days == 0) return 0;
  // Shifts the clock so that t counts from day 1 of month 1 of the start year. With 20-day months
  // and a start on day 5 of month 3, clock 0 gives t = 800 * 44 = 35200: 35200 / 16000 is 2, so
  // month 3, and 44 % 20 is 4, so day 5.
  const std::uint32_t t = clock + UnitsPerDay * ((h.startMonth - 1u) * days + h.startDay - 1u);
  *year = static_cast<std::uint16_t>(h.startYear + t / (months * days * UnitsPerDay));
  *month = static_cast<std::uint16_t>(((t / (days * UnitsPerDay)) % 65536) % months + 1);
  *day = static_cast<std::uint16_t>(((t / UnitsPerDay) % 65536) % days + 1);
  return 1;
}

void UpdateDate() {
  GameHeader& h = g_GameHeader;
  for (int i = 0; i < 4; ++i) {
    const std::uint32_t mark = static_cast<std::uint32_t>(h.nextPartMarks[i]);
    if (mark < h.clock) {
      const std::uint32_t behind = h.clock - mark;
      // Moves the mark on by whole days to the first moment not before the clock, so it keeps its
      // own part of the day. Mark 200 at clock 1900 is 1700 behind, rounds up to three days and
      // becomes 2600.
      h.nextPartMarks[i] = static_cast<std::int32_t>(mark + (behind + UnitsPerDay - 1) / UnitsPerDay * UnitsPerDay);
    }
  }
  h.partOfDay = static_cast<std::uint8_t>(static_cast<std::uint16_t>(h.clock % UnitsPerDay) / UnitsPerPartOfDay);
  const std::uint16_t oldYear = h.year;
  const std::uint16_t oldMonth = h.month;
  int year, month, day;
  // A calendar never drawn has no months: the date stays where it is.
  if (!ClockDate(h.clock, &year, &month, &day)) return;
  h.year = static_cast<std::uint16_t>(year);
  h.month = static_cast<std::uint16_t>(month);
  h.day = static_cast<std::uint16_t>(day);
  // The double month has to move before the text is rebuilt, because MonthTextOf compares the
  // month with it.
  if (h.year != oldYear) h.doubleMonth = static_cast<std::uint16_t>(AdvanceDoubleMonth(h.doubleMonth, 1, static_cast<int>(h.monthsPerYear)));
  if (h.month != oldMonth) MonthTextOf(h.month, h.monthText);
}

void AdvanceTime(std::uint32_t n, int regenerate) {
  GameHeader& h = g_GameHeader;
  // Worked out before the clock moves: 750 units into the day plus 60 reaches 800, so a day
  // begins. The sum is 64-bit so a large n cannot wrap. The daily block runs once per call,
  // however many days n spans.
  const bool newDay = (h.clock % UnitsPerDay) + static_cast<std::uint64_t>(n) >= UnitsPerDay;
  h.clock += n;
  UpdateDate();
  if (newDay) {
    h.sleptToday = 0;
    WageGrowth();
    RelationDrift();
  }
  AgeUpdate();
  if (regenerate) PeriodicRegen();
  WardCountdown(n);
  ArrivalsTick(n);
  UpdateLetters(n);
}

void MonthTextOf(int month, char* out) {
  BuildMonthText(NameIndexOfMonth(month), month == g_GameHeader.doubleMonth, out);
}

const char* DateText(int month) {
  // Each call overwrites this buffer, so a caller that needs two texts at once must copy the
  // first.
  static char text[11];
  MonthTextOf(month, text);
  return text;
}

void MonthTextAt(std::uint32_t time, char* out) {
  const GameHeader& h = g_GameHeader;
  const std::uint32_t months = h.monthsPerYear;
  const std::uint32_t days = h.daysPerMonth;
  if (months == 0 || days == 0) {
    std::memset(out, 0, 11);
    return;
  }
  // Here time 0 is the first day of month 1, not the start date as in ClockDate. The double month
  // is replayed from firstDoubleMonth, since the header's doubleMonth belongs to the current year
  // only.
  const std::uint32_t years = time / (UnitsPerDay * days * months);
  const int doubleMonth = AdvanceDoubleMonth(h.firstDoubleMonth, years, static_cast<int>(months));
  const int m = static_cast<int>((time / (UnitsPerDay * days)) % months);
  BuildMonthText(NameIndexOfMonth(m + 1), m + 1 == doubleMonth, out);
}

void AgeUpdate() {
  const GameHeader& h = g_GameHeader;
  const std::uint32_t year = static_cast<std::uint32_t>(h.monthsPerYear) * h.daysPerMonth * UnitsPerDay;
  if (year == 0) return;
  for (int id = 0; id < CharaCount; ++id) {
    CharaRecord* c = GetCharaRecord(id);
    if (c == nullptr || id == 1 || c->state == 0 || c->state == 1 || c->state == 5) continue;
    // The age is recomputed from startAge at every call, so repeated calls add nothing. With a
    // year of 160000 units, clock 400000 and birthday 50000, a start age of 17 gains 2 full years
    // and, as the remaining 80000 is past the birthday, one more: 20.
    std::uint32_t age = c->unit.startAge + h.clock / year;
    if (h.clock % year > c->unit.birthday) ++age;
    // An age is one byte: a very long game keeps the oldest age.
    c->unit.age = static_cast<std::uint8_t>(age > 255 ? 255 : age);
  }
}

void WageGrowth() {
  for (int slot = 1; slot < 5; ++slot) {
    UnitRecord* u = GetPartySlotUnit(slot);
    if (u == nullptr) continue;
    // Added in 64 bits so that the sum can be capped at INT32_MAX instead of overflowing. Slot 0
    // draws no wages here.
    const std::int64_t wages = static_cast<std::int64_t>(u->wages) + WageIncrement(UnitLevel(*u));
    u->wages = static_cast<std::int32_t>(wages > INT32_MAX ? INT32_MAX : wages);
  }
}

void RelationDrift() {
  for (int i = 0; i < 5; ++i) {
    const int a = PartyMember(i);
    if (a == 0xffff) continue;
    for (int j = 0; j < 5; ++j) {
      const int b = PartyMember(j);
      if (j == i || b == 0xffff) continue;
      // Takes a party slot first and a character id second. Each ordered pair is tested by the
      // first member's own rival and group, so a can lose a point towards b while b loses none
      // towards a.
      const int match = MatchEquipKind(i, b);
      if (match == MatchRival) AddRelation(a, b, -1);
      else if (match == MatchGroup) AddRelation(a, b, 1);
    }
  }
}

void PeriodicRegen() {
  UnitRecord* hero = GetPartySlotUnit(0);
  for (int slot = 0; slot < 5; ++slot) {
    UnitRecord* u = GetPartySlotUnit(slot);
    if (u == nullptr) continue;
    // Any status bit stops the regeneration unless bit 256 is set as well; the buff and status
    // ticks below run either way. Sums are made in int and capped at the maximum before they go
    // back into 16 bits.
    if (u->status == 0 || (u->status & 256)) {
      const int hp = u->working[ValHp] + HpRegenAmount(u);
      u->working[ValHp] = static_cast<std::uint16_t>(hp > u->working[ValMaxHp] ? u->working[ValMaxHp] : hp);
      const int mp = u->working[ValMp] + PeriodicMpRegen(u);
      u->working[ValMp] = static_cast<std::uint16_t>(mp > u->working[ValMaxMp] ? u->working[ValMaxMp] : mp);
    }
    TickTimedBuffs(u);
    const std::uint16_t t = UnitTemplateNumber(*u);
    // Units of these two templates draw one hit point from the member in slot 0 while they are
    // below their maximum; the giver never drops below 1 by this.
    if ((t == 190 || t == 332) && hero != nullptr && hero != u && u->working[ValHp] < u->working[ValMaxHp] &&
        hero->working[ValHp] > 1) {
      ++u->working[ValHp];
      --hero->working[ValHp];
    }
    TickUnitStatus(u);
  }
}

void WardCountdown(std::uint32_t n) {
  const std::int32_t ward = g_PartyRecord.encounterWard;
  // Comparing before subtracting keeps the ward from going negative: 50 less 30 leaves 20, while
  // 50 less 80 ends at 0.
  if (ward > 0)
    g_PartyRecord.encounterWard = n >= static_cast<std::uint32_t>(ward) ? 0 : ward - static_cast<std::int32_t>(n);
}
