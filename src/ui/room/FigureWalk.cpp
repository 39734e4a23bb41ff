/*
 * Walks a room figure along a found path as a scheduled task. StartWalkFigure copies the request
 * into its slot, raises the caller's running flag and starts WalkFigureTask, which glides picture
 * and base from cell to cell and moves the figure's occupancy bit along. WalkCompletion frees the
 * path and lowers the flag. The task receives only the slot number, so a slot must not be reused
 * before its walk has ended.
 */
#include "ui/room/FigureWalk.h"

#include <array>

#include "engine/common/PathFinder.h"
#include "engine/common/TaskScheduler.h"
#include "engine/display/CellTable.h"
#include "engine/display/HeldSprite.h"
#include "engine/display/SpriteHandle.h"
#include "ui/room/FigureLook.h"
#include "ui/room/RoomFigures.h"
#include "ui/room/RoomGrids.h"

namespace {

std::array<GridPath, WalkSlotCount> g_finders;
// The requests of the running walks, one a slot.
std::array<WalkFigureRequest, WalkSlotCount> g_requests{};

// A slot out of range becomes slot 0 and shares that slot's request and path.
int SlotOf(int slot) { return slot >= 0 && slot < WalkSlotCount ? slot : 0; }

// Candidate 2 gives 128 and party slot 2 gives 4, so the two kinds never collide. An index out of
// range gives 0, with which Set and Clear change nothing.
std::uint16_t BitOf(const WalkFigureRequest& r) {
  if (r.kind == WalkKindCandidate)
    return r.bitIndex >= 0 && r.bitIndex < CandidateSlotCount ? CandidateFigureBit(r.bitIndex) : 0;
  return r.bitIndex >= 0 && r.bitIndex < 5 ? PartyFigureBit(r.bitIndex) : 0;
}

void ShowFacing(const WalkFigureRequest& r, int first, int baseCell, int facing) {
  SetSpriteCell(*r.picture, EditionCell(first + facing * 3));
  AnimateSprite(*r.picture, RoomWalkingLoop.frames, RoomWalkingLoop.delay, RoomWalkingLoop.mode, 0, 0);
  SetSpriteCell(*r.base, EditionCell(baseCell + facing * 3));
  AnimateSprite(*r.base, RoomWalkingLoop.frames, RoomWalkingLoop.delay, RoomWalkingLoop.mode, 0, 0);
}

// The argument indexes both arrays unchecked, so it has to be a slot that already went through
// SlotOf.
void WalkCompletion(std::uintptr_t a) {
  FreeGridPath(g_finders[a]);
  if (g_requests[a].running != nullptr) *g_requests[a].running = 0;
}

bool InRoom(int cell) { return cell >= 0 && cell < RoomCells; }

}  // namespace

GridPath& WalkPathFinder(int slot) { return g_finders[static_cast<std::size_t>(SlotOf(slot))]; }

