#pragma once
// The spell and scroll choice of a unit acting on its own: the rule table of
// its disposition bits is walked rule by rule; each rule collects the
// castable spells and scrolls of its effect class from the unit's magic group
// (slots 16-23) with their scores, picks the best and rolls on its score. The
// first rule whose pick passes its roll writes the unit's magic order.

#include <cstdint>

struct AiCandidate {
  std::uint16_t row;        // item.dat row number
  std::uint8_t code;        // effect code
  std::int32_t target;
  std::int32_t second;
  std::int32_t score;
  std::int32_t slot;        // 0..7 within the magic group
};

inline constexpr int AiCandidateMax = 8;

// 1 when a spell or scroll was chosen and written into k's magic order
// (code, slot 0-7, target, second target, cell 0), else 0.
int ChooseAutoAction(int k);

// The steps of the choice, for tests.
int CollectAiCandidates(int actor, int table, int rule);
int PickBestCandidate(int actor, int table, int rule);
int RollCandidate(int index);
const AiCandidate* GetAiCandidate(int index);
void ClearAiCandidates();

// Choices made since the start of the program, by rule table and by the
// chooser's side (0 the party's side, 1 the other), for the driver's summary.
std::uint64_t AutoActionsChosen(int table, int otherSide);
