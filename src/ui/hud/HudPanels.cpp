/*
 * Draws rows of five panels from unit records and battle commands. For each panel HudSourceOf
 * picks the battle's slot or the party's member, and DrawPanel turns that into sprites, creating
 * image sprites on first need and clearing what no longer applies. MakeHudRow has to come first,
 * because it creates the text sprites that SetHudText only fills. BlankHudRow keeps the panels'
 * sprites for the next draw, while DestroyHudRow gives them up.
 */
#include <cstdio>
#include <cstring>

#include "engine/display/CellTable.h"
#include "engine/display/SpriteHandle.h"
#include "world/state/SceneWords.h"
#include "ui/hud/FieldHud.h"
#include "ui/hud/HudBattleView.h"
#include "ui/hud/HudDraw.h"
#include "world/records/GameHeader.h"
#include "ui/pictures/PictureIds.h"
#include "world/items/ItemRegistry.h"
#include "world/records/CharaRecord.h"
#include "world/state/Party.h"
#include "world/state/RunningSlot.h"
#include "world/state/ScenarioFlags.h"
#include "world/state/Unit.h"
#include "world/tables/TableRowQueries.h"

namespace {

// Pieces of a panel, for the top row's slot 0.
struct At {
  int x, y;
};
constexpr At kPortrait{24, 28};
constexpr At kName{32, 10};
// The first index is the line, HP then MP; the second is the value, the slash and the maximum.
constexpr At kValues[2][3] = {{{144, 32}, {168, 32}, {176, 32}}, {{144, 56}, {168, 56}, {176, 56}}};
constexpr At kLevel{144, 80};
constexpr At kStateIcon{184, 80};
constexpr At kLabels[4] = {{120, 32}, {120, 56}, {120, 80}, {160, 80}};
constexpr int kLabelCells[4] = {3054, 3055, 3056, 3057};
constexpr int kIconX = 120;
constexpr int kIconStep = 16;
constexpr int kIconY = 100;
constexpr At kGauge{108, 28};
constexpr int kGaugeCell = 38512;
constexpr int kGaugeMarkerCell = 38513;
constexpr int kGaugeMarkerX = 105;
// The marker's y at morale 0; higher morale moves it up from here.
constexpr int kGaugeMarkerBase = 108;
constexpr int kBuffCells[3] = {38468, 38469, 38470};

// Text sprites of a panel.
enum PanelText : int { TextName, TextHp, TextHpSlash, TextHpMax, TextMp, TextMpSlash, TextMpMax, TextLevel, TextCount };
// The order of the enum matters too: SetValueLine counts on from TextHp or TextMp to reach the
// slash and the maximum.
static_assert(TextCount == sizeof(HudPanel::texts) / sizeof(HudPanel::texts[0]));

// Equipment icons.
constexpr int kHandWeaponIcon = 3044;
constexpr int kMissileWeaponIcon = 3045;
// The zeros of slots 0 and 1 are not read, because EquipIcon chooses those two by weapon class.
constexpr int kSlotIcons[5] = {0, 0, 3047, 3046, 3048};
// Command icons: the five plain icons and the marks of the commands.
constexpr int kCommandIcons[5] = {3024, 3028, 3034, 3036, 3038};
constexpr int kMissileCommandIcon = 3026;
// Indexed by the subKind of command 3.
constexpr int kWithdrawMarks[4] = {3041, 3040, 3042, 3043};

const char kUnknownValue[] = "???";
const char kUnknownLevel[] = "??";


}  // namespace

int HudStyleFont(int style) {
  static constexpr int kFonts[] = {0, 10, 9, 11, 12};
  return style >= 0 && style < 5 ? kFonts[style] : 0;
}

// A null sprite is skipped, so a panel whose sprite could not be created still draws its other
// pieces.
void SetHudText(SpriteHandle* sprite, std::uint32_t priority, const char* text, int style, int x, int y) {
  if (sprite == nullptr) return;
  SetSpritePriority(sprite, priority);
  if (text == nullptr || text[0] == '\0') {
    ClearSpriteText(sprite);
    return;
  }
  SetSpriteTextAt(sprite, HudStyleFont(style), text, static_cast<int>(std::strlen(text)), x, y);
}

