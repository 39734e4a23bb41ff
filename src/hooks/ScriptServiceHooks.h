#pragma once
// What quest scripts use of the camp's tidy and dismissal screens. They are
// the camp's own (tests may script them instead). Map scenes are the battle
// field's (battle/scenes); the facilities' own hide and show around these
// screens are the town's (town/frame/FacilityCover.h).

#include <cstdint>

// The tidy prompt ("持ち物がいっぱいです！！" and the question): 1 when the
// player agrees to make room, 0 when he declines (or no screen can start).
// Waits in the caller's task.
int AskTidyBelongings();
// The tidy screen the agreed prompt opened, waited for in the caller's task
// until it ends.
void RunTidyScreen();

// The dismissal screen: Running stays 1 while it is open; Result 1 when a
// member left the party (the two words: its character and its former party
// slot), 0 when the player cancelled (a member who refuses to go leaves the
// choice open again).
struct DismissBlock {
  std::int32_t Running;
  std::int32_t Result;
  std::int32_t Words[2];
};
void StartDismissCompanion(DismissBlock* block);

struct ScriptServiceAnswers {
  int scripted = 0;          // 1: the tidy and dismissal answers below stand in for the camp's screens
  int tidyAccepted = 0;      // the tidy prompt's answer
  int dismissSlot = -1;      // the party slot the dismissal screen sends away (-1 cancel)
  int dismissCancels = 0;    // cancel this many times before dismissSlot is honoured
  // Counts of the calls.
  int tidyScreens = 0;
  int dismissScreens = 0;
};
extern ScriptServiceAnswers g_ScriptServiceAnswers;
