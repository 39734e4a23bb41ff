// A save and its load: the load reads back what the game wrote into the same
// records, and the next save writes it again byte for byte (every
// difficulty, a slot saved on the trip to the second world, the notes, a
// met-group index that names no group); the parts' fixed sizes, the last
// serials, and the full reset every load starts from.

#include "shell/save/SaveGame.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>

#include "edition/Edition.h"
#include "shell/PersistentData.h"
#include "shell/save/SaveFixture.h"
#include "shell/save/SaveFolderName.h"
#include "shell/save/SaveParts.h"
#include "shell/save/ScenarioSlots.h"
#include "world/groups/EncounterGroups.h"
#include "world/letters/Letters.h"
#include "world/notes/MapNotes.h"
#include "world/records/GameHeader.h"
#include "world/records/OtherWorldBlock.h"
#include "world/records/WorldRecord.h"
#include "world/state/Party.h"
#include "world/tables/CharaTable.h"

namespace {

using SaveRoundTripTest = SaveFixture;

using savetest::kSave;

}  // namespace

TEST_F(SaveRoundTripTest, EveryDifficultyRoundTripsByteForByte) {
  for (int difficulty = 1; difficulty <= 3; ++difficulty) {
    SCOPED_TRACE(difficulty);
    MakeScenario(2, difficulty, 10 + difficulty);
    ASSERT_EQ(SaveGame(2, 1), 1);
    ASSERT_EQ(WriteSystemFile(), 1);
    const auto saved = SlotFiles(2);
    const std::string records = RecordsImage();
    ASSERT_EQ(saved.size(), static_cast<std::size_t>(SlotPartCount));

    FullReset();
    EXPECT_EQ(g_GameHeader.slotNumber, 0);
    g_GameHeader.slotNumber = 2;
    ASSERT_EQ(LoadGame(2), 1);
    EXPECT_TRUE(RecordsImage() == records);
    ASSERT_EQ(SaveGame(2, 0), 1);
    EXPECT_TRUE(SlotFiles(2) == saved);
  }
}

TEST_F(SaveRoundTripTest, TheFullResetRunsItsStepsInOrderAndRestoresTheDefaults) {
  const char* order[] = {"ReleasePartyState",   "FreeGameTables", "StopPersistentData",
                         "StartPersistentData", "LoadGameTables", "ResetGameState"};
  for (int i = 0; i < FullResetStepCount; ++i) EXPECT_STREQ(FullResetStepName(i), order[i]);
  MakeScenario(6, 1);
  g_GameHeader.options.messageSpeed = 4;
  FullReset();
  EXPECT_EQ(g_GameHeader.slotNumber, 0);
  GameHeader defaults{};
  std::memcpy(&defaults, &g_GameHeader, sizeof defaults);
  ResetGameHeader();
  EXPECT_EQ(std::memcmp(&defaults, &g_GameHeader, sizeof defaults), 0);
  EXPECT_EQ(PartyMember(0), NoPartySlot);
  EXPECT_EQ(g_CharaTable.records, nullptr);
}

