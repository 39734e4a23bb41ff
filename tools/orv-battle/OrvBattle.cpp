// orv-battle: runs generated battles headless and prints their outcomes.
//
//   orv-battle --edition deluxe|standard --game DIR --code N,N,N,N,N --difficulty D
//              --place world|town|dungeon --kind K --battles N --seed S [--party-level L] [--full-groups 0|1]
//              [--magic 0|1]
//
// The edition's code is compiled per edition: this program runs the edition's
// half (orv-battle-deluxe or orv-battle-standard) beside it. Exit status 3
// when a battle did not end within the driver's net of unit turns.

#include <unistd.h>

#include <cstdio>
#include <string>

#include "../common/SelfFolder.h"
#include "BattleDriverArgs.h"

int main(int argc, char** argv) {
  BattleDriverArgs args;
  if (const int rc = ParseBattleDriverArgs(argc, argv, args)) return ToolExitStatus(rc);
  const std::string program = SelfFolder() + "/orv-battle-" + args.edition;
  argv[0] = const_cast<char*>(program.c_str());
  execv(program.c_str(), argv);
  std::fprintf(stderr, "orv-battle: cannot run %s\n", program.c_str());
  return 2;
}
