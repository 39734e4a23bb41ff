/*
 * Holds one message request with its text and result in file-level state, so that a script can
 * show, wait on, close and reshow its window through separate calls. Closing leaves the request
 * and text in place, which is what lets the last message come back after another screen. The
 * question and the caption run their own waits and return once the player has answered.
 */
#include "event/screens/ScriptScreens.h"

#include <string>

#include "engine/common/TaskScheduler.h"
#include "event/screens/ProfilePanel.h"
#include "world/records/GameHeader.h"
#include "world/state/OptionValues.h"
#include "ui/menu/MenuTable.h"
#include "ui/SpeechStyle.h"
#include "ui/caption/CaptionWindow.h"
#include "ui/menu/ChooseFamily.h"
#include "ui/menu/MenuCells.h"
#include "ui/menu/MenuHighlight.h"
#include "ui/menu/MenuHover.h"
#include "ui/menu/MenuTypes.h"
#include "ui/menu/MenuWaits.h"
#include "ui/menu/RowDrawers.h"
#include "ui/message/MessageWindow.h"

namespace {

constexpr const char* TwoOptionKeys = "12";
constexpr const char* CancelKeys = "129";
constexpr int TwoOptionY = 463;
constexpr int PickCancel = 9;

MessageRequest g_ScriptMessage;
std::string g_messageText;
int g_messageResult = 0;
bool g_messageOpen = false;

}  // namespace

void ShowScriptMessage(int kind, int speaker, int sizeFlag, const char* text) {
  g_messageText = text != nullptr ? text : "";
  InitMessageRequest(&g_ScriptMessage, kind, speaker, sizeFlag, g_messageText.c_str(), 0, 0, 1, &g_messageResult);
  g_messageOpen = ShowMessage(&g_ScriptMessage) != 0;
}

ScriptMessageShown LastScriptMessage() {
  return ScriptMessageShown{g_ScriptMessage.kind, g_ScriptMessage.speaker, g_ScriptMessage.size, g_messageText.c_str()};
}

void ReshowScriptMessage() {
  if (g_messageText.empty()) return;
  g_messageOpen = ShowMessage(&g_ScriptMessage) != 0;
}

// The flag says a script message was shown; the window is asked as well, so one that has gone
// meanwhile no longer counts.
int IsScriptMessageOpen() { return g_messageOpen && IsMessageWindowOpen() ? 1 : 0; }

void CloseScriptMessage() {
  if (IsScriptMessageOpen()) SetMessageHold(0);
  g_messageOpen = false;
  WaitFrames(1);
  FreeSpeechText();
  HideProfilePanel();
}

void WaitScriptKey() {
  if (IsScriptMessageOpen()) {
    SetMessageWait(2, 0);
    // The wait ends when the result turns 0 or the window goes, so a window closed some other way
    // does not hold the task here.
    SetMessageHold(0);
    while (g_messageResult != 0 && IsMessageWindowOpen()) WaitFrames(1);
  } else {
    WaitKeyOrFrames(0);
  }
  CloseScriptMessage();
}

void ReadOpenScriptMessage() {
  if (IsScriptMessageOpen()) WaitForKey(0, 2, 0, nullptr);
}

int AskTwoOptions(int low, int allowCancel) {
  const int y = low != 0 ? LowOptionRowY : TwoOptionY;
  const MenuTable menu = YesNoMenu(y);
  const RowPos* rows = menu.Positions();
  const char* const* texts = menu.Texts();
  const int mode = OptionControlMode();
  const char* keys = allowCancel != 0 && (mode == 0 || mode == 2) ? CancelKeys : TwoOptionKeys;
  DrawOptionMenuTexts(TwoOptionKeys, rows, texts, AnswerRowPriority);
  int choice = PickNone;
  for (;;) {
    const int hovered = ChooseOption(keys, rows, texts, nullptr);
    choice = MapKeyToOption(keys, hovered, 0);
    // Comparing keys by address works because it was assigned from one of the two constants. The 9
    // is accepted only when it was offered, and it has no drawn row, since the menu is drawn with
    // TwoOptionKeys.
    if (choice == 1 || choice == 2 || (choice == PickCancel && keys == CancelKeys)) break;
    WaitFrames(1);
  }
  ClearOptionRows();
  CloseMenuWindow();
  return choice;
}

void ShowCaptionKey(const char* text, int low) {
  CaptionWindow(text, low != 0 ? CaptionStyleLow : 0, CaptionTextX);
  WaitForKey(0, 0, 0, nullptr);
  CloseCaptionWindow();
}
