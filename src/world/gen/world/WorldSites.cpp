// The castle, the towns and the dungeons of the main world: where they
// stand, their levels, types and names, the blocks' dangers, the story
// variant and the party's start.

#include <algorithm>
#include <cstring>
#include <vector>

#include "world/records/GameHeader.h"
#include "world/state/ScenarioFlags.h"
#include "world/gen/world/WorldGen.h"
#include "world/common/RandomName.h"
#include "world/gen/world/WorldGenInternal.h"

namespace {

// These helpers shorten access to the one scenario header. Dng and Twn take a zero-based slot,
// while the id kept in a record is the slot plus one: slot 0 has id 1, and id 0 marks an empty
// slot.
ScenarioHeader& Sh() { return g_ScenarioHeader; }
DungeonRecord& Dng(int n) { return Sh().dungeons[static_cast<std::size_t>(n)]; }
TownRecord& Twn(int n) { return Sh().towns[static_cast<std::size_t>(n)]; }
int DungeonCount() { return Sh().dungeonCount; }

// Relies on the numeric order of the terrain codes: a code that lies between TerrainPlain and
// TerrainDesert counts as ground a site may stand on.
bool IsGround(int t) { return t >= TerrainPlain && t <= TerrainDesert; }
// A site on forest or patches keeps that terrain as its look; elsewhere it gets the fallback code
// from the caller.
int LookOf(int terrain, int otherwise) { return terrain == TerrainForest || terrain == TerrainPatches ? terrain : otherwise; }

// The special area that holds the final dungeon (0 when none was found).
int g_finalArea = 0;

// Fills slot n and marks the map in one step. The map stays untouched when cell, x or y is 0,
// which is how PlaceMainSites and PlaceTownDungeon record dungeons without a cell on this map.
void SetDungeonSite(int n, int level, int linkKind, int linked, int type, int town, int x, int y, int look, int cell,
                    int secondWorld) {
  DungeonRecord& d = Dng(n);
  d.id = n + 1;
  d.level = level;
  d.linkKind = linkKind;
  d.linkedIndex = linked;
  d.type = type;
  d.dungeonClass = DungeonClassOf(type, look);
  d.town = town;
  d.x = x;
  d.y = y;
  // The flag is 1 only when a look is set and differs from the map code: TerrainForest on a
  // TerrainDungeon cell gives 1, TerrainDungeon on it gives 0.
  d.lookFlag = look != 0 && look != cell ? 1 : 0;
  d.look = look;
  d.secondWorld = secondWorld;
  if (cell != 0 && x != 0 && y != 0) Terrain(x, y) = cell;
}

// Works like SetDungeonSite, but a nonzero cell is written without testing x and y for 0, so the
// position must already be on the map.
void SetTownSite(int n, int level, int type, int extra, int x, int y, int look, int cell, int secondWorld) {
  TownRecord& t = Twn(n);
  t.id = n + 1;
  t.level = level;
  t.type = type;
  t.extra = extra;
  t.x = x;
  t.y = y;
  t.lookFlag = look != 0 && look != cell ? 1 : 0;
  t.look = look;
  t.secondWorld = secondWorld;
  if (cell != 0) Terrain(x, y) = cell;
}

// The distance is a square: a site is too near only if both offsets are below dist. With dist 20 a
// site at offset (19, 19) blocks the spot and one at (20, 0) does not. Empty slots are passed
// over, and with skip set so are sites of the same level.
int IsSiteFarEnough(int level, int x, int y, int dist, int skip) {
  if (!OnWorld(x, y)) return 0;
  auto tooNear = [&](int id, int lv, int sx, int sy) {
    if (id == 0 || (skip && lv == level)) return false;
    return std::abs(sx - x) < dist && std::abs(sy - y) < dist;
  };
  for (const TownRecord& t : Sh().towns)
    if (tooNear(t.id, t.level, t.x, t.y)) return 0;
  for (const DungeonRecord& d : Sh().dungeons)
    if (tooNear(d.id, d.level, d.x, d.y)) return 0;
  return 1;
}

// Draws x, then y, both afresh each turn, until the cell holds the code.
void RandomCellOf(int code, int& x, int& y) {
  EndlessSearchGuard guard("RandomCellOf");
  for (;;) {
    x = Draw() % Wd();
    y = Draw() % Ht();
    if (Terrain(x, y) == code) return;
    // The test handed to the guard scans the whole map, which tells bad luck from a search that
    // has no answer.
    guard.Miss([&] { return TerrainExists(code) != 0; });
  }
}

// Searches a square that grows: after 21 misses the radius r goes up by one, from 5 until it
// reaches 40, where the search fails. Offsets run from -r to r - 1, so the first square covers -5
// to 4. The outermost ring of the map is refused.
bool FindFreeGroundNear(int x0, int y0, int& x, int& y, int& look) {
  int r = 5, c = 0;
  for (;;) {
    if (c > 20) {
      ++r;
      c = 0;
    }
    if (r >= 40) return false;
    const int u = Draw(), v = Draw();
    x = x0 + u % (2 * r) - r;
    y = y0 + v % (2 * r) - r;
    if (x > 0 && x < Wd() - 1 && y > 0 && y < Ht() - 1 && IsGround(Terrain(x, y))) {
      look = LookOf(Terrain(x, y), TerrainDungeon);
      return true;
    }
    ++c;
  }
}

// Maps the level of a pair's upper dungeon to its place in pairExists. MarkKeyDungeons reads the
// same three places, so the two must change together.
int PairIndex(int level) { return level == 4 ? 0 : level == 6 ? 1 : level == 8 ? 2 : -1; }

// Gives the first special area the final dungeon and the next two a town each, in slots 9 and 8.
// Pairs of linked dungeons then fill the slots downwards from the final one. Running out of areas
// is a success, and town slot 8 then stays empty for MakeSpecialTown.
int PlaceSpecialAreaSites(int f) {
  PrepareSpecialAreaLooks();
  int D = 0, L = 0;
  for (int i = 0; i < 3; ++i) {
    int area, look;
    if (TakeSpecialAreaLook(area, look) == -1) return 1;
    for (int j = 0; j < 3; ++j) {
      int x, y;
      RandomCellOf(area, x, y);
      if (j == 0) {
        if (i == 0) {
          D = FinalDungeonIndex;
          L = 9;
          SetDungeonSite(FinalDungeonIndex, 9, DungeonLinkFinal, 255, DungeonTypeTower, 255, x, y, look, TerrainFinalDungeon, 0);
          g_finalArea = area;
        } else {
          SetTownSite(10 - i, 10 - i, 2, 255, x, y, look, TerrainTown, 0);
        }
        continue;
      }
      // The cell has already been drawn at this point, so the skipped turns still use up random
      // numbers.
      if (i == 0 && f != 1) continue;
      if (j == 1) {
        // With f 1 the three areas get pairs of levels 8 and 7, 6 and 5, 4 and 3. Otherwise the
        // first area has no pair, and the other two get 8 and 7, then 6 and 5.
        L = f == 1 ? 10 - 2 * i - 2 : 10 - 2 * i;
        D = D - 1;
        const int t = RollNearFeature(x, y);
        // The upper dungeon stands in the special area and the lower one on ordinary ground near
        // another cell of it. Each stores the other's slot: the lower takes the next slot down,
        // hence D - 1 here and D + 1 there.
        SetDungeonSite(D, L, DungeonLinkPairUpper, D - 1, t, 255, x, y, look, TerrainDungeon, 0);
        if (PairIndex(L) >= 0) Sh().pairExists[PairIndex(L)] = 1;
      } else {
        L = L - 1;
        D = D - 1;
        int fx, fy, flook;
        if (!FindFreeGroundNear(x, y, fx, fy, flook)) return -1;
        const int t = RollNearFeature(fx, fy);
        SetDungeonSite(D, L, DungeonLinkPairLower, D + 1, t, 255, fx, fy, flook, TerrainDungeon, 0);
      }
    }
  }
  return 1;
}

// Looks for a cross of five plain cells in a plain body at least as large as the biggest one
// sampled, away from dungeons above level 2. The cross gives PickStartPosition plain neighbours to
// choose from.
bool PickCastleSpot(int& x, int& y) {
  int m = LargestBodySize(TerrainPlain, 20), dist = 20, tries = 0;
  const int W = Wd(), H = Ht();
  auto plain = [&](int i, int j) { return OnWorld(i, j) && Terrain(i, j) == TerrainPlain; };
  auto cross = [&](int i, int j) {
    return plain(i, j) && plain(i - 1, j) && plain(i + 1, j) && plain(i, j - 1) && plain(i, j + 1);
  };
  EndlessSearchGuard guard("PickCastleSpot");
  for (;;) {
    x = Draw() % W;
    y = Draw() % H;
    if (!cross(x, y)) {
      guard.Miss([&] {
        for (int j = 0; j < H; ++j)
          for (int i = 0; i < W; ++i)
            if (cross(i, j)) return true;
        return false;
      });
      continue;
    }
    // The body is measured by filling it with the scratch code, then put back at once, because the
    // next test of the map must see plain again.
    FloodFillTerrain(x, y, TerrainPlain, TerrainScratch);
    const int count = LastFillSize();
    UndoLastFill(TerrainPlain);
    bool clear = true;
    for (const DungeonRecord& d : Sh().dungeons)
      if (d.id != 0 && d.level > 2 && std::abs(d.x - x) <= dist && std::abs(d.y - y) <= dist) clear = false;
    if (count >= m && clear) return true;
    // Only spots that passed the cross test count as tries. After 101 of them both the wanted body
    // size and the distance drop by one, down to 0, so the demands ease until a spot fits.
    if (++tries >= 101) {
      m = std::max(m - 1, 0);
      dist = std::max(dist - 1, 0);
      tries = 0;
    }
  }
}

// Tries spots from 10 below to 9 above the start on each axis. The distance to other sites begins
// at 20 and shrinks after about 400 misses; 6 is the last value tried before the search fails.
bool PickSpotNear(int level, int x0, int y0, int& x, int& y) {
  int dist = 20, tries = 0;
  for (;;) {
    if (++tries > 400) {
      tries = 0;
      if (--dist <= 5) return false;
    }
    // Clamping keeps the spot on the map, so near an edge the border cells come up more often.
    x = std::clamp(x0 + Draw() % 20 - 10, 0, Wd() - 1);
    y = std::clamp(y0 + Draw() % 20 - 10, 0, Ht() - 1);
    if (IsGround(Terrain(x, y)) && IsSiteFarEnough(level, x, y, dist, 1)) return true;
  }
}

// The searches over the whole map with 200 tries per distance.
template <class Accept>
bool PickSpotWide(int& x, int& y, Accept accept) {
  // The distance shrinks from 20 to 6 as in PickSpotNear, and accept receives the current value.
  // Spots stay five cells off each edge: a width of 100 gives x from 5 to 94.
  int dist = 20, tries = 0;
  for (;;) {
    if (++tries > 200) {
      tries = 0;
      if (--dist <= 5) return false;
    }
    x = Draw() % (Wd() - 10) + 5;
    y = Draw() % (Ht() - 10) + 5;
    if (accept(x, y, dist)) return true;
  }
}

// Wants a lower slot's dungeon within 24 cells on both axes, so the dungeons form a chain across
// the map instead of scattering. The index i also serves as the level for the distance test.
bool PickSpotNearDungeon(int i, int& x, int& y) {
  return PickSpotWide(x, y, [i](int px, int py, int dist) {
    bool near = false;
    for (int k = 0; k < i && !near; ++k) near = std::abs(Dng(k).x - px) < 25 && std::abs(Dng(k).y - py) < 25;
    return near && IsGround(Terrain(px, py)) && IsSiteFarEnough(i, px, py, dist, 1);
  });
}

bool PickTownSpot(int level, int skip, int& x, int& y) {
  return PickSpotWide(x, y, [level, skip](int px, int py, int dist) {
    // SetBlockDangers stores 2 * level + 1, and the integer division takes the level back out:
    // level 3 is stored as 7, and 7 / 2 is 3. The dangers must therefore be set before this
    // search.
    return g_World.blocks[static_cast<std::size_t>(BlockIndexAt(px, py))].danger / 2 == level &&
           IsGround(Terrain(px, py)) && IsSiteFarEnough(level, px, py, dist, skip);
  });
}

// Each block takes the level of the nearest of the first ten dungeons, measured along the axes
// from the centre of its 10 by 10 cells. On a tie the lower slot wins, since only a strictly
// shorter distance replaces the best.
void SetBlockDangers() {
  const int cols = g_World.blocksPerRow;
  for (int b = 0; b < g_World.blockCount; ++b) {
    const int row = b / cols, col = b % cols;
    int best = g_World.cellCount, level = 0;
    for (int k = 0; k < 10; ++k) {
      const DungeonRecord& d = Dng(k);
      const int dist = std::abs(d.y - (10 * row + 5)) + std::abs(d.x - (10 * col + 5));
      if (dist < best) {
        best = dist;
        level = d.level;
      }
    }
    g_World.blocks[static_cast<std::size_t>(b)].danger = 2 * level + 1;
  }
}

// For each level from 1 to 8, stored as 3 to 17, some block must have a less dangerous block one
// or two steps away in a straight line. A level that no block carries fails the check as well.
int CheckDangerSpread() {
  const int cols = g_World.blocksPerRow, rows = g_World.blocksPerColumn;
  auto danger = [&](int x, int y) { return g_World.blocks[static_cast<std::size_t>(x + y * cols)].danger; };
  for (int i = 3; i <= 17; i += 2) {
    bool found = false;
    for (int y = 0; y < rows && !found; ++y)
      for (int x = 0; x < cols && !found; ++x) {
        if (danger(x, y) != i) continue;
        for (int d = 1; d <= 2 && !found; ++d) {
          const int nb[4][2] = {{x, y - d}, {x, y + d}, {x - d, y}, {x + d, y}};
          for (const auto& p : nb)
            if (p[0] >= 0 && p[1] >= 0 && p[0] < cols && p[1] < rows && danger(p[0], p[1]) < i) found = true;
        }
      }
    if (!found) return -1;
  }
  return 1;
}

// The order matters: the first dungeon is sought near the castle, later ones near earlier ones,
// the dangers come from the dungeons, and the towns are matched to the dangers. Slots already
// filled by PlaceSpecialAreaSites are kept.
int PlaceMainSites() {
  int cx, cy;
  PickCastleSpot(cx, cy);
  if (Twn(0).id == 0) {
    SetTownSite(0, 0, TownTypeCastle, 255, cx, cy, 0, TerrainTown, 0);
    Sh().castleWords[0] = Sh().castleWords[1] = Sh().castleWords[2] = 0;
    Sh().castleWords[3] = 16;
  }
  for (int i = 0; i < 8; ++i) {
    int X, Y, x, y;
    // Two searches in a row: the first finds an anchor and the second the real spot close to it.
    // Both run even when the slot is already taken, so their draws are used up and a failure still
    // rejects the attempt.
    if (i == 0 ? !PickSpotNear(0, Twn(0).x, Twn(0).y, X, Y) : !PickSpotNearDungeon(i, X, Y)) return -1;
    if (!PickSpotNear(i, X, Y, x, y)) return -1;
    if (Dng(i).id == 0) {
      const int look = LookOf(Terrain(x, y), TerrainDungeon);
      const int t = RollNearFeature(x, y);
      SetDungeonSite(i, i, DungeonLinkNone, 255, t, 255, x, y, look, TerrainDungeon, 0);
    }
  }
  SetBlockDangers();
  if (CheckDangerSpread() != 1) return -1;
  for (int i = 1; i <= 7; ++i) {
    int x, y;
    if (!PickTownSpot(i, 1, x, y)) return -1;
    if (Twn(i).id == 0) SetTownSite(i, i, TownTypeTown, 255, x, y, LookOf(Terrain(x, y), TerrainTown), 41, 0);
  }
  // Up to three empty slots, taken from the top down, become dungeons of the second world. Their
  // position is 0, so no map cell is marked. The last slot is left out because PlaceTownDungeon
  // fills it.
  for (int n = 0; n < 3; ++n)
    for (int k = DungeonCount() - 2; k >= 1; --k)
      if (Dng(k).id == 0) {
        SetDungeonSite(k, 0, DungeonLinkNone, 255, 255, 255, 0, 0, 0, TerrainDungeon, 1);
        break;
      }
  return 1;
}

// Adds second dungeons to levels that have exactly one. A level drawn for one slot and filled is
// no longer eligible for the next, so no level from 1 to 8 gains more than one here.
int PlaceExtraDungeons() {
  auto levelCount = [](int level) {
    int c = 0;
    for (const DungeonRecord& d : Sh().dungeons) c += d.level == level;
    return c;
  };
  for (int i = 10; i <= DungeonCount() - 2; ++i) {
    int level;
    EndlessSearchGuard guard("PlaceExtraDungeons");
    for (;;) {
      level = Draw() % 8 + 1;
      if (levelCount(level) == 1) break;
      guard.Miss([&] {
        for (int l = 1; l <= 8; ++l)
          if (levelCount(l) == 1) return true;
        return false;
      });
    }
    int x, y;
    if (!PickTownSpot(level, 0, x, y)) return -1;
    // Slots given to the second world are passed over only now, after the level and the spot were
    // drawn, so they use up random numbers too.
    if (Dng(i).id == 0 && Dng(i).secondWorld == 0) {
      const int look = LookOf(Terrain(x, y), TerrainDungeon);
      const int t = RollNearFeature(x, y);
      SetDungeonSite(i, level, DungeonLinkNone, 255, t, 255, x, y, look, TerrainDungeon, 0);
    }
  }
  return 1;
}

// Puts the last dungeon inside one of the ten towns, leaving out types 3 to 6, the ones
// MakeSpecialTown hands out.
int PlaceTownDungeon() {
  auto hidden = [](int b) { return Twn(b).type >= 3 && Twn(b).type <= 6; };
  int b;
  EndlessSearchGuard guard("PlaceTownDungeon");
  for (;;) {
    b = Draw() % 10;
    if (!hidden(b)) break;
    guard.Miss([&] {
      for (int k = 0; k < 10; ++k)
        if (!hidden(k)) return true;
      return false;
    });
  }
  // The type is rolled around the town first drawn, and that roll stands even when the next line
  // moves the dungeon to town 9.
  const int t = RollNearFeature(Twn(b).x, Twn(b).y);
  if (Twn(b).x <= 0 || Twn(b).x >= Wd() || Twn(b).y < 1 || Twn(b).y >= Ht()) b = 9;
  // With cell and position 0 nothing is marked on the map; the town slot b alone says where the
  // dungeon is.
  SetDungeonSite(DungeonCount() - 1, 20, DungeonLinkInTown, 255, t, b, 0, 0, 0, 0, 0);
  return 1;
}

void ClearStoryFlags() {
  for (int n = FirstStoryFlag; n <= LastStoryFlag; ++n) ClearScenarioFlag(n);
}

// Sets one route flag per call. The choice depends on f and then on FlagFinalNotInMountains, so
// PlaceSites must settle that flag first.
void SetStoryFlags(int f) {
  if (f == 1) {
    SetScenarioFlag(Draw() % 100 < 50 ? FlagRouteMoonChalice : FlagRouteWakingBell);
  } else if (TestScenarioFlag(FlagFinalNotInMountains)) {
    const int flags[5] = {FlagRouteFreezeScroll, FlagRouteWaterScroll, FlagRouteRainbowJewel, FlagRouteFerrymanHorn,
                         FlagRouteTimeScroll};
    SetScenarioFlag(flags[Draw() % 5]);
  } else if (Draw() % 100 < 50) {
    SetScenarioFlag(FlagRouteTeleportScroll);
    // The look becomes the same code as the map cell, so the look flag has to drop to 0 to keep
    // the rule of SetDungeonSite.
    Dng(FinalDungeonIndex).look = TerrainFinalDungeon;
    Dng(FinalDungeonIndex).lookFlag = 0;
  } else {
    SetScenarioFlag(FlagRouteEarthScroll);
  }
}

// Compares 12 bytes whatever they hold, without stopping at a zero byte, so both buffers must be
// at least that long.
bool SameStart(const char* a, const char* b) { return std::memcmp(a, b, 12) == 0; }

// The candidate is written straight into its own slot before the test, so self must be left out or
// the name would match itself.
bool NameIsUnique(const char* name, bool town, int self) {
  if (SameStart(name, g_World.name)) return false;
  if (town) {
    for (int i = 0; i < Sh().townCount; ++i)
      if (i != self && SameStart(name, Twn(i).name)) return false;
  } else {
    for (int i = 0; i < DungeonCount(); ++i)
      if (i != self && SameStart(name, Dng(i).name)) return false;
  }
  for (int k = 0; k < RegionNameCount; ++k)
    if (SameStart(name, g_World.regionNames[k])) return false;
  return true;
}

// Copies the text without a closing zero. The caller must have zeroed the buffer and must leave
// room behind the offset.
void Append(char* name, int at, const char* text) { std::memcpy(name + at, text, std::strlen(text)); }

}  // namespace

