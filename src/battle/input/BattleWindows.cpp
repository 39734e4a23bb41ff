// The two full-screen windows the command input opens over the battle: the
// settings (mode 13) and a member's belongings (mode 15).

#include "battle/input/HitTests.h"
#include "battle/input/MenuFrame.h"
#include "battle/input/OrderWrites.h"
#include "battle/scenes/MapScenes.h"
#include "battle/state/BattleState.h"
#include "camp/settings/SettingsScreen.h"
#include "engine/input/InputDevice.h"
#include "engine/input/KeyCodes.h"
#include "engine/text/PolygonStyles.h"
#include "ui/hud/FieldHud.h"
#include "battle/windows/BattleWindowRequests.h"

// The HUD modes change before the hide is requested, and the one-frame wait lets the other tasks
// run before the caller opens its window. ShowFieldAfterWindow undoes this, so a path that calls
// one must reach the other.
void HideFieldForWindow() {
  HideHudCaption();
  SetHudModeA1();
  SetHudModeB4();
  RequestHideField();
  WaitFrames(1);
}

void ShowFieldAfterWindow() {
  SetHudModeA2();
  SetHudModeB3();
  RequestShowField();
  WaitFrames(1);
}

// A screen that cannot start skips the wait, but the field still comes back and the main menu
// follows.
void RunSettingsInBattle() {
  HideFieldForWindow();
  ScreenTaskBlock block{};
  block.RemoveTitleOnEnd = 1;
  block.Running = 1;
  block.Mode = 1;
  block.ResultCode = -1;
  if (StartSettingsScreen(&block))
    while (block.Running && !InputStopped()) WaitFrames(1);
  ShowFieldAfterWindow();
  g_CommandInput.inputMode = ModeMainMenu;
}

void RunBelongingsWindow() {
  int pos = g_CommandInput.unitPos;
  int slot = SlotOfListPos(pos);
  // An empty position, a group's slot or a unit without a fighter goes back to the choice before
  // anything is hidden. The wait still gives up a frame, so the input task's loop cannot spin
  // between modes without yielding.
  if (slot == NoSlot || slot >= FirstGroupSlot || Unit(slot)->fighter == nullptr) {
    g_CommandInput.inputMode = ModeWhoseBelongings;
    WaitFrames(1);
    return;
  }
  HideFieldForWindow();
  ShowMemberMarker(PolygonStyleGreen, pos);
  BelongingsCheckRequest request;
  request.member = Unit(slot)->fighter;
  request.running = 1;
  if (StartBelongingsCheck(&request)) {
    // Switching takes two passes over the same portrait. With pos 0 and the mouse on portrait 2,
    // the first pass marks it and stores 2; a left click on a later pass makes pos 2. Leaving the
    // portrait resets this to -1.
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
            // The new member and this flag are both set before the next WaitFrames, so no other
            // task runs between them.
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
  ShowFieldAfterWindow();
  // Hands back the member shown last, who may differ from the one the window opened with.
  g_CommandInput.unitPos = pos;
  g_CommandInput.inputMode = ModeWhoseBelongings;
}
