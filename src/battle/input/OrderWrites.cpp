/*
 * Turns menu choices into writes on battle unit records, and the player's order-slot options into
 * menu rows. Orders to one unit and to the whole party go through Order, which sets the command
 * and the named target; the callers then fill in what that command needs, such as a target, a
 * direction, a cell or the details of a spell or item. The party occupies the first five entries
 * of g_BattleState.presentSlots and the opposing side the next five, so the helpers split the list
 * at 5. Complaints are a separate step, run after an order, that reads the unit's fighter record
 * and leaves the command alone.
 */
#include "battle/input/OrderWrites.h"

#include "battle/advice/PartyAdvice.h"
#include "battle/state/BattleState.h"
#include "battle/state/FighterValues.h"
#include "battle/target/TargetSelection.h"
#include "world/records/GameHeader.h"
#include "world/records/CharaIndexes.h"
#include "world/records/UnitTraits.h"
#include "world/state/Party.h"
#include "world/state/Unit.h"
#include "world/tables/CharaTable.h"
#include "world/records/CharaRecord.h"

namespace {
constexpr int OrderSlotBytes = 8;
constexpr int ComplaintRelation = -4;
// Percentages are whole numbers, so the two limits meet without a gap: below 33 covers 0 to 32,
// above 32 starts at 33.
constexpr int RestBelowPercent = 33;
constexpr int FightAbovePercent = 32;

struct OrderInfo {
  const char* label;
  int image;
  std::uint8_t command;
};
// Indexed directly by OrderCode, so the entries must keep the enum's order: code 4 (OrderMagic)
// gives image 13 and CommandMagic.
const OrderInfo Orders[9] = {
    {"", -1, CommandNone},
    {"攻撃", 4, CommandAttack},
    {"防御", 5, CommandDefend},
    {"撤退", 6, CommandWithdraw},
    {"魔法", 13, CommandMagic},
    {"移動", 14, CommandMove},
    {"防衛", 15, CommandGuard},
    {"持替", 16, CommandSwitchWeapons},
    {"道具", 17, CommandItem},
};

// Every order the player gives goes through here: an attack order may name
// its target; any other order leaves the unit none named.
void Order(int slot, std::uint8_t command, int namedTarget = NoSlot) {
  SetUnitCommands(slot, command);
  if (BattleUnit* u = Unit(slot)) u->namedTarget = namedTarget;
}

// Passes over positions that hold no unit as well as slots that have since become empty, so the
// callback can use the slot directly.
template <typename Each>
void ForEachPresentParty(Each each) {
  for (int pos = 0; pos < 5; ++pos) {
    const int slot = g_BattleState.presentSlots[pos];
    if (slot != NoSlot && !IsSlotEmpty(slot)) each(slot);
  }
}
}  // namespace

const char* OrderLabel(int code) { return code >= 1 && code <= 8 ? Orders[code].label : ""; }
int OrderSubImage(int code) { return code >= 1 && code <= 8 ? Orders[code].image : -1; }

// Bytes 1, 1, 3, 0, 2 give codes 1, 3, 2 on digits 1, 3, 5: a skipped byte still uses up its
// digit. Entries past the returned count are not written.
int AllOrderCommands(int codes[3], int digits[3]) {
  int n = 0;
  bool seen[4] = {};
  for (int i = 0; i < OrderSlotBytes && n < 3; ++i) {
    const int code = g_GameHeader.options.allOrderSlots[i];
    // The range test has to come before seen[code], which has room for codes 0 to 3 alone.
    if (code < OrderAttack || code > OrderWithdraw || seen[code]) continue;
    seen[code] = true;
    codes[n] = code;
    digits[n] = i + 1;
    ++n;
  }
  return n;
}

// A repeated or invalid byte leaves a gap instead of closing up, so row numbers keep matching
// option bytes: 4, 4, 1 give rows 1 to 3 the codes 4, 0, 1.
void UnitOrderRows(int rows[9]) {
  bool seen[9] = {};
  rows[0] = OrderNone;
  for (int i = 0; i < OrderSlotBytes; ++i) {
    const int code = g_GameHeader.options.unitOrderSlots[i];
    const bool usable = code >= OrderAttack && code <= OrderItem && !seen[code];
    if (usable) seen[code] = true;
    rows[i + 1] = usable ? code : OrderNone;
  }
}

