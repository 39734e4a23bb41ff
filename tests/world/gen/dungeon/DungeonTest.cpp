#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "world/records/GameHeader.h"
#include "engine/common/Fnv1a.h"
#include "support/TempFolder.h"
#include "world/ScenarioFixture.h"
#include "world/maps/DungeonCellTypes.h"
#include "world/maps/DungeonCells.h"
#include "world/gen/dungeon/DungeonGen.h"
#include "world/tables/GameTables.h"
#include "world/gen/NewGame.h"
#include "world/state/Party.h"
#include "world/records/ScenarioHeader.h"
#include "world/gen/town/TownMaps.h"
#include "world/gen/SweepCode.h"

namespace {

// How many codes the invariant sweep makes per difficulty; ORV_SWEEP_CODES
// raises it for a long run.
int DungeonSweepCodes() {
  if (const char* env = std::getenv("ORV_SWEEP_CODES")) return std::atoi(env);
#if defined(__SANITIZE_ADDRESS__)
  return 6;
#else
  return 60;
#endif
}

using gensweep::SetCode;

class Scenarios : public ScenarioFixture {
 protected:
  void Make(int code, int difficulty) {
    SetCode(code);
    RollScenarioDice();
    ASSERT_EQ(StartNewGame(difficulty), 1);
  }
};

// The file images of every dungeon, floor, cell, warp, town and town cell.
std::uint64_t SitesHash() {
  std::uint64_t h = Fnv1aBasis;
  std::uint8_t image[256];
  for (const DungeonRecord& d : g_ScenarioHeader.dungeons) {
    WriteDungeonRecordImage(d, image);
    h = Fnv1a(image, DungeonRecordSize, h);
    for (const FloorRecord& fl : d.floors) {
      WriteFloorRecordImage(fl, image);
      h = Fnv1a(image, FloorRecordSize, h);
      h = Fnv1a(fl.cells.data(), fl.cells.size() * sizeof(DungeonCell), h);
    }
    h = Fnv1a(d.objects.data(), d.objects.size() * sizeof(WarpObject), h);
  }
  for (const TownRecord& t : g_ScenarioHeader.towns) {
    WriteTownRecordImage(t, image);
    h = Fnv1a(image, TownRecordSize, h);
    h = Fnv1a(t.cells.data(), t.cells.size() * sizeof(TownCell), h);
  }
  return h;
}

int FloorTypeAt(const FloorRecord& fl, int x, int y) {
  if (x < 0 || y < 0 || x >= fl.head.width || y >= fl.head.height) return -1;
  return fl.cells[static_cast<std::size_t>(x + y * fl.head.width)].type;
}

// Cells of the 4-connected region of non-rock cells around (x, y), the
// middle floors' shaft cells left out (the shaft passes them by).
std::vector<bool> OpenRegion(const FloorRecord& fl, int x, int y, bool withShaft) {
  const int w = fl.head.width;
  std::vector<bool> seen(fl.cells.size(), false);
  auto open = [&](int a, int b) {
    const int t = FloorTypeAt(fl, a, b);
    return t > 0 && (withShaft || t != CellShaft);
  };
  if (!open(x, y)) return seen;
  std::vector<std::pair<int, int>> stack{{x, y}};
  seen[static_cast<std::size_t>(x + y * w)] = true;
  while (!stack.empty()) {
    const auto [a, b] = stack.back();
    stack.pop_back();
    static constexpr int kSteps[4][2] = {{0, 1}, {-1, 0}, {0, -1}, {1, 0}};
    for (const auto& s : kSteps)
      if (open(a + s[0], b + s[1]) && !seen[static_cast<std::size_t>(a + s[0] + (b + s[1]) * w)]) {
        seen[static_cast<std::size_t>(a + s[0] + (b + s[1]) * w)] = true;
        stack.push_back({a + s[0], b + s[1]});
      }
  }
  return seen;
}

bool IsStairsOrShaft(int t) {
  return t == CellStairsBack || t == CellStairsOnward || t == CellStairsBoth || t == CellShaft;
}

// Everything a generated set of dungeons must hold; the message names the
// first code, difficulty, dungeon and floor where it breaks.
void CheckDungeons(int difficulty, const std::string& where) {
  const ScenarioHeader& s = g_ScenarioHeader;
  ASSERT_LE(s.exitTotal, 100) << where;
  // Every surface exit has its own number below the total.
  int nextExit = 0;
  std::vector<bool> exitSeen(static_cast<std::size_t>(s.exitTotal), false);
  for (int n = 0; n < s.dungeonCount; ++n) {
    const DungeonRecord& d = s.dungeons[static_cast<std::size_t>(n)];
    const int g = d.mazeFloor, shaft = d.shaftFloorCount;
    ASSERT_EQ(static_cast<int>(d.floors.size()), d.floorCount) << where;
    if (difficulty == 1) {
      EXPECT_EQ(d.floorCount, d.linkKind == DungeonLinkInTown ? 3 : 6) << where << " dungeon " << n;
    }
    for (int f = 0; f < d.floorCount; ++f) {
      const FloorRecord& fl = d.floors[static_cast<std::size_t>(f)];
      const FloorRecordImage& h = fl.head;
      const std::string at = where + " dungeon " + std::to_string(n) + " floor " + std::to_string(f);
      if (difficulty == 1) {
        EXPECT_EQ(h.width, 20) << at;
        EXPECT_EQ(h.height, 20) << at;
      }
      // Stairs, exits and passage where the floor record says.
      if (h.backX != NoCoord) {
        EXPECT_TRUE(IsStairsOrShaft(FloorTypeAt(fl, h.backX, h.backY))) << at;
      }
      if (h.onwardX != NoCoord) {
        EXPECT_TRUE(IsStairsOrShaft(FloorTypeAt(fl, h.onwardX, h.onwardY))) << at;
      }
      if (h.exitState == 1) {
        EXPECT_EQ(FloorTypeAt(fl, h.exitX, h.exitY), CellExitDoor) << at;
        ASSERT_GE(h.exitNumber, 0) << at;
        ASSERT_LT(h.exitNumber, s.exitTotal) << at;
        EXPECT_FALSE(exitSeen[static_cast<std::size_t>(h.exitNumber)]) << at;
        exitSeen[static_cast<std::size_t>(h.exitNumber)] = true;
        ++nextExit;
      } else {
        EXPECT_EQ(h.exitState, 0) << at;
      }
      EXPECT_TRUE(h.passageState == 0 || h.passageState == (difficulty == 1 ? 1 : 2)) << at;
      if (h.passageState != 0) {
        EXPECT_EQ(FloorTypeAt(fl, h.passageX, h.passageY), difficulty == 1 ? CellPassageFound : CellPassageHidden) << at;
      }
      if (difficulty == 1) {
        EXPECT_EQ(CountFloorCells(n, f, CellPassageHidden), 0) << at;
      }
      if (f < shaft) {
        EXPECT_EQ(FloorTypeAt(fl, h.shaftX, h.shaftY), CellShaft) << at;
      }
      if (g != 30 && (f == g - 1 || f == g)) continue;
      // One open region: from the arrival every stair, the exit door, the
      // passage and every trap, pit, warp and chest can be reached.
      const bool shaftEnd = f < shaft && (f == 0 || f == shaft - 1);
      int sx = h.backX != NoCoord ? h.backX : h.onwardX, sy = h.backX != NoCoord ? h.backY : h.onwardY;
      if (sx == NoCoord) {
        for (int i = 0; i < h.cellCount && sx == NoCoord; ++i)
          if (fl.cells[static_cast<std::size_t>(i)].type == CellFloor) sx = i % h.width, sy = i / h.width;
      }
      ASSERT_NE(sx, NoCoord) << at;
      const std::vector<bool> region = OpenRegion(fl, sx, sy, shaftEnd);
      for (int i = 0; i < h.cellCount; ++i) {
        const int t = fl.cells[static_cast<std::size_t>(i)].type;
        if (t == CellRock || (t == CellShaft && !shaftEnd)) continue;
        ASSERT_TRUE(region[static_cast<std::size_t>(i)])
            << at << ": cell " << i % h.width << "," << i / h.width << " of type " << t << " is cut off";
      }
    }
    // Warps lead from a warp cell to open ground.
    for (const WarpObject& o : d.objects) {
      if (o.kind == 0) continue;
      const std::string at = where + " dungeon " + std::to_string(n) + " warp";
      ASSERT_GE(o.targetDungeon, 0) << at;
      ASSERT_LT(o.targetDungeon, s.dungeonCount) << at;
      EXPECT_EQ(FloorTypeAt(d.floors[static_cast<std::size_t>(o.floor)], o.x, o.y), CellWarp) << at;
      const DungeonRecord& to = s.dungeons[static_cast<std::size_t>(o.targetDungeon)];
      EXPECT_GT(FloorTypeAt(to.floors[static_cast<std::size_t>(o.targetFloor)], o.targetX, o.targetY), 0) << at;
    }
    EXPECT_EQ(g == 30, d.objects[40].kind == 0) << where << " dungeon " << n;
  }
  EXPECT_EQ(nextExit, s.exitTotal) << where;
  // Each pair is linked once each way, last floor to last floor.
  static constexpr int kPairs[3][2] = {{3, 4}, {5, 6}, {7, 8}};
  for (int p = 0; p < 3; ++p) {
    for (int way = 0; way < 2; ++way) {
      const int b = kPairs[p][way], c = kPairs[p][1 - way];
      const DungeonRecord& d = s.dungeons[static_cast<std::size_t>(b)];
      int links = 0;
      for (const WarpObject& o : d.objects)
        if (o.kind == 16 + way) {
          ++links;
          EXPECT_EQ(o.floor, d.floorCount - 1) << where;
          EXPECT_EQ(o.targetDungeon, c) << where;
          EXPECT_EQ(o.targetFloor, s.dungeons[static_cast<std::size_t>(c)].floorCount - 1) << where;
        }
      EXPECT_EQ(links, s.pairExists[p] == 1 ? 1 : 0) << where << " pair " << p;
    }
  }
}

TEST_F(Scenarios, DungeonsHoldTogetherOverManyCodes) {
  const int codes = DungeonSweepCodes();
  for (int difficulty = 1; difficulty <= 3; ++difficulty)
    for (int i = 0; i < codes; ++i) {
      Make(i, difficulty);
      ASSERT_FALSE(LastDungeonGenStats().exhausted);
      CheckDungeons(difficulty, "code " + std::to_string(i) + " difficulty " + std::to_string(difficulty));
      if (HasFailure()) return;
    }
}

// The three dungeons the standard edition keeps unplaced are built and
// looked up like any other: their floor count is not held at six, and dungeon
// 0's partner of the same level is the first of them.
TEST_F(Scenarios, TheStandardEditionBuildsItsUnplacedDungeonsAsAnyOther) {
  if constexpr (HasSecondWorld) GTEST_SKIP() << "the deluxe edition places them in the second world";
  bool otherThanSix = false;
  for (int code = 0; code < 6; ++code) {
    Make(code, 2);
    const ScenarioHeader& s = g_ScenarioHeader;
    int firstUnplaced = -1;
    for (int i = 0; i < s.dungeonCount; ++i) {
      const DungeonRecord& d = s.dungeons[static_cast<std::size_t>(i)];
      if (d.secondWorld == 0) continue;
      if (firstUnplaced < 0) firstUnplaced = i;
      ASSERT_EQ(d.level, 0) << "code " << code << " dungeon " << i;
      ASSERT_GE(d.floorCount, 6) << "code " << code << " dungeon " << i;
      otherThanSix = otherThanSix || d.floorCount != 6;
    }
    ASSERT_GE(firstUnplaced, 1) << "code " << code;
    EXPECT_EQ(FindTwinDungeon(0), firstUnplaced) << "code " << code;
    EXPECT_EQ(FindTwinDungeon(firstUnplaced), 0) << "code " << code;
  }
  EXPECT_TRUE(otherThanSix);
}

TEST_F(Scenarios, SameCodeGivesTheSameSitesAndSnapshotHoldsThem) {
  // Regenerate with ORV_PRINT_SNAPSHOT=1 after a deliberate change of the
  // generator or the town data.
  const std::uint64_t expected[2][3] = {{0xff1ab4af35bbdbb7ull, 0xc4a50ca8ec802258ull, 0x88c42c1e49ca12aaull},
                                       {0x8ddf03eea1a5dd1bull, 0xa14991910c49e33full, 0xf7592d28584a273full}};
  for (int difficulty = 1; difficulty <= 3; ++difficulty) {
    Make(4242, difficulty);
    const std::uint64_t first = SitesHash();
    Make(4242, difficulty);
    EXPECT_EQ(SitesHash(), first);
    if (std::getenv("ORV_PRINT_SNAPSHOT") != nullptr)
      std::printf("difficulty %d: 0x%016llxull\n", difficulty, static_cast<unsigned long long>(first));
    else
      EXPECT_EQ(first, expected[IsDeluxe ? 0 : 1][difficulty - 1]) << "difficulty " << difficulty;
  }
}

TEST_F(Scenarios, CellQueriesAnswerOffTheFloorAndKeepTilesInStep) {
  Make(7, 2);
  EXPECT_EQ(CellTypeAt(0, 0, -1, 0), -1);
  EXPECT_EQ(CellTypeAt(0, 99, 1, 1), -1);
  EXPECT_EQ(CellTypeAt(99, 0, 1, 1), -1);
  EXPECT_EQ(IsDungeonCell0(0, 0, -1, -1), 0);
  // Rock shows both tiles 1; a hidden passage looks like rock.
  const DungeonRecord& d = g_ScenarioHeader.dungeons[0];
  const FloorRecord& fl = d.floors[0];
  for (const DungeonCell& c : fl.cells)
    if (c.type == CellRock || c.type == CellPassageHidden) {
      EXPECT_EQ(c.patternTile, 1);
      EXPECT_EQ(c.featureTile, 1);
    }
  // Opening a passage refreshes the tiles of the cell and its neighbours.
  for (int f = 0; f < d.floorCount; ++f) {
    const FloorRecordImage& h = d.floors[static_cast<std::size_t>(f)].head;
    if (h.passageState != 2) continue;
    SetCell8(0, f, h.passageX, h.passageY);
    const DungeonCell& c = d.floors[static_cast<std::size_t>(f)]
                               .cells[static_cast<std::size_t>(h.passageX + h.passageY * h.width)];
    EXPECT_EQ(c.type, CellPassageOpen);
    EXPECT_TRUE(c.patternTile == 71 || c.patternTile == 72);
    EXPECT_EQ(IsDungeonCell6(0, f, h.passageX, h.passageY), 0);
    break;
  }
}

TEST(DungeonTiles, WallPatternsPickTheFirstMatchAndFallBackTo14) {
  // bit i of the mask is cell i of the 3 x 3, row by row; 1 open.
  EXPECT_EQ(WallPatternTileOfMask(0x1ff), 14);                  // all open
  EXPECT_EQ(WallPatternTileOfMask(0x1ff & ~0x002u & ~0x008u), 2);  // wall above and left
  EXPECT_EQ(WallPatternTileOfMask(0x010), 19);                  // a pillar of open ground
  EXPECT_EQ(WallPatternTileOfMask(0x1ff & ~0x005u), 3);         // both top corners blocked
  EXPECT_EQ(WallPatternTileOfMask(0x010 | 0x080), 8);           // open only below
  EXPECT_EQ(WallPatternTileOfMask(0x010 | 0x002), 33);          // open only above
}

TEST(DungeonCellNumbers, FollowTheEditionsMap) {
  if constexpr (IsDeluxe) {
    EXPECT_EQ(CellStairsBoth, 4);
    EXPECT_EQ(CellWarp, 9);
  } else {
    EXPECT_EQ(CellStairsBoth, 11);
    EXPECT_EQ(CellShaft, 4);
    EXPECT_EQ(CellPassageOpen, 7);
    EXPECT_EQ(CellWarp, 8);
  }
  // No two kinds of cell share a number.
  const int all[] = {CellRock, CellFloor, CellStairsBack, CellStairsOnward, CellStairsBoth, CellShaft,
                     CellPassageHidden, CellPassageFound, CellPassageOpen, CellWarp, CellTeleHidden, CellTeleFound};
  for (std::size_t i = 0; i < std::size(all); ++i)
    for (std::size_t j = i + 1; j < std::size(all); ++j) EXPECT_NE(all[i], all[j]);
}

}  // namespace
