#include "field/main/FieldAutoSave.h"

#include "edition/Edition.h"
#include "engine/common/WorkingState.h"
#include "shell/save/SaveGame.h"
#include "ui/caption/CaptionWindow.h"
#include "ui/menu/MenuWaits.h"
#include "ui/message/MessageWindow.h"

void FieldAutoSave() {
  if constexpr (HasAutoSave) {
    if (AutoSave() < 0) NoteFailedFieldSave();
  }
}

void NoteFailedFieldSave() {
  if (FailedFieldSaves* failed = WorkingState<FailedFieldSaves>::Open()) ++failed->count;
}

void TellFailedFieldSaves() {
  FailedFieldSaves* failed = WorkingState<FailedFieldSaves>::Open();
  if (failed == nullptr || failed->count == 0) return;
  failed->count = 0;
  ShowFieldSaveCaption(SaveFailedText);
}

void ShowFieldSaveCaption(const char* text) {
  CaptionWindow(text, CaptionStyleLow, 0);
  WaitForKey(GetMessageWaitFrames(), 0, 0, CaptionLastTile());
  CloseCaptionWindow();
}
