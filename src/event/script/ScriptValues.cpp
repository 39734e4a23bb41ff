/*
 * Supplies the values behind quest script text and carries out the changes scripts make to gold
 * and quest items. ScriptVariableValue sends each text variable to a place, scene, entry or
 * character lookup, the first two resolving the page through ResolvePage. The item methods share
 * one test, SerialIsTableItem, and search the members' slots before the party's belongings. A
 * slot's EventItemList records what was lent and stays packed, its end mark closing the used part,
 * because the loops that forget and take back stop there.
 */
#include "event/script/ScriptValues.h"

#include <climits>
#include <cstring>

#include "event/common/script/ScriptParser.h"
#include "event/script/PageChain.h"
#include "event/slots/EventDraw.h"
#include "event/slots/EventSetUp.h"
#include "event/slots/EventSlot.h"
#include "event/runtime/RoleQueries.h"
#include "ui/SpeechStyle.h"
#include "world/common/GameRandom.h"
#include "world/items/ItemContainers.h"
#include "world/items/ItemRegistry.h"
#include "world/lists/ItemLists.h"
#include "world/records/ScenarioHeader.h"
#include "world/records/WorldRecord.h"
#include "world/state/Party.h"
#include "world/state/Unit.h"
#include "world/tables/CharaTable.h"
#include "world/tables/EventTable.h"
#include "world/tables/GameTables.h"
#include "world/records/CharaRecord.h"

const char* const NoPlaceWord = "なし";

namespace {

constexpr int CarriedSlotFirst = 32;
constexpr int EquipSlots = 5;
constexpr int CarriedSlots = 8;
constexpr int DefaultLetterStyle = 4;

const WorldRecord& MainWorld() { return MainWorldRecord(); }

// The name fields have a fixed size and may fill it with no terminator, so the scan also stops at
// size.
std::string Bounded(const char* text, std::size_t size) {
  std::size_t n = 0;
  while (n < size && text[n] != '\0') ++n;
  return std::string(text, n);
}

const char* const kSceneWordNames[] = {
    "なし",   "不定",   "付近",       "アドレス",     "入った瞬間", "よろず屋", "宿屋",
    "酒場",   "魔術の館", "神殿",     "小妖精の城",   "キャンプ睡眠", "宿屋", "酒場",
    "酒場",   "占い",   "占い",       "伝書",         "（不正な発生地点）", "入った瞬間",
};

// Town records store their level one lower than pages name it: page level 5 matches a stored 4.
// The first match wins.
std::string TownNameOfLevel(int level) {
  for (const TownRecord& town : g_ScenarioHeader.towns)
    if (town.level + 1 == level) return Bounded(town.name, sizeof town.name);
  return NoPlaceWord;
}

// The kind is checked as well as the number because the weapon and item tables are numbered
// separately, so number 300 alone could mean either. A negative serial never matches.
bool SerialIsTableItem(std::int32_t serial, bool weaponTable, int number) {
  if (serial < 0) return false;
  const int kind = ItemSlotKind(serial);
  const bool table = weaponTable ? IsEquipmentKind(kind) != 0 : IsItemDatKind(kind) != 0;
  return table && ItemTableNumber(serial) == number;
}

// The slot number (0-4 equipment, 32-39 carried) of the member's slot that
// holds the table item, -1 when none.
int MemberSlotHolding(const UnitRecord& unit, bool weaponTable, int number) {
  for (int i = 0; i < EquipSlots; ++i)
    if (SerialIsTableItem(unit.equip[i], weaponTable, number)) return i;
  for (int i = 0; i < CarriedSlots; ++i)
    if (SerialIsTableItem(unit.slot32[i], weaponTable, number)) return CarriedSlotFirst + i;
  return -1;
}

int TakeFromMember(int partySlot, bool weaponTable, int number) {
  const int id = PartyMember(partySlot);
  const UnitRecord* unit = GetPartySlotUnit(partySlot);
  if (unit == nullptr) return 0;
  const int held = MemberSlotHolding(*unit, weaponTable, number);
  if (held < 0) return 0;
  const std::int32_t serial = TakeCharaSlot(id, held);
  if (IsUniqueTableItem(weaponTable, number)) DeleteItemInstance(serial);
  FinishEventsListingB(id);
  return 1;
}

}  // namespace

std::string EventTargetPlaceName(int page, int slot) {
  if (WorkingWorldIndex() != 0) return NoPlaceWord;
  ResolvedPage p;
  if (!ResolvePage(slot, page, &p)) return NoPlaceWord;
  switch (p.PlaceKind) {
    case PlaceWorld: {
      const WorldRecord& world = MainWorld();
      if (p.Block < 0 || static_cast<std::size_t>(p.Block) >= world.blocks.size()) return NoPlaceWord;
      const int name = world.blocks[static_cast<std::size_t>(p.Block)].nameIndex;
      if (name < 0 || name >= RegionNameCount) return NoPlaceWord;
      return Bounded(world.regionNames[name], RegionNameSize);
    }
    case PlaceDungeon:
      if (p.Dungeon < 0 || static_cast<std::size_t>(p.Dungeon) >= g_ScenarioHeader.dungeons.size()) return NoPlaceWord;
      return Bounded(g_ScenarioHeader.dungeons[static_cast<std::size_t>(p.Dungeon)].name, sizeof(DungeonRecord::name));
    case PlaceCastle:
      return Bounded(g_ScenarioHeader.castleName, sizeof g_ScenarioHeader.castleName);
    case PlaceTown:
    case PlaceMovingTown5:
    case PlaceMovingTown6:
      return TownNameOfLevel(p.Level);
    default:
      return NoPlaceWord;
  }
}

