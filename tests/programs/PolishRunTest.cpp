// Small whole-program checks of what the screen shows after the game state
// changed: the top bar's gold after a dungeon chest's gold is announced.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/PngWriter.h"
#include "support/ProgramRun.h"
#include "support/StateDump.h"

namespace {

// A gold chest (type 80, never monsters) of floor f of dungeon n of the
// sample scenario 1,2,3,4,5 at difficulty 1, a floor cell beside it and the
// key of the step onto it (K south, U west, O east, 8 north).
struct ChestApproach {
  int chestX = -1, chestY = -1, x = -1, y = -1, key = 0;
};

ChestApproach FindChest(const SampleGame& game, int n, int f) {
  const std::string nf = std::to_string(n) + "," + std::to_string(f);
  const ProgramResult r = game.Scenario({"--code", "1,2,3,4,5", "--difficulty", "1", "--cells", nf});
  ChestApproach a;
  if (r.exitCode != 0) return a;
  const std::vector<std::string> grid = FloorGrid(r.output, n, f);
  const std::size_t at = r.output.find("[cells dungeon ");
  if (at == std::string::npos) return a;
  std::istringstream cells(r.output.substr(r.output.find('\n', at) + 1));
  int x = 0, y = 0, type = 0;
  std::string kind;
  const struct {
    int dx, dy, key;
  } sides[] = {{-1, 0, 'O'}, {0, -1, 'K'}, {1, 0, 'U'}, {0, 1, '8'}};
  while (cells >> x >> y >> kind >> type) {
    if (kind != "chest" || type != 80) continue;
    for (const auto& s : sides) {
      const int bx = x + s.dx, by = y + s.dy;
      if (by >= 0 && by < static_cast<int>(grid.size()) && bx >= 0 && bx < static_cast<int>(grid[by].size()) &&
          grid[by][bx] == '.')
        return {x, y, bx, by, s.key};
    }
  }
  return a;
}

// The top bar's gold line (x 776 on, y 0-31) of a 1024 x 768 picture.
std::string GoldLine(const std::string& rgb) {
  std::string out;
  for (int y = 0; y < 32; ++y) out += rgb.substr((static_cast<std::size_t>(y) * 1024 + 776) * 3, (1024 - 776) * 3);
  return out;
}

// The standard edition's first floor of dungeon 1 holds gold chests: the
// gold is announced first and added when the line has been read, and the top
// bar shows the new sum from then on.
TEST(PolishRun, TheTopBarShowsTheGoldAChestGave) {
  SampleGame game;
  ASSERT_TRUE(game.Write("standard"));
  const int n = 1, f = 0;
  const ChestApproach c = FindChest(game, n, f);
  ASSERT_GE(c.x, 0);
  constexpr int kEnter = 13, kEnd = 600;
  InputScript s;
  s.At(100, "test warp dungeon " + std::to_string(n) + " " + std::to_string(f) + " " + std::to_string(c.x) + " " +
                std::to_string(c.y));
  s.At(130, game.DumpLine("before.txt"));
  s.TapAt(140, c.key);
  for (const int frame : {300, 360, 420}) s.TapAt(frame, kEnter);
  s.At(kEnd, game.DumpLine("after.txt"));
  const char* const shots[] = {"start", "told", "added"};
  s.ShotAt(135, shots[0]);
  s.ShotAt(250, shots[1]);
  s.ShotAt(590, shots[2]);
  const OrvRun r =
      game.Run({"--frames", std::to_string(kEnd + 20), "--new-game", kSampleNewGame, "--no-encounters"}, s);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const int goldBefore = std::stoi(LineOf(game.Read("before.txt"), "gold ").substr(5));
  const int goldAfter = std::stoi(LineOf(game.Read("after.txt"), "gold ").substr(5));
  ASSERT_GT(goldAfter, goldBefore);
  std::string line[3];
  for (int i = 0; i < 3; ++i) {
    std::string rgb;
    int w = 0, h = 0;
    ASSERT_TRUE(plat::ReadPngRgb(r.Shot(shots[i]).string(), rgb, w, h));
    ASSERT_EQ(rgb.size(), 1024u * 768u * 3u);
    line[i] = GoldLine(rgb);
  }
  EXPECT_EQ(line[1], line[0]) << "the gold is added once its line has been read";
  EXPECT_NE(line[2], line[0]) << "the top bar still shows the gold from before the chest";
}

}  // namespace
