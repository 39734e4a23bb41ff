// orv-run: runs one edition's program headless in a game folder.
//
//   orv-run --edition deluxe|standard --game DIR [--frames N] [--input SCRIPT]
//           [--shot FRAME:FILE.png ...] [--new-game N,N,N,N,N:D]
//           [--battle KIND|meet,PLACE[,TEMPLATE|cN[:V]] [--party T,..] [--items R,..] [--carry R,..]
//            [--battle-frame N]]
//           [--no-encounters] [--prologue]
//
// --new-game starts a new game at once, with no opening, menu or
// introduction: the scenario of the five scenario-code numbers (0-99) and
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
// the field first. The battle test start and the script's test commands are
// not in the programs: for them orv-run runs orv-run-test-<edition>, the
// program built with them.
//
// The program's real start-up and frame loop run with DIR as the working
// folder, on the headless backend: no window, a virtual clock so frames run
// back to back, the input script's events delivered at their frames, and the
// chosen frames written as PNG. It ends after N frames (as if the window were
// closed) or when the program quits, and exits with the program's exit code.
//
// The tool's own failures come first: a bad option (named with what it
// takes, before the usage) or an input script with a line it cannot read
// stops the run before it starts (exit 2, naming the file, line and reason);
// a shot whose frame the run never reached is an error (exit 3, naming it)
// when the program itself ended well, and one whose frame was reached but
// whose picture could not be written is another (exit 5, naming it and the
// system's reason). --help prints the usage and what each
// option takes (exit 0).

#include <fcntl.h>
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
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "../common/RunLockFolder.h"
#include "../common/SelfFolder.h"
#include "../common/ToolOptions.h"
#include "platform/HeadlessScript.h"
#include "world/records/ScenarioCode.h"

