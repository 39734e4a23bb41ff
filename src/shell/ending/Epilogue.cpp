#include "shell/ending/Epilogue.h"

#include "engine/common/TaskScheduler.h"
#include "shell/ending/EndingScene.h"

std::int8_t EpilogueSide = 0;

void SettleStoryStates() {}

void EpilogueTask(std::uintptr_t) {
  StartTask(FadeMusicToHalf, 0);
  EndingState = EndingSaveQuestion;
}
