/*
 * Draws the field view's world, town and dungeon layers and the party figure with one fixed set of
 * sprites, shared through g_layers. A refresh works out which map cells the window covers, shifts
 * them by the glide's remaining pixels, and sets each sprite's picture, place and priority anew.
 * MakeFieldSprites must run first; until then, and after FreeFieldSprites, the entry points that
 * draw or hide return without doing anything. The open door is remembered apart from the sprites
 * and takes effect at the next town refresh.
 */
#include "field/view/FieldLayers.h"

#include <algorithm>
#include <memory>

#include "engine/display/CellTable.h"
#include "engine/display/SpriteHandle.h"
#include "world/state/SceneWords.h"
#include "edition/Edition.h"
#include "field/input/FieldInput.h"
#include "field/nav/Navigation.h"
#include "field/view/FieldPictures.h"
#include "field/view/FieldSprite.h"
#include "field/view/FieldView.h"
#include "world/records/GameHeader.h"
#include "ui/pictures/PictureIds.h"
#include "world/gen/town/TownMaps.h"
#include "world/maps/WorldTiles.h"
#include "world/records/ScenarioHeader.h"
#include "world/records/TerrainCodes.h"
#include "world/records/WorldRecord.h"
#include "world/state/Party.h"
#include "world/tables/CharaTable.h"
#include "world/tables/GameTables.h"
#include "field/input/ActHighlightCells.h"

namespace {

// Priorities (smaller is drawn later, on top).
constexpr std::uint32_t kTopPriority = 6000;
constexpr std::uint32_t kMiddlePriority = 6001;
constexpr std::uint32_t kBottomPriority = 6002;
// One step in front of the figure's 5000, so what is shown here covers the party: dungeon covers,
// patches and the arrows. Ground sprites use 6000 and above and stay behind it.
constexpr std::uint32_t kOverFigures = 4999;
constexpr std::uint32_t kIndicatorPriority = 4998;
constexpr std::uint32_t kFigurePriority = 5000;
constexpr std::uint32_t kShadowPriority = 5001;
// The town stacks from the back as tiles 6003, buildings 6002, overlays and the door 6001, markers
// 6000.
constexpr std::uint32_t kTownTilePriority = 6003;
constexpr std::uint32_t kBuildingPriority = 6002;
constexpr std::uint32_t kOverlayPriority = 6001;
constexpr std::uint32_t kTownMarkerPriority = 6000;
constexpr std::uint32_t kDoorPriority = 6001;  // over its building
constexpr std::uint32_t kCellChangePriority = 5001;

constexpr int kFrames = 8;       // the sea and water animations
constexpr int kFrameDelay = 8;
constexpr int kLoopMode = 3;
constexpr int kSyncKey = 1;      // every animated tile shows the same frame

// World and dungeon grids: the window and a spare row and column, filled on
// the side that a glide uncovers.
constexpr int kGridColumns = WideColumns + 1;
constexpr int kGridRows = WideRows + 1;
constexpr int kTownGridRows = TownRows + 1;

// One window cell as three stacked sprites. The same sprites serve another map cell once the
// window moves, so a draw function has to set or clear all three in every branch, or a picture of
// the former cell would remain.
struct CellSprites {
  FieldSprite top, middle, bottom;
};

// The grids are indexed by window row and column, not by map cell. Buildings and overlays are
// indexed by the town's building slot.
struct Layers {
  CellSprites world[kGridRows][kGridColumns];
  FieldSprite indicator;
  CellSprites dungeon[kGridRows][kGridColumns];
  FieldSprite upArrow, downArrow, cellChange;
  FieldSprite townTiles[kTownGridRows][TownColumns];
  FieldSprite buildings[TownBuildingSlots], overlays[TownBuildingSlots];
  FieldSprite door;
  FieldSprite chest, entrance, actArrow;
  FieldSprite body, shadow;

