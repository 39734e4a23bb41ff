// The camp's best equipment (装備, a member, 武装, 8 最強装備) in the whole
// program, after the first audience has given the kingdom's sword, armour
// and shield: the sword goes on; the armour and the shield go on for a hero
// who defends with less than they give, and stay in the belongings for one
// whose strength (his defence with nothing on) is more than the two
// together, so that the best equipment never lowers the defence.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/KeyCodes.h"
#include "support/ProgramRun.h"
#include "support/StateDump.h"

namespace {

class BestEquipmentRun : public SampleGameTest {};

using keycode::kEnter;
using keycode::kNorth;

// The scenario 1,1,1,1,1 at difficulty 1: its castle town's hall door is
// above (15, 6). After the audience, the hero is raised to `level`, the camp
// gives him the best equipment (shot as `shot`) and the state is dumped.
std::string AudienceThenBestEquipment(SampleGame& game, int level, const std::string& shot) {
  InputScript s;
  s.At(100, "test warp town 0 15 6");
  s.TapAt(130, kNorth);
  s.TapAt(300, '1');  // talk
  for (int f = 400; f <= 900; f += 100) s.TapAt(f, kEnter);  // the speech and the rewards
  s.At(1000, "test level " + std::to_string(level));
  s.TapAt(1050, Pad(9));   // the camp
  s.TapAt(1110, Pad(2));   // 装備
  s.TapAt(1170, Pad(1));   // the hero
  s.TapAt(1230, Pad(1));   // 武装
  s.TapAt(1290, Pad(8));   // 最強装備
  s.TapAt(1400, kEnter);  // his remark, if he makes one
  s.ShotAt(1480, shot);
  s.At(1500, game.DumpLine(shot + ".txt"));
  const OrvRun r = game.Run({"--frames", "1520", "--new-game", "1,1,1,1,1:1", "--no-encounters"}, s);
  EXPECT_EQ(r.exitCode, 0) << r.output;
  ExpectShotsMatchGoldens(r, game.Edition() + "-");
  return game.Read(shot + ".txt");
}

TEST_P(BestEquipmentRun, TheKingdomsArmsGoOnOnlyWhereTheyDefendBetter) {
  // Level 1: strength 10 against the armour's 10 and the shield's 6.
  const std::string weak = AudienceThenBestEquipment(game, 1, "best-equipment-level-1");
  EXPECT_NE(LineOf(weak, "member 0: ").find(" level 1 "), std::string::npos) << LineOf(weak, "member 0: ");
  EXPECT_EQ(LineOf(weak, "  bag ("), "") << weak;  // all three worn
  // Level 3: a strength above 16; the sword goes on, the armour and the
  // shield stay in the belongings.
  const std::string strong = AudienceThenBestEquipment(game, 3, "best-equipment-level-3");
  EXPECT_NE(LineOf(strong, "member 0: ").find(" level 3 "), std::string::npos) << LineOf(strong, "member 0: ");
  const std::string bag = LineOf(strong, "  bag (2):");
  EXPECT_EQ(bag.find(" #452 "), std::string::npos) << strong;
  for (const char* row : {" #453 ", " #454 "}) EXPECT_NE(bag.find(row), std::string::npos) << strong;
}

// At level 8 the hero strikes harder with his bare hands (his strength) than
// with the kingdom's sword (its 10 and the mean of his strength and
// dexterity): the best equipment leaves his hands empty and keeps the sword
// as his second weapon, and the attack the screen shows (the frame) stays
// his strength.
TEST_P(BestEquipmentRun, TheBestEquipmentKeepsTheBareHandsThatStrikeHarder) {
  const std::string dump = AudienceThenBestEquipment(game, 8, "best-equipment-level-8");
  const std::string member = LineOf(dump, "member 0: ");
  EXPECT_NE(member.find(" level 8 "), std::string::npos) << member;
  // The base values after the level: max HP, max MP, intelligence, strength,
  // charm, agility, dexterity, insight.
  int hp = 0, mp = 0, intelligence = 0, strength = 0, charm = 0, agility = 0, dexterity = 0;
  ASSERT_EQ(std::sscanf(member.substr(member.find(" base ")).c_str(), " base %d %d %d %d %d %d %d", &hp, &mp,
                        &intelligence, &strength, &charm, &agility, &dexterity),
            7)
      << member;
  EXPECT_GT(strength, 10 + (strength + dexterity) / 2) << member;  // the sword would lower his attack
  const std::string bag = LineOf(dump, "  bag (2):");
  EXPECT_EQ(bag.find(" #452 "), std::string::npos) << dump;  // the sword is worn, as the second weapon
}

INSTANTIATE_TEST_SUITE_P(Editions, BestEquipmentRun, ::testing::Values("deluxe", "standard"));

}  // namespace
