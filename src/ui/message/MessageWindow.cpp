#include "ui/message/MessageWindow.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <string>
#include <utility>

#include "engine/common/TaskScheduler.h"
#include "engine/display/CellTable.h"
#include "engine/display/SpriteHandle.h"
#include "world/records/GameHeader.h"
#include "world/state/OptionValues.h"
#include "ui/MenuInput.h"
#include "ui/MouseCursor.h"
#include "ui/NextCursor.h"
#include "ui/common/Cp932Text.h"
#include "ui/message/MessagePlacements.h"
#include "ui/message/MessageText.h"

namespace {

// A request as the window keeps it: its own copy of the text.
struct WindowText {
  int serial = 0;
  int kind = 0;
  int speaker = 0;
  int size = 0;
  std::string text;
};

struct MessageWindowState {
  bool running = false;  // a window task exists
  int generation = 0;    // counts the windows opened
  SpriteHandle* frame = nullptr;
  SpriteHandle* tail = nullptr;
  // How the window closes: the opening request's words, changed through the
  // setters.
  int waitMode = 0;
  int waitFrames = 0;
  int hold = 0;
  int* result = nullptr;  // the opening request's result word
  bool bodyDone = false;
  int pagingSerial = 0;         // the request being paged, 0 none
  std::deque<WindowText> queue;  // requests still to show, in order
  WindowText current;            // the request on screen
};

MessageWindowState g_window;
int g_lastSerial = 0;

constexpr int kFrameOnlyPriority = 1000;
constexpr int kPicturePriority = 4000;  // size 4: over the caller's picture

bool WaitsForKey(int waitMode, int waitFrames) { return waitMode == 2 || (waitMode == 1 && waitFrames == 0); }

void ShowWaitingForKey() {
  ShowNextCursor(2, 0, nullptr);
  SetCursorShape5();
}

void ShowTextOnTail(std::string_view text, MessageOrigin at) {
  if (text.empty()) {
    ClearSpriteText(g_window.tail);
    return;
  }
  SetSpriteTextAt(g_window.tail, 0, text.data(), static_cast<int>(text.size()), at.x, at.y);
}

bool IsPending(int serial) {
  if (!g_window.running) return false;
  if (g_window.pagingSerial == serial) return true;
  return std::any_of(g_window.queue.begin(), g_window.queue.end(),
                     [serial](const WindowText& t) { return t.serial == serial; });
}

// Draws one request: a one-page text whole; a longer one page by page, each
// but the last waiting for a key.
void ShowRequestPages(const WindowText& m) {
  const int pages = MessagePageCount(m.text, m.size);
  if (pages < 2) {
    DrawMessageWindow(m.kind, m.speaker, m.text, m.size);
    if (WaitsForKey(g_window.waitMode, g_window.waitFrames)) ShowWaitingForKey();
    return;
  }
  const MessageOrigin origin = PlaceMessageWindow(m.kind, m.speaker, m.text, m.size);
  ShowWaitingForKey();
  for (int page = 1; page < pages; ++page) {
    ShowTextOnTail(MessagePageText(m.text, m.size, page), origin);
    if (page == 1) WaitFrames(1);
    while (!AnyOptionKey(0)) WaitFrames(1);
    WaitFrames(1);  // the key that turned the page is not seen again
  }
  SetCursorShape0();
  ShowTextOnTail(MessagePageText(m.text, m.size, pages), origin);
}

bool IsTimed() { return g_window.waitMode == 1 && g_window.waitFrames >= 1; }

// Whether a window that waits for its key or its hold closes on this pass:
// mode 0 without a hold, or its key has come.
bool UntimedWindowCloses() {
  if (g_window.waitMode == 0 && g_window.hold == 0) return true;
  return WaitsForKey(g_window.waitMode, g_window.waitFrames) && AnyOptionKey(0);
}

// Whether a window that waits for its key or its hold has work on this pass:
// a text to show, a reason to close, or timed words to count by. On every
// other pass KeepOpen would only wait another frame, so the task sleeps.
bool UntimedWindowNeedsTask(std::uintptr_t) {
  return !g_window.queue.empty() || IsTimed() || UntimedWindowCloses();
}

// Whether a timed window has work on this pass: a text to show, words that
// changed, or its time (`waited` before this wait, and the passes of this
// one) up. On every other pass KeepOpen would only count a frame.
bool TimedWindowNeedsTask(std::uintptr_t waited) {
  if (!g_window.queue.empty() || !IsTimed() || g_window.result == nullptr) return true;
  return *reinterpret_cast<const int*>(waited) + PassesWaited() >= g_window.waitFrames;
}

// One step of waiting to close, by the window's current words: false when the
// window should close now.
bool KeepOpen(int& waited) {
  if (IsTimed()) {
    // A caller that keeps no result word does not wait for a timed window.
    if (g_window.result == nullptr) return !g_window.queue.empty();
    // A frame at a time, each counted, until a text comes or the time is up;
    // the task sleeps through the frames that only count.
    const int passes = WaitFramesThenUntil(1, TimedWindowNeedsTask, reinterpret_cast<std::uintptr_t>(&waited));
    if (!g_window.queue.empty()) return true;
    waited += passes;
    return waited < g_window.waitFrames;
  }
  WaitFramesThenUntil(1, UntimedWindowNeedsTask, 0);
  if (!g_window.queue.empty()) return true;
  return !UntimedWindowCloses();
}

void MessageTask(std::uintptr_t) {
  bool opened = false;
  int waited = 0;
  for (;;) {
    if (!g_window.queue.empty()) {
      // Kept in the window's state, not on the task's stack, so that a task
      // killed while it waits leaves nothing behind.
      g_window.current = std::move(g_window.queue.front());
      g_window.queue.pop_front();
      g_window.pagingSerial = g_window.current.serial;
      ShowRequestPages(g_window.current);
      // The last page shows: the opening request's caller hears of it.
      if (!opened && g_window.result != nullptr) *g_window.result = 1;
      opened = true;
      g_window.pagingSerial = 0;
      waited = 0;  // a newly shown text gets its full time
      continue;
    }
    if (!KeepOpen(waited) && g_window.queue.empty()) break;
  }
  CloseMessageSprites();
  if (g_window.result != nullptr) *g_window.result = 0;
  SetCursorShape0();
  HideNextCursor();
  g_window.bodyDone = true;
}

void MessageTaskEnd(std::uintptr_t) {
  // Also reached when the task is killed: leave nothing on screen.
  CloseMessageSprites();
  if (!g_window.bodyDone) {
    // Killed while it showed: the pointer no longer waits for its key.
    SetCursorShape0();
    HideNextCursor();
  }
  g_window.running = false;
  g_window.queue.clear();
  g_window.current = WindowText{};
  g_window.pagingSerial = 0;
  g_window.result = nullptr;
  // A caption window opened since keeps the cursor.
  if (NextCursorMode == 2) NextCursorMode = 0;
}

}  // namespace

