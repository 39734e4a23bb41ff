/*
 * Changes who stands in the battle's slots while a fight runs. Hits only raise flags on a unit in
 * AfterHitTriggers; RunUnitArrivals later turns those flags into new units, and a flag stays
 * raised until a slot, a cell or the draw allows it. New, replaced and returning units all go
 * through MakeFreshUnit, which wipes the slot's state except cell and facing, so kind, presence
 * and orders are written after it. Leaving is split in two: RemoveUnitFromBattle cuts the links
 * other units hold to a slot, while ClearUnitPresence takes the slot off the present list.
 */
#include "battle/setup/UnitArrivals.h"

#include <algorithm>
#include <cstring>

#include "battle/field/BattleGrid.h"
#include "battle/grid/GridGeometry.h"
#include "battle/grid/Placement.h"
#include "world/groups/EncounterGroups.h"
#include "battle/rules/CombatRules.h"
#include "battle/setup/UnitSetUp.h"
#include "battle/spells/SpellRules.h"
#include "battle/state/BattleState.h"
#include "battle/state/FighterValues.h"
#include "battle/turn/Timeline.h"
#include "battle/effects/UnitEffects.h"
#include "battle/move/Walk.h"
#include "battle/sound/BattleCues.h"
#include "battle/sprites/UnitSprites.h"
#include "battle/messages/BattleMessageKinds.h"
#include "battle/messages/BattleMessages.h"
#include "battle/remarks/PartyRemarks.h"
#include "edition/Edition.h"
#include "engine/common/TaskScheduler.h"
#include "event/story/Occurrences.h"
#include "event/story/SageQuestServices.h"
#include "world/notes/MapNotes.h"
#include "world/state/SeenBits.h"
#include "world/common/GameRandom.h"
#include "world/state/Encounters.h"
#include "world/state/Party.h"
#include "world/state/Unit.h"
#include "world/tables/CharaTemplate.h"

namespace {
// Draws of 0 to 4 pass, so this is 5 chances in 100 at each run, not 4.
constexpr int CallForHelpChance = 4;  // rand % 100 <= 4
constexpr int SummonChance = 4;
constexpr int SplitChance = 60;
constexpr int TriggerChanceCall = 20;
constexpr int SummonPendingChance = 50;
constexpr int TransformTurns = 30;
constexpr int TransformChance = 50;
constexpr int TransformLevelStep = 2;
// A unit with one of these statuses neither calls for help nor summons; splitting ignores them.
constexpr int TriggerBlockingStatuses =
    StatusAsleep | StatusBound | StatusCharm | StatusSpellSeal;
// Unit-record bytes a transfer copies: the whole combatant.
constexpr std::size_t FighterCopySize = sizeof(UnitRecord);

// The kind of creation CreateUnit is asked for. It is numbered apart from the UnitKind values that
// SideAndKindOfSlot gives, so the two must not be swapped.
int CreateKindForSlot(int slot) {
  if (slot < FirstGroupSlot) return 1;
  if (slot < FirstAllySlot) return 2;
  return 0;
}

// The record a slot's fighter lives in.
UnitRecord* SlotRecord(int slot) {
  // A fighter already linked to the slot wins, even when the slot's unit is gone, so its record is
  // used again. Group and ally slots fall back to their own storage. A party slot has no fallback:
  // without a linked fighter the result is null and callers give up.
  BattleUnit* u = Unit(slot);
  if (u == nullptr) return nullptr;
  if (u->fighter != nullptr) return u->fighter;
  if (slot >= FirstGroupSlot && slot < FirstAllySlot) {
    EncounterGroup* group = nullptr;
    if (GetEncounterGroup(g_EncounterGroups.current, &group)) return &group->members[slot - FirstGroupSlot];
    return nullptr;
  }
  if (slot >= FirstAllySlot) {
    Combatant* ally = nullptr;
    GetAllyCombatant(slot - FirstAllySlot, &ally);
    return ally;
  }
  return nullptr;
}

// Ally slots fight on the party's side but carry the added kind, which AddUnitInBattle and
// ResetUnitInPlace turn into an inactive unit.
void SideAndKindOfSlot(int slot, std::uint8_t* side, std::uint8_t* kind) {
  if (slot < FirstGroupSlot) {
    *side = SideParty;
    *kind = UnitKindParty;
  } else if (slot < FirstAllySlot) {
    *side = SideOpposing;
    *kind = UnitKindGroup;
  } else {
    *side = SideParty;
    *kind = UnitKindAdded;
  }
}

// Gives the slot an order at once, so a newcomer is never left on CommandNone. ForcedCommand reads
// the unit's kind and fighter, so both must be set before this call.
void TakeTurnsNow(int slot) {
  BattleUnit* u = Unit(slot);
  const int forced = ForcedCommand(slot);
  u->command = u->commandInForce = static_cast<std::uint8_t>(forced != CommandNone ? forced : CommandStandBy);
}

// Puts an arrival on an open edge and on the grid.
void ArriveAtEdge(int slot) {
  // The edge cell has to be chosen before the grid and the sprite can take it up.
  PlaceUnitAtEdge(slot, AnySide);
  PlaceUnitOnGrid(slot);
  RefreshUnitSprite(slot);
  SortSpriteDepth();
}

}  // namespace

