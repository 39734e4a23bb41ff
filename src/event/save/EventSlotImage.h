#pragma once
// The slot table's image in a saved game (part 01): written as the table
// lies in memory (each unit as the edition's image holds it), read back from a bounded byte buffer slot by slot. A slot
// whose values are out of range is emptied; the others are kept.

#include <cstddef>
#include <cstdint>
#include <vector>

// The bytes of the table's image in this edition.
std::size_t EventSlotImageSize();
// Appends the image of g_EventSlots (the event references written as 0).
void WriteEventSlotImage(std::vector<std::uint8_t>& out);
// 0 when the image is not exactly the table's size (nothing changed);
// otherwise 1 with the table read, bad slots emptied, bad deck entries
// freed and every event record bound again. `emptied`, when given, gets the
// number of slots emptied.
int ReadEventSlotImage(const std::uint8_t* image, std::size_t size, int* emptied = nullptr);

// Empties the event layer's parts of a saved game: the event-slot table and
// the special quests' state (the scenario is freed).
void ClearEventSaveParts();
