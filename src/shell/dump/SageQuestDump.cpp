/*
 * Prints the state of the special quest from two sources: the quest's own global state and the
 * chosen type and finished word of the game header. The one-line form also stands alone for
 * callers that want only the type, progress and the sage's cell; the full form starts with it.
 */
#include "shell/dump/SageQuestDump.h"

#include <cstdio>

#include "edition/Edition.h"
#include "event/story/SageQuestState.h"
#include "event/story/SageQuests.h"
#include "shell/GameHeader.h"

void PrintSpecialQuestLine() {
  const SpecialQuestState& q = g_SpecialQuestState;
  // Starting at 0 keeps the printed cell defined even if SageCell leaves the values alone.
  int x = 0, y = 0;
  SageCell(&x, &y, nullptr);
  std::printf("special quest type %d active %d done %d, sage at %d %d\n", q.type, q.active, q.done, x, y);
}

void PrintSpecialQuest() {
  std::printf("[special quest]\n");
  PrintSpecialQuestLine();
  const SpecialQuestState& q = g_SpecialQuestState;
  const GameHeader& h = g_GameHeader;
  // These come from the header, so they can be compared with the type and done values in the line
  // above.
  std::printf("chosen type %d, finished %d\n", h.specialQuestKind, h.specialQuestFinished);
  std::printf("spirits: bearer %d, calls %d %d %d %d, won %d %d %d\n", q.spiritBearer, q.spiritCalls[0],
              q.spiritCalls[1], q.spiritCalls[2], q.spiritCalls[3], q.spiritsWon[0], q.spiritsWon[1], q.spiritsWon[2]);
  std::printf("scythe: bearer %d, battles %d\n", q.scytheBearer, q.battleCounter);
  std::printf("crown: bearer %d, stones found", q.dragonBearer);
  for (int i = 0; i < DragonStoneCount; ++i) std::printf(" %d", q.stoneFound[i]);
  std::printf("\n");
#if defined(ORV_EDITION_DELUXE)
  std::printf("fairies: bearer %d, stage %d\n", q.fairyBearer, q.fairyStage);
#endif
}
