// Golden frames of the settings, tactics, conversation and information
// check screens in their main states, one set per edition, over the sample
// bitmaps.

#include <gtest/gtest.h>

#include <string>

#include "support/CampScreenFixture.h"
#include "support/ScreenDriver.h"
#include "world/notes/MapNotes.h"
#include "camp/info/InformationCheck.h"
#include "camp/settings/SettingsScreen.h"
#include "camp/tactics/TacticsScreen.h"
#include "edition/Edition.h"
#include "support/GoldenFrame.h"
#include "support/fakes/CampScreenFake.h"
#include "ui/message/MessageWindow.h"
#include "world/common/GameRandom.h"
#include "support/EditionName.h"

namespace {

using namespace menutest;

using testedition::EditionName;

class PartyScreensGolden : public CampScreenFixture {
 protected:
  // The fixed seed makes random choices repeat from run to run, without which a frame that depends
  // on one could not match its golden. The service answers are global, so they are reset for each
  // test.
  void SetUp() override {
    CampScreenFixture::SetUp();
    g_CampServiceAnswers = CampServiceAnswers{};
    SeedRandom(4321);
  }
  // The tests end with their screens still open, so the tasks are killed first; the message
  // sprites are closed once no task is left to use them.
  void TearDown() override {
    KillAllTasks();
    CloseMessageSprites();
    CampScreenFixture::TearDown();
  }
  // Press and release go in separate frames and two more follow, so one key takes four frames in
  // all.
  static void Key(ScreenDriver& d, int digit) {
    d.rig().Frame({KeyDown(Keypad(digit))});
    d.rig().Frame({KeyUp(Keypad(digit))});
    d.Frames(2);
  }
  static void Shot(ScreenDriver& d, const std::string& name) {
    d.Frames(2);
    ExpectGolden("tests/camp/golden", EditionName() + "-" + name, d.rig().LastFrameRgb());
  }
  static void AddNote(const char* text) {
    MapNote note;
    note.year = 1000;
    note.month = 2;
    note.day = 3;
    // The text is copied without its terminator, which is then pushed on by hand: the 30
    // characters of the bridge note become 31 bytes.
    note.text.assign(text, text + std::string(text).size());
    note.text.push_back('\0');
    AddMapNote(note);
  }
};

// Each block has its own driver, whose first argument is the control mode, 1 for the keyboard and
// 0 for the mouse; the scope ends one driver before the next is made.
TEST_F(PartyScreensGolden, SettingsPagesInEachModeAndFromTheBattle) {
  {
    ScreenDriver d(1, true);
    ScreenTaskBlock block = ClearedScreenBlock();
    ASSERT_EQ(StartSettingsScreen(&block), 1);
    d.Frames(2);
    Shot(d, "settings-main-keys");
    Key(d, 8);
    Key(d, 8);
    Key(d, 6);  // 操作設定 → 変更: the keyboard's menu
    Shot(d, "settings-control-menu");
    Key(d, 2);  // the key tables
    Shot(d, "settings-keys-menu");
  }
  {
    ScreenDriver d(0, true);
    ScreenTaskBlock block = ClearedScreenBlock();
    ASSERT_EQ(StartSettingsScreen(&block), 1);
    d.Frames(2);
    Shot(d, "settings-main-mouse");
  }
  {
    ScreenDriver d(1, true);
    ScreenTaskBlock block = ClearedScreenBlock();
    // Set between clearing the block and starting the screen, since clearing afterwards would lose
    // it.
    block.Mode = 1;  // from the battle: no control row
    ASSERT_EQ(StartSettingsScreen(&block), 1);
    d.Frames(2);
    Shot(d, "settings-from-battle");
  }
}

TEST_F(PartyScreensGolden, TacticsMenuFormationAndPartyOrder) {
  // Kai joins before the screen starts, so that the formation and the party order are both drawn
  // with him.
  AddMember(2, 7, "Kai");
  ScreenDriver d(1, true);
  ScreenTaskBlock block = ClearedScreenBlock();
  ASSERT_EQ(StartTacticsScreen(&block), 1);
  d.Frames(2);
  Shot(d, "tactics-menu");
  Key(d, 1);
  Shot(d, "tactics-formation");
  // 9 leaves the formation for the tactics menu; without it the 2 would go to the formation
  // instead of choosing the party order.
  Key(d, 9);
  d.Frames(2);
  Key(d, 2);
  Shot(d, "tactics-party-order");
}

TEST_F(PartyScreensGolden, ConversationTopicsAndASpokenLine) {
  if (!IsDeluxe) GTEST_SKIP() << "no conversation";
  ScreenDriver d(1, true);
  ScreenTaskBlock block = ClearedScreenBlock();
  ASSERT_EQ(StartTacticsScreen(&block), 1);
  d.Frames(2);
  Key(d, 3);
  Shot(d, "talk-topics");
  Key(d, 1);
  // The line's window opens some frames after the topic is picked, so this waits for it, but for
  // 60 frames at most, so that a window that fails to open cannot hang the test. The 30 frames
  // after it give the text time to appear.
  for (int i = 0; i < 60 && !IsMessageWindowOpen(); ++i) d.Frame();
  d.Frames(30);
  Shot(d, "talk-line");
}

TEST_F(PartyScreensGolden, InformationCheckNoneANoteAndTheDeleteQuestion) {
  if (!IsDeluxe) GTEST_SKIP() << "no map notes";
  int open = 1;
  // The task function captures nothing, so the address of open travels through its integer
  // argument. open is declared outside the lambda to outlive the call, and the lambda returns void
  // because ASSERT_NE needs that.
  const auto start = [&open](ScreenDriver& d) {
    open = 1;
    ASSERT_NE(StartTask([](std::uintptr_t a) {
                InformationCheck();
                *reinterpret_cast<int*>(a) = 0;
              },
                        reinterpret_cast<std::uintptr_t>(&open)),
              0);
    d.Frames(3);
  };
  {
    ScreenDriver d(1, true);
    start(d);
    Shot(d, "info-none");
  }
  // The notes are added after the empty page was captured, and the check is started afresh to show
  // them.
  AddNote("The bridge to the east is out.");
  AddNote("A locked door on the third floor of the tower; the key lies with the smith.");
  ScreenDriver d(1, true);
  start(d);
  Shot(d, "info-note");
  // 1 brings up the delete question, and the test stops there without answering it.
  Key(d, 1);
  Shot(d, "info-delete-question");
}

}  // namespace
