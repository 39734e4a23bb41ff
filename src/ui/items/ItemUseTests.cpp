/*
 * Answers yes or no questions about weapon rows, item rows and party members as 1 or 0, along with
 * two small codes, the equipment slot and the member state. Table reads go through two lookups
 * that turn an id outside the table into a null row, which the tests then check or pass on. The
 * member tests fetch the unit from its party slot and match it against the row, mostly through one
 * mask of usable categories. The last tests walk the party's items and slots, or decide whether a
 * letter can reach a character.
 */
#include "ui/items/ItemUseTests.h"

#include "world/state/SceneWords.h"
#include "world/state/StoryQueries.h"
#include "world/letters/Letters.h"
#include "world/items/ItemContainers.h"
#include "world/items/ItemRegistry.h"
#include "world/records/CharaRecord.h"
#include "world/state/Party.h"
#include "world/state/Unit.h"
#include "world/tables/CharaTable.h"
#include "world/tables/ItemTable.h"
#include "world/tables/TableRowQueries.h"
#include "world/tables/WeaponTable.h"

namespace {

// The range is tested before GetWeapon is called, so a bad id ends as nullptr here and callers
// need just a null check.
const WeaponRecord* Weapon(int id) {
  const WeaponRecord* w = nullptr;
  return id >= 0 && id < Weapons.Count && GetWeapon(&w, id) ? w : nullptr;
}

const ItemRecord* Item(int id) {
  const ItemRecord* r = nullptr;
  return id >= 0 && id < Items.Count && GetItem(&r, id) ? r : nullptr;
}

// Bits 0-22 stand for the weapon classes, bit 23 for items of kind 2 and bit 24 for items of kind
// 3, as the tests below read them.
std::uint32_t UsableMask(const UnitRecord& unit) { return TplU32(unit, tpl::WeaponCategories); }
// The bounds come first because shifting a 32-bit value by a negative count or by 32 or more is
// undefined; such a bit reads as not set.
bool HasBit(std::uint32_t mask, int bit) { return bit >= 0 && bit < 32 && ((mask >> bit) & 1u) != 0; }

// Places of use.
constexpr int PlaceAnywhere = 0;
constexpr int PlaceCamp = 1;
constexpr int PlaceOutdoorCamp = 3;
constexpr int PlaceDungeonCamp = 5;
constexpr int RestrictionSlot0 = 1;
constexpr int RestrictionNoUse = 2;

// A negative serial is no instance, so the item state is not looked up for it.
bool HoldsSealed(std::int32_t serial) { return serial >= 0 && ItemState(serial) == ItemStateSealed; }

}  // namespace

int WeaponQualified(int templateNumber, int unitClass, int qual) {
  return TemplateClassAllows(templateNumber, unitClass, qual);
}

int ItemTargetsGroup(int itemId) {
  return ItemClassIs(Item(itemId), 2);
}

int HasAvailabilityClass(const ListEntry& entry) {
  // Stays -1 when the row is not found, which then fails both comparisons and gives 0.
  int availability = -1;
  if (entry.kind == 1) {
    if (const WeaponRecord* w = Weapon(entry.id)) availability = w->Availability;
  } else if (const ItemRecord* r = Item(entry.id)) {
    availability = r->Availability;
  }
  return availability == 1 || availability == 2 ? 1 : 0;
}

int IsWeaponClass(int weaponId) {
  const WeaponRecord* w = Weapon(weaponId);
  return w != nullptr && w->Class < 20 ? 1 : 0;
}

int IsItemFlagClear(const ListEntry& entry) {
  if (entry.kind == 1) {
    const WeaponRecord* w = Weapon(entry.id);
    return w != nullptr && w->ListFlag == 0 ? 1 : 0;
  }
  const ItemRecord* r = Item(entry.id);
  return r != nullptr && r->ListFlag == 0 ? 1 : 0;
}

// Weapons pass before the serial is looked at. For items the sealed state belongs to the instance
// and the restriction to the table row, so both have to be asked.
int EntryNotBarred(std::int32_t serial, const ListEntry& entry) {
  if (entry.kind == 1) return 1;
  if (HoldsSealed(serial)) return 0;
  const ItemRecord* r = Item(entry.id);
  return r != nullptr && r->UseRestriction == RestrictionNoUse ? 0 : 1;
}

// *verb is written just before a 1 is returned; on 0 the caller's value is left as it was. A row
// with use verb 0 has no use to offer and fails first.
int CanUseItemHere(int itemId, int* verb) {
  const ItemRecord* r = Item(itemId);
  if (r == nullptr || r->UseVerb == 0) return 0;
  bool here = false;
  switch (r->PlaceOfUse) {
    case PlaceAnywhere:
    case PlaceCamp: here = true; break;
    case PlaceOutdoorCamp: here = LocationKind == LocationTown || LocationKind == LocationWorldMap; break;
    case PlaceDungeonCamp: here = LocationKind == LocationDungeon; break;
    // Places without a case, such as 2 and 4, leave `here` false.
    default: break;
  }
  if (!here) return 0;
  if (verb != nullptr) *verb = r->UseVerb;
  return 1;
}

int EquipSlotOfWeapon(int weaponId) {
  const WeaponRecord* w = Weapon(weaponId);
  if (w == nullptr) return 0;
  if (w->Class < 20) return 1;
  // Classes 20, 21 and 22 become slots 3, 4 and 5; slot 2 is not produced here.
  if (w->Class <= 22) return w->Class - 17;
  return 0;
}

