/*
 * Checks that the event slot table survives being written to a save image and read back, and how
 * the reader treats damaged input. The tests fill the global slots and deck, take an image, change
 * or clear the live state, then read the image and compare. Two kinds of failure are kept apart: a
 * bad value costs only its own slot, while a wrong image size refuses the whole read and leaves
 * the live table alone.
 */
#include "event/save/EventSlotImage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "edition/Edition.h"
#include "event/slots/EventSlot.h"
#include "world/tables/EventTable.h"

namespace {

class EventSlotImageTest : public ::testing::Test {
 protected:
  // The events must be allocated first, since reading an image binds slots to records that
  // GetEvent returns.
  void SetUp() override { AllocEvents(EventCount); }
  void TearDown() override {
    ClearEventSlotTable();
    FreeEvents();
  }
  static std::vector<std::uint8_t> Image() {
    std::vector<std::uint8_t> out;
    WriteEventSlotImage(out);
    return out;
  }
  // The offset counts bytes from the start of the image; memcpy avoids any alignment demand on it.
  static void Put32(std::vector<std::uint8_t>& image, std::size_t at, std::int32_t v) { std::memcpy(&image[at], &v, 4); }
};

TEST_F(EventSlotImageTest, RoundTripKeepsEveryFieldAndRebindsTheEvents) {
  EventSlot& s = SlotAt(1);
  s.EventIndex = 205;
  s.State = SlotUnderWay;
  s.Page = 3;
  s.PendingDraws = 2;
  // A page marker holds event times 1000 plus page, so event 205 on page 3 gives 205003.
  s.PageMarker[2] = {205 * 1000 + 3, 6000, 17, 42, 0};
  std::strcpy(s.EntryNames[2][4], "ABCDEFGHIJKLMNOPQRS");
  s.EventFollowerSlot[0] = {7, 3, 2, {}};
  s.EventFollowerSlot[0].Unit.serial = 99;
  s.EventItemList[0] = {1, 470};
  g_EventSlotRecords[1] = nullptr;
  AppendToDeck(12);
  AppendToDeck(205);
  g_EventSlots.Deck.Level = 7;

  std::vector<std::uint8_t> image = Image();
  ASSERT_EQ(image.size(), static_cast<std::size_t>(EventSlotTableSaveSize));
  std::uint32_t ref;
  std::memcpy(&ref, &image[EventSlotSize + offsetof(EventSlot, EventRef)], 4);
  EXPECT_EQ(ref, 0u);  // no pointer goes to the file

  ClearEventSlotTable();
  // Starts at -1 so that the 0 expected below proves the reader wrote the count.
  int emptied = -1;
  ASSERT_EQ(ReadEventSlotImage(image.data(), image.size(), &emptied), 1);
  EXPECT_EQ(emptied, 0);
  // Writing the restored table again and comparing bytes also covers the saved fields that have no
  // check of their own.
  EXPECT_EQ(Image(), image);
  EXPECT_EQ(g_EventSlotRecords[1], GetEvent(205));
  EXPECT_EQ(g_EventSlotRecords[0], nullptr);
  EXPECT_TRUE(IsEventSlotActive(1));
  EXPECT_TRUE(IsInDeck(205));
  EXPECT_EQ(g_EventSlots.Deck.Level, 7);
  ASSERT_NE(FindEventFollowerUnit(205, 3, 2), nullptr);
  EXPECT_EQ(FindEventFollowerUnit(205, 3, 2)->serial, 99);
  EXPECT_EQ(FindEventFollowerUnit(205, 3, 1), nullptr);
}

TEST_F(EventSlotImageTest, ABadSlotIsEmptiedAndTheOthersKept) {
  SlotAt(0).EventIndex = 4;
  SlotAt(0).State = SlotWaiting;
  SlotAt(2).EventIndex = 280;
  SlotAt(2).State = SlotUnderWay;
  SlotAt(2).Page = 1;
  const std::vector<std::uint8_t> good = Image();
  const std::size_t slot2 = 2 * static_cast<std::size_t>(EventSlotSize);
  struct Damage {
    const char* name;
    std::size_t at;
    std::int32_t value;
    bool byte;
  };
  // The image lies lower than the slot in memory by the relation bytes it
  // leaves out of each unit before the field (UnitImage.h).
  const auto imageAt = [](std::size_t at, std::size_t unitsBefore) {
    return at - unitsBefore * static_cast<std::size_t>(MaxCharaCount - CharaCount);
  };
  // Each case breaks one field of slot 2, which holds event 280. Marker 5001 names event 5
  // instead, and 0x00010002 puts table 2 in the low half and number 1 in the high half.
  const Damage cases[] = {
      {"event 300", 0, 300, false},
      {"state 3", offsetof(EventSlot, State), 3, true},
      {"page 17", offsetof(EventSlot, Page), 17, false},
      {"marker of another event", offsetof(EventSlot, PageMarker), 5 * 1000 + 1, false},
      {"stored unit page 0", imageAt(offsetof(EventSlot, EventUnitStore), 1), 0, false},
      {"lent item of table 2", imageAt(offsetof(EventSlot, EventItemList), 53), 0x00010002, false},
      {"command 5", imageAt(offsetof(EventSlot, EventCommand), 53), 5, false},
  };
  for (const Damage& d : cases) {
    SCOPED_TRACE(d.name);
    std::vector<std::uint8_t> image = good;
    // State is a single byte; a four-byte write would also damage its neighbours and blur which
    // check emptied the slot.
    if (d.byte)
      image[slot2 + d.at] = static_cast<std::uint8_t>(d.value);
    else
      Put32(image, slot2 + d.at, d.value);
    int emptied = 0;
    ASSERT_EQ(ReadEventSlotImage(image.data(), image.size(), &emptied), 1);
    EXPECT_EQ(emptied, 1);
    EXPECT_EQ(SlotAt(2).EventIndex, -1);
    EXPECT_EQ(SlotAt(0).EventIndex, 4);
    EXPECT_EQ(g_EventSlotRecords[0], GetEvent(4));
  }
}

TEST_F(EventSlotImageTest, AnImageOfTheWrongSizeIsRefusedWhole) {
  SlotAt(0).EventIndex = 9;
  std::vector<std::uint8_t> image = Image();
  // The image holds event 9, so finding 10 afterwards shows that neither refused read touched the
  // slot.
  SlotAt(0).EventIndex = 10;
  EXPECT_EQ(ReadEventSlotImage(image.data(), image.size() - 1), 0);
  image.push_back(0);
  EXPECT_EQ(ReadEventSlotImage(image.data(), image.size()), 0);
  EXPECT_EQ(SlotAt(0).EventIndex, 10);
}

TEST_F(EventSlotImageTest, ResetKeepsPendingDrawsAndTheDeckStopsAtSixteen) {
  SlotAt(0).PendingDraws = 3;
  SlotAt(0).EventIndex = 8;
  ResetEventSlot(0);
  EXPECT_EQ(SlotAt(0).PendingDraws, 3);
  EXPECT_EQ(SlotAt(0).EventIndex, -1);
  EXPECT_EQ(SlotAt(0).EventItemList[49].Number, EventItemListEnd);
  // Offers two events more than the deck holds: number 15 is the last one in, and 16 is dropped.
  for (int e = 0; e < EventDeckSize + 2; ++e) AppendToDeck(e);
  EXPECT_TRUE(IsInDeck(EventDeckSize - 1));
  EXPECT_FALSE(IsInDeck(EventDeckSize));
}

}  // namespace
