/*
 * Pins the on-disk form of the eight scenario slots and the clear flags, and the range of slot
 * numbers the save calls accept. The tests fill the global records, write them, compare the file's
 * bytes, then overwrite the globals and read back, so a value that returns can only come from the
 * file. Those globals outlive a test, while the folder is its own, so a test sets the slot fields
 * it relies on first.
 */
#include "shell/save/ScenarioSlots.h"
#include "shell/save/SystemFileSize.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "world/records/GameHeader.h"
#include "shell/save/SaveGame.h"
#include "shell/save/SlotSet.h"
#include "support/TempFolder.h"
#include "shell/save/SaveFolderName.h"

namespace {

using savetest::kSave;

void PutI32(std::string& s, std::int32_t v) { s.append(reinterpret_cast<const char*>(&v), 4); }

// The text must fit in size, as nothing here cuts it. Field("Arn", 21) gives three letters and 18
// zero bytes.
std::string Field(const char* text, std::size_t size) {
  std::string f(size, '\0');
  std::memcpy(f.data(), text, std::strlen(text));
  return f;
}

}  // namespace

TEST(ScenarioSlots, SystemFileHoldsTheVersionAndEightRecordsFieldByField) {
  TempFolder folder;
  for (int i = 0; i < ScenarioSlotCount; ++i) ResetScenarioSlot(i);
  ScenarioSlot& a = g_ScenarioSlots[1];
  const std::uint8_t code[5] = {1, 2, 3, 4, 5};
  std::memcpy(a.scenarioCode, code, 5);
  a.cleared = 1;
  a.difficulty = 3;
  a.optionBits = ScenarioOptionDoubleRewards | ScenarioOptionExplorationScrolls;
  a.heroLevel = 12;
  std::strcpy(a.heroName, "Arn");
  std::strcpy(a.title, "Land");
  a.saveCount = 40;
  ScenarioSlot& b = g_ScenarioSlots[6];
  std::memset(b.scenarioCode, 99, 5);
  b.difficulty = 1;
  b.heroLevel = 1;
  std::strcpy(b.heroName, "Bo");
  b.saveCount = INT_MAX;

  // A record takes 5 code bytes, 1 cleared byte, three 4-byte numbers, two 21-byte texts and a
  // 4-byte count: 5 + 1 + 12 + 42 + 4 = 64. Eight make 512, and the two version bytes bring the
  // deluxe file to 514.
  std::string empty(5, '\xff');
  empty += std::string(59, '\0');
  std::string expected;
  if (HasSystemFileVersion) expected += std::string("\xc2\x01", 2);  // 450
  for (int i = 0; i < ScenarioSlotCount; ++i) {
    if (i == 1) {
      std::string r("\x01\x02\x03\x04\x05\x01", 6);
      // Difficulty, option bits, hero level, in that order; the two 12s are different fields that
      // happen to be equal here.
      PutI32(r, 3), PutI32(r, 12), PutI32(r, 12);
      r += Field("Arn", 21) + Field("Land", 21);
      PutI32(r, 40);
      expected += r;
    } else if (i == 6) {
      std::string r(5, '\x63');
      r += '\0';
      PutI32(r, 1), PutI32(r, 0), PutI32(r, 1);
      r += Field("Bo", 21) + Field("", 21);
      PutI32(r, INT_MAX);
      expected += r;
    } else {
      expected += empty;
    }
  }
  ASSERT_EQ(expected.size(), IsDeluxe ? 514u : 512u);

  // No file while the save folder does not exist.
  EXPECT_EQ(WriteSystemFile(), 0);
  EXPECT_FALSE(folder.Exists(kSave + "orv10000c"));
  // Any file will do: it brings the save folder into being, which the write needs.
  folder.Write(kSave + "keep", "");
  ASSERT_EQ(WriteSystemFile(), 1);
  EXPECT_EQ(folder.Read(kSave + "orv10000c"), expected);

  for (int i = 0; i < ScenarioSlotCount; ++i) std::memset(&g_ScenarioSlots[i], 0, sizeof(ScenarioSlot));
  ASSERT_EQ(ReadSystemFile(), 1);
  EXPECT_EQ(+g_ScenarioSlots[1].optionBits, 12);
  EXPECT_STREQ(g_ScenarioSlots[6].heroName, "Bo");
  EXPECT_EQ(g_ScenarioSlots[0].scenarioCode[4], 255);
}

