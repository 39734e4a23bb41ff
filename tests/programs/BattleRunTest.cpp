// Battles of the whole program and of the battle driver: orv-run's battle
// test start and orv-battle over the sample game folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/display/GoldenFrame.h"
#include "platform/PngWriter.h"
#include "support/RunProgram.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

class BattleRun : public ::testing::TestWithParam<const char*> {
 protected:
  fs::path MakeGame(const TempFolder& folder) {
    const fs::path game = folder.Path() / "game";
    const ProgramResult data = RunBuiltProgram("orv-sample-data", {"--edition", GetParam(), "--out", game.string()});
    EXPECT_EQ(data.exitCode, 0) << data.output;
    return game;
  }
};

TEST_P(BattleRun, TheFieldsFightAndMeetingProtocolsRunABattleToItsEnd) {
  TempFolder folder;
  const fs::path game = MakeGame(folder);
  for (const char* battle : {"0,world", "4,town", "1,dungeon", "meet,world"}) {
    const ProgramResult r =
        RunBuiltProgram("orv-run", {"--edition", GetParam(), "--game", game.string(), "--frames", "100000",
                                    "--new-game", "1,2,3,4,5:1", "--battle", battle, "--party", "300,301"});
    EXPECT_EQ(r.exitCode, 0) << battle << "\n" << r.output;
    EXPECT_NE(r.output.find("battle test: outcome "), std::string::npos) << battle << "\n" << r.output;
  }
}

TEST_P(BattleRun, BadBattleOptionsAreRefused) {
  TempFolder folder;
  for (const char* bad : {"7,world", "0,sea", "17,world", "meet", "0,town,9999"}) {
    const ProgramResult r = RunBuiltProgram("orv-run", {"--edition", GetParam(), "--game", folder.Path().string(),
                                                        "--new-game", "1,2,3,4,5:1", "--battle", bad});
    EXPECT_EQ(r.exitCode, 2) << bad << "\n" << r.output;
  }
  const ProgramResult noGame =
      RunBuiltProgram("orv-run", {"--edition", GetParam(), "--game", folder.Path().string(), "--battle", "0,world"});
  EXPECT_EQ(noGame.exitCode, 2) << noGame.output;
  for (const char* frame : {"0", "x", "-5"}) {
    const ProgramResult r =
        RunBuiltProgram("orv-run", {"--edition", GetParam(), "--game", folder.Path().string(), "--new-game",
                                    "1,2,3,4,5:1", "--battle", "0,world", "--battle-frame", frame});
    EXPECT_EQ(r.exitCode, 2) << frame << "\n" << r.output;
  }
  const ProgramResult frameAlone = RunBuiltProgram(
      "orv-run", {"--edition", GetParam(), "--game", folder.Path().string(), "--new-game", "1,2,3,4,5:1",
                  "--battle-frame", "300"});
  EXPECT_EQ(frameAlone.exitCode, 2) << frameAlone.output;
}

TEST_P(BattleRun, TheDriverPrintsTheSameBytesForTheSameArguments) {
  TempFolder folder;
  const fs::path game = MakeGame(folder);
  const std::vector<std::string> args = {"--edition", GetParam(), "--game", game.string(), "--code", "3,1,4,1,5",
                                         "--difficulty", "1", "--place", "dungeon", "--kind", "3", "--battles", "30",
                                         "--seed", "77"};
  const ProgramResult a = RunBuiltProgram("orv-battle", args);
  const ProgramResult b = RunBuiltProgram("orv-battle", args);
  EXPECT_EQ(a.exitCode, 0) << a.output;
  EXPECT_EQ(a.output, b.output);
  EXPECT_NE(a.output.find("summary: 30 battles"), std::string::npos) << a.output;
  EXPECT_EQ(RunBuiltProgram("orv-battle", {"--edition", GetParam(), "--game", game.string(), "--kind", "7"}).exitCode,
            2);
}

