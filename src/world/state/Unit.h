#pragma once
// The unit record's rules: making a unit from a template, drawing its values
// for a level, recomputing them from the equipment, statuses and timed buffs,
// and the slot accessors by unit, by character id and by party slot.

#include <cstdint>
#include <initializer_list>

#include "world/records/CharaRecord.h"

// --- Making and levelling -------------------------------------------------------
// mode 1 makes a character (relations are set); 0 or 2 a monster or a
// character placed by the caller. Returns 1.
int CreateUnit(int templateNumber, int mode, UnitRecord* unit, int level, int keep);
int StatGainForLevel(int kind, int mode, const UnitRecord* unit, int level);
void SetStatsForLevel(UnitRecord* unit, int mode);
int LevelStatGain(int kind, int mode, const UnitRecord* unit, int level);
void RedrawStatsForLevel(int mode, UnitRecord* unit, int level);
void SetUnitLevel(int mode, UnitRecord* unit, int level, int full);
void AddUnitLevels(int mode, UnitRecord* unit, int n, int full);
// The experience at which level L + 1 is reached: 2 (L + 1)^4 (kept in range).
std::int32_t ExpForLevel(int level);
int RandomLevelNearLeader();
void ComputeDerivedStats(UnitRecord* unit);
void ApplyStatMaxima(UnitRecord* unit);
void RestoreFullStats(UnitRecord* unit);
void RecomputeUnit(UnitRecord* unit);
int RollLearnSpeech(UnitRecord* unit);
int PickNewSpell(UnitRecord* unit, int* outItem);

// --- Slots by unit (item serials, -1 empty) ---------------------------------------
void SetEquipSlot(UnitRecord* unit, int slot, std::int32_t serial);
std::int32_t TakeEquipSlot(UnitRecord* unit, int slot);
std::int32_t GetEquipSlot(const UnitRecord* unit, int slot);
void SetSlot16(UnitRecord* unit, int slot, std::int32_t serial);
std::int32_t TakeSlot16(UnitRecord* unit, int slot);
std::int32_t GetSlot16(const UnitRecord* unit, int slot);
void SetSlot32(UnitRecord* unit, int slot, std::int32_t serial);
std::int32_t TakeSlot32(UnitRecord* unit, int slot);
std::int32_t GetSlot32(const UnitRecord* unit, int slot);
// kind 0: equipment slots 0-1, 1: equipment 0-4, 2: slots 16-23, 3: 32-39.
// Writes the serials to out and returns their number (0 for other kinds).
inline constexpr int SlotGroupMagic = 2;  // slots 16-23: three innate spells, then scrolls
inline constexpr int SlotGroupItems = 3;  // slots 32-39
int GetSlotGroup(const UnitRecord* unit, int kind, std::int32_t* out);
void SwapMainWeapons(UnitRecord* unit);
void RestoreMainWeapon(UnitRecord* unit);

// --- Slots by character id and by party slot ----------------------------------------
// slot is 0-4 (equipment), 16-23 or 32-39. Setting equipment slot 0 by
// character also remembers the main weapon; taking it forgets it.
void SetCharaSlot(int id, int slot, std::int32_t serial);
std::int32_t TakeCharaSlot(int id, int slot);
std::int32_t GetCharaSlot(int id, int slot);
void SetMemberSlot(int partySlot, int slot, std::int32_t serial);
std::int32_t TakeMemberSlot(int partySlot, int slot);
std::int32_t GetMemberSlot(int partySlot, int slot);

// The function tables over the party-slot functions. Every entry takes
// (party slot, serial); the take and get entries ignore the serial.
using SlotHandler = std::int32_t (*)(int partySlot, std::int32_t serial);
inline constexpr int EquipHandlerCount = 63;
extern const SlotHandler EquipHandlerTable[EquipHandlerCount];
extern const SlotHandler SlotSetters[21];
extern const SlotHandler SlotGetters[21];
extern const SlotHandler SlotClearers[21];
extern const SlotHandler Slot16Handlers[16];

// --- Status and buffs ---------------------------------------------------------------
int TestBits(int bits, int mask);
void SetUnitStatus(UnitRecord* unit, int status, int turns);
void ClearUnitStatus(UnitRecord* unit, int status);
int GetStatusTurns(const UnitRecord* unit, int status);
void TickStatus(UnitRecord* unit, int status);
int TickUnitStatus(UnitRecord* unit);
int UpdateLowHpStatus(UnitRecord* unit);
void SetTimedBuff(UnitRecord* unit, int slot, int time, int kind);
void ClearTimedBuff(UnitRecord* unit, int slot);
void TickTimedBuffs(UnitRecord* unit);
int HasTimedBuff(const UnitRecord* unit, int slot);
int TimedBuff0Is(const UnitRecord* unit, int kind);
int TimedBuff1Is(const UnitRecord* unit, int kind);
int TimedBuff2Is(const UnitRecord* unit, int kind);
int ChangeHp(UnitRecord* unit, int n, int* outChange, int mayDie);
int HpPercent(const UnitRecord* unit);
int MpPercent(const UnitRecord* unit);
int HpRegenAmount(const UnitRecord* unit);
int MpRegenAmount(const UnitRecord* unit);
int PeriodicMpRegen(const UnitRecord* unit);
int BattleHpRegen(const UnitRecord* unit);
int BattleMpRegen(const UnitRecord* unit);

