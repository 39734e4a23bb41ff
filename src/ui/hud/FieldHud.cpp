/*
 * Runs the field status display as two tasks and builds the texts and icon choices for it. Task A
 * follows HudModeA and task B HudModeB: while a mode lasts, a Run function owns the drawn objects
 * on its stack, publishes pointers to them for the Shown queries and redraws once per frame.
 * Setters only change the mode words or the hide and show requests, and the tasks notice at their
 * next test. A mode must be set before its task first runs, since the initial HudEnd ends the task
 * at once.
 */
#include "ui/hud/FieldHud.h"

#include <cstdio>
#include <cstring>

#include "engine/common/TaskScheduler.h"
#include "engine/common/WorkingState.h"
#include "world/state/SceneWords.h"
#include "ui/hud/HudDraw.h"
#include "world/state/PlaceQueries.h"
#include "world/records/GameHeader.h"
#include "ui/caption/CaptionWindow.h"
#include "world/items/ItemRegistry.h"
#include "world/records/OtherWorldBlock.h"
#include "world/records/ScenarioHeader.h"
#include "world/records/WorldRecord.h"
#include "world/state/Party.h"
#include "world/state/Calendar.h"
#include "world/tables/GameTables.h"

std::int32_t HudModeA = HudEnd;
std::int32_t HudModeB = HudEnd;
HudItemFocusState HudItemFocus;

namespace {
std::int32_t g_taskARunning = 0;
std::int32_t g_taskBRunning = 0;
std::int32_t g_hideRequest = 0;
std::int32_t g_showRequest = 0;
// Kept outside the panel run so that a switch between modes 3 and 4 stays hidden.
bool g_panelsHidden = false;
const HudPanelRow* g_shownTop = nullptr;
const HudPanelRow* g_shownBottom = nullptr;
const HudStatColumns* g_shownColumns = nullptr;
const HudLocationSprites* g_shownLine = nullptr;

constexpr int kTopBackgroundCell = 2921;
constexpr int kBottomBackgroundCell = 2922;
constexpr int kStatsBackgroundCell = 2924;
constexpr int kBottomBackgroundY = 608;
constexpr int kStatsBackgroundY = 456;

void ClearRunningB(std::uintptr_t word) {
  ClearRunningWord(word);
  HideHudCaption();
  CloseCaptionWindow();
  // The panels are gone: a hide or show asked of them goes with them.
  g_hideRequest = g_showRequest = 0;
  g_panelsHidden = false;
}

void RunLocationLine() {
  HudLocationSprites line;
  // The published pointer is cleared before the sprites go, as it refers to this function's local.
  const ScopeExit done{[&] {
    g_shownLine = nullptr;
    DestroyLocationLine(line);
  }};
  MakeLocationLine(line);
  g_shownLine = &line;
  while (HudModeA == HudLocationLine) {
    DrawLocationLine(line);
    WaitFrames(1);
  }
}

void RunTopPanels() {
  HudPanelRow row;
  const ScopeExit done{[&] {
    g_shownTop = nullptr;
    DestroyHudRow(row);
  }};
  MakeHudRow(row, HudLayoutTop, kTopBackgroundCell, 0);
  g_shownTop = &row;
  while (HudModeA == HudTopPanels) {
    DrawHudRow(row);
    WaitFrames(1);
  }
}

void TaskA(std::uintptr_t) {
  while (HudModeA != HudEnd) {
    // Each Run function returns once the word changes, and the loop picks the next; words with no
    // display here idle a frame at a time.
    if (HudModeA == HudLocationLine) RunLocationLine();
    else if (HudModeA == HudTopPanels) RunTopPanels();
    else WaitFrames(1);
  }
}

// Mode 3 (the bottom row) or 4 (the taller row with the stat columns).
void RunBottomPanels(int mode) {
  const bool stats = mode == HudStatPanels;
  const int cell = stats ? kStatsBackgroundCell : kBottomBackgroundCell;
  const int y = stats ? kStatsBackgroundY : kBottomBackgroundY;
  HudPanelRow row;
  HudStatColumns columns;
  const ScopeExit done{[&] {
    g_shownBottom = nullptr;
    g_shownColumns = nullptr;
    DestroyHudRow(row);
    DestroyStatColumns(columns);
  }};
  MakeHudRow(row, stats ? HudLayoutStats : HudLayoutBottom, cell, y);
  g_shownBottom = &row;
  if (stats) g_shownColumns = &columns;
  // A hide made under the previous mode carries over to the new row.
  if (g_panelsHidden) BlankHudRow(row);
  while (HudModeB == mode) {
    // Hide is taken before show, so with both pending the panels end up visible.
    if (g_hideRequest) {
      g_hideRequest = 0;
      g_panelsHidden = true;
      BlankHudRow(row);
      BlankStatColumns(columns);
    }
    if (g_showRequest) {
      g_showRequest = 0;
      g_panelsHidden = false;
      ShowHudRowBackground(row, cell, y);
    }
    if (!g_panelsHidden) {
      DrawHudRow(row);
      if (stats) DrawStatColumns(columns);
    }
    DrawHudMarkers();
    WaitFrames(1);
  }
}

void TaskB(std::uintptr_t) {
  while (HudModeB != HudEnd) {
    if (HudModeB == HudBottomPanels || HudModeB == HudStatPanels) RunBottomPanels(HudModeB);
    else WaitFrames(1);
  }
}

// A name that fills its field may have no closing zero, so the length stops at the field size.
std::string Fixed(const char* text, std::size_t size) { return std::string(text, strnlen(text, size)); }

// Tries the town or dungeon on the cell first, then the terrain, then the region block. A failed
// lookup for the place kind falls through to the terrain.
std::string WorldPlace() {
  int index = 0;
  const int x = g_SceneBlock.worldX;
  const int y = g_SceneBlock.worldY;
  if (g_SceneBlock.worldPlaceKind == 1 && TownAtCell(x, y, &index))
    return Fixed(g_ScenarioHeader.towns[static_cast<std::size_t>(index)].name, sizeof(TownRecord::name));
  if (g_SceneBlock.worldPlaceKind == 2 && DungeonAtCell(x, y, &index))
    return Fixed(g_ScenarioHeader.dungeons[static_cast<std::size_t>(index)].name, sizeof(DungeonRecord::name));
  if (!g_World.OnMap(x, y)) return std::string();
  const int terrain = g_World.At(x, y).terrain;
  // Terrains 3, 4 and 5 use region names 0, 1 and 2.
  if (terrain >= 3 && terrain <= 5) return Fixed(g_World.regionNames[terrain - 3], RegionNameSize);
  const int bx = x / WorldBlockEdge;
  const int by = y / WorldBlockEdge;
  // Blocks lie row by row: with 4 blocks per row, column 2 of row 1 is block 6. The column is
  // checked on its own below, because one past the row's end would land in the next row.
  const std::size_t block = static_cast<std::size_t>(bx + by * g_World.blocksPerRow);
  if (bx >= g_World.blocksPerRow || by >= g_World.blocksPerColumn || block >= g_World.blocks.size()) return std::string();
  RegionBlock& b = g_World.blocks[block];
  // Asking for the text has this side effect; cells answered by the returns above leave their
  // block unmarked.
  b.reserved = 1;  // the block has been visited
  if (b.nameIndex < 0 || b.nameIndex >= RegionNameCount) return std::string();
  return Fixed(g_World.regionNames[b.nameIndex], RegionNameSize);
}
}  // namespace

