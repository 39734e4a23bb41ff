/*
 * Fills the global key table with known keys and one lock, so that tests need no scenario data.
 * SetUpKeys comes first, as holding the first keys and finding a lock both read the table it
 * builds.
 */
#include "KeySetup.h"

#include <cstdio>
#include <cstring>

#include "world/keys/KeyTable.h"

void SetUpKeys(int n) {
  FreeKeyTable();
  AllocKeys(n);
  const char* names[3] = {"Red", "Blue", "Iron"};
  for (int i = 0; i < n; ++i) {
    g_KeyTable.keys[i].id = static_cast<std::uint16_t>(i + 1);
    if (i < 3) std::snprintf(g_KeyTable.keys[i].name, sizeof g_KeyTable.keys[i].name, "%s", names[i]);
    else std::snprintf(g_KeyTable.keys[i].name, sizeof g_KeyTable.keys[i].name, "Key%d", i + 1);
  }
  AllocLocks(1);
  g_KeyTable.lockCount = 1;
  g_KeyTable.locks[0].lockId = 7;
  // Ids start at 1, so key 3 is keys[2], "Iron".
  g_KeyTable.locks[0].keyId = 3;
  g_KeyTable.locks[0].inUse = 1;
}

void HoldKeys(const std::vector<int>& ids) {
  g_KeyTable.held.clear();
  for (int id : ids) g_KeyTable.held.push_back(static_cast<std::uint16_t>(id));
}

void ClearKeyTableForTest() { FreeKeyTable(); }

void HoldFirstKeys(int n) {
  g_KeyTable.held.clear();
  // An n beyond the table holds every key there is.
  for (int i = 0; i < n && i < static_cast<int>(g_KeyTable.keys.size()); ++i) g_KeyTable.held.push_back(g_KeyTable.keys[i].id);
}

int AnyLockId() {
  for (int i = 0; i < g_KeyTable.lockCount && i < static_cast<int>(g_KeyTable.locks.size()); ++i)
    if (g_KeyTable.locks[i].lockId != NoLock) return g_KeyTable.locks[i].lockId;
  return -1;
}
