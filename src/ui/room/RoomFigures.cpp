/*
 * Stands the party's and the tavern candidates' figures in a room and keeps their drawing order.
 * Placing goes through Stand, which makes missing sprites, looks up the character's cells and puts
 * picture and base on the same point. RoomGridOccupancy is separate state: placing a figure does
 * not mark it, so callers keep the grid current with Reset, Set and Clear. RenewFigureOrder
 * depends on that grid to find the figures.
 */
#include "ui/room/RoomFigures.h"

#include <algorithm>

#include "engine/display/CellTable.h"
#include "engine/display/HeldSprite.h"
#include "engine/display/SpriteHandle.h"
#include "ui/room/FigureLook.h"
#include "ui/common/GridTables.h"
#include "world/state/Party.h"

RoomOccupancy RoomGridOccupancy;
// Zeroed entries would read as character 0 on cell 0, so the list starts out with -1.
std::array<TavernCandidate, CandidateSlotCount> TavernCandidates = [] {
  std::array<TavernCandidate, CandidateSlotCount> a{};
  for (auto& c : a) c = {-1, -1};
  return a;
}();
std::int32_t TavernCandidateCount = 0;
std::array<SpriteHandle*, 5> PartyFigureSprites{};
std::array<SpriteHandle*, 5> PartyBaseSprites{};
std::array<SpriteHandle*, CandidateSlotCount> CandidateFigureSprites{};
std::array<SpriteHandle*, CandidateSlotCount> CandidateBaseSprites{};

namespace {

bool CellInRoom(int cell) { return cell >= 0 && cell < RoomCells; }

// The count is a global open to other code, so it is clamped before it bounds an index.
int CandidateCount() { return std::clamp<int>(TavernCandidateCount, 0, CandidateSlotCount); }

void Animate(SpriteHandle* sprite, const FigureLoop& loop) {
  AnimateSprite(sprite, loop.frames, loop.delay, loop.mode, 0, 0);
}

// Makes the pair when missing and stands the figure on its cell.
void Stand(SpriteHandle*& picture, SpriteHandle*& base, int chara, int cell, int facing) {
  int first = 0, baseCell = 0, size = 0;
  // Tested before any sprite is made: a bad cell or a character without a figure leaves the pair
  // as it was.
  if (!CellInRoom(cell) || CharaFigureLook(chara, &first, &baseCell, &size) == 0) return;
  if (picture == nullptr) CreateHeldSprite(&picture);
  if (base == nullptr) CreateHeldSprite(&base);
  int x = 0, y = 0;
  FigurePoint(cell, size, &x, &y);
  PlaceSprite(picture, EditionCell(first + facing * 3), x, y, FigurePicturePriority);
  Animate(picture, RoomStandingLoop);
  PlaceSprite(base, EditionCell(baseCell), x, y, FigureBasePriority);
  Animate(base, RoomStandingLoop);
}

// The priority values stay the same from call to call; callers rely on the order of the calls to
// arrange the figures.
void Reorder(SpriteHandle* picture, SpriteHandle* base) {
  if (picture != nullptr) SetSpritePriority(picture, FigurePicturePriority);
  if (base != nullptr) SetSpritePriority(base, FigureBasePriority);
}

}  // namespace

std::uint16_t RoomOccupancy::operator[](int cell) const {
  return CellInRoom(cell) ? masks_[static_cast<std::size_t>(cell)] : 0;
}

void RoomOccupancy::Set(int cell, std::uint16_t bit) {
  // A cell of -1, as in an empty candidate entry, is dropped here.
  if (CellInRoom(cell)) masks_[static_cast<std::size_t>(cell)] |= bit;
}

void RoomOccupancy::Clear(int cell, std::uint16_t bit) {
  // The complement is an int, so it is cut back to 16 bits: bit 4 gives 0xFFFB, and the other
  // figures in the cell stay.
  if (CellInRoom(cell)) masks_[static_cast<std::size_t>(cell)] &= static_cast<std::uint16_t>(~bit);
}

void RoomOccupancy::Reset() {
  masks_.fill(0);
  // Slots are marked by number without asking whether they are used: slot 0 puts bit 1 on cell
  // 216, slot 1 puts bit 2 on cell 233.
  for (int slot = 0; slot < PartySlotCount; ++slot) Set(PartySlotCell(slot), PartyFigureBit(slot));
  for (int j = 0; j < CandidateCount(); ++j)
    if (TavernCandidates[static_cast<std::size_t>(j)].chara >= 0)
      Set(TavernCandidates[static_cast<std::size_t>(j)].cell, CandidateFigureBit(j));
}

void ClearTavernCandidates() {
  for (auto& c : TavernCandidates) c = {-1, -1};
  TavernCandidateCount = 0;
}

int FindTavernCandidate(int chara) {
  // Empty entries hold -1, so a negative id would match one of them.
  if (chara < 0) return -1;
  for (int j = 0; j < CandidateSlotCount; ++j)
    if (TavernCandidates[static_cast<std::size_t>(j)].chara == chara) return j;
  return -1;
}

