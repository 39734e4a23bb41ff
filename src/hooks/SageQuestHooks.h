#pragma once
// What the field and the battle use of the special quests (built in
// event/story).

#include <cstdint>

struct UnitRecord;

// Whether occurrence n fires now, and its scene, run while the block's
// running word is not 0.
struct OccurrenceSceneBlock {
  std::int32_t running;
  std::int32_t a;
  UnitRecord* unit;
};
int OccurrenceFires(int n);
void StartOccurrenceScene(int n, OccurrenceSceneBlock* block);
// The special quest's item that a defeated enemy of that type leaves (item
// number, 0 none), and the word that it was handed out.
int QuestItemOfFoe(int foeType);
void QuestItemHandedOut(int number);

// One more call of spirit creature 20-23 by the battle's summoning.
inline constexpr int FirstSpiritCreature = 20;
inline constexpr int LastSpiritCreature = 23;
void CountSpiritCall(int creature);

// What the stand-ins answer (tests set it).
struct SpecialQuestHookAnswers {
  int occurrencesFiring = 0;  // bit n: occurrence n fires
  int occurrenceScenes = 0;   // scenes started
  int lastOccurrenceScene = -1;
  int questItem = 0;          // what QuestItemOfFoe answers
  int questItemsHandedOut = 0;
};
extern SpecialQuestHookAnswers g_SpecialQuestHookAnswers;
