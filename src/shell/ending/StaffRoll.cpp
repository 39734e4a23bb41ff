/*
 * Reads the staff roll file and turns it into text for the screen: AllocStaffRoll loads the bytes,
 * ReadStaffRoll passes them through ParseStaffRoll, and StaffRollX places the result.
 */
#include "shell/ending/StaffRoll.h"

#include <cstring>

#include "edition/Edition.h"
#include "engine/common/AtomicFile.h"
#include "platform/Platform.h"

namespace {

constexpr int kCharWidth = 8;

}  // namespace

std::string ParseStaffRoll(const std::uint8_t* data, std::size_t size) {
  if (data == nullptr) return {};
  const auto* bytes = reinterpret_cast<const char*>(data);
  std::size_t length = size < StaffRollLimit ? size : StaffRollLimit;
  // A zero byte within the limit ends the text even in a longer file; the cut at a line end is
  // made only without one.
  if (const void* zero = std::memchr(bytes, 0, length); zero != nullptr)
    length = static_cast<std::size_t>(static_cast<const char*>(zero) - bytes);
  else if (size > StaffRollLimit) {
    // A line cut by the limit is left out.
    std::size_t end = 0;
    for (std::size_t i = 0; i + 1 < length; ++i)
      if (bytes[i] == '\r' && bytes[i + 1] == '\n') end = i + 2;
    length = end;
  }
  return std::string(bytes, length);
}

int StaffRollX(std::string_view text) {
  const std::size_t end = text.find("\r\n");
  const std::string_view line = text.substr(0, end);
  std::size_t width = line.size();
  // For two leading spaces and four letters the width is 6 + 2 = 8, so the roll starts 32 pixels
  // left of the middle; a space at the line's end keeps the plain length.
  if (line.empty() || line.back() != ' ') {
    std::size_t spaces = 0;
    while (spaces < line.size() && line[spaces] == ' ') ++spaces;
    width += spaces;
  }
  return plat::ScreenWidth / 2 - static_cast<int>(kCharWidth * width / 2);
}

int AllocStaffRoll(std::vector<std::uint8_t>& bytes) {
  bytes.clear();
  const std::string path = std::string(DataFolder) + StaffRollFile;
  if (!ReadGameFile(path.c_str(), bytes, StaffRollLimit + 1)) {
    bytes.clear();
    return 0;
  }
  return static_cast<int>(bytes.size());
}

int ReadStaffRoll(const std::vector<std::uint8_t>& bytes, std::string& text) {
  text = ParseStaffRoll(bytes.data(), bytes.size());
  return text.empty() ? 0 : 1;
}
