/*
 * Turns a unit or a picture kind into display cells and animates a figure together with its
 * shadow. A unit is reduced to a kind, the kind selects a table entry, and the entry's list yields
 * one cell, on request varied by the weapon in equip[0]. The lookups that take a cell pointer
 * return 1 on success and otherwise 0, leaving the caller's value untouched. Cells stay
 * untranslated until they are put on a sprite, where EditionCell converts them.
 */
#include "ui/pictures/PictureIds.h"

#include "engine/display/CellTable.h"
#include "engine/display/SpriteHandle.h"
#include "world/records/GameHeader.h"
#include "world/state/OptionValues.h"
#include "world/items/ItemRegistry.h"
#include "world/records/CharaRecord.h"

namespace {

// Null becomes PictureKindCount, one past the last valid kind, so the range checks behind it
// reject it without a null test of their own.
int KindOf(const UnitRecord* unit) { return unit != nullptr ? UnitPortrait(*unit) : PictureKindCount; }

const PictureEntry* EntryOf(int kind) {
  return kind >= 0 && kind < PictureKindCount ? &CharacterPictureIds[kind] : nullptr;
}

// list[0] is the default and the slots after it belong to weapon classes: Class 4 reads list[5],
// and a -1 there falls back to list[0].
int Pick(const std::int32_t* list, const UnitRecord* unit, int* cell, int byWeapon) {
  if (list == nullptr) return 0;
  int value = list[0];
  if (byWeapon) {
    const int variant = list[WeaponClassOfUnit(unit)];
    if (variant != -1) value = variant;
  }
  if (cell != nullptr) *cell = value;
  return 1;
}

int ShadowOf(int sizeClass) { return sizeClass >= 0 && sizeClass < 3 ? ShadowCells[sizeClass] : -1; }

// Clearing matters when the sprite is reused: a figure without a shadow would otherwise keep the
// previous one's.
void ShowShadow(SpriteHandle* shadow, int sizeClass) {
  const int cell = ShadowOf(sizeClass);
  if (cell < 0) ClearSpriteImage(shadow);
  else SetSpriteCell(shadow, EditionCell(cell));
}

void Walk(SpriteHandle* figure, int cell, SpriteHandle* shadow, int sizeClass, int delay, int mode) {
  SetSpriteCell(figure, EditionCell(cell));
  AnimateSprite(figure, 3, delay, mode, 0, 0);
  ShowShadow(shadow, sizeClass);
  if (ShadowOf(sizeClass) >= 0) AnimateSprite(shadow, 3, delay, mode, 0, 0);
}

}  // namespace

const PictureEntry* GetPictureEntry(const UnitRecord* unit) { return EntryOf(KindOf(unit)); }

int WeaponClassOfUnit(const UnitRecord* unit) {
  if (unit == nullptr) return 0;
  const WeaponRecord* weapon = nullptr;
  if (!GetInstanceWeapon(unit->equip[0], &weapon) || weapon == nullptr || weapon->Class >= 20) return 0;
  return 1 + weapon->Class;
}

int GetPortraitId(const UnitRecord* unit, int* cell, int byWeapon) {
  const PictureEntry* e = GetPictureEntry(unit);
  return e != nullptr ? Pick(e->portraits, unit, cell, byWeapon) : 0;
}

int GetUnitPictureId(const UnitRecord* unit, int* cell, int byWeapon) {
  const PictureEntry* e = GetPictureEntry(unit);
  return e != nullptr ? Pick(e->figures, unit, cell, byWeapon) : 0;
}

int GetKindPortraitId(int kind, int* cell) {
  const PictureEntry* e = EntryOf(kind);
  return e != nullptr ? Pick(e->portraits, nullptr, cell, 0) : 0;
}

int GetKindPictureId(int kind, int* cell) {
  if (kind < 0 || kind >= PictureKindCount || KindPictures[kind] == -1) return 0;
  if (cell != nullptr) *cell = KindPictures[kind];
  return 1;
}

int GetUnitKindPicture(const UnitRecord* unit, int* cell) { return GetKindPictureId(KindOf(unit), cell); }

int GetPictureClass(const UnitRecord* unit) {
  const PictureEntry* e = GetPictureEntry(unit);
  return e != nullptr ? e->sizeClass : 0;
}

// Each step halves the delay: 16, 8, 4, 2, 1 for settings 0 to 4. The clamp keeps the shift valid
// and the delay at least 1.
int FigureFrameDelay(int animationSpeed) {
  const int shift = animationSpeed < 0 ? 0 : (animationSpeed > 4 ? 4 : animationSpeed);
  return 16 >> shift;
}

void StartFigureAnimation(SpriteHandle* figure, int cell, SpriteHandle* shadow, int sizeClass) {
  Walk(figure, cell, shadow, sizeClass, 8, 2);
}

// The option is read once here, so a changed speed shows only at the next start.
void StartFigureAnimationTimed(SpriteHandle* figure, int cell, SpriteHandle* shadow, int sizeClass) {
  Walk(figure, cell, shadow, sizeClass, FigureFrameDelay(OptionAnimationSpeed()), 1);
}

void StopFigureAnimation(SpriteHandle* figure, int cell, SpriteHandle* shadow, int sizeClass) {
  SetSpriteCell(figure, EditionCell(cell));
  ShowShadow(shadow, sizeClass);
  StopSpriteAnimation(shadow);
}