void StartHudTaskA() {
  if (g_taskARunning) return;
  g_taskARunning = StartTask(TaskA, 0, ClearRunningWord, reinterpret_cast<std::uintptr_t>(&g_taskARunning));
}
void StartHudTaskB() {
  if (g_taskBRunning) return;
  g_taskBRunning = StartTask(TaskB, 0, ClearRunningB, reinterpret_cast<std::uintptr_t>(&g_taskBRunning));
}
void SetHudModeA1() { HudModeA = HudLocationLine; }
void SetHudModeA2() { HudModeA = HudTopPanels; }
void SetHudModeB3() { HudModeB = HudBottomPanels; }
void SetHudModeB4() { HudModeB = HudStatPanels; }
int IsHudModeB4() { return HudModeB == HudStatPanels ? 1 : 0; }
void EndHudPanels() { HudModeA = HudModeB = HudEnd; }
void ShowHudPanelsB() { g_showRequest = 1; }
void HideHudPanelsB() { g_hideRequest = 1; }
int IsHudTaskARunning() { return g_taskARunning; }
int IsHudTaskBRunning() { return g_taskBRunning; }

const HudPanelRow* ShownHudRow(int top) { return top ? g_shownTop : g_shownBottom; }
const HudStatColumns* ShownStatColumns() { return g_shownColumns; }
const HudLocationSprites* ShownLocationLine() { return g_shownLine; }

int IsHudPanelsBHidden() { return g_panelsHidden ? 1 : 0; }

namespace {
// Gets the slot stored at focus time. If another task has taken the focus since, the holder
// differs and nothing changes; a normal end drops only the holder and leaves the focus on.
void GiveBackItemFocus(std::uintptr_t task, bool killed) {
  if (HudItemFocus.holder != static_cast<int>(task)) return;
  if (killed) ClearHudItemFocus();
  HudItemFocus.holder = -1;
}
}  // namespace

