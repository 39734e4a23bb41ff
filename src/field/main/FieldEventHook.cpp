/*
 * Holds the field main task after a step in the main world until the event page that took a
 * trigger is done.
 */
#include "field/main/FieldEventHook.h"

#include "engine/common/TaskScheduler.h"
#include "engine/input/InputDevice.h"
#include "event/runtime/EventTriggers.h"
#include "event/slots/EventSlotTask.h"
#include "field/main/FieldAction.h"
#include "field/main/FieldWait.h"
#include "field/view/FieldView.h"
#include "world/records/WorldRecord.h"
#include "world/tables/GameTables.h"

void FieldEventStepHook() {
  if (WorkingWorldIndex() != 0) return;
  // An arrival's trigger still pending skips the step's own hook and trigger, so one wait serves
  // one page.
  if (EventRunPending == 0 && g_FieldAction.moved != 0) {
    if (RunEventStepHook()) WaitFrames(1);
    EventRunPending = PostStepTrigger();
  }
  if (EventRunPending == 0) return;
  HideFieldView();
  WaitWhile([] { return EventCommandsIdle() == 0; });
  // The key that closed the event's last line is the event's.
  ClaimKeys();
  ShowFieldView();
  EventRunPending = 0;
}
