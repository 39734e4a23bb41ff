#pragma once
// Walking a unit cell by cell along the path finder's route, with its
// sprites gliding and the drawing order of units and obstacles kept right.

// Walks k toward the next cell of its destination queue: one step, or the
// whole path when wholePath is set. A unit that cannot move ends its move
// order (its move destination becomes its own cell).
void WalkUnitAlongPath(int k, int wholePath, int ignoreBlocking);
// Priorities from 5999 down, row by row: obstacles, then the unit on a cell.
void SortSpriteDepth();
