#pragma once
// The small menu layer every title screen (main menu, quit question, slot
// menu, wizard steps, books) uses on top of the menu toolkit: rows chosen by
// digit key or mouse, the keyboard/mouse mode with the arrow cursor shown or
// hidden, and the sprites of the title screens.

#include "ui/menu/MenuTypes.h"

struct SpriteHandle;

// 1 while the title screens are driven by the mouse (the arrow is shown), 0
// after a digit key was used (the arrow is hidden).
extern int MouseModeFlag;

// 1 shows the arrow cursor, 0 hides it.
void ShowMouseCursor(int flag);
// Stores the mode and shows or hides the arrow when it changes.
void SetMouseMode(int flag);
int IsKeyboardMode();

// x of a title centred on the 1024-pixel screen: 512 - 4 x its bytes.
int CenteredTitleX(const char* text);

// The option rows of keys in the title style: each digit's own row picture,
// the label at + (46, 6).
void DrawTitleMenu(const char* keys, const RowPos* rows, const char* const* labels);
// The row held by its digit key (highest first; hides the arrow), else in the
// mouse mode the row under the mouse, else 255. hitAreas: null, or the
// bottom-right corners of rows 1-8.
int TitleMenuHover(const char* keys, const RowPos* rows, const char* const* labels, int mouseMode,
                   const RowPos* hitAreas);
// TitleMenuHover, with the hovered row highlighted (or the highlight gone).
int TrackTitleMenuHover(const char* keys, const RowPos* rows, const char* const* labels, int mouseMode,
                        const RowPos* hitAreas);
// This frame's choice 0-9, or 255: a released digit key while nothing is
// hovered, a left click on the hovered row, a right click as "9" unless
// noRightCancel. Any click turns the mouse mode back on.
int ReadTitleMenuChoice(const char* keys, int hovered, int mouseMode, int noRightCancel);
// A message of the title screens (centred), waiting until it is read: Enter
// or a click goes on. The title takes keys and the mouse alike, whatever
// control mode the game records (a reset or half-loaded game's) hold, so a
// player with only the mouse can leave it as well as one with only keys.
void ShowTitleMessage(const char* text);
// Copies the ten positions, moving rows 1-8 by (dx, dy).
void OffsetRowPositions(const RowPos* source, RowPos* target, int dx, int dy);

// The title screens' own sprites.
struct TitleSprites {
  SpriteHandle* background = nullptr;  // priority 6000
  SpriteHandle* caption = nullptr;     // priority 5000
  SpriteHandle* text = nullptr;        // priority 5000, a second line
};
extern TitleSprites g_TitleSprites;
inline constexpr int TitleCaptionFont = 0;

// Background cell at (0, 0), priority 6000.
void DrawTitleBackground(int cell);
// A text centred on the screen at y on the caption (line 0) or text (line 1)
// sprite.
void DrawTitleCaption(int line, const char* text, int y);
void DrawTitleCaptionAt(int line, const char* text, int x, int y);

// A title screen's own sprites register here so that ClearMainMenuScreen
// takes them too (slot rows, icons, wizard pages).
using TitleScreenClearer = void (*)();
void AddTitleScreenClearer(TitleScreenClearer clearer);
// Destroys the title screens' sprites; the background too when keepTitle is 0.
void ClearMainMenuScreen(int keepTitle);
