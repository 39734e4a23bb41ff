/*
 * Keeps the one title sprite that the camp and its sub-screens share: it is made on first use,
 * given a new cell or text in place, and made again after RemoveCampTitle.
 */
#include "camp/screen/CampTitle.h"

#include <cstring>

#include "camp/screen/CampWords.h"
#include "engine/display/CellTable.h"
#include "engine/display/SpriteHandle.h"

SpriteHandle* CampTitleSprite = nullptr;

void ShowCampTitle() {
  if (CampTitleSprite == nullptr) CreateSprite(&CampTitleSprite);
  PlaceSprite(CampTitleSprite, EditionCell(CampTitleCell), CampTitleX, CampTitleY, CampTitlePriority);
  // Called inside a sub-screen, this would throw away its state; SetCampTitle is for those.
  SubScreenState = 0;
  SubScreenInnerState = 0;
}

void RemoveCampTitle() { DestroySprite(&CampTitleSprite); }

int CampTitleTextX(const char* text) { return 512 - 4 * static_cast<int>(std::strlen(text)); }

void SetCampTitle(int cell, const char* text) {
  if (CampTitleSprite == nullptr) CreateSprite(&CampTitleSprite);
  PlaceSprite(CampTitleSprite, EditionCell(cell), CampTitleX, CampTitleY, CampTitlePriority);
  SetSpriteTextAt(CampTitleSprite, 0, text, static_cast<int>(std::strlen(text)), CampTitleTextX(text), CampTitleTextY);
}
