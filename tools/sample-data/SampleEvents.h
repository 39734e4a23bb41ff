#pragma once
// The authored quests of the sample "Event.dat": one file per quest under
// events/quests/, compiled over the plain heads of events.tsv. Every script
// is checked with the game's own parser; a fault names event, page, script
// and line and fails the whole set.

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "world/tables/EventTable.h"

struct SampleQuestPage {
  EventPageHead Head{};
  std::string First;   // code page 932, CR LF lines
  std::string Second;  // empty: none
  std::uint16_t Value = 0;
};

// The hint texts every authored quest gives its record of "RandMsg.dat":
// 0-4 rumours, 5-7 the exact hints of stages 1-3, 9 an away companion's
// letter (code page 932; text 8 stays unused).
inline constexpr int SampleHintTexts[] = {0, 1, 2, 3, 4, 5, 6, 7, 9};

// The quest's entry of the event footprints book ("EvFtMk.dat"): a title of
// at most 32 bytes, up to five template numbers whose small pictures are
// shown, and one to six lines of at most 76 bytes (code page 932).
inline constexpr std::size_t SampleFootprintTitleLimit = 32;
inline constexpr std::size_t SampleFootprintLineLimit = 76;
inline constexpr std::size_t SampleFootprintKindLimit = 5;
inline constexpr std::size_t SampleFootprintLineCount = 6;

struct SampleQuest {
  int Number = -1;
  EventHead Head{};
  std::vector<SampleQuestPage> Pages;
  std::array<std::string, 10> Hints;
  std::string FootprintTitle;
  std::vector<int> FootprintKinds;
  std::vector<std::string> FootprintLines;
  std::string File;
};

// Reads every events/quests/*.quest of `sourceDir`; throws std::runtime_error
// naming file and line (or event, page, script and line) on a fault.
std::vector<SampleQuest> ReadSampleQuests(const std::string& sourceDir);
// Checks one quest's scripts; "" when sound, else the first fault.
std::string CheckSampleQuest(const SampleQuest& quest);
// The file image of one quest (head, sixteen pages with their scripts, tail).
std::string EncodeSampleQuest(const SampleQuest& quest);