int FirstEmptySlot(int first, int count) {
  for (int s = first; s < first + count; ++s)
    if (IsSlotEmpty(s)) return s;
  return NoSlot;
}

// Builds the fighter in the slot's record, then a fresh unit around it. The cell is left as the
// slot's last occupant had it, so the caller must place the unit and refresh its sprite.
int AddUnitInBattle(int templateNumber, int slot, int level) {
  UnitRecord* record = SlotRecord(slot);
  if (record == nullptr) return 0;
  CreateUnit(templateNumber, CreateKindForSlot(slot), record, level, 0);
  std::uint8_t side, kind;
  SideAndKindOfSlot(slot, &side, &kind);
  ClearTimelineSlot(slot);
  MakeFreshUnit(slot, record, side);
  BattleUnit* u = Unit(slot);
  u->kind = kind;
  u->active = kind != UnitKindAdded;
  u->inTimeline = 1;
  u->present = 1;
  RecomputeUnit(record);
  // MakeFreshUnit has already tried this, but before the unit was present, when the mark cannot be
  // set.
  MarkInSmoke(slot);
  TakeTurnsNow(slot);
  AddToPresentSlotList(slot);
  RetimeTimeline();
  return 1;
}

// Overwrites the fighter in the same record while the unit keeps its slot, side, kind, presence
// and cell. The present-slot list needs no change because presence doesn't.
int ReplaceUnitFighter(int templateNumber, int slot, int level) {
  BattleUnit* u = Unit(slot);
  if (u == nullptr || u->fighter == nullptr) return 0;
  int createKind = CreateKindForSlot(slot);
  // Read here because MakeFreshUnit below clears eventMode. An opposing unit in modes 5 to 7 is
  // created the way a party slot's unit is.
  if (slot >= FirstGroupSlot && slot < FirstAllySlot && u->eventMode >= 5 && u->eventMode <= 7) createKind = 1;
  UnitRecord* record = u->fighter;
  CreateUnit(templateNumber, createKind, record, level, 0);
  const std::uint8_t side = u->side, kind = u->kind;
  const std::int32_t present = u->present;
  MakeFreshUnit(slot, record, side);
  u->kind = kind;
  u->present = present;
  // Kind and slot are both tested, since a summoned unit can stand in a group slot with the added
  // kind.
  u->active = kind != UnitKindAdded && slot < FirstAllySlot;
  u->inTimeline = 1;
  RecomputeUnit(record);
  TakeTurnsNow(slot);
  RetimeTimeline();
  return 1;
}

// Starts the unit's battle state over without touching the fighter's values: no record is created
// or recomputed. The cell survives, so the caller can put the unit back on the grid where it was.
void ResetUnitInPlace(int slot) {
  BattleUnit* u = Unit(slot);
  if (u == nullptr || u->fighter == nullptr) return;
  std::uint8_t side, kind;
  SideAndKindOfSlot(slot, &side, &kind);
  ClearTimelineSlot(slot);
  MakeFreshUnit(slot, u->fighter, side);
  u->kind = kind;
  u->active = kind != UnitKindAdded;
  u->present = 1;
  u->inTimeline = 1;
  TakeTurnsNow(slot);
  AddToPresentSlotList(slot);
  RetimeTimeline();
}

