#pragma once
// The field view: one task that owns every field sprite and draws the place
// the party is in (the world map, a town or a dungeon floor) with the party
// figure and the marker lists on top. The field step only changes positions
// and the state word; the view follows.

#include <cstdint>

struct UnitRecord;

// View states (FieldViewState).
inline constexpr int ViewRunning = 0;  // redrawn each frame
inline constexpr int ViewHidden = 1;   // a screen or scene covers the field
inline constexpr int ViewScroll = 2;   // one step's glide
inline constexpr int ViewStop = 255;   // the task ends

extern std::int32_t FieldViewState;

// Shown layers (ShownLayer).
inline constexpr int LayerWorld = 0;
inline constexpr int LayerTown = 1;
inline constexpr int LayerDungeon = 2;
inline constexpr int LayerNone = 255;
extern std::int32_t ShownLayer;

void StartFieldViewTask();
void FieldViewTask(std::uintptr_t);
void ShowFieldView();
void HideFieldView();
void ScrollFieldView();
void StopFieldView();
int IsViewHidden();
int IsViewScrolling();

// Computes the three view origins from the party positions.
void CenterFieldView();
// Shows the layer of LocationKind and hides the others.
void SwitchViewLayer();
// After a step: the origins follow the party; after a move the step sound
// plays and the step's glide runs to its end.
void AfterStepViewUpdate();

// The top-left cell of the window of the current place.
struct ViewOrigin {
  int x, y;
};
ViewOrigin FieldViewOrigin();

// View geometry. World map and dungeons: a window of 23 x 13 cells with the
// party in column 11, row 6; window cell (c, r) at (48 c - 40, 48 r + 32).
// Towns: 21 columns from x 8, 12 rows from y 32, scrolled vertically.
inline constexpr int ViewCellSize = 48;
inline constexpr int ViewLeft = 8;
inline constexpr int ViewTop = 32;
inline constexpr int WideColumns = 23;
inline constexpr int WideRows = 13;
inline constexpr int WidePartyColumn = 11;
inline constexpr int WidePartyRow = 6;
inline constexpr int TownColumns = 21;
inline constexpr int TownRows = 12;
inline constexpr int TownScrollFirstRow = 5;   // the party's row from which the town scrolls
inline constexpr int TownScrollLastOrigin = 20;
// The party figure on the world map and in dungeons.
inline constexpr int PartyFigureX = 471;
inline constexpr int PartyFigureY = 276;
// The dungeon's stair arrows.
inline constexpr int UpArrowX = 497, UpArrowY = 292;
inline constexpr int DownArrowX = 497, DownArrowY = 322;
inline constexpr int UpArrowCell = 2904;
inline constexpr int DownArrowCell = 2905;
inline constexpr int UpArrowLitCell = 2906;
inline constexpr int DownArrowLitCell = 2907;

// Whether the current place uses the wide window (world map, dungeon).
bool IsWideView();
// The town scroll in pixels for a party row.
int TownScroll(int partyRow);
// The top-left screen pixel of a map cell of the current place.
void CellTopLeft(int cellX, int cellY, int& px, int& py);
// Where a figure of picture class 0, 1 or 2 stands on a cell of the current
// place; 0 when the cell lies outside the window. below: the cell lies below
// the party's row.
int CellToScreen(int pictureClass, int x, int y, int& sx, int& sy, int& below);
// The pixels by which the view is displaced while a step's glide runs (0, 0
// otherwise); figures of other layers add it to follow the glide.
void ViewGlideOffset(int& dx, int& dy);

// The stair arrows: kind 1 up, 2 down, 3 both (0 none); lit 0 none, 1 up,
// 2 down.
void ShowStairArrows(int kind, int lit);

// A dungeon cell that changes (a hidden passage opening): the picture over
// the cell at (x, y) of the floor; -1 takes it away.
void ShowCellChange(int deluxeCell, int x, int y);

// The door image of the town's building slot (0-5), shown over the
// building from the next frame on while the party goes in; -1 takes it
// away.
void ShowBuildingDoor(int buildingSlot);

// Marker lists: A event markers, B the other-world return marker and the
// quest return point, C the special quest's town marker.
inline constexpr int MarkerListA = 0;
inline constexpr int MarkerListB = 1;
inline constexpr int MarkerListC = 2;
inline constexpr int MarkerListCount = 3;
// Keys of the quest markers in list B and C.
inline constexpr int ReturnMarkerKey = 1;
inline constexpr int ReturnPointMarkerKey = 2;
inline constexpr int QuestTownMarkerKey = 1;
// Adds the entry of the key or updates it.
void SetMarker(int list, int key, int x, int y, const UnitRecord* unit, int pose, int still);
void RemoveMarker(int list, int key);
void ClearMarkers(int list);
int MarkerCount(int list);
// The entry's cell; 0 when the list has no such key.
int MarkerCell(int list, int key, int& x, int& y);
void RefreshMarkers(int list);
void HideMarkers(int list);

// The quest-marker refreshes after every location change and step.
void RefreshQuestMarkers();
void RefreshReturnMarker();
void RefreshReturnPointMarker();
void RefreshQuestTownMarker();
