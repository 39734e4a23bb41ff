#pragma once
// The field's battle and meeting starts as the tests link them in place of
// the battle's (src/battle/request/FieldBattleStart.cpp). By default they
// start the battle's own tasks; with standIn set (the field's tests) they run
// one frame instead and answer what the test chose (by default the party
// wins and the meeting ends as talk only).

#include <cstdint>
#include <functional>

#include "battle/request/BattleRequest.h"
#include "battle/request/BattleTask.h"

struct BattleHookAnswers {
  // The stand-in battle and meeting in place of the battle's tasks.
  bool standIn = false;
  // The outcome the stand-in battle gives (won by default).
  std::uint8_t outcome = OutcomeWon;
  std::int32_t escapeSide = 0;
  std::int32_t timePassed = 0;
  // What the meeting turns into (talk only by default; MeetFight fights).
  std::int32_t meetResult = MeetPart;
  // Runs after the stand-in filled the request, before done is set: a test
  // may change member results, sums or flags there.
  std::function<void(BattleRequest&)> onBattle;
  // Counts.
  int battles = 0;
  int meetings = 0;
  std::uint8_t lastKind = 0;
};
extern BattleHookAnswers g_BattleHookAnswers;
