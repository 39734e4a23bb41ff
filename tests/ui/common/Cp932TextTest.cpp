#include "ui/common/Cp932Text.h"

#include <gtest/gtest.h>

#include <string>

TEST(Cp932Text, ReplaceMarkerOnlyOnCharacterBoundaries) {
  struct Case {
    std::string text, marker, replacement, want;
    int count;
  };
  const Case cases[] = {
      {"★は★を見た", "★", "アルス", "アルスはアルスを見た", 2},
      {"a★b", "★", "名", "a名b", 1},  // the marker at an odd offset
      // "ソ" ends in 0x5C and "①" in 0x40: neither trail byte starts a match.
      {"ソ\\x", "\\", "/", "ソ/x", 1},
      {"①@", "@", "#", "①#", 1},
      {"①②", "@", "#", "①②", 0},
      {"★★★★★★★★★★★★", "★", "長い名前の主人公", std::string(), 12},  // more than ten
      {"\x81", "★", "x", "\x81", 0},   // a lead byte cut off at the end
      {"text", "", "x", "text", 0},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    EXPECT_EQ(ReplaceMarker(text, c.marker, c.replacement), c.count) << c.text;
    if (!c.want.empty()) EXPECT_EQ(text, c.want) << c.text;
    else {
      std::string want;
      for (int i = 0; i < c.count; ++i) want += c.replacement;
      EXPECT_EQ(text, want);
    }
  }
}

TEST(Cp932Text, AppendReplacingMarkerAddsToWhatIsThere) {
  std::string out = "前";
  EXPECT_EQ(AppendReplacingMarker(out, "★は★", "★", "名"), 2);
  EXPECT_EQ(AppendReplacingMarker(out, "ソ\\", "\\", "/"), 1);
  EXPECT_EQ(AppendReplacingMarker(out, "なし", "★", "名"), 0);
  EXPECT_EQ(AppendReplacingMarker(out, "x", "", "名"), 0);
  EXPECT_EQ(out, "前名は名ソ/なしx");
}

TEST(Cp932Text, CrLfCountsAndNumbers) {
  EXPECT_EQ(CountCrLf("a\r\nあ\r\n\r\n"), 3);
  EXPECT_EQ(CountCrLfAligned("a\r\nあ\r\n\r\n"), 3);  // by characters, not even offsets
  EXPECT_EQ(CountCrLfAligned("\r"), 0);
  EXPECT_EQ(ToFullWidthNumber(123, false), " 123");
  EXPECT_EQ(ToFullWidthNumber(12, false), "12");
  EXPECT_EQ(ToFullWidthNumber(-5, true), "５");
  EXPECT_EQ(ToFullWidthNumber(-5, false), "-5");
  EXPECT_EQ(ToFullWidthNumber(40000, false), "-25536");  // taken as 16 bits
  EXPECT_EQ(FieldText("abcdef", 3), "abc");  // no terminator inside the field
}

TEST(Cp932Text, FullWidthCheckTakesWholeJisCharactersOnly) {
  EXPECT_EQ(CheckFullWidthText("＝●ひらがな", 12), 0);
  EXPECT_EQ(CheckFullWidthText("", 0), 0);
  EXPECT_EQ(CheckFullWidthText("AB", 2), -1);
  EXPECT_EQ(CheckFullWidthText("\x82", 1), -1);
  EXPECT_EQ(CheckFullWidthText("\x98\x80", 2), -1);
}
