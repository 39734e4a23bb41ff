/*
 * Checks a global list of dated text notes and the byte image made from it. Notes are removed by
 * id but fetched by position, so the two must not be mixed up. The image is read through a
 * ByteReader, and the caller has to check that it ended at the last byte. The list outlives a test
 * and is therefore cleared after each one.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "world/notes/MapNotes.h"
#include "world/records/GameHeader.h"

namespace {

class MapNotesTest : public ::testing::Test {
 protected:
  void TearDown() override { ClearMapNotes(); }
};

TEST_F(MapNotesTest, IdsStayUniqueAfterRemoveAndAdd) {
  g_GameHeader.year = 1203;
  g_GameHeader.month = 4;
  g_GameHeader.day = 15;
  EXPECT_EQ(MakeMapNote(7, 5, "a"), 0);
  EXPECT_EQ(MakeMapNote(7, 6, "b"), 1);
  EXPECT_EQ(MakeMapNote(8, 5, "c"), 2);
  RemoveMapNote(0);
  EXPECT_EQ(g_MapNotes.count, 2);  // the counter counts the notes
  // The new id follows the highest one held, 2 + 1. Using the count, which is 2 here, would repeat
  // the id of note "c".
  EXPECT_EQ(MakeMapNote(9, 5, "d"), 3);
  RemoveMapNote(3);
  RemoveMapNote(1);
  // Only id 2 is left, so 3 is given out again: ids are unique among the notes held, not over
  // time.
  EXPECT_EQ(MakeMapNote(9, 6, "e"), 3);
  // A delete names exactly one note.
  RemoveMapNote(2);
  EXPECT_EQ(HasMapNote(8, 5), 0);
  EXPECT_EQ(HasMapNote(9, 6), 1);
  RemoveMapNote(42);  // not held: nothing happens
  EXPECT_EQ(g_MapNotes.count, 1);
  const MapNote* note = nullptr;
  ASSERT_EQ(GetMapNote(0, &note), 1);
  EXPECT_EQ(note->year, 1203);
  EXPECT_EQ(note->day, 15);
  EXPECT_EQ(std::string(note->text.data()), "e");
  EXPECT_EQ(GetMapNote(1, &note), 0);
}

TEST_F(MapNotesTest, ListImageRoundTripsWithAFullText) {
  const std::string full(400, 'x');
  MakeMapNote(1, 5, full.c_str());
  MakeMapNote(255, 7, "");
  g_MapNotes.current = 1;
  std::vector<std::uint8_t> image;
  ASSERT_TRUE(WriteMapNoteListImage(g_MapNotes, image));
  // Texts are stored with their terminator, so they take 400 + 1 and 0 + 1 bytes.
  EXPECT_EQ(image.size(), 8 + MapNoteFixedSize + 401 + MapNoteFixedSize + 1);
  MapNoteList read;
  ByteReader in(image.data(), image.size());
  ASSERT_TRUE(ReadMapNoteListImage(in, read));
  EXPECT_TRUE(in.AtEnd());
  ASSERT_EQ(read.notes.size(), 2u);
  EXPECT_EQ(std::string(read.notes[0].text.data()), full);
  EXPECT_EQ(read.notes[1].key, 255);
  std::vector<std::uint8_t> again;
  ASSERT_TRUE(WriteMapNoteListImage(read, again));
  EXPECT_EQ(again, image);
}

TEST_F(MapNotesTest, BadImagesAreRefused) {
  MakeMapNote(1, 5, "abc");
  std::vector<std::uint8_t> good;
  ASSERT_TRUE(WriteMapNoteListImage(g_MapNotes, good));
  auto patched = [&](std::size_t at, const void* v, std::size_t n) {
    std::vector<std::uint8_t> b = good;
    std::memcpy(b.data() + at, v, n);
    return b;
  };
  const std::int32_t negative = -1, huge = 0x7fffffff;
  const std::int16_t zeroLength = 0, longLength = 200;
  const char notNul = 'z';
  // The text length lies 12 bytes into the first note, behind the 8-byte head. It counts the
  // terminator, so even an empty text has length 1 and 0 is refused.
  const std::size_t lengthAt = 8 + 12;
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  } cases[] = {
      {"short", std::vector<std::uint8_t>(good.begin(), good.begin() + 5)},
      {"negative count", patched(0, &negative, 4)},
      {"overlong count", patched(0, &huge, 4)},
      {"zero length", patched(lengthAt, &zeroLength, 2)},
      {"length past the end", patched(lengthAt, &longLength, 2)},
      {"unterminated", patched(good.size() - 1, &notNul, 1)},
      {"cut text", std::vector<std::uint8_t>(good.begin(), good.end() - 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MapNoteList read;
    ByteReader in(c.bytes.data(), c.bytes.size());
    EXPECT_FALSE(ReadMapNoteListImage(in, read) && in.AtEnd());
  }
}

}  // namespace
