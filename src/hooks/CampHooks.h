#pragma once
// What other layers use of the camp and party screens (camp/) before they
// are built.

// The formation screen's cell cursor: a member hovered on the formation grid
// takes its place, so the cursor's image is dropped.
void ClearFormationCellCursor();

#include <cstdint>

// The block through which the field starts the camp, the map screen and the
// key-hint task and waits while running is not 0.
struct ScreenTaskBlock {
  std::int32_t titleFlag;
  std::int32_t running;
  std::int32_t mode;
  std::int32_t resultCode;      // -1 none
  std::int32_t resultArgument;
  std::int32_t keysChoice;      // -1 cancelled
};

// The camp screen and the map screen: the stand-ins end at once with the
// answers below (tests set them).
void StartCampScreen(ScreenTaskBlock* block);
void StartMapScreen(ScreenTaskBlock* block);

struct CampHookAnswers {
  int resultCode = -1;
  int resultArgument = 0;
  int nextScene = -2;       // written to NextScene when the camp closes (-2: left alone)
  int gameOver = 0;         // the camp raises game over
  int campsOpened = 0;
  int mapScreensOpened = 0;
};
extern CampHookAnswers g_CampHookAnswers;
