/*
 * Draws a small coloured map of the world over the field and lets the player switch it on and off.
 * A task owns the state and runs MiniMapFrame once a frame until its stop word is set. Each frame
 * compares the player's wish with what is on screen and builds, hides or moves the sprites to
 * match. Cell colours come from the terrain code, from the dungeon or town record at the cell, or
 * from the tile number. They are worked out when the map is shown, so a later change in the world
 * appears at the next showing.
 */
#include "field/minimap/MiniMap.h"

#include <algorithm>
#include <vector>

#include "engine/common/TaskScheduler.h"
#include "engine/common/WorkingState.h"
#include "engine/display/CellTable.h"
#include "engine/display/SpriteHandle.h"
#include "engine/display/SpriteNode.h"
#include "engine/input/InputDevice.h"
#include "world/state/SceneWords.h"
#include "ui/MenuInput.h"
#include "ui/menu/MenuHover.h"
#include "world/records/ScenarioHeader.h"
#include "world/records/TerrainCodes.h"
#include "world/records/WorldRecord.h"
#include "world/tables/GameTables.h"

namespace {

using OpenMiniMap = WorkingState<MiniMapState>;

constexpr int kMarkerFrames = 2;
constexpr int kPartyMarkerDelay = 8;
constexpr int kMarkerMode = 2;
constexpr int kOption = 3;
constexpr int kNothing = 255;
constexpr int kKeyboard = 1;
constexpr int kKeyboardAndMouse = 2;
// The special town stands at this index from the end while the scenario has one.
constexpr int kSpecialTownFromEnd = 2;

int MiniMapLookColour(int lookFlag, int look) {
  // Without the flag the look is ignored. Any look other than forest or patches also counts as
  // plain.
  if (!lookFlag) return MiniMapPlain;
  if (look == TerrainForest) return MiniMapForest;
  if (look == TerrainPatches) return MiniMapPatches;
  return MiniMapPlain;
}

int DungeonCellColour(int x, int y) {
  const auto& dungeons = g_ScenarioHeader.dungeons;
  // Every dungeon but the last in the array.
  const int n = std::min<int>(g_ScenarioHeader.dungeonCount, static_cast<int>(dungeons.size())) - 1;
  for (int i = 0; i < n; ++i) {
    const DungeonRecord& d = dungeons[static_cast<std::size_t>(i)];
    // The first record at the cell decides the colour; when none stands there the cell is plain.
    if (d.x != x || d.y != y) continue;
    if (d.marked) return MiniMapMarkedDungeon;
    return MiniMapLookColour(d.lookFlag, d.look);
  }
  return MiniMapPlain;
}

bool HasHiddenSpecialTown() {
  // With 12 towns this is index 10. Fewer than two towns give a negative index, which the next
  // line turns away.
  const int i = TownCount() - kSpecialTownFromEnd;
  if (i < 0 || i >= static_cast<int>(g_ScenarioHeader.towns.size())) return false;
  const int type = g_ScenarioHeader.towns[static_cast<std::size_t>(i)].type;
  return type >= 3 && type <= 6;
}

int TownCellColour(int x, int y) {
  const auto& towns = g_ScenarioHeader.towns;
  const int n = std::min<int>(g_ScenarioHeader.townCount, static_cast<int>(towns.size()));
  // An index of -1 matches no town, so nothing is skipped. A skipped town's cell comes out plain
  // unless another town shares it.
  const int skipped = HasHiddenSpecialTown() ? TownCount() - kSpecialTownFromEnd : -1;
  for (int i = 0; i < n; ++i) {
    if (i == skipped) continue;
    const TownRecord& t = towns[static_cast<std::size_t>(i)];
    if (t.x != x || t.y != y) continue;
    // A town the party has been to is marked.
    if (t.visited) return MiniMapMarkedTown;
    return MiniMapLookColour(t.lookFlag, t.look);
  }
  return MiniMapPlain;
}

bool MouseOnStrip() {
  const int x = GetMouseX(), y = GetMouseY();
  return x >= MiniMapStripLeft && x <= MiniMapStripRight && y >= 0 && y <= MiniMapStripBottom;
}

// The map is square, and the smallest of the three sizes keeps it inside the world: 100, 80 and 90
// give 80.
int Side() { return std::max(0, std::min({WorldWidth(), g_World.width, g_World.height})); }

void BuildOverlay(MiniMapState& map) {
  const int side = Side();
  std::vector<SpritePart> parts;
  // One part for each cell, row by row: a side of 50 gives 2,500 parts on an overlay of 100 by 100
  // pixels.
  parts.reserve(static_cast<std::size_t>(side * side));
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x)
      parts.push_back({EditionCell(MiniMapColour(x, y)), MiniMapCellPixels * x, MiniMapCellPixels * y});
  // Hide clears only the image, so the sprite made at the first showing is used again.
  if (map.overlay == nullptr) CreateSprite(&map.overlay);
  SetSpriteParts(map.overlay, MiniMapCellPixels * side, MiniMapCellPixels * side, static_cast<int>(parts.size()),
                 parts.data());
  MoveSprite(map.overlay, MiniMapX, MiniMapY);
  SetSpritePriority(map.overlay, MiniMapPriority);
}

