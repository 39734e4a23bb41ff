#include "hooks/CampServiceHooks.h"

#include "camp/screen/ScreenTaskBlock.h"

CampServiceAnswers g_CampServiceAnswers;

int PostTrigger105(int value) {
  ++g_CampServiceAnswers.trigger105Calls;
  g_CampServiceAnswers.lastTrigger105Value = value;
  return g_CampServiceAnswers.trigger105Taken;
}

void CheckAwayMail() { ++g_CampServiceAnswers.awayMailChecks; }

namespace {


template <CampStandIn Which>
void StandInBody(std::uintptr_t argument) {
  auto* block = reinterpret_cast<ScreenTaskBlock*>(argument);
  if (g_CampServiceAnswers.onScreen) g_CampServiceAnswers.onScreen(Which, block);
}

template <CampStandIn Which>
int StartStandIn(ScreenTaskBlock* block) {
  if (g_CampServiceAnswers.refuseStart) return 0;
  return StartScreenTask(StandInBody<Which>, block);
}

}  // namespace

int StartTacticsScreen(ScreenTaskBlock* b) { return StartStandIn<CampStandIn::Tactics>(b); }
int StartSettingsScreen(ScreenTaskBlock* b) { return StartStandIn<CampStandIn::Settings>(b); }
int StartTravelRecord(ScreenTaskBlock* b) { return StartStandIn<CampStandIn::TravelRecord>(b); }

void QuestItemHook(int, std::int32_t) {}
void QuestItemUnequipHook(int, std::int32_t) {}

void AfterLetterRead(std::int32_t) { ++g_CampServiceAnswers.lettersRead; }

void ReactToMemberChange(int, int) {}
