#pragma once
// The quests under way as people met on the road speak of them: a slot
// whose page points at a place, and any running slot.

#include <string>

// A random running slot whose page names a place (kinds 2-6) and a scene:
// 1 with the slot in *slot and *region 1 when the scene is met near the
// place (a region); 0 when there is none.
int PickEventHint(int* slot, int* region);
// A random running slot, 255 when none runs.
int RandomRunningEventSlot();
// The slot's event's message about the quest (text 8 of its random
// message), its script variables expanded against the slot; "" when the
// slot holds no event or the event no message.
std::string EventMessageOfSlot(int slot);
