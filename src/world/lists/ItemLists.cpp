/*
 * Turns the party's and the town's holdings into screen rows. The row builders (StockRows,
 * BelongingRows, PartyRows) scan a serial list, keep what passes the filters and pair each entry
 * with three sort keys. The counting functions return the size of that result, and the Build
 * functions run the same scan again and hand it to Emit, so a caller counts first, makes room,
 * then builds without changing the holdings in between. The strike functions work on an option
 * string in which party slot s is option s + 1. The remaining functions look up names, kinds and
 * prices or compute fees from the current town.
 */
#include "world/lists/ItemLists.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <vector>

#include "world/state/StoryQueries.h"
#include "edition/Edition.h"
#include "world/state/SceneWords.h"
#include "world/records/GameHeader.h"
#include "ui/common/KeyString.h"
#include "ui/common/SortView.h"
#include "ui/items/ItemUseTests.h"
#include "world/items/ItemContainers.h"
#include "world/items/ItemRegistry.h"
#include "world/keys/KeyTable.h"
#include "world/letters/Letters.h"
#include "world/lists/ListPages.h"
#include "world/records/ScenarioHeader.h"
#include "world/state/Calendar.h"
#include "world/state/Party.h"
#include "world/state/Unit.h"
#include "world/tables/CharaTable.h"

// A hook that stays null until a facility sets it. It has to answer the same during
// CountBelongings and BuildBelongingsList, or the two sizes differ and Emit writes no rows.
int (*FacilityRefusesItem)(std::int32_t serial) = nullptr;

