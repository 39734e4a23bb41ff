/*
 * Keeps the scenario's keys and locks, tracks which keys the party holds, and converts the whole
 * table to and from its save image. TakeKey puts a key on the held list and marks it carried;
 * UseKey takes it off, marks it used and opens its locks. KeysInDungeon and BeginLocksOfKey each
 * fill a shared result list that KeyInDungeonAt and NextLockOfKey then read, so a new query
 * replaces the previous result. A save image is parsed into a separate table and becomes the live
 * one only on Commit.
 */
#include "world/keys/KeyTable.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/common/FileObject.h"
#include "world/records/ByteCursor.h"
#include "world/records/ScenarioHeader.h"
#include "world/tables/DataTableFile.h"

KeyTable g_KeyTable;

namespace {

constexpr int KeysInDungeonCapacity = 100;
// The dungeon numbered TownCount - 1, whose floors are listed bottom up.

std::vector<std::uint16_t> g_dungeonKeys;
// Holds ids, not pointers. There is one walk at a time: beginning the locks of another key ends
// the walk in progress.
std::vector<std::uint16_t> g_locksOfKey;
int g_lockCursor = 0;

KeyRecord* KeyById(int keyId) {
  for (int i = 0; i < g_KeyTable.keyCount && i < static_cast<int>(g_KeyTable.keys.size()); ++i)
    if (g_KeyTable.keys[static_cast<std::size_t>(i)].id == keyId) return &g_KeyTable.keys[static_cast<std::size_t>(i)];
  return nullptr;
}

LockRecord* LockById(int lockId) {
  for (int i = 0; i < g_KeyTable.lockCount && i < static_cast<int>(g_KeyTable.locks.size()); ++i)
    if (g_KeyTable.locks[static_cast<std::size_t>(i)].lockId == lockId) return &g_KeyTable.locks[static_cast<std::size_t>(i)];
  return nullptr;
}

}  // namespace

void ResetKeyTable() {
  FreeKeyTable();
}

void FreeKeyTable() {
  g_KeyTable.keyCount = 0;
  g_KeyTable.lockCount = 0;
  g_KeyTable.keys.clear();
  g_KeyTable.locks.clear();
  g_KeyTable.held.clear();
  g_dungeonKeys.clear();
  g_locksOfKey.clear();
  g_lockCursor = 0;
}

// The slots exist, but lockCount starts at 0 and the searches stop at that count, so a slot is not
// seen until the count covers it. A negative n gives no slots.
void AllocLocks(int n) {
  LockRecord blank{};
  blank.lockId = NoLock;
  blank.keyId = NoKey;
  g_KeyTable.locks.assign(static_cast<std::size_t>(std::max(0, n)), blank);
  g_KeyTable.lockCount = 0;
}

// keyCount is 16 bits wide, so n is limited to 0xffff: 70000 gives 65535 keys and -1 gives none.
// Unlike the locks, the records all count at once.
void AllocKeys(int n) {
  g_KeyTable.keys.assign(static_cast<std::size_t>(std::clamp(n, 0, 0xffff)), KeyRecord{});
  g_KeyTable.keyCount = static_cast<std::uint16_t>(g_KeyTable.keys.size());
}

int ReadKeyNames(std::uint8_t* buffer, int size) {
  if (buffer == nullptr || size <= 0) return 0;
  FileObject file;
  std::uint32_t got = 0;
  if (file.Open(DataFilePath(KeyNameFile).c_str(), 0)) file.Read(buffer, static_cast<std::uint32_t>(size), &got);
  file.Close();
  return static_cast<int>(std::min<std::uint32_t>(got, static_cast<std::uint32_t>(size)));
}

// Takes the floor's exit number from the scenario header and looks for a lock in use with that id.
// An answer of lockCount, one past the last lock, means none, so compare it with the count before
// using it as an index.
int LockIndexAt(int dungeon, int floor) {
  const KeyTable& t = g_KeyTable;
  const auto& ds = g_ScenarioHeader.dungeons;
  if (dungeon < 0 || static_cast<std::size_t>(dungeon) >= ds.size()) return t.lockCount;
  const auto& fs = ds[static_cast<std::size_t>(dungeon)].floors;
  if (floor < 0 || static_cast<std::size_t>(floor) >= fs.size()) return t.lockCount;
  const int exitNumber = fs[static_cast<std::size_t>(floor)].head.exitNumber;
  for (int i = 0; i < t.lockCount; ++i) {
    const LockRecord& l = t.locks[static_cast<std::size_t>(i)];
    if (l.inUse != 0 && l.lockId == exitNumber) return i;
  }
  return t.lockCount;
}

