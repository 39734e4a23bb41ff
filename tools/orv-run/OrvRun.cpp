// orv-run: runs one edition's program headless in a game folder.
//
//   orv-run --edition deluxe|standard --game DIR [--frames N] [--input SCRIPT]
//           [--shot FRAME:FILE.png ...] [--new-game N,N,N,N,N:D]
//           [--battle KIND|meet,PLACE[,TEMPLATE|cN[:V]] [--party T,..] [--items R,..] [--carry R,..]
//            [--battle-frame N]]
//           [--no-encounters] [--prologue]
//
// --new-game starts a new game at once, with no opening, menu or
// introduction: the scenario of the five scenario-code numbers (0-255) and
// the difficulty (1-3) is made in slot 1, saved and loaded, and play starts;
// a new game that cannot start ends the program at once with exit status 4,
// saying why.
// --no-encounters keeps wandering groups from appearing on the field, so
// that a scripted walk meets nothing on its way. A new game started so skips
// the deluxe edition's summoning prologue unless --prologue is given.
//
// --battle (with --new-game) is a battle test start: once the game is made
// the party is put at the world start (PLACE world), the first town's gate
// (town) or dungeon 0's stairs (dungeon), the companions of the templates
// of --party join and the item rows of --items are added (those of --carry
// are carried by the first companion: scrolls in its scroll slots, other
// rows in its item slots); then a group is made (of the monster TEMPLATE
// when given, or character N alone with cN, its liking of every other
// character made V first with cN:V) and the field's fight protocol
// runs a battle of kind KIND (0-5, 8-10 or 16) on its own, or with "meet" the meeting
// protocol; the request's outputs are printed and the program ends.
// --battle-frame holds that start until frame N, so that a script can act in
// the field first. The battle test start is not in the programs: for it
// orv-run runs orv-run-battle-<edition>, the program built with it.
//
// The program's real start-up and frame loop run with DIR as the working
// folder, on the headless backend: no window, a virtual clock so frames run
// back to back, the input script's events delivered at their frames, and the
// chosen frames written as PNG. It ends after N frames (as if the window were
// closed) or when the program quits, and exits with the program's exit code.
//
// The tool's own failures come first: a bad option or an input script with a
// line it cannot read stops the run before it starts (exit 2, naming the
// file, line and reason); a shot whose frame the run never reached is an
// error (exit 3, naming it) when the program itself ended well.

#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../common/SelfFolder.h"
#include "platform/HeadlessScript.h"

namespace {

pid_t g_child = -1;

// A run that is told to stop passes the signal on to the program.
void ForwardSignal(int sig) {
  if (g_child > 0) kill(g_child, sig);
}

int Usage() {
  std::fprintf(stderr,
               "usage: orv-run --edition deluxe|standard --game DIR [--frames N] [--input SCRIPT] "
               "[--shot FRAME:FILE.png ...] [--new-game N,N,N,N,N:D] "
               "[--battle KIND|meet,PLACE[,TEMPLATE|cN[:V]] [--party T,..] [--items R,..] [--carry R,..] [--battle-frame N]] "
               "[--no-encounters] [--prologue]\n");
  return 2;
}

// What each option with a value takes, said when its value is refused.
struct OptionValues {
  const char* option;
  const char* takes;
};
constexpr OptionValues kTakes[] = {
    {"--edition", "deluxe or standard"},
    {"--game", "a game folder"},
    {"--frames", "a number of frames 0-2147483647"},
    {"--input", "an input script"},
    {"--shot", "FRAME:FILE.png, the frame a number 0-2147483647"},
    {"--new-game", "five numbers 0-255 and a difficulty 1-3 as N,N,N,N,N:D"},
    {"--battle", "KIND|meet,PLACE[,TEMPLATE|cN[:V]]"},
    {"--party", "template numbers 0-999 as T,T,..."},
    {"--items", "item rows 0-999 as R,R,..."},
    {"--carry", "item rows 0-999 as R,R,..."},
    {"--battle-frame", "a frame 1-1000000"},
};

const char* TakesOf(const std::string& option) {
  for (const OptionValues& o : kTakes)
    if (option == o.option) return o.takes;
  return nullptr;
}

// Says what was refused and why, then the usage line.
int Refuse(const std::string& why) {
  std::fprintf(stderr, "orv-run: %s\n", why.c_str());
  return Usage();
}

// A value refused for what the option takes, or for the reason given.
int RefuseValue(const std::string& option, const std::string& value, const std::string& why = {}) {
  return Refuse(option + " " + value + " refused: " + (why.empty() ? "it takes " + std::string(TakesOf(option)) : why));
}

std::string Absolute(const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  char cwd[PATH_MAX];
  if (getcwd(cwd, sizeof cwd) == nullptr) return path;
  return std::string(cwd) + "/" + path;
}

// A whole decimal number from `text`, within [low, high].
bool ParseNumber(const char* text, long low, long high, long& value) {
  if (text == nullptr || *text == '\0') return false;
  char* end = nullptr;
  errno = 0;
  value = std::strtol(text, &end, 10);
  return errno == 0 && *end == '\0' && value >= low && value <= high;
}

// Reads and checks the input script; false (said on stderr) when it cannot be used.
bool CheckScript(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "orv-run: cannot read the input script %s\n", path.c_str());
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::vector<plat::ScriptedEvent> events;
  std::string error;
  if (!plat::ParseInputScript(text.str(), events, error)) {
    std::fprintf(stderr, "orv-run: %s: %s\n", path.c_str(), error.c_str());
    return false;
  }
  return true;
}

