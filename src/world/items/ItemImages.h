#pragma once
// File images of the registry and the item containers (save parts 09-14),
// written as the save system stores them and read back from a byte buffer.
// A reader checks every count against the bytes left and every serial
// against the registry, and changes nothing unless the whole image is sound
// (then answers 1).

#include <cstddef>
#include <cstdint>
#include <vector>

// Save file 09: the next serial N, then the N records in registry order (record k
// has serial k).
std::vector<std::uint8_t> ItemRegistryImage();
int ReadItemRegistryImage(const std::uint8_t* in, std::size_t size);
// Save file 10: town and dungeon counts, the town treasure lists, then per
// dungeon its floor count and floor treasure lists (spot column, row, count,
// serials).
std::vector<std::uint8_t> TreasureListsImage();
int ReadTreasureListsImage(const std::uint8_t* in, std::size_t size);
// Save file 11: band and dungeon counts, the band lists, then per dungeon its
// floor count and the floors' loose lists.
std::vector<std::uint8_t> LooseListsImage();
int ReadLooseListsImage(const std::uint8_t* in, std::size_t size);
// Save file 12: the town count, then per town both stock lists.
std::vector<std::uint8_t> TownStockImage();
int ReadTownStockImage(const std::uint8_t* in, std::size_t size);
// Save files 13 and 14: the belongings and the storage.
std::vector<std::uint8_t> PartyItemsImage();
int ReadPartyItemsImage(const std::uint8_t* in, std::size_t size);
std::vector<std::uint8_t> StoredItemsImage();
int ReadStoredItemsImage(const std::uint8_t* in, std::size_t size);
