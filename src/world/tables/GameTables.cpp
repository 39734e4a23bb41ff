#include "world/tables/GameTables.h"

#include "edition/Edition.h"
#include "hooks/BattleHooks.h"
#include "world/gen/NewGame.h"

int CurrentWorldIndex = 0;

namespace {
// The sizes of the tables the loader makes.
constexpr int kTemplateRecords = 400;
constexpr int kWeaponRows = 500;
constexpr int kItemRows = 400;
constexpr int kEncounterRows = 230;
constexpr int kRandomMessageRecords = 300;
constexpr int kEventRecords = 300;
}  // namespace

void ResetCurrentWorldIndex() { CurrentWorldIndex = 0; }

const std::uint8_t* GetCharaTemplateBytes(int n) {
  return reinterpret_cast<const std::uint8_t*>(GetCharaTemplate(n));
}

int LoadGameTables() {
  // Counts and zeroed blocks first, then the files in this order; a failed
  // read leaves its block zeroed and only the last result is reported.
  AllocCharaTemplates(&CharaTemplates, kTemplateRecords);
  AllocWeaponTable(&Weapons, kWeaponRows);
  AllocItemTable(&Items, kItemRows);
  AllocEncounterTable(&MainEncounterTable, kEncounterRows);
  if constexpr (HasSecondWorld) AllocEncounterTable(&SecondEncounterTable, kEncounterRows);
  AllocEncounterTable(&WorkingEncounterTable, kEncounterRows);
  AllocRandomMessages(&RandomMessages, kRandomMessageRecords);
  AllocEvents(kEventRecords);

  ReadCharaTemplates(&CharaTemplates, kTemplateRecords, 0);
  ReadWeapons(&Weapons, kWeaponRows, 0);
  ReadItems(&Items, kItemRows, 0);
  ReadEncounterTable("Chara.tbl", &MainEncounterTable, kEncounterRows, 0);
  if constexpr (HasSecondWorld) ReadEncounterTable("CharaA.tbl", &SecondEncounterTable, kEncounterRows, 0);
  ReadEncounterTable("Chara.tbl", &WorkingEncounterTable, kEncounterRows, 0);
  ReadRandomMessages(&RandomMessages, kRandomMessageRecords, 0);
  return ReadEvents(&Events, kEventRecords);
}

void FreeGameTables() {
  FreeScenario();
  FreeCharaTemplates(&CharaTemplates);
  FreeWeaponTable(&Weapons);
  FreeItemTable(&Items);
  FreeEncounterTable(&MainEncounterTable);
  FreeEncounterTable(&SecondEncounterTable);
  FreeEncounterTable(&WorkingEncounterTable);
  FreeRandomMessages(&RandomMessages);
  FreeEvents();
  if constexpr (HasMapNotes) ClearMapNotes();
}
