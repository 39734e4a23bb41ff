/*
 * Splits a script into lines, reads the command at the head of a line and parses or checks what
 * follows it. A script is first split into a ScriptLines, whose Current index selects the line
 * that the line parsers read and moves forward one line at a time. Message and letter parsing
 * return their text unexpanded, with its closing parenthesis; the expansion step then turns its
 * marks into line breaks and values and stops at that parenthesis. Parsers return 1 or 0, and many
 * also give a reason through an optional fault. All searches step by whole code page 932
 * characters.
 */
#include "event/common/script/ScriptParser.h"

#include "ui/common/Cp932Text.h"

// The position in this table is the command code that LineCommandCode returns, so the order must
// agree with the Cmd constants. Each keyword is a backslash and two letters, the three bytes of
// KeywordLength.
const std::array<std::string_view, ScriptCommandCount> ScriptKeywords = {
    "\\ms", "\\wk", "\\yn", "\\bt", "\\pt", "\\np", "\\by", "\\re",
    "\\cb", "\\gt", "\\lo", "\\st", "\\de", "\\ev", "\\lt", "\\fn",
};

const std::array<std::string_view, ScriptVariableCount> ScriptVariables = {
    "$ar", "$po", "$c1", "$c2", "$c3", "$c4", "$c5", "$nm",
};

namespace {

constexpr std::size_t KeywordLength = 3;
constexpr std::size_t npos = std::string_view::npos;

int Refuse(ScriptFault* fault, const char* reason) {
  if (fault != nullptr) fault->Reason = reason;
  return 0;
}

// The range overlaps ASCII: "@" (0x40) and the backslash (0x5C) can be second bytes. A plain byte
// search could therefore take half a character for a mark.
bool IsTrailByte(unsigned char b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }

// The length of the character at `at`: 2 for a lead byte with a valid trail
// byte after it, else 1 (a lead byte on its own is a single, broken byte).
std::size_t CharLength(std::string_view s, std::size_t at) {
  return IsCp932Lead(static_cast<unsigned char>(s[at])) && at + 1 < s.size() &&
                 IsTrailByte(static_cast<unsigned char>(s[at + 1]))
             ? 2
             : 1;
}

bool IsBrokenLead(std::string_view s, std::size_t at) {
  return IsCp932Lead(static_cast<unsigned char>(s[at])) && CharLength(s, at) == 1;
}

// The first single-byte character `c` from `from`, npos when none.
std::size_t FindChar(std::string_view s, char c, std::size_t from = 0) {
  for (std::size_t i = from; i < s.size(); i += CharLength(s, i))
    if (s[i] == c && CharLength(s, i) == 1) return i;
  return npos;
}

// Scans forward from the start, because a byte seen from behind does not tell whether it is a
// trail byte.
std::size_t FindLastChar(std::string_view s, char c) {
  std::size_t found = npos;
  for (std::size_t i = 0; i < s.size(); i += CharLength(s, i))
    if (s[i] == c && CharLength(s, i) == 1) found = i;
  return found;
}

// A "$" anywhere in the token counts, not only a token that is "$" alone.
bool HasFocusMark(std::string_view token) { return FindChar(token, '$') != npos; }

// A decimal integer from the token's leading characters (sign, then digits;
// none gives 0). More than ScriptNumberMaxDigits digits is refused.
bool ReadNumber(std::string_view token, int* value) {
  std::size_t i = 0;
  bool negative = false;
  if (i < token.size() && (token[i] == '-' || token[i] == '+')) {
    negative = token[i] == '-';
    ++i;
  }
  long long n = 0;
  int digits = 0;
  for (; i < token.size() && token[i] >= '0' && token[i] <= '9'; ++i) {
    // The count is tested before the digit is added, so n stays small however long the token is.
    // Leading zeros count as digits too.
    if (++digits > ScriptNumberMaxDigits) return false;
    n = n * 10 + (token[i] - '0');
  }
  *value = static_cast<int>(negative ? -n : n);
  return true;
}

// The tokens of "(t1,t2,...)": up to the first ")". False when the text does
// not begin with "(" or has no ")".
bool SplitArgs(std::string_view args, std::vector<std::string_view>& tokens) {
  // "(3,,5)" gives the tokens "3", "" and "5", and "()" gives one empty token, not none. Anything
  // after the first ")" is ignored. The tokens are views into args and must not outlive it.
  if (args.empty() || args[0] != '(') return false;
  const std::size_t close = FindChar(args, ')', 1);
  if (close == npos) return false;
  std::string_view inner = args.substr(1, close - 1);
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = FindChar(inner, ',', start);
    tokens.push_back(inner.substr(start, comma == npos ? npos : comma - start));
    if (comma == npos) break;
    start = comma + 1;
  }
  return true;
}

