/*
 * Draws the calendar one year to a page and lets the player turn the pages until it is closed.
 * CalendarFill works out a page's title, months and marked month from the game header without
 * touching the display. CalendarScreen keeps one set of sprites and rewrites their texts from a
 * fresh CalendarPage after each turn.
 */
#include "camp/keys/CalendarScreen.h"

#include <cstdio>
#include <cstring>

#include "camp/screen/CampTitle.h"
#include "engine/common/TaskScheduler.h"
#include "engine/display/SpriteHandle.h"
#include "world/records/GameHeader.h"
#include "ui/menu/MenuTable.h"
#include "ui/lists/ListDrawers.h"
#include "ui/menu/ChooseFamily.h"
#include "ui/menu/MenuHighlight.h"
#include "ui/menu/MenuHover.h"
#include "ui/menu/MenuLayout.h"
#include "ui/menu/MenuSprites.h"
#include "ui/menu/RowDrawers.h"
#include "world/lists/ListEntry.h"
#include "world/state/Calendar.h"

namespace {

constexpr int FirstColumnX = 280;
constexpr int SecondColumnX = 544;
constexpr int MonthsInFirstColumn = 8;
constexpr int CalendarRowTopY = 128;
constexpr int DaysOffsetX = 128;
constexpr int CalendarPriority = 5000;
constexpr int PlainStyle = 0;
constexpr int MarkedStyle = 1;

// Beside the page buttons.
const MenuTable kCalendarMenu{ColumnRow(9, "戻る")};

struct CalendarSprites {
  // All start as null, so the cleanup can go through the full arrays however many months were
  // created.
  SpriteHandle* names[CalendarMaxMonths] = {};
  SpriteHandle* days[CalendarMaxMonths] = {};
};

int MonthX(int i) { return i < MonthsInFirstColumn ? FirstColumnX : SecondColumnX; }
// The second column starts again at the top: month index 8 stands beside index 0.
int MonthY(int i) { return CalendarRowTopY + MenuRowStep * (i < MonthsInFirstColumn ? i : i - MonthsInFirstColumn); }

void SetCalendarText(SpriteHandle* s, int font, const char* text, int x, int y) {
  if (s == nullptr) return;
  SetSpriteTextAt(s, font, text, static_cast<int>(std::strlen(text)), x, y);
}

}  // namespace

void CalendarFill(int page, CalendarPage* out) {
  std::memset(out, 0, sizeof *out);
  // Set after the clearing, because 0 would mark the first month. An early return below thus
  // leaves no months and no mark.
  out->marked = -1;
  const GameHeader& h = g_GameHeader;
  // One byte more than the field, so the era name is terminated even when it fills the field.
  char era[sizeof h.eraName + 1] = {};
  std::memcpy(era, h.eraName, sizeof h.eraName);
  std::snprintf(out->title, sizeof out->title, "%s暦%4d年", era, h.year + page);
  // The products below are formed in 64 bits so that long games do not overflow them.
  const std::uint64_t f = h.daysPerMonth, g = h.monthsPerYear;
  const std::uint64_t units = h.unitsPerDay > 0 ? static_cast<std::uint64_t>(h.unitsPerDay) : 0;
  // A damaged calendar (no months, days or day length) shows no months.
  if (f == 0 || g == 0 || units == 0) return;
  const std::uint64_t startMonth = h.startMonth > 0 ? h.startMonth : 1;
  const std::uint64_t startDay = h.startDay > 0 ? h.startDay : 1;
  // Time since the start of the first year: the clock plus the days before the start date. With 24
  // units a day, 30 days a month and a start on day 5 of month 3, the offset is 24 * (30 * 2 + 4)
  // = 1536.
  const std::uint64_t now = h.clock + units * (f * (startMonth - 1) + startDay - 1);
  const std::uint64_t years = now / (f * g * units);
  // Capped at the size of the page's arrays.
  out->months = static_cast<int>(g < CalendarMaxMonths ? g : CalendarMaxMonths);
  for (int i = 0; i < out->months; ++i) {
    // The first moment of month i in the year shown, counted from the same origin as `now`;
    // MonthTextAt turns it into the month's name.
    const std::uint64_t at = f * units * (static_cast<std::uint64_t>(i) + g * (static_cast<std::uint64_t>(page) + years));
    char name[16] = {};
    MonthTextAt(static_cast<std::uint32_t>(at), name);
    std::snprintf(out->names[i], sizeof out->names[i], "%s", name);
    std::snprintf(out->days[i], sizeof out->days[i], "%2d～%2d日", 1, static_cast<int>(f));
  }
  // Whole months elapsed, reduced to the month within the year. An offset of 1536 with 720 units a
  // month gives index 2, the third month. Later pages show other years and carry no mark.
  if (page == 0) out->marked = static_cast<int>((now / (f * units)) % g);
}

void CalendarScreen() {
  CalendarSprites sprites;
  CalendarPage shown;
  // Page 0 is filled once beforehand just to learn how many sprites are needed; the month count
  // does not depend on the page.
  CalendarFill(0, &shown);
  for (int i = 0; i < shown.months; ++i) {
    CreateSprite(&sprites.names[i]);
    CreateSprite(&sprites.days[i]);
  }
  int page = 0;
  for (;;) {
    CalendarPage p;
    CalendarFill(page, &p);
    SetCampTitle(CampTitleCell, p.title);
    for (int i = 0; i < p.months && i < shown.months; ++i) {
      const int font = i == p.marked ? MarkedStyle : PlainStyle;
      SetCalendarText(sprites.names[i], font, p.names[i], MonthX(i), MonthY(i));
      SetCalendarText(sprites.days[i], font, p.days[i], MonthX(i) + DaysOffsetX, MonthY(i));
      if (sprites.names[i] != nullptr) SetSpritePriority(sprites.names[i], CalendarPriority);
      if (sprites.days[i] != nullptr) SetSpritePriority(sprites.days[i], CalendarPriority);
    }
    // Exactly large enough for "9+-" and the terminator, so a further key needs a larger array.
    char keys[4] = "9";
    if (page + 1 < CalendarPages) std::strcat(keys, "+");
    if (page > 0) std::strcat(keys, "-");
    DrawOptionMenu(keys, "", kCalendarMenu.Positions(), kCalendarMenu.Texts());
    // Passed as row numbers, so that each year counts as one full page of a list.
    DrawListPageButtons(page * ListPageRows, CalendarPages * ListPageRows);
    int pick = PickNone;
    // Polls once a frame until a pick closes the calendar or turns the page; the sprites are not
    // redrawn while waiting.
    for (;;) {
      const int hovered = ChooseOption(keys, kCalendarMenu.Positions(), kCalendarMenu.Texts(), nullptr);
      pick = MapKeyToOption(keys, hovered, 0);
      if (pick == 9 || pick == PickNextPage || pick == PickPreviousPage) break;
      WaitFrames(1);
    }
    if (pick == 9) break;
    if (pick == PickNextPage && page + 1 < CalendarPages) ++page;
    if (pick == PickPreviousPage && page > 0) --page;
    WaitFrames(1);
  }
  ClearOptionRows();
  for (int i = 0; i < CalendarMaxMonths; ++i) {
    DestroySprite(&sprites.names[i]);
    DestroySprite(&sprites.days[i]);
  }
  // DrawListPageButtons uses these shared sprites, so they must be released here besides the
  // screen's own.
  DestroySprite(&MenuSprites.previousPage);
  DestroySprite(&MenuSprites.nextPage);
  CloseMenuWindow();
  if (CampTitleSprite != nullptr) ClearSpriteText(CampTitleSprite);
  WaitFrames(1);
}