  // MakeFieldSprites and FreeFieldSprites reach the sprites only through here, so a sprite added
  // to Layers must be visited here as well.
  template <typename F>
  void ForEach(F f) {
    for (auto& row : world)
      for (CellSprites& c : row) f(c.top), f(c.middle), f(c.bottom);
    for (auto& row : dungeon)
      for (CellSprites& c : row) f(c.top), f(c.middle), f(c.bottom);
    for (auto& row : townTiles)
      for (FieldSprite& s : row) f(s);
    for (FieldSprite& s : buildings) f(s);
    for (FieldSprite& s : overlays) f(s);
    for (FieldSprite* s :
         {&indicator, &upArrow, &downArrow, &cellChange, &door, &chest, &entrance, &actArrow, &body, &shadow})
      f(*s);
  }
};
// Null means that there are no sprites. The public functions test this; the helpers above them
// dereference it unchecked and rely on being entered through RefreshFieldLayer.
std::unique_ptr<Layers> g_layers;
// The building slot whose door image the town layer shows (-1 none).
int g_doorSlot = -1;

// The spare column and row are drawn only while a glide uncovers them.
bool IsSpareIdle(int c, int r, int offX, int offY) {
  return (offX == 0 && c == kGridColumns - 1) || (offY == 0 && r == kGridRows - 1);
}

// A facing outside 0-3 falls back to 3, so the pose offset stays within the four poses.
int Facing(int facing) { return facing >= 0 && facing <= 3 ? facing : 3; }

// The party figure: the hero's picture in the pose of the facing.
void ShowPartyFigure(int x, int y, int facing) {
  Layers& l = *g_layers;
  const UnitRecord* hero = GetCharaUnit(0);
  int first = 0;
  // Without a hero or a picture for it, body and shadow are both cleared, so that no shadow is
  // left standing alone.
  if (hero == nullptr || GetUnitPictureId(hero, &first, 1) == 0) {
    l.body.Clear();
    l.shadow.Clear();
    return;
  }
  const int sizeClass = GetPictureClass(hero);
  StartFigureAnimation(l.body.handle, AddPoseOffset(first, Facing(facing)), l.shadow.handle, sizeClass);
  l.body.Place(x, y, kFigurePriority);
  l.shadow.Place(x, y, kShadowPriority);
}

// --- World -----------------------------------------------------------------

bool PlaceShowsLook34(int x, int y) {
  // Without a second world in this edition the index is 0 whatever the working world says, and
  // only records with secondWorld 0 can match.
  const int world = HasSecondWorld && WorkingWorldIndex() == 1 ? 1 : 0;
  constexpr int kLook = 34;
  // The first town on the cell decides, even when its answer is false; dungeons are searched only
  // if no town stands there. Records with id 0 are passed over.
  for (const TownRecord& t : g_ScenarioHeader.towns)
    if (t.id != 0 && t.x == x && t.y == y && t.secondWorld == world) return t.lookFlag == 1 && t.look == kLook;
  for (const DungeonRecord& d : g_ScenarioHeader.dungeons)
    if (d.id != 0 && d.x == x && d.y == y && d.secondWorld == world) return d.lookFlag == 1 && d.look == kLook;
  return false;
}

void DrawWorldCell(CellSprites& s, int x, int y, int sx, int sy, int world, int part) {
  // A map without cells counts as off the map, so the At and tile lookups below never index an
  // empty grid; such cells draw OutsideWorldTile.
  const bool onMap = g_World.OnMap(x, y) && !g_World.cells.empty();
  const int tile = onMap ? WorldCellTile(x, y) : OutsideWorldTile;
  auto image = [&](int t) { return WorldTileCell(world, part, t); };
  // Tiles 65-111 are drawn over the animated sea frame. The cell's shown value may add one of two
  // path marks on top, which still lies behind the figures.
  if (tile >= 65 && tile <= 111) {
    const int look = onMap ? g_World.At(x, y).shown : 0;
    if (look == TerrainOpenMark) s.top.Show(image(WorldPathLookTile), sx, sy, kTopPriority);
    else if (look == TerrainOpenMark2) s.top.Show(image(WorldPathLook2Tile), sx, sy, kTopPriority);
    else s.top.Clear();
    s.middle.Show(image(tile), sx, sy, kMiddlePriority);
    s.bottom.Animate(image(WorldSeaFrameTile), kFrames, kFrameDelay, kLoopMode, kSyncKey, sx, sy, kBottomPriority);
  } else if (tile == WorldPatchTile) {
    // The patch goes in front of the figures and hides a party standing on the cell; tile 0 serves
    // as the ground beneath it.
    s.top.Show(image(WorldPatchTile), sx, sy, kOverFigures);
    s.middle.Show(image(0), sx, sy, kMiddlePriority);
    s.bottom.Clear();
  } else if (tile == 126 || tile == 128) {
    s.top.Clear();
    s.middle.Show(image(tile), sx, sy, kMiddlePriority);
    // These two tiles get a still tile 0 behind them, where the 65-111 range has the moving sea.
    s.bottom.Still(image(0), sx, sy, kBottomPriority);
  } else if ((tile >= 121 && tile <= 123) || tile == 129) {
    // A place tile gets the patch over the figures only when the town or dungeon on this very cell
    // asks for look 34; otherwise a patch left from an earlier cell is cleared.
    if (PlaceShowsLook34(x, y)) s.top.Show(image(WorldPatchTile), sx, sy, kOverFigures);
    else s.top.Clear();
    s.middle.Show(image(tile), sx, sy, kMiddlePriority);
    s.bottom.Clear();
  } else {
    s.top.Clear();
    s.middle.Show(image(tile), sx, sy, kMiddlePriority);
    s.bottom.Clear();
  }
}

void RefreshWorldLayer(const FieldGlide& g) {
  Layers& l = *g_layers;
  const ViewOrigin o = FieldViewOrigin();
  const int world = HasSecondWorld && WorkingWorldIndex() == 1 ? 1 : 0;
  // Clamped because it selects the tile pictures: a stored value of 5 draws as 3, a negative one
  // as 0.
  const int part = std::clamp<int>(g_GameHeader.partOfDay, 0, 3);
  const int offX = g.layerX * g.left, offY = g.layerY * g.left;
  // The spare column and row go to the side being uncovered. With layerX 1 and left 10, offX is 10
  // and the columns run from -1 to WideColumns - 1; with layerX -1, offX is -10 and they run from
  // 0 to WideColumns.
  const int firstColumn = offX > 0 ? -1 : 0, firstRow = offY > 0 ? -1 : 0;
  for (int r = 0; r < kGridRows; ++r)
    for (int c = 0; c < kGridColumns; ++c) {
      const int column = firstColumn + c, row = firstRow + r;
      // Column 0 stands one whole cell left of ViewLeft, unlike the town, whose column 0 starts at
      // ViewLeft.
      const int sx = ViewCellSize * column - (ViewCellSize - ViewLeft) + offX;
      const int sy = ViewTop + ViewCellSize * row + offY;
      if (IsSpareIdle(c, r, offX, offY)) {
        l.world[r][c].top.Clear(), l.world[r][c].middle.Clear(), l.world[r][c].bottom.Clear();
        continue;
      }
      DrawWorldCell(l.world[r][c], o.x + column, o.y + row, sx, sy, world, part);
    }
  // The figure keeps a fixed place here and the map slides beneath it; the glide's figure vector
  // is used by the town only.
  ShowPartyFigure(PartyFigureX, PartyFigureY, g_SceneBlock.worldFacing);
  // The entrance indicator of a place under the party.
  if (g_ActHighlights.entrance != 0) {
    int px = 0, py = 0;
    CellTopLeft(g_SceneBlock.worldX, g_SceneBlock.worldY, px, py);
    l.indicator.ShowEdition(g_ActHighlights.entrance, px + 9, py + 4, kIndicatorPriority);
  } else {
    l.indicator.Clear();
  }
}

// --- Dungeon ---------------------------------------------------------------

// The cells within one cell of the party (two with a member of unit group
// 2) are seen: their shown feature tile takes their feature tile.
void SeeAroundParty(FloorRecord& floor) {
  // A reach of 1 uncovers a 3 x 3 square, a reach of 2 a 5 x 5 square, both centred on the party.
  const int reach = CountPartyGroup2() > 0 ? 2 : 1;
  const int w = floor.head.width, h = floor.head.height;
  for (int y = g_SceneBlock.dungeonY - reach; y <= g_SceneBlock.dungeonY + reach; ++y)
    for (int x = g_SceneBlock.dungeonX - reach; x <= g_SceneBlock.dungeonX + reach; ++x) {
      // Needed before the index is formed: with a width of 30, x = -1 in row 2 would give 59, the
      // last cell of row 1, and uncover the wrong place.
      if (x < 0 || y < 0 || x >= w || y >= h) continue;
      const std::size_t i = static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
      // Written to the floor record and not just to the sprites, so the cell stays uncovered when
      // the party walks on. DrawDungeonCell reads this same field as shown.
      if (i < floor.cells.size()) floor.cells[i].extra = floor.cells[i].featureTile;
    }
}

void DrawDungeonCell(CellSprites& s, const FloorRecord* floor, int set, int x, int y, int sx, int sy) {
  // Cells off the floor, or any cell when there is no floor, keep these zeros: pattern 0 with
  // nothing on top.
  int pattern = 0, shown = 0;
  if (floor != nullptr && x >= 0 && y >= 0 && x < floor->head.width && y < floor->head.height) {
    const std::size_t i = static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * floor->head.width;
    if (i < floor->cells.size()) {
      pattern = floor->cells[i].patternTile;
      shown = floor->cells[i].extra;
    }
  }
  // Sets 2 and 3 have animated water as their lowest sprite; the other sets leave it empty.
  const bool waterSet = set == 2 || set == 3;
  auto image = [&](int v) { return DungeonTileCell(set, v); };
  if (shown == DungeonCoverValue) {
    // The cover of an unseen cell hides any figure standing there.
    s.top.Show(image(DungeonCoverValue), sx, sy, kOverFigures);
    s.middle.Clear();
  } else if (shown >= 49 && shown <= 72) {
    s.top.Show(image(shown), sx, sy, kTopPriority);
    // In a water set, features 61-72 leave the middle empty so that the water shows around them.
    // Feature 65 in set 2 is drawn straight over water, while in set 0 it lies over the cell's
    // pattern.
    if (shown >= 61 && waterSet) s.middle.Clear();
    else s.middle.Show(image(pattern), sx, sy, kMiddlePriority);
  } else {
    s.top.Clear();
    s.middle.Show(image(pattern), sx, sy, kMiddlePriority);
  }
  if (waterSet && shown != DungeonCoverValue)
    s.bottom.Animate(image(DungeonWaterValue), kFrames, kFrameDelay, kLoopMode, kSyncKey, sx, sy, kBottomPriority);
  else
    s.bottom.Clear();
}

void RefreshDungeonLayer(const FieldGlide& g) {
  Layers& l = *g_layers;
  FloorRecord* floor = CurrentFloor();
  const DungeonRecord* dungeon = CurrentDungeon();
  // Runs before the cells are drawn, so those the party has just come near appear uncovered in
  // this same refresh.
  if (floor != nullptr) SeeAroundParty(*floor);
  const int set = dungeon != nullptr ? dungeon->dungeonClass : -1;
  const ViewOrigin o = FieldViewOrigin();
  const int offX = g.layerX * g.left, offY = g.layerY * g.left;
  const int firstColumn = offX > 0 ? -1 : 0, firstRow = offY > 0 ? -1 : 0;
  for (int r = 0; r < kGridRows; ++r)
    for (int c = 0; c < kGridColumns; ++c) {
      const int column = firstColumn + c, row = firstRow + r;
      const int sx = ViewCellSize * column - (ViewCellSize - ViewLeft) + offX;
      const int sy = ViewTop + ViewCellSize * row + offY;
      if (IsSpareIdle(c, r, offX, offY)) {
        l.dungeon[r][c].top.Clear(), l.dungeon[r][c].middle.Clear(), l.dungeon[r][c].bottom.Clear();
        continue;
      }
      DrawDungeonCell(l.dungeon[r][c], floor, set, o.x + column, o.y + row, sx, sy);
    }
  ShowPartyFigure(PartyFigureX, PartyFigureY, g_SceneBlock.dungeonFacing);
  const int kind = ActTargetHere();
  // Should both arrows be in state 2, the upper one wins, as ShowStairArrows lights one at most.
  const int lit = g_ActHighlights.upArrow == 2 ? 1 : g_ActHighlights.downArrow == 2 ? 2 : 0;
  ShowStairArrows(kind, lit);
}

// --- Town ------------------------------------------------------------------

void RefreshTownLayer(const FieldGlide& g) {
  Layers& l = *g_layers;
  const TownRecord* town = CurrentTown();
  // The loops below index cells up to TownMapCells without another size check, so a town of any
  // other size is not drawn; its layer and the party figure are hidden instead.
  if (town == nullptr || town->cells.size() != static_cast<std::size_t>(TownMapCells)) {
    HideFieldLayer(LayerTown);
    HidePartyFigure();
    return;
  }
  // Parts of the day 2 and above take the night pictures.
  const bool night = g_GameHeader.partOfDay >= 2;
  const int layout = town->templateIndex;
  // The town scrolls only vertically: its columns are fixed on the screen, and the window's origin
  // row is taken off every y.
  const int scroll = ViewCellSize * FieldViewOrigin().y;
  const int offY = g.layerY * g.left;
  // The walls of the building slots that hold a building.
  bool inBuilding[TownMapCells] = {};
  for (int s = 0; s < TownBuildingSlots; ++s)
    if (town->buildings[s] >= 0 && town->buildings[s] < TownBuildingCount)
      for (int i = 0; i < TownBuildingRows * TownBuildingColumns; ++i) {
        const int n = TownSlotCell(s, i);
        if (n >= 0 && n < TownMapCells) inBuilding[n] = true;
      }
  const int firstRow = FieldViewOrigin().y + (offY > 0 ? -1 : 0);
  for (int r = 0; r < kTownGridRows; ++r) {
    const int y = firstRow + r;
    for (int x = 0; x < TownColumns; ++x) {
      FieldSprite& s = l.townTiles[r][x];
      // Rows beyond the map are cleared, as is the spare row at rest; the test also keeps n inside
      // cells and inBuilding.
      if (y < 0 || y >= TownMapHeight || (offY == 0 && r == kTownGridRows - 1)) {
        s.Clear();
        continue;
      }
      const int n = x + y * TownMapWidth;
      const int picture = TownCellPicture(layout, night, town->cells[static_cast<std::size_t>(n)].type, inBuilding[n]);
      s.Show(picture, ViewLeft + ViewCellSize * x, ViewTop + ViewCellSize * y - scroll + offY, kTownTilePriority);
    }
  }
  // Pictures wholly outside the window (and the strip a glide uncovers) are
  // not shown.
  const int reach = offY != 0 ? ViewCellSize : 0;
  // A picture counts as inside when any part of it overlaps the window, widened by one cell at
  // both ends during a vertical glide.
  auto inWindow = [&](int top, int height) {
    return top < ViewTop + ViewCellSize * TownRows + reach && top + height > ViewTop - reach;
  };
  int door = -1, doorX = 0, doorY = 0;
  for (int s = 0; s < TownBuildingSlots; ++s) {
    BuildingPicture p = BuildingPictureOf(town->buildings[s], night);
    const int origin = TownSlotCell(s, 0);
    const int bx = origin % TownMapWidth + BuildingImageColumn;
    const int by = origin / TownMapWidth;
    const int sx = ViewLeft + ViewCellSize * bx;
    const int imageY = ViewTop + ViewCellSize * (by + BuildingImageRow) - scroll + offY;
    constexpr int kSize = 2 * ViewCellSize;
    if (!inWindow(imageY, kSize)) p.image = -1;
    if (!inWindow(ViewTop + ViewCellSize * (by + BuildingOverlayRow) - scroll + offY, kSize)) p.overlay = -1;
    l.buildings[s].Show(p.image, sx, imageY, kBuildingPriority);
    l.overlays[s].Show(p.overlay, sx, ViewTop + ViewCellSize * (by + BuildingOverlayRow) - scroll + offY,
                       kOverlayPriority);
    // The door shares its building's place, so it is drawn only while that building's image is in
    // the window. Otherwise door stays -1 and no door picture is chosen.
    if (s == g_doorSlot && p.image >= 0) {
      door = BuildingDoorCell(town->buildings[s]);
      doorX = sx;
      doorY = imageY;
    }
  }
  l.door.Show(door, doorX, doorY, kDoorPriority);
  // The chest and labyrinth-entrance markers once found.
  int chest = -1, chestCell = 0, entrance = -1;
  // The first chest and the first entrance in cell order are taken, at most one of each, since
  // there is a single sprite for either. The window test comes after the search, so a later cell
  // never stands in for one that is scrolled out.
  for (int n = 0; n < TownMapCells; ++n) {
    const int type = town->cells[static_cast<std::size_t>(n)].type;
    if (chest < 0 && (type == TownCellChestFound || type == TownCellChestOpened)) {
      chest = n;
      chestCell = type == TownCellChestFound ? FoundChestMarkerCell : OpenedChestMarkerCell;
    }
    if (entrance < 0 && type == TownCellEntranceFound) entrance = n;
  }
  auto cellX = [](int n) { return ViewLeft + ViewCellSize * (n % TownMapWidth); };
  auto cellY = [&](int n) { return ViewTop + ViewCellSize * (n / TownMapWidth) - scroll + offY; };
  if (chest >= 0 && !inWindow(cellY(chest), ViewCellSize)) chest = -1;
  if (entrance >= 0 && !inWindow(cellY(entrance), ViewCellSize)) entrance = -1;
  if (chest >= 0) l.chest.Show(chestCell, cellX(chest), cellY(chest), kTownMarkerPriority);
  else l.chest.Clear();
  if (entrance >= 0) l.entrance.Show(LabyrinthEntranceMarkerCell, cellX(entrance), cellY(entrance), kTownMarkerPriority);
  else l.entrance.Clear();

  // The party figure at its cell, gliding with the images.
  const int tx = g_SceneBlock.townX, ty = g_SceneBlock.townY;
  // The figure has its own glide vector, apart from the layer's, so it can walk across a resting
  // map or stand still while the map scrolls.
  const int fx = ViewCellSize * tx - 9 + g.figureX * g.left;
  const int fy = ViewCellSize * ty - 12 - scroll + g.figureY * g.left;
  ShowPartyFigure(fx, fy, g_SceneBlock.townFacing);
  // The act arrow: below the party on a labyrinth entrance, above it for
  // leaving the town.
  const int arrow = g_ActHighlights.townArrow;
  if (arrow != 0) {
    const bool below = arrow == TownArrowBelowCell || arrow == TownArrowBelowLitCell;
    const int cx = ViewLeft + ViewCellSize * tx + 9;
    // Relative to the top of the party's cell, the arrow's y is 2 pixels lower when it points from
    // below and 28 pixels higher otherwise.
    const int cy = ViewTop + ViewCellSize * ty - scroll + (below ? 2 : -28);
    l.actArrow.ShowEdition(arrow, cx, cy, kOverFigures);
  } else {
    l.actArrow.Clear();
  }
}

}  // namespace

