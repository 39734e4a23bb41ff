#pragma once
// The widgets with which the battle's order menus talk to the player: a bar
// of ten command buttons (row 0 a menu's title), the pop-up panel of ten
// small sub-buttons the mouse user opens with a right click, five digit
// markers beside the units on the grid, three cell highlights and the
// row-and-column cross. Every record owns one sprite, made by
// ResetInputWidgets and freed by ReleaseInputWidgets; between menus the
// records are free.

#include <cstdint>
#include <string>

struct SpriteHandle;

inline constexpr int CommandButtonCount = 10;
inline constexpr int SubButtonCount = 10;
inline constexpr int UnitMarkerCount = 5;
inline constexpr int CellHighlightCount = 3;
inline constexpr int CrossCellCount = 32;
inline constexpr int FreeRow = 0xffff;
inline constexpr int NoShortcut = -1;

// Looks of a command button and of a unit marker.
inline constexpr std::uint8_t LookTitle = 0;
inline constexpr std::uint8_t LookHighlighted = 1;
inline constexpr std::uint8_t LookNormal = 2;
// Looks of a sub-button.
inline constexpr std::uint8_t SubLookNormal = 0;
inline constexpr std::uint8_t SubLookHighlighted = 1;
inline constexpr std::uint8_t SubLookDisabled = 2;
// Text colours (font ids).
inline constexpr int TextNormal = 0;
inline constexpr int TextHighlighted = 1;
inline constexpr int TextDisabled = 2;
inline constexpr int TextTitle = 6;

// Sprite priorities.
inline constexpr std::uint32_t ButtonPriority = 1000;
inline constexpr std::uint32_t SubButtonPriority = 4000;
inline constexpr std::uint32_t MarkerPriority = 4999;
inline constexpr std::uint32_t CrossPriority = 5001;

// Button and sub-button cells (deluxe ids; the edition's own through EditionCell).
inline constexpr int ButtonNormalCell = 2867;
inline constexpr int ButtonNormalDigitCell = 2868;
inline constexpr int ButtonTitleCell = 2878;
inline constexpr int ButtonTitleDigitCell = 2879;
inline constexpr int ButtonHighlightCell = 2889;
inline constexpr int ButtonHighlightDigitCell = 2890;
inline constexpr int SubButtonFirstCell = 3096;

// Layout.
inline constexpr int ButtonSize = 28;
inline constexpr int SubButtonWidth = 74;
inline constexpr int SubButtonHeight = 23;
inline constexpr int MenuRowY = 616;
inline constexpr int PartyButtonY = 728;
inline constexpr int OpposingButtonY = 88;
inline constexpr int LabelDx = 32;
inline constexpr int LabelDy = 8;

// Sub-button images.
enum SubButtonImage : int {
  SubImageAct = 0,
  SubImageAllOrders = 1,
  SubImageSettings = 2,
  SubImageBelongings = 3,
  SubImageAttack = 4,
  SubImageDefend = 5,
  SubImageWithdraw = 6,
  SubImageOwnJudgement = 7,
  SubImageConcentrated = 8,
  SubImageNorth = 9,
  SubImageWest = 10,
  SubImageEast = 11,
  SubImageSouth = 12,
  SubImageMagic = 13,
  SubImageMove = 14,
  SubImageGuard = 15,
  SubImageSwitch = 16,
  SubImageItem = 17,
};

struct CommandButton {
  std::uint8_t look = LookNormal;
  int row = FreeRow;
  int shortcut = NoShortcut;
  int x = 0, y = 0;
  SpriteHandle* sprite = nullptr;
  int colour = TextNormal;
  bool labelled = false;
  std::string label;
  int disabled = 0;
};

struct SubButton {
  std::uint8_t look = SubLookNormal;
  int index = FreeRow;
  int image = 0;
  int dx = 0, dy = 0;
  SpriteHandle* sprite = nullptr;
  int disabled = 0;
};

struct SubButtonPanel {
  int shown = 0;
  int x = 0, y = 0;
  SubButton buttons[SubButtonCount];
};

struct UnitMarker {
  std::uint8_t look = LookNormal;
  int row = FreeRow;
  int image = -1;  // the digit shown, -1 none
  int unit = 0;
  int x = 0, y = 0;
  SpriteHandle* sprite = nullptr;
};

