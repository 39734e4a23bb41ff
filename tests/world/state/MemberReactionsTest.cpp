#include <gtest/gtest.h>

#include "edition/Edition.h"
#include "shell/GameHeader.h"
#include "world/records/CharaRecord.h"
#include "world/state/MemberReactions.h"
#include "world/state/Party.h"
#include "world/tables/CharaTable.h"

namespace {

constexpr int Hero = 0;
constexpr int Newcomer = 9;
constexpr std::uint16_t NewcomerTemplate = 120;
constexpr std::uint8_t NewcomerGroup = 3;

class MemberReactionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGameHeader();
    InitPartyState();
    ASSERT_TRUE(AllocCharaTable());
    SetPartySlot(0, Hero);
    Character(Hero, NewcomerGroup, 0xffff);
    Character(Newcomer, NewcomerGroup, 0xffff);
    SetTplU16(*GetCharaUnit(Newcomer), tpl::Number, NewcomerTemplate);
  }
  void TearDown() override {
    FreeCharaTable();
    ReleasePartyState();
  }
  // A character with the given group and disliked template, liking the hero 100.
  void Character(int id, std::uint8_t group, std::uint16_t rival) {
    UnitRecord& u = *GetCharaUnit(id);
    SetTplByte(u, tpl::Group, group);
    SetTplU16(u, tpl::Rival, rival);
    u.relation[Hero] = 100;
  }
  void Member(int slot, int id, std::uint8_t group, std::uint16_t rival) {
    Character(id, group, rival);
    SetPartySlot(slot, id);
  }
  int Liking(int id) { return GetRelation(id, Hero); }
};

TEST_F(MemberReactionsTest, TheNewcomersGroupWarmsAndItsRivalsCoolBothWays) {
  Member(1, 1, NewcomerGroup, 0xffff);       // same group
  Member(2, 2, 1, NewcomerTemplate);         // cannot stand the newcomer's kind
  Member(3, 3, NewcomerGroup, NewcomerTemplate);  // both: the two cancel out
  Member(4, 4, 1, 0xffff);                   // neither
  ReactToMemberChange(Newcomer, 1);
  EXPECT_EQ(Liking(1), 100 + MemberChangeReaction);
  EXPECT_EQ(Liking(2), 100 - MemberChangeReaction);
  EXPECT_EQ(Liking(3), 100);
  EXPECT_EQ(Liking(4), 100);
  // The leader (the hero, of the same group) does not react to himself.
  EXPECT_EQ(GetCharaUnit(Hero)->relation[Hero], 100);

  ReactToMemberChange(Newcomer, 0);
  for (int id : {1, 2, 3, 4}) EXPECT_EQ(Liking(id), 100) << "member " << id;
}

TEST_F(MemberReactionsTest, TheOneWhoChangedAndEmptySlotsAreLeftOut) {
  Member(2, Newcomer, NewcomerGroup, 0xffff);
  Member(4, 4, NewcomerGroup, 0xffff);
  ReactToMemberChange(Newcomer, 1);
  EXPECT_EQ(Liking(Newcomer), 100);
  EXPECT_EQ(Liking(4), 100 + MemberChangeReaction);
  // A character number outside the table changes nothing.
  ReactToMemberChange(-1, 1);
  ReactToMemberChange(CharaCount, 1);
  EXPECT_EQ(Liking(4), 100 + MemberChangeReaction);
}

TEST_F(MemberReactionsTest, LikingStaysWithinItsRange) {
  Member(1, 1, NewcomerGroup, 0xffff);
  Member(2, 2, 1, NewcomerTemplate);
  GetCharaUnit(1)->relation[Hero] = 198;
  GetCharaUnit(2)->relation[Hero] = 2;
  ReactToMemberChange(Newcomer, 1);
  EXPECT_EQ(Liking(1), 200);
  EXPECT_EQ(Liking(2), 0);
}

}  // namespace
