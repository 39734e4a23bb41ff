// The casting step and one handler per effect class.

#include <algorithm>

#include "battle/actions/ActionCodes.h"
#include "battle/actions/ActionEffects.h"
#include "battle/effects/BattleEffects.h"
#include "battle/effects/UnitEffects.h"
#include "battle/backdrop/Backdrop.h"
#include "battle/field/BattleGrid.h"
#include "battle/grid/GridGeometry.h"
#include "battle/grid/Placement.h"
#include "battle/move/Defeat.h"
#include "battle/move/Poses.h"
#include "battle/move/Walk.h"
#include "battle/remarks/PartyRemarks.h"
#include "battle/request/BattleRequest.h"
#include "battle/rules/CombatRules.h"
#include "battle/setup/UnitArrivals.h"
#include "battle/sound/BattleCues.h"
#include "battle/spells/SpellRules.h"
#include "battle/spelltasks/SpellEffectTasks.h"
#include "battle/spelltasks/UseMessage.h"
#include "battle/messages/BattleMessageKinds.h"
#include "battle/sprites/UnitSprites.h"
#include "battle/state/BattleState.h"
#include "battle/state/FighterValues.h"
#include "event/story/SageQuestServices.h"
#include "world/state/SeenBits.h"
#include "world/common/GameRandom.h"
#include "world/state/Party.h"
#include "world/state/Unit.h"
#include "world/tables/CharaTable.h"
#include "world/tables/ItemTable.h"

