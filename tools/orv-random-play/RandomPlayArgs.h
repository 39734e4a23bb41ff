#pragma once
// The command line of orv-random-play, shared by the front and the two
// edition programs so that both refuse the same arguments with the same
// messages.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "../common/ToolOptions.h"
#include "world/records/ScenarioCode.h"

struct RandomPlayArgs {
  std::string edition;
  std::string game;
  std::string newGame = "1,2,3,4,5:1";  // N,N,N,N,N:D as orv-run's --new-game takes it
  long frames = 20000;
  std::uint64_t seed = 1;
  long checkEvery = 600;  // frames between the player's own checks, on average
  long checkGap = 0;      // frames at least between two checks (0: every save of the game is checked)
};

namespace random_play_args {

inline constexpr std::string_view Usage =
    "usage: orv-random-play --edition deluxe|standard --game DIR [--new-game N,N,N,N,N:D] [--frames N] "
    "[--seed S] [--check-every N] [--check-gap N]\n";

inline constexpr ToolOption Options[] = {
    {"--edition", "deluxe or standard"},
    {"--game", "a game folder"},
    {"--new-game", "five numbers 0-99 and a difficulty 1-3 as N,N,N,N,N:D"},
    {"--frames", "a number 1-100000000"},
    {"--seed", "a number 0-999999999999999999"},
    {"--check-every", "a number of frames 1-1000000"},
    {"--check-gap", "a number of frames 0-1000000"},
};

inline constexpr ToolCommandLine Line("orv-random-play", Usage, Options);

inline bool ParseNumber(const std::string& text, long lo, long hi, long* out) {
  if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  *out = std::atol(text.c_str());
  return *out >= lo && *out <= hi;
}

// Takes one option's value into `args`; false when it is not what the
// option takes.
inline bool Take(const std::string& a, const std::string& v, RandomPlayArgs& args) {
  long n = 0;
  int code[ScenarioCodeNumbers] = {};
  int difficulty = 0;
  if (a == "--edition" && (v == "deluxe" || v == "standard")) args.edition = v;
  else if (a == "--game") args.game = v;
  else if (a == "--new-game" && ReadNewGameText(v, code, difficulty)) args.newGame = v;
  else if (a == "--frames" && ParseNumber(v, 1, 100000000, &n)) args.frames = n;
  else if (a == "--seed" && ParseNumber(v, 0, 999999999999999999L, &n)) args.seed = static_cast<std::uint64_t>(n);
  else if (a == "--check-every" && ParseNumber(v, 1, 1000000, &n)) args.checkEvery = n;
  else if (a == "--check-gap" && ParseNumber(v, 0, 1000000, &n)) args.checkGap = n;
  else return false;
  return true;
}

}  // namespace random_play_args

// Parses the command line; 0 when the run may start, ToolHelped after
// --help (the help on the standard output), else ToolRefused after the
// reason and the usage.
inline int ParseRandomPlayArgs(int argc, char** argv, RandomPlayArgs& args) {
  const ToolCommandLine& line = random_play_args::Line;
  const int read = line.Read(argc, argv, [&](const std::string& a, const std::string& v, std::string&) {
    return random_play_args::Take(a, v, args);
  });
  if (read != 0) return read;
  if (args.edition.empty() || args.game.empty()) return line.Refuse("--edition and --game are needed");
  return 0;
}
