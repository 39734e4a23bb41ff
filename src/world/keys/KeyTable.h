#pragma once
// Keys and locks of the scenario's dungeon doors. Every locked door has a
// LockRecord; keys open one or two doors, each key has a KeyRecord and an
// item instance of kind 7 that lies on a dungeon floor until the party finds
// it. Save part 08 stores the three counts, both arrays and the held key ids.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "world/records/SavePartImage.h"

inline constexpr int KeyNameEntryBytes = 20;
inline constexpr int KeyNameCount = 100;
inline constexpr int KeyNameFileBytes = KeyNameEntryBytes * KeyNameCount;
inline constexpr const char* KeyNameFile = "Orv1004b";
inline constexpr std::uint16_t NoKey = 0xffff;
inline constexpr std::uint16_t NoLock = 0xffff;

// Placement marks.
inline constexpr int KeyMarkTreasure = 1;
inline constexpr int KeyMarkLooseBesidePassage = 17;
inline constexpr int KeyMarkLoose = 32;
inline constexpr int KeyMarkLooseFinalFloor0 = 33;
inline constexpr int KeyMarkLooseTargetFloor = 34;
// Key states.
inline constexpr int KeyLying = 0;
inline constexpr int KeyCarried = 1;
inline constexpr int KeyUsed = 2;
// Lock states.
inline constexpr int LockClosed = 0;
inline constexpr int LockOpened = 255;

#pragma pack(push, 1)
struct KeyRecord {
  std::uint16_t id;
  std::uint16_t nameIndex;   // 0-99 into the key-name file
  std::uint16_t nameSize;    // 21
  char name[21];
  std::uint16_t placed;
  std::uint16_t dungeon;
  std::uint16_t floor;
  std::uint8_t mark;
  std::uint8_t zero34[2];
  std::uint8_t lockKind;     // of the lock it was placed for
  std::uint8_t state;
  std::uint8_t zero38[3];
};

struct LockRecord {
  std::uint16_t lockId;      // the floor's surface exit number
  std::uint16_t keyId;
  std::uint16_t inUse;
  std::uint16_t dungeon;
  std::uint16_t floor;
  std::uint8_t zero10[3];
  std::uint8_t lockKind;     // 1 for lock kind value 0, 2 for value 1, else 0
  std::uint8_t state;
  std::uint8_t zero15[2];
};
#pragma pack(pop)

static_assert(std::endian::native == std::endian::little, "key records are stored as laid out");
static_assert(sizeof(KeyRecord) == 41);
static_assert(offsetof(KeyRecord, nameIndex) == 2);
static_assert(offsetof(KeyRecord, nameSize) == 4);
static_assert(offsetof(KeyRecord, name) == 6);
static_assert(offsetof(KeyRecord, placed) == 27);
static_assert(offsetof(KeyRecord, dungeon) == 29);
static_assert(offsetof(KeyRecord, floor) == 31);
static_assert(offsetof(KeyRecord, mark) == 33);
static_assert(offsetof(KeyRecord, lockKind) == 36);
static_assert(offsetof(KeyRecord, state) == 37);
static_assert(sizeof(LockRecord) == 17);
static_assert(offsetof(LockRecord, keyId) == 2);
static_assert(offsetof(LockRecord, inUse) == 4);
static_assert(offsetof(LockRecord, dungeon) == 6);
static_assert(offsetof(LockRecord, floor) == 8);
static_assert(offsetof(LockRecord, lockKind) == 13);
static_assert(offsetof(LockRecord, state) == 14);

struct KeyTable {
  std::uint16_t keyCount = 0;
  std::uint16_t lockCount = 0;
  std::vector<KeyRecord> keys;        // keyCount records
  std::vector<LockRecord> locks;      // the capacity; the first lockCount are used
  std::vector<std::uint16_t> held;    // held key ids in the order found
  std::uint16_t HeldCount() const { return static_cast<std::uint16_t>(held.size()); }
};
extern KeyTable g_KeyTable;

void ResetKeyTable();
void FreeKeyTable();
// Replace the arrays with n zeroed records; locks get lock and key id 0xffff.
void AllocLocks(int n);
void AllocKeys(int n);
// Reads at most `size` bytes of the key-name file of the data folder into
// the buffer; the answer is the number of bytes read (0 when missing).
int ReadKeyNames(std::uint8_t* buffer, int size);

// The index of the in-use lock of that floor, or the lock count.
int LockIndexAt(int dungeon, int floor);
int FindKey(int keyId, KeyRecord* out);
int FindLock(int lockId, LockRecord* out);
int KeyCount();
int KeyIdAt(int n);
// The placed keys of a dungeon with that lock kind (0 any) and state (0xff
// any), by floor (dungeon 9 from its last floor down); at most 100.
int KeysInDungeon(int dungeon, int kindFilter, int stateFilter);
int KeyInDungeonAt(int n);
int GetKeyPosition(int keyId, int* dungeon, int* floor);
// Copies the key's name (21 bytes) into out; 0 when there is no such key.
int GetKeyName(int keyId, char* out);
int GetLockPosition(int lockId, int* dungeon, int* floor);
int LockKeyName(int lockId, char* out);
int KeyOfLock(int lockId);
int BeginLocksOfKey(int keyId);
int NextLockOfKey();
void TakeKey(int keyId);
int IsKeyHeld(int keyId);
void UseKey(int keyId);
int BeginHeldKeys();
int HeldKeyAt(int n);

// Save part 08. Its reader, for the save system, refuses short, corrupt or
// hostile images and then changes nothing; a sound image is staged and
// taken in on Commit.
std::vector<std::uint8_t> KeyTableImage();
std::vector<std::uint8_t> KeyPartImage();
std::unique_ptr<StagedPartImage> ReadKeyPartImage(const std::uint8_t* in, std::size_t size, PartImageContext& context);
