#include "platform/TextCodec.h"

#include <gtest/gtest.h>

namespace {

TEST(TextCodec, RoundTripsCharactersShiftJisLacks) {
  // ① and ～ exist in code page 932 but not in plain Shift-JIS.
  const std::string utf8 = "\xE2\x91\xA0\xEF\xBD\x9E\xE3\x82\xBD" "A";  // ① ～ ソ A
  const std::string cp = plat::Utf8ToCp932(utf8);
  EXPECT_EQ(cp, std::string("\x87\x40\x81\x60\x83\x5C" "A"));
  EXPECT_EQ(plat::Cp932ToUtf8(cp), utf8);
}

TEST(TextCodec, InvalidBytesBecomeReplacementMarks) {
  // A lone lead byte at the end, an invalid trail byte, an unassigned byte.
  const std::u32string out = plat::Cp932ToUtf32(std::string("a\x82\x01" "b\xA0\x81", 6));
  EXPECT_EQ(out.front(), U'a');
  EXPECT_EQ(out.back(), U'\uFFFD');
  EXPECT_NE(out.find(U'b'), std::u32string::npos);
  EXPECT_NE(out.find(U'\uFFFD'), std::u32string::npos);
}

}  // namespace
