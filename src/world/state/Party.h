#pragma once
// The party (five slots of character ids, packed to the front) and the
// follower list (characters and event-given units that fight as allies).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/common/PtrList.h"
#include "world/records/CharaRecord.h"

#pragma pack(push, 1)
struct PartyRecord {
  std::uint8_t reserved[21];
  std::int32_t gold;
  std::int32_t sleeping;       // 1 while the camp's sleep runs
  std::int32_t slots[5];       // character ids, 0xffff empty
  std::int32_t encounterWard;  // clock units left of a ward against encounters
};
#pragma pack(pop)
static_assert(sizeof(PartyRecord) == 53);
static_assert(offsetof(PartyRecord, gold) == 21);
static_assert(offsetof(PartyRecord, sleeping) == 25);
static_assert(offsetof(PartyRecord, slots) == 29);
static_assert(offsetof(PartyRecord, encounterWard) == 49);

extern PartyRecord g_PartyRecord;
inline constexpr int PartySlotCount = 5;
inline constexpr int NoPartySlot = 0xffff;

// A follower: kind 0 a character of the table (value 1 its id), kind 1 a
// unit given by an event (values: event number, page, entry).
struct FollowerEntry {
  std::int32_t id = 0;
  std::uint8_t kind = 0;
  std::int32_t value1 = 0;
  std::int32_t value2 = 0;
  std::int32_t value3 = 0;
  UnitRecord* unit = nullptr;
};
// A follower's file image is 21 bytes: the unit pointer's place holds 0.
inline constexpr std::size_t FollowerEntryImageSize = 21;
void WriteFollowerEntryImage(const FollowerEntry& entry, std::uint8_t* out);
// The unit pointer is left null; the loader binds it again.
void ReadFollowerEntryImage(FollowerEntry& entry, const std::uint8_t* in);

struct FollowerState {
  std::int32_t nextId = 0;
  std::int32_t count = 0;
  PtrList list;                 // of FollowerEntry
  UnitRecord allies[6];         // filled from the list by battle
};
extern FollowerState g_Followers;

// Slots.
int PartyMember(int slot);
UnitRecord* GetPartyUnit(int slot);
// Null when the slot is empty.
UnitRecord* GetPartySlotUnit(int slot);
TacticsBlock* GetPartyMemberBlock(int slot);
int IsPartySlotUsed(int slot);
int PartyCount();
int FindPartySlot(int id);
void SetPartySlot(int slot, int id);
void PartyAdd(int slot, int id);
int PartyRemove(int slot);
void CompactPartySlots();

// Party-wide queries.
int PartyEffect1Sum();
int CountPartyWithEffect2();
int CountPartyGroup2();
int CountPartyAble(int* outSlots);
int PartyInsightSum();
int CountPartyStatusBits(int mask, int exceptSlot);

// Followers.
int FollowerListAdd(const FollowerEntry& entry);
int AddFollower(int id);
int AddFollowerRecord(int eventNumber, int page, int entry, UnitRecord* unit);
int RemoveFollower(int followerId);
void ClearFollowers();
int FollowerCount();
int FollowerAt(int i, int* outFollowerId);
int FindCompanionEntry(int followerId, UnitRecord** outUnit);
int FindCompanionByUnit(int id, int* outFollowerId);
// Whether character `id` travels with the party: a member or a companion
// that follows it.
bool TravelsWithParty(int id);

// The party state of the running scenario, reset at start-up and by every
// full reset (slots 0xffff) and released at shutdown (slots left 0).
void InitPartyState();
void ReleasePartyState();

// File image of the party part up to the allies: the party record, the next
// follower id, the follower count, the entries and the six ally units.
std::vector<std::uint8_t> PartyImage();
// 0 when the image is short or its count does not fit it.
int ReadPartyImage(const std::uint8_t* in, std::size_t size);
