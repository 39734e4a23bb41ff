#include "field/building/BuildingEntry.h"

#include "engine/input/InputDevice.h"
#include "engine/sound/SoundSystem.h"
#include "edition/Edition.h"
#include "field/main/FieldWait.h"
#include "field/messages/FieldMessages.h"
#include "field/nav/Navigation.h"
#include "field/view/FieldView.h"
#include "event/slots/EventSlotTask.h"
#include "hooks/EventHooks.h"
#include "field/hud/FieldHud.h"
#include "hooks/FieldHooks.h"
#include "town/tavern/TavernRules.h"
#include "world/records/DungeonRecord.h"
#include "world/records/TownRecord.h"

namespace {
constexpr int kDoorFrames = 32;
constexpr int kWallFallsSound = 89;
constexpr int kPathOpensSound = 90;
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
  if ((kind == BuildingStore4 || kind == BuildingStore8) && StoreOpenState(kind) != 1 &&
      PostStoreEntryTrigger()) {
    *result = 1;
    return 0;
  }
  if (kind == BuildingTavern && TavernOpenState() != 1 && PostTavernEntryTrigger()) {
    *result = 1;
    return 0;
  }
  if (!FacilityClosedByEvent(kind)) {
    if (kind != BuildingAudienceHall) WaitFrames(kDoorFrames);
    SetHudModeB4();
    HideFieldView();
    WaitFrames(1);
  }
  ResetKeys();
  *facility = {code, 1};
  StartFacility(facility);
  return 1;
}

void RunBuildingEntry(BuildingEntryBlock* entry) {
  FacilityBlock facility{0, 0};
  int result = 0;
  if (EnterFacility(entry, &facility, &result)) {
    WaitWhile([&] { return facility.running != 0; });
    if (entry->buildingKind == BuildingAudienceHall) PlaceBelowFirstDoor4();
    SetHudModeB3();
    ShowFieldView();
  } else if (result == 1) {
    WaitWhile([] { return EventCommandsIdle() == 0; });
  }
  entry->done = 1;
}

void RunCellEffect(CellEffectBlock* block) {
  OpenPassageCell(block->x, block->y);
  WaitFrames(1);
  const bool cave = block->dungeonType == DungeonTypeSeaCave || block->dungeonType == DungeonTypeMountainCave;
  StartSound(EditionSoundId(cave ? kPathOpensSound : kWallFallsSound));
  FinishPassageCell(block->x, block->y);
  WaitFrames(1);
  Announce(PickRandomSpeaker(), cave ? "道が現れた②！" : "壁が崩れ落ちた②！", nullptr);
  block->done = 1;
}
