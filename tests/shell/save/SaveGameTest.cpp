#include "shell/save/SaveGame.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <algorithm>
#include <functional>

#include "world/state/SceneWords.h"
#include "shell/making/NewScenarioRequest.h"
#include "support/CurrentWorld.h"
#include "world/state/ScenarioFlags.h"
#include "engine/common/AtomicFile.h"
#include "engine/common/Fnv1a.h"
#include "world/records/GameHeader.h"
#include "shell/PersistentData.h"
#include "shell/making/ScenarioMaking.h"
#include "shell/save/SaveFixture.h"
#include "shell/save/SaveParts.h"
#include "shell/save/ScenarioSlots.h"
#include "shell/save/SystemFileSize.h"
#include "shell/save/SlotSummary.h"
#include "shell/save/SlotHashBasis.h"
#include "world/letters/Letters.h"
#include "world/records/WorldRecord.h"
#include "world/records/OtherWorldBlock.h"
#include "world/groups/EncounterGroups.h"
#include "world/state/Party.h"
#include "world/tables/CharaTable.h"
#include "world/tables/GameTables.h"
#include "shell/save/SaveFolderName.h"
#include "shell/save/SlotFileNames.h"
#include "support/StateDump.h"
#include "world/story/Prologue.h"

namespace {

using SaveGameTest = SaveFixture;

using savetest::kSave;

// The slot's summary file as a build before summary version 4 wrote it:
// version 3, every hash from the earlier offset basis, over the slot's files
// as they stand.
void WriteEarlierSummary(const TempFolder& folder, int slot) {
  SlotSummaryFile own;
  ASSERT_EQ(ReadSlotSummaryList(slot, &own), 1);
  own.version = 3;
  for (SlotPartCheck& check : own.parts) {
    const std::string bytes = folder.Read(kSave + SlotPartName(slot, check.suffix));
    check.hash = Fnv1a(bytes.data(), bytes.size(), EarlySlotHashBasis);
  }
  const std::vector<std::uint8_t> image = SlotSummaryImage(own);
  folder.Write(kSave + SlotPartName(slot, SlotSummarySuffix), std::string(image.begin(), image.end()));
}

}  // namespace

TEST_F(SaveGameTest, EveryDifficultyRoundTripsByteForByte) {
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

// A slot an earlier build saved: its summary file of version 3 hashes from
// the earlier offset basis. The slot loads with its checks, a part that is
// not the save's is still refused, and the next save writes the current
// version, listing the prologue anew when it is the one the earlier list
// named (one that is not stays caught).
TEST_F(SaveGameTest, ASlotOfTheEarlierHashBasisLoadsCheckedAndIsSavedInTheCurrentVersion) {
  MakeScenario(1, 2, 61);
  ASSERT_EQ(SaveGame(1, 1), 1);
  const auto files = SlotFiles(1, true);
  ASSERT_TRUE(files.count(ProloguePartSuffix));
  WriteEarlierSummary(folder_, 1);
  SlotLoadNotice notice;
  notice.unchecked = "stale";
  ASSERT_EQ(LoadGame(1, &notice), 1);
  EXPECT_EQ(notice.unchecked, "");
  std::string damaged = files.at("06c");
  damaged[10] = static_cast<char>(damaged[10] ^ 1);
  folder_.Write(kSave + SlotPartName(1, "06c"), damaged);
  testing::internal::CaptureStderr();
  EXPECT_EQ(LoadGame(1), 0);
  const std::string refused = testing::internal::GetCapturedStderr();
  EXPECT_NE(refused.find("part 06c is damaged or comes from another save"), std::string::npos) << refused;
  folder_.Write(kSave + SlotPartName(1, "06c"), files.at("06c"));

  for (const bool prologueDamaged : {false, true}) {
    SCOPED_TRACE(prologueDamaged);
    ASSERT_EQ(LoadGame(1), 1);
    WriteEarlierSummary(folder_, 1);
    std::string prologue = files.at(ProloguePartSuffix);
    if (prologueDamaged) prologue[prologue.size() - 1] = static_cast<char>(prologue.back() ^ 1);
    folder_.Write(kSave + SlotPartName(1, ProloguePartSuffix), prologue);
    ASSERT_EQ(SaveGame(1, 0), 1);
    SlotSummaryFile own;
    ASSERT_EQ(ReadSlotSummaryList(1, &own), 1);
    EXPECT_EQ(own.version, SlotSummaryFormatVersion);
    const SlotPartCheck* check = own.Find(ProloguePartSuffix);
    ASSERT_NE(check, nullptr);
    const std::vector<std::uint8_t> bytes(prologue.begin(), prologue.end());
    EXPECT_EQ(check->hash == CheckOfPart(ProloguePartSuffix, bytes).hash, !prologueDamaged);
    testing::internal::CaptureStderr();
    ASSERT_EQ(LoadGame(1), 1);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said.find("slot 1's prologue") != std::string::npos, prologueDamaged) << said;
    std::filesystem::remove(folder_.Path() / kSave / (SlotPartName(1, ProloguePartSuffix) + ".bad"));
  }
}

