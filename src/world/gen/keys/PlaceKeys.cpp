#include "world/gen/keys/PlaceKeys.h"

#include <algorithm>
#include <cstring>

#include "edition/Edition.h"
#include "world/common/GameRandom.h"
#include "world/items/ItemContainers.h"
#include "world/items/ItemRegistry.h"
#include "world/keys/KeyTable.h"
#include "world/maps/DungeonCells.h"
#include "world/records/OtherWorldBlock.h"
#include "world/records/ScenarioHeader.h"

namespace {

int g_fallbacks = 0;
int g_moves = 0;

constexpr int ExitPlaced = 1;
constexpr int PassagePlaced = 2;

int DungeonCount() {
  return std::min(g_ScenarioHeader.dungeonCount, static_cast<int>(g_ScenarioHeader.dungeons.size()));
}
const DungeonRecord& KeyedDungeon(int d) { return g_ScenarioHeader.dungeons[static_cast<std::size_t>(d)]; }
int Floors(int d) {
  if (d < 0 || d >= DungeonCount()) return 0;
  return std::min(KeyedDungeon(d).floorCount, static_cast<int>(KeyedDungeon(d).floors.size()));
}
const FloorRecordImage& Head(int d, int f) { return KeyedDungeon(d).floors[static_cast<std::size_t>(f)].head; }
bool HasLock(int d, int f) { return Head(d, f).exitState == ExitPlaced; }

// The cell type at (x, y) of a floor, or -1 off the floor.
int CellType(int d, int f, int x, int y) {
  const FloorRecord& fl = KeyedDungeon(d).floors[static_cast<std::size_t>(f)];
  if (x < 0 || y < 0 || x >= fl.head.width || y >= fl.head.height) return -1;
  const std::size_t i = static_cast<std::size_t>(x + y * fl.head.width);
  return i < fl.cells.size() ? fl.cells[i].type : -1;
}

bool PassagePlacedOn(int d, int f) { return Head(d, f).passageState == PassagePlaced; }
bool PassageStartIsChest(int d, int f) {
  const FloorRecordImage& h = Head(d, f);
  return CellType(d, f, h.passageStartX, h.passageStartY) == CellChestExit;
}

// The other-world goal floor, when the scenario has one.
bool IsTargetFloor(int d, int f) {
  if constexpr (!HasSecondWorld) return false;
  const OtherWorldBlock& o = g_OtherWorldBlock;
  return o.farDungeonFloor != 0 && d == o.farDungeon && f == o.farDungeonFloor;
}

// Records where the key of lock `lockIndex` lies and puts its instance there.
void PutKey(int lockIndex, int d, int f, int mark) {
  KeyTable& t = g_KeyTable;
  if (lockIndex < 0 || lockIndex >= t.lockCount) {
    ++g_fallbacks;  // no lock record: the key stays where it is
    return;
  }
  const LockRecord& lock = t.locks[static_cast<std::size_t>(lockIndex)];
  if (lock.keyId >= t.keyCount) return;
  KeyRecord& key = t.keys[lock.keyId];
  const std::int32_t serial = FindItemByKind(ItemKindKey, lock.keyId);
  if (key.placed != 0) {
    // A later pass moves the key; it never lies in two places.
    ++g_moves;
    if (key.mark == KeyMarkTreasure) RemoveFloorItem(key.dungeon, key.floor, serial);
    else RemoveFloorLooseItem(key.dungeon, key.floor, serial);
  }
  key.placed = 1;
  key.dungeon = static_cast<std::uint16_t>(d);
  key.floor = static_cast<std::uint16_t>(f);
  key.mark = static_cast<std::uint8_t>(mark);
  key.lockKind = lock.lockKind;
  key.state = KeyLying;
  if (mark == KeyMarkTreasure) AddFloorItem(d, f, serial);
  else AddFloorLooseItem(d, f, serial);
}

// A target floor of the lock's dungeon d: one outside it takes the nearest
// floor and lies loose (counted).
void PlaceKeyItem(int lockIndex, int d, int f) {
  const int floors = Floors(d);
  if (floors <= 0) {
    ++g_fallbacks;
    return;
  }
  if (f < 0 || f >= floors) {
    ++g_fallbacks;
    PutKey(lockIndex, d, std::clamp(f, 0, floors - 1), KeyMarkLoose);
    return;
  }
  const bool treasure = PassagePlacedOn(d, f) && PassageStartIsChest(d, f);
  PutKey(lockIndex, d, f, treasure ? KeyMarkTreasure : KeyMarkLoose);
}

// The key of a lock in dungeon `lockDungeon` goes to another dungeon's floor
// (which exists) or, when that is missing, loose on the lock's nearest floor.
void PlaceKeyElsewhere(int lockIndex, int lockDungeon, int lockFloor, int d, int f) {
  if (d >= 0 && d < DungeonCount() && f >= 0 && f < Floors(d)) {
    PlaceKeyItem(lockIndex, d, f);
    return;
  }
  ++g_fallbacks;
  PutKey(lockIndex, lockDungeon, std::clamp(lockFloor, 0, std::max(0, Floors(lockDungeon) - 1)), KeyMarkLoose);
}

// The floor of dungeon d where the chain goes on: its last floor, floor 0
// for the upper dungeon of a pair.
int ChainFloor(int d) { return KeyedDungeon(d).linkKind == DungeonLinkPairUpper ? 0 : Floors(d) - 1; }

void TreatChainDungeon(int t, int previous) {
  const DungeonRecord& dg = KeyedDungeon(t);
  const int floors = Floors(t);
  const bool upper = dg.linkKind == DungeonLinkPairUpper;
  bool first = true;
  for (int i = 0; i < floors; ++i) {
    const int f = upper ? floors - 1 - i : i;
    if (!HasLock(t, f) || Head(t, f).shaftEnd != 0) continue;
    const int lock = LockIndexAt(t, f);
    if (first && t != 0) {
      first = false;
      // The first dungeon of the standard walk is one that edition never
      // places (the partner of dungeon 0's level): with no dungeon before
      // it, the key of its first door lies loose beside the door.
      if (previous < 0) PutKey(lock, t, f, KeyMarkLoose);
      else PlaceKeyElsewhere(lock, t, f, previous, ChainFloor(previous));
      continue;
    }
    first = false;
    if (dg.linkKind == DungeonLinkPairLower && f == dg.mazeFloor + 1) {
      PlaceKeyItem(lock, t, dg.mazeFloor - 2);
    } else if (upper) {
      if (f + 1 < floors) PlaceKeyItem(lock, t, f + 1);
      else {
        const int linked = dg.linkedIndex;
        PlaceKeyElsewhere(lock, t, f, linked, linked >= 0 && linked < DungeonCount() ? Floors(linked) - 1 : -1);
      }
    } else {
      PlaceKeyItem(lock, t, f - 1);
    }
  }
}

// The deluxe chain passes over the second world's dungeons, the town
// dungeon and the final dungeon. The standard chain visits every dungeon it
// reaches, the three it never places among them: the walk's previous dungeon
// receives the key of the next dungeon's first door and, after the walk,
// that of the final dungeon's entrance floor, whose stairs onward lie behind
// the door.
bool SkippedByChain(int d) {
  if constexpr (!IsDeluxe) return false;
  return KeyedDungeon(d).secondWorld != 0 || d == DungeonCount() - 1 || d == FinalDungeonIndex;
}

// The partner the chain treats beside dungeon s: the first other dungeon of
// its level (the deluxe edition's outside the second world), or -1.
int ChainPartner(int s) {
  const int q = FindTwinDungeon(s);
  return q != s && KeyedDungeon(q).level == KeyedDungeon(s).level ? q : -1;
}

void ChainPass() {
  const int count = DungeonCount();
  int s = 0, p = -1, g = 0, previous = -1;
  int c = IsDeluxe ? count - 5 : count - 3;
  long turns = 0;
  while (c >= 0 && s < count) {
    if (++turns > 4096) {  // each turn lowers c or raises s; never reached
      ++g_fallbacks;
      break;
    }
    int t;
    if (p >= 0) {
      t = s;
      ++s;
      p = -1;
      g = 0;
    } else {
      const int q = ChainPartner(s);
      if (q < 0) {
        t = s;
        ++s;
        g = 0;
      } else if (g == 0 && KeyedDungeon(s).linkKind == DungeonLinkPairUpper) {
        t = s;
        g = 1;
      } else if (g == 0) {
        t = q;
        p = q;
      } else {
        t = q;
        ++s;
        p = -1;
        g = 0;
      }
    }
    if (SkippedByChain(t)) {
      ++s;
      --c;
      continue;
    }
    TreatChainDungeon(t, previous);
    previous = t;
    --c;
  }
  const int last = Floors(FinalDungeonIndex) - 1;
  if (last >= 0 && HasLock(FinalDungeonIndex, last) && Head(FinalDungeonIndex, last).shaftEnd == 0) {
    const int lock = LockIndexAt(FinalDungeonIndex, last);
    if (previous < 0) PlaceKeyElsewhere(lock, FinalDungeonIndex, last, -1, -1);
    else PlaceKeyElsewhere(lock, FinalDungeonIndex, last, previous, ChainFloor(previous));
  }
}

// The standard edition runs the first half over the three dungeons it keeps
// unplaced: their keys end inside them, where no door of a placed dungeon
// waits for them, whatever the chain gave them before. Built as ordinary
// dungeons, they may have a door on floor 0: its key lies loose beside it.
void SecondWorldPass() {
  for (int d = 0; d < DungeonCount(); ++d) {
    if (KeyedDungeon(d).secondWorld == 0) continue;
    for (int f = 0; f < Floors(d); ++f) {
      if (!HasLock(d, f) || Head(d, f).shaftEnd != 0 || IsTargetFloor(d, f)) continue;
      if (f == 0) PutKey(LockIndexAt(d, f), d, f, KeyMarkLoose);
      else PlaceKeyItem(LockIndexAt(d, f), d, f - 1);
    }
  }
  if constexpr (HasSecondWorld) {
    const int d = g_OtherWorldBlock.farDungeon, f = g_OtherWorldBlock.farDungeonFloor;
    if (IsTargetFloor(d, f) && f < Floors(d) && HasLock(d, f)) PutKey(LockIndexAt(d, f), d, f, KeyMarkLooseTargetFloor);
  }
}

void ShaftPass() {
  for (int d = 0; d < DungeonCount(); ++d) {
    const int shafts = KeyedDungeon(d).shaftFloorCount;
    if (shafts == 0) continue;
    const int f = KeyedDungeon(d).linkKind == DungeonLinkPairUpper ? 0 : shafts - 1;
    if (f < 0 || f >= Floors(d) || !HasLock(d, f)) continue;
    int mark = KeyMarkLoose;
    if (PassagePlacedOn(d, f)) mark = PassageStartIsChest(d, f) ? KeyMarkTreasure : KeyMarkLooseBesidePassage;
    PutKey(LockIndexAt(d, f), d, f, mark);
  }
}

void FinalDungeonPass() {
  const int d = FinalDungeonIndex;
  const int floors = Floors(d);
  for (int f = 1; f <= floors - 2; ++f)
    if (HasLock(d, f)) PutKey(LockIndexAt(d, f), d, f + 1, KeyMarkLoose);
  if (floors > 0 && HasLock(d, 0)) PutKey(LockIndexAt(d, 0), d, 0, KeyMarkLooseFinalFloor0);
}

void LastDungeonPass() {
  const int d = DungeonCount() - 1;
  if (d < 0) return;
  for (int f = 1; f < Floors(d); ++f)
    if (HasLock(d, f)) PutKey(LockIndexAt(d, f), d, f - 1, KeyMarkLoose);
}

std::uint8_t LockKindOf(int shaftEnd) { return shaftEnd == 0 ? 1 : shaftEnd == 1 ? 2 : 0; }

}  // namespace

