#pragma once
// Records kept in memory mirror their fixed-size file images field by field.
// Each record lists the fields it shares with its image once, in a template
// that walks both; writing and reading the image are that one list run with
// StoreField or LoadField, so the two directions cannot drift apart.

#include <cstring>
#include <type_traits>

template <class To, class From>
void CopyField(To& to, const From& from) {
  if constexpr (std::is_array_v<To>) {
    static_assert(sizeof to == sizeof from, "a field and its image differ in size");
    std::memcpy(to, from, sizeof to);
  } else {
    to = from;
  }
}

// Record field -> image field.
inline constexpr auto StoreField = [](const auto& field, auto& stored) { CopyField(stored, field); };
// Image field -> record field.
inline constexpr auto LoadField = [](auto& field, const auto& stored) { CopyField(field, stored); };
