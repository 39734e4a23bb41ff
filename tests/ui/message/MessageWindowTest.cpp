#include "ui/message/MessageWindow.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "world/state/SceneWords.h"
#include "engine/common/TaskScheduler.h"
#include "engine/display/SpriteHandle.h"
#include "world/records/GameHeader.h"
#include "ui/MouseCursor.h"
#include "ui/NextCursor.h"
#include "support/ToolkitTestKit.h"

using namespace toolkit;

namespace {

// A task that shows one request, as a screen's task does.
struct MessageCaller {
  MessageRequest request;
  int shown = -1;  // ShowMessage's return, -1 while it has not returned
};

void CallerBody(std::uintptr_t argument) {
  auto* caller = reinterpret_cast<MessageCaller*>(argument);
  caller->shown = ShowMessage(&caller->request);
}

std::string TailText() {
  const SpriteNode* node = SpriteNodeOf(MessageTailSprite());
  return node != nullptr && node->text.on ? node->text.bytes : std::string("<none>");
}

class MessageWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_GameHeader.options.controlMode = 1;  // keyboard: Enter goes on
    CurrentScene = 3000;
  }

  void Start(MessageCaller& caller, const char* text, int waitMode, int waitFrames, int hold, int* result, int kind = 3,
             int size = 0) {
    InitMessageRequest(&caller.request, kind, 1, size, text, waitMode, waitFrames, hold, result);
    ASSERT_TRUE(StartTask(CallerBody, reinterpret_cast<std::uintptr_t>(&caller)));
  }

  ToolkitDisplay display_;
  ToolkitFrames frames_;
  int result_ = -1;
};

TEST_F(MessageWindowTest, EachWaitModeAtEachMessageSpeed) {
  const int expected[5] = {0, 360, 240, 120, 60};
  for (int speed = 0; speed <= 4; ++speed) {
    SCOPED_TRACE("speed " + std::to_string(speed));
    g_GameHeader.options.messageSpeed = static_cast<std::uint8_t>(speed);
    const int wait = GetMessageWaitFrames();
    EXPECT_EQ(wait, expected[speed]);
    MessageCaller caller;
    Start(caller, "one line", 1, wait, 0, &result_);
    frames_.Frame();
    EXPECT_EQ(caller.shown, 1);  // one page: ShowMessage returns at once
    EXPECT_EQ(result_, 1);
    ASSERT_NE(MessageFrameSprite(), nullptr);
    if (wait == 0) {
      // Waits for a key: the next cursor blinks and the pointer is busy.
      frames_.Frames(400);
      EXPECT_EQ(result_, 1);
      EXPECT_NE(NextCursorSprite(), nullptr);
      EXPECT_EQ(g_Cursor.shape, 5);
      frames_.Tap(VkEnter);
    } else {
      for (int f = 1; f < wait; ++f) frames_.Frame();
      EXPECT_EQ(result_, 1) << "closed early";
      EXPECT_EQ(NextCursorSprite(), nullptr);
      frames_.Frame();
    }
    EXPECT_EQ(result_, 0);
    EXPECT_EQ(IsMessageWindowOpen(), 0);
    EXPECT_EQ(MessageFrameSprite(), nullptr);
    EXPECT_EQ(NextCursorSprite(), nullptr);
    EXPECT_EQ(NextCursorMode, 0);
    EXPECT_EQ(g_Cursor.shape, 0);
  }
  // A setting outside 0 to 4 (a damaged save) acts as the nearest one.
  g_GameHeader.options.messageSpeed = 9;
  EXPECT_EQ(GetMessageWaitFrames(), 60);
}

