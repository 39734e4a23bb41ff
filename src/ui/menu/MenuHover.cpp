/*
 * Turns key and mouse state into a hovered option and then into a pick. FindHoveredRow runs first
 * in a frame, and its result goes into MapKeyToOption, which decides whether a key, click or wheel
 * turn picks something. Both read the same option string, so an option missing from keys is
 * neither hovered nor picked. Nothing is kept between frames here, and the only side effect is the
 * choice sound.
 */
#include "ui/menu/MenuHover.h"

#include "edition/Edition.h"
#include "engine/input/InputDevice.h"
#include "engine/input/KeyCodes.h"
#include "engine/sound/SoundSystem.h"
#include "ui/MenuInput.h"
#include "ui/SoundEffects.h"
#include "ui/menu/MenuCells.h"

namespace {

constexpr int kDigitBase = 0;

// The option whose key group is held; a later one wins.
int HeldOption(const char* keys) {
  // Page keys are tested after the digits: with "3" and "+" both held and offered the result is
  // PickNextPage, and a held "-" would win over both.
  int held = PickNone;
  for (int n = 0; n <= 9; ++n)
    if (HasOption(keys, n) && NumberKeyHeld(kDigitBase + n)) held = n;
  if (HasOption(keys, NextPageOption) && (NumberKeyHeld(KeyGroupPlus) || NumberKeyHeld(KeyGroupDown))) held = PickNextPage;
  if (HasOption(keys, PreviousPageOption) && (NumberKeyHeld(KeyGroupMinus) || NumberKeyHeld(KeyGroupUp)))
    held = PickPreviousPage;
  return held;
}

int PanelUnderMouse(const char* keys, int panelSet) {
  if (panelSet != 1 && panelSet != 2) return PickNone;
  const int mx = GetMouseX(), my = GetMouseY();
  int hovered = PickNone;
  for (int m = 1; m <= 5; ++m) {
    // Member 2 of set 1 starts at (216, 496), so x 216 to 407 and y 496 to 607 hit it. Panels
    // stand 200 apart and are 192 wide, which leaves gaps of 8 that hit nobody.
    const RowPos p = MemberPanelPos(panelSet, m);
    if (HasOption(keys, m) && PointInRect(mx, my, p.x, p.y, p.x + MemberPanelWidth, p.y + MemberPanelHeight)) hovered = m;
  }
  return hovered;
}

// The option a key released this frame picks; a later one wins.
int TriggeredOption(const char* keys) {
  int picked = PickNone;
  for (int n = 0; n <= 9; ++n)
    if (HasOption(keys, n) && NumberKeyTriggered(kDigitBase + n)) picked = n;
  if (HasOption(keys, NextPageOption) && (NumberKeyTriggered(KeyGroupPlus) || NumberKeyTriggered(KeyGroupDown)))
    picked = PickNextPage;
  if (HasOption(keys, PreviousPageOption) && (NumberKeyTriggered(KeyGroupMinus) || NumberKeyTriggered(KeyGroupUp)))
    picked = PickPreviousPage;
  return picked;
}


// Page turns and single picks sound. Double clicks, 65 to 72, lie above PickDoubleClick and pass
// through silently, as does PickNone.
int Confirmed(int pick) {
  if (pick == PickNone || pick > PickDoubleClick) return pick;
  StartSound(EditionSoundId(ChoiceSound));
  return pick;
}

}  // namespace

