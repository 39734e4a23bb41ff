// The orders to one unit (modes 7, 8, 10, 11, 12): its order menu, the
// attack target, the cell choice of moves, placements and destinations, and
// magic and items with their unit prompts.

#include <cstring>
#include <string>

#include "battle/actions/ActionCodes.h"
#include "battle/input/HitTests.h"
#include "battle/input/MenuFrame.h"
#include "battle/input/OrderWrites.h"
#include "battle/messages/BattleMessageKinds.h"
#include "battle/messages/BattleMessages.h"
#include "battle/request/BattleRequest.h"
#include "battle/scenes/MapScenes.h"
#include "battle/spells/SpellRules.h"
#include "battle/sprites/UnitSprites.h"
#include "battle/state/BattleState.h"
#include "edition/Edition.h"
#include "engine/text/PolygonStyles.h"
#include "ui/hud/FieldHud.h"
#include "battle/windows/BattleWindowRequests.h"
#include "ui/MenuInput.h"
#include "ui/common/Cp932Text.h"
#include "world/records/WorldRecord.h"
#include "world/tables/GameTables.h"
#include "world/tables/ItemTable.h"
#include "world/tables/TableRowQueries.h"
#include "world/tables/TargetClasses.h"

namespace {
constexpr int CancelRowOfUnitMenu = 9;
constexpr int PanelBesideUnit = 74;
constexpr int PanelRightLimit = 992;
constexpr int StatusCannotActExempt = 256;
// Bounds two different tests in PromptMagicOrItem: a TargetValue above it turns the order down,
// while a TargetClass above it just skips the second prompt.
constexpr int LastTargetByte = 6;
constexpr int NoCell = -1;

// Looked up afresh by each prompt, so a position whose slot has become empty since the last menu
// comes back as NoSlot.
int OrderedSlot() { return SlotOfListPos(g_CommandInput.unitPos); }

// A unit that cannot act is told so before its menu: the turns run while
// the message queue drains, so the message shows.
void TellCannotAct(int slot) {
  const UnitRecord* f = Unit(slot)->fighter;
  // Nothing is shown for a missing fighter record, for status 0, or when the exempt bit is set,
  // whatever other bits are set with it.
  if (f == nullptr || f->status == 0 || (f->status & StatusCannotActExempt) != 0) return;
  PostCannotActMessage(slot, 0);
  g_BattleRunFlags.turnsRunning = 1;
  do WaitFrames(1);
  while (!IsMessageQueueIdle() && !InputStopped());
  // The loop ends on a drained queue or on stopped input, and the flag has to be cleared in both
  // cases.
  g_BattleRunFlags.turnsRunning = 0;
  WaitFrames(1);
}

void OpenPanelBeside(int slot) {
  const BattleUnit* u = Unit(slot);
  GridPoint anchor{0, 0};
  // The cell's marker position stands in when the unit has no effect anchor of its own.
  if (!GetUnitEffectAnchor(slot, u->cell, &anchor)) GetCellMarkerPos(u->cell, &anchor.x, &anchor.y);
  // The panel goes to the right of the unit unless that passes the limit: an anchor at 900 gives
  // 974, while 930 would give 1004 and so becomes 856, on the left.
  int x = anchor.x + PanelBesideUnit;
  if (x > PanelRightLimit) x = anchor.x - PanelBesideUnit;
  ShowPanelAt(x, anchor.y);
}

void ComplainAfterAttack() { ComplainAfterOrder(g_CommandInput.unitPos, 1); }

// --- unit prompts of magic and items --------------------------------------------------------------

// A unit of the side chosen with the caption; at once with the only
// candidate. The slot, 255 when cancelled, ChoiceStopped when the battle ended.
int PromptUnit(const char* title, const char* caption, int side) {
  const int only = OnlyListed(side);
  if (only >= 0) return SlotOfListPos(only);
  const int pos = ChooseListed(title, caption, side);
  // Passed on unchanged, so that the prompts can return without setting a next mode when the
  // battle has ended.
  if (pos == ChoiceStopped) return ChoiceStopped;
  return pos == ChoiceCancelled ? NoSlot : SlotOfListPos(pos);
}

// The unit a target byte asks for: 1 the caster, 2 a party unit, 4 an
// opposing unit (prompted), others none (255); or cancelled or stopped.
int TargetOfByte(int byte, int caster, const char* title, const char* caption) {
  switch (byte) {
    case TargetUser: return caster;
    case TargetOneMember:
    case TargetOneFoe: {
      const int slot = PromptUnit(title, caption, byte == TargetOneMember ? PickParty : PickOpposing);
      if (slot == ChoiceStopped) return ChoiceStopped;
      // PromptUnit reports a cancel as NoSlot, but from this function NoSlot means that the byte
      // asks for no unit. Turning it into ChoiceCancelled keeps the two apart for
      // PromptMagicOrItem.
      return slot == NoSlot ? ChoiceCancelled : slot;
    }
    default: return NoSlot;
  }
}
}  // namespace

