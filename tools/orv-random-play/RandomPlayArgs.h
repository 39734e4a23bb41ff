#pragma once
// The command line of orv-random-play, shared by the front and the two
// edition programs so that both refuse the same arguments with the same
// messages.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

struct RandomPlayArgs {
  std::string edition;
  std::string game;
  std::string newGame = "1,2,3,4,5:1";  // N,N,N,N,N:D as orv-run's --new-game takes it
  long frames = 20000;
  std::uint64_t seed = 1;
  long checkEvery = 600;  // frames between the player's own checks, on average
  long checkGap = 0;      // frames at least between two checks (0: every save of the game is checked)
};

// ParseRandomPlayArgs answers 0 when the run may start, RandomPlayHelped
// after --help, else the exit status 2 (the reason and the usage said).
inline constexpr int RandomPlayHelped = -1;

namespace random_play_args {

inline constexpr const char* Usage =
    "usage: orv-random-play --edition deluxe|standard --game DIR [--new-game N,N,N,N,N:D] [--frames N] "
    "[--seed S] [--check-every N] [--check-gap N]\n";

struct OptionValues {
  const char* option;
  const char* takes;
};
inline constexpr OptionValues Takes[] = {
    {"--edition", "deluxe or standard"},
    {"--game", "a game folder"},
    {"--new-game", "five scenario-code numbers 0-255 and a difficulty 1-3 as N,N,N,N,N:D"},
    {"--frames", "a number 1-100000000"},
    {"--seed", "a number 0-999999999999999999"},
    {"--check-every", "a number of frames 1-1000000"},
    {"--check-gap", "a number of frames 0-1000000"},
};

inline const char* TakesOf(const std::string& option) {
  for (const OptionValues& o : Takes)
    if (option == o.option) return o.takes;
  return nullptr;
}

inline bool ParseNumber(const std::string& text, long lo, long hi, long* out) {
  if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  *out = std::atol(text.c_str());
  return *out >= lo && *out <= hi;
}

inline bool NewGameOk(const std::string& text) {
  int n[6] = {};
  char tail = 0;
  if (std::sscanf(text.c_str(), "%d,%d,%d,%d,%d:%d%c", &n[0], &n[1], &n[2], &n[3], &n[4], &n[5], &tail) != 6)
    return false;
  for (int i = 0; i < 5; ++i)
    if (n[i] < 0 || n[i] > 255) return false;
  return n[5] >= 1 && n[5] <= 3;
}

inline int Refuse(const std::string& why) {
  std::fprintf(stderr, "orv-random-play: %s\n%s", why.c_str(), Usage);
  return 2;
}

}  // namespace random_play_args

inline int ParseRandomPlayArgs(int argc, char** argv, RandomPlayArgs& out) {
  using namespace random_play_args;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--help") {
      std::printf("%s", Usage);
      for (const OptionValues& o : Takes) std::printf("  %-14s %s\n", o.option, o.takes);
      return RandomPlayHelped;
    }
    const char* takes = TakesOf(option);
    if (takes == nullptr) return Refuse("unknown option " + option);
    if (i + 1 >= argc) return Refuse(option + " needs a value");
    const std::string value = argv[++i];
    const std::string refused = option + " " + value + " refused: it takes " + takes;
    long number = 0;
    if (option == "--edition") {
      if (value != "deluxe" && value != "standard") return Refuse(refused);
      out.edition = value;
    } else if (option == "--game") {
      out.game = value;
    } else if (option == "--new-game") {
      if (!NewGameOk(value)) return Refuse(refused);
      out.newGame = value;
    } else if (option == "--frames") {
      if (!ParseNumber(value, 1, 100000000, &number)) return Refuse(refused);
      out.frames = number;
    } else if (option == "--seed") {
      if (!ParseNumber(value, 0, 999999999999999999, &number)) return Refuse(refused);
      out.seed = static_cast<std::uint64_t>(number);
    } else if (option == "--check-every") {
      if (!ParseNumber(value, 1, 1000000, &number)) return Refuse(refused);
      out.checkEvery = number;
    } else if (option == "--check-gap") {
      if (!ParseNumber(value, 0, 1000000, &number)) return Refuse(refused);
      out.checkGap = number;
    }
  }
  if (out.edition.empty() || out.game.empty()) return Refuse("--edition and --game are needed");
  return 0;
}
