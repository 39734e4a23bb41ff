// The camp opened from the field in a whole program through orv-run: the
// camp's main path (status, equipment, belongings, use, sleep, leaving)
// driven by keys, with golden frames.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/display/GoldenFrame.h"
#include "platform/PngWriter.h"
#include "support/RunProgram.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// Keypad digit keys.
int Pad(int digit) { return 96 + digit; }

class CampRun : public ::testing::TestWithParam<const char*> {};

TEST_P(CampRun, TheCampsMainPathFromTheField) {
  TempFolder folder;
  const fs::path game = folder.Path() / "game";
  const ProgramResult data = RunBuiltProgram("orv-sample-data", {"--edition", GetParam(), "--out", game.string()});
  ASSERT_EQ(data.exitCode, 0) << data.output;

  std::string script;
  std::vector<std::pair<int, std::string>> shots;
  int frame = 120;
  auto tap = [&](int vk, int wait) {
    script += std::to_string(frame) + " key tap " + std::to_string(vk) + "\n";
    frame += wait;
  };
  auto shot = [&](const std::string& name) { shots.push_back({frame, name}); };
  tap(Pad(9), 40);  // the camp command
  shot("camp-menu");
  tap(Pad(1), 30);  // 状態
  shot("status");
  tap(Pad(9), 30);
  tap(Pad(2), 30);  // 装備
  tap(Pad(1), 30);  // the hero
  shot("equip-groups");
  tap(Pad(9), 20);
  tap(Pad(9), 30);
  tap(Pad(3), 30);  // 所持品
  tap(Pad(3), 30);  // 道具
  shot("belongings-items");
  tap(Pad(9), 20);
  tap(Pad(9), 30);
  tap(Pad(4), 30);  // 使う
  tap(Pad(2), 30);  // 道具
  shot("use-owner");
  tap(Pad(9), 20);
  tap(Pad(9), 30);
  tap(Pad(9), 60);  // キャンプ終了
  shot("field-again");

  const fs::path scriptFile = folder.Path() / "camp.txt";
  std::ofstream(scriptFile) << script;
  std::vector<std::string> args = {"--edition", GetParam(), "--game", game.string(), "--frames",
                                   std::to_string(frame + 10), "--new-game", "1,2,3,4,5:1", "--input",
                                   scriptFile.string()};
  for (const auto& [at, name] : shots)
    args.insert(args.end(), {"--shot", std::to_string(at) + ":" + (folder.Path() / (name + ".png")).string()});
  const ProgramResult r = RunBuiltProgram("orv-run", args);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  for (const auto& [at, name] : shots) {
    std::string rgb;
    int w = 0, h = 0;
    ASSERT_TRUE(plat::ReadPngRgb((folder.Path() / (name + ".png")).string(), rgb, w, h)) << name;
    ExpectGolden("tests/programs/golden", std::string(GetParam()) + "-camp-" + name, rgb);
  }
}

INSTANTIATE_TEST_SUITE_P(Editions, CampRun, ::testing::Values("deluxe", "standard"));

}  // namespace