void MakeFieldSprites() {
  // A second call keeps the existing sprites and the remembered door.
  if (g_layers) return;
  // New layers show every door closed, whatever an entry left open.
  g_doorSlot = -1;
  g_layers = std::make_unique<Layers>();
  g_layers->ForEach([](FieldSprite& s) { s.Make(); });
}

void FreeFieldSprites() {
  g_doorSlot = -1;
  if (!g_layers) return;
  // Each sprite is released before reset drops the objects that hold them.
  g_layers->ForEach([](FieldSprite& s) { s.Free(); });
  g_layers.reset();
  // The marker lists live outside Layers, so their sprites need this separate call. Their entries
  // survive, and DrawEntry makes the sprites again.
  FreeMarkerSprites();
}

void RefreshFieldLayer(int layer, const FieldGlide& glide) {
  if (!g_layers) return;
  switch (layer) {
    case LayerWorld: RefreshWorldLayer(glide); break;
    case LayerTown: RefreshTownLayer(glide); break;
    case LayerDungeon: RefreshDungeonLayer(glide); break;
    default: break;
  }
}

// The party figure is left alone because the three layers share it; a caller that wants it gone
// also calls HidePartyFigure. g_doorSlot is kept too, so an open door returns with the next town
// refresh.
void HideFieldLayer(int layer) {
  if (!g_layers) return;
  Layers& l = *g_layers;
  switch (layer) {
    case LayerWorld:
      for (auto& row : l.world)
        for (CellSprites& c : row) c.top.Clear(), c.middle.Clear(), c.bottom.Clear();
      l.indicator.Clear();
      break;
    case LayerDungeon:
      for (auto& row : l.dungeon)
        for (CellSprites& c : row) c.top.Clear(), c.middle.Clear(), c.bottom.Clear();
      l.upArrow.Clear();
      l.downArrow.Clear();
      l.cellChange.Clear();
      break;
    case LayerTown:
      for (auto& row : l.townTiles)
        for (FieldSprite& s : row) s.Clear();
      for (FieldSprite& s : l.buildings) s.Clear();
      for (FieldSprite& s : l.overlays) s.Clear();
      l.door.Clear();
      l.chest.Clear();
      l.entrance.Clear();
      l.actArrow.Clear();
      break;
    default: break;
  }
}

