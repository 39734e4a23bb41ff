#include "event/story/QuestRefit.h"

#include <cstdint>

#include "camp/equip/EquipOps.h"
#include "event/screens/ItemOverflow.h"
#include "event/screens/ScreenCover.h"
#include "world/items/ItemContainers.h"
#include "world/items/ItemInstance.h"
#include "world/items/ItemRegistry.h"
#include "world/lists/ItemLists.h"
#include "world/state/Party.h"

namespace {

// The menu kind a slot of a group is chosen from (armament: 1-2 weapons,
// 3-5 armour, shield, accessory).
int MenuKindOf(int group, int index) { return group == GroupArmament ? index + 1 : 0; }

// The first slot of a group that holds an item (spells 0-2 of the magic
// group hold spell numbers, no items).
int FirstSlotWithItem(int group) { return group == GroupMagic ? FirstScrollSlot : 0; }
int SlotCount(int group) { return group == GroupArmament ? ArmamentSlots : GroupSlots; }

void Delete(std::int32_t serial) {
  RemovePartyItem(serial);
  SetItemState(serial, ItemStateUsedUp);
}

}  // namespace

int RefitAfterChange(int partySlot, int cause) {
  if (GetPartySlotUnit(partySlot) == nullptr) return 0;
  const int sceneType = cause == RefitSwordReunion ? SceneTypeTavern : SceneTypeBattleField;
  int deleted = 0;
  for (int group : {GroupArmament, GroupMagic, GroupItems}) {
    for (int index = FirstSlotWithItem(group); index < SlotCount(group); ++index) {
      const std::int32_t serial = GroupSlotItem(group, partySlot, index);
      if (serial < 0 || ItemFitsMenuSlot(serial, group, MenuKindOf(group, index), partySlot)) continue;
      if (group == GroupArmament && index == 0 && IsFixedWeapon(partySlot)) continue;
      if (UnequipSlot(group, partySlot, index, 0, 0)) continue;
      // No room: a refused tidy (or the reaper, at once) loses the item.
      if (cause != RefitReaper && ItemOverflow(sceneType, 0) && UnequipSlot(group, partySlot, index, 0, 0)) continue;
      UnequipSlot(group, partySlot, index, 1, 0);
      Delete(serial);
      ++deleted;
    }
  }
  return deleted;
}
