#include "hooks/BattleHooks.h"

#include "battle/request/BattleRequest.h"
#include "battle/state/BattleState.h"
#include "engine/common/TaskScheduler.h"
#include "world/common/GameRandom.h"
#include "world/state/Party.h"

namespace {
constexpr int NumberDropsOrderChance = 20;
}  // namespace

namespace {
// The input without a player: turns run from its first pass on, as after
// the order to act.
void RunWithoutOrders(std::uintptr_t) { g_BattleRunFlags.turnsRunning = 1; }
}  // namespace
void StartCommandInput() { StartTask(RunWithoutOrders, 0, NoCompletion, 0); }
void StopCommandInput() {}
int TakeOrderRequest() { return 0; }
int IsOrderInputOpen() { return 0; }

void StopEffectAnimations() {}
void RestoreEffectSprites() {}
void HideEffectSprites() {}

void ShowBattleNumber(int k, int) {
  if (Random() % 100 < NumberDropsOrderChance) {
    BattleUnit* u = Unit(k);
    if (u != nullptr) u->command = u->commandInForce = CommandStandBy;
  }
}

void PartyRemark(int, int, int) {}
void PostAdvice(int, int, const char*) {}
void PostEncouragement(int) {}
void RunAdviceOpeningHooks() {}
void Type249Speaks(int) {}

int ChooseAutoAction(int) { return 0; }

void StartMeetGroup(MeetingBlock* block) {
  block->meetResult = MeetFight;
  block->menuDone = 1;
}

void RunBattleStoryScene(int) {}
void AddJoiningCharacter(int id) {
  const int count = PartyCount();
  if (count < PartySlotCount) PartyAdd(count, id);
}
void LeaveMemberHere(int id) {
  const int slot = FindPartySlot(id);
  if (slot >= 0 && slot < PartySlotCount) {
    PartyRemove(slot);
    CompactPartySlots();
  }
}
int OtherWorldTripState() { return 0; }
int ActiveSpecialQuest() { return 0; }
void RestoreRevivedMember(int, UnitRecord*) {}
int IsQuestMember(int) { return 0; }
void ResetFieldDisplay() {}
