#pragma once
// The weapon table: 500 rows of "Weapon.dat" (176 bytes each) describing the
// weapons and the three further equipment classes. The row layout is the
// file's, byte for byte (little-endian); nothing writes a row after loading.
//
// This header holds no edition-dependent value: the sample-data tool writes
// the file from the same record.

#include <bit>
#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct WeaponEffectSlot {
  std::uint8_t Kind;
  std::uint16_t Value;
};

struct WeaponRecord {
  std::uint16_t RowNumber;        // equals the row's position
  char Name[19];                  // zero-terminated Shift-JIS
  std::uint8_t Class;             // 0-19 weapons, 20-22 the further equipment classes
  std::uint8_t Level;             // 1-20
  std::uint8_t Requirement;       // wearer requirement value
  std::uint8_t Restriction;       // 0 anyone, 1 type 0 or 2, 2 type 3
  std::uint8_t AttackFormula;     // 1-9, 0 none
  std::uint8_t AttackBase;
  std::uint8_t DefenceBase;
  std::uint8_t Bane1;             // creature group it is strong against (1-16, 0 none)
  std::uint8_t Bane2;             // creature group it does not affect (same coding)
  std::uint8_t AttributeCode;
  std::uint8_t Resistance;        // 4 = all
  std::uint16_t EffectItem;       // item.dat row, 0xffff none
  std::uint32_t Price;
  std::uint8_t SituationClass;
  WeaponEffectSlot Effects[3];
  std::uint8_t ListFlag;          // only rows with 0 are listed
  std::uint8_t Availability;      // 0 ordinary goods, 1 and 2 rare pieces
  char Description[126];          // zero-terminated Shift-JIS, shown in the detail panel
};
#pragma pack(pop)

static_assert(std::endian::native == std::endian::little, "table records are read as stored");
static_assert(sizeof(WeaponEffectSlot) == 3);
static_assert(sizeof(WeaponRecord) == 176);
static_assert(offsetof(WeaponRecord, Name) == 2);
static_assert(offsetof(WeaponRecord, Class) == 21);
static_assert(offsetof(WeaponRecord, Level) == 22);
static_assert(offsetof(WeaponRecord, Requirement) == 23);
static_assert(offsetof(WeaponRecord, Restriction) == 24);
static_assert(offsetof(WeaponRecord, AttackFormula) == 25);
static_assert(offsetof(WeaponRecord, AttackBase) == 26);
static_assert(offsetof(WeaponRecord, DefenceBase) == 27);
static_assert(offsetof(WeaponRecord, Bane1) == 28);
static_assert(offsetof(WeaponRecord, Bane2) == 29);
static_assert(offsetof(WeaponRecord, AttributeCode) == 30);
static_assert(offsetof(WeaponRecord, Resistance) == 31);
static_assert(offsetof(WeaponRecord, EffectItem) == 32);
static_assert(offsetof(WeaponRecord, Price) == 34);
static_assert(offsetof(WeaponRecord, SituationClass) == 38);
static_assert(offsetof(WeaponRecord, Effects) == 39);
static_assert(offsetof(WeaponRecord, ListFlag) == 48);
static_assert(offsetof(WeaponRecord, Availability) == 49);
static_assert(offsetof(WeaponRecord, Description) == 50);

inline constexpr int WeaponCount = 500;
inline constexpr const char* WeaponFile = "Weapon.dat";

// The loaded weapon table: its row count and the rows.
struct WeaponTableRef {
  std::int32_t Count;
  WeaponRecord* Rows;
};
extern WeaponTableRef Weapons;

// Allocates count zeroed rows into the table (freeing what it held).
void AllocWeaponTable(WeaponTableRef* table, int count);
// Reads count rows of "Weapon.dat" from row `firstRow` into the table. 1 only
// when exactly count x 176 bytes were read; otherwise the rows stay zeroed.
int ReadWeapons(WeaponTableRef* table, int count, int firstRow);
void FreeWeaponTable(WeaponTableRef* table);
// Stores the address of row `number` (an unsigned 16-bit value) in *out and
// returns 1; a number that is not a row of the table stores null and
// returns 0.
int GetWeapon(const WeaponRecord** out, int number);
