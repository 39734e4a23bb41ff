/*
 * Draws the rows of menus into sprite slots and clears them again. The public drawers choose a
 * slot set and fill in a RowStyle, then DrawRows passes each of the ten digits to DrawRow, which
 * makes, places or blanks that row's sprite. Key hints, the gold column and the mark are drawn
 * after the rows from the same positions. Sprites stay in their slots between calls, so a redraw
 * reuses them until one of the clear functions destroys them.
 */
#include "ui/menu/RowDrawers.h"

#include <array>
#include <cstdio>
#include <cstring>

#include "engine/display/SpriteHandle.h"
#include "ui/MenuInput.h"
#include "ui/menu/MenuCells.h"
#include "world/state/Party.h"

namespace {

// Keyed and ByMode differ in the second argument given to OptionFrameCell, 1 or 0. Plain uses one
// cell for every row, whatever its digit.
enum class Frame { ByMode, Keyed, Plain };
using Offsets = std::array<RowPos, MenuRowCount>;

// What sets one drawer apart from another. The defaults are the usual option row, and a drawer
// changes only the fields it needs. Row 9 has its own priority because some menus layer it
// differently from rows 0 to 8.
struct RowStyle {
  Frame frame = Frame::ByMode;
  int font = RowFont;
  int priority = MenuRowPriority;
  int row9Priority = MenuRowPriority;
  // The text's distance from the frame's corner, by digit: with (46, 6), a row at (450, 122) has
  // its text at (496, 128).
  Offsets offset = {};
  bool keyHints = false;
  bool gold = false;
  bool existingOnly = false;  // draw only into sprites that exist
  bool textsOnly = false;     // new texts on the rows of keys, nothing else
};

Offsets Uniform(int dx, int dy) {
  Offsets o;
  o.fill({dx, dy});
  return o;
}
// Rows 0 to 8 at (dx, dy), row 9 at the usual place.
Offsets Row9Apart(int dx, int dy) {
  Offsets o = Uniform(dx, dy);
  o[9] = {46, 6};
  return o;
}

RowStyle Style(Frame frame, Offsets offset) {
  RowStyle s;
  s.frame = frame;
  s.offset = offset;
  return s;
}

int FrameCellOf(const RowStyle& s, int n) {
  switch (s.frame) {
    case Frame::ByMode: return OptionFrameCell(n, 0);
    case Frame::Keyed: return OptionFrameCell(n, 1);
    case Frame::Plain: break;
  }
  return MenuCell(PlainFrameCell);
}

// The range test comes before the lookup, so a value such as PickNone (255) is simply not placed.
bool Placed(const RowPos* rows, int n) { return rows != nullptr && n >= 0 && n < MenuRowCount && !RowHidden(rows[n]); }

void SetRowText(SpriteHandle* sprite, int font, const RowTexts& texts, int n, int x, int y) {
  const int length = texts.Length(n);
  // An empty text clears the sprite's text, so that of an earlier draw does not stay up.
  if (length == 0) {
    ClearSpriteText(sprite);
    return;
  }
  SetSpriteTextAt(sprite, font, texts.At(n), length, x, y);
}

// Brings one slot in line with its row. A row is drawn only when it is in the option string and
// has a position; otherwise its sprite is blanked but kept, which removes what an earlier menu
// drew there.
void DrawRow(SpriteHandle*& slot, int n, bool shown, bool disabled, const RowPos* rows, const RowTexts& texts,
             const RowStyle& s) {
  // Must come before EnsureMenuSprite, which would make the missing sprite.
  if ((s.existingOnly || s.textsOnly) && slot == nullptr) return;
  SpriteHandle* sprite = EnsureMenuSprite(slot);
  if (sprite == nullptr) return;
  const bool placed = shown && Placed(rows, n);
  // A text-only pass ends here, before frame and priority are touched. Rows outside the option
  // string keep their old text.
  if (s.textsOnly) {
    if (placed) SetRowText(sprite, s.font, texts, n, rows[n].x + s.offset[n].x, rows[n].y + s.offset[n].y);
    return;
  }
  SetSpritePriority(sprite, n == 9 ? s.row9Priority : s.priority);
  if (!placed) {
    ClearSpriteImage(sprite);
    ClearSpriteText(sprite);
    return;
  }
  const RowPos p = rows[n];
  // A disabled row loses its frame but still gets its text below, at the same place as with a
  // frame.
  if (disabled) {
    ClearSpriteImage(sprite);
  } else {
    SetSpriteCell(sprite, FrameCellOf(s, n));
    MoveSprite(sprite, p.x, p.y);
  }
  SetRowText(sprite, s.font, texts, n, p.x + s.offset[n].x, p.y + s.offset[n].y);
}

// Puts the key frames 1 to 5 at the party panels. A member who is shown but disabled gets no hint,
// and a hint left from an earlier draw is blanked.
void DrawKeyHints(const char* shown, const char* disabled, int set = 1) {
  // In mouse mode nothing is drawn or blanked here; ClearOptionRows removes hints that are already
  // up.
  if (!KeyboardMode(GetControlMode())) return;
  for (int m = 1; m <= 5; ++m) {
    SpriteHandle* hint = EnsureMenuSprite(MenuSprites.keyHints[m - 1]);
    if (HasOption(shown, m) && !HasOption(disabled, m)) {
      const RowPos p = MemberKeyHintPos(set, m);
      PlaceSprite(hint, RowFrameCell(m), p.x, p.y, KeyHintPriority);
    } else {
      ClearSpriteImage(hint);
    }
  }
}

// Writes the wages of the unit in slot n - 1 beside row n, for rows 1 to 5. The disabled string
// plays no part, so a row that cannot be picked still shows its wages.
void DrawGold(const char* shown, const RowPos* rows) {
  for (int n = 1; n <= 5; ++n) {
    const UnitRecord* unit = GetPartySlotUnit(n - 1);
    if (!HasOption(shown, n) || !Placed(rows, n) || unit == nullptr) {
      ClearSpriteText(MenuSprites.goldColumn[n]);
      continue;
    }
    SpriteHandle* sprite = EnsureMenuSprite(MenuSprites.goldColumn[n]);
    char text[32];
    const std::int32_t wages = unit->wages;
    // Padding to six places lines up the amounts: 1200 is written with two spaces before it.
    std::snprintf(text, sizeof text, "%6dＧ", static_cast<int>(wages));
    SetSpritePriority(sprite, MenuRowPriority);
    // Measured from the row's corner, so a row at (450, 122) has its amount at (648, 128).
    SetSpriteTextAt(sprite, RowFont, text, static_cast<int>(std::strlen(text)), rows[n].x + 198, rows[n].y + 6);
  }
}

void DrawRows(SpriteHandle** slots, const char* shown, const char* disabled, const RowPos* rows,
              const RowTexts& texts, const RowStyle& s) {
  // All ten digits are visited, not just those in the string, so rows the menu does not use are
  // blanked. A digit listed only in disabled is not drawn either.
  for (int n = 0; n < MenuRowCount; ++n)
    DrawRow(slots[n], n, HasOption(shown, n) != 0, HasOption(disabled, n) != 0, rows, texts, s);
  if (s.keyHints) DrawKeyHints(shown, disabled);
  if (s.gold) DrawGold(shown, rows);
}

// The mark sprite on the marked menu row, its text where the row has it.
void DrawMark(int marked, const RowPos* rows, const RowTexts& texts, const Offsets& offset) {
  // A marked value without a placed row, such as -1 or 255, takes the mark away. The option string
  // is not looked at here.
  if (!Placed(rows, marked)) {
    ClearSpriteImage(MenuSprites.mark);
    ClearSpriteText(MenuSprites.mark);
    return;
  }
  SpriteHandle* mark = EnsureMenuSprite(MenuSprites.mark);
  const RowPos p = rows[marked];
  PlaceSprite(mark, MenuCell(MarkCell), p.x, p.y, MenuRowPriority);
  // Uses the row's own text offset, so the marked text lies exactly over the plain one.
  SetRowText(mark, MarkedFont, texts, marked, p.x + offset[marked].x, p.y + offset[marked].y);
}

void DrawOwnSet(MenuRowSet** out, const char* keys, const RowPos* rows, const RowTexts& texts, const RowStyle& s) {
  if (out == nullptr) return;
  // The first draw makes the set with ten null slots; later draws reuse it. The caller owns it and
  // must end it with FreeSpriteArray10.
  if (*out == nullptr) *out = new MenuRowSet{};
  DrawRows((*out)->rows, keys, nullptr, rows, texts, s);
}

}  // namespace