// The first sea or mountain cell among the eight neighbours, row by row, sets v to 2 or 3. The
// result is then v half the time, and 0 or 1 a quarter each. With neither nearby it is 1 in 30 of
// 100 cases, else 0. Either way one number is drawn.
int RollNearFeature(int x, int y) {
  const int nb[8][2] = {{x - 1, y - 1}, {x, y - 1},     {x + 1, y - 1}, {x - 1, y},
                        {x + 1, y},     {x - 1, y + 1}, {x, y + 1},     {x + 1, y + 1}};
  int v = -1;
  for (const auto& p : nb) {
    if (!OnWorld(p[0], p[1])) continue;
    const int t = Terrain(p[0], p[1]);
    if (t == TerrainSea) v = 2;
    else if (t == TerrainMountains) v = 3;
    if (v >= 0) break;
  }
  if (v >= 0) {
    const int r = Draw() % 4;
    return r == 0 ? 0 : r == 1 ? 1 : v;
  }
  return Draw() % 100 >= 70 ? 1 : 0;
}

// Repeats the whole placement until all four steps succeed in one go, then sets the flags that
// depend on the result. The caller must have allocated the site records for the first attempt;
// later attempts do it here.
void PlaceSites(int difficulty) {
  const std::vector<WorldCell> saved = g_World.cells;
  ClearStoryFlags();
  g_finalArea = 0;
  int f = 0;
  long retries = 0;
  for (bool first = true;; first = false) {
    if (!first) {
      CountTurn(retries, WorldGenMaxAttempts, "PlaceSites");
      // A failed attempt leaves site codes on the map and filled slots behind. Both must go,
      // because the steps write the main sites only into slots whose id is 0.
      g_World.cells = saved;
      AllocScenarioSites(difficulty);
    }
    f = Draw() % 100 < 20 ? 1 : 0;
    g_GameHeader.worldGenerationSwitch = f;
    // The steps must run in this order, as each reads the sites or dangers the earlier ones wrote.
    // The first failure stops the rest.
    if (PlaceSpecialAreaSites(f) == 1 && PlaceMainSites() == 1 && PlaceExtraDungeons() == 1 &&
        PlaceTownDungeon() == 1)
      break;
  }
  if (g_finalArea == TerrainMountainArea) ClearScenarioFlag(FlagFinalNotInMountains);
  else SetScenarioFlag(FlagFinalNotInMountains);
  if (g_finalArea == TerrainSeaArea) SetScenarioFlag(FlagFinalInSea);
  else ClearScenarioFlag(FlagFinalInSea);
  SetStoryFlags(f);
}

