// The after-move sequence and the order of the step checks.

#include "field/life/StepChecks.h"

#include "world/state/SceneWords.h"
#include "event/story/TripScenes.h"
#include "field/life/MapUnits.h"
#include "field/life/StepResult.h"
#include "field/main/FieldAction.h"
#include "field/main/FieldAutoSave.h"
#include "field/main/FieldEventHook.h"
#include "field/main/FieldMain.h"
#include "field/main/FieldWait.h"
#include "field/nav/Navigation.h"
#include "event/story/Occurrences.h"
#include "field/view/FieldView.h"
#include "event/story/SageQuestServices.h"
#include "world/records/GameHeader.h"
#include "event/letters/AwayLetters.h"
#include "world/letters/Letters.h"
#include "world/maps/WorldTiles.h"
#include "world/records/WorldRecord.h"
#include "world/state/ScenarioFlags.h"
#include "world/tables/GameTables.h"

namespace {
// Runs what follows a step in a fixed order: the checks of the cell, the main world's hooks, the
// map units, then companions and the look around. Results travel as the codes of StepResult.h, and
// a final target, a move elsewhere or a game over ends the sequence early. When the party was
// pushed, the cell checks run again on its new cell until they report something else.
// GameOverPending is shared with the called checks, so it is tested again after calls that may set
// it.
bool Stops(int r) { return r == StepFinalTarget || r == StepMovedAway || GameOverPending; }

void NewFloorIfMoved(int r) {
  if (r == StepMovedAway && LocationKind == LocationDungeon) {
    g_FieldAction.code = ChangeFloorCode;
    DoLocationChange();
  }
}

// A push re-runs the checks on the new cell until they stop pushing.
int AfterPush() {
  int r = StepPushed;
  while (r == StepPushed && !GameOverPending) {
    // StepChecks skips the cell checks when this is 0, so it must be set before the re-run for the
    // new cell to be examined.
    g_FieldAction.moved = 1;
    r = RerunStepChecks();
    NewFloorIfMoved(r);
  }
  return r;
}

// An encounter's result, with the re-runs after a push; true when the
// sequence stops.
bool EncounterStops(int r) {
  if (r == StepPushed) r = AfterPush();
  return r == StepFinalTarget || r == StepMovedAway || r == StepGameOver || GameOverPending;
}

}  // namespace

void AfterMove() {
  ++g_FieldLifeCounters.afterMoves;
  unsigned char r1 = 0;
  StepChecks(&r1);
  int r2 = StepNothing;
  NewFloorIfMoved(r1);
  if (r1 == StepPushed) r2 = AfterPush();
  if (Stops(r1) || Stops(r2) || r1 == StepGameOver || r2 == StepGameOver) return;

  int mail = 0;
  // Read only now because a push above sets the flag, which makes the hooks treat the pushed party
  // as having moved.
  const bool moved = g_FieldAction.moved != 0;
  if (WorkingWorldIndex() == 0) {
    FieldEventStepHook();
    if (GameOverPending) return;
    RunStepOccurrences(moved);
    std::int32_t letter = -1;
    if (moved && LocationKind == LocationWorldMap && TryReceiveLetter(&letter)) BirdLetterDelivery(letter);
    if (moved) {
      OtherWorldReturnCheck();
      QuestReturnCheck();
      mail = CheckAwayMail();
    }
  }
  if (SummoningPrologueShown() == 0) {
    RunSummoning();
    FieldAutoSave();
  }
  // Mail that arrived suppresses encounters for this step. Contact is tested before the units
  // move, so one already touching the party is met first.
  if (mail == 0 && g_FieldAction.moved && LocationKind != LocationTown) {
    if (EncounterStops(ContactCheck())) return;
    if (EncounterStops(MoveUnitsAndContact())) return;
  }
  if (g_FieldAction.moved) {
    CompanionLeaveCheck();
    LookAround();
  }
}

int StepChecks(unsigned char* result) {
  *result = StepNothing;
  if (g_FieldAction.moved) {
    WorldCellCheck();
    int r = PitCheck();
    // Each check runs only while the earlier ones found nothing, so a fall or warp keeps the traps
    // and chests of the old cell from acting.
    if (r == StepNothing) r = WarpCheck();
    if (r == StepNothing) r = TrapCheck();
    if (r == StepNothing) {
      r = ChestAndTargetCheck();
      if (r != StepNothing && !GameOverPending) {
        if (r == StepFinalTarget) NextScene = CurrentScene = SceneEnding;
        if (r == StepOtherWorldGoal) OtherWorldGoalReached();
      }
    }
    if (r == StepNothing) {
      const int g1 = GuardianContactCheck();
      const int g2 = GameOverPending ? StepNothing : SecondWorldGuardianCheck();
      // Guardian results count only when the game is over, the first one taking precedence;
      // otherwise the step goes on as if nothing had happened.
      r = GameOverPending ? (g1 != StepNothing ? g1 : g2) : StepNothing;
    }
    *result = static_cast<unsigned char>(r);
  }
  if (WorkingWorldIndex() == 0) SeaPassageLook();
  return *result;
}

int RerunStepChecks() {
  unsigned char r = 0;
  return StepChecks(&r);
}

void SeaPassageLook() {
  if (!IsSiteFlagSet(SiteFlagSeaPassage)) return;
  const int x = g_GameHeader.questCell[0];
  const int y = g_GameHeader.questCell[1];
  if (!g_World.OnMap(x, y)) return;
  // Compared on every call, so the blocked look comes back by itself once the month no longer
  // matches.
  if (g_GameHeader.month == g_GameHeader.doubleMonth)
    OpenBlockedLook(x, y);
  else
    RestoreCellLook(x, y);
}