// --- Option rows -----------------------------------------------------------------

void DrawMemberKeyHints(const char* shown, int set) { DrawKeyHints(shown, "", set); }

void DrawOptionMenu(const char* shown, const char* disabled, const RowPos* rows, const char* const* texts) {
  DrawRows(MenuSprites.optionRows, shown, disabled, rows, TextsOf(texts), Style(Frame::ByMode, Uniform(46, 6)));
}

void DrawOptionMenuWithHints(const char* shown, const char* disabled, const RowPos* rows, const RowText* texts) {
  RowStyle s = Style(Frame::ByMode, Uniform(46, 6));
  s.keyHints = true;
  DrawRows(MenuSprites.optionRows, shown, disabled, rows, TextsOf(texts), s);
}

// End this menu with ClearOptionMenuWithGold, since ClearOptionRows leaves the gold column up.
void DrawOptionMenuWithGold(const char* shown, const char* disabled, const RowPos* rows, const RowText* texts) {
  RowStyle s = Style(Frame::ByMode, Uniform(46, 6));
  s.keyHints = true;
  s.gold = true;
  DrawRows(MenuSprites.optionRows, shown, disabled, rows, TextsOf(texts), s);
}

// The offset (dx, dy) moves the texts of rows 0 to 8 only; row 9 stays at (46, 6).
void DrawOptionMenuHighlighted(const char* keys, const RowPos* rows, const RowText* texts, int dx, int dy) {
  RowStyle s = Style(Frame::ByMode, Row9Apart(dx, dy));
  s.keyHints = true;
  DrawRows(MenuSprites.optionRows, keys, nullptr, rows, TextsOf(texts), s);
}