int FindHoveredRow(const char* keys, const RowPos* rows, const RowTexts& texts, int textOffset, int panelSet,
                   const RowPos* bottomRight, const RowPos* pageButtons, int mouseOnly) {
  const int mode = GetControlMode();
  mouseOnly = MenuMouseOnly(mouseOnly);
  // Past this line either the mouse is read or the keyboard is read in a menu that is not
  // mouse-only.
  if (!MouseMode(mode) && (mouseOnly || !KeyboardMode(mode))) return PickNone;
  if (!mouseOnly && KeyboardMode(mode)) {
    // In mode 1 the held key is the whole answer, even when it is none. In mode 2 a held key wins
    // over the mouse, which is searched only when no key is held.
    const int held = HeldOption(keys);
    if (mode == 1 || held != PickNone) return held;
  }

  const int mx = GetMouseX(), my = GetMouseY();
  int hovered = PickNone;
  if (rows != nullptr)
    for (int n = 0; n <= 9; ++n) {
      const RowPos& p = rows[n];
      if (!HasOption(keys, n) || RowHidden(p)) continue;
      // Without a corner the width follows the text: a row at x 56 with 10 bytes and text offset
      // 46 ends before 56 + 80 + 46 + 8 = 190. Rows 0 and 9 are measured this way even when
      // corners are given.
      bool hit;
      if (n >= 1 && n <= 8 && bottomRight != nullptr)
        hit = PointInRect(mx, my, p.x, p.y, bottomRight[n].x, bottomRight[n].y);
      else
        hit = PointInRect(mx, my, p.x, p.y, p.x + 8 * texts.Length(n) + textOffset + 8, p.y + 28);
      if (hit) hovered = n;
    }
  const int panel = PanelUnderMouse(keys, panelSet);
  // Later tests override earlier ones: a panel beats a row, and a page button beats both.
  if (panel != PickNone) hovered = panel;

  // buttons[0] is next and buttons[1] previous. A wheel turn counts wherever the mouse stands, so
  // it replaces a hovered row for that frame.
  const RowPos* buttons = pageButtons != nullptr ? pageButtons : DefaultPageButtons;
  if (HasOption(keys, NextPageOption) &&
      (IsWheelDown() || PointInRect(mx, my, buttons[0].x, buttons[0].y, buttons[0].x + 28, buttons[0].y + 28)))
    hovered = PickNextPage;
  if (HasOption(keys, PreviousPageOption) &&
      (IsWheelUp() || PointInRect(mx, my, buttons[1].x, buttons[1].y, buttons[1].x + 28, buttons[1].y + 28)))
    hovered = PickPreviousPage;
  return hovered;
}

// TextsOf gives both text forms the same shape, so the search needs only the length of each text.
int FindHoveredOption(const char* keys, const RowPos* rows, const RowText* texts, int textOffset, int panelSet,
                      const RowPos* bottomRight, const RowPos* pageButtons, int mouseOnly) {
  return FindHoveredRow(keys, rows, TextsOf(texts), textOffset, panelSet, bottomRight, pageButtons, mouseOnly);
}

int FindHoveredOptionPtrs(const char* keys, const RowPos* rows, const char* const* texts, int textOffset,
                          int panelSet, const RowPos* bottomRight, const RowPos* pageButtons, int mouseOnly) {
  return FindHoveredRow(keys, rows, TextsOf(texts), textOffset, panelSet, bottomRight, pageButtons, mouseOnly);
}

int FindHoveredMemberPanel(const char* keys, int panelSet) {
  if (!MouseMode(GetControlMode())) return PickNone;
  return PanelUnderMouse(keys, panelSet);
}

int MapKeyToOption(const char* keys, int hovered, int allowDoubleClick, int mouseOnly) {
  const int mode = GetControlMode();
  mouseOnly = MenuMouseOnly(mouseOnly);
  // In mode 2 a released key picks even while the mouse hovers something else. In mode 1 hovered
  // stands for a key still held, so a release counts only when no other option is held.
  if (!mouseOnly && KeyboardMode(mode) && (mode == 2 || hovered == PickNone)) {
    const int keyed = TriggeredOption(keys);
    if (keyed != PickNone) return Confirmed(keyed);
  }
  if (!MouseMode(mode)) return PickNone;  // mode 1 reads no mouse

  int pick = PickNone;
  // The wheel turns the page only towards a page that exists.
  if (hovered == PickNextPage || hovered == PickPreviousPage) {
    if (IsWheelDown() && HasOption(keys, NextPageOption)) pick = PickNextPage;
    if (IsWheelUp() && HasOption(keys, PreviousPageOption)) pick = PickPreviousPage;
  }
  // A right click ends the search here: without a "9" only a wheel turn found above can still be
  // returned, and a left click in the same frame is ignored.
  if (KeyTriggered(RightButton)) {
    if (HasOption(keys, 9)) return 9;  // cancel, without the choice sound
    return Confirmed(pick);
  }
  if (hovered != PickNone) {
    if (KeyTriggered(LeftButton) && HasHoverOption(keys, hovered)) pick = hovered;
    // Tested after the single click so that it replaces it: a double click on row 3 gives 67, not
    // 3. Rows 0 and 9 and the page buttons have no double-click form.
    if (allowDoubleClick && IsDoubleClick() && hovered >= 1 && hovered <= 8 && HasOption(keys, hovered))
      pick = hovered + PickDoubleClick;
  }
  return Confirmed(pick);
}