TEST(ScenarioSlots, AMissingOrForeignSystemFileReadsAsEmptyAndIsKeptAside) {
  TempFolder folder;
  std::string good(SystemFileSize, '\0');
  if (HasSystemFileVersion) good[0] = '\xc2', good[1] = '\x01';
  // Offset 20 is in the first record with or without the version bytes. With them it is record
  // offset 18, where the hero name starts.
  good[2 + 60 * 0 + 18] = 'Z';  // a byte inside the first record
  struct Case {
    const char* name;
    std::string bytes;
  };
  std::string wrongVersion = good;
  wrongVersion[0] = '\xc1';  // 449
  std::vector<Case> cases = {{"513 bytes", good.substr(0, SystemFileSize - 1)}, {"515 bytes", good + "x"}};
  // Without a version field the first two bytes belong to a record, so no value there could be
  // foreign.
  if (HasSystemFileVersion) cases.push_back({"version 449", wrongVersion});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the .bad copy of the case before, which could otherwise stand in for this one's.
    std::filesystem::remove_all(folder.Path() / kSave);
    folder.Write(kSave + "orv10000c", c.bytes);
    for (int i = 0; i < ScenarioSlotCount; ++i) std::memset(&g_ScenarioSlots[i], 7, sizeof(ScenarioSlot));
    EXPECT_EQ(ReadSystemFile(), 0);
    for (int i = 0; i < ScenarioSlotCount; ++i) EXPECT_EQ(g_ScenarioSlots[i].scenarioCode[0], 255);
    EXPECT_EQ(folder.Read(kSave + "orv10000c.bad"), c.bytes);
    ASSERT_EQ(WriteSystemFile(), 1);
    EXPECT_EQ(folder.Read(kSave + "orv10000c.bad"), c.bytes);
    EXPECT_EQ(folder.Read(kSave + "orv10000c").size(), SystemFileSize);
  }
  std::filesystem::remove_all(folder.Path() / kSave);
  for (int i = 0; i < ScenarioSlotCount; ++i) std::memset(&g_ScenarioSlots[i], 7, sizeof(ScenarioSlot));
  EXPECT_EQ(ReadSystemFile(), 0);
  for (int i = 0; i < ScenarioSlotCount; ++i) EXPECT_EQ(g_ScenarioSlots[i].saveCount, 0);
}

TEST(ScenarioSlots, ClearFlagsAccumulateInSaveInBothEditions) {
  TempFolder folder;
  EXPECT_EQ(ReadClearFlags(), 0);
  g_GameHeader.slotNumber = 2;
  g_ScenarioSlots[2].difficulty = 2;
  ASSERT_EQ(WriteClearFlags(), 1);
  EXPECT_EQ(folder.Read("save/orv10000e"), std::string("\0\x01\0\0", 4));
  g_ScenarioSlots[2].difficulty = 3;
  ASSERT_EQ(WriteClearFlags(), 1);
  // Difficulty d sets byte d - 1, so 2 and 3 gave bytes 1 and 2. A 9 has no byte among the four:
  // the write still succeeds and adds nothing.
  g_ScenarioSlots[2].difficulty = 9;
  ASSERT_EQ(WriteClearFlags(), 1);
  std::memset(g_ClearFlags, 0, sizeof g_ClearFlags);
  ASSERT_EQ(ReadClearFlags(), 1);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(g_ClearFlags), 4), std::string("\0\x01\x01\0", 4));

  // Three bytes, one short of the four flags: refused, the flags zeroed and the file set aside.
  folder.Write("save/orv10000e", "\x01\x01\x01");
  EXPECT_EQ(ReadClearFlags(), 0);
  EXPECT_EQ(g_ClearFlags[0], 0);
  EXPECT_EQ(folder.Read("save/orv10000e.bad"), "\x01\x01\x01");
}

TEST(ScenarioSlots, OnlyTheEditionsSlotNumbersAreAccepted) {
  TempFolder folder;
  // The values lie just outside 0 to 7 and 50 to 57, and one far beyond.
  for (int slot : {-1, 8, 49, 58, 100}) {
    SCOPED_TRACE(slot);
    EXPECT_EQ(IsSaveSlotNumber(slot), 0);
    EXPECT_EQ(SaveGame(slot, 0), 0);
    EXPECT_EQ(LoadGame(slot), 0);
    EXPECT_EQ(SlotExists(slot), 0);
    EXPECT_EQ(RecoverSlotSet(slot), 0);
#if defined(ORV_EDITION_DELUXE)
    EXPECT_EQ(DeleteSlot(slot), 0);
#endif
  }
  for (int slot = 50; slot < 58; ++slot) EXPECT_EQ(IsSaveSlotNumber(slot), IsDeluxe ? 1 : 0);
  for (int slot = 0; slot < 8; ++slot) EXPECT_EQ(IsSaveSlotNumber(slot), 1);
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / kSave));
}
