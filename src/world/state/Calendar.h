#pragma once
// The game clock and the scenario's calendar: 800 time units a day in four
// parts of 200; 10 to 13 months of 20 to 29 days, drawn per scenario; one
// double month a year. Every advance runs the time hooks.

#include <cstdint>

inline constexpr std::uint32_t UnitsPerDay = 800;
inline constexpr int UnitsPerPartOfDay = 200;
inline constexpr int MonthNameCount = 25;

// Draws the calendar of a new scenario.
void Calendar();
// Moves the clock on by n units and runs the time hooks.
void AdvanceTime(std::uint32_t n, int regenerate);
// Recomputes part of day, year, month and day from the clock.
void UpdateDate();
// Year, month and day of a clock value by the scenario's calendar, as
// UpdateDate computes them; 0 (outputs untouched) before a calendar exists.
int ClockDate(std::uint32_t clock, int* year, int* month, int* day);

// Month text ("<name>の月", or "<name>と<name>の月" for the double month) of
// month 1-13 of the current year into out (11 bytes); "" for other months.
void MonthTextOf(int month, char* out);
// The same in a static 11-byte buffer.
const char* DateText(int month);
// The month text of a moment counted from day 1 of month 1 of the first year.
void MonthTextAt(std::uint32_t time, char* out);

// Time hooks (run by AdvanceTime).
void AgeUpdate();
void WageGrowth();
void RelationDrift();
void PeriodicRegen();
void WardCountdown(std::uint32_t n);

// The wages a companion of that level earns a day: level squared.
