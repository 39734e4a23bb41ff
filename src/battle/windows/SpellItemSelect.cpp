// The cast/use window: the member's spells and scrolls (or items) under
// the verb row; the verb is offered only while the focused thing can be
// used now, and a confirmed thing the battle refuses is told in a caption.

#include "battle/windows/SpellItemSelect.h"

#include <cstdio>

#include "battle/advice/UseChecks.h"
#include "battle/spells/SpellRules.h"
#include "battle/windows/BattleWindowRequests.h"
#include "battle/windows/SlotWindow.h"
#include "engine/common/TaskScheduler.h"
#include "ui/caption/CaptionWindow.h"
#include "ui/common/KeyString.h"
#include "ui/menu/ChooseFamily.h"
#include "ui/menu/MenuHover.h"
#include "ui/menu/MenuWaits.h"
#include "ui/menu/RowDrawers.h"
#include "ui/message/MessageWindow.h"
#include "world/lists/ItemLists.h"
#include "world/records/CharaRecord.h"
#include "world/records/UnitSlots.h"

namespace {
constexpr int VerbOption = 0;
// Added to a slot number when a pick both focuses and confirms: 67 is slot 3, confirmed at once.
constexpr int ConfirmingClick = 64;
constexpr int MagicListKind = 2;
constexpr int MenuItems = 1;
constexpr int MenuSpells = 2;

int CategoryOf(int kind) { return kind == SpellItemKindItems ? CategoryItems : CategoryMagic; }

// Slots count from 0 here, while the menu options count from 1. An impossible slot reads as empty
// (-1).
std::int32_t SlotValue(int kind, const UnitRecord* member, int slot) {
  if (member == nullptr || slot < 0 || slot >= ListPageRows) return -1;
  return kind == SpellItemKindItems ? member->slot32[slot] : member->slot16[slot];
}

// The verb and labels for the focused slot (0 none).
void MenuTexts(int kind, const PagedList& list, int focused, const char* texts[MenuRowCount]) {
  // Nothing focused and an empty slot both give -1, which leads to the plain verb below.
  const int itemNumber = focused > 0 && !IsEmptyEntry(list.rows[focused]) ? list.rows[focused].id : -1;
  UseMenuRow(texts, kind == SpellItemKindItems ? MenuItems : MenuSpells, itemNumber);
  if (itemNumber < 0) texts[VerbOption] = kind == SpellItemKindItems ? "使う" : "唱える";
}

// Blocks until the caption has been answered, so the window behind it takes no input meanwhile.
void RefuseWithCaption(const char* text) {
  CaptionWindow(text, 0, 0);
  WaitForKey(GetMessageWaitFrames(), 0, 0, CaptionLastTile());
  CloseCaptionWindow();
}

// The chosen slot (0-7) or -1.
int ChooseSpellOrItem(SpellItemRequest* r) {
  const int kind = r->kind;
  const int category = CategoryOf(kind);
  // The texts follow the focused slot.
  const MenuTable menu = SlotMenu(category);
  const RowPos* rows = menu.Positions();
  PagedList list;
  int focused = 0;
  // The window is rebuilt only after the focus changes, not on every frame.
  bool redraw = true;
  char keys[KeyStringCapacity] = {};
  const char* texts[MenuRowCount] = {};
  for (;;) {
    if (redraw) {
      // Restored on each redraw, because ShowSlotList strips the empty slots from it and the verb
      // may have been added for the slot focused before.
      std::snprintf(keys, sizeof keys, "123456789");
      ShowSlotList(r->member, category, keys, &list);
      MenuTexts(kind, list, focused, texts);
      // The verb joins the options only when the focused thing passes the test; otherwise its row
      // is wiped after the menu is drawn.
      const bool usable = focused > 0 && SpellItemUsableNow(kind, r->member, focused - 1);
      if (usable) KeyStringAdd(keys, VerbOption, KeyStringCapacity);
      DrawOptionMenu(keys, "", rows, texts);
      if (!usable) ClearOptionRow(VerbOption, 0);
      if (focused > 0) FocusSlot(list, focused, rows, texts);
      redraw = false;
    }
    const int hovered = ChooseOption(keys, rows, texts, nullptr);
    const int pick = MapKeyToOption(keys, hovered, 1);
    int confirm = -1;
    // A pick of 67 focuses slot 3 and, if it can be used now, confirms index 2. If it cannot, the
    // slot is merely focused.
    if (pick > ConfirmingClick && pick <= ConfirmingClick + ListPageRows) {
      focused = pick - ConfirmingClick;
      redraw = true;
      if (SpellItemUsableNow(kind, r->member, focused - 1)) confirm = focused - 1;
    } else if (pick >= 1 && pick <= ListPageRows && HasOption(keys, pick)) {
      focused = pick;
      redraw = true;
    } else if (pick == VerbOption && focused > 0) {
      confirm = focused - 1;
    } else if (pick == BackOption) {
      // The first step back drops the focus; only the second, with nothing focused, cancels the
      // window.
      if (focused == 0) return -1;
      focused = 0;
      DropFocus();
      redraw = true;
    }
    if (confirm >= 0) {
      const std::int32_t id = SlotValue(kind, r->member, confirm);
      // Passing SpellItemUsableNow is not enough: the state of the battle can still refuse the
      // thing. The caption is then shown and the loop goes on with the same slot focused.
      if (const char* refusal = SpellItemRefusal(kind, r->member, id, confirm)) {
        RefuseWithCaption(refusal);
      } else {
        r->chosen = id;
        return confirm;
      }
    }
    WaitFrames(1);
  }
}

void ShowSpellItemTitle(int kind) { ShowSlotWindowTitle(kind == SpellItemKindItems ? "道具" : "魔法"); }

void DestroySpellItemTitle() { DestroySlotWindowTitle(); }

// chosen is -1 from the start and again after a cancel, when slot keeps its old value. Callers
// must therefore look at chosen before they use slot.
void SpellItemSelectTask(std::uintptr_t argument) {
  auto* r = reinterpret_cast<SpellItemRequest*>(argument);
  r->chosen = -1;
  ShowSpellItemTitle(r->kind);
  const int slot = ChooseSpellOrItem(r);
  if (slot < 0) r->chosen = -1;
  else r->slot = slot;
  ClearSlotWindow();
  WaitFrames(1);
}

// The window is cleared before running drops to 0, because that is what the caller waits for.
void SpellItemSelectEnd(std::uintptr_t argument) {
  ClearSlotWindow();
  DestroySpellItemTitle();
  reinterpret_cast<SpellItemRequest*>(argument)->running = 0;
}
}  // namespace

