/*
 * Runs the equipment screen as two nested state machines. EquipScreen loops on SubScreenState to
 * choose a member, strip someone or choose a group. Inside a group, GroupLoop loops on
 * SubScreenInnerState between the slot menu, taking one piece off and choosing an item to put on.
 * The steps pass control by writing those states, and pass their subject through EquipMember and
 * EquipSlot. The slot menu must therefore set EquipSlot before the item choice runs. A step that
 * switches the member stays in the same state, so the same menu is built again for the new one.
 */
#include "camp/equip/EquipScreen.h"

#include <vector>

#include "camp/equip/EquipOps.h"
#include "camp/pages/ItemListStep.h"
#include "camp/pages/MemberMenu.h"
#include "camp/screen/CampTitle.h"
#include "camp/screen/CampWords.h"
#include "engine/common/TaskScheduler.h"
#include "engine/display/CellTable.h"
#include "engine/display/SpriteHandle.h"
#include "engine/text/PolygonStyles.h"
#include "ui/menu/MenuTable.h"
#include "ui/hud/FieldHud.h"
#include "world/records/GameHeader.h"
#include "world/state/OptionValues.h"
#include "ui/SpeechStyle.h"
#include "ui/caption/CaptionWindow.h"
#include "ui/common/KeyString.h"
#include "ui/items/ItemUseTests.h"
#include "ui/lists/ListDrawers.h"
#include "ui/menu/ChooseFamily.h"
#include "ui/menu/MenuHighlight.h"
#include "ui/menu/MenuHover.h"
#include "ui/menu/MenuLayout.h"
#include "ui/menu/RowDrawers.h"
#include "ui/message/MessageWindow.h"
#include "world/lists/ItemLists.h"
#include "world/state/Party.h"

std::int32_t EquipMember = 1;
std::int32_t EquipSlot = 1;

