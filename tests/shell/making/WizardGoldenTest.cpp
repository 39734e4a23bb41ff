// Golden frames of the scenario-making screens: every wizard page, the code
// entry half filled and complete, the name entry with the name it offers and
// with a composition, the confirmation with every option line, and a slot
// flash.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "edition/Edition.h"
#include "engine/common/TaskScheduler.h"
#include "engine/common/WorkingState.h"
#include "support/GoldenFrame.h"
#include "engine/ime/ImeInput.h"
#include "shell/making/LegacyCandidates.h"
#include "shell/making/ScenarioMaking.h"
#include "shell/making/ScenarioWizard.h"
#include "shell/save/ScenarioSlots.h"
#include "shell/title/ScenarioSelect.h"
#include "shell/title/TitleMenu.h"
#include "support/ToolkitTestKit.h"
#include "world/state/ScenarioFlags.h"
#include "support/EditionName.h"

using namespace toolkit;

namespace {

const std::string kWizardGoldenFolder = "tests/shell/making/golden";

using testedition::EditionName;

std::vector<int> WizardCells() {
  std::vector<int> cells;
  for (int c = 9; c <= 41; ++c) cells.push_back(c);
  for (int c = 2867; c <= 2903; ++c) cells.push_back(c);
  for (int c : MouseCursorCells()) cells.push_back(c);
  return cells;
}

void SetClearFlagText(ToolkitDisplay& display, const char* flags) {
  display.folder.Write("save/orv10000e", std::string(flags, 4));
  ReadClearFlags();
}

struct GoldenScreens {
  GoldenScreens() : display(WizardCells()) {
    for (int s = 0; s < ScenarioSlotCount; ++s) ResetScenarioSlot(s);
    // The list a wizard read from an earlier game's files (another test's
    // sandbox) is not the stand-in list these pages show.
    for (LegacyCandidate& c : g_LegacyCandidates) c = LegacyCandidate{};
    ShowMouseCursor(0);
  }
  ~GoldenScreens() {
    KillAllTasks();
    ClearMainMenuScreen(0);
    for (LegacyCandidate& c : g_LegacyCandidates) c = LegacyCandidate{};
    for (int s = 0; s < ScenarioSlotCount; ++s) ResetScenarioSlot(s);
  }
  void Expect(const std::string& name) {
    ExpectGolden(kWizardGoldenFolder, EditionName() + "-" + name, display.RenderRgb());
    ClearMainMenuScreen(0);
  }
  ToolkitDisplay display;
  ToolkitFrames frames;
  // The pages draw into an open wizard, as they do in the wizard's task.
  WorkingState<WizardScreen> wizard;
};

TEST(WizardGolden, QuestionPages) {
  GoldenScreens g;
  SetClearFlagText(g.display, "\1\1\1\0");
  DrawImportQuestion();
  DrawYesNoRows();
  g.Expect("wizard-import-question");

  // A stand-in list of the earlier game's scenarios: two usable, one not.
  std::strcpy(g_LegacyCandidates[0].title, "ヴェルナード王国");
  std::strcpy(g_LegacyCandidates[0].heroName, "カイン");
  const std::uint8_t code[5] = {12, 34, 56, 78, 90};
  std::memcpy(g_LegacyCandidates[0].code, code, 5);
  g_LegacyCandidates[0].level = 37;
  g_LegacyCandidates[0].usable = 1;
  g_LegacyCandidates[2] = g_LegacyCandidates[0];
  std::strcpy(g_LegacyCandidates[2].heroName, "セリス");
  g_LegacyCandidates[2].level = 5;
  g_LegacyCandidates[4] = g_LegacyCandidates[0];
  g_LegacyCandidates[4].usable = 0;
  DrawLegacyList(LegacyListKeys().c_str());
  DrawHoveredSlotRow(3, SlotRowFromLegacy);
  g.Expect("wizard-legacy-list");

  DrawDifficultyScreen();
  g.Expect("wizard-difficulty");
  DrawOptionQuestion("「経験値とお金が2倍になる」を有効にしますか？", 356);
  DrawYesNoRows();
  g.Expect("wizard-option");
  DrawCodeQuestion();
  DrawYesNoRows();
  g.Expect("wizard-code-question");
}

TEST(WizardGolden, CodeEntryHalfFilledAndConfirmation) {
  GoldenScreens g;
  for (int i = 0; i < CodeDigitCount; ++i) CodeDigits[i] = static_cast<std::int16_t>(i < 5 ? 9 - i : -1);
  DrawCodeEntryScreen();
  DrawCodeDigits(5);
  g.Expect("wizard-code-entry");
  // Every place set: its button is no longer dimmed.
  for (int i = 0; i < CodeDigitCount; ++i) CodeDigits[i] = static_cast<std::int16_t>(9 - i);
  DrawCodeEntryScreen();
  DrawCodeDigits(CodeDigitCount);
  g.Expect("wizard-code-entry-complete");

  SetClearFlagText(g.display, "\1\1\1\0");
  for (int i = 0; i < CodeDigitCount; ++i) CodeDigits[i] = static_cast<std::int16_t>(i);
  std::strcpy(HeroNameBuffer, "アレン");
  ChosenDifficulty = 3;
  WizardOptions = ScenarioOptionDoubleRewards | ScenarioOptionUnseenEventsFirst;
  DrawConfirmScreen();
  g.Expect("wizard-confirmation");
}

void NameStepTask(std::uintptr_t) { NameStep(); }

TEST(WizardGolden, NameEntryWithAComposition) {
  GoldenScreens g;
  ImeInput ime;
  ime.window = true;
  SetImeInput(&ime);
  SetImeState(ImeIdle);
  ASSERT_TRUE(StartTask(NameStepTask, 0));
  auto frame = [&]() {
    if (GetImeState() == ImeOpenRequested) {
      OpenIme();
      SetImeState(ImeOpen);
    }
    g.frames.Frame();
  };
  frame();
  frame();
  // Nothing typed yet: the hero's own name offered, dimmed, as the button.
  ExpectGolden(kWizardGoldenFolder, EditionName() + "-wizard-name-offered", g.display.RenderRgb());
  plat::Event e;
  e.kind = plat::EventKind::TextInput;
  e.text = reinterpret_cast<const char*>(u8"勇者");
  ImeMessageHook(e);
  frame();
  e.kind = plat::EventKind::TextEditing;
  e.text = reinterpret_cast<const char*>(u8"ろいど");
  ImeMessageHook(e);
  frame();
  ExpectGolden(kWizardGoldenFolder, EditionName() + "-wizard-name", g.display.RenderRgb());
  KillAllTasks();
  ReleaseImeContext();
  ClearImeInput();
  SetImeState(ImeIdle);
}

TEST(WizardGolden, SlotFlash) {
  GoldenScreens g;
  ScenarioSlot& s = g_ScenarioSlots[1];
  const std::uint8_t code[5] = {1, 2, 3, 4, 5};
  std::memcpy(s.scenarioCode, code, 5);
  std::strcpy(s.heroName, "アレン");
  std::strcpy(s.title, "フォニアファム王国");
  s.difficulty = 2;
  s.heroLevel = 1;
  DrawScenarioSlotList(0);
  std::int32_t phase = 1;
  SlotFlashArgs args{&phase, 2};
  ASSERT_TRUE(StartSlotFlash(&args));
  for (int i = 0; i < 50; ++i) {
    g.frames.Frame();
    g.display.Render();  // the flash's frames move on as they are drawn
  }
  ExpectGolden(kWizardGoldenFolder, EditionName() + "-slot-flash", g.display.RenderRgb());
}

}  // namespace
