#pragma once
// The one writer of every composed story text: a run of two-byte units in a
// caller's buffer. It never writes past the buffer, never leaves half a
// character, and keeps the text terminated by a zero unit after every step.
// When a piece does not fit, the whole units that fit are written and the
// rest is dropped; once a fragment meets a zero (a missing or short story
// file) the text ends there and later pieces are dropped too.

#include <cstddef>
#include <cstdint>
#include <string_view>

class StoryWriter {
 public:
  // The text may use (size - 2) bytes rounded down to whole units, so that a
  // terminating zero unit always fits. A null buffer or one under 2 bytes
  // takes nothing.
  StoryWriter(char* buffer, std::size_t size);

  // Position in two-byte characters, and in bytes.
  int Chars() const { return static_cast<int>(bytes_ / 2); }
  std::size_t Bytes() const { return bytes_; }
  bool Ended() const { return ended_; }
  // True when a piece was cut because the buffer was full.
  bool Overflowed() const { return overflowed_; }

  // "　", CR LF, and a new paragraph (CR LF then "　").
  void Space();
  void CrLf();
  void Paragraph();
  // A text compiled into the program (code page 932). Answers the
  // characters written.
  int Text(std::string_view text);
  // `length` characters from character `index` of a story-text image of
  // `sourceBytes` bytes; characters past the image read as zero. A unit with
  // a zero byte ends the text. Answers the characters written.
  int Fragment(const std::uint8_t* source, std::size_t sourceBytes, int index, int length);
  // A name copied whole; then, for an overlapping insert, the position goes
  // back `overlap` characters so the next piece writes over the name's end,
  // never before the name's start. Answers the name's length in characters.
  int Name(std::string_view name, int overlap = 0);
  // Goes back n characters, never before `floorChars`.
  void BackUp(int n, int floorChars = 0);

 private:
  // Appends one unit; false when it does not fit (or the text has ended).
  bool Put(char a, char b);
  void Terminate();

  char* buffer_;
  std::size_t limit_;
  std::size_t bytes_ = 0;
  bool ended_ = false;
  bool overflowed_ = false;
};
