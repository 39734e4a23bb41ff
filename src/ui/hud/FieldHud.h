#pragma once
// The field status display: a location line across the top (task A, mode 1)
// and the party panels at the bottom (task B, modes 3 and 4), each task
// following its mode word; plus the item focus and the highlight markers
// other screens put on a member's panel.

#include <cstdint>
#include <string>
#include "ui/menu/PickMarker.h"

struct ItemInstance;
struct UnitRecord;
struct HudPanelRow;
struct HudStatColumns;
struct HudLocationSprites;

inline constexpr int HudLocationLine = 1;
inline constexpr int HudTopPanels = 2;
inline constexpr int HudBottomPanels = 3;
inline constexpr int HudStatPanels = 4;
inline constexpr int HudEnd = 255;

extern std::int32_t HudModeA;
extern std::int32_t HudModeB;

void StartHudTaskA();
void StartHudTaskB();
void SetHudModeA1();
void SetHudModeA2();
void SetHudModeB3();
void SetHudModeB4();
int IsHudModeB4();
void EndHudPanels();
void ShowHudPanelsB();
void HideHudPanelsB();
int IsHudTaskARunning();
int IsHudTaskBRunning();

struct HudItemFocusState {
  int flag = 0;
  int slot = 0;
  const ItemInstance* item = nullptr;
  int holder = -1;  // the task slot of the task that set it: its kill clears it
};
extern HudItemFocusState HudItemFocus;
// Focuses the item (flag 1; the slot from its slot kind: 1 the main weapon,
// 2-4 their own slot, other kinds keep the slot); returns kind - 1.
int SetHudItemFocus(const ItemInstance* item);
// 1 while the map screen's hide request holds the bottom panels blank.
int IsHudPanelsBHidden();

// The caption bar: at the top (place 0), above the bottom panels of the
// current mode B (place 1) or right of the first panel (place 3); with
// withCursor the blinking next cursor stands at its end. Each call rebuilds
// the bar.
void ShowHudCaption(const char* text, int withCursor);
void ShowHudCaptionAt1(const char* text, int withCursor);
void ShowHudCaptionAt3(const char* text, int withCursor);
void HideHudCaption();
int IsHudCaptionShown();
int HudCaptionTileCount();

// Markers on panel n (0-4 the bottom row's party slots, 5-9 the top row).
// The caption bar and the markers, and the item focus, go with the task that
// showed them should it be killed.
void ShowMemberMarker(int style, int n);
void ShowFormationMarker(int style, int n);
void HideMemberMarker();
void HideFormationMarker();
// The panel a marker stands on (-1 hidden), for the view and tests.
int MemberMarkerPanel();
int PickMarkerPanel();
int FormationMarkerPanel();
// What a battle's or a scene's menus leave on the HUD does not stay on the
// field: their caption, their member, pick and formation markers and the
// item they focused.
void ResetFieldDisplay();

// The texts of the location line.
std::string HudPlaceText();
std::string HudDateText();
std::string HudGoldText();
// The text style of an HP or MP value: 0 at the maximum, 1 below 11 % or
// at 1, else 4.
int HudValueStyle(int value, int maximum, int percent);
// The state icon cell for a status word: -1 leaves the icon as it was, 0
// clears it.
int HudStateIcon(int status);
// Tiles of the caption bar for a text of that many bytes.
constexpr int HudCaptionTiles(int textBytes) { return (textBytes / 2 + 1) / 2 + 4; }

inline constexpr const char* SecondWorldPlace = "？？？？";

// What the tasks draw at the moment (null when that mode does not run): the
// top row (mode 2) or the bottom row (modes 3 and 4), the stat columns
// (mode 4) and the location line (mode 1).
const HudPanelRow* ShownHudRow(int top);
const HudStatColumns* ShownStatColumns();
const HudLocationSprites* ShownLocationLine();
