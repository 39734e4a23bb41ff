/*
 * Draws the digit-numbered menus of the title screens and turns keys and mouse into a choice. Each
 * frame a caller first asks which row is hovered, passes that row to the choice reader, and gets a
 * digit or 255 for none. The mouse mode flag is shared state: a held digit clears it and hides the
 * arrow, a click sets it again. Caption, text and background sprites are created on first use and
 * live until the screen is cleared, together with whatever other screens registered for clearing.
 */
#include "shell/title/TitleMenu.h"

#include <cstring>

#include "edition/Edition.h"
#include "engine/display/SpriteHandle.h"
#include "engine/input/InputDevice.h"
#include "engine/input/KeyCodes.h"
#include "engine/sound/SoundSystem.h"
#include "engine/common/TaskScheduler.h"
#include "ui/MenuInput.h"
#include "ui/MouseCursor.h"
#include "ui/SoundEffects.h"
#include "ui/menu/MenuHighlight.h"
#include "ui/menu/MenuHover.h"
#include "ui/menu/RowDrawers.h"
#include "ui/message/MessageKinds.h"
#include "ui/message/MessageWindow.h"

int MouseModeFlag = 1;
TitleSprites g_TitleSprites;

namespace {
constexpr int kLabelHeight = 28;
constexpr int kLabelOffset = 46;
constexpr int kLabelEndPad = 8;
constexpr int kMaxClearers = 16;

// Filled from the front without duplicates; once 16 are held, further ones are not added.
TitleScreenClearer g_clearers[kMaxClearers];
int g_clearerCount = 0;

bool HasDigit(const char* keys, int d) { return keys != nullptr && std::strchr(keys, '0' + d) != nullptr; }

int LabelBytes(const char* const* labels, int d) {
  if (labels == nullptr || labels[d] == nullptr) return 0;
  return static_cast<int>(std::strlen(labels[d]));
}


SpriteHandle*& CaptionSprite(int line) { return line == 0 ? g_TitleSprites.caption : g_TitleSprites.text; }
}  // namespace

void ShowMouseCursor(int flag) {
  if (flag) SetCursorShape0();
  else HideCursor();
}

void SetMouseMode(int flag) {
  if (flag == MouseModeFlag) return;
  MouseModeFlag = flag;
  ShowMouseCursor(flag);
}

int IsKeyboardMode() { return MouseModeFlag == 0 ? 1 : 0; }

// Half the text width at 8 pixels a byte: 20 bytes give 512 - 80 = 432. A null text counts as
// empty and gives 512.
int CenteredTitleX(const char* text) {
  const int bytes = text != nullptr ? static_cast<int>(std::strlen(text)) : 0;
  return static_cast<std::int16_t>(512 - 4 * bytes);
}

void DrawTitleMenu(const char* keys, const RowPos* rows, const char* const* labels) {
  DrawOptionRowsEx(keys, rows, labels, 1);
}

int TitleMenuHover(const char* keys, const RowPos* rows, const char* const* labels, int mouseMode,
                   const RowPos* hitAreas) {
  int held = 255;
  // No break, so a later digit replaces an earlier one: with 2 and 5 both held, 5 is returned.
  for (int d = 0; d <= 9; ++d)
    if (HasDigit(keys, d) && NumberKeyHeld(d)) held = d;
  if (held != 255) {
    MouseModeFlag = 0;
    ShowMouseCursor(0);
    return held;
  }
  if (!mouseMode) return 255;
  const int mx = GetMouseX(), my = GetMouseY();
  int hovered = 255;
  for (int d = 0; d <= 9; ++d) {
    // RowHidden is asked before the position is used, so a hidden row cannot be hovered even when
    // its digit is in keys.
    if (!HasDigit(keys, d) || RowHidden(rows[d])) continue;
    const RowPos& p = rows[d];
    bool hit;
    // Rows 0 and 9 are measured by their label even when hitAreas is given. A label of 10 bytes
    // makes a row 80 + 46 + 8 = 134 pixels wide and 28 high.
    if (hitAreas != nullptr && d != 0 && d != 9)
      hit = PointInRect(mx, my, p.x, p.y, hitAreas[d].x, hitAreas[d].y);
    else
      hit = PointInRect(mx, my, p.x, p.y, p.x + 8 * LabelBytes(labels, d) + kLabelOffset + kLabelEndPad, p.y + kLabelHeight);
    if (hit) hovered = d;
  }
  return hovered;
}