void DrawMenuDefault(const char* keys, const RowPos* rows, const RowText* texts) {
  DrawOptionMenuHighlighted(keys, rows, texts, 46, 6);
}

void DrawOptionMenuMarked(const char* keys, const RowPos* rows, const char* const* texts, int flag) {
  Offsets o = Uniform(38, 6);
  // Unless flag is 1, rows 0 and 9 have their texts 8 pixels further right than rows 1 to 8.
  if (flag != 1) o[0] = o[9] = {46, 6};
  DrawRows(MenuSprites.optionRows, keys, nullptr, rows, TextsOf(texts), Style(Frame::ByMode, o));
}

namespace {
// The given priority applies to rows 0 to 8; row 9 takes the small-row priority whatever the
// caller passes.
void DrawAtPriority(const char* keys, const RowPos* rows, const RowTexts& texts, int priority) {
  RowStyle s = Style(Frame::ByMode, Uniform(46, 6));
  s.priority = priority;
  s.row9Priority = MenuSmallRowPriority;
  DrawRows(MenuSprites.optionRows, keys, nullptr, rows, texts, s);
}
}  // namespace

void DrawOptionMenuItems(const char* keys, const RowPos* rows, const RowText* texts, int priority) {
  DrawAtPriority(keys, rows, TextsOf(texts), priority);
}

