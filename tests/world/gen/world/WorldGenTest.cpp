#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "edition/Edition.h"
#include "world/records/GameHeader.h"
#include "engine/common/Fnv1a.h"
#include "support/CurrentWorld.h"
#include "world/tables/GameTables.h"
#include "world/gen/NewGame.h"
#include "world/records/OtherWorldBlock.h"
#include "world/state/ScenarioFlags.h"
#include "world/records/ScenarioHeader.h"
#include "world/gen/world/WorldGen.h"
#include "world/records/WorldRecord.h"
#include "world/maps/DungeonCells.h"
#include "world/maps/WorldTiles.h"
#include "world/common/GameRandom.h"

namespace {

std::uint64_t HashWorld(std::uint64_t h, const WorldRecord& w) {
  std::uint8_t image[WorldRecordSize];
  WriteWorldRecordImage(w, image);
  h = Fnv1a(image, sizeof image, h);
  h = Fnv1a(w.cells.data(), w.cells.size() * sizeof(WorldCell), h);
  return Fnv1a(w.blocks.data(), w.blocks.size() * sizeof(RegionBlock), h);
}

// Everything the world generator writes: both worlds, the scenario header
// with its sites, the game header and the second-world block.
std::uint64_t HashScenario() {
  std::uint64_t h = Fnv1aBasis;
#if defined(ORV_EDITION_DELUXE)
  for (int i = 0; i < WorldCount; ++i) h = HashWorld(h, g_WorldSlots[i]);
#else
  h = HashWorld(h, g_World);  // the one world stands where the slot's copy stood
#endif
  h = HashWorld(h, g_World);
  std::uint8_t head[ScenarioHeaderSize];
  WriteScenarioHeaderImage(g_ScenarioHeader, head);
  h = Fnv1a(head, sizeof head, h);
  std::uint8_t site[DungeonRecordSize > TownRecordSize ? DungeonRecordSize : TownRecordSize];
  for (const DungeonRecord& d : g_ScenarioHeader.dungeons) {
    WriteDungeonRecordImage(d, site);
    h = Fnv1a(site, DungeonRecordSize, h);
  }
  for (const TownRecord& t : g_ScenarioHeader.towns) {
    WriteTownRecordImage(t, site);
    h = Fnv1a(site, TownRecordSize, h);
  }
  std::vector<std::uint8_t> header(GameHeaderSize);
  WriteGameHeaderImage(g_GameHeader, header.data());
  h = Fnv1a(header.data(), header.size(), h);
  if constexpr (HasSecondWorld) h = Fnv1a(&g_OtherWorldBlock, 84, h);
  return h;
}

struct GenRun {
  std::uint64_t hash;
  std::uint64_t draws;
  int result;
};

// Clears the records and seeds from the code as a new game does, and runs
// the generator until it reports success (a run that gives up is repeated,
// as the new game does).
GenRun Generate(const std::uint8_t (&code)[5], int difficulty) {
  ClearScenarioRecords();
  ResetGameHeader();
  std::memcpy(g_GameHeader.scenarioCode, code, 5);
  RollScenarioDice();
  ResetRandomDrawCount();
  int result = WorldGenRetry;
  for (int run = 0; run < WorldGenMaxRuns && result == WorldGenRetry; ++run) result = GenerateWorlds(difficulty);
  return {HashScenario(), RandomDrawCount(), result};
}

constexpr std::uint8_t kCodes[][5] = {
    {12, 34, 56, 78, 90}, {0, 0, 0, 0, 0}, {99, 99, 99, 99, 99}, {1, 2, 3, 4, 5}, {50, 7, 21, 64, 3}, {8, 61, 44, 13, 97},
};

TEST(WorldGen, SameCodeAndDifficultyGiveTheSameWorldsAndDraws) {
  for (const auto& code : kCodes)
    for (int d = 1; d <= 3; ++d) {
      const GenRun a = Generate(code, d);
      const GenRun b = Generate(code, d);
      ASSERT_EQ(a.result, WorldGenDone);
      EXPECT_EQ(a.hash, b.hash) << int(code[0]) << " difficulty " << d;
      EXPECT_EQ(a.draws, b.draws) << int(code[0]) << " difficulty " << d;
    }
}

// Guards the worlds of a few scenarios against unintended change. When a
// change of the generator is meant to change them, refresh these values on
// purpose and say why in the commit.
TEST(WorldGen, SnapshotsOfAFewScenarios) {
  struct Snapshot {
    std::uint8_t code[5];
    int difficulty;
    std::uint64_t hash;
    std::uint64_t draws;
  };
  const Snapshot snapshots[] = {
#if defined(ORV_EDITION_DELUXE)
      {{12, 34, 56, 78, 90}, 2, 0xd7fd9d4283600339ull, 661104},
      {{0, 0, 0, 0, 0}, 1, 0xd69801651f2c8ea0ull, 195514},
      {{99, 99, 99, 99, 99}, 3, 0x71d18ae37dd96483ull, 599227},
#else
      {{12, 34, 56, 78, 90}, 2, 0xf8bcb02543a41533ull, 596694},
      {{0, 0, 0, 0, 0}, 1, 0xe4a3f9e431253322ull, 170670},
      {{99, 99, 99, 99, 99}, 3, 0xdc8b8ba6bb945576ull, 460269},
#endif
  };
  for (const Snapshot& s : snapshots) {
    const GenRun r = Generate(s.code, s.difficulty);
    std::printf("snapshot %d,%d,%d,%d,%d d%d: 0x%016llxull, %llu\n", s.code[0], s.code[1], s.code[2], s.code[3],
                s.code[4], s.difficulty, static_cast<unsigned long long>(r.hash),
                static_cast<unsigned long long>(r.draws));
    EXPECT_EQ(r.hash, s.hash);
    EXPECT_EQ(r.draws, s.draws);
  }
}

TEST(WorldGen, RefusesCodesAndDifficultiesOutOfRange) {
  const std::uint8_t good[5] = {1, 2, 3, 4, 5};
  const std::uint8_t bad[5] = {1, 2, 100, 4, 5};
  for (const auto& [code, d] : {std::pair{good, 0}, std::pair{good, 4}, std::pair{good, -1}, std::pair{bad, 2}}) {
    ResetGameHeader();
    std::memcpy(g_GameHeader.scenarioCode, code, 5);
    ResetRandomDrawCount();
    EXPECT_EQ(GenerateWorlds(d), WorldGenRefused);
    EXPECT_EQ(RandomDrawCount(), 0u);
  }
}

#if defined(ORV_EDITION_DELUXE)
// This scenario's first arrival window in the second world is all sea and
// mountains: the search there could never end, so the run gives up and the
// next run, from the generator's state, completes.
TEST(WorldGen, ASearchThatCouldNeverEndGivesUpAndTheNextRunCompletes) {
  ResetGameHeader();
  const std::uint8_t code[5] = {10, 1, 70, 30, 15};
  std::memcpy(g_GameHeader.scenarioCode, code, 5);
  RollScenarioDice();
  EXPECT_EQ(GenerateWorlds(3), WorldGenRetry);
  EXPECT_STREQ(WorldGenGiveUpPlace(), "PickArrivalPoint");
  EXPECT_EQ(g_World.width, 80);  // the main world is current again
  EXPECT_EQ(GenerateWorlds(3), WorldGenDone);
}
#endif

// --- Invariants over many scenarios ----------------------------------------

bool IsSeaRing(const WorldRecord& w) {
  for (int y = 0; y < w.height; ++y)
    for (int x = 0; x < w.width; ++x)
      if ((x < 2 || y < 2 || x >= w.width - 2 || y >= w.height - 2) && w.At(x, y).terrain != 30) return false;
  return true;
}

int RegionCount(const WorldRecord& w) {
  std::set<int> names;
  for (const RegionBlock& b : w.blocks)
    if (b.nameIndex >= 4) names.insert(b.nameIndex);
  return static_cast<int>(names.size());
}

// Whether a tile fits the code a cell shows (sites and special areas may
// wear the look of forest or 34).
bool TileFits(int code, int tile) {
  const bool forestOr34 = (tile >= 1 && tile <= 16) || tile == 124;
  switch (code) {
    case 30: return tile >= 65 && tile <= 111;
    case 31: return tile >= 49 && tile <= 64;
    case 32: return tile == 0;
    case 33: case 53: case 63: return tile >= 1 && tile <= 16;
    case 34: case 54: case 64: return tile == 124;
    case 35: return tile >= 33 && tile <= 48;
    case 36: return tile >= 17 && tile <= 32;
    case 3: case 4: case 5: return forestOr34;
    case 40: return tile == 120;
    case 41: return tile == 121 || forestOr34;
    case 42: return tile == 122 || forestOr34;
    case 43: return tile == 129 || forestOr34;
    case 44: return tile == 123 || forestOr34;
    default: return false;
  }
}

void CheckGeneratedWorld(const std::uint8_t (&code)[5], int difficulty) {
  SCOPED_TRACE(::testing::Message() << int(code[0]) << "," << int(code[1]) << "," << int(code[2]) << ","
                                    << int(code[3]) << "," << int(code[4]) << " d" << difficulty);
  const GenRun r = Generate(code, difficulty);
  ASSERT_EQ(r.result, WorldGenDone);
  // No scenario comes near the hard bounds of the searches.
  ASSERT_LT(r.draws, 50'000'000u);
  ComputeTileGraphics();  // the main world's tiles, as the new game's later step draws them
  const ScenarioHeader& s = g_ScenarioHeader;
  ASSERT_EQ(s.townCount, 10);
  ASSERT_EQ(s.dungeonCount, difficulty == 3 ? 16 : 14);
  for (int i = 0; i < WorldCount; ++i) {
#if defined(ORV_EDITION_DELUXE)
    const WorldRecord& w = i == 0 ? g_World : g_WorldSlots[i];
#else
    const WorldRecord& w = g_World;
#endif
    ASSERT_TRUE(IsSeaRing(w)) << "world " << i;
    ASSERT_LE(RegionCount(w), 25) << "world " << i;
    for (int y = 0; y < w.height; ++y)
      for (int x = 0; x < w.width; ++x) {
        const WorldCell& c = w.At(x, y);
        ASSERT_TRUE(TileFits(c.terrain, c.tile)) << "world " << i << " cell " << x << "," << y << " code "
                                                  << c.terrain << " tile " << c.tile;
      }
  }
  // Ten towns: the castle, seven towns, and the special-area or hidden towns.
  for (int t = 0; t < 10; ++t) {
    const TownRecord& town = s.towns[static_cast<std::size_t>(t)];
    ASSERT_EQ(town.id, t + 1) << "town " << t;
    const bool hidden = town.type >= 3 && town.type <= 6;
    if (!hidden) {
      ASSERT_EQ(g_World.At(town.x, town.y).terrain, t == 0 ? 40 : 41) << "town " << t;
    }
  }
  // One main-world dungeon for each level 0-9, standing on its site cell.
  for (int i = 0; i < 10; ++i) {
    const DungeonRecord& d = s.dungeons[static_cast<std::size_t>(i)];
    ASSERT_EQ(d.id, i + 1);
    ASSERT_EQ(d.level, i);
    ASSERT_EQ(d.secondWorld, 0);
    const int cell = g_World.At(d.x, d.y).terrain;
    ASSERT_TRUE(i == 9 ? cell == 44 : (cell == 42 || cell == 43)) << "dungeon " << i << " cell " << cell;
  }
  // The dungeons kept for the second world are those a loaded scenario
  // derives from their index (the standard image holds no world flag).
  for (int i = 0; i < s.dungeonCount; ++i)
    ASSERT_EQ(s.dungeons[static_cast<std::size_t>(i)].secondWorld == 1, IsSecondWorldDungeonIndex(i, s.dungeonCount))
        << "dungeon " << i;
  const DungeonRecord& last = s.dungeons.back();
  ASSERT_EQ(last.linkKind, 64);
  ASSERT_LT(last.town, 10);
  // The party starts on plain ground beside the castle.
  const int* start = g_GameHeader.startPosition;
  const TownRecord& castle = s.towns[0];
  ASSERT_EQ(g_World.At(start[0], start[1]).terrain, 32);
  ASSERT_EQ(std::abs(start[0] - castle.x) + std::abs(start[1] - castle.y), 1);
#if defined(ORV_EDITION_DELUXE)
  {
    const WorldRecord& w1 = g_WorldSlots[1];
    const OtherWorldBlock& o = g_OtherWorldBlock;
    const int arrival = w1.At(o.arrivalX, o.arrivalY).terrain;
    ASSERT_TRUE(arrival != 30 && arrival != 31);
    int placed = 0;
    for (const DungeonRecord& d : s.dungeons) {
      if (d.secondWorld != 1) continue;
      ++placed;
      ASSERT_EQ(d.level, 5);
      ASSERT_GE(std::abs(d.x - o.arrivalX) + std::abs(d.y - o.arrivalY), 10);
      const int cell = w1.At(d.x, d.y).terrain;
      ASSERT_TRUE(cell == 42 || cell == 43);
    }
    ASSERT_EQ(placed, 3);
  }
#endif
}

TEST(WorldGen, InvariantsHoldOverManyScenarios) {
#if defined(__SANITIZE_ADDRESS__) || defined(__OPTIMIZE__) == 0
  constexpr int kScenarios = 150;
#else
  constexpr int kScenarios = 2000;
#endif
  std::uint32_t x = 2463534242u;
  for (int n = 0; n < kScenarios; ++n) {
    std::uint8_t code[5];
    for (std::uint8_t& c : code) {
      x ^= x << 13;
      x ^= x >> 17;
      x ^= x << 5;
      c = static_cast<std::uint8_t>(x % 100);
    }
    CheckGeneratedWorld(code, n % 3 + 1);
    if (::testing::Test::HasFatalFailure()) return;
  }
}

// --- Tile rules ---------------------------------------------------------------

TEST(WorldTiles, EveryCoastMaskFitsExactlyOneRow) {
  for (unsigned m = 0; m < 256; ++m) EXPECT_EQ(CoastRowsFitting(m), 1) << "mask " << m;
  EXPECT_EQ(CoastTileOf(0xff), 104);
  EXPECT_EQ(CoastTileOf(0x7f), 65);  // only the south-east neighbour is land
}

TEST(WorldTiles, EdgeIndexFollowsTheFourNeighbours) {
  struct Case {
    bool n, e, s, w;
    int index;
  };
  const Case cases[] = {{0, 0, 0, 0, 0}, {0, 1, 0, 0, 1},  {0, 1, 0, 1, 2},  {0, 0, 0, 1, 3},
                        {0, 0, 1, 0, 4}, {0, 1, 1, 0, 5},  {0, 1, 1, 1, 6},  {0, 0, 1, 1, 7},
                        {1, 0, 1, 0, 8}, {1, 1, 1, 0, 9},  {1, 1, 1, 1, 10}, {1, 0, 1, 1, 11},
                        {1, 0, 0, 0, 12}, {1, 1, 0, 0, 13}, {1, 1, 0, 1, 14}, {1, 0, 0, 1, 15}};
  for (const Case& c : cases) EXPECT_EQ(EdgeIndexOf(c.n, c.e, c.s, c.w), c.index);
}

// A small world laid out by hand to check the cell rules.
class TileWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    g_World.width = g_World.height = 80;
    g_World.cellCount = 6400;
    g_World.cells.assign(6400, WorldCell{30, 30, 0, 0});
  }
  void TearDown() override {
    ClearWorld(g_World);
    ClearScenarioHeader();
  }
  static void Set(int x, int y, int code) { g_World.At(x, y).terrain = code; }
};

