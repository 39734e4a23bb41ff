#include "camp/equip/EquipOps.h"

#include <string>
#include <vector>

#include "camp/pages/ItemListStep.h"
#include "engine/common/TaskScheduler.h"
#include "event/story/SageQuestServices.h"
#include "ui/caption/CaptionWindow.h"
#include "ui/items/ItemUseTests.h"
#include "ui/lists/ListDrawers.h"
#include "ui/menu/ChooseFamily.h"
#include "ui/menu/MenuLayout.h"
#include "ui/menu/MenuWaits.h"
#include "world/common/GameRandom.h"
#include "world/items/ItemContainers.h"
#include "world/items/ItemRegistry.h"
#include "world/lists/ItemLists.h"
#include "world/lists/ListEntry.h"
#include "world/records/CharaRecord.h"
#include "world/state/Party.h"
#include "world/state/Unit.h"

namespace {

// The slot column of a which-slot question: beside option rows at x 402.
constexpr int ChoiceSlotsX = 448;
constexpr int ChoiceSlotsY = 120;

bool ValidSlot(int group, int index) {
  if (group == GroupArmament) return index >= 0 && index < ArmamentSlots;
  return (group == GroupMagic || group == GroupItems) && index >= 0 && index < GroupSlots;
}

// Accessor numbers: group 1 equip 0-4, take 5-9, current 10-14; group 2
// equip 15-22, take 23-30, current 31-38; group 3 equip 39-46, take 47-54,
// current 55-62.
int EquipHandler(int group, int index) { return group == 1 ? index : group == 2 ? 15 + index : 39 + index; }
int TakeHandler(int group, int index) { return group == 1 ? 5 + index : group == 2 ? 23 + index : 47 + index; }
int CurrentHandler(int group, int index) { return group == 1 ? 10 + index : group == 2 ? 31 + index : 55 + index; }

bool TellsQuest(int group, int index) { return group == GroupArmament && (index == 0 || index == 2 || index == 4); }

int HeldCount() { return BeginPartyItems(); }

// The attack (a hand weapon) or defence of the member with a piece of
// armament.
int ValueWith(UnitRecord* unit, std::int32_t serial) {
  return IsWeaponClass(ItemTableNumber(serial)) ? AttackWithItem(unit, serial) : DefenceWithItem(unit, serial);
}

// The member's attack with nothing in the first weapon slot (the rest of
// his armament as it is).
int AttackWithEmptyHands(UnitRecord probe) {
  probe.equip[0] = -1;
  return AttackValue(&probe);
}

struct Candidate {
  std::int32_t serial = -1;
  int number = -1;
};

std::vector<ListEntry> FittingBelongings(int partySlot, int index) {
  const int n = ListPartyItemsByKind(1, index + 1, partySlot);
  std::vector<ListEntry> rows(static_cast<std::size_t>(n > 0 ? n : 0));
  if (n > 0) BuildPartyItemList(rows.data(), n, 1, index + 1, partySlot);
  return rows;
}

// The rule above weighs each piece against the one worn in its slot alone
// and puts a piece into an empty slot unweighed. But the defence adds the
// pieces' own defence to the average of the stats their formulas name, and
// a unit with nothing that defends defends with its strength: the armour
// and shield it picks may together defend worse than what is worn. Then,
// of the picked pieces, those are put on whose combination defends best
// (the more pieces on a tie), so that the best equipment never lowers the
// defence.
void KeepDefenceFromFalling(const UnitRecord& unit, const std::int32_t* cur, Candidate* best) {
  constexpr int kArmour = 2, kShield = 3;
  UnitRecord probe = unit;
  if (best[0].serial != -1) probe.equip[0] = best[0].serial;
  const auto defence = [&](bool armour, bool shield) {
    probe.equip[kArmour] = armour ? best[kArmour].serial : cur[kArmour];
    probe.equip[kShield] = shield ? best[kShield].serial : cur[kShield];
    return DefenceValue(&probe);
  };
  const bool armour = best[kArmour].serial != -1, shield = best[kShield].serial != -1;
  if (!armour && !shield) return;
  if (defence(armour, shield) >= defence(false, false)) return;
  // Each combination of the picked pieces, the most pieces first.
  const bool combos[4][2] = {{true, true}, {true, false}, {false, true}, {false, false}};
  int chosen = 3;
  int top = -1;
  for (int c = 0; c < 4; ++c) {
    if ((combos[c][0] && !armour) || (combos[c][1] && !shield)) continue;
    const int d = defence(combos[c][0], combos[c][1]);
    if (d > top) {
      top = d;
      chosen = c;
    }
  }
  if (!combos[chosen][0]) best[kArmour] = {};
  if (!combos[chosen][1]) best[kShield] = {};
}

}  // namespace

std::int32_t GroupSlotItem(int group, int partySlot, int index) {
  if (!ValidSlot(group, index)) return -1;
  return EquipHandlerTable[CurrentHandler(group, index)](partySlot, -1);
}

