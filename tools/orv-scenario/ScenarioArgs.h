#pragma once
// The command line of orv-scenario, shared by the front and the two edition
// programs so that both refuse the same arguments with the same messages.

#include <cstdio>
#include <cstdlib>
#include <string>

struct ScenarioArgs {
  std::string edition;
  std::string game;
  std::string maps;
  int code[5] = {0, 0, 0, 0, 0};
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

inline int ScenarioUsage() {
  std::fprintf(stderr,
               "usage: orv-scenario --edition deluxe|standard --game DIR --code N,N,N,N,N --difficulty D "
               "[--maps DIR] [--options N] [--hero NAME] [--save-slot N] [--cells D,F] [--ending] [--allow-missing]\n"
               "       orv-scenario --edition deluxe|standard --game DIR --load-slot N [--maps DIR] [--ending] "
               "[--allow-missing]\n");
  return 2;
}

// Reads "N,N,N,N,N" with every N a whole number 0-99.
inline bool ParseScenarioCode(const std::string& text, int code[5]) {
  std::size_t pos = 0;
  for (int i = 0; i < 5; ++i) {
    const std::size_t end = text.find(',', pos);
    const std::string part = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    if (part.empty() || part.size() > 2 || part.find_first_not_of("0123456789") != std::string::npos) return false;
    code[i] = std::atoi(part.c_str());
    if ((i < 4) != (end != std::string::npos)) return false;
    pos = end + 1;
  }
  return true;
}

// A slot number: 0-7, or a checkpoint 50-57; -1 for anything else.
inline int ParseSlotNumber(const std::string& text) {
  if (text.empty() || text.size() > 2 || text.find_first_not_of("0123456789") != std::string::npos) return -1;
  const int n = std::atoi(text.c_str());
  return n < 8 || (n >= 50 && n < 58) ? n : -1;
}

// 0 when the arguments are good; otherwise the exit code after a message.
inline int ParseScenarioArgs(int argc, char** argv, ScenarioArgs& args) {
  std::string code, difficulty, options = "0", saveSlot, loadSlot, cells;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--ending") {
      args.ending = true;
      continue;
    }
    if (a == "--allow-missing") {
      args.allowMissing = true;
      continue;
    }
    const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
    if (v == nullptr) return ScenarioUsage();
    if (a == "--edition") args.edition = v;
    else if (a == "--game") args.game = v;
    else if (a == "--maps") args.maps = v;
    else if (a == "--code") code = v;
    else if (a == "--difficulty") difficulty = v;
    else if (a == "--hero") args.hero = v;
    else if (a == "--options") options = v;
    else if (a == "--save-slot") saveSlot = v;
    else if (a == "--load-slot") loadSlot = v;
    else if (a == "--cells") cells = v;
    else return ScenarioUsage();
    ++i;
  }
  if (!cells.empty()) {
    const std::size_t comma = cells.find(',');
    const std::string d = cells.substr(0, comma);
    const std::string f = comma == std::string::npos ? "" : cells.substr(comma + 1);
    const auto number = [](const std::string& t) {
      return !t.empty() && t.size() <= 3 && t.find_first_not_of("0123456789") == std::string::npos;
    };
    if (!number(d) || !number(f)) {
      std::fprintf(stderr, "orv-scenario: --cells takes a dungeon and a floor as D,F, not \"%s\"\n", cells.c_str());
      return 2;
    }
    args.cellsDungeon = std::atoi(d.c_str());
    args.cellsFloor = std::atoi(f.c_str());
  }
  if (!saveSlot.empty() && (args.saveSlot = ParseSlotNumber(saveSlot)) < 0) {
    std::fprintf(stderr, "orv-scenario: the slot must be 0-7 or 50-57, not \"%s\"\n", saveSlot.c_str());
    return 2;
  }
  if (!loadSlot.empty()) {
    if ((args.loadSlot = ParseSlotNumber(loadSlot)) < 0) {
      std::fprintf(stderr, "orv-scenario: the slot must be 0-7 or 50-57, not \"%s\"\n", loadSlot.c_str());
      return 2;
    }
    if (!saveSlot.empty() || !code.empty() || !difficulty.empty()) return ScenarioUsage();
    const bool known = args.edition == "deluxe" || args.edition == "standard";
    return !known || args.game.empty() ? ScenarioUsage() : 0;
  }
  if ((args.edition != "deluxe" && args.edition != "standard") || args.game.empty() || code.empty() ||
      difficulty.empty())
    return ScenarioUsage();
  if (!ParseScenarioCode(code, args.code)) {
    std::fprintf(stderr, "orv-scenario: the code must be five numbers 0-99 separated by commas, not \"%s\"\n",
                 code.c_str());
    return 2;
  }
  if (difficulty != "1" && difficulty != "2" && difficulty != "3") {
    std::fprintf(stderr, "orv-scenario: the difficulty must be 1, 2 or 3, not \"%s\"\n", difficulty.c_str());
    return 2;
  }
  args.difficulty = difficulty[0] - '0';
  if (options.empty() || options.size() > 9 || options.find_first_not_of("0123456789") != std::string::npos) {
    std::fprintf(stderr, "orv-scenario: the options must be a whole number, not \"%s\"\n", options.c_str());
    return 2;
  }
  args.options = std::atoi(options.c_str());
  return 0;
}