TEST_F(TileWorld, MountainsJoinOnFourSidesAndIgnoreDiagonalsAndHills) {
  for (int y = 9; y <= 11; ++y)
    for (int x = 9; x <= 11; ++x) Set(x, y, 31);
  Set(12, 10, 35);
  ComputeTileGraphics();
  EXPECT_EQ(WorldCellTile(10, 10), 59);  // 49 + 10
  EXPECT_EQ(WorldCellTile(11, 10), 49 + EdgeIndexOf(true, false, true, true));  // the hill east does not join
  EXPECT_EQ(WorldCellTile(12, 10), 33);                                        // a lone hill
  EXPECT_EQ(WorldCellTile(40, 40), 104);                                       // open sea
  EXPECT_EQ(WorldCellTile(8, 8), CoastTileOf(0x7f));                           // land only to the south-east
  // The map's edge counts as the cell itself.
  EXPECT_EQ(WorldCellTile(0, 0), 104);
}

TEST_F(TileWorld, ASiteWithALookIsDrawnAsItsLookAndItsNeighboursJoinIt) {
  Set(20, 20, 33);
  Set(21, 20, 41);
  g_ScenarioHeader.towns.resize(1);
  TownRecord& t = g_ScenarioHeader.towns[0];
  t.id = 1;
  t.x = 21;
  t.y = 20;
  t.lookFlag = 1;
  t.look = 33;
  ComputeTileGraphics();
  EXPECT_EQ(WorldCellTile(21, 20), 1 + EdgeIndexOf(false, false, false, true));
  EXPECT_EQ(WorldCellTile(20, 20), 1 + EdgeIndexOf(false, true, false, false));
  t.lookFlag = 0;
  ComputeTileGraphics();
  EXPECT_EQ(WorldCellTile(21, 20), 121);
}

