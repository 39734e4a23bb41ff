#include "battle/input/CommandInput.h"

#include <iterator>

#include "battle/input/HitTests.h"
#include "battle/input/MenuFrame.h"
#include "edition/Edition.h"
#include "engine/common/TaskScheduler.h"
#include "engine/input/InputDevice.h"
#include "engine/input/KeyCodes.h"
#include "engine/sound/SoundSystem.h"
#include "ui/hud/FieldHud.h"
#include "ui/SoundEffects.h"

CommandInputState g_CommandInput;

namespace {
int g_Autopilot = 0;

// What gives orders: the digits of the keypad and the top row, the letter
// pad, and the mouse's buttons (Enter only reads the battle's messages).
constexpr int kOrderKeys[] = {96, 97, 98, 99, 100, 101, 102, 103, 104, 105, '0', '1', '2', '3', '4', '5', '6',
                              '7', '8', '9', 'M', 'J', 'K', 'L', 'U', 'I', 'O', LeftButton, RightButton};

// What the input task's idle waits sleep until: the pause no longer pending,
// or, with the pause button up under the autopilot (nothing to poll), a
// player taking over; and always the stop.
bool PauseOverOrStopped(std::uintptr_t) { return !g_CommandInput.pausePending || g_CommandInput.stopRequest; }
bool PlayerOrStopped(std::uintptr_t) { return !g_Autopilot || g_CommandInput.stopRequest; }
}  // namespace

void RunInputMode(int mode) {
  switch (mode) {
    case ModePauseButton: WaitForPauseButton(); break;
    case ModeMainMenu: PromptMainCommand(); break;
    case ModeAllOrders: PromptAllOrders(); break;
    case ModeAttackMethod: PromptAttackMethod(); break;
    case ModeConcentratedTarget: PromptConcentratedTarget(); break;
    case ModeAllWithdraw: PromptAllWithdraw(); break;
    case ModeWhomToOrder: PromptWhomToOrder(); break;
    case ModeUnitOrder: PromptUnitOrder(); break;
    case ModeAttackTarget: PromptAttackTarget(); break;
    case ModeUnitWithdraw: PromptUnitWithdraw(); break;
    case ModeUnitMove: PromptUnitMove(); break;
    case ModeMagic: PromptMagicOrItem(0); break;
    case ModeItem: PromptMagicOrItem(1); break;
    case ModeSettings: RunSettingsInBattle(); break;
    case ModeWhoseBelongings: PromptWhoseBelongings(); break;
    case ModeBelongings: RunBelongingsWindow(); break;
    default:
      // A mode word out of range goes back to the main menu.
      g_CommandInput.inputMode = ModeMainMenu;
      WaitFrames(1);
      break;
  }
}

namespace {
void HideMenuMarkers() {
  HideMemberMarker();
  HidePickMarker();
}
}  // namespace

void SetCommandInputAutopilot(int on) { g_Autopilot = on != 0 ? 1 : 0; }
int CommandInputAutopilot() { return g_Autopilot; }

void PlayMenuChoiceSound() { StartSound(EditionSoundId(ChoiceSound)); }

void StartCommandInput() { StartTask(CommandInputTask, 0, EndCommandInput, 0); }

void StopCommandInput() { g_CommandInput.stopRequest = 1; }

int TakeOrderRequest() {
  const int request = g_CommandInput.pauseRequest;
  if (request == 1) g_CommandInput.pausePending = 0;
  g_CommandInput.pauseRequest = 0;
  return request;
}

int IsOrderInputOpen() { return g_CommandInput.ordersOpen; }

void CommandInputTask(std::uintptr_t) {
  CommandInputState& s = g_CommandInput;
  SetKeysAside(kOrderKeys, static_cast<int>(std::size(kOrderKeys)), OrdersSettlePolls);
  ResetInputWidgets();
  s.stopRequest = 0;
  s.inputMode = ModeMainMenu;
  s.pausePending = 0;
  s.pauseRequest = 1;
  s.ordersOpen = 1;
  for (;;) {
    if (s.pausePending) {
      WaitFramesThenUntil(1, PauseOverOrStopped, 0);
    } else if (s.inputMode == ModePauseButton) {
      s.ordersOpen = 0;
      WaitForPauseButton();
      if (!s.stopRequest) {
        s.ordersOpen = 1;
        s.pausePending = 1;
        s.pauseRequest = 1;
      }
    } else {
      RunInputMode(s.inputMode);
    }
    if (s.stopRequest) {
      ReleaseInputWidgets();
      return;
    }
  }
}

void EndCommandInput(std::uintptr_t) {
  CommandInputState& s = g_CommandInput;
  s.pausePending = 0;
  s.pauseRequest = 0;
  s.ordersOpen = 0;
  // The battle's orders are over: the keys they set aside are everyone's.
  ReleaseKeysAside();
  ReleaseInputWidgets();
  HideHudCaption();
  HideMenuMarkers();
}

// --- the menu frame ------------------------------------------------------------------------

int InputStopped() { return g_CommandInput.stopRequest; }

void BeginMenu(const char* title, const char* caption) {
  if (title != nullptr) SetUpCommandButton(0, LookTitle, NoShortcut, TextTitle, title, 0);
  if (caption != nullptr) ShowHudCaption(caption, 0);
}

void EndMenu(bool chosen) {
  WaitFrames(1);
  ReleaseAllCommandButtons();
  ReleaseAllSubButtons();
  ReleaseAllUnitMarkers();
  ReleaseAllCellHighlights();
  ClearCellCross();
  g_InputWidgets.mainMenuMap = 0;
  HideMenuMarkers();
  if (chosen) PlayMenuChoiceSound();
}

// --- mode 0: the pause button ------------------------------------------------------------------

// The pause button stands in the bar's last place (x 896), not the first:
// the battle's messages show in the caption bar that starts at x 24 on the
// bar's own line while the turns run, and a message would need some 100
// bytes to reach the last place, so the button's label and a message never
// print over each other.
void WaitForPauseButton() {
  constexpr int Row = CommandButtonCount - 1;
  HideHudCaption();
  HideSubButtonPanel();
  SetUpCommandButton(Row, LookNormal, 0, TextNormal, "再指令", 0);
  bool pressed = false;
  int remembered = FreeRow;
  while (!InputStopped()) {
    if (!g_Autopilot) {
      const int mode = InputControlMode();
      if (mode != 0 && IsButtonShortcutTriggered(Row)) pressed = true;
      if (!pressed && mode != 1) {
        if (KeyTriggered(RightButton) || (remembered == Row && IsButtonClicked(Row))) pressed = true;
        remembered = IsButtonHovered(Row) ? Row : FreeRow;
        SetCommandButtonLook(Row, remembered == Row ? LookHighlighted : LookNormal,
                             remembered == Row ? TextHighlighted : TextNormal);
      }
    }
    if (pressed) break;
    if (g_Autopilot) WaitFramesThenUntil(1, PlayerOrStopped, 0);
    else WaitFrames(1);
  }
  EndMenu(pressed);
  if (pressed) g_CommandInput.inputMode = ModeMainMenu;
}
