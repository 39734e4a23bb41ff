/*
 * Chooses which slot a self-acting unit goes for. SelectAiTarget runs a chain of strategies in a
 * fixed order; each returns a slot or NoSlot, and the first real slot is written to the unit's
 * target. Apart from the scene-actor and random picks, the strategies gather candidate slots in a
 * list and let Nearest settle on one. Several steps draw random numbers, so changing their order
 * changes both the choices and the random sequence. The strategies use Unit(k) without a null
 * test, relying on the check at the top of SelectAiTarget.
 */
#include "battle/target/TargetSelection.h"

#include "battle/field/BattleGrid.h"
#include "battle/grid/GridGeometry.h"
#include "battle/state/BattleState.h"
#include "world/common/GameRandom.h"
#include "world/items/ItemRegistry.h"
#include "world/records/UnitTraits.h"
#include "world/state/Party.h"
#include "world/state/Unit.h"
#include "world/tables/WeaponTable.h"
#include "world/records/CharaRecord.h"

namespace {
constexpr int DecoyEffect = 33;
constexpr int SceneActorMode = 5;
constexpr int DullBase = 30;
constexpr int DullSpread = 20;
constexpr int PreyClassLast = 16;

// Trait bits of +46 and +47.

int FightingTraits(int k) { return SlotFighter(k) != nullptr ? TplByte(*SlotFighter(k), tpl::Personality2) : 0; }
// True only when every bit of the mask is set. A negated call with two bits would therefore mean
// "not both", which is why excluded traits are tested one by one.
bool Has(int bits, int mask) { return (bits & mask) == mask; }

// Present and taking part. The allies of slots 10-15 act and take turns
// but are never active, so nobody picks them as a target.
bool TakesPart(int k) { return !IsSlotEmpty(k) && IsUnitActive(k); }
bool AbleOpponent(int k, int i) { return TakesPart(i) && IsOpponent(k, i); }

// A unit counts as shielded when it moves by flying or has the levitation buff running. A slot
// without a fighter counts as unshielded.
bool Shielded(int k) {
  const UnitRecord* f = SlotFighter(k);
  return f != nullptr && (UnitAttributeIs(f, FliesMovement) || HasTimedBuff(f, LevitationBuffSlot));
}

// The nearest able candidate of the list (first in list order on ties), or 255.
int Nearest(int k, const int* list, int n) {
  // NoSlot doubles as "nothing yet", so the first able candidate is taken whatever its distance.
  // The strict comparison keeps the earlier entry on ties: distances 3, 2, 2 give the second. An
  // empty list returns NoSlot.
  int best = NoSlot;
  int bestDistance = 0;
  for (int i = 0; i < n; ++i) {
    const int c = list[i];
    if (!TakesPart(c)) continue;
    const int d = UnitDistance(k, c);
    if (best == NoSlot || d < bestDistance) {
      best = c;
      bestDistance = d;
    }
  }
  return best;
}

// For queries that leave their slots in the shared candidate list and return the count. That query
// runs as the argument of this call, so the list is filled before the copy starts. The count is
// capped to the local array.
int FromCandidateList(int k, int n) {
  int list[BattleSlotCount];
  for (int i = 0; i < n && i < BattleSlotCount; ++i) list[i] = CandidateAt(i);
  return Nearest(k, list, n < BattleSlotCount ? n : BattleSlotCount);
}

int TargetSceneActor(int k) {
  // Only a unit in event mode 5 looks for scene targets. The loop has no early exit, so the
  // highest group slot in mode 1 or 2 wins, with no regard to distance.
  if (Unit(k)->eventMode != SceneActorMode) return NoSlot;
  int found = NoSlot;
  for (int i = FirstGroupSlot; i < FirstAllySlot; ++i)
    if (!IsSlotEmpty(i) && (Unit(i)->eventMode == 1 || Unit(i)->eventMode == 2)) found = i;
  return found;
}

int TargetDecoy(int k) {
  if (Unit(k)->kind != UnitKindGroup) return NoSlot;
  int list[FirstGroupSlot];
  int n = 0;
  // Each able party opponent gets one draw against its summed equipment effect: a sum of 30 passes
  // for draws 0 to 29, and 100 or more passes on every draw. Among those that pass, the nearest is
  // taken.
  for (int i = 0; i < FirstGroupSlot; ++i) {
    if (!AbleOpponent(k, i)) continue;
    if (Random() % 100 < EquipEffectSum(SlotFighter(i), DecoyEffect)) list[n++] = i;
  }
  return Nearest(k, list, n);
}

int PickRandomOpponent(int k) {
  const UnitRecord* f = SlotFighter(k);
  if (f == nullptr) return NoSlot;
  // The threshold is drawn from 30 to 49. Intelligence below 30 always goes on to the random pick,
  // 49 or more never does, and 40 does so for 9 of the 20 possible thresholds.
  if (static_cast<std::int16_t>(f->working[ValIntelligence]) >= DullBase + Random() % DullSpread) return NoSlot;
  const int first = IsPartySide(k) ? FirstGroupSlot : 0;
  bool any = false;
  for (int i = first; i < first + FirstGroupSlot; ++i) any = any || TakesPart(i);
  if (!any) return NoSlot;
  // Draws are limited so that a thinly filled side cannot hold the turn up. After DrawMissLimit
  // misses the first able slot is taken, and the test above has made sure that one exists.
  for (int miss = 0; miss < DrawMissLimit; ++miss) {
    const int slot = Random() % FirstGroupSlot + first;
    if (TakesPart(slot)) return slot;
  }
  for (int i = first; i < first + FirstGroupSlot; ++i)
    if (TakesPart(i)) return i;
  return NoSlot;
}

// Collects the group units now aiming at one of k's best-liked party members and returns the
// nearest. A unit has a single target and the favourites are distinct slots, so no attacker is
// listed twice.
int TargetFavouriteThreat(int k) {
  int favourites[FirstGroupSlot];
  const int nf = ListFavourites(k, favourites);
  int list[BattleSlotCount * FirstGroupSlot];
  int n = 0;
  for (int j = 0; j < nf; ++j)
    for (int i = FirstGroupSlot; i < FirstAllySlot; ++i)
      if (TakesPart(i) && Unit(i)->target == favourites[j]) list[n++] = i;
  return Nearest(k, list, n);
}

int TargetByPreference(int k) {
  const int t46 = SlotPersonalityTraits(k);
  const int t47 = FightingTraits(k);
  int list[BattleSlotCount];
  int found = NoSlot;
  // Each step runs only while nothing has been found, so an earlier trait outranks a later one and
  // a step whose list comes up empty falls through to the next.
  if (found == NoSlot && Has(t47, TraitPicksWeakest)) found = FromCandidateList(k, ListLowestHp(k));
  // The query fills the list while the arguments are evaluated, before Nearest reads it, so
  // passing the same array twice is sound.
  if (found == NoSlot && Has(t47, TraitPicksByClass)) found = Nearest(k, list, ListBySexClass(k, list));
  if (found == NoSlot && Unit(k)->kind == UnitKindParty && Has(t46, TraitFiery | TraitSupporter) && !Has(t46, TraitSelfWilled))
    found = TargetFavouriteThreat(k);
  if (found == NoSlot && Has(t46, TraitAdviser) && !Has(t46, TraitSelfWilled)) found = FromCandidateList(k, ListHighestMp(k));
  if (found == NoSlot && UnitRival(*SlotFighter(k)) != 0xffff && Has(t46, TraitFiery) && !Has(t46, TraitSupporter) &&
      Has(t47, TraitCombative))
    found = FromCandidateList(k, ListHatedType(k));
  if (found == NoSlot && Has(t47, TraitCombative | TraitBrave) && !Has(t46, TraitSupporter))
    found = FromCandidateList(k, ListDefenders(k));
  // A shielded unit that is neither self-willed nor a supporter prefers opponents that lack the
  // same protection.
  if (found == NoSlot && Shielded(k) && !Has(t46, TraitSelfWilled) && !Has(t46, TraitSupporter))
    found = Nearest(k, list, ListUnshielded(k, list));
  return found;
}

// The class k's weapon is made against, or -1.
int PreyClass(int k) {
  const UnitRecord* f = SlotFighter(k);
  const std::int32_t serial = f != nullptr ? GetEquipSlot(f, 0) : -1;
  const WeaponRecord* w = nullptr;
  if (serial < 0 || !GetInstanceWeapon(serial, &w) || w == nullptr) return -1;
  // Bane1 counts from 1 while classes count from 0: 1 to 16 become 0 to 15, so 5 gives class 4.
  // Other values mean the weapon has no prey.
  if (w->Bane1 >= 1 && w->Bane1 < PreyClassLast) return w->Bane1 - 1;
  if (w->Bane1 == PreyClassLast) return PreyClassLast - 1;
  return -1;
}

int TargetWeaponPrey(int k) {
  const int prey = PreyClass(k);
  if (prey < 0) return NoSlot;
  int list[BattleSlotCount];
  int n = 0;
  for (int i = 0; i < BattleSlotCount; ++i)
    if (AbleOpponent(k, i) && UnitClassIs(SlotFighter(i), prey)) list[n++] = i;
  return Nearest(k, list, n);
}

int TargetNearestOpponent(int k) {
  int list[BattleSlotCount];
  int n = 0;
  for (int i = 0; i < BattleSlotCount; ++i)
    if (AbleOpponent(k, i)) list[n++] = i;
  return Nearest(k, list, n);
}
}  // namespace