namespace {

pid_t g_child = -1;

// A run that is told to stop passes the signal on to the program.
void ForwardSignal(int sig) {
  if (g_child > 0) kill(g_child, sig);
}

// A run, and a battle test start (which takes the run's options too).
constexpr std::string_view kUsage =
    "usage: orv-run --edition deluxe|standard --game DIR [--frames N] [--input SCRIPT] [--shot FRAME:FILE.png ...] "
    "[--new-game N,N,N,N,N:D] [--no-encounters] [--prologue]\n"
    "       orv-run ... --new-game N,N,N,N,N:D --battle KIND|meet,PLACE[,TEMPLATE|cN[:V]] [--party T,..] "
    "[--items R,..] [--carry R,..] [--battle-frame N]\n";

constexpr ToolOption kOptions[] = {
    {"--edition", "deluxe or standard"},
    {"--game", "a game folder"},
    {"--frames", "a number of frames 0-2147483647 (0: no limit)"},
    {"--input", "an input script"},
    {"--shot", "FRAME:FILE.png, the frame a number 0-2147483647 (the option may be given again)"},
    {"--new-game", "five numbers 0-99 and a difficulty 1-3 as N,N,N,N,N:D"},
    {"--battle", "KIND|meet,PLACE[,TEMPLATE|cN[:V]]: a battle kind 0-5, 8-10 or 16, or meet; a place world, town "
                 "or dungeon; a template 0-399, or with meet a character cN (0-255) of liking V (0-200)"},
    {"--party", "template numbers 0-999 as T,T,..."},
    {"--items", "item rows 0-999 as R,R,..."},
    {"--carry", "item rows 0-999 as R,R,..."},
    {"--battle-frame", "a frame 1-1000000"},
    {"--no-encounters", "no wandering groups appear on the field", true},
    {"--prologue", "a new game runs the deluxe edition's summoning", true},
};

constexpr ToolCommandLine kLine("orv-run", kUsage, kOptions);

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

// Reads and checks the input script; false (said on stderr) when it cannot be
// used. `tests`: whether it holds test commands.
bool CheckScript(const std::string& path, bool& tests) {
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
  tests = false;
  for (const plat::ScriptedEvent& e : events) tests = tests || e.event.kind == plat::EventKind::TestCommand;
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

// The exit codes of a run whose program ended well but whose shots did not
// all come to be: a frame never reached; a frame reached whose picture
// could not be written (a full disk, the file-size limit, no descriptor
// left).
constexpr int kExitShotNotReached = 3;
constexpr int kExitShotNotWritten = 5;

struct ShotFaults {
  bool unreached = false;
  bool unwritten = false;
};

// Says of each shot the program did not write why: the reason it gave for
// a frame it reached, else that the frame was never reached. `said`: the
// program's lines, "<frame> written" or "<frame> not written: <reason>".
ShotFaults CheckShots(const std::vector<Shot>& shots, const std::string& said) {
  std::map<long, std::string> outcome;  // by frame: empty when written, else the reason
  std::istringstream lines(said);
  for (std::string line; std::getline(lines, line);) {
    char* end = nullptr;
    const long frame = std::strtol(line.c_str(), &end, 10);
    const std::string rest = end;
    if (rest == " written") outcome[frame].clear();
    else if (rest.rfind(" not written: ", 0) == 0) outcome[frame] = rest.substr(14);
  }
  ShotFaults faults;
  for (const Shot& shot : shots) {
    const auto it = outcome.find(shot.frame);
    if (it == outcome.end()) {
      std::fprintf(stderr, "orv-run: frame %ld was never reached: %s not written\n", shot.frame, shot.file.c_str());
      faults.unreached = true;
    } else if (!it->second.empty()) {
      std::fprintf(stderr, "orv-run: frame %ld was reached, but its picture %s could not be written: %s\n", shot.frame,
                   shot.file.c_str(), it->second.c_str());
      faults.unwritten = true;
    }
  }
  return faults;
}

}  // namespace

int main(int argc, char** argv) {
  std::string edition, game, input, newGame, battle, party, items, carry, battleFrame;
  bool noEncounters = false;
  bool prologue = false;
  long frames = 0;
  std::vector<std::string> shotArgs;
  const int read = kLine.Read(argc, argv, [&](const std::string& a, const std::string& v, std::string&) {
    if (a == "--edition") edition = v;
    else if (a == "--game") game = v;
    else if (a == "--frames") return ParseNumber(v.c_str(), 0, INT_MAX, frames);
    else if (a == "--input") input = v;
    else if (a == "--shot") shotArgs.push_back(v);
    else if (a == "--new-game") newGame = v;
    else if (a == "--battle") battle = v;
    else if (a == "--party") party = v;
    else if (a == "--items") items = v;
    else if (a == "--carry") carry = v;
    else if (a == "--battle-frame") battleFrame = v;
    else if (a == "--no-encounters") noEncounters = true;
    else if (a == "--prologue") prologue = true;
    return true;
  });
  if (read != 0) return ToolExitStatus(read);
  if (edition.empty()) return kLine.RefuseMissing("--edition");
  if (edition != "deluxe" && edition != "standard") return kLine.RefuseValue("--edition", edition);
  if (game.empty()) return kLine.RefuseMissing("--game");
  bool scriptTests = false;
  if (!input.empty() && !CheckScript(input, scriptTests)) return 2;

  // The test instruments (a battle test start, a script's test commands) are
  // only in the edition's program built with them; it speaks as the program.
  const std::string shipped = SelfFolder() + (edition == "deluxe" ? "/OrvDeluxe" : "/OrvStandard");
  const std::string program =
      !battle.empty() || scriptTests ? SelfFolder() + "/orv-run-test-" + edition : shipped;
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
      return kLine.RefuseValue("--shot", arg);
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
    int code[ScenarioCodeNumbers] = {};
    int difficulty = 0;
    if (!ReadNewGameText(newGame, code, difficulty)) return kLine.RefuseValue("--new-game", newGame);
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
    if (battle.empty()) return kLine.Refuse("--party, --items, --carry and --battle-frame go only with --battle");
    if (newGame.empty()) return kLine.Refuse("--battle needs --new-game: the battle is fought in the new game");
    if (const std::string why = BattleSpecFault(battle); !why.empty())
      return kLine.RefuseValue("--battle", battle, why);
    if (!NumberListOk(party)) return kLine.RefuseValue("--party", party);
    if (!NumberListOk(items)) return kLine.RefuseValue("--items", items);
    if (!NumberListOk(carry)) return kLine.RefuseValue("--carry", carry);
    if (!battleFrame.empty() && !ParseNumber(battleFrame.c_str(), 1, 1000000, frame))
      return kLine.RefuseValue("--battle-frame", battleFrame);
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
  // The program says on this pipe which frames it wrote and which it could
  // not; a frame it never said was never reached.
  int status[2] = {-1, -1};
  if (!shots.empty()) {
    if (pipe2(status, O_CLOEXEC) != 0) {
      std::fprintf(stderr, "orv-run: cannot start the run: %s\n", std::strerror(errno));
      return 2;
    }
    setenv("ORV_HEADLESS_SHOT_STATUS", std::to_string(status[1]).c_str(), 1);
  } else {
    unsetenv("ORV_HEADLESS_SHOT_STATUS");
  }
  const std::string runtimeDir = TakeRunLockFolder("orv-run");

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
    if (status[1] >= 0 && fcntl(status[1], F_SETFD, 0) != 0) _exit(2);
    execl(program.c_str(), shipped.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  g_child = pid;
  struct sigaction forward {};
  forward.sa_handler = ForwardSignal;
  sigemptyset(&forward.sa_mask);
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaction(sig, &forward, nullptr);
  // Read as the program runs, so that it never waits on a full pipe.
  std::string said;
  if (status[1] >= 0) {
    close(status[1]);
    char buffer[4096];
    for (;;) {
      const ssize_t n = ::read(status[0], buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      said.append(buffer, static_cast<std::size_t>(n));
    }
    close(status[0]);
  }
  int ended = 0;
  while (waitpid(pid, &ended, 0) < 0 && errno == EINTR) {
  }
  RemoveRunLockFolder(runtimeDir);
  if (WIFEXITED(ended)) {
    const int code = WEXITSTATUS(ended);
    const ShotFaults faults = CheckShots(shots, said);
    if (code != 0) return code;
    return faults.unwritten ? kExitShotNotWritten : faults.unreached ? kExitShotNotReached : 0;
  }
  if (WIFSIGNALED(ended)) {
    std::fprintf(stderr, "orv-run: program ended by signal %d\n", WTERMSIG(ended));
    return 128 + WTERMSIG(ended);
  }
  return 2;
}
