/*
 * Builds the panel from separately created sprites held in file-level handles and tears it down
 * through the same handles. Showing starts by hiding, so a second call replaces the first panel
 * instead of adding to it. The line texts are stored apart from their sprites and can be read back
 * even where a sprite could not be created.
 */
#include "event/screens/ProfilePanel.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/display/CellTable.h"
#include "engine/display/SpriteHandle.h"
#include "ui/pictures/PictureIds.h"
#include "world/records/CharaRecord.h"

namespace {

constexpr int ProfilePanelPriority = 3000;
constexpr int PortraitDx = 12, PortraitDy = 12;
constexpr int TextDx = 120, TextDy = 16, LineHeight = 24;
constexpr int LineCount = 4;

SpriteHandle* g_frame = nullptr;
SpriteHandle* g_portrait = nullptr;
SpriteHandle* g_lines[LineCount] = {};
std::string g_profileTexts[LineCount];
bool g_shown = false;

std::string ValuePair(int current, int max, int hide) {
  char text[32];
  if (hide != 0)
    std::snprintf(text, sizeof text, "%3s/%3s", "???", "???");
  else
    std::snprintf(text, sizeof text, "%3d/%3d", current, max);
  return text;
}

}  // namespace

void ShowProfilePanel(const UnitRecord* unit, int hideNumbers, int low) {
  // The old panel goes before the null check, so a null unit leaves nothing shown.
  HideProfilePanel();
  if (unit == nullptr) return;
  const int x = ProfilePanelX;
  const int y = ProfilePanelY + (low != 0 ? ProfilePanelLowShift : 0);
  char level[16];
  if (hideNumbers != 0)
    std::snprintf(level, sizeof level, "Lv%2s", "??");
  else
    std::snprintf(level, sizeof level, "Lv%2d", UnitLevel(*unit));
  g_profileTexts[0] = ShownUnitName(unit);
  g_profileTexts[1] = level;
  g_profileTexts[2] = "HP " + ValuePair(unit->working[ValHp], unit->working[ValMaxHp], hideNumbers);
  g_profileTexts[3] = "MP " + ValuePair(unit->working[ValMp], unit->working[ValMaxMp], hideNumbers);
  // The frame and the picture table's portraits are numbered as the deluxe
  // cells; the standard edition's table lists them at its own numbers.
  if (CreateSprite(&g_frame)) PlaceSprite(g_frame, EditionCell(ProfilePanelCell), x, y, ProfilePanelPriority);
  int cell = 0;
  if (GetPortraitId(unit, &cell, 0) && CreateSprite(&g_portrait))
    PlaceSprite(g_portrait, EditionCell(cell), x + PortraitDx, y + PortraitDy, ProfilePanelPriority + 1);
  for (int i = 0; i < LineCount; ++i) {
    // A line without a sprite is skipped, but its text stays readable. Line i stands at y + 16 +
    // 24 * i, so the last one of an unshifted panel is at 96 + 16 + 72 = 184.
    if (!CreateSprite(&g_lines[i])) continue;
    SetSpritePriority(g_lines[i], ProfilePanelPriority + 2);
    SetSpriteTextAt(g_lines[i], 0, g_profileTexts[i].c_str(), static_cast<int>(g_profileTexts[i].size()), x + TextDx,
                    y + TextDy + i * LineHeight);
  }
  g_shown = true;
}

void HideProfilePanel() {
  DestroySprite(&g_frame);
  DestroySprite(&g_portrait);
  for (SpriteHandle*& line : g_lines) DestroySprite(&line);
  for (std::string& text : g_profileTexts) text.clear();
  g_shown = false;
}

int IsProfilePanelShown() { return g_shown ? 1 : 0; }

// The pointer is good until the next show or hide changes the string.
const char* ProfilePanelLine(int n) { return n >= 0 && n < LineCount ? g_profileTexts[n].c_str() : ""; }
