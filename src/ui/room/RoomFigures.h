#pragma once
// The figures standing in a facility's room: the party (five slots) and the
// tavern's candidates (eight), each a picture sprite over a base sprite, and
// the grid telling which figures stand in (or step into) each cell.

#include <array>
#include <cstdint>

#include "ui/room/RoomGrids.h"

struct SpriteHandle;

inline constexpr int FigurePicturePriority = 5000;
inline constexpr int FigureBasePriority = 5002;
// A figure's sprite stands this far above its cell's layout point.
inline constexpr int FigureLift = 96;
inline constexpr int FacingLeft = 0;
inline constexpr int FacingUp = 1;
inline constexpr int FacingRight = 2;
inline constexpr int FacingDown = 3;

// Occupancy bits: party slot j is 1 << j, tavern candidate j is 32 << j.
inline constexpr int CandidateSlotCount = 8;
inline constexpr std::uint16_t PartyFigureBit(int slot) { return static_cast<std::uint16_t>(1u << slot); }
inline constexpr std::uint16_t CandidateFigureBit(int j) { return static_cast<std::uint16_t>(32u << j); }

// Which figures stand in (or are stepping into) each cell of the room: one
// mask of occupancy bits a cell. Cells outside the room hold nobody.
class RoomOccupancy {
 public:
  std::uint16_t operator[](int cell) const;
  void Set(int cell, std::uint16_t bit);
  void Clear(int cell, std::uint16_t bit);
  // Clears every cell, then marks the leader, the members and the
  // candidates on their cells.
  void Reset();

 private:
  std::array<std::uint16_t, RoomCells> masks_{};
};
extern RoomOccupancy RoomGridOccupancy;

// The tavern's candidates standing in the room: character id and cell, -1
// when empty; the count of the filled entries at the front.
struct TavernCandidate {
  std::int32_t chara;
  std::int32_t cell;
};
extern std::array<TavernCandidate, CandidateSlotCount> TavernCandidates;
extern std::int32_t TavernCandidateCount;
// Empties the list.
void ClearTavernCandidates();
// The entry index of a character in the list, -1 when not listed.
int FindTavernCandidate(int chara);

// The sprites (null where no figure is made). A figure made by a task that is
// killed goes with it.
extern std::array<SpriteHandle*, 5> PartyFigureSprites;
extern std::array<SpriteHandle*, 5> PartyBaseSprites;
extern std::array<SpriteHandle*, CandidateSlotCount> CandidateFigureSprites;
extern std::array<SpriteHandle*, CandidateSlotCount> CandidateBaseSprites;

// The screen point of a cell for a figure of that size class, lifted.
void FigurePoint(int cell, int sizeClass, int* x, int* y);

// Party slots 0..count-1: made when missing; an occupied slot stands facing
// up on its cell, animated.
void PlacePartyFigures(int count);
// The member's slot alone (nothing outside slots 0-4).
void PlaceMemberFigure(int chara);
void RemovePartyFigures();

// Candidates 0..count-1, facing down on their cells, and then (two or more)
// drawn in ascending order of their cells.
void PlaceCandidateFigures(int count);
void PlaceCandidateFigure(int chara);
void RemoveCandidateFigures();

// Every figure's drawing order anew, walking the cells in order:
// candidates first, then the party slots.
void RenewFigureOrder();
