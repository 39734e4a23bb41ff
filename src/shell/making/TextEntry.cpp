#include "shell/making/TextEntry.h"

#include <algorithm>
#include <cstring>

#include "engine/common/TaskScheduler.h"
#include "engine/common/WorkingState.h"
#include "engine/display/SpriteHandle.h"
#include "engine/ime/ImeInput.h"
#include "engine/input/InputDevice.h"
#include "engine/input/KeyCodes.h"
#include "engine/text/FontTable.h"
#include "shell/title/TitleMenu.h"
#include "ui/MenuInput.h"
#include "ui/common/Cp932Text.h"
#include "ui/menu/MenuTypes.h"
#include "world/state/SceneWords.h"

namespace {

// Virtual-key codes of edit keys 10-17.
constexpr int kEditKeyCodes[EditKeyCount - EditKeyEnter] = {13, 40, 38, 37, 39, 8, 46, 32};
constexpr int kTextDx = 416;
constexpr int kTextDy = -2;
constexpr int kCursorStep = 15;
constexpr int kButtonDy = 30;
constexpr int kPriority = 4000;
constexpr int kCompositionLimit = 64;  // bytes of a composition shown
constexpr const char* kCursorMark = "＿";
constexpr const char* kFullWidthSpace = "　";

int EditKeyCode(int index) { return kEditKeyCodes[index - EditKeyEnter]; }

struct TextEntrySprites {
  SpriteHandle* text = nullptr;
  SpriteHandle* cursor = nullptr;
  SpriteHandle* composition = nullptr;
  SpriteHandle* button = nullptr;
  SpriteHandle* offered = nullptr;
};

// One entry's working state: made as the entry opens, gone however the task
// it runs in ends (the input method then reads nothing more for it).
struct TextEntryScreen {
  TextEntrySprites sprites;
  TextEntryLine line;
  bool onButton = false;
  TextEntryScreen() = default;
  TextEntryScreen(const TextEntryScreen&) = delete;
  TextEntryScreen& operator=(const TextEntryScreen&) = delete;
  ~TextEntryScreen() {
    DestroySprite(&sprites.text);
    DestroySprite(&sprites.cursor);
    DestroySprite(&sprites.composition);
    DestroySprite(&sprites.button);
    DestroySprite(&sprites.offered);
    ClearImeReadMode();
  }
};
using OpenTextEntry = WorkingState<TextEntryScreen>;
TextEntryScreen& TheTextEntry() { return *OpenTextEntry::Open(); }

void PutText(SpriteHandle*& sprite, int font, std::string_view text, int x, int y) {
  if (text.empty()) {
    DestroySprite(&sprite);
    return;
  }
  if (sprite == nullptr) CreateSprite(&sprite);
  SetSpritePriority(sprite, kPriority);
  SetSpriteTextAt(sprite, font, text.data(), static_cast<int>(text.size()), x, y);
}

// Which presses of the edit keys belong to the input method: a key that
// went down while a composition was pending, or in the frame in which the
// composition emptied, was the input method's (it converted, confirmed,
// deleted or moved in the composition), never the line's.
struct KeyOwnership {
  bool down[EditKeyCount] = {};
  bool ime[EditKeyCount] = {};
  bool composingBefore = false;