int SlotOfListPos(int pos) {
  if (pos < 0 || pos >= 10) return NoSlot;
  const int slot = g_BattleState.presentSlots[pos];
  return slot == NoSlot || IsSlotEmpty(slot) ? NoSlot : slot;
}

int CountActiveOpposing() {
  int n = 0;
  for (int pos = 5; pos < 10; ++pos) {
    const int slot = SlotOfListPos(pos);
    n += slot != NoSlot && IsUnitActive(slot) ? 1 : 0;
  }
  return n;
}

int OnlyActiveOpposing() {
  // Once the count is known to be one, the first active unit found below is the sole one.
  if (CountActiveOpposing() != 1) return NoSlot;
  for (int pos = 5; pos < 10; ++pos) {
    const int slot = SlotOfListPos(pos);
    if (slot != NoSlot && IsUnitActive(slot)) return slot;
  }
  return NoSlot;
}

int CountPresentParty() {
  int n = 0;
  ForEachPresentParty([&](int) { ++n; });
  return n;
}

void OrderAllAttack(int target) {
  ForEachPresentParty([&](int slot) {
    // The target goes into two fields: namedTarget here, which other orders reset, and target on
    // the next line.
    Order(slot, CommandAttack, target);
    Unit(slot)->target = target;
  });
}

void OrderAllOwnJudgement() {
  ForEachPresentParty([](int slot) {
    Order(slot, CommandAttack);
    // Order has cleared the named target but not target, so a unit that already has one keeps it.
    if (Unit(slot)->target == NoSlot) SelectAiTarget(slot);
  });
}

void OrderAllDefend() {
  ForEachPresentParty([](int slot) { Order(slot, CommandDefend); });
}

void OrderAllWithdraw(int direction) {
  ForEachPresentParty([&](int slot) { OrderUnitWithdraw(slot, direction); });
}

void OrderUnitCommand(int slot, int order) {
  if (order >= 1 && order <= 8) Order(slot, Orders[order].command);
}

void OrderUnitAttack(int slot, int target) {
  BattleUnit* u = Unit(slot);
  if (u == nullptr) return;
  Order(slot, CommandAttack, target);
  u->target = target;
}

void OrderUnitWithdraw(int slot, int direction) {
  BattleUnit* u = Unit(slot);
  if (u == nullptr) return;
  Order(slot, CommandWithdraw);
  u->leftBySide = static_cast<std::uint8_t>(direction);
}

void OrderUnitMove(int slot, int cell) {
  BattleUnit* u = Unit(slot);
  if (u == nullptr) return;
  Order(slot, CommandMove);
  u->destination = cell;
}

void OrderUnitAction(int slot, int items, int effectCode, int slotNumber, int toUnit, int fromUnit, int cell) {
  BattleUnit* u = Unit(slot);
  if (u == nullptr) return;
  Order(slot, items ? CommandItem : CommandMagic);
  // Magic and items have separate records, so writing one leaves the other as it was. The choice
  // must agree with the command set just above.
  UnitOrder& order = items ? u->item : u->magic;
  order.category = static_cast<std::uint8_t>(effectCode);
  order.number = slotNumber;
  order.firstTarget = toUnit;
  order.secondTarget = fromUnit;
  order.extra = cell;
}

// A member without the combative trait complains about an attack order at 32 percent HP but not at
// 33; a combative one complains about a defend order at 33 but not at 32.
void ComplainAfterOrder(int pos, int attack) {
  const int slot = SlotOfListPos(pos);
  if (slot == NoSlot || slot >= FirstGroupSlot) return;
  const BattleUnit* u = Unit(slot);
  const UnitRecord* f = u->fighter;
  const int partySlot = u->sourceIndex;
  const int chara = PartyMember(partySlot);
  // The hero is left out because the relation being lowered is the one toward him.
  if (f == nullptr || chara == HeroChara || chara < 0 || chara >= EditionCharaCount()) return;
  const bool eager = (FighterFightingTraits(*f) & TraitCombative) != 0;
  const int hp = HpPercent(f);
  if (attack && !eager && hp < RestBelowPercent) {
    AddRelation(chara, HeroChara, ComplaintRelation);
    RemarkNeedRest(partySlot, pos);
  } else if (!attack && eager && hp > FightAbovePercent) {
    AddRelation(chara, HeroChara, ComplaintRelation);
    RemarkStillFighting(partySlot, pos);
  }
}
