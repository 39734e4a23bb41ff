#pragma once
// What quest scripts use of the camp's tidy and dismissal screens and the
// facilities' hide and show. The tidy and dismissal screens are the camp's
// own (tests may script them instead); the facilities' hide and show stand
// in until built. Map scenes are the battle field's (battle/scenes).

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

// 1 while the screen of facility page kind 5 (general store) or 7 (tavern)
// is open; a page met on entering the building is shown over the field.
int FacilityScreenOpen(int sceneKind);

// A facility screen's hide and show around a tidy or dismissal screen
// (scene types 5-10, 12-17, 19, 20).
void HideFacilityScreen(int sceneType);
void ShowFacilityScreen(int sceneType);

struct ScriptServiceAnswers {
  int scripted = 0;          // 1: the tidy and dismissal answers below stand in for the camp's screens
  int tidyAccepted = 0;      // the tidy prompt's answer
  int facilityOpen = 0;      // FacilityScreenOpen's answer
  int dismissSlot = -1;      // the party slot the dismissal screen sends away (-1 cancel)
  int dismissCancels = 0;    // cancel this many times before dismissSlot is honoured
  // Counts of the calls.
  int tidyScreens = 0;
  int dismissScreens = 0;
  int facilityHides = 0;
  int facilityShows = 0;
};
extern ScriptServiceAnswers g_ScriptServiceAnswers;
