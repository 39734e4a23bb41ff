// The main command menu and the orders to the whole party (modes 1-6).

#include "battle/input/HitTests.h"
#include "battle/input/MenuFrame.h"
#include "battle/input/OrderWrites.h"
#include "battle/state/BattleState.h"
#include "battle/field/BattleGrid.h"

namespace {
constexpr int SlotRowFirst = 2;
constexpr int SlotRowLast = 6;
constexpr int DisabledEventModes[3] = {5, 6, 7};

bool RowWithin(int row, int first, int last) { return row >= first && row <= last; }

void WithdrawRows() {
  // These three arrays, WithdrawDirections and the compass offsets all run south, west, east,
  // north and are read with the same index, so they must be reordered together. The digits follow
  // the numeric keypad, where 2 is down and 8 is up.
  constexpr const char* Labels[4] = {"南", "西", "東", "北"};
  constexpr int Digits[4] = {2, 4, 6, 8};
  constexpr int Images[4] = {SubImageSouth, SubImageWest, SubImageEast, SubImageNorth};
  for (int i = 0; i < 4; ++i) {
    // A closed exit keeps its row and its compass place, so the layout never shifts, but it is
    // disabled and loses its shortcut.
    const int open = g_BattleGrid.exits[WithdrawDirections[i]] != 0;
    SetUpCommandButton(i + 1, LookNormal, open ? Digits[i] : NoShortcut, open ? TextNormal : TextDisabled, Labels[i],
                       open ? 0 : 1);
    SetUpCompassSubButton(i, Images[i], open ? 0 : 1);
  }
  SetUpCommandButton(5, LookNormal, CancelShortcut, TextNormal, "取消", 0);
  // A panel already open is laid out again for this menu. The entry count has no effect in the
  // compass form.
  if (g_InputWidgets.panel.shown) PlaceSubButtonPanel(4, 1);
}

// The withdrawal direction menu: the direction, or cancelled or stopped.
int RunWithdrawMenu(const char* title) {
  BeginMenu(title, "方角は？");
  WithdrawRows();
  PollChoice choice;
  const int chosen = RunMenuLoop(
      [](PollMemory& m, PollChoice* c) {
        return PollByControlMode(KeyPoll{1, 5},
                                 [](PollMemory& mm, PollChoice* cc) { return PollMenuWithSubPanel(1, 5, 5, mm, cc); },
                                 m, c);
      },
      &choice);
  // Runs on a stop as well as on a choice, so the widgets are released either way. The choice is a
  // local copy and can still be read afterwards.
  EndMenu(chosen != 0);
  if (!chosen) return ChoiceStopped;
  // Row 5 is the cancel row. Testing the range first also keeps the index below within the four
  // directions.
  if (!RowWithin(choice.row, 1, 4)) return ChoiceCancelled;
  return WithdrawDirections[choice.row - 1];
}
}  // namespace

// --- slot rows ---------------------------------------------------------------------------------

int SetUpSlotRows(int side) {
  const bool keys = InputControlMode() != 0;
  int mask = 0;
  for (int i = 0; i < 5; ++i) {
    // List positions 0 to 4 are the party and 5 to 9 the opposing group, while i stays the place
    // within the side.
    const int pos = side == PickParty ? i : i + 5;
    const int slot = SlotOfListPos(pos);
    // An empty position leaves its row unused rather than closing the gap, so a row and its digit
    // always mean the same list position. The test also has to come before Unit(slot) is
    // dereferenced.
    if (slot == NoSlot) continue;
    bool disabled = false;
    if (side == PickOpposing) {
      for (int mode : DisabledEventModes) disabled = disabled || Unit(slot)->eventMode == mode;
      disabled = disabled || !IsUnitActive(slot);
    }
    // The bit is the list position, not i: the third opposing unit, position 7, sets bit value
    // 128.
    if (disabled) mask |= 1 << pos;
    // Comes after the mask is updated because the mouse poll needs the mask even though mouse mode
    // gets no buttons or markers.
    if (!keys) continue;
    const int row = SlotRowFirst + i;
    if (side == PickParty) SetUpPartyUnitButton(row, LookNormal, i + 1, pos, disabled ? 1 : 0);
    else SetUpOpposingUnitButton(row, LookNormal, i + 1, pos, disabled ? 1 : 0);
    if (!disabled) SetUpUnitMarker(i, LookNormal, i + 1, slot);
  }
  return mask;
}

// Undoes the row numbering of SetUpSlotRows: opposing row 4 gives 4 - 2 + 5 = 7.
int ListPosOfSlotRow(int side, int row) { return row - SlotRowFirst + (side == PickParty ? 0 : 5); }

int CountListed(int side) { return side == PickParty ? CountPresentParty() : CountActiveOpposing(); }

int OnlyListed(int side) {
  // With the count known to be one, the first match in the loop is the only one. Opposing units
  // must also be active there, since the count covers active ones only.
  if (CountListed(side) != 1) return -1;
  for (int i = 0; i < 5; ++i) {
    const int pos = side == PickParty ? i : i + 5;
    const int slot = SlotOfListPos(pos);
    if (slot != NoSlot && (side == PickParty || IsUnitActive(slot))) return pos;
  }
  return -1;
}

