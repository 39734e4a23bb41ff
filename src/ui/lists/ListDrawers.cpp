/*
 * Draws lists of eight rows with sprites kept in one shared set of columns, made on first use and
 * reused on later draws. A row's icon, name and price come from the lookups in ListRows, and the
 * drawers decide between showing them, dashes or nothing. The item, character and slot lists share
 * the name column, so drawing one replaces another, while the id column has sprites of its own.
 * The text functions build the same strings without drawing, so the text a caller measures agrees
 * with what is shown. The clear functions at the end destroy the columns they name.
 */
#include "ui/lists/ListDrawers.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/display/CellTable.h"
#include "engine/display/HeldSprite.h"
#include "engine/display/SpriteHandle.h"
#include "ui/common/Cp932Text.h"
#include "ui/lists/ListRows.h"
#include "ui/menu/MenuCells.h"
#include "ui/menu/MenuSprites.h"
#include "world/lists/ListPages.h"
#include "world/records/CharaRecord.h"

// Starts as null pointers, which is how Slot knows that a sprite still has to be made.
ListSpriteSlots ListSprites = {};

namespace {

SpriteHandle* Slot(SpriteHandle*& slot, int redraw) {
  // A redraw uses the sprites made before; a row without one is made anyway,
  // so a first draw with redraw 1 still shows.
  (void)redraw;
  if (slot == nullptr) CreateHeldSprite(&slot);
  // Set on each draw, so a reused sprite gets the list priority too; the null test covers a
  // creation that left the slot empty.
  if (slot != nullptr) SetSpritePriority(slot, ListRowPriority);
  return slot;
}

void Blank(SpriteHandle* sprite) {
  ClearSpriteImage(sprite);
  ClearSpriteText(sprite);
}

void SetText(SpriteHandle* sprite, const std::string& text, int x, int y) {
  // Empty text clears the sprite, or the text of the row drawn before would stay.
  if (text.empty()) ClearSpriteText(sprite);
  else SetSpriteTextAt(sprite, 0, text.data(), static_cast<int>(text.size()), x, y);
}

void ShowIcon(SpriteHandle* sprite, int deluxeCell, int x, int y) {
  if (deluxeCell <= 0) {
    ClearSpriteImage(sprite);
    return;
  }
  // The tables hold deluxe cell ids, so the id goes through EditionCell before it reaches the
  // sprite.
  SetSpriteCell(sprite, EditionCell(deluxeCell));
  MoveSprite(sprite, x, y);
}

// The empty entry is caught before the lookup, so its id is not taken for a table row.
EntryLook LookOfListEntry(const ListEntry& e) { return IsEmptyEntry(e) ? EntryLook{} : LookOfEntry(e.kind, e.id); }

// The price a priced row shows, "" for none.
std::string PriceText(const ListEntry& e, int priceMode) {
  const long long shown = IsEmptyEntry(e) ? -1 : ShownPrice(e.kind, e.id, priceMode);
  if (shown < 0) return {};
  char text[40];
  // Padding to six places lines the prices up on the right: 1500 is written with two spaces before
  // it.
  std::snprintf(text, sizeof text, "%6lldＧ", shown);
  return text;
}

// Row i of an item list: icon at (nameX - 46, 120 + 32 i), name at (nameX,
// 126 + 32 i). An item row shows the icon of its scroll flag; the slot list
// (markSpells) shows the spells' icon for a spell the member knows.
void DrawEntryRow(SpriteHandle* sprite, const ListEntry& e, bool inList, int nameX, int i, bool markSpells = false) {
  // Row 2 has its icon at y 184 and its name at 190.
  const int y = 120 + ListRowStep * i;
  // Beyond the list a row loses both icon and text; an empty or unknown entry inside the list,
  // handled next, still shows dashes.
  if (!inList) {
    Blank(sprite);
    return;
  }
  const EntryLook look = LookOfListEntry(e);
  if (!look.valid) {
    ClearSpriteImage(sprite);
    SetText(sprite, EmptyRowText, nameX, ItemListNameTopY + ListRowStep * i);
    return;
  }
  // The spell icon takes the place of the scroll-flag icon just where the caller asks for it,
  // which among these drawers is DrawSlotList.
  ShowIcon(sprite, markSpells && e.kind == RowKindInnateSpell ? SpellRowIcon : look.icon, nameX - 46, y);
  SetText(sprite, look.name, nameX, ItemListNameTopY + ListRowStep * i);
}

void PlaceButton(SpriteHandle*& slot, bool shown, int cell, const RowPos& at) {
  if (!shown) {
    // A hidden button is destroyed, not blanked; EnsureMenuSprite supplies a sprite when it is
    // shown again.
    DestroySprite(&slot);
    return;
  }
  PlaceSprite(EnsureMenuSprite(slot), MenuCell(cell), at.x, at.y, ListRowPriority);
}

void Destroy8(SpriteHandle** sprites) {
  for (int i = 0; i < ListPageRows; ++i) DestroySprite(&sprites[i]);
}

}  // namespace