void FigurePoint(int cell, int sizeClass, int* x, int* y) {
  GridPoint p{};
  // Each size class has its own layout points, and anything but 1 and 2 takes the first set. A
  // point with y 300 comes out as 204 after the lift.
  switch (sizeClass) {
    case 1: p = GetLayoutPointB(cell); break;
    case 2: p = GetLayoutPointC(cell); break;
    default: p = GetLayoutPointA(cell); break;
  }
  *x = p.x;
  *y = p.y - FigureLift;
}

void PlacePartyFigures(int count) {
  const int n = std::clamp(count, 0, PartySlotCount);
  for (int slot = 0; slot < n; ++slot) {
    auto& picture = PartyFigureSprites[static_cast<std::size_t>(slot)];
    auto& base = PartyBaseSprites[static_cast<std::size_t>(slot)];
    if (picture == nullptr) CreateHeldSprite(&picture);
    if (base == nullptr) CreateHeldSprite(&base);
    // An unused slot has its sprites made above but is given no picture or place here.
    if (IsPartySlotUsed(slot)) Stand(picture, base, PartyMember(slot), PartySlotCell(slot), FacingUp);
  }
}

void PlaceMemberFigure(int chara) {
  const int slot = FindPartySlot(chara);
  if (slot < 0 || slot >= PartySlotCount) return;
  Stand(PartyFigureSprites[static_cast<std::size_t>(slot)], PartyBaseSprites[static_cast<std::size_t>(slot)], chara,
        PartySlotCell(slot), FacingUp);
}

void RemovePartyFigures() {
  for (auto& s : PartyFigureSprites) DestroySprite(&s);
  for (auto& s : PartyBaseSprites) DestroySprite(&s);
}

void PlaceCandidateFigures(int count) {
  const int n = std::clamp(count, 0, CandidateSlotCount);
  // Entry indices of the candidates that stand, packed at the front; only the first placed ones
  // are valid.
  std::array<int, CandidateSlotCount> order{};
  int placed = 0;
  for (int j = 0; j < n; ++j) {
    const TavernCandidate& c = TavernCandidates[static_cast<std::size_t>(j)];
    auto& picture = CandidateFigureSprites[static_cast<std::size_t>(j)];
    auto& base = CandidateBaseSprites[static_cast<std::size_t>(j)];
    if (picture == nullptr) CreateHeldSprite(&picture);
    if (base == nullptr) CreateHeldSprite(&base);
    // An empty entry keeps its sprites but takes no part in the ordering.
    if (c.chara < 0) continue;
    Stand(picture, base, c.chara, c.cell, FacingDown);
    order[static_cast<std::size_t>(placed++)] = j;
  }
  if (placed < 2) return;
  // Indices are sorted, not the entries, because an entry's index also selects its sprites and its
  // occupancy bit. Cells 124, 89 and 120 in entries 0-2 give the order 1, 2, 0; entries on the
  // same cell keep their list order.
  std::stable_sort(order.begin(), order.begin() + placed, [](int a, int b) {
    return TavernCandidates[static_cast<std::size_t>(a)].cell < TavernCandidates[static_cast<std::size_t>(b)].cell;
  });
  for (int i = 0; i < placed; ++i) {
    const auto j = static_cast<std::size_t>(order[static_cast<std::size_t>(i)]);
    Reorder(CandidateFigureSprites[j], CandidateBaseSprites[j]);
  }
}

// Places this one candidate without sorting the others again.
void PlaceCandidateFigure(int chara) {
  const int j = FindTavernCandidate(chara);
  if (j < 0) return;
  const auto k = static_cast<std::size_t>(j);
  Stand(CandidateFigureSprites[k], CandidateBaseSprites[k], chara, TavernCandidates[k].cell, FacingDown);
}

void RemoveCandidateFigures() {
  for (auto& s : CandidateFigureSprites) DestroySprite(&s);
  for (auto& s : CandidateBaseSprites) DestroySprite(&s);
}

void RenewFigureOrder() {
  const int members = std::clamp(PartyCount(), 0, PartySlotCount);
  // Cells run row by row from the top, so a figure on cell 89 is handled before one on cell 120. A
  // figure without a bit in the grid is not touched.
  for (int cell = 0; cell < RoomCells; ++cell) {
    const std::uint16_t bits = RoomGridOccupancy[cell];
    if (bits == 0) continue;
    for (int j = 0; j < CandidateSlotCount; ++j)
      if ((bits & CandidateFigureBit(j)) != 0)
        Reorder(CandidateFigureSprites[static_cast<std::size_t>(j)], CandidateBaseSprites[static_cast<std::size_t>(j)]);
    for (int slot = 0; slot < members; ++slot)
      if ((bits & PartyFigureBit(slot)) != 0)
        Reorder(PartyFigureSprites[static_cast<std::size_t>(slot)], PartyBaseSprites[static_cast<std::size_t>(slot)]);
  }
}
