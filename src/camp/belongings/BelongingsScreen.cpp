/*
 * Lets the player look through the party's shared belongings and equip, use or discard them. It is
 * a state machine on two shared values: SubScreenState holds the kind of belongings and
 * SubScreenInnerState the step within it. BelongingsScreen chooses by the first, ItemActionMenu by
 * the second, and each step returns the number of the next. Between steps the chosen row is kept
 * by ItemActionMenu, while the list position and the equipping and using members stay in
 * SavedListPosition, EquipMember and UseMember. A use that has to be carried on elsewhere ends
 * both loops through UseHandedOver.
 */
#include "camp/belongings/BelongingsScreen.h"

#include "camp/belongings/HoldingCounts.h"
#include "camp/belongings/LettersView.h"
#include "camp/equip/EquipOps.h"
#include "camp/equip/EquipScreen.h"
#include "camp/pages/ItemListStep.h"
#include "camp/pages/MemberMenu.h"
#include "camp/screen/CampTitle.h"
#include "camp/screen/CampWords.h"
#include "camp/use/UseOutsideBattle.h"
#include "camp/use/UseScreen.h"
#include "engine/common/TaskScheduler.h"
#include "engine/common/WorkingState.h"
#include "engine/display/SpriteHandle.h"
#include "field/messages/FieldMessages.h"
#include "world/state/SceneWords.h"
#include "world/records/GameHeader.h"
#include "world/state/OptionValues.h"
#include "ui/menu/MenuLayout.h"
#include "ui/menu/MenuTable.h"
#include "ui/caption/CaptionWindow.h"
#include "ui/common/KeyString.h"
#include "ui/hud/FieldHud.h"
#include "ui/menu/PickMarker.h"
#include "engine/text/PolygonStyles.h"
#include "ui/items/ItemUseTests.h"
#include "ui/lists/ListDrawers.h"
#include "ui/menu/ChooseFamily.h"
#include "ui/menu/MenuCells.h"
#include "ui/menu/MenuHighlight.h"
#include "ui/menu/MenuHover.h"
#include "ui/menu/MenuWaits.h"
#include "ui/menu/RowDrawers.h"
#include "ui/message/MessageKinds.h"
#include "ui/message/MessageWindow.h"
#include "world/items/ItemContainers.h"
#include "world/items/ItemInstance.h"
#include "world/items/ItemRegistry.h"
#include "world/lists/ItemLists.h"
#include "world/records/WorldRecord.h"
#include "world/state/Party.h"
#include "world/tables/GameTables.h"
#include "world/tables/PlaceContexts.h"
#include "world/tables/TableRowQueries.h"
#include "ui/MenuInput.h"

