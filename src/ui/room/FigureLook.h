#pragma once
// How a character stands in a room or on the formation grid: the first cell
// of its figure (three cells a facing: 0 left, 1 up, 2 right, 3 down), the
// base cell under it (3477, 3516 or 3555 by size class) and the size class.

// 1 with the three values; 0 (outputs untouched) for a character without a
// unit or without a figure.
int CharaFigureLook(int chara, int* picture, int* base, int* sizeClass);
// The same for the character in a party slot (0 for an empty slot).
int MemberFigureLook(int partySlot, int* picture, int* base, int* sizeClass);
