// orv-scenario: generates a scenario headless and prints its records.
//
//   orv-scenario --edition deluxe|standard --game DIR --code N,N,N,N,N
//                --difficulty D [--maps DIR] [--options N] [--hero NAME] [--save-slot N]
//                [--cells D,F] [--ending] [--allow-missing]
//   orv-scenario --edition deluxe|standard --game DIR --load-slot N [--maps DIR]
//                [--cells D,F] [--ending] [--allow-missing]
//
// Data tables that cannot be read are an error (exit 1, naming the files)
// unless --allow-missing is given; the dump then says "tables incomplete".
// --help prints the usage and what each option takes (exit 0); a refused
// option is named with what it takes, then the usage (exit 2).
//
// The edition's code is compiled per edition, so this front checks the
// arguments and runs orv-scenario-deluxe or orv-scenario-standard beside it.

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>

#include "../common/SelfFolder.h"
#include "ScenarioArgs.h"

int main(int argc, char** argv) {
  ScenarioArgs args;
  if (const int rc = ParseScenarioArgs(argc, argv, args)) return ToolExitStatus(rc);
  const std::string program = SelfFolder() + "/orv-scenario-" + args.edition;
  argv[0] = const_cast<char*>(program.c_str());
  execv(program.c_str(), argv);
  std::fprintf(stderr, "orv-scenario: cannot run %s\n", program.c_str());
  return 2;
}