namespace {
constexpr int UnnamedUseVerb = 6;
constexpr int ThanksForHelp = 2;
constexpr int EnvyOfHealed = -1;
constexpr int EnvyHpPercent = 30;
constexpr int SummonPause = 30;
constexpr int TeleportPause = 30;
constexpr int WardPause = 15;
constexpr int FirstCreatureType = 230;
constexpr int MaxCreatureDraws = 4096;
constexpr int NoTransformKinds[] = {6, 9};
constexpr int KindSparingSlot5 = 10;
constexpr int SparedSlot = 5;
constexpr int AreaEffectCell = 3224;

// Rows that announce themselves with a sound of their own while cast.
struct OwnCue {
  int row;
  void (*cue)();
};
// Looked up by the row's RowNumber in CastEffectCommon; a row missing here is cast without a cue.
constexpr OwnCue OwnCues[] = {
    {257, PlayCue42AndWait}, {258, PlayCue43AndWait}, {259, PlayCue44AndWait}, {260, PlayCue47AndWait},
    {285, PlayCue48AndWait}, {286, PlayCue49AndWait}, {287, PlayCue50AndWait},
};

// The range test comes first, so PresentSlotFighter is asked only about real slots.
bool IsPresentSlot(int k) { return IsValidSlot(k) && PresentSlotFighter(k) != nullptr; }

// Only slots below FirstGroupSlot lead back to the party, through the unit's sourceIndex; other
// slots, and slots without a unit, give NoChara.
int CharaOfSlot(int k) {
  const BattleUnit* u = Unit(k);
  return u != nullptr && k < FirstGroupSlot ? PartyMember(u->sourceIndex) : NoChara;
}

// An effect on a unit with a cue played while it shows, waited for.
void PlayEffectWithCue(int cell, int unit, void (*cue)()) {
  // Outside a task there is nothing to wait in, so the cue alone is played and no effect is
  // started.
  if (!InTask()) {
    if (cue != nullptr) cue();
    return;
  }
  EffectRequest r;
  r.cell = cell;
  r.target = unit;
  r.source = unit;
  const int started = PlayBattleEffect(&r);
  // The cue comes after the start and before the waits, so sound and picture overlap. The request
  // is a local handed over by address, so the function must not return until done is set.
  if (cue != nullptr) cue();
  if (started) WaitForEffect(r.done);
  WaitUntilSet(r.done);
}

// A request-driven effect, waited for (nothing outside a task).
void RunEffectAndWait(int (*start)(EffectRequest*), int cell, int source, int target, int parameter) {
  if (!InTask()) return;
  EffectRequest r;
  r.cell = cell;
  r.source = source;
  r.target = target;
  r.parameter = parameter;
  if (start(&r)) WaitForEffect(r.done);
  WaitUntilSet(r.done);
}

void Fly(int cell, int from, int to) { RunEffectAndWait(StartMissileEffect, cell, from, to, 0); }

// --- party bonds --------------------------------------------------------------------------
bool BothMembers(int actor, int target) {
  return actor != target && IsPartyKind(actor) && IsPartyKind(target) && CharaOfSlot(actor) != NoChara &&
         CharaOfSlot(target) != NoChara;
}

// The helped character is passed first and the helper second, so it is the target's relation to
// the actor that gains. Pass remark as false when the target has already spoken its thanks, or it
// would speak twice.
void HelpBonds(int actor, int target, bool remark = true) {
  if (!BothMembers(actor, target) || IsSlotEmpty(target)) return;
  AddRelation(CharaOfSlot(target), CharaOfSlot(actor), ThanksForHelp);
  if (remark) RemarkThanksHealed(target);
}

// Goes through the party slots for badly hurt members who were passed over. Callers use it after a
// single unit was given hit points, never for magic points.
void HealEnvy(int actor, int target) {
  if (!BothMembers(actor, target)) return;
  for (int j = 0; j < FirstGroupSlot; ++j) {
    const UnitRecord* f = PresentSlotFighter(j);
    if (j == actor || j == target || f == nullptr || !IsUnitActive(j) || !IsPartyKind(j)) continue;
    // Compares without dividing, so nothing is rounded away. With a maximum of 50 the limit is 50
    // * 30 = 1500: a member at 15 points (1500) still envies, one at 16 (1600) does not.
    if (FighterHp(*f) * 100 > FighterMaxHp(*f) * EnvyHpPercent) continue;
    AddRelation(CharaOfSlot(j), CharaOfSlot(actor), EnvyOfHealed);
    RemarkHealMeToo(j, actor);
  }
}

// --- running tasks on the targets ------------------------------------------------------------
// One task per unit the target reaches; returns how many ran.
int RunOnTargets(const ActionContext& c, int target, void (*start)(PendingEffect*)) {
  int slots[BattleSlotCount];
  const int n = std::min(CollectTargets(c.actor, target, slots), MaxPendingEffects);
  PendingEffect records[MaxPendingEffects];
  for (int i = 0; i < n; ++i) {
    records[i].value = c.kind;
    records[i].third = slots[i];
    records[i].fourth = c.actor;
  }
  // Started in a second loop, once the records are complete, and waited for together rather than
  // one after another.
  for (int i = 0; i < n; ++i) start(&records[i]);
  WaitPendingEffects(records, n);
  return n;
}

// Restores of hit points (flag 1) or magic points (0) by an amount.
int RestoreTargets(const ActionContext& c, int flag, int amount, int slots[BattleSlotCount]) {
  const int n = std::min(CollectTargets(c.actor, c.targets[0], slots), MaxPendingEffects);
  PendingEffect records[MaxPendingEffects];
  for (int i = 0; i < n; ++i) {
    records[i].value = amount;
    records[i].flag = flag;
    records[i].third = slots[i];
    records[i].fourth = slots[i];
  }
  for (int i = 0; i < n; ++i) StartRestoreTask(&records[i]);
  WaitPendingEffects(records, n);
  return n;
}

// A handler that found nobody to act on tells so, unless a whole side was
// meant and nobody stands there.
void NobodyThere(const ActionContext& c, int target) {
  if (!IsSideCode(target)) PostNoEffectMessage(c.actor);
}

// Narrows a resolved target to one present unit. Side codes, NoSlot and vacant slots all come back
// as NoSlot, so callers have one case to test.
int SingleTarget(const ActionContext& c, int which) {
  const int t = c.targets[which];
  return IsPresentSlot(t) ? t : NoSlot;
}

// --- the classes ------------------------------------------------------------------------------
void RestoreHandler(const ActionContext& c, int flag, bool envy) {
  int power = 0;
  GetEffectPower(c.id, &power, c.byNumber);
  int slots[BattleSlotCount];
  const int n = RestoreTargets(c, flag, power, slots);
  if (n == 0) NobodyThere(c, c.targets[0]);
  for (int i = 0; i < n; ++i) {
    // A healer answering a call for support is thanked for that instead.
    const bool thanked = flag == 1 && ThankRescuer(slots[i], c.actor);
    HelpBonds(c.actor, slots[i], !thanked);
  }
  // Envy needs one unit singled out. A side code that happened to reach just one unit does not
  // count, since nobody was passed over by choice.
  if (envy && n == 1 && !IsSideCode(c.targets[0])) HealEnvy(c.actor, slots[0]);
}

void HpRestoreHandler(const ActionContext& c) { RestoreHandler(c, 1, true); }
void MpRestoreHandler(const ActionContext& c) { RestoreHandler(c, 0, false); }

// Runs the restore twice, hit points and then magic points, collecting the targets afresh each
// time. HelpBonds runs in both passes, so a member helped by another is credited 2 + 2 = 4.
void BothRestoreHandler(const ActionContext& c) {
  int hp = 0, mp = 0;
  GetEffectPowerPair(c.id, &hp, &mp, c.byNumber);
  int slots[BattleSlotCount];
  const bool single = !IsSideCode(c.targets[0]);
  for (int pass = 0; pass < 2; ++pass) {
    const int n = RestoreTargets(c, pass == 0 ? 1 : 0, pass == 0 ? hp : mp, slots);
    // Only the first pass reports that nobody was there, so the message cannot appear twice.
    if (n == 0) {
      if (pass == 0) NobodyThere(c, c.targets[0]);
      return;
    }
    // Each pass binds the healed to the healer; the passed-over envy the
    // healing once, after the hit points.
    for (int i = 0; i < n; ++i) HelpBonds(c.actor, slots[i]);
    if (pass == 0 && single && n == 1) HealEnvy(c.actor, slots[0]);
  }
}

void CureHandler(const ActionContext& c) {
  int slots[BattleSlotCount];
  // Collected here as well because RunOnTargets returns only a count. It is done before the cure
  // tasks run, and the loop below uses the same MaxPendingEffects cap, so the bonds match the
  // units treated.
  const int n = CollectTargets(c.actor, c.targets[0], slots);
  if (RunOnTargets(c, c.targets[0], StartCureTask) == 0) NobodyThere(c, c.targets[0]);
  for (int i = 0; i < std::min(n, MaxPendingEffects); ++i) HelpBonds(c.actor, slots[i]);
}

// The second target loses the points and the first receives them, so both must be present. The
// code's high digit picks the kind: 0x30 drains hit points, 0x40 magic points.
void DrainHandler(const ActionContext& c) {
  const bool hp = (c.code & 0xF0) == 0x30;
  const int first = SingleTarget(c, 0), second = SingleTarget(c, 1);
  if (first == NoSlot || second == NoSlot) {
    PostNoEffectMessage(c.actor);
    return;
  }
  int amount = 0;
  if (hp) DrainHpAmount(c.id, PresentSlotFighter(second), &amount, c.byNumber);
  else DrainMpAmount(c.id, PresentSlotFighter(second), &amount, c.byNumber);
  // A unit on a safe cell resists the whole drain: neither the loss nor the gain takes place.
  if (IsOnSafeCell(second)) {
    PostResistMessage(second);
    return;
  }
  const int drained = hp ? spellfx::DrainHp : spellfx::DrainMp;
  // When a weapon sets off the drain, both flights are left out; the effects on the two units
  // still play.
  const bool shown = c.kind != SourceWeapon;
  if (shown) Fly(spellfx::DrainFlight, c.actor, second);
  PlayEffectWithCue(drained, second, PlayCue58);
  if (shown) Fly(drained, second, first);
  PlayEffectWithCue(spellfx::Sparkle, first, nullptr);
  PendingEffect records[2];
  records[0].value = amount;
  records[0].flag = hp ? 1 : 0;
  records[0].third = second;
  records[0].fourth = second;
  // The copy keeps the amount and the flag equal on both sides; only the slots differ. Damage to
  // the second target and the restore to the first run together, and both records must stay alive
  // until the wait ends.
  records[1] = records[0];
  records[1].third = first;
  records[1].fourth = first;
  StartDamageTask(&records[0]);
  StartRestoreTask(&records[1]);
  WaitPendingEffects(records, 2);
  HelpBonds(c.actor, first);
  if (hp) HealEnvy(c.actor, first);
}

void SmokeHandler(const ActionContext& c) {
  // Smoke does not stack: while turns remain, another use neither extends nor renews it.
  if (g_BattleState.smokeTurns >= 1) {
    PostNoEffectMessage(c.actor);
    return;
  }
  PlayCue70();
  if (InTask() && !IsFieldShadeUp()) {
    // The shade lasts while the smoke does; its task holds the request.
    static EffectRequest shade;
    // The request is static because the shade goes on after this function returns, when a local
    // would be gone.
    StartFieldShade(&shade);
  }
  g_BattleState.smokeTurns = c.row->EffectPower;
  for (int s = 0; s < BattleSlotCount; ++s) {
    BattleUnit* u = Unit(s);
    const UnitRecord* f = PresentSlotFighter(s);
    // Allies take part in the smoke although no unit query lists them.
    if (f == nullptr || (s < FirstAllySlot && !IsUnitActive(s)) || !IsOpponent(s, c.actor)) continue;
    // Fighters of this type are left out of the smoke and get no message.
    if (FighterType(*f) == SpellProofType) continue;
    u->inSmoke = 1;
    PostSmokeMessage(s);
  }
}

void StatusHandler(const ActionContext& c) {
  // Smoke shares the status code range but acts on the whole field, so it branches off before any
  // target task is started.
  if (c.code == 0x54) {
    SmokeHandler(c);
    return;
  }
  if (RunOnTargets(c, c.targets[0], StartStatusTask) == 0) NobodyThere(c, c.targets[0]);
}

void BuffHandler(const ActionContext& c) {
  if (RunOnTargets(c, c.targets[0], StartBuffTask) == 0) NobodyThere(c, c.targets[0]);
}

void SupportHandler(const ActionContext& c) {
  // Doubling takes exactly one present unit; a side code is answered with the no-effect message
  // instead of being spread over the side.
  if (c.code == DoubleCode) {
    const int t = SingleTarget(c, 0);
    if (t == NoSlot) PostNoEffectMessage(c.actor);
    else RunOnTargets(c, t, StartDoubleTask);
    return;
  }
  // Two codes of the range change the unit's look; the rest go to the raise task.
  auto* start = c.code == 0x80 || c.code == 0x86 ? StartLookChangeTask : StartRaiseTask;
  if (RunOnTargets(c, c.targets[0], start) == 0) NobodyThere(c, c.targets[0]);
}

void LowerHandler(const ActionContext& c) {
  if (RunOnTargets(c, c.targets[0], StartLowerTask) == 0) NobodyThere(c, c.targets[0]);
}

void GroupAttackHandler(const ActionContext& c) {
  // A group attack reaches a whole side or everybody, never one unit.
  if (!IsSideCode(c.targets[0])) return;
  int slots[BattleSlotCount];
  // A probe only: an empty side ends the action before the cue and the area effect are played.
  // RunOnTargets collects the targets again for itself.
  if (CollectTargets(c.actor, c.targets[0], slots) == 0) return;
  PlayCue72();
  RunEffectAndWait(StartPatternEffect, AreaEffectCell, c.actor, c.actor, 0);
  RunOnTargets(c, c.targets[0], StartGroupAttackTask);
}

// What sets one attack apart from another, so that SingleAttackHandler can run them all through
// one path.
struct SingleAttack {
  int damageCode;  // 0: magic-point loss
  int flight;      // 0: none
  int hit;
  // Group handed to HasGroupMajority, which can stop the attack; 0 skips that check.
  int blockGroup;
  void (*cue)(int);
};
constexpr SingleAttack FireAttack = {1, 3180, 3236, 4, PlayCue56OrCritical};
constexpr SingleAttack LightningAttack = {3, 3196, 3252, 6, PlayCue57OrCritical};
constexpr SingleAttack ColdAttack = {5, 3192, 3248, 5, PlayCue59OrCritical};
constexpr SingleAttack PlainAttack = {7, 3184, 3240, 0, PlayCue60OrCritical};
constexpr SingleAttack MpLossAttack = {0, 0, 3284, 0, nullptr};
// The draw takes Random() % 4 as its index, so the length must stay 4. Magic-point loss is not
// among the drawn attacks.
constexpr SingleAttack DrawnAttacks[4] = {FireAttack, ColdAttack, LightningAttack, PlainAttack};

// Picks the attack's data by code, settles the outcome, then shows the flight and last the
// resistance or the damage. The outcome is known before anything is shown, but a resisted attack
// still flies.
void SingleAttackHandler(const ActionContext& c) {
  const int t = SingleTarget(c, 0);
  if (t == NoSlot) {
    PostNoEffectMessage(c.actor);
    return;
  }
  SingleAttack a;
  switch (c.code) {
    case FireAttackCode: a = FireAttack; break;
    case LightningAttackCode: a = LightningAttack; break;
    case ColdAttackCode: a = ColdAttack; break;
    case PlainAttackCode: a = PlainAttack; break;
    case DrawnAttackCode: a = DrawnAttacks[Random() % 4]; break;
    default: a = MpLossAttack; break;
  }
  int amount = 0;
  bool took;
  if (a.damageCode == 0) {
    MpLossAmount(c.id, PresentSlotFighter(t), &amount, c.byNumber);
    // Magic-point loss has no roll and no blocking group, so only a safe cell can stop it.
    took = true;
  } else {
    const bool blocked = a.blockGroup != 0 && HasGroupMajority(t, a.blockGroup);
    const int casterIsFoe = Unit(c.actor)->side == SideOpposing;
    // A blocked attack skips the damage roll altogether and goes on to the resist message.
    took = !blocked &&
           SpellDamageRoll(c.id, a.damageCode, casterIsFoe, Unit(c.actor)->fighter, PresentSlotFighter(t), &amount, c.byNumber);
  }
  if (c.kind != SourceWeapon && a.flight != 0) {
    PlayCue68();
    Fly(a.flight, c.actor, t);
  }
  if (IsOnSafeCell(t) || !took) {
    PostResistMessage(t);
  } else {
    if (a.cue != nullptr) a.cue(0);
    else PlayCue72();
    PlayEffectWithCue(a.hit, t, nullptr);
    if (a.damageCode == 0) {
      ApplyMpLoss(t, amount);
    } else {
      // The cuts are worked out once and the result is used for both the message and the damage,
      // so the number shown is the number dealt.
      const int dealt = SpellDamageAfterCuts(t, amount);
      PostSpellDamageMessage(t, dealt);
      DealCutSpellDamage(t, dealt);
    }
  }
  // If the unit struck was aiming at another party slot, the attack may count as an answer to that
  // member's call for support. The actor must be a party unit still standing.
  const int aimed = Unit(t)->target;
  if (!IsFallen(c.actor) && IsPartyKind(c.actor) && IsValidSlot(aimed) && aimed < FirstGroupSlot && aimed != c.actor)
    SettleSupportCall(c.actor, t);
}

// The creature a summoning code calls, 0 when none is free.
int CreatureFor(int code) {
  auto called = [](int creature) { return g_BattleState.creaturesCalled[creature - FirstCreature] != 0; };
  if (const int fixed = CreatureOfSummonCode(code); fixed != 0) return called(fixed) ? 0 : fixed;
  int free = 0;
  // Keeps the last uncalled creature. It shows whether a draw can succeed at all and is the answer
  // should the draws run out.
  for (int n = 0; n < CreatureCount; ++n)
    if (!called(FirstCreature + n)) free = FirstCreature + n;
  if (free == 0) return 0;
  // Draws again whenever a called creature comes up, which leaves the uncalled ones equal chances.
  // The cap keeps an unlucky run from looping without end.
  for (int tries = 0; tries < MaxCreatureDraws; ++tries) {
    const int creature = FirstCreature + Random() % CreatureCount;
    if (!called(creature)) return creature;
  }
  return free;
}

constexpr int CreatureEffect[CreatureCount] = {3264, 3268, 3272, 3276};  // creatures 20-23

// Needs an empty ally slot, a free cell in front of the actor and an uncalled creature; if one is
// lacking, or the unit cannot be added, the actor gets the no-effect message. Creature 22, for
// example, becomes unit type 230 + 22 - 20 = 232 and uses effect 3272.
void SummonHandler(const ActionContext& c) {
  BattleUnit* actor = Unit(c.actor);
  const int slot = FirstEmptySlot(FirstAllySlot, BattleSlotCount - FirstAllySlot);
  int cell = 0;
  int creature = 0;
  if (slot != NoSlot && FindFrontCell(c.actor, actor->facing, &cell)) creature = CreatureFor(c.code);
  if (creature == 0 || !AddUnitInBattle(FirstCreatureType + creature - FirstCreature, slot, 0)) {
    PostNoEffectMessage(c.actor);
    return;
  }
  // Marked only once the unit has been added, so a failed summoning leaves the creature free to be
  // called later.
  g_BattleState.creaturesCalled[creature - FirstCreature] = 1;
  if (c.code == RandomSummonCode) CountSpiritCall(creature);
  SetUnitCell(slot, cell, actor->facing);
  PlaceUnitOnGrid(slot);
  RefreshUnitSprite(slot);
  SortSpriteDepth();
  const UnitRecord* made = Unit(slot)->fighter;
  MarkCharacterSeen(FighterType(*made), FighterLooks(*made));
  PlayCue70();
  // By now the creature stands on the field; outside a task only the show is left out.
  if (!InTask()) return;
  EffectRequest r;
  r.cell = CreatureEffect[creature - FirstCreature];
  r.target = r.source = slot;
  if (StartTwoPhaseEffect(&r)) WaitForEffect(r.done);
  RefreshUnitSprite(slot);
  WaitFrames(SummonPause);
  // The request is used again for the second phase. Done is cleared before parameter is raised, so
  // that the last wait sees the end of the second phase and not that of the first.
  r.done = 0;
  r.parameter = 1;
  WaitUntilSet(r.done);
}

void WardHandler(const ActionContext& c) {
  if (c.code != WardCode || !IsGridCell(c.cell)) {
    PostNoEffectMessage(c.actor);
    return;
  }
  SetWardCell(c.cell);
  g_BattleState.wardCell = c.cell;
  PlayStrengthenCue();
  RunEffectAndWait(StartCellDropEffect, spellfx::WardFirst, c.actor, c.actor, c.cell);
  WaitFrames(WardPause);
  PlayStrengthenCue();
  RunEffectAndWait(StartCellDropEffect, spellfx::WardSecond, c.actor, c.actor, c.cell);
  // The ward counts as active only after both drop effects have been shown; its cell was stored
  // before them.
  g_BattleState.wardActive = 1;
  g_BattleState.wardUsed = 1;
  ShowWardSprite();
}

// Moves one present unit to the ordered cell. The cell must be on the grid and unoccupied, and
// obstacle terrain is allowed only for a shielded unit.
void Teleport(const ActionContext& c) {
  const int t = SingleTarget(c, 0);
  int standing = 0;
  if (t == NoSlot || !IsGridCell(c.cell) || UnitAtCellIndex(c.cell, &standing) ||
      (IsObstacleTerrain(TerrainAtIndex(c.cell)) && !IsShielded(t))) {
    // The failure is told of the target if its slot is valid, otherwise of the actor.
    PostTeleportFailedMessage(IsValidSlot(t) ? t : c.actor);
    return;
  }
  BattleUnit* u = Unit(t);
  PlayEffectWithCue(spellfx::Change, t, PlayCue69);
  HideUnitSprite(t);
  // Frees the old cell only if the grid still names this unit there, so another unit's entry is
  // not wiped. It must come before SetUnitCell, which replaces the cell read here.
  if (IsGridCell(u->cell) && g_BattleGrid.occupancy[u->cell] == t) SetOccupant(CellUnoccupied, u->cell);
  WaitFrames(TeleportPause);
  SetUnitCell(t, c.cell, u->facing);
  PlaceUnitOnGrid(t);
  PlayEffectWithCue(spellfx::Change, t, PlayCue69);
  RefreshUnitSprite(t);
  PostTeleportedMessage(t);
}

// Acts on the other side only, and ends without a message for other targets or in the battle kinds
// that forbid it. It fills its own records, since RunOnTargets cannot leave out a slot.
void TransformAll(const ActionContext& c) {
  const int kind = g_BattleRunFlags.battleKind;
  if (c.targets[0] != TargetOtherSide) return;
  if (std::find(std::begin(NoTransformKinds), std::end(NoTransformKinds), kind) != std::end(NoTransformKinds)) return;
  int slots[BattleSlotCount];
  const int n = CollectTargets(c.actor, TargetOtherSide, slots);
  PendingEffect records[MaxPendingEffects];
  int started = 0;
  for (int i = 0; i < n && started < MaxPendingEffects; ++i) {
    // Skipped slots leave no gap, because started counts apart from i. With slots 5, 6 and 7
    // collected in such a battle, records 0 and 1 hold 6 and 7.
    if (kind == KindSparingSlot5 && slots[i] == SparedSlot) continue;
    records[started].value = c.kind;
    records[started].third = slots[i];
    records[started].fourth = c.actor;
    ++started;
  }
  for (int i = 0; i < started; ++i) StartTransformTask(&records[i]);
  WaitPendingEffects(records, started);
}

void SpecialHandler(const ActionContext& c) {
  switch (c.code) {
    case TransformCode: TransformAll(c); break;
    case MagicSealCode:
      PlayCue68();
      g_BattleState.magicSealed = 1;
      PostMagicSealedMessage();
      break;
    case TeleportCode: Teleport(c); break;
    case InsightCode:
      // Insight works on the whole other side or not at all; other targets end it without a
      // message.
      if (c.targets[0] == TargetOtherSide) RunOnTargets(c, TargetOtherSide, StartInsightTask);
      break;
    default: break;  // 0xF4-0xFE act outside battle
  }
}

// --- the class table ---------------------------------------------------------------------------
struct ClassEntry {
  int low, high;  // codes served
  void (*handler)(const ActionContext&);
  int costClass;
};
// The ranges do not overlap, so their order is free. Codes in the gaps, such as 0x02, find no
// entry and end in the no-effect message.
constexpr ClassEntry Classes[] = {
    {0x00, 0x01, HpRestoreHandler, 0},    {0x10, 0x10, MpRestoreHandler, 0},   {0x20, 0x24, CureHandler, 0},
    {0x30, 0x30, DrainHandler, 1},        {0x40, 0x40, DrainHandler, 1},       {0x50, 0x58, StatusHandler, 2},
    {0x60, 0x62, BuffHandler, 1},         {0x70, 0x71, BuffHandler, 1},        {0x80, 0x8C, SupportHandler, 1},
    {0x90, 0x96, LowerHandler, 1},        {0xA0, 0xA6, GroupAttackHandler, 3}, {0xB0, 0xB5, SingleAttackHandler, 2},
    {0xC0, 0xC4, SummonHandler, 3},       {0xD2, 0xD2, WardHandler, 1},        {0xE0, 0xE0, BothRestoreHandler, 0},
    {0xF0, 0xFE, SpecialHandler, 0},
};

const ClassEntry* ClassEntryOf(int code) {
  for (const ClassEntry& e : Classes)
    if (code >= e.low && code <= e.high) return &e;
  return nullptr;
}
}  // namespace

