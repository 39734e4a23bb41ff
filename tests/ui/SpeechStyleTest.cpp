/*
 * Checks how a line is rewritten for its speaker. A style is chosen from the unit's attributes,
 * and its words then replace the circled-number placeholders, or gibberish replaces the line for
 * style 255. The result lies in one shared buffer read through SpeechText(), which the next
 * expansion replaces and FreeSpeechText() drops, so it has to be compared or copied before
 * expanding again. ExpandNameMarkers works differently: it edits the caller's string in place.
 */
#include "ui/SpeechStyle.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ui/common/SpeechWords.h"
#include "world/tables/CharaTable.h"
#include "world/state/Party.h"
#include "world/common/GameRandom.h"

namespace {

class SpeechStyleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(AllocCharaTable());
    g_PartyRecord.slots[0] = 0;
    UnitRecord* hero = GetCharaUnit(0);
    ASSERT_NE(hero, nullptr);
    // A name that fills its whole field, with no terminator inside it.
    std::memset(hero->name, 0, sizeof hero->name);
    // The literal is ten two-byte characters, 20 bytes. Cut to 18 it keeps nine whole characters,
    // and the X fills the last byte where a terminator would stand.
    std::memcpy(hero->name, "ルーファスルーファス", sizeof hero->name - 1);
    hero->name[sizeof hero->name - 1] = 'X';
  }
  void TearDown() override {
    FreeSpeechText();
  }
};

TEST_F(SpeechStyleTest, PlaceholdersTakeTheStyleWords) {
  const std::string hero = std::string("ルーファスルーファス").substr(0, 18) + "X";
  struct Case {
    int style;
    std::string line, want;
    // 1 means the line was processed, even when it held no placeholder, as with style 4. 0 means
    // it came back as it was, for an unknown style or an odd byte length: "a①" is three bytes.
    int result;
  };
  const Case cases[] = {
      {2, "①は⑳と行く", "僕は" + hero + "と行く", 1},
      {1, "①の⑥です", "俺のです", 1},              // an empty word removes its placeholder
      {13, "⑲", "る", 1},
      {8, "ab①ソ", "abわたくしソ", 1},              // two one-byte characters before ①
      {3, "ソ\x87\x40", "ソわし", 1},
      {2, "a①", "a①", 0},                         // odd length: unchanged
      {14, "①です", "①です", 0},                  // no such style
      {0, "①", "①", 0},
      {4, "\x87\x54", "\x87\x54", 1},                // ㉑ is no placeholder
      {5, "\x87", "\x87", 0},
      {5, "x\x87", "x\x87", 1},                      // a lead byte with no trail
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ExpandSpeechStyle(c.style, c.line.c_str()), c.result) << c.line;
    ASSERT_NE(SpeechText(), nullptr);
    EXPECT_EQ(std::string(SpeechText()), c.want) << c.line;
  }
}

TEST_F(SpeechStyleTest, LinesInFieldsWithoutTerminatorStopAtTheField) {
  const char field[4] = {'\x87', '\x40', '\x87', '\x41'};  // "①②" with no terminator
  // The size argument bounds the read in place of a terminator, and the placeholder in the last
  // two bytes must still be expanded.
  EXPECT_EQ(ExpandSpeechStyle(1, field, sizeof field), 1);
  EXPECT_STREQ(SpeechText(), "俺ぞ");
  // Far more placeholders than any fixed slack would hold.
  std::string many;
  for (int i = 0; i < 2000; ++i) many += "①";
  // Each two-byte placeholder becomes an eight-byte word, so 4000 bytes grow to 16000 and the
  // buffer has to follow the expanded length.
  ASSERT_NE(ExpandSpeechByStyle(8, many.c_str()), nullptr);
  EXPECT_EQ(std::strlen(SpeechText()), 2000u * std::strlen("わたくし"));
}

