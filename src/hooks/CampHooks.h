#pragma once
// What other layers use of the camp and party screens (camp/) before they
// are built, and the seam through which the field's tests script the camp.

#include <cstdint>

#include "camp/screen/CampScreen.h"
#include "camp/screen/ScreenTaskBlock.h"

// With `scripted` set, StartCampScreen does not open the camp: it ends at
// once with these answers (tests of the field set it).
struct CampHookAnswers {
  int scripted = 0;
  int resultCode = -1;
  int resultArgument = 0;
  int nextScene = -2;       // written to NextScene when the camp closes (-2: left alone)
  int gameOver = 0;         // the camp raises game over
  int campsOpened = 0;
};
extern CampHookAnswers g_CampHookAnswers;
// The scripted camp (see above): fills the block and returns 1.
int ScriptedCampScreen(ScreenTaskBlock* block);
