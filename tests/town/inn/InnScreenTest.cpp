// The inn's letter desk driven through its menus: the list of the
// characters a letter can reach, turned to its second page.

#include <gtest/gtest.h>

#include <string>

#include "support/ScreenDriver.h"
#include "town/frame/FacilityStart.h"
#include "town/frame/FacilityTownFixture.h"
#include "town/inn/InnRules.h"
#include "ui/items/ItemUseTests.h"
#include "support/MenuTestKit.h"
#include "world/letters/Letters.h"
#include "world/lists/ItemLists.h"
#include "world/records/CharaRecord.h"
#include "world/tables/CharaTable.h"

namespace {

// Characters 7-16 (the companion, 6, travels with the party): a page of
// eight and two more.
constexpr int kFirst = 7;
constexpr int kReachable = 10;

class InnScreenTest : public FacilityTownFixture<> {
 protected:
  void SetUp() override {
    FacilityTownFixture::SetUp();
    for (int id = kFirst; id < kFirst + kReachable; ++id) {
      CharaRecord& c = *GetCharaRecord(id);
      c.state = 4;
      c.subState = 1;
      c.lettersUnreachable = 0;
      c.timeStamp = 5;
      c.unit.serial = 500 + id;
      SetUnitLevelByte(c.unit, ReachableLevel);
      SetTplByte(c.unit, tpl::Speech, 1);
    }
  }
  void TearDown() override {
    for (int id = kFirst; id < kFirst + kReachable; ++id) GetCharaRecord(id)->state = 0;
    ResetLetters();
    FacilityTownFixture::TearDown();
  }
};

// The ninth and tenth characters stand on the list's second page, reached
// with "+" (the Down key); the second row there is the tenth.
TEST_F(InnScreenTest, TheRecipientListTurnsToItsSecondPage) {
  ASSERT_EQ(AllocCharaList(), kReachable);
  ScreenDriver d(1);
  g_PartyRecord.gold = 1000;
  FacilityBlock block{FacilityInn1, 1};
  StartFacility(&block);
  d.Frames(5);
  d.Pick(3, 40, 186);  // 伝書
  d.Frames(5);
  d.Pick(2, 450, 154);  // 出す
  d.Frames(5);
  d.rig().Frame({menutest::KeyDown(menutest::kDownKey)});
  d.rig().Frame({menutest::KeyUp(menutest::kDownKey)});
  d.Frames(3);
  const int last = kFirst + kReachable - 1;
  EXPECT_EQ(IsLetterInTransitFrom(last), 0);
  d.Pick(2, 450, 154);  // the tenth
  d.Frames(5);
  d.PressEnter();  // "承りました。…"
  d.Frames(5);
  EXPECT_EQ(IsLetterInTransitFrom(last), 1);
  EXPECT_EQ(g_PartyRecord.gold, 1000 - ServiceFee());
}

// An inn killed while its storage is open (the program quitting, a test
// ending) takes its service room, its title and the figures down with its
// task: on the next display the inn opens again and so does the storage.
TEST_F(InnScreenTest, AnInnKilledWhileItsStorageIsOpenOpensAgainOnTheNextDisplay) {
  std::string storageLine;
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    {
      ScreenDriver d(1);
      FacilityBlock block{FacilityInn1, 1};
      StartFacility(&block);
      d.Frames(5);
      d.Pick(2, 40, 154);  // 預かり所
      d.Frames(5);
      storageLine = ServiceRoomLine();
      ASSERT_FALSE(storageLine.empty());
      KillAllTasks();
      EXPECT_EQ(block.running, 0);
      EXPECT_STREQ(ServiceRoomLine(), "");
      EXPECT_EQ(FacilityTitleSprite(), nullptr);
      EXPECT_EQ(IsPortraitMessageOpen(), 0);
      EXPECT_EQ(PartyFigureSprites[0], nullptr);
      EXPECT_EQ(FacilityScreenCode(), 0);
    }
    ScreenDriver d(1);
    FacilityBlock block{FacilityInn1, 1};
    StartFacility(&block);
    d.Frames(5);
    ASSERT_NE(FacilityTitleSprite(), nullptr);
    EXPECT_EQ(menutest::LookOf(FacilityTitleSprite()).text, "宿屋");
    d.Pick(2, 40, 154);  // 預かり所
    d.Frames(5);
    EXPECT_EQ(ServiceRoomLine(), storageLine);
    d.Pick(9, 450, 282);  // 戻る
    d.Frames(5);
    d.Pick(9, 40, 282);   // 外に出る
    for (int i = 0; i < 20 && block.running != 0; ++i) {
      d.PressEnter();  // a remark on leaving
      d.Frames(10);
    }
    EXPECT_EQ(block.running, 0);
    EXPECT_EQ(FacilityTitleSprite(), nullptr);
  }
}

}  // namespace