namespace {

// Numbers of the steps in SubScreenInnerState. The three list steps run the same function and
// differ by the control mode; only the mouse list carries the actions beside it.
constexpr int InnerKeyboardList = 0;
constexpr int InnerActions = 1;
constexpr int InnerWhoEquips = 2;
constexpr int InnerWhereToEquip = 3;
constexpr int InnerDiscard = 4;
constexpr int InnerWhoUses = 5;
constexpr int InnerOnWhom = 6;
constexpr int InnerMouseList = 7;
constexpr int InnerBothList = 8;
constexpr int InnerLeaveBelongings = 9;
constexpr int ActionEquip = 1;
constexpr int ActionUse = 2;
constexpr int ActionDiscard = 3;
constexpr int WeaponSlot = 1;  // the slot answer of a hand weapon: it asks which hand

const MenuTable kBelongingKindMenu{ColumnRow(1, "武装"), ColumnRow(2, "巻物"), ColumnRow(3, "道具"),
                                   ColumnRow(4, "手紙"), ColumnRow(5, "鍵"),   ColumnRow(9, "戻る")};
const char* const ActionTexts[MenuRowCount] = {"", "装備する", "使う", "捨てる", "", "", "", "", "", "戻る"};

// Off while the tidy screen runs (its task and its completion set it).
bool g_handOverOffered = true;

// The items whose use MayUse withholds while g_handOverOffered is off.
bool OnlyHandsOver(int itemNumber) {
  switch (itemNumber) {
    case ItemKeyHint:
    case ItemSummon:
    case ItemMap:
    case ItemTear:
    case ItemChalice:
    case ItemHorn:
    case ItemTownGem: return true;
    default: return false;
  }
}

// Asks for the control mode anew, so a mode changed during the steps gets the list that suits it.
int BackToList() { return FirstListState(); }

bool IsArmament(int kind) { return kind == BelongingsArmament; }

// Armament and sealed things are never offered for use. The test is made without a member, since
// the user is chosen only later.
bool MayUse(int kind, const ListEntry& e) {
  if (!g_handOverOffered && OnlyHandsOver(e.id)) return false;
  return !IsArmament(kind) && ItemState(e.serial) != ItemStateSealed && CanUseItemHere(e.id, nullptr);
}

// The action rows: armament has no use.
RowPos ActionRow(int kind, int action) {
  // Without a use row, the equip row of armament moves down from 314 to 346 so that it stands
  // directly above discard at 378.
  switch (action) {
    case ActionEquip: return {210, IsArmament(kind) ? 346 : 314};
    case ActionUse: return IsArmament(kind) ? RowPos{-1, -1} : RowPos{210, 346};
    default: return {210, 378};
  }
}

// Anything that is not one of the three actions, such as 9 for back, leads to the list.
int StepOfAction(int action) {
  switch (action) {
    case ActionEquip: return InnerWhoEquips;
    case ActionUse: return InnerWhoUses;
    case ActionDiscard: return InnerDiscard;
    default: return BackToList();
  }
}

// The mouse list has the actions beside it in place of "決定"; a second
// pick on the selected row keeps the list up.
int ListStep(int kind, ListEntry& item) {
  // Shows the list and returns the next step. The mouse list can lead straight to an action's
  // step; the others confirm a row and go on to the action menu.
  const bool mouseList = SubScreenInnerState == InnerMouseList;
  ItemListStep step;
  step.entries = BelongingsOfKind(kind);
  if (mouseList) {
    step.actions.push_back({ActionEquip, ActionRow(kind, ActionEquip), ActionTexts[ActionEquip],
                            [](const ListEntry& e) { return EntryNotBarred(e.serial, e) != 0; }});
    if (!IsArmament(kind))
      step.actions.push_back({ActionUse, ActionRow(kind, ActionUse), ActionTexts[ActionUse],
                              [kind](const ListEntry& e) { return MayUse(kind, e); }});
    step.actions.push_back({ActionDiscard, ActionRow(kind, ActionDiscard), ActionTexts[ActionDiscard], nullptr});
  } else {
    step.verb = "決定";
  }
  int position = SavedListPosition;
  int r = RunItemListStep(step, &position);
  while (mouseList && r == ItemListConfirm) r = RunItemListStep(step, &position);
  // Kept before any return, so a step that comes back to the list finds the same row.
  SavedListPosition = position;
  // Action answers lie above ItemListActionBase: the base plus 2 is use and leads to InnerWhoUses.
  if (mouseList && r > ItemListActionBase) {
    // Copied out, because the entries belong to this call and are gone when it returns.
    item = step.entries[static_cast<std::size_t>(position)];
    return StepOfAction(r - ItemListActionBase);
  }
  if (r != ItemListConfirm) return InnerLeaveBelongings;
  item = step.entries[static_cast<std::size_t>(position)];
  return InnerActions;
}

int ActionMenu(int kind, const ListEntry& item) {
  MenuTable menu;
  for (int action = ActionEquip; action <= ActionDiscard; ++action)
    menu.Add({.key = action, .pos = ActionRow(kind, action), .text = ActionTexts[action]});
  menu.Add(ColumnRow(9, ActionTexts[9]));
  const RowPos* rows = menu.Positions();
  const char* const* texts = menu.Texts();
  char keys[KeyStringCapacity] = {};
  // keys collects what may be picked for this row, while shown lists what is drawn. A scroll that
  // can be neither equipped nor used has keys "39" and shown "1239", so 1 and 2 are handed over as
  // disabled.
  if (EntryNotBarred(item.serial, item)) KeyStringAdd(keys, ActionEquip, KeyStringCapacity);
  if (MayUse(kind, item)) KeyStringAdd(keys, ActionUse, KeyStringCapacity);
  KeyStringAdd(keys, ActionDiscard, KeyStringCapacity);
  KeyStringAdd(keys, 9, KeyStringCapacity);
  const char* shown = IsArmament(kind) ? "139" : "1239";
  DrawOptionMenu(shown, KeyStringFilter(shown, keys, '!'), rows, texts);
  int pick = PickNone;
  for (;;) {
    const int hovered = ChooseOption(keys, rows, texts, nullptr);
    pick = MapKeyToOption(keys, hovered, 0);
    if (pick == ActionEquip || pick == ActionUse || pick == ActionDiscard || pick == 9) break;
    WaitFrames(1);
  }
  ClearOptionRows();
  CloseMenuWindow();
  WaitFrames(1);
  return StepOfAction(pick);
}

// Turns the kind of belongings into the slot kind the member test expects: 1 armament, 2 scrolls,
// 3 for the rest.
int EquipKindOf(int kind) { return kind == BelongingsArmament ? 1 : kind == BelongingsScrolls ? 2 : 3; }

// The members who may put the row on.
void EquipOffered(int kind, const ListEntry& item, char* offered) {
  OccupiedMemberKeys(offered);
  StrikeMembersByEvent(offered, item.id, EquipKindOf(kind));
}

// The members who may use the row (for a row used on one member, those
// who can also take it).
void UseOffered(int kind, const ListEntry& item, char* offered) {
  OccupiedMemberKeys(offered);
  // Scrolls are always tested against the member. Other things are tested only when
  // ItemTargetsGroup answers nonzero; for the rest every occupied place stays offered.
  if (kind == BelongingsScrolls) {
    StrikeMembersByTest(offered, item.id);
    StrikeMembersBySlotKind(offered, 2);
  } else if (ItemTargetsGroup(item.id) != 0) {
    StrikeMembersWhoCannotTake(offered, item.id);
    StrikeMembersBySlotKind(offered, 3);
  }
}

int WhoEquips(int kind, const ListEntry& item) {
  char offered[KeyStringCapacity] = {};
  EquipOffered(kind, item, offered);
  const int m = ChooseMember("誰が装備しますか？", offered, BackRowText, 0);
  if (m == 9) return OptionControlMode() == 1 ? InnerActions : BackToList();
  // Kept for the next step, which reads the member from here.
  EquipMember = m;
  // Armour, a shield or an accessory has one slot of its own.
  const int slot = IsArmament(kind) ? EquipSlotOfWeapon(item.id) : 0;
  // An answer above 1 names the only slot possible, counted from 1, while EquipItem counts from 0:
  // 3 becomes slot 2. Scrolls and items have 0 here and are always asked for a slot.
  if (slot > WeaponSlot) {
    EquipItem(GroupArmament, m - 1, slot - 1, item.serial);
    // The row may have left the list, so its position is forgotten.
    SavedListPosition = -1;
    return BackToList();
  }
  return InnerWhereToEquip;
}

// Asks for the slot of EquipMember. Picking another member's panel meanwhile changes EquipMember
// and returns this same step, so that caption, slots and marker are all set up again for the new
// member.
int WhereToEquip(int kind, const ListEntry& item) {
  // The option rows stand beside the member's current slots (the slot list
  // at x 448), one row a slot.
  const char* caption = "どこに装備しますか？";
  int group = GroupItems;
  if (IsArmament(kind)) {
    caption = "どちらに装備しますか？";
    group = GroupArmament;
  } else if (kind == BelongingsScrolls) {
    group = GroupMagic;
  }
  const MenuTable menu = SlotChoiceMenu(group, "戻る");
  const char* keys = menu.Keys();
  const RowPos* rows = menu.Positions();
  const char* const* texts = menu.Texts();
  const int m = EquipMember;
  char switchable[KeyStringCapacity] = {};
  // A panel can be switched to only if its member may equip this row, by the same test as in
  // WhoEquips.
  EquipOffered(kind, item, switchable);
  CaptionWindow(caption, 0, 0);
  DrawOptionMenu(keys, "", rows, texts);
  const auto shown = ShowSlotsToChooseFrom(group, m - 1);
  ShowMemberMarker(PolygonStyleGreen, m - 1);
  int pick = PickNone;
  int switchedTo = 0;
  for (;;) {
    const int hovered = HoverSlotChoice(menu, shown);
    pick = MapKeyToOption(keys, hovered, 0);
    // The panels are tried only when the slot rows gave no pick, so a slot takes precedence in the
    // same frame.
    if (pick == PickNone) {
      // Another member's panel: the question again for that member.
      switchedTo = ChooseMemberPanel(switchable, m);
      if (switchedTo >= 1 && switchedTo <= PartySlotCount) break;
      // Brought back to 0, because after the loop any other value is taken as a switch.
      switchedTo = 0;
    }
    if (pick >= 1 && pick <= 9 && HasOption(keys, pick)) {
      // Slot 1 of the armament can be refused; the question then stays open instead of ending with
      // nothing equipped.
      if (pick == 1 && group == GroupArmament && RefuseFixedWeaponChange(m - 1)) {
        WaitFrames(1);
        continue;
      }
      break;
    }
    WaitFrames(1);
  }
  // Cleared before the result is looked at, so a switch, a step back and an equip all leave the
  // same empty screen.
  ClearSideColumn();
  ClearOptionRows();
  CloseMenuWindow();
  HidePickMarker();
  HideMemberMarker();
  CloseCaptionWindow();
  WaitFrames(1);
  if (switchedTo != 0) {
    EquipMember = switchedTo;
    return InnerWhereToEquip;
  }
  if (pick == 9) return InnerWhoEquips;
  // Both numbers are keys counted from 1: member 2 and row 3 become member 1 and slot 2.
  EquipItem(group, m - 1, pick - 1, item.serial);
  SavedListPosition = -1;
  return BackToList();
}

int DiscardConfirm(const ListEntry& item) {
  const MenuTable menu{{.key = 1, .pos = {AnswerYesX, 463}, .text = "捨てる"},
                       {.key = 9, .pos = {AnswerNoX, 463}, .text = "取消"}};
  const char* keys = menu.Keys();
  const RowPos* rows = menu.Positions();
  const char* const* texts = menu.Texts();
  CaptionWindow("捨てますか？", 0, 0);
  DrawOptionMenuTexts(keys, rows, texts, AnswerRowPriority);
  int pick = PickNone;
  for (;;) {
    const int hovered = ChooseOption(keys, rows, texts, nullptr);
    pick = MapKeyToOption(keys, hovered, 0);
    if (pick == 1 || pick == 9) break;
    WaitFrames(1);
  }
  ClearOptionRows();
  CloseMenuWindow();
  CloseCaptionWindow();
  WaitFrames(1);
  // The position is dropped only when the item has really gone. After a cancel or a refusal the
  // list returns to the same row.
  if (pick == 1 && DiscardItem(item)) SavedListPosition = -1;
  return BackToList();
}

int WhoUses(int kind, const ListEntry& item) {
#if defined(ORV_EDITION_DELUXE)
  // In the second world the use ends with a message before any member is asked, and the action
  // menu comes back.
  if (WorkingWorldIndex() == SecondWorldIndex) {
    ShowMessageWait(MessageKindNarration, 0,
                    kind == BelongingsScrolls ? "この世界では、魔法は使えない！" : "この世界では、道具は使えない！");
    return InnerActions;
  }
#endif
  char offered[KeyStringCapacity] = {};
  UseOffered(kind, item, offered);
  const bool oneTarget = ItemTargetsGroup(item.id) != 0;
  const int u = ChooseMember("誰が使用しますか？", offered, BackRowText, 0);
  if (u == 9) return OptionControlMode() == 1 ? InnerActions : BackToList();
  UseMember = u;
  if (oneTarget) return InnerOnWhom;
  // The -1 in the target's place stands for a use without a chosen member; OnWhom passes the
  // target's index there.
  PerformUse(u - 1, -1, -1, UseRecordOfBelongingsRow(item));
  SavedListPosition = -1;
  return BackToList();
}

// Asks for the target and also lets the player change the user. Any occupied place can be a
// target, while the users are limited by the test WhoUses applies.
int OnWhom(int kind, const ListEntry& item) {
  char offered[KeyStringCapacity] = {};
  OccupiedMemberKeys(offered);
  char users[KeyStringCapacity] = {};
  UseOffered(kind, item, users);
  const int t = ChooseMemberOrSwitch("誰に使用しますか？", offered, BackRowText, UseMember, users);
  // Answers above the base name a new user: the base plus 3 makes member 3 the user, and the
  // question is asked again.
  if (t > MemberSwitchBase) {
    UseMember = t - MemberSwitchBase;
    return InnerOnWhom;
  }
  if (t == 9) return InnerWhoUses;
  PerformUse(UseMember - 1, t - 1, -1, UseRecordOfBelongingsRow(item));
  SavedListPosition = -1;
  return BackToList();
}

}  // namespace

