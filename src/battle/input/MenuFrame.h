#pragma once
// The frame every order menu shares: a title row, the question
// in the HUD caption bar, one poll a frame by the control mode (keys, the
// mouse, or keys first and then the mouse), a frame between polls, and at
// the end one more frame, the widgets released, the member and pick markers
// hidden and, on a choice, the choice sound. Also the mode handlers.

#include "battle/input/CommandInput.h"
#include "battle/input/Pollers.h"
#include "engine/common/TaskScheduler.h"

inline constexpr int CancelShortcut = 9;

// 1 once the battle has ended.
int InputStopped();

// Title row 0 and the caption.
void BeginMenu(const char* title, const char* caption);
// Releases buttons, sub-buttons, markers, highlights and the cross after one
// frame; hides the member and pick markers; the choice sound on a choice.
void EndMenu(bool chosen);

// One frame of a menu's polls by the control mode: keys only (1), the mouse
// only (0), or keys first and the mouse when the keys gave nothing (2).
template <typename Keys, typename Mouse>
int PollByControlMode(Keys&& keys, Mouse&& mouse, PollMemory& memory, PollChoice* choice) {
  switch (InputControlMode()) {
    case 1: return keys(memory, choice);
    case 0: return mouse(memory, choice);
    default:
      if (keys(memory, choice)) return 1;
      if (memory.key != FreeRow) return 0;
      return mouse(memory, choice);
  }
}

// Polls once a frame until a choice (1) or the stop (0).
template <typename Poll>
int RunMenuLoop(Poll&& poll, PollChoice* choice) {
  PollMemory memory;
  for (;;) {
    if (InputStopped()) return 0;
    if (poll(memory, choice)) return 1;
    WaitFrames(1);
  }
}

// The keyboard polls as PollByControlMode takes them.
struct KeyPoll {
  int first, last;
  int operator()(PollMemory& m, PollChoice* c) const {
    int v = FreeRow;
    if (PollMenuKeys(first, last, m.key, &v)) {
      c->row = v;
      return 1;
    }
    m.key = v;
    return 0;
  }
};
struct SlotKeyPoll {
  int first, last;
  int operator()(PollMemory& m, PollChoice* c) const {
    int v = FreeRow;
    if (PollCommandButtonsByKey(first, last, m.key, &v)) {
      c->row = v;
      c->listPos = -1;
      return 1;
    }
    m.key = v;
    return 0;
  }
};

// The slot rows of a unit-slot menu: rows 2-6 with digits 1-5 and a digit
// marker beside each unit (keyboard modes only), at the portraits of the
// party (list positions 0-4) or the opposing group (5-9); an opposing unit
// of event mode 5-7 gets a disabled row and no marker. Returns the mask of
// list positions that may not be picked.
int SetUpSlotRows(int side);
// What a prompt answers besides its choice.
inline constexpr int ChoiceCancelled = -1;
inline constexpr int ChoiceStopped = -2;
// A unit-slot menu: row 1 "取消", the slot rows of the side, the mouse on
// the grid or the portraits. The list position chosen, or cancelled or stopped.
int ChooseListed(const char* title, const char* caption, int side);
// The list position a slot row stands for.
int ListPosOfSlotRow(int side, int row);
// How many units of the side are on the list (party present, opposing active).
int CountListed(int side);
// The only listed unit of the side, -1 when there are none or several.
int OnlyListed(int side);

// --- the mode handlers: each leaves the next mode in g_CommandInput -----------------
void WaitForPauseButton();
void PromptMainCommand();
void PromptAllOrders();
void PromptAttackMethod();
void PromptConcentratedTarget();
void PromptAllWithdraw();
void PromptWhomToOrder();
void PromptUnitOrder();
void PromptAttackTarget();
void PromptUnitWithdraw();
void PromptUnitMove();
void PromptMagicOrItem(int items);
void RunSettingsInBattle();
void PromptWhoseBelongings();
void RunBelongingsWindow();
// The field and the HUD panels give way to a full-screen window and come
// back after it.
void HideFieldForWindow();
void ShowFieldAfterWindow();
