// The general store: the closed door, the menu, buying, rare goods, selling.

#include "town/store/StoreTask.h"

#include <vector>

#include "camp/belongings/HoldingCounts.h"
#include "camp/pages/ItemListStep.h"
#include "edition/FacilityLooks.h"
#include "engine/common/TaskScheduler.h"
#include "engine/common/WorkingState.h"
#include "engine/display/CellTable.h"
#include "engine/display/SpriteHandle.h"
#include "engine/input/InputDevice.h"
#include "engine/sound/SoundSystem.h"
#include "event/runtime/EventTriggers.h"
#include "event/runtime/RoleQueries.h"
#include "event/screens/ItemOverflow.h"
#include "event/slots/EventSlotTask.h"
#include "field/building/BuildingEntry.h"
#include "town/frame/FacilityMenu.h"
#include "town/frame/FacilityStart.h"
#include "town/frame/FacilityWindows.h"
#include "ui/menu/MenuTable.h"
#include "ui/room/RoomFigures.h"
#include "town/store/GoodsScreens.h"
#include "town/store/StoreRules.h"
#include "ui/MenuInput.h"
#include "ui/caption/Labels.h"
#include "ui/lists/ListRows.h"
#include "ui/menu/ChooseFamily.h"
#include "ui/menu/MenuHighlight.h"
#include "ui/menu/MenuHover.h"
#include "ui/menu/MenuWaits.h"
#include "ui/menu/RowDrawers.h"
#include "world/items/ItemContainers.h"
#include "world/lists/ItemLists.h"
#include "world/records/ScenarioHeader.h"
#include "field/nav/Navigation.h"

