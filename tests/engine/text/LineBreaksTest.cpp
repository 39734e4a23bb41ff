// The line breaks of every wrapped text: a closing mark never begins a
// line, a two-byte character is never cut, and otherwise the wraps keep
// their widths (the byte wrap of the message windows and the character
// wrap of the scrolls and letters).

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/text/LineBreaks.h"
#include "engine/text/TextStore.h"

namespace {

std::string ByteWrapped(const char* in, int width) {
  char* text = new char[std::strlen(in) + 1];
  std::strcpy(text, in);
  WrapText(&text, width);
  std::string out(text);
  delete[] text;
  return out;
}

TEST(LineBreaks, NoLineStartsWithAClosingMark) {
  struct Case {
    const char* in;
    int width;
    const char* bytes;       // WrapText
    const char* characters;  // WrapOnCharacters
  } cases[] = {
      // One mark hangs at the end of the full line.
      {"宝箱を見つけた！", 14, "宝箱を見つけた！\r\n", "宝箱を見つけた！"},
      {"どういったご用件でしょう？", 20, "どういったご用件でしょ\r\nう？", "どういったご用件でしょ\r\nう？"},
      {"どういったご用件でしょう？", 12, "どういったご\r\n用件でしょう？\r\n", "どういったご\r\n用件でしょう？"},
      {"どういったご用件でしょう？", 10, "どういった\r\nご用件でしょ\r\nう？", "どういった\r\nご用件でしょ\r\nう？"},
      {"であった。そして", 8, "であった。\r\nそして", "であった。\r\nそして"},
      {"使者、魔女", 4, "使者、\r\n魔女\r\n", "使者、\r\n魔女"},
      // A hung mark before the text's own line break takes no break of its own.
      {"であった。\r\nそして", 8, "であった。\r\nそして", "であった。\r\nそして"},
      // Two marks take the character before them down.
      {"そうだ。」と言った", 6, "そう\r\nだ。」\r\nと言っ\r\nた", "そう\r\nだ。」\r\nと言っ\r\nた"},
      // Small kana, the long vowel mark and brackets.
      {"ちょっと", 4, "ちょっ\r\nと", "ちょっ\r\nと"},
      {"ソーダ", 2, "ソー\r\nダ\r\n", "ソー\r\nダ"},
      {"（かぎ）です", 6, "（かぎ）\r\nです", "（かぎ）\r\nです"},
      // Nothing to keep together: the width as it was.
      {"あいうえおかき", 4, "あい\r\nうえ\r\nおか\r\nき", "あい\r\nうえ\r\nおか\r\nき"},
      {"ABCDEFGH", 4, "ABCD\r\nEFGH\r\n", "ABCD\r\nEFGH"},
      // A two-byte character after an odd count of ASCII goes down whole.
      {"Reiは体力", 4, "Rei\r\nは体\r\n力", "Rei\r\nは体\r\n力"},
      {"10回復！", 4, "10回\r\n復！\r\n", "10回\r\n復！"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ByteWrapped(c.in, c.width), c.bytes) << c.in << " at " << c.width;
    EXPECT_EQ(WrapOnCharacters(c.in, static_cast<std::size_t>(c.width)), c.characters) << c.in << " at " << c.width;
  }
}

TEST(LineBreaks, TheMarksThatMayNotStartALine) {
  for (const char* banned : {"。", "、", "！", "？", "」", "』", "）", "ぁ", "っ", "ゃ", "ょ", "ッ", "ャ", "ー", ")", "!", "."})
    EXPECT_TRUE(IsLineStartBanned(banned, 0)) << banned;
  for (const char* free : {"あ", "漢", "「", "（", "…", "Ａ", "A", "1", "　"}) EXPECT_FALSE(IsLineStartBanned(free, 0)) << free;
}

}  // namespace