int FindKey(int keyId, KeyRecord* out) {
  const KeyRecord* k = KeyById(keyId);
  if (k == nullptr) return 0;
  if (out != nullptr) *out = *k;
  return 1;
}

int FindLock(int lockId, LockRecord* out) {
  const LockRecord* l = LockById(lockId);
  if (l == nullptr) return 0;
  if (out != nullptr) *out = *l;
  return 1;
}

int KeyCount() { return g_KeyTable.keyCount; }

int KeyIdAt(int n) {
  if (n < 0 || n >= g_KeyTable.keyCount) return NoKey;
  return g_KeyTable.keys[static_cast<std::size_t>(n)].id;
}

int KeysInDungeon(int dungeon, int kindFilter, int stateFilter) {
  g_dungeonKeys.clear();
  const auto& ds = g_ScenarioHeader.dungeons;
  if (dungeon < 0 || static_cast<std::size_t>(dungeon) >= ds.size()) return 0;
  const int floors = ds[static_cast<std::size_t>(dungeon)].floorCount;
  for (int i = 0; i < floors; ++i) {
    // The final dungeon is walked from its highest floor index down: with 5 floors, i = 0 looks at
    // floor 4 and i = 4 at floor 0.
    const int f = dungeon == FinalDungeonIndex ? floors - 1 - i : i;
    for (int k = 0; k < g_KeyTable.keyCount; ++k) {
      const KeyRecord& key = g_KeyTable.keys[static_cast<std::size_t>(k)];
      if (key.placed == 0 || key.dungeon != dungeon || key.floor != f) continue;
      // A kind filter of 0 and a state filter of 0xff let every key through.
      if (kindFilter != 0 && key.lockKind != kindFilter) continue;
      if (stateFilter != 0xff && key.state != stateFilter) continue;
      // Beyond 100 keys the rest are left out and the answer stays 100. The braces copy the id
      // into a temporary, so push_back binds its reference to that and not to a field of the
      // record.
      if (static_cast<int>(g_dungeonKeys.size()) < KeysInDungeonCapacity) g_dungeonKeys.push_back(decltype(key.id){key.id});
    }
  }
  return static_cast<int>(g_dungeonKeys.size());
}

int KeyInDungeonAt(int n) {
  if (n < 0 || static_cast<std::size_t>(n) >= g_dungeonKeys.size()) return NoKey;
  return g_dungeonKeys[static_cast<std::size_t>(n)];
}

int GetKeyPosition(int keyId, int* dungeon, int* floor) {
  const KeyRecord* k = KeyById(keyId);
  if (k == nullptr) return 0;
  *dungeon = k->dungeon;
  *floor = k->floor;
  return 1;
}

int GetKeyName(int keyId, char* out) {
  const KeyRecord* k = KeyById(keyId);
  if (k == nullptr) {
    out[0] = 0;
    return 0;
  }
  // out must have room for the full name field. The last byte is then forced to 0, so a name that
  // fills the field loses its last character.
  std::memcpy(out, k->name, sizeof k->name);
  out[sizeof k->name - 1] = 0;
  return 1;
}

int GetLockPosition(int lockId, int* dungeon, int* floor) {
  const LockRecord* l = LockById(lockId);
  if (l == nullptr) return 0;
  *dungeon = l->dungeon;
  *floor = l->floor;
  return 1;
}

int LockKeyName(int lockId, char* out) {
  const LockRecord* l = LockById(lockId);
  if (l == nullptr) {
    out[0] = 0;
    return 0;
  }
  return GetKeyName(l->keyId, out);
}

int KeyOfLock(int lockId) {
  const LockRecord* l = LockById(lockId);
  return l != nullptr ? l->keyId : NoKey;
}

int BeginLocksOfKey(int keyId) {
  g_locksOfKey.clear();
  g_lockCursor = 0;
  for (int i = 0; i < g_KeyTable.lockCount; ++i) {
    const LockRecord& l = g_KeyTable.locks[static_cast<std::size_t>(i)];
    if (l.inUse != 0 && l.keyId == keyId) g_locksOfKey.push_back(decltype(l.lockId){l.lockId});
  }
  return static_cast<int>(g_locksOfKey.size());
}

int NextLockOfKey() {
  if (static_cast<std::size_t>(g_lockCursor) >= g_locksOfKey.size()) return NoLock;
  return g_locksOfKey[static_cast<std::size_t>(g_lockCursor++)];
}

// A used key that is taken again becomes carried once more, while the locks it opened stay open.
void TakeKey(int keyId) {
  KeyRecord* k = KeyById(keyId);
  if (k == nullptr) return;
  // A key already held is not listed twice.
  if (std::find(g_KeyTable.held.begin(), g_KeyTable.held.end(), keyId) == g_KeyTable.held.end())
    g_KeyTable.held.push_back(static_cast<std::uint16_t>(keyId));
  k->state = KeyCarried;
}