// Pays the cost, announces the action and shows the caster's pose and effect before the handler
// acts. Returns 1 when a cost in hit points left the caster with none; the caller then has to
// carry out the defeat. Weapon effects skip all of it, so they cost nothing and are not announced.
int CastEffectCommon(int kind, int actor, int* outPaid) {
  if (outPaid != nullptr) *outPaid = 0;
  if (kind == SourceWeapon) return 0;
  ActionContext c;
  if (!ResolveActionContext(kind, actor, &c)) return 0;
  UnitRecord* f = Unit(actor)->fighter;
  int felled = 0;
  // An opening item pays nothing either, but it is still announced and shown.
  if (kind == SourceMagic || kind == SourceItem) {
    int costKind = 0, amount = 0;
    GetSpellCost(c.id, &costKind, &amount, c.byNumber);
    int paid = 0;
    if (costKind == CostKindMp) {
      // Takes no more than the caster has, so the subtraction cannot go below zero. A cost of 8
      // with 5 points left pays 5, and the cast goes on.
      paid = std::min<int>(amount, FighterMp(*f));
      f->working[ValMp] = static_cast<std::uint16_t>(FighterMp(*f) - paid);
    } else if (costKind == CostKindHp) {
      ApplyHpDamage(actor, amount, &paid);
      felled = FighterHp(*f) == 0 ? 1 : 0;
    }
    if (outPaid != nullptr) *outPaid = paid;
  }
  // Rows with this verb are announced without their name, which -1 stands for.
  const int named = c.row->UseVerb == UnnamedUseVerb ? -1 : c.row->RowNumber;
  PostRowUseMessage(actor, named, c.row->UseVerb);
  ShowCastPose(actor, 0);
  void (*cue)() = nullptr;
  for (const OwnCue& o : OwnCues)
    if (o.row == c.row->RowNumber) cue = o.cue;
  PlayEffectWithCue(spellfx::Casting, actor, cue);
  return felled;
}

