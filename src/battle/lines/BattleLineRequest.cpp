/*
 * Holds the battle's single speech-bubble request and its existence mark, and lets callers test or
 * close the running bubble.
 */
#include "battle/lines/BattleLineRequest.h"

BattleLineRequest g_BattleLineRequest;
std::int32_t g_BattleLineBubbleExists = 0;

int IsBubbleShowingFor(const UnitRecord* speaker) {
  return g_BattleLineBubbleExists != 0 && speaker != nullptr && g_BattleLineRequest.speaker == speaker ? 1 : 0;
}

void RequestBubbleClose() {
  if (g_BattleLineBubbleExists) g_BattleLineRequest.closeRequest = 1;
}