std::string PageSceneWord(int page, int slot) {
  ResolvedPage p;
  if (!ResolvePage(slot, page, &p)) return NoPlaceWord;
  if (p.Scene < 0 || p.Scene >= static_cast<int>(std::size(kSceneWordNames))) return kSceneWordNames[18];
  return kSceneWordNames[p.Scene];
}

std::string EventCharaName(int n, int slot) {
  const EventSlot& s = SlotAt(slot);
  if (n == ScriptFocusArg) {
    return ShownUnitName(s.FocusChara >= 0 ? GetCharaUnit(s.FocusChara) : nullptr);
  }
  if (n == 0) return s.LeftCompanion != -1 ? ShownUnitName(&s.LeftCompanionUnit) : std::string();
  // Numbers past the party size mean its last member: with 4 members, n = 6 becomes 4 and reads
  // slot 3. An empty party must be caught first, or the index would be -1.
  const int count = PartyCount();
  if (count == 0 || n < 0) return std::string();
  return ShownUnitName(GetPartySlotUnit((n > count ? count : n) - 1));
}

std::string ScriptVariableValue(int variable, int n, int slot) {
  if (variable == VarPlaceName) return EventTargetPlaceName(n, slot);
  if (variable == VarSceneWord) return PageSceneWord(n, slot);
  // The five entry variables must stay consecutive, as their distance from VarEntryName1 is the
  // index into EntryNames.
  if (variable >= VarEntryName1 && variable <= VarEntryName5) {
    if (n < 1 || n > EventPages) return std::string();
    return Bounded(SlotAt(slot).EntryNames[n - 1][variable - VarEntryName1], EntryNameSize);
  }
  if (variable == VarCharaName) return EventCharaName(n, slot);
  return std::string();
}

std::int64_t LevelGold(std::int64_t n) {
  const std::int64_t level = LeaderLevel();
  const std::int64_t divisor = level * level * level * n / 2;
  // With level 5 and n = 10 the divisor is 625, so r is 0 to 624 and the most paid is 624 * 1296 *
  // 10 / 200, cut to 40435. A divisor of 0 or less, as for level 1 with n = 1 or a negative n,
  // skips the draw and gives 0.
  const std::int64_t r = divisor > 0 ? Random() % divisor : 0;
  const std::int64_t up = (level + 1) * (level + 1) * (level + 1) * (level + 1);
  const long double amount = static_cast<long double>(r) * static_cast<long double>(up) * static_cast<long double>(n) / 200.0L;
  // Converting a floating value outside the 64-bit range is undefined, so both ends are cut off
  // before the cast.
  if (amount >= static_cast<long double>(INT64_MAX)) return INT64_MAX;
  if (amount <= static_cast<long double>(INT64_MIN)) return INT64_MIN;
  return static_cast<std::int64_t>(amount);
}

std::int64_t LevelExp(std::int64_t n) {
  const std::int64_t level = LeaderLevel();
  const std::int64_t up = (level + 1) * (level + 1) * (level + 1) * (level + 1);
  const std::int64_t now = level * level * level * level;
  // For level 5 and n = 10 this is (1296 - 625) * 2 * 10 / 5 = 2684. Nothing is drawn, so the same
  // level and n give the same amount.
  return (up - now) * 2 * n / 5;
}

void ChangePartyGold(std::int64_t delta) {
  std::int64_t gold = static_cast<std::int64_t>(g_PartyRecord.gold);
  if (gold < 0) gold = 0;
  // Both are within 32 bits on one side and 64 on the other: clamp the
  // change first so the sum cannot overflow.
  if (delta > INT32_MAX) delta = INT32_MAX;
  if (delta < -static_cast<std::int64_t>(INT32_MAX)) delta = -static_cast<std::int64_t>(INT32_MAX);
  gold += delta;
  if (gold < 0) gold = 0;
  if (gold > INT32_MAX) gold = INT32_MAX;
  g_PartyRecord.gold = static_cast<std::int32_t>(gold);
}

bool IsUniqueTableItem(bool weaponTable, int number) {
  return number >= (weaponTable ? UniqueWeaponFirst : UniqueItemFirst);
}

bool MemberHoldsTableItem(int slot, bool weaponTable, int number) {
  const UnitRecord* unit = GetPartySlotUnit(slot);
  return unit != nullptr && MemberSlotHolding(*unit, weaponTable, number) >= 0;
}

