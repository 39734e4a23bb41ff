/*
 * Exercises the seen bits in memory and their two files under Data, which StartPersistentData
 * loads and StopPersistentData writes back. The tables are globals, so each test allocates or
 * starts them before use and frees or stops them afterwards, within its own temporary folder.
 */
#include "world/state/SeenBits.h"

#include <gtest/gtest.h>

#include <string>

#include "shell/PersistentData.h"
#include "support/TempFolder.h"

TEST(SeenBits, SpecialTemplatesHaveTheirOwnBitsAndFarEntriesAreIgnored) {
  TempFolder folder;
  AllocCharacterSeenBits(CharacterSeenBits, CharacterBookSize);
  MarkCharacterSeen(120, 5);
  // Template 120 ignores the entry given and uses bit 401, as 202 uses bit 402, so entry 5 stays
  // clear.
  EXPECT_EQ(IsCharacterSeen(120, 77), 1);
  EXPECT_EQ(IsCharacterSeen(1, 401), 1);
  EXPECT_EQ(IsCharacterSeen(1, 5), 0);
  MarkCharacterSeen(202, 0);
  EXPECT_EQ(IsCharacterSeen(1, 402), 1);
  const std::vector<std::uint8_t> before = CharacterSeenBits.bytes;
  MarkCharacterSeen(1, 60000);
  MarkCharacterSeen(1, -1);  // entry 65535
  EXPECT_EQ(CharacterSeenBits.bytes, before);
  EXPECT_EQ(IsCharacterSeen(1, 60000), 0);
  MarkCharacterSeen(3, 399);
  EXPECT_EQ(IsCharacterSeen(3, 399), 1);
  FreeSeenBits(CharacterSeenBits);
  EXPECT_EQ(IsCharacterSeen(3, 399), 0);
}

TEST(SeenBits, AFreshFolderStartsEmptyAndTheStopWritesBothFilesWhole) {
  TempFolder folder;
  folder.Write("Data/keep", "");
  StartPersistentData();
  EXPECT_EQ(IsEventSeen(0), 0);
  MarkEventSeen(299);
  MarkCharacterSeen(5, 17);
  StopPersistentData();
  const std::string events = folder.Read("Data/EvFtMkDsb.dat");
  ASSERT_EQ(events.size(), 38u);
  // 299 = 37 * 8 + 3, so the bit is 1 << 3 in byte 37.
  EXPECT_EQ(static_cast<unsigned char>(events[37]), 0x08);  // bit 299
  ASSERT_EQ(folder.Read("Data/ZukanDsb.dat").size(), 51u);

  // Bits 300-303 are no book entries but are kept as they are.
  std::string withHigh = events;
  // Adds the upper four bits of byte 37 to the 0x08 already there.
  withHigh[37] = static_cast<char>(0xf8);
  folder.Write("Data/EvFtMkDsb.dat", withHigh);
  StartPersistentData();
  EXPECT_EQ(IsCharacterSeen(5, 17), 1);
  EXPECT_EQ(IsEventSeen(300), 1);
  StopPersistentData();
  EXPECT_EQ(folder.Read("Data/EvFtMkDsb.dat"), withHigh);
}

TEST(SeenBits, AFileOfTheWrongSizeReadsAsNothingSeenAndIsKeptAside) {
  TempFolder folder;
  // One byte over the expected 51, with each bit set so that loading it by mistake would show
  // entry 3 as seen.
  folder.Write("Data/ZukanDsb.dat", std::string(52, '\xff'));
  StartPersistentData();
  EXPECT_EQ(IsCharacterSeen(1, 3), 0);
  StopPersistentData();
  EXPECT_EQ(folder.Read("Data/ZukanDsb.dat.bad"), std::string(52, '\xff'));
  EXPECT_EQ(folder.Read("Data/ZukanDsb.dat"), std::string(51, '\0'));
}
