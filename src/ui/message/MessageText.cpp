#include "ui/message/MessageText.h"

#include <cstring>

#include "engine/text/TextStore.h"

const MessageSizeClass MessageSizes[MessageSizeCount + 1] = {
    {0, 0, 0, 0, 0},
    {2, 20, 2, 16, 16},
    {1, 40, 2, 16, 16},
    {0, 58, 5, 16, 16},
    {0, 46, 5, 112, 16},  // the left 96 pixels are left for the caller's picture
};

namespace {

// The positions where each counted line ends (the CR of its pair), found as
// the window has always found them: each search for the next pair starts
// three bytes after the CR of the last one, so a pair that follows another
// at once stays inside the next line.
template <typename OnPair>
void ForEachLineEnd(std::string_view text, OnPair&& onPair) {
  std::size_t from = 0;
  while (from < text.size()) {
    const std::size_t at = text.find("\r\n", from);
    if (at == std::string_view::npos || at + 2 >= text.size()) return;  // none, or the pair ends the text
    onPair(at);
    from = at + 3;
  }
}

}  // namespace

std::string WrapMessageText(std::string_view text, int effectiveSize) {
  if (effectiveSize < 1 || effectiveSize > MessageSizeCount) effectiveSize = 3;
  char* copy = new char[text.size() + 1];
  std::memcpy(copy, text.data(), text.size());
  copy[text.size()] = '\0';
  WrapText(&copy, MessageSizes[effectiveSize].lineBytes);
  std::string wrapped(copy);
  delete[] copy;
  return wrapped;
}

int CountTextLines(std::string_view text) {
  int lines = 1;
  std::size_t last = std::string_view::npos;
  ForEachLineEnd(text, [&](std::size_t at) {
    ++lines;
    last = at;
  });
  // A counted pair followed only by another pair: the text ends in a blank line.
  if (last != std::string_view::npos && last + 4 == text.size() && text.substr(last + 2) == "\r\n") --lines;
  return lines;
}

int EffectiveMessageSize(std::string_view text, int size) {
  if (size >= 1 && size <= MessageSizeCount) return size;
  const int chosen = text.size() <= 40 ? 1 : text.size() <= 80 ? 2 : 3;
  if (chosen < 3 && CountTextLines(WrapMessageText(text, chosen)) >= 3) return chosen + 1;
  return chosen;
}

int MessagePageCount(std::string_view text, int size) {
  const int effective = EffectiveMessageSize(text, size);
  const int lines = CountTextLines(WrapMessageText(text, effective));
  const int perPage = MessageSizes[effective].linesPerPage;
  return lines <= perPage ? 1 : (lines + perPage - 1) / perPage;
}

std::string MessagePageText(std::string_view text, int size, int page) {
  const int effective = EffectiveMessageSize(text, size);
  const std::string wrapped = WrapMessageText(text, effective);
  const std::string_view all(wrapped);
  const int perPage = MessageSizes[effective].linesPerPage;
  if (page < 1) return {};
  const int firstLine = (page - 1) * perPage + 1;
  const int lastLine = page * perPage;
  std::size_t begin = firstLine == 1 ? 0 : std::string_view::npos;
  std::size_t end = all.size();
  int line = 1;  // the line that the next pair ends
  bool ended = false;
  ForEachLineEnd(all, [&](std::size_t at) {
    if (ended) return;
    if (line == lastLine) {
      end = at;
      ended = true;
    }
    ++line;
    if (line == firstLine) begin = at + 2;
  });
  if (begin == std::string_view::npos || begin > end) return {};
  return std::string(all.substr(begin, end - begin));
}
