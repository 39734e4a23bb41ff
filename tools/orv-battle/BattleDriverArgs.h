#pragma once
// The command line of orv-battle, shared by the front and the two edition
// programs so that both refuse the same arguments with the same messages.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

// --gift not given: the hero stays as the new game made him.
inline constexpr int NoGiftChosen = -1;

struct BattleDriverArgs {
  std::string edition;
  std::string game;
  int code[5] = {0, 0, 0, 0, 0};
  int difficulty = 1;
  int place = 0;  // 0 world map, 1 town, 2 dungeon
  int kind = 0;
  int battles = 1;
  int first = 0;  // the number of the first battle (a listed one fought again alone)
  std::uint64_t seed = 0;
  int partyLevel = 0;  // 0 keeps the scenario's party; else five members at that level
  bool fullGroups = false;  // groups filled up to five with copies of their leader
  bool magic = true;        // false: no template and no character holds a spell
  bool frames = false;      // each battle's line also gives the frames it took
  int messageSpeed = 4;     // the battle message speed; 0 waits for the player's key
  bool guard = false;       // every member but the leader stands guarding the leader
  int chain = 0;  // 0: each battle alone; else each of the battles is a chain of that many, one after another
  // The summoning's choice the hero is built with (deluxe): 0 declined, 1-4
  // the gifts in the order of its menu.
  int gift = NoGiftChosen;
};


namespace battle_args {
inline bool ParseCode(const std::string& text, int code[5]) {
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

inline bool ParseInt(const std::string& text, long lo, long hi, long* out) {
  if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  *out = std::atol(text.c_str());
  return *out >= lo && *out <= hi;
}

// What each option takes, said when its value is refused.
struct OptionValues {
  const char* option;
  const char* takes;
};
inline constexpr OptionValues Takes[] = {
    {"--edition", "deluxe or standard"},
    {"--game", "a game folder"},
    {"--code", "five numbers 0-99 as N,N,N,N,N"},
    {"--difficulty", "1, 2 or 3"},
    {"--place", "world, town or dungeon"},
    {"--kind", "a battle kind: 0-5, 8-10 or 16 (6 is a map scene's battle, set up only by an event's script; 7 fights "
               "no battle)"},
    {"--battles", "a number 1-10000000"},
    {"--seed", "a number 0-999999999999999999"},
    {"--party-level", "a level 1-99"},
    {"--full-groups", "0 or 1"},
    {"--magic", "0 or 1"},
    {"--frames", "0 or 1"},
    {"--message-speed", "a speed 0-4"},
    {"--guard", "0 or 1"},
    {"--first", "a number 0-10000000"},
    {"--chain", "a number 1-100"},
    {"--gift", "0 (the summoning's gift declined), or in the deluxe edition a gift 1-4 in the order of its "
               "menu"},
};

inline void PrintUsage(std::FILE* to) {
  std::fprintf(to,
               "usage: orv-battle --edition deluxe|standard --game DIR --code N,N,N,N,N --difficulty D "
               "--place world|town|dungeon --kind K --battles N --seed S [--party-level L] [--full-groups 0|1] "
               "[--magic 0|1] [--first N] [--frames 0|1] [--message-speed 0-4] [--guard 0|1] [--chain N] [--gift 0-4]\n");
}

inline int Usage() {
  PrintUsage(stderr);
  return 2;
}

// Says which option was refused and why, then the usage line.
inline int Refuse(const std::string& option, const std::string* value) {
  const char* takes = nullptr;
  for (const OptionValues& o : Takes)
    if (option == o.option) takes = o.takes;
  if (takes == nullptr) std::fprintf(stderr, "orv-battle: unknown option %s\n", option.c_str());
  else if (value == nullptr) std::fprintf(stderr, "orv-battle: %s needs a value: %s\n", option.c_str(), takes);
  else std::fprintf(stderr, "orv-battle: %s %s refused: it takes %s\n", option.c_str(), value->c_str(), takes);
  return Usage();
}
}  // namespace battle_args

// ParseBattleDriverArgs's answer to --help: the usage was printed, nothing
// is to be run (the program exits with 0).
inline constexpr int BattleDriverHelped = -1;

// Parses the command line; 0 when good, BattleDriverHelped after --help (the
// usage on the standard output), else the exit code after a message.
inline int ParseBattleDriverArgs(int argc, char** argv, BattleDriverArgs& args) {
  bool code = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help") {
      battle_args::PrintUsage(stdout);
      for (const battle_args::OptionValues& o : battle_args::Takes) std::printf("  %-16s %s\n", o.option, o.takes);
      return BattleDriverHelped;
    }
    if (i + 1 >= argc) return battle_args::Refuse(a, nullptr);
    const std::string v = argv[++i];
    long n = 0;
    if (a == "--edition" && (v == "deluxe" || v == "standard")) args.edition = v;
    else if (a == "--game") args.game = v;
    else if (a == "--code" && battle_args::ParseCode(v, args.code)) code = true;
    else if (a == "--difficulty" && battle_args::ParseInt(v, 1, 3, &n)) args.difficulty = static_cast<int>(n);
    else if (a == "--place" && (v == "world" || v == "town" || v == "dungeon"))
      args.place = v == "world" ? 0 : v == "town" ? 1 : 2;
    else if (a == "--kind" && battle_args::ParseInt(v, 0, 16, &n) && n != 6 && n != 7 && (n < 11 || n > 15))
      args.kind = static_cast<int>(n);  // 6 needs a scene's script, 7 fights nothing, 11-15 are no kinds
    else if (a == "--battles" && battle_args::ParseInt(v, 1, 10000000, &n)) args.battles = static_cast<int>(n);
    else if (a == "--seed" && battle_args::ParseInt(v, 0, 999999999999999999L, &n)) args.seed = static_cast<std::uint64_t>(n);
    else if (a == "--party-level" && battle_args::ParseInt(v, 1, 99, &n)) args.partyLevel = static_cast<int>(n);
    else if (a == "--full-groups" && (v == "0" || v == "1")) args.fullGroups = v == "1";
    else if (a == "--magic" && (v == "0" || v == "1")) args.magic = v == "1";
    else if (a == "--frames" && (v == "0" || v == "1")) args.frames = v == "1";
    else if (a == "--message-speed" && battle_args::ParseInt(v, 0, 4, &n)) args.messageSpeed = static_cast<int>(n);
    else if (a == "--guard" && (v == "0" || v == "1")) args.guard = v == "1";
    else if (a == "--first" && battle_args::ParseInt(v, 0, 10000000, &n)) args.first = static_cast<int>(n);
    else if (a == "--chain" && battle_args::ParseInt(v, 1, 100, &n)) args.chain = static_cast<int>(n);
    else if (a == "--gift" && battle_args::ParseInt(v, 0, 4, &n)) args.gift = static_cast<int>(n);
    else return battle_args::Refuse(a, &v);
  }
  // Only the deluxe edition summons its hero; declining is what every
  // standard hero does.
  if (args.edition == "standard" && args.gift > 0) {
    const std::string v = std::to_string(args.gift);
    return battle_args::Refuse("--gift", &v);
  }
  if (args.edition.empty() || args.game.empty() || !code) {
    std::fprintf(stderr, "orv-battle: --edition, --game and --code are needed\n");
    return battle_args::Usage();
  }
  // A chain's battles are numbered on from the chains before it.
  if (args.chain > 0 && (static_cast<long long>(args.first) + args.battles) * args.chain > 10000000LL) {
    std::fprintf(stderr, "orv-battle: --first plus --battles, times --chain, must stay within 10000000\n");
    return battle_args::Usage();
  }
  return 0;
}