  void Update(bool composing) {
    for (int k = EditKeyEnter; k < EditKeyCount; ++k) {
      const int code = EditKeyCode(k);
      const bool held = KeyHeld(code) != 0;
      const bool seen = held || KeyTriggered(code) != 0;
      if (seen && !down[k]) ime[k] = composing || composingBefore;
      else if (held && composing) ime[k] = true;
      down[k] = held;
    }
    composingBefore = composing;
  }
  bool ImeOwns(int k) const { return k >= EditKeyEnter && k < EditKeyCount && ime[k]; }
};

// The first whole characters of s within `bytes` bytes.
std::string WithinBytes(const std::string& s, std::size_t bytes) {
  std::size_t end = 0;
  while (end < s.size()) {
    const std::size_t c = Cp932CharLength(s, end);
    if (end + c > bytes) break;
    end += c;
  }
  return s.substr(0, end);
}

std::string ReadComposition() {
  SetImeReadMode(ImeReadComposition);
  const int length = GetImeStringLength();
  if (length <= 0) return {};
  std::string s(static_cast<std::size_t>(length), '\0');
  const int n = GetImeString(s.data(), length);
  s.resize(static_cast<std::size_t>(std::max(n, 0)));
  // Shown bounded, on whole characters.
  std::size_t end = 0;
  while (end < s.size()) {
    const std::size_t c = Cp932CharLength(s, end);
    if (end + c > static_cast<std::size_t>(kCompositionLimit)) break;
    end += c;
  }
  s.resize(end);
  return s;
}

void OpenEditor() {
  if (GetImeState() == ImeCloseRequested) SetImeState(ImeOpen);
  else RequestImeOpen();
  SetImeReadMode(ImeReadComposition);
}

// In an empty line, the name it offers (dimmed; gone while a composition
// stands in its place).
void DrawOffered(int x, int y, std::string_view offered, bool composing) {
  TextEntryScreen& entry = TheTextEntry();
  PutText(entry.sprites.offered, TextEntryDimmedFont, entry.line.text.empty() && !composing ? offered : std::string_view(),
          x + kTextDx, y + kTextDy);
}

// The line, its cursor mark and the name offered.
void DrawLine(int x, int y, bool cursorShown, std::string_view offered, bool composing) {
  TextEntryScreen& entry = TheTextEntry();
  PutText(entry.sprites.text, TextEntryTextFont, entry.line.text, x + kTextDx, y + kTextDy);
  DrawOffered(x, y, offered, composing);
  // A full line has no place for another letter: no cursor past its end,
  // where the field's closing bracket stands.
  if (entry.line.cursor >= TextEntryMaxChars) cursorShown = false;
  if (cursorShown) PutText(entry.sprites.cursor, TextEntryTextFont, kCursorMark, x + kTextDx + kCursorStep * entry.line.cursor, y + kTextDy);
  else DestroySprite(&entry.sprites.cursor);
}

const char* ButtonLabel(int buttonStyle) { return buttonStyle == 0 ? "[ 決定 ]" : "決定"; }

// The button is dimmed while the cursor is in the text: a click on it takes
// the name from there too.
int ButtonFont(int buttonStyle, bool onButton) {
  if (!onButton) return TextEntryDimmedFont;
  return buttonStyle == 0 ? TextEntryButtonFont : TextEntryButtonHighlightFont;
}

void DrawButton(int y, int buttonStyle, bool onButton) {
  const char* label = ButtonLabel(buttonStyle);
  PutText(TheTextEntry().sprites.button, ButtonFont(buttonStyle, onButton), label, CenteredTitleX(label), y + kButtonDy);
}

bool PointerOnButton(int y, int buttonStyle, bool onButton) {
  const char* label = ButtonLabel(buttonStyle);
  return PointerOnText(ButtonFont(buttonStyle, onButton), label, CenteredTitleX(label), y + kButtonDy);
}

}  // namespace

int CodeKeyPressed(int index) {
  if (index >= 0 && index <= 9) return NumberKeyHeld(index);
  if (index >= EditKeyEnter && index < EditKeyCount) return KeyHeld(EditKeyCode(index));
  return 0;
}

int CodeKeyTriggered(int index) {
  if (index >= 0 && index <= 9) return NumberKeyTriggered(index);
  if (index >= EditKeyEnter && index < EditKeyCount) return KeyTriggered(EditKeyCode(index));
  return 0;
}

int ReadCodeEntryKey() {
  int key = EditKeyNone;
  for (int k = 0; k <= EditKeyDelete; ++k)
    if (k != EditKeyDown && k != EditKeyUp && CodeKeyTriggered(k)) key = k;
  return key;
}

int ReadEditKeyTriggered() {
  int key = EditKeyNone;
  for (int k = EditKeyEnter; k < EditKeyCount; ++k)
    if (CodeKeyTriggered(k)) key = k;
  return key;
}

