/*
 * Follows letters from writing through the delivery queue and the arrivals to the player's box,
 * and checks the byte image that stores all of it. A letter is a record known by its serial, and
 * the three lists hold entries that refer to that serial. Passing time moves an entry from the
 * deliveries to the arrivals, where it waits another 800 clock units. The lists and the character
 * table are global, and the writer's state at delivery decides whether a letter comes back.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "edition/Edition.h"
#include "world/records/GameHeader.h"
#include "world/common/GameRandom.h"
#include "world/letters/Letters.h"
#include "world/state/Calendar.h"
#include "world/tables/CharaTable.h"

namespace {

// Fixes the clock at 1000 and one known writer, so that expected clocks are exact. Letters name
// the writer by unit serial 41, while IsLetterInTransitFrom asks by character number 7.
class Letters : public ::testing::Test {
 protected:
  void SetUp() override {
    GameHeader& h = g_GameHeader;
    h.monthsPerYear = 12;
    h.daysPerMonth = 25;
    h.startYear = 300;
    h.startMonth = 1;
    h.startDay = 1;
    h.clock = 1000;
    UpdateDate();
    AllocCharaTable();
    // Character 7 writes the letters; its unit serial is 41.
    CharaRecord* c = GetCharaRecord(7);
    c->unit.serial = 41;
    c->state = CharaPresent;
    c->timeStamp = 0;
  }
  std::int32_t Write(std::int32_t sender = 41) { return CreateLetter(sender, "勇者", "ミラ", "殿", "元気です。"); }
};

TEST_F(Letters, ADelayOfZeroIsDeliveredAtTheNextAdvanceAndArrivesADayLater) {
  const std::int32_t s = Write();
  QueueDelivery(s, 0);
  AdvanceTime(1, 0);
  EXPECT_EQ(BeginDeliveries(), 0);
  ASSERT_EQ(BeginArrivals(), 1);
  EXPECT_EQ(GetArrival(0), s);
  EXPECT_EQ(*GetLetterDeliveryClock(s), 1001);
  const std::int32_t* date = GetLetterDate(s);
  EXPECT_EQ(date[0], g_GameHeader.day);
  EXPECT_EQ(date[1], g_GameHeader.month);
  EXPECT_EQ(date[2], g_GameHeader.year);
  EXPECT_EQ(*GetLetterReturnedFlag(s), 0);
  EXPECT_EQ(FirstArrivedLetter(), -1);
  // An arrival must wait 800 units after its delivery clock: 1001 + 799 is one short, and 1801 is
  // enough.
  AdvanceTime(799, 0);
  EXPECT_EQ(FirstArrivedLetter(), -1);
  AdvanceTime(1, 0);
  EXPECT_EQ(FirstArrivedLetter(), s);
}

TEST_F(Letters, ALetterIsInTransitUntilReceived) {
  EXPECT_EQ(IsLetterInTransitFrom(7), 0);
  const std::int32_t s = Write();
  EXPECT_EQ(IsLetterInTransitFrom(7), 0);  // written, not sent
  QueueDelivery(s, 800);
  EXPECT_EQ(IsLetterInTransitFrom(7), 1);
  EXPECT_EQ(IsLetterInTransitFrom(8), 0);
  UpdateLetters(800);
  EXPECT_EQ(IsLetterInTransitFrom(7), 1);  // now among the arrivals
  RemoveArrival(s);
  EXPECT_EQ(IsLetterInTransitFrom(7), 0);
  EXPECT_EQ(IsLetterInTransitFrom(-1), 0);
}

TEST_F(Letters, DelaysCountDownWithoutWrapping) {
  const std::int32_t s = Write();
  QueueDelivery(s, 1600);
  UpdateLetters(1599);
  EXPECT_EQ(GetDeliveryDelay(0), 1);
  EXPECT_EQ(BeginArrivals(), 0);
  // The step is far larger than the one unit left. A plain 32-bit subtraction, 1 - 0xffffffff,
  // would wrap to 2 and keep the letter queued.
  UpdateLetters(0xffffffffu);
  EXPECT_EQ(BeginDeliveries(), 0);
  ArrivalsTick(0xffffffffu);
  EXPECT_EQ(FirstArrivedLetter(), s);
  // A random delay is two to five days.
  for (int i = 0; i < 20; ++i) QueueDeliveryRandom(s);
  // A day is 800 units, so two to five days are 1600 to 4000. The queue was empty before, so
  // indices 0 to 19 are the twenty new entries, although they name the same letter.
  for (int i = 0; i < 20; ++i) {
    const int d = GetDeliveryDelay(i);
    EXPECT_TRUE(d == 1600 || d == 2400 || d == 3200 || d == 4000) << d;
  }
}

TEST_F(Letters, AWriterWhoHadLeftGetsTheLetterBack) {
  struct Case {
    std::uint8_t state;
    std::uint32_t stamp;  // against the writing clock 1000
    bool returned;
  };
  const Case cases[] = {
      {CharaPresent, 0, false}, {CharaCaptive, 0, false}, {CharaAway, 500, true},
      {CharaEmpty, 0, true},    {CharaGone, 999, true},
      // Left after writing it: the deluxe letter still reaches the writer.
      {CharaAway, 1000, IsStandard},
  };
  // The counter is cleared for each case because the expected value of 1 stands for a single
  // return. Present and captive writers get their letter despite the early stamp 0, so the stamp
  // alone does not decide.
  for (const Case& k : cases) {
    ResetLetters();
    CharaRecord* c = GetCharaRecord(7);
    c->state = k.state;
    c->timeStamp = k.stamp;
    c->lettersUnreachable = 0;
    const std::int32_t s = Write();
    QueueDelivery(s, 0);
    UpdateLetters(1);
    SCOPED_TRACE(int(k.state));
    EXPECT_EQ(*GetLetterReturnedFlag(s), k.returned ? 1 : 0);
    EXPECT_EQ(c->lettersUnreachable, k.returned ? 1 : 0);
    EXPECT_EQ(BeginArrivals(), 1);
    if (k.returned) {
      // A returned letter is rewritten in place. The old sender name goes into the notice in the
      // body and the sender field ends up empty, so the name has to be read before it is cleared.
      EXPECT_STREQ(GetLetterHonorific(s), "様");
      EXPECT_STREQ(GetLetterSenderName(s), "");
      EXPECT_EQ(std::string(GetLetterBody(s)),
                std::string("ミラ") +
                    "様宛の手紙ですが、受取人が消息不明でしたので、お届けする事が出来ませんでした。");
    }
  }
  // Nobody with the writer's serial: returned too.
  ResetLetters();
  const std::int32_t s = Write(999);
  QueueDelivery(s, 0);
  UpdateLetters(1);
  EXPECT_EQ(*GetLetterReturnedFlag(s), 1);
}

TEST_F(Letters, AFullBoxReceivesNothingUntilOneIsRemoved) {
  const std::int32_t first = Write();
  for (int i = 0; i < LetterBoxCapacity; ++i) {
    // Entries keep the clock at which they were put in. Entry 40 gets 5000 - 4000 = 1000 and the
    // others 5000, so the oldest is not the first in the list.
    g_GameHeader.clock = 5000 - (i == 40 ? 4000 : 0);
    QueueSentLetter(i == 0 ? first : Write());
  }
  const std::int32_t waiting = Write();
  QueueArrival(waiting);
  ResetRandomDrawCount();
  // The -7 shows that a refused try leaves the output alone; the draw count shows that a full box
  // is noticed before a random number is used.
  std::int32_t out = -7;
  for (int i = 0; i < 1000; ++i) EXPECT_EQ(TryReceiveLetter(&out), 0);
  EXPECT_EQ(out, -7);
  EXPECT_EQ(RandomDrawCount(), 0u);
  // The oldest goes first: entry 40 was put in at clock 1000.
  const std::int32_t oldest = SentLetterAt(40);
  EXPECT_EQ(DropOldestLetter(), oldest);
  EXPECT_EQ(BeginSentLetters(), LetterBoxCapacity - 1);
  EXPECT_EQ(DropOldestLetter(), -1);
  EXPECT_NE(FindLetter(oldest), nullptr);  // the record stays
  int received = 0;
  // Receiving depends on chance even when there is room, hence the repeated tries.
  for (int i = 0; i < 5000 && !received; ++i) received = TryReceiveLetter(&out);
  EXPECT_EQ(received, 1);
  EXPECT_EQ(out, waiting);
}

TEST_F(Letters, TheBoxKeepsReadStates) {
  const std::int32_t a = Write(), b = Write();
  QueueSentLetter(a);
  QueueSentLetter(b);
  EXPECT_EQ(GetSentLetterField(b), LetterUnread);
  SetSentLetterField(b, LetterRead);
  EXPECT_EQ(GetSentLetterField(b), LetterRead);
  RemoveSentLetter(a);
  EXPECT_EQ(GetSentLetterField(a), -1);
  EXPECT_EQ(SentLetterAt(0), b);
  EXPECT_EQ(SentLetterAt(1), -1);
  EXPECT_EQ(SentLetterAt(-1), -1);
  EXPECT_EQ(GetLetterBody(12345), nullptr);
}

TEST_F(Letters, TextsAreCutToTheirFieldsOnCharacterBoundaries) {
  // Ten two-byte characters (20 bytes) in a 19-byte field keep nine.
  const std::int32_t s = CreateLetter(41, "あいうえおかきくけこ", "abcdefghijklmnopqrstuvwxyz", "さまさまさまさま",
                                      std::string(500, 'x').c_str());
  EXPECT_STREQ(GetLetterAddressee(s), "あいうえおかきくけ");
  EXPECT_STREQ(GetLetterSenderName(s), "abcdefghijklmnopqr");
  EXPECT_STREQ(GetLetterHonorific(s), "さまさまさ");
  EXPECT_EQ(std::strlen(GetLetterBody(s)), std::size_t{LetterBodySize - 1});
  EXPECT_EQ(FindLetter(s)->flag, 0);
}

TEST_F(Letters, TheImageReadsBackAndRefusesBadBytes) {
  const std::int32_t a = Write(), b = Write(), c = Write();
  QueueSentLetter(a);
  SetSentLetterField(a, LetterRead);
  QueueDelivery(b, 2400);
  QueueArrival(c);
  const std::vector<std::uint8_t> image = LettersImage();
  // After the 20-byte head come the letter records, then the entries of the box, the deliveries
  // and the arrivals.
  ASSERT_EQ(image.size(), 20u + 3u * LetterRecordSize + 3u * LetterEntrySize);
  // Each byte field is followed by zero padding.
  const std::size_t deliveryAt = 20 + 3 * LetterRecordSize + LetterEntrySize;
  EXPECT_EQ(image[deliveryAt + 8], 1);
  EXPECT_EQ(image[deliveryAt + 9] | image[deliveryAt + 10] | image[deliveryAt + 11], 0);

  ResetLetters();
  ASSERT_EQ(ReadLettersImage(image.data(), image.size()), 1);
  EXPECT_EQ(LettersImage(), image);
  EXPECT_EQ(GetSentLetterField(a), LetterRead);
  EXPECT_EQ(GetDeliveryDelay(0), 2400);
  EXPECT_EQ(GetArrival(0), c);
  EXPECT_EQ(Write(), 3);  // serials go on

  auto withWord = [&](std::size_t at, std::int32_t v) {
    std::vector<std::uint8_t> bad = image;
    std::memcpy(bad.data() + at, &v, 4);
    return bad;
  };
  // The letters have serials 0, 1 and 2, so a 1 at offset 20 repeats the second letter's serial,
  // and a next serial of 1 would be given out twice. 0x15555556 * 12 is 0x100000008, of which 32
  // bits keep just 8.
  const std::vector<std::vector<std::uint8_t>> bad = {
      std::vector<std::uint8_t>(image.begin(), image.begin() + 19),   // short head
      std::vector<std::uint8_t>(image.begin(), image.end() - 1),      // short entries
      [&] { auto v = image; v.push_back(0); return v; }(),            // trailing byte
      withWord(4, 0x7fffffff),                                        // hostile letter count
      withWord(4, -1),
      withWord(8, 0x15555556),                                        // count that wraps when multiplied
      withWord(20 + 3 * LetterRecordSize, 77),                        // a box entry naming no letter
      withWord(20, 1),                                                // duplicate letter serial
      withWord(0, 1),                                                 // serials past the next serial
  };
  // A fourth letter has been written since the image was made, so a read that changed the state
  // before refusing would show here.
  const std::vector<std::uint8_t> before = LettersImage();
  for (std::size_t i = 0; i < bad.size(); ++i) {
    EXPECT_EQ(ReadLettersImage(bad[i].data(), bad[i].size()), 0) << i;
    EXPECT_EQ(LettersImage(), before) << i;
  }
  EXPECT_EQ(ReadLettersImage(nullptr, 0), 0);
}

}  // namespace
