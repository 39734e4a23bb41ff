/*
 * Checks the script parser from single lines up to whole scripts: which command lines are
 * accepted, how arguments and text are taken out of them, how variables in the text are expanded,
 * and how a script is split and stepped through. The tables pair each input with its expected
 * result, and many refused lines break just one rule. Text is handled in a two-byte encoding, so
 * several cases make sure that half of a character is never taken for a mark.
 */
#include "event/common/script/ScriptParser.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// Each line either checks out or is refused (with the reason's start).
TEST(ScriptParser, LinesCheckOrAreRefused) {
  struct Case {
    std::string line;
    bool ok;
  };
  // Some refused lines sit one step past a limit: speaker 10 passes and 11 fails, and a ten-digit
  // number is refused where nine digits still parse in the next test. In "$ar(1)" the variable
  // takes the ")" that would have closed the command, so the line counts as unclosed.
  const Case cases[] = {
      {"\\ms(0,旅の者よ。@nよく来た。)", true},
      {"\\ms($,$nm($)の話だ。)", true},
      {"\\ms(10,はい。)", true},
      {"\\wk", true},
      {"\\yn(2,3)", true},
      {"\\bt(4,0)", true},
      {"\\pt(1,5,6)", true},
      {"\\np(2)", true},
      {"\\by($)", true},
      {"\\re(3)", true},
      {"\\cb(0)", true},
      {"\\gt(2,500)", true},
      {"\\lo(3,-2)", true},
      {"\\st($,9)", true},
      {"\\de($,$,-10)", true},
      {"\\ev(16)", true},
      {"\\lt(村長,お礼を申し上げます。)", true},
      {"\\lt($c1(2),$ar(1)にて待つ。)", true},
      {"\\lt($nm(0),元気か。)", true},
      {"\\fn", true},
      // refused
      {"\\ms0,はい。)", false},          // no "("
      {"\\ms(11,はい。)", false},        // speaker 11
      {"\\ms(0,$nm(17)だ。)", false},    // slot past 16
      {"\\ms(0,$zz(1)だ。)", false},     // unknown variable
      {"\\ms(0,$c1(0)だ。)", false},     // page 0
      {"\\ms(0,$nm(0001)だ。)", false},  // "(n)" over 5 characters
      {"\\ms(0,$ar(1)", false},          // "$" used up the only ")"
      {"\\ms(0,終わり$)", false},        // "$" at the end
      {"\\ms(0,閉じない", false},        // no ")"
      {"\\ms(0,a@bc)", false},           // "@" not followed by "n"
      {"\\ms(0)", false},                // no text
      {"\\lt(とても長い差出人の名前,本文)", false},  // 22 bytes
      {"\\lt(Sender,本文)", false},      // half-width
      {"\\lt($xx(1),本文)", false},
      {"\\yn(2)", false},                // too few numbers
      {"\\yn(2,3", false},               // no ")"
      {"\\ev(1234567890)", false},       // ten digits
      {"\\zz(1)", false},                // unknown keyword
      {"\\m", false},                    // 2-byte line
      {"x", false},
  };
  for (const Case& c : cases) {
    ScriptFault fault;
    EXPECT_EQ(CheckScriptLine(c.line, &fault), c.ok ? 1 : 0) << c.line << " " << (fault.Reason ? fault.Reason : "");
    if (!c.ok) {
      // A refusal must also say why, so a new check that returns 0 without setting a reason fails
      // here.
      EXPECT_NE(fault.Reason, nullptr) << c.line;
    }
  }
}

// Each command code sets how many numbers are read, and pointers for the unused ones may be null.
// Where a character is expected, "$" is stored as -1.
TEST(ScriptParser, IntegerArgumentsAndTheFocusMark) {
  int a = 9, b = 9, c = 9;
  ASSERT_EQ(ParseScriptArgs("(3,-7)", CmdGain, &a, &b, &c), 1);
  EXPECT_EQ(a, 3);
  EXPECT_EQ(b, -7);
  ASSERT_EQ(ParseScriptArgs("($,$,5)", CmdRelation, &a, &b, &c), 1);
  EXPECT_EQ(a, -1);
  EXPECT_EQ(b, -1);
  EXPECT_EQ(c, 5);
  ASSERT_EQ(ParseScriptArgs("($)", CmdMemberAway, &a, nullptr, nullptr), 1);
  EXPECT_EQ(a, -1);
  // "$" where no character is meant reads as a number without digits.
  ASSERT_EQ(ParseScriptArgs("($)", CmdResult, &a, nullptr, nullptr), 1);
  EXPECT_EQ(a, 0);
  // Nine digits, with or without a minus sign, are the longest numbers tried here, and they fit in
  // a 32-bit int.
  ASSERT_EQ(ParseScriptArgs("(123456789)", CmdResult, &a, nullptr, nullptr), 1);
  EXPECT_EQ(a, 123456789);
  ASSERT_EQ(ParseScriptArgs("(-123456789)", CmdResult, &a, nullptr, nullptr), 1);
  EXPECT_EQ(a, -123456789);
}

