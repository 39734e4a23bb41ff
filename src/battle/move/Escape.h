#pragma once
// Withdrawing: a unit under the withdraw order heads for the nearest open
// edge it can reach and leaves the field once it stands on it.

// Exit-order codes of the escape edge (the exit flags' order).
inline constexpr int EscapeNorth = 0;
inline constexpr int EscapeWest = 1;
inline constexpr int EscapeEast = 2;
inline constexpr int EscapeSouth = 3;
inline constexpr int NoEscapeEdge = 255;

// Exit-order code to edge side and back (north and west swap).
int ExitOrderSide(int code);
// The open, reachable edge with the shortest path (exit-order code), or 255.
int ChooseEscapeEdge(int k, int* outCell);
// 1 when k stands on its chosen, open edge; else its next cell is queued.
int AdvanceEscape(int k);
// One turn under the withdraw order; 1 when k left the field.
int RunEscape(int k);
// Every present, active unit of k's half loses 1 morale.
void LowerSideMorale(int k);
