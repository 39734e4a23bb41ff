/*
 * Starts a task in place of a camp screen; its body passes the screen's kind and block to the
 * onScreen callback, if one is set, and then ends.
 */
#include "hooks/CampServiceHooks.h"

#include "camp/screen/ScreenTaskBlock.h"

CampServiceAnswers g_CampServiceAnswers;



namespace {


// The screen is a template parameter because the task's single argument is already taken by the
// block.
template <CampStandIn Which>
void StandInBody(std::uintptr_t argument) {
  auto* block = reinterpret_cast<ScreenTaskBlock*>(argument);
  if (g_CampServiceAnswers.onScreen) g_CampServiceAnswers.onScreen(Which, block);
}

}  // namespace

int StartStandInScreen(CampStandIn which, ScreenTaskBlock* block) {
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