int ArgCount(int code) {
  switch (code) {
    case CmdYesNo:
    case CmdBattle:
    case CmdGain:
    case CmdLose:
    case CmdStatus:
      return 2;
    case CmdRecruit:
    case CmdRelation:
      return 3;
    case CmdPlaceGroup:
    case CmdMemberAway:
    case CmdMemberLeaves:
    case CmdComeBack:
    case CmdResult:
      return 1;
    default:
      return 0;
  }
}

// Whether argument `index` of command `code` may be "$" (the focus character).
bool AllowsFocus(int code, int index) {
  // For the other arguments a "$" goes to ReadNumber, which finds no digits and gives 0.
  switch (code) {
    case CmdMemberAway:
    case CmdMemberLeaves:
    case CmdStatus:
      return index == 0;
    case CmdRelation:
      return index <= 1;
    default:
      return false;
  }
}

// n of a variable's "(n)".
bool VariableArgValid(int variable, std::string_view inner, int* n) {
  if (variable == VarCharaName && HasFocusMark(inner)) {
    *n = ScriptFocusArg;
    return true;
  }
  if (inner.empty() || !ReadNumber(inner, n)) return false;
  // ReadNumber accepts a sign and stops at the first other character, so "+3" and "3x" would pass
  // as 3. This loop lets digits alone through.
  for (char ch : inner)
    if (ch < '0' || ch > '9') return false;
  if (variable == VarCharaName) return *n >= 0 && *n <= VariableSlotMax;
  return *n >= 1 && *n <= VariablePageMax;
}

// The text after the last comma of the line's arguments (its ")" included).
bool TextAfterLastComma(std::string_view args, std::string_view* text) {
  // The last comma counts, not the first: "(1,Hello,world)" gives "world)". The ")" is kept
  // because ExpandScriptText needs it to find the end of the text.
  const std::size_t comma = FindLastChar(args, ',');
  if (comma == npos) return false;
  *text = args.substr(comma + 1);
  return true;
}

std::string NoValues(int, int, int) { return {}; }

}  // namespace

int SplitScriptView(ScriptLines& lines, std::string_view text, ScriptFault* fault) {
  // The old lines go first, so a refused script leaves the structure empty. For the same reason
  // the text must not be a view into these lines.
  FreeScriptLines(lines);
  std::vector<std::string> out;
  std::size_t start = 0;
  std::size_t i = 0;
  auto take = [&](std::size_t end) {
    // Empty pieces are dropped, so blank lines neither become script lines nor count towards the
    // limit.
    if (end > start) out.emplace_back(text.substr(start, end - start));
  };
  while (i < text.size()) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      take(i);
      i += 2;
      start = i;
      // One line over the limit is enough to know that the script must be refused. The surplus
      // line stays in the list so that the size test below sees it.
      if (out.size() > static_cast<std::size_t>(ScriptMaxLines)) break;
      continue;
    }
    i += CharLength(text, i);
  }
  if (out.size() <= static_cast<std::size_t>(ScriptMaxLines)) take(text.size());
  if (out.empty()) return Refuse(fault, "script has no line");
  if (out.size() > static_cast<std::size_t>(ScriptMaxLines)) return Refuse(fault, "script over 255 lines");
  lines.Lines = std::move(out);
  lines.Count = static_cast<int>(lines.Lines.size());
  lines.Current = 0;
  return 1;
}

int SplitScript(ScriptLines& lines, const char* text, ScriptFault* fault) {
  // A null text succeeds with no lines, while an empty string is refused for having none.
  if (text == nullptr) {
    FreeScriptLines(lines);
    return 1;
  }
  return SplitScriptView(lines, std::string_view(text), fault);
}

void FreeScriptLines(ScriptLines& lines) {
  lines.Lines.clear();
  lines.Lines.shrink_to_fit();
  lines.Current = 0;
  lines.Count = 0;
}

int NextScriptLine(ScriptLines& lines) {
  // At the last line Current stays where it is, so that line can still be read after a 0.
  if (lines.Current + 1 >= lines.Count) return 0;
  ++lines.Current;
  return 1;
}

// Only the first three bytes are compared; what follows the keyword is left to the argument
// parsers.
int LineCommandCode(std::string_view line) {
  if (line.size() < KeywordLength) return -1;
  const std::string_view head = line.substr(0, KeywordLength);
  for (int code = 0; code < ScriptCommandCount; ++code)
    if (head == ScriptKeywords[code]) return code;
  return -1;
}

int ScriptCommandCode(const ScriptLines& lines) {
  if (lines.Current < 0 || lines.Current >= lines.Count) return -1;
  return LineCommandCode(lines.Lines[lines.Current]);
}

