/*
 * Checks where the next cursor stands, which picture it has and when it is not shown at all.
 * ShowNextCursor takes a mode, a size class and an optional anchor, and returns the mode it used,
 * or 0 if there was nothing to anchor to. Mode 2 hangs the cursor on the message frame, so a
 * window is drawn first. Mode and size class stay stored between calls until HideNextCursor clears
 * them.
 */
#include "ui/NextCursor.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "edition/Edition.h"
#include "engine/display/CellTable.h"
#include "engine/display/SpriteHandle.h"
#include "world/records/GameHeader.h"
#include "ui/message/MessageWindow.h"
#include "support/ToolkitTestKit.h"

using namespace toolkit;

namespace {

class NextCursorTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // TearDown runs before the fixture's members are destroyed, so display_ still exists while the
    // sprites are taken down.
    HideNextCursor();
    CloseMessageSprites();
  }
  static const SpriteNode& Node() { return *SpriteNodeOf(NextCursorSprite()); }

  ToolkitDisplay display_;
};

TEST_F(NextCursorTest, SitsAtTheMessageWindowBySizeClass) {
  struct Case {
    int size, dx, dy;
  } cases[] = {{1, 154, 64}, {2, 314, 64}, {3, 458, 112}, {4, 458, 112}};
  for (const Case& c : cases) {
    DrawMessageWindow(3, 0, "text", c.size);
    // Size class 0 falls back on the class the window was just drawn with, which is why the
    // offsets differ between cases.
    ASSERT_EQ(ShowNextCursor(2, 0, nullptr), 2);
    int x = 0, y = 0;
    GetSpritePos(MessageFrameSprite(), &x, &y);
    EXPECT_EQ(Node().x, x + c.dx) << c.size;
    EXPECT_EQ(Node().y, y + c.dy) << c.size;
    EXPECT_EQ(Node().priority, 1000u);
    EXPECT_EQ(Node().frameCount, 8);
    EXPECT_EQ(Node().delay, 8);
    EXPECT_EQ(Node().mode, 3);
  }
  // The stored mode and size class serve a later (0, 0) call; an anchor of
  // the caller's own replaces the frame.
  SpriteHandle* anchor = nullptr;
  ASSERT_TRUE(CreateSprite(&anchor));
  PlaceSprite(anchor, 0, 10, 20, 50);
  EXPECT_EQ(ShowNextCursor(0, 1, anchor), 2);
  // Size class 1 has the offset (154, 64), so an anchor at (10, 20) gives (164, 84).
  EXPECT_EQ(Node().x, 164);
  EXPECT_EQ(Node().y, 84);
  DestroySprite(&anchor);
  HideNextCursor();
  EXPECT_EQ(NextCursorSprite(), nullptr);
  EXPECT_EQ(NextCursorMode, 0);
  EXPECT_EQ(NextCursorSizeClass, 0);
}

TEST_F(NextCursorTest, LookFollowsTheControlMode) {
  DrawMessageWindow(3, 0, "text", 2);
  for (int mode = 0; mode <= 2; ++mode) {
    g_GameHeader.options.controlMode = static_cast<std::uint8_t>(mode);
    ShowNextCursor(2, 0, nullptr);
    // The standard edition reads a mode byte above its two modes as keys.
    const bool mouseLook = mode == 0;
    EXPECT_EQ(Node().cell, EditionCell(mouseLook ? 38479 : 38471)) << mode;
  }
  // Pins EditionCell itself, because the checks above pass their expected cells through it.
  if constexpr (IsStandard) {
    EXPECT_EQ(EditionCell(38471), 31051);
  }
}

TEST_F(NextCursorTest, NothingToAnchorToShowsNothing) {
  // No message window open.
  EXPECT_EQ(ShowNextCursor(2, 2, nullptr), 0);
  EXPECT_EQ(NextCursorSprite(), nullptr);
  // No caption window exists to anchor mode 1.
  EXPECT_EQ(ShowNextCursor(1, 0, nullptr), 0);
  EXPECT_EQ(NextCursorSprite(), nullptr);
  // Clears whatever mode the failed calls may have stored, so that (0, 0) has nothing to fall back
  // on.
  HideNextCursor();
  EXPECT_EQ(ShowNextCursor(0, 0, nullptr), 0);
}

}  // namespace
