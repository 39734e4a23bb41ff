#pragma once
// The battle task and the meeting task: building the battle field, setting
// up the units, running the battle and releasing what it held.

#include <cstdint>

#include "battle/request/BattleRequest.h"

// Frames a caller keeps trying to start a task before it gives up.
inline constexpr int StartRetryFrames = 60;

int StartBattle(BattleRequest* request);
void BattleTask(std::uintptr_t request);
void BattleTaskEnd(std::uintptr_t request);
int StartMeetingTask(MeetingBlock* block);
void MeetingTask(std::uintptr_t block);
void MeetingTaskEnd(std::uintptr_t block);

// Builds the field and places the units for the running battle kind (the
// steps before FinishFieldSetUp).
void BuildBattleField();
// The grid path, the sprites, the first commands, the emptied lists.
void FinishFieldSetUp();
void SetUpBattlePathAndSprites();
void SetAllInitialCommands();
void ReleaseBattleField();

// The caller's protocol from a task: starts the battle (trying once a frame
// for StartRetryFrames frames when every task slot is taken, then ending the
// request as not fought) and waits for its done flag.
void FightBattle(BattleRequest& request);
// 1 when the battle task started; else the request ends as not fought.
int StartBattleWithRetry(BattleRequest& request);
// The same for a meeting; a meeting that cannot start ends as a parting,
// unsaved. Returns the meeting's result.
int RunMeeting(MeetingBlock& block);
// 1 when the meeting task started; else the meeting ends at once as a
// parting (taskDone set).
int StartMeetingWithRetry(MeetingBlock& block);

// How the field starts the battle and the meeting scene (FieldBattleStart.cpp),
// each run as a task on the battle field that sets its done word.
// Starts the battle against the current group of the encounter-group list;
// the request's done word becomes 1 when it ends (at once, as not fought,
// when no task could be started).
void FieldStartBattle(BattleRequest* request);
// Starts the meeting with the current group; taskDone becomes 1 at its end.
void StartMeetingScene(MeetingBlock* block);