// Resolves the order, turns the actor, casts, runs the class handler and returns the cost class.
// An order that cannot be resolved, or a code without a class, costs the light class.
int RunActionHandler(int kind, int actor) {
  ActionContext c;
  if (!ResolveActionContext(kind, actor, &c)) {
    if (IsValidSlot(actor)) PostNoEffectMessage(actor);
    return CostClassLight;
  }
  const ClassEntry* entry = ClassEntryOf(c.code);
  if (entry == nullptr) {
    PostNoEffectMessage(actor);
    return CostClassLight;
  }
  BattleUnit* u = Unit(actor);
  const bool drain = entry->handler == DrainHandler;
  // A drain faces the unit that loses the points, which is its second target; the other classes
  // face the first.
  const int aim = drain ? c.targets[1] : c.targets[0];
  // Set before the cast. A side code, an absent target or the actor itself leaves the direction as
  // the unit already faces.
  u->attackDirection = IsPresentSlot(aim) && aim != actor ? static_cast<std::uint8_t>(FacingToward(actor, aim))
                                                          : u->facing;
  int paid = 0;
  const int felled = CastEffectCommon(kind, actor, &paid);
  entry->handler(c);
  // A caster who spent the last hit points still gets the effect off, so the defeat waits until
  // the handler is done. The check keeps a caster already felled meanwhile from being defeated
  // twice.
  if (felled && !IsFallen(actor)) {
    AddHitRecord(actor, 0, 1, paid);
    DefeatUnit(actor, 0);
  }
  return entry->costClass;
}
