#pragma once
// The fixed story scenes: each starter runs its scene as a task that
// reports through the caller's block (EventHooks.h: StoryTaskBlock), and the
// scenes the battle and the chest play inside the caller's task.

struct StoryTaskBlock;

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
void RunTrappedChestNarration();
void RunFarLordGreeting();
void RunFinalDialogue();