void NameSites() {
  WorldRecord& w = g_World;
  std::memset(w.name, 0, sizeof w.name);
  RandomName(w.name, 1, 7);
  std::memset(Sh().castleName, 0, sizeof Sh().castleName);
  // The castle takes the bare 14 bytes of the world's name, so the copy must come before the
  // kingdom suffix is added.
  std::memcpy(Sh().castleName, w.name, 14);
  Append(Sh().castleName, 14, "城");
  Append(w.name, 14, "王国");
  for (int i = 0; i < Sh().townCount; ++i) {
    char* name = Twn(i).name;
    int n;
    long turns = 0;
    do {
      CountTurn(turns, 100000, "NameSites");
      // Cleared on each try, or a shorter name would keep the tail of a longer rejected one.
      std::memset(name, 0, sizeof Twn(i).name);
      n = Draw() % 4 + 4;
      RandomName(name, 1, n);
    } while (!NameIsUnique(name, true, i));
    // Each drawn character counts as two bytes, so a name of 5 characters gets its suffix at
    // offset 10.
    Append(name, 2 * n, "の町");
  }
  for (int i = 0; i < DungeonCount(); ++i) {
    char* name = Dng(i).name;
    int n;
    long turns = 0;
    do {
      CountTurn(turns, 100000, "NameSites");
      std::memset(name, 0, sizeof Dng(i).name);
      n = Draw() % 4 + 3;
      RandomName(name, 0, n);
    } while (!NameIsUnique(name, false, i));
    const int type = Dng(i).type;
    Append(name, 2 * n, "の");
    Append(name, 2 * n + 2, type == 1 ? "遺跡" : type == 2 || type == 3 ? "洞窟" : type == 4 ? "塔" : "迷宮");
  }
}

