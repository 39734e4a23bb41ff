// Every test starts with the game header the program started with, as it
// does when CTest runs each test in a process of its own. Many tests set
// options (the control mode, the message speeds) and the flags of the header
// for what they check; run in one process, one test's settings would
// otherwise change what the next one draws and waits for.

#include <gtest/gtest.h>

#include "world/records/GameHeader.h"

namespace {

class GameHeaderPerTest : public ::testing::EmptyTestEventListener {
 public:
  void OnTestProgramStart(const ::testing::UnitTest&) override { start_ = g_GameHeader; }
  void OnTestStart(const ::testing::TestInfo&) override { g_GameHeader = start_; }

 private:
  GameHeader start_{};
};

[[maybe_unused]] const bool g_registered = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new GameHeaderPerTest);
  return true;
}();

}  // namespace
