// The goods screens: the list with prices, who takes the item, which slot.

#include "town/store/GoodsScreens.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "camp/belongings/HoldingCounts.h"
#include "camp/equip/EquipOps.h"
#include "camp/screen/CampWords.h"
#include "camp/pages/ItemListStep.h"
#include "camp/pages/MemberMenu.h"
#include "engine/common/TaskScheduler.h"
#include "engine/display/SpriteHandle.h"
#include "engine/text/PolygonStyles.h"
#include "event/screens/ItemOverflow.h"
#include "town/frame/FacilityMenu.h"
#include "town/frame/FacilityWindows.h"
#include "town/store/StoreRules.h"
#include "ui/caption/CaptionWindow.h"
#include "ui/common/KeyString.h"
#include "ui/caption/Labels.h"
#include "ui/hud/FieldHud.h"
#include "ui/items/ItemUseTests.h"
#include "ui/lists/ListDrawers.h"
#include "ui/lists/ListRows.h"
#include "ui/menu/ChooseFamily.h"
#include "ui/menu/MenuHighlight.h"
#include "ui/menu/MenuHover.h"
#include "ui/menu/MenuLayout.h"
#include "ui/menu/MenuWaits.h"
#include "ui/menu/RowDrawers.h"
#include "world/items/ItemContainers.h"
#include "world/items/ItemRegistry.h"
#include "world/lists/ItemLists.h"
#include "world/lists/ListPages.h"
#include "world/state/Party.h"

namespace {

// The chosen goods, shared by the three screens of one run.
struct SelectedGoods {
  std::int32_t serial = -1;
  int rowKind = 0;
  int tableNumber = 0;
  int holder = 0;  // 0 the belongings, 1-5 party slot + 1
  int listIndex = -1;  // its row in the goods list: the list comes back on that page
};


// Sized by the stock count of the mode; a count of zero or less gives an empty vector and the
// builder is not called.
std::vector<ListEntry> GoodsRows(int mode) {
  const int n = CountStockItems(mode);
  std::vector<ListEntry> rows(static_cast<std::size_t>(n > 0 ? n : 0), EmptyListEntry);
  if (n > 0) BuildStockList(rows.data(), n, mode);
  return rows;
}

// The list prompt "どれにするんだい？" stands unwrapped; the others wrap.
void Say(int prompt) { ServiceRoomSay(GoodsPrompt(prompt), prompt != 1 ? 1 : 0); }

int ListPromptOf(int mode) {
  switch (mode) {
    case GoodsRare: return 3;
    case GoodsStorage: return 4;
    default: return 1;
  }
}

const char* WhoLineOf(int mode) {
  switch (mode) {
    case GoodsRare: return "どなたがお持ちになられますか？";
    case GoodsMagicHouse: return "誰が持つのかな？";
    case GoodsStorage: return "どなたがお持ちになられますか？";
    default: return "誰が持つかい？";
  }
}

const char* VerbOf(int mode) { return mode == GoodsStorage ? "引き出す" : "買う"; }

// Runs the list until something affordable is confirmed or the player backs out. A row is written
// to chosen once the party can pay for it, so a refusal leaves the earlier choice as it was and
// reopens the list on the refused row.
int GoodsList(int mode, SelectedGoods& chosen) {
  Say(ListPromptOf(mode));
  ShowHoldingCounts(HoldingItems);
  ItemListStep step;
  step.entries = GoodsRows(mode);
  step.verb = VerbOf(mode);
  step.strikeEmpty = true;
  step.priced = true;
  step.priceMode = GoodsPriceMode(mode);
  // The rows are rebuilt on every entry and may be fewer than before, so the remembered row is
  // clamped: row 4 in a list now 4 long opens at 3. On the first entry listIndex -1 stays -1.
  step.openAt = std::min(chosen.listIndex, static_cast<int>(step.entries.size()) - 1);
  const std::vector<ListEntry>& entries = step.entries;
  for (;;) {
    int position = -1;
    const int r = RunItemListStep(step, &position);
    if (r != ItemListConfirm || position < 0 || position >= static_cast<int>(entries.size())) {
      HideHoldingCounts();
      return GoodsInnerDone;
    }
    const ListEntry& e = entries[static_cast<std::size_t>(position)];
    if (g_PartyRecord.gold < GoodsPrice(mode, e)) {
      SayNotEnoughMoney();
      step.openAt = position;
      continue;
    }
    chosen.listIndex = position;
    chosen.serial = e.serial;
    chosen.rowKind = e.kind;
    chosen.tableNumber = e.id;
    HideHoldingCounts();
    return GoodsInnerWho;
  }
}

ListEntry SelectedRow(const SelectedGoods& chosen) {
  return {chosen.serial, static_cast<std::int16_t>(chosen.rowKind),
          static_cast<std::int16_t>(chosen.tableNumber)};
}

// Speaks for two failures; any other result passes in silence.
void Report(PurchaseResult r) {
  if (r == PurchaseResult::NotEnoughGold) SayNotEnoughMoney();
  if (r == PurchaseResult::BelongingsFull) ShowCaptionAndWait(BelongingsFullText);
}

// Asks for the holder and either buys at once or hands over to a slot screen. The belongings, and
// equipment outside the weapon classes, need no slot question; weapons, scrolls and items given to
// a member do.
int WhoTakesIt(int mode, SelectedGoods& chosen) {
  ServiceRoomSay(WhoLineOf(mode));
  char offered[KeyStringCapacity] = {};
  OccupiedMemberKeys(offered);
  const int equipKind = chosen.rowKind == RowKindEquipment ? 1 : chosen.rowKind == RowKindScroll ? 2 : 3;
  StrikeMembersByEvent(offered, chosen.tableNumber, equipKind);
  // The 0 for the party's belongings is put in front after the striking, so StrikeMembersByEvent
  // has no say over it. Offered keys 123 become 0123.
  char keys[KeyStringCapacity + 2] = "0";
  std::snprintf(keys + 1, sizeof keys - 1, "%s", offered);
  const int pick = ChooseMember(nullptr, keys, CancelRowText, 0, "パーティー所持");
  if (pick == 9) return GoodsInnerList;
  chosen.holder = pick;
  if (pick == HolderBelongings) {
    Report(Purchase(mode, GroupArmament, SelectedRow(chosen), HolderBelongings, 0));
    return GoodsInnerList;
  }
  switch (chosen.rowKind) {
    case RowKindEquipment:
      if (IsWeaponClass(chosen.tableNumber)) return GoodsInnerSlotArmament;
      Report(Purchase(mode, GroupArmament, SelectedRow(chosen), pick, 0));
      return GoodsInnerList;
    case RowKindScroll: return GoodsInnerSlotMagic;
    case RowKindItem: return GoodsInnerSlotItems;
    default: return GoodsInnerDone;
  }
}

// Asks which of the member's slots takes the goods and buys into it. WhoTakesIt deals with the
// belongings itself, as holder 0 would give party slot -1 here.
int WhichSlot(int mode, int group, const SelectedGoods& chosen) {
  // One option row a slot; what the member holds in each stands beside it.
  const MenuTable menu = SlotChoiceMenu(group, CancelRowText);
  const char* keys = menu.Keys();
  const RowPos* rows = menu.Positions();
  const char* const* texts = menu.Texts();
  const int partySlot = chosen.holder - 1;
  // The keeper asks what the caption asks, not who takes it any more.
  const char* question = group == GroupArmament ? "どちらに装備しますか？" : "どこに装備しますか？";
  ServiceRoomSay(question);
  CaptionWindow(question, 0, 0);
  DrawOptionMenu(keys, "", rows, texts);
  const auto shown = ShowSlotsToChooseFrom(group, partySlot);
  ShowMemberMarker(PolygonStyleGreen, partySlot);
  int pick = 255;
  for (;;) {
    const int hovered = HoverSlotChoice(menu, shown);
    pick = MapKeyToOption(keys, hovered, 0);
    // A result that is not a digit among the menu's keys keeps the question open, so the loop ends
    // with a real option or the cancel row.
    if (pick >= 1 && pick <= 9 && std::strchr(keys, '0' + pick) != nullptr) {
      // RefuseFixedWeaponChange can turn down option 1 of the armament group alone, and the
      // question then stays open. The frame wait before continue is needed because continue jumps
      // over the one at the loop's end.
      if (pick == 1 && group == GroupArmament && RefuseFixedWeaponChange(partySlot)) {
        WaitFrames(1);
        continue;
      }
      break;
    }
    WaitFrames(1);
  }
  // Everything this screen put up goes before the next screen or a failure message, for cancelling
  // and buying alike.
  ClearSideColumn();
  ClearOptionRows();
  CloseMenuWindow();
  HideMemberMarker();
  CloseCaptionWindow();
  WaitFrames(1);
  if (pick == 9) return GoodsInnerWho;
  // Options count from 1 and slots from 0, so option 3 buys into slot 2.
  Report(Purchase(mode, group, SelectedRow(chosen), chosen.holder, pick - 1));
  return GoodsInnerList;
}

}  // namespace

