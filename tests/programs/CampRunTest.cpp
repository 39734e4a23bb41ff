// The camp opened from the field in a whole program through orv-run: the
// camp's main path (status, equipment, belongings, use, sleep, leaving)
// driven by keys, with golden frames.

#include <gtest/gtest.h>

#include <string>

#include "support/ProgramRun.h"

namespace {

class CampRun : public SampleGameTest {};

TEST_P(CampRun, TheCampsMainPathFromTheField) {
  InputScript s(120);
  s.Tap(Pad(9), 40);  // the camp command
  s.Shot("camp-menu");
  s.Tap(Pad(1), 30);  // 状態
  s.Shot("status");
  s.Tap(Pad(9), 30);
  s.Tap(Pad(2), 30);  // 装備
  s.Tap(Pad(1), 30);  // the hero
  s.Shot("equip-groups");
  s.Tap(Pad(9), 20);
  s.Tap(Pad(9), 30);
  s.Tap(Pad(3), 30);  // 所持品
  s.Tap(Pad(3), 30);  // 道具
  s.Shot("belongings-items");
  s.Tap(Pad(9), 20);
  s.Tap(Pad(9), 30);
  s.Tap(Pad(4), 30);  // 使う
  s.Tap(Pad(2), 30);  // 道具
  s.Shot("use-owner");
  s.Tap(Pad(9), 20);
  s.Tap(Pad(9), 30);
  s.Tap(Pad(9), 60);  // キャンプ終了
  s.Shot("field-again");

  const OrvRun r = game.Run({"--frames", std::to_string(s.Frame() + 10), "--new-game", kSampleNewGame}, s);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  ExpectShotsMatchGoldens(r, Edition() + "-camp-");
}

INSTANTIATE_TEST_SUITE_P(Editions, CampRun, ::testing::Values("deluxe", "standard"));

}  // namespace
