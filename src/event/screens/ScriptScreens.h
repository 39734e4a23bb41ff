#pragma once
// What a quest script shows the player: its message window (open until a
// key, a question or the next message), the yes/no question and the caption
// that announces a gain.

// Opens (or re-fills) the script's message window; it stays open.
void ShowScriptMessage(int kind, int speaker, int sizeFlag, const char* text);
// Closes it: the window goes, one frame passes, the speech text is freed
// and the profile panel hidden.
void CloseScriptMessage();
// Waits for the go-on input on the open message (or on nothing), then
// closes it.
void WaitScriptKey();
// A script line that follows an open message: the message stays up with its
// wait sign until the player's key, so that it is read before the next line
// replaces it (nothing when no script message is open).
void ReadOpenScriptMessage();
int IsScriptMessageOpen();
// The last script message: its kind, speaker number, size flag and text.
struct ScriptMessageShown {
  int Kind;
  int Speaker;
  int SizeFlag;
  const char* Text;
};
ScriptMessageShown LastScriptMessage();
// Shows the last script message again (after a screen covered it).
void ReshowScriptMessage();

// The row of a scene's answers low on the screen: the caption strip of the
// status display's bottom panel, below the battle field and its figures.
// Answers stand 160 pixels apart.
inline constexpr int LowOptionRowY = 615;
inline constexpr int OptionRowStep = 160;

// Yes (1) or no (2), the options low on the screen when `low` is set; with
// allowCancel a cancel input in the mouse modes answers 9.
int AskTwoOptions(int low, int allowCancel);
// A caption (low on the screen when `low` is set) until the go-on input.
void ShowCaptionKey(const char* text, int low);
