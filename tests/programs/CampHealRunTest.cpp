// A spell cast from the camp says what it did: the hero, left with 3 HP as a
// battle would leave him, casts 治癒 on himself (camp 4 使う, the hero, the
// spell, the hero); the caption says "治癒を唱えた。", then, after a key, how
// much it healed. The dumps around it show the HP and the MP it cost.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/KeyCodes.h"
#include "support/ProgramRun.h"
#include "support/StateDump.h"

namespace {

class CampHealRun : public SampleGameTest {};

using keycode::kEnter;

struct Points {
  int hp = -1, maxHp = -1, mp = -1, maxMp = -1;
};

Points HeroPoints(const std::string& dump) {
  Points p;
  std::sscanf(LineOf(dump, "member 0: ").c_str(), "member 0: %*d hp %d/%d mp %d/%d", &p.hp, &p.maxHp, &p.mp,
              &p.maxMp);
  return p;
}

TEST_P(CampHealRun, TheSpellSaysHowMuchItHealed) {
  InputScript s;
  s.At(30, "test hp 0 3");  // the hero (character 0) wounded
  s.At(40, game.DumpLine("hurt.txt"));
  s.TapAt(60, Pad(9));   // the camp
  s.TapAt(120, Pad(4));  // 使う
  s.TapAt(180, Pad(1));  // the hero's
  s.TapAt(240, Pad(1));  // magic
  s.TapAt(300, Pad(1));  // 治癒
  s.TapAt(360, Pad(1));  // cast
  s.TapAt(420, Pad(1));  // on the hero
  s.ShotAt(440, "camp-heal-cast");
  s.TapAt(450, kEnter);
  s.ShotAt(460, "camp-heal-amount");
  s.TapAt(510, kEnter);
  s.At(610, game.DumpLine("healed.txt"));
  const OrvRun r = game.Run({"--frames", "630", "--new-game", kSampleNewGame, "--no-encounters"}, s);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  ExpectShotsMatchGoldens(r, Edition() + "-");
  const Points hurt = HeroPoints(game.Read("hurt.txt")), healed = HeroPoints(game.Read("healed.txt"));
  ASSERT_GE(hurt.hp, 0) << game.Read("hurt.txt");
  ASSERT_LT(hurt.hp + 10, hurt.maxHp) << game.Read("hurt.txt");  // hurt by more than the spell heals
  EXPECT_EQ(healed.hp, hurt.hp + 10) << game.Read("healed.txt");
  EXPECT_EQ(healed.mp, hurt.mp - 2) << game.Read("healed.txt");
}

// Enter pressed while "治癒を唱えた。" shows and let go only after its time
// has run out and the heal's line has come: the press was the cast line's,
// and the heal's line stays up (the same picture as when a key closed the
// cast line), then closes on the next Enter.
TEST_P(CampHealRun, EnterHeldPastTheCastLinesTimeLeavesTheHealsLine) {
  InputScript s;
  s.At(30, "test hp 0 3");
  s.TapAt(60, Pad(9));
  s.TapAt(120, Pad(4));                                 // 使う
  for (int f = 180; f <= 420; f += 60) s.TapAt(f, Pad(1));  // the hero's magic, 治癒, cast, on the hero
  // The cast line shows from frame 422 for the message time (240 frames).
  s.At(655, "key down 13");
  s.At(670, "key up 13");
  s.ShotAt(700, "camp-heal-amount");
  s.At(720, game.DumpLine("healed.txt"));
  s.TapAt(740, kEnter);
  s.ShotAt(760, "camp-heal-closed");
  const OrvRun r = game.Run({"--frames", "780", "--new-game", kSampleNewGame, "--no-encounters"}, s);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  ExpectShotsMatchGoldens(r, Edition() + "-");
  const Points healed = HeroPoints(game.Read("healed.txt"));
  EXPECT_EQ(healed.hp, 13) << game.Read("healed.txt");
}

INSTANTIATE_TEST_SUITE_P(Editions, CampHealRun, ::testing::Values("deluxe", "standard"));

}  // namespace
