/*
 * Drives the party's time on the field as a loop that does one step and then yields a frame. A
 * step turns the input task's request into an action, charges game time if the party moved,
 * dispatches the action, then runs either the pending command or the after-move work. The parts
 * talk through shared words: g_FieldAction carries the action and the moved flag,
 * PendingCommandCode a camp result, EventRunPending a posted trigger, CurrentScene and NextScene
 * the way out. The order matters, since the dispatch wipes the action class that the later choice
 * depends on.
 */
#include "field/main/FieldMain.h"
#include "field/main/FieldTestWarp.h"

#include "world/records/ScenarioHeader.h"

#include "edition/Edition.h"
#include "engine/common/TaskScheduler.h"
#include "engine/common/WorkingState.h"
#include "engine/input/InputDevice.h"
#include "world/state/SceneWords.h"
#include "field/building/BuildingEntry.h"
#include "field/input/FieldInput.h"
#include "field/life/MapUnits.h"
#include "field/life/StepChecks.h"
#include "field/main/FieldWait.h"
#include "field/nav/Navigation.h"
#include "field/view/FieldView.h"
#include "camp/map/MapScreen.h"
#include "event/story/TripScenes.h"
#include "camp/screen/CampScreen.h"
#include "event/runtime/EventTriggers.h"
#include "event/screens/Notices.h"
#include "event/story/StoryEvents.h"
#include "event/story/StoryQuests.h"
#include "field/life/MapUnitOps.h"
#include "field/effects/FieldEffects.h"
#include "field/minimap/MiniMap.h"
#include "field/route/RouteMarkers.h"
#include "ui/hud/FieldHud.h"
#include "world/records/GameHeader.h"
#include "world/records/WorldRecord.h"
#include "world/state/SeenBits.h"
#include "field/main/FieldAutoSave.h"
#include "shell/save/SaveGame.h"
#include "ui/MouseCursor.h"
#include "ui/caption/CaptionWindow.h"
#include "ui/menu/MenuWaits.h"
#include "ui/message/MessageWindow.h"
#include "world/records/CharaRecord.h"
#include "world/state/Calendar.h"
#include "world/state/Party.h"
#include "world/tables/CharaTable.h"
#include "world/tables/PlaceContexts.h"
#include "world/tables/TableRowQueries.h"

bool (*TestWarpTaker)() = nullptr;

FieldAction g_FieldAction{};
std::uint16_t PendingCommandCode = NothingPending;
std::int32_t EventRunPending = 0;

namespace {

// The locals of the running field main task that its companions watch.
struct FieldTaskWords {
  // The companion tasks are given pointers to these words, so the words must stay in place until
  // those tasks have been told to stop.
  FieldInputBlock input{};
  std::int32_t routeMarkers[2] = {1, 0};  // busy, stop
  std::int32_t storyWatchStop = 0;
  std::int32_t miniMapStop = 0;
};

// Makes an arrival count as a move for the rest of the step. Setting the flag here charges no time
// by itself: FieldTimeStep has already run, and FieldStep clears the flag before the next one.
void CommonTail() {
  ClearMapUnits();
  g_FieldAction.moved = 1;
  ResetRouteMarkers();
  RefreshQuestMarkers();
  CenterFieldView();
}

bool IsNight() { return g_GameHeader.partOfDay >= 2; }
}  // namespace

void StartFieldScene() { StartTask(FieldMainTask, 0, NoCompletion, 0); }

void FieldMainTask(std::uintptr_t) {
  if (const UnitRecord* hero = GetCharaUnit(0)) MarkCharacterSeen(UnitTemplateNumber(*hero), UnitPortrait(*hero));
  g_FieldAction = {};
  EventRunPending = 0;
  PendingCommandCode = NothingPending;
  DropTripReturn();
  KeepPartyOnMap();

  FieldTaskWords words;
  WorkingState<FailedFieldSaves> failedSaves;
  StartFieldViewTask();
  StartFieldMouse(&words.input);
  StartStoryWatchTask(&words.storyWatchStop);
  StartRouteMarkerTask(words.routeMarkers);
  StartMiniMapTask(&words.miniMapStop);
  ClearMapUnits();

  for (;;) {
    // While the field is held no step runs and accept keeps its last value; the frame wait lets
    // the other tasks go on.
    if (FieldHeld) {
      WaitFrames(1);
      continue;
    }
    // A step can last many frames (a camp screen, a notice), so accept stays 0 for its whole
    // length and goes back to 1 only after the leave test and the captions.
    words.input.accept = 0;
    FieldStep(&words.input, &words.routeMarkers[0]);
    // Leaving is tested first, so neither the trip return nor a failed save's caption runs once
    // the field is over, and accept stays 0.
    if (FieldLeaveTest()) break;
    // A wipe-out on the trip to the second world: nothing of the step that
    // ended in it runs any more.
    CarryOutTripReturn();
    // A save of the game's own in that step that failed is told before
    // play goes on.
    TellFailedFieldSaves();
    words.input.accept = 1;
    WaitFrames(1);
  }
  // Every stop word is raised before the last frame wait, which gives the companions a frame to
  // see them while the words on this stack still exist.
  StopFieldView();
  words.input.stop = 1;
  words.routeMarkers[1] = 1;
  words.storyWatchStop = 1;
  words.miniMapStop = 1;
  EndHudPanels();
  WaitFrames(1);
}

