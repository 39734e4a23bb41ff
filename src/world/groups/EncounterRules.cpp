/*
 * Works out what kind of group the party meets, and how strong it is, from the location, the
 * party's map cell, the leader's level and the difficulty. EncounterClass and EncounterLevel
 * gather these inputs from the game state, while EncounterLevelChoicesFor is a plain table without
 * randomness, from which EncounterLevelFor draws. Two further helpers place a group relative to
 * the party and average a unit's feelings toward its members.
 */
#include "world/groups/EncounterRules.h"

#include <algorithm>

#include "world/state/SceneWords.h"
#include "world/common/GameRandom.h"
#include "world/maps/WorldTiles.h"
#include "world/records/ScenarioHeader.h"
#include "world/records/WorldRecord.h"
#include "world/state/Party.h"
#include "world/state/RunningSlot.h"
#include "world/state/ScenePosition.h"
#include "world/tables/EncounterTable.h"
#include "world/tables/CharaTable.h"
#include "world/records/CharaRecord.h"

namespace {
constexpr int ChanceOfClassZero = 10;

// A cell outside the known blocks gives -1, which WorldClass treats like any region kind it has no
// case for.
int WorldRegionKind(int x, int y) {
  const int block = BlockIndexAt(x, y);
  if (block < 0 || block >= static_cast<int>(g_World.blocks.size())) return -1;
  return g_World.blocks[static_cast<std::size_t>(block)].kind;
}

// The stored danger is halved and rounded down, so 9 counts as 4; a cell outside the blocks counts
// as 0.
int WorldDanger(int x, int y) {
  const int block = BlockIndexAt(x, y);
  if (block < 0 || block >= static_cast<int>(g_World.blocks.size())) return 0;
  return g_World.blocks[static_cast<std::size_t>(block)].danger >> 1;
}

// Terrain is tested before the region, so a listed terrain decides the class whatever region it
// lies in.
int WorldClass(int x, int y) {
  if (IsTerrain31(x, y) || IsTerrain35(x, y)) return 7;
  if (IsTerrain33(x, y) || IsTerrain53(x, y) || IsTerrain63(x, y)) return 6;
  if (IsTerrain36(x, y)) return 2;
  if (IsTerrain34(x, y) || IsTerrain54(x, y) || IsTerrain64(x, y)) return 9;
  switch (WorldRegionKind(x, y)) {
    case 2: return 5;
    case 3: return 3;
    case 4: return 4;
    default: return EncounterGroupPlainsAndTowns;
  }
}

bool RollClassZero() { return Random() % 100 < ChanceOfClassZero; }

int DungeonLevelAt(int index) {
  if (index < 0 || index >= static_cast<int>(g_ScenarioHeader.dungeons.size())) return 0;
  return g_ScenarioHeader.dungeons[static_cast<std::size_t>(index)].level;
}
}  // namespace

int EncounterClass() {
  if (LocationKind == LocationTown) return RollClassZero() ? EncounterGroupAnywhere : EncounterGroupPlainsAndTowns;
  if (LocationKind == LocationDungeon) return RollClassZero() ? EncounterGroupAnywhere : EncounterGroupDungeon;
  const MapPosition p = PartyMapPosition();
  const int c = WorldClass(p.x, p.y);
  return RollClassZero() ? EncounterGroupAnywhere : c;
}

// Compares the leader's level L with twice the danger d. With d = 5 and difficulty 2, L 16 gives
// only 14, L 14 gives 12 to 14, L 12 gives 10 to 14, and L 8 gives 8 to 10.
EncounterLevelChoices EncounterLevelChoicesFor(int L, int d, int difficulty) {
  const int D = std::clamp(difficulty, 1, 3);
  EncounterLevelChoices c{};
  // Clamping can repeat a level, which then gets a larger share: L 1, d 5 and difficulty 1 give 0,
  // 1, 2, stored as 1, 1, 2.
  const auto add = [&c](int level) { c.levels[c.count++] = std::clamp(level, EncounterLevelMin, EncounterLevelMax); };
  if (L >= 2 * d + 6) {
    add(L - 4 + D);
  } else if (L >= 2 * d + 4) {
    static constexpr int Offsets[3][3] = {{-1, -2, -3}, {-2, -1, 0}, {-1, 0, 1}};
    for (const int o : Offsets[D - 1]) add(L + o);
  } else if (L >= 2 * d) {
    for (int r = 0; r < 5; ++r) add(L + (D - 4) + r);
  } else {
    for (int r = 0; r < 3; ++r) add(L + (D - 2) + r);
  }
  return c;
}

int EncounterLevelFor(int L, int d, int difficulty) {
  const EncounterLevelChoices c = EncounterLevelChoicesFor(L, d, difficulty);
  // A single choice draws no random number.
  return c.levels[c.count > 1 ? Random() % c.count : 0];
}

void DungeonEncounterBasis(int index, int& leaderLevel, int& danger) {
  if (index == TownCount() - 1) leaderLevel = DeepDungeonPartyLevel;
  danger = index == g_ScenarioHeader.dungeonCount - 1 ? DungeonLevelAt(LastDungeonLevelIndex) : DungeonLevelAt(index);
}

// Without a leader the level counts as 1, and a town index outside the header leaves the danger at
// 0.
int EncounterLevel() {
  const UnitRecord* leader = GetCharaUnit(0);
  int L = leader != nullptr ? UnitLevel(*leader) : 1;
  int d = 0;
  if (LocationKind == LocationDungeon) {
    DungeonEncounterBasis(SceneWord(scene_pos::DungeonIndex), L, d);
  } else if (LocationKind == LocationTown) {
    const int index = SceneWord(scene_pos::TownIndex);
    if (index >= 0 && index < static_cast<int>(g_ScenarioHeader.towns.size()))
      d = g_ScenarioHeader.towns[static_cast<std::size_t>(index)].level;
  } else {
    const MapPosition p = PartyMapPosition();
    d = WorldDanger(p.x, p.y);
  }
  return EncounterLevelFor(L, d, RunningSlotDifficulty());
}

// Each test compares one axis only, x before y. A group at x 6 with the party at x 5 gives 0, also
// when the rows differ.
int GroupSideOfParty(int x, int y) {
  const MapPosition p = PartyMapPosition();
  if (x - 1 == p.x) return 0;
  if (x + 1 == p.x) return 2;
  if (y - 1 == p.y) return 1;
  if (y + 1 == p.y) return 3;
  return NoGroupSide;
}

int AverageRelationToParty(const Combatant* unit) {
  if (unit == nullptr) return 0;
  int sum = 0, n = 0;
  for (int slot = 0; slot < PartySlotCount; ++slot) {
    const int id = PartyMember(slot);
    if (id < 0 || id >= EditionCharaCount()) continue;
    // Relations are indexed by character id, not party slot, which is why ids outside the
    // character table are skipped above.
    sum += unit->relation[id];
    ++n;
  }
  return n > 0 ? sum / n : 0;
}