// Runs only when PlaceSpecialAreaSites left slot 8 empty. The town gets no position and no map
// cell, which is why ClearSiteLooks passes over slot 8.
void MakeSpecialTown() {
  TownRecord& t = Twn(8);
  if (t.id != 0) return;
  Draw();  // drawn and never used; it belongs to the scenario all the same
  t.id = 9;
  t.level = 8;
  t.extra = 255;
  std::memset(t.name, 0, sizeof t.name);
  const int h = Draw() % 4;
  switch (h) {
    case 0:
      Append(t.name, 0, "小妖精の国");
      t.type = 5;
      break;
    case 1:
      Append(t.name, 0, "幻の都");
      RandomName(t.name + 8, 1, Draw() % 3 + 3);
      t.type = 3;
      break;
    case 2:
      Append(t.name, 0, "幻影の町");
      RandomName(t.name + 10, 1, Draw() % 2 + 3);
      t.type = 4;
      break;
    default:
      Append(t.name, 0, "霧の都");
      RandomName(t.name + 8, 1, Draw() % 3 + 3);
      t.type = 6;
      break;
  }
  t.lookFlag = 1;
  t.look = 255;
  if (h == 1 || h == 2) SetScenarioFlag(FlagHiddenTownStock);
  else ClearScenarioFlag(FlagHiddenTownStock);
}