int TrackTitleMenuHover(const char* keys, const RowPos* rows, const char* const* labels, int mouseMode,
                        const RowPos* hitAreas) {
  const int hovered = TitleMenuHover(keys, rows, labels, mouseMode, hitAreas);
  if (hovered == 255) {
    CloseMenuWindow();
    return hovered;
  }
  PlaceHoverFrame(hovered, rows, 1);
  DrawMenuCaption(hovered, rows[hovered].x, rows[hovered].y,
                  labels != nullptr && labels[hovered] != nullptr ? labels[hovered] : "");
  return hovered;
}

int ReadTitleMenuChoice(const char* keys, int hovered, int mouseMode, int noRightCancel) {
  int choice = 255;
  bool cancelled = false;
  // A hovered row blocks the digit keys. A held digit counts as hovered too, so its trigger is
  // read only in a frame where the hover result is 255.
  if (hovered == 255)
    for (int d = 0; d <= 9; ++d)
      if (HasDigit(keys, d) && NumberKeyTriggered(d)) choice = d;
  if (mouseMode) {
    const bool right = KeyTriggered(RightButton) != 0;
    // The right button is tested first, so it wins over a left click in the same frame and
    // replaces a digit read above. It needs "9" in keys and skips the choice sound.
    if (!noRightCancel && right && HasDigit(keys, 9)) {
      choice = 9;
      cancelled = true;
    } else if (!right && hovered != 255 && KeyTriggered(LeftButton) && HasDigit(keys, hovered)) {
      choice = hovered;
    }
  }
  // Runs after the choice, which looked at the mouseMode argument: a click made while that was 0
  // brings the arrow back without choosing a row.
  if (MouseModeFlag == 0 && (KeyTriggered(LeftButton) || KeyTriggered(RightButton))) {
    MouseModeFlag = 1;
    ShowMouseCursor(1);
  }
  if (choice != 255 && !cancelled) StartSound(EditionSoundId(ChoiceSound));
  return choice;
}

void ShowTitleMessage(const char* text) {
  int result = 0;
  MessageRequest request;
  if (!ShowMessage(InitMessageRequest(&request, MessageKindCentred, 1, 0, text, 2, 0, 0, &result))) return;
  // The window closes on its own go-on input (the game's control mode); a
  // click or Enter closes it here too. The input that brought the message
  // (a click on a slot) is not read again.
  do {
    // Waiting comes before the first key test, so the click that opened the message is over by
    // then.
    WaitFrames(1);
    if (KeyTriggered(LeftButton) || KeyTriggered(RightButton) || NumberKeyTriggered(KeyGroupEnter)) SetMessageWait(0, 0);
  } while (result != 0 && IsMessageWindowOpen());
}

// Rows 0 and 9 keep their places. Source and target may be the same array, since the copy comes
// first and the shift works on target alone.
void OffsetRowPositions(const RowPos* source, RowPos* target, int dx, int dy) {
  for (int n = 0; n < MenuRowCount; ++n) target[n] = source[n];
  for (int n = 1; n <= 8; ++n) {
    target[n].x += dx;
    target[n].y += dy;
  }
}

void DrawTitleBackground(int cell) {
  if (g_TitleSprites.background == nullptr) CreateSprite(&g_TitleSprites.background);
  PlaceSprite(g_TitleSprites.background, EditionCell(cell), 0, 0, 6000);
}

void DrawTitleCaptionAt(int line, const char* text, int x, int y) {
  // A reference to the pointer, so the new sprite lands in g_TitleSprites, where
  // ClearMainMenuScreen finds it. The text must not be null here.
  SpriteHandle*& sprite = CaptionSprite(line);
  if (sprite == nullptr) CreateSprite(&sprite);
  SetSpritePriority(sprite, 5000);
  SetSpriteTextAt(sprite, TitleCaptionFont, text, static_cast<int>(std::strlen(text)), x, y);
}

void DrawTitleCaption(int line, const char* text, int y) { DrawTitleCaptionAt(line, text, CenteredTitleX(text), y); }

void AddTitleScreenClearer(TitleScreenClearer clearer) {
  // Registering twice has no effect, so a screen may call this every time it is drawn.
  for (int i = 0; i < g_clearerCount; ++i)
    if (g_clearers[i] == clearer) return;
  if (g_clearerCount < kMaxClearers) g_clearers[g_clearerCount++] = clearer;
}

void ClearMainMenuScreen(int keepTitle) {
  ClearOptionRows();
  CloseMenuWindow();
  DestroySprite(&g_TitleSprites.caption);
  DestroySprite(&g_TitleSprites.text);
  // The clearers run in the order they were registered, whatever keepTitle says; only the
  // background depends on it.
  for (int i = 0; i < g_clearerCount; ++i) g_clearers[i]();
  if (!keepTitle) DestroySprite(&g_TitleSprites.background);
}
