// The final tower climbed as a player climbs it, through orv-run. The party
// comes in at the tower's entrance (a warp onto the cell where the tower
// lets it in) and walks by keys. The next floor up has a locked door
// before its stairs, and the door's key lies loose on the entrance floor:
// it comes to the party only after a battle there in which a kind that
// carries keys falls. So the party walks to and fro along a corridor of the
// entrance floor until the groups that appear beside it are met, each
// battle fought by the units on their own ("行動"), and the key is handed
// out after one of them. Then up the stairs, to the door, into it (it
// opens with the key), through it and up the stairs behind it. Every cell
// comes from orv-scenario's dump of the same scenario; `test dump` between
// the stages shows where the party is, the battles and the keys.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <queue>
#include <string>
#include <utility>
#include <vector>

#include "support/KeyCodes.h"
#include "support/ProgramRun.h"
#include "support/StateDump.h"
#include "world/records/DungeonRecord.h"

namespace {
namespace tower_climb {

using keycode::kEast;
using keycode::kEnter;
using keycode::kKeypad1;
using keycode::kKeypad7;
using keycode::kNorth;
using keycode::kSouth;
using keycode::kWest;

constexpr int kTowerType = 4;
constexpr int kLooseKeyMark = 32;  // a key handed out after a battle on its floor

// A group may be met on any step, and its battle stops the walk. Every move
// leaves room for one battle and what follows it (the lines of the gold and
// experience, the window of a key won); a move along a corridor holds its
// key down a while, lets it up and presses it again, so that the walk goes
// on after a battle. In each pause keypad 1 (the battle's "行動": the units
// act on their own until it is over) and Enter (which closes the window of
// a key won) are pressed; on the field keypad 1 does nothing, and Enter is
// pressed only where the party cannot stand on stairs (it would take them).
// A battle takes no order while a walking key is in use, so keypad 1 comes
// only once every key has been up for longer than the battle waits.
constexpr int kMoveFrames = 1500;
constexpr int kCellFrames = 10;    // a held key walks a cell in about 8 frames
constexpr int kHoldChunk = 60;     // the walking key down this long,
constexpr int kQuietFrames = 45;   // then up this long before keypad 1,
constexpr int kAfterOrder = 20;    // and Enter and the next hold this long after it
constexpr int kPressEvery = 60;
constexpr int kMenuAfterStep = 300;  // a battle met by a single step opens its menu by then
constexpr int kSettle = 330;         // a member's word on a trap beside the way closes by itself
// The patrol: to and fro along the corridor, each way held this long, and
// a dump this often (a battle's scene lasts longer).
constexpr int kSweepFrames = 400;
constexpr int kSweeps = 10;
constexpr int kPatrolDumpEvery = 200;

struct Floor {
  std::vector<std::string> rows;
  GridCell back, onward, door;
  int lock = -1;
};

char At(const Floor& f, GridCell c) {
  if (c.y < 0 || c.y >= static_cast<int>(f.rows.size()) || c.x < 0 || c.x >= static_cast<int>(f.rows[c.y].size()))
    return '#';
  return f.rows[c.y][c.x];
}
// Floor and stairs: what a walk may cross (the stairs are taken only by
// a key of their own).
bool Walkable(char c) { return c == '.' || c == '<' || c == '>' || c == 'X'; }

GridCell CellAfter(const std::string& line, const std::string& word) {
  GridCell c;
  const auto at = line.find(word);
  if (at != std::string::npos && std::sscanf(line.c_str() + at + word.size(), "%d,%d", &c.x, &c.y) != 2) c = {};
  return c;
}
int NumberAfter(const std::string& line, const std::string& word) {
  int n = -1;
  const auto at = line.find(word);
  if (at != std::string::npos) std::sscanf(line.c_str() + at + word.size(), "%d", &n);
  return n;
}

// Floor f of the final dungeon: its grid, its stairs back (up the tower)
// and onward (down), its locked door and the door's lock.
Floor ReadFloor(const std::string& dump, int f) {
  Floor floor;
  floor.rows = FloorGrid(dump, FinalDungeonIndex, f);
  const std::string dungeon = "dungeon " + std::to_string(FinalDungeonIndex) + " id ";
  const std::string head = LineOf(dump.substr(dump.find("\n" + dungeon) + 1), "  floor " + std::to_string(f) + " ");
  floor.back = CellAfter(head, " back ");
  floor.onward = CellAfter(head, " onward ");
  if (NumberAfter(head, " exit ") == 1) {
    floor.door = CellAfter(head, " at ");
    floor.lock = NumberAfter(head, " #");
  }
  return floor;
}

// The line of a lock or a key: "lock N " / "key N ".
std::string LockLine(const std::string& dump, int lock) { return LineOf(dump, "lock " + std::to_string(lock) + " "); }
std::string KeyLine(const std::string& dump, int key) { return LineOf(dump, "key " + std::to_string(key) + " "); }

// One move of a walk: a single step (one tap; into the locked door two,
// the first opening it) or a slide, the key held until the party stands
// against rock, a closed passage or the door.
struct Move {
  bool slide = false;
  int key = 0;
  std::vector<GridCell> cells;  // the cells walked onto, the last where it ends
};

constexpr int kDx[4] = {0, 0, -1, 1}, kDy[4] = {-1, 1, 0, 0};
constexpr int kWalkKeys[4] = {kNorth, kSouth, kWest, kEast};

// The moves from `c`: a step onto a walkable neighbour or the door, and a
// slide that crosses only floor and stairs (none onto a trap, a chest, a
// warp or a pit).
std::vector<Move> MovesFrom(const Floor& f, GridCell c) {
  std::vector<Move> moves;
  for (int d = 0; d < 4; ++d) {
    const GridCell next{c.x + kDx[d], c.y + kDy[d]};
    const char t = At(f, next);
    if (Walkable(t) || t == 'E') moves.push_back({false, kWalkKeys[d], {next}});
    Move slide{true, kWalkKeys[d], {}};
    GridCell at = c;
    for (;;) {
      const GridCell n{at.x + kDx[d], at.y + kDy[d]};
      const char u = At(f, n);
      if (u == '#' || u == 'h' || u == 'E') break;
      if (!Walkable(u)) {
        slide.cells.clear();
        break;
      }
      slide.cells.push_back(at = n);
    }
    if (slide.cells.size() > 1) moves.push_back(slide);
  }
  return moves;
}

int MoveCost(const Floor& f, const Move& m) {
  return kMoveFrames * (At(f, m.cells.back()) == 'E' ? 2 : 1) + kCellFrames * static_cast<int>(m.cells.size());
}

// The cheapest walk in frames from `from` to `to`; empty when there is none.
std::vector<Move> Plan(const Floor& f, GridCell from, GridCell to) {
  const int w = f.rows.empty() ? 0 : static_cast<int>(f.rows[0].size());
  const auto index = [w](GridCell c) { return c.x + c.y * w; };
  std::vector<int> cost(f.rows.size() * static_cast<std::size_t>(w), -1);
  std::vector<std::pair<int, Move>> came(cost.size());
  using Entry = std::pair<int, int>;  // cost, cell index
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
  cost[index(from)] = 0;
  open.push({0, index(from)});
  while (!open.empty()) {
    const auto [c, i] = open.top();
    open.pop();
    if (c != cost[i]) continue;
    const GridCell at{i % w, i / w};
    if (at.x == to.x && at.y == to.y) break;
    for (Move& m : MovesFrom(f, at)) {
      const int j = index(m.cells.back());
      const int next = c + MoveCost(f, m);
      if (cost[j] >= 0 && cost[j] <= next) continue;
      cost[j] = next;
      came[j] = {i, std::move(m)};
      open.push({next, j});
    }
  }
  std::vector<Move> walk;
  if (cost[index(to)] < 0) return walk;
  for (int i = index(to); i != index(from); i = came[i].first) walk.insert(walk.begin(), came[i].second);
  return walk;
}

// The run's script: moves, the patrol and the dumps, frame by frame.
class ClimbScript {
 public:
  explicit ClimbScript(SampleGame& game) : game_(game), script_(100) {}

