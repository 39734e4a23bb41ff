/*
 * Keeps the state of the field's head-up display and builds its texts. Two tasks, A and B, stay
 * alive while their mode word differs from HudEnd; the setters only write shared words, which the
 * tasks look at once per frame. A mode therefore has to be set before its task first runs, or the
 * task ends at once. The text and style functions need no task and read the current records on
 * each call.
 */
#include "field/hud/FieldHud.h"

#include <cstdio>
#include <cstring>

#include "engine/common/TaskScheduler.h"
#include "engine/program/SceneWords.h"
#include "field/nav/Navigation.h"
#include "shell/GameHeader.h"
#include "ui/caption/CaptionWindow.h"
#include "world/records/ScenarioHeader.h"
#include "world/records/WorldRecord.h"
#include "world/state/Party.h"
#include "world/tables/GameTables.h"

std::int32_t HudModeA = HudEnd;
std::int32_t HudModeB = HudEnd;
HudItemFocusState HudItemFocus;

namespace {
// Not zero while the task lives: set from StartTask's result and cleared by the end callback
// through the word's address. This is what prevents a second copy of a task.
std::int32_t g_taskARunning = 0;
std::int32_t g_taskBRunning = 0;
// Requests are flags that TaskB consumes. One made while the task is not running stays set until
// the task runs again.
std::int32_t g_hideRequest = 0;
std::int32_t g_showRequest = 0;
bool g_panelsHidden = false;
int g_memberMarker = -1;
int g_pickMarker = -1;
int g_formationMarker = -1;

void ClearRunning(std::uintptr_t word) { *reinterpret_cast<std::int32_t*>(word) = 0; }

// Task B's end also closes the caption window, which task A's end leaves alone.
void ClearRunningB(std::uintptr_t word) {
  ClearRunning(word);
  CloseCaptionWindow();
}

void TaskA(std::uintptr_t) {
  while (HudModeA != HudEnd) WaitFrames(1);
}

void TaskB(std::uintptr_t) {
  while (HudModeB != HudEnd) {
    // Hide is handled before show, so when both were asked for within one frame the panels end up
    // shown.
    if (g_hideRequest) {
      g_hideRequest = 0;
      g_panelsHidden = true;
    }
    if (g_showRequest) {
      g_showRequest = 0;
      g_panelsHidden = false;
    }
    WaitFrames(1);
  }
}

// A name may fill its whole field with no terminating zero; strnlen keeps the read inside the
// field.
std::string Fixed(const char* text, std::size_t size) { return std::string(text, strnlen(text, size)); }

std::string WorldPlace() {
  int index = 0;
  const int x = g_SceneBlock.worldX;
  const int y = g_SceneBlock.worldY;
  // The most specific name wins: the town or dungeon on the cell, then the special area, then the
  // region of the block.
  if (g_SceneBlock.worldPlaceKind == 1 && TownAtCell(x, y, &index))
    return Fixed(g_ScenarioHeader.towns[static_cast<std::size_t>(index)].name, sizeof(TownRecord::name));
  if (g_SceneBlock.worldPlaceKind == 2 && DungeonAtCell(x, y, &index))
    return Fixed(g_ScenarioHeader.dungeons[static_cast<std::size_t>(index)].name, sizeof(DungeonRecord::name));
  if (!g_World.OnMap(x, y)) return std::string();
  const int terrain = g_World.At(x, y).terrain;
  // Terrains 3 to 5 use the first three region names, so terrain 4 takes entry 1.
  if (terrain >= 3 && terrain <= 5) return Fixed(g_World.regionNames[terrain - 3], RegionNameSize);
  const int bx = x / WorldBlockEdge;
  const int by = y / WorldBlockEdge;
  // Blocks are stored row by row: with 8 blocks per row, block (3, 2) is entry 19. The check of bx
  // below is needed as well as the size check, since a bx of 8 would otherwise land on the first
  // block of the next row.
  const std::size_t block = static_cast<std::size_t>(bx + by * g_World.blocksPerRow);
  if (bx >= g_World.blocksPerRow || by >= g_World.blocksPerColumn || block >= g_World.blocks.size()) return std::string();
  RegionBlock& b = g_World.blocks[block];
  // Asking for the text thus changes the world record. Cells named by a town, a dungeon or a
  // special area return earlier and do not mark their block.
  b.reserved = 1;  // the block has been visited
  if (b.nameIndex < 0 || b.nameIndex >= RegionNameCount) return std::string();
  return Fixed(g_World.regionNames[b.nameIndex], RegionNameSize);
}
}  // namespace