namespace {

// The unit record is packed: its slot words are read one by one in place,
// never through a pointer or a reference.
bool HasEmptySpellSlot(const UnitRecord& u) {
  // Starts at 3 because slots 0 to 2 hold innate spells; only slots 3 to 7 hold scroll serials.
  for (int i = 3; i < 8; ++i)
    if (u.slot16[i] == -1) return true;
  return false;
}
bool HasEmptyItemSlot(const UnitRecord& u) {
  for (int i = 0; i < 8; ++i)
    if (u.slot32[i] == -1) return true;
  return false;
}

const WeaponRecord* WeaponOf(std::int32_t serial) {
  const WeaponRecord* w = nullptr;
  return GetInstanceWeapon(serial, &w) ? w : nullptr;
}
const ItemRecord* ItemOf(std::int32_t serial) {
  const ItemRecord* r = nullptr;
  return GetInstanceItem(serial, &r) ? r : nullptr;
}
bool Sealed(std::int32_t serial) { return ItemState(serial) == ItemStateSealed; }

// The row kind of an instance in a list.
int RowKindOf(std::int32_t serial) {
  // The slot kind decides first, and the seal is asked about only for scrolls, which are the one
  // kind with two row kinds.
  const int kind = ItemSlotKind(serial);
  if (IsEquipmentKind(kind)) return RowKindEquipment;
  if (kind == ItemKindScroll) return Sealed(serial) ? RowKindSealedScroll : RowKindScroll;
  if (kind == ItemKindItem) return RowKindItem;
  return RowKindOther;
}

ListEntry EntryOf(std::int32_t serial, int kind) {
  return {serial, static_cast<std::int16_t>(kind), static_cast<std::int16_t>(ItemTableNumber(serial))};
}

std::uint32_t PriceOf(std::int32_t serial) {
  // Both conditions are needed: a weapon record counts only when the slot kind is equipment.
  // Anything else falls through to the item table, and a serial with neither record costs 0.
  if (const WeaponRecord* w = WeaponOf(serial); w != nullptr && IsEquipmentKind(ItemSlotKind(serial))) return w->Price;
  if (const ItemRecord* r = ItemOf(serial)) return r->Price;
  return 0;
}

// The second stock key. Its meaning depends on the slot kind, but that kind is the first key, so a
// weapon class is never ranked against a seal mark.
std::uint32_t ClassOrSealed(std::int32_t serial) {
  if (IsEquipmentKind(ItemSlotKind(serial))) return WeaponOf(serial) != nullptr ? WeaponOf(serial)->Class : 0;
  return Sealed(serial) ? 1 : 0;
}

// A list entry with its sort keys, compared from the first key to the last. The keys are dropped
// once the order is known; only the entry reaches the screen.
struct Row {
  ListEntry entry;
  std::array<std::uint32_t, 3> keys;
};

// Goods and belongings rank by the instance's kind (weapons, the three kinds
// of armour, scrolls, items), then the weapon class or, for scrolls, sealed
// after unsealed, then the row's price (the bundle row of an item sold by ten
// at ten times the price). Row kinds are given apart from the keys.
std::array<std::uint32_t, 3> StockKeys(std::int32_t serial, bool bundle = false) {
  // Multiplied in 64 bits and then capped: a price of 500000000 gives a bundle price of
  // 5000000000, which becomes 0xffffffff instead of wrapping to a small number and sorting too
  // early.
  const std::uint64_t price = std::uint64_t(PriceOf(serial)) * (bundle ? 10 : 1);
  return {static_cast<std::uint32_t>(ItemSlotKind(serial)), ClassOrSealed(serial),
          static_cast<std::uint32_t>(std::min<std::uint64_t>(price, 0xffffffffu))};
}

// Writes the rows when exactly `room` were found, ranked by the sort view on
// their three keys, ascending (descending when asked).
void Emit(std::vector<Row>& found, ListEntry* rows, int room, bool descending = false) {
  // A size other than room means the caller's buffer was made for another count, so nothing at all
  // is written, not even the rows that would fit.
  if (found.empty() || static_cast<int>(found.size()) != room || rows == nullptr) return;
  const int n = room;
  // SortView.entries is indexed up to n - 1 below, so a longer list has to be ranked without it.
  if (n > kSortViewCapacity) {
    // More rows than the view ranks: the same keys, list order kept among equals.
    std::stable_sort(found.begin(), found.end(), [descending](const Row& a, const Row& b) {
      return descending ? a.keys > b.keys : a.keys < b.keys;
    });
    for (int i = 0; i < n; ++i) rows[i] = found[static_cast<std::size_t>(i)].entry;
    return;
  }
  // Holds the indexes into found with one extra -1 at the end: three rows give 0, 1, 2, -1.
  // SortShortView is given no length, so keep that last element.
  std::vector<std::int16_t> order(static_cast<std::size_t>(n) + 1, -1);
  for (int i = 0; i < n; ++i) order[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(i);
  PrepareSortShorts(order.data(), n + 1);
  for (int i = 0; i < n; ++i) {
    // SortView is shared storage, so its first n entries are refilled on each call. The id must
    // equal the value placed in order, as it ties the keys to their row.
    SortEntry& e = SortView.entries[i];
    e.id = static_cast<std::int16_t>(i);
    const Row& row = found[static_cast<std::size_t>(i)];
    for (int k = 0; k < 3; ++k) e.key[k] = row.keys[static_cast<std::size_t>(k)];
    // Rows have only three keys; the fourth is cleared so that no value from an earlier use of the
    // view remains.
    e.key[3] = 0;
  }
  SortShortView(descending ? 0 : 1, 3, order.data());
  // Only the indexes were sorted, so each output row is fetched through them: with order 2, 0, 1
  // the first row shown is found[2].
  for (int i = 0; i < n; ++i) rows[i] = found[static_cast<std::size_t>(order[static_cast<std::size_t>(i)])].entry;
}

// Types 0 and 3 read the same town list and are told apart only by Availability in StockRowsOf.
// Type 4 and the types not named here read the stored items.
const CountedItemList* StockSource(int type) {
  if (type == 0 || type == 3) return TownStockList(CurrentTownIndex(), 0);
  if (type == 2) return TownStockList(CurrentTownIndex(), 1);
  return &g_ItemContainers.storedItems;
}

// Collects the rows of a stock list in list order, unsorted. A missing town list gives an empty
// result, so the count is 0 and Emit returns at once.
std::vector<Row> StockRows(int type) {
  std::vector<Row> found;
  const CountedItemList* list = StockSource(type);
  if (list == nullptr) return found;
  for (std::int32_t serial : list->serials) {
    if (!ItemFitsStock(serial, type)) continue;
    const int rows = StockRowsOf(serial, type);
    for (int i = 0; i < rows; ++i) {
      // The second row of a serial is its bundle row. It repeats the serial and table number but
      // ranks at ten times the price, so an item costing 50 yields keys of 50 and 500, and other
      // goods may land between its two rows.
      const int kind = i == 1 ? RowKindBundle : RowKindOf(serial);
      found.push_back({EntryOf(serial, kind), StockKeys(serial, i == 1)});
    }
  }
  return found;
}

std::vector<Row> BelongingRows(int filter, int skipSealed) {
  std::vector<Row> found;
  for (std::int32_t serial : g_ItemContainers.partyItems.serials) {
    // Both switches act on the value 1 alone; any other value leaves the filter off.
    if (skipSealed == 1 && Sealed(serial)) continue;
    if (filter == 1 && FacilityRefusesItem != nullptr && FacilityRefusesItem(serial)) continue;
    found.push_back({EntryOf(serial, RowKindOf(serial)), StockKeys(serial)});
  }
  return found;
}

bool MemberGiven(int member) { return member != -1 && GetPartySlotUnit(member) != nullptr; }

// Chooses the sort direction as well as the rows. With type 1 and an occupied member slot the list
// runs from the best piece down; in the other cases it ascends. The caller must pass descending on
// to Emit, as the keys are built for that direction.
std::vector<Row> PartyRows(int type, int kind, int member, bool& descending) {
  std::vector<Row> found;
  descending = type == 1 && MemberGiven(member);
  for (std::int32_t serial : g_ItemContainers.partyItems.serials) {
    if (!ItemFitsMenuSlot(serial, type, kind, member)) continue;
    const std::uint32_t number = static_cast<std::uint32_t>(ItemTableNumber(serial));
    Row row{};
    if (type == 1) {
      const WeaponRecord* w = WeaponOf(serial);
      const std::uint32_t category = w != nullptr ? w->Class : 0;
      row.entry = EntryOf(serial, RowKindEquipment);
      // Classes up to 19 are valued by the attack and classes 20 and 21 by the defence the member
      // would have with the piece. Class 22 takes the price keys below instead, though it is still
      // ranked in descending order.
      if (descending && category != 22) {
        UnitRecord* unit = GetPartySlotUnit(member);
        const std::uint32_t value = category <= 19 ? AttackWithItem(unit, serial) : DefenceWithItem(unit, serial);
        // Subtracting reverses the tie-breakers, so a descending sort still puts lower classes and
        // table numbers first: numbers 12 and 30 become 988 and 970, and 12 leads. The arithmetic
        // is unsigned, so this holds for numbers up to 1000.
        row.keys = {value, 100 - category, 1000 - number};
      } else {
        // A price of 0 counts as 0xffff, which moves unpriced pieces behind cheaper ones of their
        // class when the list ascends.
        const std::uint32_t price = w != nullptr && w->Price != 0 ? w->Price : 0xffff;
        row.keys = {category, price, number};
      }
    } else {
      const int slotKind = ItemSlotKind(serial);
      // Unsealed scrolls get 0, sealed things 1 and the rest 2; within one mark the table number
      // decides.
      const std::uint32_t mark = Sealed(serial) ? 1 : slotKind == ItemKindScroll ? 0 : 2;
      const int rowKind = type == 2 ? (Sealed(serial) ? RowKindSealedScroll : RowKindScroll) : RowKindItem;
      row.entry = EntryOf(serial, rowKind);
      row.keys = {mark, number, 0};
    }
    found.push_back(row);
  }
  return found;
}

// Turns a zero-based party slot into its one-based option, and tells whether the removal reported
// success.
bool Strike(char* keys, int slot) { return KeyStringRemove(keys, slot + 1, KeyStringCapacity) >= 0; }

}  // namespace

int ItemFitsStock(std::int32_t serial, int type) { return StockRowsOf(serial, type) > 0 ? 1 : 0; }

// Decides by table data alone how many rows a serial fills. Equipment takes a row for types 0, 3
// and 4 only; an item takes one for types 0 or 3 by its Availability and at least one for every
// other type. A serial without a record takes none.
int StockRowsOf(std::int32_t serial, int type) {
  const int kind = ItemSlotKind(serial);
  if (IsEquipmentKind(kind)) {
    const WeaponRecord* w = WeaponOf(serial);
    if (w == nullptr) return 0;
    if (type == 0) return w->Availability == 0 ? 1 : 0;
    if (type == 3) return w->Availability != 0 ? 1 : 0;
    return type == 4 ? 1 : 0;
  }
  if (!IsItemDatKind(kind)) return 0;
  const ItemRecord* r = ItemOf(serial);
  if (r == nullptr) return 0;
  switch (type) {
    case 0: return r->Availability == 0 ? 1 : 0;
    case 3: return r->Availability != 0 ? 1 : 0;
    case 4: return 1;
    // In type 2 an item whose ScrollFlag is not 1 gets a single row and a bundle row, while a
    // scroll gets just the single one.
    case 2: return r->ScrollFlag != 1 ? 2 : 1;
    default: return 1;  // the storage lists everything it holds
  }
}

int CountStockItems(int type) { return static_cast<int>(StockRows(type).size()); }
void BuildStockList(ListEntry* rows, int room, int type) {
  std::vector<Row> found = StockRows(type);
  Emit(found, rows, room);
}

int CountBelongings(int filter, int skipSealed) { return static_cast<int>(BelongingRows(filter, skipSealed).size()); }
void BuildBelongingsList(ListEntry* rows, int room, int filter, int skipSealed) {
  std::vector<Row> found = BelongingRows(filter, skipSealed);
  Emit(found, rows, room);
}

// Tests the menu's kind first and the member last. CanEquipEntry gets the menu type as its table
// kind, 1 for weapon-table numbers and 2 or 3 for item-table numbers, so the type passed must
// match the serial's table.
int ItemFitsMenuSlot(std::int32_t serial, int type, int kind, int member) {
  const int slotKind = ItemSlotKind(serial);
  const int number = ItemTableNumber(serial);
  switch (type) {
    case 1: {
      // Maps the menu kind to the slot kind. Kinds 1 and 2 both mean slot kind 1, and kind 4 means
      // slot kind 3. The entry for kind 0 is not compared, since that kind accepts all equipment.
      static constexpr int kSlotKindOf[6] = {0, 1, 1, 2, 3, 4};
      if (kind < 0 || kind > 5 || !IsEquipmentKind(slotKind)) return 0;
      if (kind != 0 && slotKind != kSlotKindOf[kind]) return 0;
      // The conditional operator binds more loosely than ||, so this reads as (anyone, or this
      // member can equip it) ? 1 : 0.
      return member == -1 || CanEquipEntry(number, 1, member) ? 1 : 0;
    }
    case 2:
      if (slotKind != ItemKindScroll || Sealed(serial)) return 0;
      return member == -1 || CanEquipEntry(number, 2, member) ? 1 : 0;
    case 3:
      if (slotKind != ItemKindItem) return 0;
      return member == -1 || CanEquipEntry(number, 3, member) ? 1 : 0;
    default:
      return 0;
  }
}

// Only counts. The sort direction is of no use here and is dropped; BuildPartyItemList needs the
// same arguments for its size to match.
int ListPartyItemsByKind(int type, int kind, int member) {
  bool descending;
  return static_cast<int>(PartyRows(type, kind, member, descending).size());
}

void BuildPartyItemList(ListEntry* rows, int room, int type, int kind, int member) {
  bool descending;
  std::vector<Row> found = PartyRows(type, kind, member, descending);
  Emit(found, rows, room, descending);
}

int KeyListCount(int extraKey) { return BeginHeldKeys() + (extraKey != -1 ? 1 : 0); }

void FillKeyList(std::int16_t* ids, int room, int extraKey) {
  const int count = KeyListCount(extraKey);
  if (ids == nullptr || count == 0 || count != room) return;
  // Asked again because count may include the extra key. The result is the number of held keys
  // alone, and so also the index at which the extra key goes.
  const int held = BeginHeldKeys();
  for (int i = 0; i < held; ++i) ids[i] = static_cast<std::int16_t>(HeldKeyAt(i));
  if (extraKey != -1) ids[held] = static_cast<std::int16_t>(extraKey);
}

int LetterListCount() { return BeginSentLetters(); }

void FillLetterList(std::int32_t* serials, int room) {
  const int count = BeginSentLetters();
  if (serials == nullptr || count == 0 || count != room) return;
  for (int i = 0; i < count; ++i) serials[i] = SentLetterAt(i);
}

// Counts and allocates nothing. IsCharaReachable's result is added up, so it has to be exactly 0
// or 1 for this total to match the ids FirstAvailableChara writes.
int AllocCharaList() {
  int n = 0;
  for (int id = FirstLetterChara; id < CharaCount; ++id) n += IsCharaReachable(id);
  return n;
}

// Writes every reachable id, not just the first. The recount before the loop keeps n from running
// past room.
void FirstAvailableChara(std::int16_t* ids, int room) {
  if (ids == nullptr || room == 0 || room != AllocCharaList()) return;
  int n = 0;
  for (int id = FirstLetterChara; id < CharaCount; ++id)
    if (IsCharaReachable(id)) ids[n++] = static_cast<std::int16_t>(id);
}

// Reads exactly eight slot values and writes rows 1 to 8; row 0, the place of the chosen entry, is
// left alone. The keys may be null when the screen has no option string to strike.
void SetupSlotListPage(PagedList* list, char* keys, const std::int32_t* slots, int mode) {
  list->chosen = -1;
  list->page = 1;
  list->count = ListPageRows;
  list->pageCount = 1;
  for (int i = 0; i < ListPageRows; ++i) {
    ListEntry& row = list->rows[i + 1];
    const std::int32_t value = slots[i];
    if (value == -1) {
      row = EmptyListEntry;
      if (keys != nullptr) KeyStringRemove(keys, i + 1, KeyStringCapacity);
      continue;
    }
    // On a spell page the first three values are spell numbers, not serials, so they must not go
    // through ItemTableNumber.
    if (mode == 2 && i < 3) {
      row = {value, RowKindInnateSpell, static_cast<std::int16_t>(value)};
    } else if (mode == 2) {
      row = {value, RowKindScroll, static_cast<std::int16_t>(ItemTableNumber(value))};
    } else {
      // Outside spell pages the mode itself becomes the row kind: mode 1 marks equipment rows and
      // mode 3 item rows.
      row = {value, static_cast<std::int16_t>(mode), static_cast<std::int16_t>(ItemTableNumber(value))};
    }
  }
}

// A member remains only when no event holds them and CanEquipEntry accepts the item, with kind
// naming its table.
void StrikeMembersByEvent(char* keys, int itemNumber, int kind) {
  for (int s = 0; s < PartySlotCount; ++s)
    if (IsValueHeldByEvent(PartyMember(s)) || !CanEquipEntry(itemNumber, kind, s)) Strike(keys, s);
}

void StrikeMembersWhoCannotTake(char* keys, int item) {
  for (int s = 0; s < PartySlotCount; ++s)
    if (IsValueHeldByEvent(PartyMember(s)) || !CanEquipEntry(item, 3, s)) Strike(keys, s);
}

void StrikeMembersBySlotKind(char* keys, int type) {
  for (int s = 0; s < PartySlotCount; ++s) {
    const int c = MemberStateClass(s);
    // Type 2 keeps state class 0 alone; any other type keeps every class below 2.
    const bool keep = type == 2 ? c == 0 : c < 2;
    if (!keep) Strike(keys, s);
  }
}

void StrikeMembersByTest(char* keys, int item) {
  for (int s = 0; s < PartySlotCount; ++s)
    if (!MeetsItemRequirement(item, s)) Strike(keys, s);
}

// Strikes nothing while the party's item list has space. Once it is full, option 0 goes too, and a
// member remains only with a free slot of their own for this kind of thing. An empty party slot
// has no unit and is struck.
void StrikeMembersWithoutRoom(char* keys, std::int32_t serial) {
  if (BeginPartyItems() < PartyItemCapacity) return;
  KeyStringRemove(keys, 0, KeyStringCapacity);
  const int kind = ItemSlotKind(serial);
  for (int s = 0; s < PartySlotCount; ++s) {
    const UnitRecord* u = GetPartySlotUnit(s);
    bool room = false;
    if (u != nullptr) {
      // Weapons may go in either of the first two equipment slots. The other equipment kinds use
      // their kind number as the slot index, so kind 3 looks at equip[3].
      if (kind == ItemKindWeapon) room = u->equip[0] == -1 || u->equip[1] == -1;
      else if (IsEquipmentKind(kind)) room = u->equip[kind] == -1;  // kinds 2-4 each have their own slot
      else if (kind == ItemKindScroll) room = HasEmptySpellSlot(*u);
      else if (kind == ItemKindItem) room = HasEmptyItemSlot(*u);
    }
    if (!room) Strike(keys, s);
  }
}

// A member remains only with both a unit and a character record. Class 14 is struck as well,
// unless the record's subState is 3.
void StrikeRenameBlocked(char* keys) {
  for (int s = 0; s < PartySlotCount; ++s) {
    const UnitRecord* u = GetPartySlotUnit(s);
    const CharaRecord* c = IsPartySlotUsed(s) ? GetCharaRecord(PartyMember(s)) : nullptr;
    if (u == nullptr || c == nullptr || (UnitClass(*u) == 14 && c->subState != 3)) Strike(keys, s);
  }
}

void StrikeEmptyPartySlots(char* keys) {
  for (int s = 0; s < PartySlotCount; ++s)
    if (!IsPartySlotUsed(s)) Strike(keys, s);
}

// Member s goes in row s + 1 and row 0 stays blank, so rows needs PartySlotCount + 1 entries.
// Unused slots get an empty name and, when keys are given, lose their option.
void PartyNameRows(char (*rows)[NameRowBytes], char* keys) {
  std::memset(rows[0], 0, NameRowBytes);
  for (int s = 0; s < PartySlotCount; ++s) {
    std::memset(rows[s + 1], 0, NameRowBytes);
    if (!IsPartySlotUsed(s)) {
      if (keys != nullptr) Strike(keys, s);
      continue;
    }
    // Copies at most 18 of the 19 bytes. The row was zeroed just before, so the last byte still
    // ends the string.
    std::strncpy(rows[s + 1], GetCharaUnitName(PartyMember(s)), NameRowBytes - 1);
  }
}

void BlankNameRows(char (*rows)[NameRowBytes], char* keys, const char* text) {
  // Clears rows 0 to 5 and row 9 but leaves rows 6 to 8 as they were; the caller's array must have
  // at least ten rows.
  for (int r = 0; r <= 5; ++r) std::memset(rows[r], 0, NameRowBytes);
  std::memset(rows[9], 0, NameRowBytes);
  if (text != nullptr) std::strncpy(rows[9], text, NameRowBytes - 1);
  if (keys != nullptr) StrikeEmptyPartySlots(keys);
}

int PartySlotOfChara(int id) {
  // Both 0xffff and negative ids stand for no character and are answered before the search.
  if (id == 0xffff || id < 0) return -1;
  return FindPartySlot(id);
}

int PickMemberByCharm() {
  int best = -1;
  std::uint32_t most = 0;
  for (int s = 0; s < PartySlotCount; ++s) {
    const UnitRecord* u = GetPartySlotUnit(s);
    if (u == nullptr) continue;
    // The first unit found is taken whatever its charm, so a party with no charm still yields a
    // slot. The strict comparison leaves ties with the lower slot: charms of 40, 55 and 55 pick
    // slot 1. Without units the result is -1.
    if (best == -1 || u->effective[ValCharm] > most) {
      best = s;
      most = u->effective[ValCharm];
    }
  }
  return best;
}

int GetPartySlotGroup(int partySlot, int kind, std::int32_t* out) {
  const UnitRecord* u = GetPartySlotUnit(partySlot);
  return u != nullptr ? GetSlotGroup(u, kind, out) : 0;
}

int GetPartySlotGroup2(int partySlot, int kind, int* out) {
  return GetSlotGroupNumbers(GetPartySlotUnit(partySlot), kind, out);
}

int GetSlotGroupNumbers(const UnitRecord* u, int kind, int* out) {
  if (u == nullptr) return 0;
  int n = 0;
  auto number = [](std::int32_t serial) { return serial == -1 ? 0xffff : ItemTableNumber(serial); };
  switch (kind) {
    case 0:
    case 1:
      // Kind 0 stops after the two weapon slots, and kind 1 runs on over all five.
      for (int i = 0; i < (kind == 0 ? 2 : 5); ++i) out[n++] = number(u->equip[i]);
      break;
    case 2:
      // An empty spell slot holds -1, which would end the caller's list
      // before the scrolls: it reads as no row instead.
      for (int i = 0; i < 3; ++i) out[n++] = u->slot16[i] == -1 ? 0xffff : u->slot16[i];
      // Scroll slots hold serials, unlike the three spell numbers before them, so they are
      // converted to table numbers.
      for (int i = 3; i < 8; ++i) out[n++] = number(u->slot16[i]);
      break;
    case 3:
      for (int i = 0; i < 8; ++i) out[n++] = number(u->slot32[i]);
      break;
    default:
      break;
  }
  return n;
}

void StrikeEmptyGroupRows(int partySlot, int groupKind, char* keys) {
  const UnitRecord* u = GetPartySlotUnit(partySlot);
  if (u == nullptr) return;
  switch (groupKind) {
    case 1:
      for (int i = 0; i < 5; ++i)
        if (u->equip[i] == -1) KeyStringRemove(keys, i + 1, KeyStringCapacity);
      break;
    case 2:
      // The three innate spells are struck whether filled or not, so only filled scroll slots,
      // options 4 to 8, can remain.
      for (int i = 0; i < 8; ++i)
        if (i < 3 || u->slot16[i] == -1) KeyStringRemove(keys, i + 1, KeyStringCapacity);
      break;
    case 3:
      for (int i = 0; i < 8; ++i)
        if (u->slot32[i] == -1) KeyStringRemove(keys, i + 1, KeyStringCapacity);
      break;
    default:
      break;
  }
}

// Fills ten rows: the verb, eight slot labels and the way back. The pointers lead to string
// literals, so they remain valid after the call and must not be freed.
void UseMenuRow(const char** rows, int menu, int itemNumber) {
  static const char* const kVerbs[10] = {"唱える", "唱える", "鳴らす", "使う", "飲む", "歌う", "泣く", "踊る", "まく", "広げる"};
  static const char* const kItemLabels[8] = {"道具１", "道具２", "道具３", "道具４", "道具５", "道具６", "道具７", "道具８"};
  static const char* const kSpellLabels[8] = {"呪文１", "呪文２", "呪文３", "巻物１", "巻物２", "巻物３", "巻物４", "巻物５"};
  const ItemRecord* r = nullptr;
  const bool item = GetItem(&r, itemNumber) != 0;
  // A verb outside 1 to 9 falls back to entry 0.
  const int verb = item && r->UseVerb >= 1 && r->UseVerb <= 9 ? r->UseVerb : 0;
  rows[0] = item ? kVerbs[verb] : menu == 0 ? "使う" : kVerbs[1];
  for (int i = 0; i < 8; ++i) rows[i + 1] = menu == 1 ? kItemLabels[i] : menu == 2 ? kSpellLabels[i] : "";
  rows[9] = "戻る";
}

int LetterRowTexts(std::int32_t serial, LetterRowText* out) {
  *out = {};
  // Clearing the record left this pointer null, so it is set to an empty string before the early
  // return for an unknown letter.
  out->readState = "";
  const char* sender = GetLetterSenderName(serial);
  if (sender == nullptr) return 0;
  // The date is stored as day, month, year. A letter without one keeps those three columns empty
  // but still shows its sender and read state.
  if (const std::int32_t* date = GetLetterDate(serial)) {
    std::snprintf(out->year, sizeof out->year, "%3d年", date[2]);
    MonthTextOf(date[1], out->month);
    std::snprintf(out->day, sizeof out->day, "%3d日", date[0]);
  }
  std::snprintf(out->sender, sizeof out->sender, "%s", sender);
  out->readState = GetSentLetterField(serial) == 0 ? "未読" : "既読";
  return 1;
}

const char* ItemNameOf(int number, int tableKind) {
  if (tableKind == 1) {
    const WeaponRecord* w = nullptr;
    return GetWeapon(&w, number) ? w->Name : "";
  }
  const ItemRecord* r = nullptr;
  return GetItem(&r, number) ? r->Name : "";
}

// Equipment starts with no uses; items and scrolls take theirs from the item table, or 0 for an
// unknown number. A scroll made here starts in the ready state, not sealed.
std::int32_t NewInstanceOf(int kind, int number) {
  if (IsEquipmentKind(kind)) return CreateItemInstance(kind, number, ItemStateEquipment, 0);
  const ItemRecord* r = nullptr;
  const int uses = GetItem(&r, number) ? r->Uses : 0;
  return CreateItemInstance(kind, number, kind == ItemKindScroll ? ItemStateReady : ItemStateItem, uses);
}

// Equipment gets its kind from the weapon class: below 20 is a weapon, 20 to 22 each have their
// own kind, and 23 or more has none.
int InstanceKindOf(int number, int tableKind) {
  if (tableKind == 1) {
    const WeaponRecord* w = nullptr;
    if (!GetWeapon(&w, number)) return ItemKindNone;
    if (w->Class == 20) return ItemKindClass20;
    if (w->Class == 21) return ItemKindClass21;
    if (w->Class == 22) return ItemKindClass22;
    return w->Class >= 23 ? ItemKindNone : ItemKindWeapon;
  }
  const ItemRecord* r = nullptr;
  if (!GetItem(&r, number)) return ItemKindNone;
  return r->ScrollFlag != 1 ? ItemKindItem : ItemKindScroll;
}

// The row kind serves as the table kind: RowKindEquipment is 1 and picks the weapon table, and all
// other row kinds pick the item table.
int EntryKindOf(const ListEntry& entry) { return InstanceKindOf(entry.id, entry.kind); }

std::int64_t ItemPrice(const ListEntry& entry) {
  if (entry.kind == 1) {
    const WeaponRecord* w = nullptr;
    // The cast undoes the signed 16-bit storage of the id: table number 40000 is held as -25536
    // and reads back as 40000.
    return GetWeapon(&w, static_cast<std::uint16_t>(entry.id)) ? w->Price : 0;
  }
  const ItemRecord* r = nullptr;
  if (!GetItem(&r, static_cast<std::uint16_t>(entry.id))) return 0;
  return std::int64_t(r->Price) * (entry.kind == RowKindBundle ? 10 : 1);
}

namespace {
// Without a valid current town the level is 0, so the fees below still have a factor of 1.
int TownLevel() {
  const int t = CurrentTownIndex();
  const auto& towns = g_ScenarioHeader.towns;
  return t >= 0 && static_cast<std::size_t>(t) < towns.size() ? towns[static_cast<std::size_t>(t)].level : 0;
}
bool QuestWaits() { return EventWaitsForOption(CurrentTownIndex()) != 0; }
}  // namespace

std::int32_t CharmFee() {
  const UnitRecord* hero = GetCharaUnit(0);
  const double charm = hero != nullptr ? hero->effective[ValCharm] : 0;
  // The rate starts at one percent of the party's gold, falls with the charm of character 0 and
  // reaches zero at 500. Charm 100 and 12345 gold give 0.008 * 12345 = 98.76, cut to 98, and 196
  // while a quest waits, as the doubling follows the rounding.
  const double fee = (0.01 - 0.00002 * charm) * static_cast<double>(g_PartyRecord.gold);
  std::int32_t v = fee > 0 ? static_cast<std::int32_t>(fee) : 0;
  return QuestWaits() ? v * 2 : v;
}

// In a town of level 2 a party of four pays 3 * 4 * 5 = 60, or 120 while a quest waits.
std::int32_t InnFee() { return (TownLevel() + 1) * PartyCount() * (QuestWaits() ? 10 : 5); }
std::int32_t ServiceFee() { return (TownLevel() + 1) * (QuestWaits() ? 60 : 30); }

std::int32_t TownPriceFactor(int service) {
  static constexpr int kFactor[4] = {0, 2, 3, 5};
  // Services outside 1 to 3 get factor 0, so the whole result is 0. Service 3 at town level 2
  // gives 3 * 5 = 15, doubled to 30 while a quest waits.
  const int f = service >= 1 && service <= 3 ? kFactor[service] : 0;
  return (TownLevel() + 1) * f * (QuestWaits() ? 2 : 1);
}
