#pragma once
// The fixed story scenes: each starter runs its scene as a task that
// reports through the caller's block, and the scenes the battle and the
// chest play inside the caller's task.

#include <cstdint>

// A story scene the field starts and waits for: it runs while state is not 0
// (the scenes set further states on their way, see each).
struct StoryTaskBlock {
  std::int32_t state;
  std::int32_t value;
};

// The castle gate: state 3 when the scene has ended, 4 when its completion
// begins, 0 at the end; value 1 when the way on is open.
void StartCastleAudience(StoryTaskBlock* block);
// The ferry: state 2 once the boat has come, 0 at the end.
void StartFerry(StoryTaskBlock* block);
// The sealed stone on entering its dungeon, and the grail placed on it.
void StartSealedStone(StoryTaskBlock* block);
void StartGrailPlaced(StoryTaskBlock* block);
// The riddle statue: state 2 once it has come alive, 0 at the end.
void StartRiddleStatue(StoryTaskBlock* block);

// Inside the caller's task.
// The story scene before the battles of kinds 10 (which 1) and 16 (which 2).
void RunBattleStoryScene(int which);
// The scene before the guarded chest's battle.
void RunGuardedChestScene();
void RunTrappedChestNarration();
void RunFarLordGreeting();
void RunFinalDialogue();
