#pragma once
// The character record and its combat part, the unit record. The save system
// writes the character table and the units of encounter groups raw, so both
// layouts are file formats: packed, little-endian. The relation array holds
// a byte for every character of the larger edition; the standard edition's
// file image keeps only its own characters' bytes (UnitImage.h), so every
// field behind them lies three bytes lower there (unit 336 / character 398
// bytes).

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

static_assert(std::endian::native == std::endian::little, "records are stored as they lie in memory");

inline constexpr int CharaTemplateSize = 72;
inline constexpr int NameSize = 19;
// Characters of the larger edition: the room every relation array keeps.
inline constexpr int MaxCharaCount = 35;
// The edition's characters (its CharaCount), for code built once for both
// editions.
int EditionCharaCount();

// Indexes of the twelve values of the base, effective and working blocks.
enum UnitValue : int {
  ValMaxHp = 0,
  ValMaxMp,
  ValHp,
  ValMp,
  ValIntelligence,
  ValStrength,
  ValCharm,
  ValAgility,
  ValDexterity,
  ValInsight,
  ValAttack,
  ValDefence,
  UnitValueCount
};

inline constexpr int ValueCap = 999;

#pragma pack(push, 1)

struct UnitRecord {
  std::int32_t serial;                       // 0 = never used
  std::uint8_t templ[CharaTemplateSize];     // copy of the character template
  char name[NameSize];                       // the name shown
  std::uint8_t startAge;
  std::uint8_t age;
  std::uint8_t ageKnown;
  std::uint32_t birthday;                    // clock units after the start of a year
  std::uint8_t relation[MaxCharaCount];      // liking toward character i, 0-200
  std::uint16_t status;
  std::int32_t experience;
  std::int32_t nextExperience;
  std::uint16_t base[UnitValueCount];
  std::uint8_t morale;                       // 10-200
  std::uint16_t effective[UnitValueCount];
  std::uint16_t working[UnitValueCount];
  std::int32_t wages;
  std::int32_t equip[5];                     // item serials, -1 empty
  std::int32_t rememberedWeapon;
  std::int32_t slot16[8];                    // spells: 16-18 item numbers, 19-23 serials
  std::int32_t slot32[8];                    // carried items
  std::uint16_t statusTurns[8];              // statuses 1, 2, 4, ... 128
  std::uint16_t buffTime[3];
  std::uint8_t buffKind[3];
  std::uint8_t reserved[2];
};

// How a character goes into battle (offset 46 of its record): its stance,
// the character it guards with stance 4, and its place in the party's 8 x 8
// formation area (0xffff: not set, which counts as (3, 3)).
struct TacticsBlock {
  std::uint8_t stance;           // 1 attack, 2 caution, 3 defence, 4 guard
  std::int32_t protectedChara;   // character id; the member itself when first needed
  std::int32_t column;           // 0-7
  std::int32_t row;              // 0-7
};

struct CharaRecord {
  std::uint8_t castRole;
  std::uint16_t truePortrait;
  char birthName[NameSize];
  std::uint8_t partyStatus;
  std::uint8_t parent;
  std::uint8_t state;
  std::uint8_t subState;
  std::uint32_t timeStamp;
  std::uint8_t freed;
  std::uint8_t lettersUnreachable;
  std::uint8_t reserved32;
  std::uint8_t placeKind;
  std::uint8_t placeIndex;
  std::uint8_t floor;
  std::uint8_t siteKind2;
  std::int32_t placeValue1;   // dungeon cell column, or a caller's value
  std::int32_t placeValue2;
  std::uint8_t reserved45;
  TacticsBlock tactics;
  std::uint8_t reserved59[3];
  UnitRecord unit;
};

#pragma pack(pop)

