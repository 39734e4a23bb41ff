#pragma once
// The drawing of the status display: backgrounds, the location line, the
// party panels, the stat columns of mode 4, the caption bar and the
// highlight markers. The tasks of FieldHud.cpp call these once a frame.

#include <cstdint>
#include <string>

struct SpriteHandle;
struct UnitRecord;

inline constexpr std::uint32_t HudBackgroundPriority = 3000;
inline constexpr std::uint32_t HudPriority = 2000;
inline constexpr std::uint32_t HudMarkerPriority = 1999;

// Text styles of SetHudText.
inline constexpr int HudStyleNormal = 0;
inline constexpr int HudStyleLow = 1;
inline constexpr int HudStyleEqual = 2;
inline constexpr int HudStyleLower = 3;
inline constexpr int HudStyleValue = 4;
// The font of a style (styles outside 0-4 take font 0).
int HudStyleFont(int style);
// Sets the sprite's priority and text in the style's font at (x, y); an empty
// text clears it.
void SetHudText(SpriteHandle* sprite, std::uint32_t priority, const char* text, int style, int x, int y);

// Panel layouts: the top row, the bottom row of mode 3, that of mode 4.
inline constexpr int HudLayoutTop = 0;
inline constexpr int HudLayoutBottom = 1;
inline constexpr int HudLayoutStats = 2;
inline constexpr int HudPanelCount = 5;
inline constexpr int HudPanelStep = 200;
// Where an effect over a member's panel in the bottom row stands (slot 0;
// the next slots HudPanelStep further right): the level-up glow, the
// reaper's smoke.
inline constexpr int HudMemberEffectX = 48;
inline constexpr int HudMemberEffectY = 712;
// The y added to the top row's pieces in a layout.
int HudLayoutShift(int layout);
// The layout of the bottom row in the current mode B.
int HudBottomLayout();

// What a panel shows this frame.
struct HudPanelSource {
  UnitRecord* unit = nullptr;  // null: an empty panel
  int command = -1;            // the battle command, -1 none
  int subKind = 0;
};
HudPanelSource HudSourceOf(int layout, int n);

// One panel's sprites: portrait, eight texts (name, HP, "/", HP maximum,
// MP, "/", MP maximum, level), state icon, three buff icons, the morale gauge
// and its marker, four labels, five equipment or command icons.
struct HudPanel {
  SpriteHandle* portrait = nullptr;
  SpriteHandle* texts[8] = {};
  SpriteHandle* stateIcon = nullptr;
  SpriteHandle* buffs[3] = {};
  SpriteHandle* gauge = nullptr;
  SpriteHandle* gaugeMarker = nullptr;
  SpriteHandle* labels[4] = {};
  SpriteHandle* icons[5] = {};
  const UnitRecord* unit = nullptr;
  std::int32_t equip[5] = {-1, -1, -1, -1, -1};
};
// A row of five panels with its background.
struct HudPanelRow {
  int layout = HudLayoutBottom;
  HudPanel panels[HudPanelCount];
  SpriteHandle* background = nullptr;
};
void MakeHudRow(HudPanelRow& row, int layout, int backgroundCell, int backgroundY);
void DrawHudRow(HudPanelRow& row);
// Clears every panel's images and texts and the background (the hide
// request); DrawHudRow draws them again.
void BlankHudRow(HudPanelRow& row);
void ShowHudRowBackground(HudPanelRow& row, int backgroundCell, int backgroundY);
void DestroyHudRow(HudPanelRow& row);

// The location line of mode 1.
struct HudLocationSprites {
  SpriteHandle* background = nullptr;
  SpriteHandle* texts[4] = {};
};
void MakeLocationLine(HudLocationSprites& line);
void DrawLocationLine(HudLocationSprites& line);
void DestroyLocationLine(HudLocationSprites& line);

// The stat columns of mode 4: per member eight rows of label, value, arrow
// and previewed value.
inline constexpr int HudStatRows = 8;
struct HudStatColumns {
  SpriteHandle* cells[HudPanelCount][HudStatRows][4] = {};
};
void DrawStatColumns(HudStatColumns& columns);
void BlankStatColumns(HudStatColumns& columns);
void DestroyStatColumns(HudStatColumns& columns);
// The values of the eight rows for a unit (attack, defence, strength,
// intelligence, agility, dexterity, charm, insight).
void HudStatValues(const UnitRecord* unit, int (&values)[HudStatRows]);
// The values with the focused item in its slot; 0 when there is no preview
// (no focus, or the unit cannot equip the item).
int HudPreviewValues(const UnitRecord* unit, int (&values)[HudStatRows]);

// The highlight markers: redrawn on the panel of their number each frame.
void DrawHudMarkers();
void DestroyHudMarkers();