// The results are written only once every token has been read, so a refusal leaves them unchanged.
// Any of the pointers may be null, and places the command does not use get 0: "(2,-5)" for CmdGain
// gives 2, -5 and 0. Apart from the digit limit no range is checked here.
int ParseScriptArgs(std::string_view args, int code, int* a, int* b, int* c, ScriptFault* fault) {
  const int count = ArgCount(code);
  if (count == 0) return Refuse(fault, "command takes no numbers");
  std::vector<std::string_view> tokens;
  if (!SplitArgs(args, tokens)) return Refuse(fault, "arguments not in parentheses");
  if (static_cast<int>(tokens.size()) != count) return Refuse(fault, "wrong number of arguments");
  int values[3] = {0, 0, 0};
  for (int k = 0; k < count; ++k) {
    if (AllowsFocus(code, k) && HasFocusMark(tokens[k])) {
      values[k] = ScriptFocusArg;
    } else if (!ReadNumber(tokens[k], &values[k])) {
      return Refuse(fault, "number over 9 digits");
    }
  }
  if (a != nullptr) *a = values[0];
  if (b != nullptr) *b = values[1];
  if (c != nullptr) *c = values[2];
  return 1;
}

int ParseMessageArgs(std::string_view args, int* speaker, std::string_view* text, ScriptFault* fault) {
  if (args.empty() || args[0] != '(') return Refuse(fault, "arguments not in parentheses");
  const std::size_t comma = FindChar(args, ',', 1);
  if (comma == npos) return Refuse(fault, "message without text");
  const std::string_view token = args.substr(1, comma - 1);
  int who = 0;
  if (HasFocusMark(token)) {
    who = ScriptFocusArg;
  } else if (!ReadNumber(token, &who) || who < 0 || who > MessageSpeakerMax) {
    return Refuse(fault, "speaker out of range");
  }
  std::string_view body;
  // The result needs no test, since a comma was already found above.
  TextAfterLastComma(args, &body);
  if (speaker != nullptr) *speaker = who;
  if (text != nullptr) *text = body;
  return 1;
}

// The text must begin at the "$", but may run on after the variable; length tells the caller where
// to go on. In "$ar(2) x" the ")" is at 2 within the rest, so an accepted variable has length 3 +
// 2 + 1 = 6. Nothing is written on failure.
int ParseScriptVariable(std::string_view text, int* variable, int* n, std::size_t* length) {
  if (text.size() < KeywordLength) return 0;
  int found = -1;
  for (int v = 0; v < ScriptVariableCount; ++v)
    if (text.substr(0, KeywordLength) == ScriptVariables[v]) found = v;
  if (found < 0) return 0;
  const std::string_view rest = text.substr(KeywordLength);
  if (rest.empty() || rest[0] != '(') return 0;
  const std::size_t close = FindChar(rest, ')', 1);
  if (close == npos || close + 1 > static_cast<std::size_t>(VariableArgMaxChars)) return 0;
  int value = 0;
  if (!VariableArgValid(found, rest.substr(1, close - 1), &value)) return 0;
  if (variable != nullptr) *variable = found;
  if (n != nullptr) *n = value;
  if (length != nullptr) *length = KeywordLength + close + 1;
  return 1;
}

int ParseLetterArgs(std::string_view args, LetterSender* sender, std::string_view* text, ScriptFault* fault) {
  if (args.empty() || args[0] != '(') return Refuse(fault, "arguments not in parentheses");
  const std::size_t comma = FindChar(args, ',', 1);
  if (comma == npos) return Refuse(fault, "letter without text");
  const std::string_view token = args.substr(1, comma - 1);
  LetterSender who;
  if (HasFocusMark(token)) {
    std::size_t length = 0;
    // The variable must fill the whole token. A name before the "$" fails in ParseScriptVariable,
    // and text after the ")" makes the lengths differ.
    if (!ParseScriptVariable(token, &who.Variable, &who.Arg, &length) || length != token.size())
      return Refuse(fault, "bad sender variable");
  } else {
    if (token.size() > static_cast<std::size_t>(LetterSenderMaxBytes))
      return Refuse(fault, "sender name over 18 bytes");
    if (CheckFullWidthText(token.data(), static_cast<int>(token.size())) != 0)
      return Refuse(fault, "sender name not full-width");
    who.Name = token;
  }
  std::string_view body;
  TextAfterLastComma(args, &body);
  if (sender != nullptr) *sender = who;
  if (text != nullptr) *text = body;
  return 1;
}

