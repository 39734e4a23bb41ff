#pragma once
// The world generator: both worlds of a new scenario, raised draw by draw
// from the game's random generator, with their regions, names, castle, towns
// and dungeons.

// Result of GenerateWorlds.
inline constexpr int WorldGenDone = 1;
// A search met a terrain on which it could never end; the caller generates
// again from the generator's current state.
inline constexpr int WorldGenRetry = 0;
// The scenario code or the difficulty is out of range; nothing was drawn.
inline constexpr int WorldGenRefused = -1;

// Generates every world of the edition for the difficulty (1-3) from the
// scenario code in the game header. Leaves world 0 in the working world
// (deluxe: also in slot 0, world 1 in slot 1) and the main world current.
int GenerateWorlds(int difficulty);

// Frees and reallocates the dungeon and town arrays of the scenario header
// (14 dungeons, 16 at difficulty 3; 10 towns) and clears its head.
void AllocScenarioSites(int difficulty);
// The dungeons a scenario of the difficulty has (16 only at difficulty 3).
int ScenarioDungeonCount(int difficulty);

// The search that made the last WorldGenRetry of this generation give up
// ("" before any).
const char* WorldGenGiveUpPlace();

// How many times the new-game step may run GenerateWorlds before it stops.
inline constexpr int WorldGenMaxRuns = 100;
// Terrain attempts, site attempts and land raisings allowed in one run.
inline constexpr int WorldGenMaxAttempts = 1000;

// The standard edition's feature search (the peaks and forests grown over
// plain ground) draws until it meets plain ground; past this many misses it
// looks once whether the window holds any, and gives the run up when not.
inline constexpr long FeatureSearchCheckAfter = 4096;
// A search that met candidates but still misses this often gives up too.
inline constexpr long FeatureSearchHardBound = 1L << 24;
// Counts since the last reset: searches made, searches that reached the
// look after 4,096 misses, and runs given up by a search (standard edition;
// the deluxe search is bounded by 200 draws and counts nothing).
struct FeatureSearchStats {
  long searches = 0;
  long checked = 0;
  long giveUps = 0;
};
const FeatureSearchStats& WorldFeatureSearchStats();
// At the start of every world generation: the counts, and the give-up place.
void ResetWorldFeatureSearchStats();
