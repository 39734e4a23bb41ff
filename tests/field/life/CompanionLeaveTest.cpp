// Unhappy companions leaving the party after a step.

#include "field/life/LifeFixture.h"

namespace {

class CompanionLeaveTest : public LifeScenario {
 protected:
  static void Relation(int a, int b, int value) { GetCharaUnit(a)->relation[b] = static_cast<std::uint8_t>(value); }
};

TEST_F(CompanionLeaveTest, WhoLeavesAndWhy) {
  struct Case {
    int partySize;
    int liking;        // of member 1 toward every other member
    int toMember2;     // member 1's relation to member 2 (-1: as liking)
    bool leaves;
  };
  for (const Case c : {
           Case{2, 30, -1, false},  // a party of two never parts for average liking
           Case{2, 10, -1, true},   // but a relation of 10 or less names the reason
           Case{3, 40, -1, true},   // three members: average 50 or less
           Case{3, 60, -1, false},
           Case{3, 100, 8, true},   // one low relation is enough
       }) {
    SetUp();
    MakeParty(c.partySize);
    for (int o = 0; o < c.partySize; ++o)
      if (o != 1) Relation(1, o, c.liking);
    if (c.toMember2 >= 0) Relation(1, 2, c.toMember2);
    EXPECT_EQ(CompanionLeaveCheck(), c.leaves ? 1 : 0) << c.partySize << " " << c.liking;
    EXPECT_EQ(FindPartySlot(1) == NoPartySlot, c.leaves);
    EXPECT_EQ(FindPartySlot(0), 0);  // the hero never leaves
    TearDown();
  }
}

TEST_F(CompanionLeaveTest, AnInvitedFriendAgreesOrRefuses) {
  for (bool agrees : {true, false}) {
    SetUp();
    MakeParty(4);
    // Member 1 hates member 3 and loves member 2 (relation 200: always invites).
    Relation(1, 3, 5);
    Relation(1, 2, 200);
    Relation(2, 1, agrees ? 180 : 50);
    Relation(2, 0, 100);
    // A leaver of type 1 may take a friend of any type but 3.
    SetTplByte(*GetCharaUnit(1), tpl::Class, 1);
    EXPECT_EQ(CompanionLeaveCheck(), 1);
    EXPECT_EQ(FindPartySlot(1), NoPartySlot);
    EXPECT_EQ(FindPartySlot(2) == NoPartySlot, agrees);
    TearDown();
  }
}

TEST_F(CompanionLeaveTest, TheFriendMustBeOfAFittingType) {
  MakeParty(4);
  Relation(1, 3, 5);
  Relation(1, 2, 200);
  Relation(2, 1, 180);
  SetTplByte(*GetCharaUnit(1), tpl::Class, 0);  // type 0 takes only types 1 and 3
  SetTplByte(*GetCharaUnit(2), tpl::Class, 2);
  EXPECT_EQ(CompanionLeaveCheck(), 1);
  EXPECT_NE(FindPartySlot(2), NoPartySlot);
}

TEST_F(CompanionLeaveTest, OneDepartureAStep) {
  MakeParty(4);
  Relation(1, 0, 1);
  Relation(2, 0, 1);
  EXPECT_EQ(CompanionLeaveCheck(), 1);
  EXPECT_EQ(PartyCount(), 3);
  EXPECT_EQ(CompanionLeaveCheck(), 1);
  EXPECT_EQ(PartyCount(), 2);
}

}  // namespace
