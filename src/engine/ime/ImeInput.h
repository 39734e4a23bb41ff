#pragma once
// The IME front end: Japanese names are typed through the system's input
// method. Screens never touch it directly: they raise open and close
// requests, choose which string to read (the composition being typed or the
// result just confirmed) and read it, and may hand a string back as the
// composition. The frame loop serves the requests at fixed points of each
// frame, so the input method opens and closes only from the main context.
//
// The strings are code page 932. The input method of the platform cannot be
// given a composition, so the composition read here is a buffer of our own:
// what the input method last reported, or the string last handed back.

#include <string>
#include <vector>

#include "platform/Platform.h"

// Request states.
inline constexpr int ImeIdle = 0;
inline constexpr int ImeOpenRequested = 1;
inline constexpr int ImeOpen = 2;
inline constexpr int ImeCloseRequested = 3;

// Read modes.
inline constexpr int ImeReadComposition = 0;
inline constexpr int ImeReadResult = 1;
inline constexpr int ImeReadNothing = -1;

// A local of the program entry, published by SetImeInput.
class ImeInput {
 public:
  ImeInput() = default;
  // Closes the input method and forgets the window and the read mode.
  ~ImeInput();
  ImeInput(const ImeInput&) = delete;
  ImeInput& operator=(const ImeInput&) = delete;

  bool window = false;        // given the program's window
  bool contextHeld = false;   // the window's input context, held while the input method is open
  int readMode = ImeReadNothing;
  std::string composition;    // code page 932
  std::string result;         // code page 932
  std::vector<std::string> committed;  // results not yet taken (TakeImeResults), code page 932
};

void SetImeInput(ImeInput* ime);
void ClearImeInput();

int GetImeState();
void SetImeState(int state);
// 1 when the state was idle and is now "open requested"; 0 otherwise.
int RequestImeOpen();
// When open: "close requested".
void RequestImeClose();

// Frame loop: open on request (before the scene dispatcher) and close on
// request (after it).
void OpenIme();
void CloseIme();

// 0 reads the composition string, 1 the result string, anything else nothing.
void SetImeReadMode(int mode);
void ClearImeReadMode();
// -1 while the input method is not open; 0 without a read mode; else the
// byte length of the chosen string.
int GetImeStringLength();
// Copies the chosen string, up to `size` bytes and not zero-terminated, and
// returns the bytes copied: -1 while the input method is not open, 0 without
// a read mode.
int GetImeString(char* buffer, int size);
// Keeps a copy of `bytes` (none when length is 0) to be handed to the input
// method as its composition after this frame's scene pass.
void QueueImeString(const char* bytes, int length);
// Frame loop, after the dispatcher: when a string is queued and the input
// method is open with a read mode set, cancels the composition and sets the
// queued string as the new one; the queued copy is dropped either way.
void ApplyQueuedImeString();
// The results the input method confirmed since the last call (or since it
// opened), oldest first, and forgets them: a screen takes each typed string
// once, whichever keys the input method consumed. At most ImeCommittedLimit
// results are kept (later ones are dropped), each cut to ImeResultLimit bytes.
inline constexpr std::size_t ImeCommittedLimit = 32;
inline constexpr std::size_t ImeResultLimit = 256;
std::vector<std::string> TakeImeResults();
// Shutdown: closes the input method and forgets the window.
void ReleaseImeContext();

// The window procedure hands every message here: the input method's
// composition and result strings.
void ImeMessageHook(const plat::Event& message);
