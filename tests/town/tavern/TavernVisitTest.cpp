// The tavern's visit: free cells, candidates beyond the room's places, and
// who may be offered a place in the party.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <vector>

#include "support/PartyItemsFixture.h"
#include "edition/Edition.h"
#include "world/records/GameHeader.h"
#include "world/state/SceneWords.h"
#include "ui/room/RoomFigures.h"
#include "town/tavern/TavernVisit.h"
#include "world/common/GameRandom.h"
#include "world/gen/roster/Roster.h"
#include "world/records/CharaRecord.h"
#include "world/state/ScenarioFlags.h"
#include "world/tables/CharaTable.h"

namespace {

// Checks how a tavern visit fills the room with guests, which of them may be asked to join, and
// which line goes with the offer. Tests write character records, party slots and the clock, then
// call the visit's functions and read back the candidate table or g_TavernVisit. The visit is
// reset and the random seed fixed before each test, and candidates are cleared before the base
// fixture is torn down, because all of this state is global.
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
  // A set drops duplicates, so a size of 8 below proves that no two candidates share a cell.
  std::set<int> cells;
  for (int c = 20; c < 28; ++c) {
    const int entry = AddTavernCandidate(c);
    ASSERT_GE(entry, 0);
    cells.insert(TavernCandidates[static_cast<std::size_t>(entry)].cell);
  }
  EXPECT_EQ(cells.size(), 8u);
  EXPECT_EQ(TavernCandidateCount, 8);
  EXPECT_EQ(AddTavernCandidate(28), -1);  // a ninth stays without a figure
  // Removing a middle entry leaves a hole marked -1 and the count stays 8: the count is the end of
  // the used range, not the number of guests. Other entries keep their indices, and the next add
  // fills the hole.
  RemoveTavernCandidate(3);
  EXPECT_EQ(TavernCandidates[3].chara, -1);
  EXPECT_EQ(TavernCandidateCount, 8);
  EXPECT_EQ(AddTavernCandidate(29), 3);  // the freed entry and a free cell
  // Only removing the last entry shortens the range, here from 8 to 7.
  RemoveTavernCandidate(7);
  EXPECT_EQ(TavernCandidateCount, 7);
  // Indices outside the table, below 0 or one past the eighth entry, have to be accepted without
  // effect.
  RemoveTavernCandidate(-1);
  RemoveTavernCandidate(8);
}

// The guests are the characters staying in the town who do not travel with
// the party: those free to go (any sub-state) first, then those living under
// another name (state and sub-state 3).
TEST_F(TavernVisitTest, GuestsAreThoseStayingInTheTownWhoDoNotTravel) {
  // The test rewrites placeKind for the whole table, so all records are copied here and put back
  // at the end.
  const std::vector<CharaRecord> saved(g_CharaTable.records, g_CharaTable.records + CharaCount);
  const std::int32_t savedLocation = LocationKind;
  const int savedPlace = g_SceneBlock.worldPlaceIndex;
  // With every place cleared, only the rows below can qualify as guests.
  for (int c = 0; c < CharaCount; ++c) GetCharaRecord(c)->placeKind = 0;
  BlankMember(0);
  g_PartyRecord.slots[0] = 0;
  LocationKind = LocationTown;
  g_SceneBlock.worldPlaceIndex = 2;
  // Each row after the first three breaks one condition: 13 travels, 14 has state 3 without
  // sub-state 3, 15 is in town 1, and 16 has the right number but the wrong kind of place.
  const struct {
    int chara, party, state, sub, placeKind, town;
  } rows[] = {
      {11, 0, 3, 3, CharaPlaceTown, 2},  // under another name: after the free ones
      {10, 0, 4, 4, CharaPlaceTown, 2},
      {12, 0, 4, 7, CharaPlaceTown, 2},
      {13, 1, 4, 4, CharaPlaceTown, 2},  // travels with the party
      {14, 0, 3, 2, CharaPlaceTown, 2},
      {15, 0, 4, 4, CharaPlaceTown, 1},  // another town
      {16, 0, 4, 4, 2, 2},          // a dungeon of that number
  };
  for (const auto& r : rows) {
    BlankMember(r.chara);
    CharaRecord& c = *GetCharaRecord(r.chara);
    c.partyStatus = static_cast<std::uint8_t>(r.party);
    c.state = static_cast<std::uint8_t>(r.state);
    c.subState = static_cast<std::uint8_t>(r.sub);
    c.placeKind = static_cast<std::uint8_t>(r.placeKind);
    c.placeIndex = static_cast<std::uint8_t>(r.town);
  }
  GatherTavernGuests();
  const TavernVisit& v = g_TavernVisit;
  ASSERT_EQ(v.guestCount, 3);
  // One pass in character order would give 10, 11, 12; character 11 comes last because the free
  // ones are gathered first.
  EXPECT_EQ(v.guests[0], 10);
  EXPECT_EQ(v.guests[1], 12);
  EXPECT_EQ(v.guests[2], 11);
  std::copy(saved.begin(), saved.end(), g_CharaTable.records);
  LocationKind = savedLocation;
  g_SceneBlock.worldPlaceIndex = savedPlace;
}

