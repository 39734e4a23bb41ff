/*
 * Checks which line PickBattleLine gives for a line code, a speaker and an optional second unit,
 * without opening a bubble. Speaker builds a zeroed unit with just the fields these tests vary,
 * and Pick gathers the return value and both outputs into one Said. The tests then compare exact
 * texts for fixed cases, names and wounds, and, where a code has two lines, collect what repeated
 * picks return.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "battle/lines/BattleLines.h"
#include "edition/Edition.h"
#include "world/common/GameRandom.h"
#include "world/records/CharaRecord.h"

namespace {

// The defaults give an unhurt speaker, 90 of 90 HP, so only tests that pass HP values exercise the
// wound condition.
UnitRecord Speaker(bool speaks, int t46 = 0, int t47 = 0, int hp = 90, int maxHp = 90) {
  UnitRecord u{};
  u.templ[tpl::Speech] = speaks ? 1 : 0;
  u.templ[tpl::Personality] = static_cast<std::uint8_t>(t46);
  u.templ[tpl::Personality2] = static_cast<std::uint8_t>(t47);
  u.working[ValHp] = static_cast<std::uint16_t>(hp);
  u.working[ValMaxHp] = static_cast<std::uint16_t>(maxHp);
  return u;
}

// expand starts at -1, which no case expects, so a pick that reports a line without setting the
// flag fails the comparison.
struct Said {
  bool has = false;
  std::string line;
  int expand = -1;
};

Said Pick(int code, const UnitRecord& s, const UnitRecord* other = nullptr) {
  Said r;
  r.has = PickBattleLine(code, &s, other, &r.line, &r.expand) != 0;
  return r;
}

TEST(BattleLinesTest, LinesByCodeForSpeakersAndSilentOnes) {
  struct Case {
    int code;
    bool speaks;
    int t46, t47;
    const char* line;  // null: no line
    int expand;
  };
  // A null line means the pick must report none; its expand value is then not compared. Codes 21
  // and 24 have a line only in the deluxe edition.
  const Case cases[] = {
      {1, true, 0, 0, "敵を倒して③！", 1},
      {1, true, 16, 0, "魔法で援護して③！", 1},
      {1, true, 0, 1, nullptr, 0},
      {2, false, 16, 0, "♪♪♪♪♪♪♪", 0},
      {2, true, 0, 0, nullptr, 0},
      {5, true, 18, 1, "逃げて③", 1},
      {6, false, 0, 0, "×", 1},
      {12, false, 0, 0, "×", 1},  // never the placeholder text
      {13, false, 0, 0, "×", 1},
      {13, true, 0, 0, "早く起きて③！", 1},
      {14, false, 0, 0, "⑫。ここでは何も起きないみたい⑩。", 1},
      {17, false, 0, 0, "♪♪♪♪♪♪♪", 0},
      {18, false, 0, 0, "×××××××", 0},
      {21, false, 0, 0, IsDeluxe ? "××××" : nullptr, 0},
      {23, true, 0, 0, nullptr, 0},
      {24, false, 8, 0, IsDeluxe ? "▲○☆↓？！" : nullptr, 0},
      {27, true, 0, 0, nullptr, 0},
      {0, true, 0, 0, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const UnitRecord s = Speaker(c.speaks, c.t46, c.t47);
    const Said said = Pick(c.code, s);
    EXPECT_EQ(said.has, c.line != nullptr);
    if (c.line != nullptr) {
      EXPECT_EQ(said.line, c.line);
      EXPECT_EQ(said.expand, c.expand);
    }
  }
}

TEST(BattleLinesTest, NamesAndWounds) {
  UnitRecord other{};
  std::strcpy(other.name, "ABC");
  const UnitRecord brave = Speaker(true, 2);
  EXPECT_EQ(Pick(15, brave, &other).line, "ABCの仇は①がとる②！");
  EXPECT_FALSE(Pick(16, brave, &other).has);
  other.templ[tpl::Class] = 13;
  // 26 of 90 is about 28.9 %, just under the 30 % limit, so code 20 yields a line.
  const UnitRecord hurt = Speaker(true, 0, 0, 26, 90);
  EXPECT_EQ(Pick(20, hurt, &other).line, "ABC⑥！①も回復して③！");
  const UnitRecord fine = Speaker(true, 0, 0, 27, 90);  // 30 % exactly: not below
  EXPECT_FALSE(Pick(20, fine, &other).has);
  // Each pick is its own string: a later one leaves the earlier alone.
  const Said first = Pick(15, brave, &other);
  std::strcpy(other.name, "XY");
  EXPECT_EQ(Pick(15, brave, &other).line, "XYの仇は①がとる②！");
  EXPECT_EQ(first.line, "ABCの仇は①がとる②！");
}

TEST(BattleLinesTest, PairsAndListsDrawFromTheGameGenerator) {
  const UnitRecord s = Speaker(true);
  // The fixed seed makes the run repeatable; both lines must turn up at least once within 40
  // picks.
  SeedRandom(3);
  bool seen[2] = {};
  for (int i = 0; i < 40; ++i) {
    const Said said = Pick(8, s);
    seen[0] = seen[0] || said.line == "敵だ②！";
    seen[1] = seen[1] || said.line == "敵が現れた②！";
  }
  EXPECT_TRUE(seen[0] && seen[1]);
  if (IsDeluxe) {
    const UnitRecord wounded = Speaker(true, 2, 0, 10, 90);
    for (int i = 0; i < 20; ++i) EXPECT_TRUE(Pick(22, wounded).has);
  }
}

}  // namespace
