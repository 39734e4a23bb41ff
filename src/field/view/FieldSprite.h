#pragma once
// One sprite of the field view with the priority it was last given, so that
// a frame that redraws every cell changes only what changed (a priority
// change re-sorts the scene).

#include <cstdint>

#include "engine/display/CellTable.h"
#include "engine/display/SpriteHandle.h"

struct FieldSprite {
  SpriteHandle* handle = nullptr;
  std::uint32_t priority = 0;
  bool placed = false;

  void Make() {
    if (handle == nullptr) CreateSprite(&handle);
  }
  void Free() {
    if (handle != nullptr) DestroySprite(&handle);
    handle = nullptr;
    placed = false;
  }
  void Place(int x, int y, std::uint32_t p) {
    MoveSprite(handle, x, y);
    if (!placed || priority != p) SetSpritePriority(handle, p);
    priority = p;
    placed = true;
  }
  // Shows a cell of the edition's own table (-1: nothing).
  void ShowEdition(int cell, int x, int y, std::uint32_t p) {
    if (cell < 0) {
      Clear();
      return;
    }
    SetSpriteCell(handle, cell);
    Place(x, y, p);
  }
  // Shows a cell named by its deluxe id (-1 or a cell the edition lacks:
  // nothing).
  void Show(int deluxeCell, int x, int y, std::uint32_t p) {
    ShowEdition(deluxeCell < 0 ? -1 : EditionCell(deluxeCell), x, y, p);
  }
  // The same, not animated.
  void Still(int deluxeCell, int x, int y, std::uint32_t p) {
    Show(deluxeCell, x, y, p);
    StopSpriteAnimation(handle);
  }
  // Shows `frames` cells from the deluxe cell in a loop.
  void Animate(int deluxeCell, int frames, int delay, int mode, int syncKey, int x, int y, std::uint32_t p) {
    Show(deluxeCell, x, y, p);
    if (deluxeCell >= 0 && EditionCell(deluxeCell) >= 0) AnimateSprite(handle, frames, delay, mode, syncKey, 0);
  }
  void Clear() { ClearSpriteImage(handle); }
};
