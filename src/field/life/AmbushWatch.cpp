/*
 * Asks PickAwakeSpeaker for a slot and turns NoSpeaker into NoAwakeSlot.
 */
#include "field/life/AmbushWatch.h"

#include "battle/request/BattleRequest.h"
#include "field/messages/FieldMessages.h"

int AmbushAwakeSlot() {
  const int slot = PickAwakeSpeaker();
  return slot == NoSpeaker ? NoAwakeSlot : slot;
}