int IsFixedWeapon(int partySlot) {
  const UnitRecord* u = GetPartyUnit(partySlot);
  return u != nullptr && (IsUnitType243(u) || IsUnitType244(u) || IsUnitType245(u)) ? 1 : 0;
}

int UnequipSlot(int group, int partySlot, int index, int noCheck, int message) {
  if (!ValidSlot(group, index) || GetPartyUnit(partySlot) == nullptr) return 0;
  const std::int32_t current = GroupSlotItem(group, partySlot, index);
  if (!noCheck && current != -1 && HeldCount() > BelongingsRoomLimit) {
    if (message && InTask()) {
      CaptionWindow(BelongingsFullText, 1, 0);
      WaitKeyOrFrames(0);
      CloseCaptionWindow();
    }
    return 0;
  }
  if (group == GroupArmament && index == 0 && IsFixedWeapon(partySlot)) return 1;
  const std::int32_t taken = EquipHandlerTable[TakeHandler(group, index)](partySlot, -1);
  if (taken != -1) {
    AddPartyItem(taken);
    if (TellsQuest(group, index)) QuestItemUnequipHook(partySlot, taken);
  }
  return 1;
}

void EquipItem(int group, int partySlot, int index, std::int32_t serial) {
  if (!ValidSlot(group, index) || GetPartyUnit(partySlot) == nullptr) return;
  UnequipSlot(group, partySlot, index, 1, 1);
  EquipHandlerTable[EquipHandler(group, index)](partySlot, serial);
  if (TellsQuest(group, index)) QuestItemHook(partySlot, serial);
  RemovePartyItem(serial);
}

void UnequipAll(int partySlot, int message) {
  for (int i = 0; i < ArmamentSlots; ++i)
    if (!UnequipSlot(GroupArmament, partySlot, i, 0, message)) break;
  for (int i = FirstScrollSlot; i < GroupSlots; ++i)
    if (!UnequipSlot(GroupMagic, partySlot, i, 0, message)) break;
  for (int i = 0; i < GroupSlots; ++i)
    if (!UnequipSlot(GroupItems, partySlot, i, 0, message)) break;
}

int AutoEquip(int partySlot) {
  UnitRecord* unit = GetPartyUnit(partySlot);
  if (unit == nullptr) return 0;
  std::int32_t cur[ArmamentSlots];
  bool worn = false;
  for (int i = 0; i < ArmamentSlots; ++i) {
    cur[i] = GroupSlotItem(GroupArmament, partySlot, i);
    worn = worn || cur[i] != -1;
  }
  const bool fixed = IsFixedWeapon(partySlot) != 0;
  Candidate best[4];
  int count = 0;
  for (int i = 0; i < 4; ++i) {
    const std::vector<ListEntry> rows = FittingBelongings(partySlot, i);
    if (rows.empty()) continue;
    if (i == 0) {
      if (fixed) continue;
      best[0] = {rows[0].serial, ItemTableNumber(rows[0].serial)};
    } else if (i == 1) {
      // Another weapon than slot 1's: first of another table number, else
      // the first other instance (never the very serial chosen for slot 1).
      const ListEntry* pick = nullptr;
      if (!fixed && best[0].serial != -1) {
        for (const ListEntry& r : rows)
          if (ItemTableNumber(r.serial) != best[0].number) {
            pick = &r;
            break;
          }
      }
      if (pick == nullptr)
        for (const ListEntry& r : rows)
          if (r.serial != best[0].serial) {
            pick = &r;
            break;
          }
      if (pick == nullptr) continue;
      best[1] = {pick->serial, ItemTableNumber(pick->serial)};
    } else {
      best[i] = {rows[0].serial, ItemTableNumber(rows[0].serial)};
    }
    ++count;
  }
  if (count == 0) return worn ? 2 : 0;

  for (int i = 0; i < 4; ++i) {
    if (best[i].serial == -1 || (cur[i] == -1 && i != 0)) continue;
    UnitRecord probe = *unit;
    const int w = ValueWith(&probe, best[i].serial);
    // A member with empty hands strikes with his strength, which may be more
    // than a weapon gives him: a first weapon is put in his hand only where
    // it strikes at least as hard (what is worn stays on a tie).
    const bool keep = cur[i] != -1 ? ValueWith(&probe, cur[i]) >= w : AttackWithEmptyHands(probe) > w;
    if (keep) {
      const Candidate dropped = best[i];
      best[i] = {};
      if (i == 0 && dropped.number != ItemTableNumber(cur[0])) best[1] = dropped;
    }
  }

  KeepDefenceFromFalling(*unit, cur, best);

  int equipped = 0;
  for (int i = 0; i < 4; ++i) {
    if (best[i].serial == -1) continue;
    EquipItem(GroupArmament, partySlot, i, best[i].serial);
    ++equipped;
    if (i == 0 && cur[0] != -1) {
      // The weapon taken off slot 1 is offered to slot 2.
      const std::int32_t old = cur[0];
      UnitRecord probe = *unit;
      const int oldAttack = AttackWithItem(&probe, old);
      if (best[1].serial != -1) {
        if (oldAttack > AttackWithItem(&probe, best[1].serial)) best[1] = {old, ItemTableNumber(old)};
      } else if (cur[1] == -1 || oldAttack > AttackWithItem(&probe, cur[1])) {
        best[1] = {old, ItemTableNumber(old)};
      }
    }
  }
  return equipped > 0 ? 1 : 2;
}

