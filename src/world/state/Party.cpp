/*
 * Keeps the five party slots and the linked list of followers in two globals, and converts both to
 * and from one byte image. Slot queries mostly go from slot to character id to unit, so an empty
 * or bad slot ends as NoPartySlot or a null unit that the caller must expect. The list owns its
 * heap-allocated entries but not the units they point to. The follower count has to change
 * together with the list, because the image is sized by the count and filled by walking the list.
 */
#include "world/state/Party.h"

#include <cstring>
#include <new>

#include "world/records/GameHeader.h"
#include "world/records/UnitImage.h"
#include "world/tables/CharaTable.h"
#include "world/groups/EncounterGroups.h"
#include "world/state/Unit.h"

PartyRecord g_PartyRecord{};
FollowerState g_Followers;

namespace {
bool ValidSlot(int slot) { return slot >= 0 && slot < PartySlotCount; }

FollowerEntry* EntryAt(int i) {
  int n = 0;
  for (PtrListNode* node = g_Followers.list.head; node != nullptr; node = node->next, ++n)
    if (n == i) return static_cast<FollowerEntry*>(node->item);
  return nullptr;
}

// The value for emptySlot is stored unchecked. Release passes 0, which is a character id and not
// the empty mark, so the slot queries mean something again only after InitPartyState.
void ResetParty(std::int32_t emptySlot) {
  std::memset(&g_PartyRecord, 0, sizeof g_PartyRecord);
  for (int s = 0; s < PartySlotCount; ++s) g_PartyRecord.slots[s] = emptySlot;
  ClearFollowers();
  // A new party numbers its followers from 0 again, as the first game of
  // the process does (a game loaded takes its own counter).
  g_Followers.nextId = 0;
  ClearEncounterGroups();
}
}  // namespace

// The fields are copied one by one because the image is packed: kind takes a single byte at offset
// 4, which puts the values at the unaligned offsets 5, 9 and 13. The last four bytes are zeroed
// since a pointer has no meaning in a file.
void WriteFollowerEntryImage(const FollowerEntry& e, std::uint8_t* out) {
  std::memcpy(out, &e.id, 4);
  out[4] = e.kind;
  std::memcpy(out + 5, &e.value1, 4);
  std::memcpy(out + 9, &e.value2, 4);
  std::memcpy(out + 13, &e.value3, 4);
  std::memset(out + 17, 0, 4);
}

void ReadFollowerEntryImage(FollowerEntry& e, const std::uint8_t* in) {
  std::memcpy(&e.id, in, 4);
  e.kind = in[4];
  std::memcpy(&e.value1, in + 5, 4);
  std::memcpy(&e.value2, in + 9, 4);
  std::memcpy(&e.value3, in + 13, 4);
  e.unit = nullptr;
}

int PartyMember(int slot) { return ValidSlot(slot) ? static_cast<int>(g_PartyRecord.slots[slot]) : NoPartySlot; }

UnitRecord* GetPartyUnit(int slot) { return GetCharaUnit(PartyMember(slot)); }
UnitRecord* GetPartySlotUnit(int slot) { return GetCharaUnit(PartyMember(slot)); }
TacticsBlock* GetPartyMemberBlock(int slot) { return GetCharaBlock(PartyMember(slot)); }
int IsPartySlotUsed(int slot) { return PartyMember(slot) != NoPartySlot ? 1 : 0; }

int PartyCount() {
  int n = 0;
  for (int s = 0; s < PartySlotCount; ++s) n += IsPartySlotUsed(s);
  return n;
}

int FindPartySlot(int id) {
  for (int s = 0; s < PartySlotCount; ++s)
    if (g_PartyRecord.slots[s] == id) return s;
  return NoPartySlot;
}

void SetPartySlot(int slot, int id) {
  if (ValidSlot(slot)) g_PartyRecord.slots[slot] = id;
}

// Overwrites the slot without asking who held it or whether the id already stands in another slot,
// so the caller picks a free one. An id without a record still takes the slot.
void PartyAdd(int slot, int id) {
  if (!ValidSlot(slot)) return;
  CharaRecord* c = GetCharaRecord(id);
  if (c != nullptr) {
    c->timeStamp = 0;
    c->partyStatus = 1;
    c->placeKind = 255;
    c->placeIndex = 255;
    c->floor = 255;
    c->placeValue1 = 0xffff;
    c->placeValue2 = 0xffff;
    c->tactics = {2, id, 4, 4};
  }
  g_PartyRecord.slots[slot] = id;
}

