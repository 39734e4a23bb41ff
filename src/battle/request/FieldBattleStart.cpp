// The field's battle and meeting starts. They are a file of their own: the
// field's tests link a scripted battle in their place
// (tests/support/fakes/BattleStartFake.cpp), so this file holds nothing else.

#include "battle/request/BattleTask.h"

void FieldStartBattle(BattleRequest* request) {
  if (!StartBattleWithRetry(*request)) request->done = 1;
}

void StartMeetingScene(MeetingBlock* block) { StartMeetingWithRetry(*block); }
