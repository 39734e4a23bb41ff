// The edition half of orv-battle (see OrvBattle.cpp).

#include <cstdio>
#include <string>

#include "BattleDriver.h"
#include "edition/Edition.h"

int main(int argc, char** argv) {
  BattleDriverArgs args;
  // The front passes its arguments on unchanged except argv[0], so this parses them afresh.
  if (const int rc = ParseBattleDriverArgs(argc, argv, args)) return ToolExitStatus(rc);
  const std::string mine = IsDeluxe ? "deluxe" : "standard";
  // Only a direct start can mismatch, as the front picks the program by this name.
  if (args.edition != mine) {
    std::fprintf(stderr, "orv-battle: this program builds the %s edition\n", mine.c_str());
    return 2;
  }
  return RunBattleDriver(args, stdout);
}
