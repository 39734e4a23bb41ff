/*
 * Finds towns, dungeons and floors in the scenario header and returns pointers into its
 * containers, so a result must not be kept across a change of their size. The current-place
 * functions read their indexes from g_SceneBlock at each call. CurrentTown and FloorOf also
 * compare the size with the stored cells, so after one null check a caller can index the cells by
 * width and height.
 */
#include "world/state/PlaceQueries.h"

#include "edition/Edition.h"
#include "world/records/GameHeader.h"
#include "world/records/ScenarioHeader.h"
#include "world/records/WorldRecord.h"
#include "world/state/SceneWords.h"

// Checks the index alone; unlike CurrentTown, it says nothing about whether the cells match the
// size.
const TownRecord* TownRecordAt(int t) {
  if (t < 0 || static_cast<std::size_t>(t) >= g_ScenarioHeader.towns.size()) return nullptr;
  return &g_ScenarioHeader.towns[static_cast<std::size_t>(t)];
}

const DungeonRecord* DungeonRecordAt(int d) {
  if (d < 0 || static_cast<std::size_t>(d) >= g_ScenarioHeader.dungeons.size()) return nullptr;
  return &g_ScenarioHeader.dungeons[static_cast<std::size_t>(d)];
}

int TownOfLevel(int level) {
  for (int t = 0; t < static_cast<int>(g_ScenarioHeader.towns.size()); ++t)
    if (g_ScenarioHeader.towns[static_cast<std::size_t>(t)].level + 1 == level) return t;
  return -1;
}

int MovingTownEntered() { return IsDeluxe ? g_GameHeader.movingTownEntered : 0; }

DungeonRecord* DungeonOf(int d) {
  auto& dungeons = g_ScenarioHeader.dungeons;
  if (d < 0 || d >= static_cast<int>(dungeons.size())) return nullptr;
  DungeonRecord& r = dungeons[static_cast<std::size_t>(d)];
  return r.floors.empty() ? nullptr : &r;
}

FloorRecord* FloorOf(DungeonRecord* r, int f) {
  if (r == nullptr || f < 0 || f >= static_cast<int>(r->floors.size())) return nullptr;
  FloorRecord& floor = r->floors[static_cast<std::size_t>(f)];
  const auto& h = floor.head;
  // Extra cells are accepted, missing ones are not: a 20 by 15 floor needs at least 300.
  if (h.width <= 0 || h.height <= 0 || floor.cells.size() < static_cast<std::size_t>(h.width) * h.height) return nullptr;
  return &floor;
}

DungeonRecord* CurrentDungeon() { return DungeonOf(g_SceneBlock.dungeonIndex); }
FloorRecord* CurrentFloor() { return FloorOf(CurrentDungeon(), g_SceneBlock.dungeonFloor); }

TownRecord* CurrentTown() {
  const int t = g_SceneBlock.worldPlaceIndex;
  auto& towns = g_ScenarioHeader.towns;
  if (t < 0 || t >= static_cast<int>(towns.size())) return nullptr;
  TownRecord& r = towns[static_cast<std::size_t>(t)];
  if (r.width <= 0 || r.height <= 0 || r.cells.size() < static_cast<std::size_t>(r.width * r.height)) return nullptr;
  return &r;
}

// The first matching record wins. The index may be null when only the answer matters, and it is
// left unwritten when nothing is found.
int TownAtCell(int x, int y, int* index) {
  const auto& towns = g_ScenarioHeader.towns;
  for (std::size_t t = 0; t < towns.size(); ++t) {
    const TownRecord& r = towns[t];
    if (r.id == 0 || r.extra != 255 || r.x != x || r.y != y) continue;
    // Coordinates alone do not tell the two worlds apart, so the record's world has to match as
    // well.
    if (r.secondWorld != WorkingWorldIndex()) continue;
    if (index != nullptr) *index = static_cast<int>(t);
    return 1;
  }
  return 0;
}

int DungeonAtCell(int x, int y, int* index) {
  const auto& dungeons = g_ScenarioHeader.dungeons;
  for (std::size_t d = 0; d < dungeons.size(); ++d) {
    const DungeonRecord& r = dungeons[d];
    if (r.id == 0 || r.town != 255 || r.x != x || r.y != y) continue;
    if (r.secondWorld != WorkingWorldIndex()) continue;
    if (index != nullptr) *index = static_cast<int>(d);
    return 1;
  }
  return 0;
}
