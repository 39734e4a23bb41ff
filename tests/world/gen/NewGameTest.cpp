/*
 * Checks that a new scenario depends on nothing but the five code numbers and the difficulty:
 * equal inputs give byte-identical records, and making them goes through no file call. The records
 * live in shared globals, so the helper resets the header, loads the tables and sets up the party
 * before it rolls the dice and starts the game. The last test asks the same of the command-line
 * tool over repeated runs, and pins its exit codes and messages for bad input.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "edition/Edition.h"
#include "engine/common/AtomicFile.h"
#include "world/records/GameHeader.h"
#include "support/TempFolder.h"
#include "world/tables/CharaTable.h"
#include "world/tables/GameTables.h"
#include "world/gen/NewGame.h"
#include "world/state/Party.h"
#include "world/letters/Letters.h"
#include "world/state/ScenarioFlags.h"
#include "world/story/Prologue.h"
#include "support/ScenarioToolRun.h"

namespace {

// Every record group's file image after making a scenario in a fresh state.
std::vector<std::uint8_t> MakeScenario(const std::uint8_t (&code)[5], int difficulty, int result = 1) {
  ResetGameHeader();
  LoadGameTables();
  InitPartyState();
  std::memcpy(g_GameHeader.scenarioCode, code, 5);
  RollScenarioDice();
  // The check does not stop the helper, since ASSERT macros need a function returning void; a
  // wrong result still fails the calling test.
  EXPECT_EQ(StartNewGame(difficulty), result);
  std::vector<std::uint8_t> all(GameHeaderSize + CharaTableImageSize);
  WriteGameHeaderImage(g_GameHeader, all.data());
  WriteCharaTableImage(all.data() + GameHeaderSize);
  // Header and character table have fixed sizes and are written in place; these images bring their
  // own length and are appended, so a change of length also shows as a difference.
  for (const auto& part : {PartyImage(), BitsetImage(ScenarioEventBits), BitsetImage(MetCharaBits), LettersImage()})
    all.insert(all.end(), part.begin(), part.end());
  // The images have to be taken before this point, while the party and the tables still exist.
  ReleasePartyState();
  FreeGameTables();
  return all;
}

TEST(NewGame, SameCodeAndDifficultyGiveTheSameRecords) {
  TempFolder folder;
  const std::uint8_t code[5] = {12, 34, 56, 78, 90};
  const std::vector<std::uint8_t> first = MakeScenario(code, 2);
  const std::vector<std::uint8_t> second = MakeScenario(code, 2);
  EXPECT_EQ(first, second);

  // Only the fourth number moves, 78 to 79, and below only the difficulty, so each input is shown
  // to matter by itself.
  const std::uint8_t other[5] = {12, 34, 56, 79, 90};
  EXPECT_NE(MakeScenario(other, 2), first);
  EXPECT_NE(MakeScenario(code, 1), first);
}

TEST(NewGame, MakingAScenarioTouchesNoFile) {
  const std::uint8_t code[5] = {3, 1, 4, 1, 5};
  TempFolder folder;
  // Static so that the lambda can count without a capture; zeroed by hand because the value
  // outlives one run of the test.
  static int calls;
  calls = 0;
  SetFileFaultHook([](FileCall) {
    ++calls;
    return FileFault::None;
  });
  const std::vector<std::uint8_t> made = MakeScenario(code, 2);
  SetFileFaultHook(nullptr);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(folder.Exists(IsDeluxe ? "save_p" : "save"));
  // The prologue waits for the game's first save.
  EXPECT_FALSE(NewGamePrologueImage().empty());
  // Nor does the disk decide anything: with a file where the save folder
  // should be, the same game is made.
  folder.Write(IsDeluxe ? "save_p" : "save", "a file where the save folder should be");
  // The helper also expects a result of 1 here, so the blocked folder must not turn into a failed
  // start.
  EXPECT_EQ(MakeScenario(code, 2), made);
}

TEST(NewGame, PutsTheHeroIntoTheParty) {
  TempFolder folder;
  ResetGameHeader();
  LoadGameTables();
  InitPartyState();
  EXPECT_EQ(PartyCount(), 0);
  RollScenarioDice();
  StartNewGame(3);
  EXPECT_EQ(PartyCount(), 1);
  EXPECT_EQ(PartyMember(0), 0);
  EXPECT_GE(+g_GameHeader.monthsPerYear, 10);
  EXPECT_LE(+g_GameHeader.monthsPerYear, 13);
  EXPECT_GE(+g_GameHeader.daysPerMonth, 20);
  EXPECT_LE(+g_GameHeader.daysPerMonth, 29);
  FreeScenario();
  FreeScenario();  // twice is harmless
  ReleasePartyState();
  FreeGameTables();
}

using scenariotool::RunTool;

TEST(ScenarioTool, ReproducesAcrossProcessesAndRefusesBadInput) {
  TempFolder folder;
  const std::string edition = IsDeluxe ? "deluxe" : "standard";
  const std::string strict = "--edition " + edition + " --game " + folder.Path().string();
  // Starts at a value no check below accepts, so a run that sets no exit code cannot pass.
  int rc = -1;
  // An empty folder has no tables: an error naming what was looked for...
  const std::string refused = RunTool(strict + " --code 1,2,3,4,5 --difficulty 3", &rc);
  EXPECT_EQ(rc, 1) << refused;
  EXPECT_NE(+refused.find(std::string("the folder ") + (IsDeluxe ? "Data_p" : "Data") + " was not found"),
            std::string::npos)
      << refused;
  EXPECT_EQ(+refused.find("[hashes]"), std::string::npos);
  // ...unless the dump is wanted anyway.
  const std::string base = strict + " --allow-missing";
  const std::string first = RunTool(base + " --code 1,2,3,4,5 --difficulty 3", &rc);
  ASSERT_EQ(rc, 0) << first;
  EXPECT_NE(+first.find("tables incomplete"), std::string::npos);
  EXPECT_NE(+first.find("[hashes]"), std::string::npos);
  EXPECT_EQ(RunTool(base + " --code 1,2,3,4,5 --difficulty 3", &rc), first);
  EXPECT_NE(RunTool(base + " --code 1,2,3,5,5 --difficulty 3", &rc), first);
  EXPECT_NE(+first.find("[prologue]\nkind "), std::string::npos);

  // The ending comes last and leaves everything before it as it was.
  const std::string ending = RunTool(base + " --code 1,2,3,4,5 --difficulty 3 --ending", &rc);
  ASSERT_EQ(rc, 0) << ending;
  const std::size_t at = ending.find("[ending]\n");
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(ending.substr(0, at), first);
  EXPECT_EQ(RunTool(base + " --code 1,2,3,4,5 --difficulty 3 --ending", &rc), ending);

  // 100 is one past the highest number allowed. Exit code 2 marks bad arguments, where the missing
  // tables above gave 1.
  const std::string badCode = RunTool(base + " --code 1,2,3,4,100 --difficulty 3", &rc);
  EXPECT_EQ(rc, 2);
  EXPECT_NE(+badCode.find("0-99"), std::string::npos);
  const std::string badDifficulty = RunTool(base + " --code 1,2,3,4,5 --difficulty 4", &rc);
  EXPECT_EQ(rc, 2);
  EXPECT_NE(+badDifficulty.find("1, 2 or 3"), std::string::npos);
  RunTool(base + " --code 1,2,3,4 --difficulty 1", &rc);
  EXPECT_EQ(rc, 2);

  // The slot stand-in: the hero's name and the option bits.
  // The tool takes and prints UTF-8 (this file's literals are code page 932).
  const std::u8string hero8 = u8"ロラン";
  // A u8 literal holds char8_t, which std::string does not take directly, so the bytes are copied
  // over.
  const std::string hero(hero8.begin(), hero8.end());
  const std::string named = RunTool(base + " --code 1,2,3,4,5 --difficulty 3 --hero " + hero + " --options 8", &rc);
  EXPECT_EQ(rc, 0);
  EXPECT_NE(+named.find(" hero template 0 \"" + hero + "\""), std::string::npos) << named.substr(0, 2000);  // no tables
  const std::string badOptions = RunTool(base + " --code 1,2,3,4,5 --difficulty 3 --options x8", &rc);
  EXPECT_EQ(rc, 2);
  EXPECT_NE(+badOptions.find("options"), std::string::npos);
}

}  // namespace
