#pragma once
// The party's battle formation: where each member stands in the 8 x 8
// formation area (grid columns and rows 4-11 of the 16 x 16 battle grid),
// its stance and the member it guards, kept in each character's
// TacticsBlock; and the formation page of the tactics screen with the
// members' figures on the grid.

#include <cstdint>

#include "ui/common/GridTables.h"

inline constexpr int StanceAttack = 1;
inline constexpr int StanceCaution = 2;
inline constexpr int StanceDefence = 3;
inline constexpr int StanceGuard = 4;
inline constexpr std::int32_t FormationUnset = 0xffff;
inline constexpr int FormationOrigin = 4;  // grid column and row of place (0, 0)
inline constexpr int FormationDefaultPlace = 3;

// The grid cell of a formation place.
inline constexpr int FormationCell(int column, int row) {
  return (row + FormationOrigin) * kGridSize + column + FormationOrigin;
}

// Gives every member without a valid place (3, 3) and moves members that
// share a cell with a member of a lower slot; slot 0 never moves.
void ValidateFormation();
// Moves (*column, *row) to the first candidate cell around it that lies in
// the area and that none of the other members (columns/rows of `count`
// members, `slot` being this one) stands on; unchanged when none fits.
void FindFreeFormationCell(int slot, const int* columns, const int* rows, int count, int* column, int* row);
// Stores the member's stance; with guard set and stance 4 it guards the
// character in protectedSlot, otherwise a protected character not yet set
// becomes the member itself.
void SetTactics(int slot, int stance, int protectedSlot, int guard);

// The formation page (the tactics screen's state 1); returns when the
// player leaves it. Its frame, the members' figures and the grid go with it,
// however its task ends.
void FormationPage();

inline constexpr int FormationFrameCell = 2931;
inline constexpr int FormationFrameX = 216;
inline constexpr int FormationFrameY = 191;
// The formation grid stands this much higher on screen than the battle grid.
inline constexpr int FormationLift = 96;
inline constexpr const char* GuardQuestionText = "誰を守りますか？";
inline constexpr const char* MoveQuestionText = "移動先を指定して下さい。";
