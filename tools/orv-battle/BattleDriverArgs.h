#pragma once
// The command line of orv-battle, shared by the front and the two edition
// programs so that both refuse the same arguments with the same messages.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "../common/ToolOptions.h"
#include "world/records/ScenarioCode.h"

// --gift not given: the hero stays as the new game made him.
inline constexpr int NoGiftChosen = -1;

struct BattleDriverArgs {
  std::string edition;
  std::string game;
  int code[ScenarioCodeNumbers] = {};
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
inline bool ParseInt(const std::string& text, long lo, long hi, long* out) {
  if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  *out = std::atol(text.c_str());
  return *out >= lo && *out <= hi;
}

inline constexpr std::string_view Usage =
    "usage: orv-battle --edition deluxe|standard --game DIR --code N,N,N,N,N --difficulty D "
    "--place world|town|dungeon --kind K --battles N --seed S [--party-level L] [--full-groups 0|1] "
    "[--magic 0|1] [--first N] [--frames 0|1] [--message-speed 0-4] [--guard 0|1] [--chain N] [--gift 0-4]\n";

inline constexpr ToolOption Options[] = {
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

inline constexpr ToolCommandLine Line("orv-battle", Usage, Options);

// Takes one option's value into `args`; false when it is not what the
// option takes.
inline bool Take(const std::string& a, const std::string& v, BattleDriverArgs& args, bool& code) {
  long n = 0;
  if (a == "--edition" && (v == "deluxe" || v == "standard")) args.edition = v;
  else if (a == "--game") args.game = v;
  else if (a == "--code" && ReadScenarioCode(v, args.code)) code = true;
  else if (a == "--difficulty" && ParseInt(v, LowestDifficulty, HighestDifficulty, &n)) args.difficulty = static_cast<int>(n);
  else if (a == "--place" && (v == "world" || v == "town" || v == "dungeon"))
    args.place = v == "world" ? 0 : v == "town" ? 1 : 2;
  else if (a == "--kind" && ParseInt(v, 0, 16, &n) && n != 6 && n != 7 && (n < 11 || n > 15))
    args.kind = static_cast<int>(n);  // 6 needs a scene's script, 7 fights nothing, 11-15 are no kinds
  else if (a == "--battles" && ParseInt(v, 1, 10000000, &n)) args.battles = static_cast<int>(n);
  else if (a == "--seed" && ParseInt(v, 0, 999999999999999999L, &n)) args.seed = static_cast<std::uint64_t>(n);
  else if (a == "--party-level" && ParseInt(v, 1, 99, &n)) args.partyLevel = static_cast<int>(n);
  else if (a == "--full-groups" && (v == "0" || v == "1")) args.fullGroups = v == "1";
  else if (a == "--magic" && (v == "0" || v == "1")) args.magic = v == "1";
  else if (a == "--frames" && (v == "0" || v == "1")) args.frames = v == "1";
  else if (a == "--message-speed" && ParseInt(v, 0, 4, &n)) args.messageSpeed = static_cast<int>(n);
  else if (a == "--guard" && (v == "0" || v == "1")) args.guard = v == "1";
  else if (a == "--first" && ParseInt(v, 0, 10000000, &n)) args.first = static_cast<int>(n);
  else if (a == "--chain" && ParseInt(v, 1, 100, &n)) args.chain = static_cast<int>(n);
  else if (a == "--gift" && ParseInt(v, 0, 4, &n)) args.gift = static_cast<int>(n);
  else return false;
  return true;
}
}  // namespace battle_args

// Parses the command line; 0 when good, ToolHelped after --help (the help
// on the standard output), else the exit code after a message.
inline int ParseBattleDriverArgs(int argc, char** argv, BattleDriverArgs& args) {
  const ToolCommandLine& line = battle_args::Line;
  bool code = false;
  const int read = line.Read(argc, argv, [&](const std::string& a, const std::string& v, std::string&) {
    return battle_args::Take(a, v, args, code);
  });
  if (read != 0) return read;
  // Only the deluxe edition summons its hero; declining is what every
  // standard hero does.
  if (args.edition == "standard" && args.gift > 0) return line.RefuseValue("--gift", std::to_string(args.gift));
  if (args.edition.empty() || args.game.empty() || !code) return line.Refuse("--edition, --game and --code are needed");
  // A chain's battles are numbered on from the chains before it.
  if (args.chain > 0 && (static_cast<long long>(args.first) + args.battles) * args.chain > 10000000LL)
    return line.Refuse("--first plus --battles, times --chain, must stay within 10000000");
  return 0;
}
