#pragma once
// The blinking "next" cursor that asks for a key, anchored to the caption
// window (mode 1) or to the message window (mode 2).

struct SpriteHandle;

// The anchor word shared by the caption and message windows: 1 caption
// window, 2 message window, 0 none.
extern int NextCursorMode;

// Mode 0 keeps the stored mode; a non-zero size class is stored; mode 2
// anchors to `anchor` or, when none is given, to the message window's frame.
// Returns 0 when no mode is set.
int ShowNextCursor(int mode, int sizeClass, SpriteHandle* anchor);
// Destroys the cursor and clears the stored mode and size class.
void HideNextCursor();