int ListBySexClass(int a, int* out) {
  const UnitRecord* fa = SlotFighter(a);
  if (fa == nullptr) return 0;
  const int own = UnitSex(*fa);
  int n = 0;
  for (int i = 0; i < BattleSlotCount; ++i) {
    if (!AbleOpponent(a, i) || SlotFighter(i) == nullptr) continue;
    const int c = UnitSex(*SlotFighter(i));
    // Codes 0 and 2 are matched with 3, and 3 with 0 or 2. A unit with another code finds nobody,
    // so its preference step yields nothing.
    const bool fits = (own == 0 || own == 2) ? c == 3 : own == 3 ? (c == 0 || c == 2) : false;
    if (fits) out[n++] = i;
  }
  return n;
}

int ListFavourites(int a, int* out) {
  const UnitRecord* fa = SlotFighter(a);
  if (fa == nullptr) return 0;
  int best = -1;
  int n = 0;
  for (int slot = 0; slot < FirstGroupSlot; ++slot) {
    if (IsSlotEmpty(slot)) continue;
    const int chara = PartyMember(slot);
    if (chara < 0 || chara >= EditionCharaCount()) continue;
    const int liking = fa->relation[chara];
    // A higher liking restarts the list and an equal one joins it: likings 40, 70, 70 leave the
    // last two slots. Members whose character number lies outside the relation range are skipped
    // before the lookup.
    if (liking > best) {
      best = liking;
      n = 0;
    }
    if (liking == best) out[n++] = slot;
  }
  return n;
}

