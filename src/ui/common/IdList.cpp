/*
 * Keeps fixed-capacity arrays of ids that end at the first -1, with the same steps shared by
 * several element widths. The public functions are thin wrappers over the templates below: Count
 * finds the end, Append and ExchangeSort build on it, and IndexOf does the searches. Each list
 * lives in the caller's array, so nothing is remembered between calls.
 */
#include "ui/common/IdList.h"

#include <utility>

namespace {

template <typename T>
constexpr T EndMarker() {
  // -1 narrows to the element's own width: 0xFF for bytes, 0xFFFFFFFF for 32-bit unsigned entries.
  return static_cast<T>(-1);
}

template <typename T>
int Count(const T* list, int capacity) {
  int n = 0;
  while (n < capacity && list[n] != EndMarker<T>()) ++n;
  return n;
}

template <typename T>
int IndexOf(const T* list, T id, int capacity) {
  for (int i = 0; i < capacity; ++i) {
    if (list[i] == id) return i;
    if (list[i] == EndMarker<T>()) break;
  }
  return -1;
}

template <typename T>
int Append(T* list, T id, int capacity) {
  const int n = Count(list, capacity);
  if (n >= capacity) return -1;
  // No new marker is written behind the entry, so the free slots must already hold -1; a stale
  // value there would join the list.
  list[n] = id;
  return n;
}

template <typename T>
int ExchangeSort(T* list, int capacity) {
  const int n = Count(list, capacity);
  for (int i = 0; i + 1 < n; ++i)
    for (int j = i + 1; j < n; ++j)
      if (list[j] < list[i]) std::swap(list[i], list[j]);
  return n;
}

}  // namespace

// Returns id when it is already listed, -1 when it was just added, and the last entry when the
// list is full without it.
int FindInIdList(int* list, int id, int capacity) {
  if (id == -1 || capacity < 1) return -1;
  if (IndexOf(list, id, capacity) >= 0) return id;
  if (Append(list, id, capacity) >= 0) return -1;
  return list[capacity - 1];
}

int AppendToIdList(int* list, int id, int capacity) {
  const int at = Append(list, id, capacity);
  return at >= 0 ? at : kIdListFull;
}

int AppendToByteList(std::uint8_t* list, std::uint8_t value, int capacity) {
  const int at = Append(list, value, capacity);
  return at >= 0 ? at : kByteListFull;
}

int RemoveFromIdList(int* list, int id, int capacity) {
  const int at = IndexOf(list, id, capacity);
  if (at < 0 || id == -1) return -1;
  for (int i = at; i + 1 < capacity; ++i) list[i] = list[i + 1];
  list[capacity - 1] = -1;
  return at;
}

int IdListHas(const int* list, int id, int capacity) {
  return id != -1 && IndexOf(list, id, capacity) >= 0 ? 1 : 0;
}

int ShortListHas(const std::int16_t* list, int id, int capacity) {
  const auto v = static_cast<std::int16_t>(id);
  return v != -1 && v == id && IndexOf(list, v, capacity) >= 0 ? 1 : 0;
}

int ByteListHas(const std::uint8_t* list, int id, int capacity) {
  const auto v = static_cast<std::uint8_t>(id);
  // The narrowed value must equal id again: 257 would otherwise become 1 and match a listed 1.
  return v != 0xFF && v == id && IndexOf(list, v, capacity) >= 0 ? 1 : 0;
}

int IndexInIdList(const int* list, int id, int capacity) { return IndexOf(list, id, capacity); }

int FindShortId(const std::int16_t* list, int id, int capacity) {
  return IndexOf(list, static_cast<std::int16_t>(id), capacity);
}

int IndexInShortList(const std::int16_t* list, int id, int capacity) {
  return FindShortId(list, id, capacity);
}

int CountIdList(const int* list, int capacity) { return Count(list, capacity); }
int CountByteList(const std::uint8_t* list, int capacity) { return Count(list, capacity); }

int SortShortList(std::int16_t* list, int capacity) { return ExchangeSort(list, capacity); }
int SortIntList(int* list, int capacity) { return ExchangeSort(list, capacity); }
int SortUnsignedList(std::uint32_t* list, int capacity) { return ExchangeSort(list, capacity); }
