#pragma once
// The tavern's information: a patron tells one rumour, a quest hint, a
// sighting, site lore, a legend, a story line or nothing at all.

#include <string>

inline constexpr int PatronCount = 16;
inline constexpr int PatronKindMale = 2;
inline constexpr int PatronKindFemale = 3;
inline constexpr int QuestHintLevelMax = 3;

struct Patron {
  const char* label;  // ends with CR LF
  int style;          // speech style
  int kind;           // PatronKindMale or PatronKindFemale
};
const Patron& PatronAt(int n);

enum class RumourBranch : int {
  QuestHint,  // no label
  Sighting,
  SiteLore,
  Legend,     // the line carries its own label
  Story,
  Silence,    // the closing line, no label
};

struct Rumour {
  RumourBranch branch = RumourBranch::Silence;
  int patron = 0;
  std::string text;  // label and line, before the speech style
};

inline constexpr const char* RumourSilenceLine =
    "陽気に酒を飲んでいた人々は、おたがいの話をやめ、固く口を閉ざしてしまった。";

// Draws the patron and the rumour and applies what telling it changes (hint
// level, map note, told-once flags).
Rumour ChooseRumour();
// Information: the rumour in the patron's speech style in the message
// window; returns when a key closed it.
void TellRumour();

// What the rumours of a met character draw on. The story stage of the
// castle: 0 it is overrun, 1 it has fallen, 255 neither.
int RumourStoryStage();
// With a 10 % chance the line (0-4) of the first treasure that exists,
// else 255.
int PickFlaggedRumour();
// The character the cure line names (away and ill), -1 none.
int FindRumourCharacter();
// The rumour lines by number: 4-5 the castle, 6-10 the treasures, 11-19 the
// general lines (null for any other number).
const char* RumourLine(int n);

// The general lines 0-8 (the tavern's and a met character's): one is drawn
// up to GeneralDraws times until it fits the teller. Lines 0 and 1 are never
// told by a female and a male teller; line 3 names the special town.
inline constexpr int GeneralMaleOnly = 0;
inline constexpr int GeneralFemaleOnly = 1;
inline constexpr int GeneralSpecialTown = 3;
inline constexpr int GeneralDraws = 64;