namespace {
// The view points into the stored line, as does the text that the line parsers hand out, so it is
// valid only until the lines are freed or split again.
std::string_view CurrentArgs(const ScriptLines& lines, int code) {
  if (ScriptCommandCode(lines) != code) return {};
  return std::string_view(lines.Lines[lines.Current]).substr(KeywordLength);
}
}  // namespace

int ParseMessageLine(const ScriptLines& lines, int* speaker, std::string_view* text) {
  if (ScriptCommandCode(lines) != CmdMessage) return 0;
  return ParseMessageArgs(CurrentArgs(lines, CmdMessage), speaker, text);
}

int ParseLetterLine(const ScriptLines& lines, LetterSender* sender, std::string_view* text) {
  if (ScriptCommandCode(lines) != CmdLetter) return 0;
  return ParseLetterArgs(CurrentArgs(lines, CmdLetter), sender, text);
}

int ParseArgsLine(const ScriptLines& lines, int code, int* a, int* b, int* c) {
  if (ScriptCommandCode(lines) != code) return 0;
  return ParseScriptArgs(CurrentArgs(lines, code), code, a, b, c);
}

// Appends to out without clearing it. "Hi@n$po(3))" becomes "Hi", CR LF and the value of the
// variable; the last ")" ends the text and is not copied. Marks are looked for before the ")", so
// the end is the first ")" after the last mark, and one that stands before a mark is copied as
// text.
int ExpandScriptText(std::string_view text, std::string& out, int slot, ScriptVariableFn values,
                     ScriptFault* fault) {
  if (values == nullptr) values = NoValues;
  std::size_t at = 0;
  for (;;) {
    // The next "@" or "$" that is a character of its own.
    std::size_t mark = npos;
    for (std::size_t i = at; i < text.size(); i += CharLength(text, i)) {
      if (IsBrokenLead(text, i)) {
        out.append(text.substr(at, i - at));
        return Refuse(fault, "broken two-byte character");
      }
      if ((text[i] == '@' || text[i] == '$') && CharLength(text, i) == 1) {
        mark = i;
        break;
      }
    }
    if (mark == npos) {
      const std::size_t close = FindChar(text, ')', at);
      if (close == npos) {
        out.append(text.substr(at));
        return Refuse(fault, "text without closing parenthesis");
      }
      out.append(text.substr(at, close - at));
      return 1;
    }
    // The text before the mark is copied before the mark is checked, so after a refusal out still
    // holds everything up to the fault.
    out.append(text.substr(at, mark - at));
    if (text[mark] == '@') {
      if (mark + 1 >= text.size() || text[mark + 1] != 'n') return Refuse(fault, "\"@\" not followed by \"n\"");
      out.append("\r\n");
      at = mark + 2;
      continue;
    }
    int variable = 0, n = 0;
    std::size_t length = 0;
    // Each single-byte "$" must begin a valid variable, so it cannot stand in a text as itself.
    if (!ParseScriptVariable(text.substr(mark), &variable, &n, &length)) return Refuse(fault, "bad variable");
    out.append(values(variable, n, slot));
    at = mark + length;
  }
}

// Message and letter texts are expanded into a scratch string with empty values, purely to run the
// checks of their marks and closing parenthesis. The wait and end commands pass whatever follows
// the keyword, and commands not named here must have numeric arguments.
int CheckScriptLine(std::string_view line, ScriptFault* fault) {
  const int code = LineCommandCode(line);
  if (code < 0) return Refuse(fault, "unknown command");
  const std::string_view args = line.substr(KeywordLength);
  std::string_view text;
  std::string scratch;
  switch (code) {
    case CmdWaitKey:
    case CmdEnd:
      return 1;
    case CmdMessage:
      if (!ParseMessageArgs(args, nullptr, &text, fault)) return 0;
      return ExpandScriptText(text, scratch, 0, nullptr, fault);
    case CmdLetter:
      if (!ParseLetterArgs(args, nullptr, &text, fault)) return 0;
      return ExpandScriptText(text, scratch, 0, nullptr, fault);
    default:
      return ParseScriptArgs(args, code, nullptr, nullptr, nullptr, fault);
  }
}

// Blank lines are dropped by the split, so an end command with CR LF around it still counts as the
// only line.
int ScriptIsEndOnly(const char* text) {
  ScriptLines lines;
  if (text == nullptr || !SplitScript(lines, text)) return 0;
  return lines.Count == 1 && LineCommandCode(lines.Lines[0]) == CmdEnd ? 1 : 0;
}

// The whole script is split first, so one with too many lines gives 0 whatever its first line is.
int ScriptStartsWithCb(const char* text) {
  ScriptLines lines;
  if (text == nullptr || !SplitScript(lines, text) || lines.Count == 0) return 0;
  return LineCommandCode(lines.Lines[0]) == CmdComeBack ? 1 : 0;
}
