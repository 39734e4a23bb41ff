/*
 * Holds the menus' shared sprite slots and fills an empty one on demand.
 */
#include "ui/menu/MenuSprites.h"

#include "engine/display/HeldSprite.h"

MenuSpriteSlots MenuSprites = {};

SpriteHandle* EnsureMenuSprite(SpriteHandle*& slot) {
  if (slot == nullptr) CreateHeldSprite(&slot);
  return slot;
}
