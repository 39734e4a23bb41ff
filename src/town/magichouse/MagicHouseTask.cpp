// The magic house: menu, goods, treatments.

#include "town/magichouse/MagicHouseTask.h"

#include <cstdio>
#include <cstring>

#include "camp/pages/MemberMenu.h"
#include "edition/FacilityLooks.h"
#include "engine/common/TaskScheduler.h"
#include "engine/display/CellTable.h"
#include "engine/display/SpriteHandle.h"
#include "engine/sound/SoundSystem.h"
#include "event/runtime/EventTriggers.h"
#include "event/slots/EventSlotTask.h"
#include "field/nav/Navigation.h"
#include "town/frame/FacilityMenu.h"
#include "town/frame/FacilityStart.h"
#include "town/frame/FacilityWindows.h"
#include "ui/menu/MenuTable.h"
#include "ui/room/RoomFigures.h"
#include "town/magichouse/MagicHouseRules.h"
#include "town/store/GoodsScreens.h"
#include "town/store/StoreRules.h"
#include "ui/menu/ChooseFamily.h"
#include "ui/menu/MenuHighlight.h"
#include "ui/menu/MenuHover.h"
#include "ui/menu/MenuWaits.h"
#include "ui/menu/RowDrawers.h"
#include "ui/message/MessageWindow.h"
#include "world/records/ScenarioHeader.h"
#include "world/state/Party.h"

namespace {

constexpr int kMagicBackground = 3071;
constexpr int kMagicBackgroundMonthTown = 3082;
constexpr int kMagicKeeperCell = 3091;
constexpr int kMagicHouseMusic = 12;
constexpr int kPlaceCodeMagicHouse = 8;

// The three treatments' states are their service numbers (1-3) plus one.
enum State : int {
  MagicStateMenu = 0,
  MagicStateBuy = 1,
  MagicStateCurePoison = 2,
  MagicStateAwaken = 3,
  MagicStateRecover = 4,
  MagicStateLeave = 5,
};

// The starts value of a picked row goes into SubScreenState, so a new row needs a state that
// MagicHouseTask handles; an unhandled one ends the visit.
const MenuTable kMagicMenu{
    {.key = 1, .pos = {40, 122}, .text = "買う", .starts = MagicStateBuy},
    {.key = 2, .pos = {40, 154}, .text = "解毒", .starts = MagicStateCurePoison},
    {.key = 3, .pos = {40, 186}, .text = "覚醒", .starts = MagicStateAwaken},
    {.key = 4, .pos = {40, 218}, .text = "回復", .starts = MagicStateRecover},
    {.key = 9, .pos = {40, 282}, .text = "外に出る", .starts = MagicStateLeave},
};


void RedrawMagicHouse() {
  const TownRecord* town = CurrentTown();
  const bool monthTown = HasTownType5Backgrounds && town != nullptr && town->type == TownTypeMonthAtNight;
  ShowFacilityTitle(monthTown ? kMagicBackgroundMonthTown : kMagicBackground, "魔術の館");
  RoomGridOccupancy.Reset();
  PlacePartyFigures(1);
}

void TakeDownMagicHouse() {
  RemovePartyFigures();
  RemoveFacilityTitle();
}

// Draws the room and gives a menu event the first chance. If one was taken, its commands run to
// the end, the music starts and the visit is over without the menu being read.
void ShowMagicMenu() {
  RedrawMagicHouse();
  const int taken = PostMagicHouseMenuTrigger();
  if (taken)
    while (EventCommandsIdle() == 0) WaitFrames(1);
  StartSound(EditionSoundId(kMagicHouseMusic), nullptr, MusicKey);
  if (taken) {
    TakeDownMagicHouse();
    SubScreenState = MagicStateLeave;
    return;
  }
  const int pick = ReadFacilityMenu(kMagicMenu);
  // Buying opens a service room and leaving ends the visit, so the room goes now. For the
  // treatments it stays up, and Treatment takes it down.
  if (pick == 1 || pick == 9) TakeDownMagicHouse();
  SubScreenState = kMagicMenu.Starts(pick);
}

void Buy() {
  OpenServiceRoom("買う", kMagicKeeperCell);
  RunGoodsScreens(GoodsMagicHouse, kPlaceCodeMagicHouse);
  CloseServiceRoom();
  SubScreenState = MagicStateMenu;
}

// Handles one choice of member: price and offer, choice, verdict, then back to the menu whether or
// not anyone was treated. A cancelled choice skips straight to the clean-up.
void Treatment(int kind) {
  const std::int64_t price = TreatmentPrice(kind);
  char text[160];
  // The offer texts start with the currency sign so that the number can stand in front: a price of
  // 120 reads 120Ｇで and so on.
  std::snprintf(text, sizeof text, "%lld%s", static_cast<long long>(price), TreatmentOffer(kind));
  PortraitMessage(kMagicKeeperCell, text, 0);
  char offered[8] = {};
  OccupiedMemberKeys(offered);
  const int m = ChooseMember(nullptr, offered, "取消", 0);
  if (m >= 1 && m <= 5 && GetPartySlotUnit(m - 1) != nullptr) {
    const TreatVerdict v = Verdict(*GetPartySlotUnit(m - 1), kind, g_PartyRecord.gold, price);
    char line[160];
    // These two verdicts are sentence endings and need the treatment's name before them, as in 解毒
    // + では治療出来ないよ。 The others are whole sentences.
    if (v == TreatVerdict::NotNeeded || v == TreatVerdict::CannotTreat)
      std::snprintf(line, sizeof line, "%s%s", TreatmentName(kind), VerdictText(v));
    else
      std::snprintf(line, sizeof line, "%s", VerdictText(v));
    PortraitMessage(kMagicKeeperCell, line, 0);
    if (v == TreatVerdict::Treat) {
      // A treatment goes on after a key or the message time, and its effect and price land after
      // that wait; a refusal stays until a key.
      WaitKeyOrFrames(GetMessageWaitFrames());
      const TownRecord* town = CurrentTown();
      ApplyTreatment(m - 1, kind, price, town != nullptr ? town->level : 0);
    } else {
      WaitForKey(0, 0, 0, nullptr);
    }
  }
  ClosePortraitMessage();
  TakeDownMagicHouse();
  SubScreenState = MagicStateMenu;
}

}  // namespace

// Runs until a handler leaves a state outside the cases, such as MagicStateLeave. A handler must
// set SubScreenState before it returns, or the same screen starts again at once.
void MagicHouseTask(std::uintptr_t) {
  SubScreenState = MagicStateMenu;
  for (;;) {
    switch (SubScreenState) {
      case MagicStateMenu: ShowMagicMenu(); break;
      case MagicStateBuy: Buy(); break;
      case MagicStateCurePoison:
      case MagicStateAwaken:
      case MagicStateRecover: Treatment(SubScreenState - 1); break;
      default: return;
    }
  }
}
