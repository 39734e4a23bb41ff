// The three ways of resolving an action, the opening item of the special
// companion and the question whether a fighter has magic at all.

#include <vector>

#include "battle/actions/ActionEffects.h"
#include "battle/attack/AttackChoice.h"
#include "battle/move/Poses.h"
#include "battle/setup/UnitArrivals.h"
#include "battle/spells/SpellRules.h"
#include "battle/messages/BattleMessageKinds.h"
#include "battle/state/BattleState.h"
#include "world/items/ItemRegistry.h"
#include "world/records/UnitSlots.h"
#include "world/state/Unit.h"
#include "world/tables/ItemTable.h"
#include "world/tables/TableRowQueries.h"

namespace {
constexpr int HarpRow = 258;
constexpr int DirectionCount = 4;

// Spends one use of a scroll or item; the last use takes it out of its slot.
void Consume(const ActionContext& c) {
  if (c.byNumber || (c.kind != SourceMagic && c.kind != SourceItem)) return;
  if (SpendItemUse(c.id)) return;
  UnitRecord* f = Unit(c.actor)->fighter;
  const UnitOrder* order = ActionOrder(c.kind, c.actor);
  if (f == nullptr || order == nullptr) return;
  if (c.kind == SourceMagic) TakeSlot16(f, FirstMagicSlot + order->number);
  else TakeSlot32(f, FirstItemSlot + order->number);
  if (c.row->RowNumber == HarpRow) PostHarpStringMessage();
}

bool ActorFell(int actor) { return IsSlotEmpty(actor) || IsFallen(actor); }

void TurnBack(int actor) {
  BattleUnit* u = Unit(actor);
  if (u->attackDirection < DirectionCount) u->facing = u->attackDirection;
  ShowFacingPose(actor, u->facing);
}

// Takes off the field the units that fell since the list held `from`.
void TakeOffFallen(std::size_t from) {
  const std::vector<UnitRecordEntry> fallen = g_BattleState.fallen;
  for (std::size_t i = from; i < fallen.size(); ++i) UnitFalls(fallen[i].unit, fallen[i].record);
}

int Resolve(int actor, int kind, bool consume) {
  ActionContext c;
  const bool named = ResolveActionContext(kind, actor, &c) != 0;
  const int costClass = RunActionHandler(kind, actor);
  if (named && consume) Consume(c);
  return costClass;
}
}  // namespace

int ResolveActionEffect(int actor, int kind, int* outCostClass) {
  if (outCostClass != nullptr) *outCostClass = CostClassLight;
  if (!IsValidSlot(actor)) return 0;
  g_BattleState.hits.clear();
  g_BattleState.fallen.clear();
  const int costClass = Resolve(actor, kind, true);
  if (outCostClass != nullptr) *outCostClass = costClass;
  const bool fell = ActorFell(actor);
  if (!fell) {
    TurnBack(actor);
    if (IsPartyKind(actor)) ActionRelations(actor);
  }
  TakeOffFallen(0);
  if (fell) return 1;
  ActionRemarks(actor);
  return 0;
}

void ResolveActionEffectPlain(int actor, int kind) {
  if (!IsValidSlot(actor)) return;
  Resolve(actor, kind, true);
  // The attack that called it takes every fallen unit off the field.
  if (!ActorFell(actor)) TurnBack(actor);
}

#if defined(ORV_EDITION_DELUXE)
void ResolveActionEffectBare(int actor, int kind) {
  if (!IsValidSlot(actor)) return;
  const std::size_t from = g_BattleState.fallen.size();
  Resolve(actor, kind, false);
  if (!ActorFell(actor)) TurnBack(actor);
  TakeOffFallen(from);
}

void UseTurnItem(int k) {
  BattleUnit* u = Unit(k);
  if (u == nullptr || u->fighter == nullptr) return;
  const int row = RandomTableValue(1);
  u->magic.category = ItemCategoryCodeOfRow(row);
  u->magic.number = row;
  u->magic.firstTarget = k;
  u->magic.secondTarget = k;
  u->magic.extra = 0;
  ResolveActionEffectBare(k, SourceTurnItem);
}
#endif

int CanUseMagicAtAll(const UnitRecord* unit) {
  if (unit == nullptr) return 0;
  for (int s = 0; s < GroupSlots; ++s)
    if (GetSlot16(unit, FirstMagicSlot + s) >= 0) return 1;
  return 0;
}
