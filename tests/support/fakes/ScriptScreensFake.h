#pragma once
// The camp's tidy and dismissal screens as the tests link them in place of
// the camp's starts (src/camp/dismiss/ScriptScreenStarts.cpp). By default
// they open the camp's own screens; the answers below let the tests script
// them instead and count the calls.

#include "camp/dismiss/ScriptScreens.h"

struct ScriptServiceAnswers {
  int scripted = 0;          // 1: the tidy and dismissal answers below stand in for the camp's screens
  int tidyAccepted = 0;      // the tidy prompt's answer
  int dismissSlot = -1;      // the party slot the dismissal screen sends away (-1 cancel)
  int dismissCancels = 0;    // cancel this many times before dismissSlot is honoured
  // Counts of the calls.
  int tidyScreens = 0;
  int dismissScreens = 0;
};
extern ScriptServiceAnswers g_ScriptServiceAnswers;

// The field's tidy prompt over a full bag.
struct FieldLifeHookAnswers {
  // 1: the tidy prompt is scripted (tidyDiscards) instead of the camp's.
  int tidyScripted = 0;
  // What the scripted tidy prompt does: 0 declines, 1 throws away the newest item.
  int tidyDiscards = 0;
  // Counts.
  int tidyPrompts = 0;
};
extern FieldLifeHookAnswers g_FieldLifeHookAnswers;
