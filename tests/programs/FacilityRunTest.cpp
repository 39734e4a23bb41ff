// The temple and the fortune teller in the whole program: a new game, a warp
// before the castle town's temple door, talk and (deluxe) information, then a
// warp before the inn's door and a fortune; golden frames of each screen and
// state dumps after each building.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/display/GoldenFrame.h"
#include "platform/PngWriter.h"
#include "support/RunProgram.h"
#include "support/StateDump.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;


class FacilityRun : public ::testing::TestWithParam<const char*> {};

// One scripted run of the new game 1,2,3,4,5 at difficulty 1: key taps, test
// commands, state dumps and golden shots at given frames.
class ScriptedRun {
 public:
  explicit ScriptedRun(const char* edition) : edition_(edition) {}
  void Tap(int frame, int vk) { script_ << frame << " key tap " << vk << "\n"; }
  void Command(int frame, const std::string& command) { script_ << frame << " test " << command << "\n"; }
  void Dump(int frame, const char* name) { Command(frame, "dump " + (folder_.Path() / name).string()); }
  void Shot(int frame, const std::string& name) { shots_.push_back({frame, name}); }
  // Writes the game folder, runs the script until `frames` and compares the
  // shots with the goldens "<edition>-facility-<name>".
  void Run(int frames) {
    const fs::path game = folder_.Path() / "game";
    const ProgramResult data = RunBuiltProgram("orv-sample-data", {"--edition", edition_, "--out", game.string()});
    ASSERT_EQ(data.exitCode, 0) << data.output;
    const fs::path scriptFile = folder_.Path() / "script.txt";
    std::ofstream(scriptFile) << script_.str();
    std::vector<std::string> args = {"--edition", edition_, "--game", game.string(), "--frames",
                                     std::to_string(frames), "--new-game", "1,2,3,4,5:1", "--no-encounters",
                                     "--input", scriptFile.string()};
    for (const auto& [frame, name] : shots_)
      args.insert(args.end(), {"--shot", std::to_string(frame) + ":" + (folder_.Path() / (name + ".png")).string()});
    const ProgramResult r = RunBuiltProgram("orv-run", args);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    for (const auto& [frame, name] : shots_) {
      std::string rgb;
      int w = 0, h = 0;
      ASSERT_TRUE(plat::ReadPngRgb((folder_.Path() / (name + ".png")).string(), rgb, w, h)) << name;
      ExpectGolden("tests/programs/golden", std::string(edition_) + "-facility-" + name, rgb);
    }
  }
  std::string Read(const char* name) const { return ReadAll(folder_.Path() / name); }

 private:
  const char* edition_;
  TempFolder folder_;
  std::ostringstream script_;
  std::vector<std::pair<int, std::string>> shots_;
};

constexpr int kKeyEnter = 13, kKeyNorth = '8';