// Kinds of a cell highlight.
inline constexpr std::uint8_t HighlightNone = 0;
inline constexpr std::uint8_t HighlightCursor = 1;       // a unit that can be chosen
inline constexpr std::uint8_t HighlightTarget = 2;       // the unit being ordered
inline constexpr std::uint8_t HighlightBlocked = 3;      // a cell that cannot be a destination
inline constexpr std::uint8_t HighlightDestination = 4;  // a destination that can; a cell or unit not to pick
// The records: 0 the moving cursor, 1 the ordered unit's cell, 2 spare.
inline constexpr int CursorHighlight = 0;
inline constexpr int TargetHighlight = 1;

struct CellHighlight {
  std::uint8_t kind = HighlightNone;
  int cell = 0;
  SpriteHandle* sprite = nullptr;
  bool drawn = false;
};

struct CrossCell {
  int cell = -1;
  SpriteHandle* sprite = nullptr;
};

struct InputWidgets {
  CommandButton buttons[CommandButtonCount];
  SubButtonPanel panel;
  UnitMarker markers[UnitMarkerCount];
  CellHighlight highlights[CellHighlightCount];
  CrossCell cross[CrossCellCount];
  int crossCount = 0;
  // Set while the main command menu runs: its rows 1, 2, 4, 5 stand for
  // sub-buttons 0-3 (row 3 has none); in every other menu row r is
  // sub-button r - 1.
  int mainMenuMap = 0;
};
extern InputWidgets g_InputWidgets;

// Creates the sprites of every widget (freeing any left) and marks all free.
void ResetInputWidgets();
// Frees every widget's sprite; safe twice.
void ReleaseInputWidgets();

// The control mode the battle reads: 0 mouse, 1 keyboard, 2 both (deluxe);
// a byte past the edition's last mode reads as that mode.
int InputControlMode();

// --- command buttons -------------------------------------------------------------------
// A labelled row at its menu position (x = 32 + 96 x row, y = 616).
void SetUpCommandButton(int row, int look, int shortcut, int colour, const char* label, int disabled);
// An unlabelled button at the portrait of party list position 0-4 or of
// opposing list position 5-9.
void SetUpPartyUnitButton(int row, int look, int shortcut, int position, int disabled);
void SetUpOpposingUnitButton(int row, int look, int shortcut, int position, int disabled);
void ReleaseCommandButton(int row);
void ReleaseAllCommandButtons();
void DrawCommandButton(int row);
// Redraws; nothing for a free or disabled button.
void SetCommandButtonLook(int row, int look, int colour);
// The cell a button shows for the look and shortcut in the current control mode.
int CommandButtonCell(int look, int shortcut);
int IsRowFree(int row);

// The sub-button of a row and the row of a sub-button (FreeRow none).
int SubButtonOfRow(int row);
int RowOfSubButton(int i);

// --- sub-buttons -------------------------------------------------------------------------
// Entry i of the list layout (0, 23 x i).
void SetUpSubButton(int i, int image, int disabled);
// Entry 0-3 of the compass layout: south, west, east, north.
void SetUpCompassSubButton(int i, int image, int disabled);
void ReleaseSubButton(int i);
void ReleaseAllSubButtons();
void DrawSubButton(int i);
void SetSubButtonLook(int i, int look);
// Clears the images of all ten.
void UpdateAllSubButtons();
// Keeps the panel on screen (list of n entries, or the compass) and redraws
// its sub-buttons when shown. The compass also keeps the party's figures in
// sight: it stays at its point when it covers none, else moves up or down off
// them, above all keeping clear of the units it asks the way out for (the
// ordered unit in the one-unit withdrawal, else every party unit).
void PlaceSubButtonPanel(int n, int compass);
void ShowPanelAt(int x, int y);
void ShowPanelAtMouse();
void HideSubButtonPanel();
// How many sub-buttons are set up.
int SubButtonsInUse();

// --- unit markers --------------------------------------------------------------------------
// Marker `index` (0-4) beside `unit`'s cell showing digit `image` (-1 none).
void SetUpUnitMarker(int index, int look, int image, int unit);
void ReleaseUnitMarker(int index);
void ReleaseAllUnitMarkers();
void DrawUnitMarker(int index);
void SetUnitMarkerLook(int index, int look);

// --- cell highlights and the cross -----------------------------------------------------------
void MarkCellCursor(int index, int cell);
void MarkCellTarget(int index, int cell);
void MarkCellBlocked(int index, int cell);
void MarkCellDestination(int index, int cell);
void DrawCellHighlight(int index);
void HideCellHighlight(int index);
void ReleaseCellHighlight(int index);
void ReleaseAllCellHighlights();
// The grid tile set a highlight kind is drawn with (-1 for none).
int HighlightTileSet(int kind);
// Marks every cell of the cell's row and column but the cell (30 cells).
void ShowCellCross(int cell);
void ClearCellCross();
