// Stand-ins for the camp and party screens: nothing shown.

#include "hooks/CampHooks.h"

void ClearFormationCellCursor() {}

#include "engine/program/SceneWords.h"

CampHookAnswers g_CampHookAnswers;

void StartCampScreen(ScreenTaskBlock* block) {
  ++g_CampHookAnswers.campsOpened;
  block->resultCode = g_CampHookAnswers.resultCode;
  block->resultArgument = g_CampHookAnswers.resultArgument;
  if (g_CampHookAnswers.nextScene != -2) NextScene = g_CampHookAnswers.nextScene;
  if (g_CampHookAnswers.gameOver) GameOverPending = 1;
  block->running = 0;
}

void StartMapScreen(ScreenTaskBlock* block) {
  ++g_CampHookAnswers.mapScreensOpened;
  block->running = 0;
}
