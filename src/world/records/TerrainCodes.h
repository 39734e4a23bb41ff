#pragma once
// The terrain codes of a world cell (WorldCell::terrain): 30-36 are the base
// terrains; the low codes exist only during generation or as marks; the codes
// from 40 on are sites. The generator, the tile rules, the field and the tools
// use these names.

inline constexpr int TerrainScratch = 0;        // the body being examined; always replaced again
inline constexpr int TerrainLake = 1;           // the largest mountain body turned to water
inline constexpr int TerrainBasin = 2;          // a small mountain body; becomes desert/wetland or sea
inline constexpr int TerrainSeaArea = 3;        // special area in the sea
inline constexpr int TerrainMountainArea = 4;   // special area in the mountains
inline constexpr int TerrainLakeArea = 5;       // special area in a lake
inline constexpr int TerrainSea = 30;           // water connected to the map's corner
inline constexpr int TerrainMountains = 31;
inline constexpr int TerrainPlain = 32;
inline constexpr int TerrainForest = 33;
inline constexpr int TerrainPatches = 34;       // scattered patches on plains (counted with the plains)
inline constexpr int TerrainHills = 35;
inline constexpr int TerrainDesert = 36;        // desert or wetland (former basins)
inline constexpr int TerrainOpenMark = 37;      // marks the second world's placement takes as free ground
inline constexpr int TerrainOpenMark2 = 38;
inline constexpr int TerrainCastle = 40;
inline constexpr int TerrainTown = 41;
inline constexpr int TerrainDungeon = 42;       // dungeon of any type but ruins
inline constexpr int TerrainRuins = 43;
inline constexpr int TerrainFinalDungeon = 44;  // the final dungeon (a tower)
inline constexpr int TerrainSiteLook = 45;      // site looks with their own tiles
inline constexpr int TerrainSiteLook2 = 46;
inline constexpr int TerrainSeaFeature = 53;
inline constexpr int TerrainSeaFeature2 = 54;
inline constexpr int TerrainMountainFeature = 63;
inline constexpr int TerrainMountainFeature2 = 64;

// The base terrains: the first and last code.
inline constexpr int FirstBaseTerrain = TerrainSea;
inline constexpr int LastBaseTerrain = TerrainDesert;
