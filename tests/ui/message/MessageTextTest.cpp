#include "ui/message/MessageText.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ui/message/MessagePlacements.h"

namespace {

std::string Filler(int n, char c = 'a') { return std::string(static_cast<std::size_t>(n), c); }

TEST(MessageText, LinesSizesAndPages) {
  struct Case {
    std::string text;
    int size;
    int lines;  // CountTextLines of the text as given
    int effective;
    int pages;
  } cases[] = {
      {"", 0, 1, 1, 1},
      {"abc", 0, 1, 1, 1},
      {"abc\r\n", 0, 1, 1, 1},                 // a pair that ends the text
      {"ab\r\ncd", 0, 2, 1, 1},
      {"ab\r\n\r\ncd", 0, 2, 1, 1},            // a blank line is not counted
      {"ab\r\ncd\r\n\r\n", 0, 2, 1, 1},        // nor a doubled pair at the end
      {"ab\r\n\r\n", 0, 1, 1, 1},
      {Filler(40), 0, 1, 1, 1},                  // wraps to two lines of 20: size 1
      {Filler(41), 0, 1, 2, 1},
      {Filler(80), 0, 1, 2, 1},
      {Filler(81), 0, 1, 3, 1},
      {"aaaa\r\nbbbb\r\ncccc", 0, 3, 2, 2},     // three short lines: size 2, two pages
      {Filler(50), 0, 1, 2, 1},
      {Filler(30) + "\r\n" + Filler(30) + "\r\n" + Filler(10), 0, 3, 3, 1},
      {Filler(58 * 6), 0, 1, 3, 2},              // six full lines of size 3
      {Filler(46 * 5 + 1), 4, 1, 4, 2},          // size 4 lines hold 46 bytes
      {"abc", 3, 1, 3, 1},
      {"abc", 9, 1, 1, 1},                      // no such size: chosen from the text
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text) + " size " + std::to_string(c.size));
    EXPECT_EQ(CountTextLines(c.text), c.lines);
    EXPECT_EQ(EffectiveMessageSize(c.text, c.size), c.effective);
    EXPECT_EQ(MessagePageCount(c.text, c.size), c.pages);
  }
}

TEST(MessageText, PagesSplitTheWrappedText) {
  const std::string three = "aaaa\r\nbbbb\r\ncccc";
  EXPECT_EQ(MessagePageText(three, 0, 1), "aaaa\r\nbbbb");
  EXPECT_EQ(MessagePageText(three, 0, 2), "cccc");
  EXPECT_EQ(MessagePageText(three, 0, 3), "");
  EXPECT_EQ(MessagePageText(three, 0, 0), "");
  // Wrapped at 20 bytes; the blank line stays inside the line after it.
  EXPECT_EQ(MessagePageText(Filler(30) + "\r\n\r\nxy", 2, 1), Filler(30) + "\r\n\r\nxy");

  // A long text in size 3: the pages put together give the whole wrapped
  // text, however long a page is (blank lines make pages longer than the 299
  // bytes the window's buffer once held).
  std::string para;
  for (int i = 0; i < 12; ++i) para += Filler(58, static_cast<char>('a' + i)) + "\r\n\r\n";
  const int pages = MessagePageCount(para, 3);
  std::string joined;
  for (int p = 1; p <= pages; ++p) {
    const std::string page = MessagePageText(para, 3, p);
    if (p == 1) {
      EXPECT_GT(page.size(), 299u);
    }
    joined += page;
    if (p < pages) joined += "\r\n";
  }
  EXPECT_EQ(joined, WrapMessageText(para, 3));
}

// Texts come from data files and saves: no terminator, stray lead bytes.
TEST(MessageText, UnterminatedAndInvalidTextsStayInBounds) {
  for (const std::string& s : {std::string("ab\r\n"), std::string("ab\r\nc"), std::string("\r\n\r\n"),
                               std::string("\r"), std::string("\x82"), std::string(Filler(19) + "\x82"),
                               std::string("\x82\r\n\x82\r\n\x82")}) {
    // Exactly the text's bytes on the heap, nothing after them.
    auto buffer = std::make_unique<char[]>(s.size());
    s.copy(buffer.get(), s.size());
    const std::string_view view(buffer.get(), s.size());
    EXPECT_GE(CountTextLines(view), 1);
    const int pages = MessagePageCount(view, 0);
    for (int p = 1; p <= pages + 1; ++p) MessagePageText(view, 0, p);
  }
  EXPECT_EQ(CountTextLines(std::string_view("ab\r\ncd", 4)), 1);
}

TEST(MessagePlacementTable, KindsSizesAndSpeakers) {
  struct Case {
    int kind, size, speaker;
    MessagePlacement at;
  } cases[] = {
      {0, 1, 0, {32, 376, 64, 424, 3}},    {0, 2, 2, {320, 376, 448, 424, 4}},
      {0, 3, 4, {528, 328, 848, 424, 5}},  {0, 4, 1, {0, 328, 256, 424, 4}},
      {1, 2, 4, {672, 528, 848, 576, 5}},  {1, 3, 0, {0, 480, 64, 576, 3}},
      {2, 1, 0, {32, 144, 64, 128, 6}},    {2, 3, 3, {528, 144, 640, 128, 7}},
      {2, 2, 4, {672, 144, 848, 128, 8}},  {3, 1, 2, {416, 336, 0, 0, -1}},
      {3, 4, 0, {416, 210, 0, 0, -1}},     {4, 3, 0, {264, 186, 0, 0, -1}},
      {4, 4, 0, {264, 224, 0, 0, -1}},     {5, 1, 0, {264, 224, 0, 0, -1}},
      {6, 2, 0, {264, 376, 0, 0, -1}},     {7, 3, 0, {264, 120, 0, 0, -1}},
      // No speaker to point at, or no such kind: centred without a tail.
      {0, 2, -1, {336, 336, 0, 0, -1}},    {1, 1, 5, {416, 336, 0, 0, -1}},
      {2, 3, 99, {264, 312, 0, 0, -1}},    {8, 2, 0, {336, 336, 0, 0, -1}},
      {-1, 1, 0, {416, 336, 0, 0, -1}},
  };
  for (const Case& c : cases) {
    const MessagePlacement p = MessagePlacements(c.kind, c.size, c.speaker);
    SCOPED_TRACE("kind " + std::to_string(c.kind) + " size " + std::to_string(c.size) + " speaker " +
                 std::to_string(c.speaker));
    EXPECT_EQ(p.frameX, c.at.frameX);
    EXPECT_EQ(p.frameY, c.at.frameY);
    EXPECT_EQ(p.tailCell, c.at.tailCell);
    if (c.at.tailCell >= 0) {
      EXPECT_EQ(p.tailX, c.at.tailX);
      EXPECT_EQ(p.tailY, c.at.tailY);
    }
  }
}

}  // namespace