// "N,N,..." of whole numbers 0-999 (or empty).
bool NumberListOk(const std::string& text) {
  if (text.empty()) return true;
  std::size_t pos = 0;
  for (;;) {
    const std::size_t end = text.find(',', pos);
    const std::string part = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    long n = 0;
    if (!ParseNumber(part.c_str(), 0, 999, n)) return false;
    if (end == std::string::npos) return true;
    pos = end + 1;
  }
}

// KIND|meet,PLACE[,TEMPLATE]: a battle kind that starts on its own (0-5, 8-10
// or 16: 6 is a map scene's battle that only an event's script sets up, 7
// fights none), a place of world, town or dungeon, and a template number.
// Why the text is none; empty when it is one.
std::string BattleSpecFault(const std::string& text) {
  const std::size_t c1 = text.find(',');
  if (c1 == std::string::npos) return "it takes KIND|meet,PLACE[,TEMPLATE|cN[:V]]: a kind and a place at least";
  const std::string kind = text.substr(0, c1);
  const std::size_t c2 = text.find(',', c1 + 1);
  const std::string place = text.substr(c1 + 1, c2 == std::string::npos ? std::string::npos : c2 - c1 - 1);
  constexpr const char* kKinds = "the kinds that start on their own are 0-5, 8-10 and 16, or meet for a meeting";
  long n = 0;
  if (kind != "meet") {
    if (!ParseNumber(kind.c_str(), 0, 16, n) || (n > 10 && n < 16)) return kind + " is no battle kind: " + kKinds;
    if (n == 6) return "6 is a map scene's battle, set up only by an event's script: " + std::string(kKinds);
    if (n == 7) return "7 fights no battle: " + std::string(kKinds);
  }
  if (place != "world" && place != "town" && place != "dungeon")
    return "the place " + place + " is none of world, town and dungeon";
  if (c2 == std::string::npos) return {};
  // A character met: only with the meeting.
  const std::string who = text.substr(c2 + 1);
  if (!who.empty() && who[0] == 'c') {
    const std::size_t colon = who.find(':');
    const std::string id = who.substr(1, colon == std::string::npos ? std::string::npos : colon - 1);
    if (kind != "meet") return "a character cN is met only by meet";
    if (!ParseNumber(id.c_str(), 0, 255, n)) return "the character " + who + " is not cN with N 0-255";
    if (colon != std::string::npos && !ParseNumber(who.c_str() + colon + 1, 0, 200, n))
      return "the liking of " + who + " is not 0-200";
    return {};
  }
  return ParseNumber(who.c_str(), 0, 399, n) ? std::string() : "the template " + who + " is not a number 0-399";
}