TEST_F(SpeechStyleTest, GibberishDrawsCountThenSymbols) {
  struct Case {
    std::string line;
    bool keepsFirst;
  };
  // A lone ↑ or ＄ stays as the first symbol; another symbol, two arrows or an empty line give way
  // to a drawn one.
  const Case cases[] = {{"↑", true}, {"＄", true}, {"○", false}, {"↑↑", false}, {"", false}};
  for (const Case& c : cases) {
    SeedRandom(77);
    // The expected draws are taken from the same seed beforehand. The first sets the count, r % 6
    // + 5, so 5 to 10 symbols of two bytes; the second picks the first symbol out of eight.
    const int r = Random();
    const int first = Random() % 8;
    SeedRandom(77);
    const char* out = ExpandSpeechByStyle(255, c.line.c_str());
    ASSERT_NE(out, nullptr);
    const std::string s(out);
    EXPECT_EQ(s.size(), static_cast<std::size_t>(2 * (r % 6 + 5))) << c.line;
    if (c.keepsFirst) EXPECT_EQ(s.substr(0, 2), c.line);
    else EXPECT_EQ(s.substr(0, 2), std::string(GibberishSymbols[first]));
  }
  FreeSpeechText();
  EXPECT_EQ(SpeechText(), nullptr);
}

}  // namespace

namespace {

TEST_F(SpeechStyleTest, StyleChoiceFollowsSexClassAgeAndPersonality) {
  struct Case {
    int speech, sex, cls, age, personality, style;
  };
  // Rows that differ in one input show what decides: with personality 0x20, class 13 gives style 1
  // and class 0 style 2; with sex 3 and personality 0, age 12 gives 9 and age 20 gives 13.
  const Case cases[] = {
      {0, 1, 0, 20, 0x00, 255}, {1, 1, 13, 20, 0x20, 1}, {1, 1, 0, 20, 0x20, 2}, {1, 1, 0, 20, 0x40, 3},
      {1, 1, 0, 20, 0x00, 4},   {1, 1, 0, 20, 0x94, 5},  {1, 1, 0, 20, 0x06, 6}, {1, 1, 0, 20, 0x04, 7},
      {1, 3, 0, 20, 0x40, 3},   {1, 3, 0, 20, 0x88, 8},  {1, 3, 0, 12, 0x00, 9}, {1, 3, 0, 20, 0xA0, 10},
      {1, 3, 0, 20, 0x90, 11},  {1, 3, 0, 20, 0x20, 12}, {1, 3, 0, 20, 0x04, 4}, {1, 3, 0, 20, 0x00, 13},
  };
  for (const Case& c : cases) {
    // Zeroed, so that the fields set below are all that can steer the choice.
    UnitRecord u{};
    SetTplByte(u, tpl::Speech, static_cast<std::uint8_t>(c.speech));
    SetTplByte(u, tpl::Sex, static_cast<std::uint8_t>(c.sex));
    SetTplByte(u, tpl::Class, static_cast<std::uint8_t>(c.cls));
    SetTplByte(u, tpl::Personality, static_cast<std::uint8_t>(c.personality));
    u.age = static_cast<std::uint8_t>(c.age);
    EXPECT_EQ(GetSpeechStyle(u), c.style) << c.sex << "/" << std::hex << c.personality;
  }
}

TEST_F(SpeechStyleTest, EmptySlotGivesNoResultAndNameMarkersFollowTheParty) {
  // Leaves a text in the buffer, so the null SpeechText() below shows that the failed call dropped
  // it.
  ExpandSpeechByStyle(1, "①");
  EXPECT_EQ(ExpandSpeechForMember(3, "①"), nullptr);
  EXPECT_EQ(SpeechText(), nullptr);

  std::memcpy(GetCharaUnit(1)->name, "魔王●", sizeof "魔王●");
  std::memcpy(GetCharaUnit(4)->name, "姫", sizeof "姫");
  std::string text = "a★と●と△○はソ";
  ExpandNameMarkers(text);
  // The ● inside the inserted name 魔王● stays, so inserted names are not searched for markers
  // again. The pair △○ comes out as just 姫, while ○ gives 達 once slot 1 holds a member.
  EXPECT_EQ(text, "a" + std::string(GetCharaUnit(0)->name, NameSize) + "と魔王●と姫はソ");
  g_PartyRecord.slots[1] = 4;
  text = "○";
  ExpandNameMarkers(text);
  EXPECT_EQ(text, "達");
}

}  // namespace