void PlaceMiniMapMarker(MiniMapState& map, bool force) {
  const int x = g_SceneBlock.worldX, y = g_SceneBlock.worldY;
  // Without force nothing is done until the party changes cell, so the blinking is left to run.
  if (!force && x == map.markerX && y == map.markerY) return;
  if (map.marker == nullptr) CreateSprite(&map.marker);
  // World cell (10, 5) lands at pixel (70, 42).
  const int px = MiniMapX + MiniMapCellPixels * x, py = MiniMapY + MiniMapCellPixels * y;
  // A forced call follows a showing from nothing, so the image, the priority and the animation all
  // have to be set again; otherwise a move is enough.
  if (force) {
    PlaceSprite(map.marker, EditionCell(MiniMapMarkerCell), px, py, MiniMapPriority);
    AnimateSprite(map.marker, kMarkerFrames, kPartyMarkerDelay, kMarkerMode, 0, 0);
  } else {
    MoveSprite(map.marker, px, py);
  }
  map.markerX = x;
  map.markerY = y;
}

void Hide(MiniMapState& map) {
  if (map.overlay != nullptr) ClearSpriteImage(map.overlay);
  if (map.marker != nullptr) ClearSpriteImage(map.marker);
  map.shown = 0;
  map.markerX = map.markerY = -1;
}

}  // namespace

int MiniMapColour(int x, int y) {
  // This test comes before At, which then gets only cells on the map.
  if (!g_World.OnMap(x, y)) return MiniMapSea;
  const WorldCell& c = g_World.At(x, y);
  switch (c.terrain) {
    case TerrainDungeon:
    case TerrainRuins:
    case TerrainFinalDungeon: return DungeonCellColour(x, y);
    case TerrainCastle:
    case TerrainTown: return TownCellColour(x, y);
    case TerrainDesert: return MiniMapDesert;
    case TerrainHills: return MiniMapHills;
    case TerrainPatches: return MiniMapPatches;
    case TerrainForest: return MiniMapForest;
    case TerrainPlain: return MiniMapPlain;
    case TerrainMountains: return MiniMapMountains;
    case TerrainSea: return MiniMapSea;
    default: break;
  }
  // Terrain codes without a case above are told apart by tile number, and whatever is left counts
  // as sea.
  if (c.tile >= 1 && c.tile <= 16) return MiniMapForest;
  if (c.tile == 124) return MiniMapPatches;
  return MiniMapSea;
}

int MiniMapHover() {
  const int mode = GetControlMode();
  if (mode == kKeyboard || mode == kKeyboardAndMouse) {
    // The held key is asked first. In keyboard mode the mouse is not looked at; with both devices
    // the strip still counts when the key is up.
    if (NumberKeyHeld(kOption)) return kOption;
    if (mode == kKeyboard) return kNothing;
  }
  return MouseOnStrip() ? kOption : kNothing;
}

void MiniMapFrame() {
  MiniMapState* open = OpenMiniMap::Open();
  if (open == nullptr) return;
  MiniMapState& map = *open;
  const bool onFirstWorld =
      LocationKind == LocationWorldMap && CurrentScene == LocationWorldMap && WorkingWorldIndex() == 0;
  if (!onFirstWorld) {
    // Hidden while elsewhere; the wish stays for the way back.
    if (map.shown) Hide(map);
    return;
  }
  const int hovered = MiniMapHover();
  // Only the wish flips here; the branches below bring the sprites in line within the same frame.
  if (MapKeyToOption("3", hovered, 0, 0) == kOption) map.wanted = !map.wanted;
  if (map.wanted && !map.shown) {
    BuildOverlay(map);
    PlaceMiniMapMarker(map, true);
    map.shown = 1;
  } else if (!map.wanted && map.shown) {
    Hide(map);
  } else if (map.shown) {
    PlaceMiniMapMarker(map, false);
  }
}

// The stop word travels as an integer and is read every frame, so it has to outlive the task.
void StartMiniMapTask(std::int32_t* stop) { StartTask(MiniMapTask, reinterpret_cast<std::uintptr_t>(stop)); }

void MiniMapTask(std::uintptr_t argument) {
  const auto* stop = reinterpret_cast<const std::int32_t*>(argument);
  OpenMiniMap map;  // its sprites go with it, however the task ends
  // The word is tested before each frame, so one that is already set draws nothing.
  while (*stop == 0) {
    MiniMapFrame();
    WaitFrames(1);
  }
}

const MiniMapState* OpenMiniMapState() { return OpenMiniMap::Open(); }

MiniMapState::~MiniMapState() {
  DestroySprite(&overlay);
  DestroySprite(&marker);
}
