// orv-random-play: plays a new game at random, headless, and checks that
// every save made on the way loads back.
//
//   orv-random-play --edition deluxe|standard --game DIR [--new-game N,N,N,N,N:D] [--frames N]
//                   [--seed S] [--check-every N] [--check-gap N]
//
// The edition's code is compiled per edition: this program runs the
// edition's half (orv-random-play-deluxe or orv-random-play-standard) in its
// place. Exit status 1 when a check failed.

#include <unistd.h>

#include <cstdio>
#include <string>

#include "../common/SelfFolder.h"
#include "RandomPlayArgs.h"

int main(int argc, char** argv) {
  RandomPlayArgs args;
  if (const int read = ParseRandomPlayArgs(argc, argv, args)) return ToolExitStatus(read);
  const std::string program = SelfFolder() + "/orv-random-play-" + args.edition;
  argv[0] = const_cast<char*>(program.c_str());
  execv(program.c_str(), argv);
  std::fprintf(stderr, "orv-random-play: cannot run %s\n", program.c_str());
  return 2;
}