// The member's record must already be filled in the current group; only the battle unit is made
// here. A member out of range, or no current group, changes nothing.
void AddGroupMemberUnit(int member) {
  EncounterGroup* group = nullptr;
  if (member < 0 || member >= GroupMemberMax || !GetEncounterGroup(g_EncounterGroups.current, &group)) return;
  const int k = FirstGroupSlot + member;
  ClearTimelineSlot(k);
  MakeFreshUnit(k, &group->members[member], SideOpposing);
  BattleUnit* u = Unit(k);
  u->sourceIndex = member;
  u->kind = UnitKindGroup;
  u->active = 1;
  u->present = 1;
  u->inTimeline = 1;
  RecomputeUnit(u->fighter);
  int facing = 0;
  int cell = -1;
  // Each draw yields a cell and a matching facing, and the first free cell ends the search. The
  // limit keeps a crowded half from looping forever.
  for (int miss = 0; miss < DrawMissLimit; ++miss) {
    const int drawn = RandomOpposingCell(g_BattleState.mapFacing, &facing);
    if (IsCellFree(k, drawn)) {
      cell = drawn;
      break;
    }
  }
  if (cell < 0) {
    // The draws found nothing: the first free cell, facing the other half.
    facing = OppositeSide(g_BattleState.mapFacing & 3);
    // Unlike the draws, this scan covers the whole grid, so it also asks for open terrain.
    for (int c = 0; c < GridCells && cell < 0; ++c)
      if (IsCellFree(k, c) && g_BattleGrid.terrain[c] == TerrainFree) cell = c;
    // With no free cell left, cell 0 stands in, so that SetUnitCell never gets -1.
    if (cell < 0) cell = 0;
  }
  SetUnitCell(k, cell, facing);
  PlaceUnitOnGrid(k);
  AddToPresentSlotList(k);
  RetimeTimeline();
}

// Moves a unit to the first empty slot of the other side; ally slots are refused. For example,
// slot 2 with slots 5 and 6 taken moves to slot 7 and gets source index 7 - 5 = 2. All refusals
// come before the first change, so a result of 0 leaves the battle as it was.
int TransferUnitSlot(int slot, int* outNewSlot, int active) {
  int first;
  if (slot >= 0 && slot < FirstGroupSlot) first = FirstGroupSlot;
  else if (slot >= FirstGroupSlot && slot < FirstAllySlot) first = 0;
  else return 0;
  const int target = FirstEmptySlot(first, 5);
  if (target == NoSlot) return 0;
  UnitRecord* record = SlotRecord(target);
  BattleUnit* old = Unit(slot);
  if (record == nullptr || old->fighter == nullptr) return 0;
  HideUnitSprite(slot);
  // Runs before the unit is copied, so others drop their links to the old slot and its cell is
  // freed. The cell number stays in the unit, and the copy takes the same place again through
  // PlaceUnitOnGrid.
  RemoveUnitFromBattle(slot);
  old->present = 0;
  RemoveFromPresentSlotList(slot);
  std::memcpy(static_cast<void*>(record), old->fighter, FighterCopySize);
  BattleUnit* u = Unit(target);
  const BattleUnit before = *old;
  *u = before;
  // The unit copy still points at the old record. It must point at the new one, or both slots
  // would share one fighter.
  u->fighter = record;
  u->sourceIndex = target - first;
  if (slot < FirstGroupSlot) {
    u->side = SideOpposing;
    u->kind = UnitKindParty;
  } else {
    u->side = SideParty;
    u->kind = 0;
  }
  u->active = active;
  // The copy was taken after presence was cleared on the old unit, so it has to be set again here.
  u->present = 1;
  u->copySource = static_cast<std::uint8_t>(slot);
  // The old slot keeps its fighter link, but what the unit had gathered there must not pass to
  // whoever stands in it next.
  old->turnsTaken = 0;
  old->forcedByStatus = 0;
  old->inSmoke = 0;
  old->remarkState = 0;
  old->adviceState = 0;
  old->messageState = 255;
  old->looksBorrowed = 0;
  old->ownLooks = 0;
  old->destinations.clear();
  old->effects.clear();
  RecomputeUnit(record);
  AddToPresentSlotList(target);
  ClearTimelineSlot(target);
  RetimeTimeline();
  PlaceUnitOnGrid(target);
  RefreshUnitSprite(target);
  SortSpriteDepth();
  *outNewSlot = target;
  return 1;
}