MessageRequest* InitMessageRequest(MessageRequest* request, int kind, int speaker, int size, const char* text,
                                   int waitMode, int waitFrames, int hold, int* result, std::size_t textSize) {
  if (request == nullptr) return nullptr;
  *request = MessageRequest{kind, speaker, text, size, waitMode, waitFrames, hold, result, textSize};
  return request;
}

int ShowMessage(const MessageRequest* request) {
  if (request == nullptr || request->text == nullptr) return 0;
  const int serial = ++g_lastSerial;
  WindowText m;
  m.serial = serial;
  m.kind = request->kind;
  m.speaker = request->speaker;
  m.size = request->size;
  m.text = std::string(FieldText(request->text, request->textSize));
  const int pages = MessagePageCount(m.text, m.size);
  NextCursorMode = 2;
  if (!g_window.running) {
    g_window.waitMode = request->waitMode;
    g_window.waitFrames = request->waitFrames;
    g_window.hold = request->hold;
    g_window.result = request->result;
    g_window.bodyDone = false;
    g_window.queue.push_back(std::move(m));
    if (!StartTask(MessageTask, 0, MessageTaskEnd)) {
      g_window.queue.clear();
      g_window.result = nullptr;
      NextCursorMode = 0;
      if (request->result != nullptr) *request->result = 0;
      return 0;
    }
    g_window.running = true;
    ++g_window.generation;
    if (request->result != nullptr) *request->result = pages;
  } else if (pages < 2 && g_window.queue.empty() && g_window.pagingSerial == 0) {
    // One page: redrawn in the open window at once; the window keeps closing
    // by its own words. (Behind a text the window is still to show or still
    // pages through it is queued instead: drawn now, it would be drawn over.)
    DrawMessageWindow(m.kind, m.speaker, m.text, m.size);
    if (WaitsForKey(request->waitMode, request->waitFrames)) ShowWaitingForKey();
    if (request->result != nullptr) *request->result = 1;
    return 1;
  } else {
    // Several pages: paged in the open window once the text on screen has
    // been shown, so that this caller hears when its last page shows.
    if (request->result != nullptr) *request->result = pages;
    g_window.queue.push_back(std::move(m));
  }
  if (pages < 2 || !InTask()) return 1;
  while (IsPending(serial)) WaitFrames(1);
  if (request->result != nullptr && *request->result > 1) *request->result = 1;
  return 1;
}