// The player's battle: a script of key taps or clicks, one action every six
// frames from frame 100, when the main menu has opened (or from a later
// frame, after actions in the field).
class BattleScript {
 public:
  explicit BattleScript(int start = 100) : frame_(start) {}
  void Key(int vk) {
    text_ << frame_ << " key tap " << vk << "\n";
    frame_ += 6;
  }
  void Click(int x, int y) {
    text_ << frame_ << " move " << x << " " << y << "\n" << frame_ + 1 << " mouse click left " << x << " " << y << "\n";
    frame_ += 6;
  }
  // A shot just before the next action.
  void Shot(const std::string& name) { shots_.push_back({frame_ - 1, name}); }
  void Wait(int frames) { frame_ += frames; }
  int Frame() const { return frame_; }
  std::string Text() const { return text_.str(); }
  const std::vector<std::pair<int, std::string>>& Shots() const { return shots_; }

 private:
  std::ostringstream text_;
  int frame_;
  std::vector<std::pair<int, std::string>> shots_;
};

constexpr int Keypad0 = 96;
int Row(int row) { return 32 + 96 * row + 12; }
constexpr int RowY = 628;

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs the battle against one monster of template 1 with the script; checks
// the win, the companion who withdrew and the frames, and that a second run
// gives the same frames.
void PlayBattle(const char* edition, const fs::path& game, const TempFolder& folder, const BattleScript& script,
                const std::string& name, const std::vector<std::string>& extraArgs = {}) {
  const fs::path input = folder.Path() / (name + ".txt");
  std::ofstream(input) << script.Text();
  std::string outputs[2];
  for (int run = 0; run < 2; ++run) {
    std::vector<std::string> args = {"--edition", edition, "--game", game.string(), "--frames", "30000",
                                     "--new-game", "1,2,3,4,5:1", "--battle", "0,world,1", "--party", "300,301",
                                     "--input", input.string()};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    for (const auto& [frame, shot] : script.Shots())
      args.insert(args.end(), {"--shot", std::to_string(frame) + ":" +
                                             (folder.Path() / (name + std::to_string(run) + shot + ".png")).string()});
    const ProgramResult r = RunBuiltProgram("orv-run", args);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    outputs[run] = r.output;
  }
  EXPECT_EQ(outputs[0], outputs[1]);
  // Won; the companion in slot 1 walked off or parted, the others stand.
  EXPECT_NE(outputs[0].find("battle test: outcome 0, "), std::string::npos) << outputs[0];
  const std::size_t members = outputs[0].find("members ");
  ASSERT_NE(members, std::string::npos) << outputs[0];
  std::istringstream in(outputs[0].substr(members + 8));
  int results[3] = {};
  in >> results[0] >> results[1] >> results[2];
  EXPECT_EQ(results[0], 1) << outputs[0];
  EXPECT_TRUE(results[1] == 3 || results[1] == 16 || results[1] == 32 || results[1] == 47) << outputs[0];
  for (const auto& [frame, shot] : script.Shots()) {
    const fs::path first = folder.Path() / (name + "0" + shot + ".png");
    EXPECT_EQ(ReadBytes(first), ReadBytes(folder.Path() / (name + "1" + shot + ".png"))) << shot;
    std::string rgb;
    int w = 0, h = 0;
    ASSERT_TRUE(plat::ReadPngRgb(first.string(), rgb, w, h)) << shot;
    ExpectGolden("tests/programs/golden", std::string(edition) + "-" + name + "-" + shot, rgb);
  }
}

