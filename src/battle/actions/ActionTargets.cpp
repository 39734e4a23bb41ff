// What an action names: its row, its effect code and its targets.

#include "battle/actions/ActionEffects.h"
#include "battle/spells/SpellRules.h"
#include "battle/state/BattleState.h"
#include "edition/Edition.h"
#include "world/records/UnitSlots.h"
#include "world/state/Unit.h"
#include "world/tables/ItemTable.h"

namespace {
// Value of WeaponEffectItem for a weapon without an effect; such an action does not resolve.
constexpr int NoEffectItem = 0xffff;
// The standard edition has no opening item: its source kind names nothing.
constexpr bool HasTurnItemSource = IsDeluxe;
// Accepts the run from SourceMagic to SourceWeapon, and the opening item where the edition has
// one.
bool KnownSource(int kind) {
  return kind >= SourceMagic && (kind <= SourceWeapon || (HasTurnItemSource && kind == SourceTurnItem));
}

// Target kinds of a row.
constexpr int TargetKindNone = 0;
constexpr int TargetKindChosen = 2;
constexpr int TargetKindChosenFoe = 4;
constexpr int TargetKindOwnSide = 3;
constexpr int TargetKindOtherSide = 5;
constexpr int TargetKindEverybody = 6;
}  // namespace

// Magic, weapon effects and the opening item share the unit's magic order, so writing one of them
// replaces the others. Only items have an order of their own.
UnitOrder* ActionOrder(int kind, int actor) {
  BattleUnit* u = Unit(actor);
  if (u == nullptr || !KnownSource(kind)) return nullptr;
  switch (kind) {
    case SourceMagic:
    case SourceWeapon:
    case SourceTurnItem: return &u->magic;
    case SourceItem: return &u->item;
    default: return nullptr;
  }
}

int IsSideCode(int target) {
  return target == TargetOwnSide || target == TargetOtherSide || target == TargetEverybody;
}

// Turns a row's target kind into a slot, a side code or NoSlot. The chosen slot matters only for
// kinds 2 and 4; side codes stay codes until CollectTargets expands them.
int ResolveTargetKind(int kind, int actor, int targetKind, std::int32_t chosen) {
  switch (targetKind) {
    case TargetKindNone: return NoSlot;
    case TargetKindChosen:
    case TargetKindChosenFoe:
      // Kinds 3 and above: the actor (deluxe); no source in the standard edition.
      if (kind >= SourceTurnItem) return HasTurnItemSource ? actor : NoSlot;
      // A slot outside the field names nobody.
      return IsValidSlot(chosen) ? chosen : NoSlot;
    case TargetKindOwnSide: return TargetOwnSide;
    case TargetKindOtherSide: return TargetOtherSide;
    case TargetKindEverybody: return TargetEverybody;
    default: return actor;  // 1, and 7 and above
  }
}

// Works from the unit's standing order and changes nothing but out. RunActionHandler and
// CastEffectCommon each call it for the same action, so the order must stay as it is in between.
int ResolveActionContext(int kind, int actor, ActionContext* out) {
  *out = ActionContext{};
  out->kind = kind;
  out->actor = actor;
  BattleUnit* u = Unit(actor);
  UnitOrder* order = ActionOrder(kind, actor);
  if (u == nullptr || order == nullptr || u->fighter == nullptr) return 0;
  const UnitRecord* f = u->fighter;
  const std::int32_t slot = order->number;
  switch (kind) {
    case SourceMagic:
      if (slot < 0 || slot >= GroupSlots) return 0;
      out->id = GetSlot16(f, FirstMagicSlot + slot);
      // The first SpellSlots magic slots hold ids looked up by number; those after them are looked
      // up the other way, as items are.
      out->byNumber = slot < SpellSlots ? 1 : 0;
      break;
    case SourceItem:
      if (slot < 0 || slot >= GroupSlots) return 0;
      out->id = GetSlot32(f, FirstItemSlot + slot);
      out->byNumber = 0;
      break;
    case SourceWeapon:
      out->id = WeaponEffectItem(f);
      if (out->id == NoEffectItem) return 0;
      out->byNumber = 1;
      break;
    default:
      out->id = slot;
      out->byNumber = 1;
      break;
  }
  // A negative id means the slot holds nothing.
  if (out->id < 0) return 0;
  out->row = SpellRow(out->id, out->byNumber);
  if (out->row == nullptr) return 0;
  out->code = order->category;
  out->targets[0] = ResolveTargetKind(kind, actor, out->row->TargetClass, order->firstTarget);
  out->targets[1] = ResolveTargetKind(kind, actor, out->row->TargetValue, order->secondTarget);
  out->cell = order->extra;
  return 1;
}

// Writes the units reached in ascending slot order and returns their count. A named slot needs
// only a fighter, while a side code also asks that each unit be active and looks no further than
// QueryableSlots.
int CollectTargets(int actor, int target, int out[16]) {
  if (IsValidSlot(target)) {
    if (IsSlotEmpty(target) || Unit(target)->fighter == nullptr) return 0;
    out[0] = target;
    return 1;
  }
  if (!IsSideCode(target)) return 0;
  int n = 0;
  for (int s = 0; s < QueryableSlots; ++s) {
    if (IsSlotEmpty(s) || !IsUnitActive(s) || Unit(s)->fighter == nullptr) continue;
    const bool other = IsOpponent(s, actor) != 0;
    // Everybody passes both tests, so that code needs no case of its own.
    if ((target == TargetOwnSide && other) || (target == TargetOtherSide && !other)) continue;
    out[n++] = s;
  }
  return n;
}