// A test warp takes the place of the player's request, which is dropped. Without a warp or a
// request the step still runs through dispatch and after-move work, with the action class left at
// ActionNone by the step before.
int FieldStep(FieldInputBlock* input, std::int32_t* busy) {
  *busy = 0;
  if (TestWarpTaker != nullptr && TestWarpTaker()) {
    input->request = 0;
  } else if (input->request != 0) {
    input->request = 0;
    const std::uint8_t code = input->code;
    // Field codes 32-36 become command codes by adding 32: CodeSave 35 gives CommandSave 67. Codes
    // 33 and 36 give 65 and 68, which DoFieldCommand has no case for, so they do nothing there.
    if (code >= CodeCamp && code <= CodeNoEffect36) {
      g_FieldAction.actionClass = ActionCommand;
      g_FieldAction.code = static_cast<std::uint8_t>(code + 32);
    } else if (LocationKind == LocationWorldMap) {
      g_FieldAction.location = LocationIndexWorld;
      WorldMoveInput(code);
    } else if (LocationKind == LocationDungeon) {
      g_FieldAction.location = LocationIndexDungeon;
      DungeonMoveInput(code);
    } else if (LocationKind == LocationTown) {
      g_FieldAction.location = LocationIndexTown;
      TownMoveInput(code);
    }
  }
  // Time is charged before the dispatch, so a step that changes location is paid at the rate of
  // the place being left.
  FieldTimeStep();
  *busy = 1;
  // Read now because ActionDispatch resets the class to ActionNone.
  const bool command = g_FieldAction.actionClass == ActionCommand;
  ActionDispatch(busy);
  *busy = 0;
  if (command)
    PendingFieldCommand();
  else
    AfterMove();
  *busy = 1;
  if (GameOverPending) return GameOverPending;
  const int moved = g_FieldAction.moved;
  g_FieldAction.moved = 0;
  return moved;
}

void FieldTimeStep() {
  if (!g_FieldAction.moved) return;
  GameHeader& h = g_GameHeader;
  std::uint32_t units = LocationKind == LocationWorldMap ? WorldStepUnits : LocalStepUnits;
  // Nightfall is worked out from the clock before AdvanceTime moves it. With the mark at 600 and
  // the clock at 595, a world step of 10 reaches 605 and counts; a local step of 2 reaches 597 and
  // does not.
  const std::uint32_t night = static_cast<std::uint32_t>(h.nextPartMarks[3]);
  const bool nightfall = night >= h.clock && h.clock + units >= night;
  if (nightfall && LocationKind == LocationTown) {
    // In a town of this type the step that meets nightfall also passes a whole month: daysPerMonth
    // times UnitsPerDay is added to the step's 2 units. The morale drop below is still made once.
    const TownRecord* t = CurrentTown();
    if (t != nullptr && t->type == TownTypeMonthAtNight)
      units += static_cast<std::uint32_t>(h.daysPerMonth) * static_cast<std::uint32_t>(UnitsPerDay);
  }
  AdvanceTime(units, 1);
  UpdateDate();
  if (nightfall) DailyMoraleDrop();
  if (h.partOfDay <= 1) RemoveNightUnits();
  SetFieldUseContext();
}

void DailyMoraleDrop() {
  for (int s = 0; s < PartySlotCount; ++s) {
    // Empty slots and members with a nonzero status are passed over.
    const UnitRecord* u = GetPartySlotUnit(s);
    if (u != nullptr && u->status == 0) AdjustCharaMorale(PartyMember(s), -1);
  }
}

