// The camp's tidy and dismissal screens as other layers open them. They are
// a file of their own: the tests link scripted ones in their place
// (tests/support/fakes/ScriptScreensFake.cpp), so this file holds nothing
// else.

#include "camp/dismiss/ScriptScreens.h"

int AskTidyBelongings() { return camp::AskTidyBelongings(); }

void RunTidyScreen() { camp::RunTidyScreen(); }

void StartTidyPrompt(TidyBlock* block) { camp::StartTidyPrompt(block); }

void StartDismissCompanion(DismissBlock* block) { camp::StartScriptDismissal(block); }
