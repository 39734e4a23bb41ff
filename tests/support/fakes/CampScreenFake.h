#pragma once
// The camp's starts as the tests link them in place of the camp's
// (src/camp/screen/CampStarts.cpp). By default they open the camp's own
// screens; the answers below let the tests script them instead.

#include <cstdint>
#include <functional>

#include "camp/screen/CampScreen.h"
#include "camp/screen/ScreenTaskBlock.h"

// With `scripted` set, StartCampScreen does not open the camp: it ends at
// once with these answers (tests of the field set it).
struct CampHookAnswers {
  int scripted = 0;
  int resultCode = -1;
  int resultArgument = 0;
  int nextScene = -2;       // written to NextScene when the camp closes (-2: left alone)
  int gameOver = 0;         // the camp raises game over
  int campsOpened = 0;
};
extern CampHookAnswers g_CampHookAnswers;

// With standIns set, the camp's tactics, settings and travel-record entries
// and the map screen it opens after a warp start a stand-in task that runs
// onScreen and ends at once, so a test can make a sub-screen leave any
// result behind.
enum class CampStandIn { Tactics, Settings, TravelRecord, Map };

struct CampServiceAnswers {
  int standIns = 0;
  // Runs inside each stand-in screen's task before it ends.
  std::function<void(CampStandIn, ScreenTaskBlock*)> onScreen;
  // A stand-in whose task refuses to start.
  int refuseStart = 0;
};
extern CampServiceAnswers g_CampServiceAnswers;
