#include "shell/books/BookData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "edition/Edition.h"
#include "world/state/SeenBits.h"
#include "SampleData.h"
#include "SampleEvents.h"
#include "support/TempFolder.h"

namespace {

std::vector<std::uint8_t> Records(std::size_t size, int n) { return std::vector<std::uint8_t>(size * n, 0); }

TEST(BookData, EntriesAreReadFieldByFieldWithinTheirFields) {
  std::vector<std::uint8_t> file = Records(BookEntrySize, 3);
  std::uint8_t* r = file.data() + BookEntrySize;  // record 1
  const std::string name = "鏡の魔物";
  std::copy(name.begin(), name.end(), r + BookNameAt);
  r[BookTemplateAt] = 120;
  r[BookNumberAt] = 0x2c;  // 300
  r[BookNumberAt + 1] = 0x01;
  // A place text without a terminator stops at the end of its field.
  std::fill(r + BookFoundAt, r + BookFoundAt + BookPlaceSize, 'F');
  std::fill(r + BookHabitsAt, r + BookHabitsAt + 3, 'H');
  std::fill(r + BookLinesAt + 4 * BookLineSize, r + BookLinesAt + 5 * BookLineSize, 'L');

  BookBuffer buffer;
  AllocBookEntries(buffer, 2);
  ASSERT_EQ(ParseBookRecords(buffer, file.data(), file.size(), 2, 1), 1);
  const BookEntry e = BookEntryAt(buffer, 0);
  EXPECT_EQ(e.name, name);
  EXPECT_EQ(e.templateNumber, 120);
  EXPECT_EQ(e.entryNumber, 300);
  EXPECT_EQ(e.found, std::string(BookPlaceSize, 'F'));
  EXPECT_EQ(e.habits, "HHH");
  EXPECT_EQ(e.lines[0], "");
  EXPECT_EQ(e.lines[4], std::string(BookLineSize, 'L'));
  // Record 2 of the file is empty; an index outside the buffer reads as empty.
  EXPECT_EQ(BookEntryAt(buffer, 1).name, "");
  EXPECT_EQ(BookEntryAt(buffer, 2).templateNumber, -1);
  EXPECT_EQ(BookEntryAt(buffer, -1).name, "");
  FreeByteBuffer(buffer);
  EXPECT_EQ(BookEntryAt(buffer, 0).templateNumber, -1);
}

TEST(BookData, FootprintKindsAreSignedAndShortFilesLeaveTheBufferZero) {
  std::vector<std::uint8_t> file = Records(FootprintEntrySize, 1);
  std::uint8_t* kinds = file.data() + FootprintKindsAt;
  kinds[0] = 88;
  for (int k = 1; k < FootprintKindCount; ++k) kinds[2 * k] = kinds[2 * k + 1] = 0xff;
  BookBuffer buffer;
  AllocFootprintEntries(buffer, 1);
  ASSERT_EQ(ParseBookRecords(buffer, file.data(), file.size(), 1, 0), 1);
  const FootprintEntry e = FootprintEntryAt(buffer, 0);
  EXPECT_EQ(e.kinds[0], 88);
  EXPECT_EQ(e.kinds[4], -1);

  // One byte short, a count past the buffer or a first record past the file:
  // nothing is read and the buffer stays zero.
  file[FootprintTitleAt] = 'T';
  AllocFootprintEntries(buffer, 2);
  EXPECT_EQ(ParseBookRecords(buffer, file.data(), file.size() - 1, 1, 0), 0);
  EXPECT_EQ(ParseBookRecords(buffer, file.data(), file.size(), 3, 0), 0);
  EXPECT_EQ(ParseBookRecords(buffer, file.data(), file.size(), 1, 1), 0);
  EXPECT_EQ(FootprintEntryAt(buffer, 0).title, "");
}

// The sample folder's books: the entries the sources list, the special
// templates among them, nothing past them.
TEST(BookData, SampleBooksHoldTheirListedEntries) {
  TempFolder folder;
  SampleTarget target;
  target.deluxe = IsDeluxe;
  target.out = folder.Path().string();
  target.sourceDir = std::string(ORV_TEST_SOURCE_DIR) + "/tools/sample-data";
  ASSERT_TRUE(WriteSampleBooks(target));
  BookBuffer books;
  AllocBookEntries(books, BookEntryCount);
  ASSERT_EQ(ReadBookEntries(books, BookEntryCount, 0), 1);
  int named = 0;
  bool special[2] = {};
  for (int i = 0; i < BookEntryCount; ++i) {
    const BookEntry e = BookEntryAt(books, i);
    if (e.name.empty()) continue;
    ++named;
    if (e.templateNumber == SpecialSeenTemplateA) special[0] = true;
    if (e.templateNumber == SpecialSeenTemplateB) special[1] = true;
  }
  EXPECT_GE(named, 10);
  EXPECT_TRUE(special[0] && special[1]);
  EXPECT_EQ(ReadBookEntries(books, BookEntryCount, 1), 0);  // one record past the file

  BookBuffer footprints;
  AllocFootprintEntries(footprints, FootprintEntryCount);
  ASSERT_EQ(ReadFootprintEntries(footprints, FootprintEntryCount, 0), 1);
  const FootprintEntry ring = FootprintEntryAt(footprints, 12);
  EXPECT_EQ(ring.title, "落とした指輪");
  EXPECT_EQ(ring.kinds[2], -1);
  EXPECT_EQ(FootprintEntryAt(footprints, 13).title, "");
  // Every authored quest has its footprint, titled and with a line.
  for (const SampleQuest& q : ReadSampleQuests(target.sourceDir)) {
    const FootprintEntry e = FootprintEntryAt(footprints, q.Number);
    EXPECT_EQ(e.title, q.FootprintTitle) << q.File;
    EXPECT_NE(e.lines[0], "") << q.File;
  }
}

}  // namespace
