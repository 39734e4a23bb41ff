#include "ui/NextCursor.h"

#include "engine/display/CellTable.h"
#include "engine/display/HeldSprite.h"
#include "engine/display/SpriteHandle.h"
#include "ui/MenuInput.h"
#include "ui/caption/CaptionWindow.h"
#include "ui/message/MessageWindow.h"

int NextCursorMode = 0;
int NextCursorSizeClass = 0;

namespace {

SpriteHandle* g_cursor = nullptr;

struct Offset {
  int x, y;
};
// From the message window's frame, by size class 1 to 4.
constexpr Offset kCaptionOffset = {32, 7};
constexpr Offset kMessageOffsets[5] = {{0, 0}, {154, 64}, {314, 64}, {458, 112}, {458, 112}};
// On a frame of its own: as far left of the frame's right edge as on the
// message window's frames, on its bottom edge.
constexpr int kFromRightEdge = 38;

// 8 frames each: one look for the keyboard modes, one for the mouse.
constexpr int kKeyboardCell = 38471;
constexpr int kMouseCell = 38479;

bool PlaceCursor(int x, int y) {
  if (g_cursor == nullptr && !CreateHeldSprite(&g_cursor)) return false;
  const int cell = EditionCell(GetControlMode() == 0 ? kMouseCell : kKeyboardCell);
  PlaceSprite(g_cursor, cell, x, y, 1000);
  AnimateSprite(g_cursor, 8, 8, 3, 0, 0);
  return true;
}

}  // namespace

int ShowNextCursor(int mode, int sizeClass, SpriteHandle* anchor) {
  if (mode != 0) NextCursorMode = mode;
  if (sizeClass != 0) NextCursorSizeClass = sizeClass;
  int x = 0, y = 0;
  Offset at{};
  if (NextCursorMode == 1) {
    // The caption window's last tile.
    if (!GetSpritePos(CaptionLastTile(), &x, &y)) return 0;
    at = kCaptionOffset;
  } else if (NextCursorMode == 2) {
    SpriteHandle* base = anchor != nullptr ? anchor : MessageFrameSprite();
    if (NextCursorSizeClass < 1 || NextCursorSizeClass > 4 || !GetSpritePos(base, &x, &y)) return 0;
    at = kMessageOffsets[NextCursorSizeClass];
  } else {
    return 0;
  }
  return PlaceCursor(x + at.x, y + at.y) ? NextCursorMode : 0;
}

int ShowNextCursorOnFrame(SpriteHandle* frame, int width, int height) {
  int x = 0, y = 0;
  if (!GetSpritePos(frame, &x, &y)) return 0;
  return PlaceCursor(x + width - kFromRightEdge, y + height) ? 1 : 0;
}

void HideNextCursor() {
  DestroySprite(&g_cursor);
  NextCursorMode = 0;
  NextCursorSizeClass = 0;
}

SpriteHandle* NextCursorSprite() { return g_cursor; }
