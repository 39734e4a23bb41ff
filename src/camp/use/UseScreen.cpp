/*
 * Runs the use screen as two nested state machines. UseScreen switches on SubScreenState between
 * the kind menu and UseLoop, and UseLoop switches on SubScreenInnerState, where each step returns
 * the number of the next one. The steps narrow the choice down from owner to row, user and target,
 * passing it along in a UseChoice and in the shared UseMember, UseListOwner and SavedListPosition,
 * until PerformUse carries it out. After a step both loops ask UseHandedOver whether an event, a
 * field effect or a collapse requires the screen to close.
 */
#include "camp/use/UseScreen.h"

#include <vector>

#include "battle/spells/SpellRules.h"
#include "camp/pages/ItemListStep.h"
#include "camp/pages/MemberMenu.h"
#include "camp/screen/CampTitle.h"
#include "camp/screen/CampWords.h"
#include "camp/use/UseOutsideBattle.h"
#include "engine/common/TaskScheduler.h"
#include "engine/display/SpriteHandle.h"
#include "field/messages/FieldMessages.h"
#include "world/state/SceneWords.h"
#include "ui/menu/MenuTable.h"
#include "ui/caption/CaptionWindow.h"
#include "ui/common/KeyString.h"
#include "ui/items/ItemUseTests.h"
#include "ui/menu/ChooseFamily.h"
#include "ui/menu/MenuHighlight.h"
#include "ui/menu/MenuHover.h"
#include "ui/menu/MenuWaits.h"
#include "ui/menu/RowDrawers.h"
#include "ui/message/MessageKinds.h"
#include "ui/message/MessageWindow.h"
#include "world/items/ItemInstance.h"
#include "world/items/ItemRegistry.h"
#include "world/lists/ItemLists.h"
#include "world/records/WorldRecord.h"
#include "world/state/Party.h"
#include "world/state/Unit.h"
#include "world/tables/GameTables.h"
#include "world/tables/ItemTable.h"
#include "world/tables/PlaceContexts.h"
#include "world/tables/TableRowQueries.h"

std::int32_t UseMember = 0;
std::int32_t UseListOwner = 0;
std::int32_t SavedListPosition = -1;

