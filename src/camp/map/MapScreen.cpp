/*
 * Draws the world map with a list of places, either for looking or for choosing where the party is
 * moved. MapScreenTask builds the picture and markers, then RunList handles the list until the
 * player leaves or confirms. MapPlaces fixes the order of the list, and an index into it serves as
 * the selection, the hovered row and the source of the page number. In look mode unvisited towns
 * and dungeons are left out of the list and coloured as terrain; in warp mode they are shown.
 * MovePartyTo writes the destination into the shared scene state.
 */
#include "camp/map/MapScreen.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "edition/Edition.h"
#include "engine/common/TaskScheduler.h"
#include "engine/display/CellTable.h"
#include "engine/display/SpriteHandle.h"
#include "engine/display/SpriteNode.h"
#include "engine/input/InputDevice.h"
#include "engine/input/KeyCodes.h"
#include "world/state/SceneWords.h"
#include "engine/sound/SoundSystem.h"
#include "ui/menu/MenuTable.h"
#include "ui/hud/FieldHud.h"
#include "field/life/MapUnitOps.h"
#include "field/nav/Navigation.h"
#include "field/view/FieldView.h"
#include "world/state/OptionValues.h"
#include "ui/SoundEffects.h"
#include "ui/common/Cp932Text.h"
#include "ui/common/KeyString.h"
#include "ui/menu/ChooseFamily.h"
#include "ui/menu/MenuCells.h"
#include "ui/menu/MenuHighlight.h"
#include "ui/menu/MenuHover.h"
#include "ui/menu/MenuLayout.h"
#include "ui/menu/RowDrawers.h"
#include "ui/message/MessageKinds.h"
#include "ui/message/MessageWindow.h"
#include "world/records/ScenarioHeader.h"
#include "world/records/TerrainCodes.h"
#include "world/records/WorldRecord.h"
#include "world/tables/GameTables.h"

namespace {

// The colour cells.
constexpr int ColourSea = 53;
constexpr int ColourMountains = 54;
constexpr int ColourPlain = 55;
constexpr int ColourForest = 56;
constexpr int ColourPatches = 57;
constexpr int ColourHills = 58;
constexpr int ColourDesert = 59;
constexpr int ColourTown = 60;
constexpr int ColourDungeon = 61;
constexpr int TileForestFirst = 1;
constexpr int TileForestLast = 16;
constexpr int TilePatches = 124;

constexpr int PieceSize = 8;
constexpr int PictureX = 64;
constexpr int PictureY = 80;
constexpr int PicturePriority = 1000;
// A block covers 10 by 10 map cells of PieceSize pixels.
constexpr int BlockSide = 80;
constexpr int HighlightPriority = 999;
constexpr int HighlightStyle = 0;
constexpr int PlaceMarkerPriority = 998;
constexpr int PartyMarkerCell = 3006;
constexpr int PlaceMarkerCell = 3012;
constexpr int MarkerFrames = 6;
constexpr int PlaceMarkerFrames = 3;
constexpr int MarkerDelay = 8;
constexpr int TitleCell = 2919;
constexpr int TitlePriority = 6000;
constexpr int WorldNameX = 816;
constexpr int WorldNameY = 88;
constexpr int RowFrameX = 778;
constexpr int ListRowTextX = 816;
constexpr int ListRowTopY = 176;
constexpr int RowHeight = 28;
constexpr int RowPriority = 5000;
constexpr RowPos ArrowPrevious = {876, 666};
constexpr RowPos ArrowNext = {926, 666};
constexpr int LocationByteTown = 1;
constexpr int LocationByteDungeon = 2;

const std::vector<TownRecord>& Towns() { return g_ScenarioHeader.towns; }
const std::vector<DungeonRecord>& Dungeons() { return g_ScenarioHeader.dungeons; }
// The loops use this as an exclusive bound, so the last dungeon record is neither found nor
// listed: with 3 records only 0 and 1 are visited. With no records it is -1 and the loops do not
// run.
int LastDungeon() { return static_cast<int>(Dungeons().size()) - 1; }

// The wandering town is never listed nor drawn.
bool TownListed(int t) { return !IsMovingTown(t); }

// Skips the wandering town, so its cell counts as having no town.
int TownIndexAt(int x, int y) {
  for (int t = 0; t < static_cast<int>(Towns().size()); ++t) {
    const TownRecord& r = Towns()[static_cast<std::size_t>(t)];
    if (TownListed(t) && r.x == x && r.y == y) return t;
  }
  return -1;
}

int DungeonIndexAt(int x, int y) {
  for (int d = 0; d < LastDungeon(); ++d) {
    const DungeonRecord& r = Dungeons()[static_cast<std::size_t>(d)];
    if (r.x == x && r.y == y) return d;
  }
  return -1;
}

// What an unvisited place looks like on the map: forest or patches when its record says so,
// otherwise plain.
int MapLookColour(int lookFlag, int look) {
  if (lookFlag == 0) return ColourPlain;
  if (look == TerrainForest) return ColourForest;
  if (look == TerrainPatches) return ColourPatches;
  return ColourPlain;
}

// The flag counts only in an edition that has a second world; elsewhere it is ignored.
bool PlaceInSecondWorld(int flag) { return HasSecondWorld && flag != 0; }

}  // namespace

