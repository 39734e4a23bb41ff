#pragma once
// Scene 3000: the title picture and the menu of the title's actions
// (scenario selection, scenario making, the two books, quitting). Each
// action is a task of its own that reports back through a MenuActionBlock.

#include <cstdint>

#include "ui/menu/MenuTable.h"
#include "world/records/ScenarioCode.h"

struct MenuActionBlock {
  std::int32_t running;    // the action task is still running
  std::int32_t startPlay;  // a slot was chosen and loaded
  std::int32_t made;       // the wizard finished: scenario select makes it
  std::int32_t quit;       // the player confirmed quitting
};

// An action starter: starts its task, whose completion clears the block's
// running word; 1 when the task started, 0 when it did not (the action then
// counts as ended without a word).
using MenuActionStarter = int (*)(MenuActionBlock* block);
// The title's actions: what a row of the main menu starts.
enum MainMenuAction : int {
  ActionScenarioSelect,
  ActionScenarioMaking,
  ActionCharacterBook,
  ActionEventFootprints,
  ActionQuitQuestion,
  MainMenuActionCount,
};
// The starters of the actions, by MainMenuAction.
extern const MenuActionStarter MainMenuHandlers[MainMenuActionCount];

// The dispatcher's call: *running is cleared when the main-menu task ends.
void StartMainMenu(std::int32_t* running);
// Started once a headless run's requested new game (orv-run --new-game) is
// made and play begins; null in the programs. A tool that runs the program
// with a start of its own (orv-run-test-<edition>) sets it before
// RunProgram().
extern int (*RequestedNewGameStart)();
// The new game a headless run asked for (orv-run --new-game); false without
// one, or when its text is not a scenario code and a difficulty.
bool HeadlessNewGameRequested(int code[ScenarioCodeNumbers], int& difficulty);
// The exit status of a headless run whose requested new game cannot start
// (the game's data incomplete, the scenario not made or its save not read):
// the program says why and quits at once rather than waiting on the title.
inline constexpr int RequestedNewGameFailed = 4;
void MainMenuTask(std::uintptr_t argument);
// The words the main menu opens with: the mouse mode on, no scenario chosen
// or made (ResetScenarioChoice).
void ResetMainMenuWords();

int AnyDifficultyCleared();
int NormalCleared();
int HardCleared();

// The main menu's rows: the book of characters and the trail of events
// (keys 3 and 4) only once a difficulty was ever cleared.
MenuTable MainMenuTable();
void DrawMainMenu();
// The action of the row chosen (MainMenuAction); runs in a task.
int ReadMainMenuChoice();

int StartQuitQuestion(MenuActionBlock* block);
void QuitTask(std::uintptr_t block);
void DrawQuitQuestion();
// 1 "はい" or 2 "いいえ"; no right-click cancel.
int ReadQuitAnswer();

// Completion of every action task: clears the block's running word.
void ClearActionRunning(std::uintptr_t block);

inline constexpr int TitleBackgroundCell = 15;
inline constexpr int MainMenuMusic = 2;
inline constexpr int ActionMusic = 22;
inline constexpr int PlayStartMusic = 1;
