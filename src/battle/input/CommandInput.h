#pragma once
// The command input: a cooperative task beside the turn loop for the whole
// battle. It opens every battle on the main command menu; "行動" lets the
// turns run while a pause button waits; the button (or a right click) asks
// the turn loop to stop, and the player walks through the sixteen input
// modes (menus and windows) giving orders, which the turn loop carries out
// when the turns run again.

#include <cstdint>

// Input modes.
enum InputModeCode : int {
  ModePauseButton = 0,
  ModeMainMenu = 1,
  ModeAllOrders = 2,
  ModeAttackMethod = 3,
  ModeConcentratedTarget = 4,
  ModeAllWithdraw = 5,
  ModeWhomToOrder = 6,
  ModeUnitOrder = 7,
  ModeAttackTarget = 8,
  ModeUnitWithdraw = 9,
  ModeUnitMove = 10,
  ModeMagic = 11,
  ModeItem = 12,
  ModeSettings = 13,
  ModeWhoseBelongings = 14,
  ModeBelongings = 15,
  InputModeCount = 16,
};

// The words the task shares with the turn loop and the meeting task.
struct CommandInputState {
  std::int32_t inputMode = ModeMainMenu;
  std::int32_t stopRequest = 0;
  std::int32_t pausePending = 0;
  std::int32_t pauseRequest = 0;
  std::int32_t ordersOpen = 0;
  // What a mode hands the next: the party list position (0-4) of the unit
  // being ordered or whose belongings are shown.
  std::int32_t unitPos = 0;
};
extern CommandInputState g_CommandInput;

// Starts CommandInputTask with the completion EndCommandInput; once per
// battle, before the first turn.
void StartCommandInput();
// The order keys are the walk's while the walk that met the foe goes on:
// until every one of them has been left up for half a second, none gives an
// order, whichever the walk taps on (SetKeysAside). Enter and other keys
// count at once.
inline constexpr int OrdersSettlePolls = 30;
// Asks the task to end (the battle has ended).
void StopCommandInput();
// The pause request (1: the player wants the turns to stop); when it was 1
// also clears the pause-pending flag; always clears the request.
int TakeOrderRequest();
int IsOrderInputOpen();

void CommandInputTask(std::uintptr_t);
// Runs the handler of one mode (inside a task); it leaves the next mode in
// the state (a mode out of range goes back to the main menu).
void RunInputMode(int mode);
// Leaves `mode` as the mode to run next (what a mode's handler ends with).
inline void SetNextInputMode(int mode) { g_CommandInput.inputMode = mode; }
void EndCommandInput(std::uintptr_t);

// Without a player (the battle driver, benchmarks, a headless run without
// an input script) the main menu answers "行動" at once and no pause is
// ever asked for: every unit acts on its own.
void SetCommandInputAutopilot(int on);
int CommandInputAutopilot();

// The choice sound of the menus (97; standard edition 94).
void PlayMenuChoiceSound();
