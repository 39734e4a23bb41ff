#pragma once
// The field view: the map layer of the current place, the party figure and
// the marker lists, kept centred on the party.

#include <cstdint>

// View states.
inline constexpr int ViewRunning = 0;
inline constexpr int ViewHidden = 1;
inline constexpr int ViewStop = 255;

extern std::int32_t FieldViewState;

void StartFieldViewTask();
void HideFieldView();
void ShowFieldView();
int IsFieldViewShown();
// The view origin from the party position of the current place.
void CenterFieldView();
// After a step: the origin follows the party (with the step sound after a
// move) and the quest markers are refreshed.
void AfterStepViewUpdate();
void RefreshQuestMarkers();
// The top-left cell of the view on the current map.
struct ViewOrigin {
  int x, y;
};
ViewOrigin FieldViewOrigin();

// View geometry: cells of 48 pixels from (8, 32); on the world map and in
// dungeons the window starts one cell (40 pixels past the edge) left of the
// screen.
inline constexpr int ViewCellSize = 48;
inline constexpr int ViewLeft = 8;
inline constexpr int ViewTop = 32;
inline constexpr int ViewRows = 12;
inline constexpr int ViewColumnsTown = 21;
inline constexpr int ViewColumnsWide = 22;
// Whether the current place uses the wide window (world map, dungeon).
bool IsWideView();
// The top-left screen pixel of a map cell of the current place.
void CellToScreen(int cellX, int cellY, int& px, int& py);