// The field removes the group it fought and leaves the index of the group
// met as it was: a save may hold one that names no group (part 06c "current
// 2, count 2" after the last of three groups was beaten, or -1 when a group
// could not be made). Such a slot, as the earlier build wrote it too, loads,
// and the next save writes the same bytes.
TEST_F(SaveGameTest, ASlotWhoseMetGroupIndexNamesNoGroupLoads) {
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
      if (earlier) WriteEarlierSummary(folder_, 1);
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

TEST_F(SaveGameTest, FixedPartsHaveTheirSizes) {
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

TEST_F(SaveGameTest, TheSummaryCountsOnlySavesThatReachedTheDisk) {
  MakeScenario(3, 1);
  ASSERT_EQ(SaveGame(3, 1), 1);
  const ScenarioSlot& s = g_ScenarioSlots[3];
  EXPECT_EQ(+s.saveCount, 0);
  EXPECT_EQ(+s.heroLevel, 1);
  EXPECT_STREQ(GetCharaUnit(0)->name, "Arn");

  g_ScenarioSlots[3].saveCount = -5;
  ASSERT_EQ(SaveGame(3, 0), 1);
  EXPECT_EQ(s.saveCount, 1);
  g_ScenarioSlots[3].saveCount = INT_MAX;
  ASSERT_EQ(SaveGame(3, 0), 1);
  EXPECT_EQ(s.saveCount, INT_MAX);

  // A long hero name fills the unit's field and stays terminated.
  std::strcpy(g_ScenarioSlots[3].heroName, "ABCDEFGHIJKLMNOPQRST");
  ASSERT_EQ(SaveGame(3, 1), 1);
  EXPECT_EQ(std::strlen(GetCharaUnit(0)->name), 18u);

  // A save that cannot finish changes nothing of the summary.
  g_ScenarioSlots[3].saveCount = 7;
  const ScenarioSlot before = g_ScenarioSlots[3];
  SetFileFaultHook([](FileCall call) { return call == FileCall::Write ? FileFault::Short : FileFault::None; });
  EXPECT_EQ(SaveGame(3, 0), 0);
  SetFileFaultHook(nullptr);
  EXPECT_EQ(std::memcmp(&before, &g_ScenarioSlots[3], sizeof before), 0);

#if defined(ORV_EDITION_DELUXE)
  // A checkpoint has no summary.
  ASSERT_EQ(SaveGame(53, 0), 1);
  EXPECT_EQ(std::memcmp(&before, &g_ScenarioSlots[3], sizeof before), 0);
  ASSERT_EQ(WriteSystemFile(), 1);
  EXPECT_EQ(SlotExists(53), 1);
#endif
}

TEST_F(SaveGameTest, AFailedLoadLeavesEveryRecordAsItWas) {
  MakeScenario(1, 3, 21);
  AddFollower(3);
  ASSERT_EQ(SaveGame(1, 1), 1);
  const auto good = SlotFiles(1);
  MakeScenario(4, 1, 33);  // other live records
  const std::string live = RecordsImage();

  auto put32 = [](std::string s, std::size_t at, std::int32_t v) {
    std::memcpy(s.data() + at, &v, 4);
    return s;
  };
  struct Damage {
    std::string name;
    std::string part;
    std::string bytes;
  };
  std::vector<Damage> cases;
  for (const auto& [suffix, bytes] : good) {
    cases.push_back({suffix + " one byte short", suffix, bytes.substr(0, bytes.size() - 1)});
    cases.push_back({suffix + " one byte long", suffix, bytes + '\0'});
  }
  const std::string& party = good.at("06c");
  cases.push_back({"follower count negative", "06c", put32(party, 57, -1)});
  cases.push_back({"follower count INT32_MAX", "06c", put32(party, 57, INT_MAX)});
  cases.push_back({"follower of no character", "06c", put32(party, 61 + 5, CharaCount)});
  cases.push_back({"letter count negative", "07c", put32(good.at("07c"), 4, -1)});
  cases.push_back({"registry count INT32_MAX", "09c", put32(good.at("09c"), 0, INT_MAX)});
  cases.push_back({"belongings count negative", "13c", put32(good.at("13c"), 0, -1)});
  cases.push_back({"serial past the registry", "13c", put32(put32(std::string(8, '\0'), 0, 1), 4, 1 << 20)});
  cases.push_back({"cell bytes off the world's size", "03c", put32(good.at("03c"), 49, 16)});
  cases.push_back({"negative key count", "08c", std::string("\xff\xff\0\0\0\0", 6)});
#if defined(ORV_EDITION_DELUXE)
  std::string note = put32(put32(std::string(8, '\0'), 0, 1), 4, 0);
  note += std::string(12, '\0') + std::string("\x03\0abc", 5);  // length 3, no NUL
  cases.push_back({"note text without its NUL", "20c", note});
  cases.push_back({"note count INT32_MAX", "20c", put32(good.at("20c"), 0, INT_MAX)});
#endif
  for (const Damage& d : cases) {
    SCOPED_TRACE(d.name);
    for (const auto& [suffix, bytes] : good) folder_.Write(kSave + "orv101" + suffix, suffix == d.part ? d.bytes : bytes);
    EXPECT_EQ(LoadGame(1), 0);
    EXPECT_TRUE(RecordsImage() == live);
  }
  for (const auto& [suffix, bytes] : good) folder_.Write(kSave + "orv101" + suffix, bytes);
  EXPECT_EQ(LoadGame(1), 1);
  EXPECT_FALSE(RecordsImage() == live);
  // The follower's unit is the loaded table's.
  ASSERT_NE(g_Followers.list.head, nullptr);
  const auto* follower = static_cast<const FollowerEntry*>(g_Followers.list.head->item);
  EXPECT_EQ(follower->unit, GetCharaUnit(follower->value1));
}

TEST_F(SaveGameTest, SlotExistsNeedsEveryPartTheLoadReads) {
  MakeScenario(5, 2);
  ASSERT_EQ(SaveGame(5, 1), 1);
  EXPECT_EQ(SlotExists(5), 0);  // no system file yet
  ASSERT_EQ(WriteSystemFile(), 1);
  EXPECT_EQ(SlotExists(5), 1);
  const char* last = IsDeluxe ? "orv10520c" : "orv10518c";
  std::filesystem::remove(folder_.Path() / kSave / last);
  EXPECT_EQ(SlotExists(5), 0);
  EXPECT_EQ(LoadGame(5), 0);
}

TEST_F(SaveGameTest, TheFullResetRunsItsStepsInOrderAndRestoresTheDefaults) {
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

#if defined(ORV_EDITION_DELUXE)
TEST_F(SaveGameTest, AutoSaveOnlyWithTheOptionExactlyOneAndNoGameOver) {
  MakeScenario(2, 1);
  struct Case {
    int option, gameOver, saves;
  };
  for (const Case c : {Case{0, 0, 0}, Case{2, 0, 0}, Case{1, 1, 0}, Case{1, 0, 1}}) {
    SCOPED_TRACE(c.option * 10 + c.gameOver);
    std::filesystem::remove_all(folder_.Path() / kSave);
    g_GameHeader.autoSave = c.option;
    GameOverPending = c.gameOver;
    EXPECT_EQ(AutoSave(), c.saves);
    EXPECT_EQ(SlotFiles(2).size(), c.saves ? 19u : 0u);
  }
  GameOverPending = 0;
}

TEST_F(SaveGameTest, ASlotSavedOnTheTripLoadsIntoTheSecondWorld) {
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

TEST_F(SaveGameTest, TheNewGamesFirstSaveDeletesTheSlotsCheckpointAndDeleteSkipsMissingFiles) {
  MakeScenario(1, 1);
  ASSERT_EQ(SaveGame(1, 1), 1);
  ASSERT_EQ(SaveGame(51, 0), 1);  // the game's checkpoint
  folder_.Write(kSave + "orv15199c", std::string(32, '\x01'));
  ASSERT_EQ(ReadPriorityEventPart(51), 1);
  EXPECT_EQ(g_PriorityEventBuffer[0], 1);
  // A new game in the slot changes nothing on disk until its first save,
  // which ends the old game's checkpoint.
  MakeScenario(1, 1);
  EXPECT_EQ(SlotFiles(51).size(), 19u);
  ASSERT_EQ(SaveGame(1, 1), 1);
  EXPECT_TRUE(SlotFiles(51, true).empty());
  EXPECT_EQ(SlotFiles(1).size(), 19u);
  EXPECT_EQ(DeleteSlot(1), 1);
  EXPECT_TRUE(SlotFiles(1, true).empty());
}

TEST_F(SaveGameTest, TheNoteIndexIsKeptWithinTheNotes) {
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

TEST_F(SaveGameTest, ANewScenarioTakesTheSlotsDifficultyAndHeroName) {
  ResetScenarioSlot(6);
  g_ScenarioSlots[6].difficulty = 3;
  std::strcpy(g_ScenarioSlots[6].heroName, "Sena");
  g_GameHeader.slotNumber = 6;
  ChosenSlot = 6;
  SetScenarioDifficulty(1);
  NewScenarioRequest.request = 1;
  ServeNewScenarioRequest();
  EXPECT_EQ(NewScenarioRequest.acknowledge, 1);
  EXPECT_EQ(ScenarioDifficulty(), 3);
  ASSERT_NE(GetCharaUnit(0), nullptr);
  EXPECT_STREQ(GetCharaUnit(0)->name, "Sena");
  NewScenarioRequest = {};
}

namespace {

// The summary scenario making gives a slot: the title is the world's name.
void TitleFromTheWorld(int slot) {
  CopySummaryName(g_ScenarioSlots[slot].title, sizeof g_ScenarioSlots[slot].title, g_World.name, sizeof g_World.name);
}

}  // namespace

TEST_F(SaveGameTest, AGamePlaysAtTheDifficultyOfItsOwnFiles) {
  for (int difficulty = 1; difficulty <= 3; ++difficulty) {
    SCOPED_TRACE(difficulty);
    const int stale = difficulty % 3 + 1;
    MakeScenario(3, difficulty, 40 + difficulty);
    ASSERT_EQ(SaveGame(3, 1), 1);
    // The system file names another game's difficulty (as a kill between
    // the slot's save and the system file's once left it).
    g_ScenarioSlots[3].difficulty = stale;
    ASSERT_EQ(WriteSystemFile(), 1);
    FullReset();
    EXPECT_EQ(g_ScenarioSlots[3].difficulty, difficulty);
    g_ScenarioSlots[3].difficulty = stale;
    ASSERT_EQ(LoadGame(3), 1);
    EXPECT_EQ(ScenarioDifficulty(), difficulty);
    EXPECT_EQ(g_ScenarioSlots[3].difficulty, difficulty);
    // Not even the slot's own summary file decides it.
    ScenarioSlot own = g_ScenarioSlots[3];
    own.difficulty = stale;
    const std::vector<std::uint8_t> image = SlotSummaryImage(own);
    folder_.Write(kSave + "orv103.sum", std::string(image.begin(), image.end()));
    SetScenarioDifficulty(stale);
    ASSERT_EQ(LoadGame(3), 1);
    EXPECT_EQ(ScenarioDifficulty(), difficulty);
    EXPECT_EQ(g_ScenarioSlots[3].difficulty, difficulty);
    // A slot saved without its own summary (by an earlier build): its parts
    // tell the difficulty.
    std::filesystem::remove(folder_.Path() / kSave / "orv103.sum");
    g_ScenarioSlots[3].difficulty = stale;
    SetScenarioDifficulty(stale);
    ASSERT_EQ(LoadGame(3), 1);
    EXPECT_EQ(ScenarioDifficulty(), difficulty);
    EXPECT_EQ(g_ScenarioSlots[3].difficulty, difficulty);
  }
}

TEST_F(SaveGameTest, ADamagedOrMissingSystemFileIsRebuiltFromTheSlotsOwnFiles) {
  MakeScenario(1, 3, 21);
  TitleFromTheWorld(1);
  g_ScenarioSlots[1].optionBits = ScenarioOptionDoubleRewards;
  ASSERT_EQ(SaveGame(1, 1), 1);
  ASSERT_EQ(SaveGame(1, 0), 1);
  MakeScenario(4, 1, 33);
  TitleFromTheWorld(4);
  g_ScenarioSlots[4].optionBits = ScenarioOptionExplorationScrolls;
  ASSERT_EQ(SaveGame(4, 1), 1);
  ASSERT_EQ(WriteSystemFile(), 1);
  const ScenarioSlot one = g_ScenarioSlots[1];
  // Slot 4 was saved by an earlier build: without a summary of its own, its
  // parts tell all but the wizard's options and the save count.
  std::filesystem::remove(folder_.Path() / kSave / "orv104.sum");
  ScenarioSlot four = g_ScenarioSlots[4];
  four.optionBits = 0;
  const std::string good = folder_.Read(kSave + "orv10000c");
  struct Case {
    const char* name;
    std::string file;  // empty: none
    const char* said;
  };
  const Case cases[] = {{"cut short", good.substr(0, 100), "was damaged"}, {"missing", "", "is missing"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(folder_.Path() / kSave / "orv10000c");
    if (!c.file.empty()) folder_.Write(kSave + "orv10000c", c.file);
    for (ScenarioSlot& s : g_ScenarioSlots) std::memset(&s, 7, sizeof s);
    testing::internal::CaptureStderr();
    EXPECT_EQ(StartPersistentData(), 0);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(c.said), std::string::npos) << said;
    EXPECT_NE(said.find("2 saved games"), std::string::npos) << said;
    EXPECT_EQ(std::memcmp(&g_ScenarioSlots[1], &one, sizeof one), 0);
    EXPECT_EQ(std::memcmp(&g_ScenarioSlots[4], &four, sizeof four), 0);
    for (int slot : {0, 2, 3, 5, 6, 7}) EXPECT_EQ(g_ScenarioSlots[slot].scenarioCode[0], EmptySlotCode);
    // The file is whole again and the menu offers both games.
    EXPECT_EQ(folder_.Read(kSave + "orv10000c").size(), SystemFileSize);
    EXPECT_EQ(SlotExists(1), 1);
    EXPECT_EQ(SlotExists(4), 1);
    testing::internal::CaptureStderr();
    FullReset();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(std::memcmp(&g_ScenarioSlots[4], &four, sizeof four), 0);
  }
  EXPECT_EQ(folder_.Read(kSave + "orv10000c.bad"), good.substr(0, 100));
}

TEST_F(SaveGameTest, ASlotMixedFromTwoScenariosIsRefusedWithTheReason) {
  // Sixteen dungeons, the party on the last one's first floor.
  MakeScenario(1, 3, 21);
  LocationKind = LocationDungeon;
  g_SceneBlock.dungeonIndex = 15;
  g_SceneBlock.dungeonFloor = 0;
  ASSERT_EQ(SaveGame(1, 1), 1);
  const auto one = SlotFiles(1);
  // Fourteen dungeons.
  MakeScenario(2, 2, 33);
  LocationKind = LocationWorldMap;
  ASSERT_EQ(SaveGame(2, 1), 1);
  const auto two = SlotFiles(2);
  // Without their summary files (as an earlier build saved them) the parts
  // go unchecked: what is left is how they fit each other.
  std::filesystem::remove(folder_.Path() / kSave / "orv101.sum");
  std::filesystem::remove(folder_.Path() / kSave / "orv102.sum");
  const std::string live = RecordsImage();
  std::string party = one.at("06c");
  const std::int32_t stranger = CharaCount;
  std::memcpy(party.data() + 29 + 4, &stranger, 4);  // party slot 1
  struct Case {
    const char* part;
    std::string bytes;
    const char* said;
  };
  const Case cases[] = {
      {"04c", two.at("04c"), "part 10c"}, {"10c", two.at("10c"), "part 10c"}, {"11c", two.at("11c"), "part 11c"},
      {"17c", two.at("17c"), ""},         {"06c", party, "part 06c"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.part);
    for (const auto& [suffix, bytes] : one)
      folder_.Write(kSave + "orv101" + suffix, suffix == c.part ? c.bytes : bytes);
    testing::internal::CaptureStderr();
    const int loaded = LoadGame(1);
    const std::string said = testing::internal::GetCapturedStderr();
    if (*c.said == '\0') {
      // A world-map position fits any scenario.
      EXPECT_EQ(loaded, 1);
      ASSERT_EQ(LoadGame(2), 1);
      continue;
    }
    EXPECT_EQ(loaded, 0);
    EXPECT_NE(said.find(c.said), std::string::npos) << said;
    EXPECT_TRUE(RecordsImage() == live);
  }
  // The party in a dungeon the other scenario lacks.
  for (const auto& [suffix, bytes] : two)
    folder_.Write(kSave + "orv102" + suffix, suffix == "17c" ? one.at("17c") : bytes);
  testing::internal::CaptureStderr();
  EXPECT_EQ(LoadGame(2), 0);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("part 17c"), std::string::npos);
  EXPECT_TRUE(RecordsImage() == live);
}

TEST_F(SaveGameTest, TheLastSerialsNeverWrap) {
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

// A part that is not a plain file hides the slot, and both the title's
// line and the load name what stands in its place: never "missing" for a
// file that is there, and never a wait on a pipe.
TEST_F(SaveGameTest, ASlotHiddenForAPartIsNamedForWhatStandsInItsPlaceAndItsFilesKept) {
  MakeScenario(2, 2);
  ASSERT_EQ(SaveGame(2, 1), 1);
  ASSERT_EQ(WriteSystemFile(), 1);
  EXPECT_EQ(SlotHiddenReason(2), "");
  EXPECT_EQ(SlotHiddenReason(5), "");  // an empty slot holds nothing to name
  const auto files = SlotFiles(2, true);
  const auto part = folder_.Path() / kSave / "orv10206c";
  struct Case {
    const char* name;
    std::function<void()> make;
    const char* said;
  };
  const Case cases[] = {
      {"a missing part", [] {}, "is missing"},
      {"a folder in the part's place", [&] { std::filesystem::create_directory(part); }, "is a folder, not a file"},
      {"a link to a device", [&] { std::filesystem::create_symlink("/dev/null", part); },
       "is a link to a device, not a file"},
      {"a pipe", [&] { ASSERT_EQ(::mkfifo(part.c_str(), 0600), 0); }, "is a pipe, not a file"},
      {"a link to nothing", [&] { std::filesystem::create_symlink(folder_.Path() / "gone", part); },
       "is a link to nothing that exists"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(part);
    c.make();
    EXPECT_EQ(SlotExists(2), 0);
    testing::internal::CaptureStderr();
    ReportHiddenSlot(2);
    ReportHiddenSlot(2);  // said once
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("slot 2 is shown empty: its file " + SlotPartPath(2, "06c") + " " + c.said),
              std::string::npos)
        << said;
    EXPECT_EQ(said.find("slot 2", said.find("slot 2") + 1), std::string::npos) << said;
    testing::internal::CaptureStderr();
    EXPECT_EQ(LoadGame(2), 0);
    said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("slot 2 cannot be loaded: part 06c " + std::string(c.said)), std::string::npos) << said;
    auto now = SlotFiles(2, true);
    auto before = files;
    before.erase("06c");
    now.erase("06c");
    EXPECT_TRUE(now == before);
    std::filesystem::remove_all(part);
    folder_.Write(kSave + "orv10206c", files.at("06c"));
    EXPECT_EQ(SlotHiddenReason(2), "");
  }
}

namespace {

FileFault FailEveryWrite(FileCall call) {
  return call == FileCall::Open || call == FileCall::Rename ? FileFault::Fail : FileFault::None;
}

}  // namespace

TEST_F(SaveGameTest, SummariesThatCannotBeWrittenAreKeptInMemoryAndTheGamesOffered) {
  MakeScenario(1, 3, 21);
  TitleFromTheWorld(1);
  ASSERT_EQ(SaveGame(1, 1), 1);
  ASSERT_EQ(WriteSystemFile(), 1);
  const ScenarioSlot one = g_ScenarioSlots[1];
  const auto systemFile = folder_.Path() / kSave / "orv10000c";
  struct Case {
    const char* name;
    bool folder;  // a folder named as the system file; else the writes fail
    const char* said;
  };
  const Case cases[] = {{"a folder at the system file's name", true, "is a folder, not a file"},
                        {"an unwritable folder", false, "is missing"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(systemFile);
    if (c.folder) std::filesystem::create_directory(systemFile);
    else SetFileFaultHook(FailEveryWrite);
    for (ScenarioSlot& s : g_ScenarioSlots) std::memset(&s, 7, sizeof s);
    testing::internal::CaptureStderr();
    EXPECT_EQ(StartPersistentData(), 0);
    const std::string said = testing::internal::GetCapturedStderr();
    SetFileFaultHook(nullptr);
    EXPECT_NE(said.find(c.said), std::string::npos) << said;
    EXPECT_NE(said.find("1 saved games were rebuilt"), std::string::npos) << said;
    EXPECT_NE(said.find("could not be written"), std::string::npos) << said;
    EXPECT_EQ(said.find(".bad"), std::string::npos) << said;
    EXPECT_EQ(said.find(c.folder ? "missing" : "folder"), std::string::npos) << said;
    EXPECT_EQ(SummariesHeldInMemory(), 1);
    EXPECT_EQ(std::memcmp(&g_ScenarioSlots[1], &one, sizeof one), 0);
    EXPECT_EQ(SlotExists(1), 1);
    EXPECT_EQ(SlotHiddenReason(1), "");
    EXPECT_EQ(c.folder, std::filesystem::is_directory(systemFile));
    EXPECT_FALSE(std::filesystem::exists(folder_.Path() / kSave / "orv10000c.bad"));
  }
  std::filesystem::remove_all(systemFile);
}

TEST_F(SaveGameTest, ASlotWithoutItsOwnSummaryShowsWhatItsPartsSay) {
  MakeScenario(3, 2, 55);
  TitleFromTheWorld(3);
  g_ScenarioSlots[3].optionBits = ScenarioOptionExplorationScrolls;
  ASSERT_EQ(SaveGame(3, 1), 1);
  ASSERT_EQ(SaveGame(3, 0), 1);
  const ScenarioSlot real = g_ScenarioSlots[3];
  struct Case {
    const char* name;
    std::string summaryFile;  // empty: none
    const char* said;
  };
  const Case cases[] = {{"missing", "", "is missing"}, {"damaged", std::string(72, 'x'), "is damaged"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(folder_.Path() / kSave / "orv103.sum");
    if (!c.summaryFile.empty()) folder_.Write(kSave + "orv103.sum", c.summaryFile);
    // The system file names another game at another difficulty.
    ScenarioSlot wrong = real;
    const std::uint8_t other[5] = {1, 2, 3, 4, 5};
    std::memcpy(wrong.scenarioCode, other, 5);
    wrong.difficulty = 3;
    g_ScenarioSlots[3] = wrong;
    ASSERT_EQ(WriteSystemFile(), 1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(StartPersistentData(), 1);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("orv103.sum of slot 3 " + std::string(c.said)), std::string::npos) << said;
    const ScenarioSlot& shown = g_ScenarioSlots[3];
    EXPECT_EQ(std::memcmp(shown.scenarioCode, real.scenarioCode, 5), 0);
    EXPECT_EQ(shown.difficulty, real.difficulty);
    EXPECT_STREQ(shown.heroName, real.heroName);
    EXPECT_EQ(shown.optionBits, 0);  // the wrong entry's options were another game's
    // The same game at its own difficulty: the system file's entry stands.
    g_ScenarioSlots[3] = real;
    ASSERT_EQ(WriteSystemFile(), 1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(StartPersistentData(), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(std::memcmp(&g_ScenarioSlots[3], &real, sizeof real), 0);
  }
  // A whole summary file that names another game than the parts (taken from
  // another slot) is named, and the slot shows what its parts say: never a
  // second row of the other game. The system file's entry of the parts'
  // game stands.
  ScenarioSlot stranger = real;
  const std::uint8_t otherCode[5] = {1, 2, 3, 4, 5};
  std::memcpy(stranger.scenarioCode, otherCode, 5);
  std::strcpy(stranger.heroName, "Other");
  const std::vector<std::uint8_t> strangerFile = SlotSummaryImage(stranger);
  folder_.Write(kSave + "orv103.sum", std::string(strangerFile.begin(), strangerFile.end()));
  testing::internal::CaptureStderr();
  EXPECT_EQ(StartPersistentData(), 1);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("the summary file " + SlotPartPath(3, SlotSummarySuffix) +
                      " of slot 3 names the scenario 01-02-03-04-05, its parts "),
            std::string::npos)
      << said;
  EXPECT_NE(said.find("it comes from another slot or save"), std::string::npos) << said;
  EXPECT_EQ(std::memcmp(&g_ScenarioSlots[3], &real, sizeof real), 0);
}

// One bit of part 02c flipped in the scenario code: the parts fit the
// summary file's list but that one, so the part is named as damaged and the
// slot keeps showing its summary (never the other code); the load refuses
// the part.
TEST_F(SaveGameTest, AFlippedScenarioCodeInPart02cIsNamedAndTheSlotShowsItsSummary) {
  MakeScenario(3, 2, 55);
  TitleFromTheWorld(3);
  ASSERT_EQ(SaveGame(3, 1), 1);
  ASSERT_EQ(WriteSystemFile(), 1);
  const ScenarioSlot real = g_ScenarioSlots[3];
  std::string header = SlotFiles(3).at("02c");
  const std::size_t at = header.find(std::string(reinterpret_cast<const char*>(real.scenarioCode), 5));
  ASSERT_NE(at, std::string::npos);
  header[at] = static_cast<char>(header[at] ^ 2);
  folder_.Write(kSave + "orv10302c", header);
  for (ScenarioSlot& slot : g_ScenarioSlots) std::memset(&slot, 7, sizeof slot);
  testing::internal::CaptureStderr();
  EXPECT_EQ(StartPersistentData(), 1);
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("slot 3's part 02c " + SlotPartPath(3, "02c") + " is damaged or comes from another save"),
            std::string::npos)
      << said;
  EXPECT_EQ(said.find("summary file " + SlotPartPath(3, SlotSummarySuffix)), std::string::npos) << said;
  EXPECT_EQ(std::memcmp(&g_ScenarioSlots[3], &real, sizeof real), 0);
  testing::internal::CaptureStderr();
  EXPECT_EQ(LoadGame(3), 0);
  said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("slot 3 cannot be loaded: part 02c is damaged or comes from another save"), std::string::npos)
      << said;
}

TEST_F(SaveGameTest, EveryPartCutShortFlippedOrTakenFromAnotherSlotIsRefusedByName) {
  MakeScenario(2, 2, 33);
  ASSERT_EQ(SaveGame(2, 1), 1);
  const auto other = SlotFiles(2, true);
  MakeScenario(1, 3, 21);
  ASSERT_EQ(SaveGame(1, 1), 1);
  // A later save keeps the prologue's check.
  ASSERT_EQ(SaveGame(1, 0), 1);
  const auto one = SlotFiles(1, true);
  ASSERT_EQ(one.count("19c"), 1u);
  const std::string live = RecordsImage();
  std::vector<std::string> suffixes;
  for (const SavePartCodec* part : SlotParts) suffixes.push_back(part->suffix);
  struct Damage {
    const char* name;
    std::function<std::string(const std::string& part, const std::string& suffix)> make;
  };
  const Damage damages[] = {
      {"cut short", [](const std::string& b, const std::string&) { return b.substr(0, b.size() - 1); }},
      {"a bit flipped",
       [](const std::string& b, const std::string&) {
         std::string d = b;
         d[d.size() / 2] = static_cast<char>(d[d.size() / 2] ^ 0x10);
         return d;
       }},
      {"from another slot", [&](const std::string&, const std::string& suffix) { return other.at(suffix); }},
  };
  int swapped = 0;
  for (const std::string& suffix : suffixes) {
    for (const Damage& damage : damages) {
      SCOPED_TRACE(suffix + " " + damage.name);
      const std::string bad = damage.make(one.at(suffix), suffix);
      if (bad == one.at(suffix)) continue;  // the two games have the same part
      if (std::string(damage.name) == "from another slot") ++swapped;
      folder_.Write(kSave + "orv101" + suffix, bad);
      testing::internal::CaptureStderr();
      EXPECT_EQ(LoadGame(1), 0);
      const std::string said = testing::internal::GetCapturedStderr();
      EXPECT_NE(said.find("slot 1 cannot be loaded: part " + suffix), std::string::npos) << said;
      EXPECT_TRUE(RecordsImage() == live);
      folder_.Write(kSave + "orv101" + suffix, one.at(suffix));
    }
  }
  EXPECT_GT(swapped, 10);
  // The summary file of another slot: the parts are not at fault, it is.
  folder_.Write(kSave + "orv101.sum", other.at(SlotSummarySuffix));
  testing::internal::CaptureStderr();
  EXPECT_EQ(LoadGame(1), 0);
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("slot 1 cannot be loaded: its summary file " + SlotPartPath(1, SlotSummarySuffix) +
                      " does not describe its parts"),
            std::string::npos)
      << said;
  EXPECT_EQ(said.find("part "), std::string::npos) << said;
  EXPECT_TRUE(RecordsImage() == live);
  folder_.Write(kSave + "orv101.sum", one.at(SlotSummarySuffix));
  SlotLoadNotice notice;
  notice.unchecked = "stale";
  ASSERT_EQ(LoadGame(1, &notice), 1);
  EXPECT_EQ(notice.unchecked, "");
  // A summary file that lists no checks: the slot loads, unchecked, and says
  // so (a part of the other game that fits this one goes unnoticed).
  SlotSummaryFile summary;
  ASSERT_EQ(ReadSlotSummaryList(1, &summary), 1);
  const std::vector<std::uint8_t> olderImage = SlotSummaryImage(summary.summary);
  const std::string older(olderImage.begin(), olderImage.end());
  // One written by a later build, of a format this one does not read.
  EXPECT_EQ(summary.version, SlotSummaryFormatVersion);
  std::vector<std::uint8_t> laterImage = SlotSummaryImage(summary);
  const std::uint16_t laterVersion = SlotSummaryFormatVersion + 1;
  std::memcpy(laterImage.data() + SlotSummaryFileSize + 4, &laterVersion, sizeof laterVersion);
  const std::uint64_t laterHash =
      Fnv1a(laterImage.data() + SlotSummaryFileSize, laterImage.size() - SlotSummaryFileSize - sizeof laterHash);
  std::memcpy(laterImage.data() + laterImage.size() - sizeof laterHash, &laterHash, sizeof laterHash);
  const std::string later(laterImage.begin(), laterImage.end());
  const std::string laterSaid = "is of format version " + std::to_string(laterVersion) +
                                ", which this build does not read (it reads 1 to " +
                                std::to_string(SlotSummaryFormatVersion) + ")";
  folder_.Write(kSave + "orv10117c", other.at("17c"));  // a world-map place fits both
  struct Unchecked {
    const char* name;
    std::string summaryFile;  // empty: none
    const char* said;
  };
  const Unchecked uncheckedCases[] = {{"the older form", older, "is of the older form, which lists no checks"},
                                      {"missing", "", "is missing"},
                                      {"damaged", older.substr(0, older.size() - 1), "is damaged"},
                                      {"of a later version", later, laterSaid.c_str()}};
  for (const Unchecked& c : uncheckedCases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(folder_.Path() / kSave / "orv101.sum");
    if (!c.summaryFile.empty()) folder_.Write(kSave + "orv101.sum", c.summaryFile);
    testing::internal::CaptureStderr();
    EXPECT_EQ(LoadGame(1, &notice), 1);
    said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("slot 1's summary file " + SlotPartPath(1, SlotSummarySuffix) + " " + c.said +
                        ": the slot's parts are loaded without their checks"),
              std::string::npos)
        << said;
    // The title tells the player from this.
    EXPECT_EQ(notice.unchecked, c.said);
  }
}

// The prologue is read by the introduction, not by the load: a missing one,
// or one that is not the save's, leaves the game loadable. A strange one is
// set aside, so that the introduction never shows another game's text; the
// introduction then goes without a prologue.
TEST_F(SaveGameTest, APrologueThatIsNotTheSavesLeavesTheGameLoadable) {
  MakeScenario(2, 2, 33);
  ASSERT_EQ(SaveGame(2, 1), 1);
  const auto other = SlotFiles(2, true);
  MakeScenario(1, 3, 21);
  ASSERT_EQ(SaveGame(1, 1), 1);
  ASSERT_EQ(SaveGame(1, 0), 1);  // a later save keeps the prologue's check
  const auto one = SlotFiles(1, true);
  const std::string live = RecordsImage();
  const std::string good = one.at(ProloguePartSuffix);
  const std::string path = SlotPartPath(1, ProloguePartSuffix);
  const auto file = folder_.Path() / kSave / SlotPartName(1, ProloguePartSuffix);
  const auto aside = folder_.Path() / kSave / (SlotPartName(1, ProloguePartSuffix) + ".bad");
  std::string flipped = good;
  flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x10);
  struct Case {
    const char* name;
    std::string bytes;  // empty: no file
    const char* said;
  };
  const Case cases[] = {
      {"missing", "", "is missing; the game is loaded and its introduction goes without it"},
      {"cut short", good.substr(0, good.size() - 1), "is damaged: it holds"},
      {"a bit flipped", flipped, "is damaged or comes from another save"},
      {"from another slot", other.at(ProloguePartSuffix), "is damaged"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(file);
    if (!c.bytes.empty()) folder_.Write(kSave + SlotPartName(1, ProloguePartSuffix), c.bytes);
    testing::internal::CaptureStderr();
    EXPECT_EQ(LoadGame(1), 1);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("slot 1's prologue " + path + " " + c.said), std::string::npos) << said;
    EXPECT_TRUE(RecordsImage() == live);
    int length = 0;
    EXPECT_EQ(ReadPrologueLength(&length), 0);  // the introduction finds none
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(std::filesystem::exists(aside), !c.bytes.empty());
    if (!c.bytes.empty()) {
      EXPECT_NE(said.find("it is kept aside as .bad"), std::string::npos) << said;
      EXPECT_EQ(ReadAll(aside), c.bytes);
    }
    std::filesystem::remove(aside);
    folder_.Write(kSave + SlotPartName(1, ProloguePartSuffix), good);
    ASSERT_EQ(LoadGame(1), 1);
    ASSERT_EQ(ReadPrologueLength(&length), 1);
  }
  // A prologue copied into a slot whose save wrote none (saved over a
  // summary of the older form while it had no prologue).
  SlotSummaryFile two;
  ASSERT_EQ(ReadSlotSummaryList(2, &two), 1);
  const std::vector<std::uint8_t> olderTwo = SlotSummaryImage(two.summary);
  folder_.Write(kSave + "orv102.sum", std::string(olderTwo.begin(), olderTwo.end()));
  std::filesystem::remove(folder_.Path() / kSave / SlotPartName(2, ProloguePartSuffix));
  ASSERT_EQ(LoadGame(2), 1);
  ASSERT_EQ(SaveGame(2, 0), 1);
  folder_.Write(kSave + SlotPartName(2, ProloguePartSuffix), good);
  testing::internal::CaptureStderr();
  EXPECT_EQ(LoadGame(2), 1);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("slot 2's prologue " + SlotPartPath(2, ProloguePartSuffix) +
                      " comes from another save: this one wrote none; it is kept aside as .bad"),
            std::string::npos)
      << said;
  EXPECT_FALSE(std::filesystem::exists(folder_.Path() / kSave / SlotPartName(2, ProloguePartSuffix)));
}

namespace {

// Fails the n-th call (from 1) of one kind; a short write stands for a full
// disk, any other fault for an I/O error.
struct NthCall {
  FileCall call;
  int nth;
  FileFault fault;
};
NthCall g_FailedCall{};
int g_CallsOfKind = 0;

FileFault FailTheNthCall(FileCall call) {
  if (call != g_FailedCall.call || ++g_CallsOfKind != g_FailedCall.nth) return FileFault::None;
  return g_FailedCall.fault;
}

}  // namespace

// Every step of a save that fails is said with its file and the system's
// own reason, and the slot keeps its previous save. The commit record is
// written after every file of the set (each part and the summary).
TEST_F(SaveGameTest, AFailedSaveIsSaidOnStandardErrorWithItsFileAndReason) {
  MakeScenario(1, 2);
  ASSERT_EQ(SaveGame(1, 1), 1);
  const auto before = SlotFiles(1, true);
  const std::string io = std::strerror(EIO);
  struct Case {
    const char* name;
    NthCall failed;
    std::string said;
  };
  for (const int newScenario : {0, 1}) {
    // A new scenario's set holds its prologue too.
    const int setFiles = SlotPartCount + 1 + (newScenario == 1 && !NewGamePrologueImage().empty() ? 1 : 0);
    const Case cases[] = {
        {"a full disk", {FileCall::Write, 1, FileFault::Short},
         "writing " + SlotPartPath(1, "01c") + " failed: " + std::strerror(ENOSPC)},
        {"the commit record's temporary", {FileCall::Open, setFiles + 1, FileFault::Fail},
         "writing " + SaveFolderPath(SlotPartName(1, "")) + SlotCommitSuffix + " failed: " + io},
        {"the commit record's rename", {FileCall::Rename, 1, FileFault::Fail},
         "writing " + SaveFolderPath(SlotPartName(1, "")) + SlotCommitSuffix + " failed: " + io},
        {"the first part's rename", {FileCall::Rename, 2, FileFault::Fail},
         "its files could not be put in the place of the previous ones: putting " + SlotPartPath(1, "01c") +
             " in place failed: " + io},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (newScenario ? ", a new scenario" : ""));
      g_FailedCall = c.failed;
      g_CallsOfKind = 0;
      SetFileFaultHook(FailTheNthCall);
      testing::internal::CaptureStderr();
      const int saved = SaveGame(1, newScenario);
      const std::string said = testing::internal::GetCapturedStderr();
      SetFileFaultHook(nullptr);
      EXPECT_EQ(saved, 0);
      EXPECT_NE(said.find("slot 1 could not be saved: " + c.said + "; the slot keeps its previous save"),
                std::string::npos)
          << said;
      EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
      EXPECT_TRUE(SlotFiles(1, true) == before);
    }
  }
}

