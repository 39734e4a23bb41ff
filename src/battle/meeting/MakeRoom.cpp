// Sending a member away over the battle field so that a newcomer can join
// a full party: the camp's dismissal screen runs with the field hidden.

#include "battle/backdrop/Backdrop.h"
#include "battle/effects/BattleEffects.h"
#include "battle/meeting/MeetGroup.h"
#include "battle/meeting/MeetRules.h"
#include "battle/sprites/UnitSprites.h"
#include "camp/dismiss/DismissTask.h"
#include "engine/common/TaskScheduler.h"
#include "world/state/SceneWords.h"
#include "ui/hud/FieldHud.h"
#include "world/records/CharaRecord.h"
#include "world/state/Party.h"

namespace {
constexpr int PlainSpokenTrait = 2;
// The answer after "はい" stands in the message window over the party
// panels of the status display's mode 3 (the battle's).
constexpr int BattleMessageKind = 1;

void HideFieldForDismissal() {
  HideAllUnitSprites();
  HideBattlefield();
  HideEffectSprites();
  HideHudCaption();
  SetHudModeA1();
  SetHudModeB4();
}

void ShowFieldAfterDismissal() {
  RedrawBattlefield();
  ShowAllUnitSprites();
  RestoreEffectSprites();
  SetHudModeA2();
  SetHudModeB3();
}

// The protest of the member asked to go, null for none: in a town, and for
// a member who does not speak (the screen answers with crosses).
const char* ProtestOf(int partySlot) {
  const UnitRecord* u = GetPartySlotUnit(partySlot);
  if (u == nullptr || LocationKind == LocationTown || !MeetSpeaks(*u)) return nullptr;
  if (LocationKind == LocationDungeon && UnitSex(*u) == SexFemale && (TplByte(*u, tpl::Personality) & PlainSpokenTrait) == 0)
    return PartingLineInDungeon();
  return PartingLineOnMap();
}

bool ScreenChoosing(std::int32_t state) { return state == camp::DismissChoosing || state == camp::DismissConfirming; }

// Runs the screen to its end; 1 when a member left. withProtest: the
// member asked to go says its protest should it refuse.
int RunDismissalScreen(bool withProtest) {
  std::int32_t state = camp::DismissEnded;
  std::int32_t chara = -1;
  std::int32_t slot = camp::DismissSlotUnwritten;
  camp::DismissBlock block{&state, &chara, &slot, BattleMessageKind, 1, nullptr};
  HideFieldForDismissal();
  WaitFrames(1);
  if (!camp::StartDismissCompanion(&block)) {
    ShowFieldAfterDismissal();
    return 0;
  }
  bool fieldShown = false;
  for (;;) {
    while (ScreenChoosing(state)) WaitFrames(1);
    if (state != camp::DismissTalking) break;
    // The member chosen answers over the field, which comes back behind it.
    block.refusal = withProtest ? ProtestOf(FindPartySlot(chara)) : nullptr;
    ShowFieldAfterDismissal();
    fieldShown = true;
    while (state == camp::DismissTalking) WaitFrames(1);
    if (!ScreenChoosing(state)) break;
    // It refused and stays: the choice starts again over the hidden field.
    HideFieldForDismissal();
    fieldShown = false;
  }
  while (slot == camp::DismissSlotUnwritten) WaitFrames(1);
  if (!fieldShown) ShowFieldAfterDismissal();
  WaitFrames(1);
  return state == camp::DismissEnded && slot >= 0 ? 1 : 0;
}
}  // namespace

int MakeRoomByDismissal() { return RunDismissalScreen(true); }

int BattleFieldDismissal() { return RunDismissalScreen(false); }
