#pragma once
// Story and event scenes staged on the battle field: the scene task with its
// request record and states, the two small scenes on a field of battle kind
// 7, and the show-field and hide-field requests that full screens raise
// while a battle or scene is on screen.

#include <cstddef>
#include <cstdint>

#include "event/script/SceneRequest.h"

// The request record is the quest script's (event/script/SceneRequest.h):
// the actors by position in the group half of the present-slot lists, the
// code, the status, the battle slot a request is about (UnitIndex), the sums
// of the scene's battles (gold, experience, leader turns) and the rebuild
// flag (Reserved).
inline constexpr std::int32_t SceneCodeWalkOff = 6;
inline constexpr std::int32_t SceneCodeTransfer = 7;
inline constexpr std::int32_t SceneCodePlace = 8;
inline constexpr std::int32_t SceneCodeAnimation = 16;
inline constexpr std::int32_t SceneStateOther = 17;
inline constexpr std::int32_t SceneStateBuilt = -1;
inline constexpr int SceneSumGold = 0;
inline constexpr int SceneSumExp = 1;
inline constexpr int SceneSumLeaderTurns = 2;
inline constexpr int ActorModeStill = 7;
// Frames a walking-off unit may stand stuck before it leaves where it is.
inline constexpr int WalkOffStuckFrames = 120;

// The scene task's own words.
struct SceneWords {
  std::int32_t stop = 0;
  std::int32_t showField = 0;
};
extern SceneWords g_SceneWords;

// The map-scene task quest scripts stage their scenes with: 1 when it
// started. Stopping asks it to end at its next state; it runs until then
// (SceneTaskRunning), and its end releases the battle field.
int StartSceneTask(SceneRequest* request);
void StopSceneTask();
int SceneTaskRunning();
void RequestShowField();
void RequestHideField();
// Carries out the show-field and hide-field requests standing, once a frame
// while the field waits (a map scene's idle state, the order input).
void ServeFieldShowHideRequests();
void RefreshPartyAfterScene();
int SceneStateOf(int code);
// While a scene is up: the scene's group was made again (a member changed,
// a stored companion stands in), so the opposing units leave the field and
// the group's members take the opposing slots again, each on a free cell;
// the present-slot lists are rebuilt and the unit sprites redrawn.
void ReplaceSceneGroupUnits();
// A member added to the scene's group while the scene is up stands in its
// battle slot (5 + member) on a free cell, ready to be placed (code 8).
void AddSceneMemberUnit(int member);

void SceneTaskMain(std::uintptr_t request);
void BuildSceneField();
void ApplySceneActors(SceneRequest& request);
void WriteBackActorCells(SceneRequest& request);
// One call of the current state's function.
void RunSceneState(SceneRequest& request);

int StartLetterBirdScene(std::int32_t* running);
int StartStillScene(std::int32_t* running);
