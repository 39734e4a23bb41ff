#pragma once
// What the prologue tells of the land, read from the block grid of the main
// world: its character, the two most telling features and the regions that
// hold them, with their compass directions.

#include "world/records/WorldRecord.h"

// Block kinds of the main world's grid, as the summary's features name them.
inline constexpr int BlockKindForest = 1;
inline constexpr int BlockKindSeaSide = 2;
inline constexpr int BlockKindLake = 3;
inline constexpr int BlockKindWetland = 4;
inline constexpr int BlockKindMountains = 6;

inline constexpr int NoDirection = -1;
inline constexpr int CentreDirection = 4;

struct WorldSummary {
  int landCharacter = 0;   // 0-4
  int feature1 = 0;        // block kinds
  int feature2 = 0;
  int region1 = 0;         // region name indexes
  int region2 = 0;
  int direction1 = CentreDirection;  // 0-8 row-major from the north-west
  int direction2 = CentreDirection;
};

WorldSummary SummarizeWorld(const WorldRecord& world);
// The 3 x 3 cell (0-8) holding most of the region's blocks; NoDirection when
// the region has no block.
int RegionDirection(const WorldRecord& world, int region);