const char* GoodsPrompt(int index) {
  static const char* const kPrompts[7] = {"",
                                          "どれにするんだい？",
                                          "何か必要なものがあるかな？",
                                          "何をお求めですか？",
                                          "何をお引取りになられますか？",
                                          "何を売っていただけますか？",
                                          "何にするかい？"};
  return index >= 1 && index <= 6 ? kPrompts[index] : "";
}

// A screen returns the next one and this loop runs it: list, who, perhaps a slot, then the list
// again after a purchase, until the list is left. The choice lives outside the loop because the
// later screens read what the list stored.
void RunGoodsScreens(int mode, int sceneType) {
  SelectedGoods chosen;
  int inner = GoodsInnerList;
  while (inner != GoodsInnerDone) {
    SubScreenInnerState = inner;
    switch (inner) {
      case GoodsInnerList: inner = GoodsList(mode, chosen); break;
      case GoodsInnerWho: inner = WhoTakesIt(mode, chosen); break;
      case GoodsInnerSlotArmament: inner = WhichSlot(mode, GroupArmament, chosen); break;
      case GoodsInnerSlotMagic: inner = WhichSlot(mode, GroupMagic, chosen); break;
      case GoodsInnerSlotItems: inner = WhichSlot(mode, GroupItems, chosen); break;
      default: inner = GoodsInnerDone; break;
    }
  }
  HideHoldingCounts();
  // Checked once when shopping ends, not after each purchase.
  if (g_ItemContainers.partyItems.Count() > BelongingsRoomLimit) ItemOverflow(sceneType, 0);
}
