#pragma once
// Story and event scenes staged on the battle field: the scene task with its
// request record and states, the two small scenes on a field of battle kind
// 7, and the show-field, hide-field and unit-refresh requests that full
// screens raise while a battle or scene is on screen.

#include <cstddef>
#include <cstdint>

// Request statuses.
inline constexpr std::int32_t SceneStatusPosted = 0;
inline constexpr std::int32_t SceneStatusDone = 1;
inline constexpr std::int32_t SceneStatusWon = 2;
inline constexpr std::int32_t SceneStatusFled = 3;
inline constexpr std::int32_t SceneStatusLost = 4;
// Request codes with their own state; every other code shows the actors.
inline constexpr std::int32_t SceneCodeBattle = 3;
inline constexpr std::int32_t SceneCodeWalkOff = 6;
inline constexpr std::int32_t SceneCodeTransfer = 7;
inline constexpr std::int32_t SceneCodePlace = 8;
inline constexpr std::int32_t SceneCodeAnimation = 16;
inline constexpr std::int32_t SceneStateOther = 17;
inline constexpr std::int32_t SceneStateBuilt = -1;
inline constexpr int SceneActorCount = 5;
inline constexpr int ActorModeStill = 7;
// Frames a walking-off unit may stand stuck before it leaves where it is.
inline constexpr int WalkOffStuckFrames = 120;

struct SceneActor {
  std::int32_t mode;   // 1-4 opposing side, 5-7 party side
  std::int32_t actor;  // position 0-4 in the group half of the present-slot lists, -1 none
  std::int32_t cell;   // -1 keep
  std::int32_t spare;
};

struct SceneRequest {
  SceneActor actors[SceneActorCount];
  std::int32_t code;
  std::int32_t status;
  std::int32_t slot;
  std::int32_t sceneGold;
  std::int32_t sceneExp;
  std::int32_t sceneLeaderTurns;
  std::int32_t rebuild;
};
static_assert(sizeof(SceneRequest) == 108);
static_assert(offsetof(SceneRequest, code) == 80);
static_assert(offsetof(SceneRequest, status) == 84);
static_assert(offsetof(SceneRequest, slot) == 88);
static_assert(offsetof(SceneRequest, sceneGold) == 92);
static_assert(offsetof(SceneRequest, sceneExp) == 96);
static_assert(offsetof(SceneRequest, sceneLeaderTurns) == 100);
static_assert(offsetof(SceneRequest, rebuild) == 104);

// The scene task's own words.
struct SceneWords {
  std::int32_t stop = 0;
  std::int32_t showField = 0;
  std::int32_t unitRefresh = 0;
};
extern SceneWords g_SceneWords;

int StartSceneTask(SceneRequest* request);
void StopSceneTask();
void RequestShowField();
void RequestHideField();
void RequestUnitRefresh();
void RefreshPartyAfterScene();
int SceneStateOf(int code);

void SceneTaskMain(std::uintptr_t request);
void BuildSceneField();
void ApplySceneActors(SceneRequest& request);
void WriteBackActorCells(SceneRequest& request);
// One call of the current state's function.
void RunSceneState(SceneRequest& request);

int StartLetterBirdScene(std::int32_t* running);
int StartStillScene(std::int32_t* running);
