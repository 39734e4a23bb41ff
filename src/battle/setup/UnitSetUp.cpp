/*
 * Fills the battle's slots at the start of a fight and gives the units their first orders.
 * SetUpBattleUnits seats the party, the opposing group where the battle kind has one, and the
 * followers, then lends looks across sides once both are in place. Each slot is wiped by
 * MakeFreshUnit and becomes a taking-part unit only through JoinBattle. The three initial-command
 * functions run on seated units, with ForcedCommand overriding what party and group units would
 * otherwise do.
 */
#include "battle/setup/UnitSetUp.h"

#include "world/groups/EncounterGroups.h"
#include "battle/request/BattleRequest.h"
#include "battle/spells/SpellRules.h"
#include "battle/state/BattleState.h"
#include "battle/state/FighterValues.h"
#include "battle/messages/BattleMessageKinds.h"
#include "battle/messages/BattleMessages.h"
#include "battle/remarks/PartyRemarks.h"
#include "world/common/GameRandom.h"
#include "world/state/Party.h"
#include "world/state/Unit.h"

namespace {
// ForcedCommand holds a unit with one of these statuses at standing by.
constexpr int ForcedStandByStatuses =
    StatusAsleep | StatusParalysed | StatusPanic | StatusBound | StatusCharm |
    StatusDrunk;
constexpr int SmokeProofType = 245;

// Takes the looks of an opposing unit: the first present of `order` won by
// rand % 2 == 0, else the fallback.
void BorrowFrom(int k, const int (&order)[4], int fallback) {
  BattleUnit* u = Unit(k);
  // Empty slots make no draw. With four candidates present, the first is taken half the time, the
  // second a quarter, the third an eighth, the fourth a sixteenth, and the fallback gets the last
  // sixteenth.
  int source = fallback;
  for (int s : order)
    if (!IsSlotEmpty(s) && Random() % 2 == 0) {
      source = s;
      break;
    }
  const BattleUnit* from = Unit(source);
  if (from->fighter == nullptr) return;
  // The fighter's own looks are kept in the unit before the record is overwritten, as the record
  // then holds only the borrowed ones.
  u->ownLooks = static_cast<std::uint16_t>(FighterLooks(*u->fighter));
  u->looksBorrowed = 1;
  SetTplU16(*u->fighter, fighter::Looks, static_cast<std::uint16_t>(FighterLooks(*from->fighter)));
}

bool Borrows(int k) {
  const BattleUnit* u = Unit(k);
  return !IsSlotEmpty(k) && u->fighter != nullptr && (FighterFlags(*u->fighter) & FlagBorrowsLooks) != 0;
}

// Must follow MakeFreshUnit, which would wipe these fields, and needs a fighter linked for
// RecomputeUnit.
void JoinBattle(int k, int sourceIndex, std::uint8_t kind, int active) {
  BattleUnit* u = Unit(k);
  u->sourceIndex = sourceIndex;
  u->active = active;
  u->kind = kind;
  u->inTimeline = 1;
  u->present = 1;
  RecomputeUnit(u->fighter);
}
}  // namespace

// Resets the slot to defaults, keeping only cell and facing so a unit can be remade where it
// stands. The caller must then set kind, activity, presence and timeline membership.
void MakeFreshUnit(int k, UnitRecord* fighterRecord, std::uint8_t side) {
  BattleUnit* u = Unit(k);
  if (u == nullptr) return;
  const std::int32_t cell = u->cell;
  const std::uint8_t facing = u->facing;
  *u = BattleUnit{};
  u->cell = cell;
  u->facing = facing;
  u->sourceIndex = NoSlot;
  u->fighter = fighterRecord;
  u->side = side;
  u->command = u->commandInForce = CommandNone;
  u->leftBySide = 255;
  u->messageState = 255;
  MarkInSmoke(k);
}

// Starts by clearing the mark, so it can be called again after presence or smoke changes. The
// message is posted at every call that sets the mark.
void MarkInSmoke(int k) {
  BattleUnit* u = Unit(k);
  if (u == nullptr) return;
  u->inSmoke = 0;
  if (u->present && u->fighter != nullptr && FighterType(*u->fighter) != SmokeProofType &&
      g_BattleState.smokeTurns > 0) {
    u->inSmoke = 1;
    PostSmokeMessage(k);
  }
}

// Replaces even a standing or forced command, and drops the target and direction with it.
void ClearSmokeOrders() {
  for (BattleUnit& u : g_BattleState.units)
    if (u.inSmoke) {
      u.target = NoSlot;
      u.attackDirection = 255;
      u.command = u.commandInForce = CommandStandBy;
    }
}

void SetUpBattleUnits(int battleKind) {
  SetUpPartyUnits();
  // Story kind 49 is tested by itself because it lies outside the range.
  if ((battleKind >= BattleKindPlain && battleKind <= BattleKindStory48) || battleKind == BattleKindStory49)
    SetUpGroupUnits();
  SetUpAllyUnits();
  if (battleKind != BattleKindMeetingFight && battleKind != BattleKindScene) BorrowLooks();
}

