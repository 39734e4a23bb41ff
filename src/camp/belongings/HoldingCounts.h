#pragma once
// The holdings-count panel: how many items the party carries, how many it
// has deposited at the inn, or how many letters it holds, against the
// capacity. Shown by the belongings screen and the town's inn and store.

inline constexpr int HoldingItems = 0;
inline constexpr int HoldingDeposited = 1;
inline constexpr int HoldingLetters = 2;

void ShowHoldingCounts(int kind);
void HideHoldingCounts();
