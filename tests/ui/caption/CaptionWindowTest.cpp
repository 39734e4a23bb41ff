/*
 * Opens captions, message windows and labels on a simulated display and reads back the position,
 * cell and text of their sprites. A caption bar is a row of tiles that starts at x 24 and goes on
 * in steps of 30; its last tile carries the text and anchors the next cursor. One caption exists
 * at a time, and opening another replaces it. Caption, cursor and message sprites are global, so
 * the fixture takes them down after each test.
 */
#include "ui/caption/CaptionWindow.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/common/TaskScheduler.h"
#include "engine/display/CellTable.h"
#include "engine/display/SpriteHandle.h"
#include "world/records/GameHeader.h"
#include "ui/NextCursor.h"
#include "ui/caption/Labels.h"
#include "support/MenuTestKit.h"
#include "ui/message/MessageWindow.h"
#include "support/ToolkitTestKit.h"
#include "world/state/Party.h"
#include "world/tables/CharaTable.h"

using menutest::LookOf;
using menutest::SpriteLook;

namespace {

class CaptionTest : public ::testing::Test {
 protected:
  void TearDown() override {
    CloseCaptionWindow();
    HideNextCursor();
    CloseMessageSprites();
  }
  toolkit::ToolkitDisplay display_;
};

TEST_F(CaptionTest, TilesFollowTheTextLength) {
  struct Case {
    const char* text;
    // Four tiles are the least, for an empty or null text. Four bytes of text need a fifth tile
    // and six bytes a sixth, which puts the last tile at 24 + 30 * 5 = 174.
    int tiles;
  } cases[] = {{"", 4}, {"あい", 5}, {"あいう", 6}, {nullptr, 4}};
  for (const Case& c : cases) {
    CaptionWindow(c.text, 0, 0);
    SpriteHandle* last = CaptionLastTile();
    ASSERT_NE(last, nullptr);
    const SpriteLook look = LookOf(last);
    EXPECT_EQ(look.x, 24 + 30 * (c.tiles - 1)) << c.tiles;
    EXPECT_EQ(look.cell, EditionCell(CaptionLastTileCell));
    EXPECT_EQ(look.y, CaptionTopY);
    EXPECT_EQ(look.priority, 1000u);
    EXPECT_EQ(look.text, c.text == nullptr ? "" : c.text);
    if (c.text != nullptr && c.text[0] != '\0') {
      // With 0 as the third argument the text starts at x 75; the next test passes 100 and gets
      // exactly that.
      EXPECT_EQ(look.textX, 75);
      EXPECT_EQ(look.textY, CaptionTopY + 6);
      EXPECT_EQ(look.font, 0);
    }
  }
  // A length far beyond the screen must stop at the limit instead of adding tiles.
  EXPECT_EQ(CaptionTileCount(10000), CaptionMaxTiles);
}

TEST_F(CaptionTest, StyleOneSitsLowAndOpeningAgainReplacesTheBar) {
  // Each tile is one sprite node, so the count shows what a bar leaves behind: 8 nodes, then 5,
  // where a forgotten first bar would make 13.
  const int before = display_.screen.nodeCount;
  CaptionWindow("はじめの見出し", 0, 0);
  EXPECT_EQ(display_.screen.nodeCount, before + 8);
  CaptionWindow("次", 1, 100);
  EXPECT_EQ(display_.screen.nodeCount, before + 5);  // the first bar is gone
  const SpriteLook look = LookOf(CaptionLastTile());
  EXPECT_EQ(look.y, CaptionLowY);
  EXPECT_EQ(look.textX, 100);
  int style = -1;
  EXPECT_STREQ(GetCaptionText(&style), "次");
  EXPECT_EQ(style, 1);
  // Opening again with the caption's own text.
  CaptionWindow(GetCaptionText(nullptr), 0, 0);
  // The text passed in belonged to the caption being replaced, so it has to outlast the closing of
  // the old bar.
  EXPECT_STREQ(GetCaptionText(&style), "次");
  CloseCaptionWindow();
  EXPECT_EQ(IsCaptionWindowOpen(), 0);
  // A closed caption reads as an empty string, not null, and its style goes back to 0.
  EXPECT_STREQ(GetCaptionText(&style), "");
  EXPECT_EQ(style, 0);
}

// A caption of two lines is a bar a line, each as long as the longest line
// needs; the last line stands where a caption of one line does (the next
// cursor's tile), the first a bar above it.
TEST_F(CaptionTest, ACaptionOfTwoLinesIsABarALineStackedUpwards) {
  const int before = display_.screen.nodeCount;
  CaptionWindow("あいうえおか\r\nき", CaptionStyleLow, 0);
  EXPECT_EQ(display_.screen.nodeCount, before + 2 * 7);
  const SpriteLook last = LookOf(CaptionLastTile());
  // Twelve bytes in the longer line call for seven tiles, so the last one stands at 24 + 30 * 6 =
  // 204 in both bars.
  EXPECT_EQ(last.x, 24 + 30 * 6);
  EXPECT_EQ(last.y, CaptionLowY);
  EXPECT_EQ(last.text, "き");
  EXPECT_EQ(last.textY, CaptionLowY + 6);
  EXPECT_STREQ(GetCaptionText(nullptr), "あいうえおか\r\nき");
  CloseCaptionWindow();
  EXPECT_EQ(display_.screen.nodeCount, before);
}

TEST_F(CaptionTest, NextCursorFollowsTheWindowOpenedLast) {
  CaptionWindow("見出し", 0, 0);
  // Mode 0 uses the stored mode, which opening the caption has set to 1; the return value tells
  // which window holds the cursor.
  ASSERT_EQ(ShowNextCursor(0, 0, nullptr), 1);
  int x = 0, y = 0;
  GetSpritePos(CaptionLastTile(), &x, &y);
  EXPECT_EQ(LookOf(NextCursorSprite()).x, x + 32);
  EXPECT_EQ(LookOf(NextCursorSprite()).y, y + 7);
  // A message window drawn afterwards takes the cursor.
  DrawMessageWindow(3, 0, "text", 2);
  // Stored by hand, so the next call picks the message window whatever DrawMessageWindow does with
  // the mode.
  NextCursorMode = 2;
  ASSERT_EQ(ShowNextCursor(0, 0, nullptr), 2);
  GetSpritePos(MessageFrameSprite(), &x, &y);
  EXPECT_EQ(LookOf(NextCursorSprite()).x, x + 314);
  // And a caption opened after it takes it back.
  CaptionWindow("また", 1, 0);
  ASSERT_EQ(ShowNextCursor(0, 0, nullptr), 1);
  GetSpritePos(CaptionLastTile(), &x, &y);
  EXPECT_EQ(LookOf(NextCursorSprite()).y, y + 7);
}

TEST_F(CaptionTest, ShowAndWaitEndsOnTheGoOnInputLeavingNothing) {
  toolkit::ToolkitFrames frames;
  const std::uint8_t saved = g_GameHeader.options.controlMode;
  // Mode 1 gives the cursor its key look, cell 38471, and key 13 is then the input that ends the
  // wait.
  g_GameHeader.options.controlMode = 1;
  // Static so that the lambdas, which capture nothing, can reach it; it is reset below because a
  // static keeps its value if the test is repeated.
  static int done;
  done = 0;
  ASSERT_TRUE(StartTask([](std::uintptr_t) { ShowCaptionAndWait("押してください"); }, 0,
                        [](std::uintptr_t) { done = 1; }, 0));
  frames.Frames(3);
  EXPECT_EQ(IsCaptionWindowOpen(), 1);
  ASSERT_NE(NextCursorSprite(), nullptr);
  EXPECT_EQ(LookOf(NextCursorSprite()).cell, EditionCell(38471));
  frames.Tap(13);
  frames.Frames(2);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(IsCaptionWindowOpen(), 0);
  EXPECT_EQ(NextCursorSprite(), nullptr);
  g_GameHeader.options.controlMode = saved;
}

TEST_F(CaptionTest, LabelsWrapTheirTextOnTheirPanel) {
  SpriteHandle* label = nullptr;
  const std::string text(50, 'a');
  ShowLabelSprite(&label, 100, 200, text.c_str());
  SpriteLook look = LookOf(label);
  EXPECT_EQ(look.cell, EditionCell(LabelCell));
  EXPECT_EQ(look.priority, 4000u);
  EXPECT_EQ(look.textX, 116);
  EXPECT_EQ(look.textY, 216);
  // The plain label breaks the line after 40 one-byte characters, while the large one below keeps
  // all 50 together.
  EXPECT_EQ(look.text, std::string(40, 'a') + "\r\n" + std::string(10, 'a'));
  ShowLabelSpriteLarge(&label, 10, 20, text.c_str());
  look = LookOf(label);
  EXPECT_EQ(look.cell, EditionCell(LabelLargeCell));
  EXPECT_EQ(look.text, text);
  ShowLabelSpriteLarge(&label, 10, 20, nullptr);
  EXPECT_EQ(LookOf(label).text, "");
  DestroySprite(&label);
}

TEST_F(CaptionTest, MemberSaysNothingWhenNobodyCanSpeak) {
  toolkit::ToolkitFrames frames;
  ASSERT_TRUE(AllocCharaTable());
  InitPartyState();
  SetPartySlot(0, 0);
  // Slot 0 with character 0 is all that was put in the party. The call must then return without
  // opening a window or waiting for input.
  MemberSaysLine("お金が足りない②！");
  EXPECT_EQ(IsMessageWindowOpen(), 0);
  ReleasePartyState();
  FreeCharaTable();
}

}  // namespace
