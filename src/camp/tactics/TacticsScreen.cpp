/*
 * Runs the camp's tactics menu as a loop over SubScreenState: the menu turns the picked row into
 * the next state, the loop calls the page for that state, and the page's end leads back to the
 * menu. The formation is the exception, since the loop leaves its state alone and enters
 * FormationPage again until SubScreenState changes. The party order page works on a local copy and
 * touches the party only at its end.
 */
#include "camp/tactics/TacticsScreen.h"

#include <cstring>

#include "world/notes/MapNotes.h"
#include "camp/info/InformationCheck.h"
#include "camp/pages/OptionPick.h"
#include "camp/screen/CampTitle.h"
#include "camp/screen/CampWords.h"
#include "camp/tactics/Formation.h"
#include "camp/talk/Conversation.h"
#include "edition/Edition.h"
#include "engine/common/TaskScheduler.h"
#include "engine/display/SpriteHandle.h"
#include "ui/caption/CaptionWindow.h"
#include "ui/common/KeyString.h"
#include "ui/menu/MenuCells.h"
#include "ui/menu/PartyMemberMenu.h"
#include "ui/menu/RowDrawers.h"
#include "world/lists/ItemLists.h"
#include "world/state/Party.h"

namespace {

constexpr const char* TitleText = IsDeluxe ? "作戦" : "隊形";
constexpr int OrderColumnX = 650;
constexpr int OrderPriority = 5000;

// The conversation and the information check are the deluxe edition's.
int ChooseTacticsMenu() {
  const MenuTable menu = TacticsMenuTable();
  return menu.Starts(PickOption(menu));
}

}  // namespace

// Built anew for each visit to the menu, because the offered flags follow the present party and
// notes. Ordering needs more than two members: with two, only one stands behind the hero and there
// is nothing to arrange.
MenuTable TacticsMenuTable() {
  const int members = PartyCount();
  return MenuTable{
      {.key = 1, .pos = MenuColumnRow(1, 450, 122), .text = "戦闘隊形", .starts = TacticsFormation},
      {.key = 2,
       .pos = MenuColumnRow(2, 450, 122),
       .text = "パーティー順",
       .offered = members > 2,
       .starts = TacticsPartyOrder},
      {.key = 3,
       .pos = MenuColumnRow(3, 450, 122),
       .text = "会話",
       .shown = HasMapNotes,
       .offered = members > 1,
       .starts = TacticsConversation},
      {.key = 4,
       .pos = MenuColumnRow(4, 450, 122),
       .text = "情報確認",
       .shown = HasMapNotes,
       .offered = !g_MapNotes.notes.empty(),
       .starts = TacticsInformation},
      {.key = 9, .pos = MenuColumnRow(9, 450, 122), .text = "戻る", .starts = TacticsLeave},
  };
}

void PartyOrderPage() {
  const int members = PartyCount();
  if (members <= 2) return;
  MenuTable menu = PartyMemberMenu();
  // Row 1 is the hero, who keeps slot 0 and cannot be picked.
  menu.SetOffered(1, false);
  // The new order, the hero first.
  int order[PartySlotCount] = {PartyMember(0)};
  int picked = 1;
  SpriteHandle* column[PartySlotCount] = {};
  auto showRow = [&](int row, const char* name) {
    if (column[row] == nullptr) CreateSprite(&column[row]);
    SetSpriteTextAt(column[row], RowFont, name, static_cast<int>(std::strlen(name)), OrderColumnX,
                    122 + 32 * row + 6);
    SetSpritePriority(column[row], OrderPriority);
  };
  showRow(0, menu.Row(1)->text.c_str());
  CaptionWindow(PartyOrderCaption, 0, 0);
  bool cancelled = false;
  // Row keys are party slots plus one. With four members, the picks 3, 2, 4 fill order with the
  // hero and then the members of slots 2, 1 and 3.
  while (picked < members) {
    const int m = PickOption(menu);
    if (m == 9) {
      cancelled = true;
      break;
    }
    // A taken row is no longer offered, which keeps a member from entering the order twice.
    menu.SetOffered(m, false);
    order[picked] = PartyMember(m - 1);
    showRow(picked, menu.Row(m)->text.c_str());
    ++picked;
  }
  // Every member was read into order before the first slot is written, so overwriting one slot
  // cannot lose a member still to be placed.
  if (!cancelled)
    for (int s = 1; s < members; ++s) SetPartySlot(s, order[s]);
  CloseCaptionWindow();
  for (SpriteHandle*& s : column) DestroySprite(&s);
}

void TacticsTask(std::uintptr_t) {
  SetCampTitle(CampTitleCell, TitleText);
  SubScreenState = TacticsMenu;
  SubScreenInnerState = 0;
  for (bool running = true; running;) {
    switch (SubScreenState) {
      case TacticsMenu: SubScreenState = ChooseTacticsMenu(); break;
      case TacticsFormation: FormationPage(); break;
      case TacticsPartyOrder:
        PartyOrderPage();
        SubScreenState = TacticsMenu;
        break;
      case TacticsConversation:
        if constexpr (HasMapNotes) ConversationPage();
        SubScreenState = TacticsMenu;
        break;
      case TacticsInformation:
        if constexpr (HasMapNotes) InformationCheck();
        SubScreenState = TacticsMenu;
        break;
      default: running = false; break;
    }
    // Each page starts from inner state 0, whatever the one before it left there.
    SubScreenInnerState = 0;
  }
  if (CampTitleSprite != nullptr) ClearSpriteText(CampTitleSprite);
}

int StartTacticsScreen(ScreenTaskBlock* block) {
  if (block == nullptr) return 0;
  return StartScreenTask(TacticsTask, block);
}