namespace {

// Step numbers for SubScreenInnerState. 5, 7 and 8 belong to no step, and UseLoop treats them like
// InnerBack.
constexpr int InnerOwner = 0;
constexpr int InnerPartyList = 1;
constexpr int InnerPartyUser = 2;
constexpr int InnerPartyTarget = 3;
constexpr int InnerMemberList = 4;
constexpr int InnerMemberTarget = 6;
constexpr int InnerBack = 9;
// Any value UseScreen does not recognise ends it, so 10 works simply by being none of 0, 2 and 3.
constexpr int LeaveState = 10;

const MenuTable kUseKindMenu{ColumnRow(1, "魔法"), ColumnRow(2, "道具"), ColumnRow(9, "戻る")};

// The row chosen in the list step (and its place in a member's list), for
// the user and target steps after it.
struct UseChoice {
  // Holds the row by value, because the list it came from is rebuilt at the next visit to the list
  // step.
  ListEntry row = EmptyListEntry;
  int slotRow = -1;
};

// The list type passed to the party list functions and to StrikeMembersBySlotKind; all of them
// must get the same one, or the members offered would not match the rows shown.
int ListType(int kind) { return kind == UseStateMagic ? 2 : 3; }
const char* Verb(int kind) { return kind == UseStateMagic ? "唱える" : "使う"; }

bool IsEmptySpell(std::int32_t number) {
  const ItemRecord* row = nullptr;
  return number < 0 || number == 0xffff || !GetItem(&row, number);
}

// Builds a member's list with one row for each slot, leaving empty slots as empty rows. The holes
// matter: the row position is later passed to PerformUse as the slot index. If the group does not
// come back with the expected size, all rows stay empty.
std::vector<ListEntry> MemberUseEntries(int partySlot, int kind) {
  std::vector<ListEntry> rows(ListPageRows, EmptyListEntry);
  std::int32_t group[ListPageRows];
  if (GetPartySlotGroup(partySlot, kind == UseStateMagic ? SlotGroupMagic : SlotGroupItems, group) != ListPageRows)
    return rows;
  for (int i = 0; i < ListPageRows; ++i) {
    // The first three magic slots hold spell numbers, which serve as both serial and table number.
    // The slots after them hold item serials, whose table number has to be looked up.
    if (kind == UseStateMagic && i < 3) {
      const std::int32_t number = group[i];
      if (!IsEmptySpell(number)) rows[i] = {number, RowKindInnateSpell, static_cast<std::int16_t>(number)};
      continue;
    }
    const std::int32_t serial = group[i];
    const int number = ItemTableNumber(serial);
    if (serial < 0 || number == 0xffff) continue;
    rows[i] = {serial, static_cast<std::int16_t>(kind == UseStateMagic ? RowKindScroll : RowKindItem),
               static_cast<std::int16_t>(number)};
  }
  return rows;
}

bool AnyFilled(const std::vector<ListEntry>& rows) {
  for (const ListEntry& e : rows)
    if (!IsEmptyEntry(e)) return true;
  return false;
}

// Counts first, then fills a vector of exactly that size. Unlike a member's list it has no empty
// rows, so positions shift when an item is used up.
std::vector<ListEntry> PartyRows(int kind) {
  const int type = ListType(kind);
  const int count = ListPartyItemsByKind(type, 0, -1);
  std::vector<ListEntry> rows(static_cast<std::size_t>(count > 0 ? count : 0));
  if (count > 0) BuildPartyItemList(rows.data(), count, type, 0, -1);
  return rows;
}

bool UsableHere(const ListEntry& e) { return CanUseItemHere(e.id, nullptr) != 0; }

// Offers the party's belongings and the members who hold something of this kind.
int OwnerMenu(int kind) {
  char offered[KeyStringCapacity] = {};
  OccupiedMemberKeys(offered);
  StrikeMembersBySlotKind(offered, ListType(kind));
  // Added after the striking, so the party's own row is offered even when no member qualifies.
  KeyStringAdd(offered, 0, KeyStringCapacity);
  const char* party = kind == UseStateMagic ? "パーティー所持魔法" : "パーティー所持道具";
  const int pick = ChooseMember(nullptr, offered, BackRowText, 0, party);
  if (pick == 0) {
    UseListOwner = 0;
    return InnerPartyList;
  }
  if (pick >= 1 && pick <= PartySlotCount) {
    UseListOwner = UseMember = pick;
    return InnerMemberList;
  }
  return InnerBack;
}

int PartyUseList(int kind, UseChoice& chosen) {
  ItemListStep step;
  step.entries = PartyRows(kind);
  if (step.entries.empty()) {
    WaitMessageSpeed(kind == UseStateMagic ? "巻物を持っていない！" : "道具を持っていない！", 0);
    return InnerOwner;
  }
  step.verb = Verb(kind);
  step.verbAllowed = UsableHere;
  char members[KeyStringCapacity] = {};
  OccupiedMemberKeys(members);
  step.members = members;
  // Back from a use the list shows the item used while it is still held; one
  // used up has left the list, and the selection goes with it.
  if (SavedListPosition >= 0 && (SavedListPosition >= static_cast<int>(step.entries.size()) ||
                                 step.entries[static_cast<std::size_t>(SavedListPosition)].serial != chosen.row.serial))
    SavedListPosition = -1;
  int position = SavedListPosition;
  const int r = RunItemListStep(step, &position);
  SavedListPosition = position;
  if (r == ItemListConfirm) {
    chosen.row = step.entries[static_cast<std::size_t>(position)];
    return InnerPartyUser;
  }
  // An answer above the base names a member, so base + 3 opens the list of the member in party
  // slot 2.
  if (r > ItemListMemberBase) {
    UseListOwner = UseMember = r - ItemListMemberBase;
    return InnerMemberList;
  }
  return InnerOwner;
}

// The members who may use the chosen row of the party's list.
void PartyUsers(int kind, const UseChoice& chosen, char* offered) {
  // Also called by PartyItemTarget, so the users offered for a switch there are the same as those
  // offered in the user step.
  OccupiedMemberKeys(offered);
  if (kind == UseStateMagic) StrikeMembersByTest(offered, chosen.row.id);
  if (ItemTargetsGroup(chosen.row.id) != 0) StrikeMembersWhoCannotTake(offered, chosen.row.id);
}

int PartyItemUser(int kind, const UseChoice& chosen) {
  char offered[KeyStringCapacity] = {};
  PartyUsers(kind, chosen, offered);
  const bool oneTarget = ItemTargetsGroup(chosen.row.id) != 0;
  const int u = ChooseMember("誰が使用しますか？", offered, CancelRowText, 0);
  if (u == 9) {
    SavedListPosition = -1;
    return InnerPartyList;
  }
  UseMember = u;
  if (oneTarget) return InnerPartyTarget;
  // Panels count from 1 and party slots from 0, hence u - 1. The two -1 arguments make the user
  // the target and the belongings the source. The result is not needed here: after a collapse the
  // list step comes next, unless UseLoop finds that the screen must close.
  PerformUse(u - 1, -1, -1, UseRecordOfBelongingsRow(chosen.row));
  return InnerPartyList;
}

// Asks for the target, but also lets the player change the user: an answer above the switch base
// replaces UseMember and repeats this step. Cancelling goes back one step, to the choice of user.
int PartyItemTarget(int kind, const UseChoice& chosen) {
  char offered[KeyStringCapacity] = {};
  OccupiedMemberKeys(offered);
  char users[KeyStringCapacity] = {};
  PartyUsers(kind, chosen, users);
  const int t = ChooseMemberOrSwitch("誰に使用しますか？", offered, CancelRowText, UseMember, users);
  if (t > MemberSwitchBase) {
    UseMember = t - MemberSwitchBase;
    return InnerPartyTarget;
  }
  if (t == 9) return InnerPartyUser;
  PerformUse(UseMember - 1, t - 1, -1, UseRecordOfBelongingsRow(chosen.row));
  return InnerPartyList;
}

int MemberUseList(int kind, UseChoice& chosen) {
  const int owner = UseListOwner;
  ItemListStep step;
  step.entries = MemberUseEntries(owner - 1, kind);
  if (!AnyFilled(step.entries)) {
    WaitMessageSpeed(kind == UseStateMagic ? "巻物を持たず、呪文もしらない！" : "道具を持っていない！", 0);
    return InnerOwner;
  }
  step.verb = Verb(kind);
  step.strikeEmpty = true;
  step.slotRows = true;
  // Captures the owner by value, so the test keeps judging the member whose list is shown. The
  // item must be usable here, and this member must meet its requirement and be able to pay.
  step.verbAllowed = [owner](const ListEntry& e) {
    const UseRecord use = UseRecordOfSlotRow(e);
    return CanUseItemHere(e.id, nullptr) && MeetsItemRequirement(e.id, owner - 1) && UserCanPay(owner - 1, use);
  };
  char members[KeyStringCapacity] = {};
  OccupiedMemberKeys(members);
  step.members = members;
  int position = SavedListPosition;
  const int r = RunItemListStep(step, &position);
  if (r == ItemListConfirm) {
    chosen.row = step.entries[static_cast<std::size_t>(position)];
    // Position and slot index are the same number: row 4 of the magic list is a scroll, and
    // ConsumeUsedItem turns it into slot 16 + 4 = 20.
    chosen.slotRow = position;
    if (ItemTargetsGroup(chosen.row.id)) {
      // Kept so that cancelling the target choice returns to the same row.
      SavedListPosition = position;
      return InnerMemberTarget;
    }
    SavedListPosition = -1;
    // A nonzero answer means that a member collapsed. The owner may then be out of the party, so
    // the screen goes back to choosing an owner instead of reopening this list.
    return PerformUse(owner - 1, -1, position, UseRecordOfSlotRow(chosen.row)) ? InnerOwner : InnerMemberList;
  }
  SavedListPosition = -1;
  if (r > ItemListMemberBase) {
    UseListOwner = UseMember = r - ItemListMemberBase;
    return InnerMemberList;
  }
  return InnerOwner;
}

// Cancelling keeps SavedListPosition, so the list reopens on the chosen row. Switching members or
// carrying out the use clears it, as the row may no longer fit.
int MemberItemTarget(const UseChoice& chosen) {
  char offered[KeyStringCapacity] = {};
  OccupiedMemberKeys(offered);
  // Another user's panel opens that member's own list.
  const int t = ChooseMemberOrSwitch("誰に使用しますか？", offered, CancelRowText, UseListOwner, offered);
  if (t > MemberSwitchBase) {
    UseListOwner = UseMember = t - MemberSwitchBase;
    SavedListPosition = -1;
    return InnerMemberList;
  }
  if (t == 9) return InnerMemberList;
  SavedListPosition = -1;
  return PerformUse(UseListOwner - 1, t - 1, chosen.slotRow, UseRecordOfSlotRow(chosen.row)) ? InnerOwner
                                                                                        : InnerMemberList;
}

void UseKindMenu() {
#if defined(ORV_EDITION_DELUXE)
  if (WorkingWorldIndex() == SecondWorldIndex) {
    ShowMessageWait(MessageKindNarration, 0, NoMagicHereText);
    // -1 matches no screen state, so UseScreen ends once the message has been shown.
    SubScreenState = -1;
    return;
  }
#endif
  const char* keys = "129";
  DrawOptionMenu(keys, "", kUseKindMenu.Positions(), kUseKindMenu.Texts());
  int pick = PickNone;
  // Repeats until one of the three keys is chosen, waiting a frame between tries so that other
  // tasks can run.
  for (;;) {
    const int hovered = ChooseOption(keys, kUseKindMenu.Positions(), kUseKindMenu.Texts(), nullptr);
    pick = MapKeyToOption(keys, hovered, 0);
    if (pick == 1 || pick == 2 || pick == 9) break;
    WaitFrames(1);
  }
  ClearOptionRows();
  CloseMenuWindow();
  // Picks 1 and 2 become states 2 and 3, UseStateMagic and UseStateItems, so the menu's row
  // numbers and those constants must stay in step.
  SubScreenState = pick == 9 ? LeaveState : pick + 1;
  SubScreenInnerState = InnerOwner;
  SavedListPosition = -1;
  WaitFrames(1);
}

void UseLoop(int kind) {
  // Lives as long as the loop, so a row chosen in one step is still there for the user and target
  // steps.
  UseChoice chosen;
  for (;;) {
    int next = InnerBack;
    switch (SubScreenInnerState) {
      case InnerOwner: next = OwnerMenu(kind); break;
      case InnerPartyList: next = PartyUseList(kind, chosen); break;
      case InnerPartyUser: next = PartyItemUser(kind, chosen); break;
      case InnerPartyTarget: next = PartyItemTarget(kind, chosen); break;
      case InnerMemberList: next = MemberUseList(kind, chosen); break;
      case InnerMemberTarget: next = MemberItemTarget(chosen); break;
      default: break;
    }
    SubScreenInnerState = next;
    // Checked before the next step can open a menu. The state is set to 0, but UseScreen does not
    // return to the kind menu, because it makes the same check and stops.
    if (UseHandedOver()) {
      SubScreenState = 0;
      SubScreenInnerState = 0;
      return;
    }
    if (next == InnerBack || next == 5 || next > InnerMemberTarget) {
      SubScreenState = UseStateKindMenu;
      SubScreenInnerState = 0;
      return;
    }
  }
}

}  // namespace

