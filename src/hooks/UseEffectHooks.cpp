#include "hooks/UseEffectHooks.h"

#include "world/items/ItemContainers.h"
#include "world/items/ItemInstance.h"
#include "world/items/ItemRegistry.h"

UseEffectAnswers g_UseEffectAnswers;

int PostTrigger106(int itemNumber, int userSlot) {
  ++g_UseEffectAnswers.trigger106Calls;
  g_UseEffectAnswers.lastTrigger106Item = itemNumber;
  g_UseEffectAnswers.lastTrigger106Slot = userSlot;
  return g_UseEffectAnswers.trigger106Taken;
}

void DetectAround(int power, UnitRecord*) {
  ++g_UseEffectAnswers.detections;
  g_UseEffectAnswers.lastDetectPower = power;
}

void RevealFloor() { ++g_UseEffectAnswers.floorsRevealed; }

int OpenMountainPaths() {
  ++g_UseEffectAnswers.pathCalls;
  return g_UseEffectAnswers.pathsChanged;
}
int OpenBlockedPaths() {
  ++g_UseEffectAnswers.pathCalls;
  return g_UseEffectAnswers.pathsChanged;
}
int OpenPathsAround() {
  ++g_UseEffectAnswers.pathCalls;
  return g_UseEffectAnswers.pathsChanged;
}

int UnsealAllScrolls() {
  int changed = 0;
  for (const std::int32_t serial : g_ItemContainers.partyItems.serials) {
    if (ItemState(serial) != ItemStateSealed) continue;
    SetItemState(serial, ItemStateReady);
    changed = 1;
  }
  return changed;
}

int CanUseTearHere() { return g_UseEffectAnswers.canUseTear; }
int CanUseChaliceHere() { return g_UseEffectAnswers.canUseChalice; }
int CanUseHornHere() { return g_UseEffectAnswers.canUseHorn; }
int CanUseTownGemHere() { return g_UseEffectAnswers.canUseTownGem; }

int ReturnFromOtherWorld() {
  ++g_UseEffectAnswers.otherWorldReturns;
  return g_UseEffectAnswers.otherWorldReturnWorks;
}

int LockAheadNumber(int* outLock) {
  if (g_UseEffectAnswers.lockAhead < 0) return 0;
  if (outLock != nullptr) *outLock = g_UseEffectAnswers.lockAhead;
  return 1;
}

std::string KeyLockHint(int) { return g_UseEffectAnswers.keyHint; }
std::string LockKeyHint(int) { return g_UseEffectAnswers.lockHint; }
