#pragma once
// The scenario code: five numbers 0-99 (shown as ten digits) that, with the
// difficulty 1-3, make the whole scenario again. The game's code entry types
// it digit by digit; the tools and a headless run's requested new game write
// it as "N,N,N,N,N" (a new game "N,N,N,N,N:D"), and every one of them reads
// it here, so that each takes what the others make.

#include <string_view>

inline constexpr int ScenarioCodeNumbers = 5;
inline constexpr int ScenarioCodeNumberMax = 99;
inline constexpr int LowestDifficulty = 1;
inline constexpr int HighestDifficulty = 3;

// A whole number of one or two digits, 0 to `most`.
inline bool ReadCodeNumber(std::string_view text, int most, int& value) {
  if (text.empty() || text.size() > 2 || text.find_first_not_of("0123456789") != std::string_view::npos) return false;
  value = text.size() == 1 ? text[0] - '0' : (text[0] - '0') * 10 + (text[1] - '0');
  return value <= most;
}

// Reads "N,N,N,N,N", each N 0-99; false for anything else (`code` may then
// hold some of the numbers).
inline bool ReadScenarioCode(std::string_view text, int code[ScenarioCodeNumbers]) {
  for (int i = 0; i < ScenarioCodeNumbers; ++i) {
    const std::size_t comma = text.find(',');
    const bool last = i == ScenarioCodeNumbers - 1;
    if ((comma == std::string_view::npos) != last) return false;
    if (!ReadCodeNumber(text.substr(0, comma), ScenarioCodeNumberMax, code[i])) return false;
    if (!last) text.remove_prefix(comma + 1);
  }
  return true;
}

// Reads a new game "N,N,N,N,N:D": a scenario code and a difficulty 1-3.
inline bool ReadNewGameText(std::string_view text, int code[ScenarioCodeNumbers], int& difficulty) {
  const std::size_t colon = text.find(':');
  return colon != std::string_view::npos && ReadScenarioCode(text.substr(0, colon), code) &&
         ReadCodeNumber(text.substr(colon + 1), HighestDifficulty, difficulty) && difficulty >= LowestDifficulty;
}
