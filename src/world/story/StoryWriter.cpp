/*
 * Packs composed text into a caller's buffer as two-byte units, all of them appended by Put, which
 * is the one place that checks for room. Put does not terminate the text, so each routine that
 * appends ends in Terminate or in another routine that does. The position bytes_ is shared by them
 * all. ended_ stops further writing, while overflowed_ only records a cut, so after a step back a
 * shorter piece can still go in.
 */
#include "world/story/StoryWriter.h"

#include "ui/common/Cp932Text.h"

// Size 7, for example, gives (7 - 2) rounded down to 4: two units in bytes 0-3 and the zero unit
// in bytes 4-5.
StoryWriter::StoryWriter(char* buffer, std::size_t size)
    : buffer_(size >= 2 ? buffer : nullptr), limit_(buffer_ != nullptr ? (size - 2) & ~std::size_t{1} : 0) {
  if (buffer_ == nullptr) ended_ = true;
  Terminate();
}

void StoryWriter::Terminate() {
  if (buffer_ == nullptr) return;
  // limit_ leaves room for the zero unit behind the last full unit.
  buffer_[bytes_] = '\0';
  buffer_[bytes_ + 1] = '\0';
}

bool StoryWriter::Put(char a, char b) {
  if (ended_) return false;
  if (bytes_ + 2 > limit_) {
    overflowed_ = true;
    return false;
  }
  buffer_[bytes_] = a;
  buffer_[bytes_ + 1] = b;
  bytes_ += 2;
  return true;
}

void StoryWriter::Space() {
  Text("　");
}

void StoryWriter::CrLf() {
  Put('\r', '\n');
  Terminate();
}

void StoryWriter::Paragraph() {
  CrLf();
  Space();
}

int StoryWriter::Text(std::string_view text) {
  // Built the same way as a name: whole characters in whole units.
  const std::size_t before = bytes_;
  Name(text, 0);
  return static_cast<int>((bytes_ - before) / 2);
}

int StoryWriter::Fragment(const std::uint8_t* source, std::size_t sourceBytes, int index, int length) {
  if (index < 0 || length <= 0) return 0;
  int written = 0;
  for (int i = 0; i < length && !ended_; ++i) {
    const std::size_t at = (static_cast<std::size_t>(index) + static_cast<std::size_t>(i)) * 2;
    const bool inside = source != nullptr && at + 2 <= sourceBytes;
    const char a = inside ? static_cast<char>(source[at]) : '\0';
    const char b = inside ? static_cast<char>(source[at + 1]) : '\0';
    if (a == '\0' || b == '\0') {
      ended_ = true;
      break;
    }
    if (!Put(a, b)) break;
    ++written;
  }
  Terminate();
  return written;
}

int StoryWriter::Name(std::string_view name, int overlap) {
  const std::size_t start = bytes_;
  int units = 0;
  std::size_t i = 0;
  while (i < name.size() && name[i] != '\0') {
    const std::size_t n = Cp932CharLength(name, i);
    bool put;
    if (n == 2) {
      put = Put(name[i], name[i + 1]);
      i += 2;
    } else if (i + 1 < name.size() && name[i + 1] != '\0' && Cp932CharLength(name, i + 1) == 1) {
      // Two single-byte characters share a unit.
      put = Put(name[i], name[i + 1]);
      i += 2;
    } else {
      // A single-byte character alone is padded with a half-width space so
      // that no unit ever holds half of a two-byte character.
      put = Put(name[i], ' ');
      i += 1;
    }
    if (!put) break;
    ++units;
  }
  Terminate();
  // The floor is the unit position before this name: a name of 3 units written at unit 4 with an
  // overlap of 5 goes back to 4, not to 2.
  if (overlap > 0) BackUp(overlap, static_cast<int>(start / 2));
  return units;
}

void StoryWriter::BackUp(int n, int floorChars) {
  if (n <= 0 || ended_) return;
  const std::size_t floorBytes = static_cast<std::size_t>(floorChars < 0 ? 0 : floorChars) * 2;
  const std::size_t back = static_cast<std::size_t>(n) * 2;
  // Comparing with floorBytes + back keeps the unsigned subtraction from wrapping. A floor ahead
  // of the position leaves it where it is, so the text is not extended over unwritten bytes.
  bytes_ = bytes_ >= floorBytes + back ? bytes_ - back : (floorBytes < bytes_ ? floorBytes : bytes_);
  Terminate();
}
