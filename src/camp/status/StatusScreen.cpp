/*
 * Runs the status page as a task: the title is drawn, one key string decides which members can be
 * picked, and a single StatusPanel is refilled in place for each pick. The menu row and the party
 * panels feed the same loop, where 1 to 5 selects a slot and 9 leaves. The menu, pick marker and
 * title text are not part of the panel, so the task clears each with its own call at the end.
 */
#include "camp/status/StatusScreen.h"

#include <cstring>

#include "camp/screen/CampTitle.h"
#include "camp/screen/CampWords.h"
#include "camp/screen/ScreenTaskBlock.h"
#include "camp/status/StatusPanel.h"
#include "engine/display/CellTable.h"
#include "engine/display/SpriteHandle.h"
#include "engine/text/PolygonStyles.h"
#include "ui/menu/MenuTable.h"
#include "ui/hud/FieldHud.h"
#include "ui/common/KeyString.h"
#include "ui/menu/ChooseFamily.h"
#include "ui/menu/MenuHighlight.h"
#include "ui/menu/MenuHover.h"
#include "ui/menu/RowDrawers.h"
#include "world/state/Party.h"

namespace {

constexpr int TitleTextY = 60;

// The members' panels are picked as options 1 to 5 beside this one row.
const MenuTable kStatusMenu{{.key = 9, .pos = {504, 520}, .text = BackText}};

void ShowStatusTitle() {
  if (CampTitleSprite == nullptr) CreateSprite(&CampTitleSprite);
  PlaceSprite(CampTitleSprite, EditionCell(StatusTitleCell), CampTitleX, CampTitleY, CampTitlePriority);
  // Centres the title on x 512, counting 8 pixels per byte of text: 4 bytes would start at 496.
  const int x = 512 - 4 * static_cast<int>(std::strlen(StatusTitleText));
  SetSpriteTextAt(CampTitleSprite, 0, StatusTitleText, static_cast<int>(std::strlen(StatusTitleText)), x, TitleTextY);
  SubScreenState = 0;
  SubScreenInnerState = 0;
}

void StatusScreenTask(std::uintptr_t) {
  ShowStatusTitle();
  // The members present, then cancel.
  char keys[KeyStringCapacity] = {};
  // A key is the slot plus one, so an absent member leaves a gap: with slots 0 and 2 filled the
  // keys are 1 and 3.
  for (int slot = 0; slot < PartySlotCount; ++slot)
    if (PartyMember(slot) != 0xffff && GetPartyUnit(slot) != nullptr) KeyStringAdd(keys, slot + 1, KeyStringCapacity);
  KeyStringAdd(keys, 9, KeyStringCapacity);
  DrawOptionMenu(kStatusMenu.Shown(), "", kStatusMenu.Positions(), kStatusMenu.Texts());
  // The members' panels are rows 1 to 5: with the keys each shows its digit.
  DrawMemberKeyHints(keys, 2);

  StatusPanel panel;
  CreateStatusPanel(&panel);
  FillStatusPanel(&panel, 0);
  ShowPickMarker(PolygonStyleGreen, 0);
  WaitFrames(1);
  for (;;) {
    const int hovered = ChooseOption(keys, kStatusMenu.Positions(), kStatusMenu.Texts(), nullptr);
    int choice = MapKeyToOption(keys, hovered, 0);
    // The party panels are asked only when the menu row gave nothing, so one pass handles one
    // choice.
    if (choice == PickNone) choice = ChooseMemberPanel(keys, 0);
    if (choice == 9) break;
    if (choice >= 1 && choice <= PartySlotCount) {
      FillStatusPanel(&panel, choice - 1);
      ShowPickMarker(PolygonStyleGreen, choice - 1);
    }
    WaitFrames(1);
  }
  FreeStatusPanel(&panel);
  ClearOptionRows();
  CloseMenuWindow();
  HidePickMarker();
  SetHudModeB4();
  ClearSpriteText(CampTitleSprite);
  WaitFrames(1);
}

}  // namespace

int StartStatusScreen(ScreenTaskBlock* block) { return StartScreenTask(StatusScreenTask, block); }
