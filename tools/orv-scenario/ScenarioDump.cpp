// The edition half of orv-scenario: seeds and generates the scenario from the
// game folder's tables (and with --save-slot saves it into a slot as scenario
// making does; without it nothing is written there), or with --load-slot
// loads a slot instead; then prints a readable
// summary of the records, a hash of the file image of each record group and
// of each save part, and the draws each new-game step made.

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "edition/Edition.h"
#include "shell/dump/CampDump.h"
#include "shell/dump/CastDump.h"
#include "shell/dump/EventDump.h"
#include "world/gen/roster/Roster.h"
#include "shell/dump/DumpText.h"
#include "ScenarioArgs.h"
#include "shell/dump/ItemDump.h"
#include "shell/dump/SiteDump.h"
#include "shell/dump/WorldDump.h"
#include "shell/dump/StateSummary.h"
#include "shell/dump/SageQuestDump.h"
#include "shell/dump/TripDump.h"
#include "shell/PersistentData.h"
#include "shell/making/NewScenarioRequest.h"
#include "shell/save/SaveGame.h"
#include "shell/title/ScenarioSelect.h"
#include "shell/save/ScenarioSlots.h"
#include "world/records/WorldRecord.h"
#include "platform/Files.h"
#include "platform/TextCodec.h"
#include "world/records/GameHeader.h"
#include "world/state/Calendar.h"
#include "world/tables/CharaTable.h"
#include "world/tables/GameTables.h"
#include "world/gen/NewGame.h"
#include "world/gen/world/WorldGen.h"
#include "world/state/Party.h"
#include "world/state/ScenarioFlags.h"
#include "world/common/GameRandom.h"
#include "world/story/Ending.h"
#include "world/story/Prologue.h"
#include "world/records/OtherWorldBlock.h"

namespace {

// The special quest's sage, the other-world return and the summoning.
void PrintStory() {
  std::printf("[story]\n");
  PrintSpecialQuestLine();
#if defined(ORV_EDITION_DELUXE)
  const OtherWorldBlock& w = g_OtherWorldBlock;
  std::printf("other-world return town %d at %d %d, trip state %d\n", w.returnTown, w.returnX, w.returnY, w.tripState);
  std::printf("summoning done %d\n", g_GameHeader.summonPrologueShown);
#endif
}

}  // namespace