static_assert(sizeof(UnitRecord) == 339);
static_assert(sizeof(CharaRecord) == 401);
static_assert(sizeof(TacticsBlock) == 13);
static_assert(offsetof(UnitRecord, templ) == 4);
static_assert(offsetof(UnitRecord, name) == 76);
static_assert(offsetof(UnitRecord, startAge) == 95);
static_assert(offsetof(UnitRecord, age) == 96);
static_assert(offsetof(UnitRecord, ageKnown) == 97);
static_assert(offsetof(UnitRecord, birthday) == 98);
static_assert(offsetof(UnitRecord, relation) == 102);
static_assert(offsetof(UnitRecord, status) == 137);
static_assert(offsetof(UnitRecord, experience) == 139);
static_assert(offsetof(UnitRecord, nextExperience) == 143);
static_assert(offsetof(UnitRecord, base) == 147);
static_assert(offsetof(UnitRecord, morale) == 171);
static_assert(offsetof(UnitRecord, effective) == 172);
static_assert(offsetof(UnitRecord, working) == 196);
static_assert(offsetof(UnitRecord, working) + 2 * ValHp == 200);
static_assert(offsetof(UnitRecord, wages) == 220);
static_assert(offsetof(UnitRecord, equip) == 224);
static_assert(offsetof(UnitRecord, rememberedWeapon) == 244);
static_assert(offsetof(UnitRecord, slot16) == 248);
static_assert(offsetof(UnitRecord, slot32) == 280);
static_assert(offsetof(UnitRecord, statusTurns) == 312);
static_assert(offsetof(UnitRecord, buffTime) == 328);
static_assert(offsetof(UnitRecord, buffKind) == 334);
static_assert(offsetof(UnitRecord, reserved) == 337);
static_assert(offsetof(CharaRecord, truePortrait) == 1);
static_assert(offsetof(CharaRecord, birthName) == 3);
static_assert(offsetof(CharaRecord, partyStatus) == 22);
static_assert(offsetof(CharaRecord, parent) == 23);
static_assert(offsetof(CharaRecord, state) == 24);
static_assert(offsetof(CharaRecord, subState) == 25);
static_assert(offsetof(CharaRecord, timeStamp) == 26);
static_assert(offsetof(CharaRecord, freed) == 30);
static_assert(offsetof(CharaRecord, lettersUnreachable) == 31);
static_assert(offsetof(CharaRecord, placeKind) == 33);
static_assert(offsetof(CharaRecord, placeIndex) == 34);
static_assert(offsetof(CharaRecord, floor) == 35);
static_assert(offsetof(CharaRecord, siteKind2) == 36);
static_assert(offsetof(CharaRecord, placeValue1) == 37);
static_assert(offsetof(CharaRecord, placeValue2) == 41);
static_assert(offsetof(CharaRecord, tactics) == 46);
static_assert(offsetof(CharaRecord, tactics.protectedChara) == 47);
static_assert(offsetof(CharaRecord, tactics.column) == 51);
static_assert(offsetof(CharaRecord, tactics.row) == 55);
static_assert(offsetof(CharaRecord, unit) == 62);
static_assert(offsetof(CharaRecord, unit.templ) + 0 == 66);
static_assert(offsetof(CharaRecord, unit.name) == 138);
static_assert(offsetof(CharaRecord, unit.relation) == 164);
static_assert(offsetof(CharaRecord, unit.morale) == 233);
static_assert(offsetof(CharaRecord, unit.rememberedWeapon) == 306);

// --- The template copy inside a unit, read by its offsets within the template.
namespace tpl {
inline constexpr int Number = 0;
inline constexpr int Name = 2;
inline constexpr int RandomNameFlag = 21;
inline constexpr int Portrait = 22;
inline constexpr int Sex = 24;
inline constexpr int BattleValues = 25;
inline constexpr int Class = 30;
inline constexpr int Abilities = 31;
inline constexpr int Resistance = 33;
inline constexpr int BattleValue34 = 34;
inline constexpr int Affinity1 = 35;
inline constexpr int Affinity2 = 36;
inline constexpr int AffinityTemplate1 = 37;
inline constexpr int AffinityTemplate2 = 39;
inline constexpr int Speech = 41;
inline constexpr int Personality = 42;
inline constexpr int Personality2 = 43;
inline constexpr int Attribute = 44;
inline constexpr int Level = 45;
inline constexpr int Growth = 46;
inline constexpr int StartItems = 54;
inline constexpr int WeaponCategories = 60;
inline constexpr int Group = 64;
inline constexpr int Rival = 65;
}  // namespace tpl

inline std::uint8_t TplByte(const UnitRecord& u, int offset) { return u.templ[offset]; }
inline void SetTplByte(UnitRecord& u, int offset, std::uint8_t v) { u.templ[offset] = v; }
inline std::uint16_t TplU16(const UnitRecord& u, int offset) {
  return static_cast<std::uint16_t>(u.templ[offset] | (u.templ[offset + 1] << 8));
}
inline void SetTplU16(UnitRecord& u, int offset, std::uint16_t v) {
  u.templ[offset] = static_cast<std::uint8_t>(v);
  u.templ[offset + 1] = static_cast<std::uint8_t>(v >> 8);
}
inline std::uint32_t TplU32(const UnitRecord& u, int offset) {
  std::uint32_t v;
  std::memcpy(&v, u.templ + offset, 4);
  return v;
}

inline std::uint16_t UnitTemplateNumber(const UnitRecord& u) { return TplU16(u, tpl::Number); }
inline std::uint8_t UnitSex(const UnitRecord& u) { return TplByte(u, tpl::Sex); }
// The sex byte of a unit.
inline constexpr int SexMale = 2;
inline constexpr int SexFemale = 3;
inline std::uint8_t UnitLevel(const UnitRecord& u) { return TplByte(u, tpl::Level); }
inline void SetUnitLevelByte(UnitRecord& u, int level) { SetTplByte(u, tpl::Level, static_cast<std::uint8_t>(level)); }
inline std::uint8_t UnitClass(const UnitRecord& u) { return TplByte(u, tpl::Class); }
inline std::uint8_t UnitAbilities(const UnitRecord& u) { return TplByte(u, tpl::Abilities); }
inline std::uint8_t UnitGroup(const UnitRecord& u) { return TplByte(u, tpl::Group); }
inline std::uint16_t UnitRival(const UnitRecord& u) { return TplU16(u, tpl::Rival); }
// The unit's shown name, up to its terminator; empty for no unit.
inline std::string ShownUnitName(const UnitRecord* u) {
  return u != nullptr ? std::string(u->name, strnlen(u->name, NameSize)) : std::string();
}
inline std::uint16_t UnitPortrait(const UnitRecord& u) { return TplU16(u, tpl::Portrait); }