int BuildLocks() {
  KeyTable& t = g_KeyTable;
  for (int d = 0; d < DungeonCount(); ++d)
    for (int f = 0; f < Floors(d); ++f) {
      if (!HasLock(d, f)) continue;
      if (t.lockCount >= t.locks.size()) {
        ++g_fallbacks;  // more locked doors than exits numbered: the door keeps no record
        continue;
      }
      LockRecord& l = t.locks[t.lockCount++];
      l.lockId = static_cast<std::uint16_t>(Head(d, f).exitNumber);
      l.inUse = 1;
      l.dungeon = static_cast<std::uint16_t>(d);
      l.floor = static_cast<std::uint16_t>(f);
      l.lockKind = LockKindOf(Head(d, f).shaftEnd);
      l.state = LockClosed;
    }
  int keys = 0;
  for (int i = 0; i < t.lockCount; ++i) {
    LockRecord& l = t.locks[static_cast<std::size_t>(i)];
    if (l.keyId != NoKey) continue;
    l.keyId = static_cast<std::uint16_t>(keys);
    if (l.lockKind != 1) {
      for (int j = i + 1; j < t.lockCount; ++j) {
        LockRecord& m = t.locks[static_cast<std::size_t>(j)];
        if (m.dungeon != l.dungeon) break;
        if (m.lockKind == 2) {
          m.keyId = static_cast<std::uint16_t>(keys);
          break;
        }
      }
    }
    ++keys;
  }
  return keys;
}