int main(int argc, char** argv) {
  ScenarioArgs args;
  if (const int rc = ParseScenarioArgs(argc, argv, args)) return ToolExitStatus(rc);
  const std::string mine = IsDeluxe ? "deluxe" : "standard";
  if (args.edition != mine) {
    std::fprintf(stderr, "orv-scenario: this program builds the %s edition\n", mine.c_str());
    return 2;
  }
  // Every path option is taken from the working folder the tool starts in.
  if (!args.maps.empty()) args.maps = std::filesystem::absolute(args.maps).string();
  if (chdir(args.game.c_str()) != 0) {
    std::fprintf(stderr, "orv-scenario: cannot enter %s: %s\n", args.game.c_str(), std::strerror(errno));
    return 2;
  }

  // The start-up of the records, as the program does it; the summaries are
  // read when a slot is saved or loaded.
  const bool slots = args.saveSlot >= 0 || args.loadSlot >= 0;
  // A save past the file-size limit fails with its reason, as in the game.
  plat::FailWritesPastTheFileSizeLimit();
  if (slots) StartPersistentData();
  else ResetGameHeader();
  const int tables = LoadGameTables();
  if (TableFilesNotRead().Any() && !args.allowMissing) {
    std::fprintf(stderr, "orv-scenario: %s (--allow-missing dumps the scenario anyway)\n",
                 DescribeTableProblems().c_str());
    return 1;
  }
#if defined(ORV_EDITION_DELUXE)
  ResetCurrentWorldIndex();
#endif
  InitPartyState();

  int made = 1;
  std::uint64_t diceDraws = 0;
  int difficulty = args.difficulty;
  if (args.loadSlot >= 0) {
    if (!LoadGame(args.loadSlot)) return 1;  // the load has said why
    difficulty = ScenarioDifficulty();
  } else {
    // The summary of the slot, as scenario making writes it.
    // A checkpoint's game is its slot's.
    const int slot = args.saveSlot >= 0 ? args.saveSlot % CheckpointSlotOffset : 0;
    ResetScenarioSlot(slot);
    ScenarioSlot& summary = g_ScenarioSlots[slot];
    for (int i = 0; i < 5; ++i) {
      g_GameHeader.scenarioCode[i] = static_cast<std::uint8_t>(args.code[i]);
      summary.scenarioCode[i] = static_cast<std::uint8_t>(args.code[i]);
    }
    summary.difficulty = args.difficulty;
    summary.optionBits = args.options;
    summary.heroLevel = 1;
    const std::string hero = args.hero.empty() ? RosterDefaultHeroName() : plat::Utf8ToCp932(args.hero);
    std::memcpy(summary.heroName, hero.data(), std::min(hero.size(), sizeof summary.heroName - 1));
    g_GameHeader.slotNumber = slot;
    ResetRandomDrawCount();
    RollScenarioDice();
    diceDraws = RandomDrawCount();
    made = StartNewGame(args.difficulty);
    const std::string title = WholeCharsPrefix(g_World.name, sizeof g_World.name, sizeof summary.title - 1);
    std::memcpy(summary.title, title.data(), title.size());
    // The slot is the wizard's: the party waits at the start position, in
    // play (a dump alone leaves the records as the generator made them).
    if (args.saveSlot >= 0) PlacePartyAtScenarioStart();
    if (args.saveSlot >= 0 &&
        !(SaveGame(args.saveSlot, 1) && (!IsSummarySlot(args.saveSlot) || WriteSystemFile()))) {
      std::fprintf(stderr, "orv-scenario: the scenario cannot be saved into slot %d in %s\n", args.saveSlot,
                   SaveFolder);
      return 1;
    }
  }

  if (args.cellsDungeon >= 0 && !DungeonFloorExists(args.cellsDungeon, args.cellsFloor)) {
    std::fprintf(stderr, "orv-scenario: dungeon %d has no floor %d\n", args.cellsDungeon, args.cellsFloor);
    return 1;
  }
  std::printf("orv-scenario %s, difficulty %d, tables %s\n", mine.c_str(), difficulty,
              tables && !TableFilesNotRead().Any() ? "read" : "incomplete");
  PrintHeader();
  PrintCalendar();
  PrintCast();
  if (args.loadSlot < 0) PrintRosterRun();
  PrintParty();
  if (args.loadSlot >= 0) PrintSlotSummary(args.loadSlot);
  PrintCampState();
  PrintStory();
  PrintTrip();
  PrintWorlds();
  PrintDungeons();
  if (args.cellsDungeon >= 0) PrintFloorCells(args.cellsDungeon, args.cellsFloor);
  PrintTowns();
  PrintKeys();
  PrintItems();
  PrintEvents();
  PrintPrologue();
  PrintHashes();
  PrintPartHashes();
  PrintSiteHashes();
  PrintItemHashes();
  PrintItemFallbacks();
  if constexpr (IsStandard) {
    // The feature searches draw until they meet plain ground; the look after
    // 4,096 misses and a run given up are counted here.
    const FeatureSearchStats& f = WorldFeatureSearchStats();
    std::printf("[feature searches]\nsearches %ld, past %ld misses %ld, runs given up %ld\n", f.searches,
                FeatureSearchCheckAfter, f.checked, f.giveUps);
  }
  std::printf("[draws]\nRollScenarioDice %llu\n", static_cast<unsigned long long>(diceDraws));
  for (int step = 0; step < NewGameStepCount; ++step)
    std::printf("%2d %-22s %llu\n", step + 1, NewGameStepName(step),
                static_cast<unsigned long long>(NewGameStepDraws(step)));
  int rc = 0;
  if (!made) {
    std::fprintf(stderr, "orv-scenario: the scenario's prologue could not be composed\n");
    rc = 1;
  }
  if (!args.maps.empty()) {
    std::printf("[maps]\n");
    if (!WriteWorldMaps(args.maps)) rc = 1;
    if (WriteSiteMaps(args.maps)) {
      std::printf("dungeon floors and town maps written to %s\n", args.maps.c_str());
    } else {
      std::fprintf(stderr, "orv-scenario: cannot write the maps into %s\n", args.maps.c_str());
      rc = 1;
    }
  }

  if (args.ending) PrintEnding();

  ReleasePartyState();
  FreeGameTables();
  return rc;
}
