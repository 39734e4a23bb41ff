// The camp's settings and travel record in a whole program through orv-run:
// a new game, the settings changed (messages fastest, music off, the
// keyboard alone) and left, the hero's stance changed, the game saved, the
// hero renamed and saved, the slot loaded again, a look at the field's map,
// and the game quit to the title; state dumps after each step, and
// orv-scenario reading the slot back. The same script twice gives the same
// frames.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "support/RunProgram.h"
#include "support/StateDump.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

int Pad(int digit) { return 96 + digit; }
std::string Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }
constexpr int kDown = 40, kEnter = 13;

class CampRecordRun : public ::testing::TestWithParam<const char*> {};

struct Script {
  std::string text;
  int frame = 120;
  std::vector<std::pair<int, std::string>> shots;
  void Tap(int vk, int wait) {
    text += std::to_string(frame) + " key tap " + std::to_string(vk) + "\n";
    frame += wait;
  }
  void Line(const std::string& command, int wait) {
    text += std::to_string(frame) + " " + command + "\n";
    frame += wait;
  }
  void Shot(const std::string& name) { shots.push_back({frame, name}); }
};

TEST_P(CampRecordRun, SettingsSaveRenameLoadAndQuit) {
  TempFolder folder;
  const fs::path game = folder.Path() / "game";
  const ProgramResult data = RunBuiltProgram("orv-sample-data", {"--edition", GetParam(), "--out", game.string()});
  ASSERT_EQ(data.exitCode, 0) << data.output;

  std::string frames[2];
  std::string dumps[2][3];
  for (int run = 0; run < 2; ++run) {
    const fs::path out = folder.Path() / ("run" + std::to_string(run));
    fs::create_directories(out);
    // Each run plays on a fresh copy of the game folder.
    const fs::path copy = folder.Path() / ("game" + std::to_string(run));
    fs::copy(game, copy, fs::copy_options::recursive);
    Script s;
    s.Line("test dump " + (out / "start.txt").string(), 10);
    s.Tap(Pad(9), 40);  // the camp
    s.Tap(Pad(7), 30);  // 設定
    s.Tap(Pad(2), 10);  // 通常メッセージ速度
    s.Tap(Pad(6), 10);
    s.Tap(Pad(6), 10);  // 最速
    s.Tap(Pad(2), 10);
    s.Tap(Pad(2), 10);  // ＢＧＭ設定
    s.Tap(Pad(6), 10);  // ＯＦＦ
    s.Tap(Pad(2), 10);
    s.Tap(Pad(2), 10);  // 操作切り替え
    s.Tap(Pad(4), 10);
    s.Tap(Pad(4), 10);  // the keyboard alone
    s.Shot("settings");
    s.Tap(Pad(9), 30);  // leaving applies the copy
    s.Tap(Pad(6), 30);  // 作戦
    s.Tap(Pad(1), 30);  // 戦闘隊形
    s.Tap(Pad(1), 30);  // the hero
    s.Tap(Pad(1), 20);  // 攻撃
    s.Tap(Pad(9), 20);  // stored
    s.Tap(Pad(9), 20);
    s.Tap(Pad(9), 30);  // back to the camp menu
    s.Tap(Pad(8), 30);  // 旅の記録
    s.Shot("record-menu");
    s.Tap(Pad(1), 20);  // セーブ
    s.Tap(Pad(1), 90);  // セーブする: the blink, then the save
    s.Line("test dump " + (out / "saved.txt").string(), 10);
    s.Tap(Pad(3), 30);  // 名前の変更
    s.Tap(Pad(1), 30);  // the hero
    s.Line(Utf8(u8"text ＡＢ"), 10);
    s.Tap(kDown, 10);
    s.Tap(kEnter, 30);
    s.Shot("rename-list");
    s.Tap(Pad(0), 20);  // 決定
    s.Tap(Pad(1), 90);  // セーブする
    s.Tap(Pad(2), 20);  // ロード
    s.Tap(Pad(1), 120);  // ロードする
    s.Line("test dump " + (out / "loaded.txt").string(), 10);
    s.Shot("after-load");
    s.Tap(Pad(9), 20);  // the camp menu
    s.Tap(Pad(9), 60);  // the field
    s.Tap(Pad(5), 60);  // the field's map
    s.Shot("map");
    s.Tap(Pad(9), 60);  // back on the field
    s.Shot("field");
    s.Tap(Pad(9), 40);  // the camp again
    s.Tap(Pad(8), 30);  // 旅の記録
    s.Tap(Pad(4), 20);  // ゲーム終了
    s.Tap(Pad(1), 120);  // 終了: to the title
    s.Shot("title");
    s.frame += 10;

    const fs::path scriptFile = folder.Path() / "record.txt";
    std::ofstream(scriptFile) << s.text;
    std::vector<std::string> args = {"--edition", GetParam(), "--game", copy.string(), "--frames",
                                     std::to_string(s.frame), "--new-game", "1,2,3,4,5:1", "--no-encounters",
                                     "--input", scriptFile.string()};
    for (const auto& [at, name] : s.shots)
      args.insert(args.end(), {"--shot", std::to_string(at) + ":" + (out / (name + ".png")).string()});
    const ProgramResult r = RunBuiltProgram("orv-run", args);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    for (const auto& [at, name] : s.shots) frames[run] += ReadAll(out / (name + ".png"));
    dumps[run][0] = ReadAll(out / "saved.txt");
    dumps[run][1] = ReadAll(out / "loaded.txt");
    const ProgramResult back = RunBuiltProgram(
        "orv-scenario", {"--edition", GetParam(), "--game", copy.string(), "--load-slot", "0"});
    ASSERT_EQ(back.exitCode, 0) << back.output;
    dumps[run][2] = back.output;
  }
  EXPECT_EQ(frames[0], frames[1]);
  const std::string& saved = dumps[0][0];
  const std::string& loaded = dumps[0][1];
  const std::string& slot = dumps[0][2];
  EXPECT_EQ(LineOf(saved, "animation "), "animation 2, messages 4, battle messages 2, music 0, effects 1");
  EXPECT_EQ(LineOf(saved, "control "), "control 1, movement 2, cursor 2, world-map tune 0");
  EXPECT_EQ(LineOf(saved, "order 0 "), "order 0 chara 0 stance 1 protects 0 at 4 4");
  EXPECT_EQ(LineOf(loaded, "animation "), LineOf(saved, "animation "));
  EXPECT_EQ(LineOf(loaded, "order 0 "), LineOf(saved, "order 0 "));
  EXPECT_EQ(LineOf(slot, "animation "), LineOf(saved, "animation "));
  EXPECT_EQ(LineOf(slot, "control "), LineOf(saved, "control "));
  EXPECT_NE(LineOf(slot, "slot 0 hero").find("saves 2"), std::string::npos) << LineOf(slot, "slot 0 hero");
  EXPECT_NE(LineOf(slot, "slot 0 hero").find(Utf8(u8"ＡＢ")), std::string::npos) << LineOf(slot, "slot 0 hero");
}

INSTANTIATE_TEST_SUITE_P(Editions, CampRecordRun, ::testing::Values("deluxe", "standard"));

}  // namespace
