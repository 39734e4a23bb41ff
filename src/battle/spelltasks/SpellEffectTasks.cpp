// The per-target effect tasks of spells, scrolls and items.

#include "battle/spelltasks/SpellEffectTasks.h"

#include <cstring>

#include "battle/actions/ActionEffects.h"
#include "battle/effects/UnitEffects.h"
#include "battle/field/BattleGrid.h"
#include "battle/grid/GridGeometry.h"
#include "battle/grid/Placement.h"
#include "world/groups/EncounterGroups.h"
#include "battle/move/Defeat.h"
#include "battle/move/Poses.h"
#include "battle/move/Walk.h"
#include "battle/rules/CombatRules.h"
#include "battle/setup/UnitArrivals.h"
#include "battle/sound/BattleCues.h"
#include "battle/spells/SpellRules.h"
#include "battle/messages/BattleMessageKinds.h"
#include "battle/sprites/UnitSprites.h"
#include "battle/state/BattleState.h"
#include "battle/state/FighterValues.h"
#include "battle/turn/Timeline.h"
#include "world/state/SeenBits.h"
#include "world/common/GameRandom.h"
#include "world/state/Encounters.h"
#include "world/state/Party.h"
#include "world/state/ScenarioFlags.h"
#include "world/state/Unit.h"
#include "world/tables/CharaTable.h"
#include "world/tables/ItemTable.h"
#include "world/tables/TableRowQueries.h"

