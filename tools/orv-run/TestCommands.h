#pragma once
// The test commands a headless input script may carry ("<frame> test
// <command>"), which only orv-run-test-<edition> carries out: the programs
// hold none of them. Each is one row of TestCommandTable: its name, its
// arguments as the README's line shows them, what its numbers may be and
// its handler. The README's list of test instruments shows the same rows.
//
// A command that cannot be carried out is said on the standard error, with
// the reason or the arguments it takes, and changes nothing.

#include <span>
#include <sstream>
#include <string>
#include <string_view>

// Why a command was not carried out: null when it was; TestCommandMisread
// when its words do not read as its arguments (the line is then refused with
// the arguments it takes).
using TestCommandRefusal = const char*;
inline constexpr TestCommandRefusal TestCommandMisread = "";

struct TestCommand {
  std::string_view name;
  // As the README's line shows them after the name; the forms of a command
  // that has several are apart by " | ".
  std::string_view arguments;
  // What the numbers may be, said when a line is refused ("" when the
  // arguments say it all).
  std::string_view takes;
  // Carries the command out from the words after its name.
  TestCommandRefusal (*run)(std::istringstream& words);
};

extern const std::span<const TestCommand> TestCommandTable;

// Carries out one command line (the script's line after "test").
void RunTestCommand(const std::string& line);
