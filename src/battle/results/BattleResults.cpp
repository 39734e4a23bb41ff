/*
 * Turns the state of a finished battle into the request's outcome and per-slot results, and
 * applies the morale, loyalty and relation changes that follow. WriteBattleResults works in passes
 * over memberResults: the first records how each slot stands, later ones refine those values
 * through SettleApart and LeftBehindStep, and the relation passes read the refined values. The
 * order of the passes therefore matters, and random draws are taken along the way in slot order.
 */
#include "battle/results/BattleResults.h"

#include "battle/grid/BattlePath.h"
#include "battle/grid/GridGeometry.h"
#include "world/groups/EncounterGroups.h"
#include "battle/results/PartyLoyalty.h"
#include "battle/rules/CombatRules.h"
#include "battle/spells/SpellRules.h"
#include "battle/state/BattleState.h"
#include "battle/state/FighterValues.h"
#include "battle/move/Poses.h"
#include "world/common/GameRandom.h"
#include "world/state/Party.h"
#include "world/state/Unit.h"
#include "world/tables/CharaTable.h"

namespace {
constexpr int LeftBehindStatuses = StatusBound | StatusParalysed | StatusAsleep |
                                   StatusPanic | StatusDrunk | StatusCharm;
constexpr int LeftBehindChance = 50;
constexpr int RelationStep = 2;
constexpr int StoryKind48 = 48;
constexpr int StoryKind49 = 49;
constexpr int EdgeOrder[] = {DirWest, DirNorth, DirEast, DirSouth};

// Sides are tried in EdgeOrder and the first open one with a way out settles it; the cell and
// length that FindEdgeExit fills in are not used.
bool CanReachOpenEdge(int k) {
  for (int side : EdgeOrder) {
    int cell = 0, length = 0;
    if (EdgeExitOpen(side) && FindEdgeExit(k, side, &cell, &length, 0)) return true;
  }
  return false;
}

// Asleep, bound, charmed, drunk, in panic or paralysed: left behind; one
// who parts stays behind half the time.
std::uint8_t LeftBehindStep(int slot, std::uint8_t result) {
  const UnitRecord* f = SlotFighter(slot);
  if (f != nullptr && HasStatus(*f, LeftBehindStatuses)) return MemberLeftBehind;
  // The draw is taken only for a member who parts, so other results leave the generator untouched;
  // 0 to 49 out of 0 to 99 means left behind.
  if (result == MemberParted && Random() % 100 < LeftBehindChance) return MemberLeftBehind;
  return result;
}

// The loyalty roll, then the step above.
std::uint8_t SettleApart(int slot, std::uint8_t result) {
  if (RollMemberParts(PartyMember(slot))) result = MemberParted;
  return LeftBehindStep(slot, result);
}

// Matches by unit template number, which is what a defeated foe carries as its type; false when
// the character has no unit.
bool FoeOfCharacterFell(int id) {
  const UnitRecord* u = GetCharaUnit(id);
  if (u == nullptr) return false;
  for (const DefeatedFoe& foe : g_BattleState.defeatedFoes)
    if (foe.type == UnitTemplateNumber(*u)) return true;
  return false;
}
}  // namespace

void GiveLooksBack(int k) {
  BattleUnit* u = Unit(k);
  // Clearing looksBorrowed at the end makes a second call for the same slot do nothing.
  if (u == nullptr || u->fighter == nullptr || !u->looksBorrowed) return;
  SetTplU16(*u->fighter, fighter::Looks, u->ownLooks);
  u->looksBorrowed = 0;
}