// The text handed back keeps its closing ")", which ExpandScriptText needs: without one it returns
// 0. Anything between the first and last comma of a message is dropped, here the first half.
TEST(ScriptParser, MessageTextIsWhatFollowsTheLastComma) {
  int speaker = 0;
  std::string_view text;
  ASSERT_EQ(ParseMessageArgs("($,前半,後半)", &speaker, &text), 1);
  EXPECT_EQ(speaker, -1);
  EXPECT_EQ(text, "後半)");
  LetterSender sender;
  ASSERT_EQ(ParseLetterArgs("($nm(3),よろしく)", &sender, &text), 1);
  EXPECT_EQ(sender.Variable, VarCharaName);
  EXPECT_EQ(sender.Arg, 3);
  EXPECT_EQ(text, "よろしく)");
  // `sender` still holds the variable from the parse before, so a plain name has to set Variable
  // back to -1.
  ASSERT_EQ(ParseLetterArgs("(神官,祈りを)", &sender, &text), 1);
  EXPECT_EQ(sender.Variable, -1);
  EXPECT_EQ(sender.Name, "神官");
}

// Stands in for the game's variable lookup and spells out the arguments it was given, so the
// expanded text shows what the parser passed. "v7.-1.2" means variable 7, argument -1 (from "$")
// and slot 2. Three 32-bit ints with the "v", the dots and the terminator need at most 37 of the
// 40 bytes.
std::string Values(int variable, int n, int slot) {
  if (variable == VarEntryName1) return "ABCDEFGHIJKLMNOPQRST";  // 20 bytes
  char out[40];
  std::snprintf(out, sizeof out, "v%d.%d.%d", variable, n, slot);
  return out;
}

// "@" (0x40) and ")" (0x29 never) and "$": only single-byte characters count.
TEST(ScriptParser, ExpansionSeesMarksOnlyAsWholeCharacters) {
  struct Case {
    std::string text;
    int ok;
    std::string out;
  };
  // In the first row the wide space and 院 both have 0x40 as their second byte, and only the real
  // "@n" may become a line break. The last ")" ends the text and is dropped, while an earlier one
  // stays. Where the result is 0, the output still holds what was expanded up to that point.
  const Case cases[] = {
      {"　@n院@nです)", 1, "　\r\n院\r\nです"},
      {"$c1(2)さん)", 1, "ABCDEFGHIJKLMNOPQRSTさん"},
      {"$nm($)と$ar(16))", 1, "v7.-1.2とv0.16.2"},
      {"括弧)の後$po(1)まで)", 1, "括弧)の後v1.1.2まで"},
      {"終わり$", 0, "終わり"},
      {"閉じない", 0, "閉じない"},
      {"", 0, ""},
      {std::string("a\x81"), 0, "a"},  // lead byte at the end
  };
  for (const Case& c : cases) {
    std::string out;
    EXPECT_EQ(ExpandScriptText(c.text, out, 2, Values), c.ok) << c.text;
    EXPECT_EQ(out, c.out) << c.text;
  }
}

// Stepping returns 1 while there is a next line. On the last line it returns 0 and stays there, so
// the command code is still that of the end command.
TEST(ScriptParser, SplittingDropsEmptyLinesAndRefusesLongScripts) {
  ScriptLines lines;
  ASSERT_EQ(SplitScript(lines, "\\ms(0,あ)\r\n\r\n\\wk\r\n\\fn\r\n"), 1);
  ASSERT_EQ(lines.Count, 3);
  EXPECT_EQ(ScriptCommandCode(lines), CmdMessage);
  EXPECT_EQ(NextScriptLine(lines), 1);
  EXPECT_EQ(ScriptCommandCode(lines), CmdWaitKey);
  EXPECT_EQ(NextScriptLine(lines), 1);
  EXPECT_EQ(NextScriptLine(lines), 0);
  EXPECT_EQ(ScriptCommandCode(lines), CmdEnd);

  // A null script succeeds with no lines, but an empty one, or one made only of line breaks, is
  // refused. Without lines the command code is -1.
  EXPECT_EQ(SplitScript(lines, nullptr), 1);
  EXPECT_EQ(lines.Count, 0);
  EXPECT_EQ(ScriptCommandCode(lines), -1);
  EXPECT_EQ(SplitScript(lines, ""), 0);
  EXPECT_EQ(SplitScript(lines, "\r\n\r\n"), 0);

  // The line break after the last allowed line does not count as one more line. A further command
  // does, and the refusal then leaves no lines behind instead of a shortened script.
  std::string text;
  for (int i = 0; i < ScriptMaxLines; ++i) text += "\\wk\r\n";
  EXPECT_EQ(SplitScriptView(lines, text), 1);
  EXPECT_EQ(lines.Count, ScriptMaxLines);
  text += "\\fn";
  ScriptFault fault;
  EXPECT_EQ(SplitScriptView(lines, text, &fault), 0);
  EXPECT_EQ(lines.Count, 0);
  EXPECT_NE(fault.Reason, nullptr);

  // A lead byte before CR LF does not swallow the separator.
  ASSERT_EQ(SplitScriptView(lines, std::string("\\ms(0,\x81\r\n\\fn")), 1);
  EXPECT_EQ(lines.Count, 2);
}

// A line break after the end command changes nothing, but any command after it does, and a null
// script does not count as end only. The \cb check looks at the first line alone.
TEST(ScriptParser, Inspections) {
  EXPECT_EQ(ScriptIsEndOnly("\\fn"), 1);
  EXPECT_EQ(ScriptIsEndOnly("\\fn\r\n"), 1);
  EXPECT_EQ(ScriptIsEndOnly("\\fn\r\n\\ev(2)"), 0);
  EXPECT_EQ(ScriptIsEndOnly(nullptr), 0);
  EXPECT_EQ(ScriptStartsWithCb("\\cb(0)\r\n\\fn"), 1);
  EXPECT_EQ(ScriptStartsWithCb("\\ms(0,あ)\r\n\\cb(0)"), 0);
}

}  // namespace
