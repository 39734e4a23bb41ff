#pragma once
// The running battle (or map scene): the sixteen battle units (slots 0-4 the
// party, 5-9 the group met, 10-15 the allies), the record lists of the
// battle and the present-slot lists. Never saved: the fields keep their
// meanings, not a packed layout.

#include <array>
#include <cstdint>
#include <vector>

#include "world/records/CharaRecord.h"

inline constexpr int BattleSlotCount = 16;
inline constexpr int FirstGroupSlot = 5;
inline constexpr int FirstAllySlot = 10;
inline constexpr int QueryableSlots = 10;  // slots the unit queries list
inline constexpr int NoSlot = 255;
inline constexpr int MaxQueuedDestinations = 2;
inline constexpr std::int32_t SceneStateIdle = 18;

// Sides and kinds of a unit.
inline constexpr std::uint8_t SideParty = 1;
inline constexpr std::uint8_t SideOpposing = 2;
inline constexpr std::uint8_t UnitKindParty = 1;
inline constexpr std::uint8_t UnitKindFollower = 2;
inline constexpr std::uint8_t UnitKindGroup = 3;
inline constexpr std::uint8_t UnitKindAdded = 4;

enum UnitCommand : std::uint8_t {
  CommandAttack = 0,
  CommandAttackOrdered = 1,
  CommandDefend = 2,
  CommandWithdraw = 3,
  CommandMagic = 4,
  CommandMove = 5,
  CommandGuard = 6,
  CommandSwitchWeapons = 7,
  CommandItem = 8,
  CommandStandBy = 16,
  CommandNone = 255,
};

struct UnitOrder {
  std::uint8_t category = 0;
  std::int32_t number = 0;
  std::int32_t firstTarget = 0;
  std::int32_t secondTarget = 0;
  std::int32_t extra = 0;
};

struct UsedEffect {
  std::uint16_t number;
  std::uint8_t kind;
  std::int32_t a;
  std::int32_t b;
};

struct BattleUnit {
  UnitRecord* fighter = nullptr;   // null for an empty party slot
  std::int32_t sourceIndex = 0;    // party slot, group member or follower; 255 added in battle
  std::uint8_t side = 0;
  std::int32_t active = 0;         // slots 0-9 taking part; always 0 in 10-15
  std::uint8_t kind = 0;
  std::uint8_t eventMode = 0;      // 7 stands still
  std::int32_t cell = 0;
  std::uint8_t facing = 0;
  std::int32_t present = 0;
  std::int32_t inTimeline = 0;
  std::uint8_t command = 0;
  std::uint8_t commandInForce = 0;
  std::int32_t target = NoSlot;
  // The target the player named in an attack order (255 none): kept even
  // when the unit finds no way to it, as any other order is kept.
  std::int32_t namedTarget = NoSlot;
  std::uint8_t attackDirection = 0;
  std::uint8_t attackKind = 0;
  std::uint8_t attackElement = 0;
  UnitOrder magic;
  std::int32_t guarded = NoSlot;
  std::int32_t guardWord2 = NoSlot;
  std::int32_t destination = 0;
  UnitOrder item;
  std::uint8_t leftBySide = 255;
  std::uint8_t walkOffByte = 0;
  std::int32_t charmedBy = NoSlot;
  std::uint8_t attackStyle = 0;
  std::int32_t callForHelp = 0;
  std::int32_t summoning = 0;
  std::int32_t splitPending = 0;
  std::int32_t summoned = NoSlot;
  std::vector<std::int32_t> destinations;  // at most two cells
  std::vector<UsedEffect> effects;
  std::int32_t turnsTaken = 0;
  std::int32_t forcedByStatus = 0;
  std::int32_t inSmoke = 0;
  std::int32_t remarkState = 0;
  std::int32_t adviceState = 0;
  std::int32_t messageState = 0;
  std::int32_t looksBorrowed = 0;
  std::uint16_t ownLooks = 0;
  std::int32_t wakesWhenHit = 0;
  std::uint8_t copySource = 255;  // the slot a copy was made from; 255 when fresh
  std::int32_t hasSplit = 0;      // a double was made of this unit in this battle
  // The most hit points below its maximum it has been in this battle: a
  // wound deeper than this is progress (BattleState::lastProgressTurn).
  std::int32_t mostHpLost = 0;
  // The stretch of defence it is in (its own turns in a row under the defend
  // order): its turn count at the last of them, the steps aside from its
  // target since the stretch began or it last lost HP, and its HP then.
  std::int32_t defendTurn = 0;
  std::int32_t defendSteps = 0;
  std::int32_t defendHp = 0;
};

struct HitRecord {
  std::int32_t unit;
  std::int32_t critical;
  std::int32_t hit;
  std::int16_t damage;
};
struct ReachEntry {
  std::int32_t unit;
  std::int32_t value;
};
struct UnitRecordEntry {
  std::int32_t unit;
  UnitRecord* record;
};
struct DefeatedFoe {
  std::uint16_t type;
  std::uint8_t level;
  std::uint8_t expClass;
  std::uint8_t goldClass;
  std::uint8_t specialFlag;
  std::uint8_t bonusFlag;
};

struct TimelineSlot {
  std::int32_t base = 0;        // cost of one action step, at least 1 once set
  std::uint8_t multiplier = 0;  // 0-3: an action costs base x (multiplier + 1)
  std::int32_t counter = 0;     // wait counter; the smallest acts next
};

