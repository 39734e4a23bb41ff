// The line breaks of every wrapped text: a closing mark (the leaders "…"
// and "‥" among them) never begins a line, an opening bracket never ends
// one, a two-byte character is never cut, and otherwise the wraps keep
// their widths (the byte wrap of the message windows and the character
// wrap of the scrolls and letters).

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/text/LineBreaks.h"
#include "engine/text/TextStore.h"
#include "platform/TextCodec.h"

namespace {

// A wrapped text as a reader sees it, its line breaks marked.
std::string Readable(const std::string& cp932) {
  std::string out = plat::Cp932ToUtf8(cp932);
  for (std::size_t at = out.find("\r\n"); at != std::string::npos; at = out.find("\r\n", at + 1)) out.replace(at, 2, "|");
  return out;
}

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
      // The leaders are marks too: two go down with the character before
      // them, one alone hangs.
      {"どうして、こんな事に…。", 20, "どうして、こんな事\r\nに…。", "どうして、こんな事\r\nに…。"},
      {"どうして、こんな事に…", 20, "どうして、こんな事に…\r\n", "どうして、こんな事に…"},
      {"あいう‥。えお", 6, "あい\r\nう‥。\r\nえお", "あい\r\nう‥。\r\nえお"},
      // An opening bracket never ends a line: it goes down with what it opens.
      {"見上げて言った。「さあ、", 18, "見上げて言った。\r\n「さあ、", "見上げて言った。\r\n「さあ、"},
      {"言った(とても)", 8, "言った\r\n(とても)\r\n", "言った\r\n(とても)"},
      {"言った「『ああ』」", 10, "言った\r\n「『ああ』」\r\n", "言った\r\n「『ああ』」"},
      // Three marks or more: the break moves back as far as it must.
      {"なんだって！？」と叫んだ", 12, "なんだっ\r\nて！？」と叫\r\nんだ", "なんだっ\r\nて！？」と叫\r\nんだ"},
      {"あいうえ・・・。そして", 10, "あいう\r\nえ・・・。\r\nそして", "あいう\r\nえ・・・。\r\nそして"},
      // A line of marks alone keeps its width.
      {"！？」。", 4, "！？\r\n」。\r\n", "！？\r\n」。"},
  };
  for (const Case& c : cases) {
    const std::string bytes = ByteWrapped(c.in, c.width);
    const std::string characters = WrapOnCharacters(c.in, static_cast<std::size_t>(c.width));
    EXPECT_EQ(bytes, c.bytes) << Readable(bytes) << " at " << c.width;
    EXPECT_EQ(characters, c.characters) << Readable(characters) << " at " << c.width;
  }
}

TEST(LineBreaks, TheMarksThatMayNotStartALine) {
  for (const char* banned :
       {"。", "、", "！", "？", "」", "』", "）", "ぁ", "っ", "ゃ", "ょ", "ッ", "ャ", "ー", "…", "‥", ")", "!", "."})
    EXPECT_TRUE(IsLineStartBanned(banned, 0)) << banned;
  for (const char* free : {"あ", "漢", "「", "（", "Ａ", "A", "1", "　"}) EXPECT_FALSE(IsLineStartBanned(free, 0)) << free;
}

}  // namespace