void SetHandOverUsesOffered(bool offered) { g_handOverOffered = offered; }

// Any mode other than mouse or keyboard gets the list that serves both.
int FirstListState() {
  switch (OptionControlMode()) {
    case ControlMouse: return InnerMouseList;
    case ControlKeyboard: return InnerKeyboardList;
    default: return InnerBothList;
  }
}

// Builds the rows afresh from the party's container, in its order. A position is thus good only
// while the container is unchanged, which is why the steps reset SavedListPosition after a change.
std::vector<ListEntry> BelongingsOfKind(int kind) {
  std::vector<ListEntry> rows;
  for (const std::int32_t serial : g_ItemContainers.partyItems.serials) {
    const int slotKind = ItemSlotKind(serial);
    const int number = ItemTableNumber(serial);
    // 0xffff is no row of the item table, so such an entry is left out of every kind.
    if (number == 0xffff) continue;
    if (kind == BelongingsArmament && IsEquipmentKind(slotKind))
      rows.push_back({serial, RowKindEquipment, static_cast<std::int16_t>(number)});
    else if (kind == BelongingsScrolls && slotKind == ItemKindScroll)
      rows.push_back({serial,
                      static_cast<std::int16_t>(ItemState(serial) == ItemStateSealed ? RowKindSealedScroll : RowKindScroll),
                      static_cast<std::int16_t>(number)});
    else if (kind == BelongingsItems && slotKind == ItemKindItem)
      rows.push_back({serial, RowKindItem, static_cast<std::int16_t>(number)});
  }
  return rows;
}

