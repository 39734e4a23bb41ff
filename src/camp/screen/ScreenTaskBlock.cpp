#include "camp/screen/ScreenTaskBlock.h"

#include "camp/screen/CampTitle.h"

void EndSubScreen(std::uintptr_t argument) {
  auto* block = reinterpret_cast<ScreenTaskBlock*>(argument);
  if (block == nullptr) return;
  block->Running = 0;
  if (block->RemoveTitleOnEnd != 0) RemoveCampTitle();
}

int StartScreenTask(TaskBody body, ScreenTaskBlock* block) {
  const auto argument = reinterpret_cast<std::uintptr_t>(block);
  if (!StartTask(body, argument, EndSubScreen, argument)) {
    block->Running = 0;
    return 0;
  }
  block->Running = 1;
  // The title stays the camp's: the camp takes it down as it ends. A starter
  // whose screen must take it down itself raises the word after this.
  block->RemoveTitleOnEnd = 0;
  return 1;
}

void WaitScreen(const ScreenTaskBlock* block) {
  while (block->Running != 0) WaitFrames(1);
}

ScreenTaskBlock ClearedScreenBlock() {
  ScreenTaskBlock block{};
  block.ResultCode = NoResult;
  block.ResultArg = -1;
  block.KeysChoice = -1;
  return block;
}