// Chooses the colour for one cell, from its terrain first and from its tile number only if the
// terrain has no case. Cells off the map are sea.
int MapCellColour(int x, int y, int mode) {
  if (!g_World.OnMap(x, y)) return ColourSea;
  const WorldCell& c = g_World.At(x, y);
  switch (c.terrain) {
    case TerrainDungeon:
    case TerrainRuins:
    case TerrainFinalDungeon: {
      // Warp mode colours by terrain alone, without looking at the record or whether the place was
      // visited.
      if (mode == MapModeWarp) return ColourDungeon;
      const int d = DungeonIndexAt(x, y);
      // No record is found for the last dungeon, so in look mode its cell is drawn as plain and
      // does not stand out as a dungeon.
      if (d < 0) return ColourPlain;
      const DungeonRecord& r = Dungeons()[static_cast<std::size_t>(d)];
      return r.visited != 0 ? ColourDungeon : MapLookColour(r.lookFlag, r.look);
    }
    case TerrainCastle:
    case TerrainTown: {
      if (mode == MapModeWarp) return ColourTown;
      const int t = TownIndexAt(x, y);
      // The wandering town ends up here in look mode and is drawn as plain.
      if (t < 0) return ColourPlain;
      const TownRecord& r = Towns()[static_cast<std::size_t>(t)];
      return r.visited != 0 ? ColourTown : MapLookColour(r.lookFlag, r.look);
    }
    case TerrainDesert: return ColourDesert;
    case TerrainHills: return ColourHills;
    case TerrainPatches: return ColourPatches;
    case TerrainForest: return ColourForest;
    case TerrainPlain: return ColourPlain;
    case TerrainMountains: return ColourMountains;
    case TerrainSea: return ColourSea;
    default: break;
  }
  // Reached only by terrain without a case above. Tile 16 is still forest, while tile 17 falls
  // through to sea.
  if (c.tile >= TileForestFirst && c.tile <= TileForestLast) return ColourForest;
  if (c.tile == TilePatches) return ColourPatches;
  return ColourSea;
}

// Builds the list in the order towns, dungeons, regions. The regions appear only in look mode,
// since MovePartyTo has no position for them.
std::vector<MapPlace> MapPlaces(int mode) {
  std::vector<MapPlace> places;
  for (int t = 0; t < static_cast<int>(Towns().size()); ++t) {
    const TownRecord& r = Towns()[static_cast<std::size_t>(t)];
    if (!TownListed(t) || PlaceInSecondWorld(r.secondWorld)) continue;
    if (mode == MapModeLook && r.visited == 0) continue;
    places.push_back({MapPlaceTown, static_cast<std::int16_t>(t)});
  }
  for (int d = 0; d < LastDungeon(); ++d) {
    const DungeonRecord& r = Dungeons()[static_cast<std::size_t>(d)];
    if (PlaceInSecondWorld(r.secondWorld)) continue;
    if (mode == MapModeLook && r.visited == 0) continue;
    places.push_back({MapPlaceDungeon, static_cast<std::int16_t>(d)});
  }
  if (mode == MapModeLook) {
    // Several blocks can carry the same region name, so each name is listed once, at the first
    // block that has it.
    bool listed[RegionNameCount] = {};
    for (const RegionBlock& b : g_World.blocks) {
      // The range of nameIndex is tested before it is used as an index into `listed`; the order of
      // these conditions must stay.
      if (b.reserved == 0 || b.nameIndex < 0 || b.nameIndex >= RegionNameCount || listed[b.nameIndex]) continue;
      listed[b.nameIndex] = true;
      places.push_back({MapPlaceRegion, static_cast<std::int16_t>(b.nameIndex)});
    }
  }
  return places;
}