namespace {
constexpr int GroupFire = 4;
constexpr int GroupCold = 5;
constexpr int GroupLightning = 6;
// Percent: TransformTask compares it with Random() % 100, so draws 0 to 49 pass and 50 to 99 fail.
constexpr int TransformSpellChance = 50;
constexpr int DoubleSexByte = 24;

// StartPendingEffect hands the record's address over as the task argument. The task writes done
// through it at its very end, so the record must stay alive until that flag is set.
PendingEffect* Record(std::uintptr_t arg) { return reinterpret_cast<PendingEffect*>(arg); }

// A slot without a unit counts as not a foe. Callers store the result in an int, because the rule
// functions take the sides as 0 or 1.
bool IsFoeSide(int k) {
  const BattleUnit* u = Unit(k);
  return u != nullptr && u->side == SideOpposing;
}

// The action behind an "other" task and its two units; false when any is
// gone (the target then hears that nothing happened).
struct TaskAction {
  ActionContext action;
  int target = NoSlot;
  int actor = NoSlot;
  UnitRecord* t = nullptr;
  UnitRecord* a = nullptr;
};
// Fills target and actor before any test, so the slots are set even on failure. A missing target
// fails without a message; a missing actor or an action that cannot be resolved posts the
// no-effect message on the target. On true, t, a and action can all be used. On false the caller
// must skip the effect but still set done.
bool ReadTaskAction(const PendingEffect* r, TaskAction* out) {
  out->target = r->third;
  out->actor = r->fourth;
  out->t = PresentSlotFighter(out->target);
  out->a = Unit(out->actor) != nullptr ? Unit(out->actor)->fighter : nullptr;
  if (out->t == nullptr) return false;
  if (out->a == nullptr || !ResolveActionContext(r->value, out->actor, &out->action)) {
    PostNoEffectMessage(out->target);
    return false;
  }
  return true;
}

int Power(const TaskAction& t) { return t.action.row->EffectPower; }
int EffectTurns(const TaskAction& t) { return t.action.row->EffectParam; }
// Enters the action's row on the target's list of active effects, which HasEffectOfSameKind
// searches. Tasks call it only after the effect took hold, so a resisted action leaves no entry.
void AddActiveEffect(const TaskAction& t) {
  AddUnitEffect(t.target, t.action.row->RowNumber, t.action.code, Power(t), EffectTurns(t));
}

// --- restore and damage --------------------------------------------------------------------
void RestoreTask(std::uintptr_t arg) {
  PendingEffect* r = Record(arg);
  const int target = r->fourth;
  const UnitRecord* f = PresentSlotFighter(target);
  if (f != nullptr) {
    // Tested before the cue and the picture, so a unit of this type shows nothing but the message.
    if (FighterType(*f) == SpellProofType) {
      PostNoEffectMessage(target);
    } else {
      PlayCue77();
      // The picture runs over several frames before the points are given. f is not used after it:
      // RestoreHp and RestoreMp look the fighter up again and do nothing if it is gone.
      PlayBattleEffectAndWait(spellfx::Sparkle, target);
      if (r->flag == 1) RestoreHp(target, r->value);
      else RestoreMp(target, r->value);
    }
  }
  // Set on every path, even when nothing was restored. WaitPendingEffects loops inside a task
  // until each record has it, so an early return that skipped this line would stall the action.
  // The same holds for the last line of every task below.
  r->done = 1;
}

void DamageTask(std::uintptr_t arg) {
  PendingEffect* r = Record(arg);
  // Only 1 means hit points; any other flag value takes magic points.
  if (r->flag == 1) ApplySpellDamage(r->fourth, r->value);
  else ApplyMpLoss(r->fourth, r->value);
  r->done = 1;
}

// --- group attack ---------------------------------------------------------------------------
struct GroupAttackRow {
  int code;
  int damageCode;  // 0: not a damage roll
  int blockGroup;  // 0: none
};
// The codes that roll damage. The code 0xA0, for example, rolls with damage code 2 and is blocked
// by a group 4 majority, while 0xA4 and 0xA5 have no group that blocks them. Codes must stay
// unique, as the search keeps the last match.
constexpr GroupAttackRow GroupAttacks[] = {
    {0xA0, 2, GroupFire}, {0xA1, 4, GroupLightning}, {0xA2, 6, GroupCold},
    {0xA4, 8, 0},         {0xA5, 13, 0},
};
// Banishing and magic point loss do not roll damage, so they stay out of the table and are tested
// after the lookup fails.
constexpr int BanishCode = 0xA3;
constexpr int GroupMpLossCode = 0xA6;

void GroupAttackTask(std::uintptr_t arg) {
  PendingEffect* r = Record(arg);
  TaskAction t;
  if (ReadTaskAction(r, &t)) {
    const ActionContext& c = t.action;
    const int casterIsFoe = IsFoeSide(t.actor);
    const GroupAttackRow* row = nullptr;
    for (const GroupAttackRow& g : GroupAttacks)
      if (g.code == c.code) row = &g;
    if (row != nullptr) {
      int amount = 0;
      // The group majority and the safe cell are tested before the roll, so a protected target is
      // never rolled against. amount is read only when the roll succeeds.
      const bool blocked = row->blockGroup != 0 && HasGroupMajority(t.target, row->blockGroup);
      if (blocked || IsOnSafeCell(t.target) ||
          !SpellDamageRoll(c.id, row->damageCode, casterIsFoe, t.a, t.t, &amount, c.byNumber)) {
        PostResistMessage(t.target);
      } else {
        // The cut is worked out first so that the message names what is really dealt. Where cuts
        // apply, a roll of 81 on type 249 with a 25 percent cut becomes 40, then 75 * 40 / 100 =
        // 30. The amount must then go to DealCutSpellDamage, since ApplySpellDamage would cut the
        // 30 again, down to 11.
        const int dealt = SpellDamageAfterCuts(t.target, amount);
        PostSpellDamageMessage(t.target, dealt);
        DealCutSpellDamage(t.target, dealt);
      }
    } else if (c.code == BanishCode) {
      // Banishing ignores hit points: success defeats the unit outright through DestroyUnit, and
      // this task posts a message only on failure.
      if (IsOnSafeCell(t.target) || !BanishRoll(c.id, t.t, c.byNumber)) PostResistMessage(t.target);
      else DestroyUnit(t.target);
    } else if (c.code == GroupMpLossCode) {
      if (IsOnSafeCell(t.target)) {
        PostResistMessage(t.target);
      } else {
        int amount = 0;
        // There is no resist roll here beyond the safe cell. If the amount stays 0, the cue and
        // the picture still play, but ApplyMpLoss then returns without a message or a number.
        MpLossAmount(c.id, t.t, &amount, c.byNumber);
        PlayCue72();
        PlayBattleEffectAndWait(spellfx::MpLoss, t.target);
        ApplyMpLoss(t.target, amount);
      }
    } else {
      PostNoEffectMessage(t.target);
    }
  }
  r->done = 1;
}

// --- cures ------------------------------------------------------------------------------------
void CureTask(std::uintptr_t arg) {
  PendingEffect* r = Record(arg);
  TaskAction t;
  if (ReadTaskAction(r, &t)) {
    const ActionContext& c = t.action;
    // Kept from before the cure, because the sprite test and the final message need the status
    // bits the target had then.
    const int before = t.t->status;
    int cured = 0;
    switch (c.code) {
      case 0x20: cured = CurePoisonAndParalysis(c.id, t.t, c.byNumber); break;
      case 0x21:
      case 0x23: cured = CureMindStatuses(c.id, t.t, c.byNumber); break;
      case 0x22: cured = CureBinding(c.id, t.t, c.byNumber); break;
      case 0x24: cured = CureAllStatuses(c.id, t.t, c.byNumber); break;
      // An unknown code leaves cured at 0 and so ends in the no-effect message.
      default: break;
    }
    if (!cured) {
      PostNoEffectMessage(t.target);
    } else {
      PlayCue77();
      PlayBattleEffectAndWait(spellfx::Sparkle, t.target);
      BattleUnit* u = Unit(t.target);
      // The sprite is redrawn only if the target had a status that this cure treats as visible.
      // With 0x20, a target that was not paralysed keeps its sprite as it is.
      bool refresh = false;
      switch (c.code) {
        case 0x20: refresh = (before & StatusParalysed) != 0; break;
        case 0x21:
        case 0x23:
          // Besides the status itself, the unit drops its charmer, its target and its attack
          // direction and goes to stand by, so that no order from the time of the affliction is
          // carried out later.
          u->charmedBy = NoSlot;
          u->target = NoSlot;
          u->attackDirection = NoSlot;
          u->command = u->commandInForce = CommandStandBy;
          u->wakesWhenHit = 0;
          refresh = (before & StatusAsleep) != 0;
          break;
        case 0x22: refresh = (before & StatusBound) != 0; break;
        // Only 0x24 gets here, since every other code either has its own case or left cured at 0.
        default:
          u->charmedBy = NoSlot;
          u->wakesWhenHit = 0;
          refresh = (before & (StatusBound | StatusAsleep | StatusParalysed)) != 0;
          break;
      }
      if (refresh) RefreshUnitSprite(t.target);
      // Only the low eight status bits are passed on to the message.
      PostStatusClearedMessage(t.target, before & 0xff);
    }
  }
  r->done = 1;
}

// --- statuses ---------------------------------------------------------------------------------
enum class Wrapper { Binding, Seal, Panic, Charm, Sleep, Paralysis };
// effect is the picture played once the status takes hold. blockGroup is the group whose majority
// shields the target, with 0 for none.
struct StatusRow {
  int code;
  Wrapper wrapper;
  int effect;
  int blockGroup;
};
constexpr StatusRow StatusRows[] = {
    {0x50, Wrapper::Binding, 3304, 0}, {0x51, Wrapper::Binding, 3304, 0},   {0x52, Wrapper::Seal, 3312, 7},
    {0x53, Wrapper::Seal, 3312, 7},    {0x55, Wrapper::Panic, 3300, 0},     {0x56, Wrapper::Charm, 3308, 3},
    {0x57, Wrapper::Sleep, 3292, 8},   {0x58, Wrapper::Paralysis, 3296, 0},
};

// Returns nonzero when the status took hold. Charm is the one wrapper that is also told which side
// the caster and the target are on.
int CastByWrapper(Wrapper w, const TaskAction& t) {
  const ActionContext& c = t.action;
  switch (w) {
    case Wrapper::Binding: return CastBinding(c.id, t.a, t.t, c.byNumber);
    case Wrapper::Seal: return CastSeal(c.id, t.a, t.t, c.byNumber);
    case Wrapper::Panic: return CastPanic(c.id, t.a, t.t, c.byNumber);
    case Wrapper::Charm: return CastCharm(c.id, IsFoeSide(t.actor), IsFoeSide(t.target), t.a, t.t, c.byNumber);
    case Wrapper::Sleep: return CastSleep(c.id, t.a, t.t, c.byNumber);
    case Wrapper::Paralysis: return CastParalysis(c.id, t.a, t.t, c.byNumber);
  }
  return 0;
}

void StatusTask(std::uintptr_t arg) {
  PendingEffect* r = Record(arg);
  TaskAction t;
  if (ReadTaskAction(r, &t)) {
    const StatusRow* row = nullptr;
    for (const StatusRow& s : StatusRows)
      if (s.code == t.action.code) row = &s;
    // Read before CastByWrapper runs, because PostCannotActMessage is given the status from before
    // the cast.
    const int before = t.t->status;
    // An unknown code or a spell-proof type counts as no effect. A group majority, a safe cell or
    // a failed cast counts as resisted. CastByWrapper stands last in that chain, so it runs only
    // on a target nothing else protects.
    if (row == nullptr || FighterType(*t.t) == SpellProofType) {
      PostNoEffectMessage(t.target);
    } else if ((row->blockGroup != 0 && HasGroupMajority(t.target, row->blockGroup)) || IsOnSafeCell(t.target) ||
               !CastByWrapper(row->wrapper, t)) {
      PostResistMessage(t.target);
    } else {
      if (row->wrapper == Wrapper::Seal) PlayCue71();
      else PlayChangeCue();
      PlayBattleEffectAndWait(row->effect, t.target);
      PostCannotActMessage(t.target, before);
      // The status is already in place here; this handles what else depends on it. Binding, sleep
      // and paralysis redraw the sprite, charm records who holds the unit, and panic needs nothing
      // more.
      switch (row->wrapper) {
        case Wrapper::Binding:
        case Wrapper::Sleep:
        case Wrapper::Paralysis: RefreshUnitSprite(t.target); break;
        case Wrapper::Charm: {
          // Holds the charmer's slot until a cure sets it back to NoSlot.
          Unit(t.target)->charmedBy = t.actor;
          // A member charmed by the other side: the others like it less.
          if (t.target < FirstGroupSlot && IsOpponent(t.actor, t.target)) LowerRelationsToward(t.target);
          break;
        }
        // Seal is the only status here that is entered in the active-effect list.
        case Wrapper::Seal: AddActiveEffect(t); break;
        default: break;
      }
    }
  }
  r->done = 1;
}

// --- buffs ------------------------------------------------------------------------------------
struct BuffRow {
  int code, slot, kind, firstEffect, effect;
  void (*post)(int unit);  // the message the buff posts
};
constexpr BuffRow BuffRows[] = {
    {0x60, 0, 42, 3212, 3260, PostShieldMeritoMessage}, {0x61, 0, 41, 0, 3316, PostShieldKorikiMessage},
    {0x62, 0, 43, 3220, 3324, PostShieldLunafaMessage}, {0x70, 1, 44, 3216, 3320, PostWardMedeMessage},
    {0x71, 1, 44, 3216, 3320, PostWardMedeMessage},
};

// Buffs have no resist branch: with the units present and the code known, the buff is given.
void BuffTask(std::uintptr_t arg) {
  PendingEffect* r = Record(arg);
  TaskAction t;
  if (ReadTaskAction(r, &t)) {
    const BuffRow* row = nullptr;
    for (const BuffRow& b : BuffRows)
      if (b.code == t.action.code) row = &b;
    if (row == nullptr) {
      PostNoEffectMessage(t.target);
    } else {
      // The opening picture is left out for weapons and for rows without one. Code 0x60 from
      // another source plays 3212 and then 3260, while 0x61 plays only 3316.
      if (row->firstEffect != 0 && t.action.kind != SourceWeapon) {
        PlayStrengthenCue();
        PlayBattleEffectAndWait(row->firstEffect, t.target);
      }
      GiveTimedBuff(t.action.id, t.t, row->slot, row->kind, t.action.byNumber);
      PlayCue74();
      PlayBattleEffectAndWait(row->effect, t.target);
      row->post(t.target);
    }
  }
  r->done = 1;
}

// --- raising and lowering -----------------------------------------------------------------------
enum class Stat { Levitation, Morale, Agility, Dexterity, Strength };
struct RaiseRow {
  int code;
  Stat stat;
  void (*post)(int unit);
};
// The five effects appear twice, six codes apart: 0x81 to 0x85 and 0x87 to 0x8B. Both codes of a
// pair behave alike here; what differs comes from the action's own row.
constexpr RaiseRow RaiseRows[] = {
    {0x81, Stat::Levitation, PostLevitatingMessage}, {0x87, Stat::Levitation, PostLevitatingMessage},
    {0x82, Stat::Morale, PostMoraleUpMessage},       {0x88, Stat::Morale, PostMoraleUpMessage},
    {0x83, Stat::Agility, PostAgilityUpMessage},     {0x89, Stat::Agility, PostAgilityUpMessage},
    {0x84, Stat::Dexterity, PostDexterityUpMessage}, {0x8A, Stat::Dexterity, PostDexterityUpMessage},
    {0x85, Stat::Strength, PostStrengthUpMessage},   {0x8B, Stat::Strength, PostStrengthUpMessage},
};
// Follows the buff slots 0 and 1 that BuffRows uses, so levitation does not share a slot with
// those buffs.
constexpr int LevitationSlot = 2;

// True for the stats whose change is kept in the active-effect list and so may not be stacked.
// Levitation and morale are not listed and can be given again.
bool OneOfStats(Stat s) { return s == Stat::Agility || s == Stat::Dexterity || s == Stat::Strength; }

void RaiseTask(std::uintptr_t arg) {
  PendingEffect* r = Record(arg);
  TaskAction t;
  if (ReadTaskAction(r, &t)) {
    const ActionContext& c = t.action;
    const RaiseRow* row = nullptr;
    for (const RaiseRow& x : RaiseRows)
      if (x.code == c.code) row = &x;
    // The stacking test compares effect kinds, not row numbers, so a different item or spell of
    // the same kind is refused too.
    if (row == nullptr || (OneOfStats(row->stat) && HasEffectOfSameKind(t.target, c.row->RowNumber))) {
      PostNoEffectMessage(t.target);
    } else {
      if (row->stat == Stat::Levitation) PlayCue75();
      else PlayCue76();
      PlayBattleEffectAndWait(spellfx::Sparkle, t.target);
      switch (row->stat) {
        case Stat::Levitation: GiveTimedBuff(c.id, t.t, LevitationSlot, LevitationKind, c.byNumber); break;
        case Stat::Morale: RaiseMorale(c.id, t.t, c.byNumber); break;
        case Stat::Agility: RaiseAgility(c.id, t.t, c.byNumber); break;
        case Stat::Dexterity: RaiseDexterity(c.id, t.t, c.byNumber); break;
        case Stat::Strength: RaiseStrength(c.id, t.t, c.byNumber); break;
      }
      row->post(t.target);
      // Only levitation changes how the unit is drawn.
      if (row->stat == Stat::Levitation) RefreshUnitSprite(t.target);
      if (OneOfStats(row->stat)) AddActiveEffect(t);
      // Comes after RaiseAgility, so the new agility is in place when the timeline is worked out
      // again.
      if (row->stat == Stat::Agility) RetimeTimeline();
    }
  }
  r->done = 1;
}

struct LowerRow {
  int code;
  Stat stat;
  int effect;
  void (*post)(int unit);
};
// Strength, dexterity and agility appear twice, three codes apart: 0x90 to 0x92 and 0x93 to 0x95.
// Morale has only 0x96 and its own picture.
constexpr LowerRow LowerRows[] = {
    {0x90, Stat::Strength, 3284, PostStrengthDownMessage}, {0x93, Stat::Strength, 3284, PostStrengthDownMessage},
    {0x91, Stat::Dexterity, 3284, PostDexterityDownMessage}, {0x94, Stat::Dexterity, 3284, PostDexterityDownMessage},
    {0x92, Stat::Agility, 3284, PostAgilityDownMessage}, {0x95, Stat::Agility, 3284, PostAgilityDownMessage},
    {0x96, Stat::Morale, 3288, PostMoraleDownMessage},
};

// Does the lowering itself and returns nonzero when it worked. Levitation cannot be lowered and
// gives 0, which the caller shows as resisted.
int LowerByStat(Stat s, const TaskAction& t) {
  const ActionContext& c = t.action;
  const int cf = IsFoeSide(t.actor), tf = IsFoeSide(t.target);
  switch (s) {
    case Stat::Strength: return LowerStrength(c.id, cf, tf, t.a, t.t, c.byNumber);
    case Stat::Dexterity: return LowerDexterity(c.id, cf, tf, t.a, t.t, c.byNumber);
    case Stat::Agility: return LowerAgility(c.id, cf, tf, t.a, t.t, c.byNumber);
    case Stat::Morale: return LowerMorale(c.id, cf, tf, t.a, t.t, c.byNumber);
    default: return 0;
  }
}

void LowerTask(std::uintptr_t arg) {
  PendingEffect* r = Record(arg);
  TaskAction t;
  if (ReadTaskAction(r, &t)) {
    const LowerRow* row = nullptr;
    for (const LowerRow& x : LowerRows)
      if (x.code == t.action.code) row = &x;
    // The table has no levitation row, so anything but morale is one of the three listed stats. A
    // target that already has an effect of this kind gets the no-effect message before any roll is
    // tried.
    if (row == nullptr || (row->stat != Stat::Morale && HasEffectOfSameKind(t.target, t.action.row->RowNumber))) {
      PostNoEffectMessage(t.target);
    } else if (IsOnSafeCell(t.target) || !LowerByStat(row->stat, t)) {
      PostResistMessage(t.target);
    } else {
      PlayCue72();
      PlayBattleEffectAndWait(row->effect, t.target);
      row->post(t.target);
      // The stat was already lowered by LowerByStat in the test above; what remains is to list the
      // effect and, for agility, to retime the timeline.
      if (row->stat != Stat::Morale) AddActiveEffect(t);
      if (row->stat == Stat::Agility) RetimeTimeline();
    }
  }
  r->done = 1;
}

// --- looks, doubles, transformation, insight --------------------------------------------------
void LookChangeTask(std::uintptr_t arg) {
  PendingEffect* r = Record(arg);
  TaskAction t;
  if (ReadTaskAction(r, &t)) {
    int pool[QueryableSlots];
    int count = 0;
    for (int s = 0; s < QueryableSlots; ++s)
      if (!IsSlotEmpty(s) && PresentSlotFighter(s) != nullptr && IsOpponent(s, t.actor)) pool[count++] = s;
    if (count == 0) {
      // Nobody stands on the other side to take the looks of.
      PostNoEffectMessage(t.target);
    } else {
      // count is above 0 here, which the modulo needs.
      const int drawn = pool[Random() % count];
      PlayChangeCue();
      PlayBattleEffectAndWait(spellfx::Change, t.target);
      BattleUnit* u = Unit(t.target);
      // The unit's own looks are saved only at the first change. With own looks 10, borrowing 20
      // and later 30 leaves ownLooks at 10; saving each time would replace it with 20.
      if (!u->looksBorrowed) {
        u->ownLooks = static_cast<std::uint16_t>(FighterLooks(*t.t));
        u->looksBorrowed = 1;
      }
      SetTplU16(*t.t, fighter::Looks, static_cast<std::uint16_t>(FighterLooks(*PresentSlotFighter(drawn))));
      RefreshUnitSprite(t.target);
      PostTransformedMessage(t.target);
    }
  }
  r->done = 1;
}

// Puts a copy of the target into an empty slot, on the free cell in front of it. A unit can be
// doubled once.
void DoubleTask(std::uintptr_t arg) {
  PendingEffect* r = Record(arg);
  TaskAction t;
  if (ReadTaskAction(r, &t)) {
    BattleUnit* u = Unit(t.target);
    const int slot = FirstEmptySlot(FirstAllySlot, BattleSlotCount - FirstAllySlot);
    int cell = 0;
    // AddUnitInBattle stands last because it changes the battle: it must run only once a slot and
    // a cell are known and the target has not been doubled before.
    if (slot == NoSlot || u->hasSplit || !FindFrontCell(t.target, u->facing, &cell) ||
        !AddUnitInBattle(FighterType(*t.t), slot, UnitLevel(*t.t))) {
      PostNoEffectMessage(t.target);
    } else {
      // The new fighter is made from type and level alone. Looks, one further byte and the name
      // are copied over it so that it resembles the original; nothing else, such as the current
      // hit points, is carried over here.
      UnitRecord* copy = Unit(slot)->fighter;
      SetTplU16(*copy, fighter::Looks, static_cast<std::uint16_t>(FighterLooks(*t.t)));
      SetTplByte(*copy, DoubleSexByte, TplByte(*t.t, DoubleSexByte));
      std::memcpy(copy->name, t.t->name, sizeof copy->name);
      // The cell and the facing must be set before the unit is placed on the grid and drawn.
      SetUnitCell(slot, cell, u->facing);
      PlaceUnitOnGrid(slot);
      RefreshUnitSprite(slot);
      SortSpriteDepth();
      PlayChangeCue();
      ShowFacingPose(slot, Unit(slot)->facing);
      PlayBattleEffectAndWait(spellfx::Change, slot);
      RefreshUnitSprite(slot);
      PostDoubleMessage(t.target);
      // Marked only after success, so a failed attempt can be repeated.
      u->hasSplit = 1;
      Unit(slot)->copySource = static_cast<std::uint8_t>(t.target);
    }
  }
  r->done = 1;
}

// A replacement drawn from the met group's encounter row; 0 when none.
int DrawReplacement(std::uint16_t* outType) {
  EncounterGroup* group = nullptr;
  if (!GetEncounterGroup(g_EncounterGroups.current, &group)) return 0;
  // Chooses the row that PickEncounterMonster then draws from, so it must come first.
  SelectEncounterRow(group->encounterClass, group->level);
  std::uint8_t family = 0;
  if (!PickEncounterMonster(outType, &family)) return 0;
  // IsListedMonster wants a record, so an empty one is given just the drawn number. A listed
  // monster is refused, but outType has been written by then: use it only when the result is 1.
  UnitRecord probe{};
  SetTplU16(probe, tpl::Number, *outType);
  return IsListedMonster(&probe) ? 0 : 1;
}

void TransformTask(std::uintptr_t arg) {
  PendingEffect* r = Record(arg);
  TaskAction t;
  if (ReadTaskAction(r, &t)) {
    std::uint16_t type = 0;
    // The chance is tested first, so a replacement is drawn only when it passes. The change
    // picture below plays in either case, and failure shows only afterwards.
    const bool drawn = Random() % 100 < TransformSpellChance && DrawReplacement(&type);
    PlayChangeCue();
    PlayBattleEffectAndWait(spellfx::Change, t.target);
    // The new type takes over the level of the old fighter, which is read before the call replaces
    // it.
    if (drawn && ReplaceUnitFighter(type, t.target, UnitLevel(*t.t))) {
      BattleUnit* u = Unit(t.target);
      const int cell = u->cell;
      // The old mark is cleared only if it is this unit's own, so that another unit's mark on the
      // cell survives. PlaceUnitOnGrid then enters the new figure.
      if (IsGridCell(cell) && g_BattleGrid.occupancy[cell] == t.target) SetOccupant(CellUnoccupied, cell);
      PlaceUnitOnGrid(t.target);
      RefreshUnitSprite(t.target);
      SortSpriteDepth();
      // The order given to the old figure is dropped. The multiplier is set to 0 before
      // ChargeActionTime runs.
      u->command = u->commandInForce = CommandStandBy;
      SetActionMultiplier(t.target, 0);
      ChargeActionTime(t.target);
      // The new figure on its cell says it: only a failure is posted.
    } else {
      PostResistMessage(t.target);
    }
  }
  r->done = 1;
}

// Reveals a type and looks pair. A pair already met is answered as resisted, without a roll.
void InsightTask(std::uintptr_t arg) {
  PendingEffect* r = Record(arg);
  TaskAction t;
  if (ReadTaskAction(r, &t)) {
    // Read once before the picture plays, so the pair marked at the end is the one that was
    // tested. The looks are the current ones, including any that LookChangeTask put on.
    const int type = FighterType(*t.t), looks = FighterLooks(*t.t);
    if (TestMetBit(type, looks) || !InsightRoll(t.action.id, t.t, nullptr, t.action.byNumber)) {
      PostResistMessage(t.target);
    } else {
      PlayCue73();
      PlayBattleEffectAndWait(spellfx::Insight, t.target);
      SetMetBit(type, looks);
      MarkCharacterSeen(type, looks);
    }
  }
  r->done = 1;
}
}  // namespace

