// Stand-ins for the camp and party screens: nothing shown.

#include "hooks/CampHooks.h"

#include "engine/program/SceneWords.h"

CampHookAnswers g_CampHookAnswers;

// Copies the preset answers into the block and counts the call; Running goes to 0 last, when the
// results are already in place.
int ScriptedCampScreen(ScreenTaskBlock* block) {
  ++g_CampHookAnswers.campsOpened;
  block->ResultCode = g_CampHookAnswers.resultCode;
  block->ResultArg = g_CampHookAnswers.resultArgument;
  if (g_CampHookAnswers.nextScene != -2) NextScene = g_CampHookAnswers.nextScene;
  if (g_CampHookAnswers.gameOver) GameOverPending = 1;
  block->Running = 0;
  return 1;
}