MenuTable SlotChoiceMenu(int group, const char* backText) {
  const int first = group == GroupMagic ? 4 : 1;
  const int last = group == GroupArmament ? 2 : 8;
  MenuTable menu;
  for (int n = first; n <= last; ++n) menu.Add({.key = n, .pos = {ItemListRowX, ListTopRowY + MenuRowStep * (n - 1)}});
  menu.Add({.key = 9, .pos = {ListSideX, ListBackY}, .text = backText});
  return menu;
}

std::array<std::string, ListPageRows> ShowSlotsToChooseFrom(int group, int partySlot) {
  int ids[GroupSlots + 1];
  const int idKind = group == GroupArmament ? 0 : group;  // id-list kind 0: the two weapon slots
  ids[GetPartySlotGroup2(partySlot, idKind, ids)] = -1;
  DrawIdColumn(ids, idKind, ChoiceSlotsX, ChoiceSlotsY);
  return IdColumnTexts(ids, idKind);
}

int HoverSlotChoice(const MenuTable& menu, const std::array<std::string, ListPageRows>& shown) {
  const char* texts[MenuRowCount] = {};
  for (int n = 0; n < MenuRowCount; ++n)
    texts[n] = n >= 1 && n <= ListPageRows ? shown[static_cast<std::size_t>(n - 1)].c_str() : menu.Texts()[n];
  // The row frames stand at the item list's x and y, the slots' names where
  // the column writes them.
  return ChooseAndRedraw(menu.Keys(), menu.Positions(), texts, ChoiceSlotsX + IdColumnNameDx - ItemListRowX,
                         ChoiceSlotsY + IdColumnNameDy - ListTopRowY, 0, nullptr);
}

int CanOutfitMember(int partySlot) {
  if (GetPartyUnit(partySlot) == nullptr) return 0;
  for (int i = 0; i < ArmamentSlots; ++i)
    if (GroupSlotItem(GroupArmament, partySlot, i) != -1) return 1;
  if (ListPartyItemsByKind(1, 1, partySlot) > 0 || ListPartyItemsByKind(1, 3, partySlot) > 0 ||
      ListPartyItemsByKind(1, 4, partySlot) > 0)
    return 1;
  return ListPartyItemsByKind(1, 2, partySlot) >= 2 ? 1 : 0;
}

int CompareReference(int partySlot, int slot) {
  UnitRecord* unit = GetPartyUnit(partySlot);
  if (unit == nullptr || slot < 1 || slot > 4) return 0;
  UnitRecord probe = *unit;
  const std::int32_t s0 = unit->equip[0], s1 = unit->equip[1];
  switch (slot) {
    case 1: return s0 != -1 ? AttackWithItem(&probe, s0) : unit->working[ValAttack];
    case 2:
      if (s1 != -1) return AttackWithItem(&probe, s1);
      return s0 == -1 ? unit->working[ValAttack] : AttackWithItem(&probe, -1);
    default: {
      const std::int32_t s = unit->equip[slot - 1];
      return s != -1 ? DefenceWithItem(&probe, s) : unit->working[ValDefence];
    }
  }
}

int CompareMarkCell(int partySlot, int slot, std::int32_t candidate) {
  UnitRecord* unit = GetPartyUnit(partySlot);
  if (unit == nullptr || slot < 1 || slot > 4) return 0;
  UnitRecord probe = *unit;
  const int c = CompareReference(partySlot, slot);
  const int e = slot <= 2 ? AttackWithItem(&probe, candidate) : DefenceWithItem(&probe, candidate);
  return e > c ? MarkBetterCell : e < c ? MarkWorseCell : MarkEqualCell;
}

const char* AutoEquipRemarkText(int partySlot, int result) {
  const UnitRecord* unit = GetPartyUnit(partySlot);
  if (unit == nullptr || TplByte(*unit, tpl::Speech) != 1) return nullptr;
  switch (result) {
    case 1: return PartyCount() == 1 ? AutoEquipAloneText : AutoEquipChoiceTexts[Random() % 2];
    case 2: return AutoEquipKeepText;
    default: return AutoEquipNothingText;
  }
}

int RefuseFixedWeaponChange(int partySlot) {
  if (!IsFixedWeapon(partySlot)) return 0;
  int style = 0;
  const bool hadCaption = IsCaptionWindowOpen() != 0;
  const std::string saved = hadCaption ? GetCaptionText(&style) : "";
  ShowCaptionAndWait(FixedWeaponText);
  if (hadCaption) CaptionWindow(saved.c_str(), style, 0);
  return 1;
}
