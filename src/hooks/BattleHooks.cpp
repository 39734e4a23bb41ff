// Stand-ins for battle parts not built yet. The morale rule and the removal
// of a unit are whole; the message and remark stand-ins show nothing and the
// AI turn does nothing.

#include "hooks/BattleHooks.h"

#include "battle/field/BattleGrid.h"
#include "battle/state/BattleState.h"
#include "battle/turn/Timeline.h"
#include "world/state/Unit.h"

namespace {
constexpr int MoraleLow = 10;
constexpr int MoraleHigh = 200;
constexpr int StatusCharm = 4;
}  // namespace

void PostGoneMessage(int, int) {}
void RemarkWithdraw(int) {}
void RemarkAvenge(int, int) {}
void RemarkGrief(int, int) {}
void RunAiTurn(int) {}

void AdjustMorale(int k, int d) {
  BattleUnit* u = Unit(k);
  if (u == nullptr || u->fighter == nullptr) return;
  int m = u->fighter->morale + d;
  m = m < MoraleLow ? MoraleLow : m > MoraleHigh ? MoraleHigh : m;
  u->fighter->morale = static_cast<std::uint8_t>(m);
}

void UnitLeavesField(int k) {
  AddLeftField(k);
  RemoveUnitFromBattle(k);
}

void ClearUnitPresence(int k) {
  if (BattleUnit* u = Unit(k)) u->present = 0;
  RemoveFromPresentSlotList(k);
}

void RemoveUnitFromBattle(int k) {
  BattleUnit* gone = Unit(k);
  if (gone == nullptr) return;
  for (int i = 0; i < BattleSlotCount; ++i) {
    if (IsSlotEmpty(i)) continue;
    BattleUnit* u = Unit(i);
    if (u->target == k) u->target = NoSlot;
    if (u->guarded == k) {
      u->guarded = NoSlot;
      u->guardWord2 = NoSlot;
      if (u->command == CommandGuard) u->command = CommandStandBy;
      if (u->commandInForce == CommandGuard) u->commandInForce = CommandStandBy;
    }
    if (u->guardWord2 == k) u->guardWord2 = NoSlot;
    if (u->summoned == k) u->summoned = NoSlot;
    if (u->charmedBy == k) {
      u->charmedBy = NoSlot;
      if (u->fighter != nullptr) ClearUnitStatus(u->fighter, StatusCharm);
    }
  }
  if (gone->cell >= 0 && gone->cell < GridCells && g_BattleGrid.occupancy[gone->cell] == k)
    g_BattleGrid.occupancy[gone->cell] = CellUnoccupied;
  ClearUnitEffects(k);
  ClearDestinations(k);
  ClearTimelineSlot(k);
  RetimeTimeline();
}
