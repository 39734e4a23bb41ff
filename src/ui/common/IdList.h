#pragma once
// Fixed-capacity lists of ids: the entries in use come first and the first
// -1 (0xFF in a byte list) ends the list. No routine reads or writes past the
// capacity it is given.

#include <cstdint>

// The result of an append to a full list: all bits set.
inline constexpr int kIdListFull = -1;
inline constexpr int kByteListFull = 255;

int FindInIdList(int* list, int id, int capacity);
int AppendToIdList(int* list, int id, int capacity);
int AppendToByteList(std::uint8_t* list, std::uint8_t value, int capacity);
int RemoveFromIdList(int* list, int id, int capacity);

int IdListHas(const int* list, int id, int capacity);
int ShortListHas(const std::int16_t* list, int id, int capacity);
int ByteListHas(const std::uint8_t* list, int id, int capacity);

int IndexInIdList(const int* list, int id, int capacity);
int FindShortId(const std::int16_t* list, int id, int capacity);
int IndexInShortList(const std::int16_t* list, int id, int capacity);

int CountIdList(const int* list, int capacity);
int CountByteList(const std::uint8_t* list, int capacity);

// Ascending exchange sorts of the entries before the end marker; each
// returns their number.
int SortShortList(std::int16_t* list, int capacity);
int SortIntList(int* list, int capacity);
int SortUnsignedList(std::uint32_t* list, int capacity);