int IsKeyHeld(int keyId) {
  const KeyRecord* k = KeyById(keyId);
  return k != nullptr && k->state == KeyCarried ? 1 : 0;
}

// The key need not be held. Every lock in use that names it opens at once, not just the one the
// party stands at.
void UseKey(int keyId) {
  KeyRecord* k = KeyById(keyId);
  if (k == nullptr) return;
  auto& held = g_KeyTable.held;
  auto it = std::find(held.begin(), held.end(), keyId);
  if (it != held.end()) held.erase(it);
  k->state = KeyUsed;
  for (int i = 0; i < g_KeyTable.lockCount; ++i) {
    LockRecord& l = g_KeyTable.locks[static_cast<std::size_t>(i)];
    if (l.inUse != 0 && l.keyId == keyId) l.state = LockOpened;
  }
}

int BeginHeldKeys() { return g_KeyTable.HeldCount(); }

int HeldKeyAt(int n) {
  if (n < 0 || n >= g_KeyTable.HeldCount()) return NoKey;
  return g_KeyTable.held[static_cast<std::size_t>(n)];
}

std::vector<std::uint8_t> KeyTableImage() {
  const KeyTable& t = g_KeyTable;
  ByteWriter w;
  // Limiting the counts to the array sizes keeps the header from announcing more records than
  // follow.
  const std::uint16_t keys = static_cast<std::uint16_t>(std::min<std::size_t>(t.keyCount, t.keys.size()));
  const std::uint16_t locks = static_cast<std::uint16_t>(std::min<std::size_t>(t.lockCount, t.locks.size()));
  w.U16(keys);
  w.U16(locks);
  w.U16(t.HeldCount());
  for (std::size_t i = 0; i < keys; ++i) w.Raw(&t.keys[i], sizeof(KeyRecord));
  for (std::size_t i = 0; i < locks; ++i) w.Raw(&t.locks[i], sizeof(LockRecord));
  for (std::uint16_t id : t.held) w.U16(id);
  return std::move(w.Bytes());
}

namespace {

bool ParseKeyTableImage(const std::uint8_t* in, std::size_t size, KeyTable& t) {
  ByteReader r(in, size);
  std::uint16_t keys = 0, locks = 0, held = 0;
  if (!r.U16(keys) || !r.U16(locks) || !r.U16(held)) return 0;
  // The size must match exactly before anything is allocated. With 2 keys, 1 lock and 3 held keys
  // that is two key records, one lock record and 6 bytes. The reads below then cannot run short,
  // so their results go untested.
  const std::size_t need = std::size_t(keys) * sizeof(KeyRecord) + std::size_t(locks) * sizeof(LockRecord) + 2u * held;
  if (need != r.Left()) return false;
  t.keys.resize(keys);
  t.locks.resize(locks);
  t.held.resize(held);
  r.Raw(t.keys.data(), sizeof(KeyRecord) * keys);
  r.Raw(t.locks.data(), sizeof(LockRecord) * locks);
  for (std::uint16_t& id : t.held) r.U16(id);
  if (!r.AtEnd()) return false;
  // Ids must name what the arrays hold.
  for (std::size_t i = 0; i < t.keys.size(); ++i)
    if (t.keys[i].id != i) return false;
  // A lock may have no key; otherwise its key id must be below the key count, since ids equal
  // positions here.
  for (const LockRecord& l : t.locks)
    if (l.keyId != NoKey && l.keyId >= keys) return false;
  for (std::uint16_t id : t.held)
    if (id >= keys) return false;
  t.keyCount = keys;
  t.lockCount = locks;
  return true;
}

void TakeKeyTable(KeyTable& t) {
  // This also empties the two result lists and the lock cursor, which belong to the old table and
  // are not part of the one moved in.
  FreeKeyTable();
  g_KeyTable = std::move(t);
}

// Owns a checked table until Commit moves it out, so Commit is good for one call. Destroyed
// without it, the live table stays as it was.
struct StagedKeyTable final : StagedPartImage {
  KeyTable table;
  void Commit() noexcept override { TakeKeyTable(table); }
};

}  // namespace

std::vector<std::uint8_t> KeyPartImage() { return KeyTableImage(); }

std::unique_ptr<StagedPartImage> ReadKeyPartImage(const std::uint8_t* in, std::size_t size, PartImageContext&) {
  auto staged = std::make_unique<StagedKeyTable>();
  if (!ParseKeyTableImage(in, size, staged->table)) return nullptr;
  return staged;
}
