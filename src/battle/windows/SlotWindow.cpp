/*
 * Draws the parts common to the two slot windows and holds what they have on show. A caller builds
 * the rows with SlotMenu, fills them with ShowSlotList and then moves the focus through the same
 * PagedList with FocusSlot. ClearSlotWindow takes everything down except the title, which has its
 * own pair of calls.
 */
#include "battle/windows/SlotWindow.h"

#include "camp/screen/CampTitle.h"
#include "ui/hud/FieldHud.h"
#include "ui/common/KeyString.h"
#include "ui/items/ItemDetail.h"
#include "ui/lists/ListDrawers.h"
#include "ui/menu/MenuHighlight.h"
#include "ui/menu/MenuLayout.h"
#include "ui/menu/RowDrawers.h"
#include "world/items/ItemInstance.h"
#include "world/items/ItemRegistry.h"
#include "world/lists/ItemLists.h"
#include "world/state/Unit.h"

namespace {
constexpr int VerbY = 378;
constexpr int EquipmentSlots = 5;
constexpr int SlotListSpells = 2;

// Indexed by category, then by option number. Row 0 is blank because its verb comes from the
// caller, and equipment leaves 6 to 8 blank.
const char* const kSlotMenuTexts[4][MenuRowCount] = {
    {},
    {"", "武器１", "武器２", "鎧", "盾", "装具", "", "", "", "戻る"},
    {"", "呪文１", "呪文２", "呪文３", "巻物１", "巻物２", "巻物３", "巻物４", "巻物５", "戻る"},
    {"", "道具１", "道具２", "道具３", "道具４", "道具５", "道具６", "道具７", "道具８", "戻る"},
};

// The instance the HUD shows while a slot is focused.
ItemInstance g_focused{};

bool ValidCategory(int category) { return category >= CategoryEquipment && category <= CategoryItems; }
}  // namespace

void ShowSlotWindowTitle(const char* text) { SetCampTitle(CampTitleCell, text); }
void DestroySlotWindowTitle() { RemoveCampTitle(); }

void CategorySlots(const UnitRecord* member, int category, std::int32_t out[ListPageRows]) {
  // Filled first, so a missing member or an unknown category gives eight empty slots rather than
  // unset values.
  for (int i = 0; i < ListPageRows; ++i) out[i] = -1;
  if (member == nullptr || !ValidCategory(category)) return;
  GetSlotGroup(member, category, out);
}

MenuTable SlotMenu(int category) {
  const bool valid = ValidCategory(category);
  const int slots = category == CategoryEquipment ? EquipmentSlots : ListPageRows;
  MenuTable menu;
  // Options without a slot keep their place at (-1, -1), so that option numbers still index the
  // table directly.
  menu.Add({.key = 0, .pos = {ListSideX, VerbY}});
  for (int n = 1; n <= ListPageRows; ++n)
    menu.Add({.key = n,
              .pos = n <= slots ? RowPos{SlotRowX, ListTopRowY + MenuRowStep * (n - 1)} : RowPos{-1, -1},
              .text = valid ? kSlotMenuTexts[category][n] : ""});
  menu.Add({.key = BackOption, .pos = {ListSideX, ListBackY}, .text = valid ? kSlotMenuTexts[category][BackOption] : ""});
  return menu;
}

void ShowSlotList(const UnitRecord* member, int category, char* keys, PagedList* list) {
  std::int32_t slots[ListPageRows];
  CategorySlots(member, category, slots);
  const int mode = category == CategoryMagic ? SlotListSpells : category == CategoryEquipment ? RowKindEquipment : RowKindItem;
  SetupSlotListPage(list, keys, slots, mode);
  // Equipment has five slots, so keys 6 to 8 are removed whatever the slot values say.
  if (category == CategoryEquipment && keys != nullptr)
    for (int n = EquipmentSlots + 1; n <= ListPageRows; ++n) KeyStringRemove(keys, n, KeyStringCapacity);
  // List rows are numbered from 1 like the option keys, so drawing starts at rows[1].
  DrawSlotList(&list->rows[1], category == CategoryEquipment ? EquipmentSlots : ListPageRows);
}

void FocusSlot(const PagedList& list, int n, const RowPos* rows, const char* const* texts) {
  if (n < 1 || n > ListPageRows) return;
  const ListEntry& e = list.rows[n];
  ShowOptionHighlightText(n, rows, texts);
  // The previous slot's details go first; an empty slot then shows only its highlight.
  ClearItemRows();
  ClearHudItemFocus();
  if (IsEmptyEntry(e)) return;
  DrawItemRows(e.id, e.kind);
  // The HUD is given a pointer, which is why the instance lives in g_focused and not on the stack.
  // Equipment and innate spells are not looked up.
  if (e.kind != RowKindEquipment && e.kind != RowKindInnateSpell && FindItemInstance(e.serial, &g_focused))
    SetHudItemFocus(&g_focused);
}

void DropFocus() {
  HideOptionHighlight();
  ClearItemRows();
  ClearHudItemFocus();
}

void ClearSlotWindow() {
  DropFocus();
  ClearListColumns();
  ClearOptionRows();
  ClearMenuRows();
  CloseMenuWindow();
}