int ReadEditKeyHeld() {
  int key = EditKeyNone;
  for (int k = EditKeyEnter; k < EditKeyCount; ++k)
    if (CodeKeyPressed(k)) key = k;
  return key;
}

void TextEntryLine::Insert(std::string_view bytes) {
  const std::size_t at = std::min(text.size(), static_cast<std::size_t>(2 * cursor));
  const std::string tail = text.substr(at);
  text.resize(at);
  const std::size_t room = TextEntryMaxBytes - at;
  text.append(bytes.substr(0, std::min(room, bytes.size()) & ~std::size_t{1}));
  cursor = std::min(cursor + static_cast<int>(bytes.size() / 2), TextEntryMaxChars);
  cursor = std::min(cursor, Chars());
  if (2 * cursor < TextEntryMaxBytes) text.append(tail.substr(0, TextEntryMaxBytes - text.size()));
}

void TextEntryLine::DeleteBefore() {
  if (cursor <= 0) return;
  text.erase(static_cast<std::size_t>(2 * (cursor - 1)), 2);
  --cursor;
}

void TextEntryLine::DeleteAt() {
  if (cursor < Chars()) text.erase(static_cast<std::size_t>(2 * cursor), 2);
}

void TextEntryLine::Left() {
  if (cursor > 0) --cursor;
}

void TextEntryLine::Right() {
  if (cursor < Chars()) ++cursor;
}

std::string FullWidthPrefix(std::string_view text) {
  std::size_t end = 0;
  while (end + 2 <= text.size() && end + 2 <= static_cast<std::size_t>(TextEntryMaxBytes) &&
         CheckFullWidthText(text.data() + end, 2) == 0)
    end += 2;
  return std::string(text.substr(0, end));
}

std::string WidenTypedAscii(std::string_view bytes) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size();) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    const std::size_t n = Cp932CharLength(bytes, i);
    if (n == 1 && c >= '0' && c <= '9') {
      out += '\x82';
      out += static_cast<char>(0x4F + (c - '0'));
    } else if (n == 1 && c >= 'A' && c <= 'Z') {
      out += '\x82';
      out += static_cast<char>(0x60 + (c - 'A'));
    } else if (n == 1 && c >= 'a' && c <= 'z') {
      out += '\x82';
      out += static_cast<char>(0x81 + (c - 'a'));
    } else {
      out.append(bytes.substr(i, n));
    }
    i += n;
  }
  return out;
}

const TextEntryLine& CurrentTextEntryLine() {
  static const TextEntryLine kClosed{};
  const TextEntryScreen* entry = OpenTextEntry::Open();
  return entry != nullptr ? entry->line : kClosed;
}
bool TextEntryOnButton() {
  const TextEntryScreen* entry = OpenTextEntry::Open();
  return entry != nullptr && entry->onButton;
}

void ClearTextEntrySprites() {
  TextEntryScreen* entry = OpenTextEntry::Open();
  if (entry == nullptr) return;
  DestroySprite(&entry->sprites.text);
  DestroySprite(&entry->sprites.cursor);
  DestroySprite(&entry->sprites.composition);
  DestroySprite(&entry->sprites.button);
  DestroySprite(&entry->sprites.offered);
}

bool PointerOnText(int font, std::string_view text, int x, int y) {
  const FontEntry* entry = FindFontEntry(font);
  if (entry == nullptr || entry->font == nullptr || text.empty()) return false;
  const int mx = GetMouseX(), my = GetMouseY();
  return mx >= x && mx < x + entry->font->LineWidth(std::string(text)) && my >= y && my < y + entry->height;
}

bool EditClickAnswered() {
  if (!KeyTriggered(LeftButton) && !KeyTriggered(RightButton)) return false;
  if (CurrentScene != SceneMainMenu) return MouseMode(GetControlMode());
  if (MouseModeFlag == 1) return true;
  SetMouseMode(1);
  return false;
}