// Slots past the party's count lose their fighter link. SlotRecord then finds no record for them,
// so no unit can be added there during the battle.
void SetUpPartyUnits() {
  const int count = PartyCount();
  for (int s = 0; s < FirstGroupSlot; ++s) {
    UnitRecord* record = GetPartySlotUnit(s);
    MakeFreshUnit(s, record, SideParty);
    if (s < count && record != nullptr) JoinBattle(s, s, UnitKindParty, 1);
    else Unit(s)->fighter = nullptr;
  }
}

void SetUpGroupUnits() {
  EncounterGroup* group = nullptr;
  if (!GetEncounterGroup(g_EncounterGroups.current, &group)) return;
  for (int i = 0; i < GroupMemberMax; ++i) {
    const int k = FirstGroupSlot + i;
    // Places past the member count are linked to their records too but do not join, which leaves
    // them ready for calls, splits and summons.
    MakeFreshUnit(k, &group->members[i], SideOpposing);
    if (i < group->memberCount) JoinBattle(k, i, UnitKindGroup, 1);
  }
  g_BattleState.groupX = group->x;
  g_BattleState.groupY = group->y;
  g_BattleState.groupSide = group->side;
}

void SetUpAllyUnits() {
  // The followers are copied before their slots are linked, and the count returned decides how
  // many of them join. They join inactive.
  const int n = CopyFollowersToAllies();
  for (int i = 0; i < AllyCombatantCount; ++i) {
    const int k = FirstAllySlot + i;
    Combatant* ally = nullptr;
    GetAllyCombatant(i, &ally);
    MakeFreshUnit(k, ally, SideParty);
    if (i < n) JoinBattle(k, i, UnitKindFollower, 0);
  }
}

// Each side tries the other's slots from the last to the second; the first slot, 5 or 0, is the
// fallback.
void BorrowLooks() {
  static constexpr int FromGroup[4] = {9, 8, 7, 6};
  static constexpr int FromParty[4] = {4, 3, 2, 1};
  for (int k = 0; k < FirstGroupSlot; ++k)
    if (Borrows(k)) BorrowFrom(k, FromGroup, FirstGroupSlot);
  for (int k = FirstGroupSlot; k < FirstAllySlot; ++k)
    if (Borrows(k)) BorrowFrom(k, FromParty, 0);
}

int StandingOrderCommand(int order) {
  switch (order) {
    case StandingOrderAttack: return CommandAttack;
    case StandingOrderStandBy: return CommandStandBy;
    case StandingOrderDefend: return CommandDefend;
    case StandingOrderGuard: return CommandGuard;
    default: return CommandNone;
  }
}

// Settles three layers in turn: the member's standing order, then a forced command, then standing
// by if nothing else applies.
void SetInitialCommands() {
  for (int k = 0; k < FirstGroupSlot; ++k) {
    if (IsSlotEmpty(k)) continue;
    BattleUnit* u = Unit(k);
    const TacticsBlock* block = IsPartySlotUsed(k) ? GetPartyMemberBlock(k) : nullptr;
    if (block != nullptr && block->stance != StandingOrderNone) {
      const int command = StandingOrderCommand(block->stance);
      if (command != CommandNone) {
        u->command = u->commandInForce = static_cast<std::uint8_t>(command);
        // A guarded character outside the party guards nobody (255).
        const int slot = FindPartySlot(block->protectedChara);
        u->guarded = slot >= 0 && slot < FirstGroupSlot ? slot : NoSlot;
      }
    }
    const int forced = ForcedCommand(k);
    if (forced != CommandNone) {
      // Only the command in force is overridden when an order exists. A sleeping member told to
      // attack keeps attack as its command while standing by is in force.
      u->commandInForce = static_cast<std::uint8_t>(forced);
      if (u->command == CommandNone) u->command = static_cast<std::uint8_t>(forced);
    }
    if (u->command == CommandNone) u->command = u->commandInForce = CommandStandBy;
  }
}

void SetGroupInitialCommands() {
  for (int k = FirstGroupSlot; k < FirstAllySlot; ++k) {
    if (IsSlotEmpty(k)) continue;
    BattleUnit* u = Unit(k);
    const int forced = ForcedCommand(k);
    // A forced command comes first; otherwise units in still mode defend and the rest stand by.
    if (forced != CommandNone) u->command = u->commandInForce = static_cast<std::uint8_t>(forced);
    else u->command = u->commandInForce = u->eventMode == EventModeStill ? CommandDefend : CommandStandBy;
  }
}

void SetAllyInitialCommands() {
  for (int k = FirstAllySlot; k < BattleSlotCount; ++k)
    if (!IsSlotEmpty(k)) Unit(k)->command = Unit(k)->commandInForce = CommandDefend;
}

// The first match wins, so a sleeping unit that always withdraws stands by instead. CommandNone
// means the unit is free to take orders.
int ForcedCommand(int k) {
  const BattleUnit* u = Unit(k);
  if (u == nullptr || u->fighter == nullptr) return CommandNone;
  const UnitRecord& f = *u->fighter;
  if (HasStatus(f, ForcedStandByStatuses)) return CommandStandBy;
  if (FighterFlags(f) & FlagAlwaysWithdraws) return CommandWithdraw;
  if (FighterFlags(f) & FlagAlwaysDefends) return CommandDefend;
  // Followers and added units are not held back by a hated type.
  if ((u->kind == UnitKindParty || u->kind == UnitKindGroup) && ListHatedType(k) > 0) return CommandDefend;
  return CommandNone;
}
