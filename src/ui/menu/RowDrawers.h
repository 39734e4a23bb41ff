#pragma once
// The row-drawing family. Each member makes the row sprites it uses when
// they do not exist and draws the ten rows of a row set from an option
// string: a shown row gets its frame at the row position and its text; a
// shown row that is also disabled gets its text without a frame; a row not
// shown (or at (-1, -1)) keeps no image and no text, so a set drawn again
// with fewer rows leaves nothing behind. Option-row frames follow the
// control mode; menu-row frames are the plain frame. Texts are at the row
// position + (46, 6) in the row font unless said otherwise.
//
// Key hints (the members that say so; keyboard modes only): for members 1
// to 5 the hint sprite shows the key under the member's panel when option n
// is shown and enabled, and has no image otherwise.

#include "ui/menu/MenuSprites.h"
#include "ui/menu/MenuTypes.h"

// --- Option rows -----------------------------------------------------------
void DrawOptionMenu(const char* shown, const char* disabled, const RowPos* rows, const char* const* texts);
void DrawOptionMenuWithHints(const char* shown, const char* disabled, const RowPos* rows, const RowText* texts);
// Also the unpaid wages of the member in party slot n - 1 beside rows 1 to 5
// ("%6dＧ" at + (198, 6)).
void DrawOptionMenuWithGold(const char* shown, const char* disabled, const RowPos* rows, const RowText* texts);
// Rows 0 to 8 with their text at + (dx, dy), row 9 at + (46, 6); key hints.
void DrawOptionMenuHighlighted(const char* keys, const RowPos* rows, const RowText* texts, int dx, int dy);
void DrawMenuDefault(const char* keys, const RowPos* rows, const RowText* texts);
// Texts at x + 38 for rows 1 to 8, and for rows 0 and 9 when flag is 1.
void DrawOptionMenuMarked(const char* keys, const RowPos* rows, const char* const* texts, int flag);
// At the given priority; row 9 at 1000.
void DrawOptionMenuItems(const char* keys, const RowPos* rows, const RowText* texts, int priority);
void DrawOptionMenuTexts(const char* keys, const RowPos* rows, const char* const* texts, int priority);
// forceKeyCells 1: the rows' keyed frames in mouse mode too.
void DrawOptionRowsEx(const char* keys, const RowPos* rows, const char* const* texts, int forceKeyCells);
void DrawOptionRows(const char* keys, const RowPos* rows, const char* const* texts);
// In the font of a caller's set, priority 1000.
void DrawOptionRowsSmall(const char* keys, const RowPos* rows, const char* const* texts);
// The existing option rows again; rows not in keys lose image and text.
void RedrawOptionMenu(const char* keys, const RowPos* rows, const char* const* texts);
void DrawOptionRow(int n, const RowPos* rows, const char* const* texts);
void DrawOptionRowAt(int n, const RowPos* rows, const char* const* texts, int dx, int dy);

// The key hints alone, under the member panels of set 1 (the camp's) or
// set 2 (the field's row) for the members 1 to 5 in shown; cleared with the
// option rows.
void DrawMemberKeyHints(const char* shown, int set);

// --- Row sets of the caller's own ------------------------------------------
// Both make *out when it is null (else draw into it); the caller frees it
// with FreeSpriteArray10.
void CreateOptionRowSet(MenuRowSet** out, const char* keys, const RowPos* rows, const char* const* texts);
void DrawNumberedMenu(MenuRowSet** out, const char* keys, const RowPos* rows, const char* const* texts, int priority,
                      int dx, int dy);

// --- Menu rows (a sub-menu) ------------------------------------------------
// The mark sprite shows the marked row in the marked cell with its text in
// the marked font; no mark for -1.
void DrawMenuRowsMarked(const char* keys, const RowPos* rows, const RowText* texts, int marked, int dx, int dy);
void DrawSubMenuMarked(const char* shown, const char* disabled, const RowPos* rows, const RowText* texts, int marked);
void DrawSubMenuMarkedPtrs(const char* shown, const char* disabled, const RowPos* rows, const char* const* texts,
                           int marked);
void DrawSubMenuIndexed(const char* keys, const RowPos* rows, const char* const* texts, int marked);
// New texts on the existing menu rows of keys; frames untouched.
void RetextMenuRows(const char* keys, const RowPos* rows, const char* const* texts);
// Menu row n, its frame by the control mode.
void DrawMenuRow(int n, const RowPos* rows, const char* const* texts);

// --- Clearing ----------------------------------------------------------------
// The option rows and the key hints.
void ClearOptionRows();
void ClearOptionMenuWithGold();
// The menu rows and the mark sprite.
void ClearMenuRows();
// Drops row n's image and, unless keepText, its text.
void ClearOptionRow(int n, int keepText);
void ClearMenuRow(int n);
void FreeSpriteArray10(MenuRowSet** set);

struct SpriteHandle;
// Sets the text at (x, y), or clears the sprite's text when the text is
// empty. Returns 1 when a text was set.
int SetOrClearSpriteText(SpriteHandle* sprite, int font, const char* text, int x, int y);
