#pragma once
// The calendar: the months of the current year and the next two, one page
// a year, with the current month marked on the first page. Shown in place
// by the camp after the calendar item was used.

#include <cstdint>

inline constexpr int CalendarPages = 3;
inline constexpr int CalendarMaxMonths = 13;

// What a page shows: its title, each month's name and day range, and the
// month drawn marked (-1 none). months is 0 when the calendar is unusable.
struct CalendarPage {
  char title[32];
  int months;
  char names[CalendarMaxMonths][16];
  char days[CalendarMaxMonths][16];
  int marked;
};
void CalendarFill(int page, CalendarPage* out);

// Runs the calendar until the player closes it.
void CalendarScreen();