// The mask depends on the type, and for type 0 on the level too: level 3 gives 54, level 5 gives
// 121. In bits, 246 is 54 with 128 and 64 added, and 250 is 122 with 128 added.
void SetTownFacilities() {
  for (TownRecord& t : Sh().towns) {
    int bits = 122;
    switch (t.type) {
      case 0:
        switch (t.level) {
          case 0: bits = 246; break;
          case 3: case 7: bits = 54; break;
          case 8: bits = 122; break;
          default: bits = 121; break;
        }
        break;
      case 1: bits = 246; break;
      case 5: bits = 250; break;
      default: bits = 122; break;
    }
    t.facilityBits = bits;
  }
}

void PickStartPosition() {
  const int x = Twn(0).x, y = Twn(0).y;
  // The rows follow the direction order used by the terrain walks: down, left, up, right. The
  // third number is the row plus one, wrapping at 4, so the cell to the right carries 0.
  const int to[4][3] = {{x, y + 1, 1}, {x - 1, y, 2}, {x, y - 1, 3}, {x + 1, y, 0}};
  auto plain = [&](int d) { return OnWorld(to[d][0], to[d][1]) && Terrain(to[d][0], to[d][1]) == TerrainPlain; };
  int dir;
  EndlessSearchGuard guard("PickStartPosition");
  for (;;) {
    dir = Draw() % 4;
    if (plain(dir)) break;
    guard.Miss([&] { return plain(0) || plain(1) || plain(2) || plain(3); });
  }
  g_GameHeader.startPosition[0] = to[dir][0];
  g_GameHeader.startPosition[1] = to[dir][1];
  g_GameHeader.startPosition[2] = to[dir][2];
}