void SetFieldUseContext() {
  if (LocationKind == LocationDungeon)
    SetEffectContext(SituationFieldDungeon);
  else
    SetEffectContext(IsNight() ? SituationFieldNight : SituationFieldDay);
}

// Any other location kind leaves the place context as it was.
void SetScreenPlaceContext() {
  if (LocationKind == LocationDungeon)
    SetPlaceContext(PlaceFieldDungeon);
  else if (LocationKind == LocationWorldMap || LocationKind == LocationTown)
    SetPlaceContext(PlaceFieldOutdoors);
}

void ActionDispatch(std::int32_t* busy) {
  // The three classes tested here may take over the screen for many frames, so keys are reset
  // first. A plain step and ActionNone both only update the view.
  const std::uint8_t cls = g_FieldAction.actionClass;
  if (cls == ActionLocationChange || cls == ActionSpecial || cls == ActionCommand) {
    ResetKeys();
    SetCursorShape0();
    *busy = 0;
    if (cls == ActionLocationChange)
      DoLocationChange();
    else if (cls == ActionSpecial)
      DoFieldSpecial();
    else
      DoFieldCommand();
    *busy = 1;
    SetCursorShape0();
  } else {
    AfterStepViewUpdate();
  }
  // Without this reset the next step with no request would carry out the same action again.
  g_FieldAction.actionClass = ActionNone;
}

void DoLocationChange() {
  std::int32_t kind = 0;
  switch (g_FieldAction.code) {
    case ChangeToWorld: kind = LocationWorldMap; break;
    case ChangeToTown: kind = LocationTown; break;
    case ChangeToDungeon:
    case ChangeFloorCode: kind = LocationDungeon; break;
    default: g_FieldAction.code = ActionNone; return;
  }
  const std::uint8_t code = g_FieldAction.code;
  // Going into a town, a dungeon or another floor saves before the location kind changes; coming
  // back to the world saves after the change, the arrival trigger and CommonTail. A change of
  // floor posts no arrival trigger.
  if (code != ChangeToWorld) FieldAutoSave();
  CurrentScene = LocationKind = kind;
  if (code != ChangeFloorCode) EventRunPending = PostArrivalTrigger();
  CommonTail();
  if (code == ChangeToWorld) FieldAutoSave();
  g_FieldAction.code = ActionNone;
}

void DoFieldSpecial() {
  switch (g_FieldAction.code) {
    case SpecialCellChange: {
      const DungeonRecord* d = CurrentDungeon();
      CellEffectBlock block{d != nullptr ? d->type : 0, g_FieldAction.targetX, g_FieldAction.targetY,
                            g_SceneBlock.dungeonFacing, 0};
      StartCellEffect(&block);
      FieldAutoSave();
      break;
    }
    case SpecialBuilding: {
      BuildingEntryBlock block{g_FieldAction.location, g_FieldAction.actionClass, g_FieldAction.code,
                               g_FieldAction.targetX, g_FieldAction.targetY, 0, 0};
      StartFacilityEntry(&block);
      EventRunPending = PostArrivalTrigger();
      break;
    }
    case SpecialEntryClosed:
    case SpecialExitClosed: {
      // The notice gets 1 for a closed entry and 2 for a closed exit. The block is on this stack,
      // so the wait must last until running is 0.
      NoticeBlock block{g_FieldAction.code == SpecialEntryClosed ? 1 : 2, 1};
      ShowNotice(&block);
      WaitWhile([&] { return block.running != 0; });
      break;
    }
    // SpecialDoorOpened ends here too: it needs no work beyond clearing the code.
    default:
      break;
  }
  g_FieldAction.code = ActionNone;
}