int DiscardItem(const ListEntry& row) {
  // Rows with a clear list flag are the ordinary goods; a set flag marks an
  // item that must stay with the party.
  if (!IsItemFlagClear(row)) {
    WaitMessageSpeed(CannotDiscardText, 0);
    return 0;
  }
  // Reached only with a clear flag; the 1 returned tells the caller that the list has become
  // shorter.
  RemovePartyItem(row.serial);
  return 1;
}

// Runs the steps of one kind until the player leaves it or a use is handed over. The row lives
// outside the loop: ListStep writes it and the later steps read it, so a list step has to come
// before any of them.
void ItemActionMenu(int kind) {
  // The row the action steps work on.
  ListEntry item = EmptyListEntry;
  ShowHoldingCounts(HoldingItems);
  // Takes the counts off the screen however the function is left.
  ScopeExit hideCounts([] { HideHoldingCounts(); });
  for (;;) {
    // A step number without a case leaves the kind instead of looping without end.
    int next = InnerLeaveBelongings;
    switch (SubScreenInnerState) {
      case InnerKeyboardList:
      case InnerMouseList:
      case InnerBothList: next = ListStep(kind, item); break;
      case InnerActions: next = ActionMenu(kind, item); break;
      case InnerWhoEquips: next = WhoEquips(kind, item); break;
      case InnerWhereToEquip: next = WhereToEquip(kind, item); break;
      case InnerDiscard: next = DiscardConfirm(item); break;
      case InnerWhoUses: next = WhoUses(kind, item); break;
      case InnerOnWhom: next = OnWhom(kind, item); break;
      default: break;
    }
    // Drawn again after each step, as it may have removed an item from the party.
    ShowHoldingCounts(HoldingItems);
    SubScreenInnerState = next;
    // Tested before the ordinary leave. Both clear the two states, but after a handed-over use
    // BelongingsScreen sees the same answer and closes as well.
    if (UseHandedOver()) {
      SubScreenState = 0;
      SubScreenInnerState = 0;
      break;
    }
    if (next == InnerLeaveBelongings) {
      SubScreenState = 0;
      SubScreenInnerState = 0;
      break;
    }
  }
}