void WriteBattleResults(BattleRequest& request, std::uint8_t outcome) {
  request.leaderTurns = g_BattleState.leaderTurnCount;
  request.outcome = outcome;
  if (outcome == OutcomeFled) request.escapeSide = g_BattleState.brokenOff ? NoEscapeSide : Unit(0)->leftBySide;
  std::uint8_t* results = request.memberResults;
  const int count = PartyCount();
  for (int i = 0; i < PartySlotCount; ++i) {
    results[i] = MemberAbsent;
    if (i >= count) continue;
    results[i] = MemberOnField;
    if (IsSlotEmpty(i)) results[i] = HasLeftField(i) ? MemberWalkedOff : MemberFell;
    UnitRecord* f = SlotFighter(i);
    if (f == nullptr) continue;
    RestoreMainWeapon(f);
    GiveLooksBack(i);
    Unit(i)->wakesWhenHit = 0;
    // A sleep on its last turn ends here, before LeftBehindStep looks at the statuses, so it
    // cannot get the member left behind.
    if (GetStatusTurns(f, StatusAsleep) == 1) {
      ClearUnitStatus(f, StatusAsleep);
      ShowFacingPose(i, Unit(i)->facing);
    }
  }
  EncounterGroup* group = nullptr;
  const bool hasGroup = GetEncounterGroup(g_EncounterGroups.current, &group) != 0;
  for (int i = 0; i < GroupMemberMax; ++i) {
    std::uint8_t& r = request.groupResults[i];
    r = GroupResultAbsent;
    // group is only filled in when hasGroup holds, so that test has to come first.
    if (!hasGroup || i >= group->memberCount) continue;
    const int k = FirstGroupSlot + i;
    r = GroupResultOnField;
    if (IsSlotEmpty(k)) r = HasLeftField(k) ? GroupResultLeft : GroupResultFell;
    GiveLooksBack(k);
  }
  // A battle broken off ends as a withdrawal that nobody chose, the leader
  // standing on the field and no side left by: every member standing stays
  // with the party where it stands (no way to an edge is asked for, no
  // loyalty rolled, no morale lost); the members who walked off earlier left
  // apart from the party, as after any withdrawal.
  const bool brokenOff = outcome == OutcomeFled && g_BattleState.brokenOff;
  // Morale has to change before the next pass, which turns MemberOnField into other results after
  // a flight. Only members still standing with no status at all gain or lose the point.
  for (int i = 0; i < PartySlotCount; ++i) {
    if (results[i] != MemberOnField || SlotFighter(i) == nullptr) continue;
    if (outcome == OutcomeWon && SlotFighter(i)->status == 0) AdjustMorale(i, 1);
    if (outcome == OutcomeFled && !brokenOff && SlotFighter(i)->status == 0) AdjustMorale(i, -1);
  }
  if (outcome == OutcomeFled) {
    const int leaderSide = request.escapeSide;
    // Slot 0 is the leader, whose first result stands. A member with no way to an edge starts as
    // parted without a loyalty roll, while one who can get out goes through SettleApart.
    for (int i = 1; i < PartySlotCount; ++i) {
      if (results[i] == MemberOnField) {
        if (brokenOff) continue;
        // Fled with the party, unless no open edge can be reached from here.
        results[i] = CanReachOpenEdge(i) ? SettleApart(i, MemberFledWithParty) : LeftBehindStep(i, MemberParted);
      } else if (results[i] == MemberWalkedOff && Unit(i)->leftBySide != leaderSide) {
        results[i] = SettleApart(i, MemberLeftApart);
      }
    }
  }
  if (outcome == OutcomeWon)
    for (int i = 1; i < PartySlotCount; ++i)
      if (results[i] == MemberWalkedOff) results[i] = SettleApart(i, MemberLeftApart);
  if (outcome == OutcomeWon) {
    for (int j = 0; j < PartySlotCount; ++j) {
      // Only members whose loyalty roll and left-behind check kept them at MemberLeftApart count.
      // For each member still on the field the pair is changed by 2 one way and by -2 the other.
      if (results[j] != MemberLeftApart) continue;
      for (int k = 0; k < PartySlotCount; ++k) {
        if (k == j || results[k] != MemberOnField) continue;
        AddRelation(PartyMember(j), PartyMember(k), RelationStep);
        AddRelation(PartyMember(k), PartyMember(j), -RelationStep);
      }
    }
  }
  if (outcome == OutcomeFled) {
    // Parted members pass this filter but belong to neither group below, so their relations stay
    // as they are.
    auto counts = [](std::uint8_t r) { return r != MemberAbsent && r != MemberFell && r != MemberLeftBehind; };
    auto fledWithParty = [&](int k) {
      return (k == 0 && results[k] == MemberWalkedOff) ||
             (k > 0 && (results[k] == MemberFledWithParty || results[k] == MemberLeftApart));
    };
    for (int j = 0; j < PartySlotCount; ++j) {
      if (!counts(results[j])) continue;
      // Each pair of one who fled and one who did not is met twice, once with each as j: the first
      // meeting adds 2 in one direction, the second takes 2 in the other.
      if (fledWithParty(j)) {
        for (int k = 0; k < PartySlotCount; ++k)
          if (k != j && counts(results[k]) && (results[k] == MemberOnField || results[k] == MemberWalkedOff))
            AddRelation(PartyMember(k), PartyMember(j), RelationStep);
      }
      if (results[j] == MemberWalkedOff || results[j] == MemberOnField) {
        for (int k = 0; k < PartySlotCount; ++k)
          if (k != j && fledWithParty(k)) AddRelation(PartyMember(k), PartyMember(j), -RelationStep);
      }
    }
  }
  // Comes last because the passes above go by the outcome parameter; only the request's copy
  // changes here, and SumBattleRewards reads that copy. A flight can become a special win too, a
  // defeat cannot.
  if (request.outcome != OutcomeLost && hasGroup) {
    if (group->mapUnitKind == StoryKind48 && FoeOfCharacterFell(1)) request.outcome = OutcomeSpecialWin32;
    else if (group->mapUnitKind == StoryKind49 && FoeOfCharacterFell(34)) request.outcome = OutcomeSpecialWin33;
  }
}
