// The deluxe summoning's gifts played through orv-run --prologue: each of the
// four gifts leaves the new hero with more of what it names than declining
// the gift does (the test dump's base values at level 1).

#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string>
#include <vector>

#include "support/KeyCodes.h"
#include "support/ProgramRun.h"
#include "support/StateDump.h"

namespace {

// The base values of the dump's hero line: max HP, max MP, intelligence,
// strength, charm, agility, dexterity, insight.
using HeroBaseValues = std::array<int, 8>;
enum : std::size_t { kBaseHp, kBaseMp, kBaseIntelligence, kBaseStrength, kBaseCharm, kBaseAgility, kBaseDexterity, kBaseInsight };

HeroBaseValues HeroBaseOf(const std::string& dump) {
  HeroBaseValues v{};
  const std::string line = LineOf(dump, "member 0:");
  const std::size_t at = line.find(" base ");
  if (at == std::string::npos) {
    ADD_FAILURE() << "no base values in " << line;
    return v;
  }
  std::istringstream in(line.substr(at + 6));
  for (int& x : v) in >> x;
  return v;
}

// The summoning answered from frame 100: seven lines, the choice, then the
// prayer (two lines when declining) with the blessing after a gift, and the
// three lines of the farewell; the hero's values dumped at frame 700.
HeroBaseValues HeroAfterChoice(SampleGame& game, char choice) {
  InputScript s;
  int f = 100;
  for (int i = 0; i < 7; ++i, f += 20) s.TapAt(f, keycode::kEnter);
  s.TapAt(f, choice);
  if (choice == '9') {
    for (int i = 0; i < 5; ++i) s.TapAt(f + 40 + 40 * i, keycode::kEnter);
  } else {
    s.TapAt(f + 40, keycode::kEnter);
    for (int i = 0; i < 3; ++i) s.TapAt(f + 300 + 40 * i, keycode::kEnter);
  }
  const std::string name = std::string("choice-") + choice + ".txt";
  s.At(700, game.DumpLine(name));
  const OrvRun r =
      game.Run({"--frames", "720", "--new-game", std::string(kSampleCode) + ":1", "--no-encounters", "--prologue"}, s);
  EXPECT_EQ(r.exitCode, 0) << r.output;
  const std::string dump = game.Read(name);
  EXPECT_EQ(LineOf(dump, "summoning pending "), "summoning pending 0") << choice;
  EXPECT_NE(LineOf(dump, "member 0:").find(" level 1 "), std::string::npos) << dump;
  return HeroBaseOf(dump);
}

TEST(SummoningGiftRun, EachGiftGivesMoreOfWhatItNamesThanDeclining) {
  SampleGame game;
  ASSERT_TRUE(game.Write("deluxe"));
  const HeroBaseValues declined = HeroAfterChoice(game, '9');
  struct Gift {
    char key;
    const char* name;
    std::vector<std::size_t> named;
  };
  const Gift gifts[] = {
      {'1', "剛健", {kBaseHp, kBaseStrength}},
      {'2', "技巧", {kBaseDexterity}},
      {'3', "叡智", {kBaseMp, kBaseIntelligence, kBaseInsight}},
      {'4', "秀麗", {kBaseCharm}},
  };
  static const char* const kValueNames[8] = {"max HP", "max MP", "intelligence", "strength",
                                             "charm",  "agility", "dexterity",   "insight"};
  for (const Gift& g : gifts) {
    SCOPED_TRACE(g.name);
    const HeroBaseValues given = HeroAfterChoice(game, g.key);
    for (const std::size_t k : g.named) EXPECT_GT(given[k], declined[k]) << kValueNames[k];
  }
}

}  // namespace
