#pragma once
// The message a spell, scroll or item use opens with: the user's name, the
// row's name as the object (none for an unnamed row) and the row's verb.

// Posts the use message for a table row (-1 unnamed) and its use-verb byte.
void PostRowUseMessage(int unit, int row, int verbByte);
