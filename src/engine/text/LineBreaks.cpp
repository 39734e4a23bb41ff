#include "engine/text/LineBreaks.h"

#include "engine/text/Cp932Chars.h"

namespace {

// The full-width characters that never begin a line, and the ASCII ones.
constexpr std::string_view kBannedWide =
    "、。，．・：；？！゛゜ヽヾゝゞ々ー）］｝」』】〕〉》’”"
    "ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ";
constexpr std::string_view kBannedNarrow = ")]},.!?:;";

}  // namespace

bool IsLineStartBanned(std::string_view text, std::size_t at) {
  if (at >= text.size()) return false;
  if (Cp932CharLength(text, at) == 1) return kBannedNarrow.find(text[at]) != std::string_view::npos;
  for (std::size_t k = 0; k + 1 < kBannedWide.size(); k += 2)
    if (kBannedWide[k] == text[at] && kBannedWide[k + 1] == text[at + 1]) return true;
  return false;
}

std::size_t NextLineStart(std::string_view text, std::size_t lineStart, std::size_t at) {
  if (at <= lineStart || at >= text.size()) return at;
  // The line's whole characters: `before` begins the last of them, `end`
  // the first that is not wholly in the line (`at`, or one cut there).
  std::size_t before = std::string_view::npos, end = lineStart;
  while (end + Cp932CharLength(text, end) <= at) {
    before = end;
    end += Cp932CharLength(text, end);
  }
  if (end == lineStart) return at;  // a line narrower than one character
  if (!IsLineStartBanned(text, end)) return end;
  const std::size_t after = end + Cp932CharLength(text, end);
  if (!IsLineStartBanned(text, after)) return after;  // the mark hangs
  if (before != std::string_view::npos && before > lineStart && !IsLineStartBanned(text, before)) return before;
  return end;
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
