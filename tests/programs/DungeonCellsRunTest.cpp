// orv-scenario --cells D,F: the chests, pits, traps, warps and stairs of one
// dungeon floor as "x y kind type" lines, checked against the floor's text
// grid in the same dump, and the refusals of a bad or missing floor.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/RunProgram.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

class DungeonCellsRun : public ::testing::TestWithParam<const char*> {};

// The grid rows of floor f of dungeon n in the dump.
std::vector<std::string> FloorGrid(const std::string& dump, int n, int f) {
  std::istringstream in(dump);
  std::string line;
  bool inDungeon = false, inFloor = false;
  std::vector<std::string> rows;
  while (std::getline(in, line)) {
    if (line.rfind("dungeon ", 0) == 0) inDungeon = line.rfind("dungeon " + std::to_string(n) + " id ", 0) == 0;
    else if (line.rfind("  floor ", 0) == 0) inFloor = inDungeon && line.rfind("  floor " + std::to_string(f) + " ", 0) == 0;
    else if (line.rfind("    ", 0) == 0 && inFloor) rows.push_back(line.substr(4));
    else if (line.rfind("[", 0) == 0) inDungeon = inFloor = false;
  }
  return rows;
}

TEST_P(DungeonCellsRun, ListsTheSpecialCellsOfAFloorWhereTheGridShowsThem) {
  TempFolder folder;
  const fs::path game = folder.Path() / "game";
  const ProgramResult data = RunBuiltProgram("orv-sample-data", {"--edition", GetParam(), "--out", game.string()});
  ASSERT_EQ(data.exitCode, 0) << data.output;
  const std::vector<std::string> base = {"--edition", GetParam(), "--game", game.string(), "--code", "1,2,3,4,5",
                                         "--difficulty", "1"};
  const ProgramResult plain = RunBuiltProgram("orv-scenario", base);
  ASSERT_EQ(plain.exitCode, 0);
  int chests = 0, pits = 0, stairs = 0;
  for (const auto& [n, f] : std::vector<std::pair<int, int>>{{0, 0}, {0, 2}, {1, 0}, {1, 1}}) {
    std::vector<std::string> args = base;
    args.insert(args.end(), {"--cells", std::to_string(n) + "," + std::to_string(f)});
    const ProgramResult r = RunBuiltProgram("orv-scenario", args);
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
    EXPECT_EQ(RunBuiltProgram("orv-scenario", args).exitCode, 2) << bad;
  }
  std::vector<std::string> missing = base;
  missing.insert(missing.end(), {"--cells", "99,0"});
  const ProgramResult none = RunBuiltProgram("orv-scenario", missing);
  EXPECT_EQ(none.exitCode, 1);
  EXPECT_NE(none.output.find("dungeon 99 has no floor 0"), std::string::npos) << none.output;
  missing.back() = "0,99";
  EXPECT_EQ(RunBuiltProgram("orv-scenario", missing).exitCode, 1);
}

INSTANTIATE_TEST_SUITE_P(Editions, DungeonCellsRun, ::testing::Values("deluxe", "standard"));

}  // namespace
