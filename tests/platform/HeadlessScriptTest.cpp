#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/HeadlessScript.h"

namespace {

using plat::EventKind;

// Events come out in frame order, events of one frame in the script's
// order, and the release of a tap or click lands a frame after its press,
// a press's in the same frame.
TEST(HeadlessScript, EventsAreOrderedByFrame) {
  std::vector<plat::ScriptedEvent> events;
  std::string error;
  ASSERT_TRUE(plat::ParseInputScript("9 key tap 13\n"
                                     "3 key press 27\n"
                                     "3 mouse press left 5 6\n"
                                     "0 close\n",
                                     events, error))
      << error;
  struct Want {
    int frame;
    EventKind kind;
    int vk;
  };
  const std::vector<Want> want = {
      {0, EventKind::Close, 0},     {3, EventKind::KeyDown, 27},  {3, EventKind::KeyUp, 27},
      {3, EventKind::MouseMove, 0}, {3, EventKind::MouseDown, 1}, {3, EventKind::MouseUp, 1},
      {9, EventKind::KeyDown, 13},  {10, EventKind::KeyUp, 13},
  };
  ASSERT_EQ(events.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(events[i].frame, want[i].frame);
    EXPECT_EQ(events[i].event.kind, want[i].kind);
    EXPECT_EQ(events[i].event.vk, want[i].vk);
  }
}

TEST(HeadlessScript, FramesBeyondTheRunsReachAreRefused) {
  for (const char* line : {"2147483647 key tap 27", "2147483647 mouse click left", "2147483647 mouse double left",
                           "2147483647 close", "99999999999 close", "-1 close"}) {
    SCOPED_TRACE(line);
    std::vector<plat::ScriptedEvent> events;
    std::string error;
    EXPECT_FALSE(plat::ParseInputScript(line, events, error));
    EXPECT_EQ(error.rfind("line 1: ", 0), 0u) << error;
  }
  std::vector<plat::ScriptedEvent> events;
  std::string error;
  ASSERT_TRUE(plat::ParseInputScript("2147483646 key tap 27", events, error)) << error;
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1].frame, 2147483647);
}

// A test instrument carries the rest of its line; a bare "test" is refused.
TEST(HeadlessScript, TestCommandsKeepTheirLine) {
  std::vector<plat::ScriptedEvent> events;
  std::string error;
  ASSERT_TRUE(plat::ParseInputScript("7 test warp town 0  3 4\n", events, error)) << error;
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].frame, 7);
  EXPECT_EQ(events[0].event.kind, EventKind::TestCommand);
  EXPECT_EQ(events[0].event.text, "warp town 0  3 4");
  EXPECT_FALSE(plat::ParseInputScript("7 test   \n", events, error));
  EXPECT_EQ(error, "line 1: expected: test <command>");
}

// A long script, written backwards, still comes out in order.
TEST(HeadlessScript, LongScriptsLoadInOrder) {
  std::string text;
  const int lines = 200000;
  for (int i = lines - 1; i >= 0; --i) text += std::to_string(i) + " key tap " + std::to_string(i % 200) + "\n";
  std::vector<plat::ScriptedEvent> events;
  std::string error;
  ASSERT_TRUE(plat::ParseInputScript(text, events, error)) << error;
  ASSERT_EQ(events.size(), 2u * lines);
  for (std::size_t i = 1; i < events.size(); ++i) ASSERT_LE(events[i - 1].frame, events[i].frame) << i;
}

}  // namespace
