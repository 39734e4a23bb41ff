// The travel record over a scenario saved in a slot: saves that count only
// when they reached the disk, names that go in only with a save, loads that
// refuse a damaged slot before anything changes, the autosave switch and
// quitting to the title.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "support/ScreenDriver.h"
#include "camp/record/TravelRecord.h"
#include "camp/screen/CampWords.h"
#include "edition/Edition.h"
#include "engine/common/AtomicFile.h"
#include "engine/common/TaskScheduler.h"
#include "support/GoldenFrame.h"
#include "world/state/SceneWords.h"
#include "world/records/GameHeader.h"
#include "shell/making/TextEntry.h"
#include "shell/save/SaveFixture.h"
#include "shell/save/SaveGame.h"
#include "shell/save/ScenarioSlots.h"
#include "shell/save/SlotFileNames.h"
#include "shell/save/SlotSummary.h"
#include "ui/caption/CaptionWindow.h"
#include "world/state/Party.h"

namespace {

using namespace menutest;

constexpr int kRecordSaveSlot = 2;

class TravelRecordTest : public SaveFixture {
 protected:
  void SetUp() override {
    SaveFixture::SetUp();
    MakeScenario(kRecordSaveSlot, 1);
    g_GameHeader.slotNumber = kRecordSaveSlot;
    ASSERT_EQ(SaveGame(kRecordSaveSlot, 1), 1);
  }
  void TearDown() override {
    SetFileFaultHook(nullptr);
    KillAllTasks();
    SaveFixture::TearDown();
  }
  // Runs the body inside a task, as the screen runs it.
  static void InTask(std::function<void()> body) {
    struct Run {
      std::function<void()> body;
      bool done = false;
    } run{std::move(body)};
    ASSERT_NE(StartTask([](std::uintptr_t argument) {
                auto* r = reinterpret_cast<Run*>(argument);
                r->body();
                r->done = true;
              }, reinterpret_cast<std::uintptr_t>(&run)),
              0);
    for (int i = 0; i < 1000 && !run.done; ++i) RunTasks();
    EXPECT_TRUE(run.done);
    // A task that did not end must not outlive the run it reads.
    if (!run.done) KillAllTasks();
  }
  static int Saves() { return g_ScenarioSlots[kRecordSaveSlot].saveCount; }
  static void FailWrites() {
    SetFileFaultHook([](FileCall call) { return call == FileCall::Write ? FileFault::Fail : FileFault::None; });
  }
  // The rig works in a folder of its own: the game folder is lent to it.
  static void LendGameFolder(const std::filesystem::path& from) {
    for (const auto& entry : std::filesystem::directory_iterator(from)) {
      const auto to = std::filesystem::current_path() / entry.path().filename();
      if (!std::filesystem::exists(to)) std::filesystem::create_directory_symlink(entry.path(), to);
    }
  }
};

TEST_F(TravelRecordTest, ASaveCountsOnlyWhenItReachedTheDisk) {
  const int before = Saves();
  int result = -1;
  InTask([&] { result = SaveCurrentSlot(); });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(Saves(), before + 1);
  FailWrites();
  InTask([&] { result = SaveCurrentSlot(); });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(Saves(), before + 1);
}

TEST_F(TravelRecordTest, NewNamesGoInOnlyWithASave) {
  const std::string hero = GetPartyUnit(0)->name;
  PendingNames pending;
  pending[0] = "Tom";
  FailWrites();
  int result = -1;
  InTask([&] { result = SaveRenamedMembers(pending); });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(std::string(GetPartyUnit(0)->name), hero);  // the old name is back
  SetFileFaultHook(nullptr);
  InTask([&] { result = SaveRenamedMembers(pending); });
  EXPECT_EQ(result, 1);
  EXPECT_STREQ(GetPartyUnit(0)->name, "Tom");
  std::strcpy(GetPartyUnit(0)->name, "Bob");
  ASSERT_EQ(LoadGame(kRecordSaveSlot), 1);
  EXPECT_STREQ(GetPartyUnit(0)->name, "Tom");
}

TEST_F(TravelRecordTest, ALoadRefusesADamagedSlotAndRestoresTheSlotsOptions) {
  g_GameHeader.options.musicOn = 0;
  g_GameHeader.options.messageSpeed = 4;
  ASSERT_EQ(SaveGame(kRecordSaveSlot, 0), 1);
  g_GameHeader.options.musicOn = 1;
  g_GameHeader.options.messageSpeed = 1;
  int result = -1;
  CurrentScene = ScenePlay;
  InTask([&] { result = LoadCurrentSlot(); });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(g_GameHeader.slotNumber, kRecordSaveSlot);
  EXPECT_EQ(g_GameHeader.options.musicOn, 0);
  EXPECT_EQ(g_GameHeader.options.messageSpeed, 4);
  if constexpr (IsDeluxe) {
    EXPECT_EQ(CurrentScene, SceneCovered);  // standard: as the load left it
  }
  // A part cut short: refused while the game stands as it was.
  const std::string part = std::string(SaveFolder == std::string("save_p\\") ? "save_p/" : "save/") +
                           SlotPartName(kRecordSaveSlot, "05c");
  const std::string bytes = folder_.Read(part);
  ASSERT_FALSE(bytes.empty());
  folder_.Write(part, bytes.substr(0, bytes.size() / 2));
  g_GameHeader.options.musicOn = 1;
  const std::string records = RecordsImage();
  InTask([&] { result = LoadCurrentSlot(); });
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(RecordsImage() == records);
  EXPECT_EQ(g_GameHeader.options.musicOn, 1);
}

TEST_F(TravelRecordTest, ALoadWithoutItsChecksTakesTheSlotAndSaysSo) {
  ASSERT_EQ(SaveGame(kRecordSaveSlot, 0), 1);
  const std::string folder = SaveFolder == std::string("save_p\\") ? "save_p/" : "save/";
  int result = -1;
  SlotLoadNotice notice;
  InTask([&] { result = LoadCurrentSlot(&notice); });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(notice.unchecked, "");
  // Without the slot's summary file nothing can check the parts: the load
  // still takes the slot, and the camp learns why it must warn the player.
  std::filesystem::remove(folder_.Path() / (folder + SlotPartName(kRecordSaveSlot, SlotSummarySuffix)));
  testing::internal::CaptureStderr();
  InTask([&] { result = LoadCurrentSlot(&notice); });
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(result, 1);
  EXPECT_EQ(notice.unchecked, "is missing");
}

TEST_F(TravelRecordTest, TheAutoSaveSwitch) {
  if constexpr (!HasAutoSave) GTEST_SKIP();
#if defined(ORV_EDITION_DELUXE)
  for (const auto& [before, after] : {std::pair{0, 1}, {1, 0}, {2, 1}}) {
    g_GameHeader.autoSave = before;
    ToggleAutoSave();
    EXPECT_EQ(g_GameHeader.autoSave, after);
  }
#endif
}

// The standard travel record has no autosave row: its key does nothing.
TEST_F(TravelRecordTest, TheAutoSaveKeyOnlyWhereThereIsAutoSave) {
  ScreenDriver d(1);
  ScreenTaskBlock block = ClearedScreenBlock();
  ASSERT_EQ(StartTravelRecord(&block), 1);
  d.Frames(2);
#if defined(ORV_EDITION_DELUXE)
  g_GameHeader.autoSave = 0;
#endif
  const int saves = Saves();
  d.Pick(5, 450, 250);
  d.Frames(3);
  EXPECT_EQ(SubScreenState, RecordMenu);
  EXPECT_EQ(block.Running, 1);
  EXPECT_EQ(Saves(), saves);
#if defined(ORV_EDITION_DELUXE)
  EXPECT_EQ(g_GameHeader.autoSave, 1);
#endif
  d.Pick(9, 450, 410);
  d.RunWhile(block, 50);
  EXPECT_EQ(block.Running, 0);
  EXPECT_EQ(block.Mode, 0);
}

TEST_F(TravelRecordTest, QuittingToTheTitleAutosavesOnlyWhenItShould) {
  struct Case {
    int autoSave, gameOver, fail;
    int saved, quit;
  } cases[] = {
      {0, 0, 0, 0, 1},
      {1, 0, 0, 1, 1},
      {1, 1, 0, 0, 1},  // the party is down: nothing to save
      {1, 0, 1, 0, 0},  // the autosave failed: back to the menu
  };
  const std::filesystem::path game = std::filesystem::current_path();
  for (const Case& c : cases) {
    if (!HasAutoSave && c.autoSave) continue;
    SCOPED_TRACE(c.autoSave * 100 + c.gameOver * 10 + c.fail);
#if defined(ORV_EDITION_DELUXE)
    g_GameHeader.autoSave = c.autoSave;
#endif
    GameOverPending = c.gameOver;
    const int before = Saves();
    ScreenDriver d(1, true);
    LendGameFolder(game);
    ScreenTaskBlock block = ClearedScreenBlock();
    ASSERT_EQ(StartTravelRecord(&block), 1);
    d.Frames(2);
    if (c.fail) FailWrites();
    d.Pick(4, 450, 218);
    d.Pick(1, 450, 122);
    d.Frames(3);
    EXPECT_EQ(Saves(), before + c.saved);
    if (c.quit) {
      d.RunWhile(block, 50);
      EXPECT_EQ(block.Running, 0);
      EXPECT_EQ(block.Mode, 1);
    } else {
      EXPECT_EQ(block.Running, 1);
      ASSERT_TRUE(IsCaptionWindowOpen());
      // The failure with its cause (the failed writes' I/O error).
      EXPECT_EQ(std::string(GetCaptionText(nullptr)), SaveFailedCaption({SaveFailureCause::Other, EIO, {}}));
      SetFileFaultHook(nullptr);
      d.Frames(400);
      EXPECT_EQ(SubScreenState, RecordMenu);
      d.Pick(9, 450, 410);
      d.RunWhile(block, 50);
      EXPECT_EQ(block.Mode, 0);
    }
    GameOverPending = 0;
    KillAllTasks();
  }
}

TEST_F(TravelRecordTest, GoldenFramesOfTheMenuTheBlinkTheQuestionsTheRenameAndAFailure) {
  const std::string edition = IsDeluxe ? "deluxe" : "standard";
  const auto shot = [&edition](ScreenDriver& d, const char* name) {
    ExpectGolden("tests/camp/golden", edition + "-record-" + name, d.rig().LastFrameRgb());
  };
#if defined(ORV_EDITION_DELUXE)
  g_GameHeader.autoSave = 1;
#endif
  const std::filesystem::path game = std::filesystem::current_path();
  ScreenDriver d(1, true);
  LendGameFolder(game);
  ScreenTaskBlock block = ClearedScreenBlock();
  ASSERT_EQ(StartTravelRecord(&block), 1);
  d.Frames(2);
  shot(d, "menu");
  d.Pick(1, 450, 122);
  shot(d, "save-question");
  d.Pick(1, 450, 122);  // the row blinks before the save
  shot(d, "blink");
  d.Frames(40);
  ASSERT_TRUE(IsCaptionWindowOpen());
  EXPECT_STREQ(GetCaptionText(nullptr), SavedText);
  shot(d, "saved");
  d.Frames(400);
  ASSERT_EQ(SubScreenState, RecordMenu);
  FailWrites();
  d.Pick(1, 450, 122);
  d.Pick(1, 450, 122);
  d.Frames(40);
  ASSERT_TRUE(IsCaptionWindowOpen());
  shot(d, "save-failed");
  SetFileFaultHook(nullptr);
  d.Frames(400);
  ASSERT_EQ(SubScreenState, RecordMenu);
  std::strcpy(GetPartyUnit(0)->name, "アルン");  // the entry takes full-width names
  d.Pick(3, 450, 186);
  shot(d, "rename-list");
  d.Pick(1, 450, 122);
  d.Frames(3);
  shot(d, "rename-entry");
  KillAllTasks();
  ClearTextEntrySprites();
}

}  // namespace
