#include "field/minimap/MiniMap.h"

#include <algorithm>
#include <vector>

#include "engine/common/TaskScheduler.h"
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

MiniMapState g_MiniMap;

namespace {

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
    if (d.x != x || d.y != y) continue;
    if (d.marked) return MiniMapMarkedDungeon;
    return MiniMapLookColour(d.lookFlag, d.look);
  }
  return MiniMapPlain;
}

bool HasHiddenSpecialTown() {
  const int i = TownCount() - kSpecialTownFromEnd;
  if (i < 0 || i >= static_cast<int>(g_ScenarioHeader.towns.size())) return false;
  const int type = g_ScenarioHeader.towns[static_cast<std::size_t>(i)].type;
  return type >= 3 && type <= 6;
}

int TownCellColour(int x, int y) {
  const auto& towns = g_ScenarioHeader.towns;
  const int n = std::min<int>(g_ScenarioHeader.townCount, static_cast<int>(towns.size()));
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

int Side() { return std::max(0, std::min({WorldWidth(), g_World.width, g_World.height})); }

void BuildOverlay() {
  const int side = Side();
  std::vector<SpritePart> parts;
  parts.reserve(static_cast<std::size_t>(side * side));
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x)
      parts.push_back({EditionCell(MiniMapColour(x, y)), MiniMapCellPixels * x, MiniMapCellPixels * y});
  if (g_MiniMap.overlay == nullptr) CreateSprite(&g_MiniMap.overlay);
  SetSpriteParts(g_MiniMap.overlay, MiniMapCellPixels * side, MiniMapCellPixels * side, static_cast<int>(parts.size()),
                 parts.data());
  MoveSprite(g_MiniMap.overlay, MiniMapX, MiniMapY);
  SetSpritePriority(g_MiniMap.overlay, MiniMapPriority);
}

void PlaceMiniMapMarker(bool force) {
  const int x = g_SceneBlock.worldX, y = g_SceneBlock.worldY;
  if (!force && x == g_MiniMap.markerX && y == g_MiniMap.markerY) return;
  if (g_MiniMap.marker == nullptr) CreateSprite(&g_MiniMap.marker);
  const int px = MiniMapX + MiniMapCellPixels * x, py = MiniMapY + MiniMapCellPixels * y;
  if (force) {
    PlaceSprite(g_MiniMap.marker, EditionCell(MiniMapMarkerCell), px, py, MiniMapPriority);
    AnimateSprite(g_MiniMap.marker, kMarkerFrames, kPartyMarkerDelay, kMarkerMode, 0, 0);
  } else {
    MoveSprite(g_MiniMap.marker, px, py);
  }
  g_MiniMap.markerX = x;
  g_MiniMap.markerY = y;
}

void Hide() {
  if (g_MiniMap.overlay != nullptr) ClearSpriteImage(g_MiniMap.overlay);
  if (g_MiniMap.marker != nullptr) ClearSpriteImage(g_MiniMap.marker);
  g_MiniMap.shown = 0;
  g_MiniMap.markerX = g_MiniMap.markerY = -1;
}

void EndMiniMap(std::uintptr_t) {
  DestroySprite(&g_MiniMap.overlay);
  DestroySprite(&g_MiniMap.marker);
  g_MiniMap = MiniMapState{};
}

}  // namespace

int MiniMapColour(int x, int y) {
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
  if (c.tile >= 1 && c.tile <= 16) return MiniMapForest;
  if (c.tile == 124) return MiniMapPatches;
  return MiniMapSea;
}

int MiniMapHover() {
  const int mode = GetControlMode();
  if (mode == kKeyboard || mode == kKeyboardAndMouse) {
    if (NumberKeyHeld(kOption)) return kOption;
    if (mode == kKeyboard) return kNothing;
  }
  return MouseOnStrip() ? kOption : kNothing;
}

void MiniMapFrame() {
  const bool onFirstWorld =
      LocationKind == LocationWorldMap && CurrentScene == LocationWorldMap && WorkingWorldIndex() == 0;
  if (!onFirstWorld) {
    // Hidden while elsewhere; the wish stays for the way back.
    if (g_MiniMap.shown) Hide();
    return;
  }
  const int hovered = MiniMapHover();
  if (MapKeyToOption("3", hovered, 0, 0) == kOption) g_MiniMap.wanted = !g_MiniMap.wanted;
  if (g_MiniMap.wanted && !g_MiniMap.shown) {
    BuildOverlay();
    PlaceMiniMapMarker(true);
    g_MiniMap.shown = 1;
  } else if (!g_MiniMap.wanted && g_MiniMap.shown) {
    Hide();
  } else if (g_MiniMap.shown) {
    PlaceMiniMapMarker(false);
  }
}

void StartMiniMapTask(std::int32_t* stop) {
  g_MiniMap = MiniMapState{};
  if (StartTask(MiniMapTask, reinterpret_cast<std::uintptr_t>(stop), EndMiniMap, 0)) g_MiniMap.running = 1;
}

void MiniMapTask(std::uintptr_t argument) {
  const auto* stop = reinterpret_cast<const std::int32_t*>(argument);
  while (*stop == 0) {
    MiniMapFrame();
    WaitFrames(1);
  }
  // The completion destroys both sprites.
}
