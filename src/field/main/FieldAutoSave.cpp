/*
 * Carries the news of a save that failed inside a field step to the end of that step: the failure
 * is counted in the record the field main task holds, and one caption then tells them together
 * before the field takes input again.
 */
#include "field/main/FieldAutoSave.h"

#include "edition/Edition.h"
#include "engine/common/WorkingState.h"
#include "engine/input/InputDevice.h"
#include "field/input/FieldInput.h"
#include "shell/save/SaveGame.h"
#include "ui/caption/CaptionWindow.h"
#include "ui/menu/MenuWaits.h"
#include "ui/message/MessageWindow.h"

namespace {

// Passes the quick-save key on from a failed save's caption: down now, it
// is read by the field as it is let go.
int QuickSaveKeyDown() { return HasQuickSave && KeyHeld(fieldkey::F5) ? 1 : 0; }

}  // namespace

void FieldAutoSave() {
  if constexpr (HasAutoSave) {
    SaveFailure failure;
    if (AutoSave(&failure) < 0) NoteFailedFieldSave(failure);
  }
}

void NoteFailedFieldSave(const SaveFailure& failure) {
  if (FailedFieldSaves* failed = WorkingState<FailedFieldSaves>::Open()) {
    ++failed->count;
    failed->caption = SaveFailedCaption(failure);
  }
}

// The record is emptied before the caption is shown, because the caption waits over several frames
// and a failure noted meanwhile has to stay for the next call.
void TellFailedFieldSaves() {
  FailedFieldSaves* failed = WorkingState<FailedFieldSaves>::Open();
  if (failed == nullptr || failed->count == 0) return;
  failed->count = 0;
  const std::string caption = std::move(failed->caption);
  failed->caption.clear();
  ShowFailedFieldSaveCaption(caption);
}

void ShowFailedFieldSaveCaption(const std::string& caption) {
  CaptionWindow(caption.c_str(), CaptionStyleLow, 0);
  WaitForKeyOrPassOn(GetMessageWaitFrames(), 0, 0, CaptionLastTile(), QuickSaveKeyDown);
  CloseCaptionWindow();
}
