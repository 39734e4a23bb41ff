// The world generator's driver: both worlds of the edition, each raised
// until its terrain, regions and names hold, then given its sites.

#include <cstring>

#include "edition/Edition.h"
#include "world/gen/NewGameSteps.h"
#include "world/gen/ScenarioServices.h"
#include "world/records/GameHeader.h"
#include "world/records/ScenarioCode.h"
#include "world/tables/GameTables.h"
#include "world/gen/NewGame.h"
#include "world/gen/world/WorldGen.h"
#include "world/maps/WorldTiles.h"
#include "world/gen/world/WorldGenInternal.h"

int ScenarioDungeonCount(int difficulty) { return WorldBlockEdge + (difficulty == 3 ? 6 : 4); }

void AllocScenarioSites(int difficulty) {
  ScenarioHeader& s = g_ScenarioHeader;
  FreeScenarioSites();
  s.dungeonCount = ScenarioDungeonCount(difficulty);
  s.dungeonBytes = s.dungeonCount * static_cast<int>(DungeonRecordSize);
  s.dungeons.assign(static_cast<std::size_t>(s.dungeonCount), DungeonRecord{});
  s.townCount = WorldBlockEdge;
  s.townBytes = s.townCount * static_cast<int>(TownRecordSize);
  s.towns.assign(static_cast<std::size_t>(s.townCount), TownRecord{});
  s.exitTotal = 0;
  std::memset(s.castleName, 0, sizeof s.castleName);
  std::memset(s.castleWords, 0, sizeof s.castleWords);
}

namespace {

bool ScenarioIsValid(int difficulty) {
  if (difficulty < LowestDifficulty || difficulty > HighestDifficulty) return false;
  for (const std::uint8_t n : g_GameHeader.scenarioCode)
    if (n > ScenarioCodeNumberMax) return false;
  return true;
}

void RaiseTerrain(int world, int difficulty, int basinRule) {
  const int landSteps = world == 0 ? 3500 : 1200;
  const int mountainShare = world == 0 ? 10 : 5;
  for (long attempt = 0;; CountTurn(attempt, WorldGenMaxAttempts, "RaiseTerrain")) {
    RaiseLand(landSteps);
    long raisings = 0;
    while (CountWorldCells(TerrainMountains, 0) <= mountainShare) {
      CountTurn(raisings, WorldGenMaxAttempts, "RaiseTerrain");
      RaiseLand(landSteps);
    }
    SplitMountainBodies();
    if (world == 0) {
      if (PlaceSpecialAreas(difficulty) != 1) continue;
      ScatterPeaks(2 * difficulty + 2, 250);
      ScatterForests(5 * difficulty + 5, 400);
    } else {
      ScatterHills(150, 3);
      ScatterPeaks(5, 40);
      ScatterForests(5, 25);
    }
    AddFoothills(difficulty);
    BuildRegions(basinRule);
    if (NameRegions(basinRule) == 1) return;
  }
}

void GenerateWorld(int world, int difficulty) {
#if defined(ORV_EDITION_DELUXE)
  CurrentWorldIndex = world;
#endif
  ResetWorldCells();
  ResetWorldBlocks();
  SkipRandom(19);
  const int basinRule = Draw() % 2;
  RaiseTerrain(world, difficulty, basinRule);
  if (world == 0) {
    PlaceSites(difficulty);
    NameSites();
    MakeSpecialTown();
    SetTownFacilities();
    PickStartPosition();
    RecordRegionKinds();
    MarkKeyDungeons();
    FindSeaPassage();
    PlaceSpecialFeatures();
    MarkCastleCells();
    MarkRuinsCells();
    ClearSiteLooks(difficulty);
  } else {
    PickArrivalPoint();
    PlaceOtherWorldSites();
    SetOtherWorldLevels();
    PickFarDungeon();
    ComputeTileGraphics();
  }
#if defined(ORV_EDITION_DELUXE)
  CopyWorld(g_World, g_WorldSlots[world]);
#endif
}

// A run given up leaves behind what its site passes wrote outside the
// records that the next run clears itself: the linked-pair flags and the
// sea-passage cell. The next run starts from them cleared, as the first did.
void ForgetAbandonedRun() {
  std::memset(g_ScenarioHeader.pairExists, 0, sizeof g_ScenarioHeader.pairExists);
  g_GameHeader.questCell[0] = g_GameHeader.questCell[1] = 0;
}

}  // namespace

int GenerateWorlds(int difficulty) {
  if (!ScenarioIsValid(difficulty)) return WorldGenRefused;
  int result = WorldGenDone;
  try {
    AllocScenarioSites(difficulty);
    for (int world = 0; world < WorldCount; ++world) GenerateWorld(world, difficulty);
  } catch (const WorldGenGiveUp&) {
    result = WorldGenRetry;
    ForgetAbandonedRun();
  }
#if defined(ORV_EDITION_DELUXE)
  CurrentWorldIndex = 0;
  CopyWorld(g_WorldSlots[0], g_World);
#endif
  return result;
}

// The first new-game step: the generator runs again, from the state the
// random generator has reached, until it reports success.
void GenerateWorldsStep(int difficulty) {
  ResetWorldFeatureSearchStats();
  for (int run = 0; run < WorldGenMaxRuns; ++run)
    if (GenerateWorlds(difficulty) != WorldGenRetry) return;
}

// The main world's tiles are drawn once the whole scenario stands.
void ComputeWorldTilesStep(int) { ComputeTileGraphics(); }

void ClearWorldAndScenarioHeaderHook() {
  ClearWorld(g_World);
  ClearScenarioHeader();
}

const char* MainWorldName() {
#if defined(ORV_EDITION_DELUXE)
  return g_WorldSlots[0].name;
#else
  return g_World.name;
#endif
}
int ScenarioTownCount() { return g_ScenarioHeader.townCount; }
