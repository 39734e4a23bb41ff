// The unit-test programs' main. Tests run in any order in one process, so
// each starts from the state the program starts with (and the machine as a
// new process finds it) and must leave nothing
// behind it: no task still running, no display still up, the working folder
// as it found it. A test that leaves one of these is named at the end and
// the program fails, whatever order the tests ran in; what it left is then
// cleared, so that the tests after it are not blamed.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/common/TaskScheduler.h"
#include "platform/Backend.h"
#include "platform/Platform.h"
#if defined(ORV_TEST_GAME_STATE)
#include "engine/display/SpriteHandle.h"
#include "battle/messages/BattleMessages.h"
#include "battle/state/BattleState.h"
#include "camp/screen/CampTitle.h"
#include "camp/screen/CampWords.h"
#include "shell/GameState.h"
#include "shell/title/MainMenu.h"
#include "world/common/GameRandom.h"
#endif

namespace {

#if defined(ORV_TEST_GAME_STATE)
// The words through which the camp, its screens and the field talk, as the
// program starts with them: no screen's state, no field effect, camp event
// or leave handed over.
void ResetCampWords() {
  SubScreenState = 0;
  SubScreenInnerState = 0;
  ClearPendingFieldEffect();
  CampEventPending = 0;
  CampLeaveRequest = 0;
}
#endif

class LeftBehind : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo&) override {
    folder_ = std::filesystem::current_path();
    // The machine as a new process finds it: no event waiting, no key or
    // button down, the pointer in the corner.
    plat::Event waiting;
    while (plat::TakeEvent(waiting)) {
    }
    plat::ResetInputState();
    plat::NoteMousePosition(0, 0);
#if defined(ORV_TEST_GAME_STATE)
    ResetGameState();
    ResetMainMenuWords();
    ResetCampWords();
    // No camp title up: one a camp screen opened alone left goes with the
    // display it was made on.
    RemoveCampTitle();
    // No battle under way, none asked for.
    g_BattleState = BattleState{};
    ResetBattleState();
    ClearBattleMessages();
    // The game's generator where a new process finds it.
    SeedRandom(1);
    ResetRandomDrawCount();
#endif
  }

  void OnTestEnd(const ::testing::TestInfo& test) override {
    std::string left;
    if (TaskCount() != 0) {
      left += " " + std::to_string(TaskCount()) + " task(s) running;";
      KillAllTasks();
    }
#if defined(ORV_TEST_GAME_STATE)
    if (GetSpriteScreen() != nullptr) {
      left += " a display up;";
      SetSpriteScreen(nullptr);
    }
#endif
    std::error_code error;
    if (std::filesystem::current_path(error) != folder_) {
      left += " the working folder changed;";
      std::filesystem::current_path(folder_, error);
    }
    if (left.empty()) return;
    const std::string name = std::string(test.test_suite_name()) + "." + test.name();
    std::printf("[ LEFT     ] %s left%s\n", name.c_str(), left.c_str());
    offenders_.push_back(name + ":" + left);
  }

  void OnTestProgramEnd(const ::testing::UnitTest&) override {
#if defined(ORV_TEST_GAME_STATE)
    // What the last test left goes with the program, as the game's own
    // records go when the game ends.
    ResetGameState();
#endif
    if (offenders_.empty()) return;
    std::printf("[ LEFT     ] %zu test(s) left state behind them:\n", offenders_.size());
    for (const std::string& o : offenders_) std::printf("[ LEFT     ] %s\n", o.c_str());
    std::fflush(stdout);
  }

  bool Clean() const { return offenders_.empty(); }

 private:
  std::filesystem::path folder_;
  std::vector<std::string> offenders_;
};

// A task that throws ends there and is reported: the test it throws in fails.
void FailOnTaskFault(const TaskFault& fault) {
  WriteTaskFault(fault);
  ADD_FAILURE() << "the " << fault.part << " of the task in slot " << fault.slot << " threw " << fault.what;
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  SetTaskFaultReport(FailOnTaskFault);
  auto* check = new LeftBehind;  // the listener list owns it
  ::testing::UnitTest::GetInstance()->listeners().Append(check);
  const int failed = RUN_ALL_TESTS();
  return failed != 0 || !check->Clean() ? 1 : 0;
}
