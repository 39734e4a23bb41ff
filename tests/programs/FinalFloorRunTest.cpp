// The top floor of the final dungeon played as a player plays it, through
// orv-run: the party arrives on the floor's stairs, walks by keys to the
// adversary, who waits on the stairs' side of the floor's locked door,
// beats him by keys, wins the door's key in that battle, opens the door,
// walks through the room behind it onto the final chest and sees the
// ending. Each edition plays a scenario whose adversary used to stand
// inside that room, where nobody could reach him. Every cell comes from
// orv-scenario's dump of the same scenario; `test dump` between the stages
// shows where the party is, the adversary's state and the keys.

#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/KeyCodes.h"
#include "support/RunProgram.h"
#include "support/SampleFolderCache.h"
#include "support/StateDump.h"
#include "support/TempFolder.h"
#include "world/records/DungeonRecord.h"

namespace {
namespace final_floor {

namespace fs = std::filesystem;

using keycode::kEast;
using keycode::kEnter;
using keycode::kKeypad1;
using keycode::kKeypad2;
using keycode::kNorth;
using keycode::kSouth;
using keycode::kWest;

constexpr int kStepFrames = 330;

struct FinalFloor {
  std::vector<std::string> rows;
  GridCell stairs, door, adversary, chest;
  int lock = -1, key = -1;
};

// Reads floor 0 of the final dungeon: its grid, its stairs, its locked door,
// the adversary's cell and the final chest (the start of the door's
// corridor, drawn 'C').
FinalFloor ReadFinalFloor(const std::string& dump) {
  FinalFloor f;
  f.rows = FloorGrid(dump, FinalDungeonIndex, 0);
  for (int y = 0; y < static_cast<int>(f.rows.size()); ++y)
    for (int x = 0; x < static_cast<int>(f.rows[y].size()); ++x) {
      const char c = f.rows[y][x];
      if (c == '>' || c == '<' || c == 'X') f.stairs = {x, y};
      if (c == 'E') f.door = {x, y};
      if (c == 'C') f.chest = {x, y};
    }
  const std::string adversary = LineOf(dump.substr(dump.find("\n 1 adversary") + 1), "   place dungeon ");
  std::sscanf(adversary.c_str(), " place dungeon %*d/%*d/%*d site %*d cell %d,%d", &f.adversary.x, &f.adversary.y);
  std::istringstream in(dump);
  for (std::string line; std::getline(in, line);) {
    int id = -1, key = -1, n = -1, floor = -1;
    if (std::sscanf(line.c_str(), "lock %d key %d dungeon %d floor %d", &id, &key, &n, &floor) == 4 &&
        n == FinalDungeonIndex && floor == 0) {
      f.lock = id;
      f.key = key;
    }
  }
  return f;
}

// The keys of the shortest walk from `from` to `to` over plain floor ('.'),
// `to` itself and the cells in `also`; empty when there is none.
std::vector<int> Walk(const FinalFloor& f, GridCell from, GridCell to, const std::string& also = "") {
  const int h = static_cast<int>(f.rows.size()), w = h > 0 ? static_cast<int>(f.rows[0].size()) : 0;
  std::vector<int> came(static_cast<std::size_t>(w * h), -1);
  const int dx[4] = {0, 0, -1, 1}, dy[4] = {-1, 1, 0, 0}, keys[4] = {kNorth, kSouth, kWest, kEast};
  std::deque<GridCell> queue = {from};
  came[static_cast<std::size_t>(from.x + from.y * w)] = 4;
  while (!queue.empty()) {
    const GridCell c = queue.front();
    queue.pop_front();
    if (c.x == to.x && c.y == to.y) break;
    for (int d = 0; d < 4; ++d) {
      const GridCell n{c.x + dx[d], c.y + dy[d]};
      if (n.x < 0 || n.y < 0 || n.x >= w || n.y >= h || came[static_cast<std::size_t>(n.x + n.y * w)] >= 0) continue;
      const char t = f.rows[n.y][n.x];
      if (t != '.' && also.find(t) == std::string::npos && !(n.x == to.x && n.y == to.y)) continue;
      came[static_cast<std::size_t>(n.x + n.y * w)] = d;
      queue.push_back(n);
    }
  }
  std::vector<int> walk;
  for (GridCell c = to; came[static_cast<std::size_t>(c.x + c.y * w)] >= 0 && !(c.x == from.x && c.y == from.y);) {
    const int d = came[static_cast<std::size_t>(c.x + c.y * w)];
    walk.insert(walk.begin(), keys[d]);
    c = {c.x - dx[d], c.y - dy[d]};
  }
  return walk;
}

class FinalFloorRun : public ::testing::TestWithParam<const char*> {};

// Scenarios whose adversary stood inside the locked room before his place
// was mended, at NORMAL.
const char* CodeOf(const std::string& edition) { return edition == "deluxe" ? "7,64,27,4,11" : "90,44,2,68,15"; }

TEST_P(FinalFloorRun, TheAdversaryIsWalkedToBeatenAndHisKeyOpensTheWayToTheEnding) {
  TempFolder folder;
  const fs::path game = folder.Path() / "game";
  std::string why;
  ASSERT_TRUE(WriteSampleGameFolder(GetParam(), game, why)) << why;
  const std::string code = CodeOf(GetParam());
  const ProgramResult scenario =
      RunBuiltProgram("orv-scenario", {"--edition", GetParam(), "--game", game.string(), "--code", code, "--difficulty", "2"});
  ASSERT_EQ(scenario.exitCode, 0) << scenario.output;
  const FinalFloor f = ReadFinalFloor(scenario.output);
  ASSERT_GE(f.stairs.x, 0);
  ASSERT_GE(f.door.x, 0);
  ASSERT_GE(f.chest.x, 0);
  ASSERT_GE(f.lock, 0);
  // He waits beside the door (or beside the stairs beside it), not in the
  // room behind it.
  const std::vector<int> toHim = Walk(f, f.stairs, f.adversary);
  ASSERT_FALSE(toHim.empty()) << "the adversary at " << f.adversary.x << "," << f.adversary.y
                              << " cannot be walked to from the stairs";
  EXPECT_TRUE(Walk(f, f.stairs, f.chest).empty()) << "the final chest lies before the door";
  // After the battle the party stands on his cell; from there through the
  // door onto the chest.
  const std::vector<int> toChest = Walk(f, f.adversary, f.chest, "E");
  ASSERT_FALSE(toChest.empty());

  const fs::path out = folder.Path() / "out";
  fs::create_directories(out);
  std::ostringstream script;
  int frame = 100;
  const auto at = [&](int wait, const std::string& line) {
    script << frame << " " << line << "\n";
    frame += wait;
  };
  const auto tap = [&](int vk, int wait) { at(wait, "key tap " + std::to_string(vk)); };
  const auto dump = [&](const char* name) { at(10, "test dump " + (out / name).string()); };
  at(20, "test warp dungeon " + std::to_string(FinalDungeonIndex) + " 0 " + std::to_string(f.stairs.x) + " " +
             std::to_string(f.stairs.y));
  at(20, "test level 60");
  dump("stairs.txt");
  // A member may point at a trap beside the way: the line closes by itself,
  // and the next step waits for it.
  const auto step = [&](int key) { tap(key, kStepFrames); };
  for (std::size_t i = 0; i + 1 < toHim.size(); ++i) step(toHim[i]);
  dump("beside.txt");
  // The step onto him: a member's warning and his lines, then the battle:
  // all orders, attack, act, and act again until it is won; the last taps
  // read the gold and the key won.
  tap(toHim.back(), 140);
  for (int i = 0; i < 7; ++i) tap(kEnter, 100);
  frame += 250;
  tap(kKeypad2, 10);
  tap(kKeypad1, 10);
  tap(kKeypad1, 230);
  for (int i = 0; i < 11; ++i) tap(kKeypad1, 300);
  // The things the fallen left: the key among them.
  for (int i = 0; i < 6; ++i) tap(kEnter, 150);
  dump("won.txt");
  // Into the door: it opens with his key (the party stays this step), then
  // on through the room onto the chest.
  GridCell c = f.adversary;
  for (const int key : toChest) {
    c.x += key == kWest ? -1 : key == kEast ? 1 : 0;
    c.y += key == kNorth ? -1 : key == kSouth ? 1 : 0;
    if (c.x == f.door.x && c.y == f.door.y) {
      tap(key, kStepFrames);
      dump("opened.txt");
    }
    step(key);
  }
  frame += 200;
  for (int i = 0; i < 6; ++i) tap(kEnter, 100);
  dump("ending.txt");

  const fs::path scriptFile = folder.Path() / "script.txt";
  std::ofstream(scriptFile) << script.str();
  const ProgramResult r = RunBuiltProgram("orv-run", {"--edition", GetParam(), "--game", game.string(), "--frames",
                                                      std::to_string(frame + 20), "--new-game", code + ":2", "--input",
                                                      scriptFile.string()});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(r.output.find("ignored"), std::string::npos) << r.output;

  const std::string stairs = ReadAll(out / "stairs.txt"), beside = ReadAll(out / "beside.txt"),
                    won = ReadAll(out / "won.txt"), ending = ReadAll(out / "ending.txt");
  const auto where = [](const std::string& d) { return LineOf(d, "scene "); };
  const auto cellText = [](GridCell c) { return " at " + std::to_string(c.x) + "," + std::to_string(c.y); };
  const std::string floor0 = "dungeon " + std::to_string(FinalDungeonIndex) + " floor 0";
  EXPECT_NE(where(stairs).find(floor0 + cellText(f.stairs)), std::string::npos) << where(stairs);
  GridCell approach = f.adversary;
  approach.x -= toHim.back() == kWest ? -1 : toHim.back() == kEast ? 1 : 0;
  approach.y -= toHim.back() == kNorth ? -1 : toHim.back() == kSouth ? 1 : 0;
  EXPECT_NE(where(beside).find(floor0 + cellText(approach)), std::string::npos) << where(beside);
  // The adversary still stands (4/4) beside the way.
  EXPECT_NE(LineOf(beside, " 1 adversary").find(" state 4/4 "), std::string::npos) << beside;
  EXPECT_EQ(HeldKeys(beside), 0);
  // Won: he is gone (1/11), the party stands on his cell and holds the key
  // of the door.
  EXPECT_NE(where(won).find(floor0 + cellText(f.adversary)), std::string::npos) << where(won);
  EXPECT_NE(LineOf(won, " 1 adversary").find("state 1/11"), std::string::npos) << LineOf(won, " 1 adversary");
  EXPECT_EQ(HeldKeys(won), 1);
  EXPECT_NE(LineOf(won, "key " + std::to_string(f.key) + " ").find(" state 1 "), std::string::npos)
      << LineOf(won, "key " + std::to_string(f.key) + " ");
  // The door opened with it, the party still before it; then the chest
  // reached: the ending.
  const std::string opened = ReadAll(out / "opened.txt");
  EXPECT_NE(LineOf(opened, "lock " + std::to_string(f.lock) + " ").find(" state 255"), std::string::npos)
      << LineOf(opened, "lock " + std::to_string(f.lock) + " ");
  EXPECT_NE(LineOf(opened, "key " + std::to_string(f.key) + " ").find(" state 2 "), std::string::npos)
      << LineOf(opened, "key " + std::to_string(f.key) + " ");
  EXPECT_EQ(where(opened).find(cellText(f.door)), std::string::npos) << where(opened);
  EXPECT_EQ(where(ending).rfind("scene 2000,", 0), 0u) << where(ending);
}

INSTANTIATE_TEST_SUITE_P(Editions, FinalFloorRun, ::testing::Values("deluxe", "standard"));

}  // namespace final_floor
}  // namespace