int MemberStateClass(int partySlot) {
  const UnitRecord* unit = GetPartySlotUnit(partySlot);
  if (unit == nullptr) return 0;
  const int status = unit->status;
  // Tested before the spell seal, so a member who is both asleep and sealed gives 2, the graver
  // state.
  if (status & (StatusBound | StatusAsleep | StatusDrunk | StatusPanic | StatusCharm)) return 2;
  if (status & StatusSpellSeal) return 1;
  return 0;
}

int MeetsItemRequirement(int itemId, int partySlot) {
  const ItemRecord* r = Item(itemId);
  if (r == nullptr) return 0;
  if (r->UseRestriction == RestrictionSlot0 && partySlot != 0) return 0;
  // A cost is checked just for scroll flag 1 with a cost kind; other items pass here without a
  // unit having to stand in the slot.
  if (r->ScrollFlag != 1 || r->CostKind == 0) return 1;
  const UnitRecord* unit = GetPartySlotUnit(partySlot);
  if (unit == nullptr) return 0;
  // Having exactly the cost is enough: 10 MP pays for a cost of 10, 9 does not.
  if (r->CostKind == 1) return unit->working[ValMp] >= r->CostAmount ? 1 : 0;
  if (r->CostKind == 2) return unit->working[ValHp] >= r->CostAmount ? 1 : 0;
  return 0;
}

int CanEquipEntry(int id, int kind, int partySlot) {
  if (kind == 1) {
    const WeaponRecord* w = Weapon(id);
    if (w == nullptr) return 0;
    // For "anyone" the row merely has to exist, so this must come before the slot is looked up.
    if (partySlot == -1) return 1;
    const UnitRecord* unit = GetPartySlotUnit(partySlot);
    if (unit == nullptr) return 0;
    if (!HasBit(UsableMask(*unit), w->Class)) return 0;
    // The unit's value is one above the restriction it meets: Restriction 1 admits UnitSex 2.
    // Restriction 0 admits both.
    if (w->Restriction != 0 && w->Restriction != UnitSex(*unit) - 1) return 0;
    return WeaponQualified(UnitTemplateNumber(*unit), UnitClass(*unit), w->Requirement);
  }
  const ItemRecord* r = Item(id);
  if (r == nullptr || r->UseRestriction == RestrictionNoUse) return 0;
  if (partySlot == -1) return 1;
  if (r->UseRestriction == RestrictionSlot0 && partySlot != 0) return 0;
  const UnitRecord* unit = GetPartySlotUnit(partySlot);
  if (unit == nullptr) return 0;
  if (kind == 2) return HasBit(UsableMask(*unit), 23) ? 1 : 0;
  if (kind == 3) return HasBit(UsableMask(*unit), 24) ? 1 : 0;
  return 0;
}

int MatchesUseFlags(const UnitRecord* unit, int useType, int kind) {
  if (unit == nullptr) return 0;
  const std::uint32_t mask = UsableMask(*unit);
  // An empty mask fails before useType is looked at, so useType 0 means "can use at least one
  // category".
  if (mask == 0) return 0;
  switch (useType) {
    case 0: return 1;
    case 1: {
      // Starts as an empty range, so an unknown kind runs the loop zero times and gives 0.
      int first = 0, last = -1;
      switch (kind) {
        case 0: first = 0, last = 22; break;
        case 1:
        case 2: first = 0, last = 19; break;
        case 3: first = last = 20; break;
        case 4: first = last = 21; break;
        case 5: first = last = 22; break;
        default: break;
      }
      for (int c = first; c <= last; ++c)
        if (HasBit(mask, c)) return 1;
      return 0;
    }
    case 2: return HasBit(mask, 23) ? 1 : 0;
    case 3: return HasBit(mask, 24) ? 1 : 0;
    default: return 0;
  }
}

int MemberMatchesUseFlags(int partySlot, int useType, int kind) {
  return MatchesUseFlags(GetPartySlotUnit(partySlot), useType, kind);
}

int PartyHasSealedScroll() {
  // BeginPartyItems comes before the NextPartyItem calls and gives the number of them to make.
  const int count = BeginPartyItems();
  for (int n = 0; n < count; ++n)
    if (HoldsSealed(NextPartyItem(n))) return 1;
  return 0;
}

int PartyHasPetrifiedMember() {
  for (int slot = 0; slot < PartySlotCount; ++slot) {
    const UnitRecord* unit = GetPartySlotUnit(slot);
    if (unit != nullptr && (unit->status & StatusBound)) return 1;
  }
  return 0;
}

int IsCharaReachable(int id) {
  const CharaRecord* chara = GetCharaRecord(id);
  if (chara == nullptr) return 0;
  const int slot = FindPartySlot(id);
  // Members in slots 1-4 are with the party and get no letters.
  if (slot >= 1 && slot <= 4) return 0;
  if (chara->state == 0 || chara->subState == 0 || chara->lettersUnreachable == 1) return 0;
  if (chara->timeStamp == 0) return 0;
  // On a quest the quest's own rule replaces the level test: a level 5 character passes here if
  // the quest allows contact, while one not on a quest needs level 20.
  if (IsAwayOnQuest(id)) {
    if (!QuestAllowsContact(id)) return 0;
  } else if (UnitLevel(chara->unit) < ReachableLevel) {
    return 0;
  }
  if (TplByte(chara->unit, tpl::Speech) != 1) return 0;
  // A letter from this character still under way blocks contact until it is no longer in transit.
  return IsLetterInTransitFrom(id) ? 0 : 1;
}
