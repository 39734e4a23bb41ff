// A spell cast from the camp says what it did: the hero, hurt in a battle
// with a slime, casts 治癒 on himself (camp 4 使う, the hero, the spell, the
// hero); the caption says "治癒を唱えた。", then, after a key, how much it
// healed. The dumps around it show the HP and the MP it cost.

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
  s.At(30, "test group 1 2");  // a slime of level 2, west of the party
  s.TapAt(40, Pad(4));         // onto it: the battle
  int f = 240;
  for (int i = 0; i < 12; ++i, f += 10) s.TapAt(f, kEnter);  // a member's line may open it
  s.TapAt(f, Pad(1));  // 行動: everyone acts on his own
  for (int i = 0; i < 150; ++i) s.TapAt(f += 6, kEnter);
  s.At(1390, game.DumpLine("hurt.txt"));
  s.TapAt(1400, Pad(9));  // the camp
  s.TapAt(1460, Pad(4));  // 使う
  s.TapAt(1520, Pad(1));  // the hero's
  s.TapAt(1580, Pad(1));  // magic
  s.TapAt(1640, Pad(1));  // 治癒
  s.TapAt(1700, Pad(1));  // cast
  s.TapAt(1760, Pad(1));  // on the hero
  s.ShotAt(1780, "camp-heal-cast");
  s.TapAt(1790, kEnter);
  s.ShotAt(1800, "camp-heal-amount");
  s.TapAt(1850, kEnter);
  s.At(1950, game.DumpLine("healed.txt"));
  const OrvRun r = game.Run({"--frames", "1970", "--new-game", kSampleNewGame, "--no-encounters"}, s);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  ExpectShotsMatchGoldens(r, Edition() + "-");
  const Points hurt = HeroPoints(game.Read("hurt.txt")), healed = HeroPoints(game.Read("healed.txt"));
  ASSERT_GE(hurt.hp, 0) << game.Read("hurt.txt");
  ASSERT_LT(hurt.hp + 10, hurt.maxHp) << game.Read("hurt.txt");  // hurt by more than the spell heals
  EXPECT_EQ(healed.hp, hurt.hp + 10) << game.Read("healed.txt");
  EXPECT_EQ(healed.mp, hurt.mp - 2) << game.Read("healed.txt");
}

INSTANTIATE_TEST_SUITE_P(Editions, CampHealRun, ::testing::Values("deluxe", "standard"));

}  // namespace
