// A new game made after another one was played in the same run is the game
// the same keys make in a fresh run, through orv-run, both editions: in one
// run scenario A is made and played (a companion joins, an item, gold,
// days pass, a town and a dungeon visited; deluxe: the trip into the second
// world), the game is quit to the title and scenario B is made with the
// wizard and played; a fresh run makes and plays only B. B's slot files,
// its state on the field and orv-scenario's dump of the slot are the same
// bytes in both.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "support/ProgramRun.h"
#include "support/StateDump.h"
#include "support/KeyCodes.h"

namespace {

namespace fs = std::filesystem;

using keycode::kEnter;
constexpr const char* kCodeA = "1,2,3,4,5";
constexpr int kItemRow = 10;

// The slot B is made in ("3"), another than A's.
constexpr int kSlotKey = 3;
constexpr int kSlot = kSlotKey - 1;

class NewGameAfterPlayRun : public SampleGameTest {};

// The first walkable cell ('.') of a grid, as "X Y"; empty when none.
std::string FirstWalkableAsText(const std::vector<std::string>& rows) {
  for (std::size_t y = 0; y < rows.size(); ++y)
    if (const std::size_t x = rows[y].find('.'); x != std::string::npos)
      return std::to_string(x) + " " + std::to_string(y);
  return {};
}

// From the running frame: B made with the wizard in slot kSlotKey, chosen
// at the scenario selection, its introduction played through, the deluxe
// summoning answered, and its state dumped on the field into `dump`.
void MakeAndPlayB(InputScript& s, const SampleGame& game, const std::string& dump) {
  AddScenarioMaking(s, kSlotKey);
  s.Wait(290);  // the new slot flashes
  s.Tap(Pad(kSlotKey));
  if (game.Deluxe()) AnswerSummoning(s, s.Frame() + 3300);
  s.Wait(game.Deluxe() ? 4300 : 4000);
  s.Line(game.DumpLine(dump), 10);
}

// The lines of `a` that `b` lacks and the other way round, at most a few.
std::string LinesApart(const std::string& a, const std::string& b) {
  std::multiset<std::string> left, right;
  std::istringstream ia(a), ib(b);
  for (std::string line; std::getline(ia, line);) left.insert(line);
  for (std::string line; std::getline(ib, line);) right.insert(line);
  std::string out;
  int shown = 0;
  for (const auto& [from, other, mark] : {std::tuple{&left, &right, "- "}, std::tuple{&right, &left, "+ "}})
    for (const std::string& line : *from)
      if (other->count(line) < from->count(line) && ++shown <= 20) out += mark + line.substr(0, 160) + "\n";
  return out;
}

// B's part files of its slot, by name.
std::map<std::string, std::string> SlotParts(const SampleGame& game) {
  std::map<std::string, std::string> parts;
  const std::string prefix = "orv10" + std::to_string(kSlot);
  for (const auto& [name, bytes] : FilesUnder(game.SaveFolder()))
    if (name.rfind(prefix, 0) == 0) parts[name] = bytes;
  return parts;
}

TEST_P(NewGameAfterPlayRun, IsTheGameOfAFreshRun) {
  // A's places, from orv-scenario's dump of it.
  const ProgramResult a = game.Scenario({"--code", kCodeA, "--difficulty", "1"});
  ASSERT_EQ(a.exitCode, 0) << a.output;
  const std::string townCell = FirstWalkableAsText(TownGrid(a.output, 1));
  const std::string dungeonCell = FirstWalkableAsText(FloorGrid(a.output, 0, 0));
  ASSERT_FALSE(townCell.empty());
  ASSERT_FALSE(dungeonCell.empty());

  // A played (deluxe: its summoning answered first, as B's will be), quit
  // to the title, then B.
  InputScript s(100);
  if (Deluxe()) {
    AnswerSummoning(s, 100);
    s.Wait(600);
  }
  s.Line("test join " + std::to_string(kSampleCompanion), 1);
  s.Line("test item " + std::to_string(kItemRow), 1);
  s.Line("test gold 5000", 1);
  s.Line("test time 8000", 10);
  s.Line("test warp town 1 " + townCell, 40);
  s.Line("test warp dungeon 0 0 " + dungeonCell, 40);
  if (Deluxe()) {
    int town = -1, x = -1, y = -1;
    ASSERT_EQ(std::sscanf(LineOf(a.output, "trip state ").c_str(), "trip state %*d, return town %d at %d,%d", &town,
                          &x, &y),
              3);
    // Sent to the sage, his first offer (five lines), yes, his answer
    // (three lines): the party stands in the second world.
    s.Line("test trip 1", 1);
    s.Line("test warp town " + std::to_string(town) + " " + std::to_string(x) + " " + std::to_string(y), 58);
    for (int i = 0; i < 5; ++i) s.Tap(kEnter, i < 4 ? 30 : 40);
    s.Tap('1', 40);
    for (int i = 0; i < 3; ++i) s.Tap(kEnter, i < 2 ? 30 : 82);
    s.Line(game.DumpLine("a-away.txt"), 10);
  }
  // The camp, its travel record, "ゲーム終了", "終了".
  s.Tap(Pad(9), 40);
  s.Tap(Pad(8), 40);
  s.Tap(Pad(4), 30);
  s.Tap(Pad(1), 120);
  MakeAndPlayB(s, game, "b-after.txt");
  std::vector<std::string> args = {"--frames", std::to_string(s.Frame() + 10), "--new-game",
                                   std::string(kCodeA) + ":1", "--no-encounters"};
  // The quick-started game shows the summoning too: B's is not skipped.
  if (Deluxe()) args.push_back("--prologue");
  const OrvRun after = game.Run(args, s);
  ASSERT_EQ(after.exitCode, 0) << after.output;
  if (Deluxe()) {
    const std::string away = game.Read("a-away.txt");
    ASSERT_EQ(LineOf(away, "trip state ").rfind("trip state 4,", 0), 0u) << LineOf(away, "trip state ");
  }

  // B alone in a fresh run over a fresh game folder.
  SampleGame fresh;
  ASSERT_TRUE(fresh.Write(Edition()));
  InputScript f(10);
  f.Tap(kEnter, 30);  // the opening ends
  MakeAndPlayB(f, fresh, "b-fresh.txt");
  const OrvRun alone = fresh.Run({"--frames", std::to_string(f.Frame() + 10), "--no-encounters"}, f);
  ASSERT_EQ(alone.exitCode, 0) << alone.output;

  const std::string played = game.Read("b-after.txt");
  ASSERT_EQ(LineOf(played, "scene ").rfind("scene 6000,", 0), 0u) << LineOf(played, "scene ");
  const std::string freshPlayed = fresh.Read("b-fresh.txt");
  EXPECT_TRUE(played == freshPlayed) << LinesApart(played, freshPlayed);
  const auto parts = SlotParts(game), freshParts = SlotParts(fresh);
  ASSERT_FALSE(freshParts.empty());
  for (const auto& [name, bytes] : freshParts) {
    const auto it = parts.find(name);
    EXPECT_TRUE(it != parts.end() && it->second == bytes) << name << " differs";
  }
  EXPECT_EQ(parts.size(), freshParts.size());
  const ProgramResult loaded = game.Scenario({"--load-slot", std::to_string(kSlot)});
  ASSERT_EQ(loaded.exitCode, 0) << loaded.output;
  const ProgramResult freshLoaded = fresh.Scenario({"--load-slot", std::to_string(kSlot)});
  EXPECT_TRUE(loaded.output == freshLoaded.output) << LinesApart(loaded.output, freshLoaded.output);
}

INSTANTIATE_TEST_SUITE_P(Editions, NewGameAfterPlayRun, ::testing::Values("deluxe", "standard"));

}  // namespace
