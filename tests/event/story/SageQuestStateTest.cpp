// The special quests' record: its file image field by field, its reset
// values and what a damaged image turns into.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "edition/Edition.h"
#include "event/story/SageQuestState.h"

namespace {

// Checks the quest record against its byte image in both directions: writing puts each field at a
// fixed offset, and reading restores it or turns an impossible quest into a finished one. Offsets
// are given as in the deluxe image, where the sage's unit fills bytes 15 to 353 (15 + 339 = 354).
// A smaller unit moves the words from 354 to 462 down by kShift; the standard image of 463 bytes
// fits a shift of 3, as 462 - 3 + 4 = 463.
constexpr int kShift = 339 - UnitRecordSize;

// Copies bytes because words lie at odd offsets such as 7 and 11. There is no bounds check: the
// caller keeps offset + 4 within the image.
std::int32_t WordAt(const std::vector<std::uint8_t>& image, int offset) {
  std::int32_t v;
  std::memcpy(&v, image.data() + offset, 4);
  return v;
}
void PutWord(std::vector<std::uint8_t>& image, int offset, std::int32_t v) { std::memcpy(image.data() + offset, &v, 4); }

std::vector<std::uint8_t> Image(const SpecialQuestState& s) {
  std::vector<std::uint8_t> out;
  WriteSpecialQuestImage(s, out);
  return out;
}

TEST(SpecialQuestStateTest, ResetImageHoldsTheNoneWords) {
  SpecialQuestState s;
  // Filled with junk first, so that a field the reset forgets shows up as neither -1 nor 0.
  std::memset(&s, 0x5a, sizeof s);
  ResetSpecialQuestState(&s);
  const auto image = Image(s);
  ASSERT_EQ(image.size(), static_cast<std::size_t>(IsDeluxe ? 498 : 463));
  std::vector<int> none = {354, 378, 382, 406, 410, 414, 418, 426, 462};
  // Shifted before the deluxe offsets are added, as those are not shifted.
  for (int& o : none) o -= kShift;
  if (IsDeluxe) none.insert(none.end(), {470, 474, 482, 486, 490});
  for (int offset = 0; offset + 4 <= static_cast<int>(image.size()); offset += 1) {
    bool isNone = false;
    for (int o : none) isNone = isNone || o == offset;
    if (isNone) {
      EXPECT_EQ(WordAt(image, offset), -1) << offset;
    }
  }
  if (IsDeluxe) {
    // This word's empty value is 0xffff and not -1, so it stays out of the list above.
    EXPECT_EQ(WordAt(image, 466), 0xffff);
    EXPECT_EQ(WordAt(image, 494), 0);
  }
  EXPECT_EQ(image[0], 0);
  EXPECT_EQ(WordAt(image, 366 - kShift), 0);
}

TEST(SpecialQuestStateTest, FieldsLandOnTheirOffsetsAndReadBack) {
  SpecialQuestState s;
  ResetSpecialQuestState(&s);
  s.active = 2;
  s.type = 1;
  s.sageX = 7;
  s.sageY = 11;
  s.sage.serial = 4242;
  s.companion = 20;
  s.stage = 9;
  s.deadline = 123456;
  // The fourth counter lands at 402, so the array starts at 390 (402 - 3 x 4). The eighth stone
  // flag at 458 likewise puts the start of its array at 430.
  s.spiritCalls[3] = 10;
  s.battleCounter = 3;
  s.stoneFound[7] = 1;
  s.dragonBearer = 12;
  auto image = Image(s);
  EXPECT_EQ(image[0], 2);
  EXPECT_EQ(image[1], 1);
  EXPECT_EQ(WordAt(image, 7), 7);
  EXPECT_EQ(WordAt(image, 11), 11);
  EXPECT_EQ(WordAt(image, 15), 4242);  // the sage's unit begins with its serial
  EXPECT_EQ(WordAt(image, 354 - kShift), 20);
  EXPECT_EQ(WordAt(image, 366 - kShift), 9);
  EXPECT_EQ(WordAt(image, 386 - kShift), 123456);
  EXPECT_EQ(WordAt(image, 402 - kShift), 10);
  EXPECT_EQ(WordAt(image, 422 - kShift), 3);
  EXPECT_EQ(WordAt(image, 458 - kShift), 1);
  EXPECT_EQ(WordAt(image, 462 - kShift), 12);

  SpecialQuestState back;
  ASSERT_TRUE(ReadSpecialQuestImage(image.data(), image.size(), &back));
  // Compares the whole struct at once. It was not reset before, so the reader has to fill all of
  // it.
  EXPECT_EQ(std::memcmp(&back, &s, sizeof s), 0);
  // Another size is not the record.
  EXPECT_FALSE(ReadSpecialQuestImage(image.data(), image.size() - 1, &back));
  image.push_back(0);
  EXPECT_FALSE(ReadSpecialQuestImage(image.data(), image.size(), &back));
}

TEST(SpecialQuestStateTest, ImpossibleQuestsCountAsDone) {
  // Each row spoils a single value of a sound image. The first impossible type is 6 in the deluxe
  // edition, which has a fifth quest, and 5 in the standard one.
  struct Case {
    const char* what;
    int offset;  // deluxe offset of a word (-1: the type byte)
    std::int32_t value;
  } cases[] = {
      {"type past the last", -1, IsDeluxe ? 6 : 5},
      {"stage 12", 366, 12},
      {"companion 35", 354, 35},
      {"meeting town 7", 382, 7},
      {"spirit 229", 406, 229},
      {"scythe bearer -2", 426, -2},
      {"fairy stage 3", 494, 3},
      {"return kind 5", 470, 5},
  };
  for (const Case& c : cases) {
    // The words from 466 on are not in the standard image; writing them would run past its end.
    if (c.offset >= 466 && !IsDeluxe) continue;
    SpecialQuestState s;
    ResetSpecialQuestState(&s);
    s.type = 2;
    // An active quest of type 2 makes the repair visible: done goes from 0 to 1, active and type
    // fall to 0.
    s.active = 1;
    s.sageX = 4;
    auto image = Image(s);
    if (c.offset < 0) image[1] = static_cast<std::uint8_t>(c.value);
    else PutWord(image, c.offset - (c.offset >= 354 && c.offset < 466 ? kShift : 0), c.value);
    SpecialQuestState back;
    // Impossible values do not make the read fail; only a wrong size does.
    ASSERT_TRUE(ReadSpecialQuestImage(image.data(), image.size(), &back)) << c.what;
    EXPECT_EQ(back.done, 1) << c.what;
    EXPECT_EQ(back.active, 0) << c.what;
    EXPECT_EQ(back.type, 0) << c.what;
    EXPECT_EQ(back.sageX, 4) << c.what;  // the sage stays where he stood
  }
}

}  // namespace