// Notes the fall and lets the story react before the unit is taken out, so an occurrence still
// finds it in its place. Presence is not cleared here; ClearUnitPresence does that.
void UnitFalls(int k, UnitRecord* record) {
  const BattleUnit* u = Unit(k);
  if (u == nullptr) return;
  // Inactive units in the group slots are not counted as defeated foes.
  if (k >= FirstGroupSlot && k < FirstAllySlot && u->active) AddDefeatedFoe(record);
  if (k < FirstGroupSlot) {
    if (IsSpecialQuestKind(SpecialQuestRevival) && IsQuestMember(k)) {
      CountQuestBattle();
      PollBattleOccurrences();
      // The reaper's scene plays at once, over the battle, on the fallen
      // bearer.
      if (IsOccurrencePending() && OccurrenceChoice == OccurrenceReaper && InTask()) StartOccurrence(k, record);
    } else if (SpecialQuestReturnPoint <= LastSpecialQuestType && IsSpecialQuestKind(SpecialQuestReturnPoint) &&
               IsQuestMember(k)) {
      RecordReturnPoint();
      PollBattleOccurrences();
    }
  }
  RemoveUnitFromBattle(k);
}

// Notes the unit as having left, not as defeated, then cuts its links as a fall does.
void UnitLeavesField(int k) {
  AddLeftField(k);
  RemoveUnitFromBattle(k);
}

void ClearUnitPresence(int k) {
  if (!IsValidSlot(k)) return;
  // A unit gone from the field, fallen or away, moves the battle on.
  if (Unit(k)->present) g_BattleState.lastProgressTurn = g_BattleState.turnsBegun;
  // Presence is cleared only after the test above, so a second call for the same slot doesn't
  // count as progress again.
  Unit(k)->present = 0;
  RemoveFromPresentSlotList(k);
}

// Cuts everything that ties other units to slot k. It leaves the unit's presence and the
// present-slot list alone, so a full departure needs those cleared too.
void RemoveUnitFromBattle(int k) {
  if (!IsValidSlot(k)) return;
  for (int s = 0; s < BattleSlotCount; ++s) {
    if (IsSlotEmpty(s)) continue;
    BattleUnit* u = Unit(s);
    if (u->target == k) u->target = NoSlot;
    // A unit arriving later in the slot was never named by the player.
    if (u->namedTarget == k) u->namedTarget = NoSlot;
    // The guard falls back to standing by only when guarding is both its order and the command in
    // force; a different forced command stays.
    if (u->guarded == k) {
      u->guarded = NoSlot;
      u->guardWord2 = NoSlot;
      if (u->command == CommandGuard && u->commandInForce == CommandGuard) u->command = u->commandInForce = CommandStandBy;
    }
    if (u->guardWord2 == k) u->guardWord2 = NoSlot;
    // A charm ends with the one who cast it, so the status goes too, not only the link.
    if (u->charmedBy == k) {
      u->charmedBy = NoSlot;
      if (u->fighter != nullptr) ClearUnitStatus(u->fighter, StatusCharm);
      PostStatusClearedMessage(s, StatusCharm);
    }
    // Frees the summoner to summon again, since AfterHitTriggers asks for no summoned unit
    // standing.
    if (u->summoned == k) u->summoned = NoSlot;
  }
  BattleUnit* gone = Unit(k);
  // Only the unit's own cell is freed (another unit may stand where it was).
  if (IsGridCell(gone->cell) && g_BattleGrid.occupancy[gone->cell] == k) SetOccupant(CellUnoccupied, gone->cell);
  ClearUnitEffects(k);
  ClearDestinations(k);
  ClearTimelineSlot(k);
  RetimeTimeline();
}