void DrawOptionMenuTexts(const char* keys, const RowPos* rows, const char* const* texts, int priority) {
  DrawAtPriority(keys, rows, TextsOf(texts), priority);
}

void DrawOptionRowsEx(const char* keys, const RowPos* rows, const char* const* texts, int forceKeyCells) {
  const Frame frame = forceKeyCells == 1 ? Frame::Keyed : Frame::ByMode;
  DrawRows(MenuSprites.optionRows, keys, nullptr, rows, TextsOf(texts), Style(frame, Uniform(46, 6)));
}

void DrawOptionRows(const char* keys, const RowPos* rows, const char* const* texts) {
  DrawOptionRowsEx(keys, rows, texts, 0);
}

// Looks like a set of the caller's own, with the same font and priority, but uses the shared
// option slots and so replaces the menu drawn there.
void DrawOptionRowsSmall(const char* keys, const RowPos* rows, const char* const* texts) {
  RowStyle s = Style(Frame::ByMode, Uniform(46, 6));
  s.font = OwnSetFont;
  s.priority = s.row9Priority = MenuSmallRowPriority;
  DrawRows(MenuSprites.optionRows, keys, nullptr, rows, TextsOf(texts), s);
}

// Refreshes a menu that is already up without making sprites. Existing rows that are missing from
// keys are blanked, as in a full draw.
void RedrawOptionMenu(const char* keys, const RowPos* rows, const char* const* texts) {
  RowStyle s = Style(Frame::ByMode, Uniform(46, 6));
  s.existingOnly = true;
  DrawRows(MenuSprites.optionRows, keys, nullptr, rows, TextsOf(texts), s);
}

void DrawOptionRow(int n, const RowPos* rows, const char* const* texts) { DrawOptionRowAt(n, rows, texts, 46, 6); }

// Draws one row as shown and enabled without consulting an option string, and leaves the other
// nine alone. A position of (-1, -1) blanks it.
void DrawOptionRowAt(int n, const RowPos* rows, const char* const* texts, int dx, int dy) {
  if (n < 0 || n >= MenuRowCount) return;
  DrawRow(MenuSprites.optionRows[n], n, true, false, rows, TextsOf(texts), Style(Frame::ByMode, Uniform(dx, dy)));
}

// --- Row sets of the caller's own ------------------------------------------------

void CreateOptionRowSet(MenuRowSet** out, const char* keys, const RowPos* rows, const char* const* texts) {
  RowStyle s = Style(Frame::ByMode, Uniform(46, 6));
  s.font = OwnSetFont;
  s.priority = s.row9Priority = MenuSmallRowPriority;
  DrawOwnSet(out, keys, rows, TextsOf(texts), s);
}

// Call it again with the same out pointer to redraw the set. Row 9 keeps the small-row priority
// whatever priority is passed.
void DrawNumberedMenu(MenuRowSet** out, const char* keys, const RowPos* rows, const char* const* texts, int priority,
                      int dx, int dy) {
  RowStyle s = Style(Frame::ByMode, Uniform(dx, dy));
  s.priority = priority;
  s.row9Priority = MenuSmallRowPriority;
  DrawOwnSet(out, keys, rows, TextsOf(texts), s);
}

// --- Menu rows ---------------------------------------------------------------------

void DrawMenuRowsMarked(const char* keys, const RowPos* rows, const RowText* texts, int marked, int dx, int dy) {
  // The style is kept in a variable because the mark needs the same offsets as the rows under it.
  const RowStyle s = Style(Frame::Plain, Row9Apart(dx, dy));
  DrawRows(MenuSprites.menuRows, keys, nullptr, rows, TextsOf(texts), s);
  DrawMark(marked, rows, TextsOf(texts), s.offset);
}

void DrawSubMenuMarked(const char* shown, const char* disabled, const RowPos* rows, const RowText* texts, int marked) {
  const RowStyle s = Style(Frame::Plain, Uniform(46, 6));
  DrawRows(MenuSprites.menuRows, shown, disabled, rows, TextsOf(texts), s);
  DrawMark(marked, rows, TextsOf(texts), s.offset);
}