// The pointer refers to a static string that the next call overwrites, so use or copy it before
// asking for another name. An index out of range or an unknown kind gives an empty string.
const char* MapPlaceName(const MapPlace& place) {
  static std::string name;
  name.clear();
  switch (place.kind) {
    case MapPlaceTown:
      if (place.index >= 0 && static_cast<std::size_t>(place.index) < Towns().size())
        name = FieldText(Towns()[static_cast<std::size_t>(place.index)].name, sizeof(TownRecord::name));
      break;
    case MapPlaceDungeon:
      if (place.index >= 0 && static_cast<std::size_t>(place.index) < Dungeons().size())
        name = FieldText(Dungeons()[static_cast<std::size_t>(place.index)].name, sizeof(DungeonRecord::name));
      break;
    case MapPlaceRegion:
      if (place.index >= 0 && place.index < RegionNameCount)
        name = FieldText(g_World.regionNames[place.index], RegionNameSize);
      break;
    default: break;
  }
  return name.c_str();
}

// Returns a static buffer that is rebuilt on each call. Key 9 is in every result, so the list can
// be left even when it is empty.
const char* MapListKeys(int count, int page, int mode, bool selected) {
  static char keys[KeyStringCapacity];
  keys[0] = '\0';
  const int control = OptionControlMode();
  if (count > 0 && KeyboardMode(control)) {
    KeyStringAdd(keys, 2, KeyStringCapacity);
    KeyStringAdd(keys, 8, KeyStringCapacity);
  }
  // Confirming is offered only when warping and only once something is selected.
  if (mode == MapModeWarp && selected) KeyStringAdd(keys, 0, KeyStringCapacity);
  KeyStringAdd(keys, 9, KeyStringCapacity);
  // A next page exists only if an entry lies beyond the current one: with exactly MapPageRows
  // entries, page 0 offers none.
  if ((page + 1) * MapPageRows < count) KeyStringAdd(keys, NextPageOption, KeyStringCapacity);
  if (page > 0) KeyStringAdd(keys, PreviousPageOption, KeyStringCapacity);
  return keys;
}

void MovePartyTo(const MapPlace& place) {
  // These stay at -1 for a region or an index out of range, which the map test below then turns
  // away.
  int x = -1, y = -1;
  if (place.kind == MapPlaceTown && place.index >= 0 && static_cast<std::size_t>(place.index) < Towns().size()) {
    const TownRecord& r = Towns()[static_cast<std::size_t>(place.index)];
    g_SceneBlock.worldPlaceKind = LocationByteTown;
    x = r.x;
    y = r.y;
  } else if (place.kind == MapPlaceDungeon && place.index >= 0 &&
             static_cast<std::size_t>(place.index) < Dungeons().size()) {
    const DungeonRecord& r = Dungeons()[static_cast<std::size_t>(place.index)];
    g_SceneBlock.worldPlaceKind = LocationByteDungeon;
    x = r.x;
    y = r.y;
  }
  // A place off the map moves nobody.
  if (!g_World.OnMap(x, y)) return;
  g_SceneBlock.worldPlaceIndex = place.index;
  // The party is put on the world map at the place's cell, not inside the town or dungeon. The new
  // position is stored before the units are cleared and the view is centred.
  LocationKind = LocationWorldMap;
  g_SceneBlock.worldX = x;
  g_SceneBlock.worldY = y;
  ClearMapUnits();
  CenterFieldView();
}

// ---- The screen ----------------------------------------------------------------------

