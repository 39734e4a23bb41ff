#pragma once
// Where units stand: the start cells of a battle by its kind, the search for
// a usable cell near a wanted one, edge and front cells.

// The wanted cell when usable, else the nearest usable one straight west,
// north, east or south (growing distance), else a drawn free cell; -1 when
// the field has no free cell at all. Usable: free of units and, for a ground
// unit, open ground clear of the big obstacles; for a unit passing over
// obstacles, any cell joined to open ground by cells not cut off (a cut-off
// cell blocks flyers too: one set there could never move or be reached).
int FindFreeCellNear(int passesObstacles, int column, int row);
// Moves unit k to a usable cell near its own and writes it on the grid.
void PlaceUnitOnGrid(int k);
// Puts k on a free cell of the side's edge (AnySide: a drawn open side),
// facing inward; 0 when the edge has no free cell.
int PlaceUnitAtEdge(int k, int side);
// A free cell of the front lines in the facing's half; 0 after 32 tries.
int FindFrontCell(int k, int facing, int* outCell);

// Start cells of every present unit by the battle kind, then each placed on
// the grid in slot order (the lower slot keeps a contested cell).
void PlaceAllUnits();
void PlacePartyUnits();
void PlaceGroupUnits();
void PlaceAllyUnits();
// Places every present unit again from its current cell.
void ReplaceAllUnits();

// How often a bounded draw loop of this battle ran out and fell back to a
// scan; a battle's start (ResetBattleState) counts from 0 again.
int PlacementFallbacks();
void ResetPlacementFallbacks();
