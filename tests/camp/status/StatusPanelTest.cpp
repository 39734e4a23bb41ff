// The value texts of the status page.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "camp/status/StatusPanel.h"
#include "world/records/CharaRecord.h"

namespace {

// Builds a unit record with known values and compares the texts that StatusValueTexts makes of it
// for the status page. Both tests start from this member; the second overwrites single fields to
// reach special levels, unknown codes and a name without an end mark.
UnitRecord Member() {
  UnitRecord u;
  std::memset(&u, 0, sizeof u);
  for (auto& e : u.equip) e = -1;
  for (auto& s : u.slot16) s = -1;
  std::memcpy(u.name, "アレン", sizeof "アレン");
  SetUnitLevelByte(u, 12);
  u.age = 17;
  u.ageKnown = 1;
  SetTplByte(u, tpl::Sex, 2);
  u.experience = 1234;
  u.nextExperience = 5000;
  u.wages = 300;
  u.working[ValAttack] = 45;
  u.working[ValDefence] = 30;
  return u;
}

TEST(StatusPanel, ValueTextsOfAMember) {
  UnitRecord u = Member();
  std::string t[StatusValueCount];
  StatusValueTexts(u, -1, t);
  EXPECT_EQ(t[ValueName], "アレン");
  EXPECT_EQ(t[ValueAge], "17");
  EXPECT_EQ(t[ValueSex], "男性");
  EXPECT_EQ(t[ValueStatus], "正常");
  EXPECT_EQ(t[ValueLevel], "12");
  // Numbers are padded on the left to a fixed width: six places for each half of the experience
  // and for the pay, three for attack and defence.
  EXPECT_EQ(t[ValueExperience], "  1234/  5000");
  EXPECT_EQ(t[ValuePay], "   300");
  EXPECT_EQ(t[ValueAttack1], " 45");
  EXPECT_EQ(t[ValueAttack2], " 45");
  EXPECT_EQ(t[ValueDefence2], " 30");
  EXPECT_EQ(t[ValueSpell1], "　");
}

TEST(StatusPanel, UnknownAndDamagedValuesShowWhatTheyCan) {
  // Levels 30 and 31 show dashes although the record still holds 1234 and 5000, while level 0
  // shows the numbers. Status 2 | 64 sets two bits but gives one text, and 1024 alone reads as
  // normal. Sex codes 0 and 9 and class 40 have no text and show the question marks, and so does
  // the age of 17 when ageKnown is 0.
  struct Case {
    int level, ageKnown, sex, status, unitClass;
    const char *experience, *age, *sexText, *statusText, *lineage;
  } cases[] = {
      {30, 1, 3, 0, 5, "--------/----------", "17", "女性", "正常", "野獣"},
      {31, 0, 0, 2 | 64, 0, "--------/----------", "？？", "？？", "睡眠", "人型"},
      {0, 0, 9, 1024, 40, "  1234/  5000", "？？", "？？", "正常", "？？"},
  };
  for (const Case& c : cases) {
    UnitRecord u = Member();
    SetUnitLevelByte(u, c.level);
    u.ageKnown = static_cast<std::uint8_t>(c.ageKnown);
    SetTplByte(u, tpl::Sex, static_cast<std::uint8_t>(c.sex));
    SetTplByte(u, tpl::Class, static_cast<std::uint8_t>(c.unitClass));
    u.status = static_cast<std::uint16_t>(c.status);
    // An unterminated name is read up to the field's end.
    std::memset(u.name, 'A', NameSize);
    std::string t[StatusValueCount];
    StatusValueTexts(u, -1, t);
    EXPECT_EQ(t[ValueExperience], c.experience) << c.level;
    EXPECT_EQ(t[ValueAge], c.age);
    EXPECT_EQ(t[ValueSex], c.sexText);
    EXPECT_EQ(t[ValueStatus], c.statusText);
    EXPECT_EQ(t[ValueLineage], c.lineage);
    // With no end mark in the field, the text must stop after exactly NameSize bytes.
    EXPECT_EQ(t[ValueName], std::string(NameSize, 'A'));
  }
}

}  // namespace
