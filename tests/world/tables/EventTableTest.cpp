// The "Event.dat" reader: variable-length records whose text lengths come
// from the file and are never trusted beyond the bytes the file still holds.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "edition/Edition.h"
#include "support/TempFolder.h"
#include "world/tables/EventTable.h"

namespace {

// Builds event files byte by byte in memory, writes them to a temporary folder under the data
// directory of the edition in use, and checks what the reader makes of them. EncodeRecord lays out
// one record, EncodeFile joins several, and the tests then cut or patch the bytes. Records are
// read into the global Events, so each round runs AllocEvents, ReadEvents, lookups through
// GetEvent, then FreeEvents. ReadEvents is expected to give 1 for a complete file and 0 for a
// short or missing one, with the whole records before the break kept.
const std::string EventPath = std::string(IsDeluxe ? "Data_p/" : "Data/") + "Event.dat";

struct PageText {
  // The defaults let a test name just what matters: {"x"} is a page with a first text, a clear
  // flag and a second length of 0.
  PageText(std::string f = "", bool h = false, std::string s = "", std::uint32_t n = 0xffffffff)
      : first(std::move(f)), hasSecond(h), second(std::move(s)), secondLength(n) {}
  std::string first;
  bool hasSecond;
  std::string second;
  std::uint32_t secondLength;  // stored length; 0xffffffff: second.size()
};

void Put(std::string& out, const void* p, std::size_t n) { out.append(static_cast<const char*>(p), n); }

// One record as the file stores it; pages beyond `pages` are empty.
std::string EncodeRecord(int number, const std::vector<PageText>& pages) {
  std::string out;
  EventHead head{};
  head.StartConditionKind = 255;
  head.HintMessage = std::uint16_t(number);
  head.PageCount = std::uint8_t(pages.size());
  // Heads go out as raw memory, so the structs must match the file's layout without padding: 12
  // bytes here, 54 for a page head.
  Put(out, &head, sizeof head);
  for (int p = 0; p < EventPageCount; ++p) {
    const PageText text = p < int(pages.size()) ? pages[p] : PageText{};
    EventPageHead ph{};
    ph.LevelCode = std::uint16_t(p + 1);
    ph.FirstLength = std::uint32_t(text.first.size());
    ph.HasSecondScript = text.hasSecond ? 1 : 0;
    // Stored even when the flag is clear, though no text follows then: {"z", false, "ignored", 7}
    // writes 7 and no bytes for it. A reader that obeyed the length would swallow the page's
    // value.
    ph.SecondLength = text.secondLength != 0xffffffff ? text.secondLength : std::uint32_t(text.second.size());
    Put(out, &ph, sizeof ph);
    out += text.first;
    if (text.hasSecond) out += text.second;
    // Wraps at 16 bits: record 66, page 0 gives 66000, stored as 464.
    const std::uint16_t value = std::uint16_t(1000 * number + p);
    Put(out, &value, 2);
  }
  out += std::string("TAIL", 4);
  return out;
}

std::string EncodeFile(int count) {
  std::string out;
  // The number fills fixed-width fields, so these records are all equally long and a multiple of
  // one record's size is a record boundary.
  for (int i = 0; i < count; ++i) out += EncodeRecord(i, {{"page one", true, "second"}, {"x"}});
  return out;
}

TEST(EventTable, ReadsWholeFileWithTerminatedTexts) {
  TempFolder folder;
  std::string file =
      EncodeRecord(0, {{"abc"}, {"", true, "only second"}, {"", true, "", 0}, {"z", false, "ignored", 7}});
  // An empty page (both lengths 0, flag clear) takes 54 + 2 bytes.
  EXPECT_EQ(EncodeRecord(1, {}).size(), 12 + 16 * 56 + 4u);
  for (int i = 1; i < EventCount; ++i) file += EncodeRecord(i, {{"page one", true, "second"}});
  folder.Write(EventPath, file);

  AllocEvents(EventCount);
  ASSERT_EQ(ReadEvents(&Events, EventCount), 1);
  const EventRecord* e = GetEvent(0);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->Head.PageCount, 4);
  EXPECT_STREQ(e->Pages[0].FirstScript, "abc");
  EXPECT_EQ(e->Pages[0].SecondScript, nullptr);
  EXPECT_EQ(e->Pages[1].FirstScript, nullptr);
  EXPECT_STREQ(e->Pages[1].SecondScript, "only second");
  // A set flag with length 0 gives no second text.
  EXPECT_EQ(e->Pages[2].SecondScript, nullptr);
  // With the flag clear the second length is not read, nor any text for it.
  EXPECT_STREQ(e->Pages[3].FirstScript, "z");
  EXPECT_EQ(e->Pages[3].SecondScript, nullptr);
  EXPECT_EQ(e->Pages[3].Value, 3);
  EXPECT_EQ(std::memcmp(e->Tail, "TAIL", 4), 0);
  const EventRecord* last = GetEvent(EventCount - 1);
  EXPECT_EQ(int(last->Head.HintMessage), EventCount - 1);
  EXPECT_STREQ(last->Pages[0].SecondScript, "second");
  EXPECT_EQ(last->Pages[15].Value, (1000 * (EventCount - 1) + 15) & 0xffff);
  EXPECT_EQ(GetEvent(EventCount), nullptr);
  EXPECT_EQ(GetEvent(-1), nullptr);
  FreeEvents();
  EXPECT_EQ(GetEvent(0), nullptr);
}

