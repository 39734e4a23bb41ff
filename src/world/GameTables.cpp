/*
 * Owns the global set of static tables. LoadGameTables allocates the blocks before it reads the
 * files, the template lookups test their index against the stored count, and FreeGameTables
 * returns everything to null and 0. A load overwrites the template pointer without releasing it,
 * so free the tables before loading again.
 */
#include "world/GameTables.h"

#include <new>

#include "edition/Edition.h"
#include "hooks/WorldHooks.h"
#include "world/NewGame.h"

GameTableSet g_GameTables;
int CurrentWorldIndex = 0;

void ResetCurrentWorldIndex() { CurrentWorldIndex = 0; }

const std::uint8_t* GetCharaTemplateBytes(int n) {
  if (g_GameTables.templates == nullptr || n < 0 || n >= g_GameTables.templateCount) return nullptr;
  // A template row is 72 bytes, so template 3 starts at byte 216.
  return g_GameTables.templates + static_cast<long>(n) * 72;
}

const CharaTemplate* GetCharaTemplate(int n) {
  // Views the raw row as a CharaTemplate, whose layout therefore has to match those 72 bytes; null
  // passes through.
  return reinterpret_cast<const CharaTemplate*>(GetCharaTemplateBytes(n));
}

int LoadGameTables() {
  GameTableSet& t = g_GameTables;
  // Counts and zeroed blocks first; a block that cannot be had stays null
  // and its count 0, so lookups into it find nothing.
  t.templates = new (std::nothrow) std::uint8_t[static_cast<long>(CharaTemplateCount) * 72]();
  t.templateCount = t.templates != nullptr ? CharaTemplateCount : 0;
  // The count is set only if the allocation reports success and the block exists.
  t.weaponCount = AllocWeaponTable(&t.weapons, WeaponCount) && t.weapons != nullptr ? WeaponCount : 0;
  t.itemCount = AllocItemTable(&t.items, ItemCount) && t.items != nullptr ? ItemCount : 0;
  AllocEncounterTable(&t.encounterMain, EncounterRowCount);
  if constexpr (HasSecondWorld) AllocEncounterTable(&t.encounterSecond, EncounterRowCount);
  AllocEncounterTable(&t.encounterWorking, EncounterRowCount);
  t.randomMessageCount =
      AllocRandomMessages(&t.randomMessages, RandomMessageCount) && t.randomMessages != nullptr ? RandomMessageCount : 0;
  t.events = AllocEvents(EventCount);
  t.eventCount = t.events != nullptr ? EventCount : 0;

  // Then the files, in this order; only the last result is reported.
  if (t.templates != nullptr) ReadCharaTemplates(reinterpret_cast<CharaTemplate*>(t.templates), t.templateCount, 0);
  if (t.weapons != nullptr) ReadWeapons(t.weapons, t.weaponCount, 0);
  if (t.items != nullptr) ReadItems(t.items, t.itemCount, 0);
  if (t.encounterMain.rows != nullptr) ReadEncounterTable("Chara.tbl", &t.encounterMain, t.encounterMain.rowCount, 0);
  if constexpr (HasSecondWorld) {
    if (t.encounterSecond.rows != nullptr)
      ReadEncounterTable("CharaA.tbl", &t.encounterSecond, t.encounterSecond.rowCount, 0);
  }
  // Filled from the same file as the main table but in its own block, so changes to the working
  // rows leave the main ones alone.
  if (t.encounterWorking.rows != nullptr)
    ReadEncounterTable("Chara.tbl", &t.encounterWorking, t.encounterWorking.rowCount, 0);
  if (t.randomMessages != nullptr) ReadRandomMessages(t.randomMessages, t.randomMessageCount, 0);
  // Without an event block the result is 0, even though the other tables may have been read.
  if (t.events == nullptr) return 0;
  return ReadEvents(t.events, t.eventCount);
}

void FreeGameTables() {
  GameTableSet& t = g_GameTables;
  FreeScenario();
  delete[] t.templates;
  t.templates = nullptr;
  t.templateCount = 0;
  FreeTableBlock(t.weapons);
  t.weapons = nullptr;
  t.weaponCount = 0;
  FreeTableBlock(t.items);
  t.items = nullptr;
  t.itemCount = 0;
  FreeEncounterTable(&t.encounterMain);
  // Called in every edition; where the table was never allocated its rows are null, which delete[]
  // accepts.
  FreeEncounterTable(&t.encounterSecond);
  FreeEncounterTable(&t.encounterWorking);
  FreeRandomMessages(&t.randomMessages);
  t.randomMessages = nullptr;
  t.randomMessageCount = 0;
  // The release needs the event count, so that is zeroed only afterwards.
  if (t.events != nullptr) FreeEvents(&t.events, t.eventCount);
  t.events = nullptr;
  t.eventCount = 0;
  if constexpr (HasMapNotes) ClearMapNotes();
}
