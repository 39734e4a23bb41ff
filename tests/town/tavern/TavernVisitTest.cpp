// The tavern's visit: free cells, candidates beyond the room's places, and
// who may be offered a place in the party.

#include <gtest/gtest.h>

#include <set>

#include "camp/PartyItemsFixture.h"
#include "town/frame/RoomFigures.h"
#include "town/tavern/TavernVisit.h"
#include "world/common/GameRandom.h"

namespace {

class TavernVisitTest : public PartyItemsFixture {
 protected:
  void SetUp() override {
    PartyItemsFixture::SetUp();
    ResetTavernVisit();
    SeedRandom(7);
  }
  void TearDown() override {
    ClearTavernCandidates();
    PartyItemsFixture::TearDown();
  }
};

TEST_F(TavernVisitTest, CandidatesTakeDistinctCellsAndStopAtEight) {
  std::set<int> cells;
  for (int c = 20; c < 28; ++c) {
    const int entry = AddTavernCandidate(c);
    ASSERT_GE(entry, 0);
    cells.insert(TavernCandidates[static_cast<std::size_t>(entry)].cell);
  }
  EXPECT_EQ(cells.size(), 8u);
  EXPECT_EQ(TavernCandidateCount, 8);
  EXPECT_EQ(AddTavernCandidate(28), -1);  // a ninth stays without a figure
  RemoveTavernCandidate(3);
  EXPECT_EQ(TavernCandidates[3].chara, -1);
  EXPECT_EQ(TavernCandidateCount, 8);
  EXPECT_EQ(AddTavernCandidate(29), 3);  // the freed entry and a free cell
  RemoveTavernCandidate(7);
  EXPECT_EQ(TavernCandidateCount, 7);
  RemoveTavernCandidate(-1);
  RemoveTavernCandidate(8);
}

TEST_F(TavernVisitTest, ADislikedMemberBlocksTheOffer) {
  for (int c : {0, 6, 20}) BlankMember(c);
  g_PartyRecord.slots[0] = 0;
  g_PartyRecord.slots[1] = 6;
  const int entry = AddTavernCandidate(20);
  UnitRecord& guest = *GetCharaUnit(20);
  const struct {
    int toHero, toMember, excluded;
    bool offered;
  } cases[] = {{100, 100, -1, true}, {100, 9, -1, false}, {60, 30, -1, false}, {100, 100, 20, false}, {10, 10, -1, false}};
  for (const auto& k : cases) {
    guest.relation[0] = static_cast<std::uint8_t>(k.toHero);
    guest.relation[6] = static_cast<std::uint8_t>(k.toMember);
    g_TavernVisit.excluded = k.excluded;
    EXPECT_EQ(IsRecruitable(entry), k.offered) << k.toHero << " " << k.toMember;
  }
  g_TavernVisit.excluded = -1;
  guest.relation[0] = guest.relation[6] = 100;
  g_PartyRecord.slots[2] = 20;  // already travelling with the party
  EXPECT_FALSE(IsRecruitable(entry));
}

}  // namespace