// Looks up the row for the given number and compares its EffectKind with the row behind each
// listed effect. An unknown row number gives 0, which the raise and lower tasks take as permission
// to go on. Listed effects whose row is not found are skipped.
int HasEffectOfSameKind(int k, int rowNumber) {
  const ItemRecord* row = nullptr;
  if (!GetItem(&row, rowNumber) || row == nullptr) return 0;
  const int count = CountUnitEffects(k);
  UsedEffect e{};
  for (int n = 0; n < count && GetUnitEffect(k, n, &e); ++n) {
    const ItemRecord* listed = nullptr;
    if (GetItem(&listed, e.number) && ItemKindIs(listed, row->EffectKind)) return 1;
  }
  return 0;
}

// The task bodies are local to this file, so these starters are the only way to them. The record
// must be filled in beforehand for the starter chosen: restore and damage read the target from
// fourth, all the others from third.
void StartRestoreTask(PendingEffect* r) { StartPendingEffect(RestoreTask, r); }
void StartDamageTask(PendingEffect* r) { StartPendingEffect(DamageTask, r); }
void StartGroupAttackTask(PendingEffect* r) { StartPendingEffect(GroupAttackTask, r); }
void StartCureTask(PendingEffect* r) { StartPendingEffect(CureTask, r); }
void StartStatusTask(PendingEffect* r) { StartPendingEffect(StatusTask, r); }
void StartBuffTask(PendingEffect* r) { StartPendingEffect(BuffTask, r); }
void StartRaiseTask(PendingEffect* r) { StartPendingEffect(RaiseTask, r); }
void StartLowerTask(PendingEffect* r) { StartPendingEffect(LowerTask, r); }
void StartLookChangeTask(PendingEffect* r) { StartPendingEffect(LookChangeTask, r); }
void StartDoubleTask(PendingEffect* r) { StartPendingEffect(DoubleTask, r); }
void StartTransformTask(PendingEffect* r) { StartPendingEffect(TransformTask, r); }
void StartInsightTask(PendingEffect* r) { StartPendingEffect(InsightTask, r); }