void StartHudTaskA() {
  if (g_taskARunning) return;
  g_taskARunning = StartTask(TaskA, 0, ClearRunning, reinterpret_cast<std::uintptr_t>(&g_taskARunning));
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
// The tasks are not stopped here; each ends when it next looks at its mode. Until then its running
// word stays set and a new start is ignored.
void EndHudPanels() { HudModeA = HudModeB = HudEnd; }
void ShowHudPanelsB() { g_showRequest = 1; }
void HideHudPanelsB() { g_hideRequest = 1; }
int IsHudTaskARunning() { return g_taskARunning; }
int IsHudTaskBRunning() { return g_taskBRunning; }

void ClearHudItemFocus() { HudItemFocus.flag = 0; }

// Panels are numbered 0 to 9; any other number hides the marker, as -1 does. The first argument is
// not used, and the pick and formation markers follow the same rule.
void ShowMemberMarker(int, int n) { g_memberMarker = n >= 0 && n <= 9 ? n : -1; }
void ShowPickMarker(int, int n) { g_pickMarker = n >= 0 && n <= 9 ? n : -1; }
void ShowFormationMarker(int, int n) { g_formationMarker = n >= 0 && n <= 9 ? n : -1; }
void HideMemberMarker() { g_memberMarker = -1; }
void HidePickMarker() { g_pickMarker = -1; }
void HideFormationMarker() { g_formationMarker = -1; }
int MemberMarkerPanel() { return g_memberMarker; }
int PickMarkerPanel() { return g_pickMarker; }
int FormationMarkerPanel() { return g_formationMarker; }

std::string HudPlaceText() {
  // The second world has a single name for every place, so the location is not examined and no
  // block is marked as visited.
  if (CurrentWorldIndex != 0) return SecondWorldPlace;
  char line[64] = {};
  switch (LocationKind) {
    case LocationWorldMap:
      return WorldPlace();
    case LocationDungeon: {
      const DungeonRecord* d = CurrentDungeon();
      if (d == nullptr) return std::string();
      const std::string name = Fixed(d->name, sizeof d->name);
      // A tower is counted from the top: with 7 floors, dungeonFloor 2 reads as 5. Other dungeons
      // show dungeonFloor 0 as basement 1.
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
  char line[64] = {};
  std::snprintf(line, sizeof line, "%s暦%4d年%s%2d日", Fixed(h.eraName, sizeof h.eraName).c_str(), h.year,
                Fixed(h.monthText, sizeof h.monthText).c_str(), h.day);
  return line;
}

std::string HudGoldText() {
  char line[32] = {};
  std::snprintf(line, sizeof line, "%10dＧ", g_PartyRecord.gold);
  return line;
}

int HudValueStyle(int value, int maximum, int percent) {
  // Full is tested first, so 1 out of 1 gets style 0 and not the low style. Below that, 10 percent
  // gives style 1 and 11 percent gives style 4, unless the value is 1.
  if (value == maximum) return 0;
  if (percent < 11 || value == 1) return 1;
  return 4;
}

int HudStateIcon(int status) {
  static constexpr struct {
    int bit, cell;
  } kIcons[] = {{256, 3020}, {128, 3019}, {64, 3015}, {32, 3016}, {16, 3018},
                {8, 3022},   {4, 3021},   {2, 3017},  {1, 3023}};
  if (status == 0) return 0;
  // Bit 512 overrides all other states and gives -1; 0 is kept for no state at all.
  if (status & 512) return -1;
  // The table runs from the highest bit down and the first match wins: status 96 (64 + 32) gives
  // cell 3015. A status with none of the listed bits ends in -1.
  for (const auto& i : kIcons)
    if (status & i.bit) return i.cell;
  return -1;
}
