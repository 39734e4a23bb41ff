// The camp opened from the field in a whole program through orv-run: the
// camp's main path (status, equipment, belongings, use, sleep, leaving)
// driven by keys, with golden frames.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ProgramRun.h"
#include "support/StateDump.h"

namespace {

class CampRun : public SampleGameTest {};

TEST_P(CampRun, TheCampsMainPathFromTheField) {
  // Each command of the camp's menu, with the choice its screen asks first
  // (0: none), shot and left again for the menu.
  const struct {
    int command, choice;
    const char* shot;
  } screens[] = {
      {1, 0, "status"},            // 状態
      {2, 1, "equip-groups"},      // 装備: the hero
      {3, 3, "belongings-items"},  // 所持品: 道具
      {4, 2, "use-owner"},         // 使う: 道具
  };
  InputScript s(120);
  s.Tap(Pad(9), 40);  // the camp command
  s.Shot("camp-menu");
  for (const auto& screen : screens) {
    s.Tap(Pad(screen.command), 30);
    if (screen.choice != 0) s.Tap(Pad(screen.choice), 30);
    s.Shot(screen.shot);
    if (screen.choice != 0) s.Tap(Pad(9), 20);
    s.Tap(Pad(9), 30);
  }
  s.Tap(Pad(9), 60);  // キャンプ終了
  s.Shot("field-again");
  s.Line(game.SoundsLine("after-camp.txt"), 10);

  const OrvRun r = game.Run({"--frames", std::to_string(s.Frame() + 10), "--new-game", kSampleNewGame}, s);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  ExpectShotsMatchGoldens(r, Edition() + "-camp-");
  // The camp's music went with the camp: the field's plays on the music key
  // and no piece of music plays on as an effect.
  constexpr int kCampMusic = 7;
  const std::string after = game.Read("after-camp.txt");
  EXPECT_EQ(MusicPlayingAsEffects(after, MusicPieceCount(Deluxe())), std::vector<int>{}) << after;
  const int music = MusicOnKey(after, 0);
  EXPECT_NE(music, -1) << after;
  EXPECT_NE(music, kCampMusic) << after;
}

// "戻る" at "誰が使用しますか？" outside keyboard mode goes back to the
// item list: the deluxe edition's keys-and-mouse mode by keys, the standard
// edition's mouse mode (F12 on the field) by clicks. The camp's 所持品,
// 道具, the first row (a potion given by "test item"), 決定 and 使う by keys
// or 使う beside the mouse list, then 戻る.
TEST_P(CampRun, BackFromWhoUsesIsTheItemList) {
  InputScript s(120);
  s.Line("test item 224", 1);  // a healing potion
  if (Deluxe()) {
    s.Tap(Pad(9), 40);  // the camp command
    for (const int digit : {3, 3, 1, 0, 2}) s.Tap(Pad(digit), 30);
    s.Shot("who-uses");
    s.Tap(Pad(9), 30);
  } else {
    constexpr int kF12 = 123;
    s.Tap(kF12, 20);
    s.Line("mouse click right 510 330", 40);  // the party figure: the camp
    for (const char* at : {"464 200", "464 200", "416 136", "224 360"})
      s.Line(std::string("mouse click left ") + at, 30);
    s.Shot("who-uses");
    s.Line("mouse click left 464 424", 30);
  }
  s.Shot("who-uses-back");
  const OrvRun r = game.Run({"--frames", std::to_string(s.Frame() + 10), "--new-game", kSampleNewGame}, s);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  ExpectShotsMatchGoldens(r, Edition() + "-camp-");
}

INSTANTIATE_TEST_SUITE_P(Editions, CampRun, ::testing::Values("deluxe", "standard"));

}  // namespace
