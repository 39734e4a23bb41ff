#pragma once
// Main-menu action 2: the scenario-making wizard. A step machine asks for the
// destination slot, the earlier game's scenario to take companions from, the
// difficulty, the options cleared scenarios unlock, a scenario code and the
// hero's name, then confirms. It only records the choices and raises
// ScenarioMadeFlag; scenario select makes the scenario.

#include <cstdint>
#include <string>
#include <vector>

struct MenuActionBlock;
struct SpriteHandle;

inline constexpr int WizardDestinationSlot = 1;
inline constexpr int WizardImportQuestion = 2;
inline constexpr int WizardLegacyList = 3;
inline constexpr int WizardDifficulty = 4;
inline constexpr int WizardOptionsQuestion = 5;
inline constexpr int WizardExpOption = 6;
inline constexpr int WizardScrollOption = 7;
inline constexpr int WizardCodeQuestion = 8;
inline constexpr int WizardCodeEntry = 9;
inline constexpr int WizardHeroName = 10;
inline constexpr int WizardConfirm = 11;
inline constexpr int WizardDone = 12;
inline constexpr int WizardUnseenOption = 14;
inline constexpr int WizardEnd = -1;

inline constexpr int WizardBackgroundCell = 17;

int StartScenarioMaking(MenuActionBlock* block);
void ScenarioMakingTask(std::uintptr_t block);
// 1 when the player confirmed, 0 when a step ended it. Runs in a task.
int ScenarioMakingWizard();
// The step the wizard is in (0 when none runs).
int CurrentWizardStep();

int DestinationSlotStep();
int ImportQuestionStep();
int LegacyListStep();
int DifficultyStep();
int OptionsQuestionStep();
int ExpOptionStep();
int ScrollOptionStep();
int UnseenOptionStep();
int CodeQuestionStep();
int CodeEntryStep();
int NameStep();
int ConfirmStep();

// One drawing function per screen.
void DrawImportQuestion();
void DrawLegacyList(const char* keys);
void DrawDifficultyScreen();
void DrawOptionQuestion(const char* question, int x);
void DrawCodeQuestion();
void DrawCodeEntryScreen();
void DrawCodeDigits(int cursor);
void DrawNameScreen();
void DrawConfirmScreen();
// The rows of a yes/no question: "はい", "いいえ", "中止".
void DrawYesNoRows();

// The confirmation's option lines for the clear flags and WizardOptions.
std::vector<std::string> ConfirmOptionLines();
// The keys of the candidate list: "12345679" without unusable candidates.
std::string LegacyListKeys();
// The code step's state: the digit position written next (0-10) and 1 when
// all ten digits are set.
struct CodeEntryState {
  int cursor = 0;
  int complete = 0;
};
// The wizard's working state: the page's sprites, the step, the code being
// typed. The wizard holds one open on its task's stack
// (WorkingState<WizardScreen>) and the Draw functions above draw into the
// open one; as it goes, however the task ends, its sprites go.
struct WizardScreen {
  std::vector<SpriteHandle*> pageTexts;
  SpriteHandle* codeDigits = nullptr;
  SpriteHandle* codeCursor = nullptr;
  SpriteHandle* codeButton = nullptr;
  int step = 0;
  CodeEntryState code;
  WizardScreen() = default;
  WizardScreen(const WizardScreen&) = delete;
  WizardScreen& operator=(const WizardScreen&) = delete;
  ~WizardScreen();
};
// The open wizard's code step, an empty one while none is open.
const CodeEntryState& CurrentCodeEntry();
// One key of the code step (ReadCodeEntryKey's index); 1 when it ends the
// step (Enter with every digit set).
int ApplyCodeEntryKey(CodeEntryState& state, int key);
// The code's place (0-9) whose column is nearest to the pointer at (mx, my)
// on the line of digits; -1 off the line.
int CodePlaceAt(int mx, int my);
// A click on place `place`: its digit one up (by 1) or down (by -1), an
// empty place starting at 0 (up) or 9 (down); the cursor goes to it.
// Nothing for a place outside 0-9.
void StepCodeDigit(CodeEntryState& state, int place, int by);
void ClearWizardPage();
