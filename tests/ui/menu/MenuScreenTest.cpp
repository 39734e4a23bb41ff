// The menu test screen driven frame by frame with scripted keys and clicks,
// as the program runs it: picks on release, cancel, page turning, the hover
// highlight, and golden frames of the menu in each control mode.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "edition/Edition.h"
#include "engine/common/TaskScheduler.h"
#include "support/GoldenFrame.h"
#include "engine/display/SpriteHandle.h"
#include "ui/common/GridTables.h"
#include "ui/menu/ChooseFamily.h"
#include "ui/menu/MenuCells.h"
#include "ui/menu/MenuHighlight.h"
#include "ui/menu/MenuSprites.h"
#include "support/MenuTestKit.h"
#include "ui/menu/MenuTestScreen.h"
#include "ui/menu/MenuWaits.h"
#include "ui/menu/PageButtons.h"
#include "ui/message/MessageWindow.h"
#include "ui/MouseCursor.h"
#include "ui/NextCursor.h"
#include "ui/caption/CaptionWindow.h"
#include "ui/hud/FieldHud.h"
#include "ui/lists/ListDrawers.h"
#include "ui/menu/RowDrawers.h"

namespace menutest {
namespace {

constexpr int kNoChoice = 255;
constexpr int kEnterKey = 13;

// The middle of row n's frame.
int TestRowX() { return kTestRows[1].x + 14; }
int TestRowY(int n) { return kTestRows[n].y + 14; }

struct MenuScreenRun {
  explicit MenuScreenRun(int mode) : rig(mode) {
    EXPECT_TRUE(StartMenuTestScreen(screen));
    rig.Frame();
    rig.TakeChoiceSounds();
  }
  // Runs the frames; returns the picks they made.
  std::vector<int> Run(const std::vector<Messages>& frames) {
    const std::size_t before = screen.picks.size();
    for (const Messages& m : frames) rig.Frame(m);
    return std::vector<int>(screen.picks.begin() + static_cast<long>(before), screen.picks.end());
  }
  // A choice waits on its message: the go-on input of the mode closes it.
  void CloseChoiceMessage(int mode) {
    ASSERT_EQ(IsMessageWindowOpen(), 1);
    if (mode == 0) Run({{Press(kLeft, 700, 700)}, {Release(kLeft, 700, 700)}, {}});
    else Run({{KeyDown(kEnterKey)}, {KeyUp(kEnterKey)}, {}});
    EXPECT_EQ(IsMessageWindowOpen(), 0);
  }
  MenuScreenRig rig;
  MenuTestScreen screen;
};

std::string TextOfRow(int n) { return LookOf(MenuSprites.optionRows[n]).text; }

TEST(MenuScreen, ClickPicksOnReleaseAndHoversTheRow) {
  for (int mode : {0, 2}) {
    if (mode >= ControlModeCount) continue;
    SCOPED_TRACE(mode);
    MenuScreenRun run(mode);
    EXPECT_TRUE(run.Run({{MoveTo(TestRowX(), TestRowY(2))}}).empty());
    SpriteLook hover = LookOf(MenuSprites.hover);
    ASSERT_TRUE(hover.exists);
    // Mode 2 shows the row's key on the hover frame, for the keys work too.
    EXPECT_EQ(hover.cell, mode == 0 ? MenuCell(HoverCell) : HoverFrameCell(2));
    EXPECT_EQ(hover.x, kTestRows[2].x);
    EXPECT_EQ(hover.y, kTestRows[2].y);
    EXPECT_EQ(hover.priority, 999u);
    EXPECT_EQ(hover.text, TextOfRow(2));
    EXPECT_EQ(hover.font, 1);
    EXPECT_EQ(hover.textX, kTestRows[2].x + 46);

    EXPECT_TRUE(run.Run({{Press(kLeft, TestRowX(), TestRowY(2))}}).empty());
    EXPECT_EQ(run.Run({{Release(kLeft, TestRowX(), TestRowY(2))}}), std::vector<int>{2});
    EXPECT_EQ(run.screen.chosen, std::vector<int>{1});
    EXPECT_EQ(run.rig.TakeChoiceSounds(), 1);
    run.CloseChoiceMessage(mode);

    // Row 4 is shown but cannot be chosen: its text without a frame, no hover, no pick.
    EXPECT_FALSE(LookOf(MenuSprites.optionRows[4]).image);
    EXPECT_FALSE(TextOfRow(4).empty());
    EXPECT_TRUE(run.Run({{MoveTo(TestRowX(), TestRowY(4)), Press(kLeft, TestRowX(), TestRowY(4))}, {Release(kLeft, TestRowX(), TestRowY(4))}})
                    .empty());
    EXPECT_FALSE(LookOf(MenuSprites.hover).exists);
    EXPECT_EQ(run.rig.TakeChoiceSounds(), 0);
  }
}

TEST(MenuScreen, KeyHighlightsWhileHeldAndPicksOnRelease) {
  MenuScreenRun run(1);
  EXPECT_TRUE(run.Run({{KeyDown(Keypad(3))}, {}}).empty());
  const SpriteLook hover = LookOf(MenuSprites.hover);
  EXPECT_EQ(hover.cell, HoverFrameCell(3));
  EXPECT_EQ(hover.y, kTestRows[3].y);
  EXPECT_EQ(run.Run({{KeyUp(Keypad(3))}}), std::vector<int>{3});
  EXPECT_EQ(run.rig.TakeChoiceSounds(), 1);
  EXPECT_FALSE(LookOf(MenuSprites.hover).exists);
  run.CloseChoiceMessage(1);
  // The keyboard mode reads no mouse.
  EXPECT_TRUE(run.Run({{MoveTo(TestRowX(), TestRowY(2)), Press(kLeft, TestRowX(), TestRowY(2))}, {Release(kLeft, TestRowX(), TestRowY(2))}})
                  .empty());
  EXPECT_FALSE(LookOf(MenuSprites.hover).exists);
}

TEST(MenuScreen, CancelEndsTheScreen) {
  struct Case {
    int mode;
    std::vector<Messages> frames;
    int sounds;
  };
  const std::vector<Case> cases = {
      {0, {{Press(kRight, 700, 700)}, {Release(kRight, 700, 700)}}, 0},
      {0, {{MoveTo(TestRowX(), TestRowY(9)), Press(kLeft, TestRowX(), TestRowY(9))}, {Release(kLeft, TestRowX(), TestRowY(9))}}, 1},
      {1, {{KeyDown(Keypad(9))}, {KeyUp(Keypad(9))}}, 1},
      {1, {{KeyDown('9')}, {KeyUp('9')}}, 1},
      {2, {{Press(kRight, 700, 700)}, {Release(kRight, 700, 700)}}, 0},
      {2, {{KeyDown(Keypad(9))}, {KeyUp(Keypad(9))}}, 1},
  };
  for (const Case& c : cases) {
    if (c.mode >= ControlModeCount) continue;
    SCOPED_TRACE(c.mode);
    MenuScreenRun run(c.mode);
    EXPECT_EQ(run.Run(c.frames), std::vector<int>{9});
    EXPECT_EQ(run.screen.running, 0);
    EXPECT_EQ(run.rig.TakeChoiceSounds(), c.sounds);
    run.rig.Frame();
    EXPECT_EQ(TaskCount(), 0);
    EXPECT_EQ(MenuSprites.optionRows[1], nullptr);
    EXPECT_EQ(MenuSprites.nextPage, nullptr);
  }
}

TEST(MenuScreen, PagesTurnBothWays) {
  struct Case {
    int mode;
    std::vector<Messages> next, previous;
  };
  const std::vector<Messages> clickNext = {{MoveTo(510, 385), Press(kLeft, 510, 385)}, {Release(kLeft, 510, 385)}};
  const std::vector<Messages> clickPrevious = {{MoveTo(470, 385), Press(kLeft, 470, 385)},
                                               {Release(kLeft, 470, 385)}};
  const std::vector<Case> cases = {
      {0, clickNext, clickPrevious},
      {0, {{MoveTo(700, 100), Wheel(-120)}}, {{Wheel(120)}}},
      {1, {{KeyDown(kDownKey)}, {KeyUp(kDownKey)}}, {{KeyDown(kUpKey)}, {KeyUp(kUpKey)}}},
      {1, {{KeyDown(107)}, {KeyUp(107)}}, {{KeyDown(189)}, {KeyUp(189)}}},
      {2, clickNext, {{KeyDown(kUpKey)}, {KeyUp(kUpKey)}}},
  };
  for (const Case& c : cases) {
    if (c.mode >= ControlModeCount) continue;
    SCOPED_TRACE(c.mode);
    MenuScreenRun run(c.mode);
    const std::string firstPage = TextOfRow(1);
    EXPECT_EQ(MenuSprites.previousPage, nullptr);
    EXPECT_EQ(run.Run(c.next), std::vector<int>{18});
    EXPECT_EQ(run.screen.page, 1);
    EXPECT_NE(TextOfRow(1), firstPage);
    EXPECT_NE(MenuSprites.previousPage, nullptr);
    EXPECT_EQ(run.Run(c.next), std::vector<int>{18});
    EXPECT_EQ(run.screen.page, 2);
    EXPECT_EQ(run.Run(c.previous), std::vector<int>{19});
    EXPECT_EQ(run.Run(c.previous), std::vector<int>{19});
    EXPECT_EQ(run.screen.page, 0);
    EXPECT_EQ(TextOfRow(1), firstPage);
    EXPECT_EQ(run.Run(c.previous), std::vector<int>{});  // no page before the first
    EXPECT_EQ(run.rig.TakeChoiceSounds(), 4);
  }
}

TEST(MenuScreen, LastPageLeavesNoRowsOfTheOneBefore) {
  MenuScreenRun run(1);
  run.Run({{KeyDown(kDownKey)}, {KeyUp(kDownKey)}, {KeyDown(kDownKey)}, {KeyUp(kDownKey)}});
  ASSERT_EQ(run.screen.page, 2);
  for (int n = 1; n <= 3; ++n) EXPECT_TRUE(LookOf(MenuSprites.optionRows[n]).image) << n;
  for (int n = 4; n <= 8; ++n) {
    const SpriteLook row = LookOf(MenuSprites.optionRows[n]);
    EXPECT_FALSE(row.image) << n;
    EXPECT_EQ(row.text, "") << n;
  }
  EXPECT_EQ(MenuSprites.nextPage, nullptr);
  // Key 5 names no entry here.
  EXPECT_TRUE(run.Run({{KeyDown(Keypad(5))}, {KeyUp(Keypad(5))}}).empty());
}

TEST(MenuScreen, PressedPageButtonOutlastsTheHover) {
  MenuScreenRun run(0);
  run.Run({{MoveTo(510, 385)}});
  EXPECT_EQ(LookOf(MenuSprites.hover).cell, MenuCell(NextPagePressedCell));
  EXPECT_EQ(LookOf(MenuSprites.hover).x, 506);
  EXPECT_FALSE(LookOf(MenuSprites.nextPage).image);  // only the pressed look shows
  run.Run({{MoveTo(700, 700)}});
  EXPECT_FALSE(LookOf(MenuSprites.hover).exists);
  EXPECT_EQ(LookOf(MenuSprites.nextPage).cell, MenuCell(NextPagePressedCell));
  for (int f = 0; f < 5; ++f) run.Run({{}});
  EXPECT_EQ(LookOf(MenuSprites.nextPage).cell, MenuCell(NextPageCell));
}

// A held row key, then Down held as well: the pressed "+" takes the hover
// sprite over, without the row's text (ChooseFromMenu keeps the hover sprite
// from row to button).
TEST(MenuScreen, PageButtonHoverDropsTheRowText) {
  MenuScreenRig rig(1);
  const RowText texts[MenuRowCount] = {"", "One", "Two"};
  rig.Poll({KeyDown(Keypad(2))});
  EXPECT_EQ(ChooseFromMenu("12+", kTestRows, texts, nullptr), 2);
  EXPECT_EQ(LookOf(MenuSprites.hover).text, "Two");
  rig.Poll({KeyDown(kDownKey)});
  EXPECT_EQ(ChooseFromMenu("12+", kTestRows, texts, nullptr), 18);
  EXPECT_EQ(LookOf(MenuSprites.hover).cell, MenuCell(NextPagePressedCell));
  EXPECT_EQ(LookOf(MenuSprites.hover).text, "");
  CloseMenuWindow();  // the menu this test stands for ends
}

// A choice is told in a message window over the menu; the menu waits, with
// the busy pointer, until the go-on input closes it, then takes picks again.
TEST(MenuScreen, ChoiceShowsAMessageUntilTheGoOnInput) {
  for (int mode = 0; mode < ControlModeCount; ++mode) {
    SCOPED_TRACE(mode);
    MenuScreenRun run(mode);
    const Messages pick = mode == 1 ? Messages{KeyDown(Keypad(5))} : Messages{MoveTo(TestRowX(), TestRowY(5)), Press(kLeft, TestRowX(), TestRowY(5))};
    const Messages let = mode == 1 ? Messages{KeyUp(Keypad(5))} : Messages{Release(kLeft, TestRowX(), TestRowY(5))};
    EXPECT_EQ(run.Run({pick, let, {}}), std::vector<int>{5});
    ASSERT_EQ(IsMessageWindowOpen(), 1);
    EXPECT_EQ(LookOf(MessageTailSprite()).text, ChoiceMessage(4));
    EXPECT_EQ(g_Cursor.shape, 5);
    EXPECT_FALSE(LookOf(MenuSprites.hover).exists);
    if (mode == 0) {
      ExpectGolden("tests/ui/menu/golden", std::string(IsDeluxe ? "deluxe" : "standard") + "-message",
                   run.rig.LastFrameRgb());
    }
    // The menu takes no pick while the message waits.
    EXPECT_TRUE(run.Run({{KeyDown(Keypad(9))}, {KeyUp(Keypad(9))}, {Press(kRight, 700, 700)}, {Release(kRight, 700, 700)}}).empty());
    run.CloseChoiceMessage(mode);
    EXPECT_EQ(g_Cursor.shape, 0);
    const std::vector<Messages> cancel = mode == 1 ? std::vector<Messages>{{KeyDown(Keypad(9))}, {KeyUp(Keypad(9))}}
                                                   : std::vector<Messages>{{Press(kRight, 700, 700)}, {Release(kRight, 700, 700)}};
    EXPECT_EQ(run.Run(cancel), std::vector<int>{9});
    EXPECT_EQ(run.screen.running, 0);
  }
}

TEST(MenuScreen, GoldenFrames) {
  for (int mode = 0; mode < ControlModeCount; ++mode) {
    SCOPED_TRACE(mode);
    MenuScreenRun run(mode);
    // Row 2 hovered: by the mouse, or by its held key in the keyboard mode.
    run.Run({{MoveTo(TestRowX(), TestRowY(2)), KeyDown(mode == 1 ? Keypad(2) : 0)}, {}});
    ExpectGolden("tests/ui/menu/golden",
                          std::string(IsDeluxe ? "deluxe" : "standard") + "-mode" + std::to_string(mode),
                          run.rig.LastFrameRgb());
  }
}

// In the keyboard mode a member row standing on its key hint shows the hint
// instead of the hover frame.
TEST(MenuScreen, MemberRowOnItsKeyHint) {
  MenuScreenRig rig(1);
  RowPos rows[MenuRowCount];
  for (RowPos& p : rows) p = {-1, -1};
  for (int m = 1; m <= 5; ++m) rows[m] = MemberKeyHintPos(1, m);
  rows[9] = {96, 460};
  const RowText texts[MenuRowCount] = {"", "A", "B", "C", "D", "E", "", "", "", "Back"};
  rig.Poll({KeyDown(Keypad(2))});
  EXPECT_EQ(ChooseWithMemberPanels("123459", rows, texts, 46, 6, nullptr), 2);
  EXPECT_FALSE(LookOf(MenuSprites.hover).image);
  EXPECT_EQ(LookOf(MenuSprites.hover).text, "B");
  const SpriteLook hint = LookOf(MenuSprites.memberKeyHint);
  EXPECT_EQ(hint.cell, HoverFrameCell(2));
  EXPECT_EQ(hint.x, 386);
  EXPECT_EQ(hint.y, 612);
  rig.Poll({KeyUp(Keypad(2)), KeyDown(Keypad(9))});
  EXPECT_EQ(ChooseWithMemberPanels("123459", rows, texts, 46, 6, nullptr), 9);
  EXPECT_TRUE(LookOf(MenuSprites.hover).image);
  EXPECT_FALSE(LookOf(MenuSprites.memberKeyHint).image);  // the hint of member 2 does not stay
  CloseMenuWindow();  // the menu this test stands for ends
}

TEST(MenuScreen, MemberFigureOnTheFormationGrid) {
  MenuScreenRig rig(0);
  std::uint8_t grid[kGridCells] = {};
  grid[5 * 16 + 6] = 0x02;  // member 2 at row 5, column 6
  ShowMemberFigure(2, grid);
  const SpriteLook figure = LookOf(MenuSprites.figure);
  ASSERT_TRUE(figure.exists);
  EXPECT_EQ(figure.x, CellPicturePositions[5 * 16 + 6].x);
  EXPECT_EQ(figure.y, CellPicturePositions[5 * 16 + 6].y - 96);
  EXPECT_EQ(figure.priority, 5001u);
  // A member standing nowhere is not marked at all.
  ShowMemberFigure(3, grid);
  EXPECT_FALSE(LookOf(MenuSprites.figure).exists);
}

// Members standing in the middle of the formation grid are hovered by the
// mouse (the grid is drawn 96 pixels above its table places).
TEST(MenuScreen, MembersOnTheLayoutGrid) {
  for (int mode = 0; mode < ControlModeCount; ++mode) {
    SCOPED_TRACE(mode);
    MenuScreenRig rig(mode);
    std::uint8_t grid[kGridCells] = {};
    const int inside = 6 * 16 + 6, outside = 2 * 16 + 6;
    grid[inside] = 0x04 | 0x01;  // members 3 and 1
    grid[outside] = 0x02;
    RowPos rows[MenuRowCount];
    for (RowPos& p : rows) p = {-1, -1};
    const RowText texts[MenuRowCount] = {};
    const GridPoint at = CellMarkerPositions[inside], far = CellMarkerPositions[outside];
    rig.Poll({MoveTo(at.x, at.y - 96)});
    EXPECT_EQ(ChooseOnLayoutGrid("1239", rows, texts, 46, 6, grid), mode == 1 ? kNoChoice : 3);
    EXPECT_EQ(LookOf(MenuSprites.figure).exists, mode != 1);
    EXPECT_EQ(ChooseOnLayoutGrid("129", rows, texts, 46, 6, grid), mode == 1 ? kNoChoice : 1);
    rig.Poll({MoveTo(far.x, far.y - 96)});
    EXPECT_EQ(ChooseOnLayoutGrid("1239", rows, texts, 46, 6, grid), kNoChoice);
    EXPECT_FALSE(LookOf(MenuSprites.figure).exists);
  }
}

// Waits inside a task: the frame limit, or the go-on input of the mode.
TEST(MenuWaits, EndOnTheGoOnInputOrTheLimit) {
  struct Case {
    int mode;
    int frames;
    bool allKeys;  // WaitKeyOrFrames
    std::vector<Messages> input;
    int expectedFrames;  // frames run until the wait returned
  };
  const std::vector<Case> cases = {
      {0, 4, false, {}, 6},  // the first frame, then four
      {0, 0, false, {{}, {}, {Press(kLeft, 1, 1)}, {Release(kLeft, 1, 1)}}, 4},
      {1, 0, false, {{}, {KeyDown(13)}, {KeyUp(13)}}, 3},
      {1, 3, false, {{}, {KeyDown(Keypad(4))}, {KeyUp(Keypad(4))}}, 5},  // a digit is no go-on key here
      {1, 0, true, {{}, {KeyDown(Keypad(4))}, {KeyUp(Keypad(4))}}, 3},
  };
  for (const Case& c : cases) {
    if (c.mode >= ControlModeCount) continue;
    SCOPED_TRACE(c.expectedFrames);
    MenuInputRig rig(c.mode);
    ResetTaskScheduler();
    static const Case* current;
    static int done;
    current = &c;
    done = 0;
    StartTask(
        [](std::uintptr_t) {
          if (current->allKeys)
            WaitKeyOrFrames(current->frames);
          else
            WaitForKey(current->frames, 0, 0, nullptr);
          done = 1;
        },
        0);
    int frame = 0;
    while (!done && frame < 20) {
      rig.Poll(frame < static_cast<int>(c.input.size()) ? c.input[frame] : Messages{});
      RunTasks();
      ++frame;
    }
    EXPECT_EQ(frame, c.expectedFrames);
    KillAllTasks();
  }
}

// A screen of another layer as it uses the toolkit's shared pieces: a caption,
// option rows with the hover frame, a list's page buttons, a marker on a
// member's panel, and the next cursor while it waits for the go-on input.
// It takes none of them down itself: a kill must.
void SharedPiecesScreen(std::uintptr_t) {
  CaptionWindow("どれにする？", 0, 0);
  const char* const texts[MenuRowCount] = {nullptr, "一", "二", "三", nullptr, nullptr, nullptr, nullptr, nullptr, "戻る"};
  DrawOptionMenu("1239", "", kTestRows, texts);
  PlaceHoverFrame(2, kTestRows, 0);
  DrawListPageButtons(8, 20);
  ShowMemberMarker(0, 1);
  WaitForKey(0, 1, 0, nullptr);
}

TEST(MenuScreen, AScreenKilledWhileItWaitsLeavesNoSharedPieceAndOpensAgain) {
  MenuScreenRig rig(0);
  const int nodes = GetSpriteScreen()->nodeCount;
  for (int opening = 0; opening < 2; ++opening) {
    SCOPED_TRACE(opening);
    ASSERT_EQ(StartTask(SharedPiecesScreen, 0), 1);
    rig.Frame();
    rig.Frame();
    ASSERT_EQ(IsCaptionWindowOpen(), 1);
    ASSERT_NE(MenuSprites.optionRows[2], nullptr);
    ASSERT_NE(MenuSprites.hover, nullptr);
    ASSERT_NE(MenuSprites.previousPage, nullptr);
    ASSERT_NE(NextCursorSprite(), nullptr);
    ASSERT_EQ(MemberMarkerPanel(), 1);
    EXPECT_EQ(g_Cursor.shape, 5);
    KillAllTasks();
    EXPECT_EQ(IsCaptionWindowOpen(), 0);
    for (SpriteHandle* row : MenuSprites.optionRows) EXPECT_EQ(row, nullptr);
    EXPECT_EQ(MenuSprites.hover, nullptr);
    EXPECT_EQ(MenuSprites.previousPage, nullptr);
    EXPECT_EQ(MenuSprites.nextPage, nullptr);
    EXPECT_EQ(NextCursorSprite(), nullptr);
    EXPECT_EQ(NextCursorMode, 0);
    EXPECT_EQ(MemberMarkerPanel(), -1);
    EXPECT_EQ(g_Cursor.shape, 0);
    EXPECT_EQ(GetSpriteScreen()->nodeCount, nodes);
  }
}

}  // namespace
}  // namespace menutest
