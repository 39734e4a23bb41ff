// orv-scenario --cells D,F: the chests, pits, traps, warps and stairs of one
// dungeon floor as "x y kind type" lines, checked against the floor's text
// grid in the same dump, and the refusals of a bad or missing floor.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/ProgramRun.h"
#include "support/StateDump.h"

namespace {

class DungeonCellsRun : public SampleGameTest {};

TEST_P(DungeonCellsRun, ListsTheSpecialCellsOfAFloorWhereTheGridShowsThem) {
  const std::vector<std::string> base = {"--code", "1,2,3,4,5", "--difficulty", "1"};
  const ProgramResult plain = game.Scenario(base);
  ASSERT_EQ(plain.exitCode, 0);
  int chests = 0, pits = 0, stairs = 0;
  for (const auto& [n, f] : std::vector<std::pair<int, int>>{{0, 0}, {0, 2}, {1, 0}, {1, 1}}) {
    std::vector<std::string> args = base;
    args.insert(args.end(), {"--cells", std::to_string(n) + "," + std::to_string(f)});
    const ProgramResult r = game.Scenario(args);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string head = "[cells dungeon " + std::to_string(n) + " floor " + std::to_string(f) + "]\n";
    const std::size_t at = r.output.find(head);
    ASSERT_NE(at, std::string::npos) << r.output;
    // The listing is only added: without it the dump is the plain one.
    const std::size_t end = r.output.find("[towns]", at);
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(r.output.substr(0, at) + r.output.substr(end), plain.output);
    const std::vector<std::string> grid = FloorGrid(r.output, n, f);
    ASSERT_FALSE(grid.empty()) << n << "/" << f;
    std::istringstream lines(r.output.substr(at + head.size(), end - at - head.size()));
    int x = 0, y = 0, type = 0;
    std::string kind;
    while (lines >> x >> y >> kind >> type) {
      ASSERT_LT(y, static_cast<int>(grid.size()));
      ASSERT_LT(x, static_cast<int>(grid[y].size()));
      const char glyph = grid[y][x];
      const std::string where = std::to_string(n) + "/" + std::to_string(f) + " " + std::to_string(x) + "," +
                                std::to_string(y) + " " + kind;
      if (kind == "chest") {
        EXPECT_NE(std::string("c$C").find(glyph), std::string::npos) << where;
        ++chests;
      } else if (kind == "pit") {
        EXPECT_EQ(glyph, 'o') << where;
        ++pits;
      } else if (kind == "trap") {
        EXPECT_EQ(glyph, '^') << where;
      } else if (kind == "warp" || kind == "teleporter") {
        EXPECT_NE(std::string("WT").find(glyph), std::string::npos) << where;
      } else if (kind == "stairs") {
        EXPECT_NE(std::string("<>X").find(glyph), std::string::npos) << where;
        ++stairs;
      } else {
        ADD_FAILURE() << "unknown kind " << where;
      }
    }
    EXPECT_TRUE(lines.eof()) << "a line that is not x y kind type after " << x << "," << y;
    // Every chest, pit and stairs glyph of the grid is listed.
    int listed = 0;
    for (const std::string& row : grid)
      for (const char c : row) listed += std::string("c$Co<>X").find(c) != std::string::npos;
    std::istringstream again(r.output.substr(at + head.size(), end - at - head.size()));
    int named = 0;
    while (again >> x >> y >> kind >> type) named += kind == "chest" || kind == "pit" || kind == "stairs";
    EXPECT_EQ(named, listed) << n << "/" << f;
  }
  EXPECT_GT(chests, 0);
  EXPECT_GT(pits, 0);
  EXPECT_GT(stairs, 0);

  for (const char* bad : {"1x", "1", ",2", "1,2,3", "-1,0"}) {
    std::vector<std::string> args = base;
    args.insert(args.end(), {"--cells", bad});
    EXPECT_EQ(game.Scenario(args).exitCode, 2) << bad;
  }
  std::vector<std::string> missing = base;
  missing.insert(missing.end(), {"--cells", "99,0"});
  const ProgramResult none = game.Scenario(missing);
  EXPECT_EQ(none.exitCode, 1);
  EXPECT_NE(none.output.find("dungeon 99 has no floor 0"), std::string::npos) << none.output;
  missing.back() = "0,99";
  EXPECT_EQ(game.Scenario(missing).exitCode, 1);
}

struct ListedCell {
  int x = 0, y = 0, type = 0;
  std::string kind;
};

// The listed cells of floor f of dungeon n of the sample scenario 1,2,3,4,5
// at difficulty 1, and the floor's grid.
void ListCells(const SampleGame& game, int n, int f, std::vector<ListedCell>& cells, std::vector<std::string>& grid) {
  const std::string nf = std::to_string(n) + "," + std::to_string(f);
  const ProgramResult r = game.Scenario({"--code", "1,2,3,4,5", "--difficulty", "1", "--cells", nf});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const std::size_t at = r.output.find("[cells dungeon ");
  ASSERT_NE(at, std::string::npos);
  std::istringstream lines(r.output.substr(r.output.find('\n', at) + 1));
  ListedCell c;
  while (lines >> c.x >> c.y >> c.kind >> c.type) cells.push_back(c);
  grid = FloorGrid(r.output, n, f);
}

// A floor cell beside (x, y) from which one step reaches it, and the key of
// that step (K south, U west, O east, 8 north).
bool CellBeside(const std::vector<std::string>& grid, int x, int y, int& bx, int& by, int& key) {
  const struct {
    int dx, dy, key;
  } sides[] = {{-1, 0, 'O'}, {0, -1, 'K'}, {1, 0, 'U'}, {0, 1, '8'}};
  for (const auto& s : sides) {
    bx = x + s.dx;
    by = y + s.dy;
    if (by >= 0 && by < static_cast<int>(grid.size()) && bx >= 0 && bx < static_cast<int>(grid[by].size()) &&
        grid[by][bx] == '.') {
      key = s.key;
      return true;
    }
  }
  return false;
}

// The party is put beside a chest and beside a pit found through the cell
// listing (the deluxe edition on the third floor of dungeon 0, the standard
// edition on the first floor of dungeon 1) and steps onto each: the chest's
// contents reach the party (its key into the keys held, or its gold), the
// pit drops the party onto the floor below.
TEST_P(DungeonCellsRun, StepsOntoAListedChestAndIntoAListedPit) {
  const bool deluxe = Deluxe();
  const int n = deluxe ? 0 : 1, f = deluxe ? 2 : 0;
  std::vector<ListedCell> cells;
  std::vector<std::string> grid;
  ListCells(game, n, f, cells, grid);
  ASSERT_FALSE(grid.empty());
  // An exit chest (never monsters) and a pit.
  const ListedCell* chest = nullptr;
  const ListedCell* pit = nullptr;
  for (const ListedCell& c : cells) {
    if (c.kind == "chest" && c.type == 80 && chest == nullptr) chest = &c;
    if (c.kind == "pit" && pit == nullptr) pit = &c;
  }
  ASSERT_NE(chest, nullptr);
  ASSERT_NE(pit, nullptr);

  constexpr int kEnter = 13, kShotFrame = 250, kEnd = 600;
  for (const bool toChest : {true, false}) {
    const ListedCell& target = toChest ? *chest : *pit;
    int bx = 0, by = 0, key = 0;
    ASSERT_TRUE(CellBeside(grid, target.x, target.y, bx, by, key)) << target.x << "," << target.y;
    InputScript s;
    s.At(100, "test warp dungeon " + std::to_string(n) + " " + std::to_string(f) + " " + std::to_string(bx) + " " +
                  std::to_string(by));
    s.At(130, game.DumpLine("before.txt"));
    s.TapAt(140, key);
    for (const int frame : {300, 360, 420}) s.TapAt(frame, kEnter);
    s.At(kEnd, game.DumpLine("after.txt"));
    s.ShotAt(kShotFrame, toChest ? "chest-opened" : "pit-fall");
    const OrvRun r =
        game.Run({"--frames", std::to_string(kEnd + 20), "--new-game", kSampleNewGame, "--no-encounters"}, s);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string start = game.Read("before.txt"), end = game.Read("after.txt");
    const std::string at = "dungeon " + std::to_string(n) + " floor ";
    ASSERT_NE(LineOf(start, "scene 7000, location 7000").find(at + std::to_string(f) + " at " + std::to_string(bx) +
                                                              "," + std::to_string(by)),
              std::string::npos)
        << LineOf(start, "scene ");
    const std::string place = LineOf(end, "scene 7000, location 7000");
    if (toChest) {
      EXPECT_NE(place.find(at + std::to_string(f) + " at " + std::to_string(target.x) + "," +
                           std::to_string(target.y)),
                std::string::npos)
          << place;
      const int goldBefore = std::stoi(LineOf(start, "gold ").substr(5));
      const int goldAfter = std::stoi(LineOf(end, "gold ").substr(5));
      if (deluxe) {
        // The floor's treasure is a key: it is held, and the gold stays.
        ASSERT_GE(HeldKeys(start), 0);
        EXPECT_EQ(HeldKeys(end), HeldKeys(start) + 1);
        EXPECT_EQ(goldAfter, goldBefore);
      } else {
        // No treasure list on this floor: the chest holds gold.
        EXPECT_GT(goldAfter, goldBefore);
        EXPECT_EQ(HeldKeys(end), HeldKeys(start));
      }
    } else {
      EXPECT_NE(place.find(at + std::to_string(f + 1) + " at "), std::string::npos) << place;
    }
    ExpectShotsMatchGoldens(r, Edition() + "-");
  }
}

// A found hidden passage (difficulty 1 shows them) that the party walks
// into opens before its eyes: the opening over its cell as the party faces
// it, then the open passage, and a member says so (shots of both). The
// floor is the first of the first-world dungeons whose found passage has a
// floor cell beside it.
TEST_P(DungeonCellsRun, AFoundPassageOpensWhenThePartyWalksIntoIt) {
  const ProgramResult plain = game.Scenario({"--code", "1,2,3,4,5", "--difficulty", "1"});
  ASSERT_EQ(plain.exitCode, 0) << plain.output;
  std::istringstream in(plain.output);
  std::string line;
  int n = -1, f = -1, bx = 0, by = 0, key = 0, world = 0;
  bool found = false;
  while (!found && std::getline(in, line)) {
    int d = 0, fl = 0, px = 0, py = 0;
    if (std::sscanf(line.c_str(), "dungeon %d id", &d) == 1) {
      n = d;
      const std::size_t w = line.find(" world ");
      world = w != std::string::npos ? std::atoi(line.c_str() + w + 7) : 1;
    } else if (world == 0 && std::sscanf(line.c_str(), "  floor %d", &fl) == 1) {
      const std::size_t at = line.find(" passage 1 at ");
      if (at == std::string::npos || std::sscanf(line.c_str() + at, " passage 1 at %d,%d", &px, &py) != 2) continue;
      f = fl;
      found = CellBeside(FloorGrid(plain.output, n, f), px, py, bx, by, key);
    }
  }
  ASSERT_TRUE(found);

  InputScript s;
  s.At(100, "test warp dungeon " + std::to_string(n) + " " + std::to_string(f) + " " + std::to_string(bx) + " " +
                std::to_string(by));
  s.TapAt(140, key);
  s.ShotAt(150, "passage-opening");
  s.ShotAt(200, "passage-open");
  s.TapAt(260, 13);
  s.At(300, game.DumpLine("after.txt"));
  const OrvRun r = game.Run({"--frames", "320", "--new-game", kSampleNewGame, "--no-encounters"}, s);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  ExpectShotsMatchGoldens(r, Edition() + "-");
  // The party stays before the passage.
  EXPECT_NE(LineOf(game.Read("after.txt"), "scene 7000, location 7000")
                .find("dungeon " + std::to_string(n) + " floor " + std::to_string(f) + " at " + std::to_string(bx) +
                      "," + std::to_string(by)),
            std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Editions, DungeonCellsRun, ::testing::Values("deluxe", "standard"));

}  // namespace
