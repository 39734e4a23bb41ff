#pragma once
// The roster of a new scenario: the hero, the adversary, the royal family
// with its fates, the cast, the companions imported from a completed
// scenario of the earlier game, the species companions and the fixed
// companion, each made and placed draw for draw from the scenario's
// generator.

#include <cstdint>

#include "world/records/CharaPlaces.h"

// Record ids of the roster.
inline constexpr int RosterHero = 0;
inline constexpr int RosterAdversary = 1;
inline constexpr int RosterKing = 2;
inline constexpr int RosterQueen = 3;
inline constexpr int RosterFirstPrincess = 4;
inline constexpr int RosterSecondPrincess = 5;
inline constexpr int RosterSecondQueen = 6;
inline constexpr int RosterFirstCast = 7;
inline constexpr int RosterLastCast = 19;
inline constexpr int RosterFirstImported = 20;
inline constexpr int RosterImportedSlots = 4;
inline constexpr int RosterFirstSpecies = 32;  // deluxe edition: 32 and 33
inline constexpr int RosterFixedCompanion = 34;

// Cast roles (record offset 0).
inline constexpr std::uint8_t RoleHero = 1;
inline constexpr std::uint8_t RoleAdversary = 2;
inline constexpr std::uint8_t RoleFamily = 3;
inline constexpr std::uint8_t RoleCast = 4;
inline constexpr std::uint8_t RoleFixedCompanion = 7;

// Template numbers.
inline constexpr int HeroTemplate = 237;
inline constexpr int FirstAdversaryTemplate = 214;
inline constexpr int AdversaryTemplateCount = 14;
inline constexpr int FixedCompanionTemplate = 321;
inline constexpr int CommonCastTemplate = 213;

// Fate codes beyond the states of a character record: sub-states the story
// reads.
inline constexpr std::uint8_t FateSubOneMember = 5;    // the one family member singled out
inline constexpr std::uint8_t FateSubKingFree6 = 6;    // the free king (or queen 6/10)
inline constexpr std::uint8_t FateSubReturned = 7;     // came back after being out of play
inline constexpr std::uint8_t FateSubSecondQueen8 = 8;
inline constexpr std::uint8_t FateSubQueen10 = 10;
inline constexpr std::uint8_t FateStateQueen6 = 6;
// What a state / sub-state pair of the family means, for the dump.
const char* FateMeaning(int state, int subState);

// The hero's name when the running scenario's slot names none.
const char* RosterDefaultHeroName();

// Makes the whole roster; the new-game step.
void SetupRoster(int difficulty);

// The family odds o1-o9 (percent) of the adversary template, or null when it
// has no row.
const std::uint8_t* FamilyOddsOf(int adversaryTemplate);
// The row the last SetupRoster used (o1-o9).
const std::uint8_t* LastFamilyOdds();

// Searches of the last SetupRoster that could not end as drawn and took
// their fallback. Each is 0 on a sound set of records.
struct RosterFallbacks {
  std::uint32_t castAttemptsExhausted = 0;  // no cast pair of both sexes: last attempt kept
  std::uint32_t aliasTownRelaxed = 0;       // an alias town taken with a rule dropped
  std::uint32_t captiveDungeonRelaxed = 0;  // a captive's dungeon taken with a rule dropped
  std::uint32_t companionFirstCell = 0;     // the fixed companion on its floor's first floor cell
  std::uint32_t castTownsStopped = 0;       // no cast record to put in town 0
  std::uint32_t familyOddsMissing = 0;      // an adversary template without odds: first row
  std::uint32_t importedNotTemplate = 0;    // an imported entry naming no template: left empty
  std::uint32_t Total() const {
    return castAttemptsExhausted + aliasTownRelaxed + captiveDungeonRelaxed + companionFirstCell +
           castTownsStopped + familyOddsMissing + importedNotTemplate;
  }
};
const RosterFallbacks& LastRosterFallbacks();
// Attempts the cast pass took in the last SetupRoster.
int LastCastAttempts();

// --- The imported-companion table -----------------------------------------------------
// Filled by the scenario set-up before the roster is made; read and freed by
// the roster.
inline constexpr int ImportedEntrySize = 22;
inline constexpr int ImportedNameSize = 19;
struct ImportedCompanion {
  std::uint16_t templateNumber;
  std::uint8_t sex;                    // 2 male, 3 female
  char name[ImportedNameSize];
};
static_assert(sizeof(ImportedCompanion) == ImportedEntrySize);

// Allocates n zeroed entries (0 when it cannot; n < 0 allocates none).
int AllocImportedCompanions(int n);
// Fills entry i; the name is cut to 18 bytes on a character boundary.
void SetImportedCompanion(int i, int templateNumber, int sex, const char* name);
int ImportedCompanionCount();
// 0 when there is no entry i.
int GetImportedCompanion(int i, int* templateNumber, int* sex, const char** name);
void FreeImportedCompanions();