// Slot numbers of the members behind the leaver drop by one, so a number held from before the call
// may name someone else afterwards.
int PartyRemove(int slot) {
  const int id = PartyMember(slot);
  if (id == NoPartySlot) return NoPartySlot;
  CharaRecord* c = GetCharaRecord(id);
  if (c != nullptr) {
    for (int status : {1, 2, 32, 64, 4, 16, 8, 128, 256}) ClearUnitStatus(&c->unit, status);
    c->partyStatus = 0;
    // The clock at the moment of leaving is kept here; it goes back to 0 when the character joins
    // again.
    c->timeStamp = g_GameHeader.clock;
    c->placeIndex = 255;
    c->floor = 255;
    c->placeKind = 0;
    c->placeValue1 = 0xffff;
    c->placeValue2 = 0xffff;
    c->tactics = {2, id, 4, 4};
  }
  g_PartyRecord.slots[slot] = NoPartySlot;
  CompactPartySlots();
  // Whoever was protecting the leaver now protects itself: the block and PartyMember(s) belong to
  // the same slot s.
  for (int s = 0; s < PartySlotCount; ++s) {
    TacticsBlock* t = GetPartyMemberBlock(s);
    if (t != nullptr && t->protectedChara == id) t->protectedChara = PartyMember(s);
  }
  return id;
}

// Keeps the order of the members: 7, empty, 9, empty, 4 becomes 7, 9, 4, empty, empty.
void CompactPartySlots() {
  std::int32_t packed[PartySlotCount];
  int n = 0;
  for (int s = 0; s < PartySlotCount; ++s)
    if (g_PartyRecord.slots[s] != NoPartySlot) packed[n++] = g_PartyRecord.slots[s];
  for (int s = 0; s < PartySlotCount; ++s) g_PartyRecord.slots[s] = s < n ? packed[s] : NoPartySlot;
}

int PartyEffect1Sum() {
  int sum = 0;
  for (int s = 0; s < PartySlotCount; ++s)
    if (const UnitRecord* u = GetPartySlotUnit(s)) sum += EquipEffect1(u);
  return sum;
}

int CountPartyWithEffect2() {
  int n = 0;
  for (int s = 0; s < PartySlotCount; ++s)
    if (const UnitRecord* u = GetPartySlotUnit(s)) n += EquipHasEffect2(u);
  return n;
}

int CountPartyGroup2() {
  int n = 0;
  for (int s = 0; s < PartySlotCount; ++s)
    if (const UnitRecord* u = GetPartySlotUnit(s)) n += UnitGroup(*u) == 2 ? 1 : 0;
  return n;
}

// Slot numbers are written to outSlots in ascending order, and only the first n entries are
// filled, so the array needs room for PartySlotCount. Status bits 1, 2, 32 and 256 do not exclude
// a member.
int CountPartyAble(int* outSlots) {
  int n = 0;
  for (int s = 0; s < PartySlotCount; ++s) {
    const UnitRecord* u = GetPartySlotUnit(s);
    if (u == nullptr || (u->status & (128 | 64 | 16 | 8 | 4)) || UnitGroup(*u) != 1) continue;
    if (outSlots != nullptr) outSlots[n] = s;
    ++n;
  }
  return n;
}

int PartyInsightSum() {
  int sum = 0;
  for (int s = 0; s < PartySlotCount; ++s)
    if (const UnitRecord* u = GetPartySlotUnit(s)) sum += u->working[ValInsight];
  return sum;
}

// An exceptSlot outside 0-4, such as NoPartySlot, leaves nobody out.
int CountPartyStatusBits(int mask, int exceptSlot) {
  int n = 0;
  for (int s = 0; s < PartySlotCount; ++s) {
    if (s == exceptSlot) continue;
    const UnitRecord* u = GetPartySlotUnit(s);
    if (u != nullptr && TestBits(u->status, mask) != 0) ++n;
  }
  return n;
}

// Stores a copy, so the caller's entry may be a local, and replaces its id with the next free
// number. Both counters move only after the append has succeeded; a failure returns -1 and leaves
// them alone. Removing a follower does not lower nextId, so its id is not handed out again.
int FollowerListAdd(const FollowerEntry& entry) {
  FollowerEntry* copy = new (std::nothrow) FollowerEntry(entry);
  if (copy == nullptr) return -1;
  copy->id = g_Followers.nextId;
  if (!PtrListAppend(g_Followers.list, copy)) {
    delete copy;
    return -1;
  }
  ++g_Followers.count;
  ++g_Followers.nextId;
  return copy->id;
}

int AddFollower(int id) {
  FollowerEntry e;
  e.kind = 0;
  e.value1 = id;
  e.unit = GetCharaUnit(id);
  return FollowerListAdd(e);
}

int AddFollowerRecord(int eventNumber, int page, int entry, UnitRecord* unit) {
  FollowerEntry e;
  e.kind = 1;
  e.value1 = eventNumber;
  e.value2 = page;
  e.value3 = entry;
  e.unit = unit;
  return FollowerListAdd(e);
}

int RemoveFollower(int followerId) {
  for (PtrListNode* node = g_Followers.list.head; node != nullptr; node = node->next) {
    FollowerEntry* e = static_cast<FollowerEntry*>(node->item);
    if (e->id != followerId) continue;
    PtrListRemove(g_Followers.list, node);
    delete e;
    --g_Followers.count;
    // Returning at once matters: the loop must not step on from a node that has just been removed.
    return 1;
  }
  return 0;
}

// The entries are deleted before the list is cleared, as their pointers are reachable only through
// its nodes. The next id is left alone, since a reset and a load each set it themselves.
void ClearFollowers() {
  for (PtrListNode* node = g_Followers.list.head; node != nullptr; node = node->next)
    delete static_cast<FollowerEntry*>(node->item);
  PtrListClear(g_Followers.list);
  g_Followers.count = 0;
}

