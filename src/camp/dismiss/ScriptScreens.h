#pragma once
// The camp's tidy and dismissal screens as quest scripts, the tavern and the
// field's pick-ups open them. The starts other layers call (the names outside
// the camp namespace) are a file of their own (ScriptScreenStarts.cpp), so
// that the tests can link scripted ones in their place; each passes to the
// camp's own below.

#include <cstdint>

#include "camp/tidy/InventoryTidy.h"

// The tidy prompt ("持ち物がいっぱいです！！" and the question): 1 when the
// player agrees to make room, 0 when he declines (or no screen can start).
// Waits in the caller's task.
int AskTidyBelongings();
// The tidy screen the agreed prompt opened, waited for in the caller's task
// until it ends.
void RunTidyScreen();
// The tidy prompt over a full bag on the field: the camp's tidying (the
// question, then the tidy screen). The caller sets the phase to 1 and waits
// until it is 0; a prompt that cannot start reads as declined.
void StartTidyPrompt(TidyBlock* block);

// The dismissal screen: Running stays 1 while it is open; Result 1 when a
// member left the party (the two words: its character and its former party
// slot), 0 when the player cancelled (a member who refuses to go leaves the
// choice open again).
struct DismissBlock {
  std::int32_t Running;
  std::int32_t Result;
  std::int32_t Words[2];
};
void StartDismissCompanion(DismissBlock* block);
// 1 while that screen shows its pages (the list of members, or a member's
// page and its question), which cover the screen it was opened over; 0
// while the member answers, and when no dismissal screen runs.
int DismissalPagesUp();

namespace camp {

int AskTidyBelongings();
void RunTidyScreen();
void StartTidyPrompt(TidyBlock* block);
void StartScriptDismissal(::DismissBlock* block);

}  // namespace camp
