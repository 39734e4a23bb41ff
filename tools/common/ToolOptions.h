#pragma once
// The command line every tool reads the same way: a table of its options,
// each with what it takes (or, for a switch, what it does). --help prints the
// usage and the table on the standard output, and the tool exits with 0; an
// option refused (unknown, without its value, or with a value it does not
// take) is named with what it takes on the standard error, then the usage,
// and the tool exits with 2.

#include <cstdio>
#include <span>
#include <string>
#include <string_view>

struct ToolOption {
  std::string_view option;
  std::string_view takes;  // what its value may be; for a switch, what it does
  bool isSwitch = false;   // takes no value
};

// ToolCommandLine::Read's answer to --help: the help was printed and nothing is to
// be run (the tool exits with 0).
inline constexpr int ToolHelped = -1;
// The exit status of a refused command line.
inline constexpr int ToolRefused = 2;

class ToolCommandLine {
 public:
  // `usage`: the usage lines, each ending with a newline.
  constexpr ToolCommandLine(std::string_view tool, std::string_view usage, std::span<const ToolOption> options)
      : tool_(tool), usage_(usage), options_(options) {}

  const ToolOption* Find(std::string_view option) const {
    for (const ToolOption& o : options_)
      if (o.option == option) return &o;
    return nullptr;
  }

  // The usage, then each option with what it takes.
  void PrintHelp(std::FILE* to) const {
    std::fprintf(to, "%.*s", static_cast<int>(usage_.size()), usage_.data());
    for (const ToolOption& o : options_)
      std::fprintf(to, "  %-16.*s %.*s\n", static_cast<int>(o.option.size()), o.option.data(),
                   static_cast<int>(o.takes.size()), o.takes.data());
  }

  // Says why on the standard error, then the usage; ToolRefused.
  int Refuse(const std::string& why) const {
    std::fprintf(stderr, "%.*s: %s\n%.*s", static_cast<int>(tool_.size()), tool_.data(), why.c_str(),
                 static_cast<int>(usage_.size()), usage_.data());
    return ToolRefused;
  }

  // A value refused: for what the option takes, or for the reason given.
  int RefuseValue(std::string_view option, std::string_view value, const std::string& why = {}) const {
    const ToolOption* o = Find(option);
    const std::string said = why.empty() && o != nullptr ? "it takes " + std::string(o->takes) : why;
    return Refuse(std::string(option) + " " + std::string(value) + " refused: " + said);
  }

  // An option the command line needs and lacks.
  int RefuseMissing(std::string_view option) const {
    const ToolOption* o = Find(option);
    return Refuse(std::string(option) + " is needed" + (o != nullptr ? ": " + std::string(o->takes) : ""));
  }

  // Reads argv[1..]: --help prints the help (ToolHelped); an unknown option or
  // one without its value is refused; every other goes to `take(option,
  // value, why)` (a switch's value empty), false when it refuses the value:
  // for `why` when it says one, else for what the option takes. 0 when every
  // option was taken, else ToolRefused.
  template <class Take>
  int Read(int argc, char** argv, Take take) const {
    for (int i = 1; i < argc; ++i) {
      const std::string a = argv[i];
      if (a == "--help") {
        PrintHelp(stdout);
        return ToolHelped;
      }
      const ToolOption* o = Find(a);
      if (o == nullptr) return Refuse("unknown option " + a);
      std::string value;
      if (!o->isSwitch) {
        if (i + 1 >= argc) return Refuse(a + " needs a value: " + std::string(o->takes));
        value = argv[++i];
      }
      std::string why;
      if (!take(a, value, why)) return RefuseValue(a, value, why);
    }
    return 0;
  }

 private:
  std::string_view tool_;
  std::string_view usage_;
  std::span<const ToolOption> options_;
};

// The exit status of a tool for Read's answer: 0 after --help.
inline int ToolExitStatus(int read) { return read == ToolHelped ? 0 : read; }