// --- mode 7 ---------------------------------------------------------------------------------------

void PromptUnitOrder() {
  const int slot = OrderedSlot();
  // Only a unit in a party slot can be given orders; any other position leads back to the choice
  // of whom to order.
  if (slot == NoSlot || slot >= FirstGroupSlot) {
    SetNextInputMode(ModeWhomToOrder);
    WaitFrames(1);
    return;
  }
  TellCannotAct(slot);
  // The message may have waited many frames, so the battle can have stopped before the menu is
  // even built.
  if (InputStopped()) return;
  int rows[9] = {};
  UnitOrderRows(rows);
  // Stays FreeRow if the player's options contain no attack order. PollUnitOrderMouse then skips
  // its unit stage, and clicking an opposing unit does nothing.
  int attackRow = FreeRow;
  BeginMenu("個別", nullptr);
  for (int row = 1; row <= 8; ++row) {
    // Unused rows are left out without moving the others up, so a row's number remains the digit
    // that chooses it.
    if (rows[row] == OrderNone) continue;
    if (rows[row] == OrderAttack) attackRow = row;
    SetUpCommandButton(row, LookNormal, row, TextNormal, OrderLabel(rows[row]), 0);
    // Sub-buttons count from 0 and rows from 1, hence the shift.
    SetUpSubButton(row - 1, OrderSubImage(rows[row]), 0);
  }
  SetUpCommandButton(CancelRowOfUnitMenu, LookNormal, CancelShortcut, TextNormal, "取消", 0);
  const int cell = Unit(slot)->cell;
  MarkCellTarget(TargetHighlight, cell);
  if constexpr (IsDeluxe) ShowCellCross(cell);
  ShowMemberMarker(PolygonStyleGreen, g_CommandInput.unitPos);
  // Mode 1 is keys alone, so it gets no panel to click.
  if (InputControlMode() != 1) {
    OpenPanelBeside(slot);
    PlaceSubButtonPanel(8, 0);
  }
  std::string caption = "●への命令は？";
  ReplaceMarker(caption, "●", ShownUnitName(SlotFighter(slot)));
  ShowHudCaption(caption.c_str(), 0);

  PollChoice choice;
  const int chosen = RunMenuLoop(
      [&](PollMemory& m, PollChoice* c) {
        return PollByControlMode(KeyPoll{1, CancelRowOfUnitMenu},
                                 [&](PollMemory& mm, PollChoice* cc) {
                                   return PollUnitOrderMouse(attackRow, CancelRowOfUnitMenu, mm, cc);
                                 },
                                 m, c);
      },
      &choice);
  // The menu is closed before the result is looked at, so a stopped battle also leaves it closed.
  // In that case no next mode is set.
  EndMenu(chosen != 0);
  if (!chosen) return;
  // The bounds also protect the lookup in rows below, which has entries for 0 to 8.
  if (choice.row == CancelRowOfUnitMenu || choice.row < 1 || choice.row > 8) {
    SetNextInputMode(ModeWhomToOrder);
    return;
  }
  switch (rows[choice.row]) {
    case OrderAttack: {
      int target = NoSlot;
      // listPos is set when the choice came from clicking an opposing unit and is -1 when it came
      // from the attack row. Without a clicked unit in mode 0, the sole active opposing unit is
      // taken; with two or more active there is none, and the target prompt follows.
      if (choice.listPos >= 0 && InputControlMode() == 0) target = SlotOfListPos(choice.listPos);
      else target = OnlyActiveOpposing();
      if (target == NoSlot) {
        SetNextInputMode(ModeAttackTarget);
        return;
      }
      OrderUnitAttack(slot, target);
      ComplainAfterAttack();
      SetNextInputMode(ModeMainMenu);
      break;
    }
    case OrderDefend:
      OrderUnitCommand(slot, OrderDefend);
      ComplainAfterOrder(g_CommandInput.unitPos, 0);
      SetNextInputMode(ModeMainMenu);
      break;
    // Guarding and switching weapons take effect at once like defending, but raise no complaint.
    case OrderGuard:
    case OrderSwitch:
      OrderUnitCommand(slot, rows[choice.row]);
      SetNextInputMode(ModeMainMenu);
      break;
    // These orders need more input, so nothing is written to the unit yet; cancelling in the next
    // mode leaves its earlier order standing.
    case OrderWithdraw: SetNextInputMode(ModeUnitWithdraw); break;
    case OrderMagic: SetNextInputMode(ModeMagic); break;
    case OrderMove: SetNextInputMode(ModeUnitMove); break;
    case OrderItem: SetNextInputMode(ModeItem); break;
    default: SetNextInputMode(ModeUnitOrder); break;
  }
}