// The piece positions are written for the top row and moved down by this much: the level at y 80
// stands at 720 in the bottom layout and at 568 in the stats layout.
int HudLayoutShift(int layout) {
  switch (layout) {
    case HudLayoutBottom: return 640;
    case HudLayoutStats: return 488;
    default: return 0;
  }
}

int HudBottomLayout() { return HudModeB == HudBottomPanels ? HudLayoutBottom : HudLayoutStats; }

// Outside the battle scene the top row gets no unit, so its panels are cleared, and the command
// stays -1, so the bottom row shows equipment icons.
HudPanelSource HudSourceOf(int layout, int n) {
  HudPanelSource s;
  if (n < 0 || n >= HudPanelCount) return s;
  if (CurrentScene == SceneBattleField) return BattleHudSource(layout, n);
  if (layout != HudLayoutTop) s.unit = GetPartySlotUnit(n);
  return s;
}

namespace {

int PanelX(int slot, int x) { return x + HudPanelStep * slot; }

// Creates the sprite on first use and reuses it afterwards. When EditionCell answers below 0 the
// sprite is destroyed, so no earlier image remains in its place.
void Place(SpriteHandle*& sprite, int deluxeCell, int x, int y) {
  const int cell = EditionCell(deluxeCell);
  if (cell < 0) {
    DestroySprite(&sprite);
    return;
  }
  if (sprite == nullptr && !CreateSprite(&sprite)) return;
  PlaceSprite(sprite, cell, x, y, HudPriority);
}

// Wipes image and text but keeps the sprite, so the next Place or SetHudText can use it again.
void Clear(SpriteHandle* sprite) {
  if (sprite == nullptr) return;
  ClearSpriteImage(sprite);
  ClearSpriteText(sprite);
}

void ClearPanel(HudPanel& p) {
  Clear(p.portrait);
  for (SpriteHandle* s : p.texts) Clear(s);
  Clear(p.stateIcon);
  for (SpriteHandle* s : p.buffs) Clear(s);
  Clear(p.gauge);
  Clear(p.gaugeMarker);
  for (SpriteHandle* s : p.labels) Clear(s);
  for (SpriteHandle* s : p.icons) Clear(s);
  // The equip copies keep their last values; it is the null unit that marks the panel as empty.
  p.unit = nullptr;
}

bool HeroSummoned() {
#if defined(ORV_EDITION_DELUXE)
  return g_GameHeader.summonPrologueShown != 0;
#else
  return true;  // the standard edition has no summoning
#endif
}

// Answers null both for an empty slot, whose serial is below 0, and for a serial that
// GetInstanceWeapon does not resolve.
const WeaponRecord* WeaponIn(std::int32_t serial) {
  const WeaponRecord* row = nullptr;
  return serial >= 0 && GetInstanceWeapon(serial, &row) ? row : nullptr;
}

// An answer of 0 means no icon, and DrawPanel then clears the sprite. Slots 2 to 4 go by position
// alone, slots 0 and 1 by the class of the weapon.
int EquipIcon(int slot, std::int32_t serial) {
  if (serial < 0) return 0;
  if (slot >= 2) return kSlotIcons[slot];
  const WeaponRecord* row = WeaponIn(serial);
  if (row == nullptr) return 0;
  if (IsMissileWeaponClass(row)) return kMissileWeaponIcon;
  if (IsHandWeaponClass(row)) return kHandWeaponIcon;
  return 0;
}

// The five icons of a panel with a battle command, the mark of the command
// replacing one of them.
void CommandIcons(const UnitRecord* unit, int command, int subKind, int (&icons)[5]) {
  const WeaponRecord* main = WeaponIn(unit->equip[0]);
  const bool missile = main != nullptr && IsMissileWeaponClass(main);
  // All five start plain, then one is overwritten. With a missile weapon and command 0, the first
  // goes from 3024 to 3026 to 3027, while the others stay 3028, 3034, 3036 and 3038.
  for (int i = 0; i < 5; ++i) icons[i] = kCommandIcons[i];
  if (missile) icons[0] = kMissileCommandIcon;
  switch (command) {
    case 0:
    case 1: icons[0] = missile ? 3027 : 3025; break;
    case 2: icons[1] = 3029; break;
    case 3:
      // Any other subKind leaves the plain icon 3038, which also keeps the index inside the four
      // marks.
      if (subKind >= 0 && subKind < 4) icons[4] = kWithdrawMarks[subKind];
      break;
    case 4: icons[2] = 3035; break;
    case 5: icons[4] = 3039; break;
    case 6: icons[1] = 3031; break;
    case 7: icons[3] = 3037; break;
    case 8: icons[2] = 3033; break;
    default: break;
  }
}

// Only the current value takes the style; the slash and the maximum stay normal.
void SetValueLine(HudPanel& p, int line, int slot, int y, const char* value, int style, const char* maximum) {
  const PanelText first = line == 0 ? TextHp : TextMp;
  SetHudText(p.texts[first], HudPriority, value, style, PanelX(slot, kValues[line][0].x), y + kValues[line][0].y);
  SetHudText(p.texts[first + 1], HudPriority, "/", HudStyleNormal, PanelX(slot, kValues[line][1].x),
             y + kValues[line][1].y);
  SetHudText(p.texts[first + 2], HudPriority, maximum, HudStyleNormal, PanelX(slot, kValues[line][2].x),
             y + kValues[line][2].y);
}

// The bottom rows show their values in every case. In the top row a scene's battle goes by the
// difficulty alone, and otherwise the met bit for the unit's template number and portrait decides.
bool ValuesVisible(int layout, const UnitRecord& unit) {
  if (layout != HudLayoutTop) return true;
  // The scene is tested first because IsSceneBattleRunning may be called only in the battle's
  // scene.
  if (CurrentScene == SceneBattleField && IsSceneBattleRunning())
    return RunningSlotDifficulty() == 1;
  return TestMetBit(UnitTemplateNumber(unit), UnitPortrait(unit)) != 0;
}

void DrawPanel(HudPanel& p, int layout, int slot, const HudPanelSource& source) {
  if (source.unit == nullptr) {
    ClearPanel(p);
    return;
  }
  const UnitRecord& u = *source.unit;
  p.unit = source.unit;
  for (int i = 0; i < 5; ++i) p.equip[i] = u.equip[i];
  const int dy = HudLayoutShift(layout);
  const bool visible = ValuesVisible(layout, u);

  int portrait = 0;
  // Without a portrait the sprite is cleared, since it may still show the unit drawn here before.
  if (GetPortraitId(&u, &portrait, 1) && portrait > 0) Place(p.portrait, portrait, PanelX(slot, kPortrait.x), dy + kPortrait.y);
  else Clear(p.portrait);

  if (layout != HudLayoutTop) {
    Place(p.gauge, kGaugeCell, PanelX(slot, kGauge.x), dy + kGauge.y);
    // Morale 100 lifts the marker by 40, to y = 640 + 108 - 40 = 708 in the bottom layout.
    // Multiplying before dividing keeps the steps fine: 53 * 2 / 5 is 21, while 53 / 5 * 2 would
    // be 20.
    Place(p.gaugeMarker, kGaugeMarkerCell, PanelX(slot, kGaugeMarkerX), dy + kGaugeMarkerBase - u.morale * 2 / 5);
  }

  // The record's name may use all NameSize bytes, so the extra zeroed byte ends the string.
  char name[NameSize + 1] = {};
  std::memcpy(name, u.name, NameSize);
  SetHudText(p.texts[TextName], HudPriority, name, HudStyleNormal, PanelX(slot, kName.x), dy + kName.y);

  // The level further down depends on visible alone, so before the summoning it can show while HP
  // and MP read as unknown.
  if (!visible || !HeroSummoned()) {
    SetValueLine(p, 0, slot, dy, kUnknownValue, HudStyleNormal, kUnknownValue);
    SetValueLine(p, 1, slot, dy, kUnknownValue, HudStyleNormal, kUnknownValue);
  } else {
    char value[8], maximum[8];
    // Padding to three places keeps the digits next to the slash, whose x is fixed.
    std::snprintf(value, sizeof value, "%3d", u.working[ValHp]);
    std::snprintf(maximum, sizeof maximum, "%3d", u.working[ValMaxHp]);
    SetValueLine(p, 0, slot, dy, value, HudValueStyle(u.working[ValHp], u.working[ValMaxHp], HpPercent(&u)), maximum);
    std::snprintf(value, sizeof value, "%3d", u.working[ValMp]);
    std::snprintf(maximum, sizeof maximum, "%3d", u.working[ValMaxMp]);
    SetValueLine(p, 1, slot, dy, value, HudValueStyle(u.working[ValMp], u.working[ValMaxMp], MpPercent(&u)), maximum);
  }
  char level[8];
  std::snprintf(level, sizeof level, "%2d", UnitLevel(u));
  SetHudText(p.texts[TextLevel], HudPriority, visible ? level : kUnknownLevel, HudStyleNormal, PanelX(slot, kLevel.x),
             dy + kLevel.y);

  const int icon = HudStateIcon(u.status);
  // An answer of 0 clears the icon; a negative one leaves the sprite as it was.
  if (icon == 0) Clear(p.stateIcon);
  else if (icon > 0) Place(p.stateIcon, icon, PanelX(slot, kStateIcon.x), dy + kStateIcon.y);

  // Each buff has its own sprite at the portrait's position, so several can show at once.
  for (int b = 0; b < 3; ++b) {
    if (HasTimedBuff(&u, b)) Place(p.buffs[b], kBuffCells[b], PanelX(slot, kPortrait.x), dy + kPortrait.y);
    else Clear(p.buffs[b]);
  }
  for (int i = 0; i < 4; ++i) Place(p.labels[i], kLabelCells[i], PanelX(slot, kLabels[i].x), dy + kLabels[i].y);

  int icons[5] = {};
  if (source.command >= 0) CommandIcons(&u, source.command, source.subKind, icons);
  else
    for (int i = 0; i < 5; ++i) icons[i] = EquipIcon(i, u.equip[i]);
  for (int i = 0; i < 5; ++i) {
    if (icons[i] > 0) Place(p.icons[i], icons[i], PanelX(slot, kIconX + kIconStep * i), dy + kIconY);
    else Clear(p.icons[i]);
  }
}

void DestroyPanel(HudPanel& p) {
  DestroySprite(&p.portrait);
  for (SpriteHandle*& s : p.texts) DestroySprite(&s);
  DestroySprite(&p.stateIcon);
  for (SpriteHandle*& s : p.buffs) DestroySprite(&s);
  DestroySprite(&p.gauge);
  DestroySprite(&p.gaugeMarker);
  for (SpriteHandle*& s : p.labels) DestroySprite(&s);
  for (SpriteHandle*& s : p.icons) DestroySprite(&s);
}

}  // namespace

