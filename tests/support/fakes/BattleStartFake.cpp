// The field's battle starts as the tests link them: the battle's own tasks,
// or for the field's tests one frame on the battle field and then the
// outcome the answers say.

#include "support/fakes/BattleStartFake.h"

#include <algorithm>

#include "battle/groups/EncounterGroups.h"
#include "engine/common/TaskScheduler.h"
#include "world/records/CharaRecord.h"
#include "world/state/Party.h"
#include "world/state/PartyExp.h"

// Shared by the whole program: tests set the answers here and read the counts back, so values stay
// until something resets them.
BattleHookAnswers g_BattleHookAnswers;

namespace {
constexpr std::uint8_t kTookPart = 1;
constexpr std::int32_t kGoldMultiplier = 1;
constexpr std::int32_t kExpMultiplier = 1;

// Fills in the results but leaves done to the caller. onBattle runs last and so sees the finished
// results.
void FillRequest(BattleRequest& r) {
  const BattleHookAnswers& a = g_BattleHookAnswers;
  r.outcome = a.outcome;
  r.leaderTurns = a.timePassed;
  r.escapeSide = a.outcome == OutcomeFled ? a.escapeSide : NoEscapeSide;
  // Used slots get 1 and the others 0; a lost battle overwrites the used ones further down.
  for (int s = 0; s < PartySlotCount; ++s) r.memberResults[s] = IsPartySlotUsed(s) ? kTookPart : 0;
  EncounterGroup* group = nullptr;
  // After a lost or fled battle, or without a current group, the group results and both sums stay
  // as the request brought them.
  if (GetEncounterGroup(g_EncounterGroups.current, &group) && group != nullptr && a.outcome != OutcomeLost &&
      a.outcome != OutcomeFled) {
    const int n = std::clamp<int>(group->memberCount, 0, GroupMemberMax);
    std::uint64_t exp = 0, gold = 0;
    for (int i = 0; i < n; ++i) {
      r.groupResults[i] = GroupResultFell;
      const int level = UnitLevel(group->members[i]);
      exp += MonsterExpValue(level, kExpMultiplier);
      gold += MonsterGoldValue(level, kGoldMultiplier);
    }
    // The sums are built in 64 bits and capped at 0x7fffffff, the largest value the signed 32-bit
    // fields hold.
    r.expSum = static_cast<std::int32_t>(std::min<std::uint64_t>(exp, 0x7fffffff));
    r.goldSum = static_cast<std::int32_t>(std::min<std::uint64_t>(gold, 0x7fffffff));
  }
  if (a.outcome == OutcomeLost)
    for (int s = 0; s < PartySlotCount; ++s)
      if (IsPartySlotUsed(s)) r.memberResults[s] = GroupResultFell;
  if (a.onBattle) a.onBattle(r);
}

void BattleBody(std::uintptr_t arg) {
  auto* r = reinterpret_cast<BattleRequest*>(arg);
  WaitFrames(1);
  FillRequest(*r);
  // Set after the results, so whoever sees done finds them filled.
  r->done = 1;
}

void MeetingBody(std::uintptr_t arg) {
  auto* b = reinterpret_cast<MeetingBlock*>(arg);
  WaitFrames(1);
  b->meetResult = g_BattleHookAnswers.meetResult;
  // The fight is settled within the meeting's own block, without FieldStartBattle, so it does not
  // add to battles.
  if (b->meetResult == MeetFight) {
    b->fightRequest.kind = BattleKindMeetingFight;
    FillRequest(b->fightRequest);
    b->fightRequest.done = 1;
  }
  b->taskDone = 1;
}

// Outside a task (a test), or when no task is free, the body runs in the
// caller's context.
void Run(TaskBody body, void* block) {
  // Only the address is passed on, so the block must outlive the task.
  const auto arg = reinterpret_cast<std::uintptr_t>(block);
  if (InTask() && StartTask(body, arg, NoCompletion, 0)) return;
  body(arg);
}
}  // namespace

void FieldStartBattle(BattleRequest* request) {
  // Counted before either path, so a body run directly already sees the new count.
  ++g_BattleHookAnswers.battles;
  g_BattleHookAnswers.lastKind = request->kind;
  if (g_BattleHookAnswers.standIn) {
    Run(BattleBody, request);
    return;
  }
  // A battle that did not start is marked done here, so that nobody goes on waiting for it.
  if (!StartBattleWithRetry(*request)) request->done = 1;
}

void StartMeetingScene(MeetingBlock* block) {
  ++g_BattleHookAnswers.meetings;
  if (g_BattleHookAnswers.standIn) {
    Run(MeetingBody, block);
    return;
  }
  StartMeetingWithRetry(*block);
}