void RecordRegionKinds() {
  g_GameHeader.hasSiteKind5 = BlockKindExists(5);
  g_GameHeader.hasSiteKind3 = BlockKindExists(3);
  g_GameHeader.hasSiteKind4 = BlockKindExists(4);
}

// Slots 4, 6 and 8 are the upper dungeons of the pairs, whose slot equals their level. The final
// dungeon is marked in each world.
void MarkKeyDungeons() {
  for (DungeonRecord& d : Sh().dungeons) d.marked = 0;
  if (Sh().pairExists[0] == 1) Dng(4).marked = 1;
  if (Sh().pairExists[1] == 1) Dng(6).marked = 1;
  if (Sh().pairExists[2] == 1) Dng(8).marked = 1;
  Dng(FinalDungeonIndex).marked = 1;
}

// Does work only on the route that SetStoryFlags may choose, so it has to follow PlaceSites. It
// takes the first sea cell, row by row, with the special area on one side and land directly
// opposite; if none fits, questCell stays as it was.
void FindSeaPassage() {
  if (!TestScenarioFlag(FlagRouteTimeScroll)) return;
  const int S = TestScenarioFlag(FlagFinalInSea) ? TerrainSeaArea : TerrainLakeArea;
  // Cells off the map read as 255, which keeps a border cell from matching on that side.
  auto at = [](int x, int y) { return OnWorld(x, y) ? Terrain(x, y) : 255; };
  auto land = [](int t) { return (t >= TerrainPlain && t <= TerrainDesert) || t == TerrainTown || t == TerrainDungeon; };
  for (int y = 0; y < Ht(); ++y)
    for (int x = 0; x < Wd(); ++x) {
      if (Terrain(x, y) != TerrainSea) continue;
      const int l = at(x - 1, y), r = at(x + 1, y), u = at(x, y - 1), d = at(x, y + 1);
      if ((l == S && land(r)) || (r == S && land(l)) || (u == S && land(d)) || (d == S && land(u))) {
        g_GameHeader.questCell[0] = x;
        g_GameHeader.questCell[1] = y;
        return;
      }
    }
}