// --- mode 8 ---------------------------------------------------------------------------------------

void PromptAttackTarget() {
  const int slot = OrderedSlot();
  const int pos = ChooseListed("攻撃", "攻撃目標は？", PickOpposing);
  if (pos == ChoiceStopped) return;
  if (pos == ChoiceCancelled || slot == NoSlot) {
    SetNextInputMode(ModeUnitOrder);
    return;
  }
  // ChooseListed gives a list position, while the unit's record stores a slot.
  OrderUnitAttack(slot, SlotOfListPos(pos));
  ComplainAfterAttack();
  SetNextInputMode(ModeMainMenu);
}

// --- the cell choice (mode 10, placements and destinations) ------------------------------------------

// The cell a unit is sent to: `unit` is tested with CanEnterCell (255 for a
// placement), the cursor starts on `startCell`. 1 with the cell, 0
// cancelled, -1 stopped.
int ChooseCell(int unit, int startCell, int placement, int* cellOut) {
  constexpr int DownRow = 1, LeftRow = 2, RightRow = 3, UpRow = 4, DecideRow = 5;
  const bool keys = InputControlMode() != 0;
  // With keys, rows 1 to 5 hold the directions and the decision, so cancel moves to row 6. With
  // the mouse alone it is the sole button and takes row 1.
  const int cancelRow = keys ? 6 : 1;
  BeginMenu("移動", nullptr);
  if (keys) {
    // The digits follow a numeric keypad, 2 down, 4 left, 6 right and 8 up, and so differ from the
    // row numbers.
    SetUpCommandButton(DownRow, LookNormal, 2, TextNormal, "下へ", 0);
    SetUpCommandButton(LeftRow, LookNormal, 4, TextNormal, "左へ", 0);
    SetUpCommandButton(RightRow, LookNormal, 6, TextNormal, "右へ", 0);
    SetUpCommandButton(UpRow, LookNormal, 8, TextNormal, "上へ", 0);
    SetUpCommandButton(DecideRow, LookNormal, 0, TextNormal, "決定", 0);
    ShowHudCaption(placement ? "カーソルを配置先に合わせて決定してください。"
                             : "カーソルを移動先に合わせて決定してください。",
                   0);
  } else {
    ShowHudCaption(placement ? "配置先をクリックしてください。" : "移動先をクリックしてください。", 0);
  }
  SetUpCommandButton(cancelRow, LookNormal, CancelShortcut, TextNormal, "取消", 0);
  // Shared by reference between the mouse poll, the key steps and drawCursor, so the keys carry on
  // from the cell the mouse last marked.
  int cursor = startCell;
  MarkCellTarget(TargetHighlight, startCell);
  auto drawCursor = [&] {
    if (CanEnterCell(unit, cursor)) MarkCellDestination(CursorHighlight, cursor);
    else MarkCellBlocked(CursorHighlight, cursor);
  };
  if (keys) drawCursor();

  PollChoice choice;
  const int chosen = RunMenuLoop(
      [&](PollMemory& m, PollChoice* c) {
        const int got = PollByControlMode(
            KeyPoll{1, cancelRow},
            [&](PollMemory& mm, PollChoice* cc) {
              // A click on a cell is reported as DecideRow, the same row as the decide button; the
              // switch below tells them apart by whether a cell came with it.
              return PollCellChoiceMouse(1, cancelRow, cancelRow, DecideRow, unit, &cursor, mm, cc);
            },
            m, c);
        if (!got) return 0;
        // Without keys there are no direction rows, so whatever was chosen is final.
        if (c->row == cancelRow || !keys) return 1;
        // A cell is row * 16 + column: 37 is row 2, column 5, so down gives 53 and right gives 38.
        // Each step stops at 0 or 15, which keeps a move right from column 15 from wrapping into
        // the next row.
        int row = cursor / 16, column = cursor % 16;
        switch (c->row) {
          case DownRow: row = row < 15 ? row + 1 : 15; break;
          case UpRow: row = row > 0 ? row - 1 : 0; break;
          case RightRow: column = column < 15 ? column + 1 : 15; break;
          case LeftRow: column = column > 0 ? column - 1 : 0; break;
          default:
            if (c->cell >= 0) return 1;  // a click on a valid cell
            // Deciding on a blocked cell is ignored: the choice is reset and the loop goes on with
            // the cursor where it was.
            if (CanEnterCell(unit, cursor)) {
              c->cell = cursor;
              return 1;
            }
            *c = PollChoice{};
            return 0;
        }
        // A direction moves the cursor without ending the menu, so the choice is cleared
        // afterwards and 0 keeps the loop running.
        cursor = row * 16 + column;
        drawCursor();
        PlayMenuChoiceSound();
        *c = PollChoice{};
        return 0;
      },
      &choice);
  EndMenu(chosen != 0);
  if (!chosen) return -1;
  if (choice.row == cancelRow) return 0;
  *cellOut = choice.cell;
  return 1;
}

