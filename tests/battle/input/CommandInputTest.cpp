// The mode machine of the command input, one table of (mode, control mode,
// input) -> next mode and the orders written, driven frame by frame through
// the input device; the task's hand-shake with the turn loop.

#include <functional>
#include <string>

#include "battle/field/BattleGrid.h"
#include "edition/Edition.h"
#include "battle/input/InputRig.h"
#include "battle/input/OrderWrites.h"
#include "battle/messages/BattleMessages.h"
#include "battle/request/BattleRequest.h"
#include "battle/state/FighterValues.h"
#include "ui/hud/FieldHud.h"
#include "support/CurrentWorld.h"
#include "world/tables/CharaTable.h"
#include "world/tables/GameTables.h"

namespace {

using namespace inputrig;

// One row of the mode table. The rows are filled by position, so a new field belongs at the end or
// in every row. An empty setUp or check is skipped. A next of NoMode means that the mode is still
// waiting when the frames have run out, which is how an ignored key or click shows itself.
struct InputCase {
  const char* name;
  int mode;
  int control;
  std::function<void(InputRig&)> setUp;
  Input input;
  int next;
  std::function<void(InputRig&)> check;
};

// Two members (slots 0 and 1, list positions 0 and 1) and two foes (slots 5
// and 6, list positions 5 and 6).
void TwoAndTwo(InputRig& r) {
  // The arguments are slot, column and row. The cells matter to the table: clicks are aimed at (9,
  // 10) and (11, 4), and the cursor of the move mode starts from (7, 9).
  r.Member(0, 7, 9);
  r.Member(1, 9, 10);
  r.Member(5, 7, 3);
  r.Member(6, 11, 4);
}
// With a single foe an attack order needs no question about the target, so it is complete after
// one key and the menu returns to the main one.
void OneFoe(InputRig& r) {
  r.Member(0, 7, 9);
  r.Member(1, 9, 10);
  r.Member(5, 7, 3);
}
// Runs a before b, which matters when b changes a unit that a has just placed. Both are copied
// into the closure because the table rows outlive the arguments. Neither may be empty: calling an
// empty std::function throws.
std::function<void(InputRig&)> Then(std::function<void(InputRig&)> a, std::function<void(InputRig&)> b) {
  return [a, b](InputRig& r) {
    a(r);
    b(r);
  };
}
// Chooses the unit that the one-unit modes work on. The value is a list position, not a slot; for
// the units placed here the two numbers happen to be equal.
std::function<void(InputRig&)> Ordering(int pos) {
  return [pos](InputRig&) { g_CommandInput.unitPos = pos; };
}
// Looks at the order of both members, with 0 for a member that got none. For slot 0 the command in
// force is compared too, since an order given in the menu has to reach both fields.
std::function<void(InputRig&)> Commands(int c0, int c1) {
  return [c0, c1](InputRig&) {
    EXPECT_EQ(Unit(0)->command, c0);
    EXPECT_EQ(Unit(0)->commandInForce, c0);
    EXPECT_EQ(Unit(1)->command, c1);
  };
}
std::function<void(InputRig&)> Targets(int t0, int t1) {
  return [t0, t1](InputRig&) {
    EXPECT_EQ(Unit(0)->target, t0);
    EXPECT_EQ(Unit(1)->target, t1);
  };
}
// Holds only on a fresh rig, where command 0 and target NoSlot are the starting values. It
// therefore proves that a cancelled or ignored input wrote nothing, not even half an order.
void NoOrders(InputRig&) {
  for (int k : {0, 1}) {
    EXPECT_EQ(Unit(k)->command, 0);
    EXPECT_EQ(Unit(k)->target, NoSlot);
  }
}
// Used after the units are placed. The closed exit keeps its row in the withdrawal menu: with the
// south closed, row 4 is still the north.
void SouthClosed(InputRig&) { g_BattleGrid.exits[ExitSouth] = 0; }

// Adds nothing to the rig but a suite name. Because the tests are members of a class derived from
// it, they can hand *this to the set-up functions above.
class CommandInputTest : public InputRig {};

// Control mode 0 is played with the mouse, 1 with the keys, and 2 takes both clicks and keys, with
// exceptions that have rows of their own. Each row opens one mode directly, so no row depends on
// the path through the menus that would lead there.
TEST_F(CommandInputTest, TheModeMachine) {
  // These two points repeat the cells TwoAndTwo gives to slots 1 and 6. If a unit is moved there,
  // its cell has to change here as well, or the clicks land on empty ground.
  const GridPoint party1 = CellPoint(CellOf(9, 10));
  const GridPoint foe6 = CellPoint(CellOf(11, 4));
  const std::vector<InputCase> cases = {
      // The main menu by key, by click, by the pop-up and by a party unit.
      {"main: act by keypad 1", ModeMainMenu, 1, TwoAndTwo, Tap(Keypad(1)), ModePauseButton, NoOrders},
      {"main: all orders by K", ModeMainMenu, 1, TwoAndTwo, Tap('K'), ModeAllOrders, nullptr},
      {"main: the top-row digit is a shortcut as in every menu", ModeMainMenu, 1, TwoAndTwo, Tap('2'), 2, nullptr},
      {"main: one unit by keys asks whom", ModeMainMenu, 1, TwoAndTwo, Tap(Keypad(3)), ModeWhomToOrder, nullptr},
      {"main: settings by click", ModeMainMenu, 0, TwoAndTwo, ClickRow(4), ModeSettings, nullptr},
      {"main: belongings by click in mode 2", ModeMainMenu, 2, TwoAndTwo, ClickRow(5), ModeWhoseBelongings, nullptr},
      {"main: a click on a party unit orders it", ModeMainMenu, 0, TwoAndTwo, Click(party1.x, party1.y),
       ModeUnitOrder, [](InputRig&) { EXPECT_EQ(g_CommandInput.unitPos, 1); }},
      {"main: a party portrait too", ModeMainMenu, 0, TwoAndTwo, Click(PortraitPoint(1).x, PortraitPoint(1).y),
       ModeUnitOrder, [](InputRig&) { EXPECT_EQ(g_CommandInput.unitPos, 1); }},
      {"main: a click on a foe is nothing", ModeMainMenu, 0, TwoAndTwo, Click(foe6.x, foe6.y), NoMode, nullptr},
      {"main: a right click opens the pop-up, no cancel", ModeMainMenu, 0, TwoAndTwo, Click(500, 400, Right), NoMode,
       [](InputRig&) { EXPECT_EQ(g_InputWidgets.panel.shown, 1); }},
      {"main: the pop-up's second entry is all orders", ModeMainMenu, 0, TwoAndTwo,
       Click(500, 400, Right) + Click(510, 400 + 23 + 5), ModeAllOrders, nullptr},
      {"main: the pop-up's third entry is the settings", ModeMainMenu, 2, TwoAndTwo,
       Click(500, 400, Right) + Click(510, 400 + 46 + 5), ModeSettings, nullptr},
      {"main: keys alone open no pop-up", ModeMainMenu, 1, TwoAndTwo, Click(500, 400, Right), NoMode,
       [](InputRig&) { EXPECT_EQ(g_InputWidgets.panel.shown, 0); }},
      {"main: a press and release over a row in one frame is no choice", ModeMainMenu, 0, TwoAndTwo,
       Input{{events::MoveTo(RowPoint(1).x, RowPoint(1).y), events::Press(Left, RowPoint(1).x, RowPoint(1).y)},
             {events::Release(Left, RowPoint(1).x, RowPoint(1).y)}},
       ModePauseButton, nullptr},
      {"main: the press moved onto the row in the release frame is no choice", ModeMainMenu, 0, TwoAndTwo,
       Input{{events::MoveTo(10, 10)}, {events::Press(Left, 10, 10)},
             {events::Release(Left, RowPoint(1).x, RowPoint(1).y)}},
       NoMode, nullptr},

      // Orders to everybody.
      {"all: attack on the only foe", ModeAllOrders, 1, OneFoe, Tap(Keypad(1)), ModeMainMenu,
       Then(Commands(CommandAttack, CommandAttack), Targets(5, 5))},
      {"all: attack on two foes asks how", ModeAllOrders, 1, TwoAndTwo, Tap(Keypad(1)), ModeAttackMethod, NoOrders},
      {"all: defend", ModeAllOrders, 0, TwoAndTwo, ClickRow(2), ModeMainMenu, Commands(CommandDefend, CommandDefend)},
      {"all: withdraw asks the way", ModeAllOrders, 1, TwoAndTwo, Tap(Keypad(3)), ModeAllWithdraw, nullptr},
      {"all: a right click cancels", ModeAllOrders, 0, TwoAndTwo, Click(500, 400, Right), ModeMainMenu, NoOrders},
      {"all: keypad 9 cancels", ModeAllOrders, 1, TwoAndTwo, Tap(Keypad(9)), ModeMainMenu, NoOrders},
      {"all: keys ignore the right click", ModeAllOrders, 1, TwoAndTwo, Click(500, 400, Right), NoMode, nullptr},
      {"method: own judgement", ModeAttackMethod, 1, TwoAndTwo, Tap('J'), ModeMainMenu,
       [](InputRig&) {
         // Each member picks its own target here, so the row does not name one. It only asks that
         // there is a target and, for member 1, that it lies among the foes' slots, which start at
         // FirstGroupSlot.
         EXPECT_EQ(Unit(0)->command, CommandAttack);
         EXPECT_NE(Unit(0)->target, NoSlot);
         EXPECT_GE(Unit(1)->target, FirstGroupSlot);
       }},
      {"method: concentrated", ModeAttackMethod, 1, TwoAndTwo, Tap('K'), ModeConcentratedTarget, nullptr},
      {"method: cancel", ModeAttackMethod, 0, TwoAndTwo, Click(300, 300, Right), ModeAllOrders, nullptr},
      {"concentrated: the second foe by key 2", ModeConcentratedTarget, 1, TwoAndTwo, Tap(Keypad(2)), ModeMainMenu,
       Then(Commands(CommandAttack, CommandAttack), Targets(6, 6))},
      {"concentrated: the second foe by click", ModeConcentratedTarget, 0, TwoAndTwo, Click(foe6.x, foe6.y),
       ModeMainMenu, Targets(6, 6)},
      {"concentrated: cancel back to the method", ModeConcentratedTarget, 2, TwoAndTwo, Tap('9'), ModeAttackMethod,
       NoOrders},
      {"withdraw all: west", ModeAllWithdraw, 1, TwoAndTwo, Tap(Keypad(4)), ModeMainMenu,
       [](InputRig&) {
         // The side of the withdrawal is kept in leftBySide, numbered like the exits: north 0,
         // west 1. An order to all has to write it for each member, not just for the first.
         EXPECT_EQ(Unit(0)->command, CommandWithdraw);
         EXPECT_EQ(Unit(0)->leftBySide, 1);
         EXPECT_EQ(Unit(1)->leftBySide, 1);
       }},
      {"withdraw all: a closed exit's key does nothing", ModeAllWithdraw, 1, Then(TwoAndTwo, SouthClosed),
       Tap(Keypad(2)), NoMode, NoOrders},
      {"withdraw all: a closed exit's row cannot be clicked", ModeAllWithdraw, 0, Then(TwoAndTwo, SouthClosed),
       ClickRow(1), NoMode, NoOrders},
      {"withdraw all: north by click", ModeAllWithdraw, 0, Then(TwoAndTwo, SouthClosed), ClickRow(4), ModeMainMenu,
       [](InputRig&) { EXPECT_EQ(Unit(1)->leftBySide, 0); }},

      // Orders to one unit.
      {"whom: the second member by key", ModeWhomToOrder, 1, TwoAndTwo, Tap(Keypad(2)), ModeUnitOrder,
       [](InputRig&) { EXPECT_EQ(g_CommandInput.unitPos, 1); }},
      {"whom: cancel", ModeWhomToOrder, 1, TwoAndTwo, Tap(Keypad(9)), ModeMainMenu, nullptr},
      {"unit: attack on the only foe", ModeUnitOrder, 1, Then(OneFoe, Ordering(1)), Tap(Keypad(1)), ModeMainMenu,
       [](InputRig&) {
         // The order belongs to list position 1 alone, so member 0 must still be without a target.
         EXPECT_EQ(Unit(1)->command, CommandAttack);
         EXPECT_EQ(Unit(1)->target, 5);
         EXPECT_EQ(Unit(0)->target, NoSlot);
       }},
      {"unit: attack on two foes asks which", ModeUnitOrder, 1, Then(TwoAndTwo, Ordering(1)), Tap(Keypad(1)),
       ModeAttackTarget, NoOrders},
      {"unit: a click on a foe in mouse mode attacks it", ModeUnitOrder, 0, Then(TwoAndTwo, Ordering(1)),
       Click(foe6.x, foe6.y), ModeMainMenu, [](InputRig&) { EXPECT_EQ(Unit(1)->target, 6); }},
      {"unit: in mode 2 the click is the attack command alone", ModeUnitOrder, 2, Then(TwoAndTwo, Ordering(1)),
       Click(foe6.x, foe6.y), ModeAttackTarget, NoOrders},
      {"unit: defend", ModeUnitOrder, 1, Then(TwoAndTwo, Ordering(0)), Tap(Keypad(2)), ModeMainMenu,
       Commands(CommandDefend, 0)},
      {"unit: guard", ModeUnitOrder, 1, Then(TwoAndTwo, Ordering(0)), Tap('O'), ModeMainMenu,
       Commands(CommandGuard, 0)},
      {"unit: switch weapons by 7", ModeUnitOrder, 1, Then(TwoAndTwo, Ordering(0)), Tap('7'), ModeMainMenu,
       Commands(CommandSwitchWeapons, 0)},
      {"unit: withdraw", ModeUnitOrder, 1, Then(TwoAndTwo, Ordering(0)), Tap(Keypad(3)), ModeUnitWithdraw, nullptr},
      {"unit: magic", ModeUnitOrder, 1, Then(TwoAndTwo, Ordering(0)), Tap('U'), ModeMagic, nullptr},
      {"unit: move", ModeUnitOrder, 1, Then(TwoAndTwo, Ordering(0)), Tap('I'), ModeUnitMove, nullptr},
      {"unit: item by 8", ModeUnitOrder, 1, Then(TwoAndTwo, Ordering(0)), Tap('8'), ModeItem, nullptr},
      {"unit: the pop-up beside the unit", ModeUnitOrder, 0, Then(TwoAndTwo, Ordering(0)), {}, NoMode,
       [](InputRig&) {
         // This row has no input, so the mode stays open and these values are read while its
         // widgets are still on the screen. Read after the mode had ended, they would say nothing
         // about the pop-up.
         EXPECT_EQ(g_InputWidgets.panel.shown, 1);
         EXPECT_EQ(SubButtonsInUse(), 8);
         EXPECT_EQ(g_InputWidgets.crossCount, IsDeluxe ? 30 : 0);
         EXPECT_EQ(g_InputWidgets.highlights[TargetHighlight].kind, HighlightTarget);
         EXPECT_EQ(MemberMarkerPanel(), 0);
       }},
      {"unit: cancel asks whom again", ModeUnitOrder, 0, Then(TwoAndTwo, Ordering(0)), Click(500, 400, Right),
       ModeWhomToOrder, NoOrders},
      {"target: the first foe", ModeAttackTarget, 1, Then(TwoAndTwo, Ordering(1)), Tap(Keypad(1)), ModeMainMenu,
       [](InputRig&) { EXPECT_EQ(Unit(1)->target, 5); }},
      {"target: cancel back to the unit", ModeAttackTarget, 1, Then(TwoAndTwo, Ordering(1)), Tap('9'), ModeUnitOrder,
       NoOrders},
      {"target: a scene actor cannot be picked", ModeAttackTarget, 0,
       Then(Then(TwoAndTwo, Ordering(1)), [](InputRig&) { Unit(6)->eventMode = 7; }), Click(foe6.x, foe6.y), NoMode,
       NoOrders},
      {"target: nor by its key", ModeAttackTarget, 1,
       Then(Then(TwoAndTwo, Ordering(1)), [](InputRig&) { Unit(6)->eventMode = 5; }), Tap(Keypad(2)), NoMode,
       NoOrders},
      {"withdraw one: north", ModeUnitWithdraw, 1, Then(TwoAndTwo, Ordering(1)), Tap(Keypad(8)), ModeMainMenu,
       [](InputRig&) {
         // One member leaves and the other stays: the side is 0 for north, and member 0 must not
         // have been given the same command.
         EXPECT_EQ(Unit(1)->command, CommandWithdraw);
         EXPECT_EQ(Unit(1)->leftBySide, 0);
         EXPECT_NE(Unit(0)->command, CommandWithdraw);
       }},
      {"withdraw one: cancel", ModeUnitWithdraw, 0, Then(TwoAndTwo, Ordering(1)), ClickRow(5), ModeUnitOrder, NoOrders},

      // The cell choice.
      {"move: down and decide", ModeUnitMove, 1, Then(TwoAndTwo, Ordering(0)), Tap(Keypad(2)) + Tap(Keypad(0)),
       ModeMainMenu,
       [](InputRig&) {
         // The cursor starts on the unit's own cell (7, 9); keypad 2 takes it one row down to (7,
         // 10) and keypad 0 decides. In the edge row further below, ten steps up start from row 9:
         // nine reach row 0 and the tenth has no effect.
         EXPECT_EQ(Unit(0)->command, CommandMove);
         EXPECT_EQ(Unit(0)->destination, CellOf(7, 10));
       }},
      {"move: the own cell cannot be decided", ModeUnitMove, 1, Then(TwoAndTwo, Ordering(0)), Tap('M'), NoMode,
       NoOrders},
      {"move: the cursor stops at the edge", ModeUnitMove, 1, Then(TwoAndTwo, Ordering(0)),
       Tap('8') + Tap('8') + Tap('8') + Tap('8') + Tap('8') + Tap('8') + Tap('8') + Tap('8') + Tap('8') + Tap('8') +
           Tap('M'),
       ModeMainMenu, [](InputRig&) { EXPECT_EQ(Unit(0)->destination, CellOf(7, 0)); }},
      {"move: a click on a free cell", ModeUnitMove, 0, Then(TwoAndTwo, Ordering(0)), ClickCell(CellOf(3, 12)),
       ModeMainMenu, [](InputRig&) { EXPECT_EQ(Unit(0)->destination, CellOf(3, 12)); }},
      {"move: a click on an obstacle is nothing", ModeUnitMove, 0,
       Then(Then(TwoAndTwo, Ordering(0)), [](InputRig&) { InputRig::Wall(3, 12); }), ClickCell(CellOf(3, 12)), NoMode,
       [](InputRig& r) {
         // The click leaves the mode waiting, so the cursor's highlight can still be read here. It
         // shows the player why nothing happened, while the orders stay untouched.
         EXPECT_EQ(g_InputWidgets.highlights[CursorHighlight].kind, HighlightBlocked);
         NoOrders(r);
       }},
      {"move: a flyer may go onto an obstacle", ModeUnitMove, 2,
       Then(Then(TwoAndTwo, Ordering(0)),
            [](InputRig& r) {
              // The wall stands on the same cell that the row above could not choose. Attribute 1
              // makes the member a flyer, and the obstacle is then a valid destination.
              InputRig::Wall(3, 12);
              r.Fighter(0)->templ[tpl::Attribute] = 1;
            }),
       ClickCell(CellOf(3, 12)), ModeMainMenu, [](InputRig&) { EXPECT_EQ(Unit(0)->destination, CellOf(3, 12)); }},
      {"move: a right click cancels", ModeUnitMove, 0, Then(TwoAndTwo, Ordering(0)), ClickCell(CellOf(3, 12), Right),
       ModeUnitOrder, NoOrders},

      // Settings and belongings.
      {"settings closed by 9 come back to the main menu", ModeSettings, 1, TwoAndTwo, Tap(Keypad(9)), ModeMainMenu,
       nullptr},
      {"whose belongings: the first member", ModeWhoseBelongings, 1, TwoAndTwo, Tap(Keypad(1)), ModeBelongings,
       [](InputRig&) { EXPECT_EQ(g_CommandInput.unitPos, 0); }},
      {"belongings: closing returns to whose", ModeBelongings, 1, Then(TwoAndTwo, Ordering(0)), Tap(Keypad(9)),
       ModeWhoseBelongings, nullptr},
      {"belongings: a raised portrait switches the member with the mouse", ModeBelongings, 0,
       Then(TwoAndTwo, Ordering(0)), Click(PortraitPoint(1).x, 516 + 20) + Click(500, 300, Right),
       ModeWhoseBelongings, [](InputRig&) { EXPECT_EQ(g_CommandInput.unitPos, 1); }},
      {"belongings: keys cannot switch by portrait", ModeBelongings, 2, Then(TwoAndTwo, Ordering(0)),
       Click(PortraitPoint(1).x, 516 + 20) + Tap('9'), ModeWhoseBelongings,
       [](InputRig&) { EXPECT_EQ(g_CommandInput.unitPos, 0); }},
  };
  // All rows run inside one test, so a failure is told apart by the name in the trace and the
  // later rows still run.
  for (const InputCase& c : cases) {
    // The standard edition reads a control mode of 2 as the mouse.
    if (!IsDeluxe && c.control == 2) continue;
    SCOPED_TRACE(c.name);
    // GoogleTest has already called SetUp for this test and will call TearDown after it. Taking
    // the rig down first and setting it up again keeps the calls paired and leaves a rig standing
    // for the final TearDown. Without this, orders, targets and walls of one row would reach the
    // next.
    TearDown();
    SetUp();
    SetControlMode(c.control);
    if (c.setUp) c.setUp(*this);
    // A mode that still waits is looked at while it is open.
    bool checked = false;
    // Passed to Drive for a mode that is still open when its frames are over. The flag records
    // that the check has run, so that it is not repeated after the widgets are gone.
    const auto look = [&] {
      if (c.check) c.check(*this);
      checked = true;
    };
    EXPECT_EQ(Drive(c.mode, c.input, 8, 0, look), c.next);
    // A mode that ended by itself was never looked at, so its check runs now, on the orders it
    // left behind.
    if (!checked) look();
  }
}

// The limit lies between 29 and 30 of 90 hit points, 32.2 % and 33.3 %. Trait bit 0 turns the
// nature round: without it a weak member objects to attacking, with it a member above the limit
// objects to defending. Each complaint costs 4 points, so the liking goes from 100 to 96 and then
// to 92, and the order is still carried out.
TEST_F(CommandInputTest, ComplaintsOfMembersOrderedAgainstTheirNature) {
  // Member 1 (character 1) at 32 % HP with trait bit 0 clear is ordered to
  // attack: its liking of character 0 drops by 4.
  OneFoe(*this);
  SetControlMode(1);
  Fighter(1)->working[ValHp] = 29;  // 29 of 90: 32 %
  Fighter(1)->relation[0] = 100;
  g_CommandInput.unitPos = 1;
  // The complaint is a party line: the order goes on once its time is over.
  constexpr int kLineFrames = 60;
  EXPECT_EQ(Drive(ModeUnitOrder, Tap(Keypad(1)), kLineFrames), ModeMainMenu);
  EXPECT_EQ(Fighter(1)->relation[0], 96);
  // At 33 % nothing is said.
  Fighter(1)->working[ValHp] = 30;
  // The usual number of frames is enough here because no line has to run out before the order goes
  // on.
  EXPECT_EQ(Drive(ModeUnitOrder, Tap(Keypad(1))), ModeMainMenu);
  EXPECT_EQ(Fighter(1)->relation[0], 96);
  // With bit 0 set a defend order above 32 % is the complaint.
  Fighter(1)->templ[fighter::FightingTraits] = 1;
  // The member still has the 30 hit points set above, so it is over the limit, and only the trait
  // bit and the kind of order have changed.
  EXPECT_EQ(Drive(ModeUnitOrder, Tap(Keypad(2)), kLineFrames), ModeMainMenu);
  EXPECT_EQ(Fighter(1)->relation[0], 92);
  // Character 0 never complains.
  Fighter(0)->working[ValHp] = 5;
  // The complaint is booked on the liking of character 0, so this field would show a drop if the
  // character complained to itself. With 5 hit points it is far below the limit at which member 1
  // objected.
  Fighter(0)->relation[0] = 100;
  g_CommandInput.unitPos = 0;
  EXPECT_EQ(Drive(ModeUnitOrder, Tap(Keypad(1))), ModeMainMenu);
  EXPECT_EQ(Fighter(0)->relation[0], 100);
}

TEST_F(CommandInputTest, OrderSlotsFromTheOptionsSkipBadBytes) {
  GameOptions& o = g_GameHeader.options;
  // The key of an order is its place in the list plus one. Zeros, the unknown 9 and repeated
  // orders are passed over: the 3 in the second place gives key 2, its repeat in the fourth is
  // dropped, the 1 in the sixth gives key 6 and the first 2 gives key 7.
  const std::uint8_t all[8] = {0, 3, 9, 3, 0, 1, 2, 2};
  // In the one-unit menu 8 is a valid order, the item, while 9 is not. The first 2 takes row 1 and
  // the first 8 takes row 6; their repeats leave rows 2 and 7 empty.
  const std::uint8_t unit[8] = {2, 2, 0, 9, 1, 8, 8, 4};
  for (int i = 0; i < 8; ++i) {
    o.allOrderSlots[i] = all[i];
    o.unitOrderSlots[i] = unit[i];
  }
  int codes[3] = {}, digits[3] = {};
  ASSERT_EQ(AllOrderCommands(codes, digits), 3);
  EXPECT_EQ(codes[0], OrderWithdraw);
  EXPECT_EQ(digits[0], 2);
  EXPECT_EQ(codes[1], OrderAttack);
  EXPECT_EQ(digits[1], 6);
  EXPECT_EQ(codes[2], OrderDefend);
  EXPECT_EQ(digits[2], 7);
  int rows[9] = {};
  UnitOrderRows(rows);
  // Rows count from 1, so entry 0 is unused. Unlike the list for all, the skipped places stay here
  // as empty rows, which keeps each order on its own key.
  const int expected[9] = {0, OrderDefend, 0, 0, 0, OrderAttack, OrderItem, 0, OrderMagic};
  for (int i = 1; i <= 8; ++i) EXPECT_EQ(rows[i], expected[i]) << i;

  // The withdrawal of the whole party answers the key the options gave it;
  // the one-unit menu still offers "取消".
  OneFoe(*this);
  SetControlMode(1);
  EXPECT_EQ(Drive(ModeAllOrders, Tap(Keypad(2))), ModeAllWithdraw);
  g_CommandInput.unitPos = 0;
  // Row 2 is empty after the repeated 2 was dropped, so its key does nothing. Keypad 1 now defends
  // instead of attacking, and keypad 9 cancels whatever the options hold.
  EXPECT_EQ(Drive(ModeUnitOrder, Tap(Keypad(2))), NoMode);
  EXPECT_EQ(Drive(ModeUnitOrder, Tap(Keypad(1))), ModeMainMenu);
  EXPECT_EQ(Unit(0)->command, CommandDefend);
  EXPECT_EQ(Drive(ModeUnitOrder, Tap(Keypad(9))), ModeWhomToOrder);
}

TEST_F(CommandInputTest, MagicInTheSecondWorldEndsInTheMessage) {
  // The skip ends the test here, before the current world is touched.
  if (!HasSecondWorld) GTEST_SKIP() << "one world";
  OneFoe(*this);
  SetControlMode(1);
  g_CommandInput.unitPos = 0;
  SetCurrentWorld(1);
  // Without input the magic mode is still waiting when its frames are over; the item mode goes
  // back to the unit's orders on key 13. Neither may write a command.
  EXPECT_EQ(Drive(ModeMagic, {}), NoMode);
  EXPECT_EQ(Drive(ModeItem, Tap(13)), ModeUnitOrder);
  // EXPECT does not end a test when it fails, so the world is put back in either case.
  SetCurrentWorld(0);
  EXPECT_EQ(Unit(0)->command, 0);
}

// A member that cannot act is told so before its menu: the turns run while
// the message shows (messages show only then), then stop again.
TEST_F(CommandInputTest, AMemberThatCannotActIsToldSoFirst) {
  OneFoe(*this);
  SetControlMode(1);
  Fighter(1)->status = 64;  // asleep
  g_CommandInput.unitPos = 1;
  // The message display is given the address of this local and is ended through it, so the display
  // has to be gone before the function returns.
  std::int32_t over = 0;
  ClearBattleMessages();
  StartMessageDisplay(&over);
  // The time a message shows depends on the speed option, so it is asked for instead of written
  // down. The eight frames on top leave room for the menu that follows.
  const int waits = BattleMessageWaitFrames(g_GameHeader.options.battleMessageSpeed);
  EXPECT_EQ(Drive(ModeUnitOrder, Tap(Keypad(2)), 8, waits + 8), ModeMainMenu);
  EXPECT_EQ(BattleMessageCount(), 0);
  EXPECT_EQ(g_BattleRunFlags.turnsRunning, 0);
  // The message is only a notice: the sleeping member still takes the order chosen afterwards.
  EXPECT_EQ(Unit(1)->command, CommandDefend);
  // Raises the end flag and runs two frames so that the display can see it while the variable
  // still exists.
  over = 1;
  frames->Frames(2);
  ClearBattleMessages();
}

// The task's hand-shake: every battle opens on the main menu with the turns
// held; "行動" lets them run; a right click asks for the pause, which the turn
// loop takes; a battle ending in a menu ends the task without an order.
TEST_F(CommandInputTest, TheTaskOpensOnTheMainMenuAndPausesOnARightClick) {
  TwoAndTwo(*this);
  SetControlMode(0);
  StartCommandInput();
  frames->Frame();
  EXPECT_EQ(IsOrderInputOpen(), 1);
  // The test plays the part of the turn loop. Taking the request also clears it, so a second call
  // gives 0 and one request cannot stop the turns twice.
  EXPECT_EQ(TakeOrderRequest(), 1);
  EXPECT_EQ(TakeOrderRequest(), 0);
  EXPECT_EQ(g_CommandInput.inputMode, ModeMainMenu);
  for (const Frame& f : ClickRow(1)) frames->Frame(f);
  frames->Frame();
  frames->Frame();
  EXPECT_EQ(IsOrderInputOpen(), 0);  // the turns run
  EXPECT_EQ(g_CommandInput.inputMode, ModePauseButton);
  for (const Frame& f : Click(400, 300, Right)) frames->Frame(f);
  frames->Frame();
  frames->Frame();
  EXPECT_EQ(IsOrderInputOpen(), 1);
  // The right click has only asked for the pause. The request stays pending until the turn loop
  // takes it, and the main menu does not open before that, so no order is given in the middle of a
  // turn.
  EXPECT_EQ(g_CommandInput.pausePending, 1);
  // While the loop has not taken the request the task only waits.
  frames->Frame();
  EXPECT_EQ(g_CommandInput.pausePending, 1);
  EXPECT_EQ(TakeOrderRequest(), 1);
  EXPECT_EQ(g_CommandInput.pausePending, 0);
  frames->Frame();
  frames->Frame();
  EXPECT_EQ(g_CommandInput.inputMode, ModeMainMenu);
  // Row 1 is held by the open menu. Once the task has ended it must be free again, which is
  // checked further down.
  EXPECT_FALSE(IsRowFree(1));
  // The battle ends with the menu open: no order, the task ends.
  StopCommandInput();
  frames->Frame();
  frames->Frame();
  EXPECT_EQ(TaskCount(), 0);
  EXPECT_EQ(IsOrderInputOpen(), 0);
  EXPECT_TRUE(IsRowFree(1));
  NoOrders(*this);
}

// The walk that met the foe gives no order: keypad 4 still held from the
// field neither lights "環境設定" nor chooses it when let go, nor does a tap
// of it before it has been left up for half a second, nor a key the walk did
// not use tapped meanwhile (keypad 2); once every key has been up for the
// half second, keypad 2 is an order (all orders), and so is the walking key
// after its own half second.
TEST_F(CommandInputTest, TheKeysOfTheWalkThatMetTheFoeAreNoOrders) {
  TwoAndTwo(*this);
  SetControlMode(1);
  const auto Mode = [] { return g_CommandInput.inputMode; };
  // The key has to go down before the input starts; only then is it a key the walk was already
  // holding.
  frames->Frame({events::KeyDown(Keypad(4))});  // walking west
  StartCommandInput();
  frames->Frame();
  frames->Frame();
  ASSERT_EQ(Mode(), ModeMainMenu);
  // Keypad 4 is the key of row 4. Had the held key counted, this button would be highlighted and
  // letting go would choose it.
  EXPECT_EQ(g_InputWidgets.buttons[4].look, LookNormal);
  frames->Frame({events::KeyUp(Keypad(4))});
  frames->Frames(2);
  EXPECT_EQ(Mode(), ModeMainMenu);
  for (const Frame& f : Tap(Keypad(4))) frames->Frame(f);
  frames->Frames(2);
  EXPECT_EQ(Mode(), ModeMainMenu);
  // Keypad 2 had no part in the walk, yet it is ignored as well: until the keys have settled, no
  // key at all is an order.
  for (const Frame& f : Tap(Keypad(2))) frames->Frame(f);
  frames->Frames(2);
  EXPECT_EQ(Mode(), ModeMainMenu);
  // No key moves during these frames, so the settling time runs out. The same tap that was ignored
  // just before now opens the orders to all.
  frames->Frames(OrdersSettlePolls);
  for (const Frame& f : Tap(Keypad(2))) frames->Frame(f);
  frames->Frames(2);
  EXPECT_EQ(Mode(), ModeAllOrders);
  // The task needs some frames to end after it is told to stop. They have to pass before the next
  // battle starts, or two tasks would run at once.
  StopCommandInput();
  frames->Frames(3);
  EXPECT_EQ(TaskCount(), 0);
  // A second battle, met walking south: keypad 2 after the half second.
  frames->Frame({events::KeyDown(Keypad(2))});
  StartCommandInput();
  frames->Frame({events::KeyUp(Keypad(2))});
  frames->Frames(OrdersSettlePolls);
  frames->Frame({events::KeyDown(Keypad(2))});
  // Pressing a key only lights its row and letting go chooses it, so the look is read between the
  // two events.
  EXPECT_EQ(g_InputWidgets.buttons[2].look, LookHighlighted);
  frames->Frame({events::KeyUp(Keypad(2))});
  frames->Frames(2);
  EXPECT_EQ(Mode(), ModeAllOrders);
  StopCommandInput();
  frames->Frames(3);
  EXPECT_EQ(TaskCount(), 0);
  // A battle over within its first half second: the walk's key it set aside
  // counts again at once for what follows.
  frames->Frame({events::KeyDown(Keypad(1))});
  StartCommandInput();
  frames->Frame({events::KeyUp(Keypad(1))});
  // The battle stops before the settling time is over, while keypad 1 is still set aside. The end
  // of the task has to give the key back, or whatever reads the keys next would miss its first
  // use.
  StopCommandInput();
  frames->Frames(3);
  EXPECT_EQ(TaskCount(), 0);
  frames->Frame({events::KeyDown(Keypad(1))});
  frames->Frame({events::KeyUp(Keypad(1))});
  EXPECT_NE(KeyTriggered(Keypad(1)), 0);
}

// The button listens to one device at a time: in mode 1 the right click is ignored and M pauses,
// in mode 0 M is ignored and a click on the button pauses.
TEST_F(CommandInputTest, ThePauseButtonAnswersItsKeyNotTheMouseInKeyboardMode) {
  TwoAndTwo(*this);
  SetControlMode(1);
  EXPECT_EQ(Drive(ModePauseButton, Click(400, 300, Right)), NoMode);
  EXPECT_EQ(Drive(ModePauseButton, Tap('M')), ModeMainMenu);
  SetControlMode(0);
  EXPECT_EQ(Drive(ModePauseButton, Tap('M')), NoMode);
  EXPECT_EQ(Drive(ModePauseButton, ClickRow(0)), NoMode);  // the button stands in the bar's last place
  EXPECT_EQ(Drive(ModePauseButton, ClickRow(9)), ModeMainMenu);
}

// With the autopilot on, the main menu chooses to act without any input, and the pause button no
// longer answers the right click, so a battle runs on without stopping for orders.
TEST_F(CommandInputTest, WithoutAPlayerTheMainMenuActsAtOnce) {
  TwoAndTwo(*this);
  SetCommandInputAutopilot(1);
  EXPECT_EQ(Drive(ModeMainMenu, {}), ModePauseButton);
  EXPECT_EQ(Drive(ModePauseButton, Click(400, 300, Right)), NoMode);
  // Switched off by hand at the end; this line is reached even if an expectation above has failed.
  SetCommandInputAutopilot(0);
}

}  // namespace
