// Small whole-program checks of what the screen shows after the game state
// changed: the top bar's gold after a dungeon chest's gold is announced.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/PngWriter.h"
#include "support/RunProgram.h"
#include "support/StateDump.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// A gold chest (type 80, never monsters) of floor f of dungeon n of the
// sample scenario 1,2,3,4,5 at difficulty 1, a floor cell beside it and the
// key of the step onto it (K south, U west, O east, 8 north).
struct ChestApproach {
  int chestX = -1, chestY = -1, x = -1, y = -1, key = 0;
};

ChestApproach FindChest(const fs::path& game, const char* edition, int n, int f) {
  const std::string nf = std::to_string(n) + "," + std::to_string(f);
  const ProgramResult r = RunBuiltProgram("orv-scenario", {"--edition", edition, "--game", game.string(), "--code",
                                                           "1,2,3,4,5", "--difficulty", "1", "--cells", nf});
  ChestApproach a;
  if (r.exitCode != 0) return a;
  // The floor's grid rows ('.' a floor cell).
  std::vector<std::string> grid;
  {
    std::istringstream in(r.output);
    std::string line;
    bool inDungeon = false, inFloor = false;
    while (std::getline(in, line)) {
      if (line.rfind("dungeon ", 0) == 0) inDungeon = line.rfind("dungeon " + std::to_string(n) + " id ", 0) == 0;
      else if (line.rfind("  floor ", 0) == 0)
        inFloor = inDungeon && line.rfind("  floor " + std::to_string(f) + " ", 0) == 0;
      else if (line.rfind("    ", 0) == 0 && inFloor) grid.push_back(line.substr(4));
      else if (line.rfind("[", 0) == 0) inDungeon = inFloor = false;
    }
  }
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
  TempFolder folder;
  const fs::path game = folder.Path() / "game";
  const ProgramResult data = RunBuiltProgram("orv-sample-data", {"--edition", "standard", "--out", game.string()});
  ASSERT_EQ(data.exitCode, 0) << data.output;
  const int n = 1, f = 0;
  const ChestApproach c = FindChest(game, "standard", n, f);
  ASSERT_GE(c.x, 0);
  constexpr int kEnter = 13, kEnd = 600;
  const fs::path before = folder.Path() / "before.txt", after = folder.Path() / "after.txt";
  std::ofstream(folder.Path() / "step.txt")
      << "100 test warp dungeon " << n << " " << f << " " << c.x << " " << c.y << "\n130 test dump "
      << before.string() << "\n140 key tap " << c.key << "\n300 key tap " << kEnter << "\n360 key tap " << kEnter
      << "\n420 key tap " << kEnter << "\n" << kEnd << " test dump " << after.string() << "\n";
  const struct {
    int frame;
    const char* name;
  } shots[] = {{135, "start.png"}, {250, "told.png"}, {590, "added.png"}};
  std::vector<std::string> args = {"--edition", "standard", "--game", game.string(), "--frames",
                                   std::to_string(kEnd + 20), "--new-game", "1,2,3,4,5:1", "--no-encounters",
                                   "--input", (folder.Path() / "step.txt").string()};
  for (const auto& s : shots) args.insert(args.end(), {"--shot", std::to_string(s.frame) + ":" + (folder.Path() / s.name).string()});
  const ProgramResult r = RunBuiltProgram("orv-run", args);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const int goldBefore = std::stoi(LineOf(ReadAll(before), "gold ").substr(5));
  const int goldAfter = std::stoi(LineOf(ReadAll(after), "gold ").substr(5));
  ASSERT_GT(goldAfter, goldBefore);
  std::string line[3];
  for (int i = 0; i < 3; ++i) {
    std::string rgb;
    int w = 0, h = 0;
    ASSERT_TRUE(plat::ReadPngRgb((folder.Path() / shots[i].name).string(), rgb, w, h));
    ASSERT_EQ(rgb.size(), 1024u * 768u * 3u);
    line[i] = GoldLine(rgb);
  }
  EXPECT_EQ(line[1], line[0]) << "the gold is added once its line has been read";
  EXPECT_NE(line[2], line[0]) << "the top bar still shows the gold from before the chest";
}

}  // namespace