// Scenario 1,2,3,4,5 at difficulty 1: the castle town (town 0) has the temple
// door at (5, 28) (deluxe) or (13, 19) (standard) and the inn with the
// fortune teller at (5, 10) in both editions; the party is warped onto the
// cell below a door and steps north into it.
TEST_P(FacilityRun, TempleTalkAndInformationThenAFortune) {
  const bool deluxe = std::string(GetParam()) == "deluxe";
  TempFolder folder;
  const fs::path game = folder.Path() / "game";
  const ProgramResult data = RunBuiltProgram("orv-sample-data", {"--edition", GetParam(), "--out", game.string()});
  ASSERT_EQ(data.exitCode, 0) << data.output;

  constexpr int kEnter = 13, kNorth = '8';
  std::ostringstream script;
  std::vector<std::pair<int, std::string>> shots;
  const auto tap = [&](int frame, int vk) { script << frame << " key tap " << vk << "\n"; };
  const auto dump = [&](int frame, const char* name) {
    script << frame << " test dump " << (folder.Path() / name).string() << "\n";
  };
  const std::string templeCell = deluxe ? "5 29" : "13 20";
  const std::string templeAt = deluxe ? "town 0 at 5,29" : "town 0 at 13,20";
  script << "100 test warp town 0 " << templeCell << "\n";
  tap(130, kNorth);
  shots.push_back({250, "temple-menu"});
  tap(260, '1');
  shots.push_back({290, "temple-welcome"});
  tap(300, kEnter);
  if (deluxe) {
    tap(340, '2');
    shots.push_back({370, "temple-guidance"});
    for (int f : {380, 410, 440, 470}) tap(f, kEnter);
  }
  tap(520, '9');
  dump(580, "after-temple.txt");
  script << "600 test warp town 0 5 11\n";
  tap(630, kNorth);
  tap(760, '4');
  shots.push_back({790, "fortune-offer"});
  tap(800, '1');
  shots.push_back({830, "fortune"});
  tap(840, kEnter);
  tap(880, kEnter);
  tap(920, '9');
  dump(1000, "after-inn.txt");

  const fs::path scriptFile = folder.Path() / "script.txt";
  std::ofstream(scriptFile) << script.str();
  std::vector<std::string> args = {"--edition", GetParam(), "--game", game.string(), "--frames", "1020",
                                   "--new-game", "1,2,3,4,5:1", "--no-encounters", "--input", scriptFile.string()};
  for (const auto& [frame, name] : shots)
    args.insert(args.end(), {"--shot", std::to_string(frame) + ":" + (folder.Path() / (name + ".png")).string()});
  const ProgramResult r = RunBuiltProgram("orv-run", args);
  ASSERT_EQ(r.exitCode, 0) << r.output;

  const std::string temple = ReadAll(folder.Path() / "after-temple.txt");
  EXPECT_NE(LineOf(temple, "scene 8000, location 8000").find(templeAt), std::string::npos) << temple;
  if (deluxe) {
    EXPECT_EQ(LineOf(temple, "temple words:").rfind("temple words: mission 1 (first visit 1)", 0), 0u) << temple;
  }
  const std::string inn = ReadAll(folder.Path() / "after-inn.txt");
  EXPECT_NE(LineOf(inn, "scene 8000, location 8000").find("town 0 at 5,11"), std::string::npos) << inn;
  EXPECT_EQ(LineOf(inn, "gold 0,").rfind("gold 0,", 0), 0u) << inn;  // the fortune was free
  for (const auto& [frame, name] : shots) {
    std::string rgb;
    int w = 0, h = 0;
    ASSERT_TRUE(plat::ReadPngRgb((folder.Path() / (name + ".png")).string(), rgb, w, h)) << name;
    ExpectGolden("tests/programs/golden", std::string(GetParam()) + "-facility-" + name, rgb);
  }
}

// The magic house of the castle town (door at (6, 19), standard (7, 28)):
// with 1,000 Ｇ given, the first spell of the list is bought for the party's
// belongings; the stock is made up again and the party leaves the house.
TEST_P(FacilityRun, ASpellBoughtAtTheMagicHouse) {
  const bool deluxe = std::string(GetParam()) == "deluxe";
  TempFolder folder;
  const fs::path game = folder.Path() / "game";
  const ProgramResult data = RunBuiltProgram("orv-sample-data", {"--edition", GetParam(), "--out", game.string()});
  ASSERT_EQ(data.exitCode, 0) << data.output;
  std::ostringstream script;
  const auto tap = [&](int frame, int vk) { script << frame << " key tap " << vk << "\n"; };
  script << "50 test gold 1000\n100 test warp town 0 " << (deluxe ? "6 20" : "7 29") << "\n";
  tap(130, '8');
  tap(300, '1');  // buy
  tap(400, '1');  // the first row
  tap(500, '0');  // buy it
  tap(600, '0');  // the party holds it
  tap(700, 13);
  tap(800, '9');  // back
  tap(900, '9');  // leave
  script << "1000 test dump " << (folder.Path() / "after.txt").string() << "\n";
  const fs::path scriptFile = folder.Path() / "script.txt";
  std::ofstream(scriptFile) << script.str();
  const std::string list = (folder.Path() / "list.png").string();
  const ProgramResult r =
      RunBuiltProgram("orv-run", {"--edition", GetParam(), "--game", game.string(), "--frames", "1020", "--new-game",
                                  "1,2,3,4,5:1", "--no-encounters", "--input", scriptFile.string(), "--shot",
                                  "390:" + list});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const std::string after = ReadAll(folder.Path() / "after.txt");
  EXPECT_NE(LineOf(after, "scene ").find(deluxe ? "town 0 at 6,20" : "town 0 at 7,29"), std::string::npos) << after;
  EXPECT_EQ(LineOf(after, "gold ").rfind("gold 970,", 0), 0u) << after;
  EXPECT_NE(LineOf(after, "  bag (1):").find("\"治癒\""), std::string::npos) << after;
  EXPECT_NE(LineOf(after, "  stock 2 (").find("\"治癒\""), std::string::npos) << after;  // made up again
  std::string rgb;
  int w = 0, h = 0;
  ASSERT_TRUE(plat::ReadPngRgb(list, rgb, w, h));
  ExpectGolden("tests/programs/golden", std::string(GetParam()) + "-facility-magic-house-list", rgb);
}

