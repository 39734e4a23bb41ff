#pragma once
// Whole numbers in the manifests' text.

#include <string>

namespace manifest_text {

// `text` as a whole decimal number; false when it is empty, has anything
// after the digits or does not fit an int.
inline bool ParseInt(const std::string& text, int& value) {
  if (text.empty()) return false;
  std::size_t used = 0;
  try {
    value = std::stoi(text, &used);
  } catch (...) {
    return false;
  }
  return used == text.size();
}

}  // namespace manifest_text
