#pragma once
// The story's own lines: what the sage, the spirits, the fairies and the
// people of the fixed story scenes say. Each line has its speaker and
// message kind; the markers are filled when the line is shown.

#include <cstddef>

// Who speaks a line.
inline constexpr int LineNarration = 0;   // message kind 3
inline constexpr int LineMember1 = 1;     // scene members 1-5 (kind 2)
inline constexpr int LineQuestMember = 9; // the quest's companion among the party (kind 1)

struct StoryLine {
  int speaker;
  const char* text;
};

struct StoryLines {
  const StoryLine* lines;
  std::size_t count;
};

template <std::size_t N>
constexpr StoryLines Lines(const StoryLine (&a)[N]) {
  return StoryLines{a, N};
}

// --- special quests ---------------------------------------------------------------------
StoryLines SpecialOfferLines();                 // the sage's three lines before the menu
const char* SpecialOfferAnswer(int choice);     // 1-5 and 9
inline constexpr const char* OfferNoRoomLine = "己の力のみを信じる、それもまた汝の道なり。";
StoryLines SwordDepartureLines();               // the companion's lines (speech style)
const char* SwordLetterText(int index);         // stage / 2: 1-4
StoryLines SwordReunionLines();
StoryLines SwordRefusalLines();
StoryLines SpiritLines();                       // the three spirits, then the bearer
StoryLines ReaperLines();
StoryLines DragonLines();
StoryLines FairyCourtLines();
inline constexpr int FairyCourtTemplates[5] = {88, 264, 273, 274, 149};
StoryLines FairyReturnLines();
StoryLines FairyRefusalLines();
