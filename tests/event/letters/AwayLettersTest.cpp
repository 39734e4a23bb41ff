// Letters from away companions: the letter a new quest in their town brings,
// the spontaneous letter (at most once a day, never on the first check, never
// from a member), the kinds of answer, and a returned letter read.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>

#include "support/PartyItemsFixture.h"
#include "edition/Edition.h"
#include "event/slots/EventSlot.h"
#include "world/records/GameHeader.h"
#include "event/letters/AwayLetters.h"
#include "world/common/GameRandom.h"
#include "world/letters/Letters.h"
#include "world/records/ScenarioHeader.h"
#include "world/tables/EventTable.h"
#include "world/tables/RandomMessage.h"

namespace {

constexpr int kAnna = 10;  // female
constexpr int kBrom = 11;  // male
constexpr int kLetterHintMessage = 3;

class AwayLettersTest : public PartyItemsFixture {
 protected:
  void SetUp() override {
    PartyItemsFixture::SetUp();
    g_GameHeader.day = 1;
    g_ScenarioHeader.towns.resize(4);
    g_ScenarioHeader.townCount = 4;
    // Full-width names: a line of odd byte length is not expanded.
    const char* const names[4] = {"港町", "森町", "砂町", "霧町"};
    for (int t = 0; t < 4; ++t) {
      g_ScenarioHeader.towns[static_cast<std::size_t>(t)].level = t;
      std::strcpy(g_ScenarioHeader.towns[static_cast<std::size_t>(t)].name, names[t]);
    }
    record_ = std::make_unique<EventRecord>();
    record_->Head.HintMessage = kLetterHintMessage;
    AllocRandomMessages(&RandomMessages, RandomMessageCount);
    std::strcpy(RandomMessages.Records[kLetterHintMessage].Texts[9], "依頼の噂を聞いた②。");
    BlankMember(0);
    std::memcpy(GetCharaUnit(0)->name, "Hero", 5);
    g_PartyRecord.slots[0] = 0;
    Companion(kAnna, "Anna", 3);
    Companion(kBrom, "Brom", 2);
  }
  void TearDown() override {
    ClearEventSlotTable();
    for (int s = 0; s < EventSlotCount; ++s) g_EventSlotRecords[s] = nullptr;
    FreeRandomMessages(&RandomMessages);
    ResetLetters();
    ResetAwayMailDay();
    PartyItemsFixture::TearDown();
  }
  // A companion away from the party, staying in town 2, fond of the hero.
  static void Companion(int id, const char* name, int sex) {
    BlankMember(id);
    CharaRecord& c = *GetCharaRecord(id);
    c.state = 4;
    c.subState = 4;
    c.timeStamp = 1;
    c.lettersUnreachable = 0;
    c.placeKind = 3;
    c.placeIndex = 2;
    UnitRecord& u = c.unit;
    u.serial = 1000 + id;
    std::memcpy(u.name, name, std::strlen(name) + 1);
    SetTplByte(u, tpl::Speech, 1);
    SetTplByte(u, tpl::Sex, static_cast<std::uint8_t>(sex));
    SetUnitLevelByte(u, 20);
    u.relation[0] = 150;
  }
  void StartQuest(int slot, int placeKind, int scene, int level) {
    EventSlot& s = SlotAt(slot);
    s.EventIndex = 7;
    s.State = SlotUnderWay;
    s.Page = 1;
    s.PagePlaceKind = placeKind;
    s.PageScene = scene;
    s.PageLevel = level;
    record_->Pages[0].Head.PlaceKind = static_cast<std::uint8_t>(placeKind);
    record_->Pages[0].Head.SceneKind = static_cast<std::uint8_t>(scene);
    record_->Pages[0].Head.LevelCode = static_cast<std::uint16_t>(level);
    g_EventSlotRecords[slot] = record_.get();
    MarkNewQuestForLetters(slot);
  }
  static int Letters() { return g_LetterLists.letterCount; }
  static std::string BodyOfLast() {
    const std::int32_t serial = g_LetterLists.nextSerial - 1;
    return FindLetter(serial) != nullptr ? std::string(GetLetterBody(serial)) : std::string();
  }
  static std::int32_t SenderOfLast() { return *GetLetterSenderUnit(g_LetterLists.nextSerial - 1); }

