#pragma once
// The message window: a speech balloon over a party member's panel or a
// plain panel at a fixed place, run as a task of its own. It sizes itself
// from the text, pages through texts that do not fit, and closes after a
// number of frames, on a key, or when its caller lets go of it. One window
// exists at a time; requests that arrive while it is open are shown in it.
//
// Ownership: ShowMessage copies the request and its text, so the caller's
// request (and the text) may go away as soon as ShowMessage returns. The one
// word of the caller the window still writes afterwards is the result int
// of the request that opened the window: 0 when the window has closed. A
// caller that passes a result pointer keeps that int alive until it reads 0
// (or until the window is gone, IsMessageWindowOpen() == 0); a caller that
// does not care passes null; a timed window (wait mode 1) then closes as soon
// as its last page has been drawn, since nobody waits for it. While the window is open, the caller changes
// how it closes with SetMessageWait and SetMessageHold, not through its
// request.

#include <cstddef>
#include <string_view>

struct SpriteHandle;

inline constexpr std::size_t MessageTextUnbounded = static_cast<std::size_t>(-1);

struct MessageRequest {
  int kind = 0;     // placement kind 0 to 7 (MessagePlacements)
  int speaker = 0;  // kinds 0 to 2: the speaking member's party slot + 1 (1 to 5)
  const char* text = nullptr;  // code page 932, CR LF between lines
  int size = 0;     // size class 1 to 4, 0 chosen from the text
  int waitMode = 0; // 0 close at once unless held, 1 after waitFrames (0: on a key), 2 on a key
  int waitFrames = 0;
  int hold = 0;     // wait mode 0: stay open while not 0
  int* result = nullptr;  // page count, then 1 when the last page shows, 0 when closed
  // The text is read up to its terminator or this many bytes, whichever
  // comes first: a text taken from a fixed field passes the field's size.
  std::size_t textSize = MessageTextUnbounded;
};

// Fills the request and returns it (size comes before text).
MessageRequest* InitMessageRequest(MessageRequest* request, int kind, int speaker, int size, const char* text,
                                   int waitMode, int waitFrames, int hold, int* result,
                                   std::size_t textSize = MessageTextUnbounded);

// Shows the request and returns when its last page is on screen; a request
// arriving while a window is open is redrawn in it (one page) or paged in it
// after the page on screen (several pages). Returns 1, or 0 when nothing was
// shown (null request or text, or no task slot). Called from a task; from the
// main context it starts the window and returns at once.
int ShowMessage(const MessageRequest* request);
// Shows the text over party slot `partySlot`'s panel (speaker slot + 1) with
// automatic size, waits for a key and returns when the window has closed.
void ShowMessageWait(int kind, int partySlot, const char* text, std::size_t textSize = MessageTextUnbounded);
// The auto-close delay of the message-speed option: 0 (wait for a key), 360,
// 240, 120 or 60 frames for settings 0 to 4.
int GetMessageWaitFrames();

// Change how the open window closes (nothing when none is open).
void SetMessageWait(int waitMode, int waitFrames);
void SetMessageHold(int hold);
int IsMessageWindowOpen();

// The window's sprites (null when closed): the frame, and the tail, which also
// carries the text.
SpriteHandle* MessageFrameSprite();
SpriteHandle* MessageTailSprite();

struct MessageOrigin {
  int x, y;
};
// Frame and tail for the text in its effective size; stores the size class
// for the next cursor. Returns the text origin.
MessageOrigin PlaceMessageWindow(int kind, int speaker, std::string_view text, int size);
// The same, and the whole wrapped text on the tail sprite.
void DrawMessageWindow(int kind, int speaker, std::string_view text, int size);
void CloseMessageSprites();
