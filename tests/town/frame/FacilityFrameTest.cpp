// The facility frame: starting and ending a facility (a closed one shows the
// notice instead), the rooms' floors, the keeper's window and title, the
// figures standing and walking.

#include <gtest/gtest.h>

#include <string>

#include "support/PartyItemsFixture.h"
#include "art/ArtPainters.h"
#include "engine/common/PathFinder.h"
#include "engine/display/CellTable.h"
#include "support/GoldenFrame.h"
#include "engine/display/SpriteHandle.h"
#include "event/screens/Notices.h"
#include "platform/TextCodec.h"
#include "town/frame/FacilityCover.h"
#include "town/frame/FacilityStart.h"
#include "town/frame/FacilityTownFixture.h"
#include "town/frame/FacilityWindows.h"
#include "ui/room/FigureLook.h"
#include "ui/room/FigureWalk.h"
#include "ui/room/RoomFigures.h"
#include "ui/caption/CaptionWindow.h"
#include "ui/common/GridTables.h"
#include "support/MenuTestKit.h"

namespace {

// The bare party and item tables, the party in the second of two towns, of
// level 1.
class FacilityFrameTest : public FacilityTownFixture<PartyItemsFixture> {
 protected:
  FacilityFrameTest() : FacilityTownFixture(2, 1) {}
  void SetUp() override {
    FacilityTownFixture::SetUp();
    Town(1).level = 1;
  }
  static void Member(int slot, int chara) {
    BlankMember(chara);
    g_PartyRecord.slots[slot] = chara;
  }
  static void RunUntilIdle(const std::int32_t& running, int limit = 600) {
    for (int i = 0; i < limit && running != 0; ++i) RunTasks();
  }
};

TEST_F(FacilityFrameTest, AnUnknownCodeStartsNothing) {
  // Every facility is built: their own tests drive them.
  FacilityBlock unknown{4700, 1};
  StartFacility(&unknown);
  EXPECT_EQ(unknown.running, 0);
  EXPECT_EQ(TaskCount(), 0);
}

TEST_F(FacilityFrameTest, EveryRoomJoinsThePartyTheDoorAndTheGuests) {
  std::vector<int> wanted = {RoomDoorCell, 233, 234, 235, 236};
  wanted.insert(wanted.end(), RoomGuestCells.begin(), RoomGuestCells.end());
  for (int r = 0; r < RoomKindCount; ++r) {
    SCOPED_TRACE(r);
    const std::uint8_t* layer = RoomWalkLayer(static_cast<RoomKind>(r));
    GridPath grid;
    ASSERT_EQ(SetupGridPath(grid, RoomSize, RoomSize, RoomBlocking, 1, layer, nullptr), 1);
    EXPECT_EQ(layer[RoomLeaderCell], RoomFloor);
    for (int cell : wanted) {
      int reached = 0;
      EXPECT_GT(FindGridPath(grid, 8, 13, cell % RoomSize, cell / RoomSize, 0, &reached, 0), 0) << cell;
      EXPECT_EQ(reached, 1) << cell;
    }
  }
  EXPECT_EQ(RoomOfFacility(4203), RoomKind::AudienceHall);
  EXPECT_EQ(RoomOfFacility(4501), RoomKind::Inn);
  EXPECT_EQ(PartySlotCell(0), 216);
  EXPECT_EQ(PartySlotCell(4), 236);
  EXPECT_EQ(PartySlotCell(5), -1);
}

TEST_F(FacilityFrameTest, ResetGridMarksPartyAndCandidates) {
  TavernCandidates[0] = {20, 122};
  TavernCandidates[1] = {21, 89};
  TavernCandidateCount = 2;
  RoomGridOccupancy.Reset();
  EXPECT_EQ(RoomGridOccupancy[216], 1);
  EXPECT_EQ(RoomGridOccupancy[233], 2);
  EXPECT_EQ(RoomGridOccupancy[236], 16);
  EXPECT_EQ(RoomGridOccupancy[122], 32);
  EXPECT_EQ(RoomGridOccupancy[89], 64);
  EXPECT_EQ(FindTavernCandidate(21), 1);
  EXPECT_EQ(FindTavernCandidate(22), -1);
  // A count beyond the list reads no further than its eight entries.
  TavernCandidateCount = 40;
  RoomGridOccupancy.Reset();
  EXPECT_EQ(RoomGridOccupancy[89], 64);
}

// A screen with the party standing and walking.
class RoomScreenTest : public FacilityFrameTest {
 protected:
  void SetUp() override {
    FacilityFrameTest::SetUp();
    rig_ = std::make_unique<menutest::MenuScreenRig>(1);
  }
  void TearDown() override {
    // What a test put up itself, with no facility's task to take it down.
    TakeDownFacilityScreen();
    FacilityFrameTest::TearDown();
    rig_.reset();
  }
  std::unique_ptr<menutest::MenuScreenRig> rig_;
};

TEST_F(RoomScreenTest, AFacilityAQuestClosesShowsTheNoticeInstead) {
  // The quest closes the temple (facility 4) of the town of level 1 only.
  quest_role_seam::Role(RoleFacilitiesClosed, 1 << (FacilityNumberTemple + 1));
  SlotAt(quest_role_seam::Slot).PrevPageLevel = 2;
  FacilityBlock block{FacilityTemple, 1};
  StartFacility(&block);
  EXPECT_EQ(block.code, FacilityCodeClosedNotice);
  for (int i = 0; i < 3; ++i) rig_->Frame();
  int style = 0;
  EXPECT_STREQ(GetCaptionText(&style), "扉は固く閉ざされている。");
  EXPECT_EQ(block.running, 1);
  rig_->Frame({menutest::KeyDown(13)});
  rig_->Frame({menutest::KeyUp(13)});
  for (int i = 0; i < 10 && block.running != 0; ++i) rig_->Frame();
  EXPECT_EQ(block.running, 0);
  EXPECT_EQ(g_FacilitySeam.closedNotices, 1);
  EXPECT_EQ(FacilityTitleSprite(), nullptr);
  // In another town the temple opens: its room and menu wait for a choice.
  g_SceneBlock.worldPlaceIndex = 0;
  FacilityBlock other{FacilityTemple, 1};
  StartFacility(&other);
  for (int i = 0; i < 5; ++i) rig_->Frame();
  EXPECT_EQ(other.code, FacilityTemple);
  EXPECT_EQ(other.running, 1);
  EXPECT_NE(FacilityTitleSprite(), nullptr);
  EXPECT_EQ(g_FacilitySeam.closedNotices, 1);
}

TEST_F(RoomScreenTest, TitleKeeperAndFiguresGolden) {
  Member(0, 0);
  Member(1, 6);
  TavernCandidates[0] = {20, 170};
  TavernCandidates[1] = {21, 91};
  TavernCandidateCount = 2;
  BlankMember(20);
  BlankMember(21);
  RoomGridOccupancy.Reset();
  EXPECT_EQ(CenteredTitleX("酒場"), 496);
  ShowFacilityTitle(3070, "酒場");
  EXPECT_EQ(menutest::LookOf(FacilityTitleSprite()).textX, 496);
  PlacePartyFigures(PartyCount());
  PlaceCandidateFigures(TavernCandidateCount);
  PortraitMessage(3090, "いらっしゃい。今夜は何にする？", 0);
  int first = 0, base = 0, size = 0;
  ASSERT_EQ(MemberFigureLook(1, &first, &base, &size), 1);
  const auto member = menutest::LookOf(PartyFigureSprites[1]);
  EXPECT_EQ(member.cell, EditionCell(first + 3));  // standing, facing up
  int x = 0, y = 0;
  FigurePoint(233, size, &x, &y);
  EXPECT_EQ(member.x, x);
  EXPECT_EQ(member.y, y);
  EXPECT_EQ(menutest::LookOf(CandidateFigureSprites[0]).cell, EditionCell(first + 9));  // facing down
  EXPECT_EQ(MemberFigureLook(3, &first, &base, &size), 0);
  rig_->Frame();
  ExpectGolden("tests/town/frame/golden", Golden("room"), rig_->LastFrameRgb());
  // keep: the window stays, the text changes.
  PortraitMessage(3090, "毎度あり。", 1);
  EXPECT_STREQ(PortraitMessageText(), "毎度あり。");
  EXPECT_EQ(IsPortraitMessageOpen(), 1);
  ClosePortraitMessage();
  EXPECT_EQ(IsPortraitMessageOpen(), 0);
}

// A town of type 5 has facility backgrounds of its own in the deluxe
// edition; the standard facilities look the same in every town. Each room's
// title is the name on the sign over its door in the town.
TEST_F(RoomScreenTest, FacilityBackgroundsInATownOfType5) {
  Member(0, 0);
  TownRecord& town = Town(1);
  struct Case {
    int code;
    const char* name;
    int plain, type5;  // deluxe cell ids
    int sign;          // the building kind whose sign names it
  };
  const Case cases[] = {
      {FacilityTavern, "tavern", 3070, 3081, 2},     {FacilityInn1, "inn", 3066, 3077, 0},
      {FacilityInn2, "inn-2", 3067, 3078, 0},        {FacilityStore4, "store", 3068, 3079, 1},
      {FacilityStore8, "store-2", 3069, 3080, 1},    {FacilityMagicHouse, "magic-house", 3071, 3082, 3},
      {FacilityTemple, "temple", 3072, 3083, 4},
  };
  for (const Case& c : cases) {
    for (const int type : {0, 5}) {
      SCOPED_TRACE(std::string(c.name) + " in a town of type " + std::to_string(type));
      town.type = type;
      // The tavern opens in the evening, the others in the morning.
      g_GameHeader.clock = c.code == FacilityTavern ? 400 : 0;
      FacilityBlock block{c.code, 1};
      StartFacility(&block);
      for (int i = 0; i < 300 && (FacilityTitleSprite() == nullptr || i < 5); ++i) rig_->Frame();
      ASSERT_NE(FacilityTitleSprite(), nullptr);
      const int cell = EditionCell(type == 5 && IsDeluxe ? c.type5 : c.plain);
      EXPECT_NE(cell, -1);
      EXPECT_EQ(menutest::LookOf(FacilityTitleSprite()).cell, cell);
      EXPECT_EQ(menutest::LookOf(FacilityTitleSprite()).text, plat::Utf8ToCp932(art::FacilitySignText(c.sign)));
      if (type == 5 && !IsDeluxe)
        ExpectGolden("tests/town/frame/golden", std::string("standard-type5-") + c.name, rig_->LastFrameRgb());
      KillAllTasks();
    }
  }
}

TEST_F(RoomScreenTest, WalksEndStandingOnTheTarget) {
  Member(0, 0);
  Member(1, 6);
  RoomGridOccupancy.Reset();
  PlacePartyFigures(PartyCount());
  const std::uint8_t* layer = RoomWalkLayer(RoomKind::Tavern);
  const struct {
    int start, target;
    bool moves;
  } walks[] = {{233, 233, false}, {233, 234, true}, {234, 170, true}, {170, 233, true}};
  for (const auto& w : walks) {
    SCOPED_TRACE(w.target);
    std::int32_t running = 0;
    WalkFigureRequest r;
    r.slot = 1;
    r.kind = WalkKindMember;
    r.chara = 6;
    r.startCell = w.start;
    r.targetCell = w.target;
    r.bitIndex = 1;
    r.picture = &PartyFigureSprites[1];
    r.base = &PartyBaseSprites[1];
    r.walkLayer = layer;
    r.running = &running;
    StartWalkFigure(r);
    EXPECT_EQ(running, 1);
    rig_->Frame();
    EXPECT_EQ(running != 0, w.moves);  // the same cell ends in the first pass
    int frames = 0;
    while (running != 0 && frames < 2000) {
      rig_->Frame();
      ++frames;
    }
    EXPECT_EQ(running, 0);
    for (int cell = 0; cell < RoomCells; ++cell)
      EXPECT_EQ((RoomGridOccupancy[cell] & 2) != 0, cell == w.target) << cell;
  }
  // The member is drawn back on its own cell, standing.
  int first = 0, base = 0, size = 0, x = 0, y = 0;
  ASSERT_EQ(MemberFigureLook(1, &first, &base, &size), 1);
  FigurePoint(233, size, &x, &y);
  const auto look = menutest::LookOf(PartyFigureSprites[1]);
  EXPECT_EQ(look.x, x);
  EXPECT_EQ(look.y, y);
  EXPECT_EQ(look.cell, EditionCell(first + 3));
  EXPECT_EQ(RoomGridOccupancy[216], 1);  // the leader never moved
}

}  // namespace
