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