namespace {

// Owns the sprites of the screen and releases them when it goes out of scope, whichever way the
// list ended. Pass it by reference: a copy would destroy the same sprites a second time.
struct MapSprites {
  SpriteHandle* title = nullptr;
  SpriteHandle* picture = nullptr;
  SpriteHandle* party = nullptr;
  SpriteHandle* place = nullptr;
  std::vector<SpriteHandle*> blocks;
  SpriteHandle* rows[MapPageRows] = {};
  SpriteHandle* previous = nullptr;
  SpriteHandle* next = nullptr;
  ~MapSprites() {
    for (SpriteHandle** s : {&title, &picture, &party, &place, &previous, &next}) DestroySprite(s);
    for (SpriteHandle*& s : blocks) DestroySprite(&s);
    for (SpriteHandle*& s : rows) DestroySprite(&s);
  }
};

void BuildPicture(MapSprites& s, int mode) {
  const int width = g_World.width, height = g_World.height;
  // A world without size leaves the picture null, and the rest of the screen runs without it.
  if (width <= 0 || height <= 0) return;
  // The whole map becomes one sprite with a part for each cell, so it is moved and released as a
  // unit. Parts are placed relative to the sprite: cell (3, 2) lies at (24, 16).
  std::vector<SpritePart> parts;
  parts.reserve(static_cast<std::size_t>(width * height));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      parts.push_back({EditionCell(MapCellColour(x, y, mode)), x * PieceSize, y * PieceSize});
  CreateSprite(&s.picture);
  SetSpriteParts(s.picture, width * PieceSize, height * PieceSize, static_cast<int>(parts.size()), parts.data());
  MoveSprite(s.picture, PictureX, PictureY);
  SetSpritePriority(s.picture, PicturePriority);
}

void ShowBlock(SpriteHandle* sprite, int block, bool shown) {
  if (sprite == nullptr) return;
  if (!shown) {
    ClearSpritePolygon(sprite);
    return;
  }
  // At least 1, so that a row length of 0 cannot divide by zero.
  const int perRow = std::max(1, g_World.blocksPerRow);
  // With 5 blocks in a row, block 7 is in column 2 of row 1, which puts its corner at (224, 160).
  const int x = BlockSide * (block % perRow) + PictureX, y = BlockSide * (block / perRow) + PictureY;
  // The corners are inclusive, hence the -1: a block starting at x 224 ends at 303 and does not
  // overlap its neighbour.
  const plat::Point points[4] = {
      {x, y}, {x + BlockSide - 1, y}, {x + BlockSide - 1, y + BlockSide - 1}, {x, y + BlockSide - 1}};
  SetSpritePolygon(sprite, HighlightStyle, points, 4);
  SetSpritePriority(sprite, HighlightPriority);
}

void PlaceMarkerAt(MapSprites& s, int x, int y) {
  if (s.place == nullptr) CreateSprite(&s.place);
  // Cell (10, 5) puts the marker at (144, 106). Its x is the cell's left edge, and its y is 14
  // pixels above the cell's top edge at 120.
  PlaceSprite(s.place, EditionCell(PlaceMarkerCell), PieceSize * x + 64, PieceSize * y + 66, PlaceMarkerPriority);
  AnimateSprite(s.place, PlaceMarkerFrames, MarkerDelay, 0, 0, 0);
}

void ShowSelection(MapSprites& s, const MapPlace& place) {
  // Everything from the previous selection is removed first, because a place uses the marker and a
  // region uses the blocks; otherwise both could be visible at once.
  DestroySprite(&s.place);
  for (std::size_t b = 0; b < s.blocks.size(); ++b) ShowBlock(s.blocks[b], static_cast<int>(b), false);
  if (place.kind == MapPlaceTown && static_cast<std::size_t>(place.index) < Towns().size()) {
    PlaceMarkerAt(s, Towns()[static_cast<std::size_t>(place.index)].x, Towns()[static_cast<std::size_t>(place.index)].y);
  } else if (place.kind == MapPlaceDungeon && static_cast<std::size_t>(place.index) < Dungeons().size()) {
    PlaceMarkerAt(s, Dungeons()[static_cast<std::size_t>(place.index)].x,
                  Dungeons()[static_cast<std::size_t>(place.index)].y);
  } else if (place.kind == MapPlaceRegion) {
    // Lights up all blocks that share the region's name, not only the one that put it in the list.
    for (std::size_t b = 0; b < s.blocks.size() && b < g_World.blocks.size(); ++b)
      ShowBlock(s.blocks[b], static_cast<int>(b), g_World.blocks[b].nameIndex == place.index);
  }
}

// Brings the row sprites and arrows in line with the page. Sprites are created when first needed
// and kept between frames, so it can be called on each pass of the loop.
void DrawPage(MapSprites& s, const std::vector<MapPlace>& places, int page, int selected, int hovered) {
  const int count = static_cast<int>(places.size());
  for (int r = 0; r < MapPageRows; ++r) {
    const int i = page * MapPageRows + r;
    // Rows past the end of a short page are destroyed, so names from a fuller page do not remain.
    if (i >= count) {
      DestroySprite(&s.rows[r]);
      continue;
    }
    if (s.rows[r] == nullptr) CreateSprite(&s.rows[r]);
    // The selection wins over hovering, so the selected row keeps its mark under the mouse.
    const int cell = i == selected ? MarkCell : i == hovered ? HoverCell : PlainFrameCell;
    PlaceSprite(s.rows[r], MenuCell(cell), RowFrameX, ListRowTopY + MenuRowStep * r, RowPriority);
    const char* name = MapPlaceName(places[static_cast<std::size_t>(i)]);
    SetSpriteTextAt(s.rows[r], i == selected ? MarkedFont : RowFont, name, static_cast<int>(std::strlen(name)),
                    ListRowTextX, ListRowTopY + MenuRowStep * r + 6);
  }
  const auto arrow = [](SpriteHandle*& sprite, bool shown, int cell, RowPos at) {
    if (!shown) {
      DestroySprite(&sprite);
      return;
    }
    if (sprite == nullptr) CreateSprite(&sprite);
    PlaceSprite(sprite, MenuCell(cell), at.x, at.y, RowPriority);
  };
  arrow(s.previous, page > 0, PreviousPageCell, ArrowPrevious);
  arrow(s.next, (page + 1) * MapPageRows < count, NextPageCell, ArrowNext);
}

// The list row under the mouse (an entry index), -1 none.
int RowUnderMouse(const std::vector<MapPlace>& places, int page) {
  const int mx = GetMouseX(), my = GetMouseY();
  for (int r = 0; r < MapPageRows; ++r) {
    const int i = page * MapPageRows + r;
    if (i >= static_cast<int>(places.size())) break;
    // The clickable width follows the name at 8 pixels a byte plus 48 for the frame: a name of 6
    // bytes is 96 wide and covers x 778 to 873.
    const int width = 8 * static_cast<int>(std::strlen(MapPlaceName(places[static_cast<std::size_t>(i)]))) + 48;
    const int top = ListRowTopY + MenuRowStep * r;
    if (mx >= RowFrameX && mx < RowFrameX + width && my >= top && my < top + RowHeight) return i;
  }
  return -1;
}

// The keys the list offers are MapListKeys'.
const MenuTable kMapListMenu{{.key = 0, .pos = {920, 700}, .text = "決定"},
                             {.key = 2, .pos = {820, 700}, .text = "下へ"},
                             {.key = 8, .pos = {720, 700}, .text = "上へ"},
                             {.key = 9, .pos = {920, 736}, .text = "戻る"}};

// Runs until the player goes back or confirms a destination. Clicks, steps and page turns all only
// set `chosen`; one block at the end applies it, so selection, page and highlight change together.
void RunList(MapSprites& s, int mode) {
  const std::vector<MapPlace> places = MapPlaces(mode);
  const int count = static_cast<int>(places.size());
  const int control = OptionControlMode();
  int page = 0;
  // With the keyboard the first entry is selected at once, since stepping needs a starting point;
  // otherwise nothing is selected until a row is clicked or a page is turned.
  int selected = count > 0 && KeyboardMode(control) ? 0 : -1;
  int hovered = -1;
  if (selected >= 0) ShowSelection(s, places[0]);
  // Holds a copy of the keys drawn last, because MapListKeys reuses its buffer. The options are
  // redrawn only when the keys differ; the first pass differs from the empty string and so draws
  // them.
  std::string shown;
  for (;;) {
    const char* keys = MapListKeys(count, page, mode, selected >= 0);
    if (shown != keys) {
      DrawOptionMenu(keys, "", kMapListMenu.Positions(), kMapListMenu.Texts());
      shown = keys;
    }
    DrawPage(s, places, page, selected, hovered);
    int chosen = -1;
    if (MouseMode(control)) {
      hovered = RowUnderMouse(places, page);
      if (hovered >= 0 && KeyTriggered(LeftButton)) {
        StartSound(EditionSoundId(ChoiceSound));
        chosen = hovered;
      }
    }
    const int hover = ChooseOption(keys, kMapListMenu.Positions(), kMapListMenu.Texts(), nullptr);
    // A clicked row takes precedence, so the same click cannot also trigger an option.
    const int pick = chosen >= 0 ? PickNone : MapKeyToOption(keys, hover, 0);
    if (pick == 9) break;
    // Key 0 is offered only in warp mode, so looking at the map does not move the party.
    if (pick == 0 && selected >= 0) {
      MovePartyTo(places[static_cast<std::size_t>(selected)]);
      break;
    }
    // Stepping stops at the ends instead of wrapping: with 5 entries, going down from index 4
    // stays at 4.
    if (pick == 2 && count > 0) chosen = std::min(selected + 1, count - 1);
    if (pick == 8 && count > 0) chosen = std::max(selected - 1, 0);
    // Turning the page selects the first entry of the new page, so the selection stays visible.
    if (pick == PickNextPage && (page + 1) * MapPageRows < count) chosen = (page + 1) * MapPageRows;
    if (pick == PickPreviousPage && page > 0) chosen = (page - 1) * MapPageRows;
    if (chosen >= 0 && chosen < count) {
      selected = chosen;
      // The page is derived from the selection, so stepping past the last row turns the page by
      // itself.
      page = selected / MapPageRows;
      ShowSelection(s, places[static_cast<std::size_t>(selected)]);
    }
    WaitFrames(1);
  }
  ClearOptionRows();
  CloseMenuWindow();
}

}  // namespace