void PromptUnitMove() {
  const int slot = OrderedSlot();
  if (slot == NoSlot) {
    SetNextInputMode(ModeWhomToOrder);
    WaitFrames(1);
    return;
  }
  int cell = NoCell;
  // The unit's own slot is what CanEnterCell is asked about, and the cursor starts on the cell
  // where it stands.
  const int got = ChooseCell(slot, Unit(slot)->cell, 0, &cell);
  if (got < 0) return;
  if (got == 0) {
    SetNextInputMode(ModeUnitOrder);
    return;
  }
  OrderUnitMove(slot, cell);
  SetNextInputMode(ModeMainMenu);
}

// --- modes 11 and 12 ---------------------------------------------------------------------------

void PromptMagicOrItem(int items) {
  const int slot = OrderedSlot();
  if (slot == NoSlot || Unit(slot)->fighter == nullptr) {
    SetNextInputMode(ModeWhomToOrder);
    WaitFrames(1);
    return;
  }
  // In the second world the caption stays up until a key or a stop, then the unit menu returns
  // without a selection window having opened.
  if (HasSecondWorld && WorkingWorldIndex() == SecondWorldIndex) {
    ShowHudCaption(items ? "この世界では、道具が使えない！" : "この世界では、魔法が使えない！", 0);
    do WaitFrames(1);
    while (!AnyOptionKey(1) && !InputStopped());
    HideHudCaption();
    SetNextInputMode(ModeUnitOrder);
    return;
  }

  HideFieldForWindow();
  ShowMemberMarker(PolygonStyleGreen, g_CommandInput.unitPos);
  SpellItemRequest request;
  request.member = Unit(slot)->fighter;
  request.kind = static_cast<std::uint8_t>(items ? SpellItemKindItems : SpellItemKindMagic);
  // Set before the window starts, because the wait below lasts for as long as this flag stays on.
  request.running = 1;
  if (StartSpellItemSelect(&request))
    while (request.running && !InputStopped()) WaitFrames(1);
  // The marker and the field are put back before the stop test, so they are restored on that way
  // out too.
  HideMemberMarker();
  ShowFieldAfterWindow();
  if (InputStopped()) return;
  if (request.chosen < 0) {
    SetNextInputMode(ModeUnitOrder);
    return;
  }

  // Magic chosen from slots 0 to 2 is looked up with 1 as the second argument; items and magic
  // from later slots use 0. The same chosen number may therefore lead to a different row.
  const bool byNumber = !items && request.slot < 3;
  const ItemRecord* row = SpellRow(request.chosen, byNumber ? 1 : 0);
  if (row == nullptr || row->TargetValue > LastTargetByte) {
    SetNextInputMode(ModeUnitOrder);
    return;
  }
  const char* title = items ? "道具" : "魔法";
  const int from = TargetOfByte(row->TargetValue, slot, title, "誰から？");
  if (from == ChoiceStopped) return;
  if (from == ChoiceCancelled) {
    SetNextInputMode(ModeUnitOrder);
    return;
  }
  // One prompt can serve both ends: with a TargetClass above 6, the unit found for "from" is also
  // the "to" unit.
  int to = from;
  if (row->TargetClass <= LastTargetByte) {
    to = TargetOfByte(row->TargetClass, slot, title, "誰に？");
    if (to == ChoiceStopped) return;
    if (to == ChoiceCancelled) {
      SetNextInputMode(ModeUnitOrder);
      return;
    }
  }
  const int code = ItemCategoryCode(row);
  int cell = NoCell;
  if (code == WardCode || code == TeleportCode) {
    // A ward is a placement, so its cells are tested for no unit at all; a teleport is tested for
    // the unit being moved.
    const int unit = code == WardCode ? NoSlot : to;
    // The cursor starts at the unit being moved if there is one, otherwise at the caster.
    const int start = Unit(unit != NoSlot && !IsSlotEmpty(unit) ? unit : slot)->cell;
    const int got = ChooseCell(unit, start, code == WardCode, &cell);
    if (got < 0) return;
    if (got == 0) {
      SetNextInputMode(ModeUnitOrder);
      return;
    }
  }
  // Written only after all prompts have been answered, so a cancel at any step leaves the unit's
  // former order intact. For effects that need no cell, cell is still -1.
  OrderUnitAction(slot, items, code, request.slot, to, from, cell);
  SetNextInputMode(ModeMainMenu);
}