// The results are ignored on purpose of the flow: a feature that cannot grow is turned back into
// its base terrain, and the world simply goes without it.
void PlaceSpecialFeatures() {
  GrowSpecialArea(TerrainSea, TerrainSeaFeature2, 100);
  GrowSpecialArea(TerrainSea, TerrainSeaFeature, 100);
  GrowSpecialArea(TerrainMountains, TerrainMountainFeature2, 100);
  GrowSpecialArea(TerrainMountains, TerrainMountainFeature, 100);
}

void MarkCastleCells() {
  for (const TownRecord& t : Sh().towns)
    if (t.type == TownTypeCastle) Terrain(t.x, t.y) = TerrainCastle;
}

void MarkRuinsCells() {
  // The town test keeps out the dungeon inside a town, whose position of 0, 0 would otherwise mark
  // the map's corner.
  for (const DungeonRecord& d : Sh().dungeons)
    if (d.type == DungeonTypeRuins && d.town == 255) Terrain(d.x, d.y) = TerrainRuins;
}

// On difficulty 1 sites stop posing as other terrain: the look becomes whatever code the cell
// holds at the time of the call, so later changes to the cell are not followed.
void ClearSiteLooks(int difficulty) {
  if (difficulty != 1) return;
  for (int i = 0; i < Sh().townCount; ++i) {
    TownRecord& t = Twn(i);
    if (i == 8 || t.lookFlag == 0) continue;
    t.lookFlag = 0;
    t.look = Terrain(t.x, t.y);
  }
  for (DungeonRecord& d : Sh().dungeons) {
    if (d.lookFlag == 0) continue;
    d.lookFlag = 0;
    d.look = Terrain(d.x, d.y);
  }
}