bool PartyHoldsTableItem(bool weaponTable, int number) {
  for (int slot = 0; slot < PartySlotCount; ++slot)
    if (MemberHoldsTableItem(slot, weaponTable, number)) return true;
  const int n = BeginPartyItems();
  for (int i = 0; i < n; ++i)
    if (SerialIsTableItem(NextPartyItem(i), weaponTable, number)) return true;
  return false;
}

int TakeBackItem(int number, bool weaponTable, int chara) {
  // With a character given, his slots alone are searched; the belongings are left alone even when
  // they hold the item.
  if (chara >= 0) {
    const int slot = FindPartySlot(chara);
    if (slot == NoPartySlot) return 0;
    return TakeFromMember(slot, weaponTable, number);
  }
  for (int slot = 0; slot < PartySlotCount; ++slot)
    if (TakeFromMember(slot, weaponTable, number)) return 1;
  const int n = BeginPartyItems();
  for (int i = 0; i < n; ++i) {
    const std::int32_t serial = NextPartyItem(i);
    if (SerialIsTableItem(serial, weaponTable, number)) {
      // Returning right after the removal matters, since the count n and the index i were for the
      // list before it.
      RemovePartyItem(serial);
      if (IsUniqueTableItem(weaponTable, number)) DeleteItemInstance(serial);
      return 1;
    }
  }
  return 0;
}

int RecordLentItem(int slot, bool weaponTable, int number) {
  for (EventLentItem& item : SlotAt(slot).EventItemList) {
    // The first end mark is the free place, which keeps the list packed. With no mark left the
    // list is full and 0 is answered.
    if (item.Number != EventItemListEnd) continue;
    item.WeaponTable = weaponTable ? 1 : 0;
    item.Number = static_cast<std::uint16_t>(number);
    return 1;
  }
  return 0;
}

void ForgetLentItem(int slot, bool weaponTable, int number) {
  EventLentItem* list = SlotAt(slot).EventItemList;
  for (int i = 0; i < EventItemListCount && list[i].Number != EventItemListEnd; ++i) {
    if (list[i].Number != number || (list[i].WeaponTable != 0) != weaponTable) continue;
    // Later entries move down one place so no gap appears: A, B, C without B becomes A, C, end.
    // The last place then gets an end mark, which a full list did not have.
    for (int j = i; j + 1 < EventItemListCount; ++j) list[j] = list[j + 1];
    list[EventItemListCount - 1] = EventLentItem{0, EventItemListEnd};
    return;
  }
}

void TakeBackLentItems(int slot) {
  EventLentItem* list = SlotAt(slot).EventItemList;
  // Passing -1 searches the whole party, so an item that changed hands is still found. One that
  // nobody holds answers 0 and the loop goes on; the list itself is not emptied here.
  for (int i = 0; i < EventItemListCount && list[i].Number != EventItemListEnd; ++i)
    TakeBackItem(list[i].Number, list[i].WeaponTable != 0, -1);
}

int FindCharaBySerial(std::int32_t serial) {
  for (int c = 0; c < EditionCharaCount(); ++c) {
    const UnitRecord* unit = GetCharaUnit(c);
    if (unit != nullptr && unit->serial == serial) return c;
  }
  return -1;
}

int ScriptSpeechStyle(int slot, int variable, int n) {
  const EventSlot& s = SlotAt(slot);
  if (variable >= VarEntryName1 && variable <= VarEntryName5 && n >= 1 && n <= EventPages) {
    // The store numbers a page's entries from 1, as the pages' kind-12
    // entries name them.
    const int entry = variable - VarEntryName1 + 1;
    for (const EventStoredUnit& stored : s.EventUnitStore)
      if (stored.Page == n && stored.Entry == entry) return GetSpeechStyle(stored.Unit);
    // Without a stored unit the style comes from the page's own entry, and only a template entry
    // can be turned into a unit to ask.
    const EventRecord* record = g_EventSlotRecords[slot];
    if (record == nullptr) return DefaultLetterStyle;
    const EventUnitEntry& e = record->Pages[n - 1].Head.Entries[entry - 1];
    if (e.Kind != EntryTemplate) return DefaultLetterStyle;
    // This scratch unit is shared by all calls and keeps the last one's data, so it is cleared
    // before CreateUnit fills it.
    static UnitRecord unit;
    std::memset(&unit, 0, sizeof unit);
    CreateUnit(e.A, 2, &unit, 1, 0);
    return GetSpeechStyle(unit);
  }
  if (variable == VarCharaName) {
    if (n == 0) return s.LeftCompanion != -1 ? GetSpeechStyle(s.LeftCompanionUnit) : DefaultLetterStyle;
    const int count = PartyCount();
    if (n >= 1 && count > 0) {
      const UnitRecord* unit = GetPartySlotUnit((n > count ? count : n) - 1);
      if (unit != nullptr) return GetSpeechStyle(*unit);
    }
  }
  return DefaultLetterStyle;
}
