// The look around after a move: places found on the world map, chests,
// warps, traps and pits in dungeons, hidden chests and the labyrinth
// entrance in towns, and units heard next to the party.

#include "edition/Edition.h"
#include "world/state/SceneWords.h"
#include "engine/sound/SoundSystem.h"
#include "field/messages/FieldAnnouncements.h"
#include "field/life/MapPlace.h"
#include "field/life/MapUnits.h"
#include "field/life/StepChecks.h"
#include "field/messages/FieldMessages.h"
#include "field/music/FieldMusic.h"
#include "field/nav/Navigation.h"
#include "event/story/StoryQuests.h"
#include "world/records/GameHeader.h"
#include "world/common/GameRandom.h"
#include "world/gen/town/TownMaps.h"
#include "world/maps/DungeonCellTypes.h"
#include "world/records/DungeonRecord.h"
#include "world/records/FloorRecord.h"
#include "world/records/ScenarioHeader.h"
#include "world/records/TownRecord.h"
#include "world/state/Party.h"

namespace {
constexpr int kUnitGroupWarpReader = 1;

// Gives a direction only to the four cells that share an edge with the party, numbered as in
// Neighbour: (1, 0) is 2, east. The party's own cell and the diagonals give -1, which the callers
// take as "no direction to name".
int DirectionOf(int dx, int dy) {
  if (dx == -1 && dy == 0) return 0;
  if (dx == 0 && dy == -1) return 1;
  if (dx == 1 && dy == 0) return 2;
  if (dx == 0 && dy == 1) return 3;
  return -1;
}

void Found() { PlayDiscoverySound(); }

// What a member says of the warp beside the party, by its warp-table kind:
// 1 the right warp, 16 onward, 17 or 32 back, 255 the wrong one.
void TellWarp(int slot, int kind) {
  switch (kind) {
    case 1: AnnounceWarpGood(slot); break;
    case 16: AnnounceWarpOnward(slot); break;
    case 17:
    case 32: AnnounceWarpBack(slot); break;
    case 255: AnnounceWarpWrong(slot); break;
    default: break;
  }
}

void TellUnit(int x, int y, int direction, bool detected) {
  // The speaker is picked only once a unit has really been found, so a quiet cell costs no pick.
  if (!detected || direction < 0) return;
  if (MapUnitAtCell(x, y, nullptr)) AnnounceUnitNearby(PickSpeaker(), direction);
}

// Dungeons and towns are found without the detection roll; only the unit report at the end depends
// on it.
void LookOnWorld(int x, int y, int direction, bool detected) {
  int index = -1;
  if (DungeonAtCell(x, y, &index)) {
    const DungeonRecord& d = g_ScenarioHeader.dungeons[static_cast<std::size_t>(index)];
    if (d.lookFlag != 0) {
      Found();
      DiscoverDungeon(index);
      // Everything that is neither ruins nor a tower is announced as a cave (2); the labyrinth
      // line (1) is not used from here.
      const int kind = d.type == DungeonTypeRuins ? 3 : d.type == DungeonTypeTower ? 4 : 2;
      AnnouncePlaceFound(PickSpeaker(), kind);
    }
  }
  if (TownAtCell(x, y, &index)) {
    const TownRecord& t = g_ScenarioHeader.towns[static_cast<std::size_t>(index)];
    if (t.lookFlag != 0 && t.type >= 0 && t.type <= 2) {
      Found();
      DiscoverTown(index);
      AnnouncePlaceFound(PickSpeaker(), 0);
    }
    // Runs for a town in any looked-at cell, whatever its flag or type, and so also when nothing
    // was announced.
    StoryQuestTownHook(index);
  }
  // Cells the party could not enter on the world map are left out of the unit report.
  if (!IsFeatureCell(x, y)) TellUnit(x, y, direction, detected);
}


void LookInDungeon(int x, int y, int direction, bool detected) {
  FloorRecord* floor = CurrentFloor();
  if (floor == nullptr) return;
  // A reference, so the chest change below is written into the floor itself. Cells lie row by row:
  // x 3, y 2 on a floor 20 wide is index 43. LookAround has already checked that x and y are
  // inside the map.
  DungeonCell& cell = floor->cells[static_cast<std::size_t>(x + y * floor->head.width)];
  const int type = cell.type;
  // A chest still showing another look (its third field) is uncovered.
  if (IsClosedChestCell(x, y) && cell.extra != 0 && cell.extra != cell.featureTile) {
    Found();
    // Making the two fields equal also makes the condition above false, so the same chest is not
    // announced at the next look.
    cell.extra = cell.featureTile;
    AnnounceChest(PickSpeaker());
  }
  // A warp needs no detection, but it must lie straight beside the party; diagonal warps and the
  // one underfoot are passed over.
  if (DungeonCellIs(IsDungeonCell9, x, y) && direction >= 0) {
    int able[PartySlotCount] = {};
    const int n = CountPartyAble(able);
    // The check on n also keeps the remainder from dividing by zero when no member is able to
    // speak.
    if (n > 0) TellWarp(able[Random() % n], WarpKindAt(x, y));
  }
  // The branches exclude one another, so a cell yields at most one of these finds per look.
  if (detected) {
    if (DungeonCellIs(IsDungeonCell10, x, y)) {
      Found();
      RevealTeleporter(x, y);
      AnnounceTrap(PickSpeaker());
    } else if (HiddenTrapGradeAt(x, y) >= 0) {
      Found();
      RevealTrap(x, y);
      AnnounceTrap(PickSpeaker());
    } else if (type == CellPitHidden) {
      Found();
      RevealPit(x, y);
      AnnouncePit(PickSpeaker());
    } else if (type == CellPassageHidden) {
      // The passage opens with the sound alone; no member comments on it.
      Found();
      OpenPassageCell(x, y);
    }
  }
  TellUnit(x, y, direction, detected);
}

void LookInTown(int x, int y, bool detected) {
  const TownRecord* t = CurrentTown();
  if (t == nullptr) return;
  const int type = t->cells[static_cast<std::size_t>(x + y * t->width)].type;
  // A hidden chest shows itself without a detection roll, while the entrance below needs the roll
  // and both header fields.
  if (type == TownCellChestHidden) {
    Found();
    RevealTownChest(x, y);
    AnnounceChest(PickSpeaker());
  }
  if (detected && type == TownCellEntranceHidden && g_GameHeader.fieldSwitch133 == 0 &&
      g_GameHeader.sealedWeaponForetold == 1) {
    Found();
    RevealLabyrinthEntrance(x, y);
    AnnounceLabyrinthEntrance(PickSpeaker());
  }
}
}  // namespace

int DetectionSucceeds(int insightSum, int hasEffect2) {
  if (hasEffect2) return 1;
  // A sum of 0 still succeeds on a draw of 0, and a sum of DetectionRange - 1 or more cannot fail.
  // The effect above succeeds without drawing.
  return insightSum >= Random() % DetectionRange ? 1 : 0;
}

// Looks at the party's cell and its eight neighbours, row by row from the north-west. The insight
// sum and the effect are read once and hold for all of them.
void LookAround() {
  const int sum = PartyInsightSum();
  const int effect2 = CountPartyWithEffect2() > 0 ? 1 : 0;
  const MapCell c = PartyCell();
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      const int x = c.x + dx;
      const int y = c.y + dy;
      if (!IsInsideMap(x, y)) continue;
      // Each cell inside the map gets its own roll, so one look can notice one neighbour and miss
      // another.
      const bool detected = DetectionSucceeds(sum, effect2) != 0;
      const int direction = DirectionOf(dx, dy);
      if (LocationKind == LocationWorldMap)
        LookOnWorld(x, y, direction, detected);
      else if (LocationKind == LocationDungeon)
        LookInDungeon(x, y, direction, detected);
      else if (LocationKind == LocationTown)
        LookInTown(x, y, detected);
    }
}