// The files written beside the slots say a failed write with the file and
// the system's reason too.
TEST_F(SaveGameTest, AFailedWriteOfTheSystemOrClearFlagsFileIsSaid) {
  MakeScenario(1, 2);
  ASSERT_EQ(SaveGame(1, 1), 1);
  g_GameHeader.slotNumber = 1;
  struct Case {
    const char* name;
    int (*write)();
    std::string path;
  };
  const Case cases[] = {{"the system file", WriteSystemFile, SaveFolderPath(SystemFileName)},
                        {"the clear flags", WriteClearFlags, std::string(ClearFlagsFolder) + ClearFlagsFileName}};
  for (const Case& c : cases) {
    for (const FileCall call : {FileCall::Open, FileCall::Write, FileCall::Rename}) {
      SCOPED_TRACE(std::string(c.name) + " " + std::to_string(static_cast<int>(call)));
      g_FailedCall = {call, 1, FileFault::Fail};
      g_CallsOfKind = 0;
      SetFileFaultHook(FailTheNthCall);
      testing::internal::CaptureStderr();
      const int written = c.write();
      const std::string said = testing::internal::GetCapturedStderr();
      SetFileFaultHook(nullptr);
      EXPECT_EQ(written, 0);
      EXPECT_NE(said.find("writing " + c.path + " failed: " + std::strerror(EIO) + "; "), std::string::npos) << said;
    }
  }
}