int ChooseListed(const char* title, const char* caption, int side) {
  BeginMenu(title, caption);
  SetUpCommandButton(1, LookNormal, CancelShortcut, TextNormal, "取消", 0);
  // The mask is captured by the mouse poll below and stays fixed while the menu runs; it is not
  // recomputed if a unit's state changes meanwhile.
  const int mask = SetUpSlotRows(side);
  PollChoice choice;
  const int chosen = RunMenuLoop(
      [&](PollMemory& m, PollChoice* c) {
        return PollByControlMode(SlotKeyPoll{1, SlotRowLast},
                                 [&](PollMemory& mm, PollChoice* cc) {
                                   return PollMenuOrUnit(1, 1, 1, side, mask, mm, cc);
                                 },
                                 m, c);
      },
      &choice);
  EndMenu(chosen != 0);
  if (!chosen) return ChoiceStopped;
  // Row 1 is cancel, and every other row is read as a slot row, so both polls have to report a
  // pick in that numbering.
  if (choice.row == 1) return ChoiceCancelled;
  return ListPosOfSlotRow(side, choice.row);
}

namespace {
// A party member chosen for the next mode; "取消" goes back to the main menu.
void ChooseMemberFor(const char* title, const char* caption, int next) {
  const int pos = ChooseListed(title, caption, PickParty);
  // On a stop the next mode is left as it was; the other prompts here do the same.
  if (pos == ChoiceStopped) return;
  if (pos == ChoiceCancelled) {
    SetNextInputMode(ModeMainMenu);
    return;
  }
  // This is a list position, not a slot. The order functions take slots, so later modes convert it
  // with SlotOfListPos.
  g_CommandInput.unitPos = pos;
  SetNextInputMode(next);
}
}  // namespace

// --- mode 1 ---------------------------------------------------------------------------------------

void PromptMainCommand() {
  // Decided before BeginMenu, so no widgets are set up that would need releasing.
  if (CommandInputAutopilot()) {
    SetNextInputMode(ModePauseButton);
    return;
  }
  constexpr const char* Labels[5] = {"行動", "全体命令", "個別命令", "環境設定", "持物確認"};
  BeginMenu("再指令", "どうしますか？");
  for (int row = 1; row <= 5; ++row) SetUpCommandButton(row, LookNormal, row, TextNormal, Labels[row - 1], 0);
  // Row 3 has no sub-button, so the plain row - 1 mapping would send the third and fourth entries
  // to the wrong rows. The map has to be set before polling starts.
  g_InputWidgets.mainMenuMap = 1;
  // Relies on the first four image values being consecutive and in the order of rows 1, 2, 4 and
  // 5.
  for (int i = 0; i < 4; ++i) SetUpSubButton(i, SubImageAct + i, 0);
  if (g_InputWidgets.panel.shown) PlaceSubButtonPanel(4, 0);
  PollChoice choice;
  const int chosen = RunMenuLoop(
      [](PollMemory& m, PollChoice* c) {
        // The popup belongs to the mouse, so keyboard-only mode skips it. It is handled before the
        // poll, so a panel opened in this frame is already in place when the mouse is tested.
        if (InputControlMode() != 1) {
          if (WantsPopupOpen()) {
            ShowPanelAtMouse();
            PlaceSubButtonPanel(4, 0);
          } else if (WantsPopupClose()) {
            HideSubButtonPanel();
          }
        }
        return PollByControlMode(KeyPoll{1, 5}, PollMainMenuMouse, m, c);
      },
      &choice);
  EndMenu(chosen != 0);
  if (!chosen) return;
  switch (choice.row) {
    case 1: SetNextInputMode(ModePauseButton); break;
    case 2: SetNextInputMode(ModeAllOrders); break;
    case 3:
      // A unit picked directly already answers whom to order, so that menu is skipped and unitPos
      // is set here instead.
      if (choice.listPos >= 0) {
        g_CommandInput.unitPos = choice.listPos;
        SetNextInputMode(ModeUnitOrder);
      } else {
        SetNextInputMode(ModeWhomToOrder);
      }
      break;
    case 4: SetNextInputMode(ModeSettings); break;
    case 5: SetNextInputMode(ModeWhoseBelongings); break;
    default: break;
  }
}

// --- mode 2 ---------------------------------------------------------------------------------------