// An empty slot fails first. The general seal stops spells and scrolls alike but not items. In the
// magic group slot 2 is still tested as a spell and slot 3 as a scroll.
int SpellItemUsableNow(int kind, const UnitRecord* member, int slot) {
  const std::int32_t id = SlotValue(kind, member, slot);
  if (id < 0) return 0;
  if (kind != SpellItemKindItems && MagicSealedForAll()) return 0;
  const bool spell = kind != SpellItemKindItems && slot < SpellSlots;
  return (spell ? CanCastSpell(id, member) : CanUseScroll(id, member)) ? 1 : 0;
}

// The first test that applies supplies the text, so a thing is refused for one reason only.
const char* SpellItemRefusal(int kind, const UnitRecord* member, std::int32_t id, int slot) {
  const int listKind = kind == SpellItemKindItems ? UseListItems : MagicListKind;
  if (DoubleUnavailable(id, slot, member, listKind)) return "既に分身しています！";
  if (SummonUnavailable(id, slot, listKind)) return "既に召喚しています！";
  if (WardUsed(id, slot, listKind)) return "既に使用しています！";
  return nullptr;
}

int StartSpellItemSelect(SpellItemRequest* request) {
  // Raised before the start so the end handler's 0 is not overwritten, and taken back when no task
  // started, or the caller would wait for ever.
  request->running = 1;
  const auto a = reinterpret_cast<std::uintptr_t>(request);
  if (StartTask(SpellItemSelectTask, a, SpellItemSelectEnd, a)) return 1;
  request->running = 0;
  return 0;
}
