#pragma once
// The field's automatic save after anything that changed the world; the
// standard edition has none. A save the game makes on its own that fails
// (an autosave, the checkpoint before the trip to the second world) is told
// on the field as soon as play is back there: a player who trusts it must
// not close the game on a save that was never written. One caption tells
// the failures since the last one told, with the cause of the last.

#include <string>

struct SaveFailure;

void FieldAutoSave();
// Notes a save of the game's own that failed, for the field to tell. With
// no field running nothing is shown (standard error has said it).
void NoteFailedFieldSave(const SaveFailure& failure);
// The caption of the failed saves noted since the last one told, when there
// are any. Runs in the field main task, which holds the record of them.
void TellFailedFieldSaves();
// A failed save's caption (SaveFailedCaption) over the field until a key or
// the message time. The quick-save key ends it and is the field's: the save
// it asks for is made (or fails and says so) like any other.
void ShowFailedFieldSaveCaption(const std::string& caption);

// The failed saves not yet told; the field main task keeps it on its stack,
// so that a field ended or killed leaves nothing for the next one to tell.
struct FailedFieldSaves {
  int count = 0;
  std::string caption;  // the last one's
};