struct BattleState {
  std::int32_t sceneState = 0;
  std::int32_t obstacleCount = 0;
  std::int32_t wardActive = 0;
  std::int32_t wardCell = 0;
  std::int32_t hideFieldRequest = 0;
  std::int32_t leaderTurnCount = 0;
  // Unit turns begun in this battle: never below the sum of the units'
  // turnsTaken (a slot emptied or moved only lowers that sum), so a watcher
  // can leave the sum unasked while this stays under its limit.
  std::int32_t turnsBegun = 0;
  // turnsBegun when the battle last moved toward its end: a unit fell or
  // left the field, or was brought lower than it had been yet in this
  // battle (BattleUnit::mostHpLost). Harm that is healed or regrown again
  // is no progress. A long stretch after it is a stand-off (IsStandOff), in
  // which the sleepers of an ambush, held asleep until hurt, would otherwise
  // sleep for ever beside a foe that cannot reach or will not strike them;
  // a far longer one breaks the battle off (IsDeadlock).
  std::int32_t lastProgressTurn = 0;
  // The battle was broken off: nobody could win it (see IsDeadlock). It
  // ends as a withdrawal left by no side, in which every member standing
  // stays with the party.
  std::int32_t brokenOff = 0;
  std::int32_t smokeTurns = 0;
  std::int32_t magicSealed = 0;
  std::int32_t wardUsed = 0;
  std::uint8_t fieldEffects[4] = {};
  std::int32_t mapX = 0, mapY = 0, mapFacing = 0;
  std::int32_t groupX = 0, groupY = 0, groupSide = 0;
  std::int32_t timelineBase = 0;
  std::array<TimelineSlot, BattleSlotCount> timeline{};
  std::array<BattleUnit, BattleSlotCount> units{};
  std::vector<ReachEntry> reachA, reachB;
  std::vector<HitRecord> hits;
  std::vector<UnitRecordEntry> fallen, leftField;
  std::vector<DefeatedFoe> defeatedFoes;
  std::int32_t presentSlots[10] = {};  // party half 0-4, group half 5-9; 255 none
  std::uint8_t creaturesCalled[4] = {};  // creatures 20-23 called to the field
};
extern BattleState g_BattleState;

// Zeroes the battle state except the scene state and the hide-field
// request, the battle field block and the run flags; cursor shape 0.
void ResetBattleState();
// Empties the record lists (not the units' own lists).
void ClearBattleRecordLists();

// --- slot state ----------------------------------------------------------------------
// The ones below are asked in every loop over the slots: kept inline.
inline bool IsValidSlot(int k) { return k >= 0 && k < BattleSlotCount; }
inline BattleUnit* Unit(int k) {  // null outside 0-15
  return IsValidSlot(k) ? &g_BattleState.units[static_cast<std::size_t>(k)] : nullptr;
}
// The fighter record of the unit in slot k: null outside 0-15 and for an
// empty party slot. PresentSlotFighter is null also when the slot is not
// present.
inline UnitRecord* SlotFighter(int k) {
  BattleUnit* u = Unit(k);
  return u != nullptr ? u->fighter : nullptr;
}
inline UnitRecord* PresentSlotFighter(int k) {
  BattleUnit* u = Unit(k);
  return u != nullptr && u->present ? u->fighter : nullptr;
}
// The personality trait bits of the fighter in slot k; 0 without one.
inline int SlotPersonalityTraits(int k) {
  const UnitRecord* f = SlotFighter(k);
  return f != nullptr ? TplByte(*f, tpl::Personality) : 0;
}
// Gives the unit in slot k the command, as ordered and as in force.
inline void SetUnitCommands(int k, int command) {
  BattleUnit* u = Unit(k);
  if (u == nullptr) return;
  u->command = u->commandInForce = static_cast<std::uint8_t>(command);
}
// The chara of the party member in slot k (a party unit: its source index
// is its party slot).
int PartyCharaInSlot(int k);
inline int IsSlotEmpty(int k) { return !IsValidSlot(k) || Unit(k)->present == 0; }
inline int IsUnitActive(int k) { return IsValidSlot(k) ? Unit(k)->active : 0; }
inline int IsPartySide(int k) { return IsValidSlot(k) && Unit(k)->side == SideParty; }
inline int IsPartyKind(int k) { return IsValidSlot(k) && Unit(k)->kind == UnitKindParty; }
inline int IsOpponent(int a, int b) { return IsPartySide(a) != IsPartySide(b); }
int IsInSmoke(int k);
int IsOnSafeCell(int k);
int IsFieldEffectActive(int code);

// --- present-slot lists --------------------------------------------------------------
void BuildPresentSlotLists();
void AddToPresentSlotList(int k);
void RemoveFromPresentSlotList(int k);

// --- destination queue and used effects ------------------------------------------------
int PushDestination(int k, int cell);
int PopDestination(int k, int* out);
void ClearDestinations(int k);
void ClearAllDestinations();
int AddUnitEffect(int k, int number, int kind, int a, int b);
int HasUnitEffect(int k, int number);
int FindUnitEffect(int k, int number, UsedEffect* out);
// The n-th entry (in the order added): 1 with it, 0 when n is not below
// the count.
int GetUnitEffect(int k, int n, UsedEffect* out);
int CountUnitEffects(int k);
void ClearUnitEffects(int k);
void ClearAllUnitEffects();

// --- counted lists -----------------------------------------------------------------------
void AddHitRecord(int unit, int critical, int hit, int damage);
int FindHitRecord(int unit, HitRecord* out);
void AddFallen(int unit);
int IsFallen(int unit);
void AddLeftField(int unit);
int HasLeftField(int unit);
void RemoveFallen(int unit);
void AddDefeatedFoe(const UnitRecord* record);

// --- candidate queries -----------------------------------------------------------------
// Each fills the candidate list (16 ints, 255 empty) and returns how many.
int CandidateAt(int n);
int ListLowestHp(int a);
int ListHighestMp(int a);
int ListDefenders(int a);
int ListHatedType(int a);