namespace {
void CampCommand() {
  SetFieldUseContext();
  CurrentScene = SceneCovered;
  SetScreenPlaceContext();
  SetHudModeB4();
  HideFieldView();
  WaitFrames(1);
  ScreenTaskBlock block{0, 1, 0, -1, 0, 0};
  StartCampScreen(&block);
  WaitWhile([&] { return block.Running != 0; });
  SetHudModeB3();
  ShowFieldView();
  SetFieldUseContext();
  // Restored only if the scene is still covered; a scene set while the camp was open, such as the
  // main menu, must survive for FieldLeaveTest.
  if (CurrentScene == SceneCovered) CurrentScene = LocationKind;
  if (NextScene == SceneMainMenu) return;
  // A code stored here is carried out in the same step, as FieldStep calls PendingFieldCommand
  // right after the dispatch: 277 closes the camp and then starts the ferry. A summons with no
  // unit waiting becomes a remark and stores nothing.
  switch (block.ResultCode) {
    case CampResultNone: PendingCommandCode = NothingPending; break;
    case CampResultKeyHint: TellKeyHintFromField(block.ResultArg, block.KeysChoice); break;
    case CampResultSummoned:
      if (SummonedUnitWaiting())
        PendingCommandCode = CampResultSummoned;
      else
        CompanionRemarkFromField(block.ResultArg);
      break;
    default: PendingCommandCode = static_cast<std::uint16_t>(block.ResultCode); break;
  }
}

void MapScreenCommand() {
  const std::int32_t scene = CurrentScene;
  CurrentScene = SceneCovered;
  SetScreenPlaceContext();
  // The second world is on no map: the screen only says so, over the field,
  // which stays drawn behind its message.
  const bool mapDrawn = !WorkingWorldIsNotMain();
  if (mapDrawn) HideFieldView();
  WaitFrames(1);
  ScreenTaskBlock block{0, 1, 0, 0, 0, 0};
  StartMapScreen(&block);
  WaitWhile([&] { return block.Running != 0; });
  SetHudModeB3();
  if (mapDrawn) ShowFieldView();
  if (CurrentScene == SceneCovered) CurrentScene = scene;
}

}  // namespace

// Saves first and tells the result: the caption says it was saved only
// when every part was written. A key the field answers (the camp's 9, a
// walking key) ends the line of a save made at once and is the field's; a
// failure's lines, with its cause, wait to be read (or for the save key,
// which saves again).
int SaveFromField() {
  SaveFailure failure;
  const int saved = SaveGame(g_GameHeader.slotNumber, 0, &failure);
  if (saved != 1) {
    // Told here at once and not noted in FailedFieldSaves, so the field loop does not tell it a
    // second time.
    ShowFailedFieldSaveCaption(SaveFailedCaption(failure));
    return saved;
  }
  CaptionWindow(SavedCaption, CaptionStyleLow, 0);
  WaitForKeyOrPassOn(GetMessageWaitFrames(), 0, 0, CaptionLastTile(), FieldKeyDown);
  CloseCaptionWindow();
  return saved;
}

void DoFieldCommand() {
  switch (g_FieldAction.code) {
    case CommandCamp: CampCommand(); break;
    case CommandMapScreen: MapScreenCommand(); break;
    case CommandSave:
      // The standard edition has no quick save: its F5 writes nothing.
      if constexpr (HasQuickSave) SaveFromField();
      break;
    default: break;
  }
  g_FieldAction.code = ActionNone;
}

// An ambush is looked for with or without a command. A code with no case is dropped by the reset
// after the switch, which also keeps a finished command from running again.
void PendingFieldCommand() {
  switch (PendingCommandCode) {
    case NothingPending:
      if (AmbushPending()) FightAmbushGroup();
      return;
    case CampResultSummoned: MeetSummonedUnit(); break;
    case CommandEffect275:
    case CommandEffect278: RunFieldEffect(PendingCommandCode); break;
    case CommandSealedStone: {
      StoryTaskBlock block{1, 0};
      StartGrailPlaced(&block);
      WaitWhile([&] { return block.state != 0; });
      break;
    }
    case CommandFerry: {
      StoryTaskBlock block{1, 0};
      StartFerry(&block);
      // The state starts at 1. The view is hidden at 2, and 0 ends this wait as well, so a ferry
      // that finishes without passing 2 cannot hold the field. The party steps forward while the
      // view is hidden.
      WaitWhile([&] { return block.state != 2 && block.state != 0; });
      HideFieldView();
      WaitWhile([&] { return block.state != 0; });
      StepForward();
      ShowFieldView();
      break;
    }
    default: break;
  }
  PendingCommandCode = NothingPending;
  // The command itself may have led to the ending or a game over, and no fight may start after
  // either.
  if (NextScene != SceneEnding && !GameOverPending && AmbushPending()) FightAmbushGroup();
}

// A game over overrides whatever scene was set, in both scene words, before the loop is left.
int FieldLeaveTest() {
  if (GameOverPending) {
    CurrentScene = NextScene = SceneGameOver;
    return 1;
  }
  return CurrentScene == SceneMainMenu || CurrentScene == SceneEnding ? 1 : 0;
}
