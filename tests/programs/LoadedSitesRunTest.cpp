// A loaded game tells of its worlds as the game that was made: orv-run's
// quick start makes the scenario, saves it into its slot and loads it
// before play begins; its state dump on the field gives the same worlds,
// site lists, dungeons, towns and keys as orv-scenario's dump of the same
// code made in a process of its own, both editions, at difficulties 1 (the
// three dungeons kept for the second world are 10-12) and 3 (12-14).

#include <gtest/gtest.h>

#include <string>

#include "support/ProgramRun.h"
#include "support/StateDump.h"

namespace {

class LoadedSitesRun : public SampleGameTest {};

// The dump from its "[worlds]" line up to its "[items]" line.
std::string Places(const std::string& dump) {
  const std::size_t from = dump.find("[worlds]\n");
  const std::size_t to = dump.find("[items]\n");
  return from == std::string::npos || to == std::string::npos || to < from ? std::string() : dump.substr(from, to - from);
}

TEST_P(LoadedSitesRun, AreThoseOfTheMadeGame) {
  for (const int difficulty : {1, 3}) {
    SCOPED_TRACE(difficulty);
    const std::string code = "1,2,3,4,5";
    const ProgramResult made = game.Scenario({"--code", code, "--difficulty", std::to_string(difficulty)});
    ASSERT_EQ(made.exitCode, 0) << made.output;
    const std::string name = "loaded-" + std::to_string(difficulty) + ".txt";
    InputScript s(120);
    s.Line(game.DumpLine(name), 10);
    const OrvRun r = game.Run(
        {"--frames", std::to_string(s.Frame()), "--new-game", code + ":" + std::to_string(difficulty), "--no-encounters"},
        s);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string loaded = Places(game.Read(name));
    ASSERT_FALSE(loaded.empty());
    const std::string expected = Places(made.output);
    if (loaded != expected) {
      std::size_t at = 0;
      while (at < loaded.size() && at < expected.size() && loaded[at] == expected[at]) ++at;
      const std::size_t line = loaded.rfind('\n', at) + 1;
      ADD_FAILURE() << "made:   " << expected.substr(line, expected.find('\n', line) - line) << "\n"
                    << "loaded: " << loaded.substr(line, loaded.find('\n', line) - line);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Editions, LoadedSitesRun, ::testing::Values("deluxe", "standard"));

}  // namespace