// Puts the row's serial into the record's id and the row's table number into its row. The source
// decides later whether anything is consumed, and from which slot group.
UseRecord UseRecordOfSlotRow(const ListEntry& e) {
  std::int16_t source = UseSourceItemSlot;
  if (e.kind == RowKindInnateSpell) source = UseSourceSpell;
  else if (e.kind == RowKindScroll) source = UseSourceScroll;
  return UseRecord{e.serial, source, e.id};
}

UseRecord UseRecordOfBelongingsRow(const ListEntry& e) {
  // A serial with no slot kind of its own is treated as a plain item.
  const int kind = ItemSlotKind(e.serial);
  return UseRecord{e.serial, static_cast<std::int16_t>(kind == ItemKindNone ? ItemKindItem : kind), e.id};
}

int UseHandedOver() {
  return CampEventPending == 1 || PendingFieldEffect.id != FieldEffectNone || CampLeaveRequest == 1 ? 1 : 0;
}

void UseScreen(std::uintptr_t) {
  // Requests left from earlier must be cleared first, or UseHandedOver would end the screen after
  // its first step.
  CampEventPending = 0;
  ClearPendingFieldEffect();
  CampLeaveRequest = 0;
  SetCampTitle(CampTitleCell, "使う");
  SubScreenState = 0;
  SubScreenInnerState = 0;
  SavedListPosition = -1;
  SetPlaceContext(LocationKind == LocationDungeon ? PlaceFieldDungeon : PlaceFieldOutdoors);
  for (;;) {
    if (SubScreenState == UseStateKindMenu) UseKindMenu();
    else if (SubScreenState == UseStateMagic || SubScreenState == UseStateItems) UseLoop(SubScreenState);
    else break;
    // Leaves the flags set on purpose: they are how the camp learns what to do once the screen has
    // closed.
    if (UseHandedOver()) break;
  }
  if (CampTitleSprite != nullptr) ClearSpriteText(CampTitleSprite);
  WaitFrames(1);
}

int StartUseScreen(ScreenTaskBlock* block) { return StartScreenTask(UseScreen, block); }
