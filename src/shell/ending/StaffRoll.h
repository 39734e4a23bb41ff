#pragma once
// The staff roll of the ending: "Stuff.dat" in the data folder, code page 932
// text with CR LF line breaks. The file is read from a byte buffer: at most
// StaffRollLimit bytes, cut at the last whole line when the file is longer.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

inline constexpr const char* StaffRollFile = "Stuff.dat";
inline constexpr std::size_t StaffRollLimit = 64 * 1024;

// Reads the file's bytes into `bytes` (at most StaffRollLimit + 1, so that a
// longer file is known); answers their count, 0 when it cannot be opened.
int AllocStaffRoll(std::vector<std::uint8_t>& bytes);
// The roll's text from the bytes AllocStaffRoll read: 1 when there is a text.
int ReadStaffRoll(const std::vector<std::uint8_t>& bytes, std::string& text);

// The text of a staff roll image: up to its first zero byte; past
// StaffRollLimit bytes cut after the last CR LF within the limit.
std::string ParseStaffRoll(const std::uint8_t* data, std::size_t size);

// The roll's x: centred on its first line, each leading space counting
// twice unless the line ends with a space.
int StaffRollX(std::string_view text);