void MapScreenTask(std::uintptr_t argument) {
  const auto* block = reinterpret_cast<const ScreenTaskBlock*>(argument);
  // Anything but an explicit warp request, a null block included, opens the map for looking only.
  const int mode = block != nullptr && block->Mode == MapModeWarp ? MapModeWarp : MapModeLook;
  // Tested before the HUD panels are hidden, so this early return has nothing to restore.
  if (WorkingWorldIsNotMain()) {
    ShowMessageWait(MessageKindNarration, 0, NotOnTheMapText);
    return;
  }
  HideHudPanelsB();
  {
    // Lives in its own block, so the map's sprites are destroyed before the HUD panels come back.
    MapSprites s;
    CreateSprite(&s.title);
    PlaceSprite(s.title, EditionCell(TitleCell), 0, 32, TitlePriority);
    const std::string world(FieldText(g_World.name, sizeof g_World.name));
    SetSpriteTextAt(s.title, RowFont, world.c_str(), static_cast<int>(world.size()), WorldNameX, WorldNameY);
    BuildPicture(s, mode);
    CreateSprite(&s.party);
    PlaceSprite(s.party, EditionCell(PartyMarkerCell), PieceSize * g_SceneBlock.worldX + 60,
                PieceSize * g_SceneBlock.worldY + 68, PlaceMarkerPriority);
    AnimateSprite(s.party, MarkerFrames, MarkerDelay, 0, 0, 0);
    // One highlight sprite for each block of the world, in the same order, so ShowSelection can
    // use the block's number as the index. They stay without a shape until a region is selected.
    s.blocks.assign(g_World.blocks.size(), nullptr);
    for (SpriteHandle*& b : s.blocks) CreateSprite(&b);
    RunList(s, mode);
  }
  ShowHudPanelsB();
}

int StartMapScreen(ScreenTaskBlock* block) {
  // Without a block no task is started and 0 is returned.
  if (block == nullptr) return 0;
  return StartScreenTask(MapScreenTask, block);
}
