#pragma once
// The lines of a wrapped text that start with a closing mark (CR LF between
// lines), for the tests of the texts the game wraps.

#include <string>
#include <string_view>
#include <vector>

#include "engine/text/LineBreaks.h"

inline std::vector<std::string> LinesStartingWithAMark(std::string_view wrapped) {
  std::vector<std::string> found;
  std::size_t begin = 0;
  for (;;) {
    const std::size_t end = wrapped.find("\r\n", begin);
    const std::string_view line = wrapped.substr(begin, end == std::string_view::npos ? end : end - begin);
    if (IsLineStartBanned(line, 0)) found.emplace_back(line);
    if (end == std::string_view::npos) break;
    begin = end + 2;
  }
  return found;
}
