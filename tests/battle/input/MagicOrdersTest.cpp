// Magic and item orders: the target bytes of the chosen record ask "誰から？"
// and "誰に？" (at once with one candidate), the ward asks for a placement
// cell and the teleport for the destination of its "to" unit; everything
// chosen lands in the unit's magic or item order.

#include <cstring>

#include "battle/input/InputRig.h"
#include "battle/input/OrderWrites.h"
#include "edition/Edition.h"
#include "support/CurrentWorld.h"
#include "world/items/ItemRegistry.h"
#include "world/tables/GameTables.h"
#include "world/tables/ItemTable.h"
#include "world/tables/TableRowQueries.h"

namespace {

using namespace inputrig;

constexpr int DrainRow = 32;     // 0x30: "from" an opposing unit "to" the caster
constexpr int HealRow = 61;      // 0x50: "to" a party unit
constexpr int TeleportRow = 55;  // 0xF2: a party unit and its destination
constexpr int BadRow = 100;      // a "from" byte above 6

class MagicOrdersTest : public InputRig {
 protected:
  void SetUp() override {
    InputRig::SetUp();
    AllocItemTable(&Items, 200);
    for (int i = 0; i < 200; ++i) {
      ItemRecord& r = Items.Rows[i];
      std::memset(&r, 0, sizeof r);
      r.RowNumber = static_cast<std::uint16_t>(i);
      r.ScrollFlag = 2;  // nothing bars it
    }
    SetBytes(FireRow, 4, 0);
    SetBytes(DrainRow, 1, 4);
    SetBytes(HealRow, 2, 0);
    SetBytes(WardRow, 0, 0);
    SetBytes(TeleportRow, 2, 0);
    SetBytes(BadRow, 1, 7);
    SetPlaceContext(4);  // in battle, outdoors
    SetControlMode(1);
    Member(0, 7, 9);
    Member(1, 9, 10);
    Member(5, 7, 3);
    g_CommandInput.unitPos = 0;
  }
  void TearDown() override {
    FreeItemTable(&Items);
    SetPlaceContext(0);
    InputRig::TearDown();
  }
  // The window opens before the keys come.
  int Drive(int mode, const Input& input) { return InputRig::Drive(mode, input, 8, 6); }
  // In the cast/use window: slot n focused, then its verb; a few frames for
  // the window to close before the prompts poll.
  static Input Cast(int n) { return Tap(Keypad(n)) + Tap(Keypad(0)) + Input(6); }
  static void SetBytes(int row, int to, int from) {
    Items.Rows[row].TargetClass = static_cast<std::uint8_t>(to);
    Items.Rows[row].TargetValue = static_cast<std::uint8_t>(from);
  }
  // The member in slot 0 knows one spell (slot 0) and nothing else.
  void Knows(int row) {
    UnitRecord* f = Fighter(0);
    for (std::int32_t& s : f->slot16) s = -1;
    for (std::int32_t& s : f->slot32) s = -1;
    f->slot16[0] = row;
  }
  static void ExpectOrder(const UnitOrder& o, int code, int slot, int to, int from, int cell) {
    EXPECT_EQ(o.category, code);
    EXPECT_EQ(o.number, slot);
    EXPECT_EQ(o.firstTarget, to);
    EXPECT_EQ(o.secondTarget, from);
    EXPECT_EQ(o.extra, cell);
  }
};

TEST_F(MagicOrdersTest, TargetsComeFromTheRecordsBytes) {
  // One foe: "誰に？" answers at once.
  Knows(FireRow);
  EXPECT_EQ(Drive(ModeMagic, Cast(1)), ModeMainMenu);
  EXPECT_EQ(Unit(0)->command, CommandMagic);
  ExpectOrder(Unit(0)->magic, 0xB0, 0, 5, NoSlot, -1);

  // Two foes: the second by its key.
  Member(6, 11, 4);
  EXPECT_EQ(Drive(ModeMagic, Cast(1) + Tap(Keypad(2))), ModeMainMenu);
  ExpectOrder(Unit(0)->magic, 0xB0, 0, 6, NoSlot, -1);
  // Cancelling the prompt goes back to the unit's menu and changes nothing.
  Unit(0)->command = 0;
  EXPECT_EQ(Drive(ModeMagic, Cast(1) + Tap(Keypad(9))), ModeUnitOrder);
  EXPECT_EQ(Unit(0)->command, 0);

  // A drain: "誰から？" a foe, "to" the caster itself.
  Knows(DrainRow);
  EXPECT_EQ(Drive(ModeMagic, Cast(1) + Tap(Keypad(1))), ModeMainMenu);
  ExpectOrder(Unit(0)->magic, 0x30, 0, 0, 5, -1);

  // A healing spell on the second member.
  Knows(HealRow);
  EXPECT_EQ(Drive(ModeMagic, Cast(1) + Tap(Keypad(2))), ModeMainMenu);
  ExpectOrder(Unit(0)->magic, 0x50, 0, 1, NoSlot, -1);

  // A "from" byte above 6 drops the order.
  Knows(BadRow);
  Unit(0)->command = 0;
  EXPECT_EQ(Drive(ModeMagic, Cast(1)), ModeUnitOrder);
  EXPECT_EQ(Unit(0)->command, 0);

  // Nothing castable: the window is cancelled.
  Knows(-1);
  EXPECT_EQ(Drive(ModeMagic, Tap(Keypad(1)) + Tap(Keypad(0)) + Tap(Keypad(9))), ModeUnitOrder);
}

TEST_F(MagicOrdersTest, TheSecondWorldRefusesMagicInTheDeluxeEditionOnly) {
  Knows(FireRow);
  SetCurrentWorld(1);
  Unit(0)->command = 0;
  // The deluxe edition's message closes on a key; the standard edition's
  // window takes the spell and its verb.
  const int next = Drive(ModeMagic, HasSecondWorld ? Tap(Keypad(0)) : Cast(1));
  SetCurrentWorld(0);
  if (HasSecondWorld) {
    EXPECT_EQ(next, ModeUnitOrder);
    EXPECT_EQ(Unit(0)->command, 0);
  } else {
    // No world is asked about: the window opens and the one foe is ordered.
    EXPECT_EQ(next, ModeMainMenu);
    ExpectOrder(Unit(0)->magic, 0xB0, 0, 5, NoSlot, -1);
  }
}

TEST_F(MagicOrdersTest, TheWardAsksForAPlacementCellTheTeleportForADestination) {
  // The ward: the cursor starts on the caster's own cell, which counts.
  Knows(WardRow);
  EXPECT_EQ(Drive(ModeMagic, Cast(1) + Tap(Keypad(0))), ModeMainMenu);
  ExpectOrder(Unit(0)->magic, 0xD2, 0, NoSlot, NoSlot, CellOf(7, 9));
  // One cell right, onto an obstacle: refused; one more: taken.
  Wall(8, 9);
  EXPECT_EQ(Drive(ModeMagic, Cast(1) + Tap(Keypad(6)) + Tap(Keypad(0))), NoMode);
  EXPECT_EQ(Drive(ModeMagic, Cast(1) + Tap(Keypad(6)) + Tap(Keypad(6)) + Tap(Keypad(0))), ModeMainMenu);
  EXPECT_EQ(Unit(0)->magic.extra, CellOf(9, 9));

  // The teleport as a scroll (slot 3 holds a serial): the second member, then
  // its destination by mouse, its own cell refused.
  UnitRecord* f = Fighter(0);
  for (std::int32_t& s : f->slot16) s = -1;
  f->slot16[3] = CreateItemInstance(ScrollKind, TeleportRow, HeldState, 0);
  SetControlMode(0);
  const GridPoint second = CellPoint(CellOf(9, 10));
  // In the window, a click on slot 4 (巻物１) and one on the verb.
  const Input castByMouse = Click(70, 122 + 3 * 32 + 10) + Click(460, 378 + 10) + Input(6);
  EXPECT_EQ(Drive(ModeMagic, castByMouse + Click(second.x, second.y) + ClickCell(CellOf(9, 10))), NoMode);
  EXPECT_EQ(Drive(ModeMagic, castByMouse + Click(second.x, second.y) + ClickCell(CellOf(2, 13))), ModeMainMenu);
  ExpectOrder(Unit(0)->magic, 0xF2, 3, 1, NoSlot, CellOf(2, 13));
}

TEST_F(MagicOrdersTest, ItemsGoIntoTheItemOrder) {
  UnitRecord* f = Fighter(0);
  for (std::int32_t& s : f->slot32) s = -1;
  f->slot32[2] = CreateItemInstance(ScrollKind, HealRow, HeldState, 0);
  EXPECT_EQ(Drive(ModeItem, Cast(3) + Tap(Keypad(1))), ModeMainMenu);
  EXPECT_EQ(Unit(0)->command, CommandItem);
  ExpectOrder(Unit(0)->item, 0x50, 2, 0, NoSlot, -1);
  EXPECT_EQ(Unit(0)->magic.category, 0);
}

}  // namespace
