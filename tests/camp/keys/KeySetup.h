#pragma once
// Keys for the keys-list tests, set up apart from the input rig (the key
// table's state names and the input device's functions share words).

#include <vector>

// Keys 1 to n named "Key<n>" (1 "Red", 2 "Blue", 3 "Iron"); lock 7 opened by
// key 3; nothing held.
void SetUpKeys(int n);
void HoldKeys(const std::vector<int>& ids);
void ClearKeyTableForTest();
// The scenario's first n keys held; the id of a lock of the scenario (-1 none).
void HoldFirstKeys(int n);
int AnyLockId();