// Only raises flags, plus the cue and message for calls and summons; no unit is made until
// RunUnitArrivals runs.
void AfterHitTriggers(int k) {
  BattleUnit* u = Unit(k);
  if (u == nullptr || u->fighter == nullptr) return;
  const UnitRecord& f = *u->fighter;
  const int flags = FighterFlags(f);
  if (flags & FlagSplits) {
    // HP must be above three times the level: at level 10, 31 HP can split and 30 cannot.
    if (RandomChance(SplitChance) && FighterHp(f) > 3 * UnitLevel(f)) u->splitPending = 1;
  }
  const bool free = !HasStatus(f, TriggerBlockingStatuses);
  if ((flags & FlagCallsForHelp) && free && RandomChance(TriggerChanceCall)) {
    u->callForHelp = 1;
    PlayCue45AndWait();
    PostCallMessage(k);
  }
  // One summon at a time: none pending and none still in battle.
  if ((flags & FlagSummons) && free && u->summoning == 0 && u->summoned == NoSlot && RandomChance(SummonPendingChance)) {
    u->summoning = 1;
    PlayCue46AndWait();
    PostCryMessage(k);
  }
}

namespace {
void RunSplits() {
  for (int k = FirstGroupSlot; k < FirstAllySlot; ++k) {
    BattleUnit* u = Unit(k);
    if (IsSlotEmpty(k) || !u->splitPending || u->fighter == nullptr) continue;
    const int slot = FirstEmptySlot(FirstGroupSlot, 5);
    int cell = 0;
    // A split needs both an empty group slot and a free cell beside the unit. Without them the
    // flag stays raised for the next run.
    if (slot == NoSlot || !FindFreeNeighbour(k, &cell)) continue;
    const UnitRecord before = *u->fighter;
    if (!AddUnitInBattle(FighterType(before), slot, 0)) continue;
    SetUnitCell(slot, cell, u->facing);
    PlaceUnitOnGrid(slot);
    RefreshUnitSprite(slot);
    // Halved before the values are copied, so both halves end equal: 31 HP leaves 15 and 15.
    u->fighter->working[ValHp] = static_cast<std::uint16_t>(FighterHp(*u->fighter) / 2);
    UnitRecord* copy = Unit(slot)->fighter;
    // The new fighter was made at level 0, so its level and all three value sets are overwritten
    // with the original's.
    SetUnitLevelByte(*copy, UnitLevel(*u->fighter));
    std::memcpy(copy->base, u->fighter->base, sizeof copy->base);
    std::memcpy(copy->effective, u->fighter->effective, sizeof copy->effective);
    std::memcpy(copy->working, u->fighter->working, sizeof copy->working);
    Unit(slot)->copySource = static_cast<std::uint8_t>(k);
    u->splitPending = 0;
    PostSplitMessage(k);
  }
}

void RunCallsForHelp() {
  for (int k = FirstGroupSlot; k < FirstAllySlot; ++k) {
    BattleUnit* u = Unit(k);
    if (IsSlotEmpty(k) || !u->callForHelp || u->fighter == nullptr) continue;
    const int slot = FirstEmptySlot(FirstGroupSlot, 5);
    if (slot == NoSlot) continue;
    // Drawn only once a slot is known to be empty. A failed draw keeps the call standing for the
    // next run.
    if (Random() % 100 > CallForHelpChance) continue;
    if (!AddUnitInBattle(FighterType(*u->fighter), slot, 0)) continue;
    ArriveAtEdge(slot);
    u->callForHelp = 0;
  }
}

void RunSummons() {
  for (int k = 0; k < BattleSlotCount; ++k) {
    BattleUnit* u = Unit(k);
    if (IsSlotEmpty(k) || !u->summoning || u->fighter == nullptr) continue;
    int slot;
    // A party unit's summon goes to the ally slots, a group unit's to the group. Other kinds are
    // passed over, so a summoned unit, being of the added kind, never summons.
    if (u->kind == UnitKindParty) slot = FirstEmptySlot(FirstAllySlot, BattleSlotCount - FirstAllySlot);
    else if (u->kind == UnitKindGroup) slot = FirstEmptySlot(FirstGroupSlot, 5);
    else continue;
    if (slot == NoSlot) continue;
    if (Random() % 100 > SummonChance) continue;
    // The summoned creature is the template right after the summoner's own: type 40 brings type
    // 41.
    if (!AddUnitInBattle(FighterType(*u->fighter) + 1, slot, 0)) continue;
    ArriveAtEdge(slot);
    // Set after AddUnitInBattle, which derives kind and activity from the slot. In a group slot
    // the unit therefore stays active despite the added kind.
    Unit(slot)->kind = UnitKindAdded;
    u->summoning = 0;
    u->summoned = slot;
    const UnitRecord& made = *Unit(slot)->fighter;
    MarkCharacterSeen(FighterType(made), FighterLooks(made));
  }
}
}  // namespace