// A timed window counts its frames by its current words, which a caller may
// change while it waits (words that end the count close it on the next
// frame); a one-page text shown in it keeps the count.
TEST_F(MessageWindowTest, TimedWindowCountsByItsCurrentWords) {
  struct Case {
    const char* name;
    int at;        // frames after the first, when the change comes
    int waitMode;  // the new words (-1: a one-page text shown instead)
    int waitFrames;
    int closesAfter;  // frames after the first
  };
  const Case cases[] = {
      {"unchanged", 0, 1, 30, 30},
      {"shortened below the frames counted", 10, 1, 5, 11},
      {"shortened", 10, 1, 20, 20},
      {"lengthened", 10, 1, 50, 50},
      {"turned into a wait for a key", 10, 2, 0, 11},
      {"a one-page text shown in it", 10, -1, 0, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MessageCaller caller;
    Start(caller, "timed", 1, 30, 0, &result_);
    frames_.Frame();
    ASSERT_EQ(result_, 1);
    MessageCaller text;
    int shown = -1;
    int f = 0;
    for (; f < 200 && result_ == 1; ++f) {
      if (f == c.at && c.at > 0) {
        if (c.waitMode >= 0) SetMessageWait(c.waitMode, c.waitFrames);
        else Start(text, "again", 1, 30, 0, &shown);
      }
      frames_.Frame();
    }
    EXPECT_EQ(f, c.closesAfter);
    EXPECT_EQ(result_, 0);
    EXPECT_EQ(IsMessageWindowOpen(), 0);
  }
}

TEST_F(MessageWindowTest, WaitModeZeroHoldAndTheSetters) {
  MessageCaller once;
  Start(once, "once", 0, 0, 0, &result_);
  frames_.Frame();
  EXPECT_EQ(IsMessageWindowOpen(), 1);  // drawn: it shows for one frame
  frames_.Frame();
  EXPECT_EQ(result_, 0);

  MessageCaller held;
  Start(held, "held", 0, 0, 1, &result_);
  frames_.Frames(100);
  EXPECT_EQ(result_, 1);
  SetMessageHold(0);
  frames_.Frame();
  EXPECT_EQ(result_, 0);

  // Held, then turned into a wait for a key by its caller.
  MessageCaller turned;
  Start(turned, "turned", 0, 0, 1, &result_);
  frames_.Frames(3);
  SetMessageWait(2, 0);
  SetMessageHold(0);
  frames_.Frames(50);
  EXPECT_EQ(result_, 1);
  frames_.Tap(VkEnter);
  EXPECT_EQ(result_, 0);
}

TEST_F(MessageWindowTest, PagesTurnWithKeys) {
  MessageCaller caller;
  Start(caller, "aaaa\r\nbbbb\r\ncccc", 2, 0, 0, &result_);
  frames_.Frame();
  EXPECT_EQ(result_, 2);  // the page count until the last page shows
  EXPECT_EQ(TailText(), "aaaa\r\nbbbb");
  EXPECT_EQ(NextCursorSizeClass, 2);
  EXPECT_EQ(g_Cursor.shape, 5);
  frames_.Frames(20);
  EXPECT_EQ(caller.shown, -1);
  EXPECT_EQ(TailText(), "aaaa\r\nbbbb");
  frames_.Tap(VkEnter);
  frames_.Frame();
  EXPECT_EQ(TailText(), "cccc");
  EXPECT_EQ(result_, 1);
  frames_.Frame();
  EXPECT_EQ(caller.shown, 1);
  // The last page waits for its own key.
  frames_.Frames(20);
  EXPECT_EQ(result_, 1);
  frames_.Tap(VkEnter);
  EXPECT_EQ(result_, 0);
}

// The request and its text live on the caller's side and may be gone as soon
// as ShowMessage returns; the sanitizer build sees any later touch.
void ShortLivedCaller(std::uintptr_t argument) {
  auto text = std::make_unique<char[]>(16);
  std::strcpy(text.get(), "short lived");
  auto request = std::make_unique<MessageRequest>();
  InitMessageRequest(request.get(), 4, 0, 0, text.get(), 1, 30, 0, reinterpret_cast<int*>(argument));
  ShowMessage(request.get());
  std::memset(text.get(), 'X', 15);
  std::memset(static_cast<void*>(request.get()), 0x55, sizeof(MessageRequest));
}

TEST_F(MessageWindowTest, WindowKeepsItsOwnCopyOfTheRequest) {
  ASSERT_TRUE(StartTask(ShortLivedCaller, reinterpret_cast<std::uintptr_t>(&result_)));
  frames_.Frame();
  EXPECT_EQ(TailText(), "short lived");
  frames_.Frames(28);
  EXPECT_EQ(TailText(), "short lived");
  EXPECT_EQ(result_, 1);
  frames_.Frames(2);
  EXPECT_EQ(result_, 0);
}

TEST_F(MessageWindowTest, RequestsWhileOpenAreShownInTheWindow) {
  MessageCaller opener;
  Start(opener, "opener", 0, 0, 1, &result_);
  frames_.Frame();

  // One page: redrawn in place, ShowMessage returns at once.
  int oneResult = -1;
  MessageCaller one;
  Start(one, "in place", 2, 0, 0, &oneResult);
  frames_.Frame();
  EXPECT_EQ(one.shown, 1);
  EXPECT_EQ(oneResult, 1);
  EXPECT_EQ(TailText(), "in place");
  EXPECT_NE(NextCursorSprite(), nullptr);  // its wait mode asks for a key

  // Several pages: paged in the open window; ShowMessage returns once the
  // last page shows.
  int pagedResult = -1;
  MessageCaller paged;
  Start(paged, "p1\r\np2\r\np3", 2, 0, 0, &pagedResult);
  frames_.Frames(2);
  EXPECT_EQ(pagedResult, 2);
  EXPECT_EQ(TailText(), "p1\r\np2");
  EXPECT_EQ(paged.shown, -1);
  frames_.Tap(VkEnter);
  frames_.Frames(2);
  EXPECT_EQ(TailText(), "p3");
  EXPECT_EQ(paged.shown, 1);
  EXPECT_EQ(pagedResult, 1);
  // The window still closes by its opener's words.
  frames_.Frames(10);
  EXPECT_EQ(result_, 1);
  SetMessageHold(0);
  frames_.Frame();
  EXPECT_EQ(result_, 0);
  EXPECT_EQ(pagedResult, 1);
  EXPECT_EQ(oneResult, 1);
}

TEST_F(MessageWindowTest, NullTextNullResultAndTheMainContext) {
  NextCursorMode = 1;
  EXPECT_EQ(ShowMessage(nullptr), 0);
  MessageRequest request;
  EXPECT_EQ(ShowMessage(InitMessageRequest(&request, 3, 0, 0, nullptr, 2, 0, 0, &result_)), 0);
  EXPECT_EQ(NextCursorMode, 1);  // no window: the anchor word is left alone
  EXPECT_EQ(IsMessageWindowOpen(), 0);
  NextCursorMode = 0;

  // No result word: ShowMessage still knows when the last page shows.
  MessageCaller caller;
  Start(caller, "n1\r\nn2\r\nn3", 2, 0, 0, nullptr);
  frames_.Frames(3);
  EXPECT_EQ(caller.shown, -1);
  frames_.Tap(VkEnter);
  frames_.Frames(2);
  EXPECT_EQ(caller.shown, 1);
  frames_.Tap(VkEnter);
  EXPECT_EQ(IsMessageWindowOpen(), 0);

  // Timed without a result word: nobody waits for it, it closes at once.
  MessageCaller timed;
  Start(timed, "timed", 1, 20, 0, nullptr);
  frames_.Frame();
  EXPECT_EQ(IsMessageWindowOpen(), 0);
  EXPECT_EQ(MessageFrameSprite(), nullptr);

  // From the main context nothing can wait: the window starts, the call returns.
  EXPECT_EQ(ShowMessage(InitMessageRequest(&request, 3, 0, 0, "m1\r\nm2\r\nm3", 2, 0, 0, nullptr)), 1);
  frames_.Frame();
  EXPECT_EQ(TailText(), "m1\r\nm2");
}

TEST_F(MessageWindowTest, TextFieldsAreReadWithinTheirSize) {
  // A field of eight bytes without a terminator, nothing readable after it.
  auto field = std::make_unique<char[]>(8);
  std::memcpy(field.get(), "ABCDEFGH", 8);
  MessageRequest request;
  InitMessageRequest(&request, 3, 0, 0, field.get(), 0, 0, 1, nullptr, 8);
  MessageCaller caller{request};
  ASSERT_TRUE(StartTask(CallerBody, reinterpret_cast<std::uintptr_t>(&caller)));
  frames_.Frame();
  EXPECT_EQ(TailText(), "ABCDEFGH");
  SetMessageHold(0);
  frames_.Frame();
  // A stray lead byte at the end of a long text.
  std::string odd(300, 'a');
  odd.back() = '\x82';
  InitMessageRequest(&caller.request, 3, 0, 0, odd.c_str(), 0, 0, 0, nullptr);
  caller.shown = -1;
  ASSERT_TRUE(StartTask(CallerBody, reinterpret_cast<std::uintptr_t>(&caller)));
  frames_.Frame();
  frames_.Tap(VkEnter);
  frames_.Tap(VkEnter);
  frames_.Frames(3);
  EXPECT_EQ(caller.shown, 1);
}

void WaitingCaller(std::uintptr_t argument) {
  ShowMessageWait(0, 1, "wait for me");
  *reinterpret_cast<int*>(argument) = 1;
}

TEST_F(MessageWindowTest, ShowMessageWaitReturnsWhenClosed) {
  int returned = 0;
  ASSERT_TRUE(StartTask(WaitingCaller, reinterpret_cast<std::uintptr_t>(&returned)));
  frames_.Frames(30);
  EXPECT_EQ(returned, 0);
  int x = 0, y = 0;
  GetSpritePos(MessageTailSprite(), &x, &y);
  EXPECT_EQ(x, 256);  // the tail points at party slot 1's panel
  frames_.Tap(VkEnter);
  frames_.Frame();
  EXPECT_EQ(returned, 1);
}

}  // namespace
