// Keys and mouse to field codes, per control mode.

#include "field/input/FieldInput.h"

#include "field/FieldTestScenario.h"
#include "field/view/FieldView.h"
#include "support/MenuTestKit.h"

namespace {

using namespace menutest;

class FieldInputTest : public FieldScenario {
 protected:
  static Messages Tap(int vk) { return {KeyDown(vk), KeyUp(vk)}; }
  // Each message comes in a frame of its own (a key counts as pressed in
  // the frame it comes up); the input is read after the last.
  std::uint8_t Read(MenuInputRig& rig, const Messages& m) {
    if (m.empty()) rig.Poll({});
    for (const plat::Event& e : m) rig.Poll({e});
    FieldInputBlock block{1, 0, CodeNothing, 0};
    ReadFieldInput(&block);
    EXPECT_EQ(block.request, block.code != CodeNothing ? 1 : 0);
    return block.code;
  }
  static void PartyScreen(int& px, int& py) {
    CenterFieldView();
    const int x = LocationKind == LocationTown ? g_SceneBlock.townX : g_SceneBlock.worldX;
    const int y = LocationKind == LocationTown ? g_SceneBlock.townY : g_SceneBlock.worldY;
    CellTopLeft(x, y, px, py);
  }
};

TEST_F(FieldInputTest, KeyboardCodes) {
  OnWorld(5, 5);
  MenuInputRig rig(1);
  struct Case {
    Messages messages;
    std::uint8_t code;
  } cases[] = {
      {Tap(Keypad(0)), CodeAct3}, {Tap('M'), CodeAct3},       {Tap(kDownKey), CodeAct3},  // arrows never step
      {Tap(kUpKey), CodeAct2},    {Tap(Keypad(7)), CodeAct2}, {Tap('L'), CodeNoEffect33},
      {Tap('I'), CodeMapScreen},  {Tap(Keypad(9)), CodeCamp}, {Tap(0x24), CodeCamp},
      {Tap(0x74), CodeSave},      {Tap(0x77), CodeNoEffect36}, {Tap(0x0D), CodeAct},
      {{KeyDown('K')}, CodeSouth}, {{KeyDown(Keypad(4))}, CodeWest},
      {{KeyDown('O')}, CodeEast},  {{KeyDown('8')}, CodeNorth},
      {{}, CodeNothing},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Read(rig, c.messages), c.code);
    rig.Poll({KeyUp('K'), KeyUp(Keypad(4)), KeyUp('O'), KeyUp('8')});
  }
  // A held step key keeps walking; pressing an act key wins over it.
  EXPECT_EQ(Read(rig, {KeyDown('K')}), CodeSouth);
  EXPECT_EQ(Read(rig, {}), CodeSouth);
  EXPECT_EQ(Read(rig, Tap(0x0D)), CodeAct);
}

TEST_F(FieldInputTest, ModesAndF12) {
  OnWorld(5, 5);
  {
    MenuInputRig rig(0);  // mouse only: keys are not read
    EXPECT_EQ(Read(rig, Tap('I')), CodeNothing);
  }
  if (ControlModeCount == 3) {
    MenuInputRig rig(2);  // keys and mouse: the key wins
    int px = 0, py = 0;
    PartyScreen(px, py);
    EXPECT_EQ(Read(rig, {MoveTo(px + 20, py + 10), Press(kRight, px + 20, py + 10), Release(kRight, px + 20, py + 10),
                         KeyDown('I'), KeyUp('I')}),
              CodeMapScreen);
  }
  MenuInputRig rig(0);
  const int start = g_GameHeader.options.controlMode;
  for (int i = 0; i < ControlModeCount; ++i) {
    rig.Poll({KeyDown(0x7B)});
    rig.Poll({KeyUp(0x7B)});
    CycleControlMode();
    if (i == 0) {
      EXPECT_EQ(g_GameHeader.options.controlMode, ControlModeCount == 3 ? 2 : 1);
    }
  }
  EXPECT_EQ(g_GameHeader.options.controlMode, start);
}

