/*
 * Searches, counts, formats and checks code page 932 text. Marker replacement walks the text by
 * whole characters, so a marker's bytes are not matched from the middle of a two-byte character.
 * The in-place form builds a new string through the appending form and then moves it over the old
 * one.
 */
#include "ui/common/Cp932Text.h"

#include <cstdlib>
#include <utility>

namespace {
// Markers are a character or two: compared here byte by byte.
bool MarkerAt(std::string_view text, std::size_t at, std::string_view marker) {
  // The offset must not exceed the text's size, or the unsigned difference wraps.
  if (text.size() - at < marker.size()) return false;
  for (std::size_t i = 0; i < marker.size(); ++i)
    if (text[at + i] != marker[i]) return false;
  return true;
}
}  // namespace

// The text must not view out's own buffer, which an append can reallocate. Replacements are not
// scanned again, so one that contains the marker is inserted as it stands.
int AppendReplacingMarker(std::string& out, std::string_view text, std::string_view marker,
                          std::string_view replacement) {
  if (marker.empty()) {
    out.append(text);
    return 0;
  }
  int count = 0;
  std::size_t copied = 0;  // text before this offset is in out already
  for (std::size_t at = 0; at < text.size();) {
    if (MarkerAt(text, at, marker)) {
      out.append(text.substr(copied, at - copied));
      out.append(replacement);
      at += marker.size();
      copied = at;
      ++count;
      continue;
    }
    at += Cp932CharLength(text, at);
  }
  out.append(text.substr(copied));
  return count;
}

int ReplaceMarker(std::string& text, std::string_view marker, std::string_view replacement) {
  // Any match on a character boundary is a match somewhere.
  if (marker.empty() || text.find(marker) == std::string::npos) return 0;
  std::string out;
  out.reserve(text.size() + replacement.size());
  const int count = AppendReplacingMarker(out, text, marker, replacement);
  text = std::move(out);
  return count;
}

int CountCrLf(std::string_view text) {
  int n = 0;
  // Written as i + 1 because size() - 1 would wrap on an empty text.
  for (std::size_t i = 0; i + 1 < text.size(); ++i)
    if (text[i] == '\r' && text[i + 1] == '\n') ++n;
  return n;
}

int CountCrLfAligned(std::string_view text) {
  int n = 0;
  for (std::size_t i = 0; i < text.size(); i += Cp932CharLength(text, i))
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++n;
  return n;
}

std::string ToFullWidthNumber(int number, bool fullWidth) {
  // Only the low 16 bits count: 40000 becomes -25536. Held as an int, so the absolute value of
  // -32768 still fits.
  const int value = static_cast<std::int16_t>(number);
  const std::string digits = std::to_string(std::abs(value));
  std::string out;
  if (fullWidth) {
    for (char d : digits) {
      out += static_cast<char>(0x82);
      // Full-width 0 is 0x82 0x4F, so the digit 7 gives 0x82 0x56.
      out += static_cast<char>(0x4F + (d - '0'));
    }
    return out;
  }
  out = (value < 0 ? "-" : "") + digits;
  // 5 becomes " 5" and -12 becomes " -12", while -5 fills two bytes already.
  if (out.size() % 2 != 0) out.insert(out.begin(), ' ');
  return out;
}

int CheckFullWidthText(const char* text, int byteCount) {
  if (byteCount < 0 || byteCount % 2 != 0) return -1;
  for (int i = 0; i < byteCount; i += 2) {
    const unsigned lead = static_cast<unsigned char>(text[i]);
    const unsigned trail = static_cast<unsigned char>(text[i + 1]);
    if (!IsCp932Lead(static_cast<unsigned char>(lead))) return -1;
    if (!((trail >= 0x40 && trail <= 0x7E) || (trail >= 0x80 && trail <= 0xFC))) return -1;
    const unsigned code = lead * 256 + trail;
    // The ranges leave gaps: 0x9873 to 0x989E and codes above 0xEAA4 give -1. The bytes 0x87 0x40
    // make 0x8740, which is below 0x889F and passes.
    const bool nonKanji = code < 0x889F;
    const bool level1 = code >= 0x889F && code <= 0x9872;
    const bool level2 = code >= 0x989F && code <= 0xEAA4;
    if (!nonKanji && !level1 && !level2) return -1;
  }
  return 0;
}
