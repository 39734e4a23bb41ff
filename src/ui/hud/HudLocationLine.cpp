/*
 * Keeps four text sprites over one background and rewrites them from the world's name and the
 * place, date and gold texts at each draw. MakeLocationLine must run first, because
 * DrawLocationLine creates nothing and SetHudText skips a null sprite.
 */
#include <cstring>
#include <string>

#include "engine/display/CellTable.h"
#include "engine/display/SpriteHandle.h"
#include "ui/hud/FieldHud.h"
#include "ui/hud/HudDraw.h"
#include "world/records/WorldRecord.h"

namespace {
constexpr int kLineBackgroundCell = 2923;
constexpr int kTextX[4] = {56, 264, 520, 776};
constexpr int kTextY = 8;
}  // namespace

void MakeLocationLine(HudLocationSprites& line) {
  const int cell = EditionCell(kLineBackgroundCell);
  if (cell >= 0 && (line.background != nullptr || CreateSprite(&line.background)))
    PlaceSprite(line.background, cell, 0, 0, HudBackgroundPriority);
  for (SpriteHandle*& s : line.texts)
    if (s == nullptr) CreateSprite(&s);
}

void DrawLocationLine(HudLocationSprites& line) {
  // The name may fill its array without a terminator, so strnlen bounds the copy.
  const std::string world(g_World.name, strnlen(g_World.name, sizeof g_World.name));
  const std::string texts[4] = {world, HudPlaceText(), HudDateText(), HudGoldText()};
  for (int i = 0; i < 4; ++i) SetHudText(line.texts[i], HudPriority, texts[i].c_str(), HudStyleNormal, kTextX[i], kTextY);
}

void DestroyLocationLine(HudLocationSprites& line) {
  DestroySprite(&line.background);
  for (SpriteHandle*& s : line.texts) DestroySprite(&s);
}