// With 20 entries, first 8 shows both buttons (16 < 20) and first 16 just the previous one (24 is
// past the end). A negative first shows neither.
void DrawListPageButtons(int first, int count) {
  PlaceButton(MenuSprites.previousPage, first > 0, PreviousPageCell, DefaultPageButtons[1]);
  PlaceButton(MenuSprites.nextPage, first >= 0 && first + ListPageRows < count, NextPageCell, DefaultPageButtons[0]);
}

std::string ItemListRowText(const ListEntry& e, bool priced, int priceMode) {
  const EntryLook look = LookOfListEntry(e);
  std::string text = look.valid ? look.name : EmptyRowText;
  const std::string price = priced ? PriceText(e, priceMode) : std::string();
  if (price.empty()) return text;
  // The distance from name to price in columns of 8 pixels, one per byte: (592 - 424) / 8 = 21.
  const std::size_t column = (PricedListPriceX - PricedListNameX) / 8;
  // A 10-byte name gets 11 spaces so that the price starts at column 21; a name of 21 bytes or
  // more still gets one space before the price.
  text.resize(std::max(text.size() + 1, column), ' ');
  return text + price;
}

void DrawItemListPanel(const ListEntry* entries, int first, int count, int redraw) {
  for (int i = 0; i < ListPageRows; ++i) {
    SpriteHandle* sprite = Slot(ListSprites.nameColumn[i], redraw);
    // `entries` holds just this page and is indexed by i, while `first + i` is the place in the
    // whole list: first 8 and count 11 fill rows 0-2 and blank 3-7.
    const bool inList = entries != nullptr && first + i < count;
    DrawEntryRow(sprite, inList ? entries[i] : EmptyListEntry, inList, ItemListNameX, i);
  }
  DrawListPageButtons(first, count);
}

void DrawPricedItemList(const ListEntry* entries, int priceMode, int first, int count, int redraw) {
  for (int i = 0; i < ListPageRows; ++i) {
    SpriteHandle* sprite = Slot(ListSprites.nameColumn[i], redraw);
    SpriteHandle* price = Slot(ListSprites.priceColumn[i], redraw);
    const bool inList = entries != nullptr && first + i < count;
    const ListEntry e = inList ? entries[i] : EmptyListEntry;
    DrawEntryRow(sprite, e, inList, PricedListNameX, i);
    const std::string text = inList ? PriceText(e, priceMode) : std::string();
    if (text.empty()) {
      // The price sprite is blanked on its own, since a row can show dashes or a name without a
      // price.
      Blank(price);
      continue;
    }
    SetText(price, text, PricedListPriceX, ItemListNameTopY + ListRowStep * i);
  }
  DrawListPageButtons(first, count);
}

void DrawCharaNameColumn(const std::int16_t* ids, int first, int count, int redraw) {
  for (int i = 0; i < ListPageRows; ++i) {
    SpriteHandle* sprite = Slot(ListSprites.nameColumn[i], redraw);
    // These sprites may still carry the icons of an item list drawn before.
    ClearSpriteImage(sprite);
    const bool inList = ids != nullptr && first + i < count;
    // The mask undoes sign extension: a stored -1 is looked up as 0xffff, the id for none.
    const std::string name = inList ? std::string(FieldText(GetCharaUnitName(ids[i] & 0xffff), NameSize)) : "";
    SetText(sprite, name, 496, 128 + ListRowStep * i);
  }
  DrawListPageButtons(first, count);
}