void DrawSubMenuMarkedPtrs(const char* shown, const char* disabled, const RowPos* rows, const char* const* texts,
                           int marked) {
  const RowStyle s = Style(Frame::Plain, Uniform(46, 6));
  DrawRows(MenuSprites.menuRows, shown, disabled, rows, TextsOf(texts), s);
  DrawMark(marked, rows, TextsOf(texts), s.offset);
}

void DrawSubMenuIndexed(const char* keys, const RowPos* rows, const char* const* texts, int marked) {
  DrawSubMenuMarkedPtrs(keys, nullptr, rows, texts, marked);
}

// Changes texts in place, for example when a sub-menu's values change. Frames, priorities and the
// mark sprite stay as they are, so the marked row's text on the mark is not updated.
void RetextMenuRows(const char* keys, const RowPos* rows, const char* const* texts) {
  RowStyle s = Style(Frame::Plain, Uniform(46, 6));
  s.textsOnly = true;
  DrawRows(MenuSprites.menuRows, keys, nullptr, rows, TextsOf(texts), s);
}

// Takes its frame by mode, where the drawers of the whole menu row set use the plain frame.
void DrawMenuRow(int n, const RowPos* rows, const char* const* texts) {
  if (n < 0 || n >= MenuRowCount) return;
  DrawRow(MenuSprites.menuRows[n], n, true, false, rows, TextsOf(texts), Style(Frame::ByMode, Uniform(46, 6)));
}

// --- Clearing ------------------------------------------------------------------------

void ClearOptionRows() {
  for (SpriteHandle*& row : MenuSprites.optionRows) DestroySprite(&row);
  // The hints go whatever the mode is now: the player may have changed it
  // while the menu was up.
  for (SpriteHandle*& hint : MenuSprites.keyHints) DestroySprite(&hint);
}

void ClearOptionMenuWithGold() {
  ClearOptionRows();
  for (SpriteHandle*& gold : MenuSprites.goldColumn) DestroySprite(&gold);
}

// The mark belongs to the menu rows and goes with them; left behind, it would stand alone on
// screen.
void ClearMenuRows() {
  for (SpriteHandle*& row : MenuSprites.menuRows) DestroySprite(&row);
  DestroySprite(&MenuSprites.mark);
}

// Blanks the row but leaves its sprite in the slot, so RedrawOptionMenu can still fill it. A
// nonzero keepText takes away only the frame, which leaves the row looking disabled.
void ClearOptionRow(int n, int keepText) {
  if (n < 0 || n >= MenuRowCount) return;
  ClearSpriteImage(MenuSprites.optionRows[n]);
  if (!keepText) ClearSpriteText(MenuSprites.optionRows[n]);
}

void ClearMenuRow(int n) {
  if (n < 0 || n >= MenuRowCount) return;
  ClearSpriteImage(MenuSprites.menuRows[n]);
  ClearSpriteText(MenuSprites.menuRows[n]);
}

// The sprites go before the struct that holds their pointers. The caller's pointer is then null,
// so freeing again does nothing and a later draw makes a new set.
void FreeSpriteArray10(MenuRowSet** set) {
  if (set == nullptr || *set == nullptr) return;
  for (SpriteHandle*& row : (*set)->rows) DestroySprite(&row);
  delete *set;
  *set = nullptr;
}

// Returns 1 only when a text was given and SetSpriteTextAt reported success; a null or empty text
// clears the sprite's text and gives 0.
int SetOrClearSpriteText(SpriteHandle* sprite, int font, const char* text, int x, int y) {
  if (text == nullptr || text[0] == '\0') {
    ClearSpriteText(sprite);
    return 0;
  }
  return SetSpriteTextAt(sprite, font, text, static_cast<int>(std::strlen(text)), x, y) != 0 ? 1 : 0;
}
