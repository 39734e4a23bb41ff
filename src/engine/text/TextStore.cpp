/*
 * Keeps zero-terminated copies of byte strings in one shared list and wraps heap strings to a byte
 * width. The node returned when a text is added is the handle for removing it, and the store owns
 * the entry and its bytes until then. Wrapping does not touch the list: it builds a new string and
 * swaps it into the caller's pointer.
 */
#include "engine/text/TextStore.h"

#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "engine/text/LineBreaks.h"

PtrList& TextStore() {
  static PtrList store;
  return store;
}

PtrListNode* AddStoredText(int id, const char* bytes, int count, int value1, int value2) {
  if (count < 0 || (bytes == nullptr && count > 0)) return nullptr;
  auto* entry = new (std::nothrow) StoredText;
  char* copy = new (std::nothrow) char[static_cast<std::size_t>(count) + 1];
  if (entry == nullptr || copy == nullptr) {
    delete entry;
    delete[] copy;
    return nullptr;
  }
  if (count > 0) std::memcpy(copy, bytes, static_cast<std::size_t>(count));
  copy[count] = '\0';
  entry->id = id;
  entry->countPlusOne = count + 1;
  entry->bytes = copy;
  entry->value1 = value1;
  entry->value2 = value2;
  PtrListNode* node = nullptr;
  if (!PtrListAppend(TextStore(), entry, &node)) {
    delete[] copy;
    delete entry;
    return nullptr;
  }
  return node;
}

void RemoveStoredText(PtrListNode* node) {
  // The membership test comes before the node is read, so a node that is not in the store is
  // ignored.
  if (node == nullptr || !PtrListContains(TextStore(), node)) return;
  auto* entry = static_cast<StoredText*>(node->item);
  delete[] entry->bytes;
  delete entry;
  PtrListRemove(TextStore(), node);
}

void ClearTextStore() {
  while (TextStore().head != nullptr) RemoveStoredText(TextStore().head);
}

void WrapText(char** place, int width) {
  if (place == nullptr || *place == nullptr || width <= 0) return;
  const std::string_view text(*place);
  const std::size_t length = text.size();
  std::string out;
  out.reserve(length + 2 * (length / static_cast<std::size_t>(width) + 1) + 2);
  int inLine = 0;
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < length;) {
    if (text[i] == '\r' && i + 1 < length && text[i + 1] == '\n') {
      out += "\r\n";
      i += 2;
      inLine = 0;
      lineStart = i;
      continue;
    }
    out += text[i++];
    if (++inLine == width) {
      // The line ends here, unless a character would be cut or the next
      // line would start with a closing mark.
      const std::size_t next = NextLineStart(text, lineStart, i);
      // The break may lie on either side of i. With two-byte characters and width 3, i is 3 and
      // next is 2: the half character already copied is dropped and read again on the next line.
      if (next > i) out.append(text.substr(i, next - i));
      else out.resize(out.size() - (i - next));
      i = next;
      out += "\r\n";
      // The text's own CR LF right after a full line is skipped, or it would add an empty line.
      if (i + 1 < length && text[i] == '\r' && text[i + 1] == '\n') i += 2;
      inLine = 0;
      lineStart = i;
    }
  }
  char* wrapped = new char[out.size() + 1];
  std::memcpy(wrapped, out.c_str(), out.size() + 1);
  delete[] *place;
  *place = wrapped;
}