// Takes no page index and draws no page buttons; entries past the eighth are not shown.
void DrawSlotList(const ListEntry* entries, int count) {
  for (int i = 0; i < ListPageRows; ++i) {
    SpriteHandle* sprite = Slot(ListSprites.nameColumn[i], 0);
    const bool inList = entries != nullptr && i < count;
    const ListEntry e = inList ? entries[i] : EmptyListEntry;
    DrawEntryRow(sprite, e, inList, ItemListNameX, i, true);
  }
}

namespace {

// Row i of an id column: what its row shows (no look: a dash or nothing).
struct IdRow {
  EntryLook look;
  std::string text;
};
std::array<IdRow, ListPageRows> IdRows(const int* ids, int kind) {
  // Rows that show "－－－－－" for an empty id, by kind.
  const int dashedRows = kind == 0 ? 2 : (kind == 1 ? 5 : ListPageRows);
  const bool weapons = kind == 0 || kind == 1;
  std::array<IdRow, ListPageRows> rows;
  // A null array counts as a list that ended before row 0.
  bool ended = ids == nullptr;
  for (int i = 0; i < ListPageRows; ++i) {
    // The first -1 ends the list for the remaining rows, and ids after it are not read. An array
    // without a -1 must therefore hold eight ids.
    if (!ended && ids[i] == -1) ended = true;
    IdRow& r = rows[static_cast<std::size_t>(i)];
    r.look = ended ? EntryLook{} : LookOfEntry(weapons ? EntryKindWeapon : EntryKindItem, ids[i]);
    // For kind 1 and ids 4, 7, -1, with both in the table, rows 0-1 show names, rows 2-4 dashes
    // and rows 5-7 nothing. An id outside its table shows the same filler but does not end the
    // list.
    r.text = r.look.valid ? r.look.name : i < dashedRows && (kind >= 0 && kind <= 3) ? EmptyRowText : "";
  }
  return rows;
}

}  // namespace

// Uses the same rows as DrawIdColumn, so a change to the dash rule reaches both.
std::array<std::string, ListPageRows> IdColumnTexts(const int* ids, int kind) {
  std::array<std::string, ListPageRows> texts;
  const auto rows = IdRows(ids, kind);
  for (std::size_t i = 0; i < rows.size(); ++i) texts[i] = rows[i].text;
  return texts;
}

void DrawIdColumn(const int* ids, int kind, int x, int y) {
  const auto rows = IdRows(ids, kind);
  for (int i = 0; i < ListPageRows; ++i) {
    SpriteHandle* sprite = Slot(ListSprites.sideColumn[i], 0);
    const IdRow& r = rows[static_cast<std::size_t>(i)];
    const int rowY = y + ListRowStep * i;
    // In kind 2 the first three rows take the spell icon whatever their scroll flag; the others
    // keep the icon of their row.
    if (!r.look.valid) ClearSpriteImage(sprite);
    else ShowIcon(sprite, kind == 2 && i < 3 ? SpellRowIcon : r.look.icon, x, rowY);
    SetText(sprite, r.text, x + IdColumnNameDx, rowY + IdColumnNameDy);
  }
}

// The first icon stands at (176, 120), so its name starts at (224, 128).
void ShowIdColumn(const int* ids, int kind) { DrawIdColumn(ids, kind, 176, 120); }

// Leaves the side column standing; ClearSideColumn removes that one.
void ClearListColumns() {
  Destroy8(ListSprites.nameColumn);
  Destroy8(ListSprites.priceColumn);
  DestroySprite(&MenuSprites.previousPage);
  DestroySprite(&MenuSprites.nextPage);
}

// Despite the name this clears the name column, not the sprites DrawIdColumn fills, and it leaves
// the price column alone.
void ClearIdColumn() {
  Destroy8(ListSprites.nameColumn);
  DestroySprite(&MenuSprites.previousPage);
  DestroySprite(&MenuSprites.nextPage);
}

void ClearIdColumnWrap() { ClearIdColumn(); }

void ClearSideColumn() { Destroy8(ListSprites.sideColumn); }
