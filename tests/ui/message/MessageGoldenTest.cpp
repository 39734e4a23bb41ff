/*
 * Draws one message window for each placement kind, 0 to 7, into a toolkit display and compares
 * each rendered frame with a golden image. All cases share one display, so every pass hides the
 * cursor and closes the window's sprites before the next one draws.
 */
#include <gtest/gtest.h>

#include <string>

#include "edition/Edition.h"
#include "support/GoldenFrame.h"
#include "ui/NextCursor.h"
#include "ui/message/MessageWindow.h"
#include "support/ToolkitTestKit.h"

using namespace toolkit;

namespace {

// One window of each placement kind over the sample bitmaps, in the edition's
// own cells; the balloons point at different party slots.
TEST(MessageGolden, EachPlacementKind) {
  struct Case {
    int kind, speaker, size;
    const char* text;
    bool cursor;
  } cases[] = {
      {0, 1, 0, "はい、分かりました。", true},
      {1, 3, 0, "この先の洞窟には気をつけた方がいい。", false},
      {2, 5, 3, "宿に泊まりますか？\r\n一晩１０Ｇです。", true},
      {3, 0, 1, "ＯＫ", false},
      {4, 0, 4, "左に絵を置く大きさです。\r\n二行目。", true},
      {5, 0, 0, "★は仲間になった！", false},
      {6, 0, 2, "宝箱を開けた。\r\n中には何もなかった。", true},
      {7, 0, 3, "一行目\r\n二行目\r\n三行目\r\n四行目\r\n五行目", false},
  };
  ToolkitDisplay display(MessageWindowCells());
  for (const Case& c : cases) {
    DrawMessageWindow(c.kind, c.speaker, c.text, c.size);
    if (c.cursor) ShowNextCursor(2, 0, nullptr);
    // The edition is part of the name because each edition draws with its own cells: kind 2 gives
    // deluxe-kind2 or standard-kind2.
    const std::string name = std::string(IsDeluxe ? "deluxe" : "standard") + "-kind" + std::to_string(c.kind);
    ExpectGolden("tests/ui/message/golden", name, display.RenderRgb());
    HideNextCursor();
    CloseMessageSprites();
  }
}

}  // namespace