// Can be called again on a row that already exists: text sprites that are present are kept. Image
// sprites are left to Place, which creates them when a panel first needs them.
void MakeHudRow(HudPanelRow& row, int layout, int backgroundCell, int backgroundY) {
  row.layout = layout;
  for (HudPanel& p : row.panels)
    for (SpriteHandle*& s : p.texts)
      if (s == nullptr) CreateSprite(&s);
  ShowHudRowBackground(row, backgroundCell, backgroundY);
}

void ShowHudRowBackground(HudPanelRow& row, int backgroundCell, int backgroundY) {
  const int cell = EditionCell(backgroundCell);
  if (cell < 0) return;
  if (row.background == nullptr && !CreateSprite(&row.background)) return;
  PlaceSprite(row.background, cell, 0, backgroundY, HudBackgroundPriority);
}

void DrawHudRow(HudPanelRow& row) {
  for (int n = 0; n < HudPanelCount; ++n) DrawPanel(row.panels[n], row.layout, n, HudSourceOf(row.layout, n));
}

// DrawHudRow brings back the panels but not the background, which takes ShowHudRowBackground or
// MakeHudRow.
void BlankHudRow(HudPanelRow& row) {
  for (HudPanel& p : row.panels) ClearPanel(p);
  DestroySprite(&row.background);
}

void DestroyHudRow(HudPanelRow& row) {
  for (HudPanel& p : row.panels) DestroyPanel(p);
  DestroySprite(&row.background);
}