// Matches one kind exactly; a sum of kinds runs nothing.
void RunUnitArrivals(int kind) {
  switch (kind) {
    case ArrivalSplit: RunSplits(); break;
    case ArrivalCallForHelp: RunCallsForHelp(); break;
    case ArrivalSummon: RunSummons(); break;
    default: break;
  }
}

int TransformUnit(int k) {
  BattleUnit* u = Unit(k);
  if (u == nullptr || u->fighter == nullptr || FighterAbility(*u->fighter) != TransformAbility) return 0;
  const int level = UnitLevel(*u->fighter);
  // A level of 0 still draws, and counts the draw as 0.
  const int draw = Random();
  const int part = level > 0 ? draw % level : 0;
  // The wait shrinks by a random part of the level. At level 10 a draw of 27 gives part 7, so the
  // unit needs more than 23 turns taken.
  if (u->turnsTaken <= TransformTurns - part) return 0;
  if (!RandomChance(TransformChance)) return 0;
  EncounterGroup* group = nullptr;
  if (!GetEncounterGroup(g_EncounterGroups.current, &group)) return 0;
  // Looks two levels above the group's, held at 23: a group of level 22 uses 23, not 24.
  SelectEncounterRow(group->encounterClass, std::min(group->level + TransformLevelStep, 23));
  std::uint16_t templateNumber = 0;
  std::uint8_t family = 0;
  if (!PickEncounterMonster(&templateNumber, &family)) return 0;
  // A throwaway record carrying only the number, so a listed monster can be refused before the
  // real fighter is overwritten.
  UnitRecord probe{};
  SetTplU16(probe, tpl::Number, templateNumber);
  if (IsListedMonster(&probe)) return 0;
  const int cell = u->cell;
  ReplaceUnitFighter(templateNumber, k, level + TransformLevelStep);
  if (IsGridCell(cell) && g_BattleGrid.occupancy[cell] == k) SetOccupant(CellUnoccupied, cell);
  PlaceUnitOnGrid(k);
  PlayChangeCue();
  PlayBattleEffectAndWait(TransformEffect, k);
  RefreshUnitSprite(k);
  PostTransformedMessage(k);
  // Replaces any forced command that ReplaceUnitFighter has just given the new fighter.
  u->command = u->commandInForce = CommandStandBy;
  SetActionMultiplier(k, 0);
  ChargeActionTime(k);
  return 1;
}

// Searches the fallen list first, then party slots that are empty but still linked to a fighter.
// The first match is restored in its own slot and cell.
void ReturnRevivedMember() {
  if (!IsSpecialQuestKind(SpecialQuestRevival)) return;
  int found = NoSlot;
  for (const UnitRecordEntry& e : g_BattleState.fallen)
    if (e.unit >= 0 && e.unit < FirstGroupSlot && IsRevivedMember(e.unit)) {
      found = e.unit;
      break;
    }
  if (found == NoSlot)
    for (int s = 0; s < FirstGroupSlot && found == NoSlot; ++s)
      if (IsSlotEmpty(s) && Unit(s)->fighter != nullptr && IsRevivedMember(s)) found = s;
  if (found == NoSlot) return;
  // Taken off the fallen list before returning, so the member isn't both fallen and standing.
  RemoveFallen(found);
  BattleUnit* u = Unit(found);
  RestoreRevivedMember(u->cell, u->fighter);
  ResetUnitInPlace(found);
  PlaceUnitOnGrid(found);
  RefreshUnitSprite(found);
  SortSpriteDepth();
}