TEST_F(TileWorld, ACellShowing37IsSeaToItsNeighbours) {
  Set(30, 30, 32);
  Set(31, 30, 32);
  ComputeTileGraphics();
  const int west = WorldCellTile(29, 30);
  SetCellLook(30, 30, 37);
  EXPECT_EQ(WorldCellTile(30, 30), CoastTileOf(0xffu & ~0x10u));  // drawn as sea, land to the east
  EXPECT_EQ(WorldCellTile(29, 30), 104);                           // its west neighbour now sees sea
  EXPECT_EQ(WorldCellTile(31, 30), 0);
  g_World.At(30, 30).tile = 999;
  RestoreCellLook(31, 30);  // the neighbour showing 37 keeps its tile
  EXPECT_EQ(WorldCellTile(30, 30), 999);
  RestoreCellLook(30, 30);
  EXPECT_EQ(WorldCellTile(30, 30), 0);
  EXPECT_EQ(WorldCellTile(29, 30), west);
  EXPECT_EQ(WorldCellType(-1, 0), 0);
  EXPECT_EQ(IsTerrain32(30, 30), 1);
  EXPECT_EQ(IsTerrain30(80, 0), 0);
}

// A special area (terrain 3, 4, 5) is the index of its region name (0, 1,
// 2); a site beside one takes that name, a cell of anything else none.
TEST_F(TileWorld, ASpecialAreaIsTheIndexOfItsRegionName) {
  const int areas[3][3] = {{10, 10, 3}, {20, 20, 4}, {30, 30, 5}};
  for (int i = 0; i < 3; ++i) {
    Set(areas[i][0], areas[i][1], areas[i][2]);
    std::snprintf(g_World.regionNames[i], RegionNameSize, "area%d", i);
  }
  struct Case {
    int x, y, area;
  };
  for (const Case c : {Case{10, 10, 0}, Case{20, 20, 1}, Case{30, 30, 2}, Case{40, 40, -1}, Case{-1, 0, -1},
                       Case{80, 0, -1}}) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    EXPECT_EQ(SpecialAreaAt(c.x, c.y), c.area);
  }
  EXPECT_EQ(IsSeaSpecialArea(10, 10) + IsLakeSpecialArea(30, 30), 2);
  EXPECT_STREQ(SiteRegionName(11, 10), "area0");  // the area to its west
  EXPECT_STREQ(SiteRegionName(20, 19), "area1");  // below it
  EXPECT_STREQ(SiteRegionName(29, 30), "area2");  // to its east
}

}  // namespace

#if defined(ORV_EDITION_DELUXE)
// A code whose first run gives up in the second world's passes, after the
// main world's had set a linked-pair flag or the sea-passage cell: the run
// that follows starts from them cleared, as the first run did.
TEST(WorldGen, ARunGivenUpLeavesNoPairFlagsOrSeaPassageForTheNext) {
  const std::uint8_t code[5] = {32, 62, 22, 3, 91};
  ClearScenarioRecords();
  ResetGameHeader();
  std::memcpy(g_GameHeader.scenarioCode, code, 5);
  RollScenarioDice();
  ResetRandomDrawCount();
  ASSERT_EQ(GenerateWorlds(1), WorldGenRetry);
  for (const std::int32_t pair : g_ScenarioHeader.pairExists) EXPECT_EQ(pair, 0);
  EXPECT_EQ(g_GameHeader.questCell[0], 0);
  EXPECT_EQ(g_GameHeader.questCell[1], 0);
  const GenRun run = Generate(code, 1);
  ASSERT_EQ(run.result, WorldGenDone);
  EXPECT_EQ(run.hash, 0x75eb0a09959f312bull);
  EXPECT_EQ(run.draws, 1133155u);
}
#endif
