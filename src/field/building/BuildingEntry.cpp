#include "field/building/BuildingEntry.h"

#include "engine/input/InputDevice.h"
#include "engine/sound/SoundSystem.h"
#include "edition/Edition.h"
#include "field/main/FieldWait.h"
#include "field/messages/FieldAnnouncements.h"
#include "field/messages/FieldMessages.h"
#include "field/music/FieldMusic.h"
#include "field/nav/Navigation.h"
#include "field/view/FieldPictures.h"
#include "field/view/FieldView.h"
#include "event/slots/EventSlotTask.h"
#include "event/runtime/EventTriggers.h"
#include "event/runtime/RoleQueries.h"
#include "event/screens/Notices.h"
#include "field/minimap/MiniMap.h"
#include "field/route/RouteMarkers.h"
#include "ui/hud/FieldHud.h"
#include "town/store/StoreRules.h"
#include "town/tavern/TavernRules.h"
#include "world/records/DungeonRecord.h"
#include "world/records/TownRecord.h"
#include "engine/common/WorkingState.h"

namespace {
constexpr int kDoorFrames = 32;
constexpr int kPassageFrameDelay = 8;
}  // namespace

int FacilityCodeOf(int kind, int townType) {
  switch (kind) {
    case BuildingInn1: return FacilityInn1;
    case BuildingInn2: return FacilityInn2;
    case BuildingStore4: return FacilityStore4;
    case BuildingStore8: return FacilityStore8;
    case BuildingTavern: return FacilityTavern;
    case BuildingMagicHouse: return FacilityMagicHouse;
    case BuildingTemple: return FacilityTemple;
    case BuildingAudienceHall:
      return townType == TownTypeMonthAtNight ? FacilityAudienceHallMonthTown : FacilityAudienceHall;
    default: return 0;
  }
}

int EnterFacility(const BuildingEntryBlock* entry, FacilityBlock* facility, int* result) {
  *result = 0;
  const int kind = entry->buildingKind;
  const TownRecord* town = CurrentTown();
  const int code = FacilityCodeOf(kind, town != nullptr ? town->type : 0);
  if (code == 0) return 0;
  const bool store = kind == BuildingStore4 || kind == BuildingStore8;
  if (store && StoreOpenState(kind) != 1 && PostStoreEntryTrigger()) {
    *result = 1;
    return 0;
  }
  if (kind == BuildingTavern && TavernOpenState() != 1 && PostTavernEntryTrigger()) {
    *result = 1;
    return 0;
  }
  // The facility covers the field, the building's door opening first (not
  // the castle's), unless a quest closed it, or it is a store that is not
  // open or a tavern before it opens (state 0): those answer over the field.
  const bool open = store ? StoreOpenState(kind) == 1 : kind == BuildingTavern ? TavernOpenState() != 0 : true;
  if (open && !FacilityClosedByEvent(kind)) {
    if (kind != BuildingAudienceHall) {
      ShowBuildingDoor(entry->buildingIndex);
      WaitFrames(kDoorFrames);
    }
    SetHudModeB4();
    HideFieldView();
    WaitFrames(1);
  }
  ResetKeys();
  *facility = {code, 1};
  StartFacility(facility);
  return 1;
}

void StartFacilityEntry(BuildingEntryBlock* entry) {
  FacilityBlock facility{0, 0};
  int result = 0;
  // The door goes shut however the entry ends, killed too.
  const ScopeExit shutDoor{[] { ShowBuildingDoor(-1); }};
  if (EnterFacility(entry, &facility, &result)) {
    WaitWhile([&] { return facility.running != 0; });
    if (entry->buildingKind == BuildingAudienceHall) PlaceBelowFirstDoor4();
    SetHudModeB3();
    ShowFieldView();
  } else if (result == 1) {
    WaitWhile([] { return EventCommandsIdle() == 0; });
  }
  ShowBuildingDoor(-1);
  entry->done = 1;
}

void StartCellEffect(CellEffectBlock* block) {
  OpenPassageCell(block->x, block->y);
  WaitFrames(1);
  const DungeonRecord* dungeon = CurrentDungeon();
  const int set = dungeon != nullptr ? dungeon->dungeonClass : 0;
  const int facing = block->facing >= 0 && block->facing <= 3 ? block->facing : 0;
  // The passage opens as the party faces it, frame by frame, over its cell.
  const auto animate = [&] {
    const int first = PassageOpeningFirstValue + PassageOpeningFrames * facing;
    for (int i = 0; i < PassageOpeningFrames; ++i) {
      ShowCellChange(DungeonTileCell(set, first + i), block->x, block->y);
      WaitFrames(kPassageFrameDelay);
    }
  };
  // In a cave the path shows itself before the cell changes; elsewhere the
  // wall falls first.
  const bool cave = block->dungeonType == DungeonTypeSeaCave || block->dungeonType == DungeonTypeMountainCave;
  if (cave) PlayPathOpensSound();
  else PlayWallCrumbleSound();
  if (cave) {
    animate();
    FinishPassageCell(block->x, block->y);
    WaitFrames(1);
  } else {
    FinishPassageCell(block->x, block->y);
    animate();
  }
  ShowCellChange(-1, 0, 0);
  AnnounceWallFell(PickRandomSpeaker(), cave ? 1 : 0);
  block->done = 1;
}