namespace {

constexpr int kStoreBackground = 3068;
// Added on top of the store's own step: FacilityStore4 uses 3068 or 3079, another store 3069 or
// 3080.
constexpr int kStoreBackgroundMonthTownStep = 11;
constexpr int kStoreKeeperCell = 3088;
constexpr int kRareKeeperCell = 3089;
constexpr int kStoreMusic = 12;
constexpr int kSellPrompt = 5;

// Kept in SubScreenState: the screen that ends writes the next state and the loop of
// GeneralStoreTask runs it.
enum StoreState : int { StoreStateMenu = 0, StoreStateBuy = 1, StoreStateRare = 2, StoreStateSell = 3, StoreStateLeave = 4 };

// Only the eighth store buys and sells rare goods.
MenuTable StoreMenuTable() {
  const bool eighth = CurrentFacilityCode == FacilityStore8;
  return MenuTable{
      {.key = 1, .pos = {40, 122}, .text = "買う", .starts = StoreStateBuy},
      {.key = 2, .pos = {40, 154}, .text = "稀少品", .shown = eighth, .starts = StoreStateRare},
      {.key = 3, .pos = {40, 186}, .text = "売る", .shown = eighth, .starts = StoreStateSell},
      {.key = 9, .pos = {40, 282}, .text = "外に出る", .starts = StoreStateLeave},
  };
}

void RedrawStore() {
  const TownRecord* town = CurrentTown();
  int background = kStoreBackground + (CurrentFacilityCode != FacilityStore4 ? 1 : 0);
  if (HasTownType5Backgrounds && town != nullptr && town->type == TownTypeMonthAtNight)
    background += kStoreBackgroundMonthTownStep;
  ShowFacilityTitle(background, StoreName);
  RoomGridOccupancy.Reset();
  PlacePartyFigures(1);
}

void TakeDownMenu() {
  RemovePartyFigures();
  RemoveFacilityTitle();
}

// The event trigger comes before the menu. If an event takes it, the visit ends once its commands
// are idle and the menu is not read; otherwise the start value of the picked row becomes the next
// state.
void StoreMenu() {
  RedrawStore();
  const int taken = PostStoreMenuTrigger();
  if (taken) WaitEventCommandsIdle();
  StartSound(EditionSoundId(kStoreMusic), nullptr, MusicKey);
  if (taken) {
    TakeDownMenu();
    SubScreenState = StoreStateLeave;
    return;
  }
  const MenuTable menu = StoreMenuTable();
  const int pick = ReadFacilityMenu(menu);
  TakeDownMenu();
  SubScreenState = menu.Starts(pick);
}

// Serves both ordinary and rare goods; title, keeper picture and goods mode are the whole
// difference. The goods screens return when the list is left or a purchase ends the service, and
// the menu follows.
void Buying(const char* title, int picture, int mode) {
  OpenServiceRoom(title, picture);
  RunGoodsScreens(mode, PlaceCodeStore);
  CloseServiceRoom();
  SubScreenState = StoreStateMenu;
}

std::vector<ListEntry> SellRows() {
  // The count and the fill take the same two arguments, so that the rows fit the vector. A count
  // of 0 or less gives an empty list.
  const int n = CountBelongings(0, 1);
  std::vector<ListEntry> rows(static_cast<std::size_t>(n > 0 ? n : 0), EmptyListEntry);
  if (n > 0) BuildBelongingsList(rows.data(), n, 0, 1);
  return rows;
}

// Sells one piece per round and rebuilds the list from the belongings each time, since a sale
// changes them. Whatever is not a confirmed row inside the list ends the loop.
void Selling() {
  OpenServiceRoom("売る", kRareKeeperCell);
  for (;;) {
    ServiceRoomSay(GoodsPrompt(kSellPrompt));
    ShowHoldingCounts(HoldingItems);
    ItemListStep step;
    step.entries = SellRows();
    step.verb = "売る";
    step.strikeEmpty = true;
    step.priced = true;
    step.priceMode = PriceModeShopPays;
    // Refers to the rows the step shows, so the returned position picks the same row the player
    // saw.
    const std::vector<ListEntry>& entries = step.entries;
    int position = -1;
    const int r = RunItemListStep(step, &position);
    if (r != ItemListConfirm || position < 0 || position >= static_cast<int>(entries.size())) break;
    SellItem(entries[static_cast<std::size_t>(position)].serial);
  }
  HideHoldingCounts();
  CloseServiceRoom();
  SubScreenState = StoreStateMenu;
}

}  // namespace

void GeneralStoreTask(std::uintptr_t) {
  SubScreenState = StoreStateMenu;
  for (;;) {
    switch (SubScreenState) {
      case StoreStateMenu: StoreMenu(); break;
      case StoreStateBuy: Buying("買う", kStoreKeeperCell, GoodsNormal); break;
      case StoreStateRare: Buying("稀少品", kRareKeeperCell, GoodsRare); break;
      case StoreStateSell: Selling(); break;
      default:
        // Runs on leaving as soon as the belongings have reached PartyItemCapacity, not just when
        // they exceed it.
        if (g_ItemContainers.partyItems.Count() > PartyItemCapacity - 1) ItemOverflow(PlaceCodeStore, 0);
        return;
    }
  }
}

// In part 2 the keeper answers from the door; in the other parts a label says that nobody came.
// Either text stays until a key is pressed.
void ClosedStoreTask(std::uintptr_t) {
  SpriteHandle* label = nullptr;
  ScopeExit dropLabel([&label] { DestroySprite(&label); });
  if (StorePartOfDay() == 2) PortraitMessage(kStoreKeeperCell, "夜は営業していないんだ！\r\n用があるなら明日にしてくれ！", 0);
  else ShowLabelSprite(&label, 336, 216, "よろず屋の戸を叩いたが、誰も出て来ない。");
  while (NumberKeyHeld(10) != 0) WaitFrames(1);
  // The loop above lets a key 10 still held from before come up first, so that it does not close
  // the text at once.
  WaitForKey(0, 0, 0, nullptr);
  DestroySprite(&label);
  ClosePortraitMessage();
}
