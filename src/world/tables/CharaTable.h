#pragma once
// The character table: CharaCount records (the hero, the adversary, the
// royal family, the cast, companions and free records), and the rules that
// make characters from templates and move them between states.

#include <cstdint>

#include "world/records/CharaRecord.h"

struct CharaTable {
  CharaRecord* records = nullptr;
  std::int32_t nextSerial = 0;  // the next unit serial
  std::int32_t byteSize = 0;    // the table's size in bytes
};
extern CharaTable g_CharaTable;

// States of a record (offset 24).
inline constexpr std::uint8_t CharaCleared = 0;
inline constexpr std::uint8_t CharaAway = 1;
inline constexpr std::uint8_t CharaCaptive = 2;
inline constexpr std::uint8_t CharaAlias = 3;
inline constexpr std::uint8_t CharaPresent = 4;
inline constexpr std::uint8_t CharaEmpty = 5;
inline constexpr std::uint8_t CharaFated = 6;  // a royal's fate drawn with the roster (its sub-state says which)
inline constexpr std::uint8_t CharaGone = 7;

inline constexpr int NoChara = 0xffff;

int AllocCharaTable();
void FreeCharaTable();
// Null when the table is missing or the id out of range.
CharaRecord* GetCharaRecord(int id);
TacticsBlock* GetCharaBlock(int id);
UnitRecord* GetCharaUnit(int id);
// A character's story state and sub-state; `missing` when the id names no
// record.
int CharaState(int id, int missing = -1);
int CharaSubState(int id, int missing = -1);
// Whether the character is in that state and sub-state (false without a
// record).
bool CharaStateIs(int id, int state, int sub);
// The next unit serial (the counter grows by one).
std::int32_t NextUnitSerial();

// Making a unit from a template.
int InitUnitFromTemplate(UnitRecord* unit, int templateNumber, int keep);
void SetStartingItems(UnitRecord* unit);
// existing: the portrait of an existing character is chosen again (the
// standard edition then has an alternative for one more template).
void RollSexAndPortrait(UnitRecord* unit, int existing = 0);
void NameNewUnit(UnitRecord* unit, int keep);
void SetAgeAndBirthday(UnitRecord* unit);
// One year of clock units (days per month x months x units per day).
std::uint32_t ClockUnitsPerYear();
// A birthday within the year: two draws.
std::uint32_t RandomBirthday();
int GiveRandomName(int pattern, char* buffer, int sex);
void GiveUniqueRandomName(UnitRecord* unit, int ownId);
void GiveFamilyName(int id, char* buffer);
int RandomAge(int personality);
int RollVariantByte(int sex);
int RollHalfUnlessSet(int sex);

// Homes and relations.
int TownHasRoom(int town);
void AssignHomeTown(int id);
void InitRelationsOf(UnitRecord* unit);
int InitRelationsToward(int id);
void ClearRelationsToward(int id);
int GetRelation(int a, int b);
void AddRelation(int a, int b, int n);
void AdjustCharaMorale(int a, int n);

// State changes.
void StripCharaItems(int id, int conditional);
// A free record among 24-31, or NoChara when every one is taken.
int FindFreeCharaSlot();
void DeleteChara(int id);
void AddCharaFromUnit(int id, const UnitRecord* unit);
void ClearCharaStamp(int id);
void StampCharaAndHome(int id);
void SetCharaAway(int id, int flag, int placeKind, int placeIndex, int floor, int value1, int value2);
void SetCharaAway2(int id, int flag, int placeKind, int placeIndex, int floor, int value1, int value2);
void SetCharaGone(int id, int strip);
void PromoteCharaState(int id);
void ReleaseCharaState(int id);
void FreeCaptiveChara(int id);
int IsCharaInState(int id, int state);
int IsCharaInSubState(int id, int subState);
int CountCharasAt(int town, int partyStatus, int state, int subState);
int NextCharaAt(int* outId);
const char* GetCharaDisplayName(int id);

// File image of the table part (CharaTableImageSize bytes): int32 unit
// serial counter, int32 byte size, then the records as the edition's image
// holds them (UnitImage.h).
void WriteCharaTableImage(std::uint8_t* out);
// 0 when the stored byte size is not the edition's table size.
int ReadCharaTableImage(const std::uint8_t* in);
