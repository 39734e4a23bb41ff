#pragma once
// The profile panel beside a facility's speaker: portrait, name, level, HP
// and MP of a unit; a stranger's numbers are hidden ("???", "??").

struct UnitRecord;

inline constexpr int ProfilePanelCell = 2930;
inline constexpr int ProfilePanelX = 406;
inline constexpr int ProfilePanelY = 96;
inline constexpr int ProfilePanelLowShift = 152;

void ShowProfilePanel(const UnitRecord* unit, int hideNumbers, int low);
void HideProfilePanel();
int IsProfilePanelShown();
// The lines the panel shows (name, level, HP, MP), for tests.
const char* ProfilePanelLine(int n);
