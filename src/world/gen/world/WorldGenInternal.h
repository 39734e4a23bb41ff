#pragma once
// Shared state and helpers of the world generator's passes. Everything here
// works on the working world (g_World) and is valid only during generation.

#include <cstdint>
#include <cstdlib>

#include "world/records/ScenarioHeader.h"
#include "world/records/WorldRecord.h"
#include "world/common/GameRandom.h"

// Thrown by a search that could never end on the terrain at hand; caught by
// GenerateWorlds, which then reports WorldGenRetry. Never leaves it.
struct WorldGenGiveUp {};
// where names the search, for WorldGenGiveUpPlace.
[[noreturn]] void GiveUpWorld(const char* where);

// A loop that draws until a condition holds. The condition does not change
// while the loop runs, so after some misses it asks once whether any
// candidate exists; when none does the loop could never end. A last hard
// bound far beyond any seen search ends the run too.
class EndlessSearchGuard {
 public:
  explicit EndlessSearchGuard(const char* where) : where_(where) {}
  template <class AnyCandidate>
  void Miss(AnyCandidate anyCandidate) {
    ++misses_;
    if (misses_ == kCheckAfter && !anyCandidate()) GiveUpWorld(where_);
    if (misses_ >= kHardBound) GiveUpWorld(where_);
  }

 private:
  static constexpr long kCheckAfter = 4096;
  static constexpr long kHardBound = 1L << 24;
  const char* where_;
  long misses_ = 0;
};

// Counts the turns of a loop whose condition changes as it runs (retries,
// name draws); gives up past the bound.
inline void CountTurn(long& turns, long bound, const char* where) {
  if (++turns > bound) GiveUpWorld(where);
}

inline int Draw() { return Random(); }

inline int Wd() { return g_World.width; }
inline int Ht() { return g_World.height; }
inline bool OnWorld(int x, int y) { return x >= 0 && y >= 0 && x < g_World.width && y < g_World.height; }
inline std::int32_t& Terrain(int x, int y) { return g_World.cells[static_cast<std::size_t>(x + y * g_World.width)].terrain; }

// Direction steps: 0 = y + 1, 1 = x - 1, 2 = y - 1, 3 = x + 1.
inline constexpr int DirX[4] = {0, -1, 0, 1};
inline constexpr int DirY[4] = {1, 0, -1, 0};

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