int TextEntry(char* target, int x, int y, int buttonStyle, const char* initialText, const char* offeredText) {
  AddTitleScreenClearer(ClearTextEntrySprites);
  OpenTextEntry entry;
  TextEntryLine& line = entry->line;
  bool& onButton = entry->onButton;
  TextEntrySprites& sprites = entry->sprites;
  if (initialText != nullptr) {
    line.text = FullWidthPrefix(FieldText(initialText));
    line.cursor = line.Chars();
  }
  const std::string offered = offeredText != nullptr ? FullWidthPrefix(FieldText(offeredText)) : std::string();
  // What the button takes: the line, or the offered name while it is empty.
  const auto taken = [&]() -> const std::string& { return line.text.empty() ? offered : line.text; };
  const auto confirm = [&]() {
    const std::string& name = taken();
    std::memcpy(target, name.data(), name.size());
    target[name.size()] = '\0';
    ClearTextEntrySprites();
    ClearImeReadMode();
    return 1;
  };
  OpenEditor();
  TakeImeResults();  // what was typed before the screen opened is not its
  KeyOwnership keys;
  std::string shownComposition;
  const auto redraw = [&](bool cursorShown) { DrawLine(x, y, cursorShown, offered, !shownComposition.empty()); };
  redraw(true);
  DrawButton(y, buttonStyle, false);
  bool enterWasHeld = false;
  for (;;) {
    WaitFrames(1);
    const std::string composition = onButton ? std::string() : ReadComposition();
    const bool composing = !composition.empty();
    keys.Update(composing);

    // While an edit key other than Enter is held, the line waits for it.
    const int held = ReadEditKeyHeld();
    if (!onButton && (held == EditKeyNone || held == EditKeyEnter)) {
      bool changed = false;
      for (const std::string& result : TakeImeResults()) {
        const std::string typed = WidenTypedAscii(result);
        if (CheckFullWidthText(typed.data(), static_cast<int>(typed.size())) != 0) continue;
        line.Insert(typed);
        changed = true;
      }
      // What is being composed shows only as far as the line has room for
      // it: a full line shows none (nothing is drawn past the name's last
      // place, where the field ends, only to be dropped when it comes).
      const std::size_t room =
          line.text.size() < static_cast<std::size_t>(TextEntryMaxBytes) ? TextEntryMaxBytes - line.text.size() : 0;
      if (changed) redraw(true);
      const std::string shown = WithinBytes(composition, room);
      if (shown != shownComposition) {
        PutText(sprites.composition, TextEntryCompositionFont, shown,
                x + kTextDx + kCursorStep * line.cursor, y + kTextDy);
        shownComposition = shown;
        DrawOffered(x, y, offered, !shownComposition.empty());
      }
      // Once a press of Enter, after its result was taken, the editor is
      // handed an empty composition.
      const bool enterHeld = held == EditKeyEnter;
      if (enterHeld && !enterWasHeld) QueueImeString(nullptr, 0);
      enterWasHeld = enterHeld;
    }

    // A left click on the button takes the name, from the text as from the
    // button (what is still being composed is not part of it).
    if (EditClickAnswered() && KeyTriggered(LeftButton) && !taken().empty() && PointerOnButton(y, buttonStyle, onButton)) {
      if (!onButton) RequestImeClose();
      return confirm();
    }

    const int key = ReadEditKeyTriggered();
    if (key == EditKeyNone) continue;
    if (onButton) {
      if (key == EditKeyEnter) return confirm();
      if (key == EditKeyUp) {
        onButton = false;
        OpenEditor();
        redraw(true);
        DrawButton(y, buttonStyle, false);
      }
      continue;
    }
    // In the text: keys the input method took are its own.
    if (composing || keys.ImeOwns(key)) continue;
    switch (key) {
      case EditKeyDown:
        if (taken().empty()) break;
        RequestImeClose();
        DestroySprite(&sprites.composition);
        shownComposition.clear();
        onButton = true;
        redraw(false);
        DrawButton(y, buttonStyle, true);
        break;
      case EditKeyLeft: line.Left(); break;
      case EditKeyRight: line.Right(); break;
      case EditKeyBackspace: line.DeleteBefore(); break;
      case EditKeyDelete: line.DeleteAt(); break;
      case EditKeySpace: line.Insert(kFullWidthSpace); break;
      default: break;
    }
    if (!onButton) redraw(true);
  }
}
