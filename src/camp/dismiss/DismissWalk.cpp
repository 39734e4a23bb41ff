#include "camp/dismiss/DismissWalk.h"

#include <array>
#include <cstddef>

#include "engine/common/TaskScheduler.h"
#include "engine/display/SpriteHandle.h"
#include "town/frame/FigureWalk.h"
#include "town/frame/RoomFigures.h"
#include "town/frame/RoomGrids.h"
#include "world/state/Party.h"

namespace camp {
namespace {

// The walk slots: the one who left, then the members behind it (at most
// three). Slot 0 stays free for a newcomer walking in at the same time.
constexpr int LeavingWalkSlot = 1;
constexpr int MembersBehindCount = 3;

struct WalkState {
  DismissWalkBlock block{};
  // The one who leaves by the door keeps its figure here until it is out.
  SpriteHandle* outPicture = nullptr;
  SpriteHandle* outBase = nullptr;
  std::int32_t leavingRunning = 0;
  std::array<std::int32_t, MembersBehindCount> behindRunning{};
};
WalkState g_walk;

bool ValidBlock(const DismissWalkBlock& b) {
  return b.slot >= 1 && b.slot < PartySlotCount && b.partySize > b.slot && b.partySize <= PartySlotCount;
}

bool ValidCandidate(int entry) { return entry >= 0 && entry < CandidateSlotCount; }

bool AnyWalking() {
  if (g_walk.leavingRunning != 0) return true;
  for (const std::int32_t r : g_walk.behindRunning)
    if (r != 0) return true;
  return false;
}

void DropDoorFigure() {
  DestroySprite(&g_walk.outPicture);
  DestroySprite(&g_walk.outBase);
}

void Finish() {
  DropDoorFigure();
  if (g_walk.block.running != nullptr) *g_walk.block.running = 0;
  g_walk.block.running = nullptr;
}

void EndWalk(std::uintptr_t) { Finish(); }

// The figures of the party row move to the slots the party now has: the one
// who left goes to its guest entry (or to the door holder), those behind it
// one slot forward; their old occupancy marks are cleared.
void HandOverFigures(const DismissWalkBlock& b) {
  const auto s = static_cast<std::size_t>(b.slot);
  RoomGridOccupancy.Clear(PartySlotCell(b.slot), PartyFigureBit(b.slot));
  if (ValidCandidate(b.candidate)) {
    const auto e = static_cast<std::size_t>(b.candidate);
    DestroySprite(&CandidateFigureSprites[e]);
    DestroySprite(&CandidateBaseSprites[e]);
    CandidateFigureSprites[e] = PartyFigureSprites[s];
    CandidateBaseSprites[e] = PartyBaseSprites[s];
  } else {
    DropDoorFigure();
    g_walk.outPicture = PartyFigureSprites[s];
    g_walk.outBase = PartyBaseSprites[s];
  }
  for (int k = b.slot + 1; k < b.partySize; ++k) {
    const auto from = static_cast<std::size_t>(k);
    RoomGridOccupancy.Clear(PartySlotCell(k), PartyFigureBit(k));
    PartyFigureSprites[from - 1] = PartyFigureSprites[from];
    PartyBaseSprites[from - 1] = PartyBaseSprites[from];
  }
  const auto last = static_cast<std::size_t>(b.partySize - 1);
  PartyFigureSprites[last] = nullptr;
  PartyBaseSprites[last] = nullptr;
}

// Without a task every figure stands on its place at once.
void PlaceAtOnce() {
  RoomGridOccupancy.Reset();
  PlacePartyFigures(PartyCount());
  PlaceCandidateFigures(TavernCandidateCount);
  Finish();
}

}  // namespace

void DismissWalkTask(std::uintptr_t) {
  const DismissWalkBlock b = g_walk.block;
  if (ValidCandidate(b.candidate)) {
    const auto e = static_cast<std::size_t>(b.candidate);
    StartTavernWalk(LeavingWalkSlot, WalkKindCandidate, b.chara, PartySlotCell(b.slot), TavernCandidates[e].cell, b.candidate,
         &CandidateFigureSprites[e], &CandidateBaseSprites[e], &g_walk.leavingRunning);
  } else {
    StartTavernWalk(LeavingWalkSlot, WalkKindCandidate, b.chara, PartySlotCell(b.slot), RoomDoorCell, -1, &g_walk.outPicture,
         &g_walk.outBase, &g_walk.leavingRunning);
  }
  for (int k = b.slot + 1; k < b.partySize; ++k) {
    const int to = k - 1;
    const auto t = static_cast<std::size_t>(to);
    StartTavernWalk(LeavingWalkSlot + (k - b.slot), WalkKindMember, PartyMember(to), PartySlotCell(k), PartySlotCell(to), to,
         &PartyFigureSprites[t], &PartyBaseSprites[t], &g_walk.behindRunning[static_cast<std::size_t>(k - b.slot - 1)]);
  }
  while (AnyWalking()) WaitFrames(1);
  Finish();
}

void StartDismissWalk(const DismissWalkBlock& block) {
  if (g_walk.block.running != nullptr) *g_walk.block.running = 0;
  g_walk = WalkState{};
  g_walk.block = block;
  if (block.running != nullptr) *block.running = 1;
  if (!ValidBlock(block)) {
    // A slot or size the party row cannot have: the row is drawn anew.
    RemovePartyFigures();
    PlaceAtOnce();
    return;
  }
  HandOverFigures(block);
  if (StartTask(DismissWalkTask, 0, EndWalk, 0) == 0) PlaceAtOnce();
}

}  // namespace camp
