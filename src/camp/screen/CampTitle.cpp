#include "camp/screen/CampTitle.h"

#include "camp/screen/CampWords.h"
#include "engine/display/CellTable.h"
#include "engine/display/SpriteHandle.h"

SpriteHandle* CampTitleSprite = nullptr;

void ShowCampTitle() {
  if (CampTitleSprite == nullptr) CreateSprite(&CampTitleSprite);
  PlaceSprite(CampTitleSprite, EditionCell(CampTitleCell), CampTitleX, CampTitleY, CampTitlePriority);
  SubScreenState = 0;
  SubScreenInnerState = 0;
}

void RemoveCampTitle() { DestroySprite(&CampTitleSprite); }