namespace {

constexpr int InnerSlotMenu = 0;
constexpr int InnerTakeOff = 1;
constexpr int InnerChoose = 2;
// Not a step of its own: it makes GroupLoop hand control back to the group menu.
constexpr int InnerEndGroup = 3;
constexpr int OptionUnequip = 0;
constexpr int OptionAutoEquip = 8;
constexpr int MarkX = 432;
constexpr int MarkTopY = 128;
constexpr int MarkPriority = 5000;
constexpr int RemarkKind = 0;
// Slots 1 to 4 of the armament get comparison marks in the item list; slot 5 gets none.
constexpr int ComparedSlots = 4;

// Indexed by group and then by option key. Groups count from 1, which is why the first row is
// empty. The two blank armament texts belong to keys 6 and 7, which have neither a slot nor a
// command there.
const char* const kSlotNames[4][MenuRowCount] = {
    {},
    {"装備解除", "武器１", "武器２", "鎧", "盾", "装具", "", "", "最強装備", "戻る"},
    {"装備解除", "呪文１", "呪文２", "呪文３", "巻物１", "巻物２", "巻物３", "巻物４", "巻物５", "戻る"},
    {"装備解除", "道具１", "道具２", "道具３", "道具４", "道具５", "道具６", "道具７", "道具８", "戻る"},
};
const MenuTable kGroupMenu{ColumnRow(GroupArmament, "武装"), ColumnRow(GroupMagic, "魔法"),
                           ColumnRow(GroupItems, "道具"), ColumnRow(9, "戻る")};

// Party functions count slots from 0 while EquipMember counts from 1, so member 1 becomes slot 0.
int Member() { return EquipMember - 1; }

// The group's slots in rows 1 on (their names), "装備解除" above "戻る" and,
// for the armament, "最強装備" above that.
MenuTable SlotTable(int group) {
  MenuTable menu;
  menu.Add({.key = OptionUnequip, .pos = {ListSideX, 378}, .text = kSlotNames[group][OptionUnequip]});
  const int slots = group == GroupArmament ? ArmamentSlots : GroupSlots;
  for (int n = 1; n < MenuRowCount - 1; ++n) {
    const bool slot = n <= slots;
    const bool autoEquip = group == GroupArmament && n == OptionAutoEquip;
    // Slot n stands n - 1 steps below the top row, so slot 3 is two steps down. A key without a
    // row in this group still gets an entry, at {-1, -1}, so that keys and table entries stay
    // aligned.
    const RowPos pos = slot ? RowPos{SlotRowX, ListTopRowY + MenuRowStep * (n - 1)}
                            : autoEquip ? RowPos{ListSideX, 346} : RowPos{-1, -1};
    menu.Add({.key = n, .pos = pos, .text = kSlotNames[group][n]});
  }
  menu.Add({.key = 9, .pos = {ListSideX, ListBackY}, .text = kSlotNames[group][9]});
  return menu;
}

// What the member holds in the slots of the group, beside the slot rows.
void ShowSlotContents(int group) {
  // One element more than a group has slots, leaving room for the -1 that ends the list even when
  // every slot is reported.
  int ids[GroupSlots + 1];
  const int n = GetPartySlotGroup2(Member(), group, ids);
  ids[n] = -1;
  ShowIdColumn(ids, group);
}

// A group, or an armament slot, that the member cannot use is struck.
bool GroupUsable(int group) { return MemberMatchesUseFlags(Member(), group, 0) != 0; }
// Only the armament is judged slot by slot; in the other groups one answer for the group covers
// all slots.
bool SlotUsable(int group, int slot) {
  return group == GroupArmament ? MemberMatchesUseFlags(Member(), GroupArmament, slot) != 0 : GroupUsable(group);
}

// Picks an option of `keys` on the rows; member panels switch the member
// (returns 100 + member) when `switchMembers`.
int PickEquipOption(const char* keys, const RowPos* rows, const char* const* texts, bool switchMembers) {
  // Rows are tried first, and the member panels only when no row or key was picked in that frame.
  // The HasOption test drops picks that are not in `keys`, so a struck option is ignored if the
  // caller left it out. Without `switchMembers` the loop ends only on an option.
  char members[KeyStringCapacity] = {};
  OccupiedMemberKeys(members);
  for (;;) {
    const int hovered = ChooseOption(keys, rows, texts, nullptr);
    const int pick = MapKeyToOption(keys, hovered, 0);
    if (pick >= 0 && pick <= 9 && HasOption(keys, pick)) return pick;
    if (switchMembers && pick == PickNone) {
      const int m = ChooseMemberPanel(members, EquipMember);
      if (m >= 1 && m <= PartySlotCount) return ItemListMemberBase + m;
    }
    // Gives up the frame before polling again; without it the loop would never let the other tasks
    // run.
    WaitFrames(1);
  }
}

void CloseMenu() {
  ClearOptionRows();
  CloseMenuWindow();
  WaitFrames(1);
}

// Says nothing when the result has no remark or the remark cannot be expanded.
void SayAutoEquipRemark(int result) {
  const char* text = AutoEquipRemarkText(Member(), result);
  if (text == nullptr) return;
  const char* line = ExpandSpeechForMember(Member(), text);
  if (line == nullptr) return;
  // The line is copied before FreeSpeechText, so the message does not depend on the expansion's
  // storage while it waits.
  const std::string spoken = line;
  FreeSpeechText();
  ShowMessageWait(RemarkKind, Member(), spoken.c_str());
}

// Shows the group's slots and returns the next inner state. It acts itself only for the automatic
// choice; the other commands are carried out by the step it names.
int EquipSlotMenu(int group) {
  const MenuTable menu = SlotTable(group);
  const RowPos* rows = menu.Positions();
  const char* const* texts = menu.Texts();
  // The spells are shown but never changed here.
  const char* shown = group == GroupArmament ? "01234589" : "0123456789";
  // The shown options are split in two: `keys` can be picked, `disabled` is only drawn struck.
  char keys[KeyStringCapacity] = {};
  char disabled[KeyStringCapacity] = {};
  for (const char* c = shown; *c != '\0'; ++c) {
    const int n = *c - '0';
    const bool slot = n >= 1 && n <= (group == GroupArmament ? ArmamentSlots : GroupSlots);
    // FirstScrollSlot counts from 0 and n from 1, so n <= FirstScrollSlot covers exactly the slots
    // before the first scroll.
    const bool spell = group == GroupMagic && n >= 1 && n <= FirstScrollSlot;
    KeyStringAdd(slot && (spell || !SlotUsable(group, n)) ? disabled : keys, n, KeyStringCapacity);
  }
  DrawOptionMenu(shown, disabled, rows, texts);
  ShowSlotContents(group);
  ShowPickMarker(PolygonStyleGreen, Member());
  const int pick = PickEquipOption(keys, rows, texts, true);
  ClearSideColumn();
  CloseMenu();
  // The group is kept: the slot menu runs again and strikes whatever the new member cannot use.
  if (pick > ItemListMemberBase) {
    EquipMember = pick - ItemListMemberBase;
    return InnerSlotMenu;
  }
  if (pick == 9) return InnerEndGroup;
  if (pick == OptionUnequip) return InnerTakeOff;
  if (group == GroupArmament && pick == OptionAutoEquip) {
    const int result = AutoEquip(Member());
    if (OptionControlMode() == 2) {
      CloseMenuWindow();
      WaitFrames(1);
    }
    SayAutoEquipRemark(result);
    return InnerSlotMenu;
  }
  // Must be set before InnerChoose is returned, because EquipItemChoice reads the slot from here.
  EquipSlot = pick;
  return InnerChoose;
}

// Takes off one piece and returns to the slot menu, also when the player backs out.
int UnequipOneScreen(int group) {
  // Only the slots: neither "装備解除" nor "最強装備".
  MenuTable menu = SlotTable(group);
  menu.SetPos(OptionUnequip, {-1, -1});
  if (group == GroupArmament) menu.SetPos(OptionAutoEquip, {-1, -1});
  const RowPos* rows = menu.Positions();
  const char* const* texts = menu.Texts();
  char keys[KeyStringCapacity] = {};
  const int slots = group == GroupArmament ? ArmamentSlots : GroupSlots;
  // Only filled slots are offered, and for magic the search starts at the first scroll, so spells
  // cannot be taken off. Slots count from 0 and keys from 1: an item in slot 2 is offered as key
  // 3.
  for (int i = group == GroupMagic ? FirstScrollSlot : 0; i < slots; ++i)
    if (GroupSlotItem(group, Member(), i) != -1) KeyStringAdd(keys, i + 1, KeyStringCapacity);
  KeyStringAdd(keys, 9, KeyStringCapacity);
  CaptionWindow("どれを外しますか？", 0, 0);
  DrawOptionMenu(keys, "", rows, texts);
  ShowSlotContents(group);
  int pick = 9;
  for (;;) {
    pick = PickEquipOption(keys, rows, texts, false);
    // A refused change of the first weapon leaves the menu up and asks again; the other slots are
    // not tested.
    if (pick == 1 && group == GroupArmament && RefuseFixedWeaponChange(Member())) {
      WaitFrames(1);
      continue;
    }
    break;
  }
  ClearSideColumn();
  CloseMenu();
  CloseCaptionWindow();
  // Key 9 fails this test, so backing out changes nothing.
  if (pick >= 1 && pick <= 8) UnequipSlot(group, Member(), pick - 1, 0, 1);
  return InnerSlotMenu;
}

// The kind narrows the armament list to what fits the slot. The other groups pass 0, so their list
// does not depend on the slot.
int ListKindOf(int group, int slot) {
  if (group != GroupArmament) return 0;
  return slot;  // 1-2 weapons, 3-5 armour, shield, accessory
}

// Lists the belongings that fit EquipSlot and equips the confirmed one. The list is built in two
// passes, counting and then filling, and both must get the same group, kind and member or the
// buffer size would not match.
int EquipItemChoice(int group) {
  const int count = ListPartyItemsByKind(group, ListKindOf(group, EquipSlot), Member());
  ItemListStep step;
  // A count of zero or less gives an empty list, which is still shown so that the player can back
  // out or switch members.
  step.entries.assign(static_cast<std::size_t>(count > 0 ? count : 0), EmptyListEntry);
  if (count > 0) BuildPartyItemList(step.entries.data(), count, group, ListKindOf(group, EquipSlot), Member());
  step.verb = "装備する";
  char members[KeyStringCapacity] = {};
  OccupiedMemberKeys(members);
  step.members = members;
  std::vector<SpriteHandle*> marks(ListPageRows, nullptr);
  const bool compared = group == GroupArmament && EquipSlot >= 1 && EquipSlot <= ComparedSlots;
  if (compared) {
    // The callback holds step, marks and count by reference, so it is valid only until this
    // function returns.
    step.pageDrawn = [&](int first) {
      for (int r = 0; r < ListPageRows; ++r) {
        const int index = first + r;
        // Rows without an entry lose their mark: with 3 entries and first 0, rows 0 to 2 keep one
        // and the rest are destroyed. A negative first sends every row through here and so removes
        // all marks.
        if (first < 0 || index >= count) {
          DestroySprite(&marks[r]);
          continue;
        }
        if (marks[r] == nullptr) CreateSprite(&marks[r]);
        const int cell = CompareMarkCell(Member(), EquipSlot, step.entries[static_cast<std::size_t>(index)].serial);
        if (marks[r] != nullptr && cell != 0)
          PlaceSprite(marks[r], EditionCell(cell), MarkX, MarkTopY + MenuRowStep * r, MarkPriority);
      }
    };
  }
  ShowPickMarker(PolygonStyleGreen, Member());
  for (;;) {
    int position = -1;
    const int r = RunItemListStep(step, &position);
    // Staying in InnerChoose rebuilds the list for the new member with the same EquipSlot.
    if (r > ItemListMemberBase) {
      EquipMember = r - ItemListMemberBase;
      return InnerChoose;
    }
    if (r != ItemListConfirm) return InnerSlotMenu;
    // A refusal shows the same list again; the entries are not rebuilt because nothing changed.
    if (group == GroupArmament && EquipSlot == 1 && RefuseFixedWeaponChange(Member())) continue;
    // The item is named by its serial, taken from the entry at the confirmed position, and the
    // slot is turned from 1-based to 0-based.
    EquipItem(group, Member(), EquipSlot - 1, step.entries[static_cast<std::size_t>(position)].serial);
    return InnerSlotMenu;
  }
}

void GroupLoop(int group) {
  for (;;) {
    // The default for an unknown inner state, so that such a value ends the group instead of
    // looping forever.
    int next = InnerEndGroup;
    switch (SubScreenInnerState) {
      case InnerSlotMenu: next = EquipSlotMenu(group); break;
      case InnerTakeOff: next = UnequipOneScreen(group); break;
      case InnerChoose: next = EquipItemChoice(group); break;
      default: break;
    }
    SubScreenInnerState = next;
    if (next != InnerSlotMenu && next != InnerTakeOff && next != InnerChoose) {
      // Leaving resets the inner state too, and EquipScreen continues with the group menu.
      SubScreenState = EquipStateGroups;
      SubScreenInnerState = 0;
      return;
    }
  }
}

// Besides the occupied members, key 0 is offered for taking everything off. Any pick other than 0
// and 9 is taken as a member number.
void MemberMenu() {
  char offered[KeyStringCapacity] = {};
  OccupiedMemberKeys(offered);
  KeyStringAdd(offered, 0, KeyStringCapacity);
  const int pick = ChooseMember(nullptr, offered, BackRowText, 0, "全装備品解除");
  if (pick == 0) SubScreenState = EquipStateUnequipAll;
  else if (pick == 9) SubScreenState = EquipStateLeave;
  else {
    EquipMember = pick;
    SubScreenState = EquipStateGroups;
  }
}

// Strips the chosen member; every answer, backing out included, leads to the member menu.
void UnequipAllStep() {
  char offered[KeyStringCapacity] = {};
  OccupiedMemberKeys(offered);
  const int pick = ChooseMember("誰の装備を全て外しますか？", offered, BackRowText, 0);
  if (pick >= 1 && pick <= PartySlotCount) UnequipAll(pick - 1, 1);
  SubScreenState = EquipStateMembers;
}

void GroupMenu() {
  // EquipMember outlives the screen and may name a slot that is now empty, so the player is sent
  // to choose again.
  if (!IsPartySlotUsed(Member())) {
    SubScreenState = EquipStateMembers;
    return;
  }
  // A copy, because which groups are offered depends on the member and the shared table is
  // constant.
  MenuTable menu = kGroupMenu;
  for (int g = GroupArmament; g <= GroupItems; ++g) menu.SetOffered(g, GroupUsable(g));
  DrawOptionMenu(menu.Shown(), menu.Disabled(), menu.Positions(), menu.Texts());
  ShowPickMarker(PolygonStyleGreen, Member());
  const int pick = PickEquipOption(menu.Keys(), menu.Positions(), menu.Texts(), true);
  CloseMenu();
  // SubScreenState is left as it is, so EquipScreen calls this menu again for the new member.
  if (pick > ItemListMemberBase) {
    EquipMember = pick - ItemListMemberBase;
    return;
  }
  if (pick == 9) {
    HidePickMarker();
    SubScreenState = EquipStateMembers;
    return;
  }
  // Groups 1 to 3 map to states 3 to 5; EquipScreen subtracts the same 2 to get the group back for
  // GroupLoop.
  SubScreenState = pick + 2;
  SubScreenInnerState = InnerSlotMenu;
}

}  // namespace

// Starts at the member menu on each visit, but keeps the member of the last visit if the number is
// still in range.
void EquipScreen(std::uintptr_t) {
  SetCampTitle(CampTitleCell, "装備");
  SubScreenState = EquipStateMembers;
  SubScreenInnerState = 0;
  if (EquipMember < 1 || EquipMember > PartySlotCount) EquipMember = 1;
  for (bool leave = false; !leave;) {
    switch (SubScreenState) {
      case EquipStateMembers: MemberMenu(); break;
      case EquipStateUnequipAll: UnequipAllStep(); break;
      case EquipStateGroups: GroupMenu(); break;
      case EquipStateGroup1:
      case EquipStateGroup1 + 1:
      case EquipStateGroup1 + 2: GroupLoop(SubScreenState - 2); break;
      // EquipStateLeave has no case of its own and ends the loop here, as any unknown state does.
      default: leave = true; break;
    }
  }
  HidePickMarker();
  if (CampTitleSprite != nullptr) ClearSpriteText(CampTitleSprite);
  WaitFrames(1);
}

int StartEquipScreen(ScreenTaskBlock* block) { return StartScreenTask(EquipScreen, block); }