struct Shot {
  long frame = 0;
  std::string file;
};

}  // namespace

int main(int argc, char** argv) {
  std::string edition, game, input, newGame, battle, party, items, carry, battleFrame;
  bool noEncounters = false;
  bool prologue = false;
  long frames = 0;
  std::vector<std::string> shotArgs;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--no-encounters") {
      noEncounters = true;
      continue;
    }
    if (a == "--prologue") {
      prologue = true;
      continue;
    }
    const char* takes = TakesOf(a);
    if (takes == nullptr) return Refuse("unknown option " + a);
    if (i + 1 >= argc) return Refuse(a + " needs a value: " + takes);
    const std::string v = argv[++i];
    if (a == "--edition") edition = v;
    else if (a == "--game") game = v;
    else if (a == "--frames") {
      if (!ParseNumber(v.c_str(), 0, INT_MAX, frames)) return RefuseValue(a, v);
    }
    else if (a == "--input") input = v;
    else if (a == "--shot") shotArgs.push_back(v);
    else if (a == "--new-game") newGame = v;
    else if (a == "--battle") battle = v;
    else if (a == "--party") party = v;
    else if (a == "--items") items = v;
    else if (a == "--carry") carry = v;
    else if (a == "--battle-frame") battleFrame = v;
  }
  if (edition != "deluxe" && edition != "standard") {
    if (edition.empty()) return Refuse("--edition is needed: " + std::string(TakesOf("--edition")));
    return RefuseValue("--edition", edition);
  }
  if (game.empty()) return Refuse("--game is needed: a game folder");
  if (!input.empty() && !CheckScript(input)) return 2;

  // A battle test start runs the edition's program built with it.
  const std::string program =
      SelfFolder() + (!battle.empty() ? "/orv-run-battle-" + edition : edition == "deluxe" ? "/OrvDeluxe" : "/OrvStandard");
  if (access(program.c_str(), X_OK) != 0) {
    std::fprintf(stderr, "orv-run: %s not found\n", program.c_str());
    return 2;
  }
  std::string shotList;
  std::vector<Shot> shots;
  for (const std::string& arg : shotArgs) {
    const std::size_t colon = arg.find(':');
    Shot shot;
    if (colon == std::string::npos || colon + 1 == arg.size() ||
        !ParseNumber(arg.substr(0, colon).c_str(), 0, INT_MAX, shot.frame))
      return RefuseValue("--shot", arg);
    shot.file = Absolute(arg.substr(colon + 1));
    // A file left from an earlier run must not pass for this run's frame.
    if (unlink(shot.file.c_str()) != 0 && errno != ENOENT) {
      std::fprintf(stderr, "orv-run: cannot replace %s: %s\n", shot.file.c_str(), std::strerror(errno));
      return 2;
    }
    if (!shotList.empty()) shotList += ';';
    shotList += std::to_string(shot.frame) + ":" + shot.file;
    shots.push_back(shot);
  }

  if (!newGame.empty()) {
    int n[6] = {};
    char tail = 0;
    bool ok = std::sscanf(newGame.c_str(), "%d,%d,%d,%d,%d:%d%c", &n[0], &n[1], &n[2], &n[3], &n[4], &n[5], &tail) == 6 &&
              n[5] >= 1 && n[5] <= 3;
    for (int i = 0; i < 5; ++i) ok = ok && n[i] >= 0 && n[i] <= 255;
    if (!ok) return RefuseValue("--new-game", newGame);
    setenv("ORV_HEADLESS_NEW_GAME", newGame.c_str(), 1);
  } else {
    unsetenv("ORV_HEADLESS_NEW_GAME");
  }
  if (noEncounters)
    setenv("ORV_HEADLESS_NO_ENCOUNTERS", "1", 1);
  else
    unsetenv("ORV_HEADLESS_NO_ENCOUNTERS");
  if (prologue)
    setenv("ORV_HEADLESS_PROLOGUE", "1", 1);
  else
    unsetenv("ORV_HEADLESS_PROLOGUE");
  if (!battle.empty() || !party.empty() || !items.empty() || !carry.empty() || !battleFrame.empty()) {
    long frame = 0;
    if (battle.empty()) return Refuse("--party, --items, --carry and --battle-frame go only with --battle");
    if (newGame.empty()) return Refuse("--battle needs --new-game: the battle is fought in the new game");
    if (const std::string why = BattleSpecFault(battle); !why.empty()) return RefuseValue("--battle", battle, why);
    if (!NumberListOk(party)) return RefuseValue("--party", party);
    if (!NumberListOk(items)) return RefuseValue("--items", items);
    if (!NumberListOk(carry)) return RefuseValue("--carry", carry);
    if (!battleFrame.empty() && !ParseNumber(battleFrame.c_str(), 1, 1000000, frame))
      return RefuseValue("--battle-frame", battleFrame);
    setenv("ORV_HEADLESS_BATTLE", battle.c_str(), 1);
    setenv("ORV_HEADLESS_PARTY", party.c_str(), 1);
    setenv("ORV_HEADLESS_ITEMS", items.c_str(), 1);
    setenv("ORV_HEADLESS_CARRY", carry.c_str(), 1);
    setenv("ORV_HEADLESS_BATTLE_FRAME", battleFrame.c_str(), 1);
  } else {
    unsetenv("ORV_HEADLESS_BATTLE");
    unsetenv("ORV_HEADLESS_PARTY");
    unsetenv("ORV_HEADLESS_ITEMS");
    unsetenv("ORV_HEADLESS_CARRY");
    unsetenv("ORV_HEADLESS_BATTLE_FRAME");
  }
  setenv("ORV_BACKEND", "headless", 1);
  setenv("ORV_HEADLESS_FRAMES", std::to_string(frames).c_str(), 1);
  if (!input.empty()) setenv("ORV_HEADLESS_SCRIPT", Absolute(input).c_str(), 1);
  else unsetenv("ORV_HEADLESS_SCRIPT");
  if (!shotList.empty()) setenv("ORV_HEADLESS_SHOTS", shotList.c_str(), 1);
  else unsetenv("ORV_HEADLESS_SHOTS");
  // Each run gets its own single-instance lock folder unless the caller chose
  // one (to run two instances against each other).
  std::string runtimeDir;
  if (std::getenv("ORV_RUNTIME_DIR") == nullptr) {
    char tmpl[] = "/tmp/orv-run-XXXXXX";
    if (mkdtemp(tmpl) != nullptr) {
      runtimeDir = tmpl;
      setenv("ORV_RUNTIME_DIR", tmpl, 1);
    }
  }

  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid < 0) return 2;
  if (pid == 0) {
    // The program ends with the run, also when the run is killed outright
    // (it would else play on under init, holding its locks and its folder).
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent) _exit(2);
    if (chdir(game.c_str()) != 0) {
      std::fprintf(stderr, "orv-run: cannot enter %s: %s\n", game.c_str(), std::strerror(errno));
      _exit(2);
    }
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  g_child = pid;
  struct sigaction forward {};
  forward.sa_handler = ForwardSignal;
  sigemptyset(&forward.sa_mask);
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaction(sig, &forward, nullptr);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!runtimeDir.empty()) {
    const std::string lockFile = runtimeDir + "/FWK-" + std::to_string(getuid()) + ".lock";
    unlink(lockFile.c_str());
    rmdir(runtimeDir.c_str());
  }
  if (WIFEXITED(status)) {
    const int code = WEXITSTATUS(status);
    bool missing = false;
    for (const Shot& shot : shots) {
      if (access(shot.file.c_str(), F_OK) == 0) continue;
      std::fprintf(stderr, "orv-run: frame %ld was never reached: %s not written\n", shot.frame, shot.file.c_str());
      missing = true;
    }
    return code == 0 && missing ? 3 : code;
  }
  if (WIFSIGNALED(status)) {
    std::fprintf(stderr, "orv-run: program ended by signal %d\n", WTERMSIG(status));
    return 128 + WTERMSIG(status);
  }
  return 2;
}