void ShowMessageWait(int kind, int partySlot, const char* text, std::size_t textSize) {
  if (!InTask()) {
    // Nobody can wait here: show it and let it close on its key.
    MessageRequest request;
    ShowMessage(InitMessageRequest(&request, kind, partySlot + 1, 0, text, 2, 0, 0, nullptr, textSize));
    return;
  }
  int result = 0;
  MessageRequest request;
  if (!ShowMessage(InitMessageRequest(&request, kind, partySlot + 1, 0, text, 2, 0, 0, &result, textSize))) return;
  const int generation = g_window.generation;
  while (result != 0 && g_window.running && g_window.generation == generation) WaitFrames(1);
}

int GetMessageWaitFrames() {
  static constexpr int kFrames[5] = {0, 360, 240, 120, 60};
  return kFrames[OptionMessageSpeed()];
}

void SetMessageWait(int waitMode, int waitFrames) {
  if (!g_window.running) return;
  g_window.waitMode = waitMode;
  g_window.waitFrames = waitFrames;
}

void SetMessageHold(int hold) {
  if (g_window.running) g_window.hold = hold;
}

int IsMessageWindowOpen() { return g_window.running ? 1 : 0; }

SpriteHandle* MessageFrameSprite() { return g_window.frame; }
SpriteHandle* MessageTailSprite() { return g_window.tail; }

MessageOrigin PlaceMessageWindow(int kind, int speaker, std::string_view text, int size) {
  const int effective = EffectiveMessageSize(text, size);
  NextCursorSizeClass = effective;
  const MessagePlacement at = MessagePlacements(kind, effective, speaker - 1);
  const int priority = effective == 4 ? kPicturePriority : kFrameOnlyPriority;
  if (g_window.frame == nullptr) CreateSprite(&g_window.frame);
  PlaceSprite(g_window.frame, EditionCell(MessageSizes[effective].frameCell), at.frameX, at.frameY, priority);
  if (g_window.tail == nullptr) CreateSprite(&g_window.tail);
  if (at.tailCell >= 0) {
    PlaceSprite(g_window.tail, EditionCell(at.tailCell), at.tailX, at.tailY, priority);
  } else {
    // No tail: the sprite only carries the text (and loses a tail drawn for
    // an earlier request).
    ClearSpriteImage(g_window.tail);
    SetSpritePriority(g_window.tail, priority);
  }
  return {at.frameX + MessageSizes[effective].textX, at.frameY + MessageSizes[effective].textY};
}

void DrawMessageWindow(int kind, int speaker, std::string_view text, int size) {
  const MessageOrigin origin = PlaceMessageWindow(kind, speaker, text, size);
  ShowTextOnTail(WrapMessageText(text, EffectiveMessageSize(text, size)), origin);
}

void CloseMessageSprites() {
  DestroySprite(&g_window.frame);
  DestroySprite(&g_window.tail);
}