// A save folder the game cannot use is named with what is wrong: at start
// (the slots then show empty) and by a save that fails for it. A file in
// the folder's place holds for any user; the folders without permissions
// need a user whom they stop (root reads and writes them all).
TEST_F(SaveGameTest, ASaveFolderTheGameCannotUseIsNamedAtStartAndBySaves) {
  MakeScenario(1, 2);
  ASSERT_EQ(SaveGame(1, 1), 1);
  ASSERT_EQ(WriteSystemFile(), 1);
  EXPECT_EQ(CheckSaveFolder().fault, SaveFolderFault::None);
  const std::string name = kSave.substr(0, kSave.size() - 1);
  const auto folder = folder_.Path() / name;
  const auto kept = folder_.Path() / "kept";
  std::filesystem::rename(folder, kept);
  EXPECT_EQ(CheckSaveFolder().fault, SaveFolderFault::None);  // the first save makes it
  struct Case {
    const char* name;
    std::filesystem::perms perms;  // of the folder; none: a file in its place
    SaveFolderFault fault;
    const char* said;
  };
  const Case cases[] = {
      {"a file", std::filesystem::perms::none, SaveFolderFault::NotAFolder, "is a file, not a folder"},
      {"no permissions", std::filesystem::perms::none, SaveFolderFault::Unreadable, "cannot be read: "},
      {"read only", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec,
       SaveFolderFault::Unwritable, "cannot be written: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const bool file = c.fault == SaveFolderFault::NotAFolder;
    if (!file && ::geteuid() == 0) {
      std::printf("skipped as root, whom permissions do not stop: %s\n", c.name);
      continue;
    }
    if (file) {
      folder_.Write(name, "x");
    } else {
      std::filesystem::rename(kept, folder);
      std::filesystem::permissions(folder, c.perms);
    }
    const SaveFolderState state = CheckSaveFolder();
    EXPECT_EQ(state.fault, c.fault);
    const std::string problem = "the save folder " + std::string(SaveFolder) + " " + c.said;
    EXPECT_EQ(SaveFolderProblem(state).rfind(problem, 0), 0u) << SaveFolderProblem(state);
    testing::internal::CaptureStderr();
    StartPersistentData();
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(problem), std::string::npos) << said;
    if (c.fault != SaveFolderFault::Unwritable) {
      for (int slot = 0; slot < ScenarioSlotCount; ++slot) EXPECT_EQ(SlotExists(slot), 0) << slot;
    }
    testing::internal::CaptureStderr();
    EXPECT_EQ(SaveGame(1, 0), 0);
    said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("slot 1 could not be saved: " + problem), std::string::npos) << said;
    if (c.fault != SaveFolderFault::Unwritable) {
      // The load names the folder, not the first part it hides.
      testing::internal::CaptureStderr();
      EXPECT_EQ(LoadGame(1), 0);
      said = testing::internal::GetCapturedStderr();
      EXPECT_NE(said.find("slot 1 cannot be loaded: " + problem), std::string::npos) << said;
      EXPECT_EQ(said.find("part "), std::string::npos) << said;
    }
    if (file) {
      std::filesystem::remove(folder);
    } else {
      std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
      std::filesystem::rename(folder, kept);
    }
  }
  std::filesystem::rename(kept, folder);
  EXPECT_EQ(CheckSaveFolder().fault, SaveFolderFault::None);
}