void PromptAllOrders() {
  int codes[3] = {}, digits[3] = {};
  // The arrays hold three commands and share one index: command i is row i + 1 and sub-button i.
  const int n = AllOrderCommands(codes, digits);
  BeginMenu("全体", "全員への命令は？");
  for (int i = 0; i < n; ++i) {
    SetUpCommandButton(i + 1, LookNormal, digits[i], TextNormal, OrderLabel(codes[i]), 0);
    SetUpSubButton(i, OrderSubImage(codes[i]), 0);
  }
  // Cancel stays on row 4 however many commands there are. With two commands row 3 is simply left
  // free.
  const int cancelRow = 4;
  SetUpCommandButton(cancelRow, LookNormal, CancelShortcut, TextNormal, "取消", 0);
  if (g_InputWidgets.panel.shown) PlaceSubButtonPanel(n, 0);
  PollChoice choice;
  const int chosen = RunMenuLoop(
      [&](PollMemory& m, PollChoice* c) {
        return PollByControlMode(KeyPoll{1, cancelRow},
                                 [&](PollMemory& mm, PollChoice* cc) {
                                   return PollMenuWithSubPanel(1, cancelRow, cancelRow, mm, cc);
                                 },
                                 m, c);
      },
      &choice);
  EndMenu(chosen != 0);
  if (!chosen) return;
  // Anything beyond the n commands counts as cancel, which also guards the index into codes.
  if (!RowWithin(choice.row, 1, n)) {
    SetNextInputMode(ModeMainMenu);
    return;
  }
  switch (codes[choice.row - 1]) {
    case OrderAttack: {
      const int only = OnlyActiveOpposing();
      // With a single active opponent there is nothing to choose, so the attack is ordered at once
      // and both the method and target menus are skipped.
      if (only != NoSlot) {
        OrderAllAttack(only);
        SetNextInputMode(ModeMainMenu);
      } else {
        SetNextInputMode(ModeAttackMethod);
      }
      break;
    }
    case OrderDefend:
      OrderAllDefend();
      SetNextInputMode(ModeMainMenu);
      break;
    // Withdrawal is the fallback for every code but attack and defend, so a further command would
    // need its own case.
    default: SetNextInputMode(ModeAllWithdraw); break;
  }
}

// --- mode 3 ---------------------------------------------------------------------------------------

void PromptAttackMethod() {
  BeginMenu("全体攻撃", "攻撃方法は？");
  SetUpCommandButton(1, LookNormal, 1, TextNormal, "自主判断", 0);
  SetUpCommandButton(2, LookNormal, 2, TextNormal, "集中攻撃", 0);
  SetUpCommandButton(3, LookNormal, CancelShortcut, TextNormal, "取消", 0);
  // Sub-buttons 0 and 1 answer for rows 1 and 2. Cancel has none.
  SetUpSubButton(0, SubImageOwnJudgement, 0);
  SetUpSubButton(1, SubImageConcentrated, 0);
  if (g_InputWidgets.panel.shown) PlaceSubButtonPanel(2, 0);
  PollChoice choice;
  const int chosen = RunMenuLoop(
      [](PollMemory& m, PollChoice* c) {
        return PollByControlMode(KeyPoll{1, 3},
                                 [](PollMemory& mm, PollChoice* cc) { return PollMenuWithSubPanel(1, 3, 3, mm, cc); },
                                 m, c);
      },
      &choice);
  EndMenu(chosen != 0);
  if (!chosen) return;
  switch (choice.row) {
    case 1:
      OrderAllOwnJudgement();
      SetNextInputMode(ModeMainMenu);
      break;
    case 2: SetNextInputMode(ModeConcentratedTarget); break;
    // Cancel goes back one menu, to the orders for all, not to the main menu.
    default: SetNextInputMode(ModeAllOrders); break;
  }
}

// --- mode 4 ---------------------------------------------------------------------------------------

void PromptConcentratedTarget() {
  const int pos = ChooseListed("集中攻撃", "攻撃目標は？", PickOpposing);
  if (pos == ChoiceStopped) return;
  if (pos == ChoiceCancelled) {
    SetNextInputMode(ModeAttackMethod);
    return;
  }
  // The menu answers with a list position, while the order takes a slot.
  OrderAllAttack(SlotOfListPos(pos));
  SetNextInputMode(ModeMainMenu);
}

// --- mode 5 ---------------------------------------------------------------------------------------

void PromptAllWithdraw() {
  const int direction = RunWithdrawMenu("全体撤退");
  if (direction == ChoiceStopped) return;
  // Directions index the exits and so are not negative, which keeps them apart from the cancelled
  // and stopped answers. A cancel gives no order but still returns to the main menu.
  if (direction >= 0) OrderAllWithdraw(direction);
  SetNextInputMode(ModeMainMenu);
}

// --- mode 6 ---------------------------------------------------------------------------------------

void PromptWhomToOrder() { ChooseMemberFor("個別", "誰に命令しますか？", ModeUnitOrder); }

// --- mode 9 ---------------------------------------------------------------------------------------

void PromptUnitWithdraw() {
  // unitPos must already name the ordered unit: the compass reads it in this mode to decide whose
  // figure to keep clear.
  const int direction = RunWithdrawMenu("撤退");
  if (direction == ChoiceStopped) return;
  if (direction == ChoiceCancelled) {
    // Cancel returns to the same unit's order menu, as unitPos is unchanged.
    SetNextInputMode(ModeUnitOrder);
    return;
  }
  OrderUnitWithdraw(SlotOfListPos(g_CommandInput.unitPos), direction);
  SetNextInputMode(ModeMainMenu);
}

// --- mode 14 ---------------------------------------------------------------------------------------

void PromptWhoseBelongings() { ChooseMemberFor("持物確認", "誰の？", ModeBelongings); }
