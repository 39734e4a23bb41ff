#pragma once
// The display as the program entry and the window procedure see it: start-up
// and shutdown of the Screen, the frame's render and present, and the
// restore after the display was taken away.

struct Screen;

// Makes `screen` the current Screen and starts it: full screen 1024 x 768 at
// 16 bits, the cell and bitmap-name tables, the sprite and text front ends,
// and the 14 fonts.
void StartUpDisplay(Screen& screen);
// Fonts, text store, sprites, bitmaps and scene lists, in that order; the
// Screen itself is released when it is destroyed.
void ShutDownDisplay();
// Renders the scene and presents it (once a frame).
void PresentFrame();
// The next render restores the surfaces and reloads the bitmaps first.
void RequestSurfaceRestore();
// Non-zero asks for the other screen mode (full screen or window); the frame
// loop serves it at the start of its next frame and clears it. Nothing in
// the game sets it.
extern int ScreenModeToggle;
// Serves a set toggle: 1 when the mode was switched, 0 when nothing was
// asked or the switch failed (the toggle is cleared either way).
int ServeScreenModeToggle();
bool ScreenIsFullScreen();

Screen* GetScreen();
void SetCurrentScreen(Screen* screen);
void SetTextScreen(Screen* screen);
