#pragma once
// The dungeon generator: every dungeon's floors carved from the game's random
// generator, draw by draw, with exits, stairs, shaft, warp maze, traps, pits,
// chests and the warps between paired dungeons.

#include <cstdint>

// Generates every dungeon of the scenario header for the difficulty (1-3).
void GenerateDungeons(int difficulty);

// The steps of one dungeon (exposed for the tests and the dump tool).
void SetUpDungeon(int difficulty, int n);
// 1, or -1 when dungeon n must be made again; k gets its surface exits.
int GenerateDungeonFloors(int n, int& k);

// At difficulty 1 every placed hidden passage is shown as found.
void RevealHiddenExits(int difficulty);

// Counts of the last GenerateDungeons: how often the whole set was made
// again because the surface exits passed 100, how often a single dungeon
// was made again, and whether a bound stopped a search that could not end.
struct DungeonGenStats {
  std::uint32_t wholeRestarts = 0;
  std::uint32_t dungeonRemakes = 0;
  std::uint32_t searchGiveUps = 0;
  bool exhausted = false;
};
const DungeonGenStats& LastDungeonGenStats();

// Bounds of the retry loops (far beyond anything seen in practice).
inline constexpr std::uint32_t DungeonMaxRemakes = 20000;
inline constexpr std::uint32_t DungeonMaxWholeRestarts = 20000;
