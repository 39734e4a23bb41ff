// The camp opened from the field in a whole program through orv-run: the
// camp's main path (status, equipment, belongings, use, sleep, leaving)
// driven by keys, with golden frames.

#include <gtest/gtest.h>

#include <string>

#include "support/ProgramRun.h"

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

  const OrvRun r = game.Run({"--frames", std::to_string(s.Frame() + 10), "--new-game", kSampleNewGame}, s);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  ExpectShotsMatchGoldens(r, Edition() + "-camp-");
}

INSTANTIATE_TEST_SUITE_P(Editions, CampRun, ::testing::Values("deluxe", "standard"));

}  // namespace
