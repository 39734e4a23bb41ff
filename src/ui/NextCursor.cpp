#include "ui/NextCursor.h"

// Placeholder bodies until the next cursor lands.
int NextCursorMode = 0;
int ShowNextCursor(int mode, int, SpriteHandle*) {
  if (mode != 0) NextCursorMode = mode;
  return NextCursorMode;
}
void HideNextCursor() { NextCursorMode = 0; }