int SetHudItemFocus(const ItemInstance* item) {
  if (item == nullptr) return -1;
  const int kind = ItemSlotKind(item->serial);
  HudItemFocus.flag = 1;
  HudItemFocus.item = item;
  HudItemFocus.holder = CurrentTaskSlot();
  // If the release cannot be registered, the focus stays but belongs to no task.
  if (HudItemFocus.holder >= 0 &&
      !ReleaseWhenTaskEnds(GiveBackItemFocus, static_cast<std::uintptr_t>(HudItemFocus.holder)))
    HudItemFocus.holder = -1;
  switch (kind) {
    case ItemKindWeapon: HudItemFocus.slot = 0; break;
    case ItemKindClass20:
    case ItemKindClass21:
    case ItemKindClass22: HudItemFocus.slot = kind; break;
    default: break;
  }
  return kind - 1;
}

// The item pointer and slot keep their old values, so flag has to be tested before they are used.
void ClearHudItemFocus() {
  HudItemFocus.flag = 0;
  HudItemFocus.holder = -1;
}

// What a battle's or a scene's menus leave on the HUD does not stay on the
// field: their caption, their member, pick and formation markers and the
// item they focused.
void ResetFieldDisplay() {
  HideHudCaption();
  HideMemberMarker();
  HidePickMarker();
  HideFormationMarker();
  ClearHudItemFocus();
}

std::string HudPlaceText() {
  if (WorkingWorldIndex() != 0) return SecondWorldPlace;
  char line[64] = {};
  switch (LocationKind) {
    case LocationWorldMap:
      return WorldPlace();
    case LocationDungeon: {
      const DungeonRecord* d = CurrentDungeon();
      if (d == nullptr) return std::string();
      const std::string name = Fixed(d->name, sizeof d->name);
      // dungeonFloor counts from 0. With 10 floors and dungeonFloor 3, a tower shows 10 - 3 = 7
      // and other types show basement floor 3 + 1 = 4.
      if (d->type == DungeonTypeTower)
        std::snprintf(line, sizeof line, "%s　%2d階", name.c_str(), d->floorCount - g_SceneBlock.dungeonFloor);
      else
        std::snprintf(line, sizeof line, "%s　地下%2d階", name.c_str(), g_SceneBlock.dungeonFloor + 1);
      return line;
    }
    case LocationTown: {
      const TownRecord* t = CurrentTown();
      return t != nullptr ? Fixed(t->name, sizeof t->name) : std::string();
    }
    default:
      return std::string();
  }
}

std::string HudDateText() {
  const GameHeader& h = g_GameHeader;
  const std::string era = Fixed(h.eraName, sizeof h.eraName);
  char line[64] = {};
  if (WorkingWorldIndex() != 0) {
    // The second world keeps the date of the crossing into it.
    const std::int32_t* date = g_OtherWorldBlock.departureDate;
    char month[12] = {};
    MonthTextOf(date[1], month);
    std::snprintf(line, sizeof line, "%s暦%4d年%s%2d日", era.c_str(), date[0], month, date[2]);
    return line;
  }
  std::snprintf(line, sizeof line, "%s暦%4d年%s%2d日", era.c_str(), h.year, Fixed(h.monthText, sizeof h.monthText).c_str(),
                h.day);
  return line;
}

std::string HudGoldText() {
  char line[32] = {};
  std::snprintf(line, sizeof line, "%10dＧ", g_PartyRecord.gold);
  return line;
}

int HudValueStyle(int value, int maximum, int percent) {
  // Tested first so that a value of 1 with a maximum of 1 counts as full. 5 of 50 at 10 percent
  // gives 1, 30 of 50 at 60 percent gives 4.
  if (value == maximum) return 0;
  if (percent < 11 || value == 1) return 1;
  return 4;
}

// Of several bits, the one listed first wins: status 5 (4 + 1) gives cell 3021. Bit 512 overrides
// them all, and a word with no listed bit, such as 1024, also gives -1.
int HudStateIcon(int status) {
  static constexpr struct {
    int bit, cell;
  } kIcons[] = {{256, 3020}, {128, 3019}, {64, 3015}, {32, 3016}, {16, 3018},
                {8, 3022},   {4, 3021},   {2, 3017},  {1, 3023}};
  if (status == 0) return 0;
  if (status & 512) return -1;
  for (const auto& i : kIcons)
    if (status & i.bit) return i.cell;
  return -1;
}
