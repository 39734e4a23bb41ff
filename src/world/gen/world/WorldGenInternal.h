#pragma once
// Shared state and helpers of the world generator's passes. Everything here
// works on the working world (g_World) and is valid only during generation.

#include <cstdint>
#include <cstdlib>

#include "world/records/ScenarioHeader.h"
#include "world/records/WorldRecord.h"
#include "world/common/GameRandom.h"
#include "world/gen/GenToolkit.h"

// Thrown by a search that could never end on the terrain at hand; caught by
// GenerateWorlds, which then reports WorldGenRetry. Never leaves it.
struct WorldGenGiveUp {};
// where names the search, for WorldGenGiveUpPlace.
[[noreturn]] void GiveUpWorld(const char* where);

// The world generator's give-up: names the search, for WorldGenGiveUpPlace.
struct WorldGiveUpAt {
  WorldGiveUpAt(const char* place) : where(place) {}
  [[noreturn]] void operator()() const { GiveUpWorld(where); }
  const char* where;
};
// A draw loop of the world generator (see gen::SearchGuard), named by its search.
using EndlessSearchGuard = gen::SearchGuard<WorldGiveUpAt>;
// Counts the turns of a loop whose condition changes as it runs (retries,
// name draws); gives up past the bound.
inline void CountTurn(long& turns, long bound, const char* where) {
  gen::CountTurn(turns, bound, WorldGiveUpAt(where));
}
using gen::Draw;
using gen::DirX;
using gen::DirY;

inline int Wd() { return g_World.width; }
inline int Ht() { return g_World.height; }
inline bool OnWorld(int x, int y) { return x >= 0 && y >= 0 && x < g_World.width && y < g_World.height; }
inline std::int32_t& Terrain(int x, int y) { return g_World.cells[static_cast<std::size_t>(x + y * g_World.width)].terrain; }

// --- Terrain (land, bodies, special areas) ------------------------------
void ResetWorldCells();
void ResetWorldBlocks();
void RaiseLand(int steps);
void FloodFillTerrain(int x, int y, int oldCode, int newCode);
// The size of the last fill, and putting its cells back to a code.
int LastFillSize();
void UndoLastFill(int code);
void ReplaceTerrain(int oldCode, int newCode);
// flag 0: the share of the world in percent; any other flag: the count.
int CountWorldCells(int code, int flag);
int TerrainExists(int code);
int IsOpenGround(int x, int y);
int ScatterTerrain(int oldCode, int newCode, int steps);
void FillRandomBody(int code, int newCode);
int GrowSpecialArea(int base, int area, int steps);
int LargestBodySize(int code, int tries);
void SplitMountainBodies();
int PlaceSpecialAreas(int difficulty);
int ScatterPeaks(int blobs, int steps);
int ScatterForests(int blobs, int steps);
int ScatterHills(int blobs, int steps);
void AddFoothills(int difficulty);

// --- Blocks, regions, names ---------------------------------------------
void BuildRegions(int basinRule);
int NameRegions(int basinRule);
int BlockKindExists(int kind);
void PrepareSpecialAreaLooks();
int TakeSpecialAreaLook(int& area, int& look);

// --- Sites of the main world ---------------------------------------------
void PlaceSites(int difficulty);
void NameSites();
void MakeSpecialTown();
void SetTownFacilities();
void PickStartPosition();
void RecordRegionKinds();
void MarkKeyDungeons();
void FindSeaPassage();
void PlaceSpecialFeatures();
void MarkCastleCells();
void MarkRuinsCells();
void ClearSiteLooks(int difficulty);
int RollNearFeature(int x, int y);

// --- Sites of the second world -----------------------------------------
void PickArrivalPoint();
void PlaceOtherWorldSites();
void SetOtherWorldLevels();
void PickFarDungeon();