TEST_P(BattleRun, ThePlayerOrdersAttackMoveAndWithdrawalByKeysAndWins) {
  TempFolder folder;
  const fs::path game = MakeGame(folder);
  BattleScript keys;
  keys.Shot("main-menu");
  keys.Key(Keypad0 + 2);  // all orders
  keys.Key(Keypad0 + 1);  // attack: the only foe
  keys.Key(Keypad0 + 3);  // one unit
  keys.Key(Keypad0 + 1);  // the hero
  keys.Key(Keypad0 + 5);  // move
  keys.Key(Keypad0 + 2);  // a row down
  keys.Shot("cell-choice");
  keys.Key(Keypad0 + 0);  // decided
  keys.Key(Keypad0 + 3);  // one unit
  keys.Key(Keypad0 + 2);  // the second member
  keys.Key(Keypad0 + 3);  // withdraw
  keys.Shot("withdraw");
  keys.Key(Keypad0 + 4);  // west
  keys.Key(Keypad0 + 1);  // act
  keys.Key(Keypad0 + 9);  // (nothing: the turns run)
  keys.Shot("turns");
  PlayBattle(GetParam(), game, folder, keys, "battle-keys");
}

TEST_P(BattleRun, ThePlayerOrdersTheSameBattleByMouse) {
  if (std::string(GetParam()) != "deluxe") GTEST_SKIP() << "the standard edition's default control mode is the keys";
  TempFolder folder;
  const fs::path game = MakeGame(folder);
  BattleScript mouse;
  mouse.Click(Row(2), RowY);  // all orders
  mouse.Click(Row(1), RowY);  // attack
  mouse.Click(54, 700);       // the hero's portrait
  mouse.Shot("unit-menu");
  mouse.Click(Row(5), RowY);  // move
  mouse.Click(300, 450);      // a free cell
  mouse.Click(254, 700);      // the second member's portrait
  mouse.Click(Row(3), RowY);  // withdraw
  mouse.Click(Row(2), RowY);  // west
  mouse.Click(Row(1), RowY);  // act
  mouse.Shot("turns");
  PlayBattle(GetParam(), game, folder, mouse, "battle-mouse");
}

// The standard player switches to the mouse in the camp's settings, tries
// F12 in the field (back to the keys: the camp opens by its key; again: the
// mouse) and then fights the same battle by mouse.
TEST_P(BattleRun, TheStandardPlayerChoosesTheMouseInTheSettingsAndFightsByMouse) {
  if (std::string(GetParam()) != "standard") GTEST_SKIP() << "the deluxe F12 cycles three modes";
  TempFolder folder;
  const fs::path game = MakeGame(folder);
  constexpr int F12 = 123;
  BattleScript script(120);
  script.Key(Keypad0 + 9);  // the camp
  script.Wait(40);
  script.Key(Keypad0 + 7);  // 設定
  script.Wait(40);
  for (int row = 0; row < 5; ++row) script.Key(Keypad0 + 2);  // down to 操作切り替え
  script.Key(Keypad0 + 6);                                     // マウス
  script.Shot("settings");
  script.Key(Keypad0 + 9);  // leave the page: the mouse from now on
  script.Wait(40);
  script.Click(470, 418);  // キャンプ終了, by mouse
  script.Wait(60);
  script.Key(F12);  // the keys
  script.Wait(10);
  script.Key(Keypad0 + 9);  // the camp opens by its key
  script.Wait(40);
  script.Shot("camp-by-keys");
  script.Key(Keypad0 + 9);
  script.Wait(60);
  script.Key(F12);  // the mouse again
  script.Wait(10);
  const int battleFrame = script.Frame();
  script.Wait(100);  // the battle's main menu
  script.Click(Row(2), RowY);  // all orders
  script.Click(Row(1), RowY);  // attack
  script.Click(54, 700);       // the hero's portrait
  script.Shot("unit-menu");
  script.Click(Row(5), RowY);  // move
  script.Click(300, 450);      // a free cell
  script.Click(254, 700);      // the second member's portrait
  script.Click(Row(3), RowY);  // withdraw
  script.Click(Row(2), RowY);  // west
  script.Click(Row(1), RowY);  // act
  script.Shot("turns");
  PlayBattle(GetParam(), game, folder, script, "settings-mouse",
             {"--battle-frame", std::to_string(battleFrame), "--no-encounters"});
}

INSTANTIATE_TEST_SUITE_P(Editions, BattleRun, ::testing::Values("deluxe", "standard"));

}  // namespace
