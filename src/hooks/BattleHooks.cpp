/*
 * Adds a joining character at slot index PartyCount; a full party stays unchanged.
 */
#include "hooks/BattleHooks.h"

#include "world/state/Party.h"

void AddJoiningCharacter(int id) {
  const int count = PartyCount();
  if (count < PartySlotCount) PartyAdd(count, id);
}
void ResetFieldDisplay() {}
