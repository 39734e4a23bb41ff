#pragma once
// What quest scripts use of the battle field's map-scene task, the camp's
// tidy and dismissal screens and the facilities' hide and show. The tidy and
// dismissal screens are the camp's own (tests may script them instead); the
// rest stand in until built. The map-scene stand-in is a plain field: it
// serves a battle (code 3) with the outcome tests set, and codes 6, 7 and 8
// at once.

#include <cstdint>

struct SceneRequest;

// The map-scene task: serves the request's codes until stopped.
void StartSceneTask(SceneRequest* request);
void StopSceneTask();
// After a battle or scene: the party's units and display are refreshed; and
// asking the idle battle field to hide, or redraw, its backdrop and units
// (the battle's map scenes, battle/scenes/MapScenes.h).
void RefreshPartyAfterScene();
void RequestHideField();
void RequestShowField();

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
  int battleStatus = 2;      // what a scene battle ends with (2 won, 3 fled, 4 lost)
  int tidyAccepted = 0;      // the tidy prompt's answer
  int facilityOpen = 0;      // FacilityScreenOpen's answer
  int dismissSlot = -1;      // the party slot the dismissal screen sends away (-1 cancel)
  int dismissCancels = 0;    // cancel this many times before dismissSlot is honoured
  // Counts of the calls.
  int scenesStarted = 0;
  int scenesStopped = 0;
  int codesServed[9] = {};   // by request code
  int tidyScreens = 0;
  int dismissScreens = 0;
  int facilityHides = 0;
  int facilityShows = 0;
};
extern ScriptServiceAnswers g_ScriptServiceAnswers;