int FollowerCount() { return g_Followers.count; }

// Here i is a position in the list and not a follower id: once id 1 is removed from 0, 1, 2,
// position 1 gives id 2.
int FollowerAt(int i, int* outFollowerId) {
  const FollowerEntry* e = EntryAt(i);
  if (e == nullptr) return 0;
  *outFollowerId = e->id;
  return 1;
}

// A result of 1 means the entry exists, not that it has a unit: an entry of kind 1 read from an
// image has a null one until it is bound.
int FindCompanionEntry(int followerId, UnitRecord** outUnit) {
  for (PtrListNode* node = g_Followers.list.head; node != nullptr; node = node->next) {
    const FollowerEntry* e = static_cast<FollowerEntry*>(node->item);
    if (e->id != followerId) continue;
    *outUnit = e->unit;
    return 1;
  }
  return 0;
}

bool TravelsWithParty(int id) {
  if (FindPartySlot(id) != NoPartySlot) return true;
  int follower = -1;
  return FindCompanionByUnit(id, &follower) != 0;
}

int FindCompanionByUnit(int id, int* outFollowerId) {
  for (PtrListNode* node = g_Followers.list.head; node != nullptr; node = node->next) {
    const FollowerEntry* e = static_cast<FollowerEntry*>(node->item);
    // Only kind 0 keeps a character id in value1. For kind 1 it is an event number, which could
    // equal the id by chance.
    if (e->kind != 0 || e->value1 != id) continue;
    *outFollowerId = e->id;
    return 1;
  }
  return 0;
}

void InitPartyState() { ResetParty(NoPartySlot); }
void ReleasePartyState() { ResetParty(0); }

namespace {

constexpr int kAllies = static_cast<int>(sizeof g_Followers.allies / sizeof g_Followers.allies[0]);

std::size_t AlliesImageSize() { return UnitsRecordImageSize(sizeof g_Followers.allies, kAllies); }

}  // namespace

// With two followers the entries end at 53 + 8 + 2 x 21 = 103, where the ally units begin.
std::vector<std::uint8_t> PartyImage() {
  std::vector<std::uint8_t> image(sizeof(PartyRecord) + 8 +
                                  static_cast<std::size_t>(g_Followers.count) * FollowerEntryImageSize +
                                  AlliesImageSize());
  std::uint8_t* p = image.data();
  std::memcpy(p, &g_PartyRecord, sizeof g_PartyRecord);
  p += sizeof g_PartyRecord;
  std::memcpy(p, &g_Followers.nextId, 4);
  std::memcpy(p + 4, &g_Followers.count, 4);
  p += 8;
  for (PtrListNode* node = g_Followers.list.head; node != nullptr; node = node->next) {
    WriteFollowerEntryImage(*static_cast<FollowerEntry*>(node->item), p);
    p += FollowerEntryImageSize;
  }
  WriteUnitRowImage(g_Followers.allies, sizeof(UnitRecord), 0, kAllies, p);
  return image;
}

// The size checks come before the first write, so an image refused for its size leaves the current
// party untouched. A 0 from a failed allocation comes later, when the party record has already
// been replaced.
int ReadPartyImage(const std::uint8_t* in, std::size_t size) {
  const std::size_t head = sizeof(PartyRecord) + 8;
  if (size < head) return 0;
  std::int32_t nextId, count;
  std::memcpy(&nextId, in + sizeof(PartyRecord), 4);
  std::memcpy(&count, in + sizeof(PartyRecord) + 4, 4);
  // Dividing the bytes left, instead of multiplying the count, keeps a huge count from
  // overflowing. With 100 bytes after the head, a count of 4 passes this test and 5 is refused.
  if (count < 0 || static_cast<std::size_t>(count) > (size - head) / FollowerEntryImageSize) return 0;
  const std::size_t entries = static_cast<std::size_t>(count) * FollowerEntryImageSize;
  if (size - head - entries < AlliesImageSize()) return 0;
  std::memcpy(&g_PartyRecord, in, sizeof g_PartyRecord);
  ClearFollowers();
  const std::uint8_t* p = in + head;
  for (std::int32_t i = 0; i < count; ++i, p += FollowerEntryImageSize) {
    FollowerEntry* e = new (std::nothrow) FollowerEntry;
    if (e == nullptr) return 0;
    ReadFollowerEntryImage(*e, p);
    // Characters are bound by id, so the character table must be loaded before this image is read.
    if (e->kind == 0) e->unit = GetCharaUnit(e->value1);
    if (!PtrListAppend(g_Followers.list, e)) {
      delete e;
      return 0;
    }
    // Counted entry by entry, so the count matches the list even when a later allocation fails.
    ++g_Followers.count;
  }
  // Restored so that a new follower does not get an id that a loaded one already holds.
  g_Followers.nextId = nextId;
  ReadUnitRowImage(p, sizeof(UnitRecord), 0, kAllies, g_Followers.allies);
  return 1;
}