void WalkFigureTask(std::uintptr_t slot) {
  const WalkFigureRequest& r = g_requests[static_cast<std::size_t>(SlotOf(static_cast<int>(slot)))];
  GridPath& finder = WalkPathFinder(r.slot);
  const std::uint16_t bit = BitOf(r);
  const bool cells = InRoom(r.startCell) && InRoom(r.targetCell);
  int first = 0, baseCell = 0, size = 0;
  const bool look = CharaFigureLook(r.chara, &first, &baseCell, &size) != 0 && r.picture != nullptr &&
                    r.base != nullptr;
  if (cells && look) {
    // Facing for the first picture only, from the cell numbers: 58 to 89 faces down. Each step
    // then sets its own.
    const int facing = r.startCell < r.targetCell ? FacingDown : FacingUp;
    int steps = 0, reached = 0;
    // Without a walk layer no blocking values are passed. If the setup fails, steps stays 0 and
    // the loop below is skipped.
    if (SetupGridPath(finder, RoomSize, RoomSize, r.walkLayer != nullptr ? RoomBlocking : nullptr,
                      r.walkLayer != nullptr ? 1 : 0, r.walkLayer, nullptr) != 0)
      steps = FindGridPath(finder, r.startCell % RoomSize, r.startCell / RoomSize, r.targetCell % RoomSize,
                           r.targetCell / RoomSize, 0, &reached, 0);
    if (*r.picture == nullptr) CreateHeldSprite(r.picture);
    if (*r.base == nullptr) CreateHeldSprite(r.base);
    int x = 0, y = 0;
    FigurePoint(r.startCell, size, &x, &y);
    PlaceSprite(*r.picture, EditionCell(first + facing * 3), x, y, FigurePicturePriority);
    PlaceSprite(*r.base, EditionCell(baseCell + facing * 3), x, y, FigureBasePriority);
    // The bit leaves the target too, so during the walk only the cell being stepped into carries
    // it.
    RoomGridOccupancy.Clear(r.startCell, bit);
    RoomGridOccupancy.Clear(r.targetCell, bit);
    for (int i = 1; i < steps; ++i) {
      int direction = 0;
      const int cell = GetPathStepDirection(finder, i, &direction);
      if (!InRoom(cell)) break;
      ShowFacing(r, first, baseCell, direction & 3);
      FigurePoint(cell, size, &x, &y);
      StartSpriteGlide(*r.picture, x, y, WalkGlideSpeed);
      StartSpriteGlide(*r.base, x, y, WalkGlideSpeed);
      // Set before the order is renewed, because RenewFigureOrder finds figures only through their
      // bits.
      RoomGridOccupancy.Set(cell, bit);
      RenewFigureOrder();
      for (;;) {
        // Both glides are stepped before the test; a short-circuit would hold back the base while
        // the picture still moves.
        const int a = StepSpriteGlide(*r.picture);
        const int b = StepSpriteGlide(*r.base);
        if (a != 0 && b != 0) break;
        WaitFrames(1);
      }
      RoomGridOccupancy.Clear(cell, bit);
    }
  }
  // Reached by skipped and broken-off walks as well, so the target is marked in any case.
  if (InRoom(r.targetCell)) RoomGridOccupancy.Set(r.targetCell, bit);
  FreeGridPath(finder);
  // The final cell comes from the candidate list or the party slot, not from targetCell, so the
  // two have to agree.
  if (r.kind == WalkKindCandidate) PlaceCandidateFigure(r.chara);
  else PlaceMemberFigure(r.chara);
}

void StartWalkFigure(const WalkFigureRequest& request) {
  const auto slot = static_cast<std::size_t>(SlotOf(request.slot));
  g_requests[slot] = request;
  // Stores the corrected slot, so that the task picks the same path the completion frees.
  g_requests[slot].slot = static_cast<int>(slot);
  // Raised before the start, since the fallback below lowers it again through WalkCompletion.
  if (request.running != nullptr) *request.running = 1;
  if (StartTask(WalkFigureTask, slot, WalkCompletion, slot) == 0) {
    // No task slot: the figure arrives at once.
    const WalkFigureRequest& r = g_requests[slot];
    if (InRoom(r.startCell)) RoomGridOccupancy.Clear(r.startCell, BitOf(r));
    if (InRoom(r.targetCell)) RoomGridOccupancy.Set(r.targetCell, BitOf(r));
    if (r.kind == WalkKindCandidate) PlaceCandidateFigure(r.chara);
    else PlaceMemberFigure(r.chara);
    WalkCompletion(slot);
  }
}

void StartTavernWalk(int slot, int kind, int chara, int startCell, int targetCell, int bitIndex,
                     SpriteHandle** picture, SpriteHandle** base, std::int32_t* running) {
  WalkFigureRequest r;
  r.slot = slot;
  r.kind = kind;
  r.chara = chara;
  r.startCell = startCell;
  r.targetCell = targetCell;
  r.bitIndex = bitIndex;
  r.picture = picture;
  r.base = base;
  r.walkLayer = RoomWalkLayer(RoomKind::Tavern);
  r.running = running;
  StartWalkFigure(r);
}