  InputScript& Script() { return script_; }
  void Dump(const std::string& name) { script_.Line(game_.DumpLine(name + ".txt"), 10); }

  // `key` held for `frames` in chunks; after each, with every key up long
  // enough, keypad 1 and (when `enter`) Enter; a dump every `dumpEvery`
  // frames.
  void Hold(int key, int frames, bool enter, int settle, int dumpEvery = 0, const std::string& dumpName = "") {
    const int start = script_.Frame();
    for (int t = start; t < start + frames; t += kHoldChunk + kQuietFrames + kAfterOrder) {
      script_.At(t, "key down " + std::to_string(key));
      script_.At(std::min(t + kHoldChunk, start + frames) - 1, "key up " + std::to_string(key));
      const int order = t + kHoldChunk + kQuietFrames;
      if (order >= start + frames) break;
      script_.TapAt(order, kKeypad1);
      if (enter) script_.TapAt(order + kAfterOrder / 2, kEnter);
    }
    for (int t = start + dumpEvery; dumpEvery > 0 && t < start + frames; t += dumpEvery)
      script_.At(t, game_.DumpLine(dumpName + std::to_string(dumps_++) + ".txt"));
    script_.Wait(frames + settle);
  }

  // One tap of `key`, then room for a battle met by it.
  void Step(int key, bool enter) {
    const int start = script_.Frame();
    script_.TapAt(start, key);
    for (int i = 0; i < 3; ++i) script_.TapAt(start + kMenuAfterStep + i * kPressEvery, kKeypad1);
    for (int i = 0; enter && i < 3; ++i) script_.TapAt(start + kMenuAfterStep + (3 + 2 * i) * kPressEvery, kEnter);
    script_.Wait(kMoveFrames);
  }

