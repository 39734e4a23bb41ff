// Loading a slot from the title and making a scenario in one, with the
// sample tables: a slot that does not load, a first save that fails, and the
// generator a load leaves behind.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "edition/Edition.h"
#include "engine/common/TaskScheduler.h"
#include "world/state/SceneWords.h"
#include "shell/making/NewScenarioRequest.h"
#include "world/records/GameHeader.h"
#include "shell/PersistentData.h"
#include "shell/making/ScenarioMaking.h"
#include "shell/save/SaveFixture.h"
#include "shell/save/SaveGame.h"
#include "shell/save/ScenarioSlots.h"
#include "shell/save/SlotFileNames.h"
#include "shell/save/SlotSummary.h"
#include "shell/title/MainMenu.h"
#include "shell/title/ScenarioSelect.h"
#include "shell/title/TitleMenu.h"
#include "ui/message/MessageWindow.h"
#include "support/ToolkitTestKit.h"
#include "world/common/GameRandom.h"
#include "world/gen/NewGame.h"
#include "support/KeyCodes.h"

using namespace toolkit;

namespace {

namespace fs = std::filesystem;

using keycode::kKeypad1;

class TitleSlots : public SaveFixture {
 protected:
  void TearDown() override {
    KillAllTasks();
    ClearMainMenuScreen(0);
    SaveFixture::TearDown();
  }
  // Frames with the dispatcher's service of the new-scenario request.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      ServeNewScenarioRequest();
      frames_.Frame();
    }
  }
  // Answers the open message (a key or a click, whatever the control mode).
  void CloseMessage() {
    frames_.Tap(VkEnter);
    frames_.Tap(VkLeftButton);
    Frames(2);
  }
  fs::path SaveFolder() const { return fs::current_path() / (IsDeluxe ? "save_p" : "save"); }
  ToolkitFrames frames_;
};

TEST_F(TitleSlots, ADamagedSlotShowsAMessageAndLeavesItsFilesAlone) {
  MakeScenario(0, 2);
  ASSERT_EQ(SaveGame(0, 1), 1);
  ASSERT_EQ(WriteSystemFile(), 1);
  // Part 01c cut short.
  const fs::path first = SaveFolder() / SlotPartName(0, "01c");
  fs::resize_file(first, fs::file_size(first) / 2);
  const auto before = SlotFiles(0, true);

  MenuActionBlock block{};
  block.running = StartScenarioSelect(&block);
  Frames(2);
  frames_.Tap(kKeypad1);
  Frames(2);
  EXPECT_EQ(IsMessageWindowOpen(), 1);
  // The generator stands where the reset header's dice left it.
  const std::uint32_t drawn = Random();
  CloseMessage();
  EXPECT_EQ(IsMessageWindowOpen(), 0);
  EXPECT_EQ(block.running, 1);  // back on the slot list
  EXPECT_EQ(block.startPlay, 0);
  EXPECT_EQ(SlotFiles(0, true), before);

  FullReset();
  RollScenarioDice();
  EXPECT_EQ(Random(), drawn);
}

// A slot whose summary file is gone loads without the checks of its parts:
// the title says so in a message that waits for a key before play may start.
TEST_F(TitleSlots, AnUncheckedLoadIsToldBeforePlayStarts) {
  MakeScenario(0, 2);
  ASSERT_EQ(SaveGame(0, 1), 1);
  ASSERT_EQ(WriteSystemFile(), 1);
  fs::remove(SaveFolder() / SlotPartName(0, SlotSummarySuffix));
  for (const bool checked : {false, true}) {
    SCOPED_TRACE(checked ? "checked" : "unchecked");
    // A save writes the summary file and its checks again.
    if (checked) {
      ASSERT_EQ(SaveGame(0, 0), 1);
    }
    MenuActionBlock block{};
    block.running = StartScenarioSelect(&block);
    Frames(2);
    frames_.Tap(kKeypad1);
    Frames(2);
    EXPECT_EQ(IsMessageWindowOpen(), checked ? 0 : 1);
    if (!checked) {
      EXPECT_EQ(block.startPlay, 0);
      CloseMessage();
      EXPECT_EQ(IsMessageWindowOpen(), 0);
    }
    EXPECT_EQ(block.startPlay, 1);
    EXPECT_EQ(block.running, 0);
  }
}

// The wizard hands a made scenario to the slot list through the main menu's
// words. An earlier wizard's hand-off that no slot list took up (its tasks
// ended first) makes nothing: the main menu opens with no scenario made, and
// the slot list loads the slot chosen.
TEST_F(TitleSlots, TheMainMenuOpensWithNoScenarioLeftMadeByAnEarlierWizard) {
  MakeScenario(0, 2);
  ASSERT_EQ(SaveGame(0, 1), 1);
  ASSERT_EQ(WriteSystemFile(), 1);
  const fs::path first = SaveFolder() / SlotPartName(0, "01c");
  fs::resize_file(first, fs::file_size(first) / 2);
  ScenarioMadeFlag = 1;
  ChosenSlot = 2;
  MouseModeFlag = 0;

  std::int32_t running = 1;
  StartMainMenu(&running);
  Frames(2);
  frames_.Tap(kKeypad1);  // シナリオ選択
  Frames(2);
  frames_.Tap(kKeypad1);  // the damaged slot
  Frames(2);
  EXPECT_EQ(IsMessageWindowOpen(), 1);
  EXPECT_EQ(SlotExists(2), 0);
  EXPECT_EQ(ScenarioMadeFlag, 0);
}

void MakeInSlotTask(std::uintptr_t result) { *reinterpret_cast<int*>(result) = MakeScenarioInSlot(); }

TEST_F(TitleSlots, AFailedFirstSaveLeavesTheSummaryAsTheDiskHasIt) {
  // An earlier scenario in the slot, saved whole.
  MakeScenario(2, 1);
  ASSERT_EQ(SaveGame(2, 1), 1);
  ASSERT_EQ(WriteSystemFile(), 1);
  const ScenarioSlot earlier = g_ScenarioSlots[2];
  auto files = SlotFiles(2, true);
  files.erase("01c");
  // Part 01c cannot be written: a folder stands in its place.
  const fs::path blocked = SaveFolder() / SlotPartName(2, "01c");
  fs::remove(blocked);
  fs::create_directories(blocked / "keep");

  ChosenSlot = 2;
  ChosenDifficulty = 3;
  WizardOptions = 0;
  ChosenLegacyIndex = -1;
  for (int i = 0; i < CodeDigitCount; ++i) CodeDigits[i] = static_cast<std::int16_t>(i);
  std::strcpy(HeroNameBuffer, "Bran");
  FullReset();
  g_GameHeader.slotNumber = 2;
  int result = -1;
  ASSERT_TRUE(StartTask(MakeInSlotTask, reinterpret_cast<std::uintptr_t>(&result)));
  for (int i = 0; i < 400 && IsMessageWindowOpen() == 0; ++i) Frames(1);
  ASSERT_EQ(IsMessageWindowOpen(), 1);
  CloseMessage();
  EXPECT_EQ(result, 0);
  // The slot keeps its earlier scenario's files, and the menu says so.
  EXPECT_EQ(std::memcmp(&g_ScenarioSlots[2], &earlier, sizeof earlier), 0);
  EXPECT_TRUE(SlotFiles(2, true) == files);
  EXPECT_EQ(CurrentScene, SceneMainMenu);
}

}  // namespace