// --- Equipment values -------------------------------------------------------------------
int EquipHasEffect(const UnitRecord* unit, int kind, int* outCount);
std::uint16_t EquipEffectSum(const UnitRecord* unit, int kind);
// EquipEffectSum of each of the kinds into out[0..], in one walk of the
// equipment (for a rule that asks several).
void EquipEffectSums(const UnitRecord* unit, std::initializer_list<int> kinds, std::uint16_t* out);
std::uint16_t AttackValue(const UnitRecord* unit);
std::uint16_t DefenceValue(const UnitRecord* unit);
std::uint16_t AttackWithItem(UnitRecord* unit, std::int32_t serial);
std::uint16_t DefenceWithItem(UnitRecord* unit, std::int32_t serial);
int CanEquip(const UnitRecord* unit, std::int32_t serial);
// Whether a member of that template and class (template copy byte 30) may use
// a piece whose wearer requirement is useKind (0-7); ClassAllows asks it of a
// unit. IsDanaTemplate: the templates of the Dana (the hero, the royal family
// and their kin).
int ClassAllows(const UnitRecord* unit, int useKind);
int TemplateClassAllows(int templateNumber, int unitClass, int useKind);
int IsDanaTemplate(int templateNumber);
int ResistanceLevel(const UnitRecord* unit, int kind);
int EquipGrantsItemKind(const UnitRecord* unit, int kind);

// --- Template tests -----------------------------------------------------------------------
int UnitClassIs(const UnitRecord* unit, int value);
int UnitResistKindIs(const UnitRecord* unit, int value);
int UnitBattleValueIs(const UnitRecord* unit, int value);
int UnitAttributeIs(const UnitRecord* unit, int value);
int UnitGroupIs(const UnitRecord* unit, int value);
int TestUnitFlags(const UnitRecord* unit, int mask);
int UnitAffinityIs(const UnitRecord* unit, int value);
int UnitAffinity2Is(const UnitRecord* unit, int value);
int IsUnitType243(const UnitRecord* unit);
int IsUnitType244(const UnitRecord* unit);
int IsUnitType245(const UnitRecord* unit);
int IsUnitType246(const UnitRecord* unit);
int IsCurrentSpecialUnit(const UnitRecord* unit);
int IsListedMonster(const UnitRecord* unit);

// --- Main-weapon tests ------------------------------------------------------------------------
int MainWeaponCategory(const UnitRecord* unit);
int MainWeaponByte30Is(const UnitRecord* unit, int n);
int MainWeaponByte30(const UnitRecord* unit);
int WeaponEffectItem(const UnitRecord* unit);
// Byte 31 of the armour in equipment slot 2 or 3 equals n.
int ArmourResistIs(const UnitRecord* unit, int slot, int n);
int WeaponBeatsClass(const UnitRecord* unit, const UnitRecord* target);
int WeaponBeatsClass2(const UnitRecord* unit, const UnitRecord* target);
int WeaponMatchesAffinity(const UnitRecord* unit, const UnitRecord* target);
int WeaponMatchesAffinity2(const UnitRecord* unit, const UnitRecord* target);

// --- Equipment-effect accessors -------------------------------------------------------------
inline std::uint16_t EquipEffect1(const UnitRecord* u) { return EquipEffectSum(u, 1); }
inline int EquipHasEffect2(const UnitRecord* u, int* n = nullptr) { return EquipHasEffect(u, 2, n); }
inline std::uint16_t EquipEffect11(const UnitRecord* u) { return EquipEffectSum(u, 11); }
inline std::uint16_t EquipEffect17(const UnitRecord* u) { return EquipEffectSum(u, 17); }
inline int EquipHasEffect18(const UnitRecord* u, int* n = nullptr) { return EquipHasEffect(u, 18, n); }
inline int EquipHasEffect19(const UnitRecord* u, int* n = nullptr) { return EquipHasEffect(u, 19, n); }
inline int EquipHasEffect21(const UnitRecord* u, int* n = nullptr) { return EquipHasEffect(u, 21, n); }
inline int EquipHasEffect22(const UnitRecord* u, int* n = nullptr) { return EquipHasEffect(u, 22, n); }
inline int EquipHasEffect29(const UnitRecord* u, int* n = nullptr) { return EquipHasEffect(u, 29, n); }
inline int EquipHasEffect30(const UnitRecord* u, int* n = nullptr) { return EquipHasEffect(u, 30, n); }
inline int EquipHasEffect31(const UnitRecord* u, int* n = nullptr) { return EquipHasEffect(u, 31, n); }
inline int EquipHasEffect34(const UnitRecord* u, int* n = nullptr) { return EquipHasEffect(u, 34, n); }
inline std::uint16_t EquipEffect23(const UnitRecord* u) { return EquipEffectSum(u, 23); }
inline int EquipHasEffect25(const UnitRecord* u, int* n = nullptr) { return EquipHasEffect(u, 25, n); }
inline std::uint16_t EquipEffect26(const UnitRecord* u) { return EquipEffectSum(u, 26); }
inline std::uint16_t EquipEffect27(const UnitRecord* u) { return EquipEffectSum(u, 27); }
inline std::uint16_t EquipEffect28(const UnitRecord* u) { return EquipEffectSum(u, 28); }
inline std::uint16_t EquipEffect33(const UnitRecord* u) { return EquipEffectSum(u, 33); }
inline std::uint16_t EquipEffect35(const UnitRecord* u) { return EquipEffectSum(u, 35); }
inline std::uint16_t EquipEffect36(const UnitRecord* u) { return EquipEffectSum(u, 36); }

// --- Small value rules -------------------------------------------------------------------------
int StatusDuration(int a, int b);
int RandomHalfToDouble(int a);
int SpellAmountRoll(int base, int casterLevel, int targetLevel);
int RandomTableValue(int draw);
