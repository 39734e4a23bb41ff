#include "engine/display/HeldSprite.h"

#include <cstdint>
#include <vector>

#include "engine/common/TaskScheduler.h"
#include "engine/display/SpriteHandle.h"

namespace {

struct HeldSlot {
  SpriteHandle** slot;
  SpriteHandle* sprite;  // as made: a slot holding another has been made again
  int task;              // the holder's task slot
};

// The sprites held by running tasks; a task's entries go as it ends.
std::vector<HeldSlot>& HeldSlots() {
  static std::vector<HeldSlot> held;
  return held;
}

void GiveBackHeldSprites(std::uintptr_t task, bool killed) {
  std::vector<HeldSlot>& held = HeldSlots();
  std::vector<HeldSlot> mine;
  std::erase_if(held, [&](const HeldSlot& h) {
    if (h.task != static_cast<int>(task)) return false;
    mine.push_back(h);
    return true;
  });
  if (!killed) return;
  for (const HeldSlot& h : mine)
    if (*h.slot == h.sprite) DestroySprite(h.slot);
}

}  // namespace

int CreateHeldSprite(SpriteHandle** slot) {
  if (slot == nullptr || !CreateSprite(slot)) return 0;
  std::vector<HeldSlot>& held = HeldSlots();
  std::erase_if(held, [slot](const HeldSlot& h) { return h.slot == slot; });
  const int task = CurrentTaskSlot();
  if (task >= 0 && ReleaseWhenTaskEnds(GiveBackHeldSprites, static_cast<std::uintptr_t>(task)))
    held.push_back({slot, *slot, task});
  return 1;
}