void InitKeys() {
  std::uint8_t names[KeyNameFileBytes] = {};
  ReadKeyNames(names, KeyNameFileBytes);
  KeyTable& t = g_KeyTable;
  for (int j = 0; j < t.keyCount; ++j) {
    KeyRecord& k = t.keys[static_cast<std::size_t>(j)];
    k.id = static_cast<std::uint16_t>(j);
    k.nameSize = sizeof k.name;
    std::memset(k.name, 0, sizeof k.name);
    int index = Random() % KeyNameCount;
    if (j < KeyNameCount) {
      // Each of the first 100 keys takes a name no earlier key has; one is left.
      auto taken = [&](int n) {
        for (int i = 0; i < j; ++i)
          if (t.keys[static_cast<std::size_t>(i)].nameIndex == n) return true;
        return false;
      };
      while (taken(index)) index = Random() % KeyNameCount;
    } else {
      ++g_fallbacks;  // past the 100th key names repeat
    }
    k.nameIndex = static_cast<std::uint16_t>(index);
    std::memcpy(k.name, names + index * KeyNameEntryBytes, KeyNameEntryBytes);
  }
}

void CreateKeyItems() {
  for (int j = 0; j < g_KeyTable.keyCount; ++j) CreateItemInstance(ItemKindKey, g_KeyTable.keys[static_cast<std::size_t>(j)].id, ItemStateKey, 0);
}

void PlaceAllKeys() {
  ChainPass();
  SecondWorldPass();
  ShaftPass();
  FinalDungeonPass();
  LastDungeonPass();
}

void PlaceKeys() {
  g_fallbacks = 0;
  g_moves = 0;
  AllocLocks(g_ScenarioHeader.exitTotal);
  AllocKeys(BuildLocks());
  InitKeys();
  CreateKeyItems();
  PlaceAllKeys();
}

int KeyFallbackCount() { return g_fallbacks; }
int KeyMoveCount() { return g_moves; }
