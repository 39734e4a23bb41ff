#pragma once
// What the order menus write into the ordered units' battle records, which
// commands the menus offer on which digit (the player's order-slot options)
// and the complaints of members ordered against their nature.

#include <cstdint>

// Order codes: the choices of the order menus (not the unit commands).
enum OrderCode : int {
  OrderNone = 0,
  OrderAttack = 1,
  OrderDefend = 2,
  OrderWithdraw = 3,
  OrderMagic = 4,
  OrderMove = 5,
  OrderGuard = 6,
  OrderSwitch = 7,
  OrderItem = 8,
};
// The label and the sub-button image of an order code ("" and -1 unknown).
const char* OrderLabel(int code);
int OrderSubImage(int code);

// The whole-party menu: the first three usable bytes of AllOrderSlots (codes
// 1-3, each once); codes[i] on digit digits[i] (the byte's number 1-8).
// Returns how many (0-3).
int AllOrderCommands(int codes[3], int digits[3]);
// The one-unit menu: rows[i] for rows 1-8 (index 0 unused): the code of
// UnitOrderSlots byte i, 0 where the byte is out of range or repeats.
void UnitOrderRows(int rows[9]);

// The unit slot at a list position (255 none).
int SlotOfListPos(int pos);
// Opposing units on the list that are active; the only one (255 unless exactly one).
int CountActiveOpposing();
int OnlyActiveOpposing();
// Party units on the list.
int CountPresentParty();

// Withdrawal directions of the menu rows 1-4 (南 西 東 北) in BattleGrid exit order.
inline constexpr int WithdrawDirections[4] = {3, 1, 2, 0};

// --- orders to the whole party ---------------------------------------------------------------
void OrderAllAttack(int target);
// Attack, each unit without a target getting one from the targeting rules.
void OrderAllOwnJudgement();
void OrderAllDefend();
void OrderAllWithdraw(int direction);

// --- orders to one unit --------------------------------------------------------------------------
// Defend, guard and switch weapons: the command alone.
void OrderUnitCommand(int slot, int order);
void OrderUnitAttack(int slot, int target);
void OrderUnitWithdraw(int slot, int direction);
void OrderUnitMove(int slot, int cell);
// Magic (items 0) or item (1): the effect code, the slot number, the "to"
// and "from" units and the chosen cell.
void OrderUnitAction(int slot, int items, int effectCode, int slotNumber, int toUnit, int fromUnit, int cell);

// After an attack (1) or defend (0) order to the unit at party list position
// pos: a member other than character 0 who would rather do the other loses
// 4 points of liking toward character 0 and says so.
void ComplainAfterOrder(int pos, int attack);
