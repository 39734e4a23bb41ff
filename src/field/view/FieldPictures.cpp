#include "field/view/FieldPictures.h"

#include "world/gen/town/TownMaps.h"

namespace {

// World tile sheets: one sheet of 130 tiles per world and part of day; tile
// t is at sheet slot t.
constexpr int kWorldTileBase[2][4] = {
    {62, 192, 322, 452},   // main world, parts of day 0-3
    {582, 712, 842, 972},  // second world
};

// Dungeon sheets: 81 cells per graphic set; value v is at slot v.
constexpr int kDungeonSetBase = 1102;
constexpr int kDungeonSetSize = 81;

// Town tiles: nine per layout family and day or night; a family groups the
// layout types (castles 0-2, towns 3-5 and 6-8, the fairy land 9-11).
constexpr int kTownTileBase = 2555;
constexpr int kTownTilesPerFamily = 18;
constexpr int kTownTilesPerTime = 9;
constexpr int LayoutFamily(int layoutType) { return layoutType / 3; }

// The tile slot (3 a + b) of each town cell role.
enum TownTileSlot {
  kWall = 0,
  kStreet = 1,
  kGate = 3,
  kHallDoor = 4,
  kHallFloor = 5,
  kDoor = 6,
  kBuildingWall = 7,
};

// House sheets by day or night and layout family: the image of building kind
// k at base + k, the facilities' overlay (their sign) at base + 9 + k.
constexpr int kHouseBase[2][4] = {
    {2627, 2689, 2751, 2813},  // day
    {2671, 2733, 2796, 2847},  // night
};
constexpr int kOverlayOffset = 9;
// The facilities' door images follow their signs on the day sheets.
constexpr int kDoorOffset = 14;
// Picture kind of each building code of a family (13 codes): inn, general
// store, tavern, magic house (two patterns each), temple, four houses.
constexpr int kBuildingKind[13] = {0, 0, 1, 1, 2, 2, 3, 3, 4, 5, 6, 7, 8};
constexpr int kFacilityKinds = 5;  // kinds below this have a sign and a door image
static_assert(kDoorOffset == kOverlayOffset + kFacilityKinds);
constexpr int kCodesPerFamily = 13;
static_assert(kCodesPerFamily * 4 == TownBuildingCount);

}  // namespace

int WorldTileCell(int world, int partOfDay, int tile) {
  if (world < 0 || world > 1 || partOfDay < 0 || partOfDay > 3 || tile < 0 || tile >= WorldTileCount) return -1;
  return kWorldTileBase[world][partOfDay] + tile;
}

int DungeonTileCell(int graphicSet, int value) {
  if (graphicSet < 0 || graphicSet >= DungeonGraphicSets || value < 0 || value >= DungeonTileValues) return -1;
  return kDungeonSetBase + kDungeonSetSize * graphicSet + value;
}

int TownCellPicture(int layoutType, bool night, int cellType, bool inBuilding) {
  if (layoutType < 0 || layoutType >= TownLayoutTypes) return -1;
  int slot;
  switch (cellType) {
    case TownCellBlocked: slot = inBuilding ? kBuildingWall : kWall; break;
    case TownCellDoor: slot = kDoor; break;
    case TownCellGate: slot = kGate; break;
    case TownCellHallDoor: slot = kHallDoor; break;
    case TownCellHall: slot = kHallFloor; break;
    case TownCellWalk:
    case TownCellChestHidden:
    case TownCellChestFound:
    case TownCellChestOpened:
    case TownCellEntranceHidden:
    case TownCellEntranceFound: slot = kStreet; break;
    default: slot = kWall; break;
  }
  return kTownTileBase + kTownTilesPerFamily * LayoutFamily(layoutType) + (night ? kTownTilesPerTime : 0) + slot;
}

BuildingPicture BuildingPictureOf(int buildingCode, bool night) {
  BuildingPicture p;
  if (buildingCode < 0 || buildingCode >= TownBuildingCount) return p;
  const int base = kHouseBase[night ? 1 : 0][buildingCode / kCodesPerFamily];
  const int kind = kBuildingKind[buildingCode % kCodesPerFamily];
  p.image = base + kind;
  if (kind < kFacilityKinds) p.overlay = base + kOverlayOffset + kind;
  return p;
}

int BuildingDoorCell(int buildingCode) {
  if (buildingCode < 0 || buildingCode >= TownBuildingCount) return -1;
  const int kind = kBuildingKind[buildingCode % kCodesPerFamily];
  if (kind >= kFacilityKinds) return -1;
  return kHouseBase[0][buildingCode / kCodesPerFamily] + kDoorOffset + kind;
}
