#pragma once
// The scenario-select action of the main menu: the slot list, choosing a
// slot, and loading it (after making the scenario the wizard chose).

#include <string>

struct MenuActionBlock;

int StartScenarioSelect(MenuActionBlock* block);
void ScenarioSelectTask(std::uintptr_t block);

// 1 with ChosenSlot set, 0 when cancelled ("戻る"). Runs in a task.
int ChooseScenarioSlot();
// The slot screen; with allSelectable 0 the rows that cannot be played are
// left out of the keys.
void DrawScenarioSlotList(int allSelectable);
// The keys of the slot menu: the rows 1-8 that can be played, and "9".
std::string ScenarioSlotKeys();

// Row 1-8 again in the highlighted style from the slot summaries (source 4)
// or the earlier game's candidates (source 3).
inline constexpr int SlotRowFromSummaries = 4;
inline constexpr int SlotRowFromLegacy = 3;
void DrawHoveredSlotRow(int row, int source);
void ClearHoveredSlotRow();

// The texts of a slot row, bounded by their fields and cut on whole
// characters: title, hero name, code "[ 01-02-03-04-05 ]", level "LV  1".
struct SlotRowTexts {
  std::string title, heroName, code, level;
  bool empty = true;
  int difficulty = 0;  // 1-3, else no badge
  int optionBits = 0;
};
SlotRowTexts SlotRowTextsOf(int slot);
// Candidate k (0-6) of the earlier game; empty (dots) when it cannot be used.
SlotRowTexts LegacyRowTextsOf(int k);
// The slot screen over rows of slot summaries or candidates (source as for
// DrawHoveredSlotRow), with the caption at (captionX, 128).
void DrawSlotRows(const char* keys, const char* caption, int captionX, int source);
// The digit chosen on a slot screen, hovered rows drawn from source; a right
// click gives 9. Runs in a task.
int ReadSlotRowChoice(const char* keys, int source);

// The text of a fixed field up to its terminator, at most maxBytes, never
// splitting a two-byte character.
std::string WholeCharsPrefix(const char* field, std::size_t fieldSize, std::size_t maxBytes);

// What the title says of a save folder the game cannot use (it is a file,
// or cannot be read or written); empty for a usable one.
struct SaveFolderState;
std::string SaveFolderProblemText(const SaveFolderState& state);
// The save folder as the player is told of it: 「save_p」.
std::string SaveFolderNameText();
// The system's reason, the common ones in the game's words.
std::string SystemReasonText(int error);
// Shows that text over the slot screen and waits for a key; nothing for a
// usable folder. Runs in a task.
void TellSaveFolderProblem();
// What the recovery of an interrupted save found, told over the slot
// screen once: a slot whose last save was lost (the one before it is
// offered), or whose game was left with nothing whole (the row is empty).
// Runs in a task.
void TellSlotRecoveries();

// Loads the chosen slot after the full reset and the dice; a slot that does
// not load shows a message and leaves the records and the slot's files
// alone. 1 when loaded.
int LoadChosenSlot();

inline constexpr int SlotListBackgroundCell = 16;
