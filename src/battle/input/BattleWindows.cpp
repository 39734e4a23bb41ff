// The two full-screen windows the command input opens over the battle: the
// settings (mode 13) and a member's belongings (mode 15).

#include "battle/input/HitTests.h"
#include "battle/input/MenuFrame.h"
#include "battle/input/OrderWrites.h"
#include "battle/scenes/MapScenes.h"
#include "battle/state/BattleState.h"
#include "camp/screen/ScreenTaskBlock.h"
#include "camp/settings/SettingsScreen.h"
#include "engine/input/InputDevice.h"
#include "engine/input/KeyCodes.h"
#include "engine/text/PolygonStyles.h"
#include "field/hud/FieldHud.h"
#include "battle/windows/BattleWindowRequests.h"

namespace {

CommandInputState& S() { return g_CommandInput; }

void HideField() {
  HideHudCaption();
  SetHudModeA1();
  SetHudModeB4();
  RequestHideField();
  WaitFrames(1);
}

void ShowField() {
  SetHudModeA2();
  SetHudModeB3();
  RequestShowField();
  WaitFrames(1);
}
}  // namespace

void RunSettingsInBattle() {
  HideField();
  ScreenTaskBlock block{};
  block.RemoveTitleOnEnd = 1;
  block.Running = 1;
  block.Mode = 1;
  block.ResultCode = -1;
  if (StartSettingsScreen(&block))
    while (block.Running && !InputStopped()) WaitFrames(1);
  ShowField();
  S().inputMode = ModeMainMenu;
}

void RunBelongingsWindow() {
  int pos = S().unitPos;
  int slot = SlotOfListPos(pos);
  if (slot == NoSlot || slot >= FirstGroupSlot || Unit(slot)->fighter == nullptr) {
    S().inputMode = ModeWhoseBelongings;
    WaitFrames(1);
    return;
  }
  HideField();
  ShowMemberMarker(PolygonStyleGreen, pos);
  BelongingsCheckRequest request;
  request.member = Unit(slot)->fighter;
  request.running = 1;
  if (StartBelongingsCheck(&request)) {
    int remembered = -1;
    while (request.running && !InputStopped()) {
      // With the mouse alone another member is chosen by the portrait,
      // moved up above the window.
      if (InputControlMode() == 0) {
        const int p = PortraitAtPointRaised(GetMouseX(), GetMouseY());
        if (IsPartyListPos(p) && p != pos && SlotOfListPos(p) != NoSlot) {
          ShowPickMarker(PolygonStyleRed, p);
          if (remembered == p && KeyTriggered(LeftButton)) {
            pos = p;
            slot = SlotOfListPos(p);
            request.member = Unit(slot)->fighter;
            request.switchRequest = 1;
            ShowMemberMarker(PolygonStyleGreen, pos);
            HidePickMarker();
            remembered = -1;
          } else {
            remembered = p;
          }
        } else {
          HidePickMarker();
          remembered = -1;
        }
      }
      WaitFrames(1);
    }
  }
  HidePickMarker();
  HideMemberMarker();
  ShowField();
  S().unitPos = pos;
  S().inputMode = ModeWhoseBelongings;
}
