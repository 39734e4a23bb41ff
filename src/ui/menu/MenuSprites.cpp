#include "ui/menu/MenuSprites.h"

#include "engine/display/SpriteHandle.h"

MenuSpriteSlots MenuSprites = {};

SpriteHandle* EnsureMenuSprite(SpriteHandle*& slot) {
  if (slot == nullptr) CreateSprite(&slot);
  return slot;
}
