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
