// The camp's settings and travel record in a whole program through orv-run:
// a new game, the settings changed (messages fastest, music off, the
// keyboard alone) and left, the hero's stance changed, the game saved, the
// hero renamed and saved, the slot loaded again, a look at the field's map,
// and the game quit to the title; state dumps after each step, and
// orv-scenario reading the slot back. The same script twice gives the same
// frames.

#include <gtest/gtest.h>

#include <string>

#include "support/ProgramRun.h"
#include "support/StateDump.h"
#include "support/KeyCodes.h"

namespace {

using keycode::kDown;
using keycode::kEnter;

class CampRecordRun : public SampleGameTest {};

TEST_P(CampRecordRun, SettingsSaveRenameLoadAndQuit) {
  // Each run plays on a fresh game folder.
  SampleGame second;
  ASSERT_TRUE(second.Write(GetParam()));
  std::string frames[2];
  std::string dumps[2][3];
  for (int run = 0; run < 2; ++run) {
    SampleGame& g = run == 0 ? game : second;
    InputScript s(120);
    s.Line(g.DumpLine("start.txt"), 10);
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
    s.Tap(Pad(1), 40);  // セーブする: the blink, then the save
    s.Shot("saved");    // "セーブしました。", closed by the message time
    s.Wait(80);
    s.Line(g.DumpLine("saved.txt"), 10);
    s.Tap(Pad(3), 30);  // 名前の変更
    s.Tap(Pad(1), 30);  // the hero
    s.Line(Utf8(u8"text ＡＢ"), 10);
    s.Tap(kDown, 10);
    s.Tap(kEnter, 30);
    s.Shot("rename-list");
    s.Tap(Pad(0), 20);  // 決定
    s.Tap(Pad(1), 120);  // セーブする, and "セーブしました。"
    s.Tap(Pad(2), 20);  // ロード
    s.Tap(Pad(1), 120);  // ロードする
    s.Line(g.DumpLine("loaded.txt"), 10);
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
    s.Wait(10);

    const OrvRun r =
        g.Run({"--frames", std::to_string(s.Frame()), "--new-game", kSampleNewGame, "--no-encounters"}, s);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    for (const auto& [name, file] : r.shots) frames[run] += ReadAll(file);
    if (run == 0) ExpectShotMatchesGolden(Edition() + "-record-saved", r.Shot("saved"));
    dumps[run][0] = g.Read("saved.txt");
    dumps[run][1] = g.Read("loaded.txt");
    const ProgramResult back = g.Scenario({"--load-slot", "0"});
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

// The shortest path to an in-game save: a new game, a change on the field,
// the travel record's save; the slot on disk then holds the changed game.
// Short enough for the sanitizer pass of CI.
TEST_P(CampRecordRun, ANewGameChangedOnTheFieldIsSavedFromTheCamp) {
  InputScript s(120);
  s.Line(game.DumpLine("start.txt"), 1);
  s.Line("test gold 777", 1);
  s.Line(game.DumpLine("changed.txt"), 10);
  s.Tap(Pad(9), 40);  // the camp
  s.Tap(Pad(8), 30);  // 旅の記録
  s.Tap(Pad(1), 20);  // セーブ
  s.Tap(Pad(1), 90);  // セーブする
  const OrvRun r = game.Run({"--frames", std::to_string(s.Frame()), "--new-game", kSampleNewGame, "--no-encounters"}, s);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const std::string changed = LineOf(game.Read("changed.txt"), "gold ");
  ASSERT_EQ(changed.rfind("gold 777,", 0), 0u) << changed;
  EXPECT_NE(changed, LineOf(game.Read("start.txt"), "gold "));
  const ProgramResult back = game.Scenario({"--load-slot", "0"});
  ASSERT_EQ(back.exitCode, 0) << back.output;
  EXPECT_EQ(LineOf(back.output, "gold "), changed);
}

INSTANTIATE_TEST_SUITE_P(Editions, CampRecordRun, ::testing::Values("deluxe", "standard"));

}  // namespace
