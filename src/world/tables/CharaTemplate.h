#pragma once
// Character templates: the 72-byte records of "Chara.dat" from which every
// person and monster is made. A template is copied unchanged into each unit
// made from it, so the layout is the file's, byte for byte (little-endian).
//
// This header holds no edition-dependent value: the sample-data tool writes
// the file from the same record.

#include <bit>
#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct CharaTemplate {
  std::uint16_t TemplateNumber;    // equals the record's index
  char Name[19];                   // zero-terminated Shift-JIS
  std::uint8_t RandomNameFlag;     // 1: the character gets a generated name
  std::uint16_t PortraitId;
  std::uint8_t Sex;                // 1 either (decided when made), 2 male, 3 female
  std::uint8_t BattleValues[5];
  std::uint8_t Class;
  std::uint8_t AbilityBits;        // 0x08 HP regain, 0x10 MP regain; 0x02, 0x20 battle
  std::uint8_t Reserved32;
  std::uint8_t OnHitProperty;      // a hit inflicts: 1 paralysis, 2 poison, 3 drunkenness
  std::uint8_t AbilityByte;        // special ability 1-7
  std::uint8_t Affinity1;
  std::uint8_t Affinity2;
  std::uint16_t AffinityTemplates[2];
  std::uint8_t Speech;             // 1 can speak, 2 mute
  std::uint8_t Personality;        // 0x20 young, 0x40 old
  std::uint8_t Personality2;
  std::uint8_t Attribute;
  std::uint8_t Level;              // 0: chosen when the character is made
  std::uint8_t Growth[8];          // max HP, max MP, int, str, charm, agi, dex, insight
  std::uint16_t StartingItems[3];  // item.dat rows, 0xffff none
  std::uint32_t WeaponCategories;  // bit n: weapons of category n usable
  std::uint8_t Group;
  std::uint16_t HatedType;         // template number of the type it hates, 0xffff none
  std::uint8_t ExpClass;
  std::uint8_t GoldClass;
  std::uint8_t SpecialFlag;
  std::uint8_t BonusFlag;
  std::uint8_t CastingRate;
};
#pragma pack(pop)

static_assert(std::endian::native == std::endian::little, "table records are read as stored");
static_assert(sizeof(CharaTemplate) == 72);
static_assert(offsetof(CharaTemplate, Name) == 2);
static_assert(offsetof(CharaTemplate, RandomNameFlag) == 21);
static_assert(offsetof(CharaTemplate, PortraitId) == 22);
static_assert(offsetof(CharaTemplate, Sex) == 24);
static_assert(offsetof(CharaTemplate, BattleValues) == 25);
static_assert(offsetof(CharaTemplate, Class) == 30);
static_assert(offsetof(CharaTemplate, AbilityBits) == 31);
static_assert(offsetof(CharaTemplate, OnHitProperty) == 33);
static_assert(offsetof(CharaTemplate, AbilityByte) == 34);
static_assert(offsetof(CharaTemplate, Affinity1) == 35);
static_assert(offsetof(CharaTemplate, Affinity2) == 36);
static_assert(offsetof(CharaTemplate, AffinityTemplates) == 37);
static_assert(offsetof(CharaTemplate, Speech) == 41);
static_assert(offsetof(CharaTemplate, Personality) == 42);
static_assert(offsetof(CharaTemplate, Personality2) == 43);
static_assert(offsetof(CharaTemplate, Attribute) == 44);
static_assert(offsetof(CharaTemplate, Level) == 45);
static_assert(offsetof(CharaTemplate, Growth) == 46);
static_assert(offsetof(CharaTemplate, StartingItems) == 54);
static_assert(offsetof(CharaTemplate, WeaponCategories) == 60);
static_assert(offsetof(CharaTemplate, Group) == 64);
static_assert(offsetof(CharaTemplate, HatedType) == 65);
static_assert(offsetof(CharaTemplate, ExpClass) == 67);
static_assert(offsetof(CharaTemplate, GoldClass) == 68);
static_assert(offsetof(CharaTemplate, SpecialFlag) == 69);
static_assert(offsetof(CharaTemplate, BonusFlag) == 70);
static_assert(offsetof(CharaTemplate, CastingRate) == 71);

// The ability byte of a kind that turns into a stronger monster in battle.
inline constexpr int TransformAbility = 6;

inline constexpr int CharaTemplateCount = 400;
inline constexpr const char* CharaTemplateFile = "Chara.dat";

// The loaded template table: its record count and the records.
struct CharaTemplateTable {
  std::int32_t Count;
  CharaTemplate* Records;
};
extern CharaTemplateTable CharaTemplates;

// Allocates n zeroed records into the table (freeing what it held).
void AllocCharaTemplates(CharaTemplateTable* table, int n);
// Reads n records of "Chara.dat" from record `first` into the table. 1 only
// when all n x 72 bytes were read; otherwise the records stay zeroed.
int ReadCharaTemplates(CharaTemplateTable* table, int n, int first);
void FreeCharaTemplates(CharaTemplateTable* table);
// Template n of the loaded table, or null when n is not a record of it.
const CharaTemplate* GetCharaTemplate(int n);
