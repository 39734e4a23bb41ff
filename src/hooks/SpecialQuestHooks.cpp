// Stand-ins for the special quests: no occurrence fires, no quest item.

#include "hooks/SpecialQuestHooks.h"

SpecialQuestHookAnswers g_SpecialQuestHookAnswers;

// The range test keeps the shift within a 32-bit int. With occurrencesFiring at 5, occurrences 0
// and 2 fire.
int OccurrenceFires(int n) { return n >= 0 && n < 31 && (g_SpecialQuestHookAnswers.occurrencesFiring >> n) & 1 ? 1 : 0; }
void StartOccurrenceScene(int n, OccurrenceSceneBlock* block) {
  ++g_SpecialQuestHookAnswers.occurrenceScenes;
  g_SpecialQuestHookAnswers.lastOccurrenceScene = n;
  // Ends the scene at once for a caller waiting on the running word.
  block->running = 0;
}
int QuestItemOfFoe(int) { return g_SpecialQuestHookAnswers.questItem; }
void QuestItemHandedOut(int) { ++g_SpecialQuestHookAnswers.questItemsHandedOut; }
// Creatures 20 to 23 use counters 0 to 3; others are ignored.
void CountSpiritCall(int creature) {
  if (creature >= 20 && creature < 24) ++g_SpecialQuestHookAnswers.spiritCalls[creature - 20];
}
