/*
 * Adds to or subtracts from a counter within a limit, with one template per direction behind the
 * typed wrappers and a shared store step that reports a change.
 */
#include "ui/common/Clamps.h"

namespace {

template <typename T>
int Store(T& value, std::int64_t result) {
  const T old = value;
  value = static_cast<T>(result);
  return value != old ? 1 : 0;
}

// A value already above the ceiling is pulled down to it, even by an amount of 0. As bytes, 250 +
// 10 = 260 with ceiling 255 stores 255.
template <typename T>
int Add(T& value, T amount, T ceiling) {
  const std::int64_t sum = static_cast<std::int64_t>(value) + amount;
  return Store(value, sum < ceiling ? sum : static_cast<std::int64_t>(ceiling));
}

// The difference can be negative even for unsigned types: 3 - 5 = -2 with floor 0 stores 0.
template <typename T>
int Sub(T& value, T amount, T floor) {
  const std::int64_t diff = static_cast<std::int64_t>(value) - amount;
  return Store(value, diff > floor ? diff : static_cast<std::int64_t>(floor));
}

}  // namespace

int ClampedAdd(int& v, int a, int c) { return Add(v, a, c); }
int ClampedAddByte(std::uint8_t& v, std::uint8_t a, std::uint8_t c) { return Add(v, a, c); }
int ClampedAddShort(std::uint16_t& v, std::uint16_t a, std::uint16_t c) { return Add(v, a, c); }
int ClampedAddUnsigned(std::uint32_t& v, std::uint32_t a, std::uint32_t c) { return Add(v, a, c); }

int ClampedSub(int& v, int a, int f) { return Sub(v, a, f); }
int ClampedSubByte(std::uint8_t& v, std::uint8_t a, std::uint8_t f) { return Sub(v, a, f); }
int ClampedSubShort(std::uint16_t& v, std::uint16_t a, std::uint16_t f) { return Sub(v, a, f); }
int ClampedSubUnsigned(std::uint32_t& v, std::uint32_t a, std::uint32_t f) { return Sub(v, a, f); }

