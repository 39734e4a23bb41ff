#pragma once
// The command line of orv-scenario, shared by the front and the two edition
// programs so that both refuse the same arguments with the same messages.

#include <cstdlib>
#include <string>

#include "../common/ToolOptions.h"
#include "world/records/ScenarioCode.h"

struct ScenarioArgs {
  std::string edition;
  std::string game;
  std::string maps;
  int code[ScenarioCodeNumbers] = {};
  int difficulty = 0;
  std::string hero;  // the slot's hero name (UTF-8); empty: the stand-in's
  int options = 0;  // the scenario slot's option bits
  int saveSlot = -1;  // saves the made scenario into this slot
  int loadSlot = -1;  // loads this slot instead of making a scenario
  bool ending = false;  // also print the ending, composed after everything else
  bool allowMissing = false;  // dump even when data tables are missing
  int cellsDungeon = -1;  // --cells D,F: list the special cells of floor F of dungeon D
  int cellsFloor = -1;
};

namespace scenario_args {

inline constexpr std::string_view Usage =
    "usage: orv-scenario --edition deluxe|standard --game DIR --code N,N,N,N,N --difficulty D "
    "[--maps DIR] [--options N] [--hero NAME] [--save-slot N] [--cells D,F] [--ending] [--allow-missing]\n"
    "       orv-scenario --edition deluxe|standard --game DIR --load-slot N [--maps DIR] [--cells D,F] [--ending] "
    "[--allow-missing]\n";

inline constexpr ToolOption Options[] = {
    {"--edition", "deluxe or standard"},
    {"--game", "a game folder"},
    {"--code", "five numbers 0-99 as N,N,N,N,N"},
    {"--difficulty", "1, 2 or 3"},
    {"--maps", "an existing folder the map pictures are written into"},
    {"--options", "the slot's option bits, a whole number 0-999999999 (8: the exploration scrolls)"},
    {"--hero", "the hero's name (UTF-8)"},
    {"--save-slot", "a slot 0-7, or a checkpoint 50-57"},
    {"--load-slot", "a slot 0-7, or a checkpoint 50-57"},
    {"--cells", "a dungeon and its floor as D,F"},
    {"--ending", "adds the ending composed from the scenario", true},
    {"--allow-missing", "dumps even when data tables cannot be read", true},
};

inline constexpr ToolCommandLine Line("orv-scenario", Usage, Options);

// A whole number of 1 to `digits` digits.
inline bool ReadWhole(const std::string& text, std::size_t digits, int& value) {
  if (text.empty() || text.size() > digits || text.find_first_not_of("0123456789") != std::string::npos) return false;
  value = std::atoi(text.c_str());
  return true;
}

// A slot number: 0-7, or a checkpoint 50-57; -1 for anything else.
inline int ParseSlotNumber(const std::string& text) {
  int n = 0;
  return ReadWhole(text, 2, n) && (n < 8 || (n >= 50 && n < 58)) ? n : -1;
}

// "D,F": a dungeon and a floor.
inline bool ReadCells(const std::string& text, int& dungeon, int& floor) {
  const std::size_t comma = text.find(',');
  return comma != std::string::npos && ReadWhole(text.substr(0, comma), 3, dungeon) &&
         ReadWhole(text.substr(comma + 1), 3, floor);
}

// Takes one option's value into `args`; false when it is not what the
// option takes.
inline bool Take(const std::string& a, const std::string& v, ScenarioArgs& args, bool& code, bool& difficulty) {
  if (a == "--edition") args.edition = v;
  else if (a == "--game") args.game = v;
  else if (a == "--maps") args.maps = v;
  else if (a == "--code") return code = ReadScenarioCode(v, args.code);
  else if (a == "--difficulty")
    return difficulty = ReadCodeNumber(v, HighestDifficulty, args.difficulty) && args.difficulty >= LowestDifficulty;
  else if (a == "--hero") args.hero = v;
  else if (a == "--options") return ReadWhole(v, 9, args.options);
  else if (a == "--save-slot") return (args.saveSlot = ParseSlotNumber(v)) >= 0;
  else if (a == "--load-slot") return (args.loadSlot = ParseSlotNumber(v)) >= 0;
  else if (a == "--cells") return ReadCells(v, args.cellsDungeon, args.cellsFloor);
  else if (a == "--ending") args.ending = true;
  else if (a == "--allow-missing") args.allowMissing = true;
  return true;
}

}  // namespace scenario_args

// 0 when the arguments are good; ToolHelped after --help (the help on the
// standard output); otherwise the exit code after a message.
inline int ParseScenarioArgs(int argc, char** argv, ScenarioArgs& args) {
  const ToolCommandLine& line = scenario_args::Line;
  bool code = false, difficulty = false;
  const int read = line.Read(argc, argv, [&](const std::string& a, const std::string& v, std::string&) {
    return scenario_args::Take(a, v, args, code, difficulty);
  });
  if (read != 0) return read;
  if (args.edition.empty()) return line.RefuseMissing("--edition");
  if (args.edition != "deluxe" && args.edition != "standard") return line.RefuseValue("--edition", args.edition);
  if (args.game.empty()) return line.RefuseMissing("--game");
  if (args.loadSlot >= 0) {
    if (args.saveSlot >= 0 || code || difficulty)
      return line.Refuse("--load-slot makes no scenario: it goes without --code, --difficulty and --save-slot");
    return 0;
  }
  if (!code) return line.RefuseMissing("--code");
  if (!difficulty) return line.RefuseMissing("--difficulty");
  return 0;
}
