/*
 * Offers a read letter to the waiting event first, then to the special quests, and returns the
 * event's answer.
 */
#include "event/runtime/LetterReadHooks.h"

#include "event/runtime/EventTriggers.h"
#include "event/story/SageQuests.h"

int LetterReadHooks(std::int32_t serial) {
  const int taken = PostLetterReadTrigger(serial);
  QuestLetterRead(serial);
  return taken;
}
