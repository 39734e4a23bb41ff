/*
 * Takes a beaten unit out of the battle and spreads the consequences. DefeatUnit is one fixed
 * sequence: message, sound, pose and fall effect come first, then morale and relation changes, the
 * records, the pack's retreat and the clean-up of battle state, and last a comrade's remark. The
 * morale and relation helpers run before the slot's presence is cleared, so their loops have to
 * skip the fallen slot themselves.
 */
#include "battle/move/Defeat.h"

#include <algorithm>

#include "battle/effects/UnitEffects.h"
#include "battle/lines/BattleLineRequest.h"
#include "battle/move/Defend.h"
#include "battle/move/Poses.h"
#include "battle/sound/BattleCues.h"
#include "battle/sprites/UnitSprites.h"
#include "battle/state/BattleState.h"
#include "engine/common/TaskScheduler.h"
#include "battle/attack/AttackChoice.h"
#include "battle/rules/CombatRules.h"
#include "battle/setup/UnitArrivals.h"
#include "battle/messages/BattleMessageKinds.h"
#include "battle/remarks/PartyRemarks.h"
#include "world/state/SeenBits.h"
#include "world/common/GameRandom.h"
#include "world/records/SpeechAbility.h"
#include "world/records/UnitTraits.h"
#include "world/state/Party.h"
#include "world/state/ScenarioFlags.h"
#include "world/tables/CharaTable.h"

namespace {
constexpr int FallEffectCell = 3332;
constexpr int ComradeMorale = 10;
constexpr int LeaderBlame = -5;
constexpr int RelationLoss = -2;

bool IsPresentAndActive(int i) { return !IsSlotEmpty(i) && IsUnitActive(i); }
int Status(int i) { return Unit(i)->fighter != nullptr ? Unit(i)->fighter->status : 0; }
}  // namespace

// The unit's kind picks the side, party or group; the fall of another kind moves nobody's morale.
// Both halves are equally long, so FirstGroupSlot serves as the loop's length as well. Comrades
// with a status set are passed over.
void MoraleOnComradeFall(int k) {
  const BattleUnit* u = Unit(k);
  int first;
  if (u->kind == UnitKindParty) first = 0;
  else if (u->kind == UnitKindGroup) first = FirstGroupSlot;
  else return;
  for (int i = first; i < first + FirstGroupSlot; ++i) {
    if (i == k || !IsPresentAndActive(i) || Status(i) != 0) continue;
    AdjustMorale(i, (SlotPersonalityTraits(i) & TraitFiery) ? ComradeMorale : -ComradeMorale);
  }
}

// Starts at slot 1 because slot 0 is the one blamed, and applies also when slot 0 itself is the
// unit that fell.
void LeaderBlameOnFall(int k) {
  if (!IsPartyKind(k)) return;
  for (int i = 1; i < FirstGroupSlot; ++i)
    if (i != k && IsPresentAndActive(i)) AddRelation(PartyMember(i), PartyMember(0), LeaderBlame);
}

void LowerRelationsToward(int k) {
  if (!IsPartyKind(k)) return;
  for (int i = 0; i < FirstGroupSlot; ++i)
    if (i != k && IsPresentAndActive(i)) AddRelation(PartyMember(i), PartyMember(k), RelationLoss);
}

void DefeatUnit(int k, int messageFlag) {
  BattleUnit* u = Unit(k);
  if (u == nullptr) return;
  UnitRecord* f = u->fighter;
  PostGoneMessage(k, messageFlag);
  PlayCue36();
  ShowDownPose(k);
  PlayBattleEffectAndWait(FallEffectCell, k);
  HideUnitSprite(k);
  MoraleOnComradeFall(k);
  LeaderBlameOnFall(k);
  if (f != nullptr) {
    const std::uint16_t type = UnitTemplateNumber(*f);
    SetEventBit(type);
    SetMetBit(type, UnitPortrait(*f));
    MarkCharacterSeen(type, UnitPortrait(*f));
  }
  if (k >= FirstGroupSlot && k < FirstAllySlot && IsPackLeader(k))
    for (int i = FirstGroupSlot; i < FirstAllySlot; ++i) {
      if (i == k || !IsPresentAndActive(i) || !IsPackMember(k, i)) continue;
      Unit(i)->command = CommandWithdraw;
      Unit(i)->commandInForce = CommandWithdraw;
    }
  // The close is requested while the unit is still in place, and the wait lets a frame pass before
  // its presence is cleared.
  if (IsPartyKind(k) && IsBubbleShowingFor(f)) {
    RequestBubbleClose();
    WaitFrames(1);
  }
  auto& hits = g_BattleState.hits;
  hits.erase(std::remove_if(hits.begin(), hits.end(), [k](const HitRecord& r) { return r.unit == k; }), hits.end());
  AddFallen(k);
  ClearUnitPresence(k);
  // Slot 0 and units outside the party get no remark.
  if (k == 0 || !IsPartyKind(k)) return;
  int speakers[FirstGroupSlot];
  int n = 0;
  for (int i = 0; i < FirstGroupSlot; ++i) {
    if (i == k || !IsPresentAndActive(i) || Status(i) != 0) continue;
    if (TplByte(*Unit(i)->fighter, tpl::Speech) == SpeechAble) speakers[n++] = i;
  }
  // Without a speaker the modulo below would divide by zero.
  if (n == 0) return;
  const int speaker = speakers[Random() % n];
  if (SlotPersonalityTraits(speaker) & TraitFiery) RemarkAvenge(speaker, k);
  else RemarkGrief(speaker, k);
}
