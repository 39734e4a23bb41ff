/*
 * Moves the party in two stages. RequestTestWarp checks a target against the scenario records and
 * keeps it; TakeTestWarp later takes it out, sets the party's position in the world, a town or a
 * dungeon, and asks for the matching location change. The pending warp is all that passes between
 * the two.
 */
#include "TestWarp.h"

#include <optional>

#include "world/state/SceneWords.h"
#include "field/main/FieldAction.h"
#include "field/nav/Navigation.h"
#include "world/records/ScenarioHeader.h"
#include "world/records/WorldRecord.h"
#include "world/tables/GameTables.h"

namespace {

// Holds one warp at a time: a later accepted request replaces it, while a refused one leaves it as
// it was.
std::optional<TestWarp> g_pending;

}  // namespace

bool RequestTestWarp(const TestWarp& warp, const char** why) {
  const char* unused = nullptr;
  if (why == nullptr) why = &unused;
  const ScenarioHeader& s = g_ScenarioHeader;
  switch (warp.place) {
    case TestWarpPlace::World:
      if (!g_World.OnMap(warp.x, warp.y)) return *why = "the cell lies off the world map", false;
      break;
    case TestWarpPlace::Town: {
      // A record with id 0 counts as no town even when its index is in range.
      if (warp.index < 0 || warp.index >= static_cast<int>(s.towns.size()) || s.towns[static_cast<std::size_t>(warp.index)].id == 0)
        return *why = "no such town", false;
      const TownRecord& t = s.towns[static_cast<std::size_t>(warp.index)];
      if (warp.x < 0 || warp.y < 0 || warp.x >= t.width || warp.y >= t.height)
        return *why = "the cell lies off the town map", false;
      break;
    }
    case TestWarpPlace::Dungeon: {
      if (warp.index < 0 || warp.index >= static_cast<int>(s.dungeons.size()) || s.dungeons[static_cast<std::size_t>(warp.index)].floors.empty())
        return *why = "no such dungeon", false;
      const DungeonRecord& d = s.dungeons[static_cast<std::size_t>(warp.index)];
      if (warp.floor < 0 || warp.floor >= static_cast<int>(d.floors.size())) return *why = "no such floor", false;
      const auto& h = d.floors[static_cast<std::size_t>(warp.floor)].head;
      if (warp.x < 0 || warp.y < 0 || warp.x >= h.width || warp.y >= h.height)
        return *why = "the cell lies off the floor", false;
      break;
    }
  }
  g_pending = warp;
  return true;
}

bool TakeTestWarp() {
  if (!g_pending) return false;
  const TestWarp warp = *g_pending;
  // Emptied before the warp is tried, so one that fails below is dropped and not tried again at
  // the next step.
  g_pending.reset();
  const ScenarioHeader& s = g_ScenarioHeader;
  switch (warp.place) {
    case TestWarpPlace::World:
      StandOnWorldCell(warp.x, warp.y);
      RequestLocationChange(LocationIndexWorld, ChangeToWorld);
      break;
    case TestWarpPlace::Town: {
      if (warp.index >= static_cast<int>(s.towns.size())) return false;
      const TownRecord& t = s.towns[static_cast<std::size_t>(warp.index)];
      if (t.extra == 255 && t.secondWorld == WorkingWorldIndex()) {
        StandOnWorldCell(t.x, t.y);
        DiscoverTown(warp.index);
      }
      // The cell is written after EnterTown, so it replaces any position the entry set, and before
      // KeepPartyOnMap, which therefore works on the requested cell.
      EnterTown(warp.index);
      g_SceneBlock.townX = warp.x;
      g_SceneBlock.townY = warp.y;
      KeepPartyOnMap();
      RequestLocationChange(LocationIndexTown, ChangeToTown);
      break;
    }
    case TestWarpPlace::Dungeon: {
      if (warp.index >= static_cast<int>(s.dungeons.size())) return false;
      const DungeonRecord& d = s.dungeons[static_cast<std::size_t>(warp.index)];
      if (d.town == 255 && d.secondWorld == WorkingWorldIndex()) {
        StandOnWorldCell(d.x, d.y);
        DiscoverDungeon(warp.index);
      }
      EnterDungeon(warp.index);
      ChangeFloor(warp.floor);
      // The cell is used only if the floor now current has it; otherwise the position stays as the
      // calls above left it, and the location change is still requested.
      if (const FloorRecord* floor = CurrentFloor();
          floor != nullptr && warp.x < floor->head.width && warp.y < floor->head.height) {
        g_SceneBlock.dungeonX = warp.x;
        g_SceneBlock.dungeonY = warp.y;
      }
      RequestLocationChange(LocationIndexDungeon, ChangeToDungeon);
      break;
    }
  }
  return true;
}
