// orv-run: runs one edition's program headless in a game folder.
//
//   orv-run --edition deluxe|standard --game DIR [--frames N] [--input SCRIPT]
//           [--shot FRAME:FILE.png ...]
//
// The program's real start-up and frame loop run with DIR as the working
// folder, on the headless backend: no window, a virtual clock so frames run
// back to back, the input script's events delivered at their frames, and the
// chosen frames written as PNG. It ends after N frames (as if the window were
// closed) or when the program quits, and exits with the program's exit code.

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "../common/SelfFolder.h"

namespace {

pid_t g_child = -1;

// A run that is told to stop passes the signal on to the program.
void ForwardSignal(int sig) {
  if (g_child > 0) kill(g_child, sig);
}

int Usage() {
  std::fprintf(stderr,
               "usage: orv-run --edition deluxe|standard --game DIR [--frames N] [--input SCRIPT] "
               "[--shot FRAME:FILE.png ...]\n");
  return 2;
}

std::string Absolute(const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  char cwd[PATH_MAX];
  if (getcwd(cwd, sizeof cwd) == nullptr) return path;
  return std::string(cwd) + "/" + path;
}

}  // namespace

int main(int argc, char** argv) {
  std::string edition, game, input;
  long frames = 0;
  std::vector<std::string> shots;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    const char* v = nullptr;
    if (a == "--edition" && (v = next())) edition = v;
    else if (a == "--game" && (v = next())) game = v;
    else if (a == "--frames" && (v = next())) frames = std::strtol(v, nullptr, 10);
    else if (a == "--input" && (v = next())) input = v;
    else if (a == "--shot" && (v = next())) shots.emplace_back(v);
    else return Usage();
  }
  if ((edition != "deluxe" && edition != "standard") || game.empty() || frames < 0) return Usage();

  const std::string program = SelfFolder() + (edition == "deluxe" ? "/OrvDeluxe" : "/OrvStandard");
  if (access(program.c_str(), X_OK) != 0) {
    std::fprintf(stderr, "orv-run: %s not found\n", program.c_str());
    return 2;
  }
  std::string shotList;
  for (const std::string& shot : shots) {
    const std::size_t colon = shot.find(':');
    if (colon == std::string::npos || colon == 0) return Usage();
    if (!shotList.empty()) shotList += ';';
    shotList += shot.substr(0, colon + 1) + Absolute(shot.substr(colon + 1));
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

  const pid_t pid = fork();
  if (pid < 0) return 2;
  if (pid == 0) {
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
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) {
    std::fprintf(stderr, "orv-run: program ended by signal %d\n", WTERMSIG(status));
    return 128 + WTERMSIG(status);
  }
  return 2;
}
