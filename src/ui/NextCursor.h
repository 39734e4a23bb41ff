#pragma once
// The blinking "next" cursor that asks for a key, anchored to the caption
// window (mode 1) or to the message window (mode 2). Shown by a task that is
// killed, it goes with that task.

struct SpriteHandle;

// The anchor word shared by the caption and message windows: 1 caption
// window, 2 message window, 0 none.
extern int NextCursorMode;
// The size class (1 to 4) of the message window the cursor belongs to; the
// message window stores it whenever it draws.
extern int NextCursorSizeClass;

// Mode 0 keeps the stored mode; a non-zero size class is stored; mode 2
// anchors to `anchor` or, when none is given, to the open message window's
// frame. Returns the mode shown, or 0 when nothing is shown (no mode set, or
// no window to anchor to).
int ShowNextCursor(int mode, int sizeClass, SpriteHandle* anchor);
// The cursor at the bottom right of a window of its own (a frame sprite of
// `width` x `height` pixels), where the message window's stands on its
// frame; the stored mode stays as it is, so a wait's ShowNextCursor with
// mode 0 leaves it there. Returns 0 when the frame is not on screen.
int ShowNextCursorOnFrame(SpriteHandle* frame, int width, int height);
// Destroys the cursor and clears the stored mode and size class.
void HideNextCursor();
// The cursor's sprite while it shows (tests and screens that read it).
SpriteHandle* NextCursorSprite();