void BelongingsMenu() {
  const char* keys = "123459";
  DrawOptionMenu(keys, "", kBelongingKindMenu.Positions(), kBelongingKindMenu.Texts());
  int pick = PickNone;
  for (;;) {
    const int hovered = ChooseOption(keys, kBelongingKindMenu.Positions(), kBelongingKindMenu.Texts(), nullptr);
    pick = MapKeyToOption(keys, hovered, 0);
    if (pick >= 1 && pick <= 9 && HasOption(keys, pick)) break;
    WaitFrames(1);
  }
  ClearOptionRows();
  CloseMenuWindow();
  SubScreenState = pick;
  // Only the first three kinds have inner steps; letters, keys and back start at 0.
  SubScreenInnerState = pick <= BelongingsItems ? FirstListState() : 0;
  // A position from another kind's list would point at an unrelated row.
  SavedListPosition = -1;
  WaitFrames(1);
}

void BelongingsScreen(std::uintptr_t) {
  // Requests left from before are cleared first, so that they cannot act on this visit.
  CampEventPending = 0;
  ClearPendingFieldEffect();
  CampLeaveRequest = 0;
  SetCampTitle(CampTitleCell, "所持品");
  SubScreenState = 0;
  SubScreenInnerState = 0;
  SetPlaceContext(LocationKind == LocationDungeon ? PlaceFieldDungeon : PlaceFieldOutdoors);
  for (;;) {
    // State 0 shows the menu of kinds, which stores its pick for the next round. Back stores 9,
    // which matches no kind and so ends the loop.
    const int state = SubScreenState;
    if (state == 0) BelongingsMenu();
    else if (state >= BelongingsArmament && state <= BelongingsItems) ItemActionMenu(state);
    else if (state == BelongingsLetters) LettersLoop();
    else if (state == BelongingsKeys) KeysView();
    else break;
    if (UseHandedOver()) break;
  }
  // The title sprite may be missing by now, hence the test before its text is cleared.
  if (CampTitleSprite != nullptr) ClearSpriteText(CampTitleSprite);
  WaitFrames(1);
}

int StartBelongingsScreen(ScreenTaskBlock* block) { return StartScreenTask(BelongingsScreen, block); }
