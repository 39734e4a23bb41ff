// A met character joining the party.

#include "field/life/CompanionJoin.h"
#include "field/life/LifeFixture.h"
#include "world/state/ScenarioFlags.h"

namespace {

class CompanionJoinTest : public LifeScenario {
 protected:
  void SetUp() override {
    LifeScenario::SetUp();
    // Joining sets an event bit and a met bit, so both tables must exist before a test adds
    // anyone.
    ASSERT_TRUE(AllocEventBits());
    ASSERT_TRUE(AllocMetBits(1));
  }
  void TearDown() override {
    LifeScenario::TearDown();
  }
  static constexpr int kTemplate = 40;
  static constexpr int kPortrait = 41;
  // Puts a level 3 character in the table but in no party slot. The nonzero time stamp lets a test
  // see that joining clears it.
  static void Stranger(int id) {
    BlankUnit(*GetCharaUnit(id), 3);
    SetTplU16(*GetCharaUnit(id), tpl::Number, kTemplate);
    SetTplU16(*GetCharaUnit(id), tpl::Portrait, kPortrait);
    GetCharaRecord(id)->state = CharaPresent;
    GetCharaRecord(id)->timeStamp = 1234;
  }
};

TEST_F(CompanionJoinTest, TheNewcomerTakesTheNextSlotWithItsBits) {
  // A gap in the row closes first: the newcomer stands behind the others.
  MakeParty(3);
  // The slots hold 0, empty, 2. Closing the gap gives 0, 2, and character 9 then takes slot 2.
  g_PartyRecord.slots[1] = 0xffff;
  Stranger(9);
  EXPECT_EQ(AddJoiningCharacter(9), 1);
  EXPECT_EQ(PartyMember(0), 0);
  EXPECT_EQ(PartyMember(1), 2);
  EXPECT_EQ(PartyMember(2), 9);
  EXPECT_EQ(GetCharaRecord(9)->timeStamp, 0);
  // The bits go by the template and portrait numbers, not by character id 9.
  EXPECT_EQ(TestEventBit(kTemplate), 1);
  EXPECT_EQ(TestMetBit(kTemplate, kPortrait), 1);
}

TEST_F(CompanionJoinTest, NobodyJoinsAFullPartyTwiceOrFromNowhere) {
  MakeParty(5);
  Stranger(9);
  EXPECT_EQ(AddJoiningCharacter(9), 0);  // no room
  EXPECT_EQ(FindPartySlot(9), NoPartySlot);
  // A refused join must leave no trace, so the event bit stays clear.
  EXPECT_EQ(TestEventBit(kTemplate), 0);
  EXPECT_EQ(AddJoiningCharacter(3), 0);  // already in the party
  EXPECT_EQ(PartyCount(), 5);
  // Two members leave room, so the refusals below come from the ids, which lie outside the table.
  MakeParty(2);
  EXPECT_EQ(AddJoiningCharacter(-1), 0);
  EXPECT_EQ(AddJoiningCharacter(100000), 0);
  EXPECT_EQ(PartyCount(), 2);
}

}  // namespace
