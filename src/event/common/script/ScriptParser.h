#pragma once
// The quest script language: a script is CR LF separated lines, each a
// three-character keyword with its arguments in parentheses right after it.
// Everything here works on bounded views of code page 932 text and never
// reads past a view's end; "@", "$", ",", "(" and ")" are only ever seen as
// single-byte characters, never as the trail byte of a two-byte character.
// tools/sample-data/events/ScriptLanguage.md is the authors' reference.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int ScriptMaxLines = 255;

// Command codes: the position of the keyword in ScriptKeywords.
enum ScriptCommand : int {
  CmdMessage = 0,     // \ms(speaker,text)
  CmdWaitKey = 1,     // \wk
  CmdYesNo = 2,       // \yn(a,b)
  CmdBattle = 3,      // \bt(a,b)
  CmdRecruit = 4,     // \pt(a,b,c)
  CmdPlaceGroup = 5,  // \np(n)
  CmdMemberAway = 6,  // \by(n)
  CmdMemberLeaves = 7,  // \re(n)
  CmdComeBack = 8,    // \cb(n)
  CmdGain = 9,        // \gt(kind,n)
  CmdLose = 10,       // \lo(kind,n)
  CmdStatus = 11,     // \st(who,change)
  CmdRelation = 12,   // \de(a,b,n)
  CmdResult = 13,     // \ev(n)
  CmdLetter = 14,     // \lt(sender,text)
  CmdEnd = 15,        // \fn
};
inline constexpr int ScriptCommandCount = 16;
extern const std::array<std::string_view, ScriptCommandCount> ScriptKeywords;

// Text variables: the position of the name in ScriptVariables.
enum ScriptVariable : int {
  VarPlaceName = 0,   // $ar(page)
  VarSceneWord = 1,   // $po(page)
  VarEntryName1 = 2,  // $c1(page) .. $c5(page)
  VarEntryName5 = 6,
  VarCharaName = 7,   // $nm(slot), $nm($)
};
inline constexpr int ScriptVariableCount = 8;
extern const std::array<std::string_view, ScriptVariableCount> ScriptVariables;

// "$" in an argument: the character the event is about.
inline constexpr int ScriptFocusArg = -1;
inline constexpr int MessageSpeakerMax = 10;
inline constexpr int LetterSenderMaxBytes = 18;
inline constexpr int ScriptNumberMaxDigits = 9;
inline constexpr int VariableArgMaxChars = 5;  // "(n)" with its parentheses
inline constexpr int VariablePageMax = 16;
inline constexpr int VariableSlotMax = 16;

// The line table of one script.
struct ScriptLines {
  std::vector<std::string> Lines;
  int Current = 0;
  int Count = 0;
};

// Why a script or a line was refused (null when it was not).
struct ScriptFault {
  const char* Reason = nullptr;
};

// Splits `text` at CR LF, dropping empty lines. A null text gives an empty
// table (1); an empty text, a text with no line (0) and a text of more than
// ScriptMaxLines lines (0, table left empty) fail.
int SplitScript(ScriptLines& lines, const char* text, ScriptFault* fault = nullptr);
int SplitScriptView(ScriptLines& lines, std::string_view text, ScriptFault* fault = nullptr);
void FreeScriptLines(ScriptLines& lines);
// 0 when the current line is the last one, else moves on and answers 1.
int NextScriptLine(ScriptLines& lines);
// The command code of the current line, -1 when none matches.
int ScriptCommandCode(const ScriptLines& lines);
int LineCommandCode(std::string_view line);

// The arguments after the keyword of an integer-argument command (codes 2-13).
// 1 on success with a, b, c set (unused ones 0).
int ParseScriptArgs(std::string_view args, int code, int* a, int* b, int* c, ScriptFault* fault = nullptr);
// \ms: the speaker (-1 the focus character, 0-10) and the text (everything
// after the last comma of the line, its closing ")" included).
int ParseMessageArgs(std::string_view args, int* speaker, std::string_view* text, ScriptFault* fault = nullptr);
// \lt: the sender is either a variable (variable index, n) or a literal
// full-width name; then the text as for \ms.
struct LetterSender {
  int Variable = -1;  // -1: the literal Name
  int Arg = 0;
  std::string_view Name;
};
int ParseLetterArgs(std::string_view args, LetterSender* sender, std::string_view* text, ScriptFault* fault = nullptr);

// Per command, the current line's arguments; 0 unless the line has that
// command and its arguments parse.
int ParseMessageLine(const ScriptLines& lines, int* speaker, std::string_view* text);
int ParseLetterLine(const ScriptLines& lines, LetterSender* sender, std::string_view* text);
int ParseArgsLine(const ScriptLines& lines, int code, int* a, int* b, int* c);

// The value of variable `variable` at argument n for the event of `slot`.
using ScriptVariableFn = std::string (*)(int variable, int n, int slot);

// Parses "$xx(n)" at the start of `text`: 1 with the variable, n and the
// length consumed; 0 when malformed.
int ParseScriptVariable(std::string_view text, int* variable, int* n, std::size_t* length);

// Appends the expansion of a message text to `out`: "@n" is a line break,
// "$xx(n)" a variable; the text ends at the first ")" after the last
// variable. 1 on success; 0 when malformed, with what came before the fault
// appended.
int ExpandScriptText(std::string_view text, std::string& out, int slot, ScriptVariableFn values,
                     ScriptFault* fault = nullptr);

// Checks one line as an author would want it: a known keyword, arguments
// that parse, a text that expands. 1 when sound.
int CheckScriptLine(std::string_view line, ScriptFault* fault);

// Inspections of a whole script text (null gives 0).
int ScriptIsEndOnly(const char* text);
int ScriptStartsWithCb(const char* text);
