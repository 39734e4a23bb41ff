// The slots' summaries the title shows: a save's count taken only when the
// save reached the disk, the system file rebuilt from the slots' own files
// when it is damaged or missing or names another game, summaries that cannot
// be written kept in memory, a part's flipped scenario code named; a game
// plays at the difficulty of its own files, and a new scenario takes its
// slot's difficulty and hero name.

#include "shell/save/SaveGame.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/common/AtomicFile.h"
#include "shell/PersistentData.h"
#include "shell/making/NewScenarioRequest.h"
#include "shell/making/ScenarioMaking.h"
#include "shell/save/SaveFixture.h"
#include "shell/save/SaveFolderName.h"
#include "shell/save/ScenarioSlots.h"
#include "shell/save/SlotFileNames.h"
#include "shell/save/SlotSummary.h"
#include "shell/save/SystemFileSize.h"
#include "world/records/GameHeader.h"
#include "world/records/WorldRecord.h"
#include "world/state/ScenarioFlags.h"
#include "world/tables/CharaTable.h"

namespace {

using SystemFileSummariesTest = SaveFixture;

using savetest::kSave;

// The summary scenario making gives a slot: the title is the world's name.
void TitleFromTheWorld(int slot) {
  CopySummaryName(g_ScenarioSlots[slot].title, sizeof g_ScenarioSlots[slot].title, g_World.name, sizeof g_World.name);
}

FileFault FailEveryWrite(FileCall call) {
  return call == FileCall::Open || call == FileCall::Rename ? FileFault::Fail : FileFault::None;
}

}  // namespace

TEST_F(SystemFileSummariesTest, TheSummaryCountsOnlySavesThatReachedTheDisk) {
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

TEST_F(SystemFileSummariesTest, ANewScenarioTakesTheSlotsDifficultyAndHeroName) {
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

TEST_F(SystemFileSummariesTest, AGamePlaysAtTheDifficultyOfItsOwnFiles) {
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

TEST_F(SystemFileSummariesTest, ADamagedOrMissingSystemFileIsRebuiltFromTheSlotsOwnFiles) {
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

TEST_F(SystemFileSummariesTest, SummariesThatCannotBeWrittenAreKeptInMemoryAndTheGamesOffered) {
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

TEST_F(SystemFileSummariesTest, ASlotWithoutItsOwnSummaryShowsWhatItsPartsSay) {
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
TEST_F(SystemFileSummariesTest, AFlippedScenarioCodeInPart02cIsNamedAndTheSlotShowsItsSummary) {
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