// The inn of town 1 (door at (7, 19), standard (16, 19)): a night's rest for
// 10 Ｇ moves the clock on by 320, then the storage and the letter desk
// are looked into and left.
TEST_P(FacilityRun, ARestAtTheInnThenItsCounters) {
  const bool deluxe = std::string(GetParam()) == "deluxe";
  ScriptedRun run(GetParam());
  run.Command(50, "gold 100");
  run.Command(100, std::string("warp town 1 ") + (deluxe ? "7 20" : "16 20"));
  run.Tap(130, kKeyNorth);
  run.Shot(250, "inn-menu");
  run.Tap(260, '1');  // stay
  run.Shot(300, "inn-stay");
  run.Tap(310, '1');  // yes
  run.Dump(700, "after-rest.txt");
  run.Tap(710, '2');  // storage
  run.Shot(800, "inn-storage");
  run.Tap(810, '9');
  run.Tap(900, '3');  // letter desk
  run.Shot(990, "inn-letters");
  run.Tap(1000, '1');  // receive: nothing waits
  run.Tap(1100, kKeyEnter);
  run.Tap(1200, '9');
  run.Tap(1300, '9');  // leave
  run.Dump(1400, "after-inn.txt");
  run.Run(1420);
  const std::string rest = run.Read("after-rest.txt");
  EXPECT_EQ(LineOf(rest, "gold ").rfind("gold 90,", 0), 0u) << rest;
  EXPECT_NE(rest.find(", clock 320, part of day 1\n"), std::string::npos) << rest;
  const std::string after = run.Read("after-inn.txt");
  EXPECT_NE(LineOf(after, "scene ").find(deluxe ? "town 1 at 7,20" : "town 1 at 16,20"), std::string::npos) << after;
  EXPECT_EQ(LineOf(after, "gold ").rfind("gold 90,", 0), 0u) << after;
}

// The general store of town 1 (door at (5, 10), standard (6, 28)): the first
// goods bought into the belongings, then sold back for half the price.
TEST_P(FacilityRun, BuyAndSellAtTheGeneralStore) {
  const bool deluxe = std::string(GetParam()) == "deluxe";
  ScriptedRun run(GetParam());
  run.Command(50, "gold 1000");
  run.Command(100, std::string("warp town 1 ") + (deluxe ? "5 11" : "6 29"));
  run.Tap(130, kKeyNorth);
  run.Tap(300, '1');  // buy
  run.Shot(390, "store-goods");
  run.Tap(400, '1');  // the first row
  run.Tap(500, '0');  // buy it
  run.Shot(590, "store-who");
  run.Tap(600, '0');  // the party holds it
  run.Tap(700, kKeyEnter);
  run.Tap(800, '9');  // back
  run.Dump(880, "after-buy.txt");
  run.Tap(900, '3');  // sell
  run.Shot(990, "store-sell");
  run.Tap(1000, '1');
  run.Tap(1100, '0');  // sell it
  run.Tap(1200, '9');
  run.Tap(1300, '9');  // leave
  run.Dump(1400, "after-sell.txt");
  run.Run(1420);
  // The first normal goods: deluxe a hand axe for 50 Ｇ, standard a shield for
  // 90 Ｇ; normal goods are made up again in the stock.
  const std::string item = deluxe ? "\"見習いの鉄斧\"" : "\"見習いの大盾\"";
  const std::string bought = run.Read("after-buy.txt");
  EXPECT_EQ(LineOf(bought, "gold ").rfind(deluxe ? "gold 950," : "gold 910,", 0), 0u) << bought;
  EXPECT_NE(LineOf(bought, "  bag (1):").find(item), std::string::npos) << bought;
  const std::size_t town1 = bought.find("\ntown 1 spot");
  ASSERT_NE(town1, std::string::npos) << bought;
  EXPECT_NE(LineOf(bought.substr(town1), "  stock (").find(item), std::string::npos) << bought;
  const std::string sold = run.Read("after-sell.txt");
  EXPECT_EQ(LineOf(sold, "gold ").rfind(deluxe ? "gold 975," : "gold 955,", 0), 0u) << sold;
  EXPECT_EQ(LineOf(sold, "  bag ("), "") << sold;
}

INSTANTIATE_TEST_SUITE_P(Editions, FacilityRun, ::testing::Values("deluxe", "standard"));

}  // namespace