TEST_F(TavernVisitTest, ADislikedMemberBlocksTheOffer) {
  for (int c : {0, 6, 20}) BlankMember(c);
  g_PartyRecord.slots[0] = 0;
  g_PartyRecord.slots[1] = 6;
  const int entry = AddTavernCandidate(20);
  UnitRecord& guest = *GetCharaUnit(20);
  // Relations are indexed by character number, so 0 is the hero and 6 the member in slot 1. A
  // relation of 100 to the hero does not make up for 9 to the member, and an excluded character is
  // refused even at 100 and 100.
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
  // Exclusion and dislike are both lifted, so only the party slot can cause the refusal.
  g_TavernVisit.excluded = -1;
  guest.relation[0] = guest.relation[6] = 100;
  g_PartyRecord.slots[2] = 20;  // already travelling with the party
  EXPECT_FALSE(IsRecruitable(entry));
}

TEST_F(TavernVisitTest, TheOfferLineByWhoTheCandidateIs) {
  ASSERT_EQ(AllocMetBits(2), 1);
  const GameHeader saved = g_GameHeader;
  g_GameHeader.daysPerMonth = 20;
  g_GameHeader.unitsPerDay = 800;
  const std::uint32_t month = 20 * 800;
  // A month is 16000 units. With stamp 16000, clock 32000 is exactly one month away and gives
  // LongAway, while 31999 gives Plain. Stamp 0 counts as no earlier travel rather than a long
  // absence, and speech 2 gives Silent even after two months.
  const struct {
    int chara, speech;
    std::uint32_t stamp, clock;
    bool met;
    OfferLineKind kind;
  } cases[] = {
      {20, 1, 0, 5 * month, false, OfferLineKind::FirstMeeting},  // imported, never met
      {23, 1, 0, 5 * month, true, OfferLineKind::Plain},          // imported, met before
      {24, 1, 0, 5 * month, false, OfferLineKind::Plain},         // never with the party
      {24, 1, month, 2 * month, false, OfferLineKind::LongAway},  // a month away exactly
      {24, 1, month, 2 * month - 1, false, OfferLineKind::Plain},
      {21, 1, month, 3 * month, true, OfferLineKind::LongAway},
      {21, 2, month, 3 * month, false, OfferLineKind::Silent},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chara * 1000 + c.speech);
    BlankMember(c.chara);
    UnitRecord& u = *GetCharaUnit(c.chara);
    SetTplByte(u, tpl::Speech, static_cast<std::uint8_t>(c.speech));
    // Met bits are keyed by template number and portrait, not by character, so a bit left from one
    // case could answer for another.
    std::memset(MetCharaBits.bytes, 0, static_cast<std::size_t>(MetCharaBits.byteCount));
    if (c.met) SetMetBit(UnitTemplateNumber(u), UnitPortrait(u));
    GetCharaRecord(c.chara)->timeStamp = c.stamp;
    g_GameHeader.clock = c.clock;
    EXPECT_EQ(RecruitOfferKind(c.chara), c.kind);
  }
  EXPECT_STREQ(RecruitOfferText(OfferLineKind::LongAway), "⑳⑥、ひさしぶり⑩！");
  EXPECT_STREQ(RecruitOfferText(OfferLineKind::Silent), "♪♪♪♪♪♪♪");
  g_GameHeader = saved;
  FreeScenarioBits();
}

}  // namespace