int ListUnshielded(int a, int* out) {
  int n = 0;
  for (int i = 0; i < BattleSlotCount; ++i)
    if (AbleOpponent(a, i) && !Shielded(i)) out[n++] = i;
  return n;
}

void SelectAiTarget(int k) {
  BattleUnit* u = Unit(k);
  if (u == nullptr || u->fighter == nullptr) return;
  int found = TargetSceneActor(k);
  if (found == NoSlot) found = TargetDecoy(k);
  if (found == NoSlot) found = PickRandomOpponent(k);
  if (found == NoSlot) found = TargetByPreference(k);
  if (found == NoSlot) found = TargetWeaponPrey(k);
  if (found == NoSlot) found = TargetNearestOpponent(k);
  // When every strategy fails, the old target is kept rather than cleared.
  if (found != NoSlot) u->target = found;
}

void EnsureAiTarget(int k) {
  const BattleUnit* u = Unit(k);
  if (u != nullptr && u->target == NoSlot) SelectAiTarget(k);
}

void PickRandomTarget(int k) {
  BattleUnit* u = Unit(k);
  if (u == nullptr) return;
  bool any = false;
  for (int i = 0; i < BattleSlotCount; ++i) any = any || TakesPart(i);
  if (!any) return;
  // The same bounded draw as in PickRandomOpponent, but over all slots. The check above ensures
  // that the fallback scan finds somebody.
  for (int miss = 0; miss < DrawMissLimit; ++miss) {
    const int slot = Random() % BattleSlotCount;
    if (TakesPart(slot)) {
      u->target = slot;
      return;
    }
  }
  for (int i = 0; i < BattleSlotCount; ++i)
    if (TakesPart(i)) {
      u->target = i;
      return;
    }
}
