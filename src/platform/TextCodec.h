#pragma once
// Code page 932 (the game's Shift-JIS) conversion through iconv "CP932"
// ("SHIFT_JIS" would reject characters such as ① and ～ that the game uses).

#include <cstdint>
#include <string>
#include <string_view>

namespace plat {

// True when `lead` starts a two-byte character in code page 932.
inline bool IsCp932Lead(std::uint8_t lead) { return (lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC); }

// Converts code page 932 bytes to UTF-8. A byte sequence that is not valid
// code page 932 becomes U+FFFD; the conversion never fails.
std::string Cp932ToUtf8(std::string_view cp932);
// Converts code page 932 bytes to code points, invalid sequences as U+FFFD.
std::u32string Cp932ToUtf32(std::string_view cp932);
// Converts UTF-8 to code page 932. Characters that code page 932 lacks become
// "？" (full width) or "?"; invalid UTF-8 is skipped.
std::string Utf8ToCp932(std::string_view utf8);

}  // namespace plat
