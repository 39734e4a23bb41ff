#pragma once
// The stand-in for the operating-system services the game was written
// against: window and message loop, single-instance lock, millisecond clock,
// input events, presenting a finished frame, and the game folder's files.
//
// Two backends sit behind this one interface:
//   - SDL2: a real window (full screen on the desktop's own mode, the picture
//     scaled sharply and letterboxed; ORV_WINDOWED=1 gives a window);
//   - headless: no window, a virtual millisecond clock that advances only
//     while the frame loop waits, scripted input, frames kept for capture.
// ORV_BACKEND=headless selects the headless backend at run time.
//
// Game code reaches the platform only through this header and the other
// headers of this folder; it never includes SDL2 or any other library header.

#include <cstdint>
#include <functional>
#include <string>

namespace plat {

inline constexpr int ScreenWidth = 1024;
inline constexpr int ScreenHeight = 768;

enum class BackendKind { Sdl, Headless };

// The backend chosen from the environment (ORV_BACKEND).
BackendKind ChosenBackend();

// --- Window ------------------------------------------------------------------

// Creates the program's window (SDL) or the headless stand-in. Returns false
// when no window can be made.
bool OpenWindow(const char* title, int width, int height);
void ShowWindow();
void HideWindow();
void CloseWindow();
bool WindowOpen();
BackendKind ActiveBackend();

// Hides or shows the system's own mouse pointer over the window.
void ShowSystemCursor(bool show);

// --- Messages to the user on standard error -------------------------------------

// Writes one line, headed by the program's name, to standard error: what the
// program says when it starts without what it needs (no data, no sound
// device, a copy already running) and otherwise carries on.
void ReportProblem(const std::string& line);

// --- Single instance ---------------------------------------------------------

// Takes the program-wide single-instance lock named `name`. Returns false when
// another running process holds it. The lock is advisory and belongs to the
// process: the system drops it when the process ends, even after a crash.
// The lock file lies in ORV_RUNTIME_DIR, else XDG_RUNTIME_DIR, else (and
// when the folder named there is missing or not this user's own, which is
// reported) in a private folder of the user's, $TMPDIR/orv-<uid> (TMPDIR
// defaults to /tmp). When no lock can be had at all, that is reported and
// the answer is true: a broken lock folder must not keep the player out.
bool AcquireInstanceLock(const char* name);
void ReleaseInstanceLock();

// --- One copy to a save folder -------------------------------------------------

// The folder whose lock another running copy holds, or that the save
// folder's name leads to when it no longer leads to the folder held.
struct TakenFolder {
  bool gameFolder = false;  // the game folder; else the save folder
  std::string path;         // absolute, its links resolved
  // The save folder this copy holds, where it is now, when the name leads
  // elsewhere; empty when the name leads to a folder another copy held first.
  std::string held;
  bool heldByAnother = true;  // another running copy holds `path`
};

// Holds the save folder a copy plays (a game path; when it exists) and the
// folder that holds it (the game folder, where the first save makes it), so
// that no other copy plays them whatever its lock folder: the lock lies on
// the folders themselves. False when another running process holds either,
// the folder met in `taken`; like the single-instance lock it is advisory,
// writes no file and goes with the process. A folder that cannot be locked
// is reported and the answer is true (a save folder the game cannot read is
// said where the saves are).
bool AcquireSaveFolderLock(const char* saveFolder, TakenFolder* taken = nullptr);
// Asked before each save. The save folder as it comes to exist: a copy that
// holds its game folder but found no save folder to hold (none yet, or a
// link that led nowhere) locks it now, before anything is written into it.
// False when another running process holds it (it came through a link to
// another copy's), and when the folder held is no longer the one the save
// folder's name leads to (it was renamed and another folder or a link put
// in its place), the folder in `taken`; a held folder that was removed
// gives its lock up to the one now there, as at a first save. True when it
// is held, when it does not exist yet, when it cannot be locked (reported),
// and in a process that never asked for the lock (the tools).
bool HoldSaveFolder(TakenFolder* taken = nullptr);
void ReleaseSaveFolderLock();

// --- Clock ---------------------------------------------------------------------

// Milliseconds since an arbitrary start, wrapping at 2^32.
std::uint32_t SystemMilliseconds();

// Microseconds of the host's monotonic clock, for measuring how long work
// takes (the headless backend's virtual clock does not move it).
std::uint64_t MonotonicMicroseconds();

// Called by the frame loop while the next frame is not yet due. The SDL
// backend yields the processor briefly; the headless backend advances its
// virtual clock by `ms` (at least 1) so frames run back to back.
void IdleUntilDue(std::uint32_t ms);

// --- Messages ------------------------------------------------------------------

enum class EventKind : std::uint8_t {
  None,
  Quit,          // the quit message: ends the frame loop
  Close,         // the user closed the window
  Destroy,       // the destroy message, posted by the game itself
  Activate,      // focus gained or lost; `active`, `minimized`
  KeyDown,       // `vk`: virtual-key code (0 when the key has none)
  KeyUp,
  MouseDown,     // `vk`: 1 left, 2 right, 4 middle; `x`, `y`
  MouseUp,
  MouseDoubleClick,
  MouseMove,     // `x`, `y` in 1024 x 768 picture coordinates
  MouseMotion,   // a headless script's mouse moving by `x`, `y` counts; the backend makes it a MouseMove
  Wheel,         // `wheel`: signed, 120 per notch, positive away from the user
  TextEditing,   // IME composition string (UTF-8 in `text`)
  TextInput,     // IME result string (UTF-8 in `text`)
  TestCommand,   // a test instrument of a headless script (`text`: the command line)
};

struct Event {
  EventKind kind = EventKind::None;
  int vk = 0;
  int x = 0;
  int y = 0;
  int wheel = 0;
  bool active = false;
  bool minimized = false;
  std::string text;
  std::uint32_t time = 0;  // SystemMilliseconds() when it happened
};

// True when a message is waiting (peeked, not removed).
bool PeekEvent();
// Takes the next message; false when none is waiting.
bool TakeEvent(Event& out);
// Appends a message of the game's own to the queue.
void PostEvent(const Event& e);
// Posts the quit message with an exit code; TakeEvent returns it after the
// messages already waiting.
void PostQuit(int exitCode);
int QuitCode();

// Current pointer position in picture coordinates.
void MousePosition(int& x, int& y);

// --- Text input (the IME stand-in) ------------------------------------------------

void StartTextInput();
void StopTextInput();

// --- Presenting a frame --------------------------------------------------------------

// Shows a finished 1024 x 768 RGB565 frame. `pitch` is in pixels.
// `changed` false: the frame is the one presented last (the same pixels),
// and a window draws it only when the window system asks for a redraw.
void PresentPixels(const std::uint16_t* pixels, int pitch, bool changed = true);

// Headless only: called after every presented frame with the frame number
// (0 for the first frame) and its pixels. Tools use it to capture frames.
using FrameHook = std::function<void(int frame, const std::uint16_t* pixels, int pitch)>;
void SetFrameHook(FrameHook hook);
// Number of frames presented so far.
int PresentedFrames();

// --- Headless scripting ----------------------------------------------------------------

// Headless only: queues `e` to arrive when `frame` frames have been presented
// (0: before the first frame runs).
void ScriptEvent(int frame, const Event& e);
// Headless only: the new game a run asked for, as ORV_HEADLESS_NEW_GAME
// gives it (the game reads it as a scenario code and a difficulty,
// "N,N,N,N,N:D"); null on another backend or without a request.
const char* HeadlessNewGameText();
// Headless only: true when the run asked that no wandering groups appear
// (ORV_HEADLESS_NO_ENCOUNTERS set).
bool HeadlessNoEncounters();
// Headless only: true when a quick-started new game (ORV_HEADLESS_NEW_GAME)
// skips the summoning prologue, that is unless ORV_HEADLESS_PROLOGUE is set.
bool HeadlessSkipsPrologue();

}  // namespace plat
