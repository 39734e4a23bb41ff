/*
 * Writes eight stat rows for each party member and, while an item has the focus, the values the
 * member would have with it equipped. DrawStatColumns takes the present values from HudStatValues
 * and the others from HudPreviewValues, and creates its text sprites on the first draw. The
 * preview is computed on a copy, so the member's own record stays unchanged.
 */
#include <cstdio>

#include "engine/display/SpriteHandle.h"
#include "ui/hud/FieldHud.h"
#include "ui/hud/HudDraw.h"
#include "world/items/ItemInstance.h"
#include "world/records/CharaRecord.h"
#include "world/state/Party.h"
#include "world/state/Unit.h"

namespace {
constexpr const char* kLabels[HudStatRows] = {"攻撃力", "防御力", "力強さ", "知性　", "敏捷性", "器用さ", "魅力　", "洞察力"};
// Must keep the order of kLabels, since one row index picks both the label and the value.
constexpr int kRows[HudStatRows] = {ValAttack,  ValDefence,   ValStrength, ValIntelligence,
                                    ValAgility, ValDexterity, ValCharm,    ValInsight};
constexpr int kTop = 608;
constexpr int kRowStep = 18;
constexpr int kMemberX = 32;
constexpr int kColumnX[4] = {0, 88, 112, 128};  // label, value, arrow, preview (from the member's x)
enum Column { ColumnLabel, ColumnValue, ColumnArrow, ColumnPreview };

// A rise from 50 to 55 gives HudStyleLow, a fall to 45 gives HudStyleLower.
int PreviewStyle(int now, int with) {
  if (with > now) return HudStyleLow;
  if (with == now) return HudStyleEqual;
  return HudStyleLower;
}
}  // namespace

void HudStatValues(const UnitRecord* unit, int (&values)[HudStatRows]) {
  for (int r = 0; r < HudStatRows; ++r) values[r] = unit != nullptr ? unit->working[kRows[r]] : 0;
}

int HudPreviewValues(const UnitRecord* unit, int (&values)[HudStatRows]) {
  // On a 0 answer the values are left untouched, so the caller must test the result before using
  // them.
  if (unit == nullptr || !HudItemFocus.flag || HudItemFocus.item == nullptr) return 0;
  const std::int32_t serial = HudItemFocus.item->serial;
  if (!CanEquip(unit, serial)) return 0;
  UnitRecord copy = *unit;
  // The slot changes first, because the derived stats have to be computed from the new equipment;
  // the maxima are then applied before the values are read.
  SetEquipSlot(&copy, HudItemFocus.slot, serial);
  ComputeDerivedStats(&copy);
  ApplyStatMaxima(&copy);
  HudStatValues(&copy, values);
  return 1;
}

void DrawStatColumns(HudStatColumns& columns) {
  for (int m = 0; m < HudPanelCount; ++m) {
    const UnitRecord* unit = GetPartySlotUnit(m);
    int now[HudStatRows] = {}, with[HudStatRows] = {};
    HudStatValues(unit, now);
    const bool preview = HudPreviewValues(unit, with) != 0;
    const int x = kMemberX + HudPanelStep * m;
    for (int r = 0; r < HudStatRows; ++r) {
      SpriteHandle** row = columns.cells[m][r];
      for (int c = 0; c < 4; ++c)
        if (row[c] == nullptr) CreateSprite(&row[c]);
      const int y = kTop + kRowStep * r;
      if (unit == nullptr) {
        // A null text clears the sprite, so the figures of a member who left do not remain; the
        // position is not used then.
        for (int c = 0; c < 4; ++c) SetHudText(row[c], HudPriority, nullptr, HudStyleNormal, 0, 0);
        continue;
      }
      char value[8];
      std::snprintf(value, sizeof value, "%3d", now[r]);
      SetHudText(row[ColumnLabel], HudPriority, kLabels[r], HudStyleNormal, x + kColumnX[ColumnLabel], y);
      SetHudText(row[ColumnValue], HudPriority, value, HudStyleNormal, x + kColumnX[ColumnValue], y);
      if (!preview) {
        SetHudText(row[ColumnArrow], HudPriority, nullptr, HudStyleNormal, 0, 0);
        SetHudText(row[ColumnPreview], HudPriority, nullptr, HudStyleNormal, 0, 0);
        continue;
      }
      std::snprintf(value, sizeof value, "%3d", with[r]);
      SetHudText(row[ColumnArrow], HudPriority, "→", HudStyleNormal, x + kColumnX[ColumnArrow], y);
      SetHudText(row[ColumnPreview], HudPriority, value, PreviewStyle(now[r], with[r]), x + kColumnX[ColumnPreview], y);
    }
  }
}

// Keeps the sprites for the next draw. Before the first draw they are still null, hence the test.
void BlankStatColumns(HudStatColumns& columns) {
  for (auto& member : columns.cells)
    for (auto& row : member)
      for (SpriteHandle* s : row)
        if (s != nullptr) ClearSpriteText(s);
}

void DestroyStatColumns(HudStatColumns& columns) {
  for (auto& member : columns.cells)
    for (auto& row : member)
      for (SpriteHandle*& s : row) DestroySprite(&s);
}
