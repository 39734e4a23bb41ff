/*
 * Resets the task scheduler before the records start, and kills all tasks before they stop.
 */
#include "program/ProgramRecords.h"

#include "engine/common/TaskScheduler.h"
#include "shell/PersistentData.h"

void OpenProgramRecords() {
  ResetTaskScheduler();
  StartGameRecords();
}

void CloseProgramRecords() {
  KillAllTasks();
  StopGameRecords();
}
