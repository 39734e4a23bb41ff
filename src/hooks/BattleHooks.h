#pragma once
// What other layers use of the battle side (battle/) before it is built.

// Empties the list of map notes.
void ClearMapNotes();
