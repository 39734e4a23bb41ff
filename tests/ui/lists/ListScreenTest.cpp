// The list test screen driven frame by frame with scripted keys, clicks and
// wheel turns: page turns, choices that draw their detail panel, a member
// saying the party cannot pay, and golden frames of caption windows, labels,
// the priced list with its detail panels and the character name column.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "edition/Edition.h"
#include "support/GoldenFrame.h"
#include "engine/display/SpriteHandle.h"
#include "world/records/GameHeader.h"
#include "ui/NextCursor.h"
#include "ui/caption/CaptionWindow.h"
#include "ui/items/ItemDetail.h"
#include "ui/lists/ListDrawers.h"
#include "ui/lists/ListTestScreen.h"
#include "ui/lists/ListTestTables.h"
#include "ui/menu/MenuCells.h"
#include "ui/menu/MenuSprites.h"
#include "support/MenuTestKit.h"
#include "ui/message/MessageWindow.h"
#include "world/state/Party.h"
#include "world/tables/CharaTable.h"

namespace liststest {
namespace {

using menutest::KeyDown;
using menutest::KeyUp;
using menutest::Keypad;
using menutest::LookOf;
using menutest::Messages;
using menutest::MoveTo;
using menutest::Press;
using menutest::Release;
using menutest::Wheel;
using menutest::kLeft;

// Clicks aim 14 pixels in from a row's corner. The x of row 1 serves for all rows, and rows are
// numbered from 1.
int ListRowX() { return kListRows[1].x + 14; }
int ListRowY(int n) { return kListRows[n].y + 14; }

// Sets up the party and opens the list screen for one control mode. The members are built in the
// order tables, rig, screen, and the destructor body closes the screen and releases the party
// before they are destroyed.
struct ListScreenRun {
  ListScreenRun(int mode, ListScreenMode screenMode, int captionStyle = 1, bool largeLabel = true) : rig(mode) {
    EXPECT_TRUE(AllocCharaTable());
    InitPartyState();
    // The hero speaks, in party slot 0.
    SetPartySlot(0, 0);
    UnitRecord& hero = *GetCharaUnit(0);
    SetTplByte(hero, tpl::Speech, 1);
    SetTplByte(hero, tpl::Sex, 2);
    std::snprintf(hero.name, NameSize, "アルス");
    // Ten characters, 4 to 13, fill one page of eight and leave two for the second.
    for (int id = 4; id < 14; ++id) std::snprintf(GetCharaUnit(id)->name, NameSize, "仲間%d", id);
    screen.mode = screenMode;
    screen.captionStyle = captionStyle;
    screen.largeLabel = largeLabel;
    for (int id = 4; id < 14; ++id) screen.ids.push_back(static_cast<std::int16_t>(id));
    EXPECT_TRUE(StartListTestScreen(screen));
    // Draws the opening frame and takes its choice sounds, so that a test starts from a settled
    // screen.
    rig.Frame();
    rig.TakeChoiceSounds();
  }
  ~ListScreenRun() {
    CloseListTestScreen(screen);
    ReleasePartyState();
    FreeCharaTable();
  }
  // Plays one list of messages per frame and returns just the picks made meanwhile, not those of
  // earlier calls.
  std::vector<int> Run(const std::vector<Messages>& frames) {
    const std::size_t before = screen.picks.size();
    for (const Messages& m : frames) rig.Frame(m);
    return std::vector<int>(screen.picks.begin() + static_cast<long>(before), screen.picks.end());
  }
  // Press and release fall in separate frames, and the empty third frame gives the screen time to
  // act on them.
  std::vector<int> Click(int x, int y) { return Run({{MoveTo(x, y), Press(kLeft, x, y)}, {Release(kLeft, x, y)}, {}}); }
  std::vector<int> Key(int vk) { return Run({{KeyDown(vk)}, {KeyUp(vk)}, {}}); }
  // Row n by the mode's own input.
  std::vector<int> PickRow(int mode, int n) { return mode == 1 ? Key(Keypad(n)) : Click(ListRowX(), ListRowY(n)); }
  void Golden(int mode, const std::string& what) {
    // Edition and control mode are part of the name, so each combination is compared with its own
    // picture.
    ExpectGolden("tests/ui/lists/golden",
                 std::string(IsDeluxe ? "deluxe" : "standard") + "-" + what + "-mode" + std::to_string(mode),
                 rig.LastFrameRgb());
  }
  ListTables tables;
  menutest::MenuScreenRig rig;
  ListTestScreen screen;
};

std::string NameOfRow(int i) { return LookOf(ListSprites.nameColumn[i]).text; }

TEST(ListScreen, PagesTurnByKeyClickAndWheel) {
  for (int mode = 0; mode < ControlModeCount; ++mode) {
    SCOPED_TRACE(mode);
    ListScreenRun run(mode, ListScreenMode::Items);
    EXPECT_EQ(NameOfRow(0), "鋼の剣");
    if (mode == 1) {
      // A page turn is reported as a pick of its own: 18 for the next page, 19 for the previous
      // one.
      EXPECT_EQ(run.Key(menutest::kDownKey), std::vector<int>{18});
    } else {
      EXPECT_EQ(run.Click(DefaultPageButtons[0].x + 14, DefaultPageButtons[0].y + 14), std::vector<int>{18});
    }
    EXPECT_EQ(run.screen.list.page, 2);
    EXPECT_EQ(NameOfRow(0), "鋼の剣");  // entry 8 starts the cycle again
    EXPECT_NE(MenuSprites.previousPage, nullptr);
    if (mode == 1) {
      EXPECT_EQ(run.Key(menutest::kDownKey), std::vector<int>{18});
    } else {
      // -120 is one wheel notch towards the user and turns forward; +120 turns back.
      EXPECT_EQ(run.Run({{MoveTo(600, 600), Wheel(-120)}, {}}), std::vector<int>{18});
    }
    EXPECT_EQ(run.screen.list.page, 3);
    EXPECT_EQ(NameOfRow(3), "");  // 19 entries: page 3 has three rows
    EXPECT_EQ(MenuSprites.nextPage, nullptr);
    // A struck row is no choice.
    EXPECT_TRUE(run.PickRow(mode, 5).empty());
    if (mode == 1) {
      EXPECT_EQ(run.Key(menutest::kUpKey), std::vector<int>{19});
    } else {
      EXPECT_EQ(run.Run({{MoveTo(600, 600), Wheel(120)}, {}}), std::vector<int>{19});
    }
    EXPECT_EQ(run.screen.list.page, 2);
    // Row index 7 of page 2 is entry 15, the last of the second cycle of eight.
    EXPECT_EQ(NameOfRow(7), "小石");
  }
}

TEST(ListScreen, ChoiceDrawsItsDetailAndAMemberSaysWhatCannotBePaid) {
  for (int mode = 0; mode < ControlModeCount; ++mode) {
    SCOPED_TRACE(mode);
    ListScreenRun run(mode, ListScreenMode::Items);
    run.screen.gold = 1000;
    // A pick counts the rows from 1, while chosen holds the entry's index from 0: row 2 on page 1
    // is entry 1.
    EXPECT_EQ(run.PickRow(mode, 2), std::vector<int>{2});
    EXPECT_EQ(run.screen.chosen, std::vector<int>{1});
    EXPECT_EQ(LookOf(ItemDetailSprites.values[0]).text, "傷薬");
    EXPECT_EQ(LookOf(MenuSprites.highlight).y, kListRows[2].y);
    EXPECT_EQ(IsMessageWindowOpen(), 0);
    // The bundle of ten costs 1500: more than the party has.
    EXPECT_EQ(run.PickRow(mode, 4), std::vector<int>{4});
    EXPECT_EQ(LookOf(ItemDetailSprites.values[0]).text, "傷薬");
    ASSERT_EQ(IsMessageWindowOpen(), 1);
    EXPECT_EQ(run.screen.refusals, 1);
    const std::string said = LookOf(MessageTailSprite()).text;
    EXPECT_NE(said.find("お金が足りない"), std::string::npos) << said;
    EXPECT_EQ(said.find("②"), std::string::npos);
    // Over the speaker's panel: party slot 0.
    EXPECT_LT(LookOf(MessageFrameSprite()).x, 16 + 192);
    // Sends Enter and a click together, so that the same frames close the message in all control
    // modes; the screen itself must go on running.
    run.Run({{KeyDown(13), Press(kLeft, 700, 700)}, {KeyUp(13), Release(kLeft, 700, 700)}, {}, {}});
    EXPECT_EQ(IsMessageWindowOpen(), 0);
    EXPECT_TRUE(run.screen.running);
  }
}

TEST(ListScreen, CharacterColumnTurnsPages) {
  ListScreenRun run(0, ListScreenMode::Characters);
  EXPECT_EQ(NameOfRow(0), "仲間4");
  EXPECT_EQ(run.Click(DefaultPageButtons[0].x + 14, DefaultPageButtons[0].y + 14), std::vector<int>{18});
  EXPECT_EQ(NameOfRow(0), "仲間12");
  EXPECT_EQ(NameOfRow(2), "");
  EXPECT_EQ(run.Click(ListRowX(), ListRowY(2)), std::vector<int>{2});
  // Row 2 of page 2 is entry 8 + 1 = 9, the last of the ten characters.
  EXPECT_EQ(run.screen.chosen, std::vector<int>{9});
}

TEST(ListScreen, GoldenFrames) {
  for (int mode = 0; mode < ControlModeCount; ++mode) {
    SCOPED_TRACE(mode);
    {
      // Caption low with the next cursor, the large label, page 1, a weapon's detail.
      ListScreenRun run(mode, ListScreenMode::Items, 1, true);
      // A large sum, so that a price such as the bundle's 1500 brings up no refusal message over
      // the picture.
      run.screen.gold = 100000;
      run.PickRow(mode, 1);
      run.Golden(mode, "weapon");
      // A sealed scroll's detail.
      run.PickRow(mode, 5);
      run.Golden(mode, "sealed");
    }
    {
      // Caption high, the small label, page 2 with both buttons, an item's detail.
      ListScreenRun run(mode, ListScreenMode::Items, 0, false);
      run.screen.gold = 100000;
      if (mode == 1) run.Key(menutest::kDownKey);
      else run.Click(DefaultPageButtons[0].x + 14, DefaultPageButtons[0].y + 14);
      run.PickRow(mode, 2);
      run.Golden(mode, "item");
    }
    {
      // Each block has its own run, so the screen before it is closed and the party set up afresh.
      ListScreenRun run(mode, ListScreenMode::Characters, 1, false);
      run.Golden(mode, "names");
    }
  }
}

}  // namespace
}  // namespace liststest
