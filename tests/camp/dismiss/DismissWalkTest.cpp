// The tavern's figures after a dismissal: the one who left walks to its
// guest cell (or out of the door), the members behind it close up, and the
// caller's running int ends 0 in every case.

#include <gtest/gtest.h>

#include <memory>

#include "support/PartyItemsFixture.h"
#include "camp/dismiss/DismissWalk.h"
#include "engine/common/TaskScheduler.h"
#include "engine/display/CellTable.h"
#include "engine/display/SpriteHandle.h"
#include "ui/room/FigureLook.h"
#include "ui/room/RoomFigures.h"
#include "ui/room/RoomGrids.h"
#include "support/MenuTestKit.h"
#include "world/state/Party.h"

namespace {

class DismissWalkTest : public PartyItemsFixture {
 protected:
  void SetUp() override {
    PartyItemsFixture::SetUp();
    rig_ = std::make_unique<menutest::MenuScreenRig>(1);
    ClearTavernCandidates();
    for (int s = 0; s < PartySlotCount; ++s) g_PartyRecord.slots[static_cast<std::size_t>(s)] = 0xffff;
  }
  void TearDown() override {
    KillAllTasks();
    RemovePartyFigures();
    RemoveCandidateFigures();
    ClearTavernCandidates();
    rig_.reset();
    PartyItemsFixture::TearDown();
  }
  // The party 0, 6, 7, 8 (and 9 for five) standing in the tavern's row.
  void StandParty(int size) {
    static const int kCharas[PartySlotCount] = {0, 6, 7, 8, 9};
    for (int s = 0; s < size; ++s) {
      BlankMember(kCharas[s]);
      g_PartyRecord.slots[static_cast<std::size_t>(s)] = static_cast<std::uint16_t>(kCharas[s]);
    }
    RoomGridOccupancy.Reset();
    PlacePartyFigures(PartyCount());
  }
  int Run(const std::int32_t& running) {
    int frames = 0;
    while (running != 0 && frames < 3000) {
      rig_->Frame();
      ++frames;
    }
    return frames;
  }
  // Where a figure stands when it stands on a cell.
  static void ExpectStandingOn(SpriteHandle* s, int chara, int cell, int facingOffset) {
    ASSERT_NE(s, nullptr);
    int first = 0, base = 0, size = 0, x = 0, y = 0;
    ASSERT_EQ(CharaFigureLook(chara, &first, &base, &size), 1);
    FigurePoint(cell, size, &x, &y);
    const auto look = menutest::LookOf(s);
    EXPECT_EQ(look.x, x);
    EXPECT_EQ(look.y, y);
    EXPECT_EQ(look.cell, EditionCell(first + facingOffset));
  }
  std::unique_ptr<menutest::MenuScreenRig> rig_;
};

constexpr int kFacingUp = 3;    // facing up: the party row
constexpr int kFacingDown = 9;  // facing down: the guests

TEST_F(DismissWalkTest, TheOneWhoLeftBecomesAGuestAndTheRowClosesUp) {
  const struct {
    int size, slot;
  } cases[] = {{4, 1}, {5, 2}, {3, 2}};  // the middle, a full party, the last member
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slot * 10 + c.size);
    StandParty(c.size);
    std::array<SpriteHandle*, PartySlotCount> before{};
    for (int s = 0; s < PartySlotCount; ++s) before[static_cast<std::size_t>(s)] = PartyFigureSprites[static_cast<std::size_t>(s)];
    const int leaving = PartyMember(c.slot);
    PartyRemove(c.slot);
    TavernCandidates[0] = {30, 89};
    TavernCandidateCount = 1;
    const int entry = 1;
    TavernCandidates[entry] = {leaving, 170};
    TavernCandidateCount = 2;
    std::int32_t running = 0;
    camp::StartDismissWalk({&running, leaving, c.slot, c.size, entry});
    EXPECT_EQ(running, 1);
    EXPECT_GT(Run(running), 1);  // the figures take frames to walk
    EXPECT_EQ(running, 0);
    // The same figures walked: the leaver's became the guest's, each one
    // behind it now stands one place forward.
    EXPECT_EQ(CandidateFigureSprites[entry], before[static_cast<std::size_t>(c.slot)]);
    ExpectStandingOn(CandidateFigureSprites[entry], leaving, 170, kFacingDown);
    for (int s = c.slot; s < c.size - 1; ++s) {
      EXPECT_EQ(PartyFigureSprites[static_cast<std::size_t>(s)], before[static_cast<std::size_t>(s + 1)]) << s;
      ExpectStandingOn(PartyFigureSprites[static_cast<std::size_t>(s)], PartyMember(s), PartySlotCell(s), kFacingUp);
    }
    EXPECT_EQ(PartyFigureSprites[static_cast<std::size_t>(c.size - 1)], nullptr);
    EXPECT_EQ(PartyBaseSprites[static_cast<std::size_t>(c.size - 1)], nullptr);
    // Each member's mark stands on its own cell only; the guest's on 170.
    for (int cell = 0; cell < RoomCells; ++cell) {
      const std::uint16_t bits = RoomGridOccupancy[cell];
      for (int s = 0; s < c.size - 1; ++s)
        EXPECT_EQ((bits & PartyFigureBit(s)) != 0, cell == PartySlotCell(s)) << cell << " slot " << s;
      EXPECT_EQ((bits & CandidateFigureBit(entry)) != 0, cell == 170) << cell;
    }
    RemovePartyFigures();
    RemoveCandidateFigures();
    ClearTavernCandidates();
  }
}

TEST_F(DismissWalkTest, WithNoGuestEntryTheFigureLeavesByTheDoor) {
  StandParty(4);
  SpriteHandle* third = PartyFigureSprites[3];
  PartyRemove(2);
  std::int32_t running = 0;
  camp::StartDismissWalk({&running, 7, 2, 4, -1});
  Run(running);
  EXPECT_EQ(running, 0);
  EXPECT_EQ(PartyFigureSprites[2], third);
  ExpectStandingOn(PartyFigureSprites[2], 8, PartySlotCell(2), kFacingUp);
  EXPECT_EQ(PartyFigureSprites[3], nullptr);
  for (SpriteHandle* s : CandidateFigureSprites) EXPECT_EQ(s, nullptr);
  for (int cell = 0; cell < RoomCells; ++cell) EXPECT_LT(RoomGridOccupancy[cell], 32) << cell;
}

TEST_F(DismissWalkTest, ARowItCannotHaveEndsAtOnce) {
  const struct {
    int slot, size;
  } cases[] = {{0, 3}, {-1, 3}, {3, 3}, {2, 6}, {5, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slot * 10 + c.size);
    StandParty(3);
    std::int32_t running = 7;
    camp::StartDismissWalk({&running, 6, c.slot, c.size, 40});
    EXPECT_EQ(running, 0);
    for (int s = 0; s < PartyCount(); ++s)
      ExpectStandingOn(PartyFigureSprites[static_cast<std::size_t>(s)], PartyMember(s), PartySlotCell(s), kFacingUp);
    RemovePartyFigures();
  }
}

TEST_F(DismissWalkTest, AKilledWalkStillEndsItsCaller) {
  StandParty(3);
  PartyRemove(1);
  std::int32_t running = 0;
  camp::StartDismissWalk({&running, 6, 1, 3, -1});
  rig_->Frame();
  EXPECT_EQ(running, 1);
  KillAllTasks();
  EXPECT_EQ(running, 0);
}

}  // namespace
