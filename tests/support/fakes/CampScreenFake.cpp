// The camp's starts as the tests link them: the camp's own screens, or the
// scripted camp and the stand-in sub-screens the answers ask for.

#include "support/fakes/CampScreenFake.h"

#include "camp/map/MapScreen.h"
#include "world/state/SceneWords.h"

// Sends each camp start either to the camp's own screen or to a test's substitute, chosen by two
// separate switches. With scripted set, the whole camp finishes inside the start call and no task
// is made; with standIns set, chosen sub-screens still run as tasks, whose body calls onScreen.
CampHookAnswers g_CampHookAnswers;
CampServiceAnswers g_CampServiceAnswers;

namespace {

int ScriptedCampScreen(ScreenTaskBlock* block) {
  ++g_CampHookAnswers.campsOpened;
  block->ResultCode = g_CampHookAnswers.resultCode;
  block->ResultArg = g_CampHookAnswers.resultArgument;
  // -2 marks "leave alone", so -1 or 0 is still written through to NextScene.
  if (g_CampHookAnswers.nextScene != -2) NextScene = g_CampHookAnswers.nextScene;
  if (g_CampHookAnswers.gameOver) GameOverPending = 1;
  block->Running = 0;
  return 1;
}

// The task body gets just the block's address, so the template argument carries which screen it
// stands for.
template <CampStandIn Which>
void StandInBody(std::uintptr_t argument) {
  auto* block = reinterpret_cast<ScreenTaskBlock*>(argument);
  if (g_CampServiceAnswers.onScreen) g_CampServiceAnswers.onScreen(Which, block);
}

// 1 when the stand-in's task started.
int StartStandInScreen(CampStandIn which, ScreenTaskBlock* block) {
  // A refused start also clears Running, so the block does not look like an open screen.
  if (g_CampServiceAnswers.refuseStart) {
    block->Running = 0;
    return 0;
  }
  switch (which) {
    case CampStandIn::Tactics: return StartScreenTask(StandInBody<CampStandIn::Tactics>, block);
    case CampStandIn::Settings: return StartScreenTask(StandInBody<CampStandIn::Settings>, block);
    case CampStandIn::Map: return StartScreenTask(StandInBody<CampStandIn::Map>, block);
    default: return StartScreenTask(StandInBody<CampStandIn::TravelRecord>, block);
  }
}

}  // namespace

int StartCampScreen(ScreenTaskBlock* block) {
  if (g_CampHookAnswers.scripted) return ScriptedCampScreen(block);
  return StartScreenTask(CampScreen, block);
}

int StartCampSubScreen(int screen, ScreenTaskBlock* block) {
  if (g_CampServiceAnswers.standIns) {
    if (screen == CampTacticsScreen) return StartStandInScreen(CampStandIn::Tactics, block);
    if (screen == CampSettingsScreen) return StartStandInScreen(CampStandIn::Settings, block);
    if (screen == CampTravelRecordScreen) return StartStandInScreen(CampStandIn::TravelRecord, block);
  }
  // Other screens come here even with standIns set; screen indexes the table unchecked, so it must
  // be a valid entry.
  return CampSubScreenStarters[screen](block);
}

int StartCampMapScreen(ScreenTaskBlock* block) {
  return g_CampServiceAnswers.standIns ? StartStandInScreen(CampStandIn::Map, block) : StartMapScreen(block);
}
