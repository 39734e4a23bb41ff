#include "engine/text/LineBreaks.h"

#include "engine/text/Cp932Chars.h"

namespace {

// The full-width characters that never begin a line, and the ASCII ones.
constexpr std::string_view kBannedWide =
    "、。，．・：；？！゛゜ヽヾゝゞ々ー）］｝」』】〕〉》’”…‥"
    "ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ";
constexpr std::string_view kBannedNarrow = ")]},.!?:;";
// The opening brackets, which never end a line.
constexpr std::string_view kOpeningWide = "（［｛「『【〔〈《‘“";
constexpr std::string_view kOpeningNarrow = "([{";

bool IsAmong(std::string_view text, std::size_t at, std::string_view wide, std::string_view narrow) {
  if (at >= text.size()) return false;
  if (Cp932CharLength(text, at) == 1) return narrow.find(text[at]) != std::string_view::npos;
  for (std::size_t k = 0; k + 1 < wide.size(); k += 2)
    if (wide[k] == text[at] && wide[k + 1] == text[at + 1]) return true;
  return false;
}

bool IsOpeningBracket(std::string_view text, std::size_t at) { return IsAmong(text, at, kOpeningWide, kOpeningNarrow); }

}  // namespace

bool IsLineStartBanned(std::string_view text, std::size_t at) { return IsAmong(text, at, kBannedWide, kBannedNarrow); }

std::size_t NextLineStart(std::string_view text, std::size_t lineStart, std::size_t at) {
  if (at <= lineStart || at >= text.size()) return at;
  // The starts of the line's whole characters, the last one included; `end`
  // begins the first character that is not wholly in the line (`at`, or one
  // cut there).
  std::size_t starts[2] = {std::string_view::npos, std::string_view::npos};
  std::size_t end = lineStart;
  while (end + Cp932CharLength(text, end) <= at) {
    starts[0] = starts[1];
    starts[1] = end;
    end += Cp932CharLength(text, end);
  }
  if (end == lineStart) return at;  // a line narrower than one character
  const auto breaksWell = [&](std::size_t next, std::size_t last) {
    return !IsLineStartBanned(text, next) && (last == std::string_view::npos || !IsOpeningBracket(text, last));
  };
  if (breaksWell(end, starts[1])) return end;
  // One mark alone hangs at the end of the full line, in the room every text
  // window keeps to its right for one character.
  const std::size_t after = end + Cp932CharLength(text, end);
  if (IsLineStartBanned(text, end) && !IsLineStartBanned(text, after) && !IsOpeningBracket(text, starts[1]))
    return after;
  // Otherwise the break moves back to the last place where the next line
  // does not start with a mark and this one does not end with an opening
  // bracket: the marks (and a bracket) go down with the character before
  // them. A line made of marks alone keeps its width.
  std::size_t last = lineStart;  // the character before `p`
  std::size_t best = std::string_view::npos;
  for (std::size_t p = lineStart + Cp932CharLength(text, lineStart); p < end; p += Cp932CharLength(text, p)) {
    if (breaksWell(p, last)) best = p;
    last = p;
  }
  return best != std::string_view::npos ? best : end;
}

std::string WrapOnCharacters(std::string_view text, std::size_t width) {
  std::string out;
  out.reserve(text.size() + text.size() / (width > 0 ? width : 1) * 2 + 2);
  std::size_t inLine = 0, lineStart = 0;
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == '\r' || text[i] == '\n') {
      out += text[i];
      if (text[i] == '\n') {
        inLine = 0;
        lineStart = i + 1;
      }
      ++i;
      continue;
    }
    const std::size_t n = Cp932CharLength(text, i);
    if (inLine > 0 && inLine + n > width) {
      const std::size_t next = NextLineStart(text, lineStart, i);
      if (next > i) out.append(text.substr(i, next - i));
      else out.resize(out.size() - (i - next));
      i = next;
      inLine = 0;
      lineStart = i;
      // A hung mark that ends the text or its line needs no break of its own.
      if (i < text.size() && text[i] != '\r' && text[i] != '\n') out += "\r\n";
      continue;
    }
    out.append(text.substr(i, n));
    inLine += n;
    i += n;
  }
  return out;
}
