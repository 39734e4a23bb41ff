#pragma once
// Typing a name: the edit keys the code and name screens read, the editing
// of a line of at most nine full-width characters, and the name-entry screen
// over the input method.

#include <string>
#include <string_view>

// Edit keys by index: 0-9 the digits (keypad, top row, for 0-6 also the
// letters M J K L U I O), then the keys below.
inline constexpr int EditKeyEnter = 10;
inline constexpr int EditKeyDown = 11;
inline constexpr int EditKeyUp = 12;
inline constexpr int EditKeyLeft = 13;
inline constexpr int EditKeyRight = 14;
inline constexpr int EditKeyBackspace = 15;
inline constexpr int EditKeyDelete = 16;
inline constexpr int EditKeySpace = 17;
inline constexpr int EditKeyCount = 18;
inline constexpr int EditKeyNone = 255;

int CodeKeyPressed(int index);    // held
int CodeKeyTriggered(int index);  // let go this frame
// The highest of 0-16 but Down and Up triggered this frame.
int ReadCodeEntryKey();
// The highest of 10-17 triggered / held this frame.
int ReadEditKeyTriggered();
int ReadEditKeyHeld();

inline constexpr int TextEntryMaxBytes = 18;
inline constexpr int TextEntryMaxChars = TextEntryMaxBytes / 2;

// The line being typed: whole two-byte characters, the cursor counted in
// characters (0 to the text's length).
struct TextEntryLine {
  std::string text;
  int cursor = 0;

  // Writes the string (whole two-byte characters) at the cursor; what passes
  // the 18th byte is lost. The cursor moves past what was written.
  void Insert(std::string_view bytes);
  void DeleteBefore();  // Backspace
  void DeleteAt();      // Delete
  void Left();
  void Right();
  int Chars() const { return static_cast<int>(text.size() / 2); }
};

// The longest prefix of text that is whole acceptable full-width characters
// within 18 bytes.
std::string FullWidthPrefix(std::string_view text);
// A typed result as the line takes it: ASCII letters and digits typed without
// an input method become their full-width forms; anything else is kept as it
// came (and refused by the full-width check when not full width).
std::string WidenTypedAscii(std::string_view bytes);

// The name-entry screen. The text is drawn at (x + 416, y - 2); Down moves
// to the button drawn 30 pixels below y, Up back, Enter on it copies the text
// (terminated, at most 18 bytes and its terminator) into target and returns
// 1; a left click on the button does the same from the text too. The button
// shows dimmed while the cursor is in the text; buttonStyle 0 "[ 決定 ]" in
// the normal style, 1 "決定" highlighted. initialText: null, or a text to
// start from (cut to whole characters). offeredText: null, or a name the
// empty line offers (shown dimmed) and the button takes while the line stays
// empty. Runs in a task.
int TextEntry(char* target, int x, int y, int buttonStyle, const char* initialText,
              const char* offeredText = nullptr);
// The line of the running (or last) TextEntry, for tests and drawing.
const TextEntryLine& CurrentTextEntryLine();
bool TextEntryOnButton();
void ClearTextEntrySprites();

// Whether the pointer is on a line of text drawn at (x, y) in `font`.
bool PointerOnText(int font, std::string_view text, int x, int y);
// Whether this frame brings a click (either button let go) that the code
// and name screens answer: on the title while the arrow shows (a click while
// the keys have hidden it only shows it again, as on every title screen), in
// play where the control mode takes the mouse.
bool EditClickAnswered();

inline constexpr int TextEntryTextFont = 4;
inline constexpr int TextEntryCompositionFont = 3;
inline constexpr int TextEntryButtonFont = 0;
inline constexpr int TextEntryButtonHighlightFont = 1;
// A button not yet what Enter takes, and a name offered, are drawn dimmed.
inline constexpr int TextEntryDimmedFont = 2;