  std::unique_ptr<EventRecord> record_;
};

TEST_F(AwayLettersTest, ANewQuestInHerTownBringsHerLetter) {
  GetCharaRecord(kBrom)->placeIndex = 1;  // elsewhere
  StartQuest(0, 3, 6, 3);                  // the inn of town 2
  ASSERT_EQ(NewQuestFlag(0), 1);
  EXPECT_EQ(CheckAwayMail(), 1);
  EXPECT_EQ(NewQuestFlag(0), 0);
  ASSERT_EQ(Letters(), 1);
  EXPECT_EQ(SenderOfLast(), 1000 + kAnna);
  const std::string body = BodyOfLast();
  EXPECT_NE(body.find("砂町でも"), std::string::npos);
  EXPECT_NE(body.find("この町の宿屋に行った事は"), std::string::npos);
  EXPECT_STREQ(GetLetterSenderName(g_LetterLists.nextSerial - 1), "Anna");
  EXPECT_STREQ(GetLetterAddressee(g_LetterLists.nextSerial - 1), "Hero");
  ASSERT_EQ(BeginDeliveries(), 1);
  EXPECT_EQ(GetDeliveryDelay(0), 0);
  // The quest waits for her letter to be read.
  EXPECT_EQ(SlotAt(0).AwaitedLetter, g_LetterLists.nextSerial);
  // A quest on the world map, or one with no scene, brings none.
  ResetLetters();
  ResetAwayMailDay();
  StartQuest(1, 1, 6, 3);
  EXPECT_EQ(CheckAwayMail(), 0);
  StartQuest(2, 3, 0, 3);
  EXPECT_EQ(CheckAwayMail(), 0);
  EXPECT_EQ(Letters(), 0);
  EXPECT_EQ(NewQuestFlag(2), 0);
}

TEST_F(AwayLettersTest, HisLetterTellsOfTheTownWhenNoFacilityIsNamed) {
  GetCharaRecord(kAnna)->placeIndex = 1;
  StartQuest(0, 3, 1, 3);
  ASSERT_EQ(CheckAwayMail(), 1);
  EXPECT_EQ(SenderOfLast(), 1000 + kBrom);
  EXPECT_NE(BodyOfLast().find("この町、砂町の人達の事は話してあ"), std::string::npos);
}

TEST_F(AwayLettersTest, TheSpontaneousLetterAtMostOnceADayNeverOnTheFirstCheck) {
  SeedRandom(11);
  EXPECT_EQ(CheckAwayMail(), 0);  // the first check only records the day
  for (int i = 0; i < 20; ++i) EXPECT_EQ(CheckAwayMail(), 0);
  EXPECT_EQ(Letters(), 0);
  int days = 0, written = 0;
  for (int day = 2; day < 200 && written < 3; ++day) {
    g_GameHeader.day = static_cast<std::uint16_t>(day % 20 + 1);
    ++days;
    const int before = Letters();
    CheckAwayMail();
    CheckAwayMail();
    EXPECT_LE(Letters() - before, 1) << day;
    written += Letters() - before;
    // The letter is on its way; a new day lets it arrive.
    ResetLetters();
  }
  EXPECT_EQ(written, 3);
  EXPECT_GT(days, 3);
}

TEST_F(AwayLettersTest, AMemberNeverWritesAndDoesNotStopTheOthers) {
  g_PartyRecord.slots[1] = kBrom;
  std::set<std::int32_t> senders;
  CheckAwayMail();
  for (int day = 2; day < 300; ++day) {
    g_GameHeader.day = static_cast<std::uint16_t>(day % 20 + 1);
    CheckAwayMail();
    if (Letters() > 0) senders.insert(SenderOfLast());
    ResetLetters();
  }
  EXPECT_EQ(senders, (std::set<std::int32_t>{1000 + kAnna}));
  // Without fondness nobody writes.
  GetCharaUnit(kAnna)->relation[0] = 139;
  for (int day = 2; day < 100; ++day) {
    g_GameHeader.day = static_cast<std::uint16_t>(day % 20 + 1);
    EXPECT_EQ(CheckAwayMail(), 0);
  }
}

TEST_F(AwayLettersTest, AnAnswerIsOneOfFourKinds) {
  std::set<CompanionLetterKind> kinds;
  for (std::uint32_t seed = 1; seed < 200; ++seed) {
    SeedRandom(seed);
    ASSERT_GE(WriteCompanionLetter(kAnna, 0), 0);
    kinds.insert(LastCompanionLetterKind());
    EXPECT_EQ(BodyOfLast().find("①"), std::string::npos);
  }
  EXPECT_EQ(kinds, (std::set<CompanionLetterKind>{CompanionLetterKind::Place, CompanionLetterKind::Advice,
                                                  CompanionLetterKind::Diary}));
  // Sent from the inn: on its way for two to five days.
  const int n = BeginDeliveries();
  for (int i = 0; i < n; ++i) {
    EXPECT_GE(GetDeliveryDelay(i), 2 * 800);
    EXPECT_LE(GetDeliveryDelay(i), 5 * 800);
  }
  // With a quest under way some letters are about it; away from a town none
  // tells of her town.
  StartQuest(0, 3, 6, 3);
  GetCharaRecord(kAnna)->placeKind = 2;
  kinds.clear();
  for (std::uint32_t seed = 1; seed < 200; ++seed) {
    SeedRandom(seed);
    WriteCompanionLetter(kAnna, 1);
    kinds.insert(LastCompanionLetterKind());
    if (LastCompanionLetterKind() == CompanionLetterKind::Quest) {
      EXPECT_EQ(BodyOfLast().rfind("依頼の噂を聞いた", 0), 0u);
      EXPECT_EQ(BodyOfLast().find("②"), std::string::npos);
    }
  }
  EXPECT_EQ(kinds.count(CompanionLetterKind::Quest), 1u);
  EXPECT_EQ(kinds.count(CompanionLetterKind::Place), 0u);
}

TEST_F(AwayLettersTest, AReturnedLetterMarksItsSenderUnreachable) {
  const std::int32_t letter = CreateLetter(1000 + kBrom, "Hero", "Brom", "様", "…");
  EXPECT_EQ(MarkLetterRead(letter), 0);  // not returned
  *GetLetterReturnedFlag(letter) = 1;
  EXPECT_EQ(MarkLetterRead(letter), 0);  // Brom is still about
  GetCharaRecord(kBrom)->state = 1;
  SlotAt(1).EventIndex = 4;
  SlotAt(1).LeftCompanion = kBrom;
  EXPECT_EQ(MarkLetterRead(letter), 0);  // he left for a quest
  SlotAt(1).LeftCompanion = -1;
  EXPECT_EQ(MarkLetterRead(letter), 1);
  EXPECT_EQ(GetCharaRecord(kBrom)->lettersUnreachable, 1);
  EXPECT_EQ(GetCharaRecord(kAnna)->lettersUnreachable, 0);
  EXPECT_EQ(MarkLetterRead(-5), 0);
}

}  // namespace