// The click that leaves a town: the left button pressed and let go on the
// party's figure, head to feet. A hold pressed off the party (one that walks
// it under the pointer, or is dragged onto it) leaves nothing when it is let
// go there, and the next click on the party leaves again. The field reads
// its input after every message, with the one input block of its run.
TEST_F(FieldInputTest, TheClickThatLeavesATownIsPressedAndLetGoOnTheParty) {
  InTown(0, 10, 20);
  MenuInputRig rig(0);
  int px = 0, py = 0;
  PartyScreen(px, py);
  FieldInputBlock block{1, 0, CodeNothing, 0};
  const auto read = [&](const Messages& m) {
    for (const plat::Event& e : m) {
      rig.Poll({e});
      ReadFieldInput(&block);
    }
    return block.code;
  };
  const auto click = [](int x, int y) { return Messages{MoveTo(x, y), Press(kLeft, x, y), Release(kLeft, x, y)}; };
  // The figure: x px + 9 to px + 37, y py - 28 to py + 32.
  const struct {
    int dx, dy;
    bool leaves;
  } clicks[] = {
      {20, -28, true}, {20, -10, true},  {20, 20, true},   {20, 32, true}, {9, 0, true},
      {37, 0, true},   {20, -29, false}, {20, 33, false}, {8, 0, false},  {38, 0, false},
  };
  for (const auto& c : clicks) {
    SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
    EXPECT_EQ(read(click(px + c.dx, py + c.dy)) == CodeLeaveTown, c.leaves);
  }
  // Pressed a cell and a half above the party, the button walks north; let
  // go on the party (it walked there), it leaves nothing.
  const int aboveX = px + 24, aboveY = py + 24 - 72;
  EXPECT_EQ(read({MoveTo(aboveX, aboveY), Press(kLeft, aboveX, aboveY)}), CodeNorth);
  EXPECT_EQ(read({MoveTo(px + 24, py + 10)}), CodeNothing);  // on the party: no walk
  EXPECT_NE(read({Release(kLeft, px + 24, py + 10)}), CodeLeaveTown);
  // Nor does a press off the field dragged onto the party.
  EXPECT_NE(read({MoveTo(500, 700), Press(kLeft, 500, 700), MoveTo(px + 24, py + 10), Release(kLeft, px + 24, py + 10)}),
            CodeLeaveTown);
  // The next click on the party is one.
  EXPECT_EQ(read(click(px + 24, py + 10)), CodeLeaveTown);
}

TEST_F(FieldInputTest, MouseOnThePartyAndWalkingReach) {
  InTown(0, 10, 20);
  MenuInputRig rig(0);
  int px = 0, py = 0;
  PartyScreen(px, py);
  // The upper box on the party leaves the town; a right click opens the camp.
  EXPECT_EQ(Read(rig, {MoveTo(px + 20, py - 10), Press(kLeft, px + 20, py - 10), Release(kLeft, px + 20, py - 10)}),
            CodeLeaveTown);
  EXPECT_EQ(Read(rig, {MoveTo(px + 20, py + 20), Press(kRight, px + 20, py + 20), Release(kRight, px + 20, py + 20)}),
            CodeCamp);
  // The world map: two cells away the held button walks, three do not.
  OnWorld(10, 10);
  PartyScreen(px, py);
  EXPECT_EQ(Read(rig, {MoveTo(px + 24 + 96, py + 24), Press(kLeft, px + 24 + 96, py + 24)}), CodeEast);
  rig.Poll({Release(kLeft, px + 24 + 96, py + 24)});
  EXPECT_EQ(Read(rig, {MoveTo(px + 24 + 144, py + 24), Press(kLeft, px + 24 + 144, py + 24)}), CodeNothing);
  rig.Poll({Release(kLeft, px + 24 + 144, py + 24)});
  // Outside the field area nothing walks.
  EXPECT_EQ(Read(rig, {MoveTo(500, 700), Press(kLeft, 500, 700)}), CodeNothing);
  rig.Poll({Release(kLeft, 500, 700)});
  // F5 saves only with the pointer over the field.
  EXPECT_EQ(Read(rig, {MoveTo(500, 700), KeyDown(0x74), KeyUp(0x74)}), CodeNothing);
  EXPECT_EQ(Read(rig, {MoveTo(px + 24 + 144, py + 24), KeyDown(0x74), KeyUp(0x74)}), CodeSave);
}

}  // namespace