  // The moves of a walk on floor `f` from `from`; a dump named `opened`
  // after the tap that opens the door.
  void Walk(const Floor& f, GridCell from, const std::vector<Move>& walk) {
    GridCell at = from;
    for (const Move& m : walk) {
      bool plain = At(f, at) == '.';
      for (const GridCell& c : m.cells) plain = plain && (At(f, c) == '.' || At(f, c) == 'E');
      if (m.slide) {
        Hold(m.key, kCellFrames * static_cast<int>(m.cells.size()) + kMoveFrames, plain, kSettle);
      } else if (At(f, m.cells.back()) == 'E') {
        Step(m.key, plain);
        Dump("opened");
        Step(m.key, plain);
      } else {
        Step(m.key, plain);
      }
      at = m.cells.back();
    }
  }

  int Dumps() const { return dumps_; }

 private:
  SampleGame& game_;
  InputScript script_;
  int dumps_ = 0;
};

// A scenario per edition whose entrance floor is short to walk, with the
// patrol's corridor there: floor cells from one rock to the other.
struct Climb {
  const char* code;
  int difficulty;
  GridCell patrolFrom, patrolTo;
};
Climb ClimbOf(bool deluxe) {
  return deluxe ? Climb{"38,44,9,10,69", 3, {22, 1}, {22, 5}} : Climb{"97,74,78,30,15", 3, {1, 19}, {5, 19}};
}

using TowerClimbRun = SampleGameTest;

TEST_P(TowerClimbRun, TheFirstLockedDoorOpensWithTheKeyWonInABattleOnTheFloorBefore) {
  const Climb climb = ClimbOf(Deluxe());
  const ProgramResult scenario =
      game.Scenario({"--code", climb.code, "--difficulty", std::to_string(climb.difficulty)});
  ASSERT_EQ(scenario.exitCode, 0) << scenario.output;
  const std::string& dump = scenario.output;
  const std::string tower = LineOf(dump, "dungeon " + std::to_string(FinalDungeonIndex) + " id ");
  ASSERT_EQ(NumberAfter(tower, " type "), kTowerType) << tower;
  // The party comes in on the last of the arrival floors, on its stairs
  // onward (down and out); it climbs by the stairs back.
  const int floors = NumberAfter(tower, " floors ");
  const int entrance = std::min(NumberAfter(tower, " arrival "), floors) - 1;
  ASSERT_GE(entrance, 2) << tower;
  const Floor first = ReadFloor(dump, entrance), second = ReadFloor(dump, entrance - 1),
              third = ReadFloor(dump, entrance - 2);
  ASSERT_LT(first.lock, 0) << "the entrance floor has a locked door";
  ASSERT_GE(second.lock, 0) << "the floor above the entrance has no locked door";
  ASSERT_GE(second.door.x, 0);
  const int key = NumberAfter(LockLine(dump, second.lock), " key ");
  const std::string keyLine = KeyLine(dump, key);
  ASSERT_EQ(NumberAfter(keyLine, " dungeon "), FinalDungeonIndex) << keyLine;
  ASSERT_EQ(NumberAfter(keyLine, " floor "), entrance) << keyLine;
  ASSERT_EQ(NumberAfter(keyLine, " mark "), kLooseKeyMark) << keyLine;

  // The patrol's corridor: floor from one rock to the other, in a line.
  const int dx = climb.patrolTo.x > climb.patrolFrom.x ? 1 : 0, dy = 1 - dx;
  ASSERT_EQ(At(first, {climb.patrolFrom.x - dx, climb.patrolFrom.y - dy}), '#');
  ASSERT_EQ(At(first, {climb.patrolTo.x + dx, climb.patrolTo.y + dy}), '#');
  std::vector<GridCell> corridor;
  for (GridCell c = climb.patrolFrom; c.x <= climb.patrolTo.x && c.y <= climb.patrolTo.y; c.x += dx, c.y += dy) {
    ASSERT_EQ(At(first, c), '.') << c.x << "," << c.y;
    corridor.push_back(c);
  }
  const int back = dx == 1 ? kWest : kNorth, forth = dx == 1 ? kEast : kSouth;
  // To the corridor: the cheapest walk to any of its cells.
  std::vector<Move> toCorridor;
  int bestCost = 0;
  for (const GridCell& c : corridor) {
    std::vector<Move> walk = Plan(first, first.onward, c);
    int cost = 0;
    for (const Move& m : walk) cost += MoveCost(first, m);
    if (!walk.empty() && (toCorridor.empty() || cost < bestCost)) {
      toCorridor = std::move(walk);
      bestCost = cost;
    }
  }
  ASSERT_FALSE(toCorridor.empty()) << "the corridor cannot be walked to";
  const std::vector<Move> toStairs = Plan(first, climb.patrolTo, first.back);
  ASSERT_FALSE(toStairs.empty()) << "the stairs cannot be walked to from the corridor";
  const std::vector<Move> throughTheDoor = Plan(second, second.onward, second.back);
  ASSERT_FALSE(throughTheDoor.empty()) << "the stairs behind the door cannot be walked to";
  bool byTheDoor = false;
  for (const Move& m : throughTheDoor) byTheDoor = byTheDoor || At(second, m.cells.back()) == 'E';
  ASSERT_TRUE(byTheDoor) << "the way up does not pass the locked door";

  ClimbScript s(game);
  s.Script().Line("test warp dungeon " + std::to_string(FinalDungeonIndex) + " " + std::to_string(entrance) + " " +
                      std::to_string(first.onward.x) + " " + std::to_string(first.onward.y),
                  20);
  s.Script().Line("test level 99", 20);
  s.Dump("entrance");
  s.Walk(first, first.onward, toCorridor);
  for (int i = 0; i < kSweeps; ++i) {
    s.Hold(back, kSweepFrames, true, 0, kPatrolDumpEvery, "patrol-");
    s.Hold(forth, kSweepFrames, true, 0, kPatrolDumpEvery, "patrol-");
  }
  // A battle in the last sweep may have cut it short: on to the end.
  s.Hold(forth, kMoveFrames + kCellFrames * static_cast<int>(corridor.size()), true, kSettle);
  s.Walk(first, climb.patrolTo, toStairs);
  s.Dump("stairs");
  s.Script().Tap(kKeypad7, 100);  // up the stairs
  s.Dump("up");
  s.Walk(second, second.onward, throughTheDoor);
  s.Script().Tap(kKeypad7, 100);
  s.Dump("above");
  const OrvRun run =
      game.Run({"--frames", std::to_string(s.Script().Frame() + 20), "--new-game",
                std::string(climb.code) + ":" + std::to_string(climb.difficulty)},
               s.Script());
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(run.output.find("ignored"), std::string::npos) << run.output;

  const auto where = [](const std::string& d) { return LineOf(d, "scene "); };
  const auto on = [](int f, GridCell c) {
    return "dungeon " + std::to_string(FinalDungeonIndex) + " floor " + std::to_string(f) + " at " + std::to_string(c.x) +
           "," + std::to_string(c.y);
  };
  const auto keyState = [key](const std::string& d) { return NumberAfter(KeyLine(d, key), " state "); };
  const std::string start = game.Read("entrance.txt");
  EXPECT_NE(where(start).find(on(entrance, first.onward)), std::string::npos) << where(start);
  EXPECT_EQ(keyState(start), 0);
  // On the entrance floor throughout the patrol, and the key held from a
  // dump on, by then a battle won (gold comes only from battles there: the
  // corridor holds no chest).
  const auto gold = [](const std::string& d) { return NumberAfter(LineOf(d, "gold "), "gold "); };
  int firstHeld = -1;
  for (int i = 0; i < s.Dumps(); ++i) {
    const std::string d = game.Read("patrol-" + std::to_string(i) + ".txt");
    EXPECT_NE(where(d).find(" floor " + std::to_string(entrance) + " at "), std::string::npos) << i << ": " << where(d);
    if (firstHeld < 0 && keyState(d) == 1) {
      firstHeld = i;
      EXPECT_GT(gold(d), gold(start)) << "the key came without a battle won";
    }
    if (firstHeld >= 0) {
      EXPECT_EQ(keyState(d), 1) << i;
    }
  }
  ASSERT_GE(firstHeld, 0) << "the key was not won in " << kSweeps << " sweeps of the corridor";
  const std::string stairs = game.Read("stairs.txt"), up = game.Read("up.txt"), opened = game.Read("opened.txt"),
                    above = game.Read("above.txt");
  EXPECT_NE(where(stairs).find(on(entrance, first.back)), std::string::npos) << where(stairs);
  EXPECT_NE(where(up).find(on(entrance - 1, second.onward)), std::string::npos) << where(up);
  EXPECT_EQ(keyState(up), 1);
  EXPECT_EQ(NumberAfter(LockLine(up, second.lock), " state "), 0) << LockLine(up, second.lock);
  // Walked into, the door opens with the key (used up); the party still
  // stands before it.
  EXPECT_EQ(NumberAfter(LockLine(opened, second.lock), " state "), 255) << LockLine(opened, second.lock);
  EXPECT_EQ(keyState(opened), 2);
  EXPECT_EQ(where(opened).find(on(entrance - 1, second.door)), std::string::npos) << where(opened);
  EXPECT_NE(where(opened).find(" floor " + std::to_string(entrance - 1) + " at "), std::string::npos)
      << where(opened);
  // Through it and up the stairs behind it.
  EXPECT_NE(where(above).find(on(entrance - 2, third.onward)), std::string::npos) << where(above);
}

INSTANTIATE_TEST_SUITE_P(Editions, TowerClimbRun, ::testing::Values("deluxe", "standard"));

}  // namespace tower_climb
}  // namespace
