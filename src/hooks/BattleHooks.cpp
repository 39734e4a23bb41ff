#include "hooks/BattleHooks.h"

#include "battle/request/BattleRequest.h"
#include "battle/spells/SpellRules.h"
#include "battle/state/BattleState.h"
#include "engine/common/TaskScheduler.h"
#include "engine/input/InputDevice.h"
#include "ui/MenuInput.h"
#include "world/common/GameRandom.h"
#include "world/state/Party.h"

namespace {
constexpr int NumberDropsOrderChance = 20;
constexpr int SpellSlots = 3;
constexpr int CancelDigit = 9;
constexpr int RightButton = 2;

void SelectFirstUsable(std::uintptr_t argument) {
  auto* r = reinterpret_cast<SpellItemRequest*>(argument);
  r->chosen = -1;
  const UnitRecord* u = r->member;
  if (u != nullptr) {
    const std::int32_t* group = r->kind == SpellItemKindItems ? u->slot32 : u->slot16;
    for (int i = 0; i < 8 && r->chosen < 0; ++i) {
      const bool spell = r->kind != SpellItemKindItems && i < SpellSlots;
      const std::int32_t id = group[i];
      if (id < 0) continue;
      if (spell ? CanCastSpell(id, u) : CanUseScroll(id, u)) {
        r->chosen = id;
        r->slot = i;
      }
    }
  }
  WaitFrames(1);
}
void ClearSelectRunning(std::uintptr_t argument) { reinterpret_cast<SpellItemRequest*>(argument)->running = 0; }

void WaitForClose(std::uintptr_t argument) {
  auto* r = reinterpret_cast<BelongingsCheckRequest*>(argument);
  do {
    WaitFrames(1);
    r->switchRequest = 0;
  } while (!NumberKeyTriggered(CancelDigit) && !KeyTriggered(RightButton));
}
void ClearCheckRunning(std::uintptr_t argument) {
  reinterpret_cast<BelongingsCheckRequest*>(argument)->running = 0;
}
}  // namespace

int StartSpellItemSelect(SpellItemRequest* request) {
  request->running = 1;
  const auto a = reinterpret_cast<std::uintptr_t>(request);
  if (StartTask(SelectFirstUsable, a, ClearSelectRunning, a)) return 1;
  request->running = 0;
  return 0;
}

int StartBelongingsCheck(BelongingsCheckRequest* request) {
  request->running = 1;
  const auto a = reinterpret_cast<std::uintptr_t>(request);
  if (StartTask(WaitForClose, a, ClearCheckRunning, a)) return 1;
  request->running = 0;
  return 0;
}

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

void StartMeetGroup(MeetingBlock* block) {
  block->meetResult = MeetFight;
  block->menuDone = 1;
}

void AddJoiningCharacter(int id) {
  const int count = PartyCount();
  if (count < PartySlotCount) PartyAdd(count, id);
}
int OtherWorldTripState() { return 0; }
void ResetFieldDisplay() {}