TEST(EventTable, ShortOrMissingFileKeepsOnlyWholeRecords) {
  TempFolder folder;
  const std::string whole = EncodeFile(EventCount);
  const std::size_t recordSize = EncodeFile(1).size();

  struct Case {
    const char* what;
    std::size_t size;
    int wholeRecords;
  };
  // The third size cuts record 7 after its head (12), its first page head (54) and 3 of the 8
  // bytes of "page one".
  const Case cases[] = {
      {"one byte short", whole.size() - 1, EventCount - 1},
      {"ends inside record 150", 150 * recordSize + 100, 150},
      {"ends inside a text", 7 * recordSize + 12 + 54 + 3, 7},
      {"empty", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    folder.Write(EventPath, whole.substr(0, c.size));
    AllocEvents(EventCount);
    EXPECT_EQ(ReadEvents(&Events, EventCount), 0);
    for (int i : {0, c.wholeRecords - 1}) {
      // An empty file has no whole record: the indexes are 0 and -1, and both are skipped.
      if (i < 0 || i >= c.wholeRecords) continue;
      EXPECT_STREQ(GetEvent(i)->Pages[0].FirstScript, "page one") << i;
    }
    // The record cut short and those after it are empty.
    for (int i : {c.wholeRecords, EventCount - 1}) {
      const EventRecord* e = GetEvent(i);
      EXPECT_EQ(e->Head.PageCount, 0) << i;
      EXPECT_EQ(e->Pages[0].FirstScript, nullptr) << i;
      // The conversion hands EXPECT_EQ, which takes references, a copy: the field lies at offset
      // 46 of the page head, not a multiple of four.
      EXPECT_EQ(std::uint32_t(e->Pages[0].Head.FirstLength), 0u) << i;
    }
    FreeEvents();
  }

  std::filesystem::remove(folder.Path() / EventPath);
  AllocEvents(EventCount);
  EXPECT_EQ(ReadEvents(&Events, EventCount), 0);
  EXPECT_EQ(GetEvent(0)->Pages[0].FirstScript, nullptr);
  FreeEvents();
}

TEST(EventTable, TextLengthRunningPastTheEndOfTheFileIsRefused) {
  TempFolder folder;
  for (bool second : {false, true}) {
    SCOPED_TRACE(second ? "second text" : "first text");
    std::string file = EncodeRecord(0, {{"ok"}});
    std::string bad = EncodeRecord(1, {{"abc", second, "def"}});
    // Claim a huge length: the file ends long before it.
    const std::size_t lengthAt = 12 + (second ? 50 : 46);
    // Adding as little as 16 to this wraps a 32-bit sum to 0, so a bounds check must not rely on
    // such an addition.
    const std::uint32_t huge = 0xfffffff0u;
    // Patched into the bytes because PageText can override the second length but not the first.
    std::memcpy(&bad[lengthAt], &huge, 4);
    file += bad;
    folder.Write(EventPath, file);
    AllocEvents(EventCount);
    EXPECT_EQ(ReadEvents(&Events, EventCount), 0);
    EXPECT_STREQ(GetEvent(0)->Pages[0].FirstScript, "ok");
    // Holds for the second text too, where "abc" itself was complete: a record that fails midway
    // keeps none of its texts.
    EXPECT_EQ(GetEvent(1)->Pages[0].FirstScript, nullptr);
    EXPECT_EQ(GetEvent(1)->Pages[0].SecondScript, nullptr);
    FreeEvents();
  }
}

TEST(EventTable, PageCountNeverExceedsTheSixteenPages) {
  TempFolder folder;
  std::string file;
  for (int i = 0; i < EventCount; ++i) file += EncodeRecord(i, {});
  // Byte 11 is record 0's PageCount, the last byte of its head. The read still succeeds, with 200
  // lowered to EventPageCount.
  file[11] = char(200);
  folder.Write(EventPath, file);
  AllocEvents(EventCount);
  ASSERT_EQ(ReadEvents(&Events, EventCount), 1);
  EXPECT_EQ(GetEvent(0)->Head.PageCount, EventPageCount);
  FreeEvents();
}

}  // namespace