void HidePartyFigure() {
  if (!g_layers) return;
  g_layers->body.Clear();
  g_layers->shadow.Clear();
}

// Refreshing the dungeon layer does not touch this sprite. Its picture stays until another call
// replaces it, the dungeon layer is hidden or the sprites are freed.
void ShowCellChange(int deluxeCell, int x, int y) {
  if (!g_layers) return;
  int px = 0, py = 0;
  CellTopLeft(x, y, px, py);
  g_layers->cellChange.Show(deluxeCell, px, py, kCellChangePriority);
}

// Only records the slot; RefreshTownLayer draws the door later. A slot out of range, such as -1,
// closes whichever door was open.
void ShowBuildingDoor(int buildingSlot) {
  g_doorSlot = buildingSlot >= 0 && buildingSlot < TownBuildingSlots ? buildingSlot : -1;
}

void ShowStairArrows(int kind, int lit) {
  if (!g_layers) return;
  Layers& l = *g_layers;
  // Kind 1 is up, 2 is down and 3 is both; with other kinds both cells stay -1.
  const bool up = kind == 1 || kind == 3;
  const bool down = kind == 2 || kind == 3;
  int upperCell = up ? UpArrowCell : -1;
  int lowerCell = down ? DownArrowCell : -1;
  // Lighting applies only to an arrow the kind offers. Kind 3 with lit 2 gives a lit lower and a
  // plain upper arrow; kind 1 with lit 2 skips both branches and leaves the upper arrow plain.
  if (lit == 1 && up) {
    upperCell = UpArrowLitCell;
    lowerCell = kind == 3 ? DownArrowCell : -1;
  } else if (lit == 2 && down) {
    lowerCell = DownArrowLitCell;
    upperCell = kind == 3 ? UpArrowCell : -1;
  }
  l.upArrow.Show(upperCell, UpArrowX, UpArrowY, kOverFigures);
  l.downArrow.Show(lowerCell, DownArrowX, DownArrowY, kOverFigures);
}
