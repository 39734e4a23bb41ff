#include <gtest/gtest.h>

#include "edition/Edition.h"
#include "world/records/GameHeader.h"
#include "world/records/CharaRecord.h"
#include "world/state/Calendar.h"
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
    ASSERT_TRUE(AllocCharaTable());
    SetPartySlot(0, Hero);
    Character(Hero, NewcomerGroup, 0xffff);
    Character(Newcomer, NewcomerGroup, 0xffff);
    SetTplU16(*GetCharaUnit(Newcomer), tpl::Number, NewcomerTemplate);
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

// A member takes another character by its rival first, then by its group; a
// member with neither takes nobody, and an empty slot or a missing character
// matches nothing.
TEST_F(MemberReactionsTest, AMemberMatchesItsRivalBeforeItsGroup) {
  const struct {
    std::uint8_t group;
    std::uint16_t rival;
    int match;
  } cases[] = {
      {0, 0xffff, 0},          {0, NewcomerTemplate, MatchRival},          {NewcomerGroup, 0xffff, MatchGroup},
      {1, NewcomerTemplate, MatchRival}, {NewcomerGroup, NewcomerTemplate, MatchRival}, {1, 12, 0},
  };
  for (const auto& c : cases) {
    Member(1, 1, c.group, c.rival);
    EXPECT_EQ(MatchEquipKind(1, Newcomer), c.match) << int(c.group) << " " << c.rival;
  }
  EXPECT_EQ(MatchEquipKind(3, Newcomer), 0);
  EXPECT_EQ(MatchEquipKind(1, -1), 0);
}

// Each day every member's liking of each other member drifts: down by one
// toward its rival's kind, else up by one toward its own group.
TEST_F(MemberReactionsTest, EachDayLikingDriftsTowardRivalsAndGroupMates) {
  constexpr std::uint16_t Kind3 = 130;
  Member(1, 1, NewcomerGroup, 0xffff);  // the hero's group
  Member(2, 2, 1, Kind3);               // cannot stand member 3's kind
  Member(3, 3, 0, 0xffff);              // neither: takes nobody
  SetTplU16(*GetCharaUnit(3), tpl::Number, Kind3);
  for (int a : {Hero, 1, 2, 3})
    for (int b : {Hero, 1, 2, 3}) GetCharaUnit(a)->relation[b] = 100;
  RelationDrift();
  const struct {
    int a, b, liking;
  } cases[] = {
      {Hero, 1, 101}, {1, Hero, 101}, {Hero, 2, 100}, {Hero, 3, 100}, {2, 3, 99},
      {2, Hero, 100}, {2, 1, 100},    {3, Hero, 100}, {3, 2, 100},    {1, 2, 100},
  };
  for (const auto& c : cases) EXPECT_EQ(GetRelation(c.a, c.b), c.liking) << c.a << " toward " << c.b;
}

}  // namespace