// The field removes the group it fought and leaves the index of the group
// met as it was: a save may hold one that names no group (part 06c "current
// 2, count 2" after the last of three groups was beaten, or -1 when a group
// could not be made). Such a slot, as the earlier build wrote it too, loads,
// and the next save writes the same bytes.
TEST_F(SaveRoundTripTest, ASlotWhoseMetGroupIndexNamesNoGroupLoads) {
  struct Case {
    const char* what;
    int groups, current, removed;  // removed: -1 none
  };
  const Case cases[] = {{"the last of three beaten", 3, 2, 2},
                        {"the only one beaten", 1, 0, 0},
                        {"no group made", 0, -1, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MakeScenario(1, 2, 62);
    ClearEncounterGroups();
    for (int i = 0; i < c.groups; ++i) ASSERT_EQ(AppendEncounterGroup(NewEncounterGroup()), i);
    g_EncounterGroups.current = c.current;
    if (c.removed >= 0) {
      ASSERT_EQ(RemoveEncounterGroup(c.removed), 1);
    }
    ASSERT_EQ(SaveGame(1, 0), 1);
    const auto files = SlotFiles(1, false);
    const std::string& party = files.at("06c");
    const std::size_t groups = static_cast<std::size_t>(CountEncounterGroups()) * EncounterGroupSize;
    std::int32_t head[2];
    std::memcpy(head, party.data() + party.size() - groups - sizeof head, sizeof head);
    EXPECT_EQ(head[0], c.current);
    EXPECT_EQ(head[1], CountEncounterGroups());
    for (const bool earlier : {false, true}) {
      SCOPED_TRACE(earlier);
      if (earlier) WriteEarlierSummary(1);
      FullReset();
      ASSERT_EQ(CheckSlot(1), 1);
      ASSERT_EQ(LoadGame(1), 1);
      EXPECT_EQ(g_EncounterGroups.current, c.current);
      EXPECT_EQ(CountEncounterGroups(), c.groups - (c.removed >= 0 ? 1 : 0));
      ASSERT_EQ(SaveGame(1, 0), 1);
      EXPECT_TRUE(SlotFiles(1, false) == files);
    }
  }
}

TEST_F(SaveRoundTripTest, FixedPartsHaveTheirSizes) {
  MakeScenario(0, 2);
  ClearFollowers();
  ClearEncounterGroups();
  ASSERT_EQ(SaveGame(0, 1), 1);
  const auto files = SlotFiles(0);
  struct Size {
    const char* part;
    std::size_t deluxe, standard;
  };
  for (const Size& s : {Size{"01c", 62972, 62495}, Size{"02c", 823, 260}, Size{"05c", 8 + 14035, 8 + 12736},
                        Size{"06c", 2103, 2085}, Size{"15c", 58, 58}, Size{"16c", 59, 59}, Size{"17c", 93, 93},
                        Size{"18c", 498, 463}}) {
    SCOPED_TRACE(s.part);
    ASSERT_TRUE(files.count(s.part));
    EXPECT_EQ(files.at(s.part).size(), IsDeluxe ? s.deluxe : s.standard);
  }
  // Each world: 53 + cells + 646 + blocks.
  std::size_t worlds = 0;
#if defined(ORV_EDITION_DELUXE)
  for (int i = 0; i < WorldCount; ++i)
    worlds += 53 + 646 + g_WorldSlots[i].cells.size() * 16 + g_WorldSlots[i].blocks.size() * 20;
#else
  worlds += 53 + 646 + g_World.cells.size() * 16 + g_World.blocks.size() * 20;
#endif
  EXPECT_EQ(files.at("03c").size(), worlds);
  EXPECT_EQ(files.count("20c"), IsDeluxe ? 1u : 0u);
}

TEST_F(SaveRoundTripTest, TheLastSerialsNeverWrap) {
  MakeScenario(0, 2);
  ASSERT_EQ(SaveGame(0, 1), 1);
  // The edited part is read unchecked (as a slot of an earlier build,
  // without its summary file): the decoder decides.
  std::filesystem::remove(folder_.Path() / kSave / "orv100.sum");
  std::string characters = SlotFiles(0).at("05c");
  for (const std::int32_t next : {INT32_MAX, -1}) {
    SCOPED_TRACE(next);
    std::memcpy(characters.data(), &next, 4);
    folder_.Write(kSave + "orv10005c", characters);
    EXPECT_EQ(LoadGame(0), next >= 0 ? 1 : 0);
  }
  // The table keeps giving the last serial rather than 0 (a free record's
  // mark) or a negative one.
  EXPECT_EQ(NextUnitSerial(), INT32_MAX);
  EXPECT_EQ(NextUnitSerial(), INT32_MAX);
  // A letter is never given a serial twice: past the last there are none.
  g_LetterLists.nextSerial = INT32_MAX;
  EXPECT_EQ(CreateLetter(1, "a", "b", "c", "d"), -1);
  EXPECT_EQ(g_LetterLists.nextSerial, INT32_MAX);
}

#if defined(ORV_EDITION_DELUXE)
TEST_F(SaveRoundTripTest, ASlotSavedOnTheTripLoadsIntoTheSecondWorld) {
  MakeScenario(1, 2);
  g_OtherWorldBlock.tripState = TripStateOnTrip;
  g_OtherWorldBlock.departureDate[0] = 1201;
  ASSERT_EQ(SaveGame(1, 1), 1);
  const auto saved = SlotFiles(1);
  FullReset();
  ASSERT_EQ(LoadGame(1), 1);
  EXPECT_EQ(WorkingWorldIndex(), 1);
  EXPECT_EQ(g_World.width, g_WorldSlots[1].width);
  EXPECT_EQ(g_OtherWorldBlock.departureDate[0], 1201);
  ASSERT_EQ(SaveGame(1, 0), 1);
  EXPECT_TRUE(SlotFiles(1) == saved);
}

TEST_F(SaveRoundTripTest, TheNoteIndexIsKeptWithinTheNotes) {
  MakeScenario(0, 1);
  struct Case {
    int notes, current, loaded;
  };
  for (const Case c : {Case{0, 5, 5}, Case{3, 7, 2}, Case{3, 1, 1}, Case{3, -1, 2}}) {
    ClearMapNotes();
    for (int i = 0; i < c.notes; ++i) g_MapNotes.notes.push_back({i, 1, 2, 3, 0, 0, {'a', '\0'}});
    g_MapNotes.count = c.notes;
    g_MapNotes.current = c.current;
    ASSERT_EQ(SaveGame(0, 0), 1);
    ClearMapNotes();
    ASSERT_EQ(LoadGame(0), 1);
    EXPECT_EQ(g_MapNotes.count, c.notes);
    EXPECT_EQ(g_MapNotes.current, c.loaded);
  }
  EXPECT_EQ(SlotFiles(0).at("20c").size(), 8u + 3 * (14 + 2));

  // Two notes, field by field.
  ClearMapNotes();
  g_MapNotes.notes.push_back({7, 1203, 4, 15, 1, 2, {'A', 'b', '\0'}});
  g_MapNotes.notes.push_back({-2, 1, 12, 30, 255, 0, {'\0'}});
  g_MapNotes.count = 2;
  g_MapNotes.current = 1;
  ASSERT_EQ(SaveGame(0, 0), 1);
  const std::string expected(
      "\x02\0\0\0\x01\0\0\0"
      "\x07\0\0\0\xb3\x04\x04\0\x0f\0\x01\x02\x03\0Ab\0"
      "\xfe\xff\xff\xff\x01\0\x0c\0\x1e\0\xff\0\x01\0\0",
      8 + 17 + 15);
  EXPECT_EQ(SlotFiles(0).at("20c"), expected);
}
#endif
