#pragma once
// The static data tables: allocated and read at start-up and at every full
// reset, freed at exit and at every full reset. The loader owns the blocks
// and their counts; the readers fill them (world/GameTableReaders.h).

#include <cstdint>

#include "world/Encounters.h"
#include "world/GameTableReaders.h"

inline constexpr int CharaTemplateCount = 400;
inline constexpr int WeaponCount = 500;
inline constexpr int ItemCount = 400;
inline constexpr int RandomMessageCount = 300;
inline constexpr int EventCount = 300;

struct GameTableSet {
  std::uint8_t* templates = nullptr;   // CharaTemplateCount x 72 bytes
  int templateCount = 0;
  WeaponRecord* weapons = nullptr;
  int weaponCount = 0;
  ItemRecord* items = nullptr;
  int itemCount = 0;
  EncounterTableRef encounterMain;     // "Chara.tbl"
  EncounterTableRef encounterSecond;   // "CharaA.tbl" (deluxe edition)
  EncounterTableRef encounterWorking;  // the table of the current world
  RandomMessage* randomMessages = nullptr;
  int randomMessageCount = 0;
  EventRecord* events = nullptr;
  int eventCount = 0;
};

extern GameTableSet g_GameTables;

// Allocates and reads every table; returns the result of reading Event.dat.
int LoadGameTables();
// Frees the scenario and every table.
void FreeGameTables();

// The 72 bytes of template record n, or null when there is no such record.
const CharaTemplate* GetCharaTemplate(int n);
const std::uint8_t* GetCharaTemplateBytes(int n);

// The world the working world was copied from (deluxe edition: 0 or 1).
extern int CurrentWorldIndex;
void ResetCurrentWorldIndex();
